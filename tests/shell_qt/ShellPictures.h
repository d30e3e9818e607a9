// Saves a window's picture to $QVX_PICTURE_DIR (when set) for a look by eye, and
// checks the things a picture can show wrongly: the window has its size and is
// not one flat colour.
#pragma once

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qvx::test {

inline std::string LabelText(const QLabel* ALabel) { return ALabel->text().toStdString(); }

inline QImage GrabWindowPicture(QWidget& AWindow, const std::string& AName) {
  const QImage image = AWindow.grab().toImage();
  const QByteArray dir = qgetenv("QVX_PICTURE_DIR");
  if (!dir.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(dir));
    image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + QString::fromStdString(AName) +
               QStringLiteral(".png"));
  }
  EXPECT_EQ(image.size(), AWindow.size()) << AName;
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 3u) << AName << " is nearly one colour";
  return image;
}

}  // namespace qvx::test
