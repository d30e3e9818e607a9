// The frames printouts and exported pictures are drawn in: the titled plot
// frame (an outer frame at 7 mm, a title block with the logo, the project
// description, the date, the project file, the step and the company, the
// program's name above and the project folder below) and the header of printed
// tables; both on any canvas, a printer page or a picture in memory.
//
// The logos come from the program's common images through the installed logo
// source (the Qt shell installs it); the company logo is asked for at every
// DrawFrame, the product logos once per frame. Texts are drawn in "DejaVu Sans",
// the stand-in of the classic sans face the layout was made for; a text's
// baseline lies four fifths of its height below its top.
//
//   installTitledPlotFrame();                  // projects now get this frame
//   frame.SetPlotFrameParameters("Phase 3", true, Now(), 600, 7016, 4960, 24, &canvas);
//   frame.SetDoDrawCompanyLogo(true);
//   TRect plot = frame.DrawFrame(TFrameType::ftPlotFrame);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "project/manager/QvxPlotFrame.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/RenderOutput.h"

namespace qvx {

// Where the frame's pictures come from; an absent routine or a null answer is no picture.
struct TPlotFrameLogos {
  using TLogo = std::function<std::shared_ptr<const TRenderBitmap>()>;
  TLogo CompanyLogo;        // the user's company logo (empty until the print dialog sets one)
  TLogo ProductLargeLogo;   // the title block's picture when there is no company logo
  TLogo ProductMediumLogo;  // the table header's picture
};
// Installs the logo source and answers the one before.
TPlotFrameLogos SetPlotFrameLogos(TPlotFrameLogos ALogos);

class TQvxTitledPlotFrame : public TQvxPlotFrame {
public:
  explicit TQvxTitledPlotFrame(const TPlotFrameData& AData);
  TQvxTitledPlotFrame(std::string ACompany, std::string AProjectFileName, std::string AProjectDirectory,
                      std::string ATitleText, std::string AProductName, std::uint16_t AMajor, std::uint16_t AMinor,
                      std::uint16_t ARelease, std::uint16_t ABuild, std::int32_t AStepNr);
  std::string ClassName() const override { return "TQvxTitledPlotFrame"; }

  TRect DrawFrame(TFrameType AFrameType) override;

  // The face that stands in for "Arial".
  static constexpr const char* kFrameFontName = "DejaVu Sans";

  // The title block's sizes: heights and the logo box's width in cm, the text
  // boxes' widths as shares of the block's text width.
  double LogoBoxHeight() const { return FLogoBoxHeight; }
  double LogoBoxWidth() const { return FLogoBoxWidth; }
  double OtherBoxHeight() const { return FOtherBoxHeight; }
  double DescriptionBoxWidth() const { return FDescriptionBoxWidth; }
  double DateBoxWidth() const { return FDateBoxWidth; }
  double UserNameBoxWidth() const { return FUserNameBoxWidth; }
  double ProjectNameBoxWidth() const { return FProjectNameBoxWidth; }
  double StepBoxWidth() const { return FStepBoxWidth; }

  // AText when it fits AWidth in the canvas's font; otherwise its shortest
  // start (one character at least) after which " ...M" no longer fits, or the
  // whole text when none, followed by " ...".
  static std::string ShortenText(TCanvas& ACanvas, const std::string& AText, int AWidth);
  // When AText is wider than AWidth, makes the font a point smaller at a time
  // until AText + "M" is narrower, the size reaches 6, or the size stays.
  static void FitFontToWidth(TCanvas& ACanvas, const std::string& AText, int AWidth);

private:
  void SetBoxSizes();
  // round(x / 2.54 × resolution): centimetres in pixels.
  std::int32_t Cm(double ACentimetres) const;
  std::int32_t Share(double AShare) const;
  TRect DrawPlotFrame(TCanvas* ACanvas);
  TRect DrawTableFrame(TCanvas* ACanvas);
  // The logo of the title block: the company's, else the product's; null for none.
  std::shared_ptr<const TRenderBitmap> TitleLogo();
  // Draws AText with its baseline at AY.
  static void TextOnBaseline(TCanvas& ACanvas, int AX, int AY, const std::string& AText);

  double FDateBoxWidth = 0.2;
  double FUserNameBoxWidth = 0.5;
  double FStepBoxWidth = 0;
  double FProjectNameBoxWidth = 0.5;
  double FDescriptionBoxWidth = 0.8;
  double FLogoBoxHeight = 2.2;
  double FLogoBoxWidth = 6.5;
  double FOtherBoxHeight = 1.1;
  std::shared_ptr<const TRenderBitmap> FCompanyLogoBitmap;
  std::shared_ptr<const TRenderBitmap> FQueltoLogoBitmap;
  std::shared_ptr<const TRenderBitmap> FQvxTableLogo;
};

// Makes projects' frames titled frames (SetPlotFrameMaker), and takes that back.
void installTitledPlotFrame();
void uninstallTitledPlotFrame();

}  // namespace qvx
