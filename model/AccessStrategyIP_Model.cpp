#include "model/AccessStrategyIP_Model.h"

#include "core/NumberFormat.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/FormatDoubleWithUnit.h"
#include "model/QvxInterpreter_Virtual.h"
#include "model/QvxPhases.h"
#include "model/SIPsStates.h"
#include "model/StagedUserFeatures.h"
#include "objects/QvxIPDoubleWithUnit.h"

namespace qvx {

namespace access_strategy_ip_model {
// The property a staged wrapper stands for: its value in the phase, or without
// a phase the unstaged feature's own; null when there is none.
TQvxIntrinsicProperty* WrappedPropertyIn(TIPStagedWrapper* AWrapper, TQvxBasePhase* APhase) {
  TStagedUserFeature* owner = AWrapper->StagedOwner();
  if (owner && APhase) return owner->GetStagedIntrinsicPropertyByName_Read(AWrapper->Name(), APhase);
  if (TQvxUserFeature* parent = owner ? owner->GetParentFeature() : nullptr)
    return parent->GetIntrinsicPropertyByName(AWrapper->Name());
  return nullptr;
}
}  // namespace access_strategy_ip_model

// ---------------------------------------------------------------------------
// TASIP_Model

const TASIP_Model& TASIP_Model::GetASIP_Model_ForIP(const TQvxIntrinsicProperty* AIP) {
  const TASIP_Model& fallback = StaticClassType();
  const TAccessStrategyIP_Virtual* own = AIP ? AIP->AccessStrategyClass() : nullptr;
  if (own && own->InheritsFrom(fallback)) return static_cast<const TASIP_Model&>(*own);
  return fallback;
}

TQvxBasePhase* TASIP_Model::PhaseOf(TObject* APhase) {
  if (!APhase) return nullptr;
  auto* phase = dynamic_cast<TQvxBasePhase*>(APhase);
  if (!phase) throw EInvalidCast("Invalid class typecast");
  return phase;
}

int TASIP_Model::DoCompareValueInPhase(TQvxIntrinsicProperty* AIP, const TVarRec& AVarRec, TQvxBasePhase*) const {
  return DoCompareValue(AIP, AVarRec);
}

TVarRec TASIP_Model::DoGetValueInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase*) const { return DoGetValue(AIP); }

std::string TASIP_Model::DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const {
  TQuantityType discarded = qtDummy;
  return DoGetValueTextInPhase(AIP, APhase, discarded);
}

std::string TASIP_Model::DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase,
                                               TQuantityType& AQuantityType) const {
  if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(AIP)) {
    TQvxIntrinsicProperty* target = access_strategy_ip_model::WrappedPropertyIn(wrapper, APhase);
    return target ? DoGetValueTextInPhase(target, APhase) : std::string();
  }
  auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(AIP);
  AQuantityType = withUnit ? withUnit->GetQuantityType() : qtDummy;
  return DoGetValueText(AIP);
}

std::string TASIP_Model::DoGetValueTextUsingUnit(TQvxIntrinsicProperty* AIP, const TUnit_Abstract* AUnit) const {
  if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(AIP); withUnit && AUnit)
    return FormatDoublePropertyWithUnit(*withUnit, AUnit, DefaultSignificantDigits);
  return DoGetValueText(AIP);
}

std::string TASIP_Model::DoGetValueTextUsingUnitInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase,
                                                        const TUnit_Abstract* AUnit) const {
  if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(AIP)) {
    TQvxIntrinsicProperty* target = access_strategy_ip_model::WrappedPropertyIn(wrapper, APhase);
    return target ? DoGetValueTextUsingUnitInPhase(target, APhase, AUnit) : std::string();
  }
  return DoGetValueTextUsingUnit(AIP, AUnit);
}

bool TASIP_Model::DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue, TQvxInterpreter_Virtual* AInterpreter,
                             TQvxBasePhase* APhase) const {
  const bool rename = AIP->Name() == "Name";
  TConstArray parameters;
  parameters.reserve(3);
  if (rename) {
    parameters.emplace_back(static_cast<TObject*>(AIP->Owner()));
  } else {
    parameters.emplace_back(static_cast<TObject*>(AIP));
    if (PropertyTakesPhase(AIP) && APhase) parameters.emplace_back(static_cast<TObject*>(APhase));
  }
  if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(AIP))
    parameters.push_back(DoGetPresentationValue(withUnit, AValue, AInterpreter));
  else parameters.push_back(AValue);
  const TCommandName& command =
      rename ? TQvxInterpreter_Virtual::CommandRename() : TQvxInterpreter_Virtual::CommandSet();
  return RunCommand(AInterpreter, command.Name, parameters, rename);
}

bool TASIP_Model::DoGetIsValidForReadingInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase*) const {
  return DoGetIsValidForReading(AIP);
}

bool TASIP_Model::DoGetIsValidForWritingInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase*) const {
  return DoGetIsValidForWriting(AIP);
}

bool TASIP_Model::GetIsValidForReading(TObject* AIntrinsicProperty, TObject* APhase) const {
  TQvxIntrinsicProperty* property = CheckedProperty(AIntrinsicProperty);
  return property && DoGetIsValidForReadingInPhase(property, PhaseOf(APhase));
}

bool TASIP_Model::GetIsValidForWriting(TObject* AIntrinsicProperty, TObject* APhase) const {
  TQvxIntrinsicProperty* property = CheckedProperty(AIntrinsicProperty);
  return property && DoGetIsValidForWritingInPhase(property, PhaseOf(APhase));
}

int TASIP_Model::CompareValue(TObject* AIntrinsicProperty, const TVarRec& AVarRec, TObject* APhase) const {
  return DoCompareValueInPhase(RequiredProperty(AIntrinsicProperty), AVarRec, PhaseOf(APhase));
}

TVarRec TASIP_Model::GetValue(TObject* AIntrinsicProperty, TObject* APhase) const {
  return DoGetValueInPhase(RequiredProperty(AIntrinsicProperty), PhaseOf(APhase));
}

std::string TASIP_Model::GetValueText(TObject* AIntrinsicProperty, TObject* APhase) const {
  return DoGetValueTextInPhase(RequiredProperty(AIntrinsicProperty), PhaseOf(APhase));
}

std::string TASIP_Model::GetValueText(TObject* AIntrinsicProperty, TObject* APhase,
                                      TQuantityType& AQuantityType) const {
  return DoGetValueTextInPhase(RequiredProperty(AIntrinsicProperty), PhaseOf(APhase), AQuantityType);
}

std::string TASIP_Model::GetValueTextUsingUnit(TObject* AIntrinsicProperty, TObject* APhase,
                                               const TUnit_Abstract* AUnit) const {
  return DoGetValueTextUsingUnitInPhase(RequiredProperty(AIntrinsicProperty), PhaseOf(APhase), AUnit);
}

bool TASIP_Model::SetValue(TObject* AIntrinsicProperty, const TVarRec& AValue, TObject* AInterpreter,
                           TObject* APhase) const {
  TQvxIntrinsicProperty* property = RequiredProperty(AIntrinsicProperty);
  if (!AInterpreter) throw EArgumentNilException("No command interpreter given");
  auto* interpreter = dynamic_cast<TQvxInterpreter_Virtual*>(AInterpreter);
  if (!interpreter) throw EInvalidCast("Invalid class typecast");
  return DoSetValue(property, AValue, interpreter, PhaseOf(APhase));
}

// ---------------------------------------------------------------------------
// TASIP_StagedUF

TQvxIntrinsicProperty* TASIP_StagedUF::ResolveIPForPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const {
  if (!APhase || !AIP) return AIP;
  if (auto* wrapper = dynamic_cast<TIPStagedWrapper*>(AIP)) return wrapper->GetPropForPhaseIfInitialized_Read(APhase);
  if (auto* state = dynamic_cast<TSIPsState*>(AIP->Owner())) return state->GetIntrinsicPropertyByName(AIP->Name());
  throw Exception(Format("Unexpected IP type: %s owned by %s",
                         {AIP->Name(), AIP->Owner() ? AIP->Owner()->ClassName() : std::string("nil")}));
}

TVarRec TASIP_StagedUF::DoGetValueInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const {
  TQvxIntrinsicProperty* resolved = ResolveIPForPhase(AIP, APhase);
  return resolved ? TASIP_Model::DoGetValueInPhase(resolved, APhase) : TVarRec(nullptr);
}

std::string TASIP_StagedUF::DoGetValueTextInPhase(TQvxIntrinsicProperty* AIP, TQvxBasePhase* APhase) const {
  TQvxIntrinsicProperty* resolved = ResolveIPForPhase(AIP, APhase);
  return resolved ? TASIP_Model::DoGetValueTextInPhase(resolved, APhase) : std::string();
}

bool TASIP_StagedUF::DoSetValue(TQvxIntrinsicProperty* AIP, const TVarRec& AValue,
                                TQvxInterpreter_Virtual* AInterpreter, TQvxBasePhase* APhase) const {
  TConstArray parameters;
  parameters.reserve(3);
  parameters.emplace_back(static_cast<TObject*>(AIP));
  parameters.emplace_back(static_cast<TObject*>(APhase));
  auto* wrapper = dynamic_cast<TIPStagedWrapper*>(AIP);
  TQvxIntrinsicProperty* phaseProperty = wrapper ? wrapper->GetPropForPhase_Read(APhase) : nullptr;
  if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(phaseProperty))
    parameters.push_back(DoGetPresentationValue(withUnit, AValue, AInterpreter));
  else parameters.push_back(AValue);
  return RunCommand(AInterpreter, TQvxInterpreter_Virtual::CommandSet().Name, parameters, true);
}

}  // namespace qvx
