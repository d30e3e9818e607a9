// Observable test classes that publish fields of their own through derived-external
// properties, and classes with advanced tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxObservableObject.h"

namespace qvx::derived_external_test {

// The enumerators get the values 0, 1 and 2 in this order. The properties exchange plain indexes,
// so the string lists "Light", "Medium", "Dark" below must keep the same order.
#define QVX_TEST_SHADE(X) X(shLight) X(shMedium) X(shDark)
QVX_ENUM(TTestShade, std::uint8_t, QVX_TEST_SHADE)
#undef QVX_TEST_SHADE

// Every derived kind over a plain field; "Frozen" has a getter only, "Blank" an
// enumeration without getter. Every setter counts its calls.
class TDerivedHost : public TQvxObservableObject {
  QVX_METACLASS(TDerivedHost, TQvxObservableObject)

public:
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  // The cast is unchecked: the property must belong to a TDerivedHost. The closures dereference
  // the result at once, so a property without owner must not reach them.
  static TDerivedHost* Of(TQvxIntrinsicProperty* AProperty) { return static_cast<TDerivedHost*>(AProperty->Owner()); }

  // Extends the parent's list, so inherited declarations are kept. The closures capture nothing
  // and find their object through the property, which lets one list serve any number of hosts.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    H::AddDerivedBoolean(
        list, "Flag", {}, [](TIPBoolean* p) { return Of(p)->FFlag; },
        [](TIPBoolean* p, bool v) { Of(p)->FFlag = v, ++Of(p)->FSets; }, "Flag");
    // Reads the same field as Flag but has a null setter, so its value can change only through
    // Flag or the field itself.
    H::AddDerivedBoolean(
        list, "Frozen", {ipkReadOnly}, [](TIPBoolean* p) { return Of(p)->FFlag; }, nullptr, "");
    // The limits 1 and 10 are stored in the declaration, while the setter writes v as it receives
    // it. FCount can therefore hold a value outside them.
    H::AddDerivedIntegerInRange(
        list, "Count", {}, 1, 10, [](TIPInteger* p) { return Of(p)->FCount; },
        [](TIPInteger* p, std::int32_t v) { Of(p)->FCount = v, ++Of(p)->FSets; }, "Count");
    H::AddDerivedColor(
        list, "Colour", {}, [](TIPColor* p) { return Of(p)->FColour; },
        [](TIPColor* p, std::int32_t v) { Of(p)->FColour = v, ++Of(p)->FSets; }, "");
    H::AddDerivedText(
        list, "Label", {}, [](TIPText* p) { return Of(p)->FLabel; },
        [](TIPText* p, const std::string& v) { Of(p)->FLabel = v, ++Of(p)->FSets; }, "Label");
    // Computed on each read from FLabel; with the initial "first" it answers "first!".
    H::AddDerivedLargeText(
        list, "Notes", {}, [](TIPLargeText* p) { return Of(p)->FLabel + "!"; }, nullptr, "");
    H::AddDerivedIdentification(
        list, "Ident", {}, [](TIPIdentification* p) { return "ID-" + Of(p)->FLabel; }, nullptr, "");
    H::AddDerivedObject(
        list, "Link", &TQvxObservableObject::StaticClassType(), {}, [](TIPQvxObject* p) { return Of(p)->FLink; },
        [](TIPQvxObject* p, TQvxObject* v) { Of(p)->FLink = v, ++Of(p)->FSets; }, "");
    H::AddDerivedEnumeration(
        list, "Choice", &TIPEnumeration_DerivedExternal::StaticClassType(), {}, {"One", "Two", "Three"},
        [](TIPEnumeration* p) { return Of(p)->FChoice; },
        [](TIPEnumeration* p, std::int32_t v) { Of(p)->FChoice = v, ++Of(p)->FSets; }, "");
    // Both closures are null: reading answers -1 and writing has no effect.
    H::AddDerivedEnumeration(list, "Blank", &TIPEnumeration_DerivedExternal::StaticClassType(), {}, {"A", "B"}, nullptr,
                             nullptr, "");
    // Shares FChoice with Choice, so a write through either property is seen by both. The closures
    // work with the integer index even though the property is typed.
    H::AddDerivedTypedEnumeration<TTestShade>(
        list, "Shade", {}, {"Light", "Medium", "Dark"}, [](TIPEnumeration* p) { return Of(p)->FChoice; },
        [](TIPEnumeration* p, std::int32_t v) { Of(p)->FChoice = v, ++Of(p)->FSets; }, "");
    // The closures take a TIPDouble although the property carries a unit. This setter leaves FSets
    // alone, so writes to Depth do not show in the counter.
    H::AddDerivedDoubleWithUnit(
        list, "Depth", {}, qtLength, [](TIPDouble* p) { return Of(p)->FDepth; },
        [](TIPDouble* p, double v) { Of(p)->FDepth = v; }, "");
    return list;
  }

  // The tests rely on these starting values, for example to show that copying changed nothing.
  bool FFlag = false;
  std::int32_t FCount = 3;
  std::int32_t FColour = 0x0000FF;
  std::string FLabel = "first";
  // A plain pointer that owns nothing: the linked object has to stay alive for as long as it is
  // read through Link.
  TQvxObject* FLink = nullptr;
  std::int32_t FChoice = 1;
  double FDepth = 2.5;
  int FSets = 0;
};

// A second class declaring the same typed derived enumeration.
class TDerivedHostTwin : public TQvxObservableObject {
  QVX_METACLASS(TDerivedHostTwin, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    // Registers the same typed enumeration classes that TDerivedHost uses. With null closures, a
    // read of Shade answers -1 here.
    TQvxIntrinsicPropertyDeclarationListHelper::AddDerivedTypedEnumeration<TTestShade>(
        list, "Shade", {}, {"Light", "Medium", "Dark"}, nullptr, nullptr, "");
    return list;
  }
};

// ---------------------------------------------------------------------------
// Tables

// X: a length, Y: a force.
class TTestXYTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TTestXYTable, TIPAdvancedTableTwoDoubles)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override {
    // Column 0 is X; any other number is answered as Y, so no column number is refused.
    if (AColumnNr == 0) ADeclaration.Reset("X", "Position", {}, qtLength, 0.0, 0.0);
    else ADeclaration.Reset("Y", "Load", {}, qtForce, 0.0, 0.0);
  }

protected:
  // New rows start at Y = 1.
  void InitializeNewRow(TQvxObservableObject* ARow) override {
    // The value is looked up by column name and skipped if the row has none. Asking for TIPDouble
    // is enough, since the unit plays no part in setting 1.0.
    if (auto* y = ARow->Property<TIPDouble>("Y")) y->SetValue(1.0);
  }
};

// A, B (not published), C: a text, an integer and a double.
class TTestMixedTable : public TIPAdvancedTable {
  QVX_METACLASS(TTestMixedTable, TIPAdvancedTable)

public:
  void InitializeColumnDeclarations() override {
    FColumnDeclarations->Add("A", &TIPText::StaticClassType(), {}, "A");
    // The type of the limits selects the overload and with it the kind of column: std::int32_t
    // makes an integer column, the 0.0 literals of C a double one.
    FColumnDeclarations->Add("B", TQvxIntrinsicPropertyConfig{ipkNotPublished}, std::int32_t{0}, std::int32_t{0}, "B");
    FColumnDeclarations->Add("C", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "C");
  }
};

// The tables of a material: an XY table, a limited table and a flexible one,
// with the columns of the first two given by the classes above.
class TTableHost : public TQvxObservableObject {
  QVX_METACLASS(TTableHost, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    // Tables are declared like any other property, by their class; each host then gets its own
    // table instances through the accessors below.
    list->Add("Curve", &TTestXYTable::StaticClassType(), {}, "Curve");
    list->Add("Mixed", &TTestMixedTable::StaticClassType(), {}, "Mixed");
    list->Add("Limited", &TIPAdvancedTableLimitedToTwentyRows::StaticClassType(), {}, "");
    list->Add("Flexible", &TIPFlexibleAdvancedTable::StaticClassType(), {}, "");
    return list;
  }

  TTestXYTable* Curve() { return Property<TTestXYTable>("Curve"); }
  TTestMixedTable* Mixed() { return Property<TTestMixedTable>("Mixed"); }
  TIPAdvancedTable* Limited() { return Property<TIPAdvancedTable>("Limited"); }
  TIPFlexibleAdvancedTable* Flexible() { return Property<TIPFlexibleAdvancedTable>("Flexible"); }
  int FChanges = 0;

  void Changed() override {
    // Counted before the inherited call, so whatever that call triggers already sees the new
    // count.
    ++FChanges;
    inherited::Changed();
  }
};

}  // namespace qvx::derived_external_test
