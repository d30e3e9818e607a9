#include "materials/soil/CommonMX_APG_ClientGeometry.h"

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"

namespace qvx {

namespace commonmx_apg_clientgeometry {
constexpr TMXDerivedPlacementRow kPlacements[] = {{"Global", "ClientGeometry"}};
}  // namespace commonmx_apg_clientgeometry

void TCommonMX_APG_ClientGeometry_DerivedParametersConstructor::DoInitializeDeclarations() {
  AddDerivedTypedEnumeration<TMXCommon_ClientGeometry>(
      "ClientGeometry", {ipkReadOnly, ipkNotPublished}, "Client geometry",
      TCMXParametersConstructorFunctions::ClientGeometryGetter(), nullptr);
}

void TCommonMX_APG_ClientGeometry_DerivedParametersOrganizer::DoEnumerateRegisteredParameters(
    const TEnumRegisteredParametersProc& AEnumProc) const {
  EnumerateDerivedPlacements(commonmx_apg_clientgeometry::kPlacements, AEnumProc);
}

void CommonMX_APG_Register_ClientGeometry() {
  TMaterialXRegistries::RegisterMXParametersConstructor(
      APGClass<TCommonMX_APG_ClientGeometry>(), mxpctDerived,
      std::make_unique<TCommonMX_APG_ClientGeometry_DerivedParametersConstructor>());
  TMaterialXRegistries::RegisterMXParametersOrganizer(
      APGClass<TCommonMX_APG_ClientGeometry>(), mxpctDerived,
      &TCommonMX_APG_ClientGeometry_DerivedParametersOrganizer::StaticClassType());
}

}  // namespace qvx
