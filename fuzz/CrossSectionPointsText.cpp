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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  TCrossSectionPoints points;
  points.FromString(text);
  if (points.IsInfinite) __builtin_trap();
  TCrossSectionPoints back;
  back.FromString(points.ToString());
  if (back.CSType != points.CSType) __builtin_trap();
  const double a[9] = {points.P1.X, points.P1.Y, points.P1.Z, points.P2.X, points.P2.Y,
                       points.P2.Z, points.P3.X, points.P3.Y, points.P3.Z};
  const double b[9] = {back.P1.X, back.P1.Y, back.P1.Z, back.P2.X, back.P2.Y,
                       back.P2.Z, back.P3.X, back.P3.Y, back.P3.Z};
  for (int i = 0; i < 9; ++i)
    if (!SameTo15Digits(a[i], b[i])) __builtin_trap();

  TCrossSectionPoints strict;
  std::string why;
  if (!ParseCrossSectionText(text, strict, why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (!why.empty() || strict.CSType == TCrossSectionType::cstNone) __builtin_trap();
  if (strict.IsInfinite != (strict.CSType != TCrossSectionType::cst3DLine)) __builtin_trap();
  TCrossSectionPoints again;
  again.FromString(strict.ToString());
  if (again.CSType != strict.CSType) __builtin_trap();
  const double s9[9] = {strict.P1.X, strict.P1.Y, strict.P1.Z, strict.P2.X, strict.P2.Y,
                        strict.P2.Z, strict.P3.X, strict.P3.Y, strict.P3.Z};
  const double g9[9] = {again.P1.X, again.P1.Y, again.P1.Z, again.P2.X, again.P2.Y,
                        again.P2.Z, again.P3.X, again.P3.Y, again.P3.Z};
  for (int i = 0; i < 9; ++i)
    if (!SameTo15Digits(s9[i], g9[i])) __builtin_trap();
  return 0;
}
