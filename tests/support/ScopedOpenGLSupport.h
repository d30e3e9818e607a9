// Puts driver capabilities made from given facts in place of the process's
// (probed) ones for the life of the guard, so render settings never depend on
// the machine's driver; the previous ones come back afterwards.
//
//   ScopedOpenGLSupport gl(MesaLikeFacts());          // FBOs, 4 samples, no NV extensions
//   TGLDriverFacts old = MesaLikeFacts(); old.HasGenBuffers = false; ...
//
// ScopedGLDriverProbe counts the driver probes instead: it forgets the
// capabilities made so far, so that the next GetOpenGLSupport probes, through
// a probe that answers given facts (or the machine's driver's) and counts.
//
//   ScopedGLDriverProbe probe;                          // the machine's driver, counted
//   ... open a project ...
//   EXPECT_EQ(probe.Probes(), 0);
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/gl/GLDriverFacts.h"
#include "platform/gl/GLProbe.h"
#include "visualization/core/OpenGLSupport.h"

namespace qvx::test {

// What Mesa's software renderer reports (4.5 compatibility, frame buffers with
// 4 samples, shaders, vertex buffers with its maxima of 3000, no NV extensions).
inline TGLDriverFacts MesaLikeFacts() {
  TGLDriverFacts facts;
  facts.ContextCreated = true;
  facts.VersionText = "4.5 (Compatibility Profile) Mesa 22.3.6";
  facts.MajorVersion = 4;
  facts.MinorVersion = 5;
  facts.Extensions = {"GL_ARB_vertex_buffer_object", "GL_ARB_vertex_shader",           "GL_ARB_fragment_shader",
                      "GL_ARB_shader_objects",       "GL_ARB_shading_language_100",    "GL_ARB_framebuffer_object",
                      "GL_EXT_framebuffer_object",   "GL_EXT_framebuffer_multisample", "GL_EXT_framebuffer_blit"};
  facts.HasGenBuffers = facts.HasGenBuffersARB = true;
  facts.HasCreateShader = facts.HasCreateShaderObjectARB = true;
  facts.MaxSamples = 4;
  facts.MaxElementsVertices = facts.MaxElementsIndices = 3000;
  return facts;
}

// A driver that gave no context.
inline TGLDriverFacts NoDriverFacts() {
  TGLDriverFacts facts;
  facts.Error = "no EGL display";
  return facts;
}

class ScopedOpenGLSupport {
public:
  explicit ScopedOpenGLSupport(const TGLDriverFacts& AFacts)
      : FPrevious(SetOpenGLSupport(std::make_unique<TOpenGLSupport>(AFacts))) {}
  ~ScopedOpenGLSupport() { SetOpenGLSupport(std::move(FPrevious)); }
  ScopedOpenGLSupport(const ScopedOpenGLSupport&) = delete;
  ScopedOpenGLSupport& operator=(const ScopedOpenGLSupport&) = delete;

private:
  std::unique_ptr<TOpenGLSupport> FPrevious;
};

class ScopedGLDriverProbe {
public:
  explicit ScopedGLDriverProbe(std::optional<TGLDriverFacts> AFacts = std::nullopt)
      : FPreviousProbe(SetGLDriverProbe([probes = FProbes, facts = std::move(AFacts)] {
          ++*probes;
          return facts ? *facts : ProbeGLDriver();
        })),
        FPreviousSupport(SetOpenGLSupport(nullptr)) {}
  ~ScopedGLDriverProbe() {
    SetOpenGLSupport(std::move(FPreviousSupport));
    SetGLDriverProbe(std::move(FPreviousProbe));
  }
  ScopedGLDriverProbe(const ScopedGLDriverProbe&) = delete;
  ScopedGLDriverProbe& operator=(const ScopedGLDriverProbe&) = delete;

  // How often the driver was probed since the guard was made.
  int Probes() const { return FProbes->load(); }

private:
  std::shared_ptr<std::atomic<int>> FProbes = std::make_shared<std::atomic<int>>(0);
  TGLDriverProbe FPreviousProbe;
  std::unique_ptr<TOpenGLSupport> FPreviousSupport;
};

}  // namespace qvx::test
