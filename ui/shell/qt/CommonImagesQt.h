// The product logos that windows and printouts show, picked by the running
// product (2D or 3D), and the company logo printouts share.
#pragma once

#include <QImage>
#include <QPixmap>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/shell/AppStartHandler.h"
#include "visualization/core/RenderOutput.h"

namespace qvx {

class TmodCommonImages {
public:
  // A named collection of pictures; the first entry whose name matches (without
  // regard to case) is the one taken.
  using TImageList = std::vector<std::pair<std::string, QPixmap>>;

  // The logos of the product type (TAppStartHandler::GetProductType by
  // default); raises Exception "Unexpected product type: %d" for one that is
  // neither a 2D nor a 3D product.
  TmodCommonImages();
  explicit TmodCommonImages(TMainProductType AProductType);

  // The logo of the running product in each collection; null when it has none.
  const QPixmap* GetProductSmallLogo() const { return Find(imgQvxViewerSmallLogos); }
  const QPixmap* GetProductMediumLogo() const { return Find(imgQvxViewerMediumLogos); }
  const QPixmap* GetProductLargeLogo() const { return Find(imgQvxViewerLargeLogos); }
  const QPixmap* GetModuleLogo() const { return Find(imgModuleLogos); }
  const std::string& DefaultImageName() const { return FDefaultImageName; }

  // Empty at first; the print dialog puts the logo it shows here and the plot frame draws it.
  QPixmap& ActualCompanyLogo() { return FActualCompanyLogo; }

  TImageList imgQvxViewerSmallLogos;
  TImageList imgQvxViewerMediumLogos;
  TImageList imgQvxViewerLargeLogos;
  TImageList imgModuleLogos;

  // The first picture of AList named AName (any case); null when none is.
  static const QPixmap* FindImage(const TImageList& AList, const std::string& AName);

private:
  const QPixmap* Find(const TImageList& AList) const { return FindImage(AList, FDefaultImageName); }

  std::string FDefaultImageName;
  QPixmap FActualCompanyLogo;
};

// The program's one module (null until the program makes it after the start-up handler).
TmodCommonImages* modCommonImages();
void SetCommonImages(TmodCommonImages* AImages);

// A picture as 32-bit render pixels (null for an empty picture).
std::shared_ptr<const TRenderBitmap> RenderBitmapOf(const QImage& AImage);
// The plot frames' logos from the common images (SetPlotFrameLogos), and their removal.
void installPlotFrameLogosQt();
void uninstallPlotFrameLogosQt();

}  // namespace qvx
