// The OpenGL properties window's logic: the rows of a frame's record in their
// order and formats (no memory rows without memory values, seconds with the
// program's decimal separator, drawing and selection counts, megabytes
// truncated), the one instance made on first use with its placement restored
// and saved, shown without focus, and what the OpenGL renderer publishes into
// it after each frame of the normal quality: records by kind, the display lists
// of the drawing and selection passes as they are made and deleted, the camera
// and the drawing size.
#include "visualization/rendering/OpenGLProp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "tests/support/FakeOpenGLPropWindow.h"
#include "tests/support/PlotDataFixture.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/RenderStatistics.h"

namespace qvx {
namespace opengl_prop_test {

std::vector<std::string> Names(const std::vector<TOpenGLPropRow>& ARows) {
  std::vector<std::string> names;
  for (const TOpenGLPropRow& row : ARows) names.push_back(row.Name);
  return names;
}

std::string ValueOf(const std::vector<TOpenGLPropRow>& ARows, const std::string& AName) {
  for (const TOpenGLPropRow& row : ARows)
    if (row.Name == AName) return row.Value;
  return "(no row)";
}

TEST(OpenGLPropRowsTest, RowsComeInTheirOrderWithTheirFormats) {
  TOpenGLDisplayInfo info;
  info.Elapsed = 1234;
  info.AreaCount = 5;
  info.LineCount = 6;
  info.SymbolCount = 7;
  info.ArrowCount = 8;
  info.CallListsCount = 12;
  info.VBOCount = 7;
  info.SelectVBOCount = 3;
  info.CameraPos = {1, -2.5, 1.0 / 3};
  info.LookAtPos = {0, 0, 0};
  info.VUV = {0, 0, 1};
  info.FOV = 0.6;
  info.ClipNear = 0.25;
  info.ClipFar = 1000;
  info.ScreenX = 640;
  info.ScreenY = 480;
  const std::vector<TOpenGLPropRow> rows = DisplayInfoRows(info, InvariantFormatSettings());
  EXPECT_EQ(rows, (std::vector<TOpenGLPropRow>{{"Elapsed", "1.234 s"},
                                               {"Areas", "5"},
                                               {"Lines", "6"},
                                               {"Symbols", "7"},
                                               {"Arrows", "8"},
                                               {"CallLists", "12"},
                                               {"VBOs", "10 7/3"},
                                               {"Camera", "1.000 / -2.500 / 0.333"},
                                               {"Look At", "0.000 / 0.000 / 0.000"},
                                               {"VUV", "0.000 / 0.000 / 1.000"},
                                               {"FOV", "0.600"},
                                               {"Clip", "0.250 / 1000.000"},
                                               {"Screen size", "640 / 480"}}));
  // The program's decimal separator.
  TFormatSettings comma = InvariantFormatSettings();
  comma.DecimalSeparator = ',';
  EXPECT_EQ(ValueOf(DisplayInfoRows(info, comma), "Elapsed"), "1,234 s");
  EXPECT_EQ(ValueOf(DisplayInfoRows(info, comma), "Clip"), "0,250 / 1000,000");
}

TEST(OpenGLPropRowsTest, TheMemoryRowFollowsElapsedOnlyWithMemoryValuesInWholeMegabytes) {
  struct Case {
    std::int32_t Free, Total;
    const char* Text;
  };
  for (const Case& c : {Case{1023, 2048, "0 of 2 Mb"}, Case{1024, 4095, "1 of 3 Mb"}, Case{0, 0, "0 of 0 Mb"}}) {
    TOpenGLDisplayInfo info;
    info.HasMemoryInfo = true;
    info.FreemMemory = c.Free;
    info.TotalMemory = c.Total;
    const std::vector<TOpenGLPropRow> rows = DisplayInfoRows(info, InvariantFormatSettings());
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1], (TOpenGLPropRow{"Memory", c.Text}));
    EXPECT_EQ(rows[2].Name, "Areas");
  }
  TOpenGLDisplayInfo without;
  without.FreemMemory = 4096;
  EXPECT_EQ(Names(DisplayInfoRows(without, InvariantFormatSettings()))[1], "Areas");
}

TEST(OpenGLPropInstanceTest, OneInstanceIsMadeOnFirstUseWithItsPlacementAndShownWithoutFocus) {
  test::ScopedFakeOpenGLPropWindow window;
  EXPECT_FALSE(TFormOpenGLProp::Exists());
  TOpenGLDisplayInfo info;
  info.AreaCount = 3;
  TFormOpenGLProp::UpdateDisplayInfo(info);
  ASSERT_TRUE(TFormOpenGLProp::Exists());
  EXPECT_FALSE(TFormOpenGLProp::Instance()->Visible());  // filled, not shown
  EXPECT_EQ(ValueOf(window.Window()->Rows, "Areas"), "3");
  TFormOpenGLProp* first = TFormOpenGLProp::Instance();
  TFormOpenGLProp::ShowDisplayInfo();
  EXPECT_EQ(TFormOpenGLProp::Instance(), first);
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(window.Log(), (std::vector<std::string>{"Restore TFormOpenGLProp", "Rows 13", "Show"}));
  TFormOpenGLProp::FreeInstance();
  EXPECT_EQ(window.Log().back(), "Save TFormOpenGLProp");
  EXPECT_FALSE(TFormOpenGLProp::Exists());

  // Shown first: an instance without rows. Without a window factory the instance keeps its rows alone.
  TFormOpenGLProp::ShowDisplayInfo();
  EXPECT_TRUE(TFormOpenGLProp::Instance()->Rows().empty());
  TFormOpenGLProp::FreeInstance();
  TFormOpenGLProp::SetWindowFactory({});
  TFormOpenGLProp::UpdateDisplayInfo(info);
  EXPECT_EQ(TFormOpenGLProp::Instance()->Window(), nullptr);
  EXPECT_EQ(ValueOf(TFormOpenGLProp::Instance()->Rows(), "Areas"), "3");
}

// Frames of the plot-data fixture's camera over a torus segment (an arrow) and a line (picked), in hardware
// mode 2: each keeps a display list of its drawing, the line another one of its pick pass.
class OpenGLPropFrameTest : public testing::Test {
protected:
  OpenGLPropFrameTest() {
    test::AddTorusSegment(FPlot.Data, 0x0000FF);
    test::AddLineAcross(FPlot.Data, 0, 0x00FF00, 1, TPenStyle::psSolid, FSide.get());
    FRenderer.RenderSettings()->SetHardwareMode(2);
    FRenderer.RenderSettings()->SetAAMode(TAAModes::aaNone);
    FRenderer.SetPlotWorld(&FPlot.World);
    FRenderer.SetPlotData(&FPlot.Data);
    FRenderer.SetOutputObject(&FPicture);
  }
  ~OpenGLPropFrameTest() override { FRenderer.SetOutputObject(nullptr); }
  void Draw(TVisChangeModesSet AChanges = {}) {
    FRenderer.Prepare(AChanges);
    FRenderer.Render();
  }
  std::vector<TOpenGLPropRow> Rows() const { return TFormOpenGLProp::Instance()->Rows(); }

  test::ScopedFakeOpenGLPropWindow FWindow;
  std::unique_ptr<T3DElemSide> FSide = T3DElemSide::CreateGenericLink(this);
  test::TPlotDataFixture FPlot;
  TColorManager FColors;
  TRenderBitmap FPicture{test::TPlotDataFixture::kWidth, test::TPlotDataFixture::kHeight};
  TOpenGLRenderer FRenderer{nullptr, &FColors, nullptr};
};

TEST_F(OpenGLPropFrameTest, FramesPublishNothingWhileNoInstanceExists) {
  Draw();
  EXPECT_FALSE(TFormOpenGLProp::Exists());
}

TEST_F(OpenGLPropFrameTest, NormalFramesPublishTheirRecordsListsAndCamera) {
  TFormOpenGLProp::ShowDisplayInfo();
  Draw();
  const std::vector<TOpenGLPropRow> rows = Rows();
  // No memory values on this driver: "Areas" follows "Elapsed".
  ASSERT_EQ(Names(rows)[1], "Areas");
  EXPECT_EQ(rows[0].Value.substr(rows[0].Value.size() - 2), " s");
  // The fixture's own records besides: a triangle set, a contour set, a single face (one triangle each), line
  // pieces of one segment, a pipe, a line, an arrow and a position glyph.
  EXPECT_EQ(ValueOf(rows, "Areas"), "3");
  EXPECT_EQ(ValueOf(rows, "Lines"), "4");
  EXPECT_EQ(ValueOf(rows, "Arrows"), "2");
  EXPECT_EQ(ValueOf(rows, "Symbols"), "1");
  const std::string drawingLists = ValueOf(rows, "CallLists");
  EXPECT_NE(drawingLists, "0");
  EXPECT_EQ(drawingLists.find('/'), std::string::npos);  // no pick pass yet
  EXPECT_EQ(ValueOf(rows, "Screen size"), "64 / 48");
  EXPECT_EQ(ValueOf(rows, "Camera"),
            Format("%.3f / %.3f / %.3f",
                   {FPlot.World.CamPosition().X, FPlot.World.CamPosition().Y, FPlot.World.CamPosition().Z}));

  // A pick pass records the pick lists: the next frame counts them apart.
  FRenderer.PlotRecsAt(10, 10, 0);
  Draw();
  const std::string withPicks = ValueOf(Rows(), "CallLists");
  const std::size_t blank = withPicks.find(' '), slash = withPicks.find('/');
  ASSERT_NE(slash, std::string::npos) << withPicks;
  const int drawing = std::stoi(withPicks.substr(blank + 1, slash - blank - 1));
  const int picking = std::stoi(withPicks.substr(slash + 1));
  EXPECT_EQ(drawing, std::stoi(drawingLists));
  EXPECT_GT(picking, 0);
  EXPECT_EQ(std::stoi(withPicks.substr(0, blank)), drawing + picking);

  // Other qualities leave the window as it was; a frame without records counts none, its lists deleted.
  const std::size_t published = FWindow.Log().size();
  FRenderer.RenderSettings()->SetQuality(TRenderQuality::rqBetter);
  Draw();
  EXPECT_EQ(FWindow.Log().size(), published);
  FRenderer.RenderSettings()->SetQuality(TRenderQuality::rqNormal);
  TPlotData empty;
  FRenderer.SetPlotData(&empty);
  Draw({TVisChangeModes::vcmAllChanged});
  EXPECT_EQ(ValueOf(Rows(), "CallLists"), "0");
  EXPECT_EQ(ValueOf(Rows(), "Areas"), "0");
  FRenderer.SetPlotData(&FPlot.Data);
}

// The records picked around the pixel of the origin, on the line across.
std::vector<TPlotRec*> PickedInTheMiddle(TOpenGLRenderer& ARenderer) {
  std::int32_t x = 0, y = 0;
  ARenderer.WorldToClient({0, 0, 0}, x, y);
  const std::unique_ptr<TPlotRecList> list = ARenderer.PlotRecsAt(x, y, 2);
  std::vector<TPlotRec*> records;
  for (int i = 0; i < list->Count(); ++i) records.push_back((*list)[i]);
  return records;
}

TEST_F(OpenGLPropFrameTest, AnOutputThatGoesTakesTheRecordRenderersListsAlongInItsContext) {
  Draw();
  const std::vector<TPlotRec*> picked = PickedInTheMiddle(FRenderer);
  ASSERT_FALSE(picked.empty());
  const TGLObjectLedger::TCounts drawn = FRenderer.GLObjects().Counts();
  ASSERT_GT(drawn.CallLists, 0);
  ASSERT_GT(drawn.SelectCallLists, 0);
  FRenderer.SetOutputObject(nullptr);
  const TGLObjectLedger::TCounts left = FRenderer.GLObjects().Counts();
  EXPECT_EQ(left.CallLists + left.SelectCallLists + left.VBOs + left.SelectVBOs, 0);
  // The next output's frames make them again and pick as before.
  FRenderer.SetOutputObject(&FPicture);
  Draw();
  EXPECT_EQ(FRenderer.GLObjects().Counts().CallLists, drawn.CallLists);
  EXPECT_EQ(PickedInTheMiddle(FRenderer), picked);
}

}  // namespace opengl_prop_test
}  // namespace qvx
