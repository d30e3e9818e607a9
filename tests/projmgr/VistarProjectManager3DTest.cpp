// A calculated 3D project of the fixture writers (general and mesh files of the
// two tetrahedra, materials, a phase with two steps of results) opened end to
// end on the file route by the viewer's project manager, with the real general,
// mesh and step-result loaders: it shows the last step of the phase, and the
// displacements it loaded are the analytic field of that step.
#include <gtest/gtest.h>

#include <memory>

#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "loaders/resultfiles/ZinLoader.h"
#include "loaders/resultfiles/ZmsLoader.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/FakeVistarServices.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolderFiles.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ResultSideFiles.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StepResultFiles.h"

namespace qvx {
namespace vistar_project_manager_3d_test {

using namespace qvx::test;
using enum TCallType;

TEST(VistarProjectManager3DTest, ACalculated3DProjectOpensWithTheDisplacementsOfItsLastStep) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedVistarServices services;
  ScopedDataLoaderFakes fakes;
  // The real general, mesh and 3D step-result loaders in place of the fakes.
  TBaseLoaderClass savedZin = TDataLoaderClasses::SetLoaderClass(dlfZIN, LoaderClassOf<TZinLoader>("TZinLoader"));
  TBaseLoaderClass savedZms = TDataLoaderClasses::SetLoaderClass(dlfZMS, LoaderClassOf<TZmsLoader>("TZmsLoader"));
  TResultLoaderFactory saved3D =
      TDataLoaderClasses::SetResultLoaderClass(true, [](TDataModel* AModel, TProjectDir* ADir) {
        return std::unique_ptr<TBaseResultLoader>(std::make_unique<TResult3DLoader>(AModel, ADir));
      });
  ScopedTempFolder folder;
  TProjectFolder project(folder.Folder(), "dam", ptQuelto3DComplete);
  project.WriteVPI({{0, -1, "Initial phase [InitialPhase]", 1, 2}});
  auto source = CreateDataModel();
  BuildTwoTetrahedraModel(*source);
  WriteBlockFile(project.DataFile(".zin"), ZinFileOf(*source));
  WriteBlockFile(project.DataFile(".zms"), ZmsFileOf(*source));
  WriteMaterialFileOf(project, ".qvxml", {"Sand", "Clay"});
  for (const std::int32_t step : {1, 2}) WriteStepFiles3D(project, *source, step, 0);

  {
    TVistarProjectManager manager(nullptr, "tester", project.ProjectFile(), cltProjectFile, TOpenMode::smStandalone,
                                  TNodeSelectionMode::nsmNone);
    ASSERT_TRUE(manager.InitializeProject(-1)) << manager.DataLoader()->LoadProblems();
    EXPECT_EQ(manager.GetCallType(), cltCalculationResults);
    TDataModel& model = *manager.DataModel();
    EXPECT_EQ(model.StepNr(), 2);
    ASSERT_EQ(model.Nodes().Count(), source->Nodes().Count());
    const TBufNodeVectorData& displacements = model.ResultData()->GetVectorContourBuffer(TContourType::ctUtot);
    for (const TNode node : model.Nodes()) {
      const canonical::TPoint expected = canonical::Displacement(step_result_files::PointOf(node.Coord()), 2);
      const TQvxPointRec u = displacements.GetVector(node.ID());
      EXPECT_DOUBLE_EQ(u.X, expected.X) << node.ID();
      EXPECT_DOUBLE_EQ(u.Y, expected.Y) << node.ID();
      EXPECT_DOUBLE_EQ(u.Z, expected.Z) << node.ID();
    }
    // Every soil element carries the state of its step: active, in a cluster with a material.
    for (const TSoilElem* element : model.SoilElementList()) {
      EXPECT_TRUE(element->IsActive());
      EXPECT_TRUE(element->HasMaterial());
    }
  }

  TDataLoaderClasses::SetLoaderClass(dlfZIN, std::move(savedZin));
  TDataLoaderClasses::SetLoaderClass(dlfZMS, std::move(savedZms));
  TDataLoaderClasses::SetResultLoaderClass(true, std::move(saved3D));
}

}  // namespace vistar_project_manager_3d_test
}  // namespace qvx
