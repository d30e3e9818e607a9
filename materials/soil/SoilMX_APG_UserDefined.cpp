#include "materials/soil/SoilMX_APG_UserDefined.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Interfaces.h"

namespace qvx {

namespace soilmx_apg_userdefined {

constexpr TMXStoredParameterRow kRows[] = {
    {"DllFileDirect", "DLL file (direct)", mxrkText, qtDummy, 0, 0, kMXNoDefault, "UserDefinedModel", {}},
    {"ModelInDLLDirect", "Model in DLL (direct)", mxrkText, qtDummy, 0, 0, kMXNoDefault, "UserDefinedModel", {}},
    {"EoedInter", "E_oed#^ref#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "InterfacesStiffness", {}},
    {"UDPowerInter", "UD-Power", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "InterfacesStiffness", {}},
    {"UDPRefInter",
     "UD-P^ref#",
     mxrkDouble,
     qtPressure,
     10,
     kMXNoLimit,
     MXDefault(100000.0),
     "InterfacesStiffness",
     {}},
    {"UserUndrainedBehaviourMethod",
     "Determination",
     MXRowEnumeration<TMXSoil_UndrainedBehaviourMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "ExcessPorePressureCalculation",
     {}},
    {"UserNuU",
     "\u03bd_u,equivalent# (nu)",
     mxrkDouble,
     qtDummy,
     0,
     0.499,
     MXDefault(0.495),
     "ExcessPorePressureCalculation",
     {ipkReadOnly}},
    {"UserKw",
     "K_w#",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     MXDefault(500000000.0),
     "ExcessPorePressureCalculation",
     {}},
    {"UserAlphaBiot", "\u03b1_Biot#", mxrkDouble, qtDummy, 0, 1, MXDefault(1.0), "ExcessPorePressureCalculation", {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"UserDefinedModel", "DllFile"},
    {"UserDefinedModel", "ModelInDll"},
    {"InterfacesStiffness", "EoedInter"},
    {"InterfacesStiffness", "UDPowerInter"},
    {"InterfacesStiffness", "UDPRefInter"},
    {"ExcessPorePressureCalculation", "UserUndrainedBehaviourMethod"},
    {"ExcessPorePressureCalculation", "UserKw"},
    {"ExcessPorePressureCalculation", "UserNuU"},
    {"ExcessPorePressureCalculation", "UserAlphaBiot"}};

// An empty first entry, then the given names.
std::vector<std::string> WithEmptyEntry(void (*AFill)(std::vector<std::string>&)) {
  std::vector<std::string> entries{""};
  AFill(entries);
  return entries;
}

std::string StoredText(TQvxMaterialX* AMaterial, const char* AName) {
  auto* text = dynamic_cast<TIPText*>(TMaterialXTools::GetInternalPropertyFrom(AMaterial, AName));
  return text ? text->GetValue() : std::string();
}

}  // namespace soilmx_apg_userdefined

void TSoilMX_APG_UserDefined::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_Interfaces>(AEnumProc);
}

void TSoilMX_APG_UserDefined_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_userdefined::kRows);
}

void TSoilMX_APG_UserDefined_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  namespace g = soilmx_apg_userdefined;
  auto* list = GetDeclarations();
  // The libraries and models installed now: one added later shows after a restart.
  H::AddDerivedEnumeration(list, "DllFile", &TIPEnumeration_DerivedExternal::StaticClassType(), {},
                           g::WithEmptyEntry(&TMXSoilUDSMFunctions::GetUserDLLNames), SF::UserDLLNameGetter(),
                           SF::UserDLLNameSetter(), "DLL file");
  H::AddDerivedEnumeration(list, "ModelInDll", &TIPEnumeration_DerivedExternal::StaticClassType(), {},
                           g::WithEmptyEntry(&TMXSoilUDSMFunctions::GetUserModelNames), SF::UserModelGetter(),
                           SF::UserModelSetter(), "Model in DLL");
  AddK0PrimaryDeclaration(SF::K0X_LE_UD_HB_JR_Getter());
  for (const char* name : {"EoedInter", "UDPowerInter", "UDPRefInter"}) AddInterfaceTo(name, {}, {});
  AddInterfaceToTypedEnumeration<TMXSoil_UndrainedBehaviourMethod>("UserUndrainedBehaviourMethod");
  for (const char* name : {"UserNuU", "UserKw", "UserAlphaBiot"}) AddInterfaceTo(name, {}, {});
}

void TSoilMX_APG_UserDefined_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_userdefined::kRows, AEnumProc);
}

void TSoilMX_APG_UserDefined_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_userdefined::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_UserDefined_DerivedParametersOrganizer::DoEnumerateStructuralChangingParameters(
    const TEnumStructuralChangingProc& AEnumProc) const {
  AEnumProc("DllFile");
  AEnumProc("ModelInDll");
}

void TSoilMX_APG_UserDefined_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  for (const char* name : {"EoedInter", "UDPowerInter", "UDPRefInter"})
    AEnumProc(name, F::GetEnumVisibilityGetter<TMXSoil_InterfacesStiffnessMethod>("InterfaceStiffnessDetermination",
                                                                                  {mxsistFromEoed}));
  AEnumProc("ModelInDll", [](TQvxMaterialX* AMaterial) {
    return soilmx_apg_userdefined::StoredText(AMaterial, "DllFileDirect").empty() ? mxvHidden : mxvVisible;
  });
  AEnumProc("UserUndrainedBehaviourMethod", F::GetHiddenInSpecificDrainageTypesGetter("UserUndrainedBehaviourMethod"));
  AEnumProc("UserNuU",
            F::GetUndrainedBehaviourCheckerForVisibility("UserUndrainedBehaviourMethod", mxsubNuUDefinition));
  for (const char* name : {"UserKw", "UserAlphaBiot"})
    AEnumProc(name,
              F::GetUndrainedBehaviourCheckerForVisibility("UserUndrainedBehaviourMethod", mxsubBiotEffectiveStress));
}

void TSoilMX_APG_UserDefined_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  for (const char* name : {"UserUndrainedBehaviourMethod", "UserNuU", "UserKw", "UserAlphaBiot"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetReadOnlyInSpecificDrainageTypesGetter(name));
}

void TSoilMX_APG_UserDefined_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  AEnumProc("ModelInDll", [](TQvxMaterialX* AMaterial) {
    std::vector<std::string> all;
    TMXSoilUDSMFunctions::GetUserModelNames(all);
    std::vector<std::string> ofLibrary;
    TMXSoilUDSMFunctions::GetUserModelNamesForDLL(ofLibrary,
                                                  soilmx_apg_userdefined::StoredText(AMaterial, "DllFileDirect"));
    std::vector<std::int32_t> valid{0};
    for (const std::string& model : ofLibrary) {
      const auto found = std::find(all.begin(), all.end(), model);
      if (found == all.end()) continue;
      const auto index = static_cast<std::int32_t>(found - all.begin()) + 1;
      if (std::find(valid.begin(), valid.end(), index) == valid.end()) valid.push_back(index);
    }
    return TEnumValuesInfo(std::move(valid));
  });
}

void SoilMX_APG_Register_UserDefined() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_UserDefined>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_UserDefined_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_UserDefined_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_UserDefined_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_UserDefined_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_UserDefined_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterGetAndSetRelation(group, "DllFile", {"DllFileDirect"}, {"DllFileDirect", "ModelInDLLDirect"});
  R::RegisterAPGParameterRelations(group, "ModelInDll", {"DllFileDirect", "ModelInDLLDirect"}, {"ModelInDLLDirect"},
                                   {"DllFileDirect"});
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary", {"K0Determination", "K0PrimaryDirect", "OCR"},
                                           {"K0Determination", "K0PrimaryDirect", "K0SecondaryDirect"});
  for (const char* name : {"EoedInter", "UDPowerInter", "UDPRefInter"})
    R::RegisterAPGParameterConfigRelation(group, name, {"InterfaceStiffnessDetermination"});
  for (const char* name : {"UserKw", "UserNuU", "UserAlphaBiot"})
    R::RegisterAPGParameterConfigRelation(group, name, {"UserUndrainedBehaviourMethod"});
}

}  // namespace qvx
