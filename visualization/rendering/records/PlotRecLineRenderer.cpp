/*
 * Draws runs of single plot lines with fixed-function OpenGL, on screen and for colour picking.
 * PrepareLine and TLineFinisher bracket a pass: one sets depth, width and stipple, the other
 * resets width and stipple when the scope ends. The first class sends segments one by one; the
 * third gathers them into FVectors and FSelectColors, and the fifth copies those arrays to buffer
 * objects and draws them through the same DrawRun and PickRun. The second and fourth wrap an
 * inherited pass in a display list. Clear drops what the normal pass built, ClearSelection what
 * picking built.
 */
#include "visualization/rendering/records/PlotRecLineRenderer.h"

#include <GL/gl.h>

#include <cmath>

#include "model/datamodel/ElementSides.h"
#include "platform/gl/GLConstants.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_line_renderer {

using namespace record_gl;

constexpr const char* kLineCaller = "DrawLine";
constexpr std::int32_t kEndsPerLine = 2;

// Points the vertex array at ABuffer (client memory AClient when it is 0).
void VertexPointer(std::uint32_t ABuffer, const float* AClient) {
  // With a buffer bound, GL takes the last argument of glVertexPointer as an offset into it,
  // otherwise as an address, so the bind has to come first.
  VBOBindBuffer(gl_constants::kArrayBuffer, ABuffer);
  glVertexPointer(3, GL_FLOAT, 0, ABuffer != 0 ? nullptr : AClient);
}

// glLineWidth rejects 0 and negative widths. NaN fails the comparison and infinity fails isfinite,
// so both give 1, while 2.5 stays 2.5.
float GLWidth(double AWidth) { return AWidth > 0 && std::isfinite(AWidth) ? static_cast<GLfloat>(AWidth) : 1.0F; }

// Runs during stack unwinding too, so an error raised in DrawLine still leaves width and stipple
// reset. Lighting is switched on outright and not put back to an earlier value, which is why pick
// passes give false here and use TEnableBitsScope.
TLineFinisher::~TLineFinisher() {
  if (FLighting) glEnable(GL_LIGHTING);
  glLineWidth(1);
  FRenderer.ApplyLineStyle(TPenStyle::psSolid);
}

}  // namespace plot_rec_line_renderer

using namespace plot_rec_line_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecLine* TPlotRecLineRenderer1::Line(int Index) const {
  // An index out of range and a record of another type both give nullptr, so Line(0) on an empty
  // list needs no separate test.
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<TPlotRecLine*>(PlotRecList()[Index]);
}

bool TPlotRecLineRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  // An empty list refuses every record, so the first line has to be added without asking here.
  if (PlotRecList().Count() == 0 || dynamic_cast<const TPlotRecLine*>(PlotRec) == nullptr) return false;
  return PlotRec->Color() == PlotRecList()[0]->Color();
}

bool TPlotRecLineRenderer1::DrawnQuickly() const {
  return !Is3D() && PlotRecList().Count() > 0 && PlotRecList()[0]->GetSide() == T3DElemSide::ClusterBorderSide;
}

void TPlotRecLineRenderer1::RenderQuick() {
  // RenderNormal is virtual, so the later modes run their list, array or buffer pass here.
  if (DrawnQuickly()) RenderNormal();
}

void TPlotRecLineRenderer1::PrepareLine(const TPlotRecLine& ALine, TPenStyle AStyle) {
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  state.SetDepthMask(true);
  state.SetDepthTest(true);
  glLineWidth(GLWidth(ALine.LineWidth()));
  ApplyLineStyle(AStyle);
}

void TPlotRecLineRenderer1::DrawLine(const TPlotRecLine& PlotRec, TPenStyle AStyle) {
  PrepareLine(PlotRec, AStyle);
  DrawLineSegment(PlotRec.StartPoint(), PlotRec.EndPoint());
  CheckGLError(kLineCaller);
}

void TPlotRecLineRenderer1::RenderNormal() {
  glDisable(GL_LIGHTING);
  const TLineFinisher finisher(*this, true);
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecLine* line = Line(i);
    if (line == nullptr) continue;
    ApplyPlotRecState(line);
    SetGLColor(line->Color(), line->GetIsTransparent());
    // Depth test and writes come on again after the record's own flags.
    DrawLine(*line, line->LineStyle());
  }
}

void TPlotRecLineRenderer1::RenderSelect(bool FirstTime) {
  // Saves the enable bits before lighting goes off. Locals are destroyed in reverse order, so the
  // finisher resets width and stipple first and the saved bits come back last.
  const TEnableBitsScope enableBits(OpenGLRuntimeSettings());
  const TLineFinisher finisher(*this, false);
  glDisable(GL_LIGHTING);
  // Keys count the pickable lines, so that they run 0, 1, 2 … as the pick colours are registered.
  std::int32_t key = 0;
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    TPlotRecLine* line = Line(i);
    // The skip comes before key++: a line, one without element side and another line get the keys
    // 0 and 1, without a gap.
    if (line == nullptr || line->ElemSide() == nullptr) continue;
    SetPickColor(FirstTime, line, key++);
    // Picked solid, whatever the pen.
    DrawLine(*line, TPenStyle::psSolid);
  }
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecLineRenderer2::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecLineRenderer1::RenderNormal(); });
}

void TPlotRecLineRenderer2::RenderSelect(bool FirstTime) {
  // The list holds pick colours as plain GL commands, while registering happens in C++ as it is
  // recorded. Kept over a first pass, it would replay colours that are no longer registered.
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this] { TPlotRecLineRenderer1::RenderSelect(true); });
}

void TPlotRecLineRenderer2::Clear() {
  TPlotRecLineRenderer1::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecLineRenderer2::ClearSelection() {
  TPlotRecLineRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 3 ---------------------------------------------------------------------------------

bool TPlotRecLineRenderer3::AcceptPlotRec(const TPlotRec* PlotRec) const {
  const auto* line = dynamic_cast<const TPlotRecLine*>(PlotRec);
  const TPlotRecLine* first = Line(0);
  if (line == nullptr || first == nullptr) return false;
  // One glDrawArrays call has one colour, stipple and width, so a line that differs in any of them
  // cannot join the run.
  return line->Color() == first->Color() && line->LineStyle() == first->LineStyle() &&
         line->LineWidth() == first->LineWidth();
}

void TPlotRecLineRenderer3::BuildArrays() {
  // FCount doubles as the built mark: lines added later are not in the array until Clear sets it
  // back to 0.
  if (FCount != 0) return;
  const std::int32_t n = PlotRecList().Count();
  FVectors.assign(static_cast<std::size_t>(n) * kFloatsPerSegment, 0.0F);
  for (std::int32_t k = 0; k < n; ++k)
    if (const TPlotRecLine* line = Line(k)) {
      float* ends = FVectors.data() + static_cast<std::size_t>(k) * kFloatsPerSegment;
      plot_rec_line_renderer::PutPoint(ends, line->StartPoint());
      plot_rec_line_renderer::PutPoint(ends + 3, line->EndPoint());
    }
  FCount = n;
}

void TPlotRecLineRenderer3::BuildSelectArrays() {
  // Colours that are present belong to lines already registered; the loop would register them a
  // second time.
  if (!FSelectColors.empty()) return;
  BuildArrays();
  const std::int32_t n = PlotRecList().Count();
  FSelectColors.assign(static_cast<std::size_t>(n) * kColourBytesPerSegment, 0);
  for (std::int32_t k = 0; k < n; ++k) {
    SetPickColor(true, PlotRecList()[k], k);
    const TColor colour = ColorPlotRecRefList().CurrentColor();
    std::uint8_t* out = FSelectColors.data() + static_cast<std::size_t>(k) * kColourBytesPerSegment;
    // Equal colours at both ends keep smooth shading from blending a line into another record's
    // pick colour. The low byte goes first: 0x030201 is stored as 1, 2, 3 and then the alpha.
    for (int end = 0; end < kEndsPerLine; ++end) {
      *out++ = static_cast<std::uint8_t>(colour & 0xFF);
      *out++ = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
      *out++ = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
      *out++ = kOpaqueAlpha;
    }
  }
}

void TPlotRecLineRenderer3::DrawRun(std::uint32_t AVertexBuffer) {
  const TPlotRecLine* first = Line(0);
  if (FCount == 0 || first == nullptr) return;
  glDisable(GL_LIGHTING);
  const TLineFinisher finisher(*this, true);
  ApplyPlotRecState(first);
  SetGLColor(first->Color(), first->GetIsTransparent());
  PrepareLine(*first, first->LineStyle());
  const TClientArraysDisabler disabler;
  const TArrayBufferUnbinder unbinder;
  glEnableClientState(GL_VERTEX_ARRAY);
  VertexPointer(AVertexBuffer, FVectors.data());
  glDrawArrays(GL_LINES, 0, kEndsPerLine * FCount);
}

void TPlotRecLineRenderer3::DrawArray() {
  BuildArrays();
  DrawRun(0);
}

void TPlotRecLineRenderer3::RenderNormal() { DrawArray(); }

// The buffer names come by reference because mode 5 passes members that may still be 0 here and
// are filled by BuildSelectArrays further down. Taken by value they would stay 0 and the pass
// would read client memory.
void TPlotRecLineRenderer3::PickRun(bool FirstTime, const std::uint32_t& AVertexBuffer,
                                    const std::uint32_t& AColourBuffer) {
  const TPlotRecLine* first = Line(0);
  // A run whose first line stands for nothing is left out of picking.
  if (first == nullptr || first->ElemSide() == nullptr) return;
  // A first pass follows a cleared colour list: colours made before would lead nowhere.
  if (FirstTime) FSelectColors.clear();
  const TEnableBitsScope enableBits(OpenGLRuntimeSettings());
  const TLineFinisher finisher(*this, false);
  glDisable(GL_LIGHTING);
  BuildSelectArrays();
  if (FCount == 0) return;
  ApplyPlotRecState(first);
  PrepareLine(*first, TPenStyle::psSolid);
  const TClientArraysDisabler disabler;
  const TArrayBufferUnbinder unbinder;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  VertexPointer(AVertexBuffer, FVectors.data());
  // glColorPointer keeps the buffer bound when it is called, so the colours need a bind of their
  // own after the vertices.
  VBOBindBuffer(gl_constants::kArrayBuffer, AColourBuffer);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, AColourBuffer != 0 ? nullptr : FSelectColors.data());
  glDrawArrays(GL_LINES, 0, kEndsPerLine * FCount);
}

void TPlotRecLineRenderer3::RenderSelect(bool FirstTime) {
  static constexpr std::uint32_t kClientMemory = 0;
  PickRun(FirstTime, kClientMemory, kClientMemory);
}

void TPlotRecLineRenderer3::Clear() {
  TPlotRecLineRenderer1::Clear();
  FVectors.clear();
  // Goes with FVectors: a count left over would make BuildArrays return early and DrawRun read an
  // empty array.
  FCount = 0;
}

void TPlotRecLineRenderer3::ClearSelection() {
  TPlotRecLineRenderer1::ClearSelection();
  FSelectColors.clear();
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecLineRenderer4::RenderNormal() {
  // GL copies the client arrays into the list while glDrawArrays is recorded, so a replay does not
  // read FVectors.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecLineRenderer3::RenderNormal(); });
}

void TPlotRecLineRenderer4::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(),
                   [this, FirstTime] { TPlotRecLineRenderer3::RenderSelect(FirstTime); });
}

void TPlotRecLineRenderer4::Clear() {
  TPlotRecLineRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecLineRenderer4::ClearSelection() {
  TPlotRecLineRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecLineRenderer5::BuildBuffers() {
  if (FVBOVertex != 0) return;
  BuildArrays();
  FillBuffer(FVBOVertex, FVectors.data(), FVectors.size() * sizeof(float));
}

void TPlotRecLineRenderer5::BuildSelectArrays() {
  TPlotRecLineRenderer3::BuildSelectArrays();
  // The buffers are tested apart because a first pass drops the colours but keeps the vertices,
  // which then need no second upload.
  if (FVBOSelectVertex == 0) FillBuffer(FVBOSelectVertex, FVectors.data(), FVectors.size() * sizeof(float));
  if (FVBOSelectColors == 0) FillBuffer(FVBOSelectColors, FSelectColors.data(), FSelectColors.size());
}

void TPlotRecLineRenderer5::RenderNormal() {
  // Without buffer objects the run is drawn from the client array.
  if (!HasBufferObjects()) {
    DrawArray();
    return;
  }
  BuildBuffers();
  DrawRun(FVBOVertex);
}

void TPlotRecLineRenderer5::RenderSelect(bool FirstTime) {
  if (!HasBufferObjects()) {
    TPlotRecLineRenderer3::RenderSelect(FirstTime);
    return;
  }
  // PickRun clears FSelectColors on a first pass but not this buffer, which would otherwise go on
  // feeding the old colours to the draw.
  if (FirstTime) DeleteBuffer(FVBOSelectColors);
  // The buffers are made while the pass runs; it reads their names then.
  PickRun(FirstTime, FVBOSelectVertex, FVBOSelectColors);
}

void TPlotRecLineRenderer5::Clear() {
  TPlotRecLineRenderer3::Clear();
  DeleteBuffer(FVBOVertex);
}

void TPlotRecLineRenderer5::ClearSelection() {
  TPlotRecLineRenderer3::ClearSelection();
  DeleteBuffer(FVBOSelectColors);
  DeleteBuffer(FVBOSelectVertex);
}

}  // namespace qvx
