#include "runtime/Lists.h"

#include <string>

#include "runtime/Exceptions.h"

namespace qvx::lists_detail {

void RaiseArgumentOutOfRange() { throw EArgumentOutOfRangeException("Argument out of range"); }

void RaiseListIndexError(int index) { throw EListError("List index out of bounds (" + std::to_string(index) + ")"); }

void RaiseListCapacityError(int capacity) {
  throw EListError("List capacity out of bounds (" + std::to_string(capacity) + ")");
}

void RaiseListCountError(int count) { throw EListError("List count out of bounds (" + std::to_string(count) + ")"); }

}  // namespace qvx::lists_detail
