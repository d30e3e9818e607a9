/*
 * Turns formatted texts into RGBA bitmaps and draws them at window positions through a texture
 * atlas. A text is rasterised white on black, and the brightness read back serves as coverage for
 * colouring it. The cache joins a list in order of use to an index by key; a lookup hit moves its
 * entry to the front, and insertion drops entries from the back. The batch works in a fixed order:
 * Begin takes over the matrices, viewport and depth range from GL, Add projects with those saved
 * values, and Draw packs and draws what was added. Begin and Draw need a current GL context, Add
 * does not.
 */
#include "visualization/rendering/TextBitmaps.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/QvxTasks.h"

#include "visualization/core/Canvas.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace text_bitmaps {

constexpr TColor kCoverageInk = 0xFFFFFF;  // texts are rasterised white ...
constexpr TColor kCoverageGround = 0;      // ... on black
// The widest atlas of a batch; taller batches are drawn in several atlases.
constexpr std::int32_t kMaxAtlasSide = 2048;
// Fewer texts than this are rasterised on the calling thread: a worker thread costs more.
constexpr std::size_t kMinParallelTexts = 64;
constexpr int kMinTextsPerWorker = 32;

// A TColor holds red in its lowest byte, then green, then blue: 0x0080FF gives red 255, green 128
// and blue 0.
std::uint8_t Red(TColor AColor) { return static_cast<std::uint8_t>(AColor & 0xFF); }
std::uint8_t Green(TColor AColor) { return static_cast<std::uint8_t>((AColor >> 8) & 0xFF); }
std::uint8_t Blue(TColor AColor) { return static_cast<std::uint8_t>((AColor >> 16) & 0xFF); }

// Used for the measuring canvas and the drawing canvas alike, so that the size computed on the one
// fits the text drawn on the other.
void SetFont(TCanvas& ACanvas, const TTextBitmapStyle& AStyle) {
  // The resolution first: the point size is turned into pixels at it.
  ACanvas.SetFontPixelsPerInch(AStyle.FontResolution > 0 ? AStyle.FontResolution : TCanvas::kDefaultPixelsPerInch);
  ACanvas.SetFontName(AStyle.FontName);
  ACanvas.SetFontSize(AStyle.FontSize);
  ACanvas.SetFontStyle(AStyle.FontStyle);
  ACanvas.SetFontColor(kCoverageInk);
  // The brush is the ground and the pen the ink: a rectangle drawn with them has coverage 0
  // inside, which becomes the box colour, and full coverage on its frame, which becomes the text
  // colour.
  ACanvas.SetBrushColor(kCoverageGround);
  ACanvas.SetBrushStyle(TBrushStyle::bsSolid);
  ACanvas.SetPenColor(kCoverageInk);
  ACanvas.SetPenStyle(TPenStyle::psSolid);
  ACanvas.SetPenWidth(1);
}

// The cache key: every style value, then the text.
std::string Key(const std::string& AText, const TTextBitmapStyle& AStyle) {
  // A style field that changes the pixels must also enter this key, or two styles would share one
  // bitmap. The zero bytes and commas keep neighbouring values apart, so that 8 followed by 1
  // differs from 81. The text comes last and needs no end mark.
  std::string key = AStyle.FontName;
  key += '\0';
  for (const std::int64_t value :
       {std::int64_t{AStyle.FontSize}, static_cast<std::int64_t>(AStyle.FontStyle.Raw()),
        std::int64_t{AStyle.TextColor}, std::int64_t{AStyle.BoxColor}, std::int64_t{AStyle.Transparent},
        std::int64_t{AStyle.Smooth}, std::int64_t{AStyle.FontResolution}}) {
    key += std::to_string(value);
    key += ',';
  }
  key += '\0';
  key += AText;
  return key;
}

}  // namespace text_bitmaps

TTextBitmap MakeTextBitmap(const std::string& AText, const TTextBitmapStyle& AStyle, TImageCanvas* AMeasure) {
  using namespace text_bitmaps;
  std::unique_ptr<TImageCanvas> ownMeasure;
  if (AMeasure == nullptr) {
    ownMeasure = CreateImageCanvas(1, 1, kCoverageGround);
    AMeasure = ownMeasure.get();
  }
  SetFont(*AMeasure, AStyle);
  // Measured before the real canvas exists, because its size follows from the text. A negative
  // measure counts as 0, so even an empty text gives a bitmap of at least 4 by 2 pixels.
  const int w = std::max(0, FormattedTextWidth(*AMeasure, 0, AText));
  const int h = std::max(0, FormattedTextHeight(*AMeasure, 0, AText));
  TTextBitmap bitmap;
  if (AStyle.Transparent) {
    // The width is a multiple of 4 and at least w + 3: w = 9 gives 4 × (11 / 4 + 1) = 12, and w =
    // 10 gives 4 × (12 / 4 + 1) = 16.
    bitmap.Width = 4 * ((w + 2) / 4 + 1);
    bitmap.Height = h + 2;
  } else {
    // The box leaves room for its frame, at least w + 6 pixels: w = 10 gives 16, and w = 11 gives
    // 20.
    bitmap.Width = 4 * ((w + 5) / 4 + 1);
    bitmap.Height = h + 4;
  }
  std::unique_ptr<TImageCanvas> canvas = CreateImageCanvas(bitmap.Width, bitmap.Height, kCoverageGround);
  SetFont(*canvas, AStyle);
  if (!AStyle.Transparent) canvas->Rectangle({0, 0, bitmap.Width, bitmap.Height});
  DrawFormattedText(*canvas, bitmap.Width / 2, bitmap.Height / 2, 0, AText, TPosition::pCenterXY);

  const std::size_t pixels = static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height);
  std::vector<TColor> coverage(pixels);
  canvas->ReadPixels(coverage);
  // Filled with zeros because the transparent case below skips pixels without coverage and leaves
  // them as they are here, with alpha 0.
  bitmap.RGBA.assign(pixels * 4, 0);
  const std::uint8_t textRed = Red(AStyle.TextColor), textGreen = Green(AStyle.TextColor),
                     textBlue = Blue(AStyle.TextColor);
  const std::uint8_t boxRed = Red(AStyle.BoxColor), boxGreen = Green(AStyle.BoxColor), boxBlue = Blue(AStyle.BoxColor);
  // Blends linearly, t = 1 giving the text and t = 0 the box. Text 0 on box 255 with coverage 128
  // gives 255 × (1 − 128 / 255) = 127; rounding keeps a result just under a whole number from
  // dropping by one.
  const auto mix = [](std::uint8_t AText, std::uint8_t ABox, double t) {
    return static_cast<std::uint8_t>(std::nearbyint(AText * t + ABox * (1 - t)));
  };
  for (int row = 0; row < bitmap.Height; ++row) {
    // Buffer row i is bitmap row height − 1 − i.
    const TColor* source = coverage.data() + static_cast<std::size_t>(bitmap.Height - 1 - row) * bitmap.Width;
    std::uint8_t* dest = bitmap.RGBA.data() + static_cast<std::size_t>(row) * bitmap.Width * 4;
    for (int x = 0; x < bitmap.Width; ++x, dest += 4) {
      // One channel is enough to read the coverage, as the ink is white and the ground black.
      std::uint8_t c = Blue(source[x]);
      if (!AStyle.Smooth && c != 0) c = 255;
      if (AStyle.Transparent) {
        if (c == 0) continue;
        // The text colour is stored at full strength and not multiplied by the coverage, which is
        // left to alpha and so to the blending at drawing time.
        dest[0] = textRed, dest[1] = textGreen, dest[2] = textBlue, dest[3] = c;
      } else {
        const double t = c / 255.0;
        dest[0] = mix(textRed, boxRed, t), dest[1] = mix(textGreen, boxGreen, t), dest[2] = mix(textBlue, boxBlue, t);
        dest[3] = 255;
      }
    }
  }
  return bitmap;
}

void TextBitmapShift(std::int32_t AWidth, std::int32_t AHeight, std::int32_t HorzAlign, std::int32_t VertAlign,
                     double Anchor, std::int32_t& X0, std::int32_t& Y0) {
  // Moves the range −1 to 1 to 0 to 2, so that half of it is the share of the size to step back.
  // For a width of 40, Anchor −1 gives 0, Anchor 0 gives −20 and Anchor 0.5 gives −30.
  const double anchor = Anchor + 1;
  X0 = HorzAlign == 1 ? -AWidth : HorzAlign == 2 ? -RoundPixel(anchor * AWidth / 2) : 0;
  Y0 = VertAlign == 0 ? -AHeight : VertAlign == 2 ? -RoundPixel(anchor * AHeight / 2) : 0;
}

// Constructor and destructor are defined here because the header merely declares TImageCanvas, and
// destroying FMeasure needs the complete type.
TTextBitmapCache::TTextBitmapCache() = default;
TTextBitmapCache::~TTextBitmapCache() = default;

std::shared_ptr<const TTextBitmap> TTextBitmapCache::Get(const std::string& AText, const TTextBitmapStyle& AStyle) {
  std::string key = text_bitmaps::Key(AText, AStyle);
  const auto found = FIndex.find(key);
  if (found != FIndex.end()) {
    // Splicing relinks the list node without copying it, so the iterators held in FIndex, this one
    // included, stay valid.
    FEntries.splice(FEntries.begin(), FEntries, found->second);
    // The caller shares ownership, so the bitmap outlives its entry if that is dropped later.
    return found->second->Bitmap;
  }
  if (!FMeasure) FMeasure = CreateImageCanvas(1, 1, text_bitmaps::kCoverageGround);
  auto bitmap = std::make_shared<const TTextBitmap>(MakeTextBitmap(AText, AStyle, FMeasure.get()));
  Insert(std::move(key), bitmap);
  return bitmap;
}

// Works in three steps: find the texts to make, make them without touching the cache, then go
// through the requests and update the cache on the calling thread. The workers therefore need no
// lock.
std::vector<std::shared_ptr<const TTextBitmap>> TTextBitmapCache::GetAll(const std::vector<TRequest>& ARequests) {
  std::vector<std::string> keys;
  keys.reserve(ARequests.size());
  // The keys are complete before the next loop takes string views of them. They must not be moved
  // or changed until the function ends, since the map of missing texts refers to their characters.
  for (const TRequest& request : ARequests) keys.push_back(text_bitmaps::Key(request.Text, request.Style));
  // The distinct texts that are not cached, each rasterised once.
  std::unordered_map<std::string_view, std::size_t> missing;
  std::vector<std::size_t> jobs;  // request index of each missing text
  // The map gives a key its job number, taken before the job is appended. Uncached requests A, B,
  // A give the jobs 0 and 1, and the third request finds A already entered.
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!FIndex.contains(keys[i]) && missing.emplace(keys[i], jobs.size()).second) jobs.push_back(i);
  // Sized beforehand so that a job writes to its own element and the vector does not grow while
  // threads use it.
  std::vector<std::shared_ptr<const TTextBitmap>> made(jobs.size());
  if (jobs.size() >= text_bitmaps::kMinParallelTexts) {
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Rasterise texts",
        [&](int AFirst, int ALast) {
          // Canvases are not shared between threads.
          const std::unique_ptr<TImageCanvas> measure = CreateImageCanvas(1, 1, text_bitmaps::kCoverageGround);
          // ALast is inclusive, unlike the end index of DrawPacked.
          for (int job = AFirst; job <= ALast; ++job) {
            const TRequest& request = ARequests[jobs[static_cast<std::size_t>(job)]];
            made[static_cast<std::size_t>(job)] =
                std::make_shared<const TTextBitmap>(MakeTextBitmap(request.Text, request.Style, measure.get()));
          }
        },
        static_cast<int>(jobs.size()), text_bitmaps::kMinTextsPerWorker);
  } else if (!jobs.empty()) {
    if (!FMeasure) FMeasure = CreateImageCanvas(1, 1, text_bitmaps::kCoverageGround);
    for (std::size_t job = 0; job < jobs.size(); ++job)
      made[job] = std::make_shared<const TTextBitmap>(
          MakeTextBitmap(ARequests[jobs[job]].Text, ARequests[jobs[job]].Style, FMeasure.get()));
  }
  // Then the cache is used in request order, exactly as by Get.
  std::vector<std::shared_ptr<const TTextBitmap>> bitmaps;
  bitmaps.reserve(ARequests.size());
  for (std::size_t i = 0; i < ARequests.size(); ++i) {
    const auto found = FIndex.find(keys[i]);
    if (found != FIndex.end()) {
      FEntries.splice(FEntries.begin(), FEntries, found->second);
      bitmaps.push_back(found->second->Bitmap);
      continue;
    }
    // A text made in this batch can be dropped again before its next request. It is then inserted
    // once more from the finished bitmap, without being rasterised again.
    const auto job = missing.find(keys[i]);
    // A text cached at the start but dropped since (the cache overflowed within the batch) is made again.
    std::shared_ptr<const TTextBitmap> bitmap =
        job != missing.end() ? made[job->second] : Get(ARequests[i].Text, ARequests[i].Style);
    // The key is copied, not moved, because the string views still refer to it. A bitmap that came
    // from Get is already in the cache and must not be inserted twice.
    if (job != missing.end()) Insert(keys[i], bitmap);
    bitmaps.push_back(std::move(bitmap));
  }
  return bitmaps;
}

// The key must not be in the index yet: emplace would keep the old iterator while the list gained
// a second entry. The callers look it up first.
void TTextBitmapCache::Insert(std::string AKey, const std::shared_ptr<const TTextBitmap>& ABitmap) {
  FBytes += ABitmap->RGBA.size();
  FEntries.push_front({AKey, ABitmap});
  FIndex.emplace(std::move(AKey), FEntries.begin());
  // The new entry stays even if it alone exceeds the limit. The sum counts pixel bytes, not keys:
  // a bitmap of 64 by 16 adds 4096.
  while (FBytes > kMaxBytes && FEntries.size() > 1) {
    FBytes -= FEntries.back().Bitmap->RGBA.size();
    // The index entry goes first, because its key is read from the list entry removed next.
    FIndex.erase(FEntries.back().Key);
    FEntries.pop_back();
  }
}

void TTextBitmapCache::Clear() {
  FIndex.clear();
  FEntries.clear();
  FBytes = 0;
}

void TBitmapTextBatch::Begin() {
  FTexts.clear();
  double projection[16], modelView[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetIntegerv(GL_VIEWPORT, FViewport);
  glGetDoublev(GL_DEPTH_RANGE, FDepthRange);
  // Matrices are stored by columns as GL returns them, so column c, row r is at c * 4 + r. The
  // product applies the modelview matrix first, then the projection.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * modelView[c * 4 + k];
      FMatrix[c * 4 + r] = sum;
    }
}

void TBitmapTextBatch::Add(const TQvxPointRec& P, double AMoveX, double AMoveY,
                           std::shared_ptr<const TTextBitmap> ABitmap) {
  const double* m = FMatrix;
  const double x = m[0] * P.X + m[4] * P.Y + m[8] * P.Z + m[12];
  const double y = m[1] * P.X + m[5] * P.Y + m[9] * P.Z + m[13];
  const double z = m[2] * P.X + m[6] * P.Y + m[10] * P.Z + m[14];
  const double w = m[3] * P.X + m[7] * P.Y + m[11] * P.Z + m[15];
  // A raster position outside the view volume is invalid: GL draws nothing there.
  if (!(std::fabs(x) <= w && std::fabs(y) <= w && std::fabs(z) <= w) || !(w > 0)) return;
  // The move is added after the visibility test, so a text whose point is visible may reach beyond
  // the viewport. With a viewport from 0 to 800, x / w = 0 and a move of −20 give 380.
  const double windowX = FViewport[0] + (x / w + 1) / 2 * FViewport[2] + AMoveX;
  const double windowY = FViewport[1] + (y / w + 1) / 2 * FViewport[3] + AMoveY;
  const double windowZ = FDepthRange[0] + (FDepthRange[1] - FDepthRange[0]) * (z / w + 1) / 2;
  // A NaN already fails the comparisons above; this catches what passes them, such as a move that
  // is not finite or an infinite coordinate divided by an infinite w.
  if (!std::isfinite(windowX) || !std::isfinite(windowY) || !std::isfinite(windowZ)) return;
  if (ABitmap->Width <= 0 || ABitmap->Height <= 0) return;
  FTexts.push_back({windowX, windowY, windowZ, std::move(ABitmap)});
}

void TBitmapTextBatch::Draw() {
  if (FTexts.empty()) return;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // At least 64, should the query give nothing usable, and at most kMaxAtlasSide: a GL limit of
  // 16384 gives 2048.
  const std::int32_t side = std::min<std::int32_t>(text_bitmaps::kMaxAtlasSide, std::max(maxSize, 64));
  // Shelves of texts, left to right and bottom to top, one atlas per full square.
  std::size_t first = 0;
  std::int32_t x = 0, y = 0, shelf = 0;
  for (std::size_t i = 0; i < FTexts.size(); ++i) {
    const TTextBitmap& bitmap = *FTexts[i].Bitmap;
    if (bitmap.Width > side || bitmap.Height > side) continue;  // drawn by no atlas: far wider than any view
    if (x + bitmap.Width > side) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    // The texts before this one fill the atlas. They are drawn, and this text becomes the first of
    // the next atlas. DrawPacked repeats the same shelf rule from the same start, so its places
    // end within the height checked here; change both together.
    if (y + bitmap.Height > side) {
      DrawPacked(first, i, side);
      first = i;
      x = y = shelf = 0;
    }
    x += bitmap.Width;
    shelf = std::max(shelf, bitmap.Height);
  }
  DrawPacked(first, FTexts.size(), side);
  FTexts.clear();
}

void TBitmapTextBatch::DrawPacked(std::size_t AFirst, std::size_t ALast, std::int32_t ASide) {
  if (AFirst >= ALast) return;
  struct TPlace {
    std::int32_t X, Y;
  };
  // An X of −1 marks a text without a place, which the copying and drawing loops below skip.
  std::vector<TPlace> places(ALast - AFirst, {-1, -1});
  std::int32_t x = 0, y = 0, shelf = 0;
  for (std::size_t i = AFirst; i < ALast; ++i) {
    const TTextBitmap& bitmap = *FTexts[i].Bitmap;
    if (bitmap.Width > ASide || bitmap.Height > ASide) continue;
    if (x + bitmap.Width > ASide) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    places[i - AFirst] = {x, y};
    x += bitmap.Width;
    shelf = std::max(shelf, bitmap.Height);
  }
  // Just the rows in use: a shelf of 12 and one of 10 give 22. At least 1, so that the texture has
  // a size even if nothing was placed.
  const std::int32_t height = std::max(1, y + shelf);
  // Kept from batch to batch: a fresh allocation of this size costs more than drawing the texts.
  FAtlas.assign(static_cast<std::size_t>(ASide) * static_cast<std::size_t>(height) * 4, 0);
  for (std::size_t i = AFirst; i < ALast; ++i) {
    const TPlace place = places[i - AFirst];
    if (place.X < 0) continue;
    const TTextBitmap& bitmap = *FTexts[i].Bitmap;
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.Width) * 4;
    for (std::int32_t row = 0; row < bitmap.Height; ++row)
      std::copy_n(bitmap.RGBA.data() + row * rowBytes, rowBytes,
                  FAtlas.data() + ((static_cast<std::size_t>(place.Y + row) * ASide) + place.X) * 4);
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
  // RGBA rows are multiples of four bytes, so this alignment adds no padding. It is client state,
  // which glPopAttrib does not restore.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Texels fall on pixels one to one, and neighbouring texts touch in the atlas, so linear
  // filtering could mix in the edge of another text. The default minifying filter would also need
  // mipmaps, which are not made.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, ASide, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, FAtlas.data());
  // The texel replaces the current colour, as the bitmap already carries its own.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Window coordinates back to normalised ones under identity matrices.
  const double vx = FViewport[0], vy = FViewport[1], vw = std::max(1, FViewport[2]), vh = std::max(1, FViewport[3]);
  // With an empty depth range the division below has no meaning, and z is set to 0.
  const double range = FDepthRange[1] - FDepthRange[0];
  glBegin(GL_QUADS);
  for (std::size_t i = AFirst; i < ALast; ++i) {
    const TPlace place = places[i - AFirst];
    if (place.X < 0) continue;
    const TText& text = FTexts[i];
    const double u0 = static_cast<double>(place.X) / ASide, v0 = static_cast<double>(place.Y) / height;
    const double u1 = static_cast<double>(place.X + text.Bitmap->Width) / ASide;
    const double v1 = static_cast<double>(place.Y + text.Bitmap->Height) / height;
    // Undoes the mapping in Add: in an 800 wide viewport from 0, a text 40 wide at 380 runs from
    // −0.05 to 0.05.
    const double x0 = (text.X - vx) / vw * 2 - 1, x1 = (text.X + text.Bitmap->Width - vx) / vw * 2 - 1;
    const double y0 = (text.Y - vy) / vh * 2 - 1, y1 = (text.Y + text.Bitmap->Height - vy) / vh * 2 - 1;
    const double z = range != 0 ? (text.Z - FDepthRange[0]) / range * 2 - 1 : 0;
    glTexCoord2d(u0, v0);
    glVertex3d(x0, y0, z);
    glTexCoord2d(u1, v0);
    glVertex3d(x1, y0, z);
    glTexCoord2d(u1, v1);
    glVertex3d(x1, y1, z);
    glTexCoord2d(u0, v1);
    glVertex3d(x0, y1, z);
  }
  glEnd();
  // The modelview matrix is still the current one, so it is popped before the projection. The
  // matrix mode is left at modelview.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  // Deleted after the attributes are restored, when the texture is no longer the bound one.
  glDeleteTextures(1, &texture);
}

}  // namespace qvx
