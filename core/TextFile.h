// TQvxTextFile: reads and writes one text file, or a stream handed in from
// outside, in UTF-8, UTF-16 (little-endian) or the ANSI code page, recognising
// the encoding on reading by its byte-order mark.
//
// Reading loads and decodes the whole content at once and serves characters,
// words and lines from memory. Writing encodes each text as it is written; for a
// file of its own the bytes are collected in a buffer that reaches the file when
// it fills, on Close, and after every write while FlushAfterWrite is on (which
// also forces them to the disk). Numbers are written and read in the invariant
// format ("." as decimal separator).
//
//   TQvxTextFile file("out.txt");
//   file.OpenWrite(encUTF8);
//   file.WriteLine({1, "a", 2.5});      // 1<tab>a<tab>2.5<CR><LF>
//   file.Close();
//
// Close a file explicitly: the destructor closes it too, but cannot report a
// failure to write the last buffered bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextHelpers.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "runtime/VarRec.h"

namespace qvx {

class TStream;

#define QVX_TNT_TEXT_FILE_MODE(X) X(fmRead) X(fmWrite)
QVX_ENUM(TTntTextFileMode, std::uint8_t, QVX_TNT_TEXT_FILE_MODE)
#undef QVX_TNT_TEXT_FILE_MODE
using enum TTntTextFileMode;

#define QVX_TNT_TEXT_FILE_ENCODING(X) X(encUTF8) X(encUTF16) X(encASCII)
QVX_ENUM(TTntTextFileEncoding, std::uint8_t, QVX_TNT_TEXT_FILE_ENCODING)
#undef QVX_TNT_TEXT_FILE_ENCODING
using enum TTntTextFileEncoding;

// Reading past the end of the text.
QVX_DECLARE_EXCEPTION(EEndOfFileError, EInOutError);

class TQvxTextFile : public TObject {
public:
  // A closed file object for the named file.
  explicit TQvxTextFile(std::string fileName);
  // A closed object over a stream that the caller owns and keeps alive.
  explicit TQvxTextFile(TStream& stream);
  TQvxTextFile(const TQvxTextFile&) = delete;
  TQvxTextFile& operator=(const TQvxTextFile&) = delete;
  ~TQvxTextFile() override;

  std::string ClassName() const override { return "TQvxTextFile"; }

  const std::string& FileName() const { return FFileName; }
  TTntTextFileEncoding Encoding() const { return FEncoding; }
  bool FlushAfterWrite() const { return FFlushAfterWrite; }
  void SetFlushAfterWrite(bool value) { FFlushAfterWrite = value; }

  // Opens for reading and decodes the whole content. An outside stream is read
  // again from its start. Raises EInOutError "File \"%s\" is already open." when a
  // file of its own is open; errors of the file system pass through.
  void OpenRead();
  // Opens for writing in `encoding` and writes its byte-order mark (UTF-8 EF BB
  // BF, UTF-16 FF FE, none for ANSI). A file of its own is created (replacing an
  // existing one); an outside stream is written from its start without being shortened.
  void OpenWrite(TTntTextFileEncoding encoding);
  // Opens for writing after the existing content, in the existing content's
  // encoding (the content is written again unchanged, without an old end-of-file
  // mark); a missing file is created in UTF-8.
  void OpenAppend();
  // Writes what is buffered, frees a stream of its own, forgets the read text.
  void Close();

  // Each Write raises EInOutError "File \"%s\" is not open for writing." unless open for writing.
  void Write(std::string_view text);
  void Write(const char* text) { Write(std::string_view(text)); }
  void Write(const std::string& text) { Write(std::string_view(text)); }
  // Right-aligned in a field of `width` characters.
  void Write(std::int32_t value, int width = 0);
  // General format with 15 significant digits.
  void Write(double value);
  // Fixed notation with `width` and `decimals`.
  void Write(double value, int width, int decimals);
  // Scientific notation with `significantDigits` digits: 1234.5 with 4 gives "1.235E+003".
  void Write(double value, int significantDigits);
  // The values' texts joined with the separator.
  void Write(std::span<const TVarRec> values, std::string_view separator);
  void Write(std::initializer_list<TVarRec> values, std::string_view separator);

  // A line break (CR LF).
  void WriteLine();
  void WriteLine(std::string_view text);
  void WriteLine(const char* text) { WriteLine(std::string_view(text)); }
  void WriteLine(const std::string& text) { WriteLine(std::string_view(text)); }
  void WriteLine(std::span<const TVarRec> values, std::string_view separator);
  void WriteLine(std::span<const TVarRec> values, const char* separator) {
    WriteLine(values, std::string_view(separator));
  }
  void WriteLine(std::initializer_list<TVarRec> values, std::string_view separator);
  void WriteLine(std::initializer_list<TVarRec> values, const char* separator) {
    WriteLine(values, std::string_view(separator));
  }
  // Tab-separated when `autoSeparate` is on, unseparated when it is off.
  void WriteLine(std::span<const TVarRec> values, bool autoSeparate);
  void WriteLine(std::initializer_list<TVarRec> values, bool autoSeparate);
  // Tab-separated.
  void WriteLine(std::span<const TVarRec> values);
  void WriteLine(std::initializer_list<TVarRec> values);
  void WriteLine(const TConstArray& values) { WriteLine(std::span<const TVarRec>(values)); }

  // Raises EInOutError "File \"%s\" is not open for reading." unless open for
  // reading; true when every character has been read.
  bool EndOf() const;
  // Every reading operation raises EInOutError unless open for reading, and
  // EEndOfFileError "No more data in file \"%s\"." when everything has been read.
  //
  // The next character (a whole character, however many bytes it takes).
  char32_t ReadChar();
  // The rest of the current line; a CR LF or LF CR pair, or a lone CR or LF, ends it.
  std::string ReadLine();
  // The next word: characters up to code 32 are skipped (running out of text
  // while skipping raises EEndOfFileError), then characters are collected up to
  // the next one up to code 32, which is left unread.
  std::string ReadWord();
  // ReadWord as an integer; EConvertError for other text.
  std::int32_t ReadInteger();
  // ReadWord as a number in the invariant format; EConvertError for other text.
  double ReadFloat();
  void SkipWords(int count);
  TWideStringArray ReadLineAsWords();

private:
  bool isOpen() const { return FStream != nullptr; }
  void checkOpenForReading() const;
  void checkCanRead() const;
  void checkOpenForWriting() const;
  void checkNotOpen() const;
  void decodeAndCache();
  std::string rawContent();
  void writeBytes(std::string_view bytes);
  void flushBuffer();
  void releaseStream() noexcept;
  // The outside stream from its start, or the file opened with AFileMode.
  void openStream(std::uint16_t AFileMode);  // a TFileMode
  bool atEnd() const { return FFileTextPos >= FFileText.size(); }

  std::string FFileName;
  TStream* FStream = nullptr;    // the open stream (own or outside); null while closed
  TStream* FExternal = nullptr;  // the outside stream, when there is one
  std::unique_ptr<TStream> FOwnStream;
  bool FExternalStream = false;
  bool FFlushAfterWrite = false;
  std::string FFileText;
  std::size_t FFileTextPos = 0;  // byte offset of the next character in FFileText
  TTntTextFileMode FMode = fmRead;
  TTntTextFileEncoding FEncoding = encUTF8;
  std::string FWriteBuffer;
};

}  // namespace qvx
