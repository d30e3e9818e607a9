#include "materials/structural/providers/MaterialXDataProviderSoilFunctions.h"

#include <cmath>

#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProvidersSoil.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

using T = TMaterialXTools;

constexpr double kZeroTolerance = 1e-12;

}  // namespace

TMXDataValueFunction TMaterialXDataProviderSoilFunctions::GetGRefValueForMCCForProlayR() {
  return [](TQvxObject* AObject) {
    const double e = T::GetUserPropertyValueFrom(AObject, "eInit");
    const double kappa = T::GetUserPropertyValueFrom(AObject, "kappa");
    const double nu = T::GetUserPropertyValueFrom(AObject, "MCCNuUr");
    const double kappaModified = kappa / (e + 1.0);
    const double divisor = kappaModified * 2.0 * (nu + 1.0);
    // NaN compares false: a NaN input passes through as NaN.
    if (std::fabs(divisor) <= kZeroTolerance)
      throw EMaterialXDataProviderSoilFunctions(
          Format("Unable to calculate the parameter %s for material. Division by zero!", {std::string("G_ref#")}));
    return soil_provider_values::DoubleIn((1.0 - 2.0 * nu) * 300000.0 / divisor, qtPressure);
  };
}

TMXDataValueFunction TMaterialXDataProviderSoilFunctions::GetAlpha2ValueForProlayR(
    const std::string& AIntrinsicPropertyName) {
  return [AIntrinsicPropertyName](TQvxObject* AObject) {
    TQvxIntrinsicProperty* property = materialx_data_provider_detail::InternalOrRaise(AObject, AIntrinsicPropertyName);
    TValueWithQuantityType result = TValueWithQuantityType::Create(property);
    if (MaterialXClient().GeometryType() != mxcgt3D) {
      result.Value = TValue::FromDouble(90.0);
      result.Kind = mxdvkDouble;
    }
    return result;
  };
}

TMXDataValueFunction TMaterialXDataProviderSoilFunctions::GetGurFunctionForProlayR(
    const std::string& ANuIntrinsicPropertyName, const std::string& APrefIntrinsicPropertyName) {
  return [ANuIntrinsicPropertyName, APrefIntrinsicPropertyName](TQvxObject* AObject) {
    const double kappaModified = T::GetUserPropertyValueFrom(AObject, "kappaModified");
    const double nu = T::GetUserPropertyValueFrom(AObject, ANuIntrinsicPropertyName);
    const double pRef = T::GetUserPropertyValueFrom(AObject, APrefIntrinsicPropertyName);
    const double divisor = kappaModified * 2.0 * (nu + 1.0);
    // A zero divisor gives 0, as the other reference moduli do.
    const double value = std::fabs(divisor) <= kZeroTolerance ? 0.0 : 3.0 * pRef * (1.0 - 2.0 * nu) / divisor;
    return soil_provider_values::DoubleIn(value, qtPressure);
  };
}

}  // namespace qvx
