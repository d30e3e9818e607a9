// The choices that soil and structural materials share: how Rayleigh damping
// is entered, and the geometry of the product the materials are used in (as
// the derived "ClientGeometry" shows it). Stored by ordinal.
#pragma once

#include "materials/framework/classes/MaterialXEnumerationStrings.h"

namespace qvx {

// Direct: α and β typed; SDOF equivalent: two target damping ratios at two
// frequencies typed, α and β computed from them.
#define QVX_MXCOMMON_RAYLEIGH_DAMPING_INPUT_METHOD(X) \
  X(mxcrdimDirect, "Direct")                          \
  X(mxcrdimSDOFEquivalent, "SDOF equivalent")
QVX_MX_ENUM(TMXCommon_RayleighDampingInputMethod, QVX_MXCOMMON_RAYLEIGH_DAMPING_INPUT_METHOD)
#undef QVX_MXCOMMON_RAYLEIGH_DAMPING_INPUT_METHOD
using enum TMXCommon_RayleighDampingInputMethod;

#define QVX_MXCOMMON_CLIENT_GEOMETRY(X) X(mxccgNone, "None") X(mxccg2D, "2D") X(mxccg3D, "3D")
QVX_MX_ENUM(TMXCommon_ClientGeometry, QVX_MXCOMMON_CLIENT_GEOMETRY)
#undef QVX_MXCOMMON_CLIENT_GEOMETRY
using enum TMXCommon_ClientGeometry;

}  // namespace qvx
