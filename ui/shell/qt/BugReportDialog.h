// The crash-report window: what went wrong, the report's text on request, and
// the user's actions (send, continue), which run the registered report actions.
// InstallBugReportDialogs makes the program's reports show in it, with a
// screenshot of the active window, folders and pages opened by the desktop, and
// F5 with F9 raising a report for testers (MANUAL_BUGREPORT).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "ui/shell/BugReportActions.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qvx {

class TFrmBugReport : public QDialog {
public:
  TFrmBugReport(TBugReport& AReport, QWidget* AParent = nullptr);

  QLabel* lbMessage = nullptr;
  QPlainTextEdit* meDetails = nullptr;
  QPushButton* btnDetails = nullptr;
  QPushButton* btnSend = nullptr;
  QPushButton* btnContinue = nullptr;

  // Runs the action; a handled one closes the window.
  void RunAction(TBugReportAction AAction);

private:
  TBugReport& FReport;
};

// `AGuardHeld` says whether the single-instance guard is still held (for the testers' keys).
void InstallBugReportDialogs(std::function<bool()> AGuardHeld);
void UninstallBugReportDialogs();

// The screenshot of the active window (else of the first visible top-level
// window) as PNG bytes; empty without one. UI thread.
std::vector<std::uint8_t> GrabActiveWindowPng();

// An application whose event handlers' exceptions become crash reports instead
// of ending the program. A widget whose painting raised one is reported once,
// after that paint, and is not painted again (its background shows in its place).
class TQvxApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* AReceiver, QEvent* AEvent) override;

private:
  std::vector<QPointer<QWidget>> FUnpaintable;
};

}  // namespace qvx
