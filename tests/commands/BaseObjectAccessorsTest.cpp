#include "commands/OAQvxBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/OAQvxObservable.h"
#include "objects/QvxObjectList.h"
#include "tests/support/CommandFixtures.h"

namespace qvx {
namespace base_object_accessors_test {

using namespace test;

std::vector<std::string> CommandNames(const TBaseObjectAccessor* AAccessor) {
  std::vector<std::string> names;
  for (int i = 0; i < AAccessor->CommandCount(); ++i) names.push_back(AAccessor->GetCommand(i)->Name());
  return names;
}

struct BaseObjectAccessorsTest : ::testing::Test {
  CommandFixture F;
  // Plain objects, for the commands of the base accessors.
  PlainCommandFixture P;
  TBaseObjectAccessor* ObjectAccessor() const { return TObjectAccessors::GetAccessorFor(P.Soil.get()); }
};

TEST_F(BaseObjectAccessorsTest, ObjectsAndListsFindTheirAccessorsWithTheirCommandsInOrder) {
  TBaseObjectAccessor* object = ObjectAccessor();
  TBaseObjectAccessor* list = TObjectAccessors::GetAccessorFor(P.List.get());
  ASSERT_NE(object, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(&object->ClassType(), &TOAQvxObject::StaticClassType());
  EXPECT_EQ(&list->ClassType(), &TOAQvxObjectList::StaticClassType()) << "the most specific accessor wins";
  EXPECT_EQ(object->GetTypeName(), "QvxObjectAccessor");
  EXPECT_EQ(list->GetTypeName(), "QvxObjectListAccessor");
  EXPECT_EQ(CommandNames(object),
            (std::vector<std::string>{"echo", "__dump", "commands", "rename", "set", "multiply", "info"}));
  EXPECT_EQ(CommandNames(list), (std::vector<std::string>{"echo", "__dump", "commands", "rename", "multiply", "info"}));

  const auto* custom =
      TObjectAccessors::GetContainer().GetAssociationByClass(&TCustomObjectAccessor::StaticClassType());
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->GetSupportLevel(&TQvxObject::StaticClassType()), -1) << "the base accessor is never chosen";
  EXPECT_EQ(CommandNames(static_cast<const TBaseObjectAccessor*>(custom)),
            (std::vector<std::string>{"echo", "__dump", "commands"}));
  EXPECT_EQ(object->GetSupportLevel(&TPlainFixturePlate::StaticClassType()),
            TPlainFixturePlate::StaticClassType().InheritanceDistance(TQvxObject::StaticClassType()));
  EXPECT_EQ(list->GetSupportLevel(&TQvxObject::StaticClassType()), -1);
}

// Commands that count how many of them are alive.
struct CountedCommand : TCommandExternal {
  static inline int Alive = 0;
  explicit CountedCommand(const std::string& AName) : TCommandExternal(AName, "", "") { ++Alive; }
  ~CountedCommand() override { --Alive; }
};

std::unique_ptr<TQvxCommandList> CountedList(std::initializer_list<const char*> ANames) {
  auto list = std::make_unique<TQvxCommandList>(false);
  for (const char* name : ANames) list->Add(new CountedCommand(name));
  return list;
}

TEST(MergeCommandListsTest, ARedefinedCommandKeepsItsInheritedPlaceAndEveryCommandIsFreedOnce) {
  {
    auto inherited = CountedList({"a", "b", "c"});
    TQvxCommand* ownB = nullptr;
    auto own = CountedList({"x", "b"});
    ownB = own->GetItem(1);
    auto merged = MergeCommandLists(std::move(inherited), std::move(own));
    ASSERT_EQ(merged->Count(), 4);
    EXPECT_EQ(merged->GetItem(0)->Name(), "a");
    EXPECT_EQ(merged->GetItem(1), ownB);
    EXPECT_EQ(merged->GetItem(2)->Name(), "c");
    EXPECT_EQ(merged->GetItem(3)->Name(), "x");
    EXPECT_FALSE(merged->OwnsObjects());
    EXPECT_EQ(CountedCommand::Alive, 4) << "the replaced inherited command is freed";
    merged->SetOwnsObjects(true);
  }
  EXPECT_EQ(CountedCommand::Alive, 0);

  // A clash (an own command answering to an inherited short name) frees all.
  auto inherited = std::make_unique<TQvxCommandList>(false);
  inherited->Add(new CountedCommand("a"));
  auto* shortNamed = new TCommandExternal("long", "", "z");
  inherited->Add(shortNamed);
  EXPECT_THROW(MergeCommandLists(std::move(inherited), CountedList({"z"})), ECommandError);
  EXPECT_EQ(CountedCommand::Alive, 0);
}

TEST_F(BaseObjectAccessorsTest, EchoAndDumpShowTheObjectAndListsTheirNumberedItems) {
  EXPECT_EQ(RunCommand(P.Soil.get(), "echo")->AdditionalInfo, "PlainFixtureItem named \"Soil\"");
  EXPECT_EQ(RunCommand(P.Soil.get(), "__dump")->AdditionalInfo,
            "PlainFixtureItem named \"Soil\", UID=" + P.Soil->UniqueID().AsText() + ", IsFreed=False");

  P.Manager.LockRevert();
  auto plates = TQvxObjectList::Create(&P.Manager, false);
  plates->SetName("Three");
  for (int i = 1; i <= 3; ++i) plates->Add(P.Plate(i));
  P.Manager.UnlockRevert();
  EXPECT_EQ(RunCommand(plates.get(), "echo")->AdditionalInfo,
            "QvxObjectList named \"Three\"\r\n"
            "  Count: 3\r\n"
            "  0/-3. PlainFixturePlate named \"Plate_1\"\r\n"
            "  1/-2. PlainFixturePlate named \"Plate_2\"\r\n"
            "  2/-1. PlainFixturePlate named \"Plate_3\"");
  const std::string dump = RunCommand(plates.get(), "__dump")->AdditionalInfo;
  EXPECT_NE(dump.find("IsFreed=False\r\n  Owns objects: False\r\n  Count: 3\r\n  0/-3. PlainFixturePlate named "
                      "\"Plate_1\"\r\n"),
            std::string::npos)
      << dump;
  // Nested depth indents the list body one level deeper.
  const auto* accessor = TObjectAccessors::GetAccessorFor(plates.get());
  EXPECT_TRUE(accessor->ObjectToText(plates.get(), odlShallow, 1)
                  .starts_with("  QvxObjectList named \"Three\"\r\n    Count: 3"));
}

TEST_F(BaseObjectAccessorsTest, CommandsListsPatternsAndFiltersByNameOrShortName) {
  const std::string all = RunCommand(P.Soil.get(), "commands")->AdditionalInfo;
  EXPECT_EQ(all,
            "echo\r\n  <no parameters>\r\n"
            "commands (cms)\r\n  <no parameters>\r\n  Text'\r\n"
            "rename (rn)\r\n  Text'\r\n"
            "set\r\n  QvxObject'\r\n"
            "multiply (mul)\r\n  Number\r\n  <{1,...}: Text'>' Number\r\n"
            "info\r\n  <no parameters>\r\n");
  EXPECT_EQ(all.find("__dump"), std::string::npos) << "secret commands are not listed";
  for (const char* filter : {"ren", "RN", " rn "})
    EXPECT_EQ(RunCommand(P.Soil.get(), "commands", Values({Txt(filter)}))->AdditionalInfo, "rename (rn)\r\n  Text'\r\n")
        << filter;
  EXPECT_EQ(RunCommand(P.Soil.get(), "cms", Values({Txt("nothing")}))->AdditionalInfo, "");
}

// An accessor whose only command is secret.
class TSecretOnlyAccessor : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TSecretOnlyAccessor, TOAQvxObject)

public:
  explicit TSecretOnlyAccessor(TConstructKey AKey) : TOAQvxObject(AKey) {}

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    auto list = std::make_unique<TEasyCommandList>(false);
    list->AddExternal({"__secret", "", ""}, {}, TCommandClassMethod(this, &TOAQvxObject::ComInspect));
    return list;
  }
};

TEST_F(BaseObjectAccessorsTest, InfoNamesTheObjectAndItsListedCommands) {
  EXPECT_EQ(RunCommand(P.Soil.get(), "info")->AdditionalInfo,
            "Soil\r\n  Commands: echo, commands, rename, set, multiply, info");
  auto secretOnly = TBaseObjectAccessor::New<TSecretOnlyAccessor>();
  TCommandOutput output;
  output.InitializeAsOK();
  secretOnly->ComInspect(P.Soil.get(), nullptr, output);
  EXPECT_EQ(output.AdditionalInfo, "Soil");
}

TEST_F(BaseObjectAccessorsTest, RenameChecksTheNameAndIsOneUndoStep) {
  struct Case {
    const char* name;
    TCommandErrorCode code;
    const char* message;
  };
  const Case refused[] = {
      {"Soil", cecCouldNotExecute, "This name is already used by an object (Soil)"},
      {"plate_2", cecCouldNotExecute, "This name is already used by an object (Plate_2)"},
      {"1Soil", cecCouldNotExecute, "Could not set the name because it starts with an invalid character"},
      {"", cecCouldNotExecute, "Could not set the name because it is unspecified"},
      {"So il", cecCouldNotExecute, "Could not set the name because it contains one or more invalid characters"},
  };
  for (const Case& c : refused) {
    for (bool prediction : {true, false}) {
      const auto output = RunCommand(F.Soil.get(), "rename", Values({Txt(c.name)}), prediction);
      EXPECT_EQ(output->ErrorCode, c.code) << c.name;
      EXPECT_EQ(output->AdditionalInfo, c.message) << c.name;
    }
  }
  EXPECT_EQ(F.Manager.UndoCount(), 0);

  EXPECT_FALSE(RunCommand(F.Soil.get(), "rn", Values({Txt("Ground")}), true)->HasError());
  EXPECT_EQ(F.Soil->GetName(), "Soil") << "a prediction changes nothing";
  const auto output = RunCommand(F.Soil.get(), "rn", Values({Txt("Ground")}));
  EXPECT_FALSE(output->HasError());
  EXPECT_EQ(output->AdditionalInfo, "Soil renamed to Ground");
  EXPECT_EQ(F.Soil->GetName(), "Ground");
  ASSERT_EQ(F.Manager.UndoCount(), 1);
  EXPECT_EQ(F.Manager.GetUndoName(0), "rename");
  F.Manager.Undo();
  EXPECT_EQ(F.Soil->GetName(), "Soil");
}

TEST(BaseObjectAccessorsWithoutManagerTest, RenameOfAnObjectOutsideAnyManagerOpensNoSnapshot) {
  QvxPtr<TCommandFixtureItem> loose = TCommandFixtureItem::Create(nullptr);
  const std::string oldName = loose->GetName();
  const auto output = RunCommand(loose.get(), "rename", Values({Txt("Loose")}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  EXPECT_EQ(output->AdditionalInfo, oldName + " renamed to Loose");
  EXPECT_EQ(loose->GetName(), "Loose");
}

TEST_F(BaseObjectAccessorsTest, SetTakesASourceOfExactlyTheTargetsClass) {
  TPlainFixtureItem* soil = P.Soil.get();
  const auto subclass = RunCommand(soil, "set", Values({Obj(P.Plate(1))}));
  EXPECT_EQ(subclass->ErrorCode, cecInvalidParameters);
  EXPECT_EQ(subclass->AdditionalInfo, "Cannot apply the properties of a PlainFixturePlate to a PlainFixtureItem");
  EXPECT_TRUE(RunCommand(soil, "set", Values({Obj(static_cast<TObject*>(nullptr))}))->HasError()) << "no source object";
  EXPECT_EQ(P.Manager.UndoCount(), 0);

  auto* accessor = static_cast<TOAQvxObject*>(ObjectAccessor());
  TCommandOutput wrong;
  wrong.InitializeAsOK();
  accessor->ComSet(soil, Values({Txt("x")}).get(), wrong, false);
  EXPECT_EQ(wrong.ErrorCode, cecInvalidParameters);
  EXPECT_EQ(wrong.AdditionalInfo, "Expected source object as parameter");

  EXPECT_FALSE(RunCommand(P.Plate(1), "set", Values({Obj(P.Plate(2))}))->HasError());
  ASSERT_EQ(P.Manager.UndoCount(), 1) << "one snapshot named after the command";
  EXPECT_EQ(P.Manager.GetUndoName(0), "set");
  EXPECT_EQ(RunCommand(P.List.get(), "set", Values({Obj(P.List.get())}))->ErrorCode, cecZeroCommandMatches)
      << "lists have no set";
}

TEST_F(BaseObjectAccessorsTest, MultiplyOfAListMultipliesEveryItemInOneUndoStep) {
  ScopedCommandFixtureAccessor items;
  for (int i = 1; i <= 3; ++i) {
    F.Manager.LockRevert();
    F.Plate(i)->Depth()->SetValue(i);
    F.Manager.UnlockRevert();
  }
  EXPECT_FALSE(RunCommand(F.Group.get(), "multiply", Values({Num(2)}), true)->HasError());
  EXPECT_EQ(F.Manager.UndoCount(), 0) << "nothing happens in prediction";

  const auto output = RunCommand(F.List.get(), "mul", Values({Num(2)}));
  EXPECT_FALSE(output->HasError()) << output->AdditionalInfo;
  for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(F.Plate(i)->Depth()->GetValue(), 2.0 * i);
  ASSERT_EQ(F.Manager.UndoCount(), 1);
  EXPECT_EQ(F.Manager.GetUndoName(0), "multiply");
  F.Manager.Undo();
  for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(F.Plate(i)->Depth()->GetValue(), i);

  // The snapshot is closed also when an item raises.
  F.Manager.LockRevert();
  F.Plate(2)->Label()->SetValue("raise");
  F.Manager.UnlockRevert();
  EXPECT_THROW(RunCommand(F.List.get(), "multiply", Values({Num(2)})), Exception);
  EXPECT_FALSE(F.Manager.RevertStacksManager()->IsSnapshotOpened());
}

// An accessor that gives every object the name it is told.
struct TNamedAccessor : TOAQvxObject {
  using TOAQvxObject::TOAQvxObject;
  std::string FName;
  std::string DoGetCommandsCompatibleObjectName(TQvxObject*) const override { return FName; }
};

TEST_F(BaseObjectAccessorsTest, CaptionsKeepTheLastComponentsOfTheName) {
  const auto* accessor = static_cast<const TOAQvxObject*>(TObjectAccessors::GetAccessorFor(F.Extra.get()));
  const std::string name = accessor->GetCommandsCompatibleObjectName(F.Extra.get());
  ASSERT_EQ(name, F.Extra->GetName());
  struct Case {
    std::string name;
    int separators;
    std::string caption;
  };
  // The caption rule on names of every shape, through an object renamed for each.
  auto object = CreateOutsideUndo<TCommandFixtureItem>(F.Manager);
  const Case cases[] = {{"a.b.c", 0, "c"}, {"a.b.c", 1, "b.c"}, {"a.b.c", 2, "a.b.c"}, {"a.b.c", 5, "a.b.c"},
                        {"abc", 0, "abc"}, {"a.", 0, ""},       {"a.b.c", -1, "c"}};
  for (const Case& c : cases) {
    auto named = TBaseObjectAccessor::New<TNamedAccessor>();
    named->FName = c.name;
    EXPECT_EQ(named->GetCommandsCompatibleObjectCaption(object.get(), c.separators), c.caption)
        << c.name << " " << c.separators;
  }
  EXPECT_EQ(TOAQvxObject::UniqueIDToText(F.Soil->UniqueID()), "UID=" + F.Soil->UniqueID().AsText());
  TCommandOutput notAModelObject;
  EXPECT_THROW(accessor->GetCommandsCompatibleObjectName(&notAModelObject), EInvalidCast);
}

TEST_F(BaseObjectAccessorsTest, TheCommandCatalogueListsTheBaseAccessors) {
  std::string text;
  for (const std::string& line : TObjectAccessors::CommandCatalogueLines()) text += line + "\n";
  EXPECT_NE(text.find("CustomObjectAccessor\n  1. echo ()\n"), std::string::npos) << text;
  EXPECT_NE(text.find("QvxObjectAccessor\n"), std::string::npos);
  EXPECT_NE(text.find("  4. rename (rn)\n    Text'\n"), std::string::npos);
  EXPECT_NE(text.find("QvxObjectListAccessor\n"), std::string::npos);
  // The accessors of observable objects are registered beside the base ones.
  const std::size_t observable = text.find("QvxObservableObjectAccessor\n");
  ASSERT_NE(observable, std::string::npos) << text;
  for (const char* command :
       {". __observers (", ". setproperties (sps)\n", ". getmetadata (gmd)\n", ". setmetadata (smd)\n"})
    EXPECT_NE(text.find(command, observable), std::string::npos) << command;
  EXPECT_NE(text.find("QvxObservableObjectListAccessor\n"), std::string::npos);
}

TEST_F(BaseObjectAccessorsTest, ObservableObjectsAnswerThroughTheirOwnAccessorsOnceCommandsAreInitialized) {
  EXPECT_EQ(&TObjectAccessors::GetAccessorFor(F.Soil.get())->ClassType(), &TOAQvxObservableObject::StaticClassType());
  EXPECT_EQ(&TObjectAccessors::GetAccessorFor(F.List.get())->ClassType(),
            &TOAQvxObservableObjectList::StaticClassType());
  EXPECT_EQ(&TObjectAccessors::GetAccessorFor(P.Soil.get())->ClassType(), &TOAQvxObject::StaticClassType());
  EXPECT_EQ(&TObjectAccessors::GetAccessorFor(P.List.get())->ClassType(), &TOAQvxObjectList::StaticClassType());
}

}  // namespace base_object_accessors_test
}  // namespace qvx
