// Structure-node results read without contour type from the database route:
// every node of one line structure asked for its axial force (through the
// contour type, to the model's structure-node values) and for its spring force
// (by result variable, to the result-value services).
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "loaders/resultfiles/NDMResultData.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "model/datamodel/NDMResultsProvider_Virtual.h"
#include "model/datamodel/Structure.h"
#include "tests/support/FakeNDMResultValueServices.h"
#include "tests/support/ModelFixtures.h"

using namespace qvx;

namespace ndm_results_bench {

// Gives TStructure's geometry overrides trivial answers, failure or an empty shape array, so a
// line can be built from nothing but nodes and an identity.
class TLine : public TStructure {
public:
  using TStructure::TStructure;
  bool GetPointFactors(const TQvxPointRec&, double&, double&, double&) const override { return false; }
  bool GetDeformedPointFactors(std::span<const TQvxPointRec>, const TQvxPointRec&, double&, double&,
                               double&) const override {
    return false;
  }
  TShapeArray GetShapeArray(double, double) const override { return {}; }
};

// Keep a model where it was built: the registration is handed the address of Nodes, which a copy
// would not update. Members are destroyed in reverse order, so Registration goes before Line and
// Nodes.
struct TLineModel {
  TNodeList Nodes;
  TLine Line;
  TNDMResultsRegistration Registration;

  TLineModel(std::int64_t ACount, TStructureType AType) : Line(1, AType) {
    std::vector<TQvxPointRec> points;
    // Nodes lie one unit apart on the x axis: a count of 3 gives x = 0, 1, 2 with y and z at 0.
    for (std::int64_t i = 0; i < ACount; ++i) points.push_back({static_cast<double>(i), 0, 0});
    test::SetStructureNodes(Nodes, Line, points);
    // The spring benchmark files its entity under this same identifier, so the line needs one
    // before any values are stored.
    Line.SetNDM_GUID(TGUID{7, 0, 0, {}});
    // The scalar callback returns the node's own ID whatever the contour type, which keeps its
    // cost negligible beside the route to it; the vector callback returns a default record.
    Registration = TNDMResultsProvider_Virtual::HandleResultDataInitialized(
        &Nodes, [] { return true; },
        [](TContourType, TStructure*, const TNode& ANode, bool, bool*) { return static_cast<double>(ANode.ID()); },
        [](TContourType, TStructure*, const TNode&, bool, bool*) { return TQvxPointRec{}; });
  }
};

void Initialize() {
  // A function-local static runs its lambda once, however many benchmarks and argument sizes call
  // this.
  static const bool initialized = [] {
    initializeResultFiles();
    return true;
  }();
  (void)initialized;
}

void BM_NDMStructureForceReads(benchmark::State& state) {
  Initialize();
  const std::int64_t count = state.range(0);
  TLineModel model(count, TStructureType::fsNodeToNodeAnchor);
  const TResultDataWithoutContourType_Virtual& source = TNDMResultData::Instance();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < model.Line.Nodes().Count(); ++i)
      sum += source.GetStructureResultScalar(&model.Line, model.Line.Nodes()[i].ID(), TStructureForcesResultType::rtN);
    benchmark::DoNotOptimize(sum);
  }
  // One iteration reads every node, so the rate is per node read: 10 iterations at 2000 nodes
  // count as 20,000 items.
  state.SetItemsProcessed(state.iterations() * count);
}
// Goal of BM_NDMStructureForceReads: no goal.
BENCHMARK(BM_NDMStructureForceReads)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_NDMSpringForceReads(benchmark::State& state) {
  Initialize();
  const std::int64_t count = state.range(0);
  TLineModel model(count, TStructureType::fsPointSupport);
  test::TFakeNDMResultValueServices services;
  TFMOMeshEntity* entity = services.AddEntity(model.Line.NDM_GUID());
  // Values are stored before the timed loop, one triple per node, of which the loop sums only X.
  for (int i = 0; i < model.Line.Nodes().Count(); ++i)
    services.Store(entity, TProjectDB::rvAnchorForces, model.Line.Nodes()[i].ID(), {1, 2, 3}, 3);
  const TResultDataWithoutContourType_Virtual& source = TNDMResultData::Instance();
  for (auto _ : state) {
    // Emptied on each pass so that entries do not carry over between iterations; the clearing
    // itself is timed.
    services.Queries.clear();
    double sum = 0;
    for (int i = 0; i < model.Line.Nodes().Count(); ++i)
      sum += source
                 .GetStructureResultVector(&model.Line, model.Line.Nodes()[i].ID(),
                                           TStructureForcesResultTypeVector::rtvSpringForce)
                 .X;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Goal of BM_NDMSpringForceReads: no goal.
BENCHMARK(BM_NDMSpringForceReads)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace ndm_results_bench
