// Any text committed through a property editor: the first byte chooses the
// property (a text, a colour, an integer of -5 .. 1000, a ratio of 0 .. 1, a
// length of 0 .. 10 m shown in mm) and whether the value goes through the
// command interpreter; the rest is the text typed. Whatever the text, nothing
// raises and the property holds a valid value within its limits: the new one,
// cleaned, or the old one.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "tests/support/PropertyEditorFixtures.h"

namespace property_editor_texts_fuzz {

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

bool Clean(const std::string& AText) {
  for (const char c : AText)
    if (static_cast<unsigned char>(c) < 32) return false;
  return AText.empty() ||
         (static_cast<unsigned char>(AText.front()) > 32 && static_cast<unsigned char>(AText.back()) > 32);
}

}  // namespace property_editor_texts_fuzz

QVX_FUZZ_TARGET(PropertyEditorTexts, AData, ASize) {
  using namespace qvx;
  using property_editor_texts_fuzz::Check;
  if (ASize == 0) return 0;
  static const char* const kProperties[] = {"Label", "Colour", "Count", "Ratio", "Depth"};
  const std::uint8_t options = AData[0];
  const std::string property = kProperties[options % 5];
  const bool throughCommands = (options & 0x80) != 0;
  const std::string text(reinterpret_cast<const char*>(AData + 1), ASize - 1);

  // One object and interpreter for a thousand inputs (their histories grow);
  // each input starts from the defaults. The last one is left at exit, when
  // the registries it signed off from may be gone.
  static test::EditorFixture* shared = nullptr;
  static int uses = 0;
  if (!shared || ++uses % 1000 == 0) {
    delete shared;
    shared = new test::EditorFixture;
  }
  test::EditorFixture& fixture = *shared;
  fixture.Typed<TIPText>("Label")->SetValue("");
  fixture.Typed<TIPColor>("Colour")->SetValue(0);
  fixture.Typed<TIPInteger>("Count")->SetValue(0);
  fixture.Typed<TIPDouble>("Ratio")->SetValue(0.0);
  fixture.Typed<TIPDouble>("Depth")->SetValue(0.0);
  std::unique_ptr<TBaseIPEditor> editor = TIPEditorCreators::GetIPEditor(
      fixture.P(property), fixture.Object.get(), throughCommands ? fixture.Interpreter.get() : nullptr, nullptr);
  Check(editor != nullptr);
  if (throughCommands)
    editor->SetOnSave([&](const TVarRec& AValue) { return editor->DoSaveIP(AValue, fixture.Interpreter.get()); });
  auto& control = test::EditorFixture::ControlOf(*editor);
  control.TypeAndLeave(text);
  editor->CanHide();

  if (property == "Label") {
    const std::string value = fixture.Typed<TIPText>("Label")->GetValue();
    Check(value.empty() || value == CleanEditorText(text));
    Check(property_editor_texts_fuzz::Clean(value));
  } else if (property == "Colour") {
    std::int32_t parsed = 0;
    const std::int32_t value = fixture.Typed<TIPColor>("Colour")->GetValue();
    Check(value == 0 || (TryParseColorText(text, parsed) && value == parsed));
    Check(value >= 0);
  } else if (property == "Count") {
    const std::int32_t value = fixture.Typed<TIPInteger>("Count")->GetValue();
    Check(value >= -5 && value <= 1000);
  } else {
    const double value = fixture.Typed<TIPDouble>(property)->GetValue();
    Check(std::isfinite(value));
    Check(value >= 0.0 && value <= (property == "Ratio" ? 1.0 : 10.0));
  }
  return 0;
}
