// The border of a plane soil cluster read from a project database. The
// database holds no polygon per cluster, only the one-dimensional mesh entities
// along the geometry that are connected to the cluster's mesh entity. Their
// element edges are chained into directed segments, the closed loops they form
// are traced, and the loop that is the cluster's border (the first one that
// runs over more than one bounding entity; a hole is bounded by one entity) is
// appended to the cluster's connectivity, first node repeated at the end.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/datamodel/ClusterBordersDatabase.h"

namespace qvx {

class TCluster;

// The key of the bounding entity a database entity belongs to: its name
// without a trailing "#" and digits (pieces of one entity are named "Line_1#0",
// "Line_1#1"), in lower case, so that keys compare without regard to case.
std::string BoundingEntityKey(const std::string& AName);

class TSegmentsGenerator {
public:
  // A directed segment: (from node ID, to node ID).
  using TSegment = std::pair<std::uint64_t, std::uint64_t>;
  // Segments in key order, each with the bounding-entity key of its entity.
  using TSegments = std::map<TSegment, std::string>;

  // Neither is owned.
  TSegmentsGenerator(TClusterBorderDatabase& AFacade, TClusterBorderDatabase::TMeshEntity& AMeshEntity)
      : FFacade(AFacade), FMeshEntity(AMeshEntity) {}

  // Adds the segments of the entities connected against the border direction
  // (reversed), then of those connected along it. Exception "Cluster border is
  // not a single closed loop" when a directed segment comes twice.
  void Execute();
  // The first segment, in key order, that starts at ANode.
  std::optional<TSegment> GetSegmentNodePairOf(std::uint64_t ANode) const;
  // True when every node of the list that started a segment did so on the same
  // bounding entity (also when none did).
  bool HasSameBoundingEntity(const std::vector<std::uint64_t>& ANodes) const;

  TSegments& Segments() { return FSegmentsDictionary; }

private:
  void addSegmentsOf(TClusterBorderDatabase::TMeshEntity& AEntity, bool AReversed);
  void addSegment(std::uint64_t AFrom, std::uint64_t ATo, const std::string& AKey);

  TClusterBorderDatabase& FFacade;
  TClusterBorderDatabase::TMeshEntity& FMeshEntity;
  TSegments FSegmentsDictionary;
  std::unordered_map<std::uint64_t, std::string> FBoundaryNodesDictionary;
};

class TClusterBorderBuilder {
public:
  TClusterBorderBuilder() = delete;

  // Builds the border loop and appends its node IDs to the cluster's
  // connectivity. ERangeError for a node ID above 2147483647; on any error the
  // cluster keeps the connectivity it had.
  static void AddClusterBorder(TClusterBorderDatabase& AFacade, TClusterBorderDatabase::TMeshEntity& AMeshEntity,
                               TCluster& ACluster);
  // The border loop, first node repeated at the end; empty without connected
  // one-dimensional entities. Exception "Cluster border is not a single closed
  // loop" for a chain that does not close.
  static std::vector<std::uint64_t> BuildBorderLoop(TClusterBorderDatabase& AFacade,
                                                    TClusterBorderDatabase::TMeshEntity& AMeshEntity);
  // The element's local node indices sorted by their local coordinate.
  // Exception "Mesh element type %d is not one dimensional" when the type has
  // not one coordinate per node.
  static std::vector<std::int32_t> OrderNodesAlongElementAxis(TClusterBorderDatabase& AFacade,
                                                              std::int32_t AElementType);
};

}  // namespace qvx
