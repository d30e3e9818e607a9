// Any text through the main form's command router with a recording open and
// recording view and project targets: the router answers one of its texts or a
// target's; an open reaches the open routine only with the file, call type and
// step words present, and text reaches a target only as a part of the command
// after its prefix.
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "ui/views/MainFormCommands.h"

QVX_FUZZ_TARGET(MainFormCommand, AData, ASize) {
  using namespace qvx;
  const std::string command(reinterpret_cast<const char*>(AData), ASize);
  int opens = 0;
  int routed = 0;
  const bool viewActive = ASize % 2 == 0;
  TMainFormCommandTargets targets;
  targets.OpenSelectedProject = [&](const std::string& AFile, std::int32_t, TCallType) {
    ++opens;
    if (AFile.size() > command.size()) __builtin_trap();
  };
  const auto inCommand = [&](const std::string& APart) {
    ++routed;
    if (APart.size() >= command.size() || command.find(APart) == std::string::npos) __builtin_trap();
  };
  targets.ActiveViewCommand = [&](const std::string& APart) -> std::optional<std::string> {
    if (!viewActive) return std::nullopt;
    inCommand(APart);
    return "view";
  };
  targets.ActiveProjectCommand = [&](const std::string& APart) -> std::optional<std::string> {
    inCommand(APart);
    return "project";
  };
  const std::string answer = HandleMainFormCommand(command, targets);
  const bool known = answer.empty() || answer == kUnknownMainFormCommand || answer == kInvalidCommandParameters ||
                     (answer == "view" && routed == 1) || (answer == "project" && routed == 1);
  if (!known || opens > 1 || routed > 1) __builtin_trap();
  if (opens == 1 && !answer.empty()) __builtin_trap();
  return 0;
}
