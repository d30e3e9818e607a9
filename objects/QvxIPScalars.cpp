#include "objects/QvxIPScalars.h"
#include "core/CachedCast.h"

#include <cmath>

#include "core/ComparisonUtils.h"
#include "core/NumberFormat.h"
#include "core/SystemColors.h"
#include "core/VarRecUtils.h"
#include "runtime/Format.h"
#include "objects/QvxIPTexts.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TIPBoolean

bool TIPBoolean::GetValue() const {
  if (FTrueDisabled) return false;
  if (FFalseDisabled) return true;
  return FValue;
}

void TIPBoolean::SetValue(bool AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (AValue == GetValue() || (AValue && FTrueDisabled) || (!AValue && FFalseDisabled)) return;
  StoreChangedValue([AValue] { return std::string(AValue ? "True" : "False"); }, [&] { FValue = AValue; });
}

bool TIPBoolean::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(GetValue());
  return true;
}

bool TIPBoolean::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  if (AVarRec.VType() != TVarRecKind::vkBoolean) return false;
  SetValue(AVarRec.VBoolean());
  return true;
}

int TIPBoolean::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  return CompareVarRecValues(ALeftValue, ARightValue, TVarRecKind::vkBoolean);
}

bool TIPBoolean::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = CachedDynamicCast<const TIPBoolean>(AOther);
  return other && other->GetValue() == GetValue();
}

void TIPBoolean::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (GetIsDerived()) return;
  if (const auto* source = CachedDynamicCast<const TIPBoolean>(ASource)) SetValue(source->GetValue());
}

// ---------------------------------------------------------------------------
// Integers

TIPIntegerDeclaration::TIPIntegerDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                                             TQvxIntrinsicPropertyConfig AConfig, std::int32_t AMin, std::int32_t AMax,
                                             const std::string& ACaption)
    : TQvxIntrinsicPropertyDeclaration(APropName, APropClass, AConfig, ACaption), FMin(AMin), FMax(AMax) {}

TIPIntegerDeclaration::TIPIntegerDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                             std::int32_t AMin, std::int32_t AMax, const std::string& ACaption)
    : TIPIntegerDeclaration(APropName, &TIPInteger::StaticClassType(), AConfig, AMin, AMax, ACaption) {}

void TIPIntegerDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  const auto* source = static_cast<const TIPIntegerDeclaration*>(ASourceDeclaration);
  FMin = source->FMin;
  FMax = source->FMax;
}

bool TIPIntegerDeclaration::IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  const auto* other = static_cast<const TIPIntegerDeclaration*>(AOtherDeclaration);
  return other->FMin == FMin && other->FMax == FMax;
}

std::int32_t TIPInteger::GetValueWithLimits(std::int32_t AValue, std::int32_t AMin, std::int32_t AMax) {
  if ((AMin == 0 && AMax == 0) || AMax < AMin) return AValue;
  if (AValue < AMin) return AMin;
  if (AValue > AMax) return AMax;
  return AValue;
}

std::int32_t TIPInteger::MinValue() const {
  const auto* declaration = CachedDynamicCast<const TIPIntegerDeclaration>(Declaration());
  return declaration ? declaration->Min() : 0;
}

std::int32_t TIPInteger::MaxValue() const {
  const auto* declaration = CachedDynamicCast<const TIPIntegerDeclaration>(Declaration());
  return declaration ? declaration->Max() : 0;
}

void TIPInteger::InitializeValue() { FValue = GetValueWithLimits(0, MinValue(), MaxValue()); }

void TIPInteger::SetValue(std::int32_t AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (const auto* declaration = CachedDynamicCast<const TIPIntegerDeclaration>(Declaration()))
    AValue = GetValueWithLimits(AValue, declaration->Min(), declaration->Max());
  if (AValue == FValue) return;
  StoreChangedValue([AValue] { return IntToStr(AValue); }, [&] { FValue = AValue; });
}

bool TIPInteger::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(GetValue());
  return true;
}

bool TIPInteger::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  if (AVarRec.VType() != TVarRecKind::vkInteger) return false;
  SetValue(AVarRec.VInteger());
  return true;
}

int TIPInteger::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  return CompareVarRecValues(ALeftValue, ARightValue, TVarRecKind::vkInteger);
}

bool TIPInteger::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = CachedDynamicCast<const TIPInteger>(AOther);
  return other && other->GetValue() == GetValue();
}

void TIPInteger::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (GetIsDerived()) return;
  if (const auto* source = CachedDynamicCast<const TIPInteger>(ASource)) SetValue(source->GetValue());
}

// ---------------------------------------------------------------------------
// Colours

void TIPColor::ColorToRGB(std::int32_t Color, std::int32_t& R, std::int32_t& G, std::int32_t& B) {
  const auto rgb = static_cast<std::uint32_t>(qvx::ColorToRGB(static_cast<TColor>(Color)));
  R = static_cast<std::int32_t>(rgb & 0xFF);
  G = static_cast<std::int32_t>((rgb >> 8) & 0xFF);
  B = static_cast<std::int32_t>((rgb >> 16) & 0xFF);
}

std::int32_t TIPColor::AsRGBCodedInteger() const {
  std::int32_t r = 0, g = 0, b = 0;
  GetRGB(r, g, b);
  return r * 65536 + g * 256 + b;
}

std::int32_t TIPColor::AsBGRCodedInteger() const {
  std::int32_t r = 0, g = 0, b = 0;
  GetRGB(r, g, b);
  return b * 65536 + g * 256 + r;
}

// ---------------------------------------------------------------------------
// Doubles

TIPDoubleDeclaration::TIPDoubleDeclaration(const std::string& APropName, const TQvxIntrinsicPropertyClass* APropClass,
                                           TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
                                           const std::string& ACaption, std::int32_t ANrAccurateDigits)
    : TQvxIntrinsicPropertyDeclaration(APropName, APropClass, AConfig, ACaption),
      FMin(AMin),
      FMax(AMax),
      FNrAccurateDigits(ANrAccurateDigits) {}

TIPDoubleDeclaration::TIPDoubleDeclaration(const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig,
                                           double AMin, double AMax, const std::string& ACaption,
                                           std::int32_t ANrAccurateDigits)
    : TIPDoubleDeclaration(APropName, nullptr, AConfig, AMin, AMax, ACaption, ANrAccurateDigits) {
  // The class-level default of the declaration class being built (a virtual call
  // would not reach a descendant's answer from here).
  FClass = &TIPDouble::StaticClassType();
}

const TQvxIntrinsicPropertyClass* TIPDoubleDeclaration::DefaultPropClass() const {
  return &TIPDouble::StaticClassType();
}

std::int32_t TIPDoubleDeclaration::NrAccurateDigits() const {
  return FNrAccurateDigits != -1 && FNrAccurateDigits > DefaultSignificantDigits ? FNrAccurateDigits
                                                                                 : DefaultSignificantDigits;
}

void TIPDoubleDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  const auto* source = static_cast<const TIPDoubleDeclaration*>(ASourceDeclaration);
  FMin = source->FMin;
  FMax = source->FMax;
  FNrAccurateDigits = source->FNrAccurateDigits;
}

bool TIPDoubleDeclaration::IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  const auto* other = static_cast<const TIPDoubleDeclaration*>(AOtherDeclaration);
  return other->FMin == FMin && other->FMax == FMax && other->FNrAccurateDigits == FNrAccurateDigits;
}

double TIPDouble::GetValueWithLimits(double AValue, double AMin, double AMax) {
  if ((AMin == 0.0 && AMax == 0.0) || AMin > AMax) return AValue;
  if (AValue < AMin) return AMin;
  if (AValue > AMax) return AMax;
  return AValue;
}

double TIPDouble::MinValue() const {
  const auto* declaration = CachedDynamicCast<const TIPDoubleDeclaration>(Declaration());
  return declaration ? declaration->Min() : 0.0;
}

double TIPDouble::MaxValue() const {
  const auto* declaration = CachedDynamicCast<const TIPDoubleDeclaration>(Declaration());
  return declaration ? declaration->Max() : 0.0;
}

std::int32_t TIPDouble::NrAccurateDigits() const {
  const auto* declaration = CachedDynamicCast<const TIPDoubleDeclaration>(Declaration());
  return declaration ? declaration->NrAccurateDigits() : DefaultSignificantDigits;
}

void TIPDouble::InitializeValue() { _FValue = GetValueWithLimits(0.0, MinValue(), MaxValue()); }

void TIPDouble::SetValue(double AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  if (const auto* declaration = CachedDynamicCast<const TIPDoubleDeclaration>(Declaration()))
    AValue = GetValueWithLimits(AValue, declaration->Min(), declaration->Max());
  if (CompareDoubleValuesSignedZero(_FValue, AValue) == 0) return;
  StoreChangedValue([AValue] { return FloatToStr(AValue); }, [&] { _FValue = AValue; });
}

bool TIPDouble::SaveValue(TVarRec& AVarRec) const {
  AVarRec = TVarRec(GetValue());
  return true;
}

bool TIPDouble::LoadValue(const TVarRec& AVarRec) {
  CheckOwnerNotReadOnly();
  if (AVarRec.VType() != TVarRecKind::vkExtended) return false;
  SetValue(AVarRec.VExtended());
  return true;
}

int TIPDouble::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  if (ALeftValue.VType() != TVarRecKind::vkExtended || ARightValue.VType() != TVarRecKind::vkExtended) return 0;
  const double a = ALeftValue.VExtended();
  const double b = ARightValue.VExtended();
  const double difference = std::fabs(a - b);
  if (difference < 1e-30 || difference / (std::fabs(a) + std::fabs(b)) < 1e-15) return 0;
  return a < b ? 1 : -1;
}

bool TIPDouble::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = CachedDynamicCast<const TIPDouble>(AOther);
  return other && std::fabs(other->GetValue() - GetValue()) <= 1e-12;
}

void TIPDouble::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  if (GetIsDerived()) return;
  if (const auto* source = CachedDynamicCast<const TIPDouble>(ASource)) SetValue(source->GetValue());
}

// ---------------------------------------------------------------------------

namespace qvx_ip_scalars_detail {
const TQvxObjectClass* const* PropertyClasses(int& ACount) {
  static const TQvxObjectClass* const classes[] = {&TIPBoolean::StaticClassType(), &TIPInteger::StaticClassType(),
                                                   &TIPDouble::StaticClassType(),  &TIPColor::StaticClassType(),
                                                   &TIPText::StaticClassType(),    &TIPLargeText::StaticClassType()};
  ACount = static_cast<int>(std::size(classes));
  return classes;
}
}  // namespace qvx_ip_scalars_detail

void RegisterIPScalarClasses() {
  int count = 0;
  const TQvxObjectClass* const* classes = qvx_ip_scalars_detail::PropertyClasses(count);
  for (int i = 0; i < count; ++i) TQvxObjectClassRegistry::RegisterClass(classes[i]);
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPIntegerDeclaration::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPDoubleDeclaration::StaticClassType());
}

void UnregisterIPScalarClasses() {
  int count = 0;
  const TQvxObjectClass* const* classes = qvx_ip_scalars_detail::PropertyClasses(count);
  for (int i = 0; i < count; ++i) TQvxObjectClassRegistry::UnregisterClass(classes[i]);
  TQvxIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(&TIPIntegerDeclaration::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(&TIPDoubleDeclaration::StaticClassType());
}

}  // namespace qvx
