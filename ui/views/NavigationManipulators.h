// The navigation manipulators of the views: drags that pan or rotate the
// camera (TManipulatorRotate, TManipulatorPan, TManipulatorPan2D), the
// pan-rotate base of the tools whose drags navigate while their clicks do
// something else (TManipulatorPanRotate, TManipulatorButton), and the zoom
// tools (TManipulatorZoomWindow, TManipulatorZoomOut, TManipulatorZoomReset).
//
// What a drag does follows the process-wide TManipulatorSettings at every
// event: "Ctrl-only" (exactly {ssCtrl}) switches the plain action of the left
// button (and of the middle one, unless MiddleMouseInvertMan, where the
// middle button always does the switched action). Ctrl is read from the
// keyboard at every mouse move, so pressing it mid-drag switches at once.
// Every drag that pans or rotates runs at the renderer's lower quality (no
// mesh lines in 3D), and its release draws the full frame.
// Cursors: 401 while a drag would pan, 402 while it would rotate (401 in 2D
// projects, where rotating is panning), 403 while a zoom window is dragged.
#pragma once

#include <cstdint>
#include <string>

#include "core/CanvasRestorer.h"
#include "core/ClassesTypes.h"
#include "visualization/core/Manipulators.h"

namespace qvx {

enum class TDragAction : std::uint8_t { daNone, daPan, daRotate };

inline constexpr std::int16_t kPanCursor = 401;
inline constexpr std::int16_t kRotateCursor = 402;
inline constexpr std::int16_t kZoomCursor = 403;

// What a drag with the button and shift state does, for a manipulator whose
// plain drag does APlain (and Ctrl-only the other action).
TDragAction NavigationAction(TDragAction APlain, TManMouseButton AButton, TShiftState AShift,
                             bool AMiddleMouseInvertMan);

// The shared drag handling of the navigation manipulators.
class TManipulatorNavigation : public TManipulatorUserIO {
public:
  using TManipulatorUserIO::TManipulatorUserIO;
  std::string ClassName() const override { return "TManipulatorNavigation"; }

  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void KeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift) override;
  void KeyUp(TObject* Sender, TVirtualKey& Key, TShiftState Shift) override;

  // What a drag would do now (none without a left or middle button held).
  TDragAction CurrentAction() const;

protected:
  // The action of a plain drag.
  virtual TDragAction PlainAction() const = 0;
  // The shift state the camera's key handling gets, so that plain arrow keys do what a plain drag does.
  virtual TShiftState KeyShift(TShiftState AShift) const { return AShift; }
  // Whether rotating shows the pan cursor in 2D projects.
  virtual bool PanCursorFor2DRotation() const { return true; }
  // Sets the cursor only when it differs from the current one.
  virtual bool SetsCursorOnlyOnChange() const { return false; }
  void UpdateCursor();
  bool Is3DProject() const;
  void SetRenderQuality(bool ALower) const;
};

class TManipulatorRotate : public TManipulatorNavigation {
public:
  using TManipulatorNavigation::TManipulatorNavigation;
  std::string ClassName() const override { return "TManipulatorRotate"; }
  std::int32_t GetImageIndex() const override { return 0; }
  std::string GetHintDescription() const override;

protected:
  TDragAction PlainAction() const override { return TDragAction::daRotate; }
};

class TManipulatorPan : public TManipulatorNavigation {
public:
  using TManipulatorNavigation::TManipulatorNavigation;
  std::string ClassName() const override { return "TManipulatorPan"; }
  std::int32_t GetImageIndex() const override { return 1; }
  std::string GetHintDescription() const override;
  // The drag runs at the renderer's lower quality.
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;

protected:
  TDragAction PlainAction() const override { return TDragAction::daPan; }
  TShiftState KeyShift(TShiftState AShift) const override;
  bool PanCursorFor2DRotation() const override { return false; }
};

// The pan of 2D projects: the middle button counts as the left one.
class TManipulatorPan2D : public TManipulatorPan {
public:
  using TManipulatorPan::TManipulatorPan;
  std::string ClassName() const override { return "TManipulatorPan2D"; }
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
};

// Pans with a plain drag (rotating with Ctrl-only in 3D) when PanDefault, else rotates.
class TManipulatorPanRotate : public TManipulatorNavigation {
public:
  using TManipulatorNavigation::TManipulatorNavigation;
  std::string ClassName() const override { return "TManipulatorPanRotate"; }

protected:
  TDragAction PlainAction() const override;
  TShiftState KeyShift(TShiftState AShift) const override;
  bool SetsCursorOnlyOnChange() const override { return true; }
};

// A tool button: a picture and hint of its own, its effect the OnActivate the view sets.
class TManipulatorButton : public TManipulatorPanRotate {
public:
  TManipulatorButton(TVisualizationData* AVisualizationData, std::int32_t AImageIndex, std::string AHintDescription)
      : TManipulatorPanRotate(AVisualizationData),
        FImageIndex(AImageIndex),
        FHintDescription(std::move(AHintDescription)) {}
  std::string ClassName() const override { return "TManipulatorButton"; }
  std::int32_t GetImageIndex() const override { return FImageIndex; }
  std::string GetHintDescription() const override { return FHintDescription; }

private:
  std::int32_t FImageIndex = 0;
  std::string FHintDescription;
};

// The zoom rectangle of a drag from AStart to (X, Y) in a drawing of AWidth x
// AHeight: widened to the drawing's aspect ratio when both sides are positive,
// running from the start in the drag's direction.
TRect ZoomWindowRect(TManPoint AStart, std::int32_t X, std::int32_t Y, std::int32_t AWidth, std::int32_t AHeight);

class TManipulatorZoomWindow : public TManipulatorUserIO {
public:
  // The rectangle's colour (blue).
  static constexpr TColor kZoomRectColor = 0xFF0000;

  using TManipulatorUserIO::TManipulatorUserIO;
  std::string ClassName() const override { return "TManipulatorZoomWindow"; }
  std::int32_t GetImageIndex() const override { return 2; }
  std::string GetHintDescription() const override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  // While the left button is held: the rectangle on the interaction layer.
  void Paint() override;
  TRect GetZoomRect(std::int32_t X, std::int32_t Y) const;

private:
  void DrawZoomRect(const TRect& ARect);
};

// Zooms back to the previous zoom when activated, then is finished.
class TManipulatorZoomOut : public TManipulatorUserIO {
public:
  using TManipulatorUserIO::TManipulatorUserIO;
  std::string ClassName() const override { return "TManipulatorZoomOut"; }
  std::int32_t GetImageIndex() const override { return 11; }
  std::string GetHintDescription() const override;
  void Activate() override;
};

// Resets the zoom when activated, then is finished.
class TManipulatorZoomReset : public TManipulatorUserIO {
public:
  using TManipulatorUserIO::TManipulatorUserIO;
  std::string ClassName() const override { return "TManipulatorZoomReset"; }
  std::int32_t GetImageIndex() const override { return 12; }
  std::string GetHintDescription() const override;
  void Activate() override;
};

}  // namespace qvx
