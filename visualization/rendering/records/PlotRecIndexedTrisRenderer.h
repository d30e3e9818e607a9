// The renderers of indexed triangle batches (TPlotRecIndexedTris): the
// shading bands of 2D views, one record per renderer, drawn with the pixels
// of the triangle batch they are made from in one indexed draw under the
// record's one normal. Every pass skips an empty record; the phreatic surface
// (side type 1 on its first triangle) is drawn with GL_LEQUAL, left out of
// quick passes and never picked; a two-sided record turns culling off and
// two-sided lighting on for itself only. Picking draws a copy of every
// triangle's corners, triangle i in the record's pick colour + i. Class 1
// serves hardware modes 1 and 2 (picking leaves out triangles without element
// side), class 3 modes 3 to 5, class 6 mode 6 (soil faces through the
// cellular-noise program of soil faces where the driver has shaders).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

class TPlotRecIndexedTris;

class TPlotRecIndexedTrisRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecIndexedTrisRenderer1"; }

  void RenderQuick() override;
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecIndexedTrisRenderer1() override = default;
  TPlotRecIndexedTris* Tris() const;
  // The draw of the normal pass.
  void DrawTris(TPlotRecIndexedTris& ARecord);
  // Whether picking leaves out triangles without element side.
  virtual bool PicksSidedOnly() const { return true; }

private:
  std::vector<std::uint8_t> FColours;
  // The corners and pick colours of the last pick pass, with the colour of its first triangle.
  std::vector<float> FPickCorners;
  std::vector<std::uint8_t> FPickColours;
  TColor FPickBase = 0;
};

class TPlotRecIndexedTrisRenderer3 : public TPlotRecIndexedTrisRenderer1 {
public:
  using TPlotRecIndexedTrisRenderer1::TPlotRecIndexedTrisRenderer1;
  std::string ClassName() const override { return "TPlotRecIndexedTrisRenderer3"; }

protected:
  ~TPlotRecIndexedTrisRenderer3() override = default;
  bool PicksSidedOnly() const override { return false; }
};

class TPlotRecIndexedTrisRenderer6 : public TPlotRecIndexedTrisRenderer3 {
public:
  using TPlotRecIndexedTrisRenderer3::TPlotRecIndexedTrisRenderer3;
  std::string ClassName() const override { return "TPlotRecIndexedTrisRenderer6"; }

  // Soil faces through the noise program; anything else as mode 3.
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void Clear() override;

protected:
  ~TPlotRecIndexedTrisRenderer6() override = default;

private:
  std::uint32_t FShaderHandle = 0;
};

}  // namespace qvx
