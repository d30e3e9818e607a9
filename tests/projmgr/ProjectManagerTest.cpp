/*
 * Takes a test project manager through its whole life: creation from different kinds of file,
 * reading the project, making objects on demand, and destruction. Project folders are written to
 * temporary directories, and prompts, feature toggles and environment variables are replaced by
 * scoped helpers that have to exist before the manager they are meant to affect. A manager takes
 * its kind, names and folders from the path it is given, but its phases are listed only by
 * ReadProjectFile. Managers also register functions in a registry shared by all open projects, so
 * several tests compare its state before and after, or with two projects open at once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "core/MulticastEvent.h"
#include "runtime/Exceptions.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "project/IntrinsicFromProperty.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/QvxPlotFrame.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ProjectManagerFixtures.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace project_manager_test {

using test::ScopedPrompts;
using test::ScopedTempFolder;
using test::ScopedToggles;
using test::TProjectFolder;
using test::TTestProjectManager;
using test::TVPIPhaseSpec;

constexpr TCallType Results = TCallType::cltCalculationResults;
constexpr TCallType Intermediate = TCallType::cltPreviewIntermediateResults;

// The prompts shown, as "caption: text".
std::vector<std::string> Shown(const ScopedPrompts& APrompts) {
  std::vector<std::string> result;
  // The requests keep the order in which they were shown, so comparing the whole vector also
  // proves that no further box appeared.
  for (const TPromptRequest& r : APrompts.Service().Requests()) result.push_back(r.Caption + ": " + r.Text);
  return result;
}

// A data loader whose phase results are scripted: it counts its loads, and
// fails with a problem or gives every step result the time 10 × its step.
class TScriptedPhaseResultsLoader : public TDataLoader {
public:
  TScriptedPhaseResultsLoader(TDataModel* ADataModel, TProjectDir* AProjectDir, bool AFail)
      : TDataLoader(ADataModel, AProjectDir, nullptr, false), FFail(AFail) {}
  std::string ClassName() const override { return "TScriptedPhaseResultsLoader"; }
  // Public so that a test can read the count through a plain pointer after the manager has taken
  // over the loader.
  int Loads = 0;

protected:
  bool DoLoad(std::int32_t, std::int32_t) override { return true; }
  bool DoLoadPhaseResults(TPhaseResults& APhaseResults) override {
    ++Loads;
    if (FFail) {
      // The text is recorded before false is returned. It is what the user finally sees, under the
      // caption "Data model status".
      AddLoadProblem("Step file damaged");
      return false;
    }
    for (int i = 0; i < APhaseResults.Steps().Count(); ++i) {
      TStepResult* step = APhaseResults.GetStepResults(APhaseResults.Steps().Items(i));
      // Step 2, for example, gets the static time 20.0 and the dynamic time 1.0, so a value read
      // back tells which step and which kind it belongs to.
      step->Reached()->SetSumMTime(10.0 * step->StepNr());
      step->Reached()->SetSumMDynTime(0.5 * step->StepNr());
    }
    return true;
  }

private:
  bool FFail = false;
};

// --- Creation -----------------------------------------------------------------------------------

TEST(ProjectManagerTest, OpeningTheDataFolderCopyNamesTheProjectAndItsFolders) {
  ScopedTempFolder folder;
  ScopedToggles toggles;
  TProjectFolder project(folder.Folder(), "dam");
  // This is the copy inside the data folder, named data.q3d, and not the dam.q3d beside that
  // folder. The manager has to work back from it to the project's real name.
  const std::string opened = project.DataFile(".q3d");
  TTestProjectManager manager(opened, Results, nullptr, false);
  EXPECT_EQ(manager.ProjectType(), ptQuelto3DComplete);
  EXPECT_FALSE(manager.IsMPM());
  EXPECT_EQ(manager.ProjectTempDirectoryName(), project.DataFolder());
  EXPECT_EQ(manager.ProjectFileName(), "data.q3d");
  EXPECT_EQ(manager.CompleteProjectFileName(), opened);
  // The common stem of the data files: the data folder's path with "data" and no extension.
  EXPECT_EQ(manager.ProjectFilesName(), project.DataFile(""));
  EXPECT_EQ(manager.RootProjectFileName(), project.ProjectFile());
  EXPECT_EQ(manager.HomeProjectName(), "dam");
  EXPECT_EQ(manager.ProjectName(), "dam");
  EXPECT_EQ(manager.CurrentProjectDescription(), "dam");
  EXPECT_TRUE(manager.HasBeenSaved());
  EXPECT_EQ(manager.ProjectDirectoryExtension(), ".q3dat");
  EXPECT_EQ(manager.ProjectDir()->OperationMode(), omNormal);
  EXPECT_EQ(manager.ProjectMode(), pmBeta);
  EXPECT_EQ(manager.DatabaseFileName(), "");
  EXPECT_NE(manager.PhaseList(), nullptr);
  EXPECT_EQ(manager.PhaseList()->Count(), 0);
  // Without a data model the getters answer their defaults.
  EXPECT_EQ(manager.PhaseNr(), -1);
  EXPECT_EQ(manager.StepNr(), -1);
  EXPECT_FALSE(manager.Is3D());
  EXPECT_EQ(manager.AnalysisType(), TAnalysisType::atUndefined);
  EXPECT_EQ(manager.GetCallType(), TCallType::cltUndefined);
  // The call type given at creation is still known without a data model, whereas the current call
  // type is undefined.
  EXPECT_EQ(manager.CreationCallType(), Results);

  ScopedToggles hidden;  // toggles are read once per guard
  hidden.CreateToggleFile("HIDE_BETA_DETAILS");
  // The mode is read from a new manager, made while the second guard is in force. The toggle turns
  // the pmBeta seen above into pmFull.
  EXPECT_EQ(TTestProjectManager(opened, Results).ProjectMode(), pmFull);
}

TEST(ProjectManagerTest, AFolderOfNoKindTakesTheKindFromTheProjectFile) {
  ScopedTempFolder folder;
  ScopedPrompts prompts;
  TProjectFolder project(folder.Folder(), "dam");
  TTestProjectManager manager(project.ProjectFile(), Results);
  EXPECT_EQ(manager.ProjectType(), ptQuelto3DComplete);
  // Opened through the file beside the data folder, the manager keeps that file's name, where the
  // test above got data.q3d.
  EXPECT_EQ(manager.ProjectFileName(), "dam.q3d");
  EXPECT_TRUE(manager.Is3D());

  // A kind that no loader reads: the error box, and false.
  TProjectFolder foundation(folder.Folder(), "footing", ptQuelto3DFoundation);
  // The kind is recognised and reported even though reading is refused, so ProjectType alone does
  // not tell whether a project can be loaded.
  TTestProjectManager other(foundation.ProjectFile(), Results);
  EXPECT_EQ(other.ProjectType(), ptQuelto3DFoundation);
  EXPECT_FALSE(other.ReadProjectFile());
  // The list holds exactly one box, so creating the first manager in this test showed none.
  EXPECT_EQ(Shown(prompts), std::vector<std::string>{"Error: Unable to load this project"});
}

TEST(ProjectManagerTest, AFileOfNoProjectIsANewProjectInItsOwnFolder) {
  ScopedTempFolder folder;
  const std::string file = folder.WriteFile("notes.txt", "text");
  TTestProjectManager manager(file, Results);
  // The extension .txt matches no project kind. The file is still accepted without an error, and
  // its own folder becomes the home folder.
  EXPECT_EQ(manager.ProjectType(), ptUndefined);
  EXPECT_EQ(manager.HomeProjectName(), "<New project>");
  EXPECT_EQ(manager.ProjectName(), "<New project>");
  EXPECT_FALSE(manager.HasBeenSaved());
  EXPECT_EQ(manager.HomeProjectDirectoryName(), folder.Folder());
}

TEST(ProjectManagerTest, AnIntermediateResultsPreviewWorksInAFreshTemporaryFolder) {
  ScopedTempFolder folder;
  ScopedTempFolder temp;
  // The temporary folder is created below TMPDIR, so this must be set before the manager is made.
  // It also keeps the numbered folders of this test apart from those of other runs.
  test::ScopedEnv tmpdir("TMPDIR", temp.Folder());
  ScopedPrompts prompts;
  TProjectFolder project(folder.Folder(), "dam");
  // Every number but 500 is taken.
  for (int n = 0; n <= TProjectManager::TempFolderMaxNumber; ++n)
    if (n != 500) temp.MakeFolder("QueltoVistarTemp-" + std::to_string(n));
  // Declared outside the block so that the path is still known once the manager that used it has
  // been destroyed.
  std::string used;
  {
    TTestProjectManager manager(project.ProjectFile(), Intermediate);
    EXPECT_EQ(manager.ProjectDir()->OperationMode(), omSyncToTemp);
    used = manager.ProjectDir()->TempDir();
    // With a single number left free, the manager has to arrive at 500 wherever its search begins.
    EXPECT_EQ(used, temp.Path("QueltoVistarTemp-500/"));
    struct stat st {};
    ASSERT_EQ(::stat(used.c_str(), &st), 0);
    // The mask drops the file-type bits and keeps the permissions. With 0700 only the owner can
    // list, enter or change the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // In this mode the home name is that of the data files, "data", and not the project's own name
    // "dam".
    EXPECT_EQ(manager.HomeProjectName(), "data");
    // No project information: the read fails without a box.
    EXPECT_FALSE(manager.ReadProjectFile());
    EXPECT_TRUE(prompts.Service().Requests().empty());
  }
  // Destroying the manager also removes the temporary folder, so nothing in it may be used after
  // that point.
  EXPECT_FALSE(std::filesystem::exists(used));

  // A free folder: any number from 0 to 1000.
  ScopedTempFolder empty;
  test::ScopedEnv emptyTmpdir("TMPDIR", empty.Folder());
  TTestProjectManager manager(project.ProjectFile(), Intermediate);
  // The three alternatives stand for one digit, two or three digits without a leading zero, and
  // 1000. The whole path must match, including the closing slash.
  EXPECT_TRUE(std::regex_match(manager.ProjectDir()->TempDir(),
                               std::regex(empty.Folder() + "QueltoVistarTemp-([0-9]|[1-9][0-9]{1,2}|1000)/")));
}

TEST(ProjectManagerTest, AMissingDatabaseFailsTheCreationAndReleasesWhatWasBuilt) {
  ScopedTempFolder folder;
  ScopedToggles toggles;
  TProjectFolder project(folder.Folder(), "dam");
  project.WriteVPI({{0, -1, "Initial", 1, 1}});
  TTestProjectManager open(project.ProjectFile(), Results);  // an open project keeps its functions
  ScopedToggles ndm;                                         // toggles are read once per guard
  ndm.CreateToggleFile("ENABLE_NDM");
  // The counts are taken while the first project is open, so its registrations are part of the
  // number that must be found again later.
  const int functions = TSystemOfUnitsQueryFunctionsRegistry::Count();
  const int publishers = TMulticastEventManager::RegisteredCount();
  try {
    // The destructor of an object whose constructor throws is not run. The unchanged counts below
    // therefore show that creation itself took back what it had registered.
    TTestProjectManager failing(project.ProjectFile(), Results);
    FAIL() << "created without a database";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Could not find the database file for project: " + project.DataFile(".q3d") + "! (" +
                               project.DataFile(".db") + " does not exist)");
  }
  EXPECT_EQ(TSystemOfUnitsQueryFunctionsRegistry::Count(), functions);
  // The number of publishers may fall but must not grow, hence the comparison with "at most" and
  // not with equality.
  EXPECT_LE(TMulticastEventManager::RegisteredCount(), publishers);
  // The project that was already open still answers the unit query, so the failed creation has not
  // disturbed its functions.
  EXPECT_EQ(TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(nullptr),
            open.DataModel()->GenInfo()->PresentationSystemOfUnits());

  // Without project information the database cannot be named: the directory's error.
  std::filesystem::remove(project.DataFile(".vpi"));
  // The database name is read from the project information, so this error comes before any search
  // for the database file and has a different text.
  EXPECT_EQ(test::MessageOf([&] { TTestProjectManager(project.ProjectFile(), Results); }),
            "Error in reading the database file name from VPI.");
  EXPECT_EQ(TSystemOfUnitsQueryFunctionsRegistry::Count(), functions);
  project.WriteVPI({{0, -1, "Initial", 1, 1}});

  // With the database file: its name is kept.
  project.WriteDataFile(".db", "");
  // An empty file is enough here, since creation needs the database to exist and the test never
  // reads from it.
  TTestProjectManager manager(project.ProjectFile(), Results);
  EXPECT_EQ(manager.DatabaseFileName(), "data.db");
}

// --- Reading the project --------------------------------------------------------------------------

TEST(ProjectManagerTest, ReadingTheProjectListsItsPhasesAndSeesTheirChanges) {
  ScopedTempFolder folder;
  ScopedPrompts prompts;
  TProjectFolder project(folder.Folder(), "dam");
  // The function passed last adjusts the project information before it is written, here to give it
  // a title.
  project.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 3}},
                   [](TVPIProjectInformation& p) { p.SetTitle("Dam"); });
  TTestProjectManager manager(project.ProjectFile(), Results);
  ASSERT_TRUE(manager.ReadProjectFile());
  EXPECT_TRUE(prompts.Service().Requests().empty());
  EXPECT_EQ(manager.Title(), "Dam");
  EXPECT_EQ(manager.Company(), "Tests");
  ASSERT_EQ(manager.PhaseList()->Count(), 2);
  // The parent is the phase object in the same list, found through the parent number 0 given
  // above.
  EXPECT_EQ(manager.PhaseList()->Items(1)->Parent(), manager.PhaseList()->Items(0));
  EXPECT_FALSE(manager.IsPhaseListModified());

  project.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig deeper", 2, 4}});
  // The check compares with the file but leaves the list alone: the old description stays until
  // ReloadPhaseData is called, and after that the list counts as unchanged again.
  EXPECT_TRUE(manager.IsPhaseListModified());
  EXPECT_EQ(manager.PhaseList()->Items(1)->Description(), "Dig");
  manager.ReloadPhaseData();
  EXPECT_EQ(manager.PhaseList()->Items(1)->Description(), "Dig deeper");
  EXPECT_EQ(manager.PhaseList()->Items(1)->LastStepNr(), 4);
  EXPECT_FALSE(manager.IsPhaseListModified());
}

TEST(ProjectManagerTest, AFailedCompatibilityCheckShowsItsTextButStillTakesTheProjectData) {
  ScopedTempFolder folder;
  ScopedPrompts prompts;
  TProjectFolder project(folder.Folder(), "dam");
  project.WriteVPI({{0, -1, "Initial", 1, 1}}, [](TVPIProjectInformation& p) {
    p.SetTitle("Old dam");
    // This version is what makes the compatibility check fail. Nothing else in the file is out of
    // the ordinary.
    p.SetVersion(2);
  });
  TTestProjectManager manager(project.ProjectFile(), Results);
  EXPECT_FALSE(manager.ReadProjectFile());
  const auto shown = prompts.Service().Requests();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Caption, "Error");
  EXPECT_NE(shown[0].Text, "");
  // Title and phases part ways here: the general project data is taken over in spite of the failed
  // check, but no phase is listed.
  EXPECT_EQ(manager.Title(), "Old dam");
  EXPECT_EQ(manager.PhaseList()->Count(), 0);
}

TEST(ProjectManagerTest, TwoDimensionalProjectsWithDynamicPhasesReadAsTheDynamicKind) {
  for (const TProjectType type : {ptQuelto2DX, ptQuelto3DComplete}) {
    ScopedTempFolder folder;
    TProjectFolder project(folder.Folder(), "slope", type);
    TVPIPhaseSpec quake{1, 0, "Quake", 2, 3};
    // CalcType 4 marks the phase as dynamic, and one such phase is enough to change the kind of a
    // 2D project.
    quake.CalcType = 4;
    project.WriteVPI({{0, -1, "Initial", 1, 1}, quake});
    TTestProjectManager manager(project.ProjectFile(), Results);
    ASSERT_TRUE(manager.ReadProjectFile()) << static_cast<int>(type);
    // Only the 2D project changes its kind, and it does so during the read. The 3D project with
    // the same phases stays ptQuelto3DComplete.
    EXPECT_EQ(manager.ProjectType(), type == ptQuelto2DX ? ptQuelto2DKinetra : ptQuelto3DComplete);
  }
}

TEST(ProjectManagerTest, AnIntermediateResultsPreviewListsThePhaseFromTheCalculationLog) {
  ScopedTempFolder folder;
  ScopedTempFolder temp;
  test::ScopedEnv tmpdir("TMPDIR", temp.Folder());
  TProjectFolder project(folder.Folder(), "dam");
  project.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 9}});
  // Names phase 1 as the one being calculated. The list then holds that phase alone, although the
  // project information has two.
  test::WriteIntermediateResultsPhase(project, 1);
  test::WriteCalculationLog(project.DataFile(".log"), 5);
  TTestProjectManager manager(project.ProjectFile(), Intermediate);
  ASSERT_TRUE(manager.ReadProjectFile());
  ASSERT_EQ(manager.PhaseList()->Count(), 1);
  EXPECT_EQ(manager.PhaseList()->Items(0)->PhaseNr(), 1);
  // The last step is the 5 from the log and not the 9 from the project information, because the
  // phase is still being calculated.
  EXPECT_EQ(manager.PhaseList()->Items(0)->LastStepNr(), 5);
  // Another step logged is the same phase; another phase calculated is a change.
  test::WriteCalculationLog(project.DataFile(".log"), 6);
  EXPECT_FALSE(manager.IsPhaseListModified());
  // Phase 0 is now the calculated one while the list still holds phase 1, and that difference is
  // what counts as a change.
  test::WriteIntermediateResultsPhase(project, 0);
  EXPECT_TRUE(manager.IsPhaseListModified());
}

// --- Objects on demand ---------------------------------------------------------------------------------

TEST(ProjectManagerTest, PhaseResultsAreMadeOnceAndAFailedLoadIsReportedOnce) {
  for (const bool fail : {false, true}) {
    ScopedTempFolder folder;
    ScopedPrompts prompts;
    TProjectFolder project(folder.Folder(), "dam");
    project.WriteVPI({{0, -1, "Initial", 1, 2}});
    project.WriteStepFile(2);
    TTestProjectManager manager(project.ProjectFile(), Results);
    ASSERT_TRUE(manager.ReadProjectFile());
    auto loader = std::make_unique<TScriptedPhaseResultsLoader>(manager.DataModel(), manager.ProjectDir(), fail);
    // The plain pointer is taken before the loader is moved into the manager, because afterwards
    // the unique_ptr is empty. It stays valid only as long as the manager keeps this loader.
    TScriptedPhaseResultsLoader* scripted = loader.get();
    manager.SetDataLoader(std::move(loader));
    TPhaseResults* first = manager.PhaseResults();
    // A result object is returned even when the load failed, so a caller cannot tell a failure
    // from a null pointer.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.PhaseResults(), first);
    // The second request returned the same object without loading again. This holds for a failed
    // load too, so the user gets one box and not one per request.
    EXPECT_EQ(scripted->Loads, 1);
    if (fail) {
      EXPECT_EQ(Shown(prompts), std::vector<std::string>{"Data model status: Step file damaged"});
    } else {
      // Step 2 is the step with a file, and the loader gives it 10 times its number.
      EXPECT_EQ(first->GetStepResults(2)->Reached()->SumMTime(), 20.0);
    }
  }
}

TEST(ProjectManagerTest, PlotFrameAndVersionCarryTheProgramVersion) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  project.WriteVPI({{0, -1, "Initial", 1, 1}});
  TTestProjectManager manager(project.ProjectFile(), Results);
  ASSERT_TRUE(manager.ReadProjectFile());
  // Step 7 lies outside the phase, which has only step 1. The plot frame takes the current step
  // number as it stands.
  manager.MoveTo(7, 0);
  manager.CreatePlotFrame();
  const TQvxPlotFrame& frame = *manager.PlotFrame();
  EXPECT_EQ(frame.Company(), "Tests");
  EXPECT_EQ(frame.ProjectFileName(), "dam");
  EXPECT_EQ(frame.ProjectDirectory(), manager.HomeProjectDirectoryName());
  EXPECT_EQ(frame.TitleText(), "Finite Element Code for Soil and Rock Analyses");
  EXPECT_EQ(frame.ProductName(), "Vistar");
  EXPECT_EQ(frame.StepNr(), 7);
  // The expected version comes from the build itself, so a new version number needs no change in
  // this test.
  const TVersionInfo version = BuildVersionInfo();
  EXPECT_EQ(frame.Major(), version.Major);
  EXPECT_EQ(frame.Build(), version.Build);
  EXPECT_EQ(manager.Version(), "Version " + version.AsText());
  std::string fileVersion, fileName;
  TProjectManager::GetFileInformation(fileVersion, fileName);
  EXPECT_EQ(fileVersion, version.AsText());
  EXPECT_EQ(fileName, "test_projmgr");
}

TEST(ProjectManagerTest, DestructionCallsOnUpdateWithTheManager) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  auto manager = std::make_unique<TTestProjectManager>(project.ProjectFile(), Results);
  const TProjectManager* seen = nullptr;
  int calls = 0;
  // The function refers to locals that are declared after the manager and would be destroyed
  // before it. The manager therefore has to be reset within the test, while they still exist.
  manager->SetOnUpdate([&](TProjectManager* ASender) {
    seen = ASender;
    ++calls;
  });
  // The address is saved first because get() returns null after the reset. Later it is only
  // compared and not followed, as the object is gone by then.
  const TProjectManager* expected = manager.get();
  manager.reset();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, expected);
}

// --- Units of open projects ---------------------------------------------------------------------------

TEST(ProjectManagerTest, EachOpenProjectAnswersTheUnitsOfItsOwnObjects) {
  ScopedTempFolder folder;
  TProjectFolder first(folder.Folder(), "first"), second(folder.Folder(), "second");
  // The order of creation matters: for objects that belong to no project, the checks below expect
  // answers from the first or the last project opened.
  TTestProjectManager a(first.ProjectFile(), Results);
  TTestProjectManager b(second.ProjectFile(), Results);
  const auto presentation = [](TTestProjectManager& m) {
    return m.DataModel()->GenInfo()->PresentationSystemOfUnits();
  };
  const auto storage = [](TTestProjectManager& m) { return m.DataModel()->GenInfo()->StorageSystemOfUnits(); };
  // Context objects: a plain object and a storage-flagged property, in each project and in none.
  QvxPtr<TReached> ownerA = TReached::Create(&a.ObjectManagerOfProject());
  // These objects are declared after the managers, so they are released before the projects whose
  // object managers they were created with.
  QvxPtr<TReached> ownerB = TReached::Create(&b.ObjectManagerOfProject());
  QvxPtr<TReached> loose = TReached::Create(nullptr);
  // A flagged property is tied to a project through its owner. With a null owner it belongs to
  // none, which makes it the storage counterpart of the loose object.
  const auto flagged = [](TReached* AOwner) {
    return TStorageFlagIPDoubleFromProperty::StaticClassType().Create(AOwner, nullptr);
  };
  QvxPtr<TQvxObject> flaggedA = flagged(ownerA.get()), flaggedB = flagged(ownerB.get()),
                     flaggedLoose = flagged(nullptr);

  using Registry = TSystemOfUnitsQueryFunctionsRegistry;
  // Each project's own objects get its own units.
  EXPECT_EQ(Registry::GetSystemOfUnits(ownerA.get()), presentation(a));
  EXPECT_EQ(Registry::GetSystemOfUnits(ownerB.get()), presentation(b));
  EXPECT_EQ(Registry::GetSystemOfUnits(flaggedA.get()), storage(a));
  EXPECT_EQ(Registry::GetSystemOfUnits(flaggedB.get()), storage(b));
  // Without an object manager: storage units of the project opened last, presentation units of the first.
  EXPECT_EQ(Registry::GetSystemOfUnits(loose.get()), presentation(a));
  EXPECT_EQ(Registry::GetSystemOfUnits(flaggedLoose.get()), storage(b));
  // A null object is treated like one without an object manager and gets the presentation units of
  // the first project.
  EXPECT_EQ(Registry::GetSystemOfUnits(nullptr), presentation(a));
  // Without this the checks above would prove little: if both projects shared one system of units,
  // an answer from the wrong project would go unnoticed.
  EXPECT_NE(presentation(a), presentation(b));
}

TEST(ProjectManagerTest, WithoutADataModelTheUnitQueryFunctionsPassOn) {
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  const int before = TSystemOfUnitsQueryFunctionsRegistry::Count();
  // The earlier answer may come from another project or be null. The test asks only that it stays
  // the same.
  TSystemOfUnits* answerBefore = TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(nullptr);
  {
    TTestProjectManager manager(project.ProjectFile(), Results, nullptr, false);
    // Each manager registers two functions, one for storage units and one for the default, each
    // with its own identifier. This happens even without a data model.
    EXPECT_EQ(TSystemOfUnitsQueryFunctionsRegistry::Count(), before + 2);
    EXPECT_NE(manager.StorageUnitsQueryFunctionIdentifier(), manager.DefaultUnitsQueryFunctionIdentifier());
    // Having no units to offer, the new functions leave the query to whatever answered before.
    EXPECT_EQ(TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(nullptr), answerBefore);
  }
  // Destruction takes both functions out again, so none is left that would call a manager that no
  // longer exists.
  EXPECT_EQ(TSystemOfUnitsQueryFunctionsRegistry::Count(), before);
}

// --- File-name rules --------------------------------------------------------------------------------------

TEST(ProjectManagerTest, FileNameRules) {
  // A known extension leads to the copy in the data folder, an unknown or absent one leaves the
  // name alone. The folder's ending differs by kind: .q3d becomes .q3dat, but .q2dx becomes
  // .q2dxdat. Both the folder's and the file's extension come out in lower case, as the Q2DX row
  // shows.
  const std::pair<const char*, const char*> inDirectory[] = {
      {"/w/dam.q3d", "/w/dam.q3dat/dam.q3d"},
      {"/w/dam.qm3d", "/w/dam.qm3dat/dam.qm3d"},
      {"/w/slope.Q2DX", "/w/slope.q2dxdat/slope.q2dx"},
      {"/w/notes.txt", "/w/notes.txt"},
      {"/w/noext", "/w/noext"},
  };
  for (const auto& [name, expected] : inDirectory)
    EXPECT_EQ(TProjectManager::GetProjectFileNameInDirectory(name), expected) << name;

  // The first row is a case of its own: the name is kept and placed in a folder of the same name
  // ending in .DF3. In the other rows everything from the first dot of the file name is cut, so
  // b.c.QF3 becomes b and not b.c, and a name without a dot is unchanged.
  const std::pair<const char*, const char*> specifications[] = {
      {"/a/XXSNFXX.QF3", "/a/XXSNFXX.DF3/XXSNFXX"},
      {"/a/b.c.QF3", "/a/b"},
      {"/a/b", "/a/b"},
      {"b.QF3", "b"},
  };
  for (const auto& [name, expected] : specifications)
    EXPECT_EQ(TProjectManager::CheckProjectSpecifications(name), expected) << name;
}

}  // namespace project_manager_test
}  // namespace qvx
