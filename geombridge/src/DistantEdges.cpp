/*
 * Groups edges whose ends lie within a tolerance of each other into chains, and can join a chain
 * into one wire. The manipulator holds the edges and a box tree of their end vertices. A run calls
 * reset, fills the map of free vertices and lets walk use it up, hopping from the current point to
 * the nearest free vertex and on to the other end of its edge. The selector and the combiner
 * differ in stepAlongEdge: one only moves on, the other also collects oriented copies. The wrapper
 * classes build these tools from objects and answer by index.
 */
#include "geombridge/DistantEdges.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/ShapesSelector.h"
#include "geombridge/WObject.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <NCollection_UBTreeFiller.hxx>
#include <Standard_TypeMismatch.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace qvx {

namespace distant_edges_detail {

// Start value for searches of a minimum, so that the first finite distance replaces it.
constexpr double Farthest = std::numeric_limits<double>::max();

// The end vertices of an edge; with its orientation taken into account for a forward or reversed
// edge, so that a reversed edge starts at its geometric end.
TopoDS_Vertex firstVertex(const TopoDS_Edge& edge) { return TopExp::FirstVertex(edge, Standard_True); }
TopoDS_Vertex lastVertex(const TopoDS_Edge& edge) { return TopExp::LastVertex(edge, Standard_True); }

// An edge with two end vertices; anything else offers nothing to walk along.
bool isWalkableEdge(const TopoDS_Shape& shape) {
  // The type is tested before the cast because TopoDS::Edge raises for other shapes. A closed edge
  // passes, with the same vertex at both ends.
  if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE) return false;
  TopoDS_Vertex first, last;
  TopExp::Vertices(TopoDS::Edge(shape), first, last);
  return !first.IsNull() && !last.IsNull();
}

// The end of the edge other than the entry vertex.
TopoDS_Vertex otherVertex(const TopoDS_Vertex& entry, const TopoDS_Edge& edge) {
  const TopoDS_Vertex first = firstVertex(edge);
  // IsSame ignores orientation, so the entry vertex may come from a lookup that gave it another
  // one. On a closed edge the result is the entry vertex again.
  return first.IsSame(entry) ? lastVertex(edge) : first;
}

// A copy with its own geometry and no mesh; raises "TopoDS::Edge" for anything but an edge.
TopoDS_Edge copyEdge(const TopoDS_Shape& shape) {
  BRepBuilderAPI_Copy copier(shape, Standard_True, Standard_False);
  return TopoDS::Edge(copier.Shape());
}

constexpr const char* SelectorMissing = "Edges selector is not constructed yet";

}  // namespace distant_edges_detail

// ---- DistantEdgesManipulator ----

DistantEdgesManipulator::DistantEdgesManipulator(const std::vector<WObject*>& objects) {
  edges.reserve(objects.size());
  // A null object still takes a place, as a null shape, so that positions in edges match positions
  // in the object list. The indices handed out later rely on this.
  for (const WObject* object : objects) edges.push_back(object != nullptr ? object->getShape() : TopoDS_Shape());
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (!edges[i].IsNull()) edgeIndex.Bind(edges[i], i);
  // The filler only collects the pairs and puts them into the tree in Fill, in random order, which
  // keeps the tree balanced for edges that arrive sorted along a path.
  NCollection_UBTreeFiller<TopoDS_Vertex, Bnd_Box> filler(vertexTree);
  for (const TopoDS_Shape& shape : edges) {
    if (!distant_edges_detail::isWalkableEdge(shape)) continue;
    const TopoDS_Edge& edge = TopoDS::Edge(shape);
    for (const TopoDS_Vertex& vertex : {TopExp::FirstVertex(edge), TopExp::LastVertex(edge)}) {
      Bnd_Box box;
      BRepBndLib::Add(vertex, box);
      filler.Add(vertex, box);
    }
  }
  // Without this call the tree would stay empty and the searches would find no vertex.
  filler.Fill();
}

DistantEdgesManipulator::~DistantEdgesManipulator() = default;

// Clears what one run leaves behind. The edges, their index and the vertex tree are built once in
// the constructor and serve the following runs.
void DistantEdgesManipulator::reset() {
  visited.clear();
  freeVertices.Clear();
}

TopoDS_Edge DistantEdgesManipulator::edgeAt(std::size_t index) const {
  // An index past the end raises std::out_of_range here, before the test of the shape.
  const TopoDS_Shape& shape = edges.at(index);
  if (!distant_edges_detail::isWalkableEdge(shape)) throw Standard_TypeMismatch("TopoDS::Edge");
  return TopoDS::Edge(shape);
}

// The tree keeps the vertices of all walkable edges for good; which of them may still be entered
// is decided by candidates. The outputs may be overwritten even when the result is false, so
// callers read them only after true.
bool DistantEdgesManipulator::findNearestFreeVertex(const gp_Pnt& point, const VertexEdgeMap& candidates,
                                                    double tolerance, TopoDS_Vertex& vertex, TopoDS_Edge& edge) const {
  Bnd_Box query;
  query.Set(point);
  if (tolerance > 0.0) query.Enlarge(tolerance);
  double best = distant_edges_detail::Farthest;
  bool found = false;
  for (const TopoDS_Vertex& candidate : ShapesSelector<TopoDS_Vertex>::select(vertexTree, query)) {
    const TopoDS_Edge* owner = candidates.Seek(candidate);
    if (owner == nullptr) continue;
    const double distance = point.SquareDistance(BRep_Tool::Pnt(candidate));
    if (distance < best) {
      best = distance;
      vertex = candidate;
      edge = *owner;
      found = true;
    }
  }
  // The box query is only a first sieve. With a tolerance of 0.5, a vertex offset by (0.4,0.4,0.4)
  // lies in the box but 0.69 away, and is refused here. A negative tolerance finds nothing.
  return found && tolerance >= std::sqrt(best);
}

void DistantEdgesManipulator::collectFreeVertices(const TopoDS_Shape& start) {
  for (const TopoDS_Shape& shape : edges) {
    // The start edge is left out because the walk sets off from it and must not come back onto it.
    if (!distant_edges_detail::isWalkableEdge(shape) || shape.IsEqual(start)) continue;
    const TopoDS_Edge& edge = TopoDS::Edge(shape);
    freeVertices.Bind(distant_edges_detail::firstVertex(edge), edge);
    freeVertices.Bind(distant_edges_detail::lastVertex(edge), edge);
  }
}

// Greedy: it takes the nearest free vertex at each step and does not return to try another branch.
// The map passes from one call to the next, so a second walk sees only what the first one left.
void DistantEdgesManipulator::walk(gp_Pnt point, double tolerance) {
  TopoDS_Vertex vertex;
  TopoDS_Edge edge;
  while (findNearestFreeVertex(point, freeVertices, tolerance, vertex, edge)) {
    // Both ends go, not just the one entered. Otherwise the far end, at distance zero from the new
    // point, would be found next and the walk would turn back along the same edge.
    freeVertices.UnBind(TopExp::FirstVertex(edge));
    freeVertices.UnBind(TopExp::LastVertex(edge));
    point = stepAlongEdge(vertex, edge);
    if (const std::size_t* index = edgeIndex.Seek(edge)) visited.push_back(*index);
  }
}

// ---- DistantEdgesSelector ----

DistantEdgesSelector::~DistantEdgesSelector() = default;

gp_Pnt DistantEdgesSelector::stepAlongEdge(const TopoDS_Vertex& entry, const TopoDS_Edge& edge) {
  return BRep_Tool::Pnt(distant_edges_detail::otherVertex(entry, edge));
}

// Walks from both ends of the start edge. The order in visited is the start edge, then the edges
// beyond its first end, then those beyond its last end; in a closed chain the first walk may
// already take them all.
void DistantEdgesSelector::selectFrom(const TopoDS_Shape& start, double tolerance) {
  reset();
  // No start shape: nothing to walk from. Another shape than an edge raises "TopoDS::Edge".
  if (start.IsNull()) return;
  const TopoDS_Edge& edge = TopoDS::Edge(start);
  // A start shape that is not among the edges can still be walked from, but it has no index to
  // report.
  if (const std::size_t* index = edgeIndex.Seek(start)) visited.push_back(*index);
  // An edge lacking an end vertex forms a chain by itself.
  if (!distant_edges_detail::isWalkableEdge(edge)) return;
  collectFreeVertices(start);
  gp_Pnt first, last;
  getEdgeEndPoints(edge, first, last);
  walk(first, tolerance);
  walk(last, tolerance);
}

// The largest chain is the one with the longest diagonal of its bounding box, not the one with the
// most edges. A chain spanning 3 by 4 has a diagonal of about 5 and beats ten edges within a unit
// square, at about 1.41.
std::vector<std::size_t> DistantEdgesSelector::selectLargest(double tolerance) {
  double bestSize = 0.0;
  std::vector<std::size_t> result;
  std::vector<bool> done(edges.size(), false);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (done[i] || !distant_edges_detail::isWalkableEdge(edges[i])) continue;
    selectFrom(edges[i], tolerance);
    Bnd_Box box;
    for (std::size_t index : visited) BRepBndLib::Add(edges[index], box, Standard_True);
    const double size = box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
    // Strict, so of two equal chains the one found first stays.
    if (size > bestSize) {
      result = visited;
      bestSize = size;
    }
    // The edges of a chain just measured are not used as starts again, which saves walking the
    // same chain once for each of its edges.
    for (std::size_t index : visited) done[index] = true;
  }
  // Ascending indices replace the order of the walk, so neighbours in the result need not be
  // neighbours in the chain.
  std::sort(result.begin(), result.end());
  return result;
}

// Moves vertex outward until no candidate lies within the tolerance, and leaves it at the far end
// of the last edge. The candidates used are removed from the caller's map.
void DistantEdgesSelector::walkToChainEnd(TopoDS_Vertex& vertex, VertexEdgeMap& candidates, double tolerance,
                                          std::size_t& index) const {
  // Zero stands for the reference edge of findStart, where the walk sets off; it remains if no
  // edge follows.
  index = 0;
  TopoDS_Vertex found;
  TopoDS_Edge edge;
  while (findNearestFreeVertex(BRep_Tool::Pnt(vertex), candidates, tolerance, found, edge)) {
    candidates.UnBind(found);
    vertex = distant_edges_detail::otherVertex(found, edge);
    candidates.UnBind(vertex);
    const std::size_t* edgeNumber = edgeIndex.Seek(edge);
    if (edgeNumber == nullptr) throw std::runtime_error("Cannot find the corresponding end edge!");
    index = *edgeNumber;
  }
}

// Walks outward from both ends of edge 0 over the edges of the largest chain and chooses a start
// by nearness to the origin. index names the edge, and atFirstVertex tells whether the chain
// starts at that edge's first vertex.
void DistantEdgesSelector::findStart(double tolerance, std::size_t& index, bool& atFirstVertex) {
  const std::vector<std::size_t> chain = selectLargest(tolerance);
  const TopoDS_Edge reference = edgeAt(0);  // std::out_of_range without edges
  VertexEdgeMap candidates;
  for (std::size_t i : chain) {
    // Edge 0 is where both walks begin, so it must not be a candidate itself.
    if (i == 0) continue;
    const TopoDS_Edge edge = edgeAt(i);
    candidates.Bind(distant_edges_detail::firstVertex(edge), edge);
    candidates.Bind(distant_edges_detail::lastVertex(edge), edge);
  }
  TopoDS_Vertex endA = distant_edges_detail::firstVertex(reference);
  TopoDS_Vertex endB = distant_edges_detail::lastVertex(reference);
  std::size_t indexA = 0, indexB = 0;
  // The two walks share candidates, so the second gets only the edges the first one did not use.
  walkToChainEnd(endA, candidates, tolerance, indexA);
  walkToChainEnd(endB, candidates, tolerance, indexB);
  const gp_Pnt pointA = BRep_Tool::Pnt(endA), pointB = BRep_Tool::Pnt(endB);
  const gp_Pnt origin(0.0, 0.0, 0.0);

  TopoDS_Vertex chosen = endB;
  index = indexB;
  // Ends closer than the tolerance count as joined. The test is strict, so a tolerance of zero
  // treats no chain as closed.
  if (tolerance > pointA.Distance(pointB)) {
    // A closed chain: start at the edge with the vertex nearest to the origin.
    double best = distant_edges_detail::Farthest;
    for (std::size_t i : chain) {
      const TopoDS_Edge edge = edgeAt(i);
      const TopoDS_Vertex first = TopExp::FirstVertex(edge), last = TopExp::LastVertex(edge);
      const double toFirst = BRep_Tool::Pnt(first).SquareDistance(origin);
      const double toLast = BRep_Tool::Pnt(last).SquareDistance(origin);
      const double value = std::min(toFirst, toLast);
      if (value < best) {
        best = value;
        index = i;
        chosen = toFirst < toLast ? first : last;
      }
    }
  } else if (pointA.SquareDistance(origin) < pointB.SquareDistance(origin)) {
    chosen = endA;
    index = indexA;
  }
  // The closed case picks vertices without regard to orientation while firstVertex respects it;
  // IsSame compares them correctly either way.
  atFirstVertex = chosen.IsSame(distant_edges_detail::firstVertex(edgeAt(index)));
}

// ---- DistantEdgesCombiner ----

DistantEdgesCombiner::~DistantEdgesCombiner() = default;

void DistantEdgesCombiner::reset() {
  DistantEdgesManipulator::reset();
  remainingIndices.clear();
  chain.clear();
}

gp_Pnt DistantEdgesCombiner::stepAlongEdge(const TopoDS_Vertex& entry, const TopoDS_Edge& edge) {
  TopoDS_Edge copy = distant_edges_detail::copyEdge(edge);
  // The entry is compared with the original edge because the copy has new vertices, which are
  // never the same as the old ones. After the reversal the copy runs from the entry to the far
  // end.
  if (!entry.IsSame(distant_edges_detail::firstVertex(edge))) copy.Reverse();
  chain.push_back(copy);
  gp_Pnt first, last;
  getEdgeEndPoints(copy, first, last);
  return last;
}

// Grows the chain from one end only, the last point of the start edge. reverseStart turns that
// edge round and so selects the other end. Edges not reached are listed by index in
// remainingIndices, in ascending order.
TopoDS_Wire DistantEdgesCombiner::combine(const TopoDS_Shape& start, bool reverseStart, double tolerance) {
  reset();
  if (start.IsNull()) throw Standard_TypeMismatch("TopoDS::Edge");
  if (const std::size_t* index = edgeIndex.Seek(start)) visited.push_back(*index);
  collectFreeVertices(start);
  TopoDS_Edge copy = distant_edges_detail::copyEdge(start);
  if (reverseStart) copy.Reverse();
  chain.push_back(copy);
  if (distant_edges_detail::isWalkableEdge(copy)) {
    gp_Pnt first, last;
    getEdgeEndPoints(copy, first, last);
    walk(last, tolerance);
  }
  std::vector<bool> reached(edges.size(), false);
  for (std::size_t index : visited) reached[index] = true;
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (!reached[i]) remainingIndices.push_back(i);
  return joinWithClosedGaps(chain);
}

// Moves each edge after the first so that it begins where the one before it ends; directions and
// lengths stay. The edges must already be in order and oriented along the chain.
TopoDS_Wire DistantEdgesCombiner::joinWithClosedGaps(const std::vector<TopoDS_Edge>& edges) {
  if (edges.empty()) return TopoDS_Wire();
  BRepLib_MakeWire maker;
  TopoDS_Edge previous = edges.front();
  maker.Add(previous);
  for (std::size_t k = 1; k < edges.size(); ++k) {
    gp_Pnt previousFirst, p, q, last;
    getEdgeEndPoints(previous, previousFirst, p);
    getEdgeEndPoints(edges[k], q, last);
    gp_Trsf shift;
    shift.SetTranslation(q, p);
    // The moved edge becomes the new reference, so shifts add up. If the first edge ends at x = 1,
    // the next runs from 1.01 to 2.01 and a third starts at 2.03, the second moves by -0.01 and
    // ends at 2, and the third moves by -0.03.
    previous = TopoDS::Edge(BRepBuilderAPI_Transform(edges[k], shift, Standard_True).Shape());
    maker.Add(previous);
  }
  return maker.Wire();
}

// ---- WDistantEdgesSelectorUtil ----

WDistantEdgesSelectorUtil_Export::~WDistantEdgesSelectorUtil_Export() = default;

WDistantEdgesSelectorUtil::WDistantEdgesSelectorUtil() = default;
WDistantEdgesSelectorUtil::~WDistantEdgesSelectorUtil() = default;

// Built on first use, from the objects known at that time.
DistantEdgesSelector& WDistantEdgesSelectorUtil::ensureSelector() {
  if (!selector) selector = std::make_unique<DistantEdgesSelector>(objects);
  return *selector;
}

void WDistantEdgesSelectorUtil::addObject(WObject* object) {
  // The selector fixes its edges and its vertex tree when constructed, so a further object needs a
  // new one.
  selector.reset();
  objects.push_back(object);
}

// Without a start edge a null shape is passed on, which gives an empty chain. The indices are
// copied and sorted, so a later run of the selector does not disturb them.
void WDistantEdgesSelectorUtil::selectChain(const WObject* startEdge, double tolerance) {
  DistantEdgesSelector& tool = ensureSelector();
  tool.selectFrom(startEdge != nullptr ? startEdge->getShape() : TopoDS_Shape(), tolerance);
  chainIndices = tool.getVisited();
  std::sort(chainIndices.begin(), chainIndices.end());
}

std::size_t WDistantEdgesSelectorUtil::getChainSize() const { return selector ? chainIndices.size() : 0; }

std::size_t WDistantEdgesSelectorUtil::getChainIndex(std::size_t i) const {
  if (!selector) throw std::runtime_error(distant_edges_detail::SelectorMissing);
  return chainIndices.at(i);
}

void WDistantEdgesSelectorUtil::selectLargestChain(double tolerance) {
  largestIndices = ensureSelector().selectLargest(tolerance);
}

std::size_t WDistantEdgesSelectorUtil::getLargestChainSize() const { return selector ? largestIndices.size() : 0; }

std::size_t WDistantEdgesSelectorUtil::getLargestChainIndex(std::size_t i) const {
  if (!selector) throw std::runtime_error(distant_edges_detail::SelectorMissing);
  return largestIndices.at(i);
}

// Either pointer may be null if the value is not wanted. The results go through local variables,
// so an exception leaves the caller's values untouched.
void WDistantEdgesSelectorUtil::findChainStart(double tolerance, std::size_t* index, bool* atFirstVertex) {
  std::size_t foundIndex = 0;
  bool foundAtFirst = false;
  ensureSelector().findStart(tolerance, foundIndex, foundAtFirst);
  if (index != nullptr) *index = foundIndex;
  if (atFirstVertex != nullptr) *atFirstVertex = foundAtFirst;
}

// ---- WDistantEdgesCombiner ----

WDistantEdgesCombiner_Export::~WDistantEdgesCombiner_Export() = default;

WDistantEdgesCombiner::WDistantEdgesCombiner() = default;
WDistantEdgesCombiner::~WDistantEdgesCombiner() = default;

void WDistantEdgesCombiner::addObject(WObject* object) {
  combiner.reset();
  objects.push_back(object);
}

WPolyCurve* WDistantEdgesCombiner::combine(const WObject* startEdge, bool reverseStart, double tolerance) {
  // A new combiner for each call, so objects are read afresh; it is kept afterwards to answer for
  // the remaining indices.
  combiner = std::make_unique<DistantEdgesCombiner>(objects);
  const TopoDS_Wire wire =
      combiner->combine(startEdge != nullptr ? startEdge->getShape() : TopoDS_Shape(), reverseStart, tolerance);
  // The caller takes ownership of the curve.
  return createWPolyCurveFromShape(wire, false).release();
}

// Zero until combine has been called, and again after an object is added, as that drops the
// combiner.
std::size_t WDistantEdgesCombiner::getRemainingCount() const {
  return combiner ? combiner->getRemainingIndices().size() : 0;
}

std::size_t WDistantEdgesCombiner::getRemainingIndex(std::size_t i) const {
  if (!combiner) throw std::runtime_error("Edges combiner is not constructed yet");
  return combiner->getRemainingIndices().at(i);
}

}  // namespace qvx

// The caller owns the returned object.
qvx::WDistantEdgesSelectorUtil_Export* CreateWDistantEdgesSelector() { return new qvx::WDistantEdgesSelectorUtil(); }

qvx::WDistantEdgesCombiner_Export* CreateWDistantEdgesCombiner() { return new qvx::WDistantEdgesCombiner(); }
