// The legacy 8-bit "ANSI code page" of old files, as a process setting.
//
// Older files store text in the code page of the machine that wrote them. Most of
// them come from Western European installations, so the setting defaults to
// Windows-1252; a user whose files were written elsewhere sets another one (for
// example CP1250 or CP932). Conversions go through the C library's iconv.
//
// Only code pages that keep ASCII unchanged are accepted, as the legacy code pages
// all do; so pure ASCII text passes through without conversion.
#pragma once

#include <string>
#include <string_view>

namespace qvx {

inline constexpr std::string_view kDefaultAnsiCodePage = "CP1252";

// Sets the process's ANSI code page. Accepts iconv names ("CP1252",
// "WINDOWS-1250", "ISO-8859-2") and code page numbers ("1252", "932", "65001" for
// UTF-8). Raises EEncodingError "Code page \"%s\" is not supported" for an unknown
// name or one that does not keep ASCII unchanged; the setting is then unchanged.
void SetAnsiCodePage(std::string_view name);
// The current setting's iconv name ("CP1252" by default).
std::string AnsiCodePage();

// Bytes in the ANSI code page to UTF-8. A byte that does not decode becomes
// U+0080..U+009F for 0x80..0x9F (as the legacy system's own conversion maps the
// unassigned bytes of its code pages) and U+FFFD otherwise.
std::string AnsiToUtf8(std::string_view bytes);
// UTF-8 to the ANSI code page; each character the code page lacks (and each
// invalid UTF-8 sequence) becomes "?".
std::string Utf8ToAnsi(std::string_view text);

// The same conversions with an explicit code page (any name SetAnsiCodePage accepts).
std::string CodePageToUtf8(std::string_view bytes, std::string_view codePage);
std::string Utf8ToCodePage(std::string_view text, std::string_view codePage);

}  // namespace qvx
