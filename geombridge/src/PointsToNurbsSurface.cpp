/*
 * Fits a NURBS surface to scattered height points inside a plan rectangle. Points are added one by
 * one or, when there are none, loaded from the named file as the computation starts. They are
 * averaged over the cells of a grid, turned into an intermediate surface through their heights,
 * and that surface is then fitted with the chosen degrees and continuity. The result stays in the
 * object until the caller releases it.
 */
#include "geombridge/PointsToNurbsSurface.h"

#include "geombridge/HeightFieldToNurbs.h"
#include "geombridge/HeightLevelGenerator.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapesFromVertices.h"
#include "geombridge/SurfaceFitting.h"
#include "geombridge/TextForm.h"

#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace qvx {

namespace points_to_nurbs_surface_detail {

constexpr double NarrowestRectangle = 1e-7;
constexpr double FitTolerance = 0.001;
constexpr std::int32_t HighestContinuity = 5;

// Caps the value before narrowing; a plain cast would turn 4294967299 into degree 3.
std::int32_t toDegree(std::uint64_t value) {
  return static_cast<std::int32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace points_to_nurbs_surface_detail

// Reading stops without an error at the first token that is not a finite number, and an unfinished
// triple is dropped: "1 2 3 4 5" gives one point, and a text that starts with a heading gives
// none.
std::vector<gp_Pnt> readPointTriples(std::string_view text) {
  using points_to_nurbs_surface_detail::isBlank;
  std::vector<gp_Pnt> points;
  double triple[3] = {0, 0, 0};
  int filled = 0;
  std::size_t position = 0;
  while (true) {
    while (position < text.size() && isBlank(text[position])) ++position;
    std::size_t end = position;
    while (end < text.size() && !isBlank(text[end])) ++end;
    double value = 0.0;
    if (end == position || !parseRealToken(std::string(text.substr(position, end - position)), value) ||
        !std::isfinite(value))
      break;
    triple[filled++] = value;
    if (filled == 3) {
      points.emplace_back(triple[0], triple[1], triple[2]);
      filled = 0;
    }
    position = end;
  }
  return points;
}

PointsToNurbsSurface_Export::~PointsToNurbsSurface_Export() = default;
PointsToNurbsSurface::PointsToNurbsSurface() = default;
PointsToNurbsSurface::~PointsToNurbsSurface() = default;

void PointsToNurbsSurface::addPoint(double x, double y, double z) { points.emplace_back(x, y, z); }

// The corners may come in any order, since they are sorted per axis before the polygon is built
// counter-clockwise from the lowest corner.
void PointsToNurbsSurface::setRectangle(double x1, double y1, double x2, double y2) {
  using points_to_nurbs_surface_detail::NarrowestRectangle;
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  minCorner.SetCoord(xmin, ymin, 0.0);
  maxCorner.SetCoord(xmax, ymax, 0.0);
  // Written as negated comparisons so that a NaN extent is refused like one that is too narrow.
  if (!(std::abs(xmax - xmin) >= NarrowestRectangle) || !(std::abs(ymax - ymin) >= NarrowestRectangle)) return;
  rectangle = createPolygonFromPoints({{xmin, ymin, 0}, {xmax, ymin, 0}, {xmax, ymax, 0}, {xmin, ymax, 0}});
}

void PointsToNurbsSurface::setGridSize(std::uint64_t countU, std::uint64_t countV) {
  nU = countU;
  nV = countV;
}

void PointsToNurbsSurface::setDegrees(std::uint64_t lowest, std::uint64_t highest) {
  degMin = lowest;
  degMax = highest;
}

void PointsToNurbsSurface::setContinuity(std::int32_t value) {
  if (value < 0 || value > points_to_nurbs_surface_detail::HighestContinuity)
    throw std::logic_error("Enum typy for NurbsSurfaceContinuity is not handled.");
  continuity = value;
}

void PointsToNurbsSurface::setFileName(const char* name) { fileName = name != nullptr ? name : ""; }

bool PointsToNurbsSurface::loadPointsFromFile() {
  std::error_code error;
  const std::filesystem::path path(fileName);
  // The overload with an error code reports a bad path through its result instead of throwing, and
  // a directory is turned away before the stream tries to open it.
  if (!std::filesystem::is_regular_file(path, error)) {
    status = points_to_nurbs_status::FileUnreadable;
    return false;
  }
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    status = points_to_nurbs_status::FileUnreadable;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) {
    status = points_to_nurbs_status::FileUnreadable;
    return false;
  }
  points = readPointTriples(text);
  return !points.empty();
}

std::int32_t PointsToNurbsSurface::computeSurface() {
  using namespace points_to_nurbs_status;
  using namespace points_to_nurbs_surface_detail;
  if (points.empty()) {
    if (fileName.empty()) return status = NoPoints;
    if (!loadPointsFromFile()) return status;
  }
  if (rectangle == nullptr) return status = NoRectangle;
  if (nU == 0 || nV == 0) return status = NoGrid;
  if (degMin > degMax) return status = DegreesReversed;

  // The cell averages replace the stored points, so the raw input is gone after this step.
  points = PointGrid(minCorner, maxCorner.X(), maxCorner.Y(), nU, nV, points).cellAverages();

  std::unique_ptr<WGenericShape> surface;
  {
    HeightPointSet pointSet;
    // Positions are flattened to z = 0 and the heights kept in a parallel list, so both must grow
    // together to stay matched by index.
    for (const gp_Pnt& point : points) {
      pointSet.points.emplace_back(point.X(), point.Y(), 0.0);
      pointSet.heights.push_back(point.Z());
    }
    // The point set takes ownership of its boundary, so it gets a clone and the rectangle remains
    // usable for another run.
    if (!rectangle->isNull()) pointSet.boundary.reset(rectangle->clone());
    surface = pointSet.buildSurfaceFromHeightPoints();
  }
  if (surface == nullptr) return NoSurface;

  HeightFieldToNurbs fitter;
  // The fitter is handed a bare pointer, while the surface stays owned here until the function
  // returns.
  fitter.addShape(surface.get());
  fitter.setFitting(toDegree(degMin), toDegree(degMax), continuity, FitTolerance);
  fitter.setPlanRange(minCorner.X(), minCorner.Y(), maxCorner.X(), maxCorner.Y());
  try {
    result.reset(fitter.fitSurface(nU, nV, 0));
  } catch (const Standard_Failure&) {
    // When the fit throws, the reset above has not happened yet, so a surface from an earlier call
    // is dropped here instead of passing as the new result.
    result.reset();
  }
  return result != nullptr ? Fitted : FitFailed;
}

// Ownership passes to the caller; a second call without a new computation returns null.
WGenericShape* PointsToNurbsSurface::releaseResult() { return result.release(); }

}  // namespace qvx

qvx::PointsToNurbsSurface_Export* CreatePointsToNurbsSurface() { return new qvx::PointsToNurbsSurface(); }
