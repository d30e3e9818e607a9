// Curves of a project: the values of curve points over steps gathered from the
// curve data, curves written to and read from their XML form, the tree of
// result types of the box project, and curve points picked on the box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "bench/support/BenchSizes.h"
#include "core/UniqueID.h"
#include "features/curves/Curve.h"
#include "features/curves/CurvePointResults.h"
#include "features/curves/CurvePoints.h"
#include "features/curves/CurveXml.h"
#include "features/curves/CurvesData.h"
#include "features/curves/ResultTypes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/VistarProjectServices.h"
#include "results/QvxValues.h"
#include "results/ResultsInit.h"
#include "results/ResultTypeMapper.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/ModelFixtures.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {
namespace curves_bench {

// Sets up a box model, an object manager and an empty collection of curve points for the
// benchmarks of curve results, the result tree and picking, each of which makes its own outside
// the timed loop. The two XML benchmarks work on curves and documents in memory and need no model.
// Within the struct the order matters: the manager takes the address of the id register declared
// before it, and the curve points are created last, once the model is filled and the manager
// exists. They are released first, while both are still alive.
struct TProject {
  explicit TProject(test::TBoxSize ASize) {
    test::BuildBoxModel(*Model, ASize, 1);
    Manager.LockRevert();
    Points = TCurvePoints::Create(&Manager, Model.get());
  }
  ~TProject() { Points.reset(); }
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TUniqueIDRegister IDs;
  TQvxObjectManager Manager{&IDs};
  QvxPtr<TCurvePoints> Points;
};

// Goal of BM_CurveResults: 10 points x 100 steps x 3 contour types from curve data in memory <= 0.01 s.
void BM_CurveResults(benchmark::State& AState) {
  TProject project({4, 4, 4});
  // The values list is set up with this project's manager, so it is taken down again at the end of
  // the function, before the project and its manager are destroyed.
  TQvxValuesList::InitializeInstance(&project.Manager);
  test::TFakeDataForCurves data(*project.Model, std::make_unique<TCurvesData>());
  const TContourType types[] = {TContourType::ctUx, TContourType::ctUy, TContourType::ctUtot};
  std::vector<std::int32_t> steps(100);
  // Step numbers run from 0 to 99 and equal their index in the vector.
  for (std::int32_t step = 0; step < 100; ++step) steps[static_cast<std::size_t>(step)] = step;
  std::vector<TCurvePoint*> points;
  for (std::int32_t id = 1; id <= 10; ++id) {
    const TNodeStressPoint node(TPointVariant(project.Model->Nodes().Get(id)));
    project.Points->AddPoint(node, TCurvePointCalcOrigin::cpcoPostCalc, "", "", "");
    // Every type gets the same value, 0.001 * step + id, so node 10 at step 99 stores 0.099 + 10 =
    // 10.099. The total displacement is stored like the others, not computed from the components.
    for (const TContourType type : types)
      for (const std::int32_t step : steps) data.GetCurvesData().SetResultData(node, step, type, 0, 1e-3 * step + id);
  }
  TCurvePointList& list = project.Points->GetPoints(TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPostCalc);
  // These raw pointers come from the project's own list, filled by AddPoint above under the same
  // origin, so the project must outlive their use in the loop.
  for (int i = 0; i < list.Count(); ++i) points.push_back(list.GetCurvePoint(i));
  TGenInfo& info = *project.Model->GenInfo();
  double sum = 0.0;
  for (auto _ : AState)
    for (const TContourType type : types) {
      std::unique_ptr<TCurvePointSetResults> set =
          project.Points->CreateCurveResults(data, info, info.PresentationSystemOfUnits(), points, steps, type);
      // Index 9 is the last of the ten points and back() its last step, so the list must hold all
      // ten. Summing the value gives the loop a result that DoNotOptimize keeps alive.
      sum += set->Results(9).StepResults().back().second;
    }
  benchmark::DoNotOptimize(sum);
  AState.SetItemsProcessed(AState.iterations() * 10 * 100 * 3);
  TQvxValuesList::UninitializeInstance(&project.Manager);
}
BENCHMARK(BM_CurveResults)->Unit(benchmark::kMillisecond);

// Goal of BM_CurveXmlRoundTrip: 100 curves x 1,000 points saved and loaded <= 0.3 s.
void BM_CurveXmlRoundTrip(benchmark::State& AState) {
  const std::int32_t curves = bench::SmokeOr(10, 100);
  std::vector<std::unique_ptr<TCurve>> source;
  for (std::int32_t c = 0; c < curves; ++c) {
    auto curve = std::make_unique<TCurve>(nullptr, TAxes::XAxis);
    auto phase = std::make_unique<TPhase>();
    phase->Enabled = true;
    curve->Phases().push_back(std::move(phase));
    // Curve c is a sine shifted by c, so the curves differ in their saved numbers: the first point
    // of curve 1 has y = sin(1).
    for (std::int32_t i = 0; i < 1000; ++i)
      curve->Points.push_back(TPointRec{{0.01 * i, std::sin(0.01 * i + c), 0.0}, i - 1, 0, i});
    // The points were pushed straight into the vector, so the step count is set separately to
    // match them.
    curve->SetNumSteps(1000);
    source.push_back(std::move(curve));
  }
  std::size_t bytes = 0;
  for (auto _ : AState) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Curves");
    for (const auto& curve : source) curve->SaveToXML(root);
    // Writing to text and parsing that text again puts both formatting and reading inside the
    // timing. Raw format adds no indentation or line breaks, so the byte counter measures the bare
    // markup.
    std::ostringstream text;
    document.save(text, "", pugi::format_raw);
    const std::string saved = text.str();
    bytes = saved.size();
    pugi::xml_document loaded;
    loaded.load_buffer(saved.data(), saved.size());
    std::int32_t points = 0;
    for (const pugi::xml_node& node : loaded.child("Curves").children("Curve")) {
      TCurve curve(nullptr, TAxes::XAxis);
      curve.LoadFromXML(node, nullptr);
      points += static_cast<std::int32_t>(curve.Points.size());
    }
    // Both loops look up Curve elements directly below the root, so a curve saved elsewhere or cut
    // short shows up here. A smoke run expects 10 * 1000 = 10,000 points.
    if (points != curves * 1000) AState.SkipWithError("points lost");
  }
  AState.counters["bytes"] = static_cast<double>(bytes);
  AState.SetItemsProcessed(AState.iterations() * curves * 1000);
}
BENCHMARK(BM_CurveXmlRoundTrip)->Unit(benchmark::kMillisecond);

// Goal of BM_CurveXmlManyDistinctNames: no goal; the elements below a curve of n distinct names are found in one
//     walk at a cost in proportion to n (the reported complexity stays O(N)), a crafted file of 65,536 of them within
//     milliseconds.
void BM_CurveXmlManyDistinctNames(benchmark::State& AState) {
  const auto names = static_cast<std::size_t>(AState.range(0));
  std::string text = "<C>";
  // With 64 names the document is one C element holding N0 to N63, followed by Last.
  for (std::size_t i = 0; i < names; ++i) text += "<N" + std::to_string(i) + "/>";
  pugi::xml_document document;
  document.load_string((text + "<Last>7</Last></C>").c_str());
  // The name looked up is the last generated one, N63 for 64 names, so it lies behind all the
  // other generated elements.
  const std::string last = "N" + std::to_string(names - 1);
  for (auto _ : AState) {
    // The index is built anew in each iteration, so the walk over the children is timed along with
    // the lookup; parsing the document is not.
    const curve_xml::TFirstElements below(document.child("C"));
    benchmark::DoNotOptimize(below.Find(last));
  }
  AState.SetComplexityN(AState.range(0));
}
// Between its two ends the range takes powers of 8, so a full run measures 1024, 4096, 32768 and
// 65536 names, and a smoke run just 64 and 512.
BENCHMARK(BM_CurveXmlManyDistinctNames)
    ->RangeMultiplier(8)
    ->Range(bench::SmokeOr<std::int64_t>(64, 1024), bench::SmokeOr<std::int64_t>(512, 65536))
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// The result-type mapper of the project, as the project manager hands it over.
class TMapper : public IVistarResultTypeMapper {
public:
  explicit TMapper(bool AIs3D) : FMapper(AIs3D, TCallType::cltCalculationResults, false, nullptr) {}
  bool IsContourOfStructure(TContourType AContourType, TStructureType AStructureType) const override {
    return FMapper.IsContourOfStructure(AContourType, AStructureType);
  }

private:
  TResultTypeMapper FMapper;
};

// Goal of BM_ResultTypeTree: the tree of the box project <= 0.05 s.
void BM_ResultTypeTree(benchmark::State& AState) {
  // The mapper probes the data providers the results register.
  initializeResults();
  TProject project({2, 2, 2});
  const TMapper mapper(true);
  for (auto _ : AState) {
    // The tree is released at the end of each iteration, so its destruction is timed too. The
    // mapper is passed by address and outlives every tree.
    QvxPtr<TResultTypes> tree =
        TResultTypes::CreateHierarchy("ResultTypes", &project.Manager, project.Model.get(), &mapper, true);
    benchmark::DoNotOptimize(tree.get());
  }
}
BENCHMARK(BM_ResultTypeTree)->Unit(benchmark::kMillisecond);

// The node and stress-point search over a uniform grid of the box's points, in
// place of the finder: the points of the pick's cell and its neighbours, the
// closest 64 of them sorted by distance.
class TGridSearch : public TNodeAndStressPointSearch_Abstract {
public:
  TGridSearch(TDataModel& AModel, double ACell) : FCell(ACell) {
    for (std::int32_t id = 1; id <= AModel.Nodes().Count(); ++id) add(TPointVariant(AModel.Nodes().Get(id)));
    // Stress points are indexed from 0, unlike the node ids above, and empty slots are skipped.
    for (std::int32_t i = 0; i < AModel.StressPoints().Count(); ++i)
      if (TStressPoint* point = AModel.StressPoints().Items(i)) add(TPointVariant(point));
  }
  std::unique_ptr<TNodeStressPointList> FindNodesAndStressPoints(TDataModel& AModel, const TSearchCriteria& ACriteria,
                                                                 std::int32_t) override {
    auto list =
        std::make_unique<TNodeStressPointList>(&AModel.Nodes(), &AModel.StressPoints(), &AModel.StructureList());
    // The cast is unchecked: callers must pass closest-point criteria.
    const TQvxPointRec at = static_cast<const TClosestPointSearchCriteria&>(ACriteria).Point();
    FFound.clear();
    const std::int64_t x = cellOf(at.X), y = cellOf(at.Y), z = cellOf(at.Z);
    // Searching 27 cells finds every point within one cell size of the pick, wherever the pick
    // lies in its own cell. Points further off than two cell sizes along an axis are not reached,
    // and a pick far outside the model yields an empty list.
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto cell = FCells.find(keyOf(x + dx, y + dy, z + dz));
          if (cell == FCells.end()) continue;
          for (const TNodeStressPoint& point : cell->second)
            FFound.emplace_back(TQvxPointRec::Distance(point.Coord(), at), &point);
        }
    const auto closer = [](const auto& A, const auto& B) { return A.first < B.first; };
    // Nodes and stress points compete for the same 64 places, as the requested kind is not
    // considered here. Only the kept part is sorted, and it enters the list nearest first.
    const std::size_t keep = std::min<std::size_t>(FFound.size(), 64);
    std::partial_sort(FFound.begin(), FFound.begin() + static_cast<std::ptrdiff_t>(keep), FFound.end(), closer);
    for (std::size_t i = 0; i < keep; ++i) list->AddIfNotExists(FFound[i].second);
    return list;
  }

private:
  // Floor keeps negative coordinates apart: with a cell of 0.5, -0.1 falls in cell -1, where plain
  // truncation would put it in cell 0 with 0.1.
  std::int64_t cellOf(double AValue) const { return static_cast<std::int64_t>(std::floor(AValue / FCell)); }
  static std::int64_t keyOf(std::int64_t AX, std::int64_t AY, std::int64_t AZ) {
    // Each index is shifted by 4096 to make it non-negative and then gets its own 20 bits. Keys
    // stay distinct for indices from -4096 to 1,044,479; the neighbour at -1 becomes 4095.
    return ((AX + 4096) << 40) | ((AY + 4096) << 20) | (AZ + 4096);
  }
  void add(const TPointVariant& APoint) {
    TNodeStressPoint point(APoint);
    const TQvxPointRec c = point.Coord();
    FCells[keyOf(cellOf(c.X), cellOf(c.Y), cellOf(c.Z))].push_back(point);
  }

  double FCell;
  std::unordered_map<std::int64_t, std::vector<TNodeStressPoint>> FCells;
  // Scratch space reused between searches to save allocations. Its pointers refer to points in
  // FCells, which stays unchanged after construction. Sharing it means that one instance cannot
  // serve two searches at once.
  std::vector<std::pair<double, const TNodeStressPoint*>> FFound;
};

// Goal of BM_FindCurvePoint: 10^3 picks on FullScaleBox <= 0.1 s (the search's own lookup included).
void BM_FindCurvePoint(benchmark::State& AState) {
  const test::TBoxSize size = bench::SmokeOr(test::TBoxSize{6, 6, 6}, test::TBoxSize{50, 50, 67});
  TProject project(size);
  TDataModel& model = *project.Model;
  auto search = std::make_shared<TGridSearch>(model, 0.5);
  // The search is installed globally, so the previous one is kept and put back after the loop,
  // before this project's model is destroyed.
  const auto previous = SetNodeAndStressPointSearch(search);
  std::vector<TQvxPointRec> picks;
  // The remainder wraps each coordinate into the box, and the different factors spread the picks.
  // In the 6 x 6 x 6 box pick 20 is (7.4, 10.6, 14.2) wrapped to (1.4, 4.6, 2.2).
  for (int i = 0; i < 1000; ++i)
    picks.push_back({std::fmod(0.37 * i, size.NX), std::fmod(0.53 * i, size.NY), std::fmod(0.71 * i, size.NZ)});
  std::int64_t found = 0;
  for (auto _ : AState)
    for (std::size_t i = 0; i < picks.size(); ++i)
      found += project.Points
                   ->FindPoint(TCurvePointCalcOrigin::cpcoPostCalc,
                               i % 2 == 0 ? TCurvePointType::cptNode : TCurvePointType::cptStressPoint, picks[i],
                               {0.0, 0.0, -1.0}, -1)
                   ->Count();
  SetNodeAndStressPointSearch(previous);
  // This fails only if no pick in any iteration found a point; single misses are accepted.
  if (found == 0) AState.SkipWithError("nothing found");
  AState.SetItemsProcessed(AState.iterations() * 1000);
}
BENCHMARK(BM_FindCurvePoint)->Unit(benchmark::kMillisecond);

}  // namespace curves_bench
}  // namespace qvx
