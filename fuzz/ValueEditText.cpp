// Any text typed or pasted into a value edit, then committed: the first byte
// chooses limits, precision, format, default and whether a wrong text is kept,
// the rest is the text. Whatever the text, the value stays or becomes a number
// within the limits (when they clamp), an error goes through the prompt service
// (headless here) and nothing raises.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/os/Prompts.h"
#include "ui/shell/ValueEditRule.h"

namespace value_edit_text_fuzz {

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

}  // namespace value_edit_text_fuzz

QVX_FUZZ_TARGET(ValueEditText, AData, ASize) {
  using namespace qvx;
  using value_edit_text_fuzz::Check;
  static const bool quiet = [] {
    SetPromptService(std::make_shared<THeadlessPromptService>(false));
    return true;
  }();
  (void)quiet;
  if (ASize == 0) return 0;
  const std::uint8_t options = AData[0];
  const std::string text(reinterpret_cast<const char*>(AData + 1), ASize - 1);

  TValueEditRule rule;
  const bool limited = options & 1;
  if (limited) {
    rule.SetMinValue(-50);
    rule.SetMaxValue(250);
  }
  rule.SetPrecision(static_cast<int>((options >> 1) & 7) - 1);  // -1 (default) to 6
  rule.SetExponentFormat(options & 16);
  if (options & 32) {
    rule.SetHasDefault(true);
    rule.SetDefaultValue(1);
    rule.SetDefaultText("auto");
  }
  rule.SetKeepIncorrectValueOnPressEnter(options & 64);
  if (options & 128) rule.SetRoundoffDecimals(-2);
  rule.SetValue(3);
  const double before = rule.Value();

  rule.SetUninterpretedText(text);
  const bool committed = rule.CommitText();
  const double after = rule.Value();
  if (!committed) Check(after == before);
  if (limited && std::isfinite(after)) Check(after >= -50 && after <= 250);
  if (limited) Check(!std::isnan(after));
  // The text assigned as a whole (a pasted value set in code) parses or gives 0.
  rule.SetText(text);
  if (limited) Check(rule.Value() >= -50 && rule.Value() <= 250);
  rule.SpinUp();
  rule.Wheel(-240);
  (void)rule.Text();
  return 0;
}
