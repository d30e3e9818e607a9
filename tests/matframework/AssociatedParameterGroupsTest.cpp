/*
 * Checks the associated parameter groups of framework materials and the organizers that register
 * their parameters. The group tests ask class objects about availability, dependencies and stored
 * names. The default value tests take an initialiser from the organizer's Create functions and run
 * it on a property of TInitialiserHost, then read the value or the raised message. The last test
 * collects what organizer classes report through callbacks, where the order of the reports matters
 * as much as their content.
 */
#include "materials/framework/core/MaterialXAssociatedParameterGroup.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/IntrinsicPropertyPsiPermSatTable.h"
#include "materials/framework/core/MaterialXAssociatedParameterGroupOrganizer.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/TestChecks.h"

using namespace qvx;
using namespace qvx::test;
using namespace qvx::test::mxfamily;

namespace associated_parameter_groups_test {

// One property of every kind the initialisers meet.
class TInitialiserHost : public TQvxObservableObject {
  QVX_METACLASS(TInitialiserHost, TQvxObservableObject)

public:
  // Extends the inherited list, so the host keeps whatever its base class declares. The one-letter
  // names and the two long ones are the keys by which the tests below look the properties up.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("D", TQvxIntrinsicPropertyConfig{}, -1e9, 1e9, "");
    list->Add("I", &TIPInteger::StaticClassType(), {}, "");
    list->Add("C", &TIPColor::StaticClassType(), {}, "");
    list->Add("B", &TIPBoolean::StaticClassType(), {}, "");
    list->Add("T", &TIPText::StaticClassType(), {}, "");
    list->Add("PsiPermSat", &TIPPsiPermSatTable::StaticClassType(), {}, "");
    // The enumeration is added as a finished declaration object, because it needs its list of
    // value strings as well as a class type. The list takes ownership through the unique_ptr.
    list->Add(std::make_unique<TIPEnumerationDeclaration>(
        "Drainage", &TIPEnumerationTyped<TMXSoil_DrainageType>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
        MXEnumerationStrings(TMXSoil_DrainageType{}), "Drainage type"));
    return list;
  }
  // Gives the untyped property that an initialiser accepts; the tests read the result back through
  // Property<T>, which names the concrete type.
  TQvxIntrinsicProperty* P(const std::string& AName) { return GetIntrinsicPropertyByName(AName); }
  TIPPsiPermSatTable* Table() { return Property<TIPPsiPermSatTable>("PsiPermSat"); }
};

// The same two class objects are asked under each client geometry, so the answer has to be worked
// out at the time of the call and cannot be fixed when the class is registered.
TEST(AssociatedParameterGroups, AvailabilityFollowsTheClientGeometry) {
  const auto* both = APGClass<TTestMX_APG_Leaf>();
  const auto* only2D = APGClass<TTestMX_RootAPG_2DOnly>();
  {
    // Each client lives in a block of its own, so that it is gone before the next one is set up.
    ScopedMaterialXClient client(mxcgt2D);
    EXPECT_TRUE(both->IsEnabled());
    EXPECT_TRUE(only2D->IsEnabled());
  }
  {
    ScopedMaterialXClient client(mxcgt3D);
    EXPECT_TRUE(both->IsEnabled());
    EXPECT_FALSE(only2D->IsEnabled());
  }
  ScopedMaterialXClient none(mxcgtNone);
  // Without a client geometry the question raises an error; it does not quietly answer false.
  EXPECT_EQ(MessageRaisedBy([&] { both->IsEnabled(); }), "TMaterialXClient_Abstract is not instantiated yet");
}

TEST(AssociatedParameterGroups, DependenciesInTheGroupsOrderAndTypeNamesWithoutT) {
  std::vector<std::string> names;
  // The diamond root names its two sides only, left before right. Whatever those sides depend on
  // in turn is not listed, so a caller that wants the whole tree has to descend itself.
  APGClass<TTestMX_RootAPG_Diamond>()->EnumAPGDependencies(
      [&](const TMXAssociatedParameterGroupClass* AClass) { names.push_back(AClass->ClassName()); });
  EXPECT_EQ(names, (std::vector<std::string>{"TTestMX_APG_Left", "TTestMX_APG_Right"}));
  names.clear();
  APGClass<TTestMX_APG_Leaf>()->EnumAPGDependencies(
      [&](const TMXAssociatedParameterGroupClass* AClass) { names.push_back(AClass->ClassName()); });
  EXPECT_TRUE(names.empty());
  // As stored files name the root groups.
  EXPECT_EQ(APGClass<TTestMX_RootAPG_2DOnly>()->GetObjectTypeName(), "TestMX_RootAPG_2DOnly");
  EXPECT_TRUE(APGClass<TTestMX_RootAPG_2DOnly>()->InheritsFrom(&TMXAssociatedParameterGroup::StaticClassType()));
}

// GoogleTest builds a new fixture for each test, so every test starts with a fresh host and no
// default applied in one can show up in another.
struct DefaultValueTest : testing::Test {
  QvxPtr<TInitialiserHost> host = TInitialiserHost::Create(nullptr);
  // The Create functions only return a procedure; the property changes when that procedure is run
  // on it. One initialiser can therefore be made before its property is known.
  static void Apply(const TIPInitializationProc& AInitializer, TQvxIntrinsicProperty* AProperty) {
    AInitializer(AProperty);
  }
};

TEST_F(DefaultValueTest, CreateDefaultValueConvertsPerPropertyKind) {
  using O = TMXAssociatedParameterGroupOrganizer;
  Apply(O::CreateDefaultValue(TValue::FromDouble(0.5)), host->P("D"));
  EXPECT_DOUBLE_EQ(host->Property<TIPDouble>("D")->Value(), 0.5);
  // An integer is widened for a floating-point property: 100000 reads back as 100000.0. The
  // opposite direction is refused, as the next test shows with 1.5 on "I".
  Apply(O::CreateDefaultValue(TValue::FromInteger(100000)), host->P("D"));
  EXPECT_DOUBLE_EQ(host->Property<TIPDouble>("D")->Value(), 100000.0);
  Apply(O::CreateDefaultValue(TValue::FromInteger(7)), host->P("I"));
  EXPECT_EQ(host->Property<TIPInteger>("I")->Value(), 7);
  // A colour takes its default as a plain integer and keeps it unchanged.
  Apply(O::CreateDefaultValue(TValue::FromInteger(0xFF00)), host->P("C"));
  EXPECT_EQ(host->Property<TIPColor>("C")->Value(), 0xFF00);
  Apply(O::CreateDefaultValue(TValue::FromBoolean(true)), host->P("B"));
  EXPECT_TRUE(host->Property<TIPBoolean>("B")->Value());
}

// There are two kinds of refusal. A value that does not fit a supported property kind raises the
// typecast message, while a property kind that takes no default this way raises a message naming
// the property and its type.
TEST_F(DefaultValueTest, CreateDefaultValueRefusesWhatDoesNotFit) {
  using O = TMXAssociatedParameterGroupOrganizer;
  struct Case {
    TValue Value;
    const char* Property;
    std::string Message;
  };
  const std::string cast = "Invalid class typecast";
  // 1 << 40 is 1099511627776, beyond 32 bits, and has to be refused and not cut down to its low
  // bits, which are all zero. Nor is the text "1" parsed as a number, or the integer 1 read as
  // true.
  const std::vector<Case> cases{
      {TValue::FromDouble(1.5), "I", cast},
      {TValue::FromInteger(std::int64_t{1} << 40), "I", cast},
      {TValue::FromString("1"), "D", cast},
      {TValue::FromInteger(1), "B", cast},
      {TValue::FromDouble(1.0), "T",
       "Unable to set the default value for the parameter for intrinsic property T of type TIPText!"},
      {TValue::FromInteger(1), "Drainage",
       "Unable to set the default value for the parameter for intrinsic property Drainage of type "
       "TIPEnumerationTyped<TMXSoil_DrainageType>!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageRaisedBy([&] { Apply(O::CreateDefaultValue(c.Value), host->P(c.Property)); }), c.Message)
        << c.Property;
  // Callers may catch by type, so the exception class is checked here as well as its text.
  EXPECT_EQ(RaisedMessage<EInvalidCast>([&] { Apply(O::CreateDefaultValue(TValue::FromDouble(1.5)), host->P("I")); }),
            cast);
  // Three refused values were aimed at "I", and none of them left a trace.
  EXPECT_EQ(host->Property<TIPInteger>("I")->Value(), 0);
}

TEST_F(DefaultValueTest, TableInitialisersAndThePsiPermSatTable) {
  using O = TMXAssociatedParameterGroupOrganizer;
  TIPPsiPermSatTable* table = host->Table();
  ASSERT_NE(table, nullptr);
  // The flat list of defaults used further down is dealt out over these columns, so their number
  // and order are part of the contract.
  ASSERT_EQ(table->ColCount(), 3);
  EXPECT_EQ(table->GetColumnName(0), "Psi");
  EXPECT_EQ(table->GetColumnName(1), "Permeability");
  EXPECT_EQ(table->GetColumnName(2), "Saturation");
  EXPECT_EQ(table->GetColumnDeclaration(1)->Caption(), "k_rel#(\u03c8)");
  const auto* psi = dynamic_cast<const TIPDoubleDeclaration*>(table->GetColumnDeclaration(0));
  ASSERT_NE(psi, nullptr);
  // The column spans the whole double range. Its lower bound is the negated max(), since
  // numeric_limits<double>::min() is the smallest positive normal value.
  EXPECT_EQ(psi->Max(), std::numeric_limits<double>::max());
  EXPECT_EQ(psi->Min(), -std::numeric_limits<double>::max());

  // Values are laid out row by row: six numbers over three columns make two rows, and the fourth
  // number, -1e300, lands in row 1, column 0.
  Apply(O::CreateDefaultValuesForAdvancedTable({-1.0, 0.5, 0.9, -1e300, 1.0, 1.0}), table);
  ASSERT_EQ(table->RowCount(), 2);
  EXPECT_DOUBLE_EQ(static_cast<TIPDouble*>(table->GetCellByIndex(1, 0))->Value(), -1e300);
  // The row initialiser sets the total and does not append: asked for 25 it stops at 20, and asked
  // for 0 it empties the table that was just filled.
  Apply(O::CreateDefaultTableRows(25), table);
  EXPECT_EQ(table->RowCount(), 20);
  Apply(O::CreateDefaultTableRows(0), table);
  EXPECT_EQ(table->RowCount(), 0);

  EXPECT_EQ(MessageRaisedBy([&] { Apply(O::CreateDefaultTableRows(2), host->P("D")); }), "Invalid class typecast");
  EXPECT_EQ(MessageRaisedBy([&] { Apply(O::CreateDefaultValuesForAdvancedTable({1.0}), host->P("D")); }),
            "Unable to add default values to TIPDouble. Expected Advanced Table");
}

// Enumerations go through an initialiser that carries the enumeration's own type. A value of
// another enumeration is refused, and so is an integer property, although both could hold the
// number.
TEST_F(DefaultValueTest, EnumerationDefaultsNeedTheirOwnTypedProperty) {
  using O = TMXAssociatedParameterGroupOrganizer;
  Apply(O::CreateEnumerationDefaultValue(mxsdtNonPorous), host->P("Drainage"));
  EXPECT_EQ(host->Property<TIPEnumerationTyped<TMXSoil_DrainageType>>("Drainage")->Value(), mxsdtNonPorous);
  EXPECT_EQ(MessageRaisedBy([&] { Apply(O::CreateEnumerationDefaultValue(mxsamManual), host->P("Drainage")); }),
            "Invalid class typecast");
  EXPECT_EQ(MessageRaisedBy([&] { Apply(O::CreateEnumerationDefaultValue(mxsdtDrained), host->P("I")); }),
            "Invalid class typecast");
}

TEST(AssociatedParameterGroupOrganizers, ReportInTheirOrderAndTheBaseReportsNothing) {
  std::vector<std::string> reports;
  // The callback receives collection, name, constructor type and initialiser; each report is
  // flattened into one string, so a single comparison covers content and order. An empty
  // initialiser would drop the "with default" ending.
  TTestMX_Organizer_LeftPersistent::StaticClassType().EnumerateRegisteredParameters(
      [&](const std::string& ACollection, const std::string& AName, TMXParameterConstructorType AType,
          const TIPInitializationProc& AInitializer) {
        reports.push_back(ACollection + "." + AName + (AType == mxpctPersistent ? " persistent" : " derived") +
                          (AInitializer ? " with default" : ""));
      });
  EXPECT_EQ(reports,
            (std::vector<std::string>{"Stiffness.E persistent with default", "Stiffness.nu persistent with default",
                                      "Flow.Table persistent with default"}));
  reports.clear();
  const auto& base = TMXAssociatedParameterGroupOrganizer::StaticClassType();
  // Both enumerations of the base class write into the same list, so one check shows that neither
  // reports anything.
  base.EnumerateRegisteredParameters([&](const std::string&, const std::string& AName, TMXParameterConstructorType,
                                         const TIPInitializationProc&) { reports.push_back(AName); });
  base.EnumerateStructuralChangingParameters([&](const std::string& AName) { reports.push_back(AName); });
  EXPECT_TRUE(reports.empty());
  TTestMX_Organizer_BottomDerived::StaticClassType().EnumerateStructuralChangingParameters(
      [&](const std::string& AName) { reports.push_back(AName); });
  EXPECT_EQ(reports, (std::vector<std::string>{"DllFile", "ModelInDll"}));
}

}  // namespace associated_parameter_groups_test
