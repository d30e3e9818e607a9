/*
 * Runs whole phase loads against a project database written for each test and checks what arrives
 * in the data model. The fixture's Open writes and opens a project, with an optional edit of its
 * plan, and LoadPhase then fills the model that the assertions read. Structures are found again by
 * the identification of the feature they came from. Some tests load several phases into one model
 * or put values in beforehand, because what a load clears, replaces or keeps matters as much as
 * what it reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "loaders/BaseLoader.h"
#include "loaders/PhaseLoaderData.h"
#include "model/BoundaryConditions.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/SafetyData.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureFootData.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructureWell.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/NDMFeatureDataLoader.h"
#include "project/manager/NDMPhaseDataLoader.h"
#include "project/manager/PhaseLoaderUtils.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseLoadProject.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace ndm_phase_data_loader_test {

using namespace TProjectDB;
using test::MessageOf;
using enum TStructureType;
using TVector = TStructureForcesResultTypeVector;

std::vector<std::int32_t> Values(const TQvxIntegerList& AList) {
  std::vector<std::int32_t> values;
  for (std::int32_t i = 0; i < AList.Count(); ++i) values.push_back(AList[i]);
  return values;
}

std::vector<std::vector<double>> Points(TNodeList& ANodes) {
  std::vector<std::vector<double>> points;
  for (std::int32_t i = 0; i < ANodes.Count(); ++i)
    points.push_back({ANodes[i].Coord().X, ANodes[i].Coord().Y, ANodes[i].Coord().Z});
  return points;
}

// The complete phase-load project of a dimension, written and its mesh loaded.
class PhaseDataLoaderTest : public ::testing::Test {
protected:
  using TPlanEdit = std::function<void(test::TFeatureDatabasePlan&)>;

  // The counter is raised before it is used, so a test's projects go to phases1.db, phases2.db and
  // so on and can be open side by side. FDimension is stored for Node, which therefore answers for
  // the project opened last.
  std::unique_ptr<test::TPhaseLoadProject> Open(std::int32_t ADimension, const TPlanEdit& AEdit = {}) {
    FDimension = ADimension;
    test::TFeatureDatabasePlan plan = test::PhaseLoadProjectPlan(ADimension);
    if (AEdit) AEdit(plan);
    return std::make_unique<test::TPhaseLoadProject>(FFolder.Path("phases" + std::to_string(++FFiles) + ".db"), plan);
  }
  std::int32_t Node(std::int32_t AExtra) const { return test::PhaseLoadNode(FDimension, AExtra); }

  test::ScopedTempFolder FFolder;
  std::int32_t FDimension = 2;
  int FFiles = 0;
};

// The structures of a type made from the feature with that identification index.
template <class T = TStructure>
std::vector<T*> Of(TDataModel& AModel, TStructureType AType, int AGuidIndex) {
  // The pointers stay owned by the model. A structure with the right identification but not of
  // class T is left out, so a size check on the result also checks the class. One feature may
  // yield several structures, as the wells do.
  std::vector<T*> found;
  TStructureList& list = AModel.GetStructureTypeList(AType);
  for (std::int32_t i = 0; i < list.Count(); ++i)
    if (list.Items(i)->NDM_GUID() == test::CanonicalGuid(AGuidIndex))
      if (auto* structure = dynamic_cast<T*>(list.Items(i))) found.push_back(structure);
  return found;
}
// The two feature enumerations are shifted by different amounts, so a feature with value 3 gives
// index 103 here and 203 in Hydraulic.
int Loaded(test::PhaseLoadFeature AFeature) { return 100 + AFeature; }
int Hydraulic(test::PhaseFeature AFeature) { return 200 + AFeature; }

TEST(PhaseDataLoaderOrder, TheStructureTableIsWalkedInItsOwnOrder) {
  // The 35 entries are the numbers 0 to 34, each once, so the table skips no ordinal in that range
  // and repeats none. The order matters because the feature loaders are made along it.
  const std::vector<int> ordinals = {32, 5, 30, 20, 2,  29, 11, 1,  26, 16, 14, 4,  25, 23, 13, 28, 10, 0,
                                     19, 9, 34, 7,  24, 22, 12, 33, 31, 21, 3,  18, 8,  6,  27, 17, 15};
  std::vector<int> actual;
  for (const TStructureType type : NDMStructureTableOrder) actual.push_back(Ord(type));
  EXPECT_EQ(actual, ordinals);
}

// A class can serve several types, as TLoadsLoader does, so class name and type are compared as a
// pair. The position counts too: a loader that fails ends the load for those behind it.
TEST_F(PhaseDataLoaderTest, OneFeatureLoaderPerSupportedTypeIsMadeInTheTablesOrder) {
  const auto project = Open(2);
  TPhaseLoaderData data;
  // The phase number goes into the model before the loader data is made from it; the last test
  // shows what a number without a phase leads to.
  project->Model().SetPhaseNr(0);
  TDataLoaderHelper::InitializePhaseLoaderData(data, project->Model(), &project->Facade());
  const TNDMPhaseDataLoader loader(data, &project->Facade());
  std::vector<std::pair<std::string, TStructureType>> made;
  for (const auto& feature : loader.FeatureLoaders()) made.emplace_back(feature->ClassName(), feature->StructureType());
  const std::vector<std::pair<std::string, TStructureType>> expected = {
      {"TNodeToNodeAnchorDataLoader", fsNodeToNodeAnchor},
      {"TFixedEndAnchorDataLoader", fsPointSupport},
      {"TSoilDataLoader", fsSoil},
      {"TWellDataLoader", fsWell},
      {"TDrainDataLoader", fsSurfaceDrain},
      {"TPrescribedDisplacementLoader", fsPrediscDispl},
      {"TAddedMassDataLoader", fsAddedMass},
      {"TLoadsLoader", fsPointLoad},
      {"TFlowBoundaryConditionDataLoader", fsNone},
      {"TFixedEndAnchorDataLoader", fsFixedAnchor},
      {"TLoadsLoader", fsLineLoad},
      {"TConnectionLoader", fsHingePoint},
      {"TLoadsLoader", fsDistLoad},
      {"TRigidBodyDataLoader", fsRigidBody},
      {"TDrainDataLoader", fsDrain},
  };
  EXPECT_EQ(made, expected);

  // A table of types without a loader class makes none.
  TPhaseLoaderData few;
  // These data take over the phase and two entries of the first. fsBeam has no loader class and is
  // passed over, which leaves the loader for fsWell. With no fsNone entry in this table, the flow
  // boundary loader is not made either.
  few.FPhase = data.FPhase;
  few.FStructures.Add(fsBeam, data.FStructures.Items(fsBeam));
  few.FStructures.Add(fsWell, data.FStructures.Items(fsWell));
  const TNDMPhaseDataLoader wells(few, &project->Facade());
  ASSERT_EQ(wells.FeatureLoaders().size(), 1u);
  EXPECT_EQ(wells.FeatureLoaders()[0]->StructureType(), fsWell);
}

TEST_F(PhaseDataLoaderTest, APhaseLoadGivesEveryKindOfFeatureWhatTheDatabaseHolds) {
  for (const std::int32_t dimension : {2, 3}) {
    SCOPED_TRACE(dimension);
    const bool is3D = dimension == 3;
    const auto project = Open(dimension);
    TDataModel& model = project->Model();
    // A point put in before the load tells replacing from keeping: the plane model must lose it,
    // and the solid model must still have it at the end.
    model.IPhreaticLine().Add(7, 7, 7);
    project->LoadPhase(0);

    // Soils, wells, drains and added masses.
    EXPECT_TRUE(model.Clusters().Items(0)->IsDry());
    EXPECT_FALSE(model.Clusters().Items(1)->IsDry());
    const auto wells = Of<TStructureWell>(model, fsWell, Hydraulic(test::pfWells));
    ASSERT_EQ(wells.size(), 3u);
    for (const TStructureWell* well : wells) {
      EXPECT_DOUBLE_EQ(well->QWell(), 1.5e-8);
      EXPECT_EQ(well->Head(), 2.0);
      EXPECT_TRUE(well->Enabled());
    }
    const TStructureType drainType = is3D ? fsSurfaceDrain : fsDrain;
    const auto drain = Of(model, drainType, Hydraulic(test::pfDrain));
    const auto idle = Of(model, drainType, Hydraulic(test::pfDrainWithoutBehaviour));
    ASSERT_EQ(drain.size(), 1u);
    ASSERT_EQ(idle.size(), 1u);
    // The head is declared in TDischargeValues, so it is reached by a cast across the hierarchy. A
    // reference cast throws std::bad_cast if the object has no such base, which fails the test
    // instead of giving a null pointer.
    EXPECT_EQ(dynamic_cast<TDischargeValues&>(*drain[0]).Head(), 4.5);
    EXPECT_TRUE(drain[0]->Enabled());
    EXPECT_FALSE(idle[0]->Enabled());
    const auto mass = Of<TStructureAddedMass>(model, fsAddedMass, Hydraulic(test::pfAddedMass));
    ASSERT_EQ(mass.size(), 1u);
    EXPECT_EQ(mass[0]->PositiveWBL(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(mass[0]->NegativeWBL(), 2.5);

    // Flow boundaries: the stored node numbers of each kind.
    const TBoundaryConditions& conditions = model.BoundaryConditions();
    // The expected nodes come from the database itself, not from fixed numbers. The features are
    // listed for the first mesh of the project, and PhaseLoadProjectPosition gives an index into
    // that list.
    const auto features =
        project->Facade()
            .EnumerateStagedUserFeatures(
                project->Facade().EnumerateMeshesOfProject(project->Facade().GetProject()).ToArray().front())
            .ToArray();
    // The use of at() makes a position beyond the end of the list an exception. Values copies the
    // numbers while the list returned by GetNodes still exists.
    const auto nodesOf = [&](test::PhaseFeature AFeature) {
      return Values(*TNDMFeatureDataLoader::GetNodes(
          features.at(static_cast<std::size_t>(test::PhaseLoadProjectPosition(AFeature))), project->Facade()));
    };
    EXPECT_EQ(Values(conditions.ClosedNodes()), nodesOf(test::pfClosedBoundary));
    EXPECT_EQ(Values(conditions.SeepageNodes()), nodesOf(test::pfSeepageBoundary));
    EXPECT_EQ(Values(conditions.HeadNodes()), nodesOf(test::pfHeadBoundary));

    // Anchors: node to node rebuilt with their prestress, fixed-end anchors of the model's kind.
    const auto anchor = Of(model, fsNodeToNodeAnchor, Hydraulic(test::pfAnchor));
    const auto unadjusted = Of(model, fsNodeToNodeAnchor, Hydraulic(test::pfUnadjustedAnchor));
    ASSERT_EQ(anchor.size(), 1u);
    ASSERT_EQ(unadjusted.size(), 1u);
    EXPECT_EQ(anchor[0]->PreStress(), 150.0);
    EXPECT_EQ(unadjusted[0]->PreStress(), 0.0);
    // Two in total, so pfLaterAnchor, which is there after phase 1, must not be here yet.
    EXPECT_EQ(model.GetStructureTypeList(fsNodeToNodeAnchor).Count(), 2);
    const TStructureType fixedType = is3D ? fsPointSupport : fsFixedAnchor;
    const auto fixed = Of(model, fixedType, Hydraulic(test::pfFixedAnchor));
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(model.GetStructureTypeList(fixedType).Count(), 4);
    EXPECT_EQ(fixed[0]->PreStress(), 20.0);
    // The length of 5 shows up in different places: a point support returns it as AnchorLength,
    // while a fixed anchor returns 0 there and has the 5 in its own Length. The angle is in
    // radians.
    EXPECT_EQ(fixed[0]->AnchorLength(), is3D ? 5.0 : 0.0);
    if (!is3D) {
      EXPECT_DOUBLE_EQ(dynamic_cast<TStructureFixedAnchor&>(*fixed[0]).Angle(), std::numbers::pi / 2);
      EXPECT_EQ(dynamic_cast<TStructureFixedAnchor&>(*fixed[0]).Length(), 5.0);
    }

    // Fixities: k7 and k10 fixed in x, k9 and k7 in y (k7 also in z in 3D); k9 and k10 prescribed.
    EXPECT_EQ(Values(model.FixationsX()), (std::vector<std::int32_t>{Node(7), Node(10)}));
    // A node held in several directions stands in one list for each of them, as k7 does. The lists
    // are compared with their order.
    EXPECT_EQ(Values(model.FixationsY()), (std::vector<std::int32_t>{Node(7), Node(9)}));
    EXPECT_EQ(Values(model.FixationsZ()), is3D ? std::vector<std::int32_t>{Node(7)} : std::vector<std::int32_t>{});
    TStructureList& prescribed = model.GetStructureTypeList(fsPrediscDispl);
    ASSERT_EQ(prescribed.Count(), 2);
    EXPECT_EQ(prescribed.Items(0)->ID(), Node(9));
    EXPECT_EQ(prescribed.Items(1)->Forces().Items(0)->GetResultVector(TVector::rtvPrescribedDisplacement).Y, -0.02);
    EXPECT_EQ(model.GetStructureTypeList(fsNodeFixity).Count(), 1);

    // Loads and water loads.
    for (const auto& [type, feature] :
         {std::pair{fsPointLoad, test::plPointLoad}, std::pair{fsLineLoad, test::plLineLoad},
          std::pair{fsDistLoad, test::plAreaLoad}})
      EXPECT_EQ(Of(model, type, Loaded(feature)).size(), 1u) << EnumName(type);
    const auto line = Of(model, fsLineLoad, Loaded(test::plLineLoad));
    EXPECT_EQ(line.at(0)->Forces().Items(0)->GetResultVector(TVector::rtvLoad).Y, -2.0);
    // A single water load feature becomes one structure in the solid model but three in the plane
    // one.
    EXPECT_EQ(Of(model, fsWDistLoad, Loaded(test::plWaterLoad)).size(), is3D ? 1u : 3u);

    // The connection of structure A to structure B with the phase's freedoms.
    TStructureList& connections = model.GetStructureTypeList(fsHingePoint);
    ASSERT_EQ(connections.Count(), 1);
    const auto& connection = dynamic_cast<TStructureConnection&>(*connections.Items(0));
    // The class follows from what is joined: structure A is a beam in the solid model and a 2D
    // plate in the plane one, as the search for it further down shows.
    EXPECT_EQ(connection.ClassName(), is3D ? "TStructureConnectionBeamPlate" : "TStructureConnectionPlatePlate2D");
    const TConnectionNodePair& pair = *connection.ConnectionNodePairs().Items(0);
    EXPECT_EQ(pair.ReferenceNode.ID(), Node(1));
    EXPECT_EQ(pair.CustomNode.ID(), Node(4));
    // Three different freedoms on the three axes would expose a swap or a shift of the axes.
    EXPECT_EQ(pair.TranslationFreedom[0], cfFixed);
    EXPECT_EQ(pair.TranslationFreedom[1], cfFree);
    EXPECT_EQ(pair.TranslationFreedom[2], cfElastic);

    // The enabled rigid body, materials, rotation fixities of plane models.
    ASSERT_EQ(model.RigidBodyInfo().Configurations().Count(), 1);
    const TQvxPointRec reference = model.RigidBodyInfo().Configurations().Items(0)->ReferencePosition();
    EXPECT_EQ(std::vector<double>({reference.X, reference.Y, reference.Z}), std::vector<double>({1, 2, 3}));
    EXPECT_EQ(Of(model, fsRigidBody, Loaded(test::plRigidBody)).size(), 1u);
    const auto structureA = Of(model, is3D ? fsBeam : fsPlate2D, Loaded(test::plStructureA));
    ASSERT_FALSE(structureA.empty());
    EXPECT_EQ(structureA[0]->MaterialID(), -1);
    EXPECT_EQ(Values(model.RotFix()).size(), is3D ? 0u : 3u);

    // The phase's own water level, no strength reduction, its settings and pile feet.
    if (is3D) EXPECT_EQ(Points(model.IPhreaticLine()), (std::vector<std::vector<double>>{{7, 7, 7}}));
    else EXPECT_EQ(Points(model.IPhreaticLine()), (std::vector<std::vector<double>>{{0, 1, 0}, {2, 1.5, 0}}));
    // Phase 1 of the same plan does reduce strengths, as the next test shows, so empty lists here
    // come from the phase and not from a project without such data.
    EXPECT_TRUE(model.SafetyData().GetSoilClusters().empty());
    EXPECT_TRUE(model.SafetyData().GetStructureChains().empty());
    EXPECT_EQ(model.CalcInfo()->CalculationType(), TCalculationType::calPlastic);
    EXPECT_EQ(model.CalcInfo()->MaxStepCount(), test::PhaseLoadProjectMaxSteps[0]);
    EXPECT_DOUBLE_EQ(model.CalcInfo()->TolError(), test::PhaseLoadProjectTolerance[0]);
    const TStructureFootDataList& feet = model.ResultData()->EmbeddedPileFootDataList();
    if (is3D) {
      ASSERT_EQ(feet.Count(), 1);
      const auto beam = Of(model, fsEmbeddedPile, 100 + test::PhaseLoadProjectEmbeddedBeam());
      ASSERT_EQ(beam.size(), 1u);
      // The foot carries the number of the last node of the beam's chain, so it depends on the
      // beam being in the model already.
      EXPECT_EQ(feet.Items(0)->NodeNo(), beam[0]->LastChainNode().ID());
    } else {
      EXPECT_EQ(feet.Count(), 0);
    }

    // The project properties.
    EXPECT_EQ(model.GenInfo()->Gravity(), test::PhaseLoadProjectGravity);
    EXPECT_EQ(model.GenInfo()->WWater(), test::PhaseLoadProjectWaterWeight);
    EXPECT_EQ(model.GenInfo()->AnalysisType(), is3D ? TAnalysisType::atUndefined : TAnalysisType::atPlaneStrain);
  }
}

TEST_F(PhaseDataLoaderTest, LoadingAPhaseIntoALoadedModelEqualsAFreshLoadOfIt) {
  for (const std::int32_t dimension : {2, 3}) {
    SCOPED_TRACE(dimension);
    const auto sequence = Open(dimension);
    // The order 0, 1, 0, 1 covers a first load, a step forward, a step back and a repeat on one
    // model, where leftovers of the phase before could show. After the loop the model holds phase
    // 1, which the checks below rely on.
    for (const std::int32_t phase : {0, 1, 0, 1}) {
      SCOPED_TRACE(phase);
      sequence->LoadPhase(phase);
      const auto fresh = Open(dimension);
      fresh->LoadPhase(phase);
      EXPECT_EQ(test::DescribePhaseLoad(sequence->Model()), test::DescribePhaseLoad(fresh->Model()));
    }
    // Phase 1's strength reductions and custom water level arrived.
    TDataModel& model = sequence->Model();
    ASSERT_EQ(model.SafetyData().GetSoilClusters().size(), 1u);
    // This compares addresses: the reduction must refer to the model's own cluster, not to a copy.
    EXPECT_EQ(model.SafetyData().GetSoilClusters()[0], model.Clusters().Items(0));
    EXPECT_EQ(model.SafetyData().GetStructureChains().size(), 2u);
    EXPECT_EQ(model.CalcInfo()->MaxStepCount(), test::PhaseLoadProjectMaxSteps[1]);
    if (dimension == 2) {
      EXPECT_EQ(model.Clusters().Items(0)->PhreaticLine().Count(), 2);
      EXPECT_EQ(model.IPhreaticLine().Count(), 3);
    }
  }
}

TEST_F(PhaseDataLoaderTest, APhaseWithoutFeatureStatesRunsNoFeatureLoaderButEverythingAfterThem) {
  const auto project = Open(2);
  TDataModel& model = project->Model();
  // Phase 1 goes first to leave something behind: an anchor, a discharge, closed nodes and
  // strength reductions. The ASSERT_GT lines make sure of the last two, since the checks for
  // emptiness after phase 2 would otherwise pass without meaning.
  project->LoadPhase(1);
  // These addresses are compared again after phase 2. Rebuilt anchors would be new objects, so
  // equal pointers stand for an untouched list.
  const auto later = Of(model, fsNodeToNodeAnchor, Hydraulic(test::pfLaterAnchor));
  ASSERT_EQ(later.size(), 1u);
  const double discharge = Of<TStructureWell>(model, fsWell, Hydraulic(test::pfWells)).at(0)->QWell();
  ASSERT_GT(model.BoundaryConditions().ClosedNodes().Count(), 0);
  ASSERT_GT(model.SafetyData().GetStructureChains().size(), 0u);

  project->LoadPhase(2);
  // The feature loaders did not run: the anchors were not rebuilt, the wells keep their values.
  EXPECT_EQ(Of(model, fsNodeToNodeAnchor, Hydraulic(test::pfLaterAnchor)), later);
  EXPECT_EQ(Of<TStructureWell>(model, fsWell, Hydraulic(test::pfWells)).at(0)->QWell(), discharge);
  // The flow boundaries of the phase before are gone; what follows the feature loaders ran.
  EXPECT_EQ(model.BoundaryConditions().ClosedNodes().Count(), 0);
  EXPECT_EQ(model.BoundaryConditions().SeepageNodes().Count(), 0);
  EXPECT_EQ(model.BoundaryConditions().HeadNodes().Count(), 0);
  EXPECT_TRUE(model.SafetyData().GetStructureChains().empty());
  EXPECT_EQ(model.GetStructureTypeList(fsWDistLoad).Count(), 0);
  // The one point of phase 2 takes the place of the three that phase 1 left in the global line.
  EXPECT_EQ(Points(model.IPhreaticLine()), (std::vector<std::vector<double>>{{5, 5, 0}}));
  EXPECT_EQ(model.CalcInfo()->MaxStepCount(), test::PhaseLoadProjectMaxSteps[2]);
  EXPECT_DOUBLE_EQ(model.CalcInfo()->TolError(), test::PhaseLoadProjectTolerance[2]);
  EXPECT_EQ(model.GenInfo()->Gravity(), test::PhaseLoadProjectGravity);
}

TEST_F(PhaseDataLoaderTest, TheGlobalWaterLevelIsTheWholePointsOfAPlanePhase) {
  struct TCase {
    std::string Name;
    std::int32_t Dimension;
    std::vector<double> Values;  // of phase 2's level; empty: none
    std::vector<std::vector<double>> Line;
  };
  // Values are taken in threes as X, Y, Z. Seven values give {0, 1, 0} and {2, 1.5, 0}, and the 9
  // left over is dropped. Two values do not make a point, so the line ends up empty, as it does
  // without a level.
  const std::vector<TCase> cases = {
      {"seven values", 2, {0, 1, 0, 2, 1.5, 0, 9}, {{0, 1, 0}, {2, 1.5, 0}}},
      {"two values", 2, {4, 4}, {}},
      {"no level", 2, {}, {}},
      // A solid model keeps its line whatever the phase holds.
      {"solid", 3, {1, 2, 3}, {{7, 7, 7}}},
  };
  for (const TCase& c : cases) {
    const auto project = Open(c.Dimension, [&](test::TFeatureDatabasePlan& APlan) {
      // Phase 2's level is its last two parameters (plane models only).
      auto& parameters = APlan.LaterPhases[1];
      // In a solid plan the last two parameters are something else, so nothing may be cut off
      // there.
      if (APlan.Dimension == 2) parameters.resize(parameters.size() - 2);
      if (c.Values.empty()) return;
      // The points refer to their group by its index in the list, so the size is taken before the
      // first push. With 4 parameters left, the group becomes number 4 and the points get parent
      // 4.
      const int parent = static_cast<int>(parameters.size());
      parameters.push_back({ppGlobalWaterLevelData, crInput, -1, diNone, {}});
      parameters.push_back({ppWaterLevelPoints, crInput, parent, diDouble, test::BytesOf(c.Values)});
    });
    project->Model().IPhreaticLine().Add(7, 7, 7);
    project->LoadPhase(2);
    EXPECT_EQ(Points(project->Model().IPhreaticLine()), c.Line) << c.Name;
  }
}

TEST_F(PhaseDataLoaderTest, TheFirstFailureEndsThePhaseLoadAndWhatWasLoadedBeforeStays) {
  // The rigid body's moments have four values: no whole configuration.
  const auto project = Open(2, [](test::TFeatureDatabasePlan& APlan) {
    // One parameter is swapped at its place and the others stay as planned, so the failure comes
    // from the moments: four values do not fit three axes.
    APlan.Features[test::plRigidBody].PhaseStates[0].Parameters[5] =
        test::DoubleFeatureParameter(ptRigidBodyMoment, {4, 5, 6, 7}, 4);
  });
  TDataModel& model = project->Model();
  EXPECT_EQ(MessageOf([&] { project->LoadPhase(0); }),
            "Unexpected number of rigid body configurations! (staged user feature \"Rigid body\" in phase 0)");
  // The anchors were rebuilt and the wells read before the rigid bodies; nothing after them ran.
  EXPECT_EQ(Of(model, fsNodeToNodeAnchor, Hydraulic(test::pfAnchor)).at(0)->PreStress(), 150.0);
  EXPECT_DOUBLE_EQ(Of<TStructureWell>(model, fsWell, Hydraulic(test::pfWells)).at(0)->QWell(), 1.5e-8);
  // The calculation settings are read after the feature loaders, so phase 0's step count must not
  // have arrived.
  EXPECT_NE(model.CalcInfo()->MaxStepCount(), test::PhaseLoadProjectMaxSteps[0]);
}

TEST_F(PhaseDataLoaderTest, APhaseDataWithoutDatabasePhaseIsAnError) {
  const auto project = Open(2);
  TPhaseLoaderData data;
  // Number 7 has no phase in the database. Making the loader data still succeeds, as that call
  // stands outside MessageOf; the error comes from the constructor, before anything is loaded.
  project->Model().SetPhaseNr(7);
  TDataLoaderHelper::InitializePhaseLoaderData(data, project->Model(), &project->Facade());
  EXPECT_EQ(MessageOf([&] { TNDMPhaseDataLoader(data, &project->Facade()); }),
            "The phase to load is not in the project database");
}

}  // namespace ndm_phase_data_loader_test
}  // namespace qvx
