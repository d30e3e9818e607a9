// An in-memory project database as the border builder of plane clusters reads
// it: named entities with an element type and their element connectivity,
// connections to target entities by code, and an element topology of a few
// types (numbered as the database numbers them).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/datamodel/ClusterBordersDatabase.h"

namespace qvx::test {

class TFakeClusterBorderDatabase : public TClusterBorderDatabase {
public:
  // Element types: lines of 2 nodes (local -1, 1) and of 3 nodes stored ends
  // first (-1, 1, 0); a 6-node triangle (two coordinates per node); a type the
  // topology calls one-dimensional but gives two coordinates per node.
  static constexpr std::int32_t Line2 = 2;
  static constexpr std::int32_t Line3 = 3;
  static constexpr std::int32_t Triangle6 = 7;
  static constexpr std::int32_t BrokenLine = 99;

  class TEntity : public TMeshEntity {
  public:
    TEntity(std::string AName, std::int32_t AElementType, std::vector<std::uint64_t> AConnectivity)
        : FName(std::move(AName)), FElementType(AElementType), FConnectivity(std::move(AConnectivity)) {}
    std::string Name() const override { return FName; }
    std::int32_t ElementType() const override { return FElementType; }
    std::int32_t NodeCount() const override { return NodeCountOf(FElementType); }
    const std::vector<std::uint64_t>& Connectivity() const { return FConnectivity; }

  private:
    std::string FName;
    std::int32_t FElementType;
    std::vector<std::uint64_t> FConnectivity;
  };

  // A new entity; AConnectivity holds the node IDs of its elements one after the other.
  TEntity& Add(const std::string& AName, std::int32_t AElementType, std::vector<std::uint64_t> AConnectivity) {
    FEntities.push_back(std::make_unique<TEntity>(AName, AElementType, std::move(AConnectivity)));
    return *FEntities.back();
  }
  void Connect(TEntity& ASource, TEntity& ATarget, std::int32_t AConnectionType) {
    FConnections[{&ATarget, AConnectionType}].push_back(&ASource);
  }
  // A chain of 2-node lines through the nodes, connected to the target along the border.
  TEntity& AddChain(const std::string& AName, TEntity& ATarget, const std::vector<std::uint64_t>& ANodes,
                    std::int32_t AConnectionType = BorderAlongConnection) {
    std::vector<std::uint64_t> connectivity;
    for (std::size_t k = 0; k + 1 < ANodes.size(); ++k)
      connectivity.insert(connectivity.end(), {ANodes[k], ANodes[k + 1]});
    TEntity& entity = Add(AName, Line2, std::move(connectivity));
    Connect(entity, ATarget, AConnectionType);
    return entity;
  }

  std::vector<TMeshEntity*> EnumerateConnectedMeshEntitiesOfTarget(TMeshEntity& AMeshEntity,
                                                                   std::int32_t AConnectionType) override {
    const auto it = FConnections.find({&AMeshEntity, AConnectionType});
    if (it == FConnections.end()) return {};
    return {it->second.begin(), it->second.end()};
  }
  std::int32_t GetDimensionOfElementType(std::int32_t AElementType) override {
    return AElementType == Triangle6 ? 2 : 1;
  }
  std::int32_t GetNodeCount(std::int32_t AElementType) override { return NodeCountOf(AElementType); }
  std::vector<double> GetLocalElementNodeCoordinates(std::int32_t AElementType) override {
    switch (AElementType) {
      case Line2: return {-1, 1};
      case Line3: return {-1, 1, 0};
      case Triangle6: return {0, 0, 1, 0, 0, 1, 0.5, 0, 0.5, 0.5, 0, 0.5};
      default: return {-1, -1, 1, 1};
    }
  }
  std::unique_ptr<TConnectivityIterator> CreateConnectivityIterator(TMeshEntity& AMeshEntity) override {
    return std::make_unique<TIterator>(static_cast<TEntity&>(AMeshEntity).Connectivity());
  }

private:
  static std::int32_t NodeCountOf(std::int32_t AElementType) {
    switch (AElementType) {
      case Line3: return 3;
      case Triangle6: return 6;
      default: return 2;
    }
  }

  class TIterator : public TConnectivityIterator {
  public:
    explicit TIterator(const std::vector<std::uint64_t>& AValues) : FValues(AValues) {}
    bool Next(std::vector<std::uint64_t>& ANodeIDs) override {
      if (FNext + ANodeIDs.size() > FValues.size()) return false;
      for (std::uint64_t& id : ANodeIDs) id = FValues[FNext++];
      return true;
    }

  private:
    const std::vector<std::uint64_t>& FValues;
    std::size_t FNext = 0;
  };

  std::vector<std::unique_ptr<TEntity>> FEntities;
  std::map<std::pair<const TMeshEntity*, std::int32_t>, std::vector<TMeshEntity*>> FConnections;
};

}  // namespace qvx::test
