// The root groups of anchors: one per material type, each naming the
// groups a material of that type consists of (no companions).
#pragma once

#include "materials/structural/StructMXGroupPattern.h"

namespace qvx {

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Spacing,
// TStructMX_APG_AnchorProperties.
class TAnchorMX_RootAPG_Elastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TAnchorMX_RootAPG_Elastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Spacing,
// TStructMX_APG_Anchor_Ep_EpRes, TStructMX_APG_AnchorProperties.
class TAnchorMX_RootAPG_Elastoplastic : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TAnchorMX_RootAPG_Elastoplastic, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal, TStructMX_APG_Spacing,
// TStructMX_APG_Anchor_Ep_EpRes, TStructMX_APG_Anchor_EpRes, TStructMX_APG_AnchorProperties.
class TAnchorMX_RootAPG_ElastoplasticWithResidualStrength : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TAnchorMX_RootAPG_ElastoplasticWithResidualStrength, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

// TStructMX_APGCollection_AllStructuralMaterials, TStructMX_APG_Thermal.
class TAnchorMX_RootAPG_NoMaterialModel : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TAnchorMX_RootAPG_NoMaterialModel, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                    const TMX_APG_EnumerationProc& AEnumProc);
};

}  // namespace qvx
