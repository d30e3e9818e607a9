// TQvxSplitter: a splitter bar that resizes the control next to it (its
// neighbour) by dragging; aligned left or right it carries a grip, a click on
// which collapses the neighbour to nothing or restores its earlier size.
//
// The splitter and its neighbour are children of one parent. The neighbour is
// the first visible, enabled sibling that holds a point just outside the
// splitter on the side of its alignment (a sibling of no width or height
// counts as wide or high as the splitter). Without a layout on the parent the
// splitter moves itself along with the neighbour's edge; with one, the
// neighbour's size is fixed and the layout places both.
//
// TQvxDrawPanel: a panel whose painting is done entirely by its OnPaint
// handler, on a canvas over the panel's painter; without a handler it paints
// as a plain panel.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace qvx {

class TCanvas;

class TQvxSplitter : public QWidget {
public:
  enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight };

  static constexpr int kDefaultMinSize = 30;
  static constexpr int kDefaultWidth = 6;
  static constexpr int kDefaultHeight = 100;

  explicit TQvxSplitter(QWidget* AParent, TAlign AAlign = TAlign::alLeft);

  TAlign Align() const { return FAlign; }
  // The cursor follows a new alignment: vertical split for top and bottom, horizontal split otherwise.
  void SetAlign(TAlign AValue);
  // Only left and right splitters show a grip: for top and bottom ones the flag is cleared when read.
  bool ShowGrip();
  void SetShowGrip(bool AValue);
  int MinSize() const { return FMinSize; }
  // Raises the remembered size to the minimum; a neighbour now below it collapses.
  void SetMinSize(int AValue);
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool AValue);
  // Fired after every change of the neighbour's size.
  std::function<void()> OnMoved;

  // The neighbour's width (left, right) or height (top, bottom); 0 without one.
  int SplitSize() const;
  // Clamped to the largest size, a value below the minimum becomes 0 (after a
  // drag from a non-zero size, or for 0 and less) or the minimum; nothing
  // happens for the current size or without a neighbour.
  void SetSplitSize(int AValue);
  bool Opened() const;
  // Closing remembers the size and collapses the neighbour; opening restores it.
  void SetOpened(bool AValue);
  // The grip's picture: 0 the arrow to the left, 1 the arrow to the right.
  int ArrowDirection() const { return (Opened() != (FAlign == TAlign::alLeft)) ? 1 : 0; }
  const QImage& GripImage(int AIndex) const { return FGrips[AIndex == 0 ? 0 : 1]; }
  // Whether the point (splitter pixels) lies on the grip.
  bool IsOnGrip(const QPoint& APoint);
  QWidget* FindNeighbour() const;

  // A sibling that fills the rest of the parent (the client area): its minimum
  // size bounds how far the splitter may grow its neighbour.
  static void MarkClientAligned(QWidget* AWidget, bool AValue = true);

protected:
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;

private:
  bool IsHorizontalSplit() const { return FAlign == TAlign::alLeft || FAlign == TAlign::alRight; }
  int ComputeMaxSize() const;
  void Resize(QWidget& ANeighbour, int AOldSize, int ANewSize);

  QPoint FPointer;
  QImage FGrips[2];
  bool FShowGrip = true;
  int FMinSize = kDefaultMinSize;
  bool FBeveled = false;
  int FMaxSize = 0;
  int FOrigSize = 0;
  QCursor FOrigCursor;
  bool FSizing = false;
  bool FUpdating = false;
  bool FLeftDown = false;
  QPoint FStartPos;
  int FStartSize = 0;
  TAlign FAlign = TAlign::alLeft;
};

class TQvxDrawPanel : public QWidget {
public:
  using TPaintEvent = std::function<void(TQvxDrawPanel& ASender, TCanvas& ACanvas)>;

  explicit TQvxDrawPanel(QWidget* AParent = nullptr);

  const TPaintEvent& OnPaint() const { return FOnPaint; }
  // With a handler the panel leaves its background to it (no erase, no flicker).
  void SetOnPaint(TPaintEvent AHandler);

protected:
  void paintEvent(QPaintEvent* AEvent) override;

private:
  TPaintEvent FOnPaint;
};

}  // namespace qvx
