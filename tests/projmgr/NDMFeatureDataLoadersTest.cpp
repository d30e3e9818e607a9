/*
 * Checks the loaders that bring the data of a phase into wells, drains, added masses, soil
 * clusters, flow boundaries, anchors and safety data. The fixture writes a planned database, loads
 * its mesh into a data model and gathers the phase loader data; a test then selects a phase, runs
 * a loader for one structure type and inspects the model. Open must come before Phase, and Phase
 * before Run. Other tests need no database: they ask the class references, convert constraint
 * types or walk chains in a hand-made list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "loaders/BaseLoader.h"
#include "loaders/PhaseLoaderData.h"
#include "model/BoundaryConditions.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SafetyData.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructureWell.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMFeatureDataLoaders.h"
#include "project/manager/NDMMeshLoader.h"
#include "project/manager/PhaseLoaderUtils.h"
#include "project/manager/PhaseParameterReader.h"
#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace ndm_feature_data_loaders_test {

using namespace TProjectDB;
using test::MessageOf;
using TPlanEdit = std::function<void(test::TFeatureDatabasePlan&)>;

// The features of the two-phase plan in a data model loaded from its
// database, with the phase data of one phase.
class FeatureDataLoaderTest : public ::testing::Test {
protected:
  // May be called again in a test, for instance with another dimension; database, facade, model
  // and feature list are then replaced. The edit is applied before writing, so the stored project
  // already contains the change.
  void Open(std::int32_t ADimension, const TPlanEdit& AEdit = {}) {
    test::TFeatureDatabasePlan plan = test::PhaseFeaturePlan(ADimension);
    if (AEdit) AEdit(plan);
    FWritten = test::WriteFeatureDatabase(FFolder.Path("features.db"), plan);
    FFacade = test::OpenDatabaseReadOnly(FFolder.Path("features.db"));
    // Destroys the model of an earlier Open together with its structure lists. FData still refers
    // to those lists until it is cleared and filled again below.
    FModel = std::make_unique<TDataModel>(nullptr, GetDefaultStorageSystemOfUnits(), nullptr);
    FModel->SetIs3D(ADimension == 3);
    TFMOMesh* mesh = FFacade->EnumerateMeshesOfProject(FFacade->GetProject()).ToArray().front();
    TNDMMeshLoader::LoadMesh(*FFacade, *mesh, *FModel);
    // Has to follow the mesh load, which brings in the structures that this call sorts into lists
    // by type. The loaders reach their structures through these lists.
    FModel->FillStructureTypeList();
    FData.FStructures.Clear();
    TDataLoaderHelper::InitializePhaseLoaderData(FData, *FModel, nullptr);
    // Kept in the order of the enumeration, so that NodesOf can take a plan position as an index.
    FFeatures = FFacade->EnumerateStagedUserFeatures(mesh).ToArray();
  }
  void Phase(std::int32_t APhase) {
    FData.FPhase = FFacade->GetPhase(APhase, phtMain);
    ASSERT_NE(FData.FPhase, nullptr);
    // The reader is tied to one facade and one phase, so a new one is made whenever either of them
    // changes.
    FPhaseReader = std::make_unique<TPhaseParameterReader>(FFacade.get(), FData.FPhase);
  }
  void Run(const TNDMFeatureDataLoaderClass& AClass, TStructureType AType) {
    AClass.Create(FData, FFacade.get(), FPhaseReader.get(), AType)->Load();
  }
  // Both fixed-end anchor instances, in the order the phase loader makes them.
  void RunFixedEndAnchors() {
    Run(TFixedEndAnchorDataLoader::StaticClassType(), TStructureType::fsPointSupport);
    Run(TFixedEndAnchorDataLoader::StaticClassType(), TStructureType::fsFixedAnchor);
  }
  TStructureList& List(TStructureType AType) { return FModel->GetStructureTypeList(AType); }
  // The structures of a type made from the plan's feature at that position.
  template <class T = TStructure>
  std::vector<T*> Of(TStructureType AType, int AFeature) {
    // Structures are recognised by their GUID, whose number is 100 plus the feature's position in
    // the plan. A feature may give several structures, such as a chain, and they come in list
    // order.
    std::vector<T*> found;
    const TGUID guid = test::CanonicalGuid(100 + AFeature);
    for (std::int32_t i = 0; i < List(AType).Count(); ++i)
      if (List(AType).Items(i)->NDM_GUID() == guid) {
        auto* structure = dynamic_cast<T*>(List(AType).Items(i));
        // A structure of the wrong class is reported as a failure and left out of the result, so
        // callers never get a null pointer.
        if (!structure) ADD_FAILURE() << "structure of class " << List(AType).Items(i)->ClassName();
        else found.push_back(structure);
      }
    return found;
  }
  // Counts in the list of all structures rather than in the type list. Comparing the two shows
  // whether a replacement reached both.
  std::int32_t CountInAll(TStructureType AType) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < FModel->StructureList().Count(); ++i)
      count += FModel->StructureList().Items(i)->StructureType() == AType ? 1 : 0;
    return count;
  }
  TCluster& Cluster(std::int32_t AIndex) { return *FModel->Clusters().Items(AIndex); }
  std::vector<std::int32_t> NodesOf(int AFeature) {
    // Using at makes a position beyond the feature list throw instead of reading past its end.
    const auto nodes = TNDMFeatureDataLoader::GetNodes(FFeatures.at(static_cast<std::size_t>(AFeature)), *FFacade);
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < nodes->Count(); ++i) values.push_back((*nodes)[i]);
    return values;
  }

  // Members are destroyed from the last to the first: the reader goes before the facade it points
  // to, and the facade before the folder object with the database.
  test::ScopedTempFolder FFolder;
  test::TWrittenFeatureDatabase FWritten;
  std::unique_ptr<TProjectDBFacade> FFacade;
  std::unique_ptr<TDataModel> FModel;
  std::vector<TFMOStagedUserFeature*> FFeatures;
  TPhaseLoaderData FData;
  std::unique_ptr<TPhaseParameterReader> FPhaseReader;
};

std::vector<std::int32_t> Values(const TQvxIntegerList& AList) {
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < AList.Count(); ++i) values.push_back(AList[i]);
  return values;
}

// --- the class references ---

TEST(FeatureDataLoaderClasses, EachClassAnswersForItsOwnStructureTypesAndAbstractOnesForNone) {
  struct TCase {
    const TNDMFeatureDataLoaderClass* Class;
    std::vector<TStructureType> Types;
  };
  using enum TStructureType;
  // The empty lists belong to abstract classes, which must not claim a type, or they could be
  // chosen and then fail to construct.
  const std::vector<TCase> cases = {
      {&TNDMFeatureDataLoader::StaticClassType(), {}},
      {&TStructureWithChainDataLoader::StaticClassType(), {}},
      {&TAbstractAnchorDataLoader::StaticClassType(), {}},
      {&TWellDataLoader::StaticClassType(), {fsWell}},
      {&TDrainDataLoader::StaticClassType(), {fsDrain, fsSurfaceDrain}},
      {&TAddedMassDataLoader::StaticClassType(), {fsAddedMass}},
      {&TSoilDataLoader::StaticClassType(), {fsSoil}},
      {&TFlowBoundaryConditionDataLoader::StaticClassType(), {fsNone}},
      {&TNodeToNodeAnchorDataLoader::StaticClassType(), {fsNodeToNodeAnchor}},
      {&TFixedEndAnchorDataLoader::StaticClassType(), {fsPointSupport, fsFixedAnchor}},
  };
  for (const TCase& c : cases)
    for (std::size_t t = 0; t < EnumCount<TStructureType>(); ++t) {
      const auto type = static_cast<TStructureType>(t);
      // Both directions are checked: listed types must be supported and the rest of the
      // enumeration must not be.
      const bool expected = std::find(c.Types.begin(), c.Types.end(), type) != c.Types.end();
      EXPECT_EQ(c.Class->Supports(type), expected) << c.Class->ClassName() << " " << t;
    }
  // The derived fixed-end class replaces its base's answer, so the base does not claim fixed
  // anchors even though it is an ancestor.
  EXPECT_TRUE(TFixedEndAnchorDataLoader::Supports(fsFixedAnchor));
  EXPECT_FALSE(TNodeToNodeAnchorDataLoader::Supports(fsFixedAnchor));
  EXPECT_TRUE(
      TFixedEndAnchorDataLoader::StaticClassType().InheritsFrom(TNodeToNodeAnchorDataLoader::StaticClassType()));
  // Inheriting does not mean sharing: the derived class needs a class reference of its own,
  // otherwise both would be taken for the same class.
  EXPECT_NE(&TFixedEndAnchorDataLoader::StaticClassType(), &TNodeToNodeAnchorDataLoader::StaticClassType());
}

TEST(FeatureDataLoaderClasses, TheClassConstructsAnInstanceBoundToTheAskedTypeAndAbstractClassesRefuse) {
  TPhaseLoaderData data;
  // Null facade and reader are enough because the object is only created and not loaded.
  const auto drain = TDrainDataLoader::StaticClassType().Create(data, nullptr, nullptr, TStructureType::fsSurfaceDrain);
  EXPECT_EQ(drain->ClassName(), "TDrainDataLoader");
  EXPECT_EQ(&drain->ClassType(), &TDrainDataLoader::StaticClassType());
  EXPECT_EQ(drain->StructureType(), TStructureType::fsSurfaceDrain);
  // An abstract class can be referred to and asked for support, but creating an object from it
  // raises instead of giving null.
  EXPECT_THROW(TAbstractAnchorDataLoader::StaticClassType().Create(data, nullptr, nullptr, TStructureType::fsNone),
               EAbstractError);
}

// --- the chain walk and the replacement ---

// Records which structures were read and which were assigned from which head.
class TRecordingChainLoader : public TStructureWithChainDataLoader {
  QVX_FEATURE_LOADER_CLASS(TRecordingChainLoader, TStructureWithChainDataLoader)

public:
  std::vector<std::int32_t> Heads;
  std::vector<std::pair<std::int32_t, std::int32_t>> Assigned;

protected:
  void LoadStructure(TStructure& AStructure) override { Heads.push_back(AStructure.ID()); }
  void AssignFromChainHead(TStructure& AStructure, TStructure& AHead) override {
    // Stores the pair follower and head, which shows that values come from the head and not from
    // the structure just before.
    Assigned.emplace_back(AStructure.ID(), AHead.ID());
  }
};

TEST(StructureWithChainDataLoader, AChainIsARunOfEqualChainNumbersReadOnceAtItsHead) {
  struct TCase {
    std::vector<std::int32_t> Chains;
    std::vector<std::int32_t> Heads;  // IDs: position + 1
    std::vector<std::pair<std::int32_t, std::int32_t>> Assigned;
  };
  // For the chain numbers 1, 1, 2, 1 the heads are 1, 3 and 4: the fourth structure starts a new
  // run although its number occurred before, since only neighbours are compared. For 7, 7, 7 the
  // second and the third are both assigned from the first.
  const std::vector<TCase> cases = {
      {{}, {}, {}},
      {{7, 7, 7}, {1}, {{2, 1}, {3, 1}}},
      {{1, 1, 2, 1}, {1, 3, 4}, {{2, 1}}},
  };
  for (const TCase& c : cases) {
    TStructureList wells(true);
    for (std::size_t i = 0; i < c.Chains.size(); ++i) {
      auto well = std::make_unique<TStructureWell>(static_cast<std::int32_t>(i + 1), 3);
      well->SetChainNo(c.Chains[i]);
      wells.Add(std::move(well));
    }
    TPhaseLoaderData data;
    // The loader finds its structures through this map, so a hand-made list can take the place of
    // a data model. The list is declared first and so outlives the entry that points to it.
    data.FStructures.Add(TStructureType::fsWell, &wells);
    TRecordingChainLoader loader(data, nullptr, nullptr, TStructureType::fsWell);
    loader.Load();
    EXPECT_EQ(loader.Heads, c.Heads);
    EXPECT_EQ(loader.Assigned, c.Assigned);
  }
}

TEST_F(FeatureDataLoaderTest, ReplacingByAnEmptyCollectionFreesEveryStructureOfTheType) {
  Open(2);
  // Without wells to begin with, the checks for zero below would prove nothing.
  ASSERT_GT(List(TStructureType::fsWell).Count(), 0);
  // The number of structures of other types must be the same afterwards, so the removal may hit
  // only wells.
  const std::int32_t others = FModel->StructureList().Count() - CountInAll(TStructureType::fsWell);
  ReplaceStructures(TStructureType::fsWell, TStructureList(false), FData);
  EXPECT_EQ(List(TStructureType::fsWell).Count(), 0);
  EXPECT_EQ(CountInAll(TStructureType::fsWell), 0);
  EXPECT_EQ(FModel->StructureList().Count(), others);
}

// --- wells, drains, added masses ---

TEST_F(FeatureDataLoaderTest, AChainOfThreeWellsTakesTheKernelsDischargeOfItsHeadInEachPhase) {
  Open(2);
  const auto wells = Of<TStructureWell>(TStructureType::fsWell, test::pfWells);
  ASSERT_EQ(wells.size(), 3u);
  struct TCase {
    std::int32_t Phase;
    double Discharge, Head;
    bool Enabled;
  };
  // 1e-8 is not above the threshold; 1.5e-8 is (the input program's 9 loses to the kernel's value).
  for (const TCase& c : {TCase{0, 1.5e-8, 2.0, true}, TCase{1, 1e-8, 3.0, false}}) {
    Phase(c.Phase);
    Run(TWellDataLoader::StaticClassType(), TStructureType::fsWell);
    // All three wells are compared with the same numbers: the values are read for the head and
    // passed on to its two followers. In phase 1 the discharge 1e-8 is still stored; only the
    // enabled flag turns false.
    for (const TStructureWell* well : wells) {
      EXPECT_DOUBLE_EQ(well->QWell(), c.Discharge) << c.Phase;
      EXPECT_DOUBLE_EQ(well->Head(), c.Head) << c.Phase;
      EXPECT_EQ(well->Enabled(), c.Enabled) << c.Phase;
    }
  }
}

TEST_F(FeatureDataLoaderTest, AWellWithoutStateInThePhaseKeepsItsValues) {
  // Drops the last state, so the wells have none in phase 1.
  Open(2, [](test::TFeatureDatabasePlan& APlan) { APlan.Features[test::pfWells].PhaseStates.pop_back(); });
  const auto wells = Of<TStructureWell>(TStructureType::fsWell, test::pfWells);
  for (TStructureWell* well : wells) {
    // Markers that phase 1 would otherwise overwrite: with a state, the previous test gets 1e-8
    // and a disabled well there.
    well->SetQWell(42.0);
    well->SetEnabled(true);
  }
  Phase(1);
  Run(TWellDataLoader::StaticClassType(), TStructureType::fsWell);
  for (const TStructureWell* well : wells) {
    EXPECT_EQ(well->QWell(), 42.0);
    EXPECT_TRUE(well->Enabled());
  }
}

TEST_F(FeatureDataLoaderTest, DrainsAreActiveOnlyWithABehaviourInPlaneAndSolidModels) {
  for (const std::int32_t dimension : {2, 3}) {
    Open(dimension);
    Phase(0);
    // The same features become line drains in the plane model and surface drains in the solid one,
    // so type and dimension have to be switched together.
    const TStructureType type = dimension == 3 ? TStructureType::fsSurfaceDrain : TStructureType::fsDrain;
    Run(TDrainDataLoader::StaticClassType(), type);
    const auto withBehaviour = Of(type, test::pfDrain);
    const auto without = Of(type, test::pfDrainWithoutBehaviour);
    ASSERT_FALSE(withBehaviour.empty());
    ASSERT_FALSE(without.empty());
    // The two drain classes share the discharge values, so one cast serves both. It casts a
    // reference and therefore throws, rather than giving null, for a structure without them.
    const auto head = [](TStructure* AStructure) { return dynamic_cast<TDischargeValues&>(*AStructure).Head(); };
    EXPECT_EQ(head(withBehaviour[0]), 4.5) << dimension;
    EXPECT_TRUE(withBehaviour[0]->Enabled()) << dimension;
    // Without a behaviour the drain is not skipped: its head is 0 and it is switched off.
    EXPECT_EQ(head(without[0]), 0.0) << dimension;
    EXPECT_FALSE(without[0]->Enabled()) << dimension;
  }
}

TEST_F(FeatureDataLoaderTest, AnOverlongParameterBlobEndsTheLoadAndTheChainsBeforeKeepTheirValues) {
  // Adds a valid pore pressure with one value to the drain without behaviour, so that there is a
  // row to lengthen afterwards.
  Open(2, [](test::TFeatureDatabasePlan& APlan) {
    APlan.Features[test::pfDrainWithoutBehaviour].PhaseStates[0].Parameters.push_back(
        test::DoubleFeatureParameter(ptPorePressure, {1.0}));
  });
  // The facade is closed before the file is changed by plain SQL and opened again afterwards, so
  // the new bytes are what it reads.
  FFacade.reset();
  // A double takes 8 bytes, so 24 bytes hold 3 values where the parameter's layout asks for 1.
  // That mismatch is what the message reports.
  test::ExecuteRawSql(FFolder.Path("features.db"),
                      "UPDATE suf_phase_parameter SET data = zeroblob(24) WHERE parameter_type = " +
                          std::to_string(ToDatabaseId(ptPorePressure)));
  FFacade = test::OpenDatabaseReadOnly(FFolder.Path("features.db"));
  FFacade->GetProject();
  // Needed again after reopening, because the phase and the reader from before belonged to the
  // closed facade.
  Phase(0);
  EXPECT_EQ(MessageOf([&] { Run(TDrainDataLoader::StaticClassType(), TStructureType::fsDrain); }),
            "Parameter ptPorePressure of staged user feature \"Drain without behaviour\" in phase 0 holds 3 values "
            "where its layout dlMeshEntity asks for 1.");
  // The good drain was loaded before the broken one, and its values are not rolled back when the
  // load ends with the error.
  const auto drain = Of<TStructureDrain>(TStructureType::fsDrain, test::pfDrain);
  ASSERT_EQ(drain.size(), 1u);
  EXPECT_EQ(drain[0]->Head(), 4.5);
  EXPECT_TRUE(drain[0]->Enabled());
}

TEST_F(FeatureDataLoaderTest, AddedMassesStoreNoWaterBaseLevelAsInfinityAndNeedAnActiveSide) {
  Open(2);
  Phase(0);
  Run(TAddedMassDataLoader::StaticClassType(), TStructureType::fsAddedMass);
  const auto active = Of<TStructureAddedMass>(TStructureType::fsAddedMass, test::pfAddedMass);
  const auto inactive = Of<TStructureAddedMass>(TStructureType::fsAddedMass, test::pfInactiveAddedMass);
  ASSERT_EQ(active.size(), 1u);
  ASSERT_EQ(inactive.size(), 1u);
  // Infinity stands for a side without a water base level, which keeps it distinct from a level of
  // 0.
  EXPECT_EQ(active[0]->PositiveWBL(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(active[0]->NegativeWBL(), 2.5);
  EXPECT_TRUE(active[0]->Enabled());
  // The levels are stored for an inactive added mass as well; only the enabled flag depends on an
  // active side.
  EXPECT_EQ(inactive[0]->PositiveWBL(), 1.0);
  EXPECT_EQ(inactive[0]->NegativeWBL(), 2.0);
  EXPECT_FALSE(inactive[0]->Enabled());
}

// --- soils ---

TEST_F(FeatureDataLoaderTest, PlaneClustersGetTheirWaterConditionAndTheWholePointsOfTheirCustomWaterLevel) {
  Open(2);
  ASSERT_EQ(FModel->Clusters().Count(), 2);
  // Puts a point into the line beforehand, since an emptied line could not be told from one that
  // was never filled.
  Cluster(1).PhreaticLine().Add(5, 5, 5);
  Phase(0);
  Run(TSoilDataLoader::StaticClassType(), TStructureType::fsSoil);
  EXPECT_TRUE(Cluster(0).IsDry());
  EXPECT_FALSE(Cluster(1).IsDry());
  // Without a custom water level the line is emptied.
  EXPECT_EQ(Cluster(1).PhreaticLine().Count(), 0);

  // In phase 1 cluster 2 has no water condition; filtered, it is not read at all.
  Cluster(1).SetIsFiltered(true);
  // The first load left this cluster not dry. Set to true by hand, the flag shows whether the
  // filtered cluster was skipped, and no error may come from its missing condition.
  Cluster(1).SetIsDry(true);
  Phase(1);
  Run(TSoilDataLoader::StaticClassType(), TStructureType::fsSoil);
  EXPECT_FALSE(Cluster(0).IsDry());
  TNodeList& line = Cluster(0).PhreaticLine();
  // The custom level becomes one node for each point: (0, 1) and (2, 1.5).
  ASSERT_EQ(line.Count(), 2);
  EXPECT_EQ(line[0].Coord().X, 0.0);
  EXPECT_EQ(line[0].Coord().Y, 1.0);
  EXPECT_EQ(line[1].Coord().X, 2.0);
  EXPECT_EQ(line[1].Coord().Y, 1.5);
  EXPECT_TRUE(Cluster(1).IsDry());

  // No longer filtered, the cluster has to be read and its missing condition raises. The message
  // counts from 1, so the cluster at index 1 is named 2.
  Cluster(1).SetIsFiltered(false);
  EXPECT_EQ(MessageOf([&] { Run(TSoilDataLoader::StaticClassType(), TStructureType::fsSoil); }),
            "No water condition found for ACluster: 2,");
  // The cluster before it keeps what was written.
  EXPECT_EQ(Cluster(0).PhreaticLine().Count(), 2);
}

TEST_F(FeatureDataLoaderTest, SolidClustersGetOnlyTheirWaterCondition) {
  Open(3);
  Cluster(0).PhreaticLine().Add(5, 5, 5);
  Phase(0);
  Run(TSoilDataLoader::StaticClassType(), TStructureType::fsSoil);
  EXPECT_TRUE(Cluster(0).IsDry());
  // The point added by hand is still there: in solid models the line is neither emptied nor
  // filled, unlike in the plane case.
  EXPECT_EQ(Cluster(0).PhreaticLine().Count(), 1);
}

// --- flow boundaries ---

TEST_F(FeatureDataLoaderTest, FlowBoundariesListTheirNodesByBehaviourOncePerPhaseLoad) {
  Open(2);
  TBoundaryConditions& conditions = FModel->BoundaryConditions();
  // Phase 1 is loaded twice in a row. Each load has to start from empty lists, or nodes from the
  // load before would appear again and the comparison would fail.
  for (const std::int32_t phase : {0, 1, 1}) {
    Phase(phase);
    Run(TFlowBoundaryConditionDataLoader::StaticClassType(), TStructureType::fsNone);
    EXPECT_EQ(Values(conditions.ClosedNodes()), NodesOf(test::pfClosedBoundary)) << phase;
    EXPECT_EQ(Values(conditions.SeepageNodes()), NodesOf(test::pfSeepageBoundary)) << phase;
    EXPECT_EQ(Values(conditions.HeadNodes()), NodesOf(test::pfHeadBoundary)) << phase;
  }
  // Makes sure that at least the seepage comparison above was not one between two empty lists.
  EXPECT_EQ(NodesOf(test::pfSeepageBoundary).size(), 2u);
}

// --- anchors ---

TEST_F(FeatureDataLoaderTest, NodeToNodeAnchorsAreRebuiltPerPhaseFromTheFeaturesWithAState) {
  Open(2);
  const TStructureType type = TStructureType::fsNodeToNodeAnchor;
  struct TCase {
    std::int32_t Phase;
    std::vector<std::pair<int, double>> Anchors;  // plan position and prestress
  };
  // Phase 0: 150 adjusted, 150 without the adjust flag gives 0; phase 1: the
  // first without parameters, the later one with 75, the unadjusted one gone.
  const std::vector<TCase> cases = {
      {0, {{test::pfAnchor, 150.0}, {test::pfUnadjustedAnchor, 0.0}}},
      {1, {{test::pfAnchor, 0.0}, {test::pfLaterAnchor, 75.0}}},
  };
  for (const TCase& c : cases) {
    // The model is not reopened between the phases, so the anchors of phase 0 are still there when
    // phase 1 is loaded and have to be replaced, not added to.
    Phase(c.Phase);
    Run(TNodeToNodeAnchorDataLoader::StaticClassType(), type);
    // The total count catches an anchor that should be gone, such as the unadjusted one in phase
    // 1, which the loop over the expected anchors would not notice.
    EXPECT_EQ(List(type).Count(), static_cast<std::int32_t>(c.Anchors.size())) << c.Phase;
    EXPECT_EQ(CountInAll(type), List(type).Count()) << c.Phase;
    for (const auto& [feature, prestress] : c.Anchors) {
      const auto anchors = Of(type, feature);
      ASSERT_EQ(anchors.size(), 1u) << c.Phase << " " << feature;
      EXPECT_EQ(anchors[0]->PreStress(), prestress) << c.Phase << " " << feature;
    }
  }
}

TEST_F(FeatureDataLoaderTest, PlaneFixedEndAnchorsGetAngleLengthAndPrestressAndFollowersKeepTheirPrestress) {
  Open(2);
  Phase(0);
  RunFixedEndAnchors();
  // In the plane model fixed-end anchors belong to fsFixedAnchor, so the point support instance
  // must leave nothing. The 4 are one directed, one undirected and two chained anchors.
  EXPECT_EQ(List(TStructureType::fsPointSupport).Count(), 0);
  EXPECT_EQ(List(TStructureType::fsFixedAnchor).Count(), 4);
  EXPECT_EQ(CountInAll(TStructureType::fsFixedAnchor), 4);
  const auto directed = Of<TStructureFixedAnchor>(TStructureType::fsFixedAnchor, test::pfFixedAnchor);
  const auto undirected = Of<TStructureFixedAnchor>(TStructureType::fsFixedAnchor, test::pfFixedAnchorWithoutDirection);
  const auto chain = Of<TStructureFixedAnchor>(TStructureType::fsFixedAnchor, test::pfFixedAnchorChain);
  ASSERT_EQ(directed.size(), 1u);
  ASSERT_EQ(undirected.size(), 1u);
  ASSERT_EQ(chain.size(), 2u);
  // The angle is in radians, here a quarter turn.
  EXPECT_DOUBLE_EQ(directed[0]->Angle(), std::numbers::pi / 2);
  EXPECT_EQ(directed[0]->Length(), 5.0);
  EXPECT_EQ(directed[0]->PreStress(), 20.0);
  // A missing direction gives angle 0 but does not stop the length from being read.
  EXPECT_EQ(undirected[0]->Angle(), 0.0);
  EXPECT_EQ(undirected[0]->Length(), 3.0);
  EXPECT_EQ(undirected[0]->PreStress(), 0.0);
  // Direction (1, 1, 0.5): z is not 0, so no angle.
  EXPECT_EQ(chain[0]->Angle(), 0.0);
  EXPECT_EQ(chain[0]->Length(), 4.0);
  EXPECT_EQ(chain[0]->PreStress(), 10.0);
  // The follower takes the length 4 from its head but not the prestress 10; its own stays 0.
  EXPECT_EQ(chain[1]->Length(), 4.0);
  EXPECT_EQ(chain[1]->PreStress(), 0.0);
}

TEST_F(FeatureDataLoaderTest, SolidFixedEndAnchorsCarryTheirPhaseValuesAfterBothInstancesRan) {
  Open(3);
  Phase(0);
  RunFixedEndAnchors();
  // The solid model is the reverse of the plane one: the anchors are point supports. The fixed
  // anchor instance, which runs second, must neither create anchors nor disturb the values just
  // loaded.
  EXPECT_EQ(List(TStructureType::fsFixedAnchor).Count(), 0);
  EXPECT_EQ(CountInAll(TStructureType::fsPointSupport), 4);
  const auto directed = Of<TStructureFixedAnchor3D>(TStructureType::fsPointSupport, test::pfFixedAnchor);
  const auto chain = Of<TStructureFixedAnchor3D>(TStructureType::fsPointSupport, test::pfFixedAnchorChain);
  ASSERT_EQ(directed.size(), 1u);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(directed[0]->PreStress(), 20.0);
  EXPECT_EQ(directed[0]->AnchorLength(), 5.0);
  // Guards the calls of Last below, which need at least one force record.
  ASSERT_GE(directed[0]->Forces().Count(), 1);
  // The record added for the phase refers to its anchor and carries node 0.
  EXPECT_EQ(directed[0]->Forces().Last()->NodeID(), 0);
  EXPECT_EQ(directed[0]->Forces().Last()->Structure(), directed[0]);
  EXPECT_EQ(chain[0]->AnchorLength(), 4.0);
  EXPECT_EQ(chain[0]->PreStress(), 10.0);
  EXPECT_EQ(chain[1]->AnchorLength(), 4.0);
  EXPECT_EQ(chain[1]->PreStress(), 0.0);
  // The follower got no record of its own: only the head was read.
  EXPECT_EQ(chain[1]->Forces().Count() + 1, chain[0]->Forces().Count());
}

TEST_F(FeatureDataLoaderTest, ADirectionOfTwoValuesFailsAndTheRebuiltAnchorsStay) {
  Open(2, [](test::TFeatureDatabasePlan& APlan) {
    // Replaces the first parameter of the phase 0 state with a direction of two values, although a
    // direction needs three.
    APlan.Features[test::pfFixedAnchor].PhaseStates[0].Parameters[0] =
        test::DoubleFeatureParameter(ptFixedEndAnchorDirection, {0, 1}, 2);
  });
  Phase(0);
  Run(TFixedEndAnchorDataLoader::StaticClassType(), TStructureType::fsPointSupport);
  // Only the fixed anchor instance raises: in a plane model it is the one that reads the
  // direction.
  EXPECT_EQ(MessageOf([&] { Run(TFixedEndAnchorDataLoader::StaticClassType(), TStructureType::fsFixedAnchor); }),
            "Incorrect size for fixed-end anchor direction: 2");
  // The anchors are rebuilt before their values are read, so the failure leaves the full new set
  // of 4 in the model.
  EXPECT_EQ(CountInAll(TStructureType::fsFixedAnchor), 4);
}

// An anchor loader that names no creator.
class TIncompleteAnchorLoader : public TAbstractAnchorDataLoader {
  QVX_FEATURE_LOADER_CLASS(TIncompleteAnchorLoader, TAbstractAnchorDataLoader)

protected:
  // Sets the anchor type but provides no means of creating anchors, which is the state the base
  // class has to detect.
  void CreateAnchorLoader() override { FAnchorType = TStructureType::fsNodeToNodeAnchor; }
  void LoadStructure(TStructure&) override {}
  void AssignFromChainHead(TStructure&, TStructure&) override {}
};

TEST_F(FeatureDataLoaderTest, AnAnchorLoaderWithoutCreatorFailsBeforeChangingAnything) {
  Open(2);
  Phase(0);
  // Counted before the load, because the mesh load has already put anchors into the model and the
  // failing load must leave that number as it is.
  const std::int32_t anchors = CountInAll(TStructureType::fsNodeToNodeAnchor);
  EXPECT_EQ(
      MessageOf([&] {
        TIncompleteAnchorLoader(FData, FFacade.get(), FPhaseReader.get(), TStructureType::fsNodeToNodeAnchor).Load();
      }),
      "Unsupported derived anchor type.");
  EXPECT_EQ(CountInAll(TStructureType::fsNodeToNodeAnchor), anchors);
}

// --- safety ---

TEST_F(FeatureDataLoaderTest, SafetyNamesTheReducedClustersByPositionAndTheReducedChains) {
  Open(2);
  Phase(1);
  // Safety data names anchors by their chain, so the fixed-end anchors of the phase have to be
  // rebuilt before it is loaded.
  RunFixedEndAnchors();
  TSafetyDataLoader::Load(FData, FFacade.get());
  // A reference into the model, so the checks after the second load see its result without asking
  // again.
  const TSafetyData& safety = FModel->SafetyData();
  EXPECT_TRUE(safety.IsInitialized());
  ASSERT_EQ(safety.GetSoilClusters().size(), 1u);
  EXPECT_EQ(safety.GetSoilClusters()[0], &Cluster(0));
  const auto wells = Of(TStructureType::fsWell, test::pfWells);
  const auto chain = Of(TStructureType::fsFixedAnchor, test::pfFixedAnchorChain);
  ASSERT_FALSE(wells.empty());
  ASSERT_EQ(chain.size(), 2u);
  // A chain is identified by structure type and chain number together, as numbers alone could
  // coincide between wells and anchors.
  std::vector<TStructureChain> expected = {{TStructureType::fsFixedAnchor, chain[0]->ChainNo()},
                                           {TStructureType::fsWell, wells[0]->ChainNo()}};
  // Both lists are sorted, so the test does not depend on the order in which chains are found.
  std::sort(expected.begin(), expected.end());
  std::vector<TStructureChain> actual = safety.GetStructureChains();
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);

  // A filtered cluster is never passed; without safety data nothing is read.
  Cluster(0).SetIsFiltered(true);
  TSafetyDataLoader::Load(FData, FFacade.get());
  // The cluster from the first load is gone, so a load replaces the earlier result instead of
  // adding to it.
  EXPECT_TRUE(safety.GetSoilClusters().empty());
  FData.FSafetyData = nullptr;
  // The null facade proves the early return: with no safety data to fill, the loader must not
  // touch the database.
  TSafetyDataLoader::Load(FData, nullptr);
}

// --- phase loader utilities ---

TEST(PhaseLoaderUtils, ConstraintTypesBecomeConnectionFreedomsAndOthersRaiseWithTheirOrdinal) {
  EXPECT_EQ(TPhaseLoaderUtils::ConvertToConnectionFreedom(ptNoConstraint), cfFree);
  EXPECT_EQ(TPhaseLoaderUtils::ConvertToConnectionFreedom(ptRigidConstraint), cfFixed);
  EXPECT_EQ(TPhaseLoaderUtils::ConvertToConnectionFreedom(ptElasticConstraint), cfElastic);
  EXPECT_EQ(TPhaseLoaderUtils::ConvertToConnectionFreedom(ptElastoplasticConstraint), cfElastoplastic);
  // The numbers are fixed here as well as the names, so reordering the enumeration would be
  // noticed.
  EXPECT_EQ(cfFixed, 0);
  EXPECT_EQ(cfFree, 1);
  // Neither a constraint type without a counterpart nor the empty type falls back to a default
  // freedom; both raise.
  for (const TSUFParameterType type : {ptHingedConstraint, ptNone})
    EXPECT_EQ(MessageOf([&] { TPhaseLoaderUtils::ConvertToConnectionFreedom(type); }),
              "Could not convert parameter type: " + std::to_string(static_cast<int>(type)));
}

}  // namespace ndm_feature_data_loaders_test
}  // namespace qvx
