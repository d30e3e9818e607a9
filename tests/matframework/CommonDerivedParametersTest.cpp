/*
 * Checks the constructor functions behind derived material parameters: Rayleigh damping first,
 * then the generic makers, the identity texts and the client geometry. Both fixtures build a small
 * material from a scripted persistent constructor and a derived one chained to it, so a test can
 * store a value and read what is shown, or type a shown value and look at what was stored. For
 * damping, RayleighDampingInputMethod decides which side is the source, the direct coefficients or
 * the target ratios, so a result depends on the method in force when the value is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "materials/framework/config/DampingIPConfigGroups.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace common_derived_parameters_test {

using namespace test::mxcons;
using F = TCMXParametersConstructorFunctions;
using T = TMaterialXTools;

// The tolerance is relative for large values and absolute for small ones, because the scale never
// drops below 1. An expected 1000 allows a difference of 1e-9, while an expected 0.05 allows
// 1e-12.
void ExpectClose(double AActual, double AExpected, const std::string& AWhat) {
  EXPECT_NEAR(AActual, AExpected, 1e-12 * std::max(1.0, std::fabs(AExpected))) << AWhat;
}

// A damping material (targets by default: 0.1 Hz and 1 Hz), and its rule group
// registered for its root group.
struct CommonDerivedParametersTest : ::testing::Test, ConstructedMaterialFixture {
  // Members initialize in the order they are declared, and each of these three uses the ones
  // before it: Derived takes the pointer of Persistent, and Material takes both. Reordering them
  // would pass pointers that are not set yet. Destruction runs the other way, so the material goes
  // before its constructors.
  std::unique_ptr<TScriptedConstructor> Persistent = DampingPersistentConstructor();
  std::unique_ptr<TScriptedConstructor> Derived = DampingDerivedConstructor(Persistent.get());
  // The callback gives each test the same start: the targets are the input, at 0.1 Hz and 1 Hz. A
  // test that sets no frequency of its own relies on these two.
  QvxPtr<TConsMX_Material> Material = NewMaterial({Persistent.get()}, {Derived.get()}, [](TConsMX_Material* m) {
    T::SetInternalEnumValueFrom(m, "RayleighDampingInputMethod", mxcrdimSDOFEquivalent);
    T::SetInternalPropertyValueFrom(m, "TargetFrequency1", 0.1);
    T::SetInternalPropertyValueFrom(m, "TargetFrequency2", 1.0);
  });

  TQvxMaterialX* M() { return Material.get(); }
  // Shown goes through the user property, so the derived getter computes the answer under the
  // current input method. Stored reads the persistent value as it is, even when the other input
  // method makes it stale.
  double Shown(const std::string& AName) { return T::GetUserPropertyValueFrom(M(), AName); }
  double Stored(const std::string& AName) { return T::GetInternalPropertyValueFrom(M(), AName); }
  // Store writes the persistent property directly, whereas Type writes the user property and so
  // runs its derived setter, which may also switch the input method and update other stores. Using
  // one for the other changes what a test proves.
  void Store(const std::string& AName, double AValue) { T::SetInternalPropertyValueFrom(M(), AName, AValue); }
  void Type(const std::string& AName, double AValue) { T::SetUserPropertyValueFrom(M(), AName, AValue); }
  TMXCommon_RayleighDampingInputMethod Method() {
    return T::GetInternalEnumValueFrom<TMXCommon_RayleighDampingInputMethod>(M(), "RayleighDampingInputMethod");
  }
  void SetMethod(TMXCommon_RayleighDampingInputMethod AMethod) {
    T::SetInternalEnumValueFrom(M(), "RayleighDampingInputMethod", AMethod);
  }
  // The four targets, stored directly while the targets are the input.
  void Targets(double AXi1, double AXi2, double AF1, double AF2) {
    // The ratios are percentages and the frequencies are in Hz: a ratio of 5.0 enters the formulas
    // as 0.05.
    SetMethod(mxcrdimSDOFEquivalent);
    Store("TargetDamping1Direct", AXi1);
    Store("TargetDamping2Direct", AXi2);
    Store("TargetFrequency1", AF1);
    Store("TargetFrequency2", AF2);
  }
  std::vector<double> ShownDamping() {
    return {Shown("RayleighAlpha"), Shown("RayleighBeta"), Shown("TargetDamping1"), Shown("TargetDamping2")};
  }
};

TEST_F(CommonDerivedParametersTest, CoefficientsAndRatiosMatchTheReferenceTable) {
  // Columns of a row: two target ratios, two frequencies, the expected alpha and beta, then the
  // ratios expected when those coefficients are the input.
  const auto rayleigh = test::ReferenceRows("rayleigh");
  // The minimum count keeps the test from passing on an empty or truncated table, where the loop
  // would check little or nothing.
  ASSERT_GE(rayleigh.size(), 5u) << QVX_MATFRAMEWORK_REFERENCE_TABLE;
  for (const std::vector<double>& row : rayleigh) {
    const std::string at = "xi " + std::to_string(row[0]) + ", " + std::to_string(row[1]) + " at f " +
                           std::to_string(row[2]) + ", " + std::to_string(row[3]);
    // From the targets to the coefficients.
    Targets(row[0], row[1], row[2], row[3]);
    ExpectClose(Shown("RayleighAlpha"), row[4], "alpha, " + at);
    ExpectClose(Shown("RayleighBeta"), row[5], "beta, " + at);
    // And back: the coefficients typed give the ratios at the two frequencies.
    SetMethod(mxcrdimDirect);
    // The two frequencies stored by Targets stay in place, so the coefficients are evaluated at
    // the same points they were derived from.
    Store("RayleighAlphaDirect", row[4]);
    Store("RayleighBetaDirect", row[5]);
    ExpectClose(Shown("TargetDamping1"), row[6], "xi1, " + at);
    ExpectClose(Shown("TargetDamping2"), row[7], "xi2, " + at);
  }
  const auto dampingAt = test::ReferenceRows("target_damping");
  ASSERT_GE(dampingAt.size(), 2u);
  for (const std::vector<double>& row : dampingAt) {
    // TargetFrequency2 is left at whatever the loop above stored last, since the first ratio is
    // expected to depend on alpha, beta and its own frequency alone.
    SetMethod(mxcrdimDirect);
    Store("RayleighAlphaDirect", row[0]);
    Store("RayleighBetaDirect", row[1]);
    Store("TargetFrequency1", row[2]);
    ExpectClose(Shown("TargetDamping1"), row[3], "xi at f " + std::to_string(row[2]));
    // The same as the textbook relation xi(omega) = alpha / (2 omega) + beta omega / 2.
    ExpectClose(Shown("TargetDamping1"), row[4], "textbook at f " + std::to_string(row[2]));
  }
}

TEST_F(CommonDerivedParametersTest, FivePercentAtOneHertzAndZeroFrequencies) {
  // With equal frequencies the two equations for alpha and beta coincide, and the general solution
  // would be 0/0. The expected answer splits the ratio evenly: alpha = 0.05 omega and beta = 0.05
  // / omega each contribute 0.025, which add up to 5 percent.
  Targets(5.0, 5.0, 1.0, 1.0);
  ExpectClose(Shown("RayleighAlpha"), 0.05 * F::TwoPi, "alpha");
  ExpectClose(Shown("RayleighBeta"), 0.05 / F::TwoPi, "beta");
  ExpectClose(Shown("TargetOmega1"), F::TwoPi, "omega");
  // A zero frequency answers 0, never a division by zero.
  Targets(5.0, 5.0, 0.0, 0.0);
  // The comparison is exact because 0 has to be a chosen answer and not the rounded result of a
  // calculation.
  EXPECT_EQ(Shown("RayleighAlpha"), 0.0);
  EXPECT_EQ(Shown("RayleighBeta"), 0.0);
  SetMethod(mxcrdimDirect);
  Store("RayleighAlphaDirect", 0.3);
  // The relation divides alpha by 2 omega, so a nonzero alpha at zero frequency would give
  // infinity without the special case.
  EXPECT_EQ(Shown("TargetDamping1"), 0.0);
  // Typing alpha with a zero frequency stores 0 for that target.
  Store("TargetFrequency2", 2.0);
  // Only the first frequency is still zero here. At 2 Hz alpha alone contributes 0.4 / (2 *
  // 12.566), about 1.6 percent, so the second ratio has to come out finite and positive.
  Type("RayleighAlpha", 0.4);
  EXPECT_EQ(Stored("TargetDamping1Direct"), 0.0);
  EXPECT_TRUE(std::isfinite(Stored("TargetDamping2Direct")));
  EXPECT_GT(Stored("TargetDamping2Direct"), 0.0);
}

TEST_F(CommonDerivedParametersTest, TypingACoefficientSwitchesToDirectAndKeepsTheOther) {
  Targets(2.0, 5.0, 1.0, 5.0);
  // Beta has to be read before alpha is typed, while it is still computed from the targets. Here
  // it is about 0.00305; afterwards the shown beta comes from the direct store.
  const double beta = Shown("RayleighBeta");
  Type("RayleighAlpha", 0.2);
  EXPECT_EQ(Method(), mxcrdimDirect);
  EXPECT_EQ(Stored("RayleighAlphaDirect"), 0.2);
  ExpectClose(Stored("RayleighBetaDirect"), beta, "beta frozen");
  EXPECT_EQ(Shown("RayleighAlpha"), 0.2);
  // The ratios stored are those the coefficients give.
  ExpectClose(Stored("TargetDamping1Direct"), F::TargetDamping(0.2, beta, 1.0), "xi1");
  ExpectClose(Stored("TargetDamping2Direct"), F::TargetDamping(0.2, beta, 5.0), "xi2");
  ExpectClose(Shown("TargetDamping2"), Stored("TargetDamping2Direct"), "xi2 shown");
  // The method is direct already, so alpha must stay exactly 0.2 and is not derived again from the
  // ratios.
  Type("RayleighBeta", 0.001);
  EXPECT_EQ(Stored("RayleighAlphaDirect"), 0.2);
  EXPECT_EQ(Shown("RayleighBeta"), 0.001);
}

TEST_F(CommonDerivedParametersTest, TypingOneTargetKeepsTheOther) {
  SetMethod(mxcrdimDirect);
  Store("RayleighAlphaDirect", 0.3);
  Store("RayleighBetaDirect", 0.002);
  // Alpha 0.3 and beta 0.002 give about 3.02 percent at 1 Hz. Typing the first ratio makes the
  // targets the input, so this computed value must reach the second store at that moment or the
  // shown ratio would jump.
  const double xi2 = Shown("TargetDamping2");
  Type("TargetDamping1", 3.0);
  EXPECT_EQ(Method(), mxcrdimSDOFEquivalent);
  EXPECT_EQ(Shown("TargetDamping1"), 3.0);
  ExpectClose(Shown("TargetDamping2"), xi2, "xi2 kept");
  // In the targets' own mode the other is already stored.
  Type("TargetDamping2", 6.0);
  EXPECT_EQ(Shown("TargetDamping1"), 3.0);
  EXPECT_EQ(Shown("TargetDamping2"), 6.0);
}

TEST_F(CommonDerivedParametersTest, SwitchingTheInputMethodChangesNoShownValue) {
  auto* method = static_cast<TIPEnumeration*>(T::GetUserPropertyFrom(M(), "RayleighDampingInputMethod"));
  ASSERT_NE(method, nullptr);
  // Direct coefficients, then a frequency changed: the shown ratios follow the
  // frequency while their stores still hold the former ones.
  Type("RayleighAlpha", 0.25);
  Type("RayleighBeta", 0.004);
  // At 0.1 Hz these coefficients give about 20.02 percent, at 2 Hz about 3.51 percent. A switch
  // that trusted the stored ratio would therefore show 20.02 instead of 3.51.
  Type("TargetFrequency1", 2.0);
  const std::vector<double> before = ShownDamping();
  // Setting the user enumeration runs its setter, which has to bring the stores of the new input
  // side up to date. SetMethod would skip that step and prove nothing here.
  method->SetIntValue(static_cast<std::int32_t>(mxcrdimSDOFEquivalent));
  EXPECT_EQ(Method(), mxcrdimSDOFEquivalent);
  std::vector<double> after = ShownDamping();
  for (std::size_t i = 0; i < before.size(); ++i) ExpectClose(after[i], before[i], "to SDOF " + std::to_string(i));
  // Switching back takes the opposite path: the coefficients now come from the ratios, so a small
  // rounding difference is allowed.
  method->SetIntValue(static_cast<std::int32_t>(mxcrdimDirect));
  EXPECT_EQ(Method(), mxcrdimDirect);
  after = ShownDamping();
  for (std::size_t i = 0; i < before.size(); ++i) ExpectClose(after[i], before[i], "to direct " + std::to_string(i));
  EXPECT_EQ(method->GetIntValue(), static_cast<std::int32_t>(mxcrdimDirect));
}

TEST_F(CommonDerivedParametersTest, CircularFrequenciesFollowTheFrequencies) {
  Store("TargetFrequency2", 3.0);
  ExpectClose(Shown("TargetOmega2"), 3.0 * F::TwoPi, "omega2");
  // Typing a circular frequency stores the frequency behind it: pi rad/s becomes pi / (2 pi) = 0.5
  // Hz.
  Type("TargetOmega1", F::TwoPi * 0.5);
  ExpectClose(Stored("TargetFrequency1"), 0.5, "f1");
  EXPECT_FALSE(T::GetUserPropertyFrom(M(), "TargetOmega1")->IsPublished());
}

TEST_F(CommonDerivedParametersTest, TheDampingRulesFollowTheInputMethod) {
  TMaterialXRegistries::RegisterMXIPConfigurationFunctions(
      APGClass<TConsMX_RootAPG>(), &TSoilMX_APG_GeneralPropertiesDamping_IPConfigGroup::StaticClassType());
  // Both helpers look the property up on each call, so they report the state left by the latest
  // configuration update.
  auto published = [&](const char* AName) { return T::GetUserPropertyFrom(M(), AName)->IsPublished(); };
  auto readOnly = [&](const char* AName) { return T::GetUserPropertyFrom(M(), AName)->ReadOnly(); };
  SetMethod(mxcrdimDirect);
  // SetMethod writes the store directly, so the rules are run explicitly before their effect on
  // the properties is checked.
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(M());
  EXPECT_FALSE(readOnly("RayleighAlpha"));
  EXPECT_FALSE(readOnly("RayleighBeta"));
  for (const char* name : {"TargetDamping1", "TargetDamping2", "TargetFrequency1", "TargetFrequency2"})
    EXPECT_FALSE(published(name)) << name;
  SetMethod(mxcrdimSDOFEquivalent);
  TMaterialXIPConfigurator::UpdateMaterialXIPConfigurations(M());
  EXPECT_TRUE(readOnly("RayleighAlpha"));
  EXPECT_TRUE(readOnly("RayleighBeta"));
  for (const char* name : {"TargetDamping1", "TargetDamping2", "TargetFrequency1", "TargetFrequency2"})
    EXPECT_TRUE(published(name)) << name;
}

// ---- the generic makers, identity and geometry

// Stored: Flag, Value, Other, Name; derived: Shown (Value when Flag, else 7),
// Either (Value when Flag, else Other), Choice (of "A", "B", "C"), Number
// (the identification number), MXComments, Identification, ClientGeometry.
struct CommonMakersTest : ::testing::Test, ConstructedMaterialFixture {
  // As in the damping fixture, the declaration order matters: Derived is chained to Persistent,
  // and Material is built from both.
  std::unique_ptr<TScriptedConstructor> Persistent =
      std::make_unique<TScriptedConstructor>("TMakersPersistent", nullptr, [](TScriptedConstructor& c) {
        TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
        list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "Flag");
        H::AddDoubleWithUnit(list, "Value", {}, 0.0, 0.0, qtDummy, "Value");
        H::AddDoubleWithUnit(list, "Other", {}, 0.0, 0.0, qtDummy, "Other");
        list->Add("Name", &TIPText::StaticClassType(), {}, "Name");
      });
  std::unique_ptr<TScriptedConstructor> Derived =
      std::make_unique<TScriptedConstructor>("TMakersDerived", Persistent.get(), [](TScriptedConstructor& c) {
        TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
        // The getter and setter must agree on the Boolean's name and on the value that selects the
        // stored number, here true. Flag starts false, so a new material shows 7.
        H::AddDerivedDouble(list, "Shown", {}, F::GetBooleanDependentGetter("Flag", "Value", 7.0, true),
                            F::GetBooleanDependentSetter("Shown", "Flag", "Value", true), "Shown");
        H::AddDerivedDouble(list, "Either", {}, F::GetBooleanDependentGetter("Flag", "Value", "Other"), nullptr,
                            "Either");
        H::AddDerivedDouble(list, "Pass", {}, F::GetInternalParameterGetter("Value"),
                            F::GetInternalParameterSetter("Value"), "Pass");
        // PassOn names the user property Pass, not the store, so a write travels from PassOn
        // through Pass to Value and a read takes the same way back.
        H::AddDerivedDouble(list, "PassOn", {}, F::GetUserParameterGetter("Pass"), F::GetUserParameterSetter("Pass"),
                            "PassOn");
        H::AddDerivedDouble(list, "Constant", {}, F::ConstValueGetter(2.5), nullptr, "Constant");
        H::AddDerivedBoolean(list, "FlagShown", {}, F::GetBooleanInternalParameterGetter("Flag"),
                             F::GetBooleanInternalParameterSetter("Flag"), "FlagShown");
        H::AddDerivedBoolean(list, "FlagShownOn", {}, F::GetBooleanUserParameterGetter("FlagShown"),
                             F::GetBooleanUserParameterSetter("FlagShown"), "FlagShownOn");
        // The getter is a constant because only the list of texts matters: the index lookup
        // matches a stored name against A, B and C.
        H::AddDerivedEnumeration(
            list, "Choice", &TIPEnumeration_DerivedExternal::StaticClassType(), {}, {"A", "B", "C"},
            [](TIPEnumeration*) { return 0; }, nullptr, "Choice");
        H::AddDerivedInteger(list, "Number", {}, F::IdentificationNumberGetter(), nullptr, "Number");
        H::AddDerivedLargeText(list, "MXComments", {}, F::CommentsGetter(), F::CommentsSetter(), "Comments");
        H::AddDerivedIdentification(list, "Identification", {}, F::IdentificationGetter(), F::IdentificationSetter(),
                                    "Identification");
        c.AddDerivedTypedEnumeration<TMXCommon_ClientGeometry>("ClientGeometry", {}, "Geometry",
                                                               F::ClientGeometryGetter(), nullptr);
      });
  QvxPtr<TConsMX_Material> Material = NewMaterial({Persistent.get()}, {Derived.get()});
  TQvxMaterialX* M() { return Material.get(); }
};

TEST_F(CommonMakersTest, PassThroughAndBooleanDependentValues) {
  T::SetInternalPropertyValueFrom(M(), "Value", 4.0);
  T::SetInternalPropertyValueFrom(M(), "Other", 9.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(M(), "Shown"), 7.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(M(), "Either"), 9.0);
  // Within 0.001 of the shown value nothing changes, not even the Boolean.
  T::SetUserPropertyValueFrom(M(), "Shown", 7.0005);
  EXPECT_FALSE(T::GetInternalBooleanValueFrom(M(), "Flag"));
  EXPECT_EQ(T::GetInternalPropertyValueFrom(M(), "Value"), 4.0);
  // Another value switches the Boolean and stores the value.
  T::SetUserPropertyValueFrom(M(), "Shown", 5.0);
  EXPECT_TRUE(T::GetInternalBooleanValueFrom(M(), "Flag"));
  EXPECT_EQ(T::GetUserPropertyValueFrom(M(), "Shown"), 5.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(M(), "Either"), 5.0);
  // Pass-through both ways, through one and two steps.
  T::SetUserPropertyValueFrom(M(), "PassOn", 6.0);
  EXPECT_EQ(T::GetInternalPropertyValueFrom(M(), "Value"), 6.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(M(), "Pass"), 6.0);
  EXPECT_EQ(T::GetUserPropertyValueFrom(M(), "Constant"), 2.5);
  T::SetUserBooleanValueFrom(M(), "FlagShownOn", false);
  EXPECT_FALSE(T::GetInternalBooleanValueFrom(M(), "Flag"));
  EXPECT_FALSE(T::GetUserBooleanValueFrom(M(), "FlagShownOn"));
}

TEST_F(CommonMakersTest, EnumerationIndexFromStoredText) {
  auto* choice = static_cast<TIPEnumeration*>(T::GetUserPropertyFrom(M(), "Choice"));
  struct Case {
    const char* Text;
    std::int32_t Index;
  };
  // The fallback of -5 is an unlikely index, so it can't be mistaken for a found one. Lower case b
  // falls back as well, because the match respects case.
  for (const Case& c : {Case{"B", 1}, Case{"C", 2}, Case{"b", -5}, Case{"D", -5}, Case{"", -5}}) {
    static_cast<TIPText*>(T::GetInternalPropertyFrom(M(), "Name"))->SetValue(c.Text);
    EXPECT_EQ(F::GetEnumerationIndexFromStringIP(choice, "Name", -5), c.Index) << c.Text;
  }
  auto* geometry = static_cast<TIPEnumeration*>(T::GetUserPropertyFrom(M(), "ClientGeometry"));
  // ClientGeometry is declared as a typed enumeration and not as the
  // TIPEnumeration_DerivedExternal used for Choice, and the lookup refuses it with a cast
  // exception.
  EXPECT_THROW(F::GetEnumerationIndexFromStringIP(geometry, "Name", -5), EInvalidCast);
}

TEST_F(CommonMakersTest, IdentityComesFromTheMaterial) {
  auto* number = static_cast<TIPInteger*>(T::GetUserPropertyFrom(M(), "Number"));
  // The exception is caught by hand so that its message can be compared. ADD_FAILURE is reached
  // only if nothing was thrown.
  try {
    number->GetValue();
    ADD_FAILURE() << "no exception";
  } catch (const ECommonMaterialXDerivedParametersConstructor& e) {
    EXPECT_STREQ(e.what(), "Unable to query MaterialX identification number");
  }
  Material->SetPropertyQueryFunc(
      [](const std::string& AName) { return AName == "IdentificationNumber" ? TValue::FromInteger(12) : TValue(); });
  EXPECT_EQ(number->GetValue(), 12);
  // An answer without a value is treated like a missing query function, so a nameless number never
  // reads as 0.
  Material->SetPropertyQueryFunc([](const std::string&) { return TValue(); });
  EXPECT_THROW(number->GetValue(), ECommonMaterialXDerivedParametersConstructor);

  // The comments are the material's sub-object "Comments"; the identification its own.
  T::SetUserTextValueFrom(M(), "MXComments", "dense sand");
  EXPECT_EQ(T::GetUserTextValueFrom(M(), "MXComments"), "dense sand");
  EXPECT_EQ(dynamic_cast<TIPText*>(Material->GetSubObjectByIdentifier("Comments"))->GetValue(), "dense sand");
  // Both directions are checked, since the derived text keeps no copy: a change on the material
  // shows in it, and typing into it changes the material.
  Material->Property<TIPText>("Identification")->SetValue("Clay");
  EXPECT_EQ(T::GetUserTextValueFrom(M(), "Identification"), "Clay");
  EXPECT_EQ(Material->GetIdentification(), "Clay");
  T::SetUserTextValueFrom(M(), "Identification", "Peat");
  EXPECT_EQ(Material->Property<TIPText>("Identification")->GetValue(), "Peat");
}

// A client that knows no geometry.
class TNoGeometryClient : public TMaterialXClient_Abstract {
protected:
  // Every query is answered negatively, which leaves the geometry getter with nothing to map to 2D
  // or 3D.
  bool GetIs2D() const override { return false; }
  bool GetIs3D() const override { return false; }
  TMaterialXClientGeometryType GetGeometryType() const override { return mxcgtNone; }
  bool GetIsThermalAvailable() const override { return false; }
  bool GetIsDynamicAvailable() const override { return false; }
};

TEST_F(CommonMakersTest, ClientGeometryIsAskedOnEveryRead) {
  // The lambda reads the property anew each time, so a value cached from an earlier client would
  // show up as a mismatch.
  auto geometry = [&] { return T::GetUserEnumValueFrom<TMXCommon_ClientGeometry>(M(), "ClientGeometry"); };
  EXPECT_EQ(geometry(), mxccg3D);
  {
    test::ScopedMaterialXClient client(mxcgt2D);
    EXPECT_EQ(geometry(), mxccg2D);
  }
  test::ScopedMaterialXClient none(mxcgtNone);
  // This client replaces the one put in place by the scoped object above, which lives until the
  // end of the test.
  TMaterialXClient_Abstract::Install(std::make_unique<TNoGeometryClient>());
  try {
    geometry();
    ADD_FAILURE() << "no exception";
  } catch (const ECommonMaterialXDerivedParametersConstructor& e) {
    EXPECT_STREQ(e.what(), "Unknown client geometry type mxcgtNone");
  }
}

}  // namespace common_derived_parameters_test
}  // namespace qvx
