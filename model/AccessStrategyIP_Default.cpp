#include "model/AccessStrategyIP_Default.h"

#include "core/NumberFormat.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/QvxInterpreter_Virtual.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"

namespace qvx {

const TASIP_Default& TASIP_Default::ValueStrategyOf(const TQvxIntrinsicProperty* AIntrinsicProperty) {
  const TASIP_Default& fallback = StaticClassType();
  if (!AIntrinsicProperty) return fallback;
  const TAccessStrategyIP_Virtual* own = AIntrinsicProperty->AccessStrategyClass();
  if (own && own->InheritsFrom(fallback)) return static_cast<const TASIP_Default&>(*own);
  return fallback;
}

bool TASIP_Default::DoGetIsValidForReading(TQvxIntrinsicProperty*) const { return true; }

bool TASIP_Default::DoGetIsValidForWriting(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  return !AIntrinsicProperty->ReadOnly();
}

bool TASIP_Default::DoGetChildrenArePublished(TQvxIntrinsicProperty*) const { return true; }

std::string TASIP_Default::DoGetAsCommandParam(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AIntrinsicProperty);
  return accessor ? accessor->GetCommandsCompatibleObjectName(AIntrinsicProperty) : std::string();
}

TVarRec TASIP_Default::DoGetPresentationValue(TIPDoubleWithUnit* ADoubleProperty, const TVarRec& AValue,
                                              TObject* APresentationContext) const {
  double value = 0.0;
  switch (AValue.VType()) {
    case TVarRecKind::vkExtended: value = AValue.VExtended(); break;
    case TVarRecKind::vkInteger: value = AValue.VInteger(); break;
    case TVarRecKind::vkInt64: value = static_cast<double>(AValue.VInt64()); break;
    default: return AValue;
  }
  const TSystemOfUnits* units = TSystemOfUnitsQueryFunctionsRegistry::GetSystemOfUnits(APresentationContext);
  const TUnit_Abstract* unit = units->GetUnit(ADoubleProperty->GetQuantityType());
  return TVarRec(unit ? unit->ToPresentation(value) : value);
}

int TASIP_Default::DoCompareValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AVarRec) const {
  return AIntrinsicProperty->CompareValue(AVarRec);
}

TVarRec TASIP_Default::DoGetValue(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  TVarRec result;
  if (!AIntrinsicProperty->SaveValue(result)) throw Exception(ClassName() + ".DoGetValue called with wrong var type");
  return result;
}

std::string TASIP_Default::DoGetValueText(TQvxIntrinsicProperty* AIntrinsicProperty) const {
  if (const auto* boolean = dynamic_cast<const TIPBoolean*>(AIntrinsicProperty))
    return boolean->GetValue() ? "True" : "False";
  if (const auto* text = dynamic_cast<const TIPText*>(AIntrinsicProperty)) return text->GetValue();
  if (const auto* enumeration = dynamic_cast<const TIPEnumeration*>(AIntrinsicProperty))
    return enumeration->StrValueOriginal();
  if (const auto* integer = dynamic_cast<const TIPInteger*>(AIntrinsicProperty))
    return Format("%d", {integer->GetValue()});
  if (const auto* number = dynamic_cast<const TIPDouble*>(AIntrinsicProperty))
    return FloatToTextDefault(number->GetValue());
  if (const auto* reference = dynamic_cast<const TIPQvxObject*>(AIntrinsicProperty)) {
    const TQvxObject* object = reference->GetValue();
    return object ? object->Name() : "<not assigned>";
  }
  return std::string();
}

bool TASIP_Default::RunCommand(TQvxInterpreter_Virtual* AInterpreter, const std::string& ACommand,
                               const TConstArray& AParameters, bool AAlwaysRun) {
  const std::string code = AInterpreter->MakeCommandText(ACommand, AParameters);
  if (!AAlwaysRun && !AInterpreter->PredictExecuteMaySucceed(code)) return false;
  return AInterpreter->Interpret(code);
}

bool TASIP_Default::DoSetValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AValue,
                               TQvxInterpreter_Virtual* AInterpreter) const {
  const bool rename = AIntrinsicProperty->Name() == "Name";
  const TCommandName& command =
      rename ? TQvxInterpreter_Virtual::CommandRename() : TQvxInterpreter_Virtual::CommandSet();
  TConstArray parameters;
  parameters.reserve(2);
  if (rename) parameters.emplace_back(static_cast<TObject*>(AIntrinsicProperty->Owner()));
  else parameters.emplace_back(static_cast<TObject*>(AIntrinsicProperty));
  if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(AIntrinsicProperty))
    parameters.push_back(DoGetPresentationValue(withUnit, AValue, AInterpreter));
  else parameters.push_back(AValue);
  return RunCommand(AInterpreter, command.Name, parameters, rename);
}

TQvxIntrinsicProperty* TASIP_Default::RequiredProperty(TObject* AIntrinsicProperty) const {
  TQvxIntrinsicProperty* property = CheckedProperty(AIntrinsicProperty);
  if (!property) throw EArgumentNilException("No intrinsic property given");
  return property;
}

TVarRec TASIP_Default::GetValue(TObject* AIntrinsicProperty) const {
  return DoGetValue(RequiredProperty(AIntrinsicProperty));
}

std::string TASIP_Default::GetValueText(TObject* AIntrinsicProperty) const {
  return DoGetValueText(RequiredProperty(AIntrinsicProperty));
}

int TASIP_Default::CompareValue(TQvxIntrinsicProperty* AIntrinsicProperty, const TVarRec& AVarRec) const {
  return DoCompareValue(RequiredProperty(AIntrinsicProperty), AVarRec);
}

bool TASIP_Default::SetValue(TObject* AIntrinsicProperty, const TVarRec& AValue, TObject* AInterpreter) const {
  TQvxIntrinsicProperty* property = RequiredProperty(AIntrinsicProperty);
  if (!AInterpreter) throw EArgumentNilException("No command interpreter given");
  auto* interpreter = dynamic_cast<TQvxInterpreter_Virtual*>(AInterpreter);
  if (!interpreter) throw EInvalidCast("Invalid class typecast");
  return DoSetValue(property, AValue, interpreter);
}

void InitializeAccessStrategyIP_Default() { RegisterDefaultAccessStrategy(&TASIP_Default::StaticClassType(), false); }

}  // namespace qvx
