// An object with a property of each kind the property editors serve, and the
// headless control the editors use in tests.
//
//   EditorFixture f;                                  // object "Edited", interpreter
//   auto editor = TIPEditorCreators::GetIPEditor(f.P("Depth"), f.Object.get(), nullptr, nullptr);
//   FakeIPEditorControl& control = f.ControlOf(*editor);
//
// TEditorTestObject: Label (text), Notes (free text), Secret (password), Colour,
// Flag (Boolean), Mode (enumeration "Top" | "Middle" | "Bottom", "Middle"
// hidden), Count (integer -5 .. 1000), Ratio (double 0 .. 1), Depth (length
// 0 .. 10 m, shown in mm, the project's length unit), Blob, Unread (an integer its strategy cannot read), Mixed (a
// Boolean and Several (an integer) whose strategy reports differing values), and the
// base's Name (TIPName).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "materials/views/editors/IPEditors.h"
#include "model/AccessStrategyIP_Default.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/ObjectFactories.h"

namespace qvx::test {

using FakeIPEditorControl = TIPHeadlessEditorControl;

// A strategy that cannot read its properties (several objects without a common source).
class TUnreadableStrategy : public TASIP_Default {
  QVX_ACCESS_STRATEGY(TUnreadableStrategy, TASIP_Default)

public:
  bool DoGetIsValidForReading(TQvxIntrinsicProperty*) const override { return false; }
};

// A strategy whose selected objects hold differing values.
class TVariousStrategy : public TASIP_Default {
  QVX_ACCESS_STRATEGY(TVariousStrategy, TASIP_Default)

public:
  bool HasVariousValues(TObject*, TObject*) const override { return true; }
};

class TEditorTestObject : public TQvxObservableObject {
  QVX_METACLASS(TEditorTestObject, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "EditorTest"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Label", &TIPText::StaticClassType(), {}, "Label");
    list->Add("Notes", &TIPFreeText::StaticClassType(), {}, "");
    list->Add("Secret", &TIPPassword::StaticClassType(), {}, "");
    list->Add("Colour", &TIPColor::StaticClassType(), {}, "");
    list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "Flag");
    auto mode = std::make_unique<TIPEnumerationDeclaration>("Mode", &TIPEnumeration::StaticClassType(),
                                                            TQvxIntrinsicPropertyConfig{},
                                                            std::vector<std::string>{"Top", "Middle", "Bottom"}, "");
    mode->SetIsHiddenFromVisualization([](TIPEnumeration*, std::int32_t AValue) { return AValue == 1; });
    list->Add(std::move(mode));
    list->Add("Count", {}, std::int32_t{-5}, std::int32_t{1000}, "");
    list->Add(std::make_unique<TIPDoubleDeclaration>("Ratio", TQvxIntrinsicPropertyConfig{}, 0.0, 1.0, "", 6));
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Depth", TQvxIntrinsicPropertyConfig{}, 0.0, 10.0,
                                                             qtLength, "", -1));
    list->Add("Blob", &TIPBlob::StaticClassType(), {}, "");
    list->Add("Unread", &TIPInteger::StaticClassType(), {}, "");
    list->Add("Mixed", &TIPBoolean::StaticClassType(), {}, "");
    list->Add("Several", &TIPInteger::StaticClassType(), {}, "");
    return list;
  }
  // A structure-changing edit: every property is made anew on its next use.
  void RebuildProperties() {
    FreeIntrinsicPropertyList();
    NotifyObserversOfChange();
  }
};

struct EditorFixture {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TEditorTestObject> Object = CreateOutsideUndo<TEditorTestObject>(Manager, "Edited");
  TSystemOfUnits Millimetres;  // length in mm, force in kN
  // The project's presentation units, as the interpreter and the editors ask for them.
  TSystemOfUnitsQueryFunctionRegistration ProjectUnits{[this](TObject*) { return &Millimetres; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Lowest};
  TCommandHistory Successful, All;
  std::unique_ptr<TQvxInterpreter> Interpreter;

  EditorFixture() {
    initializeMaterialViews();
    Millimetres.Length->SetPresentationUnit("mm");
    Millimetres.SetForcePresentationUnit("kN");
    Interpreter = std::make_unique<TQvxInterpreter>(&Manager, std::span<TObject* const>(), &Successful, &All);
    P("Unread")->SetAccessStrategyClass(&TUnreadableStrategy::StaticClassType());
    P("Mixed")->SetAccessStrategyClass(&TVariousStrategy::StaticClassType());
    P("Several")->SetAccessStrategyClass(&TVariousStrategy::StaticClassType());
  }
  ~EditorFixture() {
    Interpreter.reset();
    Object.reset();
  }
  EditorFixture(const EditorFixture&) = delete;
  EditorFixture& operator=(const EditorFixture&) = delete;

  TQvxIntrinsicProperty* P(const std::string& AName) const { return Object->GetIntrinsicPropertyByName(AName); }
  template <class T>
  T* Typed(const std::string& AName) const {
    return Object->Property<T>(AName);
  }
  // The editor the registry gives for the property, without interpreter.
  std::unique_ptr<TBaseIPEditor> EditorFor(const std::string& AName) const {
    return TIPEditorCreators::GetIPEditor(P(AName), Object.get(), nullptr, nullptr);
  }
  static FakeIPEditorControl& ControlOf(const TBaseIPEditor& AEditor) {
    return dynamic_cast<FakeIPEditorControl&>(*AEditor.Control());
  }
};

}  // namespace qvx::test
