// The text commands a view window answers (ACTIVEVIEW.<command> of the main
// form's command line and of scripts): which plot type and result the picture
// shows and which view and geometry flags are on.
//
//   SWITCHPLOTTYPE ptShadings          the plot type by identifier
//   SWITCHRESULTTYPE ctUtot [id]       the catalogue's image item of a contour type
//   SETVIEWFLAG vfLegend               CLEARVIEWFLAG ...
//   SETGEOMETRYFLAG Materials          CLEARGEOMETRYFLAG ...
//
// The window supplies what the commands act on (TViewCommandTarget); the rules
// of the words live here, so that they hold for every kind of view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "visualization/core/GlobalGUIDefinitions.h"

namespace qvx {

class TFlagManager;
class TReportInformation;

// The words of a command: split at blanks and control characters, a part in
// double quotes one word (doubled quotes inside it are one). The main form's
// command router splits its commands with the same function.
std::vector<std::string> SplitCommandWords(std::string_view ACommand);

// What a view offers the commands.
class TViewCommandTarget {
public:
  virtual ~TViewCommandTarget() = default;
  // The plot types the view offers now.
  virtual TPlotTypes AvailablePlotTypes() const = 0;
  virtual void UpdatePlotType(TPlotType APlotType) = 0;
  // The catalogue's image item of the contour type (with AID >= 0: of that contour type or item ID); null for none.
  virtual const TReportInformation* FindImageItem(TContourType AContourType, std::int32_t AID) const = 0;
  virtual void ShowImageItem(const TReportInformation& AItem) = 0;
  // The view's flags; null while it has none.
  virtual TFlagManager* Flags() const = 0;
  virtual void Repaint() = 0;
};

inline constexpr std::string_view kUnknownCommand = "Unknown Command";

// The commands HandleViewCommand answers, as it spells them.
const std::vector<std::string>& ViewCommandNames();

// Runs the command: "" after a recognised command, "Unknown Command" otherwise.
// A word the command needs that is missing raises EListError, a result item
// number that is no integer EConvertError; the view is left as it was.
std::string HandleViewCommand(std::string_view ACommand, TViewCommandTarget& ATarget);

}  // namespace qvx
