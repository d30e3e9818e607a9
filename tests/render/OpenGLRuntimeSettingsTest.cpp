// The GL state cache against a real context: what Reset leaves in GL, that a
// setter asking for the cached value makes no GL call (GL changed behind the
// cache's back stays changed), the disabled and 2D cases, and the buffer routines.
#include "visualization/rendering/OpenGLRuntimeSettings.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/GLContextGuard.h"
#include "visualization/rendering/GLEntryPoints.h"

namespace qvx {
namespace opengl_runtime_settings_test {

bool On(GLenum ACapability) { return glIsEnabled(ACapability) == GL_TRUE; }

GLfloat PolygonOffsetFactor() {
  GLfloat factor = 0;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
  return factor;
}

bool DepthWrites() {
  GLboolean mask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  return mask == GL_TRUE;
}

class OpenGLRuntimeSettingsTest : public testing::Test {
protected:
  test::GLContextGuard FGL{4, 4};
  TOpenGLRuntimeSettings FCache;
};

TEST_F(OpenGLRuntimeSettingsTest, ResetBringsGLToTheKnownStateWhateverTheCacheHeld) {
  FCache.Reset();
  // GL changed behind the cache's back: the cache still holds the reset values.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_LINE_STIPPLE);
  glDepthMask(GL_FALSE);
  glPolygonOffset(7, 7);
  FCache.Reset();
  EXPECT_TRUE(On(GL_POLYGON_OFFSET_FILL));
  EXPECT_EQ(PolygonOffsetFactor(), 2.0f);
  EXPECT_TRUE(On(GL_CULL_FACE));
  EXPECT_FALSE(On(GL_BLEND));
  EXPECT_TRUE(On(GL_DEPTH_TEST));
  EXPECT_TRUE(On(GL_ALPHA_TEST));
  EXPECT_FALSE(On(GL_LINE_STIPPLE));
  EXPECT_TRUE(DepthWrites());
  GLint cullFace = 0, alphaFunc = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
  EXPECT_EQ(cullFace, GL_BACK);
  EXPECT_EQ(alphaFunc, GL_GEQUAL);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OpenGLRuntimeSettingsTest, ASetterOfTheCachedValueMakesNoCall) {
  FCache.Reset();
  glEnable(GL_BLEND);  // behind the cache's back
  FCache.SetBlend(false);
  EXPECT_TRUE(On(GL_BLEND));
  FCache.SetBlend(true);
  FCache.SetBlend(false);
  EXPECT_FALSE(On(GL_BLEND));
  FCache.SetDepthMask(false);
  EXPECT_FALSE(DepthWrites());
  FCache.SetDepthMask(true);
  EXPECT_TRUE(DepthWrites());
}

TEST_F(OpenGLRuntimeSettingsTest, PolygonOffsetValueIsTakenOnlyWhileTheOffsetIsOn) {
  FCache.Reset();
  FCache.SetPolygonOffset(false);
  FCache.SetPolygonOffsetValue(5);  // ignored and forgotten
  EXPECT_EQ(FCache.PolygonOffsetValue(), 2);
  FCache.SetPolygonOffset(true);
  EXPECT_EQ(PolygonOffsetFactor(), 2.0f);
  FCache.SetPolygonOffsetValue(5);
  EXPECT_EQ(PolygonOffsetFactor(), 5.0f);
}

TEST_F(OpenGLRuntimeSettingsTest, DisabledAndTwoDimensionalCachesLeaveGLAlone) {
  FCache.Reset();
  FCache.SetEnabled(false);
  FCache.SetAlphaTest(false);  // the cache follows, GL does not
  EXPECT_FALSE(FCache.AlphaTest());
  EXPECT_TRUE(On(GL_ALPHA_TEST));
  FCache.SetCull(false);  // neither follows
  EXPECT_TRUE(FCache.Cull());
  EXPECT_TRUE(On(GL_CULL_FACE));

  FCache.SetEnabled(true);
  FCache.SetDepthTest(false);
  FCache.SetDepthMask(false);
  FCache.SetPolygonOffset(false);
  FCache.SetIs2D(true);
  FCache.SetDepthTest(true);
  FCache.SetDepthMask(true);
  FCache.SetPolygonOffset(true);
  EXPECT_FALSE(On(GL_DEPTH_TEST));
  EXPECT_FALSE(DepthWrites());
  EXPECT_FALSE(On(GL_POLYGON_OFFSET_FILL));
  EXPECT_FALSE(FCache.DepthTest());
}

TEST_F(OpenGLRuntimeSettingsTest, ResetIn2DSwitchesDepthTestDepthWritesAndPolygonOffsetOffWhateverGLHeld) {
  FCache.Reset();
  FCache.SetIs2D(true);
  // The cache believes them off while GL has them on (a context shared with 3D drawing).
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  FCache.Reset();
  EXPECT_FALSE(On(GL_DEPTH_TEST));
  EXPECT_FALSE(DepthWrites());
  EXPECT_FALSE(On(GL_POLYGON_OFFSET_FILL));
  EXPECT_FALSE(FCache.DepthTest());
  EXPECT_FALSE(FCache.DepthMask());
  EXPECT_FALSE(FCache.PolygonOffset());
  // The others come to their usual reset values.
  EXPECT_TRUE(On(GL_CULL_FACE));
  EXPECT_FALSE(On(GL_BLEND));
  FCache.SetDepthTest(true);
  EXPECT_FALSE(On(GL_DEPTH_TEST));
}

TEST_F(OpenGLRuntimeSettingsTest, BufferRoutinesMakeFillAndDeleteABuffer) {
  LoadGLEntryPoints(FGL.Window());
  ASSERT_TRUE(GLEntryPoints().HasBuffers());
  std::uint32_t name = 0;
  VBOGenBuffers(1, &name);
  ASSERT_NE(name, 0u);
  const float data[6] = {1, 2, 3, 4, 5, 6};
  VBOBindBuffer(gl_constants::kArrayBuffer, name);
  VBOBufferData(gl_constants::kArrayBuffer, sizeof data, data, gl_constants::kStaticDraw);
  GLint bound = 0;
  glGetIntegerv(0x8894 /* GL_ARRAY_BUFFER_BINDING */, &bound);
  EXPECT_EQ(static_cast<std::uint32_t>(bound), name);
  VBOBindBuffer(gl_constants::kArrayBuffer, 0);
  VBODeleteBuffers(1, &name);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace opengl_runtime_settings_test
}  // namespace qvx
