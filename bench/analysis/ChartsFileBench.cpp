// The charts file of a project with 100 charts of 10 curves of 1000 points
// each: written to disk (charts and previews) and read back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchSizes.h"
#include "features/curves/Graph.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace charts_file_bench {

// List is given a raw pointer to Model. Members are destroyed in reverse order, so the list goes
// before the model it was given; keep Model declared first.
struct TChartsProject {
  std::unique_ptr<TDataModel> Model;
  std::unique_ptr<TGraphList> List;
  test::ScopedTempFolder Dir;
  std::string Charts() const { return Dir.Path("project.gxl"); }
  std::string Previews() const { return Dir.Path("project.gpv"); }
};

std::unique_ptr<TChartsProject> MakeProject(std::int32_t ACharts, std::int32_t ACurves, std::int32_t APoints) {
  initializeDataModel();
  InitializeGlobalDataModelTexts();
  auto project = std::make_unique<TChartsProject>();
  project->Model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*project->Model);
  project->List = std::make_unique<TGraphList>(project->Model.get(), TProjectType::ptQuelto3DComplete);
  // Nothing has been saved in the folder yet when this runs.
  project->List->Load(project->Charts(), project->Previews());
  for (std::int32_t c = 0; c < ACharts; ++c) {
    TGraph& graph = project->List->AddNewGraph();
    test::SetSampleSettings(graph, c + 1);
    for (std::int32_t k = 0; k < ACurves; ++k) {
      TCurve& curve = graph.AddCurve();
      curve.Phases().push_back(std::make_unique<TPhase>());
      curve.Points.resize(static_cast<std::size_t>(APoints));
      // k changes the frequency, so the curves of a chart differ: at i = 999 the first curve holds
      // sin(0.999) and the tenth sin(9.99), both at 9.99 along the first axis. The integer after
      // the coordinates trails the index by one, so it is -1 for the first point.
      for (std::int32_t i = 0; i < APoints; ++i)
        curve.Points[static_cast<std::size_t>(i)] =
            TPointRec{{0.01 * i, std::sin(0.001 * i * (k + 1)), 0}, i - 1, 0, i};
      curve.SetNumSteps(APoints);
      curve.SetNumActiveSteps(APoints);
    }
    // Captured by copy, since the callback stays in the graph after this local is gone.
    const std::vector<std::uint8_t> preview = test::SamplePreview(c);
    graph.OnCreatePreview = [preview] { return preview; };
    graph.Save();
  }
  return project;
}

// Goal of BM_SaveChartsFile: under 0.5 s for 100 charts of 10 curves of 1000 points.
void BM_SaveChartsFile(benchmark::State& AState) {
  const auto charts = static_cast<std::int32_t>(AState.range(0));
  std::unique_ptr<TChartsProject> project = MakeProject(charts, 10, 1000);
  for (auto _ : AState) {
    if (!project->List->Save(project->Charts(), project->Previews())) AState.SkipWithError("save failed");
  }
  // Counts the charts file alone, without the previews.
  AState.counters["bytes"] = static_cast<double>(std::filesystem::file_size(project->Charts()));
}
// A run with 100 charts writes 100 x 10 x 1000 = 1,000,000 points, one with 5 charts 50,000.
BENCHMARK(BM_SaveChartsFile)->Arg(bench::SmokeOr<std::int64_t>(5, 100))->Unit(benchmark::kMillisecond);

// Goal of BM_LoadChartsFile: under 0.5 s for 100 charts of 10 curves of 1000 points.
void BM_LoadChartsFile(benchmark::State& AState) {
  const auto charts = static_cast<std::int32_t>(AState.range(0));
  std::unique_ptr<TChartsProject> project = MakeProject(charts, 10, 1000);
  // Writes the files once, outside the timed loop.
  project->List->Save(project->Charts(), project->Previews());
  std::int32_t read = 0;
  for (auto _ : AState) {
    // A new list for each pass keeps charts from an earlier pass out of the load; making and
    // destroying it is timed too.
    TGraphList list(project->Model.get(), TProjectType::ptQuelto3DComplete);
    list.Load(project->Charts(), project->Previews());
    // Kept outside the loop because the list ends with its pass; the counter shows the last pass's
    // count.
    read = list.Count();
    benchmark::DoNotOptimize(list);
  }
  AState.counters["charts"] = read;
}
BENCHMARK(BM_LoadChartsFile)->Arg(bench::SmokeOr<std::int64_t>(5, 100))->Unit(benchmark::kMillisecond);

}  // namespace charts_file_bench
}  // namespace qvx
