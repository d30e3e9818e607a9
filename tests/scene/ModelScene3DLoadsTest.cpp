// The reaction forces of prescribed displacements in the 3D model view: drawn
// where the project has them (the reaction-forces entity, made with the toggle
// VISTAR_REACTION_FORCES) and the view shows that entity, whatever the state
// of the prescribed displacement itself.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/ScaleFactorManager.h"

namespace qvx {
namespace model_scene_3d_loads_test {

// The box of 2 × 2 × 1 cells with a prescribed displacement at its origin corner, calculated.
test::SceneSetting::TBuild BoxWithPrescribedDisplacement() {
  return [](TDataModel& AModel) {
    test::BoxModel({2, 2, 1})(AModel);
    AModel.SetCallType(TCallType::cltCalculationResults);
    auto displacement = std::make_unique<TStructurePrescribedDisplacement>(1, 1);
    test::SetStructureNodes(AModel.Nodes(), *displacement, {{0, 0, 0}});
    // The entry takes the node's ID and a raw pointer to its structure, so it is made while
    // `displacement` still owns the object. The later move hands over ownership without relocating
    // the structure, so the pointer stays valid.
    displacement->Forces().Add(
        std::make_unique<TStructureForces>(displacement->Nodes().Items(0).ID(), displacement.get()));
    AModel.StructureList().Add(std::move(displacement));
    // Runs after the structure is in the list, as the tests fetch it through its type list.
    AModel.FillStructureTypeList();
  };
}

// Arrows are told apart by colour alone: any arrow of the main layer in the point load colour
// counts.
std::vector<TPlotRecArrow*> ReactionArrows(test::SceneSetting& AScene) {
  std::vector<TPlotRecArrow*> arrows;
  const TColor colour = AScene.Project().GetColorManager().GetColor(clPointLoad);
  for (TPlotRecArrow* arrow : AScene.Records<TPlotRecArrow>(TPlotRecLayer::layerMain))
    if (arrow->Color() == colour) arrows.push_back(arrow);
  return arrows;
}

TEST(ModelScene3DLoads, ReactionForcesFollowTheirEntityNotThePrescribedDisplacement) {
  test::ScopedToggles toggles;
  // Comes before the scene is built, because the reaction-forces entity depends on the toggle.
  toggles.CreateToggleFile("VISTAR_REACTION_FORCES");
  test::SceneSetting scene(BoxWithPrescribedDisplacement());
  scene.EnableVisibility();
  // Other contour types get a zero vector, so the length checked below can only come from the
  // reaction force.
  scene.Results().StructureNodeVector = [](TContourType AType, const TStructure*, const TNode&) {
    return AType == TContourType::ctReactionForce ? TQvxPointRec{0, 0, 4} : TQvxPointRec{};
  };
  TStructure* load = scene.Model().GetStructureTypeList(TStructureType::fsPrediscDispl).Items(0);
  // The load stays hidden in both passes, so the arrow of the first pass cannot depend on its
  // visibility.
  scene.Hide(load);
  TEntity* reactions = scene.Project().GetModel()->ReactionForces();
  ASSERT_NE(reactions, nullptr);
  const TQvxPointRec p = load->Nodes().Items(0).Coord();
  // Drawn length per unit of force. With a scale factor of 1, the force of 4 gives an arrow of 4 *
  // 0.05 = 0.2 mesh diagonals.
  const double f =
      0.05 * scene.Model().MeshDiag() * scene.Display().ScaleFactors().GetScaleFactor(TScaleGroup::sgReactionForce);
  // Shown comes first: the second build on the same scene must also drop the arrow of the first.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    scene.States()->Visibilities().SetState(reactions, shown, true);
    scene.Build();
    const std::vector<TPlotRecArrow*> arrows = ReactionArrows(scene);
    ASSERT_EQ(arrows.size(), shown ? 1u : 0u);
    if (!shown) continue;
    // The arrow ends at the node and points along the force.
    EXPECT_EQ(arrows[0]->EndPoint(), p);
    const TQvxPointRec start = arrows[0]->StartPoint();
    // The force (0, 0, 4) has no x or y part, so the tail lies straight below the node, by 4 * f.
    EXPECT_NEAR(start.X, p.X, 1e-12);
    EXPECT_NEAR(start.Y, p.Y, 1e-12);
    EXPECT_NEAR(start.Z, p.Z - 4 * f, 1e-12);
  }
}

TEST(ModelScene3DLoads, WithoutTheToggleTheProjectHasNoReactionForcesToDraw) {
  test::ScopedToggles toggles;
  test::SceneSetting scene(BoxWithPrescribedDisplacement());
  scene.EnableVisibility();
  // Every contour type gets a force here and the load is not hidden, so a missing arrow cannot be
  // put down to a zero vector or a hidden structure.
  scene.Results().StructureNodeVector = [](TContourType, const TStructure*, const TNode&) {
    return TQvxPointRec{0, 0, 4};
  };
  EXPECT_EQ(scene.Project().GetModel()->ReactionForces(), nullptr);
  EXPECT_FALSE(scene.Project().GetReactionForcesShown());
  scene.Build();
  EXPECT_TRUE(ReactionArrows(scene).empty());
}

}  // namespace model_scene_3d_loads_test
}  // namespace qvx
