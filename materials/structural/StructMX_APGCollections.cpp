#include "materials/structural/StructMX_APGCollections.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"
#include "materials/structural/StructMX_APG_MaterialSet.h"

namespace qvx {

void TStructMX_APGCollection_AllStructuralMaterials::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                                           const TMX_APG_EnumerationProc& AEnumProc) {
  NameGroups<TStructMX_APG_MaterialSet, TCommonMX_APG_ClientGeometry>(AEnumProc);
}

}  // namespace qvx
