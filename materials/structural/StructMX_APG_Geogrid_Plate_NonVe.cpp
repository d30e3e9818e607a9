#include "materials/structural/StructMX_APG_Geogrid_Plate_NonVe.h"

#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_EA.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_geogrid_plate_nonve {
constexpr TMXStoredParameterRow kRows[] = {
    {"EA1Direct", "EA_1# (direct)", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EA2Direct", "EA_2# (direct)", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
};
}  // namespace structmx_apg_geogrid_plate_nonve

void TStructMX_APG_Geogrid_Plate_NonVe::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                              const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_Isotropic, TStructMX_APG_Geogrid_Plate_EA>(AEnumProc);
}

void TStructMX_APG_Geogrid_Plate_NonVe_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_geogrid_plate_nonve::kRows);
}

void TStructMX_APG_Geogrid_Plate_NonVe_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  H::AddDerivedDoubleWithUnitInRange(list, "EA1", {}, 0, kMXNoLimit, qtLinload, S::EA1Getter(), S::EA1Setter(),
                                     "EA_1#");
  H::AddDerivedDoubleWithUnitInRange(list, "EA2", {}, 0, kMXNoLimit, qtLinload, S::EA2Getter(),
                                     TCMXParametersConstructorFunctions::GetInternalParameterSetter("EA2Direct"),
                                     "EA_2#");
}

void TStructMX_APG_Geogrid_Plate_NonVe_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_geogrid_plate_nonve::kRows, AEnumProc);
}

void StructMX_APG_Register_Geogrid_Plate_NonVe() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Geogrid_Plate_NonVe>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Geogrid_Plate_NonVe_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Geogrid_Plate_NonVe_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Geogrid_Plate_NonVe_PersistentParametersOrganizer::StaticClassType(), nullptr, nullptr);
  TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(group, "EA1", {"EA1Direct"}, {"EA1Direct"});
  TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(group, "EA2", {"Isotropic", "EA1", "EA2Direct"},
                                                              {"Isotropic", "EA2Direct"});
}

}  // namespace qvx
