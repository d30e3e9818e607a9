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

// A chain with its probe and the places it is asked at.
struct TChain {
  std::string Name;
  TRootDataProvider Root;
  test::TRootWalkDepthProbe* Probe = Root.AddDataProvider<test::TRootWalkDepthProbe>();
  std::vector<TDataQueryContext> Places;
  explicit TChain(std::string AName) : Name(std::move(AName)) {}
};

// The deepest nesting of one request in each slot, with the error status on
// so that a value the chain cannot deliver ends the request quietly.
template <class T, class F>
int Nesting(TChain& AChain, TDataQueryContext AContext, F AAsk) {
  bool status = false;
  AContext.FErrorReportingMode = ermSetErrorStatus;
  AContext.SetErrorStatusPointer(&status);
  AChain.Probe->Reset();
  T value{};
  AAsk(AChain.Root, AContext, value);
  return AChain.Probe->MaxDepth;
}

TEST(DerivedProviderChains, NoRequestOfAnyContourTypeNestsDeeperThanSixteenRootRequests) {
  test::ScopedNDMInvolvement involvement;
  TNDMInvolvement::SetQueryTrackingEnabled(false);
  test::TAtomicProviderModel soil;
  soil.SetSoilModel(soil.First, test::MohrCoulombModel);
  test::TStructureProviderModel structures;
  auto* load = new TStructureWDistLoad2d(20, 2);
  structures.Structures.Add(load);
  test::SetStructureNodes(structures.Model->Nodes(), *load, {{200, 0, 0}, {201, 0, 0}});
  load->CreateForces();

  std::vector<std::unique_ptr<TChain>> chains;
  const auto chain = [&](std::string AName) { return chains.emplace_back(std::make_unique<TChain>(AName)).get(); };

  TChain* soilNode = chain("soil node");
  soilNode->Root.AddDataProvider<TAtomicSoilNodeDataProvider>();
  soilNode->Root.AddDataProvider<TAtomicSoilDataProvider>();
  test::AddSoilNodeDerivedProviders(soilNode->Root);
  soilNode->Places.push_back(soil.AtNode(TContourType::ctUndefined, soil.First, soil.First->Node(0)));

  TChain* soilPoint = chain("soil stress point");
  soilPoint->Root.AddDataProvider<TAtomicSoilStressPointDataProvider>();
  test::AddSoilStressPointDerivedProviders(soilPoint->Root);
  soilPoint->Places.push_back(soil.AtStressPoint(TContourType::ctUndefined, soil.First));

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
    if (structure->StressPoints().Count() > 0)
      structurePoint->Places.push_back(structures.AtStressPoint(TContourType::ctUndefined, structure));
  }
  waterLoad->Places.push_back(structures.AtNode(TContourType::ctUndefined, structures.Plate));

  int deepest = 0;
  std::size_t requests = 0;
  for (const auto& c : chains) {
    for (const TDataQueryContext& place : c->Places) {
      for (std::size_t ordinal = 0; ordinal < ContourTypeCount; ++ordinal) {
        TDataQueryContext context = place;
        context.FContourType = static_cast<TContourType>(ordinal);
        const int depths[] = {
            Nesting<double>(*c, context, [](auto& R, auto& C, auto& V) { R.GetScalarData(C, V); }),
            Nesting<TQvxPointRec>(*c, context, [](auto& R, auto& C, auto& V) { R.GetVectorData(C, V); }),
            Nesting<TStressRec>(*c, context, [](auto& R, auto& C, auto& V) { R.GetStressTensorData(C, V); }),
            Nesting<TStrainRec>(*c, context, [](auto& R, auto& C, auto& V) { R.GetStrainTensorData(C, V); })};
        static const char* const slots[] = {"scalar", "vector", "stress tensor", "strain tensor"};
        for (int slot = 0; slot < 4; ++slot) {
          ++requests;
          deepest = std::max(deepest, depths[slot]);
          EXPECT_LE(depths[slot], MaxNesting)
              << c->Name << ", " << slots[slot] << " of " << ContourTypeIdentifierText(context.FContourType);
        }
      }
    }
  }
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
    TDataQueryContext context = AContext;
    context.FErrorReportingMode = ermReturnDefault;
    if (!AVector) {
      double value = 0.0;
      root.GetScalarData(context, value);
      return TQvxPointRec{value, 0, 0};
    }
    TQvxPointRec value;
    root.GetVectorData(context, value);
    return value;
  };
  std::vector<TQvxPointRec> expected;
  for (const TDataQueryContext& request : requests)
    for (const bool vector : {false, true}) expected.push_back(answer(request, vector));
  constexpr int Threads = 4, Rounds = 50;
  std::vector<int> mismatches(Threads, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t)
    workers.emplace_back([&, t] {
      for (int round = 0; round < Rounds; ++round)
        for (std::size_t i = 0; i < requests.size(); ++i)
          for (const bool vector : {false, true}) {
            const TQvxPointRec got = answer(requests[i], vector);
            const TQvxPointRec& want = expected[2 * i + (vector ? 1 : 0)];
            const auto same = [](double A, double B) { return A == B || (A != A && B != B); };
            if (!same(got.X, want.X) || !same(got.Y, want.Y) || !same(got.Z, want.Z)) ++mismatches[t];
          }
    });
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < Threads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace derived_provider_chains_test
}  // namespace qvx
