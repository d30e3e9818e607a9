// The values of property commands (user text): the first byte chooses a
// property of the showcase object (one of every kind) and the command ("set",
// "setproperties" or "multiply"), the rest is the value as typed. The line runs
// through the interpreter; whatever the text, a command that fails leaves every
// property's value as it was, an exception a command raises is one of the
// program's own, and every property's text (echo and the compact form) can be
// made afterwards.
#include <string>
#include <vector>

#include "commands/CommandsInit.h"
#include "commands/OAIPTypedAccessors.h"
#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/support/PropertyShowcase.h"

namespace property_commands_fuzz {

using namespace qvx;

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

// Every property's echo and compact texts, in order.
std::vector<std::string> Texts(test::PropertyShowcase& AFixture) {
  std::vector<std::string> texts;
  for (const std::string& name : test::ShowcasePropertyNames()) {
    TQvxIntrinsicProperty* property = AFixture.Show->GetIntrinsicPropertyByName(name);
    auto* accessor = dynamic_cast<TOAQvxIntrinsicProperty*>(TObjectAccessors::GetAccessorFor(property));
    Check(accessor != nullptr);
    texts.push_back(accessor->ObjectToText(property, odlFull, 0));
    texts.push_back(accessor->ValueToCompactText(property, InvariantFormatSettings()));
  }
  return texts;
}

}  // namespace property_commands_fuzz

QVX_FUZZ_TARGET(PropertyCommands, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] {
    initializeCommands();
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
  });
  if (ASize == 0) return 0;
  const std::vector<std::string>& names = test::ShowcasePropertyNames();
  const std::string& name = names[AData[0] % names.size()];
  const std::string value(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  std::string line;
  switch (AData[0] / names.size() % 3) {
    case 0: line = "set Show." + name + " " + value; break;
    case 1: line = "setproperties Show \"" + name + "\" " + value; break;
    default: line = "multiply Show." + name + " " + value; break;
  }

  // Made afresh: the commands change it.
  test::PropertyShowcase fixture;
  fixture.P<TIPInteger>("Count")->SetValue(7);
  fixture.P<TIPDoubleWithUnit>("Depth")->SetValue(2.5);
  fixture.P<TIPText>("Label")->SetValue("top");
  fixture.P<TIPTable>("Values")->SetValues({1, 2, 3});
  TIPAdvancedTableHelper::SetTableValues(fixture.P<TIPAdvancedTable>("Curve"), std::vector<double>{0.5, 20});
  const std::vector<std::string> before = property_commands_fuzz::Texts(fixture);
  bool ok = false;
  try {
    ok = fixture.Line(line).Ok;
  } catch (const Exception&) {
    // A clear error of the program's own.
  }
  const std::vector<std::string> after = property_commands_fuzz::Texts(fixture);
  if (!ok) property_commands_fuzz::Check(after == before);
  return 0;
}
