/*
 * Picks the singular format for exactly one row, then translates and fills it.
 */
#include "core/RowCountText.h"

#include "core/Translate.h"
#include "runtime/Format.h"

namespace qvx {

std::string RowCountText(std::int64_t ACount) {
  return Format(TranslateText(ACount == 1 ? "%d row" : "%d rows"), {ACount});
}

}  // namespace qvx
