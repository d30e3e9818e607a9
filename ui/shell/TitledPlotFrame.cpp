/*
 * Draws a frame with a title block around a plot, or a heading above a table, and returns the area
 * left for the content. DrawFrame picks the layout; without a usable canvas both layouts only
 * compute that area. Box sizes are held in centimetres or as shares of the width beside the logo
 * box, and Cm and Share turn them into device units. DrawPlotFrame first fits the logo and changes
 * FLogoBoxWidth, on which all later positions depend. The logos come from routines installed for
 * the whole process, guarded by a lock.
 */
#include "ui/shell/TitledPlotFrame.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "core/Translate.h"
#include "runtime/Utf.h"

namespace qvx {

namespace titled_plot_frame {

constexpr double kCmPerInch = 2.54;
constexpr TColor kBlack = 0x000000;
// The most a logo may be higher than wide; a taller one is drawn as this.
constexpr double kMaxLogoRatio = 8.0;
constexpr int kApplicationNameSize = 9;
constexpr int kCaptionSize = 7;
constexpr int kValueSize = 18;
constexpr int kSmallestCompanySize = 6;

// Rounds halves to even in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
std::int32_t RoundToInt(double AValue) { return static_cast<std::int32_t>(std::nearbyint(AValue)); }

// A local static is made on first use, so the lock and the logos exist even when another unit's
// initialisation asks for them.
std::mutex& LogosLock() {
  static std::mutex lock;
  return lock;
}
TPlotFrameLogos& InstalledLogos() {
  static TPlotFrameLogos logos;
  return logos;
}

// ARoutine selects which of the installed routines to ask. The result is null when there is no
// routine or no usable picture.
std::shared_ptr<const TRenderBitmap> Ask(TPlotFrameLogos::TLogo TPlotFrameLogos::*ARoutine) {
  TPlotFrameLogos::TLogo routine;
  {
    std::lock_guard<std::mutex> lock(LogosLock());
    // Copied under the lock and called after it is released: a routine that installs logos itself
    // would otherwise block on a lock its thread already holds.
    routine = InstalledLogos().*ARoutine;
  }
  if (!routine) return nullptr;
  std::shared_ptr<const TRenderBitmap> logo = routine();
  // An empty picture counts as none, because the callers divide by its width or height.
  if (logo && (logo->Width() <= 0 || logo->Height() <= 0)) return nullptr;
  return logo;
}

}  // namespace titled_plot_frame

using namespace titled_plot_frame;

TPlotFrameLogos SetPlotFrameLogos(TPlotFrameLogos ALogos) {
  std::lock_guard<std::mutex> lock(LogosLock());
  // Hands back the former set, so a caller can put it back later.
  return std::exchange(InstalledLogos(), std::move(ALogos));
}

TQvxTitledPlotFrame::TQvxTitledPlotFrame(const TPlotFrameData& AData) : TQvxPlotFrame(AData) { SetBoxSizes(); }

TQvxTitledPlotFrame::TQvxTitledPlotFrame(std::string ACompany, std::string AProjectFileName,
                                         std::string AProjectDirectory, std::string ATitleText,
                                         std::string AProductName, std::uint16_t AMajor, std::uint16_t AMinor,
                                         std::uint16_t ARelease, std::uint16_t ABuild, std::int32_t AStepNr)
    : TQvxPlotFrame(std::move(ACompany), std::move(AProjectFileName), std::move(AProjectDirectory),
                    std::move(ATitleText), std::move(AProductName), AMajor, AMinor, ARelease, ABuild, AStepNr) {
  SetBoxSizes();
}

void TQvxTitledPlotFrame::SetBoxSizes() {
  // Taken from the step the frame is made with; a later step does not change them.
  FLogoBoxHeight = 2.2;
  FLogoBoxWidth = 6.5;
  // Half the logo box's height: the block beside the logo has two rows.
  FOtherBoxHeight = 1.1;
  // The shares of a row must add up to 1. The upper row has 0.8 + 0.2; the lower one has 0.4 + 0.1
  // + 0.5 with a step and 0.5 + 0 + 0.5 without.
  FDescriptionBoxWidth = 0.8;
  FDateBoxWidth = 0.2;
  FUserNameBoxWidth = 0.5;
  if (DrawStep()) {
    FProjectNameBoxWidth = 0.4;
    FStepBoxWidth = 0.1;
  } else {
    FProjectNameBoxWidth = 0.5;
    FStepBoxWidth = 0;
  }
}

std::int32_t TQvxTitledPlotFrame::Cm(double ACentimetres) const {
  // The resolution is in dots per inch: at 300, 1.1 cm gives 129.9 and so 130 dots.
  return RoundToInt(ACentimetres / kCmPerInch * PrinterResolution());
}

std::int32_t TQvxTitledPlotFrame::Share(double AShare) const {
  // Uses the logo box's present width, so a share taken before the logo is fitted differs from one
  // taken after.
  const std::int32_t width = RightMargin() - LeftMargin() - Cm(FLogoBoxWidth);
  return RoundToInt(width * AShare);
}

// Returns the text unchanged when it fits, else the beginning of it followed by " ...". At least
// one character is kept, however narrow the width.
std::string TQvxTitledPlotFrame::ShortenText(TCanvas& ACanvas, const std::string& AText, int AWidth) {
  if (ACanvas.TextWidth(AText) <= AWidth) return AText;
  std::size_t pos = 0;
  while (pos < AText.size()) {
    // Moves pos past one whole character, so the cut never falls inside a multi-byte one.
    DecodeUtf8At(AText, pos);
    const std::string prefix = AText.substr(0, pos);
    // The "M" reserves room for one more wide character; the first prefix that no longer has it is
    // taken. With characters 10 wide and a width of 100, twelve letters become six plus " ...",
    // exactly 100.
    if (ACanvas.TextWidth(prefix + " ..." + "M") > AWidth) return prefix + " ...";
  }
  return AText + " ...";
}

// Lowers the canvas's font size step by step and leaves it lowered, so the text must be drawn next
// and other texts need their size set again.
void TQvxTitledPlotFrame::FitFontToWidth(TCanvas& ACanvas, const std::string& AText, int AWidth) {
  if (ACanvas.TextWidth(AText) <= AWidth) return;
  for (;;) {
    const int before = ACanvas.GetFontSize();
    ACanvas.SetFontSize(before - 1);
    const int now = ACanvas.GetFontSize();
    // Ends when the text fits with an "M" to spare, at the smallest size, or when the canvas did
    // not take the smaller size, which would otherwise loop forever.
    if (ACanvas.TextWidth(AText + "M") < AWidth || now <= kSmallestCompanySize || now == before) return;
  }
}

void TQvxTitledPlotFrame::TextOnBaseline(TCanvas& ACanvas, int AX, int AY, const std::string& AText) {
  // TextOut places the top of the text, so the baseline is reached by going up by the ascent,
  // taken as 80% of the height: a height of 50 starts 40 above AY. An empty text is measured as
  // "M".
  const int ascent = RoundToInt(ACanvas.TextHeight(AText.empty() ? std::string("M") : AText) * 0.8);
  ACanvas.TextOut(AX, AY - ascent, AText);
}

std::shared_ptr<const TRenderBitmap> TQvxTitledPlotFrame::TitleLogo() {
  // Both pictures are kept once found. The company's is asked for first, and the product's only
  // stands in when there is none.
  if (!FCompanyLogoBitmap) FCompanyLogoBitmap = Ask(&TPlotFrameLogos::CompanyLogo);
  if (FCompanyLogoBitmap) return FCompanyLogoBitmap;
  if (!FQueltoLogoBitmap) FQueltoLogoBitmap = Ask(&TPlotFrameLogos::ProductLargeLogo);
  return FQueltoLogoBitmap;
}

TRect TQvxTitledPlotFrame::DrawFrame(TFrameType AFrameType) {
  // The company logo is taken anew: the print dialog may have changed it.
  FCompanyLogoBitmap.reset();
  // Gives null for a missing canvas or one of another class; the layouts then draw nothing.
  TCanvas* canvas = dynamic_cast<TCanvas*>(Canvas());
  switch (AFrameType) {
    case TFrameType::ftPlotFrame: return DrawPlotFrame(canvas);
    case TFrameType::ftTableFrame: return DrawTableFrame(canvas);
    default: return TQvxPlotFrame::DrawFrame(AFrameType);
  }
}

TRect TQvxTitledPlotFrame::DrawPlotFrame(TCanvas* ACanvas) {
  // The area lies 0.5 cm inside the margins and above the title block. Its second value is the
  // lower edge and its fourth the upper one, the other way round from the rectangles drawn below.
  const TRect result{LeftMargin() + Cm(0.5), BottomMargin() - Cm(FLogoBoxHeight + 0.5), RightMargin() - Cm(0.5),
                     TopMargin() + Cm(0.5)};
  if (ACanvas == nullptr) return result;
  TCanvas& canvas = *ACanvas;
  const TColor brushColor = canvas.GetBrushColor();
  const TBrushStyle brushStyle = canvas.GetBrushStyle();

  std::shared_ptr<const TRenderBitmap> logo = DoDrawCompanyLogo() ? TitleLogo() : nullptr;
  TRect logoRect;
  if (logo) {
    // Height divided by width. The limit keeps a very tall logo from shrinking to almost no width.
    const double ratio = std::min(static_cast<double>(logo->Height()) / logo->Width(), kMaxLogoRatio);
    // An earlier drawing may have narrowed the box, so the full width is restored as the upper
    // limit.
    FLogoBoxWidth = 6.5;
    // The width at which the logo is 2 cm high, but no more than 6.5 cm. A square logo gets 2 cm;
    // one four times as wide as high would need 8 cm and gets 6.5, with a height of about 1.6.
    const std::int32_t b = std::min(Cm((FLogoBoxHeight - 0.2) / ratio), Cm(FLogoBoxWidth));
    logoRect.Left = LeftMargin() + Cm(0.1);
    logoRect.Right = logoRect.Left + b;
    // At least 1, as it divides below and a very low resolution could round a centimetre to 0.
    const double oneCm = std::max(1, Cm(1));
    // For now the width of the logo alone, from which its height follows; the 0.1 cm border on
    // each side is added once the rectangle is known.
    FLogoBoxWidth = b / oneCm;
    const std::int32_t l = Cm(FLogoBoxWidth * ratio);
    const std::int32_t a = Cm(FLogoBoxHeight - 0.2);
    // Centres the logo in the box's inner height: half of the unused height plus the 0.1 cm border
    // lies below it.
    logoRect.Bottom = BottomMargin() - RoundToInt((a - l) * 0.5 + Cm(0.1));
    logoRect.Top = logoRect.Bottom - l;
    FLogoBoxWidth = b / oneCm + 0.2;
  }

  // The lines.
  const std::int32_t logoEdge = LeftMargin() + Cm(FLogoBoxWidth);
  const std::int32_t blockTop = BottomMargin() - Cm(FLogoBoxHeight);
  const std::int32_t rowLine = BottomMargin() - Cm(FOtherBoxHeight);
  // With a clear brush the rectangle is only an outline and does not paint over what is already
  // inside it.
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.Rectangle({LeftMargin(), TopMargin(), RightMargin(), BottomMargin()});
  canvas.Line(logoEdge, BottomMargin(), logoEdge, blockTop);
  canvas.Line(LeftMargin(), blockTop, RightMargin(), blockTop);
  canvas.Line(logoEdge, rowLine, RightMargin(), rowLine);
  const std::int32_t dateEdge = RightMargin() - Share(FDateBoxWidth);
  canvas.Line(dateEdge, blockTop, dateEdge, rowLine);
  const std::int32_t projectEdge = logoEdge + Share(FProjectNameBoxWidth);
  canvas.Line(projectEdge, rowLine, projectEdge, BottomMargin());
  const std::int32_t stepEdge = logoEdge + Share(FProjectNameBoxWidth + FStepBoxWidth);
  if (DrawStep()) canvas.Line(stepEdge, rowLine, stepEdge, BottomMargin());

  if (logo) canvas.StretchDraw(logoRect, *logo);

  // Captions.
  canvas.SetFontColor(kBlack);
  canvas.SetFontName(kFrameFontName);
  canvas.SetFontStyle({});
  canvas.SetFontSize(kApplicationNameSize);
  TextOnBaseline(canvas, LeftMargin(), TopMargin() - Cm(0.15), ApplicationName());
  canvas.SetFontSize(kCaptionSize);
  if (PlotProjectDirectory())
    TextOnBaseline(canvas, LeftMargin(), BottomMargin() + canvas.TextHeight(ProjectDirectory()), ProjectDirectory());
  canvas.SetFontStyle(TFontStyles{TFontStyle::fsItalic});
  const std::int32_t captionX = LeftMargin() + Cm(FLogoBoxWidth + 0.05);
  // Caption baselines lie 0.25 cm below the top line of their row, value baselines 0.2 cm above
  // its bottom line.
  const std::int32_t upperCaption = BottomMargin() - Cm(FLogoBoxHeight - 0.25);
  const std::int32_t lowerCaption = BottomMargin() - Cm(FOtherBoxHeight - 0.25);
  TextOnBaseline(canvas, captionX, upperCaption, TranslateText("Project description"));
  TextOnBaseline(canvas, captionX, lowerCaption, TranslateText("Project filename"));
  if (DrawStep()) TextOnBaseline(canvas, captionX + Share(FProjectNameBoxWidth), lowerCaption, TranslateText("Step"));
  TextOnBaseline(canvas, RightMargin() - Share(FDateBoxWidth) + Cm(0.05), upperCaption, TranslateText("Date"));
  TextOnBaseline(canvas, captionX + Share(FProjectNameBoxWidth + FStepBoxWidth), lowerCaption,
                 TranslateText("Company"));

  // Values.
  canvas.SetFontStyle({});
  canvas.SetFontSize(kValueSize);
  const std::int32_t valueX = LeftMargin() + Cm(FLogoBoxWidth + 0.1);
  const std::int32_t upperValue = BottomMargin() - Cm(FOtherBoxHeight + 0.2);
  const std::int32_t lowerValue = BottomMargin() - Cm(0.2);
  TextOnBaseline(canvas, valueX, upperValue, ShortenText(canvas, ProjectDescription(), Share(FDescriptionBoxWidth)));
  TextOnBaseline(canvas, RightMargin() - Share(FDateBoxWidth) + Cm(0.1), upperValue,
                 ShortenText(canvas, DateText(), Share(FDateBoxWidth)));
  TextOnBaseline(canvas, valueX, lowerValue, ShortenText(canvas, ProjectFileName(), Share(FProjectNameBoxWidth)));
  if (DrawStep())
    TextOnBaseline(canvas, logoEdge + Share(FProjectNameBoxWidth) + Cm(0.1), lowerValue,
                   ShortenText(canvas, StepText(), Share(FStepBoxWidth)));
  // The company comes last because this may leave a smaller font behind. It is made smaller rather
  // than cut off, unlike the other values.
  FitFontToWidth(canvas, Company(), Share(FUserNameBoxWidth));
  TextOnBaseline(canvas, logoEdge + Share(FProjectNameBoxWidth + FStepBoxWidth) + Cm(0.1), lowerValue, Company());

  // Puts back the brush found at the start, since the lines needed a clear one.
  canvas.SetBrushColor(brushColor);
  canvas.SetBrushStyle(brushStyle);
  return result;
}

TRect TQvxTitledPlotFrame::DrawTableFrame(TCanvas* ACanvas) {
  // The layout is written in units that these factors scale to the page: the heading is 120 units
  // high and the table starts at 130, so a factor of 2 gives 240 and 260.
  const double mx = MultiplierX();
  const double my = MultiplierY();
  const std::int32_t width = PrinterPageWidth();
  const TRect result{0, RoundToInt(130 * my), width, PrinterPageHeight()};
  if (ACanvas == nullptr) return result;
  TCanvas& canvas = *ACanvas;

  const std::string descriptionLabel = TranslateText("Project description");
  // This one label, with a fifth added, sets where the value column starts in all four rows.
  const std::int32_t labelWidth = RoundToInt(1.2 * canvas.TextWidth(descriptionLabel));
  canvas.SetPenWidth(3);
  canvas.Rectangle({0, 0, width, RoundToInt(120 * my)});

  if (!FQvxTableLogo) FQvxTableLogo = Ask(&TPlotFrameLogos::ProductMediumLogo);
  if (FQvxTableLogo) {
    const std::int32_t top = RoundToInt(2 * my);
    const std::int32_t bottom = RoundToInt(38 * my);
    const std::int32_t left = RoundToInt(20 * mx);
    // Width divided by height, the inverse of the ratio in DrawPlotFrame, because here the height
    // is fixed at 36 units and the width follows.
    const double aspect = static_cast<double>(FQvxTableLogo->Width()) / FQvxTableLogo->Height();
    canvas.StretchDraw({left, top, left + RoundToInt((bottom - top) * aspect), bottom}, *FQvxTableLogo);
  }

  canvas.SetFontStyle({});
  canvas.SetPenStyle(TPenStyle::psSolid);
  canvas.SetPenWidth(1);
  canvas.Line(0, RoundToInt(40 * my), width, RoundToInt(40 * my));

  const std::int32_t halfCapital = canvas.TextHeight("M") / 2;
  const std::int32_t labelX = RoundToInt(20 * mx);
  const std::int32_t valueX = labelWidth + RoundToInt(20 * mx);
  const std::int32_t rightEdge = width - RoundToInt(20 * mx);
  // AY is the middle of the row; half a letter's height is taken off to get the top of the text.
  // The returned top puts the right-hand text on the same line.
  auto row = [&](double AY, const std::string& ALabel, const std::string& AValue) {
    const std::int32_t y = RoundToInt(AY * my) - halfCapital;
    canvas.TextOut(labelX, y, ALabel);
    canvas.TextOut(valueX, y, ": " + AValue);
    return y;
  };
  const std::string dateText = TranslateText("Date") + " : " + DateText();
  // The date ends at the right edge, and its left end also aligns the step and the page number. It
  // is measured before the font turns bold, as it is drawn in the regular style.
  const std::int32_t dateX = rightEdge - canvas.TextWidth(dateText);

  std::int32_t y = row(50, descriptionLabel, ProjectDescription());
  const TFontStyles style = canvas.GetFontStyle();
  // Set before the name is measured, since bold text is wider and would otherwise run past the
  // right edge.
  canvas.SetFontStyle(TFontStyles{TFontStyle::fsBold});
  const std::string application = ApplicationName();
  canvas.TextOut(rightEdge - canvas.TextWidth(application), y, application);
  canvas.SetFontStyle(style);

  y = row(70, TranslateText("Company"), Company());
  if (DrawStep()) canvas.TextOut(dateX, y, TranslateText("Step") + " : " + StepText());
  y = row(90, TranslateText("Project filename"), ProjectFileName());
  canvas.TextOut(dateX, y, dateText);
  y = row(110, TranslateText("Output"), Output());
  canvas.TextOut(dateX, y, TranslateText("Page") + " : " + PageNumber());
  return result;
}

void installTitledPlotFrame() {
  // The maker keeps no state, and each frame it makes belongs to whoever receives the pointer.
  SetPlotFrameMaker([](const TPlotFrameData& AData) { return std::make_unique<TQvxTitledPlotFrame>(AData); });
}

void uninstallTitledPlotFrame() { SetPlotFrameMaker(nullptr); }

}  // namespace qvx
