// The frame around printed and exported plots and tables: the company, the
// project, its folder, the program's subtitle and product, the program version
// and the step shown. This object only keeps what it is given; the drawing of
// the frame belongs to the printing side of the program.
//
// The page of a printout or export is set with SetPlotFrameParameters; DrawFrame
// then draws the frame of a kind and gives the rectangle left for the plot. This
// class draws the default frame (nothing, 7 mm margins); the printing side
// derives from it for the titled plot frame and the table header.
#pragma once

#include <cstdint>
#include <string>

#include "core/CanvasRestorer.h"
#include "core/ClassesTypes.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_FRAME_TYPE(X) X(ftDefaultPlotFrame) X(ftPlotFrame) X(ftTableFrame)
QVX_ENUM(TFrameType, std::uint8_t, QVX_FRAME_TYPE)
#undef QVX_FRAME_TYPE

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
        FStepNr(AStepNr) {}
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
  double MultiplierX() const { return FMultiplierX; }
  double MultiplierY() const { return FMultiplierY; }
  const std::string& Output() const { return FOutput; }
  // Draws the frame of the kind and returns the rectangle left for the plot. A
  // plot frame's rectangle is (left, lower edge, right, upper edge): its second
  // coordinate is the larger page y. This class draws nothing for any kind and
  // leaves the page inside the margins; the printing side overrides it. The
  // rectangle of a table frame is (left, top, right, bottom), top above bottom.
  virtual TRect DrawFrame(TFrameType AFrameType);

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
  std::string FProjectDescription;
  bool FPlotProjectDirectory = false;
  TDateTime FDate = 0;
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

}  // namespace qvx
