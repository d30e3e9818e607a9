/*
 * Holds the values a phase has reached, as read-only properties, and controls which of them are
 * visible. Two conditions decide visibility: the phase's own request, and class-wide declarations
 * that switch between linear and angular forces. A shared generation counter links the two, so
 * each state can tell that the declarations have changed since it last applied them. States pick
 * up such a change at their next SetIsPublished call, not at the moment of the switch.
 */
#include "model/QvxReachedStates.h"

#include <atomic>

#include "core/Translate.h"
#include "model/IPConfigurationModifier.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace qvx_reached_states_detail {

using H = TQvxIntrinsicPropertyDeclarationListHelper;

// Names that SetIsPublished walks through. The angular forces are absent, so their visibility is
// not changed there.
constexpr const char* PublishedValues[] = {"Time",   "RelativeStiffness", "Pmax",       "ForceX", "ForceY",
                                           "ForceZ", "SumMstage",         "SumMweight", "SumMsf"};

// "ForceX" or "ForceY" of the reached-value state that owns the property; 0 otherwise.
double ForceOfOwner(const TIPDouble* AProperty, const char* AForce) {
  // A null property, a missing owner or an owner of another type all end in a null state, and the
  // result is then 0.
  const auto* state = AProperty ? dynamic_cast<const TPSReachedValues*>(AProperty->Owner()) : nullptr;
  if (!state) return 0.0;
  return std::string_view(AForce) == "ForceX" ? state->ForceX() : state->ForceY();
}

}  // namespace qvx_reached_states_detail

using namespace qvx_reached_states_detail;

TQvxIntrinsicPropertyDeclarationList* TPSReachedValues::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig ro{ipkReadOnly};
  // The angular pair starts unpublished, so linear forces are what a state shows until
  // UseForceType says otherwise.
  const TQvxIntrinsicPropertyConfig hidden{ipkReadOnly, ipkNotPublished};
  H::AddDoubleWithUnit(list, "Time", ro, 0.0, 0.0, qtTime, TranslateText("Reached total time"));
  list->Add("RelativeStiffness", ro, 0.0, 0.0, TranslateText("CSP - Relative stiffness"));
  H::AddDoubleWithUnit(list, "ForceX", ro, 0.0, 0.0, qtForce, TranslateText("ForceX - Reached total force X"));
  H::AddDoubleWithUnit(list, "ForceY", ro, 0.0, 0.0, qtForce, TranslateText("ForceY - Reached total force Y"));
  H::AddDoubleWithUnit(list, "ForceZ", ro, 0.0, 0.0, qtForce, TranslateText("ForceZ - Reached total force Z"));
  H::AddDoubleWithUnit(list, "Pmax", ro, 0.0, 0.0, qtPressure, TranslateText("Pmax - Reached max pp"));
  list->Add("SumMstage", ro, 0.0, 0.0, TranslateText("\u03A3M_stage# - Reached phase proportion"));
  list->Add("SumMweight", ro, 0.0, 0.0, TranslateText("\u03A3M_weight# - Reached weight proportion"));
  list->Add("SumMsf", ro, 0.0, 0.0, TranslateText("\u03A3M_sf# - Reached safety factor"));
  // The angular forces hold no number of their own: the getter reads the owner's force when asked.
  // No conversion takes place, so a ForceX of 12.5 is also reported as 12.5 here, only with a
  // per-radian unit.
  H::AddDerivedDoubleWithUnit(
      list, "AngularForceX", hidden, qtForcePerAngleRad,
      [](TIPDouble* AProperty) { return ForceOfOwner(AProperty, "ForceX"); }, nullptr,
      TranslateText("ForceX - Reached total force X"));
  H::AddDerivedDoubleWithUnit(
      list, "AngularForceY", hidden, qtForcePerAngleRad,
      [](TIPDouble* AProperty) { return ForceOfOwner(AProperty, "ForceY"); }, nullptr,
      TranslateText("ForceY - Reached total force Y"));
  return list;
}

// In each pair the declared name comes first and the legacy name second. Renaming a property above
// means changing its first name here too.
void TPSReachedValues::RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {
  inherited::RegisterLegacyIPNameMappings(Self);
  AddLegacyIPNameMapping(Self, "Time", "ReachedTime");
  AddLegacyIPNameMapping(Self, "RelativeStiffness", "ReachedStiffness");
  AddLegacyIPNameMapping(Self, "ForceX", "ReachedForceX");
  AddLegacyIPNameMapping(Self, "ForceY", "ReachedForceY");
  AddLegacyIPNameMapping(Self, "ForceZ", "ReachedForceZ");
  AddLegacyIPNameMapping(Self, "Pmax", "ReachedPMax");
  AddLegacyIPNameMapping(Self, "SumMstage", "ReachedMStage");
  AddLegacyIPNameMapping(Self, "SumMweight", "ReachedMWeight");
  AddLegacyIPNameMapping(Self, "SumMsf", "ReachedMsf");
}

namespace qvx_reached_states_detail {
// One counter for the whole program, created on first use and atomic so that concurrent reads and
// increments are well defined.
std::atomic<int>& ForceTypeGeneration() {
  static std::atomic<int> generation{0};
  return generation;
}
}  // namespace qvx_reached_states_detail

// Returns the generation count, not a TForceType value. It is only meaningful when compared for
// equality with an earlier result.
int TPSReachedValues::currentForceType() { return ForceTypeGeneration().load(); }

void TPSReachedValues::UseForceType(TForceType ANewForceType) {
  // Counts every call, even one that repeats the current force type, so each state reapplies its
  // visibility once afterwards.
  ++ForceTypeGeneration();
  TQvxIntrinsicPropertyDeclarationList* list = GetClassIntrinsicPropertyDeclarations(&StaticClassType());
  // Any type other than linear is treated as angular. ForceZ is not part of the switch and keeps
  // its declaration.
  const bool linear = ANewForceType == ftLinearForce;
  for (const char* name : {"ForceX", "ForceY"}) {
    if (linear) TIPConfigurationModifier::PublishIPDeclaration(name, list);
    else TIPConfigurationModifier::UnpublishIPDeclaration(name, list);
  }
  for (const char* name : {"AngularForceX", "AngularForceY"}) {
    if (linear) TIPConfigurationModifier::UnpublishIPDeclaration(name, list);
    else TIPConfigurationModifier::PublishIPDeclaration(name, list);
  }
}

void TPSReachedValues::SetIsPublished(bool AValue) {
  // The phase asks after every change; the values follow only a new answer or
  // new declarations.
  if (FPublishedApplied && FIsPublished == AValue && FPublishedForceType == currentForceType()) return;
  // Recorded before the loop, so a nested call with the same answer would return at the check
  // above.
  FIsPublished = AValue;
  FPublishedApplied = true;
  FPublishedForceType = currentForceType();
  for (const char* name : PublishedValues)
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(name)) {
      const TQvxIntrinsicPropertyDeclaration* declaration = property->Declaration();
      // Both sides must agree: with angular forces active, a request for true shows ForceZ but
      // leaves ForceX hidden, because its declaration is unpublished. A property without a
      // declaration follows the request alone.
      property->SetIsPublished(AValue && (!declaration || declaration->GetIsPublished()));
    }
}

// A missing property, or one that is not a double, reads as 0, which callers cannot tell apart
// from a reached value of 0.
double TPSReachedValues::value(const char* AName) const {
  const auto* property = const_cast<TPSReachedValues*>(this)->Property<TIPDouble>(AName);
  return property ? property->GetValue() : 0.0;
}

void TPSReachedValues::SetValue(const std::string& AName, double AValue) {
  // Unknown names are ignored without an error, so a misspelt name leaves the state unchanged.
  if (auto* property = Property<TIPDouble>(AName)) property->SetValue(AValue);
}

}  // namespace qvx
