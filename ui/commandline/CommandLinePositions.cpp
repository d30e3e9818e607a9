#include "ui/commandline/CommandLinePositions.h"

#include <algorithm>

#include "runtime/Utf.h"

namespace qvx {

namespace command_line_positions {

// Walks the characters of the text; for each it knows the position of its start
// in bytes and UTF-16 units. Stops when AStop says so (given the character's
// index and its start in each unit), and returns the index.
struct TWalk {
  std::int64_t Characters = 0;
  std::int64_t Bytes = 0;
  std::int64_t Units = 0;
};

std::int64_t UnitOf(const TWalk& AWalk, TCommandLinePositionUnit AUnit) {
  switch (AUnit) {
    case cpuUtf8Bytes: return AWalk.Bytes;
    case cpuUtf16Units: return AWalk.Units;
    case cpuCharacters: break;
  }
  return AWalk.Characters;
}

// Steps over one character at AWalk.Bytes.
void Step(std::string_view AText, TWalk& AWalk) {
  std::size_t pos = static_cast<std::size_t>(AWalk.Bytes);
  const char32_t c = DecodeUtf8At(AText, pos);
  AWalk.Bytes = static_cast<std::int64_t>(pos);
  AWalk.Units += c >= 0x10000 ? 2 : 1;
  ++AWalk.Characters;
}

}  // namespace command_line_positions

std::int32_t CharactersBeforePosition(std::string_view AText, std::int64_t APosition, TCommandLinePositionUnit AUnit) {
  using namespace command_line_positions;
  if (AUnit == cpuCharacters) {
    const auto length = TextLengthIn(AText, cpuCharacters);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(APosition, 0, length));
  }
  // The character whose last unit lies at or after the position holds it.
  TWalk walk;
  while (static_cast<std::size_t>(walk.Bytes) < AText.size()) {
    const TWalk start = walk;
    Step(AText, walk);
    if (APosition < UnitOf(walk, AUnit)) return static_cast<std::int32_t>(start.Characters);
  }
  return static_cast<std::int32_t>(walk.Characters);
}

std::int64_t PositionOfCharacter(std::string_view AText, std::int64_t ACharacter, TCommandLinePositionUnit AUnit) {
  using namespace command_line_positions;
  TWalk walk;
  while (walk.Characters < ACharacter && static_cast<std::size_t>(walk.Bytes) < AText.size()) Step(AText, walk);
  return UnitOf(walk, AUnit);
}

std::int64_t ConvertPosition(std::string_view AText, std::int64_t APosition, TCommandLinePositionUnit AFrom,
                             TCommandLinePositionUnit ATo) {
  if (AFrom == ATo) return std::clamp<std::int64_t>(APosition, 0, TextLengthIn(AText, AFrom));
  return PositionOfCharacter(AText, CharactersBeforePosition(AText, APosition, AFrom), ATo);
}

std::int64_t TextLengthIn(std::string_view AText, TCommandLinePositionUnit AUnit) {
  switch (AUnit) {
    case cpuUtf8Bytes: return static_cast<std::int64_t>(AText.size());
    case cpuUtf16Units: return static_cast<std::int64_t>(Utf16Length(AText));
    case cpuCharacters: break;
  }
  std::int64_t n = 0;
  std::size_t pos = 0;
  while (pos < AText.size()) {
    DecodeUtf8At(AText, pos);
    ++n;
  }
  return n;
}

}  // namespace qvx
