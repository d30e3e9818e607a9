// The drawing records of structural-forces centre lines and the reading of
// the centre-line store beside a project.
//
// Goal of BM_CenterLineDiagrams: the forces and soil-line items of 100
//   calculated centre lines of 200 samples each (a run of two per element
//   crossed) rebuilt in at most 0.05 s, at most 200 bytes per sample kept
//   (bytes_per_element).
// Goal of BM_ReadCenterLineStore: a store of 1,000 objects read in at most 0.1 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "features/forces/CenterLineStore.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/ForcesInit.h"
#include "features/forces/VisualizationItemCenterLineForces.h"
#include "features/forces/VisualizationItemCenterLineSoilLine.h"
#include "features/analysis/AnalysisInit.h"
#include "tests/support/CenterLineStoreFiles.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/ColorManager.h"

namespace qvx {
namespace center_line_bench {

constexpr int kLines = 100;
constexpr int kSamples = 200;

// A calculated line's samples: pairs of points per element down a vertical
// line, with a normal force that changes sign a third of the way down.
class TLineSamples final : public TSamplesGenerator {
public:
  explicit TLineSamples(double AX) : FX(AX) {}

protected:
  void GenerateSamples(TSamplesList& ASamples) override {
    T1DSample sample;
    sample.Normal = {1, 0, 0};
    sample.Color = 0x336699;
    sample.Source = this;
    for (int i = 0; i < kSamples; ++i) {
      const double z = -0.1 * (i / 2 + (i % 2));
      sample.Coord = {FX, 0, z};
      sample.Value = 100 * (z + 3.3);
      ASamples.AddSample(sample);
      if (i % 2 == 1) ASamples.AddDiscontinuity();
    }
  }

private:
  double FX;
};

TDisplayManProjectData ProjectData() {
  TDisplayManProjectData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.MeshDiagonal = 100;
  data.PresentationLengthUnitCoefficient = 1;
  return data;
}

void BM_CenterLineDiagrams(benchmark::State& state) {
  test::ScopedRegistry registry;
  test::ScopedReportCatalogue catalogue;
  TColorManager colors;
  auto manager =
      TDisplayManager::Create<TDisplayManagerStructuralForces>(&catalogue->StructureForce(), nullptr, ProjectData());
  manager->SetPlotTypes();
  std::vector<std::unique_ptr<TVisualizationItem>> items;
  for (int i = 0; i < kLines; ++i) {
    items.push_back(std::make_unique<TVisualizationItemCenterLineForces>(manager.get(), &colors,
                                                                         std::make_unique<TLineSamples>(i)));
    items.push_back(std::make_unique<TVisualizationItemCenterLineSoilLine>(manager.get(), &colors,
                                                                           std::make_unique<TLineSamples>(i)));
  }
  std::int64_t kept = 0;
  for (auto _ : state) {
    for (auto& item : items) {
      item->ClearPlotRecs();
      item->Invalidate();
    }
    test::counting_allocator::StartCounting();
    for (auto& item : items) item->VisualizeData();
    test::counting_allocator::StopCounting();
    kept = test::counting_allocator::RetainedBytes();
  }
  state.counters["bytes_per_element"] = static_cast<double>(kept) / (kLines * kSamples);
}
BENCHMARK(BM_CenterLineDiagrams)->Unit(benchmark::kMillisecond);

void BM_ReadCenterLineStore(benchmark::State& state) {
  initializeAnalysis();
  std::vector<test::TStoredCenterLine> lines;
  for (int i = 0; i < 500; ++i)
    for (const test::TStoredCenterLine& line : test::TwoStoredCenterLines(TUniqueID::Make(), TUniqueID::Make()))
      lines.push_back(line);
  const std::string text = test::WriteCenterLineStore(lines);
  for (auto _ : state) {
    auto store = ReadCenterLineStoreText(text);
    if (!store || store->Count() != 1000) state.SkipWithError("store not read");
    benchmark::DoNotOptimize(store);
  }
  finalizeAnalysis();
}
BENCHMARK(BM_ReadCenterLineStore)->Unit(benchmark::kMillisecond);

}  // namespace center_line_bench
}  // namespace qvx
