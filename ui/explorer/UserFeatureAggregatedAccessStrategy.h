// Aggregated user features (AggregateList.h) and the members' real features
// behind them.
//
// An aggregated feature is a dummy: commands addressed to it go to the
// members' corresponding features (its command targets), and its command name
// lists theirs: "(Item_1.TestPlate Item_2.TestPlate)". A staged aggregated
// feature can also be switched on and off per phase.
#pragma once

#include <string>
#include <vector>

#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

class TAggregateList;
class TQvxIntrinsicProperty;

class TUserFeatureAggregatedAccessStrategy : public TQvxUserFeatureAccessStrategy_Virtual {
  QVX_ACCESS_STRATEGY(TUserFeatureAggregatedAccessStrategy, TQvxUserFeatureAccessStrategy_Virtual)

public:
  // Each of the members' features behind the aggregated one, in member order.
  void DoEnumerateCommandTargets(TQvxUserFeature* AUserFeature, const TUserFeatureProcRef& AProc) const override;
  bool IsDummy() const override { return true; }
  // "(" the targets' command names, each followed by a blank, trimmed ")".
  std::string GetNameForCommand(TQvxUserFeature* AUserFeature) const override;
};

class TStagedUserFeatureAggregatedAccessStrategy : public TUserFeatureAggregatedAccessStrategy {
  QVX_ACCESS_STRATEGY(TStagedUserFeatureAggregatedAccessStrategy, TUserFeatureAggregatedAccessStrategy)

public:
  bool HasDeactivationAbility() const override { return true; }
};

// The members' real features behind an aggregated feature.
class TSUFSharedHelper {
public:
  // The features of the members that correspond to the aggregated feature at
  // its nesting level, in member order (members without one are skipped).
  static std::vector<TQvxUserFeature*> CreateSharedUserFeatureListFromUF(TQvxUserFeature* AUserFeature);
  // The same for the feature that owns the property.
  static std::vector<TQvxUserFeature*> CreateSharedUserFeatureListFromIP(TQvxIntrinsicProperty* AIntrinsicProperty);
  static std::vector<TQvxUserFeature*> CollectSharedFeatures(TAggregateList* AAggregateList,
                                                             TQvxUserFeature* AUserFeature);
};

}  // namespace qvx
