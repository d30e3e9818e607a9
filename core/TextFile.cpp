/*
 * Reads a whole text file or outside stream into memory as UTF-8 and hands it out by character,
 * word or line, or encodes text and writes it out piece by piece. Opening goes through openStream,
 * which sets FStream; that pointer being non-null is what open means, and FMode then says which
 * half of the calls is allowed. Reading calls work on FFileText and FFileTextPos, while the Write
 * and WriteLine overloads end in writeBytes. Close brings the object back to the closed state,
 * from which it can be opened again in either mode.
 */
#include "core/TextFile.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/NumberFormat.h"
#include "runtime/AsciiText.h"
#include "runtime/CodePage.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "runtime/Streams.h"
#include "runtime/Utf.h"

namespace qvx {

namespace text_file {

// Own files collect this many bytes before they are written out.
constexpr std::size_t kWriteBufferSize = 64 * 1024;

// Dropped once from the very end of the content, on reading and on appending; the same character
// further inside is ordinary text.
constexpr char kEndOfFileMark = 26;

std::string quoted(const std::string& fileName) { return "\"" + fileName + "\""; }

// Gives the bytes without a byte-order mark, which OpenWrite writes once. UTF-16 goes out low byte
// first whatever the machine's own order: U+20AC becomes AC 20. UTF-8 text passes through
// unchecked and unchanged.
std::string encode(std::string_view text, TTntTextFileEncoding encoding) {
  switch (encoding) {
    case encUTF16: {
      const std::u16string units = Utf8ToUtf16(text);
      std::string bytes;
      bytes.reserve(units.size() * 2);
      for (const char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
      }
      return bytes;
    }
    case encASCII: return Utf8ToAnsi(text);
    case encUTF8: break;
  }
  return std::string(text);
}

// A directory or an empty name counts as no file, and so does a path that stat cannot reach.
bool fileExists(const std::string& fileName) {
  struct stat st {};
  return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The span only points into the list's array, which lives until the end of the caller's full
// expression, so it is passed straight on and not stored.
std::span<const TVarRec> asSpan(std::initializer_list<TVarRec> values) { return {values.begin(), values.size()}; }

}  // namespace text_file

TQvxTextFile::TQvxTextFile(std::string fileName) : FFileName(std::move(fileName)) {}

TQvxTextFile::TQvxTextFile(TStream& stream) : FExternal(&stream), FExternalStream(true) {}

TQvxTextFile::~TQvxTextFile() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report the failure; callers that care close explicitly.
    releaseStream();
  }
}

void TQvxTextFile::checkNotOpen() const {
  if (isOpen()) throw EInOutError("File " + text_file::quoted(FFileName) + " is already open.");
}

// FMode keeps its last value after Close, so it means something only together with isOpen.
void TQvxTextFile::checkOpenForReading() const {
  if (!isOpen() || FMode != fmRead)
    throw EInOutError("File " + text_file::quoted(FFileName) + " is not open for reading.");
}

void TQvxTextFile::checkCanRead() const {
  checkOpenForReading();
  if (atEnd()) throw EEndOfFileError("No more data in file " + text_file::quoted(FFileName) + ".");
}

void TQvxTextFile::checkOpenForWriting() const {
  if (!isOpen() || FMode != fmWrite)
    throw EInOutError("File " + text_file::quoted(FFileName) + " is not open for writing.");
}

// Drops bytes still in FWriteBuffer without writing them, so a normal close has to flush first.
// Being noexcept, it can serve as the clean-up step in catch blocks.
void TQvxTextFile::releaseStream() noexcept {
  FOwnStream.reset();
  FStream = nullptr;
  FWriteBuffer.clear();
}

// An outside stream may be opened again while open: Close first ends the previous use. A file of
// its own must be closed by the caller beforehand. If the TFileStream constructor throws, FStream
// is still null and the object stays closed.
void TQvxTextFile::openStream(std::uint16_t AFileMode) {
  if (FExternalStream) {
    Close();
    FStream = FExternal;
    FStream->SetPosition(0);
  } else {
    checkNotOpen();
    FOwnStream = std::make_unique<TFileStream>(FFileName, AFileMode);
    FStream = FOwnStream.get();
  }
}

void TQvxTextFile::OpenRead() {
  openStream(fmOpenRead | fmShareDenyWrite);
  // Set before decoding, because Close in the handler below looks at FMode, and a leftover fmWrite
  // would send it into the flushing branch.
  FMode = fmRead;
  try {
    decodeAndCache();
  } catch (...) {
    Close();
    throw;
  }
}

// Takes content without a mark as ANSI, even when its bytes would be valid UTF-8. Relies on
// openStream having left the stream at position 0.
void TQvxTextFile::decodeAndCache() {
  TStream& stream = *FStream;
  const std::int64_t size = stream.Size();
  FEncoding = encASCII;
  std::int64_t start = 0;
  unsigned char mark[3] = {};
  if (size > 1) {
    stream.ReadBuffer(mark, 2);
    if (mark[0] == 0xFF && mark[1] == 0xFE) {
      FEncoding = encUTF16;
      start = 2;
    }
  }
  if (size > 2 && FEncoding == encASCII) {
    // The two bytes already read would be part of the three-byte mark, so reading starts over.
    stream.SetPosition(0);
    stream.ReadBuffer(mark, 3);
    if (mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
      FEncoding = encUTF8;
      start = 3;
    }
  }
  stream.SetPosition(start);
  std::string bytes(static_cast<std::size_t>(size - start), '\0');
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));

  switch (FEncoding) {
    case encUTF8:
      // Invalid sequences become U+FFFD, so the text held is always valid UTF-8.
      FFileText = IsValidUtf8(bytes) ? std::move(bytes) : Utf16ToUtf8(Utf8ToUtf16(bytes));
      break;
    case encUTF16: {
      // Halving the size drops an odd last byte. The low byte comes first, so AC 20 gives 0x20AC.
      std::u16string units(bytes.size() / 2, u'\0');
      for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
      FFileText = Utf16ToUtf8(units);
      break;
    }
    case encASCII: FFileText = AnsiToUtf8(bytes); break;
  }
  FFileTextPos = 0;
  // Done after decoding, when the mark is a single byte whatever the encoding was.
  if (!FFileText.empty() && FFileText.back() == text_file::kEndOfFileMark) FFileText.pop_back();
}

void TQvxTextFile::OpenWrite(TTntTextFileEncoding encoding) {
  openStream(fmCreate | fmShareDenyWrite);
  FEncoding = encoding;
  FMode = fmWrite;
  FFileText.clear();
  FFileTextPos = 0;
  try {
    switch (encoding) {
      case encUTF8: writeBytes("\xEF\xBB\xBF"); break;
      case encUTF16: writeBytes("\xFF\xFE"); break;
      case encASCII: break;
    }
  } catch (...) {
    // Not Close, which would enter its flushing branch on a stream that has just failed.
    releaseStream();
    throw;
  }
}

// An empty outside stream counts as missing and starts as UTF-8, whereas an existing empty file
// has no mark and so continues as ANSI.
void TQvxTextFile::OpenAppend() {
  bool exists;
  if (FExternalStream) {
    exists = FExternal->Size() > 0;
  } else {
    checkNotOpen();
    exists = text_file::fileExists(FFileName);
  }
  if (!exists) {
    OpenWrite(encUTF8);
    return;
  }
  // The old content is written back byte for byte (without the old end-of-file
  // mark), not decoded and encoded again: bytes the encoding cannot carry through a
  // round trip (invalid UTF-8, unassigned ANSI codes) stay as they were.
  OpenRead();
  const TTntTextFileEncoding encoding = FEncoding;
  std::string kept;
  try {
    kept = rawContent();
  } catch (...) {
    Close();
    throw;
  }
  Close();
  // Must come after the content is held in kept, since fmCreate starts the file anew. OpenWrite
  // writes the mark and rawContent left it out, so it appears once.
  OpenWrite(encoding);
  writeBytes(kept);
}

// Reads the bytes again from the open stream, since FFileText holds them only in decoded form.
std::string TQvxTextFile::rawContent() {
  const std::int64_t start = FEncoding == encUTF8 ? 3 : FEncoding == encUTF16 ? 2 : 0;
  FStream->SetPosition(start);
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, FStream->Size() - start)), '\0');
  if (!bytes.empty()) FStream->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  if (FEncoding == encUTF16) {
    if (bytes.size() % 2 != 0) bytes.pop_back();
    // The mark is the pair 1A 00 here. The high byte has to be tested too: text ending in U+041A
    // has the bytes 1A 04 and keeps them.
    if (bytes.size() >= 2 && bytes[bytes.size() - 2] == text_file::kEndOfFileMark && bytes.back() == 0)
      bytes.resize(bytes.size() - 2);
  } else if (!bytes.empty() && bytes.back() == text_file::kEndOfFileMark) {
    bytes.pop_back();
  }
  return bytes;
}

// May be called on a closed object. If the last flush fails, the error goes on to the caller, but
// the object is closed all the same.
void TQvxTextFile::Close() {
  if (isOpen() && FMode == fmWrite) {
    try {
      flushBuffer();
    } catch (...) {
      releaseStream();
      FFileText.clear();
      FFileTextPos = 0;
      throw;
    }
  }
  releaseStream();
  FFileText.clear();
  FFileTextPos = 0;
}

void TQvxTextFile::flushBuffer() {
  if (FWriteBuffer.empty() || !FStream) return;
  std::string pending;
  // Emptying the buffer before the write means that a failed write is not repeated by a later
  // flush.
  pending.swap(FWriteBuffer);
  FStream->WriteBuffer(pending.data(), static_cast<std::int64_t>(pending.size()));
}

// Bytes for an outside stream skip the buffer, so flushing has nothing to do there. For an own
// file the limit is tested after appending, so a long text goes out whole.
void TQvxTextFile::writeBytes(std::string_view bytes) {
  if (FExternalStream) {
    FStream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return;
  }
  FWriteBuffer.append(bytes);
  if (FFlushAfterWrite) {
    flushBuffer();
    // The cast holds because outside streams have returned above, and openStream creates a
    // TFileStream for the rest.
    static_cast<TFileStream*>(FStream)->FlushBuffers();
  } else if (FWriteBuffer.size() >= text_file::kWriteBufferSize) {
    flushBuffer();
  }
}

// Each call is encoded on its own, so a multi-byte character must not be split between two calls.
void TQvxTextFile::Write(std::string_view text) {
  checkOpenForWriting();
  writeBytes(text_file::encode(text, FEncoding));
}

void TQvxTextFile::Write(std::int32_t value, int width) {
  Write(std::string_view(FormatInvariant("%*d", {width, value})));
}

void TQvxTextFile::Write(double value) { Write(std::string_view(FloatToStrInvariant(value))); }

void TQvxTextFile::Write(double value, int width, int decimals) {
  Write(std::string_view(FormatInvariant("%*.*f", {width, decimals, value})));
}

// The type of the first argument picks the meaning of the second: Write(7, 3) pads to "  7", while
// Write(7.0, 3) gives "7.00E+000".
void TQvxTextFile::Write(double value, int significantDigits) {
  Write(std::string_view(FormatInvariant("%.*e", {significantDigits, value})));
}

void TQvxTextFile::Write(std::span<const TVarRec> values, std::string_view separator) {
  Write(std::string_view(JoinVarRecs(separator, values)));
}

void TQvxTextFile::Write(std::initializer_list<TVarRec> values, std::string_view separator) {
  Write(text_file::asSpan(values), separator);
}

void TQvxTextFile::WriteLine() { Write(std::string_view("\r\n")); }

// Text and break go out in one Write, so FFlushAfterWrite forces the disk once per line.
void TQvxTextFile::WriteLine(std::string_view text) {
  checkOpenForWriting();
  std::string line(text);
  line += "\r\n";
  Write(std::string_view(line));
}

void TQvxTextFile::WriteLine(std::span<const TVarRec> values, std::string_view separator) {
  WriteLine(std::string_view(JoinVarRecs(separator, values)));
}

void TQvxTextFile::WriteLine(std::initializer_list<TVarRec> values, std::string_view separator) {
  WriteLine(text_file::asSpan(values), separator);
}

void TQvxTextFile::WriteLine(std::span<const TVarRec> values, bool autoSeparate) {
  WriteLine(values, std::string_view(autoSeparate ? "\t" : ""));
}

void TQvxTextFile::WriteLine(std::initializer_list<TVarRec> values, bool autoSeparate) {
  WriteLine(text_file::asSpan(values), autoSeparate);
}

void TQvxTextFile::WriteLine(std::span<const TVarRec> values) { WriteLine(values, true); }

void TQvxTextFile::WriteLine(std::initializer_list<TVarRec> values) { WriteLine(text_file::asSpan(values), true); }

// Still false while only blanks remain, where ReadWord raises EEndOfFileError: once both words of
// "1 2" plus a line break are read, the break is left.
bool TQvxTextFile::EndOf() const {
  checkOpenForReading();
  return atEnd();
}

// DecodeUtf8At also moves FFileTextPos past the character it returns.
char32_t TQvxTextFile::ReadChar() {
  checkCanRead();
  return DecodeUtf8At(FFileText, FFileTextPos);
}

// A break at the very end adds no empty line: "a" CR LF gives "a" and then the end. "a" LF LF "b"
// gives "a", an empty line and "b", as two equal characters are two breaks.
std::string TQvxTextFile::ReadLine() {
  checkCanRead();
  std::size_t lineEnd = FFileText.find_first_of("\r\n", FFileTextPos);
  if (lineEnd == std::string::npos) lineEnd = FFileText.size();
  std::string line = FFileText.substr(FFileTextPos, lineEnd - FFileTextPos);
  FFileTextPos = lineEnd;
  // One line break: CR LF and LF CR are one break; after a lone CR or LF the
  // character read as its partner belongs to the next line.
  if (!atEnd()) {
    const char c1 = FFileText[FFileTextPos++];
    if (!atEnd()) {
      const char c2 = FFileText[FFileTextPos];
      if ((c1 == '\r' && c2 == '\n') || (c1 == '\n' && c2 == '\r')) ++FFileTextPos;
    }
  }
  return line;
}

// After the last word of a line, ReadLine returns the empty rest of that line and not the next
// one, because the break is still unread.
std::string TQvxTextFile::ReadWord() {
  checkCanRead();
  while (!atEnd() && IsBlankOrControl(FFileText[FFileTextPos])) ++FFileTextPos;
  if (atEnd()) throw EEndOfFileError("No more data in file " + text_file::quoted(FFileName) + ".");
  const std::size_t start = FFileTextPos;
  while (!atEnd() && !IsBlankOrControl(FFileText[FFileTextPos])) ++FFileTextPos;
  return FFileText.substr(start, FFileTextPos - start);
}

std::int32_t TQvxTextFile::ReadInteger() { return StrToInt(ReadWord()); }

double TQvxTextFile::ReadFloat() { return StrToFloatInvariant(ReadWord()); }

// Zero or a negative count skips nothing; running out of words raises as in ReadWord.
void TQvxTextFile::SkipWords(int count) {
  for (int i = 0; i < count; ++i) ReadWord();
}

// A blank line gives an empty array.
TWideStringArray TQvxTextFile::ReadLineAsWords() { return SplitAtWhitespace(ReadLine()); }

}  // namespace qvx
