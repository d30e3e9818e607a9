// Every contour type, in every slot, at every kind of location the fixtures
// offer, through local chains of the derived providers in the order the
// registry asks them. Derived providers ask their own chain for their inputs;
// a cycle among them would recurse without end, so the test fails when a
// request nests deeper than MaxNesting root requests.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "model/datamodel/StructureLoads.h"
#include "results/AtomicSoilDataProvider.h"
#include "results/AtomicSoilNodeDataProvider.h"
#include "results/AtomicSoilStressPointDataProvider.h"
#include "results/AtomicStructureDataProvider.h"
#include "results/AtomicStructureNodeDataProvider.h"
#include "results/AtomicStructureStressPointDataProvider.h"
#include "results/AtomicWaterLoadDataProvider.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/DerivedProviderFixtures.h"

namespace qvx {
namespace derived_provider_chains_test {

constexpr int MaxNesting = 16;

using TChain = test::TProbedChain;

// The test fills five chains with places, then hands them to DeepestNesting in one call. The upper
// limit goes in as MaxNesting; the checks made here afterwards only ensure that the walk was broad
// and deep enough to mean something.
TEST(DerivedProviderChains, NoRequestOfAnyContourTypeNestsDeeperThanSixteenRootRequests) {
  test::ScopedNDMInvolvement involvement;
  TNDMInvolvement::SetQueryTrackingEnabled(false);
  test::TAtomicProviderModel soil;
  soil.SetSoilModel(soil.First, test::MohrCoulombModel);
  test::TStructureProviderModel structures;
  // Because the load joins the shared structure list, the loop further down also places it in the
  // structure node chain, not just in the water load chain.
  auto* load = new TStructureWDistLoad2d(20, 2);
  structures.Structures.Add(load);
  test::SetStructureNodes(structures.Model->Nodes(), *load, {{200, 0, 0}, {201, 0, 0}});
  load->CreateForces();

  // The chains are held by pointer because the raw pointers handed out by the lambda below must
  // stay valid. When the vector grows it moves the unique_ptrs, while each TChain stays where it
  // is.
  std::vector<std::unique_ptr<TChain>> chains;
  const auto chain = [&](std::string AName) { return chains.emplace_back(std::make_unique<TChain>(AName)).get(); };

  // In this and the following chains the atomic providers are added before the derived ones. That
  // order is part of what is tested, so keep it when adding a provider.
  TChain* soilNode = chain("soil node");
  soilNode->Root.AddDataProvider<TAtomicSoilNodeDataProvider>();
  soilNode->Root.AddDataProvider<TAtomicSoilDataProvider>();
  test::AddSoilNodeDerivedProviders(soilNode->Root);
  // A place fixes only the location; its contour type stays undefined because the walk covers them
  // all.
  soilNode->Places.push_back(soil.AtNode(TContourType::ctUndefined, soil.First, soil.First->Node(0)));

  TChain* soilPoint = chain("soil stress point");
  soilPoint->Root.AddDataProvider<TAtomicSoilStressPointDataProvider>();
  test::AddSoilStressPointDerivedProviders(soilPoint->Root);
  soilPoint->Places.push_back(soil.AtStressPoint(TContourType::ctUndefined, soil.First));

  // This chain and the next get their places from the loop over the structures below.
  TChain* structureNode = chain("structure node");
  structureNode->Root.AddDataProvider<TAtomicStructureNodeDataProvider>();
  structureNode->Root.AddDataProvider<TAtomicStructureDataProvider>();
  test::AddStructureNodeDerivedProviders(structureNode->Root);

  TChain* structurePoint = chain("structure stress point");
  structurePoint->Root.AddDataProvider<TAtomicStructureStressPointDataProvider>();
  test::AddStructureStressPointDerivedProviders(structurePoint->Root);

  TChain* waterLoad = chain("water load");
  waterLoad->Root.AddDataProvider<TAtomicWaterLoadDataProvider>();
  waterLoad->Root.AddDataProvider<TAtomicStructureNodeDataProvider>();
  waterLoad->Root.AddDataProvider<TAtomicStructureDataProvider>();
  test::AddWaterLoadDerivedProviders(waterLoad->Root);
  waterLoad->Places.push_back(structures.AtNode(TContourType::ctUndefined, load));

  for (TStructure* structure : structures.Structures) {
    structureNode->Places.push_back(structures.AtNode(TContourType::ctUndefined, structure));
    // A structure without stress points has no such location to ask at, so it appears in the node
    // chain only.
    if (structure->StressPoints().Count() > 0)
      structurePoint->Places.push_back(structures.AtStressPoint(TContourType::ctUndefined, structure));
  }
  // The plate is not a water load, so this chain is also walked at a structure of another kind.
  waterLoad->Places.push_back(structures.AtNode(TContourType::ctUndefined, structures.Plate));

  // DeepestNesting counts into this variable; the lower bound below keeps the test from passing on
  // a walk that asked almost nothing.
  std::size_t requests = 0;
  const int deepest = test::DeepestNesting(chains, MaxNesting, requests);
  EXPECT_GT(requests, 4 * ContourTypeCount * 20);
  // The deepest requests go through several derived providers (a total stress
  // asks an effective stress, which asks the tensor).
  EXPECT_GE(deepest, 2);
}

// Requests from several threads at once through one chain give what one thread
// gets: the providers keep nothing between requests, and what a thread keeps
// while a request nests is its own.
TEST(DerivedProviderChains, ConcurrentRequestsAnswerAsOneThreadDoes) {
  test::ScopedNDMInvolvement involvement;
  TNDMInvolvement::SetQueryTrackingEnabled(false);
  test::TAtomicProviderModel soil;
  // All workers share this one chain. It is complete before the first thread starts and is only
  // queried from then on.
  TRootDataProvider root;
  root.AddDataProvider<TAtomicSoilStressPointDataProvider>();
  test::AddSoilStressPointDerivedProviders(root);
  const TContourType types[] = {TContourType::ctSigmaEffective1,
                                TContourType::ctDeviatoricStress,
                                TContourType::ctPrincipalEffectiveStress,
                                TContourType::ctTotalDeviatoricStrain,
                                TContourType::ctQy,
                                TContourType::ctFlowField};
  std::vector<TDataQueryContext> requests;
  for (TSoilElem* element : {soil.First, soil.Second})
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
      for (const TContourType type : types) requests.push_back(soil.AtStressPoint(type, element, k));
  const auto answer = [&](const TDataQueryContext& AContext, bool AVector) {
    // The context is copied because the requests are shared between threads and must not change.
    // Returning defaults matters too: an exception leaving a worker would terminate the whole test
    // program.
    TDataQueryContext context = AContext;
    context.FErrorReportingMode = ermReturnDefault;
    if (!AVector) {
      double value = 0.0;
      root.GetScalarData(context, value);
      // A scalar travels in X with zeros beside it, so one comparison serves both kinds of
      // request.
      return TQvxPointRec{value, 0, 0};
    }
    TQvxPointRec value;
    root.GetVectorData(context, value);
    return value;
  };
  // The reference answers come from this thread alone, before any worker exists. Each request adds
  // its scalar answer, then its vector answer.
  std::vector<TQvxPointRec> expected;
  for (const TDataQueryContext& request : requests)
    for (const bool vector : {false, true}) expected.push_back(answer(request, vector));
  constexpr int Threads = 4, Rounds = 50;
  // Each worker increments only its own element, so the counters need neither a lock nor atomics.
  std::vector<int> mismatches(Threads, 0);
  std::vector<std::thread> workers;
  // The index t is captured by value because the loop goes on changing it; everything else is
  // captured by reference and outlives the workers, which are joined below.
  for (int t = 0; t < Threads; ++t)
    workers.emplace_back([&, t] {
      for (int round = 0; round < Rounds; ++round)
        for (std::size_t i = 0; i < requests.size(); ++i)
          for (const bool vector : {false, true}) {
            const TQvxPointRec got = answer(requests[i], vector);
            // Follows the order in which the answers were stored: request 3 has its scalar at
            // index 6 and its vector at 7.
            const TQvxPointRec& want = expected[2 * i + (vector ? 1 : 0)];
            // NaN differs from itself, so two NaN answers need the second test to count as equal.
            // Otherwise the comparison is exact, with no tolerance.
            const auto same = [](double A, double B) { return A == B || (A != A && B != B); };
            if (!same(got.X, want.X) || !same(got.Y, want.Y) || !same(got.Z, want.Z)) ++mismatches[t];
          }
    });
  // Joining first makes the counters complete and free to read, and a std::thread destroyed while
  // still joinable would terminate the program.
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < Threads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace derived_provider_chains_test
}  // namespace qvx
