// The lines a command line hands to the main window: which lines they are,
// how their first word completes from the window's words at each caret place,
// and what the user reads when the window does not do them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/AsciiText.h"
#include "ui/commandline/AutoCompleteResults.h"
#include "ui/commandline/WindowCommandLines.h"

namespace qvx {
namespace {

// A window that routes "PROJECT." (its commands, and "VIEW." before the view's) and records what it is handed.
struct FakeWindow {
  std::vector<std::string> Handed;
  std::string Answer;
  bool Throws = false;

  TWindowCommands Commands() {
    TWindowCommands commands;
    commands.Run = [this](const std::string& ALine) {
      Handed.push_back(ALine);
      if (Throws) throw std::runtime_error("List index out of bounds (1)");
      return Answer;
    };
    commands.WordsAfter = [](std::string_view APrefix) -> std::vector<std::string> {
      if (APrefix.empty()) return {"PROJECT."};
      if (SameTextAscii(APrefix, "PROJECT.")) return {"ADDMODELVIEW", "ADDFORCESVIEW", "VIEW."};
      if (SameTextAscii(APrefix, "PROJECT.VIEW.")) return {"SETVIEWFLAG", "CLEARVIEWFLAG"};
      return {};
    };
    return commands;
  }
};

TEST(WindowCommandLines, TheFirstWordCompletesFromTheWordsAfterItsLastFullStopInFrontOfTheCaret) {
  FakeWindow window;
  const TWindowCommands commands = window.Commands();
  struct Case {
    const char* Text;
    std::int32_t Caret;  // characters in front of it
    std::vector<std::string> Matches;
    const char* Left;
    const char* Fixed;
    const char* Inline;
    const char* Right;
  };
  for (const Case& c : {
           Case{"project.", 8, {"addmodelview", "addforcesview", "view"}, "project.", "", "", ""},
           Case{"PROJECT.ADD", 11, {"addmodelview", "addforcesview"}, "PROJECT.", "ADD", "", ""},
           Case{"  project.addm", 14, {"addmodelview"}, "  project.", "addm", "odelview", ""},
           Case{"project.view.set", 16, {"setviewflag"}, "project.view.", "set", "viewflag", ""},
           // The caret inside the word: the part after it is replaced with the rest of the line kept.
           Case{"project.addmodelview 1 2", 9, {"addmodelview", "addforcesview"}, "project.", "a", "", " 1 2"},
           Case{"project.view.setx", 10, {"view"}, "project.", "vi", "", ".setx"},
           // Beyond the first word, in its first part or with nothing that fits: no matches.
           Case{"project.addmodelview a", 22, {}, "", "", "", ""},
           Case{"project.zz", 10, {}, "", "", "", ""},
           Case{"project.addmodelview.", 21, {}, "", "", "", ""},
       }) {
    SCOPED_TRACE(std::string(c.Text) + " @" + std::to_string(c.Caret));
    TAutoCompleteResults results;
    EXPECT_TRUE(CompleteWindowCommandLine(c.Text, c.Caret, c.Caret, c.Caret, commands, results));
    EXPECT_EQ(results.Matches, c.Matches);
    EXPECT_EQ(results.Infos.size(), results.Matches.size());
    EXPECT_EQ(results.LeftText, c.Left);
    EXPECT_EQ(results.FixedText, c.Fixed);
    EXPECT_EQ(results.InlineText, c.Inline);
    EXPECT_EQ(results.RightText, c.Right);
  }
  // Lines the window does not route are left to the interpreter's completion, as is every line without a window.
  for (const char* text : {"proj", "echo project.", "view.set", "projects.add", "x.project.add"}) {
    SCOPED_TRACE(text);
    TAutoCompleteResults results;
    results.LeftText = "untouched";
    const auto caret = static_cast<std::int32_t>(std::string(text).size());
    EXPECT_FALSE(CompleteWindowCommandLine(text, caret, caret, caret, commands, results));
    EXPECT_EQ(results.LeftText, "untouched");
  }
  TAutoCompleteResults results;
  EXPECT_FALSE(CompleteWindowCommandLine("project.add", 11, 11, 11, TWindowCommands{}, results));
  EXPECT_TRUE(results.Matches.empty());
}

// The first word, before its first ".": the routed prefixes join what else completes it.
TEST(WindowCommandLines, ThePrefixesJoinTheCompletionsOfTheFirstWord) {
  FakeWindow window;
  const TWindowCommands commands = window.Commands();
  struct Case {
    const char* Text;
    std::vector<std::string> Before;  // the other completions of the first word
    const char* BeforeLeft;
    std::vector<std::string> Matches;
    const char* Inline;
  };
  for (const Case& c : {
           Case{"pro", {}, "", {"project"}, "ject"},
           Case{"  PRO", {}, "", {"project"}, "ject"},
           // A command and a fuzzy match of the same word: the inline text is what the words that begin alike share.
           Case{"pr", {"print", "xpr"}, "", {"print", "xpr", "project"}, ""},
           Case{"proj", {"projection"}, "", {"projection", "project"}, "ect"},
           // Another word's completions, a word with a ".", nothing typed, nothing that fits: left as they were.
           Case{"echo pro", {"profile"}, "echo ", {"profile"}, ""},
           Case{"project.a", {}, "", {}, ""},
           Case{"", {}, "", {}, ""},
           Case{"x", {}, "", {}, ""},
       }) {
    SCOPED_TRACE(c.Text);
    const std::string text = c.Text;
    const std::size_t start = text.find_first_not_of(' ') == std::string::npos ? 0 : text.find_first_not_of(' ');
    TAutoCompleteResults results;
    results.Matches = c.Before;
    results.Infos.assign(c.Before.size(), "info");
    if (!c.Before.empty()) {
      results.LeftText = c.BeforeLeft;
      results.FixedText = text.substr(std::string(c.BeforeLeft).size());
    }
    const auto caret = static_cast<std::int32_t>(text.size());
    OfferWindowPrefixes(text, caret, caret, caret, commands, results);
    EXPECT_EQ(results.Matches, c.Matches);
    EXPECT_EQ(results.Infos.size(), results.Matches.size());
    EXPECT_EQ(results.InlineText, c.Inline);
    if (results.Count() > static_cast<int>(c.Before.size())) {
      EXPECT_EQ(results.LeftText, text.substr(0, start));
      EXPECT_EQ(results.FixedText, text.substr(start));
      EXPECT_EQ(results.RightText, "");
    }
  }
}

TEST(WindowCommandLines, TheWindowRunsTheLineAndWhatItDoesNotDoIsSaidPlainly) {
  struct Case {
    const char* Line;
    std::string Answer;
    bool Throws;
    bool Done;
    std::string Message;
  };
  for (const Case& c : {
           Case{"project.addmodelview", "", false, true, ""},
           Case{"PROJECT.nosuch 1", "Unknown Command", false, false,
                "Unknown command \"PROJECT.nosuch\". After \"project.\" come: addmodelview, addforcesview, view."},
           Case{"project.view.nosuch", "Unknown Command", false, false,
                "Unknown command \"project.view.nosuch\". After \"project.view.\" come: setviewflag, clearviewflag"},
           Case{"project.addmodelview.x", "Unknown command", false, false,
                "Unknown command \"project.addmodelview.x\"."},
           Case{"project.addmodelview", "Invalid parameters", false, false, "Invalid parameters"},
           Case{"project.view.setviewflag", "", true, false, "List index out of bounds (1)"},
       }) {
    SCOPED_TRACE(c.Line);
    FakeWindow window;
    window.Answer = c.Answer;
    window.Throws = c.Throws;
    const TWindowCommands commands = window.Commands();
    ASSERT_TRUE(IsWindowCommandLine(c.Line, commands));
    std::string message = "stale";
    EXPECT_EQ(RunWindowCommandLine(c.Line, commands, message), c.Done);
    EXPECT_EQ(message, c.Message);
    // The line as typed: the window's router reads its prefix itself.
    EXPECT_EQ(window.Handed, std::vector<std::string>{c.Line});
  }
}

}  // namespace
}  // namespace qvx
