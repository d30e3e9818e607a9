/*
 * Moves chart and curve settings between the graph, a fixed set of pending curve copies and two
 * page records that mirror the widgets. Tab 0 is the chart page and tab n the curve at index n -
 * 1. InitializeCurveTabs has to run first, as it fills the tab list and the copies that the other
 * methods index. Saving the chart page writes into the graph directly, whereas curve page edits
 * wait in the pending copy until ApplySettings. Filling a page overwrites its record, so edits
 * must be saved before ShowPage. Adding, deleting or moving a curve has to keep graph, copies and
 * tabs in step.
 */
#include "features/curves/CurveOptionsModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "core/VersionInfo.h"
#include "features/curves/CurveDataContainer.h"
#include "features/curves/Graph.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

// The position in the list is the stored pen style ordinal, so the order must not change.
const std::array<const char*, 6> CurveOptionLineStyles = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear"};
// The position is the fitting ordinal less one, because ftNone has no entry: "Linear" at index 1
// is stored as ordinal 2.
const std::array<const char*, 6> CurveOptionFittings = {"Spline", "Linear",       "Quadratic",
                                                        "Cubic",  "Fourth order", "Fifth order"};
// The position is the TPointShape ordinal; SaveCurvePage stores psSquare for an index outside 1 to
// 3.
const std::array<const char*, 4> CurveOptionMarkerStyles = {"Square", "Circle", "Diamond", "Cross"};

// One slot shared by the whole program, returned by reference so that the dialog can be installed
// from outside. It starts empty, so callers test it before calling.
TShowCurveGeneration& CurveGenerationDialog() {
  static TShowCurveGeneration dialog;
  return dialog;
}

namespace curve_options_detail {

// Serves both as the smallest step that counts as constant and as the largest difference between
// two steps that count as equal.
constexpr double TimeStepTolerance = 1e-10;
// The project data type of the dynamic time.
constexpr std::uint8_t DynamicTimeDataType = 3;

// A chart with such a group on both axes needs no data points, which is why CheckContainerHasData
// lets it pass with an empty container.
bool isProjectDataGroup(TCurveDataGroup AGroup) {
  return AGroup == TCurveDataGroup::cdgStep || AGroup == TCurveDataGroup::cdgTime ||
         AGroup == TCurveDataGroup::cdgMultiplier || AGroup == TCurveDataGroup::cdgForce;
}

// The fields of a line as delimited text: tabs and blanks separate fields, double quotes hold a field with blanks.
std::size_t delimitedFieldCount(std::string_view ALine) {
  std::size_t count = 0, i = 0;
  // Control characters count as blanks too. The cast matters where char is signed: bytes above 127
  // would otherwise be negative and pass as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (i < ALine.size()) {
    while (i < ALine.size() && blank(ALine[i])) ++i;
    if (i >= ALine.size()) break;
    if (ALine[i] == '"') {
      ++i;
      while (i < ALine.size()) {
        if (ALine[i] == '"') {
          // A doubled quote inside quotes belongs to the text, so "a""b" is one field. A quoted
          // field left open runs to the end of the line and still counts.
          if (i + 1 < ALine.size() && ALine[i + 1] == '"') {
            i += 2;
            continue;
          }
          // The closing quote ends the field even without a blank after it, so "a"b counts as two.
          ++i;
          break;
        }
        ++i;
      }
    } else {
      while (i < ALine.size() && !blank(ALine[i])) ++i;
    }
    ++count;
  }
  return count;
}

// False for an empty chart, where all_of alone would say true. The -1 that recalcTimeStep stores
// for a curve without a constant step fails the test.
bool allCurvesHaveConstantTimeStep(const TGraph& AGraph) {
  if (AGraph.Curves.empty()) return false;
  return std::all_of(AGraph.Curves.begin(), AGraph.Curves.end(),
                     [](const std::unique_ptr<TCurve>& C) { return C->TimeStep >= TimeStepTolerance; });
}

// Compares with the first curve only. Curves that all hold -1 count as the same, so callers must
// also check that the step is constant or positive.
bool allCurvesHaveSameTimeStep(const TGraph& AGraph) {
  if (AGraph.Curves.empty()) return false;
  const double first = AGraph.Curves.front()->TimeStep;
  return std::all_of(AGraph.Curves.begin(), AGraph.Curves.end(), [first](const std::unique_ptr<TCurve>& C) {
    return std::abs(C->TimeStep - first) < TimeStepTolerance;
  });
}

// The step has a meaning only when the chart's X group is time and the curve's X quantity is the
// dynamic time. Any other curve gets -1, which the spectrum checks reject.
void recalcTimeStep(const TGraph& AGraph, TCurve& ACurve) {
  if (AGraph.GroupX == TCurveDataGroup::cdgTime && ACurve.PointX().ProjectDataType() == DynamicTimeDataType)
    ACurve.RecalcTimeStep();
  else ACurve.TimeStep = -1.0;
}

}  // namespace curve_options_detail

using namespace curve_options_detail;

// All copies are made up front, so Pending(i) is valid for 0 to MaxCurvesPerChart - 1 however many
// curves the chart holds.
TCurveOptionsModel::TCurveOptionsModel(TGraph& AGraph, TFocusMode AFocusMode) : FGraph(AGraph), FFocusMode(AFocusMode) {
  FPending.reserve(MaxCurvesPerChart);
  for (std::int32_t i = 0; i < MaxCurvesPerChart; ++i) FPending.push_back(newPendingCopy());
}

TCurveOptionsModel::~TCurveOptionsModel() = default;

// The two getters capture the data model as a raw pointer, so the model must outlive the curve.
// Without a model the curve gets a null GenInfo and no getters.
std::unique_ptr<TCurve> TCurveOptionsModel::newPendingCopy() const {
  TDataModel* model = FGraph.DataModel();
  auto curve = std::make_unique<TCurve>(model ? model->GenInfo() : nullptr, FGraph.SpectrumTimeAxis());
  if (model) {
    curve->SetStateParamInfoGetter(
        [model](std::int32_t AIndex, TStateParameterRec& AStateParam, TQuantityType_DataModel& AQuantityType) {
          model->GetStateParameterData(AIndex, AStateParam, AQuantityType);
        });
    curve->SetCalcParamInfoGetter([model](std::int32_t AIndex, std::string& AName, std::string& AQuantityText,
                                          TQuantityType_DataModel& AQuantityType) {
      model->GetCalcParameterData(AIndex, AName, AQuantityText, AQuantityType);
    });
  }
  return curve;
}

// The callback wins when set, then the graph's project directory; with neither the result is
// empty, which disables regeneration on the curve page.
std::string TCurveOptionsModel::chartProjectFile() const {
  if (ProjectFileName) return ProjectFileName();
  return FGraph.ProjectDir() ? FGraph.ProjectDir()->GetProject() : std::string();
}

// --- tabs --------------------------------------------------------------------------------------

void TCurveOptionsModel::InitializeCurveTabs(std::int32_t AActiveCurve) {
  FTabs.clear();
  CurvePage.SpectrumVisible = false;
  FTabs.push_back(TranslateText("Chart"));
  // The smallest of the three keeps the index valid for both the graph's curves and the pending
  // copies.
  const std::int32_t count = std::min({FGraph.SettingsFlags.NumCurves, FGraph.NrCurves(), MaxCurvesPerChart});
  for (std::int32_t i = 0; i < count; ++i) {
    Pending(i).CopySettings(*FGraph.Curves[static_cast<std::size_t>(i)]);
    FTabs.push_back(Pending(i).CurveTitle());
  }
  // AActiveCurve is one-based, so it is already a tab number: curve 2 opens tab 2. A value without
  // a tab falls back to the chart page.
  std::int32_t tab = FFocusMode == TFocusMode::fmFocusActiveCurveTab ? AActiveCurve : 0;
  if (tab < 0 || tab >= static_cast<std::int32_t>(FTabs.size())) tab = 0;
  ShowPage(tab);
  // Filling the chart page does this as well; the call here covers opening on a curve tab.
  PrepareDynamicsControls();
  if (OnTabsChanged) OnTabsChanged();
}

// Fills without saving the page being left. FTabs must hold at least the chart tab, since
// std::clamp needs an upper bound that is not below the lower one.
void TCurveOptionsModel::ShowPage(std::int32_t ATab) {
  FCurrentTab = std::clamp(ATab, 0, static_cast<std::int32_t>(FTabs.size()) - 1);
  if (FCurrentTab == 0) FillChartPage();
  else FillCurvePage(FCurrentTab);
}

// Filling takes the tab number but saving takes the curve index, hence the - 1.
void TCurveOptionsModel::SaveShownPage() {
  if (FCurrentTab == 0) SaveChartPage();
  else SaveCurvePage(FCurrentTab - 1);
}

// Saving comes first because ShowPage changes FCurrentTab and overwrites the page record.
void TCurveOptionsModel::ChangeTab(std::int32_t ATab) {
  SaveShownPage();
  ShowPage(ATab);
  if (OnTabsChanged) OnTabsChanged();
}

// --- the chart page ----------------------------------------------------------------------------

void TCurveOptionsModel::FillChartPage() {
  PrepareDynamicsControls();
  TGraphSettingsFlags& f = FGraph.SettingsFlags;
  TCurveOptionsChartPage& p = ChartPage;
  // The chart stores "linear" and the page shows "logarithmic", so the value is inverted here and
  // again on saving.
  p.XLog = !f.XLin;
  p.YLog = !f.YLin;
  bool fitted = false, negativeX = false, negativeY = false;
  for (const std::unique_ptr<TCurve>& curve : FGraph.Curves) {
    fitted = fitted || curve->DisplayOptions().Fitting != TFittingType::ftNone;
    // NumSteps can be negative or larger than the number of points, so it is raised to 0 and then
    // capped at the points present.
    const std::size_t n = std::min(curve->Points.size(), static_cast<std::size_t>(std::max(curve->NumSteps(), 0)));
    for (std::size_t i = 0; i < n; ++i) {
      negativeX = negativeX || curve->Points[i].X() < 0;
      negativeY = negativeY || curve->Points[i].Y() < 0;
    }
  }
  // A logarithmic axis is offered only while no curve is fitted and no point is negative on that
  // axis. A zero does not disable it.
  p.XLogEnabled = !fitted && !negativeX;
  p.YLogEnabled = !fitted && !negativeY;
  p.XAutomatic = f.XAutoScale;
  p.YAutomatic = f.YAutoScale;
  // The callback works on local values that are copied back only for automatic axes, so limits
  // typed by the user survive. Filling the page can therefore change the chart's own limits.
  if (OnGetBoundary) {
    double xMin = f.XMin, xMax = f.XMax, yMin = f.YMin, yMax = f.YMax;
    OnGetBoundary(xMin, xMax, yMin, yMax);
    if (f.XAutoScale) {
      f.XMin = xMin;
      f.XMax = xMax;
    }
    if (f.YAutoScale) {
      f.YMin = yMin;
      f.YMax = yMax;
    }
  }
  p.XMinimum = f.XMin;
  p.XMaximum = f.XMax;
  p.YMinimum = f.YMin;
  p.YMaximum = f.YMax;
  p.XScaleEnabled = !f.XAutoScale;
  p.YScaleEnabled = !f.YAutoScale;
  p.HorGrid = f.HorGrid;
  p.VerGrid = f.VerGrid;
  // A style outside the list shows as no selection (-1), which SaveChartPage turns into 0.
  p.GridStyle = f.GridStyle < CurveOptionLineStyles.size() ? f.GridStyle : -1;
  p.GridColor = f.GridCol;
  p.GridStyleEnabled = f.HorGrid || f.VerGrid;
  p.Orthonormal = f.Orthonormal;
  p.ExchangeAxes = f.Exchange;
  p.FlipHor = f.XFlip;
  p.FlipVer = f.YFlip;
  p.ChartName = FGraph.SettingsStrings.ChartTitle;
  p.XTitle = FormattedTextToPlainText(FGraph.SettingsStrings.XLabel);
  p.YTitle = FormattedTextToPlainText(FGraph.SettingsStrings.YLabel);
  p.OrthonormalEnabled = FGraph.GraphType() != TGraphType::gtCrossSectionCurves;
}

void TCurveOptionsModel::SaveChartPage() {
  TGraphSettingsFlags& f = FGraph.SettingsFlags;
  const TCurveOptionsChartPage& p = ChartPage;
  f.XLin = !p.XLog;
  f.YLin = !p.YLog;
  f.Exchange = p.ExchangeAxes;
  f.Orthonormal = p.Orthonormal;
  // The type is written only while the spectrum box is both visible and enabled. Otherwise an
  // amplification, Arias or cross-section chart would become a normal one on every save.
  if (p.DynamicsVisible && p.IsSpectrumVisible && p.IsSpectrumEnabled)
    FGraph.SetGraphType(p.IsSpectrum ? TGraphType::gtFourierPower : TGraphType::gtNormal);
  if (p.DynamicsVisible) f.SpecType = p.SpecType;
  if (p.ResponseSpectrumVisible) FGraph.SetGraphType(p.PSA ? TGraphType::gtPSA : TGraphType::gtDRF);
  if (p.AriasVisible) f.IsAriasCurveInPercentage = p.AriasInPercentage;
  f.XAutoScale = p.XAutomatic;
  // Manual limits are put in order: a minimum of 10 and a maximum of 2 are stored as 2 and 10. For
  // an automatic axis the chart keeps the limits it has.
  if (!p.XAutomatic) {
    f.XMin = std::min(p.XMinimum, p.XMaximum);
    f.XMax = std::max(p.XMinimum, p.XMaximum);
  }
  f.YAutoScale = p.YAutomatic;
  if (!p.YAutomatic) {
    f.YMin = std::min(p.YMinimum, p.YMaximum);
    f.YMax = std::max(p.YMinimum, p.YMaximum);
  }
  f.HorGrid = p.HorGrid;
  f.VerGrid = p.VerGrid;
  // With both grids off the chart keeps its last style and colour for when a grid is switched on
  // again.
  if (f.HorGrid || f.VerGrid) {
    f.GridStyle = static_cast<TPenStyleOrdinal>(std::max(p.GridStyle, 0));
    f.GridCol = p.GridColor;
  }
  f.XFlip = p.FlipHor;
  f.YFlip = p.FlipVer;
  TGraphSettingsStrings& s = FGraph.SettingsStrings;
  s.ChartTitle = p.ChartName;
  // An untouched title keeps its formatting codes.
  if (p.XTitle != FormattedTextToPlainText(s.XLabel)) s.XLabel = p.XTitle;
  if (p.YTitle != FormattedTextToPlainText(s.YLabel)) s.YLabel = p.YTitle;
  if (f.Exchange) FGraph.ExchangeAxes();
  FGraph.SetChanged(true);
  // Reads the stored values back, so the page shows the ordered limits and the matching enabled
  // states.
  FillChartPage();
}

// --- the dynamics groups -----------------------------------------------------------------------

void TCurveOptionsModel::PrepareDynamicsControls() {
  // Raises the flag for the length of the method and lowers it on every way out, exceptions
  // included. SetSpecType ignores calls while it is up.
  struct TPreparing {
    bool& Flag;
    explicit TPreparing(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TPreparing() { Flag = false; }
  } preparing(FIsPreparationGoingOn);
  TCurveOptionsChartPage& p = ChartPage;
  const TGraphType type = FGraph.GraphType();
  const bool responseSpectrum = type == TGraphType::gtPSA || type == TGraphType::gtDRF;
  p.DynamicsVisible = false;
  p.AriasVisible = false;
  p.ResponseSpectrumVisible = responseSpectrum;
  if (responseSpectrum) p.PSA = type == TGraphType::gtPSA;
  p.IsSpectrumVisible = true;
  p.IsSpectrumEnabled =
      type == TGraphType::gtNormal || type == TGraphType::gtFourierPower || type == TGraphType::gtFourierAmplitude;
  p.IsSpectrum = type == TGraphType::gtFourierPower || type == TGraphType::gtFourierAmplitude;
  // The first curve alone decides whether the chart counts as dynamic.
  if (!FGraph.Curves.empty() && !responseSpectrum &&
      FGraph.Curves.front()->PointX().ProjectDataType() == DynamicTimeDataType)
    p.DynamicsVisible = true;
  // Both tests are needed: curves that all hold -1 have the same step but no constant one, and
  // curves with steps 0.01 and 0.02 have constant but different ones.
  const bool constant = allCurvesHaveConstantTimeStep(FGraph);
  const bool same = allCurvesHaveSameTimeStep(FGraph);
  p.DynamicsEnabled = constant && same;
  p.IsSpectrumEnabled = p.IsSpectrumEnabled && p.DynamicsEnabled;
  // Must come before FrequencyEnabled, which reads IsSpectrum. An amplification chart ends with
  // IsSpectrum false and still gets its frequency choice through its type.
  if (!p.IsSpectrumEnabled) p.IsSpectrum = false;
  p.FrequencyEnabled = p.DynamicsEnabled && (p.IsSpectrum || type == TGraphType::gtAmplification);
  p.SpecType = FGraph.SettingsFlags.SpecType;
  p.StandardFrequencyVisible = true;
  p.OtherFrequencyVisible = false;
  p.OtherFrequencyButtonsEnabled = p.FrequencyEnabled;
  // Fourier charts swap the spectrum box and standard group for the other frequency group, whose
  // buttons then follow the stored SpecType instead of FrequencyEnabled.
  if (type == TGraphType::gtFourierPower || type == TGraphType::gtFourierAmplitude) {
    p.IsSpectrumVisible = false;
    p.OtherFrequencyVisible = true;
    p.StandardFrequencyVisible = false;
    p.OtherFrequency = p.SpecType != TSpecType::stFreq;
    p.OtherFrequencyButtonsEnabled = p.OtherFrequency;
  }
  if (type == TGraphType::gtArias) {
    p.IsSpectrumVisible = false;
    p.AriasVisible = true;
    p.AriasInPercentage = FGraph.SettingsFlags.IsAriasCurveInPercentage;
  }
  // An empty chart fails both tests and gets this first message.
  if (!constant) p.NoSpectrumWarning = TranslateText("There are no curves with a constant time step!");
  else if (!same) p.NoSpectrumWarning = TranslateText("The available curves have different time steps!");
  else p.NoSpectrumWarning.clear();
  p.CrossSectionPanelVisible = type == TGraphType::gtCrossSectionCurves;
}

// Keeps a Fourier power chart only while its curves share one positive time step. Two curves with
// 0.01 pass; two with -1 are equal but not positive, so the chart turns normal and its axis labels
// are rebuilt.
void TCurveOptionsModel::CheckFourierPowerGraph() {
  if (FGraph.GraphType() != TGraphType::gtFourierPower) return;
  const std::int32_t count = std::min(FGraph.SettingsFlags.NumCurves, FGraph.NrCurves());
  bool same = count > 0, positive = false;
  for (std::int32_t i = 0; i < count; ++i) {
    const double step = FGraph.Curves[static_cast<std::size_t>(i)]->TimeStep;
    same = same && std::abs(step - FGraph.Curves.front()->TimeStep) < TimeStepTolerance;
    positive = positive || step > TimeStepTolerance;
  }
  if (same && positive) return;
  FGraph.SetGraphType(TGraphType::gtNormal);
  if (FGraph.Curves.empty()) return;
  FGraph.SettingsStrings.XLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
  FGraph.SettingsStrings.YLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
}

// Works on the page alone. A click on a scaling box puts the chart's stored limits back, dropping
// typed ones.
void TCurveOptionsModel::CheckState(bool AXScalingClicked, bool AYScalingClicked) {
  TCurveOptionsChartPage& p = ChartPage;
  const TGraphSettingsFlags& f = FGraph.SettingsFlags;
  if (AXScalingClicked) {
    p.XMinimum = f.XMin;
    p.XMaximum = f.XMax;
  }
  if (AYScalingClicked) {
    p.YMinimum = f.YMin;
    p.YMaximum = f.YMax;
  }
  p.XScaleEnabled = !p.XAutomatic;
  p.YScaleEnabled = !p.YAutomatic;
  p.GridStyleEnabled = p.HorGrid || p.VerGrid;
}

// Takes effect in the graph at once instead of waiting for SaveChartPage. The page titles and the
// chart labels are set to the same text, the power axis without its unit.
void TCurveOptionsModel::SetIsSpectrum(bool AValue) {
  TCurveOptionsChartPage& p = ChartPage;
  p.IsSpectrum = AValue;
  p.FrequencyEnabled = AValue;
  FGraph.SetGraphType(AValue ? TGraphType::gtFourierPower : TGraphType::gtNormal);
  if (FGraph.Curves.empty()) return;
  p.YTitle = AValue ? FGraph.GetAxesDescription(TAxes::YAxis) : FGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
  p.XTitle = FGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
  FGraph.SettingsStrings.XLabel = p.XTitle;
  FGraph.SettingsStrings.YLabel = p.YTitle;
}

void TCurveOptionsModel::SetSpecType(TSpecType AValue) {
  // While PrepareDynamicsControls fills the page, a call from a widget being updated must not
  // write its value into the chart.
  if (FIsPreparationGoingOn) return;
  ChartPage.SpecType = AValue;
  FGraph.SettingsFlags.SpecType = AValue;
  if (FGraph.Curves.empty()) return;
  ChartPage.XTitle = FGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
  FGraph.SettingsStrings.XLabel = ChartPage.XTitle;
}

// The graph type is switched before the values are reset and the axis titles asked for; without
// curves the titles stay as they are.
void TCurveOptionsModel::SetResponseSpectrum(bool APSA) {
  ChartPage.PSA = APSA;
  FGraph.SetGraphType(APSA ? TGraphType::gtPSA : TGraphType::gtDRF);
  FGraph.ResetPSADRF();
  if (FGraph.Curves.empty()) return;
  ChartPage.XTitle = FGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
  ChartPage.YTitle = FGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
  FGraph.SettingsStrings.XLabel = ChartPage.XTitle;
  FGraph.SettingsStrings.YLabel = ChartPage.YTitle;
}

// Switching off puts the chart back to stFreq. Switching on only unlocks the buttons: until
// another type is chosen, the next PrepareDynamicsControls derives "off" again from stFreq.
void TCurveOptionsModel::SetOtherFrequency(bool AValue) {
  TCurveOptionsChartPage& p = ChartPage;
  p.OtherFrequency = AValue;
  if (!AValue) FGraph.SettingsFlags.SpecType = TSpecType::stFreq;
  p.SpecType = FGraph.SettingsFlags.SpecType;
  p.OtherFrequencyButtonsEnabled = AValue;
}

// A preview: the flag is set just long enough to ask for the matching Y title and is then
// restored, also when that call throws. SaveChartPage stores the choice.
void TCurveOptionsModel::SetAriasInPercentage(bool AValue) {
  ChartPage.AriasInPercentage = AValue;
  if (FGraph.Curves.empty()) return;
  bool& flag = FGraph.SettingsFlags.IsAriasCurveInPercentage;
  const bool kept = flag;
  flag = AValue;
  try {
    ChartPage.YTitle = FGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
  } catch (...) {
    flag = kept;
    throw;
  }
  flag = kept;
}

// --- the curve page ----------------------------------------------------------------------------

void TCurveOptionsModel::FillCurvePage(std::int32_t ATab) {
  if (ATab < 1 || ATab > MaxCurvesPerChart) return;
  // Reads the pending copy, not the graph's curve, so edits saved but not yet applied show up
  // again.
  const TCurve& c = Pending(ATab - 1);
  const TCurveDisplayOptions& d = c.DisplayOptions();
  const bool crossSection = FGraph.GraphType() == TGraphType::gtCrossSectionCurves;
  const std::int32_t count = std::min(FGraph.SettingsFlags.NumCurves, FGraph.NrCurves());
  TCurveOptionsCurvePage& p = CurvePage;
  p.Show = c.Visible();
  p.PhasesEnabled = c.Visible() && !crossSection;
  p.AddEnabled = !crossSection;
  switch (c.DataOrigin()) {
    case TCurveDataOrigin::cdoCXX:
    case TCurveDataOrigin::cdoVistar: p.DataLocation = p.DataLocationHint = chartProjectFile(); break;
    case TCurveDataOrigin::cdoOtherCXX:
    case TCurveDataOrigin::cdoOtherVistar: p.DataLocation = p.DataLocationHint = c.ProjectPath(); break;
    case TCurveDataOrigin::cdoClipboard:
      p.DataLocation = TranslateText("Clipboard");
      p.DataLocationHint.clear();
      break;
  }
  p.Title = c.CurveTitle();
  // Keeps the tab caption in line with the title, within the tabs that exist.
  if (ATab < static_cast<std::int32_t>(FTabs.size())) FTabs[static_cast<std::size_t>(ATab)] = c.CurveTitle();
  p.Fit = d.Fitting != TFittingType::ftNone;
  p.FitEnabled = p.Fit;
  // Ordinal 1 is index 0, the reverse of the + 1 in SaveCurvePage. Without a fit the list rests on
  // its first entry.
  p.FitIndex = p.Fit ? static_cast<std::int32_t>(d.Fitting) - 1 : 0;
  p.LineStyle = d.LineStyle < CurveOptionLineStyles.size() ? d.LineStyle : 0;
  p.LineWidth = d.LineWidth;
  p.LineColor = d.LineColor;
  p.Markers = d.Markers;
  p.MarkerControlsEnabled = d.Markers;
  p.MarkStartOfPhase = d.MarkStartOfPhase;
  p.MarkStartOfPhaseEnabled = d.Markers && !crossSection;
  p.MarkerStyle = static_cast<std::int32_t>(d.MarkerStyle);
  p.MarkerColor = d.MarkerColor;
  p.MarkerWidth = d.MarkerWidth;
  p.Interval = d.Interval();
  // The last curve can be neither deleted nor hidden, so for a single curve Show is forced on
  // whatever its copy says.
  p.DeleteEnabled = count > 1;
  p.ShowEnabled = count > 1;
  if (!p.ShowEnabled) p.Show = true;
  p.StandardSpectrum = c.SettingsFlags.AutoSpectrum;
  p.DefineEnabled = !p.StandardSpectrum;
  const std::string project = chartProjectFile();
  std::error_code error;
  // The overload with an error code returns false for a path that cannot be examined instead of
  // throwing.
  p.RegenerateEnabled = !crossSection && !project.empty() && std::filesystem::exists(project, error);
  // With three curves, tab 1 has no way back and tab 3 no way on.
  p.BackEnabled = ATab != 1;
  p.NextEnabled = ATab != count;
  p.MinValues = c.IsMinimaShown();
  p.MaxValues = c.IsMaximaShown();
}

// Switching on starts at "Spline". Switching off leaves the index alone, as SaveCurvePage then
// stores ftNone regardless.
void TCurveOptionsModel::SetFit(bool AValue) {
  CurvePage.Fit = AValue;
  CurvePage.FitEnabled = AValue;
  if (AValue) CurvePage.FitIndex = 0;
}

void TCurveOptionsModel::SetMarkers(bool AValue) {
  CurvePage.Markers = AValue;
  CurvePage.MarkerControlsEnabled = AValue;
  CurvePage.MarkStartOfPhaseEnabled = AValue && FGraph.GraphType() != TGraphType::gtCrossSectionCurves;
}

// Writes to the pending copy only; the graph's curve changes when ApplySettings copies it over.
void TCurveOptionsModel::SaveCurvePage(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= MaxCurvesPerChart) return;
  TCurve& c = Pending(AIndex);
  TCurveDisplayOptions& d = c.DisplayOptions();
  const TCurveOptionsCurvePage& p = CurvePage;
  c.SetCurveTitle(p.Title);
  // With a fit switched on but an index outside the list, the copy keeps its former fitting.
  if (!p.Fit) d.Fitting = TFittingType::ftNone;
  else if (p.FitIndex >= 0 && p.FitIndex < static_cast<std::int32_t>(CurveOptionFittings.size()))
    d.Fitting = static_cast<TFittingType>(p.FitIndex + 1);
  d.LineStyle = p.LineStyle >= 1 && p.LineStyle <= 5 ? static_cast<TPenStyleOrdinal>(p.LineStyle) : 0;
  // The page holds a real number and the curve a whole one; halves round away from zero, so 1.5
  // becomes 2.
  d.LineWidth = static_cast<std::int32_t>(std::lround(p.LineWidth));
  d.LineColor = p.LineColor;
  d.Markers = p.Markers;
  // With markers off, their style, width, colour and interval stay in the copy for the next time
  // they are switched on.
  if (p.Markers) {
    d.MarkerStyle =
        p.MarkerStyle >= 1 && p.MarkerStyle <= 3 ? static_cast<TPointShape>(p.MarkerStyle) : TPointShape::psSquare;
    d.MarkerWidth = static_cast<std::int32_t>(std::lround(p.MarkerWidth));
    d.MarkerColor = p.MarkerColor;
    d.SetInterval(static_cast<std::int32_t>(std::lround(p.Interval)));
  }
  d.MarkStartOfPhase = p.MarkStartOfPhase;
  c.SetVisible(p.Show);
  c.SettingsFlags.AutoSpectrum = p.StandardSpectrum;
  c.SetIsMinimaShown(p.MinValues);
  c.SetIsMaximaShown(p.MaxValues);
}

// The minimum and maximum boxes follow the visibility both ways, so showing a curve again ticks
// both. They reach the copy with the next save, the visibility at once.
void TCurveOptionsModel::SetShowCurve(bool AValue) {
  CurvePage.Show = AValue;
  CurvePage.PhasesEnabled = AValue && FGraph.GraphType() != TGraphType::gtCrossSectionCurves;
  CurvePage.MinValues = AValue;
  CurvePage.MaxValues = AValue;
  if (FCurrentTab >= 1) Pending(FCurrentTab - 1).SetVisible(AValue);
}

void TCurveOptionsModel::SetStandardSpectrum(bool AValue) {
  CurvePage.StandardSpectrum = AValue;
  CurvePage.DefineEnabled = !AValue;
  if (FCurrentTab >= 1) Pending(FCurrentTab - 1).SettingsFlags.AutoSpectrum = AValue;
}

// Flips the pending copy only; CurvePage.Show keeps its value until the page is filled again.
void TCurveOptionsModel::ToggleShownCurveHidden() {
  if (FCurrentTab < 1 || FCurrentTab > MaxCurvesPerChart) return;
  TCurve& pending = Pending(FCurrentTab - 1);
  pending.SetVisible(!pending.Visible());
}

void TCurveOptionsModel::ApplySettings() {
  // Has to come first, so that the copies and the chart flags used below include the page on
  // screen.
  SaveShownPage();
  const std::int32_t count = std::min({FGraph.SettingsFlags.NumCurves, FGraph.NrCurves(), MaxCurvesPerChart});
  for (std::int32_t i = 0; i < count; ++i) {
    FGraph.Curves[static_cast<std::size_t>(i)]->CopySettings(Pending(i));
    if (i + 1 < static_cast<std::int32_t>(FTabs.size()))
      FTabs[static_cast<std::size_t>(i + 1)] = Pending(i).CurveTitle();
  }
  // The order counts: recalcTimeStep reads the chart's X group, and CheckFourierPowerGraph then
  // compares the new time steps.
  FGraph.GetGroups();
  for (std::int32_t i = 0; i < count; ++i) recalcTimeStep(FGraph, *FGraph.Curves[static_cast<std::size_t>(i)]);
  CheckFourierPowerGraph();
  // ActiveCurve is one-based like the tab; applying from the chart page leaves it unchanged.
  if (FCurrentTab > 0) FGraph.SettingsFlags.ActiveCurve = FCurrentTab;
  FGraph.SetChanged(true);
  if (OnTabsChanged) OnTabsChanged();
}

// --- curve actions -----------------------------------------------------------------------------

void TCurveOptionsModel::ShowPhases(const TShowCurvePhases& ADialog) {
  if (FCurrentTab < 1 || FCurrentTab > FGraph.NrCurves() || !ADialog) return;
  TCurve& curve = *FGraph.Curves[static_cast<std::size_t>(FCurrentTab - 1)];
  TCurve& pending = Pending(FCurrentTab - 1);
  // The dialog works on the graph's own curve, not on the pending copy, so phase changes are not
  // held back until ApplySettings.
  const bool changed = ADialog(FGraph, curve);
  if (changed) curve.ClearSpectrumData();
  // The step count comes from the copy and the points from the graph's curve; the smaller one
  // keeps the index in range.
  const std::int32_t n = std::min(pending.NumSteps(), static_cast<std::int32_t>(curve.Points.size()));
  std::int32_t first = -1, last = -1;
  for (std::int32_t i = 0; i < n && first < 0; ++i)
    if (curve.IsPhaseEnabled(curve.Points[static_cast<std::size_t>(i)].FPhaseNr)) first = i;
  for (std::int32_t i = n - 1; i >= 0 && last < 0; --i)
    if (curve.IsPhaseEnabled(curve.Points[static_cast<std::size_t>(i)].FPhaseNr)) last = i;
  // Starts at 1 and adds each enabled point between the first and the last. With points 2, 3 and 5
  // enabled the result is 4; with none enabled it is 1.
  std::int32_t active = 1;
  if (first >= 0)
    for (std::int32_t i = first; i <= last; ++i)
      if (curve.IsPhaseEnabled(curve.Points[static_cast<std::size_t>(i)].FPhaseNr)) ++active;
  recalcTimeStep(FGraph, curve);
  CheckFourierPowerGraph();
  pending.SetNumActiveSteps(active);
  if (changed) FGraph.SetChanged(true);
}

void TCurveOptionsModel::DeleteShownCurve() {
  const std::int32_t t = FCurrentTab;
  const std::int32_t count = std::min(FGraph.SettingsFlags.NumCurves, FGraph.NrCurves());
  if (t < 1 || t > count) return;
  const std::string caption = ProgramInfo() ? ProgramInfo()->ApplicationName() : std::string();
  if (!AskYesNo(TranslateText("Are you sure you want to delete this curve ?"), caption)) return;
  // Moves the later copies down one place, in rising order so that each is read before it is
  // overwritten. Deleting curve 2 of 4 copies index 2 to 1 and then 3 to 2, lowering each curve
  // number by one.
  for (std::int32_t i = t; i < count; ++i) {
    Pending(i - 1).CopySettings(Pending(i));
    Pending(i - 1).SetCurveNo(Pending(i - 1).CurveNo() - 1);
  }
  FGraph.DeleteCurve(t - 1);
  if (!FGraph.Curves.empty()) {
    FGraph.SettingsStrings.XLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
    FGraph.SettingsStrings.YLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
  }
  // Tab 0 is the chart, so the tab number is the position to erase.
  FTabs.erase(FTabs.begin() + t);
  // Goes to the tab before the deleted one. After deleting the first curve it stays on tab 1, now
  // the next curve, or goes to the chart page if no curve tab is left.
  std::int32_t next = std::max(t - 1, 1);
  if (next >= static_cast<std::int32_t>(FTabs.size())) next = 0;
  // The page must be refilled before ApplySettings, which saves the shown page first. Otherwise
  // the deleted curve's values would land in the copy of the curve now selected.
  ShowPage(next);
  ApplySettings();
}

void TCurveOptionsModel::moveShownCurve(std::int32_t ADelta) {
  const std::int32_t k = FCurrentTab;
  const std::int32_t count = std::min(FGraph.SettingsFlags.NumCurves, FGraph.NrCurves());
  const std::int32_t other = k + ADelta;
  // Does nothing at the ends: from tab 3 of 3, one step on gives 4, which is above the count.
  if (k < 1 || other < 1 || other > count) return;
  // The graph's curves and the pending copies are swapped alike, so that an index still means the
  // same curve in both.
  FGraph.ExchangeCurves(k - 1, other - 1);
  const std::unique_ptr<TCurve> temporary = newPendingCopy();
  temporary->CopySettings(Pending(k - 1));
  Pending(k - 1).CopySettings(Pending(other - 1));
  Pending(other - 1).CopySettings(*temporary);
  FTabs[static_cast<std::size_t>(k)] = Pending(k - 1).CurveTitle();
  FTabs[static_cast<std::size_t>(other)] = Pending(other - 1).CurveTitle();
  ShowPage(other);
  if (OnTabsChanged) OnTabsChanged();
}

void TCurveOptionsModel::MoveShownCurveBack() { moveShownCurve(-1); }

void TCurveOptionsModel::MoveShownCurveNext() { moveShownCurve(1); }

void TCurveOptionsModel::RegenerateShownCurve() {
  const std::int32_t k = FCurrentTab;
  if (k < 1 || k > FGraph.NrCurves()) return;
  // The copy is reloaded from the graph's curve further down; edits not applied by then would be
  // lost.
  ApplySettings();
  const TCurve& curve = *FGraph.Curves[static_cast<std::size_t>(k - 1)];
  TCurveDataContainer* data = nullptr;
  if (CurveDataContainerLoader) {
    switch (curve.DataOrigin()) {
      case TCurveDataOrigin::cdoOtherCXX:
        data = CurveDataContainerLoader(TCurveDataContainerLoaderMode::cdlmExistingExternalCXX, curve.ProjectPath());
        break;
      case TCurveDataOrigin::cdoOtherVistar:
        data = CurveDataContainerLoader(TCurveDataContainerLoaderMode::cdlmExistingExternalAll, curve.ProjectPath());
        break;
      case TCurveDataOrigin::cdoCXX:
      case TCurveDataOrigin::cdoVistar:
      case TCurveDataOrigin::cdoClipboard:
        data = CurveDataContainerLoader(TCurveDataContainerLoaderMode::cdlmCurrent, curve.ProjectPath());
        break;
    }
  }
  // The data pointer stays null when no loader is installed, and the curve is then left as it was.
  if (data && CheckContainerHasData(*data)) {
    TProjectManager* manager = ExternalProjectManagerFor ? ExternalProjectManagerFor(*data) : nullptr;
    // Passing the number of an existing curve makes the dialog edit it; a number above the chart's
    // count would add one.
    if (const TShowCurveGeneration& generate = CurveGenerationDialog()) generate(*data, FGraph, k, manager);
  }
  // The number is checked again because the dialog has had the graph in its hands.
  if (k <= FGraph.NrCurves()) Pending(k - 1).CopySettings(*FGraph.Curves[static_cast<std::size_t>(k - 1)]);
  ShowPage(k);
  if (OnTabsChanged) OnTabsChanged();
}

void TCurveOptionsModel::addedCurveShown() {
  const std::int32_t n = std::min(FGraph.NrCurves(), MaxCurvesPerChart) - 1;
  if (n < 0) return;
  // The copy must be filled before ShowPage reads it for the new tab.
  Pending(n).CopySettings(*FGraph.Curves[static_cast<std::size_t>(n)]);
  // The clamp keeps the index valid even for an ActiveCurve of 0. The caption is provisional, as
  // filling the page of the new tab replaces it with that curve's title.
  const std::int32_t active = std::clamp(FGraph.SettingsFlags.ActiveCurve, 1, n + 1);
  FTabs.push_back(Pending(active - 1).CurveTitle());
  ShowPage(static_cast<std::int32_t>(FTabs.size()) - 1);
  if (OnTabsChanged) OnTabsChanged();
}

void TCurveOptionsModel::AddCurveFromSource(TCurveDataContainerLoaderMode AMode, const std::string& AProjectName) {
  if (FCurrentTab > 0) SaveCurvePage(FCurrentTab - 1);
  ShowPage(FCurrentTab);
  // Asked before the loader runs, so no project is loaded for a chart that cannot take another
  // curve.
  if (!FGraph.OkToAddCurve()) return;
  TCurveDataContainer* data = CurveDataContainerLoader ? CurveDataContainerLoader(AMode, AProjectName) : nullptr;
  if (!data) return;
  // Only newly chosen external projects are checked here; for other modes the generation dialog
  // gets the data as it is.
  if ((AMode == TCurveDataContainerLoaderMode::cdlmNewExternalCXX ||
       AMode == TCurveDataContainerLoaderMode::cdlmNewExternalAll) &&
      !CheckContainerHasData(*data))
    return;
  TProjectManager* manager = ExternalProjectManagerFor ? ExternalProjectManagerFor(*data) : nullptr;
  const TShowCurveGeneration& generate = CurveGenerationDialog();
  // One above the curve count asks for a new curve. If the dialog returns false, the tabs stay as
  // they are.
  if (!generate || !generate(*data, FGraph, FGraph.SettingsFlags.NumCurves + 1, manager)) return;
  addedCurveShown();
}

void TCurveOptionsModel::AddCurveFromClipboard() {
  if (!FGraph.OkToAddCurve()) return;
  // The graph call's result is not used; a higher curve count is what shows that a curve was
  // added.
  const std::int32_t before = FGraph.NrCurves();
  FGraph.AddCurveFromClipboard();
  if (FGraph.NrCurves() > before) addedCurveShown();
}

bool TCurveOptionsModel::TextHoldsCurveData(const std::string& AText) {
  if (AText.empty()) return false;
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  const std::string_view text(AText);
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end;
    // A carriage return and line feed pair counts as one break, while two line feeds give an empty
    // line between them. A break at the end adds no line, so "x y" with one break after it is a
    // single line.
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  // Needs two lines and at least two fields in the first: "x y" above "1 2" passes, "x" above "1
  // 2" does not. The later lines are not examined.
  return lines.size() >= 2 && delimitedFieldCount(lines.front()) > 1;
}

// Not a silent test: a failure shows the user a warning, so callers can simply stop on false.
bool TCurveOptionsModel::CheckContainerHasData(const TCurveDataContainer& AData) const {
  if (isProjectDataGroup(FGraph.GroupX) && isProjectDataGroup(FGraph.GroupY)) return true;
  if (!AData.IsEmpty()) return true;
  ShowWarningMessage(TranslateText("The selected project has no data for curves."), TranslateText("Warning"));
  return false;
}

}  // namespace qvx
