// What a renderer draws on: its output object.
// - TRenderBitmap: an image in memory (a plot picture, an exported image), in
//   one of the pixel formats of a device-independent bitmap, scan line 0 at
//   the top. 32-bit pixels are stored B, G, R, A.
// - TRenderWindow: a window's rendering context host (a view); what is drawn
//   into its default frame buffer is shown by the host.
// - TRenderCanvas: a drawing surface of the user interface; the renderer
//   draws off screen and paints the finished picture onto it.
// Outputs are not owned by the renderer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class IGLContextHost;

#define QVX_PIXEL_FORMAT(X) \
  X(pfDevice) X(pf1bit) X(pf4bit) X(pf8bit) X(pf15bit) X(pf16bit) X(pf24bit) X(pf32bit) X(pfCustom)
QVX_ENUM(TPixelFormat, std::uint8_t, QVX_PIXEL_FORMAT)
#undef QVX_PIXEL_FORMAT

// Colour bits of a pixel format: 32 for the device's and custom formats.
std::int32_t PixelFormatColorBits(TPixelFormat AFormat);

class TRenderOutput : public TObject {
public:
  std::string ClassName() const override { return "TRenderOutput"; }
};

class TRenderBitmap : public TRenderOutput {
public:
  // Zero-filled pixels; a negative size counts as 0.
  TRenderBitmap(std::int32_t AWidth = 0, std::int32_t AHeight = 0, TPixelFormat APixelFormat = TPixelFormat::pf32bit);
  std::string ClassName() const override { return "TRenderBitmap"; }

  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Sizes and formats anew; the pixels are zero-filled again.
  void SetSize(std::int32_t AWidth, std::int32_t AHeight);
  void SetPixelFormat(TPixelFormat APixelFormat);

  // Bytes of one scan line: the pixels' bits rounded up to whole 32-bit words.
  std::int32_t BytesPerScanLine() const { return FStride; }
  // Scan line ARow, 0 at the top; raises ERangeError outside 0 .. Height − 1.
  std::uint8_t* ScanLine(std::int32_t ARow);
  const std::uint8_t* ScanLine(std::int32_t ARow) const;

  // Writes ACount pixels given as B, G, R, A bytes into scan line ARow, in the
  // bitmap's format (palette formats as grey levels, 15 and 16 bits packed);
  // pixels beyond the width are not written.
  void WriteBGRARow(std::int32_t ARow, const std::uint8_t* ABGRA, std::int32_t ACount);
  // The colour of a pixel as 0x00BBGGRR, read back through the format.
  std::int32_t PixelColor(std::int32_t AX, std::int32_t AY) const;

private:
  void Allocate();

  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  TPixelFormat FPixelFormat = TPixelFormat::pf32bit;
  std::int32_t FStride = 0;
  // Zeroed storage from calloc: a large bitmap's pages are the system's fresh
  // zero pages and take memory only as they are written (a picture is written
  // once its frame buffer has been read and freed).
  struct TFreePixels {
    void operator()(std::uint8_t* APixels) const { std::free(APixels); }
  };
  std::unique_ptr<std::uint8_t[], TFreePixels> FPixels;
};

class TRenderWindow : public TRenderOutput {
public:
  explicit TRenderWindow(IGLContextHost& AHost) : FHost(AHost) {}
  std::string ClassName() const override { return "TRenderWindow"; }
  IGLContextHost& Host() const { return FHost; }

private:
  IGLContextHost& FHost;
};

class TRenderCanvas : public TRenderOutput {
public:
  std::string ClassName() const override { return "TRenderCanvas"; }
  // Paints a finished picture (32 bits a pixel) at the canvas's origin.
  virtual void PaintBitmap(const TRenderBitmap& ABitmap) = 0;
};

}  // namespace qvx
