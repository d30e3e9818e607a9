#include "materials/structural/PlateMX_RootAPGs.h"

#include "materials/structural/StructMX_APGCollections.h"
#include "materials/structural/StructMX_APG_Damping.h"
#include "materials/structural/StructMX_APG_EmbeddedBeam_Plate_EpMK.h"
#include "materials/structural/StructMX_APG_Gamma.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_EA.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_Ep_Ve.h"
#include "materials/structural/StructMX_APG_Geogrid_Plate_NonVe.h"
#include "materials/structural/StructMX_APG_PlateProperties.h"
#include "materials/structural/StructMX_APG_Plate_E_Ep.h"
#include "materials/structural/StructMX_APG_Plate_Ep.h"
#include "materials/structural/StructMX_APG_Plate_EpMK.h"
#include "materials/structural/StructMX_APG_Thermal.h"

namespace qvx {

void TPlateMX_RootAPG_Elastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                     const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Damping,
             TStructMX_APG_Geogrid_Plate_NonVe, TStructMX_APG_Geogrid_Plate_EA, TStructMX_APG_Gamma,
             TStructMX_APG_PlateProperties, TStructMX_APG_Plate_E_Ep>(AEnumProc);
}

void TPlateMX_RootAPG_Elastoplastic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Damping,
             TStructMX_APG_Geogrid_Plate_NonVe, TStructMX_APG_Gamma, TStructMX_APG_Geogrid_Plate_EA,
             TStructMX_APG_PlateProperties, TStructMX_APG_Plate_Ep, TStructMX_APG_Geogrid_Plate_Ep_Ve,
             TStructMX_APG_Plate_E_Ep>(AEnumProc);
}

void TPlateMX_RootAPG_ElastoplasticMK::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                             const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Damping,
             TStructMX_APG_Geogrid_Plate_NonVe, TStructMX_APG_Geogrid_Plate_EA, TStructMX_APG_PlateProperties,
             TStructMX_APG_EmbeddedBeam_Plate_EpMK, TStructMX_APG_Plate_EpMK>(AEnumProc);
}

void TPlateMX_RootAPG_NoMaterialModel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                             const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APGCollection_AllStructuralMaterials>(AEnumProc);
}

}  // namespace qvx
