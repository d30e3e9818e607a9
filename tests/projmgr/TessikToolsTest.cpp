/*
 * Runs TTessikTools against a recording in-memory library and checks what it builds, what it
 * refuses and what it copies into the data model. The file tests register a mesh, results or
 * project under a file path, call the tool with that path, and then read the recorded library
 * call. The apply tests skip the paths: they fill a results object directly and look at the model
 * afterwards. Toggle files and registrations must be in place before the call they are meant to
 * influence.
 */
#include "project/manager/TessikTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/ScopedVistarLibrary.h"

using namespace qvx;

namespace tessik_tools_test {

constexpr const char* kRootGuid = "{6B1F4C2A-0000-4000-8000-0000000000AB}";

class TessikToolsTest : public ::testing::Test {
protected:
  // The toggle is on for every test by default; a test of the off state has to remove the file
  // itself.
  TessikToolsTest()
      : FProject(FFolder.Folder(), "kernel"),
        FDir(std::make_unique<TProjectDir>(FProject.ProjectFile(), "", omNormal)) {
    FToggles.CreateToggleFile("VISTAR_TESSIK");
  }

  // FModel stays null until this runs, so a test that needs a model must call it first. The file
  // tests do without one.
  void BuildModel() {
    FModel = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*FModel);
  }

  // Declaration order matters: FProject takes its folder from FFolder, and FDir its project file
  // from FProject. Destruction runs backwards, so the folder outlives both.
  test::ScopedToggles FToggles;
  test::ScopedTempFolder FFolder;
  test::TProjectFolder FProject;
  std::unique_ptr<TProjectDir> FDir;
  test::ScopedVistarLibrary FVistar;
  TTessikTools FTools;
  std::unique_ptr<TDataModel> FModel;
};

TEST_F(TessikToolsTest, ToggleOffBuildsNothingAndEmptiesTheOutputs) {
  FToggles.RemoveToggleFile("VISTAR_TESSIK");
  // The data file exists and is registered for mesh and results, so the refusals below come from
  // the toggle and not from missing input.
  const std::string dat = FProject.WriteDataFile(".dat");
  FVistar.AddMesh(dat);
  FVistar.AddResults(dat);
  // The outputs start filled, here and for the results below, because a null or empty start could
  // not show that a refusal clears them.
  std::shared_ptr<IMesh> mesh = AdoptVistarObject<IMesh>(TVistarMemoryMesh::Create());
  std::string fileName = "stale";
  EXPECT_FALSE(
      FTools.ConstructTessikMeshInterface(*FDir, TCallType::cltCalculationResults, "Phase_1", mesh, fileName, true));
  EXPECT_EQ(mesh, nullptr);
  EXPECT_EQ(fileName, "");
  std::shared_ptr<IResults> results = AdoptVistarObject<IResults>(TVistarMemoryResults::Create());
  EXPECT_FALSE(
      FTools.ConstructTessikResultsInterface(dat, "Phase_1", TCallType::cltCalculationResults, 1, results, true));
  EXPECT_EQ(results, nullptr);
  EXPECT_EQ(FVistar.Library().CallCount(), 0);
}

TEST_F(TessikToolsTest, MeshFileFollowsTheCallTypeAndMustExist) {
  struct TCase {
    TCallType CallType;
    bool MPM;
    std::string Extension;
  };
  const std::vector<TCase> cases = {
      {TCallType::cltGeneratedMesh, false, ".RuvexVistar"},
      {TCallType::cltMeshPointSelection, false, ".RuvexVistar"},
      {TCallType::cltGeneratedMeshUnnamed, true, ".SoilMesh"},
      {TCallType::cltCalculationResults, false, ".dat"},
      {TCallType::cltCurveResults, true, ".dat"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Extension + (c.MPM ? " (MPM)" : ""));
    if (c.MPM) FToggles.CreateToggleFile("MPM_MODE");
    // The toggle file changes between rows, so a value cached by an earlier row would pick the
    // wrong extension for this one.
    GetRuntimeSettings().Clear();  // the toggle cache
    // Cuts the four characters of ".dat" and adds the extension of the row: "x/data.dat" becomes
    // "x/data.SoilMesh" for the unnamed mesh in MPM mode.
    const std::string expected = FDir->DAT().substr(0, FDir->DAT().size() - 4) + c.Extension;
    std::shared_ptr<IMesh> mesh;
    std::string fileName;
    // Asked before the file is written, so this call must fail; the same question succeeds once
    // the file exists and is registered.
    EXPECT_FALSE(FTools.ConstructTessikMeshInterface(*FDir, c.CallType, "Phase_1", mesh, fileName, true));
    test::WriteBytesFile(expected, "mesh");
    FVistar.AddMesh(expected);
    ASSERT_TRUE(FTools.ConstructTessikMeshInterface(*FDir, c.CallType, "Phase_1", mesh, fileName, false));
    EXPECT_NE(mesh, nullptr);
    EXPECT_EQ(fileName, expected);
    const auto call = FVistar.Library().LastCall();
    EXPECT_EQ(call.Function, "CreateMesh");
    EXPECT_EQ(call.Text, "Phase_1");
    EXPECT_EQ(call.Value, 0);  // a plane model
    // Some rows share an extension, such as the first two. A file left behind would make the next
    // row's first call find a mesh it expects to be missing.
    std::filesystem::remove(expected);
    FToggles.RemoveToggleFile("MPM_MODE");
  }
}

TEST_F(TessikToolsTest, ResultsForCalculationProjectAndCurveCallTypesOnly) {
  const std::string file = FProject.DataFile(".vms");
  FVistar.AddResults(file);
  for (const TCallType callType :
       {TCallType::cltCalculationResults, TCallType::cltProjectFile, TCallType::cltCurveResults}) {
    std::shared_ptr<IResults> results;
    EXPECT_TRUE(FTools.ConstructTessikResultsInterface(file, "Phase_2", callType, 4, results, true));
    EXPECT_NE(results, nullptr);
  }
  // Read before the refused call types run, so it describes the last accepted call, the one for
  // cltCurveResults.
  const auto call = FVistar.Library().LastCall();
  EXPECT_EQ(call.Function, "CreateResults");
  EXPECT_EQ(call.Index, 4u);  // not a ".dat" file: the step itself
  EXPECT_EQ(call.Text, "Phase_2");
  for (const TCallType callType :
       {TCallType::cltGeneratedMesh, TCallType::cltPreview, TCallType::cltPreviewIntermediateResults}) {
    std::shared_ptr<IResults> results;
    EXPECT_FALSE(FTools.ConstructTessikResultsInterface(file, "Phase_2", callType, 4, results, true));
    EXPECT_EQ(results, nullptr);
  }
}

TEST_F(TessikToolsTest, DatFileInAnyCaseMapsTheStepThroughTheProject) {
  for (const std::string extension : {".dat", ".DAT", ".Dat"}) {
    SCOPED_TRACE(extension);
    const std::string file = FProject.DataFile(extension);
    // The project maps step 3 to result step 17, and 17 is the index the library must receive. The
    // ".vms" test passes its step 4 through unchanged.
    FVistar.AddProject(file).ResultSteps[3] = 17;
    FVistar.AddResults(file);
    std::shared_ptr<IResults> results;
    ASSERT_TRUE(
        FTools.ConstructTessikResultsInterface(file, "Phase_1", TCallType::cltCalculationResults, 3, results, true));
    EXPECT_EQ(FVistar.Library().LastCall().Index, 17u);
  }
}

// A step can be refused as given, or after the project has mapped it to a value that is too large.
TEST_F(TessikToolsTest, NegativeAndOversizedStepsRaise) {
  const std::string other = FProject.DataFile(".vms");
  const std::string dat = FProject.DataFile(".dat");
  FVistar.AddResults(other);
  FVistar.AddResults(dat);
  // 2147483648, one more than the largest signed 32-bit integer, so step 5 is valid itself but its
  // mapped step is not.
  FVistar.AddProject(dat).ResultSteps[5] = 1ull << 31;
  std::shared_ptr<IResults> results;
  // Caught by hand because the message, with the step number in it, is part of what is checked.
  try {
    FTools.ConstructTessikResultsInterface(other, "", TCallType::cltCalculationResults, -1, results, true);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot load tessik results for this step: -1");
  }
  // Counted after the ".vms" attempt, so the comparison covers the ".dat" call alone.
  const int before = FVistar.Library().CallCount();
  EXPECT_THROW(FTools.ConstructTessikResultsInterface(dat, "", TCallType::cltCalculationResults, -1, results, true),
               ERangeError);
  EXPECT_EQ(FVistar.Library().CallCount(), before);  // refused before the library is asked
  EXPECT_THROW(FTools.ConstructTessikResultsInterface(dat, "", TCallType::cltCalculationResults, 5, results, true),
               ERangeError);
  EXPECT_EQ(results, nullptr);
}

// A switched-off toggle or an unsuitable call type returns false, whereas a failure inside the
// library raises.
TEST_F(TessikToolsTest, FailingLibraryCallRaisesTheSafecallError) {
  std::shared_ptr<IResults> results;
  // Nothing registered under this name: the library answers failure.
  EXPECT_THROW(FTools.ConstructTessikResultsInterface(FProject.DataFile(".vms"), "", TCallType::cltCalculationResults,
                                                      1, results, true),
               ESafecallException);
}

class TessikApplyTest : public TessikToolsTest {
protected:
  // FFakeResults is a member, so it is already in place when this body builds the model.
  TessikApplyTest() {
    BuildModel();
    FResults = AdoptVistarObject<IResults>(TVistarMemoryResults::Create());
  }
  // The cast is unchecked and holds as long as FResults is the memory object stored by the
  // constructor.
  TVistarMemoryResults& Results() { return static_cast<TVistarMemoryResults&>(*FResults); }

  test::ScopedFakeResultData FFakeResults;
  std::shared_ptr<IResults> FResults;
};

TEST_F(TessikApplyTest, ActivityAndMaterialsByName) {
  const TSoilElemList& elements = FModel->SoilElementList();
  // Activity is keyed by the zero-based index of the element's global ID. Only the first element
  // is switched off, so a tool that treats all elements alike fails.
  for (std::int32_t i = 0; i < FModel->SoilElementCount(); ++i)
    Results().ElementActivity[static_cast<std::uint64_t>(elements[i]->GlobalID().AsZeroBasedIndex())] = i == 0 ? 0 : 1;
  // Cluster 1 is named after the second soil material, cluster 2 after none.
  Results().ClusterMaterialNames[0] = "Clay";
  // Names are keyed from 0 while cluster IDs start at 1. A name that matches no soil material must
  // leave material number 0 and no soil.
  Results().ClusterMaterialNames[1] = "Granite";
  FTools.ApplyResultsToDataModel(FResults, *FModel);
  for (std::int32_t i = 0; i < FModel->SoilElementCount(); ++i) EXPECT_EQ(elements[i]->IsActive(), i != 0) << i;
  TCluster* first = FModel->Clusters().GetClusterByID(1);
  TCluster* second = FModel->Clusters().GetClusterByID(2);
  EXPECT_EQ(first->SoilMatNo(), 2);
  EXPECT_TRUE(first->HasSoil());
  EXPECT_EQ(second->SoilMatNo(), 0);
  EXPECT_FALSE(second->HasSoil());
}

TEST_F(TessikApplyTest, CoordinatesMoveOnlyWithAnUpdatedMesh) {
  for (std::int32_t i = 0; i < FModel->SoilElementCount(); ++i)
    Results().ElementActivity[static_cast<std::uint64_t>(i)] = 1;
  const TQvxPointRec shift{0.5, 0.25, -1.0};
  // The first element reports no displacement anywhere, the second one the
  // shift: nodes shared by both take it from the second element.
  const TSoilElem* firstElement = FModel->SoilElementList()[0];
  // The answer depends on the element and not on the node, which makes the order of the elements
  // visible at shared nodes.
  FFakeResults.Last().SoilNodeVector = [&](TContourType AType, const TSoilElem* AElement, const TNode&) {
    EXPECT_EQ(AType, TContourType::ctUtot);
    return AElement == firstElement ? TQvxPointRec{} : shift;
  };
  // The fake already offers a shift here, so unmoved nodes show that the updated mesh setting
  // decides.
  FTools.ApplyResultsToDataModel(FResults, *FModel);
  for (const TNode node : FModel->Nodes()) EXPECT_FALSE(node.HasUpdatedCoord()) << node.ID();

  FModel->CalcInfo()->SetUpdatedMesh(true);
  FTools.ApplyResultsToDataModel(FResults, *FModel);
  std::set<std::int32_t> secondNodes;
  const TSoilElem* secondElement = FModel->SoilElementList()[1];
  for (std::int32_t k = 0; k < secondElement->NodeCount(); ++k) secondNodes.insert(secondElement->Node(k).ID());
  for (std::int32_t k = 0; k < firstElement->NodeCount(); ++k) {
    const TNode node = firstElement->Node(k);
    // A shared node at (1, 0, 0) is expected at (1.5, 0.25, -1); a node of the first element alone
    // keeps its coordinates.
    const TQvxPointRec expected = secondNodes.count(node.ID()) ? node.Coord() + shift : node.Coord();
    EXPECT_EQ(node.UpdatedCoord(), expected) << node.ID();
  }
  for (const std::int32_t id : secondNodes) {
    const TNode node = FModel->Nodes().Get(id);
    EXPECT_EQ(node.UpdatedCoord(), node.Coord() + shift) << id;
  }
}

TEST_F(TessikApplyTest, MissingDisplacementLeavesTheNodeAlone) {
  for (std::int32_t i = 0; i < FModel->SoilElementCount(); ++i)
    Results().ElementActivity[static_cast<std::uint64_t>(i)] = 1;
  FModel->CalcInfo()->SetUpdatedMesh(true);
  FFakeResults.Last().SoilNodeVector = [](TContourType, const TSoilElem*, const TNode&) {
    return TQvxPointRec{1, 1, 1};
  };
  // The updated mesh is on and a vector is set, so Hidden is what makes the displacement missing.
  // The node must then get no updated coordinate at all.
  FFakeResults.Last().Hidden = true;
  FTools.ApplyResultsToDataModel(FResults, *FModel);
  for (const TNode node : FModel->Nodes()) EXPECT_FALSE(node.HasUpdatedCoord()) << node.ID();
}

TEST_F(TessikApplyTest, CalculationInfoTakesTheFourteenValuesInOrder) {
  IResults::TStepInfo values{};
  // Each slot gets its own value, from 1.5 in slot 0 to 14.5 in slot 13, so two swapped fields
  // show up. These values are exact in binary, which allows plain equality.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 1.5 + static_cast<double>(i);
  Results().StepInfo[7] = values;
  TCalcInfo& info = *FModel->CalcInfo();
  TReached& reached = *FModel->Reached();
  // Without kernel results nothing is asked.
  const double facPre = info.FacPre();
  FTools.LoadCalculationInfoTessik(*FModel, 7, info, reached);
  EXPECT_EQ(info.FacPre(), facPre);
  // From here the model has kernel results, so the same call that changed nothing above now fills
  // both objects.
  FModel->ResultData()->SetTessikResults(FResults);
  FTools.LoadCalculationInfoTessik(*FModel, 7, info, reached);
  EXPECT_EQ(info.FacPre(), 1.5);
  EXPECT_EQ(reached.ForceX(), 2.5);
  EXPECT_EQ(reached.ForceY(), 3.5);
  EXPECT_EQ(reached.ForceZ(), 4.5);
  EXPECT_EQ(info.MTime(), 5.5);
  EXPECT_EQ(info.MDynTime(), 6.5);
  EXPECT_EQ(reached.MSf(), 7.5);
  EXPECT_EQ(reached.MStage(), 8.5);
  EXPECT_EQ(reached.PPMax(), 9.5);
  EXPECT_EQ(reached.SumMTime(), 10.5);
  EXPECT_EQ(reached.SumMDynTime(), 11.5);
  EXPECT_EQ(reached.SumMSf(), 12.5);
  EXPECT_EQ(reached.SumMStage(), 13.5);
  EXPECT_EQ(reached.RelStiff(), 14.5);
  // The reached values the kernel's step information does not hold are none, not start values nor 0.
  for (const double none :
       {reached.SumMWeight(), reached.SumMArea(), reached.MArea(), reached.ExtraPol(), reached.GlobalError(),
        reached.PseudoStaticAccelerationX(), reached.PseudoStaticAccelerationY(), reached.PseudoStaticAccelerationZ()})
    EXPECT_TRUE(std::isnan(none)) << none;
  // A negative step is a range error, while step 8 is a valid number without registered
  // information, so there the library call fails.
  EXPECT_THROW(FTools.LoadCalculationInfoTessik(*FModel, -1, info, reached), ERangeError);
  EXPECT_THROW(FTools.LoadCalculationInfoTessik(*FModel, 8, info, reached), ESafecallException);
}

TEST_F(TessikToolsTest, GuidOfPhaseFromTheEntityDescription) {
  BuildModel();
  // Phase 3 differs from the phases asked for below, so a number that was not put back would be
  // noticed.
  FModel->SetPhaseNr(3);
  // No ".e01" file exists yet: a missing description gives an empty GUID, unlike an unreadable
  // one, which raises.
  EXPECT_TRUE(TTessikTools::GetGUIDOfPhase(1, *FDir, *FModel).IsEmpty());
  EXPECT_EQ(FModel->PhaseNr(), 3);

  FProject.WriteDataFile(".e01", std::string(R"({"uid": ")") + kRootGuid + R"(", "type": "Phase"})");
  EXPECT_EQ(TTessikTools::GetGUIDOfPhase(1, *FDir, *FModel).AsText(), kRootGuid);
  EXPECT_EQ(FModel->PhaseNr(), 3);

  // A description that cannot be read raises, and the phase number is back.
  FProject.WriteDataFile(".e02", "{ not json");
  EXPECT_THROW(TTessikTools::GetGUIDOfPhase(2, *FDir, *FModel), Exception);
  EXPECT_EQ(FModel->PhaseNr(), 3);
}

// Needs no fixture, as it only looks at the registered service. The cast gives null both for an
// empty registration and for an object of another type.
TEST(TessikToolsRegistration, TheStepDataLoaderReachesTheTools) {
  EXPECT_NE(dynamic_cast<TTessikTools*>(TDataLoaderServices::TessikTools().get()), nullptr);
}

}  // namespace tessik_tools_test
