// Smoothing modes of results, and the strategies that the structure group
// builder and the structure stress smoother ask when two nodes count as one,
// which node a node stands for, and by which rule connected elements join a
// group.
//
// Under normal smoothing a node equals only itself (the doubled nodes on the two
// sides of a discontinuity or interface stay apart) and a node stands for its
// continuous partner; under forced smoothing, which ignores discontinuities,
// nodes at the same place (within 1e-10 per coordinate) fall together.
//
// Equality within a tolerance is not transitive, so no hash agrees with it:
// nodes that compare equal may lie in neighbouring cells of the hash grid.
// TNodeDictionary therefore looks a node up in its own cell and in the
// neighbouring cells its tolerance reaches, so that equal nodes always find
// each other.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ToleranceDictionary.h"
#include "runtime/Enum.h"
#include "model/Nodes.h"

namespace qvx {

#define QVX_SMOOTHING_TYPE(X) X(stNoSmoothing) X(stNormalSmoothing) X(stSmoothingIgnoreTransitions)
QVX_ENUM(TSmoothingType, std::uint8_t, QVX_SMOOTHING_TYPE)
#undef QVX_SMOOTHING_TYPE
using enum TSmoothingType;

#define QVX_CONNECTION_FILTER_TYPE(X) X(cftOnTheSamePlane) X(cftMaterialId)
QVX_ENUM(TConnectionFilterType, std::uint8_t, QVX_CONNECTION_FILTER_TYPE)
#undef QVX_CONNECTION_FILTER_TYPE
using enum TConnectionFilterType;

// stNormalSmoothing when smoothed, else stNoSmoothing.
TSmoothingType SmoothingTypeFromBoolean(bool ASmoothed);
// stNoSmoothing without smoothing; stSmoothingIgnoreTransitions when transitions
// are ignored as well; else stNormalSmoothing.
TSmoothingType SmoothingTypeFromFlags(bool ASmooth, bool AIgnoreTransitions);

// When two nodes count as the same node.
class TNodeEqualityComparer {
public:
  virtual ~TNodeEqualityComparer() = default;
  virtual bool Equals(const TNode& ALeft, const TNode& ARight) const = 0;
  // Equal nodes of an exact comparer hash alike; for a comparer with a
  // tolerance, see TNodeDictionary.
  virtual std::size_t GetHashCode(const TNode& ANode) const = 0;
  // The tolerance of the coordinates compared; negative: a node equals only itself.
  virtual double Tolerance() const = 0;
};

// Nodes as keys under a comparer; entries keep their order of insertion, and
// the first node added wins among equal ones.
template <class V>
class TNodeDictionary {
public:
  explicit TNodeDictionary(std::shared_ptr<const TNodeEqualityComparer> AComparer)
      : FComparer(std::move(AComparer)), FByPlace(FComparer->Tolerance() < 0 ? 1.0 : FComparer->Tolerance()) {}

  std::int32_t Count() const { return static_cast<std::int32_t>(FEntries.size()); }
  const TNode& Key(std::int32_t AIndex) const { return FEntries[static_cast<std::size_t>(AIndex)].first; }
  V& Value(std::int32_t AIndex) { return FEntries[static_cast<std::size_t>(AIndex)].second; }
  const V& Value(std::int32_t AIndex) const { return FEntries[static_cast<std::size_t>(AIndex)].second; }

  // The entry of a node equal to ANode, -1 when none.
  std::int32_t IndexOf(const TNode& ANode) const {
    if (byIdentity()) {
      const auto it = FByNode.find(ANode);
      return it == FByNode.end() ? -1 : it->second;
    }
    std::int32_t index = -1;
    return FByPlace.TryGetValue(ANode.Coord(), index) ? index : -1;
  }
  bool TryGetValue(const TNode& ANode, V& AValue) const {
    const std::int32_t i = IndexOf(ANode);
    if (i < 0) return false;
    AValue = Value(i);
    return true;
  }
  // The entry of a node equal to ANode; a new one (AAdded true) when there is none.
  std::int32_t FindOrAdd(const TNode& ANode, V AValue, bool& AAdded) {
    std::int32_t index = IndexOf(ANode);
    AAdded = index < 0;
    if (!AAdded) return index;
    index = Count();
    if (byIdentity()) FByNode.emplace(ANode, index);
    else FByPlace.Add(ANode.Coord(), index);
    FEntries.emplace_back(ANode, std::move(AValue));
    return index;
  }

private:
  bool byIdentity() const { return FComparer->Tolerance() < 0; }

  std::shared_ptr<const TNodeEqualityComparer> FComparer;
  std::vector<std::pair<TNode, V>> FEntries;
  std::unordered_map<TNode, std::int32_t, TNodeHandleHash> FByNode;
  TPointDictionary<std::int32_t> FByPlace;
};

using TContinuousNodePairs = std::unordered_map<TNode, TNode, TNodeHandleHash>;

class TSmoothingStrategy {
public:
  virtual ~TSmoothingStrategy() = default;
  // A new comparer on each call.
  virtual std::shared_ptr<const TNodeEqualityComparer> GetNodeEqualityComparer() const = 0;
  virtual TConnectionFilterType GetStructureConnectionFilterType() const = 0;
  // The node that ANode stands for.
  virtual TNode GetLookupNode(const TNode& ANode) const = 0;
};

// Smoothing across discontinuities: nodes at the same place are one node, and
// connected elements of the same material join a group.
class TForcedSmoothingStrategy : public TSmoothingStrategy {
public:
  std::shared_ptr<const TNodeEqualityComparer> GetNodeEqualityComparer() const override;
  TConnectionFilterType GetStructureConnectionFilterType() const override { return cftMaterialId; }
  TNode GetLookupNode(const TNode& ANode) const override { return ANode; }
};

// Ordinary smoothing: a node is only itself and stands for its continuous
// partner; connected elements in one plane join a group.
class TNormalSmoothingStrategy : public TSmoothingStrategy {
public:
  // The pairs are referenced, not owned.
  explicit TNormalSmoothingStrategy(const TContinuousNodePairs& AContinuousNodePairs)
      : FContinuousNodePairs(&AContinuousNodePairs) {}
  std::shared_ptr<const TNodeEqualityComparer> GetNodeEqualityComparer() const override;
  TConnectionFilterType GetStructureConnectionFilterType() const override { return cftOnTheSamePlane; }
  TNode GetLookupNode(const TNode& ANode) const override;

private:
  const TContinuousNodePairs* FContinuousNodePairs;
};

// A forced strategy when discontinuities are ignored (the pairs unused), else a
// normal one over AContinuousNodePairs.
std::unique_ptr<TSmoothingStrategy> CreateSmoothingStrategy(const TContinuousNodePairs& AContinuousNodePairs,
                                                            bool AIgnoreDiscontinuities);

}  // namespace qvx
