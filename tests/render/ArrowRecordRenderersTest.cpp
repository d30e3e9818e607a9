// The arrow, disk and rotation-arrow renderers on Mesa's software renderer,
// measured in pixels under fixed orthographic views seen along -z: which
// class draws which record in both views, 3D arrows as tube and cone in every
// mode (along z too, shaft or head only, of zero length, of independent
// radius), their batches by colour and that they are never picked; 2D arrows
// 1 to 4 pixels wide and picked only with an element side; rotation arrows
// through their points, mirrored for negative values, at their line widths;
// disks as cylinders in 3D and circles of 20, 200 or 500 segments in 2D,
// highlights with the polygon offset; and whole frames of every record in
// every mode.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL2D.h"
#include "visualization/rendering/records/PlotRecArrowRenderer.h"
#include "visualization/rendering/records/PlotRecDiscRenderer.h"
#include "visualization/rendering/records/PlotRecRotationArrowRenderer.h"

namespace qvx {
namespace arrow_record_renderers_test {

using test::Rgba;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
constexpr TPlotRecLayer kMain = TPlotRecLayer::layerMain;

// Records of a renderer (3D or 2D) whose symbol draw factor is 1, in a window
// of ASize pixels seen from -AHalf to AHalf each way.
template <class Renderer, std::int32_t Size, int Half>
class ViewTestOf : public test::UnitSymbolRecordRendererTest<Renderer, Size> {
protected:
  using Base = test::UnitSymbolRecordRendererTest<Renderer, Size>;
  static constexpr double kPixelsPerUnit = static_cast<double>(Size) / (2 * Half);

  void Clean(double AHalf = Half) {
    this->Reset();
    this->OrthoView(AHalf);
    FHalf = AHalf;
  }
  std::int32_t Column(double AX) const {
    return static_cast<std::int32_t>(std::floor(Base::kCentre + AX * Size / (2 * FHalf)));
  }
  std::int32_t Row(double AY) const {
    return static_cast<std::int32_t>(std::floor(Base::kCentre - AY * Size / (2 * FHalf)));
  }
  test::RGBA At(double AX, double AY) { return this->Pixel(Column(AX), Row(AY)); }
  // Some pixel of the 3 × 3 block around the point is lit.
  bool LitNear(double AX, double AY) {
    for (std::int32_t dy = -1; dy <= 1; ++dy)
      for (std::int32_t dx = -1; dx <= 1; ++dx) {
        const std::int32_t x = Column(AX) + dx, y = Row(AY) + dy;
        if (x >= 0 && y >= 0 && x < Size && y < Size && this->Pixel(x, y) != Base::kBlack) return true;
      }
    return false;
  }
  TBasePlotRecRenderer& MakeFor(TPlotRec* ARecord, std::int32_t AMode) {
    if (this->FRenderer.Is3D()) return this->Make(ARecord, AMode);
    return this->Make(TPlotRecRendererFactoryOpenGL2D::RendererClassName(ARecord, AMode), ARecord);
  }
  T3DElemSide* Side() { return this->FModel.SoilSide(2, TModelComponentType::esSoil_TSide_1); }
  // Some pixel is lit, and every lit pixel shows a pick colour of ARecord.
  bool AllPicksAre(const TPlotRec* ARecord) {
    glFinish();
    const std::vector<std::uint8_t> pixels = this->FGL.Pixels();
    bool any = false;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      const TColor colour = pixels[i] | (pixels[i + 1] << 8) | (pixels[i + 2] << 16);
      if (colour == 0) continue;
      if (this->FRenderer.ColorPlotRecRefList().FindByColor(colour) != ARecord) return false;
      any = true;
    }
    return any;
  }
  TPlotRecArrow* AddArrow(const TQvxPointRec& AFrom, const TQvxPointRec& ATo, TColor AColor = kRed, double AWidth = 1) {
    return this->FData.AddArrow(AFrom, ATo, AColor, AWidth, kMain);
  }

  double FHalf = Half;
};

// 3D arrows: one unit a pixel.
using ArrowRendererTest = ViewTestOf<TOpenGLRenderer, 128, 64>;
// 2D arrows: 8 pixels a unit.
using PlaneArrowRendererTest = ViewTestOf<TOpenGLRenderer2D, 128, 8>;
// Disks and rotation arrows: 8 pixels a unit.
using DiskRendererTest = ViewTestOf<TOpenGLRenderer, 64, 4>;
using PlaneDiskRendererTest = ViewTestOf<TOpenGLRenderer2D, 64, 4>;

TEST(ArrowRendererFactoryTest, EveryRecordGoesToItsClassInBothViewsAndEveryClassIsRegistered) {
  TPlotData data;
  const test::TGlyphRecords records = test::AddGlyphRecordOfEveryClass(data, kRed, nullptr);
  struct Case {
    TPlotRec* Record;
    std::vector<std::string> Modes3D;  // modes 1 to 6
    std::vector<std::string> Modes2D;
  };
  const auto perMode = [](const std::string& ABase, const std::string& ASuffix, int ASix) {
    std::vector<std::string> names;
    for (int mode = 1; mode <= 6; ++mode) names.push_back(ABase + std::to_string(mode == 6 ? ASix : mode) + ASuffix);
    return names;
  };
  const auto firstAndRest = [](const std::string& AFirst, const std::string& ARest) {
    std::vector<std::string> names(6, ARest);
    names[0] = AFirst;
    return names;
  };
  const Case cases[] = {
      {records.Arrow, perMode("TPlotRecArrowRenderer", "3D", 5),
       firstAndRest("TPlotRecArrowRenderer12D", "TPlotRecArrowRenderer22D")},
      {records.PositionGlyph, perMode("TPlotRecPositionGlyphRenderer", "", 5),
       firstAndRest("TPlotRecPositionGlyphRenderer2D1", "TPlotRecPositionGlyphRenderer2D2")},
      // Mode 6 draws direction glyphs from the display lists of mode 2, in both views.
      {records.DirectionGlyph, perMode("TPlotRecDirectionGlyphRenderer", "", 2),
       perMode("TPlotRecDirectionGlyphRenderer", "", 2)},
      {records.Disk, firstAndRest("TPlotRecDiskRenderer1", "TPlotRecDiskRenderer2"),
       std::vector<std::string>(6, "TPlotRecDiskRenderer12D")},
      {records.SelectedDisk, std::vector<std::string>(6, "TPlotRecSelectedDiskRenderer1"),
       std::vector<std::string>(6, "TPlotRecSelectedDiskRenderer12D")},
      // 3D views draw no rotation arrows.
      {records.RotationArrow, std::vector<std::string>(6, "TNullPlotRecRenderer"),
       firstAndRest("TPlotRecRotationArrowRenderer1", "TPlotRecRotationArrowRenderer2")},
  };
  for (const Case& c : cases)
    for (std::int32_t mode = 1; mode <= 6; ++mode) {
      SCOPED_TRACE(testing::Message() << c.Record->ClassName() << " mode " << mode);
      const std::string in3D = TPlotRecRendererFactoryOpenGL::RendererClassName(c.Record, mode);
      const std::string in2D = TPlotRecRendererFactoryOpenGL2D::RendererClassName(c.Record, mode);
      EXPECT_EQ(in3D, c.Modes3D[static_cast<std::size_t>(mode - 1)]);
      EXPECT_EQ(in2D, c.Modes2D[static_cast<std::size_t>(mode - 1)]);
      if (in3D != "TNullPlotRecRenderer") {
        EXPECT_TRUE(static_cast<bool>(RegisteredPlotRecRendererMaker(in3D)));
      }
      EXPECT_TRUE(static_cast<bool>(RegisteredPlotRecRendererMaker(in2D)));
    }
}

// --- 3D arrows ------------------------------------------------------------------------------

TEST_F(ArrowRendererTest, AnArrowIsATubeWithAConeHeadInEveryModeAndEachPartOnlyWhenSwitchedOn) {
  // From x = -50 to 50: shaft radius 1.75 (4 rows), head from x = 25 with radius 7 at its base (about 10 rows at x =
  // 30).
  struct Case {
    bool Line;
    bool Head;
    int AtZero;
    int AtTwenty;
    int AtThirty;  // modes 1 and 2: the tube pass's shaft reaches to x = 35, the arrays' to 25
    int AtForty;
  };
  for (const Case& c : {Case{true, true, 4, 4, 10, 5}, Case{true, false, 4, 4, -1, 0}, Case{false, true, 0, 0, 10, 5}})
    for (const std::int32_t mode : {1, 2, 3, 4, 5, 6}) {
      SCOPED_TRACE(testing::Message() << "line " << c.Line << " head " << c.Head << " mode " << mode);
      Clean();
      TPlotRecArrow* arrow = AddArrow({-50, 0, 0}, {50, 0, 0});
      arrow->SetLineActive(c.Line);
      arrow->SetArrowHeadActive(c.Head);
      TBasePlotRecRenderer& renderer = Make(arrow, mode);
      renderer.RenderNormal();
      EXPECT_NEAR(LitInColumn(Column(0)), c.AtZero, 1);
      EXPECT_NEAR(LitInColumn(Column(20)), c.AtTwenty, 1);
      const int atThirty = c.AtThirty >= 0 ? c.AtThirty : (mode <= 2 ? 4 : 0);
      EXPECT_NEAR(LitInColumn(Column(30)), atThirty, 1);
      EXPECT_NEAR(LitInColumn(Column(40)), c.AtForty, 1);
      EXPECT_EQ(LitInColumn(Column(51)), 0);
      EXPECT_EQ(LitInColumn(Column(-51)), 0);
      EXPECT_EQ(At(-45, 0) == Rgba(kRed), c.Line);
      // 3D arrows are never picked, nor drawn in quick passes.
      Clean();
      renderer.RenderSelect(true);
      renderer.RenderQuick();
      EXPECT_EQ(LitPixels(), 0);
      EXPECT_FALSE(renderer.IsZoomDepenant());
    }
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
}

TEST_F(ArrowRendererTest, AnArrowAlongZIsSeenAsItsHeadsDisk) {
  // Along z the circles of the arrays take x as their reference.
  for (const std::int32_t mode : {1, 3, 5}) {
    SCOPED_TRACE(mode);
    Clean();
    Make(AddArrow({0, 0, -50}, {0, 0, 50}), mode).RenderNormal();
    EXPECT_NEAR(LitInRow(Row(0)), 14, 2);
    EXPECT_NEAR(LitInColumn(Column(0)), 14, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(ArrowRendererTest, ArrowsOfZeroLengthOrNoNumbersDrawNothingAndKeepTheirSlotsZero) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  for (const bool independent : {false, true})
    for (const TQvxPointRec& end : {TQvxPointRec(10, 10, 10), TQvxPointRec(nan, 0, 0)})
      for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "independent " << independent << " end " << end.X << " mode " << mode);
        Clean();
        TPlotRecArrow* arrow = AddArrow({10, 10, 10}, end);
        arrow->SetIndependentRadius(independent);
        arrow->SetLineWidth(20);
        TBasePlotRecRenderer& renderer = Make(arrow, mode);
        renderer.RenderNormal();
        EXPECT_EQ(LitPixels(), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        if (auto* arrays = dynamic_cast<TPlotRecArrowRenderer33D*>(&renderer)) {
          EXPECT_EQ(arrays->Count(), 1);
          EXPECT_TRUE(std::all_of(arrays->Vectors().begin(), arrays->Vectors().end(), [](float v) { return v == 0; }));
        }
      }
}

TEST_F(ArrowRendererTest, BuffersKeepDrawingOnceTheirArraysAreFreed) {
  TPlotRecArrow* arrow = AddArrow({-50, 0, 0}, {50, 0, 0});
  auto& renderer = MakeAs<TPlotRecArrowRenderer53D>(arrow, 5);
  Clean();
  renderer.RenderNormal();
  const int lit = LitPixels();
  EXPECT_GT(lit, 0);
  EXPECT_TRUE(renderer.Vectors().empty());
  EXPECT_TRUE(renderer.Normals().empty());
  EXPECT_EQ(renderer.Count(), 1);
  for (int pass = 0; pass < 2; ++pass) {
    Clean();
    renderer.RenderNormal();
    EXPECT_EQ(LitPixels(), lit) << pass;
  }
  // Cleared, the arrows are built again from the records.
  renderer.Clear();
  Clean();
  renderer.RenderNormal();
  EXPECT_EQ(LitPixels(), lit);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ArrowRendererTest, IndependentRadiusShapesOnlyTheArraysNotTheirExports) {
  // Width 20: a shaft of radius 2 (4 rows) and a head 8 long from x = 42; the tube pass keeps its proportions.
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    Clean();
    TPlotRecArrow* arrow = AddArrow({-50, 0, 0}, {50, 0, 0}, kRed, 20);
    arrow->SetIndependentRadius(true);
    TBasePlotRecRenderer& renderer = Make(arrow, mode);
    renderer.RenderNormal();
    EXPECT_NEAR(LitInColumn(Column(30)), mode <= 2 ? 10 : 4, 1);
    EXPECT_NEAR(LitInColumn(Column(0)), 4, 1);
    EXPECT_NEAR(LitInColumn(Column(44)), mode <= 2 ? 3 : 6, 1);
    Clean();
    renderer.RenderExport();
    EXPECT_NEAR(LitInColumn(Column(30)), 10, 1);
  }
}

TEST_F(ArrowRendererTest, ArrowsOfOneColourShareARendererAndItsArraysDrawThemInTheFirstArrowsState) {
  TPlotRecArrow* first = AddArrow({-50, 20, 0}, {50, 20, 0});
  TPlotRecArrow* second = AddArrow({-50, -20, 0}, {50, -20, 0});
  second->SetIsTransparent(true);
  TPlotRecArrow* other = AddArrow({-50, 0, 0}, {50, 0, 0}, kGreen);
  for (const std::int32_t mode : {1, 3, 5}) {
    SCOPED_TRACE(mode);
    TBasePlotRecRenderer& renderer = Make(first, mode);
    EXPECT_TRUE(renderer.AcceptPlotRec(second));
    EXPECT_FALSE(renderer.AcceptPlotRec(other));
    renderer.AddPlotRec(second);
    Clean();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.RenderNormal();
    EXPECT_EQ(At(30, 20), Rgba(kRed));
    // The transparent second arrow blends only when drawn under its own state.
    EXPECT_EQ(At(30, -20)[1] > 0, mode == 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // An arrow added after the arrays were built is left out until they are built again (15 corners a segment each).
  auto& arrays = MakeAs<TPlotRecArrowRenderer33D>(first, 3);
  arrays.RenderNormal();
  arrays.AddPlotRec(second);
  const GLuint perArrow = 5 * static_cast<GLuint>(arrays.CircleSize());
  EXPECT_EQ(PrimitivesGenerated([&] { arrays.RenderNormal(); }), perArrow);
  arrays.Clear();
  EXPECT_EQ(PrimitivesGenerated([&] { arrays.RenderNormal(); }), 2 * perArrow);
}

// --- 2D arrows ------------------------------------------------------------------------------

TEST_F(PlaneArrowRendererTest, LineWidthsGrowWithTheLengthFrom1To4PixelsAt96DotsPerInch) {
  // Half the length in pixels at pixel size and screen factor 1, at least 1, at most 4 (8 at 192 dots per inch).
  struct Case {
    double Length;
    std::int32_t Resolution;
    int Width;
  };
  // At 10 dots per inch the limit would be 0, which GL refuses: 1.
  for (const Case& c : {Case{1, 96, 1}, Case{2, 96, 1}, Case{4, 96, 2}, Case{6, 96, 3}, Case{8, 96, 4}, Case{12, 96, 4},
                        Case{12, 192, 6}, Case{12, 10, 1}})
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "length " << c.Length << " at " << c.Resolution << " mode " << mode);
      FRenderer.RenderSettings()->SetFontResolution(c.Resolution);
      Clean();
      // Along the middle of row 63, from -L/2 to L/2.
      const double y = 1.0 / 16;
      TBasePlotRecRenderer& renderer = MakeFor(AddArrow({-c.Length / 2, y, 0}, {c.Length / 2, y, 0}), mode);
      EXPECT_TRUE(renderer.IsZoomDepenant());
      renderer.RenderNormal();
      EXPECT_NEAR(LitInColumn(Column(-c.Length / 4)), c.Width, 0.5);
      // The head's triangle, not beyond the tip.
      EXPECT_EQ(At(c.Length * 0.4, y), Rgba(kRed));
      EXPECT_EQ(LitInColumn(Column(c.Length / 2) + 1), 0);
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    }
  FRenderer.RenderSettings()->SetFontResolution(96);
}

TEST_F(PlaneArrowRendererTest, ArrowsArePickedOnlyWithAnElementSideAndMode2ReplaysItsPickList) {
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    FRenderer.ColorPlotRecRefList().Clear();
    TPlotRecArrow* bare = AddArrow({-4, 1, 0}, {4, 1, 0});
    Clean();
    MakeFor(bare, mode).RenderSelect(true);
    EXPECT_EQ(LitPixels(), 0);
    TPlotRecArrow* arrow = AddArrow({-4, 1, 0}, {4, 1, 0});
    arrow->SetElemSide(Side());
    TBasePlotRecRenderer& renderer = MakeFor(arrow, mode);
    for (const bool first : {true, false}) {
      Clean();
      renderer.RenderSelect(first);
      EXPECT_EQ(PickedAt(Column(-2), Row(1)), arrow);
    }
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 1);
    if (auto* lists = dynamic_cast<TPlotRecArrowRenderer22D*>(&renderer)) {
      EXPECT_NE(lists->CallListSelect(), 0u);
      renderer.RenderNormal();
      EXPECT_NE(lists->CallListNormal(), 0u);
      renderer.Clear();
      renderer.ClearSelection();
      EXPECT_EQ(lists->CallListNormal(), 0u);
      EXPECT_EQ(lists->CallListSelect(), 0u);
    }
  }
}

// --- rotation arrows ------------------------------------------------------------------------

TEST_F(PlaneDiskRendererTest, ARotationArrowPassesItsPointsMirroredForANegativeValue) {
  // s = 1 at the origin: the arc of radius 2 from the top over three quarters of a turn, the head at its end.
  struct Case {
    double Value;
    double Turn;  // +1 clockwise, -1 mirrored
  };
  const double d = std::sqrt(2.0);
  for (const Case& c : {Case{1, 1}, Case{0, 1}, Case{-0.5, -1}})
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "value " << c.Value << " mode " << mode);
      Clean();
      TPlotRecRotationArrow* arrow = FData.AddRotationArrow({0, 0, 0.7}, c.Value, kRed, 1, kMain);
      TBasePlotRecRenderer& renderer = MakeFor(arrow, mode);
      EXPECT_TRUE(renderer.AcceptPlotRec(arrow));
      renderer.RenderNormal();
      const double t = c.Turn;
      for (const TQvxPointRec& p : {TQvxPointRec(0, 2, 0), TQvxPointRec(2 * t, 0, 0), TQvxPointRec(0, -2, 0),
                                    TQvxPointRec(-2 * t, 0, 0), TQvxPointRec(d * t, d, 0), TQvxPointRec(-2 * t, 0.5, 0),
                                    TQvxPointRec(-3 * t, -0.5, 0), TQvxPointRec(-t, -0.5, 0)})
        EXPECT_TRUE(LitNear(p.X, p.Y)) << p.X << ", " << p.Y;
      // The quarter the arc leaves open, and the inside.
      EXPECT_FALSE(LitNear(-d * t, d));
      EXPECT_FALSE(LitNear(0.5 * t, 0.5));
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    }
}

TEST_F(PlaneDiskRendererTest, RotationArrowsAreDrawnAtTheirRoundedLineWidthAndNeverPickedNorQuick) {
  struct Case {
    double Width;
    std::int32_t Resolution;
    float Expected;
  };
  // 2.25 and 2.5 go to 2; below a pixel GL would refuse the width, so 1.
  for (const Case& c : {Case{1.5, 96, 2}, Case{1.5, 144, 2}, Case{2.5, 96, 2}, Case{3.5, 96, 4}, Case{0.2, 96, 1}})
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.Width << " at " << c.Resolution << " mode " << mode);
      FRenderer.RenderSettings()->SetFontResolution(c.Resolution);
      Clean();
      TBasePlotRecRenderer& renderer = MakeFor(FData.AddRotationArrow({0, 0, 0}, 1, kRed, c.Width, kMain), mode);
      EXPECT_TRUE(renderer.IsZoomDepenant());
      renderer.RenderNormal();
      GLfloat width = 0;
      glGetFloatv(GL_LINE_WIDTH, &width);
      EXPECT_EQ(width, c.Expected);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      Clean();
      renderer.RenderQuick();
      renderer.RenderSelect(true);
      EXPECT_EQ(LitPixels(), 0);
    }
  FRenderer.RenderSettings()->SetFontResolution(96);
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
}

// --- disks ----------------------------------------------------------------------------------

TEST_F(DiskRendererTest, A3DDiskIsACylinderAlongItsNormalOfRadiusHalfItsRadiusInDrawFactors) {
  // Radius 6 and the normal (1, 0, 0): from x = -1 to 1 (16 pixels), radius 3 (48 pixels, the octagon a little less).
  const TQvxPoint normal(1, 0, 0);
  struct Case {
    bool AsSymbol;
    double SymbolSize;
    int Down;
  };
  for (const Case& c : {Case{false, 0.01, 48}, Case{true, 0.01, 48}, Case{false, 0.005, 24}})
    for (const std::int32_t mode : {1, 2, 6}) {
      SCOPED_TRACE(testing::Message() << "symbol " << c.AsSymbol << " size " << c.SymbolSize << " mode " << mode);
      FRenderer.RenderSettings()->SetSymbolSize(c.SymbolSize);
      Clean();
      TPlotRecDisk* disk = FData.AddCircle({0, 0, 0}, 6, kRed, true, kMain, Side(), &normal, c.AsSymbol);
      TBasePlotRecRenderer& renderer = Make(disk, mode);
      EXPECT_FALSE(renderer.AcceptPlotRec(FData.AddCircle({0, 0, 0}, 6, kRed, true, kMain, Side(), &normal, false)));
      renderer.RenderNormal();
      EXPECT_EQ(At(0, 0), Rgba(kRed));
      EXPECT_EQ(LitInRow(Row(0)), 16);
      EXPECT_NEAR(LitInColumn(Column(0)), c.Down, c.Down / 12);
      // Picked as a whole, also in the quick pass drawn.
      Clean();
      renderer.RenderSelect(true);
      EXPECT_EQ(PickedAt(Column(0), Row(0)), disk);
      Clean();
      renderer.RenderQuick();
      EXPECT_EQ(At(0, 0), Rgba(kRed));
    }
  FRenderer.RenderSettings()->SetSymbolSize(0.01);
}

TEST_F(DiskRendererTest, SelectedDisksAreDrawnOverTheirTwinsInNormalPassesOnlyAndLeaveTheOffsetOffAtMinus1) {
  const TQvxPoint normal(0, 0, 1);
  TPlotRecDisk* twin = FData.AddCircle({0, 0, 0}, 6, kRed, true, kMain, Side(), &normal, false);
  TPlotRecDiskSelected* selected =
      FData.AddSelectedCircle({0, 0, 0}, 6, true, TPlotRecLayer::layerSelection, kBlue, &normal);
  TBasePlotRecRenderer& highlight = Make(selected, 1);
  for (const int pass : {0, 1, 2}) {
    Clean();
    if (pass == 0) highlight.RenderQuick();
    if (pass == 1) highlight.RenderExport();
    if (pass == 2) highlight.RenderSelect(true);
    EXPECT_EQ(LitPixels(), 0) << pass;
  }
  Clean();
  Make(twin, 2).RenderNormal();
  EXPECT_EQ(At(0, 0), Rgba(kRed));
  highlight.RenderNormal();
  EXPECT_EQ(At(0, 0), Rgba(kBlue));
  EXPECT_FALSE(State().PolygonOffset());
  EXPECT_EQ(State().PolygonOffsetValue(), -1);
}

TEST_F(DiskRendererTest, Mode2ReplaysItsListsUntilTheyAreCleared) {
  const TQvxPoint normal(0, 0, 1);
  TPlotRecDisk* disk = FData.AddCircle({0, 0, 0}, 3, kRed, true, kMain, Side(), &normal, false);
  auto& renderer = MakeAs<TPlotRecDiskRenderer2>(disk, 2);
  Clean();
  renderer.RenderNormal();
  const std::uint32_t list = renderer.CallListNormal();
  EXPECT_NE(list, 0u);
  renderer.RenderSelect(true);
  EXPECT_NE(renderer.CallListSelect(), 0u);
  disk->StartPoint().SetPoint(2, 2, 0);
  disk->EndPoint().SetPoint(2, 2, 1);
  Clean();
  renderer.RenderExport();
  EXPECT_EQ(renderer.CallListNormal(), list);
  EXPECT_EQ(At(0, 0), Rgba(kRed));
  renderer.Clear();
  renderer.ClearSelection();
  EXPECT_EQ(renderer.CallListNormal(), 0u);
  EXPECT_EQ(renderer.CallListSelect(), 0u);
  Clean();
  renderer.RenderNormal();
  EXPECT_EQ(At(2, 2), Rgba(kRed));
  EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(PlaneDiskRendererTest, A2DDiskIsACircleWhoseSegmentsKeepTheirLengthOnScreen) {
  // A draw factor of 0.1: a symbol disk of radius 0.5 is a circle of radius 0.05 in 20 segments; a disk in
  // model units keeps its radius 0.5 with 20 × 10 segments (50 × 10 exporting).
  FRenderer.RenderSettings()->SetSymbolSize(0.001);
  struct Case {
    bool AsSymbol;
    double Radius;  // as drawn
    GLuint Normal;
    GLuint Export;
  };
  for (const Case& c : {Case{true, 0.05, 20, 50}, Case{false, 0.5, 200, 500}}) {
    SCOPED_TRACE(c.AsSymbol);
    TPlotRecDisk* disk = FData.AddCircle({0, 0, 0}, 0.5, kRed, true, kMain, Side(), nullptr, c.AsSymbol);
    TBasePlotRecRenderer& renderer = MakeFor(disk, 3);
    EXPECT_EQ(renderer.ClassName(), "TPlotRecDiskRenderer12D");
    EXPECT_TRUE(renderer.IsZoomDepenant());
    Clean(2 * c.Radius);  // 16 pixels of radius
    EXPECT_EQ(PrimitivesGenerated([&] { renderer.RenderNormal(); }), c.Normal);
    for (const TQvxPointRec& p : {TQvxPointRec(0, c.Radius, 0), TQvxPointRec(c.Radius, 0, 0),
                                  TQvxPointRec(0, -c.Radius, 0), TQvxPointRec(-c.Radius, 0, 0)})
      EXPECT_TRUE(LitNear(p.X, p.Y)) << p.X << ", " << p.Y;
    EXPECT_FALSE(LitNear(0, 0));
    EXPECT_FALSE(LitNear(0.5 * c.Radius, 0.5 * c.Radius));
    EXPECT_EQ(PrimitivesGenerated([&] { renderer.RenderQuick(); }), c.Normal);
    EXPECT_EQ(PrimitivesGenerated([&] { renderer.RenderExport(); }), c.Export);
    Clean(2 * c.Radius);
    EXPECT_EQ(PrimitivesGenerated([&] { renderer.RenderSelect(true); }), c.Normal);
    EXPECT_TRUE(AllPicksAre(disk));
  }
  FRenderer.RenderSettings()->SetSymbolSize(0.01);
}

TEST_F(PlaneDiskRendererTest, DiskSegmentsVanishAtAFactorOf2AndRaiseARangeErrorBeyond32Bits) {
  struct Case {
    double SymbolSize;
    bool AsSymbol;
    GLuint Segments;  // 0 with Raises: a range error
    bool Raises;
  };
  for (const Case& c : {Case{0.02, false, 0, false}, Case{0.02, true, 20, false}, Case{1e-13, false, 0, true},
                        Case{0, false, 0, true}, Case{1e-13, true, 20, false}}) {
    SCOPED_TRACE(testing::Message() << c.SymbolSize << " symbol " << c.AsSymbol);
    FRenderer.RenderSettings()->SetSymbolSize(c.SymbolSize);
    Clean();
    TBasePlotRecRenderer& renderer =
        MakeFor(FData.AddCircle({0, 0, 0}, 0.5, kRed, true, kMain, Side(), nullptr, c.AsSymbol), 1);
    if (c.Raises) {
      EXPECT_THROW(renderer.RenderNormal(), ERangeError);
    } else {
      EXPECT_EQ(PrimitivesGenerated([&] { renderer.RenderNormal(); }), c.Segments);
    }
  }
  FRenderer.RenderSettings()->SetSymbolSize(0.01);
}

TEST_F(PlaneDiskRendererTest, Selected2DDisksAreDrawnInNormalPassesOnly) {
  TPlotRecDiskSelected* selected =
      FData.AddSelectedCircle({0, 0, 0}, 2, true, TPlotRecLayer::layerSelection, kBlue, nullptr);
  TBasePlotRecRenderer& renderer = MakeFor(selected, 4);
  EXPECT_EQ(renderer.ClassName(), "TPlotRecSelectedDiskRenderer12D");
  for (const int pass : {0, 1, 2}) {
    Clean();
    if (pass == 0) renderer.RenderQuick();
    if (pass == 1) renderer.RenderExport();
    if (pass == 2) renderer.RenderSelect(true);
    EXPECT_EQ(LitPixels(), 0) << pass;
  }
  // A symbol disk of radius 2 at the factor 1.
  Clean();
  renderer.RenderNormal();
  EXPECT_TRUE(LitNear(0, 2));
  EXPECT_FALSE(State().PolygonOffset());
}

// --- whole frames ---------------------------------------------------------------------------

TEST(GlyphRecordFramesTest, AFrameDrawsEveryArrowGlyphAndDiskInEveryModeOfBothViews) {
  constexpr std::int32_t kSize = 64;
  for (const bool plane : {false, true})
    for (std::int32_t mode = 1; mode <= 6; ++mode) {
      SCOPED_TRACE(testing::Message() << "plane " << plane << " mode " << mode);
      TBox box;
      box.ExpandToContain(TQvxPointRec(-3, -3, -3));
      box.ExpandToContain(TQvxPointRec(3, 3, 3));
      TPlotWorldGimbleLockZTop world3D(nullptr);
      TPlotWorld2D world2D(nullptr);
      TPlotWorld& world = plane ? static_cast<TPlotWorld&>(world2D) : world3D;
      world.SetDrawingWidth(kSize);
      world.SetDrawingHeight(kSize);
      world.SetBoundingBox(box);
      world.SetMeshDiag(box.Diagonal());
      world.SetChanged(false);
      // The picture of a new renderer's first frame of the plot.
      const auto frame = [&](TPlotData& AData) {
        TColorManager colors;
        TRenderBitmap picture(kSize, kSize);
        std::unique_ptr<TOpenGLRenderer> renderer;
        if (plane) renderer = std::make_unique<TOpenGLRenderer2D>(nullptr, &colors, nullptr);
        else renderer = std::make_unique<TOpenGLRenderer>(nullptr, &colors, nullptr);
        renderer->RenderSettings()->SetHardwareMode(mode);
        renderer->SetPlotWorld(&world);
        renderer->SetPlotData(&AData);
        renderer->SetOutputObject(&picture);
        renderer->Prepare({});
        renderer->Render();
        std::vector<std::int32_t> pixels;
        for (std::int32_t y = 0; y < kSize; ++y)
          for (std::int32_t x = 0; x < kSize; ++x) pixels.push_back(picture.PixelColor(x, y));
        renderer.reset();
        return pixels;
      };
      TPlotData data, empty;
      test::AddGlyphRecordOfEveryClass(data, 0xFF00FF, nullptr);
      const std::vector<std::int32_t> background = frame(empty), drawn = frame(data);
      int changed = 0;
      for (std::size_t i = 0; i < drawn.size(); ++i) changed += drawn[i] != background[i] ? 1 : 0;
      EXPECT_GT(changed, 50);
    }
}

}  // namespace arrow_record_renderers_test
}  // namespace qvx
