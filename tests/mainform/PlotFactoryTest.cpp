/*
 * Runs the scripting plot factory of an open sample project against real windows: plots for
 * structures, plots for line and plane sections, and the removal of a plot. The factory opens
 * views through hooks reached by PlotFactoryViews(), and reads section points through an object
 * that a replaceable maker supplies. The tests swap both, so a plain model view answers each
 * request and the text given to the points can be read back. Hooks and maker outlive a single
 * fixture, so each swap is undone before later code relies on the former ones.
 */
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "runtime/Exceptions.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/PlotFactory.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/ViewFactory.h"

namespace qvx {
namespace plot_factory_test {

// Cross-section points that remember the text they were read from.
struct TextPoints : TCrossSectionPoints_Virtual {
  // Keeps a reference, not a copy: the points object belongs to whoever called the maker, and the
  // texts must still be readable once it is gone. The vector has to outlive it.
  explicit TextPoints(std::vector<std::string>& ATexts) : Texts(ATexts) {}
  void FromString(const std::string& AText) override { Texts.push_back(AText); }
  std::vector<std::string>& Texts;
};

// Swaps one of the factory's view hooks for the test's life.
template <class THook>
struct ScopedHook {
  // The exchange installs the new hook and hands the former one to Previous in one step; the
  // callable is converted to the hook's own type first.
  template <class F>
  ScopedHook(THook& AHook, F AValue) : Hook(AHook), Previous(std::exchange(AHook, THook(std::move(AValue)))) {}
  // Runs on an early return too, so a failed ASSERT in the test still puts the former hook back.
  ~ScopedHook() { Hook = std::move(Previous); }
  THook& Hook;
  THook Previous;
};

class PlotFactoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
  static std::int32_t ListCount(test::MainWindowFixture& AFixture) {
    return dynamic_cast<TVistarViewList*>(AFixture.Project()->ViewList())->Count();
  }
  // Picks the first interpreter object whose dynamic type is a plot factory, null when the project
  // registers none.
  static TPlotFactory* FactoryOf(TVistarProjectManager& AProject) {
    for (TQvxObject* object : AProject.InterpreterObjects())
      if (auto* factory = dynamic_cast<TPlotFactory*>(object)) return factory;
    return nullptr;
  }
};

TEST_F(PlotFactoryTest, EachStructuresPlotIsItsOwnWindowsAndNoneIsAnError) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TPlotFactory* factory = FactoryOf(*f.Project());
  ASSERT_NE(factory, nullptr);
  // The box has no structures: no window, an error.
  EXPECT_THROW(factory->CreateStructurePlot({}), Exception);
  // A view factory that always makes a window: each request answers the plot of its own new window.
  ScopedHook<decltype(TPlotFactoryViews::AddStructuresView)> hook(
      PlotFactoryViews().AddStructuresView,
      [](TVistarProjectManager& AProject, TDisplayManager*) { return TViewFactory::AddModelView(&AProject, nullptr); });
  TObservablePlot_Virtual* first = factory->CreateStructurePlot({});
  TObservablePlot_Virtual* second = factory->CreateStructurePlot({});
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second, f.Project()->Plots()->Last());
  // Looked up by its view data, the first plot is found although the second is now the newest.
  EXPECT_EQ(f.Project()->GetPlotFromVisualizationData(first->ViewData()), first);
}

TEST_F(PlotFactoryTest, LineSectionsTakeTheFormOfTheParentsDimension) {
  for (sample::TSampleKind kind : {sample::TSampleKind::skBox, sample::TSampleKind::skStrip}) {
    test::MainWindowFixture f(kind);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    TPlotFactory* factory = FactoryOf(*f.Project());
    std::vector<std::string> texts;
    TCrossSectionPointsMaker previous =
        SetCrossSectionPointsMaker([&texts] { return std::make_unique<TextPoints>(texts); });
    // The count is checked first, so Last() is not asked of an empty list.
    TObservablePlot_Virtual* parent =
        f.Project()->Plots()->Count() ? dynamic_cast<TObservablePlot_Virtual*>(f.Project()->Plots()->Last()) : nullptr;
    ASSERT_NE(parent, nullptr);
    int sections = 0;
    {
      // The inner scope ends this hook before the last request below, which therefore meets the
      // former hook.
      ScopedHook<decltype(TPlotFactoryViews::AddCrossSectionView)> hook(
          PlotFactoryViews().AddCrossSectionView,
          [&](TVistarProjectManager& AProject, TDisplayManager*, TStateManager* AParent,
              const TCrossSectionPoints_Virtual&) -> std::int32_t {
            EXPECT_NE(AParent, nullptr);
            ++sections;
            // An index of zero or more reports a view, -1 a refusal.
            return TViewFactory::AddModelView(&AProject, nullptr) ? 0 : -1;
          });
      TObservablePlot_Virtual* section = factory->CreateLineCrossSectionPlot(parent, {0, 0, 0}, {2.5, 0, 0.125});
      EXPECT_NE(section, nullptr);
      EXPECT_NE(section, parent);
      factory->CreatePlaneCrossSectionPlot(parent, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    ASSERT_EQ(texts.size(), 2u);
    // The same two points give a different leading word by sample: cst3DLine for the box, cst2D
    // for the strip. The plane's text below is cstFree for both.
    EXPECT_EQ(texts[0], kind == sample::TSampleKind::skBox ? "cst3DLine 0 0 0 2.5 0 0.125" : "cst2D 0 0 0 2.5 0 0.125");
    EXPECT_EQ(texts[1], "cstFree 0 0 0 1 0 0 0 1 0");
    EXPECT_EQ(sections, 2);
    // A section the view factory refuses gives none, without an error.
    EXPECT_EQ(factory->CreateLineCrossSectionPlot(parent, {0, 0, 0}, {1, 0, 0}), nullptr);
    SetCrossSectionPointsMaker(std::move(previous));
  }
}

TEST_F(PlotFactoryTest, AClosedPlotIsGoneAfterTheNextMessage) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TPlotFactory* factory = FactoryOf(*f.Project());
  ASSERT_TRUE(TViewFactory::AddModelView(f.Project(), nullptr));
  auto* plot = dynamic_cast<TObservablePlot_Virtual*>(f.Project()->Plots()->Last());
  ASSERT_NE(plot, nullptr);
  const std::int32_t views = ListCount(f);
  // The removal waits for the event loop, so the count stays at its old value until RunEvents; the
  // plot pointer must not be used after that.
  factory->DestroyStructurePlot(plot);
  // Still there for a command that asks right after.
  EXPECT_EQ(ListCount(f), views);
  f.RunEvents();
  EXPECT_EQ(ListCount(f), views - 1);
  TObservablePlot_Virtual* stranger = nullptr;
  EXPECT_THROW(factory->DestroyStructurePlot(stranger), Exception);
}

}  // namespace plot_factory_test
}  // namespace qvx
