// The autocompletion engine over the shared namespace: which objects are
// offered by name and with which type text, what the caret analysis makes of a
// line, the cache of candidates, the thesaurus and the search strategies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/AutoCompleteNamespace.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ExplorerFixtures.h"
#include <set>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "storage/QueltoRegistry.h"
#include "tests/support/ObjectFactories.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/commandline/AutoCompleteInterpreter.h"
#include "ui/commandline/AutoCompletePopupLayout.h"
#include "ui/commandline/AutoCompleter.h"
#include "ui/commandline/AutoCompleteObjectRegistry.h"
#include "ui/commandline/AutoCompleteResultCache.h"
#include "ui/commandline/AutoCompleteSearchStrategies.h"
#include "ui/commandline/AutoCompleteThesaurus.h"
#include "ui/commandline/AutoCompleteTypeNameGenerator.h"

namespace qvx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The namespace is built once per suite and shared by its tests, so a test that changes one of its
// objects has to put it back. AutoCompleteThesaurus derives from this class and, as a suite of its
// own, runs the same two functions again and gets a fresh namespace through the same static
// pointer.
class AutoComplete : public ::testing::Test {
protected:
  static void SetUpTestSuite() { FNamespace = new test::AutoCompleteNamespace(60); }
  static void TearDownTestSuite() {
    delete FNamespace;
    FNamespace = nullptr;
  }
  // Hands out a mutable reference although the method is const: tests change shared objects
  // through it.
  test::AutoCompleteNamespace& Ns() const { return *FNamespace; }
  static test::AutoCompleteNamespace* FNamespace;
};
test::AutoCompleteNamespace* AutoComplete::FNamespace = nullptr;

// Keeps the order in which the candidates are iterated, so an ElementsAre check on the result
// tests the order as well as the names.
std::vector<std::string> Names(const TAutoCompleteCandidates& ACandidates) {
  std::vector<std::string> names;
  for (const auto& [name, info] : ACandidates) names.push_back(name);
  return names;
}

// ---------------------------------------------------------------------------
// Object registry and type names

TEST_F(AutoComplete, ListsAreOfferedByNameOnlyWhenOfARegisteredClassOrDescendant) {
  // Asks the registry about the object itself; no thesaurus or interpreter takes part in this
  // test.
  const auto offered = [](TQvxObject* AObject) {
    return TAutoCompleteObjectRegistry_Virtual::IsObjectAutoCompleted(AObject);
  };
  EXPECT_TRUE(offered(Ns().Model.Tree.List.get()));  // TQvxPhaseList
  EXPECT_TRUE(offered(Ns().ViewerPhases.get()));     // registered itself, no phase-list descendant
  EXPECT_TRUE(offered(Ns().Plots.get()));
  EXPECT_TRUE(offered(Ns().MaterialList.get()));  // derived from the classic material list
  EXPECT_TRUE(offered(Ns().MaterialXList.get()));
  EXPECT_FALSE(offered(Ns().Structures.get()));  // never registered, whatever it holds
  EXPECT_TRUE(offered(Ns().Plates[0].get()));
  EXPECT_EQ(TAutoCompleteObjectRegistry_Virtual::AutoCompletedListClasses().size(), 5u);
  // Registration has to be repeatable. A second run that appended its classes would raise the
  // count above the five checked before and after.
  TAutoCompleteObjectRegistryVistar::Class().RegisterClasses();  // again: no effect
  EXPECT_EQ(TAutoCompleteObjectRegistry_Virtual::AutoCompletedListClasses().size(), 5u);
}

TEST_F(AutoComplete, AnObjectMayDeclineItsGlobalName) {
  // Set explicitly rather than relying on the state the shared object was in. The same object is
  // then refused and accepted, which shows that the registry asks the object each time and does
  // not decide by class alone.
  Ns().Collection->Shown = false;
  EXPECT_FALSE(TAutoCompleteObjectRegistry_Virtual::IsObjectAutoCompleted(Ns().Collection.get()));
  Ns().Collection->Shown = true;
  EXPECT_TRUE(TAutoCompleteObjectRegistry_Virtual::IsObjectAutoCompleted(Ns().Collection.get()));
  // Leaves the shared object hidden for the tests of this suite that run later.
  Ns().Collection->Shown = false;
}

// The expected names are a prefix followed by the type name of what is referred to. The source's
// own name is "CutSource", so a cut object that refers to it reads "Cut" + "CutSource" and a
// mapping made for it reads "Source" + "CutSource".
TEST(AutoCompleteTypeNames, CutObjectsMappingsAndStagedFeaturesShowWhatTheyStandFor) {
  test::CutObjectModel model;
  test::TCutSource* wall = model.AddSource("Wall");
  test::TTestCutObject* cut = model.AddCut();
  const auto& generator = TAutoCompleteTypeNameGenerator::Class();
  // A cut object without a source has nothing to append, so the bare prefix is left. The reference
  // added next changes the name of the same object, so the name may not be remembered from this
  // first call.
  EXPECT_EQ(generator.GetObjectTypeName(cut), "Cut");
  cut->AddSourceRef(wall, stInheritableName, false);
  EXPECT_EQ(generator.GetObjectTypeName(cut), "CutCutSource");
  auto objects = TSourceToCutObjectsMapping::CreateFor(model.Model.Manager(), wall, false);
  EXPECT_EQ(generator.GetObjectTypeName(objects.get()), "SourceCutSource");
  auto features = TSourceToCutUserFeatureMapping::CreateFor(model.Model.Manager(), wall);
  EXPECT_EQ(generator.GetObjectTypeName(features.get()), "SourceCutSource");
  EXPECT_EQ(generator.GetObjectTypeName(wall), "CutSource");

  auto* plate = model.AddModelFeature<test::TTestPlate>(wall);
  model.Model.Manager()->LockRevert();
  TStagedUserFeature* staged = model.Model.AddStaged(plate);
  TQvxUserFeature* orphan = nullptr;
  // The call hands the new feature back through its second argument, and the last check
  // dereferences it. Nothing connects this feature to a parent, unlike the staged one made from
  // the plate just before.
  wall->AddFeatureOfType(&TStagedUserFeature::StaticClassType(), orphan);
  model.Model.Manager()->UnlockRevert();
  // A staged feature reports the type of the feature it was made from, here the plate's, and not
  // that of the staged class.
  EXPECT_EQ(generator.GetObjectTypeName(staged), "TestPlate");
  // Without a parent feature, its own type name.
  EXPECT_EQ(generator.GetObjectTypeName(orphan), orphan->ClassType().GetObjectTypeName());
}

// ---------------------------------------------------------------------------
// Caret analysis

struct SearchCase {
  // The text of the command line. Positions in it are counted in bytes, as the end is taken from
  // the string's size.
  const char* Line;
  int Caret;         // -1: the end of the line
  const char* Kind;  // "command", "object", "member" or "none"
  // The part of the word left of the caret: "echo Phase_1" with the caret at 7 gives "Ph", because
  // "echo " takes the first five positions. It is not compared where the analysis returns null.
  const char* Input;
  const char* Parent;  // the member search's object
};

TEST_F(AutoComplete, TheCaretTellsWhatKindOfWordIsTyped) {
  // The first word of a line is searched among commands and later words among objects. A full stop
  // switches to the members of what stands before it, provided that this resolves: ViewerPhases[2]
  // leads to Phase_2, while index 99 leads to no object and so to no search.
  const SearchCase cases[] = {
      {"", -1, "none", "", ""},
      {"Ph", 0, "none", "", ""},
      {"# a comment", -1, "none", "", ""},
      {"echo Ph # x", -1, "none", "", ""},
      {"Ph", -1, "command", "Ph", ""},
      {"echo Ph", -1, "object", "Ph", ""},
      {"echo Phase_1 Mat", -1, "object", "Mat", ""},
      {"Plate_1.", -1, "member", "", "Plate_1"},
      {"echo Plate_1.", -1, "member", "", "Plate_1"},
      {"echo Nothing.", -1, "none", "", ""},
      {"echo Plate_1..", -1, "none", "", ""},
      {"echo Plate_1.Thi", -1, "member", "Thi", "Plate_1"},
      {"echo Plate_1.Material.", -1, "none", "", ""},  // refers to nothing yet
      {"echo ViewerPhases[2].Na", -1, "member", "Na", "Phase_2"},
      {"echo ViewerPhases[2].", -1, "member", "", "Phase_2"},
      {"echo ViewerPhases[99].", -1, "none", "", ""},
      {"echo 'unclosed Ph", -1, "none", "", ""},
      {"echo (Ph", -1, "none", "", ""},
      {"echo {Ph", -1, "object", "Ph", ""},
      {"echo Phase_1", 7, "object", "Ph", ""},
      {"echo 12", -1, "none", "", ""},
  };
  // One interpreter serves every case, so whatever it keeps from one line, an error message
  // included, must not change the verdict on the next.
  TAutoCompleteInterpreter interpreter(&Ns().Environment());
  for (const SearchCase& c : cases) {
    const std::string line = c.Line;
    const int caret = c.Caret < 0 ? static_cast<int>(line.size()) : c.Caret;
    const auto data = interpreter.CreateAutoCompleteData(line, caret);
    std::string kind = "none";
    // The three checks are independent and not an else chain: if the data matched more than one
    // class, the last match would decide the kind.
    if (dynamic_cast<TAutoCompleteCommandSearchData*>(data.get())) kind = "command";
    if (dynamic_cast<TAutoCompleteObjectSearchData*>(data.get())) kind = "object";
    if (dynamic_cast<TAutoCompleteSubObjectSearchData*>(data.get())) kind = "member";
    EXPECT_EQ(kind, c.Kind) << c.Line;
    // The "none" cases end here with a null result; the checks below dereference the data.
    if (!data) continue;
    EXPECT_EQ(data->Input, c.Input) << c.Line;
    if (auto* member = dynamic_cast<TAutoCompleteSubObjectSearchData*>(data.get())) {
      // The parent is compared by name, which lets the table hold plain text for objects that
      // exist only at run time.
      EXPECT_EQ(member->ParentObject->GetName(), c.Parent) << c.Line;
    }
  }
  EXPECT_FALSE(interpreter.ErrorMessage().empty());  // from the unclosed text
}

// Resolving a chain needs a property that refers to something, so the test sets the reference
// first. The table of caret cases covers the opposite: there the same chain ends in an empty
// reference and gives no search.
TEST_F(AutoComplete, AChainOfThreeNamesResolvesTheFirstTwo) {
  // Plate_1's Material refers to Material_2: its members are offered.
  auto* reference = Ns().Plates[0]->Property<TIPQvxObject>("Material");
  Ns().Manager()->LockRevert();
  reference->SetValue(Ns().Materials[1].get());
  Ns().Manager()->UnlockRevert();
  TAutoCompleteInterpreter interpreter(&Ns().Environment());
  // The caret, 24, is the end of the line: 5 for "echo ", 7 for "Plate_1", 1 for the full stop, 8
  // for "Material", 1 for the second full stop and 2 for "Na".
  const auto data = interpreter.CreateAutoCompleteData("echo Plate_1.Material.Na", 24);
  auto* member = dynamic_cast<TAutoCompleteSubObjectSearchData*>(data.get());
  ASSERT_NE(member, nullptr);
  // The parent is the referenced material itself and not the property that refers to it; compared
  // by address, as another material would have the same members.
  EXPECT_EQ(member->ParentObject, Ns().Materials[1].get());
  EXPECT_EQ(member->Input, "Na");
  Ns().Manager()->LockRevert();
  // Empties the shared plate's reference again. The caret cases expect "echo Plate_1.Material." to
  // find nothing, which would fail if this test ran before them and left the reference set.
  reference->SetValue(nullptr);
  Ns().Manager()->UnlockRevert();
}

TEST_F(AutoComplete, TheUserFeatureListIndexMustLieInsideTheList) {
  TAutoCompleteInterpreter interpreter(&Ns().Environment());
  auto* features = Ns().Plates[0]->GetUserFeatureList();
  const int count = features->Count();
  // Index 0 is used below as the valid one, which needs at least one feature in the list.
  ASSERT_GT(count, 0);
  // The property is found by its type and its name read from it, so the test does not depend on
  // how the property is called.
  std::string property;
  for (int i = 0; i < Ns().Plates[0]->GetIntrinsicPropertiesCount(); ++i)
    if (dynamic_cast<TIPQvxObservableUserFeaturesList*>(Ns().Plates[0]->GetIntrinsicProperty(i)))
      property = Ns().Plates[0]->GetIntrinsicProperty(i)->GetName();
  ASSERT_FALSE(property.empty()) << "observable objects show their features as a property";
  const std::string inside = "echo Plate_1." + property + "[0].";
  // Indices start at 0, so the count itself is the first one outside. With 2 features, [0] and [1]
  // would be valid and [2] would already be past the end.
  const std::string past = "echo Plate_1." + property + "[" + std::to_string(count) + "].";
  EXPECT_NE(interpreter.CreateAutoCompleteData(inside, static_cast<int>(inside.size())), nullptr);
  // An index past the end has to give no search at all, rather than one with a missing parent
  // object.
  EXPECT_EQ(interpreter.CreateAutoCompleteData(past, static_cast<int>(past.size())), nullptr);
}

// UpdateResults splits the line around the text to be replaced. In "echo Phase_1 now" the word
// covers positions 5 to 12, so a caret at 7 still leaves "echo " on the left and " now" on the
// right. Directly after a full stop the word is empty, and the line is only split at the caret.
TEST_F(AutoComplete, AChoiceReplacesTheWholeWordAtTheCaretOrNothingAfterAFullStop) {
  TAutoCompleteInterpreter interpreter(&Ns().Environment());
  // The last case has a two-byte letter behind the caret. It has to count as part of the word, or
  // the rest of the name would remain in the right-hand text.
  const struct {
    const char* Line;
    int Caret;
    const char* Left;
    const char* Right;
    bool AtEnd;
  } cases[] = {
      {"echo Phase_1 now", 7, "echo ", " now", false},
      {"echo Phase_1", 12, "echo ", "", true},
      {"echo Plate_1.", 13, "echo Plate_1.", "", true},
      {"echo Plate_1. x", 13, "echo Plate_1.", " x", true},
      {"Phasé_1 x", 3, "", " x", false},
  };
  for (const auto& c : cases) {
    // Fresh results for each case, so no field can pass with a value left by the previous one.
    TAutoCompleteResults results;
    interpreter.UpdateResults(c.Line, "typed", c.Caret, &results);
    EXPECT_EQ(results.LeftText, c.Left) << c.Line;
    EXPECT_EQ(results.RightText, c.Right) << c.Line;
    EXPECT_EQ(results.FixedText, "typed");
    // True only with the caret behind the last character of the word: in "echo Phase_1" that is
    // 12, whereas 7 is inside it.
    EXPECT_EQ(results.IsCaretAtEndOfToken, c.AtEnd) << c.Line;
  }
  interpreter.UpdateResults("echo", "x", 2, nullptr);  // no results: nothing happens
}

// ---------------------------------------------------------------------------
// Cache

TEST(AutoCompleteCache, LongerInputsStartFromTheLongestCachedPrefixExactlyAndMembersAreNotCached) {
  // The cache is tested alone, with hand-made candidates. One entry has two names and another only
  // one, so that the count of a result tells which entry it came from.
  TCacheCandidates cache;
  TAutoCompleteCandidates matched;
  matched.Add("Phase_1", "Phase");
  matched.Add("Phase_2", "Phase");
  cache.AddToCache(TAutoCompleteObjectSearchData("Ph"), matched);
  cache.AddToCache(TAutoCompleteObjectSearchData(""), matched);  // empty inputs are not kept
  cache.AddToCache(TAutoCompleteSubObjectSearchData("ab", nullptr), matched);
  // One entry out of three attempts: neither the empty input nor the member search left anything
  // behind.
  EXPECT_EQ(cache.ObjectCacheCount(), 1);

  TAutoCompleteCandidates found;
  // "Pha" was not stored, so the lookup falls back to its longest stored prefix, "Ph".
  EXPECT_TRUE(cache.GetCachedCandidates(TAutoCompleteObjectSearchData("Pha"), found));
  EXPECT_THAT(Names(found), ElementsAre("Phase_1", "Phase_2"));
  TAutoCompleteCandidates other;
  // Prefixes are compared with their case, so "pha" does not reach "Ph". The next three lookups
  // fail for other reasons: commands are kept apart from objects, "ab" was offered only as a
  // member search, and member searches are not served at all.
  EXPECT_FALSE(cache.GetCachedCandidates(TAutoCompleteObjectSearchData("pha"), other));
  EXPECT_FALSE(cache.GetCachedCandidates(TAutoCompleteCommandSearchData("Pha"), other));
  EXPECT_FALSE(cache.GetCachedCandidates(TAutoCompleteObjectSearchData("ab"), other));
  EXPECT_FALSE(cache.GetCachedCandidates(TAutoCompleteSubObjectSearchData("Pha", nullptr), other));
  // The four failed lookups share this container, so it also shows that a miss adds nothing to the
  // output.
  EXPECT_TRUE(other.IsEmpty());
  // A second store under the same input keeps the first.
  TAutoCompleteCandidates fewer;
  fewer.Add("Phase_1", "Phase");
  cache.AddToCache(TAutoCompleteObjectSearchData("Ph"), fewer);
  TAutoCompleteCandidates again;
  cache.GetCachedCandidates(TAutoCompleteObjectSearchData("Ph"), again);
  // Two and not one: the first store under "Ph" had both phases, the second only Phase_1.
  EXPECT_EQ(again.Count(), 2);
  // Forgetting one input leaves its prefixes: "Pha" is served from "Ph" again.
  cache.AddToCache(TAutoCompleteObjectSearchData("Pha"), fewer);
  // The kind of search is part of the key: the same text as a command does not remove the object
  // entry.
  EXPECT_FALSE(cache.Remove(TAutoCompleteCommandSearchData("Pha")));
  EXPECT_TRUE(cache.Remove(TAutoCompleteObjectSearchData("Pha")));
  // Removal takes the exact input and does not fall back to prefixes, otherwise this call would
  // find and drop "Ph".
  EXPECT_FALSE(cache.Remove(TAutoCompleteObjectSearchData("Pha")));
  TAutoCompleteCandidates fromPrefix;
  cache.GetCachedCandidates(TAutoCompleteObjectSearchData("Pha"), fromPrefix);
  // The entry for "Pha" held one name and the one for "Ph" holds two, so the count shows which of
  // them answered.
  EXPECT_EQ(fromPrefix.Count(), 2);
  cache.Clear();
  // Only the return value counts here, as the container still holds the two names from the earlier
  // lookup.
  EXPECT_FALSE(cache.GetCachedCandidates(TAutoCompleteObjectSearchData("Pha"), again));
}

// ---------------------------------------------------------------------------
// Thesaurus

class AutoCompleteThesaurus : public AutoComplete {
protected:
  // The thesaurus is a plain member, so each test fills its own from the shared namespace and may
  // add to it or cache in it without affecting the others.
  void SetUp() override {
    for (TQvxObject* object : Ns().Objects()) FThesaurus.AddObject(object);
  }
  // Returns the candidates before any search strategy has filtered them: unless the cache answers,
  // names that do not match the input are included.
  TAutoCompleteCandidates Candidates(const TAutoCompleteSearchData& AData) {
    TAutoCompleteCandidates candidates;
    FThesaurus.CreateCandidates(AData, candidates);
    return candidates;
  }
  TAutoCompleteThesaurus FThesaurus{&TAutoCompleteObjectRegistryVistar::Class(),
                                    &TAutoCompleteTypeNameGenerator::Class()};
};

TEST_F(AutoCompleteThesaurus, OffersRegisteredObjectsWithTheirTypesAndTheCommandsOfAll) {
  const TAutoCompleteCandidates objects = Candidates(TAutoCompleteObjectSearchData(""));
  std::string info;
  // The information beside a name is the generated type name, which the pop-up later shows in
  // brackets.
  ASSERT_TRUE(objects.TryGetValue("Plate_7", info));
  EXPECT_EQ(info, "Plate");
  EXPECT_TRUE(objects.ContainsKey("Phase_1"));
  EXPECT_TRUE(objects.ContainsKey("ViewerPhases"));
  EXPECT_TRUE(objects.ContainsKey("Materials"));
  EXPECT_FALSE(objects.ContainsKey("Structures"));
  EXPECT_FALSE(objects.ContainsKey("Collection"));

  const TAutoCompleteCandidates commands = Candidates(TAutoCompleteCommandSearchData(""));
  EXPECT_GT(commands.Count(), 3);
  for (const auto& [name, commandInfo] : commands) {
    // Names with two leading underscores are kept out of the offered commands.
    EXPECT_FALSE(name.starts_with("__")) << name;
    EXPECT_EQ(commandInfo, "");
  }
}

// Commands belong to accessors, and several objects can share one. The test follows the count: the
// first plate brings N commands, the second adds none, and after the first has gone the second
// still holds all N. Only its removal takes the count to 0.
TEST_F(AutoCompleteThesaurus, ACommandStaysUntilTheLastObjectOfferingItGoes) {
  // A thesaurus of its own, because the fixture's is already filled with the whole namespace and
  // its counts could not go down to zero.
  TAutoCompleteThesaurus thesaurus(&TAutoCompleteObjectRegistryVistar::Class(),
                                   &TAutoCompleteTypeNameGenerator::Class());
  thesaurus.AddObject(Ns().Plates[0].get());
  const int commands = thesaurus.CommandCount();
  ASSERT_GT(commands, 0);
  thesaurus.AddObject(Ns().Plates[1].get());  // the same accessor: one candidate per command name
  EXPECT_EQ(thesaurus.CommandCount(), commands);
  thesaurus.AddObject(Ns().Structures.get());  // not offered by name, but its commands are
  // The list was added for its commands only: as its class is not registered, it does not count
  // among the lists offered by name.
  EXPECT_EQ(thesaurus.ObservableListCount(), 0);
  EXPECT_GE(thesaurus.CommandCount(), commands);
  thesaurus.RemoveObject(Ns().Structures.get());
  thesaurus.RemoveObject(Ns().Plates[0].get());
  // Exactly the count of a single plate again: the list has taken its own commands with it, and
  // the remaining plate keeps the shared ones.
  EXPECT_EQ(thesaurus.CommandCount(), commands);
  thesaurus.RemoveObject(Ns().Plates[1].get());
  EXPECT_EQ(thesaurus.CommandCount(), 0);
  EXPECT_EQ(thesaurus.ObservableCount(), 0);
}

// CommandCount counts per accessor while the candidates are keyed by name. If both accessors have
// "echo", it counts twice in the first and once in the second.
TEST_F(AutoCompleteThesaurus, CommandsOfTheSameNameInTwoAccessorsAreOneCandidate) {
  TAutoCompleteThesaurus thesaurus(&TAutoCompleteObjectRegistryVistar::Class(),
                                   &TAutoCompleteTypeNameGenerator::Class());
  thesaurus.AddObject(Ns().Plates[0].get());
  thesaurus.AddObject(Ns().Structures.get());
  TAutoCompleteCandidates commands;
  thesaurus.CreateCandidates(TAutoCompleteCommandSearchData(""), commands);
  // The two accessors share commands such as "echo": fewer names than commands.
  EXPECT_LT(commands.Count(), thesaurus.CommandCount());
  EXPECT_TRUE(commands.ContainsKey("echo"));
}

TEST_F(AutoCompleteThesaurus, CachedCandidatesServeLongerInputsUntilTheVocabularyChanges) {
  TAutoCompleteCandidates ph = Candidates(TAutoCompleteObjectSearchData("Ph"));
  // Keep only what matched "Ph", as the autocompleter does.
  TAutoCompleteCandidates matched;
  // Candidates returned more than the matches, so they are narrowed here. Caching the unfiltered
  // set would make the comparison of counts below meaningless.
  for (const auto& [name, info] : ph)
    if (StartsWithIgnoringCase(name, "Ph")) matched.Add(name, info);
  FThesaurus.CacheResults(TAutoCompleteObjectSearchData("Ph"), matched);
  // Equal counts mean that the entry for "Ph" answered: without it the lookup would return the
  // unfiltered vocabulary, which is larger.
  EXPECT_EQ(Candidates(TAutoCompleteObjectSearchData("Pha")).Count(), matched.Count());
  FThesaurus.AddObject(Ns().Materials[0].get());  // a change empties the cache
  // More candidates than matches again, so the entry for "Ph" has gone and the full vocabulary
  // answered.
  EXPECT_GT(Candidates(TAutoCompleteObjectSearchData("Pha")).Count(), matched.Count());
}

TEST_F(AutoCompleteThesaurus, MembersArePublishedPropertiesUnderTheirMasterNamesAndFeatures) {
  const TAutoCompleteCandidates members = Candidates(TAutoCompleteSubObjectSearchData("", Ns().Plates[0].get()));
  std::string info;
  ASSERT_TRUE(members.TryGetValue("Thickness", info));
  // For a property the information is the kind of its value, such as a number, a text or an
  // object, and not a class name.
  EXPECT_EQ(info, "Number");
  EXPECT_TRUE(members.TryGetValue("Colour", info));
  EXPECT_EQ(info, "Text");
  EXPECT_TRUE(members.TryGetValue("Material", info));
  EXPECT_EQ(info, "Object");
  EXPECT_TRUE(members.ContainsKey("AxialStiffness"));  // EA is its alias
  EXPECT_FALSE(members.ContainsKey("EA"));
  // This property is not published, so it must not appear under any input.
  EXPECT_FALSE(members.ContainsKey("Secret"));
  // A feature with a short name is offered under it, with its type as information;
  // one without under its type, with its name.
  ASSERT_TRUE(members.TryGetValue("anc", info));
  EXPECT_EQ(info, "Anchor");
  ASSERT_TRUE(members.TryGetValue("TestPlate", info));
  EXPECT_EQ(info, Ns().Feature->GetName());
  // Members are never cached.
  FThesaurus.CacheResults(TAutoCompleteSubObjectSearchData("Th", Ns().Plates[0].get()), members);
  // Both caches are counted, so a member search stored by mistake under either kind would be
  // noticed.
  EXPECT_EQ(FThesaurus.Cache().ObjectCacheCount() + FThesaurus.Cache().CommandCacheCount(), 0);
}

TEST_F(AutoCompleteThesaurus, AdditionalObjectsJoinTheMembersAndOtherAccessorsGiveNone) {
  // Both members expected below also appear in the plate's list above; the collection gets them
  // through its additional objects.
  const TAutoCompleteCandidates members = Candidates(TAutoCompleteSubObjectSearchData("", Ns().Collection.get()));
  EXPECT_TRUE(members.ContainsKey("Thickness"));
  EXPECT_TRUE(members.ContainsKey("anc"));
  // An observable object whose accessor is not the observable objects' one: no members at all.
  test::ScopedCommandFixtureAccessor accessor;
  // Declared after the accessor, so it is destroyed first and the accessor is in place for the
  // fixture's whole life.
  test::CommandFixture fixture;
  EXPECT_TRUE(Candidates(TAutoCompleteSubObjectSearchData("", fixture.Soil.get())).IsEmpty());
}

// ---------------------------------------------------------------------------
// Search strategies

TEST(AutoCompleteStrategies, EachStrategyFiltersAndSortsItsOwnGroup) {
  // Added out of order and with mixed case, so that sorting and case folding both show in the
  // results.
  TAutoCompleteCandidates candidates;
  candidates.Add("phase_2", "Phase");
  candidates.Add("GraphPhase", "Plot");
  candidates.Add("Phase_1", "Phase");
  candidates.Add("Wall", "Structure");
  TAutoCompleteResults results;
  TAutoCompleteSearchStrategyExactPrefix().PopulateResults("ph", candidates, results);
  // The prefix is matched ignoring case but the sorting is not: "P" comes before "p" in ASCII.
  EXPECT_THAT(results.Matches, ElementsAre("Phase_1", "phase_2"));
  TAutoCompleteSearchStrategyExactPrefix_Info().PopulateResults("st", candidates, results);
  // This strategy compares the input with the information instead of the name: "st" begins
  // "Structure", which brings in Wall. It is appended behind the earlier matches and not sorted
  // among them.
  EXPECT_THAT(results.Matches, ElementsAre("Phase_1", "phase_2", "Wall"));
  TAutoCompleteSearchStrategyFuzzy().PopulateResults("ph", candidates, results);
  // "GraphPhase" has "p" and "h" in this order and so matches. The two phases match a second time
  // and are added again: a strategy does not look at what is already there, so dropping repeats is
  // left to the caller.
  EXPECT_THAT(results.Matches, ElementsAre("Phase_1", "phase_2", "Wall", "GraphPhase", "Phase_1", "phase_2"));
  // Infos runs parallel to Matches, so each added match must bring exactly one entry here, even if
  // it is empty.
  EXPECT_THAT(results.Infos, ElementsAre("Phase", "Phase", "Structure", "Plot", "Phase", "Phase"));

  TAutoCompleteResults all;
  TAutoCompleteSearchStrategyExactPrefix().PopulateResults("", candidates, all);
  EXPECT_THAT(all.Matches, ElementsAre("GraphPhase", "Phase_1", "Wall", "phase_2"));  // ordinal: upper case first
  TAutoCompleteResults none;
  // An input longer than the name it begins with is no match: "Phase_1" does not satisfy
  // "Phase_10".
  TAutoCompleteSearchStrategyExactPrefix().PopulateResults("Phase_10", candidates, none);
  EXPECT_THAT(none.Matches, IsEmpty());
}

TEST(AutoCompleteStrategies, FuzzyMatchesTakeTheInputsCharactersInOrder) {
  // Gaps are allowed as long as the order holds: "P", then "s", then "1".
  EXPECT_TRUE(TAutoCompleteSearchStrategyFuzzy::IsFuzzyMatch("Phase_1", "ps1"));
  EXPECT_FALSE(TAutoCompleteSearchStrategyFuzzy::IsFuzzyMatch("Phase", "pz"));
  EXPECT_FALSE(TAutoCompleteSearchStrategyFuzzy::IsFuzzyMatch("ab", "abc"));
  EXPECT_TRUE(TAutoCompleteSearchStrategyFuzzy::IsFuzzyMatch("anything", ""));
  EXPECT_TRUE(TAutoCompleteSearchStrategyFuzzy::IsFuzzyMatch("Phasé_1", "PÉ1") == false);  // only ASCII folds
  // The accented letter is the same in name and input here, so its bytes agree without folding,
  // and only the "p" needs it.
  EXPECT_TRUE(TAutoCompleteSearchStrategyFuzzy::IsFuzzyMatch("Phasé_1", "pé1"));
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

// ---------------------------------------------------------------------------
// The autocompleter: one request through analysis, thesaurus and strategies

TEST(AutoCompleteInline, TheContinuationIsWhatEveryMatchSharesAfterTheTypedWord) {
  // For "Ph" the two matches share "Phase_", and without the two typed characters "ase_" remains.
  // The accented cases compare UTF-8 text: the two letters share their first byte and differ in
  // the second, so the common part has to be cut back to a whole character, which leaves nothing.
  const struct {
    const char* Word;
    std::vector<std::string> Matches;
    const char* Inline;
  } cases[] = {
      {"Ph", {"Phase_1", "Phase_2"}, "ase_"},
      {"p", {"Phase", "phase"}, "hase"},  // letters compared ignoring case, the first match's kept
      {"Pl", {}, ""},
      {"Phase", {"Phase"}, ""},  // nothing beyond the word
      {"Pl", {"Plate_1"}, "ate_1"},
      {"a", {"a\xC3\xA9", "a\xC3\xA8"}, ""},  // never half a character
      {"a", {"ab\xC3\xA9", "ab\xC3\xA9x"}, "b\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractInline(c.Word, c.Matches), c.Inline) << c.Word;
}

// Unlike the suites above, each test gets its own namespace and completer, so tests here may
// create objects and switch the completer without cleaning up.
class AutoCompleter : public ::testing::Test {
protected:
  AutoCompleter() {
    FCompleter = std::make_unique<TQvxAutoCompleter>(
        std::make_unique<TAutoCompleteThesaurus>(&TAutoCompleteObjectRegistryVistar::Class(),
                                                 &TAutoCompleteTypeNameGenerator::Class()),
        std::make_unique<TAutoCompleteInterpreter>(&FNs.Environment()));
    // A new completer is disabled and has an empty vocabulary; enabling it builds the vocabulary
    // from the environment.
    FCompleter->SetEnabled(true);
  }
  // The default selection, 0 to 0, is empty, so only the caret decides about the inline text.
  TAutoCompleteResults Complete(const std::string& ALine, int ACaret, int ASelStart = 0, int ASelEnd = 0) {
    TAutoCompleteResults results;
    FCompleter->GetResults(ALine, ACaret, ASelStart, ASelEnd, results);
    return results;
  }
  // Declared before the completer, so it is built first and destroyed last: the completer's
  // interpreter points into its environment.
  test::AutoCompleteNamespace FNs{30};
  std::unique_ptr<TQvxAutoCompleter> FCompleter;
};

TEST_F(AutoCompleter, ExactPrefixMatchesComeFirstGiveTheInlineTextAndNoNameIsOfferedTwice) {
  const TAutoCompleteResults r = Complete("echo Mat", 8);
  EXPECT_EQ(r.LeftText, "echo ");
  EXPECT_EQ(r.FixedText, "Mat");
  EXPECT_EQ(r.InlineText, "erial");  // Material_1 .. Material_5, Materials, MaterialsX
  ASSERT_GE(r.Count(), 7);
  // The first seven places belong to the exact prefix matches, in ordinal order: "_" sorts before
  // "s", so the numbered materials precede "Materials".
  EXPECT_THAT(
      std::vector<std::string>(r.Matches.begin(), r.Matches.begin() + 7),
      ElementsAre("Material_1", "Material_2", "Material_3", "Material_4", "Material_5", "Materials", "MaterialsX"));
  ASSERT_EQ(r.Infos.size(), r.Matches.size());
  std::set<std::string> seen;
  // Inserting a name a second time reports false. The fuzzy search finds the prefix matches again,
  // so they have to be dropped when the groups are joined.
  for (const std::string& name : r.Matches) EXPECT_TRUE(seen.insert(name).second) << name;

  const TAutoCompleteResults phases = Complete("echo Ph", 7);
  EXPECT_EQ(phases.InlineText, "ase");  // PhaseList, Phase_1 ..
  const auto initial = std::find(phases.Matches.begin(), phases.Matches.end(), "InitialPhase_1");
  ASSERT_NE(initial, phases.Matches.end());  // the fuzzy search's, after every prefix match
  // From the first purely fuzzy match to the end of the list, no name with the typed prefix may
  // follow.
  for (auto k = initial; k != phases.Matches.end(); ++k) EXPECT_FALSE(k->starts_with("Ph")) << *k;

  // Only the fuzzy search finds "hs1": matches, but no inline text.
  const TAutoCompleteResults fuzzy = Complete("echo hs1", 8);
  EXPECT_GT(fuzzy.Count(), 0);
  EXPECT_EQ(fuzzy.InlineText, "");
}

TEST_F(AutoCompleter, OneLeadingUnderscoreIsSetAsideAndGivenBackTwoAreKept) {
  const TAutoCompleteResults one = Complete("_echo Mat", 9);
  EXPECT_EQ(one.LeftText, "_echo ");
  // The line is analysed without the underscore, which moves the caret by one, yet the result is
  // the same as for the plain line.
  EXPECT_EQ(one.InlineText, "erial");
  const TAutoCompleteResults plain = Complete("echo Mat", 8);
  EXPECT_EQ(one.Matches, plain.Matches);
  const TAutoCompleteResults two = Complete("__echo Mat", 10);
  // "__echo" is a name of its own: the line is analysed as typed.
  EXPECT_EQ(two.LeftText, "__echo ");
  EXPECT_EQ(two.Matches, plain.Matches);
}

TEST_F(AutoCompleter, ASelectionGivesInlineTextWhereTheCaretDoesNot) {
  // The caret inside "Phase": not at the end of the word.
  EXPECT_EQ(Complete("echo Phase", 7).InlineText, "");
  // The selection from 7 to 10 covers "ase", the rest of the word up to the end of the line. This
  // counts as text still to be completed, so the caret inside the word no longer prevents a
  // continuation.
  EXPECT_NE(Complete("echo Phase", 7, 7, 10).InlineText, "");
}

TEST_F(AutoCompleter, FollowsTheRegistryWhileSubscribedAndRebuildsOnEveryEnable) {
  // Types the first four characters of the name after "echo ", which puts the caret at 5 + 4 = 9.
  // The name therefore needs at least four characters: "Pebble_1" is looked for with "echo Pebb".
  const auto offers = [&](const std::string& AName) {
    const TAutoCompleteResults r = Complete("echo " + AName.substr(0, 4), 9);
    return std::find(r.Matches.begin(), r.Matches.end(), AName) != r.Matches.end();
  };
  // Created after the completer was enabled, so it can be offered only if the completer learns of
  // new objects without being enabled again.
  QvxPtr<test::TACPlate> pebble = test::CreateOutsideUndo<test::TACPlate>(*FNs.Manager(), "Pebble_1");
  EXPECT_TRUE(offers("Pebble_1"));
  pebble.reset();
  EXPECT_FALSE(offers("Pebble_1"));

  const int commands = FCompleter->Thesaurus()->CommandCount();
  const int objects = FCompleter->Thesaurus()->ObservableCount();
  // Enabling an enabled completer rebuilds instead of adding: had it added to what was there, the
  // counts below would have grown.
  FCompleter->SetEnabled(true);
  FCompleter->SetEnabled(true);
  EXPECT_EQ(FCompleter->Thesaurus()->CommandCount(), commands);
  EXPECT_EQ(FCompleter->Thesaurus()->ObservableCount(), objects);
  // Switched off it keeps its vocabulary and still answers.
  FCompleter->SetEnabled(false);
  EXPECT_TRUE(offers("Plate_1"));
  // Counted as well as searched, because one name still being offered would not show that others
  // had been lost.
  EXPECT_EQ(FCompleter->Thesaurus()->ObservableCount(), objects);
}

TEST_F(AutoCompleter, DefaultObjectsAlwaysGiveTheirCommands) {
  // A list the registry does not offer by name, as the environment's default object.
  test::AutoCompleteNamespace ns(25);
  // Set before the completer is enabled, as it is then that the vocabulary is built.
  ns.Environment().AddDefaultObject(ns.Structures.get());
  TQvxAutoCompleter completer(std::make_unique<TAutoCompleteThesaurus>(&TAutoCompleteObjectRegistryVistar::Class(),
                                                                       &TAutoCompleteTypeNameGenerator::Class()),
                              std::make_unique<TAutoCompleteInterpreter>(&ns.Environment()));
  EXPECT_EQ(completer.Thesaurus()->CommandCount(), 0);  // created disabled: nothing built
  completer.SetEnabled(true);
  TAutoCompleteCandidates commands;
  completer.Thesaurus()->CreateCandidates(TAutoCompleteCommandSearchData(""), commands);
  // Holds the list alone and so gives the commands to expect, without naming them in the test.
  TAutoCompleteThesaurus listOnly(&TAutoCompleteObjectRegistryVistar::Class(),
                                  &TAutoCompleteTypeNameGenerator::Class());
  listOnly.AddObject(ns.Structures.get());
  TAutoCompleteCandidates expected;
  listOnly.CreateCandidates(TAutoCompleteCommandSearchData(""), expected);
  // Checked in one direction only: the completer may offer further commands, which come from the
  // other objects of the namespace.
  for (const auto& [name, info] : expected) EXPECT_TRUE(commands.ContainsKey(name)) << name;
}

TEST_F(AutoCompleter, MissingPartsAreNamedAndTheFactoryFollowsTheStoredSwitch) {
  TQvxAutoCompleter bare(nullptr, std::make_unique<TAutoCompleteInterpreter>(&FNs.Environment()));
  TAutoCompleteResults results;
  // The inner handler checks the message and throws on, so that EXPECT_THROW can still check the
  // type; neither check would do both.
  EXPECT_THROW(
      {
        try {
          bare.GetResults("echo", 4, 0, 0, results);
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "No Thesaurus assigned");
          throw;
        }
      },
      Exception);
  bare.SetThesaurus(std::make_unique<TAutoCompleteThesaurus>(&TAutoCompleteObjectRegistryVistar::Class(),
                                                             &TAutoCompleteTypeNameGenerator::Class()));
  // The thesaurus is now present, so the exception below can only come from the missing
  // interpreter.
  bare.SetInterpreter(nullptr);
  EXPECT_THROW(bare.GetResults("echo", 4, 0, 0, results), Exception);

  test::ScopedRegistry registry;
  // Declared before the interpreter, which is given their addresses, so they outlive it.
  TCommandHistory successful, all;
  TQvxInterpreter interpreter(FNs.Manager(), {}, &successful, &all);
  EXPECT_TRUE(TAutoCompleterFactory::CreateQvxAutoCompleter(&interpreter, &TAutoCompleteObjectRegistryVistar::Class(),
                                                            &TAutoCompleteTypeNameGenerator::Class())
                  ->Enabled());
  // The project managers' factory, which the command line's start installs, makes the same.
  const std::unique_ptr<IVistarAutoCompleter> managers = CreateVistarAutoCompleter(&interpreter);
  EXPECT_NE(dynamic_cast<TQvxAutoCompleter*>(managers.get()), nullptr);
  // The factory reads the switch when it creates a completer: the same call as above now gives a
  // disabled one.
  TQueltoRegistry::SetIsAutocompleteEnabled(false, AutoCompleteProductType());
  EXPECT_FALSE(TAutoCompleterFactory::CreateQvxAutoCompleter(&interpreter, &TAutoCompleteObjectRegistryVistar::Class(),
                                                             &TAutoCompleteTypeNameGenerator::Class())
                   ->Enabled());
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

// ---------------------------------------------------------------------------
// The pop-up's geometry, with every character 6 pixels wide (bold 7)

TAutoCompleteMeasure FixedMeasure() {
  // Counts bytes and not letters, so an accented letter in UTF-8 is 12 pixels wide in these tests.
  return {[](const std::string& AText) { return 6 * static_cast<int>(AText.size()); },
          [](const std::string& AText) { return 7 * static_cast<int>(AText.size()); }};
}

TEST(AutoCompletePopupLayout, SizeFollowsTheRowsWithinItsLimits) {
  const std::vector<std::string> three{"Plate_1", "Plate_2", "Plate_3"};
  const TAutoCompletePopupSize small = AutoCompletePopupSize(three, {"", "", ""}, 16, FixedMeasure());
  EXPECT_EQ(small.Height, 75);  // 3 x 16 + 20 = 68, raised
  EXPECT_EQ(small.Width, 150);  // short names
  const std::vector<std::string> twenty(20, "Plate_1");
  EXPECT_EQ(AutoCompletePopupSize(twenty, std::vector<std::string>(20), 16, FixedMeasure()).Height, 150);  // 340
  // The information alone needs 200 x 6 = 1200 pixels, so the upper limit applies.
  EXPECT_EQ(AutoCompletePopupSize({"Plate_1"}, {std::string(200, 'i')}, 16, FixedMeasure()).Width, 500);
  // Between the limits: widest name + widest "<info>" + "   ... ".
  EXPECT_EQ(AutoCompletePopupSize({"Plate_10", "P"}, {"Plate", std::string(20, 'x')}, 16, FixedMeasure()).Width,
            6 * (8 + 22 + 7));
}

// Measuring many rows: each distinct text once, names that differ in their
// digits once when digits share one width, and nothing past the widest pop-up.
TEST(AutoCompletePopupLayout, SizeMeasuresEachShapeOnce) {
  std::vector<std::string> measured;
  TAutoCompleteMeasure counting = FixedMeasure();
  // Records each text it is asked to measure, so the tests below count calls and not only widths.
  // It refers to the vector above, which has to live as long as this measure is used.
  counting.Plain = [&measured](const std::string& AText) {
    measured.push_back(AText);
    return 6 * static_cast<int>(AText.size());
  };
  std::vector<std::string> names;
  for (int i = 1; i <= 1000; ++i) names.push_back("Plate_" + std::to_string(i));
  names.push_back("W");
  // One information for every row, so its tag has to be measured just once.
  const std::vector<std::string> infos(names.size(), "Plate");
  counting.DigitsShareWidth = true;
  EXPECT_EQ(AutoCompletePopupSize(names, infos, 16, counting).Width, 6 * (11 + 7 + 7));  // "Plate_1000"
  // "<Plate>", "   ... ", then Plate_0 .. Plate_0000 and "W".
  EXPECT_EQ(measured.size(), 2u + 4u + 1u);
  measured.clear();
  counting.DigitsShareWidth = false;
  EXPECT_EQ(AutoCompletePopupSize(names, infos, 16, counting).Width, 6 * (11 + 7 + 7));
  // Without the shared digit width each of the 1001 names is a shape of its own; only the tag and
  // the separator are still measured once.
  EXPECT_EQ(measured.size(), 2u + names.size());
  // Once a name fills the widest pop-up the rest is not measured.
  measured.clear();
  // Placed first and 600 pixels wide, so it exceeds the limit of 500 alone and the measuring can
  // stop with it, after the tag and the separator.
  names.insert(names.begin(), std::string(100, 'x'));
  EXPECT_EQ(AutoCompletePopupSize(names, infos, 16, counting).Width, 500);
  EXPECT_EQ(measured.size(), 2u + 1u);
}

// The name is 7 x 6 = 42 pixels wide and the tag 27 x 6 = 162, so the tag gives way in the first
// row. In the second the name needs 162 and "<Ph>" only 24, so there it is the name.
TEST(AutoCompletePopupLayout, ATooNarrowRowShortensTheLongerOfNameAndInformation) {
  // The tag is the wider: the information is shortened and ends with "... ".
  const TAutoCompleteRowLayout info =
      LayoutAutoCompleteRow(0, 120, "Plate_1", "A rather long description", "", FixedMeasure());
  EXPECT_EQ(info.Tail, "Plate_1");
  ASSERT_TRUE(info.Tag.ends_with("... >")) << info.Tag;
  // The shortened tag still ends at the right edge, so its start depends on its new length.
  EXPECT_EQ(info.TagX, 120 - 6 * static_cast<int>(info.Tag.size()));
  // The name, a gap of three characters and the tag may exceed the row by up to four characters,
  // the length of the "... " that a cut adds.
  EXPECT_LE(6 * (3 + 7) + 6 * static_cast<int>(info.Tag.size()), 120 + 6 * 4);
  // The name is the wider: the name is shortened, the tag stays whole at the right edge.
  const TAutoCompleteRowLayout name =
      LayoutAutoCompleteRow(0, 100, "Phase_with_a_very_long_name", "Ph", "", FixedMeasure());
  EXPECT_EQ(name.Tag, "<Ph>");
  EXPECT_EQ(name.TagX, 100 - 24);
  EXPECT_TRUE(name.Tail.ends_with("... ")) << name.Tail;
  // Enough room: nothing changes.
  EXPECT_EQ(LayoutAutoCompleteRow(0, 600, "Phase_1", "Phase", "", FixedMeasure()).Tail, "Phase_1");
  // No cut makes it: the text stays.
  EXPECT_EQ(ShortenToWidth(1000, "Phase", FixedMeasure()), "Phase");
  // The first argument is the width to save and not the width to fit: with 0 the text loses just
  // the four characters that the dots replace.
  EXPECT_EQ(ShortenToWidth(0, "Phase_1", FixedMeasure()), "Pha... ");  // the last 4 characters give the room
  // Four bytes are two of these letters, so one is left. A cut that fell inside a letter would
  // leave invalid UTF-8.
  EXPECT_EQ(ShortenToWidth(0, "\xC3\xA9\xC3\xA9\xC3\xA9", FixedMeasure()), "\xC3\xA9... ");  // whole characters only
}

TEST(AutoCompletePopupLayout, TheTypedPartIsTheBoldHeadAsTheNameSpellsIt) {
  const TAutoCompleteRowLayout row = LayoutAutoCompleteRow(4, 300, "Phase_1", "Phase", "ph", FixedMeasure());
  // The typed text only decides how long the head is; its letters are taken from the name, so "ph"
  // shows as "Ph".
  EXPECT_EQ(row.Head, "Ph");
  EXPECT_EQ(row.Tail, "ase_1");
  EXPECT_EQ(row.HeadX, 4);
  // The tail starts behind the head in bold: 2 x 7 = 14 pixels, plus one pixel between the two,
  // from the left edge at 4.
  EXPECT_EQ(row.TailX, 4 + 14 + 1);
  EXPECT_EQ(row.Tag, "<Phase>");
  const TAutoCompleteRowLayout other = LayoutAutoCompleteRow(0, 300, "InitialPhase_1", "", "ph", FixedMeasure());
  // The name contains the typed text but does not begin with it, as for a fuzzy match, so no part
  // is bold and the whole name is the tail.
  EXPECT_EQ(other.Head, "");
  EXPECT_EQ(other.Tail, "InitialPhase_1");
  EXPECT_EQ(other.Tag, "");  // no information, no brackets
}

}  // namespace
}  // namespace qvx
