// The dialog that offers the centre lines of the project's store for import:
// a checkable line per volume, "Select all", "Deselect all", OK and Cancel,
// over TImportCenterLinesModel. Its placement is kept between runs.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace qvx {

class TImportCenterLinesModel;

class TFrmImportCenterLines : public QDialog {
public:
  // Shows the model's lines with their check marks.
  TFrmImportCenterLines(TImportCenterLinesModel& AModel, QWidget* AParent = nullptr);
  ~TFrmImportCenterLines() override;

  // Shows the dialog modally (on the UI thread, through the prompt queue from
  // others); with OK the model takes the check marks. True for OK.
  static bool Execute(TImportCenterLinesModel& AModel, QWidget* AParent = nullptr);

  QListWidget* Strings() const { return FStrings; }
  QPushButton* SelectAllButton() const { return FSelectAll; }
  QPushButton* DeselectAllButton() const { return FDeselectAll; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }
  // The check marks into the model.
  void ApplyToModel();

private:
  void setAllChecked(bool AValue);
  TImportCenterLinesModel& FModel;
  QLabel* FLabel = nullptr;
  QListWidget* FStrings = nullptr;
  QPushButton* FSelectAll = nullptr;
  QPushButton* FDeselectAll = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
};

}  // namespace qvx
