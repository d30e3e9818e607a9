/*
 * Keeps a soil set and hands whatever depends on the soil model to a strategy object, chosen by
 * model number from a registry that the strategy classes must have entered beforehand. A change of
 * the model property leads through SetStrategyClass to switchStrategy, which destroys the old
 * strategy, makes the new one, lets it attach its parameters to the set and runs an update cycle
 * with ppInitialize. An update cycle passes through DoUpdateParameters: shared steps first, then
 * the strategy's steps, then a snapshot of the values. Set and strategy point at each other; the
 * set owns the strategy, and the strategy owns the parameters it contributes, so these have to be
 * detached before they are freed.
 */
#include "materials/classic/MaterialsSoil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "core/HiddenSettings.h"
#include "core/QvxLogging.h"
#include "core/VectorGeometryDouble.h"
#include "materials/classic/FlowSoilTypes.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialTableProperties.h"
#include "model/MPMMode.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxIPScalars.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace materials_soil {

// Stands for "no value" in the queries for snapshots and for the default K0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Poisson's ratio stays below incompressibility.
constexpr double kMaxPoissonRatio = 0.499;
// An interface factor above this counts as rigid.
constexpr double kRigidInterfaceFactor = 0.99;
// Equal thermal expansions and default K0 values.
constexpr double kThermalExpansionTolerance = 1e-8;
constexpr double kDefaultK0Tolerance = 1e-8;
constexpr std::string_view kUnloadingReloadingPoissonRatioCaption = "\u03bd_ur#";

// The model numbers without a model: 0 and 16 to 99.
bool IsModelWithoutStrategy(int AValue) { return AValue == 0 || (AValue >= 16 && AValue <= 99); }

// The map is built on first use, so a class that registers itself while static objects are still
// being initialised finds it ready.
std::map<int, TMatSoilStrategyClassRef>& StrategyClasses() {
  static std::map<int, TMatSoilStrategyClassRef> classes;
  return classes;
}

// Sets the flag for the duration of AWork and restores the value it had.
template <class Work>
void WithFlag(bool& AFlag, bool AValue, Work&& AWork) {
  // The saved value is put back, not simply false, so that nested uses leave the outer state
  // intact.
  const bool saved = AFlag;
  AFlag = AValue;
  TryFinally([&] { AWork(); }, [&] { AFlag = saved; });
}

// The material's update cycles held back for the duration of AWork.
template <class Work>
void WithUpdatesSuspended(TQvxMaterial& AMaterial, Work&& AWork) {
  // As with the flag, an outer suspension survives an inner one, because the former state is
  // restored.
  const bool saved = AMaterial.SuspendUpdatingParameters();
  AMaterial.SetSuspendUpdatingParameters(true);
  TryFinally([&] { AWork(); }, [&] { AMaterial.SetSuspendUpdatingParameters(saved); });
}

// SetLocked returns the former state, which is what gets restored, so an object that was locked
// before stays locked.
template <class Work>
void WithLock(TQvxObject& AObject, Work&& AWork) {
  const bool saved = AObject.SetLocked(true);
  TryFinally([&] { AWork(); }, [&] { AObject.SetLocked(saved); });
}

}  // namespace materials_soil

using namespace materials_soil;

bool MatSameValue(double a, double b, double AEpsilon) { return geometry_compare::SameValue(a, b, AEpsilon); }

// Equality within the tolerance is tested first, so 1.00 and 1.05 compare as 0 with a tolerance of
// 0.1 but as -1 with 0.01.
int MatCompareValue(double a, double b, double AEpsilon) {
  if (MatSameValue(a, b, AEpsilon)) return 0;
  return a < b ? -1 : 1;
}

// ---------------------------------------------------------------------------
// Snapshots

bool TParameterSetSnapshot::HasParameterValue(TMatPropKind AParameter) const {
  // A binary search, which works because the values are sorted by kind and hold each kind once.
  // Reset and SetParameterValue keep that order; ResetSorted takes it over from its caller.
  const auto it = std::lower_bound(FParameterValues.begin(), FParameterValues.end(), AParameter,
                                   [](const auto& AEntry, TMatPropKind AKind) { return AEntry.first < AKind; });
  return it != FParameterValues.end() && it->first == AParameter;
}

double TParameterSetSnapshot::GetParameterValue(TMatPropKind AParameter) const {
  const auto it = std::lower_bound(FParameterValues.begin(), FParameterValues.end(), AParameter,
                                   [](const auto& AEntry, TMatPropKind AKind) { return AEntry.first < AKind; });
  // A kind that was not recorded raises an exception. Callers that can do without a value ask
  // HasParameterValue first, as the soil set does.
  if (it == FParameterValues.end() || it->first != AParameter)
    throw Exception(Format("Snapshot does not have a value for param %d.", {static_cast<int>(AParameter)}));
  return it->second;
}

std::vector<std::uint16_t> TParameterSetSnapshot::FirstOfEachKind(
    const std::vector<std::pair<TMatPropKind, double>>& AValues) {
  // Sorted by kind and then by position: the first value of a kind comes first.
  std::vector<std::uint16_t> order(AValues.size());
  // Positions are kept in 16 bits, so a list may have at most 65536 entries.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint16_t>(i);
  // The position breaks ties because std::sort does not keep the order of equal elements. Kinds 5,
  // 2, 5 give the order 1, 0, 2, and dropping repeats leaves 1, 0: the first 5 wins.
  std::sort(order.begin(), order.end(), [&](std::uint16_t ALeft, std::uint16_t ARight) {
    return AValues[ALeft].first != AValues[ARight].first ? AValues[ALeft].first < AValues[ARight].first
                                                         : ALeft < ARight;
  });
  order.erase(std::unique(order.begin(), order.end(),
                          [&](std::uint16_t ALeft, std::uint16_t ARight) {
                            return AValues[ALeft].first == AValues[ARight].first;
                          }),
              order.end());
  return order;
}

// For values in any order and with repeated kinds. A caller whose list is already sorted and
// unique uses ResetSorted and saves the work.
void TParameterSetSnapshot::Reset(TMatPropKind ATriggeringParameter,
                                  std::vector<std::pair<TMatPropKind, double>> AValues) {
  std::vector<std::pair<TMatPropKind, double>> sorted;
  for (std::uint16_t position : FirstOfEachKind(AValues)) sorted.push_back(AValues[position]);
  ResetSorted(ATriggeringParameter, std::move(sorted));
}

void TParameterSetSnapshot::ResetSorted(TMatPropKind ATriggeringParameter,
                                        std::vector<std::pair<TMatPropKind, double>> AValues) {
  FTriggeringParameter = ATriggeringParameter;
  // The default K0 of the former snapshot must not survive, so SetDefaultK0 has to be called after
  // this and not before.
  FDefaultK0 = std::numeric_limits<double>::quiet_NaN();
  FParameterValues = std::move(AValues);
}

// A new kind is inserted at the place the search found, which keeps the list sorted for the other
// lookups.
void TParameterSetSnapshot::SetParameterValue(TMatPropKind AParameter, double AValue) {
  const auto it = std::lower_bound(FParameterValues.begin(), FParameterValues.end(), AParameter,
                                   [](const auto& AEntry, TMatPropKind AKind) { return AEntry.first < AKind; });
  if (it != FParameterValues.end() && it->first == AParameter) it->second = AValue;
  else FParameterValues.insert(it, {AParameter, AValue});
}

// ---------------------------------------------------------------------------
// Strategy registry

TMatSoilStrategyClassRef SoilStrategyClassFor(TSoilModelEnumerationValue AValue) {
  const int value = static_cast<int>(AValue);
  // Numbers without a model give null before the map is searched, and so does a model whose class
  // has not been registered. Callers take null as "no strategy".
  if (IsModelWithoutStrategy(value)) return nullptr;
  const auto it = StrategyClasses().find(value);
  return it == StrategyClasses().end() ? nullptr : it->second;
}

// A second class for the same model replaces the first; null is ignored.
void RegisterSoilStrategyClass(TMatSoilStrategyClassRef AClass) {
  if (AClass) StrategyClasses()[static_cast<int>(AClass->SoilModel())] = AClass;
}

void UnregisterSoilStrategyClass(TMatSoilStrategyClassRef AClass) {
  if (!AClass) return;
  const auto it = StrategyClasses().find(static_cast<int>(AClass->SoilModel()));
  // The entry goes only if it is still this class. If another class has since registered for the
  // same model, unregistering the older one leaves the newer one in place.
  if (it != StrategyClasses().end() && it->second == AClass) StrategyClasses().erase(it);
}

// ---------------------------------------------------------------------------
// Strategy

QvxPtr<TMatSoilStrategy> TMatSoilStrategyClass::CreateForMaterial(TQvxObjectManager* AObjectManager,
                                                                  TMatSoil* ASoilMaterial) const {
  // Construction, link to the material and attaching of parameters happen inside the construction
  // callback.
  return MetaClassAccess::Downcast<TMatSoilStrategy>(TQvxObject::Construct(*this, [&](TQvxObject& AObject) {
    auto& strategy = static_cast<TMatSoilStrategy&>(AObject);
    strategy.ConstructCreate(AObjectManager);
    // Has to be set before CreateParameters, because AddParameter hands the material to each
    // parameter it makes.
    strategy.FMatSoil = ASoilMaterial;
    // Without a material the strategy gets no parameters. With one, updates are held back, so that
    // no cycle runs while only some of the parameters are attached.
    if (ASoilMaterial)
      WithUpdatesSuspended(*ASoilMaterial, [&] {
        strategy.CreateParameters();
        strategy.attachToMaterial();
      });
  }));
}

// These properties live on the strategy, but the soil set lists them among its own.
// ppK0CalculationType is declared by both; there the set's own property is the one listed.
TQvxIntrinsicPropertyDeclarationList* TMatSoilStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddMaterialIntrinsicPropertyDeclaration(list, ppColor, &TIPColor::StaticClassType(), advanced);
  AddMaterialIntrinsicPropertyDeclaration(list, ppSetToDefaultsAdvanced, &TIPBoolean::StaticClassType(), advanced);
  const auto addEnumeration = [&](TMatPropKind AKind, const TQvxIntrinsicPropertyClass* AClass,
                                  const std::vector<std::string>& ACaptions) {
    AddMaterialEnumerationIntrinsicPropertyDeclaration(list, AKind, AClass, ACaptions, {}, advanced);
  };
  addEnumeration(ppK0CalculationType, &TIPEnumerationTyped<TK0CalculationType>::StaticClassType(),
                 EnumerationCaptions<TK0CalculationType>());
  addEnumeration(ppDataSetFlow, &TIPEnumerationTyped<TFlowDataSet>::StaticClassType(),
                 EnumerationCaptions<TFlowDataSet>());
  addEnumeration(ppModelFlow, &TIPEnumerationTyped<TFlowModel>::StaticClassType(), EnumerationCaptions<TFlowModel>());
  addEnumeration(ppUDModelFlow, &TIPEnumerationTyped<TUDFlowModel>::StaticClassType(),
                 EnumerationCaptions<TUDFlowModel>());
  addEnumeration(ppSoilTypeFlow, &TIPEnumerationTyped<TFlowSoilType>::StaticClassType(),
                 EnumerationCaptions<TFlowSoilType>());
  addEnumeration(ppLowerUpper, &TIPEnumerationTyped<TLowerOrUpper>::StaticClassType(),
                 EnumerationCaptions<TLowerOrUpper>());
  addEnumeration(ppUsdaSoilType, &TIPEnumerationTyped<TUsdaSoilType>::StaticClassType(),
                 EnumerationCaptions<TUsdaSoilType>());
  addEnumeration(ppStaringUpperSoilType, &TIPEnumerationTyped<TStaringUpperSoilType>::StaticClassType(),
                 EnumerationCaptions<TStaringUpperSoilType>());
  addEnumeration(ppStaringLowerSoilType, &TIPEnumerationTyped<TStaringLowerSoilType>::StaticClassType(),
                 EnumerationCaptions<TStaringLowerSoilType>());
  addEnumeration(ppM50, &TIPEnumerationTyped<TM50>::StaticClassType(), EnumerationCaptions<TM50>());
  addEnumeration(ppUseDefaultsFlow, &TIPUseDefaultsFlow::StaticClassType(), EnumerationCaptions<TUseDefaultsFlow>());
  for (TMatPropKind table : {ppTablePsiPermSat, ppSplinePsiPerm, ppSplinePsiSat})
    AddMaterialIntrinsicPropertyDeclaration(list, table, &TIPTable::StaticClassType(), advanced);
  return list;
}

// A strategy may be changed only if its material allows it. A material that is already being
// destroyed is no longer asked.
bool TMatSoilStrategy::DoAllowModification(std::string& AErrorText) {
  if (!inherited::DoAllowModification(AErrorText)) return false;
  return !FMatSoil || FMatSoil->IsFreedOrBeingDestroyed() || FMatSoil->AllowModification(AErrorText);
}

// A concrete strategy class has to supply its own: RegisterSoilStrategyClass calls it to get the
// key of the registry.
TSoilModelEnumerationValue TMatSoilStrategy::SoilModel(const TMatSoilStrategyClass&) {
  throw EAbstractError("Abstract error");
}

bool TMatSoilStrategy::SupportsOverconsolidation(const TMatSoilStrategyClass&) {
  throw EAbstractError("Abstract error");
}

bool TMatSoilStrategy::IsK0DependencyParameter(const TMatSoilStrategyClass&, TMatPropKind AKind) {
  return AKind == ppNu || AKind == ppPhi || AKind == ppK0Nc || AKind == ppOCR;
}

// Also to be supplied by a concrete class. switchStrategy uses the set to narrow the drainage
// choice, and AdoptedDrainage picks a replacement from it.
TDrainageSettingSet TMatSoilStrategy::SupportedDrainageTypes(const TMatSoilStrategyClass&) {
  throw EAbstractError("Abstract error");
}

void TMatSoilStrategy::ConstructCreate(TQvxObjectManager* AObjectManager) {
  // Made before the inherited construction, so that it exists for whatever that step runs.
  FFlowTriangle = std::make_unique<TFlowTriangle>();
  inherited::ConstructCreate(AObjectManager);
}

// Poisson's ratio comes from the strategy and not from the set; position 1 is one that
// kSoilParameters does not use.
void TMatSoilStrategy::CreateParameters() { AddParameter(ppNu, 1); }

// The strategy owns the new parameter, and the material learns of it only in attachToMaterial. The
// returned pointer is good until _Destroy clears the list. Without AClass a plain TMatParameter is
// made.
TMatParameter* TMatSoilStrategy::AddParameter(TMatPropKind AParType, std::int32_t AIndexInArray, bool AEditable,
                                              bool AVisible, std::int32_t AIndexer, const TMatParameterClass* AClass) {
  const TMatParameterClass& metaClass = AClass ? *AClass : TMatParameter::StaticClassType();
  FContributedParameters.push_back(MetaClassAccess::Downcast<TMatParameter>(
      metaClass.Create(FMatSoil, AParType, AIndexInArray, AEditable, AVisible, AIndexer)));
  return FContributedParameters.back().get();
}

double TMatSoilStrategy::ParValue(TMatPropKind AKind) const {
  return FMatSoil ? FMatSoil->GetParameterValue(AKind) : 0.0;
}

void TMatSoilStrategy::SetParValue(TMatPropKind AKind, double AValue) {
  if (FMatSoil) FMatSoil->SetParameterValue(AKind, AValue);
}

// Reads in standard units. Both a missing material and a kind that is not registered read as 0, so
// a caller cannot tell these from a stored 0.
double TMatSoilStrategy::ParValueSI(TMatPropKind AKind) const {
  const TMatParameter* parameter = FMatSoil ? FMatSoil->GetParameter(AKind) : nullptr;
  return parameter ? parameter->Value()->GetValueInStandardUnits() : 0.0;
}

// A write to a kind the material does not have is dropped.
void TMatSoilStrategy::SetParValueSI(TMatPropKind AKind, double AValue) {
  if (TMatParameter* parameter = FMatSoil ? FMatSoil->GetParameter(AKind) : nullptr)
    parameter->Value()->SetValueInStandardUnits(AValue);
}

void TMatSoilStrategy::SetParEditable(TMatPropKind AKind, bool AValue) {
  if (FMatSoil) FMatSoil->setEditable(AKind, AValue);
}

void TMatSoilStrategy::SetParVisible(TMatPropKind AKind, bool AValue) {
  if (FMatSoil) FMatSoil->setVisible(AKind, AValue);
}

// A kind that is not declared here gives null. A property already made at the kind's index is
// returned directly; the lookup by name is the way for one that is not there yet.
TQvxIntrinsicProperty* TMatSoilStrategy::OwnPropertyOfKind(TMatPropKind AKind) {
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  const int index = DeclarationIndexOfKind(*declarations, AKind);
  if (index < 0) return nullptr;
  if (TQvxIntrinsicProperty* property = MadePropertyAt(*declarations, IntrinsicPropertyListAsBuilt(), index))
    return property;
  return OwnPropertyByName(TQvxMaterial::PropertyName(AKind));
}

TIPBoolean* TMatSoilStrategy::SwitchProperty(TMatPropKind AKind) const {
  // The strategy's own switches are found while it is being attached, too.
  auto* self = const_cast<TMatSoilStrategy*>(this);
  // If the strategy declares the switch, its own property is the answer, even a null one; the
  // material is asked only about switches the strategy does not declare.
  if (DeclarationIndexOfKind(*self->IntrinsicPropertyDeclarations(), AKind) >= 0)
    return dynamic_cast<TIPBoolean*>(self->OwnPropertyOfKind(AKind));
  return FMatSoil ? dynamic_cast<TIPBoolean*>(FMatSoil->GetIntrinsicPropertyOfKind(AKind)) : nullptr;
}

// A switch that does not exist counts as off, and the two setters below ignore it.
bool TMatSoilStrategy::SwitchOn(TMatPropKind AKind) const {
  const TIPBoolean* property = SwitchProperty(AKind);
  return property && property->GetValue();
}

void TMatSoilStrategy::SetSwitchOn(TMatPropKind AKind, bool AValue) {
  if (TIPBoolean* property = SwitchProperty(AKind)) property->SetValue(AValue);
}

void TMatSoilStrategy::SetSwitchReadOnly(TMatPropKind AKind, bool AValue) {
  if (TIPBoolean* property = SwitchProperty(AKind)) property->SetReadOnly(AValue);
}

void TMatSoilStrategy::UpdateTensionCutOff(TMatPropKind ATriggeringParameter) {
  // A stored tension of 1e9 or more is what a set without cut-off keeps.
  constexpr double kTensionWithoutCutOff = 1e9;
  // What is written while the cut-off is off. It lies above the limit of 1e9, so the next
  // ppInitialize reads the set as one without cut-off again.
  constexpr double kTensionOfNoCutOff = 1e10;
  // The switch is derived from the stored tension when a set is initialised: a tension of 0 turns
  // it on, one of 1e10 turns it off. Later cycles leave the switch as the user set it.
  if (ATriggeringParameter == ppInitialize) SetSwitchOn(ppTensionCutOff, ParValueSI(ppTension) < kTensionWithoutCutOff);
  const bool cutOff = SwitchOn(ppTensionCutOff);
  SetParEditable(ppTension, cutOff);
  if (!cutOff) SetParValueSI(ppTension, kTensionOfNoCutOff);
}

// The material receives plain pointers while the strategy stays the owner, which is why
// detachFromMaterial has to run before the parameters are freed.
void TMatSoilStrategy::attachToMaterial() {
  if (!FMatSoil) return;
  for (const auto& parameter : FContributedParameters) FMatSoil->AttachParameter(parameter.get());
}

void TMatSoilStrategy::detachFromMaterial() {
  if (!FMatSoil) return;
  for (const auto& parameter : FContributedParameters) FMatSoil->DetachParameter(parameter.get());
}

void TMatSoilStrategy::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  if (!FMatSoil) {
    InitializeStrategyProps();
    return;
  }
  TMatSoil& soil = *FMatSoil;
  // The initial values also change properties of the soil, so the soil is locked and its update
  // cycles are held back meanwhile.
  WithUpdatesSuspended(soil, [&] { WithLock(soil, [&] { InitializeStrategyProps(); }); });
}

void TMatSoilStrategy::InitializeStrategyProps() {
  if (!FMatSoil) return;
  TMatSoil& soil = *FMatSoil;
  // In material-point mode undrained (C) is the single drainage type on offer, whatever the
  // strategy supports. adoptSupportedDrainage respects this narrowing later.
  if (IsMPMMode())
    if (TIPEnumerationTyped<TDrainageSetting>* drainage = soil.DrainageProp()) {
      drainage->EnableValuesExclusively(std::vector<std::int32_t>{static_cast<std::int32_t>(dsUndrainedC)});
      drainage->SetValue(dsUndrainedC);
    }
  if (auto* defaults = dynamic_cast<TIPBoolean*>(OwnPropertyOfKind(ppSetToDefaultsAdvanced))) defaults->SetValue(true);
  if (auto* model = dynamic_cast<TIPEnumeration*>(soil.GetIntrinsicPropertyByEnum(ppSoilModel))) {
    // Takes the numbers without a strategy out of the choice: 0 and 16 to 99, the same ones that
    // IsModelWithoutStrategy names, as far as the enumeration reaches.
    model->DisableIntValue(0);
    for (std::int32_t i = 16; i <= 99 && i < model->EnumerationCount(); ++i) model->DisableIntValue(i);
    // Brings the model property in line with the strategy, which matters when the strategy was
    // chosen by class and not through the property. Within switchStrategy, FIsCreatingStrategy
    // keeps the soil from taking this write as a new choice.
    model->SetIntValue(static_cast<std::int32_t>(StrategyClassType().SoilModel()));
  }
}

double TMatSoilStrategy::DefaultK0ForModel() { throw EAbstractError("Abstract error"); }

// The recommendation is the present drainage type unless a descendant knows better.
TDrainageSetting TMatSoilStrategy::GetRecommendedDrainageSetting() {
  return FMatSoil ? FMatSoil->Drainage() : dsDrained;
}

// Only K0 is compared here; other kinds count as being at their defaults. Both horizontal
// directions have to match the default K0 within 1e-8.
bool TMatSoilStrategy::ParametersAreDefaults(TMatPropKind ADefaultParameter) {
  if (ADefaultParameter != ppK0CalculationType || !FMatSoil) return true;
  const double k0 = CalcDefaultK0();
  return MatSameValue(FMatSoil->GetParameterValue(ppK0Primary), k0, kDefaultK0Tolerance) &&
         MatSameValue(FMatSoil->GetParameterValue(ppK0Secondary), k0, kDefaultK0Tolerance);
}

void TMatSoilStrategy::UpdateParameters(TMatPropKind) { throw EAbstractError("Abstract error"); }

void TMatSoilStrategy::UpdateSetToDefaults(TMatPropKind ATriggeringParameter) {
  auto* defaults = dynamic_cast<TIPBoolean*>(OwnPropertyOfKind(ppSetToDefaultsAdvanced));
  if (!defaults) return;
  // Unless the user operated the switch itself, it follows the values: on while they equal the
  // defaults, off once one differs.
  if (ATriggeringParameter != ppSetToDefaultsAdvanced)
    defaults->SetValue(ParametersAreDefaults(ppSetToDefaultsAdvanced));
  // While the switch is on it is read-only, so it goes off through a changed value and not by
  // hand.
  defaults->SetReadOnly(defaults->GetValue());
}

// The two stiffnesses are shown for the manual choice alone. If the choice property is missing
// they are hidden.
void TMatSoilStrategy::UpdateInterfaceStiffness() {
  if (!FMatSoil) return;
  auto* stiffness = dynamic_cast<TIPEnumeration*>(FMatSoil->GetIntrinsicPropertyByEnum(ppInterfaceStiffness));
  const bool manual = stiffness && stiffness->GetIntValue() == static_cast<std::int32_t>(isevManual);
  FMatSoil->setVisible(ppInterfaceKn, manual);
  FMatSoil->setVisible(ppInterfaceKs, manual);
}

// Takes the first supported type in the order of the enumeration. If the strategy supports none,
// the stored value comes back, which adoptSupportedDrainage reads as "nothing to do".
TDrainageSetting TMatSoilStrategy::AdoptedDrainage(TDrainageSetting AStored) {
  const TDrainageSettingSet supported = StrategyClassType().SupportedDrainageTypes();
  for (std::size_t i = 0; i < EnumCount<TDrainageSetting>(); ++i)
    if (const auto value = static_cast<TDrainageSetting>(i); supported.Contains(value)) return value;
  return AStored;
}

// Copies by property name, so the two strategies need not be of the same class. A null source,
// from a soil without a strategy, leaves this one as it is.
void TMatSoilStrategy::AssignFromStrategy(TMatSoilStrategy* ASource) {
  if (!ASource) return;
  TQvxIntrinsicPropertyDeclarationList* declarations = IntrinsicPropertyDeclarations();
  for (int i = 0; i < declarations->Count(); ++i) {
    const std::string& name = declarations->GetItem(i)->OriginalName();
    TQvxIntrinsicProperty* target = OwnPropertyByName(name);
    TQvxIntrinsicProperty* source = ASource->OwnPropertyByName(name);
    // Derived properties are skipped because they hold no value of their own. The target's class
    // has to be the source's class or a descendant of it; other pairs are left alone.
    if (target && source && !target->GetIsDerived() && target->ClassType().InheritsFrom(source->ClassType()))
      target->Assign(source);
  }
}

// A change on the strategy starts the material's update cycle with the changed kind as its
// trigger; a change without a property is passed on as ppNull. During destruction nothing is
// forwarded.
void TMatSoilStrategy::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IntrinsicPropertyChanged(AProperty);
  if (FMatSoil && !IsFreedOrBeingDestroyed())
    FMatSoil->UpdateParameters(AProperty ? MatPropKindOfDeclaration(AProperty->Declaration()) : ppNull);
}

void TMatSoilStrategy::_Destroy() {
  FFlowTriangle.reset();
  // Detaching comes first, while the parameters and the link to the material still exist. The
  // parameters are freed after the inherited destruction, and the link is cleared last.
  detachFromMaterial();
  inherited::_Destroy();
  FContributedParameters.clear();
  FMatSoil = nullptr;
}

// ---------------------------------------------------------------------------
// The soil set: declarations and construction

namespace materials_soil {

// One row of kSoilParameters. Angle and VoidRatio select a special parameter class in
// ConstructCreate; as they default to false, a row names them only when it needs them.
struct TSoilParameterRow {
  TMatPropKind Kind;
  std::int32_t Index;
  bool Editable;
  bool Visible;
  bool Angle = false;
  bool VoidRatio = false;
};

// The parameters every soil set registers, in registration order.
constexpr TSoilParameterRow kSoilParameters[] = {
    {ppGRef, 0, false, false},
    {ppCRef, 3, false, false},
    {ppPhi, 2, false, false, true},
    {ppPsi, 4, false, false, true},
    {ppVerticalRef, 5, false, false},
    {ppCIncr, 6, false, false},
    {ppK0, 7, false, false},
    {ppGammaUnsat, 8, false, false},
    {ppGammaSat, 9, false, false},
    {ppPermPrimaryHorizontal, 10, false, false},
    {ppPermVertical, 11, false, false},
    {ppRInter, 12, false, false},
    {ppPermSecondaryHorizontal, 13, false, false},
    {ppTension, 15, false, false},
    {ppUDPower, 16, false, false},
    {ppVerticalIncr, 17, false, false},
    {ppGIncr, 18, false, false},
    {ppNinit, 19, false, false},
    {ppNMin, 20, false, false},
    {ppNMax, 21, false, false},
    {ppGammaPore, 22, false, false},
    {ppRayleighAlpha, 24, false, false},
    {ppRayleighBeta, 25, false, false},
    {ppCk, 26, true, true},
    {ppNuU, 27, false, false},
    {ppUDPRef, 28, false, false},
    {ppRInterRsdStrength, 90, false, false},
    {ppBiotAlpha, 98, true, true},
    {ppKw, 99, false, false},
    {ppEinit, kDerivedIndexInArray, true, true, false, true},
    {ppEMin, kDerivedIndexInArray, false, true},
    {ppEMax, kDerivedIndexInArray, false, true},
    {ppDInter, kDerivedIndexInArray, false, true},
    {ppSkemptonB, kDerivedIndexInArray, false, true},
    {ppKwRefN, kDerivedIndexInArray, false, true},
    {ppVolumetricSpecificStorage, kDerivedIndexInArray, false, false},
    {ppK0Primary, 100, true, true},
    {ppK0Secondary, 101, true, true},
    {ppOCR, 102, true, true},
    {ppPOP, 103, true, true},
    {ppK0CalculationTypeAssumption, 104, false, false},
    {ppSoilRatioSmall, 190, true, true},
    {ppSoilRatioMedium, 191, true, true},
    {ppSoilRatioLarge, 192, false, true},
    {ppPsiUnsat, 109, true, true},
    {ppSres, 111, true, true},
    {ppSsat, 110, true, true},
    {ppGn, 113, true, true},
    {ppGa, 112, true, true},
    {ppGl, 114, true, true},
    {ppPsiK, 105, true, true},
    {ppPsiS, 106, true, true},
    {ppHydraulicModel, 116, true, true},
    {ppFlowDataModel, 117, true, true},
    {ppThermalParameters, 180, false, false},
    {ppSpecificHeatCapacity, 181, false, false},
    {ppThermalConductivity, 182, false, false},
    {ppDensity, 183, false, false},
    {ppSolidThermalExpansionTotal, kDerivedIndexInArray, false, false},
    {ppSolidThermalExpansionX, 184, false, false},
    {ppSolidThermalExpansionY, 185, false, false},
    {ppSolidThermalExpansionZ, 186, false, false},
    {ppVapourDiffusion, 187, false, false},
    {ppVapourDiffusionEnhancementFactor, 188, false, false},
    {ppThermalInsulance, 189, false, false},
    {ppDg, 193, false, true},
    {ppSSA, kDerivedIndexInArray, false, true},
    {ppContactPhi, kDerivedIndexInArray, false, false},
    {ppContactC, kDerivedIndexInArray, false, false},
    {ppHydraulicResistance, kDerivedIndexInArray, false, false},
    {ppDrainageConductivity, kDerivedIndexInArray, false, false},
    {ppDrainageConductivity1, kDerivedIndexInArray, false, false},
    {ppDrainageConductivity2, kDerivedIndexInArray, false, false},
    {ppInterfaceKn, kDerivedIndexInArray, false, false},
    {ppInterfaceKs, kDerivedIndexInArray, false, false},
};

}  // namespace materials_soil

TQvxIntrinsicPropertyDeclarationList* TMatSoil::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  // The names are passed twice: in number order as the values, and in the order in which they are
  // displayed.
  const std::vector<std::string> models = SoilModelNames();
  AddDeclaration(list, ppSoilModel, &TIPSoilModelEnumeration::StaticClassType(), models,
                 SoilModelNamesInDisplayOrder(models), advanced);
  AddDeclaration(list, ppUserDefinedIndex, &TIPInteger::StaticClassType(), advanced);
  AddDeclaration(list, ppDrainage, &TIPEnumerationTyped<TDrainageSetting>::StaticClassType(),
                 EnumerationCaptions<TDrainageSetting>(), advanced);
  AddDeclaration(list, ppDilatancyCutOff, &TIPBoolean::StaticClassType(), advanced);
  AddDeclaration(list, ppUndrainedBehaviour, &TIPEnumerationTyped<TUndrainedBehaviour>::StaticClassType(),
                 EnumerationCaptions<TUndrainedBehaviour>(), advanced);
  AddDeclaration(list, ppInterfaceStrength, &TIPEnumerationTyped<TStrengthEnumerationValue>::StaticClassType(),
                 EnumerationCaptions<TStrengthEnumerationValue>(), advanced);
  AddDeclaration(list, ppInterfaceStiffness,
                 &TIPEnumerationTyped<TInterfaceStiffnessEnumerationValue>::StaticClassType(),
                 EnumerationCaptions<TInterfaceStiffnessEnumerationValue>(), advanced);
  AddDeclaration(list, ppConsiderGapClosure, &TIPBoolean::StaticClassType(), advanced);
  AddDeclaration(list, ppK0PrimaryIsK0Secondary, &TIPBoolean::StaticClassType(), advanced);
  AddDeclaration(list, ppK0CalculationType, &TIPEnumerationTyped<TK0CalculationType>::StaticClassType(),
                 EnumerationCaptions<TK0CalculationType>(), advanced);
  // Keeps the "unknown" K0 calculation type out of the displayed choices, although it remains a
  // value of the enumeration.
  if (auto* k0 = dynamic_cast<TIPEnumerationDeclaration*>(list->GetDeclarationFor(PropertyName(ppK0CalculationType))))
    k0->SetIsHiddenFromVisualization(
        [](TIPEnumeration*, std::int32_t AValue) { return AValue == static_cast<std::int32_t>(kctUnknown); });
  AddDeclaration(list, ppSolidThermalExpansion, &TIPEnumerationTyped<TSolidThermalExpansion>::StaticClassType(),
                 EnumerationCaptions<TSolidThermalExpansion>(), advanced);
  AddDeclaration(list, ppUnfrozenWaterContent, &TIPUnfrozenWaterContent::StaticClassType(),
                 EnumerationCaptions<TUnfrozenWaterContent>(), advanced);
  AddDeclaration(list, ppTableUnfrozenWaterContent, &TIPTableUnfrozenWaterContent::StaticClassType(), advanced);
  AddDeclaration(list, ppCrossPermeability, &TIPEnumerationTyped<TCrossPermeability>::StaticClassType(),
                 EnumerationCaptions<TCrossPermeability>(), advanced);
  // Poisson's ratio belongs to the strategy; the set publishes it while one is attached.
  list->Add(PropertyName(ppNu), &TIPMatParameter::StaticClassType(), &TMatParameter::StaticClassType(), true, advanced,
            std::string(ParameterInfoArray[ppNu].UserDescription));
  return list;
}

// Data that still uses the name "DefaultValuesFlow" reaches the property now called
// "UseDefaultsFlow".
void TMatSoil::RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {
  AddLegacyIPNameMapping(Self, "DefaultValuesFlow", "UseDefaultsFlow");
}

// A model type without a strategy gives a null class, and the set is then returned without a
// strategy.
QvxPtr<TMatSoil> TMatSoil::CreateSoil(TQvxObjectManager* AObjectManager, classicmat::TSoilModelType ASoilModelType) {
  TMatSoilStrategyClassRef strategyClass = SoilStrategyClassFor(SoilModelTypeToEnumerationValue(ASoilModelType));
  QvxPtr<TMatSoil> soil = MetaClassAccess::Downcast<TMatSoil>(StaticClassType().Create(AObjectManager));
  soil->SetStrategyClass(strategyClass);
  return soil;
}

void TMatSoil::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Soil";
  for (const TSoilParameterRow& row : kSoilParameters) {
    const TMatParameterClass* parameterClass = nullptr;
    if (row.Angle) parameterClass = &TMatParameterAngle::StaticClassType();
    if (row.VoidRatio) parameterClass = &TMatParameterVoidRatio::StaticClassType();
    // Registration follows the order of the table. A null class stands for the ordinary parameter
    // class.
    AddNewParameter(row.Kind, row.Index, row.Editable, row.Visible, kNoIndexer, parameterClass);
  }
  // Until the first update cycle records a snapshot, the snapshot queries answer NaN.
  FLastSnapshot.reset();
}

// Initial values are presentation values, stored while the new set is locked and
// its updates held back (so without the undo step a change of value records).
void TMatSoil::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  // With 1 for both factors, the first update cycle finds a rigid interface, since 1 is above
  // kRigidInterfaceFactor.
  initialValue(ppRInter, 1.0);
  initialValue(ppRInterRsdStrength, GetParameterValue(ppRInter));
  if (auto* gap = propertyOf<TIPBoolean>(ppConsiderGapClosure)) gap->SetValue(true);
  // A porosity of 1/3 corresponds to a void ratio of (1/3) / (2/3) = 0.5.
  initialValue(ppNinit, 1.0 / 3.0);
  // Fits the largest void ratio set below: 0.999 / 0.001 = 999. The two have to agree, because the
  // update cycle converts one into the other.
  initialValue(ppNMax, 0.999);
  initialValue(ppNuU, 0.495);
  initialValue(ppDInter, 0.0);
  initialValue(ppCk, 1e15);
  initialValue(ppK0Nc, 1.0);
  initialValue(ppK0Primary, 1.0);
  initialValue(ppK0Secondary, 1.0);
  if (auto* drainage = DrainageProp()) drainage->SetValue(dsDrained);
  ApplyDrainageToUnitWeightsAndPermeabilities();
  if (auto* cutOff = propertyOf<TIPBoolean>(ppDilatancyCutOff)) cutOff->SetValue(false);
  initialValue(ppEMin, 0.0);
  initialValue(ppEMax, 999.0);
  initialValue(ppBiotAlpha, 1.0);
  initialValue(ppKw, 0.0);
  initialValue(ppOCR, 1.0);
  if (auto* k0 = propertyOf<TIPEnumerationTyped<TK0CalculationType>>(ppK0CalculationType)) k0->SetValue(kctManual);
  if (auto* same = propertyOf<TIPBoolean>(ppK0PrimaryIsK0Secondary)) same->SetValue(false);
  initialValue(ppPsiUnsat, 10000.0);
}

void TMatSoil::_Destroy() {
  // The pointer is moved out first, so FStrategy is already empty while the strategy detaches its
  // parameters. This has to happen before the inherited destruction, as the strategy still calls
  // back into this set.
  if (QvxPtr<TMatSoilStrategy> strategy = std::move(FStrategy)) strategy.reset();
  FLastSnapshot.reset();
  inherited::_Destroy();
}

// ---------------------------------------------------------------------------
// Properties

TQvxIntrinsicProperty* TMatSoil::strategyPropertyByName(const std::string& AName) {
  // A strategy that is being destroyed counts as none, so that no property of a dying object is
  // handed out.
  if (!FStrategy || FStrategy->IsFreedOrBeingDestroyed()) return nullptr;
  if (!FStrategy->IntrinsicPropertyDeclarations()->HasDeclarationFor(AName)) return nullptr;
  return FStrategy->OwnPropertyByName(AName);
}

std::vector<TQvxIntrinsicProperty*> TMatSoil::strategyProperties() {
  std::vector<TQvxIntrinsicProperty*> result;
  if (!FStrategy || FStrategy->IsFreedOrBeingDestroyed()) return result;
  TQvxIntrinsicPropertyDeclarationList* own = IntrinsicPropertyDeclarations();
  TQvxIntrinsicPropertyDeclarationList* declarations = FStrategy->IntrinsicPropertyDeclarations();
  for (int i = 0; i < declarations->Count(); ++i) {
    const std::string& name = declarations->GetItem(i)->OriginalName();
    // A name that both declare is listed once, as the set's own property.
    if (own->HasDeclarationFor(name)) continue;
    if (TQvxIntrinsicProperty* property = FStrategy->OwnPropertyByName(name)) result.push_back(property);
  }
  return result;
}

int TMatSoil::GetIntrinsicPropertiesCount() {
  return inherited::GetIntrinsicPropertiesCount() + static_cast<int>(strategyProperties().size());
}

// The set's own properties come first and the strategy's follow. With 40 own and 5 others, index
// 42 is the strategy's third and 45 raises an exception. The strategy's part is collected anew on
// each call, so an index does not survive a change of strategy.
TQvxIntrinsicProperty* TMatSoil::GetIntrinsicProperty(int i) {
  const int own = inherited::GetIntrinsicPropertiesCount();
  if (i < own) return inherited::GetIntrinsicProperty(i);
  const std::vector<TQvxIntrinsicProperty*> others = strategyProperties();
  const auto index = static_cast<std::size_t>(i - own);
  if (index >= others.size()) throw EListError(Format("List index out of bounds (%d)", {i}));
  return others[index];
}

void TMatSoil::MakeAllPropertiesReadOnly() {
  inherited::MakeAllPropertiesReadOnly();
  // The strategy's properties are separate objects that the inherited step does not reach by
  // itself.
  for (TQvxIntrinsicProperty* property : strategyProperties()) property->SetReadOnly(true);
}

TQvxIntrinsicProperty* TMatSoil::undeclaredPropertyOfKind(TMatPropKind AKind) {
  // As by name: a name the set does not declare is the strategy's.
  if (!FStrategy || FStrategy->IsFreedOrBeingDestroyed()) return nullptr;
  return FStrategy->OwnPropertyOfKind(AKind);
}

TQvxIntrinsicProperty* TMatSoil::GetIntrinsicPropertyByName(const std::string& AName) {
  // A name the set does not declare is looked up in the strategy, before the
  // set would make all its properties to search them.
  if (!IntrinsicPropertyDeclarations()->HasDeclarationFor(AName))
    if (TQvxIntrinsicProperty* property = strategyPropertyByName(AName)) return property;
  // Reached for names the set declares, and also for names that neither the set nor the strategy
  // knows.
  return inherited::GetIntrinsicPropertyByName(AName);
}

TIPEnumerationTyped<TDrainageSetting>* TMatSoil::DrainageProp() {
  return propertyOf<TIPEnumerationTyped<TDrainageSetting>>(ppDrainage);
}

TDrainageSetting TMatSoil::Drainage() {
  TIPEnumerationTyped<TDrainageSetting>* drainage = DrainageProp();
  // Without the property the set counts as drained.
  return drainage ? drainage->GetValue() : dsDrained;
}

TCrossPermeability TMatSoil::GetCrossPermeability() {
  auto* property = propertyOf<TIPEnumerationTyped<TCrossPermeability>>(ppCrossPermeability);
  // Without the property the interface counts as impermeable.
  return property ? property->GetValue() : cpImpermeable;
}

void TMatSoil::SetCrossPermeability(TCrossPermeability AValue) {
  if (auto* property = propertyOf<TIPEnumerationTyped<TCrossPermeability>>(ppCrossPermeability))
    property->SetValue(AValue);
}

void TMatSoil::setDerivedValue(TMatPropKind AKind, double AValue) {
  // A value a damaged file or an extreme input makes infinite or undefined is not stored.
  if (std::isfinite(AValue)) SetParameterValue(AKind, AValue);
}

// ---------------------------------------------------------------------------
// Strategy switch

void TMatSoil::SetStrategyClass(TMatSoilStrategyClassRef AStrategyClass) {
  // Choosing the present model again changes nothing; otherwise the strategy would be rebuilt and
  // the values it holds lost. Without a strategy the call goes on even for a null class.
  if (FStrategy && &FStrategy->ClassType() == AStrategyClass) return;
  // The choices of the drainage type change with the strategy: one undo step
  // (nothing without undo).
  BeginUndoSnapshot("Set soil model of %s", {Name()});
  // The undo step is closed in the final part, so it does not stay open if the switch raises an
  // exception.
  TryFinally([&] { WithChoicesSnapshot(*this, [&] { switchStrategy(AStrategyClass); }); }, [&] { EndUndoSnapshot(); });
}

// Works in three stages: save what would vanish with the old strategy, replace the strategy and
// initialise the set with it, then write the saved values back.
void TMatSoil::switchStrategy(TMatSoilStrategyClassRef AStrategyClass) {
  const bool firstStrategy = !FStrategy;
  // This choice is declared by the strategy, so its value has to be read before the strategy is
  // destroyed. It is set again on the new strategy at the end.
  TUseDefaultsFlow useDefaultsFlow = udfNone;
  if (!firstStrategy)
    if (auto* flow = propertyOf<TIPEnumerationTyped<TUseDefaultsFlow>>(ppUseDefaultsFlow))
      useDefaultsFlow = flow->GetValue();

  // Values the user could edit carry over between related models.
  std::vector<std::pair<TMatParameter*, double>> carried;
  // Kept by kind and indexer, because the parameter objects of the old strategy no longer exist
  // when the values are written back.
  std::vector<std::pair<std::pair<TMatPropKind, std::int32_t>, double>> carriedValues;
  // Values are carried only with the setting on and only if one strategy class descends from the
  // other, in either direction.
  if (GetHiddenSetting("MATERIALS_COPY_VALUE_ON_MODEL_CHANGE") && FStrategy && AStrategyClass &&
      (AStrategyClass->InheritsFrom(FStrategy->ClassType()) || FStrategy->ClassType().InheritsFrom(*AStrategyClass)))
    for (TMatParameter* parameter : MaterialParameters())
      if (parameter->GetEditable())
        carriedValues.push_back(
            {{parameter->ParameterType(), parameter->Indexer()}, parameter->Value()->GetValueInStandardUnits()});

  TIPEnumerationTyped<TDrainageSetting>* drainage = DrainageProp();
  // Lifts the limits of the old model before those of the new one are applied.
  if (drainage) drainage->EnableAllValues();
  // The old strategy goes before the new one is made. Both contribute kinds such as ppNu, and the
  // old ones have to be detached before the new ones are attached.
  if (QvxPtr<TMatSoilStrategy> old = std::move(FStrategy)) old.reset();

  if (AStrategyClass) {
    // Marks the switch as under way, so that a write to the soil model property in here does not
    // start another switch.
    WithFlag(FIsCreatingStrategy, true, [&] {
      WithLock(*this, [&] {
        const TDrainageSettingSet supported = AStrategyClass->SupportedDrainageTypes();
        // Disables the types the new model does not support and moves the set to the first one it
        // does, if its present type is not among them. With types 1 and 3 supported and 0 stored,
        // 0 and 2 are disabled, 1 is set, and at 3 nothing more happens because 1 is supported.
        for (std::size_t i = 0; i < EnumCount<TDrainageSetting>(); ++i) {
          const auto value = static_cast<TDrainageSetting>(i);
          if (supported.Contains(value)) {
            if (!supported.Contains(Drainage())) SetDrainage(value);
          } else if (drainage) {
            drainage->DisableIntValue(static_cast<std::int32_t>(i));
          }
        }
      });
      FStrategy = AStrategyClass->CreateForMaterial(nullptr, this);
      // Poisson's ratio is captioned as the model reads it.
      if (TQvxIntrinsicProperty* nu = GetIntrinsicPropertyByEnum(ppNu))
        nu->SetCaption(AStrategyClass->UsesUnloadingReloadingPoissonRatio()
                           ? std::string(kUnloadingReloadingPoissonRatioCaption)
                           : std::string(ParameterInfoArray[ppNu].UserDescription));
      // The first strategy also reinitialises K0 before the cycle; a later switch skips that call.
      // The ppInitialize cycle then derives switches and visibility for the new model.
      WithLock(*this, [&] {
        if (firstStrategy) FStrategy->ReinitializeK0(true);
        UpdateParameters(ppInitialize);
      });
    });
  }

  // Comes after the ppInitialize cycle, which could otherwise replace the carried values. A kind
  // the new model does not have is skipped, and parameters with an indexer are looked up by kind
  // and indexer.
  for (const auto& [key, value] : carriedValues)
    if (TMatParameter* parameter =
            key.second == kNoIndexer ? GetParameter(key.first) : GetParameterWithID(key.first, key.second))
      parameter->Value()->SetValueInStandardUnits(value);
  if (FOnChangeOfStrategyClass) FOnChangeOfStrategyClass(this);
  if (!firstStrategy)
    if (auto* flow = propertyOf<TIPEnumerationTyped<TUseDefaultsFlow>>(ppUseDefaultsFlow))
      flow->SetValue(useDefaultsFlow);
}

void TMatSoil::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IntrinsicPropertyChanged(AProperty);
  // Changes made while a strategy is being created come from the switch itself and must not start
  // a second one.
  if (!AProperty || FIsCreatingStrategy || IsFreedOrBeingDestroyed()) return;
  // Only the soil model needs more than the inherited handling: it selects the strategy class for
  // the new number, which may be null.
  if (MatPropKindOfDeclaration(AProperty->Declaration()) != ppSoilModel) return;
  if (auto* model = dynamic_cast<TIPEnumeration*>(AProperty))
    SetStrategyClass(SoilStrategyClassFor(SoilModelValue(model->GetIntValue())));
}

// ---------------------------------------------------------------------------
// Drainage

void TMatSoil::SetDrainage(TDrainageSetting ADrainage) {
  // The property is set first; the side effects below then depend on the type that was last seen,
  // not on the property.
  if (TIPEnumerationTyped<TDrainageSetting>* drainage = DrainageProp()) drainage->SetValue(ADrainage);
  // DoUpdateParameters calls this method again when the property changes. The comparison lets the
  // steps of one transition run once.
  if (ADrainage == FPreviousDrainage) return;
  auto* cutOff = propertyOf<TIPBoolean>(ppTensionCutOff);
  // Entering undrained (C) turns the tension cut-off off. Leaving it turns the cut-off on again
  // with a tension of 0, so a tension entered earlier does not come back.
  if (ADrainage == dsUndrainedC && cutOff) cutOff->SetValue(false);
  if (FPreviousDrainage == dsUndrainedC) {
    if (cutOff) cutOff->SetValue(true);
    SetParameterValue(ppTension, 0.0);
  }
  FPreviousDrainage = ADrainage;
}

// Needs a strategy; the update cycle tests for one before the call.
void TMatSoil::adoptSupportedDrainage() {
  TIPEnumerationTyped<TDrainageSetting>* drainage = DrainageProp();
  if (!drainage) return;
  const TDrainageSetting stored = drainage->GetValue();
  const auto ordinal = static_cast<std::size_t>(stored);
  // A value outside the enumeration is left to raise where it is used.
  if (ordinal >= EnumCount<TDrainageSetting>() ||
      FStrategy->StrategyClassType().SupportedDrainageTypes().Contains(stored))
    return;
  // The replacement goes through SetDrainage, so it has the same effects on the tension cut-off as
  // a choice by the user. The log entry tells which type was replaced.
  const TDrainageSetting adopted = FStrategy->AdoptedDrainage(stored);
  // A choice narrowed elsewhere (material-point mode offers undrained (C) alone) stays as it is.
  if (adopted == stored || drainage->IsDisabledIntValue(static_cast<std::int32_t>(adopted))) return;
  const std::vector<std::string> captions = EnumerationCaptions<TDrainageSetting>();
  LogInfoText(
      Format("The soil material \"%s\" has the drainage type %s, which its soil model does not offer; it "
             "takes %s.",
             {GetIdentification(), captions[ordinal], captions[static_cast<std::size_t>(adopted)]}));
  SetDrainage(adopted);
}

void TMatSoil::ApplyDrainageToUnitWeightsAndPermeabilities() {
  const TDrainageSetting drainage = Drainage();
  // Only undrained (C) and non-porous sets are touched: they have no saturated weight of their own
  // and no permeability.
  if (drainage != dsUndrainedC && drainage != dsNonPorous) return;
  SetParameterValue(ppGammaSat, GetParameterValue(ppGammaUnsat));
  for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermVertical, ppPermSecondaryHorizontal})
    if (TMatParameter* parameter = GetParameter(kind)) parameter->Value()->SetValueInStandardUnits(0.0);
}

// ---------------------------------------------------------------------------
// Queries that need a strategy

double TMatSoil::CalcDefaultK0() { return FStrategy ? FStrategy->CalcDefaultK0() : kNaN; }

bool TMatSoil::HasOverconsolidationUI() { return FStrategy ? FStrategy->HasOverconsolidationUI() : false; }

TDrainageSetting TMatSoil::GetRecommendedDrainageSetting() {
  return FStrategy ? FStrategy->GetRecommendedDrainageSetting() : Drainage();
}

void TMatSoil::PreprocessLoadValue(TMatPropKind AMatPropKind, double& AValue) {
  if (FStrategy) FStrategy->PreprocessLoadValue(AMatPropKind, AValue);
}

void TMatSoil::SaveToArrayOfDoubles(std::span<double> AWriteArr, const TSystemOfUnits* ASystemOfUnits) {
  inherited::SaveToArrayOfDoubles(AWriteArr, ASystemOfUnits);
  // The strategy writes into the same array after the set, so where both fill a position the
  // strategy's value stands.
  if (FStrategy) FStrategy->SaveToArrayOfDoubles(AWriteArr, ASystemOfUnits);
}

// A new water weight starts an update cycle, with the specific storage as its trigger.
void TMatSoil::SetProjectWaterWeight(double AValue) {
  inherited::SetProjectWaterWeight(AValue);
  UpdateParameters(ppVolumetricSpecificStorage);
}

bool TMatSoil::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  // The strategy is skipped once validation has been told to stop. Its call stands left of &&, so
  // it also reports when the shared checks have already failed.
  if (FStrategy && AContinueValidating) result = FStrategy->Validate(AValidateEventFunc, AContinueValidating) && result;
  return result;
}

bool TMatSoil::CheckDesignValues(bool ADoMonitor) {
  const bool result = inherited::CheckDesignValues(ADoMonitor);
  if (!FStrategy) return result;
  // The strategy's checks start with a flag of their own, set to continue. Without monitoring the
  // event function is empty and only the result counts.
  bool continueValidating = true;
  const TValidateEventFunc monitor = ADoMonitor ? TValidateEventFunc(CheckDesignValuesMonitor) : TValidateEventFunc();
  return FStrategy->CheckDesignValues(monitor, continueValidating) && result;
}

// ---------------------------------------------------------------------------
// Snapshots

void TMatSoil::RecordParameterSetSnapshot(TMatPropKind ATriggeringParameter, double ADefaultK0) {
  // The new snapshot replaces the last one and reuses its storage.
  std::vector<std::pair<TMatPropKind, double>> values;
  // Takes the storage out of the last snapshot; the snapshot is filled again at the end of this
  // method.
  if (FLastSnapshot) values = FLastSnapshot->TakeValues();
  const std::vector<TMatParameter*>& parameters = MaterialParameters();
  // The quick way, for the usual cycle in which values change but the list of parameters does not.
  // FSnapshotParameters says for each entry where its parameter stands, so neither sorting nor
  // searching is needed. An empty list takes the long way.
  if (FSnapshotListVersion == ParameterListVersion() && values.size() == FSnapshotParameters.size() &&
      !values.empty()) {
    // The parameters of the last snapshot: its kinds stand, its values are new.
    for (std::size_t j = 0; j < values.size(); ++j)
      values[j].second = parameters[FSnapshotParameters[j]]->Value()->GetPresentationValue();
  } else {
    // The values of the parameters without indexer, the first of each kind.
    std::vector<std::pair<TMatPropKind, double>> listed;
    // Links an entry of the filtered list to its place among all parameters. If the second of
    // three has an indexer, the list holds the first and the third, and the positions are 0 and 2.
    std::vector<std::uint16_t> positions;
    listed.reserve(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i)
      if (parameters[i]->Indexer() == kNoIndexer) {
        listed.emplace_back(parameters[i]->ParameterType(), parameters[i]->Value()->GetPresentationValue());
        positions.push_back(static_cast<std::uint16_t>(i));
      }
    values.clear();
    FSnapshotParameters.clear();
    // The returned numbers count within the filtered list, so they are translated through
    // positions before they are kept.
    for (std::uint16_t j : TParameterSetSnapshot::FirstOfEachKind(listed)) {
      values.push_back(listed[j]);
      FSnapshotParameters.push_back(positions[j]);
    }
    // Attaching or detaching parameters is expected to change the version, and the next cycle then
    // builds the positions anew.
    FSnapshotListVersion = ParameterListVersion();
  }
  if (!FLastSnapshot) FLastSnapshot = std::make_unique<TParameterSetSnapshot>(ATriggeringParameter);
  FLastSnapshot->ResetSorted(ATriggeringParameter, std::move(values));
  // Has to follow ResetSorted, which sets the default K0 to NaN.
  FLastSnapshot->SetDefaultK0(ADefaultK0);
}

double TMatSoil::GetLastRecordedSnapshotParameterValue(TMatPropKind AParameter) const {
  // A missing snapshot or kind gives NaN here, where the snapshot itself would raise an exception.
  if (!FLastSnapshot || !FLastSnapshot->HasParameterValue(AParameter)) return kNaN;
  return FLastSnapshot->GetParameterValue(AParameter);
}

double TMatSoil::GetLastRecordedSnapshotDefaultK0Value() const {
  return FLastSnapshot ? FLastSnapshot->DefaultK0() : kNaN;
}

// ---------------------------------------------------------------------------
// Update pipeline

void TMatSoil::updateInterfaceStrength(TMatPropKind T) {
  auto* strength = propertyOf<TIPEnumerationTyped<TStrengthEnumerationValue>>(ppInterfaceStrength);
  const double rInter = GetParameterValue(ppRInter);
  // The residual factor may not exceed the interface factor: with 0.7 and a residual of 0.9 the
  // residual becomes 0.7.
  if (GetParameterValue(ppRInterRsdStrength) > rInter) SetParameterValue(ppRInterRsdStrength, rInter);
  if (T == ppInitialize && strength) {
    const double residual = GetParameterValue(ppRInterRsdStrength);
    // Derives the choice from the stored factors: above 0.99 is rigid, 0.7 with residual 0.7 is
    // manual, and 0.7 with residual 0.5 is manual with residual strength.
    TStrengthEnumerationValue choice = rInter > kRigidInterfaceFactor ? sevRigid
                                       : rInter == residual           ? sevManual
                                                                      : sevManualWithRsdStrength;
    // A residual of 0 leads to manual whatever the interface factor is, even one that would count
    // as rigid. The manual branch below then copies the interface factor into it.
    if (residual == 0.0) choice = sevManual;
    strength->SetValue(choice);
  }
  // Without the property the interface is treated as rigid.
  const TStrengthEnumerationValue choice = strength ? strength->GetValue() : sevRigid;
  // The residual follows an edited interface factor, except where the choice gives it a value of
  // its own.
  if (T == ppRInter && choice != sevManualWithRsdStrength)
    SetParameterValue(ppRInterRsdStrength, GetParameterValue(ppRInter));
  // Applies the choice: rigid sets both factors to 1 and locks them, manual makes the residual
  // equal to the interface factor, and with residual strength both keep their values and the
  // residual is shown.
  if (T == ppInitialize || T == ppInterfaceStrength) {
    setEditable(ppRInter, choice != sevRigid);
    setVisible(ppRInterRsdStrength, choice == sevManualWithRsdStrength);
    if (choice == sevRigid) {
      SetParameterValue(ppRInter, 1.0);
      SetParameterValue(ppRInterRsdStrength, 1.0);
    } else if (choice == sevManual) {
      SetParameterValue(ppRInterRsdStrength, GetParameterValue(ppRInter));
    }
  }
}

void TMatSoil::DoUpdateParameters(TMatPropKind T) {
  // 1. Comments.
  inherited::DoUpdateParameters(T);
  // 2. Poisson's ratio below 0.5.
  if (TMatParameter* nu = GetParameter(ppNu); nu && nu->Value()->GetPresentationValue() >= kMaxPoissonRatio)
    SetParameterValue(ppNu, kMaxPoissonRatio);
  // 3. Only the user-defined model has a model index.
  if (T == ppInitialize && GetSoilModel() != kSoilModelUserDefined)
    if (auto* index = propertyOf<TIPInteger>(ppUserDefinedIndex)) index->SetValue(0);
  // A drainage type the model does not offer (older files hold such sets).
  if (FStrategy) adoptSupportedDrainage();
  // 4. Unit weights by drainage.
  const TDrainageSetting D = Drainage();
  // These two types have no saturated weight of their own, so it is locked and, when the
  // unsaturated weight is edited, copied from it in step 9.
  const bool saturatedEditable = D != dsUndrainedC && D != dsNonPorous;
  setEditable(ppGammaUnsat, true);
  setEditable(ppGammaSat, saturatedEditable);
  setEditable(ppGammaPore, saturatedEditable);
  // 5. Reference level captions by the vertical axis.
  if (T == ppInitialize) {
    // Without a client the y axis counts as vertical.
    const TCoordinateAxis axis = MaterialClient() ? MaterialClient()->VerticalAxis() : caYAxis;
    const char* ref = axis == caXAxis ? "x_ref#" : axis == caZAxis ? "z_ref#" : "y_ref#";
    const char* inc = axis == caXAxis ? "x_inc#" : axis == caZAxis ? "z_inc#" : "y_inc#";
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(ppVerticalRef)) property->SetCaption(ref);
    if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByEnum(ppVerticalIncr)) property->SetCaption(inc);
    setVisible(ppVerticalRef, true);
    setVisible(ppVerticalIncr, true);
  }
  // 6. The void ratio from the porosity (a porosity of 1 has none).
  if (T == ppInitialize || T == ppNinit) {
    setEditable(ppEinit, true);
    const double n = GetParameterValue(ppNinit);
    // A porosity of 0.4 gives 0.4 / 0.6 = 0.667. An edited porosity has to be turned into a void
    // ratio here, because step 12 computes the porosity from the void ratio in each cycle and
    // would otherwise undo the edit.
    if (1.0 - n > 0.0) setDerivedValue(ppEinit, n / (1.0 - n));
  }
  // 7. emin <= einit <= emax.
  const double eInit = GetParameterValue(ppEinit);
  // The initial void ratio is the upper limit of the minimum and the lower limit of the maximum,
  // so both limits move with it.
  if (TMatParameter* eMin = GetParameter(ppEMin)) eMin->MaxValue()->SetPresentationValue(eInit);
  if (TMatParameter* eMax = GetParameter(ppEMax)) eMax->MinValue()->SetPresentationValue(eInit);
  // 8. Initial void ratio limits and the drainage last seen.
  if (T == ppInitialize) {
    const double nMin = GetParameterValue(ppNMin);
    const double nMax = GetParameterValue(ppNMax);
    // A porosity of 1 has no void ratio, and the initial one takes its place. The min and max
    // below keep the order of step 7 even for stored porosities that contradict each other.
    const double eMinFromN = 1.0 - nMin > 0.0 ? nMin / (1.0 - nMin) : eInit;
    const double eMaxFromN = 1.0 - nMax > 0.0 ? nMax / (1.0 - nMax) : eInit;
    setDerivedValue(ppEMin, std::min(eMinFromN, eInit));
    setDerivedValue(ppEMax, std::max(eMaxFromN, eInit));
    if (auto* cutOff = propertyOf<TIPBoolean>(ppDilatancyCutOff)) {
      cutOff->SetValue(false);
      cutOff->SetReadOnly(true);
    }
    // Later drainage changes are measured from here. Without this, the first change after loading
    // would be compared with the type the set had before, and the tension cut-off could be
    // switched wrongly.
    FPreviousDrainage = D;
  }
  // 9. Without its own saturated weight the set copies the unsaturated one.
  if (T == ppGammaUnsat && !saturatedEditable) SetParameterValue(ppGammaSat, GetParameterValue(ppGammaUnsat));
  // 10. Drainage.
  if (T == ppDrainage) SetDrainage(D);
  // 11. Tension cut-off.
  if (T == ppTensionCutOff)
    if (auto* cutOff = propertyOf<TIPBoolean>(ppTensionCutOff); cutOff && cutOff->GetValue())
      SetParameterValue(ppTension, 0.0);
  // 12. Porosities from void ratios (a void ratio of -1 has none).
  const auto porosity = [](double e) { return e / (1.0 + e); };
  // The void ratios lead and the porosities follow: 0.5 gives 0.5 / 1.5 = 0.333.
  if (const double e = GetParameterValue(ppEinit); 1.0 + e != 0.0) setDerivedValue(ppNinit, porosity(e));
  if (const double e = GetParameterValue(ppEMin); 1.0 + e != 0.0) setDerivedValue(ppNMin, porosity(e));
  if (const double e = GetParameterValue(ppEMax); 1.0 + e != 0.0) setDerivedValue(ppNMax, porosity(e));
  const auto* cutOff = propertyOf<TIPBoolean>(ppDilatancyCutOff);
  const bool dilatancyCutOff = cutOff && cutOff->GetValue();
  // The limits of the void ratio are open to editing only while the dilatancy cut-off is on.
  setEditable(ppEMin, dilatancyCutOff);
  setEditable(ppEMax, dilatancyCutOff);
  // 13. Damping.
  setVisible(ppRayleighAlpha, true);
  setVisible(ppRayleighBeta, true);
  // 14. Interface strength.
  updateInterfaceStrength(T);
  // 15.
  setEditable(ppDInter, false);
  // 16. The model's own steps.
  if (FStrategy) {
    // The code is stored before the strategy updates its flow parameters in the same cycle.
    if (T == ppSoilRatioSmall || T == ppSoilRatioMedium || T == ppSoilRatioLarge) FStrategy->StoreFlowDataModelCode();
    FStrategy->UpdateParameters(T);
    FStrategy->UpdateFlowParameters(T);
    FStrategy->UpdateK0Settings(T);
    // Runs after the model, flow and K0 steps, since it compares the values they leave with the
    // defaults.
    FStrategy->UpdateSetToDefaults(T);
    if (T == ppInitialize || T == ppInterfaceStiffness) FStrategy->UpdateInterfaceStiffness();
  }
  // 17. Thermal expansion: volumetric when the three directions agree.
  if (T == ppInitialize)
    if (auto* expansion = propertyOf<TIPEnumerationTyped<TSolidThermalExpansion>>(ppSolidThermalExpansion)) {
      const double x = GetParameterValue(ppSolidThermalExpansionX);
      const double y = GetParameterValue(ppSolidThermalExpansionY);
      const double z = GetParameterValue(ppSolidThermalExpansionZ);
      // All three pairs are compared, because closeness does not carry over: with 0, 0.9e-8 and
      // 1.8e-8 the neighbours agree while the first and the last do not, and the expansion is
      // linear.
      const bool same = MatSameValue(x, y, kThermalExpansionTolerance) &&
                        MatSameValue(y, z, kThermalExpansionTolerance) &&
                        MatSameValue(x, z, kThermalExpansionTolerance);
      expansion->SetValue(same ? steVolumetric : steLinear);
    }
  // 18. Thermal parameters.
  static constexpr TMatPropKind kThermalTriggers[] = {ppInitialize,
                                                      ppSoilTypeFlow,
                                                      ppUseDefaultsFlow,
                                                      ppDg,
                                                      ppSpecificHeatCapacity,
                                                      ppThermalConductivity,
                                                      ppDensity,
                                                      ppSolidThermalExpansion,
                                                      ppSolidThermalExpansionTotal,
                                                      ppSolidThermalExpansionX,
                                                      ppSolidThermalExpansionY,
                                                      ppSolidThermalExpansionZ,
                                                      ppVapourDiffusion,
                                                      ppVapourDiffusionEnhancementFactor,
                                                      ppUnfrozenWaterContent,
                                                      ppTableUnfrozenWaterContent,
                                                      ppThermalInsulance};
  // The thermal step runs only for triggers in the list above, which includes ppInitialize; other
  // edits leave the thermal parameters alone.
  if (IsMatPropKindInArray(T, kThermalTriggers)) UpdateThermalParameters(T);
  // 19.-21. What the program's world decides.
  const TMaterialClient* client = MaterialClient();
  // Without a client the set is treated as two-dimensional and outside material-point mode.
  const bool isMPM = client && client->IsMPM();
  const bool is3D = client && client->Is3D();
  for (TMatPropKind kind : {ppContactPhi, ppContactC}) {
    setVisible(kind, isMPM);
    setEditable(kind, isMPM);
  }
  const TCrossPermeability crossPermeability = GetCrossPermeability();
  // Choosing semi-permeable starts the resistance at 1. With other triggers the stored resistance
  // stays, so an edited value is not reset by the next cycle.
  if (T == ppCrossPermeability && crossPermeability == cpSemiPermeable) SetParameterValue(ppHydraulicResistance, 1.0);
  // A 2D project shows one drainage conductivity, a 3D project shows two others in its place.
  setVisible(ppDrainageConductivity, !is3D);
  setEditable(ppDrainageConductivity, !is3D);
  for (TMatPropKind kind : {ppDrainageConductivity1, ppDrainageConductivity2}) {
    setVisible(kind, is3D);
    setEditable(kind, is3D);
  }
  setVisible(ppHydraulicResistance, crossPermeability == cpSemiPermeable);
  setEditable(ppHydraulicResistance, crossPermeability == cpSemiPermeable);
  // 22.
  RecordParameterSetSnapshot(T, CalcDefaultK0());
}

// ---------------------------------------------------------------------------
// Assignment

void TMatSoil::DoAssign(TQvxObject* ASource) {
  WithChoicesSnapshot(*this, [&] { assignFrom(ASource); });
}

void TMatSoil::assignFrom(TQvxObject* ASource) {
  auto* source = dynamic_cast<TQvxMaterial*>(ASource);
  // Paired with EndUpdate in the final part, which also runs if the copying raises an exception.
  BeginUpdate();
  TryFinally(
      [&] {
        if (source) {
          // The copy takes the source's model even where this set's choice
          // refuses it to a user (a source without a model).
          const std::uint8_t model = source->GetSoilModel();
          if (auto* choice = dynamic_cast<TIPEnumeration*>(GetIntrinsicPropertyByEnum(ppSoilModel));
              choice && choice->IsDisabledIntValue(model))
            choice->EnableIntValue(model);
          // Has to come before the values are copied: the model decides which strategy, and with
          // it which parameters and properties, there are to receive them.
          SetSoilModel(model);
        }
        // Copied before the inherited step. Otherwise the copied drainage type would look like a
        // change made by the user, and SetDrainage could reset the tension that is being copied.
        if (auto* soil = dynamic_cast<TMatSoil*>(ASource)) FPreviousDrainage = soil->FPreviousDrainage;
        inherited::DoAssign(ASource);
        // The strategy's properties are not among the set's own declarations, so they are copied
        // separately and last.
        if (auto* soil = dynamic_cast<TMatSoil*>(ASource); soil && FStrategy)
          FStrategy->AssignFromStrategy(soil->FStrategy.get());
        NotifyObserversOfChange();
      },
      [&] { EndUpdate(); });
}

// ---------------------------------------------------------------------------

void RegisterLegacySoilMaterialClass() {
  // The class is registered only when the legacy materials are in use, and a registration that
  // already exists is kept.
  if (UseLegacyMaterials()) TQvxObjectClassRegistry::RegisterClassIfAbsent(&TMatSoil::StaticClassType());
}

}  // namespace qvx
