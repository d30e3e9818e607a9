// Properties of soil and plate materials set by command: the first byte chooses
// the soil model (one of the 17) or the plate's material type (elastic,
// elastoplastic, M-kappa), the rest are lines "<name> <value>", each applied
// with "setproperties <material> "<name>" <value>" through the interpreter (at
// most eight lines). The groups are registered as the program's start does, for
// a 2D model (the M-kappa plate exists only there). Afterwards every derived property of the material is read. Whatever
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
#include "tests/support/MaterialXRegistration.h"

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
constexpr TMXStructural_MaterialType kPlateTypes[] = {mxsmtElastic, mxsmtElastoplastic, mxsmtElastoplasticMK};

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  using namespace material_x_properties_fuzz;
  // The groups stay registered for the life of the process.
  fuzz::InitializeOnce([] {
    initializeCommands();
    initializeMaterialFramework();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    static test::ScopedMaterialXRegistration registration(mxcgt2D);
  });
  if (ASize == 0) return 0;
  const std::size_t kind = AData[0] % (std::size(kModels) + std::size(kPlateTypes));
  const bool isSoil = kind < std::size(kModels);
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  TCommandHistory successful, all;
  // Built under its model's or type's root at once (a project's materials are
  // loaded so); commands that change the model or type rebuild it.
  const TQvxMaterialXClass* soilClass = &TQvxSoilMaterialX::StaticClassType();
  const TQvxMaterialXClass* plateClass = &TQvxPlateMaterialX::StaticClassType();
  const TQvxMaterialXClass* materialClass = isSoil ? soilClass : plateClass;
  const std::string name = isSoil ? "Soil" : "Plate";
  const std::int64_t subType = isSoil ? static_cast<std::int64_t>(kModels[kind])
                                      : static_cast<std::int64_t>(kPlateTypes[kind - std::size(kModels)]);
  // Without an undo step of its own: the building is not what is explored.
  manager.LockRevert();
  QvxPtr<TQvxMaterialX> material = TMaterialXFactory::CreateMaterialXOfClass(
      &manager, name, materialClass, TMaterialXRegistries::GetRootAPGFor(materialClass, TValue::FromInteger(subType)),
      nullptr);
  if (isSoil)
    TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(material.get(), "SoilModel", kModels[kind]);
  else
    TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_MaterialType>(
        material.get(), "MaterialType", static_cast<TMXStructural_MaterialType>(subType));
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
