/*
 * Finds a direct sub-entry by address, not caption; -1 for none.
 */
#include "visualization/core/MenuEntry.h"

namespace qvx {

std::int32_t TMenuEntry::IndexOf(const TMenuEntry& AEntry) const {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (&Items(i) == &AEntry) return i;
  return -1;
}

}  // namespace qvx
