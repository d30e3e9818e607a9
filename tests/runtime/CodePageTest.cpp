#include "runtime/CodePage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"

using namespace qvx;

namespace codepage_test {

// Restores the process's ANSI code page at the end of a test.
class ScopedAnsiCodePage {
public:
  ScopedAnsiCodePage() : FSaved(AnsiCodePage()) {}
  ~ScopedAnsiCodePage() { SetAnsiCodePage(FSaved); }

private:
  std::string FSaved;
};

}  // namespace codepage_test

TEST(CodePage, DefaultIsWindows1252AndRoundTripsTheEuroSign) {
  EXPECT_EQ(AnsiCodePage(), "CP1252");
  EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");  // 0x80 is the euro sign
  EXPECT_EQ(Utf8ToAnsi("\xE2\x82\xAC"), "\x80");
  const std::string latin =
      "Stra\xC3\x9F"
      "e caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D";  // ß é “ ”
  EXPECT_EQ(Utf8ToAnsi(latin),
            "Stra\xDF"
            "e caf\xE9 \x93q\x94");
  EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi(latin)), latin);
  EXPECT_EQ(AnsiToUtf8("plain ascii"), "plain ascii");
}

TEST(CodePage, UnassignedBytesMapToC1Controls) {
  // 0x81 has no character in Windows-1252; the legacy system reads it as U+0081.
  EXPECT_EQ(AnsiToUtf8("a\x81"
                       "b"),
            "a\xC2\x81"
            "b");
  // ...and writes it back as the same byte, so such text survives a read and a write.
  EXPECT_EQ(Utf8ToAnsi("a\xC2\x81"
                       "b"),
            "a\x81"
            "b");
  // U+0080 is not what 0x80 reads as (that is the euro sign), so it stays unmappable.
  EXPECT_EQ(Utf8ToAnsi("\xC2\x80"), "?");
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToAnsi("\xE2\x98\xBA"), "?");  // ☺
  EXPECT_EQ(Utf8ToAnsi("a\xF0\x9F\x98\x80"
                       "b"),
            "a?b");  // one "?" for the surrogate-pair character
  EXPECT_EQ(Utf8ToAnsi("a\xFF"
                       "b\xC3\xA9"),
            "a?b\xE9");  // invalid UTF-8
}

TEST(CodePage, SettingChangesConversionsAndRefusesUnknownPages) {
  codepage_test::ScopedAnsiCodePage restore;
  EXPECT_EQ(AnsiToUtf8("\xB9"), "\xC2\xB9");  // ¹ in Windows-1252, converted on this thread before the change
  SetAnsiCodePage("1250");
  EXPECT_EQ(AnsiCodePage(), "CP1250");
  EXPECT_EQ(AnsiToUtf8("\xB9"), "\xC4\x85");  // ą in Windows-1250
  EXPECT_EQ(Utf8ToAnsi("\xC4\x85"), "\xB9");

  for (const char* bad : {"NO-SUCH-CODE-PAGE", "UTF-16", ""}) {
    try {
      SetAnsiCodePage(bad);
      FAIL() << bad;
    } catch (const EEncodingError& e) {
      EXPECT_EQ(e.Message(), std::string("Code page \"") + bad + "\" is not supported");
    }
  }
  EXPECT_EQ(AnsiCodePage(), "CP1250");  // unchanged by the refused names

  SetAnsiCodePage("windows-1252");
  EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
  EXPECT_EQ(AnsiToUtf8("\xB9"), "\xC2\xB9");
}

TEST(CodePage, ExplicitCodePages) {
  EXPECT_EQ(CodePageToUtf8("\xC0", "1251"), "\xD0\x90");  // Cyrillic A
  EXPECT_EQ(Utf8ToCodePage("\xD0\x90", "CP1251"), "\xC0");
  EXPECT_EQ(Utf8ToCodePage("\xE6\x97\xA5", "932"), "\x93\xFA");  // 日 in the Japanese code page
  EXPECT_THROW(CodePageToUtf8("x", "NO-SUCH-CODE-PAGE"), EEncodingError);
}

TEST(CodePageConcurrency, ConvertersFollowTheSettingAcrossThreads) {
  codepage_test::ScopedAnsiCodePage restore;
  // The euro sign is 0x80 in both code pages, so every conversion must agree
  // while the setting flips under the workers.
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 3; ++t)
    workers.emplace_back([&] {
      while (!stop.load()) {
        if (Utf8ToAnsi("\xE2\x82\xAC") != "\x80" || AnsiToUtf8("\x80") != "\xE2\x82\xAC") ++wrong;
      }
    });
  for (int i = 0; i < 200; ++i) SetAnsiCodePage(i % 2 ? "CP1252" : "CP1250");
  stop = true;
  for (auto& w : workers) w.join();
  EXPECT_EQ(wrong.load(), 0);
}
