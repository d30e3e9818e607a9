// The scroll bar and the page control that paint their frames from kept pictures: the same pixels as the plain
// widgets in every state, a picture drawn once per look.
#include "ui/explorer/qt/QtKeptPictureWidgets.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace qvx::test {
namespace {

// Two widgets side by side in one shown window: the plain one and the one with kept pictures.
template <class TPlain, class TKept>
struct TSideBySide {
  QWidget Window;
  TPlain* Plain;
  TKept* Kept;
  template <class... TArgs>
  explicit TSideBySide(const QSize& ASize, TArgs... AArgs)
      : Plain(new TPlain(AArgs..., &Window)), Kept(new TKept(AArgs..., &Window)) {
    auto* layout = new QHBoxLayout(&Window);
    for (QWidget* widget : {static_cast<QWidget*>(Plain), static_cast<QWidget*>(Kept)}) {
      widget->setFixedSize(ASize);
      layout->addWidget(widget);
    }
  }
  bool Show() {
    Window.show();
    return QTest::qWaitForWindowExposed(&Window);
  }
  // Whether both widgets paint the same pixels (painted afresh, as a repaint of the window would).
  ::testing::AssertionResult SamePixels() {
    const QImage plain = Plain->grab().toImage();
    const QImage kept = Kept->grab().toImage();
    if (plain == kept) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the kept picture differs from the style's drawing";
  }
};

// The widget painted into a recording, played back onto a white image.
QImage recorded(QWidget& AWidget) {
  QPicture recording;
  {
    QPainter painter(&recording);
    AWidget.render(&painter);
  }
  QImage image(AWidget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  recording.play(&painter);
  return image;
}

struct TScrollCase {
  const char* Name;
  int Minimum, Maximum, PageStep, Value;
  bool Enabled;
  Qt::LayoutDirection Direction;
};

TEST(QtKeptPictureScrollBar, PaintsTheStylesPixelsInEveryStateAndDrawsEachLookOnce) {
  const TScrollCase cases[] = {
      {"at the top", 0, 400, 50, 0, true, Qt::LeftToRight},   {"in the middle", 0, 400, 50, 180, true, Qt::LeftToRight},
      {"at the end", 0, 400, 50, 400, true, Qt::LeftToRight}, {"nothing to scroll", 0, 0, 10, 0, true, Qt::LeftToRight},
      {"disabled", 0, 400, 50, 100, false, Qt::LeftToRight},  {"right to left", -20, 60, 5, 7, true, Qt::RightToLeft},
  };
  for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
    const QSize size = orientation == Qt::Vertical ? QSize(16, 240) : QSize(240, 16);
    TSideBySide<QScrollBar, TQtKeptPictureScrollBar> bars(size, orientation);
    ASSERT_TRUE(bars.Show());
    for (const TScrollCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (orientation == Qt::Vertical ? ", vertical" : ", horizontal"));
      for (QScrollBar* bar : {static_cast<QScrollBar*>(bars.Plain), static_cast<QScrollBar*>(bars.Kept)}) {
        bar->setRange(c.Minimum, c.Maximum);
        bar->setPageStep(c.PageStep);
        bar->setValue(c.Value);
        bar->setEnabled(c.Enabled);
        bar->setLayoutDirection(c.Direction);
      }
      EXPECT_TRUE(bars.SamePixels());
    }
    // Pictures are kept on screens of one device pixel a pixel only.
    if (bars.Kept->devicePixelRatioF() != 1.0) continue;
    // The last look painted again is copied; another position is drawn once, and the one before is still kept.
    const int drawn = TQtKeptPictureScrollBar::Pictures().DrawnCount();
    (void)bars.Kept->grab();
    (void)bars.Kept->grab();
    EXPECT_EQ(TQtKeptPictureScrollBar::Pictures().DrawnCount(), drawn);
    bars.Kept->setValue(8);
    (void)bars.Kept->grab();
    bars.Kept->setValue(7);
    (void)bars.Kept->grab();
    EXPECT_EQ(TQtKeptPictureScrollBar::Pictures().DrawnCount(), drawn + 1);
  }
}

TEST(QtKeptPictureTabWidget, PaintsThePaneFrameAsTheStyleDoesAroundOpaqueAndClearPages) {
  for (QTabWidget::TabPosition position : {QTabWidget::North, QTabWidget::South, QTabWidget::West}) {
    for (bool opaquePages : {false, true}) {
      SCOPED_TRACE(std::to_string(position) + (opaquePages ? ", opaque pages" : ", clear pages"));
      TSideBySide<QTabWidget, TQtKeptPictureTabWidget> pages(QSize(300, 220));
      for (QTabWidget* widget : {static_cast<QTabWidget*>(pages.Plain), static_cast<QTabWidget*>(pages.Kept)}) {
        widget->setTabPosition(position);
        for (const char* caption : {"General", "Mechanical", "Groundwater"}) {
          // An opaque page leaves the frame a clip of several rectangles around it.
          auto* page = new QLabel(QString::fromLatin1(caption));
          page->setAutoFillBackground(opaquePages);
          widget->addTab(page, QString::fromLatin1(caption));
        }
      }
      ASSERT_TRUE(pages.Show());
      EXPECT_TRUE(pages.SamePixels());
      pages.Plain->setCurrentIndex(2);
      pages.Kept->setCurrentIndex(2);
      EXPECT_TRUE(pages.SamePixels()) << "another tab chosen";
      // A recording (as a print makes) gets the style's own drawing.
      EXPECT_EQ(recorded(*pages.Plain), recorded(*pages.Kept));
      // Pictures are kept on screens of one device pixel a pixel only.
      if (pages.Kept->devicePixelRatioF() == 1.0) {
        const int drawn = TQtKeptPictureTabWidget::Pictures().DrawnCount();
        pages.Kept->setCurrentIndex(0);
        pages.Kept->setCurrentIndex(2);
        (void)pages.Kept->grab();
        EXPECT_EQ(TQtKeptPictureTabWidget::Pictures().DrawnCount(), drawn) << "a look seen before is copied";
        // The frames are kept as their sides: together they take less than a quarter of one whole picture.
        EXPECT_LT(TQtKeptPictureTabWidget::Pictures().KeptBytes(), std::size_t{300 * 220});
      }
      pages.Plain->setDocumentMode(true);
      pages.Kept->setDocumentMode(true);
      EXPECT_TRUE(pages.SamePixels()) << "document mode";
    }
  }
}

}  // namespace
}  // namespace qvx::test
