/*
 * Gives soils without a material model a fixed K0, so that reading "K0Primary" still yields a
 * number.
 */
#include "materials/soil/SoilMX_APG_NoMaterialDummy.h"

#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

void TSoilMX_APG_NoMaterialDummy_DerivedParametersConstructor::DoInitializeDeclarations() {
  TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedDoubleWithUnit(
      GetDeclarations(), "K0Primary", {ipkReadOnly}, qtDummy, [](TIPDouble*) { return 1234.0; }, nullptr, "K_0,x#");
}

void SoilMX_APG_Register_NoMaterialDummy() {
  // Registers the constructor directly, since the companion helper used by the other groups also
  // takes a persistent constructor and organizers.
  TMaterialXRegistries::RegisterMXParametersConstructor(
      APGClass<TSoilMX_APG_NoMaterialDummy>(), mxpctDerived,
      std::make_unique<TSoilMX_APG_NoMaterialDummy_DerivedParametersConstructor>());
}

}  // namespace qvx
