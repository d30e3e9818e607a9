// The behaviour of the numeric value edit without its widget: the value and its
// limits, rounding and default, the text it shows (significant digits, whole
// numbers or the exponent form), which typed characters it takes, the commit of
// typed text, the spin steps and the special states "N/A" and "<Various>". The
// control (ui/shell/qt) shows Text() and hands typed text and keys to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Enum.h"
#include "runtime/FormatSettings.h"

namespace qvx {

#define QVX_INCREMENT_TYPE(X) X(itStep) X(itPercentage)
QVX_ENUM(TIncrementType, std::uint8_t, QVX_INCREMENT_TYPE)
#undef QVX_INCREMENT_TYPE
using enum TIncrementType;

#define QVX_SPECIAL_STATE(X) X(ssNone) X(ssNotApplicable) X(ssVarious)
QVX_ENUM(TSpecialState, std::uint8_t, QVX_SPECIAL_STATE)
#undef QVX_SPECIAL_STATE
using enum TSpecialState;

// The program-wide number of significant digits of value edits without a
// precision of their own (4 at start). Edits pick a change up at their next paint.
int ValueEditDefaultDigits();
void SetValueEditDefaultDigits(int ADigits);

// What a typed character does.
enum class TTypedCharAction {
  Insert,    // goes into the text
  Drop,      // is dropped
  SkipOver,  // is dropped, and the caret moves over the equal character on its right
};

class TValueEditRule {
public:
  // Limits 0 and 0 (read as -1e12 and 1e12, no clamping), increment 1, value 0.
  TValueEditRule();

  double Value() const { return FValue; }
  // Ignored while not applicable; leaves "various"; the default value with its
  // text when within 1e-10 of it, else the value within the limits with its text.
  // OnValueChanged follows every assignment, also of the same value.
  void SetValue(double AValue);

  // Both stored limits exactly 0: -1e12 and 1e12 (though nothing is clamped).
  double MinValue() const;
  double MaxValue() const;
  // Stored only: the value is not clamped anew.
  void SetMinValue(double AValue) { FMinValue = AValue; }
  void SetMaxValue(double AValue) { FMaxValue = AValue; }
  // After a form has loaded the edit: stored limits 0 and 0 become -1e12 and 1e12;
  // precision 0 selects the exponent format.
  void Loaded();

  int Precision() const { return FPrecision; }
  void SetPrecision(int AValue);
  // Precision, or the program-wide default when it is -1.
  int SolvedPrecision() const;
  int RoundoffDecimals() const { return FRoundoffDecimals; }
  void SetRoundoffDecimals(int AValue);
  bool ExponentFormat() const { return FExponentFormat; }
  void SetExponentFormat(bool AValue);

  bool HasDefault() const { return FHasDefault; }
  void SetHasDefault(bool AValue) { FHasDefault = AValue; }
  const std::string& DefaultText() const { return FDefaultText; }
  void SetDefaultText(std::string AValue) { FDefaultText = std::move(AValue); }
  double DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(double AValue) { FDefaultValue = AValue; }
  double Increment() const { return FIncrement; }
  void SetIncrement(double AValue) { FIncrement = AValue; }
  TIncrementType IncrementType() const { return FIncrementType; }
  void SetIncrementType(TIncrementType AValue) { FIncrementType = AValue; }
  bool KeepIncorrectValueOnPressEnter() const { return FKeepIncorrect; }
  void SetKeepIncorrectValueOnPressEnter(bool AValue) { FKeepIncorrect = AValue; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  bool ShowSpin() const { return FShowSpin; }
  void SetShowSpin(bool AValue) { FShowSpin = AValue; }

  TSpecialState SpecialState() const { return FSpecialState; }
  // Not applicable: read-only with "N/A"; various: writable with "<Various>";
  // none: writable, the text kept. Raises Exception "Unexpected special state: %d"
  // for another value.
  void SetSpecialState(TSpecialState AValue);
  bool IsNA() const { return FSpecialState == ssNotApplicable; }
  void SetIsNA(bool AValue);
  bool IsVarious() const { return FSpecialState == ssVarious; }
  void SetIsVarious(bool AValue);

  // The control's text as shown.
  const std::string& Text() const { return FText; }
  // Parses the text (the user's settings, else "." as separator) into Value; a
  // text that is neither gives 0. Nothing while not applicable.
  void SetText(std::string_view AText);
  // The text as typed or pasted, not parsed and the value unchanged.
  void SetUninterpretedText(std::string AText);
  // The text reads as a number in the user's settings.
  bool HasValidState() const;

  // The value within the limits: rounded to 10^RoundoffDecimals (ties to even)
  // when that lies in -20..20, then clamped unless the limits are (nearly) equal;
  // the default value when within 1e-10 of it.
  double ApplyLimits(double AValue) const;
  // The text of a value: a whole number with precision 0, the exponent form, or
  // SolvedPrecision significant digits, in the user's settings.
  std::string ValueToText(double AValue) const;
  // "%.*fE%.2d" of the mantissa and exponent (or "%.*f" for exponent 0) with
  // ADecimals decimals less the mantissa's integer digits.
  static std::string FloatToExponentText(double AValue, int ADecimals, const TFormatSettings& ASettings);

  // Control characters, digits, "+", "-", "E", "e" and the user's decimal separator.
  static bool IsAcceptedChar(char32_t AChar);
  // A typed character between ALeft and ARight (0: none on that side).
  static TTypedCharAction TypedChar(char32_t AChar, char32_t ALeft, char32_t ARight);

  // Enter or leaving the control. Returns false when the text is not a number:
  // the error box has been shown and (unless the wrong text is kept) the last
  // value's text is back; the control then selects its text.
  bool CommitText();
  void SpinUp();
  void SpinDown();
  // The steps of a wheel turn: |delta / 120| to the nearest whole number, halves to even.
  static int WheelSteps(int ADelta);
  void Wheel(int ADelta);
  // Before a paint: the text is formatted anew when the effective precision changed.
  void BeforePaint();

  std::function<void()> OnValueChanged;
  std::function<void()> OnSpin;
  // The text or the read-only state changed (the control shows them).
  std::function<void()> OnTextChanged;
  std::function<void()> OnReadOnlyChanged;

private:
  void putText(std::string AText);

  double FMinValue = 0;
  double FMaxValue = 0;
  double FIncrement = 1;
  bool FExponentFormat = false;
  int FPrecision = -1;
  double FValue = 0;
  bool FHasDefault = false;
  std::string FDefaultText;
  double FDefaultValue = 0;
  TSpecialState FSpecialState = ssNone;
  TIncrementType FIncrementType = itStep;
  int FRoundoffDecimals = -38;
  bool FKeepIncorrect = false;
  bool FReadOnly = false;
  bool FShowSpin = true;
  int FLastPaintPrecision = -1;
  std::string FText;
};

}  // namespace qvx
