#include "materials/structural/converters/MaterialXConverterPolicyGroupCollections.h"

#include "materials/structural/converters/SoilMX_ConverterPolicyGroups.h"
#include "materials/structural/converters/StructMX_ConverterPolicyGroups.h"

namespace qvx {

namespace {

// Each group class to the procedure, in the order given.
template <class... TGroups>
void EnumerateEach(const TMaterialXPolicyGroupEnumProc& AEnumProc) {
  (AEnumProc(&TGroups::StaticClassType()), ...);
}

namespace soil_groups {
using Common = TMaterialXConverterPolicyGroupSoil_Common;
using Interfaces_StrengthParameters = TMaterialXConverterPolicyGroupSoil_Interfaces_StrengthParameters;
using Elastic_HB_LE_MC = TMaterialXConverterPolicyGroupSoil_Elastic_HB_LE_MC;
using ElasticInc = TMaterialXConverterPolicyGroupSoil_ElasticInc;
using RefLevel = TMaterialXConverterPolicyGroupSoil_RefLevel;
using UndrainedBehaviour = TMaterialXConverterPolicyGroupSoil_UndrainedBehaviour;
using Strength_HS_HSS_MC = TMaterialXConverterPolicyGroupSoil_Strength_HS_HSS_MC;
using MCFailureCriteria = TMaterialXConverterPolicyGroupSoil_MCFailureCriteria;
using HS_HSS = TMaterialXConverterPolicyGroupSoil_HS_HSS;
using HSS = TMaterialXConverterPolicyGroupSoil_HSS;
using SOI_SOV_SS_SSC = TMaterialXConverterPolicyGroupSoil_SOI_SOV_SS_SSC;
using SS_SSC = TMaterialXConverterPolicyGroupSoil_SS_SSC;
using SoftSoilCreep = TMaterialXConverterPolicyGroupSoil_SoftSoilCreep;
using JR = TMaterialXConverterPolicyGroupSoil_JR;
using MCC = TMaterialXConverterPolicyGroupSoil_MCC;
using NGIADP = TMaterialXConverterPolicyGroupSoil_NGIADP;
using HB = TMaterialXConverterPolicyGroupSoil_HB;
using SOI_SOV = TMaterialXConverterPolicyGroupSoil_SOI_SOV;
using SOV = TMaterialXConverterPolicyGroupSoil_SOV;
using Concrete = TMaterialXConverterPolicyGroupSoil_Concrete;
using UBC3DQLM = TMaterialXConverterPolicyGroupSoil_UBC3DQLM;
using UDSM = TMaterialXConverterPolicyGroupSoil_UDSM;
}  // namespace soil_groups

namespace structural_groups {
using AnchorCommon = TMaterialXConverterPolicyGroupStructural_AnchorCommon;
using AnchorEp_EpRes = TMaterialXConverterPolicyGroupStructural_AnchorEp_EpRes;
using AnchorEpRes = TMaterialXConverterPolicyGroupStructural_AnchorEpRes;
using GeogridCommon = TMaterialXConverterPolicyGroupStructural_GeogridCommon;
using Geogrid_Elastic = TMaterialXConverterPolicyGroupStructural_Geogrid_Elastic;
using Geogrid_E_Ep = TMaterialXConverterPolicyGroupStructural_Geogrid_E_Ep;
using Geogrid_Elastoplastic = TMaterialXConverterPolicyGroupStructural_Geogrid_Elastoplastic;
using Geogrid_Ep_Ve = TMaterialXConverterPolicyGroupStructural_Geogrid_Ep_Ve;
using Geogrid_EpNEps = TMaterialXConverterPolicyGroupStructural_Geogrid_EpNEps;
using Geogrid_Ve = TMaterialXConverterPolicyGroupStructural_Geogrid_Ve;
using BeamCommon = TMaterialXConverterPolicyGroupStructural_BeamCommon;
using Beam_Ep = TMaterialXConverterPolicyGroupStructural_Beam_Ep;
using EmbeddedBeamCommon = TMaterialXConverterPolicyGroupStructural_EmbeddedBeamCommon;
using EmbeddedBeam_Ep = TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_Ep;
using EmbeddedBeam_EpMK = TMaterialXConverterPolicyGroupStructural_EmbeddedBeam_EpMK;
using PlateCommon = TMaterialXConverterPolicyGroupStructural_PlateCommon;
using Plate_E_Ep = TMaterialXConverterPolicyGroupStructural_Plate_E_Ep;
using Plate_Elastic = TMaterialXConverterPolicyGroupStructural_Plate_Elastic;
using Plate_Ep = TMaterialXConverterPolicyGroupStructural_Plate_Ep;
using Plate_EpMK = TMaterialXConverterPolicyGroupStructural_Plate_EpMK;
}  // namespace structural_groups

}  // namespace

void TMaterialXConverterPolicyGroupCollectionSoil_LinearElastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, Elastic_HB_LE_MC, ElasticInc, RefLevel, UndrainedBehaviour>(
      AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_MohrCoulomb::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Elastic_HB_LE_MC, ElasticInc, Interfaces_StrengthParameters, RefLevel, Strength_HS_HSS_MC,
                MCFailureCriteria, UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_HardeningSoil::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, HS_HSS, MCFailureCriteria, RefLevel, Strength_HS_HSS_MC,
                UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_HSSmall::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, HS_HSS, HSS, MCFailureCriteria, RefLevel, Strength_HS_HSS_MC,
                UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_SoftSoil::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, MCFailureCriteria, SOI_SOV_SS_SSC, SS_SSC, UndrainedBehaviour>(
      AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_SoftSoilCreep::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, MCFailureCriteria, SoftSoilCreep, SOI_SOV_SS_SSC, SS_SSC,
                UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_JointedRock::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, JR, UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_ModifiedCamClay::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, MCC, UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_NGIADP::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, NGIADP, RefLevel>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_HoekBrown::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Elastic_HB_LE_MC, Interfaces_StrengthParameters, HB, UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_SOInviscid::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, SOI_SOV, SOI_SOV_SS_SSC, UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_SOViscid::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, SOV, SOI_SOV, SOI_SOV_SS_SSC, UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_Concrete::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Concrete, Interfaces_StrengthParameters>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_UBC3DQLM::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, UBC3DQLM, UndrainedBehaviour>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_UDCAMS::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, Interfaces_StrengthParameters, NGIADP, RefLevel>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionSoil_UserDefined::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace soil_groups;
  EnumerateEach<Common, UDSM>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionAnchor_Elastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<AnchorCommon>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionAnchor_Elastoplastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<AnchorCommon, AnchorEp_EpRes>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionAnchor_ElastoplasticRes::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<AnchorCommon, AnchorEpRes, AnchorEp_EpRes>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionGeogrid_Elastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<GeogridCommon, Geogrid_Elastic, Geogrid_E_Ep>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionGeogrid_Elastoplastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<GeogridCommon, Geogrid_Elastoplastic, Geogrid_E_Ep, Geogrid_Ep_Ve>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionGeogrid_ElastoplasticNEps::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<GeogridCommon, Geogrid_EpNEps>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionGeogrid_Viscoelastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<GeogridCommon, Geogrid_Ep_Ve, Geogrid_Ve>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionBeam_Elastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<BeamCommon>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionBeam_Elastoplastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<BeamCommon, Beam_Ep>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_Elastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<EmbeddedBeamCommon>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_Elastoplastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<EmbeddedBeamCommon, EmbeddedBeam_Ep>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_ElastoplasticMK::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<EmbeddedBeamCommon, EmbeddedBeam_EpMK>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionPlate_Elastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<PlateCommon, Plate_E_Ep, Plate_Elastic>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionPlate_Elastoplastic::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<PlateCommon, Plate_E_Ep, Plate_Ep>(AEnumProc);
}

void TMaterialXConverterPolicyGroupCollectionPlate_ElastoplasticMK::DoEnumeratePolicyGroups(
    const TMaterialXPolicyGroupEnumProc& AEnumProc) const {
  using namespace structural_groups;
  EnumerateEach<PlateCommon, Plate_EpMK>(AEnumProc);
}

}  // namespace qvx
