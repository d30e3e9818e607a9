// A material written as one line of text (what the material forms' "Copy"
// puts on the clipboard) and the reader that builds a material back from it.
//
// The line is the create command of the material's class followed by the
// root parameter group and the material's snapshot (its non-default values, in
// the order they apply), values in internal units:
//
//   _soilmat "RootAPG" "SoilMX_RootAPG_MohrCoulomb" "Identification" "Sand" "gammaUnsat" 17000 ...
//
// The reader accepts a line of that shape only: texts, numbers, True/False,
// brackets and commas after the command word; it builds a fresh material of
// the class and group and applies the pairs one by one (a value may open the
// properties the next ones set) through the command language's
// "setproperties" in a private object space, so nothing of the project is
// reached. A line whose values name objects (an identifier, say) is refused. Registered in the text converter registry
// by the material views' start (RegisterMaterialXDefinitionTextReader).
#pragma once

#include <memory>
#include <string>

#include "materials/framework/commands/MaterialXValuesToCommandGenerator.h"

namespace qvx {

// The definition line of the material; the handler's exception for a class without create command.
std::string MaterialXDefinitionText(TQvxMaterialX* AMaterialX);

class TMaterialXDefinitionTextReader : public TTextToMaterialXValuesConverter {
public:
  // Whether the text is a definition line: a create command word, then "RootAPG" and a text.
  static bool Supports(const std::string& AText);
  // Null for a line that does not give a material (unknown group, a value refused, a malformed list).
  QvxPtr<TQvxMaterialX> ConvertToMaterialX(const std::string& AText, const TPropertyQueryFunc& APropertyQueryFunc,
                                           const TMaterialModifierProc& AMaterialModifierProc) override;
  // The snapshot of the built material; null as above.
  std::unique_ptr<TMaterialXValues> ConvertToMaterialXValues(const std::string& AText,
                                                             const TPropertyQueryFunc& APropertyQueryFunc) override;
};

// The reader's class, and its place in the registry (a second registration does nothing).
const TTextToMaterialXValuesConverterClass& MaterialXDefinitionTextReaderClass();
void RegisterMaterialXDefinitionTextReader();
void UnregisterMaterialXDefinitionTextReader();

}  // namespace qvx
