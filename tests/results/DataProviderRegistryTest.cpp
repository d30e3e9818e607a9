// The registry of the eight provider chains: their composition on the legacy
// and database routes, with and without the new-kernel readers, as one table;
// rebuilds that retire the chains they replace; the chain of each location.
#include "results/DataProviderRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "model/MaterialPoints.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePlate.h"
#include "results/ProviderResultData.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/DatabaseRouteFixtures.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace data_provider_registry_test {

using TNames = std::vector<std::string>;

// Appends the parts in the order given. Order matters throughout these tests, since chains are
// compared as sequences and not as sets.
TNames Join(std::initializer_list<TNames> AParts) {
  TNames all;
  for (const TNames& part : AParts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Reduces a chain to the class names of its providers in chain order, so that two chains built at
// different times can be compared by composition.
TNames NamesOf(const TRootDataProvider& ARoot) {
  TNames names;
  for (const TDataProvider* provider : ARoot.DataProviders()) names.emplace_back(provider->ClassName());
  return names;
}

TEST(DataProviderRegistry, ChainsPerRouteAndNewKernelToggle) {
  const TNames ids = {"TSQLiteDataProvider_MeshRelatedIDs"};
  // The part of the soil node chain that stays the same in the four combinations; what varies is
  // the readers in front of it.
  const TNames soilNodeTail = {
      "TAtomicSoilDataProvider",          "TDerivedPointDataProvider",  "TDerivedNodeDataProvider",
      "TDerivedDisplacementDataProvider", "TDerivedWaterDataProvider",  "TDerivedFlowDataProvider",
      "TDerivedStressDataProvider",       "TDerivedStrainDataProvider", "TDerivedSoilDataProvider"};
  const TNames soilPointTail = {
      "TDerivedPointDataProvider",           "TDerivedWaterDataProvider",  "TDerivedFlowDataProvider",
      "TDerivedStressDataProvider",          "TDerivedStrainDataProvider", "TDerivedSoilDataProvider",
      "TDerivedVectorFromScalarDataProvider"};
  const TNames structureNode = {"TAtomicStructureNodeDataProvider", "TAtomicStructureDataProvider",
                                "TDerivedPointDataProvider",        "TDerivedStructureNodeDataProvider",
                                "TDerivedDisplacementDataProvider", "TDerivedWaterDataProvider",
                                "TDerivedStructureDataProvider",    "TDerivedFlowDataProvider"};
  const TNames structurePoint = {"TAtomicStructureStressPointDataProvider", "TDerivedPointDataProvider",
                                 "TDerivedWaterDataProvider", "TDerivedStructureDataProvider"};
  const TNames waterLoad = {"TAtomicWaterLoadDataProvider",      "TAtomicStructureNodeDataProvider",
                            "TAtomicStructureDataProvider",      "TDerivedPointDataProvider",
                            "TDerivedStructureNodeDataProvider", "TDerivedStructureWaterDataProvider"};
  // One expected composition. The database route puts a SQLite reader and the ID provider in front
  // of the legacy chain: chain 4 grows from one provider to three. The new kernel swaps the
  // readers of chains 1 and 2 for a single one on both routes, so their two new-kernel rows are
  // equal. Chain 3 has a provider only with the new kernel, and chain 0 is the same with and
  // without it.
  struct TRow {
    std::size_t Chain;
    bool Database, Tessik;
    TNames Providers;
  };
  // Per chain: legacy, database, legacy with the new kernel, database with the new kernel.
  const std::vector<TRow> rows = {
      {0, false, false, {"TAtomicSoilDataProvider"}},
      {0, true, false, Join({{"TSQLiteDataProvider_SoilElem"}, ids, {"TAtomicSoilDataProvider"}})},
      {0, false, true, {"TAtomicSoilDataProvider"}},
      {0, true, true, Join({{"TSQLiteDataProvider_SoilElem"}, ids, {"TAtomicSoilDataProvider"}})},
      {1, false, false, Join({{"TAtomicSoilNodeDataProvider"}, soilNodeTail})},
      {1, true, false,
       Join({{"TSQLiteDataProvider_NodeInSoilElem"}, ids, {"TAtomicSoilNodeDataProvider"}, soilNodeTail})},
      {1, false, true, Join({{"TAtomicNodeDataProviderTessik"}, soilNodeTail})},
      {1, true, true, Join({{"TAtomicNodeDataProviderTessik"}, soilNodeTail})},
      {2, false, false, Join({{"TAtomicSoilStressPointDataProvider"}, soilPointTail})},
      {2, true, false,
       Join({{"TSQLiteDataProvider_StressPointInSoilElem"},
             ids,
             {"TAtomicSoilStressPointDataProvider"},
             soilPointTail})},
      {2, false, true, Join({{"TAtomicStressPointDataProviderTessik"}, soilPointTail})},
      {2, true, true, Join({{"TAtomicStressPointDataProviderTessik"}, soilPointTail})},
      {3, false, false, {}},
      {3, true, false, {}},
      {3, false, true, {"TAtomicMaterialPointDataProviderTessik"}},
      {3, true, true, {"TAtomicMaterialPointDataProviderTessik"}},
      {4, false, false, {"TAtomicStructureDataProvider"}},
      {4, true, false, Join({{"TSQLiteDataProvider_Structure"}, ids, {"TAtomicStructureDataProvider"}})},
      {4, true, true, Join({{"TSQLiteDataProvider_Structure"}, ids, {"TAtomicStructureDataProvider"}})},
      {5, false, false, structureNode},
      {5, true, false, Join({{"TSQLiteDataProvider_NodeInStructure"}, ids, structureNode})},
      {5, true, true, Join({{"TSQLiteDataProvider_NodeInStructure"}, ids, structureNode})},
      {6, false, false, structurePoint},
      {6, true, false, Join({{"TSQLiteDataProvider_StressPointInStructure"}, ids, structurePoint})},
      {6, true, true, Join({{"TSQLiteDataProvider_StressPointInStructure"}, ids, structurePoint})},
      {7, false, false, waterLoad},
      {7, true, false, Join({{"TSQLiteDataProvider_WaterLoads"}, ids, waterLoad})},
      {7, true, true, Join({{"TSQLiteDataProvider_WaterLoads"}, ids, waterLoad})},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "chain " << row.Chain << (row.Database ? " database" : " legacy")
                                    << (row.Tessik ? " new kernel" : ""));
    EXPECT_EQ(TDataProviderRegistry::ChainComposition(row.Chain, row.Database, row.Tessik), row.Providers);
  }
  // Chain indices run from 0 to 7, so 8 is the first one outside. Both the composition and the
  // built chain refuse it with a list error.
  EXPECT_THROW(TDataProviderRegistry::ChainComposition(8, false, false), EListError);
  EXPECT_THROW(TDataProviderRegistry::Chain(8), EListError);

  // The chains in use are built by that table, with the toggles read anew by a rebuild.
  test::ScopedToggles toggles;
  // The order matters: the pass with false comes last and leaves the registry with chains built
  // without the new kernel. The tests below compare with compositions whose last argument is
  // false.
  for (const bool tessik : {true, false}) {
    SetHiddenSetting("VISTAR_TESSIK", tessik);
    // Setting the toggle does not touch chains that are already built; the rebuild has to follow
    // it.
    TDataProviderRegistry::ReInitialize();
    for (std::size_t i = 0; i < TDataProviderRegistry::ChainCount; ++i)
      EXPECT_EQ(NamesOf(*TDataProviderRegistry::Chain(i)),
                TDataProviderRegistry::ChainComposition(i, TDataProviderRegistry::NDMEnabled(), tessik))
          << i;
  }
}

TEST(DataProviderRegistry, ARouteChangeRebuildsAndRetiresTheChainsItReplaces) {
  // The test works from whichever route is in force and switches to the opposite one, so it does
  // not depend on what ran before.
  const bool route = TDataProviderRegistry::NDMEnabled();
  TRootDataProvider* before = TDataProviderRegistry::Chain(TDataProviderRegistry::ciSoilNode);
  const std::size_t retired = TDataProviderRegistry::RetiredChainSetCount();
  // Setting the route that is already in force is no change: the chain keeps its address and no
  // set is retired.
  TDataProviderRegistry::SetNDMEnabled(route);
  EXPECT_EQ(TDataProviderRegistry::Chain(TDataProviderRegistry::ciSoilNode), before);
  EXPECT_EQ(TDataProviderRegistry::RetiredChainSetCount(), retired);
  {
    // Switches the registry to the other route for this block. That one change retires one whole
    // set of chains, counted once and not per chain.
    test::ScopedDatabaseChains database(!route);
    EXPECT_EQ(TDataProviderRegistry::RetiredChainSetCount(), retired + 1);
    TRootDataProvider* after = TDataProviderRegistry::Chain(TDataProviderRegistry::ciSoilNode);
    EXPECT_NE(after, before);
    // The first provider tells the routes apart: the SQLite reader leads on the database route,
    // the atomic soil node reader on the legacy one.
    EXPECT_EQ(NamesOf(*after).front(), !route ? "TSQLiteDataProvider_NodeInSoilElem" : "TAtomicSoilNodeDataProvider");
    for (std::size_t i = 0; i < TDataProviderRegistry::ChainCount; ++i)
      EXPECT_EQ(NamesOf(*TDataProviderRegistry::Chain(i)), TDataProviderRegistry::ChainComposition(i, !route, false));
    // A walk that began on the chain before the rebuild ends on it: that chain is still whole.
    EXPECT_EQ(NamesOf(*before),
              TDataProviderRegistry::ChainComposition(TDataProviderRegistry::ciSoilNode, route, false));
    // The model supplies real values, so that the retired chain is asked for an answer and not
    // just for its list of providers.
    test::TAtomicProviderModel model;
    TDataQueryContext context;
    context.InitializeRecord(model.Data, TContourType::ctSigxxE, model.First, model.First->GetStressPoint(0));
    double value = 0.0;
    EXPECT_TRUE(TDataProviderRegistry::GetDataProviderFor(model.Data, model.First, context.FStressPoint)
                    ->GetScalarData(context, value));
    // Kept aside because value is the output of the next query too. The retired soil node chain
    // must give the same stress at node 0 as the current chains gave at stress point 0, within
    // 1e-9.
    const double expected = value;
    context.InitializeRecord(model.Data, TContourType::ctSigxxE, model.First, model.First->Node(0),
                             static_cast<TStructure*>(nullptr));
    EXPECT_TRUE(before->GetScalarData(context, value));
    EXPECT_NEAR(value, expected, 1e-9);
  }
  // The end of the block has put the route back. That was a second change, which retired the set
  // built inside the block, hence two more sets than at the start.
  EXPECT_EQ(TDataProviderRegistry::NDMEnabled(), route);
  EXPECT_EQ(TDataProviderRegistry::RetiredChainSetCount(), retired + 2);
}

// Result data answers through the chains of the route it was made on,
// whichever route the registry was set to last (the project opened last).
TEST(DataProviderRegistry, ResultDataAsksTheChainsOfTheRouteItWasMadeOn) {
  test::ScopedToggles toggles;
  const bool previous = TDataProviderRegistry::NDMEnabled();
  // Result data takes its route from the toggle at the moment it is made, so the toggle is set
  // before each model. Changing it for the second model leaves the first on the database route, as
  // the two assertions below confirm.
  SetHiddenSetting("ENABLE_NDM", true);
  test::TAtomicProviderModel database;
  SetHiddenSetting("ENABLE_NDM", false);
  test::TAtomicProviderModel files;
  ASSERT_TRUE(database.Data->IsNDMEnabled());
  ASSERT_FALSE(files.Data->IsNDMEnabled());
  // This point belongs to the database model but is used in the queries of both models: the route
  // comes from the result data passed along, not from the point.
  TStressPoint* point = database.First->GetStressPoint(0);
  // Both registry settings are tried against both models. With the registry on the files route,
  // the database model must still get a soil node chain that begins with
  // TSQLiteDataProvider_NodeInSoilElem, and with the registry on the database route the files
  // model must get one that begins with TAtomicSoilNodeDataProvider.
  for (const bool registryRoute : {false, true}) {
    SCOPED_TRACE(registryRoute ? "registry on the database route" : "registry on the files route");
    TDataProviderRegistry::SetNDMEnabled(registryRoute);
    for (const test::TAtomicProviderModel* model : {&database, &files}) {
      const bool route = model->Data->IsNDMEnabled();
      EXPECT_EQ(NamesOf(*TDataProviderRegistry::GetDataProviderFor(model->Data, model->First, model->First->Node(0))),
                TDataProviderRegistry::ChainComposition(TDataProviderRegistry::ciSoilNode, route, false));
      EXPECT_EQ(NamesOf(*TDataProviderRegistry::GetDataProviderFor(model->Data, model->First, point)),
                TDataProviderRegistry::ChainComposition(TDataProviderRegistry::ciSoilStressPoint, route, false));
    }
    // Without result data: the registry's route.
    EXPECT_EQ(NamesOf(*TDataProviderRegistry::GetDataProviderFor(nullptr, database.First)),
              TDataProviderRegistry::ChainComposition(TDataProviderRegistry::ciSoilElement, registryRoute, false));
  }
  // The route of the registry is a setting apart from the hidden toggle and was changed directly
  // in the loop, so it is put back by hand.
  TDataProviderRegistry::SetNDMEnabled(previous);
}

TEST(DataProviderRegistry, TheChainOfEachLocation) {
  using enum TDataProviderRegistry::TChainIndex;
  // The lookups below pass no result data and therefore use the route of the registry. That makes
  // the result comparable by address with the chain of the given index.
  test::TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TSoilElem* element = mesh.Elements[0];
  const TNode node = element->Node(0);
  TStructurePlate plate(1);
  TStructureWDistLoad waterLoad(2, 1);
  const TMaterialPoint point{};
  const auto chain = [](std::size_t AIndex) { return TDataProviderRegistry::Chain(AIndex); };
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, element), chain(ciSoilElement));
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, element, node), chain(ciSoilNode));
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, element, element->GetStressPoint(0)),
            chain(ciSoilStressPoint));
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, point), chain(ciMaterialPoint));
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, &plate), chain(ciStructure));
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, &plate, node), chain(ciStructureNode));
  // A plate and a water load are both asked for with a node, yet the water load has a chain of its
  // own.
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, &waterLoad, node), chain(ciWaterLoadNode));
  // A null structure or a null stress point still selects a chain: the kind of location asked for
  // decides, which is why the nulls are cast to their types.
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, static_cast<TStructure*>(nullptr), node),
            chain(ciStructureNode));
  EXPECT_EQ(TDataProviderRegistry::GetDataProviderFor(nullptr, &plate, static_cast<TStressPoint*>(nullptr)),
            chain(ciStructureStressPoint));
}

// Without the new kernel the material-point chain is empty: the request fails by the context's mode.
TEST(DataProviderRegistry, MaterialPointRequestsFailByTheirMode) {
  test::ScopedNDMInvolvement involvement;
  auto model = test::CreateDataModel();
  TResultData& data = *model->ResultData();
  TRootDataProvider* root = TDataProviderRegistry::GetDataProviderFor(&data, TMaterialPoint{});
  // The rest of the test relies on this: with no provider in the chain, nobody can answer and the
  // root alone decides how the request fails.
  ASSERT_TRUE(root->DataProviders().empty());
  TDataQueryContext context;
  context.InitializeRecord(&data, TContourType::ctUx, TMaterialPoint{});
  double value = 0.0;
  // A context that was only initialized is in the raising mode, so the missing answer arrives as
  // an exception.
  EXPECT_THROW(root->GetScalarData(context, value), EDataProviderResultNotAvailable);
  bool failed = false;
  // In this mode the same request returns false, sets the flag and writes NaN over the 0.0 that
  // value held. The context stores the address of the flag, so the flag has to live as long as the
  // context is used.
  context.FErrorReportingMode = ermSetErrorStatus;
  context.SetErrorStatusPointer(&failed);
  EXPECT_FALSE(root->GetScalarData(context, value));
  EXPECT_TRUE(failed);
  EXPECT_TRUE(std::isnan(value));
  // The data model's material-point queries have no flag: missing is NaN, never an exception.
  EXPECT_TRUE(std::isnan(model->GetSoilMaterialPointContourTypeData(TContourType::ctUx, TMaterialPoint{}, 0, 0)));
  EXPECT_TRUE(std::isnan(model->GetSoilMaterialPointContourTypeVector(TContourType::ctUtot, TMaterialPoint{}, 0).Y));
}

}  // namespace data_provider_registry_test
}  // namespace qvx
