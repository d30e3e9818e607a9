// The frame around printed and exported plots and tables: the company, the
// project, its folder, the program's subtitle and product, the program version
// and the step shown. This object only keeps what it is given; the drawing of
// the frame belongs to the printing side of the program.
//
// The page of a printout or export is set with SetPlotFrameParameters; DrawFrame
// then draws the frame of a kind and gives the rectangle left for the plot. This
// class draws the default frame (nothing, 7 mm margins); the shell derives from
// it for the titled plot frame and the table header and installs its maker
// (SetPlotFrameMaker), which the project manager makes its frame with.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/CanvasRestorer.h"
#include "core/ClassesTypes.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_FRAME_TYPE(X) X(ftDefaultPlotFrame) X(ftPlotFrame) X(ftTableFrame)
QVX_ENUM(TFrameType, std::uint8_t, QVX_FRAME_TYPE)
#undef QVX_FRAME_TYPE

// A plot-size search that came out wrong.
QVX_DECLARE_EXCEPTION(EPlotFrameDimensions, Exception);

// What a plot frame is made with.
struct TPlotFrameData {
  std::string FCompany;
  std::string FProjectFileName;
  std::string FQueltoTitle;
  std::string FApplicationName;  // the product name
  std::string FProjectDirectory;
  std::uint16_t FMajor = 0;
  std::uint16_t FMinor = 0;
  std::uint16_t FRelease = 0;
  std::uint16_t FBuild = 0;
  std::int32_t FStepNr = 0;
};

class TQvxPlotFrame : public TObject {
public:
  TQvxPlotFrame(std::string ACompany, std::string AProjectFileName, std::string AProjectDirectory,
                std::string ATitleText, std::string AProductName, std::uint16_t AMajor, std::uint16_t AMinor,
                std::uint16_t ARelease, std::uint16_t ABuild, std::int32_t AStepNr)
      : FCompany(std::move(ACompany)),
        FProjectFileName(std::move(AProjectFileName)),
        FProjectDirectory(std::move(AProjectDirectory)),
        FTitleText(std::move(ATitleText)),
        FProductName(std::move(AProductName)),
        FMajor(AMajor),
        FMinor(AMinor),
        FRelease(ARelease),
        FBuild(ABuild),
        FStepNr(AStepNr),
        FDate(qvx::Date()),
        FDateStr(ShortDateText(FDate)) {}
  explicit TQvxPlotFrame(const TPlotFrameData& AData)
      : TQvxPlotFrame(AData.FCompany, AData.FProjectFileName, AData.FProjectDirectory, AData.FQueltoTitle,
                      AData.FApplicationName, AData.FMajor, AData.FMinor, AData.FRelease, AData.FBuild, AData.FStepNr) {
  }
  std::string ClassName() const override { return "TQvxPlotFrame"; }

  const std::string& Company() const { return FCompany; }
  const std::string& ProjectFileName() const { return FProjectFileName; }
  const std::string& ProjectDirectory() const { return FProjectDirectory; }
  const std::string& TitleText() const { return FTitleText; }
  const std::string& ProductName() const { return FProductName; }
  std::uint16_t Major() const { return FMajor; }
  std::uint16_t Minor() const { return FMinor; }
  std::uint16_t Release() const { return FRelease; }
  std::uint16_t Build() const { return FBuild; }
  std::int32_t StepNr() const { return FStepNr; }
  // The product name, " Version " and major.minor.release.build.
  std::string ApplicationName() const;
  // The step as decimal text, and whether a step box is drawn (a step of 0 or more).
  std::string StepText() const { return std::to_string(FStepNr); }
  bool DrawStep() const { return FStepNr >= 0; }
  // The date as a short date in the user's format settings.
  const std::string& DateText() const { return FDateStr; }
  static std::string ShortDateText(TDateTime ADate);

  // The margin of the default frame.
  static constexpr double kMarginCm = 0.7;

  // The page to draw on: resolution (pixels per inch) and size in pixels. With a
  // canvas, its pen becomes black and ARes × 2 / 300 pixels wide and its brush
  // clear; without one, DrawFrame only computes rectangles.
  void SetPlotFrameParameters(const std::string& ADescription, bool APrintProjectDirectory, TDateTime ADate,
                              std::int32_t AResolution, std::int32_t APageHeight, std::int32_t APageWidth,
                              std::int32_t AColorDepth, ICanvas* ACanvas);
  // The page of a printed table: the lengths of its header (multipliers of the
  // printer's pixels), the project description, the name of the printed item,
  // the page size and the date; the page number becomes "0".
  void SetTableFrameParameters(double AMultiplierX, double AMultiplierY, const std::string& AProjectDescription,
                               const std::string& AOutput, std::int32_t APageWidth, std::int32_t APageHeight,
                               TDateTime ADate, ICanvas* ACanvas);
  // The page number the frame shows.
  void SetPageNumber(std::int32_t AValue) { FPageNumber = std::to_string(AValue); }
  // A negative step hides the step.
  void SetStepNr(std::int32_t AValue) { FStepNr = AValue; }
  void SetProjectDescription(const std::string& AValue) { FProjectDescription = AValue; }
  void SetPlotProjectDirectory(bool AValue) { FPlotProjectDirectory = AValue; }
  void SetCanvas(ICanvas* ACanvas) { FCanvas = ACanvas; }
  double MultiplierX() const { return FMultiplierX; }
  double MultiplierY() const { return FMultiplierY; }
  const std::string& Output() const { return FOutput; }
  // Draws the frame of the kind and returns the rectangle left for the plot. A
  // plot frame's rectangle is (left, lower edge, right, upper edge): its second
  // coordinate is the larger page y. This class draws nothing for any kind and
  // leaves the page inside the margins; the printing side overrides it. The
  // rectangle of a table frame is (left, top, right, bottom), top above bottom.
  virtual TRect DrawFrame(TFrameType AFrameType);
  // The rectangle DrawFrame gives, drawing nothing: the canvas is set aside
  // meanwhile and comes back also when the computation fails.
  TRect GetPlotRect(TFrameType AFrameType);
  // Changes the page size (the frame's parameters applied anew, which sets the
  // page number back to "0") so that the rectangle left for the plot is exactly
  // ATargetWidth by ATargetHeight pixels. Raises Exception "Cannot determine plot
  // frame size. Operation cancelled." when the rectangle does not grow with the
  // page, EPlotFrameDimensions "Calculation error in plot frame size. Operation
  // cancelled." when the size found misses; both leave the last size tried.
  void SetTargetPlotSize(std::int32_t ATargetWidth, std::int32_t ATargetHeight, TFrameType AFrameType);

  const std::string& ProjectDescription() const { return FProjectDescription; }
  bool PlotProjectDirectory() const { return FPlotProjectDirectory; }
  TDateTime Date() const { return FDate; }
  std::int32_t PrinterResolution() const { return FPrinterResolution; }
  std::int32_t PrinterPageHeight() const { return FPrinterPageHeight; }
  std::int32_t PrinterPageWidth() const { return FPrinterPageWidth; }
  std::int32_t PrinterColorDepth() const { return FPrinterColorDepth; }
  ICanvas* Canvas() const { return FCanvas; }
  bool DoDrawCompanyLogo() const { return FDoDrawCompanyLogo; }
  void SetDoDrawCompanyLogo(bool AValue) { FDoDrawCompanyLogo = AValue; }
  const std::string& PageNumber() const { return FPageNumber; }
  std::int32_t LeftMargin() const { return FLeftMargin; }
  std::int32_t TopMargin() const { return FTopMargin; }
  std::int32_t RightMargin() const { return FRightMargin; }
  std::int32_t BottomMargin() const { return FBottomMargin; }

protected:
  // round(resolution × 0.7 / 2.54): 7 mm in pixels.
  std::int32_t MarginPixels() const;

private:
  std::string FCompany;
  std::string FProjectFileName;
  std::string FProjectDirectory;
  std::string FTitleText;
  std::string FProductName;
  std::uint16_t FMajor = 0;
  std::uint16_t FMinor = 0;
  std::uint16_t FRelease = 0;
  std::uint16_t FBuild = 0;
  std::int32_t FStepNr = 0;
  TDateTime FDate = 0;
  std::string FDateStr;
  std::string FProjectDescription;
  bool FPlotProjectDirectory = false;
  std::int32_t FPrinterResolution = 0;
  std::int32_t FPrinterPageHeight = 0;
  std::int32_t FPrinterPageWidth = 0;
  std::int32_t FPrinterColorDepth = 0;
  ICanvas* FCanvas = nullptr;
  bool FDoDrawCompanyLogo = false;
  std::string FPageNumber;
  std::int32_t FLeftMargin = 0;
  std::int32_t FTopMargin = 0;
  std::int32_t FRightMargin = 0;
  std::int32_t FBottomMargin = 0;
  double FMultiplierX = 1.0;
  double FMultiplierY = 1.0;
  std::string FOutput;
};

// Makes the frames of projects; an empty maker removes it. The one installed
// before is answered.
using TPlotFrameMaker = std::function<std::unique_ptr<TQvxPlotFrame>(const TPlotFrameData&)>;
TPlotFrameMaker SetPlotFrameMaker(TPlotFrameMaker AMaker);
// A frame from the installed maker, or a TQvxPlotFrame without one.
std::unique_ptr<TQvxPlotFrame> MakePlotFrame(const TPlotFrameData& AData);

}  // namespace qvx
