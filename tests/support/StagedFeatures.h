// Staged user features for tests and benchmarks: model feature classes with
// stage-supporting properties, and a model (a phase tree in an object manager
// with its own staged global state, so that cache counts start at zero) that
// makes model objects, their model features and staged companions.
//
//   StagedModel model;
//   auto* plate = model.AddFeature<TTestPlate>(model.AddObject());
//   TStagedUserFeature* staged = model.AddStaged(plate);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ModelUserFeatures.h"
#include "model/StagedUserFeatures.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "tests/support/PhaseTree.h"

namespace qvx::test {

// "Thickness" (double), "Flag" (Boolean) and "Material" (object reference)
// support stages; "Note" does not.
class TTestPlate : public TModelUserFeature {
  QVX_METACLASS(TTestPlate, TModelUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestPlate"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Note", &TIPText::StaticClassType(), {}, "Note");
    list->Add("Thickness", &TIPDouble::StaticClassType(), {ipkStaged}, "Thickness");
    list->Add("Flag", &TIPBoolean::StaticClassType(), {ipkStaged, ipkAdvanced}, "Flag");
    list->Add("Material", &TIPQvxObject::StaticClassType(), &TQvxObservableObject::StaticClassType(), true, {ipkStaged},
              "Material");
    return list;
  }
  // "Flag" may change in safety phases.
  static bool PropertyCanChangeInSafety(const TModelUserFeatureClass&, TQvxIntrinsicProperty* AProperty) {
    return AProperty && AProperty->Name() == "Flag";
  }

  double Thickness() { return Property<TIPDouble>("Thickness")->GetValue(); }
  void SetThickness(double AValue) { Property<TIPDouble>("Thickness")->SetValue(AValue); }
  void SetFlag(bool AValue) { Property<TIPBoolean>("Flag")->SetValue(AValue); }
  void SetMaterial(TQvxObject* AValue) { Property<TIPQvxObject>("Material")->SetValue(AValue); }
};

// A plate whose staged copies need a cut object, start active and take the
// source's name.
class TTestCutPlate : public TTestPlate {
  QVX_METACLASS(TTestCutPlate, TTestPlate)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestCutPlate"; }
  static bool RequiresCutObjectInStagedMode(const TModelUserFeatureClass&) { return true; }
  static bool ShouldInitializeStagedModeAsActive(const TModelUserFeatureClass&, const TUserFeatureVector&) {
    return true;
  }
  static bool ShouldAllowOverrideOfStagedName(const TModelUserFeatureClass&) { return true; }
};

// A feature that is no model feature.
class TTestPlainFeature : public TQvxUserFeature {
  QVX_METACLASS(TTestPlainFeature, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestPlainFeature"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Depth", &TIPDouble::StaticClassType(), {ipkStaged}, "Depth");
    return list;
  }
};

struct StagedModel {
  PhaseTree Tree;
  TStagedUserFeaturesGlobalState GlobalState;
  std::vector<QvxPtr<TQvxObservableObject>> Objects;

  StagedModel() { Tree.Manager->AddGlobalState(&GlobalState); }
  StagedModel(const StagedModel&) = delete;
  StagedModel& operator=(const StagedModel&) = delete;
  // The objects (and their features) go before the global state and the manager.
  ~StagedModel() {
    Objects.clear();
    Tree.Manager->ClearRevertStacks();
  }

  TQvxObjectManager* Manager() const { return Tree.Manager.get(); }
  int CachedSets() const { return GlobalState.StagedStates()->GetCount(); }

  TQvxObservableObject* AddObject() {
    Objects.push_back(TQvxObservableObject::Create(Manager()));
    return Objects.back().get();
  }
  template <class F>
  F* AddFeature(TQvxObservableObject* AObject) {
    TQvxUserFeature* feature = nullptr;
    if (!AObject->AddFeatureOfType(&F::StaticClassType(), feature)) return nullptr;
    return static_cast<F*>(feature);
  }
  // A staged companion on the source's object, referring to it.
  TStagedUserFeature* AddStaged(TQvxUserFeature* ASource) {
    TQvxObservableObject* owner = ASource->GetParent();
    TQvxUserFeature* feature = nullptr;
    owner->AddFeatureOfType(&TStagedUserFeature::StaticClassType(), feature);
    auto* staged = static_cast<TStagedUserFeature*>(feature);
    staged->AddSourceFeature(ASource);
    return staged;
  }
};

// The value of a staged property in a phase.
inline double StagedThickness(TStagedUserFeature* AFeature, TQvxBasePhase* APhase) {
  return static_cast<TIPDouble*>(AFeature->GetStagedIntrinsicPropertyByName_Read("Thickness", APhase))->GetValue();
}
inline bool StagedFlag(TStagedUserFeature* AFeature, TQvxBasePhase* APhase) {
  return static_cast<TIPBoolean*>(AFeature->GetStagedIntrinsicPropertyByName_Read("Flag", APhase))->GetValue();
}

// Writes one staged value in a phase through a modifier manager (committed at once).
template <class IP, class V>
void SetStaged(TStagedUserFeature* AFeature, TQvxBasePhase* APhase, const std::string& AName, V AValue) {
  ISIPsModifierManagerRef manager = AFeature->CreateSIPsModifierManagerFor(APhase);
  static_cast<IP*>(manager->GetIP_Write(AName))->SetValue(AValue);
  manager->CommitIfInProgress();
}

}  // namespace qvx::test
