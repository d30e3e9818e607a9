// The root groups of plates: one per material type, each naming the
// groups a material of that type consists of (no companions).
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Damping,
// TStructMX_APG_Geogrid_Plate_NonVe, TStructMX_APG_Geogrid_Plate_EA, TStructMX_APG_Gamma,
// TStructMX_APG_PlateProperties, TStructMX_APG_Plate_E_Ep.
class TPlateMX_RootAPG_Elastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TPlateMX_RootAPG_Elastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Damping,
// TStructMX_APG_Geogrid_Plate_NonVe, TStructMX_APG_Gamma, TStructMX_APG_Geogrid_Plate_EA,
// TStructMX_APG_PlateProperties, TStructMX_APG_Plate_Ep, TStructMX_APG_Geogrid_Plate_Ep_Ve, TStructMX_APG_Plate_E_Ep.
class TPlateMX_RootAPG_Elastoplastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TPlateMX_RootAPG_Elastoplastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Damping,
// TStructMX_APG_Geogrid_Plate_NonVe, TStructMX_APG_Geogrid_Plate_EA, TStructMX_APG_PlateProperties,
// TStructMX_APG_EmbeddedBeam_Plate_EpMK, TStructMX_APG_Plate_EpMK.
class TPlateMX_RootAPG_ElastoplasticMK : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TPlateMX_RootAPG_ElastoplasticMK, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials.
class TPlateMX_RootAPG_NoMaterialModel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TPlateMX_RootAPG_NoMaterialModel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
