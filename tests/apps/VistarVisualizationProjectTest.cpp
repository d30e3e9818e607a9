// The viewer's project manager as the views see it, over an opened sample box:
// the step events the views hear and the objects they are handed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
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

// The views draw reaction forces only where the entity model has made its reaction-forces entity, which the
// toggle VISTAR_REACTION_FORCES asks for and a prescribed displacement of the model needs.
TEST(VistarVisualizationProject, ReactionForcesAreShownWithTheTogglesEntityOnly) {
  for (const bool toggled : {false, true}) {
    SCOPED_TRACE(toggled);
    TOpenedBox box(TSampleProjectSpec().Phases,
                   toggled ? std::vector<std::string>{"VISTAR_REACTION_FORCES"} : std::vector<std::string>{});
    ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
    TVistarVisualizationProject project(*box.Opened.Manager);
    EXPECT_FALSE(project.GetReactionForcesShown());
    // A prescribed displacement at the box's origin corner, before the entities are made.
    TDataModel& data = *project.GetDataModel();
    auto displacement = std::make_unique<TStructurePrescribedDisplacement>(1, 1);
    displacement->SetNrNodes(1);
    displacement->Nodes().SetItem(0, data.Nodes().Items(0));
    data.StructureList().Add(std::move(displacement));
    data.FillStructureTypeList();
    ASSERT_NE(project.GetModel()->Root(), nullptr);
    EXPECT_EQ(project.GetModel()->ReactionForces() != nullptr, toggled);
    EXPECT_EQ(project.GetReactionForcesShown(), toggled);
  }
}

}  // namespace vistar_visualization_project_test
}  // namespace qvx
