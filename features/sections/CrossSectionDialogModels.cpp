/*
 * Keeps the values behind the cross-section dialogs and the sweep slider, and converts between
 * stored lengths and those the edits show. Writes from the point and height setters go through
 * ToPresentation into SetEditValue, which guards the range; reads go back through ToStorage, so
 * the edits hold presentation units throughout. The manipulation model instead works on a section
 * it does not own: UpdateControls reads the range and offset, SetPosition and SetInfinite write to
 * the section and then announce the change.
 */
#include "features/sections/CrossSectionDialogModels.h"

#include <algorithm>
#include <cmath>

#include "core/Translate.h"
#include "features/sections/MeshCrossSection.h"
#include "model/GenInfo.h"
#include "runtime/Format.h"

namespace qvx {

namespace cross_section_dialog_models {

constexpr const char* kCaptionFormats[3] = {"First point (%s)", "Second point (%s*)", "Third point (%s**)"};

}  // namespace cross_section_dialog_models

namespace csdm = cross_section_dialog_models;

TCrossSectionDialogModel::TCrossSectionDialogModel(const TGenInfo* AGenInfo, int AEditCount, int AGroupCount)
    : FGenInfo(AGenInfo), FEdits(static_cast<std::size_t>(AEditCount), 0.0) {
  // The form's own captions: the groups keep them until a label is set.
  static const char* const kFormCaptions[3] = {"First point (A)", "Second point (A')", "Third point (A'')"};
  for (int i = 0; i < AGroupCount && i < 3; ++i) FGroupCaptions.push_back(TranslateText(kFormCaptions[i]));
}

void TCrossSectionDialogModel::ClickOK() {
  if (FOnMakeCrossSection) FOnMakeCrossSection(*this);
}

void TCrossSectionDialogModel::SetEditValue(int AIndex, double AValue) {
  // The index is checked before the value, so a bad index throws std::out_of_range even when the
  // value is NaN.
  double& edit = FEdits.at(static_cast<std::size_t>(AIndex));
  if (std::isnan(AValue)) return;
  edit = std::clamp(AValue, kMinEditValue, kMaxEditValue);
}

void TCrossSectionDialogModel::SetCrossSectionLabelID(const std::string& ALabelID) {
  // The constructor makes at most three captions, which keeps this index inside kCaptionFormats.
  for (std::size_t i = 0; i < FGroupCaptions.size(); ++i)
    FGroupCaptions[i] = Format(TranslateText(csdm::kCaptionFormats[i]), {ALabelID});
}

double TCrossSectionDialogModel::ToPresentation(double AStorageLength) const {
  return FGenInfo ? FGenInfo->GetPresentationDistance(AStorageLength) : AStorageLength;
}

double TCrossSectionDialogModel::ToStorage(double APresentationLength) const {
  return FGenInfo ? FGenInfo->GetStorageDistance(APresentationLength) : APresentationLength;
}

TQvxPointRec TCrossSectionDialogModel::PointOfEdits(int AFirst) const {
  return {ToStorage(EditValue(AFirst)), ToStorage(EditValue(AFirst + 1)), ToStorage(EditValue(AFirst + 2))};
}

void TCrossSectionDialogModel::SetEditsOfPoint(int AFirst, const TQvxPointRec& AStoragePoint) {
  SetEditValue(AFirst, ToPresentation(AStoragePoint.X));
  SetEditValue(AFirst + 1, ToPresentation(AStoragePoint.Y));
  SetEditValue(AFirst + 2, ToPresentation(AStoragePoint.Z));
}

void TCrossSectionHeightModel::SetHeight(double AValue) {
  // The test is made on the stored length, before conversion: -5e-11 shows as 0.
  SetEditValue(0, std::fabs(AValue) < kZeroHeight ? 0.0 : ToPresentation(AValue));
}

void TCrossSectionPointsModel::SetIs3D(bool AValue) {
  FIs3D = AValue;
  FSecondCaption = TranslateText("Y");
}

// --- the manipulation form ------------------------------------------------------------------

int TCrossSectionManipulationModel::SliderPosition(double AMin, double AMax, double ACurrent) {
  // An offset of 0 in the range -5 to 15 gives 0.25 and position 25; a share of 0.125 gives 12.5,
  // which rounds to 12.
  double r = (ACurrent - AMin) / (AMax - AMin);
  if (!(r > 0)) r = 0;  // also an empty range (NaN)
  if (r >= 1) r = 1;
  return static_cast<int>(std::nearbyint(r * kSliderMax));
}

void TCrossSectionManipulationModel::SetData(TBaseCrossSection* ACrossSection) {
  FCrossSectionData = ACrossSection;
  UpdateControls();
}

void TCrossSectionManipulationModel::UpdateControls() {
  if (!FCrossSectionData) return;
  FInfinite = FCrossSectionData->IsInfinite();
  // Without a data model there is no range to ask for: the three equal values make the share 0/0
  // and the slider 0.
  if (FCrossSectionData->DataModel()) FCrossSectionData->GetBorders(FMin, FMax, FCurrent);
  else FMin = FMax = FCurrent = FCrossSectionData->Gamma();
  FPosition = SliderPosition(FMin, FMax, FCurrent);
}

void TCrossSectionManipulationModel::SetPosition(int APosition) {
  FPosition = std::clamp(APosition, 0, kSliderMax);
  if (FCrossSectionData) {
    const double target = FMin + FPosition * 0.01 * (FMax - FMin);
    // Move takes a distance, not a target. In the range -5 to 15, position 25 means offset 0, so a
    // section at 4 moves by -4. The offset is then read back from the section.
    FCrossSectionData->Move(target - FCrossSectionData->Gamma());
    FCurrent = FCrossSectionData->Gamma();
  }
  DoChange();
}

void TCrossSectionManipulationModel::SetInfinite(bool AValue) {
  FInfinite = AValue;
  if (FCrossSectionData) FCrossSectionData->SetIsInfinite(AValue);
  DoChange();
}

}  // namespace qvx
