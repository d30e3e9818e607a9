/*
 * Tests how commands reach model objects through accessors. A registered accessor states how well
 * it supports a class, the registry picks for an object the accessor with the smallest level that
 * is not negative, and a coupling of the two looks up a command by name and runs it on the object.
 * Two of the accessors below build command lists that point at a TCommandRecorder, whose log shows
 * what ran. The registry is static, so the fixture empties it after each of its tests. The last
 * test feeds a command list straight to the pattern mapper, without an accessor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObservableObject.h"
#include "tests/objects/CommandTestClasses.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace object_accessors_test {

using test::TCommandRecorder;
using test::TIntegerParameter;
using test::TTextParameter;

// Serves observable objects; its commands run on the recorder.
class TObservableTestAccessor : public TBaseObjectAccessor {
  QVX_ASSOCIATION_CLASS(TObservableTestAccessor, TBaseObjectAccessor)

public:
  explicit TObservableTestAccessor(TConstructKey AKey) : TBaseObjectAccessor(AKey) {}
  // The level is the number of inheritance steps up to TQvxObservableObject: 0 for that class
  // itself, which beats the fallback's 100. A class that does not descend from it, such as
  // TQvxObject, gets no service here.
  int GetSupportLevel(const ClassInfo* ATargetClass) const override {
    return ATargetClass ? ATargetClass->InheritanceDistance(TQvxObservableObject::StaticClassType()) : -1;
  }
  TCommandRecorder Recorder;

protected:
  void InitializeCommands() override {
    // The second argument lets the list hold two commands named "show"; a list made without it
    // throws on such a clash.
    auto list = std::make_unique<TEasyCommandList>(false, true);
    list->AddExternal(TCommandName{"show", "", "sh"}, {&TIntegerParameter::StaticClassType()},
                      TCommandClassMethod(&Recorder, &TCommandRecorder::Run));
    list->AddExternal(TCommandName{"show", "", ""}, {&TIntegerParameter::StaticClassType()},
                      TCommandClassMethod(&Recorder, &TCommandRecorder::Run));  // a second "show": ambiguous
    list->AddExternal(TCommandName{"rename", "", "ren"}, {&TTextParameter::StaticClassType()},
                      TCommandClassMethodWithPrediction(&Recorder, &TCommandRecorder::RunPredicting));
    FCommands = std::move(list);
  }
};

// Supports every class a little worse than the observable accessor.
class TFallbackAccessor : public TBaseObjectAccessor {
  QVX_ASSOCIATION_CLASS(TFallbackAccessor, TBaseObjectAccessor)

public:
  explicit TFallbackAccessor(TConstructKey AKey) : TBaseObjectAccessor(AKey) {}
  // Any class at all gets 100, so this accessor serves only objects for which no other one offers
  // a lower level.
  int GetSupportLevel(const ClassInfo* ATargetClass) const override { return ATargetClass ? 100 : -1; }

protected:
  void InitializeCommands() override {
    auto list = std::make_unique<TEasyCommandList>(false);
    auto noop = TCommandClassMethod(&Recorder, &TCommandRecorder::Run);
    list->AddExternal(TCommandName{"list", "", ""}, {}, noop);
    TCommandExternal* both =
        list->AddExternal(TCommandName{"set", "", "s"}, {&TIntegerParameter::StaticClassType()}, noop);
    // A second parameter pattern for the same command, so "set" takes an Integer, or a Text
    // followed by an Integer. The span looks into a temporary vector that lives only until the end
    // of this statement.
    both->AddPattern(std::make_unique<TPatternClassMethod>(
        std::span<const TCommandParameterClassRef>(std::vector<TCommandParameterClassRef>{
            &TTextParameter::StaticClassType(), &TIntegerParameter::StaticClassType()}),
        noop));
    FCommands = std::move(list);
  }
  TCommandRecorder Recorder;
};

// An accessor whose class name does not start with "T".
class AccessorWithoutPrefix : public TBaseObjectAccessor {
  QVX_ASSOCIATION_CLASS(AccessorWithoutPrefix, TBaseObjectAccessor)

public:
  explicit AccessorWithoutPrefix(TConstructKey AKey) : TBaseObjectAccessor(AKey) {}

protected:
  void InitializeCommands() override {}
};

// Registers accessors for one test and removes them afterwards.
class ObjectAccessorsTest : public ::testing::Test {
protected:
  // A registration left by another test could change which accessor is chosen; the fatal assertion
  // then skips the test body.
  void SetUp() override { ASSERT_EQ(TObjectAccessors::Count(), 0); }
  void TearDown() override { TObjectAccessors::FreeContainer(); }
};

TEST_F(ObjectAccessorsTest, TheBestAccessorServesAnObject) {
  auto* observableAccessor = static_cast<TObservableTestAccessor*>(
      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TObservableTestAccessor>()));
  TBaseObjectAccessor* fallback = TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TFallbackAccessor>());
  EXPECT_THROW(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TFallbackAccessor>()), Exception);
  EXPECT_EQ(TObjectAccessors::Count(), 2);
  EXPECT_EQ(TObjectAccessors::GetAccessor(1), fallback);

  auto observable = TQvxObservableObject::Create(nullptr);
  auto plain = TQvxObject::StaticClassType().Create(nullptr);
  EXPECT_EQ(TObjectAccessors::GetAccessorFor(observable.get()), observableAccessor);
  EXPECT_EQ(TObjectAccessors::GetAccessorFor(plain.get()), fallback);
  EXPECT_EQ(TObjectAccessors::GetAccessorFor(static_cast<const TObject*>(nullptr)), nullptr);
  TObject outsider;  // not an object of the object model
  // Null although the fallback is registered and accepts any class it is given.
  EXPECT_EQ(TObjectAccessors::GetAccessorFor(&outsider), nullptr);

  // A command through the coupling, with one parameter.
  TIntegerParameter seven(7);
  std::unique_ptr<TCommandOutput> output;
  auto coupling = TObjectAccessors::GetAccessorCoupling(observable.get());
  // "SH" finds the first "show" by its short name, ignoring case; the second has no short name, so
  // nothing is ambiguous. The empty pointer is filled with a new output.
  EXPECT_TRUE(coupling.ExecuteCommand("SH", &seven, output, false));
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(observableAccessor->Recorder.Calls, std::vector<std::string>{"r:7"});
  EXPECT_EQ(observableAccessor->Recorder.LastTarget, observable.get());

  TTextParameter name("n");
  // The last argument asks for the prediction, so RunPredicting is what logs here. This call
  // passes the existing output by reference instead of the pointer that owns it.
  EXPECT_TRUE(coupling.ExecuteCommand("ren", &name, *output, true));
  EXPECT_EQ(observableAccessor->Recorder.Calls.back(), "r:predict");

  TObjectAccessors::UnregisterAccessor(&TFallbackAccessor::StaticClassType());
  EXPECT_EQ(TObjectAccessors::GetAccessorFor(plain.get()), nullptr);
}

TEST_F(ObjectAccessorsTest, UnknownAmbiguousAndUnsupported) {
  TBaseObjectAccessor* accessor =
      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TObservableTestAccessor>());
  auto observable = TQvxObservableObject::Create(nullptr);
  auto plain = TQvxObject::StaticClassType().Create(nullptr);

  // No accessor: false, and no output made.
  std::unique_ptr<TCommandOutput> none;
  auto unsupported = TObjectAccessors::GetAccessorCoupling(plain.get());
  EXPECT_EQ(unsupported.FAccessor, nullptr);
  EXPECT_FALSE(unsupported.ExecuteCommand("show", static_cast<TCommandParameterList*>(nullptr), none, false));
  EXPECT_EQ(none, nullptr);

  // An unknown name makes an output when none is given, and reuses a given one.
  auto coupling = TObjectAccessors::GetAccessorCoupling(observable.get());
  std::unique_ptr<TCommandOutput> output;
  EXPECT_FALSE(coupling.ExecuteCommand("nothing", static_cast<TCommandParameterList*>(nullptr), output, false));
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->ErrorCode, cecZeroCommandMatches);
  TCommandOutput* first = output.get();
  // The full name fits both commands, so neither is chosen. The same output object is used again
  // and its error code replaced.
  EXPECT_FALSE(coupling.ExecuteCommand("show", static_cast<TCommandParameterList*>(nullptr), output, false));
  EXPECT_EQ(output.get(), first);
  EXPECT_EQ(output->ErrorCode, cecMultipleCommandMatches);

  // An ambiguous name is "had" although it finds no command.
  TCommandErrorCode code = cecNoError;
  EXPECT_EQ(accessor->GetCommandByName("show", code), nullptr);
  EXPECT_TRUE(accessor->HasCommandByName("show"));
  EXPECT_TRUE(accessor->HasCommandByName("REN"));
  EXPECT_FALSE(accessor->HasCommandByName("nothing"));
}

TEST_F(ObjectAccessorsTest, TextsAndNames) {
  auto accessor = TBaseObjectAccessor::New<TObservableTestAccessor>();
  EXPECT_EQ(accessor->GetTypeName(), "ObservableTestAccessor");
  EXPECT_EQ(TBaseObjectAccessor::New<AccessorWithoutPrefix>()->GetTypeName(), "AccessorWithoutPrefix");
  // Two blanks per level, 3 giving six; zero and negative levels give an empty text.
  EXPECT_EQ(MakeIndentText(3), "      ");
  EXPECT_EQ(MakeIndentText(0), "");
  EXPECT_EQ(MakeIndentText(-2), "");

  auto object = TQvxObservableObject::Create(nullptr);
  EXPECT_EQ(accessor->ObjectToText(object.get(), odlFull, 1), "  Instance of TQvxObservableObject");
  const std::string debug = accessor->ObjectToText(object.get(), odlDebug, 0);
  EXPECT_EQ(debug.rfind("Instance of TQvxObservableObject @ ", 0), 0u);
  const std::string name = accessor->GetCommandsCompatibleObjectName(object.get());
  EXPECT_EQ(name.size(), std::string("TQvxObservableObject").size() + 16);
  // The search starts at 20, the length of the class name, which contains such letters itself; the
  // 16 characters after it must hold no lower-case hexadecimal letters.
  EXPECT_EQ(name.find_first_of("abcdef", 20), std::string::npos);
  EXPECT_EQ(accessor->GetOwnerObject(object.get()), object.get());

  TConstArray params{1, 2};
  // The array starts with two entries to show that the call replaces the contents: true leaves the
  // object alone in it, false leaves it empty.
  TBaseObjectAccessor::SaveAsParameters(object.get(), params, true);
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params[0].VObject(), object.get());
  TBaseObjectAccessor::SaveAsParameters(object.get(), params, false);
  EXPECT_TRUE(params.empty());

  // An accessor that built no list.
  auto empty = TBaseObjectAccessor::New<AccessorWithoutPrefix>();
  EXPECT_EQ(empty->CommandCount(), 0);
  EXPECT_EQ(empty->GetCommand(0), nullptr);
  EXPECT_FALSE(empty->HasCommandByName("x"));
}

TEST_F(ObjectAccessorsTest, TheEasyListRefusesAndFreesAClash) {
  TCommandRecorder recorder;
  TEasyCommandList list(false);
  list.AddExternal(TCommandName{"Delete", "", "del"}, {}, TCommandClassMethod(&recorder, &TCommandRecorder::Run));
  // The new long name "DEL" meets the short name "del" of the first command: long and short names
  // are checked against each other, without regard to case.
  EXPECT_THROW(
      list.AddExternal(TCommandName{"DEL", "", ""}, {}, TCommandClassMethod(&recorder, &TCommandRecorder::Run)),
      ECommandError);
  EXPECT_EQ(list.Count(), 1);
  list.SetOwnsObjects(true);  // so that the command goes with the list
}

TEST_F(ObjectAccessorsTest, CommandCatalogue) {
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TFallbackAccessor>());
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<AccessorWithoutPrefix>());
  // Accessors are numbered in order of registration, and commands from 1 within their accessor. An
  // empty line closes each command and another each accessor, hence two in a row after "set"; an
  // accessor without commands has just its title and one empty line.
  const std::vector<std::string> expected = {
      "1. FallbackAccessor",
      "  1. list ()",
      "    <no parameters>",
      "",
      "  2. set (s)",
      "    Integer",
      "    Text Integer",
      "",
      "",
      "2. AccessorWithoutPrefix",
      "",
  };
  EXPECT_EQ(TObjectAccessors::CommandCatalogueLines(), expected);

  test::ScopedTempFolder folder;
  TObjectAccessors::SaveCommands(folder.Path("commands.txt"));
  const std::string written = folder.ReadFile("commands.txt");
  // The file opens with the UTF-8 byte order mark, and each line, the empty last one included,
  // ends with CR LF.
  std::string text = "\xEF\xBB\xBF";
  for (const auto& line : expected) text += line + "\r\n";
  EXPECT_EQ(written, text);

  EXPECT_THROW(TObjectAccessors::SaveCommands(folder.Path("missing/commands.txt")), EFCreateError);
}

TEST(CommandPatternMapper, GroupsByExactNameWithDistinctPatternTexts) {
  TCommandRecorder recorder;
  auto run = TCommandClassMethod(&recorder, &TCommandRecorder::Run);
  TEasyCommandList list(true, true);
  list.AddExternal(TCommandName{"show", "", "sh"}, {&TIntegerParameter::StaticClassType()}, run);
  list.AddExternal(TCommandName{"show", "", "x"}, {&TIntegerParameter::StaticClassType()}, run);  // same text
  list.AddExternal(TCommandName{"show", "", ""}, {}, run);
  list.AddExternal(TCommandName{"Show", "", ""}, {}, run);  // another name: names compare with case

  TCommandPatternMapper mapper;
  for (const TQvxCommand* command : list) mapper.AddCommand(command);
  // The four commands form two groups. The three named "show" bring the pattern texts for Integer,
  // Integer again and no parameters; the repeated one is dropped, leaving two patterns.
  ASSERT_EQ(mapper.Count(), 2);
  const TCommandPatternMapping* show = mapper.GetMapping(0);
  EXPECT_EQ(show->CommandName(), "show");
  // The short name comes from the first command of the group; the later "x" and the empty one do
  // not replace it.
  EXPECT_EQ(show->CommandShortName(), "sh");
  ASSERT_EQ(show->PatternsCount(), 2);
  EXPECT_EQ(show->GetPattern(0)->AsText(), "Integer");
  EXPECT_EQ(show->GetPattern(1)->AsText(), "<no parameters>");
  EXPECT_THROW(show->GetPattern(2), EListError);
  EXPECT_EQ(mapper.GetMapping(1)->CommandName(), "Show");
  mapper.Delete(0);
  EXPECT_EQ(mapper.Count(), 1);
}

}  // namespace object_accessors_test
}  // namespace qvx
