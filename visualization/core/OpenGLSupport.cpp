/*
 * Turns the facts probed from the driver into capability flags and a set of anti-aliasing modes,
 * and shares one such result across the process. GetOpenGLSupport builds it on first use, from the
 * installed probe or else ProbeGLDriver, and later calls answer the same object. The two setters
 * swap in a replacement and hand back the former one. One mutex guards both the shared result and
 * the probe.
 */
#include "visualization/core/OpenGLSupport.h"

#include <array>
#include <mutex>

#include "platform/gl/GLProbe.h"

namespace qvx {

namespace opengl_support {

// Indexed by the mode's ordinal, so the names must keep the order of TAAModes.
constexpr std::array<const char*, EnumCount<TAAModes>()> kAAModeNames = {"Off", "2x", "2q",  "4x", "4q",
                                                                         "8x",  "8q", "16x", "16q"};
// The modes probed, most samples first, with their sample counts.
struct TSampledMode {
  std::int32_t Samples;
  TAAModes Mode;
};
constexpr TSampledMode kSampledModes[] = {
    {16, TAAModes::aa16x}, {8, TAAModes::aa8x}, {4, TAAModes::aa4x}, {2, TAAModes::aa2x}};

const char* Boolean(bool AValue) { return AValue ? "True" : "False"; }

// The statics inside these functions are made on first use, so they are ready even for callers
// that run during static initialisation.
std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

std::unique_ptr<TOpenGLSupport>& Installed() {
  static std::unique_ptr<TOpenGLSupport> support;
  return support;
}

TGLDriverProbe& Probe() {
  static TGLDriverProbe probe;
  return probe;
}

}  // namespace opengl_support

std::string AAModeName(TAAModes AMode) { return opengl_support::kAAModeNames[Ord(AMode)]; }

TOpenGLSupport::TOpenGLSupport(const TGLDriverFacts& AFacts) : FFacts(AFacts) {
  // Without a context no further fact is looked at, and the capabilities keep their initial
  // values.
  if (!AFacts.ContextCreated) return;
  const auto has = [&](const char* AName) { return AFacts.HasExtension(AName); };

  FSupportVBO = AFacts.HasGenBuffers || AFacts.HasGenBuffersARB;
  // The ARB route is taken only when the core entry point is missing.
  FVBOViaARB = !AFacts.HasGenBuffers && AFacts.HasGenBuffersARB && has("GL_ARB_vertex_buffer_object");
  if (FSupportVBO) {
    FMaxElements = AFacts.MaxElementsVertices;
    FMaxIndices = AFacts.MaxElementsIndices;
  }

  const bool shaderExtensions = has("GL_ARB_vertex_shader") && has("GL_ARB_fragment_shader") &&
                                has("GL_ARB_shader_objects") && has("GL_ARB_shading_language_100");
  // The core route also needs version 2.0; the ARB route below does not, and both flags can be set
  // together.
  FShadingSupport = AFacts.HasCreateShader && shaderExtensions && AFacts.VersionAtLeast(2, 0);
  FShadingSupportViaARB = AFacts.HasCreateShaderObjectARB && shaderExtensions;

  FFBOSupport = has("GL_ARB_framebuffer_object") || has("GL_EXT_framebuffer_object");
  FFBOMultiSample = has("GL_EXT_framebuffer_multisample") && has("GL_EXT_framebuffer_blit");
  FNVMultiSampleCoverage = FFBOMultiSample && has("GL_NV_framebuffer_multisample_coverage");

  // Views draw anti-aliased into multisampled frame buffers: the modes follow
  // from the samples such a buffer can have.
  FMultiSample = FFBOMultiSample && AFacts.MaxSamples >= 2;
  FNVMultiSample = has("GL_NV_multisample_filter_hint");
  if (!FFBOSupport || !FMultiSample) return;
  // A MaxSamples of 8 skips aa16x and includes aa8x, aa4x and aa2x.
  for (const auto& [samples, mode] : opengl_support::kSampledModes)
    if (samples <= AFacts.MaxSamples) FSupportedAA.Include(mode);
  using enum TAAModes;
  // Each q mode needs its plain mode as well as the extension. With 8 samples and both extensions
  // the set gains aa2q, aa4q and aa8q, but not aa16q.
  if (FNVMultiSample) {
    if (FSupportedAA.Contains(aa2x)) FSupportedAA.Include(aa2q);
    if (FSupportedAA.Contains(aa4x)) FSupportedAA.Include(aa4q);
  }
  if (FNVMultiSampleCoverage) {
    if (FSupportedAA.Contains(aa8x)) FSupportedAA.Include(aa8q);
    if (FSupportedAA.Contains(aa16x)) FSupportedAA.Include(aa16q);
  }
}

std::string TOpenGLSupport::GetOpenGlSupportList() const {
  using opengl_support::Boolean;
  std::string modes;
  FSupportedAA.ForEach([&](TAAModes AMode) { modes += " " + AAModeName(AMode); });
  const std::string lines[] = {
      std::string("SupportVBO  ") + Boolean(FSupportVBO),
      std::string("VBOViaARB  ") + Boolean(FVBOViaARB),
      "MaxElements  " + std::to_string(FMaxElements),
      "MaxIndices  " + std::to_string(FMaxIndices),
      std::string("MultiSample  ") + Boolean(FMultiSample),
      std::string("NVMultiSample  ") + Boolean(FNVMultiSample),
      std::string("NVMultiSampleCoverage  ") + Boolean(FNVMultiSampleCoverage),
      std::string("ShadingSupport  ") + Boolean(FShadingSupport),
      std::string("ShadingSupportViaARB  ") + Boolean(FShadingSupportViaARB),
      std::string("FBOSupport  ") + Boolean(FFBOSupport),
      std::string("FBOMultiSample  ") + Boolean(FFBOMultiSample),
      "AAModes  " + modes,
  };
  std::string report;
  // The break goes before each line but the first, so the report has none at its end.
  for (const std::string& line : lines) report += (report.empty() ? "" : "\r\n") + line;
  return report;
}

const TOpenGLSupport& GetOpenGLSupport() {
  // Held through the probe, so threads arriving together wait and share one result. The mutex is
  // not recursive: a probe must not call back into this function or the setters.
  std::lock_guard lock(opengl_support::Guard());
  std::unique_ptr<TOpenGLSupport>& support = opengl_support::Installed();
  if (!support) {
    const TGLDriverProbe& probe = opengl_support::Probe();
    support = std::make_unique<TOpenGLSupport>(probe ? probe() : ProbeGLDriver());
  }
  return *support;
}

// The caller now owns the former object, and references to it last only as long as the caller
// keeps it. Passing null makes the next GetOpenGLSupport probe again.
std::unique_ptr<TOpenGLSupport> SetOpenGLSupport(std::unique_ptr<TOpenGLSupport> ASupport) {
  std::lock_guard lock(opengl_support::Guard());
  std::swap(opengl_support::Installed(), ASupport);
  return ASupport;
}

// Takes effect at the next build only: a result already installed stays. An empty probe brings
// back ProbeGLDriver.
TGLDriverProbe SetGLDriverProbe(TGLDriverProbe AProbe) {
  std::lock_guard lock(opengl_support::Guard());
  std::swap(opengl_support::Probe(), AProbe);
  return AProbe;
}

}  // namespace qvx
