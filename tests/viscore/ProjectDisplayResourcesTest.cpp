// What the visualization core installs for every viewer project manager: a
// colour manager and render settings of the project's own, and the viewer's
// setting for stresses of non-porous materials.
#include <gtest/gtest.h>

#include <memory>

#include "project/manager/VistarProjectServices.h"
#include "visualization/core/GlobalSettings.h"

namespace qvx {
namespace project_display_resources_test {

TEST(ProjectDisplayResourcesTest, EveryProjectHasItsOwnColoursAndRenderSettings) {
  std::unique_ptr<IVistarDisplayResources> first = CreateVistarDisplayResources(nullptr);
  std::unique_ptr<IVistarDisplayResources> second = CreateVistarDisplayResources(nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->ColorManager(), nullptr);
  ASSERT_NE(first->RenderSettings(), nullptr);
  EXPECT_NE(first->ColorManager(), second->ColorManager());
  EXPECT_NE(first->RenderSettings(), second->RenderSettings());
  // The viewer's setting once read, else its default.
  if (TGlobalSettings* settings = GlobalSettings()) {
    const bool saved = settings->StressForNonporus();
    for (const bool value : {false, true}) {
      settings->SetStressForNonporus(value);
      EXPECT_EQ(first->StressForNonporous(), value);
    }
    settings->SetStressForNonporus(saved);
  } else {
    EXPECT_TRUE(first->StressForNonporous());
  }
}

}  // namespace project_display_resources_test
}  // namespace qvx
