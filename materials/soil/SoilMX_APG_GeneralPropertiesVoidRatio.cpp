#include "materials/soil/SoilMX_APG_GeneralPropertiesVoidRatio.h"

namespace qvx {

void TSoilMX_APG_GeneralPropertiesVoidRatio::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                                   const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
}

void SoilMX_APG_Register_GeneralPropertiesVoidRatio() {}

}  // namespace qvx
