/*
 * Tests the rule behind a numeric edit field without a control: how a number becomes text, how
 * typed text becomes a number, and how limits, default value, spin steps and special states act on
 * both. SetValue and SetText change the value at once, whereas SetUninterpretedText only places
 * characters that CommitText later parses, as when a user types and presses Enter. Expected texts
 * pass through LocalizedNumbers, since the decimal separator follows the user's settings. The
 * default number of digits is shared by all rules, so the last test restores it.
 */
#include "ui/shell/ValueEditRule.h"

#include <gtest/gtest.h>

#include "platform/os/Prompts.h"
#include "runtime/Exceptions.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ScopedPrompts.h"

namespace qvx {
namespace {

using test::LocalizedNumbers;

TEST(ValueEditRule, StartsAtZeroWithTheDefaultDigits) {
  TValueEditRule rule;
  EXPECT_EQ(rule.Value(), 0);
  EXPECT_EQ(rule.Text(), LocalizedNumbers("0.000"));
  EXPECT_EQ(rule.Increment(), 1);
  EXPECT_EQ(rule.SolvedPrecision(), 4);
}

// Clamping needs two different stored limits. Both start at 0, which the getters report as ±1e12
// although nothing is clamped yet; Loaded makes those wide limits effective. Equal limits, such as
// 3 and 3, switch clamping off in the same way.
TEST(ValueEditRule, LimitsBothZeroReadAsWideButClampOnlyOnceLoaded) {
  TValueEditRule code;
  EXPECT_EQ(code.MinValue(), -1e12);
  EXPECT_EQ(code.MaxValue(), 1e12);
  code.SetValue(5e12);
  EXPECT_EQ(code.Value(), 5e12);  // the stored limits are equal: nothing clamped

  TValueEditRule form;
  form.Loaded();
  form.SetValue(5e12);
  EXPECT_EQ(form.Value(), 1e12);
  form.SetValue(-5e12);
  EXPECT_EQ(form.Value(), -1e12);

  TValueEditRule equal;
  equal.SetMinValue(3);
  equal.SetMaxValue(3);
  equal.SetValue(100);
  EXPECT_EQ(equal.Value(), 100);

  TValueEditRule range;
  range.SetMinValue(0);
  range.SetMaxValue(10);
  range.SetValue(11);
  EXPECT_EQ(range.Value(), 10);
  // A new limit acts on the next SetValue, not on the value already held.
  range.SetMaxValue(5);  // stored only
  EXPECT_EQ(range.Value(), 10);
}

TEST(ValueEditRule, TheDefaultValueWinsWithinATinyDistanceEvenOutsideTheLimits) {
  TValueEditRule rule;
  rule.SetMinValue(0);
  rule.SetMaxValue(10);
  rule.SetHasDefault(true);
  rule.SetDefaultValue(-1);
  rule.SetDefaultText("Automatic");
  int changed = 0;
  rule.OnValueChanged = [&] { ++changed; };
  // The default is compared before the limits are applied: −1 lies below the minimum of 0 yet
  // survives, while −2 is clamped to 0. A value 5e-11 away counts as the default and is replaced
  // by it exactly.
  rule.SetValue(-1 + 5e-11);
  EXPECT_EQ(rule.Value(), -1);
  EXPECT_EQ(rule.Text(), "Automatic");
  rule.SetValue(-1 + 5e-11);
  EXPECT_EQ(changed, 2);  // also for the same value
  rule.SetValue(-2);
  EXPECT_EQ(rule.Value(), 0);
  // Typing the default text (any letter case) commits the default value.
  rule.SetUninterpretedText("AUTOMATIC");
  EXPECT_TRUE(rule.CommitText());
  EXPECT_EQ(rule.Value(), -1);
}

TEST(ValueEditRule, TextsOfPrecisionsAndFormats) {
  TValueEditRule rule;
  rule.SetPrecision(0);
  const struct {
    double value;
    // Ties round to even, so 2.5 shows as 2 and 3.5 as 4. Only the text is rounded.
    const char* text;
  } whole[] = {{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {1234.4, "1234"}};
  for (const auto& c : whole) {
    rule.SetValue(c.value);
    EXPECT_EQ(rule.Text(), c.text) << c.value;
    EXPECT_EQ(rule.Value(), c.value);  // the stored value keeps its fraction
  }
  rule.SetPrecision(4);
  rule.SetExponentFormat(true);
  const struct {
    double value;
    const char* text;
  } exponent[] = {{12346, "1.235E04"},    {0.5, "0.500"},        {1e-101, "0.000"}, {1e200, "1.000E200"},
                  {0.00123, "0.123E-02"}, {-12346, "-1.235E04"}, {1000, "1.000E03"}};
  for (const auto& c : exponent) {
    rule.SetValue(c.value);
    EXPECT_EQ(rule.Text(), LocalizedNumbers(c.text)) << c.value;
  }
  // A precision set anew reformats.
  rule.SetExponentFormat(false);
  rule.SetValue(3.14159);
  EXPECT_EQ(rule.Text(), LocalizedNumbers("3.142"));
  rule.SetPrecision(6);
  EXPECT_EQ(rule.Text(), LocalizedNumbers("3.14159"));
}

TEST(ValueEditRule, RoundoffDecimalsRoundToTheirPowerOfTen) {
  TValueEditRule rule;
  rule.SetPrecision(8);
  // Unlike the precision, this rounds the stored value. The setting is a power of ten: −2 rounds
  // to hundredths, 3 to thousands, so 12500 is a tie of 12.5 thousands and goes to the even 12000.
  rule.SetRoundoffDecimals(-2);
  rule.SetValue(1.23456);
  EXPECT_DOUBLE_EQ(rule.Value(), 1.23);
  rule.SetValue(0.125);  // ties to even
  EXPECT_DOUBLE_EQ(rule.Value(), 0.12);
  rule.SetRoundoffDecimals(3);
  rule.SetValue(12500);
  EXPECT_EQ(rule.Value(), 12000);
  rule.SetRoundoffDecimals(-38);  // no rounding
  rule.SetValue(1.23456);
  EXPECT_DOUBLE_EQ(rule.Value(), 1.23456);
}

TEST(ValueEditRule, TypedCharacters) {
  const std::string& sep = UserFormatSettings().DecimalSeparator;
  // The cast through unsigned char keeps a separator byte above 127 from turning into a huge code
  // point where char is signed.
  const char32_t dot = static_cast<unsigned char>(sep[0]);
  EXPECT_TRUE(TValueEditRule::IsAcceptedChar('7'));
  EXPECT_TRUE(TValueEditRule::IsAcceptedChar('e'));
  EXPECT_TRUE(TValueEditRule::IsAcceptedChar('\b'));
  EXPECT_TRUE(TValueEditRule::IsAcceptedChar(dot));
  for (char32_t c : {U'a', U'x', U'D', U' ', U'*', U'ü'}) EXPECT_FALSE(TValueEditRule::IsAcceptedChar(c));
  // The arguments are the typed character and its neighbours before and after the caret, with 0
  // for none. A sign, separator or exponent letter is dropped when its like stands before the
  // caret and stepped over when it stands after it, with e and E counting as the same. Digits may
  // repeat.
  EXPECT_EQ(TValueEditRule::TypedChar('x', 0, 0), TTypedCharAction::Drop);
  EXPECT_EQ(TValueEditRule::TypedChar(dot, dot, 0), TTypedCharAction::Drop);  // a second "." after one
  EXPECT_EQ(TValueEditRule::TypedChar('-', 0, '-'), TTypedCharAction::SkipOver);
  EXPECT_EQ(TValueEditRule::TypedChar('e', 'E', '1'), TTypedCharAction::Drop);
  EXPECT_EQ(TValueEditRule::TypedChar('E', '1', 'e'), TTypedCharAction::SkipOver);
  EXPECT_EQ(TValueEditRule::TypedChar('5', '5', '5'), TTypedCharAction::Insert);
  EXPECT_EQ(TValueEditRule::TypedChar('-', '1', '2'), TTypedCharAction::Insert);
}

TEST(ValueEditRule, CommitOfTypedText) {
  // Stands ready before any commit, so the error box is recorded as a request that the test can
  // read.
  test::ScopedPrompts prompts;
  TValueEditRule rule;
  rule.SetPrecision(3);
  rule.SetValue(1.23456);
  EXPECT_EQ(rule.Text(), LocalizedNumbers("1.23"));
  // Enter on untouched text keeps the exact value.
  EXPECT_TRUE(rule.CommitText());
  EXPECT_EQ(rule.Value(), 1.23456);

  rule.SetUninterpretedText(LocalizedNumbers("2.5e3"));
  EXPECT_TRUE(rule.CommitText());
  EXPECT_EQ(rule.Value(), 2500);

  // Pasted rubbish: the error box, and the last value's text is back.
  rule.SetUninterpretedText("12abc");
  EXPECT_FALSE(rule.HasValidState());
  EXPECT_FALSE(rule.CommitText());
  EXPECT_EQ(rule.Value(), 2500);
  // Three digits cannot show 2500 in full, so the text switches to an exponent even without the
  // exponent format, and then without padding: E3, not E03.
  EXPECT_EQ(rule.Text(), LocalizedNumbers("2.50E3"));
  const auto asked = prompts.Service().Requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Text, "\"12abc\" is not a valid value");
  EXPECT_EQ(asked[0].Caption, "Error");
  EXPECT_EQ(asked[0].Flags & MB_ICONMASK, MB_ICONERROR);

  // With this setting a failed commit leaves the typed text for correction; the value stays as it
  // was in either case.
  rule.SetKeepIncorrectValueOnPressEnter(true);
  rule.SetUninterpretedText("--");
  EXPECT_FALSE(rule.CommitText());
  EXPECT_EQ(rule.Text(), "--");
  EXPECT_EQ(rule.Value(), 2500);
}

TEST(ValueEditRule, AssignedTextParsesEitherWayOrGivesZero) {
  TValueEditRule rule;
  rule.SetPrecision(6);
  // Both a plain dot and the user's own separator are understood. Text that is no number gives 0
  // and no error, unlike a commit.
  rule.SetText("1.5");
  EXPECT_EQ(rule.Value(), 1.5);
  rule.SetText(LocalizedNumbers("2.25"));
  EXPECT_EQ(rule.Value(), 2.25);
  rule.SetText("rubbish");
  EXPECT_EQ(rule.Value(), 0);
  // The conversion's words for infinities and NaN are no numbers of the edit.
  for (const char* word : {"NAN", "INF", "-inf"}) {
    // A value other than 0 comes first, so the 0 expected below can only come from the refused
    // word.
    rule.SetValue(5);
    rule.SetText(word);
    EXPECT_EQ(rule.Value(), 0) << word;
    rule.SetUninterpretedText(word);
    EXPECT_FALSE(rule.HasValidState()) << word;
  }
}

TEST(ValueEditRule, SpinsWheelAndPercentages) {
  TValueEditRule rule;
  int spins = 0;
  rule.OnSpin = [&] { ++spins; };
  rule.SetValue(10);
  rule.SpinUp();
  EXPECT_EQ(rule.Value(), 11);
  rule.SpinDown();
  rule.SpinDown();
  EXPECT_EQ(rule.Value(), 9);
  EXPECT_EQ(spins, 3);
  const struct {
    int delta, steps;
  } wheel[] = {{240, 2}, {60, 0}, {180, 2}, {-120, 1}, {-300, 2}, {120, 1}};
  for (const auto& c : wheel) EXPECT_EQ(TValueEditRule::WheelSteps(c.delta), c.steps) << c.delta;
  rule.SetValue(0);
  rule.Wheel(240);
  EXPECT_EQ(rule.Value(), 2);
  rule.Wheel(-180);
  EXPECT_EQ(rule.Value(), 0);

  rule.SetIncrementType(itPercentage);
  rule.SetIncrement(10);
  rule.SetValue(100);
  rule.SpinUp();
  EXPECT_DOUBLE_EQ(rule.Value(), 110);
  rule.SetValue(100);
  rule.SpinDown();
  // A percentage step down divides by 1.1 instead of taking off 10 %, giving about 90.9, so one
  // step up and one step down cancel out.
  EXPECT_DOUBLE_EQ(rule.Value(), 100 / 1.1);

  // No spin button, or read-only: no steps.
  rule.SetShowSpin(false);
  rule.SpinUp();
  rule.SetShowSpin(true);
  rule.SetReadOnly(true);
  rule.SpinUp();
  rule.Wheel(120);
  EXPECT_DOUBLE_EQ(rule.Value(), 100 / 1.1);
}

TEST(ValueEditRule, NotApplicableAndVarious) {
  TValueEditRule rule;
  rule.SetValue(7);
  // While the field is not applicable it is read-only and ignores both SetValue and SetText. The
  // old 7 stays underneath.
  rule.SetIsNA(true);
  EXPECT_TRUE(rule.ReadOnly());
  EXPECT_EQ(rule.Text(), "N/A");
  rule.SetValue(9);
  EXPECT_EQ(rule.Value(), 7);
  // Leaving the control parses nothing.
  EXPECT_TRUE(rule.CommitText());
  EXPECT_EQ(rule.Text(), "N/A");
  rule.SetText("3");
  EXPECT_EQ(rule.Value(), 7);
  // Clearing one special state must not end the other, so the field remains not applicable.
  rule.SetIsVarious(false);  // not various: nothing
  EXPECT_TRUE(rule.IsNA());
  rule.SetIsNA(false);
  EXPECT_FALSE(rule.ReadOnly());

  rule.SetIsVarious(true);
  EXPECT_EQ(rule.Text(), "<Various>");
  EXPECT_FALSE(rule.ReadOnly());
  test::ScopedPrompts prompts;
  EXPECT_TRUE(rule.CommitText());  // no error box for the "<Various>" text
  EXPECT_TRUE(prompts.Service().Requests().empty());
  // A real value ends the "<Various>" state, whereas "N/A" has to be cleared explicitly.
  rule.SetValue(4);
  EXPECT_EQ(rule.SpecialState(), ssNone);
  EXPECT_EQ(rule.Value(), 4);

  try {
    rule.SetSpecialState(static_cast<TSpecialState>(7));
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unexpected special state: 7");
  }
}

TEST(ValueEditRule, TheProgramsDefaultDigitsReachTheTextAtTheNextPaint) {
  TValueEditRule rule;
  rule.SetValue(3.14159);
  rule.BeforePaint();
  EXPECT_EQ(rule.Text(), LocalizedNumbers("3.142"));
  // The setting alone does not reformat existing rules; each picks it up in BeforePaint, so the
  // text is unchanged until then.
  SetValueEditDefaultDigits(6);
  EXPECT_EQ(rule.Text(), LocalizedNumbers("3.142"));
  rule.BeforePaint();
  EXPECT_EQ(rule.Text(), LocalizedNumbers("3.14159"));
  // Back to four digits, which other tests here expect from a new rule.
  SetValueEditDefaultDigits(4);
  rule.BeforePaint();
  EXPECT_EQ(rule.Text(), LocalizedNumbers("3.142"));
}

}  // namespace
}  // namespace qvx
