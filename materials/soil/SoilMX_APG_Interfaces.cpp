#include "materials/soil/SoilMX_APG_Interfaces.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"

namespace qvx {

namespace soilmx_apg_interfaces {

constexpr TMXStoredParameterRow kRows[] = {
    {"InterfaceStiffnessDetermination",
     "Stiffness determination",
     MXRowEnumeration<TMXSoil_InterfacesStiffnessMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsistDerived),
     "InterfacesStiffness",
     {}},
    {"knInter", "k_n#", mxrkDouble, qtVolumetricWeight, 0, kMXNoLimit, kMXNoDefault, "InterfacesStiffness", {}},
    {"ksInter", "k_s#", mxrkDouble, qtVolumetricWeight, 0, kMXNoLimit, kMXNoDefault, "InterfacesStiffness", {}},
    {"GapClosure", "Consider gap closure", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "InterfacesStrength", {}},
    {"CrossPermeability",
     "Cross permeability",
     MXRowEnumeration<TMXSoil_InterfacesCrossPermeability>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "InterfacesGroundwater",
     {}},
    {"HydraulicResistance",
     "Hydraulic resistance, d/k",
     mxrkDouble,
     qtTime,
     0,
     kMXNoLimit,
     MXDefault(86400.0),
     "InterfacesGroundwater",
     {}},
    {"DrainageConductivity1",
     "Drainage conductivity_1#, dk",
     mxrkDouble,
     qtDrainageConductivity,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "InterfacesGroundwater",
     {}},
    {"DrainageConductivity2",
     "Drainage conductivity_2#, dk",
     mxrkDouble,
     qtDrainageConductivity,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "InterfacesGroundwater",
     {}},
    {"CContact",
     "C_contact#",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "InterfacesContactProperties",
     {ipkNotPublished}},
    {"phiContact",
     "\u03c6_contact#",
     mxrkDouble,
     qtAngle,
     0,
     90,
     kMXNoDefault,
     "InterfacesContactProperties",
     {ipkNotPublished}},
    {"psiContact",
     "\u03c8_contact#",
     mxrkDouble,
     qtAngle,
     0,
     90,
     kMXNoDefault,
     "InterfacesContactProperties",
     {ipkNotPublished}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"InterfacesStiffness", "InterfaceStiffnessDetermination"},
                                                         {"InterfacesStiffness", "knInter"},
                                                         {"InterfacesStiffness", "ksInter"},
                                                         {"InterfacesStrength", "GapClosure"},
                                                         {"InterfacesGroundwater", "CrossPermeability"},
                                                         {"InterfacesGroundwater", "HydraulicResistance"},
                                                         {"InterfacesGroundwater", "DrainageConductivity1"},
                                                         {"InterfacesGroundwater", "DrainageConductivity"},
                                                         {"InterfacesGroundwater", "DrainageConductivity2"},
                                                         {"InterfacesContactProperties", "CContact"},
                                                         {"InterfacesContactProperties", "phiContact"},
                                                         {"InterfacesContactProperties", "psiContact"}};

}  // namespace soilmx_apg_interfaces

void TSoilMX_APG_Interfaces::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_MaterialSet>(AEnumProc);
}

void TSoilMX_APG_Interfaces_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_interfaces::kRows);
}

void TSoilMX_APG_Interfaces_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddInterfaceToTypedEnumeration<TMXSoil_InterfacesStiffnessMethod>("InterfaceStiffnessDetermination");
  for (const char* name : {"knInter", "ksInter", "GapClosure"}) AddInterfaceTo(name, {}, {});
  AddInterfaceToTypedEnumeration<TMXSoil_InterfacesCrossPermeability>("CrossPermeability");
  for (const char* name : {"HydraulicResistance", "DrainageConductivity1"}) AddInterfaceTo(name, {}, {});
  // The plane models' name of the first conductivity.
  AddDerivedDeclarationCopy("DrainageConductivity1", "DrainageConductivity", "Drainage conductivity#, dk", false);
  for (const char* name : {"DrainageConductivity2", "CContact", "phiContact", "psiContact"})
    AddInterfaceTo(name, {}, {});
}

void TSoilMX_APG_Interfaces_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_interfaces::kRows, AEnumProc);
}

void TSoilMX_APG_Interfaces_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_interfaces::kDerivedPlacements, AEnumProc);
}

TValidEnumsFunction TSoilMX_APG_Interfaces_IPConfigGroup::GetInterfacesStiffnessMethodValidEnumsFunction() {
  return [](TQvxMaterialX* AMaterialX) {
    const bool userDefined =
        TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterialX, "SoilModel") == mxsmmUserDefined;
    return TEnumValuesInfo(EnumArrayToOrdinals<TMXSoil_InterfacesStiffnessMethod>(
        userDefined ? std::vector{mxsistFromEoed, mxsistDirect} : std::vector{mxsistDerived, mxsistDirect}));
  };
}

void TSoilMX_APG_Interfaces_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  for (const char* name : {"knInter", "ksInter"})
    AEnumProc(name, F::GetEnumVisibilityGetter<TMXSoil_InterfacesStiffnessMethod>("InterfaceStiffnessDetermination",
                                                                                  {mxsistDirect}));
  AEnumProc("HydraulicResistance", F::GetEnumVisibilityGetter<TMXSoil_InterfacesCrossPermeability>(
                                       "CrossPermeability", {mxsicpSemiPermeable}));
  AEnumProc("DrainageConductivity1", F::GetGeometryTypeVisibilityGetter(mxccg3D));
  AEnumProc("DrainageConductivity2", F::GetGeometryTypeVisibilityGetter(mxccg3D));
  AEnumProc("DrainageConductivity", F::GetGeometryTypeVisibilityGetter(mxccg2D));
}

void TSoilMX_APG_Interfaces_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  AEnumProc("InterfaceStiffnessDetermination", GetInterfacesStiffnessMethodValidEnumsFunction());
}

void SoilMX_APG_Register_Interfaces() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Interfaces>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Interfaces_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_Interfaces_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Interfaces_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Interfaces_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Interfaces_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterConfigRelation(group, "ksInter", {"InterfaceStiffnessDetermination"});
  R::RegisterAPGParameterConfigRelation(group, "knInter", {"InterfaceStiffnessDetermination"});
  R::RegisterAPGParameterConfigRelation(group, "HydraulicResistance", {"CrossPermeability"});
  R::RegisterAPGParameterConfigRelation(group, "InterfaceStiffnessDetermination", {"SoilModel"});
  for (const char* name : {"DrainageConductivity1", "DrainageConductivity2", "DrainageConductivity"})
    R::RegisterAPGParameterConfigRelation(group, name, {"ClientGeometry"});
}

}  // namespace qvx
