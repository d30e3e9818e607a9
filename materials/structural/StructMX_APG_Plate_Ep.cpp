#include "materials/structural/StructMX_APG_Plate_Ep.h"

#include <cmath>

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "materials/structural/StructMX_APG_PlateProperties.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_plate_ep {

constexpr TMXStoredParameterRow kRows[] = {
    {"YieldStress11", "Yield stress \u03c3_y,11#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"YieldStress22Direct",
     "Yield stress \u03c3_y,22# (direct)",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Strength",
     {}},
    {"W11", "W_11#", mxrkDouble, qtLength3PerLength, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"W22Direct", "W_22# (direct)", mxrkDouble, qtLength3PerLength, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"MP", "M_p#", mxrkDouble, qtBendingMomentPerLength, -kMXNoLimit, kMXNoLimit, MXDefault(1.0e15), "Strength", {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Strength", "YieldStress11"},
                                                         {"Strength", "YieldStress22"},
                                                         {"Strength", "W11"},
                                                         {"Strength", "W22"},
                                                         {"Strength", "MP"},
                                                         {"Strength", "MP11eq"},
                                                         {"Strength", "MP22eq"},
                                                         {"Strength", "Np1eq"},
                                                         {"Strength", "Np2eq"}};

TSetIPDoubleValue storedSetterIfChanged(const char* AName) {
  return [AName](TIPDouble* AProperty, double AValue) {
    if (std::fabs(TMaterialXTools::GetInternalPropertyValueFrom(AProperty, AName) - AValue) > 1e-12)
      TMaterialXTools::SetInternalPropertyValueFrom(AProperty, AName, AValue);
  };
}

}  // namespace structmx_apg_plate_ep

void TStructMX_APG_Plate_Ep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Isotropic, TStructMX_APG_PlateProperties>(AEnumProc);
}

void TStructMX_APG_Plate_Ep_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_plate_ep::kRows);
}

void TStructMX_APG_Plate_Ep_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  using structmx_apg_plate_ep::storedSetterIfChanged;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  const TQvxIntrinsicPropertyConfig result{ipkReadOnly, ipkNotPublished};
  AddInterfaceTo("YieldStress11", {}, {});
  H::AddDerivedDoubleWithUnitInRange(list, "YieldStress22", {}, 0, kMXNoLimit, qtPressure, S::YieldStress22Getter(),
                                     storedSetterIfChanged("YieldStress22Direct"), "Yield stress \u03c3_y,22#");
  AddInterfaceTo("W11", {}, {});
  H::AddDerivedDoubleWithUnitInRange(list, "W22", {}, 0, kMXNoLimit, qtLength3PerLength, S::W22Getter(),
                                     storedSetterIfChanged("W22Direct"), "W_22#");
  AddInterfaceTo("MP", {}, {});
  H::AddDerivedDoubleWithUnitInRange(list, "MP11eq", result, 0, kMXNoLimit, qtBendingMomentPerLength, S::Mp11eqGetter(),
                                     nullptr, "M_p,11,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "MP22eq", result, 0, kMXNoLimit, qtBendingMomentPerLength, S::Mp22eqGetter(),
                                     nullptr, "M_p,22,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "Np1eq", result, 0, kMXNoLimit, qtLinload, S::Np1eqGetter(), nullptr,
                                     "N_p,1,eq#");
  H::AddDerivedDoubleWithUnitInRange(list, "Np2eq", result, 0, kMXNoLimit, qtLinload, S::Np2eqGetter(), nullptr,
                                     "N_p,2,eq#");
}

void TStructMX_APG_Plate_Ep_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_plate_ep::kRows, AEnumProc);
}

void TStructMX_APG_Plate_Ep_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_plate_ep::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Plate_Ep_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  for (const char* name : {"MP", "Np1", "Np2"}) AEnumProc(name, F::GetGeometryTypeVisibilityGetter(mxccg2D));
  for (const char* name : {"YieldStress11", "YieldStress22", "W11", "W22"})
    AEnumProc(name, F::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void TStructMX_APG_Plate_Ep_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  for (const char* name : {"YieldStress22", "W22"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("Isotropic", false));
}

void StructMX_APG_Register_Plate_Ep() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Plate_Ep>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Plate_Ep_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Plate_Ep_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Plate_Ep_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Plate_Ep_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Plate_Ep_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterConfigRelation(group, "YieldStress11", {"ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "YieldStress22", {"Isotropic", "YieldStress11", "YieldStress22Direct"},
                                   {"YieldStress22Direct"}, {"ClientGeometry", "Isotropic"});
  R::RegisterAPGParameterConfigRelation(group, "W11", {"ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "W22", {"Isotropic", "W11", "W22Direct"}, {"W22Direct"},
                                   {"ClientGeometry", "Isotropic"});
  R::RegisterAPGParameterGetRelation(group, "MP11eq", {"W11", "YieldStress11"});
  R::RegisterAPGParameterGetRelation(group, "MP22eq", {"W22", "YieldStress22"});
  R::RegisterAPGParameterGetRelation(group, "Np1eq", {"D3d", "MP11eq"});
  R::RegisterAPGParameterGetRelation(group, "Np2eq", {"D3d", "MP22eq"});
  for (const char* name : {"MP", "Np1", "Np2"}) R::RegisterAPGParameterConfigRelation(group, name, {"ClientGeometry"});
}

}  // namespace qvx
