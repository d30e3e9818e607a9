/*
 * Keeps a line edit and its FRule in step: the rule holds text and value, the widget shows them.
 * Typed characters pass the filter in keyPressEvent and reach the rule as uninterpreted text until
 * Enter, or leaving the edit, commits them. The rule answers through three callbacks, which
 * refresh the shown text, emit valueChanged and follow its read-only state. Looks are rebuilt from
 * the current state by updateAppearance, which ends in placeButton.
 */
#include "ui/shell/qt/QvxValueEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include "runtime/FormatSettings.h"

namespace qvx::ui {

TTimerSpeedButton::TTimerSpeedButton(QWidget* AParent) : QToolButton(AParent) {
  setAutoRaise(true);
  setAutoRepeat(true);
  setAutoRepeatDelay(400);
  setAutoRepeatInterval(100);
  // A click leaves the focus in the edit, so spinning does not run focusOutEvent and its commit.
  setFocusPolicy(Qt::NoFocus);
}

TQvxSpinButton::TQvxSpinButton(QWidget* AParent) : QWidget(AParent) {
  FUpButton = new TTimerSpeedButton(this);
  FDownButton = new TTimerSpeedButton(this);
  FUpButton->setArrowType(Qt::UpArrow);
  FDownButton->setArrowType(Qt::DownArrow);
  QObject::connect(FUpButton, &QToolButton::clicked, this, [this] {
    if (OnUpClick) OnUpClick();
  });
  QObject::connect(FDownButton, &QToolButton::clicked, this, [this] {
    if (OnDownClick) OnDownClick();
  });
  resize(20, 25);
}

void TQvxSpinButton::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  const int w = std::max(15, width());
  // At height 17 the up button covers rows 0 to 7; the down button starts at row 7 and is 10 high,
  // ending at 17.
  const int up = height() / 2;
  FUpButton->setGeometry(0, 0, w, up);
  // The down button's top row is the up button's last.
  FDownButton->setGeometry(0, up - 1, w, height() - up + 1);
}

TQvxValueEdit::TQvxValueEdit(QWidget* AParent) : QLineEdit(AParent) {
  FButton = new TQvxSpinButton(this);
  FButton->resize(15, 17);
  FButton->setCursor(Qt::ArrowCursor);
  FButton->OnUpClick = [this] { SpinUp(); };
  FButton->OnDownClick = [this] { SpinDown(); };
  FRule.OnTextChanged = [this] { showRuleText(); };
  FRule.OnValueChanged = [this] { Q_EMIT valueChanged(FRule.Value()); };
  // The comparison ends the loop: SetReadOnly changes the widget before the rule, so a callback
  // from there finds both equal.
  FRule.OnReadOnlyChanged = [this] {
    if (FRule.ReadOnly() != isReadOnly()) SetReadOnly(FRule.ReadOnly());
  };
  // textEdited, unlike textChanged, stays silent on setText, so text coming from the rule is not
  // sent back to it as typing.
  QObject::connect(this, &QLineEdit::textEdited, this,
                   [this](const QString& text) { FRule.SetUninterpretedText(text.toStdString()); });
  showRuleText();
  FEditablePalette = palette();
  FEditableFont = font();
  placeButton();
}

// FRule outlives this body, so its callbacks are cleared before they could reach a partly
// destroyed edit.
TQvxValueEdit::~TQvxValueEdit() {
  FRule.OnTextChanged = nullptr;
  FRule.OnValueChanged = nullptr;
  FRule.OnReadOnlyChanged = nullptr;
}

void TQvxValueEdit::showRuleText() {
  const QString text = QString::fromStdString(FRule.Text());
  // setText moves the caret to the end and drops the selection; skipping equal text keeps both
  // while the user types.
  if (text != QLineEdit::text()) setText(text);
}

void TQvxValueEdit::SetReadOnly(bool AValue) {
  // Saved only while the edit is still editable, so a second SetReadOnly(true), or disabling a
  // read-only edit, keeps the first backup.
  if (isEnabled() && !isReadOnly()) FBackupShowSpin = FRule.ShowSpin();
  setReadOnly(AValue);
  FRule.SetReadOnly(AValue);
  updateAppearance();
}

void TQvxValueEdit::SetEnabled(bool AValue) {
  if (isEnabled() && !isReadOnly()) FBackupShowSpin = FRule.ShowSpin();
  setEnabled(AValue);
  updateAppearance();
}

// isHidden, unlike isVisible, does not depend on the parent, so the answer also holds before the
// form is shown.
bool TQvxValueEdit::ShowSpin() const { return !FButton->isHidden(); }

void TQvxValueEdit::SetShowSpin(bool AValue) {
  FButton->setVisible(AValue);
  FButton->setEnabled(AValue);
  FRule.SetShowSpin(AValue);
  FBackupShowSpin = AValue;
  placeButton();
}

void TQvxValueEdit::SetValid(bool AValue) {
  if (AValue == FIsValid) return;
  FIsValid = AValue;
  updateAppearance();
}

// Starts from the palette and font saved in the constructor, so red, bold and grey never pile up.
// Read-only and disabled come before invalid: FIsValid is kept, but its red shows only once the
// edit is editable again.
void TQvxValueEdit::updateAppearance() {
  QPalette p = FEditablePalette;
  QFont f = FEditableFont;
  if (isReadOnly() || !isEnabled()) {
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    FButton->hide();
  } else {
    if (!FIsValid) {
      p.setColor(QPalette::Text, Qt::red);
      f.setBold(true);
    }
    FButton->setVisible(FBackupShowSpin);
  }
  setPalette(p);
  setFont(f);
  placeButton();
}

// An edit 100 wide and 20 high with a 15 wide button puts it at x 82, 17 high, with a right text
// margin of 17. It must run after each change of the button's visibility, which decides the
// margin.
void TQvxValueEdit::placeButton() {
  const int w = FButton->width();
  FButton->setGeometry(width() - w - 3, 0, w, std::max(0, height() - 3));
  // The text ends before the button.
  setTextMargins(0, 0, FButton->isHidden() ? 0 : w + 2, 0);
}

void TQvxValueEdit::CommitText() {
  // The rule's commit may move the focus and so re-enter through focusOutEvent; the flag makes
  // that inner call return.
  if (FCommitting) return;
  FCommitting = true;
  const bool ok = FRule.CommitText();
  FCommitting = false;
  if (!ok && isVisible()) {
    setFocus();
    selectAll();
  }
}

void TQvxValueEdit::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Committed before the signal, so listeners of editingFinished find the rule up to date.
      CommitText();
      Q_EMIT editingFinished();
      QLineEdit::keyPressEvent(AEvent);
      return;
    case Qt::Key_Up:
      // The key is accepted even when the rule's state is not valid, so it goes no further.
      if (FRule.HasValidState()) SpinUp();
      AEvent->accept();
      return;
    case Qt::Key_Down:
      if (FRule.HasValidState()) SpinDown();
      AEvent->accept();
      return;
    default: break;
  }
  const QString typed = AEvent->text();
  if (typed.size() != 1 || AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
    QLineEdit::keyPressEvent(AEvent);  // shortcuts, cut and paste, navigation
    return;
  }
  char32_t c = typed.at(0).unicode();
  // The keypad's decimal key types the user's separator.
  const std::string& separator = UserFormatSettings().DecimalSeparator;
  // With "," as separator, the keypad's "." becomes ",". Only the separator's first byte is used.
  if ((AEvent->modifiers() & Qt::KeypadModifier) && (c == '.' || c == ',') && !separator.empty())
    c = static_cast<unsigned char>(separator[0]);
  if (!IsAcceptedChar(c)) {
    AEvent->accept();
    return;
  }
  const QString text = QLineEdit::text();
  // The neighbours are taken from outside the selection, as typing replaces what is selected; 0
  // stands for either end of the text.
  const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
  const int selectionEnd = hasSelectedText() ? selectionStart() + static_cast<int>(selectedText().size()) : caret;
  const char32_t left = caret > 0 ? text.at(caret - 1).unicode() : 0;
  const char32_t right = selectionEnd < text.size() ? text.at(selectionEnd).unicode() : 0;
  switch (TValueEditRule::TypedChar(c, left, right)) {
    case TTypedCharAction::Drop: AEvent->accept(); return;
    case TTypedCharAction::SkipOver: {
      // Over the equal character on the right; the selection shrinks by one.
      const int length = std::max(0, selectionEnd - caret - 1);
      // In "12,5" with the caret at 2 and nothing selected, SkipOver moves the caret to 3 and
      // leaves the text alone.
      if (length > 0) setSelection(caret + 1, length);
      else setCursorPosition(caret + 1);
      AEvent->accept();
      return;
    }
    case TTypedCharAction::Insert: break;
  }
  // The event still carries the key as typed, so a replaced character has to be inserted here
  // instead of by the base class.
  if (c != typed.at(0).unicode()) {
    insert(QString(QChar(static_cast<char16_t>(c))));
    FRule.SetUninterpretedText(QLineEdit::text().toStdString());
    AEvent->accept();
    return;
  }
  QLineEdit::keyPressEvent(AEvent);
}

void TQvxValueEdit::focusInEvent(QFocusEvent* AEvent) {
  QLineEdit::focusInEvent(AEvent);
  // A mouse click keeps the caret where the user clicked; other ways in, such as Tab, select the
  // whole text.
  if (!(QApplication::mouseButtons() & Qt::LeftButton)) selectAll();
}

// The commit comes before the base handler, which can emit editingFinished.
void TQvxValueEdit::focusOutEvent(QFocusEvent* AEvent) {
  // A box that the commit itself opens takes the focus: no second commit then.
  if (AEvent->reason() != Qt::PopupFocusReason && AEvent->reason() != Qt::ActiveWindowFocusReason) CommitText();
  QLineEdit::focusOutEvent(AEvent);
}

void TQvxValueEdit::wheelEvent(QWheelEvent* AEvent) {
  if (!isReadOnly()) {
    const int steps = TValueEditRule::WheelSteps(AEvent->angleDelta().y());
    for (int i = 0; i < steps; ++i) AEvent->angleDelta().y() > 0 ? SpinUp() : SpinDown();
  }
  // Accepted even when read-only, so a surrounding scroll area does not scroll.
  AEvent->accept();
}

void TQvxValueEdit::paintEvent(QPaintEvent* AEvent) {
  // If the rule reports a new text here, showRuleText has set it before the base class draws.
  FRule.BeforePaint();
  QLineEdit::paintEvent(AEvent);
}

void TQvxValueEdit::resizeEvent(QResizeEvent* AEvent) {
  QLineEdit::resizeEvent(AEvent);
  placeButton();
}

}  // namespace qvx::ui
