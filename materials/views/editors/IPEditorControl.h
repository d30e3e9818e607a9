// The control an intrinsic-property editor shows its value in, as the editor
// sees it: text with selection and caret, a check state, a list of items, and
// the state every control has (read-only, visible, bounds, focus). The editors
// keep their rules on this side; the Qt controls (materials/views/qt) and the
// headless control below implement it. A numeric control hands out the rule of
// its value edit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/shell/ValueEditRule.h"

namespace qvx {

// What an editor asks of its control.
enum class TIPEditorControlKind {
  LineEdit,   // one line of text
  Memo,       // several lines, Enter not taken
  CheckBox,   // checked, unchecked or grey
  ComboBox,   // a non-editable drop-down list
  ValueEdit,  // a number with its rule
  ReadOnlyEdit
};

struct TEditorBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TEditorBounds&) const = default;
};

// Key codes and modifiers of the editors' key events.
enum TIPEditorKey : int {
  ikNone = 0,
  ikTab = 9,
  ikReturn = 13,
  ikEscape = 27,
  ikSpace = 32,
  ikLeft = 37,
  ikUp = 38,
  ikRight = 39,
  ikDown = 40
};
enum TIPEditorShift : unsigned { isNone = 0, isShift = 1, isCtrl = 2, isAlt = 4 };

// What a control tells its editor: the user left it, clicked it, chose an
// item, or pressed or released a key (a key set to ikNone is taken).
struct TIPEditorControlEvents {
  std::function<void()> OnExit;
  std::function<void()> OnClick;
  std::function<void()> OnChange;
  std::function<void(int& AKey, unsigned AShift)> OnKeyDown;
  std::function<void(int& AKey, unsigned AShift)> OnKeyUp;
};

class IIPEditorControl {
public:
  virtual ~IIPEditorControl() = default;

  virtual void SetEvents(TIPEditorControlEvents AEvents) = 0;

  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& AText) = 0;
  // Selection in characters; the caret is at SelStart + SelLength.
  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  virtual void SelectAll() = 0;
  // Masked text shows "*" for each character.
  virtual void SetMasked(bool AMasked) = 0;
  // The caption of a check box; other controls have none and ignore it.
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& ACaption) = 0;

  virtual bool Checked() const = 0;
  virtual void SetChecked(bool AChecked) = 0;
  // Grey: the check box shows neither state (various values).
  virtual bool Grayed() const = 0;
  virtual void SetGrayed(bool AGrayed) = 0;

  virtual std::vector<std::string> Items() const = 0;
  virtual void SetItems(const std::vector<std::string>& AItems) = 0;
  // -1: no item selected.
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int AIndex) = 0;
  virtual bool DroppedDown() const = 0;
  virtual void SetDroppedDown(bool ADroppedDown) = 0;

  virtual bool ReadOnly() const = 0;
  virtual void SetReadOnly(bool AReadOnly) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool AVisible) = 0;
  virtual TEditorBounds Bounds() const = 0;
  virtual void SetBounds(const TEditorBounds& ABounds) = 0;
  virtual bool Focused() const = 0;
  virtual void SetFocus() = 0;
  virtual void Repaint() {}

  // The value edit's rule (ValueEdit controls); null for the others.
  virtual TValueEditRule* ValueRule() { return nullptr; }
};

// A control without a window: it keeps the state an editor gives it. The
// editors use it when no control factory is installed (headless runs).
class TIPHeadlessEditorControl : public IIPEditorControl {
public:
  explicit TIPHeadlessEditorControl(TIPEditorControlKind AKind) : FKind(AKind) {}
  TIPEditorControlKind Kind() const { return FKind; }
  void SetEvents(TIPEditorControlEvents AEvents) override { FEvents = std::move(AEvents); }

  // ---- what a user does (tests and headless runs)
  // Types a text (replacing the one shown) and leaves the control.
  void TypeAndLeave(const std::string& AText) {
    SetText(AText);
    Leave();
  }
  void Leave() {
    FFocused = false;
    if (FEvents.OnExit) FEvents.OnExit();
  }
  // A click toggles a check box (grey becomes checked) and tells the editor.
  void Click() {
    if (FKind == TIPEditorControlKind::CheckBox) {
      FChecked = FGrayed || !FChecked;
      FGrayed = false;
    }
    if (FEvents.OnClick) FEvents.OnClick();
  }
  // Chooses an item of the list (the list closes).
  void Choose(int AIndex) {
    FDroppedDown = false;
    SetItemIndex(AIndex);
    if (FEvents.OnChange) FEvents.OnChange();
  }
  // A key goes down (and up); the key as the editor leaves it.
  int PressKey(int AKey, unsigned AShift = 0) {
    if (FEvents.OnKeyDown) FEvents.OnKeyDown(AKey, AShift);
    if (AKey != 0 && FEvents.OnKeyUp) {
      int up = AKey;
      FEvents.OnKeyUp(up, AShift);
    }
    return AKey;
  }

  std::string Text() const override { return FKind == TIPEditorControlKind::ValueEdit ? FRule.Text() : FText; }
  void SetText(const std::string& AText) override;
  int SelStart() const override { return FSelStart; }
  int SelLength() const override { return FSelLength; }
  void SelectAll() override;
  // The selection and caret as typing leaves them (tests).
  void SetSelection(int AStart, int ALength);
  void SetMasked(bool AMasked) override { FMasked = AMasked; }
  bool Masked() const { return FMasked; }
  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& ACaption) override {
    if (FKind == TIPEditorControlKind::CheckBox) FCaption = ACaption;
  }
  bool Checked() const override { return FChecked; }
  void SetChecked(bool AChecked) override { FChecked = AChecked; }
  bool Grayed() const override { return FGrayed; }
  void SetGrayed(bool AGrayed) override { FGrayed = AGrayed; }
  std::vector<std::string> Items() const override { return FItems; }
  void SetItems(const std::vector<std::string>& AItems) override;
  int ItemIndex() const override { return FItemIndex; }
  void SetItemIndex(int AIndex) override;
  bool DroppedDown() const override { return FDroppedDown; }
  void SetDroppedDown(bool ADroppedDown) override { FDroppedDown = ADroppedDown; }
  bool ReadOnly() const override { return FReadOnly; }
  void SetReadOnly(bool AReadOnly) override { FReadOnly = AReadOnly; }
  bool Visible() const override { return FVisible; }
  void SetVisible(bool AVisible) override;
  TEditorBounds Bounds() const override { return FBounds; }
  void SetBounds(const TEditorBounds& ABounds) override { FBounds = ABounds; }
  bool Focused() const override { return FFocused; }
  void SetFocus() override { FFocused = FVisible; }
  TValueEditRule* ValueRule() override { return FKind == TIPEditorControlKind::ValueEdit ? &FRule : nullptr; }

private:
  TIPEditorControlKind FKind;
  std::string FText;
  int FSelStart = 0;
  int FSelLength = 0;
  bool FMasked = false;
  std::string FCaption;
  bool FChecked = false;
  bool FGrayed = false;
  std::vector<std::string> FItems;
  int FItemIndex = -1;
  bool FDroppedDown = false;
  bool FReadOnly = false;
  bool FVisible = false;
  TEditorBounds FBounds;
  bool FFocused = false;
  TValueEditRule FRule;
  TIPEditorControlEvents FEvents;
};

// Makes the control of an editor over a parent (a widget of the host, or null).
using TIPEditorControlFactory =
    std::function<std::unique_ptr<IIPEditorControl>(TIPEditorControlKind AKind, void* AParent)>;
// Installs a factory (an empty one: headless controls) and answers the one before.
TIPEditorControlFactory SetIPEditorControlFactory(TIPEditorControlFactory AFactory);
std::unique_ptr<IIPEditorControl> CreateIPEditorControl(TIPEditorControlKind AKind, void* AParent);

}  // namespace qvx
