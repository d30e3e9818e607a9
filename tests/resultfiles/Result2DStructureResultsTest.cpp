// The 2D step-result loader's readers of plate, anchor, pile row, well and
// point-load results over the triangle strip (two three-node plates, two
// interfaces, a discontinuity) with a node-to-node anchor and point loads
// added: what each block fills, and what a missing, short or long block does.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "model/datamodel/StructureWell.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StepResultFiles.h"
#include "tests/support/StepResultFiles2D.h"
#include "tests/support/StructureResultFiles2D.h"

namespace qvx {
namespace result_2d_structure_results_test {

using namespace qvx::test;
using enum TStructureType;
using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Goes into the step file's name and into the model's step number, so the loader opens the file
// the test has written.
constexpr std::int32_t Step = 5;
// Nodes per plate and interface. With two plates a full run of plate values is 2 * 3 = 6 long, and
// most block sizes below follow from this.
constexpr std::int32_t SideNodes = 3;

// Keeps the contents of three result files in memory (step, phase, groundwater). A test edits
// blocks, calls Load and looks at the model. Contents and model both persist between loads of one
// test, so a second Load sees the edits of the first and the records it left behind.
class Result2DStructureResultsTest : public ::testing::Test {
protected:
  // The order matters: the structure kinds must be in the model before the type lists are filled,
  // and the counts are taken from the finished model. InterfaceBlockErrors calls this a second
  // time on a new model, so it has to rebuild all it needs from FModel alone.
  void SetUp() override {
    BuildTriangleStripModel(*FModel, 4);
    AddStructureKinds2D(*FModel);
    FModel->FillStructureTypeList();
    FModel->GenInfo()->SetNrSideNodes(SideNodes);
    FModel->GenInfo()->SetNrSoilElements(FModel->SoilElementList().Count());
    FModel->GenInfo()->SetNrNodes(FModel->Nodes().Count());
    FModel->ResetStateParameterCounts();
    FModel->SetCallType(TCallType::cltCalculationResults);
    FModel->SetStepNr(Step);
    // The three contents are derived from the model, so they come last, once its structures,
    // counts and step number are set. They give a file set that loads without errors until a test
    // changes a block.
    FStep = StepFile2DOf(*FModel, Step, 1);
    FPhase = PhaseFile2DOf(*FModel, 1);
    FWater = GroundwaterFile2DOf(*FModel, 1);
  }

  // Writes all three files anew, so edits made since the last call take effect. The model is not
  // rebuilt, which is what lets tests tell kept values from newly read ones.
  std::vector<std::string> Load() {
    WriteBlockFile(StepFileName(FProject, Step), FStep);
    WriteBlockFile(PhaseFileName(FProject, 1), FPhase);
    WriteBlockFile(GroundwaterFileName(FProject, 1), FWater);
    // A new loader per call keeps the messages of an earlier load out of the returned list.
    TResult2DLoader loader(FModel.get(), &FDir);
    const bool loaded = loader.Load();
    // Load's return value and its error list must agree, so tests need to look at the messages
    // only.
    EXPECT_EQ(loaded, loader.Errors().empty());
    return loader.Errors();
  }

  // Reads just the named result groups rather than a whole step. The groups are also set on the
  // model before the loader is made.
  std::vector<std::string> LoadGroups(std::initializer_list<int> AGroups) {
    WriteBlockFile(StepFileName(FProject, Step), FStep);
    WriteBlockFile(PhaseFileName(FProject, 1), FPhase);
    WriteBlockFile(GroundwaterFileName(FProject, 1), FWater);
    FModel->SetLoadedResultGroups(ResultGroupSetOf(AGroups));
    TResult2DLoader loader(FModel.get(), &FDir);
    loader.LoadResultGroups(ResultGroupSetOf(AGroups));
    return loader.Errors();
  }
  // The map's operator[] creates a missing block as an empty one, and clear() leaves an empty one
  // behind. A test that needs a block to be absent must erase the name from the map instead.
  std::vector<std::int32_t>& Ints(const std::string& AName) { return FStep.Blocks.Ints[AName]; }
  std::vector<double>& Floats(const std::string& AName) { return FStep.Blocks.Floats[AName]; }
  // Integer and real blocks live in separate maps, so one name such as "PRESTRE" can stand for two
  // blocks.
  std::vector<std::int32_t>& PhaseInts(const std::string& AName) { return FPhase.Blocks.Ints[AName]; }
  std::vector<double>& PhaseFloats(const std::string& AName) { return FPhase.Blocks.Floats[AName]; }
  TStructureFixedAnchor& FixedAnchor() { return dynamic_cast<TStructureFixedAnchor&>(Item(fsFixedAnchor, 0)); }
  TStructure& Item(TStructureType AType, std::int32_t AIndex) {
    return *FModel->GetStructureTypeList(AType).Items(AIndex);
  }
  // Gives a reference into the model. Several tests keep one across a second Load and rely on the
  // structure and its records staying in place.
  TStructureForces& Record(TStructureType AType, std::int32_t AIndex, std::int32_t ARecord) {
    return *Item(AType, AIndex).Forces().Items(ARecord);
  }
  // Plate i's record j: the value each component run holds there.
  static double PlateValue(std::int32_t ARun, std::int32_t APlate, std::int32_t ANode) {
    // The digits show where a value belongs: run 2, plate 1, node 2 gives 200 + 10 + 2 + 1 = 213.
    // The final + 1 keeps the very first value from being 0, which would look like a cleared
    // record.
    return 100.0 * ARun + 10.0 * APlate + ANode + 1;
  }
  // c values per run for the two plates, ARuns runs.
  static std::vector<double> PlateRuns(std::int32_t ARuns) {
    std::vector<double> values;
    // The run varies slowest and the node fastest, so the value of run r, plate i, node j is at 6
    // r + 3 i + j. Three runs make 18 values.
    for (std::int32_t r = 0; r < ARuns; ++r)
      for (std::int32_t i = 0; i < 2; ++i)
        for (std::int32_t j = 0; j < SideNodes; ++j) values.push_back(PlateValue(r, i, j));
    return values;
  }

  ScopedToggles FToggles;
  // Members are initialised in the order they are declared: the project takes its path from the
  // folder and the directory takes its file from the project, so these three lines must keep their
  // order.
  ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "strip", ptQuelto2DX};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  std::unique_ptr<TDataModel> FModel = CreateDataModel();
  TBlockFile2DContents FStep;
  TBlockFile2DContents FPhase;
  TBlockFile2DContents FWater;
};

// --- plates ------------------------------------------------------------------------------

TEST_F(Result2DStructureResultsTest, PlateForceRunsHoopForcesAndEnvelopes) {
  // Three runs of six values in the order moment, axial force, shear force.
  Floats("BEAMFST") = PlateRuns(3);
  Floats("HOOP_BM") = PlateRuns(1);
  // Eight runs of six give the 48 values the block needs, but the reader takes them as eight in a
  // row per node. The run, plate and node digits therefore do not apply to the envelopes, and the
  // check below indexes the flat list.
  Floats("BMFORMX") = PlateRuns(8);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  for (std::int32_t i = 0; i < 2; ++i)
    for (std::int32_t j = 0; j < SideNodes; ++j) {
      SCOPED_TRACE(testing::Message() << "plate " << i << " node " << j);
      const TStructureForces& r = Record(fsPlate2D, i, j);
      EXPECT_EQ(r.GetResult(RT::rtMxx), PlateValue(0, i, j));
      EXPECT_EQ(r.GetResult(RT::rtNxx), PlateValue(1, i, j));
      EXPECT_EQ(r.GetResult(RT::rtQxy), PlateValue(2, i, j));
      EXPECT_EQ(r.GetResult(RT::rtNyy), PlateValue(0, i, j));
      // Eight envelope values per plate node, d = 3 i + j.
      const std::vector<double> envelopes = PlateRuns(8);
      // For plate 1, node 2 this is 8 * 5 = 40, so its eight values are at 40 to 47. The last of
      // them, d + 7, is the maximum of Nyy.
      const std::size_t d = static_cast<std::size_t>(8 * (SideNodes * i + j));
      EXPECT_EQ(r.GetResult(RT::rtMxx_EMin), envelopes[d]);
      EXPECT_EQ(r.GetResult(RT::rtNxx_EMax), envelopes[d + 3]);
      EXPECT_EQ(r.GetResult(RT::rtNyy_EMax), envelopes[d + 7]);
    }
}

TEST_F(Result2DStructureResultsTest, LongerForceRunsAreTakenShorterOnesLeaveTheRecordsUncleared) {
  // Four runs where three are needed: 24 values, of which the last six are surplus and cause no
  // message.
  Floats("BEAMFST") = PlateRuns(4);
  // Planted so that the zero found after loading proves the record was cleared, not merely left
  // untouched since it was created.
  Record(fsPlate2D, 1, 2).SetResult(RT::rtNyy, 5.0);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsPlate2D, 1, 2).GetResult(RT::rtQxy), PlateValue(2, 1, 2));
  // Without "HOOP_BM" the hoop force stays cleared.
  EXPECT_EQ(Record(fsPlate2D, 1, 2).GetResult(RT::rtNyy), 0.0);

  Floats("BEAMFST") = PlateRuns(3);
  // The dropped value is the one for run 2, plate 1, node 2. The 213 still found there can
  // therefore come only from the load before: a short block neither fills nor clears the records.
  Floats("BEAMFST").pop_back();
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.BEAMFSTR")));
  EXPECT_EQ(Record(fsPlate2D, 1, 2).GetResult(RT::rtQxy), PlateValue(2, 1, 2));
}

TEST_F(Result2DStructureResultsTest, HoopForcesAndEnvelopesOfAWrongCountAreSizeErrors) {
  // Twelve values where six are needed. Unlike "BEAMFST", this block may not be longer than the
  // plates require.
  Floats("HOOP_BM") = PlateRuns(2);
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.HOOP_BMR")));
  // An emptied block gives no message, so the next load reports the envelopes alone. Those have 42
  // values instead of 48.
  Floats("HOOP_BM").clear();
  Floats("BMFORMX") = PlateRuns(7);
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.BMFORMXR")));
}

TEST_F(Result2DStructureResultsTest, PlateAndAnchorSetsGiveMaterialsOnlyOutside2DXMode) {
  Ints("BEAMSET") = {7, 8};
  Ints("NNANSET") = {9};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Item(fsPlate2D, 0).MaterialID(), 7);
  EXPECT_EQ(Item(fsPlate2D, 1).MaterialID(), 8);
  EXPECT_EQ(Item(fsNodeToNodeAnchor, 0).MaterialID(), 9);
  // Material sets in the step file make it a 2DX file: the force readers leave the sets alone.
  Ints("SMATSET") = step_result_files_2d::SoilMaterialSets(*FModel);
  // Numbers other than the 7 and 8 applied before, so that finding the old ones shows these were
  // not taken.
  Ints("BEAMSET") = {3, 4};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Item(fsPlate2D, 0).MaterialID(), 7);
  EXPECT_EQ(Item(fsPlate2D, 1).MaterialID(), 8);
}

TEST_F(Result2DStructureResultsTest, RotationsNeedExactlySValuesPerStructure) {
  // One value per plate node, which lands in the X component of the rotation; the other components
  // stay 0.
  Floats("ROTTOT_") = PlateRuns(1);
  Floats("DROTTOT") = PlateRuns(1);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsPlate2D, 1, 1).GetResultVector(RV::rtvRot).X, PlateValue(0, 1, 1));
  EXPECT_EQ(Record(fsPlate2D, 1, 1).GetResultVector(RV::rtvdRot).Y, 0.0);

  // Seven values cannot be shared out in threes.
  Floats("ROTTOT_").push_back(1.0);
  Floats("DROTTOT").clear();
  // Plate 0, node 0 would get 1.0 from the block. Setting it to zero first makes the check below
  // show that nothing of the faulty block was applied.
  Record(fsPlate2D, 0, 0).SetResultVector(RV::rtvRot, {0, 0, 0});
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("multiple of 3")));
  EXPECT_EQ(Record(fsPlate2D, 0, 0).GetResultVector(RV::rtvRot).X, 0.0);
}

TEST_F(Result2DStructureResultsTest, PlateTemperaturesWithAndWithoutHeatFlow) {
  Floats("THPL__T") = PlateRuns(1);
  Floats("THPL_QT") = PlateRuns(1);
  // The opposite sign tells the heat flow from the temperature, so a reader that swapped the two
  // blocks would fail.
  for (double& v : Floats("THPL_QT")) v = -v;
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsPlate2D, 1, 2).GetResult(RT::rtTemperature), PlateValue(0, 1, 2));
  EXPECT_EQ(Record(fsPlate2D, 1, 2).GetResult(RT::rtTemperatureFlow), -PlateValue(0, 1, 2));
  // The temperatures are still complete here; the five heat flow values alone cause the message.
  Floats("THPL_QT").pop_back();
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.THPL_QTR")));
}

TEST_F(Result2DStructureResultsTest, TunnelPlatesTakeTheirContractionPair) {
  dynamic_cast<TStructurePlate2D&>(Item(fsPlate2D, 1)).SetTunnelID(2);
  dynamic_cast<TStructurePlate2D&>(Item(fsPlate2D, 0)).SetTunnelID(3);  // beyond the block
  // Two runs over two tunnels: realized contractions 0.1 and 0.2, then total contractions 1.1 and
  // 1.2. Tunnel numbers start at 1, so number 2 takes the second value of each run, 0.2 and 1.2,
  // while number 3 finds none and stays at 0.
  Floats("CONTRAC") = {0.1, 0.2, 1.1, 1.2};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  auto& tunnel = dynamic_cast<TStructurePlate2D&>(Item(fsPlate2D, 1));
  EXPECT_EQ(tunnel.RealizedContraction(), 0.2);
  EXPECT_EQ(tunnel.TotalContraction(), 1.2);
  EXPECT_EQ(dynamic_cast<TStructurePlate2D&>(Item(fsPlate2D, 0)).TotalContraction(), 0.0);
}

// --- node-to-node anchors ----------------------------------------------------------------

TEST_F(Result2DStructureResultsTest, AnchorAxialForceIsTheForceAlongItsAxis) {
  // The first pair has length 5 (9 + 16 = 25), the size of the axial force expected. The 99s of
  // the second pair would show up in the result if they were used.
  Floats("LINEFOR") = {3.0, 4.0, 99.0, 99.0};
  Floats("FLFORMX") = {-6.0, 1.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The anchor has a record at either end, and both get the same force and the same envelope pair.
  for (std::int32_t r = 0; r < 2; ++r) {
    EXPECT_DOUBLE_EQ(Record(fsNodeToNodeAnchor, 0, r).GetResult(RT::rtN), -5.0);
    EXPECT_EQ(Record(fsNodeToNodeAnchor, 0, r).GetResult(RT::rtN_EMin), -6.0);
    EXPECT_EQ(Record(fsNodeToNodeAnchor, 0, r).GetResult(RT::rtN_EMax), 1.0);
  }
  // Half of the four values used before, which is too short.
  Floats("LINEFOR") = {3.0, 4.0};
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.LINEFORR")));
}

TEST_F(Result2DStructureResultsTest, AnchorWithCoincidentEndsHasNoAxialForce) {
  // Puts one node at both ends, so the anchor has no length and no direction to take the force
  // along.
  Item(fsNodeToNodeAnchor, 0).Nodes().SetItem(1, FModel->Nodes().Get(1));
  Floats("LINEFOR") = {3.0, 4.0, 0.0, 0.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // A NaN from dividing by the zero length would fail this comparison too, since NaN equals
  // nothing.
  EXPECT_EQ(Record(fsNodeToNodeAnchor, 0, 0).GetResult(RT::rtN), 0.0);
}

TEST_F(Result2DStructureResultsTest, AnchorEndNodesAndTemperatures) {
  Ints("NODANCH") = {2, 999999};
  // One temperature per end, in the order of the anchor's nodes.
  Floats("THNN__T") = {20.0, 21.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  TStructure& anchor = Item(fsNodeToNodeAnchor, 0);
  EXPECT_EQ(anchor.Nodes().Items(0).ID(), 2);
  // A number naming no node leaves that end.
  EXPECT_EQ(anchor.Nodes().Items(1).Coord().X, 3.0);
  EXPECT_EQ(Record(fsNodeToNodeAnchor, 0, 1).GetResult(RT::rtTemperature), 21.0);
  // A wrong count is reported, but the pairs it holds are applied.
  Ints("NODANCH") = {3, 1, 5};
  // Of {3, 1, 5} the first two make a pair and the 5 is left over. Node 3 at the first end shows
  // the pair was applied in spite of the message, unlike the short force blocks, which change
  // nothing.
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.NODANCHI")));
  EXPECT_EQ(anchor.Nodes().Items(0).ID(), 3);
}

// --- fixed-end anchors, prestress --------------------------------------------------------

TEST_F(Result2DStructureResultsTest, FixedAnchorNodeGeometryAndForces) {
  Ints("FIXANCH") = {4};
  // Angle and length come from the phase file, while the node number, set, force and envelope come
  // from the step file. The anchor is complete only after both are read.
  PhaseFloats("FIXEDAN") = {30.0, 2.5};
  Ints("FEANSET") = {6};
  Floats("ANCHRFO") = {7.0};
  // A minimum and a maximum for the anchor's one record.
  Floats("ANFORMX") = {-1.0, 8.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FixedAnchor().Nodes().Items(0).ID(), 4);
  EXPECT_EQ(FixedAnchor().Angle(), 30.0);
  EXPECT_EQ(FixedAnchor().Length(), 2.5);
  EXPECT_EQ(FixedAnchor().MaterialID(), 6);
  EXPECT_EQ(Record(fsFixedAnchor, 0, 0).GetResult(RT::rtN), 7.0);
  EXPECT_EQ(Record(fsFixedAnchor, 0, 0).GetResult(RT::rtN_EMax), 8.0);
  // A number naming no node keeps the node; the length is still taken.
  Ints("FIXANCH") = {999999};
  PhaseFloats("FIXEDAN") = {30.0, 4.0};
  // An unknown node number is passed over without a message, unlike an unknown node in "BOUNDWP".
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FixedAnchor().Nodes().Items(0).ID(), 4);
  EXPECT_EQ(FixedAnchor().Length(), 4.0);
}

TEST_F(Result2DStructureResultsTest, In2DXModeFixedAnchorSetsAreCheckedButNotAppliedGeoGridSetsNeither) {
  Ints("SMATSET") = step_result_files_2d::SoilMaterialSets(*FModel);
  Ints("FEANSET") = {6};
  // Three sets for a single geogrid would be a wrong count if the block were looked at.
  Ints("GEOTSET") = {1, 2, 3};  // not even checked
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The set is the element status's (signed: material and activity); the force reader leaves it.
  Ints("FEANSET") = {-6};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The entry -6 is split into its size, material 6, and its sign, which switches the anchor off.
  EXPECT_EQ(FixedAnchor().MaterialID(), 6);
  EXPECT_FALSE(FixedAnchor().Enabled());
  // Two entries for one anchor. The count is still checked in this mode although the force reader
  // does not apply the set.
  Ints("FEANSET") = {6, 6};
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.FEANSETI")));
}

TEST_F(Result2DStructureResultsTest, PrestressByChainWithItsSwitch) {
  // One chain each of fixed-end anchors, node-to-node anchors and cables, in that order.
  PhaseInts("PRESTRE") = {1, 0, 1};
  PhaseFloats("PRESTRE") = {10.0, 20.0, 30.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FixedAnchor().PreStress(), 10.0);
  EXPECT_EQ(Item(fsNodeToNodeAnchor, 0).PreStress(), 0.0);
  EXPECT_EQ(Item(fsCable2D, 0).PreStress(), 30.0);

  // Three switches against one value: the two blocks are first compared with each other.
  PhaseFloats("PRESTRE") = {10.0};
  EXPECT_THAT(Load(), ElementsAre("Block size missmatch: PRESTREI(3), PRESTRER(1)"));
  // Now both blocks have one entry and agree, so the load gets as far as comparing them with the
  // three chains of the model.
  PhaseInts("PRESTRE") = {1};
  EXPECT_THAT(Load(), ElementsAre("Expected 3 entries in PRESTRE but found 1"));
}

// --- geogrids, pile rows, interfaces -----------------------------------------------------

TEST_F(Result2DStructureResultsTest, GeoGridForceRunsMayBeLongerEnvelopesMustFit) {
  // One run of Nxx (1 to 3) and one of Nyy (4 to 6) for the geogrid's three nodes; the 99 is
  // surplus and passed over.
  Floats("GEOTEXF") = {1, 2, 3, 4, 5, 6, 99};
  Floats("GTFORMX") = std::vector<double>(12, 0.0);
  // The envelope has four values per node, so 11 = 4 * 2 + 3 is the last value of node 2, the
  // maximum of Nyy.
  Floats("GTFORMX")[11] = -4.0;
  Floats("THTX__T") = {11, 12, 13};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsGeoGrid2D, 0, 2).GetResult(RT::rtNxx), 3.0);
  EXPECT_EQ(Record(fsGeoGrid2D, 0, 2).GetResult(RT::rtNyy), 6.0);
  EXPECT_EQ(Record(fsGeoGrid2D, 0, 2).GetResult(RT::rtNyy_EMax), -4.0);
  EXPECT_EQ(Record(fsGeoGrid2D, 0, 1).GetResult(RT::rtTemperature), 12.0);
  Floats("GEOTEXF").resize(5);
  Floats("GTFORMX").pop_back();
  // Both messages come from a single load, so a failure in the forces does not stop the envelopes
  // from being checked.
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.GEOTEXFR"), HasSubstr("XXX.GTFORMXR")));
}

TEST_F(Result2DStructureResultsTest, InterfaceHistoryFlagsAndAnEmptyBlockClearingThem) {
  // Two interfaces, then the discontinuity, three stress points each, two flags a point.
  std::vector<std::int32_t> flags(18, 0);
  flags[0] = 1;   // interface 0, point 0: first flag
  flags[17] = 1;  // discontinuity, point 2: second flag
  // The size is 3 structures * 3 points * 2 flags = 18. Position 17 = 2 * (3 * 2 + 2) + 1 is
  // therefore the second flag of the discontinuity's last point.
  Ints("IPLIHIS") = flags;
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // These references are used again after the next load, so the test also relies on the stress
  // points being updated in place, not replaced.
  TStructureStressPoint& first = *Item(fsInterface, 0).GetStressPoints(0);
  TStructureStressPoint& last = *Item(fsDiscontinuity2D, 0).GetStressPoints(2);
  // The first flag of a point sets state 1 and the second sets state 2, so a set holds the number
  // of the flag plus one.
  EXPECT_EQ(first.IPLHistory(), TPlasticPointSet{TPlasticPointState{1}});
  EXPECT_EQ(last.IPLHistory(), TPlasticPointSet{TPlasticPointState{2}});
  Ints("IPLIHIS") = {};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(first.IPLHistory(), TPlasticPointSet{});
  EXPECT_EQ(last.IPLHistory(), TPlasticPointSet{});
  // An empty block clears the history, but one that has values must have all 18.
  Ints("IPLIHIS") = {1};
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.IPLIHISI")));
}

// --- connections, added masses -----------------------------------------------------------

TEST_F(Result2DStructureResultsTest, ConnectionsNeedTheirParameterBlocksAndRotationsOfTheirCount) {
  const std::int32_t reference = Item(fsPlate2D, 1).Nodes().Items(0).ID();
  const std::int32_t custom = Item(fsPlate2D, 0).Nodes().Items(2).ID();
  // Two pairs, each beginning with a node number: the first node of plate 1 and the last node of
  // plate 0.
  PhaseInts("CONNECE") = {reference, 2, custom, 1};
  PhaseInts("CONNEC2") = {0, 0, 0};
  // The integer half of "CONNEC2" is there but the real half is not; one without the other is an
  // error.
  EXPECT_THAT(Load(), ElementsAre("Unable to find LXX.CONNEC2R"));
  PhaseFloats("CONNEC2") = {0.0, 0.0, 0.0};
  // Takes out the hinge points already in the model, so that the count below is what this load
  // creates. The type lists have to be filled again, or they would not match the structure list.
  FModel->StructureList().RemoveFromList(fsHingePoint);
  FModel->FillStructureTypeList();
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // Of the two connections given, one results in a hinge point.
  EXPECT_EQ(FModel->GetStructureTypeList(fsHingePoint).Count(), 1);
  Floats("ROT_ROT") = {0.0, 0.0, 0.0};
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("LXX.ROT_ROTR")));
}

TEST_F(Result2DStructureResultsTest, AddedMassesWithoutAnyWaterLevelAreSwitchedOff) {
  // A pair of levels per added mass, positive side first. The value 1e30 stands for no level and
  // reads back as infinity. The first mass has no level on either side and is switched off; the
  // second has 2.0 on one side, which is enough to keep it on.
  FWater.Blocks.Floats["WESMASS"] = {1e30, 1e30, 2.0, 1e30};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  auto& dry = dynamic_cast<TStructureAddedMass&>(Item(fsAddedMass, 0));
  auto& wet = dynamic_cast<TStructureAddedMass&>(Item(fsAddedMass, 1));
  EXPECT_FALSE(dry.Enabled());
  EXPECT_TRUE(wet.Enabled());
  EXPECT_EQ(wet.PositiveWBL(), 2.0);
  EXPECT_TRUE(std::isinf(wet.NegativeWBL()));
}

// --- interfaces and discontinuities ------------------------------------------------------

TEST_F(Result2DStructureResultsTest, InterfaceStressRunsPutTheDiscontinuitiesAfterTheInterfaces) {
  // Two interfaces and a discontinuity of three nodes: runs of nine values.
  std::vector<double> runs(27);
  // Each value equals its own position, so an expected result below is simply the index it was
  // read from.
  for (std::size_t k = 0; k < runs.size(); ++k) runs[k] = static_cast<double>(k);
  Floats("INTSTPR") = runs;
  Ints("INTFSET") = {4, 5};
  Ints("DISCSET") = {0, 0, 0, 0, 6};  // one per chain up to the discontinuity's chain 5
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Item(fsInterface, 1).MaterialID(), 5);
  EXPECT_EQ(Item(fsDiscontinuity2D, 0).MaterialID(), 6);
  // The discontinuity's last node is point 2 * 3 + 2 = 8 of a run of nine, so its three results
  // are at 8, 8 + 9 = 17 and 8 + 18 = 26. The first node of interface 1 is point 3, which gives 3
  // + 9 = 12 for Trn.
  const TStructureForces& last = Record(fsDiscontinuity2D, 0, 2);
  EXPECT_EQ(last.GetResult(RT::rtTrs), 8.0);
  EXPECT_EQ(last.GetResult(RT::rtTrn), 17.0);
  EXPECT_EQ(last.GetResult(RT::rtPExcess), 26.0);
  EXPECT_EQ(Record(fsInterface, 1, 0).GetResult(RT::rtTrn), 12.0);
  // Without "SATEFFI" the saturation stays cleared.
  EXPECT_EQ(last.GetResult(RT::rtEffSat), 0.0);
  // One value per node of the two interfaces and the discontinuity, in the order used for the
  // stresses.
  Floats("SATEFFI") = std::vector<double>(9, 0.5);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(last.GetResult(RT::rtEffSat), 0.5);
}

TEST_F(Result2DStructureResultsTest, InterfaceBlockErrors) {
  // One faulty block and the complete message expected for it. The messages are compared as whole
  // strings, so their wording matters here.
  struct TCase {
    const char* Name;
    bool Integer;
    std::vector<double> Values;  // none: the block is left out
    const char* Message;
  };
  // The real blocks are one value short of the 27 and 9 needed. "INTFSET" needs an entry per
  // interface, "DISCSET" one per chain up to the discontinuity's.
  const TCase cases[] = {
      {"INTFSET", true, {}, "Unable to find XXX.INTFSETI"},
      {"INTFSET", true, {1}, "Wrong size of XXX.INTFSETI"},
      {"INTSTPR", false, std::vector<double>(26), "Wrong size of XXX.INTSTPRR"},
      {"SATEFFI", false, std::vector<double>(8), "Wrong size of XXX.SATEFFIR"},
      {"DISCSET", true, {}, "Unable to find XXX.DISCSETI"},
      {"DISCSET", true, {1, 1}, "Wrong size of XXX.DISCSETI"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The loop runs inside one test, so the fixture is renewed by hand. SetUp then regenerates all
    // three file contents, and the faulty block of one case does not reach the next.
    FModel = CreateDataModel();
    SetUp();
    if (c.Integer) {
      // Assigning an empty list would leave an empty block in the file contents; erasing the name
      // makes it missing, which has a message of its own.
      if (c.Values.empty()) FStep.Blocks.Ints.erase(c.Name);
      else Ints(c.Name).assign(c.Values.begin(), c.Values.end());
    } else {
      Floats(c.Name) = c.Values;
    }
    EXPECT_THAT(Load(), ElementsAre(c.Message));
  }
}

TEST_F(Result2DStructureResultsTest, InterfacePorePressuresFromTheStepElseTheGroundwaterFile) {
  FWater.Blocks.Floats["WP_INTE"] = std::vector<double>(9, -3.0);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsDiscontinuity2D, 0, 2).GetResult(RT::rtPSteadyWithSuction), -3.0);
  FWater.Blocks.Floats["WP_INTE"].pop_back();
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("WXX.WP_INTER")));
  // The groundwater block is still one value short, yet the load reports nothing: once the step
  // file has the block, the groundwater one is not consulted.
  Floats("WP_INTE") = std::vector<double>(9, -4.0);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsInterface, 0, 0).GetResult(RT::rtPSteadyWithSuction), -4.0);
}

TEST_F(Result2DStructureResultsTest, InterfaceTemperaturesFollowTheSoilPoints) {
  // Three values per soil element come first in the block.
  const std::size_t soil = static_cast<std::size_t>(3 * FModel->SoilElementList().Count());
  // The six further values are for the two interfaces of three nodes; the discontinuity has no
  // part in this block. The last one belongs to interface 1, node 2.
  std::vector<double> values(soil + 6, 1.0);
  values.back() = 42.0;
  Floats("ACTIVET") = values;
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsInterface, 1, 2).GetResult(RT::rtTemperature), 42.0);
  // Values for the soil alone are not accepted while the model has interfaces.
  Floats("ACTIVET").resize(soil);
  EXPECT_THAT(Load(), ElementsAre("Wrong size of XXX.ACTIVETR"));
}

TEST_F(Result2DStructureResultsTest, InterfaceFlowNegatesXAndSwitchesOnlyFlowingStructuresOn) {
  // Both start switched off, so an interface found on afterwards was switched on by its flow.
  Item(fsInterface, 0).SetEnabled(false);
  Item(fsInterface, 1).SetEnabled(false);
  // Two components for each of the nine nodes. Only the first node gets any flow, so interface 1
  // has nothing but zeros and must stay off.
  std::vector<double> flow(18, 0.0);
  flow[0] = 2.0;
  flow[1] = 5.0;
  Floats("QINTNS_") = flow;
  ASSERT_EQ(LoadGroups({14}), std::vector<std::string>{});
  const TQvxPointRec vector = Record(fsInterface, 0, 0).GetResultVector(RV::rtvWaterFlow);
  EXPECT_EQ(vector.X, -2.0);
  EXPECT_EQ(vector.Y, 5.0);
  EXPECT_TRUE(Item(fsInterface, 0).Enabled());
  EXPECT_FALSE(Item(fsInterface, 1).Enabled());
  // Nineteen values cannot be split into pairs.
  Floats("QINTNS_").push_back(1.0);
  EXPECT_THAT(LoadGroups({14}), ElementsAre(HasSubstr("multiple of 2")));
}

// --- loads, prescribed displacements, boundary water loads -------------------------------

TEST_F(Result2DStructureResultsTest, PointLoadsOfThreeValuesCarryMoments) {
  // Three values for each of the two loads: X, Y and moment. The second load has no force, just
  // the moment 5.0.
  Floats("FSLOAD1") = {1.0, 2.0, 3.0, 0.0, 0.0, 5.0};
  // Fills the previous values in the same layout, which is where the second load's 8.0 comes from.
  Floats("FSLOA01") = {9.0, 9.0, 9.0, 8.0, 8.0, 8.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  const TStructureForces& first = Record(fsPointLoad, 0, 0);
  EXPECT_EQ(first.GetResultVector(RV::rtvLoad).Y, 2.0);
  EXPECT_EQ(first.GetResult(RT::rtMoment), 3.0);
  EXPECT_EQ(Record(fsPointLoad, 1, 0).GetResult(RT::rtPrevMoment), 8.0);
  // A moment alone makes the load act.
  EXPECT_TRUE(Item(fsPointLoad, 1).Enabled());
  // An empty further block stops the reading without a message.
  Floats("FSLOAD1") = {7.0, 7.0, 7.0, 0.0, 0.0, 0.0};
  Floats("APLOAD1") = {};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The new "FSLOAD1" holds 7.0 here. The 2.0 of the first load shows that the reader stops at the
  // empty block before it applies any of the new values.
  EXPECT_EQ(first.GetResultVector(RV::rtvLoad).Y, 2.0);
}

TEST_F(Result2DStructureResultsTest, PointLoadsOfTwoComponentRuns) {
  Floats("FSLOAD1") = {1.0, 2.0, 3.0, 4.0};  // not three per load: the runs of the phase file count
  // First X for both loads, then Y for both: load 0 gets (1, 2) and load 1 gets (0, 0).
  FPhase.Blocks.Floats["NFORCES"] = {1.0, 0.0, 2.0, 0.0};
  // Laid out the other way, as an X, Y pair per load, so 0.6 is the Y of load 0.
  Floats("DYLOAD1") = {0.5, 0.6, 0.0, 0.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  const TStructureForces& first = Record(fsPointLoad, 0, 0);
  EXPECT_EQ(first.GetResultVector(RV::rtvLoad).X, 1.0);
  EXPECT_EQ(first.GetResultVector(RV::rtvLoad).Y, 2.0);
  EXPECT_EQ(first.GetResultVector(RV::rtvDynamicLoad).Y, 0.6);
  EXPECT_EQ(first.GetResult(RT::rtMxx), 0.0);
  EXPECT_TRUE(Item(fsPointLoad, 0).Enabled());
  // All of this load's components are zero, so it is switched off.
  EXPECT_FALSE(Item(fsPointLoad, 1).Enabled());
  // One moment per load. The 4.0 alone is enough to switch the second load on again.
  FPhase.Blocks.Floats["NMOMENT"] = {0.0, 4.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(Item(fsPointLoad, 1).Enabled());
  // "FSLOAD1" still has four values and cannot be used in its place, so the forces have no source
  // left.
  FPhase.Blocks.Floats.erase("NFORCES");
  EXPECT_THAT(Load(), ElementsAre("Unable to find LXX.NFORCESR"));
}

TEST_F(Result2DStructureResultsTest, LineLoadsOfTheStepFileAndOfThePhaseFileAlone) {
  FPhase.Blocks.Floats["TRALOAD"] = {1, 2, 3, 4, 5, 6};
  // The step file's block fills the applied load and leaves the load itself to the phase file's
  // "TRALOAD".
  Floats("APLOAD3") = {0, 0, 0, 0, 0, 7};
  Floats("DYLOAD3") = {0, 0, 0, 0, 0, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsLineLoad, 0, 2).GetResultVector(RV::rtvLoad).Y, 6.0);
  EXPECT_EQ(Record(fsLineLoad, 0, 2).GetResultVector(RV::rtvAppliedLoad).Y, 7.0);
  EXPECT_TRUE(Item(fsLineLoad, 0).Enabled());
  Floats("DYLOAD3").pop_back();
  EXPECT_THAT(Load(), ElementsAre("Wrong size of XXX.DYLOAD3R"));
  // Without step file the phase file's dynamic loads carry two more values per load.
  FPhase.Blocks.Floats["TRALOAD"] = std::vector<double>(6, 0.0);
  // Six values for the three nodes and two further ones for the load. The 9 is the Y of the last
  // node; the two ones at the end are not part of the nodal loads.
  FPhase.Blocks.Floats["DYLOAD3"] = {0, 0, 0, 0, 0, 9, 1, 1};
  // The call type makes the loader work from the phase file. The step file's "DYLOAD3", still one
  // value short, causes no message any more.
  FModel->SetCallType(TCallType::cltPreview);
  // Selects phase file 1, the one that Load writes.
  FModel->SetLFile(1);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsLineLoad, 0, 2).GetResultVector(RV::rtvDynamicLoad).Y, 9.0);
  FPhase.Blocks.Floats["DYLOAD3"].pop_back();
  EXPECT_THAT(Load(), ElementsAre("Wrong size of XXX.DYLOAD3R"));
  FPhase.Blocks.Floats.erase("TRALOAD");
  EXPECT_THAT(Load(), ElementsAre("Unable to find LXX.TRALOADR"));
}

TEST_F(Result2DStructureResultsTest, PrescribedDisplacementsKeepTheNumbersOfTheirRecords) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Node 5.4 is node 5; a number that is not finite, huge or names no node makes no structure.
  FPhase.Blocks.Floats["DISPLA2"] = {5.4, 0.1, 0.2, nan, 1.0, 1.0, 1e300, 1.0, 1.0, -3.0, 1.0, 1.0, 7.0, 0.0, 0.3};
  // Node numbers here, with a pair of reactions for each in the real block. Node 7 gets (1, 2);
  // node 99 has no prescribed displacement, and its pair is dropped without a message.
  FStep.Blocks.Ints["BFORCES"] = {7, 99};
  Floats("BFORCES") = {1.0, 2.0, 3.0, 4.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  TStructureList& list = FModel->GetStructureTypeList(fsPrediscDispl);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0)->ID(), 1);
  EXPECT_EQ(list.Items(0)->Nodes().Items(0).ID(), 5);
  // The block holds five records of three values, and the ID is the record's position counted from
  // 1. The three records in between create nothing but still use up their numbers.
  EXPECT_EQ(list.Items(1)->ID(), 5);
  EXPECT_EQ(list.Items(1)->Nodes().Items(0).ID(), 7);
  const TQvxPointRec reaction = list.Items(1)->Forces().Items(0)->GetResultVector(RV::rtvReactionForce);
  EXPECT_EQ(reaction.X, 1.0);
  EXPECT_EQ(reaction.Y, 2.0);
  // A second read replaces them.
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FModel->GetStructureTypeList(fsPrediscDispl).Count(), 2);
  // Three values for two nodes. As the sizes are checked against each other, the message names
  // both blocks.
  Floats("BFORCES").pop_back();
  EXPECT_THAT(Load(), ElementsAre("Wrong size of XXX.BFORCESI and XXX.BFORCESR"));
}

TEST_F(Result2DStructureResultsTest, BoundaryWaterLoadsFromTheStepOrTheGroundwaterFile) {
  FStep.Blocks.Ints["BOUNDWP"] = {1, 2, 3, 4};  // one side of three nodes; the fourth is passed over
  Floats("BOUNDWP") = {10.0, 11.0, 12.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  ASSERT_EQ(FModel->GetStructureTypeList(fsWDistLoad).Count(), 1);
  // The value goes into the Z component with its sign turned.
  EXPECT_EQ(Record(fsWDistLoad, 0, 2).GetResultVector(RV::rtvWaterLoad).Z, -12.0);
  // The count is right here, but an unknown node number gives the same message as a wrong count.
  FStep.Blocks.Ints["BOUNDWP"] = {1, 2, 999999};
  EXPECT_THAT(Load(), ElementsAre("Wrong size of XXX.BOUNDWPI"));
  // Without step file: side numbers, -1, then the side nodes.
  FModel->SetCallType(TCallType::cltPreview);
  FModel->SetLFile(1);
  // Two side numbers up to the -1, then three nodes for each side, which go with the six values
  // below.
  FWater.Blocks.Ints["PRBNDWP"] = {0, 1, -1, 1, 2, 3, 3, 4, 5};
  FWater.Blocks.Floats["PRBNDWP"] = std::vector<double>(6, 1.0);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FModel->GetStructureTypeList(fsWDistLoad).Count(), 2);
  // Without the end mark nothing is built (the loads of before stay).
  FWater.Blocks.Ints["PRBNDWP"] = {0, 1, 1, 2, 3};
  // The missing mark gives no message, so the count of 2 comes from the load before.
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FModel->GetStructureTypeList(fsWDistLoad).Count(), 2);
}

TEST_F(Result2DStructureResultsTest, TheFullSetOfStructureBlocksLoadsWithoutAnError) {
  // Adds the structure blocks to all three files at once, to show that the readers accept one
  // another's blocks in a single load.
  AddStructureBlocks2D(FStep, FPhase, FWater, *FModel);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(FModel->GetStructureTypeList(fsPrediscDispl).Count(), 2);
  EXPECT_EQ(FModel->GetStructureTypeList(fsWDistLoad).Count(), 1);
  // The flow group is read on top of the complete load and must not report anything either.
  EXPECT_EQ(LoadGroups({14}), std::vector<std::string>{});
}

// --- point loads, wells, pile rows -------------------------------------------------------

TEST_F(Result2DStructureResultsTest, PointLoadNodesMoveOnlyWhenTheNumberDiffers) {
  Record(fsPointLoad, 0, 0).SetNodeID(77);  // marks that the record is left alone
  Ints("NFORCES") = {0, 0, 1, 4};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsPointLoad, 0, 0).NodeID(), 77);
  // The node number is held by the structure and by its force record; a move has to update both.
  EXPECT_EQ(Item(fsPointLoad, 1).Nodes().Items(0).ID(), 4);
  EXPECT_EQ(Record(fsPointLoad, 1, 0).NodeID(), 4);
  // Three entries are a wrong count for the two loads, and the nodes stay as the earlier load set
  // them.
  Ints("NFORCES") = {0, 0, 5};
  EXPECT_THAT(Load(), ElementsAre(HasSubstr("XXX.NFORCESI")));
  EXPECT_EQ(Item(fsPointLoad, 1).Nodes().Items(0).ID(), 4);
}

TEST_F(Result2DStructureResultsTest, WellsBeyondTheDischargesGetZero) {
  // One discharge for two wells: the second well gets 0 and the short block is not an error.
  Floats("WLL_DIS") = {2.5};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  std::vector<double> discharges;
  for (TStructure* s : FModel->GetStructureTypeList(fsWell))
    discharges.push_back(dynamic_cast<TStructureWell&>(*s).TotalDischarge());
  EXPECT_THAT(discharges, ElementsAre(2.5, 0.0));
}

TEST_F(Result2DStructureResultsTest, PileRowAndCableRotationsRunOneAfterTheOther) {
  // The pile row's three nodes take the first three values and the cable continues at the fourth,
  // so its first node gets 4.
  Floats("EPRROT_") = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Record(fsEmbeddedPileRow, 0, 2).GetResultVector(RV::rtvRot).X, 3.0);
  EXPECT_EQ(Record(fsCable2D, 0, 0).GetResultVector(RV::rtvRot).X, 4.0);
}

// --- many structures ----------------------------------------------------------------------

// A line of plates and interfaces long enough that the readers share the
// structures out over threads, loaded twice: the second step's records hold
// its own values and none of the first step's.
TEST(Result2DStructureResultsManyTest, EveryRecordTakesItsValuesAndAReloadKeepsNoEarlierOne) {
  constexpr std::int32_t Elements = 700;
  // 700 elements * 3 nodes = 2100 values in a run, worked out in 64 bits to match the positions
  // used below.
  constexpr std::uint64_t Values = std::uint64_t{Elements} * SideNodes;
  ScopedToggles toggles;
  ScopedTempFolder folder;
  TProjectFolder project{folder.Folder(), "line", ptQuelto2DX};
  TProjectDir dir{project.ProjectFile(), "", omNormal};
  std::unique_ptr<TDataModel> model = CreateDataModel();
  BuildPlateInterfaceLine2D(*model, Elements, SideNodes);
  model->SetCallType(TCallType::cltCalculationResults);
  model->SetStepNr(Step);
  model->SetShouldReadStructures(true);
  model->SetInitialResultGroups({});
  // The phase and groundwater files are the same for both loads, so they are written once; the
  // step file is rewritten by each.
  WriteBlockFile(PhaseFileName(project, 1), PhaseFile2DOf(*model, 1));
  WriteBlockFile(GroundwaterFileName(project, 1), GroundwaterFile2DOf(*model, 1));
  // The value at position k of a block written as items of AValues values.
  const auto at = [](std::string_view ABlock, std::uint64_t k, std::int32_t AValues) {
    // Turns a flat position into item and component: with three values per item, position 7 is
    // item 2, component 1.
    return ResultValueOf(ABlock, k / static_cast<std::uint64_t>(AValues), static_cast<std::int32_t>(k % AValues));
  };
  // AForces chooses the generated numbers, not the name of the block. Two names therefore fill the
  // same blocks with different values. With AAll false the optional blocks are left out.
  const auto load = [&](std::string_view AForces, bool AAll) {
    TBlockFile2DContents step = StepFile2DOf(*model, Step, 1);
    auto& f = step.Blocks.Floats;
    f["BEAMFST"] = ResultValues(AForces, Values, 3);
    f["ROTTOT_"] = ResultValues(AForces, Values, 1);
    f["INTSTPR"] = ResultValues(AForces, Values, 3);
    if (AAll) {
      f["HOOP_BM"] = ResultValues("HOOP_BM", Values, 1);
      f["THPL__T"] = ResultValues("THPL__T", Values, 1);
      f["SATEFFI"] = ResultValues("SATEFFI", Values, 1);
      f["UTOTPHP"] = ResultValues("UTOTPHP", Values, 2);
    }
    WriteBlockFile(StepFileName(project, Step), step);
    TResult2DLoader loader(model.get(), &dir);
    EXPECT_TRUE(loader.Load()) << loader.ErrorText();
  };
  const auto check = [&](std::string_view AForces, bool AAll) {
    const TStructureList& plates = model->GetStructureTypeList(fsPlate2D);
    const TStructureList& interfaces = model->GetStructureTypeList(fsInterface);
    // A failing ASSERT leaves just this lambda, not the test, but that is enough to keep the loop
    // from indexing lists that are too short.
    ASSERT_EQ(plates.Count(), Elements);
    ASSERT_EQ(interfaces.Count(), Elements);
    for (std::int32_t i = 0; i < Elements; ++i)
      for (std::int32_t j = 0; j < SideNodes; ++j) {
        SCOPED_TRACE(testing::Message() << "element " << i << " node " << j);
        // The position of the node within a run. The loader reads runs of 2100 while the values
        // were generated in items of three, so the two layouts must not be mixed up. For element
        // 1, node 2, d is 5 and Qxy is at 4200 + 5 = 4205, which is component 2 of item 1401.
        const std::uint64_t d = std::uint64_t(SideNodes * i + j);
        const TStructureForces& plate = *plates.Items(i)->Forces().Items(j);
        EXPECT_EQ(plate.GetResult(RT::rtMxx), at(AForces, d, 3));
        EXPECT_EQ(plate.GetResult(RT::rtQxy), at(AForces, 2 * Values + d, 3));
        EXPECT_EQ(plate.GetResultVector(RV::rtvRot).X, at(AForces, d, 1));
        EXPECT_EQ(plate.GetResult(RT::rtNyy), AAll ? at("HOOP_BM", d, 1) : 0.0);
        EXPECT_EQ(plate.GetResult(RT::rtTemperature), AAll ? at("THPL__T", d, 1) : 0.0);
        const TQvxPointRec summed = plate.GetResultVector(RV::rtvSumPhaseDisplacements);
        if (AAll) {
          EXPECT_EQ(summed, TQvxPointRec(at("UTOTPHP", 2 * d, 2), at("UTOTPHP", 2 * d + 1, 2), 0.0));
        } else {
          // Without their block these displacements are NaN, not 0 like the results above. NaN
          // does not equal itself, so isnan is needed in place of a comparison.
          EXPECT_TRUE(std::isnan(summed.X) && std::isnan(summed.Y) && std::isnan(summed.Z));
        }
        const TStructureForces& interface = *interfaces.Items(i)->Forces().Items(j);
        EXPECT_EQ(interface.GetResult(RT::rtTrs), at(AForces, d, 3));
        EXPECT_EQ(interface.GetResult(RT::rtPExcess), at(AForces, 2 * Values + d, 3));
        EXPECT_EQ(interface.GetResult(RT::rtEffSat), AAll ? at("SATEFFI", d, 1) : 0.0);
      }
  };
  load("BEAMFST", true);
  check("BEAMFST", true);
  // Other force values and no optional blocks: a record that the second load failed to overwrite
  // or to clear would still hold a value of the first and fail the check.
  load("BEAMFS2", false);
  check("BEAMFS2", false);
}

}  // namespace result_2d_structure_results_test
}  // namespace qvx
