// The renderers of triangle sets (TPlotRecTris): soil faces, structure
// surfaces and the phreatic surface, one record per renderer, in the six
// hardware modes: 1 immediate mode, 2 display lists of mode 1, 3 client
// arrays, 4 display lists of mode 3, 5 buffer objects, 6 buffer objects with a
// cellular-noise program on soil faces.
//
// Every pass skips an empty record. The phreatic surface (side type 1 on its
// first triangle) is drawn with GL_LEQUAL so that it wins where it lies on a
// face, is left out of quick passes and is never picked. A two-sided record
// turns culling off and two-sided lighting on for itself only. In picking,
// triangle i of a record is drawn in the record's pick colour + i; mode 1 (and
// 2) leaves out triangles without element side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecTris;
class TPlotWorld;
struct TGLEntryPoints;

namespace plot_rec_tris_renderer {
// The record is the phreatic surface: its first triangle's side has side type 1.
bool IsPhreatic(const TPlotRecTris& ARecord);
// The GLSL texts of the mode-6 program (lines ended by LF CR, led by the version line the fragment text needs).
const std::string& NoiseVertexShader();
const std::string& NoiseFragmentShader();
// Whether the driver offers the uniform calls the noise program needs.
bool HasUniforms(const TGLEntryPoints& AGL);
// The noise program's light (the world's first light) and cell scale (from
// the world's bounding box); nothing without a world.
void SetNoiseUniforms(const TGLEntryPoints& AGL, std::uint32_t AProgram, const TPlotWorld* AWorld);
}  // namespace plot_rec_tris_renderer

class TPlotRecTrisRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecTrisRenderer1"; }

  void RenderQuick() override;
  void RenderNormal() override;
  void RenderExport() override;
  void RenderSelect(bool FirstTime) override;
  // The base's blending and depth, then the record's polygon offset when it asks for one.
  void ApplyPlotRecState(const TPlotRec* PlotRec) override;

protected:
  ~TPlotRecTrisRenderer1() override = default;
  // Held record Index as a triangle set; null for any other record.
  TPlotRecTris* Tris(int Index) const;
  void DrawTriArea(TPlotRecTris& PlotRec);
  void DrawTriAreaSelect(bool FirstTime, int Index);
};

class TPlotRecTrisRenderer2 : public TPlotRecTrisRenderer1 {
public:
  using TPlotRecTrisRenderer1::TPlotRecTrisRenderer1;
  std::string ClassName() const override { return "TPlotRecTrisRenderer2"; }

  void RenderNormal() override;
  void RenderExport() override;
  // A first pass records the list anew, so that it draws the colours registered now.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecTrisRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecTrisRenderer3 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecTrisRenderer3"; }

  void RenderQuick() override;
  void RenderNormal() override;
  void RenderExport() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;
  void ApplyPlotRecState(const TPlotRec* PlotRec) override;

protected:
  ~TPlotRecTrisRenderer3() override = default;
  TPlotRecTris* Tris(int Index) const;
  void DrawTriArea(TPlotRecTris& PlotRec);
  void DrawTriAreaSelect(bool FirstTime, int Index);
  // Slot Index of FColourBuffer: the pick colours of the record's corners, made
  // when the slot is missing or was made for other colours.
  void BuildSelectColours(int Index, TPlotRecTris& Record);

  // The pick colours of one record and the first colour they were made from.
  struct TPickColours {
    std::vector<std::uint8_t> Bytes;
    TColor Base = 0;
  };
  // Makes ASlot hold the pick colours of ARecord from the list's current colour; false when it did already.
  bool FillSlot(TPickColours& ASlot, const TPlotRecTris& ARecord) const;

private:
  std::vector<TPickColours> FColourBuffer;
  // The colours of the batch a picture draws (DrawItemsInBatches).
  std::vector<std::uint8_t> FBatchColours;
};

class TPlotRecTrisRenderer4 : public TPlotRecTrisRenderer3 {
public:
  using TPlotRecTrisRenderer3::TPlotRecTrisRenderer3;
  std::string ClassName() const override { return "TPlotRecTrisRenderer4"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecTrisRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecTrisRenderer5 : public TPlotRecTrisRenderer3 {
public:
  using TPlotRecTrisRenderer3::TPlotRecTrisRenderer3;
  std::string ClassName() const override { return "TPlotRecTrisRenderer5"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBONormal() const { return FVBONormal; }
  std::uint32_t VBOColors() const { return FVBOColors; }
  std::uint32_t VBOSelectVertex() const { return FVBOSelectVertex; }
  std::uint32_t VBOSelectNormal() const { return FVBOSelectNormal; }
  std::uint32_t VBOSelectColors() const { return FVBOSelectColors; }

protected:
  ~TPlotRecTrisRenderer5() override = default;
  void BuildBuffers(TPlotRecTris& PlotRec);
  void BuildSelectBuffers(int Index, TPlotRecTris& Record);
  void DrawTriAreaBuffers(TPlotRecTris& PlotRec);
  void DrawTriAreaSelectBuffers(bool FirstTime, int Index);

private:
  std::vector<TPickColours> FColourBuffer;
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBONormal = 0;
  std::uint32_t FVBOColors = 0;
  std::uint32_t FVBOSelectVertex = 0;
  std::uint32_t FVBOSelectNormal = 0;
  std::uint32_t FVBOSelectColors = 0;
};

class TPlotRecTrisRenderer6 : public TPlotRecTrisRenderer5 {
public:
  using TPlotRecTrisRenderer5::TPlotRecTrisRenderer5;
  std::string ClassName() const override { return "TPlotRecTrisRenderer6"; }

  // Soil faces through the noise program; anything else as mode 5.
  void RenderNormal() override;
  void RenderExport() override;
  void Clear() override;

  std::uint32_t ShaderHandle() const { return FShaderHandle; }

protected:
  ~TPlotRecTrisRenderer6() override = default;
  // The vertex and fragment texts of the noise program.
  virtual const std::string& VertexShaderText() const;
  virtual const std::string& FragmentShaderText() const;

private:
  std::uint32_t FShaderHandle = 0;
};

}  // namespace qvx
