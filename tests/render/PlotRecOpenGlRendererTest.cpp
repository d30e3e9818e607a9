// The record renderer base: text bitmaps (sizes, coverage, colours, placement),
// pick colours across selection passes, tessellation and the turn of tubes,
// stipple patterns, factors taken from the renderer, shader programs, and
// drawing of tubes and texts in a context of Mesa's software renderer.
#include "visualization/rendering/PlotRecOpenGlRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/GLContextGuard.h"
#include "tests/support/MessageOf.h"
#include "tests/support/RenderFixtures.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/TextBitmaps.h"

namespace qvx {
namespace plot_rec_opengl_renderer_test {

// TColor keeps red in the low byte and blue in the high one, so 0x00FFFF is red plus green and
// 0xFF0000 is pure blue. In the RGBA bytes of a bitmap the same colours read 255, 255, 0 and 0, 0,
// 255.
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kBlue = 0xFF0000;

// A record renderer of the base alone.
class TBaseRenderer : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
};

// The box colour is set for transparent styles too, so a test that switches ATransparent changes
// nothing else in the style.
TTextBitmapStyle Style(bool ATransparent, bool ASmooth = true, TColor AText = kYellow) {
  TTextBitmapStyle style;
  style.FontName = "Tahoma";
  style.FontSize = 9;
  style.TextColor = AText;
  style.BoxColor = kBlue;
  style.Transparent = ATransparent;
  style.Smooth = ASmooth;
  return style;
}

// Pixels of a bitmap whose alpha is not zero.
int InkedPixels(const TTextBitmap& ABitmap) {
  int inked = 0;
  // Alpha is the last of the four bytes of a pixel, so the walk starts at index 3 and steps by 4.
  for (std::size_t i = 3; i < ABitmap.RGBA.size(); i += 4) inked += ABitmap.RGBA[i] != 0 ? 1 : 0;
  return inked;
}

// The opaque and the transparent variant of the same text are compared with each other, because
// the measured height depends on the font. The frame adds 2 to the height; for the empty text the
// width grows from 4 to 8.
TEST(TextBitmapTest, SizesFollowTheMeasuredTextAndEmptyTextsStillGiveABitmap) {
  const TTextBitmap emptyTransparent = MakeTextBitmap("", Style(true));
  EXPECT_EQ(emptyTransparent.Width, 4);
  EXPECT_EQ(InkedPixels(emptyTransparent), 0);
  const TTextBitmap emptyOpaque = MakeTextBitmap("", Style(false));
  EXPECT_EQ(emptyOpaque.Width, 8);
  EXPECT_EQ(emptyOpaque.Height, emptyTransparent.Height + 2);
  // The opaque box is framed in the text colour and filled with the box colour.
  EXPECT_EQ(emptyOpaque.RGBA.size(), static_cast<std::size_t>(emptyOpaque.Width * emptyOpaque.Height * 4));
  const std::uint8_t* corner = emptyOpaque.RGBA.data();
  EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2], corner[3]}), (std::vector<int>{255, 255, 0, 255}));
  // Row 2, column 2 of the box: with a width of 8 this is pixel 2 * 8 + 2 = 18, byte 72. The frame
  // does not reach that far in, so the box colour must show.
  const std::uint8_t* inside = emptyOpaque.RGBA.data() + (emptyOpaque.Width * 2 + 2) * 4;
  EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2], inside[3]}), (std::vector<int>{0, 0, 255, 255}));

  // Widths are multiples of 4 that grow with the text and always leave room.
  const TTextBitmap six = MakeTextBitmap("123456", Style(true));
  const TTextBitmap twelve = MakeTextBitmap("123456123456", Style(true));
  EXPECT_EQ(six.Width % 4, 0);
  EXPECT_GT(twelve.Width, six.Width);
  EXPECT_GT(six.Height, 2);
  EXPECT_EQ(MakeTextBitmap("123456", Style(false)).Height, six.Height + 2);
}

// The colour of an inked pixel is the plain text colour and the coverage sits in alpha alone. That
// is why the colour bytes are compared exactly even at smoothed edges, while without smoothing
// alpha may take just the values 0 and 255.
TEST(TextBitmapTest, ATextColourWithoutBlueStaysVisibleAndSmoothOffInksFully) {
  // Yellow has no blue: the coverage still comes from rasterising white on black.
  const TTextBitmap yellow = MakeTextBitmap("Wg8", Style(true, true, kYellow));
  // Without enough inked pixels the loop below would compare nothing and still pass.
  ASSERT_GT(InkedPixels(yellow), 10);
  for (std::size_t i = 0; i < yellow.RGBA.size(); i += 4)
    if (yellow.RGBA[i + 3] != 0) {
      EXPECT_EQ((std::vector<int>{yellow.RGBA[i], yellow.RGBA[i + 1], yellow.RGBA[i + 2]}),
                (std::vector<int>{255, 255, 0}));
    }
  const TTextBitmap hard = MakeTextBitmap("Wg8", Style(true, false));
  for (std::size_t i = 3; i < hard.RGBA.size(); i += 4) EXPECT_TRUE(hard.RGBA[i] == 0 || hard.RGBA[i] == 255);
  // The bottom buffer row is the bitmap's bottom row: text stands in the middle, so both edge rows are clear.
  for (int x = 0; x < yellow.Width; ++x) {
    EXPECT_EQ(yellow.RGBA[static_cast<std::size_t>(x) * 4 + 3], 0);
    EXPECT_EQ(yellow.RGBA[(static_cast<std::size_t>(yellow.Height - 1) * yellow.Width + x) * 4 + 3], 0);
  }
}

// Markup characters that open something and never close it, a lone backslash and multi-byte UTF-8
// text must still yield a whole bitmap. The lower bound of 8 is the width of an empty opaque box.
TEST(TextBitmapTest, UnbalancedMarkupAndOddTextsGiveBitmapsWithoutFailing) {
  for (const char* text : {"^", "_", "#", "^_#", "\\", "*10^", "@", "##^^__", "\xC3\xA4\xCF\x83"}) {
    SCOPED_TRACE(text);
    const TTextBitmap bitmap = MakeTextBitmap(text, Style(false));
    EXPECT_GE(bitmap.Width, 8);
    // The buffer has four bytes per pixel and no padding at the row ends; the indexing in the
    // other tests relies on this.
    EXPECT_EQ(bitmap.RGBA.size(), static_cast<std::size_t>(bitmap.Width) * bitmap.Height * 4);
  }
}

// For a text of 20 by 10 pixels, mode 0 or 1 pins a side and mode 2 follows the anchor with
// -(Anchor + 1) * size / 2. Horizontally the anchors -1, 0 and 1 thus give 0, -10 and -20. Modes
// outside 0 to 2, as in the case 3, 5, leave the point where it is.
TEST(TextBitmapTest, ShiftsPlaceThePointAtTheStartMiddleOrEndOfTheText) {
  struct Case {
    std::int32_t Horz, Vert, Anchor, X0, Y0;
  };
  // In the last case the huge anchor makes the horizontal shift 2000000001 * 10 = 20000000010,
  // more than 32 bits hold. The expected value therefore takes the product as a double and passes
  // it through RoundPixel, and the code under test has to agree with that.
  const Case cases[] = {
      {0, 1, 0, 0, 0},   {1, 1, 0, -20, 0},
      {2, 1, -1, 0, 0},  {2, 1, 0, -10, 0},
      {2, 1, 1, -20, 0}, {0, 0, 0, 0, -10},
      {0, 2, 0, 0, -5},  {0, 2, 1, 0, -10},
      {3, 5, 0, 0, 0},   {2, 2, 2000000000, -RoundPixel(2000000001.0 * 10), -RoundPixel(2000000001.0 * 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Horz << " " << c.Vert << " " << c.Anchor);
    // No case expects 99, so an output that is left unwritten shows up as a failure.
    std::int32_t x0 = 99, y0 = 99;
    TextBitmapShift(20, 10, c.Horz, c.Vert, c.Anchor, x0, y0);
    EXPECT_EQ(x0, c.X0);
    EXPECT_EQ(y0, c.Y0);
  }
  // Halves go to the even pixel: an anchor in the middle of 7 pixels is 4 (3.5 → 4), of 5 is 2 (2.5 → 2).
  std::int32_t x0 = 0, y0 = 0;
  TextBitmapShift(7, 5, 2, 2, 0, x0, y0);
  EXPECT_EQ(x0, -4);
  EXPECT_EQ(y0, -2);
}

TEST(PrimitiveHelpersTest, TessellationTurnsAndStipplePatterns) {
  struct Tessellation {
    std::int32_t Precision, Slices, Stacks;
  };
  // The rows fit slices of 1.5 times the precision with halves going to the even number, and
  // stacks of half the slices. Precision 5 gives 7.5, so 8 and 4; precision 7 gives 10.5, so 10
  // and 5.
  for (const Tessellation& t : {Tessellation{4, 6, 3}, {5, 8, 4}, {8, 12, 6}, {20, 30, 15}, {7, 10, 5}}) {
    std::int32_t slices = 0, stacks = 0;
    SphereTessellation(t.Precision, slices, stacks);
    EXPECT_EQ(slices, t.Slices) << t.Precision;
    EXPECT_EQ(stacks, t.Stacks) << t.Precision;
  }

  struct Turn {
    TQvxPointRec Direction;
    double Angle;
    TQvxPointRec Axis;
  };
  // The turn takes the z axis onto the direction, about the cross product of the two, which keeps
  // its length: for (3, 0, 0) it is (0, 3, 0). Along z, against z and for a zero vector that
  // product vanishes, so the x axis stands in with 0 or 180 degrees. The last row is so close to
  // -z that it must count as -z; its raw product would be about (-1e-11, 0, 0), which the
  // tolerance of 1e-12 on the axis tells apart.
  const Turn turns[] = {{{0, 0, 2}, 0, {1, 0, 0}},
                        {{0, 0, -2}, 180, {1, 0, 0}},
                        {{0, 0, 0}, 0, {1, 0, 0}},
                        {{3, 0, 0}, 90, {0, 3, 0}},
                        {{0, 1e-11, -1}, 180, {1, 0, 0}}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.Direction.ToString());
    double angle = -1;
    TQvxPointRec axis;
    CylinderRotation(t.Direction, angle, axis);
    EXPECT_NEAR(angle, t.Angle, 1e-9);
    EXPECT_NEAR(axis.X, t.Axis.X, 1e-12);
    EXPECT_NEAR(axis.Y, t.Axis.Y, 1e-12);
    EXPECT_NEAR(axis.Z, t.Axis.Z, 1e-12);
  }

  struct Stipple {
    TPenStyle Style;
    bool Stippled;
    std::uint16_t Pattern;
  };
  // The return value says whether stippling is needed at all, and the pattern is compared just for
  // the styles that need it. psClear is stippled with no bit set, so it hides the line, whereas
  // psUserStyle and psAlternate set all 16 bits and look solid with stippling still enabled.
  const Stipple stipples[] = {{TPenStyle::psSolid, false, 0},        {TPenStyle::psInsideFrame, false, 0},
                              {TPenStyle::psDash, true, 0xF0F0},     {TPenStyle::psDot, true, 0xCCCC},
                              {TPenStyle::psDashDot, true, 0xE4E4},  {TPenStyle::psDashDotDot, true, 0xEAEA},
                              {TPenStyle::psClear, true, 0x0000},    {TPenStyle::psUserStyle, true, 0xFFFF},
                              {TPenStyle::psAlternate, true, 0xFFFF}};
  for (const Stipple& s : stipples) {
    std::uint16_t pattern = 0;
    EXPECT_EQ(LineStipplePattern(s.Style, pattern), s.Stippled) << Ord(s.Style);
    if (s.Stippled) {
      EXPECT_EQ(pattern, s.Pattern) << Ord(s.Style);
    }
  }
}

// Gives the tests a 16 by 16 GL context with a renderer wired to plot data and a plot world. The
// order of the members matters, since C++ builds them from top to bottom and destroys them in
// reverse.
class RecordRendererBaseTest : public testing::Test {
protected:
  RecordRendererBaseTest() {
    FRenderer.SetPlotData(&FData);
    FRenderer.SetPlotWorld(&FWorld);
    // This drawing size is the input of the screen factor that the first test works out by hand.
    FWorld.SetDrawingWidth(1280);
    FWorld.SetDrawingHeight(1024);
  }

  // FMade owns the new renderer, so the reference stays good until the fixture goes, even if the
  // vector grows. The static_cast holds because nothing but TBaseRenderer objects is put into
  // FMade.
  TPlotRecOpenGlRenderer& Make() {
    FMade.emplace_back(new TBaseRenderer(FRenderer));
    return static_cast<TPlotRecOpenGlRenderer&>(*FMade.back());
  }

  // Declared first so that the context exists before the renderers are built and is still there
  // when they are destroyed.
  test::GLContextGuard FGL{16, 16};
  TPlotData FData;
  TPlotWorldGimbleLock FWorld{nullptr};
  TOpenGLRenderer FRenderer{nullptr, nullptr, nullptr};
  // Declared last so that the record renderers go before FRenderer, the renderer they were made
  // from.
  std::vector<TPlotRecRendererPtr> FMade;
};

TEST_F(RecordRendererBaseTest, FactorsComeFromTheRendererAndAPlainRendererIsRefused) {
  TPlotRecOpenGlRenderer& renderer = Make();
  // The factor is the diagonal of the drawing over 1810: sqrt(1280² + 1024²) is about 1639.2,
  // which gives 0.90564.
  EXPECT_NEAR(renderer.ScreenFactor(), std::sqrt(1280.0 * 1280 + 1024 * 1024) / 1810, 1e-12);
  EXPECT_NEAR(renderer.ScreenFactor(), 0.90564, 1e-5);
  EXPECT_TRUE(renderer.Is3D());
  EXPECT_EQ(renderer.PixelSize(), 1 / FWorld.ZoomInfo().Factor());
  EXPECT_EQ(renderer.PrimitiveQuadricPrecision(), FRenderer.PrimitiveQuadricPrecision());
  FWorld.SetDrawingWidth(0);
  FWorld.SetDrawingHeight(0);
  // Update takes the new size over into the record renderer. A drawing without extent would give a
  // diagonal of 0, and the factor falls back to 1 instead.
  renderer.Update(FRenderer);
  EXPECT_EQ(renderer.ScreenFactor(), 1);

  // This renderer is not a TOpenGLRenderer, so the constructor has to throw. The first check pins
  // the text of the exception, the second its type.
  test::TFakeFactoryRenderer plain(std::make_shared<test::TRendererLog>());
  EXPECT_EQ(test::MessageOf([&] { TBaseRenderer refused(plain); }), "Invalid class typecast");
  EXPECT_THROW(TBaseRenderer{plain}, EInvalidCast);
}

TEST_F(RecordRendererBaseTest, PickColoursAreReusedByKeyUntilForcedOrCleared) {
  TPlotRecOpenGlRenderer& renderer = Make();
  test::AddRecords(FData, "LTP", TPlotRecLayer::layerMain);
  const TPlotRecLayerList& records = FData.GetPlotElementList(TPlotRecLayer::layerMain);
  std::vector<TColor> first;
  for (int i = 0; i < records.Count(); ++i) {
    TColor color = 0;
    // ForceNew is true in the first pass, so the three records take new numbers under the keys 0,
    // 1 and 2.
    renderer.SetPickColor(true, records[i], i, color);
    first.push_back(color);
  }
  // The running number is in the low bits and the high byte is 0x80, so the third colour is red 3,
  // green 0, blue 128.
  EXPECT_EQ(first, (std::vector<TColor>{0x800001, 0x800002, 0x800003}));
  const int registered = FRenderer.ColorPlotRecRefList().Count();
  // A second pass with the same keys: the same colours, the list unchanged.
  for (int i = 0; i < records.Count(); ++i) {
    TColor color = 0;
    renderer.SetPickColor(false, records[i], i, color);
    EXPECT_EQ(color, first[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), registered);
  // The colour is made current: red in the low byte.
  GLfloat current[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, current);
  // The last call of the pass above set 0x800003, hence 3 / 255 in red and 128 / 255 in blue.
  EXPECT_NEAR(current[0], 3 / 255.0, 1e-6);
  EXPECT_NEAR(current[2], 128 / 255.0, 1e-6);
  // ForceNew registers anew: the colours move on.
  TColor forced = 0;
  // Key 0 already has a colour, yet the forced call hands out the next free number and leaves the
  // earlier one unused.
  renderer.SetPickColor(true, records[0], 0, forced);
  EXPECT_EQ(forced, 0x800004);
  // A key beyond the registered ones registers too; ClearSelection forgets all keys.
  renderer.SetPickColor(false, records[1], 7, forced);
  EXPECT_EQ(forced, 0x800005);
  // Five registrations leave four keys: 0, 1, 2 and 7. The forced call on key 0 replaced its entry
  // and added none.
  EXPECT_EQ(renderer.PickIdCount(), 4);
  // Key 3 is below the count of 4, so it is looked up rather than registered, and the lookup finds
  // nothing among 0, 1, 2 and 7. Keys that skip numbers therefore raise an error once the count
  // has passed the gap.
  EXPECT_THROW(renderer.SetPickColor(false, records[1], 3), EListError);  // below the count, never registered
  renderer.ClearSelection();
  EXPECT_EQ(renderer.PickIdCount(), 0);
}

TEST_F(RecordRendererBaseTest, ARecordsTransparencyAndDepthFlagsReachTheStateCache) {
  TPlotRecOpenGlRenderer& renderer = Make();
  TPlotRecLine* line = FData.AddLine({0, 0, 0}, {1, 0, 0}, 0, TPenStyle::psSolid, 1, TPlotRecLayer::layerMain);
  // The cached state is reset before the flags of the record are applied, so the expectations
  // below do not lean on what the fixture left behind.
  FRenderer.OpenGLRuntimeSettings().Reset();
  line->SetIsTransparent(true);
  line->SetIsDepthSensitive(false);
  renderer.ApplyPlotRecState(line);
  // Both the cache and GL itself are asked, because a cache that disagrees with the context would
  // skip state changes that are needed. A record that is not depth sensitive neither tests nor
  // writes depth.
  EXPECT_TRUE(FRenderer.OpenGLRuntimeSettings().Blend());
  EXPECT_FALSE(FRenderer.OpenGLRuntimeSettings().DepthTest());
  EXPECT_FALSE(FRenderer.OpenGLRuntimeSettings().DepthMask());
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

  // psClear stipples with pattern 0: the following lines are invisible.
  renderer.ApplyLineStyle(TPenStyle::psClear);
  GLint pattern = -1;
  glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
  EXPECT_EQ(pattern, 0);
  EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
  renderer.ApplyLineStyle(TPenStyle::psUserStyle);
  glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
  EXPECT_EQ(pattern, 0xFFFF);
  renderer.ApplyLineStyle(TPenStyle::psSolid);
  // A solid line has to switch stippling off again; otherwise it would be drawn with the pattern
  // of the line before it.
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

// The depth seen at the centre of the window after a drawing routine, with
// identity matrices (window depth (z + 1) / 2, nearer for smaller z); 1 where nothing was drawn.
float CentreDepth(test::GLContextGuard& AGL, const std::function<void()>& ADraw) {
  glClearDepth(1.0);
  // glClear obeys the depth mask, so the mask must be on before clearing. If an earlier drawing
  // had left it off, the old depths would stay and be read back as the result.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  ADraw();
  glFinish();
  // Window depths lie between 0 and 1, so -1 remains visible as a failed read.
  float depth = -1;
  glReadPixels(AGL.Width() / 2, AGL.Height() / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  return depth;
}

TEST_F(RecordRendererBaseTest, TubesAlongMinusZAndOfLengthZeroGoWhereTheyShould) {
  TPlotRecOpenGlRenderer& renderer = Make();
  // With identity matrices z maps straight to depth: -0.5 gives 0.25, 0 gives 0.5 and 0.2 gives
  // 0.6. Culling, alpha test and polygon offset are off so that neither the facing of a cap nor an
  // offset changes what is read.
  glViewport(0, 0, FGL.Width(), FGL.Height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  struct Case {
    TQvxPointRec From, To;
    std::uint8_t Cap;
    float Depth;
  };
  const Case cases[] = {
      // Along −z from 0 to −0.5: turned by 180° about x, its end cap at z = −0.5 is the nearest thing.
      {{0, 0, 0}, {0, 0, -0.5}, 1, 0.25f},
      // Along +z the start cap at z = 0 is nearest.
      {{0, 0, 0}, {0, 0, 0.5}, 1, 0.5f},
      // Length 0: the tube and both disks lie in the plane of the point.
      {{0, 0, 0.2}, {0, 0, 0.2}, 1, 0.6f},
      // Cap kinds 0 and 3 leave the ends open: looking down the bore shows nothing.
      {{0, 0, 0}, {0, 0, -0.5}, 0, 1.0f},
      {{0, 0, 0}, {0, 0, -0.5}, 3, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.To.Z << " cap " << int{c.Cap});
    // The radius of 0.2 is wider than a pixel, which spans 2 / 16 = 0.125. The centre of the pixel
    // read is about 0.09 off the axis, so a cap covers it while the walls of an open tube, seen
    // end on, miss it.
    EXPECT_NEAR(CentreDepth(FGL, [&] { renderer.DrawCylinder(c.From, c.To, 0.2, c.Cap); }), c.Depth, 2e-3);
  }
  // Kind 2 closes the end with a coarse half-sphere flattened to a fifth, up to 0.04 beyond z = −0.5.
  const float dome = CentreDepth(FGL, [&] { renderer.DrawCylinder({0, 0, 0}, {0, 0, -0.5}, 0.2, 2); });
  // The dome rises 0.2 / 5 = 0.04 above the end, to z = -0.54 and depth 0.23. The pixel read is a
  // little off the axis, so its depth lies between that and the 0.25 of a flat cap; the upper
  // bound rules the flat cap out.
  EXPECT_GT(dome, 0.23f - 2e-3f);
  EXPECT_LT(dome, 0.25f - 2e-3f);
  // Nothing a number cannot describe reaches an integer: NaN tubes and spheres draw without failing.
  const double nan = std::nan("");
  renderer.DrawCylinder({nan, 0, 0}, {0, 0, 1e30}, nan, 2);
  renderer.DrawSphere({1e30, nan, 0}, nan);
  DrainGLErrors();
}

TEST_F(RecordRendererBaseTest, BitmapTextIsDrawnAtTheProjectedPointAndBadPositionsDrawNothing) {
  TPlotRecOpenGlRenderer& renderer = Make();
  glViewport(0, 0, 16, 16);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // An opaque yellow-on-blue box whose lower-left corner sits at the window's lower-left corner.
  renderer.DrawBitmapText({-1, -1, 0}, "8", 3, 1, 0, "Tahoma", 9, {}, kYellow, kBlue, false, true);
  // PixelAt counts rows from the top, so row 15 is the bottom one of the window. Row 13, column 2
  // is two pixels inside the box, past the frame.
  EXPECT_EQ(FGL.PixelAt(0, 15), (test::RGBA{255, 255, 0, 255}));  // the frame
  EXPECT_EQ(FGL.PixelAt(2, 13), (test::RGBA{0, 0, 255, 255}));    // the box
  glClear(GL_COLOR_BUFFER_BIT);
  const double nan = std::nan(""), inf = INFINITY;
  // The vector 1e300, -1e300 goes with points that are NaN, infinite or far out. The call after
  // the loop has a good point and a NaN in the vector instead, so both arguments are tried on
  // their own.
  for (const TQvxPointRec& p : {TQvxPointRec(nan, 0, 0), TQvxPointRec(inf, 0, 0), TQvxPointRec(1e30, -1e30, 0)})
    renderer.DrawBitmapText(p, "123", {1e300, -1e300, 0}, 2, 2, 0, "Tahoma", 9, {}, kYellow, kBlue, false, true);
  renderer.DrawBitmapText({0, 0, 0}, "123", {nan, 0, 0}, 2, 2, 0, "Tahoma", 9, {}, kYellow, kBlue, false, true);
  const std::vector<std::uint8_t> pixels = FGL.Pixels();
  // Alpha is left out of the sum because the clear colour sets it to 1. ASSERT stops at the first
  // stray pixel instead of reporting up to 256 of them.
  for (std::size_t i = 0; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i] + pixels[i + 1] + pixels[i + 2], 0);
  DrainGLErrors();
}

TEST_F(RecordRendererBaseTest, BatchedTextsLookExactlyLikeTextsDrawnOneByOne) {
  TPlotRecOpenGlRenderer& renderer = Make();
  glViewport(0, 0, 16, 16);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The first text is transparent, so its pixels depend on blending with what is beneath; both
  // passes need the same blend state and the same cleared background.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  const auto draw = [&](bool ABatched) {
    glClearColor(0, 0, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (ABatched) renderer.BeginBitmapTextBatch();
    renderer.DrawBitmapText({-0.5, -0.3, 0}, "42", {0.7, -1.2, 0}, 2, 2, 0, "Tahoma", 8, {}, kYellow, kBlue, true,
                            true);
    renderer.DrawBitmapText({0.4, 0.5, 0}, "x", 1, 0, 0, "Tahoma", 8, {}, 0xFFFFFF, kBlue, false, true);
    renderer.DrawBitmapText({2, 0, 0}, "outside", 0, 0, 0, "Tahoma", 8, {}, 0xFFFFFF, kBlue, false, true);
    if (ABatched) renderer.EndBitmapTextBatch();
    return FGL.Pixels();
  };
  const std::vector<std::uint8_t> single = draw(false);
  // This pass runs second on purpose: the cache then already holds the bitmaps of the first pass,
  // as the count at the end confirms.
  const std::vector<std::uint8_t> batched = draw(true);
  EXPECT_EQ(batched, single);
  int lit = 0;
  // The background and the box colour have no red, while the yellow and white texts do, so red
  // marks text. Without this check two empty pictures would count as equal.
  for (std::size_t i = 0; i < single.size(); i += 4) lit += single[i] > 0 ? 1 : 0;
  EXPECT_GT(lit, 4);
  // Each text was rasterised once, the second pass took the kept bitmaps.
  EXPECT_EQ(FRenderer.TextBitmapCache().Count(), 3u);
}

TEST_F(RecordRendererBaseTest, ManyBatchedTextsRasterisedTogetherLookLikeTextsDrawnOneByOne) {
  TPlotRecOpenGlRenderer& renderer = Make();
  glViewport(0, 0, 16, 16);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  // Enough distinct texts to be rasterised on worker threads, overlapping so that their order shows.
  const auto draw = [&](bool ABatched) {
    // Clearing forces the batched pass to rasterise its own bitmaps; with the ones from the first
    // pass the comparison would say nothing about rasterising them together.
    FRenderer.TextBitmapCache().Clear();
    glClearColor(0, 0, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (ABatched) renderer.BeginBitmapTextBatch();
    // The positions repeat after 100 texts, so 0, 100 and 200 share a place, and neighbours are
    // 0.2 or 1.6 pixels apart. A batch that drew in another order would change the picture.
    for (int i = 0; i < 300; ++i)
      renderer.DrawBitmapText({-0.9 + (i % 10) * 0.2, -0.9 + (i / 10 % 10) * 0.2, 0}, std::to_string(i % 150), i % 3,
                              i % 3, i % 3 - 1, "Tahoma", 8, {}, i % 2 != 0 ? kYellow : 0xFFFFFF, kBlue, i % 4 != 0,
                              true);
    if (ABatched) renderer.EndBitmapTextBatch();
    return FGL.Pixels();
  };
  const std::vector<std::uint8_t> single = draw(false);
  EXPECT_EQ(draw(true), single);
  std::set<std::tuple<int, bool, bool>> distinct;  // text, colour, box
  // The texts i and i + 150 agree in text and colour, but for even i they differ in the box: 0 is
  // opaque and 150 transparent. That makes 75 odd texts with one bitmap and 75 even ones with two,
  // 225 in all.
  for (int i = 0; i < 300; ++i) distinct.emplace(i % 150, i % 2 != 0, i % 4 != 0);
  EXPECT_EQ(FRenderer.TextBitmapCache().Count(), distinct.size());
}

TEST(TextBitmapCacheTest, TextsAskedTogetherAreTheBitmapsOfTextsAskedOneByOne) {
  TTextBitmapCache cache;
  const TTextBitmapStyle style = Style(true);
  // Fetched before the batch, so that GetAll meets one text it already has.
  const std::shared_ptr<const TTextBitmap> kept = cache.Get("7", style);
  std::vector<TTextBitmapCache::TRequest> requests;
  // Each number from 0 to 99 is asked twice, 100 places apart.
  for (int i = 0; i < 200; ++i) requests.push_back({std::to_string(i % 100), style});
  const std::vector<std::shared_ptr<const TTextBitmap>> bitmaps = cache.GetAll(requests);
  ASSERT_EQ(bitmaps.size(), requests.size());
  // These two checks compare pointers, not contents: an equal bitmap that was rasterised again
  // would fail.
  EXPECT_EQ(bitmaps[7], kept);           // a cached text is taken from the cache
  EXPECT_EQ(bitmaps[142], bitmaps[42]);  // a text asked twice is rasterised once
  EXPECT_EQ(cache.Count(), 100u);
  for (const int i : {0, 42, 99}) {
    // MakeTextBitmap bypasses the cache, so the bitmaps made together are measured against an
    // independent one.
    const TTextBitmap single = MakeTextBitmap(requests[i].Text, style);
    EXPECT_EQ(bitmaps[i]->Width, single.Width);
    EXPECT_EQ(bitmaps[i]->Height, single.Height);
    EXPECT_EQ(bitmaps[i]->RGBA, single.RGBA) << requests[i].Text;
  }
  EXPECT_EQ(cache.Get("42", style), bitmaps[42]);
  EXPECT_TRUE(cache.GetAll({}).empty());
}

TEST(TextBitmapCacheTest, TheSameTextAndStyleComeBackWithoutRasterisingAgain) {
  TTextBitmapCache cache;
  TTextBitmapStyle style = Style(true);
  // The held pointer keeps the first bitmap alive, so its address cannot be reused and the pointer
  // comparisons below stay meaningful.
  const std::shared_ptr<const TTextBitmap> first = cache.Get("123456", style);
  EXPECT_EQ(cache.Get("123456", style), first);
  style.TextColor = kBlue;
  EXPECT_NE(cache.Get("123456", style), first);
  EXPECT_NE(cache.Get("123457", style), first);
  EXPECT_EQ(cache.Count(), 3u);
  // This holds because the three bitmaps are equally large: the colour does not affect the size,
  // and the two texts differ in one digit alone.
  EXPECT_EQ(cache.Bytes(), 3 * first->RGBA.size());
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST_F(RecordRendererBaseTest, HighResolutionLabelsDrawATexturedQuadAndNothingForAnEmptyText) {
  TPlotRecOpenGlRenderer& renderer = Make();
  glViewport(0, 0, 16, 16);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The check after this call reads the centre, where a centred text would appear, and expects the
  // cleared black.
  renderer.DrawHighResLabelText({0, 0, 0}, "", 2, 2, 0, "Tahoma", 2, {}, kYellow);
  EXPECT_EQ(FGL.PixelAt(8, 8), (test::RGBA{0, 0, 0, 255}));
  renderer.DrawHighResLabelText({0, 0, 0}, "8", 2, 2, 0, "Tahoma", 2, {}, kYellow);
  int yellow = 0;
  const std::vector<std::uint8_t> pixels = FGL.Pixels();
  // The thresholds accept pixels near yellow, since a textured quad may blend its edges with the
  // black background.
  for (std::size_t i = 0; i < pixels.size(); i += 4) yellow += pixels[i] > 128 && pixels[i + 2] < 64 ? 1 : 0;
  EXPECT_GT(yellow, 0);
}

TEST_F(RecordRendererBaseTest, ShaderProgramsLinkOrRaiseWithTheInfoLog) {
  // The shader functions are reached through loaded entry points, so this has to come before the
  // first CreateShaderProgram.
  LoadGLEntryPoints(FGL.Window());
  const std::string vertex = "void main() { gl_Position = ftransform(); }";
  const std::string fragment = "void main() { gl_FragColor = vec4(1.0); }";
  const std::uint32_t program = TPlotRecOpenGlRenderer::CreateShaderProgram(vertex, fragment);
  EXPECT_NE(program, 0u);
  // The fragment shader assigns a scalar to a vec4, which GLSL rejects. The word searched for
  // comes from the info log, so the message must carry that log and not just say that it failed.
  const std::string broken = test::MessageOf(
      [&] { TPlotRecOpenGlRenderer::CreateShaderProgram(vertex, "void main() { vec4 c = 1 - sqrt(2.0); }"); });
  EXPECT_NE(broken.find("error"), std::string::npos) << broken;
  EXPECT_FALSE(test::MessageOf([&] { TPlotRecOpenGlRenderer::CreateShaderProgram("not glsl", fragment); }).empty());
  DrainGLErrors();
}

}  // namespace plot_rec_opengl_renderer_test
}  // namespace qvx
