#include "platform/os/Prompts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runtime/Exceptions.h"
#include "tests/support/ScopedPrompts.h"

namespace qvx {
namespace prompts_test {

using namespace std::chrono_literals;

TEST(PromptButtons, DefaultAnswersFollowTheBoxFlags) {
  struct Case {
    std::uint32_t Flags;
    int Default;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, IDOK},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_OK | MB_DEFBUTTON3, IDOK},  // no third button: the first
      {MB_RETRYCANCEL | MB_SETFOREGROUND, IDRETRY},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultPromptAnswer(c.Flags), c.Default) << c.Flags;
}

TEST(HeadlessPromptService, AnswersQueuedAnswersThenDefaults) {
  THeadlessPromptService service(false);
  service.QueueAnswer(IDNO);
  EXPECT_EQ(service.ShowMessageBox({0, "Delete?", "Confirm", MB_YESNO}), IDNO);
  EXPECT_EQ(service.ShowMessageBox({0, "Again?", "Confirm", MB_YESNO}), IDYES);
  ASSERT_EQ(service.Requests().size(), 2u);
  EXPECT_EQ(service.Requests()[0].Text, "Delete?");
}

TEST(HeadlessPromptService, EchoesEachMessageAsTheBoxShowsItWithControlBytesEscaped) {
  THeadlessPromptService service(true);
  testing::internal::CaptureStderr();
  const std::string text = std::string("Could not read data.zms\r\nfound \"MESH\x1A") + '\0' + "\x1B[2J\"";
  service.ShowMessageBox({0, text, "Status", MB_OK});
  service.ShowMessageBox({0, "Delete?", "Confirm", MB_YESNO});
  const std::string echoed = testing::internal::GetCapturedStderr();
  // The box's text as it reads, once a line; what the box answered is no part of the message.
  EXPECT_EQ(echoed,
            "[Status] Could not read data.zms\nfound \"MESH\\x1A\\x00\\x1B[2J\"\n"
            "[Confirm] Delete?\n");
}

// A service that, like a GUI, may only be used on the UI thread.
class UiOnlyService : public THeadlessPromptService {
public:
  UiOnlyService() : THeadlessPromptService(false) {}
  bool RequiresUiThread() const override { return true; }
  int ShowMessageBox(const TPromptRequest& request) override {
    if (std::this_thread::get_id() != GetPromptUiThread()) ++FWrongThread;
    return THeadlessPromptService::ShowMessageBox(request);
  }
  std::atomic<int> FWrongThread{0};
};

// Installs a UI-only service with this thread as the UI thread.
class PromptQueueTest : public ::testing::Test {
protected:
  PromptQueueTest()
      : FService(std::make_shared<UiOnlyService>()),
        FPreviousService(SetPromptService(FService)),
        FPreviousUi(GetPromptUiThread()) {
    SetPromptUiThread(std::this_thread::get_id());
  }
  ~PromptQueueTest() override {
    SetPromptUiThread(FPreviousUi);
    SetPromptService(FPreviousService);
  }
  int Ask(const std::string& text) {
    return RunPrompt([this, text] { return FService->ShowMessageBox({0, text, "Q", MB_YESNO}); });
  }
  std::shared_ptr<UiOnlyService> FService;
  std::shared_ptr<IPromptService> FPreviousService;
  std::thread::id FPreviousUi;
};

TEST_F(PromptQueueTest, AWorkersQuestionIsAnsweredWhileTheUiThreadWaitsForIt) {
  FService->QueueAnswer(IDNO);
  std::atomic<bool> finished{false};
  int answer = 0;
  std::thread worker([&] {
    answer = Ask("Overwrite?");
    finished = true;
    WakePromptWaiters();
  });
  // Without draining, this wait would never end: the worker waits for the UI thread.
  EXPECT_TRUE(WaitWhileDrainingPrompts([&] { return finished.load(); }, 10s));
  worker.join();
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(FService->FWrongThread, 0);
  EXPECT_EQ(PendingPromptCount(), 0u);
}

TEST_F(PromptQueueTest, ThePromptsExceptionIsRaisedInTheAskingThread) {
  std::string message;
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    try {
      RunPrompt([]() -> int { throw EAbort("no display"); });
    } catch (const EAbort& e) {
      message = e.Message();
    }
    finished = true;
    WakePromptWaiters();
  });
  WaitWhileDrainingPrompts([&] { return finished.load(); }, 10s);
  worker.join();
  EXPECT_EQ(message, "no display");
}

TEST_F(PromptQueueTest, PostedPromptsDoNotBlockTheWorkerAndRunOnTheUiThread) {
  std::thread worker([&] { PostPrompt([this] { FService->ShowMessageBox({0, "note", "Log alert", MB_OK}); }); });
  worker.join();  // returned without anyone draining
  EXPECT_EQ(PendingPromptCount(), 1u);
  EXPECT_EQ(DrainPromptQueue(), 1u);
  ASSERT_EQ(FService->Requests().size(), 1u);
  EXPECT_EQ(FService->FWrongThread, 0);
}

// A message met while the UI thread draws or holds a lock is shown afterwards, when the UI thread next runs its
// queue, never in the middle of that work; a worker's, as a posted prompt.
TEST_F(PromptQueueTest, APromptPostedForAfterwardsWaitsForTheUiThreadsQueueAlsoOnTheUiThread) {
  std::atomic<int> hooked{0};
  SetPromptQueuedHook([&] { ++hooked; });
  PostPromptAfterwards([this] { FService->ShowMessageBox({0, "damaged", "Data model status", MB_OK}); });
  EXPECT_TRUE(FService->Requests().empty());
  std::thread worker([this] { PostPromptAfterwards([this] { FService->ShowMessageBox({0, "also", "S", MB_OK}); }); });
  worker.join();
  EXPECT_EQ(hooked, 2);
  EXPECT_EQ(DrainPromptQueue(), 2u);
  ASSERT_EQ(FService->Requests().size(), 2u);
  EXPECT_EQ(FService->Requests()[0].Text, "damaged");
  EXPECT_EQ(FService->FWrongThread, 0);
  SetPromptQueuedHook(nullptr);
  // Where prompts are shown on any thread, at once.
  SetPromptUiThread(std::thread::id());
  PostPromptAfterwards([this] { FService->ShowMessageBox({0, "now", "S", MB_OK}); });
  EXPECT_EQ(FService->Requests().size(), 3u);
}

TEST_F(PromptQueueTest, TheQueuedHookIsCalledAndOnlyTheUiThreadDrains) {
  std::atomic<int> hooked{0};
  SetPromptQueuedHook([&] { ++hooked; });
  std::thread poster([] { PostPrompt([] {}); });
  poster.join();
  std::size_t drainedElsewhere = 99;
  std::thread other([&] { drainedElsewhere = DrainPromptQueue(); });
  other.join();
  SetPromptQueuedHook(nullptr);
  EXPECT_EQ(hooked, 1);
  EXPECT_EQ(drainedElsewhere, 0u);
  EXPECT_EQ(DrainPromptQueue(), 1u);
}

TEST_F(PromptQueueTest, OnTheUiThreadPromptsRunAtOnce) {
  FService->QueueAnswer(IDNO);
  EXPECT_EQ(Ask("Here?"), IDNO);
  EXPECT_EQ(PendingPromptCount(), 0u);
}

TEST_F(PromptQueueTest, WaitingEndsAtTheTimeout) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitWhileDrainingPrompts([] { return false; }, 30ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

TEST_F(PromptQueueTest, ShutDownAnswersQueuedQuestionsSoNoWorkerHangs) {
  std::atomic<int> answer{0};
  std::thread worker([&] { answer = Ask("Still there?"); });
  while (PendingPromptCount() == 0) std::this_thread::sleep_for(1ms);
  ShutDownPromptQueue();  // no UI thread any longer: the queue runs here
  worker.join();
  EXPECT_EQ(answer, IDYES);
  EXPECT_EQ(GetPromptUiThread(), std::thread::id());
}

TEST(PromptServiceSlot, ServiceThatMayBeUsedAnywhereAnswersOnTheAskingThread) {
  test::ScopedPrompts prompts;
  int answer = 0;
  std::thread worker([&] {
    answer = RunPrompt([&] { return prompts.Service().ShowMessageBox({0, "x", "y", MB_OKCANCEL}); });
  });
  worker.join();  // nobody drained: the headless service answered directly
  EXPECT_EQ(answer, IDOK);
}

}  // namespace prompts_test
}  // namespace qvx
