/*
 * Turns the two points of an arrow into GLU tubes, into triangles in arrays, or into a flat line
 * with a triangular head. In 3D, ArrowShape gives the proportions; TubePass draws from them
 * directly, while BuildArrays has AddCylinder and AddCone write them into one fixed slot per
 * arrow, which DrawArrows draws as a single run. The display list classes hand these same passes
 * to CallCompiledList, and the buffer class moves the built arrays into buffer objects. FCount
 * ties the array classes together: once it is not 0 the arrays count as built, so arrows added
 * later appear only after Clear.
 */
#include "visualization/rendering/records/PlotRecArrowRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/CheckedMath.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace plot_rec_arrow_renderer {

using namespace record_gl;

// Shares of the arrow's length: the shaft's radius, the end of the tube pass's
// shaft, the start of its head; with symbol size the vector grows by 20 draw
// factors and the radius by 0.05 line widths.
constexpr double kShaftRadius = 0.0175;
constexpr double kShaftEnd = 0.85;
constexpr double kHeadStart = 0.75;
constexpr double kSymbolLength = 20;
constexpr double kSymbolRadius = 0.05;
// Head radius as a multiple of the shaft radius, with symbol size here and without it in the next
// constant: 4 × 0.0175 makes a plain head 0.07 of the arrow's length in radius.
constexpr double kSymbolHead = 3;
constexpr double kHead = 4;
// Arrows of independent radius: a tenth of the line width, a head twice as wide and 2 h long.
constexpr double kIndependentRadius = 0.1;
constexpr double kIndependentHead = 2;
// The arrays' shaft reaches this far into the head.
constexpr double kShaftOverlap = 1e-5;
constexpr double kMinCircleLength = 1e-5;
// 45 floats per segment are 15 corners of three floats: 9 for the shaft (two side triangles and
// one of the cap) and 6 for the head (one side and one base triangle).
constexpr std::int32_t kCornersPerSegment = 15;
constexpr std::int32_t kSideFloats = 18;
constexpr std::int32_t kConeSideFloats = 9;
// 2D arrows: the line to 0.8 of the vector, the head's tip at 0.99, 0.2 long and 0.08 wide to each side.
constexpr double kPlaneLineEnd = 0.8;
constexpr double kPlaneTip = 0.99;
constexpr double kPlaneHeadLength = 0.2;
// A share of the head's length, not of the arrow's: 0.4 × 0.2 gives the 0.08 to each side.
constexpr double kPlaneHeadWidth = 0.4;
constexpr double kPlaneWidthShare = 0.5;
constexpr double kMaxPlaneWidth = 4;
constexpr double kReferenceResolution = 96;

TQvxPointRec Scaled(const TQvxPointRec& P, double AFactor) { return TQvxPointRec::MultiplyBy(P, AFactor); }

bool Drawable(const TPlotRecArrow& A) { return IsFinite(A.StartPoint()) && IsFinite(A.EndPoint()); }

// Without symbol size, an arrow of length 2 gets a shaft radius of 0.035 and a head radius of
// 0.14. With symbol size, draw factor 0.1 and line width 2 its vector doubles to length 4, the
// shaft radius is 0.0175 × 4 × 0.05 × 2 = 0.007 and the head radius 0.021.
TArrowShape ArrowShape(const TPlotRecArrow& AArrow, double ASymbolDrawFactor, bool AIndependentRadius) {
  TArrowShape shape;
  shape.Start = AArrow.StartPoint();
  shape.Vector = AArrow.EndPoint() - AArrow.StartPoint();
  if (AArrow.UseSymbolSize()) shape.Vector = Scaled(shape.Vector, kSymbolLength * ASymbolDrawFactor);
  shape.Length = shape.Vector.Length();
  // Here the radii ignore the arrow's length and the head start follows from them: line width 1
  // and length 2 give a shaft radius of 0.1, a head radius of 0.2 and a head 0.4 long, which
  // starts at 1 - 0.4 / 2 = 0.8.
  if (AIndependentRadius) {
    shape.ShaftRadius = kIndependentRadius * AArrow.LineWidth();
    if (AArrow.UseSymbolSize()) shape.ShaftRadius *= ASymbolDrawFactor;
    shape.HeadRadius = kIndependentHead * shape.ShaftRadius;
    // Of zero length the head would start nowhere: the arrow has no shape.
    shape.HeadStart = shape.Length > 0 ? 1 - 2 * shape.HeadRadius / shape.Length : 0;
    return shape;
  }
  shape.ShaftRadius = kShaftRadius * shape.Length;
  if (AArrow.UseSymbolSize()) {
    shape.ShaftRadius *= kSymbolRadius * AArrow.LineWidth();
    shape.HeadRadius = kSymbolHead * shape.ShaftRadius;
  } else {
    shape.HeadRadius = kHead * shape.ShaftRadius;
  }
  shape.HeadStart = kHeadStart;
  return shape;
}

namespace {
// The unit circle vector of segment boundary i of C around the unit axis.
TQvxPointRec CirclePoint(const TQvxPointRec& U, const TQvxPointRec& W, std::int32_t I, std::int32_t C) {
  // c(C) is c(0) again, so the circle closes exactly.
  const double angle = I == C ? 0 : 2 * std::numbers::pi * I / C;
  // Boundary 0 lies on W and a quarter turn leads to U.
  return Scaled(U, std::sin(angle)) + Scaled(W, std::cos(angle));
}

// False for ends too close together or not finite; the negated comparison also catches a length
// that is not a number. The callers then leave their slots untouched, and U and W must not be
// used.
bool CircleAxis(const TQvxPointRec& AP1, const TQvxPointRec& AP2, TQvxPointRec& AAxis, TQvxPointRec& AU,
                TQvxPointRec& AW) {
  AAxis = AP2 - AP1;
  const double length = AAxis.Length();
  if (!(length >= kMinCircleLength) || !std::isfinite(length)) return false;
  AAxis = Scaled(AAxis, 1 / length);
  CircleFrame(AAxis, AU, AW);
  return true;
}
}  // namespace

// The side fills the first 18 floats per segment and the cap the 9 after them, each through its
// own running pointer: with 12 segments the cap starts at float 216 of 324. Only the AP1 end is
// closed. A radius of 0 still fills the slots, with corners that collapse onto the axis.
void AddCylinder(float* AVectors, float* ANormals, std::int32_t ASegments, const TQvxPointRec& AP1,
                 const TQvxPointRec& AP2, double ARadius) {
  TQvxPointRec d, u, w;
  if (ASegments <= 0 || !CircleAxis(AP1, AP2, d, u, w)) return;
  float* side = AVectors;
  float* sideNormal = ANormals;
  float* cap = AVectors + static_cast<std::size_t>(kSideFloats) * static_cast<std::size_t>(ASegments);
  float* capNormal = ANormals + static_cast<std::size_t>(kSideFloats) * static_cast<std::size_t>(ASegments);
  const TQvxPointRec back = Scaled(d, -1);
  TQvxPointRec c0 = CirclePoint(u, w, 0, ASegments);
  for (std::int32_t i = 0; i < ASegments; ++i) {
    const TQvxPointRec c1 = CirclePoint(u, w, i + 1, ASegments);
    const TQvxPointRec A = AP1 + Scaled(c0, ARadius), B = AP1 + Scaled(c1, ARadius);
    const TQvxPointRec C = AP2 + Scaled(c1, ARadius), D = AP2 + Scaled(c0, ARadius);
    // A and B lie on the start circle, D and C opposite them on the end circle; the quad is split
    // along A-C. The normals below follow this same corner order, so the two must be changed
    // together.
    PutNext(side, A), PutNext(side, C), PutNext(side, B), PutNext(side, C), PutNext(side, A), PutNext(side, D);
    PutNext(sideNormal, c0), PutNext(sideNormal, c1), PutNext(sideNormal, c1);
    PutNext(sideNormal, c1), PutNext(sideNormal, c0), PutNext(sideNormal, c0);
    PutNext(cap, A), PutNext(cap, B), PutNext(cap, AP1);
    PutNext(capNormal, c0), PutNext(capNormal, c1), PutNext(capNormal, back);
    // Neighbouring segments share the very same boundary point, so no gap can open between them.
    c0 = c1;
  }
}

// The axis runs from the apex to the base, so d points out of the head's back and serves as the
// base normal. Swapping the two points would turn the cone round.
void AddCone(float* AVectors, float* ANormals, std::int32_t ASegments, const TQvxPointRec& AP1, const TQvxPointRec& AP2,
             double ARadius) {
  TQvxPointRec d, u, w;
  if (ASegments <= 0 || !CircleAxis(AP1, AP2, d, u, w)) return;
  float* side = AVectors;
  float* sideNormal = ANormals;
  float* base = AVectors + static_cast<std::size_t>(kConeSideFloats) * static_cast<std::size_t>(ASegments);
  float* baseNormal = ANormals + static_cast<std::size_t>(kConeSideFloats) * static_cast<std::size_t>(ASegments);
  TQvxPointRec c0 = CirclePoint(u, w, 0, ASegments);
  for (std::int32_t i = 0; i < ASegments; ++i) {
    const TQvxPointRec c1 = CirclePoint(u, w, i + 1, ASegments);
    const TQvxPointRec A = AP2 + Scaled(c0, ARadius), B = AP2 + Scaled(c1, ARadius);
    PutNext(side, AP1), PutNext(side, A), PutNext(side, B);
    // The apex has no direction of its own, so each side triangle gives it the mean of its two
    // base corners' directions.
    PutNext(sideNormal, (c0 + c1).Normalized()), PutNext(sideNormal, c0), PutNext(sideNormal, c1);
    PutNext(base, A), PutNext(base, AP2), PutNext(base, B);
    PutNext(baseNormal, d), PutNext(baseNormal, d), PutNext(baseNormal, d);
    c0 = c1;
  }
}

// Length 2, screen factor 1 and pixel size 0.5 give a width of 2; length 10 would give 10 and is
// cut to 4 at 96 dots per inch, or to 8 at 192.
double PlaneArrowWidth(const TPlotRecArrow& AArrow, double AScreenFactor, double APixelSize, double ASymbolDrawFactor,
                       std::int32_t AFontResolution) {
  const double length = (AArrow.EndPoint() - AArrow.StartPoint()).Length();
  double width = kPlaneWidthShare * AScreenFactor * length / APixelSize;
  if (AArrow.UseSymbolSize()) width *= ASymbolDrawFactor;
  // No number (a pixel size of 0, say) is as narrow as can be.
  if (!(width >= 1)) width = 1;
  // The limit itself is kept at 1 or more, so that a very low resolution cannot push the width
  // below 1. An infinite width passes the check above and is cut here.
  const double limit = std::max(std::nearbyint(AFontResolution * kMaxPlaneWidth / kReferenceResolution), 1.0);
  return std::min(width, limit);
}

}  // namespace plot_rec_arrow_renderer

namespace arrow_renderer = plot_rec_arrow_renderer;
using namespace record_gl;

// --- 3D, mode 1 -----------------------------------------------------------------------------

bool TPlotRecArrowRenderer13D::AcceptPlotRec(const TPlotRec* PlotRec) const {
  // An empty renderer accepts nothing, which also keeps the access to the first record below
  // valid. The colours must agree because the array classes paint the whole run in the first
  // arrow's colour.
  if (PlotRecList().Count() == 0 || dynamic_cast<const TPlotRecArrow*>(PlotRec) == nullptr) return false;
  return PlotRec->Color() == PlotRecList()[0]->Color();
}

const TPlotRecArrow* TPlotRecArrowRenderer13D::Arrow(int Index) const {
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<const TPlotRecArrow*>(PlotRecList()[Index]);
}

void TPlotRecArrowRenderer13D::TubePass() {
  using namespace arrow_renderer;
  constexpr std::uint8_t kFlatCaps = 1;
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecArrow* arrow = Arrow(i);
    if (arrow == nullptr) continue;
    ApplyPlotRecState(arrow);
    SetGLColor(arrow->Color(), arrow->GetIsTransparent());
    if (!Drawable(*arrow)) continue;
    // The tubes never use the independent radius. Exports of the array classes also come through
    // here, so there such arrows appear with the proportions taken from their length.
    const TArrowShape shape = ArrowShape(*arrow, SymbolDrawFactor(), false);
    // Two finite points can still lie so far apart that their distance overflows.
    if (!std::isfinite(shape.Length)) continue;
    const TQvxPointRec& S = shape.Start;
    if (arrow->LineActive()) DrawCylinder(S, S + Scaled(shape.Vector, kShaftEnd), shape.ShaftRadius, kFlatCaps);
    // The shaft reaches into the head by a tenth of the vector.
    if (arrow->ArrowHeadActive())
      DrawCylinder(S + Scaled(shape.Vector, kHeadStart), S + shape.Vector, shape.HeadRadius, 0, kFlatCaps);
    CheckGLError("DrawArrow");
  }
}

// --- 3D, mode 2 -----------------------------------------------------------------------------

void TPlotRecArrowRenderer23D::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TubePass(); });
}

void TPlotRecArrowRenderer23D::Clear() {
  TPlotRecArrowRenderer13D::Clear();
  // A list left standing would go on drawing arrows that are no longer held.
  DeleteList(FCallListNormal);
}

// --- 3D, mode 3 -----------------------------------------------------------------------------

void TPlotRecArrowRenderer33D::BuildBuffers() { BuildArrays(); }

// FCount is left alone on purpose of the draws: BuildArrays still takes the arrays as built, and
// DrawArrows still knows how many corners the buffers hold.
void TPlotRecArrowRenderer33D::ReleaseArrays() {
  // Swapped with empty vectors, so that the storage goes too (assigning {} keeps it).
  std::vector<float>().swap(FVectors);
  std::vector<float>().swap(FNormals);
}

void TPlotRecArrowRenderer33D::BuildArrays() {
  using namespace arrow_renderer;
  // FCount is set only at the very end, so a build that fails with an exception does not count as
  // done and is tried again.
  if (FCount != 0) return;
  const std::int32_t n = PlotRecList().Count();
  const std::int32_t circle = std::max(PrimitiveQuadricPrecision(), 0);
  // The arrays' size in 32 bits, as counted when the arrays are drawn.
  const std::int32_t perArrow = CheckedMul(kArrowFloatsPerSegment, circle);
  // With 12 segments an arrow takes 540 floats, so about 3.9 million arrows still fit. The corner
  // count in DrawArrows is a third of this product and therefore cannot overflow once this one has
  // passed.
  const std::int32_t floats = CheckedMul(perArrow, n);
  FCircleSize = circle;
  // Zeros make every skipped arrow a set of triangles without area, so slot k belongs to record k
  // whatever was skipped before it.
  FVectors.assign(static_cast<std::size_t>(floats), 0.0F);
  FNormals.assign(static_cast<std::size_t>(floats), 0.0F);
  const double D = SymbolDrawFactor();
  for (std::int32_t k = 0; k < n; ++k) {
    const TPlotRecArrow* arrow = Arrow(k);
    if (arrow == nullptr || !Drawable(*arrow)) continue;
    const TArrowShape shape = ArrowShape(*arrow, D, arrow->IndependentRadius());
    if (!(shape.Length > 0) || !std::isfinite(shape.Length)) continue;
    const TQvxPointRec& S = shape.Start;
    const TQvxPointRec shaftEnd = S + Scaled(shape.Vector, shape.HeadStart + kShaftOverlap);
    const TQvxPointRec headBase = S + Scaled(shape.Vector, shape.HeadStart);
    const TQvxPointRec tip = S + shape.Vector;
    // With 12 segments the slot of arrow 2 starts at float 1080 and its head 324 floats later, at
    // 1404.
    const std::size_t at = static_cast<std::size_t>(perArrow) * static_cast<std::size_t>(k);
    const std::size_t head = at + static_cast<std::size_t>(kShaftFloatsPerSegment) * static_cast<std::size_t>(circle);
    // An inactive shaft or head is written with radius 0 instead of being left out, which keeps
    // the slot size the same for all arrows.
    AddCylinder(FVectors.data() + at, FNormals.data() + at, circle, S, shaftEnd,
                arrow->LineActive() ? shape.ShaftRadius : 0);
    AddCone(FVectors.data() + head, FNormals.data() + head, circle, tip, headBase,
            arrow->ArrowHeadActive() ? shape.HeadRadius : 0);
  }
  FCount = n;
}

// Names of 0 draw from the client vectors, which must then still be filled; after ReleaseArrays
// only the buffers hold the data. Two arrows of 12 segments make 15 × 2 × 12 = 360 corners.
void TPlotRecArrowRenderer33D::DrawArrows(std::uint32_t AVertexBuffer, std::uint32_t ANormalBuffer) {
  using namespace arrow_renderer;
  const TPlotRecArrow* first = Arrow(0);
  if (first == nullptr || FCount == 0) return;
  // The whole run in the first arrow's colour and state.
  ApplyPlotRecState(first);
  SetGLColor(first->Color(), first->GetIsTransparent());
  // The corners the arrays were built for, also when arrows were added since.
  DrawTriangleRun(AVertexBuffer, FVectors.data(), ANormalBuffer, FNormals.data(),
                  kCornersPerSegment * FCount * FCircleSize);
}

void TPlotRecArrowRenderer33D::RenderNormal() {
  BuildBuffers();
  DrawArrows(0, 0);
}

void TPlotRecArrowRenderer33D::Clear() {
  TPlotRecArrowRenderer13D::Clear();
  ReleaseArrays();
  // Without this reset BuildArrays would return at once and the emptied arrays would never be
  // filled again.
  FCount = 0;
}

// --- 3D, mode 4 -----------------------------------------------------------------------------

void TPlotRecArrowRenderer43D::RenderNormal() {
  // The qualified call is needed: a plain RenderNormal would be this override again and recurse.
  // OpenGL reads client arrays while a list is being recorded, so later changes to the vectors do
  // not reach it.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecArrowRenderer33D::RenderNormal(); });
}

void TPlotRecArrowRenderer43D::Clear() {
  TPlotRecArrowRenderer33D::Clear();
  DeleteList(FCallListNormal);
}

// --- 3D, mode 5 -----------------------------------------------------------------------------

void TPlotRecArrowRenderer53D::BuildBuffers() {
  BuildArrays();
  // The vertex buffer's name stands for both buffers. On later calls the client vectors are
  // already empty, and this check keeps them from being uploaded over the filled buffers.
  if (FVBOVertex != 0 || FCount == 0) return;
  FillBuffer(FVBOVertex, FVectors.data(), FVectors.size() * sizeof(float));
  FillBuffer(FVBONormal, FNormals.data(), FNormals.size() * sizeof(float));
  // The buffers hold what the draws read: the client copies go, the count of arrows stays.
  ReleaseArrays();
}

void TPlotRecArrowRenderer53D::RenderNormal() {
  if (!HasBufferObjects()) {
    TPlotRecArrowRenderer33D::RenderNormal();
    return;
  }
  BuildBuffers();
  DrawArrows(FVBOVertex, FVBONormal);
}

// Count and buffers go together: with the vertex buffer's name left standing, the next
// BuildBuffers would upload nothing and the old arrows would be drawn.
void TPlotRecArrowRenderer53D::Clear() {
  TPlotRecArrowRenderer33D::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
}

// --- 2D -------------------------------------------------------------------------------------

const TPlotRecArrow* TPlotRecArrowRenderer12D::Arrow(int Index) const {
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<const TPlotRecArrow*>(PlotRecList()[Index]);
}

void TPlotRecArrowRenderer12D::DrawArrow(const TPlotRecArrow& AArrow) {
  using namespace arrow_renderer;
  if (!Drawable(AArrow)) return;
  // Without render settings the resolution is taken as 96, which limits the width to 4.
  const std::int32_t resolution = OpenGLRenderSettings() != nullptr ? OpenGLRenderSettings()->FontResolution()
                                                                    : static_cast<std::int32_t>(kReferenceResolution);
  glLineWidth(
      static_cast<GLfloat>(PlaneArrowWidth(AArrow, ScreenFactor(), PixelSize(), SymbolDrawFactor(), resolution)));
  const TQvxPointRec S = AArrow.StartPoint();
  const TQvxPointRec V = AArrow.EndPoint() - S;
  const double L = V.Length();
  // The line ends at 0.8 of the vector and the head's back edge lies at 0.99 - 0.2 = 0.79, so the
  // two overlap slightly and leave no gap.
  if (AArrow.LineActive()) DrawLineSegment(S, S + Scaled(V, kPlaneLineEnd));
  // Of zero length the head has no direction.
  if (AArrow.ArrowHeadActive() && L > 0) {
    const TQvxPointRec U = Scaled(V, 1 / L);
    // For an arrow from (0, 0) to (10, 0), a is 2, b is 0.8 and the tip Q is (9.9, 0); the back
    // corners are (7.9, 0.8) and (7.9, -0.8), offset along the perpendicular (-U.Y, U.X).
    const double a = kPlaneHeadLength * L, b = kPlaneHeadWidth * a;
    const TQvxPointRec Q = S + Scaled(V, kPlaneTip);
    glBegin(GL_TRIANGLES);
    glVertex3d(Q.X, Q.Y, 0);
    glVertex3d(Q.X - a * U.X - b * U.Y, Q.Y - a * U.Y + b * U.X, 0);
    glVertex3d(Q.X - a * U.X + b * U.Y, Q.Y - a * U.Y - b * U.X, 0);
    glEnd();
  }
  CheckGLError("DrawArrow");
}

void TPlotRecArrowRenderer12D::LinePass() {
  glDisable(GL_LIGHTING);
  // The destructor turns lighting on again however the pass ends, also after an exception, and
  // whether or not it was on before.
  struct TLightingBack {
    ~TLightingBack() { glEnable(GL_LIGHTING); }
  } lightingBack;
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecArrow* arrow = Arrow(i);
    if (arrow == nullptr) continue;
    ApplyPlotRecState(arrow);
    SetGLColor(arrow->Color(), arrow->GetIsTransparent());
    // 2D arrows always blend.
    OpenGLRuntimeSettings().SetBlend(true);
    DrawArrow(*arrow);
  }
}

void TPlotRecArrowRenderer12D::PickPass(bool FirstTime) {
  const TEnableBitsScope enableBits(OpenGLRuntimeSettings());
  // Lighting would alter the pick colours, and they must reach the pixels unchanged to be read
  // back as keys.
  glDisable(GL_LIGHTING);
  // Keys count the pickable arrows, so that they run 0, 1, 2 … as the pick colours are registered.
  std::int32_t key = 0;
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecArrow* arrow = Arrow(i);
    // A skipped arrow uses up no key: of three arrows whose second has no element side, the first
    // gets key 0 and the third key 1.
    if (arrow == nullptr || arrow->ElemSide() == nullptr) continue;
    SetPickColor(FirstTime, PlotRecList()[i], key++);
    DrawArrow(*arrow);
  }
}

void TPlotRecArrowRenderer22D::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { LinePass(); });
}

void TPlotRecArrowRenderer22D::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  // The pass runs only while the list is being recorded, and the colours must be registered then,
  // hence true instead of FirstTime.
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this] { PickPass(true); });
}

void TPlotRecArrowRenderer22D::Clear() {
  TPlotRecArrowRenderer12D::Clear();
  DeleteList(FCallListNormal);
}

// Only the pick list depends on the registered colours, so the normal list is kept.
void TPlotRecArrowRenderer22D::ClearSelection() {
  TPlotRecArrowRenderer12D::ClearSelection();
  DeleteList(FCallListSelect);
}

}  // namespace qvx
