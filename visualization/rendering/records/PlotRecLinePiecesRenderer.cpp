#include "visualization/rendering/records/PlotRecLinePiecesRenderer.h"

#include <GL/gl.h>

#include <algorithm>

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

std::vector<TPieceRange> PieceRanges(const TPlotRecLinePieces& ARecord) {
  std::vector<TPieceRange> ranges;
  const std::int32_t count = ARecord.Count();
  std::int32_t next = 0;
  const std::vector<TFaceLineRun>& runs = ARecord.FaceLineRuns();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::int32_t first = std::clamp(runs[i].First, next, count);
    const std::int32_t end = std::clamp(runs[i].First + std::max(runs[i].Count, 0), first, count);
    if (first > next) ranges.push_back({next, first - next, -1});
    if (end > first) ranges.push_back({first, end - first, static_cast<std::int32_t>(i)});
    next = end;
  }
  if (count > next) ranges.push_back({next, count - next, -1});
  return ranges;
}

std::vector<bool> ShownPieceRanges(const TPlotRecLinePieces& ARecord, const std::vector<TPieceRange>& ARanges) {
  std::vector<bool> shown(ARanges.size(), true);
  if (ARecord.FaceLineRuns().empty()) return shown;
  face_line_runs::TCameraView view;
  glGetDoublev(GL_MODELVIEW_MATRIX, view.ModelView);
  glGetDoublev(GL_PROJECTION_MATRIX, view.Projection);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::copy_n(viewport, 4, view.Viewport);
  for (std::size_t i = 0; i < ARanges.size(); ++i)
    if (ARanges[i].Run >= 0)
      shown[i] = !face_line_runs::LinesCrowd(ARecord.FaceLineRuns()[static_cast<std::size_t>(ARanges[i].Run)], view);
  return shown;
}

std::vector<TPieceRange> ShownPieces(const TPlotRecLinePieces& ARecord) {
  const std::vector<TPieceRange> ranges = PieceRanges(ARecord);
  const std::vector<bool> shown = ShownPieceRanges(ARecord, ranges);
  std::vector<TPieceRange> result;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (!shown[i]) continue;
    if (!result.empty() && result.back().First + result.back().Count == ranges[i].First) {
      result.back().Count += ranges[i].Count;
      result.back().Run = -1;
    } else {
      result.push_back(ranges[i]);
    }
  }
  return result;
}

namespace {

// The ranges of a record with runs in display lists of their own, those the
// camera shows called: the lists are recorded once, the choice made per frame.
// False, with nothing drawn, for no record or one without runs or pieces.
template <class Draw>
bool CallRangeLists(const TPlotRecLinePieces* ARecord, std::vector<TCompiledList>& ALists,
                    TOpenGLRuntimeSettings& AState, const Draw& ADraw) {
  if (ARecord == nullptr || ARecord->FaceLineRuns().empty() || ARecord->Count() == 0) return false;
  const std::vector<TPieceRange> ranges = PieceRanges(*ARecord);
  if (ALists.size() != ranges.size()) {
    for (TCompiledList& list : ALists) DeleteList(list);
    ALists.assign(ranges.size(), TCompiledList());
  }
  const std::vector<bool> shown = ShownPieceRanges(*ARecord, ranges);
  for (std::size_t i = 0; i < ranges.size(); ++i)
    if (shown[i]) CallCompiledList(ALists[i], AState, [&] { ADraw(std::vector<TPieceRange>{ranges[i]}); });
  return true;
}

void DeleteLists(std::vector<TCompiledList>& ALists) {
  for (TCompiledList& list : ALists) DeleteList(list);
  ALists.clear();
}

}  // namespace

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
  DrawLinePieces(PlotRec, ShownPieces(PlotRec));
}

void TPlotRecLinePiecesRenderer1::DrawLinePieces(TPlotRecLinePieces& PlotRec, const std::vector<TPieceRange>& ARanges) {
  if (ARanges.empty()) return;
  const TLinePiecesFinisher finisher(PrepareLinePieces(*this, PlotRec, true));
  const float* ends = PlotRec.GetVectorPointer();
  const bool transparent = PlotRec.GetIsTransparent();
  for (const TPieceRange& range : ARanges)
    for (std::int32_t i = range.First; i < range.First + range.Count; ++i) {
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
  TPlotRecLinePieces* record = Pieces(0);
  if (CallRangeLists(record, FRangeLists, OpenGLRuntimeSettings(),
                     [this, record](const std::vector<TPieceRange>& ARange) { DrawLinePieces(*record, ARange); }))
    return;
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecLinePiecesRenderer1::RenderNormal(); });
}

void TPlotRecLinePiecesRenderer2::Clear() {
  TPlotRecLinePiecesRenderer1::Clear();
  DeleteList(FCallListNormal);
  DeleteLists(FRangeLists);
}

// --- mode 3 ---------------------------------------------------------------------------------

void TPlotRecLinePiecesRenderer3::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (TPlotRecLinePieces* record = Pieces(i)) DrawLinePieces(*record);
}

void TPlotRecLinePiecesRenderer3::RenderExport() { TPlotRecLinePiecesRenderer3::RenderNormal(); }

void TPlotRecLinePiecesRenderer3::DrawLinePieces(TPlotRecLinePieces& PlotRec) {
  if (PlotRec.Count() == 0) return;
  DrawLinePieces(PlotRec, ShownPieces(PlotRec));
}

void TPlotRecLinePiecesRenderer3::DrawLinePieces(TPlotRecLinePieces& PlotRec, const std::vector<TPieceRange>& ARanges) {
  if (ARanges.empty()) return;
  {
    const TLinePiecesFinisher finisher(PrepareLinePieces(*this, PlotRec, false));
    const TClientArraysDisabler disabler;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
    if (state.DrawBatch() > 0) {
      // A picture's batches: the colours of one batch at a time.
      const TItemArrays items{PlotRec.GetVectorPointer(), nullptr, kEndsPerSegment,
                              [&PlotRec](std::int32_t AFirst, std::int32_t ACount, std::uint8_t* ATarget) {
                                PlotRec.FillColours(AFirst, ACount, ATarget);
                              }};
      for (const TPieceRange& range : ARanges)
        DrawItemsInBatches(state, GL_LINES, items, range.First, range.Count, FBatchColours);
    } else {
      glVertexPointer(3, GL_FLOAT, 0, PlotRec.GetVectorPointer());
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, PlotRec.GetColourPointer());
      for (const TPieceRange& range : ARanges)
        DrawArraysInBatches(state, GL_LINES, range.First * kEndsPerSegment, range.Count * kEndsPerSegment,
                            kEndsPerSegment);
    }
  }
  CheckGLError(kLinePiecesCaller);
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecLinePiecesRenderer4::RenderNormal() {
  TPlotRecLinePieces* record = Pieces(0);
  if (CallRangeLists(record, FRangeLists, OpenGLRuntimeSettings(),
                     [this, record](const std::vector<TPieceRange>& ARange) { DrawLinePieces(*record, ARange); }))
    return;
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecLinePiecesRenderer3::RenderNormal(); });
}

void TPlotRecLinePiecesRenderer4::Clear() {
  TPlotRecLinePiecesRenderer3::Clear();
  DeleteList(FCallListNormal);
  DeleteLists(FRangeLists);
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
    for (const TPieceRange& range : ShownPieces(*record))
      glDrawArrays(GL_LINES, range.First * kEndsPerSegment, range.Count * kEndsPerSegment);
  }
  CheckGLError(kLinePiecesCaller);
}

void TPlotRecLinePiecesRenderer5::Clear() {
  TPlotRecLinePiecesRenderer3::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBOColors);
}

}  // namespace qvx
