#include <gtest/gtest.h>

#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDerivedExternal.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace {

using namespace test::mxcons;

template <class E, class F>
std::string MessageOf(F AFunction) {
  try {
    AFunction();
  } catch (const E& e) {
    return e.what();
  }
  return "(no exception)";
}

// The family: a persistent group, a second one for the proxied declaration,
// and the derived group over the first.
struct MaterialXParametersConstructorTest : ::testing::Test, ConstructedMaterialFixture {
  std::unique_ptr<TScriptedConstructor> Persistent = FamilyPersistentConstructor();
  std::unique_ptr<TScriptedConstructor> Other = OtherPersistentConstructor();
  std::unique_ptr<TScriptedConstructor> Derived = FamilyDerivedConstructor(Persistent.get());

  QvxPtr<TConsMX_Material> Family() {
    return NewMaterial({Persistent.get(), Other.get()}, {Derived.get()}, [](TConsMX_Material* m) {
      TMaterialXTools::SetInternalPropertyValueFrom(m, "E", 2000.0);
      TMaterialXTools::SetInternalPropertyValueFrom(m, "Eur", 3.0);
    });
  }
  TQvxIntrinsicPropertyDeclaration* D(const std::string& AName) { return Derived->GetIPDeclarationFor(AName); }
};

TEST_F(MaterialXParametersConstructorTest, DeclarationsAreFilledOnceOnFirstUseAndAskTheReferenceOnlyWhenNeeded) {
  // Nothing exists before the first question.
  EXPECT_EQ(MessageOf<EMXParametersConstructor>([&] { Persistent->GetDeclarations(); }),
            "Cannot add declarations to a non-existing list");
  // A persistent constructor never touches another one.
  EXPECT_TRUE(Persistent->SupportsIP("e"));
  EXPECT_EQ(Persistent->FInitializations, 1);
  EXPECT_EQ(Persistent->GetReferenceDeclarationFor("E"), nullptr);
  // The derived one fills its own list, asking its reference on the way.
  auto lone = FamilyPersistentConstructor();
  auto derived = FamilyDerivedConstructor(lone.get());
  EXPECT_TRUE(derived->SupportsIP("Stiffness"));
  EXPECT_FALSE(derived->SupportsIP("Nope"));
  EXPECT_EQ(derived->FInitializations, 1);
  EXPECT_EQ(lone->FInitializations, 1);
  std::vector<std::string> names;
  derived->EnumerateIntrinsicPropertyNames([&](const std::string& AName) { names.push_back(AName); });
  EXPECT_EQ(derived->FInitializations, 1);
  EXPECT_EQ(names.front(), "E");
  EXPECT_EQ(names.back(), "K0Secondary");
  EXPECT_EQ(names.size(), 14u);
  EXPECT_EQ(MessageOf<EMXParametersConstructor>([&] { derived->GetIPDeclarationFor("Nope"); }),
            "\"TFamilyDerived\" is not equipped to create property \"Nope\"");
}

TEST_F(MaterialXParametersConstructorTest, MirrorsTakeTheReferencesKindConfigurationAndCaption) {
  struct Case {
    const char* Name;
    const TQvxIntrinsicPropertyClass* Kind;
  };
  // The colour mirror is a colour, although a colour is an integer.
  for (const Case& c : {Case{"E", &TIPDoubleWithUnit_DerivedExternal::StaticClassType()},
                        Case{"Shade", &TIPColor_DerivedExternal::StaticClassType()},
                        Case{"Count", &TIPInteger_DerivedExternal::StaticClassType()},
                        Case{"Flag", &TIPBoolean_DerivedExternal::StaticClassType()},
                        Case{"Label", &TIPText_DerivedExternal::StaticClassType()}})
    EXPECT_EQ(D(c.Name)->PropClass(), c.Kind) << c.Name;
  EXPECT_TRUE(D("Ratio")->PropClass()->InheritsFrom(&TIPDouble::StaticClassType()));
  // Added and removed configuration; the reference's caption and range.
  EXPECT_TRUE(D("E")->GetReadOnly());
  EXPECT_FALSE(Persistent->GetIPDeclarationFor("E")->GetReadOnly());
  EXPECT_TRUE(D("Hidden")->GetIsPublished());
  EXPECT_EQ(D("E")->Caption(), "E_ref#");
  auto* e = static_cast<TIPDoubleWithUnitDeclaration*>(D("E"));
  EXPECT_EQ(e->Max(), 1e9);
  EXPECT_EQ(e->QuantityType(), qtPressure);

  // The values are those of the stored parameters, both ways.
  QvxPtr<TConsMX_Material> m = Family();
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(m.get(), "E"), 2000.0);
  TMaterialXTools::SetUserBooleanValueFrom(m.get(), "Flag", true);
  EXPECT_TRUE(TMaterialXTools::GetInternalBooleanValueFrom(m.get(), "Flag"));
  TMaterialXTools::SetUserTextValueFrom(m.get(), "Label", "Clay");
  EXPECT_EQ(TMaterialXTools::GetInternalTextValueFrom(m.get(), "Label"), "Clay");
  TMaterialXTools::SetUserColorValueFrom(m.get(), "Shade", 0x123456);
  EXPECT_EQ(static_cast<TIPColor*>(TMaterialXTools::GetInternalPropertyFrom(m.get(), "Shade"))->GetValue(), 0x123456);
  TMaterialXTools::SetUserPropertyValueFrom(m.get(), "Count", TValue::FromInteger(7));
  EXPECT_EQ(static_cast<TIPInteger*>(TMaterialXTools::GetUserPropertyFrom(m.get(), "Count"))->GetValue(), 7);
  TMaterialXTools::SetUserPropertyValueFrom(m.get(), "Ratio", 0.25);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(m.get(), "Ratio"), 0.25);
  // The mirrors read the stored values back, without the property cache and
  // with it (twice: the second read answers from the cache's memory), and
  // follow a later write.
  for (int cached = 0; cached < 2; ++cached) {
    if (cached) TMaterialXIPCache::EnableCaching();
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_TRUE(TMaterialXTools::GetUserBooleanValueFrom(m.get(), "Flag")) << cached;
      EXPECT_EQ(TMaterialXTools::GetUserColorValueFrom(m.get(), "Shade"), 0x123456) << cached;
      EXPECT_EQ(static_cast<TIPInteger*>(TMaterialXTools::GetUserPropertyFrom(m.get(), "Count"))->GetValue(), 7)
          << cached;
      EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(m.get(), "Ratio"), cached ? 0.5 : 0.25);
      EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(m.get(), "E"), 2000.0) << cached;
    }
    TMaterialXTools::SetInternalPropertyValueFrom(m.get(), "Ratio", 0.5);
    EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(m.get(), "Ratio"), 0.5) << cached;
    if (cached) TMaterialXIPCache::DisableCaching();
  }
}

TEST_F(MaterialXParametersConstructorTest, CopiesExternalsTablesAndTypedEnumerations) {
  QvxPtr<TConsMX_Material> m = Family();
  // A copy shares the closures and is an alias of the original.
  EXPECT_EQ(D("Stiffness")->Caption(), "E copy");
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(m.get(), "Stiffness"), 2000.0);
  bool aliased = false;
  TMaterialXRegistries::EnumerateAliasesOf("E", [&](const std::string& AName) { aliased |= AName == "Stiffness"; });
  EXPECT_TRUE(aliased);
  // The external forwards to the stored double, with its range.
  TMaterialXTools::SetUserPropertyValueFrom(m.get(), "EExternal", 2500.0);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(m.get(), "E"), 2500.0);
  EXPECT_EQ(static_cast<TIPDoubleWithUnitDeclaration*>(D("EExternal"))->QuantityType(), qtPressure);
  // The table shows the stored rows; writing it fills them.
  TMaterialXTools::SetUserTableValuesFrom(m.get(), "Curve",
                                          std::vector<TValue>{TValue::FromDouble(0.1), TValue::FromDouble(9.0)});
  auto* stored = static_cast<TIPAdvancedTable*>(TMaterialXTools::GetInternalPropertyFrom(m.get(), "Curve"));
  auto* shown = static_cast<TIPAdvancedTable*>(TMaterialXTools::GetUserPropertyFrom(m.get(), "Curve"));
  ASSERT_EQ(stored->RowCount(), 1);
  EXPECT_EQ(shown->ColCount(), 2);
  EXPECT_EQ(static_cast<TIPDouble*>(stored->GetCellByName(0, "Stress"))->GetValue(), 9.0);
  shown->DeleteRow(0);
  EXPECT_EQ(stored->RowCount(), 0);
  // The typed enumeration mirrors the stored strings and ordinal.
  const auto* drainage = static_cast<TIPEnumerationDeclaration*>(D("Drainage"));
  EXPECT_EQ(drainage->EnumerationStrings(), MXEnumerationStrings(TMXSoil_DrainageType{}));
  EXPECT_EQ(drainage->Caption(), "Drainage type");
  TMaterialXTools::SetUserPropertyValueFrom(m.get(), "Drainage", TValue::FromInteger(3));
  EXPECT_EQ(TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_DrainageType>(m.get(), "Drainage"), mxsdtUndrainedC);
  EXPECT_EQ(TMaterialXTools::GetUserEnumValueFrom<TMXSoil_DrainageType>(m.get(), "Drainage"), mxsdtUndrainedC);
}

TEST_F(MaterialXParametersConstructorTest, AProxiedDeclarationTakesItsAttributesFromTheFirstMaterial) {
  auto* proxied = dynamic_cast<TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes*>(D("EurProxied"));
  ASSERT_NE(proxied, nullptr);
  EXPECT_EQ(proxied->PropNameWithUnproxiedAttributes(), "Eur");
  QvxPtr<TConsMX_Material> first = Family();
  EXPECT_EQ(proxied->PropNameWithUnproxiedAttributes(), "");
  EXPECT_EQ(proxied->Min(), 1.0);
  EXPECT_EQ(proxied->Max(), 5.0);
  EXPECT_EQ(proxied->NrAccurateDigits(), 6);
  EXPECT_EQ(proxied->QuantityType(), qtPressure);
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(first.get(), "EurProxied"), 3.0);
  // A later material of other attributes changes nothing.
  auto other = std::make_unique<TScriptedConstructor>("TOtherPersistent2", nullptr, [](TScriptedConstructor& c) {
    H::AddDoubleWithUnit(c.GetDeclarations(), "Eur", {}, 0.0, 100.0, qtLength, "E_ur#");
  });
  QvxPtr<TConsMX_Material> second = NewMaterial({Persistent.get(), other.get()}, {Derived.get()});
  EXPECT_EQ(proxied->Max(), 5.0);
  EXPECT_EQ(proxied->QuantityType(), qtPressure);

  // Without a source the first instance raises.
  auto lost = std::make_unique<TScriptedConstructor>("TLost", nullptr, [](TScriptedConstructor& c) {
    c.AddDerivedExternalDeclaration("Orphan", {}, "Orphan", "Nowhere", nullptr, nullptr);
  });
  EXPECT_EQ(MessageOf<Exception>([&] { NewMaterial({Persistent.get()}, {lost.get()}); }),
            "Cannot find proxy source for \"Nowhere\"");
}

TEST_F(MaterialXParametersConstructorTest, TheConstructorsErrorsNameWhatIsWrong) {
  auto withScript = [&](TScriptedConstructor::TScript AScript) {
    return std::make_unique<TScriptedConstructor>("TBroken", Persistent.get(), std::move(AScript));
  };
  auto enumeration = withScript([](TScriptedConstructor& c) { c.AddInterfaceTo("Drainage", {}, {}); });
  EXPECT_EQ(MessageOf<EMXParametersConstructor>([&] { enumeration->EnsureDeclarations(); }),
            "Derived enum property Drainage must be registered as typed using AddInterfaceToTypedEnumeration or "
            "AddDerivedTypedEnumeration");
  auto copy = withScript([](TScriptedConstructor& c) { c.AddDerivedDeclarationCopy("E", "E2", "E2", false); });
  EXPECT_EQ(MessageOf<EMXParametersConstructor>([&] { copy->EnsureDeclarations(); }),
            "Tried to add a copy of a derived property to \"E\", but the declaration list does not contain it.");
  // A mirror of a name the reference lacks says so rather than fail later.
  auto missing = withScript([](TScriptedConstructor& c) { c.AddInterfaceTo("Nope", {}, {}); });
  EXPECT_EQ(MessageOf<EMXParametersConstructor>([&] { missing->EnsureDeclarations(); }),
            "\"TFamilyPersistent\" is not equipped to create property \"Nope\"");
  // A kind without mirror gives a plain double placeholder.
  auto table = withScript([](TScriptedConstructor& c) { c.AddInterfaceTo("Curve", {}, {}); });
  TQvxIntrinsicPropertyDeclaration* placeholder = table->GetIPDeclarationFor("Curve");
  EXPECT_EQ(placeholder->PropClass(), &TIPDouble::StaticClassType());
  EXPECT_EQ(placeholder->Caption(), "Curve");
}

TEST_F(MaterialXParametersConstructorTest, SelectorDependentValuesFollowTheirSelector) {
  QvxPtr<TConsMX_Material> m = Family();
  TQvxMaterialX* x = m.get();
  auto selector = [&] {
    return TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_AutoOrManualMethod>(x, "K0Determination");
  };
  // Automatic: the derived value. Typing switches to manual and stores the value.
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(x, "K0Primary"), kFamilyAutomaticK0);
  TMaterialXTools::SetUserPropertyValueFrom(x, "K0Primary", 0.7);
  EXPECT_EQ(selector(), mxsamManual);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(x, "K0PrimaryDirect"), 0.7);
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(x, "K0Primary"), 0.7);

  // The simple form: manual shows the direct value; typing the derived value
  // (K0Primary, 0.7) goes back to automatic and leaves the direct value.
  TMaterialXTools::SetUserPropertyValueFrom(x, "K0Secondary", 0.4);
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(x, "K0Secondary"), 0.4);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(x, "K0SecondaryDirect"), 0.4);
  TMaterialXTools::SetUserPropertyValueFrom(x, "K0Secondary", 0.7);
  EXPECT_EQ(selector(), mxsamAutomatic);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(x, "K0SecondaryDirect"), 0.4);
  // Automatic: the derived K0Primary (now its automatic 0.5).
  EXPECT_EQ(TMaterialXTools::GetUserPropertyValueFrom(x, "K0Secondary"), kFamilyAutomaticK0);
  // While automatic, typing the derived value is a typed value like any other.
  TMaterialXTools::SetUserPropertyValueFrom(x, "K0Secondary", kFamilyAutomaticK0);
  EXPECT_EQ(selector(), mxsamManual);
  EXPECT_EQ(TMaterialXTools::GetInternalPropertyValueFrom(x, "K0SecondaryDirect"), kFamilyAutomaticK0);
}

TEST_F(MaterialXParametersConstructorTest, AMaterialSharesItsConstructorsDeclarations) {
  QvxPtr<TConsMX_Material> a = Family();
  QvxPtr<TConsMX_Material> b = Family();
  EXPECT_EQ(TMaterialXTools::GetUserPropertyFrom(a.get(), "E")->Declaration(),
            TMaterialXTools::GetUserPropertyFrom(b.get(), "E")->Declaration());
  EXPECT_EQ(Derived->FInitializations, 1);
}

}  // namespace
}  // namespace qvx
