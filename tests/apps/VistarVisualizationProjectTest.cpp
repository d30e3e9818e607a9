// The viewer's project manager as the views see it, over an opened sample box:
// the step events the views hear and the objects they are handed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "tests/apps/OpenedBox.h"
#include "visualization/core/VistarVisualizationProject.h"

namespace qvx {
namespace vistar_visualization_project_test {

using namespace qvx::test;
using TStepEvent = std::tuple<std::string, TDataModel*, std::int32_t, std::int32_t>;

TEST(VistarVisualizationProject, TheViewsHearTheManagersStepChangesWithTheDataModelThePhaseAndTheStep) {
  TOpenedBox box;
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  TVistarProjectManager& manager = *box.Opened.Manager;
  std::vector<TStepEvent> heard;
  {
    TVistarVisualizationProject project(manager);
    const auto record = [&](const char* AWhen) {
      return [&heard, AWhen](TDataModel* const& AModel, const std::int32_t& APhase, const std::int32_t& AStep) {
        heard.emplace_back(AWhen, AModel, APhase, AStep);
      };
    };
    project.OnBeforeStepChange().AddHandler(project.OnBeforeStepChange().MakeAnonymousHandler(record("before")));
    project.OnStepChanged().AddHandler(project.OnStepChanged().MakeAnonymousHandler(record("after")));
    // Step 1 lies in phase 1, step 3 in phase 2: a phase and a step given the wrong way round show.
    ASSERT_EQ(manager.SetStepNr(1), ceNone);
    ASSERT_EQ(manager.SetStepNr(3), ceNone);
    EXPECT_EQ(project.GetDataModel(), manager.DataModel());
    EXPECT_EQ(project.GetModel(), manager.GetModel());
    EXPECT_EQ(project.GetPlotFrame(), manager.PlotFrame());
    EXPECT_TRUE(project.GetIs3D());
  }
  TDataModel* model = manager.DataModel();
  const std::vector<TStepEvent> expected = {
      {"before", model, 1, 1}, {"after", model, 1, 1}, {"before", model, 2, 3}, {"after", model, 2, 3}};
  EXPECT_EQ(heard, expected);
  // The adapter is gone: the manager's step changes reach nobody through it.
  ASSERT_EQ(manager.SetStepNr(5), ceNone);
  EXPECT_EQ(heard.size(), expected.size());
}

}  // namespace vistar_visualization_project_test
}  // namespace qvx
