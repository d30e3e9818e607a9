// What the 2D model view answers besides its records, on the strip of the
// shared fixtures: the deformed-mesh range over soil and structure nodes, the
// plotted values, picks and the values at them, the elements of the element
// tables, and the soil filter of cross sections through a view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/scene/VisibilitySoilElemFilter.h"

namespace qvx {
namespace model_scene_2d_values_test {

using enum TPlotType;
using enum TContourType;

test::Scene2DSetting::TBuild Strip(bool ASoilless = false) {
  return [=](TDataModel& AModel) {
    test::TStripModelOptions options;
    options.WithSoillessCluster = ASoilless;
    test::BuildTriangleStripModel(AModel, options);
  };
}

std::set<std::int32_t> Numbers(const TSoilElemList* AList) {
  std::set<std::int32_t> numbers;
  for (std::int32_t i = 0; AList && i < AList->Count(); ++i)
    numbers.insert(AList->Items(i)->GlobalID().AsOneBasedIndex());
  return numbers;
}

TEST(ModelScene2DValues, TheDeformedMeshRangeTakesStructureNodesButNoWaterLoads) {
  test::Scene2DSetting scene(test::FullStrip());
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  TStructure* plate = scene.Model().GetStructureTypeList(TStructureType::fsPlate2D).Items(1);
  const TNode top = plate->Nodes().Items(2);
  scene.Results().StructureNodeValue = [&](TContourType, const TStructure* AStructure, const TNode& ANode) {
    if (AStructure->StructureType() == TStructureType::fsWDistLoad) return 7.0;
    return ANode == top ? 3.0 : 0.0;
  };
  scene.Build();
  const TDisplayManager& display = scene.Display();
  EXPECT_EQ(display.MaxDisplayedValue(), 3.0);
  EXPECT_EQ(display.MeshPointNumberMaxValue(), top.ID());
  // A structure node lies in no element.
  EXPECT_EQ(display.ElementNumberMaxValue(), UndefinedGlobalID.AsOneBasedIndex());
}

TEST(ModelScene2DValues, PlottedValuesByKindSkippingOnlyWhatHasNoValue) {
  struct Case {
    const char* Name;
    bool Stress;  // stress points, else nodes
    bool Deformed;
    std::size_t Values;
  };
  for (const Case& c : {Case{"node values, once per element", false, false, 24},
                        // The structures' 25 nodes: two plates, two interfaces, the
                        // discontinuity and the loads (the water load too).
                        Case{"deformed mesh with structure nodes", false, true, 24 + 25},
                        Case{"stress points but one", true, false, 11}}) {
    SCOPED_TRACE(c.Name);
    test::Scene2DSetting scene(test::FullStrip());
    scene.Show(c.Deformed ? scene.Catalogue()->DeformedMesh()
               : c.Stress ? scene.Catalogue()->Stress()
                          : scene.Catalogue()->TotalDisplacements(),
               c.Deformed ? ptNone : ptShadings);
    // The second stress point of element 1 has no value: the others still count.
    TStressPoint* missing = scene.Element(1).GetStressPoint(1);
    scene.Results().StressPointScalar = [&](TContourType, const TStressPoint* APoint) {
      return APoint == missing ? NAN : APoint->Coord().X;
    };
    scene.Results().StructureNodeValue = [](TContourType, const TStructure*, const TNode&) { return 1.0; };
    std::vector<double> values;
    scene.Scene().GetValues(values);
    EXPECT_EQ(values.size(), c.Values);
    if (c.Stress) {
      EXPECT_EQ(values[0], scene.Element(1).GetStressPoint(0)->Coord().X);
      EXPECT_EQ(values[1], scene.Element(1).GetStressPoint(2)->Coord().X);
    }
    std::vector<double> again;
    scene.Scene().GetValues(again);
    EXPECT_EQ(again, values);
  }
}

TEST(ModelScene2DValues, ANodePickTakesAnElementThatHoldsTheNode) {
  test::Scene2DSetting scene(test::FullStrip());
  TDataModel& model = scene.Model();
  // The second plate's own node at (1, 0.5) lies where the mesh node of elements 1 and 4 lies.
  TStructure* plate = model.GetStructureTypeList(TStructureType::fsPlate2D).Items(1);
  const TNode own = plate->Nodes().Items(1);
  TNode mesh;
  for (const TNode node : model.Nodes())
    if (node.Coord() == own.Coord() && node != own) mesh = node;
  ASSERT_TRUE(mesh);
  THitData hit;
  hit.ComponentType = hit_component::kNode;
  hit.Node = mesh;
  scene.Scene().ProcessHitData(hit);
  ASSERT_NE(hit.SoilElem, nullptr);
  EXPECT_GE(hit.SoilElem->GetNodeIndex(mesh.ID()), 0);
  hit = {};
  hit.ComponentType = hit_component::kNode;
  hit.Node = own;
  scene.Scene().ProcessHitData(hit);
  EXPECT_EQ(hit.SoilElem, nullptr);
}

TEST(ModelScene2DValues, APickInADeformedPlotReadsTheValueWhereTheUserClicked) {
  test::Scene2DSetting scene(Strip());
  scene.Show(scene.Catalogue()->DeformedMesh(), ptNone);
  scene.Display().SetManualScaleFactor(100);
  TSoilElem& element = scene.Element(3);
  // The centre of the element as drawn (moved by the scaled displacements).
  TQvxPointRec drawn{0, 0, 0};
  for (std::int32_t k = 0; k < 3; ++k)
    drawn = drawn + scene.Scene().GetSoilNodePosition(&element, element.Node(k), false);
  drawn = (1.0 / 3) * drawn;
  THitData hit;
  hit.ComponentType = hit_component::kFirstSoilSide;
  hit.SoilElem = &element;
  hit.Location = drawn;
  scene.Scene().ProcessHitData(hit);
  EXPECT_NEAR(hit.Xi, 1.0 / 3, 1e-9);
  EXPECT_NEAR(hit.Eta, 1.0 / 3, 1e-9);
  EXPECT_EQ(hit.Normal, (TQvxPointRec{0, 0, 1}));
  // u_x at the undeformed centre (5/3, 1/3) of the element.
  EXPECT_NEAR(scene.Scene().GetHitDataContourTypeValues(ctUx, 0, hit), 0.001 * (5.0 / 3 + 2.0 / 3), 1e-12);
  // A material point, or a stress point without an element, has no value here.
  THitData material;
  material.ComponentType = hit_component::kMaterialPoint;
  EXPECT_TRUE(std::isnan(scene.Scene().GetHitDataContourTypeValues(ctUx, 0, material)));
  THitData stress;
  stress.ComponentType = hit_component::kStressPoint;
  stress.StressPoint = element.GetStressPoint(0);
  EXPECT_TRUE(std::isnan(scene.Scene().GetHitDataContourTypeValues(ctUx, 0, stress)));
  // A stress point of the soil leads to its element.
  scene.Scene().ProcessHitData(stress);
  EXPECT_EQ(stress.SoilElem, &element);
}

TEST(ModelScene2DValues, TheElementTablesListUnfilteredElementsActiveAndWithSoilUnlessAskedForAll) {
  test::Scene2DSetting scene(Strip(true));
  scene.Element(2).SetIsActive(false);
  scene.Element(3).SetIsFiltered(true);
  // Elements 5 and 6 form the cluster without soil.
  EXPECT_EQ(Numbers(scene.Scene().GetVisibleSoilElements(false).get()), (std::set<std::int32_t>{1, 4}));
  const std::unique_ptr<TSoilElemList> all = scene.Scene().GetVisibleSoilElements(true);
  EXPECT_EQ(Numbers(all.get()), (std::set<std::int32_t>{1, 2, 4, 5, 6}));
  EXPECT_FALSE(all->OwnsObjects());
  for (TSoilElem* element : scene.Model().SoilElementList()) element->SetIsFiltered(true);
  EXPECT_EQ(scene.Scene().GetVisibleSoilElements(true), nullptr);
}

TEST(ModelScene2DValues, CrossSectionsThroughAViewSkipWhatItHidesAndFilteredElements) {
  test::ViewSetting setting;
  auto view = setting.MakeView(&setting.Catalogue()->TotalDisplacements());
  TSoilElem* first = setting.Model().SoilElementList().Items(0);
  TSoilElem* second = setting.Model().SoilElementList().Items(1);
  TSoilVisibilityFilter filter(view.get());
  EXPECT_FALSE(filter.ShouldSkip(first));
  view->VisibilityManager().Visibilities().SetState(first, false);
  EXPECT_TRUE(filter.ShouldSkip(first));
  const std::unique_ptr<TSoilElemFilter> copy = filter.Clone();
  ASSERT_EQ(copy->ClassName(), "TSoilVisibilityFilter");
  EXPECT_EQ(static_cast<TSoilVisibilityFilter&>(*copy).VisualizationData(), view.get());
  EXPECT_TRUE(copy->ShouldSkip(first));
  second->SetIsFiltered(true);
  EXPECT_TRUE(copy->ShouldSkip(second));
}

}  // namespace model_scene_2d_values_test
}  // namespace qvx
