/*
 * Checks a requester that takes a chosen file name, lets its registered readers judge it, and
 * makes a project directory and a loader from it. The plain tests set a name and then look at the
 * filter, the project name, the loader or the last step phase. The database tests swap the static
 * facade factory for one that counts live facades, and the dialog test swaps the static dialog
 * factory for a scripted fake. Both factories outlive a single requester, so the previous one has
 * to be put back afterwards.
 */
#include <gtest/gtest.h>

#include "core/HiddenSettings.h"
#include "model/PhaseDataList.h"
#include "projectdb/ProjectDBFacade.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/FileRequester.h"
#include "project/manager/PhaseLoader.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectLoaderStrategy.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace file_requester_test {

using test::TProjectFolder;

// The order of adding shows in the filter: the 2D masks and entries come before the 3D ones, and
// the exact strings expected below rely on that.
std::unique_ptr<TFileRequester> RequesterWith2DAnd3D() {
  auto requester = std::make_unique<TFileRequester>();
  requester->AddFileReader(std::make_unique<T2DXFileReader>());
  requester->AddFileReader(std::make_unique<TQ3DFileReader>());
  return requester;
}

TEST(FileRequesterTest, TheFilterJoinsTheReadersMasksAndTheirOwnFilters) {
  test::ScopedToggles toggles;
  TFileRequester twoD;
  twoD.AddFileReader(std::make_unique<T2DXFileReader>());
  // One entry with the joined masks comes first, then each reader's own filter unchanged. With the
  // 2D reader alone the joined entry holds *.q2dx; with both it holds *.q2dx;*.q3d. The 2D text
  // ends in a bar, which also parts it from the 3D text after it.
  EXPECT_EQ(twoD.BuildFilter(), "Quelto files (*.q2dx) | *.q2dx|QUELTO 2D project files (*.q2dx)| *.q2dx|");
  EXPECT_EQ(RequesterWith2DAnd3D()->BuildFilter(),
            "Quelto files (*.q2dx;*.q3d) | *.q2dx;*.q3d|QUELTO 2D project files (*.q2dx)| *.q2dx|"
            "QUELTO 3D project files (*.q3d)|*.q3d");
  SetHiddenSetting("MPM_MODE", true);
  EXPECT_EQ(TQ3DFileReader().Filter(),
            "QUELTO 3D project files (*.q3d)|*.q3d|QUELTO MPM project files (*.qm3d)|*.qm3d");
}

TEST(FileRequesterTest, ReadersAcceptTheirExtensionsInAnyCase) {
  test::ScopedToggles toggles;
  const T2DXFileReader twoD;
  const TQ3DFileReader threeD;
  EXPECT_TRUE(twoD.Supports("/p/a.Q2DX"));
  EXPECT_FALSE(twoD.Supports("/p/a.q3d"));
  EXPECT_TRUE(threeD.Supports("/p/a.Q3D"));
  EXPECT_FALSE(threeD.Supports("/p/a.QM3D"));
  // The reader was built before this line and still accepts .qm3d afterwards, so the setting is
  // looked up when the question is asked, not when the reader is made.
  SetHiddenSetting("MPM_MODE", true);
  EXPECT_TRUE(threeD.Supports("/p/a.QM3D"));
  EXPECT_EQ(twoD.DirectoryExtension(), ".q2dxdat");
  EXPECT_EQ(threeD.DirectoryExtension(), "");
}

TEST(FileRequesterTest, TheProjectFileIsTheLastNameAReaderAccepted) {
  const auto requester = RequesterWith2DAnd3D();
  EXPECT_TRUE(requester->ShowSteps());
  EXPECT_TRUE(requester->PreviewIsVisible());
  requester->SetFilename("/p/a.q3d");
  EXPECT_EQ(requester->ProjectFile(), "/p/a.q3d");
  requester->SetFilename("/p/notes.txt");
  // A name that no reader supports still becomes the file name, while the project file stays at
  // the last supported one.
  EXPECT_EQ(requester->Filename(), "/p/notes.txt");
  EXPECT_EQ(requester->ProjectFile(), "/p/a.q3d");
  // The bar and what follows it are cut from the project name, so "/p/a.q3d|005" still names the
  // project /p/a.q3d.
  requester->SetFilename("/p/a.q3d|005");
  EXPECT_EQ(requester->ProjectName(), "/p/a.q3d");
  requester->SetFilename("/p/b.q2dx");
  EXPECT_EQ(requester->ProjectName(), "/p/b.q2dx");
}

TEST(FileRequesterTest, ALoaderIsMadeForAnExistingProjectOfAReadType) {
  test::ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  const auto requester = RequesterWith2DAnd3D();
  requester->SetFilename(folder.Path("missing.q3d"));
  // The 3D reader supports the extension, so the null comes from the absent file. A caller must
  // test for null even after a supported name, and a directory object is no sign that the project
  // exists.
  EXPECT_EQ(requester->CreateProjectLoader(), nullptr);
  EXPECT_NE(requester->ProjectDir(), nullptr);  // the directory stays

  requester->SetFilename(project.ProjectFile());
  // The requester keeps the loader, so the pointer is not deleted here. It is good only until the
  // next call that makes a new loader.
  TProjectLoader_Abstract* loader = requester->CreateProjectLoader();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->ClassName(), "TProjectLoader_FileBased");
  EXPECT_EQ(loader->ProjectDir(), requester->ProjectDir());
  EXPECT_EQ(requester->ProjectDir()->Project(), project.DataFile(".q3d"));

  // An older 2D project type: no loader reads it.
  TFileRequester older;
  older.AddFileReader(std::make_unique<T2DXFileReader>());
  // The file is really written, so the null loader below is due to its type and not to a missing
  // file.
  folder.WriteFile("old.QVX", "");
  older.SetFilename(folder.Path("old.QVX"));
  EXPECT_EQ(older.CreateProjectLoader(), nullptr);
}

TEST(FileRequesterTest, TheLastStepOrPreviewPhaseNamesWhatTheDialogOpens) {
  test::ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  const auto requester = RequesterWith2DAnd3D();
  requester->SetFilename(project.ProjectFile());
  EXPECT_EQ(requester->GetLastStepPhase(), "");  // no phases
  project.WriteVPI({{0, -1, "Initial"}, {3, 0, "Dig"}, {4, 3, "Fill"}});
  EXPECT_EQ(requester->GetLastStepPhase(), "");  // neither steps nor preview data
  project.WritePhaseFile(3);
  // With no steps in any phase, the preview data of phase 3 decides, and the answer is an L
  // followed by the phase number.
  EXPECT_EQ(requester->GetLastStepPhase(), "L3");
  // Phase 3 now has steps 2 to 5, and its last step wins over the preview file that is still
  // there: "5" and not "L3". Phase 4 comes later in the list but has neither steps nor preview
  // data, so it is passed over.
  project.WriteVPI({{0, -1, "Initial", 1, 1}, {3, 0, "Dig", 2, 5}, {4, 3, "Fill"}});
  EXPECT_EQ(requester->GetLastStepPhase(), "5");
}

// --- The database route -----------------------------------------------------------------------------

// Counts the live facades the factory makes.
class TCountedFacade : public TProjectDBFacade {
public:
  // The counter belongs to the fixture and is held by reference, so a facade must be gone before
  // the fixture is.
  explicit TCountedFacade(int& ALive) : FLive(ALive) { ++FLive; }
  ~TCountedFacade() override { --FLive; }

private:
  int& FLive;
};

class DatabaseRequesterTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetHiddenSetting("ENABLE_NDM", true);
    // The factory is static and its lambda holds this fixture, so TearDown has to put the previous
    // one back before the fixture dies.
    FPrevious = TFileRequester::SetProjectDBFacadeFactory([this](TProjectDir& ADir) {
      auto facade = std::make_unique<TCountedFacade>(FLive);
      facade->Connect(ADir.DatabaseFile(), true);
      return facade;
    });
  }
  void TearDown() override { TFileRequester::SetProjectDBFacadeFactory(FPrevious); }

  test::ScopedToggles FToggles;
  test::ScopedTempFolder FFolder;
  // Built from FFolder, so it must stay declared after it.
  TProjectFolder FProject{FFolder.Folder(), "strip", ptQuelto2DX};
  TProjectDBFacadeFactory FPrevious;
  int FLive = 0;
};

TEST_F(DatabaseRequesterTest, TheDatabaseLoaderListsThePhasesOfTheStatusCheckProject) {
  // The VPI file gets no phases, so the phase found at the end can come only from the database.
  FProject.WriteVPI({});
  test::TPhaseDatabasePlan plan;
  plan.Phases = {{0, -1, "Initial"}, {3, 0, "Dig", 0, true}};
  test::WritePhaseDatabase(FProject.DataFile(".db"), plan);
  TFileRequester requester;
  EXPECT_TRUE(requester.IsNDMEnabled());
  requester.AddFileReader(std::make_unique<T2DXFileReader>());
  requester.SetFilename(FProject.ProjectFile());
  TProjectLoader_Abstract* loader = requester.CreateProjectLoader();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->ClassName(), "TProjectLoader_SQLiteBased");
  EXPECT_EQ(loader->ProjectLoaderStrategy().ClassName(), "TProjectLoaderStrategy_2DX");
  EXPECT_EQ(loader->PhaseLoader()->ClassName(), "TPhaseLoaderWithoutResults_SQLite");
  EXPECT_EQ(FLive, 1);
  // Each call replaces directory, facade and loader.
  EXPECT_EQ(requester.GetLastStepPhase(), "3");
  // Still one live facade after a second loader was made: the first was destroyed on replacement,
  // otherwise the count would be 2.
  EXPECT_EQ(FLive, 1);
}

// --- The dialog --------------------------------------------------------------------------------------

class TFakeDialog : public IProjectOpenDialog {
public:
  // Holds both what the dialog shall answer and what it saw. The test owns it and the dialog only
  // refers to it, so the findings can be read after the dialog is gone.
  struct TScript {
    TScript(bool AOk, std::string AFile, std::string AStep) : Ok(AOk), File(std::move(AFile)), Step(std::move(AStep)) {}
    bool Ok = false;
    std::string File, Step;
    std::string SeenFilter;
    bool SeenPreview = false, SeenList = false;
    bool LoaderWhileOpen = false;
  };
  explicit TFakeDialog(TScript& AScript) : FScript(AScript) {}
  bool Execute(TFileRequester& ARequester, bool APreviewIsVisible, bool AListviewerIsVisible,
               const std::string& AFilter, std::string& ASelectedFile, std::string& ASelectedStep) override {
    FScript.SeenFilter = AFilter;
    FScript.SeenPreview = APreviewIsVisible;
    FScript.SeenList = AListviewerIsVisible;
    // The dialog calls back while it runs, as the selection changes.
    ARequester.SetFilename(FScript.File);
    // Runs inside the requester's own Execute, which therefore has to allow a change of file name
    // and loader before it has returned.
    FScript.LoaderWhileOpen = ARequester.CreateProjectLoader() != nullptr;
    // The selection is filled in even when the answer is cancel, so a cleared file name afterwards
    // is the requester's work.
    ASelectedFile = FScript.File;
    ASelectedStep = FScript.Step;
    return FScript.Ok;
  }

private:
  TScript& FScript;
};

TEST(FileRequesterDialogTest, ExecuteTakesTheDialogsSelectionOrClearsItOnCancel) {
  test::ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam");
  const auto requester = RequesterWith2DAnd3D();
  requester->SetFilename(project.ProjectFile());
  EXPECT_FALSE(requester->Execute());  // no dialog
  EXPECT_EQ(requester->Filename(), "");

  TFakeDialog::TScript script{true, project.ProjectFile(), "005"};
  // The lambda refers to the local script. Only EXPECT checks stand between here and the restoring
  // call at the end; an ASSERT that left early would leave the factory pointing at a dead script.
  const TProjectOpenDialogFactory previous =
      TFileRequester::SetProjectOpenDialogFactory([&script] { return std::make_unique<TFakeDialog>(script); });
  // Only the list flag is changed, so the values seen below, true for the preview and false for
  // the list, show that the two are not mixed up.
  requester->SetListviewerIsVisible(false);
  EXPECT_TRUE(requester->Execute());
  EXPECT_EQ(requester->Filename(), project.ProjectFile());
  EXPECT_EQ(requester->Step(), "005");
  EXPECT_EQ(script.SeenFilter, requester->BuildFilter());
  EXPECT_TRUE(script.SeenPreview);
  EXPECT_FALSE(script.SeenList);
  EXPECT_TRUE(script.LoaderWhileOpen);

  script.Ok = false;
  EXPECT_FALSE(requester->Execute());
  EXPECT_EQ(requester->Filename(), "");
  EXPECT_EQ(requester->Step(), "");
  TFileRequester::SetProjectOpenDialogFactory(previous);
}

}  // namespace file_requester_test
}  // namespace qvx
