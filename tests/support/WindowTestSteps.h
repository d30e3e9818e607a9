// Steps of the window tests: let posted events run, wait until a window is on
// screen, keep its picture in QVX_PICTURE_DIR (when that is set) and read the
// texts its picture shows.
//
//   form->show();
//   test::WaitExposed(*form);
//   test::GrabToPictureDir(*form, "materialx_form_box_sand");
//   EXPECT_TRUE(test::ShownTexts(*form).contains("kN/m³"));
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <string>

#include "tests/support/TextRecordingPaintDevice.h"

namespace qvx::test {

// Runs what is queued (posted calls, paints), three rounds.
inline void SettleEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Waits up to five seconds until the window is exposed, then settles.
inline void WaitExposed(QWidget& AWindow) {
  QElapsedTimer timer;
  timer.start();
  while (!(AWindow.windowHandle() && AWindow.windowHandle()->isExposed()) && timer.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  SettleEvents();
}

// The window's picture, also saved as QVX_PICTURE_DIR/AName.png when that is set.
inline QImage GrabToPictureDir(QWidget& AWindow, const std::string& AName) {
  const QImage image = AWindow.grab().toImage();
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    image.save(QString::fromUtf8(dir) + "/" + QString::fromStdString(AName) + ".png");
  return image;
}

// The texts the window's picture shows, in painting order.
inline QStringList ShownTexts(QWidget& AWindow) {
  TextRecordingPaintDevice device(AWindow.size());
  AWindow.render(&device);
  return device.Texts();
}

}  // namespace qvx::test
