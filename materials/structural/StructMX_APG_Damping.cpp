/*
 * Places the shared Rayleigh damping parameters under a structural category and registers them for
 * this group. The constructors come from the shared damping code; local are the category, the two
 * organizers and the tie between the input method and the values it governs. The persistent
 * organizer reads a relabelled copy of the shared rows, the derived organizer a table written out
 * here.
 */
#include "materials/structural/StructMX_APG_Damping.h"

#include <vector>

#include "materials/framework/config/DampingIPConfigGroups.h"
#include "materials/soil/CommonMX_APG_Damping.h"

namespace qvx {

namespace structmx_apg_damping {
constexpr std::string_view kCategory = "RayleighDampingStructural";

// The shared stored parameters with their defaults, placed in the structural category.
std::span<const TMXStoredParameterRow> storedPlacements() {
  // Built once, on the first call, and kept until the program ends, because the returned span only
  // points into this vector. With an ordinary local vector the callers would hold a dangling view.
  static const std::vector<TMXStoredParameterRow> rows = [] {
    std::vector<TMXStoredParameterRow> result(DampingStoredParameterRows().begin(), DampingStoredParameterRows().end());
    // Only the copies are relabelled; the shared rows keep their own category.
    for (TMXStoredParameterRow& row : result) row.Category = kCategory;
    return result;
  }();
  return rows;
}

constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{kCategory, "RayleighDampingInputMethod"},
                                                         {kCategory, "RayleighAlpha"},
                                                         {kCategory, "RayleighBeta"},
                                                         {kCategory, "TargetDamping1"},
                                                         {kCategory, "TargetDamping2"},
                                                         {kCategory, "TargetFrequency1"},
                                                         {kCategory, "TargetFrequency2"},
                                                         {kCategory, "TargetOmega1"},
                                                         {kCategory, "TargetOmega2"}};
}  // namespace structmx_apg_damping

void TStructMX_APG_Damping_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateStoredPlacements(structmx_apg_damping::storedPlacements(), AEnumProc);
}

void TStructMX_APG_Damping_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_damping::kDerivedPlacements, AEnumProc);
}

void StructMX_APG_Register_Damping() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Damping>();
  RegisterDampingParametersConstructors(group);
  // Both constructor arguments are null because the call above registers the constructors for this
  // group.
  RegisterParameterGroupCompanions(group, nullptr, nullptr,
                                   &TStructMX_APG_Damping_PersistentParametersOrganizer::StaticClassType(),
                                   &TStructMX_APG_Damping_DerivedParametersOrganizer::StaticClassType(),
                                   &TStructMX_APG_Damping_IPConfigGroup::StaticClassType());
  // The input method is left out because it is what these eight depend on. A further value
  // governed by the method needs its name here as well as in kDerivedPlacements.
  for (const char* name : {"RayleighAlpha", "RayleighBeta", "TargetFrequency1", "TargetFrequency2", "TargetOmega1",
                           "TargetOmega2", "TargetDamping1", "TargetDamping2"})
    TMaterialXRegistries::RegisterAPGParameterConfigRelation(group, name, {"RayleighDampingInputMethod"});
}

}  // namespace qvx
