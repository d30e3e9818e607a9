/*
 * Turns mouse input into camera moves and element selection, with one manipulator of a list active
 * at a time. A button press remembers the position and marks the plot world as being manipulated,
 * moves update the position, and the release clears the mark. Wheel zoom relies on the position
 * last remembered. Camera moves are fractions of the drawing size and end with the camera event.
 * All manipulators share one screen cursor, which is why the list deactivates the previous one
 * before it activates the next.
 */
#include "visualization/core/Manipulators.h"

#include <algorithm>
#include <limits>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/Structure.h"
#include "project/manager/SelectionManager.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/CameraInputHandler.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// --- TManipulatorBase ---------------------------------------------------------------------------

void TManipulatorBase::Activate() {
  FIsActive = true;
  // Runs after the flag is set, so the handler already sees IsActive as true.
  if (OnActivate) OnActivate(this);
}

void TManipulatorBase::DeActivate() { FIsActive = false; }

void TManipulatorBase::DoCameraChanged() {
  if (FOnCameraChanged) FOnCameraChanged(this);
}

void TManipulatorBase::DoUpdate() {
  // Calling an empty std::function throws, hence the test.
  if (FOnUpdate) FOnUpdate(this, nullptr);
}

void TManipulatorBase::DoFinished() {
  if (FOnFinished) FOnFinished(this, nullptr);
}

// --- the screen ---------------------------------------------------------------------------------

namespace {

// Remembers the cursor so that the manipulators' cursor logic also works without a window system.
class TBuiltInScreen final : public TManipulatorScreen_Abstract {
public:
  std::int16_t GetCursor() const override { return FCursor; }
  void SetCursor(std::int16_t ACursor) override { FCursor = ACursor; }
  bool IsShiftKeyDown() const override { return false; }

private:
  std::int16_t FCursor = 0;
};

TBuiltInScreen& BuiltInScreen() {
  static TBuiltInScreen screen;
  return screen;
}

// Not owned: whoever installs a screen must replace it here before destroying it.
TManipulatorScreen_Abstract* gScreen = nullptr;

// The cursor id as the screen takes it: ERangeError beyond 16 bits.
std::int16_t CursorId(std::int32_t ACursor) {
  // Raises instead of wrapping round: 40000 would otherwise become -25536.
  if (ACursor < std::numeric_limits<std::int16_t>::min() || ACursor > std::numeric_limits<std::int16_t>::max())
    RaiseRangeError();
  return static_cast<std::int16_t>(ACursor);
}

}  // namespace

TManipulatorScreen_Abstract* SetManipulatorScreen(TManipulatorScreen_Abstract* AScreen) {
  TManipulatorScreen_Abstract* previous = gScreen;
  gScreen = AScreen;
  return previous;
}

TManipulatorScreen_Abstract& ManipulatorScreen() { return gScreen ? *gScreen : BuiltInScreen(); }

// --- TManipulatorUserIO -------------------------------------------------------------------------

void TManipulatorUserIO::Activate() {
  // The base goes first, so an OnActivate handler can still set the default cursor that is read on
  // the next line.
  TManipulatorBase::Activate();
  ManipulatorScreen().SetCursor(CursorId(FDefaultCursor));
}

void TManipulatorUserIO::DeActivate() {
  ManipulatorScreen().SetCursor(0);
  // Forgets the button, so a switch in the middle of a drag does not leave it held when this
  // manipulator becomes active again.
  FMouseButton = TManMouseButton::mmbNone;
  TManipulatorBase::DeActivate();
}

TPlotWorld* TManipulatorUserIO::PlotWorld() const {
  return FVisualizationData ? FVisualizationData->PlotWorld() : nullptr;
}

std::int32_t TManipulatorUserIO::DrawingWidth() const {
  const TPlotWorld* world = PlotWorld();
  return world ? world->DrawingWidth() : 0;
}

std::int32_t TManipulatorUserIO::DrawingHeight() const {
  const TPlotWorld* world = PlotWorld();
  return world ? world->DrawingHeight() : 0;
}

void TManipulatorUserIO::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (TPlotWorld* world = PlotWorld()) world->SetIsBeingManipulated(true);
  FMouseButton = Button;
  FShiftState = Shift;
  // Both positions start out equal. Only the previous one follows the mouse, so their difference
  // is the whole drag so far.
  FPreviousMousePos = {X, Y};
  FStartMousePos = {X, Y};
}

void TManipulatorUserIO::MouseMove(std::int32_t X, std::int32_t Y) {
  // Overwrites the last position, so a descendant that needs the offset since the last event must
  // work it out before calling this method.
  FPreviousMousePos = {X, Y};
  TManipulatorScreen_Abstract& screen = ManipulatorScreen();
  // Only cursor 0 is replaced; a cursor that something else has set stays.
  if (screen.GetCursor() == 0 && FDefaultCursor != 0) screen.SetCursor(CursorId(FDefaultCursor));
}

void TManipulatorUserIO::MouseUp(std::int32_t, std::int32_t) {
  FMouseButton = TManMouseButton::mmbNone;
  FShiftState = {};
  if (TPlotWorld* world = PlotWorld()) world->SetIsBeingManipulated(false);
}

// Shared by panning and rotating, which differ just in the camera call they pass in.
template <class Move>
void TManipulatorUserIO::MoveByPixels(std::int32_t DX, std::int32_t DY, Move AMove) {
  TPlotWorld* world = PlotWorld();
  if (!world) return;
  const std::int32_t w = world->DrawingWidth();
  const std::int32_t h = world->DrawingHeight();
  // Keeps the divisions below from dividing by zero, and spares the camera event when nothing
  // moves.
  if (std::min(w, h) <= 0 || (DX == 0 && DY == 0)) return;
  // On an 800 by 600 drawing, an offset of 200, -150 becomes 0.25, -0.25.
  AMove(*world, static_cast<double>(DX) / w, static_cast<double>(DY) / h);
  DoCameraChanged();
}

void TManipulatorUserIO::PanByPixels(std::int32_t DX, std::int32_t DY) {
  MoveByPixels(DX, DY, [](TPlotWorld& AWorld, double AX, double AY) { AWorld.Pan(AX, AY); });
}

void TManipulatorUserIO::RotateByPixels(std::int32_t DX, std::int32_t DY) {
  MoveByPixels(DX, DY, [](TPlotWorld& AWorld, double AX, double AY) { AWorld.Rotate(AX, AY); });
}

void TManipulatorUserIO::DoSelection() {
  if (OnSelection()) OnSelection()(this);
}

void TManipulatorUserIO::MouseWheel(std::int32_t WheelDelta) {
  TPlotWorld* world = PlotWorld();
  if (!world) return;
  const std::int32_t w = world->DrawingWidth();
  const std::int32_t h = world->DrawingHeight();
  // A drawing of no extent has no point under the cursor: the wheel does nothing.
  if (w <= 0 || h <= 0) return;
  // Called before the pan and the zoom below, so it sees the state from before this wheel step.
  world->BackupZoom();
  // A wheel step brings no modifiers of its own, so the live Shift key replaces what the last
  // button press stored. The other modifiers are left as they were.
  if (ManipulatorScreen().IsShiftKeyDown()) FShiftState.Include(TShiftStateItem::ssShift);
  else FShiftState.Exclude(TShiftStateItem::ssShift);
  if (FShiftState.Contains(TShiftStateItem::ssShift)) {
    world->InputHandler().MouseWheel(WheelDelta);
  } else {
    // The cursor's distance from the centre as a fraction of the drawing: x = 200 on a width of
    // 800 gives 0.25, and the centre gives 0. The view is panned by it, zoomed, and panned back,
    // which keeps the point under the cursor in place.
    const double a = 0.5 - static_cast<double>(FPreviousMousePos.X) / w;
    const double b = 0.5 - static_cast<double>(FPreviousMousePos.Y) / h;
    world->Pan(a, b);
    const double f0 = world->ZoomInfo().Factor();
    world->InputHandler().MouseWheel(WheelDelta);
    const double f1 = world->ZoomInfo().Factor();
    // In 3D the way back is scaled by the change of factor: going from 1 to 2 gives k = 0.5, so
    // 0.25 is undone by 0.125. In 2D, or with a new factor of 0 that cannot be divided by, the
    // full offset is taken back.
    const double k = FVisualizationData->Is3D() && f1 != 0 ? f0 / f1 : 1.0;
    world->Pan(-k * a, -k * b);
  }
  DoCameraChanged();
}

namespace {

// The structural components a double click selects by group: every structural
// element but the fixed-end anchor.
constexpr TModelComponentSet kGroupSelectable = [] {
  TModelComponentSet kinds = StructuralElementKinds;
  kinds.Exclude(TModelComponentType::esFixedNodeAnchor);
  return kinds;
}();

}  // namespace

// The modifiers choose how much is selected: none takes the curved group, Shift the small group,
// Ctrl the single element, Alt the large group, and Shift with Ctrl everything of that component
// type.
void TManipulatorUserIO::MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (Button != TManMouseButton::mmbLeft || !FVisualizationData) return;
  TVisualizationProject_Abstract* project = FVisualizationData->ProjectManager();
  TRenderer_Abstract* renderer = FVisualizationData->Renderer();
  TSelectionManager* selection = project ? project->GetSelectionManager() : nullptr;
  if (!selection || !renderer) return;
  // Held until the method ends, because the record used below is looked up in this list.
  const std::unique_ptr<TPlotRecList> picked = renderer->PlotRecsAt(X, Y, 1);
  const TPlotRec* record = FindFirstModelPlotRec(picked.get());
  if (!record) {
    selection->RemoveAllElements();
    return;
  }
  const TModelComponentType component = record->GetSide();
  const T3DElemSide* side = record->ElemSide();
  // These two kinds are selected alone, whatever modifiers are held.
  if (component == TModelComponentType::esPointSupport || component == TModelComponentType::esFixedNodeAnchor) {
    selection->RemoveAllElements();
    selection->AddElement(side);
    DoSelection();
    return;
  }
  // A hit on another kind of component leaves the selection as it is.
  if (!kGroupSelectable.Contains(component) || !side) return;
  TVisibilityManager* visibility = &FVisualizationData->VisibilityManager();
  const TStructure* structure = side->Structure();
  // Takes the group getter as a member pointer, so the test for a missing structure is made in one
  // place. The group is then null.
  const auto group = [&](TStructureGroup* (TStructure::*AGroup)() const) {
    return structure ? (structure->*AGroup)() : nullptr;
  };
  // The clicked element decides for its whole group: if it is selected, the group is removed,
  // otherwise added, even when other members differ.
  const TSelectionMode toggleMode =
      selection->IsElementSelected(side) ? TSelectionMode::smRemoveElement : TSelectionMode::smAddElement;
  const bool shift = Shift.Contains(TShiftStateItem::ssShift);
  const bool ctrl = Shift.Contains(TShiftStateItem::ssCtrl);
  const bool alt = Shift.Contains(TShiftStateItem::ssAlt);
  // Must be tested before Shift alone, which would catch it too. With Alt held as well, the Shift
  // branch applies.
  if (shift && ctrl && !alt) {
    selection->RemoveAllElements();
    selection->SelectStructuralElementAll(TModelComponentSet{component}, visibility);
  } else if (shift) {
    selection->SelectStructuralElementGroup(group(&TStructure::SmallGroup), visibility, toggleMode);
  } else if (ctrl) {
    if (toggleMode == TSelectionMode::smRemoveElement) selection->RemoveElement(side);
    else selection->AddElement(side);
  } else if (alt) {
    selection->SelectStructuralElementGroup(group(&TStructure::LargeGroup), visibility, toggleMode);
  } else {
    selection->RemoveAllElements();
    // Always adds: the selection has just been emptied, while toggleMode may still say remove.
    selection->SelectStructuralElementGroup(group(&TStructure::CurvedGroup), visibility, TSelectionMode::smAddElement);
  }
  DoSelection();
}

// --- TManipulatorList ---------------------------------------------------------------------------

TManipulatorList::TManipulatorList()
    : FNullManipulator(std::make_unique<TManipulatorNull>()), FActiveManipulator(FNullManipulator.get()) {}

TManipulatorList::~TManipulatorList() = default;

std::int32_t TManipulatorList::Add(std::unique_ptr<TManipulatorBase> AManipulator) {
  FItems.push_back(std::move(AManipulator));
  // Points at the manipulator itself, not at its slot, so it stays valid when the vector grows.
  if (FItems.size() == 1) FActiveManipulator = FItems.front().get();
  return Count() - 1;
}

TManipulatorBase* TManipulatorList::GetManipulator(std::int32_t Index) const {
  CheckIndex(Index, FItems.size());
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TManipulatorList::SetActiveManipulator(TManipulatorBase* AManipulator) {
  // Compares addresses only, so a null or unknown pointer is never dereferenced.
  const bool inList = std::any_of(FItems.begin(), FItems.end(), [&](const auto& m) { return m.get() == AManipulator; });
  TManipulatorBase* next = inList ? AManipulator : FNullManipulator.get();
  if (next == FActiveManipulator) return;
  TManipulatorBase* previous = FActiveManipulator;
  // Switched before the calls below, so handlers that ask for the active manipulator get the new
  // one.
  FActiveManipulator = next;
  previous->DeActivate();
  next->Activate();
  NotifyChange(next);
}

void TManipulatorList::Clear() {
  // Must come before the items are destroyed, because it still calls DeActivate on the one that
  // was active.
  SetActiveManipulator(FNullManipulator.get());
  FItems.clear();
}

void TManipulatorList::ForEachOfType(const std::function<bool(const TManipulatorBase*)>& AIsOfType,
                                     const std::function<void(TManipulatorBase*)>& AAction) {
  // Goes by index and reads the size anew each time, as the action may run handlers that add
  // manipulators, which would invalidate iterators.
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (AIsOfType(FItems[i].get())) AAction(FItems[i].get());
}

void TManipulatorList::EnableWhere(const std::function<bool(const TManipulatorBase*)>& AIsOfType, bool AEnable) {
  bool changed = false;
  for (const auto& m : FItems) {
    // Manipulators that already have the value are passed over, so a call that changes nothing
    // notifies nobody.
    if (!AIsOfType(m.get()) || m->Enabled() == AEnable) continue;
    m->SetEnabled(AEnable);
    changed = true;
  }
  if (changed) NotifyChange(nullptr);
}

void TManipulatorList::AddNotifyChangeHandler(const void* ATarget, TNotifyEvent AHandler) {
  FNotifyChangedList.push_back({ATarget, std::move(AHandler)});
}

bool TManipulatorList::RemoveNotifyChangeHandler(const void* ATarget) {
  const auto it = std::find_if(FNotifyChangedList.begin(), FNotifyChangedList.end(),
                               [&](const TEventObject& e) { return e.Target == ATarget; });
  if (it == FNotifyChangedList.end()) return false;
  FNotifyChangedList.erase(it);
  return true;
}

void TManipulatorList::NotifyChange(TObject* Sender) {
  // A handler may register or remove handlers: call a copy.
  const std::vector<TEventObject> handlers = FNotifyChangedList;
  // A handler removed during this round is still called in it, and one added is first called in
  // the next.
  for (const TEventObject& e : handlers)
    if (e.Event) e.Event(Sender);
}

}  // namespace qvx
