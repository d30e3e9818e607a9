// What the border builder of plane clusters reads from a project database: the
// mesh entities connected to a target entity by a connection type, with their
// names and element types; the element-topology answers for an element type
// (dimension, node count, local node coordinates); and the element
// connectivity of an entity, one element at a time.
//
// The data model declares it and the loaders implement it over the
// project-database facade, which lies above the data model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvx {

class TClusterBorderDatabase {
public:
  // Connection codes of the one-dimensional entities that bound a plane
  // cluster: listed along the border direction, and against it.
  static constexpr std::int32_t BorderAlongConnection = 6;
  static constexpr std::int32_t BorderAgainstConnection = 7;

  // A mesh entity of the database; it belongs to the database object.
  class TMeshEntity {
  public:
    virtual ~TMeshEntity() = default;
    virtual std::string Name() const = 0;
    // The mesh element type of its component type.
    virtual std::int32_t ElementType() const = 0;
    // The node count of its component type: the length of one element's connectivity.
    virtual std::int32_t NodeCount() const = 0;
  };

  // Walks the element connectivity of one entity.
  class TConnectivityIterator {
  public:
    virtual ~TConnectivityIterator() = default;
    // Fills ANodeIDs (as long as it is) with the node IDs of the next element;
    // false at the end.
    virtual bool Next(std::vector<std::uint64_t>& ANodeIDs) = 0;
  };

  virtual ~TClusterBorderDatabase() = default;

  // The entities connected to AMeshEntity as target with that connection type.
  virtual std::vector<TMeshEntity*> EnumerateConnectedMeshEntitiesOfTarget(TMeshEntity& AMeshEntity,
                                                                           std::int32_t AConnectionType) = 0;
  // 1, 2 or 3.
  virtual std::int32_t GetDimensionOfElementType(std::int32_t AElementType) = 0;
  virtual std::int32_t GetNodeCount(std::int32_t AElementType) = 0;
  // The local node coordinates; one value per node for one-dimensional types.
  virtual std::vector<double> GetLocalElementNodeCoordinates(std::int32_t AElementType) = 0;
  virtual std::unique_ptr<TConnectivityIterator> CreateConnectivityIterator(TMeshEntity& AMeshEntity) = 0;
};

}  // namespace qvx
