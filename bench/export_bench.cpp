// The export run on demo schools of 500, 5,000 and 50,000 students, each
// against a plain copy of the same bytes (the school folder and the nine
// tables written) in the same run, and against each other.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "bench_support.h"
#include "data/school_tables.h"
#include "data/working_copy.h"
#include "demo_school.h"
#include "export/export_run.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "ratio_reporter.h"

namespace {

namespace fs = std::filesystem;

using th::bench::drive;
using th::bench::files;
using th::bench::SilentUi;

std::string schoolFolder(int students) {
  static std::map<int, std::string> made;
  auto it = made.find(students);
  if (it != made.end()) return it->second;
  const std::string folder = fmt::format("C:\\ESCOLA{}", students);
  th::tools::writeDemoSchool(files(), folder, students, 7);
  return made[students] = folder;
}

void stage(th::data::SchoolTables& tables, const std::string& folder) {
  th::data::PrepararCopiaTrabajo(files(), folder, [&](std::string_view c) { tables.byName(c)->Close(); });
}

void run(th::data::SchoolTables& tables) {
  SilentUi ui;
  th::data::RunState state;
  th::exporting::Exportador exporter(files(), tables, ui, state);
  exporter.BExportarClick();
}

void exportSchool(const std::string& folder) {
  th::data::SchoolTables tables(files());
  stage(tables, folder);
  run(tables);
}

void copyBytes(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// The export run itself, on a working copy staged beforehand.
void BM_Export(benchmark::State& state) {
  const std::string folder = schoolFolder(int(state.range(0)));
  th::data::SchoolTables tables(files());
  stage(tables, folder);
  for (auto _ : state) run(tables);
}

// What the batch command does: stage the working copy (in the 2,048-byte
// blocks the copy routine keeps to), then run the export.
void BM_StageAndExport(benchmark::State& state) {
  const std::string folder = schoolFolder(int(state.range(0)));
  for (auto _ : state) exportSchool(folder);
}

void BM_PlainCopy(benchmark::State& state) {
  const std::string folder = schoolFolder(int(state.range(0)));
  exportSchool(folder);  // the nine tables to copy
  const fs::path school = drive().prefix / "drive_c" / fmt::format("ESCOLA{}", state.range(0));
  const fs::path exchange = drive().prefix / "drive_c" / "HXTEMP";
  const fs::path target = drive().prefix / "copy";
  for (auto _ : state) {
    fs::remove_all(target);
    fs::create_directories(target / "school");
    fs::create_directories(target / "exchange");
    copyBytes(school, target / "school");
    copyBytes(exchange, target / "exchange");
  }
}

// The school folder alone, copied as `cp -r` copies it: the yardstick of the
// batch command's export (stage + export).
void BM_CopySchoolFolder(benchmark::State& state) {
  schoolFolder(int(state.range(0)));
  const fs::path school = drive().prefix / "drive_c" / fmt::format("ESCOLA{}", state.range(0));
  const fs::path target = drive().prefix / "school-copy";
  for (auto _ : state) {
    fs::remove_all(target);
    fs::create_directories(target);
    copyBytes(school, target);
  }
}

BENCHMARK(BM_CopySchoolFolder)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainCopy)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Export)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StageAndExport)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  th::bench::RatioReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  for (int n : {500, 5000, 50000}) {
    const double run = r.at("BM_Export", n), batch = r.at("BM_StageAndExport", n), copy = r.at("BM_PlainCopy", n);
    if (run > 0 && copy > 0)
      std::cout << fmt::format(
          "{:>6} students: plain copy {:6.1f} ms; export run {:7.1f} ms ({:.2f}x); stage + export {:7.1f} ms "
          "({:.2f}x)\n",
          n, copy, run, run / copy, batch, batch / copy);
  }
  for (int n : {500, 5000, 50000}) {
    const double batch = r.at("BM_StageAndExport", n), folder = r.at("BM_CopySchoolFolder", n);
    if (batch > 0 && folder > 0)
      std::cout << fmt::format(
          "{:>6} students: stage + export / copy of the school folder: {:.2f}x (aim: at most 8x)\n", n, batch / folder);
  }
  for (int n : {500, 5000}) {
    const double small = r.at("BM_Export", n), large = r.at("BM_Export", n * 10);
    if (small > 0 && large > 0)
      std::cout << fmt::format("{} -> {} students (10x): time {:.2f}x\n", n, n * 10, large / small);
  }
  benchmark::Shutdown();
  return 0;
}
