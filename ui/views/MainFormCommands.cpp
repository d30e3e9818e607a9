/*
 * Routes a text command by its first word. Without a dot the word must be the form's own command;
 * with one, the text is matched against the prefixes and the rest goes to a callback in the
 * targets. An empty answer can mean success, an absent target or an unmatched prefix. The
 * installed handler is a separate, process-wide slot that the router itself does not use.
 */
#include "ui/views/MainFormCommands.h"

#include <charconv>
#include <utility>
#include <vector>

#include "project/manager/VistarProjectManager.h"
#include "runtime/AsciiText.h"
#include "ui/views/OpenProjectController.h"
#include "ui/views/ViewCommands.h"

namespace qvx {

namespace main_form_commands {

// The cast keeps bytes above 127 from comparing as negative and so counting as blanks. Tabs and
// other control characters do count.
bool IsBlank(char AChar) { return static_cast<unsigned char>(AChar) <= ' '; }

// The command without the blanks in front, so that the prefix stands at its start.
std::string_view TrimFront(std::string_view AText) {
  std::size_t start = 0;
  while (start < AText.size() && IsBlank(AText[start])) ++start;
  return AText.substr(start);
}

bool StartsWithPrefix(std::string_view AText, std::string_view APrefix) {
  return AText.size() >= APrefix.size() && SameTextAscii(AText.substr(0, APrefix.size()), APrefix);
}

std::int32_t StepOfWord(const std::string& AWord) {
  std::int32_t step = 0;
  const char* end = AWord.data() + AWord.size();
  const auto [last, error] = std::from_chars(AWord.data(), end, step);
  // The whole word must be a number: "12" gives 12, while "12a", "+12" and a value too large for
  // 32 bits give 0.
  return error == std::errc() && last == end ? step : 0;
}

std::string AnswerOf(const std::function<std::optional<std::string>(const std::string&)>& ATarget,
                     std::string_view ACommand) {
  // Calling an empty std::function would throw, so an unset target answers "".
  if (!ATarget) return {};
  return ATarget(std::string(ACommand)).value_or(std::string());
}

TMainFormCommandHandler& InstalledHandler() {
  // Built on first use, so a handler can be installed even during static initialization.
  static TMainFormCommandHandler handler;
  return handler;
}

}  // namespace main_form_commands

using namespace main_form_commands;

std::string HandleMainFormCommand(std::string_view ACommand, const TMainFormCommandTargets& ATargets) {
  const std::string_view command = TrimFront(ACommand);
  const std::vector<std::string> words = SplitCommandWords(command);
  if (words.empty()) return std::string(kUnknownMainFormCommand);
  const std::string& first = words.front();
  // Only the first word is tested, so a dot in the file name does not turn OPENPROJECT into a
  // routed command.
  if (first.find('.') == std::string::npos) {
    if (!SameTextAscii(first, "OPENPROJECT")) return std::string(kUnknownMainFormCommand);
    // The count includes the command word itself; words after the fourth are ignored.
    if (words.size() < 4) return std::string(kInvalidCommandParameters);
    if (ATargets.OpenSelectedProject)
      ATargets.OpenSelectedProject(words[1], StepOfWord(words[3]), CallTypeFromName(words[2]));
    return {};
  }
  // The longer prefix first: it begins with the project's.
  if (StartsWithPrefix(command, kActiveProjectView))
    return AnswerOf(ATargets.ActiveViewCommand, command.substr(kActiveProjectView.size()));
  if (StartsWithPrefix(command, kActiveView))
    return AnswerOf(ATargets.ActiveViewCommand, command.substr(kActiveView.size()));
  if (StartsWithPrefix(command, kActiveProject))
    return AnswerOf(ATargets.ActiveProjectCommand, command.substr(kActiveProject.size()));
  // A dotted word with no known prefix ends here, with "" and not the unknown-command text.
  return {};
}

std::vector<std::string> MainFormCommandsAfter(std::string_view APrefix) {
  // The whole text must match, final dot included: "ACTIVEPROJECT" alone gives no words.
  if (SameTextAscii(APrefix, kActiveProject)) {
    std::vector<std::string> words = TVistarProjectManager::CommandNames();
    words.emplace_back(kActiveView);
    return words;
  }
  if (SameTextAscii(APrefix, kActiveProjectView) || SameTextAscii(APrefix, kActiveView)) return ViewCommandNames();
  return {};
}

TMainFormCommandHandler SetMainFormCommandHandler(TMainFormCommandHandler AHandler) {
  return std::exchange(InstalledHandler(), std::move(AHandler));
}

const TMainFormCommandHandler& MainFormCommandHandler() { return InstalledHandler(); }

}  // namespace qvx
