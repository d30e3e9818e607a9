// The soil-body force model over large bodies: the topology of a strip's
// boundary and the weight of a strip cut by a phreatic level.
//
// Goal of BM_SoilBodyTopology: LinkSides, AddNodeSides, BuildLoops,
//    BuildStraightSides and FillCornerNodeList over the 10^4 three-node sides
//    of a strip boundary (4,999 cells) in at most 0.02 s.
// Goal of BM_Weight2D: weight and centre of gravity of 5 x 10^4 selected
//    six-node triangles, every one cut by the phreatic level, in at most 0.02 s.
// Goal of BM_SoilBodyForces2D: the whole force build of a strip of 10^5
//    six-node triangles with half of them selected in at most 0.2 s.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/forces/SoilBodyForceBuilder2D.h"
#include "features/forces/SoilBodyForceData.h"
#include "features/forces/SoilBodyForces2D.h"
#include "model/Nodes.h"
#include "tests/support/SoilBodyFixtures.h"

namespace qvx {
namespace soil_body_bench {

constexpr std::int32_t StripCells = 4999;

// The closed counter-clockwise boundary of the strip [0, ACells] × [0, 1] as
// three-node sides: the bottom, the right end, the top back, the left end.
void AddStripBoundary(TNodeList& ANodes, TSFSideList& ASides, std::int32_t ACells) {
  const std::int32_t gx = 2 * ACells + 1;
  if (ANodes.Count() == 0)
    for (std::int32_t j = 0; j < 3; ++j)
      for (std::int32_t i = 0; i < gx; ++i) ANodes.Add(0.5 * i, 0.5 * j, 0.0);
  const auto node = [&](std::int32_t i, std::int32_t j) { return ANodes.Items(i + gx * j); };
  const auto add = [&](const TNode& A, const TNode& B, const TNode& C) {
    auto side = std::make_unique<TSFSide>(3);
    side->SetNodes(0, A);
    side->SetNodes(1, B);
    side->SetNodes(2, C);
    ASides.AddSide(std::move(side));
  };
  for (std::int32_t c = 0; c < ACells; ++c) add(node(2 * c, 0), node(2 * c + 1, 0), node(2 * c + 2, 0));
  add(node(gx - 1, 0), node(gx - 1, 1), node(gx - 1, 2));
  for (std::int32_t c = ACells; c > 0; --c) add(node(2 * c, 2), node(2 * c - 1, 2), node(2 * c - 2, 2));
  add(node(0, 2), node(0, 1), node(0, 0));
}

void BM_SoilBodyTopology(benchmark::State& AState) {
  TNodeList nodes;
  for (auto _ : AState) {
    AState.PauseTiming();
    auto boundary = std::make_unique<TSFSideStructure>();
    AddStripBoundary(nodes, boundary->SideList(), StripCells);
    AState.ResumeTiming();
    boundary->SideList().LinkSides();
    boundary->AddNodeSides();
    boundary->SideList().LinkSides();
    boundary->BuildLoops();
    boundary->BuildStraightSides();
    boundary->FillCornerNodeList();
    benchmark::DoNotOptimize(boundary->StraightSides().Count());
    AState.PauseTiming();
    boundary.reset();
    AState.ResumeTiming();
  }
  AState.counters["sides"] = 2.0 * StripCells + 2;
}
BENCHMARK(BM_SoilBodyTopology)->Unit(benchmark::kMillisecond);

void BM_Weight2D(benchmark::State& AState) {
  test::TLegacyMaterialsScope legacy(true);
  test::TSoilBodyStrip2D strip;
  strip.Build({.Cells = 25000});
  strip.Pressures.Level = 0.5;
  const TSoilBodyForces2D steps = strip.Steps();
  TForceData data;
  for (auto _ : AState) {
    steps.CalculateGravity(data);
    benchmark::DoNotOptimize(data.Weight());
  }
  AState.counters["elements"] = static_cast<double>(strip.Model->SoilElementList().Count());
}
BENCHMARK(BM_Weight2D)->Unit(benchmark::kMillisecond);

void BM_SoilBodyForces2D(benchmark::State& AState) {
  test::TLegacyMaterialsScope legacy(true);
  test::TSoilBodyStrip2D strip;
  strip.Build({.Cells = 50000});
  strip.Shown.ShownUpToX = 25000.0;
  strip.Pressures.Level = 0.5;
  strip.Model->FixationsX().Add(strip.NodeAt(0, 0.5).ID());
  TForceData data;
  for (auto _ : AState) {
    TForceDataBuilder builder(*strip.Model, strip.Shown, strip.Pressures, strip.Parameters);
    builder.Build(data);
    benchmark::DoNotOptimize(data.TotalWaterPressure().X());
  }
  AState.counters["sides"] = data.SideStructure().SideList().Count();
}
BENCHMARK(BM_SoilBodyForces2D)->Unit(benchmark::kMillisecond);

}  // namespace soil_body_bench
}  // namespace qvx
