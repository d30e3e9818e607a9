// Classic material files (.MAT) through the conversion into framework
// materials: read by the binary-state reader, then one state (the first byte's
// bits 1 to 7, modulo the count) converted in a 2D or 3D client (bit 0); the
// rest is the file. The reader either gives states or raises EClassicConversion
// naming the file; each of its problems names the file and a block; the state
// converts or raises one of the program's own exceptions; a converted material
// has the state's class and the framework material of its model or type, and
// regenerates its state through its providers (soils and structures) and
// compares it with the stored one.
//
// With QVX_CLASSIC_MATERIAL_SEEDS=<folder> in the environment the first run
// writes the seeds there: the fixture files of every classic material, 2D and 3D,
// and a file of cables and a discontinuity (this system's own blocks).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/structural/converters/ClassicConversion.h"
#include "materials/structural/converters/MaterialXConverterPolicyRegisters.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/ClassicMaterialFiles.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/StructuralMaterialsX.h"

namespace classic_material_conversion_fuzz {

// Each file with a first byte that picks a soil, then each structural set.
void WriteSeeds(const std::string& AFolder) {
  for (int geometry = 0; geometry < 2; ++geometry) {
    const std::string file = AFolder + "/contents.MAT";
    qvx::test::WriteEveryClassicMaterialFile(file, geometry == 1);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove(file.c_str());
    for (int material : {1, 18, 20, 23, 25, 27}) {
      const std::string seed = AFolder + "/every_material_" + (geometry ? "3d_" : "2d_") + std::to_string(material);
      std::ofstream(seed, std::ios::binary) << static_cast<char>(geometry | (material << 1)) << bytes;
    }
  }
  // An anchor, two cables and a discontinuity, regenerated from framework materials, with a first byte that
  // picks a cable and the discontinuity.
  qvx::test::ScopedMaterialXClient client(qvx::mxcgt2D);
  qvx::QvxPtr<qvx::TQvxMaterialX> made[] = {
      qvx::test::MakeAnchorX(qvx::mxsmtElastoplastic),
      qvx::test::MakeCableX(qvx::mxsmtElastic, qvx::test::TCableBondX::MultiLinear),
      qvx::test::MakeCableX(qvx::mxsmtElastoplastic, qvx::test::TCableBondX::Uniform),
      qvx::test::MakeDiscontinuityX(qvx::mxsmtMohrCoulomb)};
  std::vector<std::unique_ptr<qvx::TClassicBinaryState>> states;
  std::vector<const qvx::TClassicBinaryState*> pointers;
  for (const auto& material : made) {
    states.push_back(qvx::TMaterialXClassicConverter::Regenerate(material.get()));
    pointers.push_back(states.back().get());
  }
  const std::string file = AFolder + "/contents.MAT";
  qvx::test::WriteMaterialFile(file, qvx::test::ClassicFileOfStates(pointers, false));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(file.c_str());
  for (int material : {1, 3})
    std::ofstream(AFolder + "/cables_and_discontinuity_" + std::to_string(material), std::ios::binary)
        << static_cast<char>(material << 1) << bytes;
}

}  // namespace classic_material_conversion_fuzz

QVX_FUZZ_TARGET(ClassicMaterialConversion, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] {
    initializeMaterialFramework();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    static test::ScopedStructuralMaterialsX materials;
    RegisterMXConverterPolicies();
    RegisterDataProviderCollections();
    RegisterDataProvidersInternalData();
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
  if (states.empty()) return 0;
  const TClassicBinaryState& state = *states[static_cast<std::size_t>(AData[0] >> 1) % states.size()];
  QvxPtr<TQvxMaterialX> material;
  try {
    material = converter.Convert(state);
  } catch (const Exception&) {
    // No collection for the model or type, a value or table missing or of
    // another kind, a code no rule knows, a value outside its range.
    return 0;
  }
  if (&material->MaterialXClassType() != state.MaterialClass()) __builtin_trap();
  const auto raise = [](const std::string& AMessage) { throw Exception(AMessage); };
  if (GetConversionMaterialXSubIdentifierOf(material.get(), raise) != state.MaterialSubIdentifier()) __builtin_trap();
  try {
    const auto regenerated = TMaterialXClassicConverter::Regenerate(material.get());
    TMaterialXClassicConverter::Compare(state, *regenerated);
  } catch (const Exception&) {
    // A provider that cannot give a value the material holds (a type it does not know).
  }
  return 0;
}
