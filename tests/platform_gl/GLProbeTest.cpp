// The driver probe on this machine's Mesa (software renderer, no window
// system): it makes a compatibility context and reads what the drawing code
// relies on.
#include "platform/gl/GLProbe.h"

#include <gtest/gtest.h>

namespace qvx {
namespace gl_probe_test {

TEST(GLProbeTest, ReadsACompatibilityContextOnMesaWithoutAWindowSystem) {
  const TGLDriverFacts facts = ProbeGLDriver();
  ASSERT_TRUE(facts.ContextCreated) << facts.Error;
  EXPECT_TRUE(facts.Error.empty());
  EXPECT_NE(facts.VersionText.find("Compatibility Profile"), std::string::npos) << facts.VersionText;
  EXPECT_TRUE(facts.VersionAtLeast(3, 3)) << facts.VersionText;
  EXPECT_TRUE(facts.HasExtension("GL_EXT_framebuffer_object"));
  EXPECT_TRUE(facts.HasExtension("GL_EXT_framebuffer_multisample"));
  EXPECT_TRUE(facts.HasGenBuffers);
  EXPECT_TRUE(facts.HasCreateShader);
  EXPECT_GE(facts.MaxSamples, 4);
  EXPECT_GT(facts.MaxElementsVertices, 0);
  EXPECT_GT(facts.MaxElementsIndices, 0);
}

TEST(GLProbeTest, ProbesAgainAfterReleasingItsContext) {
  const TGLDriverFacts first = ProbeGLDriver();
  const TGLDriverFacts second = ProbeGLDriver();
  ASSERT_TRUE(second.ContextCreated) << second.Error;
  EXPECT_EQ(first.VersionText, second.VersionText);
  EXPECT_EQ(first.Extensions, second.Extensions);
}

TEST(GLProbeTest, FactsCompareVersionsByMajorThenMinor) {
  TGLDriverFacts facts;
  facts.MajorVersion = 2;
  facts.MinorVersion = 1;
  EXPECT_TRUE(facts.VersionAtLeast(2, 0));
  EXPECT_TRUE(facts.VersionAtLeast(1, 5));
  EXPECT_FALSE(facts.VersionAtLeast(2, 2));
  EXPECT_FALSE(facts.VersionAtLeast(3, 0));
}

}  // namespace gl_probe_test
}  // namespace qvx
