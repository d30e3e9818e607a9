/*
 * Draws a quad over each editable centre-line segment and turns mouse drags into changes of its
 * radii. Handlers on the view's list and its lines lead to RebuildRadiusItems, which replaces the
 * quads and records their segments in FQuadSegments. Mouse moves highlight the segment under the
 * cursor; a press picks the radius through RadiusIndexAt, and further moves apply RadiusDragDelta
 * until release. FSelectedSegment and FPointIndex carry this state between calls. Scene() requires
 * a live scene, so the event handlers test CurrentScene() first.
 */
#include "features/forces/ManipulatorEditRadii.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/Translate.h"
#include "features/forces/CenterLinesManager.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationSoilStructureForces.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/ElementSides.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "ui/views/SelectionManipulators.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace edit_radii {

// Both toggles are shared by all manipulators in the process.
std::atomic<bool> gShowAllRadii{false};
std::atomic<bool> gDebugging{false};

TManipulatorEditRadii::TCutViewOpener& CutViewOpener() {
  static TManipulatorEditRadii::TCutViewOpener opener;
  return opener;
}

TManipulatorEditRadii::TRadiiDialog& Dialog() {
  static TManipulatorEditRadii::TRadiiDialog dialog;
  return dialog;
}

TQvxPointRec Plus(const TQvxPointRec& A, const TQvxPointRec& B) { return {A.X + B.X, A.Y + B.Y, A.Z + B.Z}; }
TQvxPointRec Minus(const TQvxPointRec& A, const TQvxPointRec& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
TQvxPointRec Times(const TQvxPointRec& A, double F) { return {A.X * F, A.Y * F, A.Z * F}; }
double Dot(const TQvxPointRec& A, const TQvxPointRec& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }

// A segment without a cross section gets a zero normal: its quad collapses onto the axis and a
// drag changes nothing.
TQvxPointRec NormalOf(TStructuralForcesSegment& ASegment) {
  TBaseCrossSection* section = ASegment.CrossSection();
  return section ? section->Normal() : TQvxPointRec{};
}

}  // namespace edit_radii

namespace er = edit_radii;

// --- the quad ------------------------------------------------------------------------------------------------

TCenterLineSegmentRadiiQuad::TCenterLineSegmentRadiiQuad(TStructuralForcesSegment* ASegment,
                                                         TDisplayManager* ADisplayManager, TColorManager* AColorManager)
    : TVisualizationItemCenterLineSegmentRadii(ASegment, ADisplayManager, AColorManager) {
  if (!ASegment) return;
  // The handler object is kept because the destructor must pass the same one to RemoveHandler.
  FOnSegmentInvalidated = TMulticastEventNoArgs::MakeAnonymousHandler([this] { Invalidate(); });
  ASegment->OnInvalidated().AddHandler(FOnSegmentInvalidated);
}

TCenterLineSegmentRadiiQuad::~TCenterLineSegmentRadiiQuad() {
  // The manipulator removes the quads before their segments go (it follows the lines' events).
  if (Segment() && FOnSegmentInvalidated) Segment()->OnInvalidated().RemoveHandler(FOnSegmentInvalidated);
}

// The corners lie one radius to either side of the axis. With the start at (0, 0, 0), the end at
// (10, 0, 0), normal (0, 1, 0) and radii 2 and 3, they are (0, ±2, 0) and (10, ±3, 0), so unequal
// radii give a trapezoid.
void TCenterLineSegmentRadiiQuad::BuildPlotRecs() {
  TStructuralForcesSegment* segment = Segment();
  if (!segment) return;
  const TQvxPointRec n = er::NormalOf(*segment);
  const TQvxPointRec s = segment->SegmentStartPoint();
  const TQvxPointRec e = segment->SegmentEndPoint();
  const double r0 = segment->GetRadius(0);
  const double r1 = segment->GetRadius(1);
  const TQvxPointRec sPlus = er::Plus(s, er::Times(n, r0)), sMinus = er::Minus(s, er::Times(n, r0));
  const TQvxPointRec ePlus = er::Plus(e, er::Times(n, r1)), eMinus = er::Minus(e, er::Times(n, r1));
  const TColor color = IsHighlighted() ? kHighlightedColor : kColor;
  T3DElemSide* side = GetElementSide(segment);
  // The two triangles share the diagonal from sMinus to ePlus and run the same way round; as they
  // are one-sided, reversing one would make it face away from the other.
  PlotRecList().Add(std::make_unique<TPlotRecTriangle>(sMinus, ePlus, sPlus, color, true, false, side));
  PlotRecList().Add(std::make_unique<TPlotRecTriangle>(eMinus, ePlus, sMinus, color, true, false, side));
}

// --- the rules of a press and a drag -------------------------------------------------------------------------

int RadiusIndexAt(const TQvxPointRec& S, const TQvxPointRec& E, const TQvxPointRec& P) {
  const TQvxPointRec a = er::Minus(E, S);
  const double length = er::Dot(a, a);
  // Written as a negation so that a NaN length is caught as well as a zero one; both would spoil
  // the division below, and the press then moves both radii.
  if (!(length > 0)) return 2;
  // Position of P projected onto the axis, 0 at S and 1 at E; the distance from the axis does not
  // count. With S at (0, 0, 0), E at (9, 0, 0) and P at (2, 5, 0), t is 18 / 81 = 0.22, which
  // picks the start. Presses beyond an end give t below 0 or above 1 and pick that end.
  const double t = er::Dot(er::Minus(P, S), a) / length;
  if (t < 1.0 / 3.0) return 0;
  if (t > 2.0 / 3.0) return 1;
  return 2;
}

double RadiusDragDelta(const TQvxPointRec& ANormal, const TQvxPointRec& AP0, const TQvxPointRec& AStart,
                       const TQvxPointRec& APrevious, const TQvxPointRec& ANow) {
  // With normal (0, 1, 0) and AP0 at the origin, a drag begun at y = -2 has side -2 and sign -1.
  // Moving from y = -2 to y = -3 gives -1 * -1 = 1, so pulling outwards enlarges the radius on
  // either side.
  const double side = er::Dot(ANormal, er::Minus(AStart, AP0));
  const double sign = side > 0 ? 1.0 : (side < 0 ? -1.0 : 0.0);
  return sign * er::Dot(ANormal, er::Minus(ANow, APrevious));
}

// --- the manipulator -----------------------------------------------------------------------------------------

void TManipulatorEditRadii::SetRadiiDialog(TRadiiDialog ADialog) { er::Dialog() = std::move(ADialog); }
void TManipulatorEditRadii::SetShowAllRadii(bool AValue) { er::gShowAllRadii = AValue; }
bool TManipulatorEditRadii::ShowAllRadii() { return er::gShowAllRadii; }
void TManipulatorEditRadii::SetCutViewOpener(TCutViewOpener AOpener) { er::CutViewOpener() = std::move(AOpener); }
void TManipulatorEditRadii::SetStructuralForcesDebugging(bool AValue) { er::gDebugging = AValue; }
bool TManipulatorEditRadii::StructuralForcesDebugging() { return er::gDebugging; }

TManipulatorEditRadii::TManipulatorEditRadii(TVisualizationData* AVisualizationData)
    : TManipulatorPanRotate(AVisualizationData) {
  // Thrown before any handler is registered, since the destructor does not run when a constructor
  // throws.
  if (!CurrentScene()) throw EInvalidCast("Invalid class typecast");
  using TLineEvent = TMulticastEvent<TStructuralForcesCenterLine*>;
  FOnLineAdded = TLineEvent::MakeAnonymousHandler([this](TStructuralForcesCenterLine* const& ALine) {
    Subscribe(ALine);
    RebuildRadiusItems();
  });
  // Needs the line and its segments to be alive still, as it reads both.
  FOnLineDeleted = TLineEvent::MakeAnonymousHandler([this](TStructuralForcesCenterLine* const& ALine) {
    if (!ALine) return;
    ALine->OnInvalidated().RemoveHandler(FOnLineInvalidated);
    // Keeps the destructor from reaching for a line that is gone.
    std::erase(FSubscribedLines, ALine);
    // Its segments go with it: their quads and the highlight first.
    for (const auto& segment : ALine->Segments())
      if (segment.get() == FSelectedSegment) FSelectedSegment = nullptr, FPointIndex = -1;
    // An empty record makes LinesChanged below see a difference whenever segments remain, and so
    // draw their quads again after all quads are removed.
    FQuadSegments.clear();
    // The view frees its scene before its lines: then nothing is drawn any more.
    TVisualizationSoilStructureForces* scene = CurrentScene();
    if (!scene) return;
    RemoveCenterLineSegmentRadiiItems(*scene);
    if (IsActive()) LinesChanged();
  });
  FOnLineInvalidated = TMulticastEventNoArgs::MakeAnonymousHandler([this] { LinesChanged(); });
  // Remembered so that the destructor can tell whether the scene still has the same list.
  FLines = Scene().CenterLines();
  if (TStructuralForcesCenterLines* lines = FLines) {
    lines->StructuralForcesCLAdded().AddHandler(FOnLineAdded);
    lines->StructuralForcesCLDeleted().AddHandler(FOnLineDeleted);
    // Lines already in the list raise no added event, so they are followed from here.
    for (int i = 0; i < lines->Count(); ++i) Subscribe(lines->Items(i));
  }
}

TManipulatorEditRadii::~TManipulatorEditRadii() {
  // Without its scene, or with other lines, the view has let go of what the tool followed.
  TVisualizationSoilStructureForces* scene = CurrentScene();
  // Compares addresses only; FLines is not dereferenced until the scene has confirmed it.
  if (!scene || scene->CenterLines() != FLines) return;
  if (FLines) {
    FLines->StructuralForcesCLAdded().RemoveHandler(FOnLineAdded);
    FLines->StructuralForcesCLDeleted().RemoveHandler(FOnLineDeleted);
  }
  for (TStructuralForcesCenterLine* line : FSubscribedLines) line->OnInvalidated().RemoveHandler(FOnLineInvalidated);
  RemoveCenterLineSegmentRadiiItems(*scene);
}

TVisualizationSoilStructureForces* TManipulatorEditRadii::CurrentScene() const {
  TVisualizationData* data = VisualizationData();
  return data ? dynamic_cast<TVisualizationSoilStructureForces*>(data->Visualization()) : nullptr;
}

// A line already followed is skipped; a second handler would run LinesChanged twice for one
// change.
void TManipulatorEditRadii::Subscribe(TStructuralForcesCenterLine* ALine) {
  if (!ALine || std::find(FSubscribedLines.begin(), FSubscribedLines.end(), ALine) != FSubscribedLines.end()) return;
  FSubscribedLines.push_back(ALine);
  ALine->OnInvalidated().AddHandler(FOnLineInvalidated);
}

std::string TManipulatorEditRadii::GetHintDescription() const {
  return TranslateText("Edit radii") + "\r\n" + TranslateText("Double-click opens the segment's radii edit-dialog") +
         "\r\n" + TranslateText("Dragging immediately changes the segment's radii");
}

// Without a project or a centre-line manager of the expected type a line counts as manual, and so
// gets quads.
bool TManipulatorEditRadii::IsAutomatic(const TStructuralForcesCenterLine& ALine) const {
  auto* project = VistarProjectOf(VisualizationData()->ProjectManager());
  auto* manager = project ? dynamic_cast<TCenterLinesManager*>(project->CenterLinesManager()) : nullptr;
  return manager && manager->IsAutomaticCenterLine(ALine);
}

// The order is that of the lines, then of their segments; LinesChanged compares the result element
// by element, so a new order also counts as a change.
std::vector<TStructuralForcesSegment*> TManipulatorEditRadii::QuadSegments() const {
  std::vector<TStructuralForcesSegment*> segments;
  TStructuralForcesCenterLines* lines = Scene().CenterLines();
  for (int i = 0; lines && i < lines->Count(); ++i) {
    TStructuralForcesCenterLine* line = lines->Items(i);
    if (!line || (!ShowAllRadii() && IsAutomatic(*line))) continue;
    for (const auto& segment : line->Segments()) segments.push_back(segment.get());
  }
  return segments;
}

// This also runs during a drag, because SetRadius invalidates the line. The segment addresses are
// then the same, so the quads stay in place and just refresh themselves.
void TManipulatorEditRadii::LinesChanged() {
  if (!IsActive() || !CurrentScene()) return;
  // A change of radius invalidates the line too; only other segments need new quads.
  if (QuadSegments() != FQuadSegments) RebuildRadiusItems();
}

void TManipulatorEditRadii::RebuildRadiusItems() {
  if (!IsActive() || !CurrentScene()) return;
  // The old quads go first, or segments that stay would be drawn twice.
  RemoveCenterLineSegmentRadiiItems(Scene());
  FQuadSegments = QuadSegments();
  // Only addresses are compared, so a selected segment that no longer exists is dropped without
  // being touched. Resetting the index ends a drag in progress.
  if (std::find(FQuadSegments.begin(), FQuadSegments.end(), FSelectedSegment) == FQuadSegments.end()) {
    FSelectedSegment = nullptr;
    FPointIndex = -1;
  }
  TVisualizationData& data = *VisualizationData();
  TColorManager* colors = data.ProjectManager() ? &data.ProjectManager()->GetColorManager() : nullptr;
  for (TStructuralForcesSegment* segment : FQuadSegments) {
    auto quad = std::make_unique<TCenterLineSegmentRadiiQuad>(segment, data.DisplayManager(), colors);
    // New quads know nothing of the former highlight, so it is set again here.
    quad->SetIsHighlighted(segment == FSelectedSegment);
    AddCenterLineSegmentRadiiItem(Scene(), std::move(quad));
  }
}

bool TManipulatorEditRadii::HasRadiusItem(const TStructuralForcesSegment* ASegment) {
  bool found = false;
  ForEachCenterLineSegmentRadiiItem(Scene(), [&](TVisualizationItemCenterLineSegmentRadii& AItem) {
    found = found || (ASegment && AItem.Segment() == ASegment);
  });
  return found;
}

// Leaves FPointIndex alone; starting and ending a drag is up to the mouse methods.
void TManipulatorEditRadii::SetSelectedSegment(TStructuralForcesSegment* ASegment) {
  FSelectedSegment = ASegment;
  ForEachCenterLineSegmentRadiiItem(Scene(), [&](TVisualizationItemCenterLineSegmentRadii& AItem) {
    AItem.SetIsHighlighted(AItem.Segment() == ASegment);
  });
  Scene().Invalidate({});
}

TQvxPointRec TManipulatorEditRadii::WorldAt(std::int32_t X, std::int32_t Y) {
  return ViewClientToWorldNoHit(VisualizationData(), X, Y);
}

TStructuralForcesSegment* TManipulatorEditRadii::PickedSegment(std::int32_t X, std::int32_t Y) {
  TPlotRec* record = PickModelRecord(VisualizationData(), X, Y);
  if (!record || !record->ElemSide()) return nullptr;
  const void* linked = record->ElemSide()->LinkedItem();
  // Only a quad's side links to a segment: compare with the segments drawn, never cast blindly.
  for (TStructuralForcesSegment* segment : FQuadSegments)
    if (segment == linked) return segment;
  return nullptr;
}

// A picked segment counts only if the scene has a quad for it at this moment.
TStructuralForcesSegment* TManipulatorEditRadii::SegmentAt(std::int32_t X, std::int32_t Y) {
  TStructuralForcesSegment* segment = PickedSegment(X, Y);
  return segment && HasRadiusItem(segment) ? segment : nullptr;
}

void TManipulatorEditRadii::Activate() {
  TManipulatorPanRotate::Activate();
  FSelectedSegment = nullptr;
  FPointIndex = -1;
  // Must follow the base call: RebuildRadiusItems returns at once unless the manipulator is
  // active.
  RebuildRadiusItems();
  Scene().Invalidate({});
}

// The line handlers stay registered, but they build no quads until the next activation.
void TManipulatorEditRadii::DeActivate() {
  TManipulatorPanRotate::DeActivate();
  RemoveCenterLineSegmentRadiiItems(Scene());
  FQuadSegments.clear();
  FSelectedSegment = nullptr;
  FPointIndex = -1;
  Scene().Invalidate({});
}

void TManipulatorEditRadii::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  // Taken before the base class sees the press, so the segment highlighted at that moment decides.
  TStructuralForcesSegment* highlighted = FSelectedSegment;
  TManipulatorPanRotate::MouseDown(Button, Shift, X, Y);
  FPointIndex = -1;
  // With the index left at -1 the following moves go to the base class, so the middle button never
  // changes a radius.
  if (Button == TManMouseButton::mmbMiddle || !highlighted) return;
  FPointIndex = RadiusIndexAt(highlighted->SegmentStartPoint(), highlighted->SegmentEndPoint(), WorldAt(X, Y));
}

void TManipulatorEditRadii::MouseMove(std::int32_t X, std::int32_t Y) {
  if (X == FPreviousMousePos.X && Y == FPreviousMousePos.Y) return;
  // No drag in progress: the base class handles the move first, then the highlight follows the
  // cursor.
  if (FPointIndex < 0 || !FSelectedSegment) {
    TManipulatorPanRotate::MouseMove(X, Y);
    SetSelectedSegment(SegmentAt(X, Y));
    return;
  }
  TStructuralForcesSegment& segment = *FSelectedSegment;
  // The change is measured from the previous position, but its sign comes from where the drag
  // began. Crossing the axis therefore does not flip it: begun at y = 2, a move from 0.5 to -0.5
  // still gives -1.
  const double d =
      RadiusDragDelta(er::NormalOf(segment), segment.GetPoint(0), WorldAt(FStartMousePos.X, FStartMousePos.Y),
                      WorldAt(FPreviousMousePos.X, FPreviousMousePos.Y), WorldAt(X, Y));
  // Each radius is held at 0 on its own: 5 and 1 with d = -2 become 3 and 0. The clipped part is
  // not carried over, so a following step of 1 gives 4 and 1.
  for (const int index : {0, 1})
    if (FPointIndex == 2 || FPointIndex == index) segment.SetRadius(index, std::max(0.0, segment.GetRadius(index) + d));
  // The base class is not called during a drag, so the position is advanced here; otherwise the
  // next move would count this distance again.
  FPreviousMousePos = TManPoint{X, Y};
  Scene().Invalidate({});
}

void TManipulatorEditRadii::MouseUp(std::int32_t X, std::int32_t Y) {
  TManipulatorPanRotate::MouseUp(X, Y);
  // The highlight stays; the next move picks anew and corrects it.
  FPointIndex = -1;
  Scene().Invalidate({});
}

void TManipulatorEditRadii::MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X,
                                             std::int32_t Y) {
  TManipulatorPanRotate::MouseDoubleClick(Button, Shift, X, Y);
  // Picked afresh at the click position instead of relying on the highlight.
  TStructuralForcesSegment* segment = SegmentAt(X, Y);
  if (!segment) return;
  using enum TShiftStateItem;
  if (StructuralForcesDebugging() && Shift.Contains(ssShift) && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
    if (const TCutViewOpener& open = er::CutViewOpener())
      segment->ForEachSecondaryCrossSection([&](const TCrossSectionSoilElemPoint&, TBaseCrossSection& ASection) {
        open(ASection.Source(), *VisualizationData());
      });
    // Leaves even when no opener is installed, so this key combination never brings up the dialog.
    return;
  }
  if (!er::Dialog()) return;
  // A dialog that was not accepted causes no redraw from here.
  if (er::Dialog()(*segment, *VisualizationData())) Scene().Invalidate({});
}

}  // namespace qvx
