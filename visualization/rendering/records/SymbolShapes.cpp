#include "visualization/rendering/records/SymbolShapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx::symbol_shapes {

namespace {

// The labels' colours where the renderer has no colour manager: the defaults of its slots.
constexpr TColor kDefaultPenColor = 0x000000;
constexpr TColor kDefaultHintBoxColor = 0xCDFAFF;
constexpr std::int32_t kCentredAcross = 2;
constexpr std::int32_t kCentreAnchor = 0;

// The six corners of the octahedron about P, named as the faces list them.
struct TCorners {
  TQvxPointRec XP, XN, YP, YN, ZP, ZN;
};

TCorners Corners(const TQvxPointRec& P, double h) {
  return {{P.X + h, P.Y, P.Z}, {P.X - h, P.Y, P.Z}, {P.X, P.Y + h, P.Z},
          {P.X, P.Y - h, P.Z}, {P.X, P.Y, P.Z + h}, {P.X, P.Y, P.Z - h}};
}

}  // namespace

void DrawOctahedron(const TQvxPointRec& P, double AHalf) {
  const TCorners c = Corners(P, AHalf);
  // Four faces around the −y tip, then four around the +y tip.
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.XN, c.ZN, c.YN);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.ZP, c.XN, c.YN);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.XP, c.ZP, c.YN);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.ZN, c.XP, c.YN);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.ZN, c.XN, c.YP);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.XN, c.ZP, c.YP);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.ZP, c.XP, c.YP);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.XP, c.ZN, c.YP);
}

void DrawUpperOctahedron(const TQvxPointRec& P, double AHalf) {
  const TCorners c = Corners(P, AHalf);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.YN, c.ZP, c.XN);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.XN, c.ZP, c.YP);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.YP, c.ZP, c.XP);
  TPlotRecOpenGlRenderer::DrawFlatTriangle(c.XP, c.ZP, c.YN);
}

bool LabelText(const TPlotRecSymbol& ASymbol, std::int32_t ANumber, bool AUnnumberedShowsZero, std::string& AText) {
  const std::string& script = ASymbol.Script();
  if (!ASymbol.Text() && script.empty()) return false;
  if (ANumber <= 0 && !AUnnumberedShowsZero) return false;
  AText = !script.empty() ? script : std::to_string(ANumber > 0 ? ANumber : 0);
  return true;
}

void DrawLabel(TPlotRecOpenGlRenderer& ARenderer, const TQvxPointRec& P, const TQvxPointRec& A, bool ALeader,
               std::int32_t AVertAlign, const std::string& AText) {
  if (ALeader) {
    glLineWidth(1);
    TPlotRecOpenGlRenderer::SetGLColor(0);
    TPlotRecOpenGlRenderer::DrawLineSegment(P, A);
  }
  const TColorManager* colors = ARenderer.ColorManager();
  const TColor pen = colors != nullptr ? colors->GetColor(clPenColor) : kDefaultPenColor;
  const TColor box = colors != nullptr ? colors->GetColor(clHintBoxBg) : kDefaultHintBoxColor;
  ARenderer.DrawBitmapText(A, AText, kCentredAcross, AVertAlign, kCentreAnchor, kHintFontName, kHintFontSize,
                           TFontStyles{TFontStyle::fsBold}, pen, box, false, true);
}

double MaxPixelsPerUnit(const TQvxPointRec& ALow, const TQvxPointRec& AHigh, double AReach) {
  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The rows of projection x modelview (both column-major).
  double m[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      m[r][c] = 0;
      for (int k = 0; k < 4; ++k) m[r][c] += projection[k * 4 + r] * modelview[c * 4 + k];
    }
  const auto length = [&](int r) { return std::sqrt(m[r][0] * m[r][0] + m[r][1] * m[r][1] + m[r][2] * m[r][2]); };
  // The nearest clip w of the box's corners, less the reach along the view.
  double nearest = HUGE_VAL;
  for (int corner = 0; corner < 8; ++corner) {
    const double x = (corner & 1) != 0 ? AHigh.X : ALow.X, y = (corner & 2) != 0 ? AHigh.Y : ALow.Y,
                 z = (corner & 4) != 0 ? AHigh.Z : ALow.Z;
    nearest = std::min(nearest, m[3][0] * x + m[3][1] * y + m[3][2] * z + m[3][3]);
  }
  nearest -= std::abs(AReach) * length(3);
  // Screen x is (clip x / w + 1) x half the width: its change along a unit
  // step is (row 0 - ndc x row 3) / w, and on screen |ndc x| is at most 1.
  const double across = (length(0) + length(3)) * 0.5 * viewport[2];
  const double up = (length(1) + length(3)) * 0.5 * viewport[3];
  const double pixels = std::max(across, up) / nearest;
  if (!(nearest > 1e-12) || !std::isfinite(pixels)) return 0;
  return pixels;
}

std::int32_t SegmentsForRadius(double ARadiusPixels, std::int32_t AMaxSegments) {
  constexpr std::int32_t kFewest = 4;
  if (AMaxSegments <= kFewest || !(ARadiusPixels > 0) || !std::isfinite(ARadiusPixels)) return AMaxSegments;
  // A polygon of n segments falls r (1 - cos(pi / n)) inside its circle.
  const double ratio = kOutlineTolerancePixels / ARadiusPixels;
  if (ratio >= 1) return kFewest;
  const double needed = std::numbers::pi / std::acos(1 - ratio);
  if (needed >= AMaxSegments) return AMaxSegments;
  auto segments = static_cast<std::int32_t>(std::ceil(needed));
  segments += segments % 2;
  return std::clamp(segments, kFewest, AMaxSegments);
}

void SphereLevel(double ARadiusPixels, std::int32_t AMaxSlices, std::int32_t AMaxStacks, std::int32_t& ASlices,
                 std::int32_t& AStacks) {
  ASlices = SegmentsForRadius(ARadiusPixels, AMaxSlices);
  AStacks = AMaxStacks;
  if (ASlices >= AMaxSlices || AMaxSlices <= 0) return;
  const auto stacks = static_cast<std::int32_t>(std::lround(static_cast<double>(AMaxStacks) * ASlices / AMaxSlices));
  AStacks = std::clamp(stacks, std::min(2, AMaxStacks), AMaxStacks);
}

}  // namespace qvx::symbol_shapes
