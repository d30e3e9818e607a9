// The renderers of line pieces (TPlotRecLinePieces): mesh lines, iso-lines,
// diagram outlines and the phreatic line, many independent segments with a
// colour each, one record per renderer. Classes 1 to 5 serve hardware modes 1
// to 5 (mode 6 uses class 5). Segments are drawn unlit and never stippled, at
// the record's width (1 pixel for a width of 0 or less), in normal and export
// passes only: never in quick passes and never picked. The phreatic line
// (side type 1) is drawn with GL_LEQUAL, so that it shows where it lies on a face.
// The runs of face lines a record keeps (TFaceLineRun) are chosen anew at each
// frame from the camera: those of faces seen almost edge on are left out, in
// every mode, without sending the pieces again (display lists: one per run).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecLinePieces;

namespace plot_rec_line_pieces_renderer {

// Lighting back on and, after the phreatic line, GL_LESS again, on every way out.
class TLinePiecesFinisher {
public:
  explicit TLinePiecesFinisher(bool APhreatic) : FPhreatic(APhreatic) {}
  ~TLinePiecesFinisher();
  TLinePiecesFinisher(const TLinePiecesFinisher&) = delete;
  TLinePiecesFinisher& operator=(const TLinePiecesFinisher&) = delete;

private:
  bool FPhreatic;
};

// The state every way of drawing line pieces sets up before the segments
// (ARecord's width, unlit, never stippled); answers whether the record is the
// phreatic line. AApplyRecordState: the record's blending and depth flags too.
bool PrepareLinePieces(TPlotRecOpenGlRenderer& ARenderer, const TPlotRec& ARecord, bool AApplyRecordState);

// Pieces [First, First + Count) of a record, drawn together; Run: the index
// of the run they are, or -1 for pieces outside every run.
struct TPieceRange {
  std::int32_t First = 0;
  std::int32_t Count = 0;
  std::int32_t Run = -1;
};

// The record's pieces cut at the ends of its runs, in order: one range for a
// record without runs.
std::vector<TPieceRange> PieceRanges(const TPlotRecLinePieces& ARecord);
// The ranges of PieceRanges the current GL camera shows: every one but those
// that are runs of faces seen almost edge on (LinesCrowd).
std::vector<bool> ShownPieceRanges(const TPlotRecLinePieces& ARecord, const std::vector<TPieceRange>& ARanges);
// What the current GL camera shows of the record, neighbouring ranges joined.
std::vector<TPieceRange> ShownPieces(const TPlotRecLinePieces& ARecord);

}  // namespace plot_rec_line_pieces_renderer

class TPlotRecLinePiecesRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecLinePiecesRenderer1"; }

  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }

protected:
  ~TPlotRecLinePiecesRenderer1() override = default;
  TPlotRecLinePieces* Pieces(int Index) const;
  void DrawLinePieces(TPlotRecLinePieces& PlotRec);
  void DrawLinePieces(TPlotRecLinePieces& PlotRec,
                      const std::vector<plot_rec_line_pieces_renderer::TPieceRange>& ARanges);
};

class TPlotRecLinePiecesRenderer2 : public TPlotRecLinePiecesRenderer1 {
public:
  using TPlotRecLinePiecesRenderer1::TPlotRecLinePiecesRenderer1;
  std::string ClassName() const override { return "TPlotRecLinePiecesRenderer2"; }

  void RenderNormal() override;
  void Clear() override;

protected:
  ~TPlotRecLinePiecesRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  // A record with runs: one list per range of PieceRanges.
  std::vector<record_gl::TCompiledList> FRangeLists;
};

class TPlotRecLinePiecesRenderer3 : public TPlotRecLinePiecesRenderer1 {
public:
  using TPlotRecLinePiecesRenderer1::TPlotRecLinePiecesRenderer1;
  std::string ClassName() const override { return "TPlotRecLinePiecesRenderer3"; }

  void RenderNormal() override;
  void RenderExport() override;

protected:
  ~TPlotRecLinePiecesRenderer3() override = default;
  void DrawLinePieces(TPlotRecLinePieces& PlotRec);
  void DrawLinePieces(TPlotRecLinePieces& PlotRec,
                      const std::vector<plot_rec_line_pieces_renderer::TPieceRange>& ARanges);

private:
  // The colours of the batch a picture draws (DrawItemsInBatches).
  std::vector<std::uint8_t> FBatchColours;
};

class TPlotRecLinePiecesRenderer4 : public TPlotRecLinePiecesRenderer3 {
public:
  using TPlotRecLinePiecesRenderer3::TPlotRecLinePiecesRenderer3;
  std::string ClassName() const override { return "TPlotRecLinePiecesRenderer4"; }

  void RenderNormal() override;
  void Clear() override;

protected:
  ~TPlotRecLinePiecesRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  std::vector<record_gl::TCompiledList> FRangeLists;
};

class TPlotRecLinePiecesRenderer5 : public TPlotRecLinePiecesRenderer3 {
public:
  using TPlotRecLinePiecesRenderer3::TPlotRecLinePiecesRenderer3;
  std::string ClassName() const override { return "TPlotRecLinePiecesRenderer5"; }

  void RenderNormal() override;
  void Clear() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBOColors() const { return FVBOColors; }

protected:
  ~TPlotRecLinePiecesRenderer5() override = default;
  void BuildBuffers(TPlotRecLinePieces& PlotRec);

private:
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBOColors = 0;
};

}  // namespace qvx
