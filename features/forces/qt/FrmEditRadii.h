// The "Edit radii" dialog of a centre-line segment, over TEditRadiiModel: two
// value edits (0 to 1e12, no negative radius) with the length unit, "&OK"
// writes both radii, "&Cancel" and Escape leave them. Its placement is kept
// between runs.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFrmEditRadii;
}

namespace qvx {

class TEditRadiiModel;
class TStructuralForcesSegment;
class TVisualizationData;
namespace ui {
class TQvxValueEdit;
}

class TFrmEditRadii : public QDialog {
public:
  explicit TFrmEditRadii(TEditRadiiModel& AModel, QWidget* AParent = nullptr);
  ~TFrmEditRadii() override;

  // The dialog for the segment, modally (through the prompt queue); true for OK.
  static bool Execute(TStructuralForcesSegment& ASegment, TVisualizationData& AData);

  ui::TQvxValueEdit* StartRadiusEdit() const;
  ui::TQvxValueEdit* EndRadiusEdit() const;
  QWidget* OkButton() const;
  QWidget* CancelButton() const;

private:
  void btnOKClick();

  std::unique_ptr<::Ui::TFrmEditRadii> FUi;
  TEditRadiiModel& FModel;
};

// The radii dialog of the radii manipulator, the points window of the manual
// centre-line manipulator and the centre-line tools' creators; and back.
void InstallCenterLineEditingWindows();
void UninstallCenterLineEditingWindows();

}  // namespace qvx
