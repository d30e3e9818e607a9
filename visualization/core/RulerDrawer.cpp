#include "visualization/core/RulerDrawer.h"

#include <algorithm>
#include <cmath>

#include "core/SystemColors.h"
#include "model/GenInfo.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"

namespace qvx {

namespace ruler_drawer {

// Minor steps per major step by the step's leading digit.
constexpr int kIntervalOfThree = 6;
constexpr int kIntervalOfFourOrEight = 8;
constexpr int kDefaultInterval = 10;
// Ticks beyond the ruler's pixel length that the walk to its start and along it
// may take: a step far below a pixel (a vertical range far larger than the step
// the horizontal ruler chose) must not walk forever.
constexpr int kExtraTicks = 64;

double Power10Single(double AExponent) { return static_cast<float>(std::pow(10.0, AExponent)); }

}  // namespace ruler_drawer

using namespace ruler_drawer;

void TRulerDrawer::SetParameters(TDir ADirection, double AWorldMin, double AWorldMax) {
  FDirection = ADirection;
  FWorldMin = AWorldMin;
  FWorldMax = AWorldMax;
}

void TRulerDrawer::DrawToCanvas(TCanvas& ACanvas, const TRect& AFrame) {
  FCanvas = &ACanvas;
  FScreenRect = AFrame;
  const double range = FWorldMax - FWorldMin;
  const double length = FDirection == TDir::rVert ? AFrame.Bottom - AFrame.Top : AFrame.Right - AFrame.Left;
  FFactor = length / range;
  // No range, or one that is not a number: no scale at all.
  if (!std::isfinite(FFactor)) FFactor = 0;
  if (FDirection == TDir::rHorz) CalculateStep();
  Draw();
}

double TRulerDrawer::CalculateNiceStep(double A, double B, int ACount) {
  const double r = std::fabs(B - A);
  if (!(r >= kMinimumRange) || !std::isfinite(r)) return -1;
  const double l = std::log10(r);
  int e = static_cast<int>(std::nearbyint(std::fabs(l)));
  if (l < 0) e = -e;
  e -= 1;
  const double m = std::nearbyint(std::pow(10.0, l - e));
  double candidate = kStepCandidates[std::size(kStepCandidates) - 1];
  for (const double c : kStepCandidates) {
    if (std::nearbyint(m / c) >= ACount) {
      candidate = c;
      break;
    }
  }
  const double step = candidate * Power10Single(e);
  return step == 0 ? 1 : step;
}

void TRulerDrawer::CalculateStep() {
  if (FFactor == 0) return;
  const double length = FScreenRect.Right - FScreenRect.Left;
  const int sampleWidth = FCanvas->TextWidth(kLabelSample);
  if (sampleWidth <= 0) return;
  int n = RoundPixel(length / sampleWidth);
  double d = CalculateNiceStep(FWorldMin, FWorldMax, n);
  if (!(d > 0)) return;
  int p = RoundPixel(FFactor * d);
  const int labelWidth = FCanvas->TextWidth(FloatToStrF(d, TFloatFormat::ffFixed, 3, 8));
  while (p < labelWidth && n >= 2) {
    --n;
    d = CalculateNiceStep(FWorldMin, FWorldMax, n);
    p = RoundPixel(FFactor * d);
  }
  FInterval = IntervalForStep(d);
  FWorldStep = d;
}

int TRulerDrawer::IntervalForStep(double AStep) {
  if (!(AStep > 0) || !std::isfinite(AStep)) return kDefaultInterval;
  const int k = static_cast<int>(std::nearbyint(AStep / Power10Single(std::trunc(std::log10(AStep)))));
  return k == 3 ? kIntervalOfThree : (k == 4 || k == 8) ? kIntervalOfFourOrEight : kDefaultInterval;
}

std::string TRulerDrawer::LabelText(double AWorldValue) const {
  const double value =
      FGenInfo ? FGenInfo->GetPresentationValueFromStorage(AWorldValue, TQuantityType_DataModel::qtdmDistance)
               : AWorldValue;
  return Format("%.2f", {value});
}

void TRulerDrawer::Draw() {
  if (!(FFactor > 0) || !(FWorldStep > 0) || FInterval <= 0) return;
  TCanvas& canvas = *FCanvas;
  const double s = FWorldStep / FInterval;
  const double c = FWorldMin + (FWorldMax - FWorldMin) * 0.5;
  canvas.SetFontName("Tahoma");
  canvas.SetFontColor(clBtnText);
  canvas.SetPenColor(clBtnText);
  canvas.SetBrushColor(clBtnFace);
  canvas.SetBrushStyle(TBrushStyle::bsClear);
  canvas.SetPenWidth(1);
  double v = FWorldStep * std::nearbyint(FWorldMin / FWorldStep - 1);
  int i = 0;
  const int L = FScreenRect.Left, T = FScreenRect.Top, R = FScreenRect.Right, B = FScreenRect.Bottom;
  const int half = FInterval / 2;
  auto isMajor = [&] { return i % FInterval == 0; };
  auto isMinor = [&] { return FInterval % 2 != 0 || i % FInterval != half; };
  int ticks = 0;
  const int maxTicks = std::max(R - L, B - T) + 2 * FInterval + kExtraTicks;
  if (FDirection == TDir::rHorz) {
    const int xm = (L + R) / 2;
    const int h = B - T;
    const int y0 = RoundPixel((T + 4.0 * B) / 5);
    auto x = [&](double AValue) { return RoundPixel(xm - (c - AValue) * FFactor); };
    canvas.Line(L, y0, R, y0);
    while (x(v) < L && ++ticks < maxTicks) v += s, ++i;
    while (x(v) < R && ++ticks < maxTicks) {
      const int px = x(v);
      if (isMajor()) {
        canvas.Line(px, y0 - h / 4, px, y0);
        const std::string label = LabelText(v);
        // Centred over its tick, but kept inside the ruler: a label at either end is shown whole (its sign too).
        const int labelWidth = canvas.TextWidth(label);
        const int left = std::max(L, std::min(px - labelWidth / 2, R - labelWidth));
        canvas.TextOut(left, y0 - (3 * h) / 4, label);
      } else if (isMinor()) {
        canvas.Line(px, y0 - h / 8, px, y0);
      } else {
        canvas.Line(px, y0 - h / 5, px, y0);
      }
      v += s, ++i;
    }
  } else {
    const int ym = (T + B) / 2;
    const int w = R - L;
    const int x0 = RoundPixel((L + 4.0 * R) / 5);
    auto y = [&](double AValue) { return RoundPixel(ym + (c - AValue) * FFactor); };
    canvas.Line(x0, T, x0, B);
    while (y(v) > B && ++ticks < maxTicks) v += s, ++i;
    while (T < y(v) && ++ticks < maxTicks) {
      const int py = y(v);
      if (isMajor()) {
        canvas.Line(x0 - w / 3, py, x0, py);
        const std::string label = LabelText(v);
        // Left of its tick and above it, but kept inside the ruler: a label near either end, or one wider than
        // the room beside the tick (a sign, more digits), is shown whole.
        const int labelWidth = canvas.TextWidth(label);
        const int labelHeight = canvas.TextHeight(label);
        const int left = std::max(L, RoundPixel(x0 - w / 4 - labelWidth));
        const int top = std::max(T, std::min(RoundPixel(py - 0.6 * labelWidth), B - labelHeight));
        canvas.TextOut(left, top, label);
      } else if (isMinor()) {
        canvas.Line(x0 - w / 8, py, x0, py);
      } else {
        canvas.Line(x0 - w / 5, py, x0, py);
      }
      v += s, ++i;
    }
  }
}

}  // namespace qvx
