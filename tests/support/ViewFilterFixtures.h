// What a view's filter list offers, one row per filter: "coordinates" or
// "value" and its whole-or-one setting, e.g. {"coordinates fwoWhole", "value fwoNoQuestion"}.
#pragma once

#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "visualization/core/ViewFilters.h"

namespace qvx::test {

inline std::vector<std::string> DescribeFilters(const TFilterList& AFilters) {
  std::vector<std::string> rows;
  for (const auto& filter : AFilters) {
    const auto* value = dynamic_cast<const TValueFilter*>(&filter->FilterObject());
    if (!value) {
      rows.emplace_back("other");
      continue;
    }
    const bool coordinates = dynamic_cast<const TCoordinatesFilter*>(value) != nullptr;
    rows.push_back(std::string(coordinates ? "coordinates " : "value ") + std::string(EnumName(value->WholeorOne())));
  }
  return rows;
}

}  // namespace qvx::test
