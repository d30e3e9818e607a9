// The renderers of contour triangles (TPlotRecContourTris): triangle sets
// with a value per corner that indexes a one-dimensional colour texture made
// from the record's colour map, so that the bands of the legend follow the
// value lines inside every triangle. One record per renderer; classes 1 to 5
// for hardware modes 1 to 5 (mode 6 uses class 5). Exports are drawn in
// immediate mode in every class.
//
// Corner values are texture coordinates: 0 is the map's first entry, 1 its
// last; values outside take the edge colours. A NaN value is drawn as 0 and
// infinities and huge values as the nearer edge, the same on every driver.
// A record without colour map is not drawn (it is still picked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecContourTris;

namespace plot_rec_contour_tris_renderer {
// Texels of the contour texture: the driver's largest texture, at most 8192.
constexpr std::int32_t kMaxContourTextureWidth = 8192;
std::int32_t ContourTextureWidth(std::int32_t AMaxTextureSize);
// Corner values beyond this are drawn as this: a texture unit turns a far
// larger coordinate into any texel (software Mesa gives 1e30 the first), this
// one still lands on the edge texel everywhere, and a band edge moves by at
// most a thousandth of its triangle.
constexpr float kTextureValueLimit = 1000;
// A corner value as the texture unit gets it: NaN as 0, the rest within the limit.
float TextureValue(float AValue);
}  // namespace plot_rec_contour_tris_renderer

class TPlotRecContourTrisRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecContourTrisRenderer1"; }

  void RenderQuick() override { DrawContourTris(); }
  void RenderNormal() override { DrawContourTris(); }
  void RenderExport() override { DrawContourTris(); }
  void RenderSelect(bool FirstTime) override;
  // Deletes the contour texture.
  void Clear() override;

  std::uint32_t ContourTextureIndex() const { return FContourTextureIndex; }

protected:
  ~TPlotRecContourTrisRenderer1() override = default;
  TPlotRecContourTris* Contour() const;
  // Builds the contour texture once.
  void PrepareBeforeRendering(TPlotRecContourTris& Record);
  void DrawContourTris();
  // GL_MAX_TEXTURE_SIZE of the driver.
  virtual std::int32_t MaxTextureSize() const;
  // The record's corner values as the texture unit gets them: its own array
  // when every value is finite, else a cleaned copy held here.
  const float* TextureValues(const TPlotRecContourTris& Record);
  // Drops the cleaned copy of TextureValues.
  void ReleaseTextureValues() { FSafeValues = {}; }

private:
  std::uint32_t FContourTextureIndex = 0;
  std::vector<float> FSafeValues;
};

class TPlotRecContourTrisRenderer2 : public TPlotRecContourTrisRenderer1 {
public:
  using TPlotRecContourTrisRenderer1::TPlotRecContourTrisRenderer1;
  std::string ClassName() const override { return "TPlotRecContourTrisRenderer2"; }

  void RenderNormal() override;
  // A first pass records the list anew, so that it draws the colours registered now.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecContourTrisRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecContourTrisRenderer3 : public TPlotRecContourTrisRenderer1 {
public:
  using TPlotRecContourTrisRenderer1::TPlotRecContourTrisRenderer1;
  std::string ClassName() const override { return "TPlotRecContourTrisRenderer3"; }

  void RenderQuick() override { RenderNormal(); }
  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecContourTrisRenderer3() override = default;
  // The pick colours of the corners, made when missing or made for other colours.
  void BuildSelectColours(TPlotRecContourTris& Record);

  std::vector<std::uint8_t> FColourBuffer;
  TColor FColourBase = 0;
};

class TPlotRecContourTrisRenderer4 : public TPlotRecContourTrisRenderer3 {
public:
  using TPlotRecContourTrisRenderer3::TPlotRecContourTrisRenderer3;
  std::string ClassName() const override { return "TPlotRecContourTrisRenderer4"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecContourTrisRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecContourTrisRenderer5 : public TPlotRecContourTrisRenderer1 {
public:
  using TPlotRecContourTrisRenderer1::TPlotRecContourTrisRenderer1;
  std::string ClassName() const override { return "TPlotRecContourTrisRenderer5"; }

  void RenderQuick() override { RenderNormal(); }
  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBONormal() const { return FVBONormal; }
  std::uint32_t VBOSelectVertex() const { return FVBOSelectVertex; }
  std::uint32_t VBOSelectNormal() const { return FVBOSelectNormal; }
  std::uint32_t VBOTextureValue() const { return FVBOTextureValue; }
  std::uint32_t VBOSelectColors() const { return FVBOSelectColors; }

protected:
  ~TPlotRecContourTrisRenderer5() override = default;
  void BuildBuffers(TPlotRecContourTris& Record);
  void BuildSelectBuffers(TPlotRecContourTris& Record);

private:
  std::vector<std::uint8_t> FColourBuffer;
  TColor FColourBase = 0;
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBONormal = 0;
  std::uint32_t FVBOSelectVertex = 0;
  std::uint32_t FVBOSelectNormal = 0;
  std::uint32_t FVBOTextureValue = 0;
  std::uint32_t FVBOSelectColors = 0;
};

}  // namespace qvx
