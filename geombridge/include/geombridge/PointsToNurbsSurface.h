#pragma once

// Turns scattered 3D points (survey points of a terrain or layer boundary, added one by one or
// read from a text file of x y z triples) into one smooth B-spline face over an axis-parallel plan
// rectangle: the points are thinned to one average per grid cell, a triangle surface is laid
// through them, and a height-field fit replaces it by one face.

#include "geombridge/GeomBridgeExport.h"

#include <gp_Pnt.hxx>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

class WGenericShape;
class WPolygon;

// Status codes of the fit (computeSurface).
namespace points_to_nurbs_status {
inline constexpr std::int32_t Fitted = 0;
inline constexpr std::int32_t NotComputed = 2;
inline constexpr std::int32_t NoRectangle = 3;
inline constexpr std::int32_t DegreesReversed = 4;
inline constexpr std::int32_t NoPoints = 5;
// The point file is missing or cannot be read.
inline constexpr std::int32_t FileUnreadable = 6;
inline constexpr std::int32_t NoGrid = 7;
inline constexpr std::int32_t NoSurface = 8;
inline constexpr std::int32_t FitFailed = 9;
}  // namespace points_to_nurbs_status

class GEOMBRIDGE_API PointsToNurbsSurface_Export {
public:
  virtual ~PointsToNurbsSurface_Export();
  virtual void addPoint(double x, double y, double z) = 0;
  // The plan rectangle from two opposite corners in any order; one without width or depth (below
  // 1e-7) keeps the previous rectangle.
  virtual void setRectangle(double x1, double y1, double x2, double y2) = 0;
  // The cell counts in x and y: the thinning grid, and the node counts of the fit.
  virtual void setGridSize(std::uint64_t nU, std::uint64_t nV) = 0;
  virtual void setDegrees(std::uint64_t degMin, std::uint64_t degMax) = 0;
  // A GeomAbs_Shape value 0 to 5; any other raises std::logic_error and keeps the continuity.
  virtual void setContinuity(std::int32_t continuity) = 0;
  // The point file (UTF-8 path), read when no point was added.
  virtual void setFileName(const char* name) = 0;
  // Fits the face and returns the status (0 on success). The points are replaced by their cell
  // averages, so a later call starts from these.
  virtual std::int32_t computeSurface() = 0;
  // Hands the face to the caller and forgets it; null when there is none.
  virtual WGenericShape* releaseResult() = 0;
};

class GEOMBRIDGE_API PointsToNurbsSurface : public PointsToNurbsSurface_Export {
public:
  PointsToNurbsSurface();
  ~PointsToNurbsSurface() override;
  void addPoint(double x, double y, double z) override;
  void setRectangle(double x1, double y1, double x2, double y2) override;
  void setGridSize(std::uint64_t nU, std::uint64_t nV) override;
  void setDegrees(std::uint64_t degMin, std::uint64_t degMax) override;
  void setContinuity(std::int32_t continuity) override;
  void setFileName(const char* name) override;
  std::int32_t computeSurface() override;
  WGenericShape* releaseResult() override;

  std::int32_t getStatus() const { return status; }
  const std::vector<gp_Pnt>& getPoints() const { return points; }
  const WPolygon* getRectangle() const { return rectangle.get(); }

private:
  bool loadPointsFromFile();

  std::vector<gp_Pnt> points;
  std::unique_ptr<WPolygon> rectangle;
  std::uint64_t nU = 0;
  std::uint64_t nV = 0;
  std::uint64_t degMin = 2;
  std::uint64_t degMax = 3;
  std::int32_t continuity = 2;
  std::string fileName;
  std::unique_ptr<WGenericShape> result;
  std::int32_t status = points_to_nurbs_status::NotComputed;
  gp_Pnt minCorner{0, 0, 0};
  gp_Pnt maxCorner{0, 0, 0};
};

// The points of a point text: x y z triples of numbers separated by white space, read until a
// token is not a finite number; a triple left incomplete there is dropped.
GEOMBRIDGE_API std::vector<gp_Pnt> readPointTriples(std::string_view text);

}  // namespace qvx

// A new fitter without points or rectangle (grid 0 × 0, degrees 2 to 3, continuity C1, status 2),
// owned by the caller.
GEOMBRIDGE_C qvx::PointsToNurbsSurface_Export* CreatePointsToNurbsSurface();
