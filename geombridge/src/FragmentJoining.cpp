/*
 * Merges neighbouring fragments that come from the same sources: curves into wires at shared
 * vertices, surfaces into shells at shared edges. Both joiners split the results into entries they
 * may join and others they leave alone, build their lookup maps once from the incoming results,
 * and repeat joinPass until no pair is left. Joined entries are only marked as consumed and the
 * new object is appended, so positions in the vector stay valid. Objects that were passed in are
 * freed in finishStep alone, which either commits the step or leaves the results as they were.
 */
#include "geombridge/FragmentJoining.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObject.h"

#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <ShapeExtend_WireData.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

namespace qvx {

namespace fragment_joining_detail {

// Shared edges shorter than this never join two surface fragments.
constexpr double ShortestJoiningEdge = 0.001;

bool isCurve(int kind) {
  return kind == static_cast<int>(WSpaceType::Curve) || kind == static_cast<int>(WSpaceType::PolyCurve);
}

int countDistinct(const TopTools_ListOfShape& shapes) {
  std::vector<TopoDS_Shape> distinct;
  for (const TopoDS_Shape& shape : shapes) {
    bool held = false;
    // IsSame ignores orientation, so an edge met forward and reversed counts once. Ancestor lists
    // can name a shape twice, for example a closed edge at its single vertex, and would otherwise
    // give too high a count.
    for (const TopoDS_Shape& other : distinct) held = held || other.IsSame(shape);
    if (!held) distinct.push_back(shape);
  }
  return static_cast<int>(distinct.size());
}

// The end of a joining step. After a failure the results stay as they were and the objects the step
// made (the entries from firstJoined on) are freed. After a step that joined something the results
// are the other results, then the entries left; the objects of consumed entries are freed.
bool finishStep(std::vector<SourcedObject*>& results, const std::vector<SourcedObject*>& others,
                const std::vector<JoinEntry>& entries, std::size_t firstJoined, bool failed, bool changed) {
  if (failed) {
    // Entries before firstJoined are still held by the results, so they must not be freed here
    // even if marked as consumed.
    for (std::size_t i = firstJoined; i < entries.size(); ++i) delete entries[i].object;
    return false;
  }
  if (!changed) return true;
  // The order of the results changes here: others come first, then unjoined entries, then joined
  // ones. Any position a caller kept from before is no longer valid.
  results = others;
  for (const JoinEntry& entry : entries) {
    // This covers incoming objects as well as intermediate ones that a later pass joined again.
    if (entry.consumed) delete entry.object;
    else results.push_back(entry.object);
  }
  return true;
}

// Adds the distinct parts of the type of both shapes (first's, then second's) to the container.
void addDistinctParts(TopoDS_Shape& container, const TopoDS_Shape& first, const TopoDS_Shape& second,
                      TopAbs_ShapeEnum type) {
  // The map compares shapes without their orientation, so a part found in both shapes is added
  // once, with the orientation met first. Its indices start at 1.
  TopTools_IndexedMapOfShape parts;
  TopExp::MapShapes(first, type, parts);
  TopExp::MapShapes(second, type, parts);
  BRep_Builder builder;
  for (int i = 1; i <= parts.Extent(); ++i) builder.Add(container, parts(i));
}

BVH_Box<double, 3> boxOf(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, Standard_True);
  // Bnd_Box::Get raises an exception on a void box, so a shape without extent gets an empty tree
  // box instead.
  if (box.IsVoid()) return BVH_Box<double, 3>();
  double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  return BVH_Box<double, 3>(BVH_Vec3d(xmin, ymin, zmin), BVH_Vec3d(xmax, ymax, zmax));
}

}  // namespace fragment_joining_detail

const TopoDS_Shape& resultShape(const SourcedObject& object) {
  // The function returns a reference, so the null shape for objects that are no WObject has to
  // outlive the call.
  static const TopoDS_Shape none;
  const auto* held = dynamic_cast<const WObject*>(object.getObject());
  return held != nullptr ? held->getShape() : none;
}

void addSourcesOf(SourcedObject& to, const SourcedObject& from) {
  for (std::size_t i = 0; i < from.getSourceCount(); ++i)
    if (from.getSource(i) != nullptr) to.addSource(const_cast<WObject_Export*>(from.getSource(i)));
}

// ---- curves ----

TopoDS_Shape joinCurvesIntoWire(const TopoDS_Shape& first, const TopoDS_Shape& second) {
  BRep_Builder builder;
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  // The edges themselves are reused, not copied. CurveJoiner depends on this, as it looks up the
  // vertices of joined wires in a map made from the original curves.
  fragment_joining_detail::addDistinctParts(wire, first, second, TopAbs_EDGE);
  Handle(ShapeExtend_WireData) data = new ShapeExtend_WireData(wire, Standard_True, Standard_True);
  return data->Wire();
}

CurveJoiner::CurveJoiner() = default;
CurveJoiner::~CurveJoiner() = default;

void CurveJoiner::setUp(const std::vector<SourcedObject*>& results) {
  using namespace fragment_joining_detail;
  vertexEdges.Clear();
  protectedVertices = std::make_unique<VertexBoxSet>();
  // With joinAtAnyVertex, canJoin returns before it consults either lookup, so both can stay
  // empty.
  if (joinAtAnyVertex) return;
  BRep_Builder builder;
  TopoDS_Compound curves;
  builder.MakeCompound(curves);
  for (const SourcedObject* result : results) {
    if (isCurve(result->getShapeKind())) {
      builder.Add(curves, resultShape(*result));
      continue;
    }
    // Vertices of results that are not curves are kept by position, so a curve end lying on a
    // surface corner is protected even if the two do not share the vertex.
    for (TopExp_Explorer vertex(resultShape(*result), TopAbs_VERTEX); vertex.More(); vertex.Next())
      protectedVertices->add(TopoDS::Vertex(vertex.Current()));
  }
  TopExp::MapShapesAndAncestors(curves, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
}

bool CurveJoiner::canJoin(const SourcedObject& a, const SourcedObject& b) const {
  using namespace fragment_joining_detail;
  if (!a.hasSameSources(&b)) return false;
  TopTools_IndexedMapOfShape vertices;
  TopExp::MapShapes(resultShape(b), TopAbs_VERTEX, vertices);
  for (TopExp_Explorer explorer(resultShape(a), TopAbs_VERTEX); explorer.More(); explorer.Next()) {
    const TopoDS_Shape& vertex = explorer.Current();
    if (!vertices.Contains(vertex)) continue;
    if (joinAtAnyVertex) return true;
    if (!protectedVertices->select(BRep_Tool::Pnt(TopoDS::Vertex(vertex)), tolerance::Linear3D).empty()) continue;
    // Exactly two distinct edges must meet at the vertex. Where three curves meet, the count is 3
    // and none of them is joined there, so branching points survive.
    if (countDistinct(vertexEdges.FindFromKey(vertex)) == 2) return true;
  }
  return false;
}

// Joins at most one pair and returns true, so that the caller starts again with the new entry
// included. With curves 0, 1 and 2 in a chain, the first pass makes entry 3 from 0 and 1, the
// second makes entry 4 from 2 and 3, and the third finds nothing.
bool CurveJoiner::joinPass() {
  using namespace fragment_joining_detail;
  for (std::size_t p = 0; p < entries.size(); ++p) {
    if (entries[p].consumed) continue;
    for (std::size_t q = 0; q < entries.size(); ++q) {
      if (q == p || entries[q].consumed || !canJoin(*entries[q].object, *entries[p].object)) continue;
      std::unique_ptr<SourcedObject> joined = createSourcedObjectFromShape(
          joinCurvesIntoWire(resultShape(*entries[p].object), resultShape(*entries[q].object)));
      if (joined == nullptr) {
        failed = true;
        return false;
      }
      // One side is enough, because canJoin requires both to have the same sources.
      addSourcesOf(*joined, *entries[p].object);
      entries[p].consumed = true;
      entries[q].consumed = true;
      // The vector may reallocate here, which is harmless as the entries are reached by index and
      // the loops end right after. The new index equals the entry's position.
      entries.push_back({joined.release(), static_cast<std::int64_t>(entries.size()), false});
      changed = true;
      ++joins;
      return true;
    }
  }
  return false;
}

bool CurveJoiner::joinEdges(std::vector<SourcedObject*>& results, bool anyVertex) {
  using namespace fragment_joining_detail;
  failed = changed = false;
  joins = 0;
  others.clear();
  entries.clear();
  joinAtAnyVertex = anyVertex;
  for (SourcedObject* result : results) {
    if (isCurve(result->getShapeKind())) entries.push_back({result, static_cast<std::int64_t>(entries.size()), false});
    else others.push_back(result);
  }
  const std::size_t firstJoined = entries.size();
  setUp(results);
  // Ends by itself: every successful pass turns two live entries into one.
  while (joinPass()) {}
  return finishStep(results, others, entries, firstJoined, failed, changed);
}

// ---- surfaces ----

TopoDS_Shape joinFacesIntoShell(const TopoDS_Shape& first, const TopoDS_Shape& second) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  // The faces are placed in the shell as they are, without sewing; they hang together through the
  // edges they already share.
  fragment_joining_detail::addDistinctParts(shell, first, second, TopAbs_FACE);
  return shell;
}

FaceJoinPass::FaceJoinPass() : boxes(new BOPTools_BoxTree()) {}
FaceJoinPass::~FaceJoinPass() = default;

void FaceJoinPass::rebuildBoxes() {
  boxes = new BOPTools_BoxTree();
  for (const JoinEntry& entry : entries)
    if (!entry.consumed)
      boxes->Add(static_cast<int>(entry.index), fragment_joining_detail::boxOf(resultShape(*entry.object)));
  boxes->Build();
}

void FaceJoinPass::mapEdgeFaces(const std::vector<SourcedObject*>& results) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const SourcedObject* result : results) {
    const int kind = result->getShapeKind();
    // Volumes count as well: an edge where two surfaces also meet a separate face of a volume has
    // three faces and is not joined.
    if (kind == static_cast<int>(WSpaceType::Surface) || kind == static_cast<int>(WSpaceType::Volume))
      builder.Add(compound, resultShape(*result));
  }
  edgeFaces.Clear();
  TopExp::MapShapesAndAncestors(compound, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
}

std::vector<std::int64_t> FaceJoinPass::findBoxCandidates(const JoinEntry& entry) const {
  std::vector<std::int64_t> found;
  if (boxes->Size() == 0) return found;
  BOPTools_BoxTreeSelector selector;
  selector.SetBVHSet(boxes.get());
  selector.SetBox(fragment_joining_detail::boxOf(resultShape(*entry.object)));
  selector.Select();
  // The entry's own box always overlaps itself, so its index is left out. Overlap only narrows the
  // search; canJoin decides.
  for (const int index : selector.Indices())
    if (index != entry.index) found.push_back(index);
  return found;
}

bool FaceJoinPass::canJoin(const SourcedObject& a, const SourcedObject& b) const {
  using namespace fragment_joining_detail;
  if (!a.hasSameSources(&b)) return false;
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(resultShape(b), TopAbs_EDGE, edges);
  for (const TopoDS_Shape& edge : getOrderedEdges(resultShape(a))) {
    if (!edges.Contains(edge) || protectedEdges.Contains(edge)) continue;
    // Very short shared edges are skipped, not treated as a refusal: a longer edge of the same
    // pair can still join them.
    if (getEdgeLength(TopoDS::Edge(edge)) < ShortestJoiningEdge) continue;
    if (countDistinct(edgeFaces.FindFromKey(edge)) == 2) return true;
  }
  return false;
}

// Unlike the curve pass, this one joins as many pairs as it can before the boxes are rebuilt, with
// each entry used once. If 0 pairs with 1 and 2 with 3, entries 4 and 5 are added, and the next
// pass can join those two.
bool FaceJoinPass::joinPass() {
  using namespace fragment_joining_detail;
  std::vector<SourcedObject*> made;
  const std::size_t count = entries.size();
  for (std::size_t p = 0; p < count; ++p) {
    if (entries[p].consumed) continue;
    for (const std::int64_t k : findBoxCandidates(entries[p])) {
      JoinEntry& candidate = entries[static_cast<std::size_t>(k)];
      // The tree is not updated during a pass, so it can still return entries that were joined a
      // moment ago.
      if (candidate.consumed || !canJoin(*entries[p].object, *candidate.object)) continue;
      std::unique_ptr<SourcedObject> joined = createSourcedObjectFromShape(
          joinFacesIntoShell(resultShape(*entries[p].object), resultShape(*candidate.object)));
      if (joined == nullptr) {
        failed = true;
        // These objects are not in entries yet, so finishStep would not find them; they have to be
        // freed here.
        for (SourcedObject* object : made) delete object;
        return false;
      }
      addSourcesOf(*joined, *entries[p].object);
      made.push_back(joined.release());
      entries[p].consumed = true;
      candidate.consumed = true;
      break;
    }
  }
  if (made.empty()) return false;
  changed = true;
  // Appended only after the loop, since growing the vector earlier could invalidate the candidate
  // reference, and the tree does not know the new entries until it is rebuilt.
  for (SourcedObject* object : made) entries.push_back({object, static_cast<std::int64_t>(entries.size()), false});
  rebuildBoxes();
  return true;
}

bool FaceJoinPass::joinSurfaces(std::vector<SourcedObject*>& results, bool protect) {
  using namespace fragment_joining_detail;
  failed = changed = false;
  others.clear();
  entries.clear();
  protectedEdges.Clear();
  protectCurveEdges = protect;
  for (SourcedObject* result : results) {
    if (result->getShapeKind() == static_cast<int>(WSpaceType::Surface))
      entries.push_back({result, static_cast<std::int64_t>(entries.size()), false});
    else others.push_back(result);
  }
  const std::size_t firstJoined = entries.size();
  rebuildBoxes();
  mapEdgeFaces(results);
  // Edges that also belong to a curve result are protected on request, so that surfaces stay
  // separate along that curve.
  if (protectCurveEdges)
    for (const SourcedObject* result : results)
      if (isCurve(result->getShapeKind())) TopExp::MapShapes(resultShape(*result), TopAbs_EDGE, protectedEdges);
  while (joinPass()) {}
  return finishStep(results, others, entries, firstJoined, failed, changed);
}

}  // namespace qvx
