// Converter policy groups, data providers and their collections for tests of
// the material bindings (namespace qvx::test::mxbind), over the build family's
// materials (MaterialXFixtures.h, namespace mxbuild: soils of models None,
// Linear Elastic and Mohr-Coulomb, beams of types None, Elastic and
// Elastoplastic):
//
//   ScopedMaterialXBindings bindings;   // the binding registries empty, and empty again afterwards
//   RegisterTestPolicies();             // the groups' rules and the collections of the table below
//   RegisterTestProviders();
//
// Policy groups (rules read block mxdpdtProlaysR unless said otherwise):
//   General: index 1 -> "gammaUnsat" (double), the state's sub-identifier ->
//     "SoilModel" (ordinal); ignores warnings at index 5; accepts "gammaUnsat"
//     out of range.
//   Strength: index 3 -> "phi", index 4 -> "c"; a feedback rule answering false
//     at index 5 and at index 6; accepts "phi" out of range for a material
//     whose derived "phi" is above 40.
//   FeedbackOnly: ignores warnings at mxdpdtXVL_R index 1; no conversion rule.
// Policy collections: MohrCoulomb (General, Strength) for Mohr-Coulomb soils;
//   General (General) for Linear Elastic soils and elastic beams; Broken
//   (General, FeedbackOnly, Strength), registered for nothing.
//
// Providers (block mxdpdtProlaysR unless said otherwise):
//   General: index 1 the stored "gammaUnsat"; index 2 the derived "E";
//     mxdpdtProlaysI index 1 the derived "DrainageType" ordinal plus 1.
//   Stiffness: index 2 the stored "E" times 0.001; index 3 the derived "G".
//   Strength: index 4 the stored "phi"; index 5 sin of the stored "phi"; index
//     6 the constant 7.5 (a pressure).
//   Extra1, Extra2: index 7 and index 8 constants 1 and 2.
// Provider collections: MohrCoulomb (General, Stiffness, Strength) for
//   Mohr-Coulomb soils; None (General) for soils of model None; Five (General,
//   Stiffness, Strength, Extra1, Extra2), registered for nothing.
#pragma once

#include <vector>

#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "materials/framework/bindings/MaterialXConverterMaterialStates.h"
#include "materials/framework/bindings/MaterialXConverterPolicyGroup.h"
#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"
#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/bindings/MaterialXIPMapRegistry.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"

namespace qvx::test::mxbind {

// Empties every binding registry on entry and on exit.
class ScopedMaterialXBindings {
public:
  ScopedMaterialXBindings() { Clear(); }
  ~ScopedMaterialXBindings() { Clear(); }
  ScopedMaterialXBindings(const ScopedMaterialXBindings&) = delete;
  ScopedMaterialXBindings& operator=(const ScopedMaterialXBindings&) = delete;

  static void Clear() {
    TMaterialXConverterPolicyGroup::ClearRegistry();
    TMaterialXConverterPolicyRegistry::ClearRegistry();
    TMaterialXDataProvider::ClearRegistry();
    TMaterialXDataProviderRegistry::ClearRegistry();
    TMaterialXIPMapRegistry::ClearRegistry();
  }
};

// A registration function accepting one class and one sub-identifier.
inline auto Accepts(const TQvxMaterialXClass* AClass, TMaterialXSubIdentifier ASubIdentifier) {
  return
      [AClass, ASubIdentifier](const TQvxMaterialXClass* AMaterialClass, const TMaterialXSubIdentifier& AOfMaterial) {
        return AMaterialClass == AClass && AOfMaterial == ASubIdentifier;
      };
}
inline auto AcceptsSoil(TMXSoil_MaterialModel AModel) {
  return Accepts(&TQvxSoilMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(AModel));
}

// ---- policy groups

class TTestPolicy_General : public TMaterialXConverterPolicyGroup {
  QVX_MX_CONVERTER_POLICY_GROUP(TTestPolicy_General, TMaterialXConverterPolicyGroup)

public:
  void RegisterConversionRules() const override {
    RegisterConversionRule([](const TMaterialXConverterMaterialBinaryState& ABinary,
                              TMaterialXConverterMaterialPersistentState& APersistent) {
      APersistent.RegisterPersistentState<double>("gammaUnsat",
                                                  ABinary.GetBinaryBlockValue<double>(mxdpdtProlaysR, mxdpIndex1));
    });
    RegisterConversionRule([](const TMaterialXConverterMaterialBinaryState& ABinary,
                              TMaterialXConverterMaterialPersistentState& APersistent) {
      APersistent.RegisterPersistentEnumState("SoilModel", ABinary.MaterialSubIdentifier().Ordinal());
    });
  }
  void RegisterFeedbackRules() const override { IgnoreConversionWarning(mxdpdtProlaysR, mxdpIndex5); }
  void RegisterRangeCheckRules() const override {
    RegisterRangeCheckRule("gammaUnsat", [](TQvxObject*) { return true; });
  }
};

class TTestPolicy_Strength : public TMaterialXConverterPolicyGroup {
  QVX_MX_CONVERTER_POLICY_GROUP(TTestPolicy_Strength, TMaterialXConverterPolicyGroup)

public:
  void RegisterConversionRules() const override {
    RegisterConversionRule([](const TMaterialXConverterMaterialBinaryState& ABinary,
                              TMaterialXConverterMaterialPersistentState& APersistent) {
      APersistent.RegisterPersistentState<double>("phi",
                                                  ABinary.GetBinaryBlockValue<double>(mxdpdtProlaysR, mxdpIndex3));
    });
    RegisterConversionRule([](const TMaterialXConverterMaterialBinaryState& ABinary,
                              TMaterialXConverterMaterialPersistentState& APersistent) {
      APersistent.RegisterPersistentState<double>("c", ABinary.GetBinaryBlockValue<double>(mxdpdtProlaysR, mxdpIndex4));
    });
  }
  void RegisterFeedbackRules() const override {
    RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex5, [](const auto&, const auto&) { return false; });
    RegisterFeedbackRule(mxdpdtProlaysR, mxdpIndex6, [](const auto&, const auto&) { return false; });
  }
  void RegisterRangeCheckRules() const override {
    RegisterRangeCheckRule(
        "phi", [](TQvxObject* AObject) { return TMaterialXTools::GetUserPropertyValueFrom(AObject, "phi") > 40.0; });
  }
};

class TTestPolicy_FeedbackOnly : public TMaterialXConverterPolicyGroup {
  QVX_MX_CONVERTER_POLICY_GROUP(TTestPolicy_FeedbackOnly, TMaterialXConverterPolicyGroup)

public:
  void RegisterFeedbackRules() const override { IgnoreConversionWarning(mxdpdtXVL_R, mxdpIndex1); }
};

// A collection of the groups given.
#define QVX_TEST_POLICY_COLLECTION(Name, ...)                                                                         \
  class Name : public TMaterialXConverterPolicyGroupCollection {                                                      \
    QVX_MX_CLASS(Name, TMaterialXConverterPolicyGroupCollection)                                                      \
  public:                                                                                                             \
    void DoEnumeratePolicyGroups(const TMaterialXPolicyGroupEnumProc& AEnumProc) const override {                     \
      for (TMaterialXConverterPolicyGroupClass group : std::vector<TMaterialXConverterPolicyGroupClass>{__VA_ARGS__}) \
        AEnumProc(group);                                                                                             \
    }                                                                                                                 \
  };
QVX_TEST_POLICY_COLLECTION(TTestPolicyCollection_MohrCoulomb, &TTestPolicy_General::StaticClassType(),
                           &TTestPolicy_Strength::StaticClassType())
QVX_TEST_POLICY_COLLECTION(TTestPolicyCollection_General, &TTestPolicy_General::StaticClassType())
QVX_TEST_POLICY_COLLECTION(TTestPolicyCollection_Broken, &TTestPolicy_General::StaticClassType(),
                           &TTestPolicy_FeedbackOnly::StaticClassType(), &TTestPolicy_Strength::StaticClassType())
#undef QVX_TEST_POLICY_COLLECTION

inline void RegisterTestPolicies() {
  TTestPolicy_General::StaticClassType().RegisterInternalData();
  TTestPolicy_Strength::StaticClassType().RegisterInternalData();
  TTestPolicy_FeedbackOnly::StaticClassType().RegisterInternalData();
  TMaterialXConverterPolicyRegistry::RegisterPolicyGroupCollection(
      AcceptsSoil(TMXSoil_MaterialModel::mxsmmMohrCoulomb), &TTestPolicyCollection_MohrCoulomb::StaticClassType());
  TMaterialXConverterPolicyRegistry::RegisterPolicyGroupCollection(
      AcceptsSoil(TMXSoil_MaterialModel::mxsmmLinearElastic), &TTestPolicyCollection_General::StaticClassType());
  TMaterialXConverterPolicyRegistry::RegisterPolicyGroupCollection(
      Accepts(&TQvxBeamMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmtElastic)),
      &TTestPolicyCollection_General::StaticClassType());
}

// ---- data providers

using F = TMaterialXDataProviderFunctions;

class TTestProvider_General : public TMaterialXDataProvider {
  QVX_MX_DATA_PROVIDER(TTestProvider_General, TMaterialXDataProvider)

public:
  void RegisterInternalData() const override {
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex1, F::GetInternalIntrinsicPropertyFunction("gammaUnsat"));
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex2, F::GetUserIntrinsicPropertyFunction("E"));
    RegisterDataFunction(mxdpdtProlaysI, mxdpIndex1, F::GetUserEnumerationIPAsTFunction("DrainageType", 1));
  }
};

class TTestProvider_Stiffness : public TMaterialXDataProvider {
  QVX_MX_DATA_PROVIDER(TTestProvider_Stiffness, TMaterialXDataProvider)

public:
  void RegisterInternalData() const override {
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex2, F::GetScaledInternalIntrinsicValueFunction("E", 0.001));
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex3, F::GetUserIntrinsicPropertyFunction("G"));
  }
};

class TTestProvider_Strength : public TMaterialXDataProvider {
  QVX_MX_DATA_PROVIDER(TTestProvider_Strength, TMaterialXDataProvider)

public:
  void RegisterInternalData() const override {
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex4, F::GetInternalIntrinsicPropertyFunction("phi"));
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex5, F::GetSinOfInternalIntrinsicPropertyFunction("phi"));
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex6, F::GetConstantValueFunction(7.5, qtPressure));
  }
};

class TTestProvider_Extra1 : public TMaterialXDataProvider {
  QVX_MX_DATA_PROVIDER(TTestProvider_Extra1, TMaterialXDataProvider)

public:
  void RegisterInternalData() const override {
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex7, F::GetConstantValueFunction(1.0, qtDummy));
  }
};

class TTestProvider_Extra2 : public TMaterialXDataProvider {
  QVX_MX_DATA_PROVIDER(TTestProvider_Extra2, TMaterialXDataProvider)

public:
  void RegisterInternalData() const override {
    RegisterDataFunction(mxdpdtProlaysR, mxdpIndex8, F::GetConstantValueFunction(2.0, qtDummy));
  }
};

#define QVX_TEST_PROVIDER_COLLECTION(Name, ...)                                                          \
  class Name : public TMaterialXDataProviderCollection {                                                 \
    QVX_MX_CLASS(Name, TMaterialXDataProviderCollection)                                                 \
  public:                                                                                                \
    void DoEnumerateDataProviders(const TMaterialXDataProviderEnumProc& AEnumProc) const override {      \
      for (TMaterialXDataProviderClass provider : std::vector<TMaterialXDataProviderClass>{__VA_ARGS__}) \
        AEnumProc(provider);                                                                             \
    }                                                                                                    \
  };
QVX_TEST_PROVIDER_COLLECTION(TTestProviderCollection_MohrCoulomb, &TTestProvider_General::StaticClassType(),
                             &TTestProvider_Stiffness::StaticClassType(), &TTestProvider_Strength::StaticClassType())
QVX_TEST_PROVIDER_COLLECTION(TTestProviderCollection_None, &TTestProvider_General::StaticClassType())
QVX_TEST_PROVIDER_COLLECTION(TTestProviderCollection_Five, &TTestProvider_General::StaticClassType(),
                             &TTestProvider_Stiffness::StaticClassType(), &TTestProvider_Strength::StaticClassType(),
                             &TTestProvider_Extra1::StaticClassType(), &TTestProvider_Extra2::StaticClassType())
#undef QVX_TEST_PROVIDER_COLLECTION

inline void RegisterTestProviders() {
  TTestProvider_General::StaticClassType().RegisterInternalData();
  TTestProvider_Stiffness::StaticClassType().RegisterInternalData();
  TTestProvider_Strength::StaticClassType().RegisterInternalData();
  TTestProvider_Extra1::StaticClassType().RegisterInternalData();
  TTestProvider_Extra2::StaticClassType().RegisterInternalData();
  TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
      AcceptsSoil(TMXSoil_MaterialModel::mxsmmMohrCoulomb), &TTestProviderCollection_MohrCoulomb::StaticClassType());
  TMaterialXDataProviderRegistry::RegisterDataProviderCollection(AcceptsSoil(TMXSoil_MaterialModel::mxsmmNone),
                                                                 &TTestProviderCollection_None::StaticClassType());
}

}  // namespace qvx::test::mxbind
