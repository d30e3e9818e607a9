/*
 * Picks the renderer for a plot record in two steps that meet only in a class name. A fixed table,
 * scanned from the top, turns the record's dynamic type and the hardware mode into a name; a
 * process-wide registry then turns that name into a maker, which is called with the driving
 * renderer. Makers therefore have to be registered before a renderer of their class is requested.
 * A null record, a type without a row and a name without a maker do not raise an error here but
 * lead to the null renderer class.
 */
#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecIndexedLinePieces.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/core/PlotRecLineBatch.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/rendering/Renderer.h"

namespace qvx {

namespace plot_rec_renderer_factory {

// The highest mode number doubles as the length of every name array: mode m is stored at index m -
// 1.
constexpr int kModes = TOpenGLRenderSettings::kMaxHardwareMode;
using TNames = std::array<std::string, kModes>;

// The map is built on the first call, so classes can be registered during the static
// initialisation of other source files, whatever order those run in.
std::unordered_map<std::string, TPlotRecRendererMaker>& Makers() {
  static std::unordered_map<std::string, TPlotRecRendererMaker> makers;
  return makers;
}

// One class in every mode.
TNames Same(const std::string& AName) {
  TNames names;
  names.fill(AName);
  return names;
}

// AFirst in mode 1, ARest in modes 2 to 6.
TNames FirstAndRest(const std::string& AFirst, const std::string& ARest) {
  TNames names = Same(ARest);
  names[0] = AFirst;
  return names;
}

// AFirst in modes 1 and 2, ARest in modes 3 to 6.
TNames UpToMode2AndRest(const std::string& AFirst, const std::string& ARest) {
  TNames names = Same(ARest);
  names[0] = names[1] = AFirst;
  return names;
}

// The indexed triangles: class 1 in modes 1 and 2, class 3 in modes 3 to 5, class 6 in mode 6.
TNames IndexedTrisNames() {
  TNames names = UpToMode2AndRest("TPlotRecIndexedTrisRenderer1", "TPlotRecIndexedTrisRenderer3");
  names[kModes - 1] = "TPlotRecIndexedTrisRenderer6";
  return names;
}

// <base><n><suffix> for modes 1 to ALast, mode AFold's class for the modes above.
TNames PerMode(const std::string& ABase, int ALast, int AFold = 0, const std::string& ASuffix = "") {
  // AFold 0 stands for ALast. With ALast 5, mode 6 repeats class 5; with ALast 5 and AFold 2,
  // modes 1 to 5 get their own class and mode 6 gets class 2. The suffix follows the number
  // directly, so "TPlotRecArrowRenderer" with "3D" gives "TPlotRecArrowRenderer53D" in modes 5 and
  // 6.
  TNames names;
  for (int mode = 1; mode <= kModes; ++mode)
    names[mode - 1] = ABase + std::to_string(mode <= ALast ? mode : (AFold != 0 ? AFold : ALast)) + ASuffix;
  return names;
}

// True if the record is of one of the listed types or derived from one; a null record matches
// none.
template <class... T>
bool IsA(const TPlotRec* ARecord) {
  return ((dynamic_cast<const T*>(ARecord) != nullptr) || ...);
}

// Matches is a plain function pointer, which an instantiation of IsA converts to.
struct TRow {
  bool (*Matches)(const TPlotRec*);
  TNames Names;
};

// Tested in this order; the first row that matches decides.
const std::vector<TRow>& Rows() {
  // Because a match includes derived classes, a row for a derived class has to stand above the row
  // of its base, or the base row would take its records. A new row needs its place chosen with
  // that in mind. The table is built once and shared by reference.
  static const std::vector<TRow> rows = {
      {IsA<TPlotRecSphere>, Same("TPlotRecSphereRenderer1")},
      {IsA<TPlotRecTorusSegmentWithArrows>,
       FirstAndRest("TPlotRecTorusSegmentWithArrowsRenderer1", "TPlotRecTorusSegmentWithArrowsRenderer2")},
      {IsA<TPlotRecSymbolNodeSelected>, Same("TPlotRecSelectedSymbolRenderer1")},
      {IsA<TPlotRecSymbolStressPointSelected>, Same("TPlotRecSelectedSymbolRenderer1")},
      {IsA<TPlotRecPipeSelected>, Same("TPlotRecSelectedPipeRenderer1")},
      {IsA<TPlotRecTriangleSelected>, Same("TPlotRecSelectedTriangleRenderer1")},
      {IsA<TPlotRecDiskSelected>, Same("TPlotRecSelectedDiskRenderer1")},
      {IsA<TPlotRec3DModelAxis>, Same("TPlotRecModelAxis3DRenderer1")},
      {IsA<TPlotRecSoftClusterPipe>, Same("TPlotRecSoftClusterPipeRenderer1")},
      {IsA<TPlotRecContourTris>, PerMode("TPlotRecContourTrisRenderer", 5)},
      {IsA<TPlotRecTris>, PerMode("TPlotRecTrisRenderer", 6)},
      {IsA<TPlotRecLinePieces>, PerMode("TPlotRecLinePiecesRenderer", 5)},
      {IsA<TPlotRecIndexedTris>, IndexedTrisNames()},
      {IsA<TPlotRecIndexedLinePieces>,
       UpToMode2AndRest("TPlotRecIndexedLinePiecesRenderer1", "TPlotRecIndexedLinePiecesRenderer3")},
      {IsA<TPlotRecPipe>, PerMode("TPlotRecPipeRenderer", 5)},
      {IsA<TPlotRecNodeCollectionPointSprite>, PerMode("TPlotRecNodeCollectionRendererPointSprite", 6)},
      {IsA<TPlotRecNodeCollection>, PerMode("TPlotRecNodeCollectionRenderer", 6)},
      {IsA<TPlotRecStressPointCollection>, PerMode("TPlotRecStressPointCollectionRenderer", 6)},
      {IsA<TPlotRecArrow>, PerMode("TPlotRecArrowRenderer", 5, 5, "3D")},
      {IsA<TPlotRecSymbolPlasticPointRect>, Same("TPlotRecPlasticPointRenderer")},
      {IsA<TPlotRecSymbolHardening>, Same("TPlotRecHardeningRenderer")},
      {IsA<TPlotRecSymbolCapHardening>, Same("TPlotRecCapHardeningRenderer")},
      {IsA<TPlotRecSymbolCap>, Same("TPlotRecCapRenderer")},
      {IsA<TPlotRecSymbolStressPoint, TPlotRecSymbolPointSupport, TPlotRecSymbolNode, TPlotRecSymbolFixation,
           TPlotRecSymbolRotationFixation, TPlotRecSymbolAnchor>,
       FirstAndRest("TPlotRecSymbolRenderer1", "TPlotRecSymbolRenderer2")},
      {IsA<TPlotRecDisk>, FirstAndRest("TPlotRecDiskRenderer1", "TPlotRecDiskRenderer2")},
      {IsA<TPlotRecText>, FirstAndRest("TPlotRecTextRenderer1", "TPlotRecTextRenderer2")},
      {IsA<TPlotRecCrossSec>, Same("TPlotRecCrossSecRenderer1")},
      {IsA<TPlotRecScanline>, Same("TPlotRecScanlineRenderer1")},
      {IsA<TPlotRecLine>, PerMode("TPlotRecLineRenderer", 5)},
      {IsA<TPlotRecLineBatch>, Same("TPlotRecLineBatchRenderer1")},
      {IsA<TPlotRecTriText>, PerMode("TPlotRecTriTextRenderer", 5)},
      {IsA<TPlotRecQuadText>, PerMode("TPlotRecQuadTextRenderer", 5)},
      {IsA<TPlotRecTriangle>, PerMode("TPlotRecTriangleRenderer", 5)},
      {IsA<TPlotRecPositionGlyph>, PerMode("TPlotRecPositionGlyphRenderer", 5)},
      // Mode 6 folds onto the display-list class here, not onto mode 5.
      {IsA<TPlotRecDirectionGlyph>, PerMode("TPlotRecDirectionGlyphRenderer", 5, 2)},
  };
  return rows;
}

// This name needs no registration, since an unknown name ends in the same class; a maker
// registered under it would be used instead.
constexpr const char* kNullRendererClass = "TNullPlotRecRenderer";

}  // namespace plot_rec_renderer_factory

// A second registration under the same name replaces the first, and an empty maker removes the
// entry. Empty makers are thus never stored, which lets MakeRenderer call what it finds without
// testing it.
void RegisterPlotRecRendererClass(const std::string& AClassName, TPlotRecRendererMaker AMaker) {
  auto& makers = plot_rec_renderer_factory::Makers();
  if (AMaker) makers[AClassName] = std::move(AMaker);
  else makers.erase(AClassName);
}

// Answers a copy, or an empty maker for an unknown name. Handing the result back to
// RegisterPlotRecRendererClass restores the earlier state in both cases, as an empty maker erases
// the entry.
TPlotRecRendererMaker RegisteredPlotRecRendererMaker(const std::string& AClassName) {
  const auto& makers = plot_rec_renderer_factory::Makers();
  const auto found = makers.find(AClassName);
  return found != makers.end() ? found->second : TPlotRecRendererMaker();
}

// The mode is read once, here: a later change of the renderer's settings does not reach this
// factory. Without settings the lowest mode applies. The renderer is kept as a bare pointer and
// must outlive the factory's use.
TPlotRecRendererFactoryOpenGL::TPlotRecRendererFactoryOpenGL(TRenderer& ARenderer)
    : FRenderer(&ARenderer),
      FHardwareSupport(ARenderer.RenderSettings() != nullptr ? ARenderer.RenderSettings()->HardwareMode()
                                                             : TOpenGLRenderSettings::kMinHardwareMode) {}

// Keeps the table index in range: with modes 1 to 6, mode 0 becomes 1 and mode 9 becomes 6.
std::int32_t TPlotRecRendererFactoryOpenGL::EffectiveHardwareMode(std::int32_t AHardwareMode) {
  return std::clamp(AHardwareMode, TOpenGLRenderSettings::kMinHardwareMode, TOpenGLRenderSettings::kMaxHardwareMode);
}

std::string TPlotRecRendererFactoryOpenGL::RendererClassName(const TPlotRec* PlotRec, std::int32_t HardwareMode) {
  using namespace plot_rec_renderer_factory;
  if (PlotRec == nullptr) return kNullRendererClass;
  const std::int32_t mode = EffectiveHardwareMode(HardwareMode);
  // The first match ends the search, so later rows that would also fit are not considered. The
  // clamped mode makes the index valid without a further check.
  for (const TRow& row : Rows())
    if (row.Matches(PlotRec)) return row.Names[static_cast<std::size_t>(mode - 1)];
  return kNullRendererClass;
}

// A name from the table that nobody registered ends in the null renderer without any message, so a
// forgotten registration shows only in the renderer that comes back.
TPlotRecRendererPtr TPlotRecRendererFactoryOpenGL::MakeRenderer(const std::string& AClassName) const {
  const auto& makers = plot_rec_renderer_factory::Makers();
  const auto found = makers.find(AClassName);
  if (found != makers.end()) return found->second(*FRenderer);
  return TPlotRecRendererPtr(new TNullPlotRecRenderer);
}

// The maker is looked up anew on each call, so a class registered or replaced in between takes
// effect with the next record.
TPlotRecRendererPtr TPlotRecRendererFactoryOpenGL::GetRenderer(const TPlotRec* PlotRec) {
  return MakeRenderer(RendererClassName(PlotRec, FHardwareSupport));
}

}  // namespace qvx
