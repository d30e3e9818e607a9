// The structural parameter groups registered for a test, and structural
// materials of any class and type made from them:
//
//   ScopedStructuralMaterialsX structurals(mxcgt2D);     // registries of the test, 2D client
//   QvxPtr<TQvxMaterialX> plate = MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic,
//       {{"Isotropic", TValue::FromBoolean(false)}});
//
// ScopedStructuralMaterialsX, inside a ScopedSoilMaterialsX (empty registries,
// a 3D client unless told otherwise, the soil and common groups in), registers
// the structural factory functions and collection classes, the structural root
// groups and every structural parameter group as the program's start does,
// and hands the aliases to the object layer; afterwards everything of before
// is back. MakeStructuralMaterialX builds a material of the class under the
// root of the type (outside any object manager unless one is given), stores
// the type in its "MaterialType" where it has one and writes each (name, value) pair to the derived property of that
// name, in order.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegisters_Structural.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/StructMX_ParameterGroups.h"
#include "objects/DynamicValue.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx::test {

class ScopedStructuralMaterialsX {
public:
  explicit ScopedStructuralMaterialsX(TMaterialXClientGeometryType AClient = mxcgt3D) : FSoils(AClient) {
    TMaterialXRegisters_Structural::RegisterMaterialXFactoryFunctions();
    TMaterialXRegisters_Structural::RegisterMXPropertyCollections();
    RegisterStructuralRootGroups();
    RegisterStructuralParameterGroups();
    TMaterialXRegistries::TransferAliasesToIPRegistry();
  }
  ScopedStructuralMaterialsX(const ScopedStructuralMaterialsX&) = delete;
  ScopedStructuralMaterialsX& operator=(const ScopedStructuralMaterialsX&) = delete;

private:
  ScopedSoilMaterialsX FSoils;
};

// The root group of a class and material type; EMaterialXRegistries when none
// is bound.
inline TMXAPGClassRef StructuralRootX(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType) {
  return TMaterialXRegistries::GetRootAPGFor(&AClass, TValue::FromInteger(static_cast<std::int64_t>(AType)));
}

using TStructuralValue = std::pair<std::string, TValue>;

inline QvxPtr<TQvxMaterialX> MakeStructuralMaterialX(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType,
                                                     std::initializer_list<TStructuralValue> AValues = {},
                                                     TQvxObjectManager* AManager = nullptr,
                                                     const std::string& AName = "Structure") {
  QvxPtr<TQvxMaterialX> material =
      TMaterialXFactory::CreateMaterialXOfClass(AManager, AName, &AClass, StructuralRootX(AClass, AType), nullptr);
  // Discontinuities keep their type in a material set of their own.
  if (TMaterialXTools::GetInternalPropertyFrom(material.get(), "MaterialType"))
    TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_MaterialType>(material.get(), "MaterialType", AType);
  for (const auto& [name, value] : AValues) TMaterialXTools::SetUserPropertyValueFrom(material.get(), name, value);
  return material;
}

}  // namespace qvx::test
