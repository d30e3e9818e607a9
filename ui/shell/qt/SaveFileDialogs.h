// The program's save dialog and its overwrite question, over Qt widgets:
// - the save-file question (platform/os/FileDialogs.h) as Qt's own, non-native
//   QFileDialog: the filter's types, the proposed name, the default extension
//   of the chosen type appended to a name typed without one, and Qt's own
//   question before an existing file is replaced;
// - the overwrite question of report runs (TConfirmOverwriteFile) as the modal
//   form TConfirmOverwriteForm: the question, "Do this for all conflicts",
//   "Skip" and "Overwrite".
// The program installs both at start (InstallQtSaveFileDialogs) and removes
// them at its end; tests install them to drive the real dialogs.
#pragma once

#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

#include "platform/os/FileDialogs.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace qvx {

class TConfirmOverwriteFile;

// The Qt name filters of a "Description|*.EXT;*.EXT2|..." filter: a description
// that names no patterns in brackets gets them appended. A last description
// without patterns is dropped.
QStringList QtNameFiltersOf(const std::string& AFilter);
// The extensions (without point) of a Qt name filter's patterns, in order: "PNG image (*.PNG *.png)" -> PNG, png.
std::vector<std::string> ExtensionsOfNameFilter(const QString& ANameFilter);

// The save dialog of a request, shown modally over AOwner (or the active window); the chosen name, or empty.
std::string AskSaveFileNameWithQtDialog(const TSaveFileRequest& ARequest, QWidget* AOwner = nullptr);

class TConfirmOverwriteForm final : public QDialog {
public:
  // Takes caption, body and button texts from the question; the form is centred on AOwner.
  TConfirmOverwriteForm(TConfirmOverwriteFile& AQuestion, QWidget* AOwner);

  QCheckBox* ApplyToAllBox() const { return FApplyToAll; }
  QPushButton* SkipButton() const { return FSkip; }
  QPushButton* OverwriteButton() const { return FOverwrite; }
  QLabel* BodyLabel() const { return FBody; }

private:
  // Sets the question's action and check state and closes.
  void Answer(bool AOverwrite);

  TConfirmOverwriteFile& FQuestion;
  QLabel* FBody = nullptr;
  QCheckBox* FApplyToAll = nullptr;
  QPushButton* FSkip = nullptr;
  QPushButton* FOverwrite = nullptr;
};

// Installs the save dialog and the overwrite form; the uninstall puts back what they replaced.
void InstallQtSaveFileDialogs();
void UninstallQtSaveFileDialogs();

}  // namespace qvx
