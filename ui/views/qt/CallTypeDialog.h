// TFrmVistarCallTypeDialog: asks how to open a project whose calculation step
// is missing while its mesh and its staged-construction preview exist: as the
// generated mesh (1), as the preview (4) or not at all (0, also for Escape and
// the window's close box).
#pragma once

#include <QDialog>

#include <string>

#include "project/GlobalDataModelDefinitions.h"

class QLabel;
class QPushButton;

namespace qvx {

class TFrmVistarCallTypeDialog : public QDialog {
public:
  // AMessage replaces the question about the project file when not empty.
  TFrmVistarCallTypeDialog(QWidget* AOwner, const std::string& AProjectFileName, const std::string& AMessage = {});

  TCallType SelectedCallType() const { return FSelectedCallType; }
  QPushButton* MeshButton() const { return FBtnOpenMesh; }
  QPushButton* PreviewButton() const { return FBtnPreview; }
  QPushButton* CancelButton() const { return FBtnCancel; }
  QString Question() const;

  // Shows the dialog modally over the owner and answers the choice.
  static TCallType Choose(QWidget* AOwner, const std::string& AProjectFileName);

private:
  void Choose(TCallType ACallType);

  QLabel* FMmoCallTypeSelection = nullptr;
  QPushButton* FBtnOpenMesh = nullptr;
  QPushButton* FBtnPreview = nullptr;
  QPushButton* FBtnCancel = nullptr;
  TCallType FSelectedCallType = TCallType::cltUndefined;
};

}  // namespace qvx
