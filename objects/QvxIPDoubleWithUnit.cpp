/*
 * Implements properties that hold a double measured in some quantity, plus properties that refer
 * to a system of units. A declaration object carries the per-property settings (quantity type,
 * limits, callbacks), and a property instance looks up its declaration whenever it needs them. In
 * the external variants the instance stores no value of its own here: reads and writes go through
 * the declaration to its callbacks. Writes to an external double are also wrapped in an undo
 * snapshot on the owning object. The register and unregister functions at the end add and remove
 * the basic double property and its declaration in the class registries.
 */
#include "objects/QvxIPDoubleWithUnit.h"
#include "core/CachedCast.h"

#include "core/ComparisonUtils.h"
#include "runtime/Format.h"
#include "objects/QvxObservableObject.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TIPDoubleWithUnitDeclaration

TIPDoubleWithUnitDeclaration::TIPDoubleWithUnitDeclaration(const std::string& APropName,
                                                           TQvxIntrinsicPropertyConfig AConfig, double AMin,
                                                           double AMax, TQuantityType AQuantityType,
                                                           const std::string& ACaption, std::int32_t ANrAccurateDigits)
    : TIPDoubleWithUnitDeclaration(APropName, &TIPDoubleWithUnit::StaticClassType(), AConfig, AMin, AMax, AQuantityType,
                                   ACaption, ANrAccurateDigits) {}

// Takes the property class as an argument so that a declaration for a more specialised property
// can pass its own; the constructor above ends up here with TIPDoubleWithUnit.
TIPDoubleWithUnitDeclaration::TIPDoubleWithUnitDeclaration(const std::string& APropName,
                                                           const TQvxIntrinsicPropertyClass* APropClass,
                                                           TQvxIntrinsicPropertyConfig AConfig, double AMin,
                                                           double AMax, TQuantityType AQuantityType,
                                                           const std::string& ACaption, std::int32_t ANrAccurateDigits)
    : TIPDoubleDeclaration(APropName, APropClass, AConfig, AMin, AMax, ACaption, ANrAccurateDigits),
      FQuantityType(AQuantityType) {}

const TQvxIntrinsicPropertyClass* TIPDoubleWithUnitDeclaration::DefaultPropClass() const {
  return &TIPDoubleWithUnit::StaticClassType();
}

void TIPDoubleWithUnitDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  // The cast is unchecked, so the source has to be a TIPDoubleWithUnitDeclaration or a descendant.
  FQuantityType = static_cast<const TIPDoubleWithUnitDeclaration*>(ASourceDeclaration)->FQuantityType;
}

bool TIPDoubleWithUnitDeclaration::IsIdentical(const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  // Two declarations that agree in everything inherited still differ if their quantity types
  // differ.
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  return static_cast<const TIPDoubleWithUnitDeclaration*>(AOtherDeclaration)->FQuantityType == FQuantityType;
}

// ---------------------------------------------------------------------------
// TIPDoubleWithUnit

TQuantityType TIPDoubleWithUnit::GetQuantityType() const {
  // A property without a declaration of this kind reports qtDummy, so callers get a quantity type
  // in either case.
  const auto* declaration = CachedDynamicCast<const TIPDoubleWithUnitDeclaration>(Declaration());
  return declaration ? declaration->QuantityType() : qtDummy;
}

// Converts on the way out only; the stored value is not changed. With no system of units the
// stored number is returned as is, so 12.5 stays 12.5.
double TIPDoubleWithUnit::GetPresentationValue(const TSystemOfUnits* ASystemOfUnits) const {
  if (!ASystemOfUnits) return Value();
  return ASystemOfUnits->GetUnit(GetQuantityType())->ToPresentation(Value());
}

// Runs ASetValue as one undoable step of the owner. An owner is required, because the snapshot is
// opened on it; without one this throws before anything has changed.
void TIPDoubleWithUnit::SetValueInOwnerUndoStep(double AValue, const std::function<void()>& ASetValue) {
  TQvxObservableObject* owner = Owner();
  if (!owner) throw Exception(Format("Cannot set %s: the property has no owner", {GetName()}));
  // Opened before the try block, so if opening fails there is no matching EndUndoSnapshot call.
  // For owner Pipe, property Length and value 3 the step is described as: Set Pipe.Length to "3".
  owner->BeginUndoSnapshot("Set %s.%s to \"%s\"", {GetOwnerName(), GetName(), FloatToStr(AValue)});
  try {
    ASetValue();
    // Reached only when the setter returned normally, and while the snapshot is still open.
    NotifyOwnerOfChange();
  } catch (...) {
    // Begin and end must stay paired, so the snapshot is closed on the failure path too, and the
    // caller still receives the original exception.
    owner->EndUndoSnapshot();
    throw;
  }
  owner->EndUndoSnapshot();
}

// ---------------------------------------------------------------------------
// TIPDoubleWithUnitDerived

double TIPDoubleWithUnitDerived::GetDerivedValue() const { throw EAbstractError("Abstract Error"); }

// Like the getter above, this only throws; a descendant whose value can be set must supply its own
// version.
void TIPDoubleWithUnitDerived::SetDerivedValue(double) { throw EAbstractError("Abstract Error"); }

// The read-only check comes first and so applies during assignment as well. While FIsAssigning is
// set the incoming number is dropped, so copying from another property does not push a value into
// whatever this one is derived from.
void TIPDoubleWithUnitDerived::SetValue(double AValue) {
  CheckOwnerNotReadOnly();
  if (!FIsAssigning) SetDerivedValue(AValue);
}

void TIPDoubleWithUnitDerived::DoAssign(TQvxObject* ASource) {
  FIsAssigning = true;
  try {
    inherited::DoAssign(ASource);
  } catch (...) {
    // Without this reset a failed assignment would leave the flag set, and every later SetValue
    // would be silently ignored.
    FIsAssigning = false;
    throw;
  }
  FIsAssigning = false;
}

// ---------------------------------------------------------------------------
// TIPDoubleWithUnit_DerivedExternalDeclaration

TIPDoubleWithUnit_DerivedExternalDeclaration::TIPDoubleWithUnit_DerivedExternalDeclaration(
    const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, TGetIPDoubleValue AGetValue,
    TSetIPDoubleValue ASetValue, const std::string& ACaption)
    : TIPDoubleWithUnit_DerivedExternalDeclaration(APropName, AConfig, 0.0, 0.0, qtDummy, std::move(AGetValue),
                                                   std::move(ASetValue), ACaption, -1) {}

// The shorter constructor arrives here with 0.0 for both limits, qtDummy as the quantity type and
// -1 accurate digits.
TIPDoubleWithUnit_DerivedExternalDeclaration::TIPDoubleWithUnit_DerivedExternalDeclaration(
    const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
    TQuantityType AQuantityType, TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue, const std::string& ACaption,
    std::int32_t ANrAccurateDigits)
    : TIPDoubleWithUnit_DerivedExternalDeclarationBase(std::move(AGetValue), std::move(ASetValue), APropName,
                                                       &TIPDoubleWithUnit_DerivedExternal::StaticClassType(), AConfig,
                                                       AMin, AMax, AQuantityType, ACaption, ANrAccurateDigits) {}

const TQvxIntrinsicPropertyClass* TIPDoubleWithUnit_DerivedExternalDeclaration::DefaultPropClass() const {
  return &TIPDoubleWithUnit_DerivedExternal::StaticClassType();
}

// ---------------------------------------------------------------------------
// TIPDoubleWithUnit_DerivedExternal

const TIPDoubleWithUnit_DerivedExternalDeclaration* TIPDoubleWithUnit_DerivedExternal::externalDeclaration() const {
  // Gives null when the declaration is of another kind; both accessors below test for that.
  return CachedDynamicCast<const TIPDoubleWithUnit_DerivedExternalDeclaration>(Declaration());
}

// The getter callback receives the property as non-const, hence the const_cast in a const method.
// Without a suitable declaration the value reads as 0.0.
double TIPDoubleWithUnit_DerivedExternal::GetValue() const {
  const auto* declaration = externalDeclaration();
  return declaration ? declaration->GetValue(const_cast<TIPDoubleWithUnit_DerivedExternal*>(this)) : 0.0;
}

// The lambda is called before SetValueInOwnerUndoStep returns, so capturing this is sound. An
// exception from the callback closes the snapshot and skips the change notification.
void TIPDoubleWithUnit_DerivedExternal::SetValue(double AValue) {
  SetValueInOwnerUndoStep(AValue, [this, AValue] {
    if (const auto* declaration = externalDeclaration()) declaration->SetValue(this, AValue);
  });
}

// ---------------------------------------------------------------------------
// System-of-units properties

bool TIPSystemOfUnits::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  // Compares which system of units is referred to, not its contents: two separate objects with
  // equal settings count as different, while two properties that both yield null count as equal.
  const auto* other = CachedDynamicCast<const TIPSystemOfUnits>(AOther);
  return other && other->GetValue() == GetValue();
}

void TIPSystemOfUnits::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  // A derived property gets its value from elsewhere, so only the inherited part is copied.
  // Otherwise the value is taken over if the source is also a system-of-units property, and left
  // alone if not.
  if (GetIsDerived()) return;
  if (const auto* source = CachedDynamicCast<const TIPSystemOfUnits>(ASource)) SetValue(source->GetValue());
}

// Callers must expect nullptr, which results from an unsuitable declaration or an empty callback.
// GetPresentationValue accepts null and then skips conversion.
TSystemOfUnits* TIPSystemOfUnits_DerivedExternal::GetValue() const {
  const auto* declaration = CachedDynamicCast<const TIPSystemOfUnits_DerivedExternalDeclaration>(Declaration());
  return declaration ? declaration->GetValue(const_cast<TIPSystemOfUnits_DerivedExternal*>(this)) : nullptr;
}

TIPSystemOfUnits_DerivedExternalDeclaration::TIPSystemOfUnits_DerivedExternalDeclaration(
    const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, TGetIPSystemOfUnitsValue AGetValue,
    const std::string& ACaption)
    : TQvxIntrinsicProperty_DerivedExternalDeclaration_Abstract(
          APropName, &TIPSystemOfUnits_DerivedExternal::StaticClassType(), AConfig, ACaption),
      FGetValue(std::move(AGetValue)) {}

TSystemOfUnits* TIPSystemOfUnits_DerivedExternalDeclaration::GetValue(TIPSystemOfUnits* AIPSystemOfUnits) const {
  return FGetValue ? FGetValue(AIPSystemOfUnits) : nullptr;
}

void TIPSystemOfUnits_DerivedExternalDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  // The callback is copied, so the source declaration keeps its own.
  FGetValue = static_cast<const TIPSystemOfUnits_DerivedExternalDeclaration*>(ASourceDeclaration)->FGetValue;
}

bool TIPSystemOfUnits_DerivedExternalDeclaration::IsIdentical(
    const TQvxIntrinsicPropertyDeclaration* AOtherDeclaration) const {
  if (!inherited::IsIdentical(AOtherDeclaration)) return false;
  // Callbacks are compared last, once the inherited settings are known to match.
  return TAnonymousFunctionComparer::AreEqual(
      FGetValue, static_cast<const TIPSystemOfUnits_DerivedExternalDeclaration*>(AOtherDeclaration)->FGetValue);
}

// ---------------------------------------------------------------------------

void RegisterIPDoubleWithUnitClasses() {
  TQvxObjectClassRegistry::RegisterClass(&TIPDoubleWithUnit::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::RegisterClass(&TIPDoubleWithUnitDeclaration::StaticClassType());
}

// Mirrors the registration above; a class added to one function has to be added to the other.
void UnregisterIPDoubleWithUnitClasses() {
  TQvxObjectClassRegistry::UnregisterClass(&TIPDoubleWithUnit::StaticClassType());
  TQvxIntrinsicPropertyDeclarationClassRegistry::UnregisterClass(&TIPDoubleWithUnitDeclaration::StaticClassType());
}

}  // namespace qvx
