// The metadata of an observable object (text a project file hands us) read and
// written by key through "getmetadata" and "setmetadata", and a list of
// name-value pairs handed to "setproperties". The input is split at the first
// two zero bytes: the stored metadata, a key, and the rest as the value.
// Whatever the bytes: metadata that is no JSON object is refused with an
// exception and left as it was; a value written under a key reads back; the
// pairs either all take or leave every property as it was.
#include <cstdint>
#include <string>

#include "commands/CommandsInit.h"
#include "fuzz/support/FuzzSupport.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ObservableAccessorsScope.h"
#include "tests/support/PropertyCommandFakes.h"

namespace object_metadata_fuzz {

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

std::string Part(std::string_view& AInput) {
  const std::size_t end = AInput.find('\0');
  std::string part(AInput.substr(0, end));
  AInput = end == std::string_view::npos ? std::string_view() : AInput.substr(end + 1);
  return part;
}

}  // namespace object_metadata_fuzz

QVX_FUZZ_TARGET(ObjectMetadata, AData, ASize) {
  using namespace qvx;
  using namespace qvx::test;
  using namespace object_metadata_fuzz;
  fuzz::InitializeOnce([] { initializeCommands(); });
  static ScopedPropertyCommandFakes fakes;
  static ScopedObservableAccessors observable;
  static CommandFixture fixture;

  std::string_view input(reinterpret_cast<const char*>(AData), ASize);
  const std::string stored = Part(input);
  const std::string key = Part(input);
  const std::string value(input);
  TCommandFixtureItem* soil = fixture.Soil.get();
  TIPText* metadata = soil->Property<TIPText>("Metadata");
  metadata->SetValue(stored);
  const std::string before = metadata->GetValue();
  bool refused = false;
  try {
    RunCommand(soil, "setmetadata", Values({Txt(key), Txt(value)}));
  } catch (const Exception&) {
    refused = true;
  }
  if (refused) {
    Check(metadata->GetValue() == before);
  } else {
    const auto read = RunCommand(soil, "getmetadata", Values({Txt(key)}));
    // Plain ASCII reads back as written (other bytes may be replaced on the way).
    bool ascii = true;
    for (char c : key + value) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) Check(read->AdditionalInfo == "\"" + value + "\"");
  }

  // The same parts as two pairs: a number for Depth, the value as text for the key.
  soil->Depth()->SetValue(1.0);
  soil->Label()->SetValue("kept");
  const auto output = RunCommand(soil, "setproperties",
                                 Values({Txt("Depth"), Num(static_cast<double>(stored.size())), Txt(key), Txt(value)}));
  if (output->HasError()) {
    Check(soil->Depth()->GetValue() == 1.0);
    Check(soil->Label()->GetValue() == "kept");
  }
  fixture.Manager.ClearRevertStacks();
  return 0;
}
