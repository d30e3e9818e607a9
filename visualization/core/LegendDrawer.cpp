/*
 * Lays out a legend frame on a canvas and paints one of four pictures in it, and maps a point on
 * the bar back to a value. The parameter setters must run before DrawToCanvas, which computes the
 * layout fields and hands over to DrawLegend to pick the picture by mode. The drawing helpers work
 * in relative coordinates, which RelPoint turns into pixels, and put the unit title above the
 * body. The layout and the canvas pointer outlive the drawing, because PosToValue and the two
 * counting methods read them later. CalcNiceScale is independent of all this state.
 */
#include "visualization/core/LegendDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/SystemColors.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace legend_drawer {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
// Relative widths of the bar, the iso marker and the length-scale blocks.
constexpr double kBarWidth = 0.35;
// Wider than the bar, so the marker sticks out by a tenth of the legend width and stays visible
// against the bands.
constexpr double kIsoMarkerWidth = 0.45;
constexpr double kBlockWidth = 0.1;
constexpr int kIsoMarkerPenWidth = 3;
// Labels keep 1.8 text heights apart.
constexpr double kLabelSpacing = 1.8;
// Iso-line letters: 27 rows, from "A".
constexpr int kIsoRows = 27;
// A nice scale gives up on a range it cannot divide within this many moves.
constexpr int kMaxNiceScaleMoves = 100000;

// floor of a non-negative quotient as a count, 0 for anything not finite or negative.
int FloorCount(double AValue) {
  // Written as a negated comparison so that NaN, which fails every comparison, also gives 0.
  if (!(AValue >= 0)) return 0;
  // Clamps before the cast, since converting a double outside the range of int is undefined.
  // Positive infinity, as from a division by a zero text height, ends here too.
  if (AValue >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(std::floor(AValue));
}

}  // namespace legend_drawer

using namespace legend_drawer;

// The unit power holds only until a length scale is drawn: DrawLengthScale replaces it with its
// own exponent, so set the parameters again before changing to another mode.
void TLegendDrawer::SetLegendParameters(const std::string& ADisplayUnit, int AUnitPower, TLegendMode ALegendMode) {
  FDisplayUnit = ADisplayUnit;
  FUnitPower = AUnitPower;
  FLegendMode = ALegendMode;
}

// AScaleFactors is kept as a plain pointer and used at drawing time, so the object must still
// exist then. Null makes the length scale draw nothing.
void TLegendDrawer::SetLengthScaleParameters(double AScreenToWorldFactor, TScaleGroup AScaleGroup,
                                             TScaleFactorManager* AScaleFactors) {
  FScreenToWorldFactor = AScreenToWorldFactor;
  FScaleGroup = AScaleGroup;
  FScaleFactors = AScaleFactors;
}

void TLegendDrawer::DrawToCanvas(TCanvas& ACanvas, const TRect& ALegendFrame, bool AOnScreen) {
  // The pointer stays set after the drawing, so the canvas must still exist when GetLabelStep or
  // GetColorLineEntryCount is called later.
  FCanvas = &ACanvas;
  FDrawWidth = ALegendFrame.Right - ALegendFrame.Left;
  FDrawHeight = ALegendFrame.Bottom - ALegendFrame.Top;
  FOffsetLeft = ALegendFrame.Left;
  const int ppi = ACanvas.GetFontPixelsPerInch();
  // Must come before the offset and height below, which both leave out the title row.
  FTitleHeight = RoundPixel(1.5 * FormattedTextHeight(ACanvas, 0, kTitleSample));
  // Scales with the resolution: at 96 pixels per inch the margin is 40 on screen and 10 elsewhere,
  // at 192 it is 80 and 20.
  FBottomMargin = RoundPixel(ppi * (AOnScreen ? 40 : 10) / 96.0);
  FOffsetTop = ALegendFrame.Top + FTitleHeight;
  FDrawHeight = FDrawHeight - FTitleHeight - FBottomMargin;
  FOffsetLeft += RoundPixel(ppi * 12 / 96.0);
  DrawLegend();
}

bool TLegendDrawer::PosToValue(int X, int Y, double& APosValue) const {
  if (FLegendMode != TLegendMode::lmShadingIso && FLegendMode != TLegendMode::lmQuality) return false;
  if (FLegendData == nullptr || FDrawHeight <= 0) return false;
  // Pixel y grows downwards while values grow upwards, hence the subtraction from 1. With a body
  // top of 30 and a height of 200, Y = 80 gives 0.75, three quarters of the way from minimum to
  // maximum.
  const double p = 1.0 - static_cast<double>(Y - FOffsetTop) / FDrawHeight;
  if (p < 0 || p > 1) return false;
  APosValue = FLegendData->GetPostionValue(p);
  return true;
}

std::string TLegendDrawer::GetUnitText() const {
  std::string text = "[";
  std::string unit = FDisplayUnit;
  const auto first = unit.find_first_not_of(" \t");
  unit = first == std::string::npos ? std::string() : unit.substr(first, unit.find_last_not_of(" \t") - first + 1);
  // A power of ten stands alone before no unit or the "-" of a dimensionless measure.
  if (FUnitPower != 0 && unit == "-") unit.clear();
  // Power 3 with "kN" gives "[*10^3# kN]", and with "-" gives "[*10^3#]". With power 0 the "-"
  // stays, as "[-]". The "#" ends the superscript begun by "^".
  if (FUnitPower != 0) text += "*10^" + std::to_string(FUnitPower) + "#" + (unit.empty() ? "" : " ");
  text += unit + "]";
  return text == "[]" ? std::string() : text;
}

int TLegendDrawer::GetLabelStep(int ACount) const {
  if (FCanvas == nullptr) return 1;
  const int h = FCanvas->TextHeight("Wg");
  // The height of one interval in whole pixels. It can round to 0 when there are more intervals
  // than pixels, and the check below then prevents a division by zero.
  const int s = ACount > 0 ? RoundPixel(static_cast<double>(FDrawHeight) / ACount) : 0;
  if (s <= 0) return 1;
  const double needed = kLabelSpacing * h;
  // With a text height of 10 a label needs 18 pixels. Twenty intervals over 200 pixels are 10
  // each, so every second boundary gets a label. The loop after this takes back a step that ceil
  // added only through floating-point error.
  int k = std::max(1, static_cast<int>(std::ceil(needed / s)));
  while (k > 1 && (k - 1) * static_cast<double>(s) >= needed) --k;
  return k;
}

int TLegendDrawer::GetColorLineEntryCount(int ACount) const {
  if (FCanvas == nullptr) return 0;
  const int h = FCanvas->TextHeight("Wg");
  const int w = RoundPixel(0.1 * FDrawWidth);
  const int c = FloorCount(FDrawHeight / (kLabelSpacing * h));
  const int d = std::min(FloorCount(FDrawHeight / (1.1 * std::max(w, h))), ACount);
  // The larger of the text rows that fit and the swatches that fit, where only the swatches are
  // limited by ACount. The result can therefore exceed ACount, and DrawColorLineLegend stops by
  // itself at the last interval.
  return std::max(c, d);
}

TPoint TLegendDrawer::RelPoint(double X, double Y) const {
  // Neighbouring shapes that pass the same relative edge get the same rounded pixel, so no gap
  // opens between them.
  return {RoundPixel(X * FDrawWidth) + FOffsetLeft, RoundPixel(Y * FDrawHeight) + FOffsetTop};
}

std::array<TPoint, 5> TLegendDrawer::RelativeRect(double X1, double Y1, double X2, double Y2) const {
  // The first corner is repeated at the end because Polyline, unlike Polygon, does not close the
  // outline itself.
  return {RelPoint(X1, Y1), RelPoint(X2, Y1), RelPoint(X2, Y2), RelPoint(X1, Y2), RelPoint(X1, Y1)};
}

void TLegendDrawer::FillRelativeRect(double X1, double Y1, double X2, double Y2) const {
  const auto points = RelativeRect(X1, Y1, X2, Y2);
  FCanvas->Polygon(points);
}

void TLegendDrawer::OutlineRelativeRect(double X1, double Y1, double X2, double Y2) const {
  const auto points = RelativeRect(X1, Y1, X2, Y2);
  FCanvas->Polyline(points);
}

int TLegendDrawer::IntervalCount() const { return static_cast<int>(FLegendData->ContourIntervalArray().size()); }

double TLegendDrawer::PowerDivisor() const { return std::pow(10.0, FUnitPower); }

double TLegendDrawer::GetBoundaryValue(int AIndex) const {
  const auto& intervals = FLegendData->ContourIntervalArray();
  const int n = static_cast<int>(intervals.size());
  double value = 0;
  if (AIndex < n) {
    value = intervals.at(AIndex).Low;
  } else {
    // Index n stands for the upper bound of the last of n intervals. Anything beyond that, or an
    // empty table, makes at() throw.
    value = intervals.at(AIndex - 1).High;
  }
  return value / PowerDivisor();
}

TColor TLegendDrawer::GetIntervalColor(int AIndex) const { return FLegendData->MakeLegendColor(AIndex, clBtnFace); }

// ATop is a canvas y. With a body height of 200 and a text height of 10, a label must start below
// pixel 12 or it is left out.
bool TLegendDrawer::LabelFits(int ATop) const { return ATop > 0.01 * FDrawHeight + FCanvas->TextHeight("0"); }

void TLegendDrawer::DrawLegend() {
  // Cleared first, so that an early return reports an empty frame. The height check also protects
  // the divisions by FDrawHeight in the drawing methods.
  FDrewLegend = false;
  if (FLegendData == nullptr || !FLegendData->HasValidRange(true) || FUnitPower >= kMaxUnitPower || FDrawHeight <= 0)
    return;
  FDrewLegend = true;
  switch (FLegendMode) {
    case TLegendMode::lmLines: DrawIsoLineLegend(); break;
    case TLegendMode::lmColorLines: DrawColorLineLegend(); break;
    // The only mode that can still fail after the checks above, so its result overrides the flag.
    case TLegendMode::lmDistance: FDrewLegend = DrawLengthScale(); break;
    default: DrawShadingBar(); break;
  }
}

void TLegendDrawer::DrawTitle() {
  std::string text = GetUnitText();
  if (text.empty()) text = " ";
  FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  DrawFormattedText(*FCanvas, FOffsetLeft + RoundPixel(FDrawWidth / 2.0), FOffsetTop - FTitleHeight / 2, 0, text,
                    TPosition::pCenterXY);
}

void TLegendDrawer::DrawValueLabel(int Y, double AValue) {
  const std::string text = Format("%6.2f", {AValue});
  const int top = Y - RoundPixel(0.5 * FCanvas->TextHeight(text));
  if (!LabelFits(top)) return;
  // Right-aligned at three quarters of the width, but never reaching into the bar: a long label (a minus sign,
  // four digits before the point) starts just right of it instead.
  const int right = FOffsetLeft + RoundPixel(0.75 * FDrawWidth);
  const int barRight = RelPoint(kBarWidth, 0).X;
  const int gap = std::max(2, RoundPixel(0.02 * FDrawWidth));
  const std::size_t digits = text.find_first_not_of(' ');
  const int blanks = digits == std::string::npos ? 0 : FCanvas->TextWidth(text.substr(0, digits));
  FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  // Format pads short numbers with leading blanks. Their width is subtracted so that the first
  // visible character, not the padding, keeps the gap to the bar. With the bar ending at 47, a gap
  // of 2 and the right edge at 87, a label 56 wide without blanks starts at 49 instead of 31.
  FCanvas->TextOut(std::max(barRight + gap - blanks, right - FCanvas->TextWidth(text)), top, text);
}

void TLegendDrawer::DrawEntryText(int AIndex, double X, double Y, const std::string& ACaption) {
  const TPoint p = RelPoint(X, Y);
  FCanvas->TextOut(p.X, p.Y, ACaption);
  // Drawn from the same point as the caption. The leading blanks leave room for the letter, or for
  // the swatch that is painted there afterwards.
  FCanvas->TextOut(p.X, p.Y, "       " + Format("%6.2f", {GetBoundaryValue(AIndex)}));
}

void TLegendDrawer::DrawDistanceLabel(int X, int Y, double AValue) {
  const std::string text = "   " + FloatToStrF(AValue, TFloatFormat::ffGeneral, 6, 3);
  const int top = Y - RoundPixel(0.5 * FCanvas->TextHeight(text));
  if (!LabelFits(top)) return;
  FCanvas->SetBrushStyle(TBrushStyle::bsClear);
  FCanvas->TextOut(X, top, text);
}

void TLegendDrawer::DrawShadingBar() {
  TCanvas& canvas = *FCanvas;
  const int n = IntervalCount();
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetPenColor(canvas.GetBrushColor());
  DrawTitle();
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  const TColor brushColor = canvas.GetBrushColor();
  canvas.SetPenColor(clBtnText);
  const int k = GetLabelStep(n);
  // The labels go on after the whole bar: a band filled after a label would hide what of it lies over the bar.
  std::vector<std::pair<int, double>> labels;
  // Bands are stacked from the bottom (y = 1) upwards, lowest interval first. With four intervals
  // the first covers 1 to 0.75.
  double y1 = 1;
  for (int i = 0; i < n; ++i) {
    const double y2 = 1.0 - static_cast<double>(i + 1) / n;
    const TColor color = GetIntervalColor(i);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetBrushColor(color);
    canvas.SetPenColor(color);
    FillRelativeRect(0, y1, kBarWidth, y2);
    if (i % k == 0) {
      canvas.SetPenColor(kBlack);
      const TPoint left = RelPoint(0, y1);
      const TPoint right = RelPoint(kBarWidth, y1);
      canvas.Line(left.X, left.Y, right.X, right.Y);
      labels.emplace_back(left.Y, GetBoundaryValue(i));
    }
    y1 = y2;
  }
  canvas.SetPenColor(kBlack);
  OutlineRelativeRect(0, 1, kBarWidth, 0);
  for (const auto& [y, value] : labels) DrawValueLabel(y, value);
  // The top bound gets a label only when it falls into the step. With 20 intervals and a step of 3
  // the last label is at boundary 18, and one at 20 would come too close.
  if (n % k == 0) DrawValueLabel(RelPoint(0, 0).Y, FLegendData->GetMaxValue() / PowerDivisor());
  if (FLegendMode == TLegendMode::lmShadingIso || FLegendMode == TLegendMode::lmQuality) {
    const double range = FLegendData->GetMaxValue() - FLegendData->GetMinValue();
    // For a range of 0 to 10 an iso value of 2.5 lies at y = 0.75. A zero range divides to
    // infinity or NaN, which the check below filters out.
    const double y = 1.0 - (FLegendData->IsoValue() - FLegendData->GetMinValue()) / range;
    // A legend of a single value or an unset iso value has no marker.
    if (std::isfinite(y)) {
      canvas.SetPenColor(FLegendData->IsoColor());
      canvas.SetPenWidth(kIsoMarkerPenWidth);
      const TPoint left = RelPoint(0, y);
      const TPoint right = RelPoint(kIsoMarkerWidth, y);
      canvas.Line(left.X, left.Y, right.X, right.Y);
      canvas.SetPenWidth(1);
    }
  }
  canvas.SetBrushColor(brushColor);
}

void TLegendDrawer::DrawIsoLineLegend() {
  TCanvas& canvas = *FCanvas;
  const int n = IntervalCount();
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetPenColor(canvas.GetBrushColor());
  DrawTitle();
  const TColor brushColor = canvas.GetBrushColor();
  canvas.SetPenColor(clBtnText);
  const int k = GetLabelStep(n);
  // Groups the intervals so that the row number stays below kIsoRows: 20 intervals give m = 1, 40
  // give m = 2.
  const int m = n / kIsoRows + 1;
  for (int i = 0; i < n; ++i) {
    if (i % k == 0 && i % m == 0) {
      // The letter depends on m alone, not on the label step, so thinning the labels never renames
      // a line. With m = 2, interval 4 is "C".
      const int c = i / m;
      std::string caption(1, static_cast<char>('A' + c));
      caption += " :";
      canvas.SetFontColor(kBlack);
      canvas.SetBrushStyle(TBrushStyle::bsClear);
      DrawEntryText(i, 0.05, static_cast<double>(c) / kIsoRows, caption);
    }
    canvas.SetFontColor(clBtnText);
  }
  canvas.SetBrushColor(brushColor);
}

void TLegendDrawer::DrawColorLineLegend() {
  TCanvas& canvas = *FCanvas;
  const int n = IntervalCount();
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetPenColor(canvas.GetBrushColor());
  DrawTitle();
  const TColor brushColor = canvas.GetBrushColor();
  canvas.SetPenColor(clBtnText);
  const int m = GetColorLineEntryCount(n);
  for (int e = 0; e < m; ++e) {
    int j = e;
    // Spreads the entries evenly over the intervals when not all fit: with 18 entries for 20
    // intervals, entry 9 shows interval 10.
    if (m < n) j = m < 2 ? 0 : static_cast<int>(std::floor(static_cast<double>(e) * n / m));
    if (j >= n) break;
    const double y = static_cast<double>(e) / m;
    canvas.SetFontColor(kBlack);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    DrawEntryText(j, 0.05, y, "");
    canvas.SetPenWidth(1);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetBrushColor(GetIntervalColor(j));
    // The swatch is a tenth of the width in both directions. Dividing by the height turns that
    // into relative y, so it comes out square in pixels.
    FillRelativeRect(0.05, y, 0.15, y + 0.1 * FDrawWidth / FDrawHeight);
    canvas.SetFontColor(clBtnText);
  }
  canvas.SetBrushColor(brushColor);
}

bool TLegendDrawer::DrawLengthScale() {
  TCanvas& canvas = *FCanvas;
  const TColor brushColor = canvas.GetBrushColor();
  if (FScaleFactors == nullptr) return false;
  // The world length that the body height stands for. A zero factor gives infinity here, which
  // CalcNiceScale refuses if it is passed on, leaving step at 0.
  const double length = FScaleFactors->InvertScaleValue(FScaleGroup, std::fabs(FDrawHeight / FScreenToWorldFactor));
  double lower = 0;
  double upper = length;
  double step = 0;
  int count = 12;
  const int exponent = CalcNiceScale(lower, upper, step, count);
  // Without a usable scale (no length, no factor) nothing is drawn.
  if (!(step > 0) || !std::isfinite(upper) || upper < 1e-10) return false;
  // Must precede DrawTitle, which prints this power, while the labels are divided by the matching
  // divisor.
  FUnitPower = exponent;
  const double divisor = static_cast<float>(std::pow(10.0, exponent));
  canvas.SetPenColor(kBlack);
  DrawTitle();
  const int k = GetLabelStep(count);
  double y1 = 1;
  for (int i = 0;; ++i) {
    // Each block end is measured from zero rather than from the previous block, so rounding errors
    // do not add up along the scale.
    const int p = RoundPixel(FScaleFactors->ScaleValue(FScaleGroup, (i + 1) * step) * FScreenToWorldFactor);
    const double y2 = 1.0 - static_cast<double>(p) / FDrawHeight;
    // A block that would pass the top is not drawn, but the end of the last complete block still
    // gets its label if the step allows it.
    if (y2 < 0 || i >= count) {
      if (i % k == 0 && i > 0) {
        const TPoint top = RelPoint(kBlockWidth, y1);
        DrawDistanceLabel(top.X, top.Y, i * step / divisor);
      }
      break;
    }
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetBrushColor(i % 2 == 1 ? kWhite : kBlack);
    canvas.SetPenColor(kBlack);
    FillRelativeRect(0, y1, kBlockWidth, y2);
    if (i % k == 0) {
      const TPoint bottom = RelPoint(kBlockWidth, y1);
      DrawDistanceLabel(bottom.X, bottom.Y, i * step / divisor);
    }
    y1 = y2;
  }
  canvas.SetBrushColor(brushColor);
  return true;
}

int TLegendDrawer::CalcNiceScale(double& ALower, double& AUpper, double& AStep, int& ACount) {
  const double raw = std::fabs(AUpper - ALower) / ACount;
  // Also catches a count of 0, which makes raw infinite or NaN. The arguments are still untouched
  // here, and DrawLengthScale recognises the failure by its step of 0.
  if (!std::isfinite(ALower) || !std::isfinite(AUpper) || !std::isfinite(raw) || raw < 1e-24) return 0;
  const double logRaw = std::log10(raw);
  int e = static_cast<int>(std::trunc(logRaw));
  // trunc rounds towards zero, so a negative logarithm needs one less: 0.05 has the logarithm -1.3
  // and gets e = -2, hence r = 5. The tolerance leaves exact powers such as 0.01 alone.
  if (logRaw < 0 && (logRaw - std::trunc(logRaw)) / logRaw > 0.001) --e;
  const double decade = std::pow(10.0, e);
  const double r = raw / decade;
  std::size_t j = 0;
  while (j + 1 < kNiceFactors.size() && kNiceFactors[j] < r) ++j;

  // Past the factor 10 the last factor is kept: its result is taken as it is.
  for (;; ++j) {
    const double factor = kNiceFactors[std::min(j, kNiceFactors.size() - 1)];
    const double step = factor * decade;
    const double t = 0.001 * step;
    double m = ALower + (AUpper - ALower) / 2;
    // Centres the scale on a multiple of the step so that all its ticks are multiples too. For 0
    // to 47 in 12 steps raw is 3.92, the step 4, and the middle 23.5 moves to 24, giving 0 to 48.
    if (m != 0) m = std::nearbyint(m / step) * step;
    int count = ACount;
    double hi = m + (count / 2) * step;
    double lo = m - (count / 2) * step;
    // Halving an odd count drops one step, which is added at the top.
    if (count % 2 != 0) hi += step;
    int moves = 0;
    // One budget shared by all the loops below. Without it they might not end when a step is too
    // small to change a large bound in double precision.
    auto tooMany = [&] { return ++moves > kMaxNiceScaleMoves; };
    // Keeps a scale for values that are not negative from starting below zero. The first move is
    // unconditional, and a later loop takes it back if it uncovered the lower end. The next block
    // mirrors this for ranges that are not positive.
    if (ALower >= -t && lo < t) {
      do {
        lo += step;
        --count;
      } while (lo < 0 && !tooMany());
    }
    if (AUpper <= t && hi > -t) {
      do {
        hi -= step;
        --count;
      } while (hi > 0 && !tooMany());
    }
    while (ALower >= lo + 0.999 * step && !tooMany()) lo += step, --count;
    while (hi - 0.999 * step >= AUpper && count > 0 && !tooMany()) hi -= step, --count;
    while (lo > ALower + t && !tooMany()) lo -= step, ++count;
    while (AUpper - t > hi && !tooMany()) hi += step, ++count;
    // A range the step cannot divide in double precision.
    if (moves > kMaxNiceScaleMoves) return 0;
    // Accepted once the ends cover the range to within a thousandth of a step. Otherwise the next
    // larger factor is tried.
    if ((hi > AUpper - t && lo <= ALower + t) || j + 1 >= kNiceFactors.size()) {
      ALower = lo;
      AUpper = hi;
      AStep = step;
      ACount = count;
      // Integer division rounds towards zero, so e = 5 gives 3, e = -2 gives 0 and e = -4 gives
      // -3.
      return (e / 3) * 3;
    }
  }
}

}  // namespace qvx
