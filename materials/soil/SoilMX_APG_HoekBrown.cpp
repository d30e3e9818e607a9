#include "materials/soil/SoilMX_APG_HoekBrown.h"

#include "materials/soil/SoilMX_APG_Initial.h"
#include "materials/soil/SoilMX_APG_Intrinsic.h"
#include "materials/soil/SoilMX_APG_Tension.h"

namespace qvx {

void TSoilMX_APG_HoekBrown::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass& Self,
                                                  const TMX_APG_EnumerationProc& AEnumProc) {
  inherited::DoEnumAPGDependencies(Self, AEnumProc);
  NameGroups<TSoilMX_APG_Initial, TSoilMX_APG_Intrinsic, TSoilMX_APG_Tension>(AEnumProc);
}

void SoilMX_APG_Register_HoekBrown() {}

}  // namespace qvx
