/*
 * Builds the Soft Soil group on top of the shared soft-soil groups: it derives λ* and κ* and the
 * switch between the two ways of entering them, and stores nothing itself. Registration hands over
 * the derived constructor, then tells for each parameter what it reads and writes. Those lists
 * repeat by name what the declarations touch, so the two have to change together.
 */
#include "materials/soil/SoilMX_APG_SoftSoil.h"

#include <memory>

#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"

#include "materials/soil/SoilMX_APG_GeneralProperties.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"
#include "materials/soil/SoilMX_APG_SS_SSC.h"

namespace qvx {

void TSoilMX_APG_SoftSoil::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralProperties, TSoilMX_APG_SOI_SOV_SS_SSC, TSoilMX_APG_SS_SSC>(AEnumProc);
}

void TSoilMX_APG_SoftSoil_DerivedParametersConstructor::DoInitializeDeclarations() {
  using SF = TSMXParametersConstructorFunctions;
  DeclareStandardIndex("lambdaModified", "\u03bb^*# (lambda*)", "LambdaStarDirect", SF::LambdaStarGetter(), {}, {});
  DeclareStandardIndex("kappaModified", "\u03ba^*# (kappa*)", "KappaStarDirect", SF::KappaStarGetter(), {}, {});
  // False with two empty names leaves the creep index out; Soft Soil Creep passes true and names
  // μ* here.
  DeclareUseAlternatives(false, {}, {});
}

void SoilMX_APG_Register_SoftSoil() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_SoftSoil>();
  // The three null arguments at the end stand for the organizers and the configuration group,
  // which this group does not supply.
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_SoftSoil_DerivedParametersConstructor>(AReference);
      },
      nullptr, nullptr, nullptr);
  using R = TMaterialXRegistries;
  // The lists name, in order, what the value is read from, what setting it writes and what its
  // configuration depends on.
  R::RegisterAPGParameterRelations(group, "lambdaModified",
                                   {"IndexMethod", "SSSOCc", "LambdaStarDirect", "eInit", "kappaModified"},
                                   {"IndexMethod", "LambdaStarDirect", "KappaStarDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(group, "kappaModified",
                                   {"IndexMethod", "SSSOCs", "KappaStarDirect", "eInit", "lambdaModified"},
                                   {"IndexMethod", "KappaStarDirect", "LambdaStarDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterGetAndSetRelation(
      group, "UseAlternatives", {"IndexMethod"},
      {"IndexMethod", "SSSOCsDirect", "SSSOCcDirect", "LambdaStarDirect", "KappaStarDirect"});
}

}  // namespace qvx
