// TSelectStructureForm: asks which structure type a selection window should
// take when it caught several: "View" (select and open the structures view),
// "Select" (the default) or "Cancel". Keeps its placement.
#pragma once

#include <QDialog>

#include "ui/views/SelectStructureModel.h"
#include "ui/views/SelectionManipulators.h"

class QListWidget;
class QPushButton;

namespace qvx {

class TSelectStructureForm : public QDialog {
public:
  TSelectStructureForm(QWidget* AOwner, TStructureTypeSet AStructures);
  ~TSelectStructureForm() override;

  // The type of the chosen entry; fsNone when the list is empty or nothing is chosen.
  TStructureType GetSelectedStructure() const { return FModel.GetSelectedStructure(); }
  // What the pressed button asks (Cancel also for Escape and the close box).
  TStructureChoice Choice() const;

  QListWidget* StructureList() const { return FLbStructures; }
  QPushButton* ViewButton() const { return FBtnView; }
  QPushButton* SelectButton() const { return FBtnOK; }
  QPushButton* CancelButton() const { return FBtnCancel; }

  // Shows the form modally over the active window.
  static TStructureChoice Choose(TStructureTypeSet AStructures);

private:
  TSelectStructureModel FModel;
  QListWidget* FLbStructures = nullptr;
  QPushButton* FBtnView = nullptr;
  QPushButton* FBtnOK = nullptr;
  QPushButton* FBtnCancel = nullptr;
  TStructureChoiceAction FAction = TStructureChoiceAction::scCancel;
};

// The structure windows ask through the form.
void InstallSelectStructureForm();

}  // namespace qvx
