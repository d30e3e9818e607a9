// A count of table rows as a user reads it, in the user-interface language:
// "1 row", "12 rows".
#pragma once

#include <cstdint>
#include <string>

namespace qvx {

std::string RowCountText(std::int64_t ACount);

}  // namespace qvx
