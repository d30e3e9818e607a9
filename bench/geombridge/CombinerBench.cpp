// Speed of the combiner on the 100 touching unit boxes of a 10 × 10 grid, beside the bare work of
// the same union: Open CASCADE's pairwise Boolean fuse of the boxes followed by one unification of
// faces on the same surface. The combiner should give one solid of volume 100 with 6 faces within
// five times the bare union. Joining a curve cut into 100 fragments counts its passes (at most 100).

#include "geombridge/Combiner.h"
#include "geombridge/FragmentJoining.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/SourcedObject.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace combiner_bench {

// The grid is 10 × 10 boxes at full size, 3 × 3 at smoke size.
const int GridSide = geombridge_bench::SmokeOr(3, 10);

const std::vector<TopoDS_Shape>& gridBoxes() {
  static const std::vector<TopoDS_Shape> boxes = [] {
    std::vector<TopoDS_Shape> made;
    for (int i = 0; i < GridSide; ++i)
      for (int j = 0; j < GridSide; ++j) made.push_back(BRepPrimAPI_MakeBox(gp_Pnt(i, j, 0), 1, 1, 1).Shape());
    return made;
  }();
  return boxes;
}

double volumeOf(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  BRepGProp::VolumeProperties(shape, properties);
  return properties.Mass();
}

std::size_t facesOf(const TopoDS_Shape& shape) {
  std::size_t count = 0;
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) ++count;
  return count;
}

void BareFuseAndUnifyGrid(benchmark::State& state) {
  TopoDS_Shape unified;
  for (auto _ : state) {
    TopoDS_Shape fused = gridBoxes().front();
    for (std::size_t i = 1; i < gridBoxes().size(); ++i) fused = BRepAlgoAPI_Fuse(fused, gridBoxes()[i]).Shape();
    ShapeUpgrade_UnifySameDomain unify(fused, Standard_True, Standard_True, Standard_False);
    unify.Build();
    unified = unify.Shape();
  }
  state.counters["volume"] = volumeOf(unified);
  state.counters["faces"] = static_cast<double>(facesOf(unified));
}
// Goal of BareFuseAndUnifyGrid: no goal (the yardstick of CombineGrid).
BENCHMARK(BareFuseAndUnifyGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

void CombineGrid(benchmark::State& state) {
  std::vector<std::unique_ptr<qvx::WGenericShape>> objects;
  qvx::WObjectContainer inputs;
  for (const TopoDS_Shape& box : gridBoxes()) {
    objects.emplace_back(qvx::createWGenericShapeFromShape(box));
    inputs.add(objects.back().get());
  }
  std::size_t results = 0;
  double volume = 0;
  std::size_t faces = 0;
  for (auto _ : state) {
    qvx::WCombiner combiner;
    combiner.setObjects(&inputs);
    if (!combiner.combine()) state.SkipWithError("the combination failed");
    results = combiner.getResultCount();
    for (std::size_t i = 0; i < results; ++i) {
      const std::unique_ptr<qvx::SourcedObject> result(combiner.getResult(i));
      const auto* shape = dynamic_cast<const qvx::WBaseShape*>(result->getObject());
      volume = shape->getVolume();
      faces = shape->getFaceCount();
    }
  }
  state.counters["results"] = static_cast<double>(results);
  state.counters["volume"] = volume;
  state.counters["faces"] = static_cast<double>(faces);
}
// Goal of CombineGrid: within five times BareFuseAndUnifyGrid.
BENCHMARK(CombineGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// A straight curve of 100 fragments with one source, joined again.
void RejoinHundredFragments(benchmark::State& state) {
  const qvx::WGenericShape source;
  std::vector<TopoDS_Edge> edges;
  std::vector<TopoDS_Vertex> vertices;
  for (int i = 0; i <= 100; ++i) vertices.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(i, 0, 0)).Vertex());
  for (int i = 0; i < 100; ++i) edges.push_back(BRepBuilderAPI_MakeEdge(vertices[i], vertices[i + 1]).Edge());
  std::size_t passes = 0;
  std::size_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<qvx::SourcedObject*> results;
    for (const TopoDS_Edge& edge : edges) {
      results.push_back(qvx::createSourcedObjectFromShape(edge).release());
      results.back()->addSource(const_cast<qvx::WGenericShape*>(&source));
    }
    state.ResumeTiming();
    qvx::CurveJoiner joiner;
    if (!joiner.joinEdges(results, false)) state.SkipWithError("the join failed");
    passes = joiner.getJoinCount() + 1;
    left = results.size();
    for (qvx::SourcedObject* result : results) delete result;
  }
  state.counters["passes"] = static_cast<double>(passes);
  state.counters["results"] = static_cast<double>(left);
}
// Goal of RejoinHundredFragments: at most 100 passes.
BENCHMARK(RejoinHundredFragments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace combiner_bench
