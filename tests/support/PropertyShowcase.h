// An observable object with one property of every kind the command language
// shows, and a fixture with two of them in a manager of their own and an
// interpreter over that manager (for the typed property accessors).
//
//   PropertyShowcase f;                        // objects "Show" and "Other"
//   f.Line("set Show.Depth 2");                // {Ok, output or error}
//   f.Show->Property<TIPDoubleWithUnit>("Depth")->GetValue();
//
// Properties of TShowcase: Flag (Boolean), Count (integer), Colour, Ratio
// (number of 6 accurate digits), Depth (length), Label (text), Notes (free
// text), Secret (password), Mode (enumeration "Top" | "Bottom left"), Ref
// (object of class TShowcase, none at first), Values (table of two columns),
// Curve (advanced table: a length and a factor per row), Blob, Units (the
// fixture's own system of units) and Fixed (a read-only integer).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/ObjectFactories.h"

namespace qvx::test {

class TShowcaseCurve : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TShowcaseCurve, TIPAdvancedTableTwoDoubles)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override {
    ADeclaration.Reset(AColumnNr == 0 ? "Depth" : "Factor", "", {}, AColumnNr == 0 ? qtLength : qtDummy, 0.0, 0.0);
  }
};

// One property of every kind.
class TShowcase : public TQvxObservableObject {
  QVX_METACLASS(TShowcase, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Showcase"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "");
    list->Add("Count", {}, std::int32_t{0}, std::int32_t{0}, "");
    list->Add("Colour", &TIPColor::StaticClassType(), {}, "");
    list->Add(std::make_unique<TIPDoubleDeclaration>("Ratio", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "", 6));
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Depth", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
                                                             "", -1));
    list->Add("Label", &TIPText::StaticClassType(), {}, "");
    list->Add("Notes", &TIPFreeText::StaticClassType(), {}, "");
    list->Add("Secret", &TIPPassword::StaticClassType(), {}, "");
    list->Add(std::make_unique<TIPEnumerationDeclaration>("Mode", &TIPEnumeration::StaticClassType(),
                                                          TQvxIntrinsicPropertyConfig{},
                                                          std::vector<std::string>{"Top", "Bottom left"}, ""));
    list->Add("Ref", &TIPQvxObject::StaticClassType(), &TShowcase::StaticClassType(), false, {}, "");
    list->Add("Values", &TIPTable::StaticClassType(), {}, "");
    list->Add("Curve", &TShowcaseCurve::StaticClassType(), {}, "");
    list->Add("Blob", &TIPBlob::StaticClassType(), {}, "");
    list->Add("Units", &TIPSystemOfUnits::StaticClassType(), {}, "");
    list->Add("Fixed", &TIPInteger::StaticClassType(), {ipkReadOnly}, "");
    return list;
  }
};

// The names of TShowcase's own properties, in declaration order.
inline const std::vector<std::string>& ShowcasePropertyNames() {
  static const std::vector<std::string> names{"Flag", "Count", "Colour", "Ratio", "Depth", "Label", "Notes", "Secret",
                                              "Mode", "Ref",   "Values", "Curve", "Blob",  "Units", "Fixed"};
  return names;
}

struct PropertyShowcase {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TShowcase> Show = CreateOutsideUndo<TShowcase>(Manager, "Show");
  QvxPtr<TShowcase> Other = CreateOutsideUndo<TShowcase>(Manager, "Other");
  TSystemOfUnits Units;
  TCommandHistory Successful, All;
  std::unique_ptr<TQvxInterpreter> Interpreter;

  PropertyShowcase() {
    Interpreter = std::make_unique<TQvxInterpreter>(&Manager, std::span<TObject* const>(), &Successful, &All);
    for (TShowcase* object : {Show.get(), Other.get()}) {
      object->Property<TIPTable>("Values")->SetColCount(2);
      object->Property<TIPSystemOfUnits>("Units")->SetValue(&Units);
    }
  }
  ~PropertyShowcase() {
    Interpreter.reset();
    Other.reset();
    Show.reset();
  }
  PropertyShowcase(const PropertyShowcase&) = delete;
  PropertyShowcase& operator=(const PropertyShowcase&) = delete;

  template <class T>
  T* P(const std::string& AName) const {
    return Show->Property<T>(AName);
  }

  // A line's outcome: its output on success, its error otherwise.
  struct TRun {
    bool Ok;
    std::string Text;
  };
  TRun Line(const std::string& ALine) const {
    std::int32_t position = 0;
    std::string message, comments;
    const bool ok = Interpreter->Interpret(ALine, position, message, comments);
    return {ok, message};
  }
};

}  // namespace qvx::test
