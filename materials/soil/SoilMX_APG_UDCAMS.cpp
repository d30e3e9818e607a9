#include "materials/soil/SoilMX_APG_UDCAMS.h"

#include "materials/soil/SoilMX_APG_NGIADP.h"

namespace qvx {

void TSoilMX_APG_UDCAMS::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                               const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_NGIADP>(AEnumProc);
}

void SoilMX_APG_Register_UDCAMS() {}

}  // namespace qvx
