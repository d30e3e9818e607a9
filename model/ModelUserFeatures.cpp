/*
 * Decides whether a feature may be added to an object and how features take part in staged
 * initialization and property changes. The rules on feature combinations sit in a replaceable
 * guard class, held in one process-wide slot and asked by CanBeAppliedTo; the base guard allows
 * every combination. The remaining methods supply default answers for stages, find the geometric
 * parent and pass property changes on to dependent properties.
 */
#include "model/ModelUserFeatures.h"

#include <atomic>

#include "runtime/AsciiText.h"

namespace qvx {

namespace model_user_features_detail {
// Null in the slot means that no guard was set, and GetCombinationGuardClass then answers with the
// base guard.
std::atomic<TModelUserFeatureCombinationGuardClass>& GuardInForce() {
  static std::atomic<TModelUserFeatureCombinationGuardClass> guard{nullptr};
  return guard;
}
}  // namespace model_user_features_detail

// ---------------------------------------------------------------------------
// Combination guard

const TModelUserFeatureCombinationGuard& TModelUserFeatureCombinationGuard::StaticClassType() {
  static const TModelUserFeatureCombinationGuard info("TModelUserFeatureCombinationGuard", nullptr);
  return info;
}

// The index is set to -1 even without a conflict, so the caller does not read a stale value.
bool TModelUserFeatureCombinationGuard::NewFeatureWouldConflictWith(const TQvxUserFeatureClass*,
                                                                    const TQvxUserFeatureClassList&,
                                                                    int& AConflictingFeatureIndex) const {
  AConflictingFeatureIndex = -1;
  return false;
}

bool TModelUserFeatureCombinationGuard::IsActiveFeatureCombinationCorrect(const TQvxUserFeatureClassList&,
                                                                          std::vector<std::string>&,
                                                                          std::vector<std::string>&) const {
  return true;
}

// ---------------------------------------------------------------------------
// Model user features

TModelUserFeatureCombinationGuardClass TModelUserFeature::GetCombinationGuardClass() {
  TModelUserFeatureCombinationGuardClass guard = model_user_features_detail::GuardInForce().load();
  return guard ? guard : &TModelUserFeatureCombinationGuard::StaticClassType();
}

// Passing null brings the base guard back.
void TModelUserFeature::SetCombinationGuardClass(TModelUserFeatureCombinationGuardClass AClass) {
  model_user_features_detail::GuardInForce().store(AClass);
}

// The inherited check runs first, and when it refuses, its conflicting feature is handed on. After
// it passes, the output is cleared again, so that only the guard's finding can be reported. A null
// object counts as having no features.
bool TModelUserFeature::CanBeAppliedTo(const TQvxUserFeatureClass& Self, TQvxObservableObject* AObject,
                                       TQvxUserFeature*& AConflictingFeature) {
  AConflictingFeature = nullptr;
  if (!inherited::CanBeAppliedTo(Self, AObject, AConflictingFeature)) return false;
  AConflictingFeature = nullptr;
  TQvxUserFeatureClassList existing;
  const int count = AObject ? AObject->GetUserFeaturesCount() : 0;
  // A missing feature still takes a place as null, so list positions equal feature indices. With
  // features F0, none, F2, a guard answering 2 then means F2; skipping the gap would shift it to
  // 1.
  for (int i = 0; i < count; ++i)
    if (TQvxUserFeature* feature = AObject->GetUserFeature(i)) existing.Add(&feature->FeatureClassType());
    else existing.Add(nullptr);
  int index = -1;
  const bool conflict = GetCombinationGuardClass()->NewFeatureWouldConflictWith(&Self, existing, index);
  // The index is checked before use, because a guard may report a conflict without naming a
  // feature. The result depends on the guard's return value alone.
  if (index >= 0 && index < count) AConflictingFeature = AObject->GetUserFeature(index);
  return !conflict;
}

// Takes the first source, so the order of the caller's list decides; an empty list raises.
TQvxUserFeature* TModelUserFeature::GetBestSourceForStagedInitialization(const TModelUserFeatureClass&,
                                                                         const TUserFeatureVector& AFeatures) {
  if (AFeatures.empty()) throw Exception("Cannot determine best source if there's no sources available at all.");
  return AFeatures.front();
}

// A null property counts as influencing the stage; only the two names below are exempt.
bool TModelUserFeature::PropertyInfluencesStage(const TModelUserFeatureClass&, TQvxIntrinsicProperty* AProperty) {
  if (!AProperty) return true;
  const std::string name = AProperty->Name();
  return !SameTextAscii(name, "Comments") && !SameTextAscii(name, "Name");
}

// Does nothing for later phases, or when no handler is assigned.
void TModelUserFeature::OverrideDefaultStagedInitialization(TQvxIntrinsicPropertyList* AIntrinsicProperties,
                                                            bool AIsInitialPhaseInitialization,
                                                            const std::vector<std::string>* ASpecificIntrPropNames) {
  if (AIsInitialPhaseInitialization && FOnCustomInitializeForInitialPhase)
    FOnCustomInitializeForInitialPhase(this, AIntrinsicProperties, ASpecificIntrPropNames);
}

// For a feature on a feature on a polygon, the first step moves from the inner feature to the
// polygon and the second returns it. A missing parent ends the walk with null, as does a chain
// still unfinished after 1000 steps.
TQvxObservableObject* TModelUserFeature::GetEventualGeometricParent() const {
  TQvxObservableObject* parent = GetParent();
  // Chains of features end; a loop (a feature made its own ancestor) is cut off.
  for (int step = 0; step < 1000; ++step) {
    auto* feature = dynamic_cast<TModelUserFeature*>(parent);
    if (!feature) return parent;
    parent = feature->GetParent();
  }
  return nullptr;
}

void TModelUserFeature::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IntrinsicPropertyChanged(AProperty);
  // Checked after the inherited call and before the property list is used, so an object being torn
  // down is left alone.
  if (IsFreedOrBeingDestroyed()) return;
  // Dependent properties change before the visibilities are updated, so the update sees their new
  // values.
  ModelFeatureClassType().ChangeDependentIntrinsicProperties(AProperty, GetIntrinsicPropertyList());
  UpdateIntrinsicPropertyVisibilities();
}

}  // namespace qvx
