/*
 * Offers the one stored level VerticalRef under two derived names, StiffnessYRef for 2D geometry
 * and StiffnessZRef for 3D. Neither name has storage here: both read and write VerticalRef, so a
 * change through one shows under the other. The configuration group picks the visible name by
 * geometry type, and the registration adds the aliases and the relations that tie both names to
 * VerticalRef and ClientGeometry.
 */
#include "materials/soil/SoilMX_APG_RefLevel_Stiffness.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_RefLevel.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_reflevel_stiffness {
// Both names are placed whatever the geometry is; hiding the unsuitable one is left to
// EnumVisibilityFunctions.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"StiffnessDepthDependency", "StiffnessYRef"},
                                                         {"StiffnessDepthDependency", "StiffnessZRef"}};
}  // namespace soilmx_apg_reflevel_stiffness

void TSoilMX_APG_RefLevel_Stiffness::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // TSoilMX_APG_RefLevel has to be named because it declares the VerticalRef that the getters and
  // setters below look up by name.
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_RefLevel>(AEnumProc);
}

void TSoilMX_APG_RefLevel_Stiffness_DerivedParametersConstructor::DoInitializeDeclarations() {
  using CF = TCMXParametersConstructorFunctions;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  // Writing -2 to StiffnessYRef stores -2 in VerticalRef, and StiffnessZRef then reads -2 as well.
  // The range is as open as that of the stored row, so a level valid there is valid here.
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "StiffnessYRef", {}, -kMXNoLimit, kMXNoLimit, qtLength,
                                     CF::GetUserParameterGetter("VerticalRef"),
                                     CF::GetUserParameterSetter("VerticalRef"), "y_ref#");
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "StiffnessZRef", {}, -kMXNoLimit, kMXNoLimit, qtLength,
                                     CF::GetUserParameterGetter("VerticalRef"),
                                     CF::GetUserParameterSetter("VerticalRef"), "z_ref#");
}

void TSoilMX_APG_RefLevel_Stiffness_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_reflevel_stiffness::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_RefLevel_Stiffness_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  AEnumProc("StiffnessYRef", F::GetGeometryTypeVisibilityGetter(mxccg2D));
  AEnumProc("StiffnessZRef", F::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void SoilMX_APG_Register_RefLevel_Stiffness() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_RefLevel_Stiffness>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        // The reference constructor passed in goes unused, and the two null arguments stand where
        // a group with stored parameters gives its persistent constructor and organizer.
        return std::make_unique<TSoilMX_APG_RefLevel_Stiffness_DerivedParametersConstructor>();
      },
      nullptr, &TSoilMX_APG_RefLevel_Stiffness_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_RefLevel_Stiffness_IPConfigGroup::StaticClassType());
  // Registered here rather than when the declarations are first made, so that
  // the start's transfer of the aliases to the object layer carries them.
  TMaterialXRegistries::RegisterAlias("VerticalRef", "StiffnessYRef");
  TMaterialXRegistries::RegisterAlias("VerticalRef", "StiffnessZRef");
  // The lists repeat by name what the code above uses: VerticalRef is read, VerticalRef is
  // written, and ClientGeometry decides the visibility. A change to a getter, setter or visibility
  // function has to be carried over here.
  for (const char* name : {"StiffnessYRef", "StiffnessZRef"})
    TMaterialXRegistries::RegisterAPGParameterRelations(group, name, {"VerticalRef"}, {"VerticalRef"},
                                                        {"ClientGeometry"});
}

}  // namespace qvx
