/*
 * Keeps the selection of a running file dialog in step with the file requester, the preview pane
 * and the phase list. SelectionChanged stores folder and file, passes the full name to the
 * requester and reloads the panes; FileOk then saves the step chosen in the list, and Accept
 * settles file and step and builds the final name. A selected file that starts with "../" lies one
 * folder above the one shown, and the helpers for joining and stripping names keep that prefix out
 * of the final name.
 */
#include "project/manager/ProjectFileDialog.h"

#include <algorithm>

#include "core/FileHelpers.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/FileRequester.h"
#include "project/manager/ProjectPhaseList.h"
#include "project/manager/ProjectPreviewPane.h"

namespace qvx {

namespace project_file_dialog {

// Marks a selected file that lies in the parent of FPath; the code that sets, tests and strips it
// must agree on this exact text.
constexpr std::string_view ParentPrefix = "../";

// Project types whose projects keep a data folder beside the project file.
bool KeepsDataFolder(TProjectType AType) {
  // The ranges rest on the order of TProjectType: ordinals 7 and 11 keep a folder, 8 to 10 do not,
  // so reordering the enumerators changes the answer.
  const auto ordinal = static_cast<int>(AType);
  return (ordinal >= 1 && ordinal <= 7) || (ordinal >= 11 && ordinal <= 13);
}

bool ContainsTextAscii(std::string_view AText, std::string_view APart) {
  return AsciiUpperCase(AText).find(AsciiUpperCase(APart)) != std::string::npos;
}

// Strips one prefix only: "../../a" becomes "../a".
std::string WithoutParentPrefix(const std::string& AName) {
  return AName.starts_with(ParentPrefix) ? AName.substr(ParentPrefix.size()) : AName;
}

// An empty folder stays empty; adding a slash would turn it into the root folder.
std::string WithTrailingSlash(const std::string& AFolder) {
  return AFolder.empty() || AFolder.back() == '/' ? AFolder : AFolder + "/";
}

// AName in AFolder ("." and ".." resolved); AName itself when it is absolute or there is no folder.
std::string JoinName(const std::string& AFolder, const std::string& AName) {
  if (AName.empty() || AName.front() == '/' || AFolder.empty()) return AName;
  // For example "/work/demo" and "../a" give "/work/a". If resolving yields nothing, the plain
  // concatenation is used.
  const std::string joined = WinGetFullPathName(WithTrailingSlash(AFolder) + AName);
  return joined.empty() ? WithTrailingSlash(AFolder) + AName : joined;
}

}  // namespace project_file_dialog

using namespace project_file_dialog;

TProjectFileDialog::TProjectFileDialog(const std::string& AInitialProjectFileName,
                                       TFileDialogActionType AFileDialogAction, TFileRequester& AFileRequester)
    : FFileDialogAction(AFileDialogAction),
      FInitialDirectory(ExtractFolderPart(AInitialProjectFileName)),
      FInitialFileName(ExtractFileNamePart(AInitialProjectFileName)),
      FFileRequester(AFileRequester) {}

TProjectFileDialog::~TProjectFileDialog() = default;

TFileDialogKind TProjectFileDialog::DialogKindOf(TFileDialogActionType AAction) {
  switch (AAction) {
    case faSave: return TFileDialogKind::Save;
    case faOpen:
    case faImport:
    case faSelect: return TFileDialogKind::Open;
  }
  return TFileDialogKind::None;
}

std::string TProjectFileDialog::FileNameLabel() { return TranslateText("Project") + ":"; }

// Type, mode and material-point flag are derived from the extension here. Code that assigns
// FSelectedFile directly, as SelectionChanged does when it adds "../", leaves them as they were.
void TProjectFileDialog::SetSelectedFile(const std::string& AValue) {
  FSelectedFile = AValue;
  const std::string extension = ExtractFileExtPart(AValue);
  FProjectType = TProjectDir::DetermineProjectTypeFromFileExtension(extension);
  FProjectMode = TProjectDir::DetermineProjectModeFromFileExtension(extension);
  FIsMPM = TProjectDir::DetermineIsProjectMPMFromFileExtension(extension);
}

TProjectPreviewPane* TProjectFileDialog::GetPreviewViewer() {
  if (!FPreviewViewer && FPreviewIsVisible && FHasWindow) FPreviewViewer = std::make_unique<TProjectPreviewPane>();
  return FPreviewViewer.get();
}

TProjectPhaseList* TProjectFileDialog::GetListViewer() {
  if (!FListViewer && FListViewerIsVisible && FHasWindow)
    FListViewer = std::make_unique<TProjectPhaseList>(FFileRequester.ShowSteps());
  if (FListViewer) {
    // Refreshed on every request, since the requester's setting and the preview's visibility can
    // change after the list is made.
    FListViewer->SetShowSteps(FFileRequester.ShowSteps());
    FListViewer->SetPreviewIsVisible(FPreviewIsVisible);
    // The list is handed a pane this dialog owns; FListViewer is declared after FPreviewViewer, so
    // the list is destroyed first.
    FListViewer->SetPreviewPane(GetPreviewViewer());
  }
  return FListViewer.get();
}

std::optional<TRect> TProjectFileDialog::EnlargeDialog(const TRect& ADialog, std::int32_t AScreenWidth,
                                                       std::int32_t AScreenHeight) {
  if (FAlreadyEnlarged) return std::nullopt;
  // Set before the size is checked, so a screen that is too small uses up the single attempt as
  // well.
  FAlreadyEnlarged = true;
  // A 1920 by 1080 screen gives 800 by 600, a 900 by 700 screen gives 700 by 500.
  const std::int32_t width = std::min(AScreenWidth - 200, 800);
  const std::int32_t height = std::min(AScreenHeight - 200, 600);
  // A screen too small for the margin leaves the dialog as it is.
  if (width <= 0 || height <= 0) return std::nullopt;
  // Moves the left edge out by half the growth: a dialog from 300 to 700 enlarged to 800 wide
  // starts at 300 - 399 / 2 = 101 and ends at 901.
  const std::int32_t left = ADialog.Left - (width - (ADialog.Right - ADialog.Left) - 1) / 2;
  const std::int32_t top = ADialog.Top - (height - (ADialog.Bottom - ADialog.Top) - 1) / 2;
  return TRect{left, top, left + width, top + height};
}

void TProjectFileDialog::SelectionChanged(const std::string& AFolder, const std::string& AFileSpec) {
  SetSelectedFile("");
  FPath = AFolder;
  SetSelectedFile(AFileSpec);
  // The user is inside the project's data folder, and the project file lies one folder up.
  if (!FSelectedFile.empty() && FProjectType != ptUndefined && KeepsDataFolder(FProjectType) &&
      !FSelectedFile.starts_with(ParentPrefix)) {
    // The data folder is expected to bear the project's file name with the data folder's extension
    // in place of its own.
    const std::string dataFolderName =
        ChangeFileExtPart(ExtractFileNamePart(FSelectedFile), GetProjectDataDirExtension(FProjectType, FIsMPM));
    // The folder test is a plain substring match and also holds deeper inside the data folder, so
    // the project file must really exist one level up before the prefix is added.
    if (ContainsTextAscii(FPath, dataFolderName) &&
        ContainsTextAscii(FSelectedFile, GetProjectFileExtension(FProjectType, FIsMPM)) &&
        FileExistsIgnoringCase(JoinName(FPath, std::string(ParentPrefix) + FSelectedFile)))
      FSelectedFile = std::string(ParentPrefix) + FSelectedFile;
  }
  // The requester must have the new name before the list asks it for a project loader below.
  FFileRequester.SetFilename(JoinName(FPath, FSelectedFile));
  if (TProjectPreviewPane* preview = GetPreviewViewer()) preview->InitializePreview();
  if (TProjectPhaseList* list = GetListViewer()) list->LoadList(FFileRequester.CreateProjectLoader());
}

bool TProjectFileDialog::TypeChanged(const std::string& ATypeBoxText) {
  if (ATypeBoxText.empty()) return false;
  if (TProjectPreviewPane* preview = GetPreviewViewer()) preview->SetPreview(nullptr);
  if (TProjectPhaseList* list = GetListViewer()) list->Clear();
  return true;
}

void TProjectFileDialog::FileOk() {
  TProjectPhaseList* list = GetListViewer();
  // Stored as a copy because WindowDestroyed deletes the list, while Accept still needs the step.
  FSelectedVistarStep = list ? list->GetStep() : std::string();
}

void TProjectFileDialog::Accept(const std::string& AReturnedFile, std::int32_t AFilterIndex, bool AReadOnly,
                                bool AExtensionDifferent) {
  FFilterIndex = AFilterIndex;
  // Taken before SetSelectedFile below can replace a name with "../", which FolderOfSelection uses
  // when the returned file is not absolute.
  const std::string folder = FolderOfSelection(AReturnedFile);
  // A name with "../" names the returned file as well: the step chosen for it stays.
  if (AsciiUpperCase(WithoutParentPrefix(FSelectedFile)) != AsciiUpperCase(ExtractFileNamePart(AReturnedFile))) {
    SetSelectedFile(ExtractFileNamePart(AReturnedFile));
    // The step was chosen for another file; clearing it makes the block below take the requester's
    // last step instead.
    FSelectedVistarStep.clear();
  }
  if (FSelectedVistarStep.empty()) {
    // The requester's next loader replaces the one the list reads.
    if (FListViewer) FListViewer->Clear();
    // The prefix is dropped because folder is already the project file's own folder; keeping it
    // would lead one level too high.
    FFileRequester.SetFilename(JoinName(folder, WithoutParentPrefix(FSelectedFile)));
    FSelectedVistarStep = FFileRequester.GetLastStepPhase();
  }
  if (SameTextAscii(ExtractFileExtPart(FSelectedFile), ".lnk")) FSelectedFile.clear();
  else FSelectedFile = FinalName(folder);
  if (AExtensionDifferent) FOpenProjectOptions.Include(ofExtensionDifferent);
  else FOpenProjectOptions.Exclude(ofExtensionDifferent);
  if (AReadOnly) FOpenProjectOptions.Include(ofReadOnly);
  else FOpenProjectOptions.Exclude(ofReadOnly);
}

void TProjectFileDialog::WindowDestroyed() {
  if (FListViewer) FListViewer->Clear();
  FListViewer.reset();
  // Keeps GetListViewer and GetPreviewViewer from making new panes once the window is gone.
  FHasWindow = false;
}

std::string TProjectFileDialog::FolderOfSelection(const std::string& AReturnedFile) const {
  if (AReturnedFile.starts_with('/')) return ExtractFolderPart(AReturnedFile);
  if (FSelectedFile.starts_with(ParentPrefix)) return ExtractFolderPart(JoinName(FPath, FSelectedFile));
  return FPath;
}

std::string TProjectFileDialog::FinalName(const std::string& AFolder) const {
  const TProjectDir projectDir(WithTrailingSlash(AFolder) + WithoutParentPrefix(FSelectedFile), "", omNormal);
  std::string name = projectDir.Project();
  // Without a step the name stays the bare project file, with no trailing "|".
  if (!FSelectedVistarStep.empty()) name += "|" + FSelectedVistarStep;
  return name;
}

}  // namespace qvx
