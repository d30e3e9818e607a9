#include "visualization/rendering/PlotRecRendererFactoryOpenGL2D.h"

#include <vector>

#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {

namespace plot_rec_renderer_factory_2d {

template <class... T>
bool IsA(const TPlotRec* ARecord) {
  return ((dynamic_cast<const T*>(ARecord) != nullptr) || ...);
}

// A row of the 2D table: the class of mode 1 and of modes 2 to 6; a row
// without names leaves the record to the 3D table.
struct TRow {
  bool (*Matches)(const TPlotRec*);
  const char* Mode1;
  const char* Others;
  // The class of mode n is Others followed by n (modes 2 to 6).
  bool PerMode = false;
};

// Tested in this order; the first row that matches decides.
const std::vector<TRow>& Rows() {
  static const std::vector<TRow> rows = {
      {IsA<TPlotRecSymbolNodeSelected, TPlotRecSymbolStressPointSelected, TPlotRecSymbolAnchorSelected>,
       "TPlotRecSelectedSymbolRenderer1", "TPlotRecSelectedSymbolRenderer1"},
      // Plastic points keep the 3D factory's instanced renderers.
      {IsA<TPlotRecSymbolPlasticPointRect, TPlotRecSymbolHardening, TPlotRecSymbolCap, TPlotRecSymbolCapHardening>,
       nullptr, nullptr},
      {IsA<TPlotRecSymbolStressPoint, TPlotRecSymbolPointSupport, TPlotRecSymbolNode>, "TPlotRecSymbolRenderer1",
       "TPlotRecSymbolRenderer1"},
      {IsA<TPlotRecArrow>, "TPlotRecArrowRenderer12D", "TPlotRecArrowRenderer22D"},
      {IsA<TPlotRecRotationArrow>, "TPlotRecRotationArrowRenderer1", "TPlotRecRotationArrowRenderer2"},
      {IsA<TPlotRecDiskSelected>, "TPlotRecSelectedDiskRenderer12D", "TPlotRecSelectedDiskRenderer12D"},
      {IsA<TPlotRecDisk>, "TPlotRecDiskRenderer12D", "TPlotRecDiskRenderer12D"},
      {IsA<TPlotRecStressPointCollection>, "TPlotRecStressPointCollectionRenderer1",
       "TPlotRecStressPointCollectionRenderer", true},
      {IsA<TPlotRecPositionGlyph>, "TPlotRecPositionGlyphRenderer2D1", "TPlotRecPositionGlyphRenderer2D2"},
  };
  return rows;
}

}  // namespace plot_rec_renderer_factory_2d

std::string TPlotRecRendererFactoryOpenGL2D::RendererClassName(const TPlotRec* PlotRec, std::int32_t HardwareMode) {
  using namespace plot_rec_renderer_factory_2d;
  const std::int32_t mode = EffectiveHardwareMode(HardwareMode);
  if (PlotRec != nullptr)
    for (const TRow& row : Rows()) {
      if (!row.Matches(PlotRec)) continue;
      if (row.Mode1 == nullptr) break;
      if (mode == 1) return row.Mode1;
      return row.PerMode ? row.Others + std::to_string(mode) : std::string(row.Others);
    }
  return TPlotRecRendererFactoryOpenGL::RendererClassName(PlotRec, mode);
}

TPlotRecRendererPtr TPlotRecRendererFactoryOpenGL2D::GetRenderer(const TPlotRec* PlotRec) {
  return MakeRenderer(RendererClassName(PlotRec, HardwareSupport()));
}

}  // namespace qvx
