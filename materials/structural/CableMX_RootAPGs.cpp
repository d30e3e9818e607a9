#include "materials/structural/CableMX_RootAPGs.h"

#include "materials/structural/StructMX_APGCollections.h"
#include "materials/structural/StructMX_APG_BeamCableProperties.h"
#include "materials/structural/StructMX_APG_BeamCableProperties_E.h"
#include "materials/structural/StructMX_APG_Cable.h"
#include "materials/structural/StructMX_APG_Cable_Ep.h"
#include "materials/structural/StructMX_APG_Spacing.h"

namespace qvx {

void TCableMX_RootAPG_Elastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APG_BeamCableProperties, TStructMX_APG_BeamCableProperties_E, TStructMX_APG_Spacing,
             TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Cable>(AEnumProc);
}

void TCableMX_RootAPG_Elastoplastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_BeamCableProperties,
             TStructMX_APG_BeamCableProperties_E, TStructMX_APG_Spacing, TStructMX_APG_Cable, TStructMX_APG_Cable_Ep>(
      AEnumProc);
}

void TCableMX_RootAPG_NoMaterialModel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                             const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials>(AEnumProc);
}

}  // namespace qvx
