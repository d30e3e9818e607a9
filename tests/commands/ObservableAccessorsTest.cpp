/*
 * Exercises the accessors of observable objects and of lists of them: the commands they answer,
 * the listing of properties under a mask, metadata kept as JSON text, and recursive command
 * execution. Commands run through RunCommand on the fixture's Soil item and are judged by error
 * code, message or exception, and by the state they leave. Accessor() looks the accessor up again
 * at each call, while the fixture holds its scoped helpers for the length of a test. The metadata
 * tests compare the raw text, because key order and the keeping of refused text show only there.
 */
#include "commands/OAQvxObservable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/CommandFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ObservableAccessorsScope.h"
#include "tests/support/PropertyCommandFakes.h"

namespace qvx {
namespace observable_accessors_test {

using namespace test;

// Destruction runs in reverse order: the observable accessors go first, then the fakes, then the
// fixture with its objects.
struct ObservableAccessorsTest : ::testing::Test {
  CommandFixture F;
  ScopedPropertyCommandFakes Fakes;
  ScopedObservableAccessors Observable;
  TCommandFixtureItem* Soil() const { return F.Soil.get(); }
  // Gives null when the accessor found is of another type. The first test asserts that it is not;
  // the others use the result directly.
  TOAQvxObservableObject* Accessor() const {
    return dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(F.Soil.get()));
  }
};

TEST_F(ObservableAccessorsTest, ObservableObjectsAnswerTheirOwnCommandsAfterTheInheritedOnes) {
  ASSERT_NE(Accessor(), nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < Accessor()->CommandCount(); ++i) names.push_back(Accessor()->GetCommand(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"echo", "__dump", "commands", "rename", "set", "multiply", "info",
                                             "__observers", "setproperties", "getmetadata", "setmetadata"}));
  // The expected number is read from the object, so the test does not depend on how many observers
  // the fixture attaches.
  EXPECT_EQ(RunCommand(Soil(), "__observers")->AdditionalInfo,
            "Soil: " + std::to_string(Soil()->ObserverCount()) + " observers");
  const std::string info = RunCommand(Soil(), "info")->AdditionalInfo;
  EXPECT_NE(info.find("\r\n  Attributes: Name, "), std::string::npos) << info;
  // Searched apart from the line's start, so other attributes may stand between Name and this run.
  EXPECT_NE(info.find("Depth, Label, Mode, Ref"), std::string::npos) << info;
}

TEST_F(ObservableAccessorsTest, EchoShowsPublishedPropertiesByTheirShortNames) {
  Soil()->Depth()->SetValue(2.5);
  const std::string text = RunCommand(Soil(), "echo")->AdditionalInfo;
  EXPECT_NE(text.find("\r\n  Depth: 2.5"), std::string::npos) << text;
  // The echo of the whole item must not repeat the owner's name; it belongs only to the echo of a
  // property by itself, as below.
  EXPECT_EQ(text.find("Soil.Depth"), std::string::npos) << text;
  EXPECT_EQ(RunCommand(Soil()->Depth(), "echo")->AdditionalInfo, "Soil.Depth: 2.5");
}

TEST_F(ObservableAccessorsTest, SetPropertiesRunsAsACommandAndFailsWithoutChanges) {
  auto output = RunCommand(Soil(), "setproperties", Values({Txt("Depth"), Num(1.5), Txt("Count"), Int(2)}));
  EXPECT_EQ(output->ErrorCode, cecNoError) << output->AdditionalInfo;
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 1.5);
  EXPECT_EQ(Soil()->Count()->GetValue(), 2);

  // The second Depth makes the whole list fail before the first is applied: the value stays 1.5
  // and becomes neither 3 nor 4.
  auto twice = RunCommand(Soil(), "setproperties", Values({Txt("Depth"), Num(3), Txt("Depth"), Num(4)}));
  EXPECT_EQ(twice->AdditionalInfo, "Cannot set a property more than once: Depth");
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 1.5);
}

TEST_F(ObservableAccessorsTest, MetadataIsReadAndWrittenByKey) {
  // An item without metadata answers like one that lacks the key: a quoted empty text and no
  // error.
  EXPECT_EQ(RunCommand(Soil(), "getmetadata", Values({Txt("a")}))->AdditionalInfo, "\"\"");
  // Setting b before a lets the check below tell insertion order from alphabetical order.
  EXPECT_EQ(RunCommand(Soil(), "setmetadata", Values({Txt("b"), Txt("y")}))->ErrorCode, cecNoError);
  EXPECT_EQ(RunCommand(Soil(), "setmetadata", Values({Txt("a"), Txt("x")}))->ErrorCode, cecNoError);
  EXPECT_EQ(Soil()->GetMetadata(), R"({"b":"y","a":"x"})") << "keys keep their order";
  EXPECT_EQ(RunCommand(Soil(), "getmetadata", Values({Txt("a")}))->AdditionalInfo, "\"x\"");
  EXPECT_EQ(RunCommand(Soil(), "getmetadata", Values({Txt("zz")}))->AdditionalInfo, "\"\"");
  // An empty value deletes the key.
  RunCommand(Soil(), "setmetadata", Values({Txt("b"), Txt("")}));
  EXPECT_EQ(Soil()->GetMetadata(), R"({"a":"x"})");
  // Prediction changes nothing.
  RunCommand(Soil(), "setmetadata", Values({Txt("c"), Txt("z")}), true);
  EXPECT_EQ(Soil()->GetMetadata(), R"({"a":"x"})");
}

TEST_F(ObservableAccessorsTest, MetadataThatIsNoJsonObjectIsRefusedAndKept) {
  // The text is valid JSON but an array, so it has no keys. Both commands throw instead of
  // returning an error code, and setmetadata must not replace the text with a new object.
  Soil()->Property<TIPText>("Metadata")->SetValue("[1, 2]");
  EXPECT_THROW(RunCommand(Soil(), "getmetadata", Values({Txt("a")})), Exception);
  EXPECT_THROW(RunCommand(Soil(), "setmetadata", Values({Txt("a"), Txt("x")})), Exception);
  EXPECT_EQ(Soil()->Property<TIPText>("Metadata")->GetValue(), "[1, 2]");
}

// Values nested as deep as the limit read and write back; deeper ones (a project
// file's crafted text of 80,000 objects or 128,000 arrays) are refused and kept.
TEST_F(ObservableAccessorsTest, MetadataNestedBeyondTheLimitIsRefusedAndKept) {
  // Wraps the inner text ACount times: "[", "1", "]" and 2 give [[1]].
  auto nested = [](const std::string& AOpen, const std::string& AInner, const std::string& AClose, int ACount) {
    std::string text;
    for (int i = 0; i < ACount; ++i) text += AOpen;
    text += AInner;
    for (int i = 0; i < ACount; ++i) text += AClose;
    return text;
  };
  // The object that holds the keys is one level.
  const std::string atLimit = R"({"a":"x","deep":)" + nested("[", "1", "]", kMaxMetadataDepth - 1) + "}";
  // The outer object and kMaxMetadataDepth - 1 arrays make exactly kMaxMetadataDepth levels, the
  // deepest text still accepted.
  Soil()->SetMetadata(atLimit);
  // A value that is not a string comes back as its JSON text, put in quotes like any other answer.
  EXPECT_EQ(RunCommand(Soil(), "getmetadata", Values({Txt("deep")}))->AdditionalInfo,
            "\"" + nested("[", "1", "]", kMaxMetadataDepth - 1) + "\"");
  EXPECT_EQ(RunCommand(Soil(), "setmetadata", Values({Txt("b"), Txt("y")}))->ErrorCode, cecNoError);
  // The expected text drops the closing brace, appends the new pair and closes again, so the deep
  // value has to be written back unchanged.
  EXPECT_EQ(Soil()->GetMetadata(), atLimit.substr(0, atLimit.size() - 1) + R"(,"b":"y"})");

  const std::string refused =
      "Could not parse Metadata (nested deeper than " + std::to_string(kMaxMetadataDepth) + " levels)";
  // The first case is one level too deep: the object plus kMaxMetadataDepth arrays. The others go
  // far beyond, once with objects and once with arrays that hold nothing, so both kinds of nesting
  // have to be counted.
  const std::string cases[] = {
      R"({"a":"x","deep":)" + nested("[", "1", "]", kMaxMetadataDepth) + "}",
      nested(R"({"a":)", "1", "}", 80000),
      R"({"a":"x","deep":)" + nested("[", "", "]", 128000) + "}",
  };
  for (const std::string& text : cases) {
    // Only the first 40 characters go into the trace, since the second text alone has 80000 * 6 +
    // 1 = 480001.
    SCOPED_TRACE(text.substr(0, 40));
    // Storing the text does not fail; the limit applies when a command parses it.
    Soil()->SetMetadata(text);
    EXPECT_EQ(MessageOf([&] { RunCommand(Soil(), "getmetadata", Values({Txt("deep")})); }), refused);
    EXPECT_EQ(MessageOf([&] { RunCommand(Soil(), "setmetadata", Values({Txt("b"), Txt("y")})); }), refused);
    EXPECT_EQ(Soil()->GetMetadata(), text);
  }
}

// Metadata of many keys reads and writes in order, the last of a repeated key winning.
TEST_F(ObservableAccessorsTest, MetadataOfManyKeysKeepsTheirOrder) {
  constexpr int keys = 1000;
  std::string text = "{";
  // Builds "k0":0,"k1":1 and so on, with a comma before each pair but the first.
  for (int i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += R"(,"k7":"last"})";
  Soil()->SetMetadata(text);
  EXPECT_EQ(RunCommand(Soil(), "getmetadata", Values({Txt("k999")}))->AdditionalInfo, "\"999\"");
  EXPECT_EQ(RunCommand(Soil(), "getmetadata", Values({Txt("k7")}))->AdditionalInfo, "\"last\"");
  // Removing the first key and adding a new one touches both ends of the order, which the slices
  // below check.
  RunCommand(Soil(), "setmetadata", Values({Txt("k0"), Txt("")}));
  RunCommand(Soil(), "setmetadata", Values({Txt("new"), Txt("v")}));
  const std::string stored = Soil()->GetMetadata();
  // The slice lengths, 20 here and 21 at the end, are those of the expected texts and must change
  // with them.
  EXPECT_EQ(stored.substr(0, 20), R"({"k1":1,"k2":2,"k3":)");
  // The repeated k7 takes its last value but keeps its first place, between k6 and k8.
  EXPECT_NE(stored.find(R"("k6":6,"k7":"last","k8":8)"), std::string::npos);
  EXPECT_EQ(stored.substr(stored.size() - 21), R"("k999":999,"new":"v"})");
}

TEST_F(ObservableAccessorsTest, MultiplyByNamesScalesOnlyTheKnownWritableProperties) {
  Soil()->Depth()->SetValue(2.0);
  auto unknown = RunCommand(Soil(), "multiply", Values({Txt("Nope"), Num(3)}));
  EXPECT_EQ(unknown->ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(unknown->AdditionalInfo, "Unknown property: Nope");

  // An unknown name is passed over as long as a known one stands beside it; alone, as above, it is
  // an error. Depth becomes 2.0 * 3 = 6.0.
  EXPECT_EQ(RunCommand(Soil(), "multiply", Values({Txt("Nope"), Txt("Depth"), Num(3)}))->ErrorCode, cecNoError);
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 6.0);

  Soil()->Depth()->SetReadOnly(true);
  auto readOnly = RunCommand(Soil(), "multiply", Values({Txt("Depth"), Num(3)}));
  EXPECT_EQ(readOnly->ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(readOnly->AdditionalInfo, "Cannot multiply this property.");
  EXPECT_DOUBLE_EQ(Soil()->Depth()->GetValue(), 6.0);
}

// Reads with a mask in any order give what counting from the first gives, also
// when a property stops being published between two reads in order.
TEST_F(ObservableAccessorsTest, PropertiesReadWithAMaskInAnyOrderAreThoseOfACountFromTheFirst) {
  // The mask names what to leave out: a property whose configuration contains one of its flags is
  // skipped and takes no index.
  const TQvxIntrinsicPropertyConfig unpublished{ipkNotPublished};
  // Builds the reference list by a plain walk from the first property, without the accessor under
  // test.
  auto published = [&] {
    std::vector<TQvxIntrinsicProperty*> list;
    for (int i = 0; i < Soil()->GetIntrinsicPropertiesCount(); ++i)
      if (!Soil()->GetIntrinsicProperty(i)->GetConfiguration().Contains(ipkNotPublished))
        list.push_back(Soil()->GetIntrinsicProperty(i));
    return list;
  };
  auto read = [&](int AIndex) { return Accessor()->IntrinsicProperty(Soil(), AIndex, unpublished); };
  const std::vector<TQvxIntrinsicProperty*> before = published();
  const int n = static_cast<int>(before.size());
  // The orders below use the indexes 0 to 3, so at least four published properties are needed.
  ASSERT_GT(n, 3);
  // Forward, backward and mixed reads, then the last index n - 1 followed by n, one past the end,
  // which has to give null.
  const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 2, 1, 3, 0}, {1, n - 1, n, 0}};
  for (const auto& order : orders)
    for (int index : order) EXPECT_EQ(read(index), index < n ? before[static_cast<std::size_t>(index)] : nullptr);
  const auto label = std::find(before.begin(), before.end(), Soil()->Label());
  ASSERT_NE(label, before.end());
  const int at = static_cast<int>(label - before.begin());
  // Label must not be the last one, so that a follower moves into its place once it is
  // unpublished.
  ASSERT_LT(at, n - 1);
  // Reading in order up to Label leaves an accessor that remembers its last position with one that
  // the next change makes outdated.
  for (int i = 0; i <= at; ++i) EXPECT_EQ(read(i), before[static_cast<std::size_t>(i)]);
  Soil()->Label()->SetIsPublished(false);
  const std::vector<TQvxIntrinsicProperty*> after = published();
  // For example, with n = 5 and Label at index 2, four properties remain: index 3 must now give
  // the former index 4, and index 2 the former index 3. When Label was next to last, at + 1 lies
  // past the end and gives null.
  EXPECT_EQ(read(at + 1), at + 1 < n - 1 ? after[static_cast<std::size_t>(at + 1)] : nullptr);
  EXPECT_EQ(read(at), after[static_cast<std::size_t>(at)]);
}

TEST_F(ObservableAccessorsTest, PropertyCountWithAMaskAndSubgroupsOfLists) {
  const TQvxIntrinsicPropertyConfig unpublished{ipkNotPublished};
  // An empty mask leaves nothing out, so this count stays the same when Label is unpublished
  // below.
  const int all = Accessor()->IntrinsicPropertyCount(Soil(), {});
  const int published = Accessor()->IntrinsicPropertyCount(Soil(), unpublished);
  ASSERT_LT(published, all) << "the fixture has unpublished properties";
  Soil()->Label()->SetIsPublished(false);
  EXPECT_EQ(Accessor()->IntrinsicPropertyCount(Soil(), unpublished), published - 1);
  EXPECT_EQ(Accessor()->IntrinsicPropertyCount(Soil(), {}), all);
  // One property fewer makes published - 2 the last valid index, and the old last index gives
  // null.
  EXPECT_EQ(Accessor()->IntrinsicProperty(Soil(), published - 1, unpublished), nullptr);
  EXPECT_EQ(Accessor()->IntrinsicProperty(Soil(), published - 2, unpublished), Soil()->Ref());

  ManyCommandItems many(2);
  auto* listAccessor = dynamic_cast<TOAQvxObservableObjectList*>(TObjectAccessors::GetAccessorFor(many.List.get()));
  ASSERT_NE(listAccessor, nullptr);
  EXPECT_EQ(listAccessor->SubgroupCount(many.List.get()), 2);
  EXPECT_EQ(listAccessor->Subgroup(many.List.get(), 1), many.Items[1].get());
  // Indexes just outside both ends, -1 and the count 2, give null.
  EXPECT_EQ(listAccessor->Subgroup(many.List.get(), -1), nullptr);
  EXPECT_EQ(listAccessor->Subgroup(many.List.get(), 2), nullptr);
}

TEST_F(ObservableAccessorsTest, ExecuteObjectCommandRecursiveCountsTheObjectsThatAcceptTheCommand) {
  std::vector<TObject*> targets;
  struct Recorder {
    std::vector<TObject*>* Targets;
    void OnExecute(TQvxCommand*, TObject* ATarget, TCommandParameterList*) { Targets->push_back(ATarget); }
  } recorder{&targets};
  // The event is bound to the address of the recorder, which in turn points to targets; both are
  // locals that outlive the calls below.
  const TCommandExecuteEvent event(&recorder, &Recorder::OnExecute);
  EXPECT_EQ(Accessor()->ExecuteObjectCommandRecursive("set", F.Plate(1), F.Plate(1), nullptr, event), 0)
      << "the object itself";
  EXPECT_EQ(Accessor()->ExecuteObjectCommandRecursive("set", F.Plate(1), F.Plate(2), nullptr, event), 0)
      << "a target of the dropped object's class";
  EXPECT_TRUE(targets.empty());

  // An item takes the properties of a plate (a descendant): accepted at the
  // top, so its references are not visited.
  Soil()->Ref()->SetValue(F.Plate(2));
  EXPECT_EQ(Accessor()->ExecuteObjectCommandRecursive("set", Soil(), F.Plate(1), nullptr, event), 1);
  // The two refused calls recorded nothing, so the list holds exactly the one accepted object, in
  // line with the returned count of 1.
  EXPECT_EQ(targets, (std::vector<TObject*>{Soil()}));
  // A command nobody accepts (a context makes two parameters) is counted nowhere.
  EXPECT_EQ(Accessor()->ExecuteObjectCommandRecursive("set", Soil(), F.Plate(1), F.Plate(3), event), 0);
}

}  // namespace observable_accessors_test
}  // namespace qvx
