// Choosing a folder, as forms use the file dialogs: set the properties, call
// Execute, read Selection. The main window chooses its work directory with one
// (title "Choose work directory", the file system's root, folders only).
//
//   TBrowseDirectoryDlg dialog;
//   dialog.SetTitle("Choose work directory");
//   dialog.SetSelection(workDirectory);
//   if (dialog.Execute(mainWindow)) workDirectory = dialog.Selection();   // ends with "/"
//
// Qt's own (not the desktop's) folder dialog: the status text shows as a line
// above the folders; a folder may be made only with CanCreateNewDir.
#pragma once

#include <functional>
#include <string>

class QFileDialog;
class QWidget;

namespace qvx {

// Where the folders start: the file system's root, the user's home and the
// user's usual folders (a missing one falls back to the home folder).
enum class TRootID { idDesktop, idDesktopExpanded, idPersonal, idDrives, idNetwork, idTemplates };

class TBrowseDirectoryDlg {
public:
  using TBDSelChangedEvent = std::function<void(const std::string& ANewSelection)>;

  TBrowseDirectoryDlg();
  ~TBrowseDirectoryDlg();
  TBrowseDirectoryDlg(const TBrowseDirectoryDlg&) = delete;
  TBrowseDirectoryDlg& operator=(const TBrowseDirectoryDlg&) = delete;

  // True when the user chose a folder; Selection is then that folder. A
  // cancelled dialog leaves Selection as it was.
  bool Execute(QWidget* AOwner);

  // The chosen folder; a value that is not empty always ends with "/". While the
  // dialog is open, setting it moves the dialog there.
  const std::string& Selection() const { return FSelection; }
  void SetSelection(const std::string& AValue);
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& AValue) { FTitle = AValue; }
  TRootID Root() const { return FRoot; }
  void SetRoot(TRootID AValue) { FRoot = AValue; }
  bool Center() const { return FCenter; }
  void SetCenter(bool AValue) { FCenter = AValue; }
  const std::string& StatusText() const { return FStatusText; }
  void SetStatusText(const std::string& AValue);
  bool CanCreateNewDir() const { return FCanCreateNewDir; }
  void SetCanCreateNewDir(bool AValue) { FCanCreateNewDir = AValue; }
  void SetOnSelChanged(TBDSelChangedEvent AHandler) { FOnSelChanged = std::move(AHandler); }
  void SetOnCreate(std::function<void()> AHandler) { FOnCreate = std::move(AHandler); }
  // The open dialog, null when none is open.
  QFileDialog* Dialog() const { return FDialog; }

  // The folder where the dialog starts for a root.
  static std::string RootFolder(TRootID ARoot);

private:
  std::string FSelection;
  std::string FTitle;
  TRootID FRoot = TRootID::idDesktopExpanded;
  bool FCenter = true;
  std::string FStatusText;
  bool FCanCreateNewDir = false;
  TBDSelChangedEvent FOnSelChanged;
  std::function<void()> FOnCreate;
  QFileDialog* FDialog = nullptr;
};

// A folder text as Selection keeps it: "/" appended unless empty or there.
std::string WithTrailingSlash(const std::string& AFolder);

}  // namespace qvx
