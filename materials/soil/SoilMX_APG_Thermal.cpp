/*
 * Declares the thermal parameters of a soil, stores them, and decides which are shown and which
 * ways of finding the unfrozen water saturation may be chosen. Most derived parameters are plain
 * interfaces to a stored one; the volumetric expansion coefficient and the specific surface area
 * are calculated instead. Two enumerations steer the rest: the expansion type chooses between one
 * coefficient and three, and the saturation method chooses between a table and the surface area.
 * Every visibility rule also requires a plane model, which is why ClientGeometry turns up in the
 * relations at the end. Parameter names link the rows, placements, rules and relations, so
 * renaming one means changing it in each of them.
 */
#include "materials/soil/SoilMX_APG_Thermal.h"

#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTableProperties.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_Groundwater.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace soilmx_apg_thermal {

// The rows come in two arrays because the saturation table, an object of its own class, does not
// fit a row and is declared between them.
constexpr TMXStoredParameterRow kRowsBeforeTable[] = {
    {"ThCs", "c_s#", mxrkDouble, qtSpecificHeat, 0, kMXNoLimit, kMXNoDefault, "ThermalDiffusion", {}},
    {"ThLambdaS", "\u03bb_s#", mxrkDouble, qtThermalConductivity, 0, kMXNoLimit, kMXNoDefault, "ThermalDiffusion", {}},
    {"ThermalExpansionType",
     "Thermal expansion type",
     MXRowEnumeration<TMXSoil_ExpansionType>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsetIsotropic),
     "ThermalStrain",
     {}},
    {"ThAlphaSX", "\u03b1_sx#", mxrkDouble, qtPerTemperature, 0, kMXNoLimit, kMXNoDefault, "ThermalStrain", {}},
    {"ThAlphaSY", "\u03b1_sy#", mxrkDouble, qtPerTemperature, 0, kMXNoLimit, kMXNoDefault, "ThermalStrain", {}},
    {"ThAlphaSZ", "\u03b1_sz#", mxrkDouble, qtPerTemperature, 0, kMXNoLimit, kMXNoDefault, "ThermalStrain", {}},
    {"Dv", "D_v#", mxrkDouble, qtKinematicViscosity, 0, kMXNoLimit, kMXNoDefault, "VapourDiffusion", {}},
    {"fTv", "f_Tv#", mxrkDouble, qtDummy, 0, kMXNoLimit, kMXNoDefault, "VapourDiffusion", {}},
    {"UnfrozenWaterSaturationMethod",
     "Unfrozen water saturation method",
     MXRowEnumeration<TMXSoil_UnfrozenWaterContentMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsuwcmNone),
     "FreezingThawing",
     {}},
};

// Name and category stand here once because the table is declared, placed and interfaced by hand
// rather than through a row.
constexpr const char* kTableName = "UnfrozenWaterSaturationTable";
constexpr const char* kTableCategory = "FreezingThawing";

constexpr TMXStoredParameterRow kRowsAfterTable[] = {
    {"PhaseChange", "Phase change", mxrkBoolean, qtDummy, 0, 0, kMXNoDefault, "FreezingThawing", {}},
    {"SpecificSurfaceArea", "SSA", mxrkDouble, qtSpecificSurfaceArea, 0, kMXNoLimit, kMXNoDefault, "Thermal", {}},
    {"Rthermal", "R_thermal#", mxrkDouble, qtThermalInsulance, 0, kMXNoLimit, kMXNoDefault, "InterfacesThermal", {}},
};

// Unlike the stored rows, this list holds "ThAlphaSV", which exists only as a derived value.
// "PhaseChange" comes before the saturation method that depends on it.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"ThermalDiffusion", "ThCs"},
                                                         {"ThermalDiffusion", "ThLambdaS"},
                                                         {"ThermalStrain", "ThermalExpansionType"},
                                                         {"ThermalStrain", "ThAlphaSV"},
                                                         {"ThermalStrain", "ThAlphaSX"},
                                                         {"ThermalStrain", "ThAlphaSY"},
                                                         {"ThermalStrain", "ThAlphaSZ"},
                                                         {"VapourDiffusion", "Dv"},
                                                         {"VapourDiffusion", "fTv"},
                                                         {"FreezingThawing", "PhaseChange"},
                                                         {"FreezingThawing", "UnfrozenWaterSaturationMethod"},
                                                         {"FreezingThawing", "UnfrozenWaterSaturationTable"},
                                                         {"Thermal", "SpecificSurfaceArea"},
                                                         {"InterfacesThermal", "Rthermal"}};

// Shared by the sum, the split, the visibility rules and the relations, so that all of them cover
// the same three coefficients.
constexpr const char* kDirections[] = {"ThAlphaSX", "ThAlphaSY", "ThAlphaSZ"};

// Shown in plane models while the enumeration is the value.
template <QvxEnum T>
TVisibilityFunction planeWhile(const char* AEnumeration, T AValue) {
  // Wraps the enumeration test in the test for a plane model; both have to hold. The name passed
  // in must be that of an enumeration of type T.
  return TMXIPConfigurationFunctions::Get2DSpecificVisibilityFunction(
      TMXIPConfigurationFunctions::GetEnumVisibilityGetter<T>(AEnumeration, {AValue}));
}

}  // namespace soilmx_apg_thermal

void TSoilMX_APG_Thermal::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  // The groundwater group is needed for the soil classification that limits the saturation
  // methods, and the client geometry for the plane-model tests.
  NameGroups<TCommonMX_APG_ClientGeometry, TSoilMX_APG_Groundwater>(AEnumProc);
}

void TSoilMX_APG_Thermal_PersistentParametersConstructor::DoInitializeDeclarations() {
  using namespace soilmx_apg_thermal;
  // The three steps keep the table in its position between "UnfrozenWaterSaturationMethod" and
  // "PhaseChange" in the declaration list.
  DeclareStoredParameters(GetDeclarations(), kRowsBeforeTable);
  GetDeclarations()->Add(kTableName, &TIPUnfrozenWaterContentTable::StaticClassType(), {},
                         "Unfrozen water saturation table");
  DeclareStoredParameters(GetDeclarations(), kRowsAfterTable);
}

void TSoilMX_APG_Thermal_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace soilmx_apg_thermal;
  // Finds a row by name and places it with its category and default. A name that is not in the
  // given array places nothing and raises no error, so a row moved to the other array has to be
  // moved in the calls below as well.
  auto placeRow = [&AEnumProc](std::span<const TMXStoredParameterRow> ARows, std::string_view AName) {
    for (const TMXStoredParameterRow& row : ARows)
      if (row.Name == AName)
        AEnumProc(std::string(row.Category), std::string(row.Name), mxpctPersistent, StoredDefaultInitializer(row));
  };
  // The order of placement differs from that of declaration, which is why rows are picked by name
  // from both arrays instead of being enumerated in one go.
  for (const char* name : {"ThCs", "ThLambdaS"}) placeRow(kRowsBeforeTable, name);
  placeRow(kRowsAfterTable, "SpecificSurfaceArea");
  for (const char* name : {"ThermalExpansionType", "ThAlphaSX", "ThAlphaSY", "ThAlphaSZ", "Dv", "fTv"})
    placeRow(kRowsBeforeTable, name);
  placeRow(kRowsAfterTable, "PhaseChange");
  placeRow(kRowsBeforeTable, "UnfrozenWaterSaturationMethod");
  // Row by row: (0, 0) and (1, 1).
  AEnumProc(kTableCategory, kTableName, mxpctPersistent, CreateDefaultValuesForAdvancedTable({0.0, 0.0, 1.0, 1.0}));
  placeRow(kRowsAfterTable, "Rthermal");
}

void TSoilMX_APG_Thermal_DerivedParametersConstructor::DoInitializeDeclarations() {
  using namespace soilmx_apg_thermal;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  // No extra names are passed with these interfaces: each stands for the stored parameter of the
  // same name.
  AddInterfaceTo("ThCs", {}, {});
  AddInterfaceTo("ThLambdaS", {}, {});
  AddInterfaceToTypedEnumeration<TMXSoil_ExpansionType>("ThermalExpansionType");
  // The volumetric coefficient of an isotropic soil: the sum of the three
  // directional ones, a third of it written to each.
  H::AddDerivedDoubleWithUnitInRange(
      GetDeclarations(), "ThAlphaSV", {}, 0, kMXNoLimit, qtPerTemperature,
      [](TIPDouble* AProperty) {
        // Three stored values of 1e-5 give 3e-5, and setting 3e-5 writes 1e-5 back to each.
        // Unequal values do not survive a write: 1e-5, 2e-5 and 3e-5 read as 6e-5, and setting
        // that same 6e-5 leaves 2e-5 in all three. The parameter is therefore shown only for the
        // isotropic type.
        double sum = 0.0;
        for (const char* name : kDirections) sum += TMaterialXTools::GetInternalPropertyValueFrom(AProperty, name);
        return sum;
      },
      [](TIPDouble* AProperty, double AValue) {
        // The sum is never stored itself, so the three directional stores remain the single source
        // for both expansion types.
        for (const char* name : kDirections)
          TMaterialXTools::SetInternalPropertyValueFrom(AProperty, name, AValue / 3.0);
      },
      "\u03b1_sv#");
  // The directional interfaces work on the same stores as the volumetric value, so editing one of
  // them changes the sum.
  for (const char* name : kDirections) AddInterfaceTo(name, {}, {});
  AddInterfaceTo("Dv", {}, {});
  AddInterfaceTo("fTv", {}, {});
  AddInterfaceTo("PhaseChange", {}, {});
  AddInterfaceToTypedEnumeration<TMXSoil_UnfrozenWaterContentMethod>("UnfrozenWaterSaturationMethod");
  AddInterfaceToAdvancedTable(kTableName);
  // Read-only with a null setter: the value is calculated, and its relation names the clay, silt
  // and sand fractions as the inputs.
  H::AddDerivedDoubleWithUnitInRange(GetDeclarations(), "SpecificSurfaceArea", {ipkReadOnly}, 0, kMXNoLimit,
                                     qtSpecificSurfaceArea, TSMXParametersConstructorFunctions::GetSSAGetter(), nullptr,
                                     "SSA");
  AddInterfaceTo("Rthermal", {}, {});
}

void TSoilMX_APG_Thermal_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_thermal::kDerivedPlacements, AEnumProc);
}

void TSoilMX_APG_Thermal_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using namespace soilmx_apg_thermal;
  using F = TMXIPConfigurationFunctions;
  // The volumetric coefficient and the three directional ones exclude each other, as they are two
  // views of the same stores and the expansion type has one value at a time.
  AEnumProc("ThAlphaSV", planeWhile("ThermalExpansionType", mxsetIsotropic));
  for (const char* name : kDirections) AEnumProc(name, planeWhile("ThermalExpansionType", mxsetAnisotropic));
  // This rule and the next test the method alone and not "PhaseChange"; with phase change off, the
  // list of valid methods below holds only mxsuwcmNone, which matches neither.
  AEnumProc("SpecificSurfaceArea", planeWhile("UnfrozenWaterSaturationMethod", mxsuwcmFromGrainSizeDistribution));
  AEnumProc("UnfrozenWaterSaturationTable", planeWhile("UnfrozenWaterSaturationMethod", mxsuwcmUserDefined));
  // These six depend on nothing but the plane model, and the same six names return in the last
  // loop of the registration.
  for (const char* name : {"ThCs", "ThLambdaS", "ThermalExpansionType", "Dv", "fTv", "PhaseChange"})
    AEnumProc(name, F::GetGeometryTypeVisibilityGetter(mxccg2D));
  // The method is the one parameter here whose visibility hangs on a boolean, so its two
  // conditions are composed by hand instead of through planeWhile.
  AEnumProc("UnfrozenWaterSaturationMethod",
            ComposeVisibilityFunctions(
                {F::GetBooleanVisibilityGetter("PhaseChange", true), F::GetGeometryTypeVisibilityGetter(mxccg2D)}));
}

void TSoilMX_APG_Thermal_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  // Works out which saturation methods fit the material. The result depends on the phase change
  // switch first and on the groundwater classification after that.
  AEnumProc("UnfrozenWaterSaturationMethod", [](TQvxMaterialX* AMaterial) {
    using T = TMaterialXTools;
    // Made once: the rule runs at every reconfiguration and the names are too long to be kept in place.
    static const std::string classificationName("GroundwaterClassificationType");
    static const std::string className("GroundwaterSoilClassStandard");
    std::vector<TMXSoil_UnfrozenWaterContentMethod> methods;
    const auto classification =
        T::GetInternalEnumValueFrom<TMXSoil_GroundwaterClassificationType>(AMaterial, classificationName);
    // The soil class is looked at only under the Standard and Hypres classifications. Under
    // another one the class may still hold the organic value from an earlier choice, and the &&
    // keeps that from counting.
    const bool organic =
        (classification == mxsgctStandard || classification == mxsgctHypres) &&
        T::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeStandard>(AMaterial, className) == mxsgstOrganic;
    // The order of the tests matters: with phase change off, mxsuwcmNone is the only choice
    // whatever the soil. With it on, an organic Hypres soil or any Staring soil gets the
    // user-defined table alone, while a Hypres soil that is not organic can also use the grain
    // size distribution. mxsuwcmNone is not offered once phase change is on.
    if (!T::GetUserBooleanValueFrom(AMaterial, "PhaseChange")) methods = {mxsuwcmNone};
    else if (organic || classification == mxsgctStaring) methods = {mxsuwcmUserDefined};
    else methods = {mxsuwcmUserDefined, mxsuwcmFromGrainSizeDistribution};
    // The result is passed on as ordinals, which lets one function type serve enumerations of
    // different types.
    return TEnumValuesInfo(EnumArrayToOrdinals(methods));
  });
}

void SoilMX_APG_Register_Thermal() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Thermal>();
  // All five companions are supplied. The derived constructor comes as a factory, because it is
  // made anew for a given reference constructor, while the persistent one is handed over as a
  // finished object.
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Thermal_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        return std::make_unique<TSoilMX_APG_Thermal_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Thermal_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Thermal_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Thermal_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The three directional stores are both read and written here, matching the sum and the split;
  // the expansion type and the geometry only affect whether the value is shown.
  R::RegisterAPGParameterRelations(group, "ThAlphaSV", {"ThAlphaSX", "ThAlphaSY", "ThAlphaSZ", "ThermalExpansionType"},
                                   {"ThAlphaSX", "ThAlphaSY", "ThAlphaSZ"}, {"ThermalExpansionType", "ClientGeometry"});
  // The written list is empty because there is no setter.
  R::RegisterAPGParameterRelations(group, "SpecificSurfaceArea", {"ClayFraction", "SiltFraction", "SandFraction"}, {},
                                   {"UnfrozenWaterSaturationMethod", "ClientGeometry"});
  // Covers two rules at once: the classification and the soil class feed the list of valid
  // methods, the geometry feeds the visibility, and "PhaseChange" feeds both. Leaving one out
  // would mean that a change to it is not known to affect this parameter.
  R::RegisterAPGParameterConfigRelation(
      group, "UnfrozenWaterSaturationMethod",
      {"GroundwaterClassificationType", "GroundwaterSoilClassStandard", "PhaseChange", "ClientGeometry"});
  for (const char* name : soilmx_apg_thermal::kDirections)
    R::RegisterAPGParameterConfigRelation(group, name, {"ThermalExpansionType", "ClientGeometry"});
  // The table has no calculated value, so a configuration relation with the two inputs of its
  // visibility rule is enough.
  R::RegisterAPGParameterConfigRelation(group, "UnfrozenWaterSaturationTable",
                                        {"UnfrozenWaterSaturationMethod", "ClientGeometry"});
  for (const char* name : {"ThCs", "ThLambdaS", "ThermalExpansionType", "Dv", "fTv", "PhaseChange"})
    R::RegisterAPGParameterConfigRelation(group, name, {"ClientGeometry"});
}

}  // namespace qvx
