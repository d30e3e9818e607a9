/*
 * Gives the strength increase its own pair of names for the reference level, StrengthYRef in 2D
 * and StrengthZRef in 3D. Both are views of the stored VerticalRef, the same parameter that the
 * stiffness names use, so strength and stiffness can't have different reference levels within one
 * material. The visibility functions choose between the pair by geometry type, while the
 * registration makes the names known as aliases and records what they depend on.
 */
#include "materials/soil/SoilMX_APG_RefLevel_Strength.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_RefLevel.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_reflevel_strength {
// These views stand under ShearStrengthDepthDependency, although VerticalRef itself is placed
// under StiffnessDepthDependency.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"ShearStrengthDepthDependency", "StrengthYRef"},
                                                         {"ShearStrengthDepthDependency", "StrengthZRef"}};
}  // namespace soilmx_apg_reflevel_strength

void TSoilMX_APG_RefLevel_Strength::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // ClientGeometry and VerticalRef, which this group refers to by name, make these two groups a
  // precondition for it.
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_RefLevel>(AEnumProc);
}

void TSoilMX_APG_RefLevel_Strength_DerivedParametersConstructor::DoInitializeDeclarations() {
  using CF = TCMXParametersConstructorFunctions;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  // A level of 3 typed as StrengthYRef goes straight to VerticalRef, so StrengthZRef returns 3
  // too. No sign is changed between the two names; they differ in name and caption.
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "StrengthYRef", {}, -kMXNoLimit, kMXNoLimit, qtLength,
                                     CF::GetUserParameterGetter("VerticalRef"),
                                     CF::GetUserParameterSetter("VerticalRef"), "y_ref#");
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "StrengthZRef", {}, -kMXNoLimit, kMXNoLimit, qtLength,
                                     CF::GetUserParameterGetter("VerticalRef"),
                                     CF::GetUserParameterSetter("VerticalRef"), "z_ref#");
}

void TSoilMX_APG_RefLevel_Strength_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_reflevel_strength::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_RefLevel_Strength_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  // The conditions name different geometry types, so a given geometry shows one of the two names
  // at most.
  AEnumProc("StrengthYRef", F::GetGeometryTypeVisibilityGetter(mxccg2D));
  AEnumProc("StrengthZRef", F::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void SoilMX_APG_Register_RefLevel_Strength() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_RefLevel_Strength>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        // A fresh constructor is made at each call without the reference argument, as the group
        // has no stored declarations of its own.
        return std::make_unique<TSoilMX_APG_RefLevel_Strength_DerivedParametersConstructor>();
      },
      nullptr, &TSoilMX_APG_RefLevel_Strength_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_RefLevel_Strength_IPConfigGroup::StaticClassType());
  // Registered here rather than when the declarations are first made, so that
  // the start's transfer of the aliases to the object layer carries them.
  TMaterialXRegistries::RegisterAlias("VerticalRef", "StrengthYRef");
  TMaterialXRegistries::RegisterAlias("VerticalRef", "StrengthZRef");
  // One loop serves both names because their relations are identical; a name added to this group
  // needs an alias, a visibility entry and a place in this list.
  for (const char* name : {"StrengthYRef", "StrengthZRef"})
    TMaterialXRegistries::RegisterAPGParameterRelations(group, name, {"VerticalRef"}, {"VerticalRef"},
                                                        {"ClientGeometry"});
}

}  // namespace qvx
