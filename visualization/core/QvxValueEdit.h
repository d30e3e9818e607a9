// The value rule of the dialogs' numeric edit fields: a value set is clamped to
// the field's limits and rounded to its decimals, and that is the value the
// field gives back and shows.
#pragma once

#include <string>

namespace qvx {

class TQvxValueEdit {
public:
  // With MinValue below MaxValue values are clamped to them; otherwise not at all.
  TQvxValueEdit(double AMinValue = 0, double AMaxValue = 0, int ADecimals = 2)
      : FMinValue(AMinValue), FMaxValue(AMaxValue), FDecimals(ADecimals < 0 ? 0 : ADecimals) {}

  double GetValue() const { return FValue; }
  // Clamps and rounds (halves away from zero, as the shown text rounds). A value
  // that is not a number leaves the field unchanged.
  void SetValue(double AValue);
  // The value as shown: fixed with the field's decimals, in the user's format settings.
  std::string Text() const;

  double MinValue() const { return FMinValue; }
  void SetMinValue(double AValue) { FMinValue = AValue; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double AValue) { FMaxValue = AValue; }
  int Decimals() const { return FDecimals; }
  void SetDecimals(int AValue) { FDecimals = AValue < 0 ? 0 : AValue; }

private:
  double FMinValue = 0;
  double FMaxValue = 0;
  int FDecimals = 2;
  double FValue = 0;
};

}  // namespace qvx
