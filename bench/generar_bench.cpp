// `generar` on demo schools of 1,000 and 5,000 students: the exchange tables
// read, the demand checked, HORARIO.fet written, fet-cl run (its own time
// limit of 300 s) and SOLUC.DBF written from its timetable. The export before
// it is the export benchmark's. Printed: the run, the share of it spent inside
// FET, and the product's own share, which should stay under a tenth.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <map>

#include "bench_support.h"
#include "data/centres.h"
#include "data/school_tables.h"
#include "data/working_copy.h"
#include "demo_school.h"
#include "export/export_run.h"
#include "fet/generator.h"

namespace {

using th::bench::files;
using th::bench::SilentUi;

std::map<int, std::pair<double, double>> shares;  // students -> (run, FET) seconds, last iteration

std::string exportSchool(int students) {
  const std::string folder = fmt::format("C:\\ESCOLA{}", students);
  th::tools::writeDemoSchool(files(), folder, students, 1);
  SilentUi ui;
  th::data::SchoolTables tables(files());
  th::data::PrepararCopiaTrabajo(files(), folder, [&](std::string_view c) { tables.byName(c)->Close(); });
  th::data::RunState state;
  th::exporting::Exportador(files(), tables, ui, state).BExportarClick();
  return th::data::centreCodes(tables).front();
}

void BM_Generar(benchmark::State& state) {
  const int students = int(state.range(0));
  const std::string centre = exportSchool(students);
  SilentUi ui;
  th::fet::GenerateOptions options;
  options.centre = centre;
  options.seed = 1;
  options.hostPath = [](const std::string& path) { return files().hostPath(path); };
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const th::fet::GenerateResult r = th::fet::generateTimetable(files(), ui, options);
    const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.status != th::fet::GenerateResult::Status::Done) state.SkipWithError("no timetable");
    shares[students] = {run, r.fetSeconds};
    state.counters["activities"] = double(r.activities);
    state.counters["fet_share"] = r.fetSeconds / run;
  }
}

}  // namespace

BENCHMARK(BM_Generar)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (const auto& [students, times] : shares)
    std::cout << fmt::format("generar, {} students: {:.2f} s, inside FET {:.0f} %, the product's own share {:.0f} %\n",
                             students, times.first, 100 * times.second / times.first,
                             100 * (times.first - times.second) / times.first);
  benchmark::Shutdown();
  return 0;
}
