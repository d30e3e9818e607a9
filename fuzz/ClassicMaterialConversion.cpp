// Classic material files (.MAT) through the conversion into framework
// materials: read by the binary-state reader, then each state converted in a
// 2D or 3D client (bit 0 of the first byte; the rest is the file). The reader
// either gives states or raises EClassicConversion naming the file; each of its
// problems names the file and a block; every state converts or raises one of
// the program's own exceptions; a converted material has the state's class and
// the framework material of its model or type.
//
// With QVX_CLASSIC_MATERIAL_SEEDS=<folder> in the environment the first run
// writes the seeds there: the fixture files of every classic material, 2D and 3D.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/structural/converters/ClassicConversion.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/ClassicMaterialFiles.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/StructuralMaterialsX.h"

namespace classic_material_conversion_fuzz {

void WriteSeeds(const std::string& AFolder) {
  for (int geometry = 0; geometry < 2; ++geometry) {
    const std::string file = AFolder + (geometry ? "/every_material_3d.MAT" : "/every_material_2d.MAT");
    qvx::test::WriteEveryClassicMaterialFile(file, geometry == 1);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(file, std::ios::binary) << static_cast<char>(geometry) << bytes;
  }
}

}  // namespace classic_material_conversion_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] {
    initializeMaterialFramework();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    static test::ScopedStructuralMaterialsX materials;
    RegisterMXConverterPolicies();
    if (const char* seeds = std::getenv("QVX_CLASSIC_MATERIAL_SEEDS"))
      classic_material_conversion_fuzz::WriteSeeds(seeds);
  });
  if (ASize == 0) return 0;
  test::ScopedMaterialXClient client((AData[0] & 1) ? mxcgt3D : mxcgt2D);
  const std::string file = fuzz::WriteTemporaryFile("project.MAT", AData + 1, ASize - 1);
  TClassicBinaryStateReader reader(file);
  TClassicBinaryStates states;
  try {
    states = reader.Read();
  } catch (const EClassicConversion& E) {
    if (E.Message().find(file) == std::string::npos) __builtin_trap();
    return 0;
  }
  for (const std::string& problem : reader.Problems())
    if (problem.find(file) == std::string::npos || problem.find("Block ") != 0) __builtin_trap();
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  const TMaterialXClassicConverter converter(&manager);
  for (const auto& state : states) {
    QvxPtr<TQvxMaterialX> material;
    try {
      material = converter.Convert(*state);
    } catch (const Exception&) {
      // No collection for the model or type, a value or table missing or of
      // another kind, a code no rule knows, a value outside its range.
      continue;
    }
    if (&material->MaterialXClassType() != state->MaterialClass()) __builtin_trap();
    const auto raise = [](const std::string& AMessage) { throw Exception(AMessage); };
    if (GetConversionMaterialXSubIdentifierOf(material.get(), raise) != state->MaterialSubIdentifier())
      __builtin_trap();
  }
  return 0;
}
