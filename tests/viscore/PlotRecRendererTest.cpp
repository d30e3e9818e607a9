// Record renderers as the drawing layer builds on them (what the base does,
// how one is released), the output settings, and the renderer classes a view
// creates its renderer from.
#include "visualization/core/PlotRecRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeRenderers.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedOpenGLSupport.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RendererAbstract.h"

namespace qvx {
namespace plot_rec_renderer_test {

// A renderer that is freed through its base, as the drawing layer holds them.
class TCountingBase : public TBasePlotRecRenderer {
public:
  // Only a reference to the log is kept, and the destructor still writes to it. The vector must
  // therefore outlive the renderer.
  explicit TCountingBase(std::vector<std::string>& ALog) : FLog(ALog) {}

protected:
  // The destructor is protected, so outside code cannot delete the object through this class or
  // hold it by value. The entry in the log proves that a release through the base reaches the
  // derived destructor.
  ~TCountingBase() override { FLog.push_back("destroyed"); }

private:
  std::vector<std::string>& FLog;
};

TEST(PlotRecRendererTest, TheBaseDrawsNothingAndTakesNoFurtherRecords) {
  TPlotRecRendererPtr base(new TNullPlotRecRenderer);
  TPlotRecLine line;
  EXPECT_FALSE(base->IsZoomDepenant());
  // Refusing a record is only an answer to the caller. AddPlotRec below takes the same line
  // without asking, and takes it twice: the list does not drop duplicates, so its count is 2.
  EXPECT_FALSE(base->AcceptPlotRec(&line));
  base->RenderQuick();
  base->RenderNormal();
  base->RenderExport();
  base->RenderSelect(true);
  base->SetLayer(TPlotRecLayer::layerGeo);
  base->AddPlotRec(&line);
  base->AddPlotRec(&line);
  EXPECT_EQ(base->PlotRecList().Count(), 2);
  EXPECT_EQ(base->Layer(), TPlotRecLayer::layerGeo);
}

TEST(PlotRecRendererTest, ReleasingARendererClearsItsDataAndLeavesItsRecords) {
  // The log is shared with the factory, so it can still be read here after the renderer that wrote
  // to it has been freed.
  auto log = std::make_shared<test::TRendererLog>();
  test::TFakePlotRecRendererFactory factory(log);
  TPlotData data;
  TPlotRecLine* line = data.AddLine({0, 0, 0}, {1, 0, 0}, 1, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
  {
    // The pointer lives only in this inner block, and its release at the closing brace is what is
    // tested. Data and selection are cleared before the object is freed, in just that order.
    TPlotRecRendererPtr renderer = factory.GetRenderer(line);
    renderer->AddPlotRec(line);
    EXPECT_TRUE(renderer->AcceptPlotRec(line));
  }
  EXPECT_EQ(*log, (test::TRendererLog{"GetRenderer TPlotRecLine", "Clear TPlotRecLine", "ClearSelection TPlotRecLine",
                                      "Free TPlotRecLine"}));
  ASSERT_EQ(data.GetPlotElementList(TPlotRecLayer::layerMain).Count(), 1);
  // The renderer only borrowed the record: the plot data still lists the very same pointer after
  // the renderer has gone.
  EXPECT_EQ(data.GetPlotElementList(TPlotRecLayer::layerMain)[0], line);
  std::vector<std::string> destroyed;
  // Resetting the temporary pointer runs its deleter at once, so the log can be checked in the
  // next statement.
  TPlotRecRendererPtr(new TCountingBase(destroyed)).reset();
  EXPECT_EQ(destroyed, std::vector<std::string>{"destroyed"});
}

TEST(PlotRecRendererTest, OutputSettingsStartAtTheColourEntriesOfBackgroundAndLabels) {
  TPlotOutputSettings settings;
  EXPECT_EQ(settings.BackgroundColorIndex(), 0);
  EXPECT_EQ(settings.TextgroundColorIndex(), 50);
  EXPECT_EQ(settings.SmallestElement(), 0.0);
  EXPECT_FALSE(settings.IsCrossSecDisplayed());
  EXPECT_FALSE(settings.DrawAxes());

  // Each value set here differs from the default checked above, so a field that Assign left out
  // would keep its old value and fail.
  TPlotOutputSettings source;
  source.SetSmallestElement(0.25);
  source.SetIsCrossSecDisplayed(true);
  source.SetBackgroundColorIndex(7);
  source.SetTextgroundColorIndex(8);
  source.SetDrawAxes(true);
  settings.Assign(source);
  EXPECT_EQ(settings.SmallestElement(), 0.25);
  EXPECT_TRUE(settings.IsCrossSecDisplayed());
  EXPECT_EQ(settings.BackgroundColorIndex(), 7);
  EXPECT_EQ(settings.TextgroundColorIndex(), 8);
  EXPECT_TRUE(settings.DrawAxes());
}

TEST(PlotRecRendererTest, ViewsMakeTheirRendererFromTheRegisteredClass) {
  EXPECT_EQ(test::MessageOf([] { CreateRendererInstance("TNoSuchRenderer", nullptr, true, nullptr, nullptr); }),
            "No renderer class \"TNoSuchRenderer\" is registered.");
  // While this object lives, the name TOpenGLRenderer creates the recording class. It has to come
  // before CreateRendererInstance, which raises for a name that is not registered.
  test::ScopedRecordingRendererClass registered;
  // The owner is declared before the renderer so that it is destroyed after it.
  TObject owner;
  std::unique_ptr<TRenderer_Abstract> renderer =
      CreateRendererInstance("TOpenGLRenderer", &owner, false, nullptr, nullptr);
  auto* recording = dynamic_cast<test::TRecordingRenderer*>(renderer.get());
  ASSERT_NE(recording, nullptr);
  EXPECT_EQ(recording->Owner(), &owner);
  EXPECT_FALSE(recording->Is3D());

  recording->Prepare({TVisChangeModes::vcmSelectionChanged, TVisChangeModes::vcmZoomChanged});
  recording->Render();
  // SetWorldPoint and SetPicked plant the answers that ClientToWorld and PlotRecsAt give below,
  // whatever position is asked for. They are not themselves entered in the list of calls.
  recording->SetWorldPoint({1, 2, 3});
  TPlotRecLine line;
  recording->SetPicked({&line});
  EXPECT_EQ(recording->PlotRecsAt(3, 4, 2)->Count(), 1);
  EXPECT_EQ(recording->ClientToWorld(5, 6).Y, 2);
  EXPECT_EQ(recording->Calls(),
            (std::vector<std::string>{"Prepare 36", "Render", "PlotRecsAt 3 4 2", "ClientToWorld 5 6"}));
}

TEST(PlotRecRendererTest, ARendererFreesOnlyWhatItOwnsAndTellsOfItsEnd) {
  test::ScopedOpenGLSupport gl(test::MesaLikeFacts());
  // This world lives on the stack and is passed by address, so the renderer must only borrow it;
  // freeing it would be an error.
  TPlotWorldGimbleLockZTop viewWorld(nullptr);
  auto renderer = std::make_unique<test::TRecordingRenderer>();
  renderer->SetPlotWorld(&viewWorld);
  EXPECT_EQ(renderer->PlotWorld(), &viewWorld);
  // An owned clone replaces the view's world, and the view's world comes back.
  renderer->SetPlotWorld(viewWorld.Clone(nullptr));
  EXPECT_NE(renderer->PlotWorld(), &viewWorld);
  EXPECT_EQ(renderer->PlotWorld()->ClassName(), "TPlotWorldGimbleLockZTop");
  renderer->SetPlotWorld(&viewWorld);
  renderer->SetRenderSettings(std::make_unique<TOpenGLRenderSettings>());
  // The raw pointer is kept so that the settings can be handed back to the renderer that already
  // owns them. Freeing the old object before taking the new one would leave this pointer dangling.
  TOpenGLRenderSettings* owned = renderer->RenderSettings();
  renderer->SetRenderSettings(owned);  // the object it already owns stays alive
  EXPECT_EQ(renderer->RenderSettings(), owned);
  EXPECT_EQ(renderer->RenderSettings()->SymbolSize(), 0.01);

  int told = 0;
  renderer->OnDestroyed().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([&told] { ++told; }));
  // The handler runs during this reset, while the captured counter is still in scope, and it must
  // run exactly once.
  renderer.reset();
  EXPECT_EQ(told, 1);
  // The view's world still answers after the renderer's end, so it was not freed along with it.
  EXPECT_EQ(viewWorld.ClassName(), "TPlotWorldGimbleLockZTop");
}

}  // namespace plot_rec_renderer_test
}  // namespace qvx
