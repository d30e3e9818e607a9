#include "visualization/rendering/records/PlotRecLinePiecesRenderer.h"

#include <GL/gl.h>

#include "model/datamodel/ElementSides.h"
#include "platform/gl/GLConstants.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_line_pieces_renderer {

using namespace record_gl;

constexpr const char* kLinePiecesCaller = "DrawLinePieces";
constexpr std::int32_t kEndsPerSegment = 2;

GLsizei EndCount(const TPlotRecLinePieces& ARecord) { return static_cast<GLsizei>(ARecord.Count()) * kEndsPerSegment; }

TLinePiecesFinisher::~TLinePiecesFinisher() {
  glEnable(GL_LIGHTING);
  if (FPhreatic) glDepthFunc(GL_LESS);
}

bool PrepareLinePieces(TPlotRecOpenGlRenderer& ARenderer, const TPlotRec& ARecord, bool AApplyRecordState) {
  const T3DElemSide* side = ARecord.ElemSide();
  const bool phreatic = side != nullptr && side->Side() == T3DElemSide::PhreaticSide;
  glDisable(GL_LIGHTING);
  TOpenGLRuntimeSettings& state = ARenderer.OpenGLRuntimeSettings();
  state.SetDepthMask(true);
  state.SetDepthTest(true);
  state.SetLineStipple(false);
  if (AApplyRecordState) ARenderer.ApplyPlotRecState(&ARecord);
  const double width = ARecord.LineWidth();
  glLineWidth(width > 0 ? static_cast<GLfloat>(width) : 1.0F);
  glDepthFunc(phreatic ? GL_LEQUAL : GL_LESS);
  return phreatic;
}

}  // namespace plot_rec_line_pieces_renderer

using namespace plot_rec_line_pieces_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecLinePieces* TPlotRecLinePiecesRenderer1::Pieces(int Index) const {
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<TPlotRecLinePieces*>(PlotRecList()[Index]);
}

void TPlotRecLinePiecesRenderer1::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (TPlotRecLinePieces* record = Pieces(i)) DrawLinePieces(*record);
}

void TPlotRecLinePiecesRenderer1::DrawLinePieces(TPlotRecLinePieces& PlotRec) {
  if (PlotRec.Count() == 0) return;
  const TLinePiecesFinisher finisher(PrepareLinePieces(*this, PlotRec, true));
  const float* ends = PlotRec.GetVectorPointer();
  const bool transparent = PlotRec.GetIsTransparent();
  for (std::int32_t i = 0; i < PlotRec.Count(); ++i) {
    SetGLColor(PlotRec.GetColorAt(i), transparent);
    const float* segment = ends + kFloatsPerSegment * static_cast<std::size_t>(i);
    glBegin(GL_LINES);
    glVertex3fv(segment);
    glVertex3fv(segment + 3);
    glEnd();
    CheckGLError(kLinePiecesCaller);
  }
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecLinePiecesRenderer2::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecLinePiecesRenderer1::RenderNormal(); });
}

void TPlotRecLinePiecesRenderer2::Clear() {
  TPlotRecLinePiecesRenderer1::Clear();
  DeleteList(FCallListNormal);
}

// --- mode 3 ---------------------------------------------------------------------------------

void TPlotRecLinePiecesRenderer3::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (TPlotRecLinePieces* record = Pieces(i)) DrawLinePieces(*record);
}

void TPlotRecLinePiecesRenderer3::RenderExport() { TPlotRecLinePiecesRenderer3::RenderNormal(); }

void TPlotRecLinePiecesRenderer3::DrawLinePieces(TPlotRecLinePieces& PlotRec) {
  if (PlotRec.Count() == 0) return;
  {
    const TLinePiecesFinisher finisher(PrepareLinePieces(*this, PlotRec, false));
    const TClientArraysDisabler disabler;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, PlotRec.GetVectorPointer());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, PlotRec.GetColourPointer());
    DrawArraysInBatches(OpenGLRuntimeSettings(), GL_LINES, EndCount(PlotRec), kEndsPerSegment);
  }
  CheckGLError(kLinePiecesCaller);
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecLinePiecesRenderer4::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecLinePiecesRenderer3::RenderNormal(); });
}

void TPlotRecLinePiecesRenderer4::Clear() {
  TPlotRecLinePiecesRenderer3::Clear();
  DeleteList(FCallListNormal);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecLinePiecesRenderer5::BuildBuffers(TPlotRecLinePieces& PlotRec) {
  if (FVBOVertex != 0) return;
  FillBuffer(FVBOVertex, PlotRec.GetVectorPointer(),
             static_cast<std::size_t>(PlotRec.Count()) * kFloatsPerSegment * sizeof(float));
  FillBuffer(FVBOColors, PlotRec.GetColourPointer(),
             static_cast<std::size_t>(PlotRec.Count()) * kColourBytesPerSegment);
}

void TPlotRecLinePiecesRenderer5::RenderNormal() {
  TPlotRecLinePieces* record = Pieces(0);
  if (record == nullptr || record->Count() == 0) return;
  if (!HasBufferObjects()) {
    DrawLinePieces(*record);
    return;
  }
  {
    const TLinePiecesFinisher finisher(PrepareLinePieces(*this, *record, false));
    BuildBuffers(*record);
    const TClientArraysDisabler disabler;
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    VBOBindBuffer(gl_constants::kArrayBuffer, FVBOVertex);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    VBOBindBuffer(gl_constants::kArrayBuffer, FVBOColors);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    glDrawArrays(GL_LINES, 0, EndCount(*record));
  }
  CheckGLError(kLinePiecesCaller);
}

void TPlotRecLinePiecesRenderer5::Clear() {
  TPlotRecLinePiecesRenderer3::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBOColors);
}

}  // namespace qvx
