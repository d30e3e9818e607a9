// The points a curve chart draws, without the chart: for each curve of a graph
// the run of series points (nulls break the line), the phase-start markers, the
// curve point number each drawn point stands for, and the hint text of a drawn
// point; beside them the chart's small rules (marker sizes, which points carry
// a marker, the minor grid's colour, the size a chart is printed at).
//
//   TCurveSeriesBuilder builder(graph, nullptr);
//   builder.Clear();
//   for (int i = 0; i < graph.SettingsFlags.NumCurves; ++i) {
//     const TCurveSeries series = builder.Build(i);   // the chart binds it to its series
//   }
//   builder.PointHint(0, 7, x, y, true);               // "Series: ...\rPoint: 5\r..."
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"

namespace qvx {

class TCompoundUnitWithConstUnits;

// --- Chart rules --------------------------------------------------------------

// The marker size of a curve's points: MarkerWidth − 2, at least 1.
std::int32_t CurvePointerSize(std::int32_t AMarkerWidth);
// The marker size of a curve's phase starts: twice that.
std::int32_t PhaseStartPointerSize(std::int32_t AMarkerWidth);
// Whether the point of value index AValueIndex carries a marker: every
// AInterval-th point (value indexes AInterval − 1, 2 × AInterval − 1, ...).
bool HasPointMarker(std::int32_t AValueIndex, std::int32_t AInterval);
// Whether the curve's point of that value index carries a marker in the graph:
// never for a series number beyond the graph's curves.
bool HasPointMarker(const TGraph& AGraph, std::int32_t ACurve, std::int32_t AValueIndex);
// The minor grid's colour: each channel c of the grid colour (a system colour
// resolved to its RGB value first) becomes 255 − (255 − c) div 4.
TColor MinorGridColor(TColor AGridColor);

// The resolution and chart size a frame rectangle of device pixels is drawn at.
struct TChartPrintSize {
  std::int32_t PixelsPerInch = 96;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};
// The chart's pixels are the rectangle's at 96 per inch; while they exceed
// kMaxChartPixels the resolution grows by 10 % (rounded).
inline constexpr std::int64_t kMaxChartPixels = 16'000'000;
TChartPrintSize ChartPrintSize(std::int32_t APixelsPerInch, std::int32_t AFrameWidth, std::int32_t AFrameHeight);

// --- Series of the curves --------------------------------------------------------

struct TSeriesPoint {
  double X = 0.0;
  double Y = 0.0;
  bool IsNull = false;
};

// What one curve of a graph draws.
struct TCurveSeries {
  std::int32_t CurveNumber = 0;
  // The series' own points, nulls included, in value-index order.
  std::vector<TSeriesPoint> Points;
  // The phase-start markers of a normal curve, and whether they are shown.
  std::vector<TSeriesPoint> PhaseStarts;
  bool PhaseStartsActive = false;
  // The message shown when the curve had too few points for its graph type.
  std::string ErrorMessage;
};

class TCurveSeriesBuilder {
public:
  // AGravityUnit: the gravity unit of the presentation units (Arias intensity); may be null.
  TCurveSeriesBuilder(TGraph& AGraph, const TCompoundUnitWithConstUnits* AGravityUnit)
      : FGraph(AGraph), FGravityUnit(AGravityUnit) {}

  TGraph& Graph() const { return FGraph; }
  // Forgets the curve point numbers of every series.
  void Clear() { FChartReIndexTable.clear(); }
  // The series of curve ACurve in the form of the graph type. A curve with too
  // few points for a spectrum gets an empty series and the error box (the text
  // also in ErrorMessage). Exception "Fatal error: Unknown graph type: %d" for a
  // type outside the enumeration.
  TCurveSeries Build(std::int32_t ACurve);

  // The curve point number that value index AIndex of series AChartNo stands
  // for; 0 outside the recorded entries (spectra record none).
  std::int32_t GetIndexFromChart(std::int32_t AChartNo, std::int32_t AIndex) const;
  // The hint of the point at value index AValueIndex of series ACurve, drawn at
  // (AX, AY); empty when values are not shown. Exceptions "Fatal error: unknown
  // graph type: %d" and "Fatal error: Could not find phase, no = %d, in curve %d".
  std::string PointHint(std::int32_t ACurve, std::int32_t AValueIndex, double AX, double AY, bool AShowValues) const;

private:
  void drawNormal(const TCurve& ACurve, TCurveSeries& ASeries);
  void addComputed(const TCurve& ACurve, TCurveSeries& ASeries) const;
  void fail(const TCurve& ACurve, const char* AText, TCurveSeries& ASeries) const;
  void record(std::int32_t ACurve, std::size_t AIndex, std::int32_t APointNumber);

  TGraph& FGraph;
  const TCompoundUnitWithConstUnits* FGravityUnit = nullptr;
  std::vector<std::vector<std::int32_t>> FChartReIndexTable;
};

// The hint's number text: FloatToCompactText (value, 0.01, 1000, 4, 3).
std::string CurveHintValueText(double AValue);

}  // namespace qvx
