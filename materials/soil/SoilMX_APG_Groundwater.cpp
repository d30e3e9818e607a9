/*
 * Describes the groundwater data of a soil material in two layers: stored parameters, laid out in
 * constant row tables, and derived parameters that read and write them through getters and
 * setters. A config group then decides from the stored classification, the fitting method, the
 * drainage type and the geometry what is shown, what can be edited and which choices are offered.
 * The registration function at the end hands these companions to the registries and states which
 * parameters depend on which. The parts find each other by parameter name only, so a renamed
 * string has to change in the tables, rules and relations together.
 */
#include "materials/soil/SoilMX_APG_Groundwater.h"

#include "materials/framework/core/IntrinsicPropertyPsiPermSatTable.h"
#include "materials/framework/config/MaterialXIPConfigurationFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/derived/GroundwaterMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"
#include "materials/soil/SoilMX_APG_MaterialSet.h"

namespace qvx {

namespace soilmx_apg_groundwater {

// The stored parameters in declaration order, in two parts around the permeability spline table.
constexpr TMXStoredParameterRow kRowsBeforeTable[] = {
    // model selectors
    {"GroundwaterClassificationType",
     "Classification type",
     MXRowEnumeration<TMXSoil_GroundwaterClassificationType>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"SWCCFittingMethod",
     "SWCC fitting method",
     MXRowEnumeration<TMXSoil_SWCCFittingMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    // model parameters
    {"SaturationResidualDirect", "S_res# (direct)", mxrkDouble, qtDummy, 0, 1, kMXNoDefault, "ModelParameters", {}},
    {"SaturationSaturatedDirect", "S_sat#", mxrkDouble, qtDummy, 0, 1, MXDefault(1.0), "ModelParameters", {}},
    {"GenuchtenGnDirect",
     "g_n# (direct)",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ModelParameters",
     {}},
    {"GenuchtenGaDirect",
     "g_a# (direct)",
     mxrkDouble,
     qtPerLength,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ModelParameters",
     {}},
    {"GenuchtenGlDirect",
     "g_l# (direct)",
     mxrkDouble,
     qtDummy,
     -kMXNoLimit,
     kMXNoLimit,
     kMXNoDefault,
     "ModelParameters",
     {}},
    {"GroundwaterFractionsMethod",
     "Fractions method",
     MXRowEnumeration<TMXSoil_GroundwaterFractionsMethod>(),
     qtDummy,
     0,
     0,
     MXDefault(mxsgfmFromSoilClass),
     "ModelParameters",
     {ipkNotPublished}},
};

// The table cannot be a row like its neighbours, since it is declared by its own class. Its name
// is shared by the stored declaration, its placement and the derived interface, but
// kDerivedPlacements spells it out again, so both spellings have to agree.
constexpr std::string_view kTableName = "TablePsiPermSat";
constexpr std::string_view kTableCaption = "Permeability spline table";
constexpr std::string_view kTableCategory = "ModelParameters";
constexpr std::int32_t kTableRows = 20;

// Units and signs differ between rows that look alike. Grain fractions run from 0 to 100, while
// the saturations above run from 0 to 1. The two curve heads are signed, with negative defaults,
// but GwPsiUnsatDirect holds the negated head and starts at 0: its default 10000 stands for a head
// of -10000.
constexpr TMXStoredParameterRow kRowsAfterTable[] = {
    // the curve's pressure heads: those of the Standard "Coarse" data set
    {"GroundwaterPsiKDirect",
     "\u03c8_k#",
     mxrkDouble,
     qtLength,
     -kMXNoLimit,
     kMXNoLimit,
     MXDefault(-1.06),
     "ModelParameters",
     {}},
    {"GroundwaterPsiSDirect",
     "\u03c8_s#",
     mxrkDouble,
     qtLength,
     -kMXNoLimit,
     kMXNoLimit,
     MXDefault(-2.37),
     "ModelParameters",
     {}},
    // soil classes and fractions
    {"SubsoilTopsoil",
     "Subsoil / Topsoil",
     MXRowEnumeration<TMXSoil_SubsoilTopSoil>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"GroundwaterSoilClassStandard",
     "Soil class (Standard)",
     MXRowEnumeration<TMXSoil_GroundwaterSoilTypeStandard>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"GroundwaterSoilClassUSDA",
     "Soil class (USDA)",
     MXRowEnumeration<TMXSoil_GroundwaterSoilTypeUSDA>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"GroundwaterSubSoilClassStaring",
     "Soil class (Staring Subsoil)",
     MXRowEnumeration<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"GroundwaterTopSoilClassStaring",
     "Soil class (Staring Topsoil)",
     MXRowEnumeration<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Model",
     {}},
    {"ClayFraction_direct", "< 2 \u03bcm (direct)", mxrkDouble, qtPercentage, 0, 100, kMXNoDefault, "Soil", {}},
    {"SiltFraction_direct",
     "2 \u03bcm - 50 \u03bcm (direct)",
     mxrkDouble,
     qtPercentage,
     0,
     100,
     kMXNoDefault,
     "Soil",
     {}},
    {"SandFraction", "50 \u03bcm - 2 mm", mxrkDouble, qtPercentage, 0, 100, kMXNoDefault, "Soil", {ipkReadOnly}},
    // permeabilities and the unsaturated zone
    {"GwUseDefaultsDirect", "Use defaults (direct)", mxrkBoolean, qtDummy, 0, 0, kMXNoDefault, "Permeabilities", {}},
    {"GwDefaultsMethod",
     "Defaults method",
     MXRowEnumeration<TMXSoil_GroundwaterDefaultsMethod>(),
     qtDummy,
     0,
     0,
     kMXNoDefault,
     "Permeabilities",
     {}},
    {"PermHorizontalPrimaryDirect",
     "k_x# (direct)",
     mxrkDouble,
     qtSpeed,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Permeabilities",
     {}},
    {"PermHorizontalSecondaryDirect",
     "k_y# (direct)",
     mxrkDouble,
     qtSpeed,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Permeabilities",
     {}},
    {"PermVerticalDirect",
     "k_vertical# (direct)",
     mxrkDouble,
     qtSpeed,
     0,
     kMXNoLimit,
     kMXNoDefault,
     "Permeabilities",
     {}},
    {"VoidRatioDependency", "Void ratio dependency", mxrkBoolean, qtDummy, 0, 0, kMXNoDefault, "Permeabilities", {}},
    {"cKDirect", "c_k# (direct)", mxrkDouble, qtDummy, 0, kMXNoLimit, MXDefault(1e15), "Permeabilities", {}},
    {"GwPsiUnsatDirect",
     "-\u03c8_unsat# (direct)",
     mxrkDouble,
     qtLength,
     0,
     kMXNoLimit,
     MXDefault(10000.0),
     "UnsaturatedZone",
     {}},
};

// The derived parameters' categories, in declaration order.
constexpr TMXDerivedPlacementRow kDerivedPlacements[] = {{"Model", "GroundwaterClassificationType"},
                                                         {"Model", "SWCCFittingMethod"},
                                                         {"Model", "PermeabilityFittingMethod"},
                                                         {"ModelParameters", "SaturationResidual"},
                                                         {"ModelParameters", "SaturationSaturated"},
                                                         {"ModelParameters", "GenuchtenGn"},
                                                         {"ModelParameters", "GenuchtenGl"},
                                                         {"ModelParameters", "GenuchtenGa"},
                                                         {"ModelParameters", "GroundwaterFractionsMethod"},
                                                         {"ModelParameters", "GroundwaterPsiK"},
                                                         {"ModelParameters", "GroundwaterPsiS"},
                                                         {"Model", "SubsoilTopsoil"},
                                                         {"Model", "GroundwaterSoilClassStandard"},
                                                         {"Model", "GroundwaterSoilClassUSDA"},
                                                         {"Model", "GroundwaterSubSoilClassStaring"},
                                                         {"Model", "GroundwaterTopSoilClassStaring"},
                                                         {"Soil", "ClayFraction"},
                                                         {"Soil", "SiltFraction"},
                                                         {"Soil", "SandFraction"},
                                                         {"Permeabilities", "GwUseDefaults"},
                                                         {"Permeabilities", "GwDefaultsMethod"},
                                                         {"Porosity", "NInitGroundwater"},
                                                         {"Permeabilities", "PermHorizontalPrimary"},
                                                         {"Permeabilities", "PermHorizontalSecondary"},
                                                         {"Permeabilities", "PermVertical"},
                                                         {"Permeabilities", "PermVertical2D"},
                                                         {"Permeabilities", "PermVertical3D"},
                                                         {"Permeabilities", "VoidRatioDependency"},
                                                         {"Permeabilities", "cK"},
                                                         {"UnsaturatedZone", "GwPsiUnsat"},
                                                         {"ModelParameters", "TablePsiPermSat"}};

using TClassifications = EnumSet<TMXSoil_GroundwaterClassificationType>;
using TFittings = EnumSet<TMXSoil_SWCCFittingMethod>;
// Together with kDataSets this splits the five classifications used here without overlap: a
// material either has its curve entered by the user or takes it from a data set.
constexpr TClassifications kUserDefinedOnly{mxsgctUserDefined};
constexpr TClassifications kDataSets{mxsgctStandard, mxsgctHypres, mxsgctUSDA, mxsgctStaring};

// The classification rules below read the selector through this one function, at the moment they
// are asked, so a rule follows a change of classification without being built again.
TMXSoil_GroundwaterClassificationType storedClassification(TQvxObject* AObject) {
  // Made once: the groundwater rules ask at every reconfiguration.
  static const std::string name("GroundwaterClassificationType");
  return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_GroundwaterClassificationType>(AObject, name);
}

// Hidden (read-only) in Undrained (C) and Non-porous drainage, the first part of most rules.
TVisibilityFunction drainageVisibility() {
  // The list holds the drainage types that keep a parameter visible; a type left out of it hides
  // the parameter. It has to match the list in drainageMutability, or a parameter could be shown
  // and locked by different conditions.
  return TMXIPConfigurationFunctions::GetEnumVisibilityGetter<TMXSoil_DrainageType>(
      "DrainageType", {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB});
}
// The editing counterpart of drainageVisibility. It is used for parameters such as the
// permeabilities, which stay on view when drainage rules them out and are only locked.
TMutabilityFunction drainageMutability() {
  return TMXIPConfigurationFunctions::GetEnumMutabilityGetter<TMXSoil_DrainageType>(
      "DrainageType", {mxsdtDrained, mxsdtUndrainedA, mxsdtUndrainedB});
}
// Puts the drainage rule in front of ARule, so the rules passed in look only at classification,
// fitting or soil class and need no drainage test of their own.
TVisibilityFunction drained(TVisibilityFunction ARule) {
  return ComposeVisibilityFunctions({drainageVisibility(), ARule});
}

}  // namespace soilmx_apg_groundwater

// The rules and relations here use parameters this group does not declare: nInit comes from the
// void ratio group, and DrainageType and ClientGeometry are also looked up by name. Naming the
// groups states that this one relies on them. The inherited call keeps what the base class names.
void TSoilMX_APG_Groundwater::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_GeneralPropertiesVoidRatio, TSoilMX_APG_MaterialSet, TCommonMX_APG_ClientGeometry>(AEnumProc);
}

// Declares the rows in front of the table, the table, then the remaining rows. The organizer below
// walks the same three parts in the same order, so a row added to either array is declared and
// placed at once, while a change to the table has to be made in both methods.
void TSoilMX_APG_Groundwater_PersistentParametersConstructor::DoInitializeDeclarations() {
  using namespace soilmx_apg_groundwater;
  DeclareStoredParameters(GetDeclarations(), kRowsBeforeTable);
  // The stored table is not published itself; the derived side puts an interface on it under the
  // same name.
  GetDeclarations()->Add(std::string(kTableName), &TIPPsiPermSatTable::StaticClassType(),
                         TQvxIntrinsicPropertyConfig{ipkNotPublished}, std::string(kTableCaption));
  DeclareStoredParameters(GetDeclarations(), kRowsAfterTable);
}

// Gives each stored parameter its category. The rows carry theirs in the arrays, but the table has
// none there, so it is placed by hand, together with its default content.
void TSoilMX_APG_Groundwater_PersistentParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  using namespace soilmx_apg_groundwater;
  EnumerateStoredPlacements(kRowsBeforeTable, AEnumProc);
  // Twenty empty rows, the most the table takes.
  AEnumProc(std::string(kTableCategory), std::string(kTableName), mxpctPersistent,
            TMXAssociatedParameterGroupOrganizer::CreateDefaultTableRows(kTableRows));
  EnumerateStoredPlacements(kRowsAfterTable, AEnumProc);
}

// The four steps run in the order of kDerivedPlacements. That list is kept apart from the
// declarations, so a derived parameter added in one of the steps also needs an entry there, at the
// matching position.
void TSoilMX_APG_Groundwater_DerivedParametersConstructor::DoInitializeDeclarations() {
  InitializeModel();
  InitializeModelParameters();
  InitializeSoilClassesAndFractions();
  InitializePermeabilities();
}

// The model selectors.
void TSoilMX_APG_Groundwater_DerivedParametersConstructor::InitializeModel() {
  using GF = TGroundwaterMaterialXDerivedParametersConstructorFunctions;
  // The derived selector has the name of the stored one it reads. Its setter does more than store
  // a choice: the registered relation lists the curve parameters and the direct permeabilities
  // among the values that a change of classification writes.
  AddDerivedTypedEnumeration<TMXSoil_GroundwaterClassificationType>(
      "GroundwaterClassificationType", {}, "Classification type",
      GF::GetClassificationGetter<TMXSoil_GroundwaterClassificationType>("GroundwaterClassificationType"),
      GF::SoilClassificationTypeSetter());
  AddInterfaceToTypedEnumeration<TMXSoil_SWCCFittingMethod>("SWCCFittingMethod");
  // Has no stored value of its own. It reads SWCCFittingMethod, so the permeability curve reports
  // the same fit as the retention curve, and with a null setter and the read-only flag it can
  // change only through that selector.
  AddDerivedTypedEnumeration<TMXSoil_SWCCFittingMethod>(
      "PermeabilityFittingMethod", {ipkReadOnly}, "Permeability fitting method",
      GF::GetClassificationGetter<TMXSoil_SWCCFittingMethod>("SWCCFittingMethod"), nullptr);
}

// The retention curve's parameters.
void TSoilMX_APG_Groundwater_DerivedParametersConstructor::InitializeModelParameters() {
  using GF = TGroundwaterMaterialXDerivedParametersConstructorFunctions;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  // The ranges repeat those of the stored "Direct" rows, so a limit changed here has to change
  // there too. The residual saturation depends on the classification and on the fitting method, as
  // its relation at registration states; the saturated one depends on the classification alone.
  H::AddDerivedDoubleWithUnitInRange(list, "SaturationResidual", {}, 0, 1, qtDummy, GF::GetSresGetter(),
                                     GF::GetSresSetter(), "S_res#");
  H::AddDerivedDoubleWithUnitInRange(list, "SaturationSaturated", {}, 0, 1, qtDummy, GF::GetSsatGetter(),
                                     GF::GetSsatSetter(), "S_sat#");
  // The three curve parameters follow one scheme: each is read from its "Direct" value and the
  // classification, and written to the "Direct" value. Only g_a has a unit, one per length; the
  // other two are plain numbers.
  H::AddDerivedDoubleWithUnitInRange(list, "GenuchtenGn", {}, -kMXNoLimit, kMXNoLimit, qtDummy, GF::GnGetter(),
                                     GF::GnSetter(), "g_n#");
  H::AddDerivedDoubleWithUnitInRange(list, "GenuchtenGl", {}, -kMXNoLimit, kMXNoLimit, qtDummy, GF::GlGetter(),
                                     GF::GlSetter(), "g_l#");
  H::AddDerivedDoubleWithUnitInRange(list, "GenuchtenGa", {}, -kMXNoLimit, kMXNoLimit, qtPerLength, GF::GaGetter(),
                                     GF::GaSetter(), "g_a#");
  AddInterfaceToTypedEnumeration<TMXSoil_GroundwaterFractionsMethod>("GroundwaterFractionsMethod");
  // Both heads take either sign, unlike GwPsiUnsat, which is declared with a lower limit of 0 and
  // a minus sign in its caption.
  H::AddDerivedDoubleWithUnitInRange(list, "GroundwaterPsiK", {}, -kMXNoLimit, kMXNoLimit, qtLength,
                                     GF::GetPsiKGetter(), GF::GetPsiKSetter(), "\u03c8_k#");
  H::AddDerivedDoubleWithUnitInRange(list, "GroundwaterPsiS", {}, -kMXNoLimit, kMXNoLimit, qtLength,
                                     GF::GetPsiSGetter(), GF::GetPsiSSetter(), "\u03c8_s#");
}

// The soil classes and grain fractions.
void TSoilMX_APG_Groundwater_DerivedParametersConstructor::InitializeSoilClassesAndFractions() {
  using GF = TGroundwaterMaterialXDerivedParametersConstructorFunctions;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  AddInterfaceToTypedEnumeration<TMXSoil_SubsoilTopSoil>("SubsoilTopsoil");
  // The soil class selectors have setters of their own because a new class also concerns
  // GroundwaterFractionsMethod: the relations list it as written by each of the four. This lets
  // the grain fractions follow the class again after they were entered by hand.
  AddDerivedTypedEnumeration<TMXSoil_GroundwaterSoilTypeStandard>(
      "GroundwaterSoilClassStandard", {}, "Soil class (Standard)",
      GF::GetClassificationGetter<TMXSoil_GroundwaterSoilTypeStandard>("GroundwaterSoilClassStandard"),
      GF::SoilClassStandardSetter());
  AddDerivedTypedEnumeration<TMXSoil_GroundwaterSoilTypeUSDA>(
      "GroundwaterSoilClassUSDA", {}, "Soil class (USDA)",
      GF::GetClassificationGetter<TMXSoil_GroundwaterSoilTypeUSDA>("GroundwaterSoilClassUSDA"),
      GF::SoilClassUSDASetter());
  // Staring has separate class lists for subsoil and topsoil, with different enumerations, hence
  // two parameters. Both keep their stored value, and SubsoilTopsoil decides which one is shown.
  AddDerivedTypedEnumeration<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(
      "GroundwaterSubSoilClassStaring", {}, "Soil class (Staring Subsoil)",
      GF::GetClassificationGetter<TMXSoil_GroundwaterSoilTypeSubsoilStaring>("GroundwaterSubSoilClassStaring"),
      GF::SubsoilClassSetter());
  AddDerivedTypedEnumeration<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(
      "GroundwaterTopSoilClassStaring", {}, "Soil class (Staring Topsoil)",
      GF::GetClassificationGetter<TMXSoil_GroundwaterSoilTypeTopsoilStaring>("GroundwaterTopSoilClassStaring"),
      GF::TopsoilClassSetter());
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  // Clay and silt can be entered. Their relations list the fractions method as written next to the
  // direct value, so typing a fraction also affects where the fractions are taken from.
  H::AddDerivedDoubleWithUnitInRange(list, "ClayFraction", {}, 0, 100, qtPercentage, GF::ClayFractionGetter(),
                                     GF::ClayFractionSetter(), "< 2 \u03bcm");
  H::AddDerivedDoubleWithUnitInRange(list, "SiltFraction", {}, 0, 100, qtPercentage, GF::SiltFractionGetter(),
                                     GF::SiltFractionSetter(), "2 \u03bcm - 50 \u03bcm");
  // Sand has no setter, so it cannot be entered like clay and silt; the stored parameter of the
  // same name is read-only as well.
  H::AddDerivedDoubleWithUnitInRange(list, "SandFraction", {ipkReadOnly}, 0, 100, qtPercentage,
                                     GF::SandFractionGetter(), nullptr, "50 \u03bcm - 2 mm");
}

// The permeabilities, their defaults and void-ratio dependency, and the unsaturated zone.
void TSoilMX_APG_Groundwater_DerivedParametersConstructor::InitializePermeabilities() {
  using GF = TGroundwaterMaterialXDerivedParametersConstructorFunctions;
  using C = TCMXParametersConstructorFunctions;
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = GetDeclarations();
  H::AddDerivedBoolean(list, "GwUseDefaults", {}, GF::GetUseDefaultsGetter(), GF::GetUseDefaultsSetter(),
                       "Use defaults");
  AddInterfaceToTypedEnumeration<TMXSoil_GroundwaterDefaultsMethod>("GwDefaultsMethod");
  // Shows the porosity of the void ratio group among the groundwater data without storing a second
  // value; reads and writes go to nInit, which in turn is kept as eInit. The default e = 0.5 shows
  // as 0.5 / 1.5 = 0.333, and entering 0.5 sets e to 0.5 / (1 - 0.5) = 1.
  H::AddDerivedDoubleWithUnitInRange(list, "NInitGroundwater", {}, 0, kMXNoLimit, qtDummy,
                                     C::GetUserParameterGetter("nInit"), C::GetUserParameterSetter("nInit"), "n_init#");
  // The primary horizontal permeability has a setter of its own, whose relation lists the
  // secondary direct value as written too. Code that sets both should therefore set k_x first and
  // k_y after it, or the second value may be replaced.
  H::AddDerivedDoubleWithUnitInRange(list, "PermHorizontalPrimary", {}, 0, kMXNoLimit, qtSpeed,
                                     GF::PermeabilityGetter("PermHorizontalPrimaryDirect"),
                                     GF::PrimaryHorizontalPermeabilitySetter(), "k_x#");
  H::AddDerivedDoubleWithUnitInRange(list, "PermHorizontalSecondary", {}, 0, kMXNoLimit, qtSpeed,
                                     GF::PermeabilityGetter("PermHorizontalSecondaryDirect"),
                                     GF::PermeabilitySetter("PermHorizontalSecondaryDirect"), "k_y#");
  // Unpublished, because users meet it through the two copies below. It comes first, as the copies
  // take their declaration from it by name.
  H::AddDerivedDoubleWithUnitInRange(list, "PermVertical", {ipkNotPublished}, 0, kMXNoLimit, qtSpeed,
                                     GF::PermeabilityGetter("PermVerticalDirect"),
                                     GF::PermeabilitySetter("PermVerticalDirect"), "k_vertical#");
  // The vertical direction is called y in a 2D model and z in 3D, so one value appears under two
  // captions. In 3D the caption k_y belongs to PermHorizontalSecondary; the geometry rules keep
  // the two k_y entries from being shown together.
  AddDerivedDeclarationCopy("PermVertical", "PermVertical2D", "k_y#", true);
  AddDerivedDeclarationCopy("PermVertical", "PermVertical3D", "k_z#", true);
  AddInterfaceTo("VoidRatioDependency", {}, {});
  H::AddDerivedDoubleWithUnitInRange(list, "cK", {}, 0, kMXNoLimit, qtDummy, GF::GetCkGetter(), GF::GetCkSetter(),
                                     "c_k#");
  H::AddDerivedDoubleWithUnitInRange(list, "GwPsiUnsat", {}, 0, kMXNoLimit, qtLength, GF::GetPsiUnsaturatedGetter(),
                                     GF::GetPsiUnsaturatedSetter(), "-\u03c8_unsat#");
  // The table closes the derived declarations, as it closes kDerivedPlacements, although it sits
  // in the middle of the stored ones.
  AddInterfaceToAdvancedTable(std::string(soilmx_apg_groundwater::kTableName));
}

void TSoilMX_APG_Groundwater_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(soilmx_apg_groundwater::kDerivedPlacements, AEnumProc);
}

// Shows a parameter only for the given classifications: with {mxsgctUSDA}, a material stored as
// Hypres gets mxvHidden. The set is captured by value because the returned function is used long
// after this call has ended.
TVisibilityFunction TSoilMX_APG_Groundwater_IPConfigGroup::GetSoilTypeVisibilityFunction(
    soilmx_apg_groundwater::TClassifications ATypes) {
  return [ATypes](TQvxMaterialX* AMaterial) {
    return ATypes.Contains(soilmx_apg_groundwater::storedClassification(AMaterial)) ? mxvVisible : mxvHidden;
  };
}

// The same test as for visibility, with read-only in place of hidden. A parameter can have both
// rules, and they are registered separately.
TMutabilityFunction TSoilMX_APG_Groundwater_IPConfigGroup::GetSoilTypeMutabilityFunction(
    soilmx_apg_groundwater::TClassifications ATypes) {
  return [ATypes](TQvxMaterialX* AMaterial) {
    return ATypes.Contains(soilmx_apg_groundwater::storedClassification(AMaterial)) ? mxmMutable : mxmReadOnly;
  };
}

// Both conditions must hold. For SaturationResidual, a user-defined material with a van Genuchten
// fit shows the parameter; the same material with the spline fit hides it, and so does a USDA
// material with any fit.
TVisibilityFunction TSoilMX_APG_Groundwater_IPConfigGroup::GetSoilTypeModelTypeVisibilityFunction(
    soilmx_apg_groundwater::TClassifications ATypes, soilmx_apg_groundwater::TFittings AMethods) {
  return [ATypes, AMethods](TQvxMaterialX* AMaterial) {
    // Made once: the rule runs at every reconfiguration and the name is too long to be kept in place.
    static const std::string fittingName("SWCCFittingMethod");
    // The classification is tested first, so the fitting method is not looked up where it cannot
    // matter.
    if (!ATypes.Contains(soilmx_apg_groundwater::storedClassification(AMaterial))) return mxvHidden;
    const auto fitting = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_SWCCFittingMethod>(AMaterial, fittingName);
    return AMethods.Contains(fitting) ? mxvVisible : mxvHidden;
  };
}

TVisibilityFunction TSoilMX_APG_Groundwater_IPConfigGroup::GetSubTopSoilVisibilityFunction(
    TMXSoil_SubsoilTopSoil ASubTopSoil) {
  return [ASubTopSoil](TQvxMaterialX* AMaterial) {
    // This test is needed because SubsoilTopsoil is also offered for Hypres. Without it, a Hypres
    // material set to subsoil would show the Staring subsoil classes.
    if (soilmx_apg_groundwater::storedClassification(AMaterial) != mxsgctStaring) return mxvHidden;
    return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_SubsoilTopSoil>(AMaterial, "SubsoilTopsoil") == ASubTopSoil
               ? mxvVisible
               : mxvHidden;
  };
}

// The choice of method matters only when defaults are in use, and defaults exist only for data
// sets. A user-defined material is therefore hidden at the first test, whatever GwUseDefaults
// holds.
TVisibilityFunction TSoilMX_APG_Groundwater_IPConfigGroup::GetGroundwaterDefaultsMethodVisibilityFunc() {
  return [](TQvxMaterialX* AMaterial) {
    if (GetSoilTypeVisibilityFunction(soilmx_apg_groundwater::kDataSets)(AMaterial) == mxvHidden) return mxvHidden;
    // Asks for the derived GwUseDefaults, not the stored GwUseDefaultsDirect, so the answer is the
    // one the user sees.
    return TMaterialXTools::GetUserBooleanValueFrom(AMaterial, "GwUseDefaults") ? mxvVisible : mxvHidden;
  };
}

TVisibilityFunction TSoilMX_APG_Groundwater_IPConfigGroup::GetSoilFractionVisibilityFunction() {
  return [](TQvxMaterialX* AMaterial) {
    switch (soilmx_apg_groundwater::storedClassification(AMaterial)) {
      // Standard and Hypres share one soil class parameter, so one test serves both. Organic soil
      // is the class for which grain fractions are not shown.
      case mxsgctStandard:
      case mxsgctHypres:
        return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_GroundwaterSoilTypeStandard>(
                   AMaterial, "GroundwaterSoilClassStandard") == mxsgstOrganic
                   ? mxvHidden
                   : mxvVisible;
      case mxsgctUSDA: return mxvVisible;
      // Staring and user-defined materials end here, as would a classification added later without
      // a case of its own.
      default: return mxvHidden;
    }
  };
}

// Registers one rule for each name. A rule that reads a further parameter also needs that
// parameter among the config dependencies at registration, so that a change to it brings the rule
// up to date.
void TSoilMX_APG_Groundwater_IPConfigGroup::EnumVisibilityFunctions(
    const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const {
  using namespace soilmx_apg_groundwater;
  using F = TMXIPConfigurationFunctions;
  // Lists the classifications other than Standard, for which the fitting selectors stay hidden.
  const TClassifications notStandard{mxsgctHypres, mxsgctUSDA, mxsgctStaring, mxsgctUserDefined};
  const TFittings vanGenuchtenFits{mxssfmVanGenuchten, mxssfmApproxVanGenuchten};
  const TFittings approximateFit{mxssfmApproxVanGenuchten};
  for (const char* name : {"SWCCFittingMethod", "PermeabilityFittingMethod"})
    AEnumProc(name, drained(GetSoilTypeVisibilityFunction(notStandard)));
  // The residual saturation needs a van Genuchten fit, exact or approximate, on top of a
  // user-defined classification. The four parameters below need only the classification.
  AEnumProc("SaturationResidual", drained(GetSoilTypeModelTypeVisibilityFunction(kUserDefinedOnly, vanGenuchtenFits)));
  for (const char* name : {"SaturationSaturated", "GenuchtenGn", "GenuchtenGa", "GenuchtenGl"})
    AEnumProc(name, drained(GetSoilTypeVisibilityFunction(kUserDefinedOnly)));
  // The two heads belong to the approximate fit alone, so choosing the exact van Genuchten fit
  // hides them.
  for (const char* name : {"GroundwaterPsiK", "GroundwaterPsiS"})
    AEnumProc(name, drained(GetSoilTypeModelTypeVisibilityFunction(kUserDefinedOnly, approximateFit)));
  AEnumProc("GroundwaterSoilClassStandard", drained(GetSoilTypeVisibilityFunction({mxsgctStandard, mxsgctHypres})));
  AEnumProc("SubsoilTopsoil", drained(GetSoilTypeVisibilityFunction({mxsgctHypres, mxsgctStaring})));
  AEnumProc("GroundwaterSoilClassUSDA", drained(GetSoilTypeVisibilityFunction({mxsgctUSDA})));
  AEnumProc("GroundwaterSubSoilClassStaring", drained(GetSubTopSoilVisibilityFunction(mxsstSubSoil)));
  AEnumProc("GroundwaterTopSoilClassStaring", drained(GetSubTopSoilVisibilityFunction(mxsstTopSoil)));
  for (const char* name : {"ClayFraction", "SandFraction", "SiltFraction"})
    AEnumProc(name, drained(GetSoilFractionVisibilityFunction()));
  // The permeabilities are chosen by geometry only, without drained(): they stay visible in
  // undrained (C) and non-porous materials, where the mutability rules lock them.
  AEnumProc("PermHorizontalSecondary", F::GetGeometryTypeVisibilityGetter(mxccg3D));
  AEnumProc("PermVertical2D", F::GetGeometryTypeVisibilityGetter(mxccg2D));
  AEnumProc("PermVertical3D", F::GetGeometryTypeVisibilityGetter(mxccg3D));
  AEnumProc("GwUseDefaults", drained(GetSoilTypeVisibilityFunction(kDataSets)));
  AEnumProc("GwDefaultsMethod", drained(GetGroundwaterDefaultsMethodVisibilityFunc()));
  for (const char* name : {"GroundwaterClassificationType", "VoidRatioDependency", "GwPsiUnsat"})
    AEnumProc(name, drainageVisibility());
}

void TSoilMX_APG_Groundwater_IPConfigGroup::EnumMutabilityFunctions(
    const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const {
  using namespace soilmx_apg_groundwater;
  using F = TMXIPConfigurationFunctions;
  // A permeability can be edited only if the drainage type allows it and GwUseDefaults is off. In
  // a drained material with defaults on, the values are shown but locked, because they then come
  // from the defaults.
  for (const char* name :
       {"PermHorizontalPrimary", "PermHorizontalSecondary", "PermVertical", "PermVertical2D", "PermVertical3D"})
    AEnumProc(name, ComposeMutabilityFunctions(
                        {drainageMutability(), F::GetBooleanMutabilityGetter("GwUseDefaults", false)}));
  // These belong to the data set unless the material is user-defined. No drainage rule is added,
  // since their visibility rules already include it.
  for (const char* name : {"GenuchtenGn", "GenuchtenGa", "GenuchtenGl", "GroundwaterPsiK", "GroundwaterPsiS"})
    AEnumProc(name, GetSoilTypeMutabilityFunction(kUserDefinedOnly));
  // The coefficient has a use only with the void ratio dependency switched on, so it stays visible
  // but locked while that is off.
  AEnumProc("cK", ComposeMutabilityFunctions(
                      {drainageMutability(), F::GetBooleanMutabilityGetter("VoidRatioDependency", true)}));
  AEnumProc("GwPsiUnsat", drainageMutability());
}

// Narrows two selectors to the choices that fit the classification. The lists are built inside the
// functions, at each request, because they depend on the material asked about.
void TSoilMX_APG_Groundwater_IPConfigGroup::EnumValidEnumsFunctions(
    const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const {
  AEnumProc("SWCCFittingMethod", [](TQvxMaterialX* AMaterial) {
    std::vector<TMXSoil_SWCCFittingMethod> methods{mxssfmVanGenuchten, mxssfmApproxVanGenuchten};
    // A user-defined material gets four fits: the two van Genuchten forms, then spline and
    // saturated. For a data set such as USDA only the first two remain.
    if (soilmx_apg_groundwater::storedClassification(AMaterial) == mxsgctUserDefined)
      methods.insert(methods.end(), {mxssfmSpline, mxssfmSaturated});
    return TEnumValuesInfo(EnumArrayToOrdinals(methods));
  });
  AEnumProc("GwDefaultsMethod", [](TQvxMaterialX* AMaterial) {
    std::vector<TMXSoil_GroundwaterDefaultsMethod> methods{mxsgudFromDataSet};
    // Staring offers defaults from the data set only; the other classifications can also derive
    // them from the grain sizes. User-defined materials get both entries too, but for them the
    // selector is hidden.
    if (soilmx_apg_groundwater::storedClassification(AMaterial) != mxsgctStaring)
      methods.push_back(mxsgudFromGrainSizeDistribution);
    return TEnumValuesInfo(EnumArrayToOrdinals(methods));
  });
}

// Gives other code the groundwater data set of a material without going through the derived
// parameters. The result is a read-only reference, so nothing is copied here.
const TGroundwaterParameters& SoilMX_GroundwaterDataSetOf(TQvxObject* AMaterial) {
  return TGroundwaterMaterialXDerivedParametersConstructorFunctions::GetGroundwaterParametersOf(AMaterial);
}

// Registers the companions of the group first, then the relations between its parameters. A
// relation that is left out raises no error here, so a new derived parameter or a new input to a
// rule has to be added by hand.
void SoilMX_APG_Register_Groundwater() {
  const TMXAPGClassRef group = APGClass<TSoilMX_APG_Groundwater>();
  RegisterParameterGroupCompanions(
      group, std::make_unique<TSoilMX_APG_Groundwater_PersistentParametersConstructor>(),
      [](TMXParametersConstructor* AReference) {
        // The derived constructor is passed as a factory because it is built around another
        // constructor, its reference, which is known only when the call comes. The persistent one
        // needs none and is handed over ready made.
        return std::make_unique<TSoilMX_APG_Groundwater_DerivedParametersConstructor>(AReference);
      },
      &TSoilMX_APG_Groundwater_PersistentParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Groundwater_DerivedParametersOrganizer::StaticClassType(),
      &TSoilMX_APG_Groundwater_IPConfigGroup::StaticClassType());
  using R = TMaterialXRegistries;
  // The inputs shared by the permeability getters: besides its direct value, a permeability can
  // come from the data set or the grain sizes, so classification, fractions and porosity all
  // count.
  const std::vector<std::string> permeabilityGets = {
      "GwUseDefaults", "GwDefaultsMethod", "GroundwaterClassificationType", "nInit", "ClayFraction",
      "SiltFraction",  "SandFraction"};
  // Puts the direct value in front of the shared inputs: for "PermVerticalDirect" the result has
  // eight names, that one and the seven above. The list is captured by reference, so the lambda
  // must not outlive this function.
  auto withDirect = [&permeabilityGets](const char* ADirect) {
    std::vector<std::string> gets{ADirect};
    gets.insert(gets.end(), permeabilityGets.begin(), permeabilityGets.end());
    return gets;
  };
  // The three lists name what the value is read from, what setting it writes, and what its
  // visibility and mutability depend on. Here the drainage type is only in the last, since it
  // affects whether the switch is shown and not its value.
  R::RegisterAPGParameterRelations(group, "GwUseDefaults", {"GwUseDefaultsDirect", "GroundwaterClassificationType"},
                                   {"GwUseDefaultsDirect"}, {"GroundwaterClassificationType", "DrainageType"});
  R::RegisterAPGParameterRelations(group, "cK", {"cKDirect", "VoidRatioDependency"},
                                   {"cKDirect", "VoidRatioDependency"}, {"VoidRatioDependency", "DrainageType"});
  // Nothing is listed as read, but much as written: a change of classification replaces curve
  // values and permeabilities, so what depends on them has to be refreshed too.
  R::RegisterAPGParameterRelations(
      group, "GroundwaterClassificationType", {},
      {"GenuchtenGnDirect", "GenuchtenGaDirect", "GenuchtenGlDirect", "PermHorizontalPrimaryDirect",
       "PermHorizontalSecondaryDirect", "PermVerticalDirect", "SaturationResidual"},
      {"DrainageType"});
  for (const char* name : {"GroundwaterSoilClassStandard", "GroundwaterSoilClassUSDA", "GroundwaterTopSoilClassStaring",
                           "GroundwaterSubSoilClassStaring"})
    R::RegisterAPGParameterRelations(group, name, {}, {"GroundwaterFractionsMethod"},
                                     {"GroundwaterClassificationType", "DrainageType"});
  R::RegisterAPGParameterRelations(group, "PermHorizontalPrimary", withDirect("PermHorizontalPrimaryDirect"),
                                   {"PermHorizontalPrimaryDirect", "PermHorizontalSecondaryDirect", "GwDefaultsMethod"},
                                   {"GwUseDefaults", "DrainageType"});
  // ClientGeometry is among the config dependencies because this permeability is shown in 3D only;
  // the primary one has no such rule.
  R::RegisterAPGParameterRelations(group, "PermHorizontalSecondary", withDirect("PermHorizontalSecondaryDirect"),
                                   {"PermHorizontalSecondaryDirect", "GwDefaultsMethod"},
                                   {"GwUseDefaults", "DrainageType", "ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "PermVertical", withDirect("PermVerticalDirect"),
                                   {"PermVerticalDirect", "GwDefaultsMethod"}, {"GwUseDefaults", "DrainageType"});
  // The copies read and write PermVertical, not its direct value. An edit of k_z in 3D thus
  // reaches PermVerticalDirect in two steps, through the relation above.
  for (const char* name : {"PermVertical2D", "PermVertical3D"})
    R::RegisterAPGParameterRelations(group, name, {"PermVertical"}, {"PermVertical"},
                                     {"DrainageType", "ClientGeometry"});
  R::RegisterAPGParameterRelations(group, "GwPsiUnsat", {"GwPsiUnsatDirect", "GwUseDefaults"},
                                   {"GwPsiUnsatDirect", "GwUseDefaults"}, {"DrainageType"});
  for (const char* name : {"GenuchtenGn", "GenuchtenGa", "GenuchtenGl"}) {
    // Relies on the stored names being the derived ones plus "Direct", as in "GenuchtenGnDirect".
    // The fractions end in "_direct" instead, so their relations below are written out.
    const std::string direct = std::string(name) + "Direct";
    R::RegisterAPGParameterRelations(group, name, {direct, "GroundwaterClassificationType"}, {direct},
                                     {"GroundwaterClassificationType", "DrainageType"});
  }
  // The soil class is a config dependency because choosing organic soil hides the fractions, for
  // Standard and Hypres alike.
  R::RegisterAPGParameterRelations(group, "ClayFraction", {"ClayFraction_direct", "GroundwaterFractionsMethod"},
                                   {"ClayFraction_direct", "GroundwaterFractionsMethod"},
                                   {"GroundwaterClassificationType", "GroundwaterSoilClassStandard", "DrainageType"});
  R::RegisterAPGParameterRelations(group, "SiltFraction", {"SiltFraction_direct", "GroundwaterFractionsMethod"},
                                   {"SiltFraction_direct", "GroundwaterFractionsMethod"},
                                   {"GroundwaterClassificationType", "GroundwaterSoilClassStandard", "DrainageType"});
  R::RegisterAPGParameterRelations(
      group, "SaturationResidual", {"SaturationResidualDirect", "GroundwaterClassificationType", "SWCCFittingMethod"},
      {"SaturationResidualDirect"}, {"GroundwaterClassificationType", "SWCCFittingMethod", "DrainageType"});
  // The list of written parameters is empty, in line with the null setter of this parameter.
  R::RegisterAPGParameterRelations(group, "PermeabilityFittingMethod", {"SWCCFittingMethod"}, {}, {"DrainageType"});
  R::RegisterAPGParameterRelations(group, "SaturationSaturated",
                                   {"GroundwaterClassificationType", "SaturationSaturatedDirect"},
                                   {"SaturationSaturatedDirect"}, {"GroundwaterClassificationType", "DrainageType"});
  // From here on only the config dependencies are given. They repeat what the rules read: for the
  // two heads, the classification, the fitting method and the drainage type.
  R::RegisterAPGParameterConfigRelation(group, "GroundwaterPsiK",
                                        {"GroundwaterClassificationType", "DrainageType", "SWCCFittingMethod"});
  R::RegisterAPGParameterConfigRelation(group, "GroundwaterPsiS",
                                        {"GroundwaterClassificationType", "SWCCFittingMethod", "DrainageType"});
  // GwUseDefaults is listed because the selector appears and disappears with it; the
  // classification affects both its visibility and its choices.
  R::RegisterAPGParameterConfigRelation(group, "GwDefaultsMethod",
                                        {"GroundwaterClassificationType", "GwUseDefaults", "DrainageType"});
  R::RegisterAPGParameterConfigRelation(group, "SWCCFittingMethod", {"GroundwaterClassificationType", "DrainageType"});
  // Ties the porosity of the void ratio group to the name it has in this group, where the derived
  // parameter stores nothing itself.
  R::RegisterAlias("nInit", "NInitGroundwater");
}

}  // namespace qvx
