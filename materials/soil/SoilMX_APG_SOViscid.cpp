#include "materials/soil/SoilMX_APG_SOViscid.h"

#include <memory>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_GeneralProperties.h"
#include "materials/soil/SoilMX_APG_SOI_SOV.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SOV_SSC.h"
#include "materials/soil/SoilMX_APG_User_CreepDeformation.h"

namespace qvx {

namespace soilmx_apg_soviscid {

constexpr TMXStoredParameterRow kRows[] = {
    {"AlphaStarDirect", "\u03b1^*# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "CreepDeformation", {}},
    {"v0Dot", "v\u0307_0#", mxrkDouble, qtPerTime, 0, kMXNoLimit, kMXNoDefault, "CreepDeformation", {}},
    {"SOTauDirect", "\u03c40 (direct)", mxrkDouble, qtTime, 0, kMXNoLimit, MXDefault(86400.0), "CreepDeformation", {}},
};

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"CreepDeformation", "alphaStar"}, {"CreepDeformation", "v0Dot"}, {"CreepDeformation", "SOTau"}};

// The reference time while the defaults are on: one day.
constexpr double kDefaultTau = 86400.0;

}  // namespace soilmx_apg_soviscid

void TSoilMX_APG_SOViscid::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralProperties, TSoilMX_APG_SOI_SOV, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SOV_SSC,
             TSoilMX_APG_User_CreepDeformation>(AEnumProc);
}

void TSoilMX_APG_SOViscid_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_soviscid::kRows);
}

void TSoilMX_APG_SOViscid_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  auto* list = GetDeclarations();
  DeclareStandardIndex("lambdaModified", "\u03bb^*# (lambda*)", "LambdaStarDirect", SF::LambdaStarGetter(), "alphaStar",
                       "AlphaStarDirect");
  DeclareStandardIndex("kappaModified", "\u03ba^*# (kappa*)", "KappaStarDirect", SF::KappaStarGetter(), "alphaStar",
                       "AlphaStarDirect");
  DeclareStandardIndex("alphaStar", "\u03b1^*#", "AlphaStarDirect", SF::AlphaStarGetter(), "alphaStar",
                       "AlphaStarDirect");
  DeclareAlternativeIndex("CAlpha", "C_\u03b1#", "CAlphaDirect", SF::CAlphaGetter("alphaStar"), true);
  DeclareAlternativeIndex("SSSOCc", "C_c#", "SSSOCcDirect", SF::SSSO_CcGetter(), true);
  DeclareAlternativeIndex("SSSOCs", "C_s#", "SSSOCsDirect", SF::SSSO_CsGetter(), true);
  DeclareUseAlternatives(true, "alphaStar", "AlphaStarDirect");
  AddInterfaceTo("v0Dot", {}, {});
  H::AddDerivedDoubleWithUnitInRange(
      list, "SOTau", {ipkNotPublished}, 0, kMXNoLimit, qtTime,
      CF::GetBooleanDependentGetter("SOUseDefault", "SOTauDirect", soilmx_apg_soviscid::kDefaultTau, false),
      CF::GetInternalParameterSetter("SOTauDirect"), "\u03c4_0#");
  H::AddDerivedDoubleWithUnitInRange(list, "tau", {ipkNotPublished}, 0, kMXNoLimit, qtTime,
                                     CF::GetUserParameterGetter("SOTau"), CF::GetUserParameterSetter("SOTau"),
                                     "\u03c40");
}

void TSoilMX_APG_SOViscid_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_soviscid::kRows, AEnumProc);
}

void TSoilMX_APG_SOViscid_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_soviscid::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_SOViscid_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  AEnumProc("alphaStar", F::GetEnumMutabilityGetter<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod", {mxsirmStandard}));
  AEnumProc("CAlpha", F::GetEnumMutabilityGetter<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod", {mxsirmAlternatives}));
  for (const char* name : {"SOTau"}) AEnumProc(name, F::GetBooleanMutabilityGetter("SOUseDefault", false));
}

void SoilMX_APG_Register_SOViscid() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_SOViscid>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_SOViscid_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_SOViscid_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_SOViscid_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SOViscid_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SOViscid_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterRelations(group, "alphaStar", {"IndexMethod", "AlphaStarDirect", "CAlpha", "eInit"},
                                   {"IndexMethod", "AlphaStarDirect", "KappaStarDirect", "LambdaStarDirect"},
                                   {"IndexMethod"});
  R::RegisterAPGParameterRelations(group, "SOTau", {"SOUseDefault", "SOTauDirect"}, {"SOTauDirect"}, {"SOUseDefault"});
  R::RegisterAPGParameterRelations(
      group, "lambdaModified", {"IndexMethod", "LambdaStarDirect", "SSSOCc", "eInit", "kappaModified", "alphaStar"},
      {"IndexMethod", "LambdaStarDirect", "KappaStarDirect", "AlphaStarDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(
      group, "kappaModified", {"IndexMethod", "KappaStarDirect", "SSSOCs", "eInit", "lambdaModified", "alphaStar"},
      {"IndexMethod", "KappaStarDirect", "LambdaStarDirect", "AlphaStarDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(group, "CAlpha",
                                   {"IndexMethod", "CAlphaDirect", "alphaStar", "eInit", "IntrinsicCAlpha"},
                                   {"IndexMethod", "CAlphaDirect", "SSSOCcDirect", "SSSOCsDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(
      group, "SSSOCc",
      {"SSSOCcDirect", "IndexMethod", "IntrinsicCSCCMethod", "lambdaModified", "eInit", "IntrinsicCC", "SSSOCs"},
      {"SSSOCcDirect", "IndexMethod", "SSSOCsDirect", "CAlphaDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(
      group, "SSSOCs",
      {"SSSOCsDirect", "IndexMethod", "IntrinsicCSCCMethod", "kappaModified", "eInit", "IntrinsicCS", "SSSOCc"},
      {"SSSOCsDirect", "IndexMethod", "SSSOCcDirect", "CAlphaDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterGetAndSetRelation(group, "UseAlternatives", {"IndexMethod"},
                                           {"IndexMethod", "SSSOCsDirect", "SSSOCcDirect", "CAlphaDirect",
                                            "LambdaStarDirect", "KappaStarDirect", "AlphaStarDirect"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "tau", {"SOTau"}, {"SOTau"});
}

}  // namespace qvx
