// Keys and modifier states as views hand them to camera handlers and
// manipulators: virtual-key numbers of the keys the program acts on (the view
// maps its toolkit's keys onto them) and the set of modifiers held.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace qvx {

using TVirtualKey = std::uint16_t;

inline constexpr TVirtualKey VK_LEFT = 37;
inline constexpr TVirtualKey VK_UP = 38;
inline constexpr TVirtualKey VK_RIGHT = 39;
inline constexpr TVirtualKey VK_DOWN = 40;
// The keypad's plus and minus.
inline constexpr TVirtualKey VK_ADD = 107;
inline constexpr TVirtualKey VK_SUBTRACT = 109;

// Modifier keys and mouse buttons held during an event.
#define QVX_SHIFT_STATE_ITEM(X) X(ssShift) X(ssAlt) X(ssCtrl) X(ssLeft) X(ssRight) X(ssMiddle) X(ssDouble)
QVX_ENUM(TShiftStateItem, std::uint8_t, QVX_SHIFT_STATE_ITEM)
#undef QVX_SHIFT_STATE_ITEM
using TShiftState = EnumSet<TShiftStateItem>;

}  // namespace qvx
