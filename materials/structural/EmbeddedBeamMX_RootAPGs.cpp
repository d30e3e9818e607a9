#include "materials/structural/EmbeddedBeamMX_RootAPGs.h"

#include "materials/structural/StructMX_APGCollections.h"
#include "materials/structural/StructMX_APG_BeamCableProperties_E.h"
#include "materials/structural/StructMX_APG_Beam_EmbeddedBeam_Ep.h"
#include "materials/structural/StructMX_APG_Damping.h"
#include "materials/structural/StructMX_APG_EmbeddedBeamProperties.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_Ep.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_EpMK_E.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"
#include "materials/structural/StructMX_APG_Gamma.h"
#include "materials/structural/StructMX_APG_Spacing.h"

namespace qvx {

void TEmbeddedBeamMX_RootAPG_Elastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                            const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_EmbeddedBeamProperties,
             TStructMX_APG_Damping, TStructMX_APG_Gamma, TStructMX_APG_Spacing, TStructMX_APG_BeamCableProperties_E>(
      AEnumProc);
}

void TEmbeddedBeamMX_RootAPG_Elastoplastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                  const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_EmbeddedBeamProperties,
             TStructMX_APG_Damping, TStructMX_APG_Gamma, TStructMX_APG_Spacing, TStructMX_APG_EmbeddedBeam_Ep,
             TStructMX_APG_Beam_EmbeddedBeam_Ep, TStructMX_APG_BeamCableProperties_E>(AEnumProc);
}

void TEmbeddedBeamMX_RootAPG_ElastoplasticMK::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_EmbeddedBeamProperties,
             TStructMX_APG_Damping, TStructMX_APG_Gamma, TStructMX_APG_Spacing, TStructMX_APG_EmbeddedBeam_EpMK_E,
             TStructMX_APG_EmbeddedBeam_Plate_EpMK>(AEnumProc);
}

void TEmbeddedBeamMX_RootAPG_NoMaterialModel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials>(AEnumProc);
}

}  // namespace qvx
