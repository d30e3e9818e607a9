#include "objects/QvxIPDerivedExternal.h"

namespace qvx {

// ---------------------------------------------------------------------------
// The common declaration

const TQvxIntrinsicPropertyDeclaration*
TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract::GetDeclarationForMultiSelect() const {
  return FMultiselect.GetOrMake([this] { return CreateMultiSelectDeclaration(); });
}

const TQvxIntrinsicPropertyDeclaration*
TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract::MultiSelectDeclarationIfMade() const {
  return FMultiselect.IfMade();
}

void TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract::Assign(
    const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  FMultiselect.TakeDuplicateOf(
      static_cast<const TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract*>(ASourceDeclaration)->FMultiselect,
      true);
}

bool TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract::IsIdentical(
    const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  return inherited::IsIdentical(AOtherDeclaration) &&
         FMultiselect.SameAs(
             static_cast<const TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract*>(AOtherDeclaration)
                 ->FMultiselect);
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration>
TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract::CreateMultiSelectDeclaration() const {
  throw EAbstractError("Abstract Error");
}

bool TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract::DoHasSetter() const {
  throw EAbstractError("Abstract Error");
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration>
TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract::CreatePlainDeclarationOf(
    const TQvxIntrinsicPropertyClass* APropClass) const {
  auto result = std::make_unique<TQvxIntrinsicPropertyDeclaration>(OriginalName(), APropClass, AssociatedClass(),
                                                                   Configuration(), Caption());
  result->SetAllowSubclass(AllowSubclass());
  return result;
}

// ---------------------------------------------------------------------------
// Boolean

TIPBoolean_DerivedExternalDeclaration::TIPBoolean_DerivedExternalDeclaration(const std::string& APropName,
                                                                             TQvxIntrinsicPropertyConfig AConfig,
                                                                             TGetIPBooleanValue AGetValue,
                                                                             TSetIPBooleanValue ASetValue,
                                                                             const std::string& ACaption)
    : TIPBoolean_DerivedExternalDeclarationBase(APropName, &TIPBoolean_DerivedExternal::StaticClassType(), nullptr,
                                                AConfig, std::move(AGetValue), std::move(ASetValue), ACaption) {}

bool TIPBoolean_DerivedExternal::GetValue() const {
  const auto* declaration =
      qvx_ip_derived_external_detail::DeclarationAs<TIPBoolean_DerivedExternalDeclaration>(Declaration());
  return declaration ? declaration->GetValue(const_cast<TIPBoolean_DerivedExternal*>(this)) : false;
}

void TIPBoolean_DerivedExternal::SetValue(bool AValue) {
  if (const auto* declaration =
          qvx_ip_derived_external_detail::DeclarationAs<TIPBoolean_DerivedExternalDeclaration>(Declaration()))
    declaration->SetValue(this, AValue);
}

// ---------------------------------------------------------------------------
// Integer

TIPInteger_DerivedExternalDeclaration::TIPInteger_DerivedExternalDeclaration(const std::string& APropName,
                                                                             TQvxIntrinsicPropertyConfig AConfig,
                                                                             TGetIPIntegerValue AGetValue,
                                                                             TSetIPIntegerValue ASetValue,
                                                                             const std::string& ACaption)
    : TIPInteger_DerivedExternalDeclaration(APropName, AConfig, 0, 0, std::move(AGetValue), std::move(ASetValue),
                                            ACaption) {}

TIPInteger_DerivedExternalDeclaration::TIPInteger_DerivedExternalDeclaration(
    const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, std::int32_t AMin, std::int32_t AMax,
    TGetIPIntegerValue AGetValue, TSetIPIntegerValue ASetValue, const std::string& ACaption)
    : TIPIntegerDeclaration(APropName, &TIPInteger_DerivedExternal::StaticClassType(), AConfig, AMin, AMax, ACaption),
      FGetValue(std::move(AGetValue)),
      FSetValue(std::move(ASetValue)) {}

const TQvxIntrinsicPropertyDeclaration* TIPInteger_DerivedExternalDeclaration::GetDeclarationForMultiSelect() const {
  return FMultiselect.GetOrMake([this] {
    return std::make_unique<TIPIntegerDeclaration>(OriginalName(), &TIPInteger::StaticClassType(), Configuration(),
                                                   Min(), Max(), Caption());
  });
}

void TIPInteger_DerivedExternalDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  const auto* source = static_cast<const TIPInteger_DerivedExternalDeclaration*>(ASourceDeclaration);
  FGetValue = source->FGetValue;
  FSetValue = source->FSetValue;
}

bool TIPInteger_DerivedExternalDeclaration::IsIdentical(
    const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  const auto* other = static_cast<const TIPInteger_DerivedExternalDeclaration*>(AOtherDeclaration);
  return TAnonymousFunctionComparer::AreEqual(FGetValue, other->FGetValue) &&
         TAnonymousFunctionComparer::AreEqual(FSetValue, other->FSetValue) && FMultiselect.SameAs(other->FMultiselect);
}

std::int32_t TIPInteger_DerivedExternal::GetValue() const {
  const auto* declaration =
      qvx_ip_derived_external_detail::DeclarationAs<TIPInteger_DerivedExternalDeclaration>(Declaration());
  return declaration ? declaration->GetValue(const_cast<TIPInteger_DerivedExternal*>(this)) : 0;
}

void TIPInteger_DerivedExternal::SetValue(std::int32_t AValue) {
  if (const auto* declaration =
          qvx_ip_derived_external_detail::DeclarationAs<TIPInteger_DerivedExternalDeclaration>(Declaration()))
    declaration->SetValue(this, AValue);
}

// ---------------------------------------------------------------------------
// Colour

TIPColor_DerivedExternalDeclaration::TIPColor_DerivedExternalDeclaration(const std::string& APropName,
                                                                         TQvxIntrinsicPropertyConfig AConfig,
                                                                         TGetIPColorValue AGetValue,
                                                                         TSetIPColorValue ASetValue,
                                                                         const std::string& ACaption)
    : TQvxIntrinsicPropertyDeclaration(APropName, &TIPColor_DerivedExternal::StaticClassType(), AConfig, ACaption),
      FGetValue(std::move(AGetValue)),
      FSetValue(std::move(ASetValue)) {}

void TIPColor_DerivedExternalDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  const auto* source = static_cast<const TIPColor_DerivedExternalDeclaration*>(ASourceDeclaration);
  FGetValue = source->FGetValue;
  FSetValue = source->FSetValue;
}

bool TIPColor_DerivedExternalDeclaration::IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  const auto* other = static_cast<const TIPColor_DerivedExternalDeclaration*>(AOtherDeclaration);
  return TAnonymousFunctionComparer::AreEqual(FGetValue, other->FGetValue) &&
         TAnonymousFunctionComparer::AreEqual(FSetValue, other->FSetValue);
}

std::int32_t TIPColor_DerivedExternal::GetValue() const {
  const auto* declaration =
      qvx_ip_derived_external_detail::DeclarationAs<TIPColor_DerivedExternalDeclaration>(Declaration());
  return declaration ? declaration->GetValue(const_cast<TIPColor_DerivedExternal*>(this)) : 0;
}

void TIPColor_DerivedExternal::SetValue(std::int32_t AValue) {
  if (const auto* declaration =
          qvx_ip_derived_external_detail::DeclarationAs<TIPColor_DerivedExternalDeclaration>(Declaration()))
    declaration->SetValue(this, AValue);
}

// ---------------------------------------------------------------------------
// Texts

TIPText_DerivedExternalDeclaration::TIPText_DerivedExternalDeclaration(const std::string& APropName,
                                                                       TQvxIntrinsicPropertyConfig AConfig,
                                                                       TGetIPTextValue AGetValue,
                                                                       TSetIPTextValue ASetValue,
                                                                       const std::string& ACaption)
    : TIPText_DerivedExternalDeclarationBase(APropName, &TIPText_DerivedExternal::StaticClassType(), nullptr, AConfig,
                                             std::move(AGetValue), std::move(ASetValue), ACaption) {}

TIPLargeText_DerivedExternalDeclaration::TIPLargeText_DerivedExternalDeclaration(const std::string& APropName,
                                                                                 TQvxIntrinsicPropertyConfig AConfig,
                                                                                 TGetIPLargeTextValue AGetValue,
                                                                                 TSetIPLargeTextValue ASetValue,
                                                                                 const std::string& ACaption)
    : TIPLargeText_DerivedExternalDeclarationBase(APropName, &TIPLargeText_DerivedExternal::StaticClassType(), nullptr,
                                                  AConfig, std::move(AGetValue), std::move(ASetValue), ACaption) {}

TIPIdentification_DerivedExternalDeclaration::TIPIdentification_DerivedExternalDeclaration(
    const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, TGetIPIdentificationValue AGetValue,
    TSetIPIdentificationValue ASetValue, const std::string& ACaption)
    : TIPIdentification_DerivedExternalDeclarationBase(APropName, &TIPIdentification_DerivedExternal::StaticClassType(),
                                                       nullptr, AConfig, std::move(AGetValue), std::move(ASetValue),
                                                       ACaption) {}

std::string TIPText_DerivedExternal::GetValue() const {
  const auto* declaration =
      qvx_ip_derived_external_detail::DeclarationAs<TIPText_DerivedExternalDeclaration>(Declaration());
  return declaration ? declaration->GetValue(const_cast<TIPText_DerivedExternal*>(this)) : std::string();
}

void TIPText_DerivedExternal::SetValue(const std::string& AValue) {
  if (const auto* declaration =
          qvx_ip_derived_external_detail::DeclarationAs<TIPText_DerivedExternalDeclaration>(Declaration()))
    declaration->SetValue(this, AValue);
}

std::string TIPLargeText_DerivedExternal::GetValue() const {
  const auto* declaration =
      qvx_ip_derived_external_detail::DeclarationAs<TIPLargeText_DerivedExternalDeclaration>(Declaration());
  return declaration ? declaration->GetValue(const_cast<TIPLargeText_DerivedExternal*>(this)) : std::string();
}

void TIPLargeText_DerivedExternal::SetValue(const std::string& AValue) {
  if (const auto* declaration =
          qvx_ip_derived_external_detail::DeclarationAs<TIPLargeText_DerivedExternalDeclaration>(Declaration()))
    declaration->SetValue(this, AValue);
}

std::string TIPIdentification_DerivedExternal::GetValue() const {
  const auto* declaration =
      qvx_ip_derived_external_detail::DeclarationAs<TIPIdentification_DerivedExternalDeclaration>(Declaration());
  return declaration ? declaration->GetValue(const_cast<TIPIdentification_DerivedExternal*>(this)) : std::string();
}

void TIPIdentification_DerivedExternal::SetValue(const std::string& AValue) {
  if (const auto* declaration =
          qvx_ip_derived_external_detail::DeclarationAs<TIPIdentification_DerivedExternalDeclaration>(Declaration()))
    declaration->SetValue(this, AValue);
}

// ---------------------------------------------------------------------------
// Object reference

TIPQvxObject_DerivedExternalDeclaration::TIPQvxObject_DerivedExternalDeclaration(
    const std::string& APropName, const TQvxObjectClass* AAssociatedClass, TQvxIntrinsicPropertyConfig AConfig,
    TGetIPQvxObjectValue AGetValue, TSetIPQvxObjectValue ASetValue, const std::string& ACaption)
    : TIPQvxObject_DerivedExternalDeclarationBase(APropName, &TIPQvxObject_DerivedExternal::StaticClassType(),
                                                  AAssociatedClass, AConfig, std::move(AGetValue), std::move(ASetValue),
                                                  ACaption) {}

TQvxObject* TIPQvxObject_DerivedExternal::GetValue() const {
  const auto* declaration =
      qvx_ip_derived_external_detail::DeclarationAs<TIPQvxObject_DerivedExternalDeclaration>(Declaration());
  return declaration ? declaration->GetValue(const_cast<TIPQvxObject_DerivedExternal*>(this)) : nullptr;
}

void TIPQvxObject_DerivedExternal::SetValue(TQvxObject* AValue) {
  if (const auto* declaration =
          qvx_ip_derived_external_detail::DeclarationAs<TIPQvxObject_DerivedExternalDeclaration>(Declaration()))
    declaration->SetValue(this, AValue);
}

void TIPQvxObject_DerivedExternal::DoAssign(TQvxObject* ASource) { TQvxIntrinsicProperty::DoAssign(ASource); }

// ---------------------------------------------------------------------------
// Enumerations

TIPEnumeration_DerivedExternalDeclaration::TIPEnumeration_DerivedExternalDeclaration(
    const std::string& APropName, const TQvxIntrinsicPropertyClass* AIPEnumeration_DerivedExternalClass,
    TQvxIntrinsicPropertyConfig AConfig, const std::vector<std::string>& AEnumerationStrings,
    TGetIPEnumerationIntValue AGetIntValue, TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption)
    : TIPEnumeration_DerivedExternalDeclaration(APropName, AIPEnumeration_DerivedExternalClass, AConfig,
                                                AEnumerationStrings, std::vector<std::string>{},
                                                std::move(AGetIntValue), std::move(ASetIntValue), ACaption) {}

TIPEnumeration_DerivedExternalDeclaration::TIPEnumeration_DerivedExternalDeclaration(
    const std::string& APropName, const TQvxIntrinsicPropertyClass* AIPEnumeration_DerivedExternalClass,
    TQvxIntrinsicPropertyConfig AConfig, const std::vector<std::string>& AEnumerationStrings,
    const std::vector<std::string>& AEnumerationCaptions, TGetIPEnumerationIntValue AGetIntValue,
    TSetIPEnumerationIntValue ASetIntValue, const std::string& ACaption)
    : TIPEnumerationDeclaration(APropName, AIPEnumeration_DerivedExternalClass, nullptr, AConfig, AEnumerationStrings,
                                std::vector<std::string>{}, AEnumerationCaptions, ACaption),
      TIPEnumerationDerivedExternalClosures(std::move(AGetIntValue), std::move(ASetIntValue)) {}

void TIPEnumeration_DerivedExternalDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  assignClosures(*static_cast<const TIPEnumeration_DerivedExternalDeclaration*>(ASourceDeclaration));
}

bool TIPEnumeration_DerivedExternalDeclaration::IsIdentical(
    const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  return inherited::IsIdentical(AOtherDeclaration) &&
         sameClosures(*static_cast<const TIPEnumeration_DerivedExternalDeclaration*>(AOtherDeclaration));
}

std::int32_t TIPEnumeration_DerivedExternal::GetIntValue() const {
  const auto* declaration =
      qvx_ip_derived_external_detail::DeclarationAs<TIPEnumeration_DerivedExternalDeclaration>(Declaration());
  if (!declaration) return std::numeric_limits<std::int32_t>::max();
  return declaration->GetIntValue(const_cast<TIPEnumeration_DerivedExternal*>(this));
}

void TIPEnumeration_DerivedExternal::SetIntValue(std::int32_t AValue) {
  if (const auto* declaration =
          qvx_ip_derived_external_detail::DeclarationAs<TIPEnumeration_DerivedExternalDeclaration>(Declaration()))
    declaration->SetIntValue(this, AValue);
}

}  // namespace qvx
