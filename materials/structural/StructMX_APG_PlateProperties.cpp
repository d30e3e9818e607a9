#include "materials/structural/StructMX_APG_PlateProperties.h"

#include <cmath>

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_NonVe.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_plateproperties {

constexpr TMXStoredParameterRow kRows[] = {
    {"E1Direct", "E_1# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"E2Direct", "E_2# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"D3d", "d (3D)", mxrkDouble, qtLength, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {ipkNotPublished}},
    {"StructNuDirect", "\u03bd (direct)", mxrkDouble, qtDummy, 0, 0.499, kMXNoDefault, "Stiffness", {}},
    {"StructNu12", "\u03bd_12#", mxrkDouble, qtDummy, 0, 0.499, kMXNoDefault, "Stiffness", {}},
    {"w", "w", mxrkDouble, qtLinloadPerLength, 0, kMXNoLimit, kMXNoDefault, "UnitWeights", {}},
    {"PreventPunching", "Prevent punching", mxrkBoolean, qtDummy, 0, 0, kMXNoDefault, "Advanced", {}},
};
// The stored stiffness rows are placed with the thickness last.
constexpr std::string_view kPlacementOrder[] = {"E1Direct", "E2Direct", "StructNuDirect", "StructNu12",
                                                "D3d",      "w",        "PreventPunching"};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "E1"},         {"Stiffness", "E2"},
                                                         {"Stiffness", "EI"},         {"Stiffness", "StructNu"},
                                                         {"Stiffness", "StructNu12"}, {"Stiffness", "d"},
                                                         {"Stiffness", "D2d"},        {"Stiffness", "D3d"},
                                                         {"UnitWeights", "w"},        {"Advanced", "PreventPunching"}};

// Stores AValue in the persistent AName unless it is the stored value within 1e-12.
TSetIPDoubleValue storedSetterIfChanged(const char* AName) {
  return [AName](TIPDouble* AProperty, double AValue) {
    if (std::fabs(TMaterialXTools::GetInternalPropertyValueFrom(AProperty, AName) - AValue) > 1e-12)
      TMaterialXTools::SetInternalPropertyValueFrom(AProperty, AName, AValue);
  };
}

}  // namespace structmx_apg_plateproperties

void TStructMX_APG_PlateProperties::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Geogrid_Plate_NonVe>(AEnumProc);
}

void TStructMX_APG_PlateProperties_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_plateproperties::kRows);
}

void TStructMX_APG_PlateProperties_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  H::AddDerivedDoubleWithUnitInRange(list, "E1", {}, 0, kMXNoLimit, qtPressure, S::E1Getter(), S::E1Setter(), "E_1#");
  H::AddDerivedDoubleWithUnitInRange(list, "E2", {}, 0, kMXNoLimit, qtPressure, S::E2Getter(),
                                     structmx_apg_plateproperties::storedSetterIfChanged("E2Direct"), "E_2#");
  H::AddDerivedDoubleWithUnitInRange(list, "d", {}, 0, kMXNoLimit, qtLength, S::DGetter(), S::DSetter(), "d");
  H::AddDerivedDoubleWithUnitInRange(list, "D2d", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtLength,
                                     S::D2DGetter(), nullptr, "d (2D)");
  AddInterfaceTo("D3d", {}, {});
  H::AddDerivedDoubleWithUnitInRange(list, "StructNu", {}, 0, 0.499, qtDummy, S::PlateNuGetter(), S::PlateNuSetter(),
                                     "\u03bd (nu)");
  AddInterfaceTo("StructNu12", {}, {});
  AddInterfaceTo("w", {}, {});
  AddInterfaceTo("PreventPunching", {}, {});
}

void TStructMX_APG_PlateProperties_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_plateproperties::kRows, AEnumProc,
                            structmx_apg_plateproperties::kPlacementOrder);
}

void TStructMX_APG_PlateProperties_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_plateproperties::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_PlateProperties_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  for (const char* name : {"EI", "w", "StructNu"}) AEnumProc(name, F::GetGeometryTypeVisibilityGetter(mxccg2D));
  AEnumProc("StructNu12", F::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void TStructMX_APG_PlateProperties_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  AEnumProc("E1", F::GetGeometryTypeMutabilityGetter(mxccg3D));
  AEnumProc("E2", F::Get3DSpecificMutabilityFunction(F::GetBooleanMutabilityGetter("Isotropic", false)));
  AEnumProc("StructNu", F::GetBooleanMutabilityGetter("Isotropic", true));
  AEnumProc("d", F::GetGeometryTypeMutabilityGetter(mxccg3D));
}

void StructMX_APG_Register_PlateProperties() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_PlateProperties>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_PlateProperties_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_PlateProperties_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_PlateProperties_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_PlateProperties_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_PlateProperties_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterRelations(group, "E1", {"E1Direct", "EA1", "D2d", "ClientGeometry"}, {"E1Direct"},
                                   {"ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "E2", {"Isotropic", "E2Direct", "E1", "EA2", "D2d", "ClientGeometry"},
                                   {"Isotropic", "E2Direct"}, {"Isotropic", "ClientGeometry"});
  R::RegisterAPGParameterGetRelation(group, "D2d", {"EI", "EA1"});
  R::RegisterAPGParameterRelations(group, "d", {"D2d", "D3d"}, {"D3d"}, {"ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "StructNu", {"StructNuDirect", "Isotropic"}, {"StructNuDirect"},
                                   {"ClientGeometry"});
  for (const char* name : {"EI", "w", "StructNu12"})
    R::RegisterAPGParameterConfigRelation(group, name, {"ClientGeometry"});
}

}  // namespace qvx
