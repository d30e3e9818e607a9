// The base of the program's frames: a QFrame with its own font (Tahoma, 11
// pixels) that can be built, shown and measured before it has a parent, and that
// carries its font and pixel scale over to the form it is placed on.
//
// Qt makes native windows lazily, so a frame needs no stand-in parent window.
// What SetParent adds to QWidget::setParent: children with a font of their own
// that matched the frame's old font follow the frame's new font (face, and size
// in proportion), and when the frame arrives on another form it is rescaled by
// that form's screen's pixels per inch (from 96 the first time, from the previous
// form's afterwards).
#pragma once

#include <QFrame>

namespace qvx {

class TfrQvxFrame : public QFrame {
public:
  explicit TfrQvxFrame(QWidget* AParent = nullptr);
  ~TfrQvxFrame() override;

  // Places the frame on AParent (nullptr: takes it off), as described above.
  void SetParent(QWidget* AParent);

  // The pixels per inch of the form the frame was last placed on; 0 while none.
  int PreviousParentPPI() const { return FPreviousParentPPI; }

  // Multiplies the frame's size, its children's places and sizes and every font
  // size by ANumerator / ADenominator.
  void ChangeScale(int ANumerator, int ADenominator);

protected:
  // The pixels per inch of the screen the widget shows on (its logical dots per inch).
  virtual int ScreenPixelsPerInch(const QWidget* AForm) const;

private:
  int FPreviousParentPPI = 0;
};

// The form holding the widget (its top-level window), or null when the widget
// is itself a top-level window.
QWidget* NearestForm(const QWidget* AWidget);

}  // namespace qvx
