/*
 * Draws one record of indexed line pieces from client arrays with a single glDrawElements call.
 * Vertices and indices come straight from the record, while the colours are built on the first
 * draw and kept until Clear.
 */
#include "visualization/rendering/records/PlotRecIndexedLinePiecesRenderer.h"

#include <GL/gl.h>

#include "visualization/core/PlotRecIndexedLinePieces.h"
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
  {
    // Declared first in the block and so destroyed last, after the two array guards below.
    const plot_rec_line_pieces_renderer::TLinePiecesFinisher finisher(
        plot_rec_line_pieces_renderer::PrepareLinePieces(*this, *record, AppliesRecordState()));
    // Filled only while empty: a change of the record's colours or transparency shows only after
    // Clear.
    if (FColours.empty())
      record->FillVertexColours(FColours, record->GetIsTransparent() ? TransparentAlpha() : kOpaqueAlpha);
    const TClientArraysDisabler disabler;
    // The pointer calls below pass client addresses, which OpenGL would read as offsets if a
    // buffer were bound to GL_ARRAY_BUFFER.
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, record->GetVertexPointer());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, FColours.data());
    // Two indices per piece, so 12 pieces draw 24.
    glDrawElements(GL_LINES, static_cast<GLsizei>(record->Count()) * 2, GL_UNSIGNED_INT, record->GetIndexPointer());
  }
  // Outside the block, so errors from the guards' clean-up are caught too.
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
