// The renderer's frame without any graphics: which record renderers a frame
// makes, keeps, clears and frees for which change bits, how records are
// batched into renderers, the draw pass by quality, visualization items,
// ownership, and what a failing factory leaves behind.
#include "visualization/rendering/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <csignal>

#include "tests/support/FakeRenderers.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RenderFixtures.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationItems.h"

namespace qvx {
namespace renderer_test {

using test::TRendererLog;

// The entries of the log that start with APrefix, in order.
std::vector<std::string> Entries(const TRendererLog& ALog, const std::string& APrefix) {
  std::vector<std::string> found;
  for (const std::string& entry : ALog)
    if (entry.rfind(APrefix, 0) == 0) found.push_back(entry);
  return found;
}

// Kinds of the main list's renderers, by their layers' names: "Line@layerMain".
std::vector<std::string> Renderers(const TRenderer& ARenderer) {
  std::vector<std::string> kinds;
  for (const TPlotRecRendererPtr& renderer : ARenderer.PlotRecRendererList()) {
    const auto& logging = static_cast<const test::TLoggingPlotRecRenderer&>(*renderer);
    kinds.push_back(logging.Kind().substr(8) + "@" + std::string(EnumName(renderer->Layer())) + "#" +
                    std::to_string(renderer->PlotRecList().Count()));
  }
  return kinds;
}

// An item whose records are lines, as many as asked.
class TLineItem : public TVisualizationItem {
public:
  explicit TLineItem(int ALines) : TVisualizationItem(nullptr, nullptr), FLines(ALines) {}
  std::string ClassName() const override { return "TLineItem"; }

protected:
  void BuildPlotRecs() override {
    TPlotData scratch;
    test::AddRecords(scratch, std::string(static_cast<std::size_t>(FLines), 'L'), TPlotRecLayer::layerMain);
    auto& layer = scratch.GetPlotElementList(TPlotRecLayer::layerMain);
    while (layer.Count() > 0) PlotRecList().Add(layer.ExtractAt(0));
  }

private:
  int FLines;
};

class RendererTest : public testing::Test {
protected:
  RendererTest() {
    FRenderer.SetPlotData(&FData);
    test::AddRecords(FData, "LL", TPlotRecLayer::layerMaterial);
    test::AddRecords(FData, "TP", TPlotRecLayer::layerMain);
    test::AddRecords(FData, "S", TPlotRecLayer::layerSelection);
    test::AddRecords(FData, "L", TPlotRecLayer::layerTopMost);
  }

  void Frame(TVisChangeModesSet ABits) {
    FRenderer.Prepare(ABits);
    FRenderer.Render();
  }

  std::shared_ptr<TRendererLog> FLog = std::make_shared<TRendererLog>();
  TPlotData FData;
  TVisualizationItems FItems;
  test::TFakeFactoryRenderer FRenderer{FLog, &FItems};
};

TEST_F(RendererTest, TheFirstFrameAssignsEveryLayerInLayerOrderWhateverTheBits) {
  FRenderer.Prepare({TVisChangeModes::vcmCameraChanged});
  FRenderer.Render();
  EXPECT_EQ(Renderers(FRenderer),
            (std::vector<std::string>{"Line@layerMaterial#2", "Triangle@layerMain#1", "Pipe@layerMain#1",
                                      "PipeSelected@layerSelection#1", "Line@layerTopMost#1"}));
  EXPECT_EQ(Entries(*FLog, "RenderNormal").size(), 5u);
  EXPECT_EQ(FRenderer.VisChangeModesSet(), TVisChangeModesSet());
}

// Which bits rebuild what: renderers made again, records of the layer dropped,
// and the order the main list draws in afterwards.
TEST_F(RendererTest, ChangeBitsRebuildOnlyTheLayersTheyName) {
  struct Case {
    TVisChangeModesSet Bits;
    std::size_t Made;  // renderers made by the second frame
    std::vector<std::string> Order;
  };
  const std::vector<std::string> layered = {"Line@layerMaterial#2", "Triangle@layerMain#1", "Pipe@layerMain#1",
                                            "PipeSelected@layerSelection#1", "Line@layerTopMost#1"};
  const Case cases[] = {
      {{}, 0, layered},
      {{TVisChangeModes::vcmCameraChanged}, 0, layered},
      {{TVisChangeModes::vcmAllChanged}, 5, layered},
      // The selection layer is appended after the topmost one until the next full rebuild.
      {{TVisChangeModes::vcmSelectionChanged},
       1,
       {"Line@layerMaterial#2", "Triangle@layerMain#1", "Pipe@layerMain#1", "Line@layerTopMost#1",
        "PipeSelected@layerSelection#1"}},
      {{TVisChangeModes::vcmCrossSectionChanged}, 0, layered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bits.Raw());
    FLog->clear();
    FRenderer.Prepare({TVisChangeModes::vcmAllChanged});
    FData.GetPlotElementList(TPlotRecLayer::layerMaterial).Clear();
    test::AddRecords(FData, "LL", TPlotRecLayer::layerMaterial);
    test::AddRecords(FData, "TP", TPlotRecLayer::layerMain);
    test::AddRecords(FData, "S", TPlotRecLayer::layerSelection);
    test::AddRecords(FData, "L", TPlotRecLayer::layerTopMost);
    FRenderer.Render();
    FLog->clear();
    FRenderer.Prepare(c.Bits);
    // The scene builder refills what Prepare emptied.
    if (FData.GetPlotElementList(TPlotRecLayer::layerMaterial).Count() == 0) {
      test::AddRecords(FData, "LL", TPlotRecLayer::layerMaterial);
      test::AddRecords(FData, "TP", TPlotRecLayer::layerMain);
      test::AddRecords(FData, "L", TPlotRecLayer::layerTopMost);
    }
    if (FData.GetPlotElementList(TPlotRecLayer::layerSelection).Count() == 0)
      test::AddRecords(FData, "S", TPlotRecLayer::layerSelection);
    FRenderer.Render();
    EXPECT_EQ(Entries(*FLog, "GetRenderer").size(), c.Made);
    EXPECT_EQ(Renderers(FRenderer), c.Order);
    EXPECT_EQ(FRenderer.GetPlotRecCount(), 6);
  }
}

TEST_F(RendererTest, APartialChangeClearsAndFreesTheLayersRenderersFromTheLast) {
  test::AddRecords(FData, "LTS", TPlotRecLayer::layerSelection);
  Frame({});
  FLog->clear();
  FRenderer.Prepare({TVisChangeModes::vcmSelectionChanged});
  EXPECT_EQ(FData.GetPlotElementList(TPlotRecLayer::layerSelection).Count(), 0);
  // The layer's records S, L, T, S went to three renderers (the second S joined the first);
  // they go from the last to the first, each cleared by the layer's Clear and again as it is freed.
  const std::vector<std::string> frees = Entries(*FLog, "Free");
  EXPECT_EQ(frees,
            (std::vector<std::string>{"Free TPlotRecTriangle", "Free TPlotRecLine", "Free TPlotRecPipeSelected"}));
  EXPECT_EQ(Entries(*FLog, "Clear TPlotRec").size(), 3u + 3u);
}

TEST_F(RendererTest, ARecordGoesToOneOfTheLastThreeRenderersOrToANewOne) {
  FRenderer.Prepare({TVisChangeModes::vcmAllChanged});
  // The line after T, P and S finds them at the end: a new line renderer, though
  // the first one would take it; the next line joins that new one.
  test::AddRecords(FData, "LLTPSLL", TPlotRecLayer::layerMaterial);
  FRenderer.Render();
  EXPECT_EQ(Renderers(FRenderer),
            (std::vector<std::string>{"Line@layerMaterial#2", "Triangle@layerMaterial#1", "Pipe@layerMaterial#1",
                                      "PipeSelected@layerMaterial#1", "Line@layerMaterial#2"}));
  EXPECT_EQ(Entries(*FLog, "GetRenderer").size(), 5u);
}

TEST_F(RendererTest, ZoomClearsOnlyTheZoomDependentRenderers) {
  FRenderer.SetZoomDependent(true);
  Frame({});
  FLog->clear();
  FRenderer.Prepare({TVisChangeModes::vcmZoomChanged});
  EXPECT_EQ(Entries(*FLog, "Clear ").size(), 5u);
  EXPECT_EQ(Entries(*FLog, "Free").size(), 0u);
}

TEST_F(RendererTest, TheQualityPicksThePassAndTheHook) {
  struct Case {
    TRenderQuality Quality;
    std::string Pass;
    std::vector<std::string> Hooks;
  };
  const Case cases[] = {{TRenderQuality::rqPicking, "RenderSelect first", {"After picking"}},
                        {TRenderQuality::rqLower, "RenderQuick", {}},
                        {TRenderQuality::rqNormal, "RenderNormal", {"After"}},
                        {TRenderQuality::rqBetter, "RenderExport", {"After"}}};
  Frame({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Pass);
    FLog->clear();
    FRenderer.RenderSettings()->SetQuality(c.Quality);
    FRenderer.Render();
    EXPECT_EQ(Entries(*FLog, c.Pass + " ").size(), 5u);
    EXPECT_EQ(Entries(*FLog, "After"), c.Hooks);
  }
  FLog->clear();
  FRenderer.RenderSettings()->SetQuality(static_cast<TRenderQuality>(7));
  EXPECT_EQ(test::MessageOf([&] { FRenderer.Render(); }), "Unknown RenderQuality encountered: 7");
  EXPECT_EQ(Entries(*FLog, "Render").size(), 0u);
}

TEST_F(RendererTest, ItemsGetRenderersOfTheMainLayerAndAreDrawnAfterTheMainList) {
  auto* shown = new TLineItem(2);
  auto* hidden = new TLineItem(1);
  FItems.Add(shown);
  FItems.Add(hidden);
  hidden->SetIsVisible(false);
  shown->VisualizeData();
  hidden->VisualizeData();
  Frame({});
  ASSERT_NE(FRenderer.ItemRenderers(shown), nullptr);
  ASSERT_NE(FRenderer.ItemRenderers(hidden), nullptr);
  EXPECT_EQ((*FRenderer.ItemRenderers(shown))[0]->Layer(), TPlotRecLayer::layerMain);
  EXPECT_EQ((*FRenderer.ItemRenderers(shown))[0]->PlotRecList().Count(), 2);
  // Five main renderers and the shown item's one are drawn, each list followed by the hook.
  const std::vector<std::string> drawn = Entries(*FLog, "RenderNormal");
  EXPECT_EQ(drawn.size(), 6u);
  EXPECT_EQ(Entries(*FLog, "After").size(), 2u);
  EXPECT_EQ(FRenderer.GetPlotRecCount(), 6 + 3);

  // A changed item loses renderers and records in Prepare and gets new ones in Render.
  FLog->clear();
  shown->Invalidate();
  FRenderer.Prepare({});
  EXPECT_EQ(FRenderer.ItemRenderers(shown), nullptr);
  EXPECT_EQ(shown->PlotRecCount(), 0);
  EXPECT_NE(FRenderer.ItemRenderers(hidden), nullptr);
  shown->VisualizeData();
  FRenderer.Render();
  EXPECT_EQ(Entries(*FLog, "GetRenderer").size(), 1u);
  ASSERT_NE(FRenderer.ItemRenderers(shown), nullptr);
}

TEST_F(RendererTest, AFailingFactoryLeavesNothingHalfAssignedAndTheNextRenderRepeats) {
  Frame({});
  FLog->clear();
  FRenderer.Prepare({TVisChangeModes::vcmAllChanged});
  test::AddRecords(FData, "LLTP", TPlotRecLayer::layerMaterial);
  test::AddRecords(FData, "L", TPlotRecLayer::layerTopMost);
  FRenderer.SetFailAt(2);
  EXPECT_EQ(test::MessageOf([&] { FRenderer.Render(); }), "no renderer for this record");
  EXPECT_TRUE(FRenderer.VisChangeModesSet().Contains(TVisChangeModes::vcmAllChanged));
  FRenderer.SetFailAt(0);
  FRenderer.Render();
  // Every record is filed once.
  int filed = 0;
  for (const TPlotRecRendererPtr& renderer : FRenderer.PlotRecRendererList()) filed += renderer->PlotRecList().Count();
  EXPECT_EQ(filed, FRenderer.GetPlotRecCount());
  EXPECT_EQ(Renderers(FRenderer), (std::vector<std::string>{"Line@layerMaterial#2", "Triangle@layerMaterial#1",
                                                            "Pipe@layerMaterial#1", "Line@layerTopMost#1"}));
}

TEST_F(RendererTest, SettingsOwnedByOthersOutliveTheRendererAndOnDestroyedComesFirst) {
  TPlotWorldGimbleLock world(nullptr);
  auto log = std::make_shared<TRendererLog>();
  std::vector<std::string> seenAtDestruction;
  {
    test::TFakeFactoryRenderer renderer(log);
    renderer.SetPlotData(&FData);
    renderer.SetPlotWorld(&world);
    renderer.Render();
    renderer.OnDestroyed().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([&] { seenAtDestruction = *log; }));
  }
  EXPECT_TRUE(Entries(seenAtDestruction, "Free").empty());
  EXPECT_EQ(Entries(*log, "Free").size(), 5u);
  world.SetChanged(true);  // alive
  EXPECT_TRUE(world.Changed());
}

TEST_F(RendererTest, PicksWithoutHitsGiveAnEmptyListAndTheEnumerableRunsThroughTheLayers) {
  const std::unique_ptr<TPlotRecList> picked = FRenderer.PlotRecsAt(1, 1, 3);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->Count(), 0);
  std::vector<std::string> classes;
  const std::unique_ptr<TFlattener> records = FRenderer.CreatePlotRecsEnumerable();
  for (TPlotRec* record : *records) classes.push_back(record->ClassName());
  EXPECT_EQ(classes, (std::vector<std::string>{"TPlotRecLine", "TPlotRecLine", "TPlotRecTriangle", "TPlotRecPipe",
                                               "TPlotRecPipeSelected", "TPlotRecLine"}));
  test::TFakeFactoryRenderer empty(FLog);
  const std::unique_ptr<TFlattener> none = empty.CreatePlotRecsEnumerable();
  EXPECT_TRUE(none->begin() == none->end());
}

// A record renderer that divides by zero while it draws.
class TDividingRenderer : public TBasePlotRecRenderer {
public:
  std::string ClassName() const override { return "TDividingRenderer"; }
  void RenderNormal() override {
    volatile double zero = 0;
    Result = 1 / zero;
  }
  double Result = 0;
};

class TDividingRendererOwner : public test::TFakeFactoryRenderer {
public:
  using test::TFakeFactoryRenderer::TFakeFactoryRenderer;

protected:
  std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override {
    struct Factory : TPlotRecRendererFactoryAbs {
      TPlotRecRendererPtr GetRenderer(const TPlotRec*) override { return TPlotRecRendererPtr(new TDividingRenderer); }
    };
    return std::make_unique<Factory>();
  }
};

TEST_F(RendererTest, FloatingPointTrapsAreMaskedWhileDrawingAndRestoredAfter) {
  TDividingRendererOwner renderer(FLog);
  renderer.SetPlotData(&FData);
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_DIVBYZERO);
  renderer.Prepare({});
  renderer.Render();  // would end the process with SIGFPE unmasked
  const int enabled = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(enabled & FE_DIVBYZERO, FE_DIVBYZERO);
}

}  // namespace renderer_test
}  // namespace qvx
