// The automatic centre-line wizard without its widgets: the strategies and
// their command texts, the tabs by kind of view with the tool bar and the
// events, the criteria frame's materials and clusters (a cluster follows its
// material; what reaches the criteria object; two materials of one name kept
// apart), and the explorer of the project's automatic centre lines.
#include "features/forces/CenterLineWizard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/QvxCommandText.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/sections/CenterLine.h"
#include "features/sections/PlaneCrossSections.h"
#include "model/PhaseData.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/EntityRegistry.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/CalculationStage.h"
#include "visualization/scene/ObservablePlot.h"
#include "tests/support/ClusterEntityBox.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace center_line_wizard_test {

using namespace qvx::test;
using R = TQvxPointRec;

// --- strategies and the form ---------------------------------------------------------

TEST(CenterLineWizard, EachKindOfViewHasItsStrategyAndTabs) {
  ModelViewSetting setting;
  std::unique_ptr<TVisualizationDataModel> view = setting.MakeView(&setting.Catalogue()->TotalDisplacements());
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  TPhaseData phaseData;
  const TUniqueID own;
  QvxPtr<TCalculationPhase> phase =
      TCalculationPhase::Create(&manager, static_cast<TProjectManager*>(nullptr), &phaseData, own);
  auto criteria = TCenterLineCriteriaObject::Create(&manager);
  QvxPtr<TObservablePlot> plot = ModelViewSetting::MakeShadingsPlot(*view, &manager, 100, 100);
  const std::string plotText = InterpreterCommandText().ObjectToCommandText(plot.get());
  const std::string phaseText = InterpreterCommandText().ObjectToCommandText(phase.get());
  const std::string criteriaText = InterpreterCommandText().ObjectToCommandText(criteria.get());
  ASSERT_FALSE(phaseText.empty());
  ASSERT_FALSE(criteriaText.empty());

  const struct {
    TCenterLineWizardStrategyType Kind;
    bool Symmetry;
    std::vector<std::string> Tabs;
  } cases[] = {
      {cws2DVolume, false, {"Criteria", "", "Center lines"}},
      {cws3DCrossSection, false, {"Criteria", "", "Center lines"}},
      {cws3DVolume, true, {"Criteria", "Symmetry", "", "Center lines"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    TCenterLineWizardModel wizard(c.Kind);
    EXPECT_EQ(wizard.WizardStrategy().Kind(), c.Kind);
    EXPECT_EQ(wizard.WizardStrategy().AreSymmetryPlanesSupported(), c.Symmetry);
    std::vector<std::string> tabs;
    for (const auto& tab : wizard.Tabs()) {
      tabs.push_back(tab.Caption);
      EXPECT_EQ(tab.Separator, tab.Caption.empty());
    }
    EXPECT_EQ(tabs, c.Tabs);
    EXPECT_EQ(wizard.ActiveTab(), 0);
    const int last = static_cast<int>(c.Tabs.size()) - 1;
    EXPECT_EQ(wizard.TabIndex(TCenterLineWizardModel::tpCenterLines), last);
    EXPECT_EQ(wizard.TabIndex(TCenterLineWizardModel::tpSymmetry), c.Symmetry ? 1 : -1);
    // The separator and indices outside the strip cannot be chosen.
    EXPECT_FALSE(wizard.SetActiveTab(wizard.TabIndex(TCenterLineWizardModel::tpSeparator)));
    EXPECT_FALSE(wizard.SetActiveTab(last + 1));
    EXPECT_EQ(wizard.ActiveTab(), 0);

    // The volume views leave the plot out; the cross-section view names it first.
    const std::string volume = "_generate " + phaseText + " " + criteriaText;
    EXPECT_EQ(wizard.WizardStrategy().MakeGenerateCenterlineCommand(phase.get(), plot.get(), criteria.get()),
              c.Kind == cws3DCrossSection ? "_generate " + plotText + " " + phaseText + " " + criteriaText : volume);
  }
  EXPECT_EQ(MessageOf([] { CreateCenterLineWizardStrategy(static_cast<TCenterLineWizardStrategyType>(7)); }),
            "Fatal error: unexpected center line strategy type 7");
}

TEST(CenterLineWizard, DetectMovesToTheLinesAndTheToolBarIsATestFeature) {
  {
    TCenterLineWizardModel wizard(cws3DVolume);
    EXPECT_FALSE(wizard.ToolBarVisible());
    // Without a handler nothing happens.
    ASSERT_TRUE(wizard.SetActiveTab(1));
    wizard.Accept();
    EXPECT_EQ(wizard.ActiveTab(), 1);
    std::vector<std::string> events;
    wizard.OnAccept = [&] { events.push_back("accept on tab " + std::to_string(wizard.ActiveTab())); };
    wizard.OnClose = [&] { events.push_back("close"); };
    wizard.OnActiveTabChanged = [&](int ATab) { events.push_back("tab " + std::to_string(ATab)); };
    wizard.Accept();
    wizard.Close();
    EXPECT_EQ(events, (std::vector<std::string>{"accept on tab 1", "tab 3", "close"}));
    EXPECT_EQ(MessageOf([&] { wizard.LoadCriteria(); }), "Feature is under construction");
    EXPECT_EQ(MessageOf([&] { wizard.SaveCriteria(); }), "Feature is under construction");
  }
  ScopedToggles toggles;
  toggles.CreateToggleFile("TEST_AUTOMATIC_CENTERLINE_FEATURE");
  EXPECT_TRUE(TCenterLineWizardModel(cws2DVolume).ToolBarVisible());
}

// --- the criteria frame ---------------------------------------------------------------

std::vector<std::string> NamesOf(const std::vector<TMaterialClusterSelectionModel::TMaterialItem>& AItems) {
  std::vector<std::string> names;
  for (const auto& item : AItems) names.push_back(item.Name + (item.Checked ? "+" : ""));
  return names;
}
// "<number><+ ticked><! enabled>" per cluster.
std::vector<std::string> StatesOf(const std::vector<TMaterialClusterSelectionModel::TClusterItem>& AItems) {
  std::vector<std::string> states;
  for (const auto& item : AItems)
    states.push_back(std::to_string(item.Number) + (item.Checked ? "+" : "") + (item.Enabled ? "!" : ""));
  return states;
}

TEST(CenterLineWizard, AClusterIsTickedAndEnabledExactlyWhenItsMaterialIs) {
  TClusterEntityBox box({"Soil", "Pile 1", "Pile 2"}, TClusterEntityBox::TwoPiles);
  TMaterialClusterSelectionModel frame(box.Model.get(), box.ProxySource());
  EXPECT_EQ(MessageOf([&] { frame.CriteriaObject(); }), "criteria object is not assigned");
  auto criteria = TCenterLineCriteriaObject::CreateWith(&box.Manager, box.Model.get());
  criteria->MaterialsXNames() = {"Pile 2"};
  criteria->ClustersIDs() = {3};
  int changes = 0;
  frame.OnChanged = [&] { ++changes; };
  frame.SetCriteriaObject(criteria.get());
  // Filled with nothing ticked, whatever the object holds; clusters disabled.
  EXPECT_EQ(NamesOf(frame.Materials()), (std::vector<std::string>{"Soil", "Pile 1", "Pile 2"}));
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(frame.Clusters()[0].Name, box.Proxies[0]->Entity()->Name());
  EXPECT_EQ(changes, 1);

  frame.SetMaterialChecked(1, true);
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1", "2+!", "3"}));
  // A disabled cluster cannot be ticked; an enabled one can be unticked.
  frame.SetClusterChecked(2, true);
  frame.SetClusterChecked(1, false);
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1", "2!", "3"}));
  frame.SetClusterChecked(1, true);

  // Without "Specify clusters" the object gets no clusters.
  EXPECT_EQ(frame.CriteriaObject(), criteria.get());
  EXPECT_EQ(criteria->MaterialsXNames(), (std::vector<std::string>{"Pile 1"}));
  EXPECT_TRUE(criteria->ClustersIDs().empty());
  frame.SetSpecifyClusters(true);
  frame.SetMaterialChecked(2, true);
  frame.CriteriaObject();
  EXPECT_EQ(criteria->MaterialsXNames(), (std::vector<std::string>{"Pile 1", "Pile 2"}));
  EXPECT_EQ(criteria->ClustersIDs(), (std::vector<std::int32_t>{2, 3}));

  // Unticking a material unticks and disables its clusters, with "Specify clusters" ticked too.
  frame.SetMaterialChecked(1, false);
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1", "2", "3+!"}));
  frame.CriteriaObject();
  EXPECT_EQ(criteria->ClustersIDs(), (std::vector<std::int32_t>{3}));

  // The space key: the focused item and the other selected ones change together;
  // disabled clusters stay.
  frame.ToggleMaterials(0, {0, 1});
  EXPECT_EQ(NamesOf(frame.Materials()), (std::vector<std::string>{"Soil+", "Pile 1+", "Pile 2+"}));
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1+!", "2+!", "3+!"}));
  frame.SetMaterialChecked(2, false);
  frame.ToggleClusters(0, {0, 1, 2});
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1!", "2!", "3"}));
  frame.ToggleClusters(5, {0});
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1!", "2!", "3"}));

  // A second assignment starts again.
  frame.SetCriteriaObject(criteria.get());
  EXPECT_EQ(NamesOf(frame.Materials()), (std::vector<std::string>{"Soil", "Pile 1", "Pile 2"}));
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(CenterLineWizard, TwoMaterialsOfOneNameKeepTheirOwnClusters) {
  TClusterEntityBox box({"Soil", "Pile", "Pile"}, TClusterEntityBox::TwoPiles);
  TMaterialClusterSelectionModel frame(box.Model.get(), box.ProxySource());
  auto criteria = TCenterLineCriteriaObject::CreateWith(&box.Manager, box.Model.get());
  frame.SetCriteriaObject(criteria.get());
  ASSERT_EQ(frame.Materials().size(), 3u);
  frame.SetMaterialChecked(2, true);
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1", "2", "3+!"}));
  frame.SetMaterialChecked(1, true);
  frame.SetMaterialChecked(2, false);
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1", "2+!", "3"}));
}

TEST(CenterLineWizard, WithACrossSectionOnlyTheClustersItCutsAreOffered) {
  TClusterEntityBox box({"Soil", "Pile 1", "Pile 2"}, TClusterEntityBox::TwoPiles);
  TMaterialClusterSelectionModel frame(box.Model.get(), box.ProxySource());
  // The vertical plane x = 0.5 cuts the soil and pile 1 only.
  TFreeMeshCrossSection cut(box.Model.get(), 0, {0.5, 0, 0}, {0.5, 1, 0}, {0.5, 0, 1}, nullptr);
  frame.SetCrossSection(&cut);
  auto criteria = TCenterLineCriteriaObject::CreateWith(&box.Manager, box.Model.get());
  frame.SetCriteriaObject(criteria.get());
  EXPECT_EQ(StatesOf(frame.Clusters()), (std::vector<std::string>{"1", "2"}));
}

// --- the centre-lines explorer --------------------------------------------------------

TEST(CenterLineWizard, TheExplorerListsTheAutomaticLinesAndShowsThemThroughCommands) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  auto lines = TObservableCenterLines::CreateWith(&manager, true, nullptr, true);
  TQvxPointRecList points;
  points.Add(R{0, 0, 0});
  points.Add(R{0, 0, 1});
  const auto add = [&](TCenterLineType AType) {
    TCenterLine* line = TCenterLine::CreateWith(&manager, AType, points, {}).release();
    lines->Add(line);
    return line;
  };
  TCenterLine* first = add(TCenterLineType::cltAutomatic);
  add(TCenterLineType::cltManual);
  RecordingInterpreter interpreter;
  auto explorer = std::make_unique<TCenterLinesModelExplorer>(lines.get(), &interpreter);
  const auto texts = [&] {
    std::vector<std::string> shown;
    for (TExplorerNode* node : explorer->AllNodes())
      shown.push_back(explorer->NodeText(*node) + " " + std::to_string(explorer->NodeCheckImageIndex(*node)) + " " +
                      std::to_string(explorer->NodeImageIndex(*node)));
    return shown;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"Automatic -1 16", first->GetName() + " 2 16"}));

  // Lines added and deleted while it is open appear and go at once.
  int resets = 0;
  explorer->OnReset = [&] { ++resets; };
  TCenterLine* second = add(TCenterLineType::cltAutomatic);
  second->SetIsVisible(false);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"Automatic -1 16", first->GetName() + " 2 16", second->GetName() + " 0 16"}));
  lines->Remove(first);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Automatic -1 16", second->GetName() + " 0 16"}));

  // Ticking runs one "set" of the line's visibility; the text node has no box.
  std::vector<TExplorerNode*> nodes = explorer->AllNodes();
  explorer->ClickCheckBox(*nodes[0]);
  EXPECT_TRUE(interpreter.Interpreted.empty());
  explorer->ClickCheckBox(*nodes[1]);
  EXPECT_EQ(interpreter.Interpreted, (std::vector<std::string>{"_set " + second->GetName() + ".Visible True"}));

  // Gone, the explorer no longer follows the list.
  explorer.reset();
  add(TCenterLineType::cltAutomatic);

  // A list freed first (its project closed before the wizard): the explorer lets go of it, shows no lines
  // and is freed without touching it.
  explorer = std::make_unique<TCenterLinesModelExplorer>(lines.get(), &interpreter);
  lines.reset();
  EXPECT_EQ(explorer->CenterLines(), nullptr);
  explorer->Rebuild();
  EXPECT_EQ(texts(), (std::vector<std::string>{"Automatic -1 16"}));
  explorer.reset();
}

}  // namespace center_line_wizard_test
}  // namespace qvx
