/*
 * Adds one derived value, EOed, to the shared elastic group and stores nothing itself. Reading
 * computes it from GRef and nu, and writing converts the value back into GRef, so both names must
 * be supplied by the group it depends on.
 */
#include "materials/soil/SoilMX_APG_Elastic.h"

#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/SoilMX_APG_Elastic_HB_LE_MC.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_elastic {
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Alternatives", "EOed"}};
}  // namespace soilmx_apg_elastic

void TSoilMX_APG_Elastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Elastic_HB_LE_MC>(AEnumProc);
}

void TSoilMX_APG_Elastic_DerivedParametersConstructor::DoInitializeDeclarations() {
  using SF = TSMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "EOed", {}, 0, kMXNoLimit, qtPressure, SF::EOedGetter(), SF::EOedSetter(), "E_oed#");
}

void TSoilMX_APG_Elastic_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_elastic::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_Elastic() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Elastic>();
  // The null arguments stand for the absent stored constructor, stored organizer and configuration
  // group. The factory ignores its argument, because EOed is declared in full and copies no stored
  // declaration.
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) { return std::make_unique<TSoilMX_APG_Elastic_DerivedParametersConstructor>(); },
      nullptr, &TSoilMX_APG_Elastic_DerivedParametersOrganizer::StaticClassType(), nullptr);
  // nu is an input but not an output: changing nu changes EOed, while writing EOed leaves nu
  // alone.
  TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(group, "EOed", {"GRef", "nu"}, {"GRef"});
}

}  // namespace qvx
