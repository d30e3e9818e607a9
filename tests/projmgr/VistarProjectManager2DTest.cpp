// A calculated 2D project of the fixture writers (input and mesh files of the
// triangle strip, materials, a phase whose last step has results) opened end to
// end on the file route by the viewer's project manager, with the real general,
// mesh and 2D step-result loaders: it shows the last step of the phase, and the
// displacements it loaded are the analytic field of that step in the plane.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/CalculatedStripProject2D.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/FakeVistarServices.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StepResultFiles2D.h"

namespace qvx {
namespace vistar_project_manager_2d_test {

using namespace qvx::test;
using enum TCallType;

TEST(VistarProjectManager2DTest, ACalculated2DProjectOpensWithTheDisplacementsOfItsLastStep) {
  constexpr std::int32_t LastStep = 5;
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedVistarServices services;
  ScopedDataLoaderFakes fakes;
  // The real 2D step-result loader in place of the fake.
  TResultLoaderFactory saved2D =
      TDataLoaderClasses::SetResultLoaderClass(false, [](TDataModel* AModel, TProjectDir* ADir) {
        return std::unique_ptr<TBaseResultLoader>(std::make_unique<TResult2DLoader>(AModel, ADir));
      });
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "strip", ptQuelto2DX);
  project.WriteVPI({{0, -1, "Initial phase [InitialPhase]", 1, LastStep}});
  const auto strip = WriteCalculatedStripProject2D(project, LastStep, 0);

  {
    TVistarProjectManager manager(nullptr, "tester", project.ProjectFile(), cltProjectFile, TOpenMode::smStandalone,
                                  TNodeSelectionMode::nsmNone);
    ASSERT_TRUE(manager.InitializeProject(-1)) << manager.DataLoader()->LoadProblems();
    EXPECT_EQ(manager.GetCallType(), cltCalculationResults);
    TDataModel& model = *manager.DataModel();
    EXPECT_FALSE(model.Is3D());
    EXPECT_EQ(model.StepNr(), LastStep);
    EXPECT_EQ(model.PhaseNr(), 0);
    ASSERT_EQ(model.Nodes().Count(), strip->Nodes().Count());
    EXPECT_EQ(model.Clusters().Items(1)->SoilMatNo(), ClusterMaterialOf(1));
    const std::vector<double> expected = step_result_files_2d::NodeDisplacements2D(*strip, LastStep);
    const TBufNodeVectorData& displacements = model.ResultData()->GetVectorContourBuffer(TContourType::ctUtot);
    for (std::int32_t i = 0; i < model.Nodes().Count(); ++i) {
      const TQvxPointRec u = displacements.GetVector(model.Nodes().Items(i).ID());
      EXPECT_DOUBLE_EQ(u.X, expected[2 * static_cast<std::size_t>(i)]) << i;
      EXPECT_DOUBLE_EQ(u.Y, expected[2 * static_cast<std::size_t>(i) + 1]) << i;
      EXPECT_EQ(u.Z, 0.0) << i;
    }
    for (const TSoilElem* element : model.SoilElementList()) EXPECT_TRUE(element->IsActive());
  }

  TDataLoaderClasses::SetResultLoaderClass(false, std::move(saved2D));
}

}  // namespace vistar_project_manager_2d_test
}  // namespace qvx
