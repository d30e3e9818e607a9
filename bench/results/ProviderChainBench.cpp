// Requests through a provider chain, as scene builders and tables make them.
//
// BM_ProviderChainWalk: one scalar request per iteration through a root of
// twelve legacy providers of which only the last answers, tracking off. The
// counter s_per_1e7_requests is the time of 10^7 requests (goal: below 0.8 s
// on one thread); allocs_per_request counts heap allocations on the answering
// path (goal: 0).
#include <benchmark/benchmark.h>

#include <memory>

#include "model/datamodel/ResultData.h"
#include "results/DataProvider.h"
#include "results/NDMInvolvement.h"
#include "results/ResultsInit.h"
#include "results/RootDataProvider.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace qvx;

// Answers ctUx from its value, declines everything else.
class TBenchProvider : public TAtomicDataProvider {
public:
  TBenchProvider(TRootDataProvider* ARoot, bool AAnswers) : TAtomicDataProvider(ARoot), FAnswers(AAnswers) {}

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override {
    if (!FAnswers || ADQC.FContourType != TContourType::ctUx) return false;
    AResult = 1.5;
    return true;
  }

private:
  bool FAnswers;
};

constexpr int ChainLength = 12;

void BM_ProviderChainWalk(benchmark::State& state) {
  initializeResults();
  TNDMInvolvement::SetQueryTrackingEnabled(false);
  {
    auto data = CreateResultData({});
    TRootDataProvider root;
    for (int i = 0; i < ChainLength; ++i) root.AddDataProvider<TBenchProvider>(i == ChainLength - 1);
    TDataQueryContext context;
    context.InitializeRecord(data.get(), TContourType::ctUx);
    double sum = 0.0;
    test::counting_allocator::StartCounting();
    for (auto _ : state) {
      double value = 0.0;
      root.GetScalarData(context, value);
      sum += value;
    }
    const std::size_t allocated = test::counting_allocator::StopCounting();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.counters["s_per_1e7_requests"] =
        benchmark::Counter(1e-7, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocated_bytes_per_request"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
  }
  finalizeResults();
}
// Goal of BM_ProviderChainWalk: 10^7 requests under 0.8 s on one thread without allocation.
BENCHMARK(BM_ProviderChainWalk);

}  // namespace
