#pragma once

// Ray hits, nearest points and point states on faces that lie on discrete surfaces, answered on the
// face's own triangles. The kernel's surface algorithms (line-surface intersection, projection,
// extrema, face and solid classification) cannot evaluate a discrete surface reliably; the face
// carries the surface's real triangles inside its trim loops as its triangulation, and these
// queries work on exactly those triangles, in 3D with the face's location applied.
//
// A query object holds a box tree over the triangles of one or more faces; it is built once and
// then only read, so one object may serve several threads at once. Building one never changes the
// face, except that a discrete face without triangulation gets its own attached first (as the
// mesher would).
//
// Every other kind of face taken into a TriangleTree (for the point states of mixed solids) enters
// through its triangulation, or through a mesh of a copy of it when it has none; its answers then
// hold within that mesh's deflection.

#include "geombridge/GeomBridgeExport.h"

#include <Bnd_Box.hxx>
#include <TopAbs_State.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace qvx {

// A crossing of a line with a face: the line parameter (signed distance from the line's origin
// along its direction), the point, the face's (u, v) by barycentric mapping in the triangle hit,
// and the face among those the tree was built from.
struct DiscreteFaceHit {
  double parameter = 0.0;
  gp_Pnt point;
  gp_Pnt2d uv;
  std::size_t face = 0;
};

// The nearest point of the faces to a point, with its (u, v), its distance and its face.
struct DiscreteFaceNearest {
  gp_Pnt point;
  gp_Pnt2d uv;
  double distance = 0.0;
  std::size_t face = 0;
};

// A box tree over the triangles of a list of faces.
class GEOMBRIDGE_API TriangleTree {
public:
  TriangleTree() = default;
  // The faces' triangles: the own triangulation of a face on a discrete surface, a fresh mesh of
  // any other face (meshDeflection absolute; a face that cannot be meshed adds nothing). Null
  // shapes and shapes that are not faces add nothing.
  explicit TriangleTree(const std::vector<TopoDS_Face>& faces, double meshDeflection = 0.0);
  // The faces' triangles without the tree: every query scans them all. For one question on a face,
  // where sorting the triangles into a tree would cost more than the scan.
  static TriangleTree forSingleQuery(const std::vector<TopoDS_Face>& faces);

  bool isEmpty() const { return triangles.empty(); }
  std::size_t triangleCount() const { return triangles.size(); }
  const Bnd_Box& box() const { return bounds; }

  // Every crossing of the line with the triangles whose parameter lies in [first, last], in
  // increasing parameter. A crossing through a common side or corner of several triangles of the
  // same face counts once. A line in the plane of a triangle does not cross it.
  std::vector<DiscreteFaceHit> lineHits(const gp_Lin& line, double first, double last) const;
  // The crossing of smallest parameter in [first, last].
  std::optional<DiscreteFaceHit> firstHit(const gp_Lin& line, double first, double last) const;
  // The nearest point of the triangles; none when the tree is empty or the point not finite (a line
  // from a point that is not finite crosses nothing).
  std::optional<DiscreteFaceNearest> nearestPoint(const gp_Pnt& point) const;
  // Whether the point lies within the tolerance of a triangle.
  bool contains(const gp_Pnt& point, double tolerance) const;
  // The point's state against the closed volume the triangles bound: ON within the tolerance of a
  // triangle, otherwise IN or OUT by the parity of the crossings of a ray; rays that graze a side,
  // a corner or the plane of a triangle are replaced by others. UNKNOWN for an empty tree, a point
  // that is not finite or when every ray grazes.
  TopAbs_State classify(const gp_Pnt& point, double tolerance) const;

private:
  struct Entry {
    std::array<gp_XYZ, 3> corners;
    std::array<gp_XY, 3> uv;
    std::size_t face = 0;
  };
  struct Node {
    std::array<double, 3> low = {0.0, 0.0, 0.0};
    std::array<double, 3> high = {0.0, 0.0, 0.0};
    std::size_t first = 0;  // leaf: first entry; inner node: left child (the
                            // right one follows it)
    std::size_t count = 0;  // entries of a leaf; 0 for an inner node
  };
  struct Crossing {
    double parameter = 0.0;
    std::size_t entry = 0;
    std::array<double, 3> weights = {0.0, 0.0, 0.0};
    bool clean = true;     // away from the triangle's sides and not grazing it
    bool inPlane = false;  // the line runs in the triangle's plane near it: no
                           // crossing point
  };

  void addFace(const TopoDS_Face& face, std::size_t index, double meshDeflection);
  void build(std::size_t leafSize);
  void buildNode(std::size_t node, std::size_t first, std::size_t count);
  std::vector<Crossing> crossings(const gp_Lin& line, double first, double last) const;
  DiscreteFaceHit hitOf(const gp_Lin& line, const Crossing& crossing) const;

  std::vector<Entry> triangles;
  std::vector<Node> nodes;
  std::size_t leafCapacity = 0;
  Bnd_Box bounds;
};

// The triangle queries of one face on a discrete surface.
class GEOMBRIDGE_API DiscreteFaceQuery {
public:
  explicit DiscreteFaceQuery(const TopoDS_Face& face);

  const TopoDS_Face& face() const { return source; }
  const TriangleTree& tree() const { return triangles; }
  bool isEmpty() const { return triangles.isEmpty(); }

  std::vector<DiscreteFaceHit> lineHits(const gp_Lin& line, double first, double last) const {
    return triangles.lineHits(line, first, last);
  }
  std::optional<DiscreteFaceHit> firstHit(const gp_Lin& line, double first, double last) const {
    return triangles.firstHit(line, first, last);
  }
  std::optional<DiscreteFaceNearest> nearestPoint(const gp_Pnt& point) const { return triangles.nearestPoint(point); }
  bool contains(const gp_Pnt& point, double tolerance) const { return triangles.contains(point, tolerance); }

private:
  TopoDS_Face source;
  TriangleTree triangles;
};

// The nearest point of a face on a discrete surface to a point, by one pass over the face's
// triangles (no tree: for a single question on a face); none for a face without triangles.
GEOMBRIDGE_API std::optional<DiscreteFaceNearest> nearestPointOnFaceTriangles(const TopoDS_Face& face,
                                                                              const gp_Pnt& point);

// The state of a point against a face on a discrete surface: OUT farther than the tolerance from
// its triangles, ON within the tolerance of its border (the triangle sides that only one triangle
// has), IN otherwise; UNKNOWN for a face without triangles.
GEOMBRIDGE_API TopAbs_State classifyPointOnDiscreteFace(const TopoDS_Face& face, const gp_Pnt& point, double tolerance);

// The point's state against a solid: ON within the tolerance of a face, otherwise IN or OUT by the
// crossings of rays with the triangles of its faces (see TriangleTree::classify); faces not on a
// discrete surface enter through a mesh that follows them within a thousandth of the solid's size.
GEOMBRIDGE_API TopAbs_State classifyPointInTriangulatedSolid(const TopoDS_Shape& solid, const gp_Pnt& point,
                                                             double tolerance);

// The crossings of the line with the triangles of a face on a discrete surface in [first, last]
// (see TriangleTree::lineHits), by one pass over them.
GEOMBRIDGE_API std::vector<DiscreteFaceHit> lineHitsOnFaceTriangles(const TopoDS_Face& face, const gp_Lin& line,
                                                                    double first, double last);

// The shape without its faces on discrete surfaces: a compound of its other faces and of its edges
// and vertices that lie on no face; a null shape when nothing is left.
GEOMBRIDGE_API TopoDS_Shape withoutDiscreteFaces(const TopoDS_Shape& shape);

// Whether the shape has a face on a discrete surface among its faces.
GEOMBRIDGE_API bool hasDiscreteFaces(const TopoDS_Shape& shape);

// The faces of the shape split into those on a discrete surface and all others, each in exploration
// order.
struct GEOMBRIDGE_API DiscreteFaceSplit {
  std::vector<TopoDS_Face> discrete;
  std::vector<TopoDS_Face> others;
};
GEOMBRIDGE_API DiscreteFaceSplit splitDiscreteFaces(const TopoDS_Shape& shape);

// A compound of the given faces (a null shape when there are none).
GEOMBRIDGE_API TopoDS_Shape makeFaceCompound(const std::vector<TopoDS_Face>& faces);

// A compound of planar faces on the triangles of a face on a discrete surface, placed where the
// face lies; degenerate triangles are left out. A null shape for any other face.
GEOMBRIDGE_API TopoDS_Shape makeTriangleFaces(const TopoDS_Face& face);

}  // namespace qvx
