// The structural value functions and the structural data providers over real
// anchors, beams and cables: what each function gives (value, slot kind,
// quantity type) and raises, and how the collections answer for their
// material class and type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/core/MaterialXClient_Abstract.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProviderStructuralFunctions.h"
#include "materials/structural/providers/MaterialXDataProvidersStructural.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedExecutableProductType.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using F = TMaterialXDataProviderFunctions;
using S = TMaterialXDataProviderStructuralFunctions;
using T = TMaterialXTools;
using test::MessageOf;

// Base for the tests that call value functions directly, with no data provider collection
// registered. GoogleTest builds a fresh fixture for each test. Members are built in declaration
// order and destroyed in reverse, so the 2D structural setup is in place before the bindings and
// outlasts them.
struct StructuralValueFunctionsTest : ::testing::Test {
  test::ScopedStructuralMaterialsX Structures{mxcgt2D};
  test::mxbind::ScopedMaterialXBindings Bindings;

  // Gives an elastoplastic anchor whose stiffness and spacing are both chosen by the test, so that
  // the quotient is known in advance. The caller holds the owning pointer and must keep it while
  // the raw pointer from get() is in use.
  static QvxPtr<TQvxMaterialX> Anchor2D(double AEA, double ASpacing) {
    QvxPtr<TQvxMaterialX> anchor = test::MakeAnchorX(mxsmtElastoplastic);
    T::SetUserPropertyValueFrom(anchor.get(), "EA", AEA);
    T::SetUserPropertyValueFrom(anchor.get(), "LSpacing", ASpacing);
    return anchor;
  }
};

// Covers the division of a user property by the anchor's spacing: the zero test and its tolerance,
// the change of quantity type, and how NaN and an unknown property name come out.
TEST_F(StructuralValueFunctionsTest, APropertyPerSpacingRaisesForAZeroSpacingAndIsPerLength) {
  const TMXDataValueFunction perSpacing = S::GetIPDividedBySpacingDataValueFunction("EA");
  // Zero is tested with a tolerance on the magnitude: 1e-13 of either sign raises just as 0.0
  // does. The 1e-11 case further down still divides, so the threshold lies between these two
  // sizes.
  for (double spacing : {0.0, 1e-13, -1e-13}) {
    QvxPtr<TQvxMaterialX> anchor = Anchor2D(2000.0, spacing);
    EXPECT_EQ(MessageOf([&] { perSpacing(anchor.get()); }),
              "Unable to calculate the parameter EA for material. Division by zero!")
        << spacing;
  }
  // Just above the tolerance the plain quotient is returned, however large: 2000 / 1e-11 gives
  // 2e14.
  QvxPtr<TQvxMaterialX> small = Anchor2D(2000.0, 1e-11);
  EXPECT_DOUBLE_EQ(perSpacing(small.get()).Value.AsDouble(), 2000.0 / 1e-11);
  // 2000 / 2.0 gives 1000. The result no longer has the quantity type of a force but that of a
  // load per length, while the slot kind stays a plain double.
  QvxPtr<TQvxMaterialX> anchor = Anchor2D(2000.0, 2.0);
  const TValueWithQuantityType result = perSpacing(anchor.get());
  EXPECT_DOUBLE_EQ(result.Value.AsDouble(), 1000.0);
  EXPECT_EQ(result.QuantityType, qtLinload);
  EXPECT_EQ(result.RecordedKind(), mxdvkDouble);
  // A NaN passes through as the division gives it.
  T::SetUserPropertyValueFrom(anchor.get(), "EA", std::numeric_limits<double>::quiet_NaN());
  // NaN compares unequal to itself, so an equality check would fail here even on the right result;
  // isnan is the check that works.
  EXPECT_TRUE(std::isnan(perSpacing(anchor.get()).Value.AsDouble()));
  // The function is both built and evaluated inside the lambda, so this checks the message but
  // does not settle which of the two steps raises it.
  EXPECT_EQ(MessageOf([&] { S::GetIPDividedBySpacingDataValueFunction("Nope")(anchor.get()); }),
            "Unable to find the user intrinsic property Nope for specified material");
}

// Each function is built once while the model is 2D and then evaluated again under a 3D edition.
// The same function objects must switch branch, which fails if the geometry is read at
// construction and stored.
TEST_F(StructuralValueFunctionsTest, TheGeometryIsAskedAtEveryEvaluation) {
  QvxPtr<TQvxMaterialX> anchor = Anchor2D(2000.0, 2.0);
  // The first function serves 2D and the second 3D, so the constants 0 and 1 show directly which
  // branch ran.
  const TMXDataValueFunction byGeometry = S::GetDimensionDependentValueGetterFunction(
      F::GetConstantValueFunction<std::uint8_t>(0, qtDummy), F::GetConstantValueFunction<std::uint8_t>(1, qtDummy));
  const TMXDataValueFunction only2D =
      S::Get2DOnlyValueGetterFunction<double>(F::GetUserIntrinsicPropertyFunction("EA"));
  const TMXDataValueFunction only3D =
      S::Get3DOnlyValueGetterFunction<std::int32_t>(F::GetConstantValueFunction<std::int32_t>(7, qtLength));
  EXPECT_EQ(byGeometry(anchor.get()).Value.AsInteger(), 0);
  EXPECT_EQ(byGeometry(anchor.get()).RecordedKind(), mxdvkByte);
  EXPECT_DOUBLE_EQ(only2D(anchor.get()).Value.AsDouble(), 2000.0);
  // In the dimension a one-dimension getter does not serve, the result is a zero that keeps the
  // slot kind of the template argument, here integer, but not the quantity type of the wrapped
  // function: qtLength becomes qtDummy.
  const TValueWithQuantityType zeroIn2D = only3D(anchor.get());
  EXPECT_EQ(zeroIn2D.Value.AsInteger(), 0);
  EXPECT_EQ(zeroIn2D.RecordedKind(), mxdvkInteger);
  EXPECT_EQ(zeroIn2D.QuantityType, qtDummy);
  {
    // Within this block the same anchor and the same functions are evaluated as 3D: the pair gives
    // 1, the 2D-only getter falls to zero and the 3D-only getter gives its 7 with qtLength.
    test::ScopedExecutableProductType edition(pt3D);
    EXPECT_EQ(byGeometry(anchor.get()).Value.AsInteger(), 1);
    const TValueWithQuantityType zeroIn3D = only2D(anchor.get());
    // The fallback zero is a real floating-point zero and not an integer 0 in a double slot, so
    // the value kind is checked as well as the recorded kind.
    EXPECT_EQ(zeroIn3D.Value.Kind(), tvkDouble);
    EXPECT_EQ(zeroIn3D.Value.AsDouble(), 0.0);
    EXPECT_EQ(zeroIn3D.RecordedKind(), mxdvkDouble);
    EXPECT_EQ(zeroIn3D.QuantityType, qtDummy);
    EXPECT_EQ(only3D(anchor.get()).Value.AsInteger(), 7);
    EXPECT_EQ(only3D(anchor.get()).QuantityType, qtLength);
  }
}

// A client that knows no geometry.
class TNoGeometryClient : public TMaterialXClient_Abstract {
public:
  std::string ClassName() const override { return "TNoGeometryClient"; }

protected:
  // The three geometry answers have to agree: with both predicates false and the type mxcgtNone, a
  // dimension-dependent getter finds no branch to take and must raise.
  bool GetIs2D() const override { return false; }
  bool GetIs3D() const override { return false; }
  TMaterialXClientGeometryType GetGeometryType() const override { return mxcgtNone; }
  bool GetIsThermalAvailable() const override { return false; }
  bool GetIsDynamicAvailable() const override { return false; }
};

// Swaps the global client for one without geometry and puts the first one back before checking
// anything. The message is kept in a local string, so a failed expectation cannot leave the stub
// installed for the fixture's teardown.
TEST_F(StructuralValueFunctionsTest, AClientOfNoGeometryHasNoGetter) {
  QvxPtr<TQvxMaterialX> anchor = Anchor2D(2000.0, 2.0);
  // ReleaseInstance hands over ownership of the installed client, so it survives in this pointer
  // while the stub takes its place.
  std::unique_ptr<TMaterialXClient_Abstract> saved = TMaterialXClient_Abstract::ReleaseInstance();
  TMaterialXClient_Abstract::Install(std::make_unique<TNoGeometryClient>());
  const std::string message = MessageOf(
      [&] { S::Get2DOnlyValueGetterFunction<double>(F::GetUserIntrinsicPropertyFunction("EA"))(anchor.get()); });
  // The stub is freed first and the saved client moved in afterwards, which undoes the swap in
  // reverse order. After the move the local pointer is empty and the global instance owns the
  // client again.
  TMaterialXClient_Abstract::FreeInstance();
  TMaterialXClient_Abstract::Install(std::move(saved));
  EXPECT_EQ(message, "Unable to resolve the getter function for main product ID of mxcgtNone");
}

// Checks that the C++ type of a constant decides its slot kind. Byte, small integer, integer,
// currency and enumeration constants all carry an integer value here, so the recorded kind is the
// only thing that tells them apart.
TEST_F(StructuralValueFunctionsTest, ConstantsRecordTheirSlotKind) {
  struct Case {
    // Kind is the slot kind the function should record; Value holds both the expected value and,
    // through its own kind, how that value should be carried.
    TMXDataValueFunction Function;
    TMXDataValueKind Kind;
    TValue Value;
  };
  // 255 and 127 are the largest values of their C++ types, so a mix-up of signed and unsigned
  // bytes would show. The enumeration constant is carried as its ordinal, 1 for
  // mxscdLocalDirection3, and the extended one as a double.
  const Case cases[] = {
      {F::GetConstantValueFunction<std::uint8_t>(255, qtDummy), mxdvkByte, TValue::FromInteger(255)},
      {F::GetConstantValueFunction<std::int8_t>(127, qtDummy), mxdvkSmallInt, TValue::FromInteger(127)},
      {F::GetConstantValueFunction<std::int32_t>(-3, qtDummy), mxdvkInteger, TValue::FromInteger(-3)},
      {F::GetConstantValueFunction<double>(1e15, qtDummy), mxdvkDouble, TValue::FromDouble(1e15)},
      {F::GetConstantValueFunction(TMXExtended{0.5}, qtLength), mxdvkExtended, TValue::FromDouble(0.5)},
      {F::GetConstantValueFunction(TMXCurrency{0}, qtDummy), mxdvkCurrency, TValue::FromInteger(0)},
      {F::GetConstantValueFunction(true, qtDummy), mxdvkBoolean, TValue::FromBoolean(true)},
      {F::GetConstantValueFunction(mxscdLocalDirection3, qtDummy), mxdvkEnumeration, TValue::FromInteger(1)},
  };
  for (const Case& c : cases) {
    // A constant function does not read its material, so a null pointer is a valid argument here.
    // This does not hold for the functions that look up a property.
    const TValueWithQuantityType result = c.Function(nullptr);
    EXPECT_EQ(result.RecordedKind(), c.Kind) << EnumName(c.Kind);
    // The value kind is asserted and not merely expected, because the accessor used below is
    // picked from the expected kind and fits the result only if both kinds agree.
    ASSERT_EQ(result.Value.Kind(), c.Value.Kind()) << EnumName(c.Kind);
    if (c.Value.Kind() == tvkDouble) EXPECT_EQ(result.Value.AsDouble(), c.Value.AsDouble());
    else if (c.Value.Kind() == tvkBoolean) EXPECT_EQ(result.Value.AsBoolean(), c.Value.AsBoolean());
    else EXPECT_EQ(result.Value.AsInteger(), c.Value.AsInteger()) << EnumName(c.Kind);
  }
  EXPECT_EQ(F::GetConstantValueFunction(TMXExtended{0.5}, qtLength)(nullptr).QuantityType, qtLength);
}

// Covers two mappings from a property to a number: a boolean that selects one of two values, and
// an enumeration used either as an index into a list or as an ordinal plus an offset.
TEST_F(StructuralValueFunctionsTest, InternalBooleansAndUserEnumerations) {
  QvxPtr<TQvxMaterialX> cable = test::MakeCableX(mxsmtElastic, test::TCableBondX::FullyBonded);
  // The first number is given for true and the second for false. The template argument decides the
  // slot kind, so int8_t records a small integer.
  const auto bonded = F::GetInternalBooleanIPAsTFunction<std::int8_t>("FullyBonded", 1, 0, qtDummy);
  EXPECT_EQ(bonded(cable.get()).Value.AsInteger(), 1);
  EXPECT_EQ(bonded(cable.get()).RecordedKind(), mxdvkSmallInt);
  // The function built above is used again after the change and now gives 0, so the property is
  // read at each evaluation and not when the function is built.
  T::SetUserPropertyValueFrom(cable.get(), "FullyBonded", TValue::FromBoolean(false));
  EXPECT_EQ(bonded(cable.get()).Value.AsInteger(), 0);
  // The cable is no longer fully bonded at this point, so the second value, 2.0, is the one
  // returned. The type comes from the arguments, which makes the slot kind extended.
  const auto extended = F::GetInternalBooleanIPAsTFunction("FullyBonded", TMXExtended{1.0}, TMXExtended{2.0}, qtLength);
  EXPECT_EQ(extended(cable.get()).Value.AsDouble(), 2.0);
  EXPECT_EQ(extended(cable.get()).RecordedKind(), mxdvkExtended);
  // A property that exists but is not a boolean and a property that does not exist raise different
  // messages, and both are pinned down here and below.
  EXPECT_EQ(MessageOf([&] { F::GetInternalBooleanIPAsTFunction<int>("MaterialType", 1, 0, qtDummy)(cable.get()); }),
            "Intrinsic property MaterialType is not a boolean");
  EXPECT_EQ(MessageOf([&] { F::GetInternalBooleanIPAsTFunction<int>("Nope", 1, 0, qtDummy)(cable.get()); }),
            "Unable to find the internal intrinsic property Nope for specified material");

  // "CrossSectionType" is Predefined (ordinal 0); "PredefinedCrossSectionType" a solid rectangle (ordinal 2).
  QvxPtr<TQvxMaterialX> beam = test::MakeRectangularBeamX(mxsmtElastic);
  // The property's ordinal indexes the list. The solid rectangle has ordinal 2, which is past the
  // end of {5, 6} and raises, but selects the third entry, 9, once the list has three.
  const auto twoEntries = F::GetUserEnumerationIPAsTFunction<std::int32_t>("PredefinedCrossSectionType", {5, 6});
  EXPECT_EQ(MessageOf([&] { twoEntries(beam.get()); }),
            "Invalid value for the user intrinsic property PredefinedCrossSectionType for specified material");
  const auto threeEntries = F::GetUserEnumerationIPAsTFunction<std::int32_t>("PredefinedCrossSectionType", {5, 6, 9});
  EXPECT_EQ(threeEntries(beam.get()).Value.AsInteger(), 9);
  EXPECT_EQ(threeEntries(beam.get()).RecordedKind(), mxdvkInteger);
  // With a number in place of a list the result is ordinal plus offset, here 0 + 1 = 1. The
  // recorded kind is integer whatever the template argument is, a double or an enumeration.
  for (const TMXDataValueFunction& shifted :
       {F::GetUserEnumerationIPAsTFunction<double>("CrossSectionType", 1),
        F::GetUserEnumerationIPAsTFunction<TMXStructural_BondStrengthDistributionType>("CrossSectionType", 1)}) {
    const TValueWithQuantityType result = shifted(beam.get());
    EXPECT_EQ(result.Value.AsInteger(), 1);
    EXPECT_EQ(result.RecordedKind(), mxdvkInteger);
    EXPECT_EQ(result.QuantityType, qtDummy);
  }
  // Ordinal 2 plus INT32_MAX does not fit in 32 bits. The addition must raise EIntOverflow and not
  // wrap round to a negative number.
  EXPECT_THROW(F::GetUserEnumerationIPAsTFunction("PredefinedCrossSectionType", INT32_MAX)(beam.get()), EIntOverflow);
  EXPECT_EQ(MessageOf([&] { F::GetUserEnumerationIPAsTFunction("Nope", 1)(beam.get()); }),
            "Unable to find the user intrinsic property Nope for specified material");
}

// The function picks between W2 and W3 by the beam's critical direction, read at each evaluation,
// and passes on the quantity type of the property it picked.
TEST_F(StructuralValueFunctionsTest, TheSectionModulusFollowsTheCriticalDirection) {
  test::ScopedExecutableProductType edition(pt3D);
  QvxPtr<TQvxMaterialX> beam = test::MakeRectangularBeamX(mxsmtElastoplastic);
  const TMXDataValueFunction w = S::GetWBasedOnCriticalDirectionFunction();
  const double w2 = T::GetUserPropertyValueFrom(beam.get(), "W2");
  const double w3 = T::GetUserPropertyValueFrom(beam.get(), "W3");
  // If the two moduli were equal, the checks below could not tell which one was read. The
  // rectangular section must therefore have different sides.
  ASSERT_NE(w2, w3);
  EXPECT_DOUBLE_EQ(w(beam.get()).Value.AsDouble(), w2);
  T::SetUserPropertyValueFrom(beam.get(), "CriticalDirection",
                              TValue::FromInteger(static_cast<std::int64_t>(mxscdLocalDirection3)));
  const TValueWithQuantityType result = w(beam.get());
  EXPECT_DOUBLE_EQ(result.Value.AsDouble(), w3);
  EXPECT_EQ(result.QuantityType,
            dynamic_cast<TIPDoubleWithUnit*>(T::GetUserPropertyFrom(beam.get(), "W3"))->GetQuantityType());
  // The anchor has no critical direction, so the choice itself fails before a modulus is looked
  // up. The temporary anchor lives until the end of the full expression, which covers the
  // evaluation.
  EXPECT_EQ(MessageOf([&] { w(test::MakeAnchorX(mxsmtElastic).get()); }),
            "Property \"CriticalDirection\" cannot be found.");
}

// ---- the provider family

struct StructuralDataProvidersTest : ::testing::Test {
  // The provider tests start in a 3D model. A test that needs 2D opens a
  // ScopedExecutableProductType, and some nest a second one to compare both dimensions on one
  // material.
  test::ScopedStructuralMaterialsX Structures{mxcgt3D};
  test::mxbind::ScopedMaterialXBindings Bindings;

  // Runs after both members are built, so the structures and bindings exist before anything is
  // registered. Only structural collections and providers are entered, which the test with a soil
  // relies on.
  StructuralDataProvidersTest() {
    RegisterDataProviderCollectionStructural();
    RegisterDataProvidersStructural();
  }
  // Takes the whole route from a material to a value: the registry finds the collection for the
  // material, the collection finds the function bound to the block and index, and the function is
  // evaluated on that material. The collection is looked up again on each call, so a changed
  // material type takes effect at once.
  static TValueWithQuantityType Slot(TQvxMaterialX* AMaterial, TMX_DataProviderDataType AType,
                                     TMX_DataProviderIndex AIndex) {
    TMXDataValueFunction function;
    const TMaterialXDataProviderCollection* collection =
        TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(AMaterial);
    // An unbound slot throws here, so a test that expects a value cannot pass on an empty
    // function. Tests that expect a slot to be unbound call TryGetFunctionForIndex themselves.
    if (!collection->TryGetFunctionForIndex(AType, AIndex, function)) throw Exception("no function");
    return function(AMaterial);
  }
  // A plate of EA1 12000, EI 250 (so D2d 0.5) and nu 0.2.
  static QvxPtr<TQvxMaterialX> Plate(TMXStructural_MaterialType AType) {
    // The thickness of 0.5 agrees with sqrt(12 * EI / EA1) = sqrt(3000 / 12000) = sqrt(0.25).
    // Changing EA1 or EI here shifts D2d and with it the expected shear modulus in the plate test.
    QvxPtr<TQvxMaterialX> plate = test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), AType);
    const std::pair<const char*, double> values[] = {{"EA1", 12000.0}, {"EI", 250.0}, {"StructNu", 0.2},
                                                     {"MP", 70.0},     {"Np1", 60.0}, {"Np2", 50.0}};
    // A property the given material type does not have is skipped, so a single table can serve the
    // elastic, elastoplastic and M-kappa plates without an unknown name raising.
    for (const auto& [name, value] : values)
      if (T::GetUserPropertyFrom(plate.get(), name)) T::SetUserPropertyValueFrom(plate.get(), name, value);
    return plate;
  }
  static QvxPtr<TQvxMaterialX> Geogrid(TMXStructural_MaterialType AType) {
    // Anisotropic, so that EA2, GA and Np2 are free of EA1 and Np1.
    QvxPtr<TQvxMaterialX> geogrid = test::MakeStructuralMaterialX(TQvxGeogridMaterialX::StaticClassType(), AType,
                                                                  {{"Isotropic", TValue::FromBoolean(false)}});
    // The numbers are all different, so a slot that reads the wrong property gives a wrong value.
    // EA1Short and EA1Long are used by the viscoelastic checks.
    const std::pair<const char*, double> values[] = {
        {"EA1", 1200.0}, {"EA2", 800.0},      {"GA", 300.0},      {"Np1", 50.0},
        {"Np2", 40.0},   {"EA1Short", 900.0}, {"EA1Long", 600.0}, {"RetardationTime", 10.0}};
    for (const auto& [name, value] : values)
      if (T::GetUserPropertyFrom(geogrid.get(), name)) T::SetUserPropertyValueFrom(geogrid.get(), name, value);
    return geogrid;
  }
};

// Maps each material type to the class object of its collection. The M-kappa plate is absent
// because this fixture is 3D; the 2D fixture further down covers it.
TEST_F(StructuralDataProvidersTest, EachMaterialTypeFindsItsCollection) {
  struct Case {
    // The case owns its material, so the raw pointer given to the registry stays valid for the
    // whole loop.
    QvxPtr<TQvxMaterialX> Material;
    // Collections are compared by address: StaticClassType gives a reference to the class object,
    // and the registry must return that very object and not merely one of equal content.
    const TMaterialXDataProviderCollection* Collection;
  };
  Case cases[] = {
      {test::MakeAnchorX(mxsmtElastic), &TMaterialXDataProviderCollectionAnchor_Elastic::StaticClassType()},
      {test::MakeAnchorX(mxsmtElastoplastic), &TMaterialXDataProviderCollectionAnchor_Elastoplastic::StaticClassType()},
      {test::MakeAnchorX(mxsmtElastoplasticWithResidualStrength),
       &TMaterialXDataProviderCollectionAnchor_ElastoplasticRes::StaticClassType()},
      {test::MakeRectangularBeamX(mxsmtElastic), &TMaterialXDataProviderCollectionBeam_Elastic::StaticClassType()},
      {test::MakeRectangularBeamX(mxsmtElastoplastic),
       &TMaterialXDataProviderCollectionBeam_Elastoplastic::StaticClassType()},
      {test::MakeCirclePileX(mxsmtElastic), &TMaterialXDataProviderCollectionEmbeddedBeam_Elastic::StaticClassType()},
      {test::MakeCirclePileX(mxsmtElastoplastic),
       &TMaterialXDataProviderCollectionEmbeddedBeam_Elastoplastic::StaticClassType()},
      {test::MakeCirclePileX(mxsmtElastoplasticMK),
       &TMaterialXDataProviderCollectionEmbeddedBeam_ElastoplasticMK::StaticClassType()},
      {Geogrid(mxsmtElastic), &TMaterialXDataProviderCollectionGeogrid_Elastic::StaticClassType()},
      {Geogrid(mxsmtElastoplastic), &TMaterialXDataProviderCollectionGeogrid_Elastoplastic::StaticClassType()},
      {test::MakeNEpsGeogridX(), &TMaterialXDataProviderCollectionGeogrid_ElastoplasticNEps::StaticClassType()},
      {Geogrid(mxsmtViscoelastic), &TMaterialXDataProviderCollectionGeogrid_Viscoelastic::StaticClassType()},
      {Plate(mxsmtElastic), &TMaterialXDataProviderCollectionPlate_Elastic::StaticClassType()},
      {Plate(mxsmtElastoplastic), &TMaterialXDataProviderCollectionPlate_Elastoplastic::StaticClassType()},
      {test::MakeCableX(mxsmtElastic, test::TCableBondX::Uniform),
       &TMaterialXDataProviderCollectionCable_Elastic::StaticClassType()},
      {test::MakeCableX(mxsmtElastoplastic, test::TCableBondX::Uniform),
       &TMaterialXDataProviderCollectionCable_Elastoplastic::StaticClassType()},
      {test::MakeDiscontinuityX(mxsmtMohrCoulomb),
       &TMaterialXDataProviderCollectionDiscontinuity_MC::StaticClassType()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(c.Material.get()), c.Collection)
        << c.Collection->ClassName();
    // No collection binds a block that has no providers.
    TMXDataValueFunction function;
    // A failed lookup reports false and must also leave the output function empty, which is
    // checked after both attempts.
    EXPECT_FALSE(c.Collection->TryGetFunctionForIndex(mxdpdtPlatePLATXID_T, mxdpIndex1, function));
    EXPECT_FALSE(c.Collection->TryGetFunctionForIndex(mxdpdtAnchorParametersI, mxdpIndex1, function));
    EXPECT_FALSE(function);
  }
}

// Two different ways to have no provider: the registry knows no collection for the material at
// all, or the material is an anchor whose material type maps to none. Each has its own message.
TEST_F(StructuralDataProvidersTest, AStructureOfNoCollectionHasNoProvider) {
  // Only the structural collections are registered here: a soil has none.
  QvxPtr<TQvxMaterialX> soil = test::ConcreteX();
  EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(soil.get()); }),
            "No data provider was registered for this material!");
  QvxPtr<TQvxMaterialX> anchor = test::MakeAnchorX(mxsmtElastic);
  // The type is overwritten through the internal setter on a finished elastic anchor, which keeps
  // it an anchor while giving it a type without a collection.
  T::SetInternalEnumValueFrom<TMXStructural_MaterialType>(anchor.get(), "MaterialType", mxsmtNoMaterialType);
  EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(anchor.get()); }),
            "Unable to save the material model of type \"No material\"!");
}

// In 3D the anchor's stiffness is used undivided and its spacing slot holds 1.0. Without strength
// properties the two force limits are the constant 1e15.
TEST_F(StructuralDataProvidersTest, AnElasticAnchorIn3DIsUnlimitedAndHasNoResidualForces) {
  QvxPtr<TQvxMaterialX> anchor = test::MakeAnchorX(mxsmtElastic);
  // The anchor type slot is 1 in 3D and 0 in 2D, recorded as a byte.
  const TValueWithQuantityType type = Slot(anchor.get(), mxdpdtAnchorType, mxdpIndex1);
  EXPECT_EQ(type.Value.AsInteger(), 1);
  EXPECT_EQ(type.RecordedKind(), mxdvkByte);
  const TValueWithQuantityType spacing = Slot(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex3);
  EXPECT_EQ(spacing.Value.AsDouble(), 1.0);
  EXPECT_EQ(spacing.RecordedKind(), mxdvkDouble);
  for (TMX_DataProviderIndex index : {mxdpIndex2, mxdpIndex4})
    EXPECT_EQ(Slot(anchor.get(), mxdpdtAnchorParametersR, index).Value.AsDouble(), 1e15);
  const TValueWithQuantityType ea = Slot(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex1);
  EXPECT_DOUBLE_EQ(ea.Value.AsDouble(), 2e5);
  EXPECT_EQ(ea.QuantityType, qtForce);
  // This slot gives the strength behaviour of the anchor: 0 for the elastic one here, 2 for the
  // one with residual strength in the next test.
  EXPECT_EQ(Slot(anchor.get(), mxdpdtAnchorExtraValuesR, mxdpIndex1).Value.AsInteger(), 0);
  const TMaterialXDataProviderCollection* collection =
      TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(anchor.get());
  // EvaluateValueForMaterial raises for an unbound index and names both index and block, where
  // TryGetFunctionForIndex only returns false.
  EXPECT_EQ(
      MessageOf([&] { collection->EvaluateValueForMaterial(anchor.get(), mxdpdtAnchorExtraValuesR, mxdpIndex2); }),
      "Unable to find the requested data index mxdpIndex2 from the type mxdpdtAnchorExtraValuesR in data "
      "providers registry!");
  // Each provider holds its own entries only.
  EXPECT_FALSE(
      TMaterialXDataProviderAnchor_E::StaticClassType().ContainsIndexForDataType(mxdpdtAnchorParametersR, mxdpIndex1));
  EXPECT_TRUE(TMaterialXDataProviderAnchor_Common::StaticClassType().ContainsIndexForDataType(mxdpdtAnchorParametersR,
                                                                                              mxdpIndex1));
}

// The edition set here overrides the 3D model of the fixture. Slots that are forces in 3D are
// divided by the spacing of 2.0, and an inner 3D scope shows the undivided numbers for the same
// anchor.
TEST_F(StructuralDataProvidersTest, AnAnchorIn2DIsPerSpacingAndItsResidualForcesAreInBothDimensions) {
  test::ScopedExecutableProductType edition(pt2DX);
  QvxPtr<TQvxMaterialX> anchor = test::MakeAnchorX(mxsmtElastoplasticWithResidualStrength);
  T::SetUserPropertyValueFrom(anchor.get(), "EA", 2000.0);
  T::SetUserPropertyValueFrom(anchor.get(), "LSpacing", 2.0);
  const TValueWithQuantityType ea = Slot(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex1);
  EXPECT_DOUBLE_EQ(ea.Value.AsDouble(), 1000.0);
  EXPECT_EQ(ea.QuantityType, qtLinload);
  EXPECT_EQ(Slot(anchor.get(), mxdpdtAnchorType, mxdpIndex1).Value.AsInteger(), 0);
  // The limit is 100 in the 3D block below and is halved here by the spacing of 2.0.
  EXPECT_DOUBLE_EQ(Slot(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex2).Value.AsDouble(), 50.0);
  EXPECT_DOUBLE_EQ(Slot(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex3).Value.AsDouble(), 2.0);
  EXPECT_DOUBLE_EQ(Slot(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex4).Value.AsDouble(), 40.0);
  EXPECT_EQ(Slot(anchor.get(), mxdpdtAnchorExtraValuesR, mxdpIndex1).Value.AsInteger(), 2);
  {
    test::ScopedExecutableProductType in3D(pt3D);
    EXPECT_DOUBLE_EQ(Slot(anchor.get(), mxdpdtAnchorParametersR, mxdpIndex2).Value.AsDouble(), 100.0);
    // The residual forces sit in the extra block, at indices 2 and 3, and are bound only for this
    // material type; the elastic anchor above raises for index 2.
    EXPECT_DOUBLE_EQ(Slot(anchor.get(), mxdpdtAnchorExtraValuesR, mxdpIndex2).Value.AsDouble(), 20.0);
    EXPECT_DOUBLE_EQ(Slot(anchor.get(), mxdpdtAnchorExtraValuesR, mxdpIndex3).Value.AsDouble(), 15.0);
  }
  // Back in 2D, a zero spacing makes the residual force raise, which shows that this slot too is
  // divided by the spacing. The message names the property being divided.
  T::SetUserPropertyValueFrom(anchor.get(), "LSpacing", 0.0);
  EXPECT_EQ(MessageOf([&] { Slot(anchor.get(), mxdpdtAnchorExtraValuesR, mxdpIndex2); }),
            "Unable to calculate the parameter FResTens for material. Division by zero!");
  // The type function is called directly because Slot would fail earlier: the registry already
  // raises its own message for an anchor without a material type.
  T::SetInternalEnumValueFrom<TMXStructural_MaterialType>(anchor.get(), "MaterialType", mxsmtNoMaterialType);
  EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderAnchor_Common::GetMaterialTypeFunction()(anchor.get()); }),
            "Unable to determine the material type value (mxsmtNoMaterialType) for anchor materials!");
}

// Walks through the choices that depend on an enumeration or flag. The beam, cables and joint are
// changed step by step, so each check depends on the settings made above it.
TEST_F(StructuralDataProvidersTest, TheBeamCableAndDiscontinuityEdgeCases) {
  QvxPtr<TQvxMaterialX> beam = test::MakeRectangularBeamX(mxsmtElastoplastic);
  EXPECT_DOUBLE_EQ(Slot(beam.get(), mxdpdtBeamBEAMXVL_R, mxdpIndex5).Value.AsDouble(), 0.3);
  EXPECT_DOUBLE_EQ(Slot(beam.get(), mxdpdtBeamBEAMXVL_R, mxdpIndex6).Value.AsDouble(), 0.6);
  EXPECT_EQ(Slot(beam.get(), mxdpdtBeamBEAMXVL_R, mxdpIndex4).Value.AsInteger(), 3);
  // Slot 8 then carries the direction's ordinal, 1, and slot 9 the modulus that belongs to it, W3.
  T::SetUserPropertyValueFrom(beam.get(), "CriticalDirection",
                              TValue::FromInteger(static_cast<std::int64_t>(mxscdLocalDirection3)));
  EXPECT_EQ(Slot(beam.get(), mxdpdtBeamBEAMXVL_R, mxdpIndex8).Value.AsInteger(), 1);
  EXPECT_DOUBLE_EQ(Slot(beam.get(), mxdpdtBeamBEAMXVL_R, mxdpIndex9).Value.AsDouble(),
                   T::GetUserPropertyValueFrom(beam.get(), "W3"));
  // A massive square is not among the beam's accepted predefined sections. Type, width and height
  // each examine the section on their own, so all three slots raise.
  T::SetUserPropertyValueFrom(beam.get(), "PredefinedCrossSectionType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxspcstMassiveSquareBeam)));
  for (TMX_DataProviderIndex index : {mxdpIndex4, mxdpIndex5, mxdpIndex6})
    EXPECT_EQ(MessageOf([&] { Slot(beam.get(), mxdpdtBeamBEAMXVL_R, index); }),
              "Unexpected predefined beam type: mxspcstMassiveSquareBeam");
  // The unaccepted predefined section is still set, yet nothing raises any more: a user-defined
  // cross section is recognised first and the predefined one is not consulted. Type, width and
  // height are then zero.
  T::SetUserPropertyValueFrom(beam.get(), "CrossSectionType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxscstUserDefined)));
  const TValueWithQuantityType width = Slot(beam.get(), mxdpdtBeamBEAMXVL_R, mxdpIndex5);
  const TValueWithQuantityType height = Slot(beam.get(), mxdpdtBeamBEAMXVL_R, mxdpIndex6);
  EXPECT_EQ(Slot(beam.get(), mxdpdtBeamBEAMXVL_R, mxdpIndex4).Value.AsInteger(), 0);
  // Both zeros are currency constants, but they differ in quantity type: the width has qtDummy and
  // the height qtLength. Code that treats the two slots alike would break one of these checks.
  EXPECT_EQ(width.RecordedKind(), mxdvkCurrency);
  EXPECT_EQ(width.QuantityType, qtDummy);
  EXPECT_EQ(height.RecordedKind(), mxdvkCurrency);
  EXPECT_EQ(height.QuantityType, qtLength);
  EXPECT_EQ(height.Value.AsInteger(), 0);

  QvxPtr<TQvxMaterialX> cable = test::MakeCableX(mxsmtElastic, test::TCableBondX::FullyBonded);
  EXPECT_EQ(Slot(cable.get(), mxdpdtCableCABLIPR_I, mxdpIndex4).Value.AsInteger(), 1);
  EXPECT_EQ(Slot(cable.get(), mxdpdtCableCABLIPR_I, mxdpIndex4).RecordedKind(), mxdvkSmallInt);
  // A fully bonded cable's bond angle is the bonded one; a uniform bond gives its own.
  QvxPtr<TQvxMaterialX> uniform = test::MakeCableX(mxsmtElastic, test::TCableBondX::Uniform);
  // 0.5235987755982988 is pi / 6, or 30 degrees in radians. The tolerance allows for the
  // last-digit rounding of a conversion.
  const TValueWithQuantityType phi = Slot(uniform.get(), mxdpdtCableCABLRPR_R, mxdpIndex9);
  EXPECT_NEAR(phi.Value.AsDouble(), 0.5235987755982988, 1e-15);
  EXPECT_EQ(phi.RecordedKind(), mxdvkExtended);
  EXPECT_EQ(phi.QuantityType,
            dynamic_cast<TIPDoubleWithUnit*>(T::GetUserPropertyFrom(cable.get(), "PhiBond"))->GetQuantityType());
  // With a user-defined failure surface perimeter, slot 7 of the integer block gives 0.
  T::SetUserPropertyValueFrom(cable.get(), "FailureSurfacePerimeter",
                              TValue::FromInteger(static_cast<std::int64_t>(mxsfspUserDefined)));
  EXPECT_EQ(Slot(cable.get(), mxdpdtCableCABLIPR_I, mxdpIndex7).Value.AsInteger(), 0);
  EXPECT_EQ(Slot(cable.get(), mxdpdtCableCABLIPR_I, mxdpIndex3).Value.AsInteger(), 2);
  TMXDataValueFunction none;
  const TMaterialXDataProviderCollection* elastic =
      TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(cable.get());
  // The elastic cable leaves these slots unbound, so the lookup returns false. Going through Slot
  // would throw instead.
  EXPECT_FALSE(elastic->TryGetFunctionForIndex(mxdpdtCableCABLRPR_R, mxdpIndex6, none));
  EXPECT_FALSE(elastic->TryGetFunctionForIndex(mxdpdtCableCABLRPR_R, mxdpIndex7, none));
  EXPECT_FALSE(elastic->TryGetFunctionForIndex(mxdpdtCableCABLIPR_I, mxdpIndex1, none));

  QvxPtr<TQvxMaterialX> joint = test::MakeDiscontinuityX(mxsmtMohrCoulomb);
  EXPECT_EQ(Slot(joint.get(), mxdpdtDiscontinuityDISCIPR_I, mxdpIndex2).Value.AsInteger(), 0);
  // The drainage slot goes from 0 to 4 when the joint is made non-porous, again read at
  // evaluation.
  T::SetUserPropertyValueFrom(joint.get(), "DrainageType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxsddtNonPorous)));
  EXPECT_EQ(Slot(joint.get(), mxdpdtDiscontinuityDISCIPR_I, mxdpIndex2).Value.AsInteger(), 4);
  EXPECT_EQ(Slot(joint.get(), mxdpdtDiscontinuityDISCIPR_I, mxdpIndex5).Value.AsInteger(), 3);
  // A friction angle of zero must come out as exactly 0.0, so no tolerance is used.
  T::SetUserPropertyValueFrom(joint.get(), "phi", 0.0);
  EXPECT_EQ(Slot(joint.get(), mxdpdtDiscontinuityDISCRPR_R, mxdpIndex4).Value.AsDouble(), 0.0);
}

// In 2D the three volume blocks of an embedded beam are still bound but give zeros. The functions
// are also run on an unrelated material: a function that reads a pile property before checking the
// dimension would raise there.
TEST_F(StructuralDataProvidersTest, AnEmbeddedBeamsVolumeBlocksAreZeroIn2DWithoutReadingProperties) {
  test::ScopedExecutableProductType edition(pt2DX);
  QvxPtr<TQvxMaterialX> pile = test::MakeCirclePileX(mxsmtElastoplastic);
  // The functions of the pile's collection, evaluated on a material that has
  // none of their properties.
  QvxPtr<TQvxMaterialX> stranger = test::MakeDiscontinuityX(mxsmtMohrCoulomb);
  const TMaterialXDataProviderCollection* collection =
      TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(pile.get());
  // Counts the bound slots. Without the count the loop would also pass if none of the slots were
  // bound, since unbound ones are skipped.
  int bound = 0;
  for (TMX_DataProviderDataType block :
       {mxdpdtEmbeddedBeamFSEPILP_R, mxdpdtEmbeddedBeamFSEPILP_I, mxdpdtEmbeddedBeamFSEPXVL_R})
    for (std::size_t index = 0; index < EnumCount<TMX_DataProviderIndex>(); ++index) {
      TMXDataValueFunction function;
      if (!collection->TryGetFunctionForIndex(block, static_cast<TMX_DataProviderIndex>(index), function)) continue;
      ++bound;
      for (TQvxMaterialX* material : {pile.get(), stranger.get()}) {
        const TValueWithQuantityType zero = function(material);
        EXPECT_EQ(zero.QuantityType, qtDummy) << EnumName(block) << " " << index;
        // The integer block must give integer zeros and the two real blocks floating-point zeros.
        // The slot kind therefore holds even where the value carries no information.
        if (block == mxdpdtEmbeddedBeamFSEPILP_I) {
          EXPECT_EQ(zero.RecordedKind(), mxdvkInteger) << index;
          EXPECT_EQ(zero.Value.AsInteger(), 0) << index;
        } else {
          EXPECT_EQ(zero.RecordedKind(), mxdvkDouble) << index;
          EXPECT_EQ(zero.Value.Kind(), tvkDouble) << index;
          EXPECT_EQ(zero.Value.AsDouble(), 0.0) << index;
        }
      }
    }
  // 12 slots in the first real block, 7 in the integer block and 4 in the last, 23 in all. Binding
  // or removing a slot in one of these blocks means changing its term here.
  EXPECT_EQ(bound, 12 + 7 + 4);
  // In 2D the plane-strain blocks carry the values.
  EXPECT_DOUBLE_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex1).Value.AsDouble(), 3e7);
  EXPECT_DOUBLE_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex7).Value.AsDouble(), 0.5);
  EXPECT_DOUBLE_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex9).Value.AsDouble(), 2.0);
  EXPECT_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex1).Value.AsInteger(), 2);
  EXPECT_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex5).Value.AsInteger(), 1);
  {
    // The roles swap in 3D: the volume blocks now read the pile's properties, while the size slot
    // of the plane-strain block, 0.5 above, drops to an untyped zero.
    test::ScopedExecutableProductType in3D(pt3D);
    EXPECT_DOUBLE_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex1).Value.AsDouble(), 3e7);
    // This slot belongs to a block of reals but records an integer, so the kind of a slot cannot
    // be derived from its block.
    const TValueWithQuantityType beamType = Slot(pile.get(), mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex12);
    EXPECT_EQ(beamType.Value.AsInteger(), 1);
    EXPECT_EQ(beamType.RecordedKind(), mxdvkInteger);
    EXPECT_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex3).Value.AsInteger(), 15);
    EXPECT_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamFSEPXVL_R, mxdpIndex1).Value.AsInteger(), 2);
    const TValueWithQuantityType size = Slot(pile.get(), mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex7);
    EXPECT_EQ(size.Value.AsDouble(), 0.0);
    EXPECT_EQ(size.QuantityType, qtDummy);
    EXPECT_EQ(Slot(pile.get(), mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex5).Value.AsInteger(), 0);
  }
}

// Covers what the embedded beam reports for its material type and section, including types and
// sections it refuses. The first half uses an M-kappa pile, the second an elastic one.
TEST_F(StructuralDataProvidersTest, TheEmbeddedBeamNumberingMaterialTypeAndSection) {
  QvxPtr<TQvxMaterialX> mk = test::MakeCirclePileX(mxsmtElastoplasticMK);
  // These two header slots do not depend on the dimension: both editions must give 18 and 3.
  for (VersionCompatibility::TProductType product : {pt3D, pt2DX}) {
    test::ScopedExecutableProductType edition(product);
    const TValueWithQuantityType header = Slot(mk.get(), mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex3);
    EXPECT_EQ(header.Value.AsInteger(), 18);
    EXPECT_EQ(header.RecordedKind(), mxdvkInteger);
    EXPECT_EQ(Slot(mk.get(), mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex4).Value.AsInteger(), 3);
  }
  // The loop's edition has ended, so the model is 3D again. There the M-kappa type has no number
  // and the slot raises, while the plane-strain block just below gives 3 for it.
  EXPECT_EQ(MessageOf([&] { Slot(mk.get(), mxdpdtEmbeddedBeamFSEPXVL_R, mxdpIndex1); }),
            "Unexpected material type: mxsmtElastoplasticMK");
  {
    test::ScopedExecutableProductType edition(pt2DX);
    EXPECT_EQ(Slot(mk.get(), mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex1).Value.AsInteger(), 3);
    EXPECT_EQ(Slot(mk.get(), mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex11).Value.AsInteger(), 0);
    // The slot is the inverse of the flag: 0 for the pile as made, 1 once DefaultValues is false.
    T::SetInternalBooleanValueFrom(mk.get(), "DefaultValues", false);
    EXPECT_EQ(Slot(mk.get(), mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex11).Value.AsInteger(), 1);
  }
  // Mohr-Coulomb is not a type an embedded beam can report. The 2D type function is called
  // directly, so the check does not depend on how the registry treats such a pile.
  T::SetInternalEnumValueFrom<TMXStructural_MaterialType>(mk.get(), "MaterialType", mxsmtMohrCoulomb);
  EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderEmbeddedBeam_Common::Get2DMaterialTypeFunction()(mk.get()); }),
            "Unexpected material type: mxsmtMohrCoulomb");

  // The section: the type follows "CrossSectionType", the size the predefined section alone.
  QvxPtr<TQvxMaterialX> pile = test::MakeCirclePileX(mxsmtElastic);
  // Both functions are fetched once and evaluated after each change of section, so they must look
  // at the section afresh every time. The circular tube gives type 2 and the massive square 3.
  const TMXDataValueFunction beamType = TMaterialXDataProviderEmbeddedBeam_Common::GetBeamTypeFunction();
  const TMXDataValueFunction beamSize = TMaterialXDataProviderEmbeddedBeam_Common::GetBeamSizeFunction();
  T::SetUserPropertyValueFrom(pile.get(), "PredefinedCrossSectionType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxspcstCircularTube)));
  EXPECT_EQ(beamType(pile.get()).Value.AsInteger(), 2);
  EXPECT_DOUBLE_EQ(beamSize(pile.get()).Value.AsDouble(), 0.5);
  T::SetUserPropertyValueFrom(pile.get(), "PredefinedCrossSectionType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxspcstMassiveSquareBeam)));
  T::SetUserPropertyValueFrom(pile.get(), "Width", 0.4);
  EXPECT_EQ(beamType(pile.get()).Value.AsInteger(), 3);
  // The type drops to 0 for a user-defined section, but the size still follows the predefined
  // square that remains set and reads its width, 0.4.
  T::SetUserPropertyValueFrom(pile.get(), "CrossSectionType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxscstUserDefined)));
  EXPECT_EQ(beamType(pile.get()).Value.AsInteger(), 0);
  const TValueWithQuantityType size = beamSize(pile.get());
  EXPECT_DOUBLE_EQ(size.Value.AsDouble(), 0.4);
  EXPECT_EQ(size.QuantityType, qtLength);
  // The section must be predefined again before the next step. With it still user-defined, the
  // type function would return 0 without looking at the unaccepted rectangle and would not raise.
  T::SetUserPropertyValueFrom(pile.get(), "CrossSectionType",
                              TValue::FromInteger(static_cast<std::int64_t>(mxscstPredefined)));
  T::SetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(pile.get(), "PredefinedCrossSectionType",
                                                                        mxspcstSolidRectangularBeam);
  EXPECT_EQ(MessageOf([&] { beamType(pile.get()); }), "Unexpected predefined beam type: mxspcstSolidRectangularBeam");
  EXPECT_EQ(MessageOf([&] { beamSize(pile.get()); }), "Unexpected predefined beam type: mxspcstSolidRectangularBeam");
}

// The geogrid's slots are spread over providers shared between material types. The test checks
// values through the collections and, for three slots, which provider holds the entry.
TEST_F(StructuralDataProvidersTest, TheGeogridTypesShareTheirProvidersEntries) {
  QvxPtr<TQvxMaterialX> elastic = Geogrid(mxsmtElastic);
  // Indexed by slot number minus one. The fourth entry is only a placeholder, as the loop leaves
  // out slot 4, which is unbound. The last two are the constant limits of an elastic geogrid.
  const double expected[] = {1200.0, 800.0, 300.0, 0.0, 1e10, 1e10};
  for (int k : {1, 2, 3, 5, 6})
    EXPECT_DOUBLE_EQ(
        Slot(elastic.get(), mxdpdtGeogridParametersR, static_cast<TMX_DataProviderIndex>(k - 1)).Value.AsDouble(),
        expected[k - 1])
        << k;
  TMXDataValueFunction none;
  EXPECT_FALSE(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(elastic.get())
                   ->TryGetFunctionForIndex(mxdpdtGeogridParametersR, mxdpIndex4, none));
  EXPECT_TRUE(TMaterialXDataProviderGeogrid_NonVe::StaticClassType().ContainsIndexForDataType(mxdpdtGeogridParametersR,
                                                                                              mxdpIndex2));
  EXPECT_TRUE(TMaterialXDataProviderGeogrid_E_Ep::StaticClassType().ContainsIndexForDataType(mxdpdtGeogridParametersR,
                                                                                             mxdpIndex3));
  EXPECT_TRUE(TMaterialXDataProviderGeogrid_E::StaticClassType().ContainsIndexForDataType(mxdpdtGeogridParametersR,
                                                                                          mxdpIndex6));
  EXPECT_EQ(Slot(elastic.get(), mxdpdtGeogridParametersR, mxdpIndex5).QuantityType, qtDummy);

  QvxPtr<TQvxMaterialX> visco = Geogrid(mxsmtViscoelastic);
  // A viscoelastic geogrid gives constants in the stiffness slots, typed as pressures, and not the
  // EA1, EA2 and GA that the helper may have set.
  for (auto [index, value] : {std::pair{mxdpIndex1, 1.0}, std::pair{mxdpIndex2, 1.0}, std::pair{mxdpIndex3, 0.5}}) {
    const TValueWithQuantityType constant = Slot(visco.get(), mxdpdtGeogridParametersR, index);
    EXPECT_DOUBLE_EQ(constant.Value.AsDouble(), value);
    EXPECT_EQ(constant.QuantityType, qtPressure);
  }
  EXPECT_DOUBLE_EQ(Slot(visco.get(), mxdpdtGeogridParametersR, mxdpIndex5).Value.AsDouble(), 50.0);
  EXPECT_DOUBLE_EQ(Slot(visco.get(), mxdpdtGeogridParametersR, mxdpIndex6).Value.AsDouble(), 40.0);
  // 450 is half of the short-term stiffness of 900. Halving yields an extended value but keeps the
  // quantity type of the stiffness in slot 12.
  const TValueWithQuantityType half = Slot(visco.get(), mxdpdtGeogridExtraValuesR, mxdpIndex14);
  EXPECT_DOUBLE_EQ(half.Value.AsDouble(), 450.0);
  EXPECT_EQ(half.RecordedKind(), mxdvkExtended);
  EXPECT_EQ(half.QuantityType, Slot(visco.get(), mxdpdtGeogridExtraValuesR, mxdpIndex12).QuantityType);
  // A currency is a fixed-point number with four decimals, so the integer 40000 stands for a
  // material type of 4.0.
  EXPECT_EQ(Slot(visco.get(), mxdpdtGeogridExtraValuesR, mxdpIndex7).Value.AsInteger(), 40000);

  QvxPtr<TQvxMaterialX> neps = test::MakeNEpsGeogridX();
  const TValueWithQuantityType zero = Slot(neps.get(), mxdpdtGeogridParametersR, mxdpIndex3);
  EXPECT_EQ(zero.Value.AsDouble(), 0.0);
  EXPECT_EQ(zero.RecordedKind(), mxdvkDouble);
  EXPECT_EQ(Slot(neps.get(), mxdpdtGeogridExtraValuesR, mxdpIndex8).Value.AsInteger(), 3);
  // The table holds rows of two numbers, so these four values are two rows, and slot 10 must then
  // report 2. The pointer is asserted before use because the cast gives null if the property has
  // another type.
  auto* second = dynamic_cast<TIPAdvancedTableDoubles*>(T::GetInternalPropertyFrom(neps.get(), "N2eps2"));
  ASSERT_NE(second, nullptr);
  second->SetValues({0.0, 0.0, 0.03, 50.0});
  EXPECT_EQ(Slot(neps.get(), mxdpdtGeogridExtraValuesR, mxdpIndex10).Value.AsInteger(), 2);

  // The material type is a currency: a fixed-point 2.0.
  QvxPtr<TQvxMaterialX> plastic = Geogrid(mxsmtElastoplastic);
  const TValueWithQuantityType type = Slot(plastic.get(), mxdpdtGeogridExtraValuesR, mxdpIndex7);
  EXPECT_EQ(type.RecordedKind(), mxdvkCurrency);
  EXPECT_EQ(type.Value.AsInteger(), 20000);
  EXPECT_EQ(type.QuantityType, qtDummy);
  // The M-kappa type has no number for geogrids. The function is called directly, so the message
  // is that of the type function and not of the registry.
  T::SetInternalEnumValueFrom<TMXStructural_MaterialType>(plastic.get(), "MaterialType", mxsmtElastoplasticMK);
  EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderGeogrid_Common::GetMaterialTypeDataValueFunction()(plastic.get()); }),
            "Unable to determine the material type value (mxsmtElastoplasticMK) for geogrid materials!");
}

// The plate's shear modulus is given in 2D only, its limits depend on the material type, and one
// type number depends on the dimension.
TEST_F(StructuralDataProvidersTest, APlatesShearModulusLimitsAndTypeFollowTheDimension) {
  test::ScopedExecutableProductType edition(pt2DX);
  QvxPtr<TQvxMaterialX> elastic = Plate(mxsmtElastic);
  // The expected shear modulus rests on this thickness, so the test stops here if the plate does
  // not derive it.
  ASSERT_DOUBLE_EQ(T::GetUserPropertyValueFrom(elastic.get(), "D2d"), 0.5);
  const TValueWithQuantityType gRef = Slot(elastic.get(), mxdpdtPlateMINDLIN_R, mxdpIndex1);
  // The value is EA1 / (2 * (1 + nu) * d) = 12000 / (2 * 1.2 * 0.5) = 12000 / 1.2 = 10000.
  EXPECT_DOUBLE_EQ(gRef.Value.AsDouble(), 10000.0);
  EXPECT_EQ(gRef.QuantityType, qtLinloadPerLength);
  EXPECT_EQ(gRef.RecordedKind(), mxdvkDouble);
  // An elastic plate has constant limits: 1e15 for the moment but 1e10 for the two normal forces.
  // Each keeps the quantity type of the property it replaces in the elastoplastic plate.
  const TValueWithQuantityType moment = Slot(elastic.get(), mxdpdtPlateMINDLIN_R, mxdpIndex5);
  EXPECT_EQ(moment.Value.AsDouble(), 1e15);
  EXPECT_EQ(moment.QuantityType, qtBendingMomentPerLength);
  for (TMX_DataProviderIndex index : {mxdpIndex6, mxdpIndex10}) {
    const TValueWithQuantityType force = Slot(elastic.get(), mxdpdtPlateMINDLIN_R, index);
    EXPECT_EQ(force.Value.AsDouble(), 1e10);
    EXPECT_EQ(force.QuantityType, qtLinload);
  }
  EXPECT_EQ(Slot(elastic.get(), mxdpdtPlateFSPLATP_I, mxdpIndex3).Value.AsInteger(), 0);
  EXPECT_EQ(Slot(elastic.get(), mxdpdtPlatePLATXVL_R, mxdpIndex9).Value.AsInteger(), 1);
  const TValueWithQuantityType punching = Slot(elastic.get(), mxdpdtPlatePLATXVL_R, mxdpIndex3);
  EXPECT_EQ(punching.RecordedKind(), mxdvkExtended);
  // The punching slot turns the flag into 1.0 or 0.0. It records an extended number, not a
  // boolean.
  T::SetInternalBooleanValueFrom(elastic.get(), "PreventPunching", true);
  EXPECT_EQ(Slot(elastic.get(), mxdpdtPlatePLATXVL_R, mxdpIndex3).Value.AsDouble(), 1.0);
  T::SetInternalBooleanValueFrom(elastic.get(), "PreventPunching", false);
  EXPECT_EQ(Slot(elastic.get(), mxdpdtPlatePLATXVL_R, mxdpIndex3).Value.AsDouble(), 0.0);
  {
    // The same plate in 3D gives an untyped zero for the shear modulus and 11 in place of 0 in the
    // integer block, while the material type stays 1.
    test::ScopedExecutableProductType in3D(pt3D);
    const TValueWithQuantityType zero = Slot(elastic.get(), mxdpdtPlateMINDLIN_R, mxdpIndex1);
    EXPECT_EQ(zero.Value.AsDouble(), 0.0);
    EXPECT_EQ(zero.QuantityType, qtDummy);
    EXPECT_EQ(Slot(elastic.get(), mxdpdtPlateFSPLATP_I, mxdpIndex3).Value.AsInteger(), 11);
    EXPECT_EQ(Slot(elastic.get(), mxdpdtPlatePLATXVL_R, mxdpIndex9).Value.AsInteger(), 1);
  }
  // A zero divisor gives 0; a material without "EA1" raises.
  T::SetUserPropertyValueFrom(elastic.get(), "EI", 0.0);
  EXPECT_EQ(Slot(elastic.get(), mxdpdtPlateMINDLIN_R, mxdpIndex1).Value.AsDouble(), 0.0);
  EXPECT_EQ(MessageOf([&] {
              TMaterialXDataProviderPlate_Common::GetGRefValueFunction()(test::MakeAnchorX(mxsmtElastic).get());
            }),
            "Unable to find the user intrinsic property EA1 for specified material");

  // The elastoplastic plate replaces the constants with its own MP, Np1 and Np2. The last is
  // compared with the stored property, so the check holds whatever value the plate keeps for Np2.
  QvxPtr<TQvxMaterialX> plastic = Plate(mxsmtElastoplastic);
  EXPECT_DOUBLE_EQ(Slot(plastic.get(), mxdpdtPlateMINDLIN_R, mxdpIndex5).Value.AsDouble(), 70.0);
  EXPECT_DOUBLE_EQ(Slot(plastic.get(), mxdpdtPlateMINDLIN_R, mxdpIndex6).Value.AsDouble(), 60.0);
  EXPECT_DOUBLE_EQ(Slot(plastic.get(), mxdpdtPlateMINDLIN_R, mxdpIndex10).Value.AsDouble(),
                   T::GetUserPropertyValueFrom(plastic.get(), "Np2"));
}

// M-kappa plates exist in 2D models only.
struct StructuralDataProviders2DTest : ::testing::Test {
  test::ScopedStructuralMaterialsX Structures{mxcgt2D};
  test::mxbind::ScopedMaterialXBindings Bindings;

  // Same registration as in the 3D fixture, since the fixtures share no base class. Only the model
  // geometry differs.
  StructuralDataProviders2DTest() {
    RegisterDataProviderCollectionStructural();
    RegisterDataProvidersStructural();
  }
};

TEST_F(StructuralDataProviders2DTest, AnMKappaPlateIsType3In2DAndRaisesIn3D) {
  test::ScopedExecutableProductType edition(pt2DX);
  // The plate helper is static and touches no fixture state, so it can be borrowed here; the
  // material is created under this fixture's 2D model.
  QvxPtr<TQvxMaterialX> mk = StructuralDataProvidersTest::Plate(mxsmtElastoplasticMK);
  EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(mk.get()),
            &TMaterialXDataProviderCollectionPlate_ElastoplasticMK::StaticClassType());
  using D = StructuralDataProvidersTest;
  EXPECT_EQ(D::Slot(mk.get(), mxdpdtPlatePLATXVL_R, mxdpIndex9).Value.AsInteger(), 3);
  // The Mindlin limits come from the elastic provider.
  EXPECT_EQ(D::Slot(mk.get(), mxdpdtPlateMINDLIN_R, mxdpIndex5).Value.AsDouble(), 1e15);
  // The slot counts table rows. Only its sign is checked, so the number of rows in the example
  // material may change freely.
  const TValueWithQuantityType rows = D::Slot(mk.get(), mxdpdtPlatePLATXVL_R, mxdpIndex10);
  EXPECT_EQ(rows.RecordedKind(), mxdvkInteger);
  EXPECT_GT(rows.Value.AsInteger(), 0);
  // From here to the end of the test the plate made in 2D is evaluated as 3D. The type slot
  // raises, but the row count falls back to zero without raising.
  test::ScopedExecutableProductType in3D(pt3D);
  EXPECT_EQ(MessageOf([&] { D::Slot(mk.get(), mxdpdtPlatePLATXVL_R, mxdpIndex9); }),
            "Unexpected material type: mxsmtElastoplasticMK");
  EXPECT_EQ(D::Slot(mk.get(), mxdpdtPlatePLATXVL_R, mxdpIndex10).Value.AsDouble(), 0.0);
}

// Every bound slot of every collection's example material, 3D and 2D, against
// the listing transcribed from the binding tables.
TEST_F(StructuralDataProvidersTest, EveryCollectionsSlotsListAsTranscribed) {
  // Appends one line per bound slot: edition, collection, block, index, slot kind and quantity
  // type. Both enumerations are walked in ordinal order, which keeps the listing stable. Values
  // are left out, so changing an example material's numbers does not alter it.
  auto list = [](const char* AName, TQvxMaterialX* AMaterial, std::string& AOut) {
    const TMaterialXDataProviderCollection* collection =
        TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(AMaterial);
    for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
      for (std::size_t index = 0; index < EnumCount<TMX_DataProviderIndex>(); ++index) {
        const auto dataType = static_cast<TMX_DataProviderDataType>(type);
        const auto dataIndex = static_cast<TMX_DataProviderIndex>(index);
        TMXDataValueFunction function;
        // Unbound slots leave no line, so adding or dropping a binding shows up as an added or
        // missing line in the comparison.
        if (!collection->TryGetFunctionForIndex(dataType, dataIndex, function)) continue;
        AOut += std::string(AName) + " " + collection->ClassName() + " " + std::string(EnumName(dataType)) + " " +
                std::string(EnumName(dataIndex)) + " ";
        // A slot that raises is part of the expected behaviour and is listed with its message, as
        // for the M-kappa pile's volume block in 3D. Only Exception is caught; anything else ends
        // the test.
        try {
          const TValueWithQuantityType value = function(AMaterial);
          // The name table is indexed by the enumeration's ordinal, so its order must match that
          // of the quantity types.
          AOut += std::string(EnumName(value.RecordedKind())) + " " +
                  std::string(QuantityTypeNames[static_cast<std::size_t>(value.QuantityType)]) + "\n";
        } catch (const Exception& e) {
          AOut += "raises " + e.Message() + "\n";
        }
      }
  };
  std::string listing;
  // The order of the editions and of the calls below is the order of lines in the expected file.
  // Moving or adding a call needs the same change there.
  for (const char* edition : {"3D", "2D"}) {
    test::ScopedExecutableProductType product(std::string(edition) == "3D" ? pt3D : pt2DX);
    // Each temporary material lives until the end of its statement, which covers the whole call,
    // so the raw pointer stays valid while the list is written.
    list(edition, test::MakeAnchorX(mxsmtElastic).get(), listing);
    list(edition, test::MakeAnchorX(mxsmtElastoplastic).get(), listing);
    list(edition, test::MakeAnchorX(mxsmtElastoplasticWithResidualStrength).get(), listing);
    list(edition, test::MakeRectangularBeamX(mxsmtElastic).get(), listing);
    list(edition, test::MakeRectangularBeamX(mxsmtElastoplastic).get(), listing);
    list(edition, test::MakeCirclePileX(mxsmtElastic).get(), listing);
    list(edition, test::MakeCirclePileX(mxsmtElastoplastic).get(), listing);
    list(edition, test::MakeCirclePileX(mxsmtElastoplasticMK).get(), listing);
    list(edition, Geogrid(mxsmtElastic).get(), listing);
    list(edition, Geogrid(mxsmtElastoplastic).get(), listing);
    list(edition, test::MakeNEpsGeogridX().get(), listing);
    list(edition, Geogrid(mxsmtViscoelastic).get(), listing);
    list(edition, Plate(mxsmtElastic).get(), listing);
    list(edition, Plate(mxsmtElastoplastic).get(), listing);
    list(edition, test::MakeCableX(mxsmtElastic, test::TCableBondX::MultiLinear).get(), listing);
    list(edition, test::MakeCableX(mxsmtElastoplastic, test::TCableBondX::Uniform).get(), listing);
    list(edition, test::MakeDiscontinuityX(mxsmtMohrCoulomb).get(), listing);
  }
  std::ifstream file(QVX_STRUCTGROUPS_DATA_PROVIDERS);
  // Stops with the path in the message if the expected file cannot be opened; otherwise an empty
  // text would be compared and a misleading difference reported.
  ASSERT_TRUE(file) << QVX_STRUCTGROUPS_DATA_PROVIDERS;
  std::stringstream expected;
  expected << file.rdbuf();
  // The texts must match exactly, including line ends and the final newline.
  if (listing != expected.str()) {
    // Saves the listing next to the expected file so that the two can be compared. The stream is a
    // temporary and is closed at the end of the statement, so the file is complete before the
    // failure is reported.
    std::ofstream(std::string(QVX_STRUCTGROUPS_DATA_PROVIDERS) + ".actual") << listing;
    FAIL() << "the listing differs; see " << QVX_STRUCTGROUPS_DATA_PROVIDERS << ".actual";
  }
}

}  // namespace
}  // namespace qvx
