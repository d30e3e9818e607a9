#include "runtime/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "runtime/Exceptions.h"
#include "runtime/Utf.h"

namespace qvx {

namespace codepage_detail {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// iconv's name for a code page given by name or number.
std::string canonicalName(std::string_view name) {
  std::string s;
  for (char c : name)
    if (c != ' ') s.push_back((c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c);
  if (!s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (s == "65001") return "UTF-8";
    if (s == "20127") return "ASCII";
    if (s.size() == 5 && s.compare(0, 4, "2859") == 0) return "ISO-8859-" + s.substr(4);
    return "CP" + s;
  }
  return s;
}

// iconv_open and iconv_close load and unload the C library's conversion modules,
// whose bookkeeping is guarded by locks inside the C library that thread checkers
// cannot see. Opening and closing under one lock of ours makes that order visible
// (and costs nothing: converters are opened once per thread and code page).
std::mutex& openCloseMutex() {
  static std::mutex m;
  return m;
}

// One pair of iconv descriptors. iconv descriptors carry state, so each thread
// keeps its own.
struct Converter {
  std::string name;
  iconv_t toUtf8 = kNoConverter;
  iconv_t fromUtf8 = kNoConverter;

  Converter() = default;
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { close(); }

  void close() {
    std::lock_guard lock(openCloseMutex());
    if (toUtf8 != kNoConverter) iconv_close(toUtf8);
    if (fromUtf8 != kNoConverter) iconv_close(fromUtf8);
    toUtf8 = fromUtf8 = kNoConverter;
    name.clear();
  }
  bool open(const std::string& codePage) {
    close();
    {
      std::lock_guard lock(openCloseMutex());
      toUtf8 = iconv_open("UTF-8", codePage.c_str());
      fromUtf8 = iconv_open(codePage.c_str(), "UTF-8");
    }
    if (toUtf8 == kNoConverter || fromUtf8 == kNoConverter) {
      close();
      return false;
    }
    name = codePage;
    return true;
  }
};

// What stands in the output for input that iconv cannot convert, and how many
// input bytes it replaces (at least one).
struct Substitute {
  std::string text;
  std::size_t skip = 1;
};

// Runs iconv over `input`, growing the output as needed, then writes any closing
// shift state. At each place iconv cannot convert (or an incomplete sequence at the
// end), substituteAt(offset) says what to write instead; with `resetAfterSubstitute`
// the converter starts afresh after it. An unexpected failure keeps what was converted.
template <class SubstituteAt>
std::string convert(iconv_t cd, std::string_view input, std::size_t capacity, bool resetAfterSubstitute,
                    SubstituteAt substituteAt) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(capacity, '\0');
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::size_t used = 0;
  bool flushing = false;  // all input converted; writing any closing shift state
  for (;;) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const std::size_t rc =
        flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
    used = static_cast<std::size_t>(outPtr - out.data());
    if (error == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    if (!flushing && (error == EILSEQ || error == EINVAL)) {
      const Substitute substitute = substituteAt(static_cast<std::size_t>(in - input.data()));
      if (out.size() - used < substitute.text.size()) out.resize(out.size() * 2 + substitute.text.size());
      std::copy(substitute.text.begin(), substitute.text.end(), out.begin() + static_cast<std::ptrdiff_t>(used));
      used += substitute.text.size();
      in += substitute.skip;
      inLeft -= substitute.skip;
      if (resetAfterSubstitute) iconv(cd, nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    if (error != 0 || flushing) break;
    flushing = true;
  }
  out.resize(used);
  return out;
}

std::string decode(iconv_t cd, std::string_view bytes) {
  // One byte that does not decode (or an incomplete sequence at the end).
  return convert(cd, bytes, bytes.size() * 3 + 16, true, [&](std::size_t at) {
    const auto b = static_cast<unsigned char>(bytes[at]);
    Substitute substitute;
    AppendUtf8(substitute.text, (b >= 0x80 && b <= 0x9F) ? char32_t(b) : kReplacementChar);
    return substitute;
  });
}

// True when `cp` is U+0080..U+009F and the current code page reads the byte of
// that number as exactly this character (the byte is unassigned there).
bool isUnassignedByteChar(char32_t cp) {
  if (cp < 0x80 || cp > 0x9F) return false;
  std::string expected;
  AppendUtf8(expected, cp);
  return AnsiToUtf8(std::string(1, static_cast<char>(cp))) == expected;
}

std::string encode(iconv_t cd, std::string_view text) {
  // Invalid UTF-8 becomes U+FFFD first, which no legacy code page holds, so "?".
  std::string valid;
  if (!IsValidUtf8(text)) {
    valid = Utf16ToUtf8(Utf8ToUtf16(text));
    text = valid;
  }
  // A character the code page lacks: skipped whole, written as "?" - except
  // U+0080..U+009F, which reading gives for the code page's unassigned bytes: such
  // a character goes back to its byte, so the text survives a round trip.
  return convert(cd, text, text.size() + 16, false, [&](std::size_t at) {
    std::size_t next = at;
    const char32_t cp = DecodeUtf8At(text, next);
    return Substitute{std::string(1, isUnassignedByteChar(cp) ? static_cast<char>(cp) : '?'), next - at};
  });
}

bool isAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Opens the converter and checks that it keeps ASCII unchanged both ways.
bool openChecked(Converter& converter, const std::string& name) {
  if (!converter.open(name)) return false;
  std::string ascii = "\t\r\n";
  for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
  if (decode(converter.toUtf8, ascii) != ascii || encode(converter.fromUtf8, ascii) != ascii) {
    converter.close();
    return false;
  }
  return true;
}

[[noreturn]] void raiseUnsupported(std::string_view name) {
  throw EEncodingError("Code page \"" + std::string(name) + "\" is not supported");
}

struct Setting {
  std::mutex mutex;
  std::string name{kDefaultAnsiCodePage};
  std::atomic<std::uint64_t> generation{1};
};

Setting& setting() {
  static Setting s;
  return s;
}

// This thread's converter for the current setting.
Converter& ansiConverter() {
  thread_local Converter converter;
  thread_local std::uint64_t generation = 0;
  Setting& s = setting();
  const std::uint64_t current = s.generation.load(std::memory_order_acquire);
  if (generation != current || converter.name.empty()) {
    std::string name;
    {
      std::lock_guard lock(s.mutex);
      name = s.name;
    }
    if (!converter.open(name)) raiseUnsupported(name);
    generation = current;
  }
  return converter;
}

// This thread's converter for an explicitly named code page, kept for the next call.
Converter& namedConverter(std::string_view codePage) {
  thread_local Converter converter;
  const std::string name = canonicalName(codePage);
  if (converter.name != name && !openChecked(converter, name)) raiseUnsupported(codePage);
  return converter;
}

}  // namespace codepage_detail

void SetAnsiCodePage(std::string_view name) {
  const std::string canonical = codepage_detail::canonicalName(name);
  {
    codepage_detail::Converter probe;
    if (canonical.empty() || !codepage_detail::openChecked(probe, canonical)) codepage_detail::raiseUnsupported(name);
  }
  auto& s = codepage_detail::setting();
  std::lock_guard lock(s.mutex);
  s.name = canonical;
  s.generation.fetch_add(1, std::memory_order_release);
}

std::string AnsiCodePage() {
  auto& s = codepage_detail::setting();
  std::lock_guard lock(s.mutex);
  return s.name;
}

std::string AnsiToUtf8(std::string_view bytes) {
  if (codepage_detail::isAscii(bytes)) return std::string(bytes);
  return codepage_detail::decode(codepage_detail::ansiConverter().toUtf8, bytes);
}

std::string Utf8ToAnsi(std::string_view text) {
  if (codepage_detail::isAscii(text)) return std::string(text);
  return codepage_detail::encode(codepage_detail::ansiConverter().fromUtf8, text);
}

std::string CodePageToUtf8(std::string_view bytes, std::string_view codePage) {
  auto& converter = codepage_detail::namedConverter(codePage);
  if (codepage_detail::isAscii(bytes)) return std::string(bytes);
  return codepage_detail::decode(converter.toUtf8, bytes);
}

std::string Utf8ToCodePage(std::string_view text, std::string_view codePage) {
  auto& converter = codepage_detail::namedConverter(codePage);
  if (codepage_detail::isAscii(text)) return std::string(text);
  return codepage_detail::encode(converter.fromUtf8, text);
}

}  // namespace qvx
