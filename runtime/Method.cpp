/*
 * Holds the out-of-line throw behind Method's call operator.
 */
#include "runtime/Method.h"

namespace qvx::method_detail {

// Also reached when only the object is null.
void RaiseUnassigned() { throw EInvalidPointer("Call of an unassigned method"); }

}  // namespace qvx::method_detail
