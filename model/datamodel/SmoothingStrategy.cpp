/*
 * Supplies the two ways of comparing nodes, by handle and by coordinates within a tolerance, and
 * the strategies that hand them out. CreateSmoothingStrategy picks the strategy; its comparer then
 * steers TNodeDictionary, which chooses its index by the sign of the tolerance.
 */
#include "model/datamodel/SmoothingStrategy.h"

#include "core/QvxPoint.h"

namespace qvx {

namespace smoothing_strategy {

// The tolerance within which the forced strategy calls two node coordinates equal.
constexpr double NodeTolerance = 1e-10;

class TIdentityComparer : public TNodeEqualityComparer {
public:
  bool Equals(const TNode& ALeft, const TNode& ARight) const override { return ALeft == ARight; }
  std::size_t GetHashCode(const TNode& ANode) const override { return TNodeHandleHash{}(ANode); }
  // Must stay negative: this is what makes TNodeDictionary look nodes up by handle instead of by
  // place.
  double Tolerance() const override { return -1.0; }
};

class TCoordinateComparer : public TNodeEqualityComparer {
public:
  bool Equals(const TNode& ALeft, const TNode& ARight) const override {
    return TQvxPointRec::Equal(ALeft.Coord(), ARight.Coord(), NodeTolerance);
  }
  std::size_t GetHashCode(const TNode& ANode) const override {
    // The step through an unsigned 32-bit value keeps a negative hash from being sign-extended to
    // a wider size_t.
    return static_cast<std::size_t>(static_cast<std::uint32_t>(PointHashWithTolerance(ANode.Coord(), NodeTolerance)));
  }
  double Tolerance() const override { return NodeTolerance; }
};

}  // namespace smoothing_strategy

TSmoothingType SmoothingTypeFromBoolean(bool ASmoothed) { return ASmoothed ? stNormalSmoothing : stNoSmoothing; }

TSmoothingType SmoothingTypeFromFlags(bool ASmooth, bool AIgnoreTransitions) {
  if (!ASmooth) return stNoSmoothing;
  return AIgnoreTransitions ? stSmoothingIgnoreTransitions : stNormalSmoothing;
}

std::shared_ptr<const TNodeEqualityComparer> TForcedSmoothingStrategy::GetNodeEqualityComparer() const {
  return std::make_shared<smoothing_strategy::TCoordinateComparer>();
}

std::shared_ptr<const TNodeEqualityComparer> TNormalSmoothingStrategy::GetNodeEqualityComparer() const {
  return std::make_shared<smoothing_strategy::TIdentityComparer>();
}

TNode TNormalSmoothingStrategy::GetLookupNode(const TNode& ANode) const {
  // One step only: the partner found is not looked up in turn, and a node without a pair stands
  // for itself.
  const auto it = FContinuousNodePairs->find(ANode);
  return it == FContinuousNodePairs->end() ? ANode : it->second;
}

std::unique_ptr<TSmoothingStrategy> CreateSmoothingStrategy(const TContinuousNodePairs& AContinuousNodePairs,
                                                            bool AIgnoreDiscontinuities) {
  if (AIgnoreDiscontinuities) return std::make_unique<TForcedSmoothingStrategy>();
  // The strategy keeps a pointer to the map, so the map must outlive it, and later changes to the
  // pairs show in its lookups.
  return std::make_unique<TNormalSmoothingStrategy>(AContinuousNodePairs);
}

}  // namespace qvx
