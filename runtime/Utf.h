// UTF-8 <-> UTF-16 conversion and UTF-16 unit counting.
//
// Texts are UTF-8 inside the program. UTF-16 appears where a length, a position
// or a stored form is defined in UTF-16 code units: strings in binary streams,
// length limits, text files in UTF-16 and every position that leaves the program.
// These helpers convert at exactly those places.
//
// Invalid UTF-8 (stray continuation bytes, truncated or overlong sequences,
// encoded surrogates, values above U+10FFFF) decodes to U+FFFD, one replacement
// per maximal invalid subpart, as the Unicode standard recommends. Every counting
// and position helper below uses the same rule, so counts always agree with what
// Utf8ToUtf16 produces. A lone surrogate in UTF-16 input becomes U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvx {

class TStream;

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the character starting at byte `pos` and advances `pos` past it. An
// invalid sequence gives kReplacementChar and advances by its maximal subpart
// (at least one byte). `pos` must be below s.size().
char32_t DecodeUtf8At(std::string_view s, std::size_t& pos) noexcept;

// Appends the UTF-8 form of `c`; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

bool IsValidUtf8(std::string_view s) noexcept;

std::u16string Utf8ToUtf16(std::string_view s);
// The conversion, or nothing when `s` is not valid UTF-8.
std::optional<std::u16string> TryUtf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// Number of UTF-16 code units of the text (a character above U+FFFF counts 2).
std::size_t Utf16Length(std::string_view s) noexcept;

// The longest prefix of `s` made of whole characters whose UTF-16 length is at
// most `maxUnits`. A character needing a surrogate pair is dropped rather than split.
std::string TruncateToUtf16Units(std::string_view s, std::size_t maxUnits);

// 0-based conversions between UTF-16 unit indices and byte offsets in `s`.
// An index inside a surrogate pair, or an offset inside a multi-byte character,
// maps to the start of that character; values past the end map to the end.
std::size_t Utf16IndexToByteOffset(std::string_view s, std::size_t utf16Index) noexcept;
std::size_t ByteOffsetToUtf16Index(std::string_view s, std::size_t byteOffset) noexcept;

// ByteOffsetToUtf16Index for many offsets of one text in one pass: offsets asked
// in non-decreasing order cost, all together, one walk over the text. The text
// must outlive the cursor.
class TUtf16IndexCursor {
public:
  explicit TUtf16IndexCursor(std::string_view s) noexcept : FText(s) {}
  // The same answer as ByteOffsetToUtf16Index(s, byteOffset); `byteOffset` must
  // not be below the one asked before.
  std::size_t IndexOf(std::size_t byteOffset) noexcept;

private:
  std::string_view FText;
  std::size_t FByte = 0;   // start of a character
  std::size_t FUnits = 0;  // UTF-16 units before FByte
};

// Stream forms. Units are written little-endian whatever the host's byte order.
//
// Writes the text as UTF-16LE units, no count, no terminator.
void WriteUtf16Units(TStream& stream, std::string_view text);
// Reads `unitCount` UTF-16LE units; raises EReadError when the stream holds fewer bytes.
std::string ReadUtf16Units(TStream& stream, std::int64_t unitCount);
// Writes the count of UTF-16 units as int32 LE, then the units. Raises
// EWriteError for a text longer than an int32 count can say.
void WriteUtf16String(TStream& stream, std::string_view text);
// Reads the form written by WriteUtf16String. A count of 0 or less gives an
// empty text; a count larger than the bytes left raises EReadError before anything
// is allocated, so a corrupt count cannot cause a huge allocation.
std::string ReadUtf16String(TStream& stream);

}  // namespace qvx
