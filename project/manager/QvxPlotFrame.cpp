/*
 * Computes page margins and plot rectangles for printed frames, and finds the page size that
 * leaves a plot of a wanted size. The two parameter setters store the page, which DrawFrame turns
 * into a rectangle; GetPlotRect asks for the same rectangle with the canvas removed, and
 * SetTargetPlotSize uses it to probe trial pages. A setter therefore has to run before a rectangle
 * means anything. Frames are made by a replaceable, mutex-guarded maker shared by the whole
 * process.
 */
#include "project/manager/QvxPlotFrame.h"

#include <cctype>
#include <cmath>
#include <mutex>
#include <utility>

#include "runtime/FormatSettings.h"

namespace qvx {

namespace qvx_plot_frame {

constexpr double kCmPerInch = 2.54;
constexpr TColor kBlack = 0x000000;
// The frame's pen: two pixels at 300 pixels per inch.
constexpr std::int32_t kPenWidthPer300Dpi = 2;

// In the default rounding mode halves go to the even neighbour, so 82.5 gives 82 and 83.5 gives
// 84.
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
    // The multiplication comes first because this is integer division: 600 pixels per inch give
    // 1200 / 300 = 4, whereas 2 / 300 on its own would be 0.
    FCanvas->SetPenWidth(AResolution * kPenWidthPer300Dpi / 300);
    FCanvas->SetPenColor(kBlack);
    FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  }
  // The unrounded margin is subtracted from the page size, and the results are page coordinates,
  // not widths. At 300 pixels per inch it is 82.68, so the left margin is 83 and, on a page 2480
  // wide, the right one is 2397.
  const double margin = AResolution * kMarginCm / kCmPerInch;
  FLeftMargin = RoundToInt(margin);
  FTopMargin = RoundToInt(margin);
  FRightMargin = RoundToInt(APageWidth - margin);
  FBottomMargin = RoundToInt(APageHeight - margin);
  FPlotProjectDirectory = APrintProjectDirectory;
  FProjectDescription = ADescription;
  FDate = ADate;
  FDateStr = ShortDateText(ADate);
  FPageNumber = "0";
}

// Resolution, colour depth and the four stored margins keep their earlier values; a table frame
// takes its margin from AMultiplierX instead.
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
  FDateStr = ShortDateText(ADate);
  FPageNumber = "0";
  FOutput = AOutput;
}

TRect TQvxPlotFrame::DrawFrame(TFrameType AFrameType) {
  // A multiplier of 3.75 stands for 3.75 × 96 / 1.2 = 300 pixels per inch, which makes t 83.
  if (AFrameType == TFrameType::ftTableFrame) {
    // 7 mm at the resolution the multiplier stands for (printer pixels × 1.2 / 96).
    const std::int32_t t = RoundToInt(FMultiplierX * 96.0 / 1.2 * kMarginCm / kCmPerInch);
    return {t, t, FPrinterPageWidth - t, FPrinterPageHeight - t};
  }
  const std::int32_t m = MarginPixels();
  return {m, FPrinterPageHeight - m, FPrinterPageWidth - m, m};
}

std::string TQvxPlotFrame::ApplicationName() const {
  return FProductName + " Version " + std::to_string(FMajor) + "." + std::to_string(FMinor) + "." +
         std::to_string(FRelease) + "." + std::to_string(FBuild);
}

// Reads the format as runs of one repeated character, ignoring case. For 5 March 2024,
// "dd.mm.yyyy" gives "05.03.2024", and "d/m/yy" with the separator "-" gives "5-3-24". Longer day
// and month runs still give two digits, not names.
std::string TQvxPlotFrame::ShortDateText(TDateTime ADate) {
  const TFormatSettings& settings = UserFormatSettings();
  int year = 0, month = 0, day = 0;
  DecodeDate(ADate, year, month, day);
  const std::string& format = settings.ShortDateFormat;
  std::string out;
  auto twoDigits = [](int AValue) { return (AValue < 10 ? "0" : "") + std::to_string(AValue); };
  for (std::size_t i = 0; i < format.size();) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    std::size_t run = 1;
    while (i + run < format.size() && std::tolower(static_cast<unsigned char>(format[i + run])) == c) ++run;
    if (c == 'd') out += run >= 2 ? twoDigits(day) : std::to_string(day);
    else if (c == 'm') out += run >= 2 ? twoDigits(month) : std::to_string(month);
    else if (c == 'y') out += run >= 3 ? std::to_string(year) : twoDigits(year % 100);
    else if (c == '/')
      out += std::string(run / 1, '\0').empty() ? "" : [&] {
        std::string separators;
        for (std::size_t k = 0; k < run; ++k) separators += settings.DateSeparator;
        return separators;
      }();
    else out.append(format, i, run);
    i += run;
  }
  return out;
}

namespace qvx_plot_frame {

// Sets the frame's canvas aside while it lives and gives it back when it goes.
class TCanvasAside {
public:
  explicit TCanvasAside(TQvxPlotFrame& AFrame) : FFrame(AFrame), FCanvas(AFrame.Canvas()) { FFrame.SetCanvas(nullptr); }
  // A copy would hand the canvas back a second time when it is destroyed.
  TCanvasAside(const TCanvasAside&) = delete;
  TCanvasAside& operator=(const TCanvasAside&) = delete;
  ~TCanvasAside() { FFrame.SetCanvas(FCanvas); }

private:
  TQvxPlotFrame& FFrame;
  ICanvas* FCanvas;
};

}  // namespace qvx_plot_frame

TRect TQvxPlotFrame::GetPlotRect(TFrameType AFrameType) {
  TCanvasAside aside(*this);
  // The call is virtual, so a derived frame is measured with its own layout; its DrawFrame has to
  // cope with a null canvas.
  return DrawFrame(AFrameType);
}

void TQvxPlotFrame::SetTargetPlotSize(std::int32_t ATargetWidth, std::int32_t ATargetHeight, TFrameType AFrameType) {
  // Applies a page size anew with every other parameter kept.
  auto applyPage = [this, AFrameType](std::int32_t AWidth, std::int32_t AHeight) {
    // The two setters take the page size in opposite orders: width first for a table, height first
    // for a plot.
    if (AFrameType == TFrameType::ftTableFrame)
      SetTableFrameParameters(FMultiplierX, FMultiplierY, FProjectDescription, FOutput, AWidth, AHeight, FDate,
                              FCanvas);
    else
      SetPlotFrameParameters(FProjectDescription, FPlotProjectDirectory, FDate, FPrinterResolution, AHeight, AWidth,
                             FPrinterColorDepth, FCanvas);
  };
  auto extent = [this, AFrameType](bool AWidth) {
    const TRect rect = GetPlotRect(AFrameType);
    return AWidth ? rect.Right - rect.Left : rect.Bottom - rect.Top;
  };
  // The width is settled first and then kept while the height is searched.
  for (const bool width : {true, false}) {
    const std::int32_t target = width ? ATargetWidth : ATargetHeight;
    auto setDimension = [&](std::int32_t AValue) {
      if (width) applyPage(AValue, FPrinterPageHeight);
      else applyPage(FPrinterPageWidth, AValue);
    };
    // Two trial sizes give a straight line from page size to plot size, which is then solved for
    // the target. For a plot frame at 300 pixels per inch and a target width of 1000, pages of 333
    // and 1000 leave 167 and 834, so the page becomes 333 + 833 / 667 × 667 = 1166, which leaves
    // 1000. A target of 0 makes both trials equal and raises the first exception.
    const std::int32_t c = target / 3;
    setDimension(c);
    const std::int32_t d = extent(width);
    setDimension(target);
    const std::int32_t e = extent(width);
    if (e == d) throw Exception("Cannot determine plot frame size. Operation cancelled.");
    setDimension(RoundToInt(c + static_cast<double>(target - d) / (e - d) * (target - c)));
    if (extent(width) != target)
      throw EPlotFrameDimensions("Calculation error in plot frame size. Operation cancelled.");
  }
}

namespace qvx_plot_frame {
// Local statics are built on first use, so a maker can be installed even while other globals are
// still being initialised.
std::mutex& MakerLock() {
  static std::mutex lock;
  return lock;
}
TPlotFrameMaker& InstalledMaker() {
  static TPlotFrameMaker maker;
  return maker;
}
}  // namespace qvx_plot_frame

TPlotFrameMaker SetPlotFrameMaker(TPlotFrameMaker AMaker) {
  std::lock_guard<std::mutex> lock(MakerLock());
  return std::exchange(InstalledMaker(), std::move(AMaker));
}

std::unique_ptr<TQvxPlotFrame> MakePlotFrame(const TPlotFrameData& AData) {
  TPlotFrameMaker maker;
  {
    // The maker is copied under the lock but called after its release; one that itself calls
    // SetPlotFrameMaker would otherwise block on the mutex.
    std::lock_guard<std::mutex> lock(MakerLock());
    maker = InstalledMaker();
  }
  if (maker) return maker(AData);
  return std::make_unique<TQvxPlotFrame>(AData);
}

}  // namespace qvx
