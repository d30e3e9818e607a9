// The news download: the three feeds fetched in the background into their feed
// files (through the file downloader and its proxy), then the news list
// reloaded on the user-interface thread, falling back to the backups when no
// feed came. One download runs at a time; a call while one runs does nothing.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/QvxTasks.h"
#include "ui/shell/QueltoNews.h"

namespace qvx {

struct TCredentials {
  std::string ServerAddress;
  void CopyFrom(const TCredentials& ACredentials) { ServerAddress = ACredentials.ServerAddress; }
  bool IsSameAs(const TCredentials& ACredentials) const;
};

struct TValidityData {
  std::string ServerPath;   // appended to the server address (empty for news)
  std::string InstallPath;  // the local file to write
};

struct TDownloadFileData {
  TValidityData ValidityData;
  TCredentials DownloadCredentials;
  int DownloadResult = -1;  // 0: fetched
};

using TDownloadFileDataList = std::vector<TDownloadFileData>;

// The address of one fetch: the server address, the server path and a
// "skipcache" parameter that makes every request distinct (joined with "?"
// when the address has no query yet, with "&" otherwise).
std::string DownloadAddress(const TCredentials& ACredentials, const TValidityData& AValidity, double ANow, int ARandom);
// Fetches one entry into its file: the old file deleted first; 0 when a 200
// reply was written, -1 otherwise (also when the file's folder does not exist).
int DownloadEntry(const TCredentials& ACredentials, const TValidityData& AValidity);

class TDownloadFilesTask : public TQvxTask {
  QVX_TASK_CLASS(TDownloadFilesTask, TQvxTask)

public:
  // Exception "DownloadFilesTask can not be created without a DownloadFileDataList" without a list.
  TDownloadFilesTask(std::string_view AName, TOnTaskFinishedEvent AOnFinished,
                     std::unique_ptr<TDownloadFileDataList> AList);
  // Hands the list over; Exception "The download result is already fetched!" the second time.
  std::unique_ptr<TDownloadFileDataList> GetResult();
  void Stop() { RequestFinish(); }

protected:
  void Execute() override;

private:
  std::mutex FListLock;
  std::unique_ptr<TDownloadFileDataList> FList;
};

class TQueltoNewsDownloader {
public:
  enum class TRunState { rsStandby, rsDownloading };

  explicit TQueltoNewsDownloader(std::string AAppIdentifier);
  // Stops a running download after its current file and waits for it (running
  // the hand-overs to this thread meanwhile); the news list is left as it is.
  ~TQueltoNewsDownloader();
  TQueltoNewsDownloader(const TQueltoNewsDownloader&) = delete;
  TQueltoNewsDownloader& operator=(const TQueltoNewsDownloader&) = delete;

  // User-interface thread: starts a download unless one runs.
  void DownloadNews();
  TQueltoNews& QueltoNews() { return FServer.QueltoNews(); }
  TRunState RunState() const;

private:
  void finished(TQvxTask* ATask);

  mutable std::recursive_mutex FLock;
  std::unique_ptr<TDownloadFilesTask> FTask;
  TRunState FRunState = TRunState::rsStandby;
  bool FIsBeingDestroyed = false;
  TQueltoNewsServer FServer;
  TCredentials FCredentials;
};

}  // namespace qvx
