#include "visualization/rendering/records/PlotRecTorusSegmentWithArrowsRenderer.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "visualization/core/PlotRecLines.h"

namespace qvx {

namespace plot_rec_torus_renderer {

// Quads along and around the tube, and triangles of every disc and cone.
constexpr int kSteps = 100;
// With the symbol size the arc's radius is this many symbol factors per unit of Radius.
constexpr double kArcSymbolScale = 20;
// The tube's radius, and the disc's and the cone's before their scaling, per unit of line width.
constexpr double kTubeScale = 0.1;
// The arrow head against the end disc: twice as wide, four times as long.
constexpr double kHeadWidth = 2;
constexpr double kHeadLength = 4;
// Below this squared length the third axis has no part off the y axis.
constexpr double kNoTurnSquared = 1e-12;

constexpr double Degrees(double ARadians) { return ARadians * 180 / std::numbers::pi; }

// The sizes of one record: the symbol factor the discs and cones are scaled by, the arc's and the tube's radii.
struct TTorusSizes {
  double Factor = 1;
  double ArcRadius = 0;
  double TubeRadius = 0;
  double LineWidth = 0;
  bool Scaled = false;
};

TTorusSizes SizesOf(const TPlotRecTorusSegmentWithArrows& ATorus, double ASymbolDrawFactor) {
  TTorusSizes sizes;
  sizes.Scaled = ATorus.UseSymbolSize();
  sizes.Factor = sizes.Scaled ? ASymbolDrawFactor : 1;
  sizes.ArcRadius = sizes.Scaled ? ATorus.Radius() * kArcSymbolScale * sizes.Factor : ATorus.Radius();
  sizes.LineWidth = ATorus.LineWidth();
  sizes.TubeRadius = kTubeScale * sizes.LineWidth * sizes.Factor;
  return sizes;
}

// Both matrices pushed for a scope, the model-view one current inside it.
class TBothMatrices {
public:
  TBothMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
  }
  ~TBothMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  TBothMatrices(const TBothMatrices&) = delete;
  TBothMatrices& operator=(const TBothMatrices&) = delete;
};

// A disc of radius 0.1 × line width about the origin in the plane z = 0, facing +z (front faces culled, so
// that it closes a tube's end seen from outside) or -z.
void DrawEndDisk(const TTorusSizes& ASizes, bool AFacingPlusZ) {
  const TBothMatrices matrices;
  if (ASizes.Scaled) glScaled(ASizes.Factor, ASizes.Factor, ASizes.Factor);
  if (AFacingPlusZ) {
    glPushAttrib(GL_POLYGON_BIT);
    glCullFace(GL_FRONT);
  }
  const double m = kTubeScale * ASizes.LineWidth;
  const double nz = AFacingPlusZ ? 1 : -1;
  const double step = 2 * std::numbers::pi / kSteps;
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < kSteps; ++i) {
    const double a = step * i, a2 = a + step;
    glNormal3d(0, 0, nz);
    glVertex3d(0, 0, 0);
    glNormal3d(0, 0, nz);
    glVertex3d(m * std::cos(a2), m * std::sin(a2), 0);
    glNormal3d(0, 0, nz);
    glVertex3d(m * std::cos(a), m * std::sin(a), 0);
  }
  glEnd();
  if (AFacingPlusZ) glPopAttrib();
}

// A cone of base radius and height 0.1 × line width, its base about the origin, its apex on +z.
void DrawArrowCone(const TTorusSizes& ASizes) {
  const TBothMatrices matrices;
  if (ASizes.Scaled) glScaled(ASizes.Factor, ASizes.Factor, ASizes.Factor);
  const double b = kTubeScale * ASizes.LineWidth;
  const double step = 2 * std::numbers::pi / kSteps;
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < kSteps; ++i) {
    const double a = step * i, a2 = a + step;
    glNormal3d(std::cos(a + step / 2), std::sin(a + step / 2), b);
    glVertex3d(0, 0, b);
    glNormal3d(std::cos(a), std::sin(a), b);
    glVertex3d(b * std::cos(a), b * std::sin(a), 0);
    glNormal3d(std::cos(a2), std::sin(a2), b);
    glVertex3d(b * std::cos(a2), b * std::sin(a2), 0);
  }
  glEnd();
}

// The arrow head or the closing disc at AAngle; ATurn (+90 or -90 degrees about x) points local z backward
// along the arc at the start and forward at the stop.
void DrawEnd(const TTorusSizes& ASizes, double AAngle, double ATurn, bool AArrowVisible) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glRotated(Degrees(AAngle), 0, 0, 1);
  glTranslated(ASizes.ArcRadius, 0, 0);
  glRotated(ATurn, 1, 0, 0);
  if (AArrowVisible) {
    glScaled(kHeadWidth, kHeadWidth, kHeadLength);
    DrawEndDisk(ASizes, false);
    DrawArrowCone(ASizes);
  } else {
    DrawEndDisk(ASizes, true);
  }
  glPopMatrix();
}

void DrawTube(const TTorusSizes& ASizes, double AStart, double AStop) {
  const double R = ASizes.ArcRadius, rho = ASizes.TubeRadius;
  const double along = (AStop - AStart) / kSteps, around = 2 * std::numbers::pi / kSteps;
  const auto corner = [&](double ATheta, double APhi) {
    const double c = std::cos(APhi), s = std::sin(APhi), ct = std::cos(ATheta), st = std::sin(ATheta);
    glNormal3d(rho * c * ct, rho * c * st, rho * s);
    glVertex3d((R + rho * c) * ct, (R + rho * c) * st, rho * s);
  };
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glBegin(GL_QUADS);
  for (int i = 0; i < kSteps; ++i) {
    const double theta = AStart + along * i, theta2 = theta + along;
    for (int j = 0; j < kSteps; ++j) {
      const double phi = around * j, phi2 = phi + around;
      corner(theta, phi);
      corner(theta2, phi);
      corner(theta2, phi2);
      corner(theta, phi2);
    }
  }
  glEnd();
  glPopMatrix();
}

}  // namespace plot_rec_torus_renderer

TTorusFrameAngles TorusFrameAngles(const TQvxPointRec& A1, const TQvxPointRec& A3) {
  using plot_rec_torus_renderer::kNoTurnSquared;
  TTorusFrameAngles angles;
  // About y: the third axis into the plane x = 0.
  const TQvxPointRec q(A3.X, 0, A3.Z);
  if (q.SqrLength() > kNoTurnSquared) {
    angles.AboutY = TQvxPointRec::Angle(q, TQvxPointRec::UnitZ());
    if (q.X > 0) angles.AboutY = -angles.AboutY;
  }
  const double cy = std::cos(angles.AboutY), sy = std::sin(angles.AboutY);
  const auto turnY = [&](const TQvxPointRec& P) {
    return TQvxPointRec(cy * P.X + sy * P.Z, P.Y, -sy * P.X + cy * P.Z);
  };
  const TQvxPointRec a1 = turnY(A1), a3 = turnY(A3);
  // About x: the third axis onto z.
  angles.AboutX = TQvxPointRec::Angle(a3, TQvxPointRec::UnitZ());
  if (!(a3.Y > 0)) angles.AboutX = -angles.AboutX;
  const double cx = std::cos(angles.AboutX), sx = std::sin(angles.AboutX);
  const TQvxPointRec a1x(a1.X, cx * a1.Y - sx * a1.Z, sx * a1.Y + cx * a1.Z);
  // About z: the first axis onto x.
  angles.AboutZ = TQvxPointRec::Angle(a1x, TQvxPointRec::UnitX());
  if (a1x.Y > 0) angles.AboutZ = -angles.AboutZ;
  return angles;
}

bool TPlotRecTorusSegmentWithArrowsRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  return dynamic_cast<const TPlotRecTorusSegmentWithArrows*>(PlotRec) != nullptr;
}

void TPlotRecTorusSegmentWithArrowsRenderer1::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (const auto* torus = dynamic_cast<const TPlotRecTorusSegmentWithArrows*>(PlotRecList()[i]))
      DrawTorusSegment(*torus);
}

void TPlotRecTorusSegmentWithArrowsRenderer1::DrawTorusSegment(const TPlotRecTorusSegmentWithArrows& ATorus) {
  using namespace plot_rec_torus_renderer;
  const TTorusSizes sizes = SizesOf(ATorus, SymbolDrawFactor());
  // A record with a value that is no number has no shape to draw.
  using record_gl::IsFinite;
  if (!IsFinite(ATorus.P()) || !IsFinite(ATorus.LocalAxis1()) || !IsFinite(ATorus.LocalAxis3()) ||
      !std::isfinite(ATorus.Start()) || !std::isfinite(ATorus.Stop()) || !std::isfinite(sizes.ArcRadius) ||
      !std::isfinite(sizes.TubeRadius) || !std::isfinite(sizes.Factor))
    return;
  SetGLColor(ATorus.Color());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  const TTorusFrameAngles angles = TorusFrameAngles(ATorus.LocalAxis1(), ATorus.LocalAxis3());
  glTranslated(ATorus.P().X, ATorus.P().Y, ATorus.P().Z);
  glRotated(-Degrees(angles.AboutY), 0, 1, 0);
  glRotated(-Degrees(angles.AboutX), 1, 0, 0);
  glRotated(-Degrees(angles.AboutZ), 0, 0, 1);
  DrawEnd(sizes, ATorus.Start(), 90, ATorus.IsStartArrowVisible());
  DrawTube(sizes, ATorus.Start(), ATorus.Stop());
  DrawEnd(sizes, ATorus.Stop(), -90, ATorus.IsStopArrowVisible());
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void TPlotRecTorusSegmentWithArrowsRenderer2::RenderNormal() {
  record_gl::CallCompiledList(FDisplayList, OpenGLRuntimeSettings(),
                              [this] { TPlotRecTorusSegmentWithArrowsRenderer1::RenderNormal(); });
}

void TPlotRecTorusSegmentWithArrowsRenderer2::Clear() {
  TPlotRecTorusSegmentWithArrowsRenderer1::Clear();
  record_gl::DeleteList(FDisplayList);
}

}  // namespace qvx
