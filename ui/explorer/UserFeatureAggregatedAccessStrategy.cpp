/*
 * Finds the features an aggregated feature stands for inside the members of an aggregate list, and
 * bases both command targets and command names on that search. The two public lookups resolve the
 * list in their own way and then share CollectSharedFeatures, which records the class path from
 * the feature upwards and walks it down again in each member. Nothing is kept between calls, so
 * the list is read afresh each time.
 */
#include "ui/explorer/UserFeatureAggregatedAccessStrategy.h"

#include "commands/QvxAccessorTools.h"
#include "model/StagedUserFeatureTools.h"
#include "model/StagedUserFeatures.h"
#include "runtime/AsciiText.h"
#include "ui/explorer/AggregateList.h"

namespace qvx {

void TUserFeatureAggregatedAccessStrategy::DoEnumerateCommandTargets(TQvxUserFeature* AUserFeature,
                                                                     const TUserFeatureProcRef& AProc) const {
  for (TQvxUserFeature* target : TSUFSharedHelper::CreateSharedUserFeatureListFromUF(AUserFeature)) AProc(target);
}

std::string TUserFeatureAggregatedAccessStrategy::GetNameForCommand(TQvxUserFeature* AUserFeature) const {
  std::string names;
  EnumerateCommandTargets(AUserFeature, [&names](TQvxUserFeature* ATarget) {
    names += TAccessorTools::GetCommandsCompatibleObjectName(ATarget) + " ";
  });
  // Without targets the result is "()".
  return "(" + std::string(Trim(names)) + ")";
}

std::vector<TQvxUserFeature*> TSUFSharedHelper::CreateSharedUserFeatureListFromUF(TQvxUserFeature* AUserFeature) {
  return CollectSharedFeatures(TAggregateList::InstanceFromUserFeature(AUserFeature), AUserFeature);
}

std::vector<TQvxUserFeature*> TSUFSharedHelper::CreateSharedUserFeatureListFromIP(
    TQvxIntrinsicProperty* AIntrinsicProperty) {
  TAggregateList* aggregate = TAggregateList::InstanceFromIPofUF(AIntrinsicProperty);
  // An owner that is not a user feature casts to null, which yields an empty list.
  return CollectSharedFeatures(aggregate, dynamic_cast<TQvxUserFeature*>(AIntrinsicProperty->Owner()));
}

std::vector<TQvxUserFeature*> TSUFSharedHelper::CollectSharedFeatures(TAggregateList* AAggregateList,
                                                                      TQvxUserFeature* AUserFeature) {
  std::vector<TQvxUserFeature*> result;
  if (!AAggregateList || !AUserFeature) return result;
  // The classes from the feature up to the outermost feature.
  std::vector<const TQvxUserFeatureClass*> path;
  // Stops at the first parent that is not a user feature. The innermost class comes first: class
  // Inner within Outer gives {Inner, Outer}.
  for (TQvxObservableObject* level = AUserFeature; auto* feature = dynamic_cast<TQvxUserFeature*>(level);
       level = feature->GetParent())
    path.push_back(TStagedUserFeatureHelper::UnstagedUserFeatureClass(feature));
  // An aggregated feature made from staged features has the unstaged class but
  // a strategy that can deactivate: it stands for the members' staged features.
  const bool staged =
      dynamic_cast<TStagedUserFeature*>(AUserFeature) != nullptr ||
      (AUserFeature->AccessStrategyClass() && AUserFeature->AccessStrategyClass()->HasDeactivationAbility());
  for (int i = 0; i < AAggregateList->Count(); ++i) {
    TQvxObservableObject* item = AAggregateList->UncontrolledItems(i);
    // Read backwards, the path leads from the member through Outer to Inner. A level the member
    // lacks leaves item null and ends the walk.
    for (auto it = path.rbegin(); it != path.rend() && item; ++it) {
      if (staged) item = TStagedUserFeatureHelper::GetFirstStagedFeatureOfType(item, *it);
      else item = item->GetFirstFeatureOfType(*it, false, 0);
    }
    // Skipped members leave no gap, so a position in the result need not be the member's index.
    if (auto* feature = dynamic_cast<TQvxUserFeature*>(item)) result.push_back(feature);
  }
  return result;
}

}  // namespace qvx
