/*
 * Measures inheritance by following parent links and comparing addresses, so equal names alone
 * never match.
 */
#include "runtime/ClassInfo.h"

namespace qvx {

ClassInfo::~ClassInfo() = default;

int ClassInfo::InheritanceDistance(const ClassInfo& ancestor) const {
  int distance = 0;
  for (const ClassInfo* c = this; c; c = c->FParent, ++distance)
    if (c == &ancestor) return distance;
  return -1;
}

}  // namespace qvx
