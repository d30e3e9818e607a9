#include "materials/structural/StructMX_APG_BeamCableProperties_E.h"

#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/structural/StructMX_APG_BeamCableProperties.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

void TStructMX_APG_BeamCableProperties_E::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_BeamCableProperties>(AEnumProc);
}

void TStructMX_APG_BeamCableProperties_E_DerivedParametersConstructor::DoInitializeDeclarations() {
  using C = TCMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "E", {}, 0, kMXNoLimit, qtPressure, C::GetInternalParameterGetter("EDirect"),
      C::GetInternalParameterSetter("EDirect"), "E");
}

void TStructMX_APG_BeamCableProperties_E_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  AEnumProc("Stiffness", "E", mxpctDerived, {});
}

void StructMX_APG_Register_BeamCableProperties_E() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_BeamCableProperties_E>();
  RegisterParameterGroupCompanions(
      group, nullptr,
      [](TMXParametersConstructor*) {
        return std::make_unique<TStructMX_APG_BeamCableProperties_E_DerivedParametersConstructor>();
      },
      nullptr, &TStructMX_APG_BeamCableProperties_E_DerivedParametersOrganizer::StaticClassType(), nullptr);
  TMaterialXRegistries::RegisterAPGParameterRelations(group, "E", {"EDirect"}, {"EDirect"}, {});
}

}  // namespace qvx
