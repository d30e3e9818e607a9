// The renderers of line batches, indexed line pieces and indexed triangles on
// Mesa's software renderer, read back pixel by pixel against the records they
// stand for: the same pixels as the single lines (the line pieces, the
// triangle batches) in every hardware mode in drawing, export and quick
// passes, the same line or triangle under every pixel of a pick pass, the
// state the passes leave, and batches with unusable numbers.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "runtime/Exceptions.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/PlotRecIndexedLinePieces.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/core/PlotRecLineBatch.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/SharedVertices.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/OpenGLRenderer2D.h"

namespace qvx {
namespace line_batch_renderer_test {

// TColor has red in its low byte, so the middle byte is green. Picked packs the bytes of a pixel
// in the same order before it looks up a colour.
constexpr TColor kGreen = 0x00FF00;

// Lines across the window, crossing and overlapping one another, at two depths.
const std::vector<std::pair<TQvxPointRec, TQvxPointRec>>& Ends() {
  static const std::vector<std::pair<TQvxPointRec, TQvxPointRec>> ends = {
      {{-1, 0.53, 0}, {1, 0.53, 0}},     {{-0.9, -0.9, 0}, {0.9, 0.8, 0}},  {{0.3, -1, 0.2}, {0.3, 1, 0.2}},
      {{-0.5, -0.2, 0}, {0.7, -0.2, 0}}, {{0.7, -0.2, 0}, {-0.5, -0.2, 0}}, {{-0.77, 0.9, 0}, {-0.1, -0.95, 0}},
  };
  // The list is a function-local static, so the reference stays valid and iterators from separate
  // calls of Ends, such as rbegin and rend, belong to the same container.
  return ends;
}

struct TLineKind {
  TPenStyle Style;
  double Width;
};

// Draws a new record and the older records it stands for through their own renderers and compares
// the windows. The usual path is to build both records, wrap them with Make, run a pass on each
// through Drawn or Picked, and compare the resulting vectors pixel by pixel.
class LineBatchRendererTest : public test::RecordRendererTest<> {
protected:
  T3DElemSide* Side() { return FModel.SoilSide(1, TModelComponentType::esSoil_TSide_1); }

  // The lines of Ends as single lines, and as one batch, of that kind.
  std::vector<TPlotRecLine*> SingleLines(const TLineKind& AKind, T3DElemSide* ASide) {
    // The lines are added to FData anew at each call, so they pile up over the rounds of a test.
    // That does no harm, because a renderer draws just the records handed to it, not what FData
    // holds.
    std::vector<TPlotRecLine*> lines;
    for (const auto& [a, b] : Ends())
      lines.push_back(FData.AddLine(a, b, kGreen, AKind.Style, AKind.Width, TPlotRecLayer::layerMain, ASide));
    return lines;
  }
  // AIndexed: the lines index vertices at their ends' places (as cluster
  // borders index the shading's), kept in another order among others.
  TPlotRecLineBatch& Batch(const TLineKind& AKind, T3DElemSide* ASide, bool AIndexed = false) {
    // The batch sits behind a unique_ptr, so the reference returned stays valid when the vector
    // grows with later batches.
    FBatches.push_back(std::make_unique<TPlotRecLineBatch>(kGreen, AKind.Style, AKind.Width, ASide));
    TPlotRecLineBatch& batch = *FBatches.back();
    for (const auto& [a, b] : Ends()) batch.AddLine(a, b);
    batch.FitToCount();
    if (AIndexed) {
      auto store = std::make_shared<shared_vertices::TVertexStore>();
      std::vector<float> values = {0.25F, 0.25F, 0};
      for (auto line = Ends().rbegin(); line != Ends().rend(); ++line)
        for (const TQvxPointRec& p : {line->second, line->first})
          values.insert(values.end(), {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)});
      store->Values.ResizeForOverwrite(values.size());
      std::copy(values.begin(), values.end(), store->Values.begin());
      store->HostCount = static_cast<std::int32_t>(values.size() / 3);
      // The table is built from the stored values, so it has to come after they are copied in and
      // counted.
      const shared_vertices::TPlaceTable places(store->Values.data(), store->HostCount);
      // A batch that could not be indexed must fail here. Otherwise the indexed rounds of the
      // tests would compare a plain batch without anyone noticing.
      EXPECT_TRUE(batch.IndexVertices(store, places));
    }
    return batch;
  }
  // The renderer the frame would give the single lines: the first one's, holding the others.
  TBasePlotRecRenderer& SinglesRenderer(const std::vector<TPlotRecLine*>& ALines, std::int32_t AMode,
                                        TRenderer* ADriver = nullptr) {
    // The renderer class is chosen from the first line alone. The loop then checks that this
    // renderer accepts the other lines before it adds them, as records of one kind share one
    // renderer.
    TBasePlotRecRenderer& renderer = Make(ALines.front(), AMode, ADriver);
    for (std::size_t i = 1; i < ALines.size(); ++i) {
      EXPECT_TRUE(renderer.AcceptPlotRec(ALines[i]));
      renderer.AddPlotRec(ALines[i]);
    }
    return renderer;
  }
  // This overload hides the fixture's own Make, so calls in this class give all three arguments,
  // with nullptr standing for FRenderer. The class name comes from the same factory even when
  // ADriver is a 2D renderer, so the two drivers are compared with the same renderer class.
  TBasePlotRecRenderer& Make(TPlotRec* ARecord, std::int32_t AMode, TRenderer* ADriver) {
    const TPlotRecRendererMaker maker =
        RegisteredPlotRecRendererMaker(TPlotRecRendererFactoryOpenGL::RendererClassName(ARecord, AMode));
    // A fatal ASSERT cannot be used in a function that returns a value, hence the EXPECT.
    EXPECT_TRUE(static_cast<bool>(maker));
    // FMade owns the renderer, so the reference returned can be used for the rest of the test.
    FMade.push_back(maker(ADriver != nullptr ? *ADriver : FRenderer));
    FMade.back()->AddPlotRec(ARecord);
    return *FMade.back();
  }
  // The window after APass on a cleared window.
  template <class Pass>
  std::vector<std::uint8_t> Drawn(Pass&& APass) {
    // The window is reset before the pass and the commands are finished before the pixels are
    // read, so each result holds one pass and nothing of the pass before it.
    Reset();
    APass();
    glFinish();
    return FGL.Pixels();
  }
  // Per pixel the index of the line a pick pass drew there (-1 for none), as AIndexOf finds it.
  template <class Pass, class IndexOf>
  std::vector<int> Picked(Pass&& APass, IndexOf&& AIndexOf) {
    // Emptied before the pass, not after it: the colours read back below are looked up in the
    // references that this very pass registers.
    FRenderer.ColorPlotRecRefList().Clear();
    const std::vector<std::uint8_t> pixels = Drawn(APass);
    std::vector<int> picked;
    // A pixel has four bytes, of which alpha is left out. The bytes 5, 1, 0 give the colour 5 +
    // 256 = 261, with red lowest as in TColor.
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
      const TColor colour = pixels[at] | (pixels[at + 1] << 8) | (pixels[at + 2] << 16);
      picked.push_back(AIndexOf(FRenderer.ColorPlotRecRefList().FindByColor(colour)));
    }
    return picked;
  }
  // Counts a pixel once if its red, green or blue is not zero. The bitwise ors bind tighter than
  // the conditional, so the three bytes are joined before the choice between 1 and 0. Alpha does
  // not count.
  static int Lit(const std::vector<std::uint8_t>& APixels) {
    int lit = 0;
    for (std::size_t at = 0; at < APixels.size(); at += 4)
      lit += APixels[at] | APixels[at + 1] | APixels[at + 2] ? 1 : 0;
    return lit;
  }

  // These three vectors own the records that the tests build themselves. Renderers are given plain
  // pointers to them, so the records have to stay until the last pass is done.
  std::vector<std::unique_ptr<TPlotRecLineBatch>> FBatches;
  std::vector<std::unique_ptr<TPlotRecIndexedLinePieces>> FIndexed;
  std::vector<std::unique_ptr<TPlotRecIndexedTris>> FIndexedTris;
};

// Four pen styles, each with a width of its own. The dashed kind has width 0, so that the handling
// of a zero width is compared as well.
const TLineKind kKinds[] = {
    {TPenStyle::psSolid, 2.0}, {TPenStyle::psDash, 0}, {TPenStyle::psDot, 1}, {TPenStyle::psDashDot, 3}};

// The pixels of the single lines are the reference. They are compared for four kinds of line, six
// modes, and plain and indexed batches, 48 rounds in all, so a difference in the stipple, the
// width or the order of drawing shows up as a differing byte.
TEST_F(LineBatchRendererTest, ABatchDrawsThePixelsOfItsSingleLinesInEveryModeAndPass) {
  for (const bool indexed : {false, true})
    for (const TLineKind& kind : kKinds)
      for (std::int32_t mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(testing::Message() << EnumName(kind.Style) << " width " << kind.Width << " mode " << mode
                                        << " indexed " << indexed);
        TBasePlotRecRenderer& singles = SinglesRenderer(SingleLines(kind, Side()), mode);
        TBasePlotRecRenderer& batch = Make(&Batch(kind, Side(), indexed), mode, nullptr);
        // The mode selects the renderer of the single lines, while the batch is expected to get
        // one and the same class in all six modes.
        EXPECT_EQ(batch.ClassName(), "TPlotRecLineBatchRenderer1");
        // Lighting is on when the passes begin, and the state check below is given true. The pick
        // test switches lighting off first and gives false.
        glEnable(GL_LIGHTING);
        const std::vector<std::uint8_t> drawn = Drawn([&] { singles.RenderNormal(); });
        // Two blank windows would be equal too, so the reference has to show something before it
        // is compared.
        EXPECT_GT(Lit(drawn), 40);
        EXPECT_EQ(Drawn([&] { batch.RenderNormal(); }), drawn);
        ExpectLineStateLeftClean(true);
        // The operands are two separate passes, and each Drawn resets the window itself, so the
        // order in which they are evaluated does not matter.
        EXPECT_EQ(Drawn([&] { batch.RenderExport(); }), Drawn([&] { singles.RenderExport(); }));
        // A repeated pass draws the same again.
        EXPECT_EQ(Drawn([&] { batch.RenderNormal(); }), drawn);
        glDisable(GL_LIGHTING);
      }
}

// Pick colours may differ between the single lines and the batch. Both windows are therefore
// turned into line numbers first, and it is these that are compared.
TEST_F(LineBatchRendererTest, EveryPixelOfAPickPassLeadsToTheLineTheSingleLinesLeadTo) {
  for (const bool indexed : {false, true})
    for (const TLineKind& kind : kKinds)
      for (std::int32_t mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(testing::Message() << EnumName(kind.Style) << " width " << kind.Width << " mode " << mode
                                        << " indexed " << indexed);
        const std::vector<TPlotRecLine*> lines = SingleLines(kind, Side());
        TBasePlotRecRenderer& singles = SinglesRenderer(lines, mode);
        TPlotRecLineBatch& record = Batch(kind, Side(), indexed);
        TBasePlotRecRenderer& batch = Make(&record, mode, nullptr);
        // Makes a lookup from a record to its position in a list. The list is captured by
        // reference, so it has to be a variable that outlives the lookup, as lines and subItems
        // do.
        const auto indexIn = [](const auto& ARecords) {
          return [&ARecords](const TPlotRec* ARecord) {
            for (std::size_t i = 0; i < ARecords.size(); ++i)
              if (ARecords[i] == ARecord) return static_cast<int>(i);
            // Background gives -1 and a record outside the list gives -2, so a pixel that leads to
            // a wrong record cannot pass for an empty one.
            return ARecord == nullptr ? -1 : -2;
          };
        };
        const std::vector<int> expected = Picked([&] { singles.RenderSelect(true); }, indexIn(lines));
        std::vector<TPlotRec*> subItems;
        // The sub-items are fetched before the pass and compared by address with what the pass
        // registers. This relies on GetSubItem returning the same object for the same index each
        // time.
        for (std::int32_t i = 0; i < record.Count(); ++i) subItems.push_back(record.GetSubItem(i));
        const std::vector<int> picked = Picked([&] { batch.RenderSelect(true); }, indexIn(subItems));
        EXPECT_EQ(picked, expected);
        // Every line is picked somewhere, solid whatever its pen, but the one
        // that lies under an earlier line of the same depth.
        for (int i = 0; i < record.Count(); ++i)
          EXPECT_EQ(std::count(picked.begin(), picked.end(), i) != 0, i != 4) << i;
        // A later pass draws the same colours and registers none; it leaves the
        // enable bits as it found them.
        const int registered = FRenderer.ColorPlotRecRefList().Count();
        Reset();
        // The depth test is switched off through the state object and read back below both from GL
        // and from that object. A pass that restored one of the two alone would leave them
        // disagreeing.
        State().SetDepthTest(false);
        glEnable(GL_LIGHTING);
        batch.RenderSelect(false);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(State().DepthTest());
        glDisable(GL_LIGHTING);
        // With false the pass must reuse the references of the first one, so their number may not
        // grow.
        EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), registered);
        glFinish();
        std::vector<int> again;
        // The pixels are decoded here by hand, because Picked would empty the reference list and
        // the colours of this second pass belong to the references of the first.
        const std::vector<std::uint8_t> pixels = FGL.Pixels();
        for (std::size_t at = 0; at < pixels.size(); at += 4)
          again.push_back(indexIn(subItems)(FRenderer.ColorPlotRecRefList().FindByColor(
              pixels[at] | (pixels[at + 1] << 8) | (pixels[at + 2] << 16))));
        EXPECT_EQ(again, picked);
        ExpectLineStateLeftClean(false);
      }
}

// Checks what a user gets after picking: a line record with the ends, pen, colour and side of the
// batch, and nothing at all when the batch has no side.
TEST_F(LineBatchRendererTest, APickedLineIsASingleLineOfTheBatchsPropertiesAndABatchWithoutSideIsNotPicked) {
  T3DElemSide* side = Side();
  TPlotRecLineBatch& record = Batch({TPenStyle::psDash, 2}, side);
  TPlotRec* picked = record.GetSubItem(2);
  // Asking twice gives the same object. The pick tests depend on this when they compare sub-items
  // by address.
  EXPECT_EQ(record.GetSubItem(2), picked);
  const auto* line = dynamic_cast<const TPlotRecLine*>(picked);
  // Fatal, since the lines below read through the pointer.
  ASSERT_NE(line, nullptr);
  // Kept in single precision.
  EXPECT_EQ(line->StartPoint(), (TQvxPointRec{static_cast<float>(0.3), -1, static_cast<float>(0.2)}));
  EXPECT_EQ(line->EndPoint(), (TQvxPointRec{static_cast<float>(0.3), 1, static_cast<float>(0.2)}));
  EXPECT_EQ(line->LineStyle(), TPenStyle::psDash);
  EXPECT_EQ(line->LineWidth(), 2.0);
  EXPECT_EQ(line->Color(), kGreen);
  EXPECT_EQ(line->ElemSide(), side);
  EXPECT_EQ(line->GetShortDescription(nullptr), record.GetShortDescription(nullptr));

  TPlotRecLineBatch& sideless = Batch({TPenStyle::psSolid, 1}, nullptr);
  for (std::int32_t mode : {1, 3, 5}) {
    FRenderer.ColorPlotRecRefList().Clear();
    // A batch without a side must leave the window black and also register no reference, which the
    // next line checks.
    EXPECT_EQ(Lit(Drawn([&] { Make(&sideless, mode, nullptr).RenderSelect(true); })), 0);
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
  }
}

// Runs both sides on both drivers. Of the four combinations in a mode only the cluster border on
// the 2D renderer shows, and in the other three both windows have to be blank.
TEST_F(LineBatchRendererTest, QuickPassesDrawClusterBordersIn2DOnlyAsTheirSingleLinesDo) {
  const std::unique_ptr<T3DElemSide> border = T3DElemSide::CreateClusterBorderSide();
  // This renderer is made without a window of its own. Its passes land in the fixture's window,
  // which is where Drawn reads the pixels.
  TOpenGLRenderer2D plane(nullptr, nullptr, nullptr);
  const TLineKind kind{TPenStyle::psSolid, 2};
  for (std::int32_t mode = 1; mode <= 6; ++mode)
    for (T3DElemSide* side : {border.get(), Side()})
      for (TRenderer* driver : {static_cast<TRenderer*>(&plane), static_cast<TRenderer*>(&FRenderer)}) {
        const bool shown = side == border.get() && driver == &plane;
        // Even modes take the indexed batch and odd ones the plain batch, which covers both
        // without doubling the rounds.
        const bool indexed = mode % 2 == 0;
        SCOPED_TRACE(testing::Message() << "mode " << mode << " shown " << shown << " indexed " << indexed);
        TBasePlotRecRenderer& singles = SinglesRenderer(SingleLines(kind, side), mode, driver);
        TBasePlotRecRenderer& batch = Make(&Batch(kind, side, indexed), mode, driver);
        const std::vector<std::uint8_t> drawn = Drawn([&] { batch.RenderQuick(); });
        EXPECT_EQ(Lit(drawn) > 0, shown);
        EXPECT_EQ(drawn, Drawn([&] { singles.RenderQuick(); }));
      }
}

// Just the absence of exceptions and GL errors is checked. What such lines look like is left open.
TEST_F(LineBatchRendererTest, EmptyBatchesAndUnusableEndsDrawWithoutFailing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  TPlotRecLineBatch& empty =
      *FBatches.emplace_back(std::make_unique<TPlotRecLineBatch>(kGreen, TPenStyle::psSolid, 1, Side()));
  // The width itself is not a number, on top of the unusable ends added below.
  TPlotRecLineBatch& unusable =
      *FBatches.emplace_back(std::make_unique<TPlotRecLineBatch>(kGreen, TPenStyle::psDash, kNaN, Side()));
  // The ends in turn: a line of no length, one that is not a number, one far outside the view but
  // within single precision (whose largest value is about 3.4e38), and one beyond it.
  unusable.AddLine({0.5, 0.5, 0}, {0.5, 0.5, 0});
  unusable.AddLine({kNaN, 0, 0}, {1, 0, 0});
  unusable.AddLine({1e30, 1e30, 0}, {-1e30, 0, 0});
  unusable.AddLine({1e300, 0, 0}, {0, -1e300, 0});
  for (TPlotRecLineBatch* record : {&empty, &unusable})
    for (std::int32_t mode = 1; mode <= 6; ++mode) {
      SCOPED_TRACE(mode);
      Reset();
      TBasePlotRecRenderer& renderer = Make(record, mode, nullptr);
      EXPECT_NO_THROW(renderer.RenderNormal());
      EXPECT_NO_THROW(renderer.RenderExport());
      EXPECT_NO_THROW(renderer.RenderSelect(true));
      // GL keeps an error until it is read, so this one check covers the three passes above it.
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// --- indexed line pieces ----------------------------------------------------------------------

constexpr TColor kRed = 0x0000FF;

// Pieces of two colours that meet at their ends (a red and a green one at the
// same place too), some crossing, one of no length.
void AddMeetingPieces(TPlotRecLinePieces& APieces, T3DElemSide* ASide) {
  // Point d lies at z = 0.3, so the pieces ending there run through the depth. The piece from b to
  // b has no length, yet it counts: it is the one red piece that meets b, and without it there
  // would be seven shared vertices, not eight.
  const TQvxPointRec a{-0.8, -0.6, 0}, b{0.1, 0.7, 0}, c{0.9, -0.3, 0}, d{-0.2, -0.9, 0.3};
  for (const auto& [p, q, colour] : std::vector<std::tuple<TQvxPointRec, TQvxPointRec, TColor>>{
           {a, b, kGreen}, {b, c, kGreen}, {c, a, kRed}, {c, d, kRed}, {d, b, kGreen}, {b, b, kRed}, {a, d, kGreen}})
    APieces.AddLine(p, q, colour, ASide);
}

// Compares indexed pieces with the plain pieces they were made from, first as data (count, shared
// vertices, colours, sides) and then as pixels. Width, transparency and the side of the whole
// record are set by hand on both records before the pieces go in.
TEST_F(LineBatchRendererTest, IndexedPiecesShareTheirEndsByPlaceAndColourAndDrawThePixelsOfTheirPieces) {
  struct Case {
    const char* Name;
    double Width;
    bool Transparent;
    bool Phreatic;
  };
  const std::unique_ptr<T3DElemSide> phreatic = T3DElemSide::CreatePhreaticSide();
  T3DElemSide* side = Side();
  for (const Case& c : {Case{"thin", 0, false, false}, Case{"wide", 3, false, false},
                        Case{"transparent", 1, true, false}, Case{"phreatic", 2, false, true}})
    for (std::int32_t mode = 1; mode <= 6; ++mode) {
      SCOPED_TRACE(testing::Message() << c.Name << " mode " << mode);
      TPlotRecLinePieces* pieces = FData.AddPlotRecLinePieces(TPlotRecLayer::layerMain);
      pieces->SetLineWidth(c.Width);
      pieces->SetIsTransparent(c.Transparent);
      // The phreatic side is set on the record as a whole. The single pieces keep the soil side,
      // which is why the loop below expects that side in all four cases.
      if (c.Phreatic) pieces->SetElemSide(phreatic.get());
      AddMeetingPieces(*pieces, side);
      auto& indexed = *FIndexed.emplace_back(std::make_unique<TPlotRecIndexedLinePieces>());
      indexed.SetLineWidth(c.Width);
      indexed.SetIsTransparent(c.Transparent);
      if (c.Phreatic) indexed.SetElemSide(phreatic.get());
      indexed.AddPieces(*pieces);
      // Fourteen ends at four places, each met by both colours.
      ASSERT_EQ(indexed.Count(), 7);
      EXPECT_EQ(indexed.VertexCount(), 8);
      for (std::int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(indexed.GetColorAt(i), pieces->GetColorAt(i));
        EXPECT_EQ(indexed.GetElementSide(i), side);
      }
      TBasePlotRecRenderer& old = Make(pieces, mode, nullptr);
      TBasePlotRecRenderer& renderer = Make(&indexed, mode, nullptr);
      // A face under the pieces, at the depth of most of them: the phreatic line shows on it, others not.
      const auto withFace = [&](TBasePlotRecRenderer& ARenderer, void (TBasePlotRecRenderer::*APass)()) {
        // The pass comes in as a pointer to a member function, so that drawing and export run over
        // the same background for both renderers.
        return Drawn([&] {
          glEnable(GL_LIGHTING);
          if (c.Phreatic) {
            // The face is drawn unlit to get a plain blue, with depth writes on so that it fills
            // the depth buffer at z = 0. Lighting is then still off when the pass starts, so the
            // check after the pass also shows that the pass switches it on.
            glDisable(GL_LIGHTING);
            State().SetDepthTest(true);
            State().SetDepthMask(true);
            glColor3ub(0, 0, 255);
            glRectf(-1, -1, 1, 1);
          }
          (ARenderer.*APass)();
          // Lighting on again and GL_LESS, as the line pieces leave them.
          EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
          // A pass that draws with another depth function has to set GL_LESS again. Whatever is
          // drawn next would otherwise be tested against depth differently.
          EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);
          glDisable(GL_LIGHTING);
        });
      };
      const std::vector<std::uint8_t> drawn = withFace(old, &TBasePlotRecRenderer::RenderNormal);
      EXPECT_GT(Lit(drawn), 40);
      EXPECT_EQ(withFace(renderer, &TBasePlotRecRenderer::RenderNormal), drawn);
      EXPECT_EQ(withFace(renderer, &TBasePlotRecRenderer::RenderExport),
                withFace(old, &TBasePlotRecRenderer::RenderExport));
      // Neither quick passes nor picks draw them.
      EXPECT_EQ(Lit(Drawn([&] { renderer.RenderQuick(); })), 0);
      EXPECT_EQ(Lit(Drawn([&] { renderer.RenderSelect(true); })), 0);
    }
}

// Joining takes two steps. Extend makes room for a part and returns where it goes, and CopyFrom
// fills that room. The order of the Extend calls alone fixes the order of the pieces.
TEST_F(LineBatchRendererTest, IndexedPartsJoinInOrderWithTheirVerticesMoved) {
  TPlotRecLinePieces first, second, mixed;
  AddMeetingPieces(first, nullptr);
  for (const auto& [a, b] : Ends()) second.AddLine(a, b, kGreen, nullptr);
  T3DElemSide* side = Side();
  AddMeetingPieces(mixed, side);
  std::vector<std::unique_ptr<TPlotRecIndexedLinePieces>> parts;
  for (const TPlotRecLinePieces* source : {&first, &second, &mixed}) {
    parts.push_back(std::make_unique<TPlotRecIndexedLinePieces>());
    parts.back()->AddPieces(*source);
  }
  TPlotRecIndexedLinePieces joined;
  std::vector<std::pair<std::int32_t, std::int32_t>> places;
  // The parts hold 7 + 6 + 7 = 20 pieces, more than is asked for here, so the result may not
  // depend on the reserve being large enough.
  joined.Reserve(3, 3);
  // The first number of a place is the position of the part's first piece, here 0, 7 and 13. The
  // second is for its vertices, by which the indices of the part have to be moved.
  for (const auto& part : parts) places.push_back(joined.Extend(*part));
  // Copied in any order.
  for (const std::size_t p : {2u, 0u, 1u}) joined.CopyFrom(*parts[p], places[p].first, places[p].second);
  joined.FitToCount();
  std::vector<const TPlotRecLinePieces*> sources = {&first, &second, &mixed};
  std::int32_t at = 0;
  for (const TPlotRecLinePieces* source : sources)
    for (std::int32_t i = 0; i < source->Count(); ++i, ++at) {
      SCOPED_TRACE(at);
      const auto [a, b] = joined.PieceAt(at);
      // The plain pieces keep six values each, the start and then the end. Piece 2 therefore has
      // its start in values 12 to 14 and its end in 15 to 17.
      EXPECT_EQ(a, (TQvxPointRec{source->GetVectorValueAt(6 * i), source->GetVectorValueAt(6 * i + 1),
                                 source->GetVectorValueAt(6 * i + 2)}));
      EXPECT_EQ(b, (TQvxPointRec{source->GetVectorValueAt(6 * i + 3), source->GetVectorValueAt(6 * i + 4),
                                 source->GetVectorValueAt(6 * i + 5)}));
      EXPECT_EQ(joined.GetColorAt(at), source->GetColorAt(i));
      EXPECT_EQ(joined.GetElementSide(at), source->GetElementSide(i));
    }
  EXPECT_EQ(joined.Count(), at);
  // After the loop at is 20, one past the last piece. Reading there is refused, and so is copying
  // a part to there.
  EXPECT_THROW(joined.PieceAt(at), ERangeError);
  EXPECT_THROW(joined.CopyFrom(*parts[0], at, 0), ERangeError);
}

// --- indexed triangles ------------------------------------------------------------------------

constexpr TColor kBlue = 0xFF0000;

// Axis 0 is x and 1 is y, and other values give z. Callers pass k % 3, which stays within 0 to 2.
double Coordinate(const TQvxPointRec& APoint, int AAxis) {
  return AAxis == 0 ? APoint.X : AAxis == 1 ? APoint.Y : APoint.Z;
}

// Triangles of two colours that share corners (a red and a blue one at the
// same place too), one facing away, one overlapping another nearer by.
void AddMeetingTriangles(TPlotRecTris& ATris, T3DElemSide* ASide, T3DElemSide* AOther) {
  // Red uses a, b, c and d, and blue uses b, c, d and e. Three places therefore carry both colours
  // and cannot share a vertex between them.
  const TQvxPointRec a{-0.9, -0.8, 0}, b{0.1, -0.9, 0}, c{0.2, 0.1, 0}, d{-0.7, 0.6, 0}, e{0.9, 0.9, 0};
  // Stored last corner first: all but the fourth face the viewer.
  ATris.AddTri(c, b, a, kRed, ASide);
  ATris.AddTri(d, c, a, kRed, ASide);
  ATris.AddTri(d, e, c, kBlue, AOther);
  // Its stored corners run anticlockwise, as the cross product 0.8 × 1.0 - 1.8 × 0.1 = 0.62 is
  // positive. For the first triangle the same product is negative (-1.01). This opposite turn is
  // what makes the one-sided case differ from the two-sided one.
  ATris.AddTri(b, e, c, kBlue, AOther);
  ATris.AddTri({-0.2, 0.4, 0.2}, {0.5, 0.2, 0.2}, {-0.3, -0.3, 0.2}, kGreen, ASide);
}

TEST_F(LineBatchRendererTest, IndexedTrianglesDrawAndPickThePixelsOfTheirTriangleBatch) {
  struct Case {
    const char* Name;
    bool TwoSided;
    bool Transparent;
    bool Phreatic;
  };
  const std::unique_ptr<T3DElemSide> phreatic = T3DElemSide::CreatePhreaticSide();
  T3DElemSide* soil = Side();
  T3DElemSide* other = FModel.SoilSide(2, TModelComponentType::esSoil_TSide_1);
  for (const Case& c : {Case{"two-sided", true, false, false}, Case{"one-sided", false, false, false},
                        Case{"transparent", true, true, false}, Case{"phreatic", true, false, true}})
    for (std::int32_t mode = 1; mode <= 6; ++mode) {
      SCOPED_TRACE(testing::Message() << c.Name << " mode " << mode);
      // In the phreatic case the side of the first two triangles and of the green one is replaced,
      // while the blue ones keep the soil side of element 2. The pick pass is still expected to
      // show nothing.
      T3DElemSide* first = c.Phreatic ? phreatic.get() : soil;
      TPlotRecTris* tris = FData.AddPlotRecTris(TPlotRecLayer::layerMain, c.Transparent, c.TwoSided, true);
      tris->SetNormal({0, 0, -1});
      AddMeetingTriangles(*tris, first, other);
      auto& indexed = *FIndexedTris.emplace_back(std::make_unique<TPlotRecIndexedTris>(c.Transparent, c.TwoSided));
      indexed.SetNormal({0, 0, -1});
      indexed.AddTris(*tris);
      // Fifteen corners: four places in red, four in blue (three of them the red ones), three in green.
      ASSERT_EQ(indexed.Count(), 5);
      EXPECT_EQ(indexed.VertexCount(), 11);
      for (std::int32_t t = 0; t < 5; ++t) {
        EXPECT_EQ(indexed.GetColorAt(t), tris->GetColorAt(t));
        EXPECT_EQ(indexed.GetElementSide(t), tris->GetElementSide(t));
        // A triangle has nine values. k / 3 is the corner and k % 3 the axis, so k = 5 is the z of
        // corner 1.
        for (std::int32_t k = 0; k < 9; ++k)
          EXPECT_EQ(Coordinate(indexed.CornerAt(t, k / 3), k % 3), tris->GetVectorValueAt(9 * t + k)) << t << " " << k;
      }
      TBasePlotRecRenderer& old = Make(tris, mode, nullptr);
      TBasePlotRecRenderer& renderer = Make(&indexed, mode, nullptr);
      // Depth testing and depth writes are switched on before the pass, so that the nearer green
      // triangle covers the ones behind it whatever the order in which they are drawn.
      const auto lit = [&](TBasePlotRecRenderer& ARenderer, void (TBasePlotRecRenderer::*APass)()) {
        return Drawn([&] {
          Light();
          State().SetDepthTest(true);
          State().SetDepthMask(true);
          (ARenderer.*APass)();
          glDisable(GL_LIGHTING);
        });
      };
      const std::vector<std::uint8_t> drawn = lit(old, &TBasePlotRecRenderer::RenderNormal);
      EXPECT_GT(Lit(drawn), 100);
      EXPECT_EQ(lit(renderer, &TBasePlotRecRenderer::RenderNormal), drawn);
      EXPECT_EQ(lit(renderer, &TBasePlotRecRenderer::RenderExport), lit(old, &TBasePlotRecRenderer::RenderExport));
      EXPECT_EQ(lit(renderer, &TBasePlotRecRenderer::RenderQuick), lit(old, &TBasePlotRecRenderer::RenderQuick));
      // Picks: the same triangle under every pixel (none for the phreatic surface).
      const auto indexOf = [](TPlotRec* ARecord) {
        const auto* dummy = dynamic_cast<TTriDummyPlotRecs*>(ARecord);
        if (dummy == nullptr) return ARecord == nullptr ? -1 : -2;
        // The polygon belongs to this call and goes when it returns, so the corner is copied out
        // of it as plain numbers.
        const std::unique_ptr<TPoly> poly = dummy->GetPoly();
        // Told apart by their first corner and side.
        const TQvxPointRec corner = poly->PointList()[0]->AsQvxPointRec();
        // Both renderers make their own pick records, so these cannot be compared by address and a
        // number is formed from their contents. A first corner at (0.1, -0.9) gives 100 - 90 = 10,
        // times 10 is 100, and the element number is added to that.
        return static_cast<int>(1000 * corner.X + 100 * corner.Y) * 10 +
               (dummy->ElemSide() != nullptr ? dummy->ElemSide()->ElemNo() : 0);
      };
      const std::vector<int> expected = Picked([&] { old.RenderSelect(true); }, indexOf);
      const std::vector<int> picked = Picked([&] { renderer.RenderSelect(true); }, indexOf);
      EXPECT_EQ(picked, expected);
      // The left side is true when no pixel leads to a record. The check thus works both ways: the
      // phreatic case must pick nothing, and the other cases must pick something.
      EXPECT_EQ(std::count(picked.begin(), picked.end(), -1) == static_cast<long>(picked.size()), c.Phreatic);
      Reset();
      const int registered = FRenderer.ColorPlotRecRefList().Count();
      renderer.RenderSelect(false);
      EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), registered);
    }
}

// The first source is used twice, so equal triangles from different parts have to stay separate: 5
// + 1 + 5 = 11 triangles. The parts are copied in an order other than the one in which room was
// made.
TEST_F(LineBatchRendererTest, IndexedTrianglePartsJoinInOrderAndContourBatchesAreRefused) {
  T3DElemSide* side = Side();
  TPlotRecTris first(false, true, true), second(false, true, true);
  AddMeetingTriangles(first, side, nullptr);
  second.AddTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kGreen, side);
  std::vector<std::unique_ptr<TPlotRecIndexedTris>> parts;
  for (const TPlotRecTris* source : {&first, &second, &first}) {
    parts.push_back(std::make_unique<TPlotRecIndexedTris>(false, true));
    parts.back()->AddTris(*source);
  }
  TPlotRecIndexedTris joined(false, true);
  std::vector<std::pair<std::int32_t, std::int32_t>> places;
  for (const auto& part : parts) places.push_back(joined.Extend(*part));
  for (const std::size_t p : {1u, 2u, 0u}) joined.CopyFrom(*parts[p], places[p].first, places[p].second);
  joined.FitToCount();
  std::int32_t at = 0;
  for (const TPlotRecTris* source : {&first, &second, &first})
    for (std::int32_t t = 0; t < source->Count(); ++t, ++at) {
      SCOPED_TRACE(at);
      for (std::int32_t k = 0; k < 9; ++k)
        EXPECT_EQ(Coordinate(joined.CornerAt(at, k / 3), k % 3), source->GetVectorValueAt(9 * t + k));
      EXPECT_EQ(joined.GetColorAt(at), source->GetColorAt(t));
      EXPECT_EQ(joined.GetElementSide(at), source->GetElementSide(t));
    }
  EXPECT_EQ(joined.Count(), at);
  // One sub-item for each triangle, so the index of the last one is at - 1, and asking for at is
  // refused.
  EXPECT_EQ(joined.GetNrSubItems(), at);
  EXPECT_THROW(joined.GetSubItem(at), ERangeError);
  EXPECT_THROW(joined.CopyFrom(*parts[0], at, 0), ERangeError);
  TPlotRecContourTris contour(false, true, true);
  // The contour record can be passed where plain triangles are expected, so the refusal comes
  // while running, as an exception.
  EXPECT_THROW(joined.AddTris(contour), EInvalidOperation);
}

// --- line pieces drawn on triangles --------------------------------------------------------------

// Pieces between corners of AddMeetingTriangles in two colours (so that some
// corner is met by both), and one piece to a place no corner is at.
void AddPiecesOnTriangles(TPlotRecLinePieces& APieces, T3DElemSide* ASide) {
  // The corners repeat the numbers of AddMeetingTriangles exactly. Sharing goes by place, so a
  // change to one of the two lists has to be made in the other as well.
  const TQvxPointRec a{-0.9, -0.8, 0}, b{0.1, -0.9, 0}, c{0.2, 0.1, 0}, d{-0.7, 0.6, 0}, e{0.9, 0.9, 0};
  const TQvxPointRec off{0.5, -0.5, 0};
  for (const auto& [p, q, colour] : std::vector<std::tuple<TQvxPointRec, TQvxPointRec, TColor>>{
           {a, b, kGreen}, {b, c, kGreen}, {c, a, kRed}, {d, off, kGreen}, {e, d, kRed}})
    APieces.AddLine(p, q, colour, ASide);
}

// The box of a record's points.
std::vector<double> BoxOf(const TPlotRec& ARecord) {
  // Given back as six plain numbers, minimum first, so that two boxes can be compared in one
  // expectation and a failure prints their values.
  TBox box;
  ARecord.ExpandBoundingBox(box);
  return {box.MinX(), box.MinY(), box.MinZ(), box.MaxX(), box.MaxY(), box.MaxZ()};
}

// Compares the pieces of AIndexed from AFirst on with those of ASource. The offset allows a joined
// record to be checked one source at a time.
void ExpectPiecesOf(const TPlotRecIndexedLinePieces& AIndexed, std::int32_t AFirst, const TPlotRecLinePieces& ASource) {
  for (std::int32_t i = 0; i < ASource.Count(); ++i) {
    SCOPED_TRACE(AFirst + i);
    const auto [a, b] = AIndexed.PieceAt(AFirst + i);
    EXPECT_EQ(a, (TQvxPointRec{ASource.GetVectorValueAt(6 * i), ASource.GetVectorValueAt(6 * i + 1),
                               ASource.GetVectorValueAt(6 * i + 2)}));
    EXPECT_EQ(b, (TQvxPointRec{ASource.GetVectorValueAt(6 * i + 3), ASource.GetVectorValueAt(6 * i + 4),
                               ASource.GetVectorValueAt(6 * i + 5)}));
    EXPECT_EQ(AIndexed.GetColorAt(AFirst + i), ASource.GetColorAt(i));
    EXPECT_EQ(AIndexed.GetElementSide(AFirst + i), ASource.GetElementSide(i));
  }
}

// A corner goes to the colour of the first piece that ends there. Green takes a, b, c and d, and
// red takes e. The red ends at c, a and d and the place off the corners then need vertices of
// their own, which makes four.
TEST_F(LineBatchRendererTest, PiecesDrawnOnTrianglesTakeTheCornersOfOneColourAndDrawThePixelsOfTheirPieces) {
  T3DElemSide* side = Side();
  for (std::int32_t mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    TPlotRecTris* tris = FData.AddPlotRecTris(TPlotRecLayer::layerMain, false, true, true);
    tris->SetNormal({0, 0, -1});
    AddMeetingTriangles(*tris, side, nullptr);
    TPlotRecLinePieces* pieces = FData.AddPlotRecLinePieces(TPlotRecLayer::layerMain);
    pieces->SetLineWidth(2);
    AddPiecesOnTriangles(*pieces, side);
    auto& triangles = *FIndexedTris.emplace_back(std::make_unique<TPlotRecIndexedTris>(false, true));
    triangles.SetNormal({0, 0, -1});
    triangles.AddTris(*tris);
    auto& indexed = *FIndexed.emplace_back(std::make_unique<TPlotRecIndexedLinePieces>());
    indexed.SetLineWidth(2);
    // Comes after the triangles are filled and before the pieces are added, since the ends of the
    // pieces are matched with the corners that exist by then.
    indexed.DrawOn(triangles);
    indexed.AddPieces(*pieces);
    // Own vertices: the red ends at corners the green pieces took (a, c, d) and the end off the corners.
    EXPECT_EQ(indexed.OwnVertexCount(), 4);
    EXPECT_EQ(indexed.VertexCount(), triangles.VertexCount() + 4);
    // Both records give the same address: the pieces have no vertex array of their own, and their
    // four extra vertices stand behind those of the triangles.
    EXPECT_EQ(indexed.GetVertexPointer(), triangles.GetVertexPointer());
    ExpectPiecesOf(indexed, 0, *pieces);
    // Each box holds only its own points: the pieces' leaves out the corners no piece ends at.
    EXPECT_EQ(BoxOf(indexed), BoxOf(*pieces));
    // The two boxes agree in x and y and differ in depth: the green triangle reaches z = 0.2,
    // while the pieces stay at 0. A box taken over the whole shared array would give the pieces
    // the wrong depth.
    EXPECT_EQ(BoxOf(triangles), BoxOf(*tris));
    // Both draw their pixels, the pieces' vertices after the triangles' changing nothing for these.
    TBasePlotRecRenderer& oldPieces = Make(pieces, mode, nullptr);
    TBasePlotRecRenderer& newPieces = Make(&indexed, mode, nullptr);
    TBasePlotRecRenderer& oldTris = Make(tris, mode, nullptr);
    TBasePlotRecRenderer& newTris = Make(&triangles, mode, nullptr);
    // Triangles come first and the pieces over them in the same window, so the pixels also show
    // how the pieces fare against triangles of equal and of nearer depth.
    const auto both = [&](TBasePlotRecRenderer& ATris, TBasePlotRecRenderer& APieces) {
      return Drawn([&] {
        Light();
        State().SetDepthTest(true);
        State().SetDepthMask(true);
        ATris.RenderNormal();
        APieces.RenderNormal();
        glDisable(GL_LIGHTING);
      });
    };
    const std::vector<std::uint8_t> drawn = both(oldTris, oldPieces);
    EXPECT_GT(Lit(drawn), 100);
    EXPECT_EQ(both(newTris, newPieces), drawn);
    glEnable(GL_LIGHTING);
    // The pieces alone as well: parts that the green triangle hides in the combined picture are
    // compared here.
    EXPECT_EQ(Drawn([&] { newPieces.RenderNormal(); }), Drawn([&] { oldPieces.RenderNormal(); }));
    glDisable(GL_LIGHTING);
  }
}

TEST_F(LineBatchRendererTest, PiecesDrawnOnTrianglesJoinInOrderAndTheTrianglesTakeNoMoreVerticesAfterTheirs) {
  T3DElemSide* side = Side();
  TPlotRecTris firstTris(false, true, true), secondTris(false, true, true);
  AddMeetingTriangles(firstTris, side, nullptr);
  // Its corners are b, e and a, so c and d of the pieces have no corner to take in this block.
  secondTris.AddTri({0.1, -0.9, 0}, {0.9, 0.9, 0}, {-0.9, -0.8, 0}, kGreen, side);
  TPlotRecLinePieces firstPieces, secondPieces;
  AddPiecesOnTriangles(firstPieces, side);
  AddPiecesOnTriangles(secondPieces, side);
  // Two blocks, each its triangles and the pieces drawn on them.
  std::vector<std::unique_ptr<TPlotRecIndexedTris>> tris;
  std::vector<std::unique_ptr<TPlotRecIndexedLinePieces>> pieces;
  // Each pair holds pointers to a block's sources. The triangles are filled before DrawOn, as the
  // pieces look for their corners there.
  for (const auto& [t, p] : {std::pair{&firstTris, &firstPieces}, std::pair{&secondTris, &secondPieces}}) {
    tris.push_back(std::make_unique<TPlotRecIndexedTris>(false, true));
    tris.back()->AddTris(*t);
    pieces.push_back(std::make_unique<TPlotRecIndexedLinePieces>());
    pieces.back()->DrawOn(*tris.back());
    pieces.back()->AddPieces(*p);
  }
  // In the second block only a and b are corners: the green pieces there take them, the rest are own.
  EXPECT_EQ(pieces[0]->OwnVertexCount(), 4);
  // The six are c in green and in red, d in green and in red, a in red, and the place off the
  // corners. The corner at (0.9, 0.9) goes to the red piece that ends there.
  EXPECT_EQ(pieces[1]->OwnVertexCount(), 6);
  TPlotRecIndexedTris joinedTris(false, true);
  TPlotRecIndexedLinePieces joined;
  joined.DrawOn(joinedTris);
  // A block's pieces drawn on its triangles do not go into pieces of their own.
  TPlotRecIndexedLinePieces plain;
  EXPECT_THROW(plain.Extend(*pieces[0]), EInvalidOperation);
  std::vector<std::pair<std::int32_t, std::int32_t>> triPlaces, piecePlaces;
  // Room is made for the triangles of both blocks before that for the first pieces, because the
  // pieces' own vertices go behind the last triangle vertex.
  for (const auto& t : tris) triPlaces.push_back(joinedTris.Extend(*t));
  for (const auto& p : pieces) piecePlaces.push_back(joined.Extend(*p));
  // The triangles take no more vertices once the pieces have their own after them.
  EXPECT_THROW(joinedTris.Extend(*tris[0]), EInvalidOperation);
  EXPECT_THROW(joinedTris.AddTris(firstTris), EInvalidOperation);
  // The last argument says where the vertices of the block's triangles went. A value one off would
  // make the pieces point at neighbouring corners, so it is refused.
  EXPECT_THROW(joined.CopyFrom(*pieces[1], piecePlaces[1].first, piecePlaces[1].second, triPlaces[1].second + 1),
               ERangeError);
  for (const std::size_t b : {1u, 0u}) {
    joinedTris.CopyFrom(*tris[b], triPlaces[b].first, triPlaces[b].second);
    // Two moves are needed here: ends at corners follow the block's triangles, while own vertices
    // follow the place given to the pieces.
    joined.CopyFrom(*pieces[b], piecePlaces[b].first, piecePlaces[b].second, triPlaces[b].second);
  }
  joinedTris.FitToCount();
  joined.FitToCount();
  // The 10 is the own vertices of both blocks, 4 + 6. With 11 and 3 triangle vertices that makes
  // 24.
  EXPECT_EQ(joined.VertexCount(), tris[0]->VertexCount() + tris[1]->VertexCount() + 10);
  ExpectPiecesOf(joined, 0, firstPieces);
  ExpectPiecesOf(joined, firstPieces.Count(), secondPieces);
  // The first block has five triangles, so triangle 5 of the joined record is the one of the
  // second block.
  EXPECT_EQ(joinedTris.CornerAt(firstTris.Count(), 0), tris[1]->CornerAt(0, 0));
  // Pieces are drawn on triangles before their first piece, and on one batch of triangles by one batch of pieces.
  EXPECT_THROW(joined.DrawOn(*tris[0]), EInvalidOperation);
  TPlotRecIndexedLinePieces other;
  EXPECT_THROW(other.DrawOn(joinedTris), EInvalidOperation);
}

}  // namespace line_batch_renderer_test
}  // namespace qvx
