// Requests of the atomic soil providers at every node of a box model.
//
// BM_AtomicNodeUtot/NX/NY/NZ: ctUtot as a scalar at every node of a box of
// 6 NX NY NZ tetrahedra, each node asked once, in one element that holds it,
// through a local root of the soil-node providers (the atomic node provider
// answers the vector, a derived provider its length, as the derived kinematic
// provider does). Goal: the 10^6-tetrahedron box (50 x 50 x 67, 1.38 x 10^6
// nodes) under 0.1 s on one thread; the counter s_per_pass is the time of
// one pass over all nodes. The small box is the smoke size; the full box
// runs with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "results/AtomicSoilDataProvider.h"
#include "results/AtomicSoilNodeDataProvider.h"
#include "results/DerivedSoilDataProvider.h"
#include "results/NDMInvolvement.h"
#include "results/ResultsInit.h"
#include "results/RootDataProvider.h"
#include "tests/support/ModelFixtures.h"

namespace atomic_provider_bench {

using namespace qvx;

// The length of the node's vector, asked of the chain.
class TVectorLengthProvider : public TDerivedDataProvider {
public:
  using TDerivedDataProvider::TDerivedDataProvider;

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override {
    if (ADQC.FContourType != TContourType::ctUtot) return false;
    AResult = GetRootVectorData(ADQC).Length();
    return true;
  }
};

struct TBoxStep {
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  // Each node with one element that holds it.
  std::vector<std::pair<TSoilElem*, TNode>> Requests;

  explicit TBoxStep(test::TBoxSize ASize) {
    test::BuildBoxModel(*Model, ASize, 3);
    Model->GenInfo()->SetNrSoilElements(Model->SoilElementList().Count());
    Model->GenInfo()->SetNrNodes(Model->Nodes().Count());
    TResultData& data = *Model->ResultData();
    data.SetLoadedResultGroups(test::ResultGroupSetOf({1}));
    TBufNodeVectorData& u = data.GetVectorContourBuffer(TContourType::ctUtot);
    for (const TNode node : Model->Nodes()) {
      const TQvxPointRec p = node.Coord();
      u.SetVector(node.ID(), 1e-3 * p.X, -2e-3 * p.Z, 5e-4 * p.Y);
    }
    std::vector<TSoilElem*> owner(static_cast<std::size_t>(Model->Nodes().Count()) + 1, nullptr);
    for (TSoilElem* element : Model->SoilElementList())
      for (const TNode node : element->Nodes())
        if (!owner[static_cast<std::size_t>(node.ID())]) owner[static_cast<std::size_t>(node.ID())] = element;
    for (const TNode node : Model->Nodes())
      if (TSoilElem* element = owner[static_cast<std::size_t>(node.ID())]) Requests.emplace_back(element, node);
  }
};

void BM_AtomicNodeUtot(benchmark::State& state) {
  initializeResults();
  TNDMInvolvement::SetQueryTrackingEnabled(false);
  {
    TBoxStep step({static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)),
                   static_cast<std::int32_t>(state.range(2))});
    TRootDataProvider root;
    root.AddDataProvider<TAtomicSoilNodeDataProvider>();
    root.AddDataProvider<TAtomicSoilDataProvider>();
    root.AddDataProvider<TVectorLengthProvider>();
    root.AddDataProvider<TDerivedSoilDataProvider>();
    TDataQueryContext context;
    context.InitializeRecord(step.Model->ResultData(), TContourType::ctUtot);
    double sum = 0.0;
    for (auto _ : state) {
      for (const auto& [element, node] : step.Requests) {
        context.FSoilElem = element;
        context.FNode = node;
        double value = 0.0;
        root.GetScalarData(context, value);
        sum += value;
      }
    }
    benchmark::DoNotOptimize(sum);
    const auto requests = static_cast<double>(step.Requests.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(step.Requests.size()));
    state.counters["requests"] = requests;
    state.counters["s_per_pass"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  finalizeResults();
}
// The smoke size always; the full box (seconds to build) only with QVX_BENCH_FULL=1.
void AtomicNodeUtotSizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({4, 4, 4});
  if (const char* full = std::getenv("QVX_BENCH_FULL"); full && std::string(full) == "1")
    ABenchmark->Args({50, 50, 67});
}
// Goal of BM_AtomicNodeUtot: ctUtot at every node of the 10^6-tetrahedron box under 0.1 s on one thread.
BENCHMARK(BM_AtomicNodeUtot)->Apply(AtomicNodeUtotSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace atomic_provider_bench
