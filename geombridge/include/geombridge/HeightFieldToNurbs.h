#pragma once

// Replaces a height-field surface (faces over the plan, typically many small triangles, with at
// most one height per plan position) by one smooth B-spline face: the heights are sampled on a
// regular plan grid, nodes where no face was hit take the height of the nearest sampled node, the
// grid may be extended by a border, a B-spline surface is fitted through the grid points, and the
// fit is accepted only when its mesh is still a height field.

#include "geombridge/GeomBridgeExport.h"

#include <BOPTools_BoxTree.hxx>
#include <Bnd_Box.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qvx {

class WGenericShape;
class WObject_Export;

// One fitting attempt: the degree range, continuity (a GeomAbs_Shape value) and 3D tolerance of
// the approximation, and the grid of points.
struct GEOMBRIDGE_API PointGridFit {
  std::int32_t degMin = 2;
  std::int32_t degMax = 3;
  std::int32_t continuity = 2;
  double tolerance = 0.0;
  std::unique_ptr<TColgp_Array2OfPnt> points;

  // Lays the points into rows × columns, point p at row (p mod rows) + 1 and column
  // (p div rows) + 1; nothing (no array) unless both exceed 1 and there are exactly rows × columns
  // points.
  void setPoints(const std::vector<gp_Pnt>& grid, std::uint64_t rows, std::uint64_t columns);
};

class GEOMBRIDGE_API HeightFieldToNurbs_Export {
public:
  virtual ~HeightFieldToNurbs_Export();
  // Adds the planar triangle through the three points; false, and nothing added, when a side is
  // at most 1e-7 long, a coordinate is not finite or no face results.
  virtual bool addTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                           double z3) = 0;
  // Adds every face of an open surface; false for a missing or empty object or one of another kind.
  virtual bool addShape(const WObject_Export* object) = 0;
  // fitSurfaceAuto(2).
  virtual WGenericShape* fitSurfaceAuto() = 0;
  // fitSurface(nX, nY, 2).
  virtual WGenericShape* fitSurface(std::uint64_t nX, std::uint64_t nY) = 0;
  // Tries grids of about 5000, 3500 and 2000 nodes with square cells over the faces' box; the
  // first fit that succeeds.
  virtual WGenericShape* fitSurfaceAuto(std::uint64_t border) = 0;
  // The fit on a grid of nX × nY nodes over the faces' box, extended by border nodes on each side.
  // A new face object owned by the caller, or null: without faces, with fewer than two nodes in
  // either direction, a grid too large for the kernel's array, or when both attempts (the grid,
  // then the grid transposed) fail. A single added face is returned as it is, without fitting.
  virtual WGenericShape* fitSurface(std::uint64_t nX, std::uint64_t nY, std::uint64_t border) = 0;
};

class GEOMBRIDGE_API HeightFieldToNurbs : public HeightFieldToNurbs_Export {
public:
  HeightFieldToNurbs();
  ~HeightFieldToNurbs() override;
  bool addTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                   double z3) override;
  bool addShape(const WObject_Export* object) override;
  WGenericShape* fitSurfaceAuto() override;
  WGenericShape* fitSurface(std::uint64_t nX, std::uint64_t nY) override;
  WGenericShape* fitSurfaceAuto(std::uint64_t border) override;
  WGenericShape* fitSurface(std::uint64_t nX, std::uint64_t nY, std::uint64_t border) override;

  // The fitting parameters of the first attempt (the second uses tolerance 0).
  void setFitting(std::int32_t degMin, std::int32_t degMax, std::int32_t continuity, double tolerance);
  // Replaces the plan range of the faces' box (its height range stays); call after adding.
  void setPlanRange(double xMin, double yMin, double xMax, double yMax);

  void addFace(const TopoDS_Shape& face);
  // The height of the first face (in the box tree's order) that the vertical ray from below the
  // faces meets at the plan point; none when no face is met.
  std::optional<double> heightAt(double x, double y);

  std::uint64_t getNX() const { return nX; }
  std::uint64_t getNY() const { return nY; }
  std::size_t getFaceCount() const { return faces.size(); }

private:
  void sampleHeights();
  void fillMissingHeights();
  // The grid extended by border nodes on each side, x fastest (or y fastest); the border nodes take
  // the heights of the nearest grid nodes.
  std::vector<gp_Pnt> gridPoints(std::uint64_t border, bool xFastest) const;
  std::unique_ptr<WGenericShape> fitFace(const PointGridFit& fit) const;
  double spacingX() const;
  double spacingY() const;

  opencascade::handle<BOPTools_BoxTree> faceBoxes;
  bool faceBoxesBuilt = true;
  std::uint64_t nX = 0;
  std::uint64_t nY = 0;
  std::int32_t degMin = 3;
  std::int32_t degMax = 8;
  std::int32_t continuity = 4;
  double tolerance = 0.0;
  // Indexed [x node][y node].
  std::vector<std::vector<double>> heights;
  std::vector<std::vector<bool>> found;
  Bnd_Box box;
  std::vector<TopoDS_Shape> faces;
  // The plan corners of the faces that are triangles (none for other faces): a ray whose plan
  // position lies clearly outside a triangle cannot meet it, so the ray test is skipped.
  std::vector<std::optional<std::array<gp_Pnt, 3>>> triangleCorners;
};

}  // namespace qvx

// A new fitter without faces (degrees 3 to 8, continuity C2, tolerance 0), owned by the caller.
GEOMBRIDGE_C qvx::HeightFieldToNurbs_Export* CreateHeightFieldToNurbs();
