/*
 * Loads the product logos at fixed sizes and converts them to render bitmaps for the plot frames.
 * One TmodCommonImages, set through SetCommonImages, is shared by the program; the plot frame
 * callbacks look it up each time they are called, so a missing module or logo yields null instead
 * of a picture.
 */
#include "ui/shell/qt/CommonImagesQt.h"

#include <QString>

#include <cstring>
#include <utility>

#include "runtime/AsciiText.h"
#include "ui/shell/CommonImages.h"
#include "ui/shell/TitledPlotFrame.h"
#include "ui/shell/qt/GenSplash.h"

namespace qvx {

namespace common_images {

// Not owned: SetCommonImages only stores the pointer, so whoever made the module deletes it and
// should set null first.
TmodCommonImages* Module = nullptr;

// The kind picks the files: "logo" gives logo-2dx.svg under the name 2DX and logo-3d.svg under 3D.
// The names are what FindImage compares with DefaultImageName.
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

// The result points into AList, so it holds only while that list lives unchanged.
const QPixmap* TmodCommonImages::FindImage(const TImageList& AList, const std::string& AName) {
  for (const auto& [name, picture] : AList)
    if (SameTextAscii(name, AName)) return &picture;
  return nullptr;
}

TmodCommonImages* modCommonImages() { return common_images::Module; }
void SetCommonImages(TmodCommonImages* AImages) { common_images::Module = AImages; }

std::shared_ptr<const TRenderBitmap> RenderBitmapOf(const QImage& AImage) {
  if (AImage.isNull() || AImage.width() <= 0 || AImage.height() <= 0) return nullptr;
  // RGB32 has four bytes per pixel, matching pf32bit. Rows are copied singly because the two
  // bitmaps need not have the same stride: a 120 pixel wide logo copies 480 bytes per row.
  const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
  auto bitmap = std::make_shared<TRenderBitmap>(image.width(), image.height(), TPixelFormat::pf32bit);
  const auto bytes = static_cast<std::size_t>(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y) std::memcpy(bitmap->ScanLine(y), image.constScanLine(y), bytes);
  return bitmap;
}

namespace common_images_detail {
// Takes the getter as a member pointer so that one function serves each product logo, with the
// checks for no module and no logo in one place.
std::shared_ptr<const TRenderBitmap> LogoOf(const QPixmap* (TmodCommonImages::*AGetter)() const) {
  TmodCommonImages* images = modCommonImages();
  if (images == nullptr) return nullptr;
  const QPixmap* pixmap = (images->*AGetter)();
  return pixmap ? RenderBitmapOf(pixmap->toImage()) : nullptr;
}
}  // namespace common_images_detail

void installPlotFrameLogosQt() {
  TPlotFrameLogos logos;
  // The module is looked up inside the callback, not here, so installing may come before the
  // module exists, and a company logo put in later is still picked up. An empty one gives null
  // through RenderBitmapOf.
  logos.CompanyLogo = [] {
    TmodCommonImages* images = modCommonImages();
    return images ? RenderBitmapOf(images->ActualCompanyLogo().toImage()) : nullptr;
  };
  logos.ProductLargeLogo = [] { return common_images_detail::LogoOf(&TmodCommonImages::GetProductLargeLogo); };
  logos.ProductMediumLogo = [] { return common_images_detail::LogoOf(&TmodCommonImages::GetProductMediumLogo); };
  SetPlotFrameLogos(std::move(logos));
}

void uninstallPlotFrameLogosQt() { SetPlotFrameLogos({}); }

}  // namespace qvx
