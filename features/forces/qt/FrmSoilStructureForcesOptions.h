// The dialog "Structural forces in volumes options" of a view of structural
// forces in volume plates: the scene's rendering options and the subdivision
// counts of the centre lines' cross sections (0 to 100). OK accepts, Cancel
// and Escape reject; the caller applies the options on OK. The layout is
// FrmSoilStructureForcesOptions.ui.
//
//   TFrmSoilStructureForcesOptions dialog(view);
//   dialog.SetOptions(SoilStructureForcesOptionsOf(scene));
//   if (dialog.exec() == QDialog::Accepted) ApplySoilStructureForcesOptions(dialog.Options(), scene, lines);
#pragma once

#include <QDialog>

#include <memory>

#include "features/forces/SoilStructureForcesOptions.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace Ui {
class TFrmSoilStructureForcesOptions;
}

namespace qvx {

class TFrmSoilStructureForcesOptions : public QDialog {
public:
  explicit TFrmSoilStructureForcesOptions(QWidget* AParent = nullptr);
  ~TFrmSoilStructureForcesOptions() override;

  void SetOptions(const TSoilStructureForcesOptions& AOptions);
  TSoilStructureForcesOptions Options() const;

  QCheckBox* SoilLineBox() const;
  QCheckBox* ForcesBox() const;
  QCheckBox* PrimarySamplePointsBox() const;
  QCheckBox* SecondarySamplePointsBox() const;
  QSpinBox* PrimarySubdivisionEdit() const;
  QSpinBox* SecondarySubdivisionEdit() const;
  QPushButton* OKButton() const;
  QPushButton* CancelButton() const;

private:
  std::unique_ptr<Ui::TFrmSoilStructureForcesOptions> FUi;
};

}  // namespace qvx
