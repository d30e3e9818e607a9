#include "objects/IPUserDefinedParameter.h"
#include "core/CachedCast.h"

#include "core/ComparisonUtils.h"
#include "runtime/Format.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TIPUserDefinedParameterDeclaration

TIPUserDefinedParameterDeclaration::TIPUserDefinedParameterDeclaration(const std::string& APropName,
                                                                       TQvxIntrinsicPropertyConfig AConfig, double AMin,
                                                                       double AMax, TQuantityType AQuantityType,
                                                                       const std::string& ACaption,
                                                                       std::int32_t ANrAccurateDigits)
    : TIPUserDefinedParameterDeclaration(APropName, &TIPUserDefinedParameter::StaticClassType(), AConfig, AMin, AMax,
                                         AQuantityType, ACaption, ANrAccurateDigits) {}

TIPUserDefinedParameterDeclaration::TIPUserDefinedParameterDeclaration(
    const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass, TQvxIntrinsicPropertyConfig AConfig,
    double AMin, double AMax, TQuantityType AQuantityType, const std::string& ACaption, std::int32_t ANrAccurateDigits)
    : TIPDoubleWithUnitDeclaration(APropName, APropClass, AConfig, AMin, AMax, AQuantityType, ACaption,
                                   ANrAccurateDigits) {}

const TQvxIntrinsicPropertyClass* TIPUserDefinedParameterDeclaration::DefaultPropClass() const {
  return &TIPUserDefinedParameter::StaticClassType();
}

// ---------------------------------------------------------------------------
// TIPUserDefinedParameter_DerivedExternalDeclaration

TIPUserDefinedParameter_DerivedExternalDeclaration::TIPUserDefinedParameter_DerivedExternalDeclaration(
    const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
    TQuantityType AQuantityType, TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue, const std::string& ACaption,
    std::int32_t ANrAccurateDigits)
    : TIPUserDefinedParameter_DerivedExternalDeclarationBase(
          std::move(AGetValue), std::move(ASetValue), APropName,
          &TIPUserDefinedParameter_DerivedExternal::StaticClassType(), AConfig, AMin, AMax, AQuantityType, ACaption,
          ANrAccurateDigits) {}

const TQvxIntrinsicPropertyClass* TIPUserDefinedParameter_DerivedExternalDeclaration::DefaultPropClass() const {
  return &TIPUserDefinedParameter_DerivedExternal::StaticClassType();
}

// ---------------------------------------------------------------------------
// TIPUserDefinedParameter_DerivedExternal

const TIPUserDefinedParameter_DerivedExternalDeclaration* TIPUserDefinedParameter_DerivedExternal::externalDeclaration()
    const {
  return CachedDynamicCast<const TIPUserDefinedParameter_DerivedExternalDeclaration>(Declaration());
}

double TIPUserDefinedParameter_DerivedExternal::GetValue() const {
  const auto* declaration = externalDeclaration();
  return declaration ? declaration->GetValue(const_cast<TIPUserDefinedParameter_DerivedExternal*>(this)) : 0.0;
}

void TIPUserDefinedParameter_DerivedExternal::SetValue(double AValue) {
  // Nothing to check without owner: the write then fails for want of one.
  CheckOwnerNotReadOnly();
  SetValueInOwnerUndoStep(AValue, [this, AValue] {
    if (const auto* declaration = externalDeclaration()) declaration->SetValue(this, AValue);
  });
}

}  // namespace qvx
