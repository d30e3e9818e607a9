// Requests of the derived stress provider at every stress point of a box model.
//
// BM_DerivedPrincipalStress/T: ctSigmaEffective1 at each stress point of a box
// of 6 NX NY NZ tetrahedra with four stress points each, through a local root
// of the soil stress-point chain (the atomic stress-point reader, then the
// derived providers), the stress points shared out over T threads. Each
// request is two chain walks: the stress provider answers and asks the chain
// for the stress tensor. Goal: the 10^6-tetrahedron box (50 x 50 x 67, 4.02 x
// 10^6 stress points) under 1 s per pass on one thread and under 0.2 s on 8;
// s_per_pass is the time of one pass. The small box is the smoke size; the
// full box runs with QVX_BENCH_FULL=1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "results/AtomicSoilStressPointDataProvider.h"
#include "results/NDMInvolvement.h"
#include "results/ResultsInit.h"
#include "results/RootDataProvider.h"
#include "tests/support/DerivedProviderFixtures.h"
#include "tests/support/ModelFixtures.h"

namespace derived_provider_bench {

using namespace qvx;

bool FullSize() {
  const char* full = std::getenv("QVX_BENCH_FULL");
  return full && std::string(full) == "1";
}

// The box with a stress at every stress point.
struct TStressStep {
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  std::vector<std::pair<TSoilElem*, TStressPoint*>> Requests;

  explicit TStressStep(test::TBoxSize ASize) {
    test::BuildBoxModel(*Model, ASize, 3);
    Model->GenInfo()->SetNrSoilElements(Model->SoilElementList().Count());
    Model->GenInfo()->SetNrNodes(Model->Nodes().Count());
    TResultData& data = *Model->ResultData();
    data.SetLoadedResultGroups(test::ResultGroupSetOf({6}));
    for (TSoilElem* element : Model->SoilElementList())
      for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
        TStressPoint* point = element->GetStressPoint(k);
        const double f = 1.0 + 1e-6 * point->ID();
        data.StressData().SetStress(point->ID(), -100 * f, -40 * f, -70, 12 * f, -5, 3 * f);
        Requests.emplace_back(element, point);
      }
  }
};

void BM_DerivedPrincipalStress(benchmark::State& state) {
  initializeResults();
  TNDMInvolvement::SetQueryTrackingEnabled(false);
  {
    TStressStep step(FullSize() ? test::TBoxSize{50, 50, 67} : test::TBoxSize{4, 4, 4});
    TRootDataProvider root;
    root.AddDataProvider<TAtomicSoilStressPointDataProvider>();
    test::AddSoilStressPointDerivedProviders(root);
    TDataQueryContext prototype;
    prototype.InitializeRecord(step.Model->ResultData(), TContourType::ctSigmaEffective1);
    const auto threads = static_cast<std::size_t>(state.range(0));
    const std::size_t count = step.Requests.size();
    std::vector<double> sums(threads * 8, 0.0);  // a cache line apart
    const auto pass = [&](std::size_t AThread) {
      TDataQueryContext context = prototype;
      const std::size_t first = count * AThread / threads, last = count * (AThread + 1) / threads;
      double sum = 0.0;
      for (std::size_t i = first; i < last; ++i) {
        context.FSoilElem = step.Requests[i].first;
        context.FStressPoint = step.Requests[i].second;
        double value = 0.0;
        root.GetScalarData(context, value);
        sum += value;
      }
      sums[AThread * 8] += sum;
    };
    for (auto _ : state) {
      std::vector<std::thread> workers;
      for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(pass, t);
      pass(0);
      for (std::thread& worker : workers) worker.join();
    }
    benchmark::DoNotOptimize(sums.data());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    state.counters["requests"] = static_cast<double>(count);
    state.counters["s_per_pass"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  finalizeResults();
}
// Goal of BM_DerivedPrincipalStress: 4 x 10^6 stress points under 1 s on one thread, under 0.2 s on 8.
BENCHMARK(BM_DerivedPrincipalStress)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace derived_provider_bench
