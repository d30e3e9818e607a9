/*
 * Checks a text file object that reads and writes UTF-8, UTF-16 and ANSI through one interface
 * whose texts are UTF-8 strings. Opening for reading or appending takes the encoding from the mark
 * at the start of the data, and opening for writing puts that mark there. Reads then move one
 * shared position through characters, words, numbers or lines. The object must be opened in the
 * right mode first, and misuse raises errors that carry the file name. The same object can also
 * work on a stream that it doesn't own.
 */
#include "core/TextFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Streams.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using qvx::test::ScopedTempFolder;

namespace text_file_test {

// Gives each test a temporary folder of its own, so the fixed file names used below can't clash
// between tests.
class TextFile : public ::testing::Test {
protected:
  // Reads every line of the file's bytes.
  std::vector<std::string> ReadLines(const std::string& bytes) {
    // The bytes carry no mark in these calls, so they are read as ANSI.
    TQvxTextFile file(FDir.WriteFile("lines.txt", bytes));
    file.OpenRead();
    std::vector<std::string> lines;
    while (!file.EndOf()) lines.push_back(file.ReadLine());
    return lines;
  }

  ScopedTempFolder FDir;
};

using Lines = std::vector<std::string>;

}  // namespace text_file_test

using text_file_test::Lines;
using text_file_test::TextFile;

TEST_F(TextFile, EncodingsAreRecognisedByTheirMarks) {
  struct Case {
    const char* label;
    std::string bytes;
    TTntTextFileEncoding encoding;
    std::string text;
  };
  // Byte strings with zeros inside need an explicit length, or the constructor would stop at the
  // first zero. The UTF-16 case has 12 bytes: 2 for the mark, 2 each for three characters and 4
  // for the surrogate pair.
  const Case cases[] = {
      {"UTF-8 with mark",
       "\xEF\xBB\xBF"
       "a\xC3\xA9\xE2\x82\xAC",
       encUTF8, "aé€"},
      {"UTF-16 with mark",
       std::string("\xFF\xFE"
                   "a\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE",
                   12),
       encUTF16, "aé€😀"},
      {"ANSI: no mark", "a\xE9\x80", encASCII, "aé€"},
      {"UTF-8 without a mark reads as ANSI", "\xC3\xA9", encASCII, "Ã©"},
      {"one byte FF", "\xFF", encASCII, "ÿ"},
      {"the marks alone", "\xEF\xBB\xBF", encUTF8, ""},
      {"UTF-16 mark alone", "\xFF\xFE", encUTF16, ""},
      {"UTF-16, odd byte dropped",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       encUTF16, "a"},
      {"invalid UTF-8 after the mark",
       "\xEF\xBB\xBF"
       "a\xFF"
       "b",
       encUTF8,
       "a\xEF\xBF\xBD"
       "b"},
      {"empty file", "", encASCII, ""},
  };
  for (const auto& c : cases) {
    TQvxTextFile file(FDir.WriteFile("enc.txt", c.bytes));
    file.OpenRead();
    // The encoding is known right after opening, before anything is read, even for an empty file.
    EXPECT_EQ(file.Encoding(), c.encoding) << c.label;
    std::string text;
    while (!file.EndOf()) text += file.ReadLine();
    EXPECT_EQ(text, c.text) << c.label;
    // The next case writes the same path again, so the file is closed first.
    file.Close();
  }
}

TEST_F(TextFile, WritingPutsTheMarkAndEncodesEachText) {
  struct Case {
    TTntTextFileEncoding encoding;
    std::string bytes;
  };
  // The line break is encoded like the text: in UTF-16 CR and LF take two bytes each, which gives
  // 2 + 2 + 4 = 8 bytes.
  const Case cases[] = {
      {encUTF8,
       "\xEF\xBB\xBF"
       "\xC3\xA9\r\n"},
      {encUTF16, std::string("\xFF\xFE\xE9\0\r\0\n\0", 8)},
      {encASCII, "\xE9\r\n"},
  };
  for (const auto& c : cases) {
    TQvxTextFile file(FDir.Path("out.txt"));
    file.OpenWrite(c.encoding);
    file.WriteLine("é");
    file.Close();
    EXPECT_EQ(FDir.ReadFile("out.txt"), c.bytes) << EnumName(c.encoding);
    // And back.
    file.OpenRead();
    EXPECT_EQ(file.Encoding(), c.encoding);
    EXPECT_EQ(file.ReadLine(), "é");
    EXPECT_TRUE(file.EndOf());
  }
  // Characters the ANSI code page lacks become "?".
  TQvxTextFile file(FDir.Path("ansi.txt"));
  file.OpenWrite(encASCII);
  file.Write("€ 😀");
  file.Close();
  // The euro sign has the ANSI code 80 hex. The emoji becomes a single "?", although it takes two
  // units in UTF-16.
  EXPECT_EQ(FDir.ReadFile("ansi.txt"), "\x80 ?");
}

TEST_F(TextFile, LineBreaks) {
  EXPECT_EQ(ReadLines("line 1\r\nline 2\r\r\nline 4"), (Lines{"line 1", "line 2", "", "line 4"}));
  EXPECT_EQ(ReadLines("a\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(ReadLines("a\n\rb\r"), (Lines{"a", "b"}));  // LF CR is one break too
  // A break ends a line and doesn't start another one: two breaks after "a" give "a" and one empty
  // line, not two.
  EXPECT_EQ(ReadLines("a\n\n"), (Lines{"a", ""}));
  EXPECT_EQ(ReadLines("a\r\r"), (Lines{"a", ""}));
  EXPECT_EQ(ReadLines("last line\x1A"), (Lines{"last line"}));  // the old end-of-file mark
  EXPECT_EQ(ReadLines("\x1A"), (Lines{}));
}

TEST_F(TextFile, WordsAndNumbers) {
  TQvxTextFile file(FDir.WriteFile("words.txt", "  12  3.5\t\r\n-7 1,5 x y z\n1 2 3\n   "));
  file.OpenRead();
  EXPECT_EQ(file.ReadWord(), "12");
  EXPECT_DOUBLE_EQ(file.ReadFloat(), 3.5);
  // Blanks and line breaks in front of a word are skipped alike, so this read passes the tab and
  // the CR LF and finds -7 on the next line.
  EXPECT_EQ(file.ReadInteger(), -7);
  EXPECT_THROW(file.ReadFloat(), EConvertError);  // the decimal separator is "."
  // The failed conversion has already consumed "1,5", so the two words skipped are "x" and "y".
  file.SkipWords(2);
  EXPECT_EQ(file.ReadLine(), " z");  // a word leaves its separator unread
  EXPECT_EQ(file.ReadLineAsWords(), (std::vector<std::string>{"1", "2", "3"}));
  // EndOf looks at the raw data and doesn't skip blanks, so a false answer doesn't promise another
  // word.
  EXPECT_FALSE(file.EndOf());
  // Only blanks are left: running out while skipping them is the end of the data.
  EXPECT_THROW(file.ReadWord(), EEndOfFileError);
}

TEST_F(TextFile, ReadingCharacters) {
  TQvxTextFile file(FDir.WriteFile("chars.txt",
                                   "\xEF\xBB\xBF"
                                   "aé😀"));
  file.OpenRead();
  EXPECT_EQ(file.ReadChar(), U'a');
  EXPECT_EQ(file.ReadChar(), U'é');
  // A character outside the basic plane comes back whole from one call, not as two surrogates.
  EXPECT_EQ(file.ReadChar(), U'😀');
  EXPECT_TRUE(file.EndOf());
  try {
    file.ReadChar();
    FAIL();
  } catch (const EEndOfFileError& e) {
    EXPECT_EQ(e.Message(), "No more data in file \"" + FDir.Path("chars.txt") + "\".");
  }
  // Every reader checks the end first.
  EXPECT_THROW(file.ReadLine(), EEndOfFileError);
  EXPECT_THROW(file.ReadWord(), EEndOfFileError);
  EXPECT_THROW(file.ReadInteger(), EEndOfFileError);
}

TEST_F(TextFile, NumbersAreWrittenInTheInvariantForms) {
  TQvxTextFile file(FDir.Path("numbers.txt"));
  file.OpenWrite(encASCII);
  // The second argument is a minimum width for an integer. For a floating-point value it is the
  // number of significant digits, so 1234.5 with 4 gives 1.235E+003.
  file.Write(42, 5);
  file.Write(std::string_view("|"));
  file.Write(-3);
  file.Write("|");
  file.Write(2.5);
  file.Write("|");
  // Width and decimals: "3.142" is padded on the left to eight characters.
  file.Write(3.14159, 8, 3);
  file.Write("|");
  file.Write(1234.5, 4);
  file.Write("|");
  file.Write(-0.000123456, 3);
  // Write adds no line break, so this line's "1" follows directly on "-1.23E-004". The items are
  // separated by tabs unless a separator is given, and false as second argument joins them without
  // one.
  file.WriteLine({1, "a", 2.5});
  file.WriteLine({1, "a"}, ";");
  file.WriteLine({1, "a"}, false);
  file.Write({true, 'c'}, "-");
  file.Close();
  EXPECT_EQ(FDir.ReadFile("numbers.txt"),
            "   42|-3|2.5|   3.142|1.235E+003|-1.23E-0041\ta\t2.5\r\n1;a\r\n1a\r\nTrue-c");
}

TEST_F(TextFile, AppendingKeepsTheEncodingAndTheOldContent) {
  const std::string path = FDir.WriteFile("log.txt", std::string("\xFF\xFE"
                                                                 "a\0\r\0\n\0",
                                                                 8));
  TQvxTextFile file(path);
  file.OpenAppend();
  // The encoding comes from the mark already in the file. No second mark is written: 8 old bytes
  // plus 6 for "b" and its line break make 14.
  EXPECT_EQ(file.Encoding(), encUTF16);
  file.WriteLine("b");
  file.Close();
  EXPECT_EQ(FDir.ReadFile("log.txt"), std::string("\xFF\xFE"
                                                  "a\0\r\0\n\0b\0\r\0\n\0",
                                                  14));

  // The old bytes come back unchanged, also those no encoding round trip keeps
  // (an unassigned ANSI code, invalid UTF-8); an old end-of-file mark goes.
  for (const std::string& old : {std::string("\xC3\x81 ANSI\x1A"), std::string("\xEF\xBB\xBF"
                                                                               "bad \xFF")}) {
    FDir.WriteFile("keep.txt", old);
    TQvxTextFile keep(FDir.Path("keep.txt"));
    keep.OpenAppend();
    keep.Write("+");
    keep.Close();
    // Only the closing end-of-file mark is taken off. Kept, it would stand in the middle of the
    // text, in front of the appended "+".
    const std::string expected = old.back() == '\x1A' ? old.substr(0, old.size() - 1) : old;
    EXPECT_EQ(FDir.ReadFile("keep.txt"), expected + "+");
  }

  // A missing file is created in UTF-8.
  TQvxTextFile fresh(FDir.Path("new.txt"));
  fresh.OpenAppend();
  fresh.Write("x");
  fresh.Close();
  EXPECT_EQ(FDir.ReadFile("new.txt"), "\xEF\xBB\xBFx");
}

TEST_F(TextFile, MisuseRaisesWithTheFileName) {
  const std::string path = FDir.WriteFile("state.txt", "text");
  const std::string quoted = "\"" + path + "\"";
  TQvxTextFile file(path);
  struct Case {
    const char* label;
    std::function<void()> action;
    std::string message;
  };
  const std::vector<Case> closed = {
      {"write closed", [&] { file.Write("x"); }, "File " + quoted + " is not open for writing."},
      {"read closed", [&] { file.ReadLine(); }, "File " + quoted + " is not open for reading."},
      {"EndOf closed", [&] { file.EndOf(); }, "File " + quoted + " is not open for reading."},
  };
  // Constructing the object doesn't open the file, so every action here must raise. One that
  // returns is reported by its label, and the loop goes on.
  for (const auto& c : closed) {
    try {
      c.action();
      ADD_FAILURE() << c.label;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.label;
    }
  }
  file.OpenRead();
  EXPECT_THROW(file.Write("x"), EInOutError);
  try {
    // The refused call must leave the content alone: the line read further down is still "text".
    file.OpenWrite(encUTF8);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File " + quoted + " is already open.");
  }
  // Still usable after the errors.
  EXPECT_EQ(file.ReadLine(), "text");
  // A file opened by path has to be closed before it can be opened in another mode.
  file.Close();
  file.OpenWrite(encUTF8);
  EXPECT_THROW(file.ReadLine(), EInOutError);
  file.Close();

  TQvxTextFile missing(FDir.Path("missing.txt"));
  EXPECT_THROW(missing.OpenRead(), EFOpenError);
  TQvxTextFile inMissingFolder(FDir.Path("no/such/folder.txt"));
  // Opening for writing creates the file but not the folders above it.
  EXPECT_THROW(inMissingFolder.OpenWrite(encUTF8), EFCreateError);
}

TEST_F(TextFile, FlushAfterWriteReachesTheFileAtOnce) {
  TQvxTextFile file(FDir.Path("flushed.txt"));
  file.SetFlushAfterWrite(true);
  file.OpenWrite(encASCII);
  file.Write("first");
  // Read back while the file is still open, so the text must have left the object's buffer.
  EXPECT_EQ(FDir.ReadFile("flushed.txt"), "first");
  file.SetFlushAfterWrite(false);
  file.Write(" second");
  EXPECT_EQ(FDir.ReadFile("flushed.txt"), "first");  // buffered until closed
  file.Close();
  EXPECT_EQ(FDir.ReadFile("flushed.txt"), "first second");
}

TEST_F(TextFile, AnOutsideStreamIsReusedFromItsStart) {
  // Declared outside the block so that its size can be checked after the file object is gone.
  TMemoryStream stream;
  {
    TQvxTextFile file(stream);
    EXPECT_EQ(file.FileName(), "");
    file.OpenWrite(encUTF8);
    file.WriteLine("first line");
    file.WriteLine("second");
    file.Close();
    // 3 bytes for the mark, 10 + 2 for the first line and 6 + 2 for the second, 23 in all.
    EXPECT_EQ(stream.Size(), 3 + 12 + 8);
    // Writing again starts over without shortening the stream.
    file.OpenWrite(encUTF8);
    // The mark is written over the old mark and these five letters over "first", so " line" and
    // the second line remain behind them.
    file.Write("FIRST");
    EXPECT_EQ(stream.Size(), 3 + 12 + 8);
    // No Close is needed in between on an outside stream. The text written before must be in the
    // stream by now, as the next read returns it.
    file.OpenRead();
    EXPECT_EQ(file.ReadLine(), "FIRST line");
    EXPECT_EQ(file.ReadLine(), "second");
    file.OpenRead();  // again from the start
    EXPECT_EQ(file.ReadWord(), "FIRST");
  }
  // The stream outlives the file object, untouched.
  EXPECT_EQ(stream.Size(), 3 + 12 + 8);
}
