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

#include "project/ProjectEnvironmentDefinitions.h"
#include "project/manager/VistarProjectServices.h"
#include "visualization/core/GlobalGUIDefinitions.h"

class QWidget;

namespace qvx {

class TPagePrinter;
class TProjectManager;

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

// The pages on the program's page printer, titled: page i is the widget APage(i) answers (null: skipped), drawn
// scaled to fit the printable page with its proportions kept. Exception "No printer is installed." without one.
void PrintWidgetPages(const std::string& ATitle, std::int32_t ACount,
                      const std::function<QWidget*(std::int32_t)>& APage);
// The widget's picture and, as text, the rows of its visible item views (cells apart by tabs).
void CopyWidgetToClipboard(QWidget& AWidget);
std::string ItemViewsText(const QWidget& AWidget);

}  // namespace qvx
