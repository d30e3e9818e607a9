// The box written with prescribed displacements, opened from its block files:
// one prescribed displacement at each corner of its top face, with the
// displacement and the reaction force the writer gave that step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureForces.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace prescribed_displacements_test {

using namespace qvx::test;
using RV = TStructureForces::TResultTypeVector;

// Checks prescribed displacements after a round trip: the sample writer puts them into block
// files, the project is opened from those, and the model's structures are compared with the
// writer's own functions for nodes, displacement and reaction force. PointOf brings the writer's
// points into the model's type so that both sides compare directly. The comparison is exact,
// without a tolerance, and is made again after the step is changed.
TQvxPointRec PointOf(const canonical::TPoint& AP) { return {AP.X, AP.Y, AP.Z}; }

TEST(PrescribedDisplacements, TheBoxsTopCornersCarryTheStepsDisplacementAndReactionForce) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedRegistry registry;
  ScopedReportCatalogue catalogue;
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Box = {3, 2, 2};
  spec.PrescribedDisplacements = true;
  THeadlessOpenResult opened =
      OpenProjectHeadless(WriteSampleProject(folder.Folder(), "box", spec), TProjectRoute::prFiles);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  TVistarProjectManager& manager = *opened.Manager;
  const std::vector<std::int32_t> expected = SamplePrescribedNodes(spec.Box);
  // A top face of 3 by 2 cells has (3 + 1) * (2 + 1) = 12 cell corners.
  ASSERT_EQ(expected.size(), 12U);
  // The first value is read before any switch and is the step the project opened with; the second
  // makes the test move to step 1.
  for (const std::int32_t step : {manager.StepNr(), 1}) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(manager.SetStepNr(step) == ceNone);
    // Fetched again after each switch, so the checks read the model as it stands for that step.
    TDataModel& model = *manager.DataModel();
    TStructureList& list = model.GetStructureTypeList(TStructureType::fsPrediscDispl);
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(expected.size()));
    std::vector<std::int32_t> nodes;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      TStructure* structure = list.Items(i);
      ASSERT_EQ(structure->Forces().Count(), 1);
      const TNode node = structure->Nodes().Items(0);
      nodes.push_back(node.ID());
      EXPECT_EQ(node.Coord().Z, spec.Box.NZ);
      // Cells are one unit wide, so corners have whole coordinates; a node halfway along an edge,
      // say at 0.5, would fail.
      EXPECT_EQ(std::fmod(node.Coord().X, 1.0), 0.0);
      EXPECT_EQ(std::fmod(node.Coord().Y, 1.0), 0.0);
      const TStructureForces& forces = *structure->Forces().Items(0);
      EXPECT_EQ(forces.GetResultVector(RV::rtvPrescribedDisplacement), PointOf(SamplePrescribedDisplacement(step)));
      EXPECT_EQ(forces.GetResultVector(RV::rtvReactionForce), PointOf(SampleReactionForce(step)));
    }
    // The model's order does not matter, but the expected nodes must be ascending. Duplicates
    // survive the sort, so a node listed twice in place of another is noticed.
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(nodes, expected);
  }
}

}  // namespace prescribed_displacements_test
}  // namespace qvx
