// The curve and surface strategies of the combiner and the face grouping they use.

#include "geombridge/Combiner.h"

#include "geombridge/FaceMerging.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OrientationAlignment.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/SubObjects.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseShape.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib_MakeSolid.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Vec.hxx>

#include <algorithm>

namespace qvx {

namespace combiner_joining_detail {

// The angle within which a result face's normal agrees with its source face's.
constexpr double NormalsAgreeAngle = 0.001;

// Both ends count as meeting when areVerticesCoincident accepts them; the joint search and the
// branch count share this test, so they agree on what touches.
bool coincide(const TopoDS_Vertex& a, const TopoDS_Vertex& b) { return areVerticesCoincident(a, b, 0.0); }

// IsSame ignores orientation, so a visited face is recognised even when it turns up reversed.
bool holdsSame(const ShapeArray& shapes, const TopoDS_Shape& shape) {
  return std::any_of(shapes.begin(), shapes.end(), [&](const TopoDS_Shape& held) { return held.IsSame(shape); });
}

// IsEqual also compares orientation, so a shape and its reversed twin count as two entries.
bool holdsEqual(const ShapeArray& shapes, const TopoDS_Shape& shape) {
  return std::any_of(shapes.begin(), shapes.end(), [&](const TopoDS_Shape& held) { return held.IsEqual(shape); });
}

TopoDS_Shell shellOfFaces(const TopoDS_Shape& shape) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next())
    builder.Add(shell, explorer.Current());
  return shell;
}

TopoDS_Shape copyWithoutMesh(const TopoDS_Shape& shape) {
  return BRepBuilderAPI_Copy(shape, Standard_True, Standard_False).Shape();
}

}  // namespace combiner_joining_detail

// ---- curves ----

bool WCombiner::isBranchVertex(const TopoDS_Vertex& vertex, const std::vector<std::unique_ptr<CombineItem>>& items) {
  using combiner_joining_detail::coincide;
  // Counts wire ends, not wires, over all items, the two about to be joined included. Two wires
  // meeting at a point give 2, a plain joint; a third gives 3, a branch. A closed wire starting
  // there adds 2 by itself.
  int count = 0;
  for (const std::unique_ptr<CombineItem>& item : items) {
    const TopoDS_Wire wire = TopoDS::Wire(item->shape);
    count += static_cast<int>(coincide(getFirstVertex(wire), vertex));
    count += static_cast<int>(coincide(getLastVertex(wire), vertex));
  }
  return count > 2;
}

bool WCombiner::tryJoinWires(const TopoDS_Shape& first, const TopoDS_Shape& second, TopoDS_Shape& joined,
                             const std::vector<std::unique_ptr<CombineItem>>& items) {
  using combiner_joining_detail::coincide;
  if (first.Closed() || second.Closed()) return false;
  const TopoDS_Vertex ends1[2] = {getFirstVertex(first), getLastVertex(first)};
  const TopoDS_Vertex ends2[2] = {getFirstVertex(second), getLastVertex(second)};
  bool allowed = false;
  for (int a = 0; a < 2 && !allowed; ++a)
    for (int b = 0; b < 2 && !allowed; ++b) allowed = coincide(ends1[a], ends2[b]) && !isBranchVertex(ends1[a], items);
  if (!allowed) return false;
  // The edges go to the maker as one list, so it can connect them in whatever order fits; two
  // wires that touch at their starts need no reversal first.
  TopTools_ListOfShape edges;
  for (const TopoDS_Shape& edge : getOrderedEdges(first)) edges.Append(edge);
  for (const TopoDS_Shape& edge : getOrderedEdges(second)) edges.Append(edge);
  BRepBuilderAPI_MakeWire maker;
  maker.Add(edges);
  if (!maker.IsDone()) return false;
  joined = maker.Wire();
  return true;
}

void WCombiner::joinWires() {
  joinPairs([this](const TopoDS_Shape& first, const TopoDS_Shape& second, TopoDS_Shape& joined) {
    return tryJoinWires(first, second, joined, items);
  });
}

bool WCombiner::combineCurves() {
  // Joining comes before merging, so edges that become neighbours only through a join can be
  // merged too.
  joinWires();
  for (const std::unique_ptr<CombineItem>& item : items) {
    TopoDS_Shape wire = TopoDS::Wire(item->shape);
    mergeWireEdges(wire);
    if (!appendResult(wire, item.get())) return false;
  }
  orderResults();
  status = combiner_status::Done;
  return true;
}

// ---- surfaces ----

void groupConnectedFaces(FaceGrouping& grouping) {
  using namespace combiner_joining_detail;
  // Flood fill over shared edges: each unvisited face seeds a group, and the faces reached through
  // its edges join it. Old groups are dropped first, so the same grouping can be run again.
  grouping.groups.clear();
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  TopExp::MapShapesAndAncestors(grouping.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  ShapeArray visited;
  for (TopExp_Explorer explorer(grouping.shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    const TopoDS_Shape& seed = explorer.Current();
    if (holdsSame(visited, seed)) continue;
    FaceGroup group;
    group.faces.push_back(seed);
    // group.faces doubles as the work queue and grows inside the loop, hence the index: push_back
    // can invalidate iterators.
    for (std::size_t i = 0; i < group.faces.size(); ++i) {
      for (const TopoDS_Shape& edge : getOrderedEdges(group.faces[i])) {
        const TopTools_ListOfShape* faces = edgeFaces.Seek(edge);
        if (faces == nullptr) continue;
        // With the flag set, an edge carrying more than two faces is recorded but not crossed. Its
        // faces still share a group if a path over ordinary edges links them.
        if (grouping.stopAtNonManifoldEdges && faces->Extent() > 2) {
          if (!holdsEqual(group.nonManifoldEdges, edge)) group.nonManifoldEdges.push_back(edge);
          continue;
        }
        for (const TopoDS_Shape& face : *faces)
          if (!holdsEqual(group.faces, face)) group.faces.push_back(face);
      }
    }
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& face : group.faces) {
      builder.Add(compound, face);
      visited.push_back(face);
    }
    group.shape = compound;
    grouping.groups.push_back(std::move(group));
  }
}

// Sews the two shapes and reports whether all faces of the result hang together. Shapes lying
// apart leave two groups and return false, yet sewn is written either way, so the return value has
// to be checked before sewn is used.
bool sewTwoShapes(const TopoDS_Shape& first, const TopoDS_Shape& second, TopoDS_Shape& sewn) {
  BRepBuilderAPI_Sewing sewing(SewingTolerance, Standard_True, Standard_True, Standard_True, Standard_False);
  sewing.Add(first);
  sewing.Add(second);
  sewing.SetFaceMode(Standard_True);
  sewing.SetFloatingEdgesMode(Standard_False);
  // Overrides the last constructor argument, which had switched non-manifold sewing off.
  sewing.SetNonManifoldMode(Standard_True);
  sewing.SetSameParameterMode(Standard_True);
  sewing.SetMinTolerance(tolerance::Linear3D);
  sewing.SetMaxTolerance(NoValue);
  sewing.Perform();
  sewn = sewing.SewedShape();
  FaceGrouping grouping;
  grouping.shape = sewn;
  groupConnectedFaces(grouping);
  return grouping.groups.size() == 1;
}

// Looks for an open border: an edge listed with exactly one face. A box without its lid has four
// such rim edges, a closed box none. A seam edge lists its face twice and so does not count.
bool hasFreeCurveEdge(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  for (const TopoDS_Shape& edge : getOrderedEdges(shape)) {
    const TopTools_ListOfShape* faces = edgeFaces.Seek(edge);
    if (faces == nullptr || faces->Extent() != 1) continue;
    // Edges without a 3D curve are passed over, because a degenerate edge, as at a sphere's pole,
    // has one face yet leaves no opening.
    double first = 0, last = 0;
    if (!BRep_Tool::Curve(TopoDS::Edge(edge), first, last).IsNull()) return true;
  }
  return false;
}

bool makeSolidFromFaces(const TopoDS_Shape& shape, TopoDS_Shape& solid) {
  BRepLib_MakeSolid maker(combiner_joining_detail::shellOfFaces(shape));
  if (!maker.IsDone()) return false;
  solid = makeSolidFromShells(combiner_joining_detail::copyWithoutMesh(maker.Solid()));
  return true;
}

TopoDS_Shape copyFacesAsShell(const TopoDS_Shape& shape) {
  return combiner_joining_detail::copyWithoutMesh(combiner_joining_detail::shellOfFaces(shape));
}

// Parts the shape at its non-manifold edges and tries to turn each part into a solid. Two boxes
// touching along one edge have four faces there, so the fill stops at it and each box becomes a
// group of six faces. Returns true when at least one solid was made; fragments is appended to, not
// cleared.
bool splitIntoFragments(const TopoDS_Shape& shape, ShapeArray& fragments) {
  FaceGrouping grouping;
  grouping.shape = shape;
  grouping.stopAtNonManifoldEdges = true;
  groupConnectedFaces(grouping);
  bool solidMade = false;
  for (const FaceGroup& group : grouping.groups) {
    TopoDS_Shape solid;
    // The test runs on the group alone, so an edge carrying four faces in the whole shape can
    // count two here and is then no border.
    if (hasFreeCurveEdge(group.shape)) {
      fragments.push_back(group.shape);
    } else if (makeSolidFromFaces(group.shape, solid)) {
      fragments.push_back(solid);
      solidMade = true;
    } else {
      fragments.push_back(copyFacesAsShell(group.shape));
    }
  }
  return solidMade;
}

WFace* findSourceFace(const SourcedObject& result, const WFace& face) {
  const TopoDS_Face faceShape = TopoDS::Face(face.getShape());
  for (std::size_t i = 0; i < result.getSourceCount(); ++i) {
    const auto* source = dynamic_cast<const WBaseShape*>(result.getSource(i));
    if (source == nullptr) continue;
    const auto kind = static_cast<WSpaceType>(source->getShapeKind());
    if (kind != WSpaceType::Surface && kind != WSpaceType::Volume) continue;
    for (std::size_t k = 0; k < source->getFaceCount(); ++k) {
      WFace* candidate = source->getFace(k);
      if (candidate != nullptr &&
          ShapeCompare::hasSameSurfaceDefinition(faceShape, TopoDS::Face(candidate->getShape())))
        return candidate;
    }
  }
  return nullptr;
}

// Returns true whenever no comparison is possible, so missing data never counts in favour of
// reversing a result.
bool normalsAgreeAtCentre(const WFace* sourceFace, const WFace* face) {
  if (sourceFace == nullptr || face == nullptr || sourceFace->isNull() || face->isNull()) return true;
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(sourceFace->getShape()));
  if (surface.IsNull()) return true;
  const GeomAdaptor_Surface adaptor(surface);
  // The centre of the surface's own parameter range, not of the trimmed face: a full cylinder
  // gives u = pi. The same u and v serve both faces because findSourceFace paired them by surface
  // definition.
  const double u = 0.5 * adaptor.FirstUParameter() + 0.5 * adaptor.LastUParameter();
  const double v = 0.5 * adaptor.FirstVParameter() + 0.5 * adaptor.LastVParameter();
  double sx = 0, sy = 0, sz = 0, rx = 0, ry = 0, rz = 0;
  if (!sourceFace->getNormal(u, v, sx, sy, sz, tolerance::Angular) ||
      !face->getNormal(u, v, rx, ry, rz, tolerance::Angular))
    return true;
  return gp_Vec(sx, sy, sz).Angle(gp_Vec(rx, ry, rz)) <= combiner_joining_detail::NormalsAgreeAngle;
}

void WCombiner::sewPairs() { joinPairs(sewTwoShapes); }

bool WCombiner::combineSurfaces() {
  sewPairs();
  for (const std::unique_ptr<CombineItem>& item : items) {
    TopoDS_Shape shape = item->shape;
    if (simplify)
      while (mergeFacePairs(shape, false)) {}
    ShapeArray fragments;
    // When no solid comes out of an item, its fragments are discarded and the whole shape becomes
    // one result, so open sheets are not broken up at their non-manifold edges.
    if (splitIntoFragments(shape, fragments)) {
      for (const TopoDS_Shape& fragment : fragments) {
        std::unique_ptr<SourcedObject> result = createSourcedObjectFromShape(fragment);
        if (result == nullptr) {
          status = combiner_status::ResultNotMade;
          return false;
        }
        // A fragment that closed into a volume is a new object of no single input.
        if (result->getShapeKind() != static_cast<int>(WSpaceType::Volume)) item->copySourcesTo(*result);
        results.push_back(result.release());
      }
    } else if (!appendResult(shape, item.get())) {
      return false;
    }
  }
  // Alignment runs over all results first, so the vote below judges the orientation it leaves
  // behind.
  for (SourcedObject* result : results) alignWithSources(*result);
  for (SourcedObject* result : results) {
    if (result->getShapeKind() != static_cast<int>(WSpaceType::Surface)) continue;
    auto* object = dynamic_cast<WBaseShape*>(result->getObject());
    if (object == nullptr) continue;
    // The object is reversed only if each face has a source face and disagrees with it. One
    // agreeing or unmatched face ends the loop and leaves the object as it is.
    bool allOpposite = true;
    for (std::size_t i = 0; i < object->getFaceCount() && allOpposite; ++i) {
      const WFace* face = object->getFace(i);
      const WFace* source = face != nullptr ? findSourceFace(*result, *face) : nullptr;
      allOpposite = source != nullptr && !normalsAgreeAtCentre(source, face);
    }
    if (allOpposite) object->reverse();
  }
  orderResults();
  status = combiner_status::Done;
  return true;
}

}  // namespace qvx
