#include "materials/soil/SoilMX_APG_UBC3DPLM.h"

#include <memory>
#include <utility>

#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_UndrainedBehaviour.h"
#include "materials/soil/SoilMX_APG_User_MiscellaneousDefaults.h"
#include "materials/soil/SoilMX_APG_User_Stiffness.h"

namespace qvx {

namespace soilmx_apg_ubc3dplm {

constexpr TMXStoredParameterRow kRows[] = {
    {"KBeModified", "k^*#_B#^e#", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"KGeModified", "k^*#_G#^e#", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"KGpModified", "k^*#_G#^p#", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"me", "m_e#", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "Stiffness", {}},
    {"ne", "n_e#", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "Stiffness", {}},
    {"UBCSNP", "n_p#", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "Stiffness", {}},
    {"phiCv", "\u03c6_cv#", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Shear", {}},
    {"phiP", "\u03c6_p#", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "Shear", {}},
    {"c", "c", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Shear", {}},
    {"sigT", "\u03c3_t#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "Tension", {}},
    {"N160", "(N_1#)_60#", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "FieldData", {}},
    {"SetToDefaultValues", "Use defaults", mxrkBoolean, qtDummy, 0, 0, MXDefault(true), "AdvancedMechanical", {}},
    {"FDensDirect",
     "f_dens# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     MXDefault(1.0),
     "AdvancedMechanicalStiffness",
     {}},
    {"FEPostDirect",
     "f_Epost# (direct)",
     mxrkDouble,
     qtDummy,
     0,
     kMXNoLimit,
     MXDefault(1.0),
     "AdvancedMechanicalStiffness",
     {}},
    {"UBCPRefDirect", "p_ref# (direct)", mxrkDouble, qtPressure, 0, kMXNoLimit, MXDefault(100000.0), "Stiffness", {}},
    {"UBCRFDirect", "R_f# (direct)", mxrkDouble, qtDummy, 0.001, 1, MXDefault(0.9), "AdvancedMechanicalStrength", {}},
};

constexpr const char* kCopies[] = {"KBeModified", "KGeModified", "KGpModified", "me",   "ne",   "UBCSNP",
                                   "phiCv",       "phiP",        "c",           "sigT", "N160", "SetToDefaultValues"};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "KBeModified"},
                                                         {"Stiffness", "KGeModified"},
                                                         {"Stiffness", "KGpModified"},
                                                         {"StressDependency", "me"},
                                                         {"StressDependency", "ne"},
                                                         {"StressDependency", "UBCSNP"},
                                                         {"Shear", "c"},
                                                         {"Shear", "phiCv"},
                                                         {"Shear", "phiP"},
                                                         {"Tension", "sigT"},
                                                         {"FieldData", "N160"},
                                                         {"AdvancedMechanical", "SetToDefaultValues"},
                                                         {"AdvancedMechanicalStiffness", "FDens"},
                                                         {"AdvancedMechanicalStiffness", "FEPost"},
                                                         {"StressDependency", "UBCPRef"},
                                                         {"AdvancedMechanicalStrength", "UBCRF"}};

}  // namespace soilmx_apg_ubc3dplm

void TSoilMX_APG_UBC3DPLM::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_UndrainedBehaviour, TSoilMX_APG_User_MiscellaneousDefaults,
             TSoilMX_APG_User_Stiffness>(AEnumProc);
}

void TSoilMX_APG_UBC3DPLM_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_ubc3dplm::kRows);
}

void TSoilMX_APG_UBC3DPLM_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  auto* list = GetDeclarations();
  for (const char* name : soilmx_apg_ubc3dplm::kCopies) AddInterfaceTo(name, {}, {});
  H::AddDerivedBoolean(list, "UseDefaults", {ipkNotPublished}, CF::GetBooleanUserParameterGetter("SetToDefaultValues"),
                       CF::GetBooleanUserParameterSetter("SetToDefaultValues"), "Use defaults");
  H::AddDerivedDoubleWithUnitInRange(list, "FDens", {}, 0, kMXNoLimit, qtDummy, SF::FDensGetter(), SF::FDensSetter(),
                                     "f_dens#");
  H::AddDerivedDoubleWithUnitInRange(list, "FEPost", {}, 0, kMXNoLimit, qtDummy, SF::FEPostGetter(), SF::FEPostSetter(),
                                     "f_Epost#");
  H::AddDerivedDoubleWithUnitInRange(list, "UBCPRef", {}, 0, kMXNoLimit, qtPressure, SF::PRefGetter(), SF::PRefSetter(),
                                     "p_ref#");
  H::AddDerivedDoubleWithUnitInRange(list, "UBCRF", {}, 0.001, 1, qtDummy, SF::RFGetter(), SF::RFSetter(), "R_f#");
  H::AddDerivedDoubleWithUnitInRange(list, "KRef", {ipkReadOnly, ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     SF::KrefUBC3DQLMGetter(), nullptr, "K_ref#");
  AddK0PrimaryDeclaration(SF::K0XUBC3DQLMGetter());
  const auto gref = [](TQvxObject* AObject) { return TSoilMaterialXSupport::GrefForUBCGetter(AObject); };
  const auto nu = [](TQvxObject* AObject) { return TSoilMaterialXSupport::NuForUBCGetter(AObject); };
  H::AddDerivedDoubleWithUnitInRange(list, "SkemptonB", {}, 0, 1, qtDummy, SF::GetSkemptonBGetter(gref, nu),
                                     SF::GetSkemptonBSetter(), "Skempton B");
  H::AddDerivedDoubleWithUnitInRange(list, "nuUEquivalent", {}, 0, 0.499, qtDummy, SF::GetNuUEqGetter(nu),
                                     SF::GetNuUEqSetter(), "\u03bd_u,equivalent# (nu)");
  H::AddDerivedDoubleWithUnitInRange(list, "pRef", {ipkNotPublished}, 0, kMXNoLimit, qtPressure,
                                     CF::GetUserParameterGetter("UBCPRef"), CF::GetUserParameterSetter("UBCPRef"),
                                     "p_ref#");
  H::AddDerivedDoubleWithUnitInRange(list, "Kwn", {ipkReadOnly}, 0, kMXNoLimit, qtPressure, SF::GetKwnGetter(gref, nu),
                                     nullptr, "K_w,ref#/n");
}

void TSoilMX_APG_UBC3DPLM_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_ubc3dplm::kRows, AEnumProc);
}

void TSoilMX_APG_UBC3DPLM_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_ubc3dplm::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_UBC3DPLM() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_UBC3DPLM>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_UBC3DPLM_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_UBC3DPLM_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_UBC3DPLM_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_UBC3DPLM_DerivedParametersOrganizer::StaticClassType(), nullptr);
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterGetAndSetRelation(group, "KRef", {"UBCPRef", "KBeModified"}, {});
  R::RegisterAPGParameterGetAndSetRelation(group, "K0Primary", {"K0Determination", "OCR", "phiP", "K0PrimaryDirect"},
                                           {"K0PrimaryDirect", "K0SecondaryDirect", "K0Determination"});
  for (const auto& [name, direct] : {std::pair{"FDens", "FDensDirect"}, std::pair{"FEPost", "FEPostDirect"},
                                     std::pair{"UBCPRef", "UBCPRefDirect"}, std::pair{"UBCRF", "UBCRFDirect"}})
    R::RegisterAPGParameterGetAndSetRelation(group, name, {direct}, {direct, "SetToDefaultValues"});
  R::RegisterAPGParameterGetRelation(
      group, "Kwn",
      {"ExcessPorePressureDetermination", "KBeModified", "KGeModified", "UBCPRef", "nuUEquivalent", "nInit", "Kw"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "nuUEquivalent",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect", "KBeModified",
       "KGeModified", "alphaBiot", "SkemptonB"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "nuUEquivalentDirect"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "SkemptonB",
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect", "alphaBiot",
       "nuUEquivalent", "KBeModified", "KGeModified", "UBCPRef", "nInit", "Kw"},
      {"ExcessPorePressureDetermination", "UndrainedNuDefinitionMethod", "SkemptonBDirect"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "pRef", {"UBCPRef"}, {"UBCPRef"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "UseDefaults", {"SetToDefaultValues"},
                                                   {"SetToDefaultValues"});
}

}  // namespace qvx
