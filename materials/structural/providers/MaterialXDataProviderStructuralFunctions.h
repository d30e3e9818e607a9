// Value functions the structural data providers need beyond the general ones:
// a choice by the client's geometry (asked at every evaluation, so a function
// made in 2D answers for 3D once the client says 3D), a derived property per
// unit of out-of-plane spacing and the section modulus about the critical
// local axis. Like the general functions they capture their arguments only and
// read the material's current properties when called.
#pragma once

#include <string>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EMaterialXDataProviderStructuralFunctions, Exception);

class TMaterialXDataProviderStructuralFunctions {
public:
  // A2DGetterFunction for a 2D client, A3DGetterFunction for a 3D one;
  // EMaterialXDataProviderStructuralFunctions "Unable to resolve the getter
  // function for main product ID of %s" (the geometry's name) otherwise.
  static TMXDataValueFunction GetDimensionDependentValueGetterFunction(const TMXDataValueFunction& A2DGetterFunction,
                                                                       const TMXDataValueFunction& A3DGetterFunction);
  // The derived property over the derived "LSpacing", a double with the
  // property's quantity type per length; EMaterialXDataProviderException
  // "Unable to calculate the parameter %s for material. Division by zero!" for
  // a spacing within 1e-12 of zero, "Unable to find the user intrinsic property
  // %s for specified material" when the property is missing.
  static TMXDataValueFunction GetIPDividedBySpacingDataValueFunction(const std::string& AIPName);
  // The derived "W2" or "W3" after the stored "CriticalDirection".
  static TMXDataValueFunction GetWBasedOnCriticalDirectionFunction();
  // The function in 2D, a zero of T with qtDummy in 3D (and the other way round).
  template <class T>
  static TMXDataValueFunction Get2DOnlyValueGetterFunction(const TMXDataValueFunction& A2DGetterFunction) {
    return GetDimensionDependentValueGetterFunction(
        A2DGetterFunction, TMaterialXDataProviderFunctions::GetConstantValueFunction<T>(T{}, qtDummy));
  }
  template <class T>
  static TMXDataValueFunction Get3DOnlyValueGetterFunction(const TMXDataValueFunction& A3DGetterFunction) {
    return GetDimensionDependentValueGetterFunction(
        TMaterialXDataProviderFunctions::GetConstantValueFunction<T>(T{}, qtDummy), A3DGetterFunction);
  }
};

}  // namespace qvx
