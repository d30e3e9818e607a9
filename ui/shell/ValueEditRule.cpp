/*
 * Keeps a number edit's value and its shown text in step. Most changes end in SetValue, which
 * limits the value through ApplyLimits, formats it through ValueToText, stores the text with
 * putText and then calls OnValueChanged. Typed text waits in FText until CommitText parses it or,
 * unless wrong text is kept, restores the last value's text. Not applicable blocks SetValue and
 * SetText, while various ends at the next SetValue. The setters for precision, rounding and
 * exponent form run SetValue again, so outside the not-applicable state they too call
 * OnValueChanged.
 */
#include "ui/shell/ValueEditRule.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/MessageBoxes.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

namespace value_edit_rule_detail {

std::atomic<int>& defaultDigits() {
  static std::atomic<int> digits{4};
  return digits;
}

constexpr double kSameValue = 1e-10;
constexpr double kUnlimited = 1e12;

char32_t foldCase(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// A number as the edit reads one: sign, digits, one separator, exponent. The
// words for infinities and NaN that the conversion also knows are no numbers here.
bool parseNumber(std::string_view text, double& value, const TFormatSettings& settings) {
  // Parsed into a local first, so that the caller's value stays as it was when the text is
  // refused.
  double v = 0;
  if (!TryStrToFloat(text, v, settings) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace value_edit_rule_detail

using namespace value_edit_rule_detail;

int ValueEditDefaultDigits() { return defaultDigits().load(); }
void SetValueEditDefaultDigits(int ADigits) { defaultDigits() = ADigits; }

TValueEditRule::TValueEditRule() { SetText(FloatToStrInvariant(0)); }

void TValueEditRule::putText(std::string AText) {
  if (AText == FText) return;
  FText = std::move(AText);
  if (OnTextChanged) OnTextChanged();
}

void TValueEditRule::SetValue(double AValue) {
  if (FSpecialState == ssNotApplicable) return;
  if (FSpecialState == ssVarious) FSpecialState = ssNone;
  // Near the default the stored value becomes exactly the default, and the text its own wording,
  // which need not be a number.
  if (FHasDefault && std::fabs(AValue - FDefaultValue) < kSameValue) {
    FValue = FDefaultValue;
    putText(FDefaultText);
  } else {
    FValue = ApplyLimits(AValue);
    putText(ValueToText(AValue));
  }
  if (OnValueChanged) OnValueChanged();
}

double TValueEditRule::MinValue() const { return FMinValue == 0 && FMaxValue == 0 ? -kUnlimited : FMinValue; }
double TValueEditRule::MaxValue() const { return FMinValue == 0 && FMaxValue == 0 ? kUnlimited : FMaxValue; }

// Until this runs, limits of 0 and 0 make ApplyLimits skip clamping; afterwards the range is real,
// and 2e12 is cut to 1e12 at the next SetValue.
void TValueEditRule::Loaded() {
  if (FPrecision == 0) SetExponentFormat(true);
  if (FMinValue == 0 && FMaxValue == 0) {
    FMinValue = -kUnlimited;
    FMaxValue = kUnlimited;
  }
}

void TValueEditRule::SetPrecision(int AValue) {
  if (AValue == FPrecision) return;
  FPrecision = AValue;
  SetValue(FValue);
}

int TValueEditRule::SolvedPrecision() const { return FPrecision != -1 ? FPrecision : ValueEditDefaultDigits(); }

void TValueEditRule::SetRoundoffDecimals(int AValue) {
  if (AValue == FRoundoffDecimals) return;
  FRoundoffDecimals = AValue;
  SetValue(FValue);
}

void TValueEditRule::SetExponentFormat(bool AValue) {
  FExponentFormat = AValue;
  SetValue(FValue);
}

void TValueEditRule::SetReadOnly(bool AValue) {
  if (AValue == FReadOnly) return;
  FReadOnly = AValue;
  if (OnReadOnlyChanged) OnReadOnlyChanged();
}

void TValueEditRule::SetSpecialState(TSpecialState AValue) {
  if (AValue == FSpecialState) return;
  switch (AValue) {
    case ssNone:
      FSpecialState = AValue;
      SetReadOnly(false);
      break;
    case ssNotApplicable:
      FSpecialState = AValue;
      SetReadOnly(true);
      putText(TranslateText("N/A"));
      break;
    case ssVarious:
      FSpecialState = AValue;
      SetReadOnly(false);
      putText(TranslateText("<Various>"));
      break;
    default: throw Exception(Format("Unexpected special state: %d", {static_cast<int>(AValue)}));
  }
}

// Clearing acts only on the not-applicable state, so SetIsNA(false) leaves various alone.
void TValueEditRule::SetIsNA(bool AValue) {
  if (AValue) SetSpecialState(ssNotApplicable);
  else if (FSpecialState == ssNotApplicable) SetSpecialState(ssNone);
}

void TValueEditRule::SetIsVarious(bool AValue) {
  if (AValue) SetSpecialState(ssVarious);
  else if (FSpecialState == ssVarious) SetSpecialState(ssNone);
}

void TValueEditRule::SetText(std::string_view AText) {
  if (FSpecialState == ssNotApplicable) return;
  double value = 0;
  // With a comma as the user's separator, "1,5" is read by the first attempt and "1.5" by the
  // second.
  if (!parseNumber(AText, value, UserFormatSettings()) && !parseNumber(AText, value, InvariantFormatSettings()))
    value = 0;
  SetValue(value);
}

void TValueEditRule::SetUninterpretedText(std::string AText) { putText(std::move(AText)); }

bool TValueEditRule::HasValidState() const {
  double value;
  return parseNumber(FText, value, UserFormatSettings());
}

double TValueEditRule::ApplyLimits(double AValue) const {
  double v = AValue;
  // The initial -38 lies outside the range and so means no rounding. With -2, 1.237 becomes 123.7,
  // then 124, then 1.24; with 2, 1250 becomes 12.5, then the even 12, then 1200.
  if (FRoundoffDecimals >= -20 && FRoundoffDecimals <= 20 && std::isfinite(v)) {
    // Scaling by the power's inverse for decimals keeps 0.01 steps exact enough.
    const double rounded =
        FRoundoffDecimals < 0
            ? std::nearbyint(v * std::pow(10.0, -FRoundoffDecimals)) / std::pow(10.0, -FRoundoffDecimals)
            : std::nearbyint(v / std::pow(10.0, FRoundoffDecimals)) * std::pow(10.0, FRoundoffDecimals);
    if (std::isfinite(rounded)) v = rounded;
  }
  // Equal limits mean no clamping; this exit also skips the default check below, which SetValue
  // makes for itself. A NaN fails the comparisons that follow and comes back unchanged.
  if (!(std::fabs(FMaxValue - FMinValue) > kSameValue)) return v;
  if (FHasDefault && std::fabs(v - FDefaultValue) < kSameValue) return FDefaultValue;
  if (v < FMinValue) return FMinValue;
  if (v > FMaxValue) return FMaxValue;
  return v;
}

std::string TValueEditRule::ValueToText(double AValue) const {
  const double v = ApplyLimits(AValue);
  if (FPrecision == 0) {
    if (!std::isfinite(v)) return FloatToTextDigits(v, 1);
    return FormatInvariant("%.0f", {std::nearbyint(v)});
  }
  // A precision beyond what a double holds (or below one digit) would not format.
  const int digits = std::clamp(SolvedPrecision(), 1, 17);
  // One digit stands before the point, so 4 significant digits ask for 3 decimals.
  if (FExponentFormat) return FloatToExponentText(v, digits - 1, UserFormatSettings());
  return FloatToTextDigits(v, digits);
}

std::string TValueEditRule::FloatToExponentText(double AValue, int ADecimals, const TFormatSettings& ASettings) {
  // Zero has no logarithm, so it, the tiniest values and the non-finite ones take exponent 0 and
  // print without an E part.
  const bool plain = !std::isfinite(AValue) || std::fabs(AValue) < 1e-100;
  // Truncation goes toward zero, so small numbers get a mantissa below 1. With 3 decimals and "."
  // as separator, 12340 gives e = 4 and "1.234E04", while 0.00123 has the logarithm -2.91, hence e
  // = -2 and "0.123E-02".
  const int e = plain ? 0 : static_cast<int>(std::trunc(std::log10(std::fabs(AValue)) + 1e-10));
  const double m = AValue / std::pow(10.0, e);
  const int b = plain ? 0 : static_cast<int>(std::trunc(std::log(std::fabs(m)) * 0.4342944819032518));
  const int n = std::max(0, ADecimals - b);
  if (e == 0) return Format("%.*f", {n, m}, ASettings);
  return Format("%.*fE%.2d", {n, m, e}, ASettings);
}

bool TValueEditRule::IsAcceptedChar(char32_t AChar) {
  if (AChar < 32) return true;
  if (AChar >= '0' && AChar <= '9') return true;
  if (AChar == '+' || AChar == '-' || AChar == 'E' || AChar == 'e') return true;
  const std::string& separator = UserFormatSettings().DecimalSeparator;
  return !separator.empty() && AChar == static_cast<unsigned char>(separator[0]);
}

TTypedCharAction TValueEditRule::TypedChar(char32_t AChar, char32_t ALeft, char32_t ARight) {
  if (!IsAcceptedChar(AChar)) return TTypedCharAction::Drop;
  switch (AChar) {
    case '+':
    case ',':
    case '-':
    case '.':
    case 'E':
    case 'e': {
      const char32_t c = foldCase(AChar);
      // Typing "." just after the point of "1.5" does nothing, and just before it moves the caret
      // past it. E and e count as equal.
      if (ALeft != 0 && foldCase(ALeft) == c) return TTypedCharAction::Drop;
      if (ARight != 0 && foldCase(ARight) == c) return TTypedCharAction::SkipOver;
      break;
    }
    default: break;
  }
  return TTypedCharAction::Insert;
}

bool TValueEditRule::CommitText() {
  // "Various" shows no number: there is nothing to commit until a value is typed
  // over it (then the state is left by that value).
  if (FSpecialState == ssNotApplicable || FSpecialState == ssVarious) return true;
  const std::string shown = ValueToText(FValue);
  // Compared before any parsing, since the default's text may be a word.
  if (FHasDefault && SameTextAscii(FText, FDefaultText)) {
    SetValue(FDefaultValue);
    return true;
  }
  // Untouched text is not parsed, as it may hold fewer digits than the value: 1.23456 shows as
  // "1.235" with 4 digits, and reading that back would lose the rest.
  if (SameTextAscii(FText, shown)) return true;
  double value = 0;
  if (parseNumber(FText, value, UserFormatSettings())) {
    SetValue(ApplyLimits(value));
    return true;
  }
  ShowErrorMessage(Format(TranslateText("\"%s\" is not a valid value"), {FText}), TranslateText("Error"));
  if (!FKeepIncorrect) SetValue(FValue);
  return false;
}

// An empty edit counts as 0. In percentage mode an increment of 10 takes 200 to 220, and SpinDown
// divides by the same 1.1 to return to 200; a value of 0 stays 0.
void TValueEditRule::SpinUp() {
  if (!FShowSpin || FReadOnly) return;
  if (FText.empty()) SetValue(0);
  if (FIncrementType == itStep) SetValue(FValue + FIncrement);
  else SetValue(FValue * (FIncrement * 0.01 + 1));
  if (OnSpin) OnSpin();
}

void TValueEditRule::SpinDown() {
  if (!FShowSpin || FReadOnly) return;
  if (FText.empty()) SetValue(0);
  if (FIncrementType == itStep) SetValue(FValue - FIncrement);
  else SetValue(FValue / (FIncrement * 0.01 + 1));
  if (OnSpin) OnSpin();
}

// A delta of 120 is one step; 60 gives 0.5 and no step, 180 gives 1.5 and two.
int TValueEditRule::WheelSteps(int ADelta) { return static_cast<int>(std::nearbyint(std::fabs(ADelta / 120.0))); }

void TValueEditRule::Wheel(int ADelta) {
  if (FReadOnly) return;
  for (int i = WheelSteps(ADelta); i > 0; --i) ADelta > 0 ? SpinUp() : SpinDown();
}

void TValueEditRule::BeforePaint() {
  // Special states are left out because SetValue would end various and overwrite its text.
  if (FSpecialState != ssNone || SolvedPrecision() == FLastPaintPrecision) return;
  SetValue(FValue);
  FLastPaintPrecision = SolvedPrecision();
}

}  // namespace qvx
