#include "materials/structural/GeogridMX_RootAPGs.h"

#include "materials/structural/StructMX_APGCollections.h"
#include "materials/structural/StructMX_APG_Geogrid_E_Ep.h"
#include "materials/structural/StructMX_APG_Geogrid_EpNEps.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_Ep_Ve.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_NonVe.h"
#include "materials/structural/StructMX_APG_Geogrid_Ve.h"
#include "materials/structural/StructMX_APG_Thermal.h"

namespace qvx {

void TGeogridMX_RootAPG_Elastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                       const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Geogrid_Plate_NonVe,
             TStructMX_APG_Geogrid_E_Ep>(AEnumProc);
}

void TGeogridMX_RootAPG_Elastoplastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                             const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Geogrid_Plate_NonVe,
             TStructMX_APG_Geogrid_Plate_Ep_Ve, TStructMX_APG_Geogrid_E_Ep>(AEnumProc);
}

void TGeogridMX_RootAPG_ElastoplasticNEps::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Geogrid_EpNEps>(
      AEnumProc);
}

void TGeogridMX_RootAPG_Viscoelastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                            const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Geogrid_Plate_Ep_Ve,
             TStructMX_APG_Geogrid_Ve>(AEnumProc);
}

void TGeogridMX_RootAPG_NoMaterialModel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                               const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal>(AEnumProc);
}

}  // namespace qvx
