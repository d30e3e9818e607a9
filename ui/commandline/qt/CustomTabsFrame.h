// The strip of tabs on Qt: the tab strip (CustomTabs.h) painted anti-aliased
// into an image kept until something changes or the frame is resized, and the
// mouse's clicks, moves and leaving passed to the strip. The main window's view
// tabs and the centre-line wizard's steps use it.
//
//   TframeCustomTabs tabs(parent);
//   tabs.Strip().AddTab("Model");
//   tabs.Strip().SetOnBeforeUserTabChange([](int AIndex) { return AskToLeaveStep(); });
#pragma once

#include <QImage>

#include "ui/commandline/CustomTabs.h"
#include "ui/shell/qt/QvxFrame.h"

namespace qvx {

class TframeCustomTabs : public TfrQvxFrame {
public:
  explicit TframeCustomTabs(QWidget* AParent = nullptr);
  ~TframeCustomTabs() override;

  TCustomTabStrip& Strip() { return FStrip; }
  // Draws what lay behind the strip (taken once, at the first drawing) instead of the background colour.
  bool TransparentBackground() const { return FTransparentBackground; }
  void SetTransparentBackground(bool AValue);
  // The strip as painted (drawn now when it is out of date).
  const QImage& Picture();
  // The strip's measure in its tab font (8 points of the frame's face).
  TCustomTabsMeasure Measure() const;

protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;

private:
  void PaintTabs();

  TCustomTabStrip FStrip;
  QImage FImage;
  QImage FBackground;
  bool FTransparentBackground = false;
};

}  // namespace qvx
