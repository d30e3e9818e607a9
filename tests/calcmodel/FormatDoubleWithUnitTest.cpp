/*
 * Checks that a double is converted to its unit's presentation unit before its digits are written,
 * while NaN and infinity become fixed texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/NumberFormat.h"
#include "model/FormatDoubleWithUnit.h"
#include "objects/SystemOfUnits.h"

namespace qvx::format_double_with_unit_test {

TEST(FormatDoubleWithUnit, ConvertsToThePresentationUnitAndWritesTheDigits) {
  TSystemOfUnits units;
  units.Length->SetPresentationUnit("mm");
  const TUnit_Abstract* length = units.GetUnit(qtLength);
  // 1.5 m is 1500 mm; with a null unit the number is written as it stands.
  EXPECT_EQ(FormatDoubleWithUnit(1.5, length, 4), FloatToTextDigits(1500.0, 4));
  EXPECT_EQ(FormatDoubleWithUnit(1.5, nullptr, 4), FloatToTextDigits(1.5, 4));
  EXPECT_EQ(FormatDoubleWithUnit(std::numeric_limits<double>::quiet_NaN(), length, 4), "N/A");
  EXPECT_EQ(FormatDoubleWithUnit(-std::numeric_limits<double>::infinity(), nullptr, 4), "-INF");
}

}  // namespace qvx::format_double_with_unit_test
