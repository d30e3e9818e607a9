#include <gtest/gtest.h>

#include <string>

#include "runtime/Streams.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "storage/BaseObjectPersisters.h"
#include "storage/IntrinsicPropertyPersisters.h"
#include "storage/VersionedClasses.h"
#include "tests/storage/ObjectRoundTripFixture.h"
#include "tests/storage/StorageTestSupport.h"

namespace qvx {
namespace object_persisters_test {

using storage_test::RaisedMessage;

// Width (double), Count (integer 1..100), Flag (Boolean), Tint (colour), Label
// (text); "OldWidth" is an older name of Width.
class TStoredThing : public TQvxObservableObject {
  QVX_METACLASS(TStoredThing, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Width", &TIPDouble::StaticClassType(), {}, "");
    list->Add("Count", {}, std::int32_t{1}, std::int32_t{100}, "");
    list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "");
    list->Add("Tint", &TIPColor::StaticClassType(), {}, "");
    list->Add("Label", &TIPText::StaticClassType(), {}, "");
    return list;
  }
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {
    AddLegacyIPNameMapping(Self, "Width", "OldWidth");
  }

  TIPDouble* Width() { return Property<TIPDouble>("Width"); }
  TIPInteger* Count() { return Property<TIPInteger>("Count"); }
  TIPBoolean* Flag() { return Property<TIPBoolean>("Flag"); }
  TIPInteger* Tint() { return Property<TIPInteger>("Tint"); }
  TIPText* Label() { return Property<TIPText>("Label"); }
};

// A plain model object no persister of its own serves.
class TUnregisteredThing : public TObject {
public:
  std::string ClassName() const override { return "TUnregisteredThing"; }
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TUnregisteredThing", nullptr);
    return info;
  }
  const ClassInfo& ClassType() const { return StaticClassType(); }
};

class ObjectPersistersTest : public storage_test::ObjectRoundTripTest {
protected:
  void SetUp() override {
    ObjectRoundTripTest::SetUp();
    TQvxObjectClassRegistry::RegisterClass(&TStoredThing::StaticClassType());
  }
  void TearDown() override {
    TQvxObjectClassRegistry::UnregisterClass(&TStoredThing::StaticClassType());
    ObjectRoundTripTest::TearDown();
  }

  QvxPtr<TStoredThing> MakeThing(const std::string& AName) {
    QvxPtr<TStoredThing> thing = TStoredThing::Create(&FManager);
    thing->SetName(AName);
    return thing;
  }
};

TEST_P(ObjectPersistersTest, AnObservableObjectRoundTripsWithItsPropertiesAndIdentity) {
  auto thing = MakeThing("Beam_7");
  thing->Width()->SetValue(-2.5e-7);
  thing->Count()->SetValue(42);
  thing->Flag()->SetValue(true);
  thing->Tint()->SetValue(0x00FF8040);
  thing->Label()->SetValue("Größe \"A\" & <b>");
  const TUniqueID id = thing->UniqueID();
  auto tree = RoundTrip(thing.get());
  EXPECT_EQ(tree->GetNamedValue("ID"), id.AsText());
  EXPECT_EQ(tree->GetNamedValue("Name"), "Beam_7");
  ASSERT_NE(tree->GetChildByName("width"), nullptr);

  // While the original holds the identifier, a second object keeps its own.
  auto copy = MakeThing("Other");
  Load(copy.get(), *tree);
  EXPECT_NE(copy->UniqueID(), id);
  thing.reset();
  auto loaded = MakeThing("Other2");
  Load(loaded.get(), *tree);
  EXPECT_EQ(loaded->UniqueID(), id);
  EXPECT_EQ(loaded->GetName(), "Beam_7");
  EXPECT_EQ(loaded->Width()->Value(), -2.5e-7);
  EXPECT_EQ(loaded->Count()->Value(), 42);
  EXPECT_TRUE(loaded->Flag()->Value());
  EXPECT_EQ(loaded->Tint()->Value(), 0x00FF8040);
  EXPECT_EQ(loaded->Label()->Value(), "Größe \"A\" & <b>");
}

TEST_P(ObjectPersistersTest, EmptyPropertiesAreLeftOutAndAPlainObjectHasOnlyItsIdentity) {
  auto plain = TQvxObservableObject::Create(&FManager);
  auto tree = RoundTrip(plain.get());
  EXPECT_EQ(tree->GetChildCount(), 0);
  EXPECT_FALSE(tree->GetNamedValue("ID").empty());
  EXPECT_EQ(tree->GetNamedValue("Name"), plain->GetName());
  auto thing = MakeThing("T");
  auto thingTree = RoundTrip(thing.get());
  EXPECT_EQ(thingTree->GetChildByName("label"), nullptr);
  EXPECT_EQ(thingTree->GetChildByName("name"), nullptr);  // derived
  EXPECT_NE(thingTree->GetChildByName("count"), nullptr);
}

TEST_P(ObjectPersistersTest, AnOwningListRoundTripsItsItemsAndReportsUnknownTypes) {
  auto list = TQvxObjectList::Create(&FManager, true);
  for (const char* name : {"First", "Second"}) {
    auto item = MakeThing(name);
    item->Count()->SetValue(name[0] == 'F' ? 3 : 4);
    list->Add(item.release());
  }
  list->Add(nullptr);
  auto tree = RoundTrip(list.get());
  ASSERT_EQ(tree->GetChildCount(), 3);
  // Names of a tree read back are lower case.
  EXPECT_EQ(tree->GetChildByIndex(0)->GetName(), "storedthing");
  EXPECT_EQ(tree->GetChildByIndex(2)->GetName(), "none");
  list.reset();

  auto loaded = TQvxObjectList::Create(&FManager, true);
  THPReadErrorList errors;
  Load(loaded.get(), *tree, &errors);
  ASSERT_EQ(loaded->Count(), 2);
  auto* second = dynamic_cast<TStoredThing*>(loaded->GetItem(1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetName(), "Second");
  EXPECT_EQ(second->Count()->Value(), 4);
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Items(0).Severity(), hresWarning);
  EXPECT_EQ(errors.Items(0).Error(), "Encountered unknown object type: none.");

  auto strict = TQvxObjectList::Create(&FManager, true);
  EXPECT_EQ(RaisedMessage([&] { Load(strict.get(), *tree); }),
            "Unknown object type in " + tree->GetName() +
                ": none. Perhaps the class was not registered or the appropriate unit was not included in the "
                "executable?");
}

TEST_P(ObjectPersistersTest, AReferringListStoresIdentifiersAndResolvesThemInTheManager) {
  auto a = MakeThing("A");
  auto b = MakeThing("B");
  auto list = TQvxObjectList::Create(&FManager, false);
  list->Add(a.get());
  list->Add(b.get());
  auto tree = RoundTrip(list.get());
  ASSERT_EQ(tree->GetChildCount(), 2);
  EXPECT_EQ(tree->GetChildByIndex(0)->GetName(), "itemid");
  EXPECT_EQ(tree->GetChildByIndex(1)->GetValueAsString(""), b->UniqueID().AsText());
  b.reset();  // its identifier now names nothing
  auto loaded = TQvxObjectList::Create(&FManager, false);
  Load(loaded.get(), *tree);
  ASSERT_EQ(loaded->Count(), 2);
  EXPECT_EQ(loaded->GetItem(0), a.get());
  EXPECT_EQ(loaded->GetItem(1), nullptr);
}

// A versioned class: its objects carry the program's "Version", a file of a
// newer version is refused before anything is read, one without a version is read.
TEST_P(ObjectPersistersTest, AVersionedObjectCarriesItsVersionAndANewerOneIsRefused) {
  struct Unregister {
    ~Unregister() { UnregisterVersionedClass(&TStoredThing::StaticClassType()); }
  } unregister;
  auto unversioned = RoundTrip(MakeThing("Plain").get());
  EXPECT_TRUE(unversioned->GetNamedValue("Version").empty());

  RegisterVersionedClass(&TStoredThing::StaticClassType(), 2);
  auto thing = MakeThing("T");
  thing->Count()->SetValue(7);
  auto tree = RoundTrip(thing.get());
  EXPECT_EQ(tree->GetNamedValue("Version"), "2");
  auto same = MakeThing("Same");
  Load(same.get(), *tree);
  EXPECT_EQ(same->Count()->GetValue(), 7);

  // A tree as a newer program writes it.
  storage_test::ScopedLayout layout(GetParam());
  std::unique_ptr<THierarchicStorage> written =
      THierarchicPersisters::GetPersisterForObject(thing.get())->BuildStorageFor(thing.get(), GetParam().Class);
  written->SetNamedValue("Version", "3");
  auto newer = MakeThing("Newer");
  EXPECT_EQ(RaisedMessage([&] { Load(newer.get(), *written); }),
            "TStoredThing was stored by a newer version (3) than this application reads (2).");
  EXPECT_EQ(newer->GetName(), "Newer") << "nothing read";
  written->SetNamedValue("Version", "x");
  EXPECT_EQ(RaisedMessage([&] { Load(newer.get(), *written); }), "The version \"x\" of TStoredThing is no number.");
  // Stored before the class had a version: read.
  auto older = MakeThing("Older");
  Load(older.get(), *unversioned);
  EXPECT_EQ(older->GetName(), "Plain");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ObjectPersistersTest, testing::ValuesIn(storage_test::AllBackEnds()),
                         storage_test::BackEndName);

// --- Cases on one tree -----------------------------------------------------------------

class ObjectPersistersTreeTest : public testing::Test {
protected:
  void SetUp() override { FManager.LockRevert(); }
  void TearDown() override {
    THPQvxObject::SetEmptyGuidToggle(false);
    FManager.UnlockRevert();
  }
  void Load(TQvxObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors = nullptr) {
    THierarchicPersisters::GetPersisterForObject(AObject)->LoadObjectDirectlyFromStorage(AObject, AStorage, AErrors);
  }

  TUniqueIDRegister FIDs;
  TQvxObjectManager FManager{&FIDs};
};

TEST_F(ObjectPersistersTreeTest, OldPropertyNamesAreReadAndMissingPropertiesAreReported) {
  auto thing = TStoredThing::Create(&FManager);
  auto tree = THSJSON::StaticClassType().Create("Thing");
  tree->AddChild("OldWidth")->SetValueAsDouble(1.25);
  tree->AddChild("flag")->SetValueAsBoolean(true);
  THPReadErrorList errors;
  Load(thing.get(), *tree, &errors);
  EXPECT_EQ(thing->Width()->Value(), 1.25);
  EXPECT_TRUE(thing->Flag()->Value());
  EXPECT_EQ(thing->Count()->Value(), 1);  // its lower limit, kept
  // Count and Tint are missing; the empty Label and Comments are not reported.
  ASSERT_EQ(errors.Count(), 2);
  EXPECT_EQ(errors.Items(0).Severity(), hresInfo);
  EXPECT_EQ(errors.Items(0).Error(), "Data for new property \"Count\" not found. The default value has been set.");
  EXPECT_EQ(errors.Items(0).GetTargetObject(0), thing.get());
  EXPECT_EQ(errors.Items(0).GetOffendingObject(0), thing->Count());
  EXPECT_NO_THROW(Load(thing.get(), *tree));  // without a list nothing is reported
}

TEST_F(ObjectPersistersTreeTest, TheEmptyGuidToggleWritesBracesThatCannotBeReadBack) {
  THPQvxObject::SetEmptyGuidToggle(true);
  auto thing = TStoredThing::Create(&FManager);
  auto tree = THierarchicPersisters::GetPersisterForObject(thing.get())
                  ->BuildStorageFor(thing.get(), &THSNativeXML::StaticClassType());
  EXPECT_EQ(tree->GetNamedValue("ID"), "{}");
  EXPECT_THROW(Load(thing.get(), *tree), EConvertError);
}

TEST_F(ObjectPersistersTreeTest, PropertyValuesFollowTheTextRulesOfTheTree) {
  auto thing = TStoredThing::Create(&FManager);
  THPObject* booleans = THierarchicPersisters::GetPersisterForObject(thing->Flag());
  auto node = THSJSON::StaticClassType().Create("flag");
  node->SetValueAsString("Yes");
  booleans->LoadObjectDirectlyFromStorage(thing->Flag(), *node, nullptr);
  EXPECT_TRUE(thing->Flag()->Value());
  node->SetValueAsString("maybe");
  booleans->LoadObjectDirectlyFromStorage(thing->Flag(), *node, nullptr);
  EXPECT_TRUE(thing->Flag()->Value());

  thing->Label()->SetValue("kept");
  node->SetValueAsString("");
  THierarchicPersisters::GetPersisterForObject(thing->Label())
      ->LoadObjectDirectlyFromStorage(thing->Label(), *node, nullptr);
  EXPECT_EQ(thing->Label()->Value(), "kept");

  node->SetValueAsInt64(std::int64_t{1} << 40);
  EXPECT_THROW(THierarchicPersisters::GetPersisterForObject(thing->Tint())
                   ->LoadObjectDirectlyFromStorage(thing->Tint(), *node, nullptr),
               ERangeError);
}

TEST_F(ObjectPersistersTreeTest, APropertyInItsOwnNodeCarriesItsIdentity) {
  auto thing = TStoredThing::Create(&FManager);
  thing->Count()->SetValue(9);
  THPObject* persister = THierarchicPersisters::GetPersisterForObject(thing->Count());
  EXPECT_EQ(persister->ClassName(), "THPIPInteger");
  auto parent = THSNativeXML::StaticClassType().Create("Parent");
  persister->PersistObjectInSubStorage(thing->Count(), *parent);
  THierarchicStorage* child = parent->GetChildByName("Integer");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetNamedValue("Name"), "Count");
  EXPECT_EQ(child->GetNamedValue("ID"), thing->Count()->UniqueID().AsText());
  EXPECT_EQ(child->GetValueAsInteger(0), 9);
  auto other = TStoredThing::Create(&FManager);
  persister->LoadObjectFromSubStorage(other->Count(), *parent, nullptr);
  EXPECT_EQ(other->Count()->Value(), 9);
  auto empty = THSNativeXML::StaticClassType().Create("Empty");
  EXPECT_EQ(RaisedMessage([&] { persister->LoadObjectFromSubStorage(other->Count(), *empty, nullptr); }),
            "Expected to find substorage \"Integer\" in \"empty\", but it's missing!");
}

TEST_F(ObjectPersistersTreeTest, FallbackAndNilPersistersServeWhatNothingElseServes) {
  TUnregisteredThing stray;
  THPObject* fallback = THierarchicPersisters::GetPersisterForObject(&stray);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->ClassName(), "THPQvxFallbackPersister");
  auto root = THSNativeXML::StaticClassType().Create("Root");
  fallback->PersistObjectInSubStorage(&stray, *root);
  EXPECT_EQ(root->GetChildByName("TUnregisteredThing")->GetValueAsString(""), "*** FALLBACK PERSISTER ***");
  THPObject* nil = THierarchicPersisters::GetPersisterFor(nullptr);
  ASSERT_NE(nil, nullptr);
  EXPECT_EQ(nil->ClassName(), "THPNilObject");
  EXPECT_EQ(nil->GetDefaultStorageName(nullptr), "NONE");
}

TEST(ClassTypeNamesTest, ClassesBecomeTypeNamesAndBack) {
  EXPECT_EQ(ClassToTypeName(nullptr), "__nil__");
  EXPECT_EQ(ClassToTypeName(&TQvxObservableObject::StaticClassType()), "QvxObservableObject");
  EXPECT_EQ(TypeNameToClass("__nil__"), nullptr);
  EXPECT_EQ(TypeNameToClass("qvxobservableobject"), &TQvxObservableObject::StaticClassType());
  EXPECT_EQ(RaisedMessage([] { TypeNameToClass("NoSuchThing"); }), "Could not find a class for type name NoSuchThing!");
}

}  // namespace object_persisters_test
}  // namespace qvx
