// The converter policy groups of structural materials: anchors, beams,
// embedded beams, geogrids and plates. Each group registers the conversion
// rules of its rows (property, block, index, rule, argument, scope) in order;
// three also accept known feedback differences. The special rules of the
// groups (cross sections, critical direction, resistance distributions, plate
// stiffness and isotropy) are built by TMXStructuralConverterRules.
#pragma once

#include <string>
#include <vector>

#include "materials/structural/converters/MaterialXConverterPolicyGroupFunctions.h"

namespace qvx {

// The base of every structural group; it adds nothing.
class TMaterialXConverterPolicyGroupStructural : public TMaterialXConverterPolicyGroup {
  QVX_MX_CLASS(TMaterialXConverterPolicyGroupStructural, TMaterialXConverterPolicyGroup)
};

class TMaterialXConverterPolicyGroupStructural_AnchorCommon : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_AnchorCommon,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_AnchorEpRes : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_AnchorEpRes,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_BeamCommon : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_BeamCommon,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Beam_Ep : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Beam_Ep,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
  void RegisterFeedbackRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_EpMK : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_EpMK,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_GeogridCommon : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_GeogridCommon,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
  void RegisterFeedbackRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Geogrid_Elastic : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Geogrid_Elastic,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Geogrid_Ep_Ve : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Geogrid_Ep_Ve,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Geogrid_Elastoplastic : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Geogrid_Elastoplastic,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
  void RegisterFeedbackRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Geogrid_Ve : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Geogrid_Ve,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_PlateCommon : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_PlateCommon,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Plate_E_Ep : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Plate_E_Ep,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Plate_Elastic : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Plate_Elastic,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Plate_Ep : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Plate_Ep,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

class TMaterialXConverterPolicyGroupStructural_Plate_EpMK : public TMaterialXConverterPolicyGroupStructural {
  QVX_MX_CONVERTER_POLICY_GROUP(TMaterialXConverterPolicyGroupStructural_Plate_EpMK,
                                TMaterialXConverterPolicyGroupStructural)

public:
  void RegisterConversionRules() const override;
};

// Every structural group, in the order above.
const std::vector<const TMaterialXConverterPolicyGroup*>& StructuralConverterPolicyGroups();
// One line per registered rule row: "<group> | <properties> | <block> <index> | <rule> <argument> | <scope>".
std::vector<std::string> DescribeStructuralConverterPolicies();

// The special rules of the structural groups. Values are read as doubles and
// rounded (MXConverterRound) unless an integer read is named.
class TMXStructuralConverterRules {
public:
  TMXStructuralConverterRules() = delete;
  // Beam cross section from mxdpdtBeamBEAMXVL_R 4 (type), 5 and 6 (sizes).
  static TConversionRuleProc GetBeamPropertiesConversionRule();
  // Direction d at (ABlock, AIndex), section modulus w at the next index.
  static TConversionRuleProc GetCriticalDirectionPropertiesProc(TMX_DataProviderDataType ABlock,
                                                                TMX_DataProviderIndex AIndex);
  // Beam type from mxdpdtEmbeddedBeamEMBEAMN_I 3, size from mxdpdtEmbeddedBeamEMBEAMP_R 7.
  static TConversionRuleProc GetEmbeddedBeamPropertiesConversionRule2D();
  // Beam type, A and I from mxdpdtEmbeddedBeamFSEPILP_R 12, 2 and 3.
  static TConversionRuleProc GetEmbeddedBeamPropertiesConversionRule3D();
  // Stored 1 to 3 (an integer read) as the ordinal 0 to 2 of "AxialSkinResistance";
  // EMaterialXConverterPolicyGroupException "Unable to convert the stored value %d of %s" otherwise.
  static TConversionRuleProc GetAxialSkinResistanceConversionRule(TMX_DataProviderDataType ABlock,
                                                                  TMX_DataProviderIndex AIndex);
  // Stored 1 to 3 at mxdpdtEmbeddedBeamEMBEXVL_R 2 as the ordinal of "LateralResistance"; as above otherwise.
  static TConversionRuleProc GetLateralResistanceConversionRule();
  // Stored and regenerated beam type of a 3D embedded beam: true when they
  // differ and the regenerated one is 0; false unless the client is 3D.
  static bool Get2DBeamTypeExceptionRule(const TMaterialXConverterMaterialBinaryState& AStored,
                                         const TMaterialXConverterMaterialBinaryState& ARegenerated);
  // 2D plates (mxdpdtPlateMINDLIN_R): "EA1Direct" = 2·G·(1+nu)·d, "EIDirect" = d²·EA1/12,
  // "Isotropic" unless the stored Poisson ratio is 0.
  static TConversionRuleProc GetEA1ConversionRuleProc();
  static TConversionRuleProc GetEIConversionRuleProc();
  static TConversionRuleProc Get2DPlateIsotropicConversionRuleProc();
  // "Isotropic" = AEvaluator(state).
  static TConversionRuleProc GetIsotropicConversionRuleProc(
      bool (*AEvaluator)(const TMaterialXConverterMaterialBinaryState&));
};

}  // namespace qvx
