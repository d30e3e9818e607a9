/*
 * Cuts a tetrahedron with a value at each corner by planes of constant value and emits the cuts as
 * coloured triangles. The caller fills the corners through DataPoint, then asks for one cut per
 * legend interval or a single cut at the iso value. Both paths sort the corners by value before
 * cut, which relies on that order to choose the edges crossed.
 */
#include "visualization/scene/ContourTetra.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/CheckedMath.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {

TContourTetra::TContourTetra(TDisplayManager* ADisplayManager, TColorManager* AColorManager, double ASnappingTolerance)
    : FDisplayManager(ADisplayManager), FColorManager(AColorManager), FSnappingTolerance(ASnappingTolerance) {
  // FDataPoint holds pointers into this object's own FPoints; sorting reorders the pointers while
  // the points stay in place.
  for (std::size_t i = 0; i < FPoints.size(); ++i) FDataPoint[i] = &FPoints[i];
}

TDataPoint& TContourTetra::DataPoint(std::int32_t AIndex) {
  CheckIndex(AIndex, FDataPoint.size());
  return *FDataPoint[static_cast<std::size_t>(AIndex)];
}

// A NaN makes every ordering comparison false, so neither sorting nor cutting would mean anything.
bool TContourTetra::hasFiniteValues() const {
  for (const TDataPoint* point : FDataPoint)
    if (!std::isfinite(point->Value())) return false;
  return true;
}

// Selection sort in at most three swaps: 4, 1, 3, 2 becomes 1, 4, 3, 2 and then 1, 2, 3, 4. After
// it, DataPoint(0) is the lowest corner.
void TContourTetra::sortPoints() {
  auto value = [this](int AIndex) { return FDataPoint[static_cast<std::size_t>(AIndex)]->Value(); };
  auto swap = [this](int A, int B) {
    std::swap(FDataPoint[static_cast<std::size_t>(A)], FDataPoint[static_cast<std::size_t>(B)]);
  };
  if (!(value(0) <= value(1) && value(0) <= value(2) && value(0) <= value(3))) {
    if (value(1) < value(2) && value(1) < value(3)) swap(0, 1);
    else if (value(2) < value(3)) swap(0, 2);
    else swap(0, 3);
  }
  if (!(value(1) <= value(2) && value(1) <= value(3))) {
    if (value(2) < value(3)) swap(1, 2);
    else swap(1, 3);
  }
  if (!(value(2) <= value(3))) swap(2, 3);
}

// Moves nearly equal values onto the level, so the cut passes through the corner itself. With
// tolerance 0.01 and level 3, 2.995 becomes 3. The change stays for later levels.
void TContourTetra::snap(double ALevel) {
  for (TDataPoint* point : FDataPoint)
    if (std::abs(point->Value() - ALevel) < FSnappingTolerance) point->SetValue(ALevel);
}

TQvxPointRec TContourTetra::edgePoint(int A, int B, double ALevel) const {
  const TDataPoint& a = *FDataPoint[static_cast<std::size_t>(A)];
  const TDataPoint& b = *FDataPoint[static_cast<std::size_t>(B)];
  // Avoids dividing by zero on an edge of constant value.
  if (a.Value() == b.Value()) return a.Position();
  const double t = (ALevel - a.Value()) / (b.Value() - a.Value());
  return {a.X() * (1 - t) + b.X() * t, a.Y() * (1 - t) + b.Y() * t, a.Z() * (1 - t) + b.Z() * t};
}

void TContourTetra::fileTriangle(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                 TColor AColor) {
  // The first target that is set wins; with none set the triangle is dropped.
  if (FTriangleList) FTriangleList->push_back({P1, P2, P3, AColor});
  else if (FPlotRecTris) FPlotRecTris->AddTri(P1, P2, P3, AColor, FElementSide);
  else if (FPlotData) FPlotData->AddTriangle(P1, P2, P3, AColor, FLayer, FElementSide, FTransparent, true);
}

void TContourTetra::cut(double ALevel, TColor AColor) {
  const double w0 = FDataPoint[0]->Value(), w1 = FDataPoint[1]->Value(), w2 = FDataPoint[2]->Value(),
               w3 = FDataPoint[3]->Value();
  // The range is half-open: a level equal to the highest value, or a tetrahedron of one constant
  // value, yields nothing.
  if (ALevel < w0 || ALevel >= w3) return;
  if (ALevel < w1) {
    fileTriangle(edgePoint(0, 1, ALevel), edgePoint(0, 2, ALevel), edgePoint(0, 3, ALevel), AColor);
  } else if (ALevel < w2) {
    // Two corners lie on each side, so the cut has four points. Values 0, 2, 4, 6 at level 3 cross
    // edge 0-2 at t = 0.75, 0-3 and 1-2 at 0.5, and 1-3 at 0.25. The two triangles share the
    // diagonal e03-e12.
    const TQvxPointRec e02 = edgePoint(0, 2, ALevel), e03 = edgePoint(0, 3, ALevel), e12 = edgePoint(1, 2, ALevel);
    fileTriangle(e02, e03, e12, AColor);
    fileTriangle(e03, e12, edgePoint(1, 3, ALevel), AColor);
  } else {
    fileTriangle(edgePoint(0, 3, ALevel), edgePoint(1, 3, ALevel), edgePoint(2, 3, ALevel), AColor);
  }
}

void TContourTetra::GenerateContourFaces(T3DElemSide* AElementSide, TPlotData* APlotData) {
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 4; ++j)
      // Coinciding corners by position alone (the data-point test also compares values).
      if (static_cast<const TQvxPoint&>(*FDataPoint[i]).IsIdenticalTo(*FDataPoint[j])) return;
  if (!hasFiniteValues()) return;
  FPlotData = APlotData;
  FElementSide = AElementSide;
  const TLegendData& legend = FDisplayManager->LegendData();
  const TContourIntervalArray& intervals = legend.ContourIntervalArray();
  // A negative interval count becomes 0, and the array size caps it.
  const auto count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(0, legend.NumberIntervals())), intervals.size());
  for (std::size_t i = 0; i < count; ++i) {
    const double level = intervals[i].Low;
    snap(level);
    sortPoints();
    cut(level, intervals[i].Color);
  }
}

void TContourTetra::GenerateIsoFace(T3DElemSide* AElementSide, TPlotData* APlotData) {
  FPlotData = APlotData;
  FElementSide = AElementSide;
  if (!hasFiniteValues()) return;
  const TLegendData& legend = FDisplayManager->LegendData();
  const double iso = legend.IsoValue();
  // No snapping here: the corner values stay as given.
  sortPoints();
  cut(iso, legend.GetValueColor(iso, legend.IsoColor()));
}

}  // namespace qvx
