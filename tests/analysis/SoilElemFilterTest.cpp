// The soil-element filter the cross sections hold: the base skips exactly the
// elements the mesh marks as filtered, and a clone is a filter of its own.
#include <gtest/gtest.h>

#include "tests/support/CrossSectionFixtures.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {
namespace soil_elem_filter_test {

TEST(SoilElemFilter, SkipsFilteredElementsAndClonesIndependently) {
  test::ScopedFakeResultData results;
  auto model = test::CreateDataModel();
  test::BuildCrossSectionTwoTetrahedra(*model);
  TSoilElem* first = model->SoilElementList()[0];
  TSoilElem* second = model->SoilElementList()[1];
  second->SetIsFiltered(true);
  auto filter = std::make_unique<TSoilElemFilter>();
  EXPECT_FALSE(filter->ShouldSkip(first));
  EXPECT_TRUE(filter->ShouldSkip(second));
  EXPECT_TRUE(filter->ShouldSkip(nullptr));
  const auto clone = filter->Clone();
  filter.reset();
  EXPECT_EQ(clone->ClassName(), "TSoilElemFilter");
  EXPECT_FALSE(clone->ShouldSkip(first));
  EXPECT_TRUE(clone->ShouldSkip(second));
}

}  // namespace soil_elem_filter_test
}  // namespace qvx
