/*
 * Drives the project file dialog, its phase list and its preview pane without a user: the tests
 * write project files, call the dialog's events in the order a window would send them, and read
 * back the chosen file and step. Selecting a file gives the requester its name and loads the list,
 * the focused node decides which picture the pane shows, FileOk takes the step from the list, and
 * Accept joins it to the returned file as "file|step". The list can also be loaded directly,
 * without a dialog. Step files are written or removed between these calls to show what is read on
 * loading and what is looked up later.
 */
#include <gtest/gtest.h>

#include "core/HiddenSettings.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "project/manager/FileRequester.h"
#include "project/manager/ProjectFileDialog.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectPhaseList.h"
#include "project/manager/ProjectPreviewPane.h"
#include "projectdb/ProjectDBFacade.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace project_file_dialog_test {

using test::TProjectFolder;
using test::TVPIPhaseSpec;

// A project folder, a requester over it and a dialog whose window exists.
class ProjectFileDialogTest : public ::testing::Test {
protected:
  // The readers are added before any dialog is opened, because the dialog puts its questions about
  // a selected file to this requester.
  void SetUp() override {
    FRequester.AddFileReader(std::make_unique<T2DXFileReader>());
    FRequester.AddFileReader(std::make_unique<TQ3DFileReader>());
  }

  // The dialog showing the project's folder with the project file selected.
  std::unique_ptr<TProjectFileDialog> OpenDialog(bool APreview = true, bool AList = true) {
    auto dialog = std::make_unique<TProjectFileDialog>(FProject.ProjectFile(), faOpen, FRequester);
    // Visibility is set before the window starts running, so that the panes are there, or left
    // out, when the first selection arrives.
    dialog->SetPreviewIsVisible(APreview);
    dialog->SetListviewerIsVisible(AList);
    dialog->BeginRun();
    dialog->InitDone();
    dialog->SelectionChanged(FFolder.Folder(), "dam.q3d");
    return dialog;
  }

  // The phase list over the project's own loader.
  TProjectPhaseList& LoadList(bool AShowSteps = true) {
    FProjectDir = std::make_unique<TProjectDir>(FProject.ProjectFile(), "", omNormal);
    FLoader = TProjectLoader_FileBased::CreateProjectLoader(FProjectDir.get());
    FList = std::make_unique<TProjectPhaseList>(AShowSteps);
    // The pane has to be connected before the list is loaded, because loading already focuses a
    // phase and shows its picture.
    FList->SetPreviewIsVisible(true);
    FList->SetPreviewPane(&FPane);
    FList->LoadList(FLoader.get());
    return *FList;
  }

  // The result is a reference, so a missing phase raises an exception and cannot be returned as
  // null. The reference is good only until the list is cleared or loaded again.
  static TPhaseListNode& NodeOfPhase(TProjectPhaseList& AList, std::int32_t APhaseNr) {
    for (const auto& node : AList.Nodes())
      if (node->Phase->PhaseNr() == APhaseNr) return *node;
    throw std::runtime_error("no node of the phase");
  }

  // Destruction runs from the bottom up: the list goes before the pane and the loader it was
  // given, and the loader before its project directory.
  test::ScopedToggles FToggles;
  test::ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam"};
  TFileRequester FRequester;
  std::unique_ptr<TProjectDir> FProjectDir;
  std::unique_ptr<TProjectLoader_Abstract> FLoader;
  TProjectPreviewPane FPane;
  std::unique_ptr<TProjectPhaseList> FList;
};

// --- The phase list ---------------------------------------------------------------------------------

TEST_F(ProjectFileDialogTest, ExpandingAPhaseListsOnlyTheStepsWithStepData) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 3, 5}, {2, 1, "Fill", 6, 6}});
  FProject.WriteStepFile(1);
  FProject.WriteStepFile(3);
  // Dig covers steps 3 to 5 but step 4 gets no file, so expanding it must give two children, not
  // three.
  FProject.WriteStepFile(5);
  TProjectPhaseList& list = LoadList();
  ASSERT_EQ(list.Nodes().size(), 3u);
  TPhaseListNode& dig = NodeOfPhase(list, 1);
  ASSERT_EQ(dig.Children.size(), 1u);  // the placeholder until expanded
  EXPECT_EQ(dig.Children[0]->Kind, TPhaseListNodeKind::Placeholder);
  // Dig's last step, 5, has data, so the phase counts as having results and is not grey.
  EXPECT_FALSE(list.IsGrey(dig));
  EXPECT_TRUE(list.IsGrey(NodeOfPhase(list, 2)));  // step 6 has no data

  list.Expand(dig);
  ASSERT_EQ(dig.Children.size(), 2u);
  EXPECT_EQ(dig.Children[0]->Step->FStep, 3);
  EXPECT_EQ(list.CellText(*dig.Children[0], 2), "Step 3");
  EXPECT_EQ(list.CellText(*dig.Children[1], 2), "Step 5");
  list.Expand(dig);  // once only
  EXPECT_EQ(dig.Children.size(), 2u);

  // A focused phase stands for its last step, here 5; a focused step stands for itself.
  list.SetFocusedNode(&dig);
  EXPECT_EQ(list.GetStep(), "5");
  list.SetFocusedNode(dig.Children[0].get());
  EXPECT_EQ(list.GetStep(), "3");
  list.SetFocusedNode(nullptr);
  EXPECT_EQ(list.GetStep(), "");
}

TEST_F(ProjectFileDialogTest, WithoutStepsThePhasesHaveNoChildrenAndTheStepCountColumn) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 3, 5}});
  FProject.WriteStepFile(5);
  // Without steps no placeholder is added, so expanding a phase finds nothing to replace.
  TProjectPhaseList& list = LoadList(false);
  TPhaseListNode& dig = NodeOfPhase(list, 1);
  EXPECT_TRUE(dig.Children.empty());
  list.Expand(dig);
  EXPECT_TRUE(dig.Children.empty());
  EXPECT_FALSE(list.IsGrey(NodeOfPhase(list, 0)));
  // Column 7 is the only one hidden when steps are shown. Without steps, columns 1 to 7 remain,
  // and columns 0, 8 and 9 are hidden.
  const bool withSteps[TProjectPhaseList::ColumnCount] = {true, true, true, true, true, true, true, false, true, true};
  for (int column = 0; column < TProjectPhaseList::ColumnCount; ++column) {
    EXPECT_EQ(list.ColumnVisible(column), !withSteps[column] || (column > 0 && column < 7)) << column;
    // The setting is switched on for one check and back again, so each turn of the loop starts
    // without steps, as the list was loaded.
    list.SetShowSteps(true);
    EXPECT_EQ(list.ColumnVisible(column), withSteps[column]) << column;
    list.SetShowSteps(false);
  }
  EXPECT_EQ(TProjectPhaseList::HeaderText(2), "Phase");
  EXPECT_EQ(TProjectPhaseList::HeaderText(9), "Last step");
  EXPECT_EQ(TProjectPhaseList::HeaderText(1), "");
}

TEST_F(ProjectFileDialogTest, CellTextsOfPhaseAndStepNodes) {
  TVPIPhaseSpec dig{4, 0, "Dig", 3, 5};
  dig.CalcType = 302;
  dig.LoadInput = 202;
  // The phase numbers 0, 4 and 6 differ from the positions 0, 1 and 2, so a mix-up of the two
  // would show in the texts. The last phase has no name and the unset step numbers 65535.
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, dig, {6, 4, "", 65535, 65535}});
  FProject.WriteStepFile(5);
  TProjectPhaseList& list = LoadList();
  TPhaseListNode& initial = NodeOfPhase(list, 0);
  TPhaseListNode& phase = NodeOfPhase(list, 4);
  TPhaseListNode& unset = NodeOfPhase(list, 6);
  list.Expand(phase);
  ASSERT_EQ(phase.Children.size(), 1u);
  const TPhaseListNode& step = *phase.Children[0];
  EXPECT_TRUE(unset.Children.empty());  // no steps listed: nothing to expand
  EXPECT_TRUE(list.IsGrey(unset));

  struct Row {
    const TPhaseListNode* Node;
    std::vector<std::string> Texts;  // columns 0 to 9
  };
  // The expected captions come from the same function the code under test can use, so the table
  // checks which code is shown and not its wording.
  const std::string calc = CalcTypeCodeToCaption(302), load = CalcTypeCodeToCaption(202);
  const std::string calc0 = CalcTypeCodeToCaption(301);
  // Dig's steps 3 to 5 make a count of 3. The first phase shows "N/A" for start phase, loading and
  // count, although it has a step; the unset phase counts 0 steps and shows "N/A" for both ends;
  // the unnamed phase is called by its number. A step row repeats its phase's number and types and
  // leaves the phase's range empty.
  const Row rows[] = {
      {&initial, {"", "", "Initial", "0", "N/A", calc0, "N/A", "N/A", "1", "1"}},
      {&phase, {"", "", "Dig", "4", "0", calc, load, "3", "3", "5"}},
      {&unset, {"", "", "Phase 6", "6", "4", calc0, CalcTypeCodeToCaption(201), "0", "N/A", "N/A"}},
      {&step, {"", "", "Step 5", "4", "", calc, load, "", "", ""}},
  };
  for (const Row& row : rows)
    for (int column = 0; column < TProjectPhaseList::ColumnCount; ++column)
      EXPECT_EQ(list.CellText(*row.Node, column), row.Texts[column]) << row.Texts[2] << " column " << column;
  // The columns run from 0 to 9; an index past them gives an empty text and no error.
  EXPECT_EQ(list.CellText(phase, 10), "");
  EXPECT_EQ(TProjectPhaseList::ImageIndex(phase), phase.Phase->CalcStatus());
  // Only phase nodes have an image, chosen by their calculation status; -1 stands for none.
  EXPECT_EQ(TProjectPhaseList::ImageIndex(step), -1);
}

TEST_F(ProjectFileDialogTest, TheInitialSelectionIsTheLastPhaseWithResultsElseTheLastPhase) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 3}, {2, 1, "Fill", 4, 5}});
  // Each call loads the list again, so it sees the step files written since the last one.
  const auto focusedPhase = [this]() -> std::int32_t {
    const TPhaseListNode* node = LoadList().FocusedNode();
    return node ? node->Phase->PhaseNr() : -1;
  };
  EXPECT_EQ(focusedPhase(), 2);  // none has results
  // Step 3 is the last step of phase 1, which now has results while phase 2 still has none, so the
  // selection moves back from 2 to 1.
  FProject.WriteStepFile(3);
  EXPECT_EQ(focusedPhase(), 1);  // the last has none
  FProject.WriteStepFile(5);
  EXPECT_EQ(focusedPhase(), 2);
  // Without phases there is no node to focus, and the list must then name no step.
  FProject.WriteVPI({});
  EXPECT_EQ(focusedPhase(), -1);
  EXPECT_EQ(FList->GetStep(), "");
}

TEST_F(ProjectFileDialogTest, APhaseWithoutResultsNamesItsPhaseFile) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {2, 0, "Dig", 2, 3}, {3, 2, "Fill", 4, 5}});
  // Only phase 2 gets a phase file. It has no results, so the list names the file as "L2"; phase 3
  // has neither and gives an empty text.
  FProject.WritePhaseFile(2);
  TProjectPhaseList& list = LoadList();
  list.SetFocusedNode(&NodeOfPhase(list, 2));
  EXPECT_EQ(list.GetStep(), "L2");
  list.SetFocusedNode(&NodeOfPhase(list, 3));
  EXPECT_EQ(list.GetStep(), "");
  // With results but the last step's data gone: the highest step with data.
  FProject.WriteStepFile(2);
  FProject.WriteStepFile(3);
  // This replaces the list object, so the reference taken above must not be used any more; the
  // lines below go through FList.
  LoadList();
  FList->SetFocusedNode(&NodeOfPhase(*FList, 2));
  // The file is removed after loading. The phase still counts as having results, but the step is
  // looked up when it is asked for, so the search falls back from 3 to 2.
  std::filesystem::remove(FProject.DataFile(".003"));
  EXPECT_EQ(FList->GetStep(), "2");
}

// --- The preview walk ----------------------------------------------------------------------------------

TEST_F(ProjectFileDialogTest, FocusShowsThePhasePictureElseAlongTheStartPhasesElseTheProjectPreview) {
  // The start phases form two paths to the first phase: 2, 1, 0 and 3, 0. Only phase 1 gets a
  // picture, so the first path meets one and the second does not.
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 3}, {2, 1, "Fill", 4, 5}, {3, 0, "Other", 6, 6}});
  FProject.WriteStagePicture(1, true);
  // Step 3 is Dig's last step, so Dig is the phase focused on loading.
  FProject.WriteStepFile(3);
  TProjectPhaseList& list = LoadList();
  const TPhaseData* dig = NodeOfPhase(list, 1).Phase;
  ASSERT_NE(dig->GetPreviewGraphic(), nullptr);
  // The initial selection already shows Dig's picture.
  EXPECT_EQ(FPane.LastSetPreview(), dig->GetPreviewGraphic());
  EXPECT_EQ(FPane.PreviewCaption(), "Dig:");
  EXPECT_TRUE(FPane.ImageVisible());

  list.SetFocusedNode(&NodeOfPhase(list, 2));  // Fill starts from Dig
  EXPECT_EQ(FPane.LastSetPreview(), dig->GetPreviewGraphic());
  EXPECT_EQ(FPane.PreviewCaption(), "Dig:");

  list.SetFocusedNode(&NodeOfPhase(list, 3));  // on to the initial phase: no project preview
  EXPECT_EQ(FPane.LastSetPreview(), nullptr);
  EXPECT_FALSE(FPane.ImageVisible());
  EXPECT_EQ(FPane.PanelText(), "No preview available");
  EXPECT_EQ(FPane.PreviewCaption(), "");

  const auto png = test::PngBytes(4, 3);
  // The project picture appears only after the list was loaded. Focusing the same node again is
  // enough to find it, so an earlier failed search is not final.
  FProject.WriteDataFile(".geometry.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  list.SetFocusedNode(&NodeOfPhase(list, 3));
  ASSERT_NE(FPane.LastSetPreview(), nullptr);
  // The pane shows the loader's own graphic, not a copy, so the loader must live as long as the
  // picture is shown.
  EXPECT_EQ(FPane.LastSetPreview(), FLoader->Preview());
  EXPECT_EQ(FPane.PreviewCaption(), "Project preview");

  list.Expand(NodeOfPhase(list, 1));  // a step node shows its phase's picture
  list.SetFocusedNode(NodeOfPhase(list, 1).Children.at(0).get());
  EXPECT_EQ(FPane.PreviewCaption(), "Dig:");

  // The hidden pane keeps Dig's caption although the newly focused phase would lead to the project
  // preview.
  list.SetPreviewIsVisible(false);  // a hidden pane is left alone
  list.SetFocusedNode(&NodeOfPhase(list, 3));
  EXPECT_EQ(FPane.PreviewCaption(), "Dig:");
  // Clearing takes the picture out of the pane even while the preview is switched off. The pane
  // refers to a phase's graphic and would otherwise keep a pointer to it after the phases are
  // gone.
  list.Clear();  // the picture goes with the list
  EXPECT_EQ(FPane.LastSetPreview(), nullptr);
}

TEST_F(ProjectFileDialogTest, TheWalkEndsOnACycleOfStartPhases) {
  // Each phase starts from the other and neither has a picture, so following the start phases
  // without a stop would go on for ever.
  FProject.WriteVPI({{1, 2, "A", 1, 1}, {2, 1, "B", 2, 2}});
  LoadList();
  EXPECT_EQ(FPane.LastSetPreview(), nullptr);
  EXPECT_EQ(FPane.PanelText(), "No preview available");
  FList->SetFocusedNode(&NodeOfPhase(*FList, 1));
  EXPECT_EQ(FPane.LastSetPreview(), nullptr);
}

TEST(ProjectPreviewPaneTest, PanelTextsFollowThePicture) {
  TProjectPreviewPane pane;
  EXPECT_EQ(pane.PanelText(), "No preview available");
  // Three states are told apart: no picture yet, a file that is not a project, and a project
  // without a picture. Setting a null picture leads from the second to the third and also drops
  // the caption.
  pane.InitializePreview();
  EXPECT_EQ(pane.PanelText(), "Not a Quelto project file");
  EXPECT_FALSE(pane.ImageVisible());
  pane.SetPreviewCaption("x");
  pane.SetPreview(nullptr);
  EXPECT_EQ(pane.PanelText(), "No preview available");
  EXPECT_EQ(pane.PreviewCaption(), "");
}

// --- The dialog -------------------------------------------------------------------------------------------

TEST_F(ProjectFileDialogTest, TheSelectedFileTellsTypeModeAndMPM) {
  SetHiddenSetting("HIDE_BETA_DETAILS", true);
  // The path is only split into folder and name; nothing needs to exist on disk.
  TProjectFileDialog dialog("/p/x/start.q3d", faOpen, FRequester);
  EXPECT_EQ(dialog.InitialDirectory(), "/p/x/");
  EXPECT_EQ(dialog.InitialFileName(), "start.q3d");
  EXPECT_EQ(dialog.FilterIndex(), 1);
  EXPECT_EQ(dialog.OpenProjectOptions(), TOpenProjectOptionsSet{ofHideReadOnly});
  struct Case {
    const char* Name;
    TProjectType Type;
    TProjectMode Mode;
    bool IsMPM;
  };
  // The extension alone decides, in upper or lower case. "QM3D" gives the same type and mode as
  // "q3d" and differs only in the MPM flag; an unknown or missing extension gives undefined and
  // unknown.
  const Case cases[] = {{"a.q3d", ptQuelto3DComplete, pmFull, false},
                        {"a.QM3D", ptQuelto3DComplete, pmFull, true},
                        {"a.q2dx", ptQuelto2DX, pmFull, false},
                        {"a.txt", ptUndefined, pmUnknown, false},
                        {"", ptUndefined, pmUnknown, false}};
  for (const Case& c : cases) {
    dialog.SetSelectedFile(c.Name);
    EXPECT_EQ(dialog.ProjectType(), c.Type) << c.Name;
    EXPECT_EQ(dialog.ProjectMode(), c.Mode) << c.Name;
    EXPECT_EQ(dialog.IsMPM(), c.IsMPM) << c.Name;
  }
  EXPECT_EQ(TProjectFileDialog::DialogKindOf(faSave), TFileDialogKind::Save);
  for (TFileDialogActionType action : {faOpen, faImport, faSelect})
    EXPECT_EQ(TProjectFileDialog::DialogKindOf(action), TFileDialogKind::Open);
  // A value that is none of the four actions gives no dialog kind.
  EXPECT_EQ(TProjectFileDialog::DialogKindOf(static_cast<TFileDialogActionType>(9)), TFileDialogKind::None);
  EXPECT_EQ(TProjectFileDialog::FileNameLabel(), "Project:");
}

TEST_F(ProjectFileDialogTest, OkOnAFocusedStepGivesTheProjectFileAndTheStep) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 5, 8}});
  // Dig covers steps 5 to 8, but only 7 and 8 have files, so its first child is step 7 and not
  // step 5.
  for (int step : {1, 7, 8}) FProject.WriteStepFile(step);
  const auto dialog = OpenDialog();
  EXPECT_EQ(dialog->SelectedFile(), "dam.q3d");
  EXPECT_EQ(dialog->Path(), FFolder.Folder());
  EXPECT_EQ(FRequester.Filename(), FProject.ProjectFile());
  TProjectPhaseList* list = dialog->GetListViewer();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Nodes().size(), 2u);
  TPhaseListNode& dig = NodeOfPhase(*list, 1);
  list->Expand(dig);
  ASSERT_EQ(dig.Children.size(), 2u);
  // Step 7 is chosen because the phase itself would give 8, so the result shows that the step's
  // node was used.
  list->SetFocusedNode(dig.Children[0].get());
  dialog->FileOk();
  EXPECT_EQ(dialog->SelectedVistarStep(), "7");
  // The arguments after the file name are the filter index, the read-only choice and the sign that
  // the extension differs, as the checks below show. The options set at the start are kept and the
  // new ones added.
  dialog->Accept(FProject.ProjectFile(), 2, true, false);
  EXPECT_EQ(dialog->SelectedFile(), FProject.DataFile(".q3d") + "|7");
  EXPECT_EQ(dialog->FilterIndex(), 2);
  EXPECT_TRUE(dialog->OpenProjectOptions().Contains(ofReadOnly));
  EXPECT_FALSE(dialog->OpenProjectOptions().Contains(ofExtensionDifferent));
  EXPECT_TRUE(dialog->OpenProjectOptions().Contains(ofHideReadOnly));
}

TEST_F(ProjectFileDialogTest, WithoutThePhaseListTheStepIsTheRequestersLastStep) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 5}});
  FProject.WriteStepFile(5);
  const auto dialog = OpenDialog(true, false);
  EXPECT_EQ(dialog->PhaseListHeight(), 0);
  EXPECT_EQ(dialog->GetListViewer(), nullptr);
  ASSERT_NE(dialog->GetPreviewViewer(), nullptr);
  // With no list there is no focused phase to show, so the pane keeps the text it had at the
  // start.
  EXPECT_EQ(dialog->GetPreviewViewer()->PanelText(), "Not a Quelto project file");
  dialog->FileOk();
  // FileOk has no list to ask and leaves the step empty. Accept then fills it with the last step
  // that has data, here 5.
  EXPECT_EQ(dialog->SelectedVistarStep(), "");
  dialog->Accept(FProject.ProjectFile(), 1, false, true);
  EXPECT_EQ(dialog->SelectedVistarStep(), "5");
  EXPECT_EQ(dialog->SelectedFile(), FProject.DataFile(".q3d") + "|5");
  EXPECT_TRUE(dialog->OpenProjectOptions().Contains(ofExtensionDifferent));
}

TEST_F(ProjectFileDialogTest, WithBothPanesHiddenOnlyTheFileIsChosen) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}});
  const auto dialog = OpenDialog(false, false);
  EXPECT_EQ(dialog->GetPreviewViewer(), nullptr);
  EXPECT_EQ(dialog->GetListViewer(), nullptr);
  EXPECT_TRUE(dialog->TypeChanged("QUELTO 3D project files"));
  dialog->FileOk();
  // Another file returned than the one selected: its name, and its last step (none here).
  FProject.WriteStepFile(1);
  // The first project now has data for step 1 and the second has none, so an empty step shows that
  // it was looked up for the returned file and not for the selected one.
  TProjectFolder other(FFolder.Folder(), "pit");
  other.WriteVPI({});
  dialog->Accept(other.ProjectFile(), 1, false, false);
  EXPECT_EQ(dialog->SelectedFile(), other.DataFile(".q3d"));
  EXPECT_EQ(dialog->SelectedVistarStep(), "");
}

TEST_F(ProjectFileDialogTest, AStepChosenForAnotherFileIsDroppedAndALinkFileGivesNoName) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}});
  FProject.WriteStepFile(1);
  TProjectFolder other(FFolder.Folder(), "pit");
  other.WriteVPI({});
  auto dialog = OpenDialog();
  // Step 1 belongs to the selected project. Accept is given another file, so the step no longer
  // fits and is dropped; that project has no phases to offer another.
  dialog->FileOk();
  EXPECT_EQ(dialog->SelectedVistarStep(), "1");
  dialog->Accept(other.ProjectFile(), 1, false, false);
  EXPECT_EQ(dialog->SelectedFile(), other.DataFile(".q3d"));
  EXPECT_EQ(dialog->SelectedVistarStep(), "");

  dialog = OpenDialog();
  dialog->FileOk();
  // A returned link file is not taken as a project: no name results, and the list is emptied as
  // well.
  dialog->Accept(FFolder.Path("shortcut.LNK"), 1, false, false);
  EXPECT_EQ(dialog->SelectedFile(), "");
  EXPECT_EQ(dialog->GetListViewer()->Nodes().size(), 0u);  // its loader was replaced
}

TEST_F(ProjectFileDialogTest, TheProjectFileChosenInsideItsDataFolderLiesOneFolderUp) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {1, 0, "Dig", 2, 3}});
  for (int step : {1, 2, 3}) FProject.WriteStepFile(step);
  TProjectFileDialog dialog(FProject.ProjectFile(), faOpen, FRequester);
  dialog.InitDone();
  // The folder is the project's data folder, which holds no such project file; the one meant lies
  // beside that folder. The relative name "../dam.q3d" records this, and the requester gets the
  // real path.
  dialog.SelectionChanged(FProject.DataFolder(), "dam.q3d");
  EXPECT_EQ(dialog.SelectedFile(), "../dam.q3d");
  EXPECT_EQ(FRequester.Filename(), FProject.ProjectFile());
  TProjectPhaseList* list = dialog.GetListViewer();
  ASSERT_EQ(list->Nodes().size(), 2u);
  // Phase 0 is focused because its step 1 differs from the project's last step 3. The ending "|1"
  // below therefore proves that the chosen step was kept and not looked up anew.
  list->SetFocusedNode(&NodeOfPhase(*list, 0));
  dialog.FileOk();
  // The returned file is the one selected: the step chosen in the list stays.
  dialog.Accept(FProject.ProjectFile(), 1, false, false);
  EXPECT_EQ(dialog.SelectedFile(), FProject.DataFile(".q3d") + "|1");

  // The data folder's own copy, or a name without a project beside the folder, stays as it is.
  struct Case {
    std::string Folder, Spec;
  };
  // Each case breaks one condition for going up a folder: the name is that of the data folder's
  // own file, no such project lies beside the folder, the folder is not a data folder, or the
  // extension is not a project's.
  const Case cases[] = {{FProject.DataFolder(), "data.q3d"},
                        {FProject.DataFolder(), "pit.q3d"},
                        {FFolder.Folder(), "dam.q3d"},
                        {FProject.DataFolder(), "dam.txt"}};
  for (const Case& c : cases) {
    dialog.SelectionChanged(c.Folder, c.Spec);
    EXPECT_EQ(dialog.SelectedFile(), c.Spec) << c.Folder << c.Spec;
  }
}

TEST_F(ProjectFileDialogTest, NoLoaderGivesAnEmptyListAndAnUnreadablePhaseListRaises) {
  auto dialog = OpenDialog();
  // A file that does not exist and an empty name both give an empty list without an exception,
  // unlike the damaged project below.
  dialog->SelectionChanged(FFolder.Folder(), "missing.q3d");
  EXPECT_TRUE(dialog->GetListViewer()->Nodes().empty());
  EXPECT_EQ(dialog->GetPreviewViewer()->PanelText(), "Not a Quelto project file");
  dialog->SelectionChanged(FFolder.Folder(), "");
  EXPECT_TRUE(dialog->GetListViewer()->Nodes().empty());

  // The second phase starts from phase 7, which is not in the file. The error leaves
  // SelectionChanged as an exception, and neither nodes nor phases of the half-read project may
  // remain in the list.
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}, {3, 7, "Dig", 2, 2}});
  try {
    dialog->SelectionChanged(FFolder.Folder(), "dam.q3d");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid start phase 7.");
  }
  EXPECT_TRUE(dialog->GetListViewer()->Nodes().empty());
  EXPECT_TRUE(dialog->GetListViewer()->PhaseList().Count() == 0);
}

TEST_F(ProjectFileDialogTest, ATypeChangeEmptiesTheNameThePreviewAndTheList) {
  FProject.WriteVPI({{0, -1, "Initial", 1, 1}});
  const auto dialog = OpenDialog();
  ASSERT_EQ(dialog->GetListViewer()->Nodes().size(), 1u);
  // An empty type is refused with false and leaves the list as it was; only a real type empties
  // it.
  EXPECT_FALSE(dialog->TypeChanged(""));
  EXPECT_EQ(dialog->GetListViewer()->Nodes().size(), 1u);
  EXPECT_TRUE(dialog->TypeChanged("QUELTO 3D project files"));
  EXPECT_TRUE(dialog->GetListViewer()->Nodes().empty());
  EXPECT_EQ(dialog->GetPreviewViewer()->PanelText(), "No preview available");
  // The viewers end with the window, so callers must be ready for a null pointer afterwards.
  dialog->WindowDestroyed();
  EXPECT_EQ(dialog->GetListViewer(), nullptr);
}

TEST(ProjectFileDialogDatabaseTest, OnTheDatabaseRouteAPhaseWithoutStepsNamesNothing) {
  test::ScopedToggles toggles;
  SetHiddenSetting("ENABLE_NDM", true);
  // The factory is shared by all requesters, so it is put back in a destructor. That also happens
  // when a failed ASSERT leaves the test early, and later tests then do not get this one.
  struct TFactoryScope {
    TProjectDBFacadeFactory Previous = TFileRequester::SetProjectDBFacadeFactory([](TProjectDir& ADir) {
      auto facade = std::make_unique<TProjectDBFacade>();
      facade->Connect(ADir.DatabaseFile(), true);
      return facade;
    });
    ~TFactoryScope() { TFileRequester::SetProjectDBFacadeFactory(Previous); }
  } factory;
  test::ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "strip", ptQuelto2DX);
  project.WriteVPI({});
  project.WritePhaseFile(3);  // read only on the file route
  test::TPhaseDatabasePlan plan;
  // Phase 0 has two steps and Dig none. With the phase file written above, Dig would be named "L3"
  // on the file route; here it must give an empty text.
  plan.Phases = {{0, -1, "Initial", 2}, {3, 0, "Dig", 0, true}};
  test::WritePhaseDatabase(project.DataFile(".db"), plan);
  TFileRequester requester;
  requester.AddFileReader(std::make_unique<T2DXFileReader>());
  TProjectFileDialog dialog(project.ProjectFile(), faOpen, requester);
  dialog.InitDone();
  dialog.SelectionChanged(folder.Folder(), "strip.q2dx");
  TProjectPhaseList* list = dialog.GetListViewer();
  ASSERT_EQ(list->Nodes().size(), 2u);
  EXPECT_EQ(list->FocusedNode(), list->Nodes()[0].get());  // the phase with results
  dialog.FileOk();
  const std::string initialStep = dialog.SelectedVistarStep();
  EXPECT_EQ(initialStep, "1");  // the global numbers 0 and 1
  list->SetFocusedNode(list->Nodes()[1].get());
  EXPECT_EQ(list->GetStep(), "");
  // Focus returns to the first phase, because FileOk takes the step of whatever node is focused at
  // that moment.
  list->SetFocusedNode(list->Nodes()[0].get());
  dialog.FileOk();
  dialog.Accept(project.ProjectFile(), 1, false, false);
  EXPECT_EQ(dialog.SelectedFile(), project.DataFile(".q2dx") + "|" + initialStep);
}

TEST(ProjectFileDialogSizeTest, TheFirstFolderChangeEnlargesTheDialogAroundItsCentre) {
  TFileRequester requester;
  struct Case {
    std::int32_t ScreenWidth, ScreenHeight;
    TRect Expected;
  };
  // A dialog of 400 by 300 at (100, 100).
  const Case cases[] = {{900, 700, {-49, 1, 651, 501}}, {1920, 1080, {-99, -49, 701, 551}}, {150, 700, {}}};
  // The dialog's centre is (300, 250). On 900 by 700 it grows to 700 by 500, 200 less than the
  // screen each way; on 1920 by 1080 it stops at 800 by 600. Half the new size is taken from the
  // centre and 1 added: 300 - 350 + 1 = -49 and 250 - 250 + 1 = 1. A screen 150 wide leaves no
  // room, so there is no frame.
  for (const Case& c : cases) {
    TProjectFileDialog dialog("", faOpen, requester);
    const std::optional<TRect> frame = dialog.EnlargeDialog({100, 100, 500, 400}, c.ScreenWidth, c.ScreenHeight);
    if (c.Expected == TRect{}) EXPECT_FALSE(frame.has_value());
    else {
      ASSERT_TRUE(frame.has_value()) << c.ScreenWidth;
      EXPECT_EQ(*frame, c.Expected) << c.ScreenWidth;
    }
    // The attempt counts as done even when no frame was given, so a second call returns nothing in
    // all three cases.
    EXPECT_TRUE(dialog.AlreadyEnlarged());
    EXPECT_FALSE(dialog.EnlargeDialog({100, 100, 500, 400}, c.ScreenWidth, c.ScreenHeight).has_value());
  }
}

}  // namespace project_file_dialog_test
}  // namespace qvx
