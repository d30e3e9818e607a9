#pragma once

// The last step of turning a triangulated surface into a face: the surface, whose nodes already
// carry a one-to-one parameter-plane position, is embedded in a rectangle of the parameter plane.
// Extra points on the rectangle's border, the triangulated ring between the rectangle and the
// surface's outer contour and the triangulated holes make a discrete surface over the whole
// rectangle; the face on it is trimmed back to the surface's own contours. The face carries its
// own triangulation: the surface's real triangles inside its trim loops, with the poly-line edges
// as polygons on it, so that no mesher ever re-meshes it and its area, volume and centre are
// those of the input triangles.
//
// Errors: the contour walk raises std::logic_error ("No connected edge was found in ...",
// "Infinite loop detected in ...", a degenerate edge); extra points without a position raise
// std::logic_error "Unable to assign Cartesian coordinates to extra points."; mesher failures are
// ImporterException 5; node indices outside the lists raise std::out_of_range.

#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GapTriangulation.h"
#include "geombridge/GeomBridgeExport.h"
#include "geombridge/TrimLoops.h"

#include <GProp_GProps.hxx>
#include <NCollection_Array1.hxx>
#include <Poly_Triangle.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace qvx {

class InternalShapesFactory;

// Share of the parameter-plane extent added to each side of the domain rectangle.
inline constexpr double DomainRectangleMargin = 0.05;

// The contours of a triangulation in the parameter plane: the outer contour and the holes run
// against the orientation of their triangles; the rectangle contour (the nodes after the largest
// node any triangle uses) runs the other way round.
struct DiscreteSurfaceContours {
  NodeLoop outerContour;
  NodeLoop rectangleContour;
  std::vector<NodeLoop> holeContours;
};

// n = max(1, trunc(sqrt(nodeCount) - 2)) points on each side between the corners.
GEOMBRIDGE_API std::size_t rectangleSideSubdivision(std::size_t nodeCount);

// Appends the 4 (n + 1) border points of the domain rectangle, counter-clockwise from the bottom
// left corner, to the parameter points, and as many copies of the first 3D point as placeholders.
// An empty point list raises std::out_of_range.
GEOMBRIDGE_API void subdivideRectangle(SurfacePoints& points);

// The contours of the triangles (the surface's own) with the rectangle nodes after them. A closed
// triangulation has no outer contour: std::logic_error.
GEOMBRIDGE_API DiscreteSurfaceContours findDiscreteSurfaceContours(const std::vector<Triangle>& triangles,
                                                                   const SurfacePoints& points);

// The gap polygons: the ring between rectangle and outer contour, then one per hole contour.
GEOMBRIDGE_API std::vector<GapPolygon> makeGapPolygons(const DiscreteSurfaceContours& contours,
                                                       const SurfacePoints& points);

// Triangle k + 1 is triangle k with offset added to its nodes.
GEOMBRIDGE_API NCollection_Array1<Poly_Triangle> toTriangleArray(const std::vector<Triangle>& triangles,
                                                                 std::int32_t offset);
GEOMBRIDGE_API NCollection_Array1<gp_Pnt2d> toUvPointArray(const std::vector<gp_Pnt2d>& uvPoints);
GEOMBRIDGE_API NCollection_Array1<gp_Pnt> toPointArray(const std::vector<gp_Pnt>& points);

// The face on a discrete surface made from the triangles over the points (both consumed). Hole
// loops are cut out of the face like hole contours. Without a factory a single-surface factory of
// the call's own is used; without a corner status map an empty one.
GEOMBRIDGE_API TopoDS_Shape makeDiscreteSurfaceFace(SurfacePoints points, std::vector<Triangle> triangles,
                                                    const std::optional<HoleLoops>& holeLoops = std::nullopt,
                                                    InternalShapesFactory* factory = nullptr,
                                                    CornerStatusMap* cornerStatuses = nullptr);

// Gives a face on a discrete surface the surface's real triangles that lie inside its trim loops
// as its triangulation, and each of its poly-line edges a polygon on it. The triangles inside a
// trim loop are found by a flood from the first triangle on the outer loop that crosses no loop
// edge. False (and the face unchanged) when the face is not on a discrete surface.
GEOMBRIDGE_API bool attachDiscreteTriangulation(const TopoDS_Face& face);

// Whether the face lies on a discrete surface.
GEOMBRIDGE_API bool isOnDiscreteSurface(const TopoDS_Shape& face);

// Surface and volume properties of a shape: faces on a discrete surface are integrated over
// their triangulation (exact for a piecewise flat surface), every other face by the kernel's
// adaptive integration to the given relative precision.
GEOMBRIDGE_API GProp_GProps shapeSurfaceProperties(const TopoDS_Shape& shape, double precision);
GEOMBRIDGE_API GProp_GProps shapeVolumeProperties(const TopoDS_Shape& shape, double precision);

}  // namespace qvx
