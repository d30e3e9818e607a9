// Persister lookup by best fit, the load and persist order with additional
// objects, read errors, and the simple-value persisters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/TextHelpers.h"
#include "runtime/NameIndex.h"
#include "storage/BaseObjectPersisters.h"
#include "storage/HierarchicPersisters.h"
#include "storage/SimpleValuePersisters.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace persisters_test {

using storage_test::RaisedMessage;

// Test classes: TDerivedThing derives from TThing, TDeepThing from TDerivedThing.
class TThing : public TObject {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TThing", nullptr);
    return info;
  }
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }

  std::string Name;
  std::int32_t Count = 0;
  double Ratio = 0;
  bool Flag = false;
  std::uint8_t Level = 0;
  std::int64_t Big = 0;
  std::string Note;
  TUniqueID ID;
  TDateTime When = 0;
  const ClassInfo* Kind = nullptr;
  std::vector<std::string> Log;
};

class TDerivedThing : public TThing {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TDerivedThing", &TThing::StaticClassType());
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClassType(); }
};

class TDeepThing : public TDerivedThing {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TDeepThing", &TDerivedThing::StaticClassType());
    return info;
  }
  const ClassInfo& ClassType() const override { return StaticClassType(); }
};

class TOther : public TObject {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TOther", nullptr);
    return info;
  }
  const ClassInfo& ClassType() const { return StaticClassType(); }
};

// Writes a thing: its name as a named value, its fields as additional objects.
class THPThing : public THPCustomObject {
  QVX_ASSOCIATION_CLASS(THPThing, THPCustomObject)
public:
  std::string GetDefaultStorageName(TObject*) const override { return "Thing"; }
  const ClassInfo* SupportedClass() const override { return &TThing::StaticClassType(); }
  void DoPersistObject(TObject* AObject, THierarchicStorage& AStorage) override {
    AStorage.SetNamedValue("Name", static_cast<TThing*>(AObject)->Name);
  }
  void DoLoadObject(TObject* AObject, THierarchicStorage& AStorage, THPReadErrorList*) override {
    auto* thing = static_cast<TThing*>(AObject);
    thing->Log.push_back("load");
    thing->Name = AStorage.GetNamedValue("Name", thing->Name);
    if (thing->Name == "fail") throw Exception("failed on purpose");
  }
  void AddAdditionalPersistObjects(TObject* AObject, TAdditionalPersistObjects& AList) override {
    auto* thing = static_cast<TThing*>(AObject);
    AList.Add("Count", thing->Count);
    AList.Add("Ratio", thing->Ratio).AddAlternativeStorageName("OldRatio");
    AList.Add("Flag", thing->Flag);
    AList.Add("Level", thing->Level);
    AList.Add("Big", thing->Big);
    AList.Add("Note", thing->Note, thing->Note.empty());
    AList.Add("ID", thing->ID);
    AList.AddDateTime("When", thing->When);
    AList.AddClass(
        "Kind", thing->Kind, [](const ClassInfo* c) { return c ? c->ClassName() : std::string("__nil__"); },
        [](const std::string& text) -> const ClassInfo* {
          if (text == "TThing") return &TThing::StaticClassType();
          if (text == "TOther") return &TOther::StaticClassType();
          return nullptr;
        });
  }
  void BeforeLoadObject(TObject* AObject, THPReadErrorList*) override {
    static_cast<TThing*>(AObject)->Log.push_back("before");
  }
  void AfterLoadObject(TObject* AObject, THPReadErrorList*) override {
    static_cast<TThing*>(AObject)->Log.push_back("after");
  }
  void HandleNotFoundAdditionalObjectsSubStorageFor(TObject* AObject, TAdditionalPersister& AEntry, THierarchicStorage&,
                                                    THPReadErrorList* AErrors) override {
    static_cast<TThing*>(AObject)->Log.push_back("missing " + AEntry.StorageName());
    if (AErrors) AErrors->AddError(hresInfo, "Data not found", AEntry.StorageName(), AObject, nullptr);
  }
};

class THPDerivedThing : public THPThing {
  QVX_ASSOCIATION_CLASS(THPDerivedThing, THPThing)
public:
  const ClassInfo* SupportedClass() const override { return &TDerivedThing::StaticClassType(); }
};

class THPThingAgain : public THPThing {
  QVX_ASSOCIATION_CLASS(THPThingAgain, THPThing)
};

// Registers the test persisters for one test.
class PersistersTest : public testing::Test {
protected:
  void SetUp() override {
    FThing = THierarchicPersisters::RegisterPersister(std::make_unique<THPThing>());
    FDerived = THierarchicPersisters::RegisterPersister(std::make_unique<THPDerivedThing>());
  }
  void TearDown() override {
    THierarchicPersisters::UnregisterPersister(&THPThing::StaticClassType());
    THierarchicPersisters::UnregisterPersister(&THPDerivedThing::StaticClassType());
    THierarchicPersisters::UnregisterPersister(&THPThingAgain::StaticClassType());
  }

  THPObject* FThing = nullptr;
  THPObject* FDerived = nullptr;
  test::ScopedTempFolder FFolder;
};

TEST_F(PersistersTest, TheNearestRegisteredAncestorWins) {
  TDeepThing deep;
  TThing base;
  TOther other;
  EXPECT_EQ(THierarchicPersisters::GetPersisterForObject(&deep), FDerived);
  EXPECT_EQ(THierarchicPersisters::GetPersisterForObject(&base), FThing);
  // Only the fallback serves an unrelated class; a nil object has a persister of its own.
  EXPECT_EQ(THierarchicPersisters::GetPersisterForObject(&other)->ClassName(), "THPQvxFallbackPersister");
  EXPECT_EQ(THierarchicPersisters::GetPersisterForObject(static_cast<TThing*>(nullptr))->ClassName(), "THPNilObject");
  EXPECT_EQ(FDerived->GetSupportLevel(&TDeepThing::StaticClassType()), 1);
  EXPECT_EQ(FThing->GetSupportLevel(&TDeepThing::StaticClassType()), 2);
  EXPECT_EQ(FThing->GetSupportLevel(nullptr), -1);
  EXPECT_EQ(THierarchicPersisters::GetPersisterFor(&TSVOBoolean::StaticClassType())->ClassName(), "THPBoolean");
}

TEST_F(PersistersTest, OnATieTheFirstRegisteredWinsAndDuplicatesAreRefused) {
  THierarchicPersisters::RegisterPersister(std::make_unique<THPThingAgain>());
  TThing thing;
  EXPECT_EQ(THierarchicPersisters::GetPersisterForObject(&thing), FThing);
  EXPECT_EQ(RaisedMessage([] { THierarchicPersisters::RegisterPersister(std::make_unique<THPThing>()); }),
            "An association object of type \"THPThing\" has already been registered");
}

TEST_F(PersistersTest, AnObjectRoundTripsThroughEveryBackEnd) {
  for (const auto& backEnd : storage_test::AllBackEnds()) {
    SCOPED_TRACE(backEnd.Label);
    storage_test::ScopedLayout layout(backEnd);
    TDerivedThing thing;
    thing.Name = "Ærø";
    thing.Count = -5;
    thing.Ratio = 0.1;
    thing.Flag = true;
    thing.Level = 200;
    thing.Big = std::int64_t{1} << 50;
    thing.Note = "note";
    thing.ID = TUniqueID::FromText("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    thing.When = EncodeDateTime(2020, 1, 1, 12, 0, 0, 250);
    thing.Kind = &TOther::StaticClassType();
    const std::string file = FFolder.Path("thing" + backEnd.Extension());
    THierarchicPersisters::PersistObject(&thing, file, backEnd.Class);

    TDerivedThing loaded;
    THPReadErrorList errors;
    THierarchicPersisters::LoadObject(&loaded, file, backEnd.Class, &errors);
    EXPECT_EQ(loaded.Name, "Ærø");
    EXPECT_EQ(loaded.Count, -5);
    EXPECT_EQ(loaded.Ratio, 0.1);
    EXPECT_TRUE(loaded.Flag);
    EXPECT_EQ(loaded.Level, 200);
    EXPECT_EQ(loaded.Big, std::int64_t{1} << 50);
    EXPECT_EQ(loaded.Note, "note");
    EXPECT_EQ(loaded.ID, thing.ID);
    EXPECT_EQ(loaded.When, thing.When);
    EXPECT_EQ(loaded.Kind, &TOther::StaticClassType());
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(loaded.Log, (std::vector<std::string>{"before", "load", "after"}));
  }
}

TEST_F(PersistersTest, AlternativeNamesAndMissingChildren) {
  auto root = THSJSON::StaticClassType().Create("Thing");
  root->AddChild("OldRatio")->SetValueAsDouble(2.5);  // stored under the old name
  root->AddChild("Count")->SetValueAsInt32(3);
  TThing thing;
  thing.Flag = true;
  THPReadErrorList errors;
  FThing->LoadObjectDirectlyFromStorage(&thing, *root, &errors);
  EXPECT_EQ(thing.Ratio, 2.5);
  EXPECT_EQ(thing.Count, 3);
  EXPECT_TRUE(thing.Flag);  // missing: keeps its value
  const std::vector<std::string> expectedLog{"before",       "load",         "missing Flag", "missing Level",
                                             "missing Big",  "missing Note", "missing ID",   "missing When",
                                             "missing Kind", "after"};
  EXPECT_EQ(thing.Log, expectedLog);
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Items(0).TargetObjectsCount(), 7);
}

TEST(HPReadErrorsTest, MessagesCollectTheirObjectsOnceEach) {
  THPReadErrorList errors;
  for (int i = 0; i < 40; ++i)
    errors.AddError(hresWarning, "Missing coordinates", "Line" + std::to_string(i), nullptr, nullptr);
  errors.AddError(hresWarning, "Missing coordinates", "LINE7", nullptr, nullptr);  // known: ignored
  errors.AddError(hresError, "Missing coordinates", "Line7", nullptr, nullptr);    // another severity
  ASSERT_EQ(errors.Count(), 2);
  THPReadError& warning = errors.GetError(hresWarning, "Missing coordinates");
  EXPECT_EQ(warning.TargetObjectsCount(), 40);
  EXPECT_EQ(warning.GetTargetObjectName(7), "Line7");
  warning.RemoveTargetObject("line3");
  EXPECT_EQ(warning.TargetObjectsCount(), 39);
  EXPECT_EQ(warning.GetTargetObjectName(3), "Line4");
  warning.AddTargetObject("Line3", nullptr, nullptr);  // back, at the end
  EXPECT_EQ(warning.GetTargetObjectName(39), "Line3");
  warning.Delete(0);
  warning.AddTargetObject("line0", nullptr, nullptr);
  EXPECT_EQ(warning.TargetObjectsCount(), 40);
  errors.SortByDecreasingSeverity();
  EXPECT_EQ(&errors.GetError(hresWarning, "Missing coordinates"), &warning);
  EXPECT_EQ(errors.Items(0).Severity(), hresError);
  errors.Clear();
  EXPECT_EQ(errors.GetError(hresWarning, "Missing coordinates").TargetObjectsCount(), 0);
  EXPECT_EQ(errors.Count(), 1);
}

// A load that finds many objects at fault (each under its own name, or each
// with its own message) reads bytes of names and messages and allocates in
// proportion to them (counted at n and 8n; each message or name searched for
// among all those before it, n times n).
TEST(HPReadErrorsTest, ManyObjectsAndMessagesAreCollectedInLinearWork) {
  const auto work = [](std::size_t ACount) -> std::uint64_t {
    THPReadErrorList errors;
    const std::uint64_t before = NameBytesRead();
    test::counting_allocator::StartCounting();
    for (std::size_t i = 0; i < ACount; ++i) {
      const std::string name = "CenterLine" + std::to_string(i);
      errors.AddError(hresWarning, "The coordinates are missing", name, nullptr, nullptr);
      errors.AddError(hresError, "Unknown kind of " + name, name, nullptr, nullptr);
    }
    const std::uint64_t allocated = test::counting_allocator::StopCounting();
    EXPECT_EQ(errors.Count(), static_cast<int>(ACount) + 1);
    EXPECT_EQ(errors.GetError(hresWarning, "The coordinates are missing").TargetObjectsCount(),
              static_cast<int>(ACount));
    return allocated + (NameBytesRead() - before);
  };
  EXPECT_LT(test::CountedGrowthRatio(4096, work), test::kLinearCountBound);
}

TEST_F(PersistersTest, EntriesMarkedEmptyWriteNoChild) {
  TThing thing;  // Note is empty
  auto root = FThing->BuildStorageFor(&thing, &THSNativeXML::StaticClassType());
  EXPECT_EQ(root->GetName(), "thing");
  EXPECT_EQ(root->GetChildByName("Note"), nullptr);
  EXPECT_NE(root->GetChildByName("Count"), nullptr);
  EXPECT_EQ(root->GetChildCount(), 8);
}

TEST_F(PersistersTest, AfterLoadRunsAlsoWhenLoadingFails) {
  auto root = THSJSON::StaticClassType().Create("Thing");
  root->SetNamedValue("Name", "fail");
  TThing thing;
  EXPECT_EQ(RaisedMessage([&] { FThing->LoadObjectDirectlyFromStorage(&thing, *root, nullptr); }), "failed on purpose");
  EXPECT_EQ(thing.Log, (std::vector<std::string>{"before", "load", "after"}));
}

TEST_F(PersistersTest, SubStoragesAndMissingPersisters) {
  auto parent = THSJSON::StaticClassType().Create("Parent");
  TThing thing;
  thing.Name = "inner";
  FThing->PersistObjectInSubStorage(&thing, *parent);
  TThing loaded;
  FThing->LoadObjectFromSubStorage(&loaded, *parent, nullptr);
  EXPECT_EQ(loaded.Name, "inner");
  auto empty = THSJSON::StaticClassType().Create("Empty");
  EXPECT_EQ(RaisedMessage([&] { FThing->LoadObjectFromSubStorage(&loaded, *empty, nullptr); }),
            "Expected to find substorage \"Thing\" in \"empty\", but it's missing!");
  // Without the fallback persister an unrelated class has none.
  THierarchicPersisters::UnregisterPersister(&THPQvxFallbackPersister::StaticClassType());
  struct Restore {
    ~Restore() { THierarchicPersisters::RegisterPersister(std::make_unique<THPQvxFallbackPersister>()); }
  } restore;
  TOther other;
  EXPECT_EQ(RaisedMessage([&] {
              THierarchicPersisters::PersistObject(&other, FFolder.Path("x.json"), &THSJSON::StaticClassType());
            }),
            "No persister found for class \"TOther\"");
  TAdditionalPersistObjects list;
  const auto message = RaisedMessage([&] { list.Add("other", &other); });
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->starts_with("Unknown persister for object at ")) << *message;
}

TEST_F(PersistersTest, AStorageNameChoosesTheRootOfAStream) {
  TThing thing;
  thing.Name = "streamed";
  TMemoryStream stream;
  THierarchicPersisters::PersistObject(&thing, stream, &THSNativeXML::StaticClassType());
  stream.SetPosition(0);
  TThing loaded;
  THierarchicPersisters::LoadObject(&loaded, stream, &THSNativeXML::StaticClassType(), nullptr, "  Thing ");
  EXPECT_EQ(loaded.Name, "streamed");
  stream.SetPosition(0);
  EXPECT_EQ(RaisedMessage([&] {
              THierarchicPersisters::LoadObject(&loaded, stream, &THSNativeXML::StaticClassType(), nullptr, "Other");
            }),
            "Could not find node: other");
}

// --- Additional-object lists -----------------------------------------------------

TEST(AdditionalPersistObjectsTest, LookupAndRemoval) {
  bool flag = false;
  std::int32_t count = 0;
  TAdditionalPersistObjects list;
  list.Add("Flag", flag);
  TAdditionalPersister& entry = list.Add("Count", count);
  EXPECT_TRUE(entry.OwnsObject());
  EXPECT_EQ(list.GetByStorageName("COUNT"), &entry);
  EXPECT_EQ(list.RemoveByStorageName("COUNT"), -1);  // exact names only
  EXPECT_EQ(list.RemoveByStorageName("Count"), 1);
  EXPECT_EQ(list.RemoveObject(list.Items(0).TargetObject()), 0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.RemoveObject(nullptr), -1);
}

// --- Read errors -------------------------------------------------------------------

TEST(ReadErrorsTest, ErrorsGroupTheirObjects) {
  THPReadErrorList errors;
  TThing a, b;
  errors.AddError(hresWarning, "Unknown type", "first", &a, nullptr);
  errors.AddError(hresWarning, "Unknown type", "second", &b, &a);
  errors.AddError(hresWarning, "Unknown type", "FIRST", &b, nullptr);  // listed already
  errors.AddError(hresError, "Unknown type", "first", &a, nullptr);    // another severity
  ASSERT_EQ(errors.Count(), 2);
  THPReadError& warning = errors.Items(0);
  EXPECT_EQ(warning.TargetObjectsCount(), 2);
  EXPECT_EQ(warning.GetTargetObject(1), &b);
  EXPECT_EQ(warning.GetOffendingObject(1), &a);
  warning.RemoveTargetObject("SECOND");
  warning.RemoveTargetObject("none");
  EXPECT_EQ(warning.TargetObjectsCount(), 1);
  EXPECT_THROW(warning.GetTargetObjectName(5), EListError);

  THPReadError other(hresWarning, "Unknown type", "third", &b, nullptr);
  other.AddTargetObject("", &a, nullptr);  // no name: ignored
  errors.AddError(other);
  EXPECT_EQ(warning.TargetObjectsCount(), 2);
}

TEST(ReadErrorsTest, SortsBySeverityAndJoinsNames) {
  THPReadErrorList errors;
  errors.GetError(hresInfo, "i");
  errors.GetError(hresError, "e");
  errors.GetError(hresWarning, "w");
  errors.SortByDecreasingSeverity();
  EXPECT_EQ(errors.Items(0).Error(), "e");
  EXPECT_EQ(errors.Items(1).Error(), "w");
  EXPECT_EQ(errors.Items(2).Error(), "i");

  THPReadError error(hresInfo, "x");
  for (const char* name : {"Plate 1", "Beam", "say \"hi\"", "a,b"}) error.AddTargetObject(name, nullptr, nullptr);
  EXPECT_EQ(error.TargetObjectNamesCommaSeparated(), "Plate 1, Beam, say hi, a, b");
}

// --- Simple values -------------------------------------------------------------------

template <class Wrapper, class V>
void LoadInto(THierarchicStorage& node, V& variable) {
  Wrapper wrapper(&variable);
  THierarchicPersisters::GetPersisterFor(&Wrapper::StaticClassType())
      ->LoadObjectDirectlyFromStorage(&wrapper, node, nullptr);
}

template <class Wrapper, class V>
void PersistFrom(THierarchicStorage& node, V& variable) {
  Wrapper wrapper(&variable);
  THierarchicPersisters::GetPersisterFor(&Wrapper::StaticClassType())->PersistObjectDirectlyInStorage(&wrapper, node);
}

TEST(SimpleValuePersistersTest, DefaultStorageNamesAndRegistrationOrder) {
  const char* names[] = {"string", "Boolean", "Byte", "Integer", "Int64", "Double", "Class", "UniqueID", "DateTime"};
  const char* classes[] = {"THPString", "THPBoolean", "THPByte",     "THPInteger", "THPInt64",
                           "THPDouble", "THPClass",   "THPUniqueID", "THPDateTime"};
  for (int i = 0; i < 9; ++i) {
    auto* persister = static_cast<THPObject*>(THierarchicPersisters::Items(i));
    EXPECT_EQ(persister->ClassName(), classes[i]);
    EXPECT_EQ(persister->GetDefaultStorageName(nullptr), names[i]);
  }
}

TEST(SimpleValuePersistersTest, NodesWithoutValuesLeaveVariablesAlone) {
  auto root = THSQvxBinaryXML::StaticClassType().Create("v");
  bool flag = true;
  LoadInto<TSVOBoolean>(*root, flag);
  EXPECT_TRUE(flag);
  std::string text = "keep";
  root->SetValueAsString("");
  LoadInto<TSVOString>(*root, text);
  EXPECT_EQ(text, "keep");
  root->SetValueAsString("maybe");
  LoadInto<TSVOBoolean>(*root, flag);
  EXPECT_TRUE(flag);
  root->SetValueAsString("no");
  LoadInto<TSVOBoolean>(*root, flag);
  EXPECT_FALSE(flag);
}

TEST(SimpleValuePersistersTest, BytesAreRangeChecked) {
  auto root = THSJSON::StaticClassType().Create("v");
  std::uint8_t level = 1;
  root->SetValueAsInt32(300);
  EXPECT_THROW(LoadInto<TSVOByte>(*root, level), ERangeError);
  EXPECT_EQ(level, 1);
  root->SetValueAsInt32(255);
  LoadInto<TSVOByte>(*root, level);
  EXPECT_EQ(level, 255);
  root->SetValueAsInt32(-1);
  EXPECT_THROW(LoadInto<TSVOByte>(*root, level), ERangeError);
}

TEST(SimpleValuePersistersTest, DateTimesAsText) {
  auto root = THSJSON::StaticClassType().Create("v");
  TDateTime noon = EncodeDateTime(2020, 1, 1, 12, 0, 0, 0);
  PersistFrom<TSVODateTime>(*root, noon);
  EXPECT_EQ(root->GetValueAsString(""), "2020-01-01T12:00:00.000");
  TDateTime back = 0;
  LoadInto<TSVODateTime>(*root, back);
  EXPECT_EQ(back, noon);

  TDateTime quarter = 0.25;
  PersistFrom<TSVODateTime>(*root, quarter);
  EXPECT_EQ(root->GetValueAsString(""), "06:00:00.000");
  LoadInto<TSVODateTime>(*root, back);
  EXPECT_EQ(back, 0.25);

  TDateTime before = -1.25;  // 1899-12-29 06:00: the date is lost
  PersistFrom<TSVODateTime>(*root, before);
  EXPECT_EQ(root->GetValueAsString(""), "06:00:00.000");

  TDateTime kept = 123.5;
  for (const char* bad : {"2020-13-01T00:00:00.000", "2020-01-01Txx:00:00.000", "25:00:00.000", "garbage"}) {
    root->SetValueAsString(bad);
    LoadInto<TSVODateTime>(*root, kept);
    EXPECT_EQ(kept, 123.5) << bad;
  }
  root->SetValueAsString("2021/02/03 04-05-06,007");  // separators do not matter
  LoadInto<TSVODateTime>(*root, kept);
  EXPECT_EQ(kept, EncodeDateTime(2021, 2, 3, 4, 5, 6, 7));
}

TEST(SimpleValuePersistersTest, IdentifiersWithAndWithoutBraces) {
  auto root = THSNativeXML::StaticClassType().Create("v");
  TUniqueID id;
  root->SetValueAsString("01234567-89ab-cdef-0123-456789abcdef");
  LoadInto<TSVOUniqueID>(*root, id);
  EXPECT_EQ(id.AsText(), "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  PersistFrom<TSVOUniqueID>(*root, id);
  EXPECT_EQ(root->GetValueAsString(""), "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  root->SetValueAsString("not a guid");
  EXPECT_THROW(LoadInto<TSVOUniqueID>(*root, id), EConvertError);
}

}  // namespace persisters_test
}  // namespace qvx
