// The four adapters of the scripting server over a small object manager, and
// the callback that hands them to handlers.
//
// Objects: "Paint" (a TQASFakePaint with the enumeration Colour of three
// values Red, Green, Blue, the integer Coats, the number Gloss, the text Note,
// the Boolean Dry, the object reference Base, the read-only Fixed and Tint,
// an alias of Colour), "Stage" and "Phase_1" (TQASFakeStage with the staged
// property Colour), the list "Items" of 10 paints Item_1 to Item_10 (Coats 1
// to 10), the list "Empty", a paint freed but kept for undo, one made only
// for undo, and a non-model object registered under an identifier of its own.
//
//   FakeQASAdapters fake;
//   TRHQuery handler(&parser, fake.Callback());
//   handler.FindObjectByGuid(fake.Paint->UniqueID().AsText(), error);
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "objects/IPAliases.h"
#include "scripting/ListQueryAdapter.h"
#include "scripting/ObjectListAdapters.h"
#include "scripting/ServerInterfaces.h"
#include "tests/support/ObjectFactories.h"

namespace qvx::test {

class TQASFakePaint : public TQvxObservableObject {
  QVX_METACLASS(TQASFakePaint, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Paint"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPEnumerationDeclaration>("Colour", &TIPEnumeration::StaticClassType(),
                                                          TQvxIntrinsicPropertyConfig{},
                                                          std::vector<std::string>{"Red", "Green", "Blue"}, ""));
    list->Add("Coats", {}, std::int32_t{0}, std::int32_t{0}, "");
    list->Add(std::make_unique<TIPDoubleDeclaration>("Gloss", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "", 6));
    list->Add("Note", &TIPText::StaticClassType(), {}, "");
    list->Add("Dry", &TIPBoolean::StaticClassType(), {}, "");
    list->Add("Base", &TIPQvxObject::StaticClassType(), &TQASFakePaint::StaticClassType(), false, {}, "");
    list->Add("Fixed", &TIPInteger::StaticClassType(), {ipkReadOnly}, "");
    // Known as an alias of Colour (FakeQASAdapters registers it).
    list->Add("Tint", &TIPText::StaticClassType(), {}, "");
    return list;
  }
};

class TQASFakeStage : public TQvxObservableObject {
  QVX_METACLASS(TQASFakeStage, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Stage"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Colour", &TIPStaged::StaticClassType(), {}, "");
    return list;
  }
};

class TFakeQASProjectManager : public IQASBaseProjectManager {
public:
  bool Active = true;
  std::vector<std::string> Opened;
  int Closed = 0;
  void CloseProject() override {
    ++Closed;
    Active = false;
  }
  // Files ending in ".q3d" open.
  bool OpenProject(const std::string& AFileName) override {
    Opened.push_back(AFileName);
    if (AFileName.size() < 4 || AFileName.substr(AFileName.size() - 4) != ".q3d") return false;
    Active = true;
    return true;
  }
  bool HasActiveProject() override { return Active; }
  void GetGlobalCommandNames(std::vector<std::string>& ANames) override { ANames = {"echo", "open"}; }
};

// Runs every command: "echo <text>" succeeds with the text as extra
// information, "quiet" succeeds with none, "fail..." fails at position 3;
// anything else succeeds with the command as extra information. Each
// success returns the objects and values set in Returned and Values.
class TFakeQASInterpreter : public IQASInterpreter {
public:
  std::vector<std::string> Commands;
  std::vector<TObject*> Returned;
  std::vector<double> Values;
  // Called with each command before it runs (a test may hold the command there).
  std::function<void(const std::string&)> BeforeRun;
  bool Interpret(const std::string& ACommand, std::int32_t& AErrorPos, std::string& AExtraInfo,
                 std::string& ADebugInfo) override {
    if (BeforeRun) BeforeRun(ACommand);
    Commands.push_back(ACommand);
    AErrorPos = 0;
    ADebugInfo.clear();
    if (ACommand.rfind("fail", 0) == 0) {
      AErrorPos = 3;
      AExtraInfo = "Unknown command";
      ADebugInfo = "debug of " + ACommand;
      return false;
    }
    if (ACommand == "quiet") AExtraInfo.clear();
    else if (ACommand.rfind("echo ", 0) == 0) AExtraInfo = ACommand.substr(5);
    else AExtraInfo = ACommand;
    return true;
  }
  void GetReturnedObjects(std::vector<TObject*>& AObjects) override { AObjects = Returned; }
  void GetReturnedValues(std::vector<double>& AValues) override { AValues = Values; }
};

class TFakeQASObjectRegistry : public IQASObjectRegistry {
public:
  TFakeQASObjectRegistry(TQvxObjectManager& AManager, TUniqueIDRegister& AIds) : FManager(AManager), FIds(AIds) {}
  // Objects found by identifier besides the register's.
  std::map<TUniqueID, TObject*> Extra;
  TQvxObject* GetObjectByName(const std::string& AName) override { return FManager.ObjectRegistry()->GetObject(AName); }
  TObject* GetObjectByID(const TUniqueID& AID) override {
    if (auto it = Extra.find(AID); it != Extra.end()) return it->second;
    return FIds.Get(AID);
  }
  void GetCommandNames(TQvxObject*, std::vector<std::string>& ANames) override { ANames = {"set", "info"}; }

private:
  TQvxObjectManager& FManager;
  TUniqueIDRegister& FIds;
};

class TFakeQASObjectRepresenter : public IQASObjectRepresenter {
public:
  void GetPropertyValues(TQvxObject* AObject, TIntrinsicPropertiesMap& AValues) override {
    auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
    if (!observable) return;
    for (int i = 0; i < observable->GetIntrinsicPropertiesCount(); ++i) {
      TQvxIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
      TVarRec value;
      property->SaveValue(value);
      AValues.AddOrSetValue(property->Name(), value);
    }
  }
  void GetPropertyValue(TQvxIntrinsicProperty* AProperty, TVarRec& AValue) override {
    // Object references give their object, as the program's representer does.
    if (auto* reference = dynamic_cast<TIPQvxObject*>(AProperty)) {
      AValue = TVarRec(static_cast<TObject*>(reference->GetValue()));
      return;
    }
    AProperty->SaveValue(AValue);
  }
  bool GetPropertyValueByName(TQvxObject* AObject, const std::string& AName, TQvxObservableObject*,
                              std::string& AErrorText, TVarRec& AValue) override {
    auto* observable = dynamic_cast<TQvxObservableObject*>(AObject);
    TQvxIntrinsicProperty* property = observable ? observable->GetIntrinsicPropertyByName(AName) : nullptr;
    if (!property) {
      AErrorText = "No property " + AName;
      return false;
    }
    GetPropertyValue(property, AValue);
    return true;
  }
  std::unique_ptr<TListQueryAdapter> GetListAdapter(TQvxObject* AObject) override {
    return CreateObjectListAdapter(AObject, this);
  }
  std::unique_ptr<TListQueryAdapter> GetMemberListAdapter(TQvxObject* AObject, const std::string& AName) override {
    return CreateMemberListAdapter(AObject, AName, this);
  }
  std::string GetCommandReference(TQvxObject* AObject) override { return AObject ? AObject->Name() : std::string(); }
};

// A TObject that is no model object.
class TQASFakePlainObject : public TObject {};

struct FakeQASAdapters {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQASFakePaint> Paint = CreateOutsideUndo<TQASFakePaint>(Manager, "Paint");
  QvxPtr<TQASFakeStage> Stage = CreateOutsideUndo<TQASFakeStage>(Manager, "Stage");
  QvxPtr<TQvxObjectList> Items = CreateOutsideUndo<TQvxObjectList>(Manager, "Items");
  // A list without items.
  QvxPtr<TQvxObjectList> Empty = CreateOutsideUndo<TQvxObjectList>(Manager, "Empty");
  // A phase for "phaseguid".
  QvxPtr<TQASFakeStage> Phase = CreateOutsideUndo<TQASFakeStage>(Manager, "Phase_1");
  std::vector<QvxPtr<TQASFakePaint>> ItemObjects;
  QvxPtr<TQASFakePaint> Freed = CreateOutsideUndo<TQASFakePaint>(Manager, "Freed");
  QvxPtr<TQvxObject> UndoOnly = TQASFakePaint::StaticClassType().CreateForRevert();
  TQASFakePlainObject Plain;
  TUniqueID PlainID = TUniqueID::Make();
  TUniqueID UndoOnlyID = TUniqueID::Make();

  TFakeQASProjectManager ProjectManager;
  TFakeQASInterpreter Interpreter;
  TFakeQASObjectRegistry Registry{Manager, Ids};
  TFakeQASObjectRepresenter Representer;
  // Adapters the callback leaves out.
  bool WithoutProjectManager = false, WithoutRegistry = false, WithoutRepresenter = false;

  // AItemCount paints Item_1 ... in Items, each with Coats = its number.
  explicit FakeQASAdapters(int AItemCount = 10) {
    TIPAliasRegistry::RegisterAlias(&TQASFakePaint::StaticClassType(), "Colour", "Tint");
    for (int i = 1; i <= AItemCount; ++i) {
      ItemObjects.push_back(CreateOutsideUndo<TQASFakePaint>(Manager, "Item_" + std::to_string(i)));
      ItemObjects.back()->GetIntrinsicPropertyByName("Coats")->LoadValue(TVarRec(std::int32_t{i}));
      Items->Add(ItemObjects.back().get());
    }
    Freed->MarkFreed();
    Registry.Extra[PlainID] = &Plain;
    Registry.Extra[UndoOnlyID] = UndoOnly.get();
  }
  ~FakeQASAdapters() {
    Freed->MarkUnfreed();
    Items.reset();
    TIPAliasRegistry::UnregisterAliases(&TQASFakePaint::StaticClassType());
  }
  FakeQASAdapters(const FakeQASAdapters&) = delete;
  FakeQASAdapters& operator=(const FakeQASAdapters&) = delete;

  TGetQASInterfaceCallBack Callback() {
    return [this](std::string_view AIID) -> IQvxAppServerInterface* {
      if (AIID == IQASBaseProjectManager::IID) return WithoutProjectManager ? nullptr : &ProjectManager;
      if (AIID == IQASInterpreter::IID) return &Interpreter;
      if (AIID == IQASObjectRegistry::IID) return WithoutRegistry ? nullptr : &Registry;
      if (AIID == IQASObjectRepresenter::IID) return WithoutRepresenter ? nullptr : &Representer;
      return nullptr;
    };
  }
};

}  // namespace qvx::test
