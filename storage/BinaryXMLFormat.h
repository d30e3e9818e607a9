// The bytes of a binary XML file (".qvxml"): a UTF-8 header of "key=value" lines
// ended by CR LF, the marker byte 0x1A, then nine named sections, each "name
// length, name, size, content, CR LF". All numbers are little-endian; the
// width P of positions, lengths and sizes is 32 bits in layout version 1 and 64
// bits in version 2.
//
// Sections, in the order written: Elements (element records), Names (counted
// lower-case names), DataDouble, DataInt32, DataInt64, DataString (counted
// strings), DataBlob (P count and bytes), Attributes (one named-value block per
// node, pre-order) and ElementsHierarchy (one record per node, pre-order).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace qvx {

class TStream;

namespace binary_xml {

inline constexpr std::string_view kMagicLine = "*** QUELTO BINARY XML ***";
inline constexpr std::uint8_t kMarker = 0x1A;
// Files shorter than the magic line and the marker are not read.
inline constexpr std::int64_t kMinimumFileSize = 26;
// A header longer than this without a marker is taken for no header at all.
inline constexpr std::int64_t kMaximumHeaderSize = 1 << 20;

inline constexpr std::string_view kFileFormatVersion = "FileFormatVersion";
inline constexpr std::string_view kMinimumReaderVersion = "MinimumReaderVersion";

inline constexpr std::string_view kSectionElements = "Elements";
inline constexpr std::string_view kSectionNames = "Names";
inline constexpr std::string_view kSectionDataDouble = "DataDouble";
inline constexpr std::string_view kSectionDataInt32 = "DataInt32";
inline constexpr std::string_view kSectionDataInt64 = "DataInt64";
inline constexpr std::string_view kSectionDataString = "DataString";
inline constexpr std::string_view kSectionDataBlob = "DataBlob";
inline constexpr std::string_view kSectionAttributes = "Attributes";
inline constexpr std::string_view kSectionElementsHierarchy = "ElementsHierarchy";

// An element record: NamePos (P), ValueType (one byte), Value (P); 9 or 17 bytes.
template <class T>
struct TElementRecord {
  static constexpr std::int64_t kSize = 2 * sizeof(T) + 1;

  T NamePos = 0;
  std::uint8_t ValueType = 0;
  T Value = 0;

  void Encode(std::uint8_t* bytes) const {
    std::memcpy(bytes, &NamePos, sizeof(T));
    bytes[sizeof(T)] = ValueType;
    std::memcpy(bytes + sizeof(T) + 1, &Value, sizeof(T));
  }
  static TElementRecord Decode(const std::uint8_t* bytes) {
    TElementRecord r;
    std::memcpy(&r.NamePos, bytes, sizeof(T));
    r.ValueType = bytes[sizeof(T)];
    std::memcpy(&r.Value, bytes + sizeof(T) + 1, sizeof(T));
    return r;
  }
};

// A named-value record: NamePos (P) and ValuePos (P); 8 or 16 bytes.
template <class T>
struct TNamedValueRecord {
  static constexpr std::int64_t kSize = 2 * sizeof(T);
  T NamePos = 0;
  T ValuePos = 0;
};

// A hierarchy record: ElementPos (P) and ChildCount (int32); 8 or 12 bytes.
template <class T>
struct THierarchyRecord {
  static constexpr std::int64_t kSize = sizeof(T) + 4;
};

struct THeader {
  std::int32_t FileFormatVersion = 0;
  std::int32_t MinimumReaderVersion = 0;
};

// Writes the header lines and the marker at the stream's position.
void WriteHeader(TStream& AStream, std::int32_t AFileFormatVersion, std::int32_t AMinimumReaderVersion);

// Reads the header from the stream's position and leaves the stream after the
// marker. Nothing (and no error) for bytes that are no binary XML: fewer than 26
// bytes, no marker, or no magic line at the start. A stream with no bytes left,
// or one that begins with the magic line (or a part of it) and ends before the
// marker, raises EReadError: it is a file cut short. Raises "Didn't find required
// attribute %s in the file header!" for a missing version key and EConvertError
// for a version that is not a decimal integer.
std::optional<THeader> ReadHeader(TStream& AStream);

// The value of a header key (looked up without regard to case as the key
// followed by "=", up to the next CR LF), or nothing.
std::optional<std::string> HeaderValue(std::string_view AHeader, std::string_view AKey);

}  // namespace binary_xml
}  // namespace qvx
