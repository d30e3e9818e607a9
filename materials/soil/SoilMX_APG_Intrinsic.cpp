#include "materials/soil/SoilMX_APG_Intrinsic.h"

#include "materials/soil/CommonMX_APG_ClientGeometry.h"

namespace qvx {

void TSoilMX_APG_Intrinsic::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TCommonMX_APG_ClientGeometry>(AEnumProc);
}

void SoilMX_APG_Register_Intrinsic() {}

}  // namespace qvx
