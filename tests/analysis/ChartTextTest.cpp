// Formatted texts as the rich text of chart titles.
#include <gtest/gtest.h>

#include <string>

#include "features/curves/chart/ChartText.h"

namespace qvx::chart {
namespace chart_text_test {

TEST(ChartText, FormattedTextBecomesRichText) {
  struct TCase {
    const char* Text;
    const char* Html;
  } cases[] = {
      {"u_y#", "u<sub>y</sub>"},
      {"m^2#/s", "m<sup>2</sup>/s"},
      {"@s#_xx#", "\xcf\x83<sub>xx</sub>"},
      {"@D#u", "\xce\x94u"},
      {"a^b_c", "a<sup>b<sub>c</sub></sup>"},  // open groups closed at the end
      {"x < y & z", "x &lt; y &amp; z"},
      {"\\_\\#\\", "_#"},
      {"###", ""},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormattedTextToHtml(c.Text), c.Html) << c.Text;
}

}  // namespace chart_text_test
}  // namespace qvx::chart
