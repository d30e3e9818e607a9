// A chart of curves (TGraph): its kind, axis and grid settings, legend, texts,
// up to 100 owned curves and one state per special graph type; and the charts
// of a project (TGraphList), kept in the project's charts file (".gxl", XML in
// UTF-8, root "GraphList") with a companion file of previews (".gpv": per chart
// on disk a 32-bit little-endian size, then that many bytes of SVG).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/Curve.h"
#include "features/curves/GraphTypeState.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/FormatSettings.h"
#include "runtime/Object.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TDataModel;
class TProjectDir;
class TProjectManager;

#define QVX_GRAPH_TYPE(X) \
  X(gtNormal)             \
  X(gtFourierPower) X(gtPSA) X(gtDRF) X(gtAmplification) X(gtFourierAmplitude) X(gtArias) X(gtCrossSectionCurves)
QVX_ENUM(TGraphType, std::uint8_t, QVX_GRAPH_TYPE)
#undef QVX_GRAPH_TYPE

// The most curves one chart holds.
inline constexpr std::int32_t MaxCurvesPerChart = 100;

struct TGeneralFlags {
  std::uint8_t Model = 0;
  std::uint8_t Elements = 0;
  double XAccel = 0;
  double YAccel = 0;
  std::uint8_t DynLoadSystem = 0;
  std::uint8_t B2 = 0;
  std::int32_t unLength = 0;
  std::int32_t unForce = 0;
  std::int32_t unTime = 0;
};

struct TGeneralStrings {
  std::string User, Company, Title, Comments, UnitL, UnitF, UnitT, UnitTemp, UnitMass, UnitEnergy, UnitPower;
};

struct TGraphSettingsFlags {
  bool XLin = true, YLin = true;
  bool XAutoScale = true, YAutoScale = true;
  double XMin = 0, XMax = 50.0, YMin = 0, YMax = 0;
  bool HorGrid = true, VerGrid = true;
  bool Orthonormal = false;
  // The axes are still to be exchanged (read from a file).
  bool Exchange = false;
  bool XFlip = false, YFlip = false;
  TPenStyleOrdinal GridStyle = 2;  // dotted
  TColor GridCol = 0;
  std::int32_t NumCurves = 0;
  std::uint8_t XAxis = 0, YAxis = 0;
  bool IsSpectrum = false;
  TSpecType SpecType = TSpecType::stFreq;
  TGeneralFlags GeneralInfoFlags;
  // One-based number of the active curve.
  std::int32_t ActiveCurve = 0;
  std::int32_t LegendWidth = 0;
  std::int32_t ChartNo = 0;
  bool Is3D = false;
  bool IsAriasCurveInPercentage = false;
};

struct TGraphSettingsStrings {
  std::string ChartTitle, XLabel, YLabel, XUnit, YUnit;
  TGeneralStrings GeneralInfoStrings;
};

// The colours of new curves, in the order they are handed out (0x00BBGGRR).
extern const std::array<TColor, 15> CurvePalette;

class TGraph;
using TGraphNotifyEvent = std::function<void(TGraph&)>;
// The picture of the chart as the chart window draws it (SVG bytes).
using TCreatePreviewProc = std::function<std::vector<std::uint8_t>()>;
// Brings a curve's phase records up to date with the project's phases.
using TUpdateCurvePhasesProc = std::function<void(TCurve&)>;

// What the project knows of one of its phases, for the phase records of curves.
struct TProjectPhaseInfo {
  // -1 without parent.
  std::int32_t ParentPhaseNr = -1;
  bool IsDyn = false;
  // False when the project has no calculation information for the phase.
  bool HasCalculationInfo = false;
  // The time reached by the phase (MTime) and its dynamic time (MDynTime).
  double Time = 0.0;
  double DynTime = 0.0;
};
// Fills AInfo and answers true when the project has a phase of that number.
using TProjectPhaseLookup = std::function<bool(std::int32_t APhaseNr, TProjectPhaseInfo& AInfo)>;

// Every phase record of ACurve whose phase the project has gets its parent and
// its dynamic flag, and its time step (dynamic time of a dynamic phase, else
// time) or, without calculation information, is disabled. Records of phases
// the project does not have are left as they are.
void UpdateCurvePhaseRecs(TCurve& ACurve, const TProjectPhaseLookup& AProjectPhases);

// An object, so that the view factory can hand a chart to the window that shows it.
class TGraph : public TObject {
public:
  // ADataModel (not owned, may be null) gives the general information and the
  // parameter getters of the curves.
  TGraph(TDataModel* ADataModel, TProjectType AProjectType);
  ~TGraph() override;
  std::string ClassName() const override { return "TGraph"; }
  TGraph(const TGraph&) = delete;
  TGraph& operator=(const TGraph&) = delete;

  // Appends a new curve with the first palette colour no curve uses, marker
  // style NumCurves mod 4, title "Curve %d", and makes it active.
  TCurve& AddCurve();
  // True below 100 curves; else shows "Maximum number of curves per chart
  // reached." and answers false.
  bool OkToAddCurve() const;
  // Zero-based; the curves after it are renumbered.
  void DeleteCurve(std::int32_t ACurveNo);
  void ExchangeCurves(std::int32_t ACurveNo1, std::int32_t ACurveNo2);
  std::int32_t NrCurves() const { return static_cast<std::int32_t>(Curves.size()); }
  void ExchangeAxes();
  void GetGroups();
  static TCurveDataGroup GetCurveDataGroup(TContourType AContourType, std::uint8_t AProjectDataType);
  bool AllCurvesSameResult(TAxes AAxis) const;
  std::string GetAxesDescription(TAxes AAxis);
  // Exception "List index out of bounds (0)" without curves.
  std::string GetUnit(TAxes AAxis) const;
  // The description and, in brackets, the unit; the description alone for an
  // axis without a unit (a step number has none: "Step", not "Step []").
  std::string GetAxesDescriptionWithUnits(TAxes AAxis);
  // Every curve of an ordinary chart has the step numbers along AAxis (X or Y):
  // its graduation counts whole steps.
  bool AxisShowsSteps(TAxes AAxis) const;
  const std::string& GetChartTitle() const { return SettingsStrings.ChartTitle; }
  std::string GetComments() const;
  bool Is3D() const;
  void ResetPSADRF();
  void SetChanged(bool AValue);
  bool Changed() const { return FChanged; }
  void CreatePreview();
  // Marks the chart as one of the saved charts (it writes no file).
  void Save();
  void SaveChangesQuery();
  // A curve of the clipboard's text: per line the last two numbers as X and Y.
  void AddCurveFromClipboard();
  // A curve made of the lines of AText as the clipboard gives them; numbers are
  // read with ASettings, then with "." as decimal separator, else 0.
  void AddCurveFromText(const std::string& AText, const TFormatSettings& ASettings = UserFormatSettings());
  // True when AText holds at least one line of two fields.
  static bool TextHoldsCurveData(const std::string& AText);

  // Reads a chart into this freshly made chart; EConvertError for a malformed
  // Boolean or integer element (what was read stays).
  void LoadFromXML(const pugi::xml_node& AGraphNode);
  // Appends a "Graph" element to ARoot.
  void SaveToXML(pugi::xml_node& ARoot);

  TGraphType GraphType() const { return FGraphType; }
  void SetGraphType(TGraphType AValue) { FGraphType = AValue; }
  TProjectType ProjectType() const { return FProjectType; }
  void SetProjectType(TProjectType AValue) { FProjectType = AValue; }
  TDataModel* DataModel() const { return FDataModel; }
  // The project the chart belongs to and the folder of its files (not owned; null for a chart of no project).
  TProjectManager* ProjectManager() const { return FProjectManager; }
  void SetProjectManager(TProjectManager* AValue) { FProjectManager = AValue; }
  TProjectDir* ProjectDir() const { return FProjectDir; }
  void SetProjectDir(TProjectDir* AValue) { FProjectDir = AValue; }
  // The name the chart window goes by while the chart is shown.
  std::string CurrentChartW;
  bool OnDisk() const { return FOnDisk; }
  void SetOnDisk(bool AValue) { FOnDisk = AValue; }
  bool ShowLegend = true;
  bool ShowLegendInChart = false;
  double LegendPosX = 0, LegendPosY = 0;
  double PSAEndTime = 10.0;
  TAxes SpectrumTimeAxis() const { return FSpectrumTimeAxis; }
  const std::vector<std::uint8_t>& Preview() const { return FPreview; }
  void SetPreview(std::vector<std::uint8_t> AValue) { FPreview = std::move(AValue); }
  TGraphNotifyEvent OnChanged;
  TCreatePreviewProc OnCreatePreview;
  // Told as the graph goes: a window that shows it (and may outlive it, its
  // freeing put off while a dialog's loop runs) lets go of it.
  TGraphNotifyEvent OnDestroying;
  TUpdateCurvePhasesProc OnUpdateCurvePhases;
  // The state of a graph type; null when it has none.
  TSpecificGraphTypeState* SpecificGraphTypeState(TGraphType AType) const;

  std::vector<std::unique_ptr<TCurve>> Curves;
  TGraphSettingsFlags SettingsFlags;
  TGraphSettingsStrings SettingsStrings;
  TCurveDataGroup GroupX = TCurveDataGroup::cdgNone;
  TCurveDataGroup GroupY = TCurveDataGroup::cdgNone;

private:
  std::unique_ptr<TCurve> newCurve(TAxes ASpectrumTimeAxis) const;
  std::int32_t axisKind(TAxes AAxis) const;

  TDataModel* FDataModel = nullptr;
  TProjectManager* FProjectManager = nullptr;
  TProjectDir* FProjectDir = nullptr;
  TProjectType FProjectType;
  bool FChanged = false;
  bool FOnDisk = false;
  std::vector<std::uint8_t> FPreview;
  TGraphType FGraphType = TGraphType::gtNormal;
  // The state of cross-section curves charts, made when first asked for: a chart of another type keeps none.
  mutable std::unique_ptr<TSpecificGraphTypeState> FCrossSectionCurvesState;
  TAxes FSpectrumTimeAxis = TAxes::XAxis;
};

class TGraphList {
public:
  TGraphList(TDataModel* ADataModel, TProjectType AProjectType);
  // The charts of an open project: its data model and project type; its
  // folder names the charts files. Every chart made by the list belongs to it.
  explicit TGraphList(TProjectManager& AProjectManager);

  TGraph& AddNewGraph();
  TGraph& CopyGraph(std::int32_t AIndex);
  void DeleteGraph(std::int32_t AIndex);
  TGraph& Graph(std::int32_t AIndex) const { return *FGraphs.at(static_cast<std::size_t>(AIndex)); }
  std::int32_t Count() const { return static_cast<std::int32_t>(FGraphs.size()); }
  // The title of a new chart: "Chart %d" for the smallest number not taken.
  std::string NewChartTitle() const;

  // Reads the charts file and the previews file once (a missing file is no
  // error); an unreadable file shows an error box and keeps what was read.
  // False when the charts file exists but gave no chart.
  bool Load(const std::string& AChartsFile, const std::string& APreviewsFile);
  // Writes the charts on disk into both files (each through "<file>.tmp",
  // renamed when complete); nothing before the list was loaded. A failure
  // shows an error box, keeps the previous files and answers false.
  bool Save(const std::string& AChartsFile, const std::string& APreviewsFile);
  // The same with the project folder's charts file (".gxl") and previews file (".gpv").
  bool Load(const TProjectDir& AProjectDir);
  bool Save(const TProjectDir& AProjectDir);
  // The charts file's text and the previews' bytes as Save writes them.
  std::string ChartsText();
  std::vector<std::uint8_t> PreviewBytes();
  // Reads charts from a charts file's text; false on an error (the error box shown).
  bool ReadCharts(std::string AText);
  // Reads the previews of the charts on disk; false on an error (the error box shown).
  bool ReadPreviews(const std::vector<std::uint8_t>& ABytes);
  bool LoadedFromDisk() const { return FLoadedFromDisk; }
  TProjectManager* ProjectManager() const { return FProjectManager; }
  TProjectDir* ProjectDir() const { return FProjectDir; }
  void SetProjectDir(TProjectDir* AValue) { FProjectDir = AValue; }
  TProjectType ProjectType() const { return FProjectType; }
  TUpdateCurvePhasesProc OnUpdateCurvePhases;

private:
  std::unique_ptr<TGraph> newGraph() const;

  TDataModel* FDataModel = nullptr;
  TProjectManager* FProjectManager = nullptr;
  TProjectDir* FProjectDir = nullptr;
  TProjectType FProjectType;
  bool FLoadedFromDisk = false;
  std::vector<std::unique_ptr<TGraph>> FGraphs;
};

}  // namespace qvx
