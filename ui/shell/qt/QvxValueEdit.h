// The numeric value edit: a line edit over TValueEditRule with a spin button of
// two auto-repeating buttons, the rule's key filter, a commit on Enter and when
// the edit is left, the wheel's steps, and the looks of read-only, disabled and
// invalid values. Its `value` property lets forms and dialogs read and set it.
//
// The control lives in qvx::ui: qvx::TQvxValueEdit is the dialogs' simpler value
// rule of the scene's side.
#pragma once

#include <QLineEdit>
#include <QToolButton>

#include <functional>

#include "ui/shell/ValueEditRule.h"

class QTimer;

namespace qvx::ui {

// A flat button that clicks again while it is held: after 400 ms, then every 100 ms.
class TTimerSpeedButton : public QToolButton {
public:
  explicit TTimerSpeedButton(QWidget* AParent = nullptr);
};

// The two buttons of a value edit, the up button on top.
class TQvxSpinButton : public QWidget {
public:
  explicit TQvxSpinButton(QWidget* AParent = nullptr);

  TTimerSpeedButton* UpButton() const { return FUpButton; }
  TTimerSpeedButton* DownButton() const { return FDownButton; }
  std::function<void()> OnUpClick;
  std::function<void()> OnDownClick;

protected:
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  TTimerSpeedButton* FUpButton = nullptr;
  TTimerSpeedButton* FDownButton = nullptr;
};

class TQvxValueEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(double value READ Value WRITE SetValue NOTIFY valueChanged USER true)

public:
  explicit TQvxValueEdit(QWidget* AParent = nullptr);
  ~TQvxValueEdit() override;

  TValueEditRule& Rule() { return FRule; }
  const TValueEditRule& Rule() const { return FRule; }
  TQvxSpinButton* Button() const { return FButton; }

  double Value() const { return FRule.Value(); }
  void SetValue(double AValue) { FRule.SetValue(AValue); }
  double MinValue() const { return FRule.MinValue(); }
  void SetMinValue(double AValue) { FRule.SetMinValue(AValue); }
  double MaxValue() const { return FRule.MaxValue(); }
  void SetMaxValue(double AValue) { FRule.SetMaxValue(AValue); }
  int Precision() const { return FRule.Precision(); }
  void SetPrecision(int AValue) { FRule.SetPrecision(AValue); }

  // Read-only and disabled edits hide their spin button (it comes back as it was).
  void SetReadOnly(bool AValue);
  void SetEnabled(bool AValue);
  bool ShowSpin() const;
  void SetShowSpin(bool AValue);
  // An invalid value is shown in red bold.
  bool Valid() const { return FIsValid; }
  void SetValid(bool AValue);
  // The text as set in code, parsed into the value (see TValueEditRule::SetText).
  void SetText(const std::string& AText) { FRule.SetText(AText); }
  std::string Text() const { return FRule.Text(); }

  virtual bool IsAcceptedChar(char32_t AChar) const { return TValueEditRule::IsAcceptedChar(AChar); }
  virtual void SpinUp() { FRule.SpinUp(); }
  virtual void SpinDown() { FRule.SpinDown(); }
  // Enter and leaving the edit; a text that is no number keeps the focus, selected.
  virtual void CommitText();

Q_SIGNALS:
  void valueChanged(double AValue);

protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  void updateAppearance();
  void placeButton();
  void showRuleText();

  TValueEditRule FRule;
  TQvxSpinButton* FButton = nullptr;
  bool FBackupShowSpin = true;
  bool FIsValid = true;
  bool FCommitting = false;
  QPalette FEditablePalette;
  QFont FEditableFont;
};

}  // namespace qvx::ui
