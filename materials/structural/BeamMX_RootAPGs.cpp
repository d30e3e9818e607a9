#include "materials/structural/BeamMX_RootAPGs.h"

#include "materials/structural/StructMX_APGCollections.h"
#include "materials/structural/StructMX_APG_BeamCableProperties.h"
#include "materials/structural/StructMX_APG_BeamCableProperties_E.h"
#include "materials/structural/StructMX_APG_BeamProperties.h"
#include "materials/structural/StructMX_APG_Beam_EmbeddedBeam_Ep.h"
#include "materials/structural/StructMX_APG_Damping.h"
#include "materials/structural/StructMX_APG_Gamma.h"

namespace qvx {

void TBeamMX_RootAPG_Elastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Damping, TStructMX_APG_Gamma,
             TStructMX_APG_BeamCableProperties, TStructMX_APG_BeamProperties, TStructMX_APG_BeamCableProperties_E>(
      AEnumProc);
}

void TBeamMX_RootAPG_Elastoplastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                          const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Damping, TStructMX_APG_Gamma,
             TStructMX_APG_Beam_EmbeddedBeam_Ep, TStructMX_APG_BeamCableProperties_E>(AEnumProc);
}

void TBeamMX_RootAPG_NoMaterialModel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                            const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials>(AEnumProc);
}

}  // namespace qvx
