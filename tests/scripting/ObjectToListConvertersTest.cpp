/*
 * Checks how the registry picks a converter for an object or a class, and how the converters
 * present objects as lists. A lookup prefers the converter whose supported class is closest to the
 * one asked for; the converter found then gives items, a count or a new list. Two small list
 * classes and two converters are declared here to compete with the registered ones. The registry
 * is shared by the whole program, so a converter that a test adds has to be removed again before
 * the next test counts or looks up.
 */
#include "commands/QvxObjectToListConverters.h"

#include <gtest/gtest.h>

#include "model/ServerTypeNameRegistry.h"
#include "objects/QvxObjectManager.h"
#include "project/QASContentData.h"
#include "results/QvxValues.h"
#include "scripting/AppServerInterface.h"
#include "scripting/ValuesListConverter.h"
#include "tests/support/FakeQASAdapters.h"
#include "tests/support/ObjectFactories.h"

namespace qvx::object_to_list_converters_test {

using test::FakeQASAdapters;

class TNearList : public TQvxObjectList {
  QVX_METACLASS(TNearList, TQvxObjectList)
};
// Lies two steps below TQvxObjectList but one below TNearList, so a converter for the near list is
// the closer match.
class TFarList : public TNearList {
  QVX_METACLASS(TFarList, TNearList)
};

// Lists a near list through ConvertTo only, so GetItem and GetCount take the
// base class's way over a temporary list.
class TNearListConverter : public TObjectToListConverter {
  QVX_ASSOCIATION_CLASS(TNearListConverter, TObjectToListConverter)

public:
  const ClassInfo& SupportedClass() const override { return TNearList::StaticClassType(); }
  // The cast is unchecked, so AObject must be an object list. The items are added in their own
  // order, which the index checks rely on.
  void ConvertTo(TQvxObject* AObject, TQvxObjectList* ATargetList) const override {
    auto* list = static_cast<TQvxObjectList*>(AObject);
    for (int i = 0; i < list->Count(); ++i) ATargetList->Add(list->GetItem(i));
  }
};

// Does not override SupportedClass, so a lookup that asks for its class ends in an exception.
class TUnfinishedConverter : public TObjectToListConverter {
  QVX_ASSOCIATION_CLASS(TUnfinishedConverter, TObjectToListConverter)

public:
  void ConvertTo(TQvxObject*, TQvxObjectList*) const override {}
};

// Registers a converter for the test's lifetime.
class ScopedConverter {
public:
  // The registry takes over the converter. The pointer kept here is borrowed, and serves to
  // compare lookup results and to remove the converter.
  explicit ScopedConverter(std::unique_ptr<TObjectToListConverter> AConverter)
      : FConverter(TObjectToListConverters::RegisterConverter(std::move(AConverter))) {}
  ~ScopedConverter() { TObjectToListConverters::UnregisterConverter(FConverter); }
  // A copy would unregister the same converter a second time.
  ScopedConverter(const ScopedConverter&) = delete;
  ScopedConverter& operator=(const ScopedConverter&) = delete;
  TObjectToListConverter* get() const { return FConverter; }

private:
  TObjectToListConverter* FConverter;
};

TEST(ObjectToListConvertersTest, AListTwoStepsBelowTheObjectListIsListedByTheListConverterUntilACloserOneComes) {
  TObjectToListConverter* listConverter = TObjectToListConverters::GetConverterFor(&TFarList::StaticClassType());
  ASSERT_NE(listConverter, nullptr);
  EXPECT_EQ(&listConverter->ClassType(), &TOLCList::StaticClassType());
  // The support level is the number of steps from the class asked about up to the supported one,
  // here two. A class that is not a list gives -1, and so does null.
  EXPECT_EQ(listConverter->GetSupportLevel(&TFarList::StaticClassType()), 2);
  EXPECT_EQ(listConverter->GetSupportLevel(&TQvxObject::StaticClassType()), -1);
  EXPECT_EQ(listConverter->GetSupportLevel(nullptr), -1);
  {
    ScopedConverter closer(std::make_unique<TNearListConverter>());
    EXPECT_EQ(TObjectToListConverters::GetConverterFor(&TFarList::StaticClassType()), closer.get());
    // The new converter supports TNearList, which is below TQvxObjectList, so a plain object list
    // still goes to the list converter.
    EXPECT_EQ(TObjectToListConverters::GetConverterFor(&TQvxObjectList::StaticClassType()), listConverter);
  }
  // Removing the closer converter empties the cache.
  EXPECT_EQ(TObjectToListConverters::GetConverterFor(&TFarList::StaticClassType()), listConverter);
}

TEST(ObjectToListConvertersTest, ItemsCountFromTheEndAndNothingOutside) {
  FakeQASAdapters fake;
  QvxPtr<TQvxObject> made = TNearList::StaticClassType().Create(nullptr, false);
  auto* three = static_cast<TQvxObjectList*>(made.get());
  for (int i = 0; i < 3; ++i) three->Add(fake.ItemObjects[static_cast<std::size_t>(i)].get());
  ScopedConverter nearConverter(std::make_unique<TNearListConverter>());
  TObjectToListConverter* listConverter = TObjectToListConverters::GetConverterFor(&TQvxObjectList::StaticClassType());

  // Negative indices count from the end: with three items, -1 is item 2 and -3 is item 0. Both -4
  // and 3 fall outside and give null instead of raising.
  const struct {
    std::int32_t Index;
    int Expected;  // index into the items, -1 for none
  } cases[] = {{0, 0}, {2, 2}, {-1, 2}, {-3, 0}, {-4, -1}, {3, -1}};
  // The same cases run through the list converter and through one that has just ConvertTo, so the
  // base class's way must give the same answers.
  for (TObjectToListConverter* converter : {listConverter, nearConverter.get()}) {
    for (const auto& c : cases) {
      TQvxObject* expected = c.Expected < 0 ? nullptr : three->GetItem(c.Expected);
      EXPECT_EQ(converter->GetItem(three, c.Index), expected) << converter->ClassName() << " index " << c.Index;
    }
    EXPECT_EQ(converter->GetCount(three), 3);
    QvxPtr<TQvxObjectList> copy = converter->ConvertToNewList(three);
    EXPECT_EQ(copy->Count(), 3);
    // The items belong to the fake adapters, so the new list must not delete them when it goes.
    EXPECT_FALSE(copy->OwnsObjects());
  }
}

TEST(ObjectToListConvertersTest, ValuesAreListableWithNoItems) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  const double numbers[] = {1.5, 2.5};
  QvxPtr<TQvxValues> values = TQvxValues::CreateWithValues(&manager, numbers);
  TObjectToListConverter* converter = TObjectToListConverters::GetConverterFor(values.get());
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(&converter->ClassType(), &TOLCQvxValues::StaticClassType());
  // Having a converter is what makes an object listable, not having items: the values give a count
  // of 0 and no item, yet "islistable" is true below.
  EXPECT_EQ(converter->GetCount(values.get()), 0);
  EXPECT_EQ(converter->GetItem(values.get(), 0), nullptr);
  EXPECT_EQ(TObjectToListConverters::ConvertToNewList(values.get())->Count(), 0);
  TCDObject description(true);
  TRHCustom::FillResponseObjectFromQvxObject(values.get(), nullptr, &description);
  EXPECT_TRUE(description.GetBoolean("islistable", false));
}

TEST(ObjectToListConvertersTest, ObjectsWithoutAConverterAreNotListable) {
  FakeQASAdapters fake;
  // The cast chooses the overload for objects; a bare nullptr would fit the one for classes as
  // well.
  EXPECT_EQ(TObjectToListConverters::GetConverterFor(static_cast<const TObject*>(nullptr)), nullptr);
  EXPECT_EQ(TObjectToListConverters::GetConverterFor(fake.Paint.get()), nullptr);
  EXPECT_EQ(TObjectToListConverters::GetConverterFor(&fake.Plain), nullptr);
  // Without a converter, or for null, the result is an empty list and not a null pointer, so Count
  // can be called on it directly.
  EXPECT_EQ(TObjectToListConverters::ConvertToNewList(fake.Paint.get())->Count(), 0);
  EXPECT_EQ(TObjectToListConverters::ConvertToNewList(nullptr)->Count(), 0);
  EXPECT_EQ(TObjectToListConverters::ConvertToNewList(fake.Items.get())->Count(), 10);
}

TEST(ObjectToListConvertersTest, RegistryOperationsAndTheirErrors) {
  const int before = TObjectToListConverters::Count();
  try {
    TObjectToListConverters::RegisterConverter(std::make_unique<TOLCList>());
    FAIL() << "a second list converter was registered";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "An association object of type \"TOLCList\" has already been registered");
  }
  // The refused registration must leave the registry as it was. The old count is then used as an
  // index one past the last converter, which raises.
  EXPECT_EQ(TObjectToListConverters::Count(), before);
  EXPECT_NE(TObjectToListConverters::GetConverter(0), nullptr);
  EXPECT_THROW(TObjectToListConverters::GetConverter(before), EListError);

  // A converter that names no class fails when first asked, with the unit's own exception.
  ScopedConverter unfinished(std::make_unique<TUnfinishedConverter>());
  try {
    TObjectToListConverters::GetConverterFor(&test::TQASFakePaint::StaticClassType());
    FAIL() << "no exception";
  } catch (const EConvertToListException& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Implement ")) << e.what();
  }
}

TEST(ObjectToListConvertersTest, UnregisteringByClassRemovesThatConverter) {
  // Registered without ScopedConverter because the test removes it by class; the holder's
  // destructor would try to remove it again.
  TObjectToListConverters::RegisterConverter(std::make_unique<TNearListConverter>());
  EXPECT_EQ(&TObjectToListConverters::GetConverterFor(&TNearList::StaticClassType())->ClassType(),
            &TNearListConverter::StaticClassType());
  TObjectToListConverters::UnregisterConverter(&TNearListConverter::StaticClassType());
  EXPECT_EQ(&TObjectToListConverters::GetConverterFor(&TNearList::StaticClassType())->ClassType(),
            &TOLCList::StaticClassType());
}

}  // namespace qvx::object_to_list_converters_test
