// The record-renderer factory: the class its table names per record class and
// hardware mode, modes outside 1 to 6, records without a row, and what it
// makes for registered and unregistered classes.
#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"

#include <gtest/gtest.h>

#include <memory>

#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/rendering/OpenGLRenderer.h"

namespace qvx {
namespace plot_rec_renderer_factory_test {

using Factory = TPlotRecRendererFactoryOpenGL;

// Returns the record as a pointer to its base class, so records of different classes fit the one
// parameter type of the add helper below.
template <class T, class... Args>
std::unique_ptr<TPlotRec> Make(Args&&... AArgs) {
  return std::make_unique<T>(std::forward<Args>(AArgs)...);
}

TEST(PlotRecRendererFactoryTest, EachRecordClassGetsItsFamilysClassPerMode) {
  const TQvxPointRec a(0, 0, 0), b(1, 0, 0);
  // The columns hold the expected class names for the modes 1, 3 and 6. Record does not own; the
  // record belongs either to the plot data or to the vector of owned records, and both outlive the
  // loop that reads the cases.
  struct Case {
    TPlotRec* Record;
    const char* Mode1;
    const char* Mode3;
    const char* Mode6;
  };
  TPlotData data;
  constexpr TPlotRecLayer main = TPlotRecLayer::layerMain;
  std::vector<std::unique_ptr<TPlotRec>> owned;
  std::vector<Case> cases;
  const auto add = [&](std::unique_ptr<TPlotRec> ARecord, const char* A1, const char* A3, const char* A6) {
    // The raw pointer is taken before the move, since ARecord is null afterwards.
    cases.push_back({ARecord.get(), A1, A3, A6});
    owned.push_back(std::move(ARecord));
  };
  // For records that the plot data created and keeps. They must not go into the owned vector, or
  // they would be deleted twice.
  const auto addFiled = [&](TPlotRec* ARecord, const char* A1, const char* A3, const char* A6) {
    cases.push_back({ARecord, A1, A3, A6});
  };
  TPlotRecTris* tris = data.AddPlotRecTris(main, false, false, false);
  addFiled(tris, "TPlotRecTrisRenderer1", "TPlotRecTrisRenderer3", "TPlotRecTrisRenderer6");
  // The number in a class name is not simply the mode: contour triangles get class 5 in mode 6,
  // while the plain triangles above have a class 6 of their own.
  addFiled(data.AddPlotContourRecTris(main, false, false, false), "TPlotRecContourTrisRenderer1",
           "TPlotRecContourTrisRenderer3", "TPlotRecContourTrisRenderer5");
  add(Make<TPlotRecLinePieces>(), "TPlotRecLinePiecesRenderer1", "TPlotRecLinePiecesRenderer3",
      "TPlotRecLinePiecesRenderer5");
  add(Make<TPlotRecNodeCollection>(), "TPlotRecNodeCollectionRenderer1", "TPlotRecNodeCollectionRenderer3",
      "TPlotRecNodeCollectionRenderer6");
  add(Make<TPlotRecNodeCollectionPointSprite>(), "TPlotRecNodeCollectionRendererPointSprite1",
      "TPlotRecNodeCollectionRendererPointSprite3", "TPlotRecNodeCollectionRendererPointSprite6");
  add(Make<TPlotRecStressPointCollection>(), "TPlotRecStressPointCollectionRenderer1",
      "TPlotRecStressPointCollectionRenderer3", "TPlotRecStressPointCollectionRenderer6");
  // One class serves this record in the three modes, and its name carries no number.
  add(Make<TPlotRecSymbolLiquefaction>(), "TPlotRecCapRenderer", "TPlotRecCapRenderer", "TPlotRecCapRenderer");
  add(Make<TPlotRecSymbolAnchorSelected>(), "TPlotRecSymbolRenderer1", "TPlotRecSymbolRenderer2",
      "TPlotRecSymbolRenderer2");
  add(Make<TPlotRecSymbolNodeSelected>(), "TPlotRecSelectedSymbolRenderer1", "TPlotRecSelectedSymbolRenderer1",
      "TPlotRecSelectedSymbolRenderer1");
  add(Make<TPlotRecSymbolPlasticPointRect>(), "TPlotRecPlasticPointRenderer", "TPlotRecPlasticPointRenderer",
      "TPlotRecPlasticPointRenderer");
  add(Make<TPlotRecArrow>(), "TPlotRecArrowRenderer13D", "TPlotRecArrowRenderer33D", "TPlotRecArrowRenderer53D");
  // Mode 6 goes to class 2 here, not to 5 or 6, so the name cannot be worked out from the mode and
  // has to come from the table.
  add(Make<TPlotRecDirectionGlyph>(), "TPlotRecDirectionGlyphRenderer1", "TPlotRecDirectionGlyphRenderer3",
      "TPlotRecDirectionGlyphRenderer2");
  add(Make<TPlotRecPositionGlyph>(), "TPlotRecPositionGlyphRenderer1", "TPlotRecPositionGlyphRenderer3",
      "TPlotRecPositionGlyphRenderer5");
  addFiled(data.AddSoftClusterPipe(a, b, {0, 0, 1}, {0, 0, 1}, 0, 1, main, nullptr), "TPlotRecSoftClusterPipeRenderer1",
           "TPlotRecSoftClusterPipeRenderer1", "TPlotRecSoftClusterPipeRenderer1");
  addFiled(data.AddPipe(a, b, 0, 1, main), "TPlotRecPipeRenderer1", "TPlotRecPipeRenderer3", "TPlotRecPipeRenderer5");
  addFiled(data.AddTriangle(a, b, {0, 1, 0}, 0, main), "TPlotRecTriangleRenderer1", "TPlotRecTriangleRenderer3",
           "TPlotRecTriangleRenderer5");
  addFiled(data.AddLine(a, b, 0, TPenStyle::psSolid, 1, main), "TPlotRecLineRenderer1", "TPlotRecLineRenderer3",
           "TPlotRecLineRenderer5");
  add(Make<TPlotRecSphere>(a, 1.0), "TPlotRecSphereRenderer1", "TPlotRecSphereRenderer1", "TPlotRecSphereRenderer1");
  add(Make<TPlotRecText>(), "TPlotRecTextRenderer1", "TPlotRecTextRenderer2", "TPlotRecTextRenderer2");
  // Area texts before the single triangles they derive from.
  add(Make<TPlotRecTriText>(a, b, TQvxPointRec(0, 1, 0), 0, false, false, nullptr), "TPlotRecTriTextRenderer1",
      "TPlotRecTriTextRenderer3", "TPlotRecTriTextRenderer5");
  add(Make<TPlotRecQuadText>(a, b, TQvxPointRec(1, 1, 0), TQvxPointRec(0, 1, 0), 0, false, false, nullptr),
      "TPlotRecQuadTextRenderer1", "TPlotRecQuadTextRenderer3", "TPlotRecQuadTextRenderer5");
  add(Make<TPlotRecScanline>(), "TPlotRecScanlineRenderer1", "TPlotRecScanlineRenderer1", "TPlotRecScanlineRenderer1");
  // No row: a null renderer in every mode.
  add(Make<TPlotRecRotationArrow>(), "TNullPlotRecRenderer", "TNullPlotRecRenderer", "TNullPlotRecRenderer");
  add(Make<TPlotRecSymbol_MPMPoint>(7u), "TNullPlotRecRenderer", "TNullPlotRecRenderer", "TNullPlotRecRenderer");
  // The dummy is built on the triangles made at the top, so these must still exist when the loop
  // runs; the plot data holds them until the end of the test.
  add(Make<TTriDummyPlotRecs>(tris, 0, nullptr), "TNullPlotRecRenderer", "TNullPlotRecRenderer",
      "TNullPlotRecRenderer");
  for (const Case& c : cases) {
    // The table is long and the checks are shared, so the trace names the record class that
    // failed.
    SCOPED_TRACE(c.Record->ClassName());
    EXPECT_EQ(Factory::RendererClassName(c.Record, 1), c.Mode1);
    EXPECT_EQ(Factory::RendererClassName(c.Record, 3), c.Mode3);
    EXPECT_EQ(Factory::RendererClassName(c.Record, 6), c.Mode6);
    // A mode outside 1 to 6 is read as the nearest of them, never as null renderers.
    EXPECT_EQ(Factory::RendererClassName(c.Record, 0), c.Mode1);
    // Modes below 1 act like 1 and modes above 6 like 6, so -5 gives the first column and 7 the
    // last.
    EXPECT_EQ(Factory::RendererClassName(c.Record, -5), c.Mode1);
    EXPECT_EQ(Factory::RendererClassName(c.Record, 7), c.Mode6);
  }
  // A null record is answered with the null renderer's name and must not be dereferenced.
  EXPECT_EQ(Factory::RendererClassName(nullptr, 1), "TNullPlotRecRenderer");
}

TEST(PlotRecRendererFactoryTest, RegisteredClassesAreMadeAndTheRestGetNullRenderers) {
  // The line family is left out for the test and comes back after it.
  const TPlotRecRendererMaker lineMaker = RegisteredPlotRecRendererMaker("TPlotRecLineRenderer3");
  // The registry is shared by the tests of the process. Restoring in a destructor puts the saved
  // maker back on whichever way the test ends, including an exception.
  struct TRestore {
    TPlotRecRendererMaker Maker;
    ~TRestore() { RegisterPlotRecRendererClass("TPlotRecLineRenderer3", Maker); }
  } restore{lineMaker};
  // An empty maker takes the class out of the registry, although the table goes on naming it.
  RegisterPlotRecRendererClass("TPlotRecLineRenderer3", {});
  TOpenGLRenderer renderer(nullptr, nullptr, nullptr);
  renderer.RenderSettings()->SetHardwareMode(3);
  // The factory reads the hardware mode while it is being built, so the 3 set just before is the
  // mode it keeps.
  Factory factory(renderer);
  // A mode changed later reaches new factories only.
  renderer.RenderSettings()->SetHardwareMode(1);
  EXPECT_EQ(factory.HardwareSupport(), 3);
  TPlotData data;
  const TPlotRec* line = data.AddLine({0, 0, 0}, {1, 0, 0}, 0, TPenStyle::psSolid, 1, TPlotRecLayer::layerMain);
  // In mode 3 the table names TPlotRecLineRenderer3 for a line. With no maker under that name the
  // factory returns a null renderer instead of failing or trying a class of another mode.
  EXPECT_EQ(factory.GetRenderer(line)->ClassName(), "TNullPlotRecRenderer");

  struct TMarked : TBasePlotRecRenderer {
    std::string ClassName() const override { return "TPlotRecLineRenderer3"; }
  };
  TRenderer* madeFor = nullptr;
  // The maker captures madeFor by reference and must not be called once the test is over. It is
  // taken out again below, and the restored maker then fills its place.
  RegisterPlotRecRendererClass("TPlotRecLineRenderer3", [&](TRenderer& ARenderer) {
    madeFor = &ARenderer;
    return TPlotRecRendererPtr(new TMarked);
  });
  // The same factory and the same line now give a different renderer: makers are looked up at the
  // time of the call, not when the factory is built.
  EXPECT_EQ(factory.GetRenderer(line)->ClassName(), "TPlotRecLineRenderer3");
  // The maker receives the very renderer that the factory was built with.
  EXPECT_EQ(madeFor, &renderer);
  // A factory built at this point reads mode 1 and picks the class of that mode, while the older
  // one still works in mode 3.
  EXPECT_EQ(Factory(renderer).GetRenderer(line)->ClassName(), "TPlotRecLineRenderer1");  // mode 1 now
  RegisterPlotRecRendererClass("TPlotRecLineRenderer3", {});
  // Taking the maker out works on the existing factory as well, so it keeps neither the maker nor
  // the renderer from the call before.
  EXPECT_EQ(factory.GetRenderer(line)->ClassName(), "TNullPlotRecRenderer");
}

}  // namespace plot_rec_renderer_factory_test
}  // namespace qvx
