// The text-record renderers on Mesa's software renderer, read back pixel by
// pixel: where each alignment puts a text, what picking sees of opaque and
// transparent texts, records without element side, the passes that draw
// nothing, mode 2's error check, texts that are empty or made of line
// separators, records of another class, and a whole frame that picks a text.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/TextBitmaps.h"

namespace qvx {
namespace text_record_renderers_test {

using test::Rgba;

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlue = 0xFF0000;

// The smallest rectangle of the lit pixels (columns and rows from the top left), empty when none is lit.
struct TLitBox {
  int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
  int Count = 0;
  bool Empty() const { return Count == 0; }
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

class TextRendererTest : public test::RecordRendererTest<TOpenGLRenderer, 64> {
protected:
  TLitBox LitBox() {
    glFinish();
    const std::vector<std::uint8_t> pixels = FGL.Pixels();
    TLitBox box;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (Lit(pixels, x, y)) {
          box.Left = std::min(box.Left, x), box.Right = std::max(box.Right, x);
          box.Top = std::min(box.Top, y), box.Bottom = std::max(box.Bottom, y);
          ++box.Count;
        }
    return box;
  }
  // The size of the bitmap of a text of the fixtures (8-point, at the renderer's font resolution).
  TTextBitmap Bitmap(const std::string& AText, bool ATransparent) {
    TTextBitmapStyle style;
    style.FontResolution = FRenderer.RenderSettings()->FontResolution();
    style.Transparent = ATransparent;
    return MakeTextBitmap(AText, style);
  }
  bool AnyPixelIs(const test::RGBA& APixel) {
    glFinish();
    const std::vector<std::uint8_t> pixels = FGL.Pixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      if (pixels[i] == APixel[0] && pixels[i + 1] == APixel[1] && pixels[i + 2] == APixel[2]) return true;
    return false;
  }
  T3DElemSide* Side() { return FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1); }
  TPlotRecText* Add(const TQvxPointRec& AP, const std::string& AText, bool ATransparent, T3DElemSide* ASide = nullptr,
                    const test::TTextAlignment& AAlignment = {TAlignment::taLeftJustify,
                                                              TVerticalAlignment::taAlignBottom, 0}) {
    return test::AddTextAt(FData, AP, AText, kWhite, kBlue, ATransparent, ASide, AAlignment);
  }
};

TEST_F(TextRendererTest, EachAlignmentPlacesTheTextAroundItsAnchor) {
  // The anchor (0, 0, 0) is the corner between pixels 31 and 32 each way; an opaque box is all lit.
  constexpr int kAnchor = kCentre;
  const TTextBitmap bitmap = Bitmap("17", false);
  for (const test::TTextAlignment& alignment : test::TextAlignments())
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << Ord(alignment.Horizontal) << " " << Ord(alignment.Vertical) << " "
                                      << alignment.Justify << " mode " << mode);
      Reset();
      Make(Add({0, 0, 0}, "17", false, nullptr, alignment), mode).RenderNormal();
      const TLitBox box = LitBox();
      ASSERT_FALSE(box.Empty());
      EXPECT_EQ(box.Width(), bitmap.Width);
      EXPECT_EQ(box.Height(), bitmap.Height);
      const bool starts = alignment.Horizontal == TAlignment::taLeftJustify ||
                          (alignment.Horizontal == TAlignment::taCenter && alignment.Justify == -1);
      const bool ends = alignment.Horizontal == TAlignment::taRightJustify ||
                        (alignment.Horizontal == TAlignment::taCenter && alignment.Justify == 1);
      if (starts) {
        EXPECT_EQ(box.Left, kAnchor);
      } else if (ends) {
        EXPECT_EQ(box.Right, kAnchor - 1);
      } else {
        EXPECT_NEAR(box.Left + box.Width() / 2.0, kAnchor, 1);
      }
      // Rows count from the top: hanging below the anchor starts at its row.
      if (alignment.Vertical == TVerticalAlignment::taAlignTop) {
        EXPECT_EQ(box.Top, kAnchor);
      } else if (alignment.Vertical == TVerticalAlignment::taAlignBottom) {
        EXPECT_EQ(box.Bottom, kAnchor - 1);
      } else if (alignment.Justify == 0) {
        EXPECT_NEAR(box.Top + box.Height() / 2.0, kAnchor, 1);
      }
    }
  // The pixel offset moves the text by whole pixels (y up); the text is white on its blue box.
  Reset();
  TPlotRecText* moved = Add({0, 0, 0}, "17", false);
  moved->SetPixelOffset({5.7, -3.2, 0});
  Make(moved, 3).RenderExport();
  const TLitBox box = LitBox();
  EXPECT_EQ(box.Left, kAnchor + 5);
  EXPECT_EQ(box.Bottom, kAnchor - 1 + 4);
  EXPECT_TRUE(AnyPixelIs(Rgba(kBlue)));
  EXPECT_TRUE(AnyPixelIs(Rgba(kWhite)));
}

TEST_F(TextRendererTest, AnOpaqueTextIsPickedOverItsBoxATransparentOneOnlyOnItsGlyphs) {
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    Reset();
    FRenderer.ColorPlotRecRefList().Clear();
    TPlotRecText* text = Add({0, 0, 0}, "88", transparent, Side());
    TBasePlotRecRenderer& renderer = Make(text, 2);
    // The pass drops the empty pixels itself, and leaves the alpha test as it found it.
    State().SetAlphaTest(false);
    renderer.RenderSelect(true);
    EXPECT_FALSE(State().AlphaTest());
    const TTextBitmap bitmap = Bitmap("88", transparent);
    // Left-justified, standing on the anchor: columns 32 on, rows up to 31.
    int picked = 0, missed = 0;
    glFinish();
    const std::vector<std::uint8_t> pixels = FGL.Pixels();
    for (int y = kCentre - bitmap.Height; y < kCentre; ++y)
      for (int x = kCentre; x < kCentre + bitmap.Width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * kSize + x) * 4;
        const TColor colour = pixels[at] | (pixels[at + 1] << 8) | (pixels[at + 2] << 16);
        if (colour == 0) {
          ++missed;
          continue;
        }
        // No soft edge: every drawn pixel is the record's exact colour.
        EXPECT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(colour), text) << x << "," << y;
        ++picked;
      }
    if (transparent) {
      EXPECT_GT(picked, 10);
      EXPECT_GT(missed, picked);
      EXPECT_EQ(PickedAt(kCentre, kCentre - 1), nullptr);  // the box's corner has no glyph
    } else {
      EXPECT_EQ(missed, 0);
      EXPECT_EQ(picked, bitmap.Width * bitmap.Height);
    }
  }
  // Drawn together with an opaque text, a transparent one leaves what lies around its glyphs.
  Reset();
  glClearColor(0.2F, 0.4F, 0.6F, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const test::RGBA ground = Pixel(kCentre, kCentre - 1);
  TBasePlotRecRenderer& mixed = Make(Add({0, 0, 0}, "88", true, Side()), 1);
  mixed.AddPlotRec(Add({-0.9, -0.9, 0}, "1", false, Side()));
  State().SetAlphaTest(false);
  mixed.RenderSelect(true);
  EXPECT_EQ(Pixel(kCentre, kCentre - 1), ground);
}

TEST_F(TextRendererTest, ATextWithoutSideIsDrawnButNotPickedAndTheNextKeysStay) {
  const TQvxPointRec left(-0.8, 0, 0), middle(-0.2, 0, 0), right(0.4, 0, 0);
  TPlotRecText* first = Add(left, "1", false, Side());
  TPlotRecText* plain = Add(middle, "2", false);
  TPlotRecText* last = Add(right, "3", false, Side());
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Reset();
    FRenderer.ColorPlotRecRefList().Clear();
    TBasePlotRecRenderer& renderer = Make(first, mode);
    ASSERT_TRUE(renderer.AcceptPlotRec(plain));
    renderer.AddPlotRec(plain);
    renderer.AddPlotRec(last);
    renderer.RenderNormal();
    const int columnOf[] = {6 + 1, 25 + 1, 44 + 1};  // a column inside each text's box
    for (const int x : columnOf) EXPECT_NE(Pixel(x, kCentre - 2), kBlack) << x;
    Reset();
    renderer.RenderSelect(true);
    EXPECT_EQ(PickedAt(columnOf[0], kCentre - 2), first);
    EXPECT_EQ(Pixel(columnOf[1], kCentre - 2), kBlack);
    EXPECT_EQ(PickedAt(columnOf[2], kCentre - 2), last);
    // The keys are the records' places 0 and 2; a later pass draws the same colours and registers nothing.
    auto& opengl = dynamic_cast<TPlotRecOpenGlRenderer&>(renderer);
    EXPECT_EQ(opengl.PickIdCount(), 2);
    const int registered = FRenderer.ColorPlotRecRefList().Count();
    const test::RGBA colour = Pixel(columnOf[2], kCentre - 2);
    for (int pass = 0; pass < 3; ++pass) {
      Reset();
      renderer.RenderSelect(false);
    }
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), registered);
    EXPECT_EQ(Pixel(columnOf[2], kCentre - 2), colour);
  }
}

TEST_F(TextRendererTest, TheQuickPassDrawsNothingAndModeTwoChecksForGLErrors) {
  TPlotRecText* text = Add({0, 0, 0}, "5", false, Side());
  for (const std::int32_t mode : {1, 2, 6}) {
    SCOPED_TRACE(mode);
    Reset();
    TBasePlotRecRenderer& renderer = Make(text, mode);
    EXPECT_FALSE(renderer.IsZoomDepenant());
    renderer.RenderQuick();
    EXPECT_TRUE(LitBox().Empty());
    renderer.RenderExport();
    EXPECT_FALSE(LitBox().Empty());
    // An error left pending before the pass.
    glEnable(0xFFFF);
    if (mode == 1) {
      EXPECT_NO_THROW(renderer.RenderNormal());
      EXPECT_NO_THROW(renderer.RenderExport());
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    } else {
      const std::string message = test::MessageOf([&] { renderer.RenderNormal(); });
      EXPECT_NE(message.find("GL error 1280"), std::string::npos) << message;
      EXPECT_TRUE(message.ends_with("; caller=TPlotRecTextRenderer2")) << message;
      glEnable(0xFFFF);
      EXPECT_THROW(renderer.RenderExport(), Exception);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(TextRendererTest, ARendererTakesTheTextsOfARunOnceItHoldsOne) {
  TPlotRecText* text = Add({0, 0, 0}, "1", false);
  TBasePlotRecRenderer& empty = Make("TPlotRecTextRenderer1", nullptr);
  EXPECT_FALSE(empty.AcceptPlotRec(text));
  TBasePlotRecRenderer& renderer = Make(text, 3);
  EXPECT_EQ(renderer.ClassName(), "TPlotRecTextRenderer2");
  EXPECT_TRUE(renderer.AcceptPlotRec(Add({0.5, 0, 0}, "2", true)));
  EXPECT_FALSE(renderer.AcceptPlotRec(FData.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, TPlotRecLayer::layerMain)));
}

TEST_F(TextRendererTest, EmptyAndSeparatorTextsNoPositionAndRecordsOfAnotherClass) {
  // An empty opaque text is an empty framed box 8 pixels wide; a transparent one shows nothing.
  Reset();
  Make(Add({0, 0, 0}, "", false), 1).RenderNormal();
  EXPECT_EQ(LitBox().Width(), 8);
  Reset();
  Make(Add({0, 0, 0}, "", true), 1).RenderNormal();
  EXPECT_TRUE(LitBox().Empty());
  // Texts of separators only are drawn as the markup makes them, without error.
  for (const char* separators : {"#", "###", "^", "_"}) {
    Reset();
    Make(Add({0, 0, 0}, separators, false), 2).RenderNormal();
    EXPECT_FALSE(LitBox().Empty()) << separators;
  }
  // A record whose position was never set is drawn at the world origin.
  Reset();
  auto* unplaced = dynamic_cast<TPlotRecText*>(FData.AddText({0, 0, 0}, "4", TAlignment::taLeftJustify,
                                                             TVerticalAlignment::taAlignTop, 0, "Tahoma", 8, {}, kWhite,
                                                             kBlue, false, TPlotRecLayer::layerMain));
  TPlotRecText fresh;
  fresh.SetText("4");
  fresh.SetBasicProperties(kWhite, 1);
  fresh.SetVerticalAlignment(TVerticalAlignment::taAlignTop);
  fresh.SetBackgroundColor(kBlue);
  Make(unplaced, 1).RenderNormal();
  const TLitBox placed = LitBox();
  Reset();
  Make(&fresh, 1).RenderNormal();
  const TLitBox origin = LitBox();
  EXPECT_EQ(origin.Left, placed.Left);
  EXPECT_EQ(origin.Top, placed.Top);
  // A point that is no number draws nothing.
  Reset();
  Make(Add({std::numeric_limits<double>::quiet_NaN(), 0, 0}, "9", false), 1).RenderNormal();
  EXPECT_TRUE(LitBox().Empty());
  // Another record in the list makes every pass raise before it draws.
  Reset();
  TBasePlotRecRenderer& mixed = Make(Add({0, 0, 0}, "6", false, Side()), 2);
  mixed.AddPlotRec(FData.AddLine({0, 0, 0}, {1, 0, 0}, 0, TPenStyle::psSolid, 1, TPlotRecLayer::layerMain));
  EXPECT_THROW(mixed.RenderNormal(), EInvalidCast);
  EXPECT_THROW(mixed.RenderSelect(true), EInvalidCast);
  EXPECT_TRUE(LitBox().Empty());
  // The batch was closed: texts drawn later come out.
  Make(Add({0, 0, 0}, "6", false), 1).RenderNormal();
  EXPECT_FALSE(LitBox().Empty());
}

TEST_F(TextRendererTest, ManyTextsOfOneRendererAreDrawn) {
  // 10^5 records of a few distinct texts, all over the window.
  TPlotRecText* first = nullptr;
  for (int i = 0; i < 100000; ++i) {
    TPlotRecText* text = Add({-1 + (i % 317) / 160.0, -1 + (i % 293) / 150.0, 0}, std::to_string(i % 7), i % 2 == 0,
                             i % 3 == 0 ? Side() : nullptr);
    if (first == nullptr) first = text;
  }
  TBasePlotRecRenderer& renderer = Make(first, 2);
  const TPlotRecLayerList& records = FData.GetPlotElementList(TPlotRecLayer::layerMain);
  for (int i = 1; i < records.Count(); ++i) renderer.AddPlotRec(records[i]);
  EXPECT_NO_THROW(renderer.RenderNormal());
  EXPECT_GT(LitBox().Count, kSize * kSize / 2);
  Reset();
  EXPECT_NO_THROW(renderer.RenderSelect(true));
  EXPECT_NE(PickedAt(kCentre, kCentre), nullptr);
}

using PlaneTextRendererTest = test::RecordRendererTest<TOpenGLRenderer2D, 32>;

TEST_F(PlaneTextRendererTest, TextsOfPlaneViewsAreZoomDependent) {
  TPlotRecText* text = test::AddTextAt(FData, {0, 0, 0}, "1", kWhite, kBlue, false);
  for (const std::int32_t mode : {1, 4}) EXPECT_TRUE(Make(text, mode).IsZoomDepenant()) << mode;
}

// A whole frame of the OpenGL renderer with the real factory: an opaque and a
// transparent text under the fixture's camera, picked on their boxes.
TEST(TextRecordFrameTest, TextsArePickedThroughTheFrame) {
  test::TPlotDataFixture fixture;  // for its camera
  test::TPlotRecModel model;
  for (const std::int32_t mode : {1, 5}) {
    SCOPED_TRACE(mode);
    TPlotData data;
    T3DElemSide* side = model.SoilSide(1, TModelComponentType::esSoil_TSide_1);
    TPlotRecText* opaque = test::AddTextAt(data, {-0.5, 0, 0}, "12", kWhite, kBlue, false, side);
    TPlotRecText* hidden = test::AddTextAt(data, {0.5, 0, 0}, "34", kWhite, kBlue, false);
    TRenderBitmap picture(test::TPlotDataFixture::kWidth, test::TPlotDataFixture::kHeight);
    TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
    renderer.RenderSettings()->SetHardwareMode(mode);
    renderer.SetPlotWorld(&fixture.World);
    renderer.SetPlotData(&data);
    renderer.SetOutputObject(&picture);
    renderer.Prepare({});
    renderer.Render();
    std::int32_t x = 0, y = 0;
    // Inside the box, right of and above the anchor.
    renderer.WorldToClient(opaque->Position().AsQvxPointRec(), x, y);
    const std::unique_ptr<TPlotRecList> picked = renderer.PlotRecsAt(x + 3, y - 3, 0);
    ASSERT_EQ(picked->Count(), 1);
    EXPECT_EQ((*picked)[0], opaque);
    renderer.WorldToClient(hidden->Position().AsQvxPointRec(), x, y);
    EXPECT_EQ(renderer.PlotRecsAt(x + 3, y - 3, 0)->Count(), 0);
  }
}

}  // namespace text_record_renderers_test
}  // namespace qvx
