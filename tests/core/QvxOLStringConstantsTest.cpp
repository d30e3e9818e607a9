/*
 * Checks the word rules of the command language and the texts shown to the user. The first part
 * covers character classes, reserved keywords, word lists, quoting and command names; the second
 * covers calculation messages, the server caption and the notice. The reserved keywords and the
 * support address are shared by the whole process, so a test that changes them puts them back
 * before it ends.
 */
#include "core/QvxOLStringConstants.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace qvx {
namespace ol_string_constants_test {

TEST(CommandLexicon, CharacterClasses) {
  struct Case {
    char32_t C;
    bool Identifier, Digit, Delimiter, Whitespace;
  };
  // The classes overlap: a digit is also an identifier character and a delimiter, and the
  // underscore is both of the last two. Among the values around the end of ASCII, 127 is a
  // delimiter and 128 an identifier character.
  const Case cases[] = {
      {'a', true, false, false, false}, {'Z', true, false, false, false}, {'7', true, true, true, false},
      {'_', true, false, true, false},  {233, true, false, false, false},  // é
      {'-', false, false, true, false}, {' ', false, false, true, true},  {'@', false, false, true, false},
      {'\t', false, false, true, true}, {'\n', false, false, true, true}, {'\r', false, false, true, true},
      {'[', false, false, true, false}, {'`', false, false, true, false}, {'{', false, false, true, false},
      {127, false, false, true, false}, {128, true, false, false, false}, {0x4E2D, true, false, false, false},
      {0, false, false, true, false},
  };
  for (const auto& c : cases) {
    // Printed as a number, since several of the characters have no visible form.
    EXPECT_EQ(IsIdentifierChar(c.C), c.Identifier) << int(c.C);
    EXPECT_EQ(IsDigitChar(c.C), c.Digit) << int(c.C);
    EXPECT_EQ(IsDelimiterChar(c.C), c.Delimiter) << int(c.C);
    EXPECT_EQ(IsWhitespaceChar(c.C), c.Whitespace) << int(c.C);
  }
  // Every byte of a UTF-8 character is an identifier byte.
  for (char byte : std::string("é中")) EXPECT_TRUE(IsIdentifierChar(byte));
  EXPECT_FALSE(IsIdentifierChar('.'));
}

TEST(CommandLexicon, TheInterpretersKeywordsAreReservedInAnyCase) {
  EXPECT_EQ(CommandLanguageKeywords().size(), 52u);
  EXPECT_EQ(GetReservedKeywords().size(), 52u);
  // Words are trimmed and lowered before the lookup, so "  True " is found. A blank inside a word
  // stays, which is why "f or" is not "for".
  for (const char* word : {"for", "BEGIN", "  True ", "false", "Mod", "endif", "foreach", "procedure"})
    EXPECT_TRUE(IsReservedKeyword(word)) << word;
  for (const char* word : {"Begin2", "plate", "", "_for", "f or"}) EXPECT_FALSE(IsReservedKeyword(word)) << word;
  EXPECT_EQ(NormalizeKeyword("  WhILE  "), "while");
  const auto words = GetReservedKeywords();
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
}

TEST(CommandLexicon, RegisteringKeepsTheListSortedAndUnique) {
  const std::string_view extra[] = {" Zeta", "alpha", "ALPHA"};
  RegisterReservedKeywords(extra);
  auto words = GetReservedKeywords();
  // 52 keywords and two new ones: " Zeta" is trimmed, and ALPHA is the same word as alpha.
  EXPECT_EQ(words.size(), 54u);
  EXPECT_EQ(words.front(), "alpha");
  EXPECT_TRUE(IsReservedKeyword("zeta"));
  // Clearing drops the interpreter's own keywords as well, not just the added ones, so they have
  // to be registered again below.
  ClearReservedKeywords();
  EXPECT_FALSE(IsReservedKeyword("for"));
  RegisterCommandInterpreterKeywords();  // as the core's start left it
  EXPECT_EQ(GetReservedKeywords().size(), 52u);
}

TEST(CommandLexicon, EveryThreadSeesTheListAsItNowIs) {
  // A thread that looked words up before keeps a copy: a later change must reach it.
  std::atomic<int> step{0};
  // Both start with the opposite of the expected result, so the test cannot pass if the lookups do
  // not happen. They need no lock: the main thread reads them only after join.
  bool before = true, after = false;
  std::thread reader([&] {
    before = IsReservedKeyword("omega");
    // Tells the main thread that the first lookup is done. Step 2 then tells this thread that the
    // word is registered, so the second lookup surely comes after the change.
    step = 1;
    while (step != 2) std::this_thread::yield();
    after = IsReservedKeyword("OMEGA");
  });
  while (step != 1) std::this_thread::yield();
  RegisterReservedKeyword("omega");
  step = 2;
  reader.join();
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  ClearReservedKeywords();
  RegisterCommandInterpreterKeywords();  // as the core's start left it
  EXPECT_FALSE(IsReservedKeyword("omega"));
}

TEST(CommandLexicon, WordListsFindEveryWordTheyHold) {
  TReservedWordList words;
  for (int i = 0; i < 200; ++i) words.Add("Word" + std::to_string(i));
  words.Add("WORD7");  // already there, in another case
  EXPECT_EQ(words.Count(), 200);
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(words.Contains("word" + std::to_string(i))) << i;
  // Contains does not trim, unlike IsReservedKeyword: "Word1 " with its blank is not found.
  for (const char* other : {"word200", "word", "", "Word1 "}) EXPECT_FALSE(words.Contains(other)) << other;

  // The second argument makes the list tell upper from lower case.
  const TReservedWordList exact({"Foo"}, true);
  EXPECT_TRUE(exact.Contains("Foo"));
  EXPECT_FALSE(exact.Contains("foo"));
  EXPECT_FALSE(TReservedWordList().Contains("for"));
}

TEST(CommandLexicon, QuoteText) {
  struct Case {
    const char* Text;
    const char* Quoted;
  };
  // The rows follow the order of choice: double quotes, single quotes if the text holds a double
  // one, then a triple quote if it holds both. A text ending in a double quote takes the triple
  // single quote, since its last character would otherwise run into the closing mark. Where the
  // chosen triple also occurs inside, that run shrinks to one character.
  const Case cases[] = {
      {"abc", "\"abc\""},
      {"it's", "\"it's\""},
      {"say \"hi\"", "'say \"hi\"'"},
      // A triple quote is not taken when the text ends with its character.
      {"\"it's\"", "'''\"it's\"'''"},
      {"it's \"x\" '", "\"\"\"it's \"x\" '\"\"\""},
      // All occur: the triple quote the text does not end with, shortened inside.
      {"\"\"\" and '", "\"\"\"\" and '\"\"\""},
      {"''' and \"\"\" \"", "'''' and \"\"\" \"'''"},
      {"\"\"\"\"\" '''", "\"\"\"\" '''\"\"\""},  // five quotes shorten to one, not to a new triple
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteText(c.Text), c.Quoted) << c.Text;
}

TEST(CommandLexicon, StripLeadingUnderscoreAndCommandNames) {
  EXPECT_EQ(StripLeadingUnderscore("_name"), "name");
  // An underscore is removed only if a name follows it directly; two underscores, or one alone,
  // are left as they are.
  EXPECT_EQ(StripLeadingUnderscore("__name"), "__name");
  EXPECT_EQ(StripLeadingUnderscore("_"), "_");
  EXPECT_EQ(StripLeadingUnderscore("name"), "name");
  EXPECT_EQ(StripLeadingUnderscore("_é"), "é");

  const TCommandName command{"settitle", "Set title", "st"};
  EXPECT_TRUE(command.Matches("SetTitle"));
  EXPECT_TRUE(command.Matches("ST"));
  // The second text is not a way to call the command; only the first and third match, in any case.
  EXPECT_FALSE(command.Matches("Set title"));
  EXPECT_FALSE((TCommandName{"", "", "x"}).Matches(""));
}

TEST(CommandLexicon, FormatWithDelimitedArgs) {
  EXPECT_EQ(FormatWithDelimitedArgs("%s and %s", "a|b", "|"), "a and b");
  // When the arguments do not fit the format, it comes back unchanged instead of half filled.
  EXPECT_EQ(FormatWithDelimitedArgs("%s and %s", "a", "|"), "%s and %s");   // too few
  EXPECT_EQ(FormatWithDelimitedArgs("%d items", "many", "|"), "%d items");  // needs a number
  EXPECT_EQ(FormatWithDelimitedArgs("%s", "", "|"), "%s");
  EXPECT_EQ(FormatWithDelimitedArgs("%s;%s", "a;b", ";x"), "a;b");  // the first character delimits
  EXPECT_EQ(FormatWithDelimitedArgs("%s-%s", "a|b", ""), "a-b");
  EXPECT_EQ(FormatWithDelimitedArgs("[%s]", "a||", "|"), "[a]");  // extra parts are ignored
}

TEST(CalculationMessages, MessagesAndSuffixes) {
  struct Case {
    int Code, Phase;
    const char* Params;
    const char* Message;
  };
  // The sign of the code chooses the suffix and the number is shown without it, so -9 ends in
  // "Warning code: 9". The phase goes into file names with two digits: 3 gives D03.Log, and -1
  // gives Dxx.Log.
  const Case cases[] = {
      // A path keeps its backslashes: the message is translated before it is filled.
      {27, 3, "C:\\new\\table.dat", "File not found:\r\nC:\\new\\table.dat [Error code: 27]"},
      {-9, 0, "", "Different stress type was used in the previous phase. [Warning code: 9]"},
      {0, 0, "", "OK"},
      {-1, 0, "", ""},
      {113, 0, "", "Load advancement procedure fails. Accuracy condition not reached in last step. [Error code: 113]"},
      {116, 0, "", "Elastic calculation: error is too large. [Error code: 116]"},
      {110, 0, "", "Accuracy condition not reached in last step. [Error code: 110]"},
      {118, 0, "", "Unknown error. [Error code: 118]"},
      {21, 0, "", "Unknown error. [Error code: 21]"},
      {-13, 0, "", "Unknown error. [Warning code: 13]"},
      {247, 3, "", "Complex error. For more details see the D03.Log, F03.Log or data.D03 file. [Error code: 247]"},
      {247, -1, "", "Complex error. For more details see the Dxx.Log, Fxx.Log or data.Dxx file. [Error code: 247]"},
      {42, 0, "", "Water file \"%s\" not found. Please, regenerate water pressures [Error code: 42]"},
      {47, 0, "E = -1", "Invalid material parameter set. E = -1 [Error code: 47]"},
      {-3, 0, "",
       "Prescribed ultimate state fully reached.\r\nNon-zero static prescribed displacements are ignored. "
       "[Warning code: 3]"},
      {-5, 0, "",
       "Some stress points violated either the failure criterion or the tension cut-off criterion. These stress "
       "points are now marked as plastic points.\r\nPlease inspect the plastic points plot in Vistar. "
       "[Warning code: 5]"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCalculationErrorMessage(c.Code, c.Phase, c.Params), c.Message) << c.Code;
}

TEST(CalculationMessages, TheInternalErrorNamesTheSupportAddress) {
  const std::string previous = GetSupportAddress();
  // The address holds a "%d" on purpose: it has to appear as it is and not be read as a place for
  // a number.
  SetSupportAddress("help%desk@example.org");
  const std::string message = GetCalculationErrorMessage(33, 1, "x");
  SetSupportAddress(previous);
  EXPECT_THAT(message, ::testing::HasSubstr("\"Pack project\""));
  EXPECT_THAT(message, ::testing::HasSubstr("help%desk@example.org. [Error code: 33]"));
}

TEST(ComposedTexts, ServerCaptionAndNotice) {
  EXPECT_EQ(GetServerStatusCaption(8001, ""), " --- SERVER ACTIVE on port 8001 (UNSECURED)");
  EXPECT_EQ(GetServerStatusCaption(21403, "secret"), " --- SERVER ACTIVE on port 21403 (SECURED)");
  // Two different years give a range, two equal ones a single year.
  EXPECT_THAT(GetNoticeText(2020, 2024), ::testing::HasSubstr(" 2020-2024 "));
  EXPECT_THAT(GetNoticeText(2024, 2024), ::testing::HasSubstr(" 2024 "));
}

}  // namespace ol_string_constants_test
}  // namespace qvx
