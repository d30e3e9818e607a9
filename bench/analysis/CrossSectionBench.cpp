// Cross sections over the fixtures' box with linear result fields, on one thread.
//
//   BM_EvaluateCutPolygons  goal: the 15,000 polygons (6 or 9 points) that a
//                           horizontal cut leaves in one cell layer of the box of
//                           50 × 50 × 67 cells (1,005,000 10-node tetrahedra),
//                           six contour types each written into the points'
//                           value slots, in at most 0.12 s per pass, with at
//                           most 60 node queries per polygon
//                           (node_queries_per_polygon: every query of the data
//                           model's result data, per polygon and pass).
// Goal of BM_CrossSectionIntegrals: the line force, line moment, plane force
//    and plane moment of a linear value over those 15,000 polygons in at most
//    0.01 s together.
//
//   BM_MergeVertices        goal: the ~120,000 points of those polygons merged at
//                           the tolerance 1e-12 in at most 0.03 s, allocating at
//                           most 64 bytes per point (bytes_per_element).
// Smoke runs cut a box of 10 × 10 × 3 cells; the goal size joins only with
// QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#define QVX_COUNTING_ALLOCATOR_COUNTERS_ONLY
#include "features/sections/CrossSectionEvaluator.h"
#include "features/sections/VertexHash.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/TestCrossSectionKind.h"

namespace qvx {
namespace cross_section_bench {

using namespace qvx::test;

bool FullRun() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

// The box, its fields and the polygons of the horizontal cut through the middle
// of its middle cell layer; made once per size.
struct TCutLayer {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  std::unique_ptr<TCrossSectionSoilElemList> Polygons;
  std::int64_t NodeQueries = 0;
  TQvxPointRec Normal{0, 0, 1};

  explicit TCutLayer(TBoxSize ASize) {
    BuildCrossSectionBox(*Model, ASize);
    const TAnalyticFields fields;
    fields.Install(Results.Last());
    Results.Last().SoilNodeValue = [this, fields](TContourType AType, const TSoilElem*, const TNode& ANode) {
      ++NodeQueries;
      return fields.NodeValue(AType, ANode.Coord());
    };
    Results.Last().NodeStress = [this, fields](const TNode& ANode) {
      ++NodeQueries;
      return fields.Stress(ANode.Coord());
    };
    Polygons = CutModelWithPlane(*Model, {0, 0, ASize.NZ / 2 + 0.5}, Normal);
  }
};

TCutLayer& CutLayer(bool AFull) {
  if (AFull) {
    static TCutLayer full(TBoxSize{50, 50, 67});
    return full;
  }
  static TCutLayer smoke(TBoxSize{10, 10, 3});
  return smoke;
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Arg(0);
  if (FullRun()) ABenchmark->Arg(1);
}

// The six quantities a cross-section view evaluates into the slots X, Y, Z,
// Scalar, MinEnvelope, MaxEnvelope.
constexpr TContourType SixContourTypes[] = {TContourType::ctUx,
                                            TContourType::ctUy,
                                            TContourType::ctUz,
                                            TContourType::ctUtot,
                                            TContourType::ctEffNormalStress,
                                            TContourType::ctTotNormalStress};

// Goal: at most 0.12 s per pass over the 15,000 polygons of the full-size layer,
// node_queries_per_polygon at most 60.
void BM_EvaluateCutPolygons(benchmark::State& state) {
  TCutLayer& layer = CutLayer(state.range(0) != 0);
  layer.NodeQueries = 0;
  for (auto _ : state) {
    for (TCrossSectionSoilElem* polygon : *layer.Polygons) {
      TSoilElem* element = polygon->SoilElem();
      TCrossSectionEvaluator evaluator(layer.Model.get(), nullptr, element, layer.Normal, false);
      for (TCrossSectionSoilElemPoint* point : polygon->Points()) {
        const TQvxPointRec& local = point->LocalPos();
        const TShapeArray shape = element->GetShapeArray(local.X, local.Y, local.Z);
        int slot = 0;
        for (const TContourType type : SixContourTypes)
          point->SetValue(slot++, evaluator.CalculateCrossSectionPointValue(type, shape, 0));
      }
    }
  }
  const auto polygons = static_cast<double>(layer.Polygons->Count());
  state.counters["polygons"] = polygons;
  state.counters["node_queries_per_polygon"] =
      static_cast<double>(layer.NodeQueries) / (polygons * static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * layer.Polygons->Count());
}
// Goal of BM_EvaluateCutPolygons: the 15,000 polygons of one cell layer of the 50 x 50 x 67 box in at most 0.12 s
//     per pass, at most 60 node_queries_per_polygon.
BENCHMARK(BM_EvaluateCutPolygons)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// Goal: at most 0.03 s for the layer's ~10^5 points at 1e-12, bytes_per_element
// (bytes allocated per point) at most 64.
void BM_MergeVertices(benchmark::State& state) {
  TCutLayer& layer = CutLayer(state.range(0) != 0);
  TVector3dList points;
  for (const TCrossSectionSoilElem* polygon : *layer.Polygons)
    for (const TCrossSectionSoilElemPoint* point : polygon->Points()) points.Add(point->Coord().AsVector3d());
  std::size_t bytes = 0;
  int vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TVector3dList list = points;
    state.ResumeTiming();
    counting_allocator::StartCounting();
    const auto indices = MergeVertices(list, 1e-12);
    bytes = counting_allocator::StopCounting();
    benchmark::DoNotOptimize(indices.get());
    vertices = list.Count();
  }
  state.counters["points"] = points.Count();
  state.counters["vertices"] = vertices;
  state.counters["bytes_per_element"] = static_cast<double>(bytes) / points.Count();
  state.SetItemsProcessed(state.iterations() * points.Count());
}
// Goal of BM_MergeVertices: the ~120,000 points merged in at most 0.03 s, at most 64 bytes_per_element.
BENCHMARK(BM_MergeVertices)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// Goal: at most 0.01 s for the four integrals over the full-size layer.
void BM_CrossSectionIntegrals(benchmark::State& state) {
  TCutLayer& layer = CutLayer(state.range(0) != 0);
  TTestCrossSectionKind section(layer.Model.get(), 0, {0, 0, 0}, {1, 0, 0}, layer.Normal, nullptr);
  section.Polygons = [&layer](TCrossSectionSoilElemList& AList) {
    for (const TCrossSectionSoilElem* polygon : *layer.Polygons) AList.Add(polygon->Clone().release());
  };
  section.BuildCrossSectionList(1e-12);
  const TFunctionSampler sampler = [](const TCrossSectionSoilElemPoint& APoint) {
    return 1.0 + 0.5 * APoint.Coord().X - 0.25 * APoint.Coord().Y;
  };
  double sum = 0.0;
  for (auto _ : state) {
    sum += section.IntegrateLineValuesForce(sampler);
    sum += section.IntegrateLineValuesMoment({0, 0, 0}, sampler);
    sum += section.IntegratePlaneValuesForce(sampler);
    sum += section.IntegratePlaneValuesMoment({0, 0, 0}, {1, 0, 0}, sampler);
  }
  benchmark::DoNotOptimize(sum);
  state.counters["polygons"] = section.CrossSectionSoilElemList().Count();
  state.SetItemsProcessed(state.iterations() * section.CrossSectionSoilElemList().Count());
}
BENCHMARK(BM_CrossSectionIntegrals)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace cross_section_bench
}  // namespace qvx
