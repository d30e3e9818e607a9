/*
 * Checks how a command line is cut into words and how TParametersParser reads keys, typed values
 * and existing files from them. The parser is a singleton, so most tests put a ScopedCommandLine
 * in place, which makes GetParser answer for the given words until the scope ends. Rule tables
 * drive many of the tests, and each failure prints the word or text of its row.
 */
#include "core/ParametersParser.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "platform/os/ProcessInfo.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using qvx::test::ScopedCommandLine;

namespace parameters_parser_test {

using Words = std::vector<std::string>;

// Call it after the ScopedCommandLine is made: a scope brings its own parser object, so a
// reference taken earlier would belong to another command line.
const TParametersParser& Parser() { return TParametersParser::GetParser(); }

// Copies the entries into plain pairs, in the parser's order, so that a whole result can be
// compared in one step.
std::vector<std::pair<std::string, std::string>> Entries(const TParametersParser& parser) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const auto& entry : parser.ParameterKeyValues()) result.emplace_back(entry.Key(), entry.Value());
  return result;
}

using TempFolder = test::ScopedTempFolder;

}  // namespace parameters_parser_test

using namespace parameters_parser_test;

TEST(SplitCommandLine, SplitsAtBlanksAndControlCharactersAndJoinsQuotedStretches) {
  struct Case {
    const char* text;
    Words words;
  };
  // Quotes only switch the meaning of blanks and are dropped themselves, wherever they stand in a
  // word. In a\"b c the backslash is kept, the quote opens a stretch that runs to the end of the
  // text, and the blank no longer splits, which gives the one word a\b c.
  const Case cases[] = {
      {"viewer.exe a b", {"viewer.exe", "a", "b"}},
      {"  a \t b\r\nc  ", {"a", "b", "c"}},
      {R"("C:\My Projects\x.q3d" --step=2)", {R"(C:\My Projects\x.q3d)", "--step=2"}},
      {R"(--k=" off")", {"--k= off"}},
      {R"(a""b)", {"ab"}},        // quotes inside a word are dropped
      {R"(x "" y)", {"x", "y"}},  // an empty quoted word gives no word
      {R"("" "")", {}},
      {R"(a\"b c)", {R"(a\b c)"}},  // no escape character: the quote opens a stretch
      {R"("unterminated text)", {"unterminated text"}},
      {"\xC3\xA9t\xC3\xA9 \"\xE2\x98\xBA x\"", {"\xC3\xA9t\xC3\xA9", "\xE2\x98\xBA x"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.words) << c.text;
}

TEST(ParametersParser, PublicConstructorRefusesToMakeASecondParser) {
  try {
    TParametersParser parser;
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // The class name is compared as well, since the catch clause would also accept a descendant of
    // Exception.
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_EQ(e.Message(), "The parametes parser is supposed to behave like a singleton");
  }
}

TEST(ParametersParser, KeyEntriesFollowTheDerivationRules) {
  struct Case {
    Words words;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  // A word gives an entry only if it starts with two dashes. The key ends at the first "=" after
  // its first character, so --a=b=c gives a with b=c, while in --=x the sign belongs to the key.
  const Case cases[] = {
      {{"--a=b=c"}, {{"a", "b=c"}}},
      {{"--=x"}, {{"=x", ""}}},
      {{"--"}, {{"", ""}}},
      {{"--calltype="}, {{"calltype", ""}}},
      {{"-x", "/x", "x=1", "-"}, {}},
      {{"--Step=5", "--step=6"}, {{"Step", "5"}, {"step", "6"}}},  // kept as written, both kept
      {{"--k= off "}, {{"k", " off "}}},                           // values are not trimmed
  };
  for (const auto& c : cases) {
    // Made anew in each round, so one row's words are gone before the next row is read.
    ScopedCommandLine commandLine(c.words);
    EXPECT_EQ(Entries(Parser()), c.entries) << c.words.front();
  }
}

TEST(ParametersParser, KeysMatchWithoutCaseAndTheFirstEntryWins) {
  ScopedCommandLine commandLine({"--Step=5", "--STEP=7", "--calltype=", "--run-testsuite"});
  const auto& parser = Parser();
  // Both Step and STEP match; the first in the command line gives 5, not 7.
  EXPECT_EQ(parser.GetParamIntValue("step", -1), 5);
  ASSERT_NE(parser.GetKeyValue("sTeP"), nullptr);
  EXPECT_EQ(parser.GetKeyValue("sTeP")->Key(), "Step");
  EXPECT_TRUE(parser.HasKey("RUN-TESTSUITE"));
  // The whole key has to match; the start of run-testsuite is not enough.
  EXPECT_FALSE(parser.HasKey("run"));
  // Present but empty: the default answers.
  EXPECT_TRUE(parser.HasKey("calltype"));
  EXPECT_EQ(parser.GetParamValue("calltype", "CurveResults"), "CurveResults");
  EXPECT_EQ(parser.GetParamValue("memoryname", ""), "");
}

TEST(ParametersParser, NumbersFallBackToTheDefault) {
  struct Case {
    std::string word;
    std::int32_t intValue;
    double floatValue;
  };
  // A value counts only if all of it is a number of the wanted type. 2.5 is not cut to 2 for an
  // integer but gives the default, and 2147483648 is one more than a signed 32-bit integer can
  // hold, though the floating-point read still takes it.
  const Case cases[] = {
      {"--n=5", 5, 5.0},
      {"--n=-12", -12, -12.0},
      {"--n=abc", -1, -1.0},
      {"--n=", -1, -1.0},
      {"--n", -1, -1.0},
      {"--n=2.5", -1, 2.5},
      {"--n=1,5", -1, -1.0},                 // the decimal point is "." whatever the locale
      {"--n=2147483648", -1, 2147483648.0},  // beyond 32 bits
  };
  for (const auto& c : cases) {
    ScopedCommandLine commandLine({c.word});
    EXPECT_EQ(Parser().GetParamIntValue("n", -1), c.intValue) << c.word;
    EXPECT_EQ(Parser().GetParamFloatValue("n", -1.0), c.floatValue) << c.word;
  }
  ScopedCommandLine commandLine({"--step=3", "--step=4"});
  EXPECT_EQ(Parser().GetParamIntValue("step", -1), 3);
  EXPECT_EQ(Parser().GetParamIntValue("absent", 42), 42);
  EXPECT_EQ(Parser().GetParamFloatValue("absent", 0.25), 0.25);
}

TEST(ParametersParser, BooleanWords) {
  struct Case {
    std::string word;
    bool withDefaultFalse;
    bool withDefaultTrue;
  };
  // A known word gives the same answer in both columns; where the columns differ, the default came
  // through. That happens for a missing key, a missing value and an unknown word such as yess.
  // Case and surrounding blanks do not matter here, although the parser stores values untrimmed.
  const Case cases[] = {
      {"--k", false, true},       {"--k=", false, true},      {"--k=Yes", true, true},   {"--k= off", false, false},
      {"--k=OFF", false, false},  {"--k=1", true, true},      {"--k=t", true, true},     {"--k=F", false, false},
      {"--k=\ton\n", true, true}, {"--k=maybe", false, true}, {"--k=yess", false, true}, {"--other=1", false, true},
  };
  for (const auto& c : cases) {
    ScopedCommandLine commandLine({c.word});
    EXPECT_EQ(Parser().GetParamBoolValue("k", false), c.withDefaultFalse) << c.word;
    EXPECT_EQ(Parser().GetParamBoolValue("k", true), c.withDefaultTrue) << c.word;
  }
}

TEST(ParametersParser, ExistingFilesAndTheirExtensions) {
  TempFolder temp;
  const std::string project = temp.WriteFile("My Project.Q3D", "");
  const std::string readme = temp.WriteFile("README", "");
  const std::string dotFolder = temp.MakeFolder("results.q3d");
  const std::string second = temp.WriteFile("other.q3d", "");
  // The folder and the missing file stand before the project on purpose: both end in .q3d, and a
  // search by extension must pass over them. It then takes project rather than second, which comes
  // later.
  ScopedCommandLine commandLine({"--memoryname=x", dotFolder, temp.Path("missing.q3d"), project, readme, second});
  const auto& parser = Parser();
  EXPECT_EQ(parser.ExistingFileNames(), (Words{project, readme, second}));  // a folder is not a file
  EXPECT_EQ(parser.GetFileNameByExt("q3d"), project);
  EXPECT_EQ(parser.GetFileNameByExt(".Q3d"), project);
  EXPECT_EQ(parser.GetFileNameByExt(""), readme);
  EXPECT_EQ(parser.GetFileNameByExt("txt"), "");
}

TEST(ParametersParser, ExtensionIsTakenFromTheFileNameNotTheFolder) {
  TempFolder temp;
  const std::string folder = temp.MakeFolder("v1.5");
  const std::string file = folder + "/model";
  std::ofstream(file).close();
  ScopedCommandLine commandLine({file});
  // The last dot of the whole path is in the folder v1.5, so a search from the end of the path
  // would take 5/model for the extension.
  EXPECT_EQ(Parser().GetFileNameByExt("5/model"), "");
  EXPECT_EQ(Parser().GetFileNameByExt(""), file);
}

TEST(ParametersParser, AKeyWordThatNamesAFileIsBoth) {
  TempFolder temp;
  temp.WriteFile("--flag.txt", "");
  const auto previous = std::filesystem::current_path();
  // The word is a relative name, so it names the file only while this folder is current.
  std::filesystem::current_path(temp.Folder());
  {
    ScopedCommandLine commandLine({"--flag.txt"});
    EXPECT_EQ(Parser().ExistingFileNames(), Words{"--flag.txt"});
    EXPECT_EQ(Entries(Parser()), (std::vector<std::pair<std::string, std::string>>{{"flag.txt", ""}}));
  }
  // The current folder belongs to the whole process, so it is put back for the tests that follow,
  // and before the temporary folder is removed.
  std::filesystem::current_path(previous);
}

TEST(ParametersParser, SourceParametersDropEmptyWordsAndCheckTheirIndex) {
  ScopedCommandLine commandLine({"a", "", "--b"}, "/usr/bin/viewer");
  const auto& parser = Parser();
  EXPECT_EQ(parser.ExeName(), "/usr/bin/viewer");
  ASSERT_EQ(parser.SourceParametersCount(), 2);
  EXPECT_EQ(parser.SourceParameters(0), "a");
  EXPECT_EQ(parser.GetSourceParameter(1), "--b");
  // The two nearest invalid indexes: one below the first, and the count itself. The empty word was
  // dropped, so the indexes run over "a" and "--b" alone.
  for (int bad : {-1, 2}) {
    try {
      parser.GetSourceParameter(bad);
      FAIL() << bad;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
}

TEST(ParametersParser, TheSingletonComesBackAfterAScope) {
  const TParametersParser* original = &TParametersParser::GetParser();
  {
    ScopedCommandLine commandLine({"--language=de"});
    EXPECT_NE(&TParametersParser::GetParser(), original);
    EXPECT_EQ(TParametersParser::GetParser().GetParamValue("language", ""), "de");
  }
  EXPECT_EQ(&TParametersParser::GetParser(), original);
  EXPECT_EQ(&TParametersParser::GetParser(), original);  // created once, the same object every time
}

TEST(ParametersParser, TheProcessParserReadsThisProcess) {
  const auto& parser = TParametersParser::GetParser();
  EXPECT_EQ(parser.ExeName(), GetExecutableFileName());
  Words expected;
  const auto words = GetProcessCommandLineWords();
  // Word 0 is the program, which the parser reports through ExeName instead.
  for (std::size_t i = 1; i < words.size(); ++i)
    if (!words[i].empty()) expected.push_back(words[i]);
  // An assertion, so that the loop below cannot read past the end of expected when the counts
  // differ.
  ASSERT_EQ(parser.SourceParametersCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < parser.SourceParametersCount(); ++i) EXPECT_EQ(parser.SourceParameters(i), expected[i]);
}
