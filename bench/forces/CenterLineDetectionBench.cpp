// Automatic centre-line detection through the centre-line library (built
// beside the program), the model made before the timing:
// - BM_DetectCenterLines3D: a vertical pile of 4 x 4 cells through a box of
//   8 x 8 x 67 cells (6,432 ten-node tetrahedra, about 9,000 boundary
//   sub-triangles): boundary, index arrays, the library's skeleton and its answer.
// - BM_DetectCenterLinesInPlane: a wall of 1 x 200 cells through a box 20 cells
//   high, cut at mid-height by the plane through its nodes: the faces on the
//   plane, the library's straight skeleton, the answer mapped back and thinned.
#include <benchmark/benchmark.h>

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/SpineFindLibrary.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/PileFixtures.h"

namespace qvx {
namespace center_line_detection_bench {

using namespace qvx::test;

std::vector<TSoilElem*> ElementsOf(const TDataModel& AModel) {
  std::vector<TSoilElem*> elements;
  for (int i = 0; i < AModel.SoilElementList().Count(); ++i) elements.push_back(AModel.SoilElementList().Items(i));
  return elements;
}

TElementDictionary OfCluster(const std::vector<TSoilElem*>& AElements, std::int32_t ACluster) {
  TElementDictionary dictionary;
  for (TSoilElem* e : AElements)
    if (e->ClusterID() == ACluster) dictionary.Add(e);
  return dictionary;
}

void BM_DetectCenterLines3D(benchmark::State& state) {
  TSpineFindLibrary::SetLibraryFile(QVX_SPINEFIND_LIBRARY);
  ScopedRegistry registry;
  ScopedFakeResultData results;
  const auto model = pile_fixtures::MakeBox(
      {8, 8, 67}, {"Soil", "Pile"},
      [](std::int32_t X, std::int32_t Y, std::int32_t) { return X >= 2 && X < 6 && Y >= 2 && Y < 6 ? 2 : 1; });
  const std::vector<TSoilElem*> all = ElementsOf(*model);
  const TElementDictionary pile = OfCluster(all, 2);
  std::size_t lines = 0;
  for (auto _ : state) {
    const TDetectedCenterLinesPtr detected =
        TCenterLineHelper::CreateCenterLines(&model->SoilStructureLink(), model->Nodes(), all, pile, true);
    lines = detected ? detected->size() : 0;
  }
  state.counters["elements"] = pile.Count();
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_DetectCenterLinesInPlane(benchmark::State& state) {
  TSpineFindLibrary::SetLibraryFile(QVX_SPINEFIND_LIBRARY);
  ScopedRegistry registry;
  ScopedFakeResultData results;
  const auto model = pile_fixtures::MakeBox({3, 200, 20}, {"Soil", "Wall"},
                                            [](std::int32_t X, std::int32_t, std::int32_t) { return X == 1 ? 2 : 1; });
  const std::vector<TSoilElem*> all = ElementsOf(*model);
  const TElementDictionary wall = OfCluster(all, 2);
  std::size_t points = 0;
  for (auto _ : state) {
    TDetectedCenterLinesPtr detected =
        TCenterLineHelper::CreateCenterLinesForCrossSection(model->Nodes(), all, wall, {0, 0, 1, -10});
    if (detected) TCenterLineHelper::ThinCenterLines(*detected);
    points = detected && !detected->empty() ? static_cast<std::size_t>((*detected)[0].Count()) : 0;
  }
  state.counters["points"] = static_cast<double>(points);
}

// Goal of BM_DetectCenterLines3D: under 5 s.
BENCHMARK(BM_DetectCenterLines3D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// Goal of BM_DetectCenterLinesInPlane: under 0.5 s.
BENCHMARK(BM_DetectCenterLinesInPlane)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace center_line_detection_bench
}  // namespace qvx
