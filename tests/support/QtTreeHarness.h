// The Qt tree view in a window of its own, for the tests and benchmarks of
// every tree on it: shown (waiting until the window is on screen), events
// settled, keys and clicks by QTest, the window grabbed to a PNG.
//
//   QtTreeWindow w;                      // w.View is the TQtVirtualTreeView
//   w.View->SetTree(&tree);
//   ASSERT_TRUE(w.Show());
//   QTest::keyClick(w.View, Qt::Key_Return);
//   w.Settle();                          // runs the posted calls
//   w.Grab("model_tree_editing");        // PNG in QVX_PICTURE_DIR, if set
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <string>

#include "ui/explorer/qt/QtVirtualTreeView.h"

namespace qvx::test {

class QtTreeWindow {
public:
  explicit QtTreeWindow(int AWidth = 420, int AHeight = 320) {
    auto* layout = new QVBoxLayout(&Window);
    layout->addWidget(View);
    Window.resize(AWidth, AHeight);
  }
  QtTreeWindow(const QtTreeWindow&) = delete;
  QtTreeWindow& operator=(const QtTreeWindow&) = delete;

  // Shows the window and focuses the view; false when it was not on screen within 5 s.
  bool Show() {
    Window.show();
    Window.activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (!(Window.windowHandle() && Window.windowHandle()->isExposed()) && timer.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    const bool exposed = Window.windowHandle() && Window.windowHandle()->isExposed();
    // The keyboard focus reaches a widget only once its window is active, which a busy display server
    // may make it some time after the exposure.
    while (exposed && !Window.isActiveWindow() && timer.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    View->setFocus();
    Settle();
    return exposed;
  }
  // Runs what is queued (posted keys, releases, delayed edits, paints).
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The window's picture, kept in QVX_PICTURE_DIR when that is set.
  QImage Grab(const std::string& AName) {
    const QImage image = Window.grab().toImage();
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      image.save(QString::fromUtf8(dir) + "/" + QString::fromStdString(AName) + ".png");
    return image;
  }
  // The widget that has the keyboard focus (the open editor's input while editing).
  static QWidget* Focused() { return QApplication::focusWidget(); }
  // A press and release of the left button at the middle of the node's cell, by QTest.
  void Click(TVirtualNode* ANode, int AColumn = 0, Qt::KeyboardModifiers AModifiers = {}) {
    const QRect cell = View->visualRect(View->IndexOf(ANode, AColumn));
    QTest::mouseClick(View->viewport(), Qt::LeftButton, AModifiers, cell.center());
  }
  // The same at a point of the node's row, AX pixels from its cell's left.
  void ClickAt(TVirtualNode* ANode, int AX, Qt::KeyboardModifiers AModifiers = {}) {
    const QRect cell = View->visualRect(View->IndexOf(ANode, 0));
    QTest::mouseClick(View->viewport(), Qt::LeftButton, AModifiers, QPoint(cell.left() + AX, cell.center().y()));
  }

  QWidget Window;
  TQtVirtualTreeView* View = new TQtVirtualTreeView(&Window);
};

}  // namespace qvx::test
