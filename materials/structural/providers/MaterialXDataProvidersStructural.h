// The data providers of the structural materials: one base per structural type
// (anchor, beam, embedded beam, geogrid, plate, cable, discontinuity) whose RegisterInternalData calls that
// type's hooks, one per block, in block order, and whose registration
// procedures register a function for one index of one block under the calling
// provider's class; the concrete providers override the hooks of the blocks
// they fill. The collections list, per material class and material type, the
// providers whose entries together make up the material's blocks (no entry is
// bound twice within a collection).
//
// Nothing here runs at start-up by itself: RegisterDataProvidersStructural
// registers every provider's functions, RegisterDataProviderCollectionStructural
// enters the collections into the data-provider registry.
#pragma once

#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/core/MaterialXClassReferences.h"

namespace qvx {

class TMaterialXDataProviderStructural : public TMaterialXDataProvider {
  QVX_MX_CLASS(TMaterialXDataProviderStructural, TMaterialXDataProvider)
};

// ---- anchors

class TMaterialXDataProviderAnchor : public TMaterialXDataProviderStructural {
  QVX_MX_CLASS(TMaterialXDataProviderAnchor, TMaterialXDataProviderStructural)

public:
  void RegisterInternalData() const override;
  virtual void RegisterAnchorTypeEntries() const {}
  virtual void RegisterAnchorParametersREntries() const {}
  virtual void RegisterAnchorExtraValuesREntries() const {}

protected:
  void RegisterAnchorType(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterAnchorParametersR(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterAnchorExtraValuesR(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
};

class TMaterialXDataProviderAnchor_Common : public TMaterialXDataProviderAnchor {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderAnchor_Common, TMaterialXDataProviderAnchor)

public:
  void RegisterAnchorTypeEntries() const override;
  void RegisterAnchorParametersREntries() const override;
  void RegisterAnchorExtraValuesREntries() const override;
  // "MaterialType" as 0 (elastic), 1 (elastoplastic) or 2 (with residual
  // strength), an integer; EMaterialXDataProviderException "Unable to determine
  // the material type value (%s) for anchor materials!" for any other type.
  static TMXDataValueFunction GetMaterialTypeFunction();
};

class TMaterialXDataProviderAnchor_E : public TMaterialXDataProviderAnchor {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderAnchor_E, TMaterialXDataProviderAnchor)

public:
  void RegisterAnchorParametersREntries() const override;
};

class TMaterialXDataProviderAnchor_Ep_EpRes : public TMaterialXDataProviderAnchor {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderAnchor_Ep_EpRes, TMaterialXDataProviderAnchor)

public:
  void RegisterAnchorParametersREntries() const override;
};

class TMaterialXDataProviderAnchor_EpRes : public TMaterialXDataProviderAnchor {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderAnchor_EpRes, TMaterialXDataProviderAnchor)

public:
  void RegisterAnchorExtraValuesREntries() const override;
};

// ---- beams

class TMaterialXDataProviderBeam : public TMaterialXDataProviderStructural {
  QVX_MX_CLASS(TMaterialXDataProviderBeam, TMaterialXDataProviderStructural)

public:
  void RegisterInternalData() const override;
  virtual void RegisterBeamFSBEAMP_IEntries() const {}
  virtual void RegisterBeamFSBEAMP_REntries() const {}
  virtual void RegisterBeamBEAMXVL_REntries() const {}

protected:
  void RegisterBeamFSBEAMP_I(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterBeamFSBEAMP_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterBeamBEAMXVL_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
};

class TMaterialXDataProviderBeam_Common : public TMaterialXDataProviderBeam {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderBeam_Common, TMaterialXDataProviderBeam)

public:
  void RegisterBeamFSBEAMP_IEntries() const override;
  void RegisterBeamFSBEAMP_REntries() const override;
  void RegisterBeamBEAMXVL_REntries() const override;
  // The stored "MaterialType": 1 elastic, 2 elastoplastic; EMaterialXDataProviderException
  // "Unexpected material type: %s" otherwise.
  static TMXDataValueFunction GetMaterialTypeFunction();
  // After the stored cross section: user-defined 0 (width currency 0 without
  // unit, height currency 0 in length), solid circle 1 ("Diameter", height 0),
  // circular tube 2 ("Diameter", "Thickness"), solid rectangle 3 ("Width",
  // "Height"); "Unexpected predefined beam type: %s" for any other.
  static TMXDataValueFunction GetBeamTypeFunction();
  static TMXDataValueFunction GetBeamWidthFunction();
  static TMXDataValueFunction GetBeamHeightFunction();
};

class TMaterialXDataProviderBeam_Ep : public TMaterialXDataProviderBeam {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderBeam_Ep, TMaterialXDataProviderBeam)

public:
  void RegisterBeamBEAMXVL_REntries() const override;
};

// ---- embedded beams

class TMaterialXDataProviderEmbeddedBeam : public TMaterialXDataProviderStructural {
  QVX_MX_CLASS(TMaterialXDataProviderEmbeddedBeam, TMaterialXDataProviderStructural)

public:
  void RegisterInternalData() const override;
  virtual void RegisterEmbeddedBeamFSEPILP_REntries() const {}
  virtual void RegisterEmbeddedBeamFSEPILP_IEntries() const {}
  virtual void RegisterEmbeddedBeamFSEPXVL_REntries() const {}
  virtual void RegisterEmbeddedBeamEMBEAMN_IEntries() const {}
  virtual void RegisterEmbeddedBeamEMBEXVL_REntries() const {}
  virtual void RegisterEmbeddedBeamEMBEAMP_REntries() const {}

protected:
  void RegisterEmbeddedBeamFSEPILP_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterEmbeddedBeamFSEPILP_I(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterEmbeddedBeamFSEPXVL_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterEmbeddedBeamEMBEAMN_I(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterEmbeddedBeamEMBEXVL_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterEmbeddedBeamEMBEAMP_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
};

// The volume-pile blocks carry material values in 3D only, the plane-strain
// pile blocks in 2D only (zeros of their type in the other dimension); the
// numbering block is read in both.
class TMaterialXDataProviderEmbeddedBeam_Common : public TMaterialXDataProviderEmbeddedBeam {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderEmbeddedBeam_Common, TMaterialXDataProviderEmbeddedBeam)

public:
  void RegisterEmbeddedBeamFSEPILP_REntries() const override;
  void RegisterEmbeddedBeamFSEPILP_IEntries() const override;
  void RegisterEmbeddedBeamFSEPXVL_REntries() const override;
  void RegisterEmbeddedBeamEMBEAMN_IEntries() const override;
  void RegisterEmbeddedBeamEMBEXVL_REntries() const override;
  void RegisterEmbeddedBeamEMBEAMP_REntries() const override;
  // The stored cross section: user-defined 0, solid circle 1, circular tube 2,
  // solid square 3; "Unexpected predefined beam type: %s" for a rectangle.
  static TMXDataValueFunction GetBeamTypeFunction();
  // After the stored predefined section alone: "Diameter" for a circle or a
  // tube, "Width" for a square; the predefined beam type message otherwise.
  static TMXDataValueFunction GetBeamSizeFunction();
  // "MaterialType" as 1 (elastic), 2 (elastoplastic) or, in 2D only, 3 (M-kappa);
  // "Unexpected material type: %s" for any other.
  static TMXDataValueFunction Get2DMaterialTypeFunction();
  static TMXDataValueFunction Get3DMaterialTypeFunction();
};

class TMaterialXDataProviderEmbeddedBeam_Ep : public TMaterialXDataProviderEmbeddedBeam {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderEmbeddedBeam_Ep, TMaterialXDataProviderEmbeddedBeam)

public:
  void RegisterEmbeddedBeamFSEPXVL_REntries() const override;
  void RegisterEmbeddedBeamEMBEAMP_REntries() const override;
};

class TMaterialXDataProviderEmbeddedBeam_EpMK : public TMaterialXDataProviderEmbeddedBeam {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderEmbeddedBeam_EpMK, TMaterialXDataProviderEmbeddedBeam)

public:
  void RegisterEmbeddedBeamEMBEXVL_REntries() const override;
};

// ---- geogrids

class TMaterialXDataProviderGeogrid : public TMaterialXDataProviderStructural {
  QVX_MX_CLASS(TMaterialXDataProviderGeogrid, TMaterialXDataProviderStructural)

public:
  void RegisterInternalData() const override;
  virtual void RegisterGeogridParametersREntries() const {}
  virtual void RegisterGeogridExtraValuesREntries() const {}

protected:
  void RegisterGeogridParametersR(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterGeogridExtraValuesR(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
};

class TMaterialXDataProviderGeogrid_Common : public TMaterialXDataProviderGeogrid {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderGeogrid_Common, TMaterialXDataProviderGeogrid)

public:
  void RegisterGeogridExtraValuesREntries() const override;
  // "MaterialType" as the currency 1 (elastic), 2 (elastoplastic), 3 (N-epsilon)
  // or 4 (viscoelastic); EMaterialXDataProviderException "Unable to determine
  // the material type value (%s) for geogrid materials!" for any other.
  static TMXDataValueFunction GetMaterialTypeDataValueFunction();
};

// The entries the geogrid types share: NonVe all but the viscoelastic one,
// E_Ep the elastic and elastoplastic ones, Ep_Ve the elastoplastic and
// viscoelastic ones.
class TMaterialXDataProviderGeogrid_NonVe : public TMaterialXDataProviderGeogrid {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderGeogrid_NonVe, TMaterialXDataProviderGeogrid)

public:
  void RegisterGeogridParametersREntries() const override;
};

class TMaterialXDataProviderGeogrid_E_Ep : public TMaterialXDataProviderGeogrid {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderGeogrid_E_Ep, TMaterialXDataProviderGeogrid)

public:
  void RegisterGeogridParametersREntries() const override;
};

class TMaterialXDataProviderGeogrid_E : public TMaterialXDataProviderGeogrid {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderGeogrid_E, TMaterialXDataProviderGeogrid)

public:
  void RegisterGeogridParametersREntries() const override;
};

class TMaterialXDataProviderGeogrid_Ep_Ve : public TMaterialXDataProviderGeogrid {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderGeogrid_Ep_Ve, TMaterialXDataProviderGeogrid)

public:
  void RegisterGeogridParametersREntries() const override;
};

class TMaterialXDataProviderGeogrid_NEps : public TMaterialXDataProviderGeogrid {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderGeogrid_NEps, TMaterialXDataProviderGeogrid)

public:
  void RegisterGeogridParametersREntries() const override;
  void RegisterGeogridExtraValuesREntries() const override;
};

class TMaterialXDataProviderGeogrid_Ve : public TMaterialXDataProviderGeogrid {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderGeogrid_Ve, TMaterialXDataProviderGeogrid)

public:
  void RegisterGeogridParametersREntries() const override;
  void RegisterGeogridExtraValuesREntries() const override;
};

// ---- plates

class TMaterialXDataProviderPlate : public TMaterialXDataProviderStructural {
  QVX_MX_CLASS(TMaterialXDataProviderPlate, TMaterialXDataProviderStructural)

public:
  void RegisterInternalData() const override;
  virtual void RegisterPlateFSPLATP_IEntries() const {}
  virtual void RegisterPlateFSPLATP_REntries() const {}
  virtual void RegisterPlateMINDLIN_REntries() const {}
  virtual void RegisterPlatePLATXVL_REntries() const {}

protected:
  void RegisterPlateFSPLATP_I(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterPlateFSPLATP_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterPlateMINDLIN_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterPlatePLATXVL_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
};

// The shell blocks carry material values in 3D only, the Mindlin block in 2D
// only; the extra values serve both or one of them.
class TMaterialXDataProviderPlate_Common : public TMaterialXDataProviderPlate {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderPlate_Common, TMaterialXDataProviderPlate)

public:
  void RegisterPlateFSPLATP_IEntries() const override;
  void RegisterPlateFSPLATP_REntries() const override;
  void RegisterPlateMINDLIN_REntries() const override;
  void RegisterPlatePLATXVL_REntries() const override;
  // EA1 / ((StructNu + 1) * 2 * D2d), a double in EA1's quantity type per
  // length; 0 when the divisor is within 1e-12 of zero; "Unable to find the
  // user intrinsic property EA1 for specified material" without "EA1".
  static TMXDataValueFunction GetGRefValueFunction();
  // "MaterialType" as 1 (elastic), 2 (elastoplastic) or, in 2D only, 3 (M-kappa);
  // "Unexpected material type: %s" for any other.
  static TMXDataValueFunction Get2DMaterialTypeFunction();
  static TMXDataValueFunction Get3DMaterialTypeFunction();
};

class TMaterialXDataProviderPlate_E : public TMaterialXDataProviderPlate {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderPlate_E, TMaterialXDataProviderPlate)

public:
  void RegisterPlateMINDLIN_REntries() const override;
};

class TMaterialXDataProviderPlate_Ep : public TMaterialXDataProviderPlate {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderPlate_Ep, TMaterialXDataProviderPlate)

public:
  void RegisterPlateMINDLIN_REntries() const override;
  void RegisterPlatePLATXVL_REntries() const override;
};

class TMaterialXDataProviderPlate_EpMK : public TMaterialXDataProviderPlate {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderPlate_EpMK, TMaterialXDataProviderPlate)

public:
  void RegisterPlatePLATXVL_REntries() const override;
};

// ---- cables

class TMaterialXDataProviderCable : public TMaterialXDataProviderStructural {
  QVX_MX_CLASS(TMaterialXDataProviderCable, TMaterialXDataProviderStructural)

public:
  void RegisterInternalData() const override;
  virtual void RegisterCableCABLIPR_IEntries() const {}
  virtual void RegisterCableCABLRPR_REntries() const {}

protected:
  void RegisterCableCABLIPR_I(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterCableCABLRPR_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
};

class TMaterialXDataProviderCable_Common : public TMaterialXDataProviderCable {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderCable_Common, TMaterialXDataProviderCable)

public:
  void RegisterCableCABLIPR_IEntries() const override;
  void RegisterCableCABLRPR_REntries() const override;
};

class TMaterialXDataProviderCable_Ep : public TMaterialXDataProviderCable {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderCable_Ep, TMaterialXDataProviderCable)

public:
  void RegisterCableCABLRPR_REntries() const override;
};

// ---- discontinuities

class TMaterialXDataProviderDiscontinuity : public TMaterialXDataProviderStructural {
  // Its own class too (it is never registered).
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderDiscontinuity, TMaterialXDataProviderStructural)

public:
  void RegisterInternalData() const override;
  virtual void RegisterDiscontinuityDISCIPR_IEntries() const {}
  virtual void RegisterDiscontinuityDISCRPR_REntries() const {}

protected:
  void RegisterDiscontinuityDISCIPR_I(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
  void RegisterDiscontinuityDISCRPR_R(TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) const;
};

class TMaterialXDataProviderDiscontinuity_MC : public TMaterialXDataProviderDiscontinuity {
  QVX_MX_DATA_PROVIDER(TMaterialXDataProviderDiscontinuity_MC, TMaterialXDataProviderDiscontinuity)

public:
  void RegisterDiscontinuityDISCIPR_IEntries() const override;
  void RegisterDiscontinuityDISCRPR_REntries() const override;
};

// ---- collections

#define QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(Name)                                                \
  class Name : public TMaterialXDataProviderCollection {                                           \
    QVX_MX_CLASS(Name, TMaterialXDataProviderCollection)                                           \
                                                                                                   \
  public:                                                                                          \
    void DoEnumerateDataProviders(const TMaterialXDataProviderEnumProc& AEnumProc) const override; \
  };
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionAnchor_Elastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionAnchor_Elastoplastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionAnchor_ElastoplasticRes)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionBeam_Elastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionBeam_Elastoplastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionEmbeddedBeam_Elastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionEmbeddedBeam_Elastoplastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionEmbeddedBeam_ElastoplasticMK)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionGeogrid_Elastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionGeogrid_Elastoplastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionGeogrid_ElastoplasticNEps)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionGeogrid_Viscoelastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionPlate_Elastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionPlate_Elastoplastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionPlate_ElastoplasticMK)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionCable_Elastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionCable_Elastoplastic)
QVX_MX_STRUCTURAL_PROVIDER_COLLECTION(TMaterialXDataProviderCollectionDiscontinuity_MC)
#undef QVX_MX_STRUCTURAL_PROVIDER_COLLECTION

// Every concrete structural provider's functions, once.
void RegisterDataProvidersStructural();
// Every structural collection for its material class and type.
void RegisterDataProviderCollectionStructural();

}  // namespace qvx
