#include "ui/shell/BlockingMessages.h"

#include <algorithm>
#include <functional>
#include <mutex>

namespace qvx {

namespace blocking_messages_detail {

std::mutex& savedLock() {
  static std::mutex lock;
  return lock;
}

std::vector<TBlockingIntrusiveMessage>& saved() {
  static std::vector<TBlockingIntrusiveMessage> messages;
  return messages;
}

}  // namespace blocking_messages_detail

std::size_t TBlockingIntrusiveMessageComparer::GetHashCode(const TBlockingIntrusiveMessage& A) const {
  return std::hash<std::string>()(A.Title + '\0' + A.Text);
}

void SaveBlockingIntrusiveMessage(const TBlockingIntrusiveMessage& AMessage) {
  std::lock_guard lock(blocking_messages_detail::savedLock());
  auto& messages = blocking_messages_detail::saved();
  if (std::find(messages.begin(), messages.end(), AMessage) == messages.end()) messages.push_back(AMessage);
}

std::vector<TBlockingIntrusiveMessage> TakeSavedBlockingIntrusiveMessages() {
  std::lock_guard lock(blocking_messages_detail::savedLock());
  std::vector<TBlockingIntrusiveMessage> result;
  result.swap(blocking_messages_detail::saved());
  return result;
}

TMessagePlace ArrangeMessageWindow(bool AParentMinimized, int AMonitorLeft, int AMonitorTop, int AMonitorWidth,
                                   int AMonitorHeight, int AClientLeft, int AClientTop, int AClientWidth,
                                   int AClientHeight, int AWindowWidth, int AWindowHeight) {
  if (AParentMinimized)
    return {AMonitorLeft + (AMonitorWidth - AWindowWidth) / 2, AMonitorTop + (AMonitorHeight - AWindowHeight) / 2};
  return {AClientLeft + (AClientWidth - AWindowWidth) / 2, AClientTop + (AClientHeight - AWindowHeight) / 2};
}

}  // namespace qvx
