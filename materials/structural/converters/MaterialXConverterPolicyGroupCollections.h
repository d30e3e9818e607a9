// The converter policy collections: for each soil model and each structural
// material type with a conversion, the policy groups that together convert it,
// in their fixed order. A collection is a class without instances (its static
// object is its class reference); everything but the list of its groups comes
// from TMaterialXConverterPolicyGroupCollection. There is no collection for
// soil model None or the placeholder models, for structural types not listed
// (every Mohr-Coulomb type among them), nor for cables or discontinuities.
#pragma once

#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"

namespace qvx {

#define QVX_MX_CONVERTER_POLICY_COLLECTION(Name)                                                 \
  class Name : public TMaterialXConverterPolicyGroupCollection {                                 \
    QVX_MX_CLASS(Name, TMaterialXConverterPolicyGroupCollection)                                 \
                                                                                                 \
  public:                                                                                        \
    void DoEnumeratePolicyGroups(const TMaterialXPolicyGroupEnumProc& AEnumProc) const override; \
  };

// ---- soil models (material class TQvxSoilMaterialX)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_LinearElastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_MohrCoulomb)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_HardeningSoil)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_HSSmall)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_SoftSoil)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_SoftSoilCreep)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_JointedRock)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_ModifiedCamClay)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_NGIADP)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_HoekBrown)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_SOInviscid)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_SOViscid)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_Concrete)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_UBC3DQLM)
// UDCAM-S: the groups of NGI-ADP, under a class of its own.
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_UDCAMS)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionSoil_UserDefined)

// ---- structural material types
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionAnchor_Elastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionAnchor_Elastoplastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionAnchor_ElastoplasticRes)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionGeogrid_Elastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionGeogrid_Elastoplastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionGeogrid_ElastoplasticNEps)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionGeogrid_Viscoelastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionBeam_Elastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionBeam_Elastoplastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_Elastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_Elastoplastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionEmbeddedBeam_ElastoplasticMK)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionPlate_Elastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionPlate_Elastoplastic)
QVX_MX_CONVERTER_POLICY_COLLECTION(TMaterialXConverterPolicyGroupCollectionPlate_ElastoplasticMK)
#undef QVX_MX_CONVERTER_POLICY_COLLECTION

}  // namespace qvx
