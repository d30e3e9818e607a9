// The renderers of arrows (TPlotRecArrow) from a start to an end point, for
// vector results, loads and forces. In 3D views an arrow is a tube (its shaft)
// with a cone (its head), each drawn only when switched on; in 2D views it is
// a line with a filled triangle as head, whose width grows with the arrow's
// length, the zoom and the drawing's size between 1 and 4 pixels (at 96 dots
// per inch).
//
// 3D classes 13D to 53D serve hardware modes 1 to 5 (mode 6 uses 53D): 13D
// draws GLU tubes and cones, 23D replays that from a display list, 33D builds
// client arrays of triangles for all arrows of its run (one colour) and draws
// them in one call in the first arrow's state, 43D replays that from a display
// list, 53D keeps the arrays in buffer objects; exports of 33D to 53D draw
// the tubes of 13D. In the arrays an inactive part keeps its slots as
// triangles of zero area, and arrows of independent radius get a shaft of
// their line width's radius and a head twice as long as wide. 3D arrows are
// never picked. 2D classes 12D (mode 1) and 22D (display lists) hold one arrow
// each, follow the zoom and pick arrows that stand for an element side. No
// arrow is drawn in a quick pass.
//
// An arrow whose points are not numbers draws nothing (its slots stay zero),
// as does one of zero length (also with independent radius).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecArrow;

namespace plot_rec_arrow_renderer {

// Floats of one arrow in the arrays per segment of its circles: 27 for the
// shaft (its side and start cap), 18 for the head (its side and base).
constexpr std::int32_t kArrowFloatsPerSegment = 45;
constexpr std::int32_t kShaftFloatsPerSegment = 27;

// The shape of a 3D arrow: its vector (scaled by 20 times the symbol draw
// factor when it uses symbol size), shaft and head radius and the fraction of
// the vector where the head begins; with AIndependentRadius (arrays only) the
// shaft's radius follows the line width and the head is 2 h long.
struct TArrowShape {
  TQvxPointRec Start;
  TQvxPointRec Vector;
  double Length = 0;
  double ShaftRadius = 0;
  double HeadRadius = 0;
  double HeadStart = 0.75;
};
TArrowShape ArrowShape(const TPlotRecArrow& AArrow, double ASymbolDrawFactor, bool AIndependentRadius);

// The tube from AP1 to AP2 of radius ARadius into 27 C floats of positions and
// normals (side, then start cap), and the cone with apex AP1 over the base
// centre AP2 into 18 C floats (side, then base), C segments around; ends
// closer than 1e-5 write nothing.
void AddCylinder(float* AVectors, float* ANormals, std::int32_t ASegments, const TQvxPointRec& AP1,
                 const TQvxPointRec& AP2, double ARadius);
void AddCone(float* AVectors, float* ANormals, std::int32_t ASegments, const TQvxPointRec& AP1, const TQvxPointRec& AP2,
             double ARadius);

// The line width of a 2D arrow: 0.5 × screen factor × length / pixel size
// (times the draw factor with symbol size), at least 1 and at most
// FontResolution × 4 / 96 rounded (never below 1).
double PlaneArrowWidth(const TPlotRecArrow& AArrow, double AScreenFactor, double APixelSize, double ASymbolDrawFactor,
                       std::int32_t AFontResolution);

}  // namespace plot_rec_arrow_renderer

class TPlotRecArrowRenderer13D : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecArrowRenderer13D"; }

  // An arrow of the first held arrow's colour.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override { TubePass(); }
  void RenderExport() override { RenderNormal(); }
  void RenderQuick() override {}
  void RenderSelect(bool) override {}
  bool IsZoomDepenant() const override { return false; }

protected:
  ~TPlotRecArrowRenderer13D() override = default;
  const TPlotRecArrow* Arrow(int Index) const;
  // Each arrow under its own state and colour as GLU tube and cone.
  void TubePass();
};

class TPlotRecArrowRenderer23D : public TPlotRecArrowRenderer13D {
public:
  using TPlotRecArrowRenderer13D::TPlotRecArrowRenderer13D;
  std::string ClassName() const override { return "TPlotRecArrowRenderer23D"; }

  void RenderNormal() override;
  void Clear() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TPlotRecArrowRenderer23D() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

class TPlotRecArrowRenderer33D : public TPlotRecArrowRenderer13D {
public:
  using TPlotRecArrowRenderer13D::TPlotRecArrowRenderer13D;
  std::string ClassName() const override { return "TPlotRecArrowRenderer33D"; }

  void RenderNormal() override;
  // The tubes of mode 1.
  void RenderExport() override { TubePass(); }
  void Clear() override;
  // The arrays of the held arrows, once (EIntOverflow for counts beyond 32 bits).
  virtual void BuildBuffers();

  const std::vector<float>& Vectors() const { return FVectors; }
  const std::vector<float>& Normals() const { return FNormals; }
  std::int32_t CircleSize() const { return FCircleSize; }
  std::int32_t Count() const { return FCount; }

protected:
  ~TPlotRecArrowRenderer33D() override = default;
  void BuildArrays();
  // Frees the arrays' storage (Count stays).
  void ReleaseArrays();
  // The built arrows in one draw, from the buffers when their names are not 0.
  void DrawArrows(std::uint32_t AVertexBuffer, std::uint32_t ANormalBuffer);

  std::vector<float> FVectors;
  std::vector<float> FNormals;
  std::int32_t FCircleSize = 0;
  std::int32_t FCount = 0;
};

class TPlotRecArrowRenderer43D : public TPlotRecArrowRenderer33D {
public:
  using TPlotRecArrowRenderer33D::TPlotRecArrowRenderer33D;
  std::string ClassName() const override { return "TPlotRecArrowRenderer43D"; }

  void RenderNormal() override;
  void Clear() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TPlotRecArrowRenderer43D() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

class TPlotRecArrowRenderer53D : public TPlotRecArrowRenderer33D {
public:
  using TPlotRecArrowRenderer33D::TPlotRecArrowRenderer33D;
  std::string ClassName() const override { return "TPlotRecArrowRenderer53D"; }

  // Without buffer objects the arrays are drawn from client memory.
  void RenderNormal() override;
  void Clear() override;
  // The arrays, then the two buffers once.
  void BuildBuffers() override;
  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBONormal() const { return FVBONormal; }

protected:
  ~TPlotRecArrowRenderer53D() override = default;

private:
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBONormal = 0;
};

class TPlotRecArrowRenderer12D : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecArrowRenderer12D"; }

  void RenderNormal() override { LinePass(); }
  void RenderExport() override { RenderNormal(); }
  void RenderQuick() override {}
  void RenderSelect(bool FirstTime) override { PickPass(FirstTime); }
  bool IsZoomDepenant() const override { return true; }

  // One arrow: its line and head in the current colour, at its width.
  void DrawArrow(const TPlotRecArrow& AArrow);

protected:
  ~TPlotRecArrowRenderer12D() override = default;
  const TPlotRecArrow* Arrow(int Index) const;
  // Unlit, blended, each arrow under its own state and colour; lighting on afterwards.
  void LinePass();
  // The arrows that stand for an element side, each in its pick colour.
  void PickPass(bool FirstTime);
};

class TPlotRecArrowRenderer22D : public TPlotRecArrowRenderer12D {
public:
  using TPlotRecArrowRenderer12D::TPlotRecArrowRenderer12D;
  std::string ClassName() const override { return "TPlotRecArrowRenderer22D"; }

  void RenderNormal() override;
  // The line pass itself, no list.
  void RenderExport() override { LinePass(); }
  // A first pass records the list anew, so that it draws the colours registered now.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecArrowRenderer22D() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

}  // namespace qvx
