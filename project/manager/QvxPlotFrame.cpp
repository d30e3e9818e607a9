#include "project/manager/QvxPlotFrame.h"

#include <cmath>

namespace qvx {

namespace qvx_plot_frame {

constexpr double kCmPerInch = 2.54;
constexpr TColor kBlack = 0x000000;
// The frame's pen: two pixels at 300 pixels per inch.
constexpr std::int32_t kPenWidthPer300Dpi = 2;

std::int32_t RoundToInt(double AValue) { return static_cast<std::int32_t>(std::nearbyint(AValue)); }

}  // namespace qvx_plot_frame

using namespace qvx_plot_frame;

std::int32_t TQvxPlotFrame::MarginPixels() const { return RoundToInt(FPrinterResolution * kMarginCm / kCmPerInch); }

void TQvxPlotFrame::SetPlotFrameParameters(const std::string& ADescription, bool APrintProjectDirectory,
                                           TDateTime ADate, std::int32_t AResolution, std::int32_t APageHeight,
                                           std::int32_t APageWidth, std::int32_t AColorDepth, ICanvas* ACanvas) {
  FPrinterResolution = AResolution;
  FPrinterColorDepth = AColorDepth;
  FPrinterPageHeight = APageHeight;
  FPrinterPageWidth = APageWidth;
  FCanvas = ACanvas;
  if (FCanvas != nullptr) {
    FCanvas->SetPenWidth(AResolution * kPenWidthPer300Dpi / 300);
    FCanvas->SetPenColor(kBlack);
    FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  }
  const double margin = AResolution * kMarginCm / kCmPerInch;
  FLeftMargin = RoundToInt(margin);
  FTopMargin = RoundToInt(margin);
  FRightMargin = RoundToInt(APageWidth - margin);
  FBottomMargin = RoundToInt(APageHeight - margin);
  FPlotProjectDirectory = APrintProjectDirectory;
  FProjectDescription = ADescription;
  FDate = ADate;
  FPageNumber = "0";
}

void TQvxPlotFrame::SetTableFrameParameters(double AMultiplierX, double AMultiplierY,
                                            const std::string& AProjectDescription, const std::string& AOutput,
                                            std::int32_t APageWidth, std::int32_t APageHeight, TDateTime ADate,
                                            ICanvas* ACanvas) {
  FMultiplierX = AMultiplierX;
  FMultiplierY = AMultiplierY;
  FPrinterPageWidth = APageWidth;
  FPrinterPageHeight = APageHeight;
  FCanvas = ACanvas;
  if (FCanvas != nullptr) FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  FProjectDescription = AProjectDescription;
  FDate = ADate;
  FPageNumber = "0";
  FOutput = AOutput;
}

TRect TQvxPlotFrame::DrawFrame(TFrameType AFrameType) {
  if (AFrameType == TFrameType::ftTableFrame) {
    // 7 mm at the resolution the multiplier stands for (printer pixels × 1.2 / 96).
    const std::int32_t t = RoundToInt(FMultiplierX * 96.0 / 1.2 * kMarginCm / kCmPerInch);
    return {t, t, FPrinterPageWidth - t, FPrinterPageHeight - t};
  }
  const std::int32_t m = MarginPixels();
  return {m, FPrinterPageHeight - m, FPrinterPageWidth - m, m};
}

}  // namespace qvx
