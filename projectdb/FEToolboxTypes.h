// Types of the element-topology toolbox.
#pragma once

#include "platform/quadrix/QuadrixApi.h"

namespace qvx::TFEToolbox {

// A local or interpolated position (X, Y, Z); a coordinate the element's
// dimension does not use holds NaN. The record the element-topology library
// reads and writes.
using TCoord3D = TQuadrixCoord3D;

}  // namespace qvx::TFEToolbox
