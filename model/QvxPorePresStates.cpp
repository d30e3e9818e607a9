/*
 * Declares the thermal type and iteration settings of a phase's flow calculation, and controls
 * which of them are shown, locked or reset for each pore pressure kind. Initialisation runs from
 * the base class outwards: the base hides both parameter groups, then each kind reveals what it
 * needs, so an override has to call inherited first. Later property changes reapply visibility or
 * locks through the change handlers. The two name lists are shared by the declaration, hiding and
 * locking code, and the two tables at the end pair kinds with their texts by position.
 */
#include "model/QvxPorePresStates.h"

#include <memory>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "model/IPConfigurationModifier.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace qvx_pore_pres_states_detail {
using H = TQvxIntrinsicPropertyDeclarationListHelper;
}  // namespace qvx_pore_pres_states_detail

using namespace qvx_pore_pres_states_detail;

TQvxIntrinsicPropertyDeclarationList* TPSPorePres::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add(std::make_unique<TIPEnumerationDeclaration>(
      "ThermalCalcType", &TIPEnumerationTyped<TThermalCalcType>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
      ThermalCalcTypeStrings(), TranslateText("Thermal calculation type")));
  list->Add("DesiredMinIterations", {}, std::int32_t{2}, std::int32_t{250},
            TranslateText("Desired min number of iterations"));
  list->Add("DesiredMaxIterations", {}, std::int32_t{2}, std::int32_t{250},
            TranslateText("Desired max number of iterations"));
  H::AddDoubleWithUnit(list, "FirstTimeStep", {}, 8.64e-5, 8.64e13, qtTime, TranslateText("First time step"));
  list->Add("MaxIterations", {}, std::int32_t{2}, std::int32_t{250}, TranslateText("Max number of iterations"));
  H::AddDoubleWithUnit(list, "MinTimeStep", {}, 8.64e-5, 8.64e13, qtTime, TranslateText("Min time step"));
  H::AddDoubleWithUnit(list, "MaxTimeStep", {}, 8.64e-5, 8.64e13, qtTime, TranslateText("Max time step"));
  // Runs after the additions because it looks up declarations already in the list. Hiding at
  // declaration level is only the starting point; SetExtendedFlowParamsVisibility later publishes
  // the properties of a single state.
  for (const std::string& name : ExtendedFlowParams()) TIPConfigurationModifier::HideIPDeclaration(name, list);
  return list;
}

// These four names are not declared in this class, so they have to come from the inherited list.
// The static vector is built once, which keeps the returned reference valid for later callers.
const std::vector<std::string>& TPSPorePres::BaseFlowParams() {
  static const std::vector<std::string> names{"UseDefaultIterationParams", "MaxSteps", "ToleratedError",
                                              "OverRelaxation"};
  return names;
}

// Has to match the names declared in CreateIntrinsicPropertyDeclarations. A name missing here
// would escape the initial hiding as well as the later showing and locking.
const std::vector<std::string>& TPSPorePres::ExtendedFlowParams() {
  static const std::vector<std::string> names{"DesiredMinIterations", "DesiredMaxIterations", "FirstTimeStep",
                                              "MaxIterations",        "MinTimeStep",          "MaxTimeStep"};
  return names;
}

// The cast is needed because the typed lookup is used on a non-const object. Callers test the
// result for null before using it.
TIPEnumerationTyped<TThermalCalcType>* TPSPorePres::ThermalCalcTypeIP() const {
  return const_cast<TPSPorePres*>(this)->Property<TIPEnumerationTyped<TThermalCalcType>>("ThermalCalcType");
}

// Without the property the answer is "ignore temperature", which makes a phreatic state hide both
// parameter groups.
TThermalCalcType TPSPorePres::ThermalCalcType() const {
  const auto* property = ThermalCalcTypeIP();
  return property ? property->GetValue() : iptcIgnoreTemperature;
}

void TPSPorePres::SetThermalCalcType(TThermalCalcType AValue) {
  if (auto* property = ThermalCalcTypeIP()) property->SetValue(AValue);
}

void TPSPorePres::DisableThermal() {
  if (auto* property = ThermalCalcTypeIP()) {
    // Everything is enabled first so that the value set next is selectable even if an earlier
    // restriction had disabled it. The list is narrowed to that one value only after it has become
    // the current one.
    property->EnableAllValues();
    property->SetValue(iptcIgnoreTemperature);
    property->EnableValuesExclusively(std::vector<std::int32_t>{static_cast<std::int32_t>(iptcIgnoreTemperature)});
    property->SetPublishedAndEditable(false);
  }
  DisableTransientThermalFlow();
}

void TPSPorePres::DisableTransientThermalFlow() {
  if (auto* property = ThermalCalcTypeIP()) property->DisableIntValue(static_cast<std::int32_t>(iptcTransient));
}

void TPSPorePres::SetBaseFlowParamsVisibility(bool AIsVisible) {
  if (!AIsVisible) {
    // Hiding returns before any lock is computed. Locks are worked out afresh from the current
    // option when the group is shown again.
    HideIntrinsicProps(GetIntrinsicPropertyList(), BaseFlowParams());
    return;
  }
  for (const std::string& name : BaseFlowParams())
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(name)) property->SetIsPublished(true);
  const bool defaults = UseDefaultIterativeParams();
  if (TQvxIntrinsicProperty* option = GetIntrinsicPropertyByName("UseDefaultIterationParams"))
    option->SetReadOnly(!defaults);
  // With defaults on, these three are read-only and show the default settings; with defaults off,
  // they open for editing.
  for (const char* name : {"MaxSteps", "ToleratedError", "OverRelaxation"})
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(name)) property->SetReadOnly(defaults);
}

void TPSPorePres::SetExtendedFlowParamsVisibility(bool AIsVisible) {
  if (!AIsVisible) {
    HideIntrinsicProps(GetIntrinsicPropertyList(), ExtendedFlowParams());
    return;
  }
  // The option is read once and applied to all six, so the group is locked or open as a whole.
  // Publishing does not depend on the option: with defaults on, the values stay visible but cannot
  // be edited.
  const bool defaults = UseDefaultIterativeParams();
  for (const std::string& name : ExtendedFlowParams())
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(name)) {
      property->SetIsPublished(true);
      property->SetReadOnly(defaults);
    }
}

void TPSPorePres::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  // A change of the calculation type stops here, before the inherited handling sees it.
  if (!AProperty || SameTextAscii(AProperty->Name(), "PorePresCalcType")) return;
  inherited::IntrinsicPropertyChanged(AProperty);
  // The inherited handling may lead to this state being freed, so its properties must not be
  // touched until this check has passed.
  if (IsFreedOrBeingDestroyed()) return;
  // Only a published thermal type is adjusted. After DisableThermal the property is unpublished,
  // so this step leaves its non-editable setting alone.
  if (auto* thermal = ThermalCalcTypeIP())
    if (thermal->IsPublished()) thermal->SetReadOnly(!thermal->GetAlternativesArePossible());
}

void TPSPorePres::ForceIPValues() {
  inherited::ForceIPValues();
  // Set after the inherited values so that this step count wins. Kinds that override ForceIPValues
  // build on it in the same way.
  SetMaxSteps(DefaultMaxSteps);
}

// Shared by the phreatic, steady-state and transient kinds. The desired range of 6 to 15 lies
// below the maximum of 60, and the three numbers should keep that order.
void TPSPorePres::ForceIterationDefaults() {
  SetInteger("MaxIterations", 60);
  SetInteger("DesiredMinIterations", 6);
  SetInteger("DesiredMaxIterations", 15);
}

void TPSPorePres::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // Both groups start hidden for every kind, so a derived class only has to show what it uses.
  SetBaseFlowParamsVisibility(false);
  SetExtendedFlowParamsVisibility(false);
}

// ---------------------------------------------------------------------------
// The kinds

void TPSPPPhreatic::ForceIPValues() {
  inherited::ForceIPValues();
  ForceIterationDefaults();
}

// Ignoring temperature hides both groups, steady-state thermal flow shows the base group only, and
// transient thermal flow shows both. Both setters are called each time, so switching from
// transient to steady state also hides the extended group again.
void TPSPPPhreatic::applyThermalVisibility() {
  const TThermalCalcType thermal = ThermalCalcType();
  SetBaseFlowParamsVisibility(thermal == iptcSteadyState || thermal == iptcTransient);
  SetExtendedFlowParamsVisibility(thermal == iptcTransient);
}

void TPSPPPhreatic::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  applyThermalVisibility();
}

void TPSPPPhreatic::StatePropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::StatePropertyChanged(AProperty);
  // Other properties cannot alter the outcome of applyThermalVisibility, so only the thermal type
  // triggers it.
  if (IsPropertyNamed(AProperty, "ThermalCalcType")) applyThermalVisibility();
}

void TPSPPSteadyState::ForceIPValues() {
  inherited::ForceIPValues();
  ForceIterationDefaults();
  // The tolerated error and over-relaxation are specific to this kind and the coupled kind derived
  // from it; phreatic and transient states do not set them here.
  SetToleratedError(0.005);
  SetOverRelaxation(1.5);
}

void TPSPPSteadyState::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  DisableTransientThermalFlow();
  // The extended group is not shown here, so it keeps the hidden state given by the base
  // initialisation.
  SetBaseFlowParamsVisibility(true);
}

void TPSPPTransient::ForceIPValues() {
  inherited::ForceIPValues();
  ForceIterationDefaults();
}

void TPSPPTransient::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  // Mirror image of the steady-state kind: here steady-state thermal flow is ruled out and the
  // transient choice is left available.
  if (auto* thermal = ThermalCalcTypeIP()) thermal->DisableIntValue(static_cast<std::int32_t>(iptcSteadyState));
  // All three time steps start at 8.64e-5, the first of the two limits given in their
  // declarations.
  for (const char* name : {"FirstTimeStep", "MinTimeStep", "MaxTimeStep"}) SetDouble(name, 8.64e-5);
  SetBaseFlowParamsVisibility(true);
  SetExtendedFlowParamsVisibility(true);
}

void TPSPPTransient::StatePropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::StatePropertyChanged(AProperty);
  if (!AProperty || !SameTextAscii(AProperty->Name(), "UseDefaultIterationParams")) return;
  const bool defaults = UseDefaultIterativeParams();
  // Only the locks follow the option; the parameters were published during initialisation and stay
  // so.
  for (const std::string& name : ExtendedFlowParams())
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(name)) property->SetReadOnly(defaults);
}

// ---------------------------------------------------------------------------

const std::vector<TUFStateClass>& PorePressureStateClasses() {
  // Position matters: entry 3 here, counting from zero, is the transient class and entry 3 of the
  // texts is "Transient groundwater flow". Insert or reorder entries in both tables together.
  static const std::vector<TUFStateClass> classes{
      &TPSPPPhreatic::StaticClassType(), &TPSPPUsePrevious::StaticClassType(), &TPSPPSteadyState::StaticClassType(),
      &TPSPPTransient::StaticClassType(), &TPSPPSteadyStateWithTime::StaticClassType()};
  return classes;
}

const std::vector<std::string>& PorePressureStateStrings() {
  static const std::vector<std::string> strings{"Phreatic", "Use pressures from previous phase",
                                                "Steady state groundwater flow", "Transient groundwater flow",
                                                "Fully coupled flow-deformation"};
  return strings;
}

}  // namespace qvx
