#include "materials/framework/core/MaterialXRegisters_Structural.h"

#include <cstddef>
#include <utility>

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxStructuralMaterialXPropertyCollections.h"
#include "materials/framework/classes/StructuralMaterialXFactoryFunctions.h"

namespace qvx {

namespace material_x_registers_structural {

// Per class, indexed by the type's ordinal.
TMaterialXRegisters_Structural::TEnabledMaterialTypes& enabledTypes() {
  static TMaterialXRegisters_Structural::TEnabledMaterialTypes types;
  return types;
}

}  // namespace material_x_registers_structural

using namespace material_x_registers_structural;

void TMaterialXRegisters_Structural::RegisterMaterialXFactoryFunctions() {
  for (const TQvxMaterialXClass* materialClass :
       {static_cast<const TQvxMaterialXClass*>(&TQvxAnchorMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxBeamMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxEmbeddedBeamMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxCableMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxGeogridMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxPlateMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxDiscontinuityMaterialX::StaticClassType())})
    TMaterialXRegistries::RegisterFactoryFunctions(materialClass,
                                                   &TStructuralMaterialXFactoryFunctions::StaticClassType());
}

void TMaterialXRegisters_Structural::RegisterMXPropertyCollections() { RegisterStructuralMXPropertyCollections(); }

void TMaterialXRegisters_Structural::RegisterMaterialToList(const TQvxMaterialXClass* AMaterialXClass,
                                                            TMXAPGClassRef ARootAPG,
                                                            TMXStructural_MaterialType AMaterialTypeEnum) {
  const auto type = static_cast<std::int64_t>(AMaterialTypeEnum);
  TMaterialXRegistries::RegisterMXRootParameterGroup(
      [AMaterialXClass, type](const TQvxMaterialXClass* AClass, const TValue& ASubIdentifier) {
        // The value is read as a material type first; one of another kind raises.
        const std::int64_t value = ASubIdentifier.AsInteger();
        return AClass == AMaterialXClass && value == type;
      },
      ARootAPG);
  enabledTypes()[AMaterialXClass].set(static_cast<std::size_t>(AMaterialTypeEnum));
}

bool TMaterialXRegisters_Structural::IsMaterialModelEnabled(const TQvxMaterialXClass* AMaterialXClass,
                                                            TMXStructural_MaterialType AMaterialTypeEnum) {
  const auto found = enabledTypes().find(AMaterialXClass);
  return found != enabledTypes().end() && found->second.test(static_cast<std::size_t>(AMaterialTypeEnum));
}

void TMaterialXRegisters_Structural::ResetEnabledMaterialTypes() { enabledTypes().clear(); }

TMaterialXRegisters_Structural::TEnabledMaterialTypes TMaterialXRegisters_Structural::TakeEnabledMaterialTypes() {
  TEnabledMaterialTypes taken = std::move(enabledTypes());
  enabledTypes().clear();
  return taken;
}

void TMaterialXRegisters_Structural::RestoreEnabledMaterialTypes(TEnabledMaterialTypes ATypes) {
  enabledTypes() = std::move(ATypes);
}

}  // namespace qvx
