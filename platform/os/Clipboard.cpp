/*
 * Holds one process-wide clipboard service behind a mutex. Callers receive shared ownership, so a
 * service that gets replaced stays alive for as long as someone still holds it.
 */
#include "platform/os/Clipboard.h"

#include <mutex>

namespace qvx {

namespace clipboard {

class THeadlessClipboard final : public IClipboard {
public:
  bool IsAvailable() const override { return false; }
  std::string GetText() override { return {}; }
  void SetText(const std::string&) override {}
  void AssignGraphic(const TObject&) override {}
};

std::mutex lock;
std::shared_ptr<IClipboard>& installed() {
  static std::shared_ptr<IClipboard> service = std::make_shared<THeadlessClipboard>();
  return service;
}

}  // namespace clipboard

std::shared_ptr<IClipboard> GetClipboardService() {
  std::lock_guard guard(clipboard::lock);
  return clipboard::installed();
}

std::shared_ptr<IClipboard> SetClipboardService(std::shared_ptr<IClipboard> service) {
  if (!service) service = std::make_shared<clipboard::THeadlessClipboard>();
  std::lock_guard guard(clipboard::lock);
  // After the swap the parameter holds the former service, which goes back to the caller.
  std::swap(clipboard::installed(), service);
  return service;
}

}  // namespace qvx
