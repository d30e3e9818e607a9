// The water flow through structures: along 2D segments (plane and
// axisymmetric) and over 3D faces, with the view's total discharge and its
// title line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureForces.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/StructureSceneFixtures.h"
#include "visualization/scene/StructureWaterFlow.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {
namespace structure_water_flow_test {

using enum TModelComponentType;

// Every node of the structure gets a flow vector of length ALength.
void SetFlow(TStructure& AStructure, double ALength) {
  ASSERT_EQ(AStructure.Forces().Count(), AStructure.Nodes().Count());
  for (std::int32_t i = 0; i < AStructure.Forces().Count(); ++i)
    AStructure.Forces().Items(i)->SetResultVector(TStructureForcesResultTypeVector::rtvWaterFlow,
                                                  {0.6 * ALength, 0, -0.8 * ALength});
}

TEST(StructureWaterFlow, SegmentsSumTheTrapeziumRuleAndAxisymmetricModelsWeightByTheRadius) {
  test::StructureScene2DSetting strip(test::StripWithStructures(), {esInterface});
  EXPECT_EQ(IntegrateWaterFlowAlongSegments({}, false), 0);
  // The first interface runs up x = 1 from y = 0 to y = 1, the discontinuity from (0, 0) to (1, 1).
  TStructure& interface = strip.Structure(2);
  TStructure& discontinuity = strip.Structure(4);
  SetFlow(interface, 2);
  SetFlow(discontinuity, 1);
  EXPECT_DOUBLE_EQ(GetStructureNodeWaterFlow(interface, 1), 2);
  const std::vector<const TStructure*> both{&interface, &discontinuity};
  EXPECT_NEAR(IntegrateWaterFlowAlongSegments(both, false), 2 + std::sqrt(2.0), 1e-12);
  // Radius 1 along the interface; the discontinuity's radius grows from 0 to 1 (mean 0.5).
  EXPECT_NEAR(IntegrateWaterFlowAlongSegments(both, true), 2 + std::sqrt(2.0) / 2, 1e-12);

  // On the axis nothing passes, whatever the flow.
  for (std::int32_t i = 0; i < discontinuity.Nodes().Count(); ++i) {
    const TNode node = discontinuity.Nodes().Items(i);
    node.SetCoord({0, node.Coord().Y, node.Coord().Z});
  }
  SetFlow(discontinuity, 1000);
  EXPECT_EQ(IntegrateWaterFlowAlongSegments(std::vector<const TStructure*>{&discontinuity}, true), 0);
}

TEST(StructureWaterFlow, FacesSumTheMeanFlowTimesTheAreaAndADegenerateFaceAddsNothing) {
  test::StructureSceneSetting box(test::BoxWithStructures({2, 1, 1}), {esPlate});
  std::vector<const TStructure*> plates;
  for (std::int32_t i = 0; i < box.Model().StructureList().Count(); ++i)
    if (box.Structure(i).StructureType() == TStructureType::fsPlate) {
      SetFlow(box.Structure(i), 3);
      plates.push_back(&box.Structure(i));
    }
  ASSERT_FALSE(plates.empty());
  // The plates cover the top face of 2 × 1.
  EXPECT_NEAR(IntegrateWaterFlowOverFaces(plates), 3 * 2, 1e-12);
  // One plate collapsed into a point: the others' area only.
  TStructure& first = box.Structure(0);
  ASSERT_EQ(first.StructureType(), TStructureType::fsPlate);
  const double alone = IntegrateWaterFlowOverFaces(std::vector<const TStructure*>{&first});
  const TQvxPointRec corner = first.Nodes().Items(0).Coord();
  for (std::int32_t i = 0; i < first.Nodes().Count(); ++i) first.Nodes().Items(i).SetCoord(corner);
  EXPECT_EQ(IntegrateWaterFlowOverFaces(std::vector<const TStructure*>{&first}), 0);
  EXPECT_NEAR(IntegrateWaterFlowOverFaces(plates), 3 * 2 - alone, 1e-12);
}

TEST(StructureWaterFlow, AStructureViewTotalsTheDischargeOfItsInterfacesOnly) {
  test::ScopedRecordingRendererClass renderer;
  test::StructureScene2DSetting strip(test::StripWithStructures(), {esInterface});
  for (const std::int32_t index : {0, 2, 3}) SetFlow(strip.Structure(index), 1);
  TQvxIntegerList shown;
  shown.AddArray({0, 2, 3});
  // The plate is shown but no water passes it; without interfaces among the kinds nothing does.
  EXPECT_NEAR(TVisualizationDataStructures::Create(&strip.Project(), nullptr, {esInterface, esPlate}, &shown)
                  ->GetTotalDischarge(),
              2, 1e-12);
  EXPECT_EQ(TVisualizationDataStructures::Create(&strip.Project(), nullptr, {esPlate}, &shown)->GetTotalDischarge(), 0);

  // A flow plot titles the total below the plot's own lines.
  const auto flow = test::MakeImageItem(900, "Flow", {static_cast<TContourType>(185)}, false, TScaleGroup::sgUndefined);
  auto view = TVisualizationDataStructures::Create(&strip.Project(), nullptr, {esInterface}, &shown);
  const auto discharge = [&] {
    const TTitleLines lines = view->DetermineTitleText();
    for (const std::string& line : lines)
      if (line.starts_with("Total discharge is ")) return line;
    return std::string();
  };
  EXPECT_EQ(discharge(), "");  // not a flow plot
  view->DisplayManager()->SetDisplayType(flow.get());
  EXPECT_TRUE(discharge().starts_with("Total discharge is 2")) << view->DetermineTitleText()[2];
}

}  // namespace structure_water_flow_test
}  // namespace qvx
