/*
 * Turns the stored binary blocks of anchors, beams, embedded beams, geogrids and plates into named
 * material properties. Constant tables hold the rules: a row names the property, the block, the
 * index, the kind of rule and the 2D or 3D scope, and RuleOf turns a row into a callable rule. A
 * group's RegisterConversionRules hands its table to the shared row registration, and the rules
 * built here do their reading and registering later, when they are called with a binary state and
 * a persistent state. GroupTables lists the same tables again for the group list and the textual
 * description, so both places must name the same table. Where one property depends on several
 * stored values, a special rule at the end of the code does the work.
 */
#include "materials/structural/converters/StructMX_ConverterPolicyGroups.h"

#include <cmath>
#include <span>
#include <string_view>

#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/structural/converters/ConverterTables.h"
#include "runtime/Format.h"

namespace qvx {

namespace structmx_converters {

using F = TMaterialXConverterPolicyGroupFunctions;
using R = TMXStructuralConverterRules;
using TState = TMaterialXConverterMaterialBinaryState;
using TPersistent = TMaterialXConverterMaterialPersistentState;

// The kinds up to rkBooleanFromDouble are general and take their details from the row. The kinds
// after it each stand for one special rule or evaluator. The order matters, because kRuleNames
// follows it position by position and DescribeStructuralConverterPolicies passes
// rkBooleanFromDouble along as the last general kind.
enum TRuleKind {
  rkCopy,
  rkTimesSpacing,
  rkDamping,
  rkTable,
  rkTryTable,
  rkBooleanFromInteger,
  rkBooleanFromDouble,
  rkGetBeamPropertiesConversionRule,
  rkGetCriticalDirectionPropertiesProc,
  rkGetEmbeddedBeamPropertiesConversionRule2D,
  rkGetEmbeddedBeamPropertiesConversionRule3D,
  rkGetAxialSkinResistanceConversionRule,
  rkGetLateralResistanceConversionRule,
  rkGetEA1ConversionRuleProc,
  rkGetEIConversionRuleProc,
  rkGet2DIsotropicConversionRuleProc,
  rkGet2DElasticGeogridIsIsotropic,
  rkGet3DElasticGeogridIsIsotropic,
  rkGet2DElastoplasticGeogridIsIsotropic,
  rkGet3DElastoplasticGeogridIsIsotropic,
  rkGet2DViscoelasticGeogridIsIsotropic,
  rkGet3DViscoelasticGeogridIsIsotropic,
  rkGetElastoplasticNEpsGeogridIsIsotropic,
  rkGet3DElasticPlateIsIsotropic,
  rkGet3DElastoPlasticPlateIsIsotropic
};
// Parallel to TRuleKind: the name at a position belongs to the enumerator of that value, for
// example position 2 is "Damping" for rkDamping. A kind inserted in the enum needs its name
// inserted at the same position here, or the descriptions of the kinds after it shift by one.
constexpr std::string_view kRuleNames[] = {"Copy",
                                           "TimesSpacing",
                                           "Damping",
                                           "Table",
                                           "TryTable",
                                           "BooleanFromInteger",
                                           "BooleanFromDouble",
                                           "GetBeamPropertiesConversionRule",
                                           "GetCriticalDirectionPropertiesProc",
                                           "GetEmbeddedBeamPropertiesConversionRule2D",
                                           "GetEmbeddedBeamPropertiesConversionRule3D",
                                           "GetAxialSkinResistanceConversionRule",
                                           "GetLateralResistanceConversionRule",
                                           "GetEA1ConversionRuleProc",
                                           "GetEIConversionRuleProc",
                                           "Get2DIsotropicConversionRuleProc",
                                           "Get2DElasticGeogridIsIsotropic",
                                           "Get3DElasticGeogridIsIsotropic",
                                           "Get2DElastoplasticGeogridIsIsotropic",
                                           "Get3DElastoplasticGeogridIsIsotropic",
                                           "Get2DViscoelasticGeogridIsIsotropic",
                                           "Get3DViscoelasticGeogridIsIsotropic",
                                           "GetElastoplasticNEpsGeogridIsIsotropic",
                                           "Get3DElasticPlateIsIsotropic",
                                           "Get3DElastoPlasticPlateIsIsotropic"};

// RuleOf does not look at the scope, so it has no effect on how a rule is built. It travels with
// the row to the registration and the description. Two rows may register the same property when
// their scopes exclude each other, as the EDirect rows of embedded beams do.
enum TScope { All, Only2D, Only3D };
// Parallel to TScope, in the same order.
constexpr std::string_view kScopeNames[] = {"all", "2D", "3D"};

// Rows without a block of their own (tables) name none.
constexpr TMX_DataProviderDataType kNoBlock = mxdpdtProlaysR;

// Property is passed on as the real property name for the copy, spacing, table and boolean kinds,
// so its spelling counts there. For damping and the special kinds RuleOf leaves it out, and the
// text, such as "Diameter / Width", only describes what the rule registers.
struct TConverterRow {
  std::string_view Property;  // the table's name for table rows; the properties the rule registers otherwise
  TMX_DataProviderDataType Block;
  int Index;  // 1 to 200; 0 for none
  TRuleKind Rule;
  double Argument;  // the value for true; the beta index of damping
  TScope Scope;
};

// clang-format off
constexpr TConverterRow kAnchorCommon[] = {
    {"EA", mxdpdtAnchorParametersR, 1, rkTimesSpacing, 0, All},
    {"LSpacing", mxdpdtAnchorParametersR, 3, rkCopy, 0, All},
    {"Density", mxdpdtAnchorExtraValuesR, 5, rkCopy, 0, All},
    {"StructuralSpecificHeatCapacity", mxdpdtAnchorExtraValuesR, 6, rkCopy, 0, All},
    {"ThermalConductivity", mxdpdtAnchorExtraValuesR, 7, rkCopy, 0, All},
    {"ThermalExpansion", mxdpdtAnchorExtraValuesR, 8, rkCopy, 0, All},
    {"AEffT", mxdpdtAnchorExtraValuesR, 9, rkCopy, 0, All},
};
// The limit forces go through the same spacing rule as EA in the common anchor table, not through
// a plain copy, so a new anchor force that is stored the same way needs rkTimesSpacing too.
constexpr TConverterRow kAnchorEp_EpRes[] = {
    {"FMaxTens", mxdpdtAnchorParametersR, 2, rkTimesSpacing, 0, All},
    {"FMaxComp", mxdpdtAnchorParametersR, 4, rkTimesSpacing, 0, All},
};
// The residual forces sit in the extra-values block, while the maximum forces of kAnchorEp_EpRes
// sit in the parameters block; the indexes 2 and 3 here are therefore unrelated to the indexes
// there.
constexpr TConverterRow kAnchorEpRes[] = {
    {"FResTens", mxdpdtAnchorExtraValuesR, 2, rkTimesSpacing, 0, All},
    {"FResComp", mxdpdtAnchorExtraValuesR, 3, rkTimesSpacing, 0, All},
};
// The row at index 4 of the BEAMXVL_R block covers three slots: its rule reads the section type at
// 4 and two dimensions at 5 and 6. This is why 5 and 6 have no rows of their own. Damping takes
// alpha from index 1 and beta from index 2, the latter given in the argument column.
constexpr TConverterRow kBeamCommon[] = {
    {"RayleighDampingInputMethod, RayleighAlphaDirect, RayleighBetaDirect", mxdpdtBeamBEAMXVL_R, 1, rkDamping, 2, All},
    {"CrossSectionType, PredefinedCrossSectionType, Diameter / Width, Height / Thickness", mxdpdtBeamBEAMXVL_R, 4, rkGetBeamPropertiesConversionRule, 0, All},
    {"EDirect", mxdpdtBeamFSBEAMP_R, 1, rkCopy, 0, All},
    {"ADirect", mxdpdtBeamFSBEAMP_R, 2, rkCopy, 0, All},
    {"I3Direct", mxdpdtBeamFSBEAMP_R, 3, rkCopy, 0, All},
    {"I2Direct", mxdpdtBeamFSBEAMP_R, 4, rkCopy, 0, All},
    {"Gamma", mxdpdtBeamFSBEAMP_R, 7, rkCopy, 0, All},
};
// The critical direction row covers two slots: the direction at index 8 and the section modulus
// right after it at 9.
constexpr TConverterRow kBeam_Ep[] = {
    {"YieldStress", mxdpdtBeamBEAMXVL_R, 7, rkCopy, 0, All},
    {"CriticalDirection, W2Direct or W3Direct", mxdpdtBeamBEAMXVL_R, 8, rkGetCriticalDirectionPropertiesProc, 0, All},
};
// The 2D and 3D variants read entirely different blocks, so apart from the two multilinear tables
// each row is bound to one dimension. Slot 7 of EMBEAMP_R and slots 2 and 3 of FSEPILP_R have no
// copy rows, because the embedded beam property rules read them. DefaultValues has the argument 0,
// so a stored integer 0 is the one that means true.
constexpr TConverterRow kEmbeddedBeamCommon[] = {
    {"MultiLinearAxialSkinResistance", kNoBlock, 0, rkTryTable, 0, All},
    {"MultiLinearLateralResistance", kNoBlock, 0, rkTryTable, 0, All},
    {"CrossSectionType, PredefinedCrossSectionType, Diameter, Width", mxdpdtEmbeddedBeamEMBEAMN_I, 3, rkGetEmbeddedBeamPropertiesConversionRule2D, 0, Only2D},
    {"EDirect", mxdpdtEmbeddedBeamEMBEAMP_R, 1, rkCopy, 0, Only2D},
    {"Gamma", mxdpdtEmbeddedBeamEMBEAMP_R, 2, rkCopy, 0, Only2D},
    {"ADirect", mxdpdtEmbeddedBeamEMBEAMP_R, 3, rkCopy, 0, Only2D},
    {"I2Direct", mxdpdtEmbeddedBeamEMBEAMP_R, 4, rkCopy, 0, Only2D},
    {"Thickness", mxdpdtEmbeddedBeamEMBEAMP_R, 8, rkCopy, 0, Only2D},
    {"LSpacing", mxdpdtEmbeddedBeamEMBEAMP_R, 9, rkCopy, 0, Only2D},
    {"RayleighDampingInputMethod, RayleighAlphaDirect, RayleighBetaDirect", mxdpdtEmbeddedBeamEMBEAMP_R, 10, rkDamping, 11, Only2D},
    {"TSkinStartMax", mxdpdtEmbeddedBeamEMBEAMP_R, 12, rkCopy, 0, Only2D},
    {"TSkinEndMax", mxdpdtEmbeddedBeamEMBEAMP_R, 13, rkCopy, 0, Only2D},
    {"FMax", mxdpdtEmbeddedBeamEMBEAMP_R, 14, rkCopy, 0, Only2D},
    {"TMax", mxdpdtEmbeddedBeamEMBEAMP_R, 15, rkCopy, 0, Only2D},
    {"AxialStiffnessFactorDirect", mxdpdtEmbeddedBeamEMBEAMP_R, 19, rkCopy, 0, Only2D},
    {"LateralStiffnessFactorDirect", mxdpdtEmbeddedBeamEMBEAMP_R, 20, rkCopy, 0, Only2D},
    {"BaseStiffnessFactorDirect", mxdpdtEmbeddedBeamEMBEAMP_R, 21, rkCopy, 0, Only2D},
    {"TLatStartMax", mxdpdtEmbeddedBeamEMBEXVL_R, 3, rkCopy, 0, Only2D},
    {"TLatEndMax", mxdpdtEmbeddedBeamEMBEXVL_R, 4, rkCopy, 0, Only2D},
    {"AxialSkinResistance", mxdpdtEmbeddedBeamEMBEAMN_I, 8, rkGetAxialSkinResistanceConversionRule, 0, Only2D},
    {"LateralResistance", mxdpdtEmbeddedBeamEMBEXVL_R, 2, rkGetLateralResistanceConversionRule, 0, Only2D},
    {"DefaultValues", mxdpdtEmbeddedBeamEMBEAMN_I, 9, rkBooleanFromInteger, 0, Only2D},
    {"ADirect, I3Direct, CrossSectionType, PredefinedCrossSectionType, Diameter / Thickness / Width", mxdpdtEmbeddedBeamFSEPILP_R, 12, rkGetEmbeddedBeamPropertiesConversionRule3D, 0, Only3D},
    {"EDirect", mxdpdtEmbeddedBeamFSEPILP_R, 1, rkCopy, 0, Only3D},
    {"I2Direct", mxdpdtEmbeddedBeamFSEPILP_R, 4, rkCopy, 0, Only3D},
    {"Gamma", mxdpdtEmbeddedBeamFSEPILP_R, 7, rkCopy, 0, Only3D},
    {"TSkinStartMax", mxdpdtEmbeddedBeamFSEPILP_R, 8, rkCopy, 0, Only3D},
    {"TSkinEndMax", mxdpdtEmbeddedBeamFSEPILP_R, 9, rkCopy, 0, Only3D},
    {"FMax", mxdpdtEmbeddedBeamFSEPILP_R, 10, rkCopy, 0, Only3D},
    {"TMax", mxdpdtEmbeddedBeamFSEPILP_R, 11, rkCopy, 0, Only3D},
    {"RayleighDampingInputMethod, RayleighAlphaDirect, RayleighBetaDirect", mxdpdtEmbeddedBeamFSEPILP_R, 13, rkDamping, 14, Only3D},
    {"AxialSkinResistance", mxdpdtEmbeddedBeamFSEPILP_I, 7, rkGetAxialSkinResistanceConversionRule, 0, Only3D},
};
// In 2D the plastic limits are stored directly as a moment and a force; in 3D they come as a yield
// stress and a section modulus. The 3D direction row reads index 3 and also index 4 of its block.
constexpr TConverterRow kEmbeddedBeam_Ep[] = {
    {"MpPerPile", mxdpdtEmbeddedBeamEMBEAMP_R, 5, rkCopy, 0, Only2D},
    {"NpPerPile", mxdpdtEmbeddedBeamEMBEAMP_R, 6, rkCopy, 0, Only2D},
    {"YieldStress", mxdpdtEmbeddedBeamFSEPXVL_R, 2, rkCopy, 0, Only3D},
    {"CriticalDirection, W2Direct or W3Direct", mxdpdtEmbeddedBeamFSEPXVL_R, 3, rkGetCriticalDirectionPropertiesProc, 0, Only3D},
};
// A table row carries no block or index of its own; RuleOf passes just the table name, so that
// name is the key and must stay as spelled.
constexpr TConverterRow kEmbeddedBeam_EpMK[] = {
    {"MkappaDiagram", kNoBlock, 0, rkTable, 0, All},
};
// These rows use indexes 2 to 6 of the extra-values block. The viscoelastic rows share the block
// and start at 12, so a new row here has to keep clear of both ranges.
constexpr TConverterRow kGeogridCommon[] = {
    {"Density", mxdpdtGeogridExtraValuesR, 2, rkCopy, 0, All},
    {"StructuralSpecificHeatCapacity", mxdpdtGeogridExtraValuesR, 3, rkCopy, 0, All},
    {"ThermalConductivity", mxdpdtGeogridExtraValuesR, 4, rkCopy, 0, All},
    {"ThermalExpansion", mxdpdtGeogridExtraValuesR, 5, rkCopy, 0, All},
    {"AEffT", mxdpdtGeogridExtraValuesR, 6, rkCopy, 0, All},
};
// The third value, GADirect, also has a feedback rule in this group, which treats index 3
// differently in 2D and in other geometries.
constexpr TConverterRow kGeogrid_E_Ep[] = {
    {"EA1Direct", mxdpdtGeogridParametersR, 1, rkCopy, 0, All},
    {"EA2Direct", mxdpdtGeogridParametersR, 2, rkCopy, 0, All},
    {"GADirect", mxdpdtGeogridParametersR, 3, rkCopy, 0, All},
};
// One property with two evaluators, one for each dimension. The block and index name a stored
// value for the description, but RuleOf does not pass them to the evaluator, which gets the whole
// binary state instead.
constexpr TConverterRow kGeogrid_Elastic[] = {
    {"Isotropic", mxdpdtGeogridParametersR, 1, rkGet2DElasticGeogridIsIsotropic, 0, Only2D},
    {"Isotropic", mxdpdtGeogridParametersR, 1, rkGet3DElasticGeogridIsIsotropic, 0, Only3D},
};
constexpr TConverterRow kGeogrid_Ep_Ve[] = {
    {"Np1Direct", mxdpdtGeogridParametersR, 5, rkCopy, 0, All},
    {"Np2Direct", mxdpdtGeogridParametersR, 6, rkCopy, 0, All},
};
constexpr TConverterRow kGeogrid_Elastoplastic[] = {
    {"Isotropic", mxdpdtGeogridParametersR, 1, rkGet2DElastoplasticGeogridIsIsotropic, 0, Only2D},
    {"Isotropic", mxdpdtGeogridParametersR, 1, rkGet3DElastoplasticGeogridIsIsotropic, 0, Only3D},
};
// The isotropy row has neither block nor index, since its evaluator works from the whole state.
// Its index 0 is the reason RuleOf must cope with an index below 1.
constexpr TConverterRow kGeogrid_EpNEps[] = {
    {"N1eps1", kNoBlock, 0, rkTable, 0, All},
    {"N2eps2", kNoBlock, 0, rkTable, 0, All},
    {"Isotropic", kNoBlock, 0, rkGetElastoplasticNEpsGeogridIsIsotropic, 0, All},
};
// The short and long stiffnesses are stored in separate runs, 12 and 13, then 15 and 16. Index 14
// has no copy row and appears just in the 3D isotropy row, so the gap in the numbering is not a
// free slot.
constexpr TConverterRow kGeogrid_Ve[] = {
    {"EA1Short", mxdpdtGeogridExtraValuesR, 12, rkCopy, 0, All},
    {"EA2ShortDirect", mxdpdtGeogridExtraValuesR, 13, rkCopy, 0, All},
    {"EA1Long", mxdpdtGeogridExtraValuesR, 15, rkCopy, 0, All},
    {"EA2LongDirect", mxdpdtGeogridExtraValuesR, 16, rkCopy, 0, All},
    {"RetardationTime", mxdpdtGeogridExtraValuesR, 17, rkCopy, 0, All},
    {"Isotropic", mxdpdtGeogridExtraValuesR, 12, rkGet2DViscoelasticGeogridIsIsotropic, 0, Only2D},
    {"Isotropic", mxdpdtGeogridExtraValuesR, 14, rkGet3DViscoelasticGeogridIsIsotropic, 0, Only3D},
};
// Index 2 of MINDLIN_R feeds two properties: StructNuDirect copies it and Isotropic tests whether
// it is nonzero. The 3D isotropy rows are not here but in the elastic and elastoplastic tables,
// because those two use different evaluators. PreventPunching is a boolean stored as a double,
// with 1.0 for true.
constexpr TConverterRow kPlateCommon[] = {
    {"RayleighDampingInputMethod, RayleighAlphaDirect, RayleighBetaDirect", mxdpdtPlatePLATXVL_R, 1, rkDamping, 2, All},
    {"Density", mxdpdtPlatePLATXVL_R, 5, rkCopy, 0, All},
    {"StructuralSpecificHeatCapacity", mxdpdtPlatePLATXVL_R, 6, rkCopy, 0, All},
    {"ThermalConductivity", mxdpdtPlatePLATXVL_R, 7, rkCopy, 0, All},
    {"ThermalExpansion", mxdpdtPlatePLATXVL_R, 8, rkCopy, 0, All},
    {"PreventPunching", mxdpdtPlatePLATXVL_R, 3, rkBooleanFromDouble, 1.0, All},
    {"EA1Direct", mxdpdtPlateMINDLIN_R, 1, rkGetEA1ConversionRuleProc, 0, Only2D},
    {"Isotropic", mxdpdtPlateMINDLIN_R, 2, rkGet2DIsotropicConversionRuleProc, 0, Only2D},
    {"StructNuDirect", mxdpdtPlateMINDLIN_R, 2, rkCopy, 0, Only2D},
    {"w", mxdpdtPlateMINDLIN_R, 4, rkCopy, 0, Only2D},
    {"EA2Direct", mxdpdtPlateMINDLIN_R, 9, rkCopy, 0, Only2D},
    {"E1Direct", mxdpdtPlateFSPLATP_R, 1, rkCopy, 0, Only3D},
    {"E2Direct", mxdpdtPlateFSPLATP_R, 2, rkCopy, 0, Only3D},
    {"StructNu12", mxdpdtPlateFSPLATP_R, 4, rkCopy, 0, Only3D},
    {"G12Direct", mxdpdtPlateFSPLATP_R, 7, rkCopy, 0, Only3D},
    {"G13Direct", mxdpdtPlateFSPLATP_R, 8, rkCopy, 0, Only3D},
    {"G23Direct", mxdpdtPlateFSPLATP_R, 9, rkCopy, 0, Only3D},
    {"D3d", mxdpdtPlateFSPLATP_R, 10, rkCopy, 0, Only3D},
    {"Gamma", mxdpdtPlateFSPLATP_R, 11, rkCopy, 0, Only3D},
};
// EIDirect is derived rather than stored: the row names index 1, but the rule combines EA1 with
// the thickness at index 3. In 3D the plate is described by the moduli and the thickness D3d of
// the common table instead.
constexpr TConverterRow kPlate_E_Ep[] = {
    {"EIDirect", mxdpdtPlateMINDLIN_R, 1, rkGetEIConversionRuleProc, 0, Only2D},
};
constexpr TConverterRow kPlate_Elastic[] = {
    {"Isotropic", mxdpdtPlateFSPLATP_R, 1, rkGet3DElasticPlateIsIsotropic, 0, Only3D},
};
// The 2D limits are a moment and two normal forces; the 3D limits are two yield stresses, each
// with its own section modulus. Isotropy in 3D uses the elastoplastic evaluator, whereas the
// elastic table has its own.
constexpr TConverterRow kPlate_Ep[] = {
    {"MP", mxdpdtPlateMINDLIN_R, 5, rkCopy, 0, Only2D},
    {"Np1Direct", mxdpdtPlateMINDLIN_R, 6, rkCopy, 0, Only2D},
    {"Np2Direct", mxdpdtPlateMINDLIN_R, 10, rkCopy, 0, Only2D},
    {"YieldStress11", mxdpdtPlatePLATXVL_R, 12, rkCopy, 0, Only3D},
    {"YieldStress22Direct", mxdpdtPlatePLATXVL_R, 13, rkCopy, 0, Only3D},
    {"W11", mxdpdtPlatePLATXVL_R, 14, rkCopy, 0, Only3D},
    {"W22Direct", mxdpdtPlatePLATXVL_R, 15, rkCopy, 0, Only3D},
    {"Isotropic", mxdpdtPlateFSPLATP_R, 1, rkGet3DElastoPlasticPlateIsIsotropic, 0, Only3D},
};
constexpr TConverterRow kPlate_EpMK[] = {
    {"MkappaDiagram", kNoBlock, 0, rkTable, 0, Only2D},
};
// clang-format on

TMX_DataProviderIndex IndexOf(int AIndex) { return static_cast<TMX_DataProviderIndex>(AIndex - 1); }

// Builds the rule for one row. The property is copied into a string first, because the factories
// are given a string and the row holds just a view. Several special kinds ignore the block and
// index of the row and read fixed slots, so moving such a value means changing the rule as well as
// the row.
TConversionRuleProc RuleOf(const TConverterRow& ARow) {
  const std::string name(ARow.Property);
  // Rows without a place of their own have index 0, which IndexOf would turn into -1. They are
  // given 1 instead, and the kinds used by these rows do not pass the index on.
  const TMX_DataProviderIndex index = IndexOf(ARow.Index < 1 ? 1 : ARow.Index);
  switch (ARow.Rule) {
    case rkCopy: return F::GetIPConversionRuleProc<double>(name, ARow.Block, index);
    case rkTimesSpacing: return F::GetAnchorIPMultiplyBySpacingRuleProc(name, ARow.Block, index);
    // For damping the argument column is an index, not a value: the 2D embedded beam row has 10
    // for alpha and 11 for beta. It is counted from 1 like the index column and so goes through
    // IndexOf too.
    case rkDamping: return F::GetDampingConversionRuleProc(ARow.Block, index, IndexOf(static_cast<int>(ARow.Argument)));
    case rkTable: return F::GetTableConversionRuleProc(name);
    case rkTryTable: return F::TryGetTableConversionRuleProc(name);
    case rkBooleanFromInteger:
      // The argument is the stored value that means true; it is a double in the row and is cut to
      // an integer here, so rows of this kind need a whole number.
      return F::GetBooleanIPConversionRuleProcFromInteger(name, ARow.Block, index,
                                                          static_cast<std::int32_t>(ARow.Argument));
    case rkBooleanFromDouble:
      return F::GetBooleanIPConversionRuleProcFromDouble(name, ARow.Block, index, ARow.Argument);
    case rkGetBeamPropertiesConversionRule: return R::GetBeamPropertiesConversionRule();
    // Used for both beams and embedded beams, hence the block and index come from the row; the
    // rule finds the modulus in the slot after that index.
    case rkGetCriticalDirectionPropertiesProc: return R::GetCriticalDirectionPropertiesProc(ARow.Block, index);
    case rkGetEmbeddedBeamPropertiesConversionRule2D: return R::GetEmbeddedBeamPropertiesConversionRule2D();
    case rkGetEmbeddedBeamPropertiesConversionRule3D: return R::GetEmbeddedBeamPropertiesConversionRule3D();
    case rkGetAxialSkinResistanceConversionRule: return R::GetAxialSkinResistanceConversionRule(ARow.Block, index);
    case rkGetLateralResistanceConversionRule: return R::GetLateralResistanceConversionRule();
    case rkGetEA1ConversionRuleProc: return R::GetEA1ConversionRuleProc();
    case rkGetEIConversionRuleProc: return R::GetEIConversionRuleProc();
    case rkGet2DIsotropicConversionRuleProc: return R::Get2DPlateIsotropicConversionRuleProc();
    // The isotropy kinds share one factory and differ just in the function pointer they hand over,
    // so each of them registers the property "Isotropic" in the same way.
    case rkGet2DElasticGeogridIsIsotropic: return R::GetIsotropicConversionRuleProc(&F::Get2DElasticGeogridIsIsotropic);
    case rkGet3DElasticGeogridIsIsotropic: return R::GetIsotropicConversionRuleProc(&F::Get3DElasticGeogridIsIsotropic);
    case rkGet2DElastoplasticGeogridIsIsotropic:
      return R::GetIsotropicConversionRuleProc(&F::Get2DElastoplasticGeogridIsIsotropic);
    case rkGet3DElastoplasticGeogridIsIsotropic:
      return R::GetIsotropicConversionRuleProc(&F::Get3DElastoplasticGeogridIsIsotropic);
    case rkGet2DViscoelasticGeogridIsIsotropic:
      return R::GetIsotropicConversionRuleProc(&F::Get2DViscoelasticGeogridIsIsotropic);
    case rkGet3DViscoelasticGeogridIsIsotropic:
      return R::GetIsotropicConversionRuleProc(&F::Get3DViscoelasticGeogridIsIsotropic);
    case rkGetElastoplasticNEpsGeogridIsIsotropic:
      return R::GetIsotropicConversionRuleProc(&F::GetElastoplasticNEpsGeogridIsIsotropic);
    case rkGet3DElasticPlateIsIsotropic: return R::GetIsotropicConversionRuleProc(&F::Get3DElasticPlateIsIsotropic);
    case rkGet3DElastoPlasticPlateIsIsotropic:
      return R::GetIsotropicConversionRuleProc(&F::Get3DElastoPlasticPlateIsIsotropic);
  }
  // Each case returns, so this is reached just for a Rule value that has no case, and the row then
  // gets an empty rule. A new kind needs a case above as well as a name in kRuleNames.
  return {};
}

// The array is taken by reference so that its length N is deduced from the table; rows can be
// added to a table without keeping a count anywhere.
template <std::size_t N>
void RegisterRows(const TMaterialXConverterPolicyGroup& AGroup, const TConverterRow (&ARows)[N]) {
  RegisterConverterRows(AGroup, ARows, &RuleOf);
}

using TGroupTable = TConverterGroupTable<TConverterRow>;

// The register of groups, built on the first call and kept for the rest of the run. Each entry
// ties a short name to a group class and its rows. A new group needs an entry here and a
// RegisterConversionRules with the same table; if the two differ, the description no longer tells
// what is registered.
const std::vector<TGroupTable>& GroupTables() {
  static const std::vector<TGroupTable> tables = {
      {"AnchorCommon", &TMaterialXConverterPolicyGroupStructural_AnchorCommon::StaticClassType(),
       structmx_converters::kAnchorCommon},
      {"AnchorEp_EpRes", &TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes::StaticClassType(),
       structmx_converters::kAnchorEp_EpRes},
      {"AnchorEpRes", &TMaterialXConverterPolicyGroupStructural_AnchorEpRes::StaticClassType(),
       structmx_converters::kAnchorEpRes},
      {"BeamCommon", &TMaterialXConverterPolicyGroupStructural_BeamCommon::StaticClassType(),
       structmx_converters::kBeamCommon},
      {"Beam_Ep", &TMaterialXConverterPolicyGroupStructural_Beam_Ep::StaticClassType(), structmx_converters::kBeam_Ep},
      {"EmbeddedBeamCommon", &TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon::StaticClassType(),
       structmx_converters::kEmbeddedBeamCommon},
      {"EmbeddedBeam_Ep", &TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep::StaticClassType(),
       structmx_converters::kEmbeddedBeam_Ep},
      {"EmbeddedBeam_EpMK", &TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_EpMK::StaticClassType(),
       structmx_converters::kEmbeddedBeam_EpMK},
      {"GeogridCommon", &TMaterialXConverterPolicyGroupStructural_GeogridCommon::StaticClassType(),
       structmx_converters::kGeogridCommon},
      {"Geogrid_E_Ep", &TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep::StaticClassType(),
       structmx_converters::kGeogrid_E_Ep},
      {"Geogrid_Elastic", &TMaterialXConverterPolicyGroupStructural_Geogrid_Elastic::StaticClassType(),
       structmx_converters::kGeogrid_Elastic},
      {"Geogrid_Ep_Ve", &TMaterialXConverterPolicyGroupStructural_Geogrid_Ep_Ve::StaticClassType(),
       structmx_converters::kGeogrid_Ep_Ve},
      {"Geogrid_Elastoplastic", &TMaterialXConverterPolicyGroupStructural_Geogrid_Elastoplastic::StaticClassType(),
       structmx_converters::kGeogrid_Elastoplastic},
      {"Geogrid_EpNEps", &TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps::StaticClassType(),
       structmx_converters::kGeogrid_EpNEps},
      {"Geogrid_Ve", &TMaterialXConverterPolicyGroupStructural_Geogrid_Ve::StaticClassType(),
       structmx_converters::kGeogrid_Ve},
      {"PlateCommon", &TMaterialXConverterPolicyGroupStructural_PlateCommon::StaticClassType(),
       structmx_converters::kPlateCommon},
      {"Plate_E_Ep", &TMaterialXConverterPolicyGroupStructural_Plate_E_Ep::StaticClassType(),
       structmx_converters::kPlate_E_Ep},
      {"Plate_Elastic", &TMaterialXConverterPolicyGroupStructural_Plate_Elastic::StaticClassType(),
       structmx_converters::kPlate_Elastic},
      {"Plate_Ep", &TMaterialXConverterPolicyGroupStructural_Plate_Ep::StaticClassType(),
       structmx_converters::kPlate_Ep},
      {"Plate_EpMK", &TMaterialXConverterPolicyGroupStructural_Plate_EpMK::StaticClassType(),
       structmx_converters::kPlate_EpMK}};
  return tables;
}

// Being marked noreturn lets callers use it to end a branch, as in the default cases below,
// without a return or break after it.
[[noreturn]] void Raise(const std::string& AMessage) { throw EMaterialXConverterPolicyGroupException(AMessage); }

// Takes indexes counted from 1, as the tables write them, so Read with 12 asks for the enumerator
// of value 11. An index that is already a TMX_DataProviderIndex must be raised by one before it
// comes here. The value is returned as a double, which the callers round where it is a code.
double Read(const TState& AState, TMX_DataProviderDataType ABlock, int AIndex) {
  return AState.GetBinaryBlockValue<double>(ABlock, IndexOf(AIndex));
}

// A stored distribution 1 to 3 as its ordinal 0 to 2.
std::int32_t DistributionOrdinal(std::int64_t AStored, const char* AName) {
  // The range is tested before the subtraction, so a stored 0 raises instead of becoming the
  // ordinal -1. Stored 1 gives 0 and stored 3 gives 2; the name serves the message alone.
  if (AStored < 1 || AStored > 3)
    Raise(Format("Unable to convert the stored value %d of %s", {static_cast<int>(AStored), std::string(AName)}));
  return static_cast<std::int32_t>(AStored - 1);
}

}  // namespace structmx_converters

using structmx_converters::F;
using structmx_converters::TPersistent;
using structmx_converters::TState;

// This method and the ones like it below just pair a group with its table; a change in what a
// group converts is made in the rows. The group passes itself, because the rules are registered on
// that object.
void TMaterialXConverterPolicyGroupStructural_AnchorCommon::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kAnchorCommon);
}
void TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kAnchorEp_EpRes);
}
void TMaterialXConverterPolicyGroupStructural_AnchorEpRes::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kAnchorEpRes);
}
void TMaterialXConverterPolicyGroupStructural_BeamCommon::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kBeamCommon);
}
void TMaterialXConverterPolicyGroupStructural_Beam_Ep::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kBeam_Ep);
}
void TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kEmbeddedBeamCommon);
}
void TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kEmbeddedBeam_Ep);
}
void TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_EpMK::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kEmbeddedBeam_EpMK);
}
void TMaterialXConverterPolicyGroupStructural_GeogridCommon::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kGeogridCommon);
}
void TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kGeogrid_E_Ep);
}
void TMaterialXConverterPolicyGroupStructural_Geogrid_Elastic::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kGeogrid_Elastic);
}
void TMaterialXConverterPolicyGroupStructural_Geogrid_Ep_Ve::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kGeogrid_Ep_Ve);
}
void TMaterialXConverterPolicyGroupStructural_Geogrid_Elastoplastic::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kGeogrid_Elastoplastic);
}
void TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kGeogrid_EpNEps);
}
void TMaterialXConverterPolicyGroupStructural_Geogrid_Ve::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kGeogrid_Ve);
}
void TMaterialXConverterPolicyGroupStructural_PlateCommon::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kPlateCommon);
}
void TMaterialXConverterPolicyGroupStructural_Plate_E_Ep::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kPlate_E_Ep);
}
void TMaterialXConverterPolicyGroupStructural_Plate_Elastic::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kPlate_Elastic);
}
void TMaterialXConverterPolicyGroupStructural_Plate_Ep::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kPlate_Ep);
}
void TMaterialXConverterPolicyGroupStructural_Plate_EpMK::RegisterConversionRules() const {
  structmx_converters::RegisterRows(*this, structmx_converters::kPlate_EpMK);
}

// Index 12 of FSEPILP_R is the 3D section type read by the 3D property rule, and it has an
// exception rule of its own. Indexes 8 and 10 of EMBEXVL_R have no conversion rows and get the
// general exception rule.
void TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon::RegisterFeedbackRules() const {
  RegisterFeedbackRule(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex12,
                       &TMXStructuralConverterRules::Get2DBeamTypeExceptionRule);
  RegisterFeedbackRule(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex8, F::GetValidExceptionRuleProc());
  RegisterFeedbackRule(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex10, F::GetValidExceptionRuleProc());
}

// Index 3 holds GADirect. The exception depends on the geometry alone and not on the two states:
// it applies in every geometry except 2D. The geometry is asked for when the rule runs, not when
// it is registered, so a later change of geometry is seen.
void TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep::RegisterFeedbackRules() const {
  RegisterFeedbackRule(mxdpdtGeogridParametersR, mxdpIndex3,
                       [](const TState&, const TState&) { return MaterialXClient().GeometryType() != mxcgt2D; });
}

// Indexes 9 and 11 of the extra-values block are named by no row of the geogrid tables, so they
// are marked here for the warning to be ignored. If a row starts to use one of them, its entry
// here should be looked at again.
void TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps::RegisterFeedbackRules() const {
  IgnoreConversionWarning(mxdpdtGeogridExtraValuesR, mxdpIndex9);
  IgnoreConversionWarning(mxdpdtGeogridExtraValuesR, mxdpIndex11);
}

// Derived once from GroupTables, so the group list needs no separate upkeep. The vector is static,
// and the returned reference stays valid after the call.
const std::vector<const TMaterialXConverterPolicyGroup*>& StructuralConverterPolicyGroups() {
  static const std::vector<const TMaterialXConverterPolicyGroup*> groups =
      ConverterPolicyGroupsOf(structmx_converters::GroupTables());
  return groups;
}

// Reads the tables and not the rules registered on the groups, so it works without any
// registration having taken place.
std::vector<std::string> DescribeStructuralConverterPolicies() {
  using namespace structmx_converters;
  return DescribeConverterTables(GroupTables(), kRuleNames, kScopeNames, rkBooleanFromDouble);
}

// ---- special rules

TConversionRuleProc TMXStructuralConverterRules::GetBeamPropertiesConversionRule() {
  using namespace structmx_converters;
  // The stored type picks the section: 0 is user defined, 1 to 3 are predefined shapes. The type
  // and both dimensions come from fixed slots, 4 to 6, whatever the table row says.
  return [](const TState& AState, TPersistent& APersistent) {
    const std::int32_t type = MXConverterRound(Read(AState, mxdpdtBeamBEAMXVL_R, 4));
    if (type == 0) {
      // The enum ordinals run against the stored code here: stored 0 becomes the ordinal 1. The
      // two dimension slots are not read for a user-defined section, and no predefined type is
      // registered.
      APersistent.RegisterPersistentEnumState("CrossSectionType", 1);  // user defined
      return;
    }
    APersistent.RegisterPersistentEnumState("CrossSectionType", 0);  // predefined
    // What the two slots mean depends on the type. The first is a diameter for types 1 and 2 and a
    // width for type 3; the second is a wall thickness for type 2 and registered as Height
    // otherwise.
    const double a = Read(AState, mxdpdtBeamBEAMXVL_R, 5);
    const double b = Read(AState, mxdpdtBeamBEAMXVL_R, 6);
    switch (type) {
      case 1:
        APersistent.RegisterPersistentEnumState("PredefinedCrossSectionType", 0);  // solid circular
        APersistent.RegisterPersistentState<double>("Diameter", a);
        APersistent.RegisterPersistentState<double>("Height", b);
        break;
      case 2:
        APersistent.RegisterPersistentEnumState("PredefinedCrossSectionType", 1);  // circular tube
        APersistent.RegisterPersistentState<double>("Diameter", a);
        APersistent.RegisterPersistentState<double>("Thickness", b);
        break;
      case 3:
        APersistent.RegisterPersistentEnumState("PredefinedCrossSectionType", 2);  // solid rectangular
        APersistent.RegisterPersistentState<double>("Width", a);
        APersistent.RegisterPersistentState<double>("Height", b);
        break;
      // Negative codes and codes above 3 end here. CrossSectionType has already been registered by
      // then, so the persistent state is not untouched when the exception leaves.
      default: Raise(Format("Unable to determine the beam type for index %d", {type}));
    }
  };
}

TConversionRuleProc TMXStructuralConverterRules::GetCriticalDirectionPropertiesProc(TMX_DataProviderDataType ABlock,
                                                                                    TMX_DataProviderIndex AIndex) {
  using namespace structmx_converters;
  // Read counts from 1 while AIndex counts from 0, hence the added one: the beam row with index 8
  // arrives as 7 and becomes 8 again, and the modulus is then read from 9.
  const int index = static_cast<int>(AIndex) + 1;
  // The block and index are captured by value because the rule runs after this method has
  // returned.
  return [ABlock, index](const TState& AState, TPersistent& APersistent) {
    const std::int32_t direction = MXConverterRound(Read(AState, ABlock, index));
    // There is a single stored modulus. The direction decides which property receives it, W2Direct
    // for 0 or W3Direct for 1, and the other one is not registered.
    const double modulus = Read(AState, ABlock, index + 1);
    if (direction == 0) {
      APersistent.RegisterPersistentEnumState("CriticalDirection", 0);
      APersistent.RegisterPersistentState<double>("W2Direct", modulus);
    } else if (direction == 1) {
      APersistent.RegisterPersistentEnumState("CriticalDirection", 1);
      APersistent.RegisterPersistentState<double>("W3Direct", modulus);
    } else {
      Raise(Format("Unable to determine the critical direction properies for value of %d", {direction}));
    }
  };
}

TConversionRuleProc TMXStructuralConverterRules::GetEmbeddedBeamPropertiesConversionRule2D() {
  using namespace structmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const std::int32_t type = MXConverterRound(Read(AState, mxdpdtEmbeddedBeamEMBEAMN_I, 3));
    // The check comes before the first registration, so a bad code leaves the persistent state as
    // it was, unlike in the beam rule.
    if (type < 0 || type > 3) Raise(Format("Unable to determine the beam type for index %d", {type}));
    if (type == 0) {
      APersistent.RegisterPersistentEnumState("CrossSectionType", 1);
    } else {
      // Stored types 1 and 2 become the ordinals 0 and 1, but 3 stays 3, because ordinal 2 is the
      // solid rectangle of the beam rule.
      APersistent.RegisterPersistentEnumState("CrossSectionType", 0);
      // solid circular, circular tube, massive square
      APersistent.RegisterPersistentEnumState("PredefinedCrossSectionType", type == 3 ? 3 : type - 1);
    }
    // One stored size serves both properties, the diameter of round sections and the width of
    // square ones. Both are registered for each valid type, including the user-defined 0, so
    // neither depends on the section chosen.
    const double size = Read(AState, mxdpdtEmbeddedBeamEMBEAMP_R, 7);
    APersistent.RegisterPersistentState<double>("Diameter", size);
    APersistent.RegisterPersistentState<double>("Width", size);
  };
}

// Unlike in 2D, no section size is read here; the dimensions are worked out backwards from the
// stored area and moment of inertia.
TConversionRuleProc TMXStructuralConverterRules::GetEmbeddedBeamPropertiesConversionRule3D() {
  using namespace structmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    constexpr double pi = F::Pi;
    const std::int32_t type = MXConverterRound(Read(AState, mxdpdtEmbeddedBeamFSEPILP_R, 12));
    const double area = Read(AState, mxdpdtEmbeddedBeamFSEPILP_R, 2);
    const double inertia = Read(AState, mxdpdtEmbeddedBeamFSEPILP_R, 3);
    // Both are registered before the type is looked at, since a user-defined section returns early
    // and needs them as well.
    APersistent.RegisterPersistentState<double>("ADirect", area);
    APersistent.RegisterPersistentState<double>("I3Direct", inertia);
    if (type == 0) {
      APersistent.RegisterPersistentEnumState("CrossSectionType", 1);
      return;
    }
    APersistent.RegisterPersistentEnumState("CrossSectionType", 0);
    switch (type) {
      case 1:
        // Solves A = pi D^2 / 4 for D: an area of 4 pi gives a diameter of 4. The absolute value
        // keeps the square root from yielding NaN for a negative area.
        APersistent.RegisterPersistentState<double>("Diameter", std::sqrt(std::fabs(4.0 * area / pi)));
        APersistent.RegisterPersistentEnumState("PredefinedCrossSectionType", 0);
        break;
      case 2:
        // The inertia is divided by the area below, so for a zero area the diameter and thickness
        // are left out and just the tube type is registered.
        if (!MXConverterSameValue(area, 0.0, 1e-12)) {
          // For a tube A = pi (D^2 - d^2) / 4 and I = A (D^2 + d^2) / 16, so the squared inner
          // diameter is 8 I / A - 2 A / pi. With A = 4 pi and I = 8.5 pi this is 17 - 8 = 9, and
          // adding 4 A / pi = 16 gives 25: outer 5, inner 3, wall thickness 1.
          const double innerSquared = 8.0 * inertia / area - 2.0 * area / pi;
          const double outer = std::sqrt(std::fabs(innerSquared + 4.0 * area / pi));
          // For a nearly solid tube rounding can push the squared inner diameter just below zero;
          // the absolute value then still gives a small real number instead of NaN.
          const double inner = std::sqrt(std::fabs(innerSquared));
          APersistent.RegisterPersistentState<double>("Diameter", outer);
          APersistent.RegisterPersistentState<double>("Thickness", (outer - inner) / 2.0);
        }
        APersistent.RegisterPersistentEnumState("PredefinedCrossSectionType", 1);
        break;
      case 3:
        // A square has the area Width^2, so 0.25 gives 0.5. The ordinal registered next is 3, the
        // same as for a square in the 2D rule.
        APersistent.RegisterPersistentState<double>("Width", std::sqrt(std::fabs(area)));
        APersistent.RegisterPersistentEnumState("PredefinedCrossSectionType", 3);
        break;
      default: Raise(Format("Unable to determine the beam type for index %d", {type}));
    }
  };
}

TConversionRuleProc TMXStructuralConverterRules::GetAxialSkinResistanceConversionRule(TMX_DataProviderDataType ABlock,
                                                                                      TMX_DataProviderIndex AIndex) {
  using namespace structmx_converters;
  // The table uses this for the 2D and the 3D block, so the place is captured by value. Both are
  // integer blocks, and the code is read as an integer without rounding.
  return [ABlock, AIndex](const TState& AState, TPersistent& APersistent) {
    const std::int32_t stored = AState.GetBinaryBlockValue<std::int32_t>(ABlock, AIndex);
    APersistent.RegisterPersistentEnumState("AxialSkinResistance", DistributionOrdinal(stored, "AxialSkinResistance"));
  };
}

TConversionRuleProc TMXStructuralConverterRules::GetLateralResistanceConversionRule() {
  using namespace structmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // This code lies in a block of doubles and is rounded before the range check, where the axial
    // one is read as an integer. The slot is fixed at 2, so the block and index of the row have no
    // influence.
    const std::int32_t stored = MXConverterRound(Read(AState, mxdpdtEmbeddedBeamEMBEXVL_R, 2));
    APersistent.RegisterPersistentEnumState("LateralResistance", DistributionOrdinal(stored, "LateralResistance"));
  };
}

// Despite its name the rule answers false in anything but 3D. There it holds when the section type
// has changed and the regenerated one is 0, that is user defined. Stored 1 and regenerated 0 gives
// true; 1 and 2, or 0 and 0, gives false.
bool TMXStructuralConverterRules::Get2DBeamTypeExceptionRule(const TState& AStored, const TState& ARegenerated) {
  using namespace structmx_converters;
  if (MaterialXClient().GeometryType() != mxcgt3D) return false;
  const double stored = Read(AStored, mxdpdtEmbeddedBeamFSEPILP_R, 12);
  const double regenerated = Read(ARegenerated, mxdpdtEmbeddedBeamFSEPILP_R, 12);
  // Both tests are needed: without the first, two types of 0 would count as an exception although
  // nothing differs.
  return !MXConverterSameValue(stored, regenerated, 1e-12) && MXConverterSameValue(regenerated, 0.0, 1e-12);
}

// EA1 comes from the same helper that the EI rule uses, so the two stiffnesses rest on one value.
// A change to how EA1 is found has to be made in that helper to keep them consistent.
TConversionRuleProc TMXStructuralConverterRules::GetEA1ConversionRuleProc() {
  return [](const TState& AState, TPersistent& APersistent) {
    APersistent.RegisterPersistentState<double>("EA1Direct", F::GetPlateEA1(AState));
  };
}

TConversionRuleProc TMXStructuralConverterRules::GetEIConversionRuleProc() {
  using namespace structmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double thickness = Read(AState, mxdpdtPlateMINDLIN_R, 3);
    // For a rectangular strip I / A is d^2 / 12, so EI = d^2 EA / 12. A thickness of 0.5 and an
    // EA1 of 1.2e7 give 0.25 x 1.2e7 / 12 = 2.5e5. A zero thickness gives an EI of 0, as nothing
    // is divided by it.
    APersistent.RegisterPersistentState<double>("EIDirect", (thickness * thickness * F::GetPlateEA1(AState)) / 12.0);
  };
}

TConversionRuleProc TMXStructuralConverterRules::Get2DPlateIsotropicConversionRuleProc() {
  using namespace structmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // The value at index 2, which is also registered as StructNuDirect, serves as the marker: 0.15
    // gives true, 0 gives false. The tolerance makes a tiny remainder below 1e-12 count as 0.
    APersistent.RegisterPersistentState<bool>("Isotropic",
                                              !MXConverterSameValue(Read(AState, mxdpdtPlateMINDLIN_R, 2), 0.0, 1e-12));
  };
}

// The pointer is stored in the rule and called each time the rule runs, so it must not be null. It
// points to a plain function, which has no lifetime to watch after this method returns.
TConversionRuleProc TMXStructuralConverterRules::GetIsotropicConversionRuleProc(bool (*AEvaluator)(const TState&)) {
  return [AEvaluator](const TState& AState, TPersistent& APersistent) {
    APersistent.RegisterPersistentState<bool>("Isotropic", AEvaluator(AState));
  };
}

}  // namespace qvx
