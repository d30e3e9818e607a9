/*
 * Turns a bounding box, view angles and a zoom factor into the projection, light positions and
 * pixel coordinates of a plot. In the 3D worlds the angles, the look-at point and the box are the
 * state; UpdateCamera derives the eye and up vector from them, and FOV, GetClipPlanes and the
 * projection work from that eye. The 2D world keeps a centre and the extents FDX and FDY instead,
 * which GetNonInsetViewRect recomputes from box and aspect. ZoomPrevious can only return to states
 * that BackupZoom stored beforehand. Loading from XML reads and checks the values before it
 * changes a field.
 */
#include "visualization/core/PlotWorld.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "runtime/Exceptions.h"
#include "visualization/core/CameraInputHandler.h"
#include "visualization/core/ScreenMetrics.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

namespace plot_world {

constexpr double kPi = std::numbers::pi;
// The share of the summed extents a box's centre must move on one axis before the camera re-centres.
constexpr double kRecentreShare = 0.1;
// Half the side of the box that stands for an empty one.
constexpr double kEmptyBoxHalfSide = 100;
// A zoom rectangle smaller than this each way (pixels) is a click.
constexpr int kMinZoomRectPixels = 8;
// The wheel turn of one click of the zoom tool.
constexpr std::int32_t kClickWheelDelta = -360;
// Radians. Set3DCamera divides by the field of view, so it ignores anything smaller.
constexpr double kMinFieldOfView = 1e-10;
// With eye and look-at point closer than this, their difference gives no usable view direction.
constexpr double kMinEyeDistance = 1e-5;
// How near ±π/2 (radians) an elevation counts as straight up or down, where the eye direction no
// longer tells the azimuth.
constexpr double kPoleTolerance = 1e-5;
// World units; SetViewPort2D divides by both sides of the view port.
constexpr double kMinViewPortExtent = 1e-5;
// Window depth at which the screen vectors are measured.
constexpr double kScreenDepth = 0.5;
constexpr const char* kElementName = "PlotWorld";

// Column-major 4 × 4 matrices, as OpenGL keeps them.
using TMatrix = std::array<double, 16>;

// The product A · B, which sends a point through B first; a projection is therefore passed as A
// and a model view as B. The element of a row and column c sits at c * 4 + row, which puts a
// translation at 12, 13 and 14.
TMatrix Multiply(const TMatrix& A, const TMatrix& B) {
  TMatrix r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += A[k * 4 + row] * B[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

// The inverse by cofactors; false for a singular matrix.
bool Invert(const TMatrix& m, TMatrix& AInverse) {
  // The adjugate is gathered in a local array, so AInverse may be the same matrix as m and keeps
  // its old content when the call fails.
  TMatrix inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // Reuses four cofactors already computed, so the determinant costs only four more products.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact 0 counts as singular; the second test catches NaN and infinities that came in
  // with the matrix.
  if (det == 0 || !std::isfinite(det)) return false;
  for (double& v : inv) v /= det;
  AInverse = inv;
  return true;
}

// gluPerspective; fovy in radians.
TMatrix Perspective(double AFovY, double AAspect, double ANear, double AFar) {
  TMatrix m{};
  // The cotangent of half the angle: for π/2 it is 1, and an aspect of 2 then gives m[0] = 0.5, so
  // a wide drawing shows more to the sides and the same height.
  const double f = 1 / std::tan(AFovY / 2);
  m[0] = f / AAspect;
  m[5] = f;
  m[10] = (AFar + ANear) / (ANear - AFar);
  // Puts the distance in front of the eye into w (w = -z), which makes the later division by w
  // shrink far objects.
  m[11] = -1;
  m[14] = 2 * AFar * ANear / (ANear - AFar);
  return m;
}

// gluLookAt.
TMatrix LookAt(const TQvxPointRec& AEye, const TQvxPointRec& ACenter, const TQvxPointRec& AUp) {
  TQvxPointRec forward = (ACenter - AEye).Normalized();
  // AUp must not be parallel to the view direction, because the cross product would then have no
  // length and no side could be derived.
  TQvxPointRec side = TQvxPointRec::Cross(forward, AUp).Normalized();
  // Rebuilt at a right angle to the other two axes, so AUp itself need only point roughly upwards.
  const TQvxPointRec up = TQvxPointRec::Cross(side, forward);
  TMatrix m{};
  m[0] = side.X, m[4] = side.Y, m[8] = side.Z;
  m[1] = up.X, m[5] = up.Y, m[9] = up.Z;
  m[2] = -forward.X, m[6] = -forward.Y, m[10] = -forward.Z;
  m[15] = 1;
  TMatrix translate{};
  translate[0] = translate[5] = translate[10] = translate[15] = 1;
  translate[12] = -AEye.X, translate[13] = -AEye.Y, translate[14] = -AEye.Z;
  // The translation applies first and brings the eye to the origin; the rotation then turns the
  // view direction onto -Z.
  return Multiply(m, translate);
}

// glOrtho.
TMatrix Ortho(double ALeft, double ARight, double ABottom, double ATop, double ANear, double AFar) {
  TMatrix m{};
  m[0] = 2 / (ARight - ALeft);
  m[5] = 2 / (ATop - ABottom);
  m[10] = -2 / (AFar - ANear);
  m[12] = -(ARight + ALeft) / (ARight - ALeft);
  m[13] = -(ATop + ABottom) / (ATop - ABottom);
  m[14] = -(AFar + ANear) / (AFar - ANear);
  m[15] = 1;
  return m;
}

// The world points of the drawing's lower-left, lower-right and upper-left
// corners at depth 0.5 (gluUnProject with the viewport 0, 0, width, height).
bool MeasureScreenVectors(const TMatrix& AProjectionModelView, double AWidth, double AHeight, TQvxPointRec& AOrigin,
                          TQvxPointRec& AXVector, TQvxPointRec& AYVector) {
  TMatrix inverse;
  if (!Invert(AProjectionModelView, inverse)) return false;
  const auto unproject = [&](double AWinX, double AWinY, TQvxPointRec& APoint) {
    // Window to normalized coordinates: pixel (0, 0) becomes (-1, -1), (width, height) becomes (1,
    // 1), and depth 0.5 becomes 0.
    const double in[4] = {AWinX / AWidth * 2 - 1, AWinY / AHeight * 2 - 1, kScreenDepth * 2 - 1, 1};
    double out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) out[row] += inverse[k * 4 + row] * in[k];
    // A w of 0 is a point at infinity, which has no world position.
    if (out[3] == 0) return false;
    APoint = {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
    return true;
  };
  // Local results first: if one corner fails, the caller's origin and vectors stay as they were.
  TQvxPointRec origin, right, top;
  if (!unproject(0, 0, origin) || !unproject(AWidth, 0, right) || !unproject(0, AHeight, top)) return false;
  AOrigin = origin;
  AXVector = right - origin;
  AYVector = top - origin;
  return true;
}

TQvxPointRec Centre(const TBox& ABox) { return ABox.CenterPoint().AsQvxPointRec(); }

// atan2 that answers 0 where both arguments are 0.
double Atan2(double Y, double X) { return Y == 0 && X == 0 ? 0 : std::atan2(Y, X); }

// The light vector L(a, f) of a box diagonal D.
TQvxPointRec LightVector(double D, double a, double f) {
  // The vector has length D for any pair of angles, since the squares of the three factors add up
  // to 1. With a = 0 and f = 0 it is (0, 0, D).
  return {-D * std::sin(a) * std::cos(f), -D * std::sin(f), D * std::cos(a) * std::cos(f)};
}

[[noreturn]] void RaiseLightIndex() { throw Exception("only 3 Lights"); }

// Narrows to float, the type in which the light positions are handed out.
void Put(float& LX, float& LY, float& LZ, const TQvxPointRec& AValue) {
  LX = static_cast<float>(AValue.X);
  LY = static_cast<float>(AValue.Y);
  LZ = static_cast<float>(AValue.Z);
}

// The values of a "PlotWorld" element, read in full before any is applied.
class TXmlValues {
public:
  explicit TXmlValues(const pugi::xml_node& AElement) : FElement(AElement) {}
  // The child's value when present; EConvertError naming it for a value that is no finite number.
  std::optional<double> Read(std::string_view AName) const {
    // A missing child yields no value and is no error, so elements that lack some children still
    // load.
    const std::optional<double> value = ReadXmlDouble(FElement, AName);
    if (value && !std::isfinite(*value))
      throw EConvertError("'" + DoubleToXmlText(*value) + "' is not a finite number (element " + std::string(AName) +
                          ")");
    return value;
  }

private:
  // A pugi node is a handle into its document, which must outlive this object.
  pugi::xml_node FElement;
};

// Leaves the target alone when the element had no such child.
void Apply(const std::optional<double>& AValue, double& ATarget) {
  if (AValue) ATarget = *AValue;
}

}  // namespace plot_world

TViewMatrix MultiplyViewMatrices(const TViewMatrix& A, const TViewMatrix& B) { return plot_world::Multiply(A, B); }

bool InvertViewMatrix(const TViewMatrix& A, TViewMatrix& AInverse) { return plot_world::Invert(A, AInverse); }

TViewMatrix OrthoViewMatrix(double ALeft, double ARight, double ABottom, double ATop, double ANear, double AFar) {
  return plot_world::Ortho(ALeft, ARight, ABottom, ATop, ANear, AFar);
}

void TPlotWorld::PerspectiveMatrices(double Aspect, TViewMatrix& AProjection, TViewMatrix& AModelView) const {
  double fovX = 0, fovY = 0, clipNear = 0, clipFar = 0;
  FOV(Aspect, fovX, fovY);
  GetClipPlanes(clipNear, clipFar);
  // Zooming narrows the angle itself: factor 2 turns 0.2 rad into 0.1 rad. UpdateScreenVectors
  // builds the same two matrices, so a change here must be made there too, or Pan would measure
  // another projection than the one handed out.
  AProjection = plot_world::Perspective(fovY / FZoomInfo->Factor(), Aspect, clipNear, clipFar);
  AModelView = plot_world::LookAt(FCamPosition, LookAtPoint(Aspect), GetVUV());
}

// --- TZoomInfo ------------------------------------------------------------------------------

void TZoomInfo::Assign(const TZoomInfo& Source) {
  FOffsetX = Source.FOffsetX;
  FOffsetY = Source.FOffsetY;
  FOffsetZ = Source.FOffsetZ;
  FFactor = Source.FFactor;
}

// Drops the sign but lets 0 through. The view angles and the 2D view rectangle are divided by the
// factor, so callers must not pass 0.
void TZoomInfo::SetFactor(double Value) { FFactor = std::fabs(Value); }

// --- TPlotWorld -----------------------------------------------------------------------------

TPlotWorld::TPlotWorld(TObject* AOwner)
    : TOwnedObject(AOwner), FZoomInfo(std::make_unique<TZoomInfo>(0.5, 0.5, 0.5, 1.0)) {}

TPlotWorld::~TPlotWorld() = default;

// Takes ownership and destroys the handler that was set before.
void TPlotWorld::SetInputHandler(std::unique_ptr<TCameraInputHandler> AHandler) { FInputHandler = std::move(AHandler); }

// The input handler and the zoom history are not copied: a handler is tied to the world it was
// built for, and the target keeps its own list of saved zooms.
void TPlotWorld::Assign(const TPlotWorld& Source) {
  FMeshDiag = Source.FMeshDiag;
  FZAngle = Source.FZAngle;
  FXAngle = Source.FXAngle;
  FCamPosition = Source.FCamPosition;
  FZoomInfo->Assign(*Source.FZoomInfo);
  FVUV = Source.FVUV;
  FChanged = Source.FChanged;
  FBoundingBox.Assign(Source.FBoundingBox);
  FZoomChanged = Source.FZoomChanged;
  FDrawingWidth = Source.FDrawingWidth;
  FDrawingHeight = Source.FDrawingHeight;
  FScreenOrigin = Source.FScreenOrigin;
  FScreenXVector = Source.FScreenXVector;
  FScreenYVector = Source.FScreenYVector;
}

// The two limits act differently: a product below kMinZoomFactor makes the call do nothing, while
// one above kMaxZoomFactor is cut to the limit.
void TPlotWorld::Zoom(double Factor) {
  if (Factor == 0) return;
  const double f = FZoomInfo->Factor() * Factor;
  if (f < kMinZoomFactor) return;
  FZoomInfo->SetFactor(std::min(f, kMaxZoomFactor));
  FZoomChanged = true;
}

void TPlotWorld::ApplyZoom(const TRect& AZoomRect, const TRect& AClientRect) {
  using plot_world::kMinZoomRectPixels;
  // Both sides must reach the minimum. A drag of 200 × 7 pixels still counts as a click and goes
  // to the input handler, which must have been set by then.
  if (std::abs(AZoomRect.Left - AZoomRect.Right) >= kMinZoomRectPixels &&
      std::abs(AZoomRect.Top - AZoomRect.Bottom) >= kMinZoomRectPixels)
    ZoomToRect(AZoomRect, AClientRect);
  else FInputHandler->MouseWheel(plot_world::kClickWheelDelta);
}

void TPlotWorld::ZoomToRect(const TRect& AZoomRect, const TRect& AClientRect) {
  const double cw = AClientRect.Right - AClientRect.Left;
  const double ch = AClientRect.Bottom - AClientRect.Top;
  const double zw = AZoomRect.Right - AZoomRect.Left;
  const double zh = AZoomRect.Bottom - AZoomRect.Top;
  // A client or rectangle of no extent would pan and zoom by infinities.
  if (cw == 0 || ch == 0 || zw == 0 || zh == 0) return;
  // Moves the rectangle's centre to the centre of the client, as shares of the client size. This
  // has to come before the new factor is set, because Pan converts the shares to world units at
  // the current zoom. With a client of 800 × 600 and a rectangle from (200, 150) to (600, 300),
  // the shares are 0 and (300 - 225) / 600 = 0.125.
  Pan(((AClientRect.Left + AClientRect.Right) / 2.0 - (AZoomRect.Left + AZoomRect.Right) / 2.0) / cw,
      ((AClientRect.Top + AClientRect.Bottom) / 2.0 - (AZoomRect.Top + AZoomRect.Bottom) / 2.0) / ch);
  // The smaller ratio wins, so the whole rectangle stays in view. For a rectangle of 400 × 150 in
  // a client of 800 × 600 the ratios are 2 and 4, and the zoom doubles.
  const double f1 = FZoomInfo->Factor() * cw / zw;
  const double f2 = FZoomInfo->Factor() * ch / zh;
  FZoomInfo->SetFactor(std::min(std::min(f1, f2), kMaxZoomFactor));
  FZoomChanged = true;
}

// Stores a copy, so later changes to FZoomInfo leave the saved state alone.
void TPlotWorld::BackupZoom() { FZoomInfoList.Add(std::make_unique<TZoomInfo>(*FZoomInfo)); }

// Drops saved states from the newest back until one has a smaller factor than the current zoom.
// With saved factors 1, 2, 4 and a current factor of 4, it skips the 4, restores the 2 and keeps
// the 1 in the list.
void TPlotWorld::ZoomPrevious() {
  const double f = FZoomInfo->Factor();
  while (FZoomInfoList.Count() > 0) {
    const int last = FZoomInfoList.Count() - 1;
    FZoomInfo->Assign(*FZoomInfoList.ZoomInfo(last));
    FZoomInfoList.Delete(last);
    if (FZoomInfo->Factor() < f) break;
  }
  // Also reached when the state just restored was the last one saved; the view then goes back to
  // its reset position rather than to that state.
  if (FZoomInfoList.Count() == 0) ResetZoom();
  FChanged = true;
  FZoomChanged = true;
}

// The offsets become 0.5 here; the 3D and 2D worlds overwrite them with the centre of the box in
// their own ResetZoom.
void TPlotWorld::ResetZoom() {
  FZoomInfoList.Clear();
  FZoomInfo->SetFactor(1.0);
  FZoomInfo->SetOffsetX(0.5);
  FZoomInfo->SetOffsetY(0.5);
  FZoomInfo->SetOffsetZ(0.5);
  FChanged = true;
  FZoomChanged = true;
}

// Looks for a saved factor below the current one, the same condition that ends the search in
// ZoomPrevious.
bool TPlotWorld::IsZoomOutAvailable() const {
  for (const TZoomInfo* zoom : FZoomInfoList)
    if (zoom->Factor() < FZoomInfo->Factor()) return true;
  return false;
}

TRRect TPlotWorld::GetNonInsetViewRect(double) const { return {0, 0, 1, 1}; }

TRRect TPlotWorld::GetViewRect(double Aspect) const {
  TRRect r = GetNonInsetViewRect(Aspect);
  // Width and height are taken before the edges move, so both margins are a tenth of the original
  // size: 0 to 100 becomes -10 to 110.
  const double w = r.Right - r.Left, h = r.Bottom - r.Top;
  r.Left -= 0.1 * w;
  r.Right += 0.1 * w;
  r.Top -= 0.1 * h;
  r.Bottom += 0.1 * h;
  return r;
}

void TPlotWorld::SetScreenVectors(const TQvxPointRec& AOrigin, const TQvxPointRec& AXVector,
                                  const TQvxPointRec& AYVector) {
  FScreenOrigin = AOrigin;
  FScreenXVector = AXVector;
  FScreenYVector = AYVector;
}

void TPlotWorld::EffectiveCorners(const TBox& ABox, TQvxPointRec& AMin, TQvxPointRec& AMax) {
  using plot_world::kEmptyBoxHalfSide;
  // An empty box has no usable corners, so a cube from -100 to 100 stands in for it and keeps
  // centre and diagonal meaningful.
  if (ABox.IsEmpty()) {
    AMin = {-kEmptyBoxHalfSide, -kEmptyBoxHalfSide, -kEmptyBoxHalfSide};
    AMax = {kEmptyBoxHalfSide, kEmptyBoxHalfSide, kEmptyBoxHalfSide};
  } else {
    AMin = ABox.Min().AsQvxPointRec();
    AMax = ABox.Max().AsQvxPointRec();
  }
}

// Returns whether the box changed. The corners stored are the effective ones, so after an empty
// Value the world holds the substitute cube.
bool TPlotWorld::StoreBoundingBox(const TBox& Value) {
  if (Value.Min().IsIdenticalTo(FBoundingBox.Min()) && Value.Max().IsIdenticalTo(FBoundingBox.Max())) return false;
  FChanged = true;
  TQvxPointRec lo, hi;
  EffectiveCorners(Value, lo, hi);
  FBoundingBox.Min().SetPoint(lo);
  FBoundingBox.Max().SetPoint(hi);
  return true;
}

// Compares Value with the box still stored, so it must be called before StoreBoundingBox. Going
// from 0..10 to 5..15 on one axis moves the centre by 5 over summed extents of 20.01, a share of
// 0.25, and the camera re-centres. Going to 0..12 gives 1 / 22.01, about 0.05, and the camera
// stays.
bool TPlotWorld::NeedsRecentring(const TBox& Value) const {
  if (FBoundingBox.IsEmpty()) return true;
  TQvxPointRec lo, hi;
  EffectiveCorners(Value, lo, hi);
  const TQvxPointRec curLo = FBoundingBox.Min().AsQvxPointRec(), curHi = FBoundingBox.Max().AsQvxPointRec();
  for (int axis = 0; axis < 3; ++axis) {
    const double newCentre = (lo.GetCoordinate(axis) + hi.GetCoordinate(axis)) / 2;
    const double curCentre = (curLo.GetCoordinate(axis) + curHi.GetCoordinate(axis)) / 2;
    // The 0.01 keeps the divisor above 0 when both boxes are flat on this axis.
    const double extents = (hi.GetCoordinate(axis) - lo.GetCoordinate(axis)) + 0.01 +
                           (curHi.GetCoordinate(axis) - curLo.GetCoordinate(axis));
    if (std::fabs(newCentre - curCentre) / extents > plot_world::kRecentreShare) return true;
  }
  return false;
}

void TPlotWorld::SetBoundingBox(const TBox& Value) { StoreBoundingBox(Value); }

void TPlotWorld::SetMeshDiag(double Value) {
  FMeshDiag = Value;
  FChanged = true;
}

void TPlotWorld::SetZAngle(double Value) {
  FZAngle = Value;
  FChanged = true;
}

void TPlotWorld::SetXAngle(double Value) {
  FXAngle = Value;
  FChanged = true;
}

void TPlotWorld::SetZoomInfo(std::unique_ptr<TZoomInfo> Value) {
  // A null pointer is ignored, because the other methods use FZoomInfo without a check.
  if (Value) FZoomInfo = std::move(Value);
}

// --- TPlotWorldGimbleLock -------------------------------------------------------------------

TPlotWorldGimbleLock::TPlotWorldGimbleLock(TObject* AOwner) : TPlotWorld(AOwner) {
  // The monitor size gives a usable aspect ratio before a real drawing size is known.
  const TScreenMetrics screen = GetScreenMetrics();
  FDrawingWidth = screen.PrimaryMonitorWidth;
  FDrawingHeight = screen.PrimaryMonitorHeight;
  // Must be set before SetViewPoint, which reaches UpdateCamera and takes the eye distance from
  // it.
  FMeshDiag = 0;
  // A constructor reaches only this class's SetViewPoint; the Z-top world repeats the call with its own.
  TPlotWorldGimbleLock::SetViewPoint(kDefaultViewAngle1, kDefaultViewAngle2);
  SetInputHandler(std::make_unique<TCameraLockedInputHandler>(this));
}

void TPlotWorldGimbleLock::Assign(const TPlotWorld& Source) {
  // A world of another kind is ignored without an error. A Z-top world passes the test, being
  // derived from this class.
  const auto* source = dynamic_cast<const TPlotWorldGimbleLock*>(&Source);
  if (source == nullptr) return;
  TPlotWorld::Assign(Source);
  FLookAtPoint = source->FLookAtPoint;
  // Derives the eye again through the target's own CameraAxes, so copying between Y-up and Z-up
  // worlds gives a camera that fits the target.
  UpdateCamera();
}

std::unique_ptr<TPlotWorld> TPlotWorldGimbleLock::Clone(TObject* AOwner) const {
  auto clone = std::make_unique<TPlotWorldGimbleLock>(AOwner);
  clone->Assign(*this);
  return clone;
}

// Spherical coordinates with Y as the pole: FZAngle is the azimuth and FXAngle the elevation. The
// up vector is the eye direction raised by another π/2, so the two stay perpendicular. With both
// angles 0 the eye direction is (1, 0, 0) and up is (0, 1, 0). At the pole, up still follows the
// azimuth, so the view keeps a defined orientation.
void TPlotWorldGimbleLock::CameraAxes(TQvxPointRec& AEyeDirection, TQvxPointRec& AUp) const {
  const double Z = FZAngle, X = FXAngle, up = X + plot_world::kPi / 2;
  AEyeDirection = {std::cos(Z) * std::cos(X), std::sin(X), std::sin(Z) * std::cos(X)};
  AUp = {std::cos(Z) * std::cos(up), std::sin(up), std::sin(Z) * std::cos(up)};
}

// Overwrites FCamPosition and FVUV, so code that changes the angles or the look-at point must call
// it afterwards. A camera taken over by Set3DCamera with a fixed field of view keeps its distance;
// otherwise the eye sits five times the larger diagonal away.
void TPlotWorldGimbleLock::UpdateCamera() {
  const double d = FGotCameraFromInput ? TQvxPointRec::Distance(FCamPosition, FLookAtPoint)
                                       : 5 * std::max(FMeshDiag, FBoundingBox.Diagonal());
  TQvxPointRec direction, up;
  CameraAxes(direction, up);
  FCamPosition = FLookAtPoint + d * direction;
  FVUV = up;
}

void TPlotWorldGimbleLock::SetZAngle(double Value) {
  TPlotWorld::SetZAngle(Value);
  UpdateCamera();
}

void TPlotWorldGimbleLock::SetXAngle(double Value) {
  // Stops the elevation at the poles; beyond them the up vector would tip over and show the plot
  // upside down.
  TPlotWorld::SetXAngle(std::clamp(Value, -plot_world::kPi / 2, plot_world::kPi / 2));
  UpdateCamera();
}

void TPlotWorldGimbleLock::MoveLookAtPoint(const TQvxPointRec& APoint) {
  FLookAtPoint = APoint;
  UpdateCamera();
  FChanged = true;
}

void TPlotWorldGimbleLock::SetBoundingBox(const TBox& Value) {
  // Decided before the store, which replaces the box it is compared with.
  const bool recentre = NeedsRecentring(Value);
  // A box that grows about the same centre leaves the look-at point and eye alone, so the user's
  // view does not jump as data arrives.
  if (!StoreBoundingBox(Value) || !recentre) return;
  MoveLookAtPoint(plot_world::Centre(FBoundingBox));
}

void TPlotWorldGimbleLock::Pan(double X, double Y) {
  // The vectors of the projection as it stands, also before the first frame.
  UpdateScreenVectors();
  // X and Y are shares of the drawing, Y growing downwards. The camera moves against the drag: X =
  // 0.25 shifts it left by a quarter of the screen's X vector, which makes the plot appear to move
  // right.
  const TQvxPointRec delta = (-X) * FScreenXVector + Y * FScreenYVector;
  // Look-at point and eye move by the same amount, which keeps direction and distance and makes
  // UpdateCamera unnecessary.
  FLookAtPoint = FLookAtPoint + delta;
  FCamPosition = FCamPosition + delta;
  FChanged = true;
}

// A share of 1 turns the view by half a revolution. The azimuth may run on without limit, while
// SetXAngle holds the elevation.
void TPlotWorldGimbleLock::Rotate(double X, double Y) {
  SetZAngle(FZAngle + X * plot_world::kPi);
  SetXAngle(FXAngle + Y * plot_world::kPi);
  FChanged = true;
  UpdateCamera();
}

// Puts the elevation at π/2. In the Z-top world the azimuth becomes π, so the eye is above on Z
// and +Y points up the screen.
void TPlotWorldGimbleLock::TopView() { SetViewPoint(0, -plot_world::kPi / 2); }

// Writes the angles directly, without the limit that SetXAngle applies, so Angle2 has to lie
// within ±π/2. Its sign is reversed: a negative Angle2 puts the eye above.
void TPlotWorldGimbleLock::SetViewPoint(double Angle1, double Angle2) {
  FZAngle = Angle1 + plot_world::kPi / 2;
  FXAngle = -Angle2;
  UpdateCamera();
  FChanged = true;
}

void TPlotWorldGimbleLock::SetLookDirection(const TQvxPointRec& ADirection) {
  using plot_world::Atan2;
  // From the look-at point back towards the eye, the direction that CameraAxes uses.
  const TQvxPointRec v = (-1.0) * ADirection;
  // Inverts the Z-up mapping, in which the eye direction is (sin Z cos X, cos Z cos X, sin X).
  // Looking along (-1, 0, 0) gives v = (1, 0, 0), hence azimuth π/2 and elevation 0.
  double azimuth = v.X == 0 && v.Y == 0 ? 0 : plot_world::kPi / 2 - Atan2(v.Y, v.X);
  const double elevation = Atan2(v.Z, std::sqrt(v.X * v.X + v.Y * v.Y));
  // An exact comparison that relies on a direction of unit length. Straight up or down the
  // horizontal part is gone, so the azimuth becomes a fixed π/2.
  if (std::fabs(v.Z) == 1) azimuth += plot_world::kPi / 2;
  SetZAngle(azimuth);
  SetXAngle(elevation);
}

void TPlotWorldGimbleLock::Set3DCamera(const TQvxPointRec& CameraPos, const TQvxPointRec& LookAtPoint,
                                       const TQvxPointRec& ViewUpVector, double FieldOfView) {
  using plot_world::Atan2;
  using plot_world::kPi;
  if (FieldOfView < plot_world::kMinFieldOfView ||
      TQvxPointRec::Distance(CameraPos, LookAtPoint) < plot_world::kMinEyeDistance)
    return;
  // The position has to be stored before FOV is called, which measures the distance from it.
  FCamPosition = CameraPos;
  FLookAtPoint = LookAtPoint;
  FVUV = ViewUpVector;
  double fovX = 0, fovY = 0;
  FOV(FDrawingHeight == 0 ? 1.0 : static_cast<double>(FDrawingWidth) / FDrawingHeight, fovX, fovY);
  // A requested angle narrower than the world's own becomes a zoom: 0.2 rad against a requested
  // 0.1 rad gives factor 2. A wider one, such as 0.4 rad, would need factor 0.5; the factor then
  // stays 1 and the angle itself is kept in FFixedFoV.
  FZoomInfo->SetFactor(fovY / FieldOfView);
  if (FZoomInfo->Factor() < 1) {
    FZoomInfo->SetFactor(1);
    FGotCameraFromInput = true;
    FFixedFoV = FieldOfView;
  }
  const TQvxPointRec v = (CameraPos - LookAtPoint).Normalized();
  const auto azimuthOf = [](const TQvxPointRec& w) { return kPi / 2 - Atan2(w.Y, w.X); };
  FZAngle = azimuthOf(v);
  FXAngle = Atan2(v.Z, std::sqrt(v.X * v.X + v.Y * v.Y));
  // At a pole the eye direction has no horizontal part, so the azimuth comes from the up vector.
  // From above with up (0, 1, 0) the difference is (0, -1, 1) and the azimuth is π, as in TopView.
  // From below the sign of the up vector is reversed.
  if (std::fabs(FXAngle - kPi / 2) < plot_world::kPoleTolerance) FZAngle = azimuthOf(v - ViewUpVector);
  else if (std::fabs(FXAngle + kPi / 2) < plot_world::kPoleTolerance) FZAngle = azimuthOf(v + ViewUpVector);
  // Replaces FVUV by the up vector that follows from the angles, so ViewUpVector affects the
  // result only at the poles.
  UpdateCamera();
}

void TPlotWorldGimbleLock::BackupZoom() {
  // The saved state carries the look-at point in its offsets, so this must precede the base call
  // that makes the copy.
  FZoomInfo->SetOffsetX(FLookAtPoint.X);
  FZoomInfo->SetOffsetY(FLookAtPoint.Y);
  FZoomInfo->SetOffsetZ(FLookAtPoint.Z);
  TPlotWorld::BackupZoom();
}

void TPlotWorldGimbleLock::ZoomPrevious() {
  TPlotWorld::ZoomPrevious();
  // The eye follows the restored look-at point.
  MoveLookAtPoint({FZoomInfo->OffsetX(), FZoomInfo->OffsetY(), FZoomInfo->OffsetZ()});
}

void TPlotWorldGimbleLock::ResetZoom() {
  // Comes first because it sets the offsets to 0.5, which are then replaced by the centre of the
  // box.
  TPlotWorld::ResetZoom();
  const TQvxPointRec centre = plot_world::Centre(FBoundingBox);
  FLookAtPoint = centre;
  FZoomInfo->SetOffsetX(centre.X);
  FZoomInfo->SetOffsetY(centre.Y);
  FZoomInfo->SetOffsetZ(centre.Z);
  // Also moves the eye, through UpdateCamera, so the look-at point must already be in place.
  SetViewPoint(kDefaultViewAngle1, kDefaultViewAngle2);
}

// The angle under which the diagonal of the box is seen goes to the shorter side of the drawing,
// and the longer side gets it scaled by the aspect. A diagonal of 10 seen from 50 away gives 2 ·
// atan(0.1), about 0.2 rad.
void TPlotWorldGimbleLock::FOV(double Aspect, double& FoVX, double& FoVY) const {
  const double a = TQvxPointRec::Distance(FCamPosition, plot_world::Centre(FBoundingBox));
  const double D = FBoundingBox.Diagonal();
  if (Aspect >= 1) {
    FoVY = FGotCameraFromInput ? FFixedFoV : 2 * std::atan(D / (2 * a));
    FoVX = FoVY * Aspect;
  } else {
    FoVX = 2 * std::atan(D / (2 * a));
    FoVY = FoVX / Aspect;
  }
}

void TPlotWorldGimbleLock::GetClipPlanes(double& ClipNear, double& ClipFar) const {
  const TQvxPointRec centre = plot_world::Centre(FBoundingBox);
  const TQvxPointRec view = (FLookAtPoint - FCamPosition).Normalized();
  const TQvxPointRec toCentre = centre - FCamPosition;
  // Distance of the box centre along the view direction, which differs from the plain distance
  // once the view has been panned.
  const double depth = view.X * toCentre.X + view.Y * toCentre.Y + view.Z * toCentre.Z;
  const double D = FBoundingBox.Diagonal();
  // The box lies within half a diagonal of its centre, so a full diagonal either way encloses it
  // with room to spare: depth 50 and diagonal 10 give 40 and 60. The lower bound of 0.1 keeps the
  // near plane in front of an eye that is close to the box or inside it.
  ClipNear = std::max(0.1, depth - D);
  ClipFar = depth + D;
}

void TPlotWorldGimbleLock::GetLightPosition(std::int32_t Index, float& LX, float& LY, float& LZ) const {
  using plot_world::kPi;
  // The lights take their angles from the camera and so turn with the view.
  const double alpha = LightAzimuth(), beta = FXAngle, D = FBoundingBox.Diagonal();
  switch (Index) {
    case 0: plot_world::Put(LX, LY, LZ, LightVector(plot_world::LightVector(D, alpha - kPi / 2, -0.2 - beta))); return;
    case 1:
      // Light 1 is placed relative to the centre of the box, whereas 0 and 2 are given as vectors
      // from the origin.
      plot_world::Put(
          LX, LY, LZ,
          plot_world::Centre(FBoundingBox) + LightVector(plot_world::LightVector(D, alpha - 3 * kPi / 4, -beta)));
      return;
    case 2: plot_world::Put(LX, LY, LZ, LightVector(plot_world::LightVector(D, alpha - 3 * kPi / 4, -beta))); return;
    default: plot_world::RaiseLightIndex();
  }
}

TQvxPointRec TPlotWorldGimbleLock::ProjectOnClientRect(const TQvxPointRec& APosition) const {
  const TQvxPointRec r = APosition - FCamPosition;
  const double cz = std::cos(FZAngle), sz = std::sin(FZAngle), cx = std::cos(FXAngle), sx = std::sin(FXAngle);
  // Turns the offset from the eye by the two angles, with Z as the pole: x1 runs across the
  // screen, y2 along the line of sight, z2 up the screen.
  const double x1 = r.X * cz - r.Y * sz, y1 = r.X * sz + r.Y * cz;
  const double y2 = y1 * cx + r.Z * sx, z2 = -y1 * sx + r.Z * cx;
  double fovX = 0, fovY = 0;
  FOV(FDrawingHeight == 0 ? 1.0 : static_cast<double>(FDrawingWidth) / FDrawingHeight, fovX, fovY);
  fovX /= FZoomInfo->Factor();
  fovY /= FZoomInfo->Factor();
  // In front of the eye y2 is negative, and dividing by it flips both signs, so the results grow
  // to the right and downwards as pixel coordinates do. The look-at point has x1 = z2 = 0 and
  // lands in the middle of the drawing.
  const double u = x1 / (y2 * std::tan(fovX / 2));
  const double v = z2 / (y2 * std::tan(fovY / 2));
  return {FDrawingWidth * (u * 0.5 + 0.5), FDrawingHeight * (v * 0.5 + 0.5), 0};
}

void TPlotWorldGimbleLock::UpdateScreenVectors() {
  // Without a drawing size there is no aspect ratio; the previous vectors remain.
  if (FDrawingWidth <= 0 || FDrawingHeight <= 0) return;
  const double aspect = static_cast<double>(FDrawingWidth) / FDrawingHeight;
  double fovX = 0, fovY = 0, clipNear = 0, clipFar = 0;
  FOV(aspect, fovX, fovY);
  GetClipPlanes(clipNear, clipFar);
  const plot_world::TMatrix matrix =
      plot_world::Multiply(plot_world::Perspective(fovY / FZoomInfo->Factor(), aspect, clipNear, clipFar),
                           plot_world::LookAt(FCamPosition, LookAtPoint(aspect), GetVUV()));
  plot_world::MeasureScreenVectors(matrix, FDrawingWidth, FDrawingHeight, FScreenOrigin, FScreenXVector,
                                   FScreenYVector);
}

void TPlotWorldGimbleLock::SaveToXML(pugi::xml_node& Root) const {
  pugi::xml_node element = AddXmlElement(Root, plot_world::kElementName);
  // The angles are stored as the raw fields, which is what LoadFromXML writes back. In the Z-top
  // world FZAngle differs from GetZAngle by π/2.
  WriteXmlDouble(element, "Alpha1", FZAngle);
  WriteXmlDouble(element, "Alpha2", FXAngle);
  WriteXmlDouble(element, "ViewPX", FCamPosition.X);
  WriteXmlDouble(element, "ViewPY", FCamPosition.Y);
  WriteXmlDouble(element, "ViewPZ", FCamPosition.Z);
  WriteXmlDouble(element, "LookAtX", FLookAtPoint.X);
  WriteXmlDouble(element, "LookAtY", FLookAtPoint.Y);
  WriteXmlDouble(element, "LookAtZ", FLookAtPoint.Z);
  WriteXmlDouble(element, "ZoomOffsetX", FZoomInfo->OffsetX());
  WriteXmlDouble(element, "ZoomOffsetY", FZoomInfo->OffsetY());
  WriteXmlDouble(element, "ZoomOffsetZ", FZoomInfo->OffsetZ());
  WriteXmlDouble(element, "ZoomFactor", FZoomInfo->Factor());
}

void TPlotWorldGimbleLock::LoadFromXML(const pugi::xml_node& Root) {
  const pugi::xml_node element = FindXmlElement(Root, plot_world::kElementName);
  if (!element) return;
  const plot_world::TXmlValues xml(element);
  // Read throws on a value that is not finite, so nothing is assigned until the last child has
  // been read and a bad element leaves the world as it was.
  const auto zAngle = xml.Read("Alpha1"), xAngle = xml.Read("Alpha2");
  const auto viewX = xml.Read("ViewPX"), viewY = xml.Read("ViewPY"), viewZ = xml.Read("ViewPZ");
  const auto lookX = xml.Read("LookAtX"), lookY = xml.Read("LookAtY"), lookZ = xml.Read("LookAtZ");
  const auto offsetX = xml.Read("ZoomOffsetX"), offsetY = xml.Read("ZoomOffsetY"), offsetZ = xml.Read("ZoomOffsetZ");
  const auto factor = xml.Read("ZoomFactor");
  using plot_world::Apply;
  Apply(zAngle, FZAngle);
  Apply(xAngle, FXAngle);
  Apply(viewX, FCamPosition.X);
  Apply(viewY, FCamPosition.Y);
  Apply(viewZ, FCamPosition.Z);
  Apply(lookX, FLookAtPoint.X);
  Apply(lookY, FLookAtPoint.Y);
  Apply(lookZ, FLookAtPoint.Z);
  if (offsetX) FZoomInfo->SetOffsetX(*offsetX);
  if (offsetY) FZoomInfo->SetOffsetY(*offsetY);
  if (offsetZ) FZoomInfo->SetOffsetZ(*offsetZ);
  if (factor) FZoomInfo->SetFactor(*factor);
  // The eye and up vector are derived from the loaded angles and look-at point; the loaded eye
  // position matters only for its distance, and only while FGotCameraFromInput is set.
  UpdateCamera();
}

// --- TPlotWorldGimbleLockZTop ---------------------------------------------------------------

TPlotWorldGimbleLockZTop::TPlotWorldGimbleLockZTop(TObject* AOwner) : TPlotWorldGimbleLock(AOwner) {
  // By now the virtual calls reach this class, so the eye that the base constructor placed with Y
  // up is placed again with Z up.
  SetViewPoint(kDefaultViewAngle1, kDefaultViewAngle2);
}

std::unique_ptr<TPlotWorld> TPlotWorldGimbleLockZTop::Clone(TObject* AOwner) const {
  auto clone = std::make_unique<TPlotWorldGimbleLockZTop>(AOwner);
  clone->Assign(*this);
  return clone;
}

// The azimuth without the quarter turn that this class adds in SetViewPoint; code that needs the
// stored angle adds it back, as LightAzimuth does.
double TPlotWorldGimbleLockZTop::GetZAngle() const { return FZAngle - plot_world::kPi / 2; }

void TPlotWorldGimbleLockZTop::SetViewPoint(double Angle1, double Angle2) {
  TPlotWorldGimbleLock::SetViewPoint(Angle1 + plot_world::kPi / 2, Angle2);
}

double TPlotWorldGimbleLockZTop::LightAzimuth() const { return GetZAngle() + plot_world::kPi / 2; }

void TPlotWorldGimbleLockZTop::CameraAxes(TQvxPointRec& AEyeDirection, TQvxPointRec& AUp) const {
  TQvxPointRec direction, up;
  TPlotWorldGimbleLock::CameraAxes(direction, up);
  // Rotates the axes cyclically, so the base pole (0, 1, 0) becomes (0, 0, 1). A cyclic exchange
  // keeps the handedness, and the image is not mirrored. LightVector must use the same order, or
  // the lights would no longer follow the camera.
  AEyeDirection = {direction.Z, direction.X, direction.Y};
  AUp = {up.Z, up.X, up.Y};
}

TQvxPointRec TPlotWorldGimbleLockZTop::LightVector(const TQvxPointRec& AVector) const {
  return {AVector.Z, AVector.X, AVector.Y};
}

// --- TPlotWorld2D ---------------------------------------------------------------------------

TPlotWorld2D::TPlotWorld2D(TObject* AOwner) : TPlotWorld(AOwner) {
  SetInputHandler(std::make_unique<TCamera2DInputHandler>(this));
}

void TPlotWorld2D::Assign(const TPlotWorld& Source) {
  const auto* source = dynamic_cast<const TPlotWorld2D*>(&Source);
  if (source == nullptr) return;
  // The base part includes zoom and box; the lines after it copy what only the 2D world holds.
  TPlotWorld::Assign(Source);
  FCenterView = source->FCenterView;
  FDX = source->FDX;
  FDY = source->FDY;
}

std::unique_ptr<TPlotWorld> TPlotWorld2D::Clone(TObject* AOwner) const {
  auto clone = std::make_unique<TPlotWorld2D>(AOwner);
  clone->Assign(*this);
  return clone;
}

void TPlotWorld2D::SetBoundingBox(const TBox& Value) {
  // Has to be asked before the stored box is replaced.
  const bool recentre = NeedsRecentring(Value);
  if (!StoreBoundingBox(Value) || !recentre) return;
  FCenterView = plot_world::Centre(FBoundingBox);
}

void TPlotWorld2D::Pan(double X, double Y) {
  // FDX / factor is the visible width, so X is a share of what is on screen: with FDX = 200 and
  // factor 2, X = 0.1 moves the centre 10 units to the left. Y is added because it grows downwards
  // on screen but upwards in the world.
  FCenterView.X -= X * FDX / FZoomInfo->Factor();
  FCenterView.Y += Y * FDY / FZoomInfo->Factor();
  FChanged = true;
}

void TPlotWorld2D::SetViewPort2D(const TQvxPointRec& TopLeft, const TQvxPointRec& BottomRight) {
  const double dx = std::fabs(TopLeft.X - BottomRight.X), dy = std::fabs(TopLeft.Y - BottomRight.Y);
  // Either extent alone below the tolerance would give an unbounded factor.
  if (dx < plot_world::kMinViewPortExtent || dy < plot_world::kMinViewPortExtent) return;
  FCenterView = {(TopLeft.X + BottomRight.X) / 2, (TopLeft.Y + BottomRight.Y) / 2, FCenterView.Z};
  // Starts from the bare extents of the box, without the widening that GetNonInsetViewRect applies
  // for the aspect.
  FDX = FBoundingBox.MaxX() - FBoundingBox.MinX();
  FDY = FBoundingBox.MaxY() - FBoundingBox.MinY();
  // Fits a view port that has the drawing's aspect. For a box of 100 × 100 and a view port of 50 ×
  // 20 the factor is max(2, 5) = 5; at aspect 2.5 the extents widen to 250 × 100, and a fifth of
  // that is 50 × 20.
  FZoomInfo->SetFactor(std::max(FDX / dx, FDY / dy));
}

void TPlotWorld2D::BackupZoom() {
  // The centre travels in the offsets of the saved state, from which ZoomPrevious takes it back.
  FZoomInfo->SetOffsetX(FCenterView.X);
  FZoomInfo->SetOffsetY(FCenterView.Y);
  FZoomInfo->SetOffsetZ(FCenterView.Z);
  TPlotWorld::BackupZoom();
}

void TPlotWorld2D::ZoomPrevious() {
  TPlotWorld::ZoomPrevious();
  FCenterView = {FZoomInfo->OffsetX(), FZoomInfo->OffsetY(), FZoomInfo->OffsetZ()};
}

void TPlotWorld2D::ResetZoom() {
  TPlotWorld::ResetZoom();
  // Follows the base call, whose offsets of 0.5 would otherwise remain as the saved centre.
  FCenterView = plot_world::Centre(FBoundingBox);
  FZoomInfo->SetOffsetX(FCenterView.X);
  FZoomInfo->SetOffsetY(FCenterView.Y);
  FZoomInfo->SetOffsetZ(FCenterView.Z);
}

// A flat view has no perspective, so the angles are constants that do not depend on the drawing.
void TPlotWorld2D::FOV(double, double& FoVX, double& FoVY) const { FoVX = FoVY = 1.0; }

// The same range that UpdateScreenVectors passes to Ortho; keep the two equal.
void TPlotWorld2D::GetClipPlanes(double& ClipNear, double& ClipFar) const {
  ClipNear = -1.0;
  ClipFar = 1.0;
}

void TPlotWorld2D::GetLightPosition(std::int32_t Index, float& LX, float& LY, float& LZ) const {
  using plot_world::kPi;
  // A fixed light: azimuth π/3, elevation π/8.
  const double alpha = kPi / 3, beta = kPi / 8, D = FBoundingBox.Diagonal();
  switch (Index) {
    case 0: plot_world::Put(LX, LY, LZ, plot_world::LightVector(D, alpha - kPi / 2, -0.2 - beta)); return;
    case 1:
      plot_world::Put(LX, LY, LZ,
                      plot_world::Centre(FBoundingBox) + plot_world::LightVector(D, alpha - 3 * kPi / 4, -beta));
      return;
    case 2: plot_world::Put(LX, LY, LZ, plot_world::LightVector(D, alpha - 3 * kPi / 4, -beta)); return;
    default: plot_world::RaiseLightIndex();
  }
}

TRRect TPlotWorld2D::GetNonInsetViewRect(double Aspect) const {
  // Overwrites FDX and FDY although the method is const, and Pan relies on the values left here.
  FDX = FBoundingBox.MaxX() - FBoundingBox.MinX();
  FDY = FBoundingBox.MaxY() - FBoundingBox.MinY();
  // Widens the extent that is too short for the drawing, so the box fits whole and undistorted. A
  // box of 100 × 50 becomes 200 × 50 at aspect 4 and 100 × 100 at aspect 1. A box without height
  // makes the quotient infinite and takes the second branch, which derives the height from the
  // width.
  if (Aspect >= FDX / FDY) FDX = Aspect * FDY;
  else FDY = FDX / Aspect;
  const double factor = FZoomInfo->Factor();
  // Top holds the smaller world Y and Bottom the larger, the reverse of the screen; callers have
  // to allow for that.
  return {FCenterView.X - FDX * 0.5 / factor, FCenterView.Y - FDY * 0.5 / factor, FCenterView.X + FDX * 0.5 / factor,
          FCenterView.Y + FDY * 0.5 / factor};
}

TQvxPointRec TPlotWorld2D::ProjectOnClientRect(const TQvxPointRec& APosition) const {
  const double width = FDrawingWidth, height = FDrawingHeight;
  const TRRect r = GetNonInsetViewRect(height == 0 ? 1.0 : width / height);
  // The Y share is subtracted from the height because pixels count from the top. With a rectangle
  // from 0 to 100 and a drawing 400 wide, X = 25 lands at pixel 100.
  return {(APosition.X - r.Left) / (r.Right - r.Left) * width,
          height - (APosition.Y - r.Top) / (r.Bottom - r.Top) * height, 0};
}

void TPlotWorld2D::UpdateScreenVectors() {
  if (FDrawingWidth <= 0 || FDrawingHeight <= 0) return;
  const TRRect r = GetViewRect(static_cast<double>(FDrawingWidth) / FDrawingHeight);
  // Top is passed as the lower edge because it holds the smaller Y, so the Y vector points up the
  // screen.
  plot_world::MeasureScreenVectors(plot_world::Ortho(r.Left, r.Right, r.Top, r.Bottom, -1, 1), FDrawingWidth,
                                   FDrawingHeight, FScreenOrigin, FScreenXVector, FScreenYVector);
}

void TPlotWorld2D::SaveToXML(pugi::xml_node& Root) const {
  pugi::xml_node element = AddXmlElement(Root, plot_world::kElementName);
  WriteXmlDouble(element, "CenterX", FCenterView.X);
  WriteXmlDouble(element, "CenterY", FCenterView.Y);
  WriteXmlDouble(element, "ScaleX", FDX);
  WriteXmlDouble(element, "ScaleY", FDY);
  WriteXmlDouble(element, "ZoomOffsetX", FZoomInfo->OffsetX());
  WriteXmlDouble(element, "ZoomOffsetY", FZoomInfo->OffsetY());
  WriteXmlDouble(element, "ZoomOffsetZ", FZoomInfo->OffsetZ());
  WriteXmlDouble(element, "ZoomFactor", FZoomInfo->Factor());
}

void TPlotWorld2D::LoadFromXML(const pugi::xml_node& Root) {
  const pugi::xml_node element = FindXmlElement(Root, plot_world::kElementName);
  if (!element) return;
  const plot_world::TXmlValues xml(element);
  // All children are read and checked before the first assignment, as in the 3D world.
  const auto centerX = xml.Read("CenterX"), centerY = xml.Read("CenterY");
  const auto scaleX = xml.Read("ScaleX"), scaleY = xml.Read("ScaleY");
  const auto offsetX = xml.Read("ZoomOffsetX"), offsetY = xml.Read("ZoomOffsetY"), offsetZ = xml.Read("ZoomOffsetZ");
  const auto factor = xml.Read("ZoomFactor");
  using plot_world::Apply;
  Apply(centerX, FCenterView.X);
  Apply(centerY, FCenterView.Y);
  // The loaded extents serve Pan only until GetNonInsetViewRect next derives them from the box.
  Apply(scaleX, FDX);
  Apply(scaleY, FDY);
  if (offsetX) FZoomInfo->SetOffsetX(*offsetX);
  if (offsetY) FZoomInfo->SetOffsetY(*offsetY);
  if (offsetZ) FZoomInfo->SetOffsetZ(*offsetZ);
  if (factor) FZoomInfo->SetFactor(*factor);
}

}  // namespace qvx
