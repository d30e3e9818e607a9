#include "materials/structural/StructMX_APG_Geogrid_Ve.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_geogrid_ve {
constexpr TMXStoredParameterRow kRows[] = {
    {"EA1Short", "EA_1,short#", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EA2ShortDirect", "EA_2,short# (direct)", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"GAShortDirect", "GA_short# (direct)", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EA1Long", "EA_1,long#", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"EA2LongDirect", "EA_2,long# (direct)", mxrkDouble, qtLinload, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
    {"RetardationTime", "Retardation time", mxrkDouble, qtTime, 0, kMXNoLimit, kMXNoDefault, "Stiffness", {}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Stiffness", "EA1Short"}, {"Stiffness", "EA2Short"}, {"Stiffness", "GAShort"},        {"Stiffness", "EA1Long"},
    {"Stiffness", "EA2Long"},  {"Stiffness", "GALong"},   {"Stiffness", "RetardationTime"}};
}  // namespace structmx_apg_geogrid_ve

void TStructMX_APG_Geogrid_Ve::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Isotropic>(AEnumProc);
}

void TStructMX_APG_Geogrid_Ve_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_geogrid_ve::kRows);
}

void TStructMX_APG_Geogrid_Ve_DerivedParametersConstructor::DoInitializeDeclarations() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  using C = TCMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  AddInterfaceTo("EA1Short", {}, {});
  H::AddDerivedDoubleWithUnitInRange(list, "EA2Short", {}, 0, kMXNoLimit, qtLinload, S::EA2ShortGetter(),
                                     C::GetInternalParameterSetter("EA2ShortDirect"), "EA_2,short#");
  AddInterfaceTo("EA1Long", {}, {});
  H::AddDerivedDoubleWithUnitInRange(list, "EA2Long", {}, 0, kMXNoLimit, qtLinload, S::EA2LongGetter(),
                                     C::GetInternalParameterSetter("EA2LongDirect"), "EA_2,long#");
  H::AddDerivedDoubleWithUnitInRange(list, "GAShort", {}, 0, kMXNoLimit, qtLinload, S::GAShortGetter(),
                                     C::GetInternalParameterSetter("GAShortDirect"), "GA_short#");
  H::AddDerivedDoubleWithUnitInRange(list, "GALong", {ipkReadOnly}, 0, kMXNoLimit, qtLinload, S::GALongGetter(),
                                     nullptr, "GA_long#");
  AddInterfaceTo("RetardationTime", {}, {});
}

void TStructMX_APG_Geogrid_Ve_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_geogrid_ve::kRows, AEnumProc);
}

void TStructMX_APG_Geogrid_Ve_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_geogrid_ve::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Geogrid_Ve_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  for (const char* name : {"GAShort", "GALong"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void TStructMX_APG_Geogrid_Ve_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  for (const char* name : {"EA2Short", "GAShort", "EA2Long"})
    AEnumProc(name, TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("Isotropic", false));
}

void StructMX_APG_Register_Geogrid_Ve() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Geogrid_Ve>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Geogrid_Ve_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Geogrid_Ve_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Geogrid_Ve_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Geogrid_Ve_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Geogrid_Ve_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterRelations(group, "EA2Short", {"Isotropic", "EA1Short", "EA2ShortDirect"},
                                   {"Isotropic", "EA2ShortDirect"}, {"Isotropic"});
  R::RegisterAPGParameterRelations(group, "EA2Long", {"Isotropic", "EA1Long", "EA2LongDirect"},
                                   {"Isotropic", "EA2LongDirect"}, {"Isotropic"});
  R::RegisterAPGParameterRelations(group, "GALong", {"EA1Long", "EA1Short", "GAShort"}, {}, {"ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "GAShort", {"EA1Short", "GAShortDirect", "Isotropic"}, {"Isotropic"},
                                   {"Isotropic", "ClientGeometry"});
}

}  // namespace qvx
