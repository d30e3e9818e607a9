/*
 * Offers the transmissivity of a discontinuity through derived parameters laid over two stored
 * values. Reads pass through a getter that looks at the drainage type first, and writes go
 * straight to the stored values, with the primary also filling the secondary in a 2D model. The 2D
 * and 3D names are copies of one primary parameter, and visibility rules choose which of them a
 * model shows. Registration connects the constructors, organizers and rules, then records the
 * relations and the aliases.
 */
#include "materials/structural/StructMX_APG_Discontinuity_Groundwater.h"

#include <string>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_Discontinuity_MaterialSet.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_discontinuity_groundwater {
// These names must match the rows below: the getters and setters find the stored values by them,
// and the relations repeat them.
constexpr const char* kPrimary = "TransmissivityDirect";
constexpr const char* kSecondary = "TransmissivitySecondaryDirect";
// Neither row has a default or is published; the derived parameters are the way in. The lower
// limit of 0 is repeated in the derived declarations, so a change of range belongs in both places.
constexpr TMXStoredParameterRow kRows[] = {
    {"TransmissivityDirect",
     "Transmissivity, T_Primary# (direct)",
     mxrkDouble,
     qtDrainageConductivity,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "DiscontinuityGroundwater",
     {ipkNotPublished}},
    {"TransmissivitySecondaryDirect",
     "Transmissivity 2, T_2 (direct)",
     mxrkDouble,
     qtDrainageConductivity,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "DiscontinuityGroundwater",
     {ipkNotPublished}},
};
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"DiscontinuityGroundwater", "TransmissivityPrimary"},
    {"DiscontinuityGroundwater", "TransmissivityPrimary2D"},
    {"DiscontinuityGroundwater", "TransmissivityPrimary3D"},
    {"DiscontinuityGroundwater", "TransmissivitySecondary"},
};

// A non-porous discontinuity lets nothing through; its stored values stay.
TGetIPDoubleValue transmissivityGetter(const char* AStored) {
  // The getter keeps the pointer and not the text, so the name must outlive it. Both callers pass
  // constants that point to string literals, which last as long as the program.
  return [AStored](TIPDouble* AProperty) {
    using T = TMaterialXTools;
    // The drainage type is tested on each read and nothing is written back. With 5 stored, a
    // non-porous discontinuity reads 0, and after a return to drained it reads 5 again.
    if (T::GetInternalEnumValueFrom<TMXStructural_Discontinuity_DrainageType>(AProperty, "DrainageType") ==
        mxsddtNonPorous)
      return 0.0;
    return T::GetInternalPropertyValueFrom(AProperty, AStored);
  };
}

// A 2D model has one transmissivity: the primary is the secondary too.
TSetIPDoubleValue primarySetter() {
  // Writing 5 in a 2D model stores 5 in both values. In a 3D model with a stored secondary of 2,
  // the same write leaves that 2 alone. The copying happens on a write only, so a change of
  // geometry does not by itself bring the two values together.
  return [](TIPDouble* AProperty, double AValue) {
    using T = TMaterialXTools;
    T::SetInternalPropertyValueFrom(AProperty, kPrimary, AValue);
    // The property is looked up before its value is read, and the short-circuit keeps that order.
    // Where it is not found, only the primary is written.
    if (T::GetUserPropertyFrom(AProperty, "ClientGeometry") &&
        T::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(AProperty, "ClientGeometry") == mxccg2D)
      T::SetInternalPropertyValueFrom(AProperty, kSecondary, AValue);
  };
}

// Makes a rule that allows editing for the drained type alone, so any other drainage type locks
// the parameter it is attached to.
TMutabilityFunction drainedOnly() {
  return TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXStructural_Discontinuity_DrainageType>(
      "DrainageType", {mxsddtDrained});
}
}  // namespace structmx_apg_discontinuity_groundwater

void TStructMX_APG_Discontinuity_Groundwater::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  // The inherited dependencies are named first, then this group's own. The material set is needed
  // because it stores the "DrainageType" that the getters and the mutability rules read.
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry, TStructMX_APG_Discontinuity_MaterialSet>(AEnumProc);
}

void TStructMX_APG_Discontinuity_Groundwater_PersistentParametersConstructor::DoInitializeDeclarations() {
  DeclareStoredParameters(GetDeclarations(), structmx_apg_discontinuity_groundwater::kRows);
}

void TStructMX_APG_Discontinuity_Groundwater_DerivedParametersConstructor::DoInitializeDeclarations() {
  using namespace structmx_apg_discontinuity_groundwater;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  // Declared ahead of the 2D and 3D copies, which name it as their source and differ from it in
  // caption. One getter and one setter thus define the behaviour of the primary value.
  H::AddDerivedDoubleWithUnitInRange(list, "TransmissivityPrimary", {ipkNotPublished}, 0, kMXNoLimit,
                                     qtDrainageConductivity, transmissivityGetter(kPrimary), primarySetter(),
                                     "Transmissivity Primary, T_Primary#");
  // The names a 2D and a 3D model show; their rules decide where they are seen.
  // (Their names are aliases of the primary, registered with the group.)
  AddDerivedDeclarationCopy("TransmissivityPrimary", "TransmissivityPrimary2D", "Transmissivity, T", false);
  AddDerivedDeclarationCopy("TransmissivityPrimary", "TransmissivityPrimary3D", "Transmissivity 1, T_1", false);
  // Unlike the primary, this setter touches a single stored value whatever the geometry. In a 2D
  // model the next write of the primary replaces what was stored here.
  H::AddDerivedDoubleWithUnitInRange(
      list, "TransmissivitySecondary", {}, 0, kMXNoLimit, qtDrainageConductivity, transmissivityGetter(kSecondary),
      [](TIPDouble* AProperty, double AValue) {
        TMaterialXTools::SetInternalPropertyValueFrom(AProperty, kSecondary, AValue);
      },
      "Transmissivity 2, T_2");
}

void TStructMX_APG_Discontinuity_Groundwater_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_discontinuity_groundwater::kRows, AEnumProc);
}

void TStructMX_APG_Discontinuity_Groundwater_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_discontinuity_groundwater::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Discontinuity_Groundwater_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using F = TMXIPConfigurationFunctions;
  // The two geometry rules exclude each other, so a model shows either the single T or the pair
  // T_1 and T_2. The secondary needs no 2D name, since there it follows the primary.
  AEnumProc("TransmissivityPrimary2D", F::GetGeometryTypeVisibilityGetter(mxccg2D));
  AEnumProc("TransmissivityPrimary3D", F::GetGeometryTypeVisibilityGetter(mxccg3D));
  AEnumProc("TransmissivitySecondary", F::GetGeometryTypeVisibilityGetter(mxccg3D));
}

void TStructMX_APG_Discontinuity_Groundwater_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  // Covers the three names that a model can show. They read 0 for a non-porous type, and without
  // the lock a user could enter a value that is stored but still reads as 0.
  for (const char* name : {"TransmissivityPrimary2D", "TransmissivityPrimary3D", "TransmissivitySecondary"})
    AEnumProc(name, structmx_apg_discontinuity_groundwater::drainedOnly());
}

void StructMX_APG_Register_Discontinuity_Groundwater() {
  using namespace structmx_apg_discontinuity_groundwater;
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Discontinuity_Groundwater>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Discontinuity_Groundwater_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TStructMX_APG_Discontinuity_Groundwater_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Discontinuity_Groundwater_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Discontinuity_Groundwater_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Discontinuity_Groundwater_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The lists mirror the code above: the getter reads the drainage type and the stored primary,
  // and the setter may write both stored values. The secondary is listed although only a 2D model
  // writes it, because the relation is fixed while the geometry can change.
  R::RegisterAPGParameterRelations(group, "TransmissivityPrimary", {"DrainageType", kPrimary}, {kPrimary, kSecondary},
                                   {});
  // The copies relate to the derived primary and not to the stored value, so the stored names
  // appear only in the primary's own relation. Their last list names what the visibility and
  // mutability rules depend on.
  for (const char* copy : {"TransmissivityPrimary2D", "TransmissivityPrimary3D"})
    R::RegisterAPGParameterRelations(group, copy, {"TransmissivityPrimary"}, {"TransmissivityPrimary"},
                                     {"DrainageType", "ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "TransmissivitySecondary", {"DrainageType", kSecondary}, {kSecondary},
                                   {"DrainageType", "ClientGeometry"});
  // Registered here rather than with the declarations, which are made with the
  // first material, so that the start's transfer of the aliases carries them.
  for (const char* copy : {"TransmissivityPrimary2D", "TransmissivityPrimary3D"})
    R::RegisterAlias("TransmissivityPrimary", copy);
}

}  // namespace qvx
