#include "visualization/rendering/records/PlotRecIndexedLinePiecesRenderer.h"

#include <GL/gl.h>

#include "model/datamodel/ElementSides.h"
#include "visualization/core/PlotRecIndexedLinePieces.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/PlotRecLinePiecesRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_indexed_line_pieces_renderer {

using namespace record_gl;

constexpr const char* kCaller = "DrawLinePieces";

}  // namespace plot_rec_indexed_line_pieces_renderer

namespace pilpr = plot_rec_indexed_line_pieces_renderer;
using namespace record_gl;

void TPlotRecIndexedLinePiecesRenderer1::RenderNormal() {
  if (PlotRecList().Count() == 0) return;
  auto* record = dynamic_cast<TPlotRecIndexedLinePieces*>(PlotRecList()[0]);
  if (record == nullptr || record->Count() == 0) return;
  const T3DElemSide* side = record->ElemSide();
  const bool phreatic = side != nullptr && side->Side() == T3DElemSide::PhreaticSide;
  {
    glDisable(GL_LIGHTING);
    const plot_rec_line_pieces_renderer::TLinePiecesFinisher finisher(phreatic);
    TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
    state.SetDepthMask(true);
    state.SetDepthTest(true);
    state.SetLineStipple(false);
    if (AppliesRecordState()) ApplyPlotRecState(record);
    const double width = record->LineWidth();
    glLineWidth(width > 0 ? static_cast<GLfloat>(width) : 1.0F);
    glDepthFunc(phreatic ? GL_LEQUAL : GL_LESS);
    if (FColours.empty())
      record->FillVertexColours(FColours, record->GetIsTransparent() ? TransparentAlpha() : kOpaqueAlpha);
    const TClientArraysDisabler disabler;
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, record->GetVertexPointer());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, FColours.data());
    glDrawElements(GL_LINES, static_cast<GLsizei>(record->Count()) * 2, GL_UNSIGNED_INT, record->GetIndexPointer());
  }
  CheckGLError(pilpr::kCaller);
}

void TPlotRecIndexedLinePiecesRenderer1::Clear() {
  TPlotRecOpenGlRenderer::Clear();
  FColours.clear();
  FColours.shrink_to_fit();
}

std::uint8_t TPlotRecIndexedLinePiecesRenderer3::TransparentAlpha() const {
  return TPlotRecIndexedLinePieces::kTransparentAlpha;
}

}  // namespace qvx
