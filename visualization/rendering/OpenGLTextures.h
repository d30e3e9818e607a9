// Single-channel textures a record renderer maps onto faces, and font
// textures: a text rasterised once, with the rectangle of every character in
// it, so that numbers can be composed from the glyphs of one texture.
//
//   TGLLuminanceFontTextureList textures;
//   auto* digits = textures.Add(std::make_unique<TGLLuminanceFontTexture>());
//   digits->InitializeWithText("0123456789", 96);
//   digits->Enable();                       // uploads it, texturing and blending on
//   ...draw quads with texture coordinates from digits->CharRect(U'7')...
//   digits->Disable();                      // the GL state Enable changed comes back
//
// A texture keeps its texels in memory and a GL texture object of its own
// (made on the first Enable, deleted with the texture; the context that is
// current then must share the objects): Enable binds it and uploads the image
// with all its mipmap levels the first time after Initialize, and whenever a
// display list is being recorded (so that the list replays the pass whole);
// one texture of a list is enabled at a time. Texts are rasterised on
// an image canvas (CreateImageCanvas) in DejaVu Sans, white on black, so that
// the luminance of every texel is the text's coverage there.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CanvasRestorer.h"
#include "runtime/Lists.h"

namespace qvx {

class TImageCanvas;
class TOpenGLRuntimeSettings;
class TGLTextureList;

// The smallest power of two not below N; 1 for N below 2.
std::int32_t NextPowerOfTwo(std::int32_t N);

class TGLTexture {
public:
  TGLTexture() = default;
  TGLTexture(const TGLTexture&) = delete;
  TGLTexture& operator=(const TGLTexture&) = delete;
  // Deletes the texture object.
  virtual ~TGLTexture();

  // The texture of the image: its size, the size rounded up to powers of two, the texels.
  void Initialize(const TImageCanvas& ABitmap);
  // The same from pixels (0x00BBGGRR, rows from the top; AWidth × AHeight of them).
  void Initialize(std::int32_t AWidth, std::int32_t AHeight, std::span<const TColor> APixels);

  // Uploads the texels and switches texturing on, disabling the list's
  // other textures first; nothing when enabled already.
  void Enable();
  // Switches texturing off, binds no texture and restores what Enable changed; nothing when not enabled.
  void Disable();

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { FTransparent = AValue; }
  TGLTextureList* TextureList() const { return FTextureList; }
  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  std::int32_t ImageWidth() const { return FImageWidth; }
  std::int32_t ImageHeight() const { return FImageHeight; }
  bool Enabled() const { return FEnabled; }
  // The state cache to use, or null for direct GL calls.
  TOpenGLRuntimeSettings* OpenGLRuntimeSettings() const { return FOpenGLRuntimeSettings; }
  void SetOpenGLRuntimeSettings(TOpenGLRuntimeSettings* AValue) { FOpenGLRuntimeSettings = AValue; }
  // The texels, row 0 (the top of the image) first.
  std::span<const std::uint8_t> TextureBuffer() const { return FTextureBuffer; }
  std::uint32_t Name() const { return FName; }

protected:
  // Puts the texels into the bound texture (where TexelsWanted says so) and sets the drawing state.
  virtual void UploadImage() = 0;
  // Undoes what UploadImage set.
  virtual void RestoreState() = 0;
  // Wrap modes and texture environment.
  virtual void SetTexParameters() = 0;
  // Builds FTextureBuffer from the image's pixels.
  virtual void FillTextureBuffer(std::span<const TColor> APixels) = 0;

  // Whether UploadImage is to upload the texels: not yet uploaded, or a display list is being recorded.
  bool TexelsWanted();

  std::vector<std::uint8_t> FTextureBuffer;

private:
  friend class TGLTextureList;

  bool FUploaded = false;

  bool FTransparent = false;
  TGLTextureList* FTextureList = nullptr;
  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  std::int32_t FImageWidth = 0;
  std::int32_t FImageHeight = 0;
  bool FEnabled = false;
  TOpenGLRuntimeSettings* FOpenGLRuntimeSettings = nullptr;
  // The texture object, 0 before the first Enable.
  std::uint32_t FName = 0;
};

// Two bytes a texel: the coverage as luminance, alpha 255 over the image and 0
// beyond it; uploaded as intensity, so that white glyphs give 1 and the
// black ground 0. While enabled, blending is on, polygons are filled and the
// polygon offset is (-2, 0), so that text on a face lies in front of it.
class TGLLuminanceTexture : public TGLTexture {
public:
  static constexpr int kBytesPerTexel = 2;

protected:
  void UploadImage() override;
  void RestoreState() override;
  // Repeating, blended into the fragment colour.
  void SetTexParameters() override;
  void FillTextureBuffer(std::span<const TColor> APixels) override;

private:
  bool FBlendingWasEnabled = false;
  std::uint32_t FPolygonModeFront = 0;
  std::uint32_t FPolygonModeBack = 0;
  double FPolygonOffsetFactor = 0;
  double FPolygonOffsetUnits = 0;
};

// The pixel rectangle of one glyph in a font texture's image (right and bottom excluded).
class TCharRect {
public:
  TCharRect() = default;
  TCharRect(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight, std::int32_t ABottom, char32_t AChar)
      : FLeft(ALeft), FTop(ATop), FRight(ARight), FBottom(ABottom), FChar(AChar) {}
  std::int32_t Left() const { return FLeft; }
  std::int32_t Top() const { return FTop; }
  std::int32_t Right() const { return FRight; }
  std::int32_t Bottom() const { return FBottom; }
  char32_t Char() const { return FChar; }
  bool operator==(const TCharRect&) const = default;

private:
  std::int32_t FLeft = 0;
  std::int32_t FTop = 0;
  std::int32_t FRight = 0;
  std::int32_t FBottom = 0;
  char32_t FChar = 0;
};

class TCharRectList {
public:
  std::int32_t Count() const { return static_cast<std::int32_t>(FRects.size()); }
  // EListError "List index out of bounds (%d)" outside 0 .. Count − 1.
  const TCharRect& CharRects(std::int32_t Index) const;
  // The first rectangle of the character, −1 when there is none.
  std::int32_t IndexOfChar(char32_t AChar) const;
  void Add(const TCharRect& ARect) { FRects.push_back(ARect); }
  void Clear() { FRects.clear(); }

private:
  std::vector<TCharRect> FRects;
};

// A luminance texture of a text. A "#" in the text starts a new segment
// (and is not drawn): each segment follows the previous one to its right,
// half a line lower.
class TGLLuminanceFontTexture : public TGLLuminanceTexture {
public:
  static constexpr char kLineSeparator = '#';
  static constexpr const char* kFontName = "DejaVu Sans";

  // Rasterises AText at AFontSize points and keeps the rectangle of every character.
  void InitializeWithText(const std::string& AText, std::int32_t AFontSize);

  // The rectangle of the first glyph of the character; (0, 0, 0, 0) when the text has none.
  TCharRect CharRect(char32_t AChar) const;
  // 1 + the number of "#" in AText.
  static std::int32_t TextLines(std::string_view AText);
  // round(ImageHeight × (TextLines × 0.5 + 1)), halves to even.
  std::int32_t TextHeight(std::string_view AText) const;
  // The summed widths of the glyphs of the characters of AText (characters without a glyph add nothing).
  std::int32_t TextWidth(std::string_view AText) const;

  const std::string& Text() const { return FText; }
  // The image's width over the width of "W", its height over the height of "gl".
  double CharWidth() const { return FCharWidth; }
  double CharHeight() const { return FCharHeight; }
  const TCharRectList& CharRectList() const { return FCharRectList; }

protected:
  // Clamped at the edges, multiplied into the fragment colour (alpha included).
  void SetTexParameters() override;

private:
  std::string FText;
  double FCharWidth = 0;
  double FCharHeight = 0;
  TCharRectList FCharRectList;
};

// An owning list of textures, of which one is enabled at a time.
class TGLTextureList {
public:
  TGLTextureList() = default;
  TGLTextureList(const TGLTextureList&) = delete;
  TGLTextureList& operator=(const TGLTextureList&) = delete;
  virtual ~TGLTextureList() = default;

  // Appends the texture (the list owns it from now on) and answers it.
  TGLTexture* Add(std::unique_ptr<TGLTexture> ATexture);
  // EListError outside 0 .. Count − 1.
  TGLTexture* Items(int Index) const { return FItems[Index]; }
  int Count() const { return FItems.Count(); }
  void Clear() { FItems.Clear(); }
  void DisableAll();

private:
  TObjectList<TGLTexture> FItems;
};

class TGLLuminanceFontTextureList : public TGLTextureList {
public:
  TGLLuminanceFontTexture* Add(std::unique_ptr<TGLLuminanceFontTexture> ATexture);
  TGLLuminanceFontTexture* Items(int Index) const;
  // The first texture whose text equals AText exactly, −1 when none does.
  int IndexOfText(const std::string& AText) const;
};

}  // namespace qvx
