/*
 * Checks the message box routines, the choice of the window that owns a box, and the logging calls
 * that can open one. The routines pass a request to an installed prompt service, which here
 * records it and answers from a queue or with the default button instead of opening a window.
 * Service, logger and UI thread are set for the whole process, so each test restores them through
 * a guard or by hand. The last test lets worker threads ask questions that the UI thread has to
 * show.
 */
#include "core/MessageBoxes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "core/QvxLogging.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedLogger.h"
#include "tests/support/ScopedPrompts.h"

namespace qvx {
namespace message_boxes_test {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

using test::ScopedLogger;

TEST(MessageBoxes, EachRoutineShowsItsBoxAndReadsTheAnswer) {
  test::ScopedPrompts prompts;
  auto& service = prompts.Service();
  ShowErrorMessage("e", "E");
  ShowWarningMessage("w", "W");
  ShowInfoMessage("i", "I");
  // A queued answer serves one box; with the queue empty, the next question gets its default
  // button.
  service.QueueAnswer(IDNO);
  EXPECT_FALSE(AskYesNo("q?", "Q"));
  EXPECT_TRUE(AskYesNo("q?", "Q"));  // the default button
  service.QueueAnswer(IDCANCEL);
  EXPECT_FALSE(AskOkCancelWarning("ok?", "O"));
  service.QueueAnswer(IDYES);
  EXPECT_TRUE(AskYesNoWarning("yes?", "Y"));
  service.QueueAnswer(IDNO);
  EXPECT_FALSE(AskYesNoFmt("Delete %d objects?", {3}, "F"));
  ShowErrorMessageFmt("%s failed", {"Saving"}, "F");

  const auto requests = service.Requests();
  std::vector<std::uint32_t> flags;
  for (const auto& r : requests) flags.push_back(r.Flags);
  // Written as numbers so that a changed constant would be noticed: 16, 48, 64 and 32 are the
  // error, warning, information and question icons, 4 and 1 the Yes/No and OK/Cancel buttons,
  // 65536 brings the box to the front.
  EXPECT_THAT(flags, ElementsAre(16 | 65536, 48 | 65536, 64 | 65536, 4 | 32 | 65536, 4 | 32 | 65536, 1 | 48 | 65536,
                                 4 | 48 | 65536, 4 | 32 | 65536, 16 | 65536));
  EXPECT_EQ(requests[7].Text, "Delete 3 objects?");
  EXPECT_EQ(requests[8].Text, "Saving failed");
  EXPECT_EQ(requests[8].Caption, "F");
  // The queue is empty again, so the default button, Retry, answers.
  EXPECT_EQ(ShowAMessage("t", "c", MB_RETRYCANCEL), IDRETRY);
}

TEST(MessageBoxes, AFormattingErrorRaisesAndShowsNothing) {
  test::ScopedPrompts prompts;
  // Formatting comes before the request is made, so a wrong argument type or a missing argument
  // raises and no box is recorded.
  EXPECT_THROW(ShowErrorMessageFmt("%d items", {"many"}, "F"), EConvertError);
  EXPECT_THROW(AskYesNoFmt("%s and %s", {"one"}, "F"), EConvertError);
  EXPECT_TRUE(prompts.Service().Requests().empty());
}

TEST(MessageBoxes, ShowAMessageLogsEachStep) {
  test::ScopedPrompts prompts;
  ScopedLogger logger;
  ShowAMessage("Hi", "T", MB_OK);
  // Each recorded line starts with its log level. Without any windows the search ends at handle 0,
  // and the closing result 1 is the OK button.
  EXPECT_THAT(logger.Logger().Lines(),
              ElementsAre("1:--- ShowAMessage: msg=\"Hi\" title=\"T\"", "1:--- GetTopAppWindowHandle",
                          "1:  Application has no MainForm", "1:  Handle: 0, \"\" \"\"", "1:    Getting next window...",
                          "1:  Now I'm going to show the window...", "1:  Shown. Result = 1"));
}

// A window list as a GUI would report it: handles in z-order from the top.
class FakeWindows : public THeadlessPromptService {
public:
  struct Window {
    bool Enabled = true;
    std::string Title, Class;
    // Without a value, the window is not one of the program's own controls; true means it is being
    // destroyed.
    std::optional<bool> Destroying;
  };
  FakeWindows() : THeadlessPromptService(false) {}

  TWindowHandle ApplicationWindow() override { return 1; }
  std::optional<TWindowHandle> MainFormWindow() override { return 10; }
  TWindowHandle ActiveWindow() override { return Active; }
  TWindowHandle NextWindow(TWindowHandle h) override {
    if (Failing) throw Exception("window list unavailable");
    if (h == 0) return 0;  // no window has no next one
    // Takes the first handle greater than h, so repeated calls walk down the z-order and end with
    // 0.
    auto it = Windows.upper_bound(h);
    return it == Windows.end() ? 0 : it->first;
  }
  // The count is tested first because operator[] on the map would add an entry for an unknown
  // handle.
  bool IsWindowEnabled(TWindowHandle h) override { return Windows.count(h) && Windows[h].Enabled; }
  std::string WindowText(TWindowHandle h) override { return Windows.count(h) ? Windows[h].Title : ""; }
  std::string WindowClassName(TWindowHandle h) override { return Windows.count(h) ? Windows[h].Class : ""; }
  std::optional<bool> IsOwnControlDestroying(TWindowHandle h) override {
    return Windows.count(h) ? Windows[h].Destroying : std::nullopt;
  }

  std::map<TWindowHandle, Window> Windows;  // handle order is z-order
  TWindowHandle Active = 0;
  bool Failing = false;
};

TEST(MessageBoxes, TheOwnerIsTheTopMostUsableWindow) {
  // The test keeps its own pointer so that it can change the window list while the service is
  // installed.
  auto windows = std::make_shared<FakeWindows>();
  auto previous = SetPromptService(windows);
  auto& w = windows->Windows;

  // A modal dialog above the main form owns the box.
  w[5] = {true, "Export", "TFormExport", false};
  // A modal dialog disables the form behind it, which is what makes the form unusable as an owner.
  w[10] = {false, "Viewer", "TMainForm", false};
  windows->Active = 5;
  EXPECT_EQ(GetTopAppWindowHandle(), 5u);
  ShowInfoMessage("x", "y");
  EXPECT_EQ(windows->Requests().back().Owner, 5u);

  // A disabled active window (the form behind a modal dialog) is passed over.
  windows->Active = 10;
  w[11] = {true, "Dialog", "TFormDialog", false};
  // The search starts at the active window 10, finds it disabled and moves on to the next handle,
  // 11.
  EXPECT_EQ(GetTopAppWindowHandle(), 11u);

  // Input-method windows and controls being destroyed are passed over too.
  w.clear();
  w[2] = {true, "Default IME", "IME", std::nullopt};
  w[3] = {true, "M", "imejpstmain81", std::nullopt};
  w[4] = {true, "Closing", "TFormClosing", true};
  w[6] = {true, "Other program", "Foreign", std::nullopt};
  windows->Active = 2;
  // Starting at 2, the windows 2, 3 and 4 are refused in turn. Window 6 is taken although it
  // belongs to another program.
  EXPECT_EQ(GetTopAppWindowHandle(), 6u);
  EXPECT_FALSE(IsUsableOwnerWindow(2));
  EXPECT_FALSE(IsUsableOwnerWindow(3));
  EXPECT_FALSE(IsUsableOwnerWindow(4));
  EXPECT_TRUE(IsUsableOwnerWindow(6));

  // No active window (the program in the background): the application's window.
  windows->Active = 0;
  EXPECT_EQ(GetTopAppWindowHandle(), 1u);

  // Any failure falls back to the application's window.
  {
    ScopedLogger logger;
    // The active window must be one that is refused: only then does the search ask for the next
    // window and run into the exception.
    windows->Active = 2;
    windows->Failing = true;
    EXPECT_EQ(GetTopAppWindowHandle(), 1u);
    EXPECT_EQ(logger.Logger().Lines().back(), "1:  Something went wrong. Defaulting to Application.Handle.");
  }
  SetPromptService(previous);
}

TEST(MessageBoxes, WindowTextsAreCutAtTheBufferSize) {
  auto windows = std::make_shared<FakeWindows>();
  auto previous = SetPromptService(windows);
  windows->Windows[7] = {true, std::string(25000, 'x'), "C", std::nullopt};
  // A title of 25000 characters comes back with 19999, while the short class name passes whole.
  EXPECT_EQ(GetWindowTextOf(7).size(), 19999u);
  EXPECT_EQ(GetClassNameOf(7), "C");
  SetPromptService(previous);
}

TEST(Logging, WithoutLoggerNothingIsWrittenButAlertsAreShown) {
  test::ScopedPrompts prompts;
  EXPECT_EQ(LogMessage(nullptr, 0, "debug"), 0);
  EXPECT_EQ(LogMessage(nullptr, 1, "info"), 0);
  EXPECT_EQ(LogDebugText("d"), 0);
  EXPECT_EQ(LogDebugFmt("%d", {1}), 0);
  EXPECT_EQ(LogInfoText("i"), 0);
  EXPECT_EQ(LogInfoFmt("%s", {"x"}), 0);
  EXPECT_TRUE(prompts.Service().Requests().empty());
  // Level 7 is the alert level. It opens a box even with no logger to write to, and the return
  // value is still 0.
  EXPECT_EQ(LogMessage(nullptr, 7, "Disk full"), 0);
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Caption, "Log alert");
  EXPECT_EQ(prompts.Service().Requests()[0].Text, "Disk full");
  EXPECT_EQ(prompts.Service().Requests()[0].Flags, MB_ICONINFORMATION | MB_SETFOREGROUND);
}

TEST(Logging, DebugFormatsAreNotEvaluatedWhileTracingIsOff) {
  ScopedLogger logger;
  // Two placeholders and one text argument can't be formatted, so returning 0 shows that the
  // format was not touched. With tracing on, the same call raises below.
  EXPECT_EQ(LogDebugFmt("%d %d", {"not a number"}), 0);  // would raise if formatted
  EXPECT_TRUE(logger.Logger().Lines().empty());
  SetDebugTraceEnabled(true);
  EXPECT_THROW(LogDebugFmt("%d %d", {"not a number"}), EConvertError);
  // The 42 is the test logger's answer, handed back by the logging call.
  EXPECT_EQ(LogDebugFmt("%d-%s", {7, "x"}), 42);
  EXPECT_THAT(logger.Logger().Lines(), ElementsAre("0:7-x"));
}

TEST(Logging, TheLoggerAnswersAndAlertsStillShow) {
  test::ScopedPrompts prompts;
  ScopedLogger logger;
  EXPECT_EQ(LogInfoFmt("%s=%d", {"a", 1}), 42);
  EXPECT_EQ(LogMessageFmt(&logger.Logger(), 7, "%d%%", {5}), 42);
  EXPECT_THAT(logger.Logger().Lines(), ::testing::Contains("1:a=1"));
  EXPECT_THAT(logger.Logger().Lines(), ::testing::Contains("7:5%"));
  // Only the level 7 message opens a box; the level 1 message is just written.
  EXPECT_EQ(prompts.Service().Requests().size(), 1u);
}

// ---------------------------------------------------------------------------
// Questions and alerts from worker threads reach the UI thread's prompt service.

class UiOnlyPrompts : public THeadlessPromptService {
public:
  UiOnlyPrompts() : THeadlessPromptService(false) {}
  // Makes the prompt code hand requests from other threads to the UI thread instead of calling the
  // service directly.
  bool RequiresUiThread() const override { return true; }
  int ShowMessageBox(const TPromptRequest& request) override {
    // Counts boxes shown on a wrong thread; the test checks the sum at the end.
    if (std::this_thread::get_id() != GetPromptUiThread()) ++WrongThread;
    return THeadlessPromptService::ShowMessageBox(request);
  }
  std::atomic<int> WrongThread{0};
};

TEST(MessageBoxesConcurrency, WorkersQuestionsAndAlertsAreShownByTheUiThread) {
  auto service = std::make_shared<UiOnlyPrompts>();
  auto previousService = SetPromptService(service);
  const auto previousUi = GetPromptUiThread();
  // The test's own thread plays the UI thread, so it has to drain the queue itself.
  SetPromptUiThread(std::this_thread::get_id());

  constexpr int kWorkers = 4;
  std::atomic<int> finished{0}, yes{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < kWorkers; ++i)
    workers.emplace_back([&, i] {
      LogMessage(nullptr, LogLevelAlert, "alert " + std::to_string(i));  // does not wait
      // Blocks the worker until the UI thread has shown the box. No answer is queued, so the
      // default, Yes, comes back.
      if (AskYesNo("Continue?", "Worker")) ++yes;
      // Must come before the wake-up call, so that the waiting thread sees the new count when it
      // tests its condition again.
      ++finished;
      WakePromptWaiters();
    });
  // Shows the queued boxes while waiting. Joining the workers first would hang, as they wait for
  // answers only this thread can give.
  EXPECT_TRUE(WaitWhileDrainingPrompts([&] { return finished == kWorkers; }, 20s));
  for (auto& t : workers) t.join();
  // Alerts don't hold up their worker, so this last drain shows any that are still queued before
  // the requests are counted.
  DrainPromptQueue();

  EXPECT_EQ(yes, kWorkers);
  EXPECT_EQ(service->WrongThread, 0);
  // Each worker causes one alert and one question, so 4 workers make 8 requests.
  EXPECT_EQ(service->Requests().size(), 2u * kWorkers);
  SetPromptUiThread(previousUi);
  SetPromptService(previousService);
}

}  // namespace message_boxes_test
}  // namespace qvx
