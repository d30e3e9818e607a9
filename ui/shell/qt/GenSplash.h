// The splash window shown while the program starts: a frameless, stay-on-top
// window of 768 x 475 pixels with the product's picture, a status line, the
// version and two copyright lines in white Roboto (loaded from fonts/ beside the
// program for the window's lifetime).
#pragma once

#include <QRect>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/VersionInfo.h"
#include "ui/shell/qt/FontLoader.h"

class QLabel;

namespace qvx {

class TFrmSplash : public QWidget {
public:
  static constexpr int kClientWidth = 768;
  static constexpr int kClientHeight = 475;

  // AProductType: 1 or 4 (2D products) or 2 or 5 (3D products); any other raises
  // Exception "Unhandled main product id: %d!". AVersionText: major.minor.release.build.
  TFrmSplash(int AProductType, const TCopyright& ACopyright, const std::string& AVersionText);
  ~TFrmSplash() override;

  // Shows the status text in its line (hidden until the first text).
  void UpdateUserInfo(const std::string& AUserInfo);
  // Centres the window on the screen that holds the middle of ARect (the main
  // window's stored place), or on the primary screen when none does.
  void PlaceNear(const QRect& ARect);

  QLabel* UserInfoLabel() const { return lbUserInfo; }
  QLabel* VersionLabel() const { return lbVersion; }
  QLabel* QueltoCopyrightLabel() const { return lbQueltoCopyright; }
  QLabel* CorvaneCopyrightLabel() const { return lbCorvaneCopyright; }
  int PictureIndex() const { return FPictureIndex; }
  const std::vector<std::unique_ptr<TFontLoader>>& FontLoaders() const { return FFontLoaders; }

private:
  std::vector<std::unique_ptr<TFontLoader>> FFontLoaders;
  int FPictureIndex = 0;
  QLabel* imgSplash = nullptr;
  QLabel* lbUserInfo = nullptr;
  QLabel* lbVersion = nullptr;
  QLabel* lbQueltoCopyright = nullptr;
  QLabel* lbCorvaneCopyright = nullptr;
};

// The pictures of the shell, rendered from their SVG resources at the size asked
// (the picture's own size when empty).
QPixmap ShellPicture(const QString& AResource, QSize ASize = {});

}  // namespace qvx
