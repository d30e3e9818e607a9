// The prompt service: message boxes and other modal questions to the user.
//
// One injectable service (IPromptService) shows prompts. A GUI installs a service
// that shows dialogs; it may only be used on the user-interface (UI) thread. The
// default service is headless: it answers every prompt with its default button.
//
// Prompts run through RunPrompt (or PostPrompt). On the UI thread, or when the
// service may be used from any thread, the prompt runs at once. On any other
// thread it is queued for the UI thread and the asking thread waits for the
// answer. The UI thread runs the queue in DrainPromptQueue, and EVERY wait of the
// UI thread must drain while it waits (task joins, latches, the task controller's
// wait routine): a worker that asks a question while the UI thread waits for that
// worker would otherwise deadlock. WaitWhileDrainingPrompts is such a wait:
//
//   // UI thread, waiting for a worker that may ask the user something:
//   WaitWhileDrainingPrompts([&] { return task.Finished(); }, std::chrono::milliseconds(-1));
//   // and the worker, when it finishes:
//   WakePromptWaiters();
//
// A GUI with an event loop also sets SetPromptQueuedHook to post a DrainPromptQueue
// call to its loop, so queued prompts are answered while the loop runs as well.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qvx {

using TWindowHandle = std::uintptr_t;

// Message-box flags and answers, with the values of the system the program's
// callers were written against.
inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x5;
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONWARNING = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr std::uint32_t MB_DEFBUTTON3 = 0x200;
inline constexpr std::uint32_t MB_SETFOREGROUND = 0x10000;
inline constexpr std::uint32_t MB_TYPEMASK = 0xF;
inline constexpr std::uint32_t MB_ICONMASK = 0xF0;
inline constexpr std::uint32_t MB_DEFMASK = 0xF00;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The buttons of a box with these flags, in order, and its default button (the
// first unless MB_DEFBUTTON2/3 names another that exists).
std::vector<int> PromptButtons(std::uint32_t flags);
int DefaultPromptAnswer(std::uint32_t flags);

struct TPromptRequest {
  TWindowHandle Owner = 0;  // the window that owns the box (0: none)
  std::string Text;
  std::string Caption;
  std::uint32_t Flags = MB_OK;
};

class IPromptService {
public:
  virtual ~IPromptService() = default;

  // Shows a message box and returns the button chosen (IDOK, IDYES, ...).
  virtual int ShowMessageBox(const TPromptRequest& request) = 0;

  // True when the service may only be used on the UI thread.
  virtual bool RequiresUiThread() const { return false; }

  // The windows a box's owner is chosen from, in the system's terms; a service
  // without windows keeps these answers (no windows at all).
  virtual TWindowHandle ApplicationWindow() { return 0; }
  // The main form's window, when the application has a main form.
  virtual std::optional<TWindowHandle> MainFormWindow() { return std::nullopt; }
  // The active window of the calling thread (0: none).
  virtual TWindowHandle ActiveWindow() { return 0; }
  // The window below `window` in z-order (0: none).
  virtual TWindowHandle NextWindow(TWindowHandle window) { return 0; }
  virtual bool IsWindowEnabled(TWindowHandle window) { return false; }
  virtual std::string WindowText(TWindowHandle window) { return {}; }
  virtual std::string WindowClassName(TWindowHandle window) { return {}; }
  // For a window of one of the program's own controls, whether that control is
  // being destroyed; nothing for other windows.
  virtual std::optional<bool> IsOwnControlDestroying(TWindowHandle window) { return std::nullopt; }
};

// Answers prompts without showing anything: with answers queued by QueueAnswer,
// in order, and otherwise with the prompt's default button. Keeps what it was asked,
// and with `echo` writes each prompt to stderr as "[caption] text" (control bytes
// escaped, the answer left out) so that a run without a display still shows its
// messages. Usable from any thread.
class THeadlessPromptService : public IPromptService {
public:
  explicit THeadlessPromptService(bool echo = true);

  int ShowMessageBox(const TPromptRequest& request) override;

  void QueueAnswer(int answer);
  std::vector<TPromptRequest> Requests() const;
  void ClearRequests();

private:
  mutable std::mutex FMutex;
  bool FEcho;
  std::vector<int> FAnswers;
  std::vector<TPromptRequest> FRequests;
};

// The service in use (a headless one, echoing, until another is set).
std::shared_ptr<IPromptService> GetPromptService();
// Installs `service` (nullptr: a new echoing headless one) and returns the previous one.
std::shared_ptr<IPromptService> SetPromptService(std::shared_ptr<IPromptService> service);

// The UI thread. initializePlatformOs() names the thread that initialises; a
// default-constructed id means none: then every thread runs its prompts itself.
void SetPromptUiThread(std::thread::id id);
std::thread::id GetPromptUiThread();
// True on the UI thread, and on every thread while none is named.
bool IsPromptUiThread();

// Runs `prompt` where prompts may be shown and returns its result: at once when
// the calling thread is the UI thread or the service may be used from any thread;
// otherwise it is queued for the UI thread and the caller blocks until the UI thread
// has run it. An exception of `prompt` is raised again in the caller.
int RunPrompt(std::function<int()> prompt);
// As RunPrompt, but a caller that would have to wait does not: the prompt is
// queued and the caller goes on. For messages that need no answer. An exception of
// a queued `prompt` is dropped.
void PostPrompt(std::function<void()> prompt);
// As PostPrompt, but on the UI thread too the prompt waits in the queue until the UI
// thread runs its queued prompts (DrainPromptQueue, which the queued hook has its
// event loop call): for a message that work meets which must finish before a box may
// be shown (a picture being drawn, a lock held). Where prompts are shown on any
// thread (no UI thread named, or a service that needs none) it runs at once.
void PostPromptAfterwards(std::function<void()> prompt);

// UI thread: runs the queued prompts (also those queued meanwhile) and returns how
// many ran. On another thread it does nothing and returns 0.
std::size_t DrainPromptQueue();
// UI thread: waits until `done()` is true, running queued prompts as they arrive.
// `done` is checked at once, after each prompt, after each WakePromptWaiters and
// at least every `pollInterval`. A negative `timeout` waits without limit. Returns
// the last answer of `done()`. On another thread it waits the same way without
// running prompts.
bool WaitWhileDrainingPrompts(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                              std::chrono::milliseconds pollInterval = std::chrono::milliseconds(10));
// Makes a WaitWhileDrainingPrompts check its condition now (call when something it
// may wait for has happened, e.g. a task has ended).
void WakePromptWaiters();
// Called on the asking thread each time a prompt is queued (nullptr: none).
void SetPromptQueuedHook(std::function<void()> hook);
// Number of prompts waiting in the queue.
std::size_t PendingPromptCount();

// At the end of the program: no UI thread is named any longer, and the queued
// prompts run on the calling thread, so that no worker stays blocked on a question.
void ShutDownPromptQueue();

}  // namespace qvx
