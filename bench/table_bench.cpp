// Speed of the table engine on a 1,000,000-row table of a dozen mixed fields:
// writing it, walking it reading three fields a row, building an index tag,
// each against reading the file's bytes once in the same run.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "ratio_reporter.h"

namespace {

using th::table::FieldDef;
using th::table::FieldKind;
using th::table::Table;

// TH_BENCH_ROWS overrides the size for a quick look.
const int kRows = [] {
  // An unset variable keeps the full million rows; atoi reads only the variable's leading digits.
  const char* rows = std::getenv("TH_BENCH_ROWS");
  return rows ? std::atoi(rows) : 1000000;
}();

// Owns a folder in the temporary directory, named by the process id, with a host file system built
// over it; the destructor deletes the folder with everything written into it.
struct Fixture {
  Fixture()
      : dir(std::filesystem::temp_directory_path() / fmt::format("th-bench-{}", ::getpid())),
        fs(th::files::DriveMap(dir.string())) {
    std::filesystem::create_directories(dir);
  }
  ~Fixture() { std::filesystem::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  std::filesystem::path dir;
  th::files::HostFileSystem fs;
};

// Built on first use and destroyed at program exit, so every benchmark in the run shares one
// folder.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Twelve fields of mixed kinds; writeTable sets eight of them, and CODLARGO, REPITE, NIVEL and
// CURSO stay as Append leaves them.
const std::vector<FieldDef> kFields = {
    {"COD", FieldKind::String, 4},       {"CODLARGO", FieldKind::String, 8}, {"NOMBRE", FieldKind::String, 40},
    {"CODVALEN", FieldKind::String, 10}, {"NHORAS", FieldKind::Float},       {"QTY", FieldKind::Integer},
    {"REPITE", FieldKind::SmallInt},     {"OK", FieldKind::Boolean},         {"FECHA", FieldKind::Date},
    {"NIVEL", FieldKind::String, 5},     {"CURSO", FieldKind::String, 3},    {"DNI", FieldKind::Integer}};

// The fields are looked up by name once, before the loop, so each row costs only the Set calls
// plus Append and Post.
void writeTable(const std::string& path, int rows, bool indexed) {
  Table t(fixture().fs);
  t.setTableName(path);
  t.FieldDefs = kFields;
  if (indexed) t.IndexDefs = {{"CODVALEN", "CODVALEN"}};
  t.CreateTable();
  t.setExclusive(true);
  t.Open();
  th::table::Field& cod = t.FieldByName("COD");
  th::table::Field& nombre = t.FieldByName("NOMBRE");
  th::table::Field& codvalen = t.FieldByName("CODVALEN");
  th::table::Field& nhoras = t.FieldByName("NHORAS");
  th::table::Field& qty = t.FieldByName("QTY");
  th::table::Field& ok = t.FieldByName("OK");
  th::table::Field& fecha = t.FieldByName("FECHA");
  th::table::Field& dni = t.FieldByName("DNI");
  char text[16];
  for (int i = 0; i < rows; ++i) {
    t.Append();
    // For example, row 1000 gives 'A' + 12 and 1000 % 977 = 23, so "M23"; the longest value, four
    // characters, fits COD and the 16-byte buffer.
    auto n = fmt::format_to_n(text, sizeof text, "{}{}", char('A' + i % 26), i % 977).size;
    cod.SetAsString(std::string_view(text, n));
    nombre.SetAsString("Asignatura de prueba");
    // The 64-bit product matters: 999,999 × 7919 overflows 32 bits. Row 3 gives "4ESO23757", nine
    // characters for the ten of CODVALEN; since 7919 shares no factor with 100000, the keys come
    // out of row order.
    n = fmt::format_to_n(text, sizeof text, "{}ESO{:05}", 1 + i % 4, (std::int64_t(i) * 7919) % 100000).size;
    codvalen.SetAsString(std::string_view(text, n));
    nhoras.SetAsFloat((i % 9) * 0.5);
    // The values run from -kRows/2 up, so negative and positive integers are both stored.
    qty.SetAsInteger(i - kRows / 2);
    ok.SetAsBoolean(i % 3 == 0);
    fecha.SetAsDateTime(40000 + i % 3000);
    dni.SetAsInteger(20000000 + i);
    t.Post();
  }
  t.Close();
}

// Written once, without an index, on the first call, which happens before any timing loop starts;
// the read and walk benchmarks then read the same file.
const std::string& bigTable() {
  static const std::string path = [] {
    std::string p = fixture().path("BIG.DBF");
    writeTable(p, kRows, false);
    return p;
  }();
  return path;
}

// Reads the raw file in 256 KiB chunks until read returns 0, the baseline the walk is measured
// against.
void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = bigTable();
  std::vector<char> buffer(256 * 1024);
  for (auto _ : state) {
    auto f = fixture().fs.openRead(path);
    std::size_t total = 0, n;
    while ((n = f->read(buffer.data(), buffer.size())) > 0) total += n;
    benchmark::DoNotOptimize(total);
  }
}

// Opening the table is inside the timed loop, so each iteration pays for the header read as well
// as the rows.
void BM_WalkThreeFields(benchmark::State& state) {
  const std::string& path = bigTable();
  for (auto _ : state) {
    Table t(fixture().fs);
    t.setTableName(path);
    t.setReadOnly(true);
    t.Open();
    th::table::Field& cod = t.FieldByName("COD");
    th::table::Field& qty = t.FieldByName("QTY");
    th::table::Field& nhoras = t.FieldByName("NHORAS");
    std::int64_t sum = 0;
    double hours = 0;
    std::size_t chars = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      chars += cod.text().size();
      sum += qty.AsInteger();
      hours += nhoras.AsFloat();
    }
    benchmark::DoNotOptimize(sum + chars + std::int64_t(hours));
  }
}

// Each iteration creates W.DBF again from nothing and writes every row.
void BM_WriteRows(benchmark::State& state) {
  for (auto _ : state) writeTable(fixture().path("W.DBF"), kRows, false);
}

// The indexed file is written once, outside the timing loop, so only the edit and the close are
// timed.
void BM_BuildIndexTag(benchmark::State& state) {
  // One edited row makes Close rebuild the whole index from the rows.
  const std::string path = fixture().path("IDX.DBF");
  writeTable(path, kRows, true);
  for (auto _ : state) {
    Table t(fixture().fs);
    t.setTableName(path);
    t.Open();
    t.First();
    t.Edit();  // one change makes Close rebuild the whole index
    t.FieldByName("CODVALEN").SetAsString("0AAAAAAAA");
    t.Post();
    t.Close();
  }
}

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WalkThreeFields)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteRows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BuildIndexTag)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  th::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Returns the time of the first full name, in map order, that starts with the prefix, or 0 when
  // that benchmark did not run.
  auto time = [&](const char* prefix) {
    for (auto& [name, t] : reporter.byName)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0.0;
  };
  const double read = time("BM_ReadFileBytes"), walk = time("BM_WalkThreeFields");
  const double write = time("BM_WriteRows"), index = time("BM_BuildIndexTag");
  if (read > 0 && walk > 0) {
    std::cout << fmt::format("walk / read bytes: {:.2f}x (aim: at most 3x)\n", walk / read);
    // The time is in milliseconds: 500 ms for 1,000,000 rows gives 500 × 1e6 / 1e6 = 500 ns per
    // row.
    std::cout << fmt::format("write: {:.0f} ns per row\n", write * 1e6 / kRows);
    std::cout << fmt::format("index tag over {} rows (edit one row, rebuild on close): {:.0f} ms\n", kRows, index);
  }
  benchmark::Shutdown();
  return 0;
}
