/*
 * Carries out one-line text commands on a view: the first word, in any case, selects a plot type
 * switch, a result switch or one of four flag changes, and the next words are its arguments.
 * HandleViewCommand answers an empty string for a command it recognised, even when the target had
 * nothing to change, and kUnknownCommand otherwise. A missing plot type or flag name raises
 * EListError instead.
 */
#include "ui/views/ViewCommands.h"

#include "core/TextHelpers.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/FlagManager.h"

namespace qvx {

namespace view_commands {

// The word at AIndex, as a string list's index check reports a missing one.
const std::string& WordAt(const std::vector<std::string>& AWords, std::size_t AIndex) {
  if (AIndex >= AWords.size())
    throw EListError(Format("List index out of bounds (%d)", {static_cast<std::int32_t>(AIndex)}));
  return AWords[AIndex];
}

// Changes ASCII letters only, independent of the locale; other bytes, such as those of UTF-8
// sequences, pass unchanged.
std::string UpperCase(std::string AText) {
  for (char& c : AText)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return AText;
}

// Plot types beyond this cannot be members of the view's set.
constexpr int kPlotTypeSetSize = 64;

// Spelled in capitals because the command word is compared after UpperCase.
constexpr std::string_view kSwitchPlotType = "SWITCHPLOTTYPE";
constexpr std::string_view kSwitchResultType = "SWITCHRESULTTYPE";
constexpr std::string_view kSetViewFlag = "SETVIEWFLAG";
constexpr std::string_view kClearViewFlag = "CLEARVIEWFLAG";
constexpr std::string_view kSetGeometryFlag = "SETGEOMETRYFLAG";
constexpr std::string_view kClearGeometryFlag = "CLEARGEOMETRYFLAG";

}  // namespace view_commands

using namespace view_commands;

std::vector<std::string> SplitCommandWords(std::string_view ACommand) { return SetDelimitedText(ACommand, ' '); }

const std::vector<std::string>& ViewCommandNames() {
  static const std::vector<std::string> names{std::string(kSwitchPlotType),  std::string(kSwitchResultType),
                                              std::string(kSetViewFlag),     std::string(kClearViewFlag),
                                              std::string(kSetGeometryFlag), std::string(kClearGeometryFlag)};
  return names;
}

std::string HandleViewCommand(std::string_view ACommand, TViewCommandTarget& ATarget) {
  const std::vector<std::string> words = SplitCommandWords(ACommand);
  const std::string command = words.empty() ? std::string() : UpperCase(words.front());
  if (command == kSwitchPlotType) {
    const TPlotType plotType = PlotTypeFromString(WordAt(words, 1));
    // The range is tested first so that Contains is not asked about a value the set cannot hold:
    // 63 passes, 64 does not.
    if (static_cast<int>(plotType) < kPlotTypeSetSize && ATarget.AvailablePlotTypes().Contains(plotType))
      ATarget.UpdatePlotType(plotType);
    return {};
  }
  if (command == kSwitchResultType) {
    // Unlike the other commands, a wrong number of words is answered as an unknown command, so
    // words[1] below exists.
    if (words.size() != 2 && words.size() != 3) return std::string(kUnknownCommand);
    const TContourType contourType = ContourTypeFromIdentifier(words[1]);
    // Without a third word the search runs with the id -1.
    const std::int32_t id = words.size() == 3 ? StrToInt(words[2]) : -1;
    if (const TReportInformation* item = ATarget.FindImageItem(contourType, id)) ATarget.ShowImageItem(*item);
    return {};
  }
  const bool setView = command == kSetViewFlag;
  const bool clearView = command == kClearViewFlag;
  const bool setGeometry = command == kSetGeometryFlag;
  const bool clearGeometry = command == kClearGeometryFlag;
  // Decided before the name is read, so an unknown word standing alone gets this answer and not
  // EListError.
  if (!setView && !clearView && !setGeometry && !clearGeometry) return std::string(kUnknownCommand);
  const std::string& name = WordAt(words, 1);
  // A target without a flag manager ignores the change but is still repainted.
  if (TFlagManager* flags = ATarget.Flags()) {
    if (setView) flags->AddViewFlag(std::string_view(name));
    if (clearView) flags->RemoveViewFlag(std::string_view(name));
    if (setGeometry) flags->AddGeometryFlag(std::string_view(name));
    if (clearGeometry) flags->RemoveGeometryFlag(std::string_view(name));
  }
  ATarget.Repaint();
  return {};
}

}  // namespace qvx
