/*
 * Checks TDataLoader on small project folders written to a temporary directory. A test calls Open
 * for a project, a directory object and a fresh model, writes the files it needs, then takes a
 * loader for that pair and loads. Results show in the return value, the problem text, the model
 * and the calls the fakes record. The fakes and the folder last for the whole test while Open
 * replaces the rest, so scripts, recorded calls and files carry over from one load to the next.
 * Database tests pass a facade to the second factory, with or without step files beside it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/QvxSingleThreadScope.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "projectdb/ProjectDBFacade.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "tests/support/ExportProjectDatabase.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace data_loader_test {

using test::MessageOf;
using test::ScopedDataLoaderFakes;
using test::TProjectFolder;

// Problem texts are compared exactly, so the two-byte separator is spelled out here and does not
// depend on the platform's own line ending.
constexpr const char* CRLF = "\r\n";

// A project folder of a type, a data model of its dimension and call type, and the fakes.
class DataLoaderTest : public ::testing::Test {
protected:
  // Can be called repeatedly in a test: the three objects are replaced, the temporary folder and
  // its files stay. The project comes first because the directory object is made from its project
  // file. The dimension follows from the type, so ptQuelto2DX gives a 2D model and the default
  // ptQuelto3DComplete a 3D one. A type and a call type without a loader are accepted here; that
  // shows when the loader is created.
  void Open(TCallType ACallType, TProjectType AType = ptQuelto3DComplete) {
    FProject = std::make_unique<TProjectFolder>(FFolder.Folder(), "dam", AType);
    FDir = std::make_unique<TProjectDir>(FProject->ProjectFile(), "", omNormal);
    FModel = test::CreateDataModel();
    FModel->SetIs3D(!TProjectDir::Is2DProjectType(AType));
    FModel->SetCallType(ACallType);
  }
  // The loader receives plain pointers to the current model and directory. After another Open
  // those objects are gone, so take a new loader before loading again.
  std::unique_ptr<TDataLoader> Loader() { return TDataLoader::GetDataLoader(FModel.get(), FDir.get()); }
  // The block files of a 3D project's mesh, its material file of phase 0 and the step files.
  void Write3DFiles(std::initializer_list<std::int32_t> ASteps) {
    test::WriteEmptyBlockFile(*FProject, ".zin");
    test::WriteEmptyBlockFile(*FProject, ".zms");
    test::WriteMaterialFileOf(*FProject, ".mx0", {"Sand"});
    // The precision pads the step number with zeros to three digits: step 5 becomes ".005". An
    // empty list writes no step file, which is enough for meshes and previews loaded with step -1.
    for (const std::int32_t step : ASteps) test::WriteEmptyBlockFile(*FProject, Format(".%.3d", {step}));
  }
  // The path goes through ExistingFileIgnoringCase, so the expected text carries the file name as
  // the disk has it. Tests of a file that is absent compare with the plain path instead.
  std::string CouldNotRead(const std::string& AExtension) const {
    return "Could not read " + ExistingFileIgnoringCase(FProject->DataFile(AExtension));
  }

  // Members are destroyed in reverse order: the model goes first, then the directory and project
  // objects, then the folder, and last the fakes and the toggles. The objects that use the folder
  // and the fakes are thus gone before them.
  test::ScopedToggles FToggles;
  ScopedDataLoaderFakes FFakes;
  test::ScopedTempFolder FFolder;
  std::unique_ptr<TProjectFolder> FProject;
  std::unique_ptr<TProjectDir> FDir;
  // This and the two pointers above are null until Open has run, so Loader, Write3DFiles and
  // CouldNotRead need an Open before them.
  std::unique_ptr<TDataModel> FModel;
};

TEST_F(DataLoaderTest, TheLoaderClassFollowsDimensionAndCallType) {
  // A null class name means that creating the loader for that dimension must raise. For example,
  // cltGeneratedMeshUnnamed has a loader in 3D but none in 2D.
  struct Case {
    TCallType CallType;
    const char* Class2D;
    const char* Class3D;
  };
  using enum TCallType;
  for (const Case& c :
       {Case{cltGeneratedMesh, "TDataLoader2DGeneratedMesh", "TDataLoader3DGeneratedMesh"},
        Case{cltMeshPointSelection, "TDataLoader2DGeneratedMesh", "TDataLoader3DMeshPointSelection"},
        Case{cltWaterPreview, "TDataLoader2DCalculationPreview", "TDataLoader3DPreview"},
        Case{cltPreview, "TDataLoader2DCalculationPreview", "TDataLoader3DPreview"},
        Case{cltCalculationResults, "TDataLoader2DCalculationResults", "TDataLoader3DCalculationResults"},
        Case{cltProjectFile, "TDataLoader2DCalculationResults", "TDataLoader3DCalculationResults"},
        Case{cltPreviewIntermediateResults, "TDataLoader2DCalculationResults", "TDataLoader3DCalculationResults"},
        Case{cltCurveResults, "TDataLoader2DCalculationResults", "TDataLoader3DCurveResults"},
        Case{cltGeneratedMeshUnnamed, nullptr, "TDataLoader3DGenerateLine"}, Case{cltSurface, nullptr, nullptr},
        Case{cltGeneratedMeshZIR2D, nullptr, nullptr}, Case{cltUndefined, nullptr, nullptr}}) {
    SCOPED_TRACE(Ord(c.CallType));
    for (const bool is3D : {false, true}) {
      Open(c.CallType, is3D ? ptQuelto3DComplete : ptQuelto2DX);
      const char* expected = is3D ? c.Class3D : c.Class2D;
      if (expected) {
        EXPECT_EQ(Loader()->ClassName(), expected);
        continue;
      }
      // Two texts are possible for a missing loader. The unnamed generated mesh is a known call
      // type that 2D does not implement, so it says "No implementation"; the remaining null
      // entries are reported with the ordinal of the call type.
      const std::string message = !is3D && c.CallType == cltGeneratedMeshUnnamed
                                      ? "No implementation"
                                      : Format("Unexpected CallType: %d", {int(Ord(c.CallType))});
      EXPECT_EQ(MessageOf([&] { Loader(); }), message);
    }
  }
  Open(TCallType::cltCalculationResults);
  // A null facade is refused when the loader is created, not later when a load would first need
  // the database.
  EXPECT_EQ(MessageOf([&] { TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), nullptr, false); }),
            "Project database facade is nil");
}

// A mesh taken from a triangle strip model is written to disk, loaded back and compared with its
// source. Phase 3 is asked for on purpose, to show that the request does not change which phase
// file is used.
TEST_F(DataLoaderTest, ATwoDGeneratedMeshLoadsThroughTheInputAndMeshFileLoaders) {
  auto strip = test::CreateDataModel();
  test::BuildTriangleStripModel(*strip);
  const test::TMeshFileContents mesh = test::MeshFileOf(*strip);
  Open(TCallType::cltGeneratedMesh, ptQuelto2DX);
  test::WriteMeshProject2D(*FProject, mesh);
  test::WriteMaterialFileOf(*FProject, ".qvxml", {"Sand", "Clay"});

  auto loader = Loader();
  ASSERT_TRUE(loader->Load(-1, 3)) << loader->LoadProblems();
  EXPECT_EQ(loader->LoadProblems(), "");
  EXPECT_EQ(FModel->Nodes().Count(), mesh.NodeCount);
  EXPECT_EQ(FModel->SoilElementCount(), mesh.ElementCount);
  EXPECT_EQ(FModel->Clusters().Count(), strip->Clusters().Count());
  EXPECT_EQ(FModel->MaterialXList()->Count(), 2);
  // The generated mesh reads phase file 0 whatever the phase asked for.
  EXPECT_EQ(FModel->StepNr(), -1);
  EXPECT_EQ(FModel->LFile(), 0);
  const std::vector<std::string> expected{"MaterialX.Begin", "MaterialX.LoadModel data.qvxml",
                                          "Providers.MaterialXIndex", "MaterialX.End", "Result2D.Load -1"};
  // The comparison covers the whole record, order included: the materials are read and indexed
  // between Begin and End, and the 2D result loader runs after that, with step -1.
  EXPECT_EQ(FFakes.Script.Calls, expected);
  // Each material asks for its number among the materials of its class, in the list's order, from 1 (as the
  // classic materials are numbered).
  const auto& queries = FFakes.MaterialXLists->QueryFunctions;
  ASSERT_EQ(queries.size(), 2u);
  // With two materials the functions must answer 1 for index 0 and 2 for index 1. A property the
  // function does not know gives an empty optional, not zero, so a caller can tell "unknown" from
  // a real value.
  for (std::size_t i = 0; i < queries.size(); ++i) {
    EXPECT_EQ(queries[i].first, FModel->MaterialXList()->GetMaterialX(static_cast<std::int32_t>(i)));
    EXPECT_EQ(queries[i].second("IdentificationNumber"), std::optional<double>(static_cast<double>(i + 1)));
    EXPECT_EQ(queries[i].second("Cohesion"), std::nullopt);
  }

  // Without the mesh file the input file still loads, and the problem names the mesh file.
  std::filesystem::remove(FProject->DataFile(".msh"));
  // The other files written above are still in the folder, so the missing mesh file is the one
  // difference from the first load.
  Open(TCallType::cltGeneratedMesh, ptQuelto2DX);
  loader = Loader();
  EXPECT_FALSE(loader->Load(-1, 0));
  // An absent file leaves a single line with no line break after it. A file that exists but makes
  // its loader complain gives the path, the loader's message and a closing line break.
  EXPECT_EQ(loader->LoadProblems(), "Could not read " + FProject->DataFile(".msh"));
}

TEST_F(DataLoaderTest, ATwoDPreviewLoadsItsPhaseWithTheMaterialsItsResultsAssign) {
  auto strip = test::CreateDataModel();
  test::BuildTriangleStripModel(*strip);
  Open(TCallType::cltPreview, ptQuelto2DX);
  test::WriteMeshProject2D(*FProject, test::MeshFileOf(*strip));
  test::WriteMaterialFileOf(*FProject, ".mx2", {"Sand", "Clay"});
  auto loader = Loader();
  // The mesh and both materials are present, yet the load fails because no cluster refers to a
  // material. The fake result loader does not assign any until the script below is set.
  EXPECT_FALSE(loader->Load(-1, 2));
  EXPECT_EQ(loader->LoadProblems(), "Soil cluster without assigned material set detected.");

  // The phase's results name the clusters' materials.
  FFakes.Script.OnLoad = [](test::TFakeResultLoader&, TDataModel& AModel) {
    // Material numbers count from 1 while clusters count from 0: the cluster at index 1 gets
    // number 2, which is "Clay", the second name in the file.
    for (int i = 0; i < AModel.Clusters().Count(); ++i) AModel.Clusters().Items(i)->SetSoilMatNo(i + 1);
  };
  Open(TCallType::cltPreview, ptQuelto2DX);
  loader = Loader();
  ASSERT_TRUE(loader->Load(-1, 2)) << loader->LoadProblems();
  EXPECT_EQ(FModel->PhaseNr(), 2);
  EXPECT_EQ(FModel->LFile(), 2);
  EXPECT_EQ(FModel->Clusters().Items(1)->MaterialX()->Name(), "Clay");
  // Two entries for two loads: the first load also reached the result loader before it failed. The
  // check for unassigned clusters must therefore stay after the results, since they may be what
  // assigns the materials.
  EXPECT_EQ(FFakes.Script.CallsOf("Result2D"), (std::vector<std::string>{"Result2D.Load -1", "Result2D.Load -1"}));
}

TEST_F(DataLoaderTest, ProblemsStandNewestFirstAndADamagedFileNeverRaises) {
  Open(TCallType::cltCalculationResults);
  Write3DFiles({5});
  FFakes.Script.FileActions[dlfZIN] = [](TBaseLoader& ALoader, TDataModel&) { ALoader.AddError("ZIN is damaged"); };
  auto loader = Loader();
  EXPECT_FALSE(loader->Load(5, 0));
  // The loader's own message was added first and the path afterwards, yet the path stands on top.
  // Each of the two lines ends with a line break here.
  EXPECT_EQ(loader->LoadProblems(), CouldNotRead(".zin") + CRLF + "ZIN is damaged" + CRLF);

  // Bytes that are no block file: the block file's own message, below the file's.
  FFakes.Script.FileActions.clear();
  FProject->WriteDataFile(".zin", "not a block file");
  loader = Loader();
  EXPECT_FALSE(loader->Load(5, 0));
  EXPECT_TRUE(loader->LoadProblems().starts_with(CouldNotRead(".zin") + CRLF)) << loader->LoadProblems();
  // The 4 is two line breaks of two bytes, one after the path and one at the end. A longer text
  // proves that the block file's message between them is not empty, without fixing its wording.
  EXPECT_GT(loader->LoadProblems().size(), CouldNotRead(".zin").size() + 4);
}

TEST_F(DataLoaderTest, OutOfMemoryEndsTheLoadWithItsProblem) {
  Open(TCallType::cltPreview);
  Write3DFiles({});
  // Thrown from inside a file loader, where other failures would be reported with the file's path.
  // Load has to catch it, answer false and leave just the memory message, as the exact comparison
  // below shows.
  FFakes.Script.FileActions[dlfZMS] = [](TBaseLoader&, TDataModel&) { throw std::bad_alloc(); };
  auto loader = Loader();
  EXPECT_FALSE(loader->Load(-1, 0));
  EXPECT_EQ(loader->LoadProblems(), "Not enough memory to load this model.");
}

TEST_F(DataLoaderTest, AMissingStepFileAsksToRecalculateOnLoadAndIsOnlyUnreadableOnReload) {
  Open(TCallType::cltCalculationResults);
  Write3DFiles({4});
  auto loader = Loader();
  // Step 4 is on disk and step 5 is not. The failure is found before the step loader is called,
  // which is why no Result3D entry exists afterwards.
  EXPECT_FALSE(loader->Load(5, 0));
  EXPECT_EQ(loader->LoadProblems(), "The output step could not be found, please recalculate." + std::string(CRLF) +
                                        "(Could not read " + FDir->GetXXX(5) + ")");
  EXPECT_TRUE(FFakes.Script.CallsOf("Result3D").empty());

  // Reload starts its problem text anew: the advice to recalculate from the failed Load is gone
  // and just the unreadable path is left.
  EXPECT_FALSE(loader->Reload(6, 0));
  EXPECT_EQ(loader->LoadProblems(), "Could not read " + FDir->GetXXX(6));
  // Back to an existing step; then the current step again does nothing.
  EXPECT_TRUE(loader->Reload(4, 0)) << loader->LoadProblems();
  EXPECT_EQ(FFakes.Script.CallsOf("Result3D"), std::vector<std::string>{"Result3D.Load 4"});
  const std::size_t calls = FFakes.Script.Calls.size();
  // Step 4 is already loaded, so the call succeeds at once. The different phase, 7, is ignored and
  // the model keeps phase 0; a caller cannot change the phase by reloading the same step.
  EXPECT_TRUE(loader->Reload(4, 7));
  EXPECT_EQ(FFakes.Script.Calls.size(), calls);
  EXPECT_EQ(FModel->PhaseNr(), 0);

  // Step -1 is what the mesh and preview tests pass when they want no particular step. Any lower
  // number has no file name to report, so the message gives the number itself.
  EXPECT_FALSE(loader->Load(-2, 0));
  EXPECT_EQ(loader->LoadProblems(), "Could not read step -2");
}

// Phase 2 is asked for, but only the material file of phase 0 exists. The loader then reads the
// phase settings of step 5, learns file number 0 from them and takes data.mx0.
TEST_F(DataLoaderTest, MaterialsMissingForThePhaseComeFromThePhaseFileTheStepNames) {
  Open(TCallType::cltCalculationResults);
  Write3DFiles({5});
  FFakes.Script.PhaseSettingsFile = 0;
  auto loader = Loader();
  ASSERT_TRUE(loader->Load(5, 2)) << loader->LoadProblems();
  // The failed first attempt at the materials must leave no trace in the problem text once the
  // second attempt has worked.
  EXPECT_EQ(loader->LoadProblems(), "");
  EXPECT_EQ(FModel->LFile(), 0);
  EXPECT_EQ(FModel->MaterialXList()->Count(), 1);
  EXPECT_TRUE(FFakes.Script.Called("Result3D.LoadPhaseSettings 5"));
  EXPECT_TRUE(FFakes.Script.Called("MaterialX.LoadObject data.mx0"));
  EXPECT_TRUE(FDir->IsReadAfterCalculation());

  // Without that file either, the second failure ends the load.
  FFakes.Script.PhaseSettingsFile = 1;
  Open(TCallType::cltCalculationResults);
  loader = Loader();
  EXPECT_FALSE(loader->Load(5, 2));
  // The message names file 1, the one the step pointed to, and not the file of phase 2 that was
  // tried first.
  EXPECT_EQ(loader->LoadProblems(), "Could not read " + FDir->GetMATX(1));
}

// For this project kind a missing general file is not an error: the general information gets the
// values of the ten-node element mesh, and the load goes on with the mesh and materials.
TEST_F(DataLoaderTest, ACompleteProjectWithoutGeneralFileTakesTheValuesOfItsMeshKind) {
  Open(TCallType::cltGeneratedMesh);
  Write3DFiles({});
  std::filesystem::remove(FProject->DataFile(".zin"));
  auto loader = Loader();
  ASSERT_TRUE(loader->Load(-1, 0)) << loader->LoadProblems();
  const TGenInfo& info = *FModel->GenInfo();
  EXPECT_EQ(info.NrNodesPerElement(), 10);
  EXPECT_EQ(info.NrStressPointsPerElement(), 4);
  EXPECT_EQ(info.NrMaterialPointsPerElement(), 27);
  EXPECT_EQ(info.NrSideNodes(), 3);
  EXPECT_EQ(info.NumSeg(), 1);
  EXPECT_EQ(info.AnalysisType(), TAnalysisType::atUndefined);
  // Read through the conversion to SI so the check does not depend on the unit in storage: 10000
  // N/m3 is a water weight of 10 kN/m3.
  EXPECT_DOUBLE_EQ(info.GetSIValueFromStorage(info.WWater(), qtVolumetricWeight), 10000.0);

  // An older 3D kind needs the file.
  FProject = std::make_unique<TProjectFolder>(FFolder.Folder(), "old", ptQuelto3DCompleteOld);
  // Built again because the previous directory object belongs to the first project's file. The
  // model is kept, so the call type is still the generated mesh and the project kind is what
  // changes the outcome.
  FDir = std::make_unique<TProjectDir>(FProject->ProjectFile(), "", omNormal);
  loader = Loader();
  EXPECT_FALSE(loader->Load(-1, 0));
  EXPECT_EQ(loader->LoadProblems(), "Could not find the ZIN file");
}

TEST_F(DataLoaderTest, CurveResultsAnswerTrueAndKeepTheirProblems) {
  Open(TCallType::cltCurveResults);
  Write3DFiles({5});
  FFakes.Script.FileActions[dlfZMS] = [](TBaseLoader& ALoader, TDataModel&) { ALoader.AddError("no mesh"); };
  auto loader = Loader();
  // For curves the return value does not tell whether the files were readable. A caller has to
  // look at LoadProblems, which still holds the path and the loader's message.
  EXPECT_TRUE(loader->Load(5, 0));
  EXPECT_EQ(loader->LoadProblems(), CouldNotRead(".zms") + CRLF + "no mesh" + CRLF);
}

TEST_F(DataLoaderTest, ASoilClusterWithoutMaterialIsAProblemOfResultsAndPreviews) {
  for (const TCallType callType : {TCallType::cltCalculationResults, TCallType::cltPreview}) {
    SCOPED_TRACE(Ord(callType));
    Open(callType);
    Write3DFiles({5});
    // The scripted mesh loader adds one soil cluster with no material number, the state the check
    // after loading must find.
    FFakes.Script.FileActions[dlfZMS] = [](TBaseLoader&, TDataModel& AModel) { AModel.AddCluster(1); };
    auto loader = Loader();
    EXPECT_FALSE(loader->Load(5, 0));
    EXPECT_EQ(loader->LoadProblems(), "Soil cluster without assigned material set detected.");
    // The step's results give the cluster its material.
    FFakes.Script.OnLoad = [](test::TFakeResultLoader&, TDataModel& AModel) {
      AModel.Clusters().Items(0)->SetSoilMatNo(1);
    };
    Open(callType);
    loader = Loader();
    EXPECT_TRUE(loader->Load(5, 0)) << loader->LoadProblems();
    // The script would otherwise last into the next call type and assign the material there too,
    // and the first load of that pass would no longer fail as expected.
    FFakes.Script.OnLoad = nullptr;
  }
}

// With legacy storage disabled, loading SNN data and result groups succeeds without doing
// anything, which the empty call record proves. The facade has no database opened on it, as these
// calls do not need one.
TEST_F(DataLoaderTest, WithoutLegacyStorageNoBlockFileIsTouched) {
  Open(TCallType::cltCalculationResults);
  TProjectDBFacade facade;
  auto withoutLegacy = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), &facade, true);
  EXPECT_TRUE(withoutLegacy->DisableLegacyStorage());
  EXPECT_TRUE(withoutLegacy->LoadSNN());
  EXPECT_TRUE(withoutLegacy->LoadResultGroups(test::ResultGroupSetOf({1, 2})));
  EXPECT_TRUE(FFakes.Script.Calls.empty());
  // The choice belongs to each loader's creator: another project's loader reads its files.
  auto withLegacy = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), &facade, false);
  EXPECT_FALSE(withLegacy->DisableLegacyStorage());
  EXPECT_FALSE(Loader()->DisableLegacyStorage());
  EXPECT_TRUE(withLegacy->LoadResultGroups(test::ResultGroupSetOf({1})));
  // One entry from three loaders: the first has legacy storage disabled, and the one from Loader
  // is merely asked for its setting. The -1 is the step number of a model that has loaded no step.
  EXPECT_EQ(FFakes.Script.Calls, std::vector<std::string>{"Result3D.LoadResultGroups -1"});
}

TEST_F(DataLoaderTest, ADatabaseStepWithoutStepFileLoadsFromTheDatabaseAlone) {
  test::TPhaseDatabasePlan plan;
  plan.Phases = {{0, -1, "Initial", 1}, {1, 0, "Dig", 2}};
  test::WritePhaseDatabase(FFolder.Path("dam.db"), plan);
  const auto facade = test::OpenDatabaseReadOnly(FFolder.Path("dam.db"));
  Open(TCallType::cltCalculationResults);
  test::WriteMaterialFileOf(*FProject, ".mx1", {"Sand"});
  // The loader gets a plain pointer to the facade. The facade is declared before the loader here
  // and in the tests below, so it is destroyed after it.
  auto loader = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), facade.get(), true);
  ASSERT_TRUE(loader->Load(2, 1)) << loader->LoadProblems();
  const std::vector<std::string> database{"NDM.LoadMesh", "NDM.LoadCalculationInfo 2", "NDM.LoadPhaseData",
                                          "NDM.LoadProjectProperties"};
  // The whole sequence of database reads for one step: the mesh comes first, then the calculation
  // information of step 2, the phase data and the project properties.
  EXPECT_EQ(FFakes.Script.CallsOf("NDM"), database);
  EXPECT_TRUE(FFakes.Script.CallsOf("Result3D").empty());

  loader = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), facade.get(), true);
  // The database holds no step 9 and there is no step file either, so the advice is the same as
  // for a project without a database.
  EXPECT_FALSE(loader->Load(9, 1));
  EXPECT_TRUE(loader->LoadProblems().starts_with("The output step could not be found")) << loader->LoadProblems();
  // With legacy storage as well: a database project written without step files
  // reads none for its steps, and neither do its result groups.
  loader = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), facade.get(), false);
  EXPECT_TRUE(loader->Load(2, 1)) << loader->LoadProblems();
  EXPECT_TRUE(loader->LoadResultGroups(test::ResultGroupSetOf({1, 6})));
  EXPECT_TRUE(FFakes.Script.CallsOf("Result3D").empty());
  // A step file beside the database is read.
  FProject->WriteStepFile(2);
  loader = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), facade.get(), false);
  EXPECT_TRUE(loader->Load(2, 1)) << loader->LoadProblems();
  // The fakes have recorded since the start of the test, so a single entry also confirms that the
  // earlier loads and the result groups did not reach the step loader.
  EXPECT_EQ(FFakes.Script.CallsOf("Result3D.Load"), std::vector<std::string>{"Result3D.Load 2"});
}

// On the database alone a step offers the pore pressures it stores and those that follow from them: the water
// pressure (steady plus excess) and the pressure, head and suction of it only with both, not with excess or steady
// ones alone; what the database keeps as such is offered as such.
TEST_F(DataLoaderTest, ADatabaseStepOffersTheWaterPressuresOnlyWithItsSteadyAndExcessPorePressures) {
  using enum TContourType;
  using namespace TProjectDB;
  // Each case is tested against these eight types, so a type offered by mistake fails just as a
  // missing one does.
  static constexpr TContourType PorePressures[] = {ctPExcess, ctPSteady, ctPSteadyWithSuction, ctPWater, ctPActive,
                                                   ctGWHead,  ctSuction, ctEffSuction};
  // Static storage is needed because the lambda below captures nothing and still passes the array
  // to std::begin and std::end.
  static constexpr TContourType WaterPressures[] = {ctPWater, ctPActive, ctGWHead, ctSuction, ctEffSuction};
  // Appends the five water pressure types to the given ones. With excess, steady and steady with
  // suction that makes eight, the full list above; with an empty list it gives the five alone.
  const auto all = [](std::initializer_list<TContourType> AFirst) {
    std::vector<TContourType> types(AFirst);
    types.insert(types.end(), std::begin(WaterPressures), std::end(WaterPressures));
    return types;
  };
  // The cases come in contrasting pairs. Excess with steady pressure offers the derived types,
  // while excess with active pressure offers just those two, because an active pressure that is
  // stored does not supply the steady part. A stored water pressure is enough for the five water
  // types but brings neither excess nor steady pressure.
  const struct {
    const char* Name;
    std::vector<TResultVariable> Stored;
    std::vector<TContourType> Offered;
  } cases[] = {
      {"excess", {rvExcessPorePressure}, {ctPExcess}},
      {"excess and steady",
       {rvExcessPorePressure, rvSteadyPorePressure},
       all({ctPExcess, ctPSteady, ctPSteadyWithSuction})},
      {"excess and steady without suction",
       {rvExcessPorePressure, rvSteadyPorePressureWithoutSuction},
       all({ctPExcess, ctPSteady, ctPSteadyWithSuction})},
      {"steady", {rvSteadyPorePressure}, {ctPSteady, ctPSteadyWithSuction}},
      {"excess and active", {rvExcessPorePressure, rvActivePorePressure}, {ctPExcess, ctPActive}},
      {"water pressure", {rvWaterPressure}, all({})},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TExportDatabaseSpec spec;
    spec.StressPointScalars = c.Stored;
    const std::string file = FFolder.Path(std::string(c.Name) + ".db");
    test::WriteExportDatabase(file, spec);
    const auto facade = test::OpenDatabaseReadOnly(file);
    // A fresh model per case, so that types registered by the previous database cannot satisfy
    // this one.
    Open(TCallType::cltCalculationResults);
    test::WriteMaterialFileOf(*FProject, ".mx0", {"Sand"});
    auto loader = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), facade.get(), true);
    ASSERT_TRUE(loader->Load(0, 0)) << loader->LoadProblems();
    for (const TContourType type : PorePressures)
      EXPECT_EQ(FModel->ResultData()->IsContourTypePresent(type),
                std::find(c.Offered.begin(), c.Offered.end(), type) != c.Offered.end())
          << ContourTypeIdentifiers()[type];
  }
}

// A value no calculation writes in a result the database stores for a step: the soil's displacements (per node of
// each element or once per node), which the load reads, fail the step's load naming the database, the table and the
// row; the results it does not read (the plate's displacements, the smoothed velocities, the stresses and pore
// pressures at the stress points) are read and refused where a view first asks for them, and the load reads none of
// them.
TEST_F(DataLoaderTest, EveryResultADatabaseStepStoresRefusesTheStepWhenItHoldsAValueNoCalculationWrites) {
  using namespace TProjectDB;
  // Both layouts of the soil's displacements are written, as they are stored differently and must
  // be refused alike. For either one, the rows that hold data are listed first, then damaged one
  // at a time.
  for (const bool perUniqueNode : {false, true}) {
    test::TExportDatabaseSpec spec;
    spec.DisplacementPerUniqueNode = perUniqueNode;
    spec.SmoothedVelocity = true;
    spec.StressPointScalars = {rvExcessPorePressure, rvSteadyPorePressure};
    const std::string written = FFolder.Path(perUniqueNode ? "unique.db" : "nodal.db");
    test::WriteExportDatabase(written, spec);
    struct TRow {
      sqlite3_int64 Id;
      // Chosen from the row's data_interpretation: 1 means 4-byte values, anything else is taken
      // as 8. It sets both the size of the damaged value and its offset.
      int Width;           // bytes of a value
      bool ReadByTheLoad;  // the soil's displacements (the plate's are read where a view asks for them)
    };
    std::vector<TRow> rows;
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open_v2(written.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
      sqlite3_stmt* statement = nullptr;
      ASSERT_EQ(
          sqlite3_prepare_v2(db,
                             "SELECT r.id, r.data_interpretation, v.name = 'Displacement' AND m.name = 'Soil' FROM "
                             "result r JOIN variable v ON v.id = r.variable_id JOIN mesh_entity m ON m.id = "
                             "r.mesh_entity_id WHERE length(r.data) > 0",
                             -1, &statement, nullptr),
          SQLITE_OK);
      // The third column is a comparison, which SQLite yields as 1 or 0; it is 1 just for the
      // displacement of the soil. Rows with empty data were left out by the query, since there is
      // no value in them to damage.
      while (sqlite3_step(statement) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(statement, 0), sqlite3_column_int(statement, 1) == 1 ? 4 : 8,
                        sqlite3_column_int(statement, 2) == 1});
      // The statement has to be finalized before the connection is closed, because sqlite3_close
      // refuses a connection that still has one.
      sqlite3_finalize(statement);
      sqlite3_close(db);
    }
    // Guards against a loop that passes because it had nothing to damage. The next check makes
    // sure that exactly one row takes the failing path.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TRow& ARow) { return ARow.ReadByTheLoad; }), 1);
    for (const auto& [row, width, readByTheLoad] : rows) {
      SCOPED_TRACE(testing::Message() << "row " << row << (perUniqueNode ? ", displacements once per node" : ""));
      const std::string file = FFolder.Path("damaged-" + std::to_string(row) + (perUniqueNode ? "u" : "") + ".db");
      // Every row starts from an undamaged copy, so a refusal can come from that row alone. The
      // "u" in the name keeps the copies of the two layouts apart, as in damaged-7.db and
      // damaged-7u.db.
      std::filesystem::copy_file(written, file, std::filesystem::copy_options::overwrite_existing);
      {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_blob* blob = nullptr;
        ASSERT_EQ(sqlite3_blob_open(db, "main", "result", "data", row, 1, &blob), SQLITE_OK);
        // The bit pattern of positive infinity in single or double precision. For the narrow case
        // the write below takes the first four bytes of this 64-bit variable, which hold the
        // pattern on a little-endian machine.
        const std::uint64_t infinity = width == 4 ? 0x7F800000ull : 0x7FF0000000000000ull;
        // The last two arguments are the length and the offset. With width 4 bytes 4 to 7 are
        // replaced, with width 8 bytes 8 to 15: the second value either way, hence "value 2" in
        // the expected message.
        EXPECT_EQ(sqlite3_blob_write(blob, &infinity, width, width), SQLITE_OK);
        // The blob handle is closed first, then the connection, and both before the facade opens
        // the file, so that the damaged value is on disk by then.
        sqlite3_blob_close(blob);
        sqlite3_close(db);
      }
      const auto facade = test::OpenDatabaseReadOnly(file);
      Open(TCallType::cltCalculationResults);
      test::WriteMaterialFileOf(*FProject, ".mx0", {"Sand"});
      auto loader = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), facade.get(), true);
      // Damage in a row the load does not touch must stay unnoticed at this point: the load
      // succeeds with an empty problem text.
      if (!readByTheLoad) {
        EXPECT_TRUE(loader->Load(0, 0)) << loader->LoadProblems();
        EXPECT_EQ(loader->LoadProblems(), "");
        continue;
      }
      EXPECT_FALSE(loader->Load(0, 0));
      const std::string problems = loader->LoadProblems();
      EXPECT_TRUE(problems.starts_with("Could not read step 0 of the project database")) << problems;
      for (const std::string& said :
           {file, std::string("table result"), "row " + std::to_string(row) + ": value 2 is neither a finite number"})
        EXPECT_NE(problems.find(said), std::string::npos) << said << "\n" << problems;
    }
  }
}

// The plastic states of a step on the database alone: offered with the database's variable of them, else none
// (never every point elastic).
TEST_F(DataLoaderTest, ADatabaseStepOffersPlasticPointsOnlyWithItsPlasticStates) {
  for (const bool stored : {true, false}) {
    SCOPED_TRACE(stored);
    test::TExportDatabaseSpec spec;
    if (stored) spec.StressPointScalars = {TProjectDB::rvPlasticPointInformation};
    const std::string file = FFolder.Path(stored ? "states.db" : "none.db");
    test::WriteExportDatabase(file, spec);
    const auto facade = test::OpenDatabaseReadOnly(file);
    Open(TCallType::cltCalculationResults);
    test::WriteMaterialFileOf(*FProject, ".mx0", {"Sand"});
    auto loader = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), facade.get(), true);
    ASSERT_TRUE(loader->Load(0, 0)) << loader->LoadProblems();
    // One line covers both directions. The load was required to succeed before it, so a missing
    // type means that the database has no plastic states and not that loading broke off.
    EXPECT_EQ(FModel->ResultData()->IsContourTypePresent(TContourType::ctPlasticPoint), stored);
  }
}

// This failure leaves Load as an exception instead of a false return with a problem text, so a
// caller has to be ready for both.
TEST_F(DataLoaderTest, ADatabaseWithoutMeshRaises) {
  test::TPhaseDatabasePlan plan;
  plan.Phases = {{0, -1, "Initial", 1}};
  plan.WithMesh = false;
  test::WritePhaseDatabase(FFolder.Path("empty.db"), plan);
  const auto facade = test::OpenDatabaseReadOnly(FFolder.Path("empty.db"));
  Open(TCallType::cltGeneratedMesh, ptQuelto2DX);
  auto loader = TDataLoader::GetDataLoaderNDM(FModel.get(), FDir.get(), facade.get(), true);
  EXPECT_EQ(MessageOf([&] { loader->Load(-1, 0); }), "The project contains no mesh");
}

TEST_F(DataLoaderTest, PhaseResultsComeFromEachStepsSummary) {
  Open(TCallType::cltCalculationResults);
  TPhaseDataList phases;
  auto* phase = new TPhaseData();
  phase->SetPhaseNr(0);
  phase->SetFirstStepNr(1);
  phase->SetLastStepNr(3);
  phase->SetHasResults(true);
  phases.Add(phase);
  // The phase runs from step 1 to 3, but step 2 gets no file. The recorded calls below go from 1
  // straight to 3: a gap in the range is skipped and is no problem.
  for (const std::int32_t step : {1, 3}) FProject->WriteStepFile(step);
  TPhaseResults results(&phases, FDir.get(), false);
  FFakes.Script.OnLoadStepResults = [](test::TFakeResultLoader& ALoader, TStepResult& AStep) {
    // Set before the error is added, so a step that fails still keeps the time it had read: step 3
    // gives 10 * 3 = 30.
    AStep.CalcInfo()->SetMTime(10.0 * AStep.StepNr());
    if (AStep.StepNr() == 3) ALoader.AddError("step 3 is short");
  };
  auto loader = Loader();
  EXPECT_FALSE(loader->LoadPhaseResults(results));
  EXPECT_EQ(FFakes.Script.CallsOf("Result3D"),
            (std::vector<std::string>{"Result3D.LoadStepResults 1", "Result3D.LoadStepResults 3"}));
  EXPECT_DOUBLE_EQ(results.GetStepResults(3)->CalcInfo()->MTime(), 30.0);
  EXPECT_EQ(loader->LoadProblems(), std::string("step 3 is short") + CRLF);
  // The map is keyed by step and holds the bare message, without the line break that LoadProblems
  // appends. Steps that loaded well have no entry.
  EXPECT_EQ(loader->StepResultProblems(), (std::map<std::int32_t, std::string>{{3, "step 3 is short"}}));

  // A step that fails leaves the steps after it their information, and its problem is its own.
  FFakes.Script.OnLoadStepResults = [](test::TFakeResultLoader& ALoader, TStepResult& AStep) {
    AStep.CalcInfo()->SetMTime(10.0 * AStep.StepNr());
    if (AStep.StepNr() == 1) ALoader.AddError("step 1 is short");
  };
  // A new results object and a new loader, so the 30.0 checked for step 3 cannot be left over from
  // the first run.
  TPhaseResults again(&phases, FDir.get(), false);
  loader = Loader();
  EXPECT_FALSE(loader->LoadPhaseResults(again));
  EXPECT_DOUBLE_EQ(again.GetStepResults(3)->CalcInfo()->MTime(), 30.0);
  EXPECT_EQ(loader->LoadProblems(), std::string("step 1 is short") + CRLF);
  EXPECT_EQ(loader->StepResultProblems(), (std::map<std::int32_t, std::string>{{1, "step 1 is short"}}));

  // The loaders of the other kinds of views have no phase results.
  Open(TCallType::cltPreview);
  loader = Loader();
  EXPECT_FALSE(loader->LoadPhaseResults(results));
  EXPECT_EQ(loader->LoadProblems(), "No implementation for Loading the Phase Results.");
}

// In 3D as in 2D: a message of the step loader ("Wrong size of XXX.SIG_XX0R") alone does not say which file.
TEST_F(DataLoaderTest, ResultGroupsOfAStepNameTheStepFileOnAProblem) {
  for (const TProjectType type : {ptQuelto2DX, ptQuelto3DComplete}) {
    SCOPED_TRACE(static_cast<int>(type));
    Open(TCallType::cltCalculationResults, type);
    // Result groups are loaded for the step the model stands at. Setting the number directly
    // replaces a full load and fixes the file name expected in the message.
    FModel->SetStepNr(4);
    FFakes.Script.OnLoadResultGroups = [](test::TFakeResultLoader& ALoader, TDataModel&) {
      ALoader.AddError("Wrong size of XXX.SIG_XX0R");
    };
    auto loader = Loader();
    // An empty set of groups succeeds although the scripted step loader adds an error whenever it
    // is asked for groups.
    EXPECT_TRUE(loader->LoadResultGroups({}));
    EXPECT_FALSE(loader->LoadResultGroups(test::ResultGroupSetOf({3})));
    EXPECT_EQ(loader->LoadProblems(), "Could not read " + FDir->GetXXX(4) + CRLF + "Wrong size of XXX.SIG_XX0R" + CRLF);
  }
}

TEST_F(DataLoaderTest, ClassicMaterialsAreReadThroughTheMaterialClient) {
  SetHiddenSetting("USE_LEGACY_MATERIALS", true);
  Open(TCallType::cltGeneratedMesh);
  Write3DFiles({});
  test::WriteMaterialFileOf(*FProject, ".qvxmat", {"Sand", "Clay"});
  auto loader = Loader();
  ASSERT_TRUE(loader->Load(-1, 0)) << loader->LoadProblems();
  EXPECT_EQ(FModel->MaterialList()->Count(), 2);
  const std::vector<std::string> expected{"Classic.Options 1 0 1", "Classic.Read data.qvxmat", "Classic.ReadOnly",
                                          "Classic.Units"};
  // Order matters in this list: the options are set before the file is read, and the read-only
  // mark and the units follow once it has been read.
  EXPECT_EQ(FFakes.Script.CallsOf("Classic."), expected);
  EXPECT_TRUE(FFakes.Script.Called("UDSM data.udsmoutput"));

  // A file the reader refuses, or one it cannot read, is a problem naming the file.
  FFakes.Script.ClassicReadFails = true;
  Open(TCallType::cltGeneratedMesh);
  loader = Loader();
  EXPECT_FALSE(loader->Load(-1, 0));
  EXPECT_EQ(loader->LoadProblems(), CouldNotRead(".qvxmat"));
  // Switched off again so that the next failure stems from the damaged entry in the file. That one
  // adds the reader's message below the path, while a plain refusal leaves the path alone.
  FFakes.Script.ClassicReadFails = false;
  test::WriteMaterialFileOf(*FProject, ".qvxmat", {"Sand", "!damaged"});
  Open(TCallType::cltGeneratedMesh);
  loader = Loader();
  EXPECT_FALSE(loader->Load(-1, 0));
  EXPECT_EQ(loader->LoadProblems(), CouldNotRead(".qvxmat") + CRLF + "Damaged material file");
}

TEST_F(DataLoaderTest, FrameworkMaterialsAskTheGeneralInformationAndTheirNumberInTheirClass) {
  Open(TCallType::cltGeneratedMesh);
  Write3DFiles({});
  test::WriteMaterialFileOf(*FProject, ".mx0", {"Sand", "Clay", "Silt"});
  auto loader = Loader();
  ASSERT_TRUE(loader->Load(-1, 0)) << loader->LoadProblems();
  const auto& functions = FFakes.MaterialXLists->QueryFunctions;
  ASSERT_EQ(functions.size(), 3u);
  EXPECT_EQ(functions[2].first, FModel->MaterialXList()->GetMaterialX(2));
  const TMaterialXPropertyQueryFunction& silt = functions[2].second;
  // This refers to the current model's general information, which the Open further down replaces,
  // so the comparisons have to stay above it.
  const TGenInfo& info = *FModel->GenInfo();
  // The third of its class: 3, as the classic materials number it.
  EXPECT_EQ(silt("identificationNUMBER"), 3.0);
  EXPECT_EQ(silt("Gravity"), info.GetSIValueFromStorage(info.Gravity(), qtGravity));
  // The quantity type selects the conversion. The water weight is answered as a mass density here,
  // not as the volumetric weight used in the test of the missing general file.
  EXPECT_EQ(silt("WaterWeight"), info.GetSIValueFromStorage(info.WWater(), qtMassDensity));
  EXPECT_EQ(silt("Phi"), std::nullopt);
  // The list keeps its own name, whatever the file names it.
  EXPECT_EQ(dynamic_cast<TOwningMaterialXList*>(FModel->MaterialXList())->Name(), "Materials");

  // A damaged file: a problem naming the file, and the bulk mode left.
  FFakes.Script.Calls.clear();
  test::WriteMaterialFileOf(*FProject, ".mx0", {"!damaged"});
  Open(TCallType::cltGeneratedMesh);
  loader = Loader();
  EXPECT_FALSE(loader->Load(-1, 0));
  EXPECT_EQ(loader->LoadProblems(), CouldNotRead(".mx0") + CRLF + "Damaged material file");
  // The record was cleared before this load, so the counts belong to the failing one: each Begin
  // needs its End even when the material file turns out to be damaged.
  EXPECT_EQ(FFakes.Script.CallsOf("MaterialX.Begin").size(), FFakes.Script.CallsOf("MaterialX.End").size());
}

// The framework's material file is read on a thread of its own while the mesh
// loads; its materials are built after the mesh, as when the file is read in
// place, and a damaged file is the same problem either way. Tasks held on one
// thread read it in place.
TEST_F(DataLoaderTest, TheFrameworkMaterialFileIsReadBesideTheMesh) {
  FFakes.MaterialXLists->ReadsAhead = true;
  // Writes through the current project object, so an Open must have come first. In the damaged
  // pass it runs before the second Open, which works because both projects share the folder and
  // the name.
  const auto writeFiles = [&](std::initializer_list<std::string> ANames) {
    test::WriteEmptyBlockFile(*FProject, ".zin");
    test::WriteEmptyBlockFile(*FProject, ".zms");
    test::WriteEmptyBlockFile(*FProject, ".005");
    test::WriteMaterialFileOf(*FProject, ".qvxml", ANames);
  };
  // Position of the first recorded call that starts with the prefix, or -1 when there is none;
  // used to compare the order of two steps.
  const auto indexOf = [&](const std::string& APrefix) {
    const auto& calls = FFakes.Script.Calls;
    const auto found =
        std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(APrefix); });
    return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
  };
  for (const bool oneThread : {false, true}) {
    SCOPED_TRACE(oneThread);
    // The scope is created just in the second pass and ends with it, so the first pass may use
    // another thread.
    std::optional<TQvxSingleThreadScope> single;
    if (oneThread) single.emplace();
    // The fakes outlive both passes, so the call record and the remembered thread are reset;
    // otherwise the second pass would see what the first one left.
    FFakes.Script.Calls.clear();
    FFakes.MaterialXLists->ReadThread = {};
    Open(TCallType::cltCalculationResults);
    writeFiles({"Sand", "Clay"});
    auto loader = Loader();
    ASSERT_TRUE(loader->Load(5, 0)) << loader->LoadProblems();
    ASSERT_EQ(FModel->MaterialXList()->Count(), 2);
    EXPECT_EQ(FModel->MaterialXList()->GetMaterialX(1)->Name(), "Clay");
    // The two ways leave different entries: LoadRead when the materials are built from a file read
    // ahead, LoadModel when it is read in place. Exactly one of them may appear per pass.
    EXPECT_EQ(FFakes.Script.CallsOf("MaterialX.LoadRead").size(), oneThread ? 0u : 1u);
    EXPECT_EQ(FFakes.Script.CallsOf("MaterialX.LoadModel").size(), oneThread ? 1u : 0u);
    if (!oneThread) {
      // A default thread id stands for no thread, so this shows that a read took place and was
      // noted; the next line shows that it was not on the test's own thread.
      EXPECT_NE(FFakes.MaterialXLists->ReadThread, std::thread::id());
      EXPECT_NE(FFakes.MaterialXLists->ReadThread, std::this_thread::get_id());
    }
    // Built after the mesh, in the bulk mode.
    EXPECT_LT(indexOf("ZMS"), indexOf("MaterialX.Begin"));
    EXPECT_LT(indexOf("MaterialX.Begin"), indexOf(oneThread ? "MaterialX.LoadModel" : "MaterialX.LoadRead"));

    writeFiles({"!damaged"});
    Open(TCallType::cltCalculationResults);
    loader = Loader();
    EXPECT_FALSE(loader->Load(5, 0));
    EXPECT_EQ(loader->LoadProblems(), CouldNotRead(".qvxml") + CRLF + "Damaged material file");
    // The record now covers the good and the damaged load of this pass. A failure found on the
    // reading thread must still leave Begin and End balanced.
    EXPECT_EQ(FFakes.Script.CallsOf("MaterialX.Begin").size(), FFakes.Script.CallsOf("MaterialX.End").size());
  }
}

}  // namespace data_loader_test
}  // namespace qvx
