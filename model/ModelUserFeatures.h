// The user features of the calculation model: the policy that staged
// construction asks of a feature class (which properties influence the stage or
// the water conditions, which may change in safety phases, how a staged copy is
// initialised, named, published and made read-only, whether it needs a cut
// object) and which features may sit together on one object.
//
// Almost every policy is a class-level operation with a neutral default; a
// feature class overrides one by declaring a static of the same shape (the
// metaclass forwards to the class's own static):
//
//   class TPlateFeature : public TModelUserFeature {
//     QVX_METACLASS(TPlateFeature, TModelUserFeature)
//   public:
//     static bool RequiresCutObjectInStagedMode(const TModelUserFeatureClass&) { return true; }
//   };
//
// One combination guard is in force for all model feature classes at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/QvxUserFeatures.h"

namespace qvx {

class TModelUserFeature;
class TModelUserFeatureClass;

using TUserFeatureVector = std::vector<TQvxUserFeature*>;

// Called when a staged copy is initialised without phase: (the feature, the
// staged properties, the names to initialise or none for all).
using TOnCustomInitializeIntrinsicProperties =
    std::function<void(TModelUserFeature* AFeature, TQvxIntrinsicPropertyList* AIntrinsicProperties,
                       const std::vector<std::string>* ASpecificIntrPropNames)>;

#define QVX_LOCAL_MESH_COARSENESS(X) \
  X(lmcUndefined) X(lmcDefault) X(lmcRefined) X(lmcTrippleRefined) X(lmcQuadroRefined)
QVX_ENUM(TLocalMeshCoarseness, std::uint8_t, QVX_LOCAL_MESH_COARSENESS)
#undef QVX_LOCAL_MESH_COARSENESS
using enum TLocalMeshCoarseness;

// The class-level policy of model feature classes.
class TModelUserFeatureClass : public TQvxUserFeatureClass {
public:
  using TQvxUserFeatureClass::TQvxUserFeatureClass;

  virtual bool IsMeshIndependent() const = 0;
  // True lets a staged copy with a single source take the source's name.
  virtual bool ShouldAllowOverrideOfStagedName() const = 0;
  virtual bool CanBeOverlaid() const = 0;
  virtual bool IsSensitiveToLocalAxes() const = 0;
  virtual bool HasPropertiesThatAffectActiveState() const = 0;
  virtual void ChangeDependentIntrinsicProperties(TQvxIntrinsicProperty* AProperty,
                                                  TQvxIntrinsicPropertyList* AIntrinsicProperties) const = 0;
  virtual bool CheckCorrectForCalculating(TQvxIntrinsicPropertyList* AIntrinsicProperties,
                                          std::string& AError) const = 0;
  virtual bool ShouldInitializeStagedModeAsActive(const TUserFeatureVector& AAllSourceFeatures) const = 0;
  virtual bool ShouldPublishStagedProp(TQvxIntrinsicProperty* AProperty) const = 0;
  virtual bool ShouldMakeReadOnlyStagedProp(TQvxIntrinsicProperty* AProperty) const = 0;
  virtual bool ShouldSwitchActiveStateWithParentFeature() const = 0;
  // Exception "Cannot determine best source if there's no sources available at
  // all." for an empty list (by default the first feature).
  virtual TQvxUserFeature* GetBestSourceForStagedInitialization(const TUserFeatureVector& AFeatures) const = 0;
  virtual bool UserFeatureChangesMeaningOfParent() const = 0;
  virtual bool PropertyInfluencesStage(TQvxIntrinsicProperty* AProperty) const = 0;
  virtual bool PropertyInfluencesWater(TQvxIntrinsicProperty* AProperty) const = 0;
  virtual bool PropertyCanChangeInSafety(TQvxIntrinsicProperty* AProperty) const = 0;
  virtual bool RequiresParentNotBeingSplit(std::string& AMessage) const = 0;
  virtual bool PrefersParentNotBeingSplit(std::string& AMessage) const = 0;
  virtual const TModelUserFeatureClass* GetInvertedFeatureClass() const = 0;
  // True gives the staged copy a "CutObject" property.
  virtual bool RequiresCutObjectInStagedMode() const = 0;
  virtual void InitializeUninitializedProps(TQvxIntrinsicPropertyList* AAllProps,
                                            TQvxIntrinsicPropertyList* AUninitializedProps) const = 0;
  virtual void GetLocalMeshCoarseness(TLocalMeshCoarseness& ACoarsenessInModel,
                                      TLocalMeshCoarseness& ACoarsenessOnSideOrBottomBoundary) const = 0;
};

// The metaclass object of a model feature class C: every policy goes to C's static.
template <class C>
class TModelUserFeatureMeta : public TQvxUserFeatureClassOf<C, TModelUserFeatureClass> {
  using TBase = TQvxUserFeatureClassOf<C, TModelUserFeatureClass>;

public:
  using TBase::TBase;
  // The policy.
  bool IsMeshIndependent() const override { return C::IsMeshIndependent(*this); }
  bool ShouldAllowOverrideOfStagedName() const override { return C::ShouldAllowOverrideOfStagedName(*this); }
  bool CanBeOverlaid() const override { return C::CanBeOverlaid(*this); }
  bool IsSensitiveToLocalAxes() const override { return C::IsSensitiveToLocalAxes(*this); }
  bool HasPropertiesThatAffectActiveState() const override { return C::HasPropertiesThatAffectActiveState(*this); }
  void ChangeDependentIntrinsicProperties(TQvxIntrinsicProperty* AProperty,
                                          TQvxIntrinsicPropertyList* AIntrinsicProperties) const override {
    C::ChangeDependentIntrinsicProperties(*this, AProperty, AIntrinsicProperties);
  }
  bool CheckCorrectForCalculating(TQvxIntrinsicPropertyList* AIntrinsicProperties, std::string& AError) const override {
    return C::CheckCorrectForCalculating(*this, AIntrinsicProperties, AError);
  }
  bool ShouldInitializeStagedModeAsActive(const TUserFeatureVector& AAllSourceFeatures) const override {
    return C::ShouldInitializeStagedModeAsActive(*this, AAllSourceFeatures);
  }
  bool ShouldPublishStagedProp(TQvxIntrinsicProperty* AProperty) const override {
    return C::ShouldPublishStagedProp(*this, AProperty);
  }
  bool ShouldMakeReadOnlyStagedProp(TQvxIntrinsicProperty* AProperty) const override {
    return C::ShouldMakeReadOnlyStagedProp(*this, AProperty);
  }
  bool ShouldSwitchActiveStateWithParentFeature() const override {
    return C::ShouldSwitchActiveStateWithParentFeature(*this);
  }
  TQvxUserFeature* GetBestSourceForStagedInitialization(const TUserFeatureVector& AFeatures) const override {
    return C::GetBestSourceForStagedInitialization(*this, AFeatures);
  }
  bool UserFeatureChangesMeaningOfParent() const override { return C::UserFeatureChangesMeaningOfParent(*this); }
  bool PropertyInfluencesStage(TQvxIntrinsicProperty* AProperty) const override {
    return C::PropertyInfluencesStage(*this, AProperty);
  }
  bool PropertyInfluencesWater(TQvxIntrinsicProperty* AProperty) const override {
    return C::PropertyInfluencesWater(*this, AProperty);
  }
  bool PropertyCanChangeInSafety(TQvxIntrinsicProperty* AProperty) const override {
    return C::PropertyCanChangeInSafety(*this, AProperty);
  }
  bool RequiresParentNotBeingSplit(std::string& AMessage) const override {
    return C::RequiresParentNotBeingSplit(*this, AMessage);
  }
  bool PrefersParentNotBeingSplit(std::string& AMessage) const override {
    return C::PrefersParentNotBeingSplit(*this, AMessage);
  }
  const TModelUserFeatureClass* GetInvertedFeatureClass() const override { return C::GetInvertedFeatureClass(*this); }
  bool RequiresCutObjectInStagedMode() const override { return C::RequiresCutObjectInStagedMode(*this); }
  void InitializeUninitializedProps(TQvxIntrinsicPropertyList* AAllProps,
                                    TQvxIntrinsicPropertyList* AUninitializedProps) const override {
    C::InitializeUninitializedProps(*this, AAllProps, AUninitializedProps);
  }
  void GetLocalMeshCoarseness(TLocalMeshCoarseness& ACoarsenessInModel,
                              TLocalMeshCoarseness& ACoarsenessOnSideOrBottomBoundary) const override {
    C::GetLocalMeshCoarseness(*this, ACoarsenessInModel, ACoarsenessOnSideOrBottomBoundary);
  }
};

// Decides which user features may sit together on one object. Guards are used
// through their class references only (one static object per class); a
// descendant is declared with QVX_COMBINATION_GUARD(Class, Parent).
class TModelUserFeatureCombinationGuard : public ClassInfo {
public:
  static const TModelUserFeatureCombinationGuard& StaticClassType();

  // Whether a feature of the class would conflict with the existing ones; the
  // index of the conflicting one (-1 for none). Here: -1 and false.
  virtual bool NewFeatureWouldConflictWith(const TQvxUserFeatureClass* ANewFeatureClass,
                                           const TQvxUserFeatureClassList& AExistingFeatures,
                                           int& AConflictingFeatureIndex) const;
  // Here: true.
  virtual bool IsActiveFeatureCombinationCorrect(const TQvxUserFeatureClassList& AActiveFeatures,
                                                 std::vector<std::string>& AWarnings,
                                                 std::vector<std::string>& AErrors) const;

protected:
  using ClassInfo::ClassInfo;
};

using TModelUserFeatureCombinationGuardClass = const TModelUserFeatureCombinationGuard*;

#define QVX_COMBINATION_GUARD(Class, Parent) QVX_ACCESS_STRATEGY(Class, Parent)

class TModelUserFeature : public TQvxUserFeature {
  QVX_METACLASS_AS(TModelUserFeature, TQvxUserFeature, TModelUserFeatureMeta<TModelUserFeature>)

public:
  template <class C>
  using TMetaClassOf = TModelUserFeatureMeta<C>;

  const TModelUserFeatureClass& ModelFeatureClassType() const {
    return static_cast<const TModelUserFeatureClass&>(ClassType());
  }

  // ---- class level: the defaults (descendants declare statics of the same shape)
  // The inherited test first (its false is final); then the guard in force is
  // asked about this class against the classes of AObject's features, in order;
  // a conflict at index i names AObject's feature i.
  static bool CanBeAppliedTo(const TQvxUserFeatureClass& Self, TQvxObservableObject* AObject,
                             TQvxUserFeature*& AConflictingFeature);
  static bool IsMeshIndependent(const TModelUserFeatureClass&) { return false; }
  static bool ShouldAllowOverrideOfStagedName(const TModelUserFeatureClass&) { return false; }
  static bool CanBeOverlaid(const TModelUserFeatureClass&) { return false; }
  static bool IsSensitiveToLocalAxes(const TModelUserFeatureClass&) { return false; }
  static bool HasPropertiesThatAffectActiveState(const TModelUserFeatureClass&) { return false; }
  static void ChangeDependentIntrinsicProperties(const TModelUserFeatureClass&, TQvxIntrinsicProperty*,
                                                 TQvxIntrinsicPropertyList*) {}
  static bool CheckCorrectForCalculating(const TModelUserFeatureClass&, TQvxIntrinsicPropertyList*,
                                         std::string& AError) {
    AError.clear();
    return true;
  }
  static bool ShouldInitializeStagedModeAsActive(const TModelUserFeatureClass&, const TUserFeatureVector&) {
    return false;
  }
  static bool ShouldPublishStagedProp(const TModelUserFeatureClass&, TQvxIntrinsicProperty* AProperty) {
    return AProperty && AProperty->IsPublished();
  }
  static bool ShouldMakeReadOnlyStagedProp(const TModelUserFeatureClass&, TQvxIntrinsicProperty* AProperty) {
    return AProperty && AProperty->ReadOnly_Internal();
  }
  static bool ShouldSwitchActiveStateWithParentFeature(const TModelUserFeatureClass&) { return true; }
  static TQvxUserFeature* GetBestSourceForStagedInitialization(const TModelUserFeatureClass&,
                                                               const TUserFeatureVector& AFeatures);
  static bool UserFeatureChangesMeaningOfParent(const TModelUserFeatureClass&) { return false; }
  // Every property except "Comments" and "Name" (any letter case).
  static bool PropertyInfluencesStage(const TModelUserFeatureClass&, TQvxIntrinsicProperty* AProperty);
  static bool PropertyInfluencesWater(const TModelUserFeatureClass&, TQvxIntrinsicProperty*) { return false; }
  static bool PropertyCanChangeInSafety(const TModelUserFeatureClass&, TQvxIntrinsicProperty*) { return false; }
  static bool RequiresParentNotBeingSplit(const TModelUserFeatureClass&, std::string& AMessage) {
    AMessage.clear();
    return false;
  }
  static bool PrefersParentNotBeingSplit(const TModelUserFeatureClass&, std::string& AMessage) {
    AMessage.clear();
    return false;
  }
  static const TModelUserFeatureClass* GetInvertedFeatureClass(const TModelUserFeatureClass& Self) { return &Self; }
  static bool RequiresCutObjectInStagedMode(const TModelUserFeatureClass&) { return false; }
  static void InitializeUninitializedProps(const TModelUserFeatureClass&, TQvxIntrinsicPropertyList*,
                                           TQvxIntrinsicPropertyList*) {}
  static void GetLocalMeshCoarseness(const TModelUserFeatureClass&, TLocalMeshCoarseness& ACoarsenessInModel,
                                     TLocalMeshCoarseness& ACoarsenessOnSideOrBottomBoundary) {
    ACoarsenessInModel = lmcRefined;
    ACoarsenessOnSideOrBottomBoundary = lmcUndefined;
  }

  // The guard in force for all model feature classes (the base guard while none is set).
  static TModelUserFeatureCombinationGuardClass GetCombinationGuardClass();
  static void SetCombinationGuardClass(TModelUserFeatureCombinationGuardClass AClass);

  // ---- instance level
  // The hook of an initialisation without phase (AIsInitialPhaseInitialization):
  // OnCustomInitializeStagedInInitialPhase when set.
  virtual void OverrideDefaultStagedInitialization(TQvxIntrinsicPropertyList* AIntrinsicProperties,
                                                   bool AIsInitialPhaseInitialization,
                                                   const std::vector<std::string>* ASpecificIntrPropNames);
  const TOnCustomInitializeIntrinsicProperties& OnCustomInitializeStagedInInitialPhase() const {
    return FOnCustomInitializeForInitialPhase;
  }
  void SetOnCustomInitializeStagedInInitialPhase(TOnCustomInitializeIntrinsicProperties AValue) {
    FOnCustomInitializeForInitialPhase = std::move(AValue);
  }
  // The first ancestor that is not a model feature (null without parent).
  TQvxObservableObject* GetEventualGeometricParent() const;

  // Inherited (the parent, then the observers), then the class's dependent
  // properties, then the visibilities of the feature's own properties.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

private:
  TOnCustomInitializeIntrinsicProperties FOnCustomInitializeForInitialPhase;
};

}  // namespace qvx
