// The renderers of single triangles (TPlotRecTriangle): pickable faces of
// model objects with a colour each, and the faces of the selection
// (TPlotRecTriangleSelected), drawn as a highlight pulled toward the viewer.
// Area texts (TPlotRecTriText, TPlotRecQuadText) are the text renderers'.
//
// A renderer holds a run of faces that agree in side type and two-sidedness
// (and, in immediate mode, transparency). Classes 1 to 5 serve hardware modes
// 1 to 5 (mode 6 uses class 5): 1 immediate mode, one face after the other;
// 2 the mode-1 passes in display lists; 3 one draw from client arrays for the
// whole run, each corner with its own colour and alpha, the first face's
// blending and depth flags for all; 4 the mode-3 passes in display lists; 5
// the mode-3 arrays in buffer objects. A face is drawn with the negated unit
// normal of its corners, (0, 0, -1) for a degenerate one. In picking, modes
// 1 and 2 leave out faces without element side; the arrays give every face a
// pick colour. Selected faces appear in the normal pass only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecTriangle;

namespace plot_rec_area_renderer {
// A single triangle the face renderers take (not an area text).
bool IsFace(const TPlotRec* ARecord);
}  // namespace plot_rec_area_renderer

class TPlotRecTriangleRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecTriangleRenderer1"; }

  // A face of the first one's side type, transparency and two-sidedness.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override;

protected:
  ~TPlotRecTriangleRenderer1() override = default;
  // Held record Index as a face; null for any other record.
  TPlotRecTriangle* Face(int Index) const;
  // The faces with their colours, each under its own state and two-sidedness.
  void DrawFaces();
};

class TPlotRecTriangleRenderer2 : public TPlotRecTriangleRenderer1 {
public:
  using TPlotRecTriangleRenderer1::TPlotRecTriangleRenderer1;
  std::string ClassName() const override { return "TPlotRecTriangleRenderer2"; }

  void RenderNormal() override;
  // A first pass records the list anew, so that it draws the colours registered now.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecTriangleRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListSelect;
  record_gl::TCompiledList FCallListNormal;
};

class TPlotRecTriangleRenderer3 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecTriangleRenderer3"; }

  // A face of the first one's side type and two-sidedness (transparency travels per corner).
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { RenderNormal(); }
  // A first pass registers the faces' colours anew.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  // Nine floats per face: its corners, then its normal three times; four bytes per corner.
  const std::vector<float>& Vectors() const { return FVectors; }
  const std::vector<float>& Normals() const { return FNormals; }
  const std::vector<std::uint8_t>& Colours() const { return FColours; }
  const std::vector<std::uint8_t>& SelectColours() const { return FSelectColours; }
  std::int32_t Count() const { return FCount; }

protected:
  ~TPlotRecTriangleRenderer3() override = default;
  // The positions, normals and colours of the held faces, once.
  void BuildArrays();
  // The pick colours of the held faces (every face registered), once.
  virtual void BuildSelectArrays();
  // The array pass (client arrays).
  void DrawArrays();
  // One draw of the built run: the pick colours when picking; a buffer name of 0 reads client memory.
  void DrawRun(bool APicking, std::uint32_t AVertexBuffer, std::uint32_t ANormalBuffer, std::uint32_t AColourBuffer);
  // Turns culling off (and two-sided lighting on, unless picking) for a two-sided run; End undoes it.
  void BeginRun(bool APicking);
  void EndRun(bool APicking);
  TPlotRecTriangle* Face(int Index) const;

  std::vector<float> FVectors;
  std::vector<float> FNormals;
  std::vector<std::uint8_t> FColours;
  std::vector<std::uint8_t> FSelectColours;
  std::int32_t FCount = 0;
};

class TPlotRecTriangleRenderer4 : public TPlotRecTriangleRenderer3 {
public:
  using TPlotRecTriangleRenderer3::TPlotRecTriangleRenderer3;
  std::string ClassName() const override { return "TPlotRecTriangleRenderer4"; }

  void RenderNormal() override;
  // Through the client arrays, not the display list.
  void RenderExport() override { DrawArrays(); }
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecTriangleRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecTriangleRenderer5 : public TPlotRecTriangleRenderer3 {
public:
  using TPlotRecTriangleRenderer3::TPlotRecTriangleRenderer3;
  std::string ClassName() const override { return "TPlotRecTriangleRenderer5"; }

  void RenderNormal() override;
  // Through the client arrays, not the buffers.
  void RenderExport() override { DrawArrays(); }
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBOSelectColors() const { return FVBOSelectColors; }

protected:
  ~TPlotRecTriangleRenderer5() override = default;
  void BuildBuffers();
  void BuildSelectArrays() override;

private:
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBONormal = 0;
  std::uint32_t FVBOColors = 0;
  std::uint32_t FVBOSelectVertex = 0;
  std::uint32_t FVBOSelectNormal = 0;
  std::uint32_t FVBOSelectColors = 0;
};

class TPlotRecSelectedTriangleRenderer1 : public TPlotRecTriangleRenderer1 {
public:
  using TPlotRecTriangleRenderer1::TPlotRecTriangleRenderer1;
  std::string ClassName() const override { return "TPlotRecSelectedTriangleRenderer1"; }

  // A selected face of the first one's two-sidedness.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  // The faces pulled toward the viewer by a polygon offset of -1; the offset is off afterwards.
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override {}
  void RenderSelect(bool) override {}

protected:
  ~TPlotRecSelectedTriangleRenderer1() override = default;
};

}  // namespace qvx
