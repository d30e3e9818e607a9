// Properties of soil materials set by command: the first byte chooses the soil
// model (one of the 17), the rest are lines "<name> <value>", each applied with
// "setproperties Soil "<name>" <value>" through the interpreter (at most eight
// lines). Afterwards every derived property of the material is read. Whatever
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
#include "tests/support/SoilMaterialsX.h"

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
  // The soil groups stay registered for the life of the process.
  fuzz::InitializeOnce([] {
    initializeCommands();
    initializeMaterialFramework();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    static test::ScopedSoilMaterialsX soils;
  });
  if (ASize == 0) return 0;
  const TMXSoil_MaterialModel model = kModels[AData[0] % std::size(kModels)];
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  TCommandHistory successful, all;
  // Built under its model's root at once (a project's soils are loaded so);
  // commands that change the model rebuild it.
  const auto* soilClass = &TQvxSoilMaterialX::StaticClassType();
  // Without an undo step of its own: the building is not what is explored.
  manager.LockRevert();
  QvxPtr<TQvxMaterialX> soil = TMaterialXFactory::CreateMaterialXOfClass(
      &manager, "Soil", soilClass,
      TMaterialXRegistries::GetRootAPGFor(soilClass, TValue::FromInteger(static_cast<std::int64_t>(model))), nullptr);
  TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(soil.get(), "SoilModel", model);
  manager.UnlockRevert();
  TQvxInterpreter interpreter(&manager, std::span<TObject* const>(), &successful, &all);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(AData + 1), ASize - 1));
  int count = 0;
  for (std::string line; count < 8 && std::getline(lines, line); ++count) {
    const std::size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
    std::int32_t position = 0;
    std::string message, comments;
    try {
      interpreter.Interpret("setproperties Soil \"" + name + "\" " + value, position, message, comments);
    } catch (const Exception&) {  // refused with a message of the program's own
    }
  }
  ReadEveryDerivedProperty(soil.get());
  return 0;
}
