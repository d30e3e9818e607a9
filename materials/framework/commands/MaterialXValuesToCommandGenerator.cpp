/*
 * Turns a material snapshot into the text of a create or a set-properties command, and keeps the
 * list of classes that read materials back from text. Both generators unpack the snapshot's pairs
 * into one flat parameter array and leave quoting and layout to the command text builder; the
 * overloads without a builder pass the interpreter's. The reader list is separate state, shared by
 * the whole process, and lookups walk it from its oldest entry.
 */
#include "materials/framework/commands/MaterialXValuesToCommandGenerator.h"

#include <algorithm>

#include "commands/QvxCommandText.h"
#include "materials/framework/commands/MaterialXCommandHandler.h"
#include "materials/framework/commands/MaterialXValues.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

// The list is built on first use, so a class that registers itself during static initialisation
// finds it ready, whichever source file is initialised first.
std::vector<const TTextToMaterialXValuesConverterClass*>& ConverterClasses() {
  static std::vector<const TTextToMaterialXValuesConverterClass*> classes;
  return classes;
}

const TCommandName& SetPropertiesName() {
  static const TCommandName name{"setproperties", "", ""};
  return name;
}

}  // namespace

std::string TMaterialXValuesToCommandGenerator::GenerateCreateCommand(const TMaterialXValues& AMaterialXValues) {
  return GenerateCreateCommand(AMaterialXValues, InterpreterCommandText());
}

std::string TMaterialXValuesToCommandGenerator::GenerateCreateCommand(const TMaterialXValues& AMaterialXValues,
                                                                      const TCommandTextBuilder& AInterpreter) {
  // Tested before the command name is looked up: an empty snapshot gives empty text even for a
  // class whose name lookup would raise.
  if (AMaterialXValues.ParameterValuePairList().Count() == 0) return {};
  const std::string name = TMaterialXMaterialCommandHandler::GetCreateCommandName(AMaterialXValues.MaterialClass());
  TConstArray parameters;
  AMaterialXValues.ParameterValuePairList().ConvertToParameterArray(parameters);
  return AInterpreter.MakeCommandText(name, parameters);
}

std::string TMaterialXValuesToCommandGenerator::GenerateSetPropertiesCommand(TQvxMaterialX* AMaterialX,
                                                                             const TMaterialXValues& AMaterialXValues) {
  return GenerateSetPropertiesCommand(AMaterialX, AMaterialXValues, InterpreterCommandText());
}

std::string TMaterialXValuesToCommandGenerator::GenerateSetPropertiesCommand(TQvxMaterialX* AMaterialX,
                                                                             const TMaterialXValues& AMaterialXValues,
                                                                             const TCommandTextBuilder& AInterpreter) {
  if (AMaterialXValues.ParameterValuePairList().Count() == 0) return {};
  TConstArray pairs;
  AMaterialXValues.ParameterValuePairList().ConvertToParameterArray(pairs);
  TConstArray parameters;
  // One slot more than the pairs, for the material that goes in front of them.
  parameters.reserve(pairs.size() + 1);
  parameters.push_back(TVarRec(static_cast<TObject*>(AMaterialX)));
  parameters.insert(parameters.end(), pairs.begin(), pairs.end());
  return AInterpreter.MakeCommandText(SetPropertiesName().Name, parameters);
}

void TTextToMaterialXValuesConverterRegistry::RegisterConverterClass(
    const TTextToMaterialXValuesConverterClass* AConverterClass) {
  if (!AConverterClass) return;
  auto& classes = ConverterClasses();
  // Compares addresses, not names: two class objects with equal ClassName() can both be
  // registered.
  if (std::find(classes.begin(), classes.end(), AConverterClass) != classes.end())
    throw Exception(Format("Cannot register the same converter class twice: %s", {AConverterClass->ClassName()}));
  // Only the pointer is kept, so the class object has to live until it is unregistered.
  classes.push_back(AConverterClass);
}

void TTextToMaterialXValuesConverterRegistry::UnregisterConverterClass(
    const TTextToMaterialXValuesConverterClass* AConverterClass) {
  auto& classes = ConverterClasses();
  // The remaining classes keep their order, and a class that was not registered changes nothing.
  classes.erase(std::remove(classes.begin(), classes.end(), AConverterClass), classes.end());
}

const TTextToMaterialXValuesConverterClass* TTextToMaterialXValuesConverterRegistry::GetConverterClassByText(
    const std::string& AText) {
  // When two classes support the same text, the one registered earlier wins, so a narrow format
  // belongs before a broad one.
  for (const TTextToMaterialXValuesConverterClass* kind : ConverterClasses())
    if (kind->Supports(AText)) return kind;
  return nullptr;
}

}  // namespace qvx
