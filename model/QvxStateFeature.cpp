#include "model/QvxStateFeature.h"

#include "core/runtime/TryFinally.h"
#include "model/ScopedRevertLock.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TUFState

bool TUFState::CanBeAppliedTo(const TQvxUserFeatureClass&, TQvxObservableObject*,
                              TQvxUserFeature*& AConflictingFeature) {
  AConflictingFeature = nullptr;
  return true;
}

void TUFState::HideIntrinsicProps(TQvxIntrinsicPropertyList* AIntrinsicProperties,
                                  const std::vector<std::string>& APropNames) {
  if (!AIntrinsicProperties) return;
  for (const std::string& name : APropNames)
    if (TQvxIntrinsicProperty* property = AIntrinsicProperties->GetByName(name)) property->SetPublishedAndEditable(false);
}

void TUFState::SetIntrinsicPropReadOnly(TQvxIntrinsicPropertyList* AIntrinsicProperties, const std::string& APropName,
                                        bool AReadOnly) {
  if (!AIntrinsicProperties) return;
  TQvxIntrinsicProperty* property = AIntrinsicProperties->GetByName(APropName);
  if (!property) return;
  const TQvxIntrinsicPropertyDeclaration* declaration = property->Declaration();
  if (declaration && declaration->GetIsPublished()) property->SetReadOnly(AReadOnly);
}

bool TUFState::IsPropertyNamed(const TQvxIntrinsicProperty* AProperty, const std::string& AName) {
  return AProperty && AProperty->Name() == AName;
}

void TUFState::AssignIntrinsicPropertyValue(TQvxIntrinsicProperty* ADestination, TQvxIntrinsicProperty* ASource) {
  if (!ADestination || !ASource) return;
  if (const auto* source = dynamic_cast<const TIPEnumeration*>(ASource))
    if (const auto* target = dynamic_cast<const TIPEnumeration*>(ADestination))
      if (target->IsDisabledIntValue(source->GetIntValue())) return;
  TVarRec value;
  ASource->SaveValue(value);
  ADestination->LoadValue(value);
}

void TUFState::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  if (IsFreedOrBeingDestroyed()) return;
  if (TQvxObservableObject* parent = GetParent()) parent->IntrinsicPropertyChanged(AProperty);
  NotifyObserversOfChange();
  // A nested state's change passes through on its way to the owner; the kind
  // reacts to its own properties only.
  if (!AProperty || AProperty->Owner() == this) StatePropertyChanged(AProperty);
  UpdateIntrinsicPropertyVisibilities();
}

TQvxObject* TUFState::GetSubObjectByIdentifier(const std::string& AIdentifier) {
  if (TQvxObject* result = inherited::GetSubObjectByIdentifier(AIdentifier)) return result;
  const auto* featureClass =
      dynamic_cast<const TQvxUserFeatureClass*>(TQvxObjectClassRegistry::GetClassByTypeName(AIdentifier));
  return featureClass ? GetFirstFeatureOfType(featureClass, true, 0) : nullptr;
}

void TUFState::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  ForceIPValues();
}

void TUFState::InitializeIntrinsicPropsLocked() {
  TScopedRevertLock lock(ObjectManager());
  inherited::InitializeIntrinsicPropsLocked();
}

// ---------------------------------------------------------------------------
// State enumerations

TUFStateClass TIPUFStateEnum::GetUFSValue() const { return dynamic_cast<TUFStateClass>(GetClassValue()); }

void TIPUFStateEnum::SetUFSValue(TUFStateClass AValue) { SetClassValue(AValue); }

namespace qvx_state_feature_detail {
TQvxObservableObjectClassArray AsObservableClasses(const std::vector<TUFStateClass>& AClasses) {
  return TQvxObservableObjectClassArray(AClasses.begin(), AClasses.end());
}
}  // namespace qvx_state_feature_detail

TIPUFStateEnumDeclaration::TIPUFStateEnumDeclaration(const std::string& APropName,
                                                     const TQvxIntrinsicPropertyClass* APropClass,
                                                     TQvxIntrinsicPropertyConfig AConfig,
                                                     const std::vector<TUFStateClass>& AUFStateClasses,
                                                     const std::vector<std::string>& AUFStateClassesStrings,
                                                     const std::string& ACaption)
    : TIPClassEnumDeclaration(APropName, APropClass, AConfig,
                              qvx_state_feature_detail::AsObservableClasses(AUFStateClasses), AUFStateClassesStrings,
                              ACaption) {}

TUFState* SynchronizeUFStateWithIPClassEnum(TQvxObservableObject* AOwner, TIPClassEnum* AEnum) {
  if (!AOwner || !AEnum) return nullptr;
  // 1. The current state: the first feature of exactly one of the choices' classes.
  TUFStateClass currentClass = nullptr;
  TUFState* current = nullptr;
  if (const auto* declaration = dynamic_cast<const TIPClassEnumDeclaration*>(AEnum->Declaration())) {
    for (const TQvxObservableObjectClass* choice : declaration->EnumClasses()) {
      const auto* featureClass = dynamic_cast<TUFStateClass>(choice);
      if (!featureClass) continue;
      if (auto* found = dynamic_cast<TUFState*>(AOwner->GetFirstFeatureOfType(featureClass, false, 0))) {
        currentClass = featureClass;
        current = found;
        break;
      }
    }
  }
  // 2.
  const auto* newClass = dynamic_cast<TUFStateClass>(AEnum->GetClassValue());
  // 3.
  TUFState* result = nullptr;
  AOwner->BeginUndoSnapshot("Synchronizing IPClassEnum with UFState");
  TryFinally(
      [&] {
        result = dynamic_cast<TUFState*>(AOwner->SwapFeature(currentClass, newClass));
        // 4. Of the values taken over, those the new kind forces get its defaults.
        if (result && result != current) result->ForceIPValues();
      },
      [&] { AOwner->EndUndoSnapshot(); });
  return result;
}

void InitializeQvxStateFeature() {
  TQvxObjectClassRegistry::RegisterClass(&TIPUFStateEnum::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPUFStateEnumDeclaration::StaticClassType());
}

void FinalizeQvxStateFeature() {
  TQvxObjectClassRegistry::UnregisterClass(&TIPUFStateEnum::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(&TIPUFStateEnumDeclaration::StaticClassType());
}

}  // namespace qvx
