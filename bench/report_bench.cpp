// The timetable report of a demo school of 50,000 students against the import
// that rebuilds its timetable: the school is exported, the stand-in generator
// places its classes, and the import runs without its write-back (the tables
// themselves). The report of the school's current timetable and the report of
// the rebuilt one with its changes are timed against that import; the size of
// each page is reported.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>
#include <map>

#include "bench_support.h"
#include "data/centres.h"
#include "data/school_tables.h"
#include "data/working_copy.h"
#include "demo_school.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "platform/table/table.h"
#include "ratio_reporter.h"
#include "report/timetable_report.h"
#include "standin_generator.h"

namespace {

// TH_BENCH_STUDENTS overrides the school's size for a quick look.
const int kStudents = [] {
  const char* students = std::getenv("TH_BENCH_STUDENTS");
  return students ? std::atoi(students) : 50000;
}();
constexpr const char* kSchool = "C:\\ESCOLA";

using th::bench::files;
using th::bench::SilentUi;

// The teacher ID review answered as a user would: every teacher without DNI
// gets one (the demo school has such teachers).
class ReviewingUi : public SilentUi {
 public:
  bool reviewTeachers(th::table::Table& proft) override {
    std::int32_t next = 90000000;
    for (proft.First(); !proft.Eof(); proft.Next()) {
      if (proft.FieldByName("DNI").AsInteger() != 0) continue;
      proft.Edit();
      proft.FieldByName("DNI").SetAsInteger(next++);
      proft.Post();
    }
    return true;
  }
};

// Exported once, with a generator solution; returns the first centre.
const std::string& prepared() {
  static const std::string centre = [] {
    th::tools::writeDemoSchool(files(), kSchool, kStudents, 7);
    th::data::SchoolTables tables(files());
    th::data::PrepararCopiaTrabajo(files(), kSchool, [&](std::string_view c) { tables.byName(c)->Close(); });
    SilentUi ui;
    th::data::RunState state;
    th::exporting::Exportador exporter(files(), tables, ui, state);
    exporter.BExportarClick();
    th::tools::writeStandinSolution(files(), 7);
    return th::data::centreCodes(tables).front();
  }();
  return centre;
}

void importDryRun() {
  th::data::SchoolTables tables(files());
  ReviewingUi ui;
  th::data::RunState state;
  th::importing::Importador run(files(), tables, ui, state);
  run.setSchoolFolder(kSchool);
  run.setCentre(prepared());
  run.setDryRun(true);
  if (run.BImportarClick() != th::importing::ImportOutcome::DryRun) std::abort();
}

std::map<std::string, double> pageBytes;

void BM_ImportDryRun(benchmark::State& state) {
  prepared();
  for (auto _ : state) importDryRun();
}

void BM_CurrentReport(benchmark::State& state) {
  prepared();
  th::report::ReportOptions options;
  std::string page;
  for (auto _ : state) {
    page = th::report::currentTimetableReport(files(), kSchool, options);
    th::report::writeReportFile(files(), "C:\\HXTEMP\\horario.html", page);
  }
  pageBytes["current"] = double(page.size());
  state.counters["html_bytes"] = double(page.size());
}

void BM_ImportReport(benchmark::State& state) {
  prepared();
  importDryRun();  // the rebuilt tables in the working copy
  th::report::ReportOptions options;
  options.centre = prepared();
  std::string page;
  for (auto _ : state) {
    page = th::report::importReport(files(), kSchool, options);
    th::report::writeReportFile(files(), "C:\\HXTEMP\\cambios.html", page);
  }
  pageBytes["import"] = double(page.size());
  state.counters["html_bytes"] = double(page.size());
}

BENCHMARK(BM_ImportDryRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CurrentReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportReport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  th::bench::RatioReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  const double import = r.byFunction["BM_ImportDryRun"], current = r.byFunction["BM_CurrentReport"],
               changes = r.byFunction["BM_ImportReport"];
  if (import > 0)
    std::cout << fmt::format(
        "{} students: import without write-back {:.1f} ms; report of the current timetable {:.1f} ms ({:.2f}x the "
        "import, {:.1f} MB of HTML); report of the rebuilt timetable with its changes {:.1f} ms ({:.2f}x, {:.1f} MB)\n",
        kStudents, import, current, current / import, pageBytes["current"] / 1e6, changes, changes / import,
        pageBytes["import"] / 1e6);
  benchmark::Shutdown();
  return 0;
}
