// The converter policy groups of soil materials. Common converts what every
// soil model shares (drainage, unit weights, damping, groundwater flow,
// thermal, interface and drain parameters, initial stresses); each group
// registers the rules of its rows (property, block, index, rule, argument,
// scope) in order, and its special rules are static members of the group.
#pragma once

#include <string>
#include <vector>

#include "materials/structural/converters/MaterialXConverterPolicyGroupFunctions.h"

namespace qvx {

// The base of every soil group; it adds nothing.
class TMaterialXConverterPolicyGroupSoil : public TMaterialXConverterPolicyGroup {
  QVX_MX_CLASS(TMaterialXConverterPolicyGroupSoil, TMaterialXConverterPolicyGroup)
};

// Values at mxdpdtProlaysR unless another block is named; doubles are rounded
// (MXConverterRound) where a code is read, and equal means equal within 1e-12.
class TMaterialXConverterPolicyGroupSoil_Common : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_Common, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  void RegisterFeedbackRules() const override;

  // "eInit" = n / (1 - n) of the stored porosity n (index 20), a negative one read as 0.
  static TConversionRuleProc GetVoidRatioConversionRuleProc();
  // "rhoS" = index 184, "IntrinsicK0NCMethod" = #0, "IntrinsicCSCCMethod" = #1.
  static TConversionRuleProc GetIntrinsicConversionRuleProc();
  // The classification and soil class from the data-set code at index 118.
  static TConversionRuleProc GetGroundwaterFlowDataConversionRuleProc();
  // "SWCCFittingMethod" from the hydraulic model at index 117 (1, 2, 5, 6).
  static TConversionRuleProc GetGroundwaterHydraulicModelConversionRuleProc();
  // "cKDirect" = index 27, "VoidRatioDependency" = true.
  static TConversionRuleProc GetCKConversionRuleProc();
  // "TablePsiPermSat": the 60 values at indexes 121 to 180, read before anything is registered.
  static TConversionRuleProc GetPsiPermeabilitySaturationTableConversionRuleProc();
  // "ThermalExpansionType" (isotropic when 185, 186 and 187 are equal), then "ThAlphaSX/Y/Z".
  static TConversionRuleProc GetThermalExpansionConversionRuleSet();
  // "UnfrozenWaterSaturationMethod" = mxdpdtXVL_I 1 (an integer read), "PhaseChange" = (it is not 0).
  static TConversionRuleProc GetUnfrozenWaterSaturationMethodConversionRuleProc();
  // "CrossPermeability" from mxdpdtXVL_R 3 (1, 2, 3).
  static TConversionRuleProc GetCrossPermeabilityConversionRuleSet();
  // "K0Determination" from index 105: 1 manual, 2 automatic.
  static TConversionRuleProc GetK0MethodConversionRuleProc();
  // "K0PrimaryDirect" = 101, "K0SecondaryDirect" = 102, "K0PrimaryIsK0Secondary" = (they are equal).
  static TConversionRuleProc GetK0ConversionRuleProc();
  // "OCRPOPMethod" = POP (#0) when index 103 is 1, else OCR (#1).
  static TConversionRuleProc GetPOPOCRMethodConversionRuleProc();
};

// The data-set group of a groundwater code: code div 100 (toward zero);
// EMaterialXConverterPolicyGroupException "Invalid Groundwater DataSet enum
// value: %d" above 5 (Staring topsoil).
std::int32_t GetGroundwaterDataSetGroup(std::int32_t ACode);
// The first code of a Staring soil class: 300 to 351 or 500 to 551, in steps of 3.
bool IsStaringBaseCode(std::int32_t ACode);
// Stored and regenerated data-set codes (index 118): true when the regenerated
// one starts a Staring class and the stored one is one of its three codes.
TFeedbackExceptionRule GetFlowDataModelExceptionRule();
// True unless the regenerated data set is standard, Hypres or USDA. Each call builds its own rule.
TFeedbackExceptionRule GetSoilGroundwaterFractionExceptionRule();

// Every soil group, in the order above.
const std::vector<const TMaterialXConverterPolicyGroup*>& SoilConverterPolicyGroups();
// One line per registered rule row, as DescribeStructuralConverterPolicies.
std::vector<std::string> DescribeSoilConverterPolicies();

}  // namespace qvx
