// A clipboard text pasted onto a material: whatever the text, the definition
// reader either refuses it or builds a material of one of the framework's
// classes, never raises, and a material it builds writes a definition line the
// reader takes again.
#include <string>

#include "commands/CommandsInit.h"
#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "materials/framework/commands/MaterialXDefinitionText.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/StructuralMaterialsX.h"

namespace material_x_definition_text_fuzz {

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

}  // namespace material_x_definition_text_fuzz

QVX_FUZZ_TARGET(MaterialXDefinitionText, AData, ASize) {
  using namespace qvx;
  using material_x_definition_text_fuzz::Check;
  // The soil and structural groups stay registered for the life of the process.
  fuzz::InitializeOnce([] {
    initializeCommands();
    initializeMaterialFramework();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    static test::ScopedStructuralMaterialsX materials;
  });
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  if (!TMaterialXDefinitionTextReader::Supports(text)) return 0;
  TMaterialXDefinitionTextReader reader;
  QvxPtr<TQvxMaterialX> material = reader.ConvertToMaterialX(text, nullptr, nullptr);
  if (!material) return 0;
  std::string again;
  try {
    again = MaterialXDefinitionText(material.get());
  } catch (const Exception&) {  // a value of the built material that cannot be computed, with a message
    return 0;
  }
  Check(TMaterialXDefinitionTextReader::Supports(again));
  return 0;
}
