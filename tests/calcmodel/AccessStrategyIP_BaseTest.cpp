// The calculation model's default access strategies.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/AccessStrategyIP_Base.h"
#include "objects/QvxObservableObject.h"

namespace qvx {
namespace access_strategy_ip_base_test {

TEST(AccessStrategyIP_BaseTest, AfterInitialisationTheDefaultIsTheDeeperStrategyWhateverTheOrder) {
  const TAccessStrategyIPClass base = &TAccessStrategyIP_Base::StaticClassType();
  const TAccessStrategyIPClass deeper = &TASIP_Default::StaticClassType();
  EXPECT_EQ(GetDefaultAccessStrategy(), deeper);
  EXPECT_TRUE(deeper->InheritsFrom(*base));
  EXPECT_TRUE(base->InheritsFrom(TAccessStrategyIP_Virtual::StaticClassType()));

  const std::vector<std::pair<TAccessStrategyIPClass, TAccessStrategyIPClass>> orders = {{base, deeper},
                                                                                         {deeper, base}};
  for (const auto& [first, second] : orders) {
    ClearDefaultAccessStrategy();
    RegisterDefaultAccessStrategy(first, false);
    RegisterDefaultAccessStrategy(second, false);
    EXPECT_EQ(GetDefaultAccessStrategy(), deeper) << first->ClassName() << " first";
  }
  // The unit's own initialisation, on a register that already holds the default.
  InitializeAccessStrategyIP_Base();
  EXPECT_EQ(GetDefaultAccessStrategy(), deeper);
}

TEST(AccessStrategyIP_BaseTest, TheDefaultAnswersTheClassLevelOperationsForNonProperties) {
  const TAccessStrategyIPClass strategy = GetDefaultAccessStrategy();
  ASSERT_NE(strategy, nullptr);
  TObject plain;
  for (TObject* argument : {static_cast<TObject*>(nullptr), &plain}) {
    EXPECT_FALSE(strategy->GetIsValidForReading(argument));
    EXPECT_FALSE(strategy->GetIsValidForWriting(argument));
    EXPECT_FALSE(strategy->GetChildrenArePublished(argument));
    EXPECT_EQ(strategy->GetAsCommandParam(argument), "");
    EXPECT_FALSE(strategy->HasVariousValues(argument, nullptr));
  }
  EXPECT_FALSE(strategy->IsInStagedMode());
}

TEST(AccessStrategyIP_BaseTest, TheDefaultFollowsThePropertysOwnState) {
  const TAccessStrategyIPClass strategy = GetDefaultAccessStrategy();
  ASSERT_NE(strategy, nullptr);
  QvxPtr<TQvxObservableObject> owner =
      MetaClassAccess::Downcast<TQvxObservableObject>(TQvxObservableObject::StaticClassType().Create(nullptr));
  TQvxIntrinsicProperty* comments = owner->GetIntrinsicPropertyByName("Comments");
  TQvxIntrinsicProperty* typeName = owner->GetIntrinsicPropertyByName("TypeName");
  ASSERT_NE(comments, nullptr);
  ASSERT_NE(typeName, nullptr);
  EXPECT_TRUE(strategy->GetIsValidForReading(comments));
  EXPECT_TRUE(strategy->GetIsValidForWriting(comments));
  EXPECT_FALSE(strategy->GetIsValidForWriting(typeName));  // declared read-only
  EXPECT_FALSE(strategy->GetChildrenArePublished(comments));  // declared not published
  comments->SetIsPublished(true);
  EXPECT_TRUE(strategy->GetChildrenArePublished(comments));
  EXPECT_EQ(strategy->GetAsCommandParam(comments), "Comments");
}

}  // namespace access_strategy_ip_base_test
}  // namespace qvx
