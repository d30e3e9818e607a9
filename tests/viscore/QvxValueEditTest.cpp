/*
 * Checks the value an edit holds after SetValue: limited to its range, rounded to its decimals,
 * and unchanged by NaN.
 */
#include "visualization/core/QvxValueEdit.h"

#include <gtest/gtest.h>

#include <limits>

namespace qvx {
namespace qvx_value_edit_test {

TEST(QvxValueEditTest, ValuesAreClampedAndRoundedToTheDecimals) {
  struct Case {
    double min, max;
    int decimals;
    double value, expected;
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Equal limits 0 and 0 mean no range, so 1234.56789 is only rounded and infinity stays. The ties
  // 2.25 and 2.5 are exact in binary and go up to 2.3 and 3, where half-to-even would give 2.2 and
  // 2.
  for (const Case& c : {Case{0, 10, 2, 3.14159, 3.14}, Case{0, 10, 2, 12, 10}, Case{0, 10, 2, -1, 0},
                        Case{0, 10, 1, 2.25, 2.3}, Case{0, 10, 0, 2.5, 3}, Case{-5, 5, 2, -kInf, -5},
                        Case{0, 0, 3, 1234.56789, 1234.568}, Case{0, 0, 2, kInf, kInf}}) {
    TQvxValueEdit edit(c.min, c.max, c.decimals);
    edit.SetValue(c.value);
    EXPECT_DOUBLE_EQ(edit.GetValue(), c.expected) << c.value;
  }
  TQvxValueEdit edit(0, 10, 2);
  edit.SetValue(4);
  edit.SetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(edit.GetValue(), 4);
}

}  // namespace qvx_value_edit_test
}  // namespace qvx
