// The dialogs of every print, copy and export (the one road of
// ui/views/qt/PrintOrCopyRun.h), over Qt widgets:
// - the print-and-copy dialog (TPrintCopyDialog) for the settings: frame,
//   project description and folder, logo, title, legend, rulers, text scale;
//   they start from the project's print settings of the window's kind and are
//   kept there when confirmed;
// - Qt's print dialog for the printer: a system printer, or "Print to File
//   (PDF)" with the file the user names.
// The program installs both at start (InstallQtPrintAndCopyDialogs) and removes
// them at its end; tests install them to drive the real dialogs.
#pragma once

#include <memory>
#include <optional>

#include "ui/views/qt/PrintOrCopyRun.h"

class QWidget;

namespace qvx {

class TPagePrinter;

// The print-and-copy dialog for the request, shown modally; the confirmed record, or none when cancelled.
std::optional<TPrintRecord> AskPrintRecordWithDialog(const TPrintOrCopyRequest& ARequest);
// Qt's print dialog; a page printer over the chosen printer, or null when cancelled.
std::shared_ptr<TPagePrinter> ChoosePrinterWithDialog(QWidget* AOwner);

void InstallQtPrintAndCopyDialogs();
void UninstallQtPrintAndCopyDialogs();

}  // namespace qvx
