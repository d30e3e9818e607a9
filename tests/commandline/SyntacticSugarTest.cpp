#include "ui/commandline/SyntacticSugarHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "commands/OAQvxObservable.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "objects/ObjectAccessors.h"
#include "runtime/AsciiText.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/GroupCommandFixtures.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/StagedFeatures.h"
#include "ui/commandline/TabulateTools.h"
#include "ui/commandline/UserFeatureAccessors.h"
#include "ui/explorer/AggregateList.h"
#include "model/AccessStrategyIP_Model.h"

namespace qvx {
namespace syntactic_sugar_test {

using test::CommandFixture;
using test::Int;
using test::ManyCommandItems;
using test::Obj;
using test::RunCommand;
using test::Set;
using test::Txt;
using test::Values;

QvxPtr<TQvxObject> Helper(const std::string& ATypeName) {
  QvxPtr<TQvxObject> helper = test::ObjectOfTypeName(ATypeName);
  EXPECT_NE(helper, nullptr) << ATypeName;
  return helper;
}

// A list (not owning) of the given objects in the fixture's manager.
QvxPtr<TQvxObservableObjectList> ListOf(CommandFixture& F, std::initializer_list<TQvxObservableObject*> AItems) {
  F.Manager.LockRevert();
  QvxPtr<TQvxObservableObjectList> list = TQvxObservableObjectList::Create(&F.Manager, false);
  for (TQvxObservableObject* item : AItems) list->Add(item);
  F.Manager.UnlockRevert();
  return list;
}

// --- listifier -----------------------------------------------------------------------------------------

TEST(ListifierTest, OffersTheListCommandsWithoutRenameAndSetAndRunsThemOnTheConvertedList) {
  QvxPtr<TQvxObject> listifier = Helper("Listifier");
  ASSERT_NE(listifier, nullptr);
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(listifier.get());
  ASSERT_NE(accessor, nullptr);
  EXPECT_FALSE(accessor->HasCommandByName("rename"));
  EXPECT_FALSE(accessor->HasCommandByName("set"));
  for (const char* name : {"echo", "__dump", "info", "multiply", "apply", "map"})
    EXPECT_TRUE(accessor->HasCommandByName(name)) << name;
  CommandFixture f;
  // "echo" of the list as the list accessor writes it.
  auto listed = RunCommand(listifier.get(), "echo", Values({Obj(f.List.get())}));
  auto direct = RunCommand(f.List.get(), "echo");
  EXPECT_FALSE(listed->HasError()) << listed->AdditionalInfo;
  EXPECT_NE(listed->AdditionalInfo.find("Plate_3"), std::string::npos) << listed->AdditionalInfo;
  // A non-listable first parameter matches no pattern.
  EXPECT_EQ(RunCommand(listifier.get(), "echo", Values({Int(3)}))->ErrorCode, cecZeroPatternMatches);
  EXPECT_FALSE(direct->HasError());
}

TEST(ListifierTest, ApplyRunsTheCommandOncePerDistinctItemAndPrefixesItsLines) {
  QvxPtr<TQvxObject> listifier = Helper("Listifier");
  CommandFixture f;
  test::ScopedCommandFixtureAccessor accessor;
  // Plate_1 twice: run once.
  QvxPtr<TQvxObservableObjectList> list = ListOf(f, {f.Plate(1), f.Plate(1), f.Plate(2)});
  auto output = RunCommand(listifier.get(), "apply", Values({Obj(list.get()), Txt("multiply"), test::Num(2)}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  EXPECT_EQ(output->AdditionalInfo, "Plate_1: Depth = 0\r\nPlate_2: Depth = 0");
  // "map" is the short name; every line of an item's text is prefixed, empty ones dropped.
  auto info = RunCommand(listifier.get(), "map", Values({Obj(list.get()), Txt("info")}));
  EXPECT_EQ(info->AdditionalInfo.rfind("Plate_1: Plate_1\r\nPlate_1:   Commands: ", 0), 0u) << info->AdditionalInfo;
  EXPECT_NE(info->AdditionalInfo.find("\r\nPlate_2: Plate_2\r\n"), std::string::npos);
}

TEST(ListifierTest, ApplyReportsOkForSilentCommandsAndNamesItemsWithoutTheCommand) {
  QvxPtr<TQvxObject> listifier = Helper("Listifier");
  CommandFixture f;
  QvxPtr<TQvxObject> memory = Helper("MemoryHelper");
  f.Manager.LockRevert();
  QvxPtr<TQvxObjectList> mixed = TQvxObjectList::Create(&f.Manager, false);
  mixed->Add(f.Plate(1));
  mixed->Add(memory.get());
  mixed->Add(f.Plate(2));
  f.Manager.UnlockRevert();
  memory->SetName("memoryhelper");
  // "setmetadata" reports nothing on success: "OK"; the memory helper has no such command.
  auto output =
      RunCommand(listifier.get(), "apply", Values({Obj(mixed.get()), Txt("setmetadata"), Txt("key"), Txt("v")}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  EXPECT_EQ(output->AdditionalInfo,
            "Plate_1: OK\r\nCommand \"setmetadata\" not available for object \"memoryhelper\"\r\nPlate_2: OK");
  EXPECT_EQ(RunCommand(f.Plate(2), "getmetadata", Values({Txt("key")}))->AdditionalInfo, "\"v\"");
  // Nothing succeeds: the command could not execute.
  f.Manager.LockRevert();
  QvxPtr<TQvxObjectList> only = TQvxObjectList::Create(&f.Manager, false);
  only->Add(memory.get());
  f.Manager.UnlockRevert();
  auto none = RunCommand(listifier.get(), "apply", Values({Obj(only.get()), Txt("setmetadata"), Txt("k"), Txt("v")}));
  EXPECT_EQ(none->ErrorCode, cecCouldNotExecute);
  // An empty list.
  QvxPtr<TQvxObservableObjectList> empty = ListOf(f, {});
  auto nothing = RunCommand(listifier.get(), "apply", Values({Obj(empty.get()), Txt("echo")}));
  EXPECT_EQ(nothing->ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(nothing->AdditionalInfo, "Cannot run commands on an empty list");
}

TEST(ListifierTest, ApplyOnAListOfListsUsesTheListifiedCommandForItemsThatLackIt) {
  QvxPtr<TQvxObject> listifier = Helper("Listifier");
  CommandFixture f;
  QvxPtr<TQvxObservableObjectList> inner = ListOf(f, {f.Plate(3)});
  inner->SetName("Inner");
  f.Manager.LockRevert();
  QvxPtr<TQvxObjectList> outer = TQvxObjectList::Create(&f.Manager, false);
  outer->Add(inner.get());
  f.Manager.UnlockRevert();
  // "apply" is no command of a list: the listifier's own "apply" runs with the inner list first.
  auto output = RunCommand(listifier.get(), "apply",
                           Values({Obj(outer.get()), Txt("apply"), Txt("setmetadata"), Txt("k"), Txt("w")}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  EXPECT_EQ(output->AdditionalInfo, "Inner: Plate_3: OK");
  EXPECT_EQ(RunCommand(f.Plate(3), "getmetadata", Values({Txt("k")}))->AdditionalInfo, "\"w\"");
}

// --- group information and metadata ------------------------------------------------------------------------

TEST(GroupInfoGetterTest, RunsTheCommandOnEveryObjectOfTheSetWithFeedback) {
  QvxPtr<TQvxObject> getter = Helper("GroupInfoGetter");
  CommandFixture f;
  auto output = RunCommand(getter.get(), "echo", Values({Set({Obj(f.Plate(1)), Obj(f.Soil.get())})}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  EXPECT_NE(output->AdditionalInfo.find("\"Plate_1\""), std::string::npos) << output->AdditionalInfo;
  EXPECT_NE(output->AdditionalInfo.find("\"Soil\""), std::string::npos) << output->AdditionalInfo;
  // An object whose accessor lacks "__dump" (and "info") does not match.
  QvxPtr<TQvxObject> memory = Helper("MemoryHelper");
  EXPECT_EQ(RunCommand(getter.get(), "info", Values({Obj(memory.get())}))->ErrorCode, cecZeroPatternMatches);
  EXPECT_EQ(RunCommand(getter.get(), "info", Values({Obj(f.Plate(2))}))->ErrorCode, cecNoError);
}

TEST(GroupMetadataSetterTest, SetsEachObjectsOwnValueInOneUndoStep) {
  QvxPtr<TQvxObject> setter = Helper("GroupMetadataSetter");
  ASSERT_NE(setter, nullptr);
  CommandFixture f;
  auto output = RunCommand(setter.get(), "smd",
                           Values({Txt("colour"), Obj(f.Plate(1)), Txt("red"), Set({Obj(f.Plate(2)), Txt("blue")})}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  EXPECT_EQ(RunCommand(f.Plate(1), "getmetadata", Values({Txt("colour")}))->AdditionalInfo, "\"red\"");
  EXPECT_EQ(RunCommand(f.Plate(2), "getmetadata", Values({Txt("colour")}))->AdditionalInfo, "\"blue\"");
  // A value that is no text: no pattern.
  EXPECT_EQ(RunCommand(setter.get(), "setmetadata", Values({Txt("k"), Obj(f.Plate(1)), Int(2)}))->ErrorCode,
            cecZeroPatternMatches);
}

// --- one value on several targets ---------------------------------------------------------------------------

// The edit of a property that several selected objects share: "set" on the set
// of their properties, through the interpreter as the project offers the helper.
TEST(GroupSetterTest, SetsEveryTargetInOneUndoStepAndAllOrNothing) {
  CommandFixture f;
  QvxPtr<TQvxObject> setter = Helper("GroupSetter");
  ASSERT_NE(setter, nullptr);
  setter->SetName("groupsetter");
  const std::vector<TObject*> defaults{setter.get()};
  TCommandHistory successful;
  TCommandHistory all;
  TQvxInterpreter interpreter(&f.Manager, defaults, &successful, &all);
  const auto run = [&](const std::string& ALine) {
    std::int32_t position = 0;
    std::string message;
    std::string comments;
    return interpreter.Interpret(ALine, position, message, comments);
  };
  const int undoBefore = f.Manager.UndoCount();
  EXPECT_TRUE(run("set (Plate_1.Count Plate_2.Count) 7"));
  EXPECT_EQ(f.Plate(1)->Count()->GetValue(), 7);
  EXPECT_EQ(f.Plate(2)->Count()->GetValue(), 7);
  EXPECT_EQ(f.Plate(3)->Count()->GetValue(), 0);
  EXPECT_EQ(f.Manager.UndoCount(), undoBefore + 1);
  f.Manager.Undo();
  EXPECT_EQ(f.Plate(1)->Count()->GetValue(), 0);
  EXPECT_EQ(f.Plate(2)->Count()->GetValue(), 0);

  // A target that refuses (read-only) leaves every target as it was and no undo step.
  f.Manager.LockRevert();
  f.Plate(2)->Count()->SetReadOnly(true);
  f.Manager.UnlockRevert();
  const int undoRefused = f.Manager.UndoCount();
  EXPECT_FALSE(run("set (Plate_1.Count Plate_2.Count) 9"));
  EXPECT_EQ(f.Plate(1)->Count()->GetValue(), 0);
  EXPECT_EQ(f.Plate(2)->Count()->GetValue(), 0);
  EXPECT_EQ(f.Manager.UndoCount(), undoRefused);
  // A single object's "set" stays the object's own.
  EXPECT_TRUE(run("set Plate_3.Count 4"));
  EXPECT_EQ(f.Plate(3)->Count()->GetValue(), 4);
}

// An aggregate of two selected objects: its shared property's edit runs "set"
// on both members' properties through the group setter, one undo step for both.
TEST(GroupSetterTest, ASharedEditOfTwoSelectedObjectsAppliesToBothAndUndoesInOneStep) {
  test::AggregateSelections f;
  QvxPtr<TQvxObject> setter = Helper("GroupSetter");
  ASSERT_NE(setter, nullptr);
  const std::vector<TObject*> defaults{setter.get()};
  TCommandHistory successful;
  TCommandHistory all;
  TQvxInterpreter interpreter(&f.Manager, defaults, &successful, &all);
  QvxPtr<TAggregateList> aggregate = TAggregateList::Create(nullptr);
  aggregate->Add(f.Item(1));
  aggregate->Add(f.Item(2));
  TQvxIntrinsicProperty* count = aggregate->GetIntrinsicPropertyByName("Count");
  ASSERT_NE(count, nullptr);
  const int undoBefore = f.Manager.UndoCount();
  EXPECT_TRUE(TASIP_Model::GetASIP_Model_ForIP(count).SetValue(count, TVarRec(7), &interpreter, nullptr));
  EXPECT_EQ(f.Item(1)->Count()->GetValue(), 7);
  EXPECT_EQ(f.Item(2)->Count()->GetValue(), 7);
  EXPECT_EQ(f.Item(3)->Count()->GetValue(), 4);
  EXPECT_EQ(f.Manager.UndoCount(), undoBefore + 1);
  f.Manager.Undo();
  EXPECT_EQ(f.Item(1)->Count()->GetValue(), 4);
  EXPECT_EQ(f.Item(2)->Count()->GetValue(), 4);
  aggregate->Clear();
}

// --- curve points as a list ---------------------------------------------------------------------------------

TEST(CurvePointListTest, PointsChosenBeforeTheCalculationComeFirstNodesAhead) {
  CommandFixture f;
  QvxPtr<test::TFakeCurvePointSelection> points = test::CreateOutsideUndo<test::TFakeCurvePointSelection>(f.Manager);
  points->Points[{TCurvePointType::cptStressPoint, TCurvePointCalcOrigin::cpcoPostCalc}] = {f.Plate(3)};
  points->Points[{TCurvePointType::cptNode, TCurvePointCalcOrigin::cpcoPreCalc}] = {f.Plate(1), f.Plate(2)};
  TObjectToListConverter* converter = TObjectToListConverters::GetConverterFor(points.get());
  ASSERT_NE(dynamic_cast<TOLCCurvePoints*>(converter), nullptr);
  QvxPtr<TQvxObjectList> list = converter->ConvertToNewList(points.get());
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->GetItem(0), f.Plate(1));
  EXPECT_EQ(list->GetItem(1), f.Plate(2));
  EXPECT_EQ(list->GetItem(2), f.Plate(3));
  // The listifier reaches them.
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  EXPECT_EQ(RunCommand(tabulate.get(), "count", Values({Obj(points.get())}))->AdditionalInfo, "3 items");
}

// --- tabulate -------------------------------------------------------------------------------------------------

TEST(TabulateTest, NamedColumnsGiveTheHeaderAndOneLinePerObject) {
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  CommandFixture f;
  f.Plate(1)->Count()->SetValue(7);
  f.Plate(2)->Label()->SetValue("a\tb");
  auto output = RunCommand(tabulate.get(), "tabulate",
                           Values({Obj(f.Plate(1)), Obj(f.Plate(2)), Obj(f.Plate(3)), Txt(" Count  Label Nope ")}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  // Tabs inside values become blanks; a column an object lacks is "N/A".
  EXPECT_EQ(output->AdditionalInfo,
            "Object\tCount\tLabel\tNope\r\n"
            "Plate_1\t7\t\"\"\tN/A\r\n"
            "Plate_2\t0\t\"a b\"\tN/A\r\n"
            "Plate_3\t0\t\"\"\tN/A");
  // "tbl" is the short name; the same objects as one set.
  auto shortName = RunCommand(tabulate.get(), "tbl",
                              Values({Set({Obj(f.Plate(1)), Obj(f.Plate(2)), Obj(f.Plate(3))}), Txt("Count")}));
  EXPECT_EQ(shortName->AdditionalInfo, "Object\tCount\r\nPlate_1\t7\r\nPlate_2\t0\r\nPlate_3\t0");
}

TEST(TabulateTest, WithoutColumnsEveryPublishedPropertyOnceAndAListTabulatesItsItems) {
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  ManyCommandItems many(2);
  auto output = RunCommand(tabulate.get(), "tabulate", Values({Obj(many.List.get())}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  const std::string& text = output->AdditionalInfo;
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Object\tFlag\tCount\tDepth\tLabel\tMode\tRef") << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_NE(text.find("\r\n" + many.Items[1]->GetName() + "\t"), std::string::npos);
}

TEST(TabulateTest, KeyedPairsSpanOneLinePerKey) {
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  test::ScopedKeyedAccessors accessors;
  CommandFixture f;
  QvxPtr<test::TKeyedFixtureItem> item = test::CreateOutsideUndo<test::TKeyedFixtureItem>(f.Manager, "Keyed");
  item->Property<TIPText>("Pairs")->SetValue("x");
  auto output = RunCommand(tabulate.get(), "tabulate", Values({Obj(item.get()), Txt("Pairs Count")}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  // The count has only the empty key, which the keyed lines take in its place.
  EXPECT_EQ(output->AdditionalInfo, "Object\tPairs\tCount\r\nKeyed\r\n  A:\tx\t0\r\n  B:\txx\t0");
  // A property whose accessor is no property accessor fails the command.
  auto odd = RunCommand(tabulate.get(), "tabulate", Values({Obj(item.get()), Txt("Odd")}));
  EXPECT_TRUE(odd->HasError());
  EXPECT_EQ(odd->AdditionalInfo.rfind("Unexpected accessor class for property \"Odd\"", 0), 0u) << odd->AdditionalInfo;
}

TEST(TabulateTest, ObjectsOfDifferentKindsAreRefused) {
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  CommandFixture f;
  auto output = RunCommand(tabulate.get(), "tabulate", Values({Obj(f.Soil.get()), Obj(f.Plate(1))}));
  EXPECT_EQ(output->AdditionalInfo, "Cannot tabulate objects of different types.");
  EXPECT_FALSE(output->HasError());
  auto predicted = RunCommand(tabulate.get(), "tabulate", Values({Obj(f.Soil.get()), Obj(f.Plate(1))}), true);
  EXPECT_TRUE(predicted->HasError());
  auto filtered = RunCommand(tabulate.get(), "filter", Values({Obj(f.Soil.get()), Obj(f.Plate(1))}));
  EXPECT_EQ(filtered->AdditionalInfo, "Cannot filter objects of different types.");
  EXPECT_EQ(filtered->ResultObjectsCount(), 0);
}

TEST(TabulateTest, FilterByPositionLengthAndExpressionAndCount) {
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  ManyCommandItems many(6);
  for (int i = 0; i < 6; ++i) {
    many.Items[static_cast<std::size_t>(i)]->SetName("I" + std::to_string(i));
    many.Items[static_cast<std::size_t>(i)]->Count()->SetValue(i);
  }
  TQvxObservableObjectList* list = many.List.get();
  struct TCase {
    std::vector<std::int32_t> Position;
    std::string Expected;
  };
  for (const TCase& c : {TCase{{5, 3}, "(I5)"}, TCase{{-2}, "(I0)"}, TCase{{1, 2}, "(I1 I2)"}, TCase{{9}, "()"}}) {
    auto parameters = Values({Obj(list)});
    for (std::int32_t value : c.Position) parameters->Add(Int(value));
    auto output = RunCommand(tabulate.get(), "fi", std::move(parameters));
    EXPECT_EQ(output->AdditionalInfo, c.Expected) << c.Position.front();
  }
  auto byFilter = RunCommand(tabulate.get(), "filter", Values({Obj(list), Txt("Count > 3")}));
  EXPECT_EQ(byFilter->AdditionalInfo, "(I4 I5)");
  EXPECT_EQ(byFilter->ResultObjectsCount(), 2);
  EXPECT_EQ(RunCommand(tabulate.get(), "count", Values({Obj(list)}))->AdditionalInfo, "6 items");
  EXPECT_EQ(RunCommand(tabulate.get(), "count", Values({Obj(list), Txt("Count > 100")}))->AdditionalInfo, "0 items");
  // "tabulate" with a condition.
  auto table = RunCommand(tabulate.get(), "tabulate", Values({Obj(list), Txt("Count"), Txt("Count < 2")}));
  EXPECT_EQ(table->AdditionalInfo, "Object\tCount\r\nI0\t0\r\nI1\t1");
  // No objects left: the empty table.
  auto none = RunCommand(tabulate.get(), "tabulate", Values({Obj(list), Txt("Count"), Txt("Count > 100")}));
  EXPECT_EQ(none->AdditionalInfo, "<<none>>");
}

TEST(TabulateTest, StagedFeaturesGetOneLinePerPhaseReadWithoutMakingValues) {
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  test::StagedModel model;
  TQvxNonInitialPhase* p1 = model.Tree.Add(model.Tree.Initial);
  TQvxNonInitialPhase* p2 = model.Tree.Add(p1);
  auto* plate = model.AddFeature<test::TTestPlate>(model.AddObject());
  plate->SetThickness(0.4);
  model.Manager()->LockRevert();
  TStagedUserFeature* staged = model.AddStaged(plate);
  model.Manager()->UnlockRevert();
  test::SetStaged<TIPDouble>(staged, model.Tree.Initial, "Thickness", 0.4);
  test::SetStaged<TIPDouble>(staged, p1, "Thickness", 0.7);
  model.Manager()->LockRevert();
  QvxPtr<TQvxObservableObjectList> list = TQvxObservableObjectList::Create(model.Manager(), false);
  list->Add(staged);
  model.Manager()->UnlockRevert();
  const std::string initial = model.Tree.Initial->Name();

  // The staged listable matches "tabulate" with columns and with conditions.
  auto output = RunCommand(tabulate.get(), "tabulate", Values({Obj(list.get()), Txt("Thickness Nope")}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  // p2 has no values of its own: it shows those it inherits from p1.
  EXPECT_EQ(output->AdditionalInfo, test::LocalizedNumbers("Object\tThickness\tNope\r\n" + staged->GetName() +
                                                           "\r\n  " + initial + ":\t0.4000\tN/A\r\n  " + p1->Name() +
                                                           ":\t0.7000\tN/A\r\n  " + p2->Name() + ":\t0.7000\tN/A"));
  EXPECT_EQ(staged->SIPsStateInPhaseList()->GetByPhase_Read(p2), nullptr);  // nothing was made for p2
  // Without columns: the published properties of the feature's values.
  auto all = RunCommand(tabulate.get(), "tabulate", Values({Obj(list.get())}));
  EXPECT_FALSE(all->HasError()) << all->AdditionalInfo;
  const std::string& header = all->AdditionalInfo.substr(0, all->AdditionalInfo.find("\r\n"));
  EXPECT_NE(header.find("\tThickness"), std::string::npos) << header;
  auto filtered = RunCommand(tabulate.get(), "tabulate", Values({Obj(list.get()), Txt("Thickness"), Txt("Name = x")}));
  EXPECT_EQ(filtered->AdditionalInfo, "<<none>>");
}

TEST(TabulateTest, KeepsTheGenericCommandsButRenameAndSet) {
  QvxPtr<TQvxObject> tabulate = Helper("TabulateHelper");
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(tabulate.get());
  ASSERT_NE(accessor, nullptr);
  for (const char* name : {"echo", "info", "tabulate", "tbl", "filter", "fi", "count"})
    EXPECT_TRUE(accessor->HasCommandByName(name)) << name;
  EXPECT_FALSE(accessor->HasCommandByName("rename"));
  EXPECT_FALSE(accessor->HasCommandByName("set"));
}

// --- through the interpreter, as a project offers the helpers -------------------------------------------------

TEST(SyntacticSugarInterpreterTest, TypedLinesReachTheHelpersAsDefaultObjects) {
  CommandFixture f;
  std::vector<QvxPtr<TQvxObject>> helpers;
  for (const char* typeName :
       {"Listifier", "GroupInfoGetter", "GroupMetadataSetter", "TabulateHelper", "GroupSetter"}) {
    helpers.push_back(Helper(typeName));
    helpers.back()->SetName(AsciiLowerCase(typeName));
  }
  const std::vector<TObject*> defaults{helpers[0].get(), helpers[1].get(), helpers[2].get(), helpers[3].get(),
                                       helpers[4].get()};
  TCommandHistory successful;
  TCommandHistory all;
  TQvxInterpreter interpreter(&f.Manager, defaults, &successful, &all);
  struct TCase {
    std::string Line;
    std::string Answer;
  };
  for (const TCase& c :
       {TCase{"count Plates", "3 items"}, TCase{"count tabulatehelper Plates", "3 items"},
        TCase{"fi List 1 2", "(Plate_1 Plate_2)"},
        TCase{"tbl (Plate_1 Plate_2) \"Count\"", "Object\tCount\r\nPlate_1\t0\r\nPlate_2\t0"},
        TCase{"map List \"setmetadata\" \"k\" \"v\"", "Soil: OK\r\nPlate_1: OK\r\nPlate_2: OK\r\nPlate_3: OK"},
        TCase{"smd groupmetadatasetter \"colour\" Plate_1 \"red\" Plate_2 \"blue\"", ""},
        TCase{"getmetadata Plate_2 \"colour\"", "\"blue\""}, TCase{"set (Plate_1.Count Plate_3.Count) 2", ""},
        TCase{"tbl (Plate_1 Plate_3) \"Count\"", "Object\tCount\r\nPlate_1\t2\r\nPlate_3\t2"}}) {
    std::int32_t position = 0;
    std::string message;
    std::string comments;
    EXPECT_TRUE(interpreter.Interpret(c.Line, position, message, comments)) << c.Line << ": " << message;
    EXPECT_EQ(message, c.Answer) << c.Line;
  }
}

// --- user features ---------------------------------------------------------------------------------------------

struct FeatureFixture {
  CommandFixture F;
  TQvxUserFeature* Outer = nullptr;
  TQvxUserFeature* Shown = nullptr;
  TQvxUserFeature* Hidden = nullptr;

  FeatureFixture() {
    // The program's feature classes are known by type name; so are these.
    TQvxObjectClassRegistry::RegisterClassIfAbsent(&test::TFixtureFeature::StaticClassType());
    TQvxObjectClassRegistry::RegisterClassIfAbsent(&test::TFixtureSubFeature::StaticClassType());
    F.Manager.LockRevert();
    F.Plate(1)->AddFeatureOfType(&test::TFixtureFeature::StaticClassType(), Outer);
    Outer->AddFeatureOfType(&test::TFixtureFeature::StaticClassType(), Shown);
    Outer->AddFeatureOfType(&test::TFixtureSubFeature::StaticClassType(), Hidden);
    Shown->SetName("Shown");
    Hidden->SetName("Hidden");
    F.Manager.UnlockRevert();
  }
};

TEST(UserFeatureAccessorTest, VisibilityManagersHideFeaturesFromSubgroupsAndEchoButNotFromDump) {
  FeatureFixture x;
  auto* accessor = dynamic_cast<TOAQvxUserFeature*>(TObjectAccessors::GetAccessorFor(x.Outer));
  ASSERT_NE(accessor, nullptr);
  // No manager: every feature is a subgroup.
  ASSERT_EQ(accessor->VisibilityManagerCount(), 0);
  EXPECT_EQ(accessor->SubgroupCount(x.Outer), 2);
  accessor->AddVisibilityManager(std::make_unique<test::TNamedVisibilityManager>(std::set<std::string>{}));
  accessor->AddVisibilityManager(std::make_unique<test::TNamedVisibilityManager>(std::set<std::string>{"Hidden"}));
  EXPECT_EQ(accessor->SubgroupCount(x.Outer), 1);
  EXPECT_EQ(accessor->Subgroup(x.Outer, 0), x.Shown);
  const std::string echo = RunCommand(x.Outer, "echo")->AdditionalInfo;
  const std::string dump = RunCommand(x.Outer, "__dump")->AdditionalInfo;
  EXPECT_NE(echo.find("\"Shown\""), std::string::npos) << echo;
  EXPECT_EQ(echo.find("\"Hidden\""), std::string::npos) << echo;
  EXPECT_NE(echo.find("Features: 1"), std::string::npos) << echo;
  EXPECT_NE(dump.find("\"Hidden\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("Features: 2"), std::string::npos) << dump;
  // The managers live with the registered accessor: take it back to a clean one.
  UnregisterUserFeatureAccessor();
  RegisterUserFeatureAccessor();
}

TEST(UserFeatureAccessorTest, AFeatureIsNamedAfterItsParentAndSaysWhatItIsOn) {
  FeatureFixture x;
  const TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(x.Outer);
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(accessor->GetCommandsCompatibleObjectName(x.Outer), "Plate_1.FixtureFeature");
  const std::string shallow = accessor->ObjectToText(x.Outer, odlShallow, 0);
  EXPECT_EQ(shallow.substr(shallow.size() - 11), " on Plate_1") << shallow;
  EXPECT_EQ(TObjectAccessors::GetAccessorFor(x.Hidden)->GetCommandsCompatibleObjectName(x.Hidden),
            "Plate_1.FixtureFeature.FixtureSubFeature");
  // Without a parent: its own name, no suffix.
  QvxPtr<test::TFixtureFeature> loose = test::CreateOutsideUndo<test::TFixtureFeature>(x.F.Manager, "Loose");
  EXPECT_EQ(accessor->GetCommandsCompatibleObjectName(loose.get()), "Loose");
  EXPECT_EQ(accessor->ObjectToText(loose.get(), odlShallow, 0).find(" on "), std::string::npos);
}

}  // namespace syntactic_sugar_test
}  // namespace qvx
