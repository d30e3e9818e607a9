// The root groups of geogrids: one per material type, each naming the
// groups a material of that type consists of (no companions).
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Geogrid_Plate_NonVe,
// TStructMX_APG_Geogrid_E_Ep.
class TGeogridMX_RootAPG_Elastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TGeogridMX_RootAPG_Elastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Geogrid_Plate_NonVe,
// TStructMX_APG_Geogrid_Plate_Ep_Ve, TStructMX_APG_Geogrid_E_Ep.
class TGeogridMX_RootAPG_Elastoplastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TGeogridMX_RootAPG_Elastoplastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Geogrid_EpNEps.
class TGeogridMX_RootAPG_ElastoplasticNEps : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TGeogridMX_RootAPG_ElastoplasticNEps, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Geogrid_Plate_Ep_Ve,
// TStructMX_APG_Geogrid_Ve.
class TGeogridMX_RootAPG_Viscoelastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TGeogridMX_RootAPG_Viscoelastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal.
class TGeogridMX_RootAPG_NoMaterialModel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TGeogridMX_RootAPG_NoMaterialModel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
