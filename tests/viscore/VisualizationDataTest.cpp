/*
 * Drives complete views, made by a shared test setting, through their public operations and checks
 * what the user would read, store or copy. Title tests put extremes into the display manager and
 * then update the title, which takes its lines from there. The clone and XML tests share one path:
 * a view is customised, copied or saved and loaded, and the result is compared setting by setting
 * and then as stored text. The remaining tests raise events of the visibility states, the centre
 * lines and the project, and watch how the view and its scene builder react.
 */
#include "visualization/core/VisualizationData.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/NumberFormat.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeCenterLines.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "model/datamodel/NodeStressPoints.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/LegendDrawer.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisibilityManager.h"

namespace qvx {
namespace visualization_data_test {

using enum TContourType;

class VisualizationDataTest : public ::testing::Test {
protected:
  // A new setting for each test, so changes to its catalogue or model do not reach the next one.
  test::ViewSetting FSetting;

  // Extremes at element 2 / node 5 (maximum) and element 1 / node 3 (minimum).
  static void SetRange(TVisualizationData& AView, double AMin, double AMax) {
    // Points come before elements, and the minimum before the maximum: 3 and 5 are the nodes, 1
    // and 2 the elements.
    AView.DisplayManager()->SetMinMaxValues(AMin, AMax, 3, 5, 1, 2, TMeshPointType::mptNode, TMeshPointType::mptNode);
    AView.UpdateTitle();
  }
  // Returns a reference to the live text, so a title fetched earlier shows later updates as well.
  static const TTitleTextArray& Title(const TVisualizationData& AView) { return AView.TitleDrawer().TitleText(); }
  std::string Unit(TContourType AType) { return FSetting.Model().GetUnit(AType); }
};

TEST_F(VisualizationDataTest, AMadeViewIsWiredToItsComponents) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
  EXPECT_TRUE(view->Is3D());
  // An assertion, because the next lines use the renderer.
  ASSERT_NE(dynamic_cast<test::TRecordingRenderer*>(view->Renderer()), nullptr);
  // View, scene builder and renderer have to share the same objects. With separate ones, a change
  // made through the view would not reach what is drawn.
  EXPECT_EQ(view->Visualization()->Renderer(), view->Renderer());
  EXPECT_EQ(view->Renderer()->PlotData(), view->PlotData());
  EXPECT_EQ(view->Renderer()->PlotWorld(), view->PlotWorld());
  EXPECT_EQ(view->Visualization()->PlotWorld(), view->PlotWorld());
  EXPECT_NE(dynamic_cast<TPlotWorldGimbleLockZTop*>(view->PlotWorld()), nullptr);
  EXPECT_EQ(view->Visualization()->LocalPlotAnnotations(), &view->LocalPlotAnnotations());
  EXPECT_EQ(view->VisibilityManager().Model(), &FSetting.EntityModel());
  // A change of the visibility states re-initialises the scene builder.
  const int before = view->Scene().Initializations;
  view->VisibilityManager().Visibilities().SetState(FSetting.Named("l1"), false, true);
  EXPECT_EQ(view->Scene().Initializations, before + 1);
  // The values are the scene builder's; filters and nearest points are the kinds' to give.
  view->Scene().Values = {2.5, -1};
  std::vector<double> values{7};
  view->GetValues(values);
  // GetValues appends: the 7 already in the vector stays in front of the scene's two values.
  EXPECT_EQ(values, (std::vector<double>{7, 2.5, -1}));
  EXPECT_EQ(view->GetFilters(), nullptr);
  EXPECT_EQ(view->GetClosestNodesAndStressPoints({0, 0, 0}), nullptr);
}

TEST_F(VisualizationDataTest, TitleLinesOfTotalDisplacements) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
  SetRange(*view, 0.001, 0.0456);
  const TTitleTextArray& title = Title(*view);
  // Only the start is compared, as the text after the title depends on the scaling.
  EXPECT_EQ(title[0].rfind(view->DisplayManager()->GetTitle() + " ", 0), 0u);
  // The maximum 0.0456 is reported with the location SetRange gave it, element 2 and node 5.
  EXPECT_EQ(title[1],
            "Maximum value = " + FloatToFormattedText(0.0456, 4) + " " + Unit(ctUtot) + " (Element 2 at Node 5)");
  EXPECT_EQ(title[2], " ");  // a total displacement has no minimum line
  EXPECT_EQ(title[3], "");
  EXPECT_FALSE(view->TitleDrawer().IsPlasticPointsTitle());
  // The range change also gave the legend its unit.
  EXPECT_EQ(view->LegendDrawer().DisplayUnit(), Unit(ctUtot));
}

TEST_F(VisualizationDataTest, TitleLinesOfAStressShowBothExtremes) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  SetRange(*view, -12.5, 3);
  // The minimum -12.5 has its own location, element 1 and node 3, so swapped extremes would be
  // noticed here.
  EXPECT_EQ(Title(*view)[2],
            "Minimum value = " + FloatToFormattedText(-12.5, 4) + " " + Unit(ctSigxxE) + " (Element 1 at Node 3)");
}

// One wording, whether the factor scales up or down or is 1.
TEST_F(VisualizationDataTest, TheTitleSaysHowAPlotIsScaledUpOrDown) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  SetRange(*view, -12.5, 3);
  // Factors above, equal to and below 1 expect the same wording. A factor of 0 in this table means
  // that none is set by hand.
  const struct {
    TScalingType Scaling;
    double Factor;
    const char* Text;
  } cases[] = {
      {TScalingType::stManualScaling, 2, "(scaled by %s)"},
      {TScalingType::stManualScaling, 1, "(scaled by %s)"},
      {TScalingType::stManualScaling, 0.5, "(scaled by %s)"},
      // The logarithmic factor of this small stress range (0.05): the plot's automatic one.
      {TScalingType::stLogManualScaling, 0, "(logarithmically scaled by %s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Factor);
    view->DisplayManager()->SetScalingType(c.Scaling);
    if (c.Factor > 0) view->DisplayManager()->SetManualScaleFactor(c.Factor);
    // The expected number is read back from the display manager, so the logarithmic case needs no
    // fixed value.
    const double factor = view->DisplayManager()->GetScaleFactor();
    const std::string suffix = view->DetermineTitleSuffix();
    EXPECT_NE(suffix.find(Format(c.Text, {ScaleFactorText(factor)})), std::string::npos) << suffix;
    // A factor of 1 gets no special wording either, so both phrases must be absent in each case.
    EXPECT_EQ(suffix.find("scaled up"), std::string::npos) << suffix;
    EXPECT_EQ(suffix.find("true scale"), std::string::npos) << suffix;
  }
}

// A small factor reads with a mantissa of at least 1: a pile's diagram "scaled by 20.0×10⁻⁶", never by "0.0200×10⁻³".
TEST(ScaleFactorText, AFactorBelowAThousandthHasAMantissaOfOneToAThousand) {
  // Small factors are written with an exponent that is a multiple of three: 2e-5 becomes 20 times
  // 10^-6 and 1e-7 becomes 100 times 10^-9. The edge case is 9.9996e-4, which rounds to 0.001 at
  // three digits and so takes the plain form, not 1000 times 10^-6. From a thousandth upwards the
  // plain form is used as well.
  for (const auto& [factor, text] :
       std::vector<std::pair<double, std::string>>{{2e-5, FloatToTextDigits(20, 3) + "*10^-6#"},
                                                   {5e-4, "500*10^-6#"},
                                                   {9.9996e-4, FloatToFormattedText(1e-3, 3)},
                                                   {1e-7, "100*10^-9#"},
                                                   {0.5, FloatToFormattedText(0.5, 3)},
                                                   {2.5e-3, FloatToFormattedText(2.5e-3, 3)},
                                                   {40, FloatToFormattedText(40, 3)}}) {
    SCOPED_TRACE(factor);
    const std::string shown = ScaleFactorText(factor);
    EXPECT_EQ(shown, text);
    // States the rule apart from the listed texts: a number with an exponent must not start with a
    // zero.
    EXPECT_FALSE(shown.find("*10^") != std::string::npos && shown.front() == '0') << shown;
  }
}

TEST_F(VisualizationDataTest, AConnectivityPlotHasNoScaleTextAndNoValueLines) {
  // The catalogue item is set up before the view is made from it.
  FSetting.Catalogue()->ConnectivityPlot().FContourTypes = {ctCUtot};
  FSetting.Catalogue()->ConnectivityPlot().FHasVector = false;
  auto view = FSetting.MakeView(&FSetting.Catalogue()->ConnectivityPlot());
  // With animation on and a real range set, there would be something to report; the title must
  // still hold the plot's name alone.
  view->SetAnimation(true);
  SetRange(*view, 0, 0.2);
  EXPECT_EQ(Title(*view)[0], view->DisplayManager()->GetTitle() + " ");
  EXPECT_EQ(Title(*view)[1], "");
  EXPECT_EQ(Title(*view)[2], "");
}

TEST_F(VisualizationDataTest, NoResultsAndUniformValues) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  // A minimum above the maximum, here 5 and 0, stands for a plot without results.
  SetRange(*view, 5, 0);
  EXPECT_EQ(Title(*view)[1], "No results");
  EXPECT_EQ(Title(*view)[2], " ");
  // Equal extremes give one value without a location, and the second value line is a single space,
  // not an empty string.
  SetRange(*view, 2.5, 2.5);
  EXPECT_EQ(Title(*view)[1], "Uniform value of " + FloatToFormattedText(2.5, 4) + " " + Unit(ctSigxxE));
  EXPECT_EQ(Title(*view)[2], " ");
}

TEST_F(VisualizationDataTest, PlasticPointTitlesReserveTheirLegendRows) {
  TReportInformation& item = FSetting.Catalogue()->Stress();
  // Flag 40 is enabled on the item before the view is made, and then switched on in the view's
  // flag manager.
  item.FEnabledGeometryFlags.Include(40);  // failure points
  auto view = FSetting.MakeView(&item);
  view->DisplayManager()->FlagManager().AddGeometryFlag(40);
  // Both flags have to go; the check below expects no tension cut-off at all.
  view->DisplayManager()->FlagManager().RemoveGeometryFlag(41);  // tension cut-off, and its inaccurate twin
  view->DisplayManager()->FlagManager().RemoveGeometryFlag(77);
  SetRange(*view, 0, 1);
  EXPECT_TRUE(view->TitleDrawer().IsPlasticPointsTitle());
  EXPECT_TRUE(view->TitleDrawer().PaintFailurePoint());
  EXPECT_FALSE(view->TitleDrawer().PaintTensionCutOff());
  // The range of 0 to 1 would normally give value lines. Here the three lines hold filler text
  // that keeps the room for the legend rows.
  for (int line = 1; line < 4; ++line) EXPECT_EQ(Title(*view)[line], "XXX");
  // Another display type without plastic-point flags clears the switch.
  view->DisplayManager()->SetDisplayType(&FSetting.Catalogue()->TotalDisplacements());
  // The switch is worked out anew when the title is updated, so a view that changes its display
  // type must not keep the old answer.
  view->UpdateTitle();
  EXPECT_FALSE(view->TitleDrawer().IsPlasticPointsTitle());
}

TEST_F(VisualizationDataTest, LocationTexts) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  TDisplayManager& display = *view->DisplayManager();
  display.SetPlotType(TPlotType::ptShadings);
  // The arguments are element, point and whether the point is a stress point. A value of -1 leaves
  // that part out, and with both missing the text is empty, without brackets.
  EXPECT_EQ(view->DetermineLocationText(-1, 5, false), " (at Node 5)");
  EXPECT_EQ(view->DetermineLocationText(12, 345, false), " (Element 12 at Node 345)");
  EXPECT_EQ(view->DetermineLocationText(12, -1, false), " (Element 12)");
  EXPECT_EQ(view->DetermineLocationText(-1, -1, false), "");
  display.SetPlotType(TPlotType::ptStressPointColoring);
  EXPECT_EQ(view->DetermineLocationText(-1, 7, true), " (at Stress point 7)");
  // Point 7 is now the point of the minimum, registered as a material point, so the same call as
  // before names it differently.
  display.SetMinMaxValues(0, 1, 7, 8, -1, -1, TMeshPointType::mptMaterial, TMeshPointType::mptNode);
  EXPECT_EQ(view->DetermineLocationText(-1, 7, true), " (at Material point 7)");
  // Values per element have no point part.
  auto quality = FSetting.MakeView(&FSetting.Catalogue()->Quality());
  EXPECT_EQ(quality->DetermineLocationText(3, 5, false), " (Element 3)");
}

// A view with settings of every part that a copy or a stored view must keep.
void Customize(test::ViewSetting& ASetting, TVisualizationData& AView) {
  // Gives one or more settings to the display manager, camera, visibility states and annotations.
  // The values are repeated in ExpectSameView, so the two functions have to change together.
  AView.DisplayManager()->SetExplodeFactor(1.5);
  AView.DisplayManager()->SetUseSmoothing(true);
  AView.PlotWorld()->Pan(0.25, -0.5);
  AView.VisibilityManager().Visibilities().SetState(ASetting.Named("l2"), false, true);
  auto label = std::make_unique<TLabelAnnotation>();
  label->SetCaption("here");
  // This label hangs on a node of the model while the measurement starts at fixed coordinates, so
  // both kinds of annotation point are stored and copied.
  label->SetPosition(std::make_unique<TNodeAnnotationPoint>(ASetting.Model().Nodes().Get(5)));
  AView.LocalPlotAnnotations().Add(std::move(label));
  auto measurement = std::make_unique<TMeasurementAnnotation>();
  // The end point is left unset, so a half-finished measurement has to survive as well.
  measurement->SetStartPoint(std::make_unique<TStaticAnnotationPoint>(TQvxPointRec{0, 0, 0}));
  AView.LocalPlotAnnotations().Add(std::move(measurement));
}

// Stores a view as text under a "View" root. Raw format adds no indentation or line breaks, so
// tests can search for adjoining elements and compare two views as strings.
std::string Saved(const TVisualizationData& AView) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  AView.SaveToXML(root);
  std::ostringstream out;
  document.save(out, "", pugi::format_raw);
  return out.str();
}

// Checks a copied or loaded view against the values Customize set and against the view it came
// from.
void ExpectSameView(test::ViewSetting& ASetting, const TVisualizationData& AExpected, const TVisualizationData& AView) {
  EXPECT_EQ(AView.DisplayManager()->ExplodeFactor(), 1.5);
  EXPECT_TRUE(AView.DisplayManager()->UseSmoothing());
  EXPECT_EQ(AView.DisplayManager()->DisplayType().FID, AExpected.DisplayManager()->DisplayType().FID);
  EXPECT_EQ(AView.VisibilityManager().Visibilities().GetTriState(ASetting.Named("l2")), TTriState::sFalse);
  // Hiding l2 by itself leaves its group g partly shown, so a mixed state proves that the states
  // of the group were kept too.
  EXPECT_EQ(AView.VisibilityManager().Visibilities().GetTriState(ASetting.Named("g")), TTriState::sMixed);
  // On a wrong count this leaves the helper before the list is indexed; the calling test goes on.
  ASSERT_EQ(AView.LocalPlotAnnotations().Count(), 2);
  // The cast to a reference throws if the annotation has another type, so the order of the two
  // annotations is checked as well.
  EXPECT_EQ(dynamic_cast<const TLabelAnnotation&>(*AView.LocalPlotAnnotations()[0]).Caption(), "here");
  EXPECT_NE(dynamic_cast<const TMeasurementAnnotation*>(AView.LocalPlotAnnotations()[1]), nullptr);
  // Covers what is not compared above, such as the camera's pan.
  EXPECT_EQ(Saved(AView), Saved(AExpected));
}

TEST_F(VisualizationDataTest, CloneKeepsKindSettingsCameraStatesAndAnnotations) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  Customize(FSetting, *view);
  const std::unique_ptr<TVisualizationDataBase> copy = view->Clone();
  // Clone returns the base type; this cast shows that the concrete kind of view was kept.
  const auto* cloned = dynamic_cast<const test::TTestVisualizationData*>(copy.get());
  ASSERT_NE(cloned, nullptr);
  // The copy must have its own camera and annotations, or an edit to one view would change the
  // other.
  EXPECT_NE(cloned->PlotWorld(), view->PlotWorld());
  EXPECT_NE(cloned->LocalPlotAnnotations()[0], view->LocalPlotAnnotations()[0]);
  ExpectSameView(FSetting, *view, *cloned);
}

TEST_F(VisualizationDataTest, AStoredViewLoadsIntoAnotherView) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  Customize(FSetting, *view);
  const std::string text = Saved(*view);
  // Checks that each part writes its element, so a part missing from the store is reported by
  // name.
  for (const char* element : {"DisplayManager", "PlotWorld", "VisibilityManager", "PlotAnnotations", "CenterLines"})
    EXPECT_NE(text.find(std::string("<") + element), std::string::npos) << element;
  // Starts as a different display type on purpose: the comparison below passes only if loading
  // replaces it.
  auto other = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  other->LoadFromXML(document.child("View"));
  ExpectSameView(FSetting, *view, *other);
}

TEST_F(VisualizationDataTest, AMalformedAnnotationLeavesTheViewsAnnotations) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  Customize(FSetting, *view);
  pugi::xml_document document;
  ASSERT_TRUE(
      document.load_string("<View><PlotAnnotations><Annotation type=\"line\"><Thickness>x</Thickness>"
                           "</Annotation></PlotAnnotations></View>"));
  // The thickness "x" is not a number. The two annotations must still be there afterwards, so the
  // list may be replaced only after the new one has been read completely.
  EXPECT_THROW(view->LoadFromXML(document.child("View")), EConvertError);
  EXPECT_EQ(view->LocalPlotAnnotations().Count(), 2);
  // A missing "PlotAnnotations" empties the list.
  ASSERT_TRUE(document.load_string("<View/>"));
  view->LoadFromXML(document.child("View"));
  EXPECT_EQ(view->LocalPlotAnnotations().Count(), 0);
  // The missing visibility element is treated differently from the missing annotations: l2 keeps
  // its hidden state.
  EXPECT_EQ(view->VisibilityManager().Visibilities().GetTriState(FSetting.Named("l2")), TTriState::sFalse);
}

TEST_F(VisualizationDataTest, CentreLinesAreToldSavedAndLoadedThroughTheirList) {
  // In place before a view is made, so that the views' centre-line lists are the fake ones the
  // casts below expect.
  test::ScopedCenterLinesFactory factory;
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  auto& lines = dynamic_cast<test::FakeStructuralForcesCenterLinesList&>(
      *view->CenterLineVisualizationData().StructuralForcesCenterLines());
  TVisualizationData* told = nullptr;
  // Records which view the event names; comparing it with the view shows that the event carries
  // the view and not just the new line.
  view->StructuralForcesCenterLineAdded().AddHandler(view->StructuralForcesCenterLineAdded().MakeAnonymousHandler(
      [&](TVisualizationData* const& AView, TStructuralForcesCenterLine* const&) { told = AView; }));
  // Adding one line must initialise the scene builder once more, not several times.
  const int before = view->Scene().Initializations;
  lines.Add("Pile 1");
  EXPECT_EQ(told, view.get());
  EXPECT_EQ(view->Scene().Initializations, before + 1);  // re-initialised

  // Set before saving, so that the loading side can show whether the setting reached the centre
  // lines.
  view->DisplayManager()->SetUseSmoothing(true);
  const std::string text = Saved(*view);
  EXPECT_NE(text.find("<CenterLines><CenterLine Name=\"Pile 1\"/></CenterLines>"), std::string::npos);
  auto other = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  other->LoadFromXML(document.child("View"));
  const auto& loaded = dynamic_cast<const test::FakeStructuralForcesCenterLinesList&>(
      *other->CenterLineVisualizationData().StructuralForcesCenterLines());
  EXPECT_EQ(loaded.Names(), std::vector<std::string>{"Pile 1"});
  // Smoothing was switched on in the saved view and not in this one, so the list can have it only
  // from the loaded settings.
  EXPECT_TRUE(loaded.LoadedSmoothing);
}

// The process-wide settings for the life of the guard (read from the test's registry).
class ScopedGlobalSettings {
public:
  // Ties the start and end of the settings to a scope, so a failed assertion in a test still ends
  // them.
  ScopedGlobalSettings() { TVistarRegistrySettingsInitializer::Initialize(); }
  ~ScopedGlobalSettings() { TVistarRegistrySettingsInitializer::Finalize(); }
  // Copying is ruled out because a second guard would finalise the same settings twice.
  ScopedGlobalSettings(const ScopedGlobalSettings&) = delete;
  ScopedGlobalSettings& operator=(const ScopedGlobalSettings&) = delete;
};

TEST_F(VisualizationDataTest, ANewViewAppliesTheGlobalDisplaySettings) {
  ScopedGlobalSettings settings;
  // Called for its effect, with the result dropped, before the nodes entity is asked for.
  FSetting.EntityModel().Root();
  TEntity* nodes = FSetting.EntityModel().NodesEntity();
  ASSERT_NE(nodes, nullptr);
  // The setting has to be in place before MakeView, since the view applies it while it is being
  // made.
  GlobalSettings()->SetDisplayNodes(false);
  auto hidden = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  EXPECT_EQ(hidden->VisibilityManager().Visibilities().GetTriState(nodes), TTriState::sFalse);
  GlobalSettings()->SetDisplayNodes(true);
  auto shown = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  // The shown case is read from the automatic states, while the hidden one above is read from the
  // visibilities.
  EXPECT_EQ(shown->VisibilityManager().AutomaticStates().GetTriState(nodes), TTriState::sTrue);
}

TEST_F(VisualizationDataTest, TheViewFollowsTheProjectsStepsUntilItGoes) {
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  // Notified in the order of a real step change, before and then after; together they leave the
  // view with a previous step.
  FSetting.Project().OnBeforeStepChange().Notify(&FSetting.Model(), 0, 1);
  FSetting.Project().OnStepChanged().Notify(&FSetting.Model(), 0, 1);
  EXPECT_TRUE(view->VisibilityManager().HasPreviousStep());
  // After this the project must hold no handler of the view, or the next notification would call
  // into a destroyed object.
  view.reset();
  FSetting.Project().OnStepChanged().Notify(&FSetting.Model(), 0, 2);  // nobody left to tell
}

TEST_F(VisualizationDataTest, SwitchingTheProjectMovesTheViewOver) {
  // Declared before the view, so it is destroyed after it and is still there when the view
  // detaches itself.
  test::FakeVisualizationProject second(test::FakeVisualizationProject::ModelKind::TwoTetrahedra);
  auto view = FSetting.MakeView(&FSetting.Catalogue()->Stress());
  view->SwitchProjectManager(&second);
  EXPECT_EQ(view->ProjectManager(), &second);
  EXPECT_EQ(view->DataModel(), second.GetDataModel());
  EXPECT_EQ(view->Visualization()->Project(), &second);
  // The view follows the second project's step changes only.
  EXPECT_EQ(FSetting.Project().OnStepChanged().ObjectHandlerCount(), 0);
  EXPECT_EQ(FSetting.Project().OnBeforeStepChange().ObjectHandlerCount(), 0);
  // Exactly one handler for each event: with none the view would miss step changes, with two it
  // would react twice.
  EXPECT_EQ(second.OnStepChanged().ObjectHandlerCount(), 1);
  EXPECT_EQ(second.OnBeforeStepChange().ObjectHandlerCount(), 1);
}

}  // namespace visualization_data_test
}  // namespace qvx
