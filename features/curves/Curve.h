// One series of a chart: its data points (one per calculation step, with the
// phase and step each came from), the phases it covers with their on/off state,
// three point origins that say what its X, Y and Z values are (a point and a
// result, or a project quantity such as time or step), its display options, the
// settings of its spectra, and its XML form inside chart files. The spectra a
// curve computes from its data points are in CurveSpectra.cpp.
//
// The XML form writes Booleans "true"/"false", integers in decimal and doubles
// with six significant digits and "." whatever the locale. Reading finds each
// element anywhere below its parent (depth first, the first in document order);
// every element is optional and a missing one leaves its value. A Boolean or
// integer element whose text is no such value raises EConvertError; a point
// attribute that is no number reads 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/QuantityTypeDataModel.h"
#include "features/curves/FourierSpectra.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TCompoundUnitWithConstUnits;
class TDataModel;
class TGenInfo;
class TNodeStressPoint;

// The abscissa of a spectrum.
#define QVX_SPEC_TYPE(X) X(stFreq) X(stAngFreq) X(stPeriod)
QVX_ENUM(TSpecType, std::uint8_t, QVX_SPEC_TYPE)
#undef QVX_SPEC_TYPE

// Marker shapes.
#define QVX_POINT_SHAPE(X) X(psSquare) X(psCircle) X(psDiamond) X(psCross)
QVX_ENUM(TPointShape, std::uint8_t, QVX_POINT_SHAPE)
#undef QVX_POINT_SHAPE

#define QVX_FITTING_TYPE(X) \
  X(ftNone) X(ftSpline) X(ftLineair) X(ftQuadratic) X(ftCubic) X(ftFourthOrder) X(ftFifthOrder)
QVX_ENUM(TFittingType, std::uint8_t, QVX_FITTING_TYPE)
#undef QVX_FITTING_TYPE

// Where a curve's values come from: the calculation files of the current
// project (cdoCXX), the data this program computed for it (cdoVistar), the same
// of another project, or the clipboard. The ordinal is stored.
#define QVX_CURVE_DATA_ORIGIN(X) X(cdoCXX) X(cdoVistar) X(cdoOtherCXX) X(cdoOtherVistar) X(cdoClipboard)
QVX_ENUM(TCurveDataOrigin, std::uint8_t, QVX_CURVE_DATA_ORIGIN)
#undef QVX_CURVE_DATA_ORIGIN

// A pen style's ordinal (0: the solid line).
using TPenStyleOrdinal = std::uint8_t;

// One data point.
struct TPointRec {
  std::array<double, 3> FCoordinates{};
  std::int32_t FPrevPoint = 0;
  std::int32_t FPhaseNr = 0;
  std::int32_t FStepNr = 0;
  // The step's values could not be read: a value the point has not is that step's, not one the step lacks.
  bool FUnreadable = false;

  double GetCoordinate(TAxes AAxis) const { return FCoordinates[static_cast<std::size_t>(AAxis) % 3]; }
  void SetCoordinate(TAxes AAxis, double AValue) { FCoordinates[static_cast<std::size_t>(AAxis) % 3] = AValue; }
  double X() const { return FCoordinates[0]; }
  double Y() const { return FCoordinates[1]; }
  double Z() const { return FCoordinates[2]; }
};

struct TPhaseNrRec {
  std::int32_t Nr = 0;
  static TPhaseNrRec Create(std::int32_t ANr) { return TPhaseNrRec{ANr}; }
};

// A phase a curve covers.
class TPhase {
public:
  std::int32_t PhaseNr = 0;
  std::int32_t ParentPhaseNr = 0;
  double PhaseTimeStepInSeconds = 0.0;
  bool Enabled = false;
  bool IsDyn = false;
  std::string Name;
};

// Settings of older curve files; the curve uses UseFFT, AutoSpectrum, NumSeg,
// PtsPerSeg, PtsOverlap and FreqStep.
struct TOldCurveSettingsFlags {
  std::int32_t CurveNo = 0;
  TFittingType Fitting = TFittingType::ftNone;
  TPenStyleOrdinal LineStyle = 0;
  bool UseFFT = false;
  TColor LineColor = 0;
  std::int32_t LineWidth = 0;
  bool Markers = false;
  TPointShape MarkerStyle = TPointShape::psSquare;
  std::int32_t MarkerWidth = 0;
  std::int32_t Interval = 0;
  std::int32_t MarkerColor = 0;
  std::int32_t NumSteps = 0;
  std::int32_t XType = 0;
  std::int32_t YType = 0;
  std::int32_t XNode = 0;
  std::int32_t YNode = 0;
  bool InvX = false;
  bool InvY = false;
  bool Visible = false;
  bool AutoSpectrum = false;
  std::int32_t NumSeg = 0;
  std::int32_t PtsPerSeg = 0;
  std::int32_t PtsOverlap = 0;
  std::uint8_t DataWindowDummy = 0;
  double FreqStep = 0.0;
  std::int32_t NumActiveSteps = 0;
};

class TCurveDisplayOptions {
public:
  TCurveDisplayOptions() = default;

  void Assign(const TCurveDisplayOptions& ACDO) { *this = ACDO; }
  // The ten elements of "DisplayOptions", each when present.
  void LoadFromXML(const pugi::xml_node& ARoot);
  // Appends "DisplayOptions" to ARoot.
  void SaveToXML(pugi::xml_node& ARoot) const;

  std::int32_t Interval() const { return FInterval; }
  // Values of 0 or less become 1.
  void SetInterval(std::int32_t AValue) { FInterval = AValue <= 0 ? 1 : AValue; }

  TFittingType Fitting = TFittingType::ftNone;
  TPenStyleOrdinal LineStyle = 0;
  TColor LineColor = 0;
  std::int32_t LineWidth = 0;
  bool Markers = false;
  bool MarkStartOfPhase = false;
  TPointShape MarkerStyle = TPointShape::psSquare;
  std::int32_t MarkerWidth = 0;
  TColor MarkerColor = 0;

private:
  std::int32_t FInterval = 1;
};

// What one axis of a curve shows: a point's result (contour type, with the
// index of the state parameter or calculated result), or a project quantity.
class TPointOrigin {
public:
  TPointOrigin();
  ~TPointOrigin();
  TPointOrigin(const TPointOrigin&) = delete;
  TPointOrigin& operator=(const TPointOrigin&) = delete;

  // The point by clone, the contour type, the project data type and the index.
  void Assign(const TPointOrigin& ASource);
  // A point that ADataModel does not hold (or no model) leaves the point empty.
  void LoadFromXML(const pugi::xml_node& APointNode, TDataModel* ADataModel);
  // The children of the origin, appended to ARoot (the "PointX" ... element).
  void SaveToXML(pugi::xml_node& ARoot) const;

  const TNodeStressPoint* NSP() const { return FNSP.get(); }
  // Keeps a clone (null clears).
  void SetNSP(const TNodeStressPoint* AValue);
  TContourType ContourType() const { return FContourType; }
  void SetContourType(TContourType AValue) { FContourType = AValue; }
  // 0 for a result.
  std::uint8_t ProjectDataType() const { return FProjectDataType; }
  void SetProjectDataType(std::uint8_t AValue) { FProjectDataType = AValue; }
  std::int32_t StateParam() const { return FStateParam; }
  void SetStateParam(std::int32_t AValue) { FStateParam = AValue; }

private:
  std::unique_ptr<TNodeStressPoint> FNSP;
  TContourType FContourType = TContourType::ctUndefined;
  std::uint8_t FProjectDataType = 0;
  std::int32_t FStateParam = 0;
};

// The name, the quantity text and the quantity kind of the state parameter AIndex.
using TGetStateParamInfoFunction =
    std::function<void(std::int32_t AIndex, TStateParameterRec& AStateParam, TQuantityType_DataModel& AQuantityType)>;
// The name, the quantity text and the quantity kind of the calculated result AIndex.
using TGetCalcParamInfoFunction =
    std::function<void(std::int32_t AIndex, std::string& AParamName, std::string& AParamQuantityType,
                       TQuantityType_DataModel& AQuantityType)>;

class TCurve {
public:
  // AGenInfo (not owned, may be null) gives the gravity of spectra. The
  // spectrum's data axis is YAxis when ASpectrumTimeAxis is XAxis, else XAxis.
  TCurve(const TGenInfo* AGenInfo, TAxes ASpectrumTimeAxis);
  ~TCurve();
  TCurve(const TCurve&) = delete;
  TCurve& operator=(const TCurve&) = delete;

  // Resets for new use: texts, display options, number, visibility, step count
  // and the old axis fields; data points, phases, origins and spectrum
  // settings stay.
  void Initialize();
  // The settings of ASource (not its data points, phases, origins, damping,
  // spectrum axes, old axis fields, inversion flags or computed data).
  void CopySettings(const TCurve& ASource);
  // A new curve with exactly what the XML form carries.
  std::unique_ptr<TCurve> CreateClone(TDataModel* ADataModel) const;

  // The first phase of that number; null when none.
  TPhase* GetPhase(TPhaseNrRec APhaseNr) const;
  // False for a negative number and for a phase the curve does not list.
  bool IsPhaseEnabled(std::int32_t APhaseNr) const;
  // The common X step of the data points of enabled phases (within 1e-10);
  // -1 when they are not equidistant or fewer than two.
  void RecalcTimeStep();
  // Negates X and/or Y of the data points in use.
  void InvertValues(bool AInvertX, bool AInvertY);
  // Swaps the old axis fields and the inversion flags, and X and Y of the
  // computed points and the spectrum axes (a spectral curve) or of the data
  // points. The point origins stay.
  void ExchangeAxes(bool AIsSpectralCurve);
  void ClearSpectrumData() { ComputedCurveData.clear(); }
  // True unless both PointX and PointY have a contour type or a project data type.
  bool OldFormat() const;
  // The text of an axis (ZAxis reads PointY); empty for an axis outside the three.
  std::string GetAxesDescription(TAxes AAxis) const;
  // The quantity kind of an axis; qtdmUndefined for a state parameter or
  // calculated result without its getter.
  TQuantityType_DataModel GetQuantityType(TAxes AAxis) const;

  void SetStateParamInfoGetter(TGetStateParamInfoFunction AGetter) { FStateParamInfoGetter = std::move(AGetter); }
  void SetCalcParamInfoGetter(TGetCalcParamInfoFunction AGetter) { FCalcParamInfoGetter = std::move(AGetter); }

  // Appends one "Curve" element to ARoot; Points holds at least NumSteps entries.
  void SaveToXML(pugi::xml_node& ARoot) const;
  // From a "Curve" element; EConvertError for a malformed Boolean or integer element.
  void LoadFromXML(const pugi::xml_node& ACurveNode, TDataModel* ADataModel);

  // Spectra of the data points of enabled phases into ComputedCurveData: false,
  // with ComputedCurveData unchanged, when there are too few such points.
  bool FillFourierData(TSpecType ASpecType, TFourierSpectrum AFourierSpectrum);
  // The amplitude spectrum of Y over that of Z (0 where Z's vanishes).
  bool FillAmplificationData(TSpecType ASpecType);
  // Cumulative Arias intensity over time; standard gravity in AGravityUnit
  // (null: m/s²).
  bool FillAriasIntensityData(bool AIsAriasIntensityInPercentage, const TCompoundUnitWithConstUnits* AGravityUnit);
  // The response spectra up to the period AEndTime, computed in a background
  // task while the caller waits.
  bool FillPSAData(double AEndTime);
  bool FillDRFData(double AEndTime);

  TCurveDisplayOptions& DisplayOptions() { return *FDisplayOptions; }
  const TCurveDisplayOptions& DisplayOptions() const { return *FDisplayOptions; }
  TPointOrigin& PointX() { return *FPointX; }
  TPointOrigin& PointY() { return *FPointY; }
  TPointOrigin& PointZ() { return *FPointZ; }
  const TPointOrigin& PointX() const { return *FPointX; }
  const TPointOrigin& PointY() const { return *FPointY; }
  const TPointOrigin& PointZ() const { return *FPointZ; }
  TCurveDataOrigin DataOrigin() const { return FDataOrigin; }
  void SetDataOrigin(TCurveDataOrigin AValue) { FDataOrigin = AValue; }
  bool IsMinimaShown() const { return FIsMinimaShown; }
  void SetIsMinimaShown(bool AValue) { FIsMinimaShown = AValue; }
  bool IsMaximaShown() const { return FIsMaximaShown; }
  void SetIsMaximaShown(bool AValue) { FIsMaximaShown = AValue; }
  // Owned, in order.
  std::vector<std::unique_ptr<TPhase>>& Phases() { return FPhases; }
  const std::vector<std::unique_ptr<TPhase>>& Phases() const { return FPhases; }
  const std::string& ProjectPath() const { return FProjectPath; }
  void SetProjectPath(const std::string& AValue) { FProjectPath = AValue; }
  const std::string& CurveTitle() const { return FCurveTitle; }
  void SetCurveTitle(const std::string& AValue) { FCurveTitle = AValue; }
  double Zeta() const { return FZeta; }
  void SetZeta(double AValue) { FZeta = AValue; }
  std::int32_t CurveNo() const { return FCurveNo; }
  void SetCurveNo(std::int32_t AValue) { FCurveNo = AValue; }
  // The number of data points in use.
  std::int32_t NumSteps() const { return FNumSteps; }
  void SetNumSteps(std::int32_t AValue) { FNumSteps = AValue; }
  std::int32_t NumActiveSteps() const { return FNumActiveSteps; }
  void SetNumActiveSteps(std::int32_t AValue) { FNumActiveSteps = AValue; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue) { FVisible = AValue; }
  TAxes SpectrumTimeAxis() const { return FSpectrumTimeAxis; }
  TAxes SpectrumDataAxis() const { return FSpectrumDataAxis; }
  const TGenInfo* GenInfo() const { return FGenInfo; }

  // The common step of the X values; -1 when not equidistant or not yet known.
  double TimeStep = -1.0;
  double DynMax = 0.0;
  std::vector<TPointRec> Points;
  TOldCurveSettingsFlags SettingsFlags;
  std::int32_t OldXType = 0;
  std::int32_t OldYType = 0;
  std::int32_t OldXNode = 0;
  std::int32_t OldYNode = 0;
  bool Smoothing = false;
  std::int32_t SmoothingSize = 0;
  bool InvX = false;
  bool InvY = false;
  // The points of a spectrum or other derived curve.
  std::vector<TPointRec> ComputedCurveData;

private:
  std::string pointOriginDescription(const TPointOrigin& AOrigin) const;
  const TPointOrigin* originOf(TAxes AAxis) const;
  // The values of the data points from the first to the last of an enabled
  // phase (those of disabled phases between them 0); false below two.
  bool preparePointData(std::vector<double>& AValues, TAxes AAxis) const;
  void fillSpectrumCurveData(const std::vector<double>& ASpectrum, TSpecType ASpecType, double AFreqStep);
  bool fillResponseSpectrum(double AEndTime, bool ADRF);

  const TGenInfo* FGenInfo = nullptr;
  std::unique_ptr<TCurveDisplayOptions> FDisplayOptions;
  std::unique_ptr<TPointOrigin> FPointX;
  std::unique_ptr<TPointOrigin> FPointY;
  std::unique_ptr<TPointOrigin> FPointZ;
  TCurveDataOrigin FDataOrigin = TCurveDataOrigin::cdoCXX;
  std::string FProjectPath;
  std::string FCurveTitle;
  std::int32_t FCurveNo = 0;
  bool FVisible = false;
  bool FIsMinimaShown = true;
  bool FIsMaximaShown = true;
  std::int32_t FNumActiveSteps = 0;
  std::int32_t FNumSteps = 0;
  double FZeta = 0.05;
  TGetStateParamInfoFunction FStateParamInfoGetter;
  TGetCalcParamInfoFunction FCalcParamInfoGetter;
  std::vector<std::unique_ptr<TPhase>> FPhases;
  TAxes FSpectrumTimeAxis = TAxes::XAxis;
  TAxes FSpectrumDataAxis = TAxes::YAxis;
};

// cdoCXX and cdoOtherCXX: cpcoPreCalc; cdoVistar, cdoOtherVistar and
// cdoClipboard: cpcoPostCalc; Exception "Unknown TCurveDataOrigin value: %d"
// for any other.
TCurvePointCalcOrigin DataOriginToCalcOrigin(TCurveDataOrigin AOrigin);
// The first element below ANode (depth first) of the names, tried in order; an
// empty node when none exists.
pugi::xml_node FindFirstNodeByNames(const pugi::xml_node& ANode, std::initializer_list<const char*> ANames);

// Standard gravity, 9.80665 m/s², in AGravityUnit (null: m/s²).
double GetGravityAcceleration(const TCompoundUnitWithConstUnits* AGravityUnit);

}  // namespace qvx
