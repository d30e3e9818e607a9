// The page of printed and exported plots: where the plot image, the title, the
// legend and the rulers go, how the off-screen plot image is made, and printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "project/manager/QvxPlotFrame.h"
#include "runtime/Exceptions.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/TitleDrawer.h"

namespace qvx {
namespace plot_page_test {

using test::TCanvasOp;
using test::TRecordingCanvas;

class PlotPageTest : public ::testing::Test {
protected:
  std::unique_ptr<test::TTestVisualizationData> MakeShadedView() { return FSetting.MakeShadedView(); }
  const std::vector<test::TPictureRenderings::TRendering>& Renderings() {
    return FSetting.Renderers().Pictures().Renderings;
  }
  std::vector<TRect> Stretches(const TRecordingCanvas& ACanvas) const {
    std::vector<TRect> rects;
    for (const auto& call : ACanvas.OfKind(TCanvasOp::StretchDraw)) rects.push_back(call.Rect);
    return rects;
  }

  test::ViewSetting FSetting;
};

TEST_F(PlotPageTest, WithoutTitleLegendAndRulersThePlotCoversTheFrame) {
  auto view = MakeShadedView();
  TRecordingCanvas canvas;
  // The frame's area: left 20, lower edge 520, right 820, upper edge 20.
  view->DrawPlotPage(canvas, {20, 520, 820, 20}, 96, 1.0, false, false, false);
  EXPECT_EQ(Stretches(canvas), (std::vector<TRect>{{20, 20, 820, 520}}));
  EXPECT_TRUE(canvas.Texts().empty());

  // The off-screen renderer draws the view's plot data in the better quality,
  // with the print background, into a camera of its own sized to the picture.
  ASSERT_EQ(Renderings().size(), 1u);
  const auto& r = Renderings()[0];
  EXPECT_EQ(r.Width, 800);
  EXPECT_EQ(r.Height, 500);
  EXPECT_EQ(r.DrawingWidth, 800);
  EXPECT_EQ(r.DrawingHeight, 500);
  EXPECT_EQ(r.Quality, TRenderQuality::rqBetter);
  EXPECT_EQ(r.FontResolution, 96);
  EXPECT_DOUBLE_EQ(r.FontScale, 1.0);
  EXPECT_EQ(r.BackgroundColorIndex, clPrintBackground);
  EXPECT_EQ(r.PlotData, view->PlotData());
  EXPECT_NE(r.PlotWorld, view->PlotWorld());
  // The view's own camera and settings are left as they were.
  EXPECT_NE(view->PlotWorld()->DrawingWidth(), 800);
  EXPECT_EQ(view->Renderer()->RenderSettings()->Quality(), TRenderQuality::rqNormal);
}

TEST_F(PlotPageTest, AWideAreaStretchesAnImageOfAtMost2000Pixels) {
  auto view = MakeShadedView();
  TRecordingCanvas canvas;
  view->DrawPlotPage(canvas, {0, 1500, 3000, 0}, 150, 1.5, false, false, false);
  EXPECT_EQ(Stretches(canvas), (std::vector<TRect>{{0, 0, 3000, 1500}}));
  ASSERT_EQ(Renderings().size(), 1u);
  EXPECT_EQ(Renderings()[0].Width, 2000);
  EXPECT_EQ(Renderings()[0].Height, 1000);
  // Fonts shrink with the image: resolution 150 × 2/3, scale 1.5 × 2/3.
  EXPECT_EQ(Renderings()[0].FontResolution, 100);
  EXPECT_DOUBLE_EQ(Renderings()[0].FontScale, 1.0);
}

TEST_F(PlotPageTest, TitleLegendAndRulersTakeTheirMarginsAroundThePlot) {
  auto view = MakeShadedView();
  ASSERT_TRUE(view->DisplayManager()->CanDisplayLegend());
  TRecordingCanvas measure;
  measure.SetFontSize(8);
  const int titleHeight = view->TitleDrawer().CalculateHeight(measure);
  ASSERT_GT(titleHeight, 0);

  TRecordingCanvas canvas;
  const double scale = 2.0;  // rulers 140 and 80, legend 224 pixels
  view->DrawPlotPage(canvas, {10, 1010, 1510, 10}, 192, scale, true, true, true);
  const int imageWidth = 1500 - 224 - 140, imageHeight = 1000 - titleHeight - 80;
  EXPECT_EQ(Stretches(canvas), (std::vector<TRect>{{150, 90, 150 + imageWidth, 90 + imageHeight}}));
  ASSERT_EQ(Renderings().size(), 1u);
  EXPECT_EQ(Renderings()[0].Width, imageWidth);
  EXPECT_EQ(Renderings()[0].Height, imageHeight);

  // The title block sits at the bottom left of the legend; the legend right of
  // the plot and the rulers above and left of it draw inside their own strips.
  const std::vector<std::string> texts = canvas.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), view->TitleDrawer().TitleText()[0]), texts.end());
  bool legendDrawn = false, topRuler = false, leftRuler = false;
  for (const auto& call : canvas.Calls) {
    for (const TPoint& p : call.Points) {
      if (p.X >= 1510 - 224 && p.Y < 1010 - titleHeight) legendDrawn = true;
      if (p.Y < 90 && p.X >= 150) topRuler = true;
      if (p.X < 150 && p.Y >= 90) leftRuler = true;
    }
  }
  EXPECT_TRUE(legendDrawn);
  EXPECT_TRUE(topRuler);
  EXPECT_TRUE(leftRuler);
}

TEST_F(PlotPageTest, APageTooSmallGetsTitleLegendAndRulersButNoPlotImage) {
  auto view = MakeShadedView();
  struct Case {
    TRect area;  // left, lower edge, right, upper edge
    bool title, legend;
  };
  // Rulers of 70 and 40 pixels; the legend 112 pixels.
  for (const Case& c : {Case{{0, 240, 80, 0}, false, false},  // 10 pixels wide
                        Case{{0, 50, 600, 0}, false, false},  // 10 pixels high
                        Case{{0, 240, 192, 0}, false, true},  // 10 pixels beside the legend
                        Case{{0, 60, 60, 0}, true, true}}) {  // no room at all, not even for rulers
    SCOPED_TRACE(testing::Message() << c.area.Right << " x " << c.area.Top);
    TRecordingCanvas canvas;
    view->DrawPlotPage(canvas, c.area, 96, 1.0, c.title, c.legend, true);
    EXPECT_TRUE(Stretches(canvas).empty());
    if (!c.title) {
      EXPECT_FALSE(canvas.OfKind(TCanvasOp::Line).empty());  // the rulers
    } else {
      const std::vector<std::string> texts = canvas.Texts();
      EXPECT_NE(std::find(texts.begin(), texts.end(), view->TitleDrawer().TitleText()[0]), texts.end());
    }
  }
}

TEST_F(PlotPageTest, PrintingComposesALandscapePageAndRestoresThePrinterInEveryCase) {
  auto view = MakeShadedView();
  FSetting.Project().SetCurrentProjectDescription("Dam");
  test::TRecordingPlotFrame frame;
  TPrintRecord record;
  record.PrintTitle = true;
  record.PrintLegend = true;
  record.PrintCompanyLogo = true;
  record.PrintProjectDirectory = true;
  record.ProjectDescription = "Dam, final phase";
  {
    auto printer = std::make_shared<test::TRecordingPrinter>();
    test::ScopedPagePrinter scope(printer);
    view->PrintDisplay(TCopyDestination::cdPrinter, record);
    EXPECT_EQ(printer->Log, (std::vector<std::string>{"Orientation landscape", "Title Dam", "BeginDoc", "EndDoc",
                                                      "Orientation portrait"}));
    // Without a frame of the project the page gets the plain one.
    FSetting.Project().SetPlotFrame(&frame);
    record.PrintFrame = true;
    view->PrintToPrinter(record);
    FSetting.Project().SetPlotFrame(nullptr);
    record.PrintFrame = false;
    EXPECT_EQ(frame.Kinds, (std::vector<TFrameType>{TFrameType::ftPlotFrame}));
    EXPECT_EQ(frame.PrinterResolution(), 300);
    EXPECT_EQ(frame.PrinterPageWidth(), 3300);
    EXPECT_EQ(frame.PrinterPageHeight(), 2300);
    EXPECT_EQ(frame.ProjectDescription(), "Dam, final phase");
    EXPECT_TRUE(frame.PlotProjectDirectory());
    EXPECT_TRUE(frame.DoDrawCompanyLogo());
    // The page's frame keeps 0.7 cm at 300 pixels per inch (83 pixels) on each side.
    const auto stretches = Stretches(printer->PageCanvas);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].Left, 83);
    EXPECT_EQ(stretches[0].Top, 83);
    EXPECT_LT(stretches[0].Right, 3300 - 83);
    EXPECT_LT(stretches[0].Bottom, 2300 - 83);
  }
  {
    // A failure passes on; the document ends and the orientation is restored.
    auto printer = std::make_shared<test::TRecordingPrinter>();
    printer->FailBegin = true;
    test::ScopedPagePrinter scope(printer);
    EXPECT_THROW(view->PrintToPrinter(record), Exception);
    EXPECT_EQ(printer->Log.back(), "Orientation portrait");
    EXPECT_EQ(printer->Log[printer->Log.size() - 2], "EndDoc");
  }
  {
    // Lack of memory is told in an error box.
    test::ScopedPrompts prompts;
    auto printer = std::make_shared<test::TRecordingPrinter>();
    printer->OutOfMemory = true;
    test::ScopedPagePrinter scope(printer);
    view->PrintToPrinter(record);
    ASSERT_EQ(prompts.Service().Requests().size(), 1u);
    EXPECT_EQ(prompts.Service().Requests()[0].Text,
              "Not enough memory for printing please try again using a lower resolution.");
    EXPECT_EQ(prompts.Service().Requests()[0].Caption, "Error");
    EXPECT_EQ(printer->Log.back(), "Orientation portrait");
  }
  {
    test::ScopedPagePrinter none(nullptr);
    EXPECT_THROW(view->PrintToPrinter(record), Exception);
  }
}

// Metafiles do not exist on this platform: both destinations ask for the picture file, as the export does.
TEST_F(PlotPageTest, MetafileDestinationsAskForThePictureFile) {
  auto view = MakeShadedView();
  test::ScopedPrompts prompts;
  auto printer = std::make_shared<test::TRecordingPrinter>();
  test::ScopedPagePrinter scope(printer);
  TPrintRecord record;
  record.FontScaling = 150;
  for (const TCopyDestination destination : {TCopyDestination::cdWMFFile, TCopyDestination::cdEMFFile}) {
    test::ScopedSaveFileQuestion question("");  // cancelled: nothing drawn or written
    view->PrintDisplay(destination, record);
    ASSERT_EQ(question.Requests.size(), 1u);
    EXPECT_EQ(question.Requests[0].Title, "Export image");
  }
  EXPECT_TRUE(Renderings().empty());
  EXPECT_TRUE(printer->Log.empty());
  EXPECT_TRUE(prompts.Service().Requests().empty());
}

TEST_F(PlotPageTest, WithoutTheDrawingSideExportAndClipboardTellTheProblem) {
  // test_viscore has no picture maker: making the picture fails, and the user is told.
  auto view = MakeShadedView();
  test::ScopedPrompts prompts;
  TPrintRecord record;
  record.FontScaling = 150;
  view->CopyToClipboard(record);
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Text.rfind("Clipboard OSError No pictures can be made", 0), 0u)
      << prompts.Service().Requests()[0].Text;
  EXPECT_THROW(view->PlotToGraphic(record, 1800, 1250), Exception);
}

}  // namespace plot_page_test
}  // namespace qvx
