/*
 * Splits the text at blanks, converts word by word up to the first bad one, then checks the count
 * and groups the numbers into two points.
 */
#include "features/forces/StructuralForcesLineText.h"

#include <cmath>
#include <sstream>

#include "core/NumberFormat.h"
#include "runtime/Format.h"

namespace qvx {

bool ParseStructuralForcesLineText(const std::string& AText, bool AIs3D, std::vector<TQvxPointRec>& APoints,
                                   std::string& AWhy) {
  // Cleared before any check, so a list reused by the caller is empty after each failure.
  APoints.clear();
  std::vector<double> numbers;
  std::istringstream words(AText);
  std::string word;
  while (words >> word) {
    double value = 0;
    // The finite test keeps an infinity or NaN out of the coordinates even where the conversion
    // itself succeeds.
    if (!TryStrToFloatInvariant(word, value) || !std::isfinite(value)) {
      AWhy = Format("The structural-forces line \"%s\" holds \"%s\", which is no number", {AText, word});
      return false;
    }
    numbers.push_back(value);
  }
  const std::size_t wanted = AIs3D ? 6 : 4;
  if (numbers.size() != wanted) {
    AWhy = Format("The structural-forces line \"%s\" needs %d numbers in a %s project, not %d",
                  {AText, static_cast<int>(wanted), AIs3D ? "3D" : "2D", static_cast<int>(numbers.size())});
    return false;
  }
  if (AIs3D) APoints = {{numbers[0], numbers[1], numbers[2]}, {numbers[3], numbers[4], numbers[5]}};
  else APoints = {{numbers[0], numbers[1], 0}, {numbers[2], numbers[3], 0}};
  return true;
}

}  // namespace qvx
