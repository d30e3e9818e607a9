#pragma once

// The mesher input model: the geometry handed to the suite's mesher, broken down into points
// (MesherVertex), curves (MesherEdge), surfaces (MesherFace) and volumes (MesherVolume). Every
// entity is shared by all objects that use it: coincident points are one vertex, coincident curves
// one edge (used in either direction), coincident faces one face. Look-ups go through box
// hierarchies, so an addition costs a box query and never a scan of the model.
//
// Entities keep the kernel shapes they were made from (never the caller's objects), so the model
// stays sound when the caller frees its objects before the file is written.

#include "geombridge/GeomBridgeExport.h"

#include <BOPTools_BoxTree.hxx>
#include <Bnd_Box.hxx>
#include <NCollection_Vector.hxx>
#include <GProp_GProps.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qvx {

class WEdge;
class WFace;
class WObject;

// How an entity is used: added on its own (Free), or bounding or lying on a curve or surface
// (Attached). Attached is never replaced.
enum class MesherUsage : std::int32_t { Untouched = 0, Free = 1, Attached = 2 };

namespace mesher {
// Coarseness 1 means "not set"; values this close to 1 count as 1.
inline constexpr double UnsetTolerance = 1e-7;
// A vertex's box is its point enlarged by this on every side; points whose squared distance is
// below it are one vertex.
inline constexpr double VertexMatch = 1e-7;
// The cell of the hash grid that finds vertices at a point: ten times the match, so that a point's
// box mostly lies in one cell and meets at most two along each axis.
inline constexpr double VertexGridCell = 10 * VertexMatch;
}  // namespace mesher

// Applies a requested coarseness to a stored one: a request of 1 changes nothing; an unset value
// takes the request; otherwise the finer (smaller) of the two wins.
GEOMBRIDGE_API void applyCoarseness(double& stored, double requested);
GEOMBRIDGE_API void markUsage(MesherUsage& usage, MesherUsage mark);

// A bounding-volume index over boxes numbered 0, 1, 2, ... in the order they were added. It keeps
// a few trees of growing size and a list of boxes not yet in a tree; trees are built only when a
// query comes, so additions between queries never rebuild the whole index.
//
// Given a cell size, the index also keeps a uniform hash grid of that cell: boxes no larger than a
// few cells go into the cells they meet, and a query box that meets few cells is answered from the
// grid alone, never building a tree. Point-sized boxes (vertices) are thus added and found in
// constant time however large the set grows.
class GEOMBRIDGE_API BoxIndex {
public:
  explicit BoxIndex(double cellSize = 0.0);
  ~BoxIndex();
  BoxIndex(const BoxIndex&) = delete;
  BoxIndex& operator=(const BoxIndex&) = delete;

  // Adds the next box (its number is size()); a void box is never selected.
  void add(const Bnd_Box& box);
  std::size_t size() const { return static_cast<std::size_t>(boxes.Length()); }
  // The numbers of the boxes that meet the given one, ascending.
  std::vector<int> select(const Bnd_Box& box) const;

private:
  using Box = BVH_Box<double, 3>;
  static constexpr int BlockSize = 4096;
  struct Tier {
    opencascade::handle<BOPTools_BoxTree> tree;
    std::vector<int> ids;
  };
  // The cells a box meets, per axis from first to last.
  struct CellRange {
    std::int64_t first[3];
    std::int64_t last[3];
    std::uint64_t count() const;
  };
  struct GridNode {
    std::uint64_t cell;
    int id;
    int next;
  };
  void flushPending() const;
  void buildTier(Tier& tier) const;
  CellRange cellRange(const Box& box) const;
  void linkNode(int node);
  void addToGrid(int id, const Box& box);
  void selectFromGrid(const CellRange& range, const Box& query, std::vector<int>& found) const;

  // Boxes and grid nodes live in blocks that never move, so a growing index never copies them.
  NCollection_Vector<std::optional<Box>> boxes{BlockSize};
  mutable std::vector<Tier> tiers;
  // The boxes from this number on are in no tree yet.
  mutable int firstPending = 0;
  double cellSize;
  // Grid buckets (a power of two of them) hold the first node of a chain; nodes of different
  // cells may share a bucket, the cell key tells them apart.
  std::vector<int> buckets;
  NCollection_Vector<GridNode> nodes{BlockSize};
  // Boxes too large for the grid; every grid query also checks them.
  std::vector<int> oversized;
};

// Entities with a box index: adding appends the entity and its box under its position in the list
// at that moment.
template <class T>
struct SpatialSet {
  explicit SpatialSet(double cellSize = 0.0) : index(cellSize) {}

  std::vector<std::shared_ptr<T>> list;
  BoxIndex index;

  void add(const std::shared_ptr<T>& entity, const Bnd_Box& box) {
    index.add(box);
    list.push_back(entity);
  }
  std::vector<std::shared_ptr<T>> query(const Bnd_Box& box) const {
    std::vector<std::shared_ptr<T>> found;
    for (const int id : index.select(box))
      if (static_cast<std::size_t>(id) < list.size()) found.push_back(list[static_cast<std::size_t>(id)]);
    return found;
  }
  std::size_t size() const { return list.size(); }
};

// The geometry of an edge, face or volume, computed on demand and cached.
struct GEOMBRIDGE_API ShapeProperties {
  explicit ShapeProperties(const TopoDS_Shape& s = {}) : shape(s) {}
  bool computed = false;
  GProp_GProps properties;
  Bnd_Box box;
  TopoDS_Shape shape;
};

struct GEOMBRIDGE_API FaceProperties : ShapeProperties {
  using ShapeProperties::ShapeProperties;
  bool kindComputed = false;
  int kind = 0;
  bool areaComputed = false;
  double area = 0.0;
};

// The linear properties of an edge (cached).
GEOMBRIDGE_API const GProp_GProps& edgeProperties(ShapeProperties& properties);
// The global properties of a face or volume: volume properties for a closed shape, surface
// properties otherwise (cached).
GEOMBRIDGE_API const GProp_GProps& faceProperties(FaceProperties& properties);
GEOMBRIDGE_API double faceArea(FaceProperties& properties);

struct GEOMBRIDGE_API MesherVertex {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  // The local mesh size factor; 1 means none.
  double coarseness = 1.0;
  std::uint64_t index = 0;
  // A soft vertex is written "SoftPoint"; discretisation points and triangle corners are soft.
  std::int32_t soft = 1;
  MesherUsage usage = MesherUsage::Untouched;

  gp_Pnt point() const { return {x, y, z}; }
};

using MesherVertexRef = std::shared_ptr<MesherVertex>;

struct GEOMBRIDGE_API MesherEdge {
  // The source edge as the input used it, its sense (1, or -1 for an edge used reversed) and the
  // face it was taken from (whose mesh gives its points).
  TopoDS_Edge source;
  int sense = 1;
  TopoDS_Shape sourceFace;
  // Vertices from the start of the curve to its end.
  std::vector<MesherVertexRef> vertices;
  // Set for a use (a reversed twin); the root is reached by following it.
  std::shared_ptr<MesherEdge> parent;
  ShapeProperties properties;
  std::uint64_t index = 0;
  bool reversed = false;
  bool onVolumeFace = false;
  double coarseness = 1.0;
  MesherUsage usage = MesherUsage::Untouched;

  MesherEdge& root();
  const MesherEdge& root() const;
  // The start and end vertex of the use in its direction of travel (null without vertices).
  MesherVertexRef startVertex() const;
  MesherVertexRef endVertex() const;
};

using MesherEdgeRef = std::shared_ptr<MesherEdge>;

// A new use of the edge running the other way: same source and index, vertices reversed.
GEOMBRIDGE_API MesherEdgeRef makeReversedTwin(const MesherEdgeRef& use);

struct GEOMBRIDGE_API MesherFace {
  TopoDS_Face source;
  // The surface kind of the face object (9 plane; 0 without surface).
  int surfaceKind = 0;
  FaceProperties properties;
  std::vector<MesherEdgeRef> boundary;
  std::vector<MesherVertexRef> internalPoints;
  std::vector<MesherEdgeRef> internalCurves;
  std::vector<MesherVertexRef> triangleCorners;
  double coarseness = 1.0;
  std::uint64_t index = 0;
  bool boundsVolume = false;

  void setCoarseness(double c);
};

using MesherFaceRef = std::shared_ptr<MesherFace>;

struct GEOMBRIDGE_API MesherVolume {
  TopoDS_Shape source;
  FaceProperties properties;
  std::vector<MesherFaceRef> faces;
  std::vector<MesherFaceRef> internalSurfaces;
  std::vector<MesherEdgeRef> internalCurves;
  std::vector<MesherVertexRef> internalPoints;
  double coarseness = 1.0;
  std::uint64_t index = 0;
};

using MesherVolumeRef = std::shared_ptr<MesherVolume>;

class GEOMBRIDGE_API MesherData {
public:
  MesherData();
  ~MesherData();
  MesherData(const MesherData&) = delete;
  MesherData& operator=(const MesherData&) = delete;

  // The add operations take the coarseness requested for the object. Objects without a shape add
  // nothing; exceptions of the kernel pass to the caller.
  void addPoint(WObject* object, double c);
  void refinePoints(WObject* object, double c);
  void addCurve(WObject* object, double c);
  void addPolyCurve(WObject* object, double c);
  void addShape(WObject* object, double c);
  void addVolume(WObject* object, double c);
  MesherFaceRef addFace(WFace* face, double c);
  MesherEdgeRef addEdge(const WEdge* edge, double c);

  MesherVertexRef findOrCreateVertex(double x, double y, double z, double c);
  MesherVertexRef findOrCreateSoftVertex(double x, double y, double z, double c);
  MesherEdgeRef findOrCreateEdge(const WEdge* edge);

  // Completes, sorts and numbers the model before it is written.
  void prepare();

  double unit = 1.0;
  SpatialSet<MesherVertex> vertexSet{mesher::VertexGridCell};
  SpatialSet<MesherEdge> edgeSet;
  SpatialSet<MesherFace> faceSet;
  std::vector<MesherVolumeRef> volumes;
  std::vector<MesherVertexRef> explicitPoints;
  std::vector<std::vector<MesherEdgeRef>> curveGroups;
  std::vector<std::vector<MesherFaceRef>> surfaceGroups;
  std::vector<MesherVolumeRef> linkVolumes;
  std::vector<std::unique_ptr<WEdge>> ownedEdges;

private:
  void addFaceInternalVertices(MesherFace& face, double c);
};

// The vertex of the set at the point (box selection with the point enlarged by 1e-7, then the
// first candidate whose squared distance is below 1e-7); null when none.
GEOMBRIDGE_API MesherVertexRef findVertexAtPoint(const SpatialSet<MesherVertex>& set, const gp_Pnt& point);
// The vertex at the point, or a new soft one with the next index; the size factor is applied.
GEOMBRIDGE_API MesherVertexRef getOrCreateVertex(MesherData& data, double x, double y, double z, double sizeFactor);
GEOMBRIDGE_API void appendVertex(MesherFace& face, const MesherVertexRef& vertex);
// Appends three shared soft vertices per non-degenerate triangle of the face object's mesh, in the
// orientation of the face; nothing without a shape or mesh.
GEOMBRIDGE_API void addFaceMeshVertices(MesherData& data, MesherFace& face, WObject* faceObject, double sizeFactor);

// The box of a shape (triangulation used).
GEOMBRIDGE_API Bnd_Box shapeBox(const TopoDS_Shape& shape);

// The boundaries of a face: inner loops of the face object, closed loops spliced into the
// boundary, internal curves absorbed as slits where they enter the face.
GEOMBRIDGE_API void addInnerLoops(MesherData& data, MesherFace& face, WFace* faceObject, double c);
GEOMBRIDGE_API void spliceLoop(MesherFace& face, const std::vector<MesherEdgeRef>& loop);
GEOMBRIDGE_API void absorbInternalCurves(MesherFace& face);
// 0 when the candidate lies strictly inside the sector swept clockwise about the normal from d0 to
// d1, 1 outside, 2 along d0, 3 along d1.
GEOMBRIDGE_API int classifyDirection(const gp_Vec& d0, const gp_Vec& d1, const gp_Vec& normal, const gp_Vec& d2);
GEOMBRIDGE_API bool tangentAt(const MesherEdge& use, bool atStart, gp_Vec& tangent);
GEOMBRIDGE_API bool tangentNear(const MesherEdge& use, bool atStart, gp_Vec& tangent);
GEOMBRIDGE_API bool isEnteringFace(const MesherFace& face, const MesherEdge& candidate, bool atStart,
                                   std::size_t position);

// The order of the entities: from the top down, then along y and x; ties by the larger measure.
GEOMBRIDGE_API bool compareVertices(const MesherVertexRef& a, const MesherVertexRef& b);
GEOMBRIDGE_API bool compareEdges(const MesherEdgeRef& a, const MesherEdgeRef& b);
GEOMBRIDGE_API bool compareFaces(const MesherFaceRef& a, const MesherFaceRef& b);
// A point inside the face: the first facet centre that projects into the face, else the face's
// centre of mass. A face on a discrete surface gives the centre of its largest triangle.
GEOMBRIDGE_API gp_Pnt faceSamplePoint(MesherFace& face);
// A new polygon with the same nodes, parameters (when the source has them) and deflection.
GEOMBRIDGE_API Handle(Poly_PolygonOnTriangulation) copyPolygonOnTriangulation(
    const Handle(Poly_PolygonOnTriangulation)& source);

}  // namespace qvx
