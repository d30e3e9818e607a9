/*
 * Turns mouse actions on a result view into a scan line, a cross-section cut, a distance
 * measurement or an interactive ruler. The mouse handlers keep positions and hits, and the Paint
 * methods rebuild the temporary pipes, lines and texts on the interaction layer from them, so the
 * state has to be up to date before DoCameraChanged is called. A completed drawing first hands
 * over its result, through the display manager, FCut or the installed distance handler, and then
 * calls DoFinished. Where a press belongs to the tool, the pan and rotate base class is kept from
 * navigating with it.
 */
#include "ui/views/DrawingManipulators.h"

#include <cmath>
#include <numbers>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "model/datamodel/DataPoint.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/SoilElements.h"
#include "ui/views/SelectionManipulators.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/rendering/Renderer.h"

namespace qvx {

namespace drawing_manipulators {

constexpr TColor kScanlineColor = 0x008000;
constexpr TColor kPolyLineColor = 0x0000FF;
constexpr double kPipeWidth = 1.25;

// A pipe on the interaction layer, drawn over the model.
void AddOverlayPipe(TVisualizationData* AView, const TQvxPointRec& A, const TQvxPointRec& B, TColor AColor) {
  if (!AView || !AView->PlotData()) return;
  if (auto* pipe = AView->PlotData()->AddPipe(A, B, AColor, kPipeWidth, TPlotRecLayer::layerInteraction))
    pipe->SetIsDepthSensitive(false);
}

void AddOverlayText(TVisualizationData* AView, const TQvxPointRec& AAt, const std::string& AText,
                    TAlignment AHorizontal, TVerticalAlignment AVertical) {
  if (!AView || !AView->PlotData()) return;
  if (auto* text =
          AView->PlotData()->AddText(AAt, AText, AHorizontal, AVertical, 0, "Arial", 9, TFontStyles{TFontStyle::fsBold},
                                     0x000000, 0xFFFFFF, false, TPlotRecLayer::layerInteraction))
    text->SetIsDepthSensitive(false);
}

// Translated lines joined as a hint's lines are.
std::string JoinedHint(std::initializer_list<const char*> ALines) {
  std::string text;
  for (const char* line : ALines) {
    if (!text.empty()) text += "\r\n";
    text += TranslateText(line);
  }
  return text;
}

TDistanceInfoShower& Shower() {
  // One handler for all views, empty until SetDistanceInfoShower installs one; the distance tool
  // tests it before the call.
  static TDistanceInfoShower shower;
  return shower;
}

}  // namespace drawing_manipulators

using namespace drawing_manipulators;

// --- scan line -----------------------------------------------------------------------------------

std::string TManipulatorScanline::GetHintDescription() const { return TranslateText("Draw scanline"); }

void TManipulatorScanline::Activate() {
  TManipulatorUserIO::Activate();
  FWorldStartPoint = {};
}

void TManipulatorScanline::DeActivate() {
  TManipulatorUserIO::DeActivate();
  FMouseButton = TManMouseButton::mmbNone;
  DoCameraChanged();
}

void TManipulatorScanline::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  TManipulatorUserIO::MouseDown(Button, Shift, X, Y);
  if (Button != TManMouseButton::mmbLeft) return;
  ManipulatorScreen().SetCursor(kScanlineCursor);
  FWorldStartPoint = ViewClientToWorld(VisualizationData(), X, Y);
}

void TManipulatorScanline::MouseMove(std::int32_t X, std::int32_t Y) {
  TManipulatorUserIO::MouseMove(X, Y);
  if (FMouseButton == TManMouseButton::mmbLeft) DoCameraChanged();
}

void TManipulatorScanline::Paint() {
  if (FMouseButton != TManMouseButton::mmbLeft) return;
  TVisualizationData* view = VisualizationData();
  AddOverlayPipe(view, ViewClientToWorld(view, FStartMousePos.X, FStartMousePos.Y),
                 ViewClientToWorld(view, FPreviousMousePos.X, FPreviousMousePos.Y), kScanlineColor);
}

void TManipulatorScanline::MouseUp(std::int32_t X, std::int32_t Y) {
  ManipulatorScreen().SetCursor(static_cast<std::int16_t>(DefaultCursor()));
  TVisualizationData* view = VisualizationData();
  if (FMouseButton == TManMouseButton::mmbLeft && view && view->DisplayManager()) {
    const TQvxPointRec s = ViewClientToWorld(view, FStartMousePos.X, FStartMousePos.Y);
    const TQvxPointRec e = ViewClientToWorld(view, X, Y);
    // The user scan line runs towards increasing X whichever way it was drawn: a drag from X = 8
    // to X = 3 is stored as 3, then 8. With equal X the start of the drag stays first.
    const bool startFirst = s.X <= e.X;
    const TQvxPointRec& first = startFirst ? s : e;
    const TQvxPointRec& second = startFirst ? e : s;
    TDisplayManager& display = *view->DisplayManager();
    display.UserScanline().Clear();
    display.UserScanline().Add(std::make_unique<TDataPoint>(first.X, first.Y, first.Z, 0, -4));
    display.UserScanline().Add(std::make_unique<TDataPoint>(second.X, second.Y, second.Z, 0, -4));
    display.SetScanLineType(TScanLineType::sltUser);
    if (view->Visualization()) view->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    TManipulatorUserIO::MouseUp(X, Y);
    DoFinished();
    return;
  }
  TManipulatorUserIO::MouseUp(X, Y);
}

// --- polyline ------------------------------------------------------------------------------------

TManipulatorPolyLine::~TManipulatorPolyLine() = default;

void TManipulatorPolyLine::Activate() {
  TManipulatorPanRotate::Activate();
  // The plot world is copied so that panning and rotating while drawing can be undone in
  // DeActivate. Dropping the old copy first matters when there is no plot world now: a copy from
  // an earlier use could otherwise be restored later.
  FBackupPlotWorld.reset();
  if (TPlotWorld* world = PlotWorld()) FBackupPlotWorld = world->Clone(nullptr);
}

void TManipulatorPolyLine::DeActivate() {
  TManipulatorPanRotate::DeActivate();
  FPoints.clear();
  if (TPlotWorld* world = PlotWorld(); world && FBackupPlotWorld) world->Assign(*FBackupPlotWorld);
  DoCameraChanged();
}

// Keeps the larger of the two screen offsets from the last point. With that point at (100, 100), a
// mouse at (180, 130) has dx = -80 and dy = -30, an angle of about 21 degrees, so Y becomes 100;
// at (120, 190) X becomes 100 instead. Exactly 45 degrees gives a vertical segment, and without a
// point nothing changes.
void TManipulatorPolyLine::Snap(std::int32_t& X, std::int32_t& Y) const {
  if (FPoints.empty()) return;
  std::int32_t lx = 0, ly = 0;
  ViewWorldToClient(VisualizationData(), FPoints.back().Point, lx, ly);
  const double dx = static_cast<double>(lx) - X;
  const double dy = static_cast<double>(ly) - Y;
  // dx = 0 gives a vertical segment.
  if (dx != 0 && std::atan(std::abs(dy / dx)) < std::numbers::pi / 4) Y = ly;
  else X = lx;
}

void TManipulatorPolyLine::AddPoint(std::int32_t X, std::int32_t Y) {
  if (FMouseButton != TManMouseButton::mmbLeft) return;
  if (ManipulatorScreen().IsShiftKeyDown()) Snap(X, Y);
  TVisualizationData* view = VisualizationData();
  const TQvxPointRec p = ViewClientToWorld(view, X, Y);
  // Drops a repeat of the last point. When points are made on release too, a plain click calls
  // AddPoint twice at the same place and yields one point, while a drag yields two.
  if (!FPoints.empty() && FPoints.back().Point == p) return;
  FPoints.push_back({p, PickModelRecord(view, X, Y), {static_cast<double>(X), static_cast<double>(Y), 0}});
  if (static_cast<std::int32_t>(FPoints.size()) == FMaxPoints) Finish();
}

void TManipulatorPolyLine::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (FEnableSnapping) {
    // The base class is told of no button, so the press does not navigate. FMouseButton is then
    // set by hand for the left button, because AddPoint, here and on release, ignores any other.
    TManipulatorPanRotate::MouseDown(TManMouseButton::mmbNone, Shift, X, Y);
    if (Button == TManMouseButton::mmbLeft) {
      FMouseButton = Button;
      AddPoint(X, Y);
    }
    return;
  }
  using enum TShiftStateItem;
  // Shift, Ctrl and the other buttons are left to navigation. A plain left press goes straight to
  // TManipulatorUserIO, past the pan and rotate class, and sets a point.
  if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Button != TManMouseButton::mmbLeft) {
    TManipulatorPanRotate::MouseDown(Button, Shift, X, Y);
    return;
  }
  TManipulatorUserIO::MouseDown(Button, Shift, X, Y);
  AddPoint(X, Y);
}

void TManipulatorPolyLine::MouseMove(std::int32_t X, std::int32_t Y) {
  if (ManipulatorScreen().IsShiftKeyDown()) FShiftState.Include(TShiftStateItem::ssShift);
  else FShiftState.Exclude(TShiftStateItem::ssShift);
  if (FEnableSnapping) {
    // Snap changes the local X and Y, so the base class receives the snapped position and the
    // preview segment in Paint can follow it.
    if (FShiftState.Contains(TShiftStateItem::ssShift)) Snap(X, Y);
    // A left drag does not navigate.
    const TManMouseButton held = FMouseButton;
    if (held == TManMouseButton::mmbLeft) FMouseButton = TManMouseButton::mmbNone;
    TManipulatorPanRotate::MouseMove(X, Y);
    // Restored so that MouseUp still sees the left button and AddPoint can set the end of the
    // drag.
    FMouseButton = held;
  } else {
    TManipulatorPanRotate::MouseMove(X, Y);
  }
  DoCameraChanged();
}

void TManipulatorPolyLine::MouseUp(std::int32_t X, std::int32_t Y) {
  if (FMakePointsOnMouseUp) AddPoint(X, Y);
  TManipulatorPanRotate::MouseUp(X, Y);
}

void TManipulatorPolyLine::Paint() {
  if (!IsActive() || FPoints.empty()) return;
  TVisualizationData* view = VisualizationData();
  if (!view || !view->PlotData()) return;
  std::vector<TQvxPointRec> corners;
  for (const TPolyLinePoint& point : FPoints) corners.push_back(point.Point);
  // The mouse position is the last corner, so n fixed points give n segments, the last of them
  // being the preview.
  corners.push_back(ViewClientToWorld(view, FPreviousMousePos.X, FPreviousMousePos.Y));
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    if (view->Is3D()) AddOverlayPipe(view, corners[i], corners[i + 1], kPolyLineColor);
    else
      view->PlotData()->AddLine(corners[i], corners[i + 1], kPolyLineColor, TPenStyle::psSolid, 2.0,
                                TPlotRecLayer::layerInteraction);
  }
}

// --- cross-section line --------------------------------------------------------------------------

TManipulatorCrossSectionLine::TManipulatorCrossSectionLine(TVisualizationData* AVisualizationData,
                                                           TCrossSectionDrawing AKind)
    : TManipulatorPolyLine(AVisualizationData), FKind(AKind) {
  // These settings together allow both ways of drawing: a drag sets one end on press and one on
  // release, two clicks set one end each, and the second point calls Finish.
  SetMaxPoints(2);
  SetMakePointsOnMouseUp(true);
  SetEnableSnapping(true);
  FCut.Kind = AKind;
}

std::int32_t TManipulatorCrossSectionLine::GetImageIndex() const {
  return FKind == TCrossSectionDrawing::csdLine3D ? 14 : 13;
}

std::string TManipulatorCrossSectionLine::GetHintDescription() const {
  switch (FKind) {
    case TCrossSectionDrawing::csdVertical:
      return JoinedHint({"Draw vertical cross section", "Drag a line over the model, or click its two ends",
                         "Shift keeps the line horizontal or vertical on the screen"});
    case TCrossSectionDrawing::csdLine3D:
      return JoinedHint({"Line cross section through two points", "Click two points of the model",
                         "Shift keeps the line horizontal or vertical on the screen"});
    case TCrossSectionDrawing::csdLine2D:
      return JoinedHint({"Draw line cross section", "Drag a line over the model, or click its two ends",
                         "Shift keeps the line horizontal or vertical on the screen"});
  }
  return {};
}

// Runs inside AddPoint, in the middle of a mouse action, so it only stores the cut and sets FDone.
// Both ends are copied before the list is cleared, and with the list empty Paint draws no more
// preview.
void TManipulatorCrossSectionLine::Finish() {
  const std::vector<TPolyLinePoint>& points = Points();
  if (points.size() < 2) return;
  FCut.Start = points.front().Point;
  FCut.End = points.back().Point;
  MutablePoints().clear();
  FDone = true;
}

// The view hears of the cut only after the tool has handled the whole mouse action.
void TManipulatorCrossSectionLine::FinishWhenDone() {
  if (!FDone) return;
  // Cleared before the calls below, so that if they lead back here the same cut is not reported
  // twice.
  FDone = false;
  DoCameraChanged();
  DoFinished();
}

void TManipulatorCrossSectionLine::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X,
                                             std::int32_t Y) {
  TManipulatorPolyLine::MouseDown(Button, Shift, X, Y);
  FinishWhenDone();
}

void TManipulatorCrossSectionLine::MouseUp(std::int32_t X, std::int32_t Y) {
  TManipulatorPolyLine::MouseUp(X, Y);
  FinishWhenDone();
}

// --- distance ------------------------------------------------------------------------------------

TDistanceInfoShower SetDistanceInfoShower(TDistanceInfoShower AShower) {
  // After the swap AShower holds the previous handler, which the caller can keep and install again
  // later.
  std::swap(Shower(), AShower);
  return AShower;
}

std::string TManipulatorDistanceMes::GetHintDescription() const { return TranslateText("Distance measurement"); }

void TManipulatorDistanceMes::Activate() {
  TManipulatorPanRotate::Activate();
  FWorldStartPoint = {};
  FFirstPoint = true;
  ManipulatorScreen().SetCursor(kDistanceCursor);
}

void TManipulatorDistanceMes::DeActivate() {
  FMouseButton = TManMouseButton::mmbNone;
  // Set before the redraw is requested, because Paint draws the line whenever FFirstPoint is
  // false.
  FFirstPoint = true;
  DoCameraChanged();
  TManipulatorUserIO::DeActivate();
}

void TManipulatorDistanceMes::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  ManipulatorScreen().SetCursor(kDistanceCursor);
  TVisualizationData* view = VisualizationData();
  bool taken = false;
  TModelComponentType type = TModelComponentType::esNone;
  std::int32_t number = 0;
  if (Button == TManMouseButton::mmbLeft) {
    TPlotRec* record = PickModelRecord(view, X, Y);
    // A cast of a null record gives null, so a click on empty space falls through to navigation,
    // as does one on anything but a node or a stress point.
    if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(record); node && node->Node()) {
      type = T3DElemSide::NodeSide;
      number = node->Node().ID();
      taken = true;
    } else if (const auto* stress = dynamic_cast<const TPlotRecSymbolStressPoint*>(record);
               stress && stress->StressPoint()) {
      type = T3DElemSide::StressPointSide;
      number = stress->GetID();
      taken = true;
    }
  }
  if (!taken) {
    TManipulatorPanRotate::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (FFirstPoint) {
    FEnds = {type, number, TModelComponentType::esNone, 0};
    FFirstPoint = false;
    // Kept in world coordinates, so the start of the line stays fixed to the model while the view
    // is panned or rotated between the two clicks.
    FWorldStartPoint = ViewClientToWorld(view, X, Y);
  } else {
    FEnds.SecondType = type;
    FEnds.Second = number;
    if (Shower()) Shower()(view, FEnds);
    DoFinished();
  }
  // The click has been used for a point, so the base class gets no button and does not begin to
  // navigate with it.
  TManipulatorPanRotate::MouseDown(TManMouseButton::mmbNone, Shift, X, Y);
}

void TManipulatorDistanceMes::MouseMove(std::int32_t X, std::int32_t Y) {
  TManipulatorPanRotate::MouseMove(X, Y);
  if (!FFirstPoint) DoCameraChanged();
}

void TManipulatorDistanceMes::Paint() {
  if (FFirstPoint) return;
  TVisualizationData* view = VisualizationData();
  AddOverlayPipe(view, FWorldStartPoint, ViewClientToWorld(view, FPreviousMousePos.X, FPreviousMousePos.Y), 0);
}

void TManipulatorDistanceMes::MouseUp(std::int32_t X, std::int32_t Y) {
  TManipulatorPanRotate::MouseUp(X, Y);
  ManipulatorScreen().SetCursor(kDistanceCursor);
}

void TManipulatorDistanceMes::MouseDoubleClick(TManMouseButton, TShiftState, std::int32_t, std::int32_t) {
  DoFinished();
}

// --- ruler ---------------------------------------------------------------------------------------

double NiceRulerLength(double x) {
  // Rounds up to 2, 5 or 10 times a power of ten. For 0.036, e = -2, p = 0.01 and m = 3.6, so the
  // result is 0.05; 1 gives 2 and 5 gives 10. The test m < 1 covers a value just below a power of
  // ten whose logarithm was rounded up. Zero, negative, infinite and NaN input gives 1, so the
  // ruler still has a usable step.
  if (!(x > 0) || !std::isfinite(x)) return 1;
  const double e = std::floor(std::log10(x));
  const double p = std::pow(10.0, e);
  const double m = x / p;
  if (m < 1) return p;
  if (m < 2) return 2 * p;
  if (m < 5) return 5 * p;
  return 10 * p;
}

TRulerLayout RulerLayout(double AMinValue, double AMaxValue) {
  TRulerLayout layout;
  // The ruler has five steps on each side of zero that holds values. For 0 to 30, 1.2 * m = 36
  // gives a length of 50 and a step of 10; ticks 0 to 4 then span 0 to 50. For -30 to 30 the ticks
  // run from -5 to 4 and span -50 to 50.
  const double m = std::max(std::abs(AMinValue), std::abs(AMaxValue));
  layout.Length = NiceRulerLength(1.2 * m);
  layout.Step = 0.2 * layout.Length;
  layout.FirstTick = AMinValue > -1e-10 ? 0 : -5;
  layout.LastTick = AMaxValue < 1e-10 ? -1 : 4;
  return layout;
}

std::string TManipulatorIRuler::GetHintDescription() const {
  return TranslateText("Interactive ruler") + "\r\n" + TranslateText("Move mouse over structure or crossection");
}

void TManipulatorIRuler::Activate() {
  TManipulatorPanRotate::Activate();
  DoCameraChanged();
  ManipulatorScreen().SetCursor(kRulerCursor);
}

void TManipulatorIRuler::DeActivate() {
  TManipulatorPanRotate::DeActivate();
  ManipulatorScreen().SetCursor(0);
}

void TManipulatorIRuler::MouseMove(std::int32_t X, std::int32_t Y) {
  // Repeated moves to the same pixel are dropped to save a new pick; FMoved lets the first one
  // through whatever the stored position is.
  if (FMoved && FPreviousMousePos == TManPoint{X, Y}) return;
  FMoved = true;
  TManipulatorPanRotate::MouseMove(X, Y);
  FHitData = THitData{};
  TVisualizationData* view = VisualizationData();
  TPlotRec* record = PickModelRecord(view, X, Y);
  FHitData.PlotRec = record;
  bool hit = false;
  if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(record); node && node->Node()) {
    FHitData.ComponentType = hit_component::kNode;
    FHitData.Node = node->Node();
    FHitData.Location = node->Node().Coord();
    hit = true;
  } else if (const auto* stress = dynamic_cast<const TPlotRecSymbolStressPoint*>(record);
             stress && stress->StressPoint()) {
    FHitData.ComponentType = hit_component::kStressPoint;
    FHitData.StressPoint = stress->StressPoint();
    FHitData.Location = stress->Position().AsQvxPointRec();
    hit = true;
  } else if (const T3DElemSide* side = record ? record->ElemSide() : nullptr) {
    const TModelComponentType kind = RecordSideKind(record);
    const bool soil = IsSoilSideKind(kind) && side->SoilElem();
    const bool structure = IsStructuralSideKind(kind) && side->Structure();
    auto* renderer = view ? dynamic_cast<TRenderer*>(view->Renderer()) : nullptr;
    TQvxPointRec at[3];
    if ((soil || structure) && renderer && renderer->ClientToWorldFromPlotRec(X, Y, record, at[0])) {
      FHitData.ComponentType = static_cast<std::int32_t>(kind);
      if (soil) FHitData.SoilElem = side->SoilElem();
      else FHitData.Structure = side->Structure();
      FHitData.Location = at[0];
      hit = true;
    }
  }
  if (hit) {
    // A normal of almost no length would put all ticks at the same spot, so the Y direction stands
    // in for it before ProcessHitData gets the hit.
    if (FHitData.Normal.Length() < 1e-10) FHitData.Normal = {0, 1, 0};
    if (view && view->Visualization()) view->Visualization()->ProcessHitData(FHitData);
  }
  DoCameraChanged();
}

void TManipulatorIRuler::Paint() {
  if (FHitData.ComponentType == 0) return;
  TVisualizationData* view = VisualizationData();
  if (!view || !view->DisplayManager() || !view->PlotData()) return;
  TDisplayManager& display = *view->DisplayManager();
  const TRulerLayout ruler = RulerLayout(display.MinDisplayedValue(), display.MaxDisplayedValue());
  const TQvxPointRec& at = FHitData.Location;
  const TQvxPointRec& normal = FHitData.Normal;
  const auto along = [&](double AValue) { return at + display.ScaleUsingStorageMeshDistance(AValue) * normal; };
  // Index i is the start of a segment, and the colours alternate along the ruler. For odd negative
  // i the remainder is -1, which still differs from 0, so the pattern holds below zero.
  for (std::int32_t i = ruler.FirstTick; i <= ruler.LastTick; ++i)
    AddOverlayPipe(view, along(i * ruler.Step), along((i + 1) * ruler.Step), i % 2 == 0 ? 0xFFFFFF : 0x000000);
  const bool across = normal.X > normal.Z;
  const TAlignment endH = across ? TAlignment::taCenter : TAlignment::taRightJustify;
  const TVerticalAlignment endV = across ? TVerticalAlignment::taAlignTop : TVerticalAlignment::taVerticalCenter;
  const double low = ruler.FirstTick * ruler.Step;
  // LastTick is the start of the last segment, hence the + 1: with tick 4 and step 10 the upper
  // label stands at 50.
  const double high = (ruler.LastTick + 1) * ruler.Step;
  AddOverlayText(view, along(low), FloatToFormattedText(low, 4), endH, endV);
  AddOverlayText(view, along(high), FloatToFormattedText(high, 4), endH, endV);
  if (view->Visualization()) {
    view->Visualization()->ProcessHitData(FHitData);
    double value = 0;
    try {
      value = view->Visualization()->GetHitDataContourTypeValues(display.DisplayType().GetLeadingContourType(),
                                                                 display.StateParameterIndex(), FHitData);
    } catch (const std::exception&) {
      // When the value cannot be read, the ruler and its end labels stay and only the value's own
      // label is left out.
      return;
    }
    AddOverlayText(view, along(value), FloatToFormattedText(value, 4),
                   across ? TAlignment::taCenter : TAlignment::taLeftJustify,
                   across ? TVerticalAlignment::taAlignBottom : TVerticalAlignment::taVerticalCenter);
  }
}

}  // namespace qvx
