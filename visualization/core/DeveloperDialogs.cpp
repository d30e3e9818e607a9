/*
 * Holds the state and the calculations behind four dialogs. The display dialog copies the settings
 * of a display manager into its own fields and writes them back together on Update, which then
 * redraws. The grid dialog keeps steps and step counts consistent with the total size, and the
 * histogram rebuilds its bins after each change of values, bin count or mode. The phase tree is
 * built once, in its constructor, by following each phase's start phase number.
 */
#include "visualization/core/DeveloperDialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/Translate.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "runtime/CheckedMath.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

namespace {

// Returns a reference, so callers can assign through it as well as read; an index outside 0 to 2
// raises a range error.
double& Axis(TQvxPointRec& APoint, std::int32_t AAxis) {
  switch (AAxis) {
    case 0: return APoint.X;
    case 1: return APoint.Y;
    case 2: return APoint.Z;
    default: RaiseRangeError();
  }
}

double Clamp(double AValue, double AMin, double AMax) { return std::clamp(AValue, AMin, AMax); }

}  // namespace

// --- TDisplayManDialog -------------------------------------------------------------------------

TDisplayManDialog::TDisplayManDialog(TDisplayManProjectData AProjectData) : FProjectData(std::move(AProjectData)) {
  // Keeps pointers into the catalogue, which therefore has to outlive the dialog. Without a
  // catalogue the list stays empty. Display type indexes in this dialog count only the image items
  // kept here, not the catalogue's own entries.
  if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager())
    for (std::int32_t i = 0; i < catalogue->Count(); ++i)
      if (catalogue->Items(i).IsImage()) FDisplayTypes.push_back(&catalogue->Items(i));
}

std::string TDisplayManDialog::DisplayTypeCaption(std::int32_t AIndex) const {
  CheckIndex(AIndex, FDisplayTypes.size());
  return FDisplayTypes[static_cast<std::size_t>(AIndex)]->DescriptionWithUnits();
}

std::string TDisplayManDialog::GeometryFlagCaption(int AFlag) {
  return std::string(GeometryFlagProperties(AFlag).Name);
}

// With null the fields keep their last values, since loading then returns at once.
void TDisplayManDialog::SetDisplayMan(TDisplayManager* ADisplayManager) {
  FDisplayManager = ADisplayManager;
  LoadFromDisplayManager();
}

void TDisplayManDialog::EnablePlotTypes(TPlotTypes APlotTypes) {
  for (int i = 0; i < kPlotTypeCount; ++i) PlotTypeEnabled[i] = APlotTypes.Contains(static_cast<TPlotType>(i));
}

void TDisplayManDialog::LoadFromDisplayManager() {
  if (!FDisplayManager) return;
  const TDisplayManager& m = *FDisplayManager;
  // Stays -1 when no listed item matches, and applying then leaves the manager's display type
  // alone.
  FSelectedDisplayType = -1;
  const TContourType leading = m.DisplayType().GetLeadingContourType();
  // Items are compared by leading contour type, and the first match is selected if several share
  // it.
  for (std::size_t i = 0; i < FDisplayTypes.size(); ++i)
    if (FDisplayTypes[i]->GetLeadingContourType() == leading) {
      FSelectedDisplayType = static_cast<std::int32_t>(i);
      break;
    }
  // Geometry flags are numbered from 1 and stored from index 0, so flag 1 is in GeometryFlags[0];
  // view flags count from 0 in both.
  for (int flag = 1; flag <= kGeometryFlagCount; ++flag)
    GeometryFlags[flag - 1] = m.FlagManager().IsGeometryFlagSet(flag);
  for (int i = 0; i < kViewFlagCount; ++i) ViewFlags[i] = m.FlagManager().IsViewFlagSet(static_cast<TViewFlag>(i));
  EnablePlotTypes(m.PlotTypeSet());
  SelectedPlotType = m.PlotType();
  Zebra = m.LegendData().Zebra();
  SoilTransparent = m.SoilTransparent();
  ContoursTransparent = m.ContourTransparent();
  Smoothing = m.UseSmoothing();
  DeformedResults = m.DeformedResultView();
  PositionScanline = m.ScanLineType() == TScanLineType::sltPosition;
  ScanlineLabels = m.ScanlineLabel();
}

// Records the choice and refreshes which plot types are offered, without touching the real display
// manager. The selected plot type is not changed here.
void TDisplayManDialog::ChooseDisplayType(std::int32_t AIndex) {
  CheckIndex(AIndex, FDisplayTypes.size());
  FSelectedDisplayType = AIndex;
  if (!FDisplayManager) return;
  const TReportInformation* item = FDisplayTypes[static_cast<std::size_t>(AIndex)];
  // Only the model and structures kinds are tried out on a copy; the other
  // kinds keep the plot types offered until "Update".
  std::unique_ptr<TDisplayManager> trial;
  if (dynamic_cast<const TDisplayManagerModel*>(FDisplayManager))
    trial = TDisplayManager::Create<TDisplayManagerModel>(item, FDisplayManager, FProjectData);
  else if (dynamic_cast<const TDisplayManagerStructures*>(FDisplayManager))
    trial = TDisplayManager::Create<TDisplayManagerStructures>(item, FDisplayManager, FProjectData,
                                                               FDisplayManager->StructureTypes());
  if (!trial) return;
  // The copy works out its plot types from the new display type, so that type has to be set first.
  trial->SetDisplayType(item);
  trial->SetPlotTypes();
  EnablePlotTypes(trial->PlotTypeSet());
}

void TDisplayManDialog::ApplyToDisplayManager() {
  if (!FDisplayManager) return;
  TDisplayManager& m = *FDisplayManager;
  TGeometryFlagSet geometry;
  for (int flag = 1; flag <= kGeometryFlagCount; ++flag)
    if (GeometryFlags[flag - 1]) geometry.Include(flag);
  m.FlagManager().SetGeometryFlags(geometry);
  TViewFlagSet view;
  for (int i = 0; i < kViewFlagCount; ++i)
    if (ViewFlags[i]) view.Include(static_cast<TViewFlag>(i));
  m.FlagManager().SetViewFlags(view);
  if (FSelectedDisplayType >= 0) m.SetDisplayType(FDisplayTypes[static_cast<std::size_t>(FSelectedDisplayType)]);
  // Has to follow the flags and the display type, and come before the selected plot type is set:
  // the recomputation may choose a plot type itself and would override the user's.
  m.SetPlotTypes();
  // Without a selected button the plot type the recomputation chose stays.
  if (SelectedPlotType) m.SetPlotType(*SelectedPlotType);
  m.LegendData().SetZebra(Zebra);
  m.SetSoilTransparent(SoilTransparent);
  m.SetContourTransparent(ContoursTransparent);
  m.SetUseSmoothing(Smoothing);
  m.SetDeformedResultView(DeformedResults);
  m.SetScanlineLabel(ScanlineLabels);
  if (PositionScanline) m.SetScanLineType(TScanLineType::sltPosition);
  m.SetChangedDisplaySettings(true);
}

void TDisplayManDialog::Update() {
  ApplyToDisplayManager();
  if (DoDraw) DoDraw();
}

// --- TGridResultSizeDialog ----------------------------------------------------------------------

void TGridResultSizeDialog::SetGridData(TGridResultType AType, const TQvxPointRec& AOffset, const TQvxPointRec& AStep,
                                        const TQvxPointRec& ATotalSize) {
  FType = AType;
  FOffset = AOffset;
  FStep = AStep;
  FTotalSize = ATotalSize;
  // A grid with no extent in Y or Z is taken as 1 thick; a size of 0 would give a count of 0 there
  // and make the total number of points 0.
  FTotalSize.Y = std::max(FTotalSize.Y, 1.0);
  FTotalSize.Z = std::max(FTotalSize.Z, 1.0);
  ComputeCounts();
  // One unusable axis is enough to replace the steps of all three, because an infinite or NaN
  // count makes the sum non-finite. For sizes 60, 20 and 1 the new step is 60 / 30 = 2, with
  // counts 30, 10 and 0.5.
  if (std::sqrt(FNrSteps.X * FNrSteps.X + FNrSteps.Y * FNrSteps.Y + FNrSteps.Z * FNrSteps.Z) < 1e-10 ||
      !std::isfinite(FNrSteps.X + FNrSteps.Y + FNrSteps.Z)) {
    // No usable step (a step of 0 would count infinitely many points): 30 steps over the largest size.
    const double step = std::max({FTotalSize.X, FTotalSize.Y, FTotalSize.Z}) / 30;
    FStep = {step, step, step};
    ComputeCounts();
  }
}

// Counts are left fractional, so that size, step and count can be turned into one another without
// loss by rounding: size 10 with step 4 gives 2.5.
void TGridResultSizeDialog::ComputeCounts() {
  for (std::int32_t axis = 0; axis < 3; ++axis) Axis(FNrSteps, axis) = Axis(FTotalSize, axis) / Axis(FStep, axis);
}

std::int32_t TGridResultSizeDialog::RowCount() const {
  switch (FType) {
    case TGridResultType::grtxyz: return 3;
    case TGridResultType::grtxy:
    case TGridResultType::grt12: return 2;
    default: return 1;
  }
}

// The row is checked against the grid type first, so a two-row grid never shows Z and the letter
// lookup stays within its string.
std::string TGridResultSizeDialog::RowLabel(std::int32_t ARow) const {
  if (ARow < 0 || ARow >= RowCount()) RaiseRangeError();
  if (FType == TGridResultType::grtxyz || FType == TGridResultType::grtxy) return std::string(1, "XYZ"[ARow]);
  return TranslateText(ARow == 0 ? "Axis 1" : "Axis 2");
}

void TGridResultSizeDialog::SetOffset(std::int32_t AAxis, double AValue) { Axis(FOffset, AAxis) = AValue; }

void TGridResultSizeDialog::SetStep(std::int32_t AAxis, double AValue) {
  Axis(FStep, AAxis) = Clamp(AValue, kMinStep, kMaxValue);
  ComputeCounts();
}

// The reverse of SetStep: the count is given and the step follows, so size 30 with 60 points gives
// step 0.5. The other axes get back the steps their counts came from.
void TGridResultSizeDialog::SetPointCount(std::int32_t AAxis, double AValue) {
  Axis(FNrSteps, AAxis) = Clamp(AValue, kMinPoints, kMaxValue);
  for (std::int32_t axis = 0; axis < 3; ++axis) Axis(FStep, axis) = Axis(FTotalSize, axis) / Axis(FNrSteps, axis);
}

std::string TGridResultSizeDialog::TotalPointsText() const {
  // A part of a step counts as a whole one: counts 2.5, 1 and 0.5 give 3 * 1 * 1 = 3 points. The
  // product stays a double until it is limited, since converting a too large double to an integer
  // is undefined.
  double total = std::ceil(FNrSteps.X) * std::ceil(FNrSteps.Y) * std::ceil(FNrSteps.Z);
  // The label holds a 32-bit count; a larger grid shows the largest.
  total = std::clamp(total, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return Format(TranslateText("Total number of gridpoints = %d"), {static_cast<std::int32_t>(total)});
}

// --- THistogramDialog ---------------------------------------------------------------------------

void THistogramDialog::SetValues(std::vector<double> AValues) {
  FValues = std::move(AValues);
  Recompute();
}

void THistogramDialog::SetBinCountText(double AValue) {
  const double rounded = std::round(AValue);
  // Written as a negated range test so that NaN, for which both comparisons are false, raises as
  // well. It has to come before the cast, which is undefined outside the 32-bit range.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    RaiseRangeError();
  FBinCount = std::clamp(static_cast<std::int32_t>(rounded), kMinBins, kMaxBins);
  Recompute();
}

void THistogramDialog::SetCumulative(bool AValue) {
  FCumulative = AValue;
  Recompute();
}

// Starts afresh from the stored values, so the setters can be called in any order. Infinite and
// NaN values are left out of both the range and the counts.
void THistogramDialog::Recompute() {
  FBins.clear();
  // The range starts inverted, so low stays above high exactly when there is no finite value, and
  // the histogram is then empty.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (double v : FValues)
    if (std::isfinite(v)) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  if (low > high) return;
  const double width = (high - low) / FBinCount;
  FBins.resize(static_cast<std::size_t>(FBinCount));
  for (std::int32_t i = 0; i < FBinCount; ++i) {
    FBins[i].Low = low + i * width;
    // The last bin ends at the largest value itself, not at a sum that rounding could put slightly
    // beside it.
    FBins[i].High = i + 1 == FBinCount ? high : low + (i + 1) * width;
  }
  for (double v : FValues) {
    // With values from 0 to 10 in 5 bins the width is 2: value 4 falls in bin 2, and value 10
    // gives index 5, which is limited to 4.
    if (!std::isfinite(v)) continue;
    // The largest value belongs to the last bin; equal values all to the first.
    std::int32_t bin = width > 0 ? static_cast<std::int32_t>((v - low) / width) : 0;
    bin = std::clamp(bin, 0, FBinCount - 1);
    ++FBins[bin].Count;
  }
  // Adds up in place from front to back, so counts 2, 3 and 1 become 2, 5 and 6, and the last bin
  // holds the number of finite values.
  if (FCumulative)
    for (std::size_t i = 1; i < FBins.size(); ++i) FBins[i].Count += FBins[i - 1].Count;
}

// --- TPhaseTreeDialog ---------------------------------------------------------------------------

namespace {

// Scans the whole list for phases that start from the node's phase and descends into each before
// storing it, so children keep the order of the list. AShown is shared by the whole tree: each
// phase appears once, and start phase numbers that form a loop cannot recurse forever.
void AddChildren(const TPhaseDataList& AList, TPhaseTreeDialog::TNode& ANode, std::set<const TPhaseData*>& AShown) {
  for (const TPhaseData* phase : AList) {
    if (phase->Parameters().StartPhaseNr != ANode.Phase->PhaseNr() || phase == ANode.Phase) continue;
    if (!AShown.insert(phase).second) continue;
    TPhaseTreeDialog::TNode child{phase, {}};
    AddChildren(AList, child, AShown);
    ANode.Children.push_back(std::move(child));
  }
}

}  // namespace

TPhaseTreeDialog::TPhaseTreeDialog(const TPhaseDataList* APhaseList) {
  if (!APhaseList) return;
  std::set<const TPhaseData*> shown;
  for (const TPhaseData* phase : *APhaseList) {
    // A start phase number of -1 marks a root. Other phases appear only if their chain of start
    // phases leads back to one.
    if (phase->Parameters().StartPhaseNr != -1) continue;
    shown.insert(phase);
    TNode root{phase, {}};
    AddChildren(*APhaseList, root, shown);
    FRoots.push_back(std::move(root));
  }
}

// Columns 0 to 3 hold the description, phase number, first step and last step; any other column
// gives an empty text instead of an error.
std::string TPhaseTreeDialog::CellText(const TNode& ANode, std::int32_t AColumn) {
  switch (AColumn) {
    case 0: return ANode.Phase->Description();
    case 1: return IntToStr(ANode.Phase->PhaseNr());
    case 2: return IntToStr(ANode.Phase->FirstStepNr());
    case 3: return IntToStr(ANode.Phase->LastStepNr());
    default: return {};
  }
}

}  // namespace qvx
