// What the drawing layer may use, worked out from the driver's facts (a table
// of drivers), the capability report, the render settings' fallbacks and their
// registry values, the driver probed only when a mode is first read, and the
// facts of this machine's Mesa.
#include "visualization/core/OpenGLSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/gl/GLProbe.h"
#include "platform/os/Registry.h"
#include "tests/support/ScopedOpenGLSupport.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/OpenGLRenderSettings.h"

namespace qvx {
namespace opengl_support_test {

using enum TAAModes;

// The names are joined by single blanks in the order ForEach visits them, so a comparison with
// "Off 2x 4x" checks the order of the modes as well as which are in the set.
std::string Modes(TAAModesSet ASet) {
  std::string names;
  ASet.ForEach([&](TAAModes AMode) { names += (names.empty() ? "" : " ") + AAModeName(AMode); });
  return names;
}

TEST(OpenGLSupportTest, CapabilitiesFollowFromTheDriversFacts) {
  struct TCase {
    const char* Driver;
    TGLDriverFacts Facts;
    bool VBO, VBOViaARB, Shading, FBO, FBOMultiSample;
    std::string AA;
  };
  // The other drivers in the table, except the one without a context, are copies of this one with
  // a few facts changed, so a row's difference from the Mesa row comes from those facts alone.
  TGLDriverFacts mesa = test::MesaLikeFacts();
  TGLDriverFacts nvidia = mesa;
  nvidia.MaxSamples = 16;
  nvidia.Extensions.insert({"GL_NV_multisample_filter_hint", "GL_NV_framebuffer_multisample_coverage"});
  TGLDriverFacts eightNoCoverage = mesa;
  eightNoCoverage.MaxSamples = 8;
  // The filter hint without the coverage extension gives 2q and 4q but no 8q, although eight
  // samples are there; the row with both extensions gets 8q.
  eightNoCoverage.Extensions.insert("GL_NV_multisample_filter_hint");
  TGLDriverFacts old = mesa;  // an OpenGL 1.4 driver with the ARB buffers and shader objects only
  old.MajorVersion = 1;
  old.MinorVersion = 4;
  // HasGenBuffersARB keeps the value copied from Mesa, which is why this row still expects vertex
  // buffers, now through the ARB functions.
  old.HasGenBuffers = old.HasCreateShader = false;
  // The assignment replaces the whole set, so the frame buffer extensions copied from Mesa are
  // gone. That takes away FBO and, with it, every mode but Off.
  old.Extensions = {"GL_ARB_vertex_buffer_object", "GL_ARB_vertex_shader", "GL_ARB_fragment_shader",
                    "GL_ARB_shader_objects", "GL_ARB_shading_language_100"};
  TGLDriverFacts noBlit = mesa;
  // Without blitting, plain frame buffers remain but multisampled ones do not. The supported modes
  // shrink to Off although MaxSamples is unchanged.
  noBlit.Extensions.erase("GL_EXT_framebuffer_blit");
  const TCase cases[] = {
      {"Mesa", mesa, true, false, true, true, true, "Off 2x 4x"},
      {"16 samples with the NV extensions", nvidia, true, false, true, true, true, "Off 2x 2q 4x 4q 8x 8q 16x 16q"},
      {"8 samples, filter hint only", eightNoCoverage, true, false, true, true, true, "Off 2x 2q 4x 4q 8x"},
      {"OpenGL 1.4 with ARB extensions", old, true, true, false, false, false, "Off"},
      {"frame buffers without blitting", noBlit, true, false, true, true, false, "Off"},
      {"no context", test::NoDriverFacts(), false, false, false, false, false, "Off"},
  };
  for (const TCase& c : cases) {
    const TOpenGLSupport support(c.Facts);
    EXPECT_EQ(support.SupportVBO(), c.VBO) << c.Driver;
    EXPECT_EQ(support.VBOViaARB(), c.VBOViaARB) << c.Driver;
    EXPECT_EQ(support.SupportShading(), c.Shading) << c.Driver;
    EXPECT_EQ(support.SupportFBO(), c.FBO) << c.Driver;
    EXPECT_EQ(support.FBOMultiSample(), c.FBOMultiSample) << c.Driver;
    EXPECT_EQ(Modes(support.SupportedAA()), c.AA) << c.Driver;
  }
  // The table expects SupportShading to be false for these same facts: ARB shader objects are
  // reported under their own flag and do not count as shading support.
  EXPECT_TRUE(TOpenGLSupport(old).ShadingSupportViaARB());
}

TEST(OpenGLSupportTest, TheReportListsTwelveLinesWithTheDriversMaxima) {
  const TOpenGLSupport support(test::MesaLikeFacts());
  // The text is compared exactly: two blanks between name and value, three after AAModes, and a
  // line break between lines but none after the last.
  EXPECT_EQ(support.GetOpenGlSupportList(),
            "SupportVBO  True\r\nVBOViaARB  False\r\nMaxElements  3000\r\nMaxIndices  3000\r\nMultiSample  True\r\n"
            "NVMultiSample  False\r\nNVMultiSampleCoverage  False\r\nShadingSupport  True\r\n"
            "ShadingSupportViaARB  True\r\nFBOSupport  True\r\nFBOMultiSample  True\r\nAAModes   Off 2x 4x");
  TGLDriverFacts noBuffers = test::MesaLikeFacts();
  // Both flags have to go, since the ARB function alone is enough for vertex buffers. The maxima
  // are then reported as 0, although the facts still hold the values that gave 3000 above.
  noBuffers.HasGenBuffers = noBuffers.HasGenBuffersARB = false;
  const std::string report = TOpenGLSupport(noBuffers).GetOpenGlSupportList();
  EXPECT_NE(report.find("SupportVBO  False\r\nVBOViaARB  False\r\nMaxElements  0\r\nMaxIndices  0"), std::string::npos);
}

TEST(OpenGLRenderSettingsTest, ModesFallBackToWhatTheDriverSupports) {
  // Settings read the registry while they are being made, so the scoped registry has to exist
  // before the first of them.
  test::ScopedRegistry registry;
  TGLDriverFacts noShaders = test::MesaLikeFacts();
  noShaders.HasCreateShader = noShaders.HasCreateShaderObjectARB = false;
  TGLDriverFacts nothing = noShaders;
  nothing.HasGenBuffers = nothing.HasGenBuffersARB = false;
  TGLDriverFacts filterHint = test::MesaLikeFacts();
  filterHint.Extensions.insert("GL_NV_multisample_filter_hint");
  struct TCase {
    const char* Driver;
    TGLDriverFacts Facts;
    // First what is asked, then what must come out on this driver.
    std::int32_t AskedMode, Mode;
    TAAModes AskedAA, AA;
  };
  // Mode 6 needs shaders and falls to 5; mode 5 needs vertex buffers and falls to 3. With four
  // samples aa16x ends at aa4x, or at aa4q when the filter hint is there; aa2q without the hint
  // becomes aa2x.
  const TCase cases[] = {
      {"Mesa", test::MesaLikeFacts(), 6, 6, aa8q, aa4x},
      {"buffers, no shaders", noShaders, 6, 5, aa16x, aa4x},
      {"neither", nothing, 6, 3, aa2q, aa2x},
      {"filter hint, 4 samples", filterHint, 5, 5, aa16x, aa4q},
      {"no driver", test::NoDriverFacts(), 5, 3, aa4x, aaNone},
  };
  for (const TCase& c : cases) {
    // Each row puts its own driver in place before the settings are made, and it outlives them
    // because it is declared first.
    test::ScopedOpenGLSupport gl(c.Facts);
    TOpenGLRenderSettings settings;
    settings.SetHardwareMode(c.AskedMode);
    EXPECT_EQ(settings.HardwareMode(), c.Mode) << c.Driver;
    // The mark is cleared so that only the next call can set it. In the Mesa row aa8q ends at
    // aa4x, the mode already in use, and still counts as a change, because the mode asked is what
    // gets compared, not the reduced one.
    settings.SetAAChanged(false);
    settings.SetAAMode(c.AskedAA);
    EXPECT_EQ(settings.AAMode(), c.AA) << c.Driver;
    EXPECT_TRUE(settings.AAChanged()) << c.Driver;
  }
  // aa8q without coverage sampling but with 8 samples gives aa8x.
  TGLDriverFacts eight = test::MesaLikeFacts();
  eight.MaxSamples = 8;
  test::ScopedOpenGLSupport gl(eight);
  TOpenGLRenderSettings settings;
  settings.SetAAMode(aa8q);
  EXPECT_EQ(settings.AAMode(), aa8x);
  // The default asks for mode 5 and aa4x.
  EXPECT_EQ(settings.HardwareMode(), 5);
  // A new object is needed here, as the one above has been asked for aa8q.
  EXPECT_EQ(TOpenGLRenderSettings().AAMode(), aa4x);
}

TEST(OpenGLRenderSettingsTest, RegistryValuesAreReadWithinTheirRangesAndWrittenBack) {
  test::ScopedRegistry registry;
  test::ScopedOpenGLSupport gl(test::NoDriverFacts());
  {
    TOpenGLRenderSettings settings;
    EXPECT_FALSE(settings.ReadFromRegistry());  // no key yet
    settings.SetSymbolSize(0.02);
    settings.SetFontSize(4.5);
    settings.SetDiffuseFactor(0.35);
    // This creates the key that the read above did not find. The values chosen differ from the
    // defaults, 3.0 for the font size and 0.2 for the diffuse factor, so a value that is not read
    // back shows.
    settings.WriteToRegistry();
  }
  TRegistry key;
  ASSERT_TRUE(key.OpenKey(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(), false));
  // UsePixelBuffer is read but not written, so the test stores it by hand below.
  EXPECT_FALSE(key.ValueExists("UsePixelBuffer"));
  key.WriteInteger("AAMode", 3);
  key.WriteInteger("UsePixelBuffer", 1);
  struct TCase {
    // Read is the result of both steps, range first and fallback second. Without a driver a stored
    // 7 becomes 6 and then 3, while 0 and -4 become 1 and 2 stays as it is.
    std::int32_t Stored, Read;
  };
  // A mode outside 1 … 6 is taken as the nearest; 6 and 5 fall back without shaders or buffers.
  for (const TCase& c : {TCase{0, 1}, TCase{-4, 1}, TCase{7, 3}, TCase{6, 3}, TCase{2, 2}}) {
    key.WriteInteger("HardwareMode", c.Stored);
    TOpenGLRenderSettings settings;
    EXPECT_EQ(settings.HardwareMode(), c.Read) << c.Stored;
    EXPECT_EQ(settings.AAMode(), aaNone);
    // The stored 3 was reduced to aaNone, yet a mode taken from the registry leaves the mark
    // clear. Defaults used for want of a key do set it, as the test of the change mark shows.
    EXPECT_FALSE(settings.AAChanged());
    EXPECT_TRUE(settings.UsePixelBuffer());
    EXPECT_EQ(settings.SymbolSize(), 0.02);
    EXPECT_EQ(settings.FontSize(), 4.5);
    EXPECT_EQ(settings.DiffuseFactor(), 0.35);
  }
  // A value of the wrong type ends the reading: what was read stays, the rest keeps its default.
  key.WriteString("FontSize", "large");
  TOpenGLRenderSettings settings;
  // The constructor has already met the bad value without raising; reading again reports it as
  // false.
  EXPECT_FALSE(settings.ReadFromRegistry());
  EXPECT_EQ(settings.SymbolSize(), 0.02);
  EXPECT_EQ(settings.FontSize(), 3.0);
  // The registry still holds 0.35, but DiffuseFactor comes after FontSize in the reading order and
  // is not reached.
  EXPECT_EQ(settings.DiffuseFactor(), 0.2);
  // Assign copies all but UsePixelBuffer, without reducing the modes.
  TOpenGLRenderSettings copy;
  copy.SetUsePixelBuffer(false);
  settings.SetQuality(TRenderQuality::rqBetter);
  settings.SetFontScale(2);
  copy.Assign(&settings);
  EXPECT_EQ(copy.Quality(), TRenderQuality::rqBetter);
  EXPECT_EQ(copy.FontScale(), 2);
  EXPECT_FALSE(copy.UsePixelBuffer());
  // A null source is accepted and changes nothing.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.FontScale(), 2);
}

// Shaders missing and multisampled frame buffers of two samples: mode 6 gives
// 5, anti-aliasing goes up to aa2x.
TGLDriverFacts TwoSamplesNoShaders() {
  TGLDriverFacts facts = test::MesaLikeFacts();
  // Either function would count as shader support here, so both are taken away.
  facts.HasCreateShader = facts.HasCreateShaderObjectARB = false;
  facts.MaxSamples = 2;
  return facts;
}

TEST(OpenGLRenderSettingsTest, TheDriverIsProbedOnlyWhenAModeIsFirstReadAndThenOnce) {
  test::ScopedRegistry registry;
  {
    TRegistry key;
    // The values have to be stored before any settings are made, because the constructor is what
    // reads them.
    ASSERT_TRUE(key.OpenKey(TGlobalGUIDefinitionsRegistry::GetViewSettingsKey(), true));
    key.WriteInteger("HardwareMode", 6);
    key.WriteInteger("AAMode", Ord(aa8x));
    key.WriteFloat("SymbolSize", 0.03);
  }
  test::ScopedGLDriverProbe probe(TwoSamplesNoShaders());
  TOpenGLRenderSettings settings;
  // Everything but the modes is there without the driver, also a copy and new modes asked.
  EXPECT_EQ(settings.SymbolSize(), 0.03);
  EXPECT_EQ(settings.FontSize(), 3.0);
  EXPECT_EQ(settings.Quality(), TRenderQuality::rqNormal);
  EXPECT_FALSE(settings.UsePixelBuffer());
  TOpenGLRenderSettings copy;
  copy.Assign(&settings);
  settings.SetHardwareMode(6);
  settings.SetAAMode(aa16x);
  // Reading other values, copying and asking for modes have all happened by now. Setters and
  // Assign therefore just keep the mode asked and leave its reduction to the first read.
  EXPECT_EQ(probe.Probes(), 0);
  // The first read probes; the copy holds the source's modes as they were asked.
  EXPECT_EQ(copy.HardwareMode(), 5);
  EXPECT_EQ(probe.Probes(), 1);
  EXPECT_EQ(copy.AAMode(), aa2x);
  // The copy was taken before aa16x was asked, so it holds the stored aa8x and the clear mark that
  // goes with it.
  EXPECT_FALSE(copy.AAChanged());
  EXPECT_EQ(settings.HardwareMode(), 5);
  EXPECT_EQ(settings.AAMode(), aa2x);
  // aa16x differs from aa2x, the mode the stored aa8x stands for on this driver, so asking for it
  // counts as a change even though it reduces to the same mode.
  EXPECT_TRUE(settings.AAChanged());
  // Once reduced, modes asked again are reduced without another probe.
  settings.SetHardwareMode(4);
  EXPECT_EQ(settings.HardwareMode(), 4);
  // New settings read the stored 6 and reduce it to 5 with the facts already probed: these are
  // shared by all settings objects, not held in each.
  EXPECT_EQ(TOpenGLRenderSettings().HardwareMode(), 5);
  EXPECT_EQ(probe.Probes(), 1);
}

TEST(OpenGLRenderSettingsTest, TheAntiAliasingChangeMarkIsAsIfEachModeWereReducedWhenAsked) {
  test::ScopedRegistry registry;  // no view settings: the defaults, aa4x asked
  test::ScopedGLDriverProbe probe(TwoSamplesNoShaders());
  // Each step asks a mode; kClear clears the mark, kRead reads the mode between.
  constexpr int kClear = -1, kRead = -2;
  struct TCase {
    const char* Name;
    std::vector<int> Steps;
    TAAModes Mode;
    bool Changed;
  };
  // The mark must not depend on when the driver is probed. After aa8x and a clear, asking for aa2x
  // is no change, since aa8x already meant aa2x here. Going to aaNone and back stays marked,
  // because returning does not clear the mark.
  const TCase cases[] = {
      {"made: aa4x reduced", {}, aa2x, true},
      {"the mode in use asked again", {kClear, Ord(aa2x)}, aa2x, false},
      {"an unsupported mode asked again", {kClear, Ord(aa4x)}, aa2x, true},
      {"off, then back to the mode in use", {kClear, Ord(aaNone), Ord(aa2x)}, aa2x, true},
      {"a reduced mode, then what it reduces to", {Ord(aa8x), kClear, Ord(aa2x)}, aa2x, false},
      {"read between", {kClear, kRead, Ord(aa4x), kClear, Ord(aa2x)}, aa2x, false},
      {"read, then off", {kRead, kClear, Ord(aaNone)}, aaNone, true},
      {"cleared last", {Ord(aa16x), Ord(aaNone), kClear}, aaNone, false},
  };
  for (const TCase& c : cases) {
    TOpenGLRenderSettings settings;
    for (const int step : c.Steps) {
      if (step == kClear) settings.SetAAChanged(false);
      else if (step == kRead) (void)settings.AAMode();
      else settings.SetAAMode(static_cast<TAAModes>(step));
    }
    EXPECT_EQ(settings.AAMode(), c.Mode) << c.Name;
    EXPECT_EQ(settings.AAChanged(), c.Changed) << c.Name;
  }
}

TEST(OpenGLRenderSettingsTest, ThreadsReadingModesFirstAtOnceProbeOnceAndAgree) {
  test::ScopedRegistry registry;
  test::ScopedGLDriverProbe probe(TwoSamplesNoShaders());
  // The threads race on two paths at once: the modes of this one shared object, and a new object
  // that each of them makes for itself.
  TOpenGLRenderSettings shared;
  shared.SetHardwareMode(6);
  std::vector<std::int32_t> modes(8);
  std::vector<TAAModes> aa(8);
  {
    // Each jthread joins when the vector is destroyed at the end of the block, so all results are
    // written before they are compared.
    std::vector<std::jthread> readers;
    for (std::size_t i = 0; i < modes.size(); ++i)
      readers.emplace_back([&, i] {
        // Each thread writes only the elements at its own index, and the vectors were sized
        // beforehand, so the results need no lock.
        modes[i] = shared.HardwareMode();
        aa[i] = TOpenGLRenderSettings().AAMode();
      });
  }
  EXPECT_EQ(probe.Probes(), 1);
  EXPECT_EQ(modes, std::vector<std::int32_t>(8, 5));
  EXPECT_EQ(aa, std::vector<TAAModes>(8, aa2x));
}

TEST(OpenGLSupportTest, MesaWithoutAWindowSystemHasFrameBuffersAndFourSamples) {
  // This test asks the real driver instead of a made-up table, so it depends on the machine having
  // a Mesa that can create a context.
  const TGLDriverFacts facts = ProbeGLDriver();
  // Without a context the checks below would all be pointless, so the test stops here and shows
  // the probe's own error text.
  ASSERT_TRUE(facts.ContextCreated) << facts.Error;
  const TOpenGLSupport support(facts);
  EXPECT_TRUE(support.SupportFBO());
  EXPECT_TRUE(support.FBOMultiSample());
  EXPECT_TRUE(support.SupportedAA().Contains(aa4x));
  // Four samples give aa4x, but aa4q would also need the NV filter hint.
  EXPECT_FALSE(support.SupportedAA().Contains(aa4q));
  // Vertex buffers count although Mesa's recommended maxima are small.
  EXPECT_TRUE(support.SupportVBO());
  EXPECT_TRUE(support.SupportShading());
  EXPECT_EQ(support.MaxElements(), facts.MaxElementsVertices);
}

}  // namespace opengl_support_test
}  // namespace qvx
