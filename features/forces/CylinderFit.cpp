#include "features/forces/CylinderFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "core/VectorGeometryDouble.h"

namespace qvx {

namespace cylinder_fit {

using R = TQvxPointRec;

constexpr double Infinity = std::numeric_limits<double>::infinity();

R Transformed(const R& APoint, const TMatrix4d& AMatrix) { return R(TransformPointByMatrix(APoint, AMatrix)); }

// The smallest and largest parameter of the points along the fit's axis.
double ProjectedParameter(const std::vector<R>& APoints, const TCylinderFit& AFit, bool ALargest) {
  double s = ALargest ? -Infinity : Infinity;
  for (const R& p : APoints) {
    const double t = R::Dot(AFit.Direction, p - AFit.Origin);
    s = ALargest ? std::max(s, t) : std::min(s, t);
  }
  return s;
}

// The projections with the smallest and the largest parameter, in one pass.
std::pair<R, R> ProjectedEnds(const std::vector<R>& APoints, const TCylinderFit& AFit) {
  double lo = Infinity, hi = -Infinity;
  for (const R& p : APoints) {
    const double t = R::Dot(AFit.Direction, p - AFit.Origin);
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  return {AFit.Origin + lo * AFit.Direction, AFit.Origin + hi * AFit.Direction};
}

// The vector over its length, however short (the points' own normalisation
// leaves vectors below 1e-10 as they are); the zero vector stays zero.
R UnitVector(const R& AVector) {
  const double largest = std::max({std::fabs(AVector.X), std::fabs(AVector.Y), std::fabs(AVector.Z)});
  if (!(largest > 0.0) || !std::isfinite(largest)) return AVector;
  const R scaled = (1.0 / largest) * AVector;
  return (1.0 / scaled.Length()) * scaled;
}

// The distance of Q from the infinite line through S and E; the distance from
// S when the ends lie closer together than a millionth of AExtent (the run's
// largest extent, as the fit's normalisation takes it), below which the line
// has no direction to measure from. The guard follows the run's size: two
// points a few nanometres apart are a line as well as two a metre apart.
double DistanceToAxis(const R& Q, const R& S, const R& E, double AExtent) {
  const R d = E - S;
  const R w = Q - S;
  const double length = d.Length();
  if (!(length > 1e-6 * AExtent)) return w.Length();
  return R::Cross(w, d).Length() / length;
}

// The largest extent of the points' box.
double LargestExtent(const std::vector<R>& APoints) {
  const R extent = BoundingBox(APoints).Extent();
  return std::max({extent.X, extent.Y, extent.Z});
}

}  // namespace cylinder_fit

using namespace cylinder_fit;

void TBoundingBox::Reset() {
  MinX = MinY = MinZ = Infinity;
  MaxX = MaxY = MaxZ = -Infinity;
}

void TBoundingBox::Include(const TQvxPointRec& APoint) {
  MinX = std::min(MinX, APoint.X);
  MinY = std::min(MinY, APoint.Y);
  MinZ = std::min(MinZ, APoint.Z);
  MaxX = std::max(MaxX, APoint.X);
  MaxY = std::max(MaxY, APoint.Y);
  MaxZ = std::max(MaxZ, APoint.Z);
}

TBoundingBox BoundingBox(const std::vector<TQvxPointRec>& APoints) {
  TBoundingBox box;
  box.Reset();
  for (const R& p : APoints) box.Include(p);
  return box;
}

namespace cylinder_fit {

// The largest extent of the box, a zero extent taken as 1.
double NormalizationScale(const TBoundingBox& ABox) {
  R extent = ABox.Extent();
  for (int i = 0; i < 3; ++i)
    if (extent.GetCoordinate(i) == 0.0) extent.SetCoordinate(i, 1.0);
  return std::max({extent.X, extent.Y, extent.Z});
}

// The normalisation of points whose box is ABox: moved to the box's corner, then scaled by its largest extent.
TMatrix4d NormalizationOf(const TBoundingBox& ABox) {
  // The largest extent: every coordinate then falls within [0, 1], whatever the
  // points' scale, and a flat or straight run (one extent at rounding level) is
  // not blown up by the inverse of that rounding.
  const double m = NormalizationScale(ABox);
  TMatrix4d scale = IdentityMatrix4d;
  for (std::size_t i = 0; i < 3; ++i) scale[i][i] = 1.0 / m;
  return Matrix4dMultiply(TranslationMatrix(Vector3dNegate(ABox.Minimum())), scale);
}

}  // namespace cylinder_fit

TMatrix4d NormalizationMatrix(const std::vector<TQvxPointRec>& APoints) {
  return NormalizationOf(BoundingBox(APoints));
}

bool OrthogonalLeastSquaresFit(const std::vector<TQvxPointRec>& APoints, TQvxPointRec& AOrigin,
                               TQvxPointRec& ADirection) {
  AOrigin = R::Zero();
  ADirection = R::Zero();
  if (APoints.size() <= 1) return false;
  const double n = static_cast<double>(APoints.size());
  R c;
  for (const R& p : APoints) c = c + p;
  c = (1.0 / n) * c;
  TMatrix3d covariance{};
  for (const R& p : APoints) {
    const R d = p - c;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        covariance[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] += d.GetCoordinate(i) * d.GetCoordinate(j);
  }
  // The eigen solver's tolerances are absolute: the matrix is taken over its
  // trace, which leaves the directions and the order of the eigenvalues as they
  // are at any scale of the points.
  const double trace = covariance[0][0] + covariance[1][1] + covariance[2][2];
  AOrigin = c;
  if (!(trace > 0.0) || !std::isfinite(trace)) return false;
  Matrix3dScaleInPlace(covariance, 1.0 / trace);
  const TVector3d eigenvalues = SymmetricEigenvalues(covariance, 1e-12);
  const TMatrix3d eigenvectors = SymmetricEigenvectors(covariance, eigenvalues);
  ADirection = UnitVector(R(eigenvectors[2]));
  // No answer without a direction: a zero vector is no axis.
  return eigenvalues[2] > eigenvalues[1] && ADirection.Length() > 0.5;
}

bool OrthogonalLeastSquaresFitStable(const std::vector<TQvxPointRec>& APoints, TQvxPointRec& AOrigin,
                                     TQvxPointRec& ADirection) {
  const TBoundingBox box = BoundingBox(APoints);
  const TMatrix4d matrix = NormalizationOf(box);
  std::vector<R> normalized;
  normalized.reserve(APoints.size());
  for (const R& p : APoints) normalized.push_back(Transformed(p, matrix));
  R o, d;
  const bool result = OrthogonalLeastSquaresFit(normalized, o, d);
  // Back by the normalisation's own inverse: scaled by the extent, then moved
  // back (a general inverse takes the determinant of a run wider than 10^4,
  // below 1e-12, for a singular matrix).
  const double m = NormalizationScale(box);
  TMatrix4d scale = IdentityMatrix4d;
  for (std::size_t i = 0; i < 3; ++i) scale[i][i] = m;
  AOrigin = Transformed(o, Matrix4dMultiply(scale, TranslationMatrix(box.Minimum())));
  // The normalisation scales all axes alike: the direction is the fit's own.
  ADirection = d;
  return result;
}

TQvxPointRec CalculateProjectedStartPoint(const std::vector<TQvxPointRec>& APoints, const TCylinderFit& AFit) {
  return AFit.Origin + ProjectedParameter(APoints, AFit, false) * AFit.Direction;
}

TQvxPointRec CalculateProjectedEndPoint(const std::vector<TQvxPointRec>& APoints, const TCylinderFit& AFit) {
  return AFit.Origin + ProjectedParameter(APoints, AFit, true) * AFit.Direction;
}

TCylinderFit TCylinderFit::Create(const std::vector<TQvxPointRec>& APoints, int ABeginIndex, int AEndIndex) {
  TCylinderFit fit;
  fit.PointBeginIndex = ABeginIndex;
  fit.PointEndIndex = AEndIndex;
  const std::vector<R> run(APoints.begin() + ABeginIndex, APoints.begin() + AEndIndex + 1);
  OrthogonalLeastSquaresFitStable(run, fit.Origin, fit.Direction);
  const auto [runStart, runEnd] = ProjectedEnds(run, fit);
  fit.Length = R::Distance(runStart, runEnd);
  std::tie(fit.LineSegment.StartPoint, fit.LineSegment.EndPoint) = ProjectedEnds(APoints, fit);
  fit.Radius = 0.0;
  const double extent = LargestExtent(run);
  for (const R& q : run)
    fit.Radius = std::max(fit.Radius, DistanceToAxis(q, fit.LineSegment.StartPoint, fit.LineSegment.EndPoint, extent));
  return fit;
}

std::vector<TCylinderFit> CreateCylinderFits(const std::vector<TQvxPointRec>& APoints) {
  std::vector<TCylinderFit> fits;
  const int n = static_cast<int>(APoints.size());
  if (n >= 2) fits.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2);
  for (int a = 0; a <= n - 2; ++a)
    for (int b = a + 1; b <= n - 1; ++b) fits.push_back(TCylinderFit::Create(APoints, a, b));
  return fits;
}

TLineSegment DetermineBestCylinderFit(const std::vector<TQvxPointRec>& APoints) {
  // Without two points there is no run to fit: the line shrinks to its one point.
  if (APoints.size() < 2) {
    const R p = APoints.empty() ? R::Zero() : APoints.front();
    return {p, p};
  }
  const std::vector<TCylinderFit> fits = CreateCylinderFits(APoints);
  const TCylinderFit* best = nullptr;
  double bestRadius = Infinity;
  for (const TCylinderFit& fit : fits) {
    const double whole = R::Distance(fit.LineSegment.StartPoint, fit.LineSegment.EndPoint);
    if ((2.0 / 3.0) * whole > fit.Length) continue;
    if (fit.Radius < bestRadius) {
      bestRadius = fit.Radius;
      best = &fit;
    }
  }
  // The run of all points (fit n − 2) always covers the whole line, so a best
  // fit exists unless the radii are not numbers; then that run's axis.
  return best ? best->LineSegment : fits[APoints.size() - 2].LineSegment;
}

}  // namespace qvx
