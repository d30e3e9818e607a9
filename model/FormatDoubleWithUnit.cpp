/*
 * Turns stored values into display text: a unit, when given, converts the number first, and the
 * property variant reads its value and takes the same path.
 */
#include "model/FormatDoubleWithUnit.h"

#include "core/NumberFormat.h"
#include "objects/QvxIPScalars.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

std::string FormatDoubleWithUnit(double AValue, const TUnit_Abstract* AUnit, int ADigits) {
  return FloatToTextDigits(AUnit ? AUnit->ToPresentation(AValue) : AValue, ADigits);
}

std::string FormatDoublePropertyWithUnit(const TIPDouble& AProperty, const TUnit_Abstract* AUnit, int ADigits) {
  return FormatDoubleWithUnit(AProperty.GetValue(), AUnit, ADigits);
}

}  // namespace qvx
