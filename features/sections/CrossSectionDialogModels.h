// What the small windows of a cross-section view hold, without their widgets:
//
// - the four point dialogs, which show how a cut is defined: its height
//   (horizontal cuts), two points of two coordinates (vertical cuts of 3D
//   models, line cuts of 2D models), two 3D points (lines through 3D models) and
//   three 3D points (free plane cuts). They hold the values as their edits show
//   them, in presentation units, and convert lengths through the project's
//   general information. The views open them read-only; the editable mode with
//   its OK event is there for making a cut from typed values.
// - the manipulation form's state: a slider of 0 to 100 over the range of plane
//   offsets that sweeps the model, and the infinite flag. Every change is made
//   on the section at once and announced through OnChange.
//
//   TCrossSectionHeightModel height(model.GenInfo());
//   height.SetEditable(false);
//   height.SetHeight(section.HeightValue());   // the edit shows the presentation length
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/QvxPoint.h"

namespace qvx {

class TBaseCrossSection;
class TGenInfo;

class TCrossSectionDialogModel {
public:
  // The values of the edits are kept within these (the value edits' range).
  static constexpr double kMinEditValue = -1e12;
  static constexpr double kMaxEditValue = 1e12;
  // A height closer to 0 than this is shown as 0.
  static constexpr double kZeroHeight = 1e-10;

  using TMakeCrossSectionEvent = std::function<void(TCrossSectionDialogModel& ASender)>;

  // AGenInfo is not owned; without one lengths are shown as stored.
  TCrossSectionDialogModel(const TGenInfo* AGenInfo, int AEditCount, int AGroupCount);
  virtual ~TCrossSectionDialogModel() = default;

  // Read-only until made editable: the OK button is hidden and the edits greyed.
  bool Editable() const { return FEditable; }
  void SetEditable(bool AValue) { FEditable = AValue; }
  const TMakeCrossSectionEvent& OnMakeCrossSection() const { return FOnMakeCrossSection; }
  void SetOnMakeCrossSection(TMakeCrossSectionEvent AValue) { FOnMakeCrossSection = std::move(AValue); }
  // The OK button: the event with this dialog when assigned.
  void ClickOK();

  // The text of every unit label.
  const std::string& UnitText() const { return FUnitText; }
  void SetUnit(const std::string& ALengthUnit) { FUnitText = ALengthUnit; }

  // What the edits show (presentation units); a value beyond the range is
  // clamped to it, one that is no number leaves the edit as it was.
  int EditCount() const { return static_cast<int>(FEdits.size()); }
  double EditValue(int AIndex) const { return FEdits.at(static_cast<std::size_t>(AIndex)); }
  void SetEditValue(int AIndex, double AValue);

  // The group captions, "First point (A)" and so on (none in the height dialog).
  const std::vector<std::string>& GroupCaptions() const { return FGroupCaptions; }
  // The captions for the cut's label: "First point (B)", "Second point (B*)"
  // and "Third point (B**)".
  void SetCrossSectionLabelID(const std::string& ALabelID);

protected:
  double ToPresentation(double AStorageLength) const;
  double ToStorage(double APresentationLength) const;
  TQvxPointRec PointOfEdits(int AFirst) const;
  void SetEditsOfPoint(int AFirst, const TQvxPointRec& AStoragePoint);

private:
  const TGenInfo* FGenInfo = nullptr;
  bool FEditable = false;
  TMakeCrossSectionEvent FOnMakeCrossSection;
  std::string FUnitText;
  std::vector<double> FEdits;
  std::vector<std::string> FGroupCaptions;
};

// "Cross section height": one edit.
class TCrossSectionHeightModel : public TCrossSectionDialogModel {
public:
  explicit TCrossSectionHeightModel(const TGenInfo* AGenInfo) : TCrossSectionDialogModel(AGenInfo, 1, 0) {}
  // Storage length.
  double Height() const { return ToStorage(EditValue(0)); }
  void SetHeight(double AValue);
};

// "Cross section points" of a vertical or 2D line cut: X and the second
// coordinate of two points (edits X1, Y1, X2, Y2).
class TCrossSectionPointsModel : public TCrossSectionDialogModel {
public:
  explicit TCrossSectionPointsModel(const TGenInfo* AGenInfo) : TCrossSectionDialogModel(AGenInfo, 4, 2) {}
  // Storage lengths; Z reads 0 and ignores writes.
  double Point1X() const { return ToStorage(EditValue(0)); }
  double Point1Y() const { return ToStorage(EditValue(1)); }
  double Point2X() const { return ToStorage(EditValue(2)); }
  double Point2Y() const { return ToStorage(EditValue(3)); }
  double Point1Z() const { return 0; }
  double Point2Z() const { return 0; }
  void SetPoint1X(double AValue) { SetEditValue(0, ToPresentation(AValue)); }
  void SetPoint1Y(double AValue) { SetEditValue(1, ToPresentation(AValue)); }
  void SetPoint2X(double AValue) { SetEditValue(2, ToPresentation(AValue)); }
  void SetPoint2Y(double AValue) { SetEditValue(3, ToPresentation(AValue)); }
  void SetPoint1Z(double) {}
  void SetPoint2Z(double) {}
  bool Is3D() const { return FIs3D; }
  // Whatever the value, the second coordinate is captioned "Y".
  void SetIs3D(bool AValue);
  const std::string& SecondCoordinateCaption() const { return FSecondCaption; }

private:
  bool FIs3D = false;
  std::string FSecondCaption = "Z";
};

// "Cross section points" of two or three 3D points (X, Y and Z each).
class TCrossSectionTwoPointsModel : public TCrossSectionDialogModel {
public:
  explicit TCrossSectionTwoPointsModel(const TGenInfo* AGenInfo) : TCrossSectionDialogModel(AGenInfo, 6, 2) {}
  TQvxPointRec Point1() const { return PointOfEdits(0); }
  TQvxPointRec Point2() const { return PointOfEdits(3); }
  void SetPoint1(const TQvxPointRec& AValue) { SetEditsOfPoint(0, AValue); }
  void SetPoint2(const TQvxPointRec& AValue) { SetEditsOfPoint(3, AValue); }
};

class TCrossSectionThreePointsModel : public TCrossSectionDialogModel {
public:
  explicit TCrossSectionThreePointsModel(const TGenInfo* AGenInfo) : TCrossSectionDialogModel(AGenInfo, 9, 3) {}
  TQvxPointRec Point1() const { return PointOfEdits(0); }
  TQvxPointRec Point2() const { return PointOfEdits(3); }
  TQvxPointRec Point3() const { return PointOfEdits(6); }
  void SetPoint1(const TQvxPointRec& AValue) { SetEditsOfPoint(0, AValue); }
  void SetPoint2(const TQvxPointRec& AValue) { SetEditsOfPoint(3, AValue); }
  void SetPoint3(const TQvxPointRec& AValue) { SetEditsOfPoint(6, AValue); }
};

// The manipulation form's state over a section (not owned).
class TCrossSectionManipulationModel {
public:
  static constexpr int kSliderMax = 100;
  using TChangeEvent = std::function<void()>;

  // The slider position of an offset in the range: 0 when the share is not
  // above 0 (also for an empty range), 100 from 1 on, else rounded (ties to even).
  static int SliderPosition(double AMin, double AMax, double ACurrent);

  // Keeps the section and reads the controls' state from it.
  void SetData(TBaseCrossSection* ACrossSection);
  TBaseCrossSection* Data() const { return FCrossSectionData; }
  // The controls' state from the section: the infinite flag, the range and the slider.
  void UpdateControls();

  int Position() const { return FPosition; }
  bool Infinite() const { return FInfinite; }
  double Min() const { return FMin; }
  double Max() const { return FMax; }
  double Current() const { return FCurrent; }

  // The slider moved: the section's offset becomes that share of the range
  // (clamped to 0 .. 100); then OnChange.
  void SetPosition(int APosition);
  // The check box: only the section's infinite flag; then OnChange.
  void SetInfinite(bool AValue);

  const TChangeEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TChangeEvent AValue) { FOnChange = std::move(AValue); }

private:
  void DoChange() {
    if (FOnChange) FOnChange();
  }

  TBaseCrossSection* FCrossSectionData = nullptr;
  double FMin = 0;
  double FMax = 0;
  double FCurrent = 0;
  int FPosition = 0;
  bool FInfinite = false;
  TChangeEvent FOnChange;
};

}  // namespace qvx
