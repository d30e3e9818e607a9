/*
 * Checks object properties that are generated from a class's type-info table. Each attribute on a
 * table entry becomes one declaration in a list, and an object built from that list gets property
 * objects that read and write the C++ member itself. TFromPropSample supplies the accepted kinds
 * of member, and three small holder structs supply tables that must be refused. The tests first
 * inspect the declarations, then read, write, notify and copy through the properties, and finally
 * use the lookups by attribute name and the registries. The tables are function-local statics and
 * the registries outlive a single test, so a test must not leave a changed registration behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "objects/QvxObservableObject.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/TypeInfoRegisters.h"

namespace qvx::intrinsic_from_property_test {

using enum TCalculationType;
using enum TSoilModelType;

// An object another object can refer to.
class TFromPropTarget : public TQvxObservableObject {
  QVX_METACLASS(TFromPropTarget, TQvxObservableObject)
};

// The main test subject. Its fields are public so that a test can change a member without going
// through its property, or inspect the member after a property write, and so compare both sides.
// The two counters at the end tell apart a setter call and a change notification.
class TFromPropSample : public TQvxObservableObject {
  QVX_METACLASS(TFromPropSample, TQvxObservableObject)

public:
  static const TClassTypeInfo& ClassTypeInfo() {
    // The table is built on the first call and keeps one address from then on. That matters
    // because the declarations refer back to it, and a test compares that pointer. Depth carries
    // two attributes and so yields two declarations for one member, while Hidden carries none and
    // yields none. The trailing true on Count and Twice marks them as derived. Twice has a getter
    // but a null setter.
    static const TClassTypeInfo info =
        TClassTypeInfoOf<TFromPropSample>("TFromPropSample")
            .Property("Depth", &TFromPropSample::GetDepth, &TFromPropSample::SetDepth,
                      IntrinsicAttribute("Depth", "Depth of cut", {}), IntrinsicAttribute("DepthAlias", {ipkAdvanced}))
            .Field("Count", &TFromPropSample::FCount, IntrinsicAttribute("Count", {ipkReadOnly}, true))
            .Field("Hidden", &TFromPropSample::FHidden)
            .Field("Flag", &TFromPropSample::FFlag, IntrinsicAttribute("Flag"))
            .Field("Label", &TFromPropSample::FLabel, IntrinsicAttribute("Label"))
            .Field("Calc", &TFromPropSample::FCalc, IntrinsicAttribute("CalculationType"))
            .Field("Target", &TFromPropSample::FTarget, IntrinsicAttribute("Target"))
            .Property(
                "Twice", [](const TFromPropSample& s) { return 2 * s.FCount; }, nullptr,
                IntrinsicAttribute("Twice", {ipkReadOnly}, true));
    return info;
  }
  // Runs when the property list for the class is needed. The base class supplies the list with its
  // own declarations, and this method appends the ones from the table to that same list, so
  // objects of this class have both sets.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    TypeInfoRegisters::CreateDeclarations<TFromPropSample>(list);
    return list;
  }

  double GetDepth() const { return FDepth; }
  // Counts each call, even one with an unchanged value, so a test can see whether the property
  // skipped the setter.
  void SetDepth(double AValue) {
    FDepth = AValue;
    ++DepthWrites;
  }
  // Counts the notifications that reach the owner, then passes them on so that the base class
  // still does its own handling.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override {
    ++Changes;
    inherited::IntrinsicPropertyChanged(AProperty);
  }

  double FDepth = 0.0;
  std::int32_t FCount = 0;
  std::int32_t FHidden = 0;
  bool FFlag = false;
  std::string FLabel;
  TCalculationType FCalc = calUndefined;
  TFromPropTarget* FTarget = nullptr;
  int DepthWrites = 0;
  int Changes = 0;
};

// Tables a declaration list refuses.
struct TBareObjectHolder : TObject {
  static const TClassTypeInfo& ClassTypeInfo() {
    static const TClassTypeInfo info = TClassTypeInfoOf<TBareObjectHolder>("TBareObjectHolder")
                                           .Field("Any", &TBareObjectHolder::FAny, IntrinsicAttribute("Any"));
    return info;
  }
  TQvxObject* FAny = nullptr;
};
// Single precision is refused although double is supported. The attribute is named S and the
// property Single, which shows that the error text quotes the attribute's name.
struct TFloatHolder : TObject {
  static const TClassTypeInfo& ClassTypeInfo() {
    static const TClassTypeInfo info =
        TClassTypeInfoOf<TFloatHolder>("TFloatHolder").Field("Single", &TFloatHolder::FSingle, IntrinsicAttribute("S"));
    return info;
  }
  float FSingle = 0.0f;
};
// An enumeration needs registered texts before a declaration can be made. This one has none, so it
// fails with EListError from the registry and not with the message about an unsupported type.
struct TUnregisteredEnumHolder : TObject {
  static const TClassTypeInfo& ClassTypeInfo() {
    static const TClassTypeInfo info = TClassTypeInfoOf<TUnregisteredEnumHolder>("TUnregisteredEnumHolder")
                                           .Field("Model", &TUnregisteredEnumHolder::FModel, IntrinsicAttribute("M"));
    return info;
  }
  TSoilModelType FModel = smNone;
};

// Finds a property by its attribute name, not by its table name, and casts it to the expected
// class. An unknown name and a property of another class both give null. The check is EXPECT and
// not ASSERT because ASSERT can't be used in a function that returns a value, so the test goes on
// after a failure here.
template <class P>
P* PropertyOf(TQvxObservableObject* AObject, const std::string& AName) {
  auto* property = dynamic_cast<P*>(AObject->GetIntrinsicPropertyByName(AName));
  EXPECT_NE(property, nullptr) << AName;
  return property;
}

// Fills a bare list straight from the table, without an object, so the base class adds nothing and
// the count is exact. The order is that of the table, and within one entry that of its attributes:
// DepthAlias follows Depth and comes before Count.
TEST(IntrinsicFromProperty, DeclaresTaggedPropertiesInTableAndAttributeOrder) {
  TQvxIntrinsicPropertyDeclarationList list;
  TypeInfoRegisters::CreateDeclarations<TFromPropSample>(&list);
  const std::vector<std::string> names{"Depth", "DepthAlias",      "Count",  "Flag",
                                       "Label", "CalculationType", "Target", "Twice"};
  // Must be fatal: the loop below uses the list's index to read names, so a longer list would read
  // past its end.
  ASSERT_EQ(list.Count(), static_cast<int>(names.size()));
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list[i]->OriginalName(), names[static_cast<std::size_t>(i)]);

  struct Row {
    const char* Name;
    // Property classes are compared by the address of their class object, so the row holds a
    // pointer and not a name.
    const TQvxIntrinsicPropertyClass* Class;
    const char* Caption;
    const char* PropertyName;
    bool Derived;
  };
  // Depth is the one row with a caption of its own; the others fall back to the attribute's name.
  // CalculationType belongs to the property Calc, so a declaration that mixed up the two names
  // would fail in this row.
  const Row rows[] = {
      {"Depth", &TIPDoubleFromProperty::StaticClassType(), "Depth of cut", "Depth", false},
      {"DepthAlias", &TIPDoubleFromProperty::StaticClassType(), "DepthAlias", "Depth", false},
      {"Count", &TIPIntegerFromProperty::StaticClassType(), "Count", "Count", true},
      {"Flag", &TIPBooleanFromProperty::StaticClassType(), "Flag", "Flag", false},
      {"Label", &TIPTextFromProperty::StaticClassType(), "Label", "Label", false},
      {"CalculationType", &TIPEnumerationFromProperty<TCalculationType>::StaticClassType(), "CalculationType", "Calc",
       false},
      {"Target", &TIPQvxObjectFromProperty::StaticClassType(), "Target", "Target", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TQvxIntrinsicPropertyDeclaration* declaration = list.GetDeclarationFor(row.Name);
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->PropClass(), row.Class);
    EXPECT_EQ(declaration->Caption(), row.Caption);
    const auto* fromProperty = dynamic_cast<const IFromPropertyDeclaration*>(declaration);
    ASSERT_NE(fromProperty, nullptr);
    EXPECT_EQ(fromProperty->PropertyName(), row.PropertyName);
    EXPECT_EQ(fromProperty->PropertyTypeInfo(), &TFromPropSample::ClassTypeInfo());
    EXPECT_EQ(fromProperty->IsDerived(), row.Derived);
  }
  EXPECT_TRUE(list.GetDeclarationFor("Count")->GetReadOnly());
  EXPECT_TRUE(list.GetDeclarationFor("DepthAlias")->GetIsAdvanced());
  TQvxIntrinsicPropertyDeclaration* target = list.GetDeclarationFor("Target");
  // The declaration names the general TQvxObject as its class, although the member is a
  // TFromPropTarget*. The narrower type is enforced when a value is assigned, which the next test
  // shows with EInvalidCast.
  EXPECT_EQ(target->AssociatedClass(), &TQvxObject::StaticClassType());
  EXPECT_TRUE(target->AllowSubclass());
  auto* calc = dynamic_cast<TIntrinsicEnumerationFromPropertyDeclaration*>(list.GetDeclarationFor("CalculationType"));
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->EnumeratorName(), "TCalculationType");
  // Twelve texts cover the ordinals 0 to 11. The size check is fatal because entry 9 is read right
  // after it.
  ASSERT_EQ(calc->EnumerationStrings().size(), 12u);
  EXPECT_EQ(calc->EnumerationStrings()[0], "");
  EXPECT_EQ(calc->EnumerationStrings()[9], "Coupled analysis");
  EXPECT_EQ(list.GetDeclarationFor("Hidden"), nullptr);
}

TEST(IntrinsicFromProperty, PropertiesReadAndWriteTheClassProperty) {
  auto sample = TFromPropSample::Create(nullptr);
  auto target = TFromPropTarget::Create(nullptr);
  auto other = TFromPropSample::Create(nullptr);

  auto* depth = PropertyOf<TIPDoubleFromProperty>(sample.get(), "Depth");
  auto* alias = PropertyOf<TIPDoubleFromProperty>(sample.get(), "DepthAlias");
  // Two property objects stand over one member and neither keeps a value of its own. What depth
  // writes, alias reads at once, and the other way round.
  depth->SetValue(2.5);
  EXPECT_EQ(sample->FDepth, 2.5);
  EXPECT_EQ(alias->GetValue(), 2.5);
  alias->SetValue(-1.0);
  EXPECT_EQ(depth->Value(), -1.0);
  sample->FDepth = 7.0;  // a change of the class property shows at once
  EXPECT_EQ(depth->Value(), 7.0);

  // Count is declared read-only and derived, yet a direct SetValue on the property still stores
  // 21. Those flags describe the property and don't block this call. Twice is computed from the
  // same field when it is read, hence 2 * 21 = 42.
  PropertyOf<TIPIntegerFromProperty>(sample.get(), "Count")->SetValue(21);
  EXPECT_EQ(sample->FCount, 21);
  EXPECT_EQ(PropertyOf<TIPIntegerFromProperty>(sample.get(), "Twice")->Value(), 42);
  EXPECT_TRUE(PropertyOf<TIPIntegerFromProperty>(sample.get(), "Twice")->GetIsDerived());

  PropertyOf<TIPBooleanFromProperty>(sample.get(), "Flag")->SetValue(true);
  EXPECT_TRUE(sample->FFlag);
  // Texts go to the class property as given.
  PropertyOf<TIPTextFromProperty>(sample.get(), "Label")->SetValue("  two  words ");
  EXPECT_EQ(sample->FLabel, "  two  words ");

  auto* calc = PropertyOf<TIPEnumerationFromProperty<TCalculationType>>(sample.get(), "CalculationType");
  calc->SetValue(calPlastic);
  EXPECT_EQ(sample->FCalc, calPlastic);
  EXPECT_EQ(calc->StrValueOriginal(), "Plastic calculation");
  calc->SetStrValueCompact("Steady state");
  EXPECT_EQ(sample->FCalc, calSteadyState);
  // With twelve texts, 12 is the first ordinal past the end. The call named Unchecked rejects -1
  // as well. Both throw before storing, so the field keeps calSteadyState.
  EXPECT_THROW(calc->SetIntValue(12), EIntrinsicPropertyAssignError);
  EXPECT_THROW(calc->SetIntValueUnchecked(-1), EIntrinsicPropertyAssignError);
  EXPECT_EQ(sample->FCalc, calSteadyState);

  auto* reference = PropertyOf<TIPQvxObjectFromProperty>(sample.get(), "Target");
  EXPECT_EQ(reference->GetValue(), nullptr);  // nil reads without error
  EXPECT_TRUE(reference->IsEmpty());
  reference->SetValue(target.get());
  EXPECT_EQ(sample->FTarget, target.get());
  EXPECT_EQ(reference->Value(), target.get());
  EXPECT_FALSE(reference->IsEmpty());
  // The class property holds TFromPropTarget only.
  EXPECT_THROW(reference->SetValue(other.get()), EInvalidCast);
  // The refused assignment must leave the earlier reference in place and not clear it.
  EXPECT_EQ(sample->FTarget, target.get());
  reference->SetValue(nullptr);
  EXPECT_EQ(sample->FTarget, nullptr);
}

// A write first compares the new value with the current one, and an equal value reaches neither
// the setter nor the owner. NaN compares unequal to everything, itself included, so each write of
// NaN counts as a change.
TEST(IntrinsicFromProperty, NotifiesOnlyRealChangesAndAlwaysForNaN) {
  auto sample = TFromPropSample::Create(nullptr);
  auto* depth = PropertyOf<TIPDoubleFromProperty>(sample.get(), "Depth");
  depth->SetValue(1.0);
  EXPECT_EQ(sample->Changes, 1);
  EXPECT_EQ(sample->DepthWrites, 1);
  depth->SetValue(1.0);
  EXPECT_EQ(sample->Changes, 1);
  EXPECT_EQ(sample->DepthWrites, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One change so far plus two writes of NaN makes 3, although the second write leaves the depth
  // at NaN.
  depth->SetValue(nan);
  depth->SetValue(nan);
  EXPECT_EQ(sample->Changes, 3);
  EXPECT_TRUE(std::isnan(sample->FDepth));

  auto* label = PropertyOf<TIPTextFromProperty>(sample.get(), "Label");
  // The label is already empty, so this write is no change and the count stays at 3.
  label->SetValue("");
  EXPECT_EQ(sample->Changes, 3);

  // A locked property queues the notification until it is unlocked.
  depth->BeginUpdate();
  depth->SetValue(4.0);
  EXPECT_EQ(sample->Changes, 3);
  // Ending the update delivers the queued notification, which takes the count from 3 to 4.
  depth->EndUpdate();
  EXPECT_EQ(sample->Changes, 4);
}

// The owner's flag is stronger than anything in the declarations: Depth isn't declared read-only,
// but its write throws before the member is touched.
TEST(IntrinsicFromProperty, PermanentlyReadOnlyOwnerRefusesWrites) {
  auto sample = TFromPropSample::Create(nullptr);
  // The error text quotes the owner's name, so the object needs one before the write is tried.
  sample->SetName("Sample");
  sample->SetIsPermanentlyReadOnly(true);
  try {
    PropertyOf<TIPDoubleFromProperty>(sample.get(), "Depth")->SetValue(3.0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot modify Depth while owner Sample is marked as read-only");
  }
  EXPECT_EQ(sample->FDepth, 0.0);
  EXPECT_THROW(
      PropertyOf<TIPEnumerationFromProperty<TCalculationType>>(sample.get(), "CalculationType")->SetValue(calElastic),
      Exception);
  EXPECT_EQ(sample->FCalc, calUndefined);
}

TEST(IntrinsicFromProperty, CopiesBetweenObjectsExceptDerivedValues) {
  auto source = TFromPropSample::Create(nullptr);
  auto copy = TFromPropSample::Create(nullptr);
  source->FDepth = 3.0;
  source->FCount = 5;
  source->FLabel = "L";
  source->FCalc = calDynamic;
  // Count is both read-only and derived. The option lets read-only properties through, so being
  // derived is the one reason left for it to stay behind: the copy keeps 0 and not 5.
  copy->CopyIntrinsicPropertiesFrom(source.get(), {cipoIncludeReadonly});
  EXPECT_EQ(copy->FDepth, 3.0);
  EXPECT_EQ(copy->FLabel, "L");
  EXPECT_EQ(copy->FCalc, calDynamic);
  // Count is declared derived: it is computed, never copied.
  EXPECT_EQ(copy->FCount, 0);
}

TEST(IntrinsicFromProperty, UnsupportedTypesAndMissingRegistrationsAreRefused) {
  struct Case {
    const TClassTypeInfo* Info;
    const char* Message;
  };
  const Case cases[] = {{&TBareObjectHolder::ClassTypeInfo(), "Unsupported type of property Any."},
                        {&TFloatHolder::ClassTypeInfo(), "Unsupported type of property S."}};
  for (const Case& c : cases) {
    // Each case gets a fresh list, so the count of 0 at the end shows that a refused table added
    // nothing.
    TQvxIntrinsicPropertyDeclarationList list;
    try {
      TypeInfoRegisters::CreateDeclarations(c.Info, &list);
      // Records the failure without leaving the test, so that the remaining case still runs.
      ADD_FAILURE() << "no exception for " << c.Info->Name();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_EQ(list.Count(), 0);
  }
  TQvxIntrinsicPropertyDeclarationList list;
  EXPECT_THROW(TypeInfoRegisters::CreateDeclarations(&TUnregisteredEnumHolder::ClassTypeInfo(), &list), EListError);
}

TEST(IntrinsicFromProperty, LookupsByAttributeName) {
  const TClassTypeInfo* info = &TFromPropSample::ClassTypeInfo();
  EXPECT_EQ(FindIntrinsicAttributeProperty(info, "DepthAlias"), "Depth");
  EXPECT_EQ(FindIntrinsicAttributeProperty(info, "CalculationType"), "Calc");
  try {
    FindIntrinsicAttributeProperty(info, "depthalias");  // names match case-sensitively
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Observable object must contain attribute with name depthalias.");
  }

  auto sample = TFromPropSample::Create(nullptr);
  sample->FCount = 4;
  EXPECT_EQ(GetIntrinsicAttributePropertyValue(info, sample.get(), "Count", "Count", false).AsInteger(), 4);
  // Without the attribute on that property: the empty value, and writes do nothing.
  EXPECT_TRUE(GetIntrinsicAttributePropertyValue(info, sample.get(), "Hidden", "Hidden", false).IsEmpty());
  // Both names exist in the table but don't belong together. That counts as a missing attribute
  // and gives the empty value, not an error.
  EXPECT_TRUE(GetIntrinsicAttributePropertyValue(info, sample.get(), "Count", "Depth", false).IsEmpty());
  // Nothing is thrown for the untagged property. The 9 is dropped and the field stays 0.
  SetIntrinsicAttributePropertyValue(info, sample.get(), "Hidden", "Hidden",
                                     TPropertyValueTraits<std::int32_t>::ToValue(9));
  EXPECT_EQ(sample->FHidden, 0);
  // A nil object is an empty value, refused unless allowed.
  EXPECT_TRUE(GetIntrinsicAttributePropertyValue(info, sample.get(), "Target", "Target", true).IsEmpty());
  try {
    GetIntrinsicAttributePropertyValue(info, sample.get(), "Target", "Target", false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Property Target has incorrect type.");
  }
  // Read-only class properties and values of the wrong kind.
  EXPECT_THROW(SetIntrinsicAttributePropertyValue(info, sample.get(), "Twice", "Twice",
                                                  TPropertyValueTraits<std::int32_t>::ToValue(1)),
               EInvalidOperation);
  EXPECT_THROW(SetIntrinsicAttributePropertyValue(info, sample.get(), "Label", "Label",
                                                  TPropertyValueTraits<double>::ToValue(1.0)),
               EInvalidCast);
  // An instance of another class.
  auto target = TFromPropTarget::Create(nullptr);
  // The object is checked against the class the table describes before its member is read, since a
  // TFromPropTarget has no such field.
  EXPECT_THROW(GetIntrinsicAttributePropertyValue(info, target.get(), "Count", "Count", false), EInvalidCast);
}

TEST(IntrinsicFromProperty, RegistriesRefuseDuplicates) {
  EXPECT_THROW(TypeInfoRegisters::RegisterEnumeration<TCalculationType>({"a"}), EListError);
  // The refused registration must not replace the existing texts: there are still twelve and not
  // the one text offered above.
  EXPECT_EQ(TypeInfoRegisters::GetEnumerationTexts("TCalculationType").size(), 12u);
  EXPECT_THROW(TypeInfoRegisters::AddTypeDeclarationCreator("System.Double",
                                                            &TStandardProxyDeclarations::CreateDoubleDeclaration),
               EListError);
  EXPECT_THROW(TypeInfoRegisters::GetEnumerationClass("TNoSuchEnumeration"), EListError);
  // This holds as long as nothing in the test program registers the type. The refusal of
  // TUnregisteredEnumHolder depends on the same condition.
  EXPECT_FALSE(TypeInfoRegisters::IsEnumerationRegistered("TSoilModelType"));
}

// The table treats "A" and "a" as the same name and throws while it is being built. Lookups by
// attribute name do distinguish letter case, as the test with depthalias shows.
TEST(IntrinsicFromProperty, PropertyTableRefusesTwoPropertiesOfOneName) {
  struct THolder : TObject {
    std::int32_t A = 0;
  };
  EXPECT_THROW((TClassTypeInfoOf<THolder>("THolder").Field("A", &THolder::A).Field("a", &THolder::A)), Exception);
}

}  // namespace qvx::intrinsic_from_property_test
