/*
 * Draws titled plot frames and table headers on a canvas that records each call, then compares
 * rectangles, texts, fonts and logo sizes with worked-out pixel values. A frame is made first,
 * then given its page through SetPlotFrameParameters or SetTableFrameParameters, and only then
 * drawn with DrawFrame or measured with GetPlotRect; both return the area left for the content.
 * Logos come from callbacks shared by the whole program, which a guard replaces for the length of
 * a test. The last test covers the equally shared switch that decides which frame class
 * MakePlotFrame creates.
 */
#include "ui/shell/TitledPlotFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/support/RecordingCanvas.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace titled_plot_frame_test {

using test::TCanvasOp;
using test::TRecordingCanvas;

// An A4 page at 600 pixels per inch.
constexpr int kA4Width = 4960;
constexpr int kA4Height = 7016;

// Logos of a given size for the life of the guard; counts the company logo's reads.
class ScopedLogos {
public:
  // A width of 0 or less makes the company callback return null, which is how a test asks for no
  // company logo. The product logos differ in proportion, 3:1 and 4:1, so a drawn width tells
  // which one was used.
  ScopedLogos(int ACompanyWidth, int ACompanyHeight) {
    auto company = ACompanyWidth > 0 ? std::make_shared<TRenderBitmap>(ACompanyWidth, ACompanyHeight) : nullptr;
    TPlotFrameLogos logos;
    // The callback counts through this, so the guard must stay in place for as long as its logos
    // are installed.
    logos.CompanyLogo = [this, company]() -> std::shared_ptr<const TRenderBitmap> {
      ++CompanyReads;
      return company;
    };
    logos.ProductLargeLogo = [] { return std::make_shared<TRenderBitmap>(300, 100); };
    logos.ProductMediumLogo = [] { return std::make_shared<TRenderBitmap>(200, 50); };
    // SetPlotFrameLogos hands back the logos it replaces. Keeping them lets guards nest, as long
    // as they end in reverse order.
    FPrevious = SetPlotFrameLogos(std::move(logos));
  }
  ~ScopedLogos() { SetPlotFrameLogos(std::move(FPrevious)); }
  int CompanyReads = 0;

private:
  TPlotFrameLogos FPrevious;
};

TQvxTitledPlotFrame MakeFrame(std::int32_t AStep = 7, std::string ACompany = "Corvane") {
  return TQvxTitledPlotFrame(std::move(ACompany), "dam.p3d", "/data/dam", "", "Viewer", 1, 2, 3, 4, AStep);
}

// Logos are the only things these tests expect to be stretched, so the rectangles found here are
// the logos drawn, in drawing order.
std::vector<TRect> Stretched(const TRecordingCanvas& ACanvas) {
  std::vector<TRect> out;
  for (const auto& call : ACanvas.OfKind(TCanvasOp::StretchDraw)) out.push_back(call.Rect);
  return out;
}

// Finds the first call that drew exactly this text, or null. The pointer leads into the canvas's
// own list, so use it before drawing more on that canvas.
const test::TCanvasCall* TextCall(const TRecordingCanvas& ACanvas, const std::string& AText) {
  for (const auto& call : ACanvas.Calls)
    if (call.Kind == TCanvasOp::Text && call.Text == AText) return &call;
  return nullptr;
}

// The margins fit 0.7 cm rounded to the nearest pixel: 600 × 0.7 / 2.54 is 165.4 and gives 165,
// while 300 pixels per inch give 82.7 and so 83. The right margin is a position measured from the
// left edge of the page, not a width.
TEST(TitledPlotFrameTest, MarginsAndPenFollowTheResolution) {
  struct Case {
    int Resolution;
    int Margin;
    int Pen;
  };
  for (const Case& c : {Case{600, 165, 4}, Case{96, 26, 0}, Case{300, 83, 2}}) {
    TRecordingCanvas canvas;
    auto frame = MakeFrame();
    frame.SetPlotFrameParameters("", false, 45000, c.Resolution, kA4Height, kA4Width, 24, &canvas);
    EXPECT_EQ(frame.LeftMargin(), c.Margin) << c.Resolution;
    EXPECT_EQ(frame.TopMargin(), c.Margin) << c.Resolution;
    EXPECT_EQ(frame.RightMargin(), kA4Width - c.Margin) << c.Resolution;
    EXPECT_EQ(canvas.GetPenWidth(), c.Pen) << c.Resolution;
  }
}

TEST(TitledPlotFrameTest, TheTitledFrameLeavesTheAreaAboveItsBlock) {
  // Without a company logo the test also does not depend on logos that other code may have
  // installed.
  ScopedLogos logos(0, 0);
  TRecordingCanvas canvas;
  auto frame = MakeFrame();
  frame.SetPlotFrameParameters("Phase 2", true, 45000, 600, kA4Height, kA4Width, 24, &canvas);
  // cm(0.5) = 118 and cm(2.7) = 638 at 600 pixels per inch; (left, lower edge, right, upper edge).
  const TRect plot = frame.DrawFrame(TFrameType::ftPlotFrame);
  EXPECT_EQ(plot, (TRect{165 + 118, kA4Height - 165 - 638, kA4Width - 165 - 118, 165 + 118}));
  EXPECT_EQ(frame.GetPlotRect(TFrameType::ftPlotFrame), plot);
  // The default frame has no title block, so its area reaches the margins on all four sides.
  EXPECT_EQ(frame.DrawFrame(TFrameType::ftDefaultPlotFrame), (TRect{165, kA4Height - 165, kA4Width - 165, 165}));

  const auto texts = canvas.Texts();
  for (const char* expected : {"Viewer Version 1.2.3.4", "/data/dam", "Project description", "Project filename", "Step",
                               "Date", "Company", "Phase 2", "dam.p3d", "7", "Corvane"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  // The outer frame at the margins, and the brush as it was.
  const auto rectangles = canvas.OfKind(TCanvasOp::Rectangle);
  ASSERT_FALSE(rectangles.empty());
  EXPECT_EQ(rectangles.front().Rect, (TRect{165, 165, kA4Width - 165, kA4Height - 165}));
  EXPECT_EQ(canvas.GetBrushStyle(), TBrushStyle::bsClear);
  // Values are 18 points, captions 7.
  EXPECT_EQ(TextCall(canvas, "dam.p3d")->FontHeight, 24);
  EXPECT_EQ(TextCall(canvas, "Date")->FontHeight, 9);
  EXPECT_TRUE(TextCall(canvas, "Date")->FontStyle.Contains(TFontStyle::fsItalic));
}

TEST(TitledPlotFrameTest, WithoutAStepOrFolderTheirTextsAreLeftOut) {
  ScopedLogos logos(0, 0);
  TRecordingCanvas canvas;
  auto frame = MakeFrame(-1);
  // The project name takes over the width of the missing step box: 0.5 and 0 here, against 0.4 and
  // 0.1 with a step.
  EXPECT_EQ(frame.ProjectNameBoxWidth(), 0.5);
  EXPECT_EQ(frame.StepBoxWidth(), 0);
  // MakeFrame still supplies the folder; the false passed here is what keeps it off the page.
  frame.SetPlotFrameParameters("", false, 45000, 600, kA4Height, kA4Width, 24, &canvas);
  frame.DrawFrame(TFrameType::ftPlotFrame);
  EXPECT_EQ(TextCall(canvas, "Step"), nullptr);
  EXPECT_EQ(TextCall(canvas, "/data/dam"), nullptr);
  // The box sizes come from the step the frame was made with.
  frame.SetStepNr(4);
  EXPECT_EQ(frame.ProjectNameBoxWidth(), 0.5);
  EXPECT_EQ(MakeFrame(0).ProjectNameBoxWidth(), 0.4);
  EXPECT_EQ(MakeFrame(0).StepBoxWidth(), 0.1);
}

TEST(TitledPlotFrameTest, LogosAreFittedIntoTheTitleBlock) {
  // cm(1) = 236, cm(2) = 472, cm(0.25) = 59 and cm(6.5) = 1535 at 600 pixels per inch.
  struct Case {
    int Width, Height;
    int DrawnWidth, DrawnHeight;
  };
  // The first logo is scaled to the full height of 472 and keeps its proportions. The second would
  // be only 24 wide at that height and is widened to 59, giving up its proportions. The third
  // would be far too wide, so the width is held at 1535 and the height follows as 1535 / 100,
  // about 15.
  for (const Case& c : {Case{50, 100, 236, 472}, Case{10, 200, 59, 472}, Case{1000, 10, 1535, 15}}) {
    ScopedLogos logos(c.Width, c.Height);
    TRecordingCanvas canvas;
    auto frame = MakeFrame();
    frame.SetDoDrawCompanyLogo(true);
    frame.SetPlotFrameParameters("", false, 45000, 600, kA4Height, kA4Width, 24, &canvas);
    frame.DrawFrame(TFrameType::ftPlotFrame);
    const auto drawn = Stretched(canvas);
    ASSERT_EQ(drawn.size(), 1u) << c.Width << "x" << c.Height;
    EXPECT_EQ(drawn[0].Right - drawn[0].Left, c.DrawnWidth) << c.Width << "x" << c.Height;
    // One pixel of tolerance leaves room for rounding of the scaled height.
    EXPECT_NEAR(drawn[0].Bottom - drawn[0].Top, c.DrawnHeight, 1) << c.Width << "x" << c.Height;
    // The logo starts a millimetre inside the margin: cm(0.1) is 23.6, so 24.
    EXPECT_EQ(drawn[0].Left, 165 + 24);
    // The logo box is the logo and a millimetre each side.
    EXPECT_NEAR(frame.LogoBoxWidth(), c.DrawnWidth / 236.0 + 0.2, 1e-9);
  }
}

TEST(TitledPlotFrameTest, TheCompanyLogoIsTakenAnewAndTheProductLogoStandsIn) {
  {
    ScopedLogos logos(100, 100);
    TRecordingCanvas canvas;
    auto frame = MakeFrame();
    frame.SetPlotFrameParameters("", false, 45000, 600, kA4Height, kA4Width, 24, &canvas);
    frame.DrawFrame(TFrameType::ftPlotFrame);
    EXPECT_TRUE(Stretched(canvas).empty()) << "no logo unless asked for";
    frame.SetDoDrawCompanyLogo(true);
    frame.DrawFrame(TFrameType::ftPlotFrame);
    frame.DrawFrame(TFrameType::ftPlotFrame);
    // One read for each of the two draws made after the switch was set, and none for the draw
    // before it. A logo kept from the first draw would leave the count at 1.
    EXPECT_EQ(logos.CompanyReads, 2);
  }
  ScopedLogos noCompany(0, 0);
  TRecordingCanvas canvas;
  auto frame = MakeFrame();
  frame.SetDoDrawCompanyLogo(true);
  frame.SetPlotFrameParameters("", false, 45000, 600, kA4Height, kA4Width, 24, &canvas);
  frame.DrawFrame(TFrameType::ftPlotFrame);
  const auto drawn = Stretched(canvas);
  ASSERT_EQ(drawn.size(), 1u);
  // The product logo, three times as wide as high.
  EXPECT_EQ(drawn[0].Right - drawn[0].Left, 1417);
}

TEST(TitledPlotFrameTest, LongTextsAreShortenedAndTheCompanyShrinks) {
  ScopedLogos logos(0, 0);
  TRecordingCanvas canvas;
  const std::string company(700, 'C');
  // At 700 characters the name is too wide even at the smallest size. It is still drawn whole, so
  // the font has a lower limit and the name is not cut.
  auto frame = MakeFrame(7, company);
  frame.SetPlotFrameParameters(std::string(400, 'd'), false, 45000, 600, kA4Height, kA4Width, 24, &canvas);
  frame.DrawFrame(TFrameType::ftPlotFrame);
  bool shortened = false;
  for (const std::string& text : canvas.Texts())
    if (text.size() > 4 && text.ends_with(" ...") && text.starts_with("ddd")) shortened = true;
  EXPECT_TRUE(shortened);
  // Six points at the canvas's 96 pixels per inch: 8 pixels.
  ASSERT_NE(TextCall(canvas, company), nullptr);
  EXPECT_EQ(TextCall(canvas, company)->FontHeight, 8);

  TRecordingCanvas measure;
  measure.SetFontHeight(10);  // six pixels a character
  // Six characters at six pixels fill the 36 exactly, and a text that just fits is left alone.
  EXPECT_EQ(TQvxTitledPlotFrame::ShortenText(measure, "abcdef", 36), "abcdef");
  // "ab ...M" is 42 wide: the first start after which the ellipsis no longer fits.
  EXPECT_EQ(TQvxTitledPlotFrame::ShortenText(measure, "abcdefg", 36), "ab ...");
  EXPECT_EQ(TQvxTitledPlotFrame::ShortenText(measure, "abcdefgh", 42), "abc ...");
  measure.SetFontSize(18);
  TQvxTitledPlotFrame::FitFontToWidth(measure, "Corvane", 1000);
  EXPECT_EQ(measure.GetFontSize(), 18) << "a name that fits keeps its size";
  TQvxTitledPlotFrame::FitFontToWidth(measure, "Corvane", 60);
  EXPECT_LT(measure.GetFontSize(), 18);
  // The fit leaves room for one more "M", so the name does not touch the edge of its box.
  EXPECT_LT(measure.TextWidth("CorvaneM"), 60);
}

// Measuring must leave no mark on the page and must keep the canvas attached, so that a following
// DrawFrame still draws on it. A logo is asked for and available here, so a stray draw would show
// up in the recorded calls.
TEST(TitledPlotFrameTest, GetPlotRectDrawsNothing) {
  ScopedLogos logos(100, 100);
  TRecordingCanvas canvas;
  auto frame = MakeFrame();
  frame.SetDoDrawCompanyLogo(true);
  frame.SetPlotFrameParameters("", true, 45000, 600, kA4Height, kA4Width, 24, &canvas);
  for (TFrameType type : {TFrameType::ftPlotFrame, TFrameType::ftTableFrame, TFrameType::ftDefaultPlotFrame})
    frame.GetPlotRect(type);
  EXPECT_TRUE(canvas.Calls.empty());
  EXPECT_EQ(frame.Canvas(), &canvas);
}

TEST(TitledPlotFrameTest, TheTableHeaderShowsTheProjectAndThePage) {
  ScopedLogos logos(0, 0);
  TRecordingCanvas canvas;
  auto frame = MakeFrame(-1);
  frame.SetTableFrameParameters(2.0, 3.0, "Phase 2", "Nodes", 1600, 2400, 45000, &canvas);
  frame.SetPageNumber(3);
  const TRect rect = frame.DrawFrame(TFrameType::ftTableFrame);
  // Heights in the header grow with the second factor: at 3.0 the table starts at 130 × 3 = 390,
  // below a box of 120 × 3 = 360.
  EXPECT_EQ(rect, (TRect{0, 390, 1600, 2400}));
  const auto texts = canvas.Texts();
  for (const std::string& expected :
       {std::string("Project description"), std::string(": Phase 2"), std::string(": Corvane"),
        std::string(": dam.p3d"), std::string("Output"), std::string(": Nodes"), std::string("Page : 3"),
        std::string("Viewer Version 1.2.3.4"), "Date : " + frame.DateText()})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Step"); }), 0);
  // The header box (pen 3), the product logo 36 × 3 high from (40, 6), the line under it.
  const auto rectangles = canvas.OfKind(TCanvasOp::Rectangle);
  ASSERT_EQ(rectangles.size(), 1u);
  EXPECT_EQ(rectangles[0].Rect, (TRect{0, 0, 1600, 360}));
  EXPECT_EQ(rectangles[0].PenWidth, 3);
  ASSERT_EQ(Stretched(canvas).size(), 1u);
  // The logo is 36 × 3 = 108 high and 432 wide, which is 4:1, so the header uses the medium
  // product logo; the large one would be 324 wide.
  EXPECT_EQ(Stretched(canvas)[0], (TRect{40, 6, 40 + 432, 114}));
  // The application name is bold and ends 40 pixels from the right edge.
  const auto* application = TextCall(canvas, "Viewer Version 1.2.3.4");
  EXPECT_TRUE(application->FontStyle.Contains(TFontStyle::fsBold));
  EXPECT_EQ(application->Points[0].X + canvas.TextWidth("Viewer Version 1.2.3.4"), 1560);

  auto stepped = MakeFrame(5);
  TRecordingCanvas second;
  stepped.SetTableFrameParameters(1.0, 1.0, "", "", 800, 1200, 45000, &second);
  stepped.DrawFrame(TFrameType::ftTableFrame);
  EXPECT_NE(TextCall(second, "Step : 5"), nullptr);
  // Without a canvas only the rectangle.
  stepped.SetTableFrameParameters(1.0, 1.0, "", "", 800, 1200, 45000, nullptr);
  // Layout needs no canvas: the area is still worked out, here with a factor of 1, and nothing is
  // drawn.
  EXPECT_EQ(stepped.DrawFrame(TFrameType::ftTableFrame), (TRect{0, 130, 800, 1200}));
}

TEST(TitledPlotFrameTest, ATargetPlotSizeSetsThePage) {
  for (TFrameType type : {TFrameType::ftPlotFrame, TFrameType::ftDefaultPlotFrame}) {
    auto frame = MakeFrame();
    frame.SetPlotFrameParameters("Phase", true, 45000, 300, 2000, 1500, 24, nullptr);
    frame.SetPageNumber(4);
    // Works backwards from the wanted content area to the page, so the area asked for afterwards
    // measures exactly 1200 by 900, whatever margins and title block that frame type takes off.
    frame.SetTargetPlotSize(1200, 900, type);
    const TRect rect = frame.GetPlotRect(type);
    EXPECT_EQ(rect.Right - rect.Left, 1200);
    EXPECT_EQ(rect.Bottom - rect.Top, 900);
    // Setting a target size puts the page number back to 0 but keeps the description, so a caller
    // that needs a page number sets it afterwards.
    EXPECT_EQ(frame.PageNumber(), "0");
    EXPECT_EQ(frame.ProjectDescription(), "Phase");
  }
  auto table = MakeFrame();
  table.SetTableFrameParameters(1.5, 1.5, "", "Nodes", 1000, 1000, 45000, nullptr);
  table.SetTargetPlotSize(900, 700, TFrameType::ftTableFrame);
  const TRect rect = table.GetPlotRect(TFrameType::ftTableFrame);
  EXPECT_EQ(rect.Right - rect.Left, 900);
  EXPECT_EQ(rect.Bottom - rect.Top, 700);

  auto frame = MakeFrame();
  frame.SetPlotFrameParameters("", false, 45000, 300, 2000, 1500, 24, nullptr);
  // A width of 0 has no page that could produce it; the call raises an error with this message.
  EXPECT_EQ(test::MessageRaisedBy([&] { frame.SetTargetPlotSize(0, 500, TFrameType::ftPlotFrame); }),
            "Cannot determine plot frame size. Operation cancelled.");
}

TEST(TitledPlotFrameTest, ProjectsGetTheTitledFrameOnceInstalled) {
  TPlotFrameData data;
  data.FCompany = "Corvane";
  data.FApplicationName = "Viewer";
  data.FStepNr = -1;
  EXPECT_EQ(MakePlotFrame(data)->ClassName(), "TQvxPlotFrame");
  installTitledPlotFrame();
  const auto frame = MakePlotFrame(data);
  // The switch is shared by the whole program, so it is put back at once. The frame already made
  // is unaffected and is examined afterwards.
  uninstallTitledPlotFrame();
  EXPECT_EQ(frame->ClassName(), "TQvxTitledPlotFrame");
  EXPECT_EQ(frame->Company(), "Corvane");
  EXPECT_EQ(frame->ApplicationName(), "Viewer Version 0.0.0.0");
  EXPECT_FALSE(frame->DrawStep());
  EXPECT_EQ(MakePlotFrame(data)->ClassName(), "TQvxPlotFrame");
}

}  // namespace titled_plot_frame_test
}  // namespace qvx
