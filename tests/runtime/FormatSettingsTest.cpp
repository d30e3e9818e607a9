/*
 * Format settings come from three sources here: built-in defaults, the user's settings with fixed
 * separators, and a named locale. The locale test goes from an unknown name through C to German,
 * so the part that depends on the machine comes last and can be skipped.
 */
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

#include <gtest/gtest.h>

using namespace qvx;

TEST(FormatSettings, InvariantIsTheUsersWithPointAndComma) {
  // Starts from the user's own settings, so the test holds whatever locale the machine runs in.
  TFormatSettings expected = UserFormatSettings();
  expected.DecimalSeparator = ".";
  expected.ThousandSeparator = ",";
  EXPECT_EQ(InvariantFormatSettings(), expected);
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 1, InvariantFormatSettings()), "1,234.5");
}

TEST(FormatSettings, DefaultsAreNeutralEnglish) {
  const TFormatSettings s;
  EXPECT_EQ(s.DecimalSeparator, ".");
  EXPECT_EQ(s.ThousandSeparator, ",");
  EXPECT_EQ(s.LongMonthNames[0], "January");
  EXPECT_EQ(s.ShortDayNames[0], "Sun");
  EXPECT_EQ(s.CurrencyDecimals, 2);
}

TEST(FormatSettings, ReadFromANamedLocale) {
  EXPECT_FALSE(LocaleFormatSettings("xx_NOWHERE.UTF-8").has_value());

  const auto c = LocaleFormatSettings("C");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->DecimalSeparator, ".");
  EXPECT_EQ(c->ThousandSeparator, ",");  // the C locale has none: the common one
  EXPECT_EQ(c->DateSeparator, "/");
  EXPECT_EQ(c->TimeSeparator, ":");
  EXPECT_EQ(c->LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(c->ShortTimeFormat, "hh:nn");

  const auto german = LocaleFormatSettings("de_DE.UTF-8");
  if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(german->DecimalSeparator, ",");
  EXPECT_EQ(german->ThousandSeparator, ".");
  EXPECT_EQ(german->ShortDateFormat, "dd.mm.yyyy");
  EXPECT_EQ(german->DateSeparator, ".");
  EXPECT_EQ(german->LongMonthNames[2], "M\xC3\xA4rz");
  EXPECT_EQ(german->LongDayNames[0], "Sonntag");
  EXPECT_EQ(german->CurrencyString, "\xE2\x82\xAC");
  // Format 3 puts the amount first, then a space and the symbol; the next check shows the same
  // layout for a negative amount.
  EXPECT_EQ(german->CurrencyFormat, 3);
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, *german), "-1.234,50 \xE2\x82\xAC");
  EXPECT_EQ(german->ListSeparator, ";");
}
