// The import run on a generator solution of 50,000 rows against a PROFT of 500
// teachers and an ASIGVALT of 2,000 subjects, each lookup of every row being
// a hit or (one row in fifty) a miss, against a plain copy in the same run of
// the files the import writes: the horgrup and horprof working copies,
// PLANTILLA and the two school files. The import also refreshes the working
// copies and backs up the school's files, which the copy does not.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>

#include "bench_support.h"
#include "data/centres.h"
#include "data/school_tables.h"
#include "data/working_copy.h"
#include "demo_school.h"
#include "import/import_run.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "ratio_reporter.h"

namespace {

namespace fs = std::filesystem;
using th::table::FieldDef;
using th::table::FieldKind;
using th::table::Table;

// TH_BENCH_ROWS overrides the SOLUC size for a quick look.
const int kSolucRows = [] {
  const char* rows = std::getenv("TH_BENCH_ROWS");
  return rows ? std::atoi(rows) : 50000;
}();
constexpr int kTeachers = 500, kSubjects = 2000;
constexpr const char* kSchool = "C:\\ESCOLA";

using th::bench::drive;
using th::bench::files;
using th::bench::SilentUi;

Table& create(Table& t, const std::string& path, std::vector<FieldDef> fields,
              std::vector<th::table::IndexDef> tags = {}) {
  t.setTableName(path);
  t.FieldDefs = std::move(fields);
  t.IndexDefs = std::move(tags);
  t.CreateTable();
  t.Open();
  return t;
}

std::string subjectCode(int i) { return fmt::format("S{:03}", i % 1000); }
std::string subjectLevel(int i) { return i < 1000 ? "ESO" : "BAT"; }

void writeLookups() {
  Table proft(files()), asigvalt(files());
  create(proft, th::importing::kProftPath,
         {{"ABREV", FieldKind::String, 4},
          {"NOMBRE", FieldKind::String, 40},
          {"DEPART", FieldKind::String, 40},
          {"DNI", FieldKind::Integer}});
  for (int i = 0; i < kTeachers; ++i) {
    proft.Append();
    proft.FieldByName("ABREV").SetAsString(fmt::format("T{:03}", i));
    proft.FieldByName("NOMBRE").SetAsString(fmt::format("PROFESOR {}", i));
    proft.FieldByName("DNI").SetAsInteger(20000000 + i);
    proft.Post();
  }
  proft.Close();
  create(asigvalt, th::importing::kAsigvaltPath,
         {{"COD", FieldKind::String, 4},
          {"CODLARGO", FieldKind::String, 8},
          {"NOMBRE", FieldKind::String, 40},
          {"CODVALEN", FieldKind::String, 10},
          {"NHORAS", FieldKind::Float},
          {"NIVEL", FieldKind::String, 5},
          {"CURSO", FieldKind::String, 3}},
         {{"COD", "COD"}, {"CODVALEN", "CODVALEN"}});
  for (int i = 0; i < kSubjects; ++i) {
    asigvalt.Append();
    asigvalt.FieldByName("COD").SetAsString(subjectCode(i));
    asigvalt.FieldByName("CODVALEN").SetAsString(fmt::format("{}{}{:03}", 1 + i % 4, subjectLevel(i), i % 1000));
    asigvalt.FieldByName("NIVEL").SetAsString(subjectLevel(i));
    asigvalt.FieldByName("CURSO").SetAsString(std::to_string(1 + i % 4));
    asigvalt.Post();
  }
  asigvalt.Close();
}

void writeSoluc() {
  std::mt19937 rng(7);
  Table soluc(files());
  create(soluc, th::importing::kSolucPath,
         {{"DIA", FieldKind::Numeric, 1},
          {"HORA", FieldKind::Numeric, 2},
          {"AULA", FieldKind::String, 4},
          {"PROF", FieldKind::String, 4},
          {"NIVEL", FieldKind::String, 5},
          {"CURSO", FieldKind::String, 3},
          {"ASIG", FieldKind::String, 4},
          {"GRUPO", FieldKind::String, 2}});
  for (int i = 0; i < kSolucRows; ++i) {
    const bool miss = i % 50 == 49;
    const int subject = int(rng() % kSubjects);
    soluc.Append();
    soluc.FieldByName("DIA").SetAsInteger(1 + int(rng() % 5));
    soluc.FieldByName("HORA").SetAsInteger(1 + int(rng() % 7));
    soluc.FieldByName("AULA").SetAsString(fmt::format("A{:02}", rng() % 60));
    soluc.FieldByName("PROF").SetAsString(miss ? "NADI" : fmt::format("T{:03}", rng() % kTeachers));
    soluc.FieldByName("NIVEL").SetAsString(subjectLevel(subject));
    soluc.FieldByName("CURSO").SetAsString(std::to_string(1 + subject % 4));
    soluc.FieldByName("ASIG").SetAsString(miss ? "XXXX" : subjectCode(subject));
    soluc.FieldByName("GRUPO").SetAsString(std::string(1, char('A' + rng() % 4)));
    soluc.Post();
  }
  soluc.Close();
}

// The school folder (a small demo school: its horgrup, horprof, lhortipo and
// centro are what the import needs), its working copy, the lookups and SOLUC.
const std::string& prepared() {
  static const std::string centre = [] {
    th::tools::writeDemoSchool(files(), kSchool, 100, 7);
    th::data::SchoolTables tables(files());
    th::data::PrepararCopiaTrabajo(files(), kSchool, [&](std::string_view c) { tables.byName(c)->Close(); });
    writeLookups();
    writeSoluc();
    return th::data::centreCodes(tables).front();
  }();
  return centre;
}

void importOnce(bool dryRun = false) {
  th::data::SchoolTables tables(files());
  SilentUi ui;
  th::data::RunState state;
  th::importing::Importador run(files(), tables, ui, state);
  run.setSchoolFolder(kSchool);
  run.setCentre(prepared());
  run.setDryRun(dryRun);
  const auto expected = dryRun ? th::importing::ImportOutcome::DryRun : th::importing::ImportOutcome::Done;
  if (run.BImportarClick() != expected) std::abort();
}

void BM_Import(benchmark::State& state) {
  prepared();
  for (auto _ : state) importOnce();
  state.counters["soluc_rows"] = kSolucRows;
}

// The same without the write-back (backup, copies beside the targets flushed
// to disk, renames): what the tables themselves cost.
void BM_ImportDryRun(benchmark::State& state) {
  prepared();
  for (auto _ : state) importOnce(true);
}

// What the import writes, copied as plain files.
void BM_PlainCopy(benchmark::State& state) {
  prepared();
  importOnce();  // the files at their full size
  const std::vector<fs::path> written = {drive().host("HXTEMP/VALENCIA/horgrup.dbf"),
                                         drive().host("HXTEMP/VALENCIA/horprof.dbf"),
                                         drive().host("HXTEMP/VALENCIA/PLANTILLA.DBF"),
                                         drive().host("HXTEMP/VALENCIA/PLANTILLA.MDX"),
                                         drive().host("ESCOLA/horgrup.dbf"),
                                         drive().host("ESCOLA/horprof.dbf")};
  const fs::path target = drive().prefix / "copy";
  std::uintmax_t bytes = 0;
  for (const fs::path& f : written) bytes += fs::file_size(f);
  for (auto _ : state) {
    fs::remove_all(target);
    fs::create_directories(target);
    int n = 0;
    for (const fs::path& f : written) fs::copy_file(f, target / fmt::format("{}-{}", n++, f.filename().string()));
  }
  state.counters["bytes"] = double(bytes);
}

// The two files the import puts back into the school folder, copied as plain
// files: the yardstick of the import.
void BM_CopyTwoFiles(benchmark::State& state) {
  prepared();
  importOnce();
  const std::vector<fs::path> written = {drive().host("ESCOLA/horgrup.dbf"), drive().host("ESCOLA/horprof.dbf")};
  const fs::path target = drive().prefix / "copy-two";
  for (auto _ : state) {
    fs::remove_all(target);
    fs::create_directories(target);
    for (const fs::path& f : written) fs::copy_file(f, target / f.filename());
  }
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CopyTwoFiles)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportDryRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  th::bench::RatioReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  const double run = r.byFunction["BM_Import"], dry = r.byFunction["BM_ImportDryRun"],
               copy = r.byFunction["BM_PlainCopy"];
  if (run > 0 && copy > 0)
    std::cout << fmt::format(
        "{} SOLUC rows, {} teachers, {} subjects: plain copy {:.1f} ms; import run {:.1f} ms ({:.2f}x); "
        "without the write-back {:.1f} ms ({:.2f}x)\n",
        kSolucRows, kTeachers, kSubjects, copy, run, run / copy, dry, dry / copy);
  const double two = r.byFunction["BM_CopyTwoFiles"];
  if (run > 0 && two > 0)
    std::cout << fmt::format("import run / copy of the two files it writes: {:.2f}x (aim: at most 8x)\n", run / two);
  benchmark::Shutdown();
  return 0;
}
