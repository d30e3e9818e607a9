#include "objects/IPUserDefinedParameter.h"

#include "core/ComparisonUtils.h"
#include "core/runtime/Format.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TIPUserDefinedParameterDeclaration

TIPUserDefinedParameterDeclaration::TIPUserDefinedParameterDeclaration(const std::string& APropName,
                                                                       TQvxIntrinsicPropertyConfig AConfig,
                                                                       double AMin, double AMax,
                                                                       TQuantityType AQuantityType,
                                                                       const std::string& ACaption,
                                                                       std::int32_t ANrAccurateDigits)
    : TIPUserDefinedParameterDeclaration(APropName, &TIPUserDefinedParameter::StaticClassType(), AConfig, AMin, AMax,
                                         AQuantityType, ACaption, ANrAccurateDigits) {}

TIPUserDefinedParameterDeclaration::TIPUserDefinedParameterDeclaration(
    const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass, TQvxIntrinsicPropertyConfig AConfig,
    double AMin, double AMax, TQuantityType AQuantityType, const std::string& ACaption,
    std::int32_t ANrAccurateDigits)
    : TIPDoubleWithUnitDeclaration(APropName, APropClass, AConfig, AMin, AMax, AQuantityType, ACaption,
                                   ANrAccurateDigits) {}

const TQvxIntrinsicPropertyClass* TIPUserDefinedParameterDeclaration::DefaultPropClass() const {
  return &TIPUserDefinedParameter::StaticClassType();
}

// ---------------------------------------------------------------------------
// TIPUserDefinedParameter_DerivedExternalDeclaration

TIPUserDefinedParameter_DerivedExternalDeclaration::TIPUserDefinedParameter_DerivedExternalDeclaration(
    const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
    TQuantityType AQuantityType, TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue,
    const std::string& ACaption, std::int32_t ANrAccurateDigits)
    : TIPUserDefinedParameterDeclaration(APropName, &TIPUserDefinedParameter_DerivedExternal::StaticClassType(),
                                         AConfig, AMin, AMax, AQuantityType, ACaption, ANrAccurateDigits),
      FGetValue(std::move(AGetValue)),
      FSetValue(std::move(ASetValue)) {}

const TQvxIntrinsicPropertyClass* TIPUserDefinedParameter_DerivedExternalDeclaration::DefaultPropClass() const {
  return &TIPUserDefinedParameter_DerivedExternal::StaticClassType();
}

double TIPUserDefinedParameter_DerivedExternalDeclaration::GetValue(TIPDouble* AIPDouble) const {
  return FGetValue ? FGetValue(AIPDouble) : 0.0;
}

void TIPUserDefinedParameter_DerivedExternalDeclaration::SetValue(TIPDouble* AIPDouble, double AValue) const {
  if (FSetValue) FSetValue(AIPDouble, AValue);
}

const TQvxIntrinsicPropertyDeclaration*
TIPUserDefinedParameter_DerivedExternalDeclaration::GetDeclarationForMultiSelect() const {
  std::lock_guard lock(FMultiselectLock);
  if (!FMultiselectDeclaration) {
    FMultiselectDeclaration = std::make_unique<TIPUserDefinedParameterDeclaration>(
        OriginalName(), Configuration(), Min(), Max(), QuantityType(), Caption(), NrAccurateDigits());
  }
  return FMultiselectDeclaration.get();
}

void TIPUserDefinedParameter_DerivedExternalDeclaration::Assign(
    const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  const auto* source = static_cast<const TIPUserDefinedParameter_DerivedExternalDeclaration*>(ASourceDeclaration);
  if (source == this) return;
  std::unique_ptr<TIPUserDefinedParameterDeclaration> duplicate;
  {
    std::lock_guard lock(source->FMultiselectLock);
    if (source->FMultiselectDeclaration) {
      std::unique_ptr<TQvxIntrinsicPropertyDeclaration> copy = source->FMultiselectDeclaration->CreateDuplicate();
      duplicate.reset(static_cast<TIPUserDefinedParameterDeclaration*>(copy.release()));
    }
  }
  {
    std::lock_guard lock(FMultiselectLock);
    FMultiselectDeclaration = std::move(duplicate);
  }
  FGetValue = source->FGetValue;
  FSetValue = source->FSetValue;
}

bool TIPUserDefinedParameter_DerivedExternalDeclaration::IsIdentical(
    const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  const auto* other = static_cast<const TIPUserDefinedParameter_DerivedExternalDeclaration*>(AOtherDeclaration);
  if (!TAnonymousFunctionComparer::AreEqual(FGetValue, other->FGetValue) ||
      !TAnonymousFunctionComparer::AreEqual(FSetValue, other->FSetValue))
    return false;
  if (other == this) return true;
  const TIPUserDefinedParameterDeclaration* mine = nullptr;
  const TIPUserDefinedParameterDeclaration* theirs = nullptr;
  {
    std::lock_guard lock(FMultiselectLock);
    mine = FMultiselectDeclaration.get();
  }
  {
    std::lock_guard lock(other->FMultiselectLock);
    theirs = other->FMultiselectDeclaration.get();
  }
  return mine == theirs;
}

// ---------------------------------------------------------------------------
// TIPUserDefinedParameter_DerivedExternal

const TIPUserDefinedParameter_DerivedExternalDeclaration*
TIPUserDefinedParameter_DerivedExternal::externalDeclaration() const {
  return dynamic_cast<const TIPUserDefinedParameter_DerivedExternalDeclaration*>(FDeclaration);
}

double TIPUserDefinedParameter_DerivedExternal::GetValue() const {
  const auto* declaration = externalDeclaration();
  return declaration ? declaration->GetValue(const_cast<TIPUserDefinedParameter_DerivedExternal*>(this)) : 0.0;
}

void TIPUserDefinedParameter_DerivedExternal::SetValue(double AValue) {
  TQvxObservableObject* owner = Owner();
  if (!owner) throw Exception(Format("Cannot set %s: the property has no owner", {GetName()}));
  CheckOwnerNotReadOnly();
  owner->BeginUndoSnapshot("Set %s.%s to \"%s\"", {GetOwnerName(), GetName(), FloatToStr(AValue)});
  try {
    if (const auto* declaration = externalDeclaration()) declaration->SetValue(this, AValue);
    NotifyOwnerOfChange();
  } catch (...) {
    owner->EndUndoSnapshot();
    throw;
  }
  owner->EndUndoSnapshot();
}

}  // namespace qvx
