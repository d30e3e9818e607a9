#include "materials/structural/StructMX_APG_Plate_E_Ep.h"

#include <cmath>

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "materials/structural/StructMX_APG_PlateProperties.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_plate_e_ep {

constexpr TMXStoredParameterRow kRows[] = {
    {"EIDirect", "EI (direct)", mxrkDouble, qtBendingStiffnessPerLength, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"G12Direct", "G_12# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"G13Direct", "G_13# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"G23Direct", "G_23# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
};

// "EI" is placed by the plate properties.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "G12"},
                                                         {"Stiffness", "G13"},
                                                         {"Stiffness", "G23"},
                                                         {"Stiffness", "AxialStiffness1"},
                                                         {"Stiffness", "AxialStiffness2"},
                                                         {"Stiffness", "FlexuralRigidity1"},
                                                         {"Stiffness", "FlexuralRigidity2"}};

TSetIPDoubleValue storedSetterIfChanged(const char* AName) {
  return [AName](TIPDouble* AProperty, double AValue) {
    if (std::fabs(TMaterialXTools::GetInternalPropertyValueFrom(AProperty, AName) - AValue) > 1e-12)
      TMaterialXTools::SetInternalPropertyValueFrom(AProperty, AName, AValue);
  };
}

}  // namespace structmx_apg_plate_e_ep

void TStructMX_APG_Plate_E_Ep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Isotropic, TStructMX_APG_PlateProperties>(AEnumProc);
}

void TStructMX_APG_Plate_E_Ep_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_plate_e_ep::kRows);
}

void TStructMX_APG_Plate_E_Ep_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  using structmx_apg_plate_e_ep::storedSetterIfChanged;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  const TQvxIntrinsicPropertyConfig result{ipkReadOnly, ipkNotPublished};
  H::AddDerivedDoubleWithUnitInRange(list, "EI", {}, 0, kMXNoLimit, qtBendingStiffnessPerLength, S::EIGetter(),
                                     S::EISetter(), "EI");
  H::AddDerivedDoubleWithUnitInRange(list, "G12", {}, 0, kMXNoLimit, qtPressure, S::G12Getter(), S::G12Setter(),
                                     "G_12#");
  H::AddDerivedDoubleWithUnitInRange(list, "G13", {}, 0, kMXNoLimit, qtPressure, S::G13Getter(),
                                     storedSetterIfChanged("G13Direct"), "G_13#");
  H::AddDerivedDoubleWithUnitInRange(list, "G23", {}, 0, kMXNoLimit, qtPressure, S::G23Getter(),
                                     storedSetterIfChanged("G23Direct"), "G_23#");
  H::AddDerivedDoubleWithUnitInRange(list, "AxialStiffness1", result, 0, kMXNoLimit, qtLinload,
                                     S::AxialStiffness1Getter(), nullptr, "E_1#d");
  H::AddDerivedDoubleWithUnitInRange(list, "AxialStiffness2", result, 0, kMXNoLimit, qtLinload,
                                     S::AxialStiffness2Getter(), nullptr, "E_2#d");
  H::AddDerivedDoubleWithUnitInRange(list, "FlexuralRigidity1", result, 0, kMXNoLimit, qtFlexuralRigidityPerLength,
                                     S::FlexuralRigidity1Getter(), nullptr, "E_1#d^3#/12");
  H::AddDerivedDoubleWithUnitInRange(list, "FlexuralRigidity2", result, 0, kMXNoLimit, qtFlexuralRigidityPerLength,
                                     S::FlexuralRigidity2Getter(), nullptr, "E_2#d^3#/12");
}

void TStructMX_APG_Plate_E_Ep_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_plate_e_ep::kRows, AEnumProc);
}

void TStructMX_APG_Plate_E_Ep_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_plate_e_ep::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Plate_E_Ep_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  for (const char* name : {"G12", "G13", "G23", "Gamma"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void TStructMX_APG_Plate_E_Ep_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  for (const char* name : {"G13", "G23"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("Isotropic", false));
}

void StructMX_APG_Register_Plate_E_Ep() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Plate_E_Ep>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Plate_E_Ep_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Plate_E_Ep_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Plate_E_Ep_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Plate_E_Ep_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Plate_E_Ep_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterRelations(group, "G12", {"G12Direct", "Isotropic", "E1", "StructNu12"}, {"G12Direct", "E1"},
                                   {"ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "G13", {"Isotropic", "G13Direct", "G12"}, {"G13Direct"},
                                   {"Isotropic", "ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "G23", {"Isotropic", "G23Direct", "G12"}, {"G23Direct"},
                                   {"Isotropic", "ClientGeometry"});
  R::RegisterAPGParameterGetAndSetRelation(group, "EI", {"EIDirect"}, {"EIDirect"});
  R::RegisterAPGParameterGetRelation(group, "AxialStiffness1", {"D3d", "E1"});
  R::RegisterAPGParameterGetRelation(group, "AxialStiffness2", {"D3d", "E2"});
  R::RegisterAPGParameterGetRelation(group, "FlexuralRigidity1", {"D3d", "E1"});
  R::RegisterAPGParameterGetRelation(group, "FlexuralRigidity2", {"D3d", "E2"});
  R::RegisterAPGParameterConfigRelation(group, "Gamma", {"ClientGeometry"});
}

}  // namespace qvx
