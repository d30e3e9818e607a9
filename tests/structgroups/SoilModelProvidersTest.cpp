// The soil model providers over real soils of every model: what their slots
// give (value, slot kind, quantity type) and raise, which slots each model's
// collection binds, and the class builders of the hardening soil, undrained,
// Cam-Clay, NGI-ADP, concrete and user-defined providers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "materials/structural/providers/MaterialXDataProvidersSoil.h"
#include "materials/structural/providers/MaterialXDataProvidersSoilModels.h"
#include "objects/IPUserDefinedParameter.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedExecutableProductType.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using T = TMaterialXTools;
using test::MessageOf;

// An integer or double as a double.
double NumberOf(const TValue& AValue) {
  // Lets ExpectValue compare slots of either kind with one expected double: an integer slot
  // holding 2 is checked against 2.0. The conversion is exact for integers up to 2^53.
  return AValue.Kind() == tvkInteger ? static_cast<double>(AValue.AsInteger()) : AValue.AsDouble();
}
// Any value, exactly, as text (to compare values of any kind).
std::string TextOf(const TValue& AValue) {
  // Seventeen significant digits are enough to tell any two different doubles apart, so equal
  // texts mean equal values. Unlike a comparison of doubles, two NaNs count as equal here. The
  // quotes keep the string 1 apart from the number 1. For a kind that falls to the default only
  // the kind's name is given, so two such values compare equal whatever they hold.
  switch (AValue.Kind()) {
    case tvkBoolean: return AValue.AsBoolean() ? "true" : "false";
    case tvkInteger: return std::to_string(AValue.AsInteger());
    case tvkDouble: {
      // The longest result has a sign, 17 digits, a point and an exponent such as e-308, 24
      // characters in all, so 40 leave room for the terminator.
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.17g", AValue.AsDouble());
      return buffer;
    }
    case tvkString: return "'" + AValue.AsString() + "'";
    default: return std::string(EnumName(AValue.Kind()));
  }
}

// Gives every test of the suite a soil environment and freshly registered providers, with helpers
// that go from a material to its collection and from there to a slot. The helpers are static and
// keep nothing, so a slot read twice is evaluated twice and shows any property changed in between.
struct SoilModelProvidersTest : ::testing::Test {
  // Members are built in this order and destroyed in reverse, so the bindings are gone before the
  // soil environment is.
  test::ScopedSoilMaterialsX Soils{mxcgt3D};
  test::mxbind::ScopedMaterialXBindings Bindings;

  SoilModelProvidersTest() {
    // Both registrations are needed for a slot to answer: the first lets a material find its
    // collection, the second fills the providers with the functions that the collection looks up.
    // They run in the constructor body, when both scoped members already exist.
    RegisterDataProviderCollections();
    RegisterDataProvidersInternalData();
  }
  static const TMaterialXDataProviderCollection* CollectionOf(TQvxMaterialX* AMaterial) {
    // Raises the registry's message when no collection matches the material, so the helpers below
    // never have to deal with a null collection.
    return TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(AMaterial);
  }
  static bool Binds(TQvxMaterialX* AMaterial, TMX_DataProviderIndex AIndex,
                    TMX_DataProviderDataType AType = mxdpdtProlaysR) {
    // Asks whether the slot exists without evaluating it, so it is usable for slots whose function
    // would raise.
    return CollectionOf(AMaterial)->ContainsIndexForDataType(AType, AIndex);
  }
  static TValueWithQuantityType Slot(TQvxMaterialX* AMaterial, TMX_DataProviderIndex AIndex,
                                     TMX_DataProviderDataType AType = mxdpdtProlaysR) {
    // The collection gives a function and the function is then called with the material, so an
    // exception from here is either the helper's own "no function" (the slot is not bound) or a
    // message raised by the provider during evaluation.
    TMXDataValueFunction function;
    if (!CollectionOf(AMaterial)->TryGetFunctionForIndex(AType, AIndex, function)) throw Exception("no function");
    return function(AMaterial);
  }
  // Every bound (data type, index) of the material's collection.
  static std::vector<std::pair<TMX_DataProviderDataType, TMX_DataProviderIndex>> BoundSlots(TQvxMaterialX* AMaterial) {
    // The slots come out by data type and then by index, in the order of the enumerations. Two
    // collections that bind the same slots therefore give equal vectors, which the NGI-ADP
    // comparison depends on.
    std::vector<std::pair<TMX_DataProviderDataType, TMX_DataProviderIndex>> slots;
    const TMaterialXDataProviderCollection* collection = CollectionOf(AMaterial);
    for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
      for (std::size_t index = 0; index < EnumCount<TMX_DataProviderIndex>(); ++index)
        if (collection->ContainsIndexForDataType(static_cast<TMX_DataProviderDataType>(type),
                                                 static_cast<TMX_DataProviderIndex>(index)))
          slots.emplace_back(static_cast<TMX_DataProviderDataType>(type), static_cast<TMX_DataProviderIndex>(index));
    return slots;
  }
  static void ExpectValue(const TValueWithQuantityType& AValue, double AExpected, TMXDataValueKind AKind,
                          TQuantityType AQuantity) {
    // The number, the recorded kind and the quantity type are checked separately because they can
    // go wrong separately: 1.0 may be recorded as double, extended or integer and still compare
    // equal as a number. The number may differ by a few units in the last place, and a NaN never
    // passes.
    EXPECT_DOUBLE_EQ(NumberOf(AValue.Value), AExpected);
    EXPECT_EQ(AValue.RecordedKind(), AKind);
    EXPECT_EQ(AValue.QuantityType, AQuantity);
  }
};

TEST_F(SoilModelProvidersTest, EveryModelFindsItsCollectionAndThePlaceholdersNone) {
  struct Case {
    TMXSoil_MaterialModel Model;
    const TMaterialXDataProviderCollection* Collection;
  };
  // Collections are compared by address: each class has one static class object, and the lookup
  // has to return that very object, not merely one that binds the same slots.
  const Case cases[] = {
      {mxsmmNone, &TMaterialXDataProviderCollectionSoil_NoMaterialModel::StaticClassType()},
      {mxsmmLinearElastic, &TMaterialXDataProviderCollectionSoil_LinearElastic::StaticClassType()},
      {mxsmmMohrCoulomb, &TMaterialXDataProviderCollectionSoil_MohrCoulomb::StaticClassType()},
      {mxsmmHardeningSoil, &TMaterialXDataProviderCollectionSoil_HardeningSoil::StaticClassType()},
      {mxsmmHardeningSoilSmall, &TMaterialXDataProviderCollectionSoil_HSSmall::StaticClassType()},
      {mxsmmSoftSoil, &TMaterialXDataProviderCollectionSoil_SoftSoil::StaticClassType()},
      {mxsmmSoftSoilCreep, &TMaterialXDataProviderCollectionSoil_SoftSoilCreep::StaticClassType()},
      {mxsmmJointedRock, &TMaterialXDataProviderCollectionSoil_JR::StaticClassType()},
      {mxsmmModifiedCamClay, &TMaterialXDataProviderCollectionSoil_ModifiedCamClay::StaticClassType()},
      {mxsmmNGIADP, &TMaterialXDataProviderCollectionSoil_NGIADP::StaticClassType()},
      {mxsmmHoekBrown, &TMaterialXDataProviderCollectionSoil_HoekBrown::StaticClassType()},
      {mxsmmSOInviscid, &TMaterialXDataProviderCollectionSoil_SOInviscid::StaticClassType()},
      {mxsmmSOViscid, &TMaterialXDataProviderCollectionSoil_SOViscid::StaticClassType()},
      {mxsmmConcrete, &TMaterialXDataProviderCollectionSoil_Concrete::StaticClassType()},
      {mxsmmUBC3DQLM, &TMaterialXDataProviderCollectionSoil_UBC3DQLM::StaticClassType()},
      {mxsmmUDCAMSimplified, &TMaterialXDataProviderCollectionSoil_UDCAMS::StaticClassType()},
      {mxsmmUserDefined, &TMaterialXDataProviderCollectionSoil_UserDefined::StaticClassType()},
  };
  // The collection's class name is streamed into every check, since a bare failure in a loop would
  // not tell which model it came from.
  for (const Case& c : cases) {
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(c.Model);
    EXPECT_EQ(CollectionOf(soil.get()), c.Collection) << c.Collection->ClassName();
    // Only user-defined soils have the library and model names.
    for (TMX_DataProviderDataType text : {mxdpdtDLLNAME_B, mxdpdtDLLNAME_T, mxdpdtSMODNAM_B, mxdpdtSMODNAM_T})
      EXPECT_EQ(Binds(soil.get(), mxdpIndex1, text), c.Model == mxsmmUserDefined) << c.Collection->ClassName();
    // The blocks no soil provider fills.
    for (TMX_DataProviderDataType none : {mxdpdtProlaysI, mxdpdtProlayDI, mxdpdtPROLAYN_B, mxdpdtPROLAYU_T})
      EXPECT_FALSE(Binds(soil.get(), mxdpIndex1, none)) << c.Collection->ClassName();
  }
  QvxPtr<TQvxMaterialX> placeholder = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  // The soil was made as Mohr-Coulomb and only its stored model is changed afterwards. That no
  // collection is found shows that the lookup goes by the property's present value and not by the
  // model the soil was created with.
  T::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(placeholder.get(), "SoilModel", mxsmmFirstUnused);
  EXPECT_EQ(MessageOf([&] { CollectionOf(placeholder.get()); }), "No data provider was registered for this material!");
}

TEST_F(SoilModelProvidersTest, ASoilWithoutModelAnswersTheCommonProvidersPairsOnly) {
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmNone);
  // The count pins the size of the collection and the loop pins where the slots come from. A slot
  // added to the common provider changes the 108 as well.
  const auto slots = BoundSlots(soil.get());
  EXPECT_EQ(slots.size(), 108u);
  const TMaterialXDataProvider& common = TMaterialXDataProviderSoil_Common::StaticClassType();
  for (const auto& [type, index] : slots) EXPECT_TRUE(common.ContainsIndexForDataType(type, index));
  // A Mohr-Coulomb soil has no slot 31: the registry's message.
  QvxPtr<TQvxMaterialX> mohrCoulomb = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  // Evaluates through the collection itself, because Slot would stop at its own "no function" and
  // the registry's message would not be seen.
  EXPECT_EQ(MessageOf([&] {
              CollectionOf(mohrCoulomb.get())->EvaluateValueForMaterial(mohrCoulomb.get(), mxdpdtProlaysR, mxdpIndex31);
            }),
            "Unable to find the requested data index mxdpIndex31 from the type mxdpdtProlaysR in data providers "
            "registry!");
}

// No collection binds a slot twice: each provider's pairs are its own.
TEST_F(SoilModelProvidersTest, NoTwoProvidersOfACollectionShareASlot) {
  for (const auto& binding : SoilRootGroupBindings()) {
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(binding.first);
    const TMaterialXDataProviderCollection* collection = CollectionOf(soil.get());
    // Goes over the slots the collection reports, so the expected count is exactly one: 0 would
    // mean that the collection reports a slot none of its providers has, 2 that two providers
    // claim it.
    for (const auto& [type, index] : BoundSlots(soil.get())) {
      int providers = 0;
      // The init captures copy type and index into ordinary variables, since C++17 does not let a
      // lambda capture structured bindings directly.
      collection->EnumerateDataProviders([&, type = type, index = index](TMaterialXDataProviderClass AProvider) {
        if (AProvider->ContainsIndexForDataType(type, index)) ++providers;
      });
      EXPECT_EQ(providers, 1) << collection->ClassName() << " " << EnumName(type) << " " << EnumName(index);
    }
  }
}

TEST_F(SoilModelProvidersTest, UDCAMSAnswersAsNGIADPSlotBySlot) {
  // The same clay is built twice and differs just in its model, so any difference between the two
  // answers comes from the collections.
  QvxPtr<TQvxMaterialX> ngi = test::NGIADPClayX(nullptr, mxsmmNGIADP);
  QvxPtr<TQvxMaterialX> udcams = test::NGIADPClayX(nullptr, mxsmmUDCAMSimplified);
  const auto slots = BoundSlots(ngi.get());
  // Fatal on purpose: the loop reads both soils by the slots of the first, and a slot missing from
  // the second would end in "no function" instead of a readable difference.
  ASSERT_EQ(slots, BoundSlots(udcams.get()));
  for (const auto& [type, index] : slots) {
    const TValueWithQuantityType a = Slot(ngi.get(), index, type);
    const TValueWithQuantityType b = Slot(udcams.get(), index, type);
    // Compared as text because the slots hold values of different kinds, so no single typed
    // comparison would fit them all.
    EXPECT_EQ(TextOf(a.Value), TextOf(b.Value)) << EnumName(type) << " " << EnumName(index);
    EXPECT_EQ(a.RecordedKind(), b.RecordedKind());
    EXPECT_EQ(a.QuantityType, b.QuantityType);
  }
  // "NGINuU" twice.
  T::SetUserPropertyValueFrom(ngi.get(), "NGINuU", 0.45);
  // One property feeds two slots, so a change to how it is read has to reach both of them. The
  // value 0.45 is set first to make sure that neither slot answers with a default.
  EXPECT_DOUBLE_EQ(Slot(ngi.get(), mxdpIndex2).Value.AsDouble(), 0.45);
  EXPECT_DOUBLE_EQ(Slot(ngi.get(), mxdpIndex28).Value.AsDouble(), 0.45);
  // G_inc = G_ur/s_u^A × s_u^A_inc, extended in the increment's quantity type.
  T::SetUserPropertyValueFrom(ngi.get(), "sUAInc", 3.0);
  const TValueWithQuantityType increment = Slot(ngi.get(), mxdpIndex19);
  // With s_u^A_inc at 3 the expected 1500 means a ratio G_ur/s_u^A of 500 in this clay: 500 × 3 =
  // 1500.
  EXPECT_DOUBLE_EQ(increment.Value.AsDouble(), 1500.0);
  EXPECT_EQ(increment.RecordedKind(), mxdvkExtended);
  // The expected quantity type is taken from the property itself, because the increment has its
  // own type and not necessarily that of the stiffness it produces.
  EXPECT_EQ(increment.QuantityType,
            TValueWithQuantityType::Create(T::GetUserPropertyFrom(ngi.get(), "sUAInc")).QuantityType);
}

TEST_F(SoilModelProvidersTest, ATensionCutOffSwitchedOffIsUnlimited) {
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  // A strength of 5 is stored before the cut-off is switched off, so the first check proves that
  // the switch overrides a strength that is present, and the second that switching it off did not
  // overwrite that strength.
  T::SetInternalPropertyValueFrom(soil.get(), "TensileStrength", 5.0);
  T::SetInternalBooleanValueFrom(soil.get(), "TensionCutOff", false);
  ExpectValue(Slot(soil.get(), mxdpIndex16), 1.0e13, mxdvkDouble, qtPressure);
  T::SetInternalBooleanValueFrom(soil.get(), "TensionCutOff", true);
  EXPECT_DOUBLE_EQ(Slot(soil.get(), mxdpIndex16).Value.AsDouble(), 5.0);

  QvxPtr<TQvxMaterialX> rock = test::JointedRockX();
  T::SetInternalPropertyValueFrom(rock.get(), "TensileStrength2", 7.0);
  T::SetInternalBooleanValueFrom(rock.get(), "TensionCutOff2", false);
  ExpectValue(Slot(rock.get(), mxdpIndex47), 1.0e7, mxdvkDouble, qtPressure);
  T::SetInternalBooleanValueFrom(rock.get(), "TensionCutOff2", true);
  EXPECT_DOUBLE_EQ(Slot(rock.get(), mxdpIndex47).Value.AsDouble(), 7.0);
}

TEST_F(SoilModelProvidersTest, TheJointedRocksSecondAnglesAreRightAnglesInPlaneStrain) {
  QvxPtr<TQvxMaterialX> rock = test::JointedRockX();
  // All three angles are set to 40, a value that differs from the 90 expected below, so a slot
  // that ignored the product type could not pass both loops.
  for (const char* name : {"alpha21", "alpha22", "alpha23"}) T::SetInternalPropertyValueFrom(rock.get(), name, 40.0);
  for (TMX_DataProviderIndex index : {mxdpIndex36, mxdpIndex41, mxdpIndex46})
    EXPECT_DOUBLE_EQ(Slot(rock.get(), index).Value.AsDouble(), 40.0) << EnumName(index);
  // Two planes: the ordinal plus one.
  ExpectValue(Slot(rock.get(), mxdpIndex31), 2.0, mxdvkInteger, qtDummy);
  // Switches the product type until the end of the test, which is why the checks on the stored
  // angles come before it. The rock is not rebuilt: its slots turn from 40 to 90 because the
  // product type is consulted at evaluation.
  test::ScopedExecutableProductType plane(pt2DX);
  for (TMX_DataProviderIndex index : {mxdpIndex36, mxdpIndex41, mxdpIndex46})
    EXPECT_DOUBLE_EQ(Slot(rock.get(), index).Value.AsDouble(), 90.0) << EnumName(index);
}

TEST_F(SoilModelProvidersTest, HoekBrownAndModifiedCamClayConstants) {
  QvxPtr<TQvxMaterialX> rock = test::HoekBrownRockX();
  ExpectValue(Slot(rock.get(), mxdpIndex42), 1.0, mxdvkInteger, qtDummy);
  ExpectValue(Slot(rock.get(), mxdpIndex43), 1.0, mxdvkInteger, qtDummy);
  ExpectValue(Slot(rock.get(), mxdpIndex35), 100000.0, mxdvkDouble, qtPressure);
  // Slot 43 answers and slot 44 must not, which marks the end of this run of the rock's slots.
  EXPECT_FALSE(Binds(rock.get(), mxdpIndex44));
  EXPECT_DOUBLE_EQ(Slot(rock.get(), mxdpIndex31).Value.AsDouble(), 1e7);

  QvxPtr<TQvxMaterialX> clay = test::CamClayX();
  ExpectValue(Slot(clay.get(), mxdpIndex34), 1.0, mxdvkDouble, qtDummy);
  ExpectValue(Slot(clay.get(), mxdpIndex35), 100000.0, mxdvkDouble, qtPressure);
  ExpectValue(Slot(clay.get(), mxdpIndex13), 1.0, mxdvkDouble, qtDummy);
  ExpectValue(Slot(clay.get(), mxdpIndex91), 1.0, mxdvkDouble, qtDummy);
  ExpectValue(Slot(clay.get(), mxdpIndex1, mxdpdtXVL_R), 1.0, mxdvkDouble, qtDummy);
  // κ* and λ* from the stored indices over e_init + 1 (e_init 1).
  EXPECT_DOUBLE_EQ(Slot(clay.get(), mxdpIndex38).Value.AsDouble(), 0.01);
  EXPECT_DOUBLE_EQ(Slot(clay.get(), mxdpIndex39).Value.AsDouble(), 0.1);
  // κ is at least 1e-9: a huge e_init brings κ* within 1e-12 of zero.
  T::SetInternalPropertyValueFrom(clay.get(), "eInit", 1e12);
  EXPECT_EQ(MessageOf([&] { Slot(clay.get(), mxdpIndex1); }),
            "Unable to calculate the parameter G_ref# for material. Division by zero!");
}

TEST_F(SoilModelProvidersTest, EachModelAnswersItsOwnAdditions) {
  // Two soils of related models and the slots that just the first of them binds.
  struct Case {
    QvxPtr<TQvxMaterialX> With;
    QvxPtr<TQvxMaterialX> Without;
    std::vector<TMX_DataProviderIndex> Indices;
  };
  // The checks after the loop refer to these rows by position, so a row inserted before them would
  // shift what they read.
  Case cases[] = {
      {test::HardeningSoilX(nullptr, mxsmmHardeningSoilSmall), test::HardeningSoilX(), {mxdpIndex49, mxdpIndex50}},
      {test::SoftSoilX(mxsmmSoftSoilCreep), test::SoftSoilX(mxsmmSoftSoil), {mxdpIndex40}},
      {test::SoftSoilX(mxsmmSOViscid), test::SoftSoilX(mxsmmSOInviscid), {mxdpIndex41, mxdpIndex42}},
  };
  for (const Case& c : cases)
    for (TMX_DataProviderIndex index : c.Indices) {
      EXPECT_TRUE(Binds(c.With.get(), index)) << EnumName(index);
      EXPECT_FALSE(Binds(c.Without.get(), index)) << EnumName(index);
    }
  // Beyond being bound, the added slots have to answer with the parameter the example soils carry:
  // 0.004 for the creep soil of the second row and 0.003 for the viscid soil of the third.
  EXPECT_DOUBLE_EQ(Slot(cases[1].With.get(), mxdpIndex40).Value.AsDouble(), 0.004);
  EXPECT_DOUBLE_EQ(Slot(cases[2].With.get(), mxdpIndex41).Value.AsDouble(), 0.003);
}

TEST_F(SoilModelProvidersTest, TheHardeningSoilCapParametersFollowTheFrictionAngle) {
  // The friction angle is changed further down and stays changed, so the checks that need 30
  // degrees come first.
  QvxPtr<TQvxMaterialX> soil = test::HardeningSoilX();
  // φ 30: the cap iteration's values.
  double m = 0.0;
  double ksKc = 0.0;
  double g0 = 0.0;
  // The iteration returns its three results through the reference arguments. Calling it directly
  // gives the expected values, so this part checks that the slots pass the results on in the right
  // places and not that the iteration itself is right.
  TSoilMaterialXSupport::RunHSCapIter(soil.get(), m, ksKc, g0);
  // The stiffness from the cap iteration is reported in the quantity type of E50Ref, while the two
  // ratios before it have none (qtDummy).
  const TQuantityType e50 = TValueWithQuantityType::Create(T::GetUserPropertyFrom(soil.get(), "E50Ref")).QuantityType;
  ExpectValue(Slot(soil.get(), mxdpIndex31), m, mxdvkDouble, qtDummy);
  ExpectValue(Slot(soil.get(), mxdpIndex32), ksKc, mxdvkDouble, qtDummy);
  ExpectValue(Slot(soil.get(), mxdpIndex36), g0, mxdvkDouble, e50);
  // φ within 1e-12 of zero: 1, 1 and E50 / ((2 - Rf)(1 + ν_ur)).
  for (double phi : {0.0, 1e-13}) {
    T::SetUserPropertyValueFrom(soil.get(), "phi", phi);
    // The recorded kind changes with the branch: these two slots are extended here and double when
    // the iteration ran, whereas slot 36 is double in both cases.
    ExpectValue(Slot(soil.get(), mxdpIndex31), 1.0, mxdvkExtended, qtDummy);
    ExpectValue(Slot(soil.get(), mxdpIndex32), 1.0, mxdvkExtended, qtDummy);
    const double nu = T::GetUserPropertyValueFrom(soil.get(), "HSNuUr");
    const double rf = T::GetUserPropertyValueFrom(soil.get(), "RF");
    // 40000 is this soil's E50. For instance, R_f 0.9 and ν_ur 0.2 would give a divisor of 1.1 ×
    // 1.2 = 1.32 and a result of about 30303. The two ratios are read from the soil, so the check
    // holds for other example values of them.
    ExpectValue(Slot(soil.get(), mxdpIndex36), 40000.0 / ((2.0 - rf) * (nu + 1.0)), mxdvkDouble, e50);
  }
  // (R_f within 0 to 1 and ν_ur within 0 to 0.499 keep the divisor of G0ref
  // at 1 or more: its division message cannot be reached with a real soil.)
  // An unknown parameter type is refused when evaluated, not when built.
  const TMXDataValueFunction unknown =
      TMaterialXDataProviderSoil_HS_HSS::GetHSCapIterValueFunctionForProlayR(static_cast<THSCapIterParameterType>(7));
  EXPECT_EQ(MessageOf([&] { unknown(soil.get()); }), "Invalid HS CapIter parameter type: 7");
  // The porosity bounds and G_ref = E_ur / (2 (1 + ν_ur)).
  T::SetInternalBooleanValueFrom(soil.get(), "DilatancyCutOff", true);
  T::SetUserPropertyValueFrom(soil.get(), "eMax", 1.0);
  T::SetUserPropertyValueFrom(soil.get(), "eMin", 0.25);
  // A void ratio e becomes the porosity e / (1 + e): e_max 1 gives 1 / 2 = 0.5 and e_min 0.25
  // gives 0.25 / 1.25 = 0.2. Slot 22 carries the upper bound and slot 21 the lower one.
  ExpectValue(Slot(soil.get(), mxdpIndex22), 0.5, mxdvkExtended, qtDummy);
  ExpectValue(Slot(soil.get(), mxdpIndex21), 0.2, mxdvkExtended, qtDummy);
  const TValueWithQuantityType eur = TValueWithQuantityType::Create(T::GetUserPropertyFrom(soil.get(), "EURRef"));
  const double nu = T::GetUserPropertyValueFrom(soil.get(), "HSNuUr");
  ExpectValue(Slot(soil.get(), mxdpIndex1), eur.Value.AsDouble() / (2.0 * (nu + 1.0)), mxdvkDouble, eur.QuantityType);
}

TEST_F(SoilModelProvidersTest, TheWaterBulkModulusCountsWithBiotEffectiveStressOnly) {
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
  T::SetInternalEnumValueFrom(soil.get(), "ExcessPorePressureDetermination", mxsubBiotEffectiveStress);
  T::SetUserPropertyValueFrom(soil.get(), "Kw", 2.0e6);
  // Read once and used for both methods: the zero given without Biot has to keep the quantity type
  // of the real modulus, so that a reader sees a pressure of zero and not a bare number.
  const TQuantityType kw = TValueWithQuantityType::Create(T::GetUserPropertyFrom(soil.get(), "Kw")).QuantityType;
  EXPECT_EQ(kw, qtPressure);
  ExpectValue(Slot(soil.get(), mxdpIndex100), 2.0e6, mxdvkDouble, kw);
  T::SetInternalEnumValueFrom(soil.get(), "ExcessPorePressureDetermination", mxsubNuUDefinition);
  // The stored modulus is still 2.0e6 at this point, so the zero comes from the determination
  // method and not from a missing value.
  ExpectValue(Slot(soil.get(), mxdpIndex100), 0.0, mxdvkDouble, kw);
}

TEST_F(SoilModelProvidersTest, TheConcreteStrengthFunctionAndItsOneDayRatio) {
  QvxPtr<TQvxMaterialX> concrete = test::ConcreteX();
  // Strength and ratio are raw scaled integers and are compared as such. In the three class rows
  // the ratio is the negated strength, for example 20000 and -20000 for the second class. A ratio
  // of 0 is free to serve as the marker for the user value because no class row uses it.
  struct Case {
    TMXSoil_StrengthFunction Function;
    std::int64_t Strength;
    std::int64_t Ratio;  // scaled currency; 0: the user value
  };
  const Case cases[] = {
      {mxssfCEBFIP, 0, 0}, {mxssfClassJ1, 10000, -10000}, {mxssfClassJ2, 20000, -20000}, {mxssfClassJ3, 30000, -30000}};
  for (const Case& c : cases) {
    // One concrete is reused for all rows; since the slots are evaluated at each call, changing
    // the function beforehand is enough.
    T::SetInternalEnumValueFrom(concrete.get(), "StrengthFunction", c.Function);
    const TValueWithQuantityType strength = Slot(concrete.get(), mxdpIndex12, mxdpdtXVL_R);
    EXPECT_EQ(strength.Value.AsInteger(), c.Strength);
    EXPECT_EQ(strength.RecordedKind(), mxdvkCurrency);
    const TValueWithQuantityType ratio = Slot(concrete.get(), mxdpIndex46);
    // The user's ratio is an ordinary double and the class ratios are currency, so the two cases
    // need different accessors as well as different expected values.
    if (c.Ratio == 0) {
      EXPECT_DOUBLE_EQ(ratio.Value.AsDouble(), T::GetUserPropertyValueFrom(concrete.get(), "fC1fC28Ratio"));
    } else {
      EXPECT_EQ(ratio.Value.AsInteger(), c.Ratio);
      EXPECT_EQ(ratio.RecordedKind(), mxdvkCurrency);
      EXPECT_EQ(ratio.QuantityType, qtDummy);
    }
  }
  // Time dependency, shrinkage and creep as 1.0 / 0.0.
  T::SetInternalBooleanValueFrom(concrete.get(), "IncludeCreep", true);
  ExpectValue(Slot(concrete.get(), mxdpIndex11, mxdpdtXVL_R), 1.0, mxdvkDouble, qtDummy);
  ExpectValue(Slot(concrete.get(), mxdpIndex10, mxdpdtXVL_R), 0.0, mxdvkDouble, qtDummy);
}

// ---- user-defined models

// A user-defined soil with the library and model named and, for the given
// indices, the stored user parameters "User<i>" of value i (no library is
// installed here, so the material gets none by itself).
struct UserDefinedSoil {
  QvxPtr<TQvxMaterialX> Soil = test::MakeSoilMaterialX(mxsmmUserDefined);
  // Keeps the declarations alive after the constructor returns, since the properties added to the
  // soil were created from them.
  std::vector<std::unique_ptr<TIPUserDefinedParameterDeclaration>> Declarations;

  TIPText* StoredText(const char* AName) {
    // The cast gives null when the property is not a text, and the exception then names the
    // property instead of letting the constructor go on with a null pointer.
    auto* text = materialx_tools_detail::As<TIPText>(T::GetInternalPropertyFrom(Soil.get(), AName));
    if (!text) throw Exception(std::string("no stored text ") + AName);
    return text;
  }
  explicit UserDefinedSoil(std::initializer_list<int> AParameters) {
    StoredText("DllFileDirect")->SetValue("usermodels.so");
    StoredText("ModelInDLLDirect")->SetValue("Hypoplastic");
    // The parameters go into the soil's internal collection, the same one that the setter by name
    // below works on.
    TMXPropertyCollection* stored = Soil->GetInternalMXPropertyCollection();
    for (int i : AParameters) {
      const std::string name = "User" + std::to_string(i);
      // The wide range keeps any test value acceptable. The quantity type is a pressure on
      // purpose: a parameter that is present can then be told from a missing one, which answers
      // with qtDummy.
      Declarations.push_back(std::make_unique<TIPUserDefinedParameterDeclaration>(
          name, TQvxIntrinsicPropertyConfig{}, -1e300, 1e300, qtPressure, "Parameter " + std::to_string(i), -1));
      // The property has to be in the collection before its value is set, because the setter finds
      // it by name.
      stored->AddIntrinsicProperty(Declarations.back()->CreateInstanceOfProperty(stored));
      T::SetInternalPropertyValueFrom(Soil.get(), name, static_cast<double>(i));
    }
  }
};

TEST_F(SoilModelProvidersTest, AUserDefinedSoilsMissingParameterIsZeroAndItsNamesAreTexts) {
  // Number 7 is left out to show that slots go by the parameter's number and not by its position:
  // slot 38 must give 8, not the seventh stored value shifted by one.
  UserDefinedSoil user({1, 2, 3, 4, 5, 6, 8});
  for (int i = 1; i <= 50; ++i) {
    // Parameter i sits in slot 30 + i, so 1 goes to slot 31 and 50 to slot 80. The arithmetic
    // relies on the index enumerators being consecutive.
    const auto index = static_cast<TMX_DataProviderIndex>(static_cast<int>(mxdpIndex31) + i - 1);
    const TValueWithQuantityType value = Slot(user.Soil.get(), index);
    const bool present = i <= 6 || i == 8;
    EXPECT_DOUBLE_EQ(value.Value.AsDouble(), present ? i : 0.0) << i;
    EXPECT_EQ(value.QuantityType, present ? qtPressure : qtDummy) << i;
    EXPECT_EQ(value.RecordedKind(), mxdvkDouble) << i;
  }
  // Slot 80 belongs to the fiftieth parameter, so 81 is the first one past the block and must not
  // be bound.
  EXPECT_FALSE(Binds(user.Soil.get(), mxdpIndex81));
  // The two data types of each name have to give the same full text.
  for (TMX_DataProviderDataType type : {mxdpdtDLLNAME_B, mxdpdtDLLNAME_T}) {
    const TValueWithQuantityType name = Slot(user.Soil.get(), mxdpIndex1, type);
    EXPECT_EQ(name.Value.AsString(), "usermodels.so");
    EXPECT_EQ(name.RecordedKind(), mxdvkText);
  }
  for (TMX_DataProviderDataType type : {mxdpdtSMODNAM_B, mxdpdtSMODNAM_T})
    EXPECT_EQ(Slot(user.Soil.get(), mxdpIndex1, type).Value.AsString(), "Hypoplastic");
  // Without a library no parameter is declared: all 50 are zero.
  QvxPtr<TQvxMaterialX> bare = test::MakeSoilMaterialX(mxsmmUserDefined);
  EXPECT_DOUBLE_EQ(Slot(bare.get(), mxdpIndex31).Value.AsDouble(), 0.0);
  EXPECT_DOUBLE_EQ(Slot(bare.get(), mxdpIndex80).Value.AsDouble(), 0.0);
}

TEST_F(SoilModelProvidersTest, AUserDefinedSoilsUndrainedValuesFollowItsMethod) {
  QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmUserDefined);
  // All three values are stored before a method is chosen, so each fixed value expected below
  // shows that the method overrules a stored one.
  T::SetInternalPropertyValueFrom(soil.get(), "UserNuU", 0.4);
  T::SetInternalPropertyValueFrom(soil.get(), "UserKw", 3.0e6);
  T::SetInternalPropertyValueFrom(soil.get(), "UserAlphaBiot", 0.8);
  // Looks the quantity type up at each call; the fixed values have to carry the type of the
  // property they replace.
  auto quantity = [&](const char* AName) {
    return TValueWithQuantityType::Create(T::GetUserPropertyFrom(soil.get(), AName)).QuantityType;
  };
  // With this method Poisson's ratio is the user's, while the Biot coefficient and the water
  // modulus are fixed at 1 and 0.
  T::SetInternalEnumValueFrom(soil.get(), "UserUndrainedBehaviourMethod", mxsubNuUDefinition);
  ExpectValue(Slot(soil.get(), mxdpIndex28), T::GetUserPropertyValueFrom(soil.get(), "UserNuU"), mxdvkDouble,
              quantity("UserNuU"));
  ExpectValue(Slot(soil.get(), mxdpIndex99), 1.0, mxdvkDouble, quantity("UserAlphaBiot"));
  ExpectValue(Slot(soil.get(), mxdpIndex100), 0.0, mxdvkDouble, quantity("UserKw"));
  // The roles are exchanged: Poisson's ratio is now fixed at 0.495, although 0.4 is still stored,
  // and the other two come from the user.
  T::SetInternalEnumValueFrom(soil.get(), "UserUndrainedBehaviourMethod", mxsubBiotEffectiveStress);
  ExpectValue(Slot(soil.get(), mxdpIndex28), 0.495, mxdvkDouble, quantity("UserNuU"));
  ExpectValue(Slot(soil.get(), mxdpIndex99), T::GetUserPropertyValueFrom(soil.get(), "UserAlphaBiot"), mxdvkDouble,
              quantity("UserAlphaBiot"));
  ExpectValue(Slot(soil.get(), mxdpIndex100), T::GetUserPropertyValueFrom(soil.get(), "UserKw"), mxdvkDouble,
              quantity("UserKw"));
  // The interfaces' G_ref from E_oed with ν 0.45.
  const TValueWithQuantityType eoed = TValueWithQuantityType::Create(T::GetUserPropertyFrom(soil.get(), "EoedInter"));
  // The factor is (1 - 2ν) / (2 (1 - ν)): with ν 0.45 that is 0.1 / (2 × 0.55), about 0.0909, so
  // an E_oed of 1100 would give a G_ref of 100.
  ExpectValue(Slot(soil.get(), mxdpIndex1), eoed.Value.AsDouble() * 0.5 * 0.1 / 0.55, mxdvkDouble, eoed.QuantityType);
  ExpectValue(Slot(soil.get(), mxdpIndex13), 1.0, mxdvkDouble, qtDummy);
}

// Parameters at NaN and ±infinity: every slot of every model evaluates or
// raises one of the providers' messages.
TEST_F(SoilModelProvidersTest, UndefinedAndInfiniteParametersNeverBreakAnEvaluation) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    for (const auto& binding : SoilRootGroupBindings()) {
      // A new soil is made for every bad value and model, so nothing refused or stored in one
      // round carries over to the next.
      QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(binding.first);
      // The names are collected first and the values set afterwards, so no property is changed
      // while the enumeration is still running.
      std::vector<std::string> names;
      T::EnumerateInternalProperties(
          soil.get(),
          [&](TQvxIntrinsicProperty* AProperty) {
            if (materialx_tools_detail::As<TIPDouble>(AProperty)) names.push_back(AProperty->GetName());
            return false;
          },
          nullptr, false);
      for (const std::string& name : names) {
        try {
          T::SetInternalPropertyValueFrom(soil.get(), name, bad);
        } catch (const Exception&) {
          // a value the property refuses stays as it was
        }
      }
      for (const auto& [type, index] : BoundSlots(soil.get())) {
        try {
          // The result is dropped: an undefined or infinite answer is acceptable here. What fails
          // the test is an exception of another type or one without a message.
          Slot(soil.get(), index, type);
        } catch (const Exception& e) {
          EXPECT_FALSE(e.Message().empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace qvx
