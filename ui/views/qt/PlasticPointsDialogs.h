// The small windows of a calculation-results view about stress points and
// point supports:
// - TFrmPlasticPointsDialog and TFrmPlatePlasticPointsDialog ("Plastic
//   points"): which kinds of stress points are drawn as plastic points, for
//   views of soil and of plates only; tool windows of the view that report
//   every click on a box through OnChange;
// - TFrmSpringForceInformationDialog ("Fixed-end anchor information"): the
//   spring force of a selected point support, modal, for display only.
// Each keeps its placement; the flag rules are those of
// ui/views/PlasticPointsOptions.h.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/views/PlasticPointsOptions.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

class TFrmPlasticPointsDialogBase : public QDialog {
public:
  explicit TFrmPlasticPointsDialogBase(QWidget* AOwner);
  ~TFrmPlasticPointsDialogBase() override;

  // Which boxes the project's data can need (bits as IsPlasticKindAvailable reads them).
  virtual void ReInitialize(std::uint8_t AOptions) = 0;
  virtual TGeometryFlagSet GetPlasticPointsOptions() const = 0;
  // Sets the boxes without reporting a change.
  virtual void SetPlasticPointsOptions(const TGeometryFlagSet& AFlags) = 0;

  // Runs after every click on a box, with the dialog.
  std::function<void(TFrmPlasticPointsDialogBase&)> OnChange;

  QGroupBox* PlasticPointsGroup() const { return FGbPlasticPoints; }
  QPushButton* CloseButton() const { return FBtnClose; }
  // The box with the caption (untranslated); null for none.
  QCheckBox* Box(std::string_view ACaption) const;

protected:
  QCheckBox* AddBox(std::string_view ACaption, bool AChecked);
  // Sets the boxes with OnChange switched off.
  void SetQuietly(const std::function<void()>& ASet);

private:
  QGroupBox* FGbPlasticPoints = nullptr;
  QPushButton* FBtnClose = nullptr;
  std::vector<std::pair<std::string, QCheckBox*>> FBoxes;
};

class TFrmPlasticPointsDialog final : public TFrmPlasticPointsDialogBase {
public:
  TFrmPlasticPointsDialog(QWidget* AOwner, std::uint8_t AOptions);

  void ReInitialize(std::uint8_t AOptions) override;
  TGeometryFlagSet GetPlasticPointsOptions() const override;
  void SetPlasticPointsOptions(const TGeometryFlagSet& AFlags) override;

  QCheckBox* StressBox() const { return FChkStress; }
  QCheckBox* KindBox(TPlasticKind AKind) const { return FKindBoxes[static_cast<std::size_t>(AKind)]; }
  QCheckBox* InaccurateBox() const { return FChkInaccurate; }

private:
  QCheckBox* FChkStress = nullptr;
  std::array<QCheckBox*, kPlasticKindCount> FKindBoxes{};
  QCheckBox* FChkInaccurate = nullptr;
};

class TFrmPlatePlasticPointsDialog final : public TFrmPlasticPointsDialogBase {
public:
  explicit TFrmPlatePlasticPointsDialog(QWidget* AOwner);

  // Plates have one set of boxes whatever the project.
  void ReInitialize(std::uint8_t) override {}
  TGeometryFlagSet GetPlasticPointsOptions() const override;
  void SetPlasticPointsOptions(const TGeometryFlagSet& AFlags) override;

  QCheckBox* StressBox() const { return FChkStress; }
  QCheckBox* Direction1Box() const { return FChkDirection1; }
  QCheckBox* Direction2Box() const { return FChkDirection2; }
  QCheckBox* DirectionBothBox() const { return FChkDirectionBoth; }

private:
  QCheckBox* FChkStress = nullptr;
  QCheckBox* FChkDirection1 = nullptr;
  QCheckBox* FChkDirection2 = nullptr;
  QCheckBox* FChkDirectionBoth = nullptr;
};

// The dialog a results view makes when it is set up: the plate dialog for a
// view of plates only, otherwise the general one with the view's options.
std::unique_ptr<TFrmPlasticPointsDialogBase> MakePlasticPointsDialog(QWidget* AOwner, bool APlatesOnly,
                                                                     std::uint8_t AOptions);

class TFrmSpringForceInformationDialog final : public QDialog {
public:
  // AForce in presentation units, AUnit its text ("kN").
  TFrmSpringForceInformationDialog(QWidget* AOwner, double AForce, const std::string& AUnit);
  ~TFrmSpringForceInformationDialog() override;

  QLineEdit* SpringForce() const { return FEdSpringForce; }
  QLabel* Unit() const { return FLblUnit; }
  QPushButton* CloseButton() const { return FBtnClose; }

private:
  QLineEdit* FEdSpringForce = nullptr;
  QLabel* FLblUnit = nullptr;
  QPushButton* FBtnClose = nullptr;
};

}  // namespace qvx
