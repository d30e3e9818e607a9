/*
 * Holds the throw behind the object store's integer overflow error.
 */
#include "projectdb/FlatHashMap.h"

namespace qvx::object_store_detail {

void RaiseIntOverflow() { throw EIntOverflow("Integer overflow"); }

}  // namespace qvx::object_store_detail
