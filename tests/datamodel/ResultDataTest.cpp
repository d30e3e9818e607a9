#include "model/datamodel/ResultData.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvx {
namespace result_data_test {

TResultGroupSet Groups(std::initializer_list<int> AGroups) {
  TResultGroupSet set;
  for (int g : AGroups) set.Include(static_cast<TResultGroup>(g));
  return set;
}

TEST(ResultData, LoadedGroupsOnlyGrowUntilAResetReturnsToTheInitialOnes) {
  auto data = CreateResultData({});
  data->SetInitialResultGroups(Groups({1, 6}));
  data->SetLoadedResultGroups(Groups({3}));
  data->SetLoadedResultGroups(Groups({6}));  // 3 stays loaded
  EXPECT_EQ(data->LoadedResultGroups(), Groups({3, 6}));
  const TContourType missing[] = {TContourType::ctUtot, TContourType::ctPWater};
  data->SetContourTypeNotPresent(missing);
  EXPECT_FALSE(data->IsContourTypePresent(TContourType::ctPWater));
  EXPECT_TRUE(data->IsContourTypePresent(TContourType::ctdUtot));
  data->Reset();
  EXPECT_EQ(data->LoadedResultGroups(), Groups({1, 6}));
  EXPECT_TRUE(data->IsContourTypePresent(TContourType::ctPWater));
  EXPECT_FALSE(data->UnitsChanged());  // no buffers, nothing to convert
}

// The result subsystem puts its own result data in place of the plain one.
TEST(ResultData, TheFactoryInPlaceMakesTheResultData) {
  struct TFullResultData : TResultData {
    using TResultData::TResultData;
    bool UnitsChanged() override { return true; }
  };
  TResultData::TCreateArgs args;
  args.IsMPM = true;
  const TResultDataFactory previous =
      SetResultDataFactory([](const TResultData::TCreateArgs& a) { return std::make_unique<TFullResultData>(a); });
  auto full = CreateResultData(args);
  EXPECT_TRUE(full->UnitsChanged());
  EXPECT_TRUE(full->IsMPM());
  SetResultDataFactory(previous);
  EXPECT_FALSE(CreateResultData(args)->UnitsChanged());
}

}  // namespace result_data_test
}  // namespace qvx
