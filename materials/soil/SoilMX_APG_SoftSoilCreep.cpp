/*
 * Adds creep to the shared soft-soil parameters: μ* and the reference time τ0 are stored, and the
 * derived side presents them next to λ*, κ* and the alternative indices C_α, C_c and C_s.
 * IndexMethod decides which family of indices is typed, and SSUseDefault decides whether τ0 is
 * typed or fixed. The derived getters and setters work on the stored "Direct" values, the
 * configuration rules open or lock the fields, and the relations at the end spell out the same
 * dependencies by name. A change to a getter or setter therefore needs its relation changed as
 * well.
 */
#include "materials/soil/SoilMX_APG_SoftSoilCreep.h"

#include <memory>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SOV_SSC.h"
#include "materials/soil/SoilMX_APG_SS_SSC.h"
#include "materials/soil/SoilMX_APG_User_CreepDeformation.h"

namespace qvx {

namespace soilmx_apg_softsoilcreep {

// μ* has no default, while τ0 starts at 86400 s. The derived getter gives the same number while
// the defaults are on, so turning them off with an untouched store leaves τ0 as it was.
constexpr TMXStoredParameterRow kRows[] = {
    {"MuStarDirect", "\u03bc^*# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"SSTauDirect", "\u03c40 (direct)", mxrkDouble, qtTime, 0, kMXNoLimit, MXDefault(86400.0), "Mechanical", {}},
};

// Only these two derived names are placed by this group; the other indices and "tau" are declared
// below without a placement here.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "muModified"}, {"Mechanical", "SSTau"}};

// The reference time while the defaults are on: one day.
constexpr double kDefaultTau = 86400.0;

}  // namespace soilmx_apg_softsoilcreep

void TSoilMX_APG_SoftSoilCreep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_SOV_SSC, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SS_SSC, TSoilMX_APG_User_CreepDeformation>(
      AEnumProc);
}

void TSoilMX_APG_SoftSoilCreep_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_softsoilcreep::kRows);
}

void TSoilMX_APG_SoftSoilCreep_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using SF = TSMXParametersConstructorFunctions;
  using CF = TCMXParametersConstructorFunctions;
  auto* list = GetDeclarations();
  // Naming μ* and its store with each standard index ties the creep index to the other two: the
  // relations below list MuStarDirect among the values that setting λ* or κ* writes.
  DeclareStandardIndex("lambdaModified", "\u03bb^*# (lambda*)", "LambdaStarDirect", SF::LambdaStarGetter(),
                       "muModified", "MuStarDirect");
  DeclareStandardIndex("kappaModified", "\u03ba^*# (kappa*)", "KappaStarDirect", SF::KappaStarGetter(), "muModified",
                       "MuStarDirect");
  DeclareStandardIndex("muModified", "\u03bc^*#", "MuStarDirect", SF::MuStarGetter(), "muModified", "MuStarDirect");
  // C_α is worked out from the derived "muModified", hence the name handed to its getter; its
  // relation adds eInit as a further input.
  DeclareAlternativeIndex("CAlpha", "C_\u03b1#", "CAlphaDirect", SF::CAlphaGetter("muModified"), true);
  DeclareAlternativeIndex("SSSOCc", "C_c#", "SSSOCcDirect", SF::SSSO_CcGetter(), true);
  DeclareAlternativeIndex("SSSOCs", "C_s#", "SSSOCsDirect", SF::SSSO_CsGetter(), true);
  // True brings the creep index into the switch, so that μ* and C_α change sides together with the
  // other index pairs.
  DeclareUseAlternatives(true, "muModified", "MuStarDirect");
  // The stored time counts only while SSUseDefault is false. With 172800 s stored, the getter
  // gives 172800 with the defaults off and 86400 with them on; the stored number is kept for when
  // they go off again.
  H::AddDerivedDoubleWithUnitInRange(
      list, "SSTau", {ipkNotPublished}, 0, kMXNoLimit, qtTime,
      CF::GetBooleanDependentGetter("SSUseDefault", "SSTauDirect", soilmx_apg_softsoilcreep::kDefaultTau, false),
      CF::GetInternalParameterSetter("SSTauDirect"), "\u03c40");
  // An alias that goes through "SSTau" rather than the store, so the choice between default and
  // typed time is made in one place.
  H::AddDerivedDoubleWithUnitInRange(list, "tau", {ipkNotPublished}, 0, kMXNoLimit, qtTime,
                                     CF::GetUserParameterGetter("SSTau"), CF::GetUserParameterSetter("SSTau"),
                                     "\u03c40");
}

void TSoilMX_APG_SoftSoilCreep_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_softsoilcreep::kRows, AEnumProc);
}

void TSoilMX_APG_SoftSoilCreep_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_softsoilcreep::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_SoftSoilCreep_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  // μ* and C_α are never both open for typing: each is tied to one value of IndexMethod, and the
  // locked one shows what follows from the other.
  AEnumProc("muModified", F::GetEnumMutabilityGetter<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod", {mxsirmStandard}));
  AEnumProc("CAlpha", F::GetEnumMutabilityGetter<TMXSoil_IntrinsicsRelatedMethod>("IndexMethod", {mxsirmAlternatives}));
  // The alias needs the same rule under its own name, or it would stay open while "SSTau" is
  // locked.
  for (const char* name : {"SSTau", "tau"}) AEnumProc(name, F::GetBooleanMutabilityGetter("SSUseDefault", false));
}

void SoilMX_APG_Register_SoftSoilCreep() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_SoftSoilCreep>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_SoftSoilCreep_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_SoftSoilCreep_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_SoftSoilCreep_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SoftSoilCreep_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_SoftSoilCreep_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // Setting μ* also lists the stores of λ* and κ* as written, because the three standard indices
  // share one IndexMethod.
  R::RegisterAPGParameterRelations(group, "muModified", {"IndexMethod", "MuStarDirect", "CAlpha", "eInit"},
                                   {"IndexMethod", "MuStarDirect", "KappaStarDirect", "LambdaStarDirect"},
                                   {"IndexMethod"});
  R::RegisterAPGParameterRelations(group, "SSTau", {"SSUseDefault", "SSTauDirect"}, {"SSTauDirect"}, {"SSUseDefault"});
  R::RegisterAPGParameterRelations(
      group, "lambdaModified", {"IndexMethod", "LambdaStarDirect", "SSSOCc", "eInit", "kappaModified", "muModified"},
      {"IndexMethod", "LambdaStarDirect", "KappaStarDirect", "MuStarDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(
      group, "kappaModified", {"IndexMethod", "KappaStarDirect", "SSSOCs", "eInit", "lambdaModified", "muModified"},
      {"IndexMethod", "KappaStarDirect", "LambdaStarDirect", "MuStarDirect"}, {"IndexMethod"});
  // The alternative indices list only the alternative stores as written, C_α included; the starred
  // stores stay out of it. C_s below mirrors this.
  R::RegisterAPGParameterRelations(
      group, "SSSOCc",
      {"SSSOCcDirect", "IndexMethod", "IntrinsicCSCCMethod", "lambdaModified", "eInit", "IntrinsicCC", "SSSOCs"},
      {"SSSOCcDirect", "IndexMethod", "SSSOCsDirect", "CAlphaDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(
      group, "SSSOCs",
      {"SSSOCsDirect", "IndexMethod", "IntrinsicCSCCMethod", "kappaModified", "eInit", "IntrinsicCS", "SSSOCc"},
      {"SSSOCsDirect", "IndexMethod", "SSSOCcDirect", "CAlphaDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(group, "CAlpha",
                                   {"IndexMethod", "CAlphaDirect", "muModified", "eInit", "IntrinsicCAlpha"},
                                   {"IndexMethod", "CAlphaDirect", "SSSOCcDirect", "SSSOCsDirect"}, {"IndexMethod"});
  // Switching the way of input can touch the method and all six stored indices, so an index added
  // to the group has to join this list too.
  R::RegisterAPGParameterGetAndSetRelation(group, "UseAlternatives", {"IndexMethod"},
                                           {"IndexMethod", "SSSOCsDirect", "SSSOCcDirect", "CAlphaDirect",
                                            "LambdaStarDirect", "KappaStarDirect", "MuStarDirect"});
  R::RegisterAPGParameterConfigRelation(group, "tau", {"SSUseDefault"});
  R::RegisterAPGParameterGetAndSetRelation_AsAlias(group, "tau", {"SSTau"}, {"SSTau"});
}

}  // namespace qvx
