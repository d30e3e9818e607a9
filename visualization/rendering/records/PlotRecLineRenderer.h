// The renderers of single lines (TPlotRecLine): structure outlines, cluster
// borders and the other single lines of a plot, each with its colour, width
// and pen style, unlit. Classes 1 to 5 serve hardware modes 1 to 5 (mode 6
// uses class 5): 1 immediate mode, each line with its own width and style; 2
// the mode-1 passes in display lists; 3 one draw from a client array for a
// run of lines of one colour, style and width (the first line's transparency
// for all); 4 the mode-3 passes in display lists; 5 the mode-3 array in
// buffer objects.
//
// Lines are drawn depth tested and depth writing, 1 pixel wide at a width of
// 0 or less; pick passes draw them solid. Quick passes draw nothing in 3D
// views and only cluster borders in 2D views. After every pass the width is 1
// and stippling is off; the drawing passes leave lighting on, the pick passes
// the enable bits as they found them. In picking, modes 1 and 2 leave out
// lines without element side; the arrays leave out the whole run when its
// first line has none, and otherwise give every line a pick colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecLine;

namespace plot_rec_line_renderer {

// The width GL is given: 1 for a width of 0 or less (or no number).
float GLWidth(double AWidth);

// Width 1 and no stipple on every way out of a pass; lighting on again after a drawing pass.
class TLineFinisher {
public:
  TLineFinisher(TPlotRecOpenGlRenderer& ARenderer, bool ALighting) : FRenderer(ARenderer), FLighting(ALighting) {}
  ~TLineFinisher();
  TLineFinisher(const TLineFinisher&) = delete;
  TLineFinisher& operator=(const TLineFinisher&) = delete;

private:
  TPlotRecOpenGlRenderer& FRenderer;
  bool FLighting;
};

}  // namespace plot_rec_line_renderer

class TPlotRecLineRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecLineRenderer1"; }

  // A line of the first one's colour.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  // Cluster borders of 2D views only.
  void RenderQuick() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override;

protected:
  ~TPlotRecLineRenderer1() override = default;
  TPlotRecLine* Line(int Index) const;
  // The quick pass draws: a 2D view whose first line is a cluster border.
  bool DrawnQuickly() const;
  // Depth test and writes on, the width, the style, the segment; GL errors raise naming "DrawLine".
  void DrawLine(const TPlotRecLine& PlotRec, TPenStyle AStyle);
  // Depth test and writes on, the width of ALine (1 at 0 or less), the style.
  void PrepareLine(const TPlotRecLine& ALine, TPenStyle AStyle);
};

class TPlotRecLineRenderer2 : public TPlotRecLineRenderer1 {
public:
  using TPlotRecLineRenderer1::TPlotRecLineRenderer1;
  std::string ClassName() const override { return "TPlotRecLineRenderer2"; }

  void RenderNormal() override;
  // The immediate pass, no display list.
  void RenderExport() override { TPlotRecLineRenderer1::RenderNormal(); }
  // A first pass records the list anew, so that it draws the colours registered now.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecLineRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecLineRenderer3 : public TPlotRecLineRenderer1 {
public:
  using TPlotRecLineRenderer1::TPlotRecLineRenderer1;
  std::string ClassName() const override { return "TPlotRecLineRenderer3"; }

  // A line of the first one's colour, style and width (the widths exactly equal).
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  void RenderExport() override { DrawArray(); }
  // A first pass registers the lines' colours anew.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  // Six floats per line (start and end); eight bytes per line (its pick colour at both ends).
  const std::vector<float>& Vectors() const { return FVectors; }
  const std::vector<std::uint8_t>& SelectColors() const { return FSelectColors; }
  std::int32_t Count() const { return FCount; }

protected:
  ~TPlotRecLineRenderer3() override = default;
  void BuildArrays();
  virtual void BuildSelectArrays();
  // The array pass from client memory.
  void DrawArray();
  // The array pass from the built vertices, in a buffer object unless AVertexBuffer is 0.
  void DrawRun(std::uint32_t AVertexBuffer);
  // The pick pass; the buffers (0: client memory) are read once BuildSelectArrays made them.
  void PickRun(bool FirstTime, const std::uint32_t& AVertexBuffer, const std::uint32_t& AColourBuffer);

  std::vector<float> FVectors;
  std::vector<std::uint8_t> FSelectColors;
  std::int32_t FCount = 0;
};

class TPlotRecLineRenderer4 : public TPlotRecLineRenderer3 {
public:
  using TPlotRecLineRenderer3::TPlotRecLineRenderer3;
  std::string ClassName() const override { return "TPlotRecLineRenderer4"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecLineRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecLineRenderer5 : public TPlotRecLineRenderer3 {
public:
  using TPlotRecLineRenderer3::TPlotRecLineRenderer3;
  std::string ClassName() const override { return "TPlotRecLineRenderer5"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBOSelectVertex() const { return FVBOSelectVertex; }
  std::uint32_t VBOSelectColors() const { return FVBOSelectColors; }

protected:
  ~TPlotRecLineRenderer5() override = default;
  void BuildBuffers();
  void BuildSelectArrays() override;

private:
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBOSelectVertex = 0;
  std::uint32_t FVBOSelectColors = 0;
};

}  // namespace qvx
