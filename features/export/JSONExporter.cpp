/*
 * Builds one JSON document from a calculated model (nodes, soil elements, structures, clusters and
 * contour areas for three displacement results) and writes it as indented text. Sections are built
 * in memory in a fixed order, and only the finished text goes to disk. Cluster areas and contour
 * bands come from TPolygonJoiner: polygons are added one by one, points are welded, and polygons
 * with a common edge are merged into one outline; straight vertices are then dropped and the
 * result encoded. The joiner keeps an outline either as a plain vertex list or as a linked ring,
 * and turns rings back into lists before anything reads them.
 */
#include "features/export/JSONExporter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <utility>

#include "model/GenInfo.h"
#include "model/ShapeData.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/StructureColors.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

using nlohmann::ordered_json;

namespace json_export {

constexpr double kSamePoint = 1e-5;
constexpr double kStraight = 1e-4;
constexpr int kInactiveStructureColor = 30;

// Floor rather than truncation keeps the cells equally wide across zero: 0.000025 falls in cell 2
// and -0.000005 in cell -1. The clamp keeps the cast inside 64 bits and leaves room for the
// neighbour offsets of -1 and 1.
std::int64_t Cell(double AValue) {
  const double cell = std::floor(AValue / kSamePoint);
  return static_cast<std::int64_t>(std::clamp(cell, -4.0e18, 4.0e18));
}

// Different cells may get the same key. That costs only extra candidates, because FindOrAddPoint
// measures the real distance before it accepts a point.
std::uint64_t CellKey(std::int64_t X, std::int64_t Y, std::int64_t Z) {
  return static_cast<std::uint64_t>(X) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(Y) * 0xC2B2AE3D27D4EB4Full ^
         static_cast<std::uint64_t>(Z) * 0x165667B19E3779F9ull;
}

// The structure types of the document, in its order, with their "type" texts.
struct TExportedType {
  TStructureType Type;
  const char* Name;
};
// The order here is the order in which Structures writes its members. The two discontinuity types
// share one text, and so do the two cable types, so a reader of the document cannot tell them
// apart.
constexpr std::array<TExportedType, 10> kStructureTypes{{{TStructureType::fsPlate2D, "Plate"},
                                                         {TStructureType::fsGeoGrid2D, "Geogrid"},
                                                         {TStructureType::fsInterface, "Interface"},
                                                         {TStructureType::fsDiscontinuity2D, "Discontinuity"},
                                                         {TStructureType::fsDiscontinuity3D, "Discontinuity"},
                                                         {TStructureType::fsFixedAnchor, "Fixed-end anchor"},
                                                         {TStructureType::fsNodeToNodeAnchor, "Node-to-node anchor"},
                                                         {TStructureType::fsEmbeddedPileRow, "Embedded beam"},
                                                         {TStructureType::fsCable2D, "Cable"},
                                                         {TStructureType::fsCable3D, "Cable"}}};

// JSON has no notation for infinity or NaN, so both become null. Otherwise 15 significant digits
// are written, with the exponent shortened: 1E-05 becomes 1E-5 and 1E+20 becomes 1E20.
std::string Double(double AValue) {
  if (!std::isfinite(AValue)) return "null";
  char text[40];
  std::snprintf(text, sizeof text, "%.15G", AValue);
  std::string out;
  for (const char* c = text; *c; ++c) {
    // snprintf follows the C locale setting, which may use a comma as decimal sign; JSON requires
    // a point.
    if (*c == ',') {
      out += '.';
    } else if (*c == 'E') {
      out += 'E';
      // Past the E a minus is copied, a plus is dropped and leading zeros are skipped. The test of
      // c[1] keeps the last digit, so an exponent never ends up empty.
      ++c;
      if (*c == '-') out += *c++;
      else if (*c == '+') ++c;
      while (*c == '0' && c[1]) ++c;
      out += c;
      break;
    } else {
      out += *c;
    }
  }
  return out;
}

// Recursive printer, used instead of the library's own dump so that floating-point values go
// through Double. Indentation is two spaces a level: at depth 0 members start at column 2 and the
// closing bracket at column 0.
void Write(const ordered_json& AValue, std::string& AOut, int ADepth) {
  const std::string indent(static_cast<std::size_t>(2 * (ADepth + 1)), ' ');
  const std::string closing(static_cast<std::size_t>(2 * ADepth), ' ');
  switch (AValue.type()) {
    case ordered_json::value_t::object: {
      if (AValue.empty()) {
        AOut += "{}";
        return;
      }
      AOut += "{\n";
      bool first = true;
      for (auto it = AValue.begin(); it != AValue.end(); ++it) {
        if (!first) AOut += ",\n";
        first = false;
        // The key is wrapped in a JSON value so that the library quotes and escapes it; the last
        // argument makes it write non-ASCII characters as escapes, keeping the text pure ASCII.
        AOut += indent + ordered_json(it.key()).dump(-1, ' ', true) + ": ";
        Write(it.value(), AOut, ADepth + 1);
      }
      AOut += "\n" + closing + "}";
      return;
    }
    case ordered_json::value_t::array: {
      if (AValue.empty()) {
        AOut += "[]";
        return;
      }
      AOut += "[\n";
      bool first = true;
      for (const ordered_json& item : AValue) {
        if (!first) AOut += ",\n";
        first = false;
        AOut += indent;
        Write(item, AOut, ADepth + 1);
      }
      AOut += "\n" + closing + "]";
      return;
    }
    case ordered_json::value_t::number_float: AOut += Double(AValue.get<double>()); return;
    default: AOut += AValue.dump(-1, ' ', true); return;
  }
}

// An existing file is emptied as soon as it is opened, so callers pass text that is already
// complete.
void Save(const std::string& AFilename, const std::string& AText) {
  std::ofstream out(AFilename, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + AFilename + "\"");
  out << AText;
  if (!out) throw EInOutError("Cannot write file \"" + AFilename + "\"");
}

// A node value as the views ask for it; false when it is undefined.
bool NodeValue(TDataModel& AModel, TContourType AContourType, TSoilElem* AElement, const TNode& ANode,
               std::int32_t AParamIndex, bool ASmoothed, double& AValue) {
  // AValue is overwritten even when the answer is false, so callers must look at the answer before
  // using the value.
  bool hidden = false;
  AValue =
      AModel.GetSoilNodeContourTypeData(AContourType, AElement, ANode, nullptr, AParamIndex, 0.0, ASmoothed, &hidden);
  return !hidden && std::isfinite(AValue);
}

// The members of a large object, added without the linear key search of the ordered object; a key
// given again replaces the value it has.
class TMembers {
public:
  TMembers() : FObject(ordered_json::object()) {}
  void Set(std::string AKey, ordered_json AValue) {
    // The ordered object is a vector of pairs underneath. Working on that vector directly avoids
    // the search through all earlier keys that a normal insertion makes, which would be quadratic
    // for large models.
    auto& members = static_cast<ordered_json::object_t::Container&>(FObject.get_ref<ordered_json::object_t&>());
    // members.size() is the position the new pair will get. If the key is known, emplace leaves
    // the index alone and returns the old position, so a repeated key keeps its first place but
    // takes the last value.
    const auto [at, added] = FIndex.emplace(AKey, members.size());
    if (added) members.emplace_back(std::move(AKey), std::move(AValue));
    else members[at->second].second = std::move(AValue);
  }
  // Moves the object out while the index keeps its positions, so this must be the last call on the
  // collection.
  ordered_json Take() { return std::move(FObject); }

private:
  ordered_json FObject;
  std::unordered_map<std::string, std::size_t> FIndex;
};

}  // namespace json_export

namespace je = json_export;

// --- the polygons -------------------------------------------------------------------------------------

namespace json_export {

// Removes repeated vertices and spikes of a closed list (the key of an item is its vertex), scanning
// from the end; a spike across the start drops the first two items and starts over.
template <typename T, typename Key>
void CleanupClosedList(std::vector<T>& AItems, Key AKey) {
  // All indices are signed and taken modulo the current count, which shrinks as items are erased;
  // that is why count is a call and not a stored number.
  const auto count = [&] { return static_cast<std::int32_t>(AItems.size()); };
  const auto at = [&](std::int32_t AIndex) { return AKey(AItems[static_cast<std::size_t>(AIndex)]); };
  const auto remove = [&](std::int32_t AIndex) { AItems.erase(AItems.begin() + AIndex); };
  for (;;) {
    // Each item is compared with its cyclic successor: 5 7 7 9 becomes 5 7 9. A list of one item
    // is its own successor and is emptied, so 4 4 ends as nothing.
    for (std::int32_t k = count() - 1; k >= 0; --k)
      if (k < count() && at(k) == at((k + 1) % count())) remove(k);
    const std::int32_t start = count();
    for (std::int32_t k = start - 2; k >= 0; --k) {
      // Two items are about to be erased at k, so k must not be the last item; earlier erasures
      // can have brought the end down to it.
      if (k >= count() - 1) continue;
      if (count() < 2) break;
      // The outline goes out to a vertex and straight back. In 1 2 3 2 4 the match at k = 1 erases
      // 2 and 3 and leaves 1 2 4.
      if (at(k) == at((k + 2) % count())) {
        remove(k);
        remove(k);
      }
    }
    // The walk above cannot see a spike whose tip is item 0. In 9 1 2 3 1 the last item equals the
    // second, so 9 and the first 1 go, leaving 2 3 1. The new start may hide another repeat or
    // spike, hence the fresh round.
    if (count() > 2 && AKey(AItems.back()) == at(1)) {
      remove(0);
      remove(0);
      continue;
    }
    return;
  }
}

// The vertices a ring merge copies on either side of the seam; a seam's spikes reaching further
// (or a polygon too small to hold both) take the list's way.
constexpr std::int32_t kSeamWindow = 16;

}  // namespace json_export

void TJoinPoly::Cleanup() {
  // The ring merge runs the same template over its seam items, so both ways of merging clean an
  // outline by the same rules.
  je::CleanupClosedList(Items, [](std::int32_t AVertex) { return AVertex; });
}

// With true, MergeIntoPolygons may link a large outline instead of copying it and
// FixAllStraightLines filters into a second list; with false, lists are edited in place
// throughout.
TPolygonJoiner::TPolygonJoiner(bool AMergeIntoRings) : FMergeIntoRings(AMergeIntoRings) {}
TPolygonJoiner::~TPolygonJoiner() = default;

// Welds a point to an earlier one closer than 1e-5, or stores it. The earlier coordinates are
// kept, so a welded point takes the position of the first one seen there.
std::int32_t TPolygonJoiner::FindOrAddPoint(const TQvxPointRec& APoint) {
  const std::int64_t cx = je::Cell(APoint.X), cy = je::Cell(APoint.Y), cz = je::Cell(APoint.Z);
  std::int32_t found = -1;
  // A cell is as wide as the welding distance, so a match lies in the same cell or a direct
  // neighbour: x = 0.000009 is in cell 0 and 0.000011 in cell 1, yet they weld. The lowest index
  // wins, as in a plain scan from the first point, whatever order the cells are visited in.
  for (std::int64_t dx = -1; dx <= 1; ++dx)
    for (std::int64_t dy = -1; dy <= 1; ++dy)
      for (std::int64_t dz = -1; dz <= 1; ++dz) {
        const auto cell = FGrid.find(je::CellKey(cx + dx, cy + dy, cz + dz));
        if (cell == FGrid.end()) continue;
        for (const std::int32_t index : cell->second)
          if ((found < 0 || index < found) &&
              TQvxPointRec::Distance(FPoints[static_cast<std::size_t>(index)], APoint) < je::kSamePoint)
            found = index;
      }
  if (found >= 0) return found;
  FPoints.push_back(APoint);
  const auto index = static_cast<std::int32_t>(FPoints.size() - 1);
  // Stored under its own cell only; the search covers the neighbours.
  FGrid[je::CellKey(cx, cy, cz)].push_back(index);
  return index;
}

// The smaller index goes into the upper half, so both directions of an edge give one key: 7 to 3
// and 3 to 7 are both 3 above 7.
std::uint64_t TPolygonJoiner::EdgeKey(std::int32_t A, std::int32_t B) {
  const auto low = static_cast<std::uint32_t>(std::min(A, B)), high = static_cast<std::uint32_t>(std::max(A, B));
  return (static_cast<std::uint64_t>(low) << 32) | high;
}

// Edges are added and never taken out, even when a merge makes them interior or their polygon
// disappears. FEdges therefore yields candidates: owners must go through Current, and the edge
// must be checked against the outline as it is now.
void TPolygonJoiner::RegisterEdges(std::uint32_t AId, const TJoinPoly& APoly) {
  const std::int32_t n = APoly.Count();
  for (std::int32_t i = 0; i < n; ++i) {
    std::vector<std::uint32_t>& owners = FEdges[EdgeKey(APoly[i], APoly[(i + 1) % n])];
    if (std::find(owners.begin(), owners.end(), AId) == owners.end()) owners.push_back(AId);
  }
}

// Follows merges to the polygon that absorbed AId, then points each step of the way directly at
// it. With 2 merged into 5 and 5 into 8, Current(2) returns 8 and 2 afterwards refers to 8 itself.
std::uint32_t TPolygonJoiner::Current(std::uint32_t AId) {
  std::uint32_t root = AId;
  while (FParent[root] != root) root = FParent[root];
  while (FParent[AId] != root) AId = std::exchange(FParent[AId], root);
  return root;
}

// Direction does not matter: neighbours wound the same way run through their common edge in
// opposite directions.
bool TPolygonJoiner::SharesEdge(const TJoinPoly& A, const TJoinPoly& B) {
  const std::int32_t na = A.Count(), n = B.Count();
  const std::int32_t* b = B.Items.data();
  for (std::int32_t i = 0; i < na; ++i) {
    const std::int32_t first = A[i], second = A[(i + 1) % na];
    for (std::int32_t j = 0; j < n; ++j) {
      if (b[j] != first && b[j] != second) continue;
      const std::int32_t next = b[j + 1 == n ? 0 : j + 1];
      if ((b[j] == first && next == second) || (b[j] == second && next == first)) return true;
    }
  }
  return false;
}

// A new node links to itself both ways until the caller ties it in. AVertex must be a real point
// index, because it is used to index FVertexNodes; the negative marks of the ring merge must not
// get here.
std::uint32_t TPolygonJoiner::NewNode(std::int32_t AVertex, std::uint32_t AOwner) {
  const auto node = static_cast<std::uint32_t>(FNodes.size());
  FNodes.push_back(TRingNode{AVertex, {node, node}, AOwner, true});
  const auto vertex = static_cast<std::size_t>(AVertex);
  if (FVertexNodes.size() <= vertex) FVertexNodes.resize(std::max(vertex + 1, FPoints.size()));
  FVertexNodes[vertex].push_back(node);
  return node;
}

// Visits the live ring nodes at a vertex that belong to APoly, without walking the ring. AVisit
// must not create nodes, since that can move the vector being read.
template <typename F>
void TPolygonJoiner::ForNodesOf(std::int32_t AVertex, std::uint32_t APoly, F AVisit) {
  const auto vertex = static_cast<std::size_t>(AVertex);
  if (vertex >= FVertexNodes.size()) return;
  std::vector<std::uint32_t>& nodes = FVertexNodes[vertex];
  for (std::size_t k = 0; k < nodes.size();) {
    const std::uint32_t node = nodes[k];
    // Dead nodes are cleared out here, when they are met. The last entry takes the freed place, so
    // k stays put to examine it.
    if (!FNodes[node].Alive) {
      nodes[k] = nodes.back();
      nodes.pop_back();
      continue;
    }
    // A node may still name a polygon that has since been absorbed, so its owner is resolved
    // first.
    if (Current(FNodes[node].Owner) == APoly) AVisit(node);
    ++k;
  }
}

// Afterwards the nodes hold the outline and the list is empty. Link[1] leads forward in list order
// and Link[0] back. A ring count of zero or more marks this form, a negative one the list form.
void TPolygonJoiner::ToRing(std::uint32_t AId) {
  TJoinPoly& list = *FStore[AId];
  const std::int32_t n = list.Count();
  if (n == 0) return;
  const std::uint32_t head = NewNode(list[0], AId);
  std::uint32_t last = head;
  for (std::int32_t k = 1; k < n; ++k) {
    const std::uint32_t node = NewNode(list[k], AId);
    FNodes[last].Link[1] = node;
    FNodes[node].Link[0] = last;
    last = node;
  }
  FNodes[last].Link[1] = head;
  FNodes[head].Link[0] = last;
  FRings[AId] = TRing{head, n, false};
  list.Items.clear();
}

// Does nothing for a polygon already in list form, so it may be called before any use of Items.
void TPolygonJoiner::ToList(std::uint32_t AId) const {
  TRing& ring = FRings[AId];
  if (ring.Count < 0) return;
  std::vector<std::int32_t>& items = FStore[AId]->Items;
  items.clear();
  items.reserve(static_cast<std::size_t>(ring.Count));
  std::uint32_t node = ring.Head;
  for (std::int32_t k = 0; k < ring.Count; ++k) {
    items.push_back(FNodes[node].Vertex);
    // Dead nodes stay in FNodes, which keeps the other node numbers valid, and are passed over by
    // ForNodesOf.
    FNodes[node].Alive = false;
    // A reversed ring is read through the back links; this lets a merge turn an outline round
    // without touching its nodes.
    node = FNodes[node].Link[ring.Reversed ? 0 : 1];
  }
  ring.Count = -1;
}

void TPolygonJoiner::ToListAll() const {
  for (const auto& [sequence, id] : FPolygons) ToList(id);
}

// For a ring, the nodes at each vertex of A are looked up and their two neighbours compared, so
// the cost follows the size of A and not that of the ring.
bool TPolygonJoiner::SharesEdgeWith(const TJoinPoly& A, std::uint32_t B) {
  if (FRings[B].Count < 0) return SharesEdge(A, *FStore[B]);
  const std::int32_t n = A.Count();
  bool shares = false;
  for (std::int32_t i = 0; i < n && !shares; ++i) {
    const std::int32_t second = A[(i + 1) % n];
    ForNodesOf(A[i], B, [&](std::uint32_t ANode) {
      const TRingNode& node = FNodes[ANode];
      if (FNodes[node.Link[0]].Vertex == second || FNodes[node.Link[1]].Vertex == second) shares = true;
    });
  }
  return shares;
}

namespace json_export {

// A vertex of a merged list as the ring merge sees it: A's or a small polygon's (no node), one of the
// large polygon's near the seams (its node, its side and distance from the marks), or one of the three
// marks that stand for the rest of the large polygon.
struct TSeamItem {
  std::int32_t Vertex;
  std::int64_t Node;
  std::int32_t Side;  // 0 the large polygon's before the marks, 1 a mark, 2 the large polygon's after, 3 other
  std::int32_t Distance;
};

// MergeAlongSharedEdge over seam items (the items of B without nodes).
bool MergeItemsAlongSharedEdge(std::vector<TSeamItem>& A, const std::vector<std::int32_t>& B) {
  // Must choose the same edge and insert in the same order as MergeAlongSharedEdge, or the ring
  // way and the list way would give different outlines. Vertices taken from a small polygon get
  // node -1 and side 3, like those of A.
  const auto na = static_cast<std::int32_t>(A.size()), n = static_cast<std::int32_t>(B.size());
  if (na == 0 || n == 0) return false;
  for (std::int32_t i = 0; i < na; ++i) {
    const std::int32_t i2 = (i + 1) % na;
    const std::int32_t first = A[static_cast<std::size_t>(i)].Vertex, second = A[static_cast<std::size_t>(i2)].Vertex;
    for (std::int32_t j = 0; j < n; ++j) {
      const std::int32_t j2 = j + 1 == n ? 0 : j + 1;
      const auto b = [&](std::int32_t AIndex) { return B[static_cast<std::size_t>(AIndex)]; };
      const bool same = b(j) == first && b(j2) == second;
      if (!same && !(b(j2) == first && b(j) == second)) continue;
      std::vector<TSeamItem> inserted;
      for (std::int32_t k = 0; k <= n - 3; ++k)
        inserted.push_back({same ? b(((j - 1 - k) % n + n) % n) : b((j2 + 1 + k) % n), -1, 3, 0});
      // Inserting before i2 also holds for the closing edge: i2 is then 0, and the new vertices
      // lead the list, still between the last vertex and the first.
      A.insert(A.begin() + i2, inserted.begin(), inserted.end());
      return true;
    }
  }
  return false;
}

}  // namespace json_export

// Merges A and its neighbours while copying only a few vertices of the one large neighbour. False
// means that the case does not fit and the caller must use the lists; true means that the ring of
// AId is complete and the caller still has to retire the absorbed polygons.
bool TPolygonJoiner::TryMergeIntoRing(std::uint32_t AId, const TJoinPoly& A,
                                      const std::map<std::uint64_t, std::uint32_t>& ASharing) {
  using je::TSeamItem;
  const std::int32_t W = je::kSeamWindow;
  const auto sizeOf = [&](std::uint32_t APoly) {
    return FRings[APoly].Count >= 0 ? FRings[APoly].Count : FStore[APoly]->Count();
  };
  // One large polygon, the others small lists that share no edge with it.
  std::uint32_t B = 0;
  // Large means already a ring, or more than 32 vertices. With none there is nothing to save, and
  // with two the single seam below could not describe the result.
  std::int32_t large = 0;
  for (const auto& [sequence, poly] : ASharing)
    if (FRings[poly].Count >= 0 || sizeOf(poly) > 2 * W) {
      B = poly;
      ++large;
    }
  if (large != 1) return false;
  const std::int32_t n = sizeOf(B);
  // B needs at least 42 vertices: the 2 of the shared edge, 16 listed at each end and at least 8
  // left in the middle.
  if (n - 2 < 2 * W + 8) return false;
  // B may stay a ring even if a later test returns false; the list way calls ToList on it first.
  if (FRings[B].Count < 0) ToRing(B);
  for (const auto& [sequence, poly] : ASharing)
    if (poly != B && SharesEdgeWith(*FStore[poly], B)) return false;
  // Both the path and the links are expressed relative to B's present reading direction, so it is
  // fetched once before anything is relinked.
  const bool reversed = FRings[B].Reversed;
  const auto next = [&](std::uint32_t ANode, bool AReversed) { return FNodes[ANode].Link[AReversed ? 0 : 1]; };

  std::vector<TSeamItem> items;
  for (const std::int32_t vertex : A.Items) items.push_back({vertex, -1, 3, 0});
  std::uint32_t at = 0, at2 = 0, pathFirst = 0, pathLast = 0, middleFirst = 0, middleLast = 0;
  bool way = false;
  // Newest first, as the lists are merged.
  for (auto it = ASharing.rbegin(); it != ASharing.rend(); ++it) {
    // Small neighbours are merged into the items as ordinary lists; only B gets the seam treatment
    // below.
    if (it->second != B) {
      if (!je::MergeItemsAlongSharedEdge(items, FStore[it->second]->Items)) throw Exception("Unable to merge polys");
      continue;
    }
    // The first edge of the list that B has, and where B has it: the merge takes B's only place of it.
    const auto na = static_cast<std::int32_t>(items.size());
    std::int32_t i = -1;
    bool same = false;
    // Edges are tried in list order and the first hit ends the search, as in the list merge. Both
    // reading directions of B are tested at each node.
    for (std::int32_t a = 0; a < na && i < 0; ++a) {
      const std::int32_t second = items[static_cast<std::size_t>((a + 1) % na)].Vertex;
      std::int32_t found = 0;
      ForNodesOf(items[static_cast<std::size_t>(a)].Vertex, B, [&](std::uint32_t ANode) {
        if (FNodes[next(ANode, reversed)].Vertex == second) {
          ++found;
          at = ANode;
          same = true;
        }
        if (FNodes[next(ANode, !reversed)].Vertex == second) {
          ++found;
          at = next(ANode, !reversed);
          same = false;
        }
      });
      // With the edge in B twice, the list merge takes the lower list position, which the nodes do
      // not tell. Giving up here keeps the two ways equal.
      if (found > 1) return false;
      if (found == 1) i = a;
    }
    if (i < 0) return false;
    // B's vertices but the edge's two, in the order they go in: along B from the vertex after the edge
    // (opposite ways), or back along B from the one before it (the same way). Their first and last W
    // are listed, three marks stand for the rest.
    at2 = next(at, reversed);
    // The link choice that leads from pathFirst to pathLast. When both outlines run through the
    // edge in the same direction, B has to be walked backwards, so the choice flips.
    way = same ? !reversed : reversed;
    // In both cases at and at2 are the edge's ends in B's own order, so the path is everything
    // from one side of that pair round to the other.
    pathFirst = same ? next(at, !reversed) : next(at2, reversed);
    pathLast = same ? next(at2, reversed) : next(at, !reversed);
    std::vector<TSeamItem> path;
    std::uint32_t node = pathFirst;
    for (std::int32_t k = 0; k < W; ++k, node = next(node, way))
      path.push_back({FNodes[node].Vertex, node, 0, W - 1 - k});
    // The first vertex not listed. The middle between it and middleLast is not visited at all,
    // which is where the saving comes from.
    middleFirst = node;
    std::vector<TSeamItem> tail;
    node = pathLast;
    for (std::int32_t k = 0; k < W; ++k, node = next(node, !way))
      tail.push_back({FNodes[node].Vertex, node, 2, W - 1 - k});
    middleLast = node;
    // The marks are negative and differ from one another, so no comparison of neighbours or of
    // items two apart can match one, or reach across them from one listed side to the other.
    for (std::int32_t mark = 1; mark <= 3; ++mark) path.push_back({-mark, -1, 1, 0});
    path.insert(path.end(), tail.rbegin(), tail.rend());
    const std::int32_t i2 = (i + 1) % na;
    items.insert(items.begin() + i2, path.begin(), path.end());
  }
  je::CleanupClosedList(items, [](const TSeamItem& AItem) { return AItem.Vertex; });
  // Where Cleanup came near the marks, the rest of B could have taken part.
  std::int32_t nearBefore = 0, nearAfter = 0, marks = 0;
  // The three items nearest the marks on each side, at distances 0, 1 and 2, must all have
  // survived the cleanup. If one is gone, a spike ran so close to the middle that it might have
  // continued into it.
  for (const TSeamItem& item : items) {
    if (item.Side == 1) ++marks;
    else if (item.Side != 3 && item.Distance < 3) ++(item.Side == 0 ? nearBefore : nearAfter);
  }
  // The last point at which false may be returned: apart from B's change of form nothing is
  // altered yet, while below the links are rewritten.
  if (marks != 3 || nearBefore != 3 || nearAfter != 3) return false;
  // The ring: the middle of B keeps its links; the listed vertices are linked around it.
  const auto link = [&](std::uint32_t AFrom, std::uint32_t ATo) {
    // Writes both directions of a link. Forward in the new ring is way, the direction in which the
    // middle of B is crossed, so the links inside the middle already fit.
    FNodes[AFrom].Link[way ? 0 : 1] = ATo;
    FNodes[ATo].Link[way ? 1 : 0] = AFrom;
  };
  // B's nodes of the edge and the listed ones die unless they are kept.
  FNodes[at].Alive = false;
  FNodes[at2].Alive = false;
  // These walks depend on B's old links and must finish before the first call of link.
  std::uint32_t node = pathFirst;
  for (std::int32_t k = 0; k < W; ++k, node = next(node, way)) FNodes[node].Alive = false;
  node = pathLast;
  for (std::int32_t k = 0; k < W; ++k, node = next(node, !way)) FNodes[node].Alive = false;
  std::int32_t count = 0;
  std::uint32_t head = 0, previous = 0;
  bool first = true;
  for (const TSeamItem& item : items) {
    if (item.Side == 1) {
      // The first mark brings in the whole middle: its first node is joined to what came before,
      // and its last node becomes the one to continue from. The other two marks add nothing.
      if (item.Vertex != -1) continue;
      link(previous, middleFirst);
      previous = middleLast;
      continue;
    }
    std::uint32_t itemNode = 0;
    if (item.Node >= 0) {
      itemNode = static_cast<std::uint32_t>(item.Node);
      // Nodes marked dead above can be revived because no ForNodesOf ran in between to drop them
      // from their vertex.
      FNodes[itemNode].Alive = true;
      // The unlisted middle keeps B as its owner. It resolves to AId once the caller sets B's
      // parent.
      FNodes[itemNode].Owner = AId;
    } else {
      itemNode = NewNode(item.Vertex, AId);
    }
    if (first) head = itemNode;
    else link(previous, itemNode);
    first = false;
    previous = itemNode;
    ++count;
  }
  link(previous, head);
  // Adds the vertices that were never listed. With n = 100 and a triangle for A, 3 + 32 items are
  // counted when cleanup removes nothing, and 66 more make 101, which is 3 + 98.
  count += n - 2 - 2 * W;
  // Only the form is reset. Unlike ToList, this must not kill the nodes, as they now belong to the
  // new ring.
  FRings[B].Count = -1;
  FRings[AId] = TRing{head, count, way};
  ++FRingMerges;
  return true;
}

// Replaces the first common edge by the rest of B's outline; false when there is no such edge. For
// A = 1 2 3 and B = 2 1 5 4 the edge 1-2 opens up and A becomes 1 5 4 2 3. B = 1 2 4 5, wound the
// other way, gives the same.
bool TPolygonJoiner::MergeAlongSharedEdge(TJoinPoly& A, const TJoinPoly& B) {
  const std::int32_t na = A.Count(), n = B.Count();
  if (na == 0 || n == 0) return false;
  const std::int32_t* b = B.Items.data();
  for (std::int32_t i = 0; i < na; ++i) {
    const std::int32_t i2 = (i + 1) % na;
    const std::int32_t first = A[i], second = A[i2];
    // j ascending: the same way (B[j] = A[i], B[j'] = A[i']) tested before the opposite way.
    for (std::int32_t j = 0; j < n; ++j) {
      const std::int32_t j2 = j + 1 == n ? 0 : j + 1;
      const bool same = b[j] == first && b[j2] == second;
      if (!same && !(b[j2] == first && b[j] == second)) continue;
      std::vector<std::int32_t> inserted;
      // The two vertices of the edge are in A already, so n - 2 remain to be inserted.
      inserted.reserve(static_cast<std::size_t>(std::max(0, n - 2)));
      for (std::int32_t k = 0; k <= n - 3; ++k)
        inserted.push_back(same ? b[((j - 1 - k) % n + n) % n] : b[(j2 + 1 + k) % n]);
      A.Items.insert(A.Items.begin() + i2, inserted.begin(), inserted.end());
      return true;
    }
  }
  return false;
}

// Adds A to the set and absorbs each polygon that shares an edge with it, so A may join several
// that were apart. FStore, FParent, FSequence and FRings are all indexed by id and must each grow
// by one here.
void TPolygonJoiner::MergeIntoPolygons(std::unique_ptr<TJoinPoly> A) {
  const auto id = static_cast<std::uint32_t>(FStore.size());
  // The polygons of the set that share an edge with A as it came, in list order.
  std::map<std::uint64_t, std::uint32_t> sharing;
  const std::int32_t n = A->Count();
  for (std::int32_t i = 0; i < n; ++i)
    if (const auto owners = FEdges.find(EdgeKey((*A)[i], (*A)[(i + 1) % n])); owners != FEdges.end())
      for (const std::uint32_t owner : owners->second) {
        // The registered owner may have been absorbed since, and the edge may have vanished inside
        // a merged outline, so the current polygon is tested again before it counts.
        const std::uint32_t current = Current(owner);
        const std::uint64_t sequence = FSequence[current];
        if (!sharing.contains(sequence) && SharesEdgeWith(*A, current)) sharing.emplace(sequence, current);
      }
  // A's edges are registered once, before merging. Those of the absorbed polygons need no new
  // entry, because their old ids lead to this one through FParent.
  RegisterEdges(id, *A);
  FParent.push_back(id);
  FSequence.push_back(0);
  FRings.push_back(TRing{});
  // The polygons are merged into A newest first; where one is large and the rest small, the large one
  // is not copied.
  const bool merged = FMergeIntoRings && !sharing.empty() && TryMergeIntoRing(id, *A, sharing);
  if (merged) {
    for (const auto& [sequence, other] : sharing) {
      FPolygons.erase(sequence);
      FStore[other].reset();
      // Redirects edge entries and ring nodes that still carry the old id.
      FParent[other] = id;
    }
    // The ring now holds the outline; ToList fills the list again when it is needed.
    A->Items.clear();
  } else if (!sharing.empty()) {
    for (auto it = sharing.rbegin(); it != sharing.rend(); ++it) {
      // The merge reads Items, which is empty while the polygon is a ring.
      ToList(it->second);
      if (!MergeAlongSharedEdge(*A, *FStore[it->second])) throw Exception("Unable to merge polys");
      FPolygons.erase(it->first);
      FStore[it->second].reset();
      FParent[it->second] = id;
    }
    // Polygons sharing more than one edge leave a spike. With A = 1 2 3 4 and B = 3 2 1 5 the
    // merge gives 1 5 3 2 3 4, and cleanup removes the way to 2 and back, leaving 1 5 3 4.
    A->Cleanup();
  }
  // A fresh number places the result last in FPolygons, which is ordered by sequence, even if it
  // absorbed older polygons.
  FSequence[id] = FNextSequence++;
  FPolygons.emplace(FSequence[id], id);
  FStore.push_back(std::move(A));
}

// Welding can collapse a thin polygon. With fewer than three vertices left after cleanup it is
// dropped, though its points stay in FPoints for later polygons to weld to.
void TPolygonJoiner::AddPolygon(const std::vector<TQvxPointRec>& APoints) {
  auto poly = std::make_unique<TJoinPoly>();
  for (const TQvxPointRec& point : APoints) poly->Items.push_back(FindOrAddPoint(point));
  poly->Cleanup();
  if (poly->Count() > 2) MergeIntoPolygons(std::move(poly));
}

// Removes vertices at which the outline does not turn. Call it after the last AddPolygon, as the
// callers here do: a removed vertex takes its two edges out of the outline, and a later polygon
// with one of those edges would no longer join.
void TPolygonJoiner::FixAllStraightLines() {
  ToListAll();
  const auto straight = [&](std::int32_t AAt, std::int32_t ABefore, std::int32_t AAfter) {
    const TQvxPointRec& P = FPoints[static_cast<std::size_t>(AAt)];
    const TQvxPointRec& Q = FPoints[static_cast<std::size_t>(ABefore)];
    const TQvxPointRec& R = FPoints[static_cast<std::size_t>(AAfter)];
    // Compares the direction arriving at P with the one leaving it. For 0,0 then 1,0 then 2,0 both
    // are equal and the middle vertex goes, while a sharp reversal gives a large angle and stays.
    return TQvxPointRec::Angle(P - Q, R - P) < je::kStraight;
  };
  for (const auto& [sequence, id] : FPolygons) {
    TJoinPoly& poly = *FStore[id];
    bool changed = false;
    if (!FMergeIntoRings) {
      // Deleting in place, as the list way always did.
      for (std::int32_t k = poly.Count() - 1; k >= 0; --k) {
        const std::int32_t count = poly.Count();
        // Deletions shorten the list, so k can have reached its end.
        if (k >= count) continue;
        if (straight(poly[k], poly[(k - 1 + count) % count], poly[(k + 1) % count])) {
          poly.Delete(k);
          changed = true;
        }
      }
    } else {
      // The same walk from the end without moving the rest of the list at each deletion: a vertex is
      // judged against its list neighbour before it and the nearest kept one after it.
      const std::vector<std::int32_t>& items = poly.Items;
      std::vector<std::int32_t> kept;  // the kept vertices above k, the highest first
      kept.reserve(items.size());
      for (std::int32_t k = poly.Count() - 1; k >= 0; --k) {
        // Below k nothing has been judged yet, so the list neighbour is still present. For k = 0
        // the one before is the end of the outline, which is the highest kept vertex, at the front
        // of kept.
        const std::int32_t before = k >= 1         ? items[static_cast<std::size_t>(k - 1)]
                                    : kept.empty() ? items[0]
                                                   : kept.front();
        // Vertices just removed no longer count as neighbours. When nothing above k has been kept,
        // the outline closes to item 0.
        const std::int32_t after = kept.empty() ? items[0] : kept.back();
        if (straight(items[static_cast<std::size_t>(k)], before, after)) changed = true;
        else kept.push_back(items[static_cast<std::size_t>(k)]);
      }
      // kept was filled from the end of the list, so it is read backwards to restore the order.
      if (changed) poly.Items.assign(kept.rbegin(), kept.rend());
    }
    // The edges across the removed vertices are new: polygons added later find it by them.
    if (changed) RegisterEdges(id, poly);
  }
}

// The pointers refer to polygons the joiner owns; a later AddPolygon can absorb and free them.
std::vector<const TJoinPoly*> TPolygonJoiner::Polygons() const {
  ToListAll();
  std::vector<const TJoinPoly*> polygons;
  for (const auto& [sequence, id] : FPolygons) polygons.push_back(FStore[id].get());
  return polygons;
}

// Writes x and y and leaves out z. Outlines are not closed by repeating the first point.
ordered_json TPolygonJoiner::Encode() const {
  ToListAll();
  ordered_json polygons = ordered_json::array();
  for (const auto& [sequence, id] : FPolygons) {
    ordered_json points = ordered_json::array();
    for (const std::int32_t index : FStore[id]->Items) {
      const TQvxPointRec& point = FPoints[static_cast<std::size_t>(index)];
      points.push_back(ordered_json{{"x", point.X}, {"y", point.Y}});
    }
    polygons.push_back(ordered_json{{"points", std::move(points)}});
  }
  return ordered_json{{"polygons", std::move(polygons)}};
}

// --- the document -------------------------------------------------------------------------------------

TJSONExporter::TJSONExporter(TVisualizationProject_Abstract& AProject)
    : FProject(AProject), FDataModel(AProject.GetDataModel()) {
  // Tested before the filter is made, because every section of the document reads the model.
  if (!FDataModel) throw EArgumentException("The project has no model to export");
  FResultFilter = std::make_unique<TResultFilter>(FDataModel);
}

TJSONExporter::~TJSONExporter() = default;

// The lowest byte is red: 0x112233 becomes #332211. Bits above the third byte are ignored. Eight
// characters hold the hash, six digits and the terminating zero.
std::string TJSONExporter::ColorText(std::int32_t AColor) {
  const auto color = static_cast<std::uint32_t>(AColor);
  char text[8];
  std::snprintf(text, sizeof text, "#%.2X%.2X%.2X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return text;
}

std::string TJSONExporter::Serialize(const ordered_json& ADocument) {
  std::string text;
  je::Write(ADocument, text, 0);
  return text;
}

// Members are keyed by node id, the same number that the node arrays of soil, structures and
// clusters refer to.
ordered_json TJSONExporter::Nodes() const {
  je::TMembers nodes;
  const TNodeList& list = FDataModel->Nodes();
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TNode node = list[i];
    nodes.Set(std::to_string(node.ID()), ordered_json{{"x", node.Coord().X}, {"y", node.Coord().Y}});
  }
  return nodes.Take();
}

ordered_json TJSONExporter::Soil() const {
  je::TMembers soil;
  for (TSoilElem* element : FDataModel->SoilElementList()) {
    // Inactive elements are left out here, unlike inactive structures, which are written in a
    // colour of their own.
    if (!element->IsActive()) continue;
    ordered_json nodes = ordered_json::array();
    for (std::int32_t n = 0; n < element->NodeCount(); ++n) nodes.push_back(element->Node(n).ID());
    soil.Set(std::to_string(element->GlobalID().AsOneBasedIndex()),
             ordered_json{{"nodes", std::move(nodes)},
                          {"color", ColorText(element->MatColor())},
                          {"mat", element->MaterialID()},
                          {"cluster", element->ClusterNo()}});
  }
  return soil.Take();
}

// The first rule that applies decides: the inactive colour, then in a complete 3D project the
// material's own colour (not for interfaces), then the colour of the structure type.
std::int32_t TJSONExporter::StructureColor(const TStructure& AStructure) const {
  const TColorManager& colors = FProject.GetColorManager();
  if (!AStructure.GetEnabled()) return colors.GetColor(je::kInactiveStructureColor);
  const TStructureType type = AStructure.StructureType();
  if (FProject.GetProjectType() == TProjectType::ptQuelto3DComplete && type != TStructureType::fsInterface) {
    if (UseLegacyMaterials()) {
      if (const TQvxMaterial_Virtual* material =
              GetMaterialForStructureType(FDataModel->MaterialList(), type, AStructure.GetMaterialID()))
        return material->GetColor();
    } else if (const TQvxMaterialX_Virtual* material =
                   GetMaterialXForStructureType(FDataModel->MaterialXList(), type, AStructure.GetMaterialID())) {
      return material->GetColor();
    }
  }
  const int entry = StructureTypeColorEntry(type);
  // A type without a colour entry gives 0, which ColorText writes as black.
  return entry < 0 ? 0 : colors.GetColor(entry);
}

ordered_json TJSONExporter::Structures() const {
  // One collection serves all types, so global ids have to differ between types too; a repeated id
  // would replace the earlier structure while keeping its place.
  je::TMembers structures;
  for (const je::TExportedType& exported : je::kStructureTypes)
    for (TStructure* structure : FDataModel->GetStructureTypeList(exported.Type)) {
      ordered_json nodes = ordered_json::array();
      for (std::int32_t n = 0; n < structure->Nodes().Count(); ++n) nodes.push_back(structure->Nodes()[n].ID());
      structures.Set(
          std::to_string(structure->GlobalID()),
          ordered_json{{"type", exported.Name}, {"color", ColorText(StructureColor(*structure))}, {"nodes", nodes}});
    }
  return structures.Take();
}

ordered_json TJSONExporter::Clusters() const {
  je::TMembers clusters;
  const TNodeList& nodes = FDataModel->Nodes();
  // Without generation info this is false, and the doubled-entry test in the loop applies.
  const bool twoSideNodes = FDataModel->GenInfo() && FDataModel->GenInfo()->NrSideNodes() == 2;
  const TClusterList& list = FDataModel->Clusters();
  for (std::int32_t c = 0; c < list.Count(); ++c) {
    const TCluster& cluster = *list[c];
    const std::vector<std::int32_t>& C = cluster.GetConnectivity();
    const auto count = static_cast<std::int32_t>(C.size());
    const auto at = [&](std::int32_t AIndex) { return C[static_cast<std::size_t>(AIndex)]; };
    ordered_json outline = ordered_json::array();
    for (std::int32_t j = 0; j + 1 < count; ++j) {
      const std::int32_t a = at(j), b = at(j + 1);
      // Equal neighbours in the connectivity are no segment. The outline is a flat list of node
      // pairs, two entries for each segment kept.
      if (a == b) continue;
      // A segment between two doubled entries is skipped: 1 2 2 3 3 4 gives the pairs 1 2 and 3 4,
      // without 2 3. The bounds on j keep j - 1 and j + 2 inside the list.
      if (!twoSideNodes && j > 0 && at(j) == at(j - 1) && j < count - 2 && at(j + 1) == at(j + 2)) continue;
      if (a <= 0 || b <= 0 || !nodes.Get(a) || !nodes.Get(b)) continue;
      outline.push_back(a);
      outline.push_back(b);
    }
    // A new joiner for each cluster keeps neighbouring clusters from growing together. Inactive
    // elements are included, so the area covers the whole cluster.
    TPolygonJoiner area;
    for (TSoilElem* element : cluster.SoilElemList()) {
      const TShapeData* shape = element->ShapeData();
      if (!shape) continue;
      std::vector<TQvxPointRec> points;
      for (int k = 0; k < shape->GetNrOutSideContour(); ++k)
        points.push_back(element->Node(shape->GetOutsideCountour(k)).Coord());
      if (!points.empty()) area.AddPolygon(points);
    }
    area.FixAllStraightLines();
    // The key is the zero-based position in the cluster list, whereas soil elements are keyed from
    // one.
    clusters.Set(std::to_string(c), ordered_json{{"color", ColorText(cluster.SoilMatColor())},
                                                 {"mat", cluster.SoilMatNo()},
                                                 {"hasSoil", cluster.HasSoil()},
                                                 {"nodes", std::move(outline)},
                                                 {"area", area.Encode()}});
  }
  return clusters.Take();
}

ordered_json TJSONExporter::ResultAreas() {
  ordered_json areas = ordered_json::object();
  const TDisplayManProjectData projectData =
      TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone);
  for (const TContourType contourType : {TContourType::ctUtot, TContourType::ctUx, TContourType::ctUy}) {
    // Stays null when there is no catalogue or no image item for this result. The loop does not
    // stop at a match, so the last one is used.
    const TReportInformation* item = nullptr;
    if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager())
      for (std::int32_t i = 0; i < catalogue->Count(); ++i) {
        const TReportInformation& candidate = catalogue->Items(i);
        if (candidate.IsImage() && candidate.GetLeadingContourType() == contourType) item = &candidate;
      }
    std::unique_ptr<TDisplayManagerModel> display =
        TDisplayManager::Create<TDisplayManagerModel>(item, nullptr, projectData);
    // Parameter and smoothing come from the display, and both the range and the contours below use
    // them, so the two describe the same values.
    const std::int32_t paramIndex = display->StateParameterIndex();
    const bool smoothed = display->UseSmoothing();
    // With no defined value these starting numbers are written out as they are, with node -1 and
    // element 0.
    double minValue = 1e100, maxValue = -1e100;
    std::int32_t minNode = -1, maxNode = -1, minElement = 0, maxElement = 0;
    for (TSoilElem* element : FDataModel->SoilElementList()) {
      if (!element->IsActive() || FResultFilter->IsResultFiltered(contourType, *element)) continue;
      for (std::int32_t n = 0; n < element->NodeCount(); ++n) {
        const TNode node = element->Node(n);
        double value = 0;
        if (!je::NodeValue(*FDataModel, contourType, element, node, paramIndex, smoothed, value)) continue;
        // Two separate tests, since the first value is both largest and smallest. The comparisons
        // are strict, so the first node met keeps a tie.
        if (value > maxValue) {
          maxValue = value;
          maxNode = node.ID();
          maxElement = element->GlobalID().AsOneBasedIndex();
        }
        if (value < minValue) {
          minValue = value;
          minNode = node.ID();
          minElement = element->GlobalID().AsOneBasedIndex();
        }
      }
    }
    // The display receives the range before the contourer is made on it and before its legend is
    // read.
    display->SetMinMaxValues(minValue, maxValue, minNode, maxNode, minElement, maxElement, TMeshPointType::mptNode,
                             TMeshPointType::mptNode);
    ordered_json result;
    result["minmax"] = ordered_json{{"minvalue", minValue}, {"maxvalue", maxValue},     {"minnode", minNode},
                                    {"maxnode", maxNode},   {"minelement", minElement}, {"maxelement", maxElement}};
    // The legend's bands of every active element's triangles, in the material colour outside the legend.
    TPlotRecTris triangles(false, true, false);
    TContourTriangle contourer(display.get(), &FProject.GetColorManager());
    contourer.SetLayer(TPlotRecLayer::layerMain);
    contourer.SetDoubleSided(true);
    contourer.SetPlotRecTris(&triangles);
    for (TSoilElem* element : FDataModel->SoilElementList()) {
      const TShapeData* shape = element->ShapeData();
      if (!element->IsActive() || !shape) continue;
      for (int f = 0; f < shape->GetNrFaces(); ++f) {
        // One undefined corner leaves the whole triangle out, as no band could be interpolated
        // across it.
        bool defined = true;
        for (int c = 0; c < 3; ++c) {
          const TNode node = element->Node(shape->GetFaceNode(f, c));
          double value = 0;
          if (!je::NodeValue(*FDataModel, contourType, element, node, paramIndex, smoothed, value)) defined = false;
          contourer.DataPoint(c).SetPoint(node.Coord(), value);
        }
        if (defined) contourer.GenerateContourFaces(nullptr, nullptr, element->MatColor());
      }
    }
    ordered_json contours = ordered_json::array();
    const TLegendData& legend = display->LegendData();
    const TContourIntervalArray& intervals = legend.ContourIntervalArray();
    // Bounded by the array as well as by the stated number of intervals, in case the two differ.
    for (std::int32_t i = 0; i < legend.NumberIntervals() && i < static_cast<std::int32_t>(intervals.size()); ++i) {
      const TContourInterval& interval = intervals[static_cast<std::size_t>(i)];
      TPolygonJoiner band;
      for (std::int32_t t = 0; t < triangles.Count(); ++t) {
        // A band is recognised by colour alone, so intervals have to differ in colour; two with
        // the same one would each collect the triangles of both.
        if (triangles.GetColorAt(t) != interval.Color) continue;
        std::vector<TQvxPointRec> points;
        // Nine numbers a triangle, x y z for each corner: corner 1 of triangle 2 starts at 9 * 2 +
        // 3 * 1 = 21. z is set to 0, so welding works in the plane.
        for (int v = 0; v < 3; ++v)
          points.push_back(
              {triangles.GetVectorValueAt(9 * t + 3 * v), triangles.GetVectorValueAt(9 * t + 3 * v + 1), 0});
        band.AddPolygon(points);
      }
      band.FixAllStraightLines();
      contours.push_back(ordered_json{{"low", interval.Low},
                                      {"high", interval.High},
                                      {"color", ColorText(interval.Color)},
                                      {"Area", band.Encode()}});
    }
    result["contours"] = std::move(contours);
    areas[std::string(ContourTypeIdentifiers()[contourType])] = std::move(result);
  }
  return areas;
}

// The ordered object writes its members in the order in which they are assigned here.
ordered_json TJSONExporter::BuildDocument() {
  ordered_json document;
  const TGenInfo* info = FDataModel->GenInfo();
  // Without generation info both counts are written as 0, so the members are present in any case.
  document["project"] = ordered_json{{"nodesPerSoilElement", info ? info->NrNodesPerElement() : 0},
                                     {"nodesPerSide", info ? info->NrSideNodes() : 0}};
  document["nodes"] = Nodes();
  document["soil"] = Soil();
  document["structures"] = Structures();
  document["clusters"] = Clusters();
  document["resultsareas"] = ResultAreas();
  return document;
}

void TJSONExporter::Export(const std::string& AFilename) {
  FFilename = AFilename;
  // Everything is built before the file is opened, so an exception while building leaves an
  // existing file as it was.
  const std::string text = Serialize(BuildDocument());
  je::Save(FFilename, text);
}

// A plainer dump than Export: nodes are listed by position with z included, and results are keyed
// by node id.
void WriteModelValuesJson(TDataModel& AModel, TContourType AContourType, const std::string& AFilename) {
  ordered_json document{{"nodes", ordered_json::array()}, {"elements", ordered_json::array()}};
  je::TMembers results;
  const TNodeList& nodes = AModel.Nodes();
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    const TQvxPointRec& point = nodes[i].Coord();
    document["nodes"].push_back(ordered_json{{"x", point.X}, {"y", point.Y}, {"z", point.Z}});
  }
  for (TSoilElem* element : AModel.SoilElementList()) {
    if (!element->IsActive()) continue;
    ordered_json ids = ordered_json::array();
    for (std::int32_t n = 0; n < element->NodeCount(); ++n) {
      const TNode node = element->Node(n);
      ids.push_back(node.ID());
      // A node shared by several elements is asked for once per element, unsmoothed, and the last
      // element's value remains. With ctUndefined the results stay an empty object.
      if (AContourType != TContourType::ctUndefined)
        results.Set(std::to_string(node.ID()),
                    AModel.GetSoilNodeContourTypeData(AContourType, element, node, nullptr, 0, 0.0, false, nullptr));
    }
    document["elements"].push_back(ordered_json{{"nodeIds", std::move(ids)}, {"clusterId", element->ClusterID()}});
  }
  document["results"] = results.Take();
  // Uses the library's compact form, so numbers are not shaped by Double; the library writes
  // non-finite values as null.
  je::Save(AFilename, document.dump());
}

}  // namespace qvx
