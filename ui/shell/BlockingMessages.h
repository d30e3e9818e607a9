// Blocking intrusive messages without widgets: the message record (its title and
// text, equal when both are), the messages held until the main form can show
// them, and where the message window stands over its parent.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qvx {

struct TBlockingIntrusiveMessage {
  std::string Title;
  std::string Text;
  static TBlockingIntrusiveMessage Create(std::string ATitle, std::string AText) {
    return {std::move(ATitle), std::move(AText)};
  }
  bool operator==(const TBlockingIntrusiveMessage&) const = default;
};

struct TBlockingIntrusiveMessageComparer {
  bool Equals(const TBlockingIntrusiveMessage& A, const TBlockingIntrusiveMessage& B) const { return A == B; }
  std::size_t GetHashCode(const TBlockingIntrusiveMessage& A) const;
  std::size_t operator()(const TBlockingIntrusiveMessage& A) const { return GetHashCode(A); }
};

// Messages raised before the main form exists, kept once each in the order they came.
void SaveBlockingIntrusiveMessage(const TBlockingIntrusiveMessage& AMessage);
// The kept messages, forgotten as they are handed out.
std::vector<TBlockingIntrusiveMessage> TakeSavedBlockingIntrusiveMessages();

struct TMessagePlace {
  int Left = 0, Top = 0;
};
// The message window's place: centred on the parent's client area (its origin
// on screen and size), or on the parent's monitor while the parent is minimised.
TMessagePlace ArrangeMessageWindow(bool AParentMinimized, int AMonitorLeft, int AMonitorTop, int AMonitorWidth,
                                   int AMonitorHeight, int AClientLeft, int AClientTop, int AClientWidth,
                                   int AClientHeight, int AWindowWidth, int AWindowHeight);

}  // namespace qvx
