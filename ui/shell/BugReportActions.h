// What the program adds to its crash reports: the project files the application
// names go into every report as one zip, and the send action writes the report
// into a new temporary folder, opens that folder and the support-request page,
// and sends nothing itself. A tester raises a report by holding F5 and F9 while
// the hidden setting MANUAL_BUGREPORT is on.
//
// A bug report (TBugReport) is a crash report with what goes with it: the
// attachments, a screenshot taken when it was made, and the settings whether a
// screenshot and a report text are written and under which names. The report
// dialog runs the actions the user picks through the registered action
// handlers, in the order of registration.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/CrashReport.h"
#include "runtime/Enum.h"

namespace qvx {

struct TBugReportAttachment {
  std::string SourceFileName;
  std::string SendAsFileName;
  std::string ZipFileName;  // empty: the file goes as it is
  std::string FieldName;
};

struct TBugReportSettings {
  bool AppendScreenshot = true;
  bool CreateBugReport = true;
  std::string ScreenshotSendAs = "screenshot.png";
  std::string BugReportSendAs = "bugreport.txt";
};

struct TBugReport {
  TCrashReport Report;
  std::vector<TBugReportAttachment> Attachments;
  // The screenshot as PNG bytes (empty: none was taken).
  std::vector<std::uint8_t> ScreenshotPng;
  TBugReportSettings Settings;

  std::string BugReportText() const { return Report.ReportText(); }
};

#define QVX_BUG_REPORT_ACTION(X) \
  X(eaSendBugReport)             \
  X(eaSendAssistant) X(eaSaveBugReport) X(eaShowBugDetails) X(eaContinueApplication) X(eaCloseApplication)
QVX_ENUM(TBugReportAction, int, QVX_BUG_REPORT_ACTION)
#undef QVX_BUG_REPORT_ACTION
using enum TBugReportAction;

// A handler of the user's actions in the report dialog; it sets AHandled when the
// dialog itself has nothing left to do.
using TBugReportActionHandler = void (*)(TBugReportAction AAction, TBugReport& AReport, bool& AHandled);
// Adds the handler after those registered before; registering it again keeps its place.
void RegisterBugReportActionHandler(TBugReportActionHandler AHandler);
void UnregisterBugReportActionHandler(TBugReportActionHandler AHandler);
// Runs every handler on the action, in order; whether one handled it.
bool RunBugReportAction(TBugReportAction AAction, TBugReport& AReport);

// Opens a folder in the file manager or an address in the web browser (the GUI
// installs the desktop's; the default opens them with the desktop's opener).
using TBugReportOpener = std::function<void(const std::string& ATarget, bool AIsFolder)>;
TBugReportOpener SetBugReportOpener(TBugReportOpener AOpener);

// Takes the screenshot of a new report (PNG bytes; the GUI installs it and runs it
// on the user-interface thread).
using TBugReportScreenshot = std::function<std::vector<std::uint8_t>()>;
TBugReportScreenshot SetBugReportScreenshot(TBugReportScreenshot AScreenshot);
// Shows a report to the user (the GUI's report dialog, which runs the actions).
using TBugReportPresenter = std::function<void(TBugReport& AReport)>;
TBugReportPresenter SetBugReportPresenter(TBugReportPresenter APresenter);
// The report of an exception (BuildCrashReport) with a screenshot when one can
// be taken and the default settings.
TBugReport MakeBugReport(const std::exception_ptr& AError);
// Builds the report and shows it; without a presenter it goes to the crash
// report sink (ReportException). Never raises.
void ShowBugReport(const std::exception_ptr& AError) noexcept;

// The files of the open projects that go with a report; the handler fills the list.
using TOnGetFilesForBugReport = std::function<void(std::vector<std::string>& AFiles)>;

inline constexpr const char* kProjectFilesFolderPrefix = "QueltoBugReportProjectFiles";
inline constexpr const char* kReportFolderPrefix = "QueltoBugReportAttachment";
inline constexpr const char* kProjectFilesZipName = "QueltoBugReportProjectFiles.zip";

class TMadExceptProjectFilesAttacher {
public:
  TMadExceptProjectFilesAttacher() = delete;
  static void SetOnGetFilesForBugReport(TOnGetFilesForBugReport AHandler);
  static void RegisterAttachProjectFilesHandler();
  // Every action: copies the named files that exist into a new folder and
  // attaches the copies in the zip "QueltoBugReportProjectFiles.zip", in place of
  // what an earlier action attached.
  static void AttachProjectFilesHandler(TBugReportAction AAction, TBugReport& AReport, bool& AHandled);
};

class TMadExceptSendBugReportHandler {
public:
  TMadExceptSendBugReportHandler() = delete;
  static void RegisterSendBugReportHandler();
  // The send action only: the report folder, opened when anything was written,
  // then the support page; handled.
  static void SendBugReportHandler(TBugReportAction AAction, TBugReport& AReport, bool& AHandled);
  // Writes the zips, the plain attachments, the screenshot and the report text
  // into the folder; true when any of them was written.
  static bool WriteReportFiles(const std::string& AFolder, const TBugReport& AReport);
};

// The start-up handler's part: the project-files handler, then the two action handlers.
void SetUpCrashReportHandlers(TOnGetFilesForBugReport AOnGetFiles);
// The shut-down's part: the project-files handler goes.
void TearDownCrashReportHandlers();

// The tester's key combination, fed from the application's key events: while
// MANUAL_BUGREPORT is on and the single-instance guard is held, a key press that
// finds F5 and F9 both down raises "Exception for manual bugreport." and hands
// it to the crash reports.
class TManualBugReportKeys {
public:
  enum class TKey { F5, F9, Other };
  // `AGuardHeld` says whether the start-up handler still holds its guard.
  explicit TManualBugReportKeys(std::function<bool()> AGuardHeld) : FGuardHeld(std::move(AGuardHeld)) {}
  // A key went down (also by auto-repeat) or up; true when a report was raised.
  bool KeyChanged(TKey AKey, bool ADown);

private:
  std::function<bool()> FGuardHeld;
  bool FF5 = false;
  bool FF9 = false;
};

}  // namespace qvx
