// Texts rasterised for drawing in window pixels (labels of nodes, stress
// points, scan lines, text records):
// - MakeTextBitmap rasterises a formatted text on an image canvas white on
//   black, so that every pixel's coverage is known whatever colours the text
//   is shown in, and colours it;
// - TTextBitmapCache keeps the bitmaps of recent texts, so that a redrawn
//   view rasterises none of its labels again;
// - TBitmapTextBatch gathers the texts of one pass and draws them as textured
//   quads from one texture, where one pixel transfer per text would be slow.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"

namespace qvx {

class TImageCanvas;

// A text rasterised for drawing: RGBA bytes, the bottom row first (as
// glDrawPixels and textures take them).
struct TTextBitmap {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint8_t> RGBA;
};

// What a text bitmap is drawn with.
struct TTextBitmapStyle {
  std::string FontName = "Tahoma";
  std::int32_t FontSize = 8;
  TFontStyles FontStyle;
  TColor TextColor = 0;
  TColor BoxColor = 0xFFFFFF;
  // Transparent: only the text, its coverage as alpha; opaque: a framed box.
  bool Transparent = true;
  // False draws every touched pixel fully (no soft edges).
  bool Smooth = true;
  std::int32_t FontResolution = 96;
};

// Rasterises a formatted text (its markup applies): a transparent bitmap is
// 4 × ((w + 2) div 4 + 1) pixels wide and h + 2 high, an opaque one
// 4 × ((w + 5) div 4 + 1) wide and h + 4 high with a frame in the text colour
// over the box colour; the text is centred. AMeasure, when given, is the
// canvas the text is measured on (any size).
TTextBitmap MakeTextBitmap(const std::string& AText, const TTextBitmapStyle& AStyle, TImageCanvas* AMeasure = nullptr);

// Where a text bitmap goes relative to its anchor point, in pixels: HorzAlign
// 1 ends the text at the point, 2 places the point at the start, middle or end
// of the text for Anchor −1, 0 or 1 (between them in proportion), anything else starts it there; VertAlign
// 0 hangs the text below the point, 2 centres it by Anchor the same way,
// anything else stands it on the point.
void TextBitmapShift(std::int32_t AWidth, std::int32_t AHeight, std::int32_t HorzAlign, std::int32_t VertAlign,
                     double Anchor, std::int32_t& X0, std::int32_t& Y0);

// The bitmaps of the texts drawn last, the least recently used dropped first
// beyond kMaxBytes of pixels.
class TTextBitmapCache {
public:
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  TTextBitmapCache();
  ~TTextBitmapCache();
  TTextBitmapCache(const TTextBitmapCache&) = delete;
  TTextBitmapCache& operator=(const TTextBitmapCache&) = delete;

  // One text in one style, for GetAll.
  struct TRequest {
    std::string Text;
    TTextBitmapStyle Style;
  };

  // The bitmap of the text in the style, made on first use.
  std::shared_ptr<const TTextBitmap> Get(const std::string& AText, const TTextBitmapStyle& AStyle);
  // The bitmaps of many texts, in request order, as Get one by one would give
  // them; the texts not cached are rasterised in parallel (each worker on
  // canvases of its own), each distinct text once.
  std::vector<std::shared_ptr<const TTextBitmap>> GetAll(const std::vector<TRequest>& ARequests);
  void Clear();
  std::size_t Count() const { return FEntries.size(); }
  std::size_t Bytes() const { return FBytes; }

private:
  // Keeps a new bitmap as the most recently used, dropping the oldest beyond kMaxBytes.
  void Insert(std::string AKey, const std::shared_ptr<const TTextBitmap>& ABitmap);

  struct TEntry {
    std::string Key;
    std::shared_ptr<const TTextBitmap> Bitmap;
  };
  std::list<TEntry> FEntries;  // most recently used first
  std::unordered_map<std::string, std::list<TEntry>::iterator> FIndex;
  std::size_t FBytes = 0;
  std::unique_ptr<TImageCanvas> FMeasure;
};

// Text bitmaps gathered in window coordinates and drawn together. Begin reads
// the current matrices and viewport; Add places a bitmap as glRasterPos and a
// glBitmap move would (nothing when the point lies outside the view volume);
// Draw draws everything gathered, with the current blending, alpha and depth
// tests, and empties the batch.
class TBitmapTextBatch {
public:
  void Begin();
  void Add(const TQvxPointRec& APosition, double AMoveX, double AMoveY, std::shared_ptr<const TTextBitmap> ABitmap);
  void Draw();
  std::size_t Count() const { return FTexts.size(); }

private:
  struct TText {
    double X;  // window position of the lower-left corner
    double Y;
    double Z;  // window depth
    std::shared_ptr<const TTextBitmap> Bitmap;
  };
  void DrawPacked(std::size_t AFirst, std::size_t ALast, std::int32_t AAtlasWidth);

  double FMatrix[16] = {};  // projection × modelview
  std::int32_t FViewport[4] = {};
  double FDepthRange[2] = {0, 1};
  std::vector<TText> FTexts;
  std::vector<std::uint8_t> FAtlas;
};

}  // namespace qvx
