// The best straight axis through the ordered points of a centre line: a
// cylinder is fitted to every run of consecutive points (orthogonal least
// squares), and of those whose run covers at least two thirds of the projected
// length of the whole line the thinnest wins. A centre line drawn as one single
// segment takes its two ends from here.
//
// The fit is cubic in the number of points; it runs on the few points of one
// centre line.
#pragma once

#include <vector>

#include "core/QvxPoint.h"
#include "core/QvxVectorTypes.h"

namespace qvx {

struct TLineSegment {
  TQvxPointRec StartPoint;
  TQvxPointRec EndPoint;
};

// Axis-aligned bounds of points.
struct TBoundingBox {
  double MinX = 0, MinY = 0, MinZ = 0;
  double MaxX = 0, MaxY = 0, MaxZ = 0;

  // Minimum (+∞, +∞, +∞), maximum (−∞, −∞, −∞).
  void Reset();
  void Include(const TQvxPointRec& APoint);
  TQvxPointRec Minimum() const { return {MinX, MinY, MinZ}; }
  TQvxPointRec Maximum() const { return {MaxX, MaxY, MaxZ}; }
  TQvxPointRec Extent() const { return Maximum() - Minimum(); }
};

// One candidate cylinder, fitted to the points APoints[PointBeginIndex ..
// PointEndIndex]; its axis LineSegment spans the projections of all points.
struct TCylinderFit {
  TLineSegment LineSegment;
  int PointBeginIndex = 0;
  int PointEndIndex = 0;
  TQvxPointRec Origin;     // the run's centroid
  TQvxPointRec Direction;  // unit direction of the fitted axis
  double Length = 0;       // extent of the run's points along the axis
  double Radius = 0;       // largest distance of a run point from the axis

  static TCylinderFit Create(const std::vector<TQvxPointRec>& APoints, int ABeginIndex, int AEndIndex);
};

TBoundingBox BoundingBox(const std::vector<TQvxPointRec>& APoints);
// Moves the bounding box's minimum to the origin and scales by 1 over its
// largest extent (an extent of exactly 0 counting as 1), alike on all axes.
TMatrix4d NormalizationMatrix(const std::vector<TQvxPointRec>& APoints);

// The centroid and the principal direction of the points, a unit vector, at any
// scale of the points; false when the principal direction is not unique (or
// none is found: then the direction may be zero). One point or none: both
// (0, 0, 0), false.
bool OrthogonalLeastSquaresFit(const std::vector<TQvxPointRec>& APoints, TQvxPointRec& AOrigin,
                               TQvxPointRec& ADirection);
// The same fit on a copy normalised by the bounding box, mapped back: the
// direction is a unit vector, and noise far below the points' extent (one
// coordinate off by rounding) leaves the fit as it was.
bool OrthogonalLeastSquaresFitStable(const std::vector<TQvxPointRec>& APoints, TQvxPointRec& AOrigin,
                                     TQvxPointRec& ADirection);
// The projection of the points onto the fit's axis with the smallest
// (respectively largest) parameter.
TQvxPointRec CalculateProjectedStartPoint(const std::vector<TQvxPointRec>& APoints, const TCylinderFit& AFit);
TQvxPointRec CalculateProjectedEndPoint(const std::vector<TQvxPointRec>& APoints, const TCylinderFit& AFit);

// One fit per run a..b, a < b, in the order a = 0, b = 1 … n − 1, then a = 1, …
std::vector<TCylinderFit> CreateCylinderFits(const std::vector<TQvxPointRec>& APoints);
// The axis of the thinnest fit whose run covers at least two thirds of the
// whole projected length (the first of equal radii). With one point both ends
// are that point, with none both are the origin.
TLineSegment DetermineBestCylinderFit(const std::vector<TQvxPointRec>& APoints);

}  // namespace qvx
