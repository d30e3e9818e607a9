/*
 * Turns the connected line entities into directed node pairs, then follows the pairs from node to
 * node until a closed loop is found. TSegmentsGenerator must run Execute before its lookups mean
 * anything: it fills a map of segments and a map from each start node to its bounding entity.
 * BuildBorderLoop eats the segment map while tracing, but the node map stays whole, so a finished
 * loop can still be tested for its entities. AddClusterBorder copies the result into the cluster
 * as the last step.
 */
#include "model/datamodel/ClusterBorders.h"

#include <algorithm>
#include <numeric>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/Cluster.h"

namespace qvx {

namespace cluster_borders {

constexpr const char* NotAClosedLoop = "Cluster border is not a single closed loop";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace cluster_borders

std::string BoundingEntityKey(const std::string& AName) {
  // Scans back over trailing digits: "Line_1#0" stops after the "#" and gives "line_1", while
  // "Line_1" stops after the "_" and is kept whole as "line_1".
  std::size_t end = AName.size();
  while (end > 0 && cluster_borders::IsDigit(AName[end - 1])) --end;
  // A marker is "#" with at least one digit after it.
  if (end < AName.size() && end > 0 && AName[end - 1] == '#') return AsciiLowerCase(AName.substr(0, end - 1));
  return AsciiLowerCase(AName);
}

// --- TSegmentsGenerator --------------------------------------------------------------------

void TSegmentsGenerator::Execute() {
  for (TClusterBorderDatabase::TMeshEntity* entity :
       FFacade.EnumerateConnectedMeshEntitiesOfTarget(FMeshEntity, TClusterBorderDatabase::BorderAgainstConnection))
    addSegmentsOf(*entity, true);
  for (TClusterBorderDatabase::TMeshEntity* entity :
       FFacade.EnumerateConnectedMeshEntitiesOfTarget(FMeshEntity, TClusterBorderDatabase::BorderAlongConnection))
    addSegmentsOf(*entity, false);
}

// Splits each element into segments between neighbouring nodes along its axis, so middle nodes
// become part of the border too. With order {0, 2, 1} and nodes {10, 11, 12} the path is 10, 12,
// 11: segments (10, 12) and (12, 11), or (11, 12) and (12, 10) when reversed.
void TSegmentsGenerator::addSegmentsOf(TClusterBorderDatabase::TMeshEntity& AEntity, bool AReversed) {
  const std::int32_t elementType = AEntity.ElementType();
  if (FFacade.GetDimensionOfElementType(elementType) != 1) return;
  const std::vector<std::int32_t> order = TClusterBorderBuilder::OrderNodesAlongElementAxis(FFacade, elementType);
  const std::int32_t nodeCount = AEntity.NodeCount();
  // An element without nodes would be read for ever.
  if (nodeCount <= 0 || order.size() < 2) return;
  // The ordered positions must lie in one element's connectivity.
  for (const std::int32_t k : order)
    if (k < 0 || k >= nodeCount) throw Exception(cluster_borders::NotAClosedLoop);
  const std::string key = BoundingEntityKey(AEntity.Name());
  const std::unique_ptr<TClusterBorderDatabase::TConnectivityIterator> iterator =
      FFacade.CreateConnectivityIterator(AEntity);
  std::vector<std::uint64_t> nodes(static_cast<std::size_t>(nodeCount));
  const std::size_t m = order.size();
  auto at = [&](std::size_t AIndex) { return nodes[static_cast<std::size_t>(order[AIndex])]; };
  while (iterator->Next(nodes)) {
    if (AReversed) {
      // The test k-- > 0 lowers k before the body runs, so the unsigned index goes from m - 2 down
      // to 0 without wrapping below zero.
      for (std::size_t k = m - 1; k-- > 0;) addSegment(at(k + 1), at(k), key);
    } else {
      for (std::size_t k = 0; k + 1 < m; ++k) addSegment(at(k), at(k + 1), key);
    }
  }
}

void TSegmentsGenerator::addSegment(std::uint64_t AFrom, std::uint64_t ATo, const std::string& AKey) {
  // Only the start node is recorded. A corner shared by two entities thus gets the key of the
  // segment leaving it, and a later segment from the same node replaces the key.
  FBoundaryNodesDictionary[AFrom] = AKey;
  if (!FSegmentsDictionary.emplace(TSegment{AFrom, ATo}, AKey).second) throw Exception(cluster_borders::NotAClosedLoop);
}

std::optional<TSegmentsGenerator::TSegment> TSegmentsGenerator::GetSegmentNodePairOf(std::uint64_t ANode) const {
  // Pairs sort by start node first and 0 is the lowest end node, so the lower bound is the first
  // segment from ANode or, when it has none left, one from a higher node or the end.
  const auto it = FSegmentsDictionary.lower_bound(TSegment{ANode, 0});
  if (it == FSegmentsDictionary.end() || it->first.first != ANode) return std::nullopt;
  return it->first;
}

bool TSegmentsGenerator::HasSameBoundingEntity(const std::vector<std::uint64_t>& ANodes) const {
  const std::string* first = nullptr;
  for (const std::uint64_t node : ANodes) {
    const auto it = FBoundaryNodesDictionary.find(node);
    // Nodes that start no segment have no key and do not count as a difference.
    if (it == FBoundaryNodesDictionary.end()) continue;
    // Keys are lower case already: equal keys are equal without regard to case.
    if (!first) first = &it->second;
    else if (*first != it->second) return false;
  }
  return true;
}

// --- TClusterBorderBuilder -----------------------------------------------------------------

std::vector<std::int32_t> TClusterBorderBuilder::OrderNodesAlongElementAxis(TClusterBorderDatabase& AFacade,
                                                                            std::int32_t AElementType) {
  const std::vector<double> coordinates = AFacade.GetLocalElementNodeCoordinates(AElementType);
  // One coordinate per node is what makes a type one dimensional; a type with two per node returns
  // twice the count and is refused.
  if (static_cast<std::int64_t>(coordinates.size()) != AFacade.GetNodeCount(AElementType))
    throw Exception(Format("Mesh element type %d is not one dimensional", {AElementType}));
  std::vector<std::int32_t> order(coordinates.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return coordinates[static_cast<std::size_t>(a)] < coordinates[static_cast<std::size_t>(b)];
  });
  return order;
}

// Starts at the lowest remaining segment and goes on until the reached node has no segment left.
// Segments (1, 2), (2, 3), (3, 1) give 1, 2, 3, 1. A loop on a single bounding entity is dropped
// for the next one, but if no segments remain, the last loop traced is returned.
std::vector<std::uint64_t> TClusterBorderBuilder::BuildBorderLoop(TClusterBorderDatabase& AFacade,
                                                                  TClusterBorderDatabase::TMeshEntity& AMeshEntity) {
  TSegmentsGenerator generator(AFacade, AMeshEntity);
  generator.Execute();
  TSegmentsGenerator::TSegments& segments = generator.Segments();
  std::vector<std::uint64_t> loop;
  while (!segments.empty()) {
    loop.clear();
    std::optional<TSegmentsGenerator::TSegment> segment = segments.begin()->first;
    const std::uint64_t start = segment->first;
    std::uint64_t last = start;
    do {
      loop.push_back(segment->first);
      last = segment->second;
      // Each segment is used once, which guarantees that the walk ends. The optional holds a copy
      // of the key, so it outlives the erased entry.
      segments.erase(*segment);
      segment = generator.GetSegmentNodePairOf(last);
    } while (segment);
    if (last != start) throw Exception(cluster_borders::NotAClosedLoop);
    loop.push_back(start);
    if (!generator.HasSameBoundingEntity(loop)) break;
  }
  return loop;
}

void TClusterBorderBuilder::AddClusterBorder(TClusterBorderDatabase& AFacade,
                                             TClusterBorderDatabase::TMeshEntity& AMeshEntity, TCluster& ACluster) {
  const std::vector<std::uint64_t> loop = BuildBorderLoop(AFacade, AMeshEntity);
  // Checked first, so that a failure leaves the cluster as it was.
  for (const std::uint64_t node : loop)
    if (node > 2147483647u) throw ERangeError("Range check error");
  for (const std::uint64_t node : loop) ACluster.AddConnectivity(static_cast<std::int32_t>(node));
}

}  // namespace qvx
