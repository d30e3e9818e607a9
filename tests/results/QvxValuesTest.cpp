/*
 * Checks a list of numbers held as an object of a manager, and the per-manager list that creates
 * and owns such objects. The first tests build values directly and read them by index, by slice,
 * as text and through their published properties. The last test follows the owning list through
 * its required order: it must be initialised before it can be fetched, and after uninitialisation
 * fetching fails again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "results/QvxValues.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace {

// The manager is given the address of the register, so Ids has to be declared first: it is then
// built before the manager and destroyed after it.
struct QvxValuesTest : ::testing::Test {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<double> OneTwoThree{1, 2, 3};
};

TEST_F(QvxValuesTest, ElementsAndSlicesCountNegativeIndexesFromTheEnd) {
  QvxPtr<TQvxValues> values = TQvxValues::CreateWithValues(&Manager, OneTwoThree);
  EXPECT_EQ(values->Count(), 3);
  EXPECT_EQ(values->GetElement(0), 1);
  EXPECT_EQ(values->GetElement(-1), 3);
  EXPECT_EQ(values->GetElement(-3), 1);
  // With three values the valid indexes run from -3 to 2, and these are the nearest ones outside
  // on either side.
  for (const int index : {3, -4})
    EXPECT_EQ(test::MessageOf([&] { values->GetElement(index); }), "Argument out of range") << index;

  // Begin is included and End is not. A negative bound has the count added first: {0, -1} becomes
  // 0 to 2 and gives {1, 2}. Begin may equal the count, so {3, 3} is an empty slice and not an
  // error.
  struct TSlice {
    int Begin, End;
    std::vector<double> Expected;
  };
  for (const TSlice& s :
       std::vector<TSlice>{{0, -1, {1, 2}}, {-2, 3, {2, 3}}, {-3, 3, {1, 2, 3}}, {3, 3, {}}, {0, 0, {}}, {1, -1, {2}}})
    EXPECT_EQ(values->Slice(s.Begin, s.End), s.Expected) << s.Begin << ".." << s.End;
  // The order is checked after negative bounds are converted: {-1, -2} becomes 2 to 1 and is
  // refused just like {2, 1}.
  for (const auto& [begin, end] : std::vector<std::pair<int, int>>{{-4, 3}, {2, 1}, {0, 4}, {-1, -2}})
    EXPECT_THROW(values->Slice(begin, end), EArgumentOutOfRangeException) << begin << ".." << end;

  // An empty list still allows the empty slice, but it has no valid index, not even -1.
  QvxPtr<TQvxValues> empty = TQvxValues::CreateWithValues(&Manager, std::vector<double>{});
  EXPECT_EQ(empty->Slice(0, 0), std::vector<double>{});
  EXPECT_THROW(empty->GetElement(0), EArgumentOutOfRangeException);
  EXPECT_THROW(empty->GetElement(-1), EArgumentOutOfRangeException);
}

TEST_F(QvxValuesTest, TextListsTheValuesInInvariantFormat) {
  EXPECT_EQ(TQvxValues::CreateWithValues(&Manager, std::vector<double>{})->ToString(), "[]");
  EXPECT_EQ(TQvxValues::CreateWithValues(&Manager, std::vector<double>{1.5, 2})->ToString(), "[1.5, 2]");
  EXPECT_EQ(TQvxValues::CreateWithValues(&Manager, std::vector<double>{-0.25})->ToString(), "[-0.25]");
}

TEST_F(QvxValuesTest, ValuesAndCountArePublishedReadOnlyAndFollowTheValues) {
  QvxPtr<TQvxValues> values = TQvxValues::CreateWithValues(&Manager, std::vector<double>{1.5, 2});
  auto* text = dynamic_cast<TIPText*>(values->GetIntrinsicPropertyByName("Values"));
  auto* count = dynamic_cast<TIPInteger*>(values->GetIntrinsicPropertyByName("Count"));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(count, nullptr);
  for (TQvxIntrinsicProperty* property :
       {static_cast<TQvxIntrinsicProperty*>(text), static_cast<TQvxIntrinsicProperty*>(count)}) {
    EXPECT_TRUE(property->IsPublished()) << property->GetName();
    EXPECT_TRUE(property->GetReadOnly()) << property->GetName();
  }
  EXPECT_EQ(text->GetValue(), "[1.5, 2]");
  EXPECT_EQ(count->GetValue(), 2);
  // Both properties were fetched before this change and must show the new values without being
  // fetched again.
  values->SetValues(std::vector<double>{-0.25, 1, 3});
  EXPECT_EQ(text->GetValue(), "[-0.25, 1, 3]");
  EXPECT_EQ(count->GetValue(), 3);
}

TEST_F(QvxValuesTest, TheListOfAManagerExistsFromInitialisationToUninitialisation) {
  const std::string missing = "Instance does not exist. Use InitializeInstance before GetInstance.";
  EXPECT_EQ(test::MessageOf([&] { TQvxValuesList::GetInstance(&Manager); }), missing);

  TQvxValuesList::InitializeInstance(&Manager);
  TQvxValuesList* list = TQvxValuesList::GetInstance(&Manager);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name(), "Results");
  EXPECT_EQ(list->ObjectManager(), &Manager);
  // Another manager has a list of its own, or none.
  TUniqueIDRegister otherIds;
  // Initialising the list of one manager must not make it reachable through another.
  TQvxObjectManager other{&otherIds};
  EXPECT_EQ(test::MessageOf([&] { TQvxValuesList::GetInstance(&other); }), missing);

  TQvxValues* values = list->CreateValues(TQvxValues::StaticClassType(), OneTwoThree);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0), values);
  EXPECT_EQ(values->Values(), OneTwoThree);
  EXPECT_EQ(values->ObjectManager(), &Manager);
  list->CreateValues(TQvxValues::StaticClassType(), std::vector<double>{4});
  // This ends the life of the object, so the pointer must not be used afterwards. The second
  // object moves up to index 0.
  list->DestroyValues(values);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0)->Values(), std::vector<double>{4});
  // Not every class type is accepted: the list's own class is refused, and the failed call leaves
  // no entry behind.
  EXPECT_THROW(list->CreateValues(TQvxValuesList::StaticClassType(), OneTwoThree), Exception);
  EXPECT_EQ(list->Count(), 1);

  // The list goes with its values (the sanitizer build sees a leak otherwise).
  TQvxValuesList::UninitializeInstance(&Manager);
  EXPECT_EQ(test::MessageOf([&] { TQvxValuesList::GetInstance(&Manager); }), missing);
  // Uninitialising again, with no list left, must pass without an exception.
  TQvxValuesList::UninitializeInstance(&Manager);
}

}  // namespace
}  // namespace qvx
