#include "ui/shell/BugReportActions.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

#include "core/HiddenSettings.h"
#include "core/ShellTools.h"
#include "runtime/Exceptions.h"
#include "ui/shell/LinkService.h"

namespace qvx {

namespace bug_report_detail {

namespace fs = std::filesystem;

struct TState {
  std::mutex Lock;
  std::vector<TBugReportActionHandler> Handlers;
  TBugReportOpener Opener;
  TBugReportScreenshot Screenshot;
  TBugReportPresenter Presenter;
  TOnGetFilesForBugReport OnGetFiles;
};

TState& state() {
  static TState instance;
  return instance;
}

template <class T>
T Exchange(T& ATarget, T AValue) {
  std::lock_guard lock(state().Lock);
  std::swap(ATarget, AValue);
  return AValue;
}

template <class T>
T Copy(const T& ASource) {
  std::lock_guard lock(state().Lock);
  return ASource;
}

void Open(const std::string& ATarget, bool AIsFolder) {
  if (const TBugReportOpener opener = Copy(state().Opener)) {
    opener(ATarget, AIsFolder);
    return;
  }
  (void)ShellOpenDocument(ATarget);
}

// The folder emptied (made anew with its parents); false when that fails.
bool RecreateDirectory(const fs::path& AFolder) {
  std::error_code error;
  fs::remove_all(AFolder, error);
  fs::create_directories(AFolder, error);
  return !error && fs::is_directory(AFolder, error);
}

// Copies a file where no file of that name is yet.
bool CopyNew(const fs::path& ASource, const fs::path& ATarget) {
  std::error_code error;
  if (!fs::is_regular_file(ASource, error) || fs::exists(ATarget, error)) return false;
  return fs::copy_file(ASource, ATarget, fs::copy_options::none, error) && !error;
}

// A zip of the files, each under its own name, deflated; false when it could not be written whole.
bool WriteZip(const fs::path& AZip, const std::vector<std::string>& AFiles) {
  int error = 0;
  zip_t* archive = zip_open(AZip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  bool ok = true;
  for (const std::string& file : AFiles) {
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source) {
      ok = false;
      break;
    }
    const zip_int64_t index =
        zip_file_add(archive, fs::path(file).filename().c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      ok = false;
      break;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  if (!ok) {
    zip_discard(archive);
    std::error_code ignored;
    fs::remove(AZip, ignored);
    return false;
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return false;
  }
  return true;
}

bool WriteBytes(const fs::path& AFile, const void* AData, std::size_t ASize) {
  std::ofstream out(AFile, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(AData), static_cast<std::streamsize>(ASize));
  out.close();
  return static_cast<bool>(out);
}

// A name for a file inside the report folder: its last part only, never "." or "..".
std::string PlainFileName(const std::string& AName) {
  const std::string name = fs::path(AName).filename().string();
  return name == "." || name == ".." ? std::string() : name;
}

}  // namespace bug_report_detail

void RegisterBugReportActionHandler(TBugReportActionHandler AHandler) {
  auto& s = bug_report_detail::state();
  std::lock_guard lock(s.Lock);
  if (std::find(s.Handlers.begin(), s.Handlers.end(), AHandler) == s.Handlers.end()) s.Handlers.push_back(AHandler);
}

void UnregisterBugReportActionHandler(TBugReportActionHandler AHandler) {
  auto& s = bug_report_detail::state();
  std::lock_guard lock(s.Lock);
  std::erase(s.Handlers, AHandler);
}

bool RunBugReportAction(TBugReportAction AAction, TBugReport& AReport) {
  const auto handlers = bug_report_detail::Copy(bug_report_detail::state().Handlers);
  bool handled = false;
  for (TBugReportActionHandler handler : handlers) handler(AAction, AReport, handled);
  return handled;
}

TBugReportOpener SetBugReportOpener(TBugReportOpener AOpener) {
  return bug_report_detail::Exchange(bug_report_detail::state().Opener, std::move(AOpener));
}

TBugReportScreenshot SetBugReportScreenshot(TBugReportScreenshot AScreenshot) {
  return bug_report_detail::Exchange(bug_report_detail::state().Screenshot, std::move(AScreenshot));
}

TBugReportPresenter SetBugReportPresenter(TBugReportPresenter APresenter) {
  return bug_report_detail::Exchange(bug_report_detail::state().Presenter, std::move(APresenter));
}

TBugReport MakeBugReport(const std::exception_ptr& AError) {
  TBugReport report;
  report.Report = BuildCrashReport(AError);
  if (const TBugReportScreenshot screenshot = bug_report_detail::Copy(bug_report_detail::state().Screenshot)) {
    try {
      report.ScreenshotPng = screenshot();
    } catch (...) {
      report.ScreenshotPng.clear();  // a report without a picture is still a report
    }
  }
  return report;
}

void ShowBugReport(const std::exception_ptr& AError) noexcept {
  try {
    const TBugReportPresenter presenter = bug_report_detail::Copy(bug_report_detail::state().Presenter);
    if (!presenter) {
      ReportException(AError);
      return;
    }
    TBugReport report = MakeBugReport(AError);
    presenter(report);
  } catch (...) {
    ReportException(AError);
  }
}

void TMadExceptProjectFilesAttacher::SetOnGetFilesForBugReport(TOnGetFilesForBugReport AHandler) {
  bug_report_detail::Exchange(bug_report_detail::state().OnGetFiles, std::move(AHandler));
}

void TMadExceptProjectFilesAttacher::RegisterAttachProjectFilesHandler() {
  RegisterBugReportActionHandler(&AttachProjectFilesHandler);
}

void TMadExceptProjectFilesAttacher::AttachProjectFilesHandler(TBugReportAction, TBugReport& AReport, bool&) {
  using namespace bug_report_detail;
  const TOnGetFilesForBugReport onGetFiles = Copy(state().OnGetFiles);
  if (!onGetFiles) return;
  const fs::path folder = GetUniqueTempName(kProjectFilesFolderPrefix);
  RecreateDirectory(folder);
  std::erase_if(AReport.Attachments,
                [](const TBugReportAttachment& AItem) { return AItem.ZipFileName == kProjectFilesZipName; });
  std::vector<std::string> files;
  try {
    onGetFiles(files);
  } catch (...) {
    return;  // the report goes without project files
  }
  for (const std::string& file : files) {
    const std::string name = PlainFileName(file);
    if (name.empty()) continue;
    const fs::path copy = folder / name;
    if (CopyNew(file, copy)) AReport.Attachments.push_back({copy.string(), "", kProjectFilesZipName, ""});
  }
}

void TMadExceptSendBugReportHandler::RegisterSendBugReportHandler() {
  RegisterBugReportActionHandler(&SendBugReportHandler);
}

void TMadExceptSendBugReportHandler::SendBugReportHandler(TBugReportAction AAction, TBugReport& AReport,
                                                          bool& AHandled) {
  using namespace bug_report_detail;
  if (AAction != eaSendBugReport) return;
  const std::string folder = GetUniqueTempName(kReportFolderPrefix);
  if (RecreateDirectory(folder) && WriteReportFiles(folder, AReport)) Open(folder, true);
  Open(TLokarServerInterface::GetURL(llQueltoUrlSupport, ""), false);
  AHandled = true;
}

bool TMadExceptSendBugReportHandler::WriteReportFiles(const std::string& AFolder, const TBugReport& AReport) {
  using namespace bug_report_detail;
  const fs::path folder(AFolder);
  bool written = false;

  std::map<std::string, std::vector<std::string>> zips;
  for (const TBugReportAttachment& item : AReport.Attachments)
    if (!item.ZipFileName.empty()) zips[item.ZipFileName].push_back(item.SourceFileName);
  for (const auto& [zipName, files] : zips) {
    const std::string name = PlainFileName(zipName);
    if (!name.empty() && WriteZip(folder / name, files)) written = true;
  }
  for (const TBugReportAttachment& item : AReport.Attachments) {
    if (!item.ZipFileName.empty()) continue;
    const std::string name = PlainFileName(item.SendAsFileName.empty() ? item.SourceFileName : item.SendAsFileName);
    if (!name.empty() && CopyNew(item.SourceFileName, folder / name)) written = true;
  }
  const TBugReportSettings& settings = AReport.Settings;
  if (settings.AppendScreenshot && !AReport.ScreenshotPng.empty()) {
    const std::string name = PlainFileName(settings.ScreenshotSendAs);
    if (!name.empty() && WriteBytes(folder / name, AReport.ScreenshotPng.data(), AReport.ScreenshotPng.size()))
      written = true;
  }
  if (settings.CreateBugReport) {
    const std::string name = PlainFileName(settings.BugReportSendAs);
    const std::string text = AReport.BugReportText();
    if (!name.empty() && WriteBytes(folder / name, text.data(), text.size())) written = true;
  }
  return written;
}

void SetUpCrashReportHandlers(TOnGetFilesForBugReport AOnGetFiles) {
  TMadExceptProjectFilesAttacher::SetOnGetFilesForBugReport(std::move(AOnGetFiles));
  TMadExceptProjectFilesAttacher::RegisterAttachProjectFilesHandler();
  TMadExceptSendBugReportHandler::RegisterSendBugReportHandler();
}

void TearDownCrashReportHandlers() { TMadExceptProjectFilesAttacher::SetOnGetFilesForBugReport({}); }

bool TManualBugReportKeys::KeyChanged(TKey AKey, bool ADown) {
  if (AKey == TKey::F5) FF5 = ADown;
  if (AKey == TKey::F9) FF9 = ADown;
  if (!ADown || !FF5 || !FF9) return false;
  if (!FGuardHeld || !FGuardHeld() || !GetHiddenSetting("MANUAL_BUGREPORT")) return false;
  try {
    throw Exception("Exception for manual bugreport.");
  } catch (...) {
    ShowBugReport(std::current_exception());
  }
  return true;
}

}  // namespace qvx
