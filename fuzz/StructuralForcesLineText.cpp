// The centre line of the program's structural-forces picture as typed on its
// command line. The first byte chooses 2D or 3D, the rest is the text: it is
// either refused with a reason and no points, or gives two finite points (z 0
// in 2D) that, written with full precision and read again, come back alike.
#include <cmath>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "features/forces/StructuralForcesLineText.h"
#include "fuzz/support/FuzzSupport.h"

QVX_FUZZ_TARGET(StructuralForcesLineText, AData, ASize) {
  using namespace qvx;
  if (ASize == 0) return 0;
  const bool is3D = (AData[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  std::vector<TQvxPointRec> points;
  std::string why;
  if (!ParseStructuralForcesLineText(text, is3D, points, why)) {
    if (why.empty() || !points.empty()) __builtin_trap();
    return 0;
  }
  if (!why.empty() || points.size() != 2) __builtin_trap();
  std::string again;
  for (const TQvxPointRec& point : points) {
    if (!std::isfinite(point.X) || !std::isfinite(point.Y) || !std::isfinite(point.Z)) __builtin_trap();
    if (!is3D && point.Z != 0) __builtin_trap();
    again += FloatToStrFullInvariant(point.X) + " " + FloatToStrFullInvariant(point.Y) + " ";
    if (is3D) again += FloatToStrFullInvariant(point.Z) + " ";
  }
  std::vector<TQvxPointRec> back;
  if (!ParseStructuralForcesLineText(again, is3D, back, why) || back.size() != 2) __builtin_trap();
  for (int i = 0; i < 2; ++i)
    if (back[i].X != points[i].X || back[i].Y != points[i].Y || back[i].Z != points[i].Z) __builtin_trap();
  return 0;
}
