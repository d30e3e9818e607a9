// The main form's text commands, as the command line and the scripting server
// send them: OPENPROJECT <file> <call type> <step> opens a project; a command
// that begins with ACTIVEPROJECT.ACTIVEVIEW. or ACTIVEVIEW. goes to the active
// visualization window, one that begins with ACTIVEPROJECT. to the active
// project, each as the text after its prefix.
//
//   TMainFormCommandTargets targets;
//   targets.ActiveProjectCommand = [&](const std::string& A) -> std::optional<std::string> {...};
//   const std::string answer = HandleMainFormCommand("ACTIVEPROJECT.SETSTEP 3", targets);
//
// The prefixes are matched at the start of the first word in any letter case;
// a command for a window kind or project that is not there answers "".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

inline constexpr std::string_view kUnknownMainFormCommand = "Unknown command";
inline constexpr std::string_view kInvalidCommandParameters = "Invalid parameters";
// The prefixes that route a command, as the router spells them.
inline constexpr std::string_view kActiveProjectView = "ACTIVEPROJECT.ACTIVEVIEW.";
inline constexpr std::string_view kActiveView = "ACTIVEVIEW.";
inline constexpr std::string_view kActiveProject = "ACTIVEPROJECT.";

struct TMainFormCommandTargets {
  // The open routine; its errors pass on to the caller of the command.
  std::function<void(const std::string& AFileName, std::int32_t AStep, TCallType ACallType)> OpenSelectedProject;
  // The active visualization window's answer; none when the active window is no visualization window.
  std::function<std::optional<std::string>(const std::string& ACommand)> ActiveViewCommand;
  // The active project's answer; none without an active project.
  std::function<std::optional<std::string>(const std::string& ACommand)> ActiveProjectCommand;
};

// Routes the command. OPENPROJECT answers "" after the open and "Invalid
// parameters" when the file, the call type or the step word is missing (a step
// word that is no integer is step 0); another word without a "." answers
// "Unknown command".
std::string HandleMainFormCommand(std::string_view ACommand, const TMainFormCommandTargets& ATargets);

// The words a routed prefix (in any letter case) may be followed by, as their
// handlers spell them: after ACTIVEPROJECT. the project's commands and
// ACTIVEVIEW., after ACTIVEPROJECT.ACTIVEVIEW. or ACTIVEVIEW. the view's
// commands; none after any other text.
std::vector<std::string> MainFormCommandsAfter(std::string_view APrefix);

// The main window's answer to a command, for the parts of the program that lie
// above the windows (the command lines); the main window installs it while it
// lives. Installing answers the handler that was installed before; an empty
// handler removes it.
using TMainFormCommandHandler = std::function<std::string(const std::string& ACommand)>;
TMainFormCommandHandler SetMainFormCommandHandler(TMainFormCommandHandler AHandler);
const TMainFormCommandHandler& MainFormCommandHandler();

}  // namespace qvx
