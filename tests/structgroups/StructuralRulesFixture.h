// A structural material's rules in a 2D or a 3D client (the test's parameter):
// the structural groups registered, materials made in an object manager of the
// test, and short names for reading and writing their properties.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/StructuralMaterialsX.h"

namespace qvx::test {

struct StructuralRulesTest : testing::TestWithParam<TMaterialXClientGeometryType> {
  using T = TMaterialXTools;
  ScopedStructuralMaterialsX Structurals{GetParam()};
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  QvxPtr<TQvxMaterialX> Make(const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType) {
    return MakeStructuralMaterialX(AClass, AType, {}, &Manager);
  }
  static double Shown(TQvxMaterialX* AMaterial, const char* AName) {
    return T::GetUserPropertyValueFrom(AMaterial, AName);
  }
  static double Stored(TQvxMaterialX* AMaterial, const char* AName) {
    return T::GetInternalPropertyValueFrom(AMaterial, AName);
  }
  static void Type(TQvxMaterialX* AMaterial, const char* AName, double AValue) {
    T::SetUserPropertyValueFrom(AMaterial, AName, AValue);
  }
  static void Isotropic(TQvxMaterialX* AMaterial, bool AOn) {
    T::SetUserPropertyValueFrom(AMaterial, "Isotropic", TValue::FromBoolean(AOn));
  }
  static bool Visible(TQvxMaterialX* AMaterial, const char* AName) {
    return T::GetUserPropertyFrom(AMaterial, AName)->IsPublished();
  }
  static bool Editable(TQvxMaterialX* AMaterial, const char* AName) {
    return !T::GetUserPropertyFrom(AMaterial, AName)->ReadOnly();
  }
  bool Is3D() const { return GetParam() == mxcgt3D; }
};

}  // namespace qvx::test
