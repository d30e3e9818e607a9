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

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
#include "objects/QvxAdvancedTables.h"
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

// Whether the class has a root group bound for the material type.
inline bool HasStructuralRootX(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType) {
  try {
    return StructuralRootX(AClass, AType) != nullptr;
  } catch (const EMaterialXRegistries&) {
    return false;
  }
}

// Every structural class in turn, with every material type (past "none") it has a root group for, under the
// structural registrations in force; AProc answers false to stop the walk. The classes are those of the program.
inline void ForEachStructuralClassAndTypeX(
    const std::function<bool(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType,
                             const std::string& ALabel)>& AProc) {
  for (const TQvxMaterialXClass* cls : std::vector<const TQvxMaterialXClass*>{
           &TQvxAnchorMaterialX::StaticClassType(), &TQvxBeamMaterialX::StaticClassType(),
           &TQvxCableMaterialX::StaticClassType(), &TQvxDiscontinuityMaterialX::StaticClassType(),
           &TQvxEmbeddedBeamMaterialX::StaticClassType(), &TQvxGeogridMaterialX::StaticClassType(),
           &TQvxPlateMaterialX::StaticClassType()}) {
    const std::vector<std::string>& types = MXEnumerationStrings(mxsmtNoMaterialType);
    for (std::size_t t = 1; t < types.size(); ++t) {
      const auto type = static_cast<TMXStructural_MaterialType>(t);
      if (!HasStructuralRootX(*cls, type)) continue;
      if (!AProc(*cls, type, cls->ClassName() + " " + types[t])) return;
    }
  }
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

// The example materials of the structural groups (internal units):
//   - MakeRectangularBeamX: a beam of a predefined solid rectangle W 0.3, H 0.6,
//     E 3e7 and, elastoplastic, yield stress 1 in local direction 2;
//   - MakeCableX: a cable of a predefined circular tube D 0.1, t 0.01, E 2e8,
//     fully bonded or with a uniform (cohesive strength 200, phi 30 degrees) or
//     multi-linear bond, a predefined failure surface and k_s 1e5;
//   - MakeAnchorX: an anchor with EA 2e5 and, where its type has them, the
//     force limits 100 (tension) and 80 (compression) and the residual forces
//     40 and 30.
inline QvxPtr<TQvxMaterialX> MakeRectangularBeamX(TMXStructural_MaterialType AType,
                                                  TQvxObjectManager* AManager = nullptr) {
  auto beam = MakeStructuralMaterialX(
      TQvxBeamMaterialX::StaticClassType(), AType,
      {{"CrossSectionType", TValue::FromInteger(static_cast<std::int64_t>(mxscstPredefined))},
       {"PredefinedCrossSectionType", TValue::FromInteger(static_cast<std::int64_t>(mxspcstSolidRectangularBeam))},
       {"Width", TValue::FromDouble(0.3)},
       {"Height", TValue::FromDouble(0.6)},
       {"E", TValue::FromDouble(3e7)}},
      AManager, "Beam");
  if (AType == mxsmtElastoplastic) {
    TMaterialXTools::SetUserPropertyValueFrom(beam.get(), "YieldStress", 1.0);
    TMaterialXTools::SetUserPropertyValueFrom(beam.get(), "CriticalDirection",
                                              TValue::FromInteger(static_cast<std::int64_t>(mxscdLocalDirection2)));
  }
  return beam;
}

enum class TCableBondX : std::uint8_t { FullyBonded, Uniform, MultiLinear };

inline QvxPtr<TQvxMaterialX> MakeCableX(TMXStructural_MaterialType AType, TCableBondX ABond,
                                        TQvxObjectManager* AManager = nullptr) {
  const auto distribution = ABond == TCableBondX::MultiLinear ? mxsbsdMultiLinear : mxsbsdUniform;
  return MakeStructuralMaterialX(
      TQvxCableMaterialX::StaticClassType(), AType,
      {{"CrossSectionType", TValue::FromInteger(static_cast<std::int64_t>(mxscstPredefined))},
       {"PredefinedCrossSectionType", TValue::FromInteger(static_cast<std::int64_t>(mxspcstCircularTube))},
       {"Diameter", TValue::FromDouble(0.1)},
       {"Thickness", TValue::FromDouble(0.01)},
       {"E", TValue::FromDouble(2e8)},
       {"BondStrengthDistribution", TValue::FromInteger(static_cast<std::int64_t>(distribution))},
       {"CohesiveStrengthBond", TValue::FromDouble(200.0)},
       {"PhiBond", TValue::FromDouble(30.0)},
       {"FailureSurfacePerimeter", TValue::FromInteger(static_cast<std::int64_t>(mxsfspPredefined))},
       {"KsBond", TValue::FromDouble(1e5)},
       {"FullyBonded", TValue::FromBoolean(ABond == TCableBondX::FullyBonded)}},
      AManager, "Cable");
}

inline QvxPtr<TQvxMaterialX> MakeAnchorX(TMXStructural_MaterialType AType, TQvxObjectManager* AManager = nullptr) {
  auto anchor = MakeStructuralMaterialX(TQvxAnchorMaterialX::StaticClassType(), AType, {}, AManager, "Anchor");
  const std::pair<const char*, double> values[] = {
      {"EA", 2e5}, {"FMaxTens", 100.0}, {"FMaxComp", 80.0}, {"FResTens", 40.0}, {"FResComp", 30.0}};
  for (const auto& [name, value] : values)
    if (TMaterialXTools::GetUserPropertyFrom(anchor.get(), name))
      TMaterialXTools::SetUserPropertyValueFrom(anchor.get(), name, value);
  return anchor;
}

// More example materials:
//   - MakeCirclePileX: an embedded beam of the type with a predefined solid
//     circle of D 0.5 at an out-of-plane spacing of 2 and E 3e7;
//   - MakeNEpsGeogridX: an elastoplastic (N-epsilon) geogrid whose first
//     diagram is (0, 0), (0.02, 40), (0.05, 60);
//   - MakeDiscontinuityX: a discontinuity of the type; Mohr-Coulomb with
//     k_n 1e6, k_s 5e5, c' 10, phi' 30 and psi 0.
inline QvxPtr<TQvxMaterialX> MakeCirclePileX(TMXStructural_MaterialType AType, TQvxObjectManager* AManager = nullptr) {
  auto pile = MakeStructuralMaterialX(
      TQvxEmbeddedBeamMaterialX::StaticClassType(), AType,
      {{"CrossSectionType", TValue::FromInteger(static_cast<std::int64_t>(mxscstPredefined))},
       {"PredefinedCrossSectionType", TValue::FromInteger(static_cast<std::int64_t>(mxspcstSolidCircularBeam))},
       {"Diameter", TValue::FromDouble(0.5)},
       {"LSpacing", TValue::FromDouble(2.0)}},
      AManager, "Pile");
  if (TMaterialXTools::GetInternalPropertyFrom(pile.get(), "EDirect"))
    TMaterialXTools::SetUserPropertyValueFrom(pile.get(), "E", 3e7);
  return pile;
}

inline QvxPtr<TQvxMaterialX> MakeNEpsGeogridX(TQvxObjectManager* AManager = nullptr) {
  auto geogrid =
      MakeStructuralMaterialX(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplasticNEps, {}, AManager, "Geogrid");
  auto* diagram =
      dynamic_cast<TIPAdvancedTableDoubles*>(TMaterialXTools::GetInternalPropertyFrom(geogrid.get(), "N1eps1"));
  if (diagram) diagram->SetValues({0.0, 0.0, 0.02, 40.0, 0.05, 60.0});
  return geogrid;
}

inline QvxPtr<TQvxMaterialX> MakeDiscontinuityX(TMXStructural_MaterialType AType,
                                                TQvxObjectManager* AManager = nullptr) {
  if (AType != mxsmtMohrCoulomb)
    return MakeStructuralMaterialX(TQvxDiscontinuityMaterialX::StaticClassType(), AType, {}, AManager, "Joint");
  return MakeStructuralMaterialX(TQvxDiscontinuityMaterialX::StaticClassType(), AType,
                                 {{"NormalStiffness", TValue::FromDouble(1e6)},
                                  {"ShearStiffness", TValue::FromDouble(5e5)},
                                  {"cRef", TValue::FromDouble(10.0)},
                                  {"phi", TValue::FromDouble(30.0)},
                                  {"psi", TValue::FromDouble(0.0)}},
                                 AManager, "Joint");
}

}  // namespace qvx::test
