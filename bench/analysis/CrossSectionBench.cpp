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
//   BM_PlaneCrossSection    goal: a horizontal cut of that box between node
//                           layers, built and evaluated for six slots, in at
//                           most 0.25 s on 8 threads, allocating at most 2,000
//                           bytes per cut polygon (bytes_per_element).
//   BM_FreePlaneCrossSection goal: the plane through three box corners, built
//                           and evaluated, in at most 0.4 s on 8 threads.
//   BM_LineCrossSection     goal: the corner-to-corner diagonal, built and
//                           evaluated at every point, in at most 0.15 s on 8 threads.
//   BM_CandidateCrossSection goal: a free plane through a filter naming 6,432
//                           candidate elements, built and evaluated, in at
//                           most 5 ms.
// Smoke runs cut a box of 10 × 10 × 3 cells; the goal size joins only with
// QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <unordered_set>
#include <vector>
#include <memory>
#include <string>

#include "features/sections/CrossSectionEvaluator.h"
#include "features/sections/CrossSectionLine.h"
#include "features/sections/PlaneCrossSections.h"
#include "features/sections/VertexHash.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/ScopedLoopThreads.h"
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

// The box of a size (without the layer's polygons: those are BM_PlaneCrossSection's work).
TBoxSize BoxSize(bool AFull) { return AFull ? TBoxSize{50, 50, 67} : TBoxSize{10, 10, 3}; }

// Builds and evaluates the section once per iteration, on 8 threads; counts the
// bytes allocated per cut polygon.
void RunSection(benchmark::State& state, const std::function<std::unique_ptr<TBaseCrossSection>()>& AMake) {
  const ScopedLoopThreads threads(8);
  const std::vector<TContourType> types(std::begin(SixContourTypes), std::end(SixContourTypes));
  std::size_t bytes = 0, buildBytes = 0;
  int polygons = 0;
  for (auto _ : state) {
    counting_allocator::StartCounting();
    std::unique_ptr<TBaseCrossSection> section = AMake();
    section->BuildCrossSectionList(1e-12);
    buildBytes = counting_allocator::StopCounting();
    counting_allocator::StartCounting();
    section->CalculateValuesForCrossSectionSoilElemList(types, false, 0);
    bytes = buildBytes + counting_allocator::StopCounting();
    polygons = section->CrossSectionSoilElemList().Count();
    state.PauseTiming();
    section.reset();
    state.ResumeTiming();
  }
  state.counters["polygons"] = polygons;
  state.counters["bytes_per_element"] = polygons > 0 ? static_cast<double>(bytes) / polygons : 0.0;
  state.counters["build_bytes_per_polygon"] = polygons > 0 ? static_cast<double>(buildBytes) / polygons : 0.0;
}

void BM_PlaneCrossSection(benchmark::State& state) {
  TCutLayer& layer = CutLayer(state.range(0) != 0);
  const TBoxSize size = BoxSize(state.range(0) != 0);
  const double height = size.NZ / 2 + 0.25;  // between the node layers of half cells
  RunSection(state,
             [&] { return std::make_unique<THorizontalMeshCrossSection>(layer.Model.get(), 0, height, nullptr); });
}
// Goal of BM_PlaneCrossSection: the horizontal cut of the 50 x 50 x 67 box (1,005,000 tet10) between node layers,
//     built and evaluated for six slots, in at most 0.25 s on 8 threads, at most 2,000 bytes_per_element per polygon.
BENCHMARK(BM_PlaneCrossSection)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FreePlaneCrossSection(benchmark::State& state) {
  TCutLayer& layer = CutLayer(state.range(0) != 0);
  const TBoxSize size = BoxSize(state.range(0) != 0);
  const TQvxPointRec a{double(size.NX), 0, 0}, b{0, double(size.NY), 0}, c{0, 0, double(size.NZ)};
  RunSection(state, [&] { return std::make_unique<TFreeMeshCrossSection>(layer.Model.get(), 0, a, b, c, nullptr); });
}
// Goal of BM_FreePlaneCrossSection: the plane through three corners of the 50 x 50 x 67 box, built and evaluated
//     for six slots, in at most 0.4 s on 8 threads.
BENCHMARK(BM_FreePlaneCrossSection)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LineCrossSection(benchmark::State& state) {
  TCutLayer& layer = CutLayer(state.range(0) != 0);
  const TBoxSize size = BoxSize(state.range(0) != 0);
  const TQvxPointRec far{double(size.NX), double(size.NY), double(size.NZ)};
  RunSection(state, [&] {
    return std::make_unique<TCrossSectionLine>(layer.Model.get(), 0, TQvxPointRec{}, far, false, nullptr);
  });
}
// Goal of BM_LineCrossSection: the corner-to-corner diagonal of the 50 x 50 x 67 box, built and evaluated for six
//     slots at every point, in at most 0.15 s on 8 threads.
BENCHMARK(BM_LineCrossSection)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Names a fixed set of elements, in element order, and skips all others (as
// the criteria filters of the structural forces do).
class TNamedElementsFilter : public TSoilElemFilter {
public:
  explicit TNamedElementsFilter(std::vector<TSoilElem*> AElements) : FElements(std::move(AElements)) {
    FNamed.insert(FElements.begin(), FElements.end());
  }
  std::unique_ptr<TSoilElemFilter> Clone() const override { return std::make_unique<TNamedElementsFilter>(FElements); }
  bool ShouldSkip(const TSoilElem* AElement) const override {
    return TSoilElemFilter::ShouldSkip(AElement) || !FNamed.contains(AElement);
  }
  const std::vector<TSoilElem*>* CandidateElements() const override { return &FElements; }

private:
  std::vector<TSoilElem*> FElements;
  std::unordered_set<const TSoilElem*> FNamed;
};

void BM_CandidateCrossSection(benchmark::State& state) {
  TCutLayer& layer = CutLayer(state.range(0) != 0);
  const TBoxSize size = BoxSize(state.range(0) != 0);
  // 6,432 elements (fewer in the smoke box) of the cells along the plane's
  // middle: the columns of cells around the box's vertical centre line.
  const TSoilElemList& elements = layer.Model->SoilElementList();
  std::vector<TSoilElem*> named;
  const std::size_t wanted = state.range(0) != 0 ? 6432 : 600;
  for (int i = 0; i < elements.Count() && named.size() < wanted; ++i) {
    const TQvxPointRec c = elements.Items(i)->GetCenterPoint();
    if (std::fabs(c.X - size.NX / 2.0) < 4 && std::fabs(c.Y - size.NY / 2.0) < 4) named.push_back(elements.Items(i));
  }
  const TNamedElementsFilter filter(named);
  const TQvxPointRec a{double(size.NX), 0, 0}, b{0, double(size.NY), 0}, c{0, 0, double(size.NZ)};
  RunSection(state, [&] { return std::make_unique<TFreeMeshCrossSection>(layer.Model.get(), 0, a, b, c, &filter); });
  state.counters["candidates"] = static_cast<double>(named.size());
}
// Goal of BM_CandidateCrossSection: a free plane through the 50 x 50 x 67 box with a filter naming 6,432 candidate
//     elements, built and evaluated for six slots, in at most 5 ms.
BENCHMARK(BM_CandidateCrossSection)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace cross_section_bench
}  // namespace qvx
