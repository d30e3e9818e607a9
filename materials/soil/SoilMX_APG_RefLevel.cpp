#include "materials/soil/SoilMX_APG_RefLevel.h"

namespace qvx {

void TSoilMX_APG_RefLevel::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                 const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
}

void SoilMX_APG_Register_RefLevel() {}

}  // namespace qvx
