#include "ui/shell/QueltoNewsDownloader.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/NumberFormat.h"
#include "platform/os/Prompts.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/ProxyServer.h"

namespace qvx {

namespace news_downloader_detail {

// Single fetches one at a time, process-wide.
std::mutex& fetchLock() {
  static std::mutex lock;
  return lock;
}

constexpr TLokarLink kFeedLinks[] = {llQueltoFeedNews, llQueltoFeedEvents, llQueltoFeedCommunities};

int RandomBelow9999() {
  static thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 9998)(generator);
}

}  // namespace news_downloader_detail

bool TCredentials::IsSameAs(const TCredentials& ACredentials) const {
  return SameTextAscii(ServerAddress, ACredentials.ServerAddress);
}

std::string DownloadAddress(const TCredentials& ACredentials, const TValidityData& AValidity, double ANow,
                            int ARandom) {
  const std::string address = ACredentials.ServerAddress + AValidity.ServerPath;
  const char joint = address.find('?') == std::string::npos ? '?' : '&';
  return address + joint + "skipcache=" + FloatToStrInvariant(ANow) + std::to_string(ARandom);
}

int DownloadEntry(const TCredentials& ACredentials, const TValidityData& AValidity) {
  namespace fs = std::filesystem;
  std::lock_guard lock(news_downloader_detail::fetchLock());
  try {
    std::error_code error;
    if (!fs::is_directory(fs::path(AValidity.InstallPath).parent_path(), error)) return -1;
    fs::remove(AValidity.InstallPath, error);
    const std::string address =
        DownloadAddress(ACredentials, AValidity, Now(), news_downloader_detail::RandomBelow9999());
    const int status = TFileDownloader::DownloadFile(address, AValidity.InstallPath);
    return status == 200 && fs::is_regular_file(AValidity.InstallPath, error) ? 0 : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

TDownloadFilesTask::TDownloadFilesTask(std::string_view AName, TOnTaskFinishedEvent AOnFinished,
                                       std::unique_ptr<TDownloadFileDataList> AList)
    : TQvxTask(AName, std::move(AOnFinished), tppNormal) {
  if (!AList) throw Exception("DownloadFilesTask can not be created without a DownloadFileDataList");
  FList = std::move(AList);
  SetCanStop(true);
}

std::unique_ptr<TDownloadFileDataList> TDownloadFilesTask::GetResult() {
  std::lock_guard lock(FListLock);
  if (!FList) throw Exception("The download result is already fetched!");
  return std::move(FList);
}

void TDownloadFilesTask::Execute() {
  TDownloadFileDataList* list = nullptr;
  {
    std::lock_guard lock(FListLock);
    list = FList.get();
  }
  if (!list) return;
  for (TDownloadFileData& entry : *list) {
    NotifyProgress();  // a pause or a stop takes effect here
    if (Stopped()) return;
    entry.DownloadResult = DownloadEntry(entry.DownloadCredentials, entry.ValidityData);
  }
}

TQueltoNewsDownloader::TQueltoNewsDownloader(std::string AAppIdentifier) : FServer(std::move(AAppIdentifier)) {}

TQueltoNewsDownloader::~TQueltoNewsDownloader() {
  {
    std::lock_guard lock(FLock);
    FIsBeingDestroyed = true;
    if (FTask && FRunState == TRunState::rsDownloading) FTask->Stop();
  }
  // The finish handler may be handing its reload to this thread: run hand-overs while waiting.
  WaitWhileDrainingPrompts([this] { return RunState() == TRunState::rsStandby; }, std::chrono::milliseconds(-1));
  std::unique_ptr<TDownloadFilesTask> task;
  {
    std::lock_guard lock(FLock);
    task = std::move(FTask);
  }
}

TQueltoNewsDownloader::TRunState TQueltoNewsDownloader::RunState() const {
  std::lock_guard lock(FLock);
  return FRunState;
}

void TQueltoNewsDownloader::DownloadNews() {
  std::unique_lock lock(FLock);
  if (FRunState != TRunState::rsStandby || FIsBeingDestroyed) return;
  FTask.reset();
  FRunState = TRunState::rsDownloading;
  TQueltoNews& news = FServer.QueltoNews();
  auto list = std::make_unique<TDownloadFileDataList>();
  for (int t = 0; t < static_cast<int>(EnumCount<TRssFeedType>()); ++t) {
    const auto type = static_cast<TRssFeedType>(t);
    TDownloadFileData entry;
    entry.ValidityData.InstallPath = news.GetXmlFileName(type);
    entry.DownloadCredentials.CopyFrom(FCredentials);
    entry.DownloadCredentials.ServerAddress = TLokarServerInterface::GetURL(news_downloader_detail::kFeedLinks[t], "");
    TQueltoNewsServer::BackupXmlTo(news.GetXmlFileName(type), news.GetBackupXmlFileName(type), news.NewsLoaded());
    list->push_back(std::move(entry));
  }
  FTask = std::make_unique<TDownloadFilesTask>(
      "DownloadTask", [this](TQvxTask* ATask) { finished(ATask); }, std::move(list));
  TDownloadFilesTask* task = FTask.get();
  try {
    TQvxTaskController::ExecuteAsync(task);
  } catch (...) {
    FTask.reset();
    FRunState = TRunState::rsStandby;
    throw;
  }
}

void TQueltoNewsDownloader::finished(TQvxTask* ATask) {
  std::unique_ptr<TDownloadFileDataList> list;
  bool destroying = false;
  {
    std::lock_guard lock(FLock);
    list = static_cast<TDownloadFilesTask*>(ATask)->GetResult();
    destroying = FIsBeingDestroyed;
  }
  if (!destroying) {
    // The reload belongs to the user-interface thread; the lock is not held while waiting for it.
    try {
      RunPrompt([this] {
        FServer.QueltoNews().WriteOldNews();
        FServer.LoadNewsFromXml();
        return 0;
      });
    } catch (...) {
      // A failed reload leaves the list as the observers last saw it.
    }
  }
  list.reset();
  {
    std::lock_guard lock(FLock);
    FRunState = TRunState::rsStandby;
  }
  WakePromptWaiters();
}

}  // namespace qvx
