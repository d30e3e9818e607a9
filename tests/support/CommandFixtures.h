// A small object model for tests of the command language, and helpers that
// build parameter values.
//
// CommandFixture holds an object manager (with its own identifier register)
// and, made outside undo:
//   Soil      a TCommandFixtureItem;
//   Plate_1..3 three TCommandFixturePlate (a kind derived from the item);
//   Plates    a group of the three plates, in order;
//   List      a list (not owning) of Soil and the three plates;
//   Extra     a referenceable object that Soil owns (named "Soil.Extra").
// Every item carries one property of each kind commands read: Flag (Boolean),
// Count (integer), Depth (double with a length unit), Label (text), Mode
// (enumeration "Top" | "Bottom left") and Ref (object reference, none at first).
//
//   CommandFixture f;
//   auto values = Values({Int(3), Txt("a"), Obj(f.Plate(1)), Set({Int(1), Txt("x")})});
//
// ManyCommandItems makes many items in one manager, with a list and a group over
// them; TCommandFixtureItemAccessor (registered for the time of a
// ScopedCommandFixtureAccessor) lets items answer "multiply" by multiplying
// Depth, and fail it while their Flag is set.
//
//   ScopedCommandFixtureAccessor accessor;
//   RunCommand(f.Plate(1), "multiply", Values({Num(2)}))->AdditionalInfo   // Depth = 0
//
// InterpreterFixture adds, for tests of the interpreter, to a CommandFixture:
//   obj       a TCommandFixtureTarget (an item) whose "cmd" takes [Integer] or nothing;
//   DefaultA  a default object whose "cmd" takes a sequence of integers (also
//             one set of them) and whose "solo" takes (Object Number Boolean
//             Text Number) and fails for a negative first number;
//   DefaultB  a default object whose "cmd" takes (Object Number) or (Text);
// and a list converter for object lists; every run of these commands is
// recorded in CommandFixtureCalls(). ScopedInterpreterFixtureAccessors
// registers the accessors and the converter for its lifetime.
//
//   ScopedInterpreterFixtureAccessors accessors;
//   InterpreterFixture f;
//   TQvxInterpreter interpreter(&f.Manager, f.DefaultObjects(), &ok, &all);
//   interpreter.Interpret("cmd obj 1");   // CommandFixtureCalls().back().Target == f.Obj.get()
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "commands/QvxCommandParameters.h"
#include "commands/QvxCommandText.h"
#include "commands/QvxComplexCommandParameters.h"
#include "commands/QvxInterpreter.h"
#include "commands/OAQvxBase.h"
#include "commands/QvxGroups.h"
#include "core/NumberFormat.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObjectList.h"
#include "tests/support/ObjectFactories.h"

namespace qvx::test {

class TCommandFixtureItem : public TQvxObservableObject {
  QVX_METACLASS(TCommandFixtureItem, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "");
    list->Add("Count", &TIPInteger::StaticClassType(), {}, "");
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Depth", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
                                                             "", -1));
    list->Add("Label", &TIPText::StaticClassType(), {}, "");
    list->Add(std::make_unique<TIPEnumerationDeclaration>("Mode", &TIPEnumeration::StaticClassType(),
                                                          TQvxIntrinsicPropertyConfig{},
                                                          std::vector<std::string>{"Top", "Bottom left"}, ""));
    list->Add("Ref", &TIPQvxObject::StaticClassType(), &TQvxObservableObject::StaticClassType(), true, {}, "");
    return list;
  }

  TIPBoolean* Flag() { return Property<TIPBoolean>("Flag"); }
  TIPInteger* Count() { return Property<TIPInteger>("Count"); }
  TIPDoubleWithUnit* Depth() { return Property<TIPDoubleWithUnit>("Depth"); }
  TIPText* Label() { return Property<TIPText>("Label"); }
  TIPEnumeration* Mode() { return Property<TIPEnumeration>("Mode"); }
  TIPQvxObject* Ref() { return Property<TIPQvxObject>("Ref"); }
};

class TCommandFixturePlate : public TCommandFixtureItem {
  QVX_METACLASS(TCommandFixturePlate, TCommandFixtureItem)
};

struct CommandFixture {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TCommandFixtureItem> Soil;
  std::array<QvxPtr<TCommandFixturePlate>, 3> Plates;
  QvxPtr<TQvxObservableObjectList> List;
  QvxPtr<TQvxGroup> Group;
  QvxPtr<TQvxReferenceableObservableObject> Extra;

  CommandFixture() {
    Soil = CreateOutsideUndo<TCommandFixtureItem>(Manager, "Soil");
    for (std::size_t i = 0; i < Plates.size(); ++i)
      Plates[i] = CreateOutsideUndo<TCommandFixturePlate>(Manager, "Plate_" + std::to_string(i + 1));
    Manager.LockRevert();
    List = TQvxObservableObjectList::Create(&Manager, false);
    List->SetName("List");
    List->Add(Soil.get());
    Group = TQvxGroup::Create(&Manager);
    Group->SetName("Plates");
    for (auto& plate : Plates) {
      List->Add(plate.get());
      Group->Add(plate.get());
    }
    Manager.UnlockRevert();
    Extra = TQvxReferenceableObservableObject::CreateFor(Soil.get(), "Extra");
  }
  ~CommandFixture() {
    // The objects go before the manager that holds their names.
    Extra.reset();
    Group.reset();
    List.reset();
    for (auto& plate : Plates) plate.reset();
    Soil.reset();
  }
  CommandFixture(const CommandFixture&) = delete;
  CommandFixture& operator=(const CommandFixture&) = delete;

  // 1-based, as the names go.
  TCommandFixturePlate* Plate(int ANumber) const { return Plates.at(static_cast<std::size_t>(ANumber - 1)).get(); }
};

// Plain objects (no properties) in a manager: the base accessors answer them,
// as the accessors of observable objects answer the items above.
class TPlainFixtureItem : public TQvxObject {
  QVX_METACLASS(TPlainFixtureItem, TQvxObject)
};

class TPlainFixturePlate : public TPlainFixtureItem {
  QVX_METACLASS(TPlainFixturePlate, TPlainFixtureItem)
};

struct PlainCommandFixture {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TPlainFixtureItem> Soil;
  std::array<QvxPtr<TPlainFixturePlate>, 3> Plates;
  QvxPtr<TQvxObjectList> List;

  PlainCommandFixture() {
    Soil = CreateOutsideUndo<TPlainFixtureItem>(Manager, "Soil");
    for (std::size_t i = 0; i < Plates.size(); ++i)
      Plates[i] = CreateOutsideUndo<TPlainFixturePlate>(Manager, "Plate_" + std::to_string(i + 1));
    Manager.LockRevert();
    List = TQvxObjectList::Create(&Manager, false);
    List->SetName("List");
    List->Add(Soil.get());
    for (auto& plate : Plates) List->Add(plate.get());
    Manager.UnlockRevert();
  }
  ~PlainCommandFixture() {
    List.reset();
    for (auto& plate : Plates) plate.reset();
    Soil.reset();
  }
  PlainCommandFixture(const PlainCommandFixture&) = delete;
  PlainCommandFixture& operator=(const PlainCommandFixture&) = delete;

  // 1-based, as the names go.
  TPlainFixturePlate* Plate(int ANumber) const { return Plates.at(static_cast<std::size_t>(ANumber - 1)).get(); }
};

// Many items (default names) in a manager of their own, a list (not owning) of
// them and a group over them, all made outside undo.
struct ManyCommandItems {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::vector<QvxPtr<TCommandFixtureItem>> Items;
  QvxPtr<TQvxObservableObjectList> List;
  QvxPtr<TQvxGroup> Group;

  explicit ManyCommandItems(int ACount) {
    Manager.LockRevert();
    Items.reserve(static_cast<std::size_t>(ACount));
    for (int i = 0; i < ACount; ++i) Items.push_back(TCommandFixtureItem::Create(&Manager));
    List = TQvxObservableObjectList::Create(&Manager, false);
    Group = TQvxGroup::Create(&Manager);
    for (auto& item : Items) {
      List->Add(item.get());
      Group->Add(item.get());
    }
    Manager.UnlockRevert();
  }
  ~ManyCommandItems() {
    Group.reset();
    List.reset();
    Items.clear();
  }
  ManyCommandItems(const ManyCommandItems&) = delete;
  ManyCommandItems& operator=(const ManyCommandItems&) = delete;
};

// The accessor of fixture items: "multiply" multiplies Depth by the number and
// reports "Depth = <value>"; an item whose Flag is set refuses with "Flag is
// set", one labelled "raise" raises Exception "multiply raised".
class TCommandFixtureItemAccessor : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TCommandFixtureItemAccessor, TOAQvxObject)

public:
  explicit TCommandFixtureItemAccessor(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TCommandFixtureItem::StaticClassType(); }

  void DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                  bool APredictionOnly) override {
    auto* item = static_cast<TCommandFixtureItem*>(ATarget);
    if (item->Label()->Value() == "raise") throw Exception("multiply raised");
    if (item->Flag()->Value()) {
      AOutput.ErrorCode = cecCouldNotExecute;
      AOutput.AdditionalInfo = "Flag is set";
      return;
    }
    const auto* factor = static_cast<const TComParNumber*>(AParameters->Last());
    TIPDoubleWithUnit* depth = item->Depth();
    depth->SetValue(depth->GetValue() * factor->Value());
    AOutput.AdditionalInfo = "Depth = " + FloatToStrFullInvariant(depth->GetValue());
  }
};

// Registers the fixture items' accessor for its lifetime.
class ScopedCommandFixtureAccessor {
public:
  ScopedCommandFixtureAccessor()
      : FAccessor(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TCommandFixtureItemAccessor>())) {}
  ~ScopedCommandFixtureAccessor() { TObjectAccessors::UnregisterAccessor(FAccessor); }
  ScopedCommandFixtureAccessor(const ScopedCommandFixtureAccessor&) = delete;
  ScopedCommandFixtureAccessor& operator=(const ScopedCommandFixtureAccessor&) = delete;
  TBaseObjectAccessor* Accessor() const { return FAccessor; }

private:
  TBaseObjectAccessor* FAccessor;
};

// The command run on the target through its accessor (predicted only with
// APredictionOnly); the output starts as OK.
inline std::unique_ptr<TCommandOutput> RunCommand(TObject* ATarget, const std::string& ACommand,
                                                  std::unique_ptr<TCommandParameterList> AParameters = nullptr,
                                                  bool APredictionOnly = false) {
  auto output = std::make_unique<TCommandOutput>();
  output->InitializeAsOK();
  TObjectAccessors::GetAccessorCoupling(ATarget).ExecuteCommand(ACommand, AParameters.get(), *output, APredictionOnly);
  return output;
}

// ---------------------------------------------------------------------------
// Values (each new, for a list or a set to take over)

inline TCommandParameter* Bool(bool AValue) { return new TComParBoolean(AValue); }
inline TCommandParameter* Int(std::int32_t AValue) { return new TComParInteger(AValue); }
inline TCommandParameter* Dbl(double AValue) { return new TComParDouble(AValue); }
inline TCommandParameter* Num(double AValue) { return new TComParNumber(AValue); }
inline TCommandParameter* Txt(const std::string& AValue) { return new TComParText(AValue); }
inline TCommandParameter* Obj(TObject* AObject) { return new TComParObject(AObject); }
inline TCommandParameter* Set(std::initializer_list<TCommandParameter*> AItems) {
  auto* set = new TComParSetOfParameters_Input();
  for (TCommandParameter* item : AItems) set->Add(item);
  return set;
}

// One object of the class of that type name, made from the class registry as
// the project manager makes its helper objects; none when no class has that name.
inline QvxPtr<TQvxObject> ObjectOfTypeName(const std::string& ATypeName) {
  const TQvxObjectClass* kind = TQvxObjectClassRegistry::GetClassByTypeName(ATypeName);
  return kind ? kind->Create(nullptr) : nullptr;
}

// A list that owns the values.
inline std::unique_ptr<TCommandParameterList> Values(std::initializer_list<TCommandParameter*> AValues) {
  auto list = std::make_unique<TCommandParameterList>(true);
  for (TCommandParameter* value : AValues) list->Add(value);
  return list;
}

// ---------------------------------------------------------------------------
// Interpreter fixture

class TCommandFixtureTarget : public TCommandFixtureItem {
  QVX_METACLASS(TCommandFixtureTarget, TCommandFixtureItem)
};
class TCommandFixtureDefaultA : public TQvxObservableObject {
  QVX_METACLASS(TCommandFixtureDefaultA, TQvxObservableObject)
};
class TCommandFixtureDefaultB : public TQvxObservableObject {
  QVX_METACLASS(TCommandFixtureDefaultB, TQvxObservableObject)
};

// One run of a fixture command: the target, the command, the parameters as
// text and as values.
struct CommandFixtureCall {
  TObject* Target = nullptr;
  std::string Command;
  std::string Parameters;
  TConstArray Values;
};
inline std::vector<CommandFixtureCall>& CommandFixtureCalls() {
  static std::vector<CommandFixtureCall> calls;
  return calls;
}

namespace interpreter_fixture_detail {
inline const TCommandName& CmdName() {
  static const TCommandName name{"cmd", "", ""};
  return name;
}
inline const TCommandName& SoloName() {
  static const TCommandName name{"solo", "", ""};
  return name;
}
inline void Record(TObject* ATarget, const std::string& ACommand, TCommandParameterList* AParameters) {
  CommandFixtureCall call{ATarget, ACommand, AParameters ? AParameters->AsText() : std::string(), {}};
  if (AParameters)
    for (int i = 0; i < AParameters->Count(); ++i)
      if (const auto* value = dynamic_cast<const TComParWithVarRec*>(AParameters->GetItem(i)))
        call.Values.push_back(value->AsVarRec());
  CommandFixtureCalls().push_back(std::move(call));
}
}  // namespace interpreter_fixture_detail

// The runners of the interpreter fixture's commands.
class TInterpreterFixtureAccessorBase : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TInterpreterFixtureAccessorBase, TOAQvxObject)

public:
  explicit TInterpreterFixtureAccessorBase(TConstructKey AKey) : TOAQvxObject(AKey) {}

  void ComCmd(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredict) {
    if (!APredict) interpreter_fixture_detail::Record(ATarget, "cmd", AParameters);
    AOutput.AddResultObject(ATarget);
  }
  void ComSolo(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredict) {
    if (static_cast<const TComParNumber*>(AParameters->GetItem(1))->Value() < 0)
      return AOutput.InitializeAsError("solo refuses negative numbers");
    if (!APredict) interpreter_fixture_detail::Record(ATarget, "solo", AParameters);
  }

protected:
  TCommandClassMethodWithPrediction Cmd() { return {this, &TInterpreterFixtureAccessorBase::ComCmd}; }
  TCommandClassMethodWithPrediction Solo() { return {this, &TInterpreterFixtureAccessorBase::ComSolo}; }
};

class TCommandFixtureTargetAccessor : public TInterpreterFixtureAccessorBase {
  QVX_ASSOCIATION_CLASS(TCommandFixtureTargetAccessor, TInterpreterFixtureAccessorBase)

public:
  explicit TCommandFixtureTargetAccessor(TConstructKey AKey) : TInterpreterFixtureAccessorBase(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TCommandFixtureTarget::StaticClassType(); }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    auto own = std::make_unique<TEasyCommandList>(false);
    TCommandExternal* command =
        own->AddExternal(interpreter_fixture_detail::CmdName(), {&TComParInteger::StaticClassType()}, Cmd());
    command->AddPattern(std::make_unique<TPatternClassMethod>(Cmd()));
    return MergeCommandLists(TOAQvxObject::CreateCommands(), std::move(own));
  }
};

class TCommandFixtureDefaultAAccessor : public TInterpreterFixtureAccessorBase {
  QVX_ASSOCIATION_CLASS(TCommandFixtureDefaultAAccessor, TInterpreterFixtureAccessorBase)

public:
  explicit TCommandFixtureDefaultAAccessor(TConstructKey AKey) : TInterpreterFixtureAccessorBase(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TCommandFixtureDefaultA::StaticClassType(); }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    auto own = std::make_unique<TEasyCommandList>(false);
    own->AddExternal(interpreter_fixture_detail::CmdName(), {&TComParSequenceOf<TComParInteger>::StaticClassType()},
                     Cmd());
    own->AddExternal(
        interpreter_fixture_detail::SoloName(),
        {&TComParObject::StaticClassType(), &TComParNumber::StaticClassType(), &TComParBoolean::StaticClassType(),
         &TComParText::StaticClassType(), &TComParNumber::StaticClassType()},
        Solo());
    return MergeCommandLists(TOAQvxObject::CreateCommands(), std::move(own));
  }
};

class TCommandFixtureDefaultBAccessor : public TInterpreterFixtureAccessorBase {
  QVX_ASSOCIATION_CLASS(TCommandFixtureDefaultBAccessor, TInterpreterFixtureAccessorBase)

public:
  explicit TCommandFixtureDefaultBAccessor(TConstructKey AKey) : TInterpreterFixtureAccessorBase(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TCommandFixtureDefaultB::StaticClassType(); }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    auto own = std::make_unique<TEasyCommandList>(false);
    TCommandExternal* command =
        own->AddExternal(interpreter_fixture_detail::CmdName(),
                         {&TComParObject::StaticClassType(), &TComParNumber::StaticClassType()}, Cmd());
    const TCommandParameterClassRef text[] = {&TComParText::StaticClassType()};
    command->AddPattern(std::make_unique<TPatternClassMethod>(std::span<const TCommandParameterClassRef>(text), Cmd()));
    return MergeCommandLists(TOAQvxObject::CreateCommands(), std::move(own));
  }
};

// Registers the accessors of the interpreter fixture for its lifetime, and
// empties CommandFixtureCalls().
class ScopedInterpreterFixtureAccessors {
public:
  ScopedInterpreterFixtureAccessors()
      : FAccessors{TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TCommandFixtureTargetAccessor>()),
                   TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TCommandFixtureDefaultAAccessor>()),
                   TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TCommandFixtureDefaultBAccessor>())} {
    CommandFixtureCalls().clear();
  }
  ~ScopedInterpreterFixtureAccessors() {
    for (TBaseObjectAccessor* accessor : FAccessors) TObjectAccessors::UnregisterAccessor(accessor);
    CommandFixtureCalls().clear();
  }
  ScopedInterpreterFixtureAccessors(const ScopedInterpreterFixtureAccessors&) = delete;
  ScopedInterpreterFixtureAccessors& operator=(const ScopedInterpreterFixtureAccessors&) = delete;

private:
  std::array<TBaseObjectAccessor*, 3> FAccessors;
};

// A CommandFixture with the target "obj" and the default objects DefaultA and DefaultB.
struct InterpreterFixture : CommandFixture {
  QvxPtr<TCommandFixtureTarget> Obj;
  QvxPtr<TCommandFixtureDefaultA> DefaultA;
  QvxPtr<TCommandFixtureDefaultB> DefaultB;

  InterpreterFixture() {
    Obj = CreateOutsideUndo<TCommandFixtureTarget>(Manager, "obj");
    DefaultA = CreateOutsideUndo<TCommandFixtureDefaultA>(Manager, "DefaultA");
    DefaultB = CreateOutsideUndo<TCommandFixtureDefaultB>(Manager, "DefaultB");
  }
  ~InterpreterFixture() {
    DefaultB.reset();
    DefaultA.reset();
    Obj.reset();
  }
  std::vector<TObject*> DefaultObjects() const { return {DefaultA.get(), DefaultB.get()}; }
};

}  // namespace qvx::test
