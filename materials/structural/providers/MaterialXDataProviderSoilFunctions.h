// Value functions that only the soil data providers need: the reference shear
// modulus of modified Cam-Clay, the second jointed-rock plane's angle (fixed
// at 90 degrees in plane strain) and the unloading shear modulus from the
// modified swelling index. Like the general functions they capture their
// arguments only and read the material's current properties when called;
// their failures are raised then, never when they are made.
#pragma once

#include <string>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EMaterialXDataProviderSoilFunctions, Exception);

class TMaterialXDataProviderSoilFunctions {
public:
  // (1 - 2 nu) * 300000 / (kappa* * 2 * (nu + 1)), kappa* = "kappa" / ("eInit" + 1),
  // nu = "MCCNuUr" (user values), a double in qtPressure;
  // EMaterialXDataProviderSoilFunctions "Unable to calculate the parameter
  // G_ref# for material. Division by zero!" when the divisor is within 1e-12 of zero.
  static TMXDataValueFunction GetGRefValueForMCCForProlayR();
  // In 3D the stored property's own value, in 2D the double 90.0; both with the
  // quantity type of its declaration. EMaterialXDataProviderException "Unable
  // to find the internal intrinsic property %s for specified material" without it.
  static TMXDataValueFunction GetAlpha2ValueForProlayR(const std::string& AIntrinsicPropertyName);
  // 3 * p * (1 - 2 nu) / (kappa* * 2 * (nu + 1)) of the user values
  // "kappaModified", ANuIntrinsicPropertyName and APrefIntrinsicPropertyName (read
  // in that order), a double in qtPressure; 0 when the divisor is within 1e-12 of zero.
  static TMXDataValueFunction GetGurFunctionForProlayR(const std::string& ANuIntrinsicPropertyName,
                                                       const std::string& APrefIntrinsicPropertyName);
};

}  // namespace qvx
