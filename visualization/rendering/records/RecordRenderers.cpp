#include "visualization/rendering/records/RecordRenderers.h"

#include <string>
#include <utility>
#include <vector>

#include "visualization/rendering/PlotRecRendererFactoryOpenGL.h"
#include "visualization/rendering/records/PlotRecContourTrisRenderer.h"
#include "visualization/rendering/records/PlotRecLinePiecesRenderer.h"
#include "visualization/rendering/records/PlotRecTrisRenderer.h"

namespace qvx {

namespace record_renderers {

template <class T>
std::pair<std::string, TPlotRecRendererMaker> Maker(const char* AName) {
  return {AName, [](TRenderer& ARenderer) { return TPlotRecRendererPtr(new T(ARenderer)); }};
}

const std::vector<std::pair<std::string, TPlotRecRendererMaker>>& Makers() {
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
  };
  return makers;
}

}  // namespace record_renderers

void registerRecordRenderers() {
  for (const auto& [name, maker] : record_renderers::Makers()) RegisterPlotRecRendererClass(name, maker);
}

void unregisterRecordRenderers() {
  for (const auto& entry : record_renderers::Makers()) RegisterPlotRecRendererClass(entry.first, {});
}

}  // namespace qvx
