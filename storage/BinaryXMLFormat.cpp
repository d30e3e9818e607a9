/*
 * Writes and reads the text header that precedes the sections of a binary XML file. WriteHeader
 * builds the lines in memory, ends them with the marker and writes them at the stream's position.
 * ReadHeader collects the bytes before the marker, leaves the stream just past it and takes both
 * versions out of the text through RequiredVersion, which relies on HeaderValue. The versions are
 * only returned here, not compared with what the program supports.
 */
#include "storage/BinaryXMLFormat.h"

#include <algorithm>
#include <vector>

#include "core/TextHelpers.h"
#include "core/VersionInfo.h"
#include "runtime/AsciiText.h"
#include "runtime/DateTime.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "platform/os/ProcessInfo.h"

namespace qvx::binary_xml {

namespace binary_xml_format_detail {

std::string Line(std::string_view AKey, std::string_view AValue) {
  std::string line(AKey);
  line += '=';
  line += AValue;
  line += "\r\n";
  return line;
}

std::int32_t RequiredVersion(std::string_view AHeader, std::string_view AKey) {
  const std::optional<std::string> value = HeaderValue(AHeader, AKey);
  if (!value) throw Exception(Format("Didn't find required attribute %s in the file header!", {std::string(AKey)}));
  return StrToInt(*value);
}

}  // namespace binary_xml_format_detail

void WriteHeader(TStream& AStream, std::int32_t AFileFormatVersion, std::int32_t AMinimumReaderVersion) {
  using binary_xml_format_detail::Line;
  const std::string exe = GetExecutableFileName();
  const std::size_t slash = exe.find_last_of('/');
  const std::string name = slash == std::string::npos ? exe : exe.substr(slash + 1);
  std::string text(kMagicLine);
  text += "\r\n";
  text += Line(kFileFormatVersion, IntToStr(AFileFormatVersion));
  text += Line(kMinimumReaderVersion, IntToStr(AMinimumReaderVersion));
  text += Line("ApplicationName", name);
  text += Line("ApplicationDirectory", GetExecutableFolder());
  text += Line("ApplicationVersion", VersionInfoOfApplication().AsText());
  text += Line("DateTime", DateTimeToIsoText(Now()));
  text += static_cast<char>(kMarker);
  // One write after all the text is gathered, so an exception while building a line leaves the
  // stream untouched.
  AStream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

std::optional<std::string> HeaderValue(std::string_view AHeader, std::string_view AKey) {
  const std::string pattern = AsciiLowerCase(AKey) + "=";
  const std::string lower = AsciiLowerCase(AHeader);
  const std::size_t at = lower.find(pattern);
  if (at == std::string::npos) return std::nullopt;
  // The offset was found in the lower-cased copy but is used on the original, so lower-casing must
  // keep the byte length. With "FileFormatVersion=2" right after the magic line, the match is at
  // 27, the pattern has 18 characters and the value starts at 45.
  const std::size_t start = at + pattern.size();
  const std::size_t end = AHeader.find("\r\n", start);
  // A last line without CR LF counts as absent, so a truncated value is not returned.
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(AHeader.substr(start, end - start));
}

std::optional<THeader> ReadHeader(TStream& AStream) {
  const std::int64_t available = AStream.Size() - AStream.Position();
  if (available <= 0) throw EReadError("The data stream is empty");
  // The header runs up to the first marker byte; read it in blocks.
  std::string header;
  std::vector<char> block(4096);
  const std::int64_t start = AStream.Position();
  bool found = false;
  while (!found && static_cast<std::int64_t>(header.size()) < kMaximumHeaderSize) {
    const std::int64_t n = AStream.Read(block.data(), static_cast<std::int64_t>(block.size()));
    if (n <= 0) break;
    const auto end = block.begin() + n;
    const auto marker = std::find(block.begin(), end, static_cast<char>(kMarker));
    // Without a marker in the block, the search gives its end and the whole block is appended.
    header.append(block.begin(), marker);
    found = marker != end;
  }
  // Bytes that begin as a binary XML file does, but end before its header does,
  // are a file cut short; anything else is no binary XML at all.
  const std::size_t common = std::min(header.size(), kMagicLine.size());
  const bool beginsAsBinaryXml = std::string_view(header).substr(0, common) == kMagicLine.substr(0, common);
  if (!found || available < kMinimumFileSize) {
    if (beginsAsBinaryXml) throw EReadError("The data stream ends inside its header");
    return std::nullopt;
  }
  // Block reads usually run past the marker, so the position is set back: a 300-byte header
  // starting at 0 leaves the stream at 301. The stream must therefore be seekable.
  AStream.SetPosition(start + static_cast<std::int64_t>(header.size()) + 1);
  if (!header.starts_with(kMagicLine)) return std::nullopt;
  THeader result;
  result.MinimumReaderVersion = binary_xml_format_detail::RequiredVersion(header, kMinimumReaderVersion);
  result.FileFormatVersion = binary_xml_format_detail::RequiredVersion(header, kFileFormatVersion);
  return result;
}

}  // namespace qvx::binary_xml
