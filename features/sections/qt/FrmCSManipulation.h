// TCrossectionManipulationForm: the small non-modal window of a cross-section
// view that moves the shown cut through the model with a slider (0 to 100
// over the offsets between its extreme positions) and switches it between
// infinite and bounded. Every change is made on the cut at once and announced
// through OnChange, on which the view cuts again and redraws. The view owns the
// form; the form never frees the cut.
//
//   auto* form = new TCrossectionManipulationForm(window);
//   form->SetData(&view->CrossSectionData());
//   form->SetOnChange([window] { window->UpdateCrossSection(); });
//   form->show();
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "features/sections/CrossSectionDialogModels.h"

class QCheckBox;
class QSlider;

namespace Ui {
class TCrossectionManipulationForm;
}

namespace qvx {

class TBaseCrossSection;

class TCrossectionManipulationForm : public QDialog {
public:
  explicit TCrossectionManipulationForm(QWidget* AOwner);
  ~TCrossectionManipulationForm() override;

  // Keeps the cut and shows its state.
  void SetData(TBaseCrossSection* ACrossSection);
  void SetOnChange(std::function<void()> AValue) { FModel.SetOnChange(std::move(AValue)); }
  TCrossSectionManipulationModel& Model() { return FModel; }
  QSlider* Location() const;
  QCheckBox* Infinite() const;

private:
  void UpdateControls();
  void tbLocationChange(int APosition);
  void cbInfiniteClick(bool AChecked);

  std::unique_ptr<Ui::TCrossectionManipulationForm> FUi;
  TCrossSectionManipulationModel FModel;
  bool FUpdating = false;
};

}  // namespace qvx
