// Tasks that a test drives: each runs until told to finish, reports the progress
// it is given (so that pause, resume and stop requests reach it at its next
// report), and can ask for a stop confirmation. Task records with a chosen age
// and a settable clock serve the decisions of progress displays without threads.
//
//   TControlledTask task("Loading", tpoCanPause | tpoCanStop | tpoHasProgress);
//   task.SetReportedProgress(25, 100);
//   std::thread caller([&] { TQvxTaskController::ExecuteThreaded(&task); });
//   task.WaitUntilStarted();
//   ...
//   task.Finish();
//   caller.join();
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "core/QvxTasks.h"
#include "runtime/DateTime.h"

namespace qvx::test {

class TControlledTask : public TQvxTask {
  QVX_TASK_CLASS(TControlledTask, TQvxTask)
public:
  explicit TControlledTask(std::string_view AName, std::uint8_t AOptions = tpoCanPause | tpoCanStop | tpoHasProgress)
      : TQvxTask(AName), FOptions(AOptions) {}

  // The progress reported from now on (-1 keeps a value).
  void SetReportedProgress(std::int64_t ACurrent, std::int64_t AMax) {
    FCurrent = ACurrent;
    FMax = AMax;
  }
  void SetActivity(std::string AActivity) {
    std::lock_guard lock(FLock);
    FActivity = std::move(AActivity);
  }
  void SetOptions(std::uint8_t AOptions) { FOptions = AOptions; }
  // Lets Execute return.
  void Finish() {
    {
      std::lock_guard lock(FLock);
      FFinish = true;
    }
    FChanged.notify_all();
  }
  bool Started() const { return FStarted.load(); }
  // How often Execute has reported (it reports every 5 ms).
  int Reports() const { return FReports.load(); }
  bool WaitUntilStarted(std::chrono::milliseconds ATimeout = std::chrono::seconds(10)) const {
    const auto end = std::chrono::steady_clock::now() + ATimeout;
    while (!FStarted && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return FStarted;
  }

protected:
  void Execute() override {
    FStarted = true;
    for (;;) {
      std::string activity;
      {
        std::lock_guard lock(FLock);
        activity = FActivity;
      }
      TQvxTask::SetProgress(activity, FOptions.load(), FCurrent.load(), FMax.load());
      ++FReports;
      if (Stopped()) return;
      std::unique_lock lock(FLock);
      if (FChanged.wait_for(lock, std::chrono::milliseconds(5), [this] { return FFinish; })) return;
    }
  }

private:
  std::atomic<std::uint8_t> FOptions;
  std::atomic<std::int64_t> FCurrent{-1};
  std::atomic<std::int64_t> FMax{-1};
  std::atomic<bool> FStarted{false};
  std::atomic<int> FReports{0};
  std::mutex FLock;
  std::condition_variable FChanged;
  std::string FActivity;
  bool FFinish = false;
};

// A clock for progress displays that stands still until moved.
class TSettableClock {
public:
  explicit TSettableClock(TDateTime ANow = 45000.5) : FNow(ANow) {}
  TDateTime Now() const { return FNow; }
  void Advance(double AMilliseconds) { FNow += AMilliseconds / 86400000.0; }
  // The start time of a task that started AMilliseconds ago.
  TDateTime Ago(double AMilliseconds) const { return FNow - AMilliseconds / 86400000.0; }

private:
  TDateTime FNow;
};

// A task record as the controller reports it, with the task class and start time given.
inline TQvxTaskInfo TaskRecord(std::string_view AName, TDateTime AStartTime, TTaskState AState = tsRunning,
                               const ClassInfo* ATaskClass = &TQvxTask::StaticClassType()) {
  TQvxTaskInfo info;
  info.Initialize();
  info.FName.Assign(AName);
  info.FStartTime = AStartTime;
  info.State = AState;
  info.FTaskClass = ATaskClass;
  return info;
}

}  // namespace qvx::test
