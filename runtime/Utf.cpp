/*
 * Converts text between UTF-8 and UTF-16 and translates positions between bytes and UTF-16 units.
 * Bytes outside ASCII are read by one decoder, which moves forward by at least one byte even on
 * malformed input, so the loops end and the counts agree with the conversion. The position
 * functions advance a byte offset and a unit count together, one character at a time. The stream
 * functions build on the conversions and transfer units low byte first.
 */
#include "runtime/Utf.h"

#include <limits>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Streams.h"

namespace qvx {

namespace utf_detail {

// Decodes one character of the `n` bytes at `p`; `len` receives the bytes it
// takes (the maximal invalid subpart, at least 1, for an invalid sequence).
inline char32_t decode(const unsigned char* p, std::size_t n, std::size_t& len) noexcept {
  // Read without a check, so callers must pass n of at least 1.
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    len = 1;
    return b0;
  }
  std::size_t need;
  char32_t c;
  // Narrowing the second byte is enough to reject overlong forms, surrogates and too large values,
  // so the finished value needs no test. ED A0 80 stops at A0 and yields three replacements, one
  // per byte.
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;       // overlong
    else if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;       // overlong
    else if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    // Bytes 80 to C1 and F5 to FF cannot begin a character.
    len = 1;
    return kReplacementChar;
  }
  // E2 82 AC starts with c = 2, then gives 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is
  // U+20AC.
  std::size_t i = 1;
  for (; i <= need; ++i) {
    if (i >= n) break;
    const unsigned char b = p[i];
    if (i == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) break;
    c = (c << 6) | (b & 0x3F);
  }
  // E2 82 41 stops at i = 2, so len is 2 and the 41 is decoded next as a character of its own.
  if (i <= need) {
    // The bytes accepted so far form the maximal invalid subpart.
    len = i;
    return kReplacementChar;
  }
  len = need + 1;
  return c;
}

// Has to agree with appendUnits, or the counting functions would drift from the conversion.
inline std::size_t unitsOf(char32_t c) noexcept { return c > 0xFFFF ? 2 : 1; }

inline const unsigned char* bytes(std::string_view s) noexcept {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Length of the run of ASCII bytes starting at `pos`.
inline std::size_t asciiRun(std::string_view s, std::size_t pos) noexcept {
  std::size_t i = pos;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i - pos;
}

void appendUnits(std::u16string& out, char32_t c) {
  if (c > 0xFFFF) {
    // U+1F600 leaves F600, whose upper ten bits are 3D and lower ten bits 200, giving D83D DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

}  // namespace utf_detail

char32_t DecodeUtf8At(std::string_view s, std::size_t& pos) noexcept {
  std::size_t len = 1;
  const char32_t c = utf_detail::decode(utf_detail::bytes(s) + pos, s.size() - pos, len);
  pos += len;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so the branches below only see values that UTF-8 can
  // encode.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view s) noexcept {
  std::size_t pos = 0;
  while (pos < s.size()) {
    pos += utf_detail::asciiRun(s, pos);
    if (pos >= s.size()) break;
    std::size_t len = 1;
    // The length alone cannot tell a real U+FFFD from an error, since a truncated four-byte
    // sequence can also have length 3; hence the comparison of the bytes.
    if (utf_detail::decode(utf_detail::bytes(s) + pos, s.size() - pos, len) == kReplacementChar) {
      // A correctly encoded U+FFFD is valid text.
      if (!(len == 3 && s.compare(pos, 3, "\xEF\xBF\xBD") == 0)) return false;
    }
    pos += len;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for any input: no character or invalid subpart yields more units than it has bytes.
  out.reserve(s.size());
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t run = utf_detail::asciiRun(s, pos);
    for (std::size_t i = 0; i < run; ++i) out.push_back(static_cast<char16_t>(s[pos + i]));
    pos += run;
    if (pos >= s.size()) break;
    utf_detail::appendUnits(out, DecodeUtf8At(s, pos));
  }
  return out;
}

std::optional<std::u16string> TryUtf8ToUtf16(std::string_view s) {
  // Checked beforehand, because a U+FFFD in the converted text no longer shows whether it was in
  // the input.
  if (!IsValidUtf8(s)) return std::nullopt;
  return Utf8ToUtf16(s);
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  // Only a starting size; one unit can need three bytes.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        // Reverses appendUnits: D83D DE00 gives 10000 + F400 + 200 = 1F600 in hexadecimal. The
        // extra step of i skips the low half.
        c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
        ++i;
      } else {
        c = kReplacementChar;
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      c = kReplacementChar;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::size_t Utf16Length(std::string_view s) noexcept {
  std::size_t units = 0, pos = 0;
  while (pos < s.size()) {
    const std::size_t run = utf_detail::asciiRun(s, pos);
    units += run;
    pos += run;
    if (pos >= s.size()) break;
    units += utf_detail::unitsOf(DecodeUtf8At(s, pos));
  }
  return units;
}

std::string TruncateToUtf16Units(std::string_view s, std::size_t maxUnits) {
  std::size_t units = 0, pos = 0;
  while (pos < s.size()) {
    std::size_t next = pos;
    const std::size_t u = utf_detail::unitsOf(DecodeUtf8At(s, next));
    // Leaves pos before the character that does not fit: one ASCII letter followed by U+1F600 with
    // a limit of 2 keeps only the letter, as 1 + 2 > 2.
    if (units + u > maxUnits) break;
    units += u;
    pos = next;
  }
  return std::string(s.substr(0, pos));
}

std::size_t Utf16IndexToByteOffset(std::string_view s, std::size_t utf16Index) noexcept {
  std::size_t units = 0, pos = 0;
  while (pos < s.size()) {
    std::size_t next = pos;
    const std::size_t u = utf_detail::unitsOf(DecodeUtf8At(s, next));
    // With a letter before U+1F600, index 2 falls inside the pair: 1 + 2 > 2, so the result is
    // byte 1.
    if (units + u > utf16Index) return pos;
    units += u;
    pos = next;
  }
  return s.size();
}

std::size_t ByteOffsetToUtf16Index(std::string_view s, std::size_t byteOffset) noexcept {
  std::size_t units = 0, pos = 0;
  while (pos < s.size()) {
    std::size_t next = pos;
    const std::size_t u = utf_detail::unitsOf(DecodeUtf8At(s, next));
    // With a letter before a two-byte character, offset 2 is inside it: next is 3, so its unit
    // index 1 is returned.
    if (next > byteOffset) return units;
    units += u;
    pos = next;
  }
  return units;
}

// Resumes from the position of the last call and never walks back; a smaller offset would get the
// count already reached.
std::size_t TUtf16IndexCursor::IndexOf(std::size_t byteOffset) noexcept {
  while (FByte < FText.size()) {
    if (static_cast<unsigned char>(FText[FByte]) < 0x80) {  // ASCII: one byte, one unit
      if (FByte >= byteOffset) break;
      ++FByte;
      ++FUnits;
      continue;
    }
    std::size_t next = FByte;
    const std::size_t u = utf_detail::unitsOf(DecodeUtf8At(FText, next));
    if (next > byteOffset) break;
    FUnits += u;
    FByte = next;
  }
  return FUnits;
}

void WriteUtf16Units(TStream& stream, std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  std::vector<unsigned char> buffer(units.size() * 2);
  for (std::size_t i = 0; i < units.size(); ++i) {
    buffer[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
    buffer[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
  }
  stream.WriteBuffer(buffer.data(), static_cast<std::int64_t>(buffer.size()));
}

std::string ReadUtf16Units(TStream& stream, std::int64_t unitCount) {
  // Has to come before the casts to size_t, which would turn a negative count into a huge one.
  if (unitCount <= 0) return {};
  stream.ReadLengthChecked(unitCount, 2);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(unitCount) * 2);
  stream.ReadBuffer(buffer.data(), static_cast<std::int64_t>(buffer.size()));
  std::u16string units(static_cast<std::size_t>(unitCount), u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8));
  return Utf16ToUtf8(units);
}

void WriteUtf16String(TStream& stream, std::string_view text) {
  const std::size_t units = Utf16Length(text);
  // Checked before the first write, so a refused text leaves nothing in the stream.
  if (units > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw EWriteError("Stream write error");
  stream.WriteInt32(static_cast<std::int32_t>(units));
  WriteUtf16Units(stream, text);
}

std::string ReadUtf16String(TStream& stream) {
  const std::int32_t count = stream.ReadInt32();
  return ReadUtf16Units(stream, count);
}

}  // namespace qvx
