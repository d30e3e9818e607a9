// Manipulators: the interaction tools that take over a plot's mouse, wheel and
// keyboard input while they are active (zoom, pan, rotate, select ...), and the
// per-view list that keeps exactly one of them active.
//
//   TManipulatorList list;
//   list.Add(std::make_unique<TMyRotate>(view));   // the first becomes active
//   list.AddNotifyChangeHandler(this, [](TObject* AActive) { ... });
//   list.SetActiveManipulator(list.GetManipulator(1));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Observers.h"
#include "runtime/Object.h"
#include "visualization/core/KeyboardInput.h"

namespace qvx {

class TManipulatorBase;
class TPlotWorld;
class TVisualizationData;

// A counted callback: copies share one closure, which is released with the last copy.
using TManipulatorNotifyEvent = std::function<void(TManipulatorBase* AManipulator, TObject* AObject)>;

class TManipulatorBase : public TObject {
public:
  TManipulatorBase() = default;
  std::string ClassName() const override { return "TManipulatorBase"; }

  // The index of the manipulator's icon in the view's image list, and its hint.
  virtual std::int32_t GetImageIndex() const = 0;
  virtual std::string GetHintDescription() const = 0;
  std::int32_t ImageIndex() const { return GetImageIndex(); }
  std::string HintDescription() const { return GetHintDescription(); }

  // Sets IsActive and fires OnActivate, also when it was active already.
  virtual void Activate();
  // Clears IsActive; fires nothing.
  virtual void DeActivate();
  // Draws the manipulator's feedback on top of the plot.
  virtual void Paint() {}
  virtual void KeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift) {}
  virtual void KeyUp(TObject* Sender, TVirtualKey& Key, TShiftState Shift) {}

  bool Enabled() const { return FEnabled; }
  // Only stores the value: activation is the list's business.
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool IsActive() const { return FIsActive; }

  TNotifyEvent OnActivate;
  const TNotifyEvent& OnCameraChanged() const { return FOnCameraChanged; }
  void SetOnCameraChanged(TNotifyEvent Value) { FOnCameraChanged = std::move(Value); }
  const TNotifyEvent& OnSelection() const { return FOnSelection; }
  void SetOnSelection(TNotifyEvent Value) { FOnSelection = std::move(Value); }
  const TManipulatorNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TManipulatorNotifyEvent Value) { FOnUpdate = std::move(Value); }
  const TManipulatorNotifyEvent& OnFinished() const { return FOnFinished; }
  void SetOnFinished(TManipulatorNotifyEvent Value) { FOnFinished = std::move(Value); }

protected:
  // Descendants call these after moving the camera, changing what the view
  // shows, or completing their action.
  void DoCameraChanged();
  void DoUpdate();
  void DoFinished();

private:
  bool FEnabled = true;
  bool FIsActive = false;
  TNotifyEvent FOnCameraChanged;
  TManipulatorNotifyEvent FOnUpdate;
  TManipulatorNotifyEvent FOnFinished;
  TNotifyEvent FOnSelection;
};

// Mouse buttons as the plot control hands them to manipulators.
enum class TManMouseButton : std::uint8_t { mmbNone, mmbLeft, mmbRight, mmbMiddle };

// What manipulators need of the window system: the screen cursor and the live
// state of the Shift and Ctrl keys. The GUI installs its implementation;
// without one the cursor is kept here and both keys count as released.
class TManipulatorScreen_Abstract {
public:
  virtual ~TManipulatorScreen_Abstract() = default;
  virtual std::int16_t GetCursor() const = 0;
  virtual void SetCursor(std::int16_t ACursor) = 0;
  virtual bool IsShiftKeyDown() const = 0;
  virtual bool IsControlKeyDown() const { return false; }
};
// The installed screen (null restores the built-in one); returns the previous one.
TManipulatorScreen_Abstract* SetManipulatorScreen(TManipulatorScreen_Abstract* AScreen);
TManipulatorScreen_Abstract& ManipulatorScreen();

struct TManPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const TManPoint&) const = default;
};

// The input handling every concrete manipulator shares: the remembered button,
// modifiers and mouse positions, wheel zoom about the cursor, pan and rotate by
// pixel offsets, selection of structural elements by double click, and the
// cursor shown while active.
class TManipulatorUserIO : public TManipulatorBase {
public:
  // The view data is not owned and may be null.
  explicit TManipulatorUserIO(TVisualizationData* AVisualizationData) : FVisualizationData(AVisualizationData) {}
  std::string ClassName() const override { return "TManipulatorUserIO"; }

  // The base activation, then the screen cursor becomes DefaultCursor
  // (ERangeError when that is no 16-bit cursor id).
  void Activate() override;
  // The default cursor, no button held, then the base deactivation.
  void DeActivate() override;

  // Zooms one wheel step: with Shift the factor alone, without it about the
  // point under the cursor.
  virtual void MouseWheel(std::int32_t WheelDelta);
  virtual void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);
  virtual void MouseMove(std::int32_t X, std::int32_t Y);
  virtual void MouseUp(std::int32_t X, std::int32_t Y);
  // A left double click selects the structural element under the cursor.
  virtual void MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y);

  TVisualizationData* VisualizationData() const { return FVisualizationData; }
  // The drawing size of the view's camera; 0 without one.
  std::int32_t DrawingWidth() const;
  std::int32_t DrawingHeight() const;
  std::int32_t DefaultCursor() const { return FDefaultCursor; }
  void SetDefaultCursor(std::int32_t Value) { FDefaultCursor = Value; }
  TManMouseButton MouseButton() const { return FMouseButton; }
  TShiftState ShiftState() const { return FShiftState; }
  const TManPoint& StartMousePos() const { return FStartMousePos; }
  const TManPoint& PreviousMousePos() const { return FPreviousMousePos; }

protected:
  // Moves (turns) the camera by DX, DY pixels as fractions of the drawing and
  // fires OnCameraChanged; nothing for a zero offset or a drawing of no extent.
  void PanByPixels(std::int32_t DX, std::int32_t DY);
  void RotateByPixels(std::int32_t DX, std::int32_t DY);
  void DoSelection();
  TPlotWorld* PlotWorld() const;

  TManMouseButton FMouseButton = TManMouseButton::mmbNone;
  TShiftState FShiftState;
  TManPoint FStartMousePos;
  TManPoint FPreviousMousePos;

private:
  template <class Move>
  void MoveByPixels(std::int32_t DX, std::int32_t DY, Move AMove);

  TVisualizationData* FVisualizationData = nullptr;
  std::int32_t FDefaultCursor = 0;
};

// The inert manipulator: active when a view has no other. Without view data it
// leaves the mouse and the wheel alone.
class TManipulatorNull final : public TManipulatorUserIO {
public:
  TManipulatorNull() : TManipulatorUserIO(nullptr) {}
  std::string ClassName() const override { return "TManipulatorNull"; }
  std::int32_t GetImageIndex() const override { return 0; }
  std::string GetHintDescription() const override { return {}; }
  void MouseDown(TManMouseButton, TShiftState, std::int32_t, std::int32_t) override {}
  void MouseUp(std::int32_t, std::int32_t) override {}
};

// A registered change handler: its target object (what removal compares) and the callback.
struct TEventObject {
  const void* Target = nullptr;
  TNotifyEvent Event;
};

// The manipulators of one view (owned), with exactly one of them active: the
// list's own null manipulator when none of them is.
class TManipulatorList {
public:
  TManipulatorList();
  ~TManipulatorList();
  TManipulatorList(const TManipulatorList&) = delete;
  TManipulatorList& operator=(const TManipulatorList&) = delete;

  // Takes the manipulator over; the first one added becomes active directly,
  // without activation or notification. Returns its index.
  std::int32_t Add(std::unique_ptr<TManipulatorBase> AManipulator);
  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  // ERangeError outside the list.
  TManipulatorBase* GetManipulator(std::int32_t Index) const;
  TManipulatorBase* ActiveManipulator() const { return FActiveManipulator; }
  TManipulatorNull* NullManipulator() const { return FNullManipulator.get(); }
  // One not in the list stands for the null manipulator. A change deactivates
  // the previous one, activates the new one and notifies the handlers with it.
  void SetActiveManipulator(TManipulatorBase* AManipulator);
  // Every manipulator goes; the null manipulator becomes the active one first (as SetActiveManipulator does).
  void Clear();

  // Every manipulator of class T (or derived) in turn; the last one ends active.
  template <class T>
  void ActivateManipulatorType() {
    ForEachOfType([](const TManipulatorBase* m) { return dynamic_cast<const T*>(m) != nullptr; },
                  [this](TManipulatorBase* m) { SetActiveManipulator(m); });
  }
  // Sets Enabled of every manipulator of class T; notifies once (null sender) when any changed.
  template <class T>
  void EnableManipulatorByType(bool AEnable) {
    EnableWhere([](const TManipulatorBase* m) { return dynamic_cast<const T*>(m) != nullptr; }, AEnable);
  }
  template <class T>
  bool HasManipulatorType() const {
    for (const auto& m : FItems)
      if (dynamic_cast<const T*>(m.get())) return true;
    return false;
  }

  // The same target may register more than once.
  void AddNotifyChangeHandler(const void* ATarget, TNotifyEvent AHandler);
  // Removes the first handler of that target; false when there is none.
  bool RemoveNotifyChangeHandler(const void* ATarget);
  // Calls every handler in registration order.
  void NotifyChange(TObject* Sender);

private:
  void ForEachOfType(const std::function<bool(const TManipulatorBase*)>& AIsOfType,
                     const std::function<void(TManipulatorBase*)>& AAction);
  void EnableWhere(const std::function<bool(const TManipulatorBase*)>& AIsOfType, bool AEnable);

  std::vector<std::unique_ptr<TManipulatorBase>> FItems;
  std::unique_ptr<TManipulatorNull> FNullManipulator;
  TManipulatorBase* FActiveManipulator = nullptr;
  std::vector<TEventObject> FNotifyChangedList;
};

}  // namespace qvx
