#pragma once
// Expected texts of numbers as the user's locale writes them: displayed values and
// typed input follow the user's decimal separator, so a test written with "." states
// its numbers once and runs under any locale.

#include <cctype>
#include <string>

#include "runtime/FormatSettings.h"

namespace qvx::test {

// Every "." between two digits becomes the user's decimal separator; other dots (ends
// of sentences, file extensions) stay.
inline std::string LocalizedNumbers(std::string AText) {
  const std::string& separator = UserFormatSettings().DecimalSeparator;
  if (separator == ".") return AText;
  std::string result;
  result.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const bool between = AText[i] == '.' && i > 0 && i + 1 < AText.size() &&
                         std::isdigit(static_cast<unsigned char>(AText[i - 1])) &&
                         std::isdigit(static_cast<unsigned char>(AText[i + 1]));
    result += between ? separator : std::string(1, AText[i]);
  }
  return result;
}

}  // namespace qvx::test
