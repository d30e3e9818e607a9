// Properties of soil and structural materials set by command: the first byte
// chooses the material: below 128 a soil of one of the 17 models, from 128 a
// structural material of one of the classes and types (bit 64: in a 2D
// model). The rest are lines "<name> <value>", each applied with
// "setproperties <material> "<name>" <value>" through the interpreter (at most
// eight lines). Afterwards every derived property of the material is read. Whatever
// the names and values, a command either succeeds or fails with one of the
// program's own exceptions, no setter chain runs without end, and the material
// can be read whole afterwards.
#include <sstream>
#include <string>
#include <vector>

#include "commands/CommandsInit.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "runtime/Exceptions.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/StructuralMaterialsX.h"

namespace material_x_properties_fuzz {

using namespace qvx;

constexpr TMXSoil_MaterialModel kModels[] = {mxsmmNone,
                                             mxsmmLinearElastic,
                                             mxsmmMohrCoulomb,
                                             mxsmmHardeningSoil,
                                             mxsmmHardeningSoilSmall,
                                             mxsmmSoftSoil,
                                             mxsmmSoftSoilCreep,
                                             mxsmmJointedRock,
                                             mxsmmModifiedCamClay,
                                             mxsmmNGIADP,
                                             mxsmmHoekBrown,
                                             mxsmmSOInviscid,
                                             mxsmmSOViscid,
                                             mxsmmConcrete,
                                             mxsmmUBC3DQLM,
                                             mxsmmUDCAMSimplified,
                                             mxsmmUserDefined};

struct TStructuralKind {
  const TQvxMaterialXClass* Class;
  TMXStructural_MaterialType Type;
};

const std::vector<TStructuralKind>& StructuralKinds() {
  static const std::vector<TStructuralKind> kinds = [] {
    std::vector<TStructuralKind> all;
    const TQvxMaterialXClass* classes[] = {
        &TQvxAnchorMaterialX::StaticClassType(),       &TQvxBeamMaterialX::StaticClassType(),
        &TQvxCableMaterialX::StaticClassType(),        &TQvxEmbeddedBeamMaterialX::StaticClassType(),
        &TQvxGeogridMaterialX::StaticClassType(),      &TQvxPlateMaterialX::StaticClassType(),
        &TQvxDiscontinuityMaterialX::StaticClassType()};
    const TMXStructural_MaterialType types[] = {
        mxsmtNoMaterialType,  mxsmtElastic,           mxsmtElastoplastic, mxsmtElastoplasticWithResidualStrength,
        mxsmtElastoplasticMK, mxsmtElastoplasticNEps, mxsmtViscoelastic,  mxsmtMohrCoulomb};
    for (const TQvxMaterialXClass* materialClass : classes)
      for (TMXStructural_MaterialType type : types) all.push_back({materialClass, type});
    return all;
  }();
  return kinds;
}

// Every derived property's value, read as a store would.
void ReadEveryDerivedProperty(TQvxMaterialX* AMaterial) {
  TMaterialXTools::EnumerateUserProperties(
      AMaterial,
      [](TQvxIntrinsicProperty* AProperty) {
        try {
          TVarRec value;
          AProperty->SaveValue(value);
        } catch (const Exception&) {  // a value that cannot be computed, with a message
        }
        return false;
      },
      nullptr, false);
}

}  // namespace material_x_properties_fuzz

QVX_FUZZ_TARGET(MaterialXProperties, AData, ASize) {
  using namespace qvx;
  using namespace material_x_properties_fuzz;
  // The soil and structural groups stay registered for the life of the process.
  fuzz::InitializeOnce([] {
    initializeCommands();
    initializeMaterialFramework();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    static test::ScopedStructuralMaterialsX materials;
  });
  if (ASize == 0) return 0;
  const bool structural = AData[0] >= 128;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  TCommandHistory successful, all;
  std::unique_ptr<test::ScopedMaterialXClient> client;
  if (structural && (AData[0] & 64) != 0) client = std::make_unique<test::ScopedMaterialXClient>(mxcgt2D);
  // Built under its root at once (a project's materials are loaded so);
  // commands that change the model or type rebuild it. Without an undo step of
  // its own: the building is not what is explored.
  const TStructuralKind& kind = StructuralKinds()[(AData[0] & 63u) % StructuralKinds().size()];
  if (structural) {
    try {
      (void)test::StructuralRootX(*kind.Class, kind.Type);
    } catch (const EMaterialXRegistries&) {  // no such type of that class
      return 0;
    }
  }
  manager.LockRevert();
  QvxPtr<TQvxMaterialX> material;
  std::string name = "Soil";
  if (structural) {
    name = "Structure";
    material = test::MakeStructuralMaterialX(*kind.Class, kind.Type, {}, &manager, name);
  } else {
    const TMXSoil_MaterialModel model = kModels[AData[0] % std::size(kModels)];
    const auto* soilClass = &TQvxSoilMaterialX::StaticClassType();
    material = TMaterialXFactory::CreateMaterialXOfClass(
        &manager, name, soilClass,
        TMaterialXRegistries::GetRootAPGFor(soilClass, TValue::FromInteger(static_cast<std::int64_t>(model))), nullptr);
    TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(material.get(), "SoilModel", model);
  }
  manager.UnlockRevert();
  TQvxInterpreter interpreter(&manager, std::span<TObject* const>(), &successful, &all);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(AData + 1), ASize - 1));
  int count = 0;
  for (std::string line; count < 8 && std::getline(lines, line); ++count) {
    const std::size_t space = line.find(' ');
    const std::string property = line.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
    std::int32_t position = 0;
    std::string message, comments;
    try {
      interpreter.Interpret("setproperties " + name + " \"" + property + "\" " + value, position, message, comments);
    } catch (const Exception&) {  // refused with a message of the program's own
    }
  }
  ReadEveryDerivedProperty(material.get());
  return 0;
}
