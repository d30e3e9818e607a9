// The OpenGL renderer of plane (2D) views: it looks straight down the z axis
// with an orthographic projection of the plot world's view rectangle, draws
// without depth test and depth writes (the state cache keeps them off
// whatever a record renderer asks), sizes symbols by the zoom so that they
// keep their size on screen, and finds world points in the plane z = 0.
//
// After a zoom (Prepare with vcmZoomChanged) the renderers whose drawing
// depends on the zoom take the new factors and build their drawing and their
// pick colours again; the first full-quality frame after it clears the plot
// world's ZoomChanged flag. Records go to the 2D factory, which swaps in the
// 2D variants of arrows, disks, position glyphs, rotation arrows and symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "visualization/rendering/OpenGLRenderer.h"

namespace qvx {

class TOpenGLRenderer2D : public TOpenGLRenderer {
public:
  // The pixel size starts at 1.
  TOpenGLRenderer2D(TObject* AOwner, TColorManager* AColorManager, TVisualizationItems* AVisualizationItems);
  std::string ClassName() const override { return "TOpenGLRenderer2D"; }

  bool Is3D() const override { return false; }
  // 1 / zoom × symbol size × the diagonal of the plot world's box (the pixel size refreshed).
  double GetSymbolDrawFactor() override;
  // 24 at the better quality; otherwise symbol size × 10^6 / records (halves
  // to even) within 4 to 12, and 12 without records.
  std::int32_t PrimitiveQuadricPrecision() override;

  // The world point of a client pixel: on a pipe's axis or at a symbol under
  // it, else the pixel's centre in the plane z = 0 (also without an output).
  TQvxPointRec ClientToWorld(std::int32_t X, std::int32_t Y) override;
  // Pipes: the point of the axis nearest the pixel's vertical; symbols: their
  // position; anything else answers false. Z is 0 in every case.
  bool ClientToWorldFromPlotRec(std::int32_t X, std::int32_t Y, TPlotRec* PlotRec, TQvxPointRec& PointRec) override;
  // The centre of the client pixel in the view rectangle, at z = 0; the
  // origin without a plot world or a drawing.
  TQvxPointRec ClientToWorldNoHit(std::int32_t X, std::int32_t Y) override;
  // The orthographic projection of the view rectangle.
  TClientProjection ClientProjection() const override;

  // 1 / zoom factor, and the drawing's diagonal / 1810 (1 without one), as of the last frame or factor query.
  double PixelSize() const { return FPixelSize; }
  double ScreenFactor() const { return FScreenFactor; }
  // The near and far planes of the projection: −2 f and 2 f for the symbol draw factor f, never inside −1 and 1.
  void ClipPlanes(double& ANear, double& AFar) const;

protected:
  // Clears the plot world's ZoomChanged flag at the normal and better quality, then draws.
  void DrawRenderers() override;
  // Zoom-dependent renderers take the new factors and drop their drawing; when
  // there was one, the pick colours of every renderer go too.
  void ClearZoomDependentRenderers() override;
  std::unique_ptr<TPlotRecRendererFactoryAbs> CreateRendererFactory() override;
  void SetupProjection() override;
  // The new output's set-up, then depth test, depth writes and polygon offset off for good.
  void CreateContextForOutput() override;

private:
  // The plot world's view rectangle at the drawing's aspect; false without a world or a drawing.
  bool ViewRect(TRRect& ARect) const;
  // The symbol draw factor and the pixel size it is made with.
  double SymbolFactor(double& APixelSize) const;

  double FPixelSize = 1.0;
  double FScreenFactor = 1.0;
};

}  // namespace qvx
