// The curve generation dialog's rules without widgets: the tabs a chart gets,
// the point combos of the normal frame, the quantity trees (project quantities
// grouped, the catalogue's folders, a second curve limited to the chart's
// groups), saving a curve, the dynamic frames (no point with accelerations, a
// PSA curve of a DRF chart, the phases of a new dynamic curve).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurveGeneration.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/reports/ReportInfoManager.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "tests/support/CurveGenerationFixtures.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curve_generation_model_test {

// Drives the models behind the curve generation dialog with fake curve data and a small report
// catalogue, both supplied by the fixture's base. A test sets up a chart and then either takes the
// active frame of a TCurveGenerationModel or builds one frame and calls FillFrame itself. Filling
// builds the point combos and quantity trees, so it comes before choosing a point or quantity;
// saving then writes the choice to a curve of the chart and has its data generated. Between these
// steps the tests change the shared fakes, because what they hold decides which tabs, points and
// quantities are offered.
constexpr auto Pre = TCurvePointCalcOrigin::cpcoPreCalc;
constexpr auto Post = TCurvePointCalcOrigin::cpcoPostCalc;

// Returns the top level only; tests that look into a folder pass its Children to this function in
// turn.
std::vector<std::string> Texts(const TCurveQuantityTree& ATree) {
  std::vector<std::string> texts;
  for (const TCurveQuantityNode& node : ATree) texts.push_back(node.Text);
  return texts;
}

// The texts come back as shown, including the " *" that marks points chosen before the
// calculation.
std::vector<std::string> Texts(const TCurveGenPointCombo& ACombo) {
  std::vector<std::string> texts;
  for (const TCurveGenPointEntry& entry : ACombo.Entries) texts.push_back(entry.Text);
  return texts;
}

// GoogleTest creates a new fixture object for each test, so values and catalogue items added by
// one test do not reach the next.
class CurveGeneration : public ::testing::Test, public test::CurveGenerationData {};

TEST_F(CurveGeneration, TabsFollowTheProjectKindTheDynamicDataAndTheChartsType) {
  using T = TCurveGenTab;
  struct TCase {
    TProjectType Kind;
    bool Dynamic;
    TGraphType Type;
    bool WithCurve;
    std::vector<T> Tabs;
    T Active;
  };
  const TCase cases[] = {
      {TProjectType::ptQuelto3DComplete,
       true,
       TGraphType::gtNormal,
       false,
       {T::cgtNormal, T::cgtPSA, T::cgtAmplification, T::cgtFourier, T::cgtArias},
       T::cgtNormal},
      {TProjectType::ptQuelto2DKinetra,
       true,
       TGraphType::gtNormal,
       false,
       {T::cgtNormal, T::cgtPSA, T::cgtAmplification, T::cgtFourier, T::cgtArias},
       T::cgtNormal},
      // A chart holding a PSA (or DRF) curve offers only its tab.
      {TProjectType::ptQuelto3DComplete, true, TGraphType::gtPSA, true, {T::cgtPSA}, T::cgtPSA},
      {TProjectType::ptQuelto3DComplete, true, TGraphType::gtDRF, true, {T::cgtPSA}, T::cgtPSA},
      {TProjectType::ptQuelto3DComplete, true, TGraphType::gtFourierPower, true, {T::cgtFourier}, T::cgtFourier},
      // A normal chart with curves, or no dynamic data: Normal alone.
      {TProjectType::ptQuelto3DComplete, true, TGraphType::gtNormal, true, {T::cgtNormal}, T::cgtNormal},
      {TProjectType::ptQuelto3DComplete, false, TGraphType::gtNormal, false, {T::cgtNormal}, T::cgtNormal},
      // Other kinds: Normal alone, whatever the data or the chart.
      {TProjectType::ptQuelto2DVanilla, true, TGraphType::gtNormal, false, {T::cgtNormal}, T::cgtNormal},
      {TProjectType::ptQuelto2DVanilla, true, TGraphType::gtPSA, true, {T::cgtNormal}, T::cgtNormal},
  };
  for (const TCase& c : cases) {
    // The dynamic time at index 3 switches dynamic data on, and NaN counts as no value. It is
    // written to both fakes in each case, because they are shared by the whole loop and would
    // otherwise keep the previous case's value.
    for (test::TFakeDataForCurves* data : {FPre, FPost})
      data->Steps[0].ProjectData[3] = c.Dynamic ? 0.01 : std::nan("");
    TGraph graph(FModel.get(), c.Kind);
    graph.SetGraphType(c.Type);
    // A curve without any data is enough to limit the tabs.
    if (c.WithCurve) graph.AddCurve();
    // The third argument is the curve's number, counted from 1; one more than the chart has stands
    // for a new curve.
    TCurveGenerationModel model(*FData, graph, graph.NrCurves() + 1, nullptr);
    EXPECT_EQ(model.Tabs(), c.Tabs) << Ord(c.Kind) << " " << Ord(c.Type);
    EXPECT_EQ(model.ActiveTab(), c.Active) << Ord(c.Kind) << " " << Ord(c.Type);
    // Each offered tab needs a frame, not just the active one.
    for (TCurveGenTab tab : model.Tabs()) EXPECT_NE(model.Frame(tab), nullptr);
  }
  // Dynamic time without a point holding accelerations is no dynamic data.
  SetDynamic();
  EXPECT_TRUE(DynamicDataPresent(*FData));
  FPre->Store().Values.clear();
  FPost->Store().Values.clear();
  EXPECT_FALSE(DynamicDataPresent(*FData));
}

TEST_F(CurveGeneration, TheNormalFramesYCombosFollowTheXPointsOrigin) {
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  TCurveGenerationModel model(*FData, graph, 1, nullptr);
  // ActivateTab returns an error text, empty on success, and leaves the frame filled.
  EXPECT_EQ(model.ActivateTab(TCurveGenTab::cgtNormal), "");
  // The cast to a reference throws if the active frame is of another class, so it checks the type
  // as well.
  auto& frame = dynamic_cast<TCurveGenNormalModel&>(*model.ActiveFrame());
  // The entry for project quantities comes first, then the pre-calc points, then the post-calc
  // points. Node 2 is therefore index 3 in a full list, which later tests rely on.
  const std::vector<std::string> all = {"Project", "Node 1 *", "Stress point 1 *", "Node 2", "Node 3"};
  EXPECT_EQ(Texts(frame.Combo(0)), all);
  EXPECT_EQ(Texts(frame.Combo(1)), all);
  EXPECT_EQ(frame.Combo(0).ItemIndex, 0);
  // A new curve starts at "Step" on both axes: OK can be pressed at once.
  EXPECT_EQ(frame.Tree(0).Selected, (TCurveQuantity{TContourType::ctNone, 1, 0}));
  EXPECT_TRUE(model.OkEnabled());

  // Only the Y combo is narrowed. The X combo keeps its full list, so index 1 further down still
  // means node 1.
  frame.ChoosePoint(0, 3);  // node 2, after the calculation
  EXPECT_EQ(Texts(frame.Combo(1)), (std::vector<std::string>{"Project", "Node 2", "Node 3"}));
  frame.ChoosePoint(0, 1);  // node 1, before the calculation
  EXPECT_EQ(Texts(frame.Combo(1)), (std::vector<std::string>{"Project", "Node 1 *", "Stress point 1 *"}));
  // The project entry belongs to neither origin, so the limit on Y is lifted.
  frame.ChoosePoint(0, 0);
  EXPECT_EQ(Texts(frame.Combo(1)), all);
  // The Y combo has five entries again, 0 to 4, which makes 5 the first invalid index.
  EXPECT_THROW(frame.ChoosePoint(1, 5), ERangeError);
}

TEST_F(CurveGeneration, ProjectQuantitiesStandAloneOrInTheirGroupsFolder) {
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  TCurveGenNormalModel frame(*FData, graph, 1);
  frame.FillFrame();
  // Quantities without a value in the data are left out, so the step is all there is at first.
  EXPECT_EQ(Texts(frame.Tree(0).Nodes), (std::vector<std::string>{ProjectDataTypeName(1)}));
  SetDynamic();
  FPost->Steps[0].ProjectData[2] = 0.5;
  // Filling the same frame again rebuilds its trees from the data as it is now.
  frame.FillFrame();
  ASSERT_EQ(Texts(frame.Tree(0).Nodes), (std::vector<std::string>{ProjectDataTypeName(1), CurveDataGroupName(2)}));
  EXPECT_EQ(Texts(frame.Tree(0).Nodes[1].Children),
            (std::vector<std::string>{ProjectDataTypeName(2), ProjectDataTypeName(3)}));
  // The folder itself carries no quantity, so choosing it gives nothing to save.
  EXPECT_FALSE(frame.Tree(0).Nodes[1].Quantity.IsQuantity());
}

TEST_F(CurveGeneration, APointsTreeFollowsTheCataloguesFoldersAndDropsEmptyOnes) {
  // A spawner whose items the data lacks leaves no folder; two spawners of one menu text share one.
  TReportCategory* stresses = Catalogue.Category("Stresses", nullptr, true, true, 5);
  // No value is stored for this item, which leaves its "Stresses" category empty and out of the
  // tree.
  Catalogue.Item(stresses, TContourType::ctSigxxE, "sxx");
  // Same menu text as a folder the catalogue already yields, so Uz must appear in that folder and
  // not in a second one.
  TReportCategory* more = Catalogue.Category("Deformations", nullptr, true, true, 2);
  Catalogue.Item(more, TContourType::ctUz, "Uz");
  // Points[0] of the post-calc data is node 2, the point chosen below. A quantity is offered only
  // if the point has a value for it.
  FPost->Store().SetResultData(*FPost->Points[0], 0, TContourType::ctUz, 0, 0.1);
  FPost->Store().SetResultData(*FPost->Points[0], 0, TContourType::ctUy, 0, 0.1);
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  TCurveGenNormalModel frame(*FData, graph, 1);
  frame.FillFrame();
  frame.ChoosePoint(1, 3);  // Y: node 2
  const TCurveQuantityTree& tree = frame.Tree(1).Nodes;
  ASSERT_EQ(Texts(tree), (std::vector<std::string>{"Deformations"}));
  std::vector<std::string> texts = Texts(tree[0].Children);
  // The sub-category's items join the folder (it spawns nothing), then the items sorted by their order.
  ASSERT_EQ(texts.size(), 4u);
  // Ax comes from the sub-category and leads. Uy stands before Ux, so the sequence follows the
  // items' order values and not their names, and Uz of the second category comes last.
  EXPECT_EQ(tree[0].Children[0].Quantity.ContourType, TContourType::ctAx);
  EXPECT_EQ(tree[0].Children[1].Quantity.ContourType, TContourType::ctUy);
  EXPECT_EQ(tree[0].Children[2].Quantity.ContourType, TContourType::ctUx);
  EXPECT_EQ(tree[0].Children[3].Quantity.ContourType, TContourType::ctUz);
  EXPECT_EQ(tree[0].Children[2].Text, UxItem->MenuTextWithUnits());
  // The first node is chosen for a new Y quantity (a folder: nothing to save).
  EXPECT_FALSE(frame.CanSave());
  frame.ChooseQuantity(1, {TContourType::ctUx, 0, 0});
  EXPECT_TRUE(frame.CanSave());
  // Asking for a quantity that the tree lacks does not leave the earlier Ux in place: nothing
  // savable is chosen afterwards.
  frame.ChooseQuantity(1, {TContourType::ctSigxxE, 0, 0});  // not offered
  EXPECT_FALSE(frame.CanSave());
}

TEST_F(CurveGeneration, AHiddenToggleOffersResultsOfOtherPointsOnlyWithTheNewDataModel) {
  // Without a project the toggle changes nothing: a stress-point item stays away from nodes.
  Catalogue.Item(Displacements, TContourType::ctUtot, "|u|", 3)->FNSPMPTypeSet = {TNSPMPType::nspmpStressPoint};
  // Node 2 does have a value, so only the item's limit to stress points can keep it out of the
  // tree.
  FPost->Store().SetResultData(*FPost->Points[0], 0, TContourType::ctUtot, 0, 0.1);
  // Must be on while the frame is filled and the point chosen, since that is when the tree is
  // built. It lives outside the frame and is switched off right after; the checks then read the
  // finished tree.
  SetHiddenSetting("VISTAR_NDM_CURVES_SHOW_EXTRA_RESULTS", true);
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  TCurveGenNormalModel frame(*FData, graph, 1);
  frame.FillFrame();
  frame.ChoosePoint(1, 3);
  SetHiddenSetting("VISTAR_NDM_CURVES_SHOW_EXTRA_RESULTS", false);
  EXPECT_EQ(FindQuantityNode(frame.Tree(1).Nodes, {TContourType::ctUtot, 0, 0}), nullptr);
  // Finding Ux proves that the tree was filled, so the absence of the other item means something.
  EXPECT_NE(FindQuantityNode(frame.Tree(1).Nodes, {TContourType::ctUx, 0, 0}), nullptr);
}

TEST_F(CurveGeneration, ANewCurveIsAddedOnlyOnSaveAndASecondCurveKeepsToTheChartsGroups) {
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  {
    // Filled but destroyed without Save, like a cancelled dialog; the chart must still have no
    // curve.
    TCurveGenerationModel cancelled(*FData, graph, 1, nullptr);
    cancelled.ActivateTab(cancelled.ActiveTab());
  }
  EXPECT_EQ(graph.NrCurves(), 0);
  TCurveGenerationModel model(*FData, graph, 1, nullptr);
  model.ActivateTab(model.ActiveTab());
  auto& frame = dynamic_cast<TCurveGenNormalModel&>(*model.ActiveFrame());
  frame.ChoosePoint(1, 3);
  frame.ChooseQuantity(1, {TContourType::ctUx, 0, 0});
  frame.InvertY = true;
  ASSERT_TRUE(model.OkEnabled());
  model.Save();
  ASSERT_EQ(graph.NrCurves(), 1);
  const TCurve& curve = *graph.Curves[0];
  // X is a project quantity without a point, so the title comes from the Y point.
  EXPECT_EQ(curve.CurveTitle(), "Node 2");
  // Node 2 is a post-calc point. This origin is what sends the generation to FPost, checked below.
  EXPECT_EQ(curve.DataOrigin(), TCurveDataOrigin::cdoVistar);
  // X was left at its initial choice, the step, which is project data type 1.
  EXPECT_EQ(curve.PointX().ProjectDataType(), 1);
  EXPECT_EQ(curve.PointX().NSP(), nullptr);
  EXPECT_EQ(curve.PointY().ContourType(), TContourType::ctUx);
  ASSERT_NE(curve.PointY().NSP(), nullptr);
  EXPECT_TRUE(curve.PointY().NSP()->IsEqualTo(*FPost->Points[0]));
  EXPECT_TRUE(curve.InvY);
  EXPECT_EQ(FPost->Generated.size(), 1u);
  EXPECT_TRUE(graph.Changed());

  // The second curve: the X tree offers the step group, the Y tree the displacements only.
  FPost->Store().SetResultData(*FPost->Points[0], 0, TContourType::ctUy, 0, 0.3);
  // The chart has one curve, so number 2 means a new one, and the quantity groups already on the
  // axes limit its trees.
  TCurveGenNormalModel second(*FData, graph, 2);
  second.FillFrame();
  // It starts from the last curve: X the step, so the Y combo offers every point, node 2 chosen.
  EXPECT_EQ(Texts(second.Combo(1)).size(), 5u);
  EXPECT_EQ(second.Combo(1).ItemIndex, 3);
  EXPECT_EQ(second.Tree(1).Selected, (TCurveQuantity{TContourType::ctUx, 0, 0}));
  // Node 2 has a value for Ax, as the edit frame below shows; it is missing here only because the
  // chart's Y axis holds displacements.
  EXPECT_EQ(FindQuantityNode(second.Tree(1).Nodes, {TContourType::ctAx, 0, 0}), nullptr);
  EXPECT_NE(FindQuantityNode(second.Tree(1).Nodes, {TContourType::ctUy, 0, 0}), nullptr);
  // Editing the only curve is not limited.
  TCurveGenNormalModel edit(*FData, graph, 1);
  // Number 1 is the existing curve. With no other curve to agree with, its group may change.
  edit.FillFrame();
  EXPECT_NE(FindQuantityNode(edit.Tree(1).Nodes, {TContourType::ctAx, 0, 0}), nullptr);
}

TEST_F(CurveGeneration, ANewCurveWhoseGenerationFailsLeavesTheChart) {
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  // Neither set of data exists, so filling still works but generating cannot.
  auto data = std::make_unique<TCurveDataContainer>(nullptr, nullptr);
  TCurveGenNormalModel frame(*data, graph, 1);
  frame.FillFrame();
  // The exception reaches the caller, and no half-made curve may stay behind in the chart.
  EXPECT_EQ(test::MessageOf([&] { frame.SaveChanges(); }), "No curve data for the post-calc points");
  EXPECT_EQ(graph.NrCurves(), 0);
}

TEST_F(CurveGeneration, DynamicFramesOfferOnlyPointsWithAccelerations) {
  SetDynamic();
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  TCurveGenerationModel model(*FData, graph, 1, nullptr);
  ASSERT_EQ(model.ActivateTab(TCurveGenTab::cgtArias), "");
  const TCurveGenFrameModel& arias = *model.ActiveFrame();
  // Nodes 1 and 3 hold no accelerations. The project entry is missing as well, which shifts the
  // indexes: node 2 is 1 here, not 3 as in the normal frame.
  EXPECT_EQ(Texts(arias.Combo(0)), (std::vector<std::string>{"Stress point 1 *", "Node 2"}));
  // The tree is the "Accelerations" category's items, ax chosen.
  ASSERT_EQ(Texts(arias.Tree(0).Nodes), (std::vector<std::string>{"Accelerations"}));
  EXPECT_EQ(arias.Tree(0).Selected, (TCurveQuantity{TContourType::ctAx, 0, 0}));
  EXPECT_TRUE(model.OkEnabled());
  // Amplification: the bottom combo offers the top point's origin only.
  ASSERT_EQ(model.ActivateTab(TCurveGenTab::cgtAmplification), "");
  TCurveGenFrameModel& amplification = *model.ActiveFrame();
  // Stress point 1 is the top point and comes from before the calculation, so node 2 is not
  // offered as its partner.
  EXPECT_EQ(Texts(amplification.Combo(1)), (std::vector<std::string>{"Stress point 1 *"}));
  amplification.ChoosePoint(0, 1);
  EXPECT_EQ(Texts(amplification.Combo(1)), (std::vector<std::string>{"Node 2"}));

  // Without points holding accelerations the frame reports it; a lone tab closes the dialog.
  FPre->Store().Values.clear();
  FPost->Store().Values.clear();
  EXPECT_EQ(model.ActivateTab(TCurveGenTab::cgtPSA), "No suitable points found in the project");
  // Other tabs are left to switch to, so the dialog stays open with OK disabled.
  EXPECT_FALSE(model.CloseAtOnce());
  EXPECT_FALSE(model.OkEnabled());
  // A chart holding a PSA curve is left with a single tab, so a frame without points gives the
  // user nowhere else to go.
  graph.AddCurve();
  graph.SetGraphType(TGraphType::gtPSA);
  TCurveGenerationModel lone(*FData, graph, 2, nullptr);
  ASSERT_EQ(lone.Tabs(), (std::vector<TCurveGenTab>{TCurveGenTab::cgtPSA}));
  EXPECT_EQ(lone.ActivateTab(TCurveGenTab::cgtPSA), "No suitable points found in the project");
  EXPECT_TRUE(lone.CloseAtOnce());
}

TEST_F(CurveGeneration, APSACurveOfADRFChartGetsTheDisplacementSpectrumAndKeepsTheLabels) {
  SetDynamic();
  TReportCategory* inG = Catalogue.Category("Accelerations (in 'g')", Displacements, false, false, 4);
  Catalogue.Item(inG, TContourType::ctAgx, "agx");
  // Given to node 2 alone, so that stress point 1 is listed as a point with accelerations but has
  // nothing to choose.
  FPost->Store().SetResultData(*FPost->Points[0], 0, TContourType::ctAgx, 0, 0.2);
  for (TGraphType type : {TGraphType::gtDRF, TGraphType::gtPSA}) {
    TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
    graph.SetGraphType(type);
    // Set beforehand to see whether saving overwrites it: a PSA chart gets "Period (s)", a DRF
    // chart keeps "mine".
    graph.SettingsStrings.XLabel = "mine";
    TCurveGenPSAModel frame(*FData, graph, 1);
    frame.FillFrame();
    // The first point (stress point 1) has no agx: the tree's root is chosen; node 2 has it.
    EXPECT_FALSE(frame.CanSave());
    frame.ChoosePoint(0, 1);
    ASSERT_EQ(Texts(frame.Tree(0).Nodes), (std::vector<std::string>{"Accelerations (in 'g')"}));
    ASSERT_EQ(frame.Tree(0).Nodes[0].Children.size(), 1u);
    frame.ChooseQuantity(0, {TContourType::ctAgx, 0, 0});
    // The damping and end time a new curve starts with; both are changed below, so that the saved
    // values cannot be mistaken for these.
    EXPECT_DOUBLE_EQ(frame.Zeta, 5);
    EXPECT_DOUBLE_EQ(frame.EndTime, 10);
    frame.Zeta = 2;
    frame.EndTime = 4;
    ASSERT_TRUE(frame.CanSave());
    frame.SaveChanges();
    ASSERT_EQ(graph.NrCurves(), 1);
    // The frame takes the damping as a percentage and the curve holds a fraction: 2 becomes 0.02.
    EXPECT_DOUBLE_EQ(graph.Curves[0]->Zeta(), 0.02);
    // The end time is kept by the chart and not by the curve.
    EXPECT_DOUBLE_EQ(graph.PSAEndTime, 4);
    EXPECT_EQ(graph.Curves[0]->PointX().ProjectDataType(), 3);
    EXPECT_EQ(graph.GraphType(), type);
    EXPECT_EQ(graph.SettingsStrings.XLabel, type == TGraphType::gtDRF ? "mine" : "Period (s)");
  }
}

TEST_F(CurveGeneration, ANewDynamicCurveAsksForItsPhasesWhenTheCurrentPhaseIsNotDynamic) {
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  TCurve& curve = graph.AddCurve();
  // Both phases start enabled, the dynamic one included, so that the reset is visible at the end.
  for (auto [nr, dyn] : {std::pair{0, false}, std::pair{3, true}}) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = nr;
    phase->IsDyn = dyn;
    phase->Enabled = true;
    curve.Phases().push_back(std::move(phase));
  }
  int asked = 0;
  // Replaces the global dialog hook. The lambda captures locals by reference, so the hook has to
  // be cleared before they go out of scope.
  CurveGenerationPhasesDialog() = [&](TGraph&, TCurve& ACurve) {
    ++asked;
    EXPECT_EQ(&ACurve, &curve);
  };  // cancelled: nothing chosen
  ResetCurvePhases(graph, curve, nullptr);
  CurveGenerationPhasesDialog() = nullptr;
  EXPECT_EQ(asked, 1);
  // A dialog that chooses nothing leaves no phase enabled: the earlier flags are not kept, and the
  // dynamic phase 3 is not picked by itself.
  for (const auto& phase : curve.Phases()) EXPECT_FALSE(phase->Enabled);
}

TEST_F(CurveGeneration, DynamicFramesSaveTheirChartsTypeAndTheDynamicTimeOnX) {
  SetDynamic();
  struct TCase {
    TCurveGenTab Tab;
    TGraphType Type;
    std::string Title;
  };
  // Both amplification combos start at their first point, so its title names the same point twice,
  // joined by "/".
  const TCase cases[] = {
      {TCurveGenTab::cgtArias, TGraphType::gtArias, "Stress point 1 *"},
      {TCurveGenTab::cgtFourier, TGraphType::gtFourierAmplitude, "Stress point 1 *"},
      {TCurveGenTab::cgtAmplification, TGraphType::gtAmplification, "Stress point 1 */Stress point 1 *"}};
  for (const TCase& c : cases) {
    TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
    TCurveGenerationModel model(*FData, graph, 1, nullptr);
    ASSERT_EQ(model.ActivateTab(c.Tab), "") << Ord(c.Tab);
    TCurveGenFrameModel& frame = *model.ActiveFrame();
    // The first root's first leaf: ax of the "Accelerations" category.
    frame.ChooseQuantity(0, {TContourType::ctAx, 0, 0});
    ASSERT_TRUE(model.OkEnabled()) << Ord(c.Tab);
    model.Save();
    ASSERT_EQ(graph.NrCurves(), 1);
    const TCurve& curve = *graph.Curves[0];
    EXPECT_EQ(graph.GraphType(), c.Type) << Ord(c.Tab);
    // These frames offer no choice for X: saving sets it to project data type 3, the dynamic time,
    // hence no contour type.
    EXPECT_EQ(curve.PointX().ProjectDataType(), 3);
    EXPECT_EQ(curve.PointX().ContourType(), TContourType::ctNone);
    EXPECT_EQ(curve.PointY().ContourType(), TContourType::ctAx);
    // Stress point 1 is a pre-calc point.
    EXPECT_EQ(curve.DataOrigin(), TCurveDataOrigin::cdoCXX);
    EXPECT_EQ(curve.CurveTitle(), c.Title);
    // The second point is stored as Z. It takes the same quantity as Y, although the test chose
    // one in the first tree only.
    if (c.Tab == TCurveGenTab::cgtAmplification) {
      ASSERT_NE(curve.PointZ().NSP(), nullptr);
      EXPECT_EQ(curve.PointZ().ContourType(), TContourType::ctAx);
      EXPECT_EQ(graph.SettingsStrings.XLabel, "Frequency [Hz]");
    }
    EXPECT_TRUE(graph.Changed());
  }
}

TEST_F(CurveGeneration, AFourierFrameOfAChartOfAnotherTypeFails) {
  SetDynamic();
  TGraph graph(FModel.get(), TProjectType::ptQuelto3DComplete);
  graph.AddCurve();
  graph.SetGraphType(TGraphType::gtArias);
  TCurveGenFourierModel frame(*FData, graph, 1);
  // Thrown while filling and not by the constructor; the text carries the ordinal of the chart's
  // type.
  EXPECT_EQ(test::MessageOf([&] { frame.FillFrame(); }), "Graph type 6 is not a Fourier spectrum type");
  graph.SetGraphType(TGraphType::gtFourierPower);
  // The same frame can be filled after the failure, as it reads the chart's type anew and sets its
  // flags from it.
  frame.FillFrame();
  EXPECT_TRUE(frame.PowerSpectrum);
  // The two spectrum choices are separate flags. With both off there is no chart type to save, and
  // saving throws.
  frame.PowerSpectrum = false;
  frame.AmplitudeSpectrum = false;
  EXPECT_EQ(test::MessageOf([&] { frame.SaveChanges(); }), "Fatal error: unknown Fourior spectrum type is selected");
}

}  // namespace curve_generation_model_test
}  // namespace qvx
