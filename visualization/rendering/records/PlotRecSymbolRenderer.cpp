/*
 * Draws single symbol records by walking the held record list, finding each record's class with a
 * dynamic cast and handing it to the Draw method for that class. The shape methods build their
 * geometry from the record's position and one length, mostly SymbolSize, multiplied by the shares
 * listed at the top. The normal pass runs ShapePass and then LabelPass, while picking runs
 * PickPass, which reuses the same shape methods under pick colours. The display-list renderer
 * wraps ShapePass and PickPass in compiled lists and keeps LabelPass outside them. The renderer of
 * selected symbols has one loop of its own that draws shape and label together under a polygon
 * offset.
 */
#include "visualization/rendering/records/PlotRecSymbolRenderer.h"

#include <GL/gl.h>

#include <typeinfo>

#include <array>

#include "visualization/core/PlotRecSymbols.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/SymbolShapes.h"

namespace qvx {

namespace plot_rec_symbol_renderer {

using namespace record_gl;

// Shares of the symbol size s (the stress points' of the draw factor).
constexpr double kNodeRadius = 0.5;
constexpr double kPipeRadius = 0.25;
constexpr double kPointSupportHalf = 0.75;
constexpr double kStressPointHalf = 0.5;
constexpr double kAnchorLength = 4;
constexpr double kAnchorCrossbar = 2;
constexpr double kAnchorRadius = 0.25;
constexpr double kConeRadius = 0.3;
// A fixity line lies 0.6 s from the fixed point and reaches 0.95 s to either side, so it is 1.9 s
// long.
constexpr double kFixityLineOffset = 0.6;
constexpr double kFixityLineHalf = 0.95;
constexpr double kRotationSquareHalf = 1.2;
constexpr float kRotationSquareWidth = 1.5F;
constexpr double kLeaderLength = 3;
constexpr double kLabelLift = 0.5;
// Cylinders closed with flat disks at both ends.
constexpr std::uint8_t kClosed = 1;
constexpr std::int32_t kStandsOn = 1;
constexpr std::int32_t kCentredOn = 2;
TQvxPointRec Scaled(const TQvxPointRec& P, double AFactor) { return TQvxPointRec::MultiplyBy(P, AFactor); }
TQvxPointRec PositionOf(const TPlotRecSymbol& ASymbol) { return ASymbol.Position().AsQvxPointRec(); }

// Yields null when the record is of another class, but also matches descendants. Where one class
// derives from another, the derived class must therefore be tested first.
template <class T>
const T* As(const TPlotRec* ARecord) {
  return dynamic_cast<const T*>(ARecord);
}

}  // namespace plot_rec_symbol_renderer

using namespace record_gl;
namespace symbol_renderer = plot_rec_symbol_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

bool TPlotRecSymbolRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  // Exactly the class: a descendant gets a renderer of its own.
  if (PlotRecList().Count() == 0 || PlotRec == nullptr) return false;
  // typeid of a dereferenced pointer gives the run-time class, and it throws on a null pointer,
  // hence the null test before it. An empty renderer has no first record to compare with and
  // accepts nothing.
  const TPlotRec& first = *PlotRecList()[0];
  return typeid(*PlotRec) == typeid(first);
}

// With a relative size of 2 and a draw factor of 0.5, s is 1: a node becomes a sphere of radius
// 0.5 and a point support an octahedron of half diagonal 0.75.
double TPlotRecSymbolRenderer1::SymbolSize(const TPlotRecSymbol& ASymbol) const {
  return ASymbol.RelativeSize() * SymbolDrawFactor();
}

void TPlotRecSymbolRenderer1::RenderNormal() {
  ShapePass();
  LabelPass();
}

void TPlotRecSymbolRenderer1::ShapePass() {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRec* record = PlotRecList()[i];
    ApplyPlotRecState(record);
    SetGLColor(record->Color(), record->GetIsTransparent());
    // Pipe symbols are node symbols too (DrawPipeSymbol takes one as a node), so this test has to
    // stay ahead of the node test, or pipes would be drawn as spheres. A record that matches no
    // branch draws nothing.
    if (const auto* pipe = symbol_renderer::As<TPlotRecSymbolPipe>(record)) DrawPipeSymbol(*pipe);
    else if (const auto* stressPoint = symbol_renderer::As<TPlotRecSymbolStressPoint>(record))
      DrawStressPoint(*stressPoint);
    else if (const auto* anchor = symbol_renderer::As<TPlotRecSymbolAnchor>(record)) DrawAnchor(*anchor);
    else if (const auto* support = symbol_renderer::As<TPlotRecSymbolPointSupport>(record)) DrawPointSupport(*support);
    else if (const auto* node = symbol_renderer::As<TPlotRecSymbolNode>(record)) DrawNode(*node);
    else if (const auto* fixation = symbol_renderer::As<TPlotRecSymbolFixation>(record)) DrawFixation(*fixation);
    else if (const auto* rotation = symbol_renderer::As<TPlotRecSymbolRotationFixation>(record))
      DrawRotationFixation(*rotation);
  }
}

// Pipes are passed over first because they would otherwise match the node test below and get a
// node label. Fixities and rotation fixities match no branch and stay without text.
void TPlotRecSymbolRenderer1::LabelPass(bool AQuick) {
  // The loop leaves a record only by continue, so the batch opened here reaches its
  // EndBitmapTextBatch. A return inside the loop would leave it open.
  BeginBitmapTextBatch();
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRec* record = PlotRecList()[i];
    if (symbol_renderer::As<TPlotRecSymbolPipe>(record) != nullptr ||
        symbol_renderer::As<TPlotRecSymbolAnchor>(record) != nullptr)
      continue;
    if (const auto* support = symbol_renderer::As<TPlotRecSymbolPointSupport>(record)) {
      DrawPointSupportLabel(*support);
      continue;
    }
    // Point supports are dealt with above this line because the quick pass labels them as well;
    // everything below belongs to the full pass only.
    if (AQuick) continue;
    if (const auto* stressPoint = symbol_renderer::As<TPlotRecSymbolStressPoint>(record))
      DrawStressPointLabel(*stressPoint);
    else if (const auto* node = symbol_renderer::As<TPlotRecSymbolNode>(record)) DrawNodeLabel(*node);
  }
  EndBitmapTextBatch();
}

void TPlotRecSymbolRenderer1::RenderQuick() {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRec* record = PlotRecList()[i];
    ApplyPlotRecState(record);
    SetGLColor(record->Color(), record->GetIsTransparent());
    if (const auto* anchor = symbol_renderer::As<TPlotRecSymbolAnchor>(record)) DrawAnchor(*anchor);
    else if (const auto* support = symbol_renderer::As<TPlotRecSymbolPointSupport>(record)) DrawPointSupport(*support);
  }
  LabelPass(true);
}

// The key rises only when a record is drawn, so the keys have no gaps: of three node symbols whose
// second has no node, the first gets 0 and the third gets 1. Counting starts at 0 in each pass, so
// keys repeat from pass to pass as long as the list, its order and the presence of nodes stay the
// same.
void TPlotRecSymbolRenderer1::PickPass(bool FirstTime) {
  std::int32_t key = 0;
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    TPlotRec* record = PlotRecList()[i];
    // As in ShapePass, the pipe test must precede the node test. Here a pipe taken for a node
    // would also be left out when it has no node.
    if (const auto* pipe = symbol_renderer::As<TPlotRecSymbolPipe>(record)) {
      SetPickColor(FirstTime, record, key++);
      DrawPipeSymbol(*pipe);
    } else if (const auto* stressPoint = symbol_renderer::As<TPlotRecSymbolStressPoint>(record)) {
      SetPickColor(FirstTime, record, key++);
      DrawStressPoint(*stressPoint);
    } else if (const auto* anchor = symbol_renderer::As<TPlotRecSymbolAnchor>(record)) {
      SetPickColor(FirstTime, record, key++);
      DrawAnchor(*anchor);
    } else if (const auto* support = symbol_renderer::As<TPlotRecSymbolPointSupport>(record)) {
      SetPickColor(FirstTime, record, key++);
      DrawPointSupport(*support);
    } else if (const auto* node = symbol_renderer::As<TPlotRecSymbolNode>(record)) {
      // A symbol that stands for no node leads nowhere.
      if (!node->Node()) continue;
      SetPickColor(FirstTime, record, key++);
      DrawNode(*node);
    }
  }
}

void TPlotRecSymbolRenderer1::DrawNode(const TPlotRecSymbolNode& ASymbol) {
  DrawSphere(symbol_renderer::PositionOf(ASymbol), symbol_renderer::kNodeRadius * SymbolSize(ASymbol));
}

// The cylinder is centred on the position and reaches s along the normal to both sides. For a unit
// normal and s = 2 it is 4 long with a radius of 0.5.
void TPlotRecSymbolRenderer1::DrawPipeSymbol(const TPlotRecSymbolNode& ASymbol) {
  const double s = SymbolSize(ASymbol);
  const TQvxPointRec P = symbol_renderer::PositionOf(ASymbol),
                     N = symbol_renderer::Scaled(ASymbol.Normal().AsQvxPointRec(), s);
  DrawCylinder(P + N, P - N, symbol_renderer::kPipeRadius * s, symbol_renderer::kClosed);
}

void TPlotRecSymbolRenderer1::DrawStressPoint(const TPlotRecSymbolStressPoint& ASymbol) {
  // The draw factor alone: every stress point has one size.
  const double half = symbol_renderer::kStressPointHalf * SymbolDrawFactor();
  if (Is3D()) symbol_shapes::DrawOctahedron(symbol_renderer::PositionOf(ASymbol), half);
  else symbol_shapes::DrawUpperOctahedron(symbol_renderer::PositionOf(ASymbol), half);
}

// Draws the whole octahedron in 2D and 3D views alike, unlike DrawStressPoint.
void TPlotRecSymbolRenderer1::DrawPointSupport(const TPlotRecSymbolPointSupport& ASymbol) {
  symbol_shapes::DrawOctahedron(symbol_renderer::PositionOf(ASymbol),
                                symbol_renderer::kPointSupportHalf * SymbolSize(ASymbol));
}

// The shaft runs from the position to E, 4 s along the normal, and the crossbar is centred on E.
// With P at the origin, N = (1, 0, 0) and s = 1, E is (4, 0, 0), T is (0, -2, 0) and the bar spans
// (4, -2, 0) to (4, 2, 0). T is at right angles to N, and its length follows the horizontal part
// of N: for N = (0.6, 0, 0.8) each half is 1.2 s long instead of 2 s.
void TPlotRecSymbolRenderer1::DrawAnchor(const TPlotRecSymbolAnchor& ASymbol) {
  const double s = SymbolSize(ASymbol);
  const TQvxPointRec P = symbol_renderer::PositionOf(ASymbol), N = ASymbol.Normal().AsQvxPointRec();
  const TQvxPointRec E = P + symbol_renderer::Scaled(N, symbol_renderer::kAnchorLength * s);
  DrawCylinder(P, E, symbol_renderer::kAnchorRadius * s, symbol_renderer::kClosed);
  // The crossbar lies parallel to the XY plane: of length 0 (two flat disks) for a shaft along z.
  const TQvxPointRec T = symbol_renderer::Scaled(TQvxPointRec(N.Y, -N.X, 0), symbol_renderer::kAnchorCrossbar * s);
  DrawCylinder(E + T, E, symbol_renderer::kAnchorRadius * s, symbol_renderer::kClosed);
  DrawCylinder(E - T, E, symbol_renderer::kAnchorRadius * s, symbol_renderer::kClosed);
}

// The cone lies on the side ADirection points to, with its base at distance s. ADirection is
// expected to be a unit vector: a longer one would stretch the height but not the base radius of
// 0.3 s.
void TPlotRecSymbolRenderer1::DrawFixityCone(const TPlotRecSymbol& ASymbol, const TQvxPointRec& ADirection) {
  const double s = SymbolSize(ASymbol);
  const TQvxPointRec P = symbol_renderer::PositionOf(ASymbol);
  // Radius 0 at the fixed point: only the far end gets a disk.
  DrawCylinder(P, P + symbol_renderer::Scaled(ADirection, s), 0, symbol_renderer::kConeRadius * s,
               symbol_renderer::kClosed);
}

void TPlotRecSymbolRenderer1::DrawFixation(const TPlotRecSymbolFixation& ASymbol) {
  const TQvxPointRec x = TQvxPointRec::UnitX(), y = TQvxPointRec::UnitY(), z = TQvxPointRec::UnitZ();
  // Two cones on opposite sides, their tips meeting at the fixed point.
  const auto both = [&](const TQvxPointRec& AAxis) {
    DrawFixityCone(ASymbol, symbol_renderer::Scaled(AAxis, -1));
    DrawFixityCone(ASymbol, AAxis);
  };
  switch (ASymbol.FixityType()) {
    case TFixityType::ftX:
      if (Is3D()) both(x);
      else DrawFixityLines(ASymbol);
      break;
    case TFixityType::ftY:
      if (Is3D()) both(y);
      else DrawFixityLines(ASymbol);
      break;
    case TFixityType::ftZ:
      // Seen along z, a fixity in both z directions has nothing to show in 2D views.
      if (Is3D()) both(z);
      break;
    // The one-sided fixities, those along z included, draw their single cone in 2D and 3D views
    // alike.
    case TFixityType::ftXPos: DrawFixityCone(ASymbol, x); break;
    case TFixityType::ftXNeg: DrawFixityCone(ASymbol, symbol_renderer::Scaled(x, -1)); break;
    case TFixityType::ftYPos: DrawFixityCone(ASymbol, y); break;
    case TFixityType::ftYNeg: DrawFixityCone(ASymbol, symbol_renderer::Scaled(y, -1)); break;
    case TFixityType::ftZPos: DrawFixityCone(ASymbol, z); break;
    case TFixityType::ftZNeg: DrawFixityCone(ASymbol, symbol_renderer::Scaled(z, -1)); break;
  }
}

// ftX gives two lines parallel to y, one on each side of the point; any other type takes the
// second branch and gives lines parallel to x, so callers pass only ftX or ftY. For ftX and s = 10
// the lines stand at x = -6 and x = 6 from the point and run from y = -9.5 to y = 9.5.
void TPlotRecSymbolRenderer1::DrawFixityLines(const TPlotRecSymbolFixation& ASymbol) {
  const double s = SymbolSize(ASymbol);
  const TQvxPointRec P = symbol_renderer::PositionOf(ASymbol);
  const double a = symbol_renderer::kFixityLineOffset * s, b = symbol_renderer::kFixityLineHalf * s;
  // Unlit, so that the lines show the plain colour set below; lighting is switched on again for
  // the shapes that follow.
  glDisable(GL_LIGHTING);
  glLineWidth(1);
  SetGLColor(ASymbol.Color());
  if (ASymbol.FixityType() == TFixityType::ftX) {
    DrawLineSegment(P + TQvxPointRec(a, b, 0), P + TQvxPointRec(a, -b, 0));
    DrawLineSegment(P + TQvxPointRec(-a, b, 0), P + TQvxPointRec(-a, -b, 0));
  } else {
    DrawLineSegment(P + TQvxPointRec(b, a, 0), P + TQvxPointRec(-b, a, 0));
    DrawLineSegment(P + TQvxPointRec(b, -a, 0), P + TQvxPointRec(-b, -a, 0));
  }
  glEnable(GL_LIGHTING);
}

// The square of 2D views has a half side of 1.2 s, the cube of 3D views one of 1 s, both centred
// on the position.
void TPlotRecSymbolRenderer1::DrawRotationFixation(const TPlotRecSymbol& ASymbol) {
  const double s = SymbolSize(ASymbol);
  const TQvxPointRec P = symbol_renderer::PositionOf(ASymbol);
  if (!Is3D()) {
    const double h = symbol_renderer::kRotationSquareHalf * s;
    const TQvxPointRec topLeft = P + TQvxPointRec(-h, h, 0), topRight = P + TQvxPointRec(h, h, 0);
    const TQvxPointRec bottomLeft = P + TQvxPointRec(-h, -h, 0), bottomRight = P + TQvxPointRec(h, -h, 0);
    glDisable(GL_LIGHTING);
    glLineWidth(symbol_renderer::kRotationSquareWidth);
    SetGLColor(ASymbol.Color());
    DrawLineSegment(topLeft, topRight);
    DrawLineSegment(bottomLeft, bottomRight);
    DrawLineSegment(topRight, bottomRight);
    DrawLineSegment(topLeft, bottomLeft);
    glEnable(GL_LIGHTING);
    return;
  }
  // Keeps the cube's edges solid even if a stipple was set before.
  OpenGLRuntimeSettings().SetLineStipple(false);
  glLineWidth(1);
  SetGLColor(ASymbol.Color());
  // Takes cube coordinates from -1 to 1 and turns them into a point around P.
  const auto corner = [&](double AX, double AY, double AZ) { return P + TQvxPointRec(AX * s, AY * s, AZ * s); };
  static constexpr std::array<std::array<double, 2>, 4> kSquare = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  // Each loop fixes two coordinates at a corner of the square and runs the third from -1 to 1,
  // which gives 3 × 4 = 12 edges. For (u, v) = (-1, 1) and s = 2 this loop draws from P + (-2, 2,
  // -2) to P + (-2, 2, 2).
  for (const auto& [u, v] : kSquare) DrawLineSegment(corner(u, v, -1), corner(u, v, 1));  // along z
  for (const auto& [u, v] : kSquare) DrawLineSegment(corner(-1, u, v), corner(1, u, v));  // along x
  for (const auto& [u, v] : kSquare) DrawLineSegment(corner(u, -1, v), corner(u, 1, v));  // along y
}

void TPlotRecSymbolRenderer1::DrawNodeLabel(const TPlotRecSymbolNode& ASymbol) {
  std::string text;
  // A symbol without node is labelled too, with its script or "0".
  if (!symbol_shapes::LabelText(ASymbol, ASymbol.ID(), !ASymbol.Node(), text)) return;
  const double s = SymbolSize(ASymbol);
  const TQvxPointRec P = symbol_renderer::PositionOf(ASymbol);
  // In 3D views the text is placed 3 s away along the normal, well outside the sphere. In 2D views
  // it is lifted by 0.5 s, which is the sphere's radius, so it sits at the top of the disk.
  if (Is3D())
    symbol_shapes::DrawLabel(
        *this, P, P + symbol_renderer::Scaled(ASymbol.Normal().AsQvxPointRec(), symbol_renderer::kLeaderLength * s),
        true, symbol_renderer::kCentredOn, text);
  else
    symbol_shapes::DrawLabel(*this, P, P + TQvxPointRec(0, symbol_renderer::kLabelLift * s, 0), false,
                             symbol_renderer::kStandsOn, text);
}

void TPlotRecSymbolRenderer1::DrawPointSupportLabel(const TPlotRecSymbolPointSupport& ASymbol) {
  std::string text;
  if (!symbol_shapes::LabelText(ASymbol, ASymbol.ID(), false, text)) return;
  const TQvxPointRec P = symbol_renderer::PositionOf(ASymbol);
  // The offset is along +y in both kinds of view. At 3 s it clears the octahedron, whose tip is at
  // 0.75 s.
  symbol_shapes::DrawLabel(*this, P, P + TQvxPointRec(0, symbol_renderer::kLeaderLength * SymbolSize(ASymbol), 0), true,
                           symbol_renderer::kCentredOn, text);
}

void TPlotRecSymbolRenderer1::DrawStressPointLabel(const TPlotRecSymbolStressPoint& ASymbol) {
  std::string text;
  if (!symbol_shapes::LabelText(ASymbol, ASymbol.ID(), false, text)) return;
  const TQvxPointRec P = symbol_renderer::PositionOf(ASymbol);
  // The lift uses the draw factor alone, like the shape: half of it is also the octahedron's half
  // diagonal, so the text sits level with the +y tip. If one of the two shares changes, the other
  // should follow.
  symbol_shapes::DrawLabel(*this, P, P + TQvxPointRec(0, symbol_renderer::kLabelLift * SymbolDrawFactor(), 0), Is3D(),
                           symbol_renderer::kStandsOn, text);
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecSymbolRenderer2::RenderNormal() {
  // A display list keeps the positions, sizes and colours it was recorded with. Changed records
  // therefore show only after Clear has dropped the list.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { ShapePass(); });
  LabelPass();
}

void TPlotRecSymbolRenderer2::RenderSelect(bool FirstTime) {
  // Pick colours are registered while PickPass runs, and replaying a list does not run it. Without
  // dropping the old list, a first pass would register nothing.
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this, FirstTime] { PickPass(FirstTime); });
}

void TPlotRecSymbolRenderer2::Clear() {
  TPlotRecSymbolRenderer1::Clear();
  // Only the list of the normal pass is dropped in this body; the pick list goes in
  // ClearSelection, so either can be rebuilt without the other.
  DeleteList(FCallListNormal);
}

void TPlotRecSymbolRenderer2::ClearSelection() {
  TPlotRecSymbolRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- selected symbols -----------------------------------------------------------------------

void TPlotRecSelectedSymbolRenderer1::RenderNormal() {
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  // A highlight can coincide with the surface of the plain symbol; the offset lets it win the
  // depth comparison instead of flickering through it.
  state.SetPolygonOffset(true);
  state.SetPolygonOffsetValue(kHighlightOffset);
  // One batch spans the whole loop, since shapes and labels alternate here instead of going in two
  // passes.
  BeginBitmapTextBatch();
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRec* record = PlotRecList()[i];
    ApplyPlotRecState(record);
    // Set again for each record, after its state has been applied, so that the offset is on for
    // the draws below whatever that state did to it.
    state.SetPolygonOffset(true);
    SetGLColor(record->Color(), record->GetIsTransparent());
    // Nodes and stress points must be of their selected classes to be drawn here; the plain ones
    // match no branch. Anchors have no such test and are drawn from their ordinary class, without
    // a label.
    if (const auto* stressPoint = symbol_renderer::As<TPlotRecSymbolStressPointSelected>(record)) {
      DrawStressPoint(*stressPoint);
      DrawStressPointLabel(*stressPoint);
    } else if (const auto* node = symbol_renderer::As<TPlotRecSymbolNodeSelected>(record)) {
      DrawNode(*node);
      DrawNodeLabel(*node);
    } else if (const auto* anchor = symbol_renderer::As<TPlotRecSymbolAnchor>(record)) {
      DrawAnchor(*anchor);
    }
  }
  EndBitmapTextBatch();
  // The settings are shared, so an offset left on would also shift what other renderers draw next.
  state.SetPolygonOffset(false);
}

}  // namespace qvx
