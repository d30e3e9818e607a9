/*
 * Turns each curve of a graph into drawable points and maps a drawn point back to the curve point
 * it came from. Build picks the form by graph type: normal curves are walked point by point, cross
 * sections copy their path, and the spectrum types first let the curve compute its data and then
 * copy that. Drawing a normal curve also fills FChartReIndexTable, which PointHint reads through
 * GetIndexFromChart, so Build has to run before hints are asked for. Clear belongs before a new
 * round of builds, because recording only overwrites or extends rows. The free functions at the
 * top are stateless rules for marker size, grid colour and print size.
 */
#include "features/curves/CurveSeriesBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/MessageBoxes.h"
#include "core/SystemColors.h"
#include "core/Translate.h"
#include "model/PhaseData.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

// --- Chart rules --------------------------------------------------------------

std::int32_t CurvePointerSize(std::int32_t AMarkerWidth) { return std::max(AMarkerWidth - 2, 1); }

// The doubling comes after the lower bound of 1, so a width of 8 gives 12 and widths up to 3 give
// 2.
std::int32_t PhaseStartPointerSize(std::int32_t AMarkerWidth) { return 2 * CurvePointerSize(AMarkerWidth); }

bool HasPointMarker(std::int32_t AValueIndex, std::int32_t AInterval) {
  // An interval of zero or less counts as 1, which avoids a modulo by zero and marks every point.
  // With interval 5 the indexes 4, 9, 14 are marked.
  return (AValueIndex + 1) % std::max(AInterval, 1) == 0;
}

bool HasPointMarker(const TGraph& AGraph, std::int32_t ACurve, std::int32_t AValueIndex) {
  if (ACurve < 0 || ACurve >= AGraph.NrCurves()) return false;
  return HasPointMarker(AValueIndex, AGraph.Curves[static_cast<std::size_t>(ACurve)]->DisplayOptions().Interval());
}

TColor MinorGridColor(TColor AGridColor) {
  const TColor rgb = ColorToRGB(AGridColor);
  TColor result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const TColor c = (rgb >> shift) & 0xFF;
    // The integer division keeps a quarter of the distance to white, so each channel lands in 192
    // to 255. For example, 192 is 63 away from white, 63 / 4 is 15, and the result is 240.
    result |= (255 - (255 - c) / 4) << shift;
  }
  return result;
}

// A frame of 5000 x 4000 at 96 per inch is 20 million pixels, so the resolution goes to 106 (4528
// x 3623, still too many) and then to 117, where 4103 x 3282 fits.
TChartPrintSize ChartPrintSize(std::int32_t APixelsPerInch, std::int32_t AFrameWidth, std::int32_t AFrameHeight) {
  TChartPrintSize size;
  size.PixelsPerInch = std::max(APixelsPerInch, 1);
  const auto compute = [&] {
    // Each pass starts again from the frame size, so rounding errors don't build up over the
    // passes.
    size.Width = static_cast<std::int32_t>(std::nearbyint(AFrameWidth * 96.0 / size.PixelsPerInch));
    size.Height = static_cast<std::int32_t>(std::nearbyint(AFrameHeight * 96.0 / size.PixelsPerInch));
  };
  compute();
  // The product is formed in 64 bits because two large 32-bit sides could overflow before the
  // comparison.
  while (static_cast<std::int64_t>(size.Width) * size.Height > kMaxChartPixels) {
    size.PixelsPerInch = static_cast<std::int32_t>(std::nearbyint(size.PixelsPerInch * 1.1));
    compute();
  }
  return size;
}

std::string CurveHintValueText(double AValue) { return FloatToCompactText(AValue, 0.01, 1000, 4, 3); }

// --- Series of the curves --------------------------------------------------------

namespace curve_series_builder {

// Rejects NaN alone; an infinite coordinate passes here, unlike in the cross-section case of
// Build, which tests isfinite.
bool IsValidPoint(const TPointRec& APoint) { return !std::isnan(APoint.X()) && !std::isnan(APoint.Y()); }

// These texts contain a backslash followed by the letter n, not a line break. They go through
// TranslateText first, and fail then puts the curve title in place of %s.
constexpr const char* kSpectrumMessage = "Curve \"%s\" doesn't have enough\\ndata points to draw a spectrum.";
constexpr const char* kPsaMessage = "Curve \"%s\" doesn't have enough\\ndata points to draw a PSA curve.";
constexpr const char* kDrfMessage = "Curve \"%s\" doesn't have enough\\ndata points to draw a DRF curve.";
constexpr const char* kAriasMessage = "Curve \"%s\" doesn't have enough\\ndata points to draw Arias intensity graph.";

}  // namespace curve_series_builder

// Rows and entries grow on demand, with skipped entries set to 0. ACurve must not be negative;
// Build makes sure of that, since its Curves.at call throws first. Building a curve again with
// fewer points leaves the old tail in its row until Clear.
void TCurveSeriesBuilder::record(std::int32_t ACurve, std::size_t AIndex, std::int32_t APointNumber) {
  const auto row = static_cast<std::size_t>(ACurve);
  if (FChartReIndexTable.size() < row + 1) FChartReIndexTable.resize(row + 1);
  std::vector<std::int32_t>& entries = FChartReIndexTable[row];
  if (entries.size() < AIndex + 1) entries.resize(AIndex + 1, 0);
  entries[AIndex] = APointNumber;
}

// Walks the points in order and inserts a break at each phase change. If points 0 and 1 are in one
// phase and point 2 continues from point 1 in another, the series becomes 0, 1, null, 1, 2, the
// recorded numbers are 0, 1, 2, 1, 2, and the phase start lies on point 1.
void TCurveSeriesBuilder::drawNormal(const TCurve& ACurve, TCurveSeries& ASeries) {
  const TCurveDisplayOptions& options = ACurve.DisplayOptions();
  ASeries.PhaseStartsActive = options.Markers && options.MarkStartOfPhase;
  const std::vector<TPointRec>& p = ACurve.Points;
  // Bounded by both the step count and the stored points; a negative step count draws nothing.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(ACurve.NumSteps(), 0)), p.size());
  ASeries.Points.reserve(count + count / 8);
  // Appending and recording happen together so that value indexes and table entries stay aligned,
  // nulls included.
  const auto add = [&](const TPointRec& APoint, std::int32_t ANumber, bool ANull) {
    ASeries.Points.push_back({APoint.X(), APoint.Y(), ANull});
    record(ASeries.CurveNumber, ASeries.Points.size() - 1, ANumber);
  };
  for (std::size_t k = 0; k < count; ++k) {
    const TPointRec& point = p[k];
    // A skipped point leaves no null behind, so its neighbours within the same phase are joined by
    // a straight line.
    if (!ACurve.IsPhaseEnabled(point.FPhaseNr) || !curve_series_builder::IsValidPoint(point)) continue;
    const std::int32_t d = point.FPrevPoint;
    // A point continuing from a point of another phase starts a line of its own.
    const bool known = d >= 0 && static_cast<std::size_t>(d) < p.size();
    if (known && p[static_cast<std::size_t>(d)].FPhaseNr != point.FPhaseNr) {
      // The null takes the coordinates and number of the new point, but its purpose is to end the
      // line before it.
      add(point, static_cast<std::int32_t>(k), true);
      const TPointRec& previous = p[static_cast<std::size_t>(d)];
      if (ACurve.IsPhaseEnabled(previous.FPhaseNr) && curve_series_builder::IsValidPoint(previous)) {
        // Repeating the previous point after the break makes the new phase's line start where the
        // earlier phase left off.
        add(previous, d, false);
        ASeries.PhaseStarts.push_back({previous.X(), previous.Y(), false});
      } else {
        // Without a drawable predecessor the marker falls on the phase's own first drawn point.
        ASeries.PhaseStarts.push_back({point.X(), point.Y(), false});
      }
    }
    add(point, static_cast<std::int32_t>(k), false);
  }
}

// Records no point numbers, which is why PointHint uses the plain value index for spectra.
void TCurveSeriesBuilder::addComputed(const TCurve& ACurve, TCurveSeries& ASeries) const {
  ASeries.Points.reserve(ACurve.ComputedCurveData.size());
  for (const TPointRec& point : ACurve.ComputedCurveData) ASeries.Points.push_back({point.X(), point.Y(), false});
}

void TCurveSeriesBuilder::fail(const TCurve& ACurve, const char* AText, TCurveSeries& ASeries) const {
  ASeries.Points.clear();
  ASeries.ErrorMessage = Format(TranslateText(AText), {ACurve.CurveTitle()});
  ShowErrorMessage(ASeries.ErrorMessage, TranslateText("Error"));
}

TCurveSeries TCurveSeriesBuilder::Build(std::int32_t ACurve) {
  TCurve& curve = *FGraph.Curves.at(static_cast<std::size_t>(ACurve));
  TCurveSeries series;
  series.CurveNumber = ACurve;
  const TGraphSettingsFlags& flags = FGraph.SettingsFlags;
  // AFilled is the result of the curve's fill call, evaluated before the body runs, so
  // ComputedCurveData is ready when addComputed copies it.
  const auto spectrum = [&](bool AFilled, const char* AText) {
    if (AFilled) addComputed(curve, series);
    else fail(curve, AText, series);
  };
  switch (FGraph.GraphType()) {
    case TGraphType::gtNormal: drawNormal(curve, series); break;
    case TGraphType::gtFourierPower:
      // Without a positive time step the power spectrum falls back to the normal curve and shows
      // no error.
      if (curve.TimeStep > 0)
        spectrum(curve.FillFourierData(flags.SpecType, TFourierSpectrum::fsPower),
                 curve_series_builder::kSpectrumMessage);
      else drawNormal(curve, series);
      break;
    case TGraphType::gtFourierAmplitude:
      spectrum(curve.FillFourierData(flags.SpecType, TFourierSpectrum::fsAmplitude),
               curve_series_builder::kSpectrumMessage);
      break;
    case TGraphType::gtAmplification:
      spectrum(curve.FillAmplificationData(flags.SpecType), curve_series_builder::kSpectrumMessage);
      break;
    case TGraphType::gtPSA:
      // The response spectrum is computed once and kept with the curve.
      spectrum(!curve.ComputedCurveData.empty() || curve.FillPSAData(FGraph.PSAEndTime),
               curve_series_builder::kPsaMessage);
      break;
    case TGraphType::gtDRF:
      spectrum(!curve.ComputedCurveData.empty() || curve.FillDRFData(FGraph.PSAEndTime),
               curve_series_builder::kDrfMessage);
      break;
    case TGraphType::gtArias:
      spectrum(curve.FillAriasIntensityData(flags.IsAriasCurveInPercentage, FGravityUnit),
               curve_series_builder::kAriasMessage);
      break;
    case TGraphType::gtCrossSectionCurves:
      // The path points; a gap marker (Z not a number) breaks the line, points without numbers are left out.
      series.Points.reserve(curve.ComputedCurveData.size());
      for (const TPointRec& point : curve.ComputedCurveData) {
        // This test comes before the gap test, so a gap marker breaks the line only if its own X
        // and Y are finite.
        if (!std::isfinite(point.X()) || !std::isfinite(point.Y())) continue;
        series.Points.push_back({point.X(), point.Y(), std::isnan(point.GetCoordinate(TAxes::ZAxis))});
      }
      break;
    default: throw Exception(Format("Fatal error: Unknown graph type: %d", {static_cast<int>(FGraph.GraphType())}));
  }
  return series;
}

// The fallback 0 is also a real point number, so callers can't tell an unrecorded index from the
// first point.
std::int32_t TCurveSeriesBuilder::GetIndexFromChart(std::int32_t AChartNo, std::int32_t AIndex) const {
  if (AChartNo < 0 || static_cast<std::size_t>(AChartNo) >= FChartReIndexTable.size()) return 0;
  const std::vector<std::int32_t>& row = FChartReIndexTable[static_cast<std::size_t>(AChartNo)];
  if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= row.size()) return 0;
  return row[static_cast<std::size_t>(AIndex)];
}

std::string TCurveSeriesBuilder::PointHint(std::int32_t ACurve, std::int32_t AValueIndex, double AX, double AY,
                                           bool AShowValues) const {
  if (!AShowValues) return {};
  const TCurve& curve = *FGraph.Curves.at(static_cast<std::size_t>(ACurve));
  std::string xDescription, yDescription;
  std::int32_t pointIndex = AValueIndex;
  std::string phaseText;
  const TGraphType type = FGraph.GraphType();
  if (type == TGraphType::gtCrossSectionCurves) {
    // The chart's own axis labels; no point number.
    std::string text =
        Format("Series: %s\r%s = %s\r%s = %s",
               {curve.CurveTitle(), FormattedTextToPlainText(FGraph.SettingsStrings.XLabel), CurveHintValueText(AX),
                FormattedTextToPlainText(FGraph.SettingsStrings.YLabel), CurveHintValueText(AY)});
    // Covers the whole text, so a vertical bar in a title or axis label also becomes the letter l.
    std::replace(text.begin(), text.end(), '|', 'l');
    return text;
  }
  if (type == TGraphType::gtNormal) {
    pointIndex = GetIndexFromChart(ACurve, AValueIndex);
    // The recorded number may no longer fit if the curve's points shrank after Build; the hint is
    // then empty.
    if (pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= curve.Points.size()) return {};
    xDescription = FormattedTextToPlainText(curve.GetAxesDescription(TAxes::XAxis));
    yDescription = FormattedTextToPlainText(curve.GetAxesDescription(TAxes::YAxis));
    const TPointRec& point = curve.Points[static_cast<std::size_t>(pointIndex)];
    const TPhase* phase = curve.GetPhase(TPhaseNrRec::Create(point.FPhaseNr));
    // Raised before phase->Name is read below, so a point with an unknown phase number can't lead
    // to a null dereference.
    if (!phase)
      throw Exception(Format("Fatal error: Could not find phase, no = %d, in curve %d", {point.FPhaseNr, ACurve}));
    phaseText =
        Format("\rPhase: %d (%s)\rStep: %d", {point.FPhaseNr, ExtractTextBetweenBrackets(phase->Name), point.FStepNr});
  } else if (type >= TGraphType::gtFourierPower && type <= TGraphType::gtArias) {
    // The range test above depends on the order of the enumeration: a type placed between
    // gtFourierPower and gtArias would be accepted here. pointIndex keeps the value index and no
    // phase text is added.
    xDescription = FGraph.GetAxesDescription(TAxes::XAxis);
    yDescription = FGraph.GetAxesDescription(TAxes::YAxis);
  } else {
    throw Exception(Format("Fatal error: unknown graph type: %d", {static_cast<int>(type)}));
  }
  std::string text =
      Format("Series: %s\r%s = %s\r%s = %s\rPoint: %d", {curve.CurveTitle(), xDescription, CurveHintValueText(AX),
                                                         yDescription, CurveHintValueText(AY), pointIndex}) +
      phaseText;
  std::replace(text.begin(), text.end(), '|', 'l');
  return text;
}

}  // namespace qvx
