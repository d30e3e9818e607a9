// Observable test classes with declared properties of the scalar kinds.
#pragma once

#include <string>
#include <vector>

#include "core/Observers.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObject.h"

namespace qvx::observable_test {

// Depth: double limited to -1..1; Count: integer limited to 1..100; Free: an
// integer without limits; Flag: Boolean; Tint: colour; Label: text (read-only
// declaration: Locked). "OldDepth" is a legacy name of Depth.
class TTestObservable : public TQvxObservableObject {
  QVX_METACLASS(TTestObservable, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Depth", {}, -1.0, 1.0, "Depth of cut");
    list->Add("Count", {}, std::int32_t{1}, std::int32_t{100}, "");
    list->Add("Free", &TIPInteger::StaticClassType(), {}, "");
    list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "");
    list->Add("Tint", &TIPColor::StaticClassType(), {}, "");
    list->Add("Label", &TIPText::StaticClassType(), {}, "");
    list->Add("Locked", &TIPInteger::StaticClassType(), {ipkReadOnly, ipkNotPublished}, "");
    return list;
  }
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {
    AddLegacyIPNameMapping(Self, "Depth", "OldDepth");
  }

  TIPDouble* Depth() { return Property<TIPDouble>("Depth"); }
  TIPInteger* Count() { return Property<TIPInteger>("Count"); }
  TIPBoolean* Flag() { return Property<TIPBoolean>("Flag"); }
};

class TTestObservableSub : public TTestObservable {
  QVX_METACLASS(TTestObservableSub, TTestObservable)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Extra", &TIPInteger::StaticClassType(), {}, "");
    return list;
  }
};

// Unrelated to the others, with a Depth of its own.
class TTestOtherObservable : public TQvxObservableObject {
  QVX_METACLASS(TTestOtherObservable, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Depth", &TIPDouble::StaticClassType(), {}, "");
    return list;
  }
};

// Counts notifications and remembers their senders.
struct NotificationCounter {
  std::vector<TObject*> Senders;
  TObserver Observer{[this](TObject* Sender) { Senders.push_back(Sender); }};
  int Count() const { return static_cast<int>(Senders.size()); }
};

}  // namespace qvx::observable_test
