/*
 * Expresses the primary K0 as a case of the inherited selector-dependent declaration, so only the
 * names, the manual selector value, the automatic getter and the setter are supplied here.
 */
#include "materials/framework/core/SoilMaterialXParametersConstructor.h"

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"

namespace qvx {

TQvxIntrinsicPropertyDeclaration* TSMXParametersConstructor::AddK0PrimaryDeclaration(TGetIPDoubleValue AGetValue) {
  return AddSelectorDependentDeclaration<TMXSoil_AutoOrManualMethod>(
      "K0Primary", {}, "K_0,x#", "K0Determination", mxsamManual, "K0PrimaryDirect", std::move(AGetValue),
      TSMXParametersConstructorFunctions::K0XSetter(), nullptr, true);
}

}  // namespace qvx
