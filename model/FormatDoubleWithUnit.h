// Texts of values held in storage (SI) units, shown in the presentation unit
// of their quantity: the number only, with a given count of significant digits
// in the user's number format (no unit symbol).
#pragma once

#include <string>

namespace qvx {

class TIPDouble;
class TUnit_Abstract;

// AValue converted with the unit's ToPresentation (unchanged without a unit),
// written by FloatToTextDigits ("N/A", "INF" and "-INF" for the special values).
std::string FormatDoubleWithUnit(double AValue, const TUnit_Abstract* AUnit, int ADigits);
// The same for the property's value.
std::string FormatDoublePropertyWithUnit(const TIPDouble& AProperty, const TUnit_Abstract* AUnit, int ADigits);

}  // namespace qvx
