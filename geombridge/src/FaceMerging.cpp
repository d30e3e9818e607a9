/*
 * Merges neighbouring faces that lie on the same surface and sews the result back together. For a
 * pair of faces the edges they do not share are collected, chained into closed wires, joined where
 * they run on one curve, and turned into a new face; the first wire is the outer one throughout.
 * New faces are built from copies and share no edges with the rest, so the faces are sewn
 * afterwards and may then be closed into a solid.
 */
#include "geombridge/FaceMerging.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SortOrder.h"
#include "geombridge/Tolerances.h"

#include <BRepAlgoAPI_Check.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib_MakeEdge.hxx>
#include <BRepLib_MakeFace.hxx>
#include <BRepLib_MakeSolid.hxx>
#include <BRepLib_MakeWire.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>

#include <memory>
#include <utility>

namespace qvx {

namespace face_merging_detail {

// The parameter of the vertex on the curve when the vertex lies on it, else NoValue.
double parameterOnCurve(const TopoDS_Vertex& vertex, const Handle(Geom_Curve)& curve) {
  const gp_Pnt point = BRep_Tool::Pnt(vertex);
  GeomAPI_ProjectPointOnCurve projection(point, curve);
  // The number of solutions is tested first because LowerDistance raises an error when the
  // projection found none, for instance past the end of a bounded curve.
  if (projection.NbPoints() < 1 || projection.LowerDistance() > tolerance::Linear3D) return NoValue;
  return projection.LowerDistanceParameter();
}

// Shifts u1 into the curve's base range and u2 to within one period above u1. On a circle, 5 and 1
// become 5 and about 7.28, and two equal values become a full turn.
void adjustPeriodic(const Handle(Geom_Curve)& curve, double& u1, double& u2) {
  ElCLib::AdjustPeriodic(curve->FirstParameter(), curve->LastParameter(), tolerance::Linear3D, u1, u2);
}

TopoDS_Shape copyWithoutMesh(const TopoDS_Shape& shape) {
  return BRepBuilderAPI_Copy(shape, Standard_True, Standard_False).Shape();
}

std::size_t countSubShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  std::size_t count = 0;
  for (TopExp_Explorer explorer(shape, type); explorer.More(); explorer.Next()) ++count;
  return count;
}

// The faces of the compound sewn with the tolerance of face sewing, other options at their defaults.
TopoDS_Shape sew(const TopoDS_Shape& faces) {
  BRepBuilderAPI_Sewing sewing(SewingTolerance);
  sewing.Add(faces);
  sewing.Perform();
  return sewing.SewedShape();
}

// The shell closed into a solid healed by the shape healing; a null shape when none can be made.
// The solid maker would wrap an open shell as well; a shell with free edges bounds no volume.
TopoDS_Shape closeShell(const TopoDS_Shape& shell) {
  const TopoDS_Shell& checked = TopoDS::Shell(shell);
  if (!BRep_Tool::IsClosed(checked)) return TopoDS_Shape();
  BRepLib_MakeSolid maker(checked);
  if (!maker.IsDone()) return TopoDS_Shape();
  return makeSolidFromShells(maker.Solid());
}

}  // namespace face_merging_detail

// ---- edges ----

bool haveSameCurve(const TopoDS_Edge& first, const TopoDS_Edge& second) {
  // The ranges f and l are ignored: only the curves underneath are compared. Two edges without a
  // 3D curve count as equal, which mergeEdges turns down by its own null test.
  double f = 0, l = 0;
  const Handle(Geom_Curve) a = BRep_Tool::Curve(first, f, l);
  const Handle(Geom_Curve) b = BRep_Tool::Curve(second, f, l);
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  const GeomAdaptor_Curve adaptorA(a);
  const GeomAdaptor_Curve adaptorB(b);
  return ShapeCompare::hasSameCurveDefinition_(adaptorA, adaptorB);
}

bool mergeEdges(const TopoDS_Edge& first, const TopoDS_Edge& second, TopoDS_Edge& merged) {
  using namespace face_merging_detail;
  TopoDS_Vertex common;
  if (!TopExp::CommonVertex(first, second, common) || !haveSameCurve(first, second)) return false;
  const TopoDS_Vertex firstStart = TopExp::FirstVertex(first);
  const TopoDS_Vertex farFirst = firstStart.IsSame(common) ? TopExp::LastVertex(first) : firstStart;
  const TopoDS_Vertex secondEnd = TopExp::LastVertex(second);
  const TopoDS_Vertex farSecond = secondEnd.IsSame(common) ? TopExp::FirstVertex(second) : secondEnd;
  double f = 0, l = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(first, f, l);
  if (curve.IsNull()) return false;
  double u1 = parameterOnCurve(farFirst, curve);
  double u2 = parameterOnCurve(farSecond, curve);
  // A far vertex off the curve leaves no edge to build.
  if (u1 == NoValue || u2 == NoValue) return false;
  // Two points on a periodic curve bound two arcs, and the shared vertex tells which one is meant.
  // With far vertices at 0 and pi/2 and the shared one at pi, the range 0 to pi/2 misses it; after
  // swap and adjustment the range runs from pi/2 to 2 pi and contains it.
  if (curve->IsPeriodic()) {
    adjustPeriodic(curve, u1, u2);
    double uc = parameterOnCurve(common, curve);
    adjustPeriodic(curve, u1, u2);
    if (uc == NoValue || !fitParameterToRange(curve, u1, u2, uc)) {
      std::swap(u1, u2);
      adjustPeriodic(curve, u1, u2);
    }
  } else if (u1 > u2) {
    std::swap(u1, u2);
  }
  BRepLib_MakeEdge maker(curve, u1, u2);
  if (!maker.IsDone()) return false;
  merged = maker.Edge();
  return true;
}

// After an erase the next edge moves to position j and is passed over, and an edge refused earlier
// may fit the longer one; mergeWireEdges therefore repeats the pass.
bool mergeEdgePass(ShapeArray& edges) {
  bool changed = false;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      TopoDS_Edge merged;
      if (!mergeEdges(TopoDS::Edge(edges[i]), TopoDS::Edge(edges[j]), merged)) continue;
      edges[i] = merged;
      edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(j));
      changed = true;
    }
  }
  return changed;
}

// Ends because each pass that changes something removes at least one edge. When no wire can be
// made, the argument keeps the wire of the last pass that worked, and buildMergedFace goes on with
// that.
bool mergeWireEdges(TopoDS_Shape& wire) {
  for (;;) {
    ShapeArray edges = getOrderedEdges(wire);
    if (edges.size() == 1) return true;
    const bool changed = mergeEdgePass(edges);
    BRepLib_MakeWire maker;
    for (const TopoDS_Shape& edge : edges) maker.Add(TopoDS::Edge(edge));
    if (!maker.IsDone()) return false;
    wire = maker.Wire();
    if (!changed) return true;
  }
}

// ---- loops ----

bool edgeConnectionsInRange(const ShapeArray& edges, int minimum, int maximum) {
  // Counts how many edge ends meet the two ends of each edge. In a simple loop this is 2, at the
  // open end of a chain 1, and a third edge at a corner of a loop raises it to 3. A closed edge
  // meets itself and starts at 2.
  for (const TopoDS_Shape& edge : edges) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Edge(edge), first, last);
    int count = first.IsSame(last) ? 2 : 0;
    for (const TopoDS_Shape& other : edges) {
      if (other.IsEqual(edge)) continue;
      TopoDS_Vertex otherFirst, otherLast;
      TopExp::Vertices(TopoDS::Edge(other), otherFirst, otherLast);
      count += static_cast<int>(first.IsSame(otherFirst)) + static_cast<int>(first.IsSame(otherLast)) +
               static_cast<int>(last.IsSame(otherFirst)) + static_cast<int>(last.IsSame(otherLast));
    }
    if (count < minimum || count > maximum) return false;
  }
  return true;
}

// Fills the gap with the last edge, so the pool's order changes. An empty pool gives a null shape,
// which extractChain reports as false.
TopoDS_Shape EdgeLoopBuilder::takeEdge(std::size_t position) {
  if (position >= pool.size()) return TopoDS_Shape();
  TopoDS_Shape edge = pool[position];
  pool[position] = pool.back();
  pool.pop_back();
  return edge;
}

void EdgeLoopBuilder::takeNeighbours(const TopoDS_Shape& edge, ShapeArray& taken) {
  taken.clear();
  std::size_t k = 0;
  while (k < pool.size()) {
    TopoDS_Vertex common;
    // After a hit another edge has moved to position k, so k must not advance.
    if (TopExp::CommonVertex(TopoDS::Edge(edge), TopoDS::Edge(pool[k]), common)) taken.push_back(takeEdge(k));
    else ++k;
  }
}

bool EdgeLoopBuilder::extractChain(ShapeArray& chain) {
  const TopoDS_Shape first = takeEdge(0);
  if (first.IsNull()) return false;
  chain.assign(1, first);
  // The chain grows while it is walked, until no edge in the pool touches it. Every added edge
  // shares a vertex with an earlier one, and BRepLib_MakeWire needs this order, as it refuses an
  // edge that does not connect.
  for (std::size_t i = 0; i < chain.size(); ++i) {
    ShapeArray taken;
    takeNeighbours(chain[i], taken);
    chain.insert(chain.end(), taken.begin(), taken.end());
  }
  return true;
}

// Uses up the pool and puts the wire with the largest bounding box first, as the outer boundary.
// Branching edges fail the whole build, while open chains are dropped without a failure.
bool EdgeLoopBuilder::buildWiresFromEdges() {
  wires.clear();
  if (pool.empty() || !edgeConnectionsInRange(pool, 0, 2)) return false;
  do {
    ShapeArray chain;
    if (!extractChain(chain)) return false;
    if (edgeConnectionsInRange(chain, 2, 2)) {
      BRepLib_MakeWire maker;
      for (const TopoDS_Shape& edge : chain) maker.Add(TopoDS::Edge(edge));
      if (!maker.IsDone()) return false;
      wires.push_back(maker.Wire());
    }
  } while (!pool.empty());
  if (wires.empty()) return false;
  std::size_t largest = 0;
  double largestDiagonal = boundingBoxDiagonal(wires[0]);
  for (std::size_t i = 1; i < wires.size(); ++i) {
    const double diagonal = boundingBoxDiagonal(wires[i]);
    if (diagonal > largestDiagonal) {
      largest = i;
      largestDiagonal = diagonal;
    }
  }
  std::swap(wires[0], wires[largest]);
  return true;
}

// ---- FaceMerger ----

void FaceMerger::addEdgesNotIn(const TopoDS_Shape& face, const TopTools_IndexedMapOfShape& excluded) {
  for (TopExp_Explorer wire(face, TopAbs_WIRE); wire.More(); wire.Next()) {
    for (const TopoDS_Shape& edge : getOrderedEdges(wire.Current())) {
      if (excluded.Contains(edge)) continue;
      bool held = false;
      // Comparing the TShape alone catches an edge that appears twice in a face with opposite
      // orientation, such as a cylinder's seam, so that it enters the pool once.
      for (const TopoDS_Shape& collected : edges)
        if (collected.TShape() == edge.TShape()) {
          held = true;
          break;
        }
      if (!held) edges.push_back(edge);
    }
  }
}

// Shared edges fall inside the merged face and are left out. With a null second face nothing is
// excluded and the first keeps its whole boundary. A boundary of a single edge, such as a full
// circle, gives false.
bool FaceMerger::collectBoundaryEdges() {
  edges.clear();
  TopTools_IndexedMapOfShape excluded;
  TopExp::MapShapes(face2, TopAbs_EDGE, excluded);
  addEdgesNotIn(face1, excluded);
  excluded.Clear();
  TopExp::MapShapes(face1, TopAbs_EDGE, excluded);
  addEdgesNotIn(face2, excluded);
  return edges.size() > 1;
}

bool FaceMerger::buildWires() {
  wires.clear();
  EdgeLoopBuilder builder(edges);
  if (builder.buildWiresFromEdges()) wires = builder.getWires();
  return !wires.empty();
}

// Needs collectBoundaryEdges and buildWires to have run, in that order. The argument may already
// be overwritten when false is returned.
bool FaceMerger::buildMergedFace(TopoDS_Shape& face) {
  using namespace face_merging_detail;
  if (wires.empty()) return false;
  TopoDS_Shape outer = wires[0];
  mergeWireEdges(outer);
  outer = copyWithoutMesh(outer);
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(face1));
  BRepLib_MakeFace maker(surface, TopoDS::Wire(outer), Standard_True);
  if (!maker.IsDone()) return false;
  face = maker.Face();
  if (wires.size() > 1) {
    BRepLib_MakeFace withHoles(TopoDS::Face(face));
    for (std::size_t i = 1; i < wires.size(); ++i) {
      TopoDS_Shape hole = wires[i];
      mergeWireEdges(hole);
      withHoles.Add(TopoDS::Wire(copyWithoutMesh(hole)));
    }
    if (!withHoles.IsDone()) return false;
    face = withHoles.Face();
  }
  const TopoDS_Shape original = copyWithoutMesh(face1);
  Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
  reshape->Replace(original, face);
  face = reshape->Value(original);
  if (isShapeValid(face)) return true;
  // An invalid face goes through healing, and the result counts only if it has as many wires as
  // were put in: three for an outer wire with two holes.
  face = makeSolidFromShells(face);
  if (face.IsNull()) return false;
  {
    WGenericShape check;
    if (!check.assignShape(face) || check.isNull()) return false;
  }
  return isShapeValid(face) && countSubShapes(face, TopAbs_WIRE) == wires.size();
}

// ---- faces ----

bool mergeFacePair(const TopoDS_Shape& first, const TopoDS_Shape& second, TopoDS_Shape& merged) {
  if (first.IsNull()) return false;
  if (!second.IsNull() && !ShapeCompare::hasSameSurfaceDefinition(TopoDS::Face(first), TopoDS::Face(second)))
    return false;
  FaceMerger merger(first, second);
  if (!merger.collectBoundaryEdges() || !merger.buildWires()) return false;
  return merger.buildMergedFace(merged);
}

// The temporary keeps the input face while the same variable receives the result.
bool rebuildFace(TopoDS_Shape& face) { return mergeFacePair(TopoDS_Shape(face), TopoDS_Shape(), face); }

void sewWithReplacements(TopoDS_Shape& shape, const ShapeArray& replacements, const TopTools_MapOfShape& leaveOut) {
  using namespace face_merging_detail;
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& face : replacements) builder.Add(compound, face);
  for (const TopoDS_Shape& face : collectSubShapes(shape, TopAbs_FACE))
    if (!leaveOut.Contains(face)) builder.Add(compound, copyWithoutMesh(face));
  shape = sew(compound);
}

// A face takes part in one merge per call, as its replacement is not in the edge map; three faces
// in a row on one plane need at least two calls. Faces are marked only after a successful merge,
// so a refused one can still find another partner.
bool mergeFacePairs(TopoDS_Shape& shape, bool makeSolid) {
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  ShapeArray replacements;
  TopTools_MapOfShape merged;
  for (int i = 1; i <= edgeFaces.Extent(); ++i) {
    const TopTools_ListOfShape& faces = edgeFaces(i);
    if (faces.Extent() != 2) continue;
    const TopoDS_Shape& a = faces.First();
    const TopoDS_Shape& b = faces.Last();
    if (merged.Contains(a) || merged.Contains(b)) continue;
    TopoDS_Shape face;
    if (!mergeFacePair(a, b, face)) continue;
    replacements.push_back(face);
    merged.Add(a);
    merged.Add(b);
  }
  if (replacements.empty()) return false;
  sewWithReplacements(shape, replacements, merged);
  if (!makeSolid) return true;
  if (shape.IsNull()) return false;
  // From here on the argument holds the sewn faces, even if no solid comes of them and false is
  // returned.
  const TopoDS_Shape solid = face_merging_detail::closeShell(shape);
  if (solid.IsNull()) return false;
  shape = solid;
  return true;
}

// All or nothing: one face that cannot be rebuilt, or a shell that does not close, leaves the
// argument as it was.
void sewFacesIntoSolid(TopoDS_Shape& shape) {
  using namespace face_merging_detail;
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
    TopoDS_Shape face = TopoDS::Face(explorer.Current());
    if (!rebuildFace(face)) return;
    builder.Add(shell, face);
  }
  const TopoDS_Shape sewn = sew(shell);
  const TopoDS_Shape solid = closeShell(TopoDS::Shell(sewn));
  if (!solid.IsNull()) shape = solid;
}

}  // namespace qvx
