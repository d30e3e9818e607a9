/*
 * Gives embedded beams with an M-kappa diagram a computed "E" that is not stored anywhere. The
 * group names the two groups it builds on, declares "E" with a getter alone, places it in
 * "Stiffness" and locks it. The register function ties these pieces together and must name the
 * same inputs that the getter reads.
 */
#include "materials/structural/StructMX_APG_EmbeddedBeam_EpMK_E.h"

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/structural/StructMX_APG_BeamProperties.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

void TStructMX_APG_EmbeddedBeam_EpMK_E::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                              const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_BeamProperties, TStructMX_APG_EmbeddedBeam_Plate_EpMK>(AEnumProc);
}

void TStructMX_APG_EmbeddedBeam_EpMK_E_DerivedParametersConstructor::DoInitializeDeclarations() {
  // The null setter means a typed value has nowhere to go. With diagram rows (0, 0) and (1, 1000)
  // the first slope is 1000, so an "I" of 0.5 gives an "E" of 2000.
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "E", {}, 0, kMXNoLimit, qtPressure, TStructMXParametersConstructorFunctions::EMKGetter(),
      nullptr, "E");
}

void TStructMX_APG_EmbeddedBeam_EpMK_E_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  AEnumProc("Stiffness", "E", mxpctDerived, {});
}

void TStructMX_APG_EmbeddedBeam_EpMK_E_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // The constant rule looks at no other parameter, which is why only a get relation is registered
  // below and no config relation.
  AEnumProc("E", TMXIPConfigurationFunctions::GetConstantMutabilityGetter(mxmReadOnly));
}

void StructMX_APG_Register_EmbeddedBeam_EpMK_E() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_EmbeddedBeam_EpMK_E>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        // The reference constructor is ignored because this group registers no stored parameters
        // that a derived interface could refer to.
        return std::make_unique<TStructMX_APG_EmbeddedBeam_EpMK_E_DerivedParametersConstructor>();
      },
      nullptr, &TStructMX_APG_EmbeddedBeam_EpMK_E_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_EmbeddedBeam_EpMK_E_IPConfigGroup::StaticClassType());
  TMaterialXRegistries::RegisterAPGParameterGetRelation(group, "E", {"MkappaDiagram", "I"});
}

}  // namespace qvx
