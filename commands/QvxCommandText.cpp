#include "commands/QvxCommandText.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "commands/QvxAccessorTools.h"
#include "core/NumberFormat.h"
#include "core/QvxOLStringConstants.h"
#include "objects/AccessStrategyIP_Virtual.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxCommands.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/QvxUserFeatures.h"
#include "commands/QvxCommandParameters.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

// Below this a floating value counts as integral.
constexpr double IntegralFractionTolerance = 1e-12;
// The exponent form that reads back integral values beyond 32 bits exactly.
constexpr int ExactExponentPrecision = 18;
constexpr int ExactExponentDigits = 3;

[[noreturn]] void RaiseUnknownKind(TVarRecKind AKind) {
  throw Exception(Format("MakeCommandText: unknown VType encountered (%d)!", {static_cast<int>(AKind)}));
}

bool IsInt32Text(const std::string& AText) {
  if (AText.empty() || AText.size() > 11) return false;
  std::size_t i = AText[0] == '-' ? 1 : 0;
  if (i == AText.size()) return false;
  std::int64_t value = 0;
  for (; i < AText.size(); ++i) {
    if (AText[i] < '0' || AText[i] > '9') return false;
    value = value * 10 + (AText[i] - '0');
  }
  if (AText[0] == '-') value = -value;
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

std::string FloatToCommandText(double AValue) {
  std::string text = FloatToStrInvariant(AValue);
  double integral = 0;
  if (!IsInt32Text(text) && std::isfinite(AValue) &&
      std::fabs(std::modf(AValue, &integral)) < IntegralFractionTolerance)
    text = FloatToStrFInvariant(AValue, ffExponent, ExactExponentPrecision, ExactExponentDigits);
  return text;
}

}  // namespace

std::string TCommandTextBuilder::MakeCommandText(const std::string& ACommand,
                                                 std::span<const TVarRec> AParameters) const {
  std::string text = ACommand.starts_with('_') ? ACommand : "_" + ACommand;
  for (const TVarRec& parameter : AParameters) {
    text += ParameterSeparator();
    text += VarRecToCommandText(parameter);
  }
  return text;
}

std::string TCommandTextBuilder::VarRecToCommandText(const TVarRec& AValue) const {
  switch (AValue.VType()) {
    case TVarRecKind::vkInteger: return std::to_string(AValue.VInteger());
    case TVarRecKind::vkInt64: return std::to_string(AValue.VInt64());
    case TVarRecKind::vkBoolean: return AValue.VBoolean() ? "True" : "False";
    case TVarRecKind::vkChar: return QuoteText(std::string(1, AValue.VChar()));
    case TVarRecKind::vkExtended: return FloatToCommandText(AValue.VExtended());
    case TVarRecKind::vkObject: return ObjectToCommandText(AValue.VObject());
    case TVarRecKind::vkShortString:
    case TVarRecKind::vkPChar:
    case TVarRecKind::vkPWideChar:
    case TVarRecKind::vkAnsiString:
    case TVarRecKind::vkWideString:
    case TVarRecKind::vkUnicodeString: return QuoteText(AValue.VString());
    case TVarRecKind::vkVariant: {
      // Written by the kind of value it holds.
      const TVarRec::Payload& payload = AValue.Value();
      if (const auto* text = std::get_if<std::string>(&payload)) return QuoteText(*text);
      if (const auto* number = std::get_if<double>(&payload)) return FloatToCommandText(*number);
      if (const auto* flag = std::get_if<bool>(&payload)) return *flag ? "True" : "False";
      if (const auto* integer = std::get_if<std::int32_t>(&payload)) return std::to_string(*integer);
      if (const auto* integer64 = std::get_if<std::int64_t>(&payload)) return std::to_string(*integer64);
      if (const auto* object = std::get_if<TObject*>(&payload)) return ObjectToCommandText(*object);
      RaiseUnknownKind(AValue.VType());
    }
    default: RaiseUnknownKind(AValue.VType());
  }
}

std::string TCommandTextBuilder::ObjectToCommandName(TObject* AObject) const {
  auto* object = dynamic_cast<TQvxObject*>(AObject);
  if (!object) throw Exception(Format("Cannot handle objects of class %s", {AObject ? AObject->ClassName() : "nil"}));
  return object->GetName();
}

std::string TCommandTextBuilder::ObjectToCommandText(TObject* AObject) const {
  if (auto* property = dynamic_cast<TQvxIntrinsicProperty*>(AObject)) {
    TAccessStrategyIPClass strategy = property->AccessStrategyClass();
    if (!strategy) strategy = GetDefaultAccessStrategy();
    if (strategy) return strategy->GetAsCommandParam(property);
  }
  if (!dynamic_cast<TQvxObject*>(AObject))
    throw Exception(Format("Cannot handle objects of class %s", {AObject ? AObject->ClassName() : "nil"}));
  return ObjectToCommandName(AObject);
}

std::string TInterpreterCommandTextBuilder::ObjectToCommandName(TObject* AObject) const {
  if (AObject && TObjectAccessors::GetAccessorFor(AObject))
    return TObjectAccessors::GetAccessorFor(AObject)->GetCommandsCompatibleObjectName(AObject);
  return TCommandTextBuilder::ObjectToCommandName(AObject);
}

std::string TInterpreterCommandTextBuilder::ObjectToCommandText(TObject* AObject) const {
  if (auto* feature = dynamic_cast<TQvxUserFeature*>(AObject)) {
    if (TQvxUserFeatureAccessStrategyClass strategy = feature->AccessStrategyClass())
      return strategy->GetNameForCommand(feature);
    return TAccessorTools::GetCommandsCompatibleObjectName(feature);
  }
  if (auto* list = dynamic_cast<TCommandParameterList*>(AObject)) {
    std::string text = "(";
    const TConstArray values = ParameterValues(*list);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) text += ParameterSeparator();
      text += VarRecToCommandText(values[i]);
    }
    return text + ")";
  }
  return TCommandTextBuilder::ObjectToCommandText(AObject);
}

const TCommandTextBuilder& BaseCommandText() {
  static const TCommandTextBuilder builder;
  return builder;
}

const TInterpreterCommandTextBuilder& InterpreterCommandText() {
  static const TInterpreterCommandTextBuilder builder;
  return builder;
}

TConstArray ParameterValues(const TCommandParameterList& AParameters) {
  TConstArray values;
  values.reserve(static_cast<std::size_t>(AParameters.Count()));
  for (int i = 0; i < AParameters.Count(); ++i) {
    const auto* parameter = dynamic_cast<const TComParWithVarRec*>(AParameters.GetItem(i));
    if (!parameter) throw EInvalidCast("Invalid class typecast");
    values.push_back(parameter->AsVarRec());
  }
  return values;
}

bool IsUniqueDefaultTarget(TObject* ATarget, const std::string& ACommand, std::span<TObject* const> ADefaultObjects) {
  if (!ATarget) return false;
  const std::string name = StripLeadingUnderscore(ACommand);
  bool isDefault = false;
  int supporting = 0;
  for (TObject* object : ADefaultObjects) {
    if (object == ATarget) isDefault = true;
    const TBaseObjectAccessor* accessor = object ? TObjectAccessors::GetAccessorFor(object) : nullptr;
    if (accessor && accessor->HasCommandByName(name)) ++supporting;
  }
  return isDefault && supporting == 1;
}

std::string MakeCommandTextForTarget(const std::string& ACommand, TObject* ATarget,
                                     std::span<const TVarRec> AParameters, std::span<TObject* const> ADefaultObjects) {
  TConstArray arguments;
  arguments.reserve(AParameters.size() + 1);
  if (ATarget && !IsUniqueDefaultTarget(ATarget, ACommand, ADefaultObjects)) arguments.emplace_back(ATarget);
  arguments.insert(arguments.end(), AParameters.begin(), AParameters.end());
  return InterpreterCommandText().MakeCommandText(ACommand, arguments);
}

std::string MakeCommandTextForTarget(const std::string& ACommand, TObject* ATarget,
                                     const TCommandParameterList& AParameters,
                                     std::span<TObject* const> ADefaultObjects) {
  const TConstArray values = ParameterValues(AParameters);
  return MakeCommandTextForTarget(ACommand, ATarget, values, ADefaultObjects);
}

}  // namespace qvx
