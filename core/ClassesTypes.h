// Small types of the class library that the core shares: the duplicate policy of
// sorted lists, the plain change notification, integer screen points and rectangles.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/Enum.h"

namespace qvx {

class TObject;

// What a sorted list does with a value it already holds: ignore the new one
// (the zero value), accept it, or raise.
#define QVX_DUPLICATES(X) X(dupIgnore) X(dupAccept) X(dupError)
QVX_ENUM(TDuplicates, std::uint8_t, QVX_DUPLICATES)

// A notification that carries only its sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Integer screen points and rectangles (Top <= Bottom in screen coordinates).
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool operator==(const TRect&) const = default;
};

}  // namespace qvx
