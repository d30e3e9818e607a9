#pragma once

// Height levels: surfaces through scattered plan points of known height. When all heights agree
// the level is a horizontal rectangle around the boundary; otherwise a surface of triangles whose
// corners take the heights of the nearest points. The points are laid once into a flat face that
// is meshed (the plan triangulation), which later levels over the same points reuse.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <memory>
#include <vector>

namespace qvx {

class WGenericShape;
class WObject_Export;

// The plan triangulation of scattered points: a rectangle in the plane z = 0 with the points
// imprinted as vertices, meshed, and for each mesh node the point nearest to it.
class GEOMBRIDGE_API PointTriangulation {
public:
  // The rectangle (corners in this order: min/min, min/max, max/max, max/min) as the base face;
  // false when no face results.
  bool makeBaseFace(double xMin, double yMin, double xMax, double yMax);
  // Fuses the base face with one vertex per point (in the canonical order), so that every point
  // inside becomes a vertex of the face; the face stays as it was when the fuse fails. A result
  // whose first part is no face raises Standard_TypeMismatch "TopoDS::Face".
  bool imprintPoints();
  // The points in the canonical order (y ascending, then x, within 1e-7).
  std::vector<gp_Pnt> getSortedPoints() const;
  // For every node of the base face's mesh, the index of the nearest point (the first of equally
  // near ones); entry 0 is a placeholder.
  void mapNodesToPoints();

  // 0 for a face that is null or carries no mesh.
  std::uint64_t getTriangleCount() const;
  // The three node positions of triangle index (0-based), in the triangle's own order, placed by
  // the face's location; false, outputs untouched, when the index is not below the count.
  bool getTriangleCorners(std::uint64_t index, gp_Pnt& first, gp_Pnt& second, gp_Pnt& third) const;
  // The point indices of the triangle's three nodes; false as above.
  bool getTriangleNodeIds(std::uint64_t index, std::uint64_t& first, std::uint64_t& second, std::uint64_t& third) const;

  std::vector<gp_Pnt> points;
  std::vector<gp_Pnt> boundaryPoints;
  std::vector<std::uint64_t> nodeToPoint;
  TopoDS_Shape baseFace;
};

// Plan points (z = 0) with one height each and an optional boundary object (a copy the set owns).
class GEOMBRIDGE_API HeightPointSet {
public:
  HeightPointSet();
  HeightPointSet(HeightPointSet&&) noexcept;
  HeightPointSet& operator=(HeightPointSet&&) noexcept;
  ~HeightPointSet();

  // The level through the points: null without points, unless there is exactly one height per
  // point, when a height is not finite, or when no surface can be made. Heights all within 1e-7
  // of the first (and below 1e6 in magnitude) give the flat level; others the triangle surface.
  std::unique_ptr<WGenericShape> buildSurfaceFromHeightPoints();
  // The level cut to the vertical column over the boundary: the part of the level inside the
  // column. The whole level when there is no boundary or the cut fails; null when there is no level.
  std::unique_ptr<WGenericShape> buildClippedSurface();
  // The rectangle at the first height covering the boundary's box enlarged to twice its width and
  // depth about its centre; null without a boundary or when no polygon can be made.
  std::unique_ptr<WGenericShape> buildFlatLevel();
  // Makes the plan triangulation afresh over the box of the points and the boundary's vertices,
  // doubled about its centre; false when there are no points or the face or its mesh fails.
  bool buildTriangulation();
  // The points of the boundary's vertices (explorer order); empty without a boundary.
  std::vector<gp_Pnt> getBoundaryPoints() const;

  std::unique_ptr<PointTriangulation> triangulation;
  std::unique_ptr<WObject_Export> boundary;
  std::vector<gp_Pnt> points;
  std::vector<double> heights;
};

// A solid column: the boundary's shape moved so that its box starts at zBottom, extruded up to
// zTop. Null when the extrusion fails.
GEOMBRIDGE_API std::unique_ptr<WGenericShape> makeColumn(const TopoDS_Shape& boundary, double zBottom, double zTop);

class GEOMBRIDGE_API HeightLevelGenerator_Export {
public:
  virtual ~HeightLevelGenerator_Export();
  // Takes a copy of the object as the plan boundary (a planar surface, say a polygon); false for a
  // missing object, one without shape or one that cannot be copied.
  virtual bool setBoundary(WObject_Export* object) = 0;
  virtual void addPoint(double x, double y, double height) = 0;
  // Appends a height alone: after clearHeights, one per point in point order gives another level
  // over the same points (and the same plan triangulation).
  virtual void addHeight(double height) = 0;
  virtual void clearHeights() = 0;
  // The level through the points, owned by the caller; null on failure.
  virtual WGenericShape* generateSurface() = 0;
  // The level cut to the column over the boundary, owned by the caller; the whole level when there
  // is no boundary or the cut fails; null when there is no level.
  virtual WGenericShape* generateClippedSurface() = 0;
};

class GEOMBRIDGE_API HeightLevelGenerator : public HeightLevelGenerator_Export {
public:
  ~HeightLevelGenerator() override;
  bool setBoundary(WObject_Export* object) override;
  void addPoint(double x, double y, double height) override;
  void addHeight(double height) override;
  void clearHeights() override;
  WGenericShape* generateSurface() override;
  WGenericShape* generateClippedSurface() override;

  const HeightPointSet& getPointSet() const { return pointSet; }

private:
  HeightPointSet pointSet;
};

}  // namespace qvx

// A new height level generator without points, owned by the caller.
GEOMBRIDGE_C qvx::HeightLevelGenerator_Export* CreateHeightLevelGenerator();
