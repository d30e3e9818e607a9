// Luminance and font textures: texture sizes and texels from a bitmap, the
// glyph rectangles of a font texture against the image canvas's own metrics,
// text widths and heights, and what enabling and disabling one texture of a
// list does to the GL state (on Mesa's software renderer).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/GLContextGuard.h"
#include "visualization/core/Canvas.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/OpenGLTextures.h"

namespace qvx {
namespace opengl_textures_test {

constexpr std::int32_t kFontSize = 24;

// The canvas metrics a font texture of kFontSize is laid out by.
struct TMetrics {
  TMetrics() {
    Canvas->SetFontName(TGLLuminanceFontTexture::kFontName);
    Canvas->SetFontSize(kFontSize);
  }
  int Width(const std::string& AText) { return Canvas->TextWidth(AText); }
  int Height() { return Canvas->TextHeight("0"); }
  std::unique_ptr<TImageCanvas> Canvas = CreateImageCanvas(1, 1, 0);
};

TEST(OpenGLTexturesTest, NextPowerOfTwo) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 1},   {1, 1},     {2, 2},     {3, 4},     {5, 8},
                                                         {30, 32}, {100, 128}, {128, 128}, {129, 256}, {-7, 1}};
  for (const auto& [n, power] : cases) EXPECT_EQ(NextPowerOfTwo(n), power) << n;
}

TEST(OpenGLTexturesTest, ABitmapFillsTheTopLeftOfATextureOfPowersOfTwo) {
  // 100 x 30 pixels: white, a black top row, one yellow pixel (a colour without blue).
  std::unique_ptr<TImageCanvas> bitmap = CreateImageCanvas(100, 30, 0xFFFFFF);
  bitmap->SetBrushColor(0);
  bitmap->FillRect({0, 0, 100, 1});
  std::vector<TColor> pixels(100 * 30);
  bitmap->ReadPixels(pixels);
  pixels[5 * 100 + 7] = 0x00FFFF;
  TGLLuminanceTexture texture;
  texture.Initialize(100, 30, pixels);
  EXPECT_EQ(texture.Width(), 128);
  EXPECT_EQ(texture.Height(), 32);
  EXPECT_EQ(texture.ImageWidth(), 100);
  EXPECT_EQ(texture.ImageHeight(), 30);
  const std::span<const std::uint8_t> texels = texture.TextureBuffer();
  ASSERT_EQ(texels.size(), 128u * 32u * 2u);
  const auto at = [&](int x, int y) {
    return std::pair<int, int>{texels[(y * 128 + x) * 2], texels[(y * 128 + x) * 2 + 1]};
  };
  // Texture row 0 is the top of the image; alpha 255 over the image, nothing beyond it.
  EXPECT_EQ(at(0, 0), (std::pair<int, int>{0, 255}));
  EXPECT_EQ(at(99, 1), (std::pair<int, int>{255, 255}));
  EXPECT_EQ(at(99, 29), (std::pair<int, int>{255, 255}));
  EXPECT_EQ(at(100, 5), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(at(127, 29), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(at(50, 30), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(at(0, 31), (std::pair<int, int>{0, 0}));
  // The luminance is the coverage, not the blue byte.
  EXPECT_EQ(at(7, 5), (std::pair<int, int>{255, 255}));
  // The same from the canvas itself; an empty bitmap gives one empty texel.
  TGLLuminanceTexture fromCanvas;
  fromCanvas.Initialize(*bitmap);
  EXPECT_EQ(fromCanvas.TextureBuffer()[2 * 128 * 2], 255);
  TGLLuminanceTexture empty;
  empty.Initialize(0, 0, {});
  EXPECT_EQ(empty.Width(), 1);
  EXPECT_EQ(empty.Height(), 1);
  EXPECT_EQ(empty.TextureBuffer().size(), 2u);
  // Too few pixels for the size.
  EXPECT_THROW(empty.Initialize(4, 4, std::span<const TColor>(pixels).first(3)), EArgumentException);
}

TEST(OpenGLTexturesTest, GlyphRectanglesFollowTheCanvasMetrics) {
  TMetrics m;
  const int h = m.Height();
  // Segments side by side, each half a line lower than the one before.
  struct Case {
    std::string Text;
    std::vector<std::string> Segments;
  };
  const Case cases[] = {{"0123456789", {"0123456789"}},
                        {"12#34", {"12", "34"}},
                        {"1##2", {"1", "", "2"}},
                        {"12#", {"12"}},
                        {"", {""}},
                        {"7#", {"7"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    TGLLuminanceFontTexture texture;
    texture.InitializeWithText(c.Text, kFontSize);
    EXPECT_EQ(texture.Text(), c.Text);
    int width = 0;
    std::vector<TCharRect> expected;
    for (std::size_t k = 0; k < c.Segments.size(); ++k) {
      const std::string& segment = c.Segments[k];
      const int top = RoundPixel(0.5 * static_cast<double>(k) * h), bottom = RoundPixel((0.5 * k + 1) * h);
      for (std::size_t p = 0; p < segment.size(); ++p) {
        const int left = width + m.Width(segment.substr(0, p));
        expected.emplace_back(left, top, left + m.Width(segment.substr(p, 1)), bottom, segment[p]);
      }
      width += m.Width(segment);
    }
    const int height = RoundPixel(h * (static_cast<double>(c.Segments.size()) / 2 + 0.5));
    EXPECT_EQ(texture.ImageWidth(), width);
    EXPECT_EQ(texture.ImageHeight(), height);
    EXPECT_EQ(texture.Width(), NextPowerOfTwo(width));
    EXPECT_EQ(texture.Height(), NextPowerOfTwo(height));
    ASSERT_EQ(texture.CharRectList().Count(), static_cast<std::int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(texture.CharRectList().CharRects(i), expected[i]) << i;
    EXPECT_DOUBLE_EQ(texture.CharWidth(), static_cast<double>(width) / m.Width("W"));
    EXPECT_DOUBLE_EQ(texture.CharHeight(), static_cast<double>(height) / m.Canvas->TextHeight("gl"));
  }
  // The digits are drawn: some texel of the image of "1" is bright, and none beyond its image.
  TGLLuminanceFontTexture one;
  one.InitializeWithText("1", kFontSize);
  int bright = 0;
  const std::span<const std::uint8_t> texels = one.TextureBuffer();
  for (int y = 0; y < one.Height(); ++y)
    for (int x = 0; x < one.Width(); ++x) {
      const std::uint8_t luminance = texels[(y * one.Width() + x) * 2];
      if (x >= one.ImageWidth() || y >= one.ImageHeight()) {
        EXPECT_EQ(luminance, 0);
      } else bright += luminance > 200 ? 1 : 0;
    }
  EXPECT_GT(bright, 10);
}

TEST(OpenGLTexturesTest, ARepeatedCharacterIsLookedUpByItsFirstRectangle) {
  TMetrics m;
  TGLLuminanceFontTexture texture;
  texture.InitializeWithText("1231", kFontSize);
  ASSERT_EQ(texture.CharRectList().Count(), 4);
  EXPECT_EQ(texture.CharRectList().IndexOfChar(U'1'), 0);
  EXPECT_EQ(texture.CharRect(U'1'), texture.CharRectList().CharRects(0));
  EXPECT_NE(texture.CharRectList().CharRects(3).Left(), texture.CharRect(U'1').Left());
  EXPECT_EQ(texture.CharRect(U'x'), TCharRect{});
  EXPECT_EQ(texture.CharRectList().IndexOfChar(U'x'), -1);
  // Characters without glyph add nothing to a width.
  EXPECT_EQ(texture.TextWidth("11x3"), 2 * m.Width("1") + m.Width("3"));
  EXPECT_EQ(texture.TextWidth(""), 0);
  EXPECT_THROW(texture.CharRectList().CharRects(4), EListError);
}

TEST(OpenGLTexturesTest, TextLinesAndHeights) {
  std::vector<TColor> pixels(100 * 20, 0xFFFFFF);
  TGLLuminanceFontTexture texture;
  texture.Initialize(100, 20, pixels);
  EXPECT_EQ(TGLLuminanceFontTexture::TextLines("12"), 1);
  EXPECT_EQ(TGLLuminanceFontTexture::TextLines("1#2#3"), 3);
  EXPECT_EQ(TGLLuminanceFontTexture::TextLines("#"), 2);
  // round(20 × (lines × 0.5 + 1)).
  EXPECT_EQ(texture.TextHeight("12"), 30);
  EXPECT_EQ(texture.TextHeight("#"), 40);
  EXPECT_EQ(texture.TextHeight("##"), 50);
}

TEST(OpenGLTexturesTest, TexturesOfAListAreFoundByTheirText) {
  TGLLuminanceFontTextureList list;
  TGLLuminanceFontTexture* digits = list.Add(std::make_unique<TGLLuminanceFontTexture>());
  digits->InitializeWithText("0123456789", kFontSize);
  TGLLuminanceFontTexture* letters = list.Add(std::make_unique<TGLLuminanceFontTexture>());
  letters->InitializeWithText("AB", kFontSize);
  EXPECT_EQ(digits->TextureList(), &list);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.IndexOfText("AB"), 1);
  EXPECT_EQ(list.IndexOfText("ab"), -1);
  EXPECT_EQ(list.Items(0), digits);
}

// Enabling and disabling on a current context.
class GLTextureStateTest : public testing::Test {
protected:
  GLTextureStateTest() { LoadGLEntryPoints(FGL.Window()); }

  struct TState {
    bool Texturing, Blend;
    GLint FrontMode, BackMode;
    GLfloat Factor, Units;
  };
  static TState Read() {
    TState state{};
    state.Texturing = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    state.Blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    state.FrontMode = modes[0];
    state.BackMode = modes[1];
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &state.Factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &state.Units);
    return state;
  }

  test::GLContextGuard FGL{16, 16};
};

TEST_F(GLTextureStateTest, EnablingOneTextureOfAListDisablesTheOtherAndRestoresItsState) {
  TOpenGLRuntimeSettings cache;
  for (const bool withCache : {false, true}) {
    SCOPED_TRACE(withCache);
    cache.Reset();
    cache.SetBlend(false);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_POINT);
    glPolygonOffset(1, 3);
    TGLLuminanceFontTextureList list;
    TGLLuminanceFontTexture* first = list.Add(std::make_unique<TGLLuminanceFontTexture>());
    TGLLuminanceFontTexture* second = list.Add(std::make_unique<TGLLuminanceFontTexture>());
    first->InitializeWithText("12", kFontSize);
    second->InitializeWithText("3#4", kFontSize);
    if (withCache) {
      first->SetOpenGLRuntimeSettings(&cache);
      second->SetOpenGLRuntimeSettings(&cache);
    }
    first->Enable();
    TState on = Read();
    EXPECT_TRUE(first->Enabled());
    EXPECT_TRUE(on.Texturing);
    EXPECT_TRUE(on.Blend);
    if (withCache) {
      EXPECT_TRUE(cache.Blend());
    }
    EXPECT_EQ(on.FrontMode, GL_FILL);
    EXPECT_EQ(on.BackMode, GL_FILL);
    EXPECT_EQ(on.Factor, -2);
    EXPECT_EQ(on.Units, 0);
    // The whole image with its mipmaps is in the bound texture, multiplied into the fragment colour.
    GLint width = 0, env = 0, wrap = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, first->Width());
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_MODULATE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP);
    // Enabling again changes nothing; the second texture disables the first, which restores first.
    first->Enable();
    second->Enable();
    EXPECT_FALSE(first->Enabled());
    EXPECT_TRUE(second->Enabled());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &width);
    EXPECT_EQ(width, second->Height());
    second->Disable();
    second->Disable();
    const TState off = Read();
    EXPECT_FALSE(off.Texturing);
    EXPECT_FALSE(off.Blend);
    if (withCache) {
      EXPECT_FALSE(cache.Blend());
    }
    EXPECT_EQ(off.FrontMode, GL_LINE);
    EXPECT_EQ(off.BackMode, GL_POINT);
    EXPECT_EQ(off.Factor, 1);
    EXPECT_EQ(off.Units, 3);
    // Blending that was on stays on.
    glEnable(GL_BLEND);
    cache.SetBlend(true);
    second->Enable();
    second->Disable();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace opengl_textures_test
}  // namespace qvx
