// Contouring of one linear tetrahedron with a result value at each corner: the
// constant-value surfaces through it at the legend's interval bounds (the iso
// areas of a volume) or at the legend's single iso value.
//
// The caller writes the four corners (position and value) and calls a
// generator; the contourer keeps nothing of earlier tetrahedra. Triangles go,
// in this order of preference, to a plain triangle list (the per-block lists of
// a threaded pass, merged later in element order), to a shared triangle record,
// or one by one to the plot data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"
#include "model/datamodel/DataPoint.h"
#include "runtime/Object.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"

namespace qvx {

class T3DElemSide;
class TColorManager;
class TDisplayManager;
class TPlotData;
class TPlotRecTris;

// One cut triangle, its corners in the order the cut gives them.
struct TContourTetraTriangle {
  TQvxPointRec P1;
  TQvxPointRec P2;
  TQvxPointRec P3;
  TColor Color = 0;
};
using TContourTetraTriangles = std::vector<TContourTetraTriangle>;

class TContourTetra : public TObject {
public:
  // Layer main, not transparent, no shared record, no triangle list.
  TContourTetra(TDisplayManager* ADisplayManager, TColorManager* AColorManager, double ASnappingTolerance);
  TContourTetra(const TContourTetra&) = delete;
  TContourTetra& operator=(const TContourTetra&) = delete;
  std::string ClassName() const override { return "TContourTetra"; }

  // Corner AIndex (0..3); ERangeError beyond.
  TDataPoint& DataPoint(std::int32_t AIndex);
  TPlotRecLayer Layer() const { return FLayer; }
  void SetLayer(TPlotRecLayer AValue) { FLayer = AValue; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { FTransparent = AValue; }
  TPlotRecTris* PlotRecTris() const { return FPlotRecTris; }
  void SetPlotRecTris(TPlotRecTris* AValue) { FPlotRecTris = AValue; }
  // When set, every triangle is appended here (it then has no element side).
  void SetTriangleList(TContourTetraTriangles* AValue) { FTriangleList = AValue; }
  double SnappingTolerance() const { return FSnappingTolerance; }

  // One surface at the lower bound of each legend interval, in that
  // interval's colour. Nothing when two corners coincide. Values within the
  // snapping tolerance of a bound are moved onto it first (and stay moved).
  void GenerateContourFaces(T3DElemSide* AElementSide, TPlotData* APlotData);
  // One surface at the legend's iso value, in the legend's colour of it.
  void GenerateIsoFace(T3DElemSide* AElementSide, TPlotData* APlotData);

private:
  // Corners in ascending value order (the corner objects are swapped).
  void sortPoints();
  void snap(double ALevel);
  void cut(double ALevel, TColor AColor);
  TQvxPointRec edgePoint(int A, int B, double ALevel) const;
  void fileTriangle(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, TColor AColor);
  // Every corner value is a number (a caller that skipped the test files nothing for it).
  bool hasFiniteValues() const;

  std::array<TDataPoint, 4> FPoints;
  std::array<TDataPoint*, 4> FDataPoint{};
  TPlotData* FPlotData = nullptr;
  TDisplayManager* FDisplayManager;
  TColorManager* FColorManager;
  T3DElemSide* FElementSide = nullptr;
  TPlotRecLayer FLayer = TPlotRecLayer::layerMain;
  TPlotRecTris* FPlotRecTris = nullptr;
  TContourTetraTriangles* FTriangleList = nullptr;
  bool FTransparent = false;
  double FSnappingTolerance;
};

}  // namespace qvx
