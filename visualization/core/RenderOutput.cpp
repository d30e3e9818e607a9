/*
 * Implements the in-memory bitmap that finished pictures are written into. The size and pixel
 * format determine the row stride and the zeroed storage, so changing either one discards the old
 * picture. WriteBGRARow packs 32-bit rows into the chosen format and PixelColor unpacks single
 * pixels with the same layout, so a change to one needs the matching change in the other.
 */
#include "visualization/core/RenderOutput.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "runtime/Exceptions.h"

namespace qvx {

namespace render_output {

// Storage bits, not colour bits: a 15-bit pixel occupies 16, which is why PixelFormatColorBits
// handles that format itself.
std::int32_t BitsPerPixel(TPixelFormat AFormat) {
  switch (AFormat) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit: return 16;
    case TPixelFormat::pf24bit: return 24;
    default: return 32;
  }
}

// Grey level of a colour (ITU-R 601 weights), rounded.
std::uint8_t Luminance(std::uint8_t AB, std::uint8_t AG, std::uint8_t AR) {
  // The weights add up to 1000, so white gives exactly 255 and the result fits a byte; adding 500
  // rounds to nearest.
  return static_cast<std::uint8_t>((299 * AR + 587 * AG + 114 * AB + 500) / 1000);
}

std::int32_t Grey(std::int32_t ALevel) { return ALevel | (ALevel << 8) | (ALevel << 16); }

// An n-bit channel widened to 8 bits.
std::int32_t Widen(std::int32_t AValue, int ABits) { return (AValue << (8 - ABits)) | (AValue >> (2 * ABits - 8)); }

}  // namespace render_output

std::int32_t PixelFormatColorBits(TPixelFormat AFormat) {
  return AFormat == TPixelFormat::pf15bit ? 15 : render_output::BitsPerPixel(AFormat);
}

TRenderBitmap::TRenderBitmap(std::int32_t AWidth, std::int32_t AHeight, TPixelFormat APixelFormat)
    : FWidth(std::max(AWidth, 0)), FHeight(std::max(AHeight, 0)), FPixelFormat(APixelFormat) {
  Allocate();
}

void TRenderBitmap::SetSize(std::int32_t AWidth, std::int32_t AHeight) {
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  Allocate();
}

void TRenderBitmap::SetPixelFormat(TPixelFormat APixelFormat) {
  FPixelFormat = APixelFormat;
  Allocate();
}

void TRenderBitmap::Allocate() {
  // Multiplied in 64 bits, as width times 32 can exceed a 32-bit integer.
  const std::int64_t bits = static_cast<std::int64_t>(FWidth) * render_output::BitsPerPixel(FPixelFormat);
  // Five 24-bit pixels are 120 bits, which round up to 4 words, or 16 bytes.
  FStride = static_cast<std::int32_t>(((bits + 31) / 32) * 4);
  const std::size_t bytes = static_cast<std::size_t>(FStride) * static_cast<std::size_t>(FHeight);
  // The old pixels are released before the new ones are requested, so both never occupy memory
  // together.
  FPixels.reset();
  if (bytes == 0) return;
  FPixels.reset(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
  if (!FPixels) throw std::bad_alloc();
}

std::uint8_t* TRenderBitmap::ScanLine(std::int32_t ARow) {
  return const_cast<std::uint8_t*>(std::as_const(*this).ScanLine(ARow));
}

const std::uint8_t* TRenderBitmap::ScanLine(std::int32_t ARow) const {
  if (ARow < 0 || ARow >= FHeight) throw ERangeError("Scan line index out of range");
  return FPixels.get() + static_cast<std::size_t>(ARow) * static_cast<std::size_t>(FStride);
}

void TRenderBitmap::WriteBGRARow(std::int32_t ARow, const std::uint8_t* ABGRA, std::int32_t ACount) {
  using render_output::Luminance;
  std::uint8_t* line = ScanLine(ARow);
  // A negative count writes nothing.
  const std::int32_t count = std::clamp(ACount, 0, FWidth);
  switch (FPixelFormat) {
    case TPixelFormat::pf24bit:
      // Copies B, G and R and drops the alpha byte.
      for (std::int32_t x = 0; x < count; ++x) std::memcpy(line + 3 * x, ABGRA + 4 * x, 3);
      return;
    case TPixelFormat::pf16bit:
    case TPixelFormat::pf15bit:
      for (std::int32_t x = 0; x < count; ++x) {
        const std::uint8_t* p = ABGRA + 4 * x;
        // Pure red packs to 0xF800 in 16 bits (5-6-5) and to 0x7C00 in 15 bits (5-5-5).
        const std::uint16_t word =
            FPixelFormat == TPixelFormat::pf16bit
                ? static_cast<std::uint16_t>(((p[2] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[0] >> 3))
                : static_cast<std::uint16_t>(((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3));
        // Stored low byte first whatever the host's byte order; PixelColor reads it the same way.
        line[2 * x] = static_cast<std::uint8_t>(word & 0xFF);
        line[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
      }
      return;
    case TPixelFormat::pf8bit:
      for (std::int32_t x = 0; x < count; ++x) line[x] = Luminance(ABGRA[4 * x], ABGRA[4 * x + 1], ABGRA[4 * x + 2]);
      return;
    case TPixelFormat::pf4bit:
      for (std::int32_t x = 0; x < count; ++x) {
        // Scales 0 to 255 onto 0 to 15 with rounding: 128 gives 2047 / 255 = 8.
        const int level = (Luminance(ABGRA[4 * x], ABGRA[4 * x + 1], ABGRA[4 * x + 2]) * 15 + 127) / 255;
        std::uint8_t& byte = line[x / 2];
        // Even pixels take the high half of the byte, and the neighbour's half is preserved.
        byte = (x % 2 == 0) ? static_cast<std::uint8_t>((byte & 0x0F) | (level << 4))
                            : static_cast<std::uint8_t>((byte & 0xF0) | level);
      }
      return;
    case TPixelFormat::pf1bit:
      for (std::int32_t x = 0; x < count; ++x) {
        // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1.
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        // Dark pixels clear their bit explicitly, so a row can be written over an earlier one.
        if (Luminance(ABGRA[4 * x], ABGRA[4 * x + 1], ABGRA[4 * x + 2]) >= 128) line[x / 8] |= bit;
        else line[x / 8] &= static_cast<std::uint8_t>(~bit);
      }
      return;
    default: std::memcpy(line, ABGRA, static_cast<std::size_t>(count) * 4); return;
  }
}

std::int32_t TRenderBitmap::PixelColor(std::int32_t AX, std::int32_t AY) const {
  using render_output::Grey;
  using render_output::Widen;
  // Only the column is checked here; ScanLine checks the row.
  if (AX < 0 || AX >= FWidth) throw ERangeError("Pixel index out of range");
  const std::uint8_t* line = ScanLine(AY);
  switch (FPixelFormat) {
    case TPixelFormat::pf24bit: return line[3 * AX + 2] | (line[3 * AX + 1] << 8) | (line[3 * AX] << 16);
    case TPixelFormat::pf16bit:
    case TPixelFormat::pf15bit: {
      const int word = line[2 * AX] | (line[2 * AX + 1] << 8);
      if (FPixelFormat == TPixelFormat::pf16bit)
        return Widen(word >> 11, 5) | (Widen((word >> 5) & 0x3F, 6) << 8) | (Widen(word & 0x1F, 5) << 16);
      // Widening repeats the top bits at the bottom, so 31 becomes 248 | 7 = 255 and full
      // intensity survives the round trip.
      return Widen((word >> 10) & 0x1F, 5) | (Widen((word >> 5) & 0x1F, 5) << 8) | (Widen(word & 0x1F, 5) << 16);
    }
    case TPixelFormat::pf8bit: return Grey(line[AX]);
    // 17 spreads 0 to 15 evenly over 0 to 255, so a grey of 128 stored as level 8 reads back as
    // 136.
    case TPixelFormat::pf4bit: return Grey(((AX % 2 == 0) ? line[AX / 2] >> 4 : line[AX / 2] & 0x0F) * 17);
    case TPixelFormat::pf1bit: return Grey((line[AX / 8] & (0x80 >> (AX % 8))) != 0 ? 255 : 0);
    default: return line[4 * AX + 2] | (line[4 * AX + 1] << 8) | (line[4 * AX] << 16);
  }
}

}  // namespace qvx
