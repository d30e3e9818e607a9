// Reading the calculation step file of a phase for curves:
// - BM_CurveStepFiles/<steps>/<points>: a per-phase file of that many 3D
//   dynamic steps with every data block, its curve points half nodes and half
//   stress points of the two tetrahedra (numbers repeat), read by LoadPhase.
//   The goal: 1,000 steps of 200 points in under 0.1 s.
// The file is written once per size. Values go to a store that only counts and
// sums them (the curve data's own store is not measured), and no derivation
// chain is registered, so nothing is derived.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "loaders/resultfiles/CXXLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"

namespace curve_step_files_bench {

using namespace qvx;
namespace fs = std::filesystem;

constexpr std::int32_t Phase = 1;

class TCountingCurvesData : public TCurvesData_Abstract {
public:
  void SetResultData(const TNodeStressPoint&, std::int32_t, TContourType, std::int32_t, double AValue) override {
    ++Count;
    Sum += AValue;
  }
  double GetResultData(const TNodeStressPoint&, std::int32_t, TContourType, std::int32_t) const override { return 0.0; }
  bool GetResultDataPresent(const TNodeStressPoint&, TContourType, std::int32_t) const override { return Count > 0; }
  std::int64_t Count = 0;
  double Sum = 0.0;
};

// A project with the phase file, in a folder of its own removed at exit.
struct TPhaseFile {
  fs::path Folder;
  std::unique_ptr<test::TProjectFolder> Project;
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;
  std::int64_t Values = 0;

  TPhaseFile(std::int32_t ASteps, std::int32_t APoints)
      : Folder(fs::temp_directory_path() / ("qvx-bench-cxx-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(ASteps) + "-" + std::to_string(APoints))) {
    fs::create_directories(Folder);
    Project = std::make_unique<test::TProjectFolder>(Folder.string() + "/", "curves");
    Dir = std::make_unique<TProjectDir>(Project->ProjectFile(), "", omNormal);
    Model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*Model);
    test::TCurveStepFileContents contents;
    for (std::int32_t i = 0; i < APoints / 2; ++i) {
      contents.SoilNodes.push_back(1 + i % Model->Nodes().Count());
      contents.SoilStressPoints.push_back(1 + i % Model->StressPoints().Count());
    }
    for (std::int32_t s = 1; s <= ASteps; ++s) {
      contents.Steps.push_back(
          test::CurveStepOf(*Model, contents.SoilNodes, contents.SoilStressPoints, s, Phase, true, true));
      for (const auto& [name, values] : contents.Steps.back().Data)
        Values += static_cast<std::int64_t>(values.size()) -
                  (name == "SUC_SAT" ? static_cast<std::int64_t>(values.size() / 2) : 0);
    }
    test::WriteCurveStepFile(Dir->GetCNN(Phase), contents, test::TCurveFileArrangement::cfaPhase);
  }
  ~TPhaseFile() {
    Dir.reset();
    std::error_code ec;
    fs::remove_all(Folder, ec);
  }
};

const TPhaseFile& PhaseFile(std::int32_t ASteps, std::int32_t APoints) {
  static std::map<std::pair<std::int32_t, std::int32_t>, std::unique_ptr<TPhaseFile>> files;
  auto& entry = files[{ASteps, APoints}];
  if (!entry) entry = std::make_unique<TPhaseFile>(ASteps, APoints);
  return *entry;
}

void BM_CurveStepFiles(benchmark::State& state) {
  static const bool initialized = [] {
    initializeResultFiles();
    return true;
  }();
  (void)initialized;
  const auto steps = static_cast<std::int32_t>(state.range(0));
  const TPhaseFile& file = PhaseFile(steps, static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<TCountingCurvesData>();
    TCountingCurvesData& counter = *store;
    test::TFakeDataForCurves curves(*file.Model, std::move(store));
    TCXXLoader loader(file.Model.get(), file.Dir.get());
    state.ResumeTiming();
    if (!loader.LoadPhase(Phase, 0, 1, curves)) state.SkipWithError("the phase file did not load");
    state.PauseTiming();
    if (counter.Count != file.Values || curves.GetNumSteps() != steps) state.SkipWithError("values went missing");
    benchmark::DoNotOptimize(counter.Sum);
    state.ResumeTiming();
  }
  state.counters["values"] = static_cast<double>(file.Values);
  state.SetItemsProcessed(state.iterations() * file.Values);
}
// Goal of BM_CurveStepFiles: 1,000 steps of 200 points under 0.1 s.
BENCHMARK(BM_CurveStepFiles)->Args({10, 200})->Args({1000, 200})->Unit(benchmark::kMillisecond);

}  // namespace curve_step_files_bench
