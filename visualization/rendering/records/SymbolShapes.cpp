#include "visualization/rendering/records/SymbolShapes.h"

#include <GL/gl.h>

#include <array>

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

}  // namespace qvx::symbol_shapes
