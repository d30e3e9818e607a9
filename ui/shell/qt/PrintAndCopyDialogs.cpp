/*
 * Serves the print, copy and export requests through Qt dialogs by way of the two callbacks in
 * PrintOrCopyServices(). Install saves the whole service set that was there and puts both
 * callbacks in; uninstall moves the saved set back, so the two calls work as a pair. The record
 * callback fills a modal dialog from the request, then from the project's settings, and hands back
 * a changed copy of the record, or nothing on cancel. The printer callback wraps the chosen
 * QPrinter as a page printer.
 */
#include "ui/shell/qt/PrintAndCopyDialogs.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <utility>

#include "project/manager/VistarProjectManager.h"
#include "storage/PrintSettings.h"
#include "ui/shell/qt/PrintCopyDialog.h"
#include "visualization/core/qt/QtPlotOutput.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace print_and_copy_dialogs {

// Holds the replaced services only while Installed is true; uninstalling empties it again.
TPrintOrCopyServices Previous;
bool Installed = false;

// The application identifier the dialog keeps its per-user defaults under.
constexpr const char* kApplicationIdentifier = "Vistar";

TPrintCopyMode ModeOf(TCopyDestination ADestination) {
  switch (ADestination) {
    case TCopyDestination::cdPrinter: return TPrintCopyMode::pcPrint;
    case TCopyDestination::cdClipBoard: return TPrintCopyMode::pcCopy;
    default: return TPrintCopyMode::pcExport;
  }
}

QWidget* OwnerOf(QWidget* AOwner) {
  // The top-level window becomes the parent, not the control passed in. Without an owner and an
  // active window the dialog has no parent.
  if (AOwner) return AOwner->window();
  return QApplication::activeWindow();
}

}  // namespace print_and_copy_dialogs

std::optional<TPrintRecord> AskPrintRecordWithDialog(const TPrintOrCopyRequest& ARequest) {
  TPrintCopyDialog dialog(print_and_copy_dialogs::OwnerOf(ARequest.Owner), ARequest.ShowLayout, false,
                          ARequest.ShowTextScale, print_and_copy_dialogs::ModeOf(ARequest.Destination), false,
                          print_and_copy_dialogs::kApplicationIdentifier);
  const TPrintRecord& record = ARequest.Record;
  // The window's own choices first, then the project's settings of its kind where they were set.
  dialog.SetPrintFrame(record.PrintFrame);
  dialog.CheckLayoutControls(record.PrintTitle, record.PrintLegend, record.PrintRulers);
  // A null project or one of another type gives null here. The description then comes from the
  // record alone, and LoadSettings and SaveSettings get null, which they ignore.
  auto* project = dynamic_cast<TVistarProjectManager*>(ARequest.Project);
  const std::string description =
      record.ProjectDescription.empty() && project ? project->CurrentProjectDescription() : record.ProjectDescription;
  if (!description.empty()) dialog.SetProjectDescription(description);
  if (ARequest.ShowTextScale && record.FontScaling > 0) dialog.SetTextScale(record.FontScaling);
  TPrintSettings* settings =
      project && project->PrintSettingsList() ? project->PrintSettingsList()->Items(ARequest.Group) : nullptr;
  dialog.LoadSettings(settings);
  // It belongs to the window printed: its settings are the window's project's.
  if (ExecModal(dialog, ARequest.Owner) != QDialog::Accepted) return std::nullopt;
  // Reached only after acceptance, so a cancelled dialog leaves the project's settings as they
  // were.
  dialog.SaveSettings(settings);
  // Starts from a copy, so fields whose group was not shown keep the request's values.
  TPrintRecord confirmed = record;
  confirmed.PrintFrame = dialog.PrintFrame();
  confirmed.PrintProjectDirectory = dialog.PrintProjectDirectory();
  confirmed.PrintCompanyLogo = dialog.PrintCompanyLogo();
  confirmed.ProjectDescription = dialog.ProjectDescription();
  if (ARequest.ShowLayout) {
    confirmed.PrintTitle = dialog.PrintTitle();
    confirmed.PrintLegend = dialog.PrintLegend();
    confirmed.PrintRulers = dialog.PrintRulers();
  }
  // The text scale is the page's resolution for its fonts, in pixels per inch.
  if (ARequest.ShowTextScale) confirmed.FontScaling = dialog.TextScale();
  return confirmed;
}

std::shared_ptr<TPagePrinter> ChoosePrinterWithDialog(QWidget* AOwner) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), print_and_copy_dialogs::OwnerOf(AOwner));
  dialog.setObjectName("PrintDialog");
  if (ExecModal(dialog, AOwner) != QDialog::Accepted) return nullptr;
  return std::make_shared<TQtPagePrinter>(std::move(printer));
}

void InstallQtPrintAndCopyDialogs() {
  namespace d = print_and_copy_dialogs;
  // A second install would save these same callbacks as Previous, and the uninstall would then put
  // them back instead of the earlier ones.
  if (d::Installed) return;
  d::Installed = true;
  d::Previous = PrintOrCopyServices();
  PrintOrCopyServices().AskPrintRecord = AskPrintRecordWithDialog;
  PrintOrCopyServices().ChoosePrinter = ChoosePrinterWithDialog;
}

void UninstallQtPrintAndCopyDialogs() {
  namespace d = print_and_copy_dialogs;
  if (!d::Installed) return;
  d::Installed = false;
  PrintOrCopyServices() = std::move(d::Previous);
  d::Previous = {};
}

}  // namespace qvx
