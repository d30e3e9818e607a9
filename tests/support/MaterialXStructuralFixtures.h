// Test groups that bind the structural derived parameters to test stored
// parameters: the beam group below, and the plate and geogrid group further
// down. The beam group binds the beam section closures of the structural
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
#include <tuple>
#include <vector>

#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTableProperties.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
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

// ---- plates and geogrids
//
//   PlateMaterialFixture f;            // registries for the test (3D client), one material
//   f.Store("EA1Direct", 1.2e7);
//   f.Shown("D2d");
//
// Stored: the Boolean "Isotropic", the tables "MkappaDiagram" (M-κ), "N1eps1"
// and "N2eps2" (N-ϵ) and the doubles of kPlateStores. Derived: the typed
// "ClientGeometry" of the client, mirrors of "Isotropic", "D3d", "StructNu12",
// "YieldStress11", "W11", "EA1Short", "EA1Long" and "I", and each plate and geogrid
// closure under its derived name ("EIMK", "EA1NEps" and "EA2NEps" for the
// diagram stiffnesses, "EMK" for the modulus of an M-κ embedded beam).
inline constexpr const char* kPlateStores[] = {"E1Direct",
                                               "E2Direct",
                                               "EIDirect",
                                               "D3d",
                                               "StructNuDirect",
                                               "StructNu12",
                                               "G12Direct",
                                               "G13Direct",
                                               "G23Direct",
                                               "YieldStress11",
                                               "YieldStress22Direct",
                                               "W11",
                                               "W22Direct",
                                               "EA1Direct",
                                               "EA2Direct",
                                               "EA1Short",
                                               "EA1Long",
                                               "EA2ShortDirect",
                                               "EA2LongDirect",
                                               "GAShortDirect",
                                               "Np1Direct",
                                               "Np2Direct",
                                               "GADirect",
                                               "I"};

inline std::unique_ptr<mxcons::TScriptedConstructor> PlatePersistentConstructor() {
  return std::make_unique<mxcons::TScriptedConstructor>(
      "TPlateTestPersistent", nullptr, [](mxcons::TScriptedConstructor& c) {
        TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
        list->Add("Isotropic", &TIPBoolean::StaticClassType(), {}, "Isotropic");
        for (const char* name : kPlateStores) H::AddDoubleWithUnit(list, name, {}, -1e300, 1e300, qtDummy, name);
        list->Add("MkappaDiagram", &TIPMKDiagramTable::StaticClassType(), {}, "M-\u03ba diagram");
        list->Add("N1eps1", &TIPNEpsDiagramTable::StaticClassType(), {}, "N_1#-\u03f5_1# diagram");
        list->Add("N2eps2", &TIPNEpsDiagramTable::StaticClassType(), {}, "N_2#-\u03f5_2# diagram");
      });
}

inline std::unique_ptr<mxcons::TScriptedConstructor> PlateDerivedConstructor(TMXParametersConstructor* APersistent) {
  return std::make_unique<mxcons::TScriptedConstructor>(
      "TPlateTestDerived", APersistent, [](mxcons::TScriptedConstructor& c) {
        using F = TCMXParametersConstructorFunctions;
        TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
        c.AddDerivedTypedEnumeration<TMXCommon_ClientGeometry>("ClientGeometry", {}, "Client geometry",
                                                               F::ClientGeometryGetter(), nullptr);
        for (const char* name : {"Isotropic", "D3d", "StructNu12", "YieldStress11", "W11", "EA1Short", "EA1Long", "I"})
          c.AddInterfaceTo(name, {}, {});
        const std::tuple<const char*, TGetIPDoubleValue, TSetIPDoubleValue> closures[] = {
            {"E1", SMF::E1Getter(), SMF::E1Setter()},
            {"E2", SMF::E2Getter(), F::GetInternalParameterSetter("E2Direct")},
            {"d", SMF::DGetter(), SMF::DSetter()},
            {"D2d", SMF::D2DGetter(), nullptr},
            {"StructNu", SMF::PlateNuGetter(), SMF::PlateNuSetter()},
            {"EI", SMF::EIGetter(), SMF::EISetter()},
            {"G12", SMF::G12Getter(), SMF::G12Setter()},
            {"G13", SMF::G13Getter(), F::GetInternalParameterSetter("G13Direct")},
            {"G23", SMF::G23Getter(), F::GetInternalParameterSetter("G23Direct")},
            {"AxialStiffness1", SMF::AxialStiffness1Getter(), nullptr},
            {"AxialStiffness2", SMF::AxialStiffness2Getter(), nullptr},
            {"FlexuralRigidity1", SMF::FlexuralRigidity1Getter(), nullptr},
            {"FlexuralRigidity2", SMF::FlexuralRigidity2Getter(), nullptr},
            {"YieldStress22", SMF::YieldStress22Getter(), F::GetInternalParameterSetter("YieldStress22Direct")},
            {"W22", SMF::W22Getter(), F::GetInternalParameterSetter("W22Direct")},
            {"MP11eq", SMF::Mp11eqGetter(), nullptr},
            {"MP22eq", SMF::Mp22eqGetter(), nullptr},
            {"Np1eq", SMF::Np1eqGetter(), nullptr},
            {"Np2eq", SMF::Np2eqGetter(), nullptr},
            {"EIMK", SMF::EIMKGetter(), nullptr},
            {"EMK", SMF::EMKGetter(), nullptr},
            {"EA1", SMF::EA1Getter(), SMF::EA1Setter()},
            {"EA2", SMF::EA2Getter(), F::GetInternalParameterSetter("EA2Direct")},
            {"EA2Short", SMF::EA2ShortGetter(), F::GetInternalParameterSetter("EA2ShortDirect")},
            {"EA2Long", SMF::EA2LongGetter(), F::GetInternalParameterSetter("EA2LongDirect")},
            {"GAShort", SMF::GAShortGetter(), F::GetInternalParameterSetter("GAShortDirect")},
            {"GALong", SMF::GALongGetter(), nullptr},
            {"Np1", SMF::Np1Getter(), SMF::Np1Setter()},
            {"Np2", SMF::Np2Getter(), F::GetInternalParameterSetter("Np2Direct")},
            {"EA1NEps", SMF::EA1_NEpsGetter(), nullptr},
            {"EA2NEps", SMF::EA2_NEpsGetter(), nullptr},
            {"GA", SMF::GAGetter(), F::GetInternalParameterSetter("GADirect")}};
        for (const auto& [name, getter, setter] : closures) H::AddDerivedDouble(list, name, {}, getter, setter, name);
      });
}

// A manager, the framework's registries for the test (3D client) and one
// material of the plate and geogrid group, anisotropic with every store 0.
struct PlateMaterialFixture : mxcons::ConstructedMaterialFixture {
  std::unique_ptr<mxcons::TScriptedConstructor> Persistent = PlatePersistentConstructor();
  std::unique_ptr<mxcons::TScriptedConstructor> Derived = PlateDerivedConstructor(Persistent.get());
  QvxPtr<mxcons::TConsMX_Material> Material = NewMaterial({Persistent.get()}, {Derived.get()});

  TQvxMaterialX* M() { return Material.get(); }
  double Shown(const std::string& AName) { return TMaterialXTools::GetUserPropertyValueFrom(M(), AName); }
  double Stored(const std::string& AName) { return TMaterialXTools::GetInternalPropertyValueFrom(M(), AName); }
  void Store(const std::string& AName, double AValue) {
    TMaterialXTools::SetInternalPropertyValueFrom(M(), AName, AValue);
  }
  void Type(const std::string& AName, double AValue) { TMaterialXTools::SetUserPropertyValueFrom(M(), AName, AValue); }
  void Isotropic(bool AValue) { TMaterialXTools::SetInternalBooleanValueFrom(M(), "Isotropic", AValue); }
  // The stored table of that name, row by row.
  void Diagram(const std::string& AName, const std::vector<double>& AValues) {
    dynamic_cast<TIPAdvancedTableDoubles*>(TMaterialXTools::GetInternalPropertyFrom(M(), AName))->SetValues(AValues);
  }
};

}  // namespace qvx::test::mxstruct
