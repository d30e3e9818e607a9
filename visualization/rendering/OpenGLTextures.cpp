#include "visualization/rendering/OpenGLTextures.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "runtime/Exceptions.h"
#include "runtime/Utf.h"
#include "visualization/core/Canvas.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace opengl_textures {

constexpr TColor kInk = 0xFFFFFF;  // texts are rasterised white ...
constexpr TColor kGround = 0;      // ... on black
constexpr std::uint8_t kOpaque = 255;
// The pull of text toward the viewer while a texture is enabled.
constexpr double kTextPolygonOffsetFactor = -2;
// The measures of CharWidth and CharHeight.
constexpr const char* kWidthSample = "W";
constexpr const char* kHeightSample = "gl";

// The coverage of a pixel of white text on black: its brightest channel.
std::uint8_t Coverage(TColor APixel) {
  const auto red = static_cast<std::uint8_t>(APixel & 0xFF), green = static_cast<std::uint8_t>((APixel >> 8) & 0xFF),
             blue = static_cast<std::uint8_t>((APixel >> 16) & 0xFF);
  return std::max({red, green, blue});
}

void SetFont(TCanvas& ACanvas, std::int32_t AFontSize) {
  ACanvas.SetFontName(TGLLuminanceFontTexture::kFontName);
  ACanvas.SetFontSize(AFontSize);
  ACanvas.SetFontStyle({});
  ACanvas.SetFontColor(kInk);
  ACanvas.SetBrushColor(kGround);
  // The image is black already; a filled text box could cover the glyphs of a neighbouring segment.
  ACanvas.SetBrushStyle(TBrushStyle::bsClear);
}

// The text cut at each "#" (dropped); consecutive ones give empty segments, a trailing one ends the last.
std::vector<std::string> Segments(const std::string& AText) {
  std::vector<std::string> segments(1);
  for (const char c : AText) {
    if (c == TGLLuminanceFontTexture::kLineSeparator) segments.emplace_back();
    else segments.back() += c;
  }
  if (segments.size() > 1 && !AText.empty() && AText.back() == TGLLuminanceFontTexture::kLineSeparator)
    segments.pop_back();
  return segments;
}

}  // namespace opengl_textures

std::int32_t NextPowerOfTwo(std::int32_t N) {
  std::int32_t power = 1;
  while (power < N && power < (std::int32_t{1} << 30)) power <<= 1;
  return power;
}

// --- textures --------------------------------------------------------------------------------

void TGLTexture::Initialize(const TImageCanvas& ABitmap) {
  const std::int32_t width = std::max(0, ABitmap.Width()), height = std::max(0, ABitmap.Height());
  std::vector<TColor> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  ABitmap.ReadPixels(pixels);
  Initialize(width, height, pixels);
}

void TGLTexture::Initialize(std::int32_t AWidth, std::int32_t AHeight, std::span<const TColor> APixels) {
  if (AWidth < 0 || AHeight < 0 ||
      APixels.size() < static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight))
    throw EArgumentException("The pixels do not fill an image of " + std::to_string(AWidth) + " x " +
                             std::to_string(AHeight));
  FTextureBuffer.clear();
  FUploaded = false;
  FImageWidth = AWidth;
  FImageHeight = AHeight;
  FWidth = NextPowerOfTwo(AWidth);
  FHeight = NextPowerOfTwo(AHeight);
  FillTextureBuffer(APixels);
}

TGLTexture::~TGLTexture() {
  if (FName != 0) {
    const GLuint name = FName;
    glDeleteTextures(1, &name);
  }
}

void TGLTexture::Enable() {
  if (FEnabled) return;
  if (FTextureList != nullptr) FTextureList->DisableAll();
  FEnabled = true;
  // Made at once, also while a display list is recorded; its binding is recorded.
  if (FName == 0) {
    GLuint name = 0;
    glGenTextures(1, &name);
    FName = name;
  }
  glBindTexture(GL_TEXTURE_2D, FName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  SetTexParameters();
  UploadImage();
  glEnable(GL_TEXTURE_2D);
}

bool TGLTexture::TexelsWanted() {
  GLint recording = 0;
  glGetIntegerv(GL_LIST_INDEX, &recording);
  if (recording != 0) return true;
  if (FUploaded) return false;
  FUploaded = true;
  return true;
}

void TGLTexture::Disable() {
  if (!FEnabled) return;
  FEnabled = false;
  RestoreState();
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void TGLLuminanceTexture::FillTextureBuffer(std::span<const TColor> APixels) {
  using opengl_textures::Coverage;
  const auto width = static_cast<std::size_t>(Width());
  FTextureBuffer.assign(width * static_cast<std::size_t>(Height()) * kBytesPerTexel, 0);
  for (std::int32_t row = 0; row < ImageHeight(); ++row) {
    const TColor* source = APixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(ImageWidth());
    std::uint8_t* texel = FTextureBuffer.data() + static_cast<std::size_t>(row) * width * kBytesPerTexel;
    for (std::int32_t x = 0; x < ImageWidth(); ++x, texel += kBytesPerTexel) {
      texel[0] = Coverage(source[x]);
      texel[1] = opengl_textures::kOpaque;
    }
  }
}

void TGLLuminanceTexture::UploadImage() {
  if (TexelsWanted()) {
    // Rows of two-byte texels need not start on four-byte boundaries.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_INTENSITY, Width(), Height(), GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                      FTextureBuffer.data());
    glPopClientAttrib();
  }
  if (TOpenGLRuntimeSettings* cache = OpenGLRuntimeSettings()) {
    FBlendingWasEnabled = cache->Blend();
    if (!FBlendingWasEnabled) cache->SetBlend(true);
  } else {
    FBlendingWasEnabled = glIsEnabled(GL_BLEND) == GL_TRUE;
    if (!FBlendingWasEnabled) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  GLint modes[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, modes);
  FPolygonModeFront = static_cast<std::uint32_t>(modes[0]);
  FPolygonModeBack = static_cast<std::uint32_t>(modes[1]);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glGetDoublev(GL_POLYGON_OFFSET_FACTOR, &FPolygonOffsetFactor);
  glGetDoublev(GL_POLYGON_OFFSET_UNITS, &FPolygonOffsetUnits);
  glPolygonOffset(static_cast<GLfloat>(opengl_textures::kTextPolygonOffsetFactor), 0);
}

void TGLLuminanceTexture::RestoreState() {
  if (!FBlendingWasEnabled) {
    if (TOpenGLRuntimeSettings* cache = OpenGLRuntimeSettings()) cache->SetBlend(false);
    else glDisable(GL_BLEND);
  }
  glPolygonMode(GL_FRONT, static_cast<GLenum>(FPolygonModeFront));
  glPolygonMode(GL_BACK, static_cast<GLenum>(FPolygonModeBack));
  glPolygonOffset(static_cast<GLfloat>(FPolygonOffsetFactor), static_cast<GLfloat>(FPolygonOffsetUnits));
}

void TGLLuminanceTexture::SetTexParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
}

// --- font textures ---------------------------------------------------------------------------

const TCharRect& TCharRectList::CharRects(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FRects[static_cast<std::size_t>(Index)];
}

std::int32_t TCharRectList::IndexOfChar(char32_t AChar) const {
  for (std::size_t i = 0; i < FRects.size(); ++i)
    if (FRects[i].Char() == AChar) return static_cast<std::int32_t>(i);
  return -1;
}

void TGLLuminanceFontTexture::InitializeWithText(const std::string& AText, std::int32_t AFontSize) {
  using namespace opengl_textures;
  FCharRectList.Clear();
  FText = AText;
  const std::unique_ptr<TImageCanvas> measure = CreateImageCanvas(1, 1, kGround);
  SetFont(*measure, AFontSize);
  const std::vector<std::string> segments = Segments(AText);
  const int lineHeight = measure->TextHeight(AText);
  const auto n = static_cast<double>(segments.size());
  std::int32_t width = 0;
  for (const std::string& segment : segments) width += std::max(0, measure->TextWidth(segment));
  const std::int32_t height = std::max(0, RoundPixel(lineHeight * (n / 2 + 0.5)));

  std::unique_ptr<TImageCanvas> bitmap;
  if (width > 0 && height > 0) {
    bitmap = CreateImageCanvas(width, height, kGround);
    SetFont(*bitmap, AFontSize);
  }
  std::int32_t x = 0;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const std::string& segment = segments[k];
    const double line = static_cast<double>(k) * 0.5;
    const std::int32_t top = RoundPixel(line * lineHeight), bottom = RoundPixel((line + 1) * lineHeight);
    if (bitmap && !segment.empty()) bitmap->TextOut(x, top, segment);
    for (std::size_t pos = 0; pos < segment.size();) {
      const std::size_t start = pos;
      const char32_t c = DecodeUtf8At(segment, pos);
      const std::int32_t left = x + measure->TextWidth(segment.substr(0, start));
      const std::int32_t right = left + measure->TextWidth(segment.substr(start, pos - start));
      FCharRectList.Add({left, top, right, bottom, c});
    }
    x += std::max(0, measure->TextWidth(segment));
  }
  const int sampleWidth = measure->TextWidth(kWidthSample), sampleHeight = measure->TextHeight(kHeightSample);
  FCharWidth = sampleWidth > 0 ? static_cast<double>(width) / sampleWidth : 0;
  FCharHeight = sampleHeight > 0 ? static_cast<double>(height) / sampleHeight : 0;
  // Without a bitmap one of the sizes is 0: there are no pixels to read.
  if (bitmap) Initialize(*bitmap);
  else Initialize(width, height, {});
}

TCharRect TGLLuminanceFontTexture::CharRect(char32_t AChar) const {
  const std::int32_t index = FCharRectList.IndexOfChar(AChar);
  return index >= 0 ? FCharRectList.CharRects(index) : TCharRect{};
}

std::int32_t TGLLuminanceFontTexture::TextLines(std::string_view AText) {
  return 1 + static_cast<std::int32_t>(std::count(AText.begin(), AText.end(), kLineSeparator));
}

std::int32_t TGLLuminanceFontTexture::TextHeight(std::string_view AText) const {
  return RoundPixel(ImageHeight() * (TextLines(AText) * 0.5 + 1));
}

std::int32_t TGLLuminanceFontTexture::TextWidth(std::string_view AText) const {
  std::int32_t width = 0;
  for (std::size_t pos = 0; pos < AText.size();) {
    const TCharRect rect = CharRect(DecodeUtf8At(AText, pos));
    width += rect.Right() - rect.Left();
  }
  return width;
}

void TGLLuminanceFontTexture::SetTexParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// --- lists -----------------------------------------------------------------------------------

TGLTexture* TGLTextureList::Add(std::unique_ptr<TGLTexture> ATexture) {
  TGLTexture* texture = ATexture.get();
  FItems.Add(std::move(ATexture));
  texture->FTextureList = this;
  return texture;
}

void TGLTextureList::DisableAll() {
  for (int i = 0; i < FItems.Count(); ++i) FItems[i]->Disable();
}

TGLLuminanceFontTexture* TGLLuminanceFontTextureList::Add(std::unique_ptr<TGLLuminanceFontTexture> ATexture) {
  return static_cast<TGLLuminanceFontTexture*>(TGLTextureList::Add(std::move(ATexture)));
}

TGLLuminanceFontTexture* TGLLuminanceFontTextureList::Items(int Index) const {
  auto* texture = dynamic_cast<TGLLuminanceFontTexture*>(TGLTextureList::Items(Index));
  if (texture == nullptr) throw EInvalidCast("Invalid class typecast");
  return texture;
}

int TGLLuminanceFontTextureList::IndexOfText(const std::string& AText) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Text() == AText) return i;
  return -1;
}

}  // namespace qvx
