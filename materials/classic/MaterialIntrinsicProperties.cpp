/*
 * Links a material's properties to the parameters the material holds, and finds such properties by
 * parameter kind. TIPMatParameter keeps a reference that GetParameter checks on each use, and its
 * saving, loading, comparing and copying of values go through that check. It works in presentation
 * units, while TIPMatParameterValue, owned by the parameter itself, works in standard units. The
 * declarations carry a kind, which DeclarationIndexOfKind turns into a position through a cache
 * per thread; MadePropertyAt then takes that position to the property, if one has been made there.
 */
#include "materials/classic/MaterialIntrinsicProperties.h"

#include <array>
#include <cstdint>
#include <limits>

#include "materials/classic/QvxMaterials.h"
#include "runtime/Format.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TIPMatParameter

TQvxMaterial* TIPMatParameter::ownerMaterial() const { return dynamic_cast<TQvxMaterial*>(Owner()); }

// Resolves the reference against the owner's present parameters, so a parameter that is not in
// this material's list is never returned, even if SetValue was given it. Null means no living
// owner, no match, or a parameter being destroyed. Although const, it updates the binding.
TMatParameter* TIPMatParameter::GetParameter() const {
  TQvxMaterial* material = ownerMaterial();
  if (!material || material->IsFreedOrBeingDestroyed()) return nullptr;
  const auto& parameters = material->FMaterialParameters;
  if (FParameter) {
    // Addresses are only compared, never followed, until the serial confirms
    // that the parameter at that address is the one bound.
    for (const auto& parameter : parameters)
      if (parameter == FParameter && parameter->Serial() == FParameterSerial)
        return parameter->IsFreedOrBeingDestroyed() ? nullptr : FParameter;
    // The bound parameter has left the list. An implicit binding is searched again by name below;
    // an explicit one stays empty, so that a chosen reference does not silently move to another
    // parameter.
    FParameter = nullptr;
    if (FBoundExplicitly) return nullptr;
  }
  // Reached when SetValue was given null: the empty reference was chosen, so the name search must
  // not fill it.
  if (FBoundExplicitly) return nullptr;
  // Not bound yet: the owner's parameter whose description is this property's name.
  const std::string name = GetName();
  for (const auto& parameter : parameters)
    if (!parameter->IsFreedOrBeingDestroyed() && parameter->GetDescription() == name) {
      FParameter = parameter;
      // The serial tells this parameter from a later one made at the same address.
      FParameterSerial = parameter->Serial();
      return FParameter;
    }
  return nullptr;
}

TQvxObject* TIPMatParameter::GetValue() const { return GetParameter(); }

// Null is accepted and binds the property to nothing for good, until the next SetValue or a change
// of the binding fields. An object of another type raises before the binding changes.
void TIPMatParameter::SetValue(TQvxObject* AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  auto* parameter = dynamic_cast<TMatParameter*>(AValue);
  if (AValue && !parameter)
    throw EIntrinsicPropertyAssignError(
        Format("Expected property of type %s, but got type %s", {std::string("MatParameter"), AValue->ClassName()}));
  FBoundExplicitly = true;
  FParameter = parameter;
  FParameterSerial = parameter ? parameter->Serial() : 0;
}

// Stores the number, not the reference, so LoadValue writes into whatever parameter the property
// resolves to then.
bool TIPMatParameter::SaveValue(TVarRec& AVarRec) const {
  TMatParameter* parameter = GetParameter();
  if (!parameter) return false;
  AVarRec = TVarRec(parameter->Value()->GetPresentationValue());
  return true;
}

bool TIPMatParameter::LoadValue(const TVarRec& AVarRec) {
  TMatParameter* parameter = GetParameter();
  // These cases return false before the read-only check, so they do not raise even for a read-only
  // owner.
  if (!parameter || AVarRec.VType() != TVarRecKind::vkExtended) return false;
  CheckOwnerNotReadOnly();
  parameter->Value()->SetPresentationValue(AVarRec.VExtended());
  return true;
}

// The smaller left value gives 1: 2 against 5 gives 1, 5 against 2 gives -1. Values that are not
// both floating point, and NaN, give 0.
int TIPMatParameter::CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const {
  if (ALeftValue.VType() != TVarRecKind::vkExtended || ARightValue.VType() != TVarRecKind::vkExtended) return 0;
  const double left = ALeftValue.VExtended();
  const double right = ARightValue.VExtended();
  if (left < right) return 1;
  if (left > right) return -1;
  return 0;
}

// Two properties without a parameter do not count as equal. The numbers are compared exactly,
// without a tolerance.
bool TIPMatParameter::HasSameValueAs(TQvxIntrinsicProperty* AOther) const {
  const auto* other = dynamic_cast<const TIPMatParameter*>(AOther);
  if (!other) return false;
  const TMatParameter* mine = GetParameter();
  const TMatParameter* theirs = other->GetParameter();
  return mine && theirs && mine->Value()->GetPresentationValue() == theirs->Value()->GetPresentationValue();
}

void TIPMatParameter::ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  // Must come first: GetParameter below needs the owner and the name to find the parameter.
  inherited::ConstructProperty(AOwner, ADeclaration);
  // The parameter keeps its visibility and editability while its property is
  // not made; the property starts from them.
  if (TMatParameter* parameter = GetParameter()) {
    FPublished = parameter->FVisible;
    FReadOnly = !parameter->FEditable;
  }
}

void TIPMatParameter::DoAssign(TQvxObject* ASource) {
  // The configuration as every property copies it, but not the reference: each
  // property keeps its own material's parameter.
  TQvxIntrinsicProperty::DoAssign(ASource);
  const auto* source = dynamic_cast<const TIPMatParameter*>(ASource);
  TMatParameter* parameter = GetParameter();
  TMatParameter* sourceParameter = source ? source->GetParameter() : nullptr;
  // Without a parameter on both sides only the configuration is copied. Two properties that share
  // one parameter have nothing to copy.
  if (parameter && sourceParameter && parameter != sourceParameter)
    parameter->CopyIntrinsicPropertiesFrom(sourceParameter, TCopyIPOptions{cipoIncludeReadonly});
}

// ---------------------------------------------------------------------------
// TIPMatParameterValue

double TIPMatParameterValue::GetValue() const {
  const auto* parameter = dynamic_cast<const TMatParameter*>(Owner());
  // The property's own field serves only while no parameter with a value object owns it; SetValue
  // chooses by the same test, so both use the same store.
  return parameter && parameter->Value() ? parameter->Value()->GetValueInStandardUnits() : _FValue;
}

void TIPMatParameterValue::SetValue(double AValue) {
  CheckOwnerNotReadOnly();
  FInitialized = true;
  auto* parameter = dynamic_cast<TMatParameter*>(Owner());
  if (parameter && parameter->Value()) parameter->Value()->SetValueInStandardUnits(AValue);
  else inherited::SetValue(AValue);
}

// ---------------------------------------------------------------------------
// Declarations

void TMaterialIntrinsicPropertyDeclaration::Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  // The cast is unchecked: the source must be a declaration of this same class.
  FMatPropKind = static_cast<const TMaterialIntrinsicPropertyDeclaration*>(ASourceDeclaration)->FMatPropKind;
}

void TMaterialEnumerationIntrinsicPropertyDeclaration::Assign(
    const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  FMatPropKind = static_cast<const TMaterialEnumerationIntrinsicPropertyDeclaration*>(ASourceDeclaration)->FMatPropKind;
}

namespace material_intrinsic_properties_detail {

// Differs from -1, the answer for a kind without a name, so that -1 can be kept as a known result.
constexpr std::int16_t kIndexUnknown = -2;

// The positions of the kinds' declarations in one list, as of one stamp of it.
struct TKindIndexes {
  const TQvxIntrinsicPropertyDeclarationList* List = nullptr;
  std::uint64_t Stamp = 0;
  // One slot per kind, in the order of ParameterInfoArray, filled on first request.
  std::vector<std::int16_t> Indexes;
};

// Each thread keeps its own, so that a lookup takes no lock; a list that goes
// and one made at its address have other stamps.
constexpr unsigned kKeptListsBits = 7;
thread_local std::array<TKindIndexes, std::size_t{1} << kKeptListsBits> tKindIndexes;

}  // namespace material_intrinsic_properties_detail

// The position is valid only for the list's present stamp, so callers should not keep it across
// changes to the list.
int DeclarationIndexOfKind(const TQvxIntrinsicPropertyDeclarationList& ADeclarations, TMatPropKind AKind) {
  using namespace material_intrinsic_properties_detail;
  const std::string_view name = ParameterInfoArray[AKind].Description;
  if (name.empty()) return -1;
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&ADeclarations));
  // The shift by 64 - 7 = 57 leaves the top seven bits, a slot from 0 to 127. Two lists may share
  // a slot; they then displace each other, which costs new lookups but gives no wrong position, as
  // the list's address is compared below.
  TKindIndexes& kept = tKindIndexes[(address * 0x9E3779B97F4A7C15ull) >> (64 - kKeptListsBits)];
  if (const std::uint64_t stamp = ADeclarations.Stamp();
      kept.List != &ADeclarations || kept.Stamp != stamp || kept.Indexes.empty()) {
    kept.List = &ADeclarations;
    kept.Stamp = stamp;
    // All positions are dropped together, since a new stamp may have moved any of them.
    kept.Indexes.assign(ParameterInfoArray.Count(), kIndexUnknown);
  }
  std::int16_t& index = kept.Indexes[static_cast<std::size_t>(AKind)];
  if (index != kIndexUnknown) return index;
  const int found = ADeclarations.GetIndexOfDeclarationFor(std::string(name));
  // Lists hold a few hundred declarations; a position beyond is looked up each time.
  if (found <= std::numeric_limits<std::int16_t>::max()) index = static_cast<std::int16_t>(found);
  return found;
}

TQvxIntrinsicProperty* MadePropertyAt(const TQvxIntrinsicPropertyDeclarationList& ADeclarations,
                                      const TQvxIntrinsicPropertyList* AProperties, int AIndex) {
  // The property list may be shorter than the declarations, and a negative index from
  // DeclarationIndexOfKind simply gives null.
  if (!AProperties || AIndex < 0 || AIndex >= AProperties->Count() || AIndex >= ADeclarations.Count()) return nullptr;
  TQvxIntrinsicProperty* property = AProperties->GetItem(AIndex);
  // The slot may be empty, or hold a property made from another declaration; neither is returned.
  return property && property->Declaration() == ADeclarations.GetItem(AIndex) ? property : nullptr;
}

// The two declaration classes each hold their own kind, so both are tried. Null or any other
// declaration gives ppNull.
TMatPropKind MatPropKindOfDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  if (const auto* plain = dynamic_cast<const TMaterialIntrinsicPropertyDeclaration*>(ADeclaration))
    return plain->MatPropKind();
  if (const auto* enumeration = dynamic_cast<const TMaterialEnumerationIntrinsicPropertyDeclaration*>(ADeclaration))
    return enumeration->MatPropKind();
  return ppNull;
}

}  // namespace qvx
