#include "materials/soil/SoilMX_APG_SOI_SS.h"

#include <memory>

#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"

#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_SOI_SOV_SS_SSC.h"

namespace qvx {

void TSoilMX_APG_SOI_SS::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                               const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_Intrinsic, TSoilMX_APG_SOI_SOV_SS_SSC>(AEnumProc);
}

void TSoilMX_APG_SOI_SS_DerivedParametersConstructor::DoInitializeDeclarations() {
  using SF = TSMXParametersConstructorFunctions;
  DeclareAlternativeIndex("SSSOCc", "C_c#", "SSSOCcDirect", SF::SSSO_CcGetter(), false);
  DeclareAlternativeIndex("SSSOCs", "C_s#", "SSSOCsDirect", SF::SSSO_CsGetter(), false);
}

void SoilMX_APG_Register_SOI_SS() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_SOI_SS>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_SOI_SS_DerivedParametersConstructor>(AReference);
      },
      nullptr, nullptr, nullptr);
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterRelations(
      group, "SSSOCc",
      {"SSSOCcDirect", "IndexMethod", "IntrinsicCSCCMethod", "lambdaModified", "eInit", "IntrinsicCC", "SSSOCs"},
      {"SSSOCcDirect", "IndexMethod", "SSSOCsDirect"}, {"IndexMethod"});
  R::RegisterAPGParameterRelations(
      group, "SSSOCs",
      {"SSSOCsDirect", "IndexMethod", "IntrinsicCSCCMethod", "kappaModified", "eInit", "IntrinsicCS", "SSSOCc"},
      {"SSSOCsDirect", "IndexMethod", "SSSOCcDirect"}, {"IndexMethod"});
}

}  // namespace qvx
