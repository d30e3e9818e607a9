/*
 * Gives a calculation state its named properties, with typed access to them and the rules that tie
 * them together. The class-wide declaration list fixes names, ranges and captions; the accessors
 * find a property by name, so a name here must match its declaration. A change comes back through
 * IntrinsicPropertyChanged, where switching the default iteration parameters on rewrites the three
 * parameters and locks them. The modified flag takes its own path: the parent phase can refuse it,
 * and is told when it is set so that it can pass the mark on.
 */
#include "model/QvxPhaseStates.h"

#include "core/Translate.h"
#include "model/QvxPhases.h"
#include "objects/QvxIPScalars.h"

namespace qvx {

std::string TQvxPhaseState::GetDescriptiveCaption() const {
  const TQvxObservableObject* parent = GetParent();
  if (!parent) return inherited::GetDescriptiveCaption();
  return Format("%s%s%s", {parent->Name(), ".", ClassType().GetObjectTypeName()});
}

// ---------------------------------------------------------------------------
// TPSGeneral

TQvxIntrinsicPropertyDeclarationList* TPSGeneral::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("IsModified", &TIPBoolean::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkReadOnly, ipkNotPublished},
            "");
  list->Add("UseDefaultIterationParams", &TIPBoolean::StaticClassType(), {},
            TranslateText("Use default iter parameters"));
  list->Add("MaxSteps", {}, std::int32_t{1}, std::int32_t{10000}, TranslateText("Max steps"));
  list->Add("ToleratedError", {}, 0.0, 0.5, TranslateText("Tolerated error"));
  list->Add("OverRelaxation", {}, 0.0, 2.0, TranslateText("Over-relaxation factor"));
  return list;
}

bool TPSGeneral::IsIsModifiedProperty(const TQvxIntrinsicProperty* AIP) { return IsPropertyNamed(AIP, "IsModified"); }

TIPBoolean* TPSGeneral::BooleanIP(const std::string& AName) const {
  // The const_cast lets const getters share one lookup with the setters. The pointer handed out is
  // writable, so constness of the state does not protect the property's value.
  return const_cast<TPSGeneral*>(this)->Property<TIPBoolean>(AName);
}
TIPInteger* TPSGeneral::IntegerIP(const std::string& AName) const {
  return const_cast<TPSGeneral*>(this)->Property<TIPInteger>(AName);
}
TIPDouble* TPSGeneral::DoubleIP(const std::string& AName) const {
  return const_cast<TPSGeneral*>(this)->Property<TIPDouble>(AName);
}
TIPEnumeration* TPSGeneral::EnumerationIP(const std::string& AName) const {
  return const_cast<TPSGeneral*>(this)->Property<TIPEnumeration>(AName);
}

bool TPSGeneral::GetBoolean(const std::string& AName) const {
  const TIPBoolean* property = BooleanIP(AName);
  // An absent property reads as false, and as 0 or 0.0 in the numeric getters; the setters then do
  // nothing. A mistyped name therefore goes unnoticed instead of raising an error.
  return property && property->GetValue();
}
void TPSGeneral::SetBoolean(const std::string& AName, bool AValue) {
  if (TIPBoolean* property = BooleanIP(AName)) property->SetValue(AValue);
}
std::int32_t TPSGeneral::GetInteger(const std::string& AName) const {
  const TIPInteger* property = IntegerIP(AName);
  return property ? property->GetValue() : 0;
}
void TPSGeneral::SetInteger(const std::string& AName, std::int32_t AValue) {
  if (TIPInteger* property = IntegerIP(AName)) property->SetValue(AValue);
}
double TPSGeneral::GetDouble(const std::string& AName) const {
  const TIPDouble* property = DoubleIP(AName);
  return property ? property->GetValue() : 0.0;
}
void TPSGeneral::SetDouble(const std::string& AName, double AValue) {
  if (TIPDouble* property = DoubleIP(AName)) property->SetValue(AValue);
}

bool TPSGeneral::GetIsModified() const { return GetBoolean("IsModified"); }

void TPSGeneral::SetIsModified(bool AValue) {
  TQvxObservableObject* parent = GetParent();
  auto* phase = dynamic_cast<TQvxBasePhase*>(parent);
  // This comes before any write, so a locked phase list keeps both the flag and the child phases
  // as they were. A state whose parent is not a phase is not held back.
  if (phase && !phase->AllowSettingModified()) return;
  if (GetIsModified() != AValue) SetBoolean("IsModified", AValue);
  // Runs even when the flag was already true: child phases may have been cleared since then and
  // need the mark again.
  if (AValue && phase) phase->HandleStateModifiedTrueRequest(this);
}

bool TPSGeneral::UseDefaultIterativeParams() const { return GetBoolean("UseDefaultIterationParams"); }
void TPSGeneral::SetUseDefaultIterativeParams(bool AValue) { SetBoolean("UseDefaultIterationParams", AValue); }
std::int32_t TPSGeneral::MaxSteps() const { return GetInteger("MaxSteps"); }
void TPSGeneral::SetMaxSteps(std::int32_t AValue) { SetInteger("MaxSteps", AValue); }
double TPSGeneral::ToleratedError() const { return GetDouble("ToleratedError"); }
void TPSGeneral::SetToleratedError(double AValue) { SetDouble("ToleratedError", AValue); }
double TPSGeneral::OverRelaxation() const { return GetDouble("OverRelaxation"); }
void TPSGeneral::SetOverRelaxation(double AValue) { SetDouble("OverRelaxation", AValue); }

void TPSGeneral::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IntrinsicPropertyChanged(AProperty);
  // Changes to a property that belongs to another object stop here, after the inherited handling;
  // the rules below concern this state's own properties.
  if (!AProperty || IsFreedOrBeingDestroyed() || AProperty->Owner() != this) return;
  const bool useDefaults = IsPropertyNamed(AProperty, "UseDefaultIterationParams");
  if (!RevertOperationInProgress()) {
    if (auto* classEnum = dynamic_cast<TIPClassEnum*>(AProperty)) SynchronizeUFStateWithIPClassEnum(this, classEnum);
    // The defaults are written before the loop below makes the three properties read only.
    if (useDefaults && UseDefaultIterativeParams()) ForceIPValues();
  }
  if (useDefaults) {
    // This stands outside the undo test because the locks must follow the restored value of the
    // switch as well.
    const bool locked = UseDefaultIterativeParams();
    for (const char* name : {"MaxSteps", "ToleratedError", "OverRelaxation"})
      if (TQvxIntrinsicProperty* property = GetIntrinsicPropertyByName(name)) property->SetReadOnly(locked);
    // The kinds' own rules on these (a dynamic state's steps) have the last word.
    if (!Quiet()) UpdateIntrinsicPropertyVisibilities();
  }
}

void TPSGeneral::ForceIPValues() {
  inherited::ForceIPValues();
  SetMaxSteps(DefaultMaxSteps);
  SetToleratedError(DefaultToleratedError);
  SetOverRelaxation(DefaultOverRelaxation);
}

void TPSGeneral::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  SetUseDefaultIterativeParams(true);
}

}  // namespace qvx
