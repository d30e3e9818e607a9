// The root groups of cables: one per material type, each naming the
// groups a material of that type consists of (no companions).
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// TStructMX_APG_BeamCableProperties, TStructMX_APG_BeamCableProperties_E, TStructMX_APG_Spacing,
// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Cable.
class TCableMX_RootAPG_Elastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TCableMX_RootAPG_Elastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_BeamCableProperties,
// TStructMX_APG_BeamCableProperties_E, TStructMX_APG_Spacing, TStructMX_APG_Cable, TStructMX_APG_Cable_Ep.
class TCableMX_RootAPG_Elastoplastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TCableMX_RootAPG_Elastoplastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials.
class TCableMX_RootAPG_NoMaterialModel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TCableMX_RootAPG_NoMaterialModel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
