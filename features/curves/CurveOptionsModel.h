// The state and rules of the chart and curve settings dialog ("Settings"): a tab
// "Chart" and one tab per curve of one chart. Curve settings are edited on
// pending copies (at most 100) and reach the chart's curves on OK or Apply;
// chart settings reach the chart whenever the chart page is left. From the
// dialog the user also adds curves (current project, another project, the
// clipboard), regenerates one, moves one forward or back and deletes one.
//
// The dialog's widgets only mirror ChartPage and CurvePage: the dialog writes
// what the user typed into them and calls the model; the model refills them.
//
//   TCurveOptionsModel model(graph, TFocusMode::fmFocusActiveCurveTab);
//   model.OnGetBoundary = [&](double& x0, double& x1, double& y0, double& y1) { chart.GetScale(x0, x1, y0, y1); };
//   model.InitializeCurveTabs(graph.SettingsFlags.ActiveCurve);
//   model.CurvePage.Title = "Settlement";
//   model.ApplySettings();
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "features/curves/Curve.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"

namespace qvx {

class TCurveDataContainer;
class TGraph;
class TProjectManager;

// Which tab the dialog shows first.
#define QVX_FOCUS_MODE(X) X(fmFocusChartTab) X(fmFocusActiveCurveTab)
QVX_ENUM(TFocusMode, std::uint8_t, QVX_FOCUS_MODE)
#undef QVX_FOCUS_MODE

// Whose curve data a new or regenerated curve reads: the open project's, or
// another project's pre-calculation points (CXX) or all its points, new or
// already open.
#define QVX_CURVE_DATA_CONTAINER_LOADER_MODE(X) \
  X(cdlmCurrent) X(cdlmNewExternalCXX) X(cdlmNewExternalAll) X(cdlmExistingExternalCXX) X(cdlmExistingExternalAll)
QVX_ENUM(TCurveDataContainerLoaderMode, std::uint8_t, QVX_CURVE_DATA_CONTAINER_LOADER_MODE)
#undef QVX_CURVE_DATA_CONTAINER_LOADER_MODE

// The curve data of a project (not owned); null when there is none (cancelled or failed).
using TCurveDataContainerLoader =
    std::function<TCurveDataContainer*(TCurveDataContainerLoaderMode AMode, const std::string& AProjectName)>;
// The axis ranges the chart window draws.
using TGetBoundary = std::function<void(double& AXMin, double& AXMax, double& AYMin, double& AYMax)>;
// The curve generation dialog for curve ACurveNo (one-based; NumCurves + 1 adds one) of AGraph over AData;
// AProjectManager is another project's manager, null for the open project. True when a curve was made.
using TShowCurveGeneration = std::function<bool(TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo,
                                                TProjectManager* AProjectManager)>;
// The project manager of another project whose data AData is; null for the open project.
using TExternalProjectManagerFor = std::function<TProjectManager*(TCurveDataContainer& AData)>;
// The "Select phases" dialog for one curve of a chart; true when the curve's phases changed.
using TShowCurvePhases = std::function<bool(TGraph& AGraph, TCurve& ACurve)>;

// What the curve generation dialog is shown by once it is installed; unset, no curve is added or regenerated.
TShowCurveGeneration& CurveGenerationDialog();

// The line styles offered ("Solid" ... "Clear"), the fittings ("Spline" ... "Fifth order"), the marker shapes.
extern const std::array<const char*, 6> CurveOptionLineStyles;
extern const std::array<const char*, 6> CurveOptionFittings;
extern const std::array<const char*, 4> CurveOptionMarkerStyles;

// The controls of the chart page.
struct TCurveOptionsChartPage {
  bool XLog = false, YLog = false;
  bool XLogEnabled = true, YLogEnabled = true;
  bool XAutomatic = true, YAutomatic = true;
  double XMinimum = 0, XMaximum = 0, YMinimum = 0, YMaximum = 0;
  bool XScaleEnabled = false, YScaleEnabled = false;
  bool HorGrid = true, VerGrid = true;
  // -1: none chosen.
  std::int32_t GridStyle = 0;
  TColor GridColor = 0;
  bool GridStyleEnabled = true;
  bool Orthonormal = false, OrthonormalEnabled = true;
  bool ExchangeAxes = false, FlipHor = false, FlipVer = false;
  std::string ChartName, XTitle, YTitle;
  // The "Dynamics" group of frequency representations.
  bool DynamicsVisible = false, DynamicsEnabled = false;
  bool IsSpectrumVisible = true, IsSpectrumEnabled = false, IsSpectrum = false;
  bool FrequencyEnabled = false;
  TSpecType SpecType = TSpecType::stFreq;
  // Fourier charts: the standard frequency is not offered; "Use other frequency
  // representation" offers the angular frequency and the wave period.
  bool StandardFrequencyVisible = true;
  bool OtherFrequencyVisible = false, OtherFrequency = false;
  bool OtherFrequencyButtonsEnabled = false;
  bool AriasVisible = false, AriasInPercentage = false;
  std::string NoSpectrumWarning;
  // The "Dynamics" group of response spectra: PSA (else DRF).
  bool ResponseSpectrumVisible = false, PSA = true;
  bool CrossSectionPanelVisible = false;
};

// The controls of the curve page.
struct TCurveOptionsCurvePage {
  bool Show = true, ShowEnabled = true, PhasesEnabled = true, AddEnabled = true;
  std::string DataLocation, DataLocationHint;
  std::string Title;
  bool Fit = false, FitEnabled = false;
  std::int32_t FitIndex = 0;
  std::int32_t LineStyle = 0;
  TColor LineColor = 0;
  double LineWidth = 1;
  bool Markers = true, MarkerControlsEnabled = true;
  bool MarkStartOfPhase = false, MarkStartOfPhaseEnabled = true;
  std::int32_t MarkerStyle = 0;
  TColor MarkerColor = 0;
  double MarkerWidth = 1;
  double Interval = 1;
  bool DeleteEnabled = false;
  bool StandardSpectrum = true, DefineEnabled = false;
  // The "Spectrum" group, hidden whenever the tabs are built.
  bool SpectrumVisible = false;
  bool RegenerateEnabled = false, BackEnabled = false, NextEnabled = false;
  bool MinValues = true, MaxValues = true;
};

class TCurveOptionsModel {
public:
  // The 100 pending copies are made like the chart's new curves.
  TCurveOptionsModel(TGraph& AGraph, TFocusMode AFocusMode);
  ~TCurveOptionsModel();
  TCurveOptionsModel(const TCurveOptionsModel&) = delete;
  TCurveOptionsModel& operator=(const TCurveOptionsModel&) = delete;

  TGraph& Graph() const { return FGraph; }
  TFocusMode FocusMode() const { return FFocusMode; }
  // Pending copy AIndex (zero-based) of the chart's curve AIndex.
  TCurve& Pending(std::int32_t AIndex) const { return *FPending.at(static_cast<std::size_t>(AIndex)); }
  // "Chart" and one title per curve.
  const std::vector<std::string>& Tabs() const { return FTabs; }
  std::int32_t CurrentTab() const { return FCurrentTab; }

  // The tabs built anew (every pending copy refreshed from its curve); tab AActiveCurve
  // shown when the dialog focuses the active curve, else the chart tab.
  void InitializeCurveTabs(std::int32_t AActiveCurve);
  // Tab 0 fills the chart page, tab k the curve page of curve k.
  void ShowPage(std::int32_t ATab);
  // The page being left saved, then ATab shown.
  void ChangeTab(std::int32_t ATab);
  // The shown page saved (the chart page into the chart, a curve page into its pending copy).
  void SaveShownPage();

  void FillChartPage();
  void SaveChartPage();
  // From pending copy ATab - 1.
  void FillCurvePage(std::int32_t ATab);
  // Into pending copy AIndex; nothing for a negative index.
  void SaveCurvePage(std::int32_t AIndex);
  // OK and Apply: the pending copies into the chart's curves, time steps, the Fourier check, the active curve.
  void ApplySettings();

  // The dynamics groups shown and filled for the graph type, and the time-step warning.
  void PrepareDynamicsControls();
  // A Fourier power chart whose curves have no common constant time step becomes a normal one.
  void CheckFourierPowerGraph();
  // An axis's scaling button or a grid box changed: the edits' enabling, a scaling button
  // also refreshes that axis's edits from the chart.
  void CheckState(bool AXScalingClicked, bool AYScalingClicked);
  // "Use frequency representation (spectrum)" toggled: graph type and axis titles at once.
  void SetIsSpectrum(bool AValue);
  // A frequency button chosen: the chart's spectrum type and X title at once (ignored while preparing).
  void SetSpecType(TSpecType AValue);
  // PSA (else DRF): graph type, spectra reset, both titles.
  void SetResponseSpectrum(bool APSA);
  // "Use other frequency representation" toggled (Fourier charts); off, the standard frequency again.
  void SetOtherFrequency(bool AValue);
  // "Show Arias intensity in percentage" toggled: the Y title as it would read; the chart keeps its flag.
  void SetAriasInPercentage(bool AValue);
  // "Standard settings" (else "Manual settings") of the shown curve's spectrum.
  void SetStandardSpectrum(bool AValue);
  // The shown curve's pending copy hidden or shown again.
  void ToggleShownCurveHidden();
  // "Show curve" toggled on the shown curve tab.
  void SetShowCurve(bool AValue);
  // "Mark every" and the markers' controls follow "Markers".
  void SetMarkers(bool AValue);
  // "Fitting" toggled.
  void SetFit(bool AValue);
  // "Phases...": the phase dialog for the shown curve, then its active steps and time step.
  void ShowPhases(const TShowCurvePhases& ADialog);
  // "&Delete": asks, then removes the shown curve.
  void DeleteShownCurve();

  // "&<" and "&>" on the shown curve tab.
  void MoveShownCurveBack();
  void MoveShownCurveNext();
  // "&Regenerate..." on the shown curve tab.
  void RegenerateShownCurve();
  // "From current project...", "From another project (pre-calc)...", "From another project (all)...".
  void AddCurveFromSource(TCurveDataContainerLoaderMode AMode, const std::string& AProjectName = {});
  // "From clipboard".
  void AddCurveFromClipboard();
  // Whether the clipboard's text can make a curve: at least two lines, the first of more than one field.
  static bool TextHoldsCurveData(const std::string& AText);
  // True when both axes show project data groups, or AData holds a point; else warns and answers false.
  bool CheckContainerHasData(const TCurveDataContainer& AData) const;

  TCurveOptionsChartPage ChartPage;
  TCurveOptionsCurvePage CurvePage;
  TCurveDataContainerLoader CurveDataContainerLoader;
  TGetBoundary OnGetBoundary;
  TExternalProjectManagerFor ExternalProjectManagerFor;
  // The data location of a curve of the open project; unset, the chart's project file name.
  std::function<std::string()> ProjectFileName;
  // Called after the tab strip changed (titles, count or the shown tab).
  std::function<void()> OnTabsChanged;

private:
  std::unique_ptr<TCurve> newPendingCopy() const;
  std::string chartProjectFile() const;
  void addedCurveShown();
  void moveShownCurve(std::int32_t ADelta);

  TGraph& FGraph;
  TFocusMode FFocusMode;
  std::vector<std::unique_ptr<TCurve>> FPending;
  std::vector<std::string> FTabs;
  std::int32_t FCurrentTab = 0;
  bool FIsPreparationGoingOn = false;
};

}  // namespace qvx
