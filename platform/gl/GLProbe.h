// Reads the facts of the machine's OpenGL driver in a compatibility-profile
// context that EGL makes without any window system (Mesa's surfaceless
// platform; with LIBGL_ALWAYS_SOFTWARE=1 its software renderer). The context
// lives only for the reading. Never raises: a driver that gives no context is
// reported with ContextCreated false and the reason in Error.
#pragma once

#include "platform/gl/GLDriverFacts.h"

namespace qvx {

TGLDriverFacts ProbeGLDriver();

}  // namespace qvx
