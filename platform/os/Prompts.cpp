#include "platform/os/Prompts.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <future>

#include "runtime/AsciiText.h"

namespace qvx {

std::vector<int> PromptButtons(std::uint32_t flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int DefaultPromptAnswer(std::uint32_t flags) {
  const auto buttons = PromptButtons(flags);
  std::size_t index = 0;
  if ((flags & MB_DEFMASK) == MB_DEFBUTTON2) index = 1;
  if ((flags & MB_DEFMASK) == MB_DEFBUTTON3) index = 2;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

// ---------------------------------------------------------------------------
// THeadlessPromptService

THeadlessPromptService::THeadlessPromptService(bool echo) : FEcho(echo) {}

int THeadlessPromptService::ShowMessageBox(const TPromptRequest& request) {
  std::lock_guard lock(FMutex);
  FRequests.push_back(request);
  int answer = DefaultPromptAnswer(request.Flags);
  if (!FAnswers.empty()) {
    answer = FAnswers.front();
    FAnswers.erase(FAnswers.begin());
  }
  // The message as the user would read it in the box; what the box answered is no part of it.
  if (FEcho) {
    const std::string line = EscapeControlCharacters("[" + request.Caption + "] " + request.Text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  return answer;
}

void THeadlessPromptService::QueueAnswer(int answer) {
  std::lock_guard lock(FMutex);
  FAnswers.push_back(answer);
}

std::vector<TPromptRequest> THeadlessPromptService::Requests() const {
  std::lock_guard lock(FMutex);
  return FRequests;
}

void THeadlessPromptService::ClearRequests() {
  std::lock_guard lock(FMutex);
  FRequests.clear();
}

// ---------------------------------------------------------------------------
// The service slot and the queue

namespace prompts_detail {

struct TQueuedPrompt {
  std::function<int()> Prompt;
  std::shared_ptr<std::promise<int>> Result;  // none for posted prompts
};

struct TPromptState {
  std::mutex Mutex;
  std::condition_variable Changed;  // a prompt was queued, or waiters were woken
  std::shared_ptr<IPromptService> Service;
  std::thread::id UiThread;
  std::deque<TQueuedPrompt> Queue;
  std::function<void()> QueuedHook;
  std::uint64_t WakeCount = 0;
};

// Never destroyed: threads that end work late (a helper of a threaded loop, an
// asynchronous task) may still wake waiters while the program ends.
TPromptState& State() {
  static TPromptState* state = new TPromptState;
  return *state;
}

// Whether the calling thread must hand its prompts to the UI thread. Called under the lock.
bool MustQueue(const TPromptState& s) {
  if (s.UiThread == std::thread::id() || s.UiThread == std::this_thread::get_id()) return false;
  return s.Service && s.Service->RequiresUiThread();
}

void Run(TQueuedPrompt& item) {
  if (!item.Result) {
    try {
      item.Prompt();
    } catch (...) {
      // A posted prompt has nobody to report to.
    }
    return;
  }
  try {
    item.Result->set_value(item.Prompt());
  } catch (...) {
    item.Result->set_exception(std::current_exception());
  }
}

// Queues `item` (under the lock) and calls the hook (outside it).
void Enqueue(TPromptState& s, std::unique_lock<std::mutex>& lock, TQueuedPrompt item) {
  s.Queue.push_back(std::move(item));
  auto hook = s.QueuedHook;
  lock.unlock();
  s.Changed.notify_all();
  if (hook) hook();
}

}  // namespace prompts_detail

std::shared_ptr<IPromptService> GetPromptService() {
  auto& s = prompts_detail::State();
  std::lock_guard lock(s.Mutex);
  if (!s.Service) s.Service = std::make_shared<THeadlessPromptService>();
  return s.Service;
}

std::shared_ptr<IPromptService> SetPromptService(std::shared_ptr<IPromptService> service) {
  auto& s = prompts_detail::State();
  std::lock_guard lock(s.Mutex);
  auto previous = std::move(s.Service);
  s.Service = service ? std::move(service) : std::make_shared<THeadlessPromptService>();
  return previous;
}

void SetPromptUiThread(std::thread::id id) {
  auto& s = prompts_detail::State();
  std::lock_guard lock(s.Mutex);
  s.UiThread = id;
}

std::thread::id GetPromptUiThread() {
  auto& s = prompts_detail::State();
  std::lock_guard lock(s.Mutex);
  return s.UiThread;
}

bool IsPromptUiThread() {
  auto& s = prompts_detail::State();
  std::lock_guard lock(s.Mutex);
  return s.UiThread == std::thread::id() || s.UiThread == std::this_thread::get_id();
}

int RunPrompt(std::function<int()> prompt) {
  auto& s = prompts_detail::State();
  std::unique_lock lock(s.Mutex);
  if (!s.Service) s.Service = std::make_shared<THeadlessPromptService>();
  if (!prompts_detail::MustQueue(s)) {
    lock.unlock();
    return prompt();
  }
  auto result = std::make_shared<std::promise<int>>();
  auto future = result->get_future();
  prompts_detail::Enqueue(s, lock, {std::move(prompt), std::move(result)});
  return future.get();
}

namespace {

// Runs the prompt at once where it need not wait for the UI thread's queue, else queues it there without waiting
// for it. Afterwards: it waits for the queue also when posted on the UI thread itself.
void Post(std::function<void()> prompt, bool AAfterwards) {
  auto& s = prompts_detail::State();
  std::unique_lock lock(s.Mutex);
  if (!s.Service) s.Service = std::make_shared<THeadlessPromptService>();
  const bool queued =
      AAfterwards ? s.UiThread != std::thread::id() && s.Service->RequiresUiThread() : prompts_detail::MustQueue(s);
  if (!queued) {
    lock.unlock();
    prompt();
    return;
  }
  prompts_detail::Enqueue(s, lock,
                          {[p = std::move(prompt)] {
                             p();
                             return 0;
                           },
                           nullptr});
}

}  // namespace

void PostPrompt(std::function<void()> prompt) { Post(std::move(prompt), false); }

void PostPromptAfterwards(std::function<void()> prompt) { Post(std::move(prompt), true); }

std::size_t DrainPromptQueue() {
  auto& s = prompts_detail::State();
  std::size_t count = 0;
  for (;;) {
    prompts_detail::TQueuedPrompt item;
    {
      std::lock_guard lock(s.Mutex);
      if (s.UiThread != std::thread::id() && s.UiThread != std::this_thread::get_id()) return count;
      if (s.Queue.empty()) return count;
      item = std::move(s.Queue.front());
      s.Queue.pop_front();
    }
    prompts_detail::Run(item);
    ++count;
  }
}

bool WaitWhileDrainingPrompts(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                              std::chrono::milliseconds pollInterval) {
  auto& s = prompts_detail::State();
  const bool limited = timeout.count() >= 0;
  const auto deadline = std::chrono::steady_clock::now() + (limited ? timeout : std::chrono::milliseconds(0));
  if (pollInterval.count() <= 0) pollInterval = std::chrono::milliseconds(1);
  for (;;) {
    std::uint64_t wakeCount;
    {
      // Read before checking `done`, so that a wake between the check and the wait is not missed.
      std::lock_guard lock(s.Mutex);
      wakeCount = s.WakeCount;
    }
    DrainPromptQueue();
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (limited && now >= deadline) return done();
    auto until = now + pollInterval;
    if (limited && deadline < until) until = deadline;
    std::unique_lock lock(s.Mutex);
    const bool uiThread = s.UiThread == std::thread::id() || s.UiThread == std::this_thread::get_id();
    s.Changed.wait_until(lock, until, [&] { return s.WakeCount != wakeCount || (uiThread && !s.Queue.empty()); });
  }
}

void WakePromptWaiters() {
  auto& s = prompts_detail::State();
  {
    std::lock_guard lock(s.Mutex);
    ++s.WakeCount;
  }
  s.Changed.notify_all();
}

void SetPromptQueuedHook(std::function<void()> hook) {
  auto& s = prompts_detail::State();
  std::lock_guard lock(s.Mutex);
  s.QueuedHook = std::move(hook);
}

std::size_t PendingPromptCount() {
  auto& s = prompts_detail::State();
  std::lock_guard lock(s.Mutex);
  return s.Queue.size();
}

void ShutDownPromptQueue() {
  auto& s = prompts_detail::State();
  std::deque<prompts_detail::TQueuedPrompt> pending;
  {
    std::lock_guard lock(s.Mutex);
    s.UiThread = std::thread::id();
    pending.swap(s.Queue);
  }
  for (auto& item : pending) prompts_detail::Run(item);
}

}  // namespace qvx
