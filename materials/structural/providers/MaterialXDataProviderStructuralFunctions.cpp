#include "materials/structural/providers/MaterialXDataProviderStructuralFunctions.h"

#include <cmath>

#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Enum.h"
#include "runtime/Format.h"

namespace qvx {

namespace provider_detail = materialx_data_provider_detail;

TMXDataValueFunction TMaterialXDataProviderStructuralFunctions::GetDimensionDependentValueGetterFunction(
    const TMXDataValueFunction& A2DGetterFunction, const TMXDataValueFunction& A3DGetterFunction) {
  return [A2DGetterFunction, A3DGetterFunction](TQvxObject* AObject) {
    const TMaterialXClientGeometryType geometry = MaterialXClient().GeometryType();
    if (geometry == mxcgt2D) return A2DGetterFunction(AObject);
    if (geometry == mxcgt3D) return A3DGetterFunction(AObject);
    throw EMaterialXDataProviderStructuralFunctions(
        Format("Unable to resolve the getter function for main product ID of %s", {std::string(EnumName(geometry))}));
  };
}

TMXDataValueFunction TMaterialXDataProviderStructuralFunctions::GetIPDividedBySpacingDataValueFunction(
    const std::string& AIPName) {
  return [AIPName](TQvxObject* AObject) {
    TQvxIntrinsicProperty* property = provider_detail::UserOrRaise(AObject, AIPName);
    const double spacing = TMaterialXTools::GetUserPropertyValueFrom(AObject, "LSpacing");
    if (std::fabs(spacing) <= 1e-12)
      throw EMaterialXDataProviderException(
          Format("Unable to calculate the parameter %s for material. Division by zero!", {AIPName}));
    const auto* withUnit = materialx_tools_detail::As<TIPDoubleWithUnit>(property);
    const TQuantityType quantity = GetQuantityTypePerLength(withUnit ? withUnit->GetQuantityType() : qtDummy);
    auto* scalar = materialx_tools_detail::As<TIPDouble>(property);
    if (!scalar) throw EInvalidCast("Invalid class typecast");
    return TValueWithQuantityType::Create(TValue::FromDouble(scalar->GetValue() / spacing), quantity, mxdvkDouble);
  };
}

TMXDataValueFunction TMaterialXDataProviderStructuralFunctions::GetWBasedOnCriticalDirectionFunction() {
  return [](TQvxObject* AObject) {
    const auto direction =
        TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_CriticalDirection>(AObject, "CriticalDirection");
    std::string name;
    if (direction == mxscdLocalDirection2) name = "W2";
    else if (direction == mxscdLocalDirection3) name = "W3";
    else
      throw EMaterialXDataProviderException(
          Format("Unexpected critical direction type: %s", {std::to_string(static_cast<int>(direction))}));
    TQvxIntrinsicProperty* property = provider_detail::UserOrRaise(AObject, name);
    auto* withUnit = materialx_tools_detail::As<TIPDoubleWithUnit>(property);
    if (!withUnit) throw EInvalidCast("Invalid class typecast");
    return TValueWithQuantityType::Create(TIntrinsicPropertyTools::GetValueAsTValue(property),
                                          withUnit->GetQuantityType(), mxdvkDouble);
  };
}

}  // namespace qvx
