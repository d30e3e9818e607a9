// The project-open dialog without its window: what the dialog keeps while it
// runs (the folder shown, the selected file with its project type, mode and
// material-point flag, the step chosen in the phase list, the filter index),
// what it does on each notification of the file dialog (selection, folder and
// type changes, OK) and the name it hands the file requester when it closes
// ("<project file>|<step>"). The window of the platform's file dialog drives it
// and shows its two panes: the preview pane and the phase list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ClassesTypes.h"
#include "runtime/Enum.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TFileRequester;
class TProjectPhaseList;
class TProjectPreviewPane;

#define QVX_FILE_DIALOG_ACTION(X) X(faOpen) X(faSave) X(faImport) X(faSelect)
QVX_ENUM(TFileDialogActionType, std::uint8_t, QVX_FILE_DIALOG_ACTION)
#undef QVX_FILE_DIALOG_ACTION
using enum TFileDialogActionType;

// The options of the file dialog, each the file-dialog flag of the same meaning.
#define QVX_OPEN_PROJECT_OPTION(X) \
  X(ofReadOnly)                    \
  X(ofOverwritePrompt)             \
  X(ofHideReadOnly)                \
  X(ofNoChangeDir)                 \
  X(ofShowHelp)                    \
  X(ofNoValidate)                  \
  X(ofAllowMultiSelect)            \
  X(ofExtensionDifferent)          \
  X(ofPathMustExist)               \
  X(ofFileMustExist)               \
  X(ofCreatePrompt)                \
  X(ofShareAware)                  \
  X(ofNoReadOnlyReturn)            \
  X(ofNoTestFileCreate)            \
  X(ofNoNetworkButton)             \
  X(ofNoLongNames)                 \
  X(ofOldStyleDialog)              \
  X(ofNoDereferenceLinks)          \
  X(ofEnableIncludeNotify)         \
  X(ofEnableSizing)                \
  X(ofDontAddToRecent)             \
  X(ofForceShowHidden)
QVX_ENUM(TOpenProjectOptions, std::uint8_t, QVX_OPEN_PROJECT_OPTION)
#undef QVX_OPEN_PROJECT_OPTION
using enum TOpenProjectOptions;
using TOpenProjectOptionsSet = EnumSet<TOpenProjectOptions>;

// Which file dialog of the platform an action runs.
enum class TFileDialogKind : std::uint8_t { None, Open, Save };

class TProjectFileDialog {
public:
  // The dialog over the requester (which must outlive it), showing the folder
  // of AInitialProjectFileName with its file name in the name box.
  TProjectFileDialog(const std::string& AInitialProjectFileName, TFileDialogActionType AFileDialogAction,
                     TFileRequester& AFileRequester);
  ~TProjectFileDialog();
  TProjectFileDialog(const TProjectFileDialog&) = delete;
  TProjectFileDialog& operator=(const TProjectFileDialog&) = delete;

  // faSave runs the save dialog, faOpen, faImport and faSelect the open dialog;
  // any other value shows nothing (Execute answers false).
  static TFileDialogKind DialogKindOf(TFileDialogActionType AAction);
  TFileDialogKind DialogKind() const { return DialogKindOf(FFileDialogAction); }

  // --- What the window calls while the dialog runs ---
  // Before the dialog shows: the list of files is emptied.
  void BeginRun() { FFiles.clear(); }
  // The dialog window exists: from now on the panes shown are made on request.
  void InitDone() { FHasWindow = true; }
  // The extra height of the dialog for the phase list (200 pixels, 0 without it).
  int PhaseListHeight() const { return FListViewerIsVisible ? 200 : 0; }
  // The label of the file name box: "Project:".
  static std::string FileNameLabel();
  // The enlarged frame of the dialog at its first folder change (null later):
  // the screen minus 200 pixels, at most 800 by 600, around the old centre.
  std::optional<TRect> EnlargeDialog(const TRect& ADialog, std::int32_t AScreenWidth, std::int32_t AScreenHeight);
  // The selection changed to the name box's text AFileSpec in the folder AFolder:
  // the selected file (with "../" when it is the project of the data folder
  // shown), the requester's file name (the full name), the preview pane and the
  // phase list follow. What LoadPhases raises passes on, with the list empty.
  void SelectionChanged(const std::string& AFolder, const std::string& AFileSpec);
  // The file type changed (or the folder): with text in the type box the name
  // box is to be emptied (the answer), the preview shows nothing and the list is cleared.
  bool TypeChanged(const std::string& ATypeBoxText);
  // OK was pressed: the step is the phase list's (empty without the list).
  void FileOk();
  // The dialog closed with OK on AReturnedFile (a full name, as the dialog
  // returns it) with the filter index and the read-only and
  // extension-different flags it returned: SelectedFile becomes the final name
  // "<project file>|<step>" (empty for a link file). Errors of the project
  // directory and of the requester's loaders pass on.
  void Accept(const std::string& AReturnedFile, std::int32_t AFilterIndex, bool AReadOnly, bool AExtensionDifferent);
  // The dialog window is going: the phase list goes with it.
  void WindowDestroyed();

  // --- State ---
  void SetSelectedFile(const std::string& AValue);
  const std::string& SelectedFile() const { return FSelectedFile; }
  const std::string& SelectedVistarStep() const { return FSelectedVistarStep; }
  void SetSelectedVistarStep(const std::string& AValue) { FSelectedVistarStep = AValue; }
  TProjectType ProjectType() const { return FProjectType; }
  TProjectMode ProjectMode() const { return FProjectMode; }
  bool IsMPM() const { return FIsMPM; }
  const std::string& Path() const { return FPath; }
  const std::vector<std::string>& Files() const { return FFiles; }
  TFileDialogActionType FileDialogAction() const { return FFileDialogAction; }
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& AValue) { FFilter = AValue; }
  std::int32_t FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(std::int32_t AValue) { FFilterIndex = AValue; }
  const std::string& InitialDirectory() const { return FInitialDirectory; }
  const std::string& InitialFileName() const { return FInitialFileName; }
  TOpenProjectOptionsSet OpenProjectOptions() const { return FOpenProjectOptions; }
  void SetOpenProjectOptions(TOpenProjectOptionsSet AValue) { FOpenProjectOptions = AValue; }
  bool PreviewIsVisible() const { return FPreviewIsVisible; }
  void SetPreviewIsVisible(bool AValue) { FPreviewIsVisible = AValue; }
  bool ListviewerIsVisible() const { return FListViewerIsVisible; }
  void SetListviewerIsVisible(bool AValue) { FListViewerIsVisible = AValue; }
  bool AlreadyEnlarged() const { return FAlreadyEnlarged; }

  // The panes, made on the first request once the window exists; null while
  // hidden (or before the window).
  TProjectPreviewPane* GetPreviewViewer();
  // Takes the requester's ShowSteps and the preview's visibility at every request.
  TProjectPhaseList* GetListViewer();

private:
  // The folder the selected file lies in: the returned file's, else the folder
  // shown (its parent for a name with "../").
  std::string FolderOfSelection(const std::string& AReturnedFile) const;
  // The project file of the selected file in AFolder, then "|" and the step when there is one.
  std::string FinalName(const std::string& AFolder) const;

  std::vector<std::string> FFiles;
  TFileDialogActionType FFileDialogAction = faOpen;
  std::string FFilter;
  std::int32_t FFilterIndex = 1;
  std::string FInitialDirectory;
  TOpenProjectOptionsSet FOpenProjectOptions{ofHideReadOnly};
  std::string FInitialFileName;
  std::string FPath;
  std::string FSelectedFile;
  std::string FSelectedVistarStep;
  TProjectType FProjectType = ptUndefined;
  TProjectMode FProjectMode = pmFull;
  bool FIsMPM = false;
  bool FHasWindow = false;
  bool FAlreadyEnlarged = false;
  bool FPreviewIsVisible = true;
  std::unique_ptr<TProjectPreviewPane> FPreviewViewer;
  bool FListViewerIsVisible = true;
  std::unique_ptr<TProjectPhaseList> FListViewer;
  TFileRequester& FFileRequester;
};

}  // namespace qvx
