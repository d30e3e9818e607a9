// The text form of a cross section's definition (user text of commands and
// stored views): any text gives a kind and points, and writing them and
// reading the text again gives the same kind and coordinates to 15
// significant digits (every coordinate read is finite). The strict reader of
// the program's command line either refuses the text with a reason or gives a
// section of a real kind whose text the lenient reader reads back alike.
#include <cmath>
#include <string>

#include "features/sections/CrossSectionPoints.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

bool SameTo15Digits(double A, double B) {
  if (!std::isfinite(A) || !std::isfinite(B)) return false;
  return std::fabs(A - B) <= 1e-14 * std::fmax(std::fabs(A), std::fabs(B)) || std::fabs(A - B) < 1e-300;
}

// The points written as text and read again: the same kind and coordinates.
bool ReadsBackAlike(const qvx::TCrossSectionPoints& APoints) {
  qvx::TCrossSectionPoints back;
  back.FromString(APoints.ToString());
  if (back.CSType != APoints.CSType) return false;
  const qvx::TQvxPointRec* a[3] = {&APoints.P1, &APoints.P2, &APoints.P3};
  const qvx::TQvxPointRec* b[3] = {&back.P1, &back.P2, &back.P3};
  for (int i = 0; i < 3; ++i)
    if (!SameTo15Digits(a[i]->X, b[i]->X) || !SameTo15Digits(a[i]->Y, b[i]->Y) || !SameTo15Digits(a[i]->Z, b[i]->Z))
      return false;
  return true;
}

}  // namespace

QVX_FUZZ_TARGET(CrossSectionPointsText, AData, ASize) {
  using namespace qvx;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  TCrossSectionPoints points;
  points.FromString(text);
  if (points.IsInfinite) __builtin_trap();
  if (!ReadsBackAlike(points)) __builtin_trap();

  TCrossSectionPoints strict;
  std::string why;
  if (!ParseCrossSectionText(text, strict, why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (!why.empty() || strict.CSType == TCrossSectionType::cstNone) __builtin_trap();
  if (strict.IsInfinite != (strict.CSType != TCrossSectionType::cst3DLine)) __builtin_trap();
  if (!ReadsBackAlike(strict)) __builtin_trap();
  return 0;
}
