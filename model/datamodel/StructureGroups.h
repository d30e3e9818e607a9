// Structure groups: the structural elements whose stresses are smoothed
// together (small, large and curved groups); every structure points to the
// groups it belongs to. The data model owns the lists of groups.
#pragma once

#include "core/runtime/Lists.h"

namespace qvx {

class TStructureGroup {
public:
  TStructureGroup() = default;
  TStructureGroup(const TStructureGroup&) = delete;
  TStructureGroup& operator=(const TStructureGroup&) = delete;
};

using TStructureGroupList = TObjectList<TStructureGroup>;

}  // namespace qvx
