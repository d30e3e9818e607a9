// Project-information files (".vpi", INI text in any of the encodings read):
// loaded, written and loaded again; and the INI text itself read and rewritten.
#include <string>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "project/MemIniFile.h"
#include "project/ProjEnvInit.h"
#include "project/VistarProjectInformation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeProjEnv(); });
  const std::string bytes(reinterpret_cast<const char*>(AData), ASize);

  TMemIniFile ini;
  ini.SetText(DecodeTextBytes(bytes));
  const std::string text = ini.GetText();
  TMemIniFile again;
  again.SetText(text);
  if (again.GetText() != text) __builtin_trap();  // what is written reads back the same

  const std::string file = fuzz::WriteTemporaryFile("project.vpi", AData, ASize);
  TVistarProjectInformation info;
  try {
    if (!info.Load(file)) return 0;
    const std::string copy = fuzz::TemporaryFolder() + "copy.vpi";
    info.Save(copy);
    TVistarProjectInformation loaded;
    if (!loaded.Load(copy) || loaded.PhaseList().Count() != info.PhaseList().Count()) __builtin_trap();
  } catch (const Exception&) {
  }
  return 0;
}
