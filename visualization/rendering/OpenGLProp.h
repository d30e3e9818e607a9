// The OpenGL properties window: a small stay-on-top tool window of the
// developer menu that lists the rendering statistics and camera values of the
// last frame as rows of a name and a value. One instance exists per process.
// UpdateDisplayInfo publishes a frame's record into it (making the instance on
// first use, without showing it); ShowDisplayInfo shows it without taking the
// focus from the view. The OpenGL renderers publish after each frame of the
// normal quality while the instance exists.
//
// The window itself (a two-column table) belongs to the GUI, which installs a
// factory of it; without one the instance keeps its rows and shows nothing.
// Its placement is restored when it is made and saved when it goes.
//
//   TFormOpenGLProp::SetWindowFactory([] { return std::make_unique<TQtOpenGLPropWindow>(); });
//   TFormOpenGLProp::ShowDisplayInfo();      // the menu item "OpenGL properties"
//   TFormOpenGLProp::FreeInstance();         // the main form goes
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"

namespace qvx {

struct TFormatSettings;

// The statistics and camera of one frame.
struct TOpenGLDisplayInfo {
  std::int32_t Elapsed = 0;  // milliseconds
  std::int32_t LineCount = 0;
  std::int32_t AreaCount = 0;
  std::int32_t SymbolCount = 0;
  std::int32_t ArrowCount = 0;
  // Display lists and buffer objects of the drawing passes and of the selection pass.
  std::int32_t CallListsCount = 0;
  std::int32_t VBOCount = 0;
  std::int32_t SelectCallListsCount = 0;
  std::int32_t SelectVBOCount = 0;
  // The two memory values (kilobytes) are valid.
  bool HasMemoryInfo = false;
  std::int32_t TotalMemory = 0;
  std::int32_t FreemMemory = 0;
  TQvxPointRec CameraPos;
  TQvxPointRec LookAtPos;
  TQvxPointRec VUV;
  double FOV = 0;
  double ClipNear = 0;
  double ClipFar = 0;
  std::int32_t ScreenX = 0;
  std::int32_t ScreenY = 0;
};

struct TOpenGLPropRow {
  std::string Name;
  std::string Value;
  bool operator==(const TOpenGLPropRow&) const = default;
};

// The rows the window lists for a record, in their order: "Elapsed" ("1.234 s"),
// "Memory" only with memory values ("<free> of <total> Mb", whole megabytes
// truncated), "Areas", "Lines", "Symbols", "Arrows", "CallLists" and "VBOs"
// (the drawing passes' count, or with selection objects their sum, a blank and
// "<drawing>/<selection>"), "Camera", "Look At" and "VUV" ("x / y / z"),
// "FOV", "Clip" ("near / far") and "Screen size" ("width / height"); numbers
// with decimals get three, with the decimal separator of ASettings.
std::vector<TOpenGLPropRow> DisplayInfoRows(const TOpenGLDisplayInfo& ADisplayInfo, const TFormatSettings& ASettings);
std::vector<TOpenGLPropRow> DisplayInfoRows(const TOpenGLDisplayInfo& ADisplayInfo);  // the user's settings

// What the GUI's tool window offers the instance: its rows, showing without
// activation, and the stored placement of a form class under a suffix (the
// main window's registry key of form positions).
class IOpenGLPropWindow {
public:
  virtual ~IOpenGLPropWindow() = default;
  // All rows replaced by these, in order.
  virtual void SetRows(const std::vector<TOpenGLPropRow>& ARows) = 0;
  // Shown without taking the focus, and visible.
  virtual void ShowWithoutActivating() = 0;
  // The stored placement applied; without one the window is centred on the screen and the answer is false.
  virtual bool RestoreFormPlacement(const std::string& AFormClassName, const std::string& ASuffix) = 0;
  // False when the placement cannot be read.
  virtual bool SaveFormPlacement(const std::string& AFormClassName, const std::string& ASuffix) = 0;
};

class TFormOpenGLProp {
public:
  static constexpr const char* kClassName = "TFormOpenGLProp";
  static constexpr const char* kCaption = "OpenGL properties";

  using TWindowFactory = std::function<std::unique_ptr<IOpenGLPropWindow>()>;
  // The factory the next instance takes its window from (installed by the GUI); empty: no window.
  static void SetWindowFactory(TWindowFactory AFactory);

  // Fills the instance with the record's rows, making it first when there is none; nothing is shown.
  static void UpdateDisplayInfo(const TOpenGLDisplayInfo& ADisplayInfo);
  // Makes the instance when there is none (no rows) and shows its window without taking the focus.
  static void ShowDisplayInfo();
  // The instance, null before the first update or show and after FreeInstance.
  static TFormOpenGLProp* Instance();
  static bool Exists() { return Instance() != nullptr; }
  // Frees the instance, its placement saved (when the main form goes).
  static void FreeInstance() noexcept;

  const std::vector<TOpenGLPropRow>& Rows() const { return FRows; }
  bool Visible() const { return FVisible; }
  IOpenGLPropWindow* Window() const { return FWindow.get(); }

  TFormOpenGLProp(const TFormOpenGLProp&) = delete;
  TFormOpenGLProp& operator=(const TFormOpenGLProp&) = delete;
  ~TFormOpenGLProp();

private:
  // The window from the factory, its placement restored.
  TFormOpenGLProp();
  static TFormOpenGLProp& Ensure();

  std::unique_ptr<IOpenGLPropWindow> FWindow;
  std::vector<TOpenGLPropRow> FRows;
  bool FVisible = false;
};

}  // namespace qvx
