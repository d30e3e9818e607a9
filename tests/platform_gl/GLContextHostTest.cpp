// EGL contexts on Mesa without a window system: made, made current, sharing
// one object namespace, a window whose picture is an FBO read top row first,
// and the errors of a machine without a driver.
#include "platform/gl/GLContextHost.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl/GLProbe.h"
#include "tests/support/GLContextGuard.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace gl_context_host_test {

TEST(EGLContextTest, MakesACompatibilityContextCurrentAndReleasesIt) {
  TEGLContext context;
  EXPECT_FALSE(context.IsCurrent());
  context.MakeCurrent();
  EXPECT_TRUE(context.IsCurrent());
  std::int32_t major = 0, minor = 0;
  EXPECT_TRUE(ReadCurrentGLVersion(major, minor));
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_EQ(ReadCurrentGLVersionText().rfind(std::to_string(major) + "." + std::to_string(minor), 0), 0u);
  EXPECT_NE(context.GetProcAddress("glGenFramebuffers"), nullptr);
  context.Release();
  EXPECT_FALSE(context.IsCurrent());
  EXPECT_FALSE(ReadCurrentGLVersion(major, minor));
  EXPECT_EQ(major, 0);
  EXPECT_EQ(ReadCurrentGLVersionText(), "");
}

TEST(EGLContextTest, ContextsShareOneObjectNamespace) {
  GLuint list = 0;
  {
    TEGLContext first;
    first.MakeCurrent();
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEnd();
    glEndList();
    first.Release();
  }
  // The list outlives the context that made it.
  TEGLContext second;
  second.MakeCurrent();
  EXPECT_EQ(glIsList(list), GL_TRUE);
  glDeleteLists(list, 1);
  EXPECT_EQ(glIsList(list), GL_FALSE);
  second.Release();
}

TEST(EGLWindowTest, DrawsIntoItsFramebufferAndReadsTheTopRowFirst) {
  test::GLContextGuard gl(8, 4);
  EXPECT_NE(gl.Window().DefaultFramebuffer(), 0u);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The top row red (GL counts rows from the bottom).
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 3, 8, 1);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  gl.Window().Present();
  EXPECT_EQ(gl.PixelAt(5, 0), (test::RGBA{255, 0, 0, 255}));
  EXPECT_EQ(gl.PixelAt(5, 3), (test::RGBA{0, 0, 255, 255}));
}

TEST(EGLWindowTest, FollowsANewSizeAtTheNextActivation) {
  test::GLContextGuard gl(4, 4);
  gl.Window().SetSize(16, 2);
  gl.MakeCurrent();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(gl.Pixels().size(), 16u * 2u * 4u);
  EXPECT_EQ(gl.PixelAt(15, 1), (test::RGBA{0, 255, 0, 255}));
}

TEST(EGLWindowTest, AnEmptyOrOversizedWindowIsAClearError) {
  TEGLWindow empty(0, 10);
  EXPECT_NE(test::MessageOf([&] { empty.MakeCurrent(); }).find("0 x 10 pixels has no picture"), std::string::npos);
  empty.Release();
  TEGLWindow huge(1 << 20, 2);
  EXPECT_NE(test::MessageOf([&] { huge.MakeCurrent(); }).find("cannot be drawn into"), std::string::npos);
  huge.Release();
}

TEST(EGLErrorTest, NamesTheCodeInDecimalHexAndByName) {
  EXPECT_EQ(EGLErrorMessage(0x3008, "eglInitialize"),
            "OpenGL error 12296 (0x00003008): EGL_BAD_DISPLAY; caller=eglInitialize");
  EXPECT_EQ(EGLErrorName(0x3003), "EGL_BAD_ALLOC");
  EXPECT_EQ(EGLErrorName(0x1234), "unknown EGL error");
  // A failure EGL has no error for passes silently; no failure never raises.
  EXPECT_NO_THROW(CheckEGLError("x", false));
}

// The child process points the EGL dispatcher at a vendor file that does not
// exist before anything of EGL is loaded; making a context then fails with a
// clear error instead of crashing.
TEST(EGLContextDeathTest, NoDriverGivesAClearError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/qvx_no_vendor.json", 1);
        try {
          TEGLContext context;
          std::_Exit(2);
        } catch (const EQvxGLContextError& error) {
          std::fprintf(stderr, "%s\n", error.Message().c_str());
          std::_Exit(0);
        }
      },
      testing::ExitedWithCode(0), "OpenGL error 12296 \\(0x00003008\\): EGL_BAD_DISPLAY; caller=egl");
}

}  // namespace gl_context_host_test
}  // namespace qvx
