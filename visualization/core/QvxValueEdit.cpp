/*
 * Keeps an edit field's number within its limits and at its shown precision.
 */
#include "visualization/core/QvxValueEdit.h"

#include <algorithm>
#include <cmath>

#include "runtime/Format.h"

namespace qvx {

namespace qvx_value_edit {
// Beyond this many decimals a double has nothing left to round.
constexpr int kMaxRoundedDecimals = 15;
}  // namespace qvx_value_edit

void TQvxValueEdit::SetValue(double AValue) {
  if (std::isnan(AValue)) return;
  double value = AValue;
  // Clamping comes first, so the rounding below works on the limited value.
  if (FMinValue < FMaxValue) value = std::clamp(value, FMinValue, FMaxValue);
  if (std::isfinite(value) && FDecimals <= qvx_value_edit::kMaxRoundedDecimals) {
    // With 2 decimals, -0.125 becomes -12.5, then -13, and is stored as -0.13.
    const double scale = std::pow(10.0, FDecimals);
    const double rounded = std::round(value * scale) / scale;
    // If scaling overflowed, the clamped value stays unrounded.
    if (std::isfinite(rounded)) value = rounded;
  }
  FValue = value;
}

std::string TQvxValueEdit::Text() const { return FloatToStrF(FValue, TFloatFormat::ffFixed, 15, FDecimals); }

}  // namespace qvx
