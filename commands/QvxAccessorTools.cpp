/*
 * Names model objects through their accessors and converts counts and positions between a full
 * subgroup list and one with some user features hidden. The name and caption calls share one
 * accessor lookup and fall back to the object's own name. The count and index calls walk the
 * object's user features and both let IsFeatureOfFilteredType decide what is hidden, so their
 * results agree for the same filter.
 */
#include "commands/QvxAccessorTools.h"

#include "commands/OAQvxBase.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

namespace {

const TOAQvxObject* ObjectAccessorFor(TQvxObject* AObject) {
  return dynamic_cast<const TOAQvxObject*>(TObjectAccessors::GetAccessorFor(AObject));
}

// The object's user features; none for objects that cannot carry any.
int FeatureCount(TQvxObject* AObject) {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
  return observable ? observable->GetUserFeaturesCount() : 0;
}

}  // namespace

std::string TAccessorTools::GetCommandsCompatibleObjectName(TQvxObject* AQvxObject) {
  if (const TOAQvxObject* accessor = ObjectAccessorFor(AQvxObject))
    return accessor->GetCommandsCompatibleObjectName(AQvxObject);
  // Reached when no model-object accessor was found; the object is dereferenced here, so it must
  // not be null.
  return AQvxObject->GetName();
}

std::string TAccessorTools::GetCommandsCompatibleObjectCaption(TQvxObject* AQvxObject, int AMaxSeparatorCount) {
  if (const TOAQvxObject* accessor = ObjectAccessorFor(AQvxObject))
    return accessor->GetCommandsCompatibleObjectCaption(AQvxObject, AMaxSeparatorCount);
  return AQvxObject->GetName();
}

bool TAccessorTools::IsFeatureOfFilteredType(const TQvxUserFeature* AFeature,
                                             std::span<const ClassInfo* const> AFilteredUserFeatureTypes,
                                             bool AAllowSubclass) {
  if (!AFeature) return false;
  const ClassInfo& featureClass = AFeature->ClassType();
  for (const ClassInfo* type : AFilteredUserFeatureTypes) {
    if (!type) continue;
    // Exact matching compares ClassInfo addresses, so a subclass of a listed type counts only with
    // AAllowSubclass.
    if (AAllowSubclass ? featureClass.InheritsFrom(*type) : &featureClass == type) return true;
  }
  return false;
}

std::int32_t TAccessorTools::GetFilteredSubgroupCount(std::int32_t AOriginalCount, TQvxObject* AQvxObject,
                                                      std::span<const ClassInfo* const> AFilteredUserFeatureTypes,
                                                      bool AAllowSubclass) {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AQvxObject);
  const int count = FeatureCount(AQvxObject);
  std::int32_t result = AOriginalCount;
  // For an object that is not observable the count is 0, so the null pointer is not dereferenced.
  // With 5 items and 2 filtered features the result is 3.
  for (int i = 0; i < count; ++i)
    if (IsFeatureOfFilteredType(observable->GetUserFeature(i), AFilteredUserFeatureTypes, AAllowSubclass)) --result;
  return result;
}

std::int32_t TAccessorTools::GetFilteredSubgroupIndex(std::int32_t AOriginalIndex, TQvxObject* AQvxObject,
                                                      std::span<const ClassInfo* const> AFilteredUserFeatureTypes,
                                                      bool AAllowSubclass) {
  auto* observable = dynamic_cast<TQvxObservableObject*>(AQvxObject);
  const int count = FeatureCount(AQvxObject);
  // The loop bound grows with result, so features that come into range are tested too. For
  // features hidden, shown, hidden, shown and index 1, result becomes 2 at i = 0 and 3 at i = 2:
  // the second shown feature.
  std::int32_t result = AOriginalIndex;
  // Every hidden feature at or before the position pushes it one further.
  for (int i = 0; i < count && i <= result; ++i)
    if (IsFeatureOfFilteredType(observable->GetUserFeature(i), AFilteredUserFeatureTypes, AAllowSubclass)) ++result;
  return result;
}

}  // namespace qvx
