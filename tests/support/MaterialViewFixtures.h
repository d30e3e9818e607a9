// Materials as a project holds them, for the tests of the material views:
// their derived values may ask the project for gravity, the water's weight
// and their identification number, which the query function here answers
// (9.81, 10 and the number given).
//
//   test::ScopedSoilMaterialsX soils;
//   QvxPtr<TQvxMaterialX> clay = MakeProjectSoilX(mxsmmSoftSoil, "Clay", 3);
#pragma once

#include <cstdint>
#include <string>

#include "materials/framework/core/QvxMaterialX.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx::test {

// The project's answers for a material of that identification number.
inline TPropertyQueryFunc ProjectQuery(std::int64_t AIdentificationNumber) {
  return [AIdentificationNumber](const std::string& AName) {
    if (AName == "Gravity") return TValue::FromDouble(9.81);
    if (AName == "WaterWeight") return TValue::FromDouble(10.0);
    if (AName == "IdentificationNumber") return TValue::FromInteger(AIdentificationNumber);
    return TValue();
  };
}

inline QvxPtr<TQvxMaterialX> MakeProjectSoilX(TMXSoil_MaterialModel AModel, const std::string& AName,
                                              std::int64_t AIdentificationNumber = 1) {
  QvxPtr<TQvxMaterialX> material = MakeSoilMaterialX(AModel, {}, nullptr, AName);
  material->SetPropertyQueryFunc(ProjectQuery(AIdentificationNumber));
  return material;
}

}  // namespace qvx::test
