#include "ui/shell/qt/CommonImagesQt.h"

#include <QString>

#include "runtime/AsciiText.h"
#include "ui/shell/CommonImages.h"
#include "ui/shell/qt/GenSplash.h"

namespace qvx {

namespace common_images {

TmodCommonImages* Module = nullptr;

TmodCommonImages::TImageList LogosAt(const QString& AKind, QSize ASize) {
  return {{"2DX", ShellPicture(":/qvx/shell/images/" + AKind + "-2dx.svg", ASize)},
          {"3D", ShellPicture(":/qvx/shell/images/" + AKind + "-3d.svg", ASize)}};
}

}  // namespace common_images

TmodCommonImages::TmodCommonImages() : TmodCommonImages(TAppStartHandler::GetProductType()) {}

TmodCommonImages::TmodCommonImages(TMainProductType AProductType)
    : imgQvxViewerSmallLogos(common_images::LogosAt("logo", QSize(120, 40))),
      imgQvxViewerMediumLogos(common_images::LogosAt("logo", QSize(420, 140))),
      imgQvxViewerLargeLogos(common_images::LogosAt("logo", QSize(720, 240))),
      imgModuleLogos(common_images::LogosAt("module", QSize(64, 64))),
      FDefaultImageName(CommonImageName(AProductType)) {}

const QPixmap* TmodCommonImages::FindImage(const TImageList& AList, const std::string& AName) {
  for (const auto& [name, picture] : AList)
    if (SameTextAscii(name, AName)) return &picture;
  return nullptr;
}

TmodCommonImages* modCommonImages() { return common_images::Module; }
void SetCommonImages(TmodCommonImages* AImages) { common_images::Module = AImages; }

}  // namespace qvx
