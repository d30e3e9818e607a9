/*
 * Declares the stored length VerticalRef, gives it a derived interface of the same name and places
 * both under StiffnessDepthDependency. The table kRows feeds both the stored declaration and the
 * stored placement, so the two can't drift apart. SoilMX_APG_Register_RefLevel hands the
 * constructors and organizers to the framework, which then calls back into them.
 */
#include "materials/soil/SoilMX_APG_RefLevel.h"

namespace qvx {

namespace soilmx_apg_reflevel {
// The level may be negative or positive without bound, and it has no default value.
constexpr TMXStoredParameterRow kRows[] = {
    {"VerticalRef",
     "Ref level",
     mxrkDouble,
     qtLength,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "StiffnessDepthDependency",
     {ipkNotPublished}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"StiffnessDepthDependency", "VerticalRef"}};
}  // namespace soilmx_apg_reflevel

void TSoilMX_APG_RefLevel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
}

void TSoilMX_APG_RefLevel_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_reflevel::kRows);
}

void TSoilMX_APG_RefLevel_DerivedParametersConstructor::DoInitializeDeclarations() {
  // The name is a plain string that the compiler can't check: a rename must also reach kRows,
  // kDerivedPlacements and the groups that alias VerticalRef.
  AddInterfaceTo("VerticalRef", {}, {});
}

void TSoilMX_APG_RefLevel_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_reflevel::kRows, AEnumProc);
}

void TSoilMX_APG_RefLevel_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_reflevel::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_RefLevel() {
  // The last argument is null because this group brings no configuration group.
  RegisterParameterGroupCompanions(
      APGClass<TSoilMX_APG_RefLevel>(), std::make_unique<TSoilMX_APG_RefLevel_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_RefLevel_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_RefLevel_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_RefLevel_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
