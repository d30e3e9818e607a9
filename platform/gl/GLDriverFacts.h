// What the OpenGL driver says about itself, read once in a compatibility
// context: version, extensions, the entry points the drawing code may call and
// a few limits. The capabilities the program uses follow from these facts
// alone, so they can be worked out for any driver, also one a test describes.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace qvx {

struct TGLDriverFacts {
  // False when no context could be made; Error then says why and nothing else is known.
  bool ContextCreated = false;
  std::string Error;
  std::string Vendor;
  std::string Renderer;
  std::string VersionText;
  std::int32_t MajorVersion = 0;
  std::int32_t MinorVersion = 0;
  std::set<std::string> Extensions;
  // Entry points the driver offers: the core ones of buffers (1.5) and shaders
  // (2.0), and their ARB forms.
  bool HasGenBuffers = false;
  bool HasGenBuffersARB = false;
  bool HasCreateShader = false;
  bool HasCreateShaderObjectARB = false;
  // GL_MAX_SAMPLES (0 without multisampled frame buffers) and the recommended
  // maxima of vertices and indices of one indexed draw.
  std::int32_t MaxSamples = 0;
  std::int32_t MaxElementsVertices = 0;
  std::int32_t MaxElementsIndices = 0;

  bool HasExtension(const std::string& AName) const { return Extensions.count(AName) != 0; }
  // At least version AMajor.AMinor.
  bool VersionAtLeast(std::int32_t AMajor, std::int32_t AMinor) const {
    return MajorVersion > AMajor || (MajorVersion == AMajor && MinorVersion >= AMinor);
  }
};

}  // namespace qvx
