// The model view's data: its kind and parts, the visibility commands, the
// filters it offers and what they do, the description, the nearest points and
// the visible soil elements.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureGroups.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "tests/support/ViewFilterFixtures.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationDataManager.h"
#include "visualization/scene/SceneServices.h"
#include "visualization/scene/VisualizationModel2D.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {
namespace visualization_data_model_test {

// Five tetrahedra: 1 in cluster 1; 2 in cluster 2 across 1's slanted face; 3
// without a cluster under 1's bottom face; 4 in cluster 1 behind 1's face y = 0;
// 5 in cluster 1 on its own at x from 3 to 4.
test::ModelViewSetting::TBuild FiveTetrahedra() {
  // Returns the builder instead of a model, so that the setting can run it on the data model it
  // makes itself.
  return [](TDataModel& AModel) {
    const TQvxPointRec p0{0, 0, 0}, p1{1, 0, 0}, p2{0, 1, 0}, p3{0, 0, 1};
    // Sets the corners and the cluster and leaves the other fields at their defaults. Cluster 0
    // stands for no cluster.
    const auto tetra = [](std::array<TQvxPointRec, 4> ACorners, std::int32_t ACluster) {
      test::TTetraOfModel tetrahedron;
      tetrahedron.Corners = ACorners;
      tetrahedron.Cluster = ACluster;
      return tetrahedron;
    };
    // The position in this list gives the element number the tests use. Elements 2, 3 and 4 each
    // share three corners with element 1, element 5 shares none; the neighbour commands depend on
    // exactly this layout.
    const std::vector<test::TTetraOfModel> tetrahedra{
        tetra({p0, p1, p2, p3}, 1), tetra({TQvxPointRec{1, 1, 1}, p1, p2, p3}, 2),
        tetra({p0, p1, p2, TQvxPointRec{0, 0, -1}}, 0), tetra({p0, p1, p3, TQvxPointRec{0, -1, 0}}, 1),
        tetra({TQvxPointRec{3, 0, 0}, TQvxPointRec{4, 0, 0}, TQvxPointRec{3, 1, 0}, TQvxPointRec{3, 0, 1}}, 1)};
    test::BuildTetrahedraModel(AModel, tetrahedra);
  };
}

// Each test gets its own model and view, with the total displacements as display type and all five
// elements visible, and counts the view's state changes from there.
class ModelViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The handler is added after the view is made, so events raised during its construction are
    // not counted.
    FView = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
    FView->VisibilityManager().OnStateChanged().AddHandler(
        FView->VisibilityManager().OnStateChanged().MakeAnonymousHandler([this] { ++FStateChanges; }));
  }
  // ANumber counts from 1, as in the description of the five tetrahedra above.
  TSoilElem* Element(std::int32_t ANumber) { return &FSetting.Element(ANumber); }
  // The numbers of the visible soil elements, in model order.
  std::vector<std::int32_t> Visible() {
    std::vector<std::int32_t> numbers;
    // Asks the visibilities alone; the separate filter states do not influence this list.
    for (const TSoilElem* element : FSetting.Model().SoilElementList())
      if (FView->VisibilityManager().Visibilities().GetState(element)) numbers.push_back(element->GlobalID().FValue);
    return numbers;
  }
  // Runs ACommand once and answers how many state-changed events it raised.
  template <class F>
  int Notifications(F&& ACommand) {
    // The count starts at zero for each command, so earlier selections in the same test do not add
    // to the answer.
    FStateChanges = 0;
    ACommand();
    return FStateChanges;
  }

  // Declared before FView so that the model and the project outlive the view that works on them.
  test::ModelViewSetting FSetting{FiveTetrahedra(), TProjectType::ptQuelto3DComplete, 3};
  std::unique_ptr<TVisualizationDataModel> FView;
  int FStateChanges = 0;
};

// The dimension of the setting decides the scene class: the tetrahedra give the 3D scene, the
// strip the 2D one.
TEST_F(ModelViewTest, AModelViewBuildsTheModelSceneOfItsDimensionAndIsKindOne) {
  EXPECT_NE(dynamic_cast<TVisualizationModel3D*>(FView->Visualization()), nullptr);
  test::ModelViewSetting strip(test::ModelViewSetting::Strip(), TProjectType::ptQuelto2DX, 2);
  auto plane = strip.MakeView();
  EXPECT_NE(dynamic_cast<TVisualizationModel2D*>(plane->Visualization()), nullptr);
  // Without a display type it shows the connectivity plot.
  EXPECT_EQ(plane->DisplayManager()->DisplayType().FID, test::TTestReportCatalogue::kConnectivityPlotID);

  // Clone answers the base class, so the cast also proves that the copy kept its class. The
  // display type has to travel with it; otherwise the copy would fall back to the connectivity
  // plot.
  std::unique_ptr<TVisualizationDataBase> copy = FView->Clone();
  auto* model = dynamic_cast<TVisualizationDataModel*>(copy.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->DisplayManager()->DisplayType().FID, test::TTestReportCatalogue::kTotalDisplacementsID);

  EXPECT_EQ(TVisualizationDataManager::GetIdentifier("TVisualizationDataModel"), 1);
  EXPECT_EQ(TVisualizationDataManager::GetDescription("TVisualizationDataModel"), "Model view");
  EXPECT_EQ(TVisualizationDataManager::GetIconID("TVisualizationDataModel", true), 0);
  EXPECT_EQ(TVisualizationDataManager::GetIconID("TVisualizationDataModel", false), 2);
  // The way back from identifier to class, needed to make an empty view from a stored number.
  const auto kind = TVisualizationDataManager::GetVisualizationDataBaseClass(1);
  ASSERT_TRUE(kind.has_value());
  std::unique_ptr<TVisualizationDataBase> empty = kind->CreateEmpty(&FSetting.Project());
  EXPECT_EQ(empty->ClassName(), "TVisualizationDataModel");
  // An identifier can have a description without having a class: 43 is described but cannot be
  // created, and 99 is not known at all.
  EXPECT_FALSE(TVisualizationDataManager::GetVisualizationDataBaseClass(43).has_value());
  EXPECT_EQ(TVisualizationDataManager::DescriptionOfIdentifier(43), "Structural forces in volumes view");
  EXPECT_EQ(TVisualizationDataManager::DescriptionOfIdentifier(99), "Unknown");
}

// Elements 1, 4 and 5 form cluster 1, element 2 is cluster 2 and element 3 has none. Hiding a
// cluster of three elements raises one event, not three.
TEST_F(ModelViewTest, ClusterCommandsTellClustersApartAndAnElementWithoutClusterIsItsOwn) {
  EXPECT_EQ(Notifications([&] { FView->DeleteSoilElementCluster(Element(1)); }), 1);
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{2, 3}));
  // Shows all five elements again, so that every step below starts from the full model.
  FView->CompleteSoilSelection(true);
  // Element 3 has no cluster (ClusterNo 0, as cluster 1's elements): only it goes.
  FView->DeleteSoilElementCluster(Element(3));
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{1, 2, 4, 5}));
  FView->CompleteSoilSelection(true);
  FView->DeleteSoilElementClusterGroup(Element(3));
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{1, 2, 4, 5}));
  FView->CompleteSoilSelection(true);
  // Here the group command hides the same elements as the cluster command: 1, 4 and 5.
  FView->DeleteSoilElementClusterGroup(Element(4));
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{2, 3}));

  // The exception keeps the element and its neighbours of the same cluster.
  FView->CompleteSoilSelection(true);
  // Element 4 stays because it touches element 1. Element 5 goes, being of the same cluster but
  // apart. Elements 2 and 3 are outside the cluster and keep their state.
  EXPECT_EQ(Notifications([&] { FView->DeleteSoilElementClusterException(Element(1)); }), 1);
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{1, 2, 3, 4}));
  // Without a neighbour of its cluster only the element itself of its cluster stays.
  FView->CompleteSoilSelection(true);
  FView->DeleteSoilElementClusterException(Element(5));
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{2, 3, 5}));

  // Nil changes nothing and tells nothing.
  for (auto command :
       {&TVisualizationDataModel::DeleteSoilElementCluster, &TVisualizationDataModel::DeleteSoilElementClusterGroup,
        &TVisualizationDataModel::DeleteSoilElementClusterException})
    EXPECT_EQ(Notifications([&] { (FView.get()->*command)(nullptr); }), 0);
  // The call for a single element has the same rule as the cluster commands: null raises no event.
  EXPECT_EQ(Notifications([&] { FView->DeleteSoilElement(nullptr); }), 0);
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{2, 3, 5}));
}

// Starts from a corner of element 1 that elements 3 and 4 share, so those three stay. Element 2
// touches element 1 too, but across the slanted face, which does not contain this node.
TEST_F(ModelViewTest, NodeAndNeighbourCommandsShowExactlyWhatTouches) {
  const TNode origin = FSetting.Model().Nodes().Get(Element(1)->Node(0).ID());
  ASSERT_EQ(origin.Coord().X, 0);
  FView->DeleteSoilElementExceptNode(origin.ID());
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{1, 3, 4}));
  // A number no node has hides every element.
  for (const std::int32_t id :
       {0, -1, FSetting.Model().Nodes().Count() + 1, std::numeric_limits<std::int32_t>::max()}) {
    // Brings the elements back for each number; otherwise the emptiness left by the round before
    // would satisfy the check.
    FView->CompleteSoilSelection(true);
    // Unlike a null element, an unknown number is a selection that matches nothing: it hides
    // everything and raises its one event.
    EXPECT_EQ(Notifications([&] { FView->DeleteSoilElementExceptNode(id); }), 1) << id;
    EXPECT_TRUE(Visible().empty()) << id;
  }

  // A neighbour is shown across a side the element has; other sides and other models change nothing.
  const TModelComponentType shared = Element(1)->IsAdjacentSoil(Element(2));
  ASSERT_NE(shared, TModelComponentType::esNone);
  FView->AddAdjacentSoilElement(Element(1), shared);
  // Everything was hidden by the last round of the loop, so element 2 appears alone; element 1
  // itself is not shown.
  EXPECT_EQ(Visible(), std::vector<std::int32_t>{2});
  // Element 5 has this side but no neighbour across it, so nothing is added.
  FView->AddAdjacentSoilElement(Element(5), shared);
  FView->AddAdjacentSoilElement(Element(1), static_cast<TModelComponentType>(4));
  test::ModelViewSetting other;
  // An element number exists in both models, so the view has to go by the element itself and not
  // by its number.
  FView->AddAdjacentSoilElement(&other.Element(1), shared);
  FView->AddAdjacentSoilElement(nullptr, shared);
  EXPECT_EQ(Visible(), std::vector<std::int32_t>{2});
  FView->DeleteSoilElement(Element(2));
  EXPECT_TRUE(Visible().empty());
}

TEST_F(ModelViewTest, StructuresAreHiddenOneByOneOrByGroup) {
  // The two tetrahedra with the entity description that gives their structures states.
  test::ViewSetting tetrahedra;
  // This test uses its own setting and view; the fixture's FView plays no part in it.
  auto view = tetrahedra.MakeViewOf<TVisualizationDataModel>();
  TStructureList& structures = tetrahedra.Model().StructureList();
  ASSERT_GE(structures.Count(), 3);
  TStateAccessor& visibilities = view->VisibilityManager().Visibilities();
  view->DeleteStructure(structures.Items(0));
  EXPECT_FALSE(visibilities.GetState(structures.Items(0)));
  EXPECT_TRUE(visibilities.GetState(structures.Items(1)));
  // The group starts with structure 1 and gains structure 2, so one command has to hide both.
  // Structure 0 was hidden on its own before, with structure 1 still visible at that point.
  TStructureGroup group(structures.Items(1));
  group.AddStructure(structures.Items(2));
  view->DeleteStructureGroup(&group);
  EXPECT_FALSE(visibilities.GetState(structures.Items(1)));
  EXPECT_FALSE(visibilities.GetState(structures.Items(2)));
  // Null is accepted by both commands; the test checks no more than that the calls return.
  view->DeleteStructure(nullptr);
  view->DeleteStructureGroup(nullptr);
}

TEST_F(ModelViewTest, VisibleSoilElementsAreShownUnfilteredAndWithoutInactiveOnesActiveInSoil) {
  // Four elements are each ruled out for a different reason: 4 is inactive, 2 lies in a cluster
  // without soil, 5 is filtered and 1 is hidden. Element 3 is what remains.
  Element(4)->SetIsActive(false);
  Element(2)->Cluster()->SetHasSoil(false);
  Element(5)->SetIsFiltered(true);
  FView->DeleteSoilElement(Element(1));
  // Reads a null list as an empty one, since the view may answer null.
  const auto numbers = [](const std::unique_ptr<TSoilElemList>& AList) {
    std::vector<std::int32_t> result;
    if (AList)
      for (const TSoilElem* element : *AList) result.push_back(element->GlobalID().FValue);
    return result;
  };
  // The element without a cluster counts as soil.
  EXPECT_EQ(numbers(FView->GetVisibleSoilElements(false)), std::vector<std::int32_t>{3});
  // The argument true brings back the inactive element 4 and element 2 without soil. Hidden and
  // filtered elements stay out either way.
  EXPECT_EQ(numbers(FView->GetVisibleSoilElements(true)), (std::vector<std::int32_t>{2, 3, 4}));
  // The list merely refers to the model's elements; if it owned them, dropping the temporary list
  // would destroy them.
  EXPECT_FALSE(FView->GetVisibleSoilElements(true)->OwnsObjects());
  FView->CompleteSoilSelection(false);
  // With nothing visible the answer is null and not an empty list, so callers have to test for it
  // before iterating.
  EXPECT_EQ(FView->GetVisibleSoilElements(true), nullptr);
}

TEST_F(ModelViewTest, TheFiltersFollowTheDisplayTypeAndThePlotType) {
  auto plastic = test::MakeImageItem(501, "Plastic points", {TContourType::ctUtot}, false, TScaleGroup::sgUndefined);
  plastic->FEnabledGeometryFlags.Include(40);
  auto principal = test::MakeImageItem(502, "Total principal strains", {TContourType::ctTotPrincipalStrain}, false,
                                       TScaleGroup::sgUndefined);
  auto perElement = test::MakeImageItem(503, "Volume", {TContourType::ctVolume}, false, TScaleGroup::sgUndefined);
  // Expected has one text per filter in the order of the list, coordinates before value, each with
  // its whole-or-one setting. An empty list means that the view offers no filters.
  struct TRow {
    const TReportInformation* Item;
    TPlotType PlotType;
    std::vector<std::string> Expected;
  };
  test::ScopedReportCatalogue& catalogue = FSetting.Catalogue();
  using enum TPlotType;
  // Plots at nodes or stress points of the total displacements test single points, so there is no
  // whole-or-one question. Shadings test elements, which have several nodes and therefore ask it.
  // The volume has one value per element: its coordinates ask, its value does not. Principal
  // directions ask for the value although they sit at points.
  const std::vector<TRow> rows{
      {&catalogue->ConnectivityPlot(), ptShadings, {}},
      {plastic.get(), ptShadings, {}},
      {&catalogue->Quality(), ptNodeArrows, {"coordinates fwoWhole", "value fwoWhole"}},
      {principal.get(), ptPrincipalDirections, {"coordinates fwoNoQuestion", "value fwoWhole"}},
      {principal.get(), ptStressPointArrows, {"coordinates fwoNoQuestion", "value fwoNoQuestion"}},
      {&catalogue->TotalDisplacements(), ptNone, {"coordinates fwoWhole"}},
      {&catalogue->TotalDisplacements(), ptNodeLabels, {"coordinates fwoNoQuestion", "value fwoNoQuestion"}},
      {&catalogue->TotalDisplacements(), ptShadings, {"coordinates fwoWhole", "value fwoWhole"}},
      {perElement.get(), ptShadings, {"coordinates fwoWhole", "value fwoNoQuestion"}},
      {&catalogue->TotalDisplacements(), ptStressPointLabels, {"coordinates fwoNoQuestion", "value fwoNoQuestion"}},
      {&catalogue->TotalDisplacements(), ptGradient, {}},
  };
  // One view serves all rows, and both types are set anew in every round before the filters are
  // asked for.
  for (const TRow& row : rows) {
    FView->DisplayManager()->SetDisplayType(row.Item);
    FView->DisplayManager()->SetPlotType(row.PlotType);
    EXPECT_EQ(test::DescribeFilters(*FView->GetFilters()), row.Expected)
        << row.Item->FDescription << " " << EnumName(row.PlotType);
  }

  // What the frame starts from.
  FView->DisplayManager()->SetDisplayType(&catalogue->TotalDisplacements());
  FView->DisplayManager()->SetPlotType(ptShadings);
  // Gives the plot a known range from 0 to 0.25, which the value filter then shows as its
  // extremes.
  FView->DisplayManager()->SetMinMaxValues(0, 0.25, 1, 2, 1, 1, TMeshPointType::mptNode, TMeshPointType::mptNode);
  const std::unique_ptr<TFilterList> filters = FView->GetFilters();
  // The references point into the list, so filters has to live as long as they are used.
  const auto& coordinates = dynamic_cast<const TCoordinatesFilter&>((*filters)[0]->FilterObject());
  const auto& value = dynamic_cast<const TValueFilter&>((*filters)[1]->FilterObject());
  // Both filters begin by keeping the old results and disabling what matches. The cast gives the
  // two entries one common type.
  for (const TValueFilter* filter : {static_cast<const TValueFilter*>(&coordinates), &value}) {
    EXPECT_EQ(filter->StartPos(), TFilterStartPos::fspKeepOldResults);
    EXPECT_EQ(filter->EnableDisable(), TFilterEnableDisable::fedDisable);
  }
  EXPECT_TRUE(coordinates.Is3D());
  EXPECT_EQ(coordinates.TestedCoordinate(), 0);
  // The minimum text of the coordinates filter consists of the unit alone, without a number.
  EXPECT_EQ(coordinates.MinValueText(), FSetting.Model().GetUnit(TContourType::ctX));
  EXPECT_EQ(value.FilterTypeText(), FView->DisplayManager()->GetTitle());
  // Four digits, formatted as the user's numbers are, and the unit.
  const std::string unit = " " + FSetting.Model().GetUnit(TContourType::ctUtot);
  EXPECT_EQ(value.MinValueText(), FloatToFormattedText(0, 4) + unit);
  EXPECT_EQ(value.MaxValueText(), FloatToFormattedText(0.25, 4) + unit);
  // Looks for the digits alone, so it holds whichever decimal separator the user's format has, and
  // fails if the number is rounded away.
  EXPECT_NE(value.MaxValueText().find("25"), std::string::npos);
  // A plot that shows no value offers no extremes, and says so (not the empty range's 1E100 and -1E100).
  FView->DisplayManager()->ResetMinMaxValues();
  // The filters are asked for again because the range has changed since the first list was made.
  const std::unique_ptr<TFilterList> none = FView->GetFilters();
  const auto& nothing = dynamic_cast<const TValueFilter&>((*none)[1]->FilterObject());
  EXPECT_EQ(nothing.MinValueText(), "no values");
  EXPECT_EQ(nothing.MaxValueText(), "no values");
}

// A new selection starts from all elements visible when the filter disables and from none visible
// when it enables. Keeping the old results leaves out this reset.
TEST_F(ModelViewTest, ANewSelectionResetsEveryElementFirstThenTheFilterSwitchesOneWay) {
  FView->DisplayManager()->SetPlotType(TPlotType::ptShadings);
  const std::unique_ptr<TFilterList> filters = FView->GetFilters();
  TFilter& byCoordinates = *(*filters)[0];
  auto& filter = dynamic_cast<TCoordinatesFilter&>(byCoordinates.FilterObject());
  filter.SetCompareType(TFilterCompareType::fctLarger);
  filter.SetTestValue(0.5);  // only element 5 lies wholly beyond x = 0.5
  filter.SetStartPos(TFilterStartPos::fspNewSelection);

  // Element 1 is hidden on purpose: it must come back through the reset, even though the filter
  // itself only hides.
  FView->DeleteSoilElement(Element(1));
  // The reset and the filtering together raise one event.
  EXPECT_EQ(Notifications([&] { byCoordinates.Apply(); }), 1);
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{1, 2, 3, 4}));
  filter.SetEnableDisable(TFilterEnableDisable::fedEnable);
  byCoordinates.Apply();
  EXPECT_EQ(Visible(), std::vector<std::int32_t>{5});
  // Keeping the old results, an enabling filter switches nothing off.
  filter.SetStartPos(TFilterStartPos::fspKeepOldResults);
  // Every x lies above -10, so all five elements match and the four hidden ones join element 5.
  filter.SetTestValue(-10);
  byCoordinates.Apply();
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));

  // A filter object of another class is refused; the bracket is closed all the same.
  TValueFilter wrong;
  EXPECT_THROW(FView->FilterSoilElementsByCoordinates(wrong), EInvalidCast);
  // An ordinary command has to raise its event again right after the exception; a bracket left
  // open would hold it back.
  EXPECT_EQ(Notifications([&] { FView->DeleteSoilElement(Element(2)); }), 1);
}

TEST_F(ModelViewTest, NodeValuesTestTheElementsRangeAndAnElementWithoutValuesStaysAsItWas) {
  // |u| is the x coordinate; element 3 has no usable value at any node.
  TSoilElem* noValues = Element(3);
  // The value depends on the element as well as the node. Element 3 gets NaN even at nodes it
  // shares with elements 1 and 4, and those still have usable values there.
  FSetting.Results().SoilNodeValue = [noValues](TContourType, const TSoilElem* AElement, const TNode& ANode) {
    return AElement == noValues ? std::numeric_limits<double>::quiet_NaN() : ANode.Coord().X;
  };
  FView->DisplayManager()->SetPlotType(TPlotType::ptShadings);
  std::unique_ptr<TFilterList> filters = FView->GetFilters();
  auto& filter = dynamic_cast<TValueFilter&>((*filters)[1]->FilterObject());
  filter.SetCompareType(TFilterCompareType::fctLarger);
  // Element 5 has values from 3 to 4 and is hidden; elements 1, 2 and 4 reach 1 at most. Element 3
  // stays visible because it was.
  filter.SetTestValue(2);
  (*filters)[1]->Apply();
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{1, 2, 3, 4}));

  // Both ways, one end sufficing: element 3 is not tested at all.
  FView->CompleteSoilSelection(true);
  // Hidden beforehand, so that staying as it was now means staying hidden, the opposite of the
  // first half.
  FView->DeleteSoilElement(Element(3));
  filter.SetEnableDisable(TFilterEnableDisable::fedBoth);
  filter.SetWholeorOne(TFilterWholeOne::fwoOne);
  // The elements 1, 2 and 4 range from 0 to 1. With one end sufficing, 1 > 0.5 matches; had the
  // whole range been asked for, 0 would have failed and hidden them.
  filter.SetTestValue(0.5);
  (*filters)[1]->Apply();
  EXPECT_EQ(Visible(), (std::vector<std::int32_t>{1, 2, 4, 5}));
}

TEST_F(ModelViewTest, NodeAndStressPointFiltersSwitchTheirFilterStates) {
  FView->DisplayManager()->SetPlotType(TPlotType::ptNodeArrows);
  std::unique_ptr<TFilterList> filters = FView->GetFilters();
  auto& nodes = dynamic_cast<TCoordinatesFilter&>((*filters)[0]->FilterObject());
  nodes.SetCompareType(TFilterCompareType::fctLarger);
  // Nodes with x above 2 are switched off. The comparison is strict, so a node at exactly 2 would
  // stay on.
  nodes.SetTestValue(2);
  (*filters)[0]->Apply();
  TStateAccessor& filterStates = FView->VisibilityManager().FilterStates();
  int off = 0;
  for (const TNode node : FSetting.Model().Nodes()) {
    EXPECT_EQ(filterStates.GetState(node), node.Coord().X <= 2) << node.ID();
    off += filterStates.GetState(node) ? 0 : 1;
  }
  EXPECT_EQ(off, 10);  // the nodes of element 5
  // A node filter works on the filter states alone: the element keeps its visibility although all
  // its nodes are off.
  EXPECT_TRUE(FView->VisibilityManager().Visibilities().GetState(Element(5)));

  // Stress points by their vector's components: the smallest and the largest of x, y and z.
  FSetting.Results().StressPointVector = [](TContourType, const TStressPoint* APoint) {
    return TQvxPointRec{APoint->Coord().X, 0, 0};
  };
  auto principal = test::MakeImageItem(502, "Total principal strains", {TContourType::ctTotPrincipalStrain}, false,
                                       TScaleGroup::sgUndefined);
  FView->DisplayManager()->SetDisplayType(principal.get());
  FView->DisplayManager()->SetPlotType(TPlotType::ptPrincipalDirections);
  // The new display type needs a new list. The reference nodes belongs to the old one and must not
  // be used from here on.
  filters = FView->GetFilters();
  auto& vectors = dynamic_cast<TValueFilter&>((*filters)[1]->FilterObject());
  vectors.SetCompareType(TFilterCompareType::fctLess);
  // The vector is (x, 0, 0), so its range runs between x and 0. As 0 is below 1 anyway, x alone
  // decides: a point at x = 0.25 goes off, one at x = 3.2 stays on.
  vectors.SetTestValue(1);
  // Starts the stress points from a fresh state, so the expectation below can be stated for every
  // point without regard to earlier filters.
  vectors.SetStartPos(TFilterStartPos::fspNewSelection);
  (*filters)[1]->Apply();
  for (const TSoilElem* element : FSetting.Model().SoilElementList())
    for (std::int32_t i = 0; i < element->NrStressPoints(); ++i) {
      const TStressPoint* point = element->GetStressPoint(i);
      // Whole: x and 0 both below 1 switch the point off.
      EXPECT_EQ(filterStates.GetState(point), !(point->Coord().X < 1)) << element->GlobalID().FValue;
    }
}

// A search that answers the node nearest to the point among the first three, and notes what it was asked.
class TFakeSearch final : public TNodeAndStressPointSearch_Abstract {
public:
  std::unique_ptr<TNodeStressPointList> FindNodesAndStressPoints(TDataModel& ADataModel,
                                                                 const TSearchCriteria& ACriteria,
                                                                 std::int32_t AFilterKind) override {
    Kinds.push_back(AFilterKind);
    // Other kinds of criteria are recorded by their filter kind alone and leave Points as it is.
    if (const auto* closest = dynamic_cast<const TClosestPointSearchCriteria*>(&ACriteria))
      Points.push_back(closest->Point());
    auto list = std::make_unique<TNodeStressPointList>(&ADataModel.Nodes(), &ADataModel.StressPoints(), nullptr);
    // The answer is the model's first node whatever the point, which lets the test expect exactly
    // one entry.
    list->AddIfNotExists(TPointVariant(ADataModel.Nodes()[0]));
    return list;
  }
  std::vector<std::int32_t> Kinds;
  std::vector<TQvxPointRec> Points;
};

TEST_F(ModelViewTest, TheDescriptionAndTheNearestPointsComeFromTheProject) {
  // The expected text is built from the project's own call type and the display manager's title,
  // so it does not depend on their wording.
  const std::string callType = CallTypeNames()[FSetting.Project().GetCallType()];
  const std::string title = FView->DisplayManager()->GetTitle();
  EXPECT_EQ(FView->GetDescription(), Format("%s, %s", {callType, title}));
  // The phase and step text goes between call type and title; without one the description has two
  // parts and no empty place.
  FSetting.Project().SetPhaseStepDescription("Dig (2/7)");
  EXPECT_EQ(FView->GetDescription(), Format("%s, %s, %s", {callType, std::string("Dig (2/7)"), title}));

  // No search has been set at this point, and the view answers null instead of failing.
  EXPECT_EQ(FView->GetClosestNodesAndStressPoints({0.1, 0.1, 0.1}), nullptr);
  // Shared, so that the records can still be read after the search has been replaced.
  auto search = std::make_shared<TFakeSearch>();
  const auto previous = SetNodeAndStressPointSearch(search);
  const std::unique_ptr<TNodeStressPointList> found = FView->GetClosestNodesAndStressPoints({0.1, 0.2, 0.3});
  // The search is global state. It is put back before the assertions, because a failing ASSERT
  // leaves the test at once and would pass the fake on to later tests.
  SetNodeAndStressPointSearch(previous);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Count(), 1);
  EXPECT_EQ(search->Kinds, std::vector<std::int32_t>{0});
  // One point is recorded: the call before the search was set did not reach it. Its Z of 0.3 shows
  // that the second call's point arrived unchanged.
  ASSERT_EQ(search->Points.size(), 1u);
  EXPECT_EQ(search->Points[0].Z, 0.3);
}

}  // namespace visualization_data_model_test
}  // namespace qvx
