/*
 * Raises the one error shared by the failed index checks.
 */
#include "model/ShapeData.h"

#include "runtime/Exceptions.h"

namespace qvx {

void RaiseShapeDataRangeError() { throw ERangeError("Range check error"); }

}  // namespace qvx
