/*
 * Declares three stored interface strength parameters, gives each a derived mirror of the same
 * name and places both sides in one section. Values pass straight between the two sides: no
 * drainage type, method or peak angle takes part, unlike in the soil's own strength group.
 */
#include "materials/soil/SoilMX_APG_MCFailureCriteriaInterfaces.h"

namespace qvx {

namespace soilmx_apg_mcfailurecriteriainterfaces {
// None of the three has a default. "PsiInter" starts at 0, whereas the soil's "PsiDirect" may be
// negative.
constexpr TMXStoredParameterRow kRows[] = {
    {"CInter", "c_ref,inter#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "InterfacesStrength", {}},
    {"PhiInter", "\u03c6_inter# (phi)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "InterfacesStrength", {}},
    {"PsiInter", "\u03c8_inter# (psi)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "InterfacesStrength", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"InterfacesStrength", "CInter"}, {"InterfacesStrength", "PhiInter"}, {"InterfacesStrength", "PsiInter"}};
}  // namespace soilmx_apg_mcfailurecriteriainterfaces

void TSoilMX_APG_MCFailureCriteriaInterfaces_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), soilmx_apg_mcfailurecriteriainterfaces::kRows);
}

void TSoilMX_APG_MCFailureCriteriaInterfaces_DerivedParametersConstructor::DoInitializeDeclarations() {
  // The names must match those in kRows, which supply the declarations to mirror, and those in
  // kDerivedPlacements, which place the mirrors.
  for (const char* name : {"CInter", "PhiInter", "PsiInter"}) AddInterfaceTo(name, {}, {});
}

void TSoilMX_APG_MCFailureCriteriaInterfaces_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(soilmx_apg_mcfailurecriteriainterfaces::kRows, AEnumProc);
}

void TSoilMX_APG_MCFailureCriteriaInterfaces_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_mcfailurecriteriainterfaces::kDerivedPlacements, AEnumProc);
}

void SoilMX_APG_Register_MCFailureCriteriaInterfaces() {
  // The last argument is null as there is no rules group: nothing in this group shows, hides or
  // locks these parameters.
  RegisterParameterGroupCompanions(
      APGClass<TSoilMX_APG_MCFailureCriteriaInterfaces>(),
      std::make_unique<TSoilMX_APG_MCFailureCriteriaInterfaces_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_MCFailureCriteriaInterfaces_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_MCFailureCriteriaInterfaces_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_MCFailureCriteriaInterfaces_DerivedParametersOrganizer::StaticClassType(), nullptr);
}

}  // namespace qvx
