// What the material client answers about the running product: its geometry and
// its coordinate axes.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace qvx {

#define QVX_MATERIALX_CLIENT_GEOMETRY_TYPE(X) X(mxcgtNone) X(mxcgt2D) X(mxcgt3D)
QVX_ENUM(TMaterialXClientGeometryType, std::uint8_t, QVX_MATERIALX_CLIENT_GEOMETRY_TYPE)
#undef QVX_MATERIALX_CLIENT_GEOMETRY_TYPE
using enum TMaterialXClientGeometryType;

#define QVX_MATERIALX_CLIENT_COORDINATE_AXIS(X) X(mxccaXAxis) X(mxccaYAxis) X(mxccaZAxis)
QVX_ENUM(TMaterialXClientCoordinateAxis, std::uint8_t, QVX_MATERIALX_CLIENT_COORDINATE_AXIS)
#undef QVX_MATERIALX_CLIENT_COORDINATE_AXIS
using enum TMaterialXClientCoordinateAxis;

}  // namespace qvx
