// What every command-line editor widget shares: the widget class of the editor's
// control with the editor abstraction beside it, the editor's key, focus and
// click events raised from the widget's own events, and the conversions of
// colours and texts between the program and Qt.
#pragma once

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <string>

#include "core/CanvasRestorer.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/qt/QtTexts.h"

namespace qvx {

// A colour of the program (blue-green-red, red in the low byte) as Qt's.
inline QColor QColorOfBGR(TColor AColor) { return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

// The editor widget of an editor class: Base is the Qt control.
template <class Base>
class TCLE_Widget : public Base, public TCommandLineEditor_Virtual {
public:
  TCLE_Widget() : Base(nullptr) {}

  bool Enabled() const override { return Base::isEnabled(); }
  void SetEnabled(bool AValue) override { Base::setEnabled(AValue); }
  bool Visible() const override { return Base::isVisible(); }
  void SetVisible(bool AValue) override { Base::setVisible(AValue); }
  void SetFocus() override { Base::setFocus(Qt::OtherFocusReason); }
  bool Focused() const override { return Base::hasFocus(); }
  void Invalidate() override { Base::update(); }

protected:
  static std::uint32_t ShiftOf(Qt::KeyboardModifiers AModifiers) {
    std::uint32_t shift = 0;
    if (AModifiers & Qt::ShiftModifier) shift |= clesShift;
    if (AModifiers & Qt::AltModifier) shift |= clesAlt;
    if (AModifiers & Qt::ControlModifier) shift |= clesCtrl;
    return shift;
  }

  void keyPressEvent(QKeyEvent* AEvent) override {
    if (OnKeyDown) {
      int key = AEvent->key();
      OnKeyDown(*this, key, ShiftOf(AEvent->modifiers()));
      if (key == 0) return AEvent->accept();
    }
    if (OnKeyPress && !AEvent->text().isEmpty()) {
      char32_t c = AEvent->text().toUcs4().value(0);
      OnKeyPress(*this, c);
      if (c == 0) return AEvent->accept();
    }
    Base::keyPressEvent(AEvent);
  }
  void keyReleaseEvent(QKeyEvent* AEvent) override {
    if (OnKeyUp) {
      int key = AEvent->key();
      OnKeyUp(*this, key, ShiftOf(AEvent->modifiers()));
      if (key == 0) return AEvent->accept();
    }
    Base::keyReleaseEvent(AEvent);
  }
  void focusInEvent(QFocusEvent* AEvent) override {
    Base::focusInEvent(AEvent);
    if (OnEnter) OnEnter(*this);
  }
  void focusOutEvent(QFocusEvent* AEvent) override {
    Base::focusOutEvent(AEvent);
    if (OnExit) OnExit(*this);
  }
  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    Base::mouseReleaseEvent(AEvent);
    if (OnClick && AEvent->button() == Qt::LeftButton) OnClick(*this);
  }
};

// An editor class whose editors are of type T; T has a static Facilities() and
// a static Available().
template <class T>
class TCLE_WidgetClass : public TCommandLineEditorClass {
public:
  explicit TCLE_WidgetClass(std::string_view AName) : FName(AName) {}
  std::string_view ClassName() const override { return FName; }
  bool IsAvailable() const override { return T::Available(); }
  TCommandLineEditorFacilities GetFacilities() const override { return T::Facilities(); }
  std::unique_ptr<TCommandLineEditor_Virtual> Create() const override { return std::make_unique<T>(); }

private:
  std::string_view FName;
};

// The widget of an editor made by its class (every editor of this target is one).
inline QWidget* WidgetOf(TCommandLineEditor_Virtual& AEditor) { return dynamic_cast<QWidget*>(&AEditor); }

}  // namespace qvx
