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

class TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters,
                                TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // "InterfaceStrengthDetermination": rigid when Rinter (13) is close to 1, manual when the
  // residual (mxdpdtXVL_R 1) is close to it, else manual with residual strength; then both values.
  static TConversionRuleProc GetRInterConversionRuleProc();
};

class TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour,
                                TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // Biot coefficient 99, water bulk modulus 100, undrained nu 28: the nu-u definition when
  // Biot is 1 and Kw is 0, the Biot effective stress otherwise; then the three values.
  static TConversionRuleProc GetUndrainedBehaviourConversionRuleProc();
};

class TMaterialXConverterPolicyGroupSoil_RefLevel : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_RefLevel, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupSoil_Strength_HS_HSS_MC : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_Strength_HS_HSS_MC,
                                TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupSoil_MCFailureCriteria : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_MCFailureCriteria,
                                TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // "TensionCutOff" = false for the stored marker 1e7 (and nothing else), otherwise true and "TensileStrength".
  static TConversionRuleProc GetTensionCutOffConversionRuleProc();
};

class TMaterialXConverterPolicyGroupSoil_Elastic_HB_LE_MC : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_Elastic_HB_LE_MC, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupSoil_ElasticInc : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_ElasticInc, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
};

// Hardening soil, with and without small-strain stiffness.
class TMaterialXConverterPolicyGroupSoil_HS_HSS : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_HS_HSS, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // "eMinDirect", "eMaxDirect" from the porosities at 21 and 22; "DilatancyCutOff" unless
  // they are 0 and 999 (within 1e-8).
  static TConversionRuleProc GetVoidRatioConversionRuleProc();
  // "EurRefDirect" = 2 G (nu + 1), G at 1, nu at 2.
  static TConversionRuleProc GetEurRefValueConversionProc();
  // "HSUseDefault": Rf (37) is 0.9 and K0nc (39) is 1 - sin phi (3); 3 and 39 read only when Rf is.
  static TConversionRuleProc GetUseDefaultsRuleProc();
  void RegisterRangeCheckRules() const override;
  // The range check of "eMinDirect" is waived while the material's "DilatancyCutOff" is off: the
  // classic soil then stores the porosity 0 (e_min 0, the value of a new soil), and e_min counts only
  // with the cut-off.
  static TRangeCheckExceptionRule GetEMinDirectRangeCheckExceptionRuleProc();
};

// Small-strain stiffness.
class TMaterialXConverterPolicyGroupSoil_HSS : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_HSS, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
};

// Hoek-Brown.
class TMaterialXConverterPolicyGroupSoil_HB : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_HB, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  void RegisterFeedbackRules() const override;
};

class TMaterialXConverterPolicyGroupSoil_Concrete : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_Concrete, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  void RegisterRangeCheckRules() const override;
  // "StrengthFunction" from the markers -1, -2, -3 at 46 (else CEB-FIP), then "Fc1Fc28RatioDirect" as stored.
  static TConversionRuleProc GetFC1toFC28ConverionRuleProc();
  // The range check of "ThydDirect" is waived when the root material's
  // "TimeDependentMechanicalProperties" is off.
  static TRangeCheckExceptionRule GetThydDirectRangeCheckExceptionRuleProc();
};

// Jointed rock, planes 1 to 3: plane 1 stores sines, planes 2 and 3 angles.
class TMaterialXConverterPolicyGroupSoil_JR : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_JR, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // "ET" = 2 G (nu + 1), then "nuNT" = nu (G at 1, nu at 2).
  static TConversionRuleProc GetJE1Nu1ConversionRule();
  // ABoolean = false for the stored marker 1e7 (nothing else), otherwise true and AValue.
  static TConversionRuleProc GetTensionCutOffValueConversionRule(const std::string& APersistentBooleanIP,
                                                                 TMX_DataProviderIndex APersistentDataProviderIndex,
                                                                 const std::string& APersistentValueIP);
  // "NumberOfPlanes" = stored count (31) - 1; a count outside 1 to 3 raises.
  static TConversionRuleProc GetJRPlanesConversionRule();
};

// Modified Cam-clay.
class TMaterialXConverterPolicyGroupSoil_MCC : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_MCC, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // AIPName = v (1 + e): v at AIndex, e the void ratio of the porosity at 20 (not clamped).
  static TConversionRuleProc GetKappaLambdaValueConversionRuleProc(const std::string& AIPName,
                                                                   TMX_DataProviderIndex AIndex);
};

// NGI-ADP, also used by UDCAM-S.
class TMaterialXConverterPolicyGroupSoil_NGIADP : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_NGIADP, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // The stored value times 1.5.
  static TConversionRuleProc GetGammaConversionRule(const std::string& AIntrinsicPropertyName,
                                                    TMX_DataProviderIndex AProlayRIndex);
};

// Soft soil, soft-soil creep and the two SO models.
class TMaterialXConverterPolicyGroupSoil_SOI_SOV_SS_SSC : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_SOI_SOV_SS_SSC, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  void RegisterFeedbackRules() const override;
};

// Soft soil and soft-soil creep.
class TMaterialXConverterPolicyGroupSoil_SS_SSC : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_SS_SSC, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // "SSUseDefault" = (K0nc at 37 is 1 - sin phi at 3).
  static TConversionRuleProc GetUseDefaultsRuleProc();
};

class TMaterialXConverterPolicyGroupSoil_SoftSoilCreep : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_SoftSoilCreep, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
};

// The inviscid and viscid SO models.
class TMaterialXConverterPolicyGroupSoil_SOI_SOV : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_SOI_SOV, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
};

// The viscid SO model.
class TMaterialXConverterPolicyGroupSoil_SOV : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_SOV, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupSoil_UBC3DQLM : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_UBC3DQLM, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // The four advanced values at 42 to 45 and "SetToDefaultValues" when they are 1, 1, 100, 0.9.
  static TConversionRuleProc GetAdvancedSoilParametersConversionRuleProc();
};

// User-defined soil models.
class TMaterialXConverterPolicyGroupSoil_UDSM : public TMaterialXConverterPolicyGroupSoil {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupSoil_UDSM, TMaterialXConverterPolicyGroupSoil)

public:
  void RegisterConversionRules() const override;
  // The 50 user parameters ("User1" ...) from indexes 31 to 80, in order; a missing
  // index fails after the parameters before it were registered.
  static TConversionRuleProc GetUDSMParameterConversionRulesProc();
  // "EoedInter" = index 1 x 1.1 / (1 - 0.9).
  static TConversionRuleProc GetEOedRefConversionRuleProc();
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
