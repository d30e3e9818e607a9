/*
 * Decides where the axial stiffnesses "EA1" and "EA2" appear and when they can be seen or edited,
 * for geogrids and plates alike. It declares neither value; that is left to other groups, such as
 * the one for N-epsilon geogrids. The rules are functions that take the material and look at its
 * class and parameters when called, and the config relations at the end list the parameters they
 * look at.
 */
#include "materials/structural/StructMX_APG_Geogrid_Plate_EA.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "materials/structural/StructMX_APG_MaterialSet.h"

namespace qvx {

namespace structmx_apg_geogrid_plate_ea {
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Stiffness", "EA1"}, {"Stiffness", "EA2"}};

// Plates carry no in-plane axial stiffness of their own in 3D models.
TVisibilityFunction eaVisibility() {
  // The class of the material is tested at call time because one group serves both kinds. A plate
  // in a 3D model is hidden; a plate in a 2D model and a geogrid in either remain visible.
  return [](TQvxMaterialX* AMaterialX) {
    const bool plate = AMaterialX->ClassType().InheritsFrom(TQvxPlateMaterialX::StaticClassType());
    const auto geometry = TMaterialXTools::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(AMaterialX, "ClientGeometry");
    // The conditional operator binds last, so the whole "plate and 3D" test selects the result.
    return plate && geometry == mxccg3D ? mxvHidden : mxvVisible;
  };
}

// The second direction of an N-epsilon material comes from its diagram; of
// other materials it follows the first while isotropic.
TMutabilityFunction ea2Mutability() {
  // The general rule is built once and captured by value, so the returned function stays valid
  // after this one ends.
  const TMutabilityFunction isotropic = TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("Isotropic", false);
  return [isotropic](TQvxMaterialX* AMaterialX) {
    // This test has to come first. For an N-epsilon geogrid with "Isotropic" false the general
    // rule would make "EA2" editable, although it is declared there without a setter.
    if (TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AMaterialX, "MaterialType") ==
        mxsmtElastoplasticNEps)
      return mxmReadOnly;
    return isotropic(AMaterialX);
  };
}
}  // namespace structmx_apg_geogrid_plate_ea

void TStructMX_APG_Geogrid_Plate_EA::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The three names that the rules read, "ClientGeometry", "MaterialType" and "Isotropic", are not
  // declared in this file.
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_MaterialSet, TStructMX_APG_Isotropic>(AEnumProc);
}

void TStructMX_APG_Geogrid_Plate_EA_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_geogrid_plate_ea::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Geogrid_Plate_EA_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  // Both directions share one rule, so they appear and disappear together.
  AEnumProc("EA1", structmx_apg_geogrid_plate_ea::eaVisibility());
  AEnumProc("EA2", structmx_apg_geogrid_plate_ea::eaVisibility());
}

void TStructMX_APG_Geogrid_Plate_EA_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // "EA1" gets no rule here, so this group does not restrict its editing.
  AEnumProc("EA2", structmx_apg_geogrid_plate_ea::ea2Mutability());
}

void StructMX_APG_Register_Geogrid_Plate_EA() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Geogrid_Plate_EA>();
  // The first three nulls stand for the stored constructor, the derived factory and the stored
  // organizer, none of which this group needs.
  RegisterParameterGroupCompanions(group, nullptr, nullptr, nullptr,
                                   &TStructMX_APG_Geogrid_Plate_EA_DerivedParametersOrganizer::StaticClassType(),
                                   &TStructMX_APG_Geogrid_Plate_EA_IPConfigGroup::StaticClassType());
  // "MaterialType" and "Isotropic" come from the mutability rule and "ClientGeometry" from the
  // visibility rule. "EA1" has only the latter, hence its shorter list. A rule that starts to read
  // another parameter needs that name added here.
  TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, "EA2",
                                                           {"MaterialType", "Isotropic", "ClientGeometry"});
  TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, "EA1", {"ClientGeometry"});
}

}  // namespace qvx
