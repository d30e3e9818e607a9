// A label that looks and behaves like a hyperlink: blue until clicked, purple
// afterwards (or two colours of the owner's), underlined with a pointing hand
// while the mouse is over it. The owner handles OnClick.
#pragma once

#include <QColor>
#include <QLabel>

#include <functional>

namespace qvx {

class TQvxLinkLabel : public QLabel {
public:
  explicit TQvxLinkLabel(QWidget* AParent = nullptr);
  TQvxLinkLabel(const QString& ACaption, QWidget* AParent = nullptr);

  bool Visited() const { return FVisited; }
  void SetVisited(bool AValue);
  // True: the fixed link colours (blue, purple); false: the two colour properties.
  bool AutoColors() const { return FSetAutoColors; }
  void SetAutoColors(bool AValue);
  QColor ColorUnvisited() const { return FColorUnvisited; }
  void SetColorUnvisited(const QColor& AValue);
  QColor ColorVisited() const { return FColorVisited; }
  void SetColorVisited(const QColor& AValue);

  // The colour the text is shown in now.
  QColor FontColor() const;

  std::function<void()> OnClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;

protected:
  virtual void ChangeColors();
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;

private:
  bool FVisited = false;
  bool FSetAutoColors = true;
  bool FPressed = false;
  QColor FColorUnvisited = QColor(0, 0, 255);
  QColor FColorVisited = QColor(128, 0, 128);
};

}  // namespace qvx
