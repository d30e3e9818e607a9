// UdsmDescriber: describes one user-defined soil-model library for the viewer.
//
//   UdsmDescriber [--code-page=NAME] LIBRARY
//
// Loads the library, asks its optional query functions for its models and the
// names and units of their parameters and state variables, and prints the
// description as JSON (see materials/classic/UserDLLs.h) on its standard output;
// a library it cannot describe gives {"error": "..."} and exit code 2. The
// viewer runs it as a child process with a time-out, so that a library that
// crashes or never returns costs only this process. Whatever the library itself
// writes to the standard output goes nowhere; texts are decoded from the code
// page named (the viewer passes its ANSI code page setting).
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "materials/classic/UserDLLs.h"
#include "platform/os/DynamicLibrary.h"
#include "runtime/AsciiText.h"
#include "runtime/CodePage.h"
#include "runtime/Exceptions.h"

namespace {

using qvx::kMaxUserDLLEntries;
namespace key = qvx::udsm_description;
using TJson = nlohmann::ordered_json;

constexpr int kExitDescribed = 0;
constexpr int kExitNotDescribed = 2;
constexpr std::int32_t kDefaultModelCount = 10;
constexpr std::int32_t kDefaultParamCount = 50;
constexpr std::int32_t kDefaultStateVarCount = 0;
// A text comes back as a length byte and up to 255 characters.
constexpr std::int32_t kMaxTextLength = 255;

using TCountFunction = void (*)(std::int32_t* ACount);
using TModelCountFunction = void (*)(std::int32_t* AModel, std::int32_t* ACount);
using TModelTextFunction = void (*)(std::int32_t* AModel, unsigned char* ABuffer, std::int32_t AMaxLength);
using TItemTextFunction = void (*)(std::int32_t* AModel, std::int32_t* AItem, unsigned char* ABuffer,
                                   std::int32_t AMaxLength);

int gOutput = -1;  // the real standard output, kept before the library is loaded

void WriteAll(const std::string& AText) {
  std::size_t done = 0;
  while (done < AText.size()) {
    const ssize_t n = ::write(gOutput, AText.data() + done, AText.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Prints the description and ends at once: no exit handlers and no unloading,
// where a library's own clean-up could still fail.
[[noreturn]] void Finish(const TJson& AJson, int AExitCode) {
  WriteAll(AJson.dump(-1, ' ', false, TJson::error_handler_t::replace));
  ::_exit(AExitCode);
}

[[noreturn]] void Fail(const std::string& AReason) { Finish(TJson{{key::kError, AReason}}, kExitNotDescribed); }

// The function under its name as written, in upper and lower case, each also
// with a trailing "_"; null when the library has none of them.
void* FindFunction(const qvx::TDynamicLibrary& ALibrary, std::string_view AName) {
  for (const std::string& spelling : {std::string(AName), qvx::AsciiUpperCase(AName), qvx::AsciiLowerCase(AName)})
    for (const std::string& name : {spelling, spelling + "_"})
      if (void* address = ALibrary.TryGetProcAddress(name)) return address;
  return nullptr;
}

class TDescriber {
public:
  TDescriber(const qvx::TDynamicLibrary& ALibrary, std::string ACodePage) : FCodePage(std::move(ACodePage)) {
    FGetModelCount = reinterpret_cast<TCountFunction>(FindFunction(ALibrary, "GetModelCount"));
    FGetModelName = reinterpret_cast<TModelTextFunction>(FindFunction(ALibrary, "GetModelName"));
    FGetParamCount = reinterpret_cast<TModelCountFunction>(FindFunction(ALibrary, "GetParamCount"));
    FGetParamName = reinterpret_cast<TItemTextFunction>(FindFunction(ALibrary, "GetParamName"));
    FGetParamUnit = reinterpret_cast<TItemTextFunction>(FindFunction(ALibrary, "GetParamUnit"));
    FGetStateVarCount = reinterpret_cast<TModelCountFunction>(FindFunction(ALibrary, "GetStateVarCount"));
    FGetStateVarName = reinterpret_cast<TItemTextFunction>(FindFunction(ALibrary, "GetStateVarName"));
    FGetStateVarUnit = reinterpret_cast<TItemTextFunction>(FindFunction(ALibrary, "GetStateVarUnit"));
  }

  TJson Describe() {
    std::int32_t modelCount = kDefaultModelCount;
    if (FGetModelCount) Call([&] { FGetModelCount(&modelCount); });
    CheckCount(modelCount, "models");
    TJson models = TJson::array();
    for (std::int32_t n = 1; n <= modelCount; ++n) {
      TJson model = TJson::object();
      model[key::kName] = ModelText(FGetModelName, n);
      model[key::kParameters] =
          Items(n, kDefaultParamCount, FGetParamCount, FGetParamName, FGetParamUnit, "parameters");
      model[key::kStateVariables] =
          Items(n, kDefaultStateVarCount, FGetStateVarCount, FGetStateVarName, FGetStateVarUnit, "state variables");
      models.push_back(std::move(model));
    }
    return TJson{{key::kModels, std::move(models)}};
  }

private:
  // A call whose exception leaves the value it was to replace as it was.
  template <class F>
  static bool Call(F&& ACall) {
    try {
      ACall();
      return true;
    } catch (...) {
      return false;
    }
  }

  static void CheckCount(std::int32_t ACount, const char* AWhat) {
    if (ACount < 0) Fail(std::string("the library gives a negative number of ") + AWhat);
    if (ACount > kMaxUserDLLEntries)
      Fail("the library gives " + std::to_string(ACount) + " " + AWhat + "; at most " +
           std::to_string(kMaxUserDLLEntries) + " are taken");
  }

  TJson Decode(const std::array<unsigned char, 256>& ABuffer) const {
    const std::string_view bytes(reinterpret_cast<const char*>(ABuffer.data()) + 1, ABuffer[0]);
    return qvx::CodePageToUtf8(bytes, FCodePage);
  }

  TJson ModelText(TModelTextFunction AFunction, std::int32_t AModel) const {
    if (!AFunction) return nullptr;
    std::array<unsigned char, 256> buffer{};
    if (!Call([&] { AFunction(&AModel, buffer.data(), kMaxTextLength); })) return nullptr;
    return Decode(buffer);
  }

  TJson ItemText(TItemTextFunction AFunction, std::int32_t AModel, std::int32_t AItem) const {
    if (!AFunction) return nullptr;
    std::array<unsigned char, 256> buffer{};
    if (!Call([&] { AFunction(&AModel, &AItem, buffer.data(), kMaxTextLength); })) return nullptr;
    return Decode(buffer);
  }

  TJson Items(std::int32_t AModel, std::int32_t ADefaultCount, TModelCountFunction ACount, TItemTextFunction AName,
              TItemTextFunction AUnit, const char* AWhat) const {
    std::int32_t count = ADefaultCount;
    if (ACount) Call([&] { ACount(&AModel, &count); });
    CheckCount(count, AWhat);
    TJson items = TJson::array();
    for (std::int32_t k = 1; k <= count; ++k)
      items.push_back(TJson{{key::kName, ItemText(AName, AModel, k)}, {key::kUnit, ItemText(AUnit, AModel, k)}});
    return items;
  }

  std::string FCodePage;
  TCountFunction FGetModelCount = nullptr;
  TModelTextFunction FGetModelName = nullptr;
  TModelCountFunction FGetParamCount = nullptr;
  TItemTextFunction FGetParamName = nullptr;
  TItemTextFunction FGetParamUnit = nullptr;
  TModelCountFunction FGetStateVarCount = nullptr;
  TItemTextFunction FGetStateVarName = nullptr;
  TItemTextFunction FGetStateVarUnit = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  // The description goes to the real standard output; the library's own output nowhere.
  gOutput = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (gOutput < 0) return kExitNotDescribed;
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere >= 0) ::dup2(nowhere, STDOUT_FILENO);

  std::string codePage(qvx::kDefaultAnsiCodePage);
  std::optional<std::string> path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (qvx::StartsTextAscii("--code-page=", argument)) codePage = argument.substr(12);
    else if (!path) path = argument;
    else Fail("more than one library named");
  }
  if (!path) Fail("no library named");
  try {
    qvx::SetAnsiCodePage(codePage);
    codePage = qvx::AnsiCodePage();
  } catch (const qvx::Exception& e) {
    Fail(e.Message());
  }

  std::string reason;
  qvx::TDynamicLibrary library = qvx::TDynamicLibrary::TryLoad(*path, false, &reason);
  if (!library.Loaded()) Fail("the library cannot be loaded: " + reason);
  if (!FindFunction(library, "User_Mod")) Fail("the library has no function User_Mod");
  TDescriber describer(library, codePage);
  Finish(describer.Describe(), kExitDescribed);
}
