/*
 * Builds edges, wires and swept shapes with Open CASCADE, heals shapes into solids, and answers
 * questions about edges, wires, faces and vertices. The builders check the kernel's outcome and
 * throw std::logic_error on failure, while many of the queries report failure through false or an
 * empty result. Point queries on faces start from a triangle of the face's existing mesh, so a
 * face has to be meshed with parameter nodes before they can succeed. VertexBoxSet gathers
 * vertices for containsCoincidentVertex, which narrows the candidates by box and then compares
 * them exactly.
 */
#include "geombridge/ShapeUtils.h"

#include "geombridge/DiscreteFaceQueries.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/TextForm.h"
#include "geombridge/Tolerances.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wire.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace qvx {

namespace shape_utils_detail {

// The linear confusion tolerance: identical points, zero lengths, vertex boxes.
constexpr double LinearTolerance = tolerance::Linear3D;
// Vertices a box set lets wait outside its tree before the tree is rebuilt (at least).
constexpr std::size_t WaitingVertices = 64;
// Compared with a squared distance, so 1e-10 lets a box corner move by up to 1e-5.
constexpr double SquaredCornerShift = 1e-10;
constexpr double ParameterPrecision = tolerance::Linear3D;
constexpr double NormalSinTolerance = tolerance::Angular;
// A multiple of the face's own tolerance: a face of tolerance 1e-7 gets a step of 1e-6, which
// takes the point clear of the face's tolerance zone.
constexpr double BehindFaceTolerances = 10.0;

// Asks IsDone before Edge, because the kernel's builder raises its own exception when the edge of
// an unfinished build is requested. Callers thus see a single kind of error.
TopoDS_Edge checkedEdge(BRepBuilderAPI_MakeEdge& maker) {
  if (!maker.IsDone() || maker.Edge().IsNull()) throw std::logic_error("Edgebuilder failed.");
  return maker.Edge();
}

// The edge's 3D curve in global coordinates with its parameter range; null without one.
Handle(Geom_Curve) edgeCurve(const TopoDS_Edge& edge, double& first, double& last) {
  first = last = 0.0;
  if (edge.IsNull()) return Handle(Geom_Curve)();
  return BRep_Tool::Curve(edge, first, last);
}

// The curve type over the edge's own range; nothing without a 3D curve.
std::optional<GeomAbs_CurveType> rangeCurveType(const TopoDS_Edge& edge) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = edgeCurve(edge, first, last);
  if (curve.IsNull()) return std::nullopt;
  return GeomAdaptor_Curve(curve, first, last).GetType();
}

// Compares only the two extreme corners, which fix an axis-aligned box completely. The boxes may
// be taken from the triangulation where there is one.
bool boxCornersAgree(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  Bnd_Box boxA, boxB;
  BRepBndLib::Add(a, boxA, Standard_True);
  BRepBndLib::Add(b, boxB, Standard_True);
  // A void box has no corners and asking for them raises an exception, so this case is settled
  // first: two void boxes agree, a void and a filled one do not.
  if (boxA.IsVoid() || boxB.IsVoid()) return boxA.IsVoid() && boxB.IsVoid();
  return boxA.CornerMin().SquareDistance(boxB.CornerMin()) <= SquaredCornerShift &&
         boxA.CornerMax().SquareDistance(boxB.CornerMax()) <= SquaredCornerShift;
}

// The solid to put in place of a healed child; null when none can be made.
TopoDS_Shape solidFromHealedChild(const TopoDS_Shape& healed) {
  // Healing can turn a solid into a bare shell; that shell is wrapped into a solid again.
  if (healed.ShapeType() == TopAbs_SHELL) {
    BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(healed));
    if (!maker.IsDone()) return TopoDS_Shape();
    return maker.Solid();
  }
  // All shells found at any depth of the compound go into one solid, not into one solid each. A
  // compound without shells yields null, and the healed child then stays as it is.
  if (healed.ShapeType() == TopAbs_COMPOUND) {
    BRepBuilderAPI_MakeSolid maker;
    int shells = 0;
    for (TopExp_Explorer explorer(healed, TopAbs_SHELL); explorer.More(); explorer.Next(), ++shells)
      maker.Add(TopoDS::Shell(explorer.Current()));
    if (shells == 0 || !maker.IsDone()) return TopoDS_Shape();
    return maker.Solid();
  }
  // Any other type, including a child that is still a solid, needs no replacement and is answered
  // with null.
  return TopoDS_Shape();
}

// The (u, v) of the point's projection on the face's surface and the point's distance from it;
// nothing when the projection fails. A face on a discrete surface is projected on its own
// triangles, which the kernel's projection cannot follow.
std::optional<std::pair<gp_Pnt2d, double>> projectOnFaceSurface(const TopoDS_Face& face, const gp_Pnt& point) {
  if (isOnDiscreteSurface(face)) {
    const std::optional<DiscreteFaceNearest> nearest = nearestPointOnFaceTriangles(face, point);
    if (!nearest.has_value()) return std::nullopt;
    return std::pair{nearest->uv, nearest->distance};
  }
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return std::nullopt;
  ShapeAnalysis_Surface analysis(surface);
  const gp_Pnt2d uv = analysis.ValueOfUV(point, ParameterPrecision);
  // Gap belongs to the latest ValueOfUV call on this object, so it has to be read after the
  // projection.
  return std::pair{uv, analysis.Gap()};
}

// The healing steps that cut or move edges where the wires of a face cross in its parameter plane
// do not apply to faces on discrete surfaces: their edges are the border of their own triangles,
// which the conversion of the triangles has checked. On far-flung coordinates these steps'
// intersections of the poly-line parameter curves also run without bound. A shape that holds such
// faces is healed without them.
void skipCrossingFixesOnDiscreteFaces(const TopoDS_Shape& shape, ShapeFix_Shape& fixer) {
  // Has to run before the fixer's Perform, which reads these modes. A mode of 0 switches the step
  // off; the remaining healing steps keep their settings.
  if (!hasDiscreteFaces(shape)) return;
  fixer.FixWireTool()->FixSelfIntersectionMode() = 0;
  fixer.FixFaceTool()->FixIntersectingWiresMode() = 0;
  fixer.FixFaceTool()->FixLoopWiresMode() = 0;
  fixer.FixFaceTool()->FixSplitFaceMode() = 0;
}

}  // namespace shape_utils_detail

ShapeUtils& ShapeUtils::operator=(const ShapeUtils&) { return *this; }
ShapeUtils& ShapeUtils::operator=(ShapeUtils&&) { return *this; }

TopoDS_Edge ShapeUtils::createEdge(const gp_Pnt& first, const gp_Pnt& last) {
  // Points closer than the tolerance are refused before the builder sees them; a distance of
  // exactly the tolerance is still accepted.
  if (first.Distance(last) < shape_utils_detail::LinearTolerance)
    throw std::logic_error("Edge cannot be created from identical points.");
  BRepBuilderAPI_MakeEdge maker(first, last);
  return shape_utils_detail::checkedEdge(maker);
}

// Uses the given vertices themselves, so edges built from the same vertex are joined topologically
// and not merely by position.
TopoDS_Edge ShapeUtils::createEdge(const TopoDS_Vertex& first, const TopoDS_Vertex& last) {
  BRepBuilderAPI_MakeEdge maker(first, last);
  return shape_utils_detail::checkedEdge(maker);
}

// Catches everything, so kernel exceptions also become an empty result. Callers use this to skip
// points that lie too close together.
std::optional<TopoDS_Edge> ShapeUtils::tryCreateEdge(const gp_Pnt& first, const gp_Pnt& last) {
  try {
    return createEdge(first, last);
  } catch (...) {
    return std::nullopt;
  }
}

// The edges are passed as one list, which lets the wire builder connect them without their being
// in sequence. Edges that cannot be joined into one wire make the call throw.
TopoDS_Wire ShapeUtils::createWire(const std::vector<TopoDS_Edge>& edges) {
  TopTools_ListOfShape list;
  for (const TopoDS_Edge& edge : edges) list.Append(edge);
  BRepBuilderAPI_MakeWire maker;
  maker.Add(list);
  if (!maker.IsDone() || maker.Wire().IsNull()) throw std::logic_error("Wirebuilder failed.");
  return maker.Wire();
}

TopoDS_Wire ShapeUtils::createWire(const TopoDS_Edge& edge) { return createWire(std::vector<TopoDS_Edge>{edge}); }

// Makes one vertex per point and lets neighbouring edges share it. Equal points in a row make the
// edge builder fail, so the call throws.
TopoDS_Wire ShapeUtils::createWire(const std::vector<gp_Pnt>& points, bool closed) {
  if (points.size() < 2) throw std::logic_error("At least two points are required to build a wire.");
  std::vector<TopoDS_Vertex> vertices;
  vertices.reserve(points.size() + 1);
  for (const gp_Pnt& point : points) vertices.push_back(BRepBuilderAPI_MakeVertex(point).Vertex());
  // Repeats the first vertex itself, not a copy at the same place, so that the wire closes
  // topologically. Four points give five entries and four edges when closed, three edges when
  // open.
  if (closed) vertices.push_back(vertices.front());
  std::vector<TopoDS_Edge> edges;
  for (std::size_t i = 1; i < vertices.size(); ++i) edges.push_back(createEdge(vertices[i - 1], vertices[i]));
  return createWire(edges);
}

// The radius test is written as a negated comparison so that a radius that is not a number is
// refused along with those that are too small.
TopoDS_Wire ShapeUtils::createCircleWire(const gp_Pnt& centre, const gp_Dir& normal, double radius) {
  const gp_Circ circle(gp_Ax2(centre, normal), radius);
  // Open CASCADE's edge builder makes an edge of length 0 from a circle of radius 0; such a
  // circle is no edge.
  if (!(radius >= shape_utils_detail::LinearTolerance)) throw std::logic_error("Edgebuilder failed.");
  BRepBuilderAPI_MakeEdge maker(circle);
  return createWire(shape_utils_detail::checkedEdge(maker));
}

// The two false flags leave the profile where it stands: it is neither moved into contact with the
// spine nor turned square to it. The result has no end caps, since the pipe is not asked to become
// a solid.
TopoDS_Shape ShapeUtils::sweepWire(const TopoDS_Wire& profile, const TopoDS_Wire& spine) {
  BRepOffsetAPI_MakePipeShell pipe(spine);
  pipe.Add(profile, Standard_False, Standard_False);
  pipe.Build();
  // Both the build flag and the pipe status are checked, and any status other than done is a
  // failure.
  if (!pipe.IsDone() || pipe.GetStatus() != BRepBuilderAPI_PipeDone) throw std::logic_error("Sweeper failed.");
  return pipe.Shape();
}

// Heals the shape, then restores solids that healing has reduced to shells. Only direct children
// of the shape are looked at: a lone solid has shells as children, so nothing is replaced for it
// and its healed form is returned. A null shape comes back unchanged.
TopoDS_Shape makeSolidFromShells(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return shape;
  ShapeFix_Shape fixer(shape);
  shape_utils_detail::skipCrossingFixesOnDiscreteFaces(shape, fixer);
  fixer.Perform();
  const TopoDS_Shape healed = fixer.Shape();
  Handle(ShapeBuild_ReShape) reshaper = new ShapeBuild_ReShape();
  // Input and healed children are paired purely by position, and the loop ends with the shorter of
  // the two sequences.
  TopoDS_Iterator input(shape, Standard_True, Standard_True);
  TopoDS_Iterator output(healed, Standard_True, Standard_True);
  for (; input.More() && output.More(); input.Next(), output.Next()) {
    if (input.Value().ShapeType() != TopAbs_SOLID) continue;
    // Guards the pairing: if healing has dropped or added a child, the positions shift, and a
    // child with a different box must not be replaced on account of this solid.
    if (!shape_utils_detail::boxCornersAgree(input.Value(), output.Value())) continue;
    const TopoDS_Shape solid = shape_utils_detail::solidFromHealedChild(output.Value());
    // Replacements are only recorded here, so the healed shape stays intact while its iterator is
    // running; Apply carries them out after the loop.
    if (!solid.IsNull()) reshaper->Replace(output.Value(), solid);
  }
  return reshaper->Apply(healed, TopAbs_COMPSOLID);
}

// Writes a topological copy made without the mesh, so display triangulation does not end up in the
// text and the caller's shape is left untouched. The geometry is shared, not copied. A failed copy
// gives an empty string.
std::string shapeToBRepText(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return writeBRepText(shape);
  BRepBuilderAPI_Copy copier(shape, Standard_False, Standard_False);
  if (!copier.IsDone()) return {};
  return writeBRepText(copier.Shape());
}

// The number is the value of GeomAbs_CurveType: a straight edge gives 0, a circular one 1. An edge
// without a 3D curve, such as a degenerated one at a sphere's pole, gives NoEdgeCurve, whereas a
// null edge throws.
int getEdgeCurveType(const TopoDS_Edge& edge) {
  if (edge.IsNull()) throw std::invalid_argument("Cannot get type of null edge");
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = shape_utils_detail::edgeCurve(edge, first, last);
  if (curve.IsNull()) return NoEdgeCurve;
  return static_cast<int>(GeomAdaptor_Curve(curve).GetType());
}

// The midpoint is taken in parameter, not in length, so on a B-spline it need not halve the edge.
gp_Pnt getEdgeMidPoint(const TopoDS_Edge& edge) {
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = shape_utils_detail::edgeCurve(edge, first, last);
  // An edge without a 3D curve has no parameter to halve, so its first vertex stands for it.
  if (curve.IsNull()) return BRep_Tool::Pnt(TopExp::FirstVertex(edge));
  // On a periodic curve the end may lie past the seam. A circle's range from 3π/2 to π/2 becomes
  // 3π/2 to 5π/2, with the middle at 2π; averaging the raw values would give π, on the opposite
  // side.
  if (curve->IsPeriodic()) {
    ElCLib::AdjustPeriodic(curve->FirstParameter(), curve->LastParameter(), shape_utils_detail::ParameterPrecision,
                           first, last);
  } else if (first > last) {
    std::swap(first, last);
  }
  return curve->Value((first + last) / 2.0);
}

// Succeeds only for straight edges and leaves the outputs untouched otherwise. The direction
// follows the edge's orientation, but the two points follow the curve's parameter. A reversed edge
// whose line runs from (0,0,0) to (5,0,0) gives direction (-1,0,0) with first still at (0,0,0).
bool getEdgeEndsAndStartTangent(const TopoDS_Shape& shape, gp_Dir& direction, gp_Pnt& first, gp_Pnt& last) {
  const TopoDS_Edge& edge = TopoDS::Edge(shape);
  double f = 0, l = 0;
  Handle(Geom_Curve) curve = shape_utils_detail::edgeCurve(edge, f, l);
  if (curve.IsNull() || GeomAdaptor_Curve(curve, f, l).GetType() != GeomAbs_Line) return false;
  gp_Pnt start;
  gp_Vec derivative;
  curve->D1(f, start, derivative);
  if (edge.Orientation() == TopAbs_REVERSED) derivative.Reverse();
  direction = gp_Dir(derivative);
  first = start;
  last = curve->Value(l);
  return true;
}

// An edge without a 3D curve makes the answer false, while an empty list of edges makes it true.
bool consistsOfLinesAndArcs(const TopoDS_Shape& shape) {
  for (const TopoDS_Shape& edge : getOrderedEdges(shape)) {
    const std::optional<GeomAbs_CurveType> type = shape_utils_detail::rangeCurveType(TopoDS::Edge(edge));
    if (!type || (*type != GeomAbs_Line && *type != GeomAbs_Circle)) return false;
  }
  return true;
}

bool isFreeFormEdge(const TopoDS_Edge& edge) {
  const std::optional<GeomAbs_CurveType> type = shape_utils_detail::rangeCurveType(edge);
  return type && (*type == GeomAbs_BezierCurve || *type == GeomAbs_BSplineCurve);
}

// Compares two listings of the same wire: its ordered edges and those reached by following
// connections. They agree only if the edges are connected in sequence, with none left out.
// Coinciding end vertices and a real length complete the test.
bool isProperClosedWire(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return false;
  const ShapeArray ordered = getOrderedEdges(shape);
  const ShapeArray explored = getWireEdgesInConnectionOrder(TopoDS::Wire(shape));
  // Equal sizes are also what makes the indexed access to both lists valid in the loop below.
  if (ordered.size() != explored.size()) return false;
  // IsEqual includes location and orientation, so the same edge run the other way counts as a
  // difference.
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (!ordered[i].IsEqual(explored[i])) return false;
  if (!areVerticesCoincident(getLastVertex(shape), getFirstVertex(shape), 0.0)) return false;
  // Rules out a wire that closes only because it has shrunk to a point.
  return getWireLength(TopoDS::Wire(shape)) > shape_utils_detail::LinearTolerance;
}

// Surfaces of a class the adaptor does not recognise are reported as GeomAbs_OtherSurface and do
// not count, whatever their continuity. One matching face is enough.
bool hasC0NonDiscreteFace(const TopoDS_Shape& shape) {
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE)) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(face));
    if (surface.IsNull()) continue;
    if (surface->Continuity() == GeomAbs_C0 && GeomAdaptor_Surface(surface).GetType() != GeomAbs_OtherSurface)
      return true;
  }
  return false;
}

// Keeps the first of each group of coincident vertices. Each candidate is compared with all those
// kept so far, so the cost grows with the square of their number.
std::vector<TopoDS_Vertex> collectInternalVertices(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Vertex> internal;
  for (const TopoDS_Shape& vertex : collectSubShapes(shape, TopAbs_VERTEX)) {
    if (vertex.Orientation() != TopAbs_INTERNAL) continue;
    const TopoDS_Vertex& candidate = TopoDS::Vertex(vertex);
    const bool known = std::any_of(internal.begin(), internal.end(), [&](const TopoDS_Vertex& held) {
      return areVerticesCoincident(held, candidate, 0.0);
    });
    if (!known) internal.push_back(candidate);
  }
  return internal;
}

// Gives each internal vertex of a face its parameters on that face. The vertices are shared with
// the caller's shape, which is therefore modified in place. The first vertex that cannot be placed
// ends the call with false, and the vertices handled before it keep their update.
bool attachInternalVerticesToFaces(const TopoDS_Shape& shape) {
  BRep_Builder builder;
  for (const TopoDS_Shape& faceShape : collectSubShapes(shape, TopAbs_FACE)) {
    const TopoDS_Face& face = TopoDS::Face(faceShape);
    for (const TopoDS_Shape& vertexShape : collectSubShapes(face, TopAbs_VERTEX)) {
      if (vertexShape.Orientation() != TopAbs_INTERNAL) continue;
      const TopoDS_Vertex& vertex = TopoDS::Vertex(vertexShape);
      if (vertex.IsNull() || face.IsNull()) return false;
      // The most generous of the three tolerances decides how far the vertex may lie from the
      // surface.
      const double tolerance =
          std::max({BRep_Tool::Tolerance(vertex), BRep_Tool::Tolerance(face), shape_utils_detail::LinearTolerance});
      const std::optional<std::pair<gp_Pnt2d, double>> projection =
          shape_utils_detail::projectOnFaceSurface(face, BRep_Tool::Pnt(vertex));
      // The negated comparison also refuses a distance that is not a number.
      if (!projection.has_value() || !(projection->second <= tolerance)) return false;
      const gp_Pnt2d& uv = projection->first;
      builder.UpdateVertex(vertex, uv.X(), uv.Y(), face, shape_utils_detail::LinearTolerance);
      cleanTriangulationKeepingDiscreteFaces(face);
    }
  }
  return true;
}

// Averages the parameters of a triangle's three corners, which gives a point inside that triangle.
// Corners at (0,0), (3,0) and (0,3) give (1,1). Without a mesh that has parameter nodes the call
// fails and leaves u and v alone.
bool getFaceTriangleCentroidUV(const TopoDS_Face& face, double& u, double& v, bool middle) {
  if (face.IsNull()) return false;
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
  if (triangulation.IsNull() || triangulation->NbTriangles() == 0 || !triangulation->HasUVNodes()) return false;
  const int count = triangulation->NbTriangles();
  int a = 0, b = 0, c = 0;
  // Triangles are numbered from 1. With middle set, 10 triangles give number 6 and a single one
  // gives 1, so the index stays within the count.
  triangulation->Triangle(middle ? count / 2 + 1 : 1).Get(a, b, c);
  const gp_XY sum = triangulation->UVNode(a).XY() + triangulation->UVNode(b).XY() + triangulation->UVNode(c).XY();
  u = sum.X() / 3.0;
  v = sum.Y() / 3.0;
  return true;
}

// Moves from a point on the surface against the face's outward normal, which for a face of a solid
// leads into the material.
bool getPointBehindFace(const TopoDS_Face& face, bool middle, gp_Pnt& point) {
  double u = 0, v = 0;
  if (!getFaceTriangleCentroidUV(face, u, v, middle)) return false;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  gp_Dir normal, du, dv;
  if (!getSurfaceFrameAt(GeomAdaptor_Surface(surface), u, v, normal, du, dv, shape_utils_detail::NormalSinTolerance))
    return false;
  const double step = shape_utils_detail::BehindFaceTolerances * BRep_Tool::Tolerance(face);
  // The surface normal ignores the face's orientation. On a forward face it points outward and is
  // followed backwards; on a reversed face it already points inward and is followed as it is.
  const double sense = face.Orientation() == TopAbs_REVERSED ? 1.0 : -1.0;
  point = surface->Value(u, v).Translated(gp_Vec(normal) * (sense * step));
  return true;
}

// Looks at the first face only and takes its first triangle; if that face yields no point, no
// other face is tried.
bool getPointBehindFirstFace(const TopoDS_Shape& shape, gp_Pnt& point) {
  if (shape.IsNull()) return false;
  TopExp_Explorer faces(shape, TopAbs_FACE);
  if (!faces.More()) return false;
  return getPointBehindFace(TopoDS::Face(faces.Current()), false, point);
}

// Evaluates the surface at the centroid's parameters, so the point lies on the true surface and
// not on the flat triangle. It takes the middle triangle, unlike getPointBehindFirstFace.
bool getPointOnFirstFace(const TopoDS_Shape& shape, gp_Pnt& point) {
  if (shape.IsNull()) return false;
  TopExp_Explorer faces(shape, TopAbs_FACE);
  if (!faces.More()) return false;
  const TopoDS_Face& face = TopoDS::Face(faces.Current());
  double u = 0, v = 0;
  if (!getFaceTriangleCentroidUV(face, u, v, true)) return false;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  point = surface->Value(u, v);
  return true;
}

VertexBoxSet::VertexBoxSet() : FTree(new BOPTools_BoxTree()) {}

// Only appends, so an index already stored in the tree keeps naming the same vertex. The tree
// learns of the vertex later, in select.
void VertexBoxSet::add(const TopoDS_Vertex& vertex) { FVertices.push_back(vertex); }

// Returns the vertices in a cube of half-width margin around the point, so those near its corners
// may be farther away than margin. Although const, it may rebuild the tree and move FInTree, so
// one set must not be queried from several threads at once.
std::vector<TopoDS_Vertex> VertexBoxSet::select(const gp_Pnt& point, double margin) const {
  std::vector<TopoDS_Vertex> found;
  if (FVertices.empty()) return found;
  const std::size_t waiting = FVertices.size() - FInTree;
  // Rebuilding for each new vertex would be costly, so some may wait. With an empty tree the 65th
  // waiting vertex triggers a rebuild; with 800 in the tree the limit is 800 / 8 = 100, and the
  // 101st does.
  if (waiting > std::max<std::size_t>(shape_utils_detail::WaitingVertices, FInTree / 8)) {
    for (std::size_t i = FInTree; i < FVertices.size(); ++i) {
      const gp_Pnt corner = BRep_Tool::Pnt(FVertices[i]);
      const BVH_Vec3d at(corner.X(), corner.Y(), corner.Z());
      FTree->Add(static_cast<int>(i), BVH_Box<double, 3>(at, at));
    }
    FTree->Build();
    // From here on, indices below FInTree are found through the tree and the rest by the loop at
    // the end. The mark has to match what was added, or vertices would be missed or reported
    // twice.
    FInTree = FVertices.size();
  }
  const BVH_Box<double, 3> query(BVH_Vec3d(point.X() - margin, point.Y() - margin, point.Z() - margin),
                                 BVH_Vec3d(point.X() + margin, point.Y() + margin, point.Z() + margin));
  if (FInTree > 0) {
    BOPTools_BoxTreeSelector selector;
    selector.SetBVHSet(FTree.get());
    selector.SetBox(query);
    selector.Select();
    for (const int index : selector.Indices()) found.push_back(FVertices[static_cast<std::size_t>(index)]);
  }
  // Vertices still waiting are tested one by one against the same box, so a vertex can be found as
  // soon as it has been added.
  for (std::size_t i = FInTree; i < FVertices.size(); ++i) {
    const gp_Pnt corner = BRep_Tool::Pnt(FVertices[i]);
    const BVH_Vec3d at(corner.X(), corner.Y(), corner.Z());
    if (!query.IsOut(at, at)) found.push_back(FVertices[i]);
  }
  return found;
}

// A null set counts as empty. The box search only preselects; areVerticesCoincident makes the
// decision.
bool containsCoincidentVertex(const VertexBoxSet* vertices, const TopoDS_Vertex& vertex) {
  if (vertices == nullptr || vertex.IsNull()) return false;
  for (const TopoDS_Vertex& candidate : vertices->select(BRep_Tool::Pnt(vertex), shape_utils_detail::LinearTolerance))
    if (areVerticesCoincident(candidate, vertex, 0.0)) return true;
  return false;
}

}  // namespace qvx
