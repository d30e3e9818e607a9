/*
 * Implements the in-place editor's control interface on Qt widgets with one class for all kinds.
 * The constructor makes a single input widget, which is either the root itself or sits in a
 * bordered panel, and the accessors act on whichever typed pointer is set. An event filter on the
 * input translates focus and key events into the callbacks given by SetEvents.
 * InstallQtIPEditorControls registers the factory, and the two functions after it lead from the
 * interface back to the widgets.
 */
#include "materials/views/qt/QtIPEditorControls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

#include <algorithm>

#include "ui/shell/qt/QvxValueEdit.h"

namespace qvx {

namespace qt_ip_editor_controls {

// A value edit that keeps a text that is no number: it takes the focus back
// and selects its text, without an error box.
class TIPValueEdit : public ui::TQvxValueEdit {
public:
  using ui::TQvxValueEdit::TQvxValueEdit;
  void CommitText() override {
    if (Rule().HasValidState()) {
      ui::TQvxValueEdit::CommitText();
      return;
    }
    // The test keeps a hidden or read-only edit from pulling the focus to itself; SetReadOnly
    // marks the latter with NoFocus.
    if (isVisible() && focusPolicy() != Qt::NoFocus) setFocus();
    selectAll();
  }
};

// The popup is as wide as the widest item + 15 (at least the box, at most 500).
class TIPComboBox : public QComboBox {
public:
  using QComboBox::QComboBox;
  void showPopup() override {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    // Measured at each opening, as items and font may have changed. In a box 120 wide, a widest
    // item of 180 gives 195, one of 90 gives 120, and one of 600 gives 500.
    view()->setMinimumWidth(std::min(std::max(width(), widest + 15), 500));
    QComboBox::showPopup();
  }
};

// Translates a Qt key event into the editor's key code and shift bits. ikNone means the editor has
// no code for the key, and eventFilter then leaves the event to Qt.
int KeyOf(const QKeyEvent& AEvent, unsigned& AShift) {
  AShift = 0;
  if (AEvent.modifiers() & Qt::ShiftModifier) AShift |= isShift;
  if (AEvent.modifiers() & Qt::ControlModifier) AShift |= isCtrl;
  if (AEvent.modifiers() & Qt::AltModifier) AShift |= isAlt;
  switch (AEvent.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ikReturn;
    case Qt::Key_Escape: return ikEscape;
    case Qt::Key_Tab: return ikTab;
    // Qt reports Shift+Tab as a key of its own; the editor gets it as Tab with the shift bit.
    case Qt::Key_Backtab: AShift |= isShift; return ikTab;
    case Qt::Key_Space: return ikSpace;
    case Qt::Key_Left: return ikLeft;
    case Qt::Key_Up: return ikUp;
    case Qt::Key_Right: return ikRight;
    case Qt::Key_Down: return ikDown;
    // Qt's codes below 0x01000000 are characters and pass unchanged: the A key gives 65 with or
    // without Shift. Function keys and the like lie above and become ikNone.
    default: return AEvent.key() < 0x01000000 ? AEvent.key() : ikNone;
  }
}

class TQtIPEditorControl : public QObject, public IIPEditorControl {
public:
  TQtIPEditorControl(TIPEditorControlKind AKind, QWidget* AParent) : FKind(AKind) {
    using K = TIPEditorControlKind;
    if (AKind == K::ComboBox) {
      auto* combo = new TIPComboBox(AParent);
      combo->setEditable(false);
      combo->setMaxVisibleItems(16);
      // activated comes only from a choice by the user, so SetItemIndex and SetItems do not raise
      // OnChange.
      QObject::connect(combo, &QComboBox::activated, this, [this](int) { raise(FEvents.OnChange); });
      FRoot = FInput = FCombo = combo;
    } else if (AKind == K::ReadOnlyEdit) {
      FRoot = FInput = FLine = new QLineEdit(AParent);
      FLine->setReadOnly(true);
    } else {
      auto* panel = new QFrame(AParent);
      panel->setObjectName("IPEditorPanel");
      // The selector names the panel so that the border is not inherited by the input inside it.
      panel->setStyleSheet("QFrame#IPEditorPanel { border: 1px solid rgb(0, 120, 215); background: palette(base); }");
      panel->setGeometry(0, 0, 121, 21);
      auto* layout = new QHBoxLayout(panel);
      layout->setContentsMargins(AKind == K::Memo ? 2 : 4, AKind == K::Memo ? 2 : 1, AKind == K::Memo ? 2 : 4,
                                 AKind == K::Memo ? 2 : 1);
      switch (AKind) {
        case K::Memo:
          FMemo = new QPlainTextEdit(panel);
          FMemo->setFrameStyle(QFrame::NoFrame);
          FInput = FMemo;
          break;
        case K::CheckBox:
          FCheck = new QCheckBox(panel);
          QObject::connect(FCheck, &QCheckBox::clicked, this, [this] {
            // Once a click has left the gray state, the box has two states again. From gray the
            // first click gives checked and the next unchecked; with tristate still on, later
            // clicks would come round to gray.
            if (FCheck->checkState() != Qt::PartiallyChecked) FCheck->setTristate(false);
            raise(FEvents.OnClick);
          });
          layout->setAlignment(Qt::AlignCenter);
          FInput = FCheck;
          break;
        case K::ValueEdit:
          FValue = new TIPValueEdit(panel);
          FValue->setFrame(false);
          FInput = FValue;
          break;
        default:
          FLine = new QLineEdit(panel);
          FLine->setFrame(false);
          FInput = FLine;
      }
      layout->addWidget(FInput);
      FRoot = panel;
    }
    // Every branch above has set FInput by now. The control starts hidden until SetVisible shows
    // it.
    FInput->installEventFilter(this);
    FRoot->hide();
  }

  ~TQtIPEditorControl() override {
    // Cleared first, because deleting an input that has the focus can still send a focus-out,
    // which must not reach the editor as OnExit.
    FEvents = {};
    if (FInput) FInput->removeEventFilter(this);
    delete FRoot.data();
  }

  QWidget* Root() const { return FRoot; }
  QWidget* Input() const { return FInput; }

  void SetEvents(TIPEditorControlEvents AEvents) override { FEvents = std::move(AEvents); }

  std::string Text() const override {
    if (FLine) return FLine->text().toStdString();
    if (FMemo) return FMemo->toPlainText().toStdString();
    if (FValue) return FValue->Text();
    if (FCombo) return FCombo->currentText().toStdString();
    return {};
  }
  // Has no effect on a combo box, whose text follows from SetItemIndex, or on a check box, which
  // has a caption instead.
  void SetText(const std::string& AText) override {
    const QString text = QString::fromStdString(AText);
    if (FLine) FLine->setText(text);
    if (FMemo) FMemo->setPlainText(text);
    if (FValue) FValue->SetText(AText);
  }
  // Without a selection this is the caret position; a line edit's selectionStart would be -1 then.
  // Positions count characters of the Qt text, not bytes of the UTF-8 string Text returns: after
  // "é" the caret is at 1, though Text has two bytes.
  int SelStart() const override {
    if (FLine) return FLine->hasSelectedText() ? FLine->selectionStart() : FLine->cursorPosition();
    if (FValue) return FValue->hasSelectedText() ? FValue->selectionStart() : FValue->cursorPosition();
    if (FMemo) return FMemo->textCursor().selectionStart();
    return 0;
  }
  int SelLength() const override {
    if (FLine) return static_cast<int>(FLine->selectedText().size());
    if (FValue) return static_cast<int>(FValue->selectedText().size());
    if (FMemo) return FMemo->textCursor().selectionEnd() - FMemo->textCursor().selectionStart();
    return 0;
  }
  void SelectAll() override {
    if (FLine) FLine->selectAll();
    if (FValue) FValue->selectAll();
    if (FMemo) FMemo->selectAll();
  }
  void SetMasked(bool AMasked) override {
    if (FLine) FLine->setEchoMode(AMasked ? QLineEdit::Password : QLineEdit::Normal);
  }
  std::string Caption() const override { return FCheck ? FCheck->text().toStdString() : std::string(); }
  void SetCaption(const std::string& ACaption) override {
    if (FCheck) FCheck->setText(QString::fromStdString(ACaption));
  }
  bool Checked() const override { return FCheck && FCheck->checkState() == Qt::Checked; }
  void SetChecked(bool AChecked) override {
    if (FCheck) FCheck->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
  }
  bool Grayed() const override { return FCheck && FCheck->checkState() == Qt::PartiallyChecked; }
  // False only stops later clicks from reaching the gray state. A box that is gray now stays so
  // until SetChecked gives it a value.
  void SetGrayed(bool AGrayed) override {
    if (!FCheck) return;
    FCheck->setTristate(AGrayed);
    if (AGrayed) FCheck->setCheckState(Qt::PartiallyChecked);
  }
  std::vector<std::string> Items() const override {
    std::vector<std::string> items;
    if (FCombo)
      for (int i = 0; i < FCombo->count(); ++i) items.push_back(FCombo->itemText(i).toStdString());
    return items;
  }
  void SetItems(const std::vector<std::string>& AItems) override {
    if (!FCombo) return;
    const QSignalBlocker blocker(FCombo);
    FCombo->clear();
    for (const std::string& item : AItems) FCombo->addItem(QString::fromStdString(item));
    // Adding the first item to an empty combo box makes it current, so the selection is taken back
    // to none. The blocker hides these steps from listeners.
    FCombo->setCurrentIndex(-1);
  }
  int ItemIndex() const override { return FCombo ? FCombo->currentIndex() : -1; }
  void SetItemIndex(int AIndex) override {
    if (!FCombo) return;
    const QSignalBlocker blocker(FCombo);
    // An index out of range clears the selection: with three items, 3 gives -1.
    FCombo->setCurrentIndex(AIndex >= 0 && AIndex < FCombo->count() ? AIndex : -1);
  }
  bool DroppedDown() const override { return FCombo && FCombo->view()->isVisible(); }
  void SetDroppedDown(bool ADroppedDown) override {
    // Asking for the state the list already has does nothing, so an open list is not opened again.
    if (!FCombo || ADroppedDown == DroppedDown()) return;
    if (ADroppedDown) FCombo->showPopup();
    else FCombo->hidePopup();
  }
  bool ReadOnly() const override {
    if (FLine) return FLine->isReadOnly();
    if (FMemo) return FMemo->isReadOnly();
    if (FValue) return FValue->isReadOnly();
    // Check and combo boxes have no read-only mode; being disabled stands for it, matching
    // SetReadOnly.
    return FInput && !FInput->isEnabled();
  }
  void SetReadOnly(bool AReadOnly) override {
    // A control made as ReadOnlyEdit stays read-only even when false is passed; only its focus
    // policy follows.
    if (FLine && FKind != TIPEditorControlKind::ReadOnlyEdit) FLine->setReadOnly(AReadOnly);
    if (FMemo) FMemo->setReadOnly(AReadOnly);
    if (FValue) FValue->SetReadOnly(AReadOnly);
    if (FCheck || FCombo) FInput->setEnabled(!AReadOnly);
    // With NoFocus neither Tab nor a click gives the input the focus.
    FInput->setFocusPolicy(AReadOnly ? Qt::NoFocus : Qt::StrongFocus);
  }
  // isVisible also depends on the parents, so this can be false after SetVisible(true) while the
  // parent is hidden.
  bool Visible() const override { return FRoot && FRoot->isVisible(); }
  void SetVisible(bool AVisible) override {
    if (FRoot) FRoot->setVisible(AVisible);
  }
  TEditorBounds Bounds() const override {
    const QRect r = FRoot->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  void SetBounds(const TEditorBounds& ABounds) override {
    FRoot->setGeometry(ABounds.Left, ABounds.Top, ABounds.Width, ABounds.Height);
  }
  bool Focused() const override { return FInput && FInput->hasFocus(); }
  void SetFocus() override {
    if (FInput && FInput->isVisible() && FInput->isEnabled()) FInput->setFocus(Qt::OtherFocusReason);
  }
  void Repaint() override {
    // The spin button follows the rule's switch (the editor sets it there).
    if (FValue && FValue->ShowSpin() != FValue->Rule().ShowSpin()) FValue->SetShowSpin(FValue->Rule().ShowSpin());
    if (FInput) FInput->update();
  }
  // The rule belongs to the value edit, so the pointer must not be used after the control is gone.
  // Null for the other kinds.
  TValueEditRule* ValueRule() override { return FValue ? &FValue->Rule() : nullptr; }

protected:
  // Sees the keys before the input does, so the editor can take Tab before Qt moves the focus.
  // Returning true withholds the event from the input.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched != FInput) return false;
    switch (AEvent->type()) {
      case QEvent::FocusOut:
        // A popup of the control's own (the list) is no leaving.
        if (static_cast<QFocusEvent*>(AEvent)->reason() != Qt::PopupFocusReason) raise(FEvents.OnExit);
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const bool down = AEvent->type() == QEvent::KeyPress;
        unsigned shift = 0;
        int key = KeyOf(*static_cast<QKeyEvent*>(AEvent), shift);
        if (key == ikNone) return false;
        // The handler may set key to ikNone to take it, so the original is kept for the memo's
        // Enter test. An Enter the handler leaves as it is would otherwise still put a line break
        // into the memo.
        const int pressed = key;
        const auto& handler = down ? FEvents.OnKeyDown : FEvents.OnKeyUp;
        if (handler) handler(key, shift);
        // A text box takes no Enter; a key the editor took goes no further.
        return key == ikNone || (FMemo && pressed == ikReturn);
      }
      default: return false;
    }
  }

private:
  // A callback that was not set is skipped, so an editor supplies only the events it wants.
  void raise(const std::function<void()>& AEvent) {
    if (AEvent) AEvent();
  }

  TIPEditorControlKind FKind;
  TIPEditorControlEvents FEvents;
  // The widget placed, shown and freed: the panel, or the input itself for a combo box and a
  // ReadOnlyEdit.
  QPointer<QWidget> FRoot;
  // Points to the same widget as the one typed pointer below that is not null.
  QWidget* FInput = nullptr;
  QLineEdit* FLine = nullptr;
  QPlainTextEdit* FMemo = nullptr;
  QCheckBox* FCheck = nullptr;
  QComboBox* FCombo = nullptr;
  TIPValueEdit* FValue = nullptr;
};

}  // namespace qt_ip_editor_controls

// The parent travels as void*, so callers must pass a pointer that was a QWidget* when converted.
// QWidget has two base classes, and the cast back from void* adjusts nothing.
TIPEditorControlFactory InstallQtIPEditorControls() {
  return SetIPEditorControlFactory([](TIPEditorControlKind AKind, void* AParent) -> std::unique_ptr<IIPEditorControl> {
    return std::make_unique<qt_ip_editor_controls::TQtIPEditorControl>(AKind, static_cast<QWidget*>(AParent));
  });
}

QWidget* IPEditorRootWidget(IIPEditorControl* AControl) {
  // The cast gives null for a null control and for one of another implementation, so both return
  // null.
  auto* control = dynamic_cast<qt_ip_editor_controls::TQtIPEditorControl*>(AControl);
  return control ? control->Root() : nullptr;
}

QWidget* IPEditorInputWidget(IIPEditorControl* AControl) {
  auto* control = dynamic_cast<qt_ip_editor_controls::TQtIPEditorControl*>(AControl);
  return control ? control->Input() : nullptr;
}

}  // namespace qvx
