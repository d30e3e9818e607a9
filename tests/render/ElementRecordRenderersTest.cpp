// The renderers of single faces and single lines on Mesa's software renderer,
// read back pixel by pixel: colours in every hardware mode, runs and what
// they share, the faces' normals, two-sided faces, selected faces pulled in
// front, picking, line widths and pen styles, the state every pass leaves,
// the quick pass of 2D views, and records with unusable numbers.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/records/PlotRecAreaRenderer.h"
#include "visualization/rendering/records/PlotRecLineRenderer.h"

namespace qvx {
namespace element_record_renderers_test {

using test::ColourOf;
using test::RGBA;
using test::Rgba;

// A TColor holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000 is
// blue. Rgba turns such a value into the form in which pixels are read back.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kWhite = 0xFFFFFF;

// Class names end in the mode, but stop at 5: mode 5 and mode 6 both give a name ending in 5.
// Loops that run to mode 6 therefore also check that a higher mode ends up with the mode 5 class.
std::string ModeClass(const std::string& AFamily, std::int32_t AMode) {
  return AFamily + std::to_string(std::min(AMode, 5));
}

// The modes fall into two groups that the expectations keep apart: 1 and 2 send faces one by one
// and can treat each differently, while 3 to 5 gather a run into arrays and take shared settings
// from its first face.
class FaceRendererTest : public test::RecordRendererTest<> {
protected:
  T3DElemSide* Side(std::int32_t AElement = 1) {
    return FModel.SoilSide(AElement, TModelComponentType::esSoil_TSide_1);
  }
  // The renderer of the first face holding the others too (as the frame's assignment would give them to it).
  TBasePlotRecRenderer& MakeRun(const std::vector<TPlotRecTriangle*>& AFaces, std::int32_t AMode) {
    // Make already puts the first face into the renderer, so the loop below starts at 1; starting
    // at 0 would hold that face twice.
    TBasePlotRecRenderer& renderer = Make(AFaces.front(), AMode);
    for (std::size_t i = 1; i < AFaces.size(); ++i) {
      // The check is an EXPECT, so a refused face is reported with its index and still added; the
      // pixel checks that follow then run on the full run.
      EXPECT_TRUE(renderer.AcceptPlotRec(AFaces[i])) << i;
      renderer.AddPlotRec(AFaces[i]);
    }
    return renderer;
  }
};

// --- faces ---------------------------------------------------------------------------------

TEST_F(FaceRendererTest, FacesShowTheirColourInEveryModeAndPass) {
  // The square comes as two triangles, the lower right one first and the upper left one second.
  // The two pixels checked below lie on either side of the diagonal, so a missing triangle cannot
  // go unnoticed.
  const std::vector<TPlotRecTriangle*> faces = test::AddFaceSquare(FData, 0, kRed, Side());
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " pass " << pass);
      Reset();
      // A new renderer for each pass, so that no list or buffer filled by one kind of pass can
      // help the next one.
      TBasePlotRecRenderer& renderer = MakeRun(faces, mode);
      EXPECT_EQ(renderer.ClassName(), ModeClass("TPlotRecTriangleRenderer", mode));
      EXPECT_FALSE(renderer.IsZoomDepenant());
      // Twice: display lists and buffers are replayed the second time.
      for (int twice = 0; twice < 2; ++twice) {
        if (pass == 0) renderer.RenderNormal();
        if (pass == 1) renderer.RenderQuick();
        if (pass == 2) renderer.RenderExport();
      }
      EXPECT_EQ(Pixel(kCentre + 4, kCentre + 4), Rgba(kRed));
      EXPECT_EQ(Pixel(kCentre - 4, kCentre - 4), Rgba(kRed));
      // A pixel near the corner of the picture lies outside the square and must keep the
      // background; a face drawn too large would colour it.
      EXPECT_EQ(Pixel(1, 1), kBlack);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(FaceRendererTest, RunsShareSideTypeAndTwoSidednessAndInImmediateModeTransparency) {
  const std::vector<TPlotRecTriangle*> plain = test::AddFaceSquare(FData, 0, kRed, Side());
  TPlotRecTriangle* glass = test::AddFaceSquare(FData, 0, kRed, Side(), {.Transparent = true})[0];
  TPlotRecTriangle* twoSided = test::AddFaceSquare(FData, 0, kRed, Side(), {.TwoSided = true})[0];
  // The same element with the other side type: element and colour agree with the plain faces, so
  // the refusal comes from the side type alone.
  TPlotRecTriangle* otherKind =
      test::AddFaceSquare(FData, 0, kRed, FModel.SoilSide(1, TModelComponentType::esSoil_TSide_2))[0];
  TPlotRecTriangle* selected = test::AddFaceSquare(FData, 0, kRed, Side(), {}, true)[0];
  // The text gets the same side as the plain faces, which leaves the kind of record as the reason
  // to refuse it.
  TPlotRecTriText* text = FData.AddTriAreaText({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, TPlotRecLayer::layerMain, Side(),
                                               TMaterialInfoText::mitNone, false);
  // Mode1 is the answer expected in modes 1 and 2, Mode3 the one in modes 3 to 5. The two columns
  // differ for the transparent face alone: arrays carry an alpha per corner, so it may join an
  // opaque run there.
  struct Case {
    TPlotRec* Record;
    bool Mode1;
    bool Mode3;
  };
  const std::vector<Case> cases = {
      {plain[1], true, true},    {glass, false, true},   {twoSided, false, false},
      {otherKind, false, false}, {selected, true, true}, {text, false, false},
  };
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    const TBasePlotRecRenderer& renderer = Make(plain[0], mode);
    for (const Case& c : cases)
      EXPECT_EQ(renderer.AcceptPlotRec(c.Record), mode <= 2 ? c.Mode1 : c.Mode3)
          << "mode " << mode << " " << c.Record->ClassName();
  }
  // An empty renderer takes nothing; the highlight takes selected faces of one two-sidedness.
  EXPECT_FALSE(Make("TPlotRecTriangleRenderer3", nullptr).AcceptPlotRec(plain[0]));
  // A selected face as first record leads to the highlight class whatever the mode. The plain
  // renderers above do accept a selected face, but the highlight refuses one that is not selected.
  const TBasePlotRecRenderer& highlight = Make(selected, 3);
  EXPECT_EQ(highlight.ClassName(), "TPlotRecSelectedTriangleRenderer1");
  EXPECT_FALSE(highlight.AcceptPlotRec(plain[0]));
  // This face has no side while the first one has, so the highlight does not compare sides.
  EXPECT_TRUE(highlight.AcceptPlotRec(test::AddFaceSquare(FData, 0, kRed, nullptr, {}, true)[1]));
  EXPECT_FALSE(highlight.AcceptPlotRec(test::AddFaceSquare(FData, 0, kRed, nullptr, {.TwoSided = true}, true)[0]));
}

TEST_F(FaceRendererTest, AMode3RunMixesAlphasPerCornerUnderTheFirstFacesBlending) {
  // The left half transparent white, the right half opaque white.
  const std::vector<TPlotRecTriangle*> left = test::AddFaceSquare(FData, 0, kWhite, Side(), {.Transparent = true});
  // The corners of the right half, x from 0 to 1. Both triangles built from them wind the same way
  // round; with one of them reversed, culling would remove half of the area.
  const TQvxPointRec a(0, -1, 0), b(1, -1, 0), c(1, 1, 0), d(0, 1, 0);
  TPlotRecTriangle* right1 = FData.AddTriangle(c, b, a, kWhite, TPlotRecLayer::layerMain, Side());
  TPlotRecTriangle* right2 = FData.AddTriangle(d, c, a, kWhite, TPlotRecLayer::layerMain, Side());
  for (const std::int32_t mode : {3, 4, 5}) {
    for (const bool transparentFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " transparent first " << transparentFirst);
      Reset();
      const std::vector<TPlotRecTriangle*> run = transparentFirst
                                                     ? std::vector<TPlotRecTriangle*>{left[0], left[1], right1, right2}
                                                     : std::vector<TPlotRecTriangle*>{right1, right2, left[0], left[1]};
      // Colours is read through the mode 3 class in modes 4 and 5 too. The cast is unchecked, so
      // it relies on their classes deriving from that one.
      auto& renderer = static_cast<TPlotRecTriangleRenderer3&>(MakeRun(run, mode));
      renderer.RenderNormal();
      // Each corner keeps its alpha; the first face decides whether alpha blends.
      const std::size_t glassAt = transparentFirst ? 0 : 2;
      // A face takes 3 corners of 4 colour bytes, 12 in all, and byte 3 of a corner is its alpha.
      // With the transparent faces first, entry 3 is the alpha of face 0 and entry 27 (2 * 12 + 3)
      // that of face 2; in the other order the two entries swap roles.
      EXPECT_EQ(renderer.Colours()[glassAt * 12 + 3], 89);
      EXPECT_EQ(renderer.Colours()[(2 - glassAt) * 12 + 3], 255);
      EXPECT_EQ(State().Blend(), transparentFirst);
      // White at alpha 89 blended over black gives 255 * 89 / 255 = 89. Without blending the alpha
      // is ignored and the same pixel shows 255. The tolerance of 1 allows for rounding.
      EXPECT_NEAR(Pixel(kCentre - 6, kCentre)[0], transparentFirst ? 89 : 255, 1);
      EXPECT_EQ(Pixel(kCentre + 8, kCentre)[0], 255);
    }
  }
}

TEST_F(FaceRendererTest, AFaceIsDrawnWithItsNegatedNormalAndADegenerateOneWith0And0AndMinus1) {
  // Counter-clockwise as seen: the negated corner normal points at the viewer.
  const std::vector<TPlotRecTriangle*> faces = test::AddFaceSquare(FData, 0, kRed, Side());
  // Two corners coincide, so the edges span no area and their cross product is zero. Dividing by
  // its length would give NaN; the expected result is a fixed normal with z -1.
  TPlotRecTriangle degenerate({0, 0, 0}, {0, 0, 0}, {1, 1, 0}, kRed, false, false, Side());
  for (const auto& [face, z] : {std::pair{faces[0], 1.0F}, std::pair{&degenerate, -1.0F}}) {
    Reset();
    Make(face, 1).RenderNormal();
    // Immediate mode leaves the last normal it sent as GL's current normal, so it can be read back
    // after the pass. Drawing from arrays gives no such guarantee, which is why mode 3 is checked
    // through its own Normals array.
    GLfloat normal[4] = {};
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    // Negating a zero component gives -0, which compares equal to 0, so the sign of the zero does
    // not matter here.
    EXPECT_EQ(normal[0], 0.0F);
    EXPECT_EQ(normal[2], z);
    auto& arrays = MakeAs<TPlotRecTriangleRenderer3>(face, 3);
    arrays.RenderNormal();
    // Three corners with three components each. This one is an ASSERT because the loop reads the
    // entries 2, 5 and 8, which must exist.
    ASSERT_EQ(arrays.Normals().size(), 9u);
    for (int corner = 0; corner < 3; ++corner) EXPECT_EQ(arrays.Normals()[3 * corner + 2], z);
  }
}

TEST_F(FaceRendererTest, TwoSidedFacesTurnCullingOffAndTwoSidedLightOnForThemselvesOnly) {
  // Wound clockwise, these faces turn their back to the viewer and show only when culling is off.
  const std::vector<TPlotRecTriangle*> back = test::AddFaceSquare(FData, 0, kGreen, Side(), {.Clockwise = true});
  const std::vector<TPlotRecTriangle*> twoSided =
      test::AddFaceSquare(FData, 0, kGreen, Side(), {.TwoSided = true, .Clockwise = true});
  for (std::int32_t mode = 1; mode <= 5; ++mode)
    for (const bool selected : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " selected " << selected);
      Reset();
      // The class is given by name, so the highlight can be tested with faces that are not
      // selected themselves; choosing it from the record would give the plain class.
      const std::string oneSided =
          selected ? "TPlotRecSelectedTriangleRenderer1" : ModeClass("TPlotRecTriangleRenderer", mode);
      TBasePlotRecRenderer& culled = Make(oneSided, back[0]);
      culled.AddPlotRec(back[1]);
      culled.RenderNormal();
      // The one-sided run is drawn first and must leave the pixel black, so the green checked
      // below can come only from the two-sided run.
      EXPECT_EQ(Pixel(), kBlack);
      TBasePlotRecRenderer& shown = Make(oneSided, twoSided[0]);
      shown.AddPlotRec(twoSided[1]);
      shown.RenderNormal();
      EXPECT_EQ(Pixel(), Rgba(kGreen));
      // Culling is checked in GL and in the cached state, since a pass that restored one and not
      // the other would leave the two in disagreement for whatever is drawn next.
      EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
      EXPECT_TRUE(State().Cull());
      EXPECT_EQ(Integer(GL_LIGHT_MODEL_TWO_SIDE), 0);
    }
}

TEST_F(FaceRendererTest, SelectedFacesAppearInTheNormalPassOnlyPulledInFrontOfTheirFace) {
  const std::vector<TPlotRecTriangle*> face = test::AddFaceSquare(FData, 0, kRed, Side());
  const std::vector<TPlotRecTriangle*> highlight = test::AddFaceSquare(FData, 0, kBlue, nullptr, {}, true);
  // The control case: as blue and as deep as the highlight but not selected, so the pull toward
  // the viewer is the difference that makes the highlight visible.
  const std::vector<TPlotRecTriangle*> twin = test::AddFaceSquare(FData, 0, kBlue, Side());
  for (const std::int32_t mode : {1, 3, 5}) {
    SCOPED_TRACE(mode);
    Reset();
    // Faces without the offset a frame starts with: equal depths.
    State().SetPolygonOffset(false);
    MakeRun(face, mode).RenderNormal();
    // A face at the same depth drawn later does not show (GL_LESS) …
    MakeRun(twin, mode).RenderNormal();
    EXPECT_EQ(Pixel(), Rgba(kRed));
    // … the selected one does, pulled toward the viewer.
    TBasePlotRecRenderer& selected = MakeRun(highlight, mode);
    EXPECT_EQ(selected.ClassName(), "TPlotRecSelectedTriangleRenderer1");
    // The pixel must stay red after each of these passes. A pick pass that drew the highlight
    // would leave its pick colour here and hide the face underneath from picking.
    for (const int pass : {0, 1, 2}) {
      if (pass == 0) selected.RenderQuick();
      if (pass == 1) selected.RenderExport();
      if (pass == 2) selected.RenderSelect(true);
      EXPECT_EQ(Pixel(), Rgba(kRed)) << "pass " << pass;
    }
    // The offset is set to on with the value 5, which would push faces away from the viewer. The
    // highlight must put its own -1 in place of it: a negative offset lowers the depth, so the
    // face passes GL_LESS against one of equal depth.
    State().SetPolygonOffset(true);
    State().SetPolygonOffsetValue(5);
    selected.RenderNormal();
    EXPECT_EQ(Pixel(), Rgba(kBlue));
    EXPECT_FALSE(State().PolygonOffset());
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    // The offset is switched off after the pass but its value stays at -1; code that turns the
    // offset on later has to set the value it needs.
    EXPECT_EQ(State().PolygonOffsetValue(), -1);
  }
}

TEST_F(FaceRendererTest, PickingGivesEachFaceItsRecordAndImmediateModeLeavesOutFacesWithoutSide) {
  const std::vector<TPlotRecTriangle*> faces = test::AddFaceSquare(FData, 0, kRed, Side());
  const std::vector<TPlotRecTriangle*> sideless = test::AddFaceSquare(FData, 0, kRed, nullptr);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    // The list resolves pick colours to records. It is emptied for each mode, so the count taken
    // below covers this run alone.
    FRenderer.ColorPlotRecRefList().Clear();
    TBasePlotRecRenderer& renderer = MakeRun(faces, mode);
    renderer.RenderSelect(true);
    // The lower right face is the first, the upper left the second.
    EXPECT_EQ(PickedAt(kCentre + 6, kCentre + 6), faces[0]);
    EXPECT_EQ(PickedAt(kCentre - 6, kCentre - 6), faces[1]);
    const int registered = FRenderer.ColorPlotRecRefList().Count();
    // A later pass reuses the colours; a first pass after the list was emptied registers new ones.
    Reset();
    renderer.RenderSelect(false);
    EXPECT_EQ(PickedAt(kCentre - 6, kCentre - 6), faces[1]);
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), registered);
    FRenderer.ColorPlotRecRefList().Clear();
    // A foreign record takes the first place in the emptied list, so the faces can no longer get
    // the places they had. Colours kept from the earlier pass would now lead to the wrong record.
    FRenderer.ColorPlotRecRefList().Add(FData.AddPlotRecLinePieces(TPlotRecLayer::layerMain));
    Reset();
    renderer.RenderSelect(true);
    EXPECT_EQ(PickedAt(kCentre + 6, kCentre + 6), faces[0]);

    Reset();
    FRenderer.ColorPlotRecRefList().Clear();
    MakeRun(sideless, mode).RenderSelect(true);
    // Modes 1 and 2 draw nothing for a face without a side in a pick pass, so the pixel stays
    // black; the array modes register the face and find it again.
    if (mode <= 2) EXPECT_EQ(Pixel(kCentre + 6, kCentre + 6), kBlack);
    else EXPECT_EQ(PickedAt(kCentre + 6, kCentre + 6), sideless[0]);
  }
}

TEST_F(FaceRendererTest, FacesWithUnusableCornersDrawWithoutFailing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The test owns these faces and the renderer gets bare pointers to them, so the vector has to
  // outlive every pass below.
  std::vector<std::unique_ptr<TPlotRecTriangle>> odd;
  odd.push_back(std::make_unique<TPlotRecTriangle>(TQvxPointRec(kNaN, 0, 0), TQvxPointRec(1, 0, 0),
                                                   TQvxPointRec(0, 1, 0), kRed, false, false, Side()));
  // 1e30 still fits into a float, but products of such edges reach 1e60, far above the float limit
  // of about 3.4e38, so a normal computed in floats would overflow.
  odd.push_back(std::make_unique<TPlotRecTriangle>(TQvxPointRec(1e30, 1e30, 0), TQvxPointRec(-1e30, 0, 0),
                                                   TQvxPointRec(0, 1e30, 0), kRed, true, false, Side()));
  // Three different corners on one line: no two coincide, yet the face has no area and no normal
  // of its own.
  odd.push_back(std::make_unique<TPlotRecTriangle>(TQvxPointRec(-1, 0, 0), TQvxPointRec(0, 0, 0), TQvxPointRec(1, 0, 0),
                                                   kRed, false, false, Side()));
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    // Built by name and without a first record, so the faces are added without being asked for
    // acceptance, and even the first one goes through AddPlotRec.
    TBasePlotRecRenderer& renderer = Make(ModeClass("TPlotRecTriangleRenderer", mode), nullptr);
    for (const auto& face : odd) renderer.AddPlotRec(face.get());
    EXPECT_NO_THROW(renderer.RenderNormal());
    EXPECT_NO_THROW(renderer.RenderExport());
    EXPECT_NO_THROW(renderer.RenderSelect(true));
    renderer.Clear();
    renderer.ClearSelection();
  }
}

// --- lines ---------------------------------------------------------------------------------

class LineRendererTest : public test::RecordRendererTest<> {
protected:
  // Lines made with this side can be picked; lines made without one serve as the sideless cases.
  T3DElemSide* Side() { return FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1); }
  // The row a line at height AY lights first (from the top).
  static std::int32_t RowOf(double AY) { return static_cast<std::int32_t>(std::floor((1 - AY) / 2 * kSize)); }
  // The lit pixels of the row of a line at height AY, its neighbours above and below included.
  int LitAround(double AY) { return LitInRow(RowOf(AY) - 1) + LitInRow(RowOf(AY)) + LitInRow(RowOf(AY) + 1); }
};

TEST_F(LineRendererTest, LinesAreAsManyPixelsWideAsTheirWidthAnd1AtWidth0InEveryModeAndPass) {
  struct Case {
    double Width;
    int Rows;
  };
  // GL rejects a line width of zero or less with GL_INVALID_VALUE, so the widths 0 and -2 must be
  // raised to 1 before they reach it.
  for (const Case& c : {Case{0, 1}, Case{-2, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}})
    for (std::int32_t mode = 1; mode <= 6; ++mode)
      for (const bool exportPass : {false, true}) {
        SCOPED_TRACE(testing::Message() << "width " << c.Width << " mode " << mode << " export " << exportPass);
        Reset();
        // Height 0.03 lies at (1 - 0.03) / 2 * 32 = 15.52 from the top, well inside row 15, which
        // is kCentre - 1. A line at exactly 0 would run on the border between rows 15 and 16,
        // where rounding decides which one lights.
        TPlotRecLine* line = test::AddLineAcross(FData, 0.03, kGreen, c.Width);
        TBasePlotRecRenderer& renderer = Make(line, mode);
        EXPECT_EQ(renderer.ClassName(), ModeClass("TPlotRecLineRenderer", mode));
        // Lighting is switched on to show that a line keeps its plain colour regardless, and that
        // the pass gives lighting back; the argument of ExpectLineStateLeftClean is the lighting
        // expected afterwards.
        glEnable(GL_LIGHTING);
        for (int twice = 0; twice < 2; ++twice) exportPass ? renderer.RenderExport() : renderer.RenderNormal();
        // One column is crossed by the line once, so the lit pixels in it are the line's
        // thickness.
        EXPECT_EQ(LitInColumn(5), c.Rows);
        EXPECT_EQ(Pixel(5, kCentre - 1), Rgba(kGreen));
        ExpectLineStateLeftClean(true);
        glDisable(GL_LIGHTING);
      }
}

TEST_F(LineRendererTest, PenStylesShowTheirGapsInDrawingPassesAndNoneInPickPasses) {
  const std::vector<TPlotRecLine*> lines = test::AddLinesOfEveryPenStyle(FData, 1, Side());
  // Lit pixels of a 32-pixel row: solid pens light it whole, the clear pen not at all.
  const auto lit = [](TPenStyle AStyle, int AValue) {
    switch (AStyle) {
      case TPenStyle::psSolid:
      case TPenStyle::psInsideFrame:
      case TPenStyle::psUserStyle:
      case TPenStyle::psAlternate: return AValue == 32;
      case TPenStyle::psClear: return AValue == 0;
      case TPenStyle::psDash: return AValue == 16;
      case TPenStyle::psDot: return AValue == 16;
      // The mixed dash and dot pens are held to a range, 9 to 31 lit pixels: enough to be visible,
      // but with at least one gap.
      default: return AValue > 8 && AValue < 32;
    }
  };
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    FRenderer.ColorPlotRecRefList().Clear();
    std::vector<TBasePlotRecRenderer*> renderers;
    for (TPlotRecLine* line : lines) renderers.push_back(&Make(line, mode));
    // The lines are drawn one after another into the same picture, so a stipple pattern left on by
    // one pen would show as gaps in the next line.
    for (TBasePlotRecRenderer* renderer : renderers) renderer->RenderNormal();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Three rows are counted, so a line that lands one row off is still measured. The heights
      // must keep the lines far enough apart that no neighbour is counted with them.
      const int count = LitAround(test::PenStyleLineHeight(i));
      EXPECT_TRUE(lit(lines[i]->LineStyle(), count)) << EnumName(lines[i]->LineStyle()) << ": " << count;
    }
    ExpectLineStateLeftClean(true);
    Reset();
    glDisable(GL_LIGHTING);
    for (TBasePlotRecRenderer* renderer : renderers) renderer->RenderSelect(true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Even the clear pen lights all 32 pixels here: in a pick pass every style is drawn solid,
      // so a click into a gap still finds the line.
      EXPECT_EQ(LitAround(test::PenStyleLineHeight(i)), 32) << EnumName(lines[i]->LineStyle());
      EXPECT_EQ(PickedAt(kCentre, RowOf(test::PenStyleLineHeight(i))), lines[i]) << EnumName(lines[i]->LineStyle());
    }
    // The pen styles are the records' own again.
    EXPECT_EQ(lines[1]->LineStyle(), static_cast<TPenStyle>(1));
    ExpectLineStateLeftClean(false);
  }
}

TEST_F(LineRendererTest, ArrayRunsShareColourStyleAndTheExactWidthImmediateModeTheColourOnly) {
  TPlotRecLine* first = test::AddLineAcross(FData, 0, kGreen, 2);
  // The next double above 2, about 4.4e-16 larger. Arrays refuse even this difference, as one
  // width serves the whole run; immediate mode sets the width for each line and accepts it.
  const double nextWidth = std::nextafter(2.0, 3.0);
  struct Case {
    TPlotRecLine* Line;
    bool Mode1;
    bool Mode3;
  };
  const std::vector<Case> cases = {
      {test::AddLineAcross(FData, 0.5, kGreen, 2), true, true},
      {test::AddLineAcross(FData, 0.5, kGreen, nextWidth), true, false},
      {test::AddLineAcross(FData, 0.5, kGreen, 2, TPenStyle::psDash), true, false},
      {test::AddLineAcross(FData, 0.5, kRed, 2), false, false},
  };
  for (const std::int32_t mode : {1, 2, 3, 4, 5}) {
    const TBasePlotRecRenderer& renderer = Make(first, mode);
    for (const Case& c : cases)
      EXPECT_EQ(renderer.AcceptPlotRec(c.Line), mode <= 2 ? c.Mode1 : c.Mode3)
          << "mode " << mode << " width " << c.Line->LineWidth() << " " << EnumName(c.Line->LineStyle());
  }
  // A transparent line after an opaque first is drawn with the first one's transparency.
  TPlotRecLine* glass = test::AddLineAcross(FData, 0.53, kWhite, 1);
  glass->SetIsTransparent(true);
  TPlotRecLine* white = test::AddLineAcross(FData, -0.47, kWhite, 1);
  for (const std::int32_t mode : {3, 4, 5}) {
    Reset();
    TBasePlotRecRenderer& run = Make(white, mode);
    ASSERT_TRUE(run.AcceptPlotRec(glass));
    run.AddPlotRec(glass);
    run.RenderNormal();
    // Full white shows that the transparent line was drawn opaque; blended over black it would be
    // darker.
    EXPECT_EQ(Pixel(5, 7)[0], 255) << mode;
    EXPECT_FALSE(State().Blend());
  }
}

TEST_F(LineRendererTest, QuickPassesDrawNothingIn3DAndOnlyClusterBordersIn2D) {
  // The line gets a bare pointer to this side, so the side has to stay alive through all the
  // passes below.
  const std::unique_ptr<T3DElemSide> border = T3DElemSide::CreateClusterBorderSide();
  TPlotRecLine* clusterBorder = test::AddLineAcross(FData, 0.03, kGreen, 1, TPenStyle::psSolid, border.get());
  TPlotRecLine* meshLine = test::AddLineAcross(FData, 0.53, kGreen, 1, TPenStyle::psSolid, Side());
  TOpenGLRenderer2D plane(nullptr, nullptr, nullptr);
  for (std::int32_t mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    for (const bool is3D : {true, false}) {
      Reset();
      // The registered maker lets the same class be bound either to the fixture's renderer for 3D
      // or to the 2D one; the quick pass draws or stays empty depending on that binding.
      const TPlotRecRendererMaker maker =
          RegisteredPlotRecRendererMaker(TPlotRecRendererFactoryOpenGL::RendererClassName(clusterBorder, mode));
      TPlotRecRendererPtr onBorder = is3D ? maker(FRenderer) : maker(plane);
      TPlotRecRendererPtr onMesh = is3D ? maker(FRenderer) : maker(plane);
      onBorder->AddPlotRec(clusterBorder);
      onMesh->AddPlotRec(meshLine);
      onBorder->RenderQuick();
      onMesh->RenderQuick();
      // The border line must fill its row of 32 pixels in 2D and leave it dark in 3D. The mesh
      // line lies in row 7, so both can share a picture and be judged apart.
      EXPECT_EQ(LitInRow(RowOf(0.03)), is3D ? 0 : 32) << is3D;
      EXPECT_EQ(LitAround(0.53), 0) << is3D;
    }
  }
}

TEST_F(LineRendererTest, PickingFollowsTheLinesSidesAndThePassLeavesTheEnableBitsAsItFoundThem) {
  TPlotRecLine* sideless = test::AddLineAcross(FData, 0.53, kGreen, 1);
  TPlotRecLine* top = test::AddLineAcross(FData, 0.03, kGreen, 1, TPenStyle::psSolid, Side());
  TPlotRecLine* bottom = test::AddLineAcross(FData, -0.47, kGreen, 1, TPenStyle::psSolid, Side());
  for (std::int32_t mode = 1; mode <= 5; ++mode)
    for (const bool sidelessFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " sideless first " << sidelessFirst);
      Reset();
      FRenderer.ColorPlotRecRefList().Clear();
      // The second order puts the sideless line between two with sides, so immediate mode has to
      // skip one in the middle and still draw the line after it.
      const std::vector<TPlotRecLine*> run = sidelessFirst ? std::vector<TPlotRecLine*>{sideless, top, bottom}
                                                           : std::vector<TPlotRecLine*>{top, sideless, bottom};
      TBasePlotRecRenderer& renderer = Make(run[0], mode);
      for (std::size_t i = 1; i < run.size(); ++i) renderer.AddPlotRec(run[i]);
      // Depth test off and lighting on before the pass: so they are after it, in GL and in the cache.
      State().SetDepthTest(false);
      glEnable(GL_LIGHTING);
      renderer.RenderSelect(true);
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
      EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
      EXPECT_FALSE(State().DepthTest());
      glDisable(GL_LIGHTING);
      const bool arrays = mode >= 3;
      // Immediate mode picks line by line; the arrays pick the whole run or nothing by its first line.
      EXPECT_EQ(PickedAt(kCentre, RowOf(0.53)), arrays && !sidelessFirst ? sideless : nullptr);
      EXPECT_EQ(PickedAt(kCentre, RowOf(0.03)), arrays && sidelessFirst ? nullptr : top);
      EXPECT_EQ(PickedAt(kCentre, RowOf(-0.47)), arrays && sidelessFirst ? nullptr : bottom);
      // A later pass draws the same colours and registers none.
      const int registered = FRenderer.ColorPlotRecRefList().Count();
      Reset();
      renderer.RenderSelect(false);
      EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), registered);
      EXPECT_EQ(PickedAt(kCentre, RowOf(-0.47)), arrays && sidelessFirst ? nullptr : bottom);
    }
}

TEST_F(LineRendererTest, APendingGLErrorInImmediateModeRaisesNamingDrawLineAndLeavesTheStateClean) {
  TPlotRecLine* line = test::AddLineAcross(FData, 0.03, kGreen, 3, TPenStyle::psDash);
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Reset();
    TBasePlotRecRenderer& renderer = Make(line, mode);
    // Lighting on before: mode 1 turns it on again, a list that failed to record never turned it off.
    glEnable(GL_LIGHTING);
    // GL keeps an error until it is read, so the one raised here is found by the first check
    // inside the pass, although the drawing itself did nothing wrong.
    glEnable(0xFFFF);  // GL_INVALID_ENUM, pending
    const std::string message = test::MessageOf([&] { renderer.RenderNormal(); });
    EXPECT_NE(message.find("caller=DrawLine"), std::string::npos) << message;
    // GL_LIST_INDEX is 0 when no display list is being recorded. An exception that left a list
    // open would make later GL calls go into that list.
    EXPECT_EQ(Integer(GL_LIST_INDEX), 0);
    ExpectLineStateLeftClean(true);
    glDisable(GL_LIGHTING);
    Reset();
    // The same renderer must draw again once the error has been read, so the failed pass may not
    // leave an empty list behind for replay. The dashed pen has gaps, so some lit pixels are
    // enough.
    renderer.RenderNormal();
    EXPECT_GT(LitInRow(RowOf(0.03)), 0);
  }
}

TEST_F(LineRendererTest, LinesOfNoLengthAndUnusableEndsDrawWithoutFailing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // In this order: both ends equal, an end that is NaN, and ends far beyond the picture.
  const std::vector<std::pair<TQvxPointRec, TQvxPointRec>> ends = {
      {{0.5, 0.5, 0}, {0.5, 0.5, 0}}, {{kNaN, 0, 0}, {1, 0, 0}}, {{1e30, 1e30, 0}, {-1e30, 0, 0}}};
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    Reset();
    TBasePlotRecRenderer& renderer = Make(ModeClass("TPlotRecLineRenderer", mode), nullptr);
    // The width is NaN as well. NaN compares false with everything, so a plain test for zero or
    // less would let it through to GL.
    for (const auto& [a, b] : ends)
      renderer.AddPlotRec(FData.AddLine(a, b, kGreen, TPenStyle::psSolid, kNaN, TPlotRecLayer::layerMain, Side()));
    EXPECT_NO_THROW(renderer.RenderNormal());
    EXPECT_NO_THROW(renderer.RenderExport());
    EXPECT_NO_THROW(renderer.RenderSelect(true));
    // Lines with unusable numbers must not leave a GL error pending either, as a later check would
    // blame it on whatever is drawn next.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace element_record_renderers_test
}  // namespace qvx
