/*
 * Builds the vertices, curves and edges of faces on discrete surfaces, and solids from such faces.
 * The base factory hands out one vertex per point. The single-surface variant makes a new curve
 * and edge for every request, while the grouped one recognises a point sequence in either
 * direction, so that neighbouring faces get the same edge. buildVolumeFromSurfaces() runs all
 * faces of a volume through one grouped factory and closes them with makeSolidFromFaceList(). The
 * remaining functions read surface and volume names out of a tagged name.
 */
#include "geombridge/InternalShapesFactory.h"

#include "geombridge/DiscreteSurfaceConversion.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ShapeUtils.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Shell.hxx>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <stdexcept>

namespace qvx {

namespace internal_shapes_factory_detail {

std::vector<gp_Pnt> toVector(const NCollection_Array1<gp_Pnt>& points) {
  std::vector<gp_Pnt> result;
  result.reserve(static_cast<std::size_t>(points.Length()));
  // An NCollection_Array1 can start at any index, so its own bounds are used.
  for (int i = points.Lower(); i <= points.Upper(); ++i) result.push_back(points(i));
  return result;
}

// The edge over the whole poly-line: its vertices sit on the curve's first and last points, so
// the parameters are the curve's own ends (no projection onto a C0 curve).
TopoDS_Edge makeForwardEdge(const EdgeRequest& request) {
  if (request.orientation != TopAbs_FORWARD)
    throw std::logic_error("An edge other than TopAbs_FORWARD was encountered while building the contour.");
  BRepBuilderAPI_MakeEdge maker(request.curve, request.firstVertex, request.lastVertex, request.curve->FirstParameter(),
                                request.curve->LastParameter());
  return maker.Edge();
}

}  // namespace internal_shapes_factory_detail

// Orders by X, then Y, then Z, so (1, 2, 3) comes before (1, 2, 4). The comparison is exact:
// points that differ in the last bit are different keys. A tolerance here would break the
// consistent ordering that a map needs.
bool PointOrder::operator()(const gp_Pnt& a, const gp_Pnt& b) const {
  if (a.X() != b.X()) return a.X() < b.X();
  if (a.Y() != b.Y()) return a.Y() < b.Y();
  return a.Z() < b.Z();
}

// A shorter sequence comes first whatever its coordinates; only equal lengths are compared point
// by point. Equal sequences give false both ways, which makes them one key.
bool comparePointSequences(const std::vector<gp_Pnt>& a, const std::vector<gp_Pnt>& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  const PointOrder less;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (less(a[i], b[i])) return true;
    if (less(b[i], a[i])) return false;
  }
  return false;
}

// ---- InternalShapesFactory ----

InternalShapesFactory::InternalShapesFactory() = default;
InternalShapesFactory::~InternalShapesFactory() = default;

// Edges are connected in the kernel by sharing a vertex, not by lying on the same spot, so a point
// asked for again must yield the vertex made the first time.
TopoDS_Vertex InternalShapesFactory::getVertex(const gp_Pnt& point) {
  const auto found = vertices.find(point);
  if (found != vertices.end()) return found->second;
  const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(point).Vertex();
  vertices.emplace(point, vertex);
  return vertex;
}

// ---- InternalShapesFactory_SingleSurface ----

InternalShapesFactory_SingleSurface::InternalShapesFactory_SingleSurface() = default;
InternalShapesFactory_SingleSurface::~InternalShapesFactory_SingleSurface() = default;

CurveRef InternalShapesFactory_SingleSurface::makeCurve(const NCollection_Array1<gp_Pnt>& points) {
  return {new Geom_QVX_PolyLine(points), TopAbs_FORWARD};
}

TopoDS_Edge InternalShapesFactory_SingleSurface::makeEdge(const EdgeRequest& request) {
  return internal_shapes_factory_detail::makeForwardEdge(request);
}

// ---- InternalShapesFactory_GroupedSurfaces ----

InternalShapesFactory_GroupedSurfaces::InternalShapesFactory_GroupedSurfaces() = default;
InternalShapesFactory_GroupedSurfaces::~InternalShapesFactory_GroupedSurfaces() = default;

// If one face asks for A, B, C, the curve is stored and returned as FORWARD. When its neighbour
// asks for C, B, A, the first lookup misses, the reversed one hits, and the same curve comes back
// as REVERSED.
CurveRef InternalShapesFactory_GroupedSurfaces::makeCurve(const NCollection_Array1<gp_Pnt>& points) {
  std::vector<gp_Pnt> sequence = internal_shapes_factory_detail::toVector(points);
  if (const auto found = curves.find(sequence); found != curves.end()) return {found->second, TopAbs_FORWARD};
  const std::vector<gp_Pnt> reversed(sequence.rbegin(), sequence.rend());
  if (const auto found = curves.find(reversed); found != curves.end()) return {found->second, TopAbs_REVERSED};
  Handle(Geom_QVX_PolyLine) curve = new Geom_QVX_PolyLine(points);
  // The sequence is moved away here, so nothing after this line may read it.
  curves.emplace(std::move(sequence), curve);
  return {curve, TopAbs_FORWARD};
}

// Edges are keyed by the address of their curve. For curves from makeCurve() that address stays in
// use as long as the factory lives, because the curve map holds a handle to each.
TopoDS_Edge InternalShapesFactory_GroupedSurfaces::makeEdge(const EdgeRequest& request) {
  switch (request.orientation) {
    case TopAbs_FORWARD: {
      const auto found = edges.find(request.curve.get());
      // A stored edge is returned with the vertices of its first request; those of the present
      // request are not looked at.
      if (found != edges.end()) return found->second;
      const TopoDS_Edge edge = internal_shapes_factory_detail::makeForwardEdge(request);
      edges.emplace(request.curve.get(), edge);
      return edge;
    }
    case TopAbs_REVERSED: {
      const auto found = edges.find(request.curve.get());
      // The FORWARD request has to come first, since only that one creates the edge.
      if (found == edges.end()) throw std::out_of_range("invalid map<K, T> key");
      // Reversed() flips the orientation but keeps the underlying edge, which is what makes two
      // faces share it.
      return TopoDS::Edge(found->second.Reversed());
    }
    default: throw std::logic_error("Unexpected orientation was encountered while building the contour.");
  }
}

// ---- solids and tags ----

std::optional<TopoDS_Shape> buildVolumeFromSurfaces(const std::vector<const SurfaceRecord*>& records,
                                                    const VolumeFaceBuilder& buildFace) {
  // One grouped factory and one corner map for the whole volume, so that the faces share the
  // edges along which they meet.
  InternalShapesFactory_GroupedSurfaces factory;
  CornerStatusMap corners;
  std::vector<TopoDS_Shape> faces;
  for (const SurfaceRecord* record : records) {
    // Records without prepared data or UV points contribute no face and raise no error.
    if (record == nullptr || !record->prepared || !record->prepared->uvPoints) continue;
    const PreparedSurface& surface = *record->prepared;
    const TopoDS_Shape face =
        buildFace ? buildFace(surface, factory, corners)
                  : makeDiscreteSurfaceFace(makeSurfacePoints(surface.points, *surface.uvPoints),
                                            facesToTriangles(surface.triangles), surface.holeLoops, &factory, &corners);
    if (!face.IsNull()) faces.push_back(face);
  }
  return makeSolidFromFaceList(faces);
}

// The faces are only collected into a shell, not sewn, so they connect just where they already
// share edges. Returns nothing for an empty list, a failed solid maker or a null healing result.
std::optional<TopoDS_Shape> makeSolidFromFaceList(const std::vector<TopoDS_Shape>& faces) {
  if (faces.empty()) return std::nullopt;
  TopoDS_Shell shell;
  TopoDS_Builder builder;
  builder.MakeShell(shell);
  for (const TopoDS_Shape& face : faces) builder.Add(shell, face);
  BRepBuilderAPI_MakeSolid maker(shell);
  if (!maker.IsDone()) return std::nullopt;
  // The healing turns a solid whose shell does not close back into a shell; that shell is the
  // result all the same, so the caller can deliver it with its failure message.
  const TopoDS_Shape solid = makeSolidFromShells(maker.Shape());
  if (solid.IsNull()) return std::nullopt;
  // The healing may rebuild faces without the triangles that carry their area and volume; a face
  // on a discrete surface gets its own triangles again.
  for (TopExp_Explorer explorer(solid, TopAbs_FACE); explorer.More(); explorer.Next()) {
    const TopoDS_Face& face = TopoDS::Face(explorer.Current());
    TopLoc_Location location;
    // Nothing has to be put back into the solid, because the explored face shares its underlying
    // data with it.
    if (isOnDiscreteSurface(face) && BRep_Tool::Triangulation(face, location).IsNull())
      attachDiscreteTriangulation(face);
  }
  return solid;
}

// Reads "_surface:top _volume:box" as tag 0 with "top" and tag 2 with "box". The tag number is the
// position in Keys, and parseSurfaceTags() looks the tags up by it, so the order of the keys is
// fixed.
std::map<int, std::string> parseNameTags(const std::string& name) {
  static const char* const Keys[] = {"_surface", "_vsurface", "_volume"};
  std::vector<std::string> words;
  boost::algorithm::split(words, name, boost::algorithm::is_any_of(" "), boost::algorithm::token_compress_on);
  std::map<int, std::string> tags;
  for (const std::string& word : words) {
    std::vector<std::string> parts;
    boost::algorithm::split(parts, word, boost::algorithm::is_any_of(":"), boost::algorithm::token_compress_off);
    // Only words with exactly one colon count: "a" and "_volume:a:b" are skipped, while "_volume:"
    // gives an empty value. When a key occurs twice, the later word wins.
    if (parts.size() != 2) continue;
    for (int tag = 0; tag < 3; ++tag)
      if (parts[0] == Keys[tag]) tags[tag] = parts[1];
  }
  return tags;
}

SurfaceTags parseSurfaceTags(std::uint64_t surfaceNumber, const std::string& name) {
  const std::map<int, std::string> tags = parseNameTags(name);
  SurfaceTags result;
  result.surfaceNumber = surfaceNumber;
  // A name without any tag, such as "wall 3", is kept whole, spaces included.
  if (tags.empty()) {
    result.name = name;
    return result;
  }
  // "_surface" takes precedence over "_vsurface", and only the latter sets kind to 1. With a
  // "_volume" tag alone the name is not assigned.
  if (const auto surface = tags.find(0); surface != tags.end()) {
    result.name = surface->second;
  } else if (const auto marked = tags.find(1); marked != tags.end()) {
    result.kind = 1;
    result.name = marked->second;
  }
  if (const auto volume = tags.find(2); volume != tags.end()) result.volume = SurfaceTags::Volume{0, volume->second};
  return result;
}

}  // namespace qvx
