// A test beam group that binds the beam section closures of the structural
// derived parameters to test stored parameters (namespace
// qvx::test::mxstruct), so that they are tested before the structural
// parameter groups exist:
//
//   BeamMaterialFixture f;             // registries for the test, one beam
//   f.Section(mxspcstSolidRectangularBeam, 0, 0, 0.6, 0.3);
//   f.Shown("I3");                     // 0.0054
//
// Stored: "CrossSectionType", "PredefinedCrossSectionType",
// "CriticalDirection", "Diameter", "Thickness", "Height", "Width",
// "YieldStress" and the direct section values "ADirect", "I2Direct",
// "I3Direct", "W2Direct", "W3Direct". Derived: "A", "I2", "I3", "W2", "W3"
// (computed for a predefined section, the direct value for a user-defined one),
// the equivalent section, "YieldStress" and the equivalent capacities.
#pragma once

#include <memory>
#include <string>

#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx::test::mxstruct {

using SMF = TStructMXParametersConstructorFunctions;
using H = TQvxIntrinsicPropertyDeclarationListHelper;

inline std::unique_ptr<mxcons::TScriptedConstructor> BeamPersistentConstructor() {
  return std::make_unique<mxcons::TScriptedConstructor>(
      "TBeamTestPersistent", nullptr, [](mxcons::TScriptedConstructor& c) {
        TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
        mxcons::AddStoredEnumeration<TMXStructural_CrossSectionType>(list, "CrossSectionType", "Cross section type");
        mxcons::AddStoredEnumeration<TMXStructural_PredefinedCrossSectionType>(list, "PredefinedCrossSectionType",
                                                                               "Predefined cross section type");
        mxcons::AddStoredEnumeration<TMXStructural_CriticalDirection>(list, "CriticalDirection", "Critical direction");
        for (const char* name : {"Diameter", "Thickness", "Height", "Width", "YieldStress", "ADirect", "I2Direct",
                                 "I3Direct", "W2Direct", "W3Direct"})
          H::AddDoubleWithUnit(list, name, {}, 0.0, 0.0, qtDummy, name);
      });
}

inline std::unique_ptr<mxcons::TScriptedConstructor> BeamDerivedConstructor(TMXParametersConstructor* APersistent) {
  return std::make_unique<mxcons::TScriptedConstructor>(
      "TBeamTestDerived", APersistent, [](mxcons::TScriptedConstructor& c) {
        TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
        const std::pair<const char*, TGetIPDoubleValue> sections[] = {{"A", SMF::AGetter()},
                                                                      {"I2", SMF::I2Getter()},
                                                                      {"I3", SMF::I3Getter()},
                                                                      {"W2", SMF::W2Getter()},
                                                                      {"W3", SMF::W3Getter()}};
        for (const auto& [name, getter] : sections)
          c.AddSelectorDependentDeclaration<TMXStructural_CrossSectionType>(
              name, {}, name, "CrossSectionType", mxscstUserDefined, std::string(name) + "Direct", getter, nullptr,
              nullptr, false);
        c.AddInterfaceTo("YieldStress", {}, {});
        const std::pair<const char*, TGetIPDoubleValue> derived[] = {
            {"H2eq", SMF::H2eqGetter()}, {"H3eq", SMF::H3eqGetter()},   {"Aeq", SMF::AeqGetter()},
            {"W2eq", SMF::W2eqGetter()}, {"W3eq", SMF::W3eqGetter()},   {"YieldStress_eq", SMF::YieldStressEqGetter()},
            {"Npeq", SMF::NpeqGetter()}, {"Mp2eq", SMF::Mp2eqGetter()}, {"Mp3eq", SMF::Mp3eqGetter()}};
        for (const auto& [name, getter] : derived) H::AddDerivedDouble(list, name, {}, getter, nullptr, name);
      });
}

// A manager, the framework's registries for the test and a test beam of the
// group (predefined solid circular section, critical direction 2).
struct BeamMaterialFixture : mxcons::ConstructedMaterialFixture {
  std::unique_ptr<mxcons::TScriptedConstructor> Persistent = BeamPersistentConstructor();
  std::unique_ptr<mxcons::TScriptedConstructor> Derived = BeamDerivedConstructor(Persistent.get());
  QvxPtr<mxcons::TConsMX_Material> Material = NewMaterial({Persistent.get()}, {Derived.get()});

  TQvxMaterialX* M() { return Material.get(); }
  double Shown(const std::string& AName) { return TMaterialXTools::GetUserPropertyValueFrom(M(), AName); }
  void Store(const std::string& AName, double AValue) {
    TMaterialXTools::SetInternalPropertyValueFrom(M(), AName, AValue);
  }
  // A predefined section of the type and dimensions.
  void Section(TMXStructural_PredefinedCrossSectionType AType, double AD, double At, double AH, double AW) {
    TMaterialXTools::SetInternalEnumValueFrom(M(), "CrossSectionType", mxscstPredefined);
    TMaterialXTools::SetInternalEnumValueFrom(M(), "PredefinedCrossSectionType", AType);
    Store("Diameter", AD);
    Store("Thickness", At);
    Store("Height", AH);
    Store("Width", AW);
  }
};

}  // namespace qvx::test::mxstruct
