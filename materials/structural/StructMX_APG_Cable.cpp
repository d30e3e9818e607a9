/*
 * Defines the cross-section area and the bond behaviour of a cable. Entered values are stored
 * under names ending in "Direct", and derived parameters with the plain names decide whether to
 * show the entered value, a computed one or a fixed one. Two switches steer this: "FullyBonded"
 * replaces the bond values by fixed ones, and "CrossSectionType" chooses between a computed and an
 * entered area and restricts the failure surface choice. Getters substitute values without
 * touching the stored ones, so entered data reappears when a switch is turned back. The
 * configuration group hides or locks what a switch overrides, and the registration function
 * declares the matching relations, so the three must be kept in step.
 */
#include "materials/structural/StructMX_APG_Cable.h"

#include <cmath>
#include <string>

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTableProperties.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/structural/StructMX_APG_BeamCableProperties.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace structmx_apg_cable {
// The stored parameters before and after the multi-linear table.
constexpr TMXStoredParameterRow kRowsBeforeTable[] = {
    {"FullyBonded", "Fully bonded", mxrkBoolean, qtDummy, 0, 0, MXDefault(false), "BondStrength", {}},
    {"BondStrengthDistributionDirect",
     "Strength distribution (Direct)",
     MXRowEnumeration<TMXStructural_BondStrengthDistributionType>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "BondStrength",
     {}},
    {"CohesiveStrengthBondDirect",
     "Cohesive strength (Direct)",
     mxrkDouble,
     qtLinload,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "BondStrength",
     {}},
    {"PhiBondDirect", "\u03c6_bond# (Direct)", mxrkDouble, qtAngle, 0, 90, kMXNoDefault, "BondStrength", {}},
};
// "KnBond" is stored with a default but is read-only and unpublished, while "KsBond" has no
// default and must be entered.
constexpr TMXStoredParameterRow kRowsAfterTable[] = {
    {"FailureSurfacePerimeterDirect",
     "Failure surface perimeter (Direct)",
     MXRowEnumeration<TMXStructural_FailureSurfacePerimeterType>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "BondStrength",
     {}},
    {"PerimeterDirect", "Perimeter (Direct)", mxrkDouble, qtLength, 0, kMXNoLimit, kMXNoDefault, "BondStrength", {}},
    {"KnBond",
     "Normal stiffness k_n#",
     mxrkDouble,
     qtPressure,
     0,
     kMXNoLimit,
     MXDefault(1e13),
     "BondStiffness",
     {ipkReadOnly, ipkNotPublished}},
    {"KsBond", "Shear stiffness k_s#", mxrkDouble, qtPressure, 0, kMXNoLimit, kMXNoDefault, "BondStiffness", {}},
};
// The table is declared, exposed and given its default rows through this constant, but the derived
// placements, the visibility function and the relation spell the name out, so a rename must reach
// those too.
constexpr const char* kTable = "MultiLinearStrength";
// The cross-section entries other than "A" are not declared by this group's constructors. They
// come from the beam and cable properties it depends on and are only placed here, beside the area.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {
    {"Properties", "CrossSectionType"},
    {"Properties", "PredefinedCrossSectionType"},
    {"Properties", "Diameter"},
    {"Properties", "Thickness"},
    {"Properties", "A"},
    {"BondStrength", "FullyBonded"},
    {"BondStrength", "BondStrengthDistribution"},
    {"BondStrength", "CohesiveStrengthBond"},
    {"BondStrength", "PhiBond"},
    {"BondStrength", "MultiLinearStrength"},
    {"BondStrength", "FailureSurfacePerimeter"},
    {"BondStrength", "Perimeter"},
    {"BondStiffness", "KnBond"},
    {"BondStiffness", "KsBond"},
};

// What a fully bonded cable reports: a practically rigid, unbreakable bond.
constexpr double kBondedCohesion = 1e15;
// In degrees, and just inside the declared range of 0 to 90. The tangent is still finite here,
// about 57.3, whereas it has no finite value at 90.
constexpr double kBondedPhi = 89.0;
constexpr double kBondedPerimeter = 1e10;

bool fullyBonded(TQvxObject* AObject) { return TMaterialXTools::GetInternalBooleanValueFrom(AObject, "FullyBonded"); }

// Both shapes have a circular outer edge, so the perimeter pi D holds for either, and the wall
// thickness of a tube plays no part in it.
bool circular(TMXStructural_PredefinedCrossSectionType AType) {
  return AType == mxspcstSolidCircularBeam || AType == mxspcstCircularTube;
}

TVisibilityFunction notFullyBonded() {
  return TMXIPConfigurationFunctions::GetBooleanVisibilityGetter("FullyBonded", false);
}
// Both conditions are needed. A fully bonded cable reports a uniform distribution, so testing the
// distribution alone would show the cohesion and friction angle with their fixed substitute
// values.
TVisibilityFunction bondedBy(TMXStructural_BondStrengthDistributionType ADistribution) {
  return ComposeVisibilityFunctions(
      {notFullyBonded(),
       TMXIPConfigurationFunctions::GetEnumVisibilityGetter<TMXStructural_BondStrengthDistributionType>(
           "BondStrengthDistribution", {ADistribution})});
}
// Locks what a full bond overrides: an edit would go to the stored value while the getter went on
// returning the substitute, so it would seem to have no effect.
TMutabilityFunction editableUnbonded() {
  return TMXIPConfigurationFunctions::GetBooleanMutabilityGetter("FullyBonded", false);
}
}  // namespace structmx_apg_cable

using CableConstructor = TStructMX_APG_Cable_DerivedParametersConstructor;

// For D = 0.1 and t = 0.01 the tube has an inner diameter of 0.08 and an area of pi * (0.01 -
// 0.0064) / 4, about 0.00283. The tube formula is meant for 2t up to D: t = 0 gives zero area and
// 2t = D gives the solid circle. The solid circle ignores At.
double CableConstructor::CableArea(TMXStructural_PredefinedCrossSectionType AType, double AD, double At) {
  constexpr double pi = TStructMXParametersConstructorFunctions::Pi;
  switch (AType) {
    case mxspcstSolidCircularBeam: return pi * AD * AD / 4.0;
    case mxspcstCircularTube: {
      const double inner = AD - 2.0 * At;
      return pi * (AD * AD - inner * inner) / 4.0;
    }
    // Shapes beyond the two offered for cables end here, so an unsupported choice raises an error
    // and does not yield a wrong area.
    default:
      throw EStructuralMaterialXDerivedParametersConstructor(
          "Unexpected predefined cross section type during calculation of A.");
  }
}

TGetIPDoubleValue CableConstructor::CableAGetter() {
  return [](TIPDouble* AProperty) {
    using T = TMaterialXTools;
    // Serves the predefined section only, since a user-defined one reads "ADirect". The thickness
    // is fetched for the solid circle as well, although CableArea does not use it there.
    return CableArea(
        T::GetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(AProperty, "PredefinedCrossSectionType"),
        T::GetInternalPropertyValueFrom(AProperty, "Diameter"),
        T::GetInternalPropertyValueFrom(AProperty, "Thickness"));
  };
}

TGetIPEnumerationIntValue CableConstructor::BondStrengthDistributionGetter() {
  return [](TIPEnumeration* AProperty) {
    // Only the reported value changes. The stored choice is left alone and shows again once the
    // cable is no longer fully bonded.
    if (structmx_apg_cable::fullyBonded(AProperty)) return static_cast<std::int32_t>(mxsbsdUniform);
    return static_cast<std::int32_t>(
        TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_BondStrengthDistributionType>(
            AProperty, "BondStrengthDistributionDirect"));
  };
}

// Converts the integer to the typed enumeration and stores it without looking at "FullyBonded". A
// value written while the cable is fully bonded is therefore kept, but the getter reports uniform
// until the bond is released.
TSetIPEnumerationIntValue CableConstructor::BondStrengthDistributionSetter() {
  return [](TIPEnumeration* AProperty, std::int32_t AValue) {
    TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_BondStrengthDistributionType>(
        AProperty, "BondStrengthDistributionDirect",
        TIPEnumerationTypedUtils<TMXStructural_BondStrengthDistributionType>::GetEnumerationValue(AValue));
  };
}

TGetIPEnumerationIntValue CableConstructor::FailureSurfacePerimeterGetter() {
  return [](TIPEnumeration* AProperty) {
    using T = TMaterialXTools;
    // A user-defined section has no predefined shape from which a perimeter could follow, so the
    // stored choice is overruled here but not overwritten.
    if (T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(AProperty, "CrossSectionType") == mxscstUserDefined)
      return static_cast<std::int32_t>(mxsfspUserDefined);
    return static_cast<std::int32_t>(T::GetInternalEnumValueFrom<TMXStructural_FailureSurfacePerimeterType>(
        AProperty, "FailureSurfacePerimeterDirect"));
  };
}

TSetIPEnumerationIntValue CableConstructor::FailureSurfacePerimeterSetter() {
  return [](TIPEnumeration* AProperty, std::int32_t AValue) {
    // The write goes to the stored choice whatever the section type is. For a user-defined section
    // the getter goes on reporting user-defined, and the stored choice counts again when the
    // section becomes predefined.
    TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_FailureSurfacePerimeterType>(
        AProperty, "FailureSurfacePerimeterDirect",
        TIPEnumerationTypedUtils<TMXStructural_FailureSurfacePerimeterType>::GetEnumerationValue(AValue));
  };
}

TGetIPDoubleValue CableConstructor::PerimeterGetter() {
  return [](TIPDouble* AProperty) {
    using T = TMaterialXTools;
    // This test must come first, because a full bond overrides both the computed and the entered
    // perimeter.
    if (structmx_apg_cable::fullyBonded(AProperty)) return structmx_apg_cable::kBondedPerimeter;
    // Reads the derived choice and not "FailureSurfacePerimeterDirect", so a user-defined section
    // already counts as a user-defined surface and falls through to the entered perimeter. With a
    // predefined surface and D = 0.1 the result is pi * 0.1, about 0.314.
    if (T::GetUserEnumValueFrom<TMXStructural_FailureSurfacePerimeterType>(AProperty, "FailureSurfacePerimeter") ==
            mxsfspPredefined &&
        structmx_apg_cable::circular(T::GetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(
            AProperty, "PredefinedCrossSectionType")))
      return TStructMXParametersConstructorFunctions::Pi * T::GetInternalPropertyValueFrom(AProperty, "Diameter");
    // Reached for a user-defined surface, and also for a predefined surface whose section is
    // neither of the circular shapes.
    return T::GetInternalPropertyValueFrom(AProperty, "PerimeterDirect");
  };
}

void TStructMX_APG_Cable::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TStructMX_APG_BeamCableProperties>(AEnumProc);
}

void TStructMX_APG_Cable_PersistentParametersConstructor::DoInitializeDeclarations() {
  using namespace structmx_apg_cable;
  DeclareStoredParameters(GetDeclarations(), kRowsBeforeTable);
  // The table has its own class and does not fit the row format, so it is added by hand between
  // the two row blocks.
  GetDeclarations()->Add(kTable, &TIPMultiLinearShearStrengthTable::StaticClassType(), {},
                         "Multi-linear shear strength");
  DeclareStoredParameters(GetDeclarations(), kRowsAfterTable);
}

void TStructMX_APG_Cable_DerivedParametersConstructor::DoInitializeDeclarations() {
  using namespace structmx_apg_cable;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using C = TCMXParametersConstructorFunctions;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  // A predefined section takes its area from CableAGetter, a user-defined one from "ADirect".
  AddSelectorDependentSimpleValueDeclaration<TMXStructural_CrossSectionType>(
      "A", {}, "A", "CrossSectionType", mxscstPredefined, CableAGetter(), mxscstUserDefined, "ADirect", false);
  AddInterfaceTo("FullyBonded", {}, {});
  AddDerivedTypedEnumeration<TMXStructural_BondStrengthDistributionType>(
      "BondStrengthDistribution", {}, "Strength distribution", BondStrengthDistributionGetter(),
      BondStrengthDistributionSetter());
  // Reads 1e15 while the cable is fully bonded and the stored cohesion otherwise. The setter is
  // bound to the stored parameter, so the substitute never replaces what was entered.
  H::AddDerivedDoubleWithUnitInRange(
      list, "CohesiveStrengthBond", {}, 0, kMXNoLimit, qtLinload,
      C::GetBooleanDependentGetter("FullyBonded", "CohesiveStrengthBondDirect", kBondedCohesion, false),
      C::GetInternalParameterSetter("CohesiveStrengthBondDirect"), "Cohesive strength");
  // Follows the cohesion pattern with 89 degrees as the substitute, and repeats the 0 to 90 range
  // of the stored angle. The two ranges should be changed together.
  H::AddDerivedDoubleWithUnitInRange(list, "PhiBond", {}, 0, 90, qtAngle,
                                     C::GetBooleanDependentGetter("FullyBonded", "PhiBondDirect", kBondedPhi, false),
                                     C::GetInternalParameterSetter("PhiBondDirect"), "\u03c6_bond#");
  // The table has no substitute for a full bond. It is exposed as stored and hidden while the
  // cable is fully bonded.
  AddInterfaceToAdvancedTable(kTable);
  AddDerivedTypedEnumeration<TMXStructural_FailureSurfacePerimeterType>(
      "FailureSurfacePerimeter", {}, "Failure surface perimeter", FailureSurfacePerimeterGetter(),
      FailureSurfacePerimeterSetter());
  // Writing fills "PerimeterDirect", which shows up only when the getter reaches its last branch.
  H::AddDerivedDoubleWithUnitInRange(list, "Perimeter", {}, 0, kMXNoLimit, qtLength, PerimeterGetter(),
                                     C::GetInternalParameterSetter("PerimeterDirect"), "Perimeter");
  AddInterfaceTo("KnBond", {}, {});
  AddInterfaceTo("KsBond", {}, {});
}

void TStructMX_APG_Cable_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace structmx_apg_cable;
  // Placement follows the order of declaration, with the table again between the two row blocks.
  EnumerateStoredPlacements(kRowsBeforeTable, AEnumProc);
  // Row by row: length, cohesive strength, friction angle.
  AEnumProc("BondStrength", kTable, mxpctPersistent,
            CreateDefaultValuesForAdvancedTable({0.0, 0.0, 0.0, 1.0, 1000.0, 0.0}));
  EnumerateStoredPlacements(kRowsAfterTable, AEnumProc);
}

void TStructMX_APG_Cable_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(structmx_apg_cable::kDerivedPlacements, AEnumProc);
}

void TStructMX_APG_Cable_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using namespace structmx_apg_cable;
  AEnumProc("CohesiveStrengthBond", bondedBy(mxsbsdUniform));
  AEnumProc("PhiBond", bondedBy(mxsbsdUniform));
  // The same distribution choice switches between the table and the pair of uniform values, so the
  // two are never visible together.
  AEnumProc("MultiLinearStrength", bondedBy(mxsbsdMultiLinear));
  AEnumProc("FailureSurfacePerimeter", notFullyBonded());
  AEnumProc("Perimeter", notFullyBonded());
}

void TStructMX_APG_Cable_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using namespace structmx_apg_cable;
  using F = TMXIPConfigurationFunctions;
  AEnumProc("A", F::GetEnumMutabilityGetter<TMXStructural_CrossSectionType>("CrossSectionType", {mxscstUserDefined}));
  AEnumProc("BondStrengthDistribution", editableUnbonded());
  // The distribution must be uniform as well, because with a multi-linear distribution the
  // strength comes from the table and these two values are hidden.
  for (const char* name : {"CohesiveStrengthBond", "PhiBond"})
    AEnumProc(name, ComposeMutabilityFunctions(
                        {editableUnbonded(), F::GetEnumMutabilityGetter<TMXStructural_BondStrengthDistributionType>(
                                                 "BondStrengthDistribution", {mxsbsdUniform})}));
  // The section must be predefined because the getter forces user-defined for any other, and a
  // choice made then would not show.
  AEnumProc("FailureSurfacePerimeter",
            ComposeMutabilityFunctions({editableUnbonded(), F::GetEnumMutabilityGetter<TMXStructural_CrossSectionType>(
                                                                "CrossSectionType", {mxscstPredefined})}));
  // Tests the derived choice, so a user-defined section makes the perimeter editable without being
  // named here.
  AEnumProc("Perimeter", F::GetEnumMutabilityGetter<TMXStructural_FailureSurfacePerimeterType>(
                             "FailureSurfacePerimeter", {mxsfspUserDefined}));
}

void TStructMX_APG_Cable_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  // The list matches the shapes that CableArea can handle. A shape added here also needs a case
  // there and a decision in circular() on whether pi D applies to it.
  AEnumProc("PredefinedCrossSectionType",
            TMXIPConfigurationFunctions::GetConstantValidEnumsFunction<TMXStructural_PredefinedCrossSectionType>(
                {mxspcstSolidCircularBeam, mxspcstCircularTube}));
}

void StructMX_APG_Register_Cable() {
  const TMXAPGClassRef group = APGClass<TStructMX_APG_Cable>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TStructMX_APG_Cable_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        // The constructor depends on a reference constructor that is supplied to this factory, so
        // it cannot be created up front like the persistent one.
        return std::make_unique<TStructMX_APG_Cable_DerivedParametersConstructor>(AReference);
      },
      &TStructMX_APG_Cable_PersistentParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Cable_DerivedParametersOrganizer::StaticClassType(),
      &TStructMX_APG_Cable_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The lists give what reading uses, what writing changes and what editability depends on.
  // Writing the area touches "CrossSectionType" too, as an entered area belongs to a user-defined
  // section.
  R::RegisterAPGParameterRelations(
      group, "A", {"ADirect", "Diameter", "Thickness", "CrossSectionType", "PredefinedCrossSectionType"},
      {"ADirect", "CrossSectionType"}, {"CrossSectionType"});
  // "FullyBonded" is an input of the getter and also a condition for editing, so it is in the
  // first and last lists. The setter leaves it alone, so it is not in the middle one.
  R::RegisterAPGParameterRelations(group, "BondStrengthDistribution", {"BondStrengthDistributionDirect", "FullyBonded"},
                                   {"BondStrengthDistributionDirect"}, {"FullyBonded"});
  R::RegisterAPGParameterRelations(group, "CohesiveStrengthBond", {"CohesiveStrengthBondDirect", "FullyBonded"},
                                   {"CohesiveStrengthBondDirect"}, {"BondStrengthDistribution", "FullyBonded"});
  // The table is passed through unchanged, so only its visibility depends on other parameters and
  // a configuration relation is enough.
  R::RegisterAPGParameterConfigRelation(group, "MultiLinearStrength", {"BondStrengthDistribution", "FullyBonded"});
  R::RegisterAPGParameterRelations(group, "FailureSurfacePerimeter",
                                   {"FailureSurfacePerimeterDirect", "CrossSectionType"},
                                   {"FailureSurfacePerimeterDirect"}, {"CrossSectionType", "FullyBonded"});
  R::RegisterAPGParameterRelations(
      group, "Perimeter", {"PerimeterDirect", "FailureSurfacePerimeter", "FullyBonded", "PredefinedCrossSectionType"},
      {"PerimeterDirect"}, {"FailureSurfacePerimeter", "FullyBonded"});
}

}  // namespace qvx
