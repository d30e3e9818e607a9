// Positions in a command line, in the three units the command line meets: bytes
// of the UTF-8 text (the Scintilla editors), UTF-16 units (the standard editors
// and the tokenizer) and characters (code points; what autocompletion counts).
// One place converts between them, so that every editor and the autocompletion
// agree on where the caret is, also beyond ASCII.
//
//   // "aé€" with the caret after "é": byte 3, UTF-16 unit 2, character 2.
//   ConvertPosition(text, 3, cpuUtf8Bytes, cpuCharacters) == 2
//
// A position inside a character (a byte in the middle of a UTF-8 sequence, the
// low half of a surrogate pair) counts as that character's start. Positions past
// the end give the end. Invalid UTF-8 counts one character per bad byte, as the
// rest of the program reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/Enum.h"

namespace qvx {

// clang-format off
#define QVX_CL_POSITION_UNIT(X) X(cpuUtf8Bytes) X(cpuUtf16Units) X(cpuCharacters)
// clang-format on
QVX_ENUM(TCommandLinePositionUnit, std::uint8_t, QVX_CL_POSITION_UNIT)
#undef QVX_CL_POSITION_UNIT
using enum TCommandLinePositionUnit;

// The number of characters in front of APosition (given in AUnit) of the UTF-8 text.
std::int32_t CharactersBeforePosition(std::string_view AText, std::int64_t APosition, TCommandLinePositionUnit AUnit);
// The position, in AUnit, of the start of character ACharacter (0-based; clamped to the text).
std::int64_t PositionOfCharacter(std::string_view AText, std::int64_t ACharacter, TCommandLinePositionUnit AUnit);
// A position of one unit in another.
std::int64_t ConvertPosition(std::string_view AText, std::int64_t APosition, TCommandLinePositionUnit AFrom,
                             TCommandLinePositionUnit ATo);
// The length of the text in a unit.
std::int64_t TextLengthIn(std::string_view AText, TCommandLinePositionUnit AUnit);

}  // namespace qvx
