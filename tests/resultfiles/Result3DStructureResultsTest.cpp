// The 3D step-result loader's readers of structures, loads, prescribed
// displacements, water loads, connections and rigid bodies, over the two
// tetrahedra with every further structure kind (one beam, embedded beam,
// cable, geogrid, fixed-end anchor, well, drain, surface drain and added mass
// on the first nodes) and step, phase and groundwater files that hold every
// structure block: what each block fills, and what a short, missing or odd
// block does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "model/QvxShapeFunctions.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureBuilder.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "model/datamodel/StructureWell.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StepResultFiles.h"
#include "tests/support/StructureResultFiles.h"

namespace qvx {
namespace result_3d_structure_results_test {

using namespace qvx::test;
using enum TStructureType;
using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;

// The same number goes into the model through SetCallType, into the step file's name through
// WriteAll and into the blocks through StructureFiles3DOf, so the loader finds the file that was
// written.
constexpr std::int32_t Step = 5;

// A test edits FFiles, then calls Load(), which rewrites the files and reads them into the same
// FModel. Both survive between loads of one test: an edited or dropped block stays that way, and a
// structure keeps whatever a later load does not set. Tests that need a clean start within a loop
// call SetUp() again.
class StructureResultsTest : public ::testing::Test {
protected:
  // The order matters: the structures are added to a finished mesh, and the blocks are made last
  // because their sizes come from the model's structures. Running it again replaces both the model
  // and the blocks.
  void SetUp() override {
    FModel = CreateDataModel();
    BuildTwoTetrahedraModel(*FModel);
    FModel->GenInfo()->SetNrSoilElements(FModel->SoilElementList().Count());
    FModel->GenInfo()->SetNrNodes(FModel->Nodes().Count());
    FModel->ResetStateParameterCounts();
    AddStructureKinds3D(*FModel);
    FModel->SetShouldReadStructures(true);
    SetCallType(TCallType::cltCalculationResults);
    // The blocks describe the model as it is now. A test that adds or removes structures
    // afterwards must drop or resize the blocks that count them, or it gets size errors.
    FFiles = StructureFiles3DOf(*FModel, Step);
    AddStructureBlocks3D(FFiles, *FModel);
  }

  // The phase and groundwater files are both number 1, matching the 1 that WriteAll passes to the
  // file names. A test can call this again between loads to read the same files as a preview or a
  // generated mesh.
  void SetCallType(TCallType ACallType) {
    FModel->SetCallType(ACallType);
    FModel->SetStepNr(Step);
    FModel->SetLFile(1);
    FModel->SetWFile(1);
  }
  // The phase blocks are written twice, under the phase file's name and under the H00 name, so an
  // edit of FFiles.Phase reaches both and they cannot disagree.
  void WriteAll() {
    WriteBlockFile(StepFileName(FProject, Step), FFiles.Step);
    WriteBlockFile(PhaseFileName(FProject, 1), FFiles.Phase);
    WriteBlockFile(GroundwaterFileName(FProject, 1), FFiles.Water);
    WriteBlockFile(H00FileName(FProject), FFiles.Phase);
  }
  // Each call uses a new loader, so the returned messages belong to this load alone; an empty list
  // means that nothing was reported. Comparing the whole list also proves that there was no second
  // message.
  std::vector<std::string> Load() {
    WriteAll();
    TResult3DLoader loader(FModel.get(), &FDir);
    loader.Load();
    return loader.Errors();
  }

  // Reads the per-type list, so after a change to the structure list it needs
  // FillStructureTypeList() first. The reference is good only while that structure lives; loads
  // that a step builds anew are fetched through All() instead.
  TStructure& Of(TStructureType AType, std::int32_t AIndex = 0) {
    return *FModel->GetStructureTypeList(AType).Items(AIndex);
  }
  TStructureForces& Node(TStructureType AType, std::int32_t ANode, std::int32_t AIndex = 0) {
    return *Of(AType, AIndex).Forces().Items(ANode);
  }
  // The structures of a type in the structure list (the per-type lists may lag behind).
  std::vector<TStructure*> All(TStructureType AType) {
    // The pointers are not owned here. Fetch them again after a load that rebuilds the type, as
    // the point loads and water loads are.
    std::vector<TStructure*> result;
    for (TStructure* s : FModel->StructureList())
      if (s->StructureType() == AType) result.push_back(s);
    return result;
  }
  // Removes a name from the step file only, as a float block and as an integer block; blocks of
  // that name in the phase or groundwater file stay. A removed block is not the same as an empty
  // one: an empty vector is still written as a block, and the loader treats the two differently.
  void Drop(std::initializer_list<const char*> ANames) {
    for (const char* name : ANames) {
      FFiles.Step.Floats.erase(name);
      FFiles.Step.Ints.erase(name);
    }
  }
  // The label is spelt as the loader reports it: some blocks with a file prefix and a type letter,
  // as in "XXX.DROTTOTR" for the float block "DROTTOT", others by the bare name, as in "FSPLATS".
  static std::vector<std::string> SizeError(const std::string& ALabel) { return {"Wrong size of " + ALabel}; }
  // The comparison allows a few units in the last place, so a sum such as 0.01 + 0.02 matches
  // 0.03. A component that is NaN fails, which is why tests of unset records check for NaN
  // themselves.
  static void ExpectVector(const TQvxPointRec& A, const TQvxPointRec& B) {
    EXPECT_DOUBLE_EQ(A.X, B.X);
    EXPECT_DOUBLE_EQ(A.Y, B.Y);
    EXPECT_DOUBLE_EQ(A.Z, B.Z);
  }

  ScopedToggles FToggles;
  // The members from here to FDir must keep this order: FProject is made from FFolder's path and
  // FDir from FProject's file, and C++ initialises members in the order of their declaration.
  ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam"};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  std::unique_ptr<TDataModel> FModel;
  TStructureFiles FFiles;
};

// --- a full step --------------------------------------------------------------------------

TEST_F(StructureResultsTest, AFullStepFillsEveryStructureFromItsBlocks) {
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // Plate node 2: the eight values at 8 × 2 in the order Nxx, Nyy, Qxy, Qxz, Qyz, Mxx, Myy, Mxy.
  EXPECT_EQ(Node(fsPlate, 2).GetResult(RT::rtQxz), ResultValueOf("FSPLATF", 2, 3));
  EXPECT_EQ(Node(fsPlate, 2).GetResult(RT::rtMxy), ResultValueOf("FSPLATF", 2, 7));
  // Envelope blocks hold a minimum and a maximum for each result side by side. Myy is result 6 of
  // the node order, so its maximum is value 2 × 6 + 1 = 13.
  EXPECT_EQ(Node(fsPlate, 1).GetResult(RT::rtMyy_EMax), ResultValueOf("BMFORNX", 1, 13));
  // Stress points store Qyz before Qxz.
  TStructureForces& point = *Of(fsPlate).GetSPForces(1);
  EXPECT_EQ(point.GetResult(RT::rtQyz), ResultValueOf("BMFOR__", 1, 3));
  EXPECT_EQ(point.GetResult(RT::rtQxz), ResultValueOf("BMFOR__", 1, 4));
  // The same pairing in the stress point order, where Qyz is result 3: its minimum is value 2 × 3
  // = 6.
  EXPECT_EQ(point.GetResult(RT::rtQyz_EMin), ResultValueOf("BMFORMX", 1, 6));
  // Rotations: 8 slots of three per plate.
  ExpectVector(Node(fsPlate, 4).GetResultVector(RV::rtvRot),
               {ResultValueOf("ROTTOT_", 4, 0), ResultValueOf("ROTTOT_", 4, 1), ResultValueOf("ROTTOT_", 4, 2)});
  EXPECT_EQ(Of(fsPlate).GetStressPoints(0)->IPL(), 18);
  // A beam's code is not shifted as a plate's is: with that shift 1, 2 and 3 become 17, 18 and 19,
  // so 2 could never come out.
  EXPECT_EQ(Of(fsBeam).GetStressPoints(1)->IPL(), 2);
  EXPECT_EQ(Node(fsBeam, 1).GetResult(RT::rtMzz), ResultValueOf("FSBEAMF", 1, 4));
  // The torsion moment has a block of its own with one value per node, so node 2 is simply value
  // 2.
  EXPECT_EQ(Node(fsBeam, 2).GetResult(RT::rtTorsionMoment), ResultValueOf("BM3TORS", 2));
  // Embedded beams, grout bodies, then cables share "FSEPILF": the cable's first node is record 3 + 3.
  EXPECT_EQ(Node(fsCable3D, 0).GetResult(RT::rtN), ResultValueOf("FSEPILF", 6, 0));
  // The grout body follows the embedded beam's three nodes, so its node 2 is record 3 + 2 = 5.
  EXPECT_EQ(Node(fsAnchorGroutBody, 2).GetResult(RT::rtTractionT), ResultValueOf("TEMBED_", 5, 2));
  // Envelopes skip the grout bodies.
  EXPECT_EQ(Node(fsCable3D, 0).GetResult(RT::rtT1_EMax), ResultValueOf("EP3FORX", 3, 11));
  // Geogrid stress points take three values each; the nodes their extrapolation.
  EXPECT_EQ(Of(fsGeoGrid).GetSPForces(1)->GetResult(RT::rtNyy), ResultValueOf("GTFOR__", 0, 4));
  // Interfaces: tractions from values 3 to 5 of six per node; the discontinuity's after both interfaces.
  EXPECT_EQ(Node(fsInterface, 1, 1).GetResult(RT::rtTrsz), ResultValueOf("FSINTFF", 7, 4));
  EXPECT_EQ(Node(fsDiscontinuity3D, 0).GetResult(RT::rtTrn), ResultValueOf("FSINTFF", 12, 3));
  EXPECT_EQ(Of(fsInterface).GetStressPoints(0)->Stress().Sxx, ResultValueOf("SIGIN00", 0));
  EXPECT_EQ(Of(fsInterface).GetStressPoints(0)->IPL(), 3);
  EXPECT_EQ(Of(fsInterface).GetStressPoints(0)->IPLHistory().Raw(), 2u + 4u);
  // Anchors.
  EXPECT_EQ(Node(fsNodeToNodeAnchor, 1).GetResult(RT::rtN), ResultValueOf("LINEFOR", 0));
  EXPECT_DOUBLE_EQ(Of(fsNodeToNodeAnchor).PreStress(), 80.0);
  TStructure& fixed = Of(fsPointSupport);
  EXPECT_TRUE(fixed.Enabled());
  EXPECT_DOUBLE_EQ(fixed.PSForce(), 250.0);
  // The vector is the anchor's force times its direction, here 250 along z.
  ExpectVector(fixed.Forces().Items(0)->GetResultVector(RV::rtvSpringForce), {0, 0, 250});
  EXPECT_DOUBLE_EQ(fixed.AnchorLength(), 12.0);
  EXPECT_DOUBLE_EQ(fixed.PreStress(), 250.0);
  EXPECT_DOUBLE_EQ(Of(fsCable3D).PreStress(), 40.0);
  // Summed phase displacements of plate node 5.
  ExpectVector(Node(fsPlate, 5).GetResultVector(RV::rtvSumPhaseDisplacements),
               {ResultValueOf("UTOTPHP", 5, 0), ResultValueOf("UTOTPHP", 5, 1), ResultValueOf("UTOTPHP", 5, 2)});
  // Wells, drains and added masses by chain 1.
  auto& well = dynamic_cast<TStructureWell&>(Of(fsWell));
  EXPECT_TRUE(well.Enabled());
  EXPECT_DOUBLE_EQ(well.QWell(), 5.0);
  EXPECT_DOUBLE_EQ(well.Head(), 2.5);
  EXPECT_DOUBLE_EQ(well.TotalDischarge(), 0.75);
  auto& drain = dynamic_cast<TStructureDrain&>(Of(fsDrain));
  EXPECT_TRUE(drain.Enabled());
  EXPECT_DOUBLE_EQ(drain.Head(), 4.5);
  EXPECT_DOUBLE_EQ(drain.TotalDischarge(), 0.5);
  auto& surface = dynamic_cast<TStructureSurfaceDrain&>(Of(fsSurfaceDrain));
  EXPECT_DOUBLE_EQ(surface.Head(), 3.5);
  EXPECT_DOUBLE_EQ(surface.TotalDischarge(), 0.25);
  auto& mass = dynamic_cast<TStructureAddedMass&>(Of(fsAddedMass));
  EXPECT_TRUE(mass.Enabled());
  EXPECT_DOUBLE_EQ(mass.NegativeWBL(), 3.5);
  // Loads: (1, 2, 3) at the point load, which is then active.
  TStructure& load = *All(fsPointLoad).front();
  EXPECT_TRUE(load.Enabled());
  ExpectVector(load.Forces().Items(0)->GetResultVector(RV::rtvLoad), {1, 2, 3});
  ExpectVector(load.Forces().Items(0)->GetResultVector(RV::rtvAppliedLoad), {0, 0, 0});
  // The water load is built anew from "FSEWPRC" with its loads.
  const std::vector<TStructure*> water = All(fsWDistLoad);
  // Exactly one: the load built from the step replaces the water load the model already had and is
  // not added beside it.
  ASSERT_EQ(water.size(), 1u);
  ExpectVector(water[0]->Forces().Items(1)->GetResultVector(RV::rtvWaterLoadRaw),
               {ResultValueOf("FSEWPRS", 1, 0), ResultValueOf("FSEWPRS", 1, 1), ResultValueOf("FSEWPRS", 1, 2)});
}

// --- plastic points -----------------------------------------------------------------------

TEST_F(StructureResultsTest, PlatePlasticCodesOneToThreeBecomeFailureDirections) {
  // Codes 1 to 3 are raised by 16. The other cases guard the limits of that shift: 0 and 5 pass
  // unchanged, and 18 must not be shifted a second time to 34.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0}, {1, 17}, {2, 18}, {3, 19}, {5, 5}, {18, 18}};
  for (const auto& [code, expected] : cases) {
    // Every stress point gets the same code, so the block keeps its right size and whichever point
    // is checked shows the mapping.
    FFiles.Step.Ints["PLATPLP"] =
        std::vector<std::int32_t>(static_cast<std::size_t>(Of(fsPlate).NrStressPoints()), code);
    ASSERT_EQ(Load(), std::vector<std::string>{});
    EXPECT_EQ(Of(fsPlate).GetStressPoints(2)->IPL(), expected) << code;
  }
}

TEST_F(StructureResultsTest, EmbeddedPlasticPointsShortForTheCablesFillTheEmbeddedBeams) {
  // 7 is a marker that differs from all values of the block, so finding it after the load proves
  // that the cable's point was not written.
  Of(fsCable3D).GetStressPoints(0)->SetIPL(7);
  FFiles.Step.Ints["EMBEPLP"] = {4, 5, 6};  // the embedded beam's two points, one of the cable's
  // The embedded beam's two points are served first and take 4 and 5. The cable needs two more
  // values and only the 6 is left, so the cable is refused as a whole, not filled halfway.
  EXPECT_EQ(Load(), SizeError("EMBEPLPI"));
  EXPECT_EQ(Of(fsEmbeddedPile).GetStressPoints(1)->IPL(), 5);
  EXPECT_EQ(Of(fsCable3D).GetStressPoints(0)->IPL(), 7);
}

// A step without a kind's block of plastic states states none of its points' (a point of the step before loses
// its state; none is elastic), and the plastic points stay offered while another kind's block holds states.
TEST_F(StructureResultsTest, MissingPlasticStatesLeaveThePointsWithoutAState) {
  for (const auto& [block, type] : {std::pair{"BEAMPLP", fsBeam}, std::pair{"PLATPLP", fsPlate},
                                    std::pair{"EMBEPLP", fsEmbeddedPile}, std::pair{"PLASGPS", fsInterface}}) {
    SCOPED_TRACE(block);
    // A fresh model and fresh blocks for every case; otherwise the blocks dropped by earlier
    // rounds would stay away and no block with states would remain for the last check.
    SetUp();
    // Gives the point a state before the load, so that HasIPL() being false afterwards shows that
    // the load took it away.
    Of(type).GetStressPoints(0)->SetIPL(9);
    Drop({block});
    ASSERT_EQ(Load(), std::vector<std::string>{});
    EXPECT_FALSE(Of(type).GetStressPoints(0)->HasIPL());
    EXPECT_TRUE(FModel->ResultData()->IsContourTypePresent(TContourType::ctPlasticPoint));
  }
}

// Each structure result is offered where the step stores one of the blocks it is read from; without them it is
// absent, not the 0 its records start with. A beam's local rotation about its axis is no step file's.
TEST_F(StructureResultsTest, StructureResultsAreOfferedWhereTheStepStoresTheirBlocks) {
  using enum TContourType;
  // One row of the table: Types must be present when the step has at least one of Blocks, and
  // absent when it has none of them.
  struct TCase {
    std::vector<const char*> Blocks;
    std::vector<TContourType> Types;
  };
  const TCase cases[] = {
      {{"FSBEAMF", "FSEPILF", "LINEFOR"}, {ctLinearStructureN}},
      {{"FSBEAMF", "FSEPILF"}, {ctLinearStructureQ12, ctLinearStructureM3}},
      {{"BM3TORS", "EP3TORS"}, {ctLinearStructureM1}},
      {{"BM3FORX", "EP3FORX"},
       {ctLinearStructureN_EnvelopeMin, ctLinearStructureQ13_EnvelopeMax, ctLinearStructureM1_EnvelopeMin,
        ctLinearStructureT1_EnvelopeMax}},
      {{"TEMBED_"}, {ctLinearStructureTskin, ctLinearStructureTlat2}},
      {{"RTOT_B3", "ROTTOT_"}, {ctPlateRotX, ctPlateRotZ, ctTorsionRotation}},
      {{"DRTOTB3", "DROTTOT"}, {ctIncPlateRotY}},
      {{"PLASGPS", "PLATPLP", "BEAMPLP", "EMBEPLP"}, {ctPlasticPoint}},
  };
  // Each row is loaded with all of its blocks, then with each block alone, then with none. For a
  // row of three blocks that makes 1 + 3 + 1 loads.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Blocks.front());
    const auto present = [&](bool AExpected) {
      for (const TContourType type : c.Types)
        EXPECT_EQ(FModel->ResultData()->IsContourTypePresent(type), AExpected) << ContourTypeIdentifiers()[type];
    };
    SetUp();
    ASSERT_EQ(Load(), std::vector<std::string>{});
    present(true);
    // Any one of the blocks holds them.
    for (std::size_t keep = 0; c.Blocks.size() > 1 && keep < c.Blocks.size(); ++keep) {
      // A row with a single block skips this loop, since keeping its only block is the full step
      // that was checked above.
      SetUp();
      for (std::size_t i = 0; i < c.Blocks.size(); ++i)
        if (i != keep) Drop({c.Blocks[i]});
      // Starts the result data empty, so the types found afterwards were offered by this load.
      FModel->ResultData()->Reset();
      ASSERT_EQ(Load(), std::vector<std::string>{});
      present(true);
    }
    SetUp();
    for (const char* block : c.Blocks) Drop({block});
    FModel->ResultData()->Reset();
    ASSERT_EQ(Load(), std::vector<std::string>{});
    present(false);
  }
  EXPECT_FALSE(FModel->ResultData()->IsContourTypePresent(ctPhi1));
  // The embedded beams' foot forces: with the feet's forces only.
  EXPECT_FALSE(FModel->ResultData()->IsContourTypePresent(ctFootForce));
  SetUp();
  // The feet are named by node number, here the embedded beam's first node, and "FSEPFOF" gives
  // the three force components of that one foot.
  FFiles.Step.Ints["FOOTFOR"] = {Of(fsEmbeddedPile).Nodes().Items(0).ID()};
  FFiles.Step.Floats["FSEPFOF"] = {1.0, 2.0, 3.0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(FModel->ResultData()->IsContourTypePresent(ctFootForce));
}

TEST_F(StructureResultsTest, AnEmptyInterfaceHistoryClearsEveryHistory) {
  // The block is present but empty, which is a valid way to say that no point has a history. A
  // block with some values must fit the number of interface points, so the three values further
  // down are a size error.
  FFiles.Step.Ints["IPLIHIS"] = {};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  for (const TStructureType type : {fsInterface, fsDiscontinuity3D})
    for (TStructure* s : FModel->GetStructureTypeList(type))
      for (std::int32_t k = 0; k < s->NrStressPoints(); ++k) EXPECT_EQ(s->GetStressPoints(k)->IPLHistory().Raw(), 0u);
  FFiles.Step.Ints["IPLIHIS"] = {1, 0, 1};
  EXPECT_EQ(Load(), SizeError("XXX.IPLIHISI"));
}

TEST_F(StructureResultsTest, AGeogridNodeTakesTheExtrapolationOfItsStressPoints) {
  // Equal stress points extrapolate to the same value at every node.
  FFiles.Step.Floats["GTFOR__"] = {4, -2, 0.5, 4, -2, 0.5, 4, -2, 0.5};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The extrapolation weights of a node add up to one, so equal points give back 4 and 0.5, but
  // only up to rounding; hence a tolerance and not an exact comparison.
  for (std::int32_t j = 0; j < 6; ++j) {
    EXPECT_NEAR(Node(fsGeoGrid, j).GetResult(RT::rtNxx), 4.0, 1e-12);
    EXPECT_NEAR(Node(fsGeoGrid, j).GetResult(RT::rtQxy), 0.5, 1e-12);
  }
  // A linear field along the first stress point's weight.
  FFiles.Step.Floats["GTFOR__"] = {3, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // Only the first stress point has an Nxx, so the weighted sum at node 0 shrinks to the one term
  // 3 × m[0][0]. Nyy is 0 at all points and stays exactly 0.
  const TExtrapolationMatrix m = GetNodeExtrapolationMatrix(TSoilElemType::set2DTriangle6Nodes);
  EXPECT_NEAR(Node(fsGeoGrid, 0).GetResult(RT::rtNxx), 3 * m[0][0], 1e-12);
  EXPECT_EQ(Node(fsGeoGrid, 0).GetResult(RT::rtNyy), 0.0);
}

// --- plates --------------------------------------------------------------------------------

TEST_F(StructureResultsTest, RotationsWithoutIncrementsSetOnlyTheTotals) {
  Drop({"DROTTOT"});
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Node(fsPlate, 0).GetResultVector(RV::rtvRot).X, ResultValueOf("ROTTOT_", 0, 0));
  // A record that was never set may read as NaN or as 0; both mean that the missing block wrote no
  // increment.
  EXPECT_TRUE(std::isnan(Node(fsPlate, 0).GetResultVector(RV::rtvdRot).X) ||
              Node(fsPlate, 0).GetResultVector(RV::rtvdRot).X == 0.0);
  // One plate needs 8 slots of three values, 24 in all. A block that is there but short is an
  // error, unlike the missing block above.
  FFiles.Step.Floats["DROTTOT"] = {1, 2, 3};
  EXPECT_EQ(Load(), SizeError("XXX.DROTTOTR"));
}

TEST_F(StructureResultsTest, TunnelContractionOfAPlateThatDoesNotExistStopsTheReading) {
  // A record is eight values: the plate's number counted from 1, the radius, then one contraction
  // for each of the six nodes. Node 5 therefore gets the last value, 6.
  FFiles.Phase.Floats["TUNCONT"] = {1, 2.5, 1, 2, 3, 4, 5, 6};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_DOUBLE_EQ(Node(fsPlate, 5).GetResult(RT::rtTunnelContraction), 6.0);
  EXPECT_DOUBLE_EQ(Node(fsPlate, 5).GetResult(RT::rtTunnelRadius), 2.5);
  // Plate number 0 is below the first plate. The valid record behind it carries values of its own,
  // a contraction of 1 and a radius of 9, so it would show if reading went on.
  FFiles.Phase.Floats["TUNCONT"] = {0, 9.0, 1, 2, 3, 4, 5, 6, 1, 9.0, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(Load(), std::vector<std::string>{"TUNCONTR.PlateNr does not exist"});
  // The record after the bad one (plate 1, contraction 1) is not read either.
  EXPECT_NE(Node(fsPlate, 5).GetResult(RT::rtTunnelContraction), 1.0);
  EXPECT_NE(Node(fsPlate, 5).GetResult(RT::rtTunnelRadius), 9.0);
}

// --- activity --------------------------------------------------------------------------------

TEST_F(StructureResultsTest, SignedMaterialNumbersSwitchStructuresAndSetTheirMaterial) {
  // A second plate on the first plate's nodes (new nodes would change the size of the node blocks).
  auto second = std::make_unique<TStructurePlate>(2);
  for (std::int32_t i = 0; i < 6; ++i) second->Nodes().SetItem(i, Of(fsPlate).Nodes().Items(i));
  FModel->StructureList().Add(std::move(second));
  // Without this the per-type list would still hold one plate, and Of(fsPlate, 1) would have
  // nothing to return.
  FModel->FillStructureTypeList();
  // The sign is the activity and the size is the material: 3 means on with material 3, -2 means
  // off with material 2.
  FFiles.Step.Ints["FSPLATS"] = {3, -2};
  // These blocks were sized for one plate, and with two plates they would be reported as the wrong
  // size before the activity could be checked.
  Drop({"FSPLATF", "BMFORNX", "BMFOR__", "BMFORMX", "ROTTOT_", "DROTTOT", "PLATPLP", "UTOTPHP"});
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(Of(fsPlate, 0).Enabled());
  EXPECT_EQ(Of(fsPlate, 0).MaterialID(), 3);
  EXPECT_FALSE(Of(fsPlate, 1).Enabled());
  EXPECT_EQ(Of(fsPlate, 1).MaterialID(), 2);

  // One value for two plates: the first is set, then the message stops the later readers.
  FFiles.Step.Ints["FSPLATS"] = {-4};
  // The well serves as a probe. The groundwater file would switch it on, as the full step shows,
  // so its staying off proves that the readers after the plates did not run.
  Of(fsWell).SetEnabled(false);
  EXPECT_EQ(Load(), SizeError("FSPLATS"));
  EXPECT_EQ(Of(fsPlate, 0).MaterialID(), 4);
  EXPECT_FALSE(Of(fsWell).Enabled());
}

TEST_F(StructureResultsTest, ActivityComesFromTheStepFileWhenItIsOpen) {
  // The phase file's -1 would switch the beam off. The open step file is the only source, so a
  // block missing there leaves the beam as it was and does not send the loader to the phase file.
  Drop({"FSBEAMS"});
  FFiles.Phase.Ints["FSBEAMS"] = {-1};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(Of(fsBeam).Enabled());
}

TEST_F(StructureResultsTest, APhaseStepRecordsItsEnabledStructuresWithoutCables) {
  // The two interfaces get different states, so exactly one of them may be recorded.
  FFiles.Step.Ints["FSINTFS"] = {0, -1};
  // The cable has a setting in the step, yet its recorded list must stay empty.
  FFiles.Step.Ints["CAB3SET"] = {1};
  WriteAll();
  // The step points to this phase, and loading the step fills the phase's lists of enabled
  // structures. The phase must therefore outlive the step.
  TPhaseResult phase(nullptr);
  TStepResult step(&phase, Step);
  TResult3DLoader loader(FModel.get(), &FDir);
  ASSERT_TRUE(loader.LoadStepResults(step));
  EXPECT_EQ(phase.GetEnabledStructures(fsInterface).Count(), 1);
  EXPECT_EQ(phase.GetEnabledStructures(fsInterface).Items(0), 1);
  EXPECT_EQ(phase.GetEnabledStructures(fsCable3D).Count(), 0);
  EXPECT_EQ(phase.GetEnabledStructures(fsPlate).Count(), 1);
}

// --- anchors ---------------------------------------------------------------------------------

TEST_F(StructureResultsTest, FixedEndAnchorsTakeStateForceDirectionAndLength) {
  // State 0 switches the anchor off, but its force, direction and node are still read. The force
  // vector is 100 × (0, 0.6, 0.8) = (0, 60, 80).
  FFiles.Step.Ints["FSSUP1S"] = {0};
  FFiles.Phase.Floats["SPRIDIR"] = {0, 0.6, 0.8};
  FFiles.Step.Floats["FSSUP1F"] = {100};
  FFiles.Step.Ints["FSSUP1C"] = {5};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  TStructure& anchor = Of(fsPointSupport);
  EXPECT_FALSE(anchor.Enabled());
  ExpectVector(anchor.Forces().Items(0)->GetResultVector(RV::rtvSpringForce), {0, 60, 80});
  EXPECT_EQ(anchor.Nodes().Items(0).ID(), 5);
  // Without a force the direction itself.
  Drop({"FSSUP1F"});
  FFiles.Step.Ints["FSSUP1C"] = {999};  // names no node: the anchor keeps its node
  ASSERT_EQ(Load(), std::vector<std::string>{});
  ExpectVector(anchor.Forces().Items(0)->GetResultVector(RV::rtvSpringForce), {0, 0.6, 0.8});
  EXPECT_EQ(anchor.Nodes().Items(0).ID(), 5);
  EXPECT_DOUBLE_EQ(anchor.AnchorLength(), 12.0);
  FFiles.Phase.Floats["FIXANCH"] = {7};
  EXPECT_EQ(Load(), SizeError("XXX.FIXANCHR"));
}

TEST_F(StructureResultsTest, PrestressPairsSetThePrestressWhenFlagged) {
  // Both cases store 250. With flag 0 the prestress becomes 0, not the stored value, and it does
  // not keep an earlier one either.
  const std::pair<double, double> cases[] = {{0, 250}, {1, 250}};
  for (const auto& [flag, value] : cases) {
    FFiles.Phase.Floats["PRSTRFE"] = {flag, value};
    ASSERT_EQ(Load(), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(Of(fsPointSupport).PreStress(), flag > 0 ? value : 0.0);
  }
  // Three values cannot be split into pairs of flag and value, so the block is refused.
  FFiles.Phase.Floats["PRSTRFE"] = {1, 250, 1};
  EXPECT_EQ(Load(), SizeError("LXX.PRSTRFER"));
}

TEST_F(StructureResultsTest, ACableBeyondThePrestressPairsIsASizeError) {
  // Chain number n reads pair n, counted from 1. Chain 4 would need values 7 and 8 of a block of
  // six, so the load reports the size and the cable keeps the 5 set here.
  Of(fsCable3D).SetChainNo(4);
  Of(fsCable3D).SetPreStress(5);
  FFiles.Phase.Floats["PRSTRCA"] = {1, 10, 1, 20, 1, 30};
  EXPECT_EQ(Load(), SizeError("LXX.PRSTRCAR"));
  EXPECT_DOUBLE_EQ(Of(fsCable3D).PreStress(), 5.0);
  // Chain 3 is the last that fits: its pair is (1, 30).
  Of(fsCable3D).SetChainNo(3);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_DOUBLE_EQ(Of(fsCable3D).PreStress(), 30.0);
}

// --- embedded beams and interfaces ----------------------------------------------------------

TEST_F(StructureResultsTest, EmbeddedForcesOneShortFillAllButTheLastRecord) {
  // Embedded beam, grout body and cable have three nodes each, so the block is nine records of
  // five values. With 44 of 45 left, record 8, the cable's node 2, is incomplete and stays unset,
  // while record 7 is still filled.
  std::vector<double>& forces = FFiles.Step.Floats["FSEPILF"];
  forces.pop_back();
  EXPECT_EQ(Load(), SizeError("FSEPILF"));
  EXPECT_EQ(Node(fsCable3D, 1).GetResult(RT::rtMzz), ResultValueOf("FSEPILF", 7, 4));
  EXPECT_TRUE(std::isnan(Node(fsCable3D, 2).GetResult(RT::rtN)) || Node(fsCable3D, 2).GetResult(RT::rtN) == 0.0);
}

TEST_F(StructureResultsTest, WithoutGroutBodiesTheCablesFollowTheEmbeddedBeams) {
  FModel->StructureList().RemoveFromList(fsAnchorGroutBody);
  FModel->FillStructureTypeList();
  // With the grout body gone six records remain, so the blocks shared by these structures must
  // shrink to 3 + 3 or they would be the wrong size. The cable then starts at record 3, not 6.
  FFiles.Step.Floats["FSEPILF"] = ResultValues("FSEPILF", 6, 5);
  FFiles.Step.Floats["TEMBED_"] = ResultValues("TEMBED_", 6, 3);
  FFiles.Step.Floats["UEMBED_"] = ResultValues("UEMBED_", 6, 3);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Node(fsCable3D, 0).GetResult(RT::rtN), ResultValueOf("FSEPILF", 3, 0));
}

TEST_F(StructureResultsTest, InterfaceFlowChangesTheSignOfItsFirstComponent) {
  std::vector<double>& flow = FFiles.Step.Floats["QINTNS_"];
  // All other values are zero, so a flow read from the wrong place would show, and the second
  // interface has no flow at all.
  std::fill(flow.begin(), flow.end(), 0.0);
  flow[0] = 2.0;
  // Both interfaces start switched off, so the first being enabled after the load is the work of
  // this load of a single result group.
  Of(fsInterface).SetEnabled(false);
  Of(fsInterface, 1).SetEnabled(false);
  WriteAll();
  TResult3DLoader loader(FModel.get(), &FDir);
  ASSERT_TRUE(loader.LoadResultGroups(ResultGroupSetOf({14})));
  ExpectVector(Node(fsInterface, 0).GetResultVector(RV::rtvWaterFlow), {-2, 0, 0});
  EXPECT_TRUE(Of(fsInterface).Enabled());
  EXPECT_FALSE(Of(fsInterface, 1).Enabled());
  // A full load with the flow group loaded keeps the flow its new force records.
  FModel->SetLoadedResultGroups(ResultGroupSetOf({14}));
  ASSERT_EQ(Load(), std::vector<std::string>{});
  ExpectVector(Node(fsInterface, 0).GetResultVector(RV::rtvWaterFlow), {-2, 0, 0});
}

TEST_F(StructureResultsTest, AMeshPreviewZeroesTheInterfaceTractions) {
  // The first load, of calculation results, fills the tractions. The zeros after the second load
  // are therefore written by the preview and are not just records that were never filled.
  ASSERT_EQ(Load(), std::vector<std::string>{});
  SetCallType(TCallType::cltPreview);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(Node(fsInterface, 3).GetResult(RT::rtTrn), 0.0);
  EXPECT_EQ(Node(fsDiscontinuity3D, 0).GetResult(RT::rtTrs), 0.0);
}

// --- wells, drains and added masses ---------------------------------------------------------

TEST_F(StructureResultsTest, AWellBeyondItsValuesIsSwitchedOff) {
  auto& well = dynamic_cast<TStructureWell&>(Of(fsWell));
  // The block has two pairs of discharge and head, and chain 3 would be the third. This is no
  // error: the well is switched off and keeps the discharge of 1.5 it had.
  well.SetChainNo(3);
  well.SetQWell(1.5);
  FFiles.Water.Floats["WELLSPR"] = {5, 2.5, 6, 3.5};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(well.Enabled());
  EXPECT_DOUBLE_EQ(well.QWell(), 1.5);
}

TEST_F(StructureResultsTest, AddedMassesWithoutWaterOnBothSidesAreOff) {
  // With 1e30 on both sides the mass is off; one other value, here 2.0 on the negative side, is
  // enough to switch it on.
  const std::pair<double, bool> cases[] = {{1e30, false}, {2.0, true}};
  for (const auto& [negative, on] : cases) {
    FFiles.Water.Floats["WESMASS"] = {1e30, negative};
    ASSERT_EQ(Load(), std::vector<std::string>{});
    EXPECT_EQ(Of(fsAddedMass).Enabled(), on) << negative;
  }
  // Chain numbers start at 1, so 0 names no values. The block still holds the pair that switched
  // the mass on in the last case, so it is the chain number alone that turns it off.
  Of(fsAddedMass).SetChainNo(0);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(Of(fsAddedMass).Enabled());
}

TEST_F(StructureResultsTest, ADrainBeyondItsHeadsIsOffAndChainsBelowOneReadNothing) {
  // Chain 2 has an activity of 1 but only one head is stored. The missing head decides: the drain
  // is off and has no discharge, with no message.
  FFiles.Water.Ints["DRAINLA"] = {0, 1};
  FFiles.Water.Floats["DRAINLH"] = {4.5};
  Of(fsDrain).SetChainNo(2);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(Of(fsDrain).Enabled());
  EXPECT_DOUBLE_EQ(dynamic_cast<TStructureDrain&>(Of(fsDrain)).TotalDischarge(), 0.0);
  Of(fsSurfaceDrain).SetChainNo(-1);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(Of(fsSurfaceDrain).Enabled());
}

// --- loads -----------------------------------------------------------------------------------

TEST_F(StructureResultsTest, PointLoadsOfSixValuesPerNodeCarryMoments) {
  // Four point loads built from the step's node list: 24 values are forces and moments, 12 forces only.
  FFiles.Step.Ints["FSLOA1C"] = {1, 2, 3, 4};
  std::vector<double> values(24);
  // The values count up from 1, so each shows its position. The fourth load starts at 6 × 3 = 18
  // and reads 19 to 24; with twelve values it starts at 3 × 3 = 9 and reads 10 to 12.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i + 1);
  FFiles.Step.Floats["FSLOAD1"] = values;
  ASSERT_EQ(Load(), std::vector<std::string>{});
  ASSERT_EQ(All(fsPointLoad).size(), 4u);
  ASSERT_EQ(FModel->GetStructureTypeList(fsPointLoad).Count(), 4);
  TStructureForces& last = *All(fsPointLoad)[3]->Forces().Items(0);
  ExpectVector(last.GetResultVector(RV::rtvLoad), {19, 20, 21});
  ExpectVector(last.GetResultVector(RV::rtvMoment), {22, 23, 24});
  values.resize(12);
  FFiles.Step.Floats["FSLOAD1"] = values;
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // Fetched again because each load of the step builds the point loads anew; the reference taken
  // above belongs to the earlier ones.
  TStructureForces& forcesOnly = *All(fsPointLoad)[3]->Forces().Items(0);
  ExpectVector(forcesOnly.GetResultVector(RV::rtvLoad), {10, 11, 12});
  ExpectVector(forcesOnly.GetResultVector(RV::rtvMoment), {0, 0, 0});
  // A load whose vectors are all below 1e-5 stays off.
  std::fill(values.begin() + 9, values.end(), 1e-7);
  FFiles.Step.Floats["FSLOAD1"] = values;
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(All(fsPointLoad)[2]->Enabled());
  EXPECT_FALSE(All(fsPointLoad)[3]->Enabled());
  // Four values for four loads is one per node, neither three nor six.
  FFiles.Step.Floats["FSLOAD1"] = {1, 2, 3, 4};
  EXPECT_EQ(Load(), std::vector<std::string>{"The number of loads differs from the number of expected loads."});
}

TEST_F(StructureResultsTest, EmptyAppliedLoadsAreZeroButEmptyPreviousLoadsAreAnError) {
  FFiles.Step.Floats["APLOAD1"] = {};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  ExpectVector(All(fsPointLoad).front()->Forces().Items(0)->GetResultVector(RV::rtvAppliedLoad), {0, 0, 0});
  FFiles.Step.Floats["FSLOA01"] = {};
  EXPECT_EQ(Load(),
            std::vector<std::string>{"The number of previous loads differs from the number of expected loads."});
  // The block is removed, not filled: a missing block of previous loads is accepted, which lets
  // the load get as far as the dynamic loads and their two values instead of three.
  FFiles.Step.Floats.erase("FSLOA01");
  FFiles.Step.Floats["DYLOAD1"] = {1, 2};
  EXPECT_EQ(Load(), std::vector<std::string>{"The number of dynamic loads differs from the number of expected loads."});
}

TEST_F(StructureResultsTest, MovingLoadPathsMarkALoadWhenBothAreSet) {
  // Two path numbers per load. A negative first path leaves the load unmoving, while 0 counts as a
  // path, so the test for "set" is not a test for "not zero".
  FFiles.Phase.Ints["MVLOAD1"] = {-1, 4};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(dynamic_cast<TStructureLoad&>(*All(fsPointLoad).front()).IsMovingLoad());
  FFiles.Phase.Ints["MVLOAD1"] = {0, 4};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(dynamic_cast<TStructureLoad&>(*All(fsPointLoad).front()).IsMovingLoad());
  FFiles.Phase.Ints["MVLOAD1"] = {0};
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong number of moving load paths."});
}

TEST_F(StructureResultsTest, WithoutMovedCoordinatesEnabledLoadsTakeTheirNodes) {
  // Zero forces switch the line load off, so that an enabled and a disabled load can be compared:
  // the first takes its node's coordinates, the second keeps an unset record.
  FFiles.Step.Floats["FSLOAD3"] = std::vector<double>(FFiles.Step.Floats["FSLOAD3"].size(), 0.0);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  TStructure& point = *All(fsPointLoad).front();
  ExpectVector(point.Forces().Items(0)->GetResultVector(RV::rtvMovedCoordinate), point.Nodes().Items(0).Coord());
  TStructure& line = *All(fsLineLoad).front();
  EXPECT_FALSE(line.Enabled());
  const TQvxPointRec unset = line.Forces().Items(0)->GetResultVector(RV::rtvMovedCoordinate);
  EXPECT_TRUE(std::isnan(unset.X) || unset.X == 0.0);
  // One coordinate triple for the single point load; when the block is present it wins over the
  // node's own position.
  FFiles.Step.Floats["CODYNL1"] = {7, 8, 9};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  ExpectVector(All(fsPointLoad).front()->Forces().Items(0)->GetResultVector(RV::rtvMovedCoordinate), {7, 8, 9});
}

TEST_F(StructureResultsTest, APreviewBuildsSurfaceAndLineLoadsFromThePhaseFile) {
  const std::vector<TStructure*> line = All(fsLineLoad);
  // A definition starts with one leading value, then names the nodes of the line. They are taken
  // from the existing line load, so they are known to form a valid line.
  std::vector<std::int32_t> definition = {-1};
  for (std::int32_t k = 0; k < 3; ++k) definition.push_back(line.front()->GetConnec(k));
  FFiles.Phase.Ints["FSLOA3C"] = definition;
  FFiles.Phase.Floats["FSLOAD3"] = {0, 0, 1, 0, 0, 2, 0, 0, 3};
  const std::vector<TStructure*> water = All(fsWDistLoad);
  // The record is eight values: the leading one, the six nodes of a face and a closing one.
  // Borrowing the water load's nodes gives a face that exists in the mesh, and 18 load values are
  // three for each node.
  std::vector<std::int32_t> face = {-1};
  for (std::int32_t k = 0; k < 6; ++k) face.push_back(water.front()->GetConnec(k));
  face.push_back(0);
  FFiles.Phase.Ints["FSDLOAC"] = face;
  FFiles.Phase.Floats["FSDLOAD"] = std::vector<double>(18, 1.0);
  SetCallType(TCallType::cltPreview);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  ASSERT_EQ(All(fsDistLoad).size(), 1u);
  EXPECT_TRUE(All(fsDistLoad).front()->Enabled());
  ExpectVector(All(fsLineLoad).front()->Forces().Items(2)->GetResultVector(RV::rtvLoad), {0, 0, 3});
}

TEST_F(StructureResultsTest, ResultsWithoutSurfaceLoadValuesSwitchTheSurfaceLoadsOff) {
  // The model has no surface load of its own, so one is built with the same eight-value record and
  // registered in the per-type list. The files get no values for it.
  TStructureBuilder& builder = FModel->StructureBuilder();
  const std::vector<TStructure*> water = All(fsWDistLoad);
  std::vector<std::int32_t> face = {-1};
  for (std::int32_t k = 0; k < 6; ++k) face.push_back(water.front()->GetConnec(k));
  face.push_back(0);
  builder.SetDistLoads(face);
  builder.BuildDistLoads();
  FModel->FillStructureTypeList();
  TStructure& surface = *All(fsDistLoad).front();
  // Gives the surface load force records, so the count of 0 after the load shows that they were
  // removed and not merely never made.
  surface.CreateForces();
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_FALSE(surface.Enabled());
  EXPECT_EQ(surface.Forces().Count(), 0);
  surface.SetEnabled(true);
  // Missing values switch a surface load off only when results are read; for a generated mesh the
  // load keeps the state it had.
  SetCallType(TCallType::cltGeneratedMesh);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_TRUE(surface.Enabled());
}

// --- prescribed displacements ---------------------------------------------------------------

TEST_F(StructureResultsTest, PrescribedDisplacementsSumPerNodeInAscendingNodeOrder) {
  // Records of four: node number, then x, y and z. Node 12 occurs twice and sums to 0.01 + 0.02,
  // node 999 does not exist and is passed over, and node 4 is all zero. The nodes are out of order
  // on purpose, as the numbering follows the node numbers.
  FFiles.Step.Floats["DISPLA2"] = {12, 0.01, 0, 0, 3, 0, 0.5, 0, 12, 0.02, 0, 0, 999, 1, 1, 1, 4, 0, 0, 0};
  // The integer block names the nodes and the float block of the same name holds three forces for
  // each. Node 12 already has a prescribed displacement and gets its reaction added; node 7 has
  // none and gets a structure of its own.
  FFiles.Step.Ints["BFORCES"] = {12, 7};
  FFiles.Step.Floats["BFORCES"] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  const std::vector<TStructure*> prescribed = All(fsPrediscDispl);
  // Node 3 (1), node 12 (2), and the reaction at node 7 numbered after them (3); node 4 prescribes nothing.
  ASSERT_EQ(prescribed.size(), 3u);
  EXPECT_EQ(prescribed[0]->ID(), 1);
  EXPECT_EQ(prescribed[0]->Nodes().Items(0).ID(), 3);
  EXPECT_EQ(prescribed[1]->ID(), 2);
  ExpectVector(prescribed[1]->Forces().Items(0)->GetResultVector(RV::rtvPrescribedDisplacement), {0.03, 0, 0});
  ExpectVector(prescribed[1]->Forces().Items(0)->GetResultVector(RV::rtvReactionForce), {1, 2, 3});
  EXPECT_EQ(prescribed[2]->ID(), 3);
  EXPECT_EQ(prescribed[2]->Nodes().Items(0).ID(), 7);
  ExpectVector(prescribed[2]->Forces().Items(0)->GetResultVector(RV::rtvReactionForce), {4, 5, 6});
  // Three values serve one node while two are named, so the message blames both blocks.
  FFiles.Step.Floats["BFORCES"] = {1, 2, 3};
  EXPECT_EQ(Load(), SizeError("XXX.BFORCESI and XXX.BFORCESR"));
}

TEST_F(StructureResultsTest, DynamicPrescribedDisplacementsAddToTheStaticOnesOfTheirNodes) {
  FFiles.Step.Floats["DISPLA2"] = {12, 0.01, 0, 0};
  // Step file: records of 4 values; node 5 has only a dynamic one.
  FFiles.Step.Floats["DYDISP2"] = {12, 0, 0.2, 0, 5, 0, 0, -0.1};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  const std::vector<TStructure*> prescribed = All(fsPrediscDispl);
  ASSERT_EQ(prescribed.size(), 2u);
  EXPECT_EQ(prescribed[0]->Nodes().Items(0).ID(), 5);
  ExpectVector(prescribed[0]->Forces().Items(0)->GetResultVector(RV::rtvPrescribedDisplacement), {0, 0, -0.1});
  ExpectVector(prescribed[1]->Forces().Items(0)->GetResultVector(RV::rtvPrescribedDisplacement), {0.01, 0.2, 0});
}

TEST_F(StructureResultsTest, DynamicPrescribedDisplacementsOfThePhaseFileComeInRecordsOfSeven) {
  FFiles.Step.Floats["DISPLA2"] = {12, 0.01, 0, 0};
  // Only in the phase file: records of 7 values, of which the first four count.
  FFiles.Phase.Floats["DYDISP2"] = {12, 0, 0.3, 0, 9, 9, 9, 5, 0, 0, 0, 9, 9, 9};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  const std::vector<TStructure*> prescribed = All(fsPrediscDispl);
  ASSERT_EQ(prescribed.size(), 1u);
  EXPECT_EQ(prescribed[0]->Nodes().Items(0).ID(), 12);
  ExpectVector(prescribed[0]->Forces().Items(0)->GetResultVector(RV::rtvPrescribedDisplacement), {0.01, 0.3, 0});
}

TEST_F(StructureResultsTest, NodeNumbersThatNameNoNodeMakeNoPrescribedDisplacement) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The node numbers are stored as floating-point values. Converting NaN or 1e12 to a 32-bit
  // integer is undefined in C++, so the range must be checked before the conversion, not after it.
  FFiles.Step.Floats["DISPLA2"] = {nan, 1, 0, 0, -3, 1, 0, 0, 1e12, 1, 0, 0, 2.5, 0.1, 0, 0};
  // Neither number names a node, but the sizes agree with 2 × 3 forces, so the reactions are
  // passed over without a message.
  FFiles.Step.Ints["BFORCES"] = {0, 1000000};
  FFiles.Step.Floats["BFORCES"] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  const std::vector<TStructure*> prescribed = All(fsPrediscDispl);
  ASSERT_EQ(prescribed.size(), 1u);
  EXPECT_EQ(prescribed[0]->Nodes().Items(0).ID(), 2);  // 2.5 rounds half to even
}

// --- water loads, connections and rigid bodies ----------------------------------------------

TEST_F(StructureResultsTest, WaterLoadsComeFromTheGroundwaterFileWhenTheStepHasNone) {
  // The node list must be copied before Drop() removes it from the step. The values are made under
  // another name, so they differ from the step's and show which file was read.
  FFiles.Water.Ints["FSEWPRC"] = FFiles.Step.Ints["FSEWPRC"];
  FFiles.Water.Floats["FSEWPRS"] = ResultValues("WATER", 6, 3);
  Drop({"FSEWPRC", "FSEWPRS"});
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(All(fsWDistLoad).front()->Forces().Items(5)->GetResultVector(RV::rtvWaterLoadRaw).Z,
            ResultValueOf("WATER", 5, 2));
  // The node list alone is not enough: once it announces water loads, their values must be there
  // too.
  FFiles.Water.Floats.erase("FSEWPRS");
  EXPECT_EQ(Load(), std::vector<std::string>{"Unable to find WXX.FSEWPRSR"});
}

TEST_F(StructureResultsTest, TheWaterLoadToggleTakesTheFloatBlockOfTheNodeListsName) {
  // The float block takes the name of the integer node list, which stays in place beside it.
  // Without the setting this is no substitute for "FSEWPRS", and the load reports the missing
  // block.
  FFiles.Step.Floats["FSEWPRC"] = FFiles.Step.Floats["FSEWPRS"];
  Drop({"FSEWPRS"});
  EXPECT_EQ(Load(), std::vector<std::string>{"Unable to find XXX.FSEWPRSR"});
  SetHiddenSetting("VISTAR_READ_WATERLOADS_TRY_FSEWPRCR", true);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  EXPECT_EQ(All(fsWDistLoad).front()->Forces().Items(0)->GetResultVector(RV::rtvWaterLoadRaw).X,
            ResultValueOf("FSEWPRS", 0, 0));
}

// One load returns all three messages, so a bad connection block does not stop the reading of the
// next one, unlike the plate activity block.
TEST_F(StructureResultsTest, ConnectionBlocksOfTheWrongSizeAreReportedTogether) {
  FFiles.Phase.Ints["CONNECC"] = {1, 2, 3, 4};
  FFiles.Phase.Ints["CONNEC3"] = {0, 0, 0, 0, 0, 0};
  FFiles.Phase.Floats["CONNEC3"] = std::vector<double>(17, 0.0);
  // The parameters fit neither their own record length nor the connection count.
  EXPECT_EQ(Load(), (std::vector<std::string>{"Wrong size of LXX.CONNECCI", "Wrong size of LXX.CONNEC3R",
                                              "Wrong size of LXX.CONNEC3R"}));
}

TEST_F(StructureResultsTest, RigidBodyNodesOnlyInThePhaseFileRebuildWithoutNodeLists) {
  FFiles.Phase.Floats["RIGBODC"] = std::vector<double>(21, 0.0);
  // Pairs, each starting with a node number, so two nodes are named here: 5 and 6. The body built
  // further down has a node count of 2 accordingly.
  FFiles.Phase.Ints["RIGBODN"] = {5, 0, 6, 0};
  FFiles.Phase.Ints["RIGENTS"] = {1, 0};
  FFiles.Step.Floats["RIGINFO"] = std::vector<double>(48, 0.0);
  ASSERT_EQ(Load(), std::vector<std::string>{});
  // The phase file's pairs mark the nodes as rigid but build no body; only pairs in the step file
  // do that.
  EXPECT_TRUE(All(fsRigidBody).empty());
  EXPECT_FALSE(FModel->GetStructureExists(fsRigidBody));
  EXPECT_TRUE(FModel->RigidBodyInfo().IsRigid(FModel->Nodes().Get(5)));
  // With the pairs in the step file the body gets its nodes.
  FFiles.Step.Ints["RIGBODN"] = {5, 0, 6, 0};
  ASSERT_EQ(Load(), std::vector<std::string>{});
  ASSERT_EQ(All(fsRigidBody).size(), 1u);
  EXPECT_EQ(All(fsRigidBody).front()->Nodes().Count(), 2);
}

// --- a box whose outer faces carry plates ----------------------------------------------------

TEST(BoxPlateResultsTest, EveryOuterFacePlateTakesItsForcesRotationsAndActivity) {
  ScopedToggles toggles;
  ScopedTempFolder folder;
  TProjectFolder project{folder.Folder(), "box"};
  TProjectDir dir{project.ProjectFile(), "", omNormal};
  std::unique_ptr<TDataModel> model = CreateDataModel();
  const TBoxSize size{2, 1, 2};
  BuildBoxModel(*model, size, 1);
  model->GenInfo()->SetNrSoilElements(model->SoilElementList().Count());
  model->GenInfo()->SetNrNodes(model->Nodes().Count());
  model->ResetStateParameterCounts();
  const std::int32_t plates = AddOuterFacePlates(*model, size);
  // Each square of the surface is two triangles and each face has an opposite one: 2 × 2 × (2 + 4
  // + 2) = 32 plates.
  ASSERT_EQ(plates, 2 * 2 * (2 * 1 + 2 * 2 + 1 * 2));
  model->SetCallType(TCallType::cltCalculationResults);
  model->SetStepNr(Step);
  model->SetLFile(1);
  model->SetWFile(1);
  TStructureFiles files = StructureFiles3DOf(*model, Step);
  AddStructureBlocks3D(files, *model);
  files.Step.Ints["FSPLATS"] = std::vector<std::int32_t>(static_cast<std::size_t>(plates), 2);
  // Only the last plate is off and has another material, so an activity block read one plate out
  // of place would show at the end of the list.
  files.Step.Ints["FSPLATS"].back() = -3;
  WriteBlockFile(StepFileName(project, Step), files.Step);
  WriteBlockFile(PhaseFileName(project, 1), files.Phase);
  WriteBlockFile(GroundwaterFileName(project, 1), files.Water);
  TResult3DLoader loader(model.get(), &dir);
  ASSERT_TRUE(loader.Load()) << loader.ErrorText();
  const TStructureList& list = model->GetStructureTypeList(fsPlate);
  ASSERT_EQ(list.Count(), plates);
  // The last plate's last node is node record 6 × plates − 1 of the node blocks.
  const TStructure& last = *list.Items(plates - 1);
  // For 32 plates this is record 191. Checking the very last record catches an offset that drifts
  // from plate to plate, which a model with a single plate cannot show.
  const std::uint64_t record = 6 * static_cast<std::uint64_t>(plates) - 1;
  EXPECT_EQ(last.Forces().Items(5)->GetResult(RT::rtNyy), ResultValueOf("FSPLATF", record, 1));
  EXPECT_EQ(last.Forces().Items(5)->GetResult(RT::rtQxy_EMin), ResultValueOf("BMFORNX", record, 4));
  // Stress points count three to a plate, so the last one is record 3 × 32 - 1 = 95.
  EXPECT_EQ(last.GetSPForces(2)->GetResult(RT::rtMxx),
            ResultValueOf("BMFOR__", 3 * static_cast<std::uint64_t>(plates) - 1, 5));
  // Rotations have eight slots per plate although a plate has six nodes, so two slots are skipped
  // each time: node 5 of the last plate is record 8 × 31 + 5 = 253, not 191.
  EXPECT_EQ(last.Forces().Items(5)->GetResultVector(RV::rtvdRot).Y,
            ResultValueOf("DROTTOT", 8 * static_cast<std::uint64_t>(plates - 1) + 5, 1));
  EXPECT_FALSE(last.Enabled());
  EXPECT_EQ(last.MaterialID(), 3);
  EXPECT_TRUE(list.Items(0)->Enabled());
  EXPECT_EQ(last.GetStressPoints(0)->IPL(), 18);
}

}  // namespace result_3d_structure_results_test
}  // namespace qvx
