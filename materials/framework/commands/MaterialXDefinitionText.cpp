#include "materials/framework/commands/MaterialXDefinitionText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxCommandText.h"
#include "commands/QvxInterpreter.h"
#include "commands/QvxTokenizer.h"
#include "core/UniqueID.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/commands/MaterialXCommandHandler.h"
#include "materials/framework/commands/MaterialXValues.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXPersisters.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "storage/BaseObjectPersisters.h"

namespace qvx {

namespace material_x_definition_text {

constexpr const char* kRootGroupName = "RootAPG";
// The name the material being built goes by in its private object space.
constexpr const char* kBuiltName = "PastedMaterial";

const TQvxMaterialXClass* const* materialClasses() {
  static const TQvxMaterialXClass* const classes[] = {&TQvxSoilMaterialX::StaticClassType(),
                                                      &TQvxGeogridMaterialX::StaticClassType(),
                                                      &TQvxEmbeddedBeamMaterialX::StaticClassType(),
                                                      &TQvxCableMaterialX::StaticClassType(),
                                                      &TQvxAnchorMaterialX::StaticClassType(),
                                                      &TQvxBeamMaterialX::StaticClassType(),
                                                      &TQvxPlateMaterialX::StaticClassType(),
                                                      &TQvxDiscontinuityMaterialX::StaticClassType(),
                                                      nullptr};
  return classes;
}

bool sameWord(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

// The class whose create command the word names ("_" in front or not); null for any other word.
const TQvxMaterialXClass* classOfCommand(std::string AWord) {
  if (!AWord.empty() && AWord.front() == '_') AWord.erase(0, 1);
  for (const TQvxMaterialXClass* const* kind = materialClasses(); *kind; ++kind)
    if (sameWord(AWord, TMaterialXMaterialCommandHandler::GetCreateCommandName(*kind))) return *kind;
  return nullptr;
}

// A definition line taken apart: its class, its root group's type name and where each of its pairs lies.
struct TDefinitionLine {
  const TQvxMaterialXClass* MaterialClass = nullptr;
  std::string RootGroup;
  // Each pair's bytes: the name, then its value (a bracketed list, a signed number or one literal).
  std::vector<std::pair<std::size_t, std::size_t>> Pairs;
};

// Whether the token may stand in a value: a literal, True or False, a square or round bracket, a comma or a
// minus sign.
bool isValueToken(const TTokenData* AData) {
  switch (AData->Kind()) {
    case tdkInteger:
    case tdkDouble:
    case tdkText:
    case tdkComma:
    case tdkMinus: return true;
    case tdkBracket: return static_cast<const TTokenDataOperandBracket*>(AData)->BracketType() != btCurly;
    case tdkIdentifier: {
      const std::string& word = static_cast<const TTokenDataIdentifier*>(AData)->Identifier();
      return sameWord(word, "True") || sameWord(word, "False");
    }
    default: return false;
  }
}

// The line when the text is one: after the command word and the root group, pairs of a quoted name and a
// value made of value tokens only; nothing else. The tokenizer's work grows with the text's length, and so
// does this walk.
bool parseLine(const std::string& AText, TDefinitionLine& ALine) {
  if (AText.find_first_of("\r\n") != std::string::npos) return false;
  const TReservedWordList none;
  const TQvxTokenizer tokens(AText, &none);
  if (tokens.HasError() || tokens.TokenCount() < 3) return false;
  const auto* command = dynamic_cast<const TTokenDataIdentifier*>(tokens.GetToken(0).Data());
  const auto* groupName = dynamic_cast<const TTokenDataText*>(tokens.GetToken(1).Data());
  const auto* group = dynamic_cast<const TTokenDataText*>(tokens.GetToken(2).Data());
  if (!command || !groupName || !group || groupName->Text() != kRootGroupName) return false;
  ALine.MaterialClass = classOfCommand(command->Identifier());
  if (!ALine.MaterialClass) return false;
  const int count = tokens.TokenCount();
  for (int i = 0; i < count; ++i)
    if (!tokens.GetToken(i).Data()) return false;
  int i = 3;
  while (i < count) {
    const TQvxToken& name = tokens.GetToken(i);
    if (name.Data()->Kind() != tdkText || ++i >= count) return false;
    // The value: a bracketed list up to its closing bracket, a minus sign with its number, or one literal.
    int depth = 0;
    do {
      const TTokenData* data = tokens.GetToken(i).Data();
      if (!isValueToken(data)) return false;
      if (data->Kind() == tdkBracket) depth += static_cast<const TTokenDataOperandBracket*>(data)->IsOpen() ? 1 : -1;
      if (depth < 0) return false;
      const bool sign = data->Kind() == tdkMinus;
      ++i;
      if (depth == 0 && !sign) break;
    } while (i < count);
    if (depth != 0) return false;
    const TQvxToken& last = tokens.GetToken(i - 1);
    ALine.Pairs.emplace_back(name.TextOffset(), last.TextOffset() + last.TextLength() - name.TextOffset());
  }
  ALine.RootGroup = group->Text();
  return true;
}

}  // namespace material_x_definition_text

using namespace material_x_definition_text;

std::string MaterialXDefinitionText(TQvxMaterialX* AMaterialX) {
  if (!AMaterialX) return {};
  TConstArray parameters{TVarRec(std::string(kRootGroupName)), TVarRec(ClassToTypeName(AMaterialX->RootAPGClass()))};
  TConstArray pairs;
  {
    // The snapshot's values in internal units, whatever units the user looks at them in.
    TSystemOfUnits internal;
    const TSystemOfUnitsQueryFunctionRegistration units{[&internal](TObject*) { return &internal; },
                                                        TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
    TMaterialXMaterialCommandHandler::SaveAsParameters(AMaterialX, pairs);
  }
  parameters.insert(parameters.end(), pairs.begin(), pairs.end());
  return BaseCommandText().MakeCommandText(
      TMaterialXMaterialCommandHandler::GetCreateCommandName(&AMaterialX->MaterialXClassType()), parameters);
}

bool TMaterialXDefinitionTextReader::Supports(const std::string& AText) {
  TDefinitionLine line;
  return parseLine(AText, line);
}

QvxPtr<TQvxMaterialX> TMaterialXDefinitionTextReader::ConvertToMaterialX(
    const std::string& AText, const TPropertyQueryFunc& APropertyQueryFunc,
    const TMaterialModifierProc& AMaterialModifierProc) {
  TDefinitionLine line;
  if (!parseLine(AText, line)) return nullptr;
  QvxPtr<TQvxMaterialX> result;
  try {
    const auto* root =
        static_cast<const TMXAssociatedParameterGroupClass*>(THPQvxMaterialX::RootAPGFromText(line.RootGroup));
    if (!root) return nullptr;
    // The values are internal: the command language reads them as they stand while the material is built.
    TSystemOfUnits internal;
    const TSystemOfUnitsQueryFunctionRegistration units{[&internal](TObject*) { return &internal; },
                                                        TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
    TUniqueIDRegister ids;
    TQvxObjectManager space(&ids);
    QvxPtr<TQvxMaterialX> built =
        TMaterialXFactory::CreateMaterialXOfClass(&space, kBuiltName, line.MaterialClass, root, APropertyQueryFunc);
    // One pair at a time: a value may open the properties the next ones set.
    TCommandHistory successful;
    TCommandHistory all;
    TQvxInterpreter interpreter(&space, std::span<TObject* const>(), &successful, &all);
    const std::string command = std::string("_setproperties ") + kBuiltName + " ";
    bool applied = true;
    for (const auto& [offset, length] : line.Pairs) {
      std::int32_t position = 0;
      std::string message;
      std::string comments;
      if (!interpreter.Interpret(command + AText.substr(offset, length), position, message, comments)) {
        applied = false;
        break;
      }
    }
    if (applied) {
      result = TMaterialXFactory::CreateCopy(nullptr, built.get());
      result->SetPropertyQueryFunc(APropertyQueryFunc);
    }
    built.reset();
  } catch (const Exception&) {
    return nullptr;
  }
  if (result && AMaterialModifierProc) AMaterialModifierProc(result.get());
  return result;
}

std::unique_ptr<TMaterialXValues> TMaterialXDefinitionTextReader::ConvertToMaterialXValues(
    const std::string& AText, const TPropertyQueryFunc& APropertyQueryFunc) {
  QvxPtr<TQvxMaterialX> material = ConvertToMaterialX(AText, APropertyQueryFunc, nullptr);
  if (!material) return nullptr;
  return TMaterialXValuesConverter::ConvertMaterial(material.get());
}

const TTextToMaterialXValuesConverterClass& MaterialXDefinitionTextReaderClass() {
  static const TTextToMaterialXValuesConverterClassOf<TMaterialXDefinitionTextReader> kind(
      "TMaterialXDefinitionTextReader");
  return kind;
}

void RegisterMaterialXDefinitionTextReader() {
  UnregisterMaterialXDefinitionTextReader();
  TTextToMaterialXValuesConverterRegistry::RegisterConverterClass(&MaterialXDefinitionTextReaderClass());
}

void UnregisterMaterialXDefinitionTextReader() {
  TTextToMaterialXValuesConverterRegistry::UnregisterConverterClass(&MaterialXDefinitionTextReaderClass());
}

}  // namespace qvx
