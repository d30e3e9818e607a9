// Fixtures for the commands on many objects at once and the property tables.
//
//   TKeyedFixtureItem   an item whose "Pairs" property the keyed accessor writes
//                       as two pairs ("A" and "B"), and whose "Odd" property is
//                       served by an accessor that is no property accessor;
//   ScopedKeyedAccessors registers both accessors for its lifetime;
//   TFixtureFeature, TFixtureSubFeature user features ("FixtureFeature",
//                       "FixtureSubFeature") that may carry features of their own;
//   TNamedVisibilityManager hides the objects of the names it is given;
//   TFakeCurvePointSelection curve points per type and origin, as plain items.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/OAQvxIntrinsicProperty.h"
#include "objects/QvxUserFeatures.h"
#include "project/manager/VistarScriptingServices.h"
#include "runtime/SortedDictionary.h"
#include "tests/support/CommandFixtures.h"
#include "ui/explorer/ControllerTranslators.h"

namespace qvx::test {

class TIPKeyedFixture : public TIPText {
  QVX_METACLASS(TIPKeyedFixture, TIPText)
};
class TIPOddFixture : public TIPText {
  QVX_METACLASS(TIPOddFixture, TIPText)
};

class TKeyedFixtureItem : public TCommandFixtureItem {
  QVX_METACLASS(TKeyedFixtureItem, TCommandFixtureItem)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Pairs", &TIPKeyedFixture::StaticClassType(), {}, "");
    list->Add("Odd", &TIPOddFixture::StaticClassType(), {}, "");
    return list;
  }
};

// Writes a keyed property as "A" = its text and "B" = its text doubled.
class TOAKeyedFixture : public TOAQvxIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(TOAKeyedFixture, TOAQvxIntrinsicProperty)

public:
  explicit TOAKeyedFixture(TConstructKey AKey) : TOAQvxIntrinsicProperty(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPKeyedFixture::StaticClassType(); }
  void ValueToTextPairs(TQvxIntrinsicProperty* AProperty, TSimpleSortedDictionaryStrings& AResult) const override {
    const std::string text = static_cast<TIPText*>(AProperty)->GetValue();
    AResult.Add("A", text);
    AResult.Add("B", text + text);
  }
};

// Serves a property without being a property accessor.
class TOAOddFixture : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAOddFixture, TOAQvxObject)

public:
  explicit TOAOddFixture(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPOddFixture::StaticClassType(); }
};

class ScopedKeyedAccessors {
public:
  ScopedKeyedAccessors()
      : FKeyed(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAKeyedFixture>())),
        FOdd(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAOddFixture>())) {}
  ~ScopedKeyedAccessors() {
    TObjectAccessors::UnregisterAccessor(FOdd);
    TObjectAccessors::UnregisterAccessor(FKeyed);
  }
  ScopedKeyedAccessors(const ScopedKeyedAccessors&) = delete;
  ScopedKeyedAccessors& operator=(const ScopedKeyedAccessors&) = delete;

private:
  TBaseObjectAccessor* FKeyed;
  TBaseObjectAccessor* FOdd;
};

class TFixtureFeature : public TQvxUserFeature {
  QVX_METACLASS(TFixtureFeature, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FixtureFeature"; }
};

class TFixtureSubFeature : public TQvxUserFeature {
  QVX_METACLASS(TFixtureSubFeature, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FixtureSubFeature"; }
};

class TNamedVisibilityManager : public TVisibilityManager {
public:
  explicit TNamedVisibilityManager(std::set<std::string> AHidden) : FHidden(std::move(AHidden)) {}
  bool IsObjectVisible(TQvxObject* AObject) override { return !FHidden.contains(AObject->GetName()); }

private:
  std::set<std::string> FHidden;
};

class TFakeCurvePointSelection : public TCurvePoints_Virtual {
  QVX_METACLASS(TFakeCurvePointSelection, TCurvePoints_Virtual)

public:
  void AppendPoints(TCurvePointType AType, TCurvePointCalcOrigin AOrigin, TQvxObjectList& ATarget) override {
    for (TQvxObject* point : Points[{AType, AOrigin}]) ATarget.Add(point);
  }
  std::map<std::pair<TCurvePointType, TCurvePointCalcOrigin>, std::vector<TQvxObject*>> Points;
};

}  // namespace qvx::test
