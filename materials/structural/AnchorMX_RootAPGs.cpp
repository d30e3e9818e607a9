#include "materials/structural/AnchorMX_RootAPGs.h"

#include "materials/structural/StructMX_APGCollections.h"
#include "materials/structural/StructMX_APG_AnchorProperties.h"
#include "materials/structural/StructMX_APG_Anchor_EpRes.h"
#include "materials/structural/StructMX_APG_Anchor_Ep_EpRes.h"
#include "materials/structural/StructMX_APG_Spacing.h"
#include "materials/structural/StructMX_APG_Thermal.h"

namespace qvx {

void TAnchorMX_RootAPG_Elastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Spacing,
             TStructMX_APG_AnchorProperties>(AEnumProc);
}

void TAnchorMX_RootAPG_Elastoplastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                            const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Spacing,
             TStructMX_APG_Anchor_Ep_EpRes, TStructMX_APG_AnchorProperties>(AEnumProc);
}

void TAnchorMX_RootAPG_ElastoplasticWithResidualStrength::DoEnumAPGDependencies(
    const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Spacing,
             TStructMX_APG_Anchor_Ep_EpRes, TStructMX_APG_Anchor_EpRes, TStructMX_APG_AnchorProperties>(AEnumProc);
}

void TAnchorMX_RootAPG_NoMaterialModel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                              const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal>(AEnumProc);
}

}  // namespace qvx
