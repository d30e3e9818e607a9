/*
 * Builds the shared model of vertices, edges, faces and volumes that a mesh input file is written
 * from, merging geometry that coincides. Objects enter through the add methods, which pass down
 * from shapes to addFace, from faces and curves to addEdge, and from edges to the vertex look-ups.
 * Each of those levels first queries its set by bounding box and reuses a match; a new vertex,
 * edge or face takes the size of its set as index, so numbers follow the order of adding. BoxIndex
 * answers box queries by a hash grid for small boxes and by merged trees plus a scanned tail for
 * the rest. Usage marks and coarseness are combined on the shared objects, so later additions also
 * affect what earlier ones brought in.
 */
#include "geombridge/MesherData.h"

#include "geombridge/BRepQuery.h"
#include "geombridge/Curves.h"
#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/SubObjects.h"
#include "geombridge/WBaseCurve.h"
#include "geombridge/WBaseShape.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvx {

namespace mesher_data_detail {

// Boxes not yet in a tree; a query scans them.
constexpr std::size_t PendingLimit = 64;
// Trees merged at once into one of the next level.
constexpr std::size_t MergeFanIn = 4;

// The level of a tree of n boxes: 0 below PendingLimit * MergeFanIn, then one more for every
// factor of MergeFanIn.
std::size_t levelOf(std::size_t n) {
  // With the limits above, 255 boxes give level 0, 256 give level 1 and 1024 give level 2.
  std::size_t level = 0;
  for (std::size_t capacity = PendingLimit * MergeFanIn; n >= capacity; capacity *= MergeFanIn) ++level;
  return level;
}

// A box goes into the grid when it meets at most this many cells (two along each axis), and a
// query is answered from the grid under the same bound; larger ones use the trees.
constexpr std::uint64_t GridCellsPerBox = 8;
// A box meeting more cells than this along one axis is never counted cell by cell.
constexpr std::uint64_t GridSpan = 64;
// The first size of the grid's bucket table.
constexpr std::size_t GridBuckets = 256;
// Cell numbers are kept within this bound; far coordinates share the outermost cells, which keeps
// the mapping monotone (and NaN maps to the lowest cell).
constexpr double CellBound = 0x1p60;

// Cell borders lie this fraction of a cell off the multiples of the cell size, so that points at
// round coordinates (the usual case) sit inside a cell rather than on the border of eight.
constexpr double CellOffset = 0.3183098861837907;

std::int64_t cellOf(double coordinate, double cellSize) {
  // With a cell size of 1, coordinate 2.0 gives floor(2.318) = 2, while 2.7 gives floor(3.018) =
  // 3.
  const double cell = std::floor(coordinate / cellSize + CellOffset);
  // The test is negated because a comparison with NaN is false, which sends NaN into this branch.
  // Both clamps must come before the cast, since converting a double outside the integer's range
  // is undefined.
  if (!(cell > -CellBound)) return -static_cast<std::int64_t>(CellBound);
  if (cell > CellBound) return static_cast<std::int64_t>(CellBound);
  return static_cast<std::int64_t>(cell);
}

// Spreads every bit of the input over the whole word (the finaliser of MurmurHash3).
std::uint64_t mixBits(std::uint64_t h) {
  // The shifts with xor and the multiplications by odd constants can each be undone, so two
  // different inputs never give the same result.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

// Mixes the cell's coordinates into one key; cells sharing a key only cost extra box checks.
std::uint64_t cellKey(std::int64_t x, std::int64_t y, std::int64_t z) {
  // Each step mixes before the next coordinate enters, so the order of the axes counts and (1, 2,
  // 3) isn't treated like (2, 1, 3). Negative cells wrap to large unsigned values, which is well
  // defined.
  std::uint64_t h = mixBits(static_cast<std::uint64_t>(x));
  h = mixBits(h ^ static_cast<std::uint64_t>(y));
  return mixBits(h ^ static_cast<std::uint64_t>(z));
}

// A coarseness of about 1.0 stands for no request at all, not for a size that competes with
// others.
bool isUnset(double coarseness) { return std::abs(coarseness - 1.0) < mesher::UnsetTolerance; }

// The comparisons include equality, so boxes that only touch, such as [0, 1] and [1, 2] along an
// axis, count as overlapping.
bool overlaps(const BVH_Box<double, 3>& a, const BVH_Box<double, 3>& b) {
  const BVH_Vec3d &amin = a.CornerMin(), &amax = a.CornerMax(), &bmin = b.CornerMin(), &bmax = b.CornerMax();
  return amin.x() <= bmax.x() && bmin.x() <= amax.x() && amin.y() <= bmax.y() && bmin.y() <= amax.y() &&
         amin.z() <= bmax.z() && bmin.z() <= amax.z();
}

std::optional<BVH_Box<double, 3>> toBvh(const Bnd_Box& box) {
  // Bnd_Box::Get raises an exception on a void box, so this case has to leave first. The corners
  // it returns include the box's gap, which is how the enlargement in pointBox takes effect.
  if (box.IsVoid()) return std::nullopt;
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  return BVH_Box<double, 3>(BVH_Vec3d(xmin, ymin, zmin), BVH_Vec3d(xmax, ymax, zmax));
}

// Stored and queried points both get this margin, so their boxes meet when the coordinates differ
// by at most twice VertexMatch on each axis.
Bnd_Box pointBox(const gp_Pnt& point) {
  Bnd_Box box;
  box.Set(point);
  box.Enlarge(mesher::VertexMatch);
  return box;
}

// Both faces have the same number of edges in connection order and these coincide pairwise.
bool haveCoincidentEdges(const TopoDS_Face& a, const TopoDS_Face& b, double tolerance) {
  // Edges are compared position by position, so both lists must start at matching edges. Two faces
  // without edges pass, which leaves the decision to the surface comparison in addFace.
  if (a.IsNull() || b.IsNull()) return false;
  const ShapeArray edgesA = getOrderedEdges(a);
  const ShapeArray edgesB = getOrderedEdges(b);
  if (edgesA.size() != edgesB.size()) return false;
  for (std::size_t i = 0; i < edgesA.size(); ++i)
    if (!areEdgesCoincident(TopoDS::Edge(edgesA[i]), TopoDS::Edge(edgesB[i]), tolerance)) return false;
  return true;
}

}  // namespace mesher_data_detail

// Keeps the smallest value requested so far. The unset case needs its own branch: from 1.0 a
// request of 2.0 must give 2.0, where a plain minimum would keep 1.0. A following 0.5 then gives
// 0.5, and a later 1.0 changes nothing.
void applyCoarseness(double& stored, double requested) {
  using mesher_data_detail::isUnset;
  if (isUnset(requested)) return;
  stored = isUnset(stored) ? requested : std::min(stored, requested);
}

// Attached is final, while any other mark can be replaced. A curve that is also a face's border
// therefore ends up Attached whichever of the two was added first.
void markUsage(MesherUsage& usage, MesherUsage mark) {
  if (usage != MesherUsage::Attached) usage = mark;
}

// ---- BoxIndex ----

BoxIndex::BoxIndex(double cell) : cellSize(cell) {}
BoxIndex::~BoxIndex() = default;

void BoxIndex::add(const Bnd_Box& box) {
  // The id is the box's position in boxes. A void box takes an id too, which keeps the numbering
  // in step with the calls, but no query ever returns it.
  const int id = boxes.Length();
  const std::optional<Box>& added = boxes.Append(mesher_data_detail::toBvh(box));
  // A box in the grid also stays in the pending range for the trees, because the size of a later
  // query decides which of the two structures answers it.
  if (added && cellSize > 0.0) addToGrid(id, *added);
}

void BoxIndex::flushPending() const {
  // The pending boxes become a tree. Trees come in levels of MergeFanIn times the size of the
  // level below, largest first; a new tree first takes in the smaller trees behind it, and when
  // MergeFanIn trees share a level they are merged into one of the next. Each box is thus rebuilt
  // about once per level and a query visits a few trees per level.
  using mesher_data_detail::levelOf;
  Tier tier;
  // Void boxes count towards the limit that triggers a flush but are left out here, so a tree can
  // hold fewer ids than the range it came from. Moving firstPending afterwards keeps select from
  // finding these boxes both in the tree and in the scan.
  for (int id = firstPending; id < boxes.Length(); ++id)
    if (boxes(id)) tier.ids.push_back(id);
  firstPending = boxes.Length();
  // A large batch can start above level 0: 300 boxes are level 1 and absorb the level 0 trees at
  // the back. This keeps the levels from rising towards the back, which the count of equal levels
  // below relies on. The level is computed again each round, as the batch grows.
  while (!tiers.empty() && levelOf(tiers.back().ids.size()) < levelOf(tier.ids.size())) {
    tier.ids.insert(tier.ids.end(), tiers.back().ids.begin(), tiers.back().ids.end());
    tiers.pop_back();
  }
  tiers.push_back(std::move(tier));
  buildTier(tiers.back());
  // Three trees of 64 boxes stay as they are; a fourth merges them all into one of 256, which is
  // level 1, and the next round checks whether four trees of level 1 now stand at the back. Each
  // merge removes at least three trees, so the loop ends.
  for (;;) {
    const std::size_t level = levelOf(tiers.back().ids.size());
    std::size_t count = 0;
    while (count < tiers.size() && levelOf(tiers[tiers.size() - 1 - count].ids.size()) == level) ++count;
    if (count < mesher_data_detail::MergeFanIn) return;
    Tier merged;
    for (std::size_t i = tiers.size() - count; i < tiers.size(); ++i)
      merged.ids.insert(merged.ids.end(), tiers[i].ids.begin(), tiers[i].ids.end());
    tiers.resize(tiers.size() - count);
    tiers.push_back(std::move(merged));
    buildTier(tiers.back());
  }
}

// Expects ids of non-void boxes only, since each is dereferenced; flushPending filters them. Build
// follows the last Add so that the tree covers the whole tier.
void BoxIndex::buildTier(Tier& tier) const {
  tier.tree = new BOPTools_BoxTree();
  tier.tree->SetSize(tier.ids.size());
  for (const int id : tier.ids) tier.tree->Add(id, *boxes(id));
  tier.tree->Build();
}

std::uint64_t BoxIndex::CellRange::count() const {
  std::uint64_t n = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // Both ends lie within CellBound, so the difference can't overflow. The early return keeps the
    // product at 64 * 64 * 64 or less, and its maximum value exceeds any bound a caller compares
    // with. A box over 2 x 2 x 2 cells counts 8 and still fits the grid, one over 3 x 3 x 1 counts
    // 9 and doesn't.
    const std::uint64_t span = static_cast<std::uint64_t>(last[axis] - first[axis]) + 1;
    if (span > mesher_data_detail::GridSpan) return std::numeric_limits<std::uint64_t>::max();
    n *= span;
  }
  return n;
}

// Divides by cellSize, so it may only be reached when that is positive; add and select both check
// this first.
BoxIndex::CellRange BoxIndex::cellRange(const Box& box) const {
  // Both ends of a box map to cells through the same monotone function, so two boxes that meet
  // (one's end lies in the other) always share a cell.
  CellRange range{};
  for (int axis = 0; axis < 3; ++axis) {
    range.first[axis] = mesher_data_detail::cellOf(box.CornerMin()[axis], cellSize);
    range.last[axis] = mesher_data_detail::cellOf(box.CornerMax()[axis], cellSize);
  }
  return range;
}

// Puts the node at the head of its bucket's chain. The mask replaces a modulo and needs a power of
// two as table size, which holds because the table starts at 256 and doubles. The old next is
// overwritten, so nodes can be linked again after the table is cleared.
void BoxIndex::linkNode(int node) {
  GridNode& linked = nodes.ChangeValue(node);
  const std::size_t bucket = linked.cell & (buckets.size() - 1);
  linked.next = buckets[bucket];
  buckets[bucket] = node;
}

void BoxIndex::addToGrid(int id, const Box& box) {
  const CellRange range = cellRange(box);
  // An oversized box gets no nodes at all; every grid query tests it directly instead. This caps
  // the nodes of one box at eight.
  if (range.count() > mesher_data_detail::GridCellsPerBox) {
    oversized.push_back(id);
    return;
  }
  for (std::int64_t x = range.first[0]; x <= range.last[0]; ++x)
    for (std::int64_t y = range.first[1]; y <= range.last[1]; ++y)
      for (std::int64_t z = range.first[2]; z <= range.last[2]; ++z) {
        nodes.Append({mesher_data_detail::cellKey(x, y, z), id, -1});
        // The empty table also comes through here: the first node brings it to 256 buckets and the
        // 257th to 512. There are thus never more nodes than buckets once a node is linked.
        if (static_cast<std::size_t>(nodes.Length()) > buckets.size()) {
          // Twice as many buckets, every node linked anew: constant time per node on average.
          buckets.assign(std::max<std::size_t>(mesher_data_detail::GridBuckets, 2 * buckets.size()), -1);
          for (int node = 0; node < nodes.Length(); ++node) linkNode(node);
        } else {
          linkNode(nodes.Length() - 1);
        }
      }
}

void BoxIndex::selectFromGrid(const CellRange& range, const Box& query, std::vector<int>& found) const {
  // Sharing a cell, or merely its key, doesn't mean that the boxes meet, so each candidate is
  // tested against the query itself.
  const auto take = [&](int id) {
    if (mesher_data_detail::overlaps(*boxes(id), query)) found.push_back(id);
  };
  // The table is empty as long as no box has fitted the grid, and the mask below would then index
  // into nothing.
  if (!buckets.empty())
    for (std::int64_t x = range.first[0]; x <= range.last[0]; ++x)
      for (std::int64_t y = range.first[1]; y <= range.last[1]; ++y)
        for (std::int64_t z = range.first[2]; z <= range.last[2]; ++z) {
          const std::uint64_t cell = mesher_data_detail::cellKey(x, y, z);
          // A chain mixes all cells that fall into the same bucket, so the full key is compared
          // before the box is looked at.
          for (int node = buckets[cell & (buckets.size() - 1)]; node >= 0; node = nodes(node).next)
            if (nodes(node).cell == cell) take(nodes(node).id);
        }
  // Oversized boxes are linked to no cell and would be missed without this pass.
  for (const int id : oversized) take(id);
  // Sorting brings repeated ids together, as unique needs, and returns the result in the order of
  // adding.
  std::sort(found.begin(), found.end());
  // A box meeting several of the query's cells is met once per cell.
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

std::vector<int> BoxIndex::select(const Bnd_Box& box) const {
  std::vector<int> found;
  const std::optional<Box> query = mesher_data_detail::toBvh(box);
  if (!query) return found;
  if (cellSize > 0.0) {
    const CellRange range = cellRange(*query);
    // A query answered by the grid leaves the pending boxes alone, so trees are only built once a
    // larger query, or an index without a grid, asks for them.
    if (range.count() <= mesher_data_detail::GridCellsPerBox) {
      selectFromGrid(range, *query, found);
      return found;
    }
  }
  // Up to 63 waiting boxes are scanned below; from 64 on they are moved into a tree first.
  if (static_cast<std::size_t>(boxes.Length() - firstPending) >= mesher_data_detail::PendingLimit) flushPending();
  for (const Tier& tier : tiers) {
    BOPTools_BoxTreeSelector selector;
    selector.SetBVHSet(tier.tree.get());
    selector.SetBox(*query);
    selector.Select();
    for (const int id : selector.Indices()) found.push_back(id);
  }
  for (int id = firstPending; id < boxes.Length(); ++id)
    if (boxes(id) && mesher_data_detail::overlaps(*boxes(id), *query)) found.push_back(id);
  // Trees report ids in their own order. Sorting gives the same ascending order as the grid route,
  // and no duplicates need removing because each id lives in one tree or in the pending range.
  std::sort(found.begin(), found.end());
  return found;
}

// ---- entities ----

MesherEdge& MesherEdge::root() {
  // Usage and volume marks are set on the root so that both directions of an edge share them. A
  // twin owns its parent through a shared pointer and there is no link back, so no ownership cycle
  // arises.
  MesherEdge* edge = this;
  while (edge->parent) edge = edge->parent.get();
  return *edge;
}

const MesherEdge& MesherEdge::root() const {
  const MesherEdge* edge = this;
  while (edge->parent) edge = edge->parent.get();
  return *edge;
}

MesherVertexRef MesherEdge::startVertex() const {
  // The direction flag is applied to the root's list, not to the twin's own reversed copy, which
  // would turn it twice. If the root isn't reversed and runs from A to B, its twin starts at B. A
  // root with sense -1 is itself reversed and starts at the back of its list.
  const MesherEdge& r = root();
  if (r.vertices.empty()) return nullptr;
  return reversed ? r.vertices.back() : r.vertices.front();
}

MesherVertexRef MesherEdge::endVertex() const {
  const MesherEdge& r = root();
  if (r.vertices.empty()) return nullptr;
  return reversed ? r.vertices.front() : r.vertices.back();
}

// Makes the opposite use of an edge already in the model. It isn't added to edgeSet and carries
// the same index, so both uses count as one edge. The vertex list is copied at this moment, in
// reverse, while the vertices themselves are shared; the edge must therefore have its vertices by
// now, which addEdge sees to.
MesherEdgeRef makeReversedTwin(const MesherEdgeRef& use) {
  auto twin = std::make_shared<MesherEdge>();
  twin->source = use->source;
  twin->sense = use->sense;
  twin->sourceFace = use->sourceFace;
  twin->properties = ShapeProperties(use->source);
  twin->index = use->index;
  twin->vertices.assign(use->vertices.rbegin(), use->vertices.rend());
  twin->reversed = !use->reversed;
  twin->parent = use;
  return twin;
}

// Uses and the face simply take the new value, so the last call wins there. Vertices may belong to
// several faces and keep the smallest request instead.
void MesherFace::setCoarseness(double c) {
  for (const auto* list : {&boundary, &internalCurves})
    for (const MesherEdgeRef& use : *list) {
      use->coarseness = c;
      for (const MesherVertexRef& vertex : use->vertices) applyCoarseness(vertex->coarseness, c);
    }
  for (const MesherVertexRef& vertex : internalPoints) applyCoarseness(vertex->coarseness, c);
  coarseness = c;
}

// A null shape gives a void box, and a query with that finds nothing. The last argument lets an
// existing triangulation of the shape be used for the box.
Bnd_Box shapeBox(const TopoDS_Shape& shape) {
  Bnd_Box box;
  if (!shape.IsNull()) BRepBndLib::Add(shape, box, Standard_True);
  return box;
}

// ---- vertex look-up ----

MesherVertexRef findVertexAtPoint(const SpatialSet<MesherVertex>& set, const gp_Pnt& point) {
  // The box query only narrows the candidates; the distance decides, and the first candidate to
  // pass is taken.
  for (const MesherVertexRef& candidate : set.query(mesher_data_detail::pointBox(point)))
    if (candidate->point().SquareDistance(point) < mesher::VertexMatch) return candidate;
  return nullptr;
}

MesherVertexRef MesherData::findOrCreateSoftVertex(double x, double y, double z, double c) {
  const gp_Pnt point(x, y, z);
  MesherVertexRef vertex = findVertexAtPoint(vertexSet, point);
  if (!vertex) {
    vertex = std::make_shared<MesherVertex>();
    vertex->x = x;
    vertex->y = y;
    vertex->z = z;
    // The index is read before the vertex is added, so numbers start at 0 and have no gaps.
    vertex->index = vertexSet.size();
    vertexSet.add(vertex, mesher_data_detail::pointBox(point));
  }
  // Runs for found vertices as well, so a point shared by several objects ends with the smallest
  // coarseness asked for.
  applyCoarseness(vertex->coarseness, c);
  return vertex;
}

MesherVertexRef MesherData::findOrCreateVertex(double x, double y, double z, double c) {
  MesherVertexRef vertex = findOrCreateSoftVertex(x, y, z, c);
  // Clears the flag on a found vertex too. A later soft look-up at the same place leaves it at 0,
  // so the order of the two calls doesn't matter.
  vertex->soft = 0;
  return vertex;
}

MesherVertexRef getOrCreateVertex(MesherData& data, double x, double y, double z, double sizeFactor) {
  return data.findOrCreateSoftVertex(x, y, z, sizeFactor);
}

void appendVertex(MesherFace& face, const MesherVertexRef& vertex) { face.triangleCorners.push_back(vertex); }

void addFaceMeshVertices(MesherData& data, MesherFace& face, WObject* faceObject, double sizeFactor) {
  const std::unique_ptr<BRepFaceMesh> mesh = buildFaceMesh(faceObject);
  // Without a mesh the face stays in the model, just without triangles.
  if (!mesh) return;
  const auto* definition = static_cast<WFace*>(faceObject)->getAxisDefinition();
  const bool exchange = definition != nullptr && definition->isPartOfVolume();
  for (std::size_t i = 0; i < mesh->getFacetCount(); ++i) {
    WBRepPoint_Export* corners[3] = {nullptr, nullptr, nullptr};
    if (!mesh->getFacet(i)->getPoints(corners[0], corners[1], corners[2])) continue;
    // Swapping two corners reverses the winding of the triangle, and so the side its normal points
    // to.
    if (exchange) std::swap(corners[1], corners[2]);
    // Facets that repeat a corner are dropped before any vertex is created. What remains adds
    // exactly three entries, so triangleCorners can be read in groups of three.
    if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2]) continue;
    for (WBRepPoint_Export* corner : corners) {
      double x = 0, y = 0, z = 0;
      corner->getCoordinates(x, y, z);
      appendVertex(face, getOrCreateVertex(data, x, y, z, sizeFactor));
    }
  }
}

// ---- edges ----

MesherEdgeRef MesherData::findOrCreateEdge(const WEdge* edgeObject) {
  const TopoDS_Edge edge = edgeObject->getEdge();
  // The candidate is filled in before the search, which compares its sense, and is discarded when
  // a match exists. Its index is only used up once edgeSet.add runs.
  auto candidate = std::make_shared<MesherEdge>();
  candidate->source = edge;
  candidate->sense = edgeObject->getDirection();
  candidate->sourceFace = edgeObject->getSourceFace();
  candidate->properties = ShapeProperties(edge);
  candidate->index = edgeSet.size();
  candidate->reversed = candidate->sense == -1;
  const Bnd_Box box = shapeBox(edge);
  for (const MesherEdgeRef& match : edgeSet.query(box)) {
    if (!areEdgesCoincident(match->source, edge, 0.0)) continue;
    // The stored edge itself is returned only if both start and sense agree. Any other coincident
    // edge gets a new twin, so one edge can have several twin objects with a common root.
    if (haveSameStart(match->source, edge, 0.0) && match->sense == candidate->sense) return match;
    return makeReversedTwin(match);
  }
  edgeSet.add(candidate, box);
  return candidate;
}

MesherEdgeRef MesherData::addEdge(const WEdge* edgeObject, double c) {
  if (edgeObject == nullptr || edgeObject->isNull()) return nullptr;
  MesherEdgeRef use = findOrCreateEdge(edgeObject);
  // An empty list marks an edge that is new to the model; a known edge keeps its points and only
  // takes the new coarseness.
  if (use->vertices.empty()) {
    double x1, y1, z1, x2, y2, z2, tolerance;
    edgeObject->getVertices(x1, y1, z1, x2, y2, z2, tolerance);
    MesherVertexRef start = findOrCreateVertex(x1, y1, z1, c);
    markUsage(start->usage, MesherUsage::Attached);
    use->vertices.push_back(start);
    const std::vector<gp_Pnt> points = discretizeEdgePoints(use->source, use->sourceFace);
    // The ends come from getVertices, so the first and last points are left out here: of five
    // points, 1 to 3 become soft vertices. Writing i + 1 on the left avoids the unsigned wrap that
    // size() - 1 would have for an empty list.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
      use->vertices.push_back(findOrCreateSoftVertex(points[i].X(), points[i].Y(), points[i].Z(), c));
    MesherVertexRef end = findOrCreateVertex(x2, y2, z2, c);
    markUsage(end->usage, MesherUsage::Attached);
    use->vertices.push_back(end);
    auto& list = use->vertices;
    // Neighbouring points can fall together into one vertex, and the repeat is removed: A, B, B, A
    // becomes A, B, A. A list of two stays untouched, so a closed edge with just its ends keeps
    // both entries. Running backwards means an erase doesn't shift entries still to be compared.
    if (list.size() > 2)
      for (std::size_t i = list.size() - 1; i >= 1; --i)
        if (list[i] == list[i - 1]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  } else {
    use->coarseness = c;
    for (const MesherVertexRef& vertex : use->vertices) applyCoarseness(vertex->coarseness, c);
  }
  return use;
}

// ---- objects ----

void MesherData::addPoint(WObject* object, double c) {
  if (object == nullptr || object->isNull()) return;
  const gp_Pnt point = BRep_Tool::Pnt(object->getVertex());
  MesherVertexRef vertex = findOrCreateVertex(point.X(), point.Y(), point.Z(), c);
  markUsage(vertex->usage, MesherUsage::Free);
  // Two objects at the same place list the same vertex twice, so each added point keeps an entry
  // of its own.
  explicitPoints.push_back(vertex);
}

// Only lowers or sets the coarseness of vertices already in the model and creates none, so the
// objects to refine must have been added before.
void MesherData::refinePoints(WObject* object, double c) {
  if (object == nullptr || object->isNull()) return;
  for (const TopoDS_Shape& vertex : collectSubShapes(object->getShape(), TopAbs_VERTEX))
    if (MesherVertexRef found = findVertexAtPoint(vertexSet, BRep_Tool::Pnt(TopoDS::Vertex(vertex))))
      applyCoarseness(found->coarseness, c);
}

void MesherData::addCurve(WObject* object, double c) {
  const auto* curve = dynamic_cast<const WBaseCurve*>(object);
  if (curve == nullptr || curve->isNull()) return;
  std::unique_ptr<WEdge> edge(curve->createEdgeObject());
  if (!edge) return;
  // The model takes over the edge object, and the raw pointer passed on stays valid when the
  // vector grows, since only the owning pointers move.
  ownedEdges.push_back(std::move(edge));
  MesherEdgeRef use = addEdge(ownedEdges.back().get(), c);
  // The group is opened before the result is tested, so a curve whose edge can't be added leaves
  // an empty group.
  curveGroups.emplace_back();
  if (!use) return;
  markUsage(use->root().usage, MesherUsage::Free);
  curveGroups.back().push_back(use);
}

void MesherData::addPolyCurve(WObject* object, double c) {
  if (object == nullptr || object->isNull()) return;
  // The whole object gets one group, holding its edges in connection order. Edges that can't be
  // converted are skipped, and the group stays even if it ends up empty.
  curveGroups.emplace_back();
  for (const TopoDS_Shape& shape : getOrderedEdges(object->getShape())) {
    const std::unique_ptr<WGenericCurve> curve(createWGenericCurveFromShape(shape));
    if (!curve) continue;
    std::unique_ptr<WEdge> edge(curve->createEdgeObject());
    if (!edge) continue;
    ownedEdges.push_back(std::move(edge));
    MesherEdgeRef use = addEdge(ownedEdges.back().get(), c);
    if (!use) continue;
    markUsage(use->root().usage, MesherUsage::Free);
    curveGroups.back().push_back(use);
  }
}

void MesherData::addShape(WObject* object, double c) {
  auto* shape = dynamic_cast<WBaseShape*>(object);
  if (shape == nullptr || shape->isNull()) return;
  // A closed shape is recorded as a volume and gets no surface group; the two lists are thus
  // numbered independently.
  if (classifyShapeKind(shape->getShape()) == shape_kind::ClosedSurfaceOrSolid) {
    addVolume(object, c);
    return;
  }
  surfaceGroups.emplace_back();
  for (std::size_t i = 0; i < shape->getFaceCount(); ++i)
    if (MesherFaceRef face = addFace(shape->getFace(i), c)) surfaceGroups.back().push_back(face);
}

void MesherData::addVolume(WObject* object, double c) {
  auto* shape = dynamic_cast<WBaseShape*>(object);
  if (shape == nullptr || shape->isNull()) return;
  auto volume = std::make_shared<MesherVolume>();
  volume->source = shape->getShape();
  volume->properties = FaceProperties(volume->source);
  volume->index = volumes.size();
  volume->coarseness = c;
  volumes.push_back(volume);
  linkVolumes.push_back(volume);
  for (std::size_t i = 0; i < shape->getFaceCount(); ++i) {
    MesherFaceRef face = addFace(shape->getFace(i), c);
    if (!face) continue;
    // The face may have been created earlier by another object, so the flags are set on the shared
    // face and on the edges' roots, where every use sees them.
    face->boundsVolume = true;
    volume->faces.push_back(face);
    for (const MesherEdgeRef& use : face->boundary) use->root().onVolumeFace = true;
  }
}

MesherFaceRef MesherData::addFace(WFace* faceObject, double c) {
  if (faceObject == nullptr || faceObject->isNull()) return nullptr;
  const TopoDS_Face topoFace = faceObject->getFace();
  const Bnd_Box box = shapeBox(topoFace);
  for (const MesherFaceRef& match : faceSet.query(box)) {
    if (!mesher_data_detail::haveCoincidentEdges(match->source, topoFace, 0.0)) continue;
    // Equal borders aren't enough: a flat disc and a dome over the same circle share all edges.
    // Unless both are the same topological face, their surfaces must agree as well.
    if (!match->source.IsSame(topoFace) && !ShapeCompare::hasSameSurfaceDefinition(match->source, topoFace)) continue;
    match->setCoarseness(c);
    return match;
  }
  auto face = std::make_shared<MesherFace>();
  face->source = topoFace;
  face->surfaceKind = faceObject->getSurfaceType();
  face->properties = FaceProperties(topoFace);
  // The face is registered before its borders are read, and its index, like that of a vertex, is
  // the set's size just before the add.
  face->index = faceSet.size();
  faceSet.add(face, box);
  if (const WLoop* outer = faceObject->getLoop(0))
    for (std::size_t i = 0; i < outer->getEdgeCount(); ++i) {
      MesherEdgeRef use = addEdge(outer->getEdge(i), c);
      if (!use) continue;
      markUsage(use->root().usage, MesherUsage::Attached);
      face->boundary.push_back(use);
    }
  // The border is already in place, so triangle corners lying on it join its vertices instead of
  // making new ones, and border vertices get the lower numbers. The final setCoarseness has to
  // wait until the uses and internal points it walks have been collected.
  addInnerLoops(*this, *face, faceObject, c);
  addFaceInternalVertices(*face, c);
  addFaceMeshVertices(*this, *face, faceObject, c);
  face->setCoarseness(c);
  return face;
}

void MesherData::addFaceInternalVertices(MesherFace& face, double c) {
  // The map compares shapes without regard to orientation, so an edge's end is recognised however
  // the face refers to it.
  TopTools_IndexedMapOfShape edgeEnds;
  for (TopExp_Explorer edges(face.source, TopAbs_EDGE); edges.More(); edges.Next()) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Edge(edges.Current()), first, last);
    if (!first.IsNull()) edgeEnds.Add(first);
    if (!last.IsNull()) edgeEnds.Add(last);
  }
  for (TopExp_Explorer vertices(face.source, TopAbs_VERTEX); vertices.More(); vertices.Next()) {
    const TopoDS_Shape& vertex = vertices.Current();
    // Keeps the vertices placed inside the face on their own: those with internal orientation that
    // end none of its edges.
    if (vertex.Orientation() != TopAbs_INTERNAL || edgeEnds.Contains(vertex)) continue;
    const gp_Pnt point = BRep_Tool::Pnt(TopoDS::Vertex(vertex));
    MesherVertexRef found = findOrCreateVertex(point.X(), point.Y(), point.Z(), c);
    markUsage(found->usage, MesherUsage::Attached);
    // The explorer can meet the same vertex more than once, and points already listed are left
    // out.
    const bool listed = std::any_of(face.internalPoints.begin(), face.internalPoints.end(), [&](const auto& known) {
      return known->point().SquareDistance(point) < mesher::VertexMatch;
    });
    if (!listed) face.internalPoints.push_back(found);
  }
}

MesherData::MesherData() = default;
MesherData::~MesherData() = default;

}  // namespace qvx
