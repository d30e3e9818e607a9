// The four small dialogs that show how a cut is defined, over their models
// (features/sections/CrossSectionDialogModels.h): "Cross section height" and
// three "Cross section points" dialogs of two points with X and Z, two 3D
// points and three 3D points. They stay on top of the main window, a little
// transparent, keep their placement, and close by hiding. In read-only mode
// (as the views open them) the OK button is hidden and the edits greyed.
//
//   auto* dialog = new TFrmCrossSectionHeight(window, model.GenInfo());
//   dialog->SetEditable(false);
//   dialog->SetUnit("m");
//   dialog->SetHeight(section.HeightValue());
//   dialog->show();
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "features/sections/CrossSectionDialogModels.h"
#include "visualization/core/KeyboardInput.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace Ui {
class TFrmCrossSectionHeight;
class TFrmCrossSectionPoints;
class TFrmCrossSectionTwoPoints;
class TFrmCrossSectionThreePoints;
}  // namespace Ui

namespace qvx {

namespace ui {
class TQvxValueEdit;
}

class TBaseCrossSection;
class TDataModel;
class TGenInfo;

// What the four dialogs share: the model, the edits, the unit labels, the
// group boxes, OK and Close, the form's placement and looks.
class TFrmCrossSectionDialog : public QDialog {
public:
  // The alpha-blend value of the dialogs (of 255).
  static constexpr int kAlphaBlendValue = 190;

  ~TFrmCrossSectionDialog() override;

  TCrossSectionDialogModel& Model() const { return *FModel; }
  bool Editable() const { return FModel->Editable(); }
  // Shows OK exactly when editable; the edits read-only and disabled otherwise.
  void SetEditable(bool AValue);
  void SetOnMakeCrossSection(TCrossSectionDialogModel::TMakeCrossSectionEvent AValue) {
    FModel->SetOnMakeCrossSection(std::move(AValue));
  }
  void SetUnit(const std::string& ALengthUnit);
  // "First point (B)", "Second point (B*)" and so on (not in the height dialog).
  void SetCrossSectionLabelID(const std::string& ALabelID);

  QPushButton* OKButton() const { return FOK; }
  QPushButton* CloseButton() const { return FClose; }
  const std::vector<ui::TQvxValueEdit*>& Edits() const { return FEdits; }
  const std::vector<QGroupBox*>& Groups() const { return FGroups; }
  const std::vector<QLabel*>& UnitLabels() const { return FUnitLabels; }

protected:
  TFrmCrossSectionDialog(QWidget* AOwner, std::unique_ptr<TCrossSectionDialogModel> AModel);
  // After setupUi: the parts of the form, then the looks and the bindings.
  void Bind(QPushButton* AOK, QPushButton* AClose, std::vector<ui::TQvxValueEdit*> AEdits,
            std::vector<QGroupBox*> AGroups, std::vector<QLabel*> AUnitLabels);
  // The model's values into the edits.
  void ShowValues();
  void OKClick();

private:
  std::unique_ptr<TCrossSectionDialogModel> FModel;
  QPushButton* FOK = nullptr;
  QPushButton* FClose = nullptr;
  std::vector<ui::TQvxValueEdit*> FEdits;
  std::vector<QGroupBox*> FGroups;
  std::vector<QLabel*> FUnitLabels;
  bool FShowing = false;
};

class TFrmCrossSectionHeight : public TFrmCrossSectionDialog {
public:
  TFrmCrossSectionHeight(QWidget* AOwner, const TGenInfo* AGenInfo);
  ~TFrmCrossSectionHeight() override;
  double Height() const { return HeightModel().Height(); }
  void SetHeight(double AValue);
  TCrossSectionHeightModel& HeightModel() const { return static_cast<TCrossSectionHeightModel&>(Model()); }

protected:
  // Activated, the dialog is no longer see-through.
  void changeEvent(QEvent* AEvent) override;

private:
  std::unique_ptr<Ui::TFrmCrossSectionHeight> FUi;
};

class TFrmCrossSectionPoints : public TFrmCrossSectionDialog {
public:
  TFrmCrossSectionPoints(QWidget* AOwner, const TGenInfo* AGenInfo);
  ~TFrmCrossSectionPoints() override;
  TCrossSectionPointsModel& PointsModel() const { return static_cast<TCrossSectionPointsModel&>(Model()); }
  void SetIs3D(bool AValue);
  void SetPoints(double APoint1X, double APoint1Y, double APoint2X, double APoint2Y);
  // The caption of the second coordinate's labels.
  QString SecondCoordinateCaption() const;

private:
  std::unique_ptr<Ui::TFrmCrossSectionPoints> FUi;
};

class TFrmCrossSectionTwoPoints : public TFrmCrossSectionDialog {
public:
  TFrmCrossSectionTwoPoints(QWidget* AOwner, const TGenInfo* AGenInfo);
  ~TFrmCrossSectionTwoPoints() override;
  TCrossSectionTwoPointsModel& PointsModel() const { return static_cast<TCrossSectionTwoPointsModel&>(Model()); }
  void SetPoints(const TQvxPointRec& APoint1, const TQvxPointRec& APoint2);

private:
  std::unique_ptr<Ui::TFrmCrossSectionTwoPoints> FUi;
};

class TFrmCrossSectionThreePoints : public TFrmCrossSectionDialog {
public:
  TFrmCrossSectionThreePoints(QWidget* AOwner, const TGenInfo* AGenInfo);
  ~TFrmCrossSectionThreePoints() override;
  TCrossSectionThreePointsModel& PointsModel() const { return static_cast<TCrossSectionThreePointsModel&>(Model()); }
  void SetPoints(const TQvxPointRec& APoint1, const TQvxPointRec& APoint2, const TQvxPointRec& APoint3);

private:
  std::unique_ptr<Ui::TFrmCrossSectionThreePoints> FUi;
};

// A view shows a cut's dialog read-only, lengths in the model's distance unit.
void ShowViewCrossSectionDialog(TFrmCrossSectionDialog& ADialog, const TDataModel* AModel);
// The height dialog of a view's cut, at its height.
TFrmCrossSectionHeight* MakeViewCrossSectionHeightDialog(QWidget* AOwner, const TDataModel* AModel,
                                                         const TBaseCrossSection& ACut);
// The move of a view's cut that a key asks for: with Ctrl AStep, with Ctrl+Shift AFineStep, forward for
// "+", "=", "]" (and the keypad's "+"), backward for "-", "[" (and the keypad's "-"); 0 for any other key.
double CrossSectionKeyMove(int AKey, TShiftState AShift, double AStep, double AFineStep);

}  // namespace qvx
