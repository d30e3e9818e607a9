// Widgets of the property views that paint their style's frame from a kept
// picture: a tree's vertical scroll bar and a page control's pane frame look
// the same from one paint to the next far more often than not (a form showing
// another material shows another page of the same shape), so the style draws
// each look once into a picture kept under everything its option carries,
// and later paints copy that picture's pixels. A look the pointer is over, or
// one a button holds, is drawn by the style each time.
//
//   auto* view = new QTreeView(parent);
//   view->setVerticalScrollBar(new TQtKeptPictureScrollBar(Qt::Vertical));
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QTabWidget>

#include <functional>
#include <vector>

class QPainter;
class QStyleOption;

namespace qvx {

// The last few pictures a style drew, each under the key of its option. A
// frame around a middle of one colour keeps its four sides and that colour
// only; a picture of more than a million pixels otherwise is not kept (the
// style draws it each time). A painter on a printer or a recording, and a
// screen of more than one device pixel a pixel, get the style's own drawing.
class TKeptStylePictures {
public:
  explicit TKeptStylePictures(std::size_t ACapacity) : FCapacity(ACapacity) {}

  // Paints what ADraw draws into ARect (ADraw paints into a rectangle at the origin of ARect's size), drawing
  // it into a kept picture the first time its key is asked for.
  void Paint(QPainter& APainter, const QRect& ARect, const QByteArray& AKey, qreal ADevicePixelRatio,
             const std::function<void(QPainter&, const QRect&)>& ADraw);
  // The pictures drawn so far (not the paints that copied one), and the bytes the kept ones hold.
  int DrawnCount() const { return FDrawn; }
  std::size_t KeptBytes() const;

  // The key part every option shares: the rectangle's size, state, direction, palette and font height.
  static void AppendOptionKey(QByteArray& AKey, const QStyleOption& AOption, qreal ADevicePixelRatio);

private:
  struct TPicture {
    QByteArray Key;
    // The whole picture, or (Middle not empty) the frame's sides around a middle of one colour, opaque or clear.
    QImage Image;
    QRect Middle;
    QRgb MiddleColour = 0;
    QRect SideRects[4];
    QImage Sides[4];
  };
  static TPicture draw(QPainter& APainter, const QRect& ARect, qreal ADevicePixelRatio,
                       const std::function<void(QPainter&, const QRect&)>& ADraw);
  static void copy(QPainter& APainter, const QPoint& AAt, const TPicture& APicture, const QRect& APart);

  std::size_t FCapacity;
  std::vector<TPicture> FPictures;  // most recently used last
  int FDrawn = 0;
};

// A scroll bar painted from kept pictures while no pointer is over it and no button is down.
class TQtKeptPictureScrollBar : public QScrollBar {
public:
  explicit TQtKeptPictureScrollBar(Qt::Orientation AOrientation, QWidget* AParent = nullptr);
  // The pictures every such scroll bar shares.
  static TKeptStylePictures& Pictures();

protected:
  void paintEvent(QPaintEvent* AEvent) override;
};

// A page control whose pane frame is painted from kept pictures (the tab bar paints itself as before).
class TQtKeptPictureTabWidget : public QTabWidget {
public:
  explicit TQtKeptPictureTabWidget(QWidget* AParent = nullptr) : QTabWidget(AParent) {}
  // The pane frames every such page control shares.
  static TKeptStylePictures& Pictures();

protected:
  void paintEvent(QPaintEvent* AEvent) override;
};

}  // namespace qvx
