/*
 * Turns the stored numbers of classic soil materials into named properties. A policy group has a
 * constant table with one row per rule; its RegisterConversionRules sends the table through
 * RegisterRows, and RuleOf makes a rule object of each row. Plain rows use the shared builders,
 * the others the builders further down, whose lambdas read the binary state and register into the
 * persistent one. GroupTables gathers the same tables for the group list and the text description.
 * Feedback and range check rules are registered apart from the tables.
 */
#include "materials/structural/converters/SoilMX_ConverterPolicyGroups.h"

#include <cmath>
#include <span>
#include <string_view>

#include "core/MathHelpers.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/converters/ConverterTables.h"
#include "runtime/Format.h"

namespace qvx {

namespace soilmx_converters {

using F = TMaterialXConverterPolicyGroupFunctions;
using C = TMaterialXConverterPolicyGroupSoil_Common;
using TState = TMaterialXConverterMaterialBinaryState;
using TPersistent = TMaterialXConverterMaterialPersistentState;

// Selects the builder that RuleOf calls for a row. A new kind needs three edits together: an entry
// here, a name at the same position in kRuleNames and a case in RuleOf. Inserting an entry in the
// middle without moving the names shifts every later name by one.
enum TRuleKind {
  rkCopy,
  rkDamping,
  rkTryTable,
  rkEnumFromInteger,
  rkEnumFromDouble,
  rkEnumConstant,
  rkBooleanFromDouble,
  rkGetVoidRatioConversionRuleProc,
  rkGetIntrinsicConversionRuleProc,
  rkGetGroundwaterFlowDataConversionRuleProc,
  rkGetGroundwaterHydraulicModelConversionRuleProc,
  rkGetCKConversionRuleProc,
  rkGetPsiPermeabilitySaturationTableConversionRuleProc,
  rkGetThermalExpansionConversionRuleSet,
  rkGetUnfrozenWaterSaturationMethodConversionRuleProc,
  rkGetCrossPermeabilityConversionRuleSet,
  rkGetK0MethodConversionRuleProc,
  rkGetK0ConversionRuleProc,
  rkGetPOPOCRMethodConversionRuleProc,
  rkArcSin,
  rkGetRInterConversionRuleProc,
  rkGetUndrainedBehaviourConversionRuleProc,
  rkGetTensionCutOffConversionRuleProc,
  rkGetHSVoidRatioConversionRuleProc,
  rkGetEurRefValueConversionProc,
  rkGetUseDefaultsRuleProc,
  rkGetFC1toFC28ConverionRuleProc,
  rkCopyText,
  rkConstantFalse,
  rkGetJE1Nu1ConversionRule,
  rkGetTensionCutOffValueConversionRule,
  rkGetJRPlanesConversionRule,
  rkGetKappaLambdaValueConversionRuleProc,
  rkGetGammaConversionRule,
  rkGetSSUseDefaultsRuleProc,
  rkGetAdvancedSoilParametersConversionRuleProc,
  rkGetUDSMParameterConversionRulesProc,
  rkGetEOedRefConversionRuleProc
};
// Stands in the order of TRuleKind, entry for entry. Two names occur twice on purpose of the kinds
// they describe: the void ratio rule of Common and that of HS_HSS share a name, as do the default
// checks of HS_HSS and SS_SSC, because the builders are members of different classes with equal
// names.
constexpr std::string_view kRuleNames[] = {"Copy",
                                           "Damping",
                                           "TryTable",
                                           "EnumFromInteger",
                                           "EnumFromDouble",
                                           "EnumConstant",
                                           "BooleanFromDouble",
                                           "GetVoidRatioConversionRuleProc",
                                           "GetIntrinsicConversionRuleProc",
                                           "GetGroundwaterFlowDataConversionRuleProc",
                                           "GetGroundwaterHydraulicModelConversionRuleProc",
                                           "GetCKConversionRuleProc",
                                           "GetPsiPermeabilitySaturationTableConversionRuleProc",
                                           "GetThermalExpansionConversionRuleSet",
                                           "GetUnfrozenWaterSaturationMethodConversionRuleProc",
                                           "GetCrossPermeabilityConversionRuleSet",
                                           "GetK0MethodConversionRuleProc",
                                           "GetK0ConversionRuleProc",
                                           "GetPOPOCRMethodConversionRuleProc",
                                           "ArcSin",
                                           "GetRInterConversionRuleProc",
                                           "GetUndrainedBehaviourConversionRuleProc",
                                           "GetTensionCutOffConversionRuleProc",
                                           "GetVoidRatioConversionRuleProc",
                                           "GetEurRefValueConversionProc",
                                           "GetUseDefaultsRuleProc",
                                           "GetFC1toFC28ConverionRuleProc",
                                           "CopyText",
                                           "ConstantFalse",
                                           "GetJE1Nu1ConversionRule",
                                           "GetTensionCutOffValueConversionRule",
                                           "GetJRPlanesConversionRule",
                                           "GetKappaLambdaValueConversionRuleProc",
                                           "GetGammaConversionRule",
                                           "GetUseDefaultsRuleProc",
                                           "GetAdvancedSoilParametersConversionRuleProc",
                                           "GetUDSMParameterConversionRulesProc",
                                           "GetEOedRefConversionRuleProc"};

// The rows in this file all carry All. RuleOf does not look at the scope; it travels with the row
// to RegisterConverterRows. kScopeNames follows the order of these values.
enum TScope { All, Only2D, Only3D };
constexpr std::string_view kScopeNames[] = {"all", "2D", "3D"};

// The block that Read and ReadCode use when none is given, and the one that most rows below name.
constexpr TMX_DataProviderDataType P = mxdpdtProlaysR;

// One rule as data. How much of it counts depends on Rule: a copy uses Property, Block and Index,
// a constant uses Property and Argument, and most special rules use none of them, since their
// builders have the indexes and names written in. For those rows the fields only describe the
// rule, so changing Index there does not change what is read.
struct TConverterRow {
  std::string_view Property;  // the table's name for table rows; the properties the rule registers otherwise
  TMX_DataProviderDataType Block;
  int Index;  // 1 to 200; 0 for none
  TRuleKind Rule;
  double Argument;  // the value for true; the constant; the beta index of damping
  TScope Scope;
};

// clang-format off
constexpr TConverterRow kCommon[] = {
    {"DrainageType", mxdpdtProlayDI, 1, rkEnumFromInteger, 0, All},
    {"eInit", P, 20, rkGetVoidRatioConversionRuleProc, 0, All},
    {"rhoS, IntrinsicK0NCMethod, IntrinsicCSCCMethod", P, 184, rkGetIntrinsicConversionRuleProc, 0, All},
    {"GammaInputMethod", P, 0, rkEnumConstant, 0, All},
    {"GammaUnsatDirect", P, 9, rkCopy, 0, All},
    {"GammaSatDirect", P, 10, rkCopy, 0, All},
    {"RayleighDampingInputMethod, RayleighAlphaDirect, RayleighBetaDirect", P, 25, rkDamping, 26, All},
    {"GroundwaterClassificationType and class properties", P, 118, rkGetGroundwaterFlowDataConversionRuleProc, 0, All},
    {"SWCCFittingMethod", P, 117, rkGetGroundwaterHydraulicModelConversionRuleProc, 0, All},
    {"GroundwaterPsiKDirect", P, 106, rkCopy, 0, All},
    {"GroundwaterPsiSDirect", P, 107, rkCopy, 0, All},
    {"GwPsiUnsatDirect", P, 110, rkCopy, 0, All},
    {"SaturationSaturatedDirect", P, 111, rkCopy, 0, All},
    {"SaturationResidualDirect", P, 112, rkCopy, 0, All},
    {"GenuchtenGaDirect", P, 113, rkCopy, 0, All},
    {"GenuchtenGnDirect", P, 114, rkCopy, 0, All},
    {"GenuchtenGlDirect", P, 115, rkCopy, 0, All},
    {"cKDirect, VoidRatioDependency", P, 27, rkGetCKConversionRuleProc, 0, All},
    {"PermHorizontalPrimaryDirect", P, 11, rkCopy, 0, All},
    {"PermHorizontalSecondaryDirect", P, 14, rkCopy, 0, All},
    {"PermVerticalDirect", P, 12, rkCopy, 0, All},
    {"ClayFraction_direct", P, 191, rkCopy, 0, All},
    {"SiltFraction_direct", P, 192, rkCopy, 0, All},
    {"SandFraction", P, 193, rkCopy, 0, All},
    {"TablePsiPermSat", P, 121, rkGetPsiPermeabilitySaturationTableConversionRuleProc, 0, All},
    {"ThCs", P, 182, rkCopy, 0, All},
    {"ThLambdaS", P, 183, rkCopy, 0, All},
    {"ThermalExpansionType, ThAlphaSX, ThAlphaSY, ThAlphaSZ", P, 185, rkGetThermalExpansionConversionRuleSet, 0, All},
    {"Dv", P, 188, rkCopy, 0, All},
    {"fTv", P, 189, rkCopy, 0, All},
    {"UnfrozenWaterSaturationMethod, PhaseChange", mxdpdtXVL_I, 1, rkGetUnfrozenWaterSaturationMethodConversionRuleProc, 0, All},
    {"UnfrozenWaterSaturationTable", P, 0, rkTryTable, 0, All},
    {"CrossPermeability", mxdpdtXVL_R, 3, rkGetCrossPermeabilityConversionRuleSet, 0, All},
    {"HydraulicResistance", mxdpdtXVL_R, 4, rkCopy, 0, All},
    {"DrainageConductivity1", mxdpdtXVL_R, 5, rkCopy, 0, All},
    {"DrainageConductivity2", mxdpdtXVL_R, 6, rkCopy, 0, All},
    {"InterfaceStiffnessDetermination", mxdpdtXVL_R, 13, rkEnumFromDouble, 0, All},
    {"knInter", mxdpdtXVL_R, 14, rkCopy, 0, All},
    {"ksInter", mxdpdtXVL_R, 15, rkCopy, 0, All},
    {"GapClosure", mxdpdtXVL_R, 2, rkBooleanFromDouble, 1.0, All},
    {"Rthermal", P, 190, rkCopy, 0, All},
    {"phiContact", mxdpdtXVL_R, 7, rkCopy, 0, All},
    {"CContact", mxdpdtXVL_R, 8, rkCopy, 0, All},
    {"K0Determination", P, 105, rkGetK0MethodConversionRuleProc, 0, All},
    {"K0PrimaryDirect, K0SecondaryDirect, K0PrimaryIsK0Secondary", P, 101, rkGetK0ConversionRuleProc, 0, All},
    {"OCRPOPMethod", P, 103, rkGetPOPOCRMethodConversionRuleProc, 0, All},
    {"OCRDirect", P, 103, rkCopy, 0, All},
    {"POPDirect", P, 104, rkCopy, 0, All},
};
// The row shows index 13, but the rule also reads index 1 of the mxdpdtXVL_R block for the
// residual value.
constexpr TConverterRow kInterfaces_StrengthParameters[] = {
    {"InterfaceStrengthDetermination, Rinter_direct, RInterResidualDirect", P, 13, rkGetRInterConversionRuleProc, 0, All},
};
// Index 99 stands for three reads: the rule also takes indexes 100 and 28.
constexpr TConverterRow kUndrainedBehaviour[] = {
    {"ExcessPorePressureDetermination, UndrainedNuDefinitionMethod, nuUEquivalentDirect, alphaBiotDirect, KwDirect", P, 99, rkGetUndrainedBehaviourConversionRuleProc, 0, All},
};
constexpr TConverterRow kRefLevel[] = {
    {"VerticalRef", P, 6, rkCopy, 0, All},
};
constexpr TConverterRow kStrength_HS_HSS_MC[] = {
    {"cInc", P, 7, rkCopy, 0, All},
};
// Indexes 3 and 5 hold sines, which rkArcSin turns into degrees: a stored 0.5 becomes 30. The two
// method rows read nothing and register the ordinal 0.
constexpr TConverterRow kMCFailureCriteria[] = {
    {"PhiMethod", P, 0, rkEnumConstant, 0, All},
    {"PhiDirect", P, 3, rkArcSin, 0, All},
    {"PsiMethod", P, 0, rkEnumConstant, 0, All},
    {"PsiDirect", P, 5, rkArcSin, 0, All},
    {"cRef", P, 4, rkCopy, 0, All},
    {"TensionCutOff, TensileStrength", P, 16, rkGetTensionCutOffConversionRuleProc, 0, All},
};
// Index 1 is copied here as it is stored. Other groups derive a different modulus from the same
// index, such as "EurRefDirect" in kHS_HSS and "ET" in kJR.
constexpr TConverterRow kElastic_HB_LE_MC[] = {
    {"GRef", P, 1, rkCopy, 0, All},
    {"ElasticNu", P, 2, rkCopy, 0, All},
};
constexpr TConverterRow kElasticInc[] = {
    {"GInc", P, 19, rkCopy, 0, All},
};
// What an index holds depends on the soil model: 33 is "DeltaInterDirect" here, "GSI" in kHB and
// "fC0N" in kConcrete. Rows therefore cannot be moved between tables by index alone. Index 37 is
// used twice, copied to "RfDirect" and compared in the rule for "HSUseDefault".
constexpr TConverterRow kHS_HSS[] = {
    {"eMinDirect, eMaxDirect, DilatancyCutOff", P, 21, rkGetHSVoidRatioConversionRuleProc, 0, All},
    {"EurRefDirect", P, 1, rkGetEurRefValueConversionProc, 0, All},
    {"ModulusMethod", P, 0, rkEnumConstant, 1, All},
    {"HSUseDefault", P, 37, rkGetUseDefaultsRuleProc, 0, All},
    {"HSNuUr", P, 2, rkCopy, 0, All},
    {"DeltaInterDirect", P, 33, rkCopy, 0, All},
    {"PowerMDirect", P, 34, rkCopy, 0, All},
    {"HSPRef", P, 35, rkCopy, 0, All},
    {"RfDirect", P, 37, rkCopy, 0, All},
    {"EoedRefDirect", P, 38, rkCopy, 0, All},
    {"HSK0ncDirect", P, 39, rkCopy, 0, All},
    {"E50RefDirect", P, 40, rkCopy, 0, All},
};
constexpr TConverterRow kHSS[] = {
    {"G0Ref", P, 49, rkCopy, 0, All},
    {"gamma07", P, 50, rkCopy, 0, All},
};
// Six copies and one constant: "psiMaxMethod" gets the ordinal 0 without a read.
constexpr TConverterRow kHB[] = {
    {"AbsSigmaCI", P, 31, rkCopy, 0, All},
    {"mi", P, 32, rkCopy, 0, All},
    {"GSI", P, 33, rkCopy, 0, All},
    {"Disturbance", P, 36, rkCopy, 0, All},
    {"PsiMaxDirect", P, 37, rkCopy, 0, All},
    {"sigmaPsi", P, 38, rkCopy, 0, All},
    {"psiMaxMethod", P, 0, rkEnumConstant, 0, All},
};
// The three switches in the mxdpdtXVL_R block are true for a stored 1 within the tolerance. Any
// other number, such as 2, gives false and raises nothing.
constexpr TConverterRow kConcrete[] = {
    {"ConcreteNu", P, 2, rkCopy, 0, All},
    {"E28", P, 31, rkCopy, 0, All},
    {"fC28", P, 32, rkCopy, 0, All},
    {"fC0N", P, 33, rkCopy, 0, All},
    {"fCFN", P, 34, rkCopy, 0, All},
    {"fCUN", P, 35, rkCopy, 0, All},
    {"GC28", P, 36, rkCopy, 0, All},
    {"phiMax", P, 37, rkCopy, 0, All},
    {"ConcretePsi", P, 38, rkCopy, 0, All},
    {"gammatFC", P, 39, rkCopy, 0, All},
    {"fT28", P, 40, rkCopy, 0, All},
    {"fTUN", P, 41, rkCopy, 0, All},
    {"GT28", P, 42, rkCopy, 0, All},
    {"gammaFT", P, 43, rkCopy, 0, All},
    {"StrengthFunction, Fc1Fc28RatioDirect", P, 46, rkGetFC1toFC28ConverionRuleProc, 0, All},
    {"aDuct", P, 50, rkCopy, 0, All},
    {"E1E28RationDirect", P, 45, rkCopy, 0, All},
    {"EpsCp1hPDirect", P, 47, rkCopy, 0, All},
    {"EpsCp8hPDirect", P, 48, rkCopy, 0, All},
    {"EpsCp24hPDirect", P, 49, rkCopy, 0, All},
    {"EpsCpPDirect", P, 51, rkCopy, 0, All},
    {"TimeDependentMechanicalProperties", mxdpdtXVL_R, 9, rkBooleanFromDouble, 1.0, All},
    {"ThydDirect", P, 44, rkCopy, 0, All},
    {"IncludeShrinkage", mxdpdtXVL_R, 10, rkBooleanFromDouble, 1.0, All},
    {"EpsInfiniteShrDirect", P, 52, rkCopy, 0, All},
    {"T50ShrPDirect", P, 53, rkCopy, 0, All},
    {"IncludeCreep", mxdpdtXVL_R, 11, rkBooleanFromDouble, 1.0, All},
    {"PhiCrDirect", P, 54, rkCopy, 0, All},
    {"T50CrDirect", P, 55, rkCopy, 0, All},
};
// Plane 1 uses the low indexes 3, 4, 5 and 16, where the friction and dilatancy values are sines
// and go through rkArcSin. Planes 2 and 3 have their own indexes, and their angles are copied
// unchanged. Giving the three planes one common rule would convert the angles of two of them
// wrongly.
constexpr TConverterRow kJR[] = {
    {"ET, nuNT", P, 1, rkGetJE1Nu1ConversionRule, 0, All},
    {"GNT", P, 34, rkCopy, 0, All},
    {"EN", P, 32, rkCopy, 0, All},
    {"nuTS", P, 33, rkCopy, 0, All},
    {"JRPhi1Method", P, 0, rkEnumConstant, 0, All},
    {"JRPhi2Method", P, 0, rkEnumConstant, 0, All},
    {"JRPhi3Method", P, 0, rkEnumConstant, 0, All},
    {"JRPhi1Direct", P, 3, rkArcSin, 0, All},
    {"JRPhi2Direct", P, 38, rkCopy, 0, All},
    {"JRPhi3Direct", P, 43, rkCopy, 0, All},
    {"JRPsi1Method", P, 0, rkEnumConstant, 0, All},
    {"JRPsi2Method", P, 0, rkEnumConstant, 0, All},
    {"JRPsi3Method", P, 0, rkEnumConstant, 0, All},
    {"JRPsi1Direct", P, 5, rkArcSin, 0, All},
    {"JRPsi2Direct", P, 39, rkCopy, 0, All},
    {"JRPsi3Direct", P, 44, rkCopy, 0, All},
    {"c1", P, 4, rkCopy, 0, All},
    {"c2", P, 37, rkCopy, 0, All},
    {"c3", P, 42, rkCopy, 0, All},
    {"TensionCutOff1, TensileStrength1", P, 16, rkGetTensionCutOffValueConversionRule, 1, All},
    {"TensionCutOff2, TensileStrength2", P, 47, rkGetTensionCutOffValueConversionRule, 2, All},
    {"TensionCutOff3, TensileStrength3", P, 48, rkGetTensionCutOffValueConversionRule, 3, All},
    {"alpha11", P, 35, rkCopy, 0, All},
    {"alpha12", P, 40, rkCopy, 0, All},
    {"alpha13", P, 45, rkCopy, 0, All},
    {"alpha21", P, 36, rkCopy, 0, All},
    {"alpha22", P, 41, rkCopy, 0, All},
    {"alpha23", P, 46, rkCopy, 0, All},
    {"NumberOfPlanes", P, 31, rkGetJRPlanesConversionRule, 0, All},
};
// For kappa and lambda the row's name and index do reach the builder, so here they decide what is
// read and registered. The void ratio that scales both comes from index 20, which the rows do not
// show.
constexpr TConverterRow kMCC[] = {
    {"kappa", P, 38, rkGetKappaLambdaValueConversionRuleProc, 0, All},
    {"lambda", P, 39, rkGetKappaLambdaValueConversionRuleProc, 0, All},
    {"PhiInter", P, 3, rkArcSin, 0, All},
    {"PsiInter", P, 5, rkArcSin, 0, All},
    {"CInter", P, 4, rkCopy, 0, All},
    {"MCCNuUr", P, 2, rkCopy, 0, All},
    {"MCCMCslDirect", P, 31, rkCopy, 0, All},
    {"MCCMCslMethod", P, 0, rkEnumConstant, 0, All},
};
// "gammaFC" and "gammaFE" are scaled by the special rule, while "gammaFDSS", stored between them
// at index 40, is copied unchanged.
constexpr TConverterRow kNGIADP[] = {
    {"sUARef", P, 4, rkCopy, 0, All},
    {"sUAInc", P, 7, rkCopy, 0, All},
    {"VerticalInclination", P, 18, rkCopy, 0, All},
    {"NGINuU", P, 28, rkCopy, 0, All},
    {"GURsUARatio", P, 31, rkCopy, 0, All},
    {"sUCTxsUARatio", P, 32, rkCopy, 0, All},
    {"sUDSSsUARatio", P, 36, rkCopy, 0, All},
    {"sUPsUARatio", P, 37, rkCopy, 0, All},
    {"tau0sUARatio", P, 38, rkCopy, 0, All},
    {"gammaFDSS", P, 40, rkCopy, 0, All},
    {"AdvancedParameterDivFailureStrainTriaxBiax", P, 44, rkCopy, 0, All},
    {"gammaFC", P, 39, rkGetGammaConversionRule, 0, All},
    {"gammaFE", P, 41, rkGetGammaConversionRule, 0, All},
};
// Indexes 38 and 39 are plain copies here, whereas kMCC scales the same indexes by the void ratio.
constexpr TConverterRow kSOI_SOV_SS_SSC[] = {
    {"KappaStarDirect", P, 38, rkCopy, 0, All},
    {"LambdaStarDirect", P, 39, rkCopy, 0, All},
    {"IndexMethod", P, 0, rkEnumConstant, 1, All},
};
// The default check is listed under index 3 but compares it with index 37, which the last row
// copies to "SSK0ncDirect".
constexpr TConverterRow kSS_SSC[] = {
    {"SSUseDefault", P, 3, rkGetSSUseDefaultsRuleProc, 0, All},
    {"SSNuUr", P, 2, rkCopy, 0, All},
    {"SSK0ncDirect", P, 37, rkCopy, 0, All},
};
constexpr TConverterRow kSoftSoilCreep[] = {
    {"MuStarDirect", P, 40, rkCopy, 0, All},
};
// "SOUseDefault" is always registered as false, with no comparison against stored values.
// "PhiInter", "PsiInter" and "CInter" also occur in kMCC and kUDSM; as a property may be
// registered only once, a collection cannot combine these groups.
constexpr TConverterRow kSOI_SOV[] = {
    {"SONuUr", P, 2, rkCopy, 0, All},
    {"SOMCslDirect", P, 31, rkCopy, 0, All},
    {"SOK0ncDirect", P, 37, rkCopy, 0, All},
    {"SOMCslMethod", P, 0, rkEnumConstant, 0, All},
    {"SOUseDefault", P, 0, rkConstantFalse, 0, All},
    {"PhiInter", P, 3, rkArcSin, 0, All},
    {"PsiInter", P, 5, rkArcSin, 0, All},
    {"CInter", P, 4, rkCopy, 0, All},
};
constexpr TConverterRow kSOV[] = {
    {"AlphaStarDirect", P, 41, rkCopy, 0, All},
    {"v0Dot", P, 42, rkCopy, 0, All},
};
// The last row names index 42 but its rule reads 42 to 45 and registers five properties.
constexpr TConverterRow kUBC3DQLM[] = {
    {"N160", P, 31, rkCopy, 0, All},
    {"KBeModified", P, 32, rkCopy, 0, All},
    {"KGeModified", P, 33, rkCopy, 0, All},
    {"KGpModified", P, 34, rkCopy, 0, All},
    {"me", P, 35, rkCopy, 0, All},
    {"ne", P, 36, rkCopy, 0, All},
    {"UBCSNP", P, 37, rkCopy, 0, All},
    {"phiCv", P, 38, rkCopy, 0, All},
    {"phiP", P, 39, rkCopy, 0, All},
    {"c", P, 40, rkCopy, 0, All},
    {"sigT", P, 41, rkCopy, 0, All},
    {"FDensDirect, FEPostDirect, UBCPRefDirect, UBCRFDirect, SetToDefaultValues", P, 42, rkGetAdvancedSoilParametersConversionRuleProc, 0, All},
};
// The first row stands for a run of properties whose names come from TMXSoilUDSMFunctions at the
// time the rule runs. The last two rows read text, each from the first place of its own block.
constexpr TConverterRow kUDSM[] = {
    {"User1 to User50", P, 31, rkGetUDSMParameterConversionRulesProc, 0, All},
    {"EoedInter", P, 1, rkGetEOedRefConversionRuleProc, 0, All},
    {"PhiInter", P, 3, rkArcSin, 0, All},
    {"PsiInter", P, 5, rkArcSin, 0, All},
    {"CInter", P, 4, rkCopy, 0, All},
    {"UDPowerInter", P, 17, rkCopy, 0, All},
    {"UDPRefInter", P, 29, rkCopy, 0, All},
    {"DllFileDirect", mxdpdtDLLNAME_T, 1, rkCopyText, 0, All},
    {"ModelInDLLDirect", mxdpdtSMODNAM_T, 1, rkCopyText, 0, All},
};
// clang-format on

TMX_DataProviderIndex IndexOf(int AIndex) { return static_cast<TMX_DataProviderIndex>(AIndex - 1); }

// Builds a rule from a row and runs nothing: stored values are read later, when the rule is
// called. The switch has no default, so a compiler that checks enumeration switches can report a
// kind without a case.
TConversionRuleProc RuleOf(const TConverterRow& ARow) {
  const std::string name(ARow.Property);
  // Rows that read no index carry 0, for which IndexOf would give -1. Taking 1 instead keeps the
  // conversion in range; the kinds used with 0 (constants and the optional table) ignore the
  // result.
  const TMX_DataProviderIndex index = IndexOf(ARow.Index < 1 ? 1 : ARow.Index);
  switch (ARow.Rule) {
    case rkCopy: return F::GetIPConversionRuleProc<double>(name, ARow.Block, index);
    // Damping needs two indexes and a row has one, so the second is kept in Argument. The row in
    // kCommon reads alpha at 25 and beta at 26.
    case rkDamping: return F::GetDampingConversionRuleProc(ARow.Block, index, IndexOf(static_cast<int>(ARow.Argument)));
    case rkTryTable: return F::TryGetTableConversionRuleProc(name);
    case rkEnumFromInteger: return F::GetEnumIPConversionRuleProcFromInteger(name, ARow.Block, index);
    case rkEnumFromDouble: return F::GetEnumIPConversionRuleProcFromDouble(name, ARow.Block, index);
    case rkEnumConstant: return F::GetEnumSetterConversionRuleProc(name, static_cast<std::int32_t>(ARow.Argument));
    case rkBooleanFromDouble:
      return F::GetBooleanIPConversionRuleProcFromDouble(name, ARow.Block, index, ARow.Argument);
    case rkGetVoidRatioConversionRuleProc: return C::GetVoidRatioConversionRuleProc();
    case rkGetIntrinsicConversionRuleProc: return C::GetIntrinsicConversionRuleProc();
    case rkGetGroundwaterFlowDataConversionRuleProc: return C::GetGroundwaterFlowDataConversionRuleProc();
    case rkGetGroundwaterHydraulicModelConversionRuleProc: return C::GetGroundwaterHydraulicModelConversionRuleProc();
    case rkGetCKConversionRuleProc: return C::GetCKConversionRuleProc();
    case rkGetPsiPermeabilitySaturationTableConversionRuleProc:
      return C::GetPsiPermeabilitySaturationTableConversionRuleProc();
    case rkGetThermalExpansionConversionRuleSet: return C::GetThermalExpansionConversionRuleSet();
    case rkGetUnfrozenWaterSaturationMethodConversionRuleProc:
      return C::GetUnfrozenWaterSaturationMethodConversionRuleProc();
    case rkGetCrossPermeabilityConversionRuleSet: return C::GetCrossPermeabilityConversionRuleSet();
    case rkGetK0MethodConversionRuleProc: return C::GetK0MethodConversionRuleProc();
    case rkGetK0ConversionRuleProc: return C::GetK0ConversionRuleProc();
    case rkGetPOPOCRMethodConversionRuleProc: return C::GetPOPOCRMethodConversionRuleProc();
    case rkArcSin: return F::GetArcSinBinaryValueIPConversionRuleProc(name, ARow.Block, index);
    case rkGetRInterConversionRuleProc:
      return TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters::GetRInterConversionRuleProc();
    case rkGetUndrainedBehaviourConversionRuleProc:
      return TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour::GetUndrainedBehaviourConversionRuleProc();
    case rkGetTensionCutOffConversionRuleProc:
      return TMaterialXConverterPolicyGroupSoil_MCFailureCriteria::GetTensionCutOffConversionRuleProc();
    case rkGetHSVoidRatioConversionRuleProc:
      return TMaterialXConverterPolicyGroupSoil_HS_HSS::GetVoidRatioConversionRuleProc();
    case rkGetEurRefValueConversionProc:
      return TMaterialXConverterPolicyGroupSoil_HS_HSS::GetEurRefValueConversionProc();
    case rkGetUseDefaultsRuleProc: return TMaterialXConverterPolicyGroupSoil_HS_HSS::GetUseDefaultsRuleProc();
    case rkGetFC1toFC28ConverionRuleProc:
      return TMaterialXConverterPolicyGroupSoil_Concrete::GetFC1toFC28ConverionRuleProc();
    case rkCopyText: return F::GetIPConversionRuleProc<std::string>(name, ARow.Block, index);
    case rkConstantFalse: return F::GetConstantIPConversionRuleProc<bool>(name, false);
    case rkGetJE1Nu1ConversionRule: return TMaterialXConverterPolicyGroupSoil_JR::GetJE1Nu1ConversionRule();
    // Argument is the plane number, from which both property names are made: 2 gives
    // "TensionCutOff2" and "TensileStrength2", read at index 47. The row's Property text is not
    // used.
    case rkGetTensionCutOffValueConversionRule: {
      const std::string plane = std::to_string(static_cast<int>(ARow.Argument));
      return TMaterialXConverterPolicyGroupSoil_JR::GetTensionCutOffValueConversionRule("TensionCutOff" + plane, index,
                                                                                        "TensileStrength" + plane);
    }
    case rkGetJRPlanesConversionRule: return TMaterialXConverterPolicyGroupSoil_JR::GetJRPlanesConversionRule();
    case rkGetKappaLambdaValueConversionRuleProc:
      // Passes the row's name and index on, so one builder serves both kappa and lambda. The block
      // is not passed; the builder reads P.
      return TMaterialXConverterPolicyGroupSoil_MCC::GetKappaLambdaValueConversionRuleProc(name, index);
    case rkGetGammaConversionRule:
      return TMaterialXConverterPolicyGroupSoil_NGIADP::GetGammaConversionRule(name, index);
    case rkGetSSUseDefaultsRuleProc: return TMaterialXConverterPolicyGroupSoil_SS_SSC::GetUseDefaultsRuleProc();
    case rkGetAdvancedSoilParametersConversionRuleProc:
      return TMaterialXConverterPolicyGroupSoil_UBC3DQLM::GetAdvancedSoilParametersConversionRuleProc();
    case rkGetUDSMParameterConversionRulesProc:
      return TMaterialXConverterPolicyGroupSoil_UDSM::GetUDSMParameterConversionRulesProc();
    case rkGetEOedRefConversionRuleProc: return TMaterialXConverterPolicyGroupSoil_UDSM::GetEOedRefConversionRuleProc();
  }
  // Reached only by a value that is none of the listed kinds; the result is then an empty rule.
  return {};
}

// Takes the array by reference, so its length is part of the type and a table can grow without a
// count being kept anywhere.
template <std::size_t N>
void RegisterRows(const TMaterialXConverterPolicyGroup& AGroup, const TConverterRow (&ARows)[N]) {
  RegisterConverterRows(AGroup, ARows, &RuleOf);
}

using TGroupTable = TConverterGroupTable<TConverterRow>;

// Joins a display name, the group's class object and its rows. A group added to this file has to
// be entered here as well as in its own RegisterConversionRules, since the description and
// SoilConverterPolicyGroups see this list alone. Its order differs from the registration order of
// the groups. The list is built once, on the first call.
const std::vector<TGroupTable>& GroupTables() {
  static const std::vector<TGroupTable> tables = {
      {"Soil_Common", &TMaterialXConverterPolicyGroupSoil_Common::StaticClassType(), kCommon},
      {"Soil_Interfaces_StrengthParameters",
       &TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters::StaticClassType(),
       kInterfaces_StrengthParameters},
      {"Soil_UndrainedBehaviour", &TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour::StaticClassType(),
       kUndrainedBehaviour},
      {"Soil_RefLevel", &TMaterialXConverterPolicyGroupSoil_RefLevel::StaticClassType(), kRefLevel},
      {"Soil_Strength_HS_HSS_MC", &TMaterialXConverterPolicyGroupSoil_Strength_HS_HSS_MC::StaticClassType(),
       kStrength_HS_HSS_MC},
      {"Soil_MCFailureCriteria", &TMaterialXConverterPolicyGroupSoil_MCFailureCriteria::StaticClassType(),
       kMCFailureCriteria},
      {"Soil_Elastic_HB_LE_MC", &TMaterialXConverterPolicyGroupSoil_Elastic_HB_LE_MC::StaticClassType(),
       kElastic_HB_LE_MC},
      {"Soil_ElasticInc", &TMaterialXConverterPolicyGroupSoil_ElasticInc::StaticClassType(), kElasticInc},
      {"Soil_HS_HSS", &TMaterialXConverterPolicyGroupSoil_HS_HSS::StaticClassType(), kHS_HSS},
      {"Soil_HSS", &TMaterialXConverterPolicyGroupSoil_HSS::StaticClassType(), kHSS},
      {"Soil_HB", &TMaterialXConverterPolicyGroupSoil_HB::StaticClassType(), kHB},
      {"Soil_Concrete", &TMaterialXConverterPolicyGroupSoil_Concrete::StaticClassType(), kConcrete},
      {"Soil_JR", &TMaterialXConverterPolicyGroupSoil_JR::StaticClassType(), kJR},
      {"Soil_MCC", &TMaterialXConverterPolicyGroupSoil_MCC::StaticClassType(), kMCC},
      {"Soil_NGIADP", &TMaterialXConverterPolicyGroupSoil_NGIADP::StaticClassType(), kNGIADP},
      {"Soil_SOI_SOV_SS_SSC", &TMaterialXConverterPolicyGroupSoil_SOI_SOV_SS_SSC::StaticClassType(), kSOI_SOV_SS_SSC},
      {"Soil_SS_SSC", &TMaterialXConverterPolicyGroupSoil_SS_SSC::StaticClassType(), kSS_SSC},
      {"Soil_SoftSoilCreep", &TMaterialXConverterPolicyGroupSoil_SoftSoilCreep::StaticClassType(), kSoftSoilCreep},
      {"Soil_SOI_SOV", &TMaterialXConverterPolicyGroupSoil_SOI_SOV::StaticClassType(), kSOI_SOV},
      {"Soil_SOV", &TMaterialXConverterPolicyGroupSoil_SOV::StaticClassType(), kSOV},
      {"Soil_UBC3DQLM", &TMaterialXConverterPolicyGroupSoil_UBC3DQLM::StaticClassType(), kUBC3DQLM},
      {"Soil_UDSM", &TMaterialXConverterPolicyGroupSoil_UDSM::StaticClassType(), kUDSM}};
  return tables;
}

// Declared as not returning, so the code after a call may rely on the check: a switch default or
// an else branch that calls it needs no value or return.
[[noreturn]] void Raise(const std::string& AMessage) { throw EMaterialXConverterPolicyGroupException(AMessage); }

// Takes the index as the tables write it, counted from 1, and lets IndexOf shift it. A value that
// the state does not hold raises out of the calling rule.
double Read(const TState& AState, int AIndex, TMX_DataProviderDataType ABlock = P) {
  return AState.GetBinaryBlockValue<double>(ABlock, IndexOf(AIndex));
}
// For codes stored as doubles. A stored 2.0000001 gives 2, and a half goes to the even neighbour,
// so 2.5 gives 2 and 3.5 gives 4. A value outside the signed 32-bit range raises.
std::int32_t ReadCode(const TState& AState, int AIndex, TMX_DataProviderDataType ABlock = P) {
  return MXConverterRound(Read(AState, AIndex, ABlock));
}
// Passes the tolerance explicitly, which makes it an absolute 1e-12 for numbers of any size. With
// the function's default the tolerance would grow with the values.
bool Same(double A, double B) { return MXConverterSameValue(A, B, 1e-12); }
// The void ratio of a stored porosity, a negative one read as 0.
double VoidRatioOf(double APorosity) {
  // Clamping first keeps a negative porosity from giving a negative void ratio.
  if (APorosity < 0) APorosity = 0;
  // A porosity of 0.5 gives 1, and 0.999 gives about 999. The ratio grows without bound towards a
  // porosity of 1, where the divisor is zero; nothing here limits it.
  return APorosity / (1.0 - APorosity);
}

}  // namespace soilmx_converters

using soilmx_converters::F;
using soilmx_converters::TPersistent;
using soilmx_converters::TState;

// Like the other groups, it adds no logic of its own: the table holds the whole content, and the
// order of the rows is the order in which they are handed over.
void TMaterialXConverterPolicyGroupSoil_Common::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kCommon);
}

void TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kInterfaces_StrengthParameters);
}
void TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kUndrainedBehaviour);
}
void TMaterialXConverterPolicyGroupSoil_RefLevel::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kRefLevel);
}
void TMaterialXConverterPolicyGroupSoil_Strength_HS_HSS_MC::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kStrength_HS_HSS_MC);
}
void TMaterialXConverterPolicyGroupSoil_MCFailureCriteria::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kMCFailureCriteria);
}
void TMaterialXConverterPolicyGroupSoil_Elastic_HB_LE_MC::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kElastic_HB_LE_MC);
}
void TMaterialXConverterPolicyGroupSoil_ElasticInc::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kElasticInc);
}
void TMaterialXConverterPolicyGroupSoil_HS_HSS::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kHS_HSS);
}
void TMaterialXConverterPolicyGroupSoil_HSS::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kHSS);
}
void TMaterialXConverterPolicyGroupSoil_HB::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kHB);
}
void TMaterialXConverterPolicyGroupSoil_Concrete::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kConcrete);
}

void TMaterialXConverterPolicyGroupSoil_JR::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kJR);
}
void TMaterialXConverterPolicyGroupSoil_MCC::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kMCC);
}
void TMaterialXConverterPolicyGroupSoil_NGIADP::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kNGIADP);
}
void TMaterialXConverterPolicyGroupSoil_SOI_SOV_SS_SSC::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kSOI_SOV_SS_SSC);
}
void TMaterialXConverterPolicyGroupSoil_SS_SSC::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kSS_SSC);
}
void TMaterialXConverterPolicyGroupSoil_SoftSoilCreep::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kSoftSoilCreep);
}
void TMaterialXConverterPolicyGroupSoil_SOI_SOV::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kSOI_SOV);
}
void TMaterialXConverterPolicyGroupSoil_SOV::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kSOV);
}
void TMaterialXConverterPolicyGroupSoil_UBC3DQLM::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kUBC3DQLM);
}
void TMaterialXConverterPolicyGroupSoil_UDSM::RegisterConversionRules() const {
  soilmx_converters::RegisterRows(*this, soilmx_converters::kUDSM);
}

// Names the stored values whose regenerated counterpart may differ. The indexes belong to
// properties converted above: 14 is the secondary horizontal permeability, 118 the groundwater
// code, and 191 to 193 the clay, silt and sand fractions.
void TMaterialXConverterPolicyGroupSoil_Common::RegisterFeedbackRules() const {
  RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex14, F::GetValid2DExceptionRuleProc());
  RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex118, GetFlowDataModelExceptionRule());
  // The three fractions share one condition, which depends on the groundwater code and not on the
  // fraction itself.
  RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex191, GetSoilGroundwaterFractionExceptionRule());
  RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex192, GetSoilGroundwaterFractionExceptionRule());
  RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex193, GetSoilGroundwaterFractionExceptionRule());
}

// ---- special rules of Common

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetVoidRatioConversionRuleProc() {
  using namespace soilmx_converters;
  // Captures nothing, so the same rule object can be run for any number of materials. This holds
  // for the special rules here that take no parameters.
  return [](const TState& AState, TPersistent& APersistent) {
    // Index 20 holds a porosity, not a void ratio: a stored 0.25 is registered as 0.25 / 0.75,
    // about 0.333.
    APersistent.RegisterPersistentState<double>("eInit", VoidRatioOf(Read(AState, 20)));
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetIntrinsicConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // Only the density comes from the stored state. The two methods are fixed ordinals, 0 and 1,
    // which no stored value can change.
    APersistent.RegisterPersistentState<double>("rhoS", Read(AState, 184));
    APersistent.RegisterPersistentEnumState("IntrinsicK0NCMethod", 0);
    APersistent.RegisterPersistentEnumState("IntrinsicCSCCMethod", 1);
  };
}

// Splits one stored code into a classification type and the class properties that belong to it.
// The hundreds select the group and the rest selects the class. Which properties get registered
// depends on the group, so a reader of the result must look at "GroundwaterClassificationType"
// first.
TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetGroundwaterFlowDataConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const std::int32_t code = ReadCode(AState, 118);
    // Raises for a group above 5. As this comes before the switch, a bad code leaves none of this
    // rule's properties behind.
    const std::int32_t group = GetGroundwaterDataSetGroup(code);
    // Code 204, for example, gives group 2 and part 4.
    const std::int32_t part = code % 100;
    switch (group) {
      case 0:  // standard
        APersistent.RegisterPersistentEnumState("GroundwaterClassificationType", 0);
        APersistent.RegisterPersistentEnumState("GroundwaterSoilClassStandard", part);
        break;
      case 1:  // Hypres: subsoil classes below 50, topsoil classes from 50 on
        APersistent.RegisterPersistentEnumState("GroundwaterClassificationType", 1);
        // Code 153 has part 53: 53 / 50 gives 1 for the topsoil and 53 % 50 gives class 3. Code
        // 103 gives 0 and the same class 3.
        APersistent.RegisterPersistentEnumState("SubsoilTopsoil", part / 50);
        // Hypres classes go into the same property as the standard ones. The two cases exclude
        // each other, so it is registered once per run.
        APersistent.RegisterPersistentEnumState("GroundwaterSoilClassStandard", part % 50);
        break;
      case 2:  // USDA
        APersistent.RegisterPersistentEnumState("GroundwaterClassificationType", 2);
        APersistent.RegisterPersistentEnumState("GroundwaterSoilClassUSDA", part);
        break;
      case 3:  // Staring subsoil: three codes per class
        APersistent.RegisterPersistentEnumState("GroundwaterClassificationType", 3);
        APersistent.RegisterPersistentEnumState("SubsoilTopsoil", 0);
        // The integer division drops the place within the class: codes 306, 307 and 308 all become
        // class 2. The stored code cannot be recovered from the result, which is why
        // GetFlowDataModelExceptionRule exists beside this rule.
        APersistent.RegisterPersistentEnumState("GroundwaterSubSoilClassStaring", part / 3);
        break;
      case 4:  // user-defined
        APersistent.RegisterPersistentEnumState("GroundwaterClassificationType", 4);
        // No class is registered for this group; the type alone tells it apart.
        break;
      case 5:  // Staring topsoil
        // Groups 3 and 5 share type 3 and differ in "SubsoilTopsoil" and in the property that
        // takes the class. Code 509 gives topsoil class 3.
        APersistent.RegisterPersistentEnumState("GroundwaterClassificationType", 3);
        APersistent.RegisterPersistentEnumState("SubsoilTopsoil", 1);
        APersistent.RegisterPersistentEnumState("GroundwaterTopSoilClassStaring", part / 3);
        break;
      default: break;  // a negative group: nothing
    }
  };
}

// Maps the stored codes 1, 2, 5 and 6 to the ordinals 0 to 3. The stored numbers have a gap, so
// the ordinal cannot be had by subtracting one.
TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetGroundwaterHydraulicModelConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const std::int32_t model = ReadCode(AState, 117);
    std::int32_t method = 0;
    switch (model) {
      case 1: method = 0; break;  // van Genuchten
      case 2: method = 1; break;  // approximate van Genuchten
      case 5: method = 2; break;  // spline
      case 6: method = 3; break;  // saturated
      // Codes 3 and 4 end up here like any other unknown number. The error comes before the
      // registration, so no method is left in the persistent state.
      default: Raise(Format("Unable to convert Hydraulic model value %d", {model}));
    }
    APersistent.RegisterPersistentEnumState("SWCCFittingMethod", method);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetCKConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    APersistent.RegisterPersistentState<double>("cKDirect", Read(AState, 27));
    // The dependency is switched on whatever the stored value is; no stored flag is consulted.
    APersistent.RegisterPersistentState<bool>("VoidRatioDependency", true);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetPsiPermeabilitySaturationTableConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // Collects all cells before registering, so a missing cell raises without leaving a partial
    // table.
    std::vector<double> table;
    table.reserve(60);
    // Both ends are included, which gives 60 cells, the number reserved above. They stay in one
    // flat list in stored order.
    for (int index = 121; index <= 180; ++index) table.push_back(Read(AState, index));
    APersistent.RegisterPersistentState<std::vector<double>>("TablePsiPermSat", table);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetThermalExpansionConversionRuleSet() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // The three coefficients are read first, so a missing one raises before anything is
    // registered.
    const double a = Read(AState, 185);
    const double b = Read(AState, 186);
    const double c = Read(AState, 187);
    // Type 1 stands for three equal coefficients and 0 for differing ones. Only neighbours are
    // compared, which is enough within the tolerance. With 1e-5, 1e-5 and 2e-5 the second test
    // fails and the type is 0. The tolerance of 1e-12 is far below such values, so it does not
    // hide their differences.
    APersistent.RegisterPersistentEnumState("ThermalExpansionType", Same(a, b) && Same(b, c) ? 1 : 0);
    APersistent.RegisterPersistentState<double>("ThAlphaSX", a);
    APersistent.RegisterPersistentState<double>("ThAlphaSY", b);
    APersistent.RegisterPersistentState<double>("ThAlphaSZ", c);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetUnfrozenWaterSaturationMethodConversionRuleProc() {
  return [](const TState& AState, TPersistent& APersistent) {
    // This block holds integers, so the method is read directly, without the rounding that codes
    // stored as doubles need.
    const std::int32_t method = AState.GetBinaryBlockValue<std::int32_t>(mxdpdtXVL_I, mxdpIndex1);
    APersistent.RegisterPersistentEnumState("UnfrozenWaterSaturationMethod", method);
    // The switch is derived from the method: 0 means no phase change, any other number means that
    // there is one. The range of the method is not checked here.
    APersistent.RegisterPersistentState<bool>("PhaseChange", method != 0);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetCrossPermeabilityConversionRuleSet() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const std::int32_t stored = ReadCode(AState, 3, mxdpdtXVL_R);
    // The stored codes count from 1 and the ordinals from 0, so 3 becomes 2. Checking before
    // subtracting makes the error message show the number as it was stored.
    if (stored < 1 || stored > 3) Raise(Format("Unable to convert Cross Permeability enum value %d", {stored}));
    // impermeable, semi-permeable, fully permeable
    APersistent.RegisterPersistentEnumState("CrossPermeability", stored - 1);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetK0MethodConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const std::int32_t stored = ReadCode(AState, 105);
    // The two codes are crossed over: stored 1 becomes ordinal 1, while stored 2 becomes 0.
    // Subtracting one, as for the cross permeability, would swap the methods.
    if (stored == 1) APersistent.RegisterPersistentEnumState("K0Determination", 1);       // manual
    else if (stored == 2) APersistent.RegisterPersistentEnumState("K0Determination", 0);  // automatic
    else Raise(Format("Invalid value for K0 Method enum: %d", {stored}));
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetK0ConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double primary = Read(AState, 101);
    const double secondary = Read(AState, 102);
    APersistent.RegisterPersistentState<double>("K0PrimaryDirect", primary);
    APersistent.RegisterPersistentState<double>("K0SecondaryDirect", secondary);
    // The flag is derived by comparing the two values, as no flag is read. Both values are
    // registered even when they are equal.
    APersistent.RegisterPersistentState<bool>("K0PrimaryIsK0Secondary", Same(primary, secondary));
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Common::GetPOPOCRMethodConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // A stored OCR of 1 selects method 0, anything else method 1. The decision uses index 103
    // alone; the table copies 103 and 104 to their own properties in either case, so the value
    // that was not selected is kept too.
    APersistent.RegisterPersistentEnumState("OCRPOPMethod", Same(Read(AState, 103), 1.0) ? 0 : 1);
  };
}

void TMaterialXConverterPolicyGroupSoil_HB::RegisterFeedbackRules() const {
  // No row of kHB reads index 35, so this group registers no property from which that value could
  // be regenerated.
  RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex35, F::GetValidExceptionRuleProc());
}

void TMaterialXConverterPolicyGroupSoil_HS_HSS::RegisterRangeCheckRules() const {
  // Tied to the property name and not to a stored index. The exception looks at the material
  // object, so it follows the object's current state.
  RegisterRangeCheckRule("eMinDirect", GetEMinDirectRangeCheckExceptionRuleProc());
}

void TMaterialXConverterPolicyGroupSoil_Concrete::RegisterRangeCheckRules() const {
  // Works in the same way as the check on "eMinDirect", with another property as the switch.
  RegisterRangeCheckRule("ThydDirect", GetThydDirectRangeCheckExceptionRuleProc());
}

// ---- special rules of the model groups

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters::GetRInterConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double rinter = Read(AState, 13);
    const double residual = Read(AState, 1, mxdpdtXVL_R);
    // Starts from the most general case, and the tests below narrow it down.
    std::int32_t method = 2;                                // manual with residual strength
    // The rigid test has to come first. A strength of 1 counts as rigid even when the residual
    // value is lower, and 1 with 1 would otherwise be taken as manual. Strength 0.7 with residual
    // 0.7 gives 1, and 0.7 with 0.5 gives 2.
    if (IsClose(rinter, 1.0, 1e-12)) method = 0;            // rigid
    else if (IsClose(residual, rinter, 1e-12)) method = 1;  // manual
    APersistent.RegisterPersistentEnumState("InterfaceStrengthDetermination", method);
    // Both numbers are registered for all three methods, so nothing stored is lost when the
    // interface is classed as rigid.
    APersistent.RegisterPersistentState<double>("Rinter_direct", rinter);
    APersistent.RegisterPersistentState<double>("RInterResidualDirect", residual);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour::GetUndrainedBehaviourConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double biot = Read(AState, 99);
    const double kw = Read(AState, 100);
    const double nu = Read(AState, 28);
    // A Biot coefficient of 1 together with a pore fluid stiffness of 0 marks input through the
    // undrained Poisson ratio. If either differs, such as 1 with 2e6, the Biot method is selected.
    if (Same(biot, 1.0) && Same(kw, 0.0)) {
      APersistent.RegisterPersistentEnumState("ExcessPorePressureDetermination", 0);  // nu-u definition
      APersistent.RegisterPersistentEnumState("UndrainedNuDefinitionMethod", 0);      // direct
    } else {
      // "UndrainedNuDefinitionMethod" is not registered in this case, so its absence is normal and
      // does not point to an error.
      APersistent.RegisterPersistentEnumState("ExcessPorePressureDetermination", 1);  // Biot effective stress
    }
    // The three numbers are registered for either method, including those that the selected method
    // does not ask for.
    APersistent.RegisterPersistentState<double>("nuUEquivalentDirect", nu);
    APersistent.RegisterPersistentState<double>("alphaBiotDirect", biot);
    APersistent.RegisterPersistentState<double>("KwDirect", kw);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_MCFailureCriteria::GetTensionCutOffConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double stored = Read(AState, 16);
    // Must be tested before the value is used, because the marker is not a strength. A stored 0 is
    // different from the marker: it gives a cut-off with strength 0.
    if (Same(stored, 1e7)) {  // the stored marker of no tension cut-off
      APersistent.RegisterPersistentState<bool>("TensionCutOff", false);
      // Leaves "TensileStrength" unregistered, so the marker number never reaches the material as
      // a strength.
      return;
    }
    APersistent.RegisterPersistentState<bool>("TensionCutOff", true);
    APersistent.RegisterPersistentState<double>("TensileStrength", stored);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_HS_HSS::GetVoidRatioConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double eMin = VoidRatioOf(Read(AState, 21));
    // Registered before index 22 is read. If that value is missing, the error leaves "eMinDirect"
    // in the persistent state.
    APersistent.RegisterPersistentState<double>("eMinDirect", eMin);
    const double eMax = VoidRatioOf(Read(AState, 22));
    APersistent.RegisterPersistentState<double>("eMaxDirect", eMax);
    // The cut-off is off only when both limits are at their outer values, 0 and 999. Those
    // correspond to stored porosities of 0 and 0.999. The division in VoidRatioOf gives 999 only
    // up to rounding, and the tolerance of 1e-8 leaves room for it. With eMin 0 and eMax 1 the
    // cut-off is on.
    APersistent.RegisterPersistentState<bool>("DilatancyCutOff",
                                              !(IsClose(eMin, 0.0, 1e-8) && IsClose(eMax, 999.0, 1e-8)));
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_HS_HSS::GetEurRefValueConversionProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double g = Read(AState, 1);
    const double nu = Read(AState, 2);
    // The stored number is a shear modulus, and 2·G·(1 + nu) makes a Young's modulus of it: 1000
    // with a ratio of 0.2 gives 2400.
    APersistent.RegisterPersistentState<double>("EurRefDirect", g * (nu + 1.0) * 2.0);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_HS_HSS::GetUseDefaultsRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // The first of two conditions: the stored failure ratio must be 0.9.
    bool defaults = Same(Read(AState, 37), 0.9);
    // The second condition: K0nc at index 39 must equal one minus the sine of the friction angle.
    // Index 3 holds that sine already, so no trigonometry is needed; a sine of 0.5 asks for 0.5.
    // Indexes 39 and 3 are not read when the first condition has failed.
    if (defaults) defaults = Same(Read(AState, 39), 1.0 - Read(AState, 3));
    APersistent.RegisterPersistentState<bool>("HSUseDefault", defaults);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_Concrete::GetFC1toFC28ConverionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double stored = Read(AState, 46);
    // The negative numbers -1, -2 and -3 are markers for the functions 1, 2 and 3. Everything
    // else, such as a ratio of 0.3, keeps function 0.
    std::int32_t function = 0;  // CEB-FIP
    if (Same(stored, -1.0)) function = 1;
    else if (Same(stored, -2.0)) function = 2;
    else if (Same(stored, -3.0)) function = 3;
    APersistent.RegisterPersistentEnumState("StrengthFunction", function);
    // Registered as stored, markers included: for function 2 the ratio property holds -2 and
    // carries no meaning as a ratio.
    APersistent.RegisterPersistentState<double>("Fc1Fc28RatioDirect", stored);
  };
}

TRangeCheckExceptionRule TMaterialXConverterPolicyGroupSoil_HS_HSS::GetEMinDirectRangeCheckExceptionRuleProc() {
  // The exception holds while the dilatancy cut-off is switched off, so the range of "eMinDirect"
  // matters only when the cut-off is used. The flag is asked for on each call and not remembered.
  return [](TQvxObject* AObject) { return !TMaterialXTools::GetUserBooleanValueFrom(AObject, "DilatancyCutOff"); };
}

TRangeCheckExceptionRule TMaterialXConverterPolicyGroupSoil_Concrete::GetThydDirectRangeCheckExceptionRuleProc() {
  // Holds while the time-dependent properties are switched off; the hydration time has no use
  // then.
  return [](TQvxObject* AObject) {
    return !TMaterialXTools::GetUserBooleanValueFrom(AObject, "TimeDependentMechanicalProperties");
  };
}

// Neither index 34 nor 35 has a row in kSOI_SOV_SS_SSC, kSS_SSC, kSoftSoilCreep, kSOI_SOV or kSOV,
// so these groups take no property from them.
void TMaterialXConverterPolicyGroupSoil_SOI_SOV_SS_SSC::RegisterFeedbackRules() const {
  RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex34, F::GetValidExceptionRuleProc());
  RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex35, F::GetValidExceptionRuleProc());
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_JR::GetJE1Nu1ConversionRule() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    const double g = Read(AState, 1);
    const double nu = Read(AState, 2);
    // The same relation as for "EurRefDirect": a shear modulus of 500 and a ratio of 0.25 give
    // 1250. The ratio is registered separately because the modulus alone would not allow the shear
    // modulus to be regained.
    APersistent.RegisterPersistentState<double>("ET", g * (nu + 1.0) * 2.0);
    APersistent.RegisterPersistentState<double>("nuNT", nu);
  };
}

// One builder for the three joint planes, with the same marker logic as the single tension cut-off
// of MCFailureCriteria but with names and index as parameters.
TConversionRuleProc TMaterialXConverterPolicyGroupSoil_JR::GetTensionCutOffValueConversionRule(
    const std::string& APersistentBooleanIP, TMX_DataProviderIndex APersistentDataProviderIndex,
    const std::string& APersistentValueIP) {
  using namespace soilmx_converters;
  // The names are captured as copies. RuleOf passes temporary strings that are gone when the rule
  // runs, so capturing by reference would leave it with dangling names.
  return [APersistentBooleanIP, APersistentDataProviderIndex, APersistentValueIP](const TState& AState,
                                                                                  TPersistent& APersistent) {
    const double stored = AState.GetBinaryBlockValue<double>(P, APersistentDataProviderIndex);
    if (Same(stored, 1e7)) {
      APersistent.RegisterPersistentState<bool>(APersistentBooleanIP, false);
      // As for the single cut-off, the strength property stays unregistered when the marker is
      // found.
      return;
    }
    APersistent.RegisterPersistentState<bool>(APersistentBooleanIP, true);
    APersistent.RegisterPersistentState<double>(APersistentValueIP, stored);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_JR::GetJRPlanesConversionRule() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // Widened to 64 bits before subtracting, since the lowest 32-bit code minus one would
    // overflow.
    const std::int64_t planes = static_cast<std::int64_t>(ReadCode(AState, 31)) - 1;
    // Stored counts 1 to 3 become the ordinals 0 to 2. The message shows the number after the
    // subtraction, so a stored 4 is reported as 3.
    if (planes < 0 || planes > 2)
      Raise(Format("The stored value %d does not match the required range of intrinsic property %s",
                   {static_cast<int>(planes), std::string("NumberOfPlanes")}));
    APersistent.RegisterPersistentEnumState("NumberOfPlanes", static_cast<std::int32_t>(planes));
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_MCC::GetKappaLambdaValueConversionRuleProc(
    const std::string& AIPName, TMX_DataProviderIndex AIndex) {
  using namespace soilmx_converters;
  // Each of the two rules reads the porosity for itself, so kappa and lambda do not depend on the
  // order in which they run.
  return [AIPName, AIndex](const TState& AState, TPersistent& APersistent) {
    const double porosity = Read(AState, 20);
    // Computed here directly and not through VoidRatioOf, so the porosity is used exactly as
    // stored and no clamp applies.
    const double voidRatio = porosity / (1.0 - porosity);
    // Multiplying by 1 + e undoes a division by it: with a porosity of 0.5 the void ratio is 1,
    // and a stored 0.05 is registered as 0.1.
    APersistent.RegisterPersistentState<double>(AIPName,
                                                AState.GetBinaryBlockValue<double>(P, AIndex) * (voidRatio + 1.0));
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_NGIADP::GetGammaConversionRule(
    const std::string& AIntrinsicPropertyName, TMX_DataProviderIndex AProlayRIndex) {
  using namespace soilmx_converters;
  return [AIntrinsicPropertyName, AProlayRIndex](const TState& AState, TPersistent& APersistent) {
    // Registers one and a half times the stored strain, so 2 becomes 3. kNGIADP uses this for
    // indexes 39 and 41.
    APersistent.RegisterPersistentState<double>(AIntrinsicPropertyName,
                                                AState.GetBinaryBlockValue<double>(P, AProlayRIndex) * 1.5);
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_SS_SSC::GetUseDefaultsRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // Compares K0nc with one minus the stored sine, like the second condition for HS_HSS, but here
    // K0nc is at index 37 and there is no failure ratio to test.
    APersistent.RegisterPersistentState<bool>("SSUseDefault", Same(Read(AState, 37), 1.0 - Read(AState, 3)));
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_UBC3DQLM::GetAdvancedSoilParametersConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // All four values are read before the first registration, so a missing one leaves none of the
    // five properties behind.
    const double a = Read(AState, 42);
    const double b = Read(AState, 43);
    const double c = Read(AState, 44);
    const double d = Read(AState, 45);
    APersistent.RegisterPersistentState<double>("FDensDirect", a);
    APersistent.RegisterPersistentState<double>("FEPostDirect", b);
    APersistent.RegisterPersistentState<double>("UBCPRefDirect", c);
    APersistent.RegisterPersistentState<double>("UBCRFDirect", d);
    // The flag is true only if all four values match 1, 1, 100 and 0.9. One changed value, such as
    // a reference pressure of 50, makes it false, while the values themselves are registered
    // either way.
    APersistent.RegisterPersistentState<bool>("SetToDefaultValues",
                                              Same(a, 1.0) && Same(b, 1.0) && Same(c, 100.0) && Same(d, 0.9));
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_UDSM::GetUDSMParameterConversionRulesProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // The parameters have no fixed rows: the first name takes index 31 and each further name the
    // next one, so fifty names cover 31 to 80. The order in which the names are enumerated
    // therefore decides which number goes with which name.
    std::uint8_t index = static_cast<std::uint8_t>(mxdpIndex31);
    TMXSoilUDSMFunctions::EnumerateUserParametersNames([&](const std::string& AName) {
      APersistent.RegisterPersistentState<double>(
          AName, AState.GetBinaryBlockValue<double>(P, static_cast<TMX_DataProviderIndex>(index)));
      // Tested before the increment, so the index never moves past mxdpIndex200. The name just
      // handled has already been registered when this raises.
      if (index + 1 > static_cast<int>(mxdpIndex200)) Raise("Range check error");
      ++index;
    });
  };
}

TConversionRuleProc TMaterialXConverterPolicyGroupSoil_UDSM::GetEOedRefConversionRuleProc() {
  using namespace soilmx_converters;
  return [](const TState& AState, TPersistent& APersistent) {
    // The constants amount to a factor of about 11, so a stored 100 gives about 1100. Writing the
    // factor as 11 would change the last digits, because 1.0 - 0.9 is not exactly 0.1 in binary.
    APersistent.RegisterPersistentState<double>("EoedInter", Read(AState, 1) * 1.1 / (1.0 - 0.9));
  };
}

// ---- the unit's feedback rules

std::int32_t GetGroundwaterDataSetGroup(std::int32_t ACode) {
  // Integer division rounds towards zero, so a negative group needs a code of -100 or lower.
  const std::int32_t group = ACode / 100;
  // The message carries the group, not the code: 612 is reported as 6.
  if (group > 5) soilmx_converters::Raise(Format("Invalid Groundwater DataSet enum value: %d", {group}));
  return group;
}

// Tells whether a code is the first of its three in a Staring class: 300, 303 and so on up to 351,
// and likewise 500 to 551. That makes 18 classes in each range. These are the codes left once the
// place within the class has been dropped, so 303 qualifies and 304 does not.
bool IsStaringBaseCode(std::int32_t ACode) {
  if (ACode >= 300 && ACode <= 351) return (ACode - 300) % 3 == 0;
  if (ACode >= 500 && ACode <= 551) return (ACode - 500) % 3 == 0;
  return false;
}

// Accepts the loss caused by dividing the Staring codes by 3. A stored 304 becomes class 1, whose
// first code is 303; the difference of 1 is accepted. Stored 306 against 303 differs by 3, which
// means another class, and is not.
TFeedbackExceptionRule GetFlowDataModelExceptionRule() {
  using namespace soilmx_converters;
  return [](const TState& AStored, const TState& ARegenerated) {
    const std::int32_t stored = ReadCode(AStored, 118);
    const std::int32_t regenerated = ReadCode(ARegenerated, 118);
    // Taken in 64 bits, since the difference of two 32-bit codes may not fit into 32 bits.
    const std::int64_t difference = static_cast<std::int64_t>(stored) - regenerated;
    // The difference must not be negative: the first code of a class is never above the stored
    // one. Codes of other groups fail the first test, so for them this exception does not apply.
    return IsStaringBaseCode(regenerated) && difference >= 0 && difference <= 2;
  };
}

// Looks at the regenerated state alone; the stored one is left unnamed because it plays no part.
TFeedbackExceptionRule GetSoilGroundwaterFractionExceptionRule() {
  using namespace soilmx_converters;
  return [](const TState&, const TState& ARegenerated) {
    // Uses the same grouping as the conversion, including its error for a group above 5.
    const std::int32_t group = GetGroundwaterDataSetGroup(ReadCode(ARegenerated, 118));
    // True for the Staring and user-defined groups 3, 4 and 5, and false for standard, Hypres and
    // USDA.
    return group != 0 && group != 1 && group != 2;
  };
}

// The groups in the order of GroupTables, derived from it so that the two cannot drift apart.
// Built once, and the reference stays valid until the program ends.
const std::vector<const TMaterialXConverterPolicyGroup*>& SoilConverterPolicyGroups() {
  static const std::vector<const TMaterialXConverterPolicyGroup*> groups =
      ConverterPolicyGroupsOf(soilmx_converters::GroupTables());
  return groups;
}

// Describes the static tables and not what has been registered, so it works without any
// registration. For special rules the text shows the row's fields, which may name fewer indexes
// than the rule reads.
std::vector<std::string> DescribeSoilConverterPolicies() {
  using namespace soilmx_converters;
  return DescribeConverterTables(GroupTables(), kRuleNames, kScopeNames, rkBooleanFromDouble);
}

}  // namespace qvx
