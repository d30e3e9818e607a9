/*
 * Keeps one window service for the whole process behind a mutex and hands out shared ownership of
 * it, so a service a caller already holds stays alive after another is installed.
 */
#include "platform/os/WindowSystem.h"

#include <mutex>

namespace qvx {

namespace window_system {

class THeadlessWindowSystem final : public IWindowSystem {
public:
  bool IsAvailable() const override { return false; }
  bool FlashWindow(TWindowHandle, std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
  void BringWindowToFront(TWindowHandle) override {}
  TWindowHandle FindTopLevelWindow(const std::string&, const std::string&) override { return 0; }
};

std::mutex lock;
std::shared_ptr<IWindowSystem>& installed() {
  static std::shared_ptr<IWindowSystem> service = std::make_shared<THeadlessWindowSystem>();
  return service;
}

}  // namespace window_system

std::shared_ptr<IWindowSystem> GetWindowSystem() {
  std::lock_guard guard(window_system::lock);
  return window_system::installed();
}

std::shared_ptr<IWindowSystem> SetWindowSystem(std::shared_ptr<IWindowSystem> windows) {
  if (!windows) windows = std::make_shared<window_system::THeadlessWindowSystem>();
  std::lock_guard guard(window_system::lock);
  // The swap leaves the former service in the parameter, which goes back to the caller; null was
  // replaced above, so the slot never becomes empty.
  std::swap(window_system::installed(), windows);
  return windows;
}

}  // namespace qvx
