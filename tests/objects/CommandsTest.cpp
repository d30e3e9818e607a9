/*
 * Tests commands from the bottom up: parameters and the lists that may own them, patterns that
 * match parameter lists by class, commands that pick a pattern and run its handler, and command
 * lists that find commands by name. A call flows from a name to a command, then to the one pattern
 * that accepts the parameters, then to a recorder that logs it. Ownership is set per list or per
 * entry, and live instances are counted to show who frees what. The last test runs lookups, which
 * fill a shared name cache, while another thread changes the list.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "objects/QvxCommands.h"
#include "tests/objects/CommandTestClasses.h"

namespace qvx {
namespace commands_test {

using test::TCommandRecorder;
using test::TCountedParameter;
using test::TIntegerParameter;
using test::TNumberParameter;
using test::TTextParameter;

// These four return class descriptors, which patterns compare with the classes of the parameters
// given. They form a small tree: Integer is below Number, and Number and Text are both below Any.
const TCommandParameterClass* Integer() { return &TIntegerParameter::StaticClassType(); }
const TCommandParameterClass* Number() { return &TNumberParameter::StaticClassType(); }
const TCommandParameterClass* Text() { return &TTextParameter::StaticClassType(); }
const TCommandParameterClass* Any() { return &TCommandParameter::StaticClassType(); }

// A parameter list owning integer parameters of the given values.
std::unique_ptr<TCommandParameterList> Integers(std::initializer_list<int> AValues) {
  // The list owns what is added, so the raw new below needs no matching delete. Integers({}) gives
  // an empty list, which is not the same as passing no list.
  auto list = std::make_unique<TCommandParameterList>(true);
  for (int value : AValues) list->Add(new TIntegerParameter(value));
  return list;
}

// Leaves the caption empty, and the short name too unless one is given.
std::unique_ptr<TCommandExternal> External(const std::string& AName, const std::string& AShortName = "") {
  return TQvxCommand::New<TCommandExternal>(AName, "", AShortName);
}

// ---------------------------------------------------------------------------
// Parameters and patterns

TEST(CommandParameters, SameAsNeedsRelatedClassesAndEqualTexts) {
  TIntegerParameter i1(1), i1b(1), i2(2);
  TNumberParameter n1(1);
  TTextParameter t1("1");
  EXPECT_TRUE(i1.SameAs(&i1b));
  EXPECT_TRUE(i1.SameAs(&n1));  // a descendant and its ancestor
  EXPECT_TRUE(n1.SameAs(&i1));
  EXPECT_FALSE(i1.SameAs(&i2));
  EXPECT_FALSE(i1.SameAs(&t1));  // same text, unrelated classes
  EXPECT_FALSE(i1.SameAs(nullptr));
  EXPECT_EQ(Any()->GetObjectTypeName(), "Any");
  EXPECT_EQ(i1.ClassName(), "TIntegerParameter");
}

TEST(CommandParameters, DeleteFreesOwnedExtractDoesNot) {
  TCountedParameter::Alive = 0;
  auto* owned = new TCountedParameter("a");
  auto* kept = new TCountedParameter("b");
  auto* extracted = new TCountedParameter("c");
  {
    TCommandParameterList list(true);
    list.Add(owned);
    // The flag given here overrides the list's default of true for this one entry, so the test
    // still has to see to it that kept is freed.
    list.Add(kept, false);
    list.Add(extracted);
    EXPECT_TRUE(list.GetOwned(0));
    EXPECT_FALSE(list.GetOwned(1));

    // Extracting hands the parameter back alive even though the list owned it. The remaining
    // entries are owned at index 0 and kept at index 1.
    EXPECT_EQ(list.Extract(extracted), extracted);
    EXPECT_EQ(TCountedParameter::Alive, 3);
    // Index 1 goes first so that index 0 still means the owned entry in the next deletion.
    list.Delete(1);  // not owned
    EXPECT_EQ(TCountedParameter::Alive, 3);
    list.Delete(0);  // owned
    EXPECT_EQ(TCountedParameter::Alive, 2);
    EXPECT_EQ(list.Count(), 0);

    // Asking for a parameter that is not listed raises an error and is not quietly ignored. The
    // index calls below do the same on the empty list.
    EXPECT_THROW(list.Remove(kept), EArgumentOutOfRangeException);
    EXPECT_THROW(list.Extract(kept), EArgumentOutOfRangeException);
    EXPECT_THROW(list.First(), EArgumentOutOfRangeException);
    EXPECT_THROW(list.GetOwned(0), EArgumentOutOfRangeException);
    EXPECT_THROW(list.SetOwned(0, true), EArgumentOutOfRangeException);

    // Now the list takes over kept, which until here belonged to the test.
    list.Add(kept, true);
    // If the old entry were freed without comparing pointers, the list would be left holding a
    // dead parameter.
    list.SetItem(0, kept, true);  // the same parameter again is not freed
    EXPECT_EQ(TCountedParameter::Alive, 2);
    // Frees kept, so the count drops from 2 to 1, and makes the list the owner of extracted, which
    // its destructor then frees.
    list.SetItem(0, extracted, true);  // replacing an owned one frees it
    EXPECT_EQ(TCountedParameter::Alive, 1);
  }
  EXPECT_EQ(TCountedParameter::Alive, 0);  // the list freed what it owned
}

TEST(CommandParameters, AssignMoveAndReferenceLists) {
  TCountedParameter::Alive = 0;
  {
    TCommandParameterList source(true);
    source.Add(new TCountedParameter("x"));
    source.Add(new TCountedParameter("y "));
    // The joined text is trimmed at its end: "x" and "y " give "xy".
    EXPECT_EQ(source.AsText(), "xy");

    // The reference list holds the same pointers without owning them, so it must not be used for
    // its items after the owner has freed them.
    auto references = TQvxCommandUtils::CreateReferenceParameterListFrom(source);
    ASSERT_EQ(references->Count(), 2);
    EXPECT_FALSE(references->GetOwned(0));
    EXPECT_EQ(references->GetItem(1), source.GetItem(1));

    TCommandParameterList copy(false);
    copy.Assign(source, false);
    EXPECT_FALSE(copy.GetOwned(0));
    EXPECT_TRUE(copy.HasSameItem(source.GetItem(0)));

    TCommandParameterList target(false);
    // Ownership travels with the entries. The target was created as non-owning, yet it owns what
    // it received, and the source is left empty so that nothing is freed twice.
    target.MoveRangeFrom(source);
    EXPECT_EQ(source.Count(), 0);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_TRUE(target.GetOwned(1));
    EXPECT_EQ(TCountedParameter::Alive, 2);
    // Both lists still point at the parameters, and dropping them must free neither, so the count
    // stays 2.
    copy.Clear();
    references.reset();
    EXPECT_EQ(TCountedParameter::Alive, 2);
  }
  EXPECT_EQ(TCountedParameter::Alive, 0);
}

TEST(CommandParameters, RemoveDuplicatesKeepsTheFirstOfEachSet) {
  // Below and from the size where grouping by text takes over.
  for (int count : {11, 12, 20}) {
    SCOPED_TRACE(count);
    TCountedParameter::Alive = 0;
    {
      TCommandParameterList list(true);
      list.Add(new TIntegerParameter(3));    // text "3"
      list.Add(new TTextParameter("3"));     // the same text, an unrelated class: kept
      list.Add(new TCountedParameter("3"));  // SameAs the text parameter (its parent class): deleted
      // The text carries the original position, except that position 9 repeats "p3". With a count
      // of 11, positions 2 and 9 are removed and 9 entries remain.
      for (int i = 3; i < count; ++i) list.Add(new TCountedParameter(i == 9 ? "p3" : "p" + std::to_string(i)));
      list.RemoveDuplicates();
      ASSERT_EQ(list.Count(), count - 2);
      EXPECT_EQ(list.GetItem(0)->ClassName(), "TIntegerParameter");
      EXPECT_EQ(list.GetItem(1)->ClassName(), "TTextParameter");
      // Survivors keep their order and move up: position 3 lands at index 2 after one removal, and
      // position 10 at index 8 after two.
      EXPECT_EQ(list.GetItem(2)->AsText(), "p3");   // position 3 stayed
      EXPECT_EQ(list.GetItem(8)->AsText(), "p10");  // position 9 went
    }
    EXPECT_EQ(TCountedParameter::Alive, 0);
  }
}

TEST(ParameterPatterns, MatchingTable) {
  struct Case {
    std::vector<const TCommandParameterClass*> classes;
    std::vector<int> integers;  // parameters given (integers); {-1}: no list at all
    bool matches;
  };
  const Case cases[] = {
      {{}, {-1}, true},
      {{}, {}, true},
      {{}, {1}, false},
      {{Integer(), Integer()}, {1, 2}, true},
      {{Integer(), Integer()}, {1, 2, 3}, false},  // one left over
      {{Integer(), Integer()}, {1}, false},        // a class unused
      {{Number()}, {1}, true},                     // a descendant matches
      {{Any()}, {1}, true},
      {{Text()}, {1}, false},
  };
  for (const Case& c : cases) {
    TQvxParameterPattern pattern(std::span<const TCommandParameterClassRef>(c.classes));
    SCOPED_TRACE(pattern.AsText() + " / " + std::to_string(c.integers.size()));
    // The marker {-1} asks for a null list, which a pattern without classes accepts just as it
    // accepts an empty one.
    if (c.integers == std::vector<int>{-1}) {
      EXPECT_EQ(pattern.Matches(nullptr), c.matches);
      continue;
    }
    TCommandParameterList list(true);
    for (int v : c.integers) list.Add(new TIntegerParameter(v));
    EXPECT_EQ(pattern.Matches(&list), c.matches);
  }
}

TEST(ParameterPatterns, TextsExactMatchesAndCopies) {
  TQvxParameterPattern none;
  EXPECT_EQ(none.AsText(), "<no parameters>");
  TQvxParameterPattern two{Integer(), Text()};
  EXPECT_EQ(two.AsText(), "Integer Text");

  auto ints = Integers({1});
  TQvxParameterPattern number(Number());
  EXPECT_TRUE(number.Matches(ints.get()));
  // Matches accepts a descendant, so an integer passes for Number; MatchesExactly wants the very
  // class that the pattern names.
  EXPECT_FALSE(number.MatchesExactly(ints.get()));
  EXPECT_TRUE(TQvxParameterPattern(Integer()).MatchesExactly(ints.get()));
  EXPECT_TRUE(none.MatchesExactly(nullptr));

  TQvxParameterPattern copy;
  copy.CopyExpectedParameterClassesFrom(two);
  const TCommandParameterClassRef inserted[] = {Number(), Any()};
  // Inserts before the class at index 1, which puts both new classes between Integer and Text. The
  // source pattern keeps its own text, so the classes were copied and are not shared.
  copy.InsertParameterClasses(1, inserted);
  EXPECT_EQ(copy.AsText(), "Integer Number Any Text");
  EXPECT_EQ(two.AsText(), "Integer Text");

  int matched = -1;
  TQvxParameterPattern intText{Integer(), Text()};
  auto list = Integers({1, 2});
  EXPECT_FALSE(intText.Matches(list.get(), matched));
  EXPECT_EQ(matched, 1);  // the first class consumed one parameter before the second failed
}

// A caller has to check the match before calling Execute on a pattern directly; a wrong parameter
// set raises ECommandError and is not reported through the output.
TEST(ParameterPatterns, ExecutingAnUnmatchedPatternIsMisuse) {
  TQvxParameterPattern pattern(Integer());
  TCommandOutput output;
  auto none = Integers({});
  try {
    pattern.Execute(nullptr, none.get(), output);
    FAIL();
  } catch (const ECommandError& e) {
    EXPECT_STREQ(e.what(), "Command Pattern Execute called for an unsupported parameter set!");
  }
  auto one = Integers({5});
  // Starting from an error shows that Execute clears the old state. A plain pattern has no handler
  // and still counts as a success.
  output.InitializeAsError();
  EXPECT_TRUE(pattern.Execute(nullptr, one.get(), output));
  EXPECT_FALSE(output.HasError());
}

// ---------------------------------------------------------------------------
// Commands

TEST(Commands, NamesAreTrimmedAndShortNamesMatchWithoutCase) {
  // The blanks around the short name are dropped when it is stored, and those around the name
  // asked for are dropped when matching.
  auto command = External("Delete", " del ");
  EXPECT_EQ(command->ShortName(), "del");
  for (const char* name : {"delete", " DEL ", "Del", "DELETE"}) EXPECT_TRUE(command->Matches(name)) << name;
  // Neither a beginning of the name nor a longer name matches. The empty name fails because this
  // command has a short name that is not blank.
  for (const char* name : {"dele", "", "delete2"}) EXPECT_FALSE(command->Matches(name)) << name;
  EXPECT_TRUE(External("show")->Matches("  "));  // a blank short name answers a blank name

  TQvxCommandList list(true);
  list.Add(command.release());
  TCommandErrorCode code = cecNoError;
  EXPECT_NE(list.GetByName(" DEL ", code), nullptr);
  EXPECT_EQ(code, cecNoError);
  EXPECT_EQ(list.GetByName("dele", code), nullptr);
  EXPECT_EQ(code, cecZeroCommandMatches);

  // A caption of nothing but blanks becomes empty.
  auto captioned = TQvxCommand::New<TCommandExternal>(TCommandName{"n", "   ", " s "});
  EXPECT_EQ(captioned->Caption(), "");
  EXPECT_EQ(captioned->ShortName(), "s");
}

TEST(Commands, ExactlyOnePatternMustMatch) {
  // The patterns keep pointers to these recorders, so they are declared before the command and
  // outlive it.
  TCommandRecorder first, second;
  first.Tag = "first";
  second.Tag = "second";
  auto command = External("sum");
  command->AddPattern(
      std::make_unique<TPatternClassMethod>(Integer(), TCommandClassMethod(&first, &TCommandRecorder::Run)));
  const TCommandParameterClassRef numbers[] = {Number(), Number()};
  command->AddPattern(std::make_unique<TPatternClassMethod>(std::span<const TCommandParameterClassRef>(numbers),
                                                            TCommandClassMethod(&second, &TCommandRecorder::Run)));
  command->AddPattern(
      std::make_unique<TPatternClassMethod>(Integer(), TCommandClassMethod(&second, &TCommandRecorder::Run)));
  TObject target;

  // One integer: two patterns match, neither handler runs.
  std::unique_ptr<TCommandOutput> output;
  auto one = Integers({1});
  EXPECT_FALSE(command->Execute(&target, one.get(), output));
  ASSERT_NE(output, nullptr);  // made for the caller
  EXPECT_EQ(output->ErrorCode, cecMultiplePatternMatches);
  EXPECT_TRUE(first.Calls.empty());
  EXPECT_TRUE(second.Calls.empty());

  // Two integers: exactly the (Number, Number) pattern.
  TCommandOutput* kept = output.get();
  auto two = Integers({1, 2});
  // Both integers pass as numbers, so the pattern with two Number classes is the single match and
  // its handler runs.
  EXPECT_TRUE(command->Execute(&target, two.get(), output));
  EXPECT_EQ(output.get(), kept);  // a given output is reused
  EXPECT_EQ(second.Calls, std::vector<std::string>{"second:12"});
  EXPECT_EQ(second.LastTarget, &target);
  EXPECT_EQ(output->GetResultValue(0), 42);

  // Three: none.
  auto three = Integers({1, 2, 3});
  EXPECT_FALSE(command->Execute(&target, three.get(), *output));
  EXPECT_EQ(output->ErrorCode, cecZeroPatternMatches);
  // For this question one or more matches are enough, so a single integer gives true although
  // executing it was refused as ambiguous.
  EXPECT_TRUE(command->HasPatternThatMatches(one.get()));
  EXPECT_FALSE(command->HasPatternThatMatches(three.get()));
  EXPECT_FALSE(command->HasPatternThatMatchesExactly(two.get()));
}

TEST(Commands, HandlerFailureAndPrediction) {
  TCommandRecorder recorder;
  auto command = External("check");
  command->AddPattern(
      std::make_unique<TPatternClassMethod>(Text(), TCommandClassMethod(&recorder, &TCommandRecorder::Fail)));
  command->AddPattern(std::make_unique<TPatternClassMethod>(
      Integer(), TCommandClassMethodWithPrediction(&recorder, &TCommandRecorder::RunPredicting)));

  TCommandOutput output;
  TCommandParameterList text(true);
  text.Add(new TTextParameter("t"));
  EXPECT_FALSE(command->Execute(nullptr, &text, output));
  EXPECT_EQ(output.ErrorCode, cecExecutionFailed);
  // A plain handler has no prediction: the pattern predicts success without running it.
  EXPECT_TRUE(command->PredictExecuteMaySucceed(nullptr, &text, output));

  auto ints = Integers({1});
  EXPECT_TRUE(command->Execute(nullptr, ints.get(), output));
  EXPECT_TRUE(command->PredictExecuteMaySucceed(nullptr, ints.get()));
  recorder.RefusePrediction = true;
  // The handler is called with its prediction flag set and refuses through the error code, which
  // turns the answer into false.
  EXPECT_FALSE(command->PredictExecuteMaySucceed(nullptr, ints.get(), output));
  EXPECT_EQ(output.ErrorCode, cecInvalidParameters);
  // The text parameter left one entry, from its execution, which proves that predicting it never
  // called the handler.
  EXPECT_EQ(recorder.Calls, (std::vector<std::string>{"r:fail", "r:run", "r:predict", "r:predict"}));
}

TEST(Commands, AssignCopiesPatternTextsWithoutHandlers) {
  TCommandRecorder recorder;
  auto source = TQvxCommand::New<TCommandExternal>("show", "Show it", "s");
  source->AddPattern(
      std::make_unique<TPatternClassMethod>(Integer(), TCommandClassMethod(&recorder, &TCommandRecorder::Run)));
  source->AddPattern(std::make_unique<TPatternClassMethod>(TCommandClassMethod(&recorder, &TCommandRecorder::Run)));

  auto copy = External("other");
  // The copy describes the command without being able to act: its patterns match and report
  // success, but the recorder is not called.
  copy->Assign(*source);
  EXPECT_EQ(copy->Name(), "show");
  EXPECT_EQ(copy->Caption(), "Show it");
  EXPECT_EQ(copy->ShortName(), "s");
  ASSERT_EQ(copy->SupportedPatternCount(), 2);
  EXPECT_EQ(copy->GetSupportedPattern(0)->AsText(), "Integer");
  EXPECT_EQ(copy->GetSupportedPattern(1)->AsText(), "<no parameters>");

  TCommandOutput output;
  auto ints = Integers({4});
  EXPECT_TRUE(copy->Execute(nullptr, ints.get(), output));
  EXPECT_FALSE(output.HasError());
  EXPECT_TRUE(recorder.Calls.empty());
}

// A command that defines its own patterns once it is complete.
class TStandaloneSum : public TCommandStandalone {
  QVX_COMMAND_CLASS(TStandaloneSum, TCommandStandalone)
public:
  explicit TStandaloneSum(TConstructKey AKey) : TCommandStandalone(AKey, "sum", "Sum", "") {}

protected:
  // Patterns are added here and not in a base constructor, because a virtual call made during base
  // construction would not reach this override.
  void InitializePatterns() override { FSupportedPatterns->Add(new TQvxParameterPattern{Integer(), Integer()}); }
};

TEST(Commands, StandaloneCommandsBuildTheirPatternsAndRefuseForeignAssign) {
  auto command = TQvxCommand::New<TStandaloneSum>();
  ASSERT_EQ(command->SupportedPatternCount(), 1);
  EXPECT_EQ(command->GetSupportedPattern(0)->AsText(), "Integer Integer");
  EXPECT_EQ(command->ClassName(), "TStandaloneSum");

  auto external = External("x");
  try {
    command->Assign(*external);
    FAIL();
  } catch (const ECommandError&) {
    FAIL() << "not a command error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot assign TCommandExternal to TStandaloneSum!");
  }
  EXPECT_EQ(command->Name(), "x");  // the names are copied before the check
}

// ---------------------------------------------------------------------------
// Command lists

TEST(CommandLists, AClashIsRefusedBeforeTheCommandEntersTheList) {
  TQvxCommandList list(true);
  list.Add(External("show").release());
  list.Add(External("Delete", "del").release());

  // These clash in three ways: by letter case, by the short name of the second command, and by a
  // leading blank that is ignored in comparison.
  for (const char* name : {"SHOW", "del", " Delete"}) {
    SCOPED_TRACE(name);
    try {
      list.Add(External(name).release());  // freed by the owning list
      FAIL();
    } catch (const ECommandError& e) {
      // The refused name is quoted as it was given, so " Delete" keeps its blank in the message.
      EXPECT_EQ(std::string(e.what()), std::string("Adding command \"") + name +
                                           "\" to command list leads to clash with already existing \"<UNKNOWN>\"");
    }
    EXPECT_EQ(list.Count(), 2);
  }
  EXPECT_EQ(list.GetIndexOfName("show"), 0);
  EXPECT_EQ(list.GetIndexOfName("DEL"), 1);
  // Adding a listed command again is a clash too, and leaves it alive in the list.
  EXPECT_THROW(list.Add(list.GetItem(0)), ECommandError);
  EXPECT_EQ(list.GetItem(0)->Name(), "show");

  // A non-owning list leaves the refused command to its caller.
  TQvxCommandList references(false);
  // The two names differ in case alone, which is enough to clash. Both commands stay with their
  // unique_ptr, so the refused one is freed there.
  auto a = External("a"), b = External("A");
  references.Add(a.get());
  EXPECT_THROW(references.Add(b.get()), ECommandError);
  EXPECT_EQ(references.Count(), 1);
}

TEST(CommandLists, DuplicatesWhenAllowedAreAmbiguous) {
  // The second argument permits equal names. They can then be stored, but a lookup by that name
  // has no single answer.
  TQvxCommandList list(true, true);
  list.Add(External("show").release());
  list.Add(External("show").release());
  TCommandErrorCode code = cecNoError;
  EXPECT_EQ(list.GetByName("show", code), nullptr);
  EXPECT_EQ(code, cecMultipleCommandMatches);
  EXPECT_EQ(list.GetIndexOfName("show"), -1);
  // An ambiguous name removes nothing, where taking the first match would delete an arbitrary
  // command.
  EXPECT_EQ(list.RemoveByName("show", true), -1);
  EXPECT_EQ(list.Count(), 2);
}

TEST(CommandLists, CachedMissesAndHitsFollowChanges) {
  TQvxCommandList list(false);
  auto show = External("show");
  TCommandErrorCode code = cecNoError;
  // The miss is remembered, so Add has to drop it, or the command would stay unfindable after it
  // was added.
  EXPECT_EQ(list.GetByName("show", code), nullptr);  // a cached miss
  EXPECT_EQ(code, cecZeroCommandMatches);
  list.Add(show.get());  // the earlier miss does not refuse it
  EXPECT_EQ(list.GetByName("show", code), show.get());
  EXPECT_EQ(code, cecNoError);
  EXPECT_EQ(list.Extract(show.get()), show.get());
  EXPECT_EQ(list.GetByName("show", code), nullptr);  // the hit is forgotten

  list.Add(show.get());
  auto other = External("other");
  list.Add(other.get());
  // Returns the index that was removed: show was added first and sits at 0.
  EXPECT_EQ(list.RemoveByName("SHOW", false), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(show->Name(), "show");  // not freed by a non-owning list

  // The cache is bounded.
  for (int i = 0; i < 3000; ++i) list.GetByName("missing-name-" + std::to_string(i) + "-xyz");
  // The loop above asked for 3000 different names that do not exist; without a limit the cache
  // would grow with every unknown name a caller tries.
  EXPECT_LE(list.NameCacheNodesCount(), 10000);
  // Keeping the cache within its limit must not cost a real command its entry or return a wrong
  // one.
  EXPECT_EQ(list.GetByName("other"), other.get());
  EXPECT_THROW(list.GetItem(5), EListError);
}

// Lookups fill the cache; they run on several threads at once while the list changes.
TEST(CommandListConcurrency, ParallelLookupsAndChanges) {
  TQvxCommandList list(true);
  // The names run from cmd0 to cmd19 and the short names from c0 to c19, and none of these is
  // removed during the test.
  for (int i = 0; i < 20; ++i) list.Add(External("cmd" + std::to_string(i), "c" + std::to_string(i)).release());
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&list, &wrong, t] {
      for (int round = 0; round < 400; ++round) {
        // Adding the thread number makes the threads ask for different commands in the same round:
        // in round 0 they take 0, 1, 2 and 3.
        const int i = (round + t) % 20;
        TCommandErrorCode code = cecNoError;
        // Odd rounds use the full name in capitals and even rounds the short name. In round 3,
        // thread 1 asks for "CMD4".
        TQvxCommand* found = list.GetByName(round % 2 ? "CMD" + std::to_string(i) : "c" + std::to_string(i), code);
        // The pointer is used after the lookup has returned, which works because the changing
        // thread removes nothing but "extra".
        if (!found || code != cecNoError || !found->Matches("cmd" + std::to_string(i))) ++wrong;
        // A new missing name per round makes the threads write to the cache and not just read from
        // it.
        list.GetByName("absent" + std::to_string(round));
      }
    });
  threads.emplace_back([&list] {
    for (int round = 0; round < 200; ++round) {
      // Adding and removing in turn keeps changing the list under the readers. One "extra" is gone
      // before the next arrives, so there is no clash and the count ends at 20.
      list.Add(External("extra").release());
      list.RemoveByName("extra", true);
    }
  });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(list.Count(), 20);
}

}  // namespace commands_test
}  // namespace qvx
