// The "Forces" window of a forces view: a stay-on-top tool window, not modal,
// with the group "Stresses" (show, four stress choices, loads, prescribed
// displacements) and the group "Forces" (show, water, soil stress,
// structures, gravity, loads, prescribed displacements) over
// TFrmForceSettingsDialog; "&Close" hides it. Its placement is kept between runs.
#pragma once

#include <QDialog>

#include <array>

#include "features/forces/ForceSettings.h"

class QAbstractButton;
class QPushButton;

namespace qvx {

class TQtForceSettingsDialog : public QDialog {
public:
  // AModel (not owned) gives the controls their marks and takes the user's clicks.
  explicit TQtForceSettingsDialog(TFrmForceSettingsDialog& AModel, QWidget* AParent = nullptr);
  ~TQtForceSettingsDialog() override;

  // The controls take the model's marks again (after its flags were written), without events.
  void Refresh();
  QAbstractButton* Control(TFrmForceSettingsDialog::TControl AControl) const {
    return FControls[static_cast<std::size_t>(AControl)];
  }
  QPushButton* CloseButton() const { return FClose; }

private:
  TFrmForceSettingsDialog& FModel;
  std::array<QAbstractButton*, TFrmForceSettingsDialog::fcCount> FControls{};
  QPushButton* FClose = nullptr;
  bool FRefreshing = false;
};

}  // namespace qvx
