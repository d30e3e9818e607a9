#include "visualization/rendering/records/PlotRecLineBatchRenderer.h"

#include <GL/gl.h>

#include <cmath>

#include "model/datamodel/ElementSides.h"
#include "visualization/core/PlotRecLineBatch.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/PlotRecLineRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_line_batch_renderer {

using namespace record_gl;

constexpr const char* kLineBatchCaller = "DrawLineBatch";
constexpr std::int32_t kEndsPerLine = 2;

}  // namespace plot_rec_line_batch_renderer

namespace plbr = plot_rec_line_batch_renderer;
using namespace record_gl;

TPlotRecLineBatch* TPlotRecLineBatchRenderer1::Batch() const {
  if (PlotRecList().Count() == 0) return nullptr;
  return dynamic_cast<TPlotRecLineBatch*>(PlotRecList()[0]);
}

void TPlotRecLineBatchRenderer1::PrepareLines(const TPlotRecLineBatch& ABatch, TPenStyle AStyle) {
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  state.SetDepthMask(true);
  state.SetDepthTest(true);
  glLineWidth(plot_rec_line_renderer::GLWidth(ABatch.LineWidth()));
  ApplyLineStyle(AStyle);
}

void TPlotRecLineBatchRenderer1::RenderNormal() {
  const TPlotRecLineBatch* batch = Batch();
  if (batch == nullptr || batch->Count() == 0) return;
  glDisable(GL_LIGHTING);
  {
    const plot_rec_line_renderer::TLineFinisher finisher(*this, true);
    ApplyPlotRecState(batch);
    SetGLColor(batch->Color(), batch->GetIsTransparent());
    // Depth test and writes come on again after the record's own flags.
    PrepareLines(*batch, batch->LineStyle());
    const TClientArraysDisabler disabler;
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    if (batch->IsIndexed()) {
      glVertexPointer(3, GL_FLOAT, 0, batch->GetVertexPointer());
      glDrawElements(GL_LINES, plbr::kEndsPerLine * batch->Count(), GL_UNSIGNED_INT, batch->GetIndexPointer());
    } else {
      glVertexPointer(3, GL_FLOAT, 0, batch->GetVectorPointer());
      glDrawArrays(GL_LINES, 0, plbr::kEndsPerLine * batch->Count());
    }
  }
  CheckGLError(plbr::kLineBatchCaller);
}

void TPlotRecLineBatchRenderer1::RenderQuick() {
  const TPlotRecLineBatch* batch = Batch();
  if (!Is3D() && batch != nullptr && batch->GetSide() == T3DElemSide::ClusterBorderSide) RenderNormal();
}

void TPlotRecLineBatchRenderer1::RenderSelect(bool FirstTime) {
  TPlotRecLineBatch* batch = Batch();
  // A batch that stands for nothing is left out of picking.
  if (batch == nullptr || batch->Count() == 0 || batch->ElemSide() == nullptr) return;
  {
    const TEnableBitsScope enableBits(OpenGLRuntimeSettings());
    const plot_rec_line_renderer::TLineFinisher finisher(*this, false);
    glDisable(GL_LIGHTING);
    // One key for the batch: its lines take consecutive colours from the one it is given.
    SetPickColor(FirstTime, batch, 0);
    const TColor base = ColorPlotRecRefList().CurrentColor();
    if (FSelectBase != base ||
        FSelectColors.size() != static_cast<std::size_t>(batch->Count()) * kColourBytesPerSegment) {
      FillPickColours(FSelectColors, base, batch->Count(), plbr::kEndsPerLine);
      FSelectBase = base;
    }
    // Picked solid, whatever the pen.
    PrepareLines(*batch, TPenStyle::psSolid);
    const TClientArraysDisabler disabler;
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Each line its own pick colour: the ends of indexed lines are copied once, at the first pick pass.
    if (batch->IsIndexed() && FSelectEnds.size() != static_cast<std::size_t>(batch->Count()) * 6)
      batch->FillEnds(FSelectEnds);
    glVertexPointer(3, GL_FLOAT, 0, batch->IsIndexed() ? FSelectEnds.data() : batch->GetVectorPointer());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, FSelectColors.data());
    glDrawArrays(GL_LINES, 0, plbr::kEndsPerLine * batch->Count());
  }
  CheckGLError(plbr::kLineBatchCaller);
}

void TPlotRecLineBatchRenderer1::ClearSelection() {
  TPlotRecOpenGlRenderer::ClearSelection();
  FSelectColors.clear();
  FSelectColors.shrink_to_fit();
  FSelectEnds.clear();
  FSelectEnds.shrink_to_fit();
}

}  // namespace qvx
