// The lines of the chart's own series, computed in screen space: a natural
// cubic spline cut at the points where x turns back, a least-squares
// polynomial of degree 0 to 5, and cubic Bezier segments whose tangents follow
// the neighbouring chords. The input is the points' pixel positions (rounded),
// the output the polyline to draw, so logarithmic and inverted axes shape the
// line as they shape the points.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qvx::chart {

struct TScreenPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

using TScreenPolyline = std::vector<TScreenPoint>;

// Runs of a series with nulls (empty entries): a null ends a run, a value right
// after a null starts nothing (it is skipped), and runs of fewer than two
// points are dropped. Each run lists the indexes of its values.
std::vector<std::vector<std::size_t>> SplitIntoRuns(std::span<const std::optional<TScreenPoint>> AValues);

// One sixth of the spline's second derivative at each point of the run: 0 at
// both ends and at every turning point (where x changes direction or repeats).
std::vector<double> SplineSecondDerivatives(std::span<const TScreenPoint> ARun);
// The spline through the run, about 1000 steps over its x range; a segment of
// no width is a straight line, and a run on one screen column is the vertical
// line through its points. Fewer than two points draw nothing.
TScreenPolyline SplinePolyline(std::span<const TScreenPoint> ARun);

// A polynomial in the centred and scaled abscissa u = (x − Centre) / Scale:
// Coefficients c0..cG of u⁰..u^G.
struct TFittedPolynomial {
  double Centre = 0.0;
  double Scale = 1.0;
  std::vector<double> Coefficients;
  // Its value at x (Horner's rule in u).
  double operator()(double AX) const;
  // The same polynomial's coefficients of x⁰..x^G (ill-conditioned far from
  // x = 0: for display and tests, not for evaluation).
  std::vector<double> PowerCoefficients() const;
};

// The least-squares polynomial of degree ADegree through the run's pixels, x
// centred and scaled to [−1, 1] over the run and solved by QR, so that wide
// charts (x in the thousands) keep it to rounding; none when the run has fewer
// distinct x than coefficients. ERangeError for a degree outside 0 to 5.
std::optional<TFittedPolynomial> FitPolynomial(std::span<const TScreenPoint> ARun, std::int32_t ADegree);
// The points of a fitted polynomial's line.
inline constexpr std::int32_t FitPolylinePoints = 100;
// The fitted polynomial drawn in 100 steps from the leftmost x to just before
// the rightmost: the 100 points at x = leftmost + i · width / 100, i = 0 to 99;
// empty when the run has no width or the fit has no solution (fewer distinct x
// than coefficients).
TScreenPolyline FitPolyline(std::span<const TScreenPoint> ARun, std::int32_t ADegree);

// The four points of each cubic Bezier segment from point i to i + 1, with
// control points P_i + w(P_i − P_{i−1}) and P_{i+1} + w(P_{i+1} − P_{i+2})
// (ends repeated at the ends), rounded to pixels.
std::vector<std::array<TScreenPoint, 4>> BezierSegments(std::span<const TScreenPoint> APoints, double AWeight);
// The segments flattened into a polyline of ASteps pieces each.
TScreenPolyline BezierPolyline(std::span<const TScreenPoint> APoints, double AWeight, std::int32_t ASteps = 16);

// The part of the chart in sight, in pixels.
struct TVisibleRect {
  double Left = 0.0, Top = 0.0, Right = 0.0, Bottom = 0.0;
};
// A point of a series at its unrounded pixel position.
struct TPixelPoint {
  double X = 0.0;
  double Y = 0.0;
};
// A polyline of many points drawn with few: the indexes of APoints (pixel
// positions, in drawing order) to keep so that the line through the kept
// points is within ATolerance pixels of the line through all of them wherever
// that line can be seen in AVisible (left, top, right, bottom). Consecutive
// points beyond one edge of AVisible, whose lines stay out of sight, become the
// first and last of them; the rest is simplified by Douglas and Peucker's
// method in pieces of at most 256 points, so that the cost grows linearly with
// the points. The first and the last point are always kept; points that are
// not finite are kept where they stand.
std::vector<std::size_t> ThinPolyline(std::span<const TPixelPoint> APoints, const TVisibleRect& AVisible,
                                      double ATolerance);

}  // namespace qvx::chart
