// The root groups of embedded beams: one per material type, each naming the
// groups a material of that type consists of (no companions).
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_EmbeddedBeamProperties, TStructMX_APG_Damping,
// TStructMX_APG_Gamma, TStructMX_APG_Spacing, TStructMX_APG_BeamCableProperties_E.
class TEmbeddedBeamMX_RootAPG_Elastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TEmbeddedBeamMX_RootAPG_Elastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_EmbeddedBeamProperties, TStructMX_APG_Damping,
// TStructMX_APG_Gamma, TStructMX_APG_Spacing, TStructMX_APG_EmbeddedBeam_Ep, TStructMX_APG_Beam_EmbeddedBeam_Ep,
// TStructMX_APG_BeamCableProperties_E.
class TEmbeddedBeamMX_RootAPG_Elastoplastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TEmbeddedBeamMX_RootAPG_Elastoplastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_EmbeddedBeamProperties, TStructMX_APG_Damping,
// TStructMX_APG_Gamma, TStructMX_APG_Spacing, TStructMX_APG_EmbeddedBeam_EpMK_E, TStructMX_APG_EmbeddedBeam_Plate_EpMK.
class TEmbeddedBeamMX_RootAPG_ElastoplasticMK : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TEmbeddedBeamMX_RootAPG_ElastoplasticMK, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
  // M-kappa embedded beams exist in 2D models only.
  static bool IsAvailableIn3D(const TMXAssociatedParameterGroupClass&) { return false; }
};

// TStructMX_APGCollection_AllStructuralMaterials.
class TEmbeddedBeamMX_RootAPG_NoMaterialModel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TEmbeddedBeamMX_RootAPG_NoMaterialModel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
