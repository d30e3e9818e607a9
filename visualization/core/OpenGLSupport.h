// What the machine's OpenGL driver can do, found out once per process: vertex
// buffer objects, shaders, frame buffer objects, multisampling and which
// anti-aliasing modes can really be had. The capabilities follow from the
// driver's facts (platform/gl) alone; the process-wide instance probes the
// driver on first use, tests install one made from facts of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gl/GLDriverFacts.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

// Anti-aliasing: off, 2 to 16 samples, and the driver's higher-quality (q) variants.
#define QVX_AA_MODES(X) X(aaNone) X(aa2x) X(aa2q) X(aa4x) X(aa4q) X(aa8x) X(aa8q) X(aa16x) X(aa16q)
QVX_ENUM(TAAModes, std::uint8_t, QVX_AA_MODES)
#undef QVX_AA_MODES
using TAAModesSet = EnumSet<TAAModes>;

// "Off", "2x", "2q" … "16q", as the capability report names the modes.
std::string AAModeName(TAAModes AMode);

class TOpenGLSupport : public TObject {
public:
  // Works the capabilities out of the facts. Vertex buffers count whenever the
  // driver has them: its recommended maxima per draw are hints (Mesa reports
  // 3000), so they are only reported.
  explicit TOpenGLSupport(const TGLDriverFacts& AFacts);
  std::string ClassName() const override { return "TOpenGLSupport"; }

  // Twelve lines "label  value" joined by CR LF: the switches as True or False,
  // the two maxima as numbers, and the supported modes, each after a blank.
  std::string GetOpenGlSupportList() const;

  bool SupportVBO() const { return FSupportVBO; }
  bool VBOViaARB() const { return FVBOViaARB; }
  bool NVMultiSample() const { return FNVMultiSample; }
  bool MultiSample() const { return FMultiSample; }
  bool NVMultiSampleCoverage() const { return FNVMultiSampleCoverage; }
  bool SupportShading() const { return FShadingSupport; }
  bool ShadingSupportViaARB() const { return FShadingSupportViaARB; }
  bool SupportFBO() const { return FFBOSupport; }
  bool FBOMultiSample() const { return FFBOMultiSample; }
  // Always holds aaNone.
  TAAModesSet SupportedAA() const { return FSupportedAA; }
  std::int32_t MaxElements() const { return FMaxElements; }
  std::int32_t MaxIndices() const { return FMaxIndices; }
  const TGLDriverFacts& Facts() const { return FFacts; }

private:
  TGLDriverFacts FFacts;
  bool FSupportVBO = false;
  bool FVBOViaARB = false;
  bool FNVMultiSample = false;
  bool FMultiSample = false;
  bool FNVMultiSampleCoverage = false;
  bool FShadingSupport = false;
  bool FShadingSupportViaARB = false;
  bool FFBOSupport = false;
  bool FFBOMultiSample = false;
  TAAModesSet FSupportedAA{TAAModes::aaNone};
  std::int32_t FMaxElements = 0;
  std::int32_t FMaxIndices = 0;
};

// The process-wide capabilities: the driver is probed on the first call (once,
// also when several threads ask at the same time).
const TOpenGLSupport& GetOpenGLSupport();
// Installs capabilities in place of the probed ones (null: probe again on the
// next call); returns the previous ones.
std::unique_ptr<TOpenGLSupport> SetOpenGLSupport(std::unique_ptr<TOpenGLSupport> ASupport);

// What GetOpenGLSupport calls to learn the driver's facts: the machine's
// driver (ProbeGLDriver) unless one is installed. Installing one (null: the
// machine's again) returns the previous one and leaves capabilities already
// made as they are.
using TGLDriverProbe = std::function<TGLDriverFacts()>;
TGLDriverProbe SetGLDriverProbe(TGLDriverProbe AProbe);

}  // namespace qvx
