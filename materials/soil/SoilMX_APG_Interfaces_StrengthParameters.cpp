#include "materials/soil/SoilMX_APG_Interfaces_StrengthParameters.h"

#include <cmath>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/soil/SoilMX_APG_Interfaces.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_interfaces_strengthparameters {

constexpr TMXStoredParameterRow kRows[] = {
    {"InterfaceStrengthDetermination",
     "Strength determination",
     MXRowEnumeration<TMXSoil_InterfacesStrengthMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsismRigid),
     "InterfacesStrength",
     {}},
    {"Rinter_direct", "R_inter# (direct)", mxrkDouble, qtDummy, 0.01, 1, MXDefault(1.0), "InterfacesStrength", {}},
    {"RInterResidualDirect",
     "R_inter,residual# (direct)",
     mxrkDouble,
     qtDummy,
     0.01,
     1,
     MXDefault(1.0),
     "InterfacesStrength",
     {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"InterfacesStrength", "InterfaceStrengthDetermination"},
                                                         {"InterfacesStrength", "Rinter"},
                                                         {"InterfacesStrength", "RinterResidual"}};

TMXSoil_InterfacesStrengthMethod strengthMethod(TQvxObject* AObject) {
  return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_InterfacesStrengthMethod>(AObject,
                                                                                     "InterfaceStrengthDetermination");
}

// Stores AValue in ADirectName unless it is within 0.001 of the shown AShownName.
TSetIPDoubleValue storeUnlessShown(const char* AShownName, const char* ADirectName) {
  return [AShownName, ADirectName](TIPDouble* AProperty, double AValue) {
    if (std::fabs(TMaterialXTools::GetUserPropertyValueFrom(AProperty, AShownName) - AValue) <= 0.001) return;
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, ADirectName, AValue);
  };
}

}  // namespace soilmx_apg_interfaces_strengthparameters

void TSoilMX_APG_Interfaces_StrengthParameters_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_interfaces_strengthparameters::kRows);
}

void TSoilMX_APG_Interfaces_StrengthParameters_DerivedParametersConstructor::DoInitializeDeclarations() {
  namespace st = soilmx_apg_interfaces_strengthparameters;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  AddInterfaceToTypedEnumeration<TMXSoil_InterfacesStrengthMethod>("InterfaceStrengthDetermination");
  H::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "Rinter", {}, 0.01, 1, qtDummy,
      [](TIPDouble* AProperty) {
        return st::strengthMethod(AProperty) == mxsismRigid
                   ? 1.0
                   : TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "Rinter_direct");
      },
      st::storeUnlessShown("Rinter", "Rinter_direct"), "R_inter#");
  H::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "RinterResidual", {}, 0.01, 1, qtDummy,
      [](TIPDouble* AProperty) {
        switch (st::strengthMethod(AProperty)) {
          case mxsismRigid: return 1.0;
          case mxsismManual: return TMaterialXTools::GetUserPropertyValueFrom(AProperty, "Rinter");
          case mxsismManualWithResidualStrength: break;
        }
        return TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "RInterResidualDirect");
      },
      st::storeUnlessShown("RinterResidual", "RInterResidualDirect"), "R_inter,residual#");
}

void TSoilMX_APG_Interfaces_StrengthParameters_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_interfaces_strengthparameters::kRows, AEnumProc);
}

void TSoilMX_APG_Interfaces_StrengthParameters_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_interfaces_strengthparameters::kDerivedPlacements, AEnumProc);
}

TValidEnumsFunction
TSoilMX_APG_Interfaces_StrengthParameters_IPConfigGroup::GetInterfacesStiffnessMethodValidEnumsFunction() {
  // The same answer as the interfaces group's rule (a material holds both).
  return TSoilMX_APG_Interfaces_IPConfigGroup::GetInterfacesStiffnessMethodValidEnumsFunction();
}

void TSoilMX_APG_Interfaces_StrengthParameters_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  AEnumProc("RinterResidual", TMXIPConfigurationFunctions::GetEnumVisibilityGetter<TMXSoil_InterfacesStrengthMethod>(
                                  "InterfaceStrengthDetermination", {mxsismManualWithResidualStrength}));
}

void TSoilMX_APG_Interfaces_StrengthParameters_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  AEnumProc("Rinter", TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXSoil_InterfacesStrengthMethod>(
                          "InterfaceStrengthDetermination", {mxsismManual, mxsismManualWithResidualStrength}));
}

void TSoilMX_APG_Interfaces_StrengthParameters_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  AEnumProc("InterfaceStiffnessDetermination", GetInterfacesStiffnessMethodValidEnumsFunction());
}

void SoilMX_APG_Register_Interfaces_StrengthParameters() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Interfaces_StrengthParameters>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Interfaces_StrengthParameters_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_Interfaces_StrengthParameters_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Interfaces_StrengthParameters_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Interfaces_StrengthParameters_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Interfaces_StrengthParameters_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterRelations(group, "Rinter", {"InterfaceStrengthDetermination", "Rinter_direct"},
                                   {"Rinter_direct"}, {"InterfaceStrengthDetermination"});
  R::RegisterAPGParameterRelations(group, "RinterResidual",
                                   {"InterfaceStrengthDetermination", "Rinter", "RInterResidualDirect"},
                                   {"RInterResidualDirect"}, {"InterfaceStrengthDetermination"});
}

}  // namespace qvx
