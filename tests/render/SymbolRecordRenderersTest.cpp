// The symbol renderers on Mesa's software renderer, read back pixel by pixel:
// which record goes to which renderer, the size of every shape (stress points
// of one size whatever their relative size), fixities in 3D and 2D views,
// anchors along z, labels (never in picking), what picking leaves out, the
// display lists of mode 2 and their pick replays, the quick pass and the
// highlight of selected symbols.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/Nodes.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/PlotDataFixture.h"
#include "tests/support/RecordRendererFixture.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/OpenGLRenderer2D.h"
#include "visualization/rendering/PlotRecRendererFactoryOpenGL2D.h"
#include "visualization/rendering/records/PlotRecSymbolRenderer.h"

namespace qvx {
namespace symbol_record_renderers_test {

using test::Rgba;

constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
// The label box without a colour manager.
constexpr TColor kLabelBox = 0xCDFAFF;

// Symbols of a renderer whose symbol draw factor is 1 (symbol size 0.01 of a
// model diagonal of 100), in a 64-pixel window of identity matrices: 32
// pixels to a unit, so a symbol of relative size r has the size s = r, 32 r pixels.
template <class Renderer>
class SymbolTestOf : public test::UnitSymbolRecordRendererTest<Renderer> {
protected:
  using Base = test::UnitSymbolRecordRendererTest<Renderer>;
  SymbolTestOf() {
    FNode = FNodes.Add(0, 0, 0);
    FStressPoint = FStressPoints.Add(7, 0, 0, 0);
  }

  // A symbol of the type at the origin, coloured red.
  TPlotRecSymbol* Add(TSymbol AType, double ARelativeSize, const TPlotRecReference& AReference = {},
                      const TQvxPointRec* ANormal = nullptr) {
    return this->FData.AddSymbol({0, 0, 0}, AType, AReference, ARelativeSize, kRed, true, false,
                                 TPlotRecLayer::layerMain, ANormal);
  }
  T3DElemSide* Side() { return this->FModel.SoilSide(2, TModelComponentType::esSoil_TSide_1); }
  // A renderer of the class the factory names for the view, holding ARecord.
  TBasePlotRecRenderer& MakeFor(TPlotRec* ARecord, std::int32_t AMode) {
    if (this->FRenderer.Is3D()) return this->Make(ARecord, AMode);
    return this->Make(TPlotRecRendererFactoryOpenGL2D::RendererClassName(ARecord, AMode), ARecord);
  }
  // Lit pixels from the centre to the right along the middle row, and upwards along the middle column.
  int RightReach() {
    int reach = 0;
    while (reach < Base::kCentre && this->Pixel(Base::kCentre + reach, Base::kCentre) != Base::kBlack) ++reach;
    return reach;
  }
  int UpReach() {
    int reach = 0;
    while (reach < Base::kCentre && this->Pixel(Base::kCentre, Base::kCentre - 1 - reach) != Base::kBlack) ++reach;
    return reach;
  }

  TNodeList FNodes;
  TStressPointList FStressPoints;
  TNode FNode;
  TStressPoint* FStressPoint = nullptr;
};

using SymbolRendererTest = SymbolTestOf<TOpenGLRenderer>;
using PlaneSymbolRendererTest = SymbolTestOf<TOpenGLRenderer2D>;

TEST(SymbolRendererFactoryTest, SymbolsGoToTheirFamiliesInBothViews) {
  // Plastic-point kinds go to their instanced renderers, the rest by view and mode.
  TPlotData data;
  const std::vector<TPlotRecSymbol*> symbols =
      test::AddSymbolOfEveryClass(data, {0, 0, 0}, kRed, 1, {}, nullptr, nullptr);
  const std::vector<std::string> names = test::SymbolClassNames();
  ASSERT_EQ(symbols.size(), names.size());
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const std::string& name = names[i];
    SCOPED_TRACE(name);
    EXPECT_EQ(symbols[i]->ClassName(), name);
    std::string mode1 = "TPlotRecSymbolRenderer1", mode3 = "TPlotRecSymbolRenderer2";
    std::string plane1 = mode1, plane3 = mode1;
    if (name == "TPlotRecSymbolFixation" || name == "TPlotRecSymbolRotationFixation") plane3 = mode3;
    if (name == "TPlotRecSymbolNodeSelected" || name == "TPlotRecSymbolStressPointSelected")
      mode1 = mode3 = plane1 = plane3 = "TPlotRecSelectedSymbolRenderer1";
    if (name == "TPlotRecSymbolAnchorSelected") plane1 = plane3 = "TPlotRecSelectedSymbolRenderer1";
    if (name == "TPlotRecSymbolPlasticPointRect") mode1 = mode3 = plane1 = plane3 = "TPlotRecPlasticPointRenderer";
    if (name == "TPlotRecSymbolHardening") mode1 = mode3 = plane1 = plane3 = "TPlotRecHardeningRenderer";
    if (name == "TPlotRecSymbolCapHardening") mode1 = mode3 = plane1 = plane3 = "TPlotRecCapHardeningRenderer";
    if (name == "TPlotRecSymbolCap" || name == "TPlotRecSymbolLiquefaction")
      mode1 = mode3 = plane1 = plane3 = "TPlotRecCapRenderer";
    EXPECT_EQ(TPlotRecRendererFactoryOpenGL::RendererClassName(symbols[i], 1), mode1);
    EXPECT_EQ(TPlotRecRendererFactoryOpenGL::RendererClassName(symbols[i], 3), mode3);
    EXPECT_EQ(TPlotRecRendererFactoryOpenGL2D::RendererClassName(symbols[i], 1), plane1);
    EXPECT_EQ(TPlotRecRendererFactoryOpenGL2D::RendererClassName(symbols[i], 6), plane3);
    // Every one of them is registered.
    EXPECT_TRUE(static_cast<bool>(RegisteredPlotRecRendererMaker(mode3)));
  }
}

TEST_F(SymbolRendererTest, ARendererTakesRecordsOfExactlyItsFirstRecordsClass) {
  TPlotRecSymbol* node = Add(TSymbol::symNode, 1, FNode);
  TPlotRecSymbol* pipe = Add(TSymbol::symPipe, 1, FNode);
  TPlotRecSymbol* support = Add(TSymbol::symPointSupport, 1, Side());
  TPlotRecSymbol* anchor = Add(TSymbol::symAnchor, 1, Side());
  for (const std::int32_t mode : {1, 2}) {
    TBasePlotRecRenderer& empty = Make("TPlotRecSymbolRenderer" + std::to_string(mode), nullptr);
    EXPECT_FALSE(empty.AcceptPlotRec(node));
    TBasePlotRecRenderer& nodes = Make(node, mode);
    EXPECT_TRUE(nodes.AcceptPlotRec(Add(TSymbol::symNode, 2, FNode)));
    // A descendant and an ancestor never share a renderer.
    EXPECT_FALSE(nodes.AcceptPlotRec(pipe));
    EXPECT_FALSE(Make(pipe, mode).AcceptPlotRec(node));
    EXPECT_FALSE(Make(support, mode).AcceptPlotRec(anchor));
  }
}

TEST_F(SymbolRendererTest, ShapesScaleWithTheirRelativeSizeButStressPointsHaveOneSize) {
  struct Case {
    TSymbol Type;
    double RelativeSize;
    int Right;  // lit pixels right of the centre
    int Up;     // and above it
  };
  // Spheres of radius s/2, octahedra of half diagonal 3s/4 (stress points 1/2 whatever s),
  // pipe symbols along their normal (0, 1, 0) for s each way with radius s/4.
  const Case cases[] = {{TSymbol::symNode, 0.5, 8, 8},           {TSymbol::symNode, 0.25, 4, 4},
                        {TSymbol::symPointSupport, 0.5, 12, 12}, {TSymbol::symStressPoint, 0.5, 16, 16},
                        {TSymbol::symStressPoint, 0.1, 16, 16},  {TSymbol::symPipe, 0.5, 4, 16}};
  for (const Case& c : cases)
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << Ord(c.Type) << " size " << c.RelativeSize << " mode " << mode);
      Reset();
      TPlotRecReference reference;
      if (c.Type == TSymbol::symNode || c.Type == TSymbol::symPipe) reference = FNode;
      if (c.Type == TSymbol::symStressPoint) reference = FStressPoint;
      if (c.Type == TSymbol::symPointSupport) reference = Side();
      TBasePlotRecRenderer& renderer = Make(Add(c.Type, c.RelativeSize, reference), mode);
      renderer.RenderNormal();
      EXPECT_EQ(Pixel(), Rgba(kRed));
      EXPECT_NEAR(RightReach(), c.Right, 1);
      EXPECT_NEAR(UpReach(), c.Up, 1);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SymbolRendererTest, FixitiesAreConesWithTheirApexOnThePointAndRotationFixitiesWireCubes) {
  // s = 0.5: a cone 16 pixels long with a base of radius 5.
  struct Case {
    TSymbol Type;
    bool Left;
    bool Right;
    bool Centre;
  };
  const Case cases[] = {{TSymbol::symXFixation, true, true, false},
                        {TSymbol::symXPFixation, false, true, false},
                        {TSymbol::symXNFixation, true, false, false},
                        {TSymbol::symZFixation, false, false, true},
                        {TSymbol::symZPFixation, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Ord(c.Type));
    Reset();
    Make(Add(c.Type, 0.5), 1).RenderNormal();
    EXPECT_EQ(Pixel(kCentre + 14, kCentre) == Rgba(kRed), c.Right);
    EXPECT_EQ(Pixel(kCentre - 15, kCentre) == Rgba(kRed), c.Left);
    // Seen along z, the cones along z show their base disks.
    EXPECT_EQ(Pixel() == Rgba(kRed), c.Centre);
  }
  // The wire cube of half side s: its edges along x at y = ±s, none inside.
  Reset();
  TBasePlotRecRenderer& rotation = Make(Add(TSymbol::symRotFix, 0.5), 1);
  rotation.RenderNormal();
  EXPECT_GT(LitInRow(kCentre - 16) + LitInRow(kCentre - 17), 30);
  EXPECT_EQ(Pixel(kCentre + 4, kCentre + 4), kBlack);
  EXPECT_FALSE(State().LineStipple());
}

TEST_F(SymbolRendererTest, AnAnchorIsATWhoseCrossbarShrinksToDisksAlongZ) {
  const TQvxPointRec up(0, 1, 0), alongZ(0, 0, 1);
  // s = 0.2: the shaft 4 s long (26 pixels up), the crossbar 2 s each way (13 pixels) at its end.
  Reset();
  Make(Add(TSymbol::symAnchor, 0.2, Side(), &up), 1).RenderNormal();
  EXPECT_EQ(Pixel(kCentre, kCentre - 12), Rgba(kRed));
  EXPECT_EQ(Pixel(kCentre + 10, kCentre - 26), Rgba(kRed));
  EXPECT_EQ(Pixel(kCentre + 10, kCentre - 12), kBlack);
  // Along z the shaft is seen end on and the crossbar has no length: one disk of radius s/4.
  Reset();
  TBasePlotRecRenderer& renderer = Make(Add(TSymbol::symAnchor, 0.2, Side(), &alongZ), 1);
  renderer.RenderNormal();
  EXPECT_EQ(Pixel(), Rgba(kRed));
  EXPECT_NEAR(RightReach(), 2, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PlaneSymbolRendererTest, In2DViewsFtZDrawsNothingFtXAndFtYAreLinesAndLightingStaysOn) {
  struct Case {
    TSymbol Type;
    int Lit;  // at least this many pixels lit (0: none at all)
  };
  // s = 0.5: lines 2 × 0.95 s = 30 pixels long, two of them; a cone along the view axis shows its base disk.
  for (const Case& c :
       {Case{TSymbol::symZFixation, 0}, Case{TSymbol::symXFixation, 55}, Case{TSymbol::symYFixation, 55},
        Case{TSymbol::symZPFixation, 50}, Case{TSymbol::symZNFixation, 50}, Case{TSymbol::symRotFix, 100}})
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << Ord(c.Type) << " mode " << mode);
      Reset();
      TPlotRecSymbol* symbol = Add(c.Type, 0.5);
      // Transparent lines are drawn opaque.
      symbol->SetIsTransparent(true);
      TBasePlotRecRenderer& renderer = MakeFor(symbol, mode);
      EXPECT_TRUE(renderer.IsZoomDepenant());
      glEnable(GL_LIGHTING);
      renderer.RenderNormal();
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
      glDisable(GL_LIGHTING);
      if (c.Lit == 0) {
        EXPECT_EQ(LitPixels(), 0);
      } else {
        EXPECT_GE(LitPixels(), c.Lit);
      }
      // The lines of ftX at x = ±0.6 s (column 41), those of ftY at y = ±0.6 s (row 22), red whatever the lighting.
      if (c.Type == TSymbol::symXFixation) {
        EXPECT_GE(LitInColumn(41), 25);
        EXPECT_EQ(Pixel(41, kCentre), Rgba(kRed));
      }
      if (c.Type == TSymbol::symYFixation) {
        EXPECT_GE(LitInRow(22), 25);
      }
    }
  // Transparent solids are drawn with alpha 89: half-way over a white background.
  Reset();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  TPlotRecSymbol* cone = Add(TSymbol::symZPFixation, 0.5);
  cone->SetIsTransparent(true);
  MakeFor(cone, 1).RenderNormal();
  const test::RGBA blended = Pixel();
  EXPECT_EQ(blended[0], 255);
  EXPECT_NEAR(blended[1], 255 - 89, 2);
}

TEST_F(SymbolRendererTest, LabelsShowTheNumberOrScriptAndNeverEnterPicking) {
  struct Case {
    TSymbol Type;
    bool Text;
    std::string Script;
    bool WithNumber;
    bool Labelled;
  };
  const Case cases[] = {
      {TSymbol::symNode, true, "", true, true},         {TSymbol::symNode, false, "", true, false},
      {TSymbol::symNode, false, "A", true, true},       {TSymbol::symNode, true, "", false, true},
      {TSymbol::symStressPoint, true, "", true, true},  {TSymbol::symStressPoint, true, "S", false, false},
      {TSymbol::symPointSupport, true, "", true, true}, {TSymbol::symPointSupport, true, "", false, false},
      {TSymbol::symPipe, true, "", true, false},        {TSymbol::symAnchor, true, "", true, false},
  };
  for (const Case& c : cases)
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << Ord(c.Type) << " text " << c.Text << " script '" << c.Script << "' mode "
                                      << mode);
      Reset();
      FRenderer.ColorPlotRecRefList().Clear();
      TPlotRecReference reference;
      if (c.WithNumber) {
        if (c.Type == TSymbol::symStressPoint) reference = FStressPoint;
        else if (c.Type == TSymbol::symNode || c.Type == TSymbol::symPipe) reference = FNode;
        else reference = Side();
      }
      TPlotRecSymbol* symbol = Add(c.Type, 0.2, reference);
      symbol->SetText(c.Text);
      symbol->SetScript(c.Script);
      TBasePlotRecRenderer& renderer = Make(symbol, mode);
      renderer.RenderNormal();
      EXPECT_EQ(AnyPixelOf(kLabelBox), c.Labelled);
      // Picking draws the shape alone, in its pick colour.
      Reset();
      renderer.RenderSelect(true);
      EXPECT_FALSE(AnyPixelOf(kLabelBox));
      glFinish();
      const std::vector<std::uint8_t> pixels = FGL.Pixels();
      for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const TColor colour = pixels[i] | (pixels[i + 1] << 8) | (pixels[i + 2] << 16);
        if (colour != 0) {
          ASSERT_EQ(FRenderer.ColorPlotRecRefList().FindByColor(colour), symbol) << i;
        }
      }
    }
}

TEST_F(PlaneSymbolRendererTest, A2DNodeLabelWithoutNodeShowsItsScriptOrZeroAbove) {
  TPlotRecSymbol* numbered = Add(TSymbol::symNode, 0.2, FNode);
  numbered->SetText(true);
  TPlotRecSymbol* bare = Add(TSymbol::symNode, 0.2);
  bare->SetText(true);
  for (TPlotRecSymbol* symbol : {numbered, bare}) {
    Reset();
    MakeFor(symbol, 1).RenderNormal();
    EXPECT_TRUE(AnyPixelOf(kLabelBox));
    // The box stands on the point 0.1 above the node: nothing of it below.
    for (std::int32_t y = kCentre + 6; y < kSize; ++y) ASSERT_EQ(Pixel(kCentre, y), kBlack) << y;
  }
}

TEST_F(SymbolRendererTest, PickingLeavesOutFixitiesRotationFixitiesAndNodeSymbolsWithoutNode) {
  for (const std::int32_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    FRenderer.ColorPlotRecRefList().Clear();
    for (TPlotRecSymbol* symbol : {Add(TSymbol::symXFixation, 0.5), Add(TSymbol::symZFixation, 0.5),
                                   Add(TSymbol::symRotFix, 0.5), Add(TSymbol::symNode, 0.5)}) {
      Reset();
      Make(symbol, mode).RenderSelect(true);
      EXPECT_EQ(LitPixels(), 0) << symbol->ClassName();
    }
    EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 0);
    // A node symbol with its node is picked.
    Reset();
    TPlotRecSymbol* node = Add(TSymbol::symNode, 0.5, FNode);
    Make(node, mode).RenderSelect(true);
    EXPECT_EQ(PickedAt(kCentre, kCentre), node);
  }
}

TEST_F(SymbolRendererTest, Mode2ReplaysItsListsAndItsPickColoursUntilTheyAreCleared) {
  TPlotRecSymbol* first = Add(TSymbol::symPointSupport, 0.3, Side());
  first->Position().SetPoint(-0.5, 0, 0);
  TPlotRecSymbol* second = Add(TSymbol::symPointSupport, 0.3, Side());
  second->Position().SetPoint(0.5, 0, 0);
  auto& renderer = MakeAs<TPlotRecSymbolRenderer2>(first, 2);
  ASSERT_TRUE(renderer.AcceptPlotRec(second));
  renderer.AddPlotRec(second);
  renderer.RenderNormal();
  const std::uint32_t list = renderer.CallListNormal();
  EXPECT_GT(list, 0u);
  // The export pass replays the same list, also after the record moved.
  first->Position().SetPoint(0, 0.5, 0);
  Reset();
  renderer.RenderExport();
  EXPECT_EQ(renderer.CallListNormal(), list);
  EXPECT_EQ(Pixel(16, kCentre), Rgba(kRed));
  // Picks, recorded with the records as they are now: the first pass registers two colours, later ones replay them.
  FRenderer.ColorPlotRecRefList().Clear();
  Reset();
  renderer.RenderSelect(true);
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 2);
  Reset();
  renderer.RenderSelect(false);
  EXPECT_EQ(FRenderer.ColorPlotRecRefList().Count(), 2);
  EXPECT_EQ(PickedAt(kCentre, 16), first);
  EXPECT_EQ(PickedAt(48, kCentre), second);
  renderer.Clear();
  renderer.ClearSelection();
  EXPECT_EQ(renderer.CallListNormal(), 0u);
  EXPECT_EQ(renderer.CallListSelect(), 0u);
  // Built again from the records as they are now.
  Reset();
  renderer.RenderNormal();
  EXPECT_EQ(Pixel(kCentre, 16), Rgba(kRed));
}

TEST_F(SymbolRendererTest, TheQuickPassDrawsAnchorsAndPointSupportsOnly) {
  const TQvxPointRec up(0, 1, 0);
  struct Case {
    TPlotRecSymbol* Symbol;
    bool Drawn;
  };
  for (const Case& c :
       {Case{Add(TSymbol::symNode, 0.5, FNode), false}, Case{Add(TSymbol::symStressPoint, 0.5, FStressPoint), false},
        Case{Add(TSymbol::symPipe, 0.5, FNode), false}, Case{Add(TSymbol::symZFixation, 0.5), false},
        Case{Add(TSymbol::symPointSupport, 0.5, Side()), true}, Case{Add(TSymbol::symAnchor, 0.2, Side(), &up), true}})
    for (const std::int32_t mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.Symbol->ClassName() << " mode " << mode);
      Reset();
      Make(c.Symbol, mode).RenderQuick();
      EXPECT_EQ(LitPixels() > 0, c.Drawn);
    }
}

TEST_F(SymbolRendererTest, SelectedSymbolsAreDrawnOverTheirTwinsInNormalPassesOnly) {
  TPlotRecSymbol* twin = Add(TSymbol::symStressPoint, 0.5, FStressPoint);
  TPlotRecSymbolStressPointSelected* selected =
      FData.AddSelectedStressPoint({0, 0, 0}, FStressPoint, 0.5, "", TPlotRecLayer::layerSelection, kBlue);
  TPlotRecSymbolNodeSelected* node =
      FData.AddSelectedNode({0.5, 0.5, 0}, FNode, 0.5, "", TPlotRecLayer::layerSelection, kGreen);
  const TQvxPointRec up(0, 1, 0);
  TPlotRec* anchor = FData.AddSymbol({-0.5, -0.5, 0}, TSymbol::symAnchor, Side(), 0.1, kGreen, true, false,
                                     TPlotRecLayer::layerSelection, &up, true);
  TBasePlotRecRenderer& highlight = Make(selected, 1);
  EXPECT_EQ(highlight.ClassName(), "TPlotRecSelectedSymbolRenderer1");
  EXPECT_FALSE(highlight.AcceptPlotRec(node));
  TBasePlotRecRenderer& nodes = Make(node, 3);
  // In 3D views a selected anchor is an anchor like any other.
  EXPECT_EQ(Make(anchor, 1).ClassName(), "TPlotRecSymbolRenderer1");
  for (const int pass : {0, 1, 2}) {
    Reset();
    if (pass == 0) highlight.RenderQuick();
    if (pass == 1) highlight.RenderExport();
    if (pass == 2) highlight.RenderSelect(true);
    EXPECT_EQ(LitPixels(), 0) << pass;
  }
  Reset();
  State().SetPolygonOffset(false);
  Make(twin, 1).RenderNormal();
  EXPECT_EQ(Pixel(), Rgba(kRed));
  highlight.RenderNormal();
  nodes.RenderNormal();
  // Drawn at the twin's depth, the highlight wins by its offset; the offset is off afterwards.
  EXPECT_EQ(Pixel(), Rgba(kBlue));
  EXPECT_EQ(Pixel(48, 16), Rgba(kGreen));
  EXPECT_FALSE(State().PolygonOffset());
  EXPECT_EQ(State().PolygonOffsetValue(), -1);
}

TEST_F(SymbolRendererTest, SymbolsOfNoSizeOrWithoutAUsablePositionDrawWithoutFailing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  TPlotData data;
  std::vector<TPlotRecSymbol*> symbols =
      test::AddSymbolOfEveryClass(data, {0, 0, 0}, kRed, 0, FNode, FStressPoint, Side());
  const std::vector<TPlotRecSymbol*> far =
      test::AddSymbolOfEveryClass(data, {kNaN, 1e300, 0}, kRed, 1, {}, nullptr, nullptr);
  symbols.insert(symbols.end(), far.begin(), far.end());
  for (TPlotRecSymbol* symbol : symbols) {
    const std::string name = TPlotRecRendererFactoryOpenGL::RendererClassName(symbol, 2);
    if (name.find("Symbol") == std::string::npos) continue;
    symbol->SetText(true);
    TBasePlotRecRenderer& renderer = Make(symbol, 2);
    EXPECT_NO_THROW(renderer.RenderNormal()) << symbol->ClassName();
    EXPECT_NO_THROW(renderer.RenderQuick());
    EXPECT_NO_THROW(renderer.RenderExport());
    EXPECT_NO_THROW(renderer.RenderSelect(true));
  }
  DrainGLErrors();
  // A node beyond any range leaves the model view as it found it: the next one is drawn where it belongs.
  for (const std::int32_t mode : {1, 2}) {
    Reset();
    TBasePlotRecRenderer& renderer = Make(
        data.AddSymbol({1e300, kNaN, 0}, TSymbol::symNode, FNode, 0.5, kRed, true, false, TPlotRecLayer::layerMain),
        mode);
    renderer.AddPlotRec(Add(TSymbol::symNode, 0.5, FNode));
    renderer.RenderNormal();
    EXPECT_EQ(Pixel(), Rgba(kRed)) << mode;
  }
}

}  // namespace symbol_record_renderers_test
}  // namespace qvx
