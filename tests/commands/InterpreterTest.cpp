/*
 * Tests how a command line becomes a call on an object, from the history that records it, through
 * the environment that supplies default objects and variables, to the interpreter itself. A line
 * is parsed, its names and indexers are resolved to objects, a target and a fitting command are
 * chosen, and the command is run or, in a prediction, only judged. The fixture commands log their
 * calls in one shared list, CommandFixtureCalls, which tests clear before checking a further line.
 * Error positions count from 1 in UTF-16 units, with -1 for no position and 0 for some failures of
 * the whole line.
 */
#include "commands/QvxInterpreter.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreterEnvironment.h"
#include "commands/QvxTokenizer.h"
#include "core/Observers.h"
#include "runtime/Streams.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace interpreter_test {

using namespace test;

std::string NameOf(const TObject* AObject) {
  if (const auto* object = dynamic_cast<const TQvxObject*>(AObject)) return object->GetName();
  return AObject ? AObject->ClassName() : "<none>";
}

// ---------------------------------------------------------------------------
// Command history

struct CommandHistoryTest : ::testing::Test {
  TCommandHistory History;
  std::vector<std::string> Heard;
  // AWho is only an identity: the tests pass the address of a local int whose value is not used.
  // ATag is captured by copy because the handlers outlive this call. An empty handler stands for a
  // kind of notification the subscriber does not want.
  void Listen(const void* AWho, const std::string& ATag, bool AAdds = true, bool APreviews = true) {
    History.SubscribeToNotifications(AWho,
                                     AAdds ? TCommandAddNotify([this, ATag](TCommandHistory* h, int i) {
                                       Heard.push_back(ATag + " add " + h->GetCommand(i));
                                     })
                                           : TCommandAddNotify(),
                                     APreviews
                                         ? TCommandPreviewNotify([this, ATag](TCommandHistory*, const std::string& c) {
                                             Heard.push_back(ATag + " preview " + c);
                                           })
                                         : TCommandPreviewNotify());
  }
};

TEST_F(CommandHistoryTest, AddsNotifiesAndKeepsOutcomes) {
  int a = 0, b = 0;
  Listen(&a, "a");
  Listen(&a, "a-again");         // the first pair of handlers stays
  Listen(&b, "b", false, true);  // only previews: skipped when lines are added
  History.AddCommand("cmd obj 1");
  History.AddCommand("cmd obj, 1", false, 8, "Invalid token.", "@@ note");
  History.PreviewCommand("peek");
  // Both additions reach "a" alone, since "b" has no add handler, and the preview reaches both in
  // the order they subscribed. The preview is not stored, so the count below is 2.
  EXPECT_EQ(Heard,
            (std::vector<std::string>{"a add cmd obj 1", "a add cmd obj, 1", "a preview peek", "b preview peek"}));
  ASSERT_EQ(History.Count(), 2);
  // The short form of AddCommand stores no outcome, so there is no result object to read; callers
  // must expect null here.
  EXPECT_EQ(History.GetCommandResult(0), nullptr);
  const TCommandResult* result = History.GetCommandResult(1);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->Result());
  EXPECT_EQ(result->ErrorPos(), 8);
  EXPECT_EQ(result->AdditionalInfo(), "Invalid token.");
  EXPECT_EQ(result->AdditionalComments(), "@@ note");
  EXPECT_EQ(History.Last(), "cmd obj, 1");
  // ExportTo appends to the list it is given, so the entry already there stays in front.
  std::vector<std::string> exported{"before"};
  History.ExportTo(exported);
  EXPECT_EQ(exported, (std::vector<std::string>{"before", "cmd obj 1", "cmd obj, 1"}));

  History.UnsubscribeFromNotifications(&a);
  History.AddCommand("later");
  // With "a" gone only "b" is left, which hears previews but no additions, so Heard still has its
  // 4 entries.
  EXPECT_EQ(Heard.size(), 4u);
  // Three commands occupy indexes 0 to 2, so 3 is the first one that throws.
  EXPECT_THROW(History.GetCommand(3), EListError);
  History.Clear();
  EXPECT_THROW(History.Last(), EListError);
}

TEST_F(CommandHistoryTest, AVetoKeepsBothFormsFromAddingAndNotifying) {
  int a = 0;
  Listen(&a, "a");
  // The handler answers through its last argument. A refused line is neither stored nor announced,
  // whichever form of AddCommand brought it.
  History.SetOnBeforeCommandAdd([](TCommandHistory*, const std::string& c, bool& allow) { allow = c != "secret"; });
  History.AddCommand("secret");
  History.AddCommand("secret", true, -1, "", "");
  History.AddCommand("open");
  ASSERT_EQ(History.Count(), 1);
  EXPECT_EQ(History.GetCommand(0), "open");
  EXPECT_EQ(Heard, (std::vector<std::string>{"a add open"}));
}

TEST_F(CommandHistoryTest, ReadsAFileOfThreeLinesWithABlankOne) {
  int a = 0;
  Listen(&a, "a");
  ScopedTempFolder folder;
  // The text mixes CRLF and LF endings, and both must be stripped. The middle line holds blanks
  // alone and is dropped, while the comment line is kept as an entry.
  const std::string file = folder.WriteFile("history.txt", "  cmd obj 1\r\n   \r\n# last\n");
  History.AddFromFile(file);
  ASSERT_EQ(History.Count(), 2);
  EXPECT_EQ(History.GetCommand(0), "  cmd obj 1") << "leading blanks stay";
  EXPECT_EQ(History.GetCommand(1), "# last");
  EXPECT_EQ(Heard, (std::vector<std::string>{"a add   cmd obj 1", "a add # last"}));
  EXPECT_THROW(History.AddFromFile(folder.Path("missing.txt")), Exception);
  EXPECT_EQ(History.Count(), 2);
}

TEST_F(CommandHistoryTest, IsBoundedInEntriesAndBytesDroppingTheOldestFirst) {
  // The defaults are a user's: thousands of commands, megabytes of text.
  for (int i = 0; i < kMaxHistoryEntries + 5; ++i) History.AddCommand("cmd " + std::to_string(i));
  // HeldCount is the number of entries still kept, whereas Count also includes the dropped ones
  // and so is one past the newest index. FirstIndex is the difference, here 5.
  EXPECT_EQ(History.HeldCount(), kMaxHistoryEntries);
  EXPECT_EQ(History.Count(), kMaxHistoryEntries + 5);
  EXPECT_EQ(History.FirstIndex(), 5);
  // Indexes stay the entries' own.
  EXPECT_EQ(History.GetCommand(5), "cmd 5");
  EXPECT_EQ(History.Last(), "cmd " + std::to_string(kMaxHistoryEntries + 4));
  EXPECT_THROW(History.GetCommand(4), EListError);
  const std::string big(1024 * 1024, 'x');
  // Each entry carries the 1 MiB text twice, as the command and as its additional information,
  // which makes 40 MiB for the 20 additions.
  for (int i = 0; i < 20; ++i) History.AddCommand(big, false, 1, big, "");
  EXPECT_LE(History.HeldBytes(), kMaxHistoryBytes);
  EXPECT_GE(History.HeldCount(), 3);
  std::vector<std::string> held;
  History.ExportTo(held);
  EXPECT_EQ(held.size(), static_cast<std::size_t>(History.HeldCount()));

  // Small bounds: the newest stays even alone beyond them; notifications give its index.
  TCommandHistory small;
  small.SetLimits(3, 1000);
  std::vector<int> added;
  small.SubscribeToNotifications(
      this, [&](TCommandHistory* h, int i) { added.push_back(i); }, nullptr);
  for (const char* text : {"a", "b", "c", "d"}) small.AddCommand(text);
  // The limit is 3 entries, so adding "d" drops "a": indexes 1 to 3 remain, and "b" is still found
  // under its own index 1.
  EXPECT_EQ(small.FirstIndex(), 1);
  EXPECT_EQ(small.GetCommand(1), "b");
  // At 2000 characters this entry exceeds the 1000 bytes by itself. The older ones are dropped and
  // it stays alone at index 4.
  small.AddCommand(std::string(2000, 'z'));
  EXPECT_EQ(small.HeldCount(), 1);
  EXPECT_EQ(small.FirstIndex(), 4);
  EXPECT_EQ(added, (std::vector<int>{0, 1, 2, 3, 4}));
  // Clear also restarts the numbering, unlike dropping old entries, which leaves the remaining
  // indexes as they were.
  small.Clear();
  EXPECT_EQ(small.Count(), 0);
  EXPECT_EQ(small.FirstIndex(), 0);
  EXPECT_EQ(small.HeldBytes(), 0u);
  small.UnsubscribeFromNotifications(this);
}

// ---------------------------------------------------------------------------
// Environment and user variables

TEST(UserVariables, AreFoundInAnyCaseAndReplacedOrRemoved) {
  TUserVariables variables;
  const TTokenDataInteger three(3), four(4);
  variables.SetVarData("Depth", &three);
  // Lookup ignores both case and surrounding blanks, so these three spellings reach the one
  // variable.
  for (const char* name : {"depth", "DEPTH", " Depth  "}) {
    const TTokenData* data = variables.GetVarData(name);
    ASSERT_NE(data, nullptr) << name;
    // GetVarData returns the base type; the cast is valid because the variable was set from a
    // TTokenDataInteger.
    EXPECT_EQ(static_cast<const TTokenDataInteger*>(data)->Value(), 3);
  }
  variables.SetVarData("DEPTH", &four);
  EXPECT_EQ(variables.Count(), 1);
  EXPECT_EQ(static_cast<const TTokenDataInteger*>(variables.GetVarData("depth"))->Value(), 4);
  // Replacing a value also replaces the remembered spelling: "Depth" was set first, "DEPTH" last.
  EXPECT_EQ(variables.FindVariable("depth")->OriginalName(), "DEPTH");
  variables.SetVarData("Width", &three);
  // Null data removes the variable, so only Width is left to count.
  variables.SetVarData("depth", nullptr);
  EXPECT_EQ(variables.Count(), 1);
  EXPECT_EQ(variables.GetVarData("Depth"), nullptr);
}

struct EnvironmentTest : ::testing::Test {
  // The order of the members matters. Env is given pointers to F's manager and default objects, so
  // it must be built after F and, as members are destroyed in reverse, goes away before it.
  ScopedInterpreterFixtureAccessors Accessors;
  InterpreterFixture F;
  TInterpreterEnvironment Env{&F.Manager, F.DefaultObjects()};
};

TEST_F(EnvironmentTest, DefaultObjectsWithACommandComeInTheirOrder) {
  // A single leading underscore is accepted and finds the same commands as the plain name. The
  // interpreter test below shows that two underscores are not.
  for (const char* name : {"cmd", "_cmd"}) {
    TObjectCommandList pairs;
    Env.GetDefaultObjectsSupportingCommand(name, pairs);
    ASSERT_EQ(pairs.Count(), 2) << name;
    EXPECT_EQ(pairs.Items(0).Object, F.DefaultA.get());
    EXPECT_EQ(pairs.Items(1).Object, F.DefaultB.get());
    // The two pairs share a command name but are told apart by their command objects, so the
    // second one is found at 1 and not at 0.
    EXPECT_EQ(pairs.GetIndexOfCommand(pairs.Items(1).Command), 1);
  }
  TObjectCommandList solo;
  Env.GetDefaultObjectsSupportingCommand("solo", solo);
  ASSERT_EQ(solo.Count(), 1);
  EXPECT_EQ(solo.Items(0).Object, F.DefaultA.get());
}

TEST_F(EnvironmentTest, CompatibleCommandsTakeTheAdditionalObjectLast) {
  auto parameters = Values({Int(1)});
  TObjectCommandList pairs;
  Env.GetDefaultCommandsCompatibleWith(parameters.get(), pairs, true, F.Obj.get());
  bool sawObj = false, sawACmd = false;
  // One integer fits the "cmd" of DefaultA but not that of DefaultB, which wants an object and a
  // number or a text. Once sawObj is set, no default object may follow.
  for (const TObjectCommand& pair : pairs) {
    if (pair.Object == F.Obj.get()) sawObj = true;
    else EXPECT_FALSE(sawObj) << "a default object after the additional one";
    if (pair.Object == F.DefaultA.get() && pair.Command->Name() == "cmd") sawACmd = true;
    EXPECT_FALSE(pair.Object == F.DefaultB.get() && pair.Command->Name() == "cmd");
  }
  EXPECT_TRUE(sawObj);
  EXPECT_TRUE(sawACmd);
}

// A class of its own lets the accessor below be registered for it without affecting the other
// fixture objects.
class THiddenDefault : public TQvxObservableObject {
  QVX_METACLASS(THiddenDefault, TQvxObservableObject)
};
// Keeps its commands out of the global ones.
class THiddenDefaultAccessor : public TCommandFixtureTargetAccessor {
  QVX_ASSOCIATION_CLASS(THiddenDefaultAccessor, TCommandFixtureTargetAccessor)
public:
  explicit THiddenDefaultAccessor(TConstructKey AKey) : TCommandFixtureTargetAccessor(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return THiddenDefault::StaticClassType(); }
  bool ShowCommandsAsGlobal() const override { return false; }
};

TEST_F(EnvironmentTest, InvisibleObjectsAreLeftOutOfCompatibleCommandsOnRequest) {
  TBaseObjectAccessor* accessor =
      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<THiddenDefaultAccessor>());
  QvxPtr<THiddenDefault> hidden = CreateOutsideUndo<THiddenDefault>(F.Manager, "Hidden");
  TInterpreterEnvironment env(&F.Manager, std::vector<TObject*>{hidden.get()});
  auto parameters = Values({Int(1)});
  TObjectCommandList all, visible;
  env.GetDefaultCommandsCompatibleWith(parameters.get(), all, false);
  // The last argument leaves out objects whose accessor answers false to ShowCommandsAsGlobal. The
  // call above, with false, proves that there are fitting commands to leave out.
  env.GetDefaultCommandsCompatibleWith(parameters.get(), visible, true);
  EXPECT_GT(all.Count(), 0);
  EXPECT_EQ(visible.Count(), 0);
  // The object goes while its accessor is still registered. env was given this pointer and must
  // not be used from here on.
  hidden.reset();
  TObjectAccessors::UnregisterAccessor(accessor);
}

TEST_F(EnvironmentTest, AssignRefusesASourceWithVariablesBeforeTakingAnything) {
  // The register is declared before the manager that is given its address, so it outlives it.
  TUniqueIDRegister ids;
  TQvxObjectManager other(&ids);
  TInterpreterEnvironment source(&other, {});
  const TTokenDataInteger one(1);
  source.UserVariables().SetVarData("x", &one);
  EXPECT_THROW(Env.Assign(source), Exception);
  // The exception must come before any change: Env still has its own manager and its two default
  // objects.
  EXPECT_EQ(Env.NameSpace(), &F.Manager);
  EXPECT_EQ(Env.DefaultObjects().size(), 2u);

  source.UserVariables().Clear();
  Env.UserVariables().SetVarData("mine", &one);
  // With no variables left in the source, Assign takes over its manager and its empty list of
  // default objects, and Env's own variable "mine" is dropped.
  Env.Assign(source);
  EXPECT_EQ(Env.NameSpace(), &other);
  EXPECT_TRUE(Env.DefaultObjects().empty());
  EXPECT_EQ(Env.UserVariables().Count(), 0);
}

// ---------------------------------------------------------------------------
// The interpreter

struct InterpreterTest : ::testing::Test {
  // The interpreter is given raw pointers to the histories and to the objects in F, so it is
  // declared last and destroyed first.
  ScopedToggles Toggles;
  ScopedInterpreterFixtureAccessors Accessors;
  InterpreterFixture F;
  TCommandHistory Successful;
  TCommandHistory All;
  std::unique_ptr<TQvxInterpreter> Interpreter;

  InterpreterTest() {
    // Otherwise the first interpreted line would put a version line into both histories, and the
    // tests that count entries would be one too high.
    SetHiddenSetting("NO_LOG_VERSION_COMMENT", true);
    Interpreter = std::make_unique<TQvxInterpreter>(&F.Manager, F.DefaultObjects(), &Successful, &All);
  }
  struct Outcome {
    bool Result;
    std::int32_t Pos;
    std::string Message;
  };
  Outcome Run(const std::string& ALine) {
    // The position starts at -2, which no test expects, so a path that forgets to set it shows up
    // as a failure.
    Outcome outcome{false, -2, {}};
    std::string comments;
    outcome.Result = Interpreter->Interpret(ALine, outcome.Pos, outcome.Message, comments);
    return outcome;
  }
};

TEST_F(InterpreterTest, LinesRunOnTheirTargetOrFailWhereTheFaultIs) {
  F.Soil->Depth()->SetValue(0.3);
  // The variables cover three uses: "n" is a plain number, "o" is an identifier that can name the
  // target, and "t" is an index just past the end of List, whose valid indices are 0 to 3.
  const TTokenDataInteger three(3), four(4);
  const TTokenDataIdentifier objName("obj");
  Interpreter->Environment().UserVariables().SetVarData("n", &three);
  Interpreter->Environment().UserVariables().SetVarData("o", &objName);
  Interpreter->Environment().UserVariables().SetVarData("t", &four);
  const std::string invalid =
      "Invalid parameters. Make sure that the specified parameters match the ones that are expected.";
  // A global command whose forms all refuse the parameters names the forms it takes.
  const std::string invalidCmd = invalid + " Expected: cmd integer ...; cmd object number; cmd text";
  const std::string unknown =
      "Unknown object. Check the spelling and ensure the object exists before trying to access it.";
  // A leading object is tried as the target first: "cmd obj 1" runs on obj with one parameter. If
  // its commands do not fit, the object becomes a parameter of a default object's command, so "cmd
  // obj 1.5" runs on DefaultB with two. A bracketed list is one parameter: "cmd (1 2)" passes one
  // value and "cmd 1 2" passes two.
  struct Case {
    std::string Line;
    bool Result;
    std::int32_t Pos;
    std::string Message;
    std::string Target;  // empty: nothing ran
    int ParameterCount;
  };
  // Positions point at the faulty token. In "cmd Soil.Nope 2" the name Nope starts at 10, while a
  // bad index value such as List[4] is reported at 5, where List starts. In the line with the
  // accented letter and the emoji, these take one and two units, which puts Nowhere at 11;
  // counting bytes would give 14.
  const std::vector<Case> cases = {
      {"", false, 0, "", "", 0},
      {"   ", false, 0, "", "", 0},
      {"# note", true, -1, "", "", 0},
      {"cmd obj 1", true, -1, "", "obj", 1},
      {"cmd obj 1 # why", true, -1, "", "obj", 1},
      {"cmd obj", true, -1, "", "obj", 0},
      {"_cmd obj 1", true, -1, "", "obj", 1},
      {"__cmd obj 1", false, 1,
       "Command \"__cmd\" is not recognized as a global command. Check the spelling or try specifying a target object.",
       "", 0},
      {"nothing", false, 1,
       "Command \"nothing\" is not recognized as a global command. Check the spelling or try specifying a target "
       "object.",
       "", 0},
      {"cmd obj 1.5", true, -1, "", "DefaultB", 2},
      {"cmd obj 'x'", false, 1, invalidCmd, "", 0},
      {"cmd obj True", false, 1, invalidCmd, "", 0},
      {"cmd obj, 1", false, 8, "Invalid token. Check the spelling.", "", 0},
      {"cmd 1 + 2", false, 7, "Invalid token. Check the spelling.", "", 0},
      {"cmd (1 2)", true, -1, "", "DefaultA", 1},
      {"cmd 1 2", true, -1, "", "DefaultA", 2},
      {"cmd 'x'", true, -1, "", "DefaultB", 1},
      {"cmd [1]", false, 1, "Command name expected", "", 0},
      {"5", false, 1, "Command name expected", "", 0},
      {"obj.cmd", false, 1, "Command name expected", "", 0},
      {"cmd Soil.Depth 2.5", true, -1, "", "DefaultB", 2},
      {"cmd Soil['Depth'] 2.5", true, -1, "", "DefaultB", 2},
      {"cmd Soil.Nope 2", false, 10, unknown, "", 0},
      {"cmd Nowhere 1", false, 5, unknown, "", 0},
      {"cmd '\xC3\xA9\xF0\x9F\x98\x80' Nowhere", false, 11, unknown, "", 0},  // positions count UTF-16 units
      {"cmd List[0] 2.5", true, -1, "", "DefaultB", 2},
      {"cmd List[-1] 2.5", true, -1, "", "DefaultB", 2},
      {"cmd List[4] 2.5", false, 5, "Cannot access item 4 of \"List\" (valid indices are 0 to 3)", "", 0},
      {"cmd List[$t] 2.5", false, 5, "Cannot access item 4 of \"List\" (valid indices are 0 to 3)", "", 0},
      {"cmd Soil[1.5] 2", false, 10, "Indexer must be either an integer or a string", "", 0},
      {"cmd Soil[0] 2", false, 5, "Integer indexer only applicable to listable objects", "", 0},
      {"cmd Soil['Nope'] 2", false, 5, "Invalid indexer \"Nope\" for object \"Soil\" (check spelling)", "", 0},
      {"cmd List['x'] 2", false, 5, "String indexer only applicable to objects with properties", "", 0},
      {"cmd DefaultA[0] 2", false, 5, "Integer indexer only applicable to listable objects", "", 0},
      {"cmd $v", false, 5,
       "Variable does not exist. Check the spelling and ensure the variable is assigned before referencing it.", "", 0},
      {"cmd $N", true, -1, "", "DefaultA", 1},
      {"cmd $o 1", true, -1, "", "obj", 1},
      {"cmd $n.Depth 1", false, 5, "Identifier expected, but Integer found", "", 0},
      {"/calc 1", false, 0, "No external application named \"calc\" was found.", "", 0},
      {"solo obj -2 True 'a' 1", false, -1, "solo refuses negative numbers", "", 0},
  };
  // The first pass compares outcomes, and a line that failed must not have called a command. The
  // message is compared for failing lines only.
  for (const Case& c : cases) {
    CommandFixtureCalls().clear();
    const Outcome outcome = Run(c.Line);
    EXPECT_EQ(outcome.Result, c.Result) << c.Line << ": " << outcome.Message;
    EXPECT_EQ(outcome.Pos, c.Pos) << c.Line;
    if (c.Result) continue;
    EXPECT_EQ(outcome.Message, c.Message) << c.Line;
    EXPECT_TRUE(CommandFixtureCalls().empty()) << c.Line;
  }
  // The second pass runs again the lines that name a target. The log is cleared before each, so
  // the single call found belongs to that line. A comment line succeeds without any call and is
  // skipped.
  for (const Case& c : cases) {
    if (c.Target.empty()) continue;
    CommandFixtureCalls().clear();
    Run(c.Line);
    ASSERT_EQ(CommandFixtureCalls().size(), 1u) << c.Line;
    const CommandFixtureCall& call = CommandFixtureCalls().front();
    EXPECT_EQ(NameOf(call.Target), c.Target) << c.Line;
    EXPECT_EQ(static_cast<int>(call.Values.size()), c.ParameterCount) << c.Line << ": " << call.Parameters;
  }
}

TEST_F(InterpreterTest, ValuesReachTheCommandResolved) {
  // Returns a copy of the newest call's values, so it must be asked again after each run.
  auto lastValues = [] { return CommandFixtureCalls().back().Values; };
  ASSERT_TRUE(Run("cmd Soil.Depth 2.5").Result);
  // The parameter is the property object itself and not the number it holds; the dotted and the
  // indexed spelling lead to the same one.
  EXPECT_EQ(lastValues()[0].VObject(), F.Soil->Depth());
  ASSERT_TRUE(Run("cmd Soil['Depth'] 2.5").Result);
  EXPECT_EQ(lastValues()[0].VObject(), F.Soil->Depth());
  // A negative index counts from the end: with four items, -1 means index 3, which is Plate(3).
  ASSERT_TRUE(Run("cmd List[-1] 2.5").Result);
  EXPECT_EQ(lastValues()[0].VObject(), F.Plate(3));
  ASSERT_TRUE(Run("cmd List[1] 2.5").Result);
  EXPECT_EQ(lastValues()[0].VObject(), F.Plate(1));
  ASSERT_TRUE(Run("cmd (1 2)").Result);
  EXPECT_NE(CommandFixtureCalls().back().Parameters.find('1'), std::string::npos);
  EXPECT_NE(CommandFixtureCalls().back().Parameters.find('2'), std::string::npos);
  EXPECT_EQ(Interpreter->LastObjectName(), "DefaultA");
}

// Indexers and member links chain as long as a line makes them (x[1][2]...,
// x[1].a[2].b...): such chains resolve in both passes and fail where the fault is.
TEST_F(InterpreterTest, ChainsOfAnyLengthResolveInBothPasses) {
  F.Soil->Ref()->SetValue(F.Soil.get());  // Soil['Ref'] is Soil's reference, which indexes Soil again
  auto repeat = [](const std::string& AText, int ACount) {
    std::string text;
    for (int i = 0; i < ACount; ++i) text += AText;
    return text;
  };
  constexpr int links = 10000;
  const std::string indexers = "cmd Soil" + repeat("['Ref']", links);
  // Each repeat holds two links, an indexer and a member, so half the repeats give a chain of the
  // same 10000 links.
  const std::string mixed = "cmd Soil" + repeat("['Ref'].Ref", links / 2);
  const std::string unknown =
      "Unknown object. Check the spelling and ensure the object exists before trying to access it.";
  struct Case {
    std::string Line;
    bool Result;
    std::int32_t Pos;
    std::string Message;
  };
  // A fault in how a link is written is placed at that link. After a text of n characters the "["
  // or "." stands at n + 1 and the token behind it at n + 2. An index that is well formed but
  // matches nothing is reported at 5, where the chain begins.
  const std::vector<Case> cases = {
      {indexers + " 2.5", true, -1, ""},
      {mixed + " 2.5", true, -1, ""},
      {indexers + "['Nope'] 2.5", false, 5, "Invalid indexer \"Nope\" for object \"Soil\" (check spelling)"},
      {indexers + "[1.5] 2.5", false, static_cast<std::int32_t>(indexers.size()) + 2,
       "Indexer must be either an integer or a string"},
      {mixed + ".Nope 2.5", false, static_cast<std::int32_t>(mixed.size()) + 2, unknown},
      {"cmd x" + repeat("[1]", links), false, 5, unknown},  // a line of 30 KB
      {"cmd Soil" + repeat("[1]", links), false, 5, "Integer indexer only applicable to listable objects"},
  };
  for (const Case& c : cases) {
    // Keeps the trace readable by showing both ends of a line of many thousand characters. It
    // relies on the line having at least 20 characters.
    const std::string shown = c.Line.substr(0, 20) + "..." + c.Line.substr(c.Line.size() - 20);
    // Prediction and execution must agree on result, position and message. Prediction comes first
    // and must leave the call log empty, even for a line that would succeed.
    for (const bool predict : {true, false}) {
      SCOPED_TRACE(shown + (predict ? " predicted" : " run"));
      CommandFixtureCalls().clear();
      std::int32_t pos = -2;
      std::string message;
      std::string comments;
      const bool result = predict ? Interpreter->PredictExecuteMaySucceed(c.Line, pos, message, comments)
                                  : Interpreter->Interpret(c.Line, pos, message, comments);
      EXPECT_EQ(result, c.Result) << message;
      EXPECT_EQ(pos, c.Pos);
      EXPECT_EQ(message, c.Message);
      if (predict || !c.Result) {
        EXPECT_TRUE(CommandFixtureCalls().empty());
        continue;
      }
      ASSERT_EQ(CommandFixtureCalls().size(), 1u);
      EXPECT_EQ(CommandFixtureCalls().front().Target, F.DefaultB.get());
      // Both chains end in a Ref link, so the value passed is Soil's Ref property, however many
      // links came before.
      EXPECT_EQ(CommandFixtureCalls().front().Values[0].VObject(), F.Soil->Ref());
    }
  }
}

TEST_F(InterpreterTest, CommentsGoToBothHistoriesBlankLinesOnlyToAllCommands) {
  Run("# note");
  Run("");
  Run("cmd obj 1");
  Run("cmd obj, 1");
  // The four lines take indexes 0 to 3 in All. Successful receives just the comment and the
  // command that ran.
  EXPECT_EQ(All.Count(), 4);
  ASSERT_EQ(Successful.Count(), 2);
  EXPECT_EQ(Successful.GetCommand(0), "# note");
  EXPECT_EQ(Successful.GetCommand(1), "cmd obj 1");
  // A comment is stored without a result, so null here does not mean failure. The blank line, at
  // index 1 of All, does have a result, and it is a failed one.
  EXPECT_EQ(Successful.GetCommandResult(0), nullptr);
  const TCommandResult* failed = All.GetCommandResult(3);
  ASSERT_NE(failed, nullptr);
  EXPECT_FALSE(failed->Result());
  EXPECT_EQ(failed->ErrorPos(), 8);
  EXPECT_EQ(failed->AdditionalInfo(), "Invalid token. Check the spelling.");
  EXPECT_TRUE(All.GetCommandResult(1) && !All.GetCommandResult(1)->Result());
}

struct Listener {
  std::vector<std::string> Heard;
  void Executed(TQvxInterpreter*, TObject* ATarget, const std::string& ACommand, const TCommandParameterList*,
                TQvxInterpretState AState, const std::string&, const std::string&, bool AResult) {
    // A successful line leaves two entries, such as "before obj cmd ok" and "after obj cmd ok".
    // The first also says ok, since AResult is already true before the command has run.
    Heard.push_back(std::string(AState == pisBeforeExecution ? "before " : "after ") + NameOf(ATarget) + " " +
                    ACommand + (AResult ? " ok" : " failed"));
  }
};

TEST_F(InterpreterTest, PredictionTouchesNeitherHistoriesNorOutputNorSubscribers) {
  Listener listener;
  Interpreter->SubscribeToNotifications(TExecuteNotify(&listener, &Listener::Executed));
  int activity = 0;
  TObserver observer([&activity](TObject*) { ++activity; });
  Interpreter->AttachActivityObserver(&observer);

  ASSERT_TRUE(Run("cmd obj 1").Result);
  // The last output is reached through a static call. Keeping the pointer lets the test see below
  // that predictions did not replace it.
  TCommandOutput* output = TQvxInterpreter::LastOutput();
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(listener.Heard, (std::vector<std::string>{"before obj cmd ok", "after obj cmd ok"}));
  // Activity observers are notified twice for one interpreted line, and a prediction must add
  // nothing to that.
  EXPECT_EQ(activity, 2);
  CommandFixtureCalls().clear();

  std::int32_t pos = -2;
  std::string message, comments;
  EXPECT_TRUE(Interpreter->PredictExecuteMaySucceed("cmd obj 1", pos, message, comments));
  EXPECT_EQ(pos, -1);
  // A prediction does consult the command itself: the line is well formed, and the refusal comes
  // from solo's own check of the negative number.
  EXPECT_FALSE(Interpreter->PredictExecuteMaySucceed("solo obj -2 True 'a' 1", pos, message, comments));
  EXPECT_EQ(message, "solo refuses negative numbers");
  EXPECT_FALSE(Interpreter->PredictExecuteMaySucceed("cmd Nowhere", pos, message, comments));
  EXPECT_EQ(pos, 5);
  EXPECT_TRUE(CommandFixtureCalls().empty());
  EXPECT_EQ(All.Count(), 1);
  EXPECT_EQ(Successful.Count(), 1);
  EXPECT_EQ(TQvxInterpreter::LastOutput(), output);
  EXPECT_EQ(listener.Heard.size(), 2u);
  EXPECT_EQ(activity, 2);
  // The observer is a local variable, while the interpreter lives until the fixture is destroyed.
  Interpreter->DetachActivityObserver(&observer);
}

TEST_F(InterpreterTest, SubscribersAreToldApartByObjectAndMethod) {
  Listener first, second;
  // Both handlers name the same method and differ only in the object. Comparing the method alone
  // would merge them, and removing b would then remove a as well.
  const TExecuteNotify a(&first, &Listener::Executed), b(&second, &Listener::Executed);
  Interpreter->SubscribeToNotifications(a);
  Interpreter->SubscribeToNotifications(b);
  Interpreter->SubscribeToNotifications(a);  // once only
  Run("cmd obj 1");
  // Two entries, one before and one after the command, although the same handler was subscribed
  // twice; a second subscription would have made it four.
  EXPECT_EQ(first.Heard.size(), 2u);
  EXPECT_EQ(second.Heard.size(), 2u);
  Interpreter->UnsubscribeFromNotifications(b);
  Run("solo obj -2 True 'a' 1");
  EXPECT_EQ(first.Heard.back(), "after DefaultA solo failed");
  EXPECT_EQ(second.Heard.size(), 2u) << "the other object's subscription went, not this one";
}

TEST_F(InterpreterTest, TheVersionLineComesFirstOnce) {
  SetHiddenSetting("NO_LOG_VERSION_COMMENT", false);
  TCommandHistory successful, all;
  TQvxInterpreter interpreter(&F.Manager, F.DefaultObjects(), &successful, &all);
  // Predicting before the first real line checks that the version line waits for an actual
  // interpretation.
  EXPECT_TRUE(interpreter.PredictExecuteMaySucceed("cmd obj 1"));
  EXPECT_EQ(all.Count(), 0) << "prediction never writes it";
  int activity = 0;
  TObserver observer([&activity](TObject*) { ++activity; });
  interpreter.AttachActivityObserver(&observer);
  EXPECT_TRUE(interpreter.Interpret("cmd obj 1"));
  EXPECT_TRUE(interpreter.Interpret("cmd obj 2"));
  // Two commands notify twice each, which gives 4. A notified version line would have raised the
  // number.
  EXPECT_EQ(activity, 4) << "the nested version line reaches no activity observer";
  interpreter.DetachActivityObserver(&observer);
  // One version line and two commands. The line is written once, ahead of the first command, and
  // goes to the successful history too.
  ASSERT_EQ(all.Count(), 3);
  EXPECT_TRUE(std::regex_match(all.GetCommand(0), std::regex(R"(##~ \S+ running \d+\.\d+\.\d+\.\d+)")))
      << all.GetCommand(0);
  // Leading blanks do not keep the version line from being recognised as skippable.
  EXPECT_TRUE(TQvxInterpreter::IsSkippableCommentLine("  " + all.GetCommand(0)));
  EXPECT_EQ(all.GetCommand(1), "cmd obj 1");
  ASSERT_EQ(successful.Count(), 3);
  EXPECT_EQ(successful.GetCommand(0), all.GetCommand(0));
}

TEST_F(InterpreterTest, ACommandThatRaisesLeavesTheBookkeepingDone) {
  ScopedCommandFixtureAccessor items;
  // With this label the multiply command throws. The exception passes through Interpret, which
  // must still reset its running state and record the line.
  F.Soil->Label()->SetValue("raise");
  EXPECT_THROW(Run("multiply Soil 2"), Exception);
  EXPECT_FALSE(Interpreter->Interpreting());
  ASSERT_EQ(All.Count(), 1);
  EXPECT_EQ(All.GetCommand(0), "multiply Soil 2");
  // The line that threw is recorded among all commands but not as a successful one; once the label
  // is cleared, the same interpreter runs it normally.
  EXPECT_EQ(Successful.Count(), 0);
  F.Soil->Label()->SetValue("");
  EXPECT_TRUE(Run("multiply Soil 2").Result);
}

TEST_F(InterpreterTest, OnlyTheOutermostInterpretationMeasuresMemory) {
  // Turning the version line on makes the run contain a nested interpretation, which must not
  // disturb the outer one's measurement.
  SetHiddenSetting("NO_LOG_VERSION_COMMENT", false);
  TQvxInterpreter::SetMeasureMemory(true);
  TCommandHistory all;
  // The history of successful commands may be null; the interpreter then records in the other one
  // only.
  TQvxInterpreter interpreter(&F.Manager, F.DefaultObjects(), nullptr, &all);
  const bool ran = interpreter.Interpret("cmd obj 1");
  // The switch is static and would carry over into other tests, so it is turned off before the
  // results are checked.
  TQvxInterpreter::SetMeasureMemory(false);
  EXPECT_TRUE(ran);
  EXPECT_EQ(all.Count(), 2);
  EXPECT_GT(interpreter.LastRunMaxMemUseBytes(), 0);
  EXPECT_FALSE(interpreter.Interpreting());
}

TEST_F(InterpreterTest, ABuiltTextReachesTheRunnerWithTheSameValues) {
  // The values are awkward to write as text: the string holds both kinds of quote and a comma, and
  // 1e20 is too large for a 64-bit integer, so it must be read back as a real number.
  const std::vector<TVarRec> values{TVarRec(F.Obj.get()), TVarRec(2.5), TVarRec(true), TVarRec("say \"hi\", it's"),
                                    TVarRec(1e20)};
  const std::string text = Interpreter->MakeCommandText("solo", F.DefaultA.get(), values);
  // A target that the interpreter would find by itself is left out of the text. Reading the line
  // back must still lead to DefaultA.
  EXPECT_EQ(text.find("DefaultA"), std::string::npos) << "the only default object with the command: " << text;
  ASSERT_TRUE(Interpreter->Interpret(text)) << text;
  ASSERT_EQ(CommandFixtureCalls().size(), 1u);
  const CommandFixtureCall& call = CommandFixtureCalls().front();
  EXPECT_EQ(call.Target, F.DefaultA.get());
  ASSERT_EQ(call.Values.size(), 5u);
  EXPECT_EQ(call.Values[0].VObject(), F.Obj.get());
  EXPECT_EQ(call.Values[1].VExtended(), 2.5);
  EXPECT_TRUE(call.Values[2].VBoolean());
  EXPECT_EQ(call.Values[3].VString(), "say \"hi\", it's");
  EXPECT_EQ(call.Values[4].VExtended(), 1e20);

  // Two default objects have "cmd": the target is written.
  const std::string both =
      Interpreter->MakeCommandText("cmd", F.DefaultB.get(), std::vector<TVarRec>{TVarRec(F.Obj.get()), TVarRec(0.25)});
  EXPECT_NE(both.find("DefaultB"), std::string::npos) << both;
  CommandFixtureCalls().clear();
  ASSERT_TRUE(Interpreter->Interpret(both)) << both;
  EXPECT_EQ(CommandFixtureCalls().back().Target, F.DefaultB.get());
  EXPECT_EQ(CommandFixtureCalls().back().Values[1].VExtended(), 0.25);
}

// Stands in for an external program and records the code it receives, which comes without the
// slash and the name. Predictions are marked, so the test can see that the flag is passed on.
struct Calculator : TExternalInterpreter {
  std::vector<std::string> Seen;
  std::string GetName() const override { return "Calculator"; }
  std::string GetShortName() const override { return "calc"; }
  bool InterpretOrPredict(const std::string& ACode, std::int32_t& AErrorPos, std::string& AErrorMessage, std::string&,
                          bool APredictionOnly) override {
    Seen.push_back(ACode + (APredictionOnly ? " (predicted)" : ""));
    if (ACode == "bad") {
      // This position counts within ACode. In "/calc bad" six characters come before the code, so
      // the interpreter reports 1 + 6 = 7.
      AErrorPos = 1;
      AErrorMessage = "cannot";
      return false;
    }
    return true;
  }
};

TEST_F(InterpreterTest, LinesForAnExternalInterpreterGoToItByEitherName) {
  auto owned = std::make_unique<Calculator>();
  // Ownership moves to the interpreter on the next line, so this plain pointer is valid only until
  // the calculator is removed.
  Calculator* calculator = owned.get();
  Interpreter->AddExternalInterpreter(std::move(owned));
  EXPECT_TRUE(Run("/CALC 1 + 2").Result);
  EXPECT_TRUE(Interpreter->PredictExecuteMaySucceed("/calculator 3"));
  const Outcome bad = Run("/calc bad");
  EXPECT_FALSE(bad.Result);
  EXPECT_EQ(bad.Pos, 7) << "moved past \"/calc \"";
  EXPECT_EQ(calculator->Seen, (std::vector<std::string>{"1 + 2", "3 (predicted)", "bad"}));
  Interpreter->RemoveExternalInterpreter(calculator);
  // Once removed, the name is unknown again, which is reported at position 0.
  EXPECT_EQ(Run("/calc 1").Pos, 0);
}

TEST_F(InterpreterTest, TheUnitStartPutsAMakerOfProjectInterpretersInPlace) {
  TProjectInterpreter project = MakeProjectInterpreter(&F.Manager, std::vector<TQvxObject*>{F.DefaultA.get()});
  // MakeProjectInterpreter hands back the interpreter through a base type together with the two
  // histories. The bundle owns them, and the interpreter must point at those same two, so project
  // has to outlive its use.
  auto* interpreter = dynamic_cast<TQvxInterpreter*>(project.Interpreter.get());
  ASSERT_NE(interpreter, nullptr);
  EXPECT_EQ(interpreter->SuccessfulCommands(), project.SuccessfulCommands.get());
  EXPECT_EQ(interpreter->AllCommands(), project.AllCommands.get());
  EXPECT_EQ(interpreter->Environment().NameSpace(), &F.Manager);
  EXPECT_TRUE(interpreter->Environment().HasDefaultObject(F.DefaultA.get()));
  EXPECT_TRUE(interpreter->Interpret("cmd obj 1"));
  // The count is 1 because the fixture has switched the version line off.
  EXPECT_EQ(interpreter->AllCommands()->Count(), 1);
  // A project's interpreter has no external interpreter of its own: a line for one
  // names the application it did not find, and a bad name is refused after the "/".
  std::int32_t pos = -2;
  std::string message, comments;
  EXPECT_FALSE(interpreter->Interpret("/calc 1", pos, message, comments));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(message, "No external application named \"calc\" was found.");
  EXPECT_FALSE(interpreter->Interpret("/1 x", pos, message, comments));
  EXPECT_GT(pos, 0);
  EXPECT_EQ(message, "Invalid external command");
}

TEST_F(InterpreterTest, AProjectsDefaultObjectsCanBeHandedOverOnceItIsLoaded) {
  // Made before loading without default objects, as a project without scripting objects is.
  TProjectInterpreter project = MakeProjectInterpreter(&F.Manager, {});
  TQvxInterpreter_Virtual* interpreter = project.Interpreter.get();
  ASSERT_NE(interpreter, nullptr);
  // Without default objects "cmd 1 2" has no target, since it names none itself. The same line
  // runs once DefaultA has been handed over.
  EXPECT_FALSE(interpreter->PredictExecuteMaySucceed("cmd 1 2"));
  const std::vector<TQvxObject*> loaded{F.DefaultA.get()};
  interpreter->SetDefaultObjects(loaded);
  EXPECT_TRUE(interpreter->Interpret("cmd 1 2"));
  // The cast relies on the maker producing a TQvxInterpreter, which the test above confirms with a
  // dynamic_cast. Handing over the objects leaves the manager as it was.
  auto& environment = static_cast<TQvxInterpreter*>(interpreter)->Environment();
  EXPECT_EQ(environment.NameSpace(), &F.Manager);
  EXPECT_TRUE(environment.HasDefaultObject(F.DefaultA.get()));
}

}  // namespace interpreter_test
}  // namespace qvx
