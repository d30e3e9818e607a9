// The ray-tracer scene of a plot: the header of an empty plot, textures shared
// by class and colour, transparent textures, the objects too small to write,
// records that write nothing, and texts with quotes.
#include <gtest/gtest.h>

#include <string>

#include "features/export/PovRenderer.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "model/datamodel/DataPoint.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"

using namespace qvx;
using namespace qvx::test;

namespace pov_renderer_test {

// The search restarts one character after each hit's start, not after its end, so overlapping hits
// count too: "aa" occurs twice in "aaa". Parts that should be counted once must therefore not
// overlap themselves.
std::size_t CountIn(const std::string& AText, const std::string& APart) {
  std::size_t count = 0;
  for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++count;
  return count;
}

// googletest builds a new fixture for every test, so the plot data starts empty each time. The
// renderer is handed plain pointers to the members above it; declared last, it is destroyed first,
// while they still exist. A new member the renderer points to belongs above it.
struct PovFixture : ::testing::Test {
  ScopedRegistry registry;
  TColorManager colors;
  TOpenGLRenderSettings settings;
  TPlotData data;
  TPlotWorldGimbleLock world{nullptr};
  TPlotOutputSettings output;
  TPovRenderer pov{nullptr, &colors, nullptr};

  // The expected numbers in the tests rest on these values. Symbol size 0.01 times mesh diagonal
  // 100 is 1, and half of it is the node sphere's radius of 0.5; 600 / 800 is the 0.75 in the
  // camera's right vector. Changing one of them means changing those texts too.
  PovFixture() {
    settings.SetSymbolSize(0.01);
    world.SetMeshDiag(100);
    world.SetDrawingWidth(800);
    world.SetDrawingHeight(600);
    pov.SetRenderSettings(&settings);
    pov.SetPlotData(&data);
    pov.SetPlotWorld(&world);
    pov.SetPlotOutputSettings(&output);
  }
  // The part after the header.
  std::string Body() {
    // The scene is built anew on each call, so a test may add records or change settings and call
    // Body again to see the effect.
    const std::string text = pov.SceneText();
    // The mark takes in the blank line after the SLW declaration, so the body of an empty plot is
    // just its own two line ends. The header must contain the mark for the cut to be right.
    const std::string mark = "//Single Line Width\r\n\r\n";
    return text.substr(text.find(mark) + mark.size());
  }
};

}  // namespace pov_renderer_test

using namespace pov_renderer_test;

TEST_F(PovFixture, AnEmptyPlotGivesTheHeaderAndTwoEmptyLines) {
  const std::string text = pov.SceneText();
  // With a start position of 0, rfind can match only at index 0, which makes this a test of how
  // the text begins.
  EXPECT_EQ(text.rfind("#include \"colors.inc\"\r\n#include \"textures.inc\"\r\n", 0), 0u);
  EXPECT_NE(text.find("camera {\r\n  location <"), std::string::npos);
  EXPECT_NE(text.find("  right -0.75\r\n}\r\n\r\nlight_source { <"), std::string::npos);
  EXPECT_EQ(CountIn(text, "color rgb<1,1,1> shadowless}\r\n"), 2u);
  EXPECT_NE(text.find("sky_sphere { pigment {rgb <"), std::string::npos);
  EXPECT_NE(text.find("#declare SLW = 0.10000; //Single Line Width\r\n"), std::string::npos);
  EXPECT_EQ(Body(), "\r\n\r\n");
  ScopedTempFolder dir;
  pov.SetFilename(dir.Path("empty.pov"));
  pov.Render();
  // Render must put exactly the text of SceneText into the file, line ends included.
  EXPECT_EQ(dir.ReadFile("empty.pov"), text);
  // The folder "missing" is never created, so the file cannot be opened and Render has to throw.
  pov.SetFilename(dir.Path("missing/empty.pov"));
  EXPECT_THROW(pov.Render(), EInOutError);
}

TEST_F(PovFixture, RecordsOfOneClassAndColourShareATextureAndAnotherColourGetsItsOwn) {
  // Red sits in the lowest byte of a colour: 0x0000FF comes out as rgb <1,0,0>, and 0x00FF00 below
  // as green.
  data.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0x0000FF, TPlotRecLayer::layerMain);
  data.AddTriangle({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, 0x0000FF, TPlotRecLayer::layerMain);
  // The final true makes this triangle transparent: its texture uses rgbf with a fourth value of
  // 0.85 instead of rgb.
  data.AddTriangle({0, 0, 2}, {1, 0, 2}, {0, 1, 2}, 0x00FF00, TPlotRecLayer::layerMain, nullptr, true);
  const std::string body = Body();
  EXPECT_EQ(pov.Textures().size(), 3u);
  EXPECT_NE(body.find("#declare T_2 = texture{pigment{rgb <1,0,0>} finish {ambient rgb <1,0,0> diffuse 0.5 specular "
                      "0.5}}\r\n"),
            std::string::npos);
  EXPECT_NE(body.find("#declare T_3 = texture{pigment{rgbf <0,1,0,0.85>} finish {ambient rgbf <0,1,0,0.85> diffuse "
                      "0.5 specular 0.5}}\r\n"),
            std::string::npos);
  // Three triangles in two unions: the two red ones share a union, the green one has its own.
  EXPECT_EQ(CountIn(body, "union{ \r\n"), 2u);
  EXPECT_EQ(CountIn(body, "triangle{"), 3u);
  // The texture reference closes its union, so the text before it holds the red triangles only.
  // Finding two there shows that they were grouped and that the green one is written later.
  const std::size_t second = body.find(" texture {T_2}}");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(CountIn(body.substr(0, second), "triangle{"), 2u);
  // The corners are written in the reverse of the order they were added in: the third, (0,1,0),
  // comes first.
  EXPECT_NE(body.find("triangle{<0.000,1.000,0.000>,<1.000,0.000,0.000>,<0.000,0.000,0.000>}"), std::string::npos);
}

TEST_F(PovFixture, ObjectsTooSmallAndRecordsWithoutSceneFormWriteNothing) {
  // The sizes here are tiny beside the mesh diagonal of 100: an arrow 0.005 long, a line of
  // 0.0005, a glyph of 0.001 and a triangle with legs of 0.001.
  data.AddArrow({0, 0, 0}, {0.005, 0, 0}, 0, 1, TPlotRecLayer::layerMain);
  data.AddLine({0, 0, 0}, {0.0005, 0, 0}, 0, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
  data.AddRotationArrow({0, 0, 0}, 1, 0, 1, TPlotRecLayer::layerMain);
  data.AddPosGlyph({0, 0, 0}, 0.001, 0, TPosGlyphType::pgtSuperQuadric, TPlotRecLayer::layerMain);
  TPlotRecTris* tris = data.AddPlotRecTris(TPlotRecLayer::layerMain, false, false, false);
  tris->AddTri({0, 0, 0}, {0.001, 0, 0}, {0, 0.001, 0}, 0, nullptr);
  TPlotRecContourTris* contour = new TPlotRecContourTris(false, false, false);
  data.PlotElementList(TPlotRecLayer::layerMain).Add(contour);
  // This triangle has legs of 1, large enough to be written, so its absence comes from the kind of
  // record and not from its size.
  contour->AddTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0.5, 1, nullptr);
  const std::string body = Body();
  EXPECT_EQ(body.find("cylinder"), std::string::npos);
  EXPECT_EQ(body.find("cone"), std::string::npos);
  EXPECT_EQ(body.find("superellipsoid"), std::string::npos);
  EXPECT_EQ(body.find("triangle"), std::string::npos);
  // Without objects no union may be opened either, as it would stand empty in the scene.
  EXPECT_EQ(body.find("union"), std::string::npos);
  // A long enough arrow: a cylinder to 0.8 of its length and a cone from 0.75 to its end.
  data.AddArrow({0, 0, 0}, {1, 0, 0}, 0, 1, TPlotRecLayer::layerMain);
  // The small records are still in the plot, so the shapes found now come from the new arrow. Its
  // cone starts 0.05 before the shaft ends, so the two overlap without a gap; the cone's base
  // radius of 0.07 is four times the shaft's 0.0175.
  const std::string arrow = Body();
  EXPECT_NE(arrow.find("cylinder{<0.000,0.000,0.000>,<0.800,0.000,0.000>,0.0175 }"), std::string::npos);
  EXPECT_NE(arrow.find("cone{<0.750,0.000,0.000>,0.0700,<1.000,0.000,0.000>,0.0000 }"), std::string::npos);
}

TEST_F(PovFixture, TextsAreEscaped) {
  data.AddText({1, 2, 3}, "a \"quoted\" \\ text", TAlignment::taLeftJustify, TVerticalAlignment::taAlignTop, 0, "Arial",
               8, {}, 0, 0, false, TPlotRecLayer::layerMain);
  const std::string body = Body();
  // Quotes and backslashes each get a backslash in front. A bare quote would end the string early
  // in the scene file.
  EXPECT_NE(body.find("text{ ttf \"Arial\",\"a \\\"quoted\\\" \\\\ text\",0.1,0   translate <1.000,2.000,3.000>}"),
            std::string::npos);
}

TEST_F(PovFixture, NodeAndStressPointCollectionsWriteTheirSymbols) {
  TPlotRecNodeCollection* nodes = data.AddNodeCollection(TPlotRecLayer::layerMain, false);
  auto node = std::make_unique<TPlotRecSymbolNode>();
  node->Position().SetPoint(1, 2, 3);
  nodes->Add(std::move(node));
  TPlotRecStressPointCollection* points = data.AddStressPointCollection(TPlotRecLayer::layerMain);
  auto point = std::make_unique<TPlotRecSymbolStressPoint>();
  point->Position().SetPoint(4, 5, 6);
  points->Add(std::move(point));
  const std::string body = Body();
  // The node: a sphere of half the symbol size times the mesh diagonal; the stress point: an octahedron.
  EXPECT_NE(body.find("sphere{<1.000,2.000,3.000>,0.5 }"), std::string::npos);
  // An octahedron has eight triangular faces. Each is a polygon of 4 points, because the first
  // corner is repeated to close it.
  EXPECT_EQ(CountIn(body, "polygon { 4"), 8u);
}

TEST_F(PovFixture, CrossSectionsWriteTheirPolygonTwiceOnlyWhenShownAndPlanar) {
  auto* cut = new TPlotRecCrossSec(1);
  data.PlotElementList(TPlotRecLayer::layerMain).Add(cut);
  for (const TQvxPointRec& p : {TQvxPointRec{0, 0, 0}, TQvxPointRec{1, 0, 0}, TQvxPointRec{1, 1, 0}})
    cut->Poly().Add(p);
  EXPECT_EQ(Body().find("polygon"), std::string::npos);  // cross sections not shown
  // The setting is read when the scene is written, not when the record is added: the same cut now
  // appears.
  output.SetIsCrossSecDisplayed(true);
  EXPECT_EQ(
      CountIn(Body(), "polygon { 4,<0.000,0.000,0.000>,<1.000,0.000,0.000>,<1.000,1.000,0.000>,<0.000,0.000,0.000> }"),
      2u);
  // A cut of two points has no plane: nothing.
  auto* flat = new TPlotRecCrossSec(2);
  data.PlotElementList(TPlotRecLayer::layerMain).Add(flat);
  flat->Poly().Add(TQvxPointRec{0, 0, 5});
  flat->Poly().Add(TQvxPointRec{2, 0, 5});
  // The first cut still writes its polygons, so the search is for a point that only the second cut
  // has.
  EXPECT_EQ(CountIn(Body(), "<2.000,0.000,5.000>"), 0u);
}

TEST_F(PovFixture, FaceTextsLabelTheirElementInTheFace) {
  test::ScopedFakeResultData results;
  std::unique_ptr<TDataModel> model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  // The texts below get a plain pointer to this side, so it has to stay alive until Body has run.
  const std::unique_ptr<T3DElemSide> side =
      T3DElemSide::CreateDummySoilSide(model->SoilElementList()[0], TModelComponentType::esSoil_TSide_3);
  // Only this text has both a side and something to show. The next asks for mitNone and the last
  // has no side, hence the single text expected below.
  data.AddTriAreaText({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, TPlotRecLayer::layerMain, side.get(),
                      TMaterialInfoText::mitElement, false);
  data.AddTriAreaText({0, 0, 1}, {2, 0, 1}, {0, 2, 1}, TPlotRecLayer::layerMain, side.get(), TMaterialInfoText::mitNone,
                      false);
  data.AddTriAreaText({0, 0, 2}, {2, 0, 2}, {0, 2, 2}, TPlotRecLayer::layerMain, nullptr, TMaterialInfoText::mitElement,
                      false);
  const std::string body = Body();
  EXPECT_EQ(CountIn(body, "text{ ttf"), 1u);
  // Inside this block the lines end in a lone \r, unlike the \r\n of the header.
  const std::size_t at = body.find("text{ ttf \"Tahoma\",\"1\",0.02,0 \r    translate <-0.35000,-0.35,0>\r    scale <");
  ASSERT_NE(at, std::string::npos) << body;
  // Searching from the label's position ties the shear and the translation to this text. The
  // translation is the mean of the corners: (0 + 2 + 0) / 3 = 0.667 in x and in y, and 0 in z.
  EXPECT_NE(body.find("\r    Shear_Trans(<", at), std::string::npos);
  // The centroid of the face.
  EXPECT_NE(body.find("\r    translate <0.667, 0.667, 0>}", at), std::string::npos);
}
