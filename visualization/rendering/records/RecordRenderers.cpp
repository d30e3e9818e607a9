/*
 * Pairs the name of each record-renderer class in its table with a small factory function that
 * builds an instance of that class for a given TRenderer, and passes the pairs to the renderer
 * factory. Maker<T> makes one pair, Makers() holds them all in one table built on first use, and
 * the two public functions walk that table. Registering passes the real maker under each name,
 * while unregistering passes an empty maker under the same names. Because both read the one table,
 * the two sets of names cannot drift apart. No renderer is constructed here during registration;
 * that waits until a maker is called.
 */
#include "visualization/rendering/records/RecordRenderers.h"

#include <string>
#include <utility>
#include <vector>

#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"
#include "visualization/rendering/records/PlotRecAreaRenderer.h"
#include "visualization/rendering/records/PlotRecArrowRenderer.h"
#include "visualization/rendering/records/PlotRecContourTrisRenderer.h"
#include "visualization/rendering/records/PlotRecCrossSecRenderer.h"
#include "visualization/rendering/records/PlotRecDirGlyphRenderer.h"
#include "visualization/rendering/records/PlotRecDiscRenderer.h"
#include "visualization/rendering/records/PlotRecIndexedLinePiecesRenderer.h"
#include "visualization/rendering/records/PlotRecIndexedTrisRenderer.h"
#include "visualization/rendering/records/PlotRecLineBatchRenderer.h"
#include "visualization/rendering/records/PlotRecLinePiecesRenderer.h"
#include "visualization/rendering/records/PlotRecLineRenderer.h"
#include "visualization/rendering/records/PlotRecModelAxis3DRenderer.h"
#include "visualization/rendering/records/PlotRecNodeCollectionRenderer.h"
#include "visualization/rendering/records/PlotRecNodeCollectionRendererPointSprite.h"
#include "visualization/rendering/records/PlotRecPipeRenderer.h"
#include "visualization/rendering/records/PlotRecPlasticPointRenderer.h"
#include "visualization/rendering/records/PlotRecPositionGlyphRenderer.h"
#include "visualization/rendering/records/PlotRecQuadTextRenderer.h"
#include "visualization/rendering/records/PlotRecRotationArrowRenderer.h"
#include "visualization/rendering/records/PlotRecScanlineRenderer.h"
#include "visualization/rendering/records/PlotRecSphereRenderer.h"
#include "visualization/rendering/records/PlotRecStressPointCollectionRenderer.h"
#include "visualization/rendering/records/PlotRecSymbolRenderer.h"
#include "visualization/rendering/records/PlotRecTextRenderer.h"
#include "visualization/rendering/records/PlotRecTorusSegmentWithArrowsRenderer.h"
#include "visualization/rendering/records/PlotRecTriTextRenderer.h"
#include "visualization/rendering/records/PlotRecTrisRenderer.h"

namespace qvx {

namespace record_renderers {

// Builds one table entry for the class T. The name is passed separately and is not derived from T,
// so the compiler accepts a string that differs from the type; whoever adds an entry must keep the
// two equal. T has to be a complete type with a constructor that takes a TRenderer&, which is why
// the header of each renderer family is included above. AName must not be null, since it
// initialises a std::string.
template <class T>
std::pair<std::string, TPlotRecRendererMaker> Maker(const char* AName) {
  // The lambda captures nothing: T is fixed when the template is instantiated, so the maker
  // depends on no state of this call and can be kept after Maker returns. Each call of it creates
  // a new T on the given renderer and wraps the raw pointer in a TPlotRecRendererPtr at once, so
  // no bare pointer reaches the caller. The braces build the pair, turning AName into a
  // std::string and the lambda into a TPlotRecRendererMaker.
  return {AName, [](TRenderer& ARenderer) { return TPlotRecRendererPtr(new T(ARenderer)); }};
}

// The single source of names for both registering and unregistering. To add a renderer, include
// its header if its family is new and add one line here; both directions then pick it up. Removing
// a line also stops unregisterRecordRenderers from passing that name, so the table must not differ
// between the two calls. The result is a const reference, so callers share the table and cannot
// change it.
const std::vector<std::pair<std::string, TPlotRecRendererMaker>>& Makers() {
  // A function-local static is built when control first reaches it, not during the start-up of the
  // program, so the table does not depend on the initialisation order of other source files; the
  // language also guarantees that concurrent first calls build it once. The names are all
  // distinct, so no entry passes a second maker under a name already used. The numbers within a
  // family need not run on: the indexed triangles have 1, 3 and 6, and the indexed line pieces 1
  // and 3. The list therefore has to be written out and cannot be produced by counting.
  static const std::vector<std::pair<std::string, TPlotRecRendererMaker>> makers = {
      Maker<TPlotRecTrisRenderer1>("TPlotRecTrisRenderer1"),
      Maker<TPlotRecTrisRenderer2>("TPlotRecTrisRenderer2"),
      Maker<TPlotRecTrisRenderer3>("TPlotRecTrisRenderer3"),
      Maker<TPlotRecTrisRenderer4>("TPlotRecTrisRenderer4"),
      Maker<TPlotRecTrisRenderer5>("TPlotRecTrisRenderer5"),
      Maker<TPlotRecTrisRenderer6>("TPlotRecTrisRenderer6"),
      Maker<TPlotRecContourTrisRenderer1>("TPlotRecContourTrisRenderer1"),
      Maker<TPlotRecContourTrisRenderer2>("TPlotRecContourTrisRenderer2"),
      Maker<TPlotRecContourTrisRenderer3>("TPlotRecContourTrisRenderer3"),
      Maker<TPlotRecContourTrisRenderer4>("TPlotRecContourTrisRenderer4"),
      Maker<TPlotRecContourTrisRenderer5>("TPlotRecContourTrisRenderer5"),
      Maker<TPlotRecLinePiecesRenderer1>("TPlotRecLinePiecesRenderer1"),
      Maker<TPlotRecLinePiecesRenderer2>("TPlotRecLinePiecesRenderer2"),
      Maker<TPlotRecLinePiecesRenderer3>("TPlotRecLinePiecesRenderer3"),
      Maker<TPlotRecLinePiecesRenderer4>("TPlotRecLinePiecesRenderer4"),
      Maker<TPlotRecLinePiecesRenderer5>("TPlotRecLinePiecesRenderer5"),
      Maker<TPlotRecIndexedLinePiecesRenderer1>("TPlotRecIndexedLinePiecesRenderer1"),
      Maker<TPlotRecIndexedLinePiecesRenderer3>("TPlotRecIndexedLinePiecesRenderer3"),
      Maker<TPlotRecIndexedTrisRenderer1>("TPlotRecIndexedTrisRenderer1"),
      Maker<TPlotRecIndexedTrisRenderer3>("TPlotRecIndexedTrisRenderer3"),
      Maker<TPlotRecIndexedTrisRenderer6>("TPlotRecIndexedTrisRenderer6"),
      Maker<TPlotRecTriangleRenderer1>("TPlotRecTriangleRenderer1"),
      Maker<TPlotRecTriangleRenderer2>("TPlotRecTriangleRenderer2"),
      Maker<TPlotRecTriangleRenderer3>("TPlotRecTriangleRenderer3"),
      Maker<TPlotRecTriangleRenderer4>("TPlotRecTriangleRenderer4"),
      Maker<TPlotRecTriangleRenderer5>("TPlotRecTriangleRenderer5"),
      Maker<TPlotRecSelectedTriangleRenderer1>("TPlotRecSelectedTriangleRenderer1"),
      Maker<TPlotRecLineRenderer1>("TPlotRecLineRenderer1"),
      Maker<TPlotRecLineRenderer2>("TPlotRecLineRenderer2"),
      Maker<TPlotRecLineRenderer3>("TPlotRecLineRenderer3"),
      Maker<TPlotRecLineRenderer4>("TPlotRecLineRenderer4"),
      Maker<TPlotRecLineRenderer5>("TPlotRecLineRenderer5"),
      Maker<TPlotRecLineBatchRenderer1>("TPlotRecLineBatchRenderer1"),
      Maker<TPlotRecPipeRenderer1>("TPlotRecPipeRenderer1"),
      Maker<TPlotRecPipeRenderer2>("TPlotRecPipeRenderer2"),
      Maker<TPlotRecPipeRenderer3>("TPlotRecPipeRenderer3"),
      Maker<TPlotRecPipeRenderer4>("TPlotRecPipeRenderer4"),
      Maker<TPlotRecPipeRenderer5>("TPlotRecPipeRenderer5"),
      Maker<TPlotRecSelectedPipeRenderer1>("TPlotRecSelectedPipeRenderer1"),
      Maker<TPlotRecSoftClusterPipeRenderer1>("TPlotRecSoftClusterPipeRenderer1"),
      Maker<TPlotRecSymbolRenderer1>("TPlotRecSymbolRenderer1"),
      Maker<TPlotRecSymbolRenderer2>("TPlotRecSymbolRenderer2"),
      Maker<TPlotRecSelectedSymbolRenderer1>("TPlotRecSelectedSymbolRenderer1"),
      Maker<TPlotRecNodeCollectionRenderer1>("TPlotRecNodeCollectionRenderer1"),
      Maker<TPlotRecNodeCollectionRenderer2>("TPlotRecNodeCollectionRenderer2"),
      Maker<TPlotRecNodeCollectionRenderer3>("TPlotRecNodeCollectionRenderer3"),
      Maker<TPlotRecNodeCollectionRenderer4>("TPlotRecNodeCollectionRenderer4"),
      Maker<TPlotRecNodeCollectionRenderer5>("TPlotRecNodeCollectionRenderer5"),
      Maker<TPlotRecNodeCollectionRenderer6>("TPlotRecNodeCollectionRenderer6"),
      Maker<TPlotRecNodeCollectionRendererPointSprite1>("TPlotRecNodeCollectionRendererPointSprite1"),
      Maker<TPlotRecNodeCollectionRendererPointSprite2>("TPlotRecNodeCollectionRendererPointSprite2"),
      Maker<TPlotRecNodeCollectionRendererPointSprite3>("TPlotRecNodeCollectionRendererPointSprite3"),
      Maker<TPlotRecNodeCollectionRendererPointSprite4>("TPlotRecNodeCollectionRendererPointSprite4"),
      Maker<TPlotRecNodeCollectionRendererPointSprite5>("TPlotRecNodeCollectionRendererPointSprite5"),
      Maker<TPlotRecNodeCollectionRendererPointSprite6>("TPlotRecNodeCollectionRendererPointSprite6"),
      Maker<TPlotRecStressPointCollectionRenderer1>("TPlotRecStressPointCollectionRenderer1"),
      Maker<TPlotRecStressPointCollectionRenderer2>("TPlotRecStressPointCollectionRenderer2"),
      Maker<TPlotRecStressPointCollectionRenderer3>("TPlotRecStressPointCollectionRenderer3"),
      Maker<TPlotRecStressPointCollectionRenderer4>("TPlotRecStressPointCollectionRenderer4"),
      Maker<TPlotRecStressPointCollectionRenderer5>("TPlotRecStressPointCollectionRenderer5"),
      Maker<TPlotRecStressPointCollectionRenderer6>("TPlotRecStressPointCollectionRenderer6"),
      Maker<TPlotRecPlasticPointRenderer>("TPlotRecPlasticPointRenderer"),
      Maker<TPlotRecHardeningRenderer>("TPlotRecHardeningRenderer"),
      Maker<TPlotRecCapHardeningRenderer>("TPlotRecCapHardeningRenderer"),
      Maker<TPlotRecCapRenderer>("TPlotRecCapRenderer"),
      Maker<TPlotRecSphereRenderer1>("TPlotRecSphereRenderer1"),
      Maker<TPlotRecTorusSegmentWithArrowsRenderer1>("TPlotRecTorusSegmentWithArrowsRenderer1"),
      Maker<TPlotRecTorusSegmentWithArrowsRenderer2>("TPlotRecTorusSegmentWithArrowsRenderer2"),
      Maker<TPlotRecModelAxis3DRenderer1>("TPlotRecModelAxis3DRenderer1"),
      Maker<TPlotRecCrossSecRenderer1>("TPlotRecCrossSecRenderer1"),
      Maker<TPlotRecScanlineRenderer1>("TPlotRecScanlineRenderer1"),
      Maker<TPlotRecArrowRenderer13D>("TPlotRecArrowRenderer13D"),
      Maker<TPlotRecArrowRenderer23D>("TPlotRecArrowRenderer23D"),
      Maker<TPlotRecArrowRenderer33D>("TPlotRecArrowRenderer33D"),
      Maker<TPlotRecArrowRenderer43D>("TPlotRecArrowRenderer43D"),
      Maker<TPlotRecArrowRenderer53D>("TPlotRecArrowRenderer53D"),
      Maker<TPlotRecArrowRenderer12D>("TPlotRecArrowRenderer12D"),
      Maker<TPlotRecArrowRenderer22D>("TPlotRecArrowRenderer22D"),
      Maker<TPlotRecPositionGlyphRenderer1>("TPlotRecPositionGlyphRenderer1"),
      Maker<TPlotRecPositionGlyphRenderer2>("TPlotRecPositionGlyphRenderer2"),
      Maker<TPlotRecPositionGlyphRenderer3>("TPlotRecPositionGlyphRenderer3"),
      Maker<TPlotRecPositionGlyphRenderer4>("TPlotRecPositionGlyphRenderer4"),
      Maker<TPlotRecPositionGlyphRenderer5>("TPlotRecPositionGlyphRenderer5"),
      Maker<TPlotRecPositionGlyphRenderer2D1>("TPlotRecPositionGlyphRenderer2D1"),
      Maker<TPlotRecPositionGlyphRenderer2D2>("TPlotRecPositionGlyphRenderer2D2"),
      Maker<TPlotRecDirectionGlyphRenderer1>("TPlotRecDirectionGlyphRenderer1"),
      Maker<TPlotRecDirectionGlyphRenderer2>("TPlotRecDirectionGlyphRenderer2"),
      Maker<TPlotRecDirectionGlyphRenderer3>("TPlotRecDirectionGlyphRenderer3"),
      Maker<TPlotRecDirectionGlyphRenderer4>("TPlotRecDirectionGlyphRenderer4"),
      Maker<TPlotRecDirectionGlyphRenderer5>("TPlotRecDirectionGlyphRenderer5"),
      Maker<TPlotRecDiskRenderer1>("TPlotRecDiskRenderer1"),
      Maker<TPlotRecDiskRenderer2>("TPlotRecDiskRenderer2"),
      Maker<TPlotRecSelectedDiskRenderer1>("TPlotRecSelectedDiskRenderer1"),
      Maker<TPlotRecDiskRenderer12D>("TPlotRecDiskRenderer12D"),
      Maker<TPlotRecSelectedDiskRenderer12D>("TPlotRecSelectedDiskRenderer12D"),
      Maker<TPlotRecRotationArrowRenderer1>("TPlotRecRotationArrowRenderer1"),
      Maker<TPlotRecRotationArrowRenderer2>("TPlotRecRotationArrowRenderer2"),
      Maker<TPlotRecTextRenderer1>("TPlotRecTextRenderer1"),
      Maker<TPlotRecTextRenderer2>("TPlotRecTextRenderer2"),
      Maker<TPlotRecTriTextRenderer1>("TPlotRecTriTextRenderer1"),
      Maker<TPlotRecTriTextRenderer2>("TPlotRecTriTextRenderer2"),
      Maker<TPlotRecTriTextRenderer3>("TPlotRecTriTextRenderer3"),
      Maker<TPlotRecTriTextRenderer4>("TPlotRecTriTextRenderer4"),
      Maker<TPlotRecTriTextRenderer5>("TPlotRecTriTextRenderer5"),
      Maker<TPlotRecQuadTextRenderer1>("TPlotRecQuadTextRenderer1"),
      Maker<TPlotRecQuadTextRenderer2>("TPlotRecQuadTextRenderer2"),
      Maker<TPlotRecQuadTextRenderer3>("TPlotRecQuadTextRenderer3"),
      Maker<TPlotRecQuadTextRenderer4>("TPlotRecQuadTextRenderer4"),
      Maker<TPlotRecQuadTextRenderer5>("TPlotRecQuadTextRenderer5"),
  };
  // Returning a reference is valid because the static outlives the call; it lasts until static
  // objects are destroyed at program exit. Code that registers or unregisters should therefore run
  // before that point.
  return makers;
}

}  // namespace record_renderers

// Passes every entry to the factory in table order. The first call of either public function also
// builds the table. Nothing here records that registration has taken place, so a second call
// simply passes the same names and makers again. For example, the entry for
// "TPlotRecLineRenderer3" passes that string with a maker whose body is new
// TPlotRecLineRenderer3(ARenderer).
void registerRecordRenderers() {
  // The structured binding refers to the pair inside the table, so the loop itself copies neither
  // the string nor the maker.
  for (const auto& [name, maker] : record_renderers::Makers()) RegisterPlotRecRendererClass(name, maker);
}

// Mirrors registerRecordRenderers by name, not by what was actually registered: it walks the whole
// table even if registration never ran, in which case this call builds the table first. It leaves
// the table itself untouched, so registerRecordRenderers can be called again later and will pass
// the same makers.
void unregisterRecordRenderers() {
  // The empty braces become a default TPlotRecRendererMaker that holds no function, in place of
  // the maker passed at registration. Only the name is needed from the entry, so entry.second is
  // left unread.
  for (const auto& entry : record_renderers::Makers()) RegisterPlotRecRendererClass(entry.first, {});
}

}  // namespace qvx
