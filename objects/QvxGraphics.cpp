/*
 * Reads just enough of a BMP, metafile, JPEG or PNG file to confirm its format and find its pixel
 * size, and keeps the file's bytes unchanged. Streams go through LoadFromBytes, which calls the
 * class's ReadHeader first and stores bytes and size only when that returns. A ReadHeader rejects
 * data through RaiseInvalid, which throws, so the lines after a failed check never run. The byte
 * readers test no bounds themselves; a ReadHeader checks the data size before using them.
 */
#include "objects/QvxGraphics.h"

#include <cstdlib>
#include <limits>

#include "runtime/Format.h"
#include "runtime/Streams.h"

namespace qvx {

namespace qvx_graphics_detail {

// AOffset + 1 must lie inside AData. The low byte comes first: 0x34 0x12 gives 0x1234.
std::uint16_t Le16(const std::vector<std::uint8_t>& AData, std::size_t AOffset) {
  return static_cast<std::uint16_t>(AData[AOffset] | (AData[AOffset + 1] << 8));
}
std::uint32_t Le32(const std::vector<std::uint8_t>& AData, std::size_t AOffset) {
  // Each byte is widened before the shift; as a plain int, a byte of 0x80 or more shifted by 24
  // would run into the sign bit.
  return static_cast<std::uint32_t>(AData[AOffset]) | (static_cast<std::uint32_t>(AData[AOffset + 1]) << 8) |
         (static_cast<std::uint32_t>(AData[AOffset + 2]) << 16) |
         (static_cast<std::uint32_t>(AData[AOffset + 3]) << 24);
}
std::uint16_t Be16(const std::vector<std::uint8_t>& AData, std::size_t AOffset) {
  return static_cast<std::uint16_t>((AData[AOffset] << 8) | AData[AOffset + 1]);
}
std::uint32_t Be32(const std::vector<std::uint8_t>& AData, std::size_t AOffset) {
  return (static_cast<std::uint32_t>(AData[AOffset]) << 24) | (static_cast<std::uint32_t>(AData[AOffset + 1]) << 16) |
         (static_cast<std::uint32_t>(AData[AOffset + 2]) << 8) | static_cast<std::uint32_t>(AData[AOffset + 3]);
}
// A size that fits a non-negative 32-bit integer, else -1.
std::int64_t Extent(std::int64_t AValue) {
  // The 64-bit parameter lets -2147483648 be negated; the result, 2147483648, no longer fits and
  // gives -1.
  if (AValue < 0) AValue = -AValue;
  return AValue <= std::numeric_limits<std::int32_t>::max() ? AValue : -1;
}

}  // namespace qvx_graphics_detail

const TGraphicClass& TGraphic::StaticClassType() {
  // Built on first use, so a derived class that needs its parent's reference gets a finished one
  // whatever the initialization order.
  static const TGraphicClassOf<TGraphic> meta("TGraphic", nullptr);
  return meta;
}

// ---------------------------------------------------------------------------
// Encoded pictures

void TEncodedGraphic::LoadFromStream(TStream& AStream) { LoadFromBytes(AStream.ReadBytes(AStream.Remaining())); }

void TEncodedGraphic::SaveToStream(TStream& AStream) const {
  if (!FData.empty()) AStream.WriteBuffer(FData.data(), static_cast<std::int64_t>(FData.size()));
}

void TEncodedGraphic::LoadFromBytes(std::vector<std::uint8_t> ABytes) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The header is checked before any field changes, so a throw leaves the previous picture whole.
  // Empty data skips the check and ends as a 0 x 0 picture.
  if (!ABytes.empty()) ReadHeader(ABytes, width, height);
  FData = std::move(ABytes);
  FWidth = width;
  FHeight = height;
}

void TEncodedGraphic::RaiseInvalid() const {
  throw EInvalidGraphic(Format("The %s image data is not valid", {FormatName()}));
}

void TBitmap::ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) {
  using namespace qvx_graphics_detail;
  // File header (14 bytes) and at least the size field of the DIB header.
  if (AData.size() < 18 || AData[0] != 'B' || AData[1] != 'M') RaiseInvalid();
  const std::uint32_t headerSize = Le32(AData, 14);
  // -1 means not found: an unknown header size or data too short for its header keeps it and is
  // rejected below.
  std::int64_t width = -1;
  std::int64_t height = -1;
  if (headerSize == 12 && AData.size() >= 26) {
    // The 12-byte core header stores unsigned 16-bit sizes, the info headers signed 32-bit ones.
    width = Le16(AData, 18);
    height = Le16(AData, 20);
  } else if (headerSize >= 40 && AData.size() >= 14 + static_cast<std::size_t>(40)) {
    // A negative width stays negative and is rejected, while the height's sign only tells the row
    // order: 0xFFFFFF9C reads as -100 and gives 100.
    width = static_cast<std::int32_t>(Le32(AData, 18));
    height = Extent(static_cast<std::int32_t>(Le32(AData, 22)));  // negative for top-down rows
  }
  if (width < 0 || height < 0) RaiseInvalid();
  AWidth = static_cast<std::int32_t>(width);
  AHeight = static_cast<std::int32_t>(height);
}

void TMetafile::ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) {
  using namespace qvx_graphics_detail;
  // Enhanced: record type 1 (the header) with the signature " EMF" at offset 40;
  // its bounds in device units are inclusive.
  if (AData.size() >= 88 && Le32(AData, 0) == 1 && Le32(AData, 40) == 0x464D4520) {
    // Kept in 64 bits so that right - left + 1 cannot overflow for extreme bounds. Left 0 and
    // right 99 give a width of 100.
    const std::int64_t left = static_cast<std::int32_t>(Le32(AData, 8));
    const std::int64_t top = static_cast<std::int32_t>(Le32(AData, 12));
    const std::int64_t right = static_cast<std::int32_t>(Le32(AData, 16));
    const std::int64_t bottom = static_cast<std::int32_t>(Le32(AData, 20));
    const std::int64_t width = right >= left ? Extent(right - left + 1) : 0;
    const std::int64_t height = bottom >= top ? Extent(bottom - top + 1) : 0;
    // Bounds too large for 32 bits count as an unknown size, 0, and do not make the file invalid.
    AWidth = width < 0 ? 0 : static_cast<std::int32_t>(width);
    AHeight = height < 0 ? 0 : static_cast<std::int32_t>(height);
    FEnhanced = true;
    return;
  }
  // Placeable Windows metafile: bounding box in units of 1/inch, shown at 96 dots per inch.
  if (AData.size() >= 22 && Le32(AData, 0) == 0x9AC6CDD7u) {
    // The corners are signed 16-bit values, so a box may start left of or above the origin.
    const std::int64_t left = static_cast<std::int16_t>(Le16(AData, 6));
    const std::int64_t top = static_cast<std::int16_t>(Le16(AData, 8));
    const std::int64_t right = static_cast<std::int16_t>(Le16(AData, 10));
    const std::int64_t bottom = static_cast<std::int16_t>(Le16(AData, 12));
    const std::int64_t inch = Le16(AData, 14);
    // Multiplying before dividing keeps the precision: 2880 units at 1440 per inch give 2880 * 96
    // / 1440 = 192 pixels. An inch value of 0 gives size 0 instead of a division by zero.
    AWidth = inch > 0 ? static_cast<std::int32_t>(std::llabs(right - left) * 96 / inch) : 0;
    AHeight = inch > 0 ? static_cast<std::int32_t>(std::llabs(bottom - top) * 96 / inch) : 0;
    FEnhanced = false;
    return;
  }
  // Plain Windows metafile: type 1 (memory) or 2 (disk) and a header of 9 words.
  if (AData.size() >= 18 && (Le16(AData, 0) == 1 || Le16(AData, 0) == 2) && Le16(AData, 2) == 9) {
    // This header has no bounding box, so the file is accepted with an unknown size.
    AWidth = 0;
    AHeight = 0;
    FEnhanced = false;
    return;
  }
  RaiseInvalid();
}

void TJPEGImage::ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) {
  using namespace qvx_graphics_detail;
  if (AData.size() < 4 || AData[0] != 0xFF || AData[1] != 0xD8) RaiseInvalid();
  // Walk the marker segments up to the first frame header; the scan (SOS) or the
  // end (EOI) before any frame header means the file is unusable.
  std::size_t i = 2;
  // At the top of each round, i stands on the 0xFF that starts a marker.
  while (i + 1 < AData.size()) {
    if (AData[i] != 0xFF) RaiseInvalid();
    while (i + 1 < AData.size() && AData[i + 1] == 0xFF) ++i;  // fill bytes
    if (i + 1 >= AData.size()) break;
    const std::uint8_t marker = AData[i + 1];
    i += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) break;
    if (i + 2 > AData.size()) break;
    // The length counts its own two bytes but not the marker, so adding it to i lands on the next
    // marker. A value below 2 is impossible and, at 0, would stop the walk from advancing.
    const std::size_t length = Be16(AData, i);
    if (length < 2 || i + length > AData.size()) break;
    // 0xC4, 0xC8 and 0xCC lie in the frame range but are not frame headers: Huffman tables, a
    // reserved code and arithmetic coding conditions.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Length (2), precision (1), height (2) and width (2) make 7 bytes; with the earlier bounds
      // check this covers the reads up to i + 6.
      if (length < 7) break;
      AHeight = Be16(AData, i + 3);
      AWidth = Be16(AData, i + 5);
      return;
    }
    i += length;
  }
  // Every break above ends here, as does running out of data.
  RaiseInvalid();
}

void TPngImage::ReadHeader(const std::vector<std::uint8_t>& AData, std::int32_t& AWidth, std::int32_t& AHeight) {
  using namespace qvx_graphics_detail;
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 24 bytes cover the signature (8), the chunk's length and type (8), and the width and height
  // (8).
  if (AData.size() < 24) RaiseInvalid();
  for (int k = 0; k < 8; ++k)
    if (AData[k] != signature[k]) RaiseInvalid();
  // IHDR must be the first chunk and its data is 13 bytes long, which fixes the width at offset 16
  // and the height at 20.
  if (Be32(AData, 8) != 13 || AData[12] != 'I' || AData[13] != 'H' || AData[14] != 'D' || AData[15] != 'R')
    RaiseInvalid();
  const std::uint32_t width = Be32(AData, 16);
  const std::uint32_t height = Be32(AData, 20);
  // Checked while still unsigned, because a larger value would turn negative in the cast below.
  if (width > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
      height > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    RaiseInvalid();
  AWidth = static_cast<std::int32_t>(width);
  AHeight = static_cast<std::int32_t>(height);
}

}  // namespace qvx
