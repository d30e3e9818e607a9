/*
 * Declares two stored strength limits, a bending moment and a normal force, with a derived
 * interface to each. The same rows supply the declarations and the stored placements, and both
 * sides use the "Strength" category. The configuration group shows the two values in 2D models
 * only, which is why the group depends on the client geometry. The registration function has to
 * run before the group class is connected to its constructors, organizers and visibility rules.
 */
#include "materials/structural/StructMX_APG_EmbeddedBeam_Ep.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"

namespace qvx {

namespace structmx_apg_embeddedbeam_ep {
// Both limits may be zero, have no upper bound and start without a default. They differ in
// quantity: one is a bending moment, the other a force.
constexpr TMXStoredParameterRow kRows[] = {
    {"MpPerPile", "M_p#", mxrkDouble, qtBendingMoment, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
    {"NpPerPile", "N_p#", mxrkDouble, qtForce, 0, kMXNoLimit, kMXNoDefault, "Strength", {}},
};
// The names repeat those of the stored rows, so a renamed row must be changed here and in the
// derived constructor as well.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Strength", "MpPerPile"}, {"Strength", "NpPerPile"}};
}  // namespace structmx_apg_embeddedbeam_ep

void TStructMX_APG_EmbeddedBeam_Ep::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // Called after the inherited enumeration, so the dependencies of the base are kept and the
  // geometry is added to them.
  NameGroups<TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void TStructMX_APG_EmbeddedBeam_Ep_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_embeddedbeam_ep::kRows);
}

void TStructMX_APG_EmbeddedBeam_Ep_DerivedParametersConstructor::DoInitializeDeclarations() {
  // The empty lists add nothing beyond the name, which is what ties the interface to its stored
  // parameter.
  AddInterfaceTo("MpPerPile", {}, {});
  AddInterfaceTo("NpPerPile", {}, {});
}

void TStructMX_APG_EmbeddedBeam_Ep_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_embeddedbeam_ep::kRows, AEnumProc);
}

void TStructMX_APG_EmbeddedBeam_Ep_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_embeddedbeam_ep::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_EmbeddedBeam_Ep_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // One rule serves both names because they depend on nothing but the geometry type.
  for (const char* name : {"NpPerPile", "MpPerPile"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg2D));
}

void StructMX_APG_Register_EmbeddedBeam_Ep() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_EmbeddedBeam_Ep>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_EmbeddedBeam_Ep_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_EmbeddedBeam_Ep_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_EmbeddedBeam_Ep_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_EmbeddedBeam_Ep_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_EmbeddedBeam_Ep_IPConfigGroup::StaticClassType());
  for (const char* name : {"NpPerPile", "MpPerPile", "W2", "W3"})
    TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, name, {"ClientGeometry"});
}

}  // namespace qvx
