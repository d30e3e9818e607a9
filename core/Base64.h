// Base64 (RFC 4648: A-Z a-z 0-9 + /, "=" as fill character), the one coder of
// the program for bytes that travel as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

// The base64 text of the bytes, on one line.
std::string EncodeBase64(const std::uint8_t* ABytes, std::size_t ACount);
// The same, broken into lines of ALineLength characters separated by CR LF.
std::string EncodeBase64Lines(const std::uint8_t* ABytes, std::size_t ACount, std::size_t ALineLength);
// The bytes of a base64 text; blanks and line breaks are skipped. False, with
// ABytes empty, for a text that is not base64 (a wrong character, a length that
// is no multiple of four, more than two fill characters, fill characters
// before the end).
bool TryDecodeBase64(std::string_view AText, std::vector<std::uint8_t>& ABytes);

}  // namespace qvx
