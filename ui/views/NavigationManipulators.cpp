/*
 * Turns mouse and key events into camera moves and zooms. TManipulatorNavigation carries the
 * drags: presses, moves and key events work out the action afresh from the button, the shift state
 * and the settings, while subclasses supply the plain action and the key mapping. Lower render
 * quality set on the press lasts until the release restores it and asks for an update. The zoom
 * window shows its rectangle while the left button is held and applies the zoom on release; zoom
 * out and zoom reset do their work in Activate and finish at once.
 */
#include "ui/views/NavigationManipulators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Poly.h"
#include "core/Translate.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/CameraInputHandler.h"
#include "visualization/core/ManipulatorSettings.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/rendering/Renderer.h"

namespace qvx {

namespace navigation_manipulators {

// Read on each call, so a changed setting counts from the next event; without settings the plain
// action is to pan.
bool PanDefault() {
  const TManipulatorSettings* settings = ManipulatorSettings();
  return settings ? settings->PanDefault() : true;
}

bool MiddleMouseInvertMan() {
  const TManipulatorSettings* settings = ManipulatorSettings();
  return settings ? settings->MiddleMouseInvertMan() : false;
}

// daNone would give daPan here, so NavigationAction needs a plain action that is daPan or
// daRotate.
TDragAction Other(TDragAction AAction) {
  return AAction == TDragAction::daPan ? TDragAction::daRotate : TDragAction::daPan;
}

// Calls RaiseIntOverflow when the difference leaves the 32-bit range, as 2147483647 minus -1 does,
// instead of passing on a wrapped distance.
std::int32_t CheckedSub(std::int32_t A, std::int32_t B) {
  std::int32_t result;
  if (__builtin_sub_overflow(A, B, &result)) RaiseIntOverflow();
  return result;
}

std::int32_t Sign(std::int32_t AValue) { return (AValue > 0) - (AValue < 0); }

}  // namespace navigation_manipulators

using namespace navigation_manipulators;

TDragAction NavigationAction(TDragAction APlain, TManMouseButton AButton, TShiftState AShift,
                             bool AMiddleMouseInvertMan) {
  if (AButton != TManMouseButton::mmbLeft && AButton != TManMouseButton::mmbMiddle) return TDragAction::daNone;
  // The inverted middle button skips the Ctrl test, so it gives the switched action with or
  // without Ctrl.
  if (AMiddleMouseInvertMan && AButton == TManMouseButton::mmbMiddle) return Other(APlain);
  // The set must equal {ssCtrl}: with a plain action of daPan, Ctrl alone gives daRotate, but Ctrl
  // with Shift stays daPan.
  const bool ctrlOnly = AShift == TShiftState{TShiftStateItem::ssCtrl};
  return ctrlOnly ? Other(APlain) : APlain;
}

// --- the shared drag handling --------------------------------------------------------------------

bool TManipulatorNavigation::Is3DProject() const { return VisualizationData() && VisualizationData()->Is3D(); }

void TManipulatorNavigation::SetRenderQuality(bool ALower) const {
  if (!VisualizationData()) return;
  if (TRenderer_Abstract* renderer = VisualizationData()->Renderer())
    if (TOpenGLRenderSettings* settings = renderer->RenderSettings())
      settings->SetQuality(ALower ? TRenderQuality::rqLower : TRenderQuality::rqNormal);
}

TDragAction TManipulatorNavigation::CurrentAction() const {
  return NavigationAction(PlainAction(), FMouseButton, FShiftState, MiddleMouseInvertMan());
}

void TManipulatorNavigation::UpdateCursor() {
  const TDragAction action = CurrentAction();
  // daNone leaves the cursor alone; MouseUp is what puts the default one back.
  if (action == TDragAction::daNone) return;
  std::int16_t cursor = action == TDragAction::daPan ? kPanCursor : kRotateCursor;
  if (action == TDragAction::daRotate && PanCursorFor2DRotation() && !Is3DProject()) cursor = kPanCursor;
  TManipulatorScreen_Abstract& screen = ManipulatorScreen();
  if (SetsCursorOnlyOnChange() && screen.GetCursor() == cursor) return;
  screen.SetCursor(cursor);
}

void TManipulatorNavigation::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  // CurrentAction works from FMouseButton and FShiftState, so the inherited MouseDown has to run
  // before it is asked.
  TManipulatorUserIO::MouseDown(Button, Shift, X, Y);
  // A drag that turns or moves the camera is followed by simplified frames; the release draws the full one.
  if (CurrentAction() != TDragAction::daNone) SetRenderQuality(true);
  UpdateCursor();
}

void TManipulatorNavigation::MouseMove(std::int32_t X, std::int32_t Y) {
  // Ctrl pressed or released mid-drag switches the action at once.
  if (ManipulatorScreen().IsControlKeyDown()) FShiftState.Include(TShiftStateItem::ssCtrl);
  else FShiftState.Exclude(TShiftStateItem::ssCtrl);
  const TDragAction action = CurrentAction();
  if (action != TDragAction::daNone) {
    // Distances are measured from FPreviousMousePos before the inherited MouseMove gets the new
    // position; going from (10, 10) to (14, 7) gives 4 and -3.
    const std::int32_t dx = CheckedSub(X, FPreviousMousePos.X);
    const std::int32_t dy = CheckedSub(Y, FPreviousMousePos.Y);
    if (action == TDragAction::daPan) PanByPixels(dx, dy);
    else RotateByPixels(dx, dy);
  }
  TManipulatorUserIO::MouseMove(X, Y);
}

void TManipulatorNavigation::MouseUp(std::int32_t X, std::int32_t Y) {
  TManipulatorUserIO::MouseUp(X, Y);
  // Quality goes back to normal before DoUpdate, so that the update draws a full frame. This
  // happens for every button, which also covers TManipulatorPan, whose press lowers the quality
  // unconditionally.
  SetRenderQuality(false);
  ManipulatorScreen().SetCursor(static_cast<std::int16_t>(DefaultCursor()));
  DoUpdate();
}

void TManipulatorNavigation::KeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift) {
  if (TPlotWorld* world = PlotWorld()) {
    // Comes before the key reaches the camera, so the zoom that is backed up is the one from
    // before the move.
    world->BackupZoom();
    world->InputHandler().KeyDown(Sender, Key, KeyShift(Shift));
    if (world->Changed()) DoCameraChanged();
  }
  // Keeps the keys really held, not the KeyShift mapping given to the camera, because
  // CurrentAction judges drags by this state.
  FShiftState = Shift;
  UpdateCursor();
}

void TManipulatorNavigation::KeyUp(TObject*, TVirtualKey&, TShiftState Shift) {
  FShiftState = Shift;
  UpdateCursor();
}

// --- rotate, pan, pan-rotate ---------------------------------------------------------------------

std::string TManipulatorRotate::GetHintDescription() const { return TranslateText("Rotate camera"); }

std::string TManipulatorPan::GetHintDescription() const { return TranslateText("Pan camera"); }

// Goes past the TManipulatorNavigation version straight to TManipulatorUserIO, so quality drops
// for any button, even one for which CurrentAction gives daNone.
void TManipulatorPan::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  TManipulatorUserIO::MouseDown(Button, Shift, X, Y);
  SetRenderQuality(true);
  UpdateCursor();
}

// Flips Ctrl and keeps the other keys: an empty state becomes Ctrl, and Ctrl with Shift becomes
// Shift. A plain arrow key thus reaches the camera as Ctrl plus arrow.
TShiftState TManipulatorPan::KeyShift(TShiftState AShift) const {
  if (AShift.Contains(TShiftStateItem::ssCtrl)) AShift.Exclude(TShiftStateItem::ssCtrl);
  else AShift.Include(TShiftStateItem::ssCtrl);
  return AShift;
}

void TManipulatorPan2D::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  // Handing on mmbLeft keeps the middle button out of the MiddleMouseInvertMan rule in
  // NavigationAction.
  const TManMouseButton button = Button == TManMouseButton::mmbMiddle ? TManMouseButton::mmbLeft : Button;
  TManipulatorPan::MouseDown(button, Shift, X, Y);
  // Replaces the cursor chosen by UpdateCursor, which would be the rotate one when Ctrl alone is
  // held.
  if (button == TManMouseButton::mmbLeft) ManipulatorScreen().SetCursor(kPanCursor);
}

TDragAction TManipulatorPanRotate::PlainAction() const {
  return PanDefault() ? TDragAction::daPan : TDragAction::daRotate;
}

TShiftState TManipulatorPanRotate::KeyShift(TShiftState AShift) const {
  // Only when plain drags pan is Ctrl flipped; when they rotate, the keys pass unchanged.
  if (!PanDefault()) return AShift;
  if (AShift.Contains(TShiftStateItem::ssCtrl)) AShift.Exclude(TShiftStateItem::ssCtrl);
  else AShift.Include(TShiftStateItem::ssCtrl);
  return AShift;
}

// --- zoom ----------------------------------------------------------------------------------------

TRect ZoomWindowRect(TManPoint AStart, std::int32_t X, std::int32_t Y, std::int32_t AWidth, std::int32_t AHeight) {
  std::int64_t dx = std::llabs(static_cast<std::int64_t>(X) - AStart.X);
  std::int64_t dy = std::llabs(static_cast<std::int64_t>(Y) - AStart.Y);
  // A drag without width or height is not widened and stays a line or a point. The test also keeps
  // a zero AWidth or AHeight from becoming a divisor.
  if (dx > 0 && dy > 0 && AWidth > 0 && AHeight > 0) {
    // Cross-multiplying compares the two aspect ratios without dividing, and the side that is too
    // short grows. In an 800 x 600 drawing, a drag of 200 x 50 compares 120000 with 40000, so dy
    // becomes 150; a drag of 30 x 60 compares 18000 with 48000, so dx becomes 80.
    if (dx * AHeight > dy * AWidth)
      dy = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(dx) * AHeight / AWidth));
    else dx = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(dy) * AWidth / AHeight));
  }
  // Sign keeps the drag's direction, and the grown side may leave the drawing: from (100, 100) to
  // (300, 50) in 800 x 600, the end is (300, -50).
  const std::int64_t endX = AStart.X + Sign(X - AStart.X) * dx;
  const std::int64_t endY = AStart.Y + Sign(Y - AStart.Y) * dy;
  const auto clamp = [](std::int64_t AValue) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(AValue, INT32_MIN, INT32_MAX));
  };
  // Orders the edges so that Left <= Right and Top <= Bottom whichever way the drag went; the drag
  // above gives {100, -50, 300, 100}.
  return {clamp(std::min<std::int64_t>(AStart.X, endX)), clamp(std::min<std::int64_t>(AStart.Y, endY)),
          clamp(std::max<std::int64_t>(AStart.X, endX)), clamp(std::max<std::int64_t>(AStart.Y, endY))};
}

std::string TManipulatorZoomWindow::GetHintDescription() const { return TranslateText("Zoom in"); }

TRect TManipulatorZoomWindow::GetZoomRect(std::int32_t X, std::int32_t Y) const {
  return ZoomWindowRect(FStartMousePos, X, Y, DrawingWidth(), DrawingHeight());
}

void TManipulatorZoomWindow::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  TManipulatorUserIO::MouseDown(Button, Shift, X, Y);
  if (Button == TManMouseButton::mmbLeft) ManipulatorScreen().SetCursor(kZoomCursor);
}

void TManipulatorZoomWindow::MouseMove(std::int32_t X, std::int32_t Y) {
  TManipulatorUserIO::MouseMove(X, Y);
  // The view redraws the rectangle.
  if (FMouseButton == TManMouseButton::mmbLeft) DoCameraChanged();
}

void TManipulatorZoomWindow::Paint() {
  // Paint gets no mouse position, so the rectangle ends at FPreviousMousePos.
  if (FMouseButton == TManMouseButton::mmbLeft) DrawZoomRect(GetZoomRect(FPreviousMousePos.X, FPreviousMousePos.Y));
}

void TManipulatorZoomWindow::DrawZoomRect(const TRect& ARect) {
  TVisualizationData* view = VisualizationData();
  if (!view || !view->PlotData()) return;
  // The mapping from client to world points is called on TRenderer, so with another kind of
  // renderer no rectangle is drawn.
  auto* renderer = dynamic_cast<TRenderer*>(view->Renderer());
  if (!renderer) return;
  // The corners run round the rectangle in order; swapping two neighbours would make the outline
  // cross itself.
  const TQvxPointRec corners[4] = {
      renderer->ClientToWorldNoHit(ARect.Left, ARect.Top), renderer->ClientToWorldNoHit(ARect.Right, ARect.Top),
      renderer->ClientToWorldNoHit(ARect.Right, ARect.Bottom), renderer->ClientToWorldNoHit(ARect.Left, ARect.Bottom)};
  TPlotData& plotData = *view->PlotData();
  TPoly poly;
  for (const TQvxPointRec& corner : corners) poly.Add(corner);
  plotData.AddPolyLine(poly, kZoomRectColor, TPenStyle::psSolid, TPlotRecLayer::layerInteraction);
  plotData.AddQuad(corners[0], corners[1], corners[2], corners[3], kZoomRectColor, TPlotRecLayer::layerInteraction);
  // Over the model: nothing of the interaction layer is hidden by depth.
  TPlotRecLayerList& layer = plotData.GetPlotElementList(TPlotRecLayer::layerInteraction);
  // Runs over the whole layer, so elements that were already there lose their depth flags too.
  for (std::int32_t i = 0; i < layer.Count(); ++i) {
    layer.Items(i)->SetIsDepthSensitive(false);
    layer.Items(i)->SetIsDepthLeading(false);
  }
}

void TManipulatorZoomWindow::MouseUp(std::int32_t X, std::int32_t Y) {
  ManipulatorScreen().SetCursor(static_cast<std::int16_t>(DefaultCursor()));
  TPlotWorld* world = PlotWorld();
  // A release of another button, or one without a plot world, applies no zoom and does not call
  // DoFinished.
  if (FMouseButton != TManMouseButton::mmbLeft || !world) {
    TManipulatorUserIO::MouseUp(X, Y);
    return;
  }
  DrawZoomRect(GetZoomRect(FPreviousMousePos.X, FPreviousMousePos.Y));
  // The zoom uses the release position, which may differ from the FPreviousMousePos used for the
  // rectangle just drawn.
  const TRect zoom = GetZoomRect(X, Y);
  // Has to precede ApplyZoom, so that the zoom backed up is the old one.
  world->BackupZoom();
  world->ApplyZoom(zoom, {0, 0, DrawingWidth(), DrawingHeight()});
  TManipulatorUserIO::MouseUp(X, Y);
  DoCameraChanged();
  DoFinished();
}

std::string TManipulatorZoomOut::GetHintDescription() const { return TranslateText("Zoom out"); }

// With no plot world there is no zoom to go back to, but DoCameraChanged and DoFinished still run.
void TManipulatorZoomOut::Activate() {
  if (TPlotWorld* world = PlotWorld()) world->ZoomPrevious();
  DoCameraChanged();
  DoFinished();
}

std::string TManipulatorZoomReset::GetHintDescription() const { return TranslateText("Reset view"); }

void TManipulatorZoomReset::Activate() {
  if (TPlotWorld* world = PlotWorld()) world->ResetZoom();
  DoCameraChanged();
  DoFinished();
}

}  // namespace qvx
