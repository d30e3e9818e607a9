// One road for every window that prints, copies or exports (views, charts,
// tables, material forms):
//
//   RunPrintOrCopy(owner, cdPrinter, project, TPrintSettingsGroup::psgPlot, record,
//                  [&](const TPrintRecord& ARecord) { data->PrintDisplay(cdPrinter, ARecord); });
//
// 1. The print-and-copy settings are asked (PrintOrCopyServices().AskPrintRecord,
//    the program's print-and-copy dialog, which keeps them in the project's
//    print settings of the group); cancelled, nothing happens. Unset, the
//    window's own record is used as it stands.
// 2. For the printer: the printer is chosen (PrintOrCopyServices().ChoosePrinter,
//    Qt's print dialog: a system printer, or a PDF file the user names) and is
//    the program's page printer while the output runs; cancelled, nothing
//    happens. Unset, the installed page printer prints.
// 3. The output runs; an error it raises is shown in an error box.
//
// Beside it, for windows whose page is a widget (material forms): the widget's
// pages on the page printer, and its picture and item views' text on the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ClassesTypes.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "project/manager/VistarProjectServices.h"
#include "visualization/core/GlobalGUIDefinitions.h"

class QWidget;

namespace qvx {

class TCanvas;
class TPagePrinter;
class TProjectManager;
class TVisualizationProject_Abstract;

struct TPrintOrCopyRequest {
  QWidget* Owner = nullptr;
  TCopyDestination Destination = TCopyDestination::cdPrinter;
  // The project whose print settings the dialog keeps (may be null).
  TProjectManager* Project = nullptr;
  TPrintSettingsGroup Group = TPrintSettingsGroup::psgPlot;
  // The dialog's layout options (title, legend, rulers) and text scale apply to the window's page.
  bool ShowLayout = true;
  bool ShowTextScale = false;
  // The window's record: its defaults, and what is used when nothing is asked.
  TPrintRecord Record;
  // A printer chosen before (a form's print set-up): used without asking again.
  std::shared_ptr<TPagePrinter> Printer;
};

struct TPrintOrCopyServices {
  // The record the user confirms for the request; none when cancelled.
  std::function<std::optional<TPrintRecord>(const TPrintOrCopyRequest& ARequest)> AskPrintRecord;
  // The printer the user chooses (a page printer over it); null when cancelled.
  std::function<std::shared_ptr<TPagePrinter>(QWidget* AOwner)> ChoosePrinter;
};
TPrintOrCopyServices& PrintOrCopyServices();

// Asks as above and runs AOutput with the confirmed record; false when the user cancelled or the output failed.
bool RunPrintOrCopy(const TPrintOrCopyRequest& ARequest, const std::function<void(const TPrintRecord&)>& AOutput);

// The frame of a printed page: drawn on the page's canvas (APage: the whole page in pixels, APageNumber from 1),
// it answers the rectangle (left, top, right, bottom) left for the page's content.
using TPageFrame = std::function<TRect(TCanvas& ACanvas, const TRect& APage, std::int32_t APageNumber)>;
// The header of printed tables from the project's frame: the project's description, AOutput as what is printed,
// today's date and the page number, no step (the frame's step comes back after each page). Its lengths follow
// the printer's resolution. Empty without a project or without a frame.
TPageFrame ProjectTablePageFrame(TVisualizationProject_Abstract* AProject, std::string AOutput);
// Keeps AFrame with the window (in a child object, so it goes with the window), with the description of the
// project it frames; PageFrameOf answers the frame kept with the window, or an empty one, and
// PageFrameDescriptionOf the description (empty without).
void SetPageFrame(QWidget* AWindow, TPageFrame AFrame, std::string ADescription = {});
TPageFrame PageFrameOf(const QWidget* AWindow);
std::string PageFrameDescriptionOf(const QWidget* AWindow);

// The print of a form's pages (a material form's): to the printer chosen before, when there is one, inside the
// project's table header when the frame is asked for (its frame kept with the form), no layout options; the
// project's description (kept with the frame) is the one the print settings offer.
TPrintOrCopyRequest FormPrintRequest(QWidget* AOwner, std::shared_ptr<TPagePrinter> AChosenPrinter);

// The pages on the program's page printer, titled: page i is the widget APage(i) answers (null: skipped), drawn
// scaled to fit the printable page with its proportions kept; with AFrame, inside the rectangle the frame leaves
// on each page. Exception "No printer is installed." without one.
void PrintWidgetPages(const std::string& ATitle, std::int32_t ACount,
                      const std::function<QWidget*(std::int32_t)>& APage, const TPageFrame& AFrame = {});
// The widget's picture and, as text, the rows of its visible item views (cells apart by tabs).
void CopyWidgetToClipboard(QWidget& AWidget);
std::string ItemViewsText(const QWidget& AWidget);

}  // namespace qvx
