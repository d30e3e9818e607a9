// A current OpenGL context for a test's scope: an EGL window (a compatibility
// context whose default frame buffer is an FBO of the given size) made current
// when the guard is made and released when it goes. Pixels are read top row
// first, as a picture is seen.
//
//   test::GLContextGuard gl(64, 32);
//   glClearColor(1, 0, 0, 1); glClear(GL_COLOR_BUFFER_BIT);
//   EXPECT_EQ(gl.PixelAt(0, 0), (test::RGBA{255, 0, 0, 255}));
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gl/GLContextHost.h"

namespace qvx::test {

using RGBA = std::array<std::uint8_t, 4>;

class GLContextGuard {
public:
  GLContextGuard(std::int32_t AWidth = 64, std::int32_t AHeight = 64) : FWindow(AWidth, AHeight) {
    FWindow.MakeCurrent();
  }
  ~GLContextGuard() { FWindow.Release(); }
  GLContextGuard(const GLContextGuard&) = delete;
  GLContextGuard& operator=(const GLContextGuard&) = delete;

  TEGLWindow& Window() { return FWindow; }
  std::int32_t Width() const { return FWindow.Width(); }
  std::int32_t Height() const { return FWindow.Height(); }
  // Makes the guard's context current again (after a test made another one current).
  void MakeCurrent() { FWindow.MakeCurrent(); }
  // RGBA bytes of the whole picture, top row first.
  std::vector<std::uint8_t> Pixels() { return FWindow.ReadPixels(); }
  // The pixel in column AX of row AY, counted from the top.
  RGBA PixelAt(std::int32_t AX, std::int32_t AY) {
    const std::vector<std::uint8_t> pixels = Pixels();
    const std::size_t at =
        (static_cast<std::size_t>(AY) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(AX)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
  }

private:
  TEGLWindow FWindow;
};

}  // namespace qvx::test
