// Contouring of one triangle with a result value at each corner: filled bands in
// the colours of the legend's intervals (and, for the soil around them, the parts
// below and above the legend range in an outside colour), texture-mapped faces,
// contour lines at the interval bounds and the legend's single iso line.
//
// A scene builder makes one contourer per drawing pass, sets its properties,
// then for each triangle writes the three corners and calls one generator.
// Output goes into the bulk records the caller supplies (PlotRecTris,
// PlotRecLinePieces) or, when none is set, as single records into the plot data.
//
// Corner values that are not all finite (a missing result) make the triangle a
// piece of soil: it is filed once, whole, in the outside colour when the outside
// bands are drawn, and gets no band, contour line or iso line. Corner
// coordinates that are not all finite file nothing at all.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/QvxPoint.h"
#include "model/datamodel/DataPoint.h"
#include "runtime/Object.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"

namespace qvx {

class T3DElemSide;
class TColorManager;
class TDisplayManager;
class TPlotData;
class TPlotRecLinePieces;
class TPlotRecTris;
struct TContourInterval;

// Told of every contour-line segment: its end points, the unit normal of the
// triangle and the index of the interval whose lower bound it lies on.
using TCheckScanLine =
    std::function<void(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& Normal, std::int32_t Iso)>;

class TContourTriangle : public TObject {
public:
  // Band triangles of less area are not filed by the bulk filler.
  static constexpr double kMinimumBandArea = 1e-10;
  // Corners this close to an interval bound (times the legend's interval width) are moved onto it.
  static constexpr double kSnapTolerance = 1e-6;
  // The outside bands reach this far beyond the legend.
  static constexpr double kOutsideBound = 1e100;
  // A flat triangle lies on a legend bound within this relative tolerance (or
  // the absolute one when the relative one is 0).
  static constexpr double kFlatRelativeTolerance = 1e-10;
  static constexpr double kFlatAbsoluteTolerance = 1e-12;

  // Neither manager is owned.
  TContourTriangle(TDisplayManager* ADisplayManager, TColorManager* AColorManager);
  ~TContourTriangle() override;
  TContourTriangle(const TContourTriangle&) = delete;
  TContourTriangle& operator=(const TContourTriangle&) = delete;
  std::string ClassName() const override { return "TContourTriangle"; }

  // Corner 0, 1 or 2; ERangeError otherwise.
  TDataPoint& DataPoint(std::int32_t AIndex);
  TDataPoint& GetDataPoint(std::int32_t AIndex) { return DataPoint(AIndex); }

  // The legend's intervals as filled bands; with ShowSoil and the "Materials"
  // flag also the parts below and above the legend in AOutsideColour.
  void GenerateContourFaces(T3DElemSide* AElementSide, TPlotData* APlotData, TColor AOutsideColour);
  // One triangle into PlotRecTris, which must be a contour batch (EInvalidCast
  // otherwise), with each corner's position in the legend range as texture value.
  void GenerateTextureContourFaces(T3DElemSide* AElementSide, TPlotData* APlotData);
  // A segment on the lower bound of every interval, in the isoline colour of the plot.
  void GenerateContourLines(T3DElemSide* AElementSide, TPlotData* APlotData);
  // The same segments, each in its interval's colour.
  void GenerateColorContourLines(T3DElemSide* AElementSide, TPlotData* APlotData);
  // The segment at the legend's iso value in its iso colour.
  void GenerateIsoLine(T3DElemSide* AElementSide, TPlotData* APlotData);

  // After a generator: the corners sorted by value (indices 0..2) and whether
  // output triangles run against the corners' order.
  std::int32_t LowIndex() const { return FLow; }
  std::int32_t MidIndex() const { return FMid; }
  std::int32_t HighIndex() const { return FHigh; }
  bool Flipped() const { return FFlipped; }

  const TCheckScanLine& OnCheckScanLine() const { return FOnCheckScanLine; }
  void SetOnCheckScanLine(TCheckScanLine AValue) { FOnCheckScanLine = std::move(AValue); }
  TPlotRecLayer Layer() const { return FLayer; }
  void SetLayer(TPlotRecLayer AValue) { FLayer = AValue; }
  bool DoubleSided() const { return FDoubleSided; }
  void SetDoubleSided(bool AValue) { FDoubleSided = AValue; }
  bool InvertNormal() const { return FInvertNormal; }
  void SetInvertNormal(bool AValue) { FInvertNormal = AValue; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { FTransparent = AValue; }
  TPlotRecTris* PlotRecTris() const { return FPlotRecTris; }
  void SetPlotRecTris(TPlotRecTris* AValue) { FPlotRecTris = AValue; }
  TPlotRecLinePieces* PlotRecLinePieces() const { return FPlotRecLinePieces; }
  void SetPlotRecLinePieces(TPlotRecLinePieces* AValue) { FPlotRecLinePieces = AValue; }
  bool ShowSoil() const { return FShowSoil; }
  void SetShowSoil(bool AValue) { FShowSoil = AValue; }

private:
  // The corner values of the current triangle by rank and the corner positions.
  struct TSorted {
    TQvxPointRec L, M, H;
    double l = 0, m = 0, h = 0;
  };
  enum class TBandFiller : std::uint8_t { Bulk, General };

  // Stores the targets, sorts the corners and snaps their values onto nearby
  // interval bounds; false when a coordinate is not finite (nothing is drawn).
  bool Prepare(T3DElemSide* AElementSide, TPlotData* APlotData);
  void Sort();
  void Snap(const TContourInterval* AIntervals, std::int32_t ACount);
  TSorted Sorted() const;
  // The intervals after checking that the legend holds as many as it counts.
  const TContourInterval* Intervals(std::int32_t& ACount) const;

  // Cuts the band from A to B out of the triangle and files its pieces.
  void FillBand(const TSorted& S, double A, double B, TColor AColor, TBandFiller AFiller, bool ALowerOutside);
  // Files one output triangle (corners swapped when flipped) by the filler's rules.
  void FileBandTriangle(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, TColor AColor,
                        TBandFiller AFiller);
  // The whole triangle in corner order (reversed when flipped).
  void FileWhole(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, TColor AColor);
  void FileTriangle(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, TColor AColor);

  // The contour segment at AValue, when one crosses the triangle.
  bool Segment(const TSorted& S, double AValue, TQvxPointRec& A, TQvxPointRec& B) const;
  void FileLine(const TQvxPointRec& A, const TQvxPointRec& B, TColor AColor);
  // Both contour-line generators; AColor < 0 means each interval's own colour.
  void ContourLines(T3DElemSide* AElementSide, TPlotData* APlotData, bool AIntervalColours, TColor AColor);
  TColor IsolineColor() const;

  std::array<TDataPoint, 3> FDataPoint;
  TPlotData* FPlotData = nullptr;
  TDisplayManager* FDisplayManager = nullptr;
  TColorManager* FColorManager = nullptr;
  T3DElemSide* FElementSide = nullptr;
  std::int32_t FLow = 0;
  std::int32_t FMid = 1;
  std::int32_t FHigh = 2;
  bool FFlipped = false;
  // The unit normal of the pieces filed into the batch.
  TQvxPointRec FFaceNormal;
  // The corner values are all finite.
  bool FValid = true;
  TCheckScanLine FOnCheckScanLine;
  TPlotRecLayer FLayer = TPlotRecLayer::layerMain;
  bool FDoubleSided = true;
  bool FInvertNormal = false;
  bool FTransparent = false;
  TPlotRecTris* FPlotRecTris = nullptr;
  TPlotRecLinePieces* FPlotRecLinePieces = nullptr;
  bool FShowSoil = true;
};

}  // namespace qvx
