/*
 * Computes the pixel polylines of splines, fitted polynomials and Bezier curves, and thins long
 * polylines for drawing. The spline solves for its curvature at the points and then samples each
 * segment; the polynomial is fitted in a scaled x and sampled at fixed positions; the Bezier curve
 * is built as control points first and flattened afterwards. The arithmetic is done in doubles and
 * rounded to pixels at the end, except that Bezier control points are already rounded before
 * flattening. Thinning works on unrounded positions and returns indexes: it first shortens
 * stretches out of sight, then simplifies what remains. The functions keep no state between calls.
 */
#include "features/curves/chart/SeriesShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "features/curves/chart/ChartAxisRules.h"
#include "runtime/Exceptions.h"

namespace qvx::chart {

namespace series_shapes_detail {

std::int32_t toPixel(double AValue) { return static_cast<std::int32_t>(RoundHalfEven(AValue)); }

// Needs a run that is not empty, as it starts from the first point; the callers check the size
// before they call it.
std::pair<double, double> xExtent(std::span<const TScreenPoint> ARun) {
  double lo = ARun.front().X, hi = lo;
  for (const TScreenPoint& p : ARun) {
    lo = std::min<double>(lo, p.X);
    hi = std::max<double>(hi, p.X);
  }
  return {lo, hi};
}

}  // namespace series_shapes_detail

using namespace series_shapes_detail;

std::vector<std::vector<std::size_t>> SplitIntoRuns(std::span<const std::optional<TScreenPoint>> AValues) {
  std::vector<std::vector<std::size_t>> runs;
  std::vector<std::size_t> run;
  const auto close = [&] {
    if (run.size() >= 2) runs.push_back(run);
    run.clear();
  };
  for (std::size_t i = 0; i < AValues.size(); ++i) {
    if (!AValues[i]) {
      close();
    } else if (i > 0 && !AValues[i - 1]) {
      continue;
    } else {
      run.push_back(i);
    }
  }
  close();
  return runs;
}

// Solves the tridiagonal system h[k-1]·m[k-1] + d[k]·m[k] + h[k]·m[k+1] = r[k], where r is the
// change of slope at point k. For (0,0), (10,10), (20,0) this gives d = 40 and r = -2, so m[1] =
// -0.05. Fewer than three points have no inner point and stay a straight line.
std::vector<double> SplineSecondDerivatives(std::span<const TScreenPoint> ARun) {
  const std::size_t n = ARun.size();
  std::vector<double> m(n, 0.0);
  if (n < 3) return m;
  std::vector<double> h(n, 0.0), d(n, 0.0), r(n, 0.0);
  for (std::size_t k = 0; k + 1 < n; ++k) h[k] = ARun[k + 1].X - ARun[k].X;
  std::vector<bool> turning(n, false);
  for (std::size_t k = 1; k + 1 < n; ++k) {
    d[k] = 2.0 * (ARun[k + 1].X - ARun[k - 1].X);
    // Catches a change of direction and a repeated x alike; the latter would divide by zero in the
    // slopes below.
    if (h[k] * h[k - 1] <= 0.0) {
      turning[k] = true;
    } else {
      r[k] = (ARun[k + 1].Y - ARun[k].Y) / h[k] - (ARun[k].Y - ARun[k - 1].Y) / h[k - 1];
    }
  }
  // A second pass, because zeroing h while turning points are still being sought would make the
  // next point look like one too. The changed row reads m[k] = 0 and uncouples the two sides, so
  // each side becomes a natural spline of its own.
  for (std::size_t k = 1; k + 1 < n; ++k) {
    if (!turning[k]) continue;
    h[k - 1] = 0.0;
    h[k] = 0.0;
    d[k] = 1.0;
    r[k] = 0.0;
  }
  // Forward elimination of the entry below the diagonal. Its last turn writes to row n - 1, which
  // the back substitution does not read, since m is fixed at 0 there.
  for (std::size_t k = 1; k + 1 < n; ++k) {
    r[k + 1] -= r[k] * h[k] / d[k];
    d[k + 1] -= h[k] * h[k] / d[k];
  }
  // Runs upwards from the last inner point, as each m needs its right neighbour. With n at least 3
  // the unsigned counter stops at 0 without wrapping.
  for (std::size_t k = n - 2; k >= 1; --k) m[k] = (r[k] - h[k] * m[k + 1]) / d[k];
  return m;
}

TScreenPolyline SplinePolyline(std::span<const TScreenPoint> ARun) {
  TScreenPolyline line;
  const std::size_t n = ARun.size();
  if (n < 2) return line;
  const auto [minX, maxX] = xExtent(ARun);
  line.push_back(ARun.front());
  if (maxX == minX) {
    // Every point on one column: the vertical line through them.
    line.assign(ARun.begin(), ARun.end());
    return line;
  }
  const std::vector<double> m = SplineSecondDerivatives(ARun);
  // A thousandth of the whole x range, shared by all segments: a segment 250 wide in a range of
  // 500 gets 500 steps.
  const double stepLength = (maxX - minX) / 1000.0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const TScreenPoint& a = ARun[k];
    const TScreenPoint& b = ARun[k + 1];
    const double h = b.X - a.X;
    const auto steps = static_cast<std::int64_t>(RoundHalfEven(std::fabs(h) / stepLength));
    // Besides segments of no width this takes those narrower than about half a step, such as 1
    // pixel in a range of 3000; a straight line replaces them.
    if (steps == 0) {
      line.push_back(b);
      continue;
    }
    for (std::int64_t i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(steps);
      const double u = 1.0 - t;
      const double x = a.X + h * static_cast<double>(i) / static_cast<double>(steps);
      // The chord plus a cubic term that vanishes at both ends, so the line passes through the
      // points. In the example (0,0), (10,10), (20,0), halfway along the first segment, the chord
      // gives 5 and the term 100 · 0.375 · 0.05 = 1.875, which rounds to pixel 7.
      const double y = t * b.Y + u * a.Y + h * h * ((t * t * t - t) * m[k + 1] + (u * u * u - u) * m[k]);
      const TScreenPoint p{toPixel(x), toPixel(y)};
      // Steps are often finer than a pixel, so a position equal to the last one is left out.
      if (!(p == line.back())) line.push_back(p);
    }
  }
  return line;
}

double TFittedPolynomial::operator()(double AX) const {
  const double u = (AX - Centre) / Scale;
  // Needs at least one coefficient; a fit supplies ADegree + 1 of them.
  double r = Coefficients.back();
  for (std::size_t i = Coefficients.size() - 1; i-- > 0;) r = r * u + Coefficients[i];
  return r;
}

std::vector<double> TFittedPolynomial::PowerCoefficients() const {
  // p(x) = Σ c_i ((x − m) / s)^i expanded in powers of x, term by term.
  const std::size_t n = Coefficients.size();
  std::vector<double> power(n, 0.0);
  std::vector<double> term(n, 0.0);  // the powers of (x − m) / s so far
  term[0] = 1.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) {
      // Multiplies the term by (x − m) / s in place. It runs downwards so that term[k] still holds
      // its old value when it is carried to k + 1. With Centre 2 and Scale 4 the first turn makes
      // {1, 0} into {-0.5, 0.25}.
      for (std::size_t k = i; k-- > 0;) {
        term[k + 1] += term[k] / Scale;
        term[k] *= -Centre / Scale;
      }
    }
    for (std::size_t k = 0; k <= i; ++k) power[k] += Coefficients[i] * term[k];
  }
  return power;
}

std::optional<TFittedPolynomial> FitPolynomial(std::span<const TScreenPoint> ARun, std::int32_t ADegree) {
  if (ADegree < 0 || ADegree > 5) throw ERangeError("Range check error");
  const auto g = static_cast<std::size_t>(ADegree);
  // Fewer distinct columns than coefficients leave the polynomial undetermined.
  std::vector<std::int32_t> columns;
  for (const TScreenPoint& p : ARun)
    if (std::find(columns.begin(), columns.end(), p.X) == columns.end()) {
      columns.push_back(p.X);
      // One column more than the degree is enough, so the linear search looks through at most five
      // entries. It also means the run has at least as many points as there are coefficients.
      if (columns.size() > g) break;
    }
  if (columns.size() <= g) return std::nullopt;
  // x centred on the run and scaled to [−1, 1], then a Householder QR solve of
  // the least-squares system: raw pixel powers (3000⁵ beside 1) would square
  // the conditioning of an already ill-conditioned matrix.
  TFittedPolynomial fit;
  const auto [minX, maxX] = xExtent(ARun);
  fit.Centre = 0.5 * (static_cast<double>(minX) + static_cast<double>(maxX));
  fit.Scale = 0.5 * (static_cast<double>(maxX) - static_cast<double>(minX));
  if (fit.Scale == 0.0) fit.Scale = 1.0;  // one column (degree 0): u = 0 everywhere
  const std::size_t n = ARun.size(), m = g + 1;
  std::vector<double> a(n * m), b(n);  // row-major design matrix, right-hand side
  for (std::size_t r = 0; r < n; ++r) {
    const double u = (ARun[r].X - fit.Centre) / fit.Scale;
    double q = 1.0;
    for (std::size_t c = 0; c < m; ++c, q *= u) a[r * m + c] = q;
    b[r] = ARun[r].Y;
  }
  for (std::size_t c = 0; c < m; ++c) {
    double norm = 0.0;  // the entries lie in [−1, 1] (powers of u) or are reduced from them: no overflow
    for (std::size_t r = c; r < n; ++r) norm += a[r * m + c] * a[r * m + c];
    norm = std::sqrt(norm);
    if (norm == 0.0) return std::nullopt;
    // The sign opposite to the diagonal entry makes the subtraction below add magnitudes, so
    // nothing cancels and vv stays above zero.
    const double alpha = a[c * m + c] > 0 ? -norm : norm;
    // v = column − alpha·e_c, kept in place below the diagonal.
    a[c * m + c] -= alpha;
    double vv = 0.0;
    for (std::size_t r = c; r < n; ++r) vv += a[r * m + c] * a[r * m + c];
    // The reflection is applied at once to the remaining columns and then to b, so Q itself need
    // not be stored.
    for (std::size_t k = c + 1; k < m; ++k) {
      double dot = 0.0;
      for (std::size_t r = c; r < n; ++r) dot += a[r * m + c] * a[r * m + k];
      const double f = 2.0 * dot / vv;
      for (std::size_t r = c; r < n; ++r) a[r * m + k] -= f * a[r * m + c];
    }
    double dot = 0.0;
    for (std::size_t r = c; r < n; ++r) dot += a[r * m + c] * b[r];
    const double f = 2.0 * dot / vv;
    for (std::size_t r = c; r < n; ++r) b[r] -= f * a[r * m + c];
    // Only now, because until here this place holds the first entry of v, which the reflection of
    // b still reads.
    a[c * m + c] = alpha;  // the diagonal of R
  }
  fit.Coefficients.assign(m, 0.0);
  // Back substitution from the highest power down, using just the upper triangle; what lies below
  // the diagonal is left over from the reflections.
  for (std::size_t c = m; c-- > 0;) {
    double r = b[c];
    for (std::size_t k = c + 1; k < m; ++k) r -= a[c * m + k] * fit.Coefficients[k];
    fit.Coefficients[c] = r / a[c * m + c];
  }
  return fit;
}

TScreenPolyline FitPolyline(std::span<const TScreenPoint> ARun, std::int32_t ADegree) {
  TScreenPolyline line;
  if (ARun.size() < 2) {
    // Repeats the degree check of the fit, so that a wrong degree raises the same error however
    // short the run is.
    if (ADegree < 0 || ADegree > 5) throw ERangeError("Range check error");
    return line;
  }
  const std::optional<TFittedPolynomial> fit = FitPolynomial(ARun, ADegree);
  const auto [minX, maxX] = xExtent(ARun);
  const double width = static_cast<double>(maxX) - static_cast<double>(minX);
  if (!fit || !(width > 0.0)) return line;
  // Each x from its index, not by summed steps (which fall just short of the
  // rightmost x for some widths and add a 101st point there).
  line.reserve(FitPolylinePoints);
  for (std::int32_t i = 0; i < FitPolylinePoints; ++i) {
    // For x from 100 to 300 the points lie at 100, 102 and so on up to 298. The polynomial is
    // evaluated at the unrounded x; rounding comes after.
    const double x = minX + width * i / FitPolylinePoints;
    line.push_back({toPixel(x), toPixel((*fit)(x))});
  }
  return line;
}

std::vector<std::array<TScreenPoint, 4>> BezierSegments(std::span<const TScreenPoint> APoints, double AWeight) {
  std::vector<std::array<TScreenPoint, 4>> segments;
  const std::size_t n = APoints.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const TScreenPoint& p = APoints[i];
    const TScreenPoint& q = APoints[i + 1];
    // At an end the neighbour is the point itself, so the control point falls onto it. Elsewhere,
    // with weight 0.2 and x values 0, 10, 30, 50, the segment from 10 to 30 gets control points at
    // 12 and 26.
    const TScreenPoint& prev = APoints[i == 0 ? 0 : i - 1];
    const TScreenPoint& next2 = APoints[std::min(i + 2, n - 1)];
    const TScreenPoint c1{toPixel(p.X + AWeight * (p.X - prev.X)), toPixel(p.Y + AWeight * (p.Y - prev.Y))};
    const TScreenPoint c2{toPixel(q.X + AWeight * (q.X - next2.X)), toPixel(q.Y + AWeight * (q.Y - next2.Y))};
    segments.push_back({p, c1, c2, q});
  }
  return segments;
}

TScreenPolyline BezierPolyline(std::span<const TScreenPoint> APoints, double AWeight, std::int32_t ASteps) {
  TScreenPolyline line;
  if (APoints.empty()) return line;
  line.push_back(APoints.front());
  // Zero or negative steps count as one, which draws the plain chords.
  const std::int32_t steps = std::max(ASteps, 1);
  for (const auto& s : BezierSegments(APoints, AWeight)) {
    // Starts at 1 because the segment's first point is already the end of the line; at t = 1 the
    // weights leave exactly the segment's last point.
    for (std::int32_t i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps, u = 1.0 - t;
      const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
      const TScreenPoint p{toPixel(w0 * s[0].X + w1 * s[1].X + w2 * s[2].X + w3 * s[3].X),
                           toPixel(w0 * s[0].Y + w1 * s[1].Y + w2 * s[2].Y + w3 * s[3].Y)};
      if (!(p == line.back())) line.push_back(p);
    }
  }
  return line;
}

namespace series_shapes_detail {

// The edges of the visible rectangle a point lies beyond, one bit each.
unsigned OutsideEdges(const TPixelPoint& P, const TVisibleRect& R) {
  // A point above and to the left gives 1 | 4 = 5. Comparisons with NaN are false, so a point with
  // two NaN coordinates gives 0 and counts as in sight.
  return (P.X < R.Left ? 1u : 0u) | (P.X > R.Right ? 2u : 0u) | (P.Y < R.Top ? 4u : 0u) | (P.Y > R.Bottom ? 8u : 0u);
}

double SquaredDistanceToSegment(const TPixelPoint& P, const TPixelPoint& A, const TPixelPoint& B) {
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const double length = dx * dx + dy * dy;
  // The clamp measures to the segment rather than to its endless line, which matters where the
  // polyline doubles back beyond an end. Equal ends leave t at 0, the distance to that point.
  double t = length > 0.0 ? ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / length : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = A.X + t * dx - P.X, ey = A.Y + t * dy - P.Y;
  return ex * ex + ey * ey;
}

// Douglas and Peucker over APoints[AIndexes[AFirst..ALast]]: marks in AKeep the
// indexes the simplified line needs between the two ends (which are kept).
void MarkDouglasPeucker(std::span<const TPixelPoint> APoints, const std::vector<std::size_t>& AIndexes,
                        std::size_t AFirst, std::size_t ALast, double ASquaredTolerance, std::vector<char>& AKeep) {
  // Pairs are positions in AIndexes, not in APoints. The order in which they are taken does not
  // affect the result, since each pair is judged by its own ends alone.
  std::vector<std::pair<std::size_t, std::size_t>> pending{{AFirst, ALast}};
  while (!pending.empty()) {
    const auto [first, last] = pending.back();
    pending.pop_back();
    if (last <= first + 1) continue;
    const TPixelPoint& a = APoints[AIndexes[first]];
    const TPixelPoint& b = APoints[AIndexes[last]];
    double farthest = -1.0;
    std::size_t at = first;
    for (std::size_t k = first + 1; k < last; ++k) {
      const double d = SquaredDistanceToSegment(APoints[AIndexes[k]], a, b);
      if (d > farthest) {
        farthest = d;
        at = k;
      }
    }
    // Within tolerance, all points between the ends are dropped together. Otherwise the farthest
    // one splits the pair; it lies strictly between the ends, so both halves are shorter and the
    // loop ends.
    if (farthest <= ASquaredTolerance) continue;
    AKeep[at] = 1;
    pending.emplace_back(first, at);
    pending.emplace_back(at, last);
  }
}

}  // namespace series_shapes_detail

std::vector<std::size_t> ThinPolyline(std::span<const TPixelPoint> APoints, const TVisibleRect& AVisible,
                                      double ATolerance) {
  using namespace series_shapes_detail;
  const std::size_t n = APoints.size();
  std::vector<std::size_t> result;
  if (n <= 2) {
    for (std::size_t i = 0; i < n; ++i) result.push_back(i);
    return result;
  }
  // Out of sight: a run of points beyond one common edge keeps its first and
  // last point (the line between them stays beyond that edge too).
  std::vector<std::size_t> candidates;
  candidates.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    const unsigned edges = OutsideEdges(APoints[i], AVisible);
    std::size_t j = i;
    if (edges != 0u) {
      unsigned common = edges;
      // The edge must be shared by the whole run, not just by neighbours. Edges 1, 5, 4 end the
      // run after the second point, as 1 & 4 is 0: a chord from left of the rectangle to above it
      // could cross the corner.
      while (j + 1 < n && (common & OutsideEdges(APoints[j + 1], AVisible)) != 0u) {
        common &= OutsideEdges(APoints[j + 1], AVisible);
        ++j;
      }
    }
    candidates.push_back(i);
    if (j > i) candidates.push_back(j);
    i = j + 1;
  }
  // In sight: Douglas and Peucker between finite points, in bounded pieces.
  constexpr std::size_t kPiece = 256;
  // Indexed by position in candidates, like start and end below.
  std::vector<char> keep(candidates.size(), 0);
  const auto finite = [&](std::size_t k) {
    const TPixelPoint& p = APoints[candidates[k]];
    return std::isfinite(p.X) && std::isfinite(p.Y);
  };
  std::size_t start = 0;
  while (start < candidates.size()) {
    keep[start] = 1;
    // A point that is not finite is kept and separates the pieces, so no distance is measured to
    // or from it.
    if (!finite(start)) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end + 1 < candidates.size() && end - start < kPiece && finite(end + 1)) ++end;
    keep[end] = 1;
    MarkDouglasPeucker(APoints, candidates, start, end, ATolerance * ATolerance, keep);
    // The next piece starts at this one's end, so the pieces join without a gap. A piece of a
    // single point has to step on, or the loop would stand still.
    start = end == start ? end + 1 : end;
  }
  keep.back() = 1;
  for (std::size_t k = 0; k < candidates.size(); ++k)
    if (keep[k]) result.push_back(candidates[k]);
  return result;
}

}  // namespace qvx::chart
