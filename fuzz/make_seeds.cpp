// Writes the seed inputs of the fuzz targets: small tables and indexes made
// by the engine and the tools (the FoxPro writer, the sample tables of every
// family), a level-7 table with a timestamp, filter texts, DOS paths,
// profile files and command lines. Usage: make_seeds FOLDER (one folder per
// target is made inside).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "foxpro_table.h"
#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"
#include "sample_tables.h"

namespace {

namespace fs = std::filesystem;
using th::table::FieldKind;

void save(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// A table of every kind the engine writes, with an index, a deleted row and
// values at the edges of their fields.
void engineTables(const fs::path& dbf, const fs::path& mdx) {
  th::files::MemoryFileSystem mem;
  mem.createDirectories("C:\\S");
  th::table::Table t(mem);
  t.setTableName("C:\\S\\ALL.DBF");
  t.FieldDefs = {{"COD", FieldKind::String, 6}, {"N", FieldKind::SmallInt},           {"QTY", FieldKind::Integer},
                 {"HORAS", FieldKind::Float},   {"PRECIO", FieldKind::Numeric, 9, 2}, {"OK", FieldKind::Boolean},
                 {"DIA", FieldKind::Date}};
  t.IndexDefs = {{"COD", "COD"}, {"QTY", "QTY"}};
  t.CreateTable();
  t.Open();
  const char* codes[] = {"MAT", "FIS", "", "QU\xCD", "MAT", "ZZZZZZ"};
  for (int i = 0; i < 6; ++i) {
    t.Append();
    t.FieldByName("COD").SetAsString(codes[i]);
    t.FieldByName("N").SetAsInteger(i - 3);
    t.FieldByName("QTY").SetAsInteger(i == 5 ? 2147483647 : i * 1000 - 2500);
    t.FieldByName("HORAS").SetAsFloat(i * 0.75);
    t.FieldByName("PRECIO").SetAsFloat(-12.5 + i);
    t.FieldByName("OK").SetAsBoolean(i % 2);
    if (i != 2) t.FieldByName("DIA").SetAsDateTime(36526 + 400 * i);
    t.Post();
  }
  t.Close();
  save(dbf, "engine_all.dbf", mem.contents("C:\\S\\ALL.DBF"));
  save(mdx, "engine_two_tags.mdx", mem.contents("C:\\S\\ALL.MDX"));

  th::table::Table empty(mem);
  empty.setTableName("C:\\S\\EMPTY.DBF");
  empty.FieldDefs = {{"A", FieldKind::String, 1}};
  empty.IndexDefs = {{"A", "A"}};
  empty.CreateTable();
  save(dbf, "engine_empty.dbf", mem.contents("C:\\S\\EMPTY.DBF"));
  save(mdx, "engine_empty.mdx", mem.contents("C:\\S\\EMPTY.MDX"));
}

void foxTable(const fs::path& dbf) {
  th::files::MemoryFileSystem mem;
  mem.createDirectories("C:\\S");
  th::tools::FoxProTable fox(
      {{"NOMBRE", 'C', 12}, {"EDAD", 'N', 3}, {"ALTA", 'D', 8}, {"SI", 'L', 1}, {"NOTAS", 'M', 10}});
  fox.addRow({"C\xE9sar", "17", "20240915", "T", "primera l\xEDnea"});
  fox.addRow({"", "", "", "", ""});
  fox.write(mem, "C:\\S\\FOX");
  save(dbf, "fox_memo.dbf", mem.contents("C:\\S\\FOX.dbf"));
}

// The tools' sample tables of every family the engine reads, with their
// indexes (companion memo files are left out: the engine does not read them).
void sampleTables(const fs::path& dbf, const fs::path& mdx) {
  th::files::MemoryFileSystem mem;
  mem.createDirectories("C:\\S");
  th::tools::writeSampleTables(mem, "C:\\S");
  for (const th::files::DirEntry& e : mem.list("C:\\S")) {
    if (e.kind != th::files::EntryKind::File || e.name.size() < 4) continue;
    std::string ext = e.name.substr(e.name.size() - 4);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dbf") save(dbf, "sample_" + e.name, mem.contents("C:\\S\\" + e.name));
    if (ext == ".mdx") save(mdx, "sample_" + e.name, mem.contents("C:\\S\\" + e.name));
  }
}

// A level-7 table with an integer, a double and a timestamp field.
void level7Table(const fs::path& dbf) {
  std::string h(68, '\0');
  h[0] = 0x04;
  const struct {
    const char* name;
    char type;
  } fields[] = {{"ID", 'I'}, {"VALOR", 'O'}, {"CUANDO", '@'}};
  const int sizes[] = {4, 8, 8};
  for (int i = 0; i < 3; ++i) {
    std::string d(48, '\0');
    std::memcpy(d.data(), fields[i].name, std::strlen(fields[i].name));
    d[32] = fields[i].type;
    d[33] = char(sizes[i]);
    h += d;
  }
  h += '\x0D';
  const std::string record = std::string(" ") + std::string("\x80\x00\x00\x01", 4) +
                             std::string("\xC0\x28\x00\x00\x00\x00\x00\x00", 8) +
                             std::string("\xC2\xCC\xB5\x5C\x52\x3E\x00\x00", 8);
  h[4] = 2;
  h[8] = char(h.size() & 0xFF);
  h[9] = char(h.size() >> 8);
  h[10] = 21;
  h += record + std::string(21, '\0') + '\x1A';
  save(dbf, "level7_types.dbf", h);
}

void texts(const fs::path& folder, const std::vector<std::string>& seeds) {
  for (std::size_t i = 0; i < seeds.size(); ++i) save(folder, "seed" + std::to_string(i), seeds[i]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  engineTables(out / "fuzz_dbf", out / "fuzz_mdx");
  foxTable(out / "fuzz_dbf");
  sampleTables(out / "fuzz_dbf", out / "fuzz_mdx");
  level7Table(out / "fuzz_dbf");
  texts(out / "fuzz_filter", {"COD = 'MAT'", "HORAS > 2.5 AND NOT (CURSO <= -1)", "nombre <> \"O''Neil\" or cod='A  '",
                              "'12' = CURSO", "((((COD='X'))))", "", "CURSO >= '3'"});
  texts(out / "fuzz_dos_path", {"C:\\MIRSAL\\grupos.dbf", "c:", "\\HXTEMP\\..\\.\\SOLUC.DBF", "C:MIRSAL", "Q:\\X",
                                "\\\\server\\share\\MIRSAL", "C:/mirsal//GRUPOS.DBF/"});
  texts(out / "fuzz_ini", {std::string("\x00", 1) + "[Transformadores]\r\nTransformado=0\r\n",
                           "\x01; comentario\n[Otra]\nclave=valor\n\n[TRANSFORMADORES]\n  transformado =1\n", "\x02",
                           "\x03[Transformadores]"});
  // Command lines: the arguments after the program's name, each ended by a NUL.
  const auto line = [](std::initializer_list<std::string> words) {
    std::string bytes;
    for (const std::string& w : words) bytes += w + std::string(1, '\0');
    return bytes;
  };
  texts(out / "fuzz_command_line",
        {line({"export", "--school", "C:\\MIRSAL"}), line({"show", "a.dbf", "--index", "COD", "--rows", "3"}),
         line({"import", "--school", "C:\\MIRSAL", "--dni", "ABC=123", "--hour", "1=8:30-9:25", "--force"}),
         line({"horario", "--school", "C:\\MIRSAL", "--group", "1ESOA", "--teacher", "7"}), line({"help", "import"}),
         line({"--version"}), line({"show", "--format", "xml", "t.dbf"}),
         line({"export", "--school", "C:\\MIRSAL", std::string(300, 'x')}), line({"stage"}), line({"frob"})});
  return 0;
}
