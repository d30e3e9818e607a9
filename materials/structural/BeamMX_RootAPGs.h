// The root groups of beams: one per material type, each naming the
// groups a material of that type consists of (no companions).
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Damping, TStructMX_APG_Gamma,
// TStructMX_APG_BeamCableProperties, TStructMX_APG_BeamProperties, TStructMX_APG_BeamCableProperties_E.
class TBeamMX_RootAPG_Elastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TBeamMX_RootAPG_Elastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Damping, TStructMX_APG_Gamma,
// TStructMX_APG_Beam_EmbeddedBeam_Ep, TStructMX_APG_BeamCableProperties_E.
class TBeamMX_RootAPG_Elastoplastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TBeamMX_RootAPG_Elastoplastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials.
class TBeamMX_RootAPG_NoMaterialModel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TBeamMX_RootAPG_NoMaterialModel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
