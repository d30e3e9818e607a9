/*
 * Gives geogrids two stored force-strain tables and derives the axial stiffnesses from them. The
 * first table is shown as it is, while the shown second table is routed on each call to the first
 * or the second stored one, depending on "Isotropic". The same flag makes the second table
 * read-only. "EA1" and "EA2" are computed here but placed and ruled by the group for geogrid and
 * plate stiffness, which is why that group is a dependency.
 */
#include "materials/structural/StructMX_APG_Geogrid_EpNEps.h"

#include <string>

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTableProperties.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_EA.h"
#include "materials/structural/StructMX_APG_Isotropic.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_geogrid_epneps {
// Each key names a stored table and also the derived one shown for it, so the layer in which a
// name is looked up matters.
constexpr const char* kFirst = "N1eps1";
constexpr const char* kSecond = "N2eps2";
constexpr const char* kCategory = "Strength";

// An operation of the shown second diagram: that of the stored first diagram
// while the geogrid is isotropic, else that of the stored second one.
template <class F>
F byIsotropy(F AFirst, F ASecond) {
  // The flag is read on every call, not when the declaration is built, so a change of "Isotropic"
  // takes effect without declaring the table again. Both operations are captured by value and
  // therefore outlive this function. They must have one type F, which must also be able to hold
  // this lambda, as a std::function can.
  return [AFirst, ASecond](TIPAdvancedTable* ATable, auto... AArgs) {
    return TMaterialXTools::GetInternalBooleanValueFrom(ATable, "Isotropic") ? AFirst(ATable, AArgs...)
                                                                             : ASecond(ATable, AArgs...);
  };
}
}  // namespace structmx_apg_geogrid_epneps

void TStructMX_APG_Geogrid_EpNEps::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                         const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // "Isotropic" is read by the routing and by the mutability rule.
  NameGroups<TStructMX_APG_Isotropic, TStructMX_APG_Geogrid_Plate_EA>(AEnumProc);
}

void TStructMX_APG_Geogrid_EpNEps_PersistentParametersConstructor::DoInitializeDeclarations() {
  using namespace structmx_apg_geogrid_epneps;
  GetDeclarations()->Add(kFirst, &TIPNEpsDiagramTable::StaticClassType(), {}, "N_1#-\u03f5_1# diagram");
  GetDeclarations()->Add(kSecond, &TIPNEpsDiagramTable::StaticClassType(), {}, "N_2#-\u03f5_2# diagram");
}

void TStructMX_APG_Geogrid_EpNEps_DerivedParametersConstructor::DoInitializeDeclarations() {
  using namespace structmx_apg_geogrid_epneps;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using S = TStructMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  // The value can only be changed through the diagram: the kind is read-only and there is no
  // setter. Rows (0, 0) and (1, 1000) give an "EA1" of 1000.
  H::AddDerivedDoubleWithUnitInRange(list, "EA1", {ipkReadOnly}, 0, kMXNoLimit, qtLinload, S::EA1_NEpsGetter(), nullptr,
                                     "EA_1#");
  H::AddDerivedDoubleWithUnitInRange(list, "EA2", {ipkReadOnly}, 0, kMXNoLimit, qtLinload, S::EA2_NEpsGetter(), nullptr,
                                     "EA_2#");
  AddInterfaceToAdvancedTable(kFirst);
  // The plain interface used for the first table is tied to one stored table, so this one is
  // assembled by hand. Every operation must go through the same choice. If the first table has
  // three rows and the second two, an isotropic geogrid must report three rows and also fetch them
  // from the first; a row count from one table and rows from the other would not fit together.
  H::AddDerivedAdvancedTable(
      list, kSecond, {}, byIsotropy(GetAdvancedTableRowGetter(kFirst), GetAdvancedTableRowGetter(kSecond)),
      byIsotropy(GetAdvancedTableRowCountGetter(kFirst), GetAdvancedTableRowCountGetter(kSecond)),
      byIsotropy(GetAdvancedTableColumnDeclarationGetter(kFirst), GetAdvancedTableColumnDeclarationGetter(kSecond)),
      byIsotropy(GetAdvancedTableInsertRowFunc(kFirst), GetAdvancedTableInsertRowFunc(kSecond)),
      byIsotropy(GetAdvancedTableDeleteRowFunc(kFirst), GetAdvancedTableDeleteRowFunc(kSecond)),
      byIsotropy(GetAdvancedTableGetMaxRowCountFunc(kFirst), GetAdvancedTableGetMaxRowCountFunc(kSecond)),
      "N_2#-\u03f5_2# diagram");
}

// Both tables start with the same rows, so a new material has equal first slopes whichever way
// "Isotropic" is set.
void TStructMX_APG_Geogrid_EpNEps_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace structmx_apg_geogrid_epneps;
  // Row by row, epsilon then N.
  for (const char* name : {kFirst, kSecond})
    AEnumProc(kCategory, name, mxpctPersistent, CreateDefaultValuesForAdvancedTable({0.0, 0.0, 1.0, 1000.0}));
}

void TStructMX_APG_Geogrid_EpNEps_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace structmx_apg_geogrid_epneps;
  // "EA1" and "EA2" are left out because their placement belongs to the stiffness group.
  for (const char* name : {kFirst, kSecond}) AEnumProc(kCategory, name, mxpctDerived, {});
}

void TStructMX_APG_Geogrid_EpNEps_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // The lock matters because inserting or deleting a row in the shown second table would change
  // the stored first one while "Isotropic" is true.
  AEnumProc(structmx_apg_geogrid_epneps::kSecond,
            TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("Isotropic", false));
}

void StructMX_APG_Register_Geogrid_EpNEps() {
  using namespace structmx_apg_geogrid_epneps;
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Geogrid_EpNEps>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Geogrid_EpNEps_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Geogrid_EpNEps_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Geogrid_EpNEps_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Geogrid_EpNEps_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Geogrid_EpNEps_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  R::RegisterAPGParameterGetRelation(group, "EA1", {kFirst});
  // The first diagram is reached indirectly: it is an input of "EA1", which in turn is an input of
  // "EA2" for the isotropic case.
  R::RegisterAPGParameterGetRelation(group, "EA2", {"Isotropic", "EA1", kSecond});
  // The last list belongs to the mutability rule, the first to the routed content; "Isotropic"
  // drives both and so appears twice.
  R::RegisterAPGParameterRelations(group, kSecond, {kFirst, "Isotropic"}, {}, {"Isotropic"});
}

}  // namespace qvx
