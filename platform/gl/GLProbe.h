// Reads the facts of the machine's OpenGL driver in a compatibility-profile
// context that EGL makes without any window system (Mesa's surfaceless
// platform; with LIBGL_ALWAYS_SOFTWARE=1 its software renderer). The context
// lives only for the reading. Never raises: a driver that gives no context is
// reported with ContextCreated false and the reason in Error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gl/GLDriverFacts.h"

namespace qvx {

TGLDriverFacts ProbeGLDriver();

// The version of the context current on this thread ("4.5 (Compatibility
// Profile) Mesa 22.3.6" gives 4 and 5); false, and 0.0, without a current
// context.
bool ReadCurrentGLVersion(std::int32_t& AMajor, std::int32_t& AMinor);
// The GL_VERSION text of the context current on this thread; empty without one
// (the version reader a material-point renderer wrapper is given).
std::string ReadCurrentGLVersionText();
// The leading "major.minor" of a GL_VERSION text; 0 where a number is missing.
void ParseGLVersion(std::string_view AText, std::int32_t& AMajor, std::int32_t& AMinor);

}  // namespace qvx
