#include "objects/QvxBaseClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "objects/QvxObjectManager.h"
#include "tests/objects/ObjectTestClasses.h"

namespace qvx {
namespace qvx_base_object_test {

using objects_test::NewObject;
using objects_test::TProbeObject;
using objects_test::TTestObject;
using objects_test::TTestSubObject;

struct BaseObjectTest : ::testing::Test {
  TQvxObjectManager manager;
  std::vector<QvxPtr<TQvxObject>> holders;

  void TearDown() override {
    TProbeObject::FailInConstruction = false;
    TProbeObject::FailInAfterConstruction = false;
  }
};

// ---- class references and construction

TEST_F(BaseObjectTest, ClassReferencesKnowNameParentAndTypeName) {
  const TQvxObjectClass& meta = TTestSubObject::StaticClassType();
  EXPECT_EQ(meta.ClassName(), "TTestSubObject");
  EXPECT_EQ(meta.ClassParent(), &TTestObject::StaticClassType());
  EXPECT_EQ(meta.InheritanceDistance(TQvxObject::StaticClassType()), 2);
  EXPECT_EQ(TQvxObject::StaticClassType().InheritanceDistance(meta), -1);
  EXPECT_EQ(TQvxObject::StaticClassType().GetObjectTypeName(), "QvxObject");
  EXPECT_EQ(TQvxObjectList::StaticClassType().GetObjectTypeName(), "QvxObjectList");
  // A class-level override of the type name is reached through the class reference.
  EXPECT_EQ(TProbeObject::StaticClassType().GetObjectTypeName(), "Probe");
}

TEST_F(BaseObjectTest, CreatingThroughAClassReferenceMakesExactlyThatClass) {
  const TQvxObjectClass* ref = &TTestSubObject::StaticClassType();
  QvxPtr<TQvxObject> object = ref->Create(&manager);
  EXPECT_NE(dynamic_cast<TTestSubObject*>(object.get()), nullptr);
  EXPECT_EQ(&object->ClassType(), ref);
  EXPECT_EQ(object->ClassName(), "TTestSubObject");
  EXPECT_EQ(object->GetName(), "TestSubObject_1");
  EXPECT_THROW(TQvxObject::StaticClassType().Create(), Exception);
  try {
    TQvxObject::StaticClassType().Create();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Do not use the empty constructor!");
  }
}

TEST_F(BaseObjectTest, TheConstructionChainReachesOverridesBeforeAfterConstruction) {
  QvxPtr<TProbeObject> probe = TProbeObject::Create(&manager);
  EXPECT_EQ(probe->Calls, (std::vector<std::string>{"SetName", "ConstructCreate", "AfterConstruction"}));
  EXPECT_EQ(probe->GetName(), "Probe_1");
}

TEST_F(BaseObjectTest, AConstructorThatThrowsLeavesNoRegistryOrIdentifierEntry) {
  for (bool failLate : {false, true}) {
    SCOPED_TRACE(failLate ? "AfterConstruction" : "construction chain");
    TProbeObject::FailInConstruction = !failLate;
    TProbeObject::FailInAfterConstruction = failLate;
    const int ids = GlobalUIDRegister()->Count();
    manager.UndoBeginSnapshot("make");
    EXPECT_THROW(TProbeObject::Create(&manager), EQvxException);
    manager.UndoEndSnapshot();
    EXPECT_EQ(manager.ObjectRegistry()->Count(), 0);
    EXPECT_EQ(manager.ObjectRegistry()->GetObject("Probe_1"), nullptr);
    EXPECT_EQ(GlobalUIDRegister()->Count(), ids);
    // The creation record forgot the object: undo does not touch freed memory.
    manager.Undo();
    manager.Redo();
  }
}

TEST_F(BaseObjectTest, CreatedWithARegisterOrForRevert) {
  TUniqueIDRegister reg;
  QvxPtr<TQvxObject> a = TTestObject::StaticClassType().CreateWithUIDRegister(&reg);
  EXPECT_EQ(reg.Get(a->UniqueID()), a.get());
  EXPECT_EQ(a->ObjectManager(), nullptr);
  a.reset();
  EXPECT_EQ(reg.Count(), 0);

  QvxPtr<TQvxObject> backup = TTestObject::StaticClassType().CreateForRevert();
  EXPECT_TRUE(backup->CreatedForRevert());
  EXPECT_EQ(backup->ObjectManager(), nullptr);
}

TEST_F(BaseObjectTest, CompatibleTypeAndCompatibleObject) {
  TTestObject* base = NewObject<TTestObject>(nullptr, holders);
  TTestSubObject* sub = NewObject<TTestSubObject>(nullptr, holders);
  TQvxObject* plain = NewObject<TQvxObject>(nullptr, holders);
  EXPECT_FALSE(base->IsCompatibleObject(sub));
  EXPECT_TRUE(base->IsCompatibleObject(NewObject<TTestObject>(nullptr, holders)));
  EXPECT_TRUE(base->IsOfCompatibleType(sub));
  EXPECT_TRUE(sub->IsOfCompatibleType(base));
  EXPECT_TRUE(plain->IsOfCompatibleType(sub));
  EXPECT_FALSE(base->IsOfCompatibleType(nullptr));
  EXPECT_FALSE(base->IsCompatibleObject(nullptr));
}

// ---- names

TEST_F(BaseObjectTest, DefaultNamesWithAndWithoutManager) {
  // Without a manager every object of a class gets the same default name.
  EXPECT_EQ(NewObject(nullptr, holders)->GetName(), "TestObject_1");
  EXPECT_EQ(NewObject(nullptr, holders)->GetName(), "TestObject_1");
  // In a manager the first free index.
  EXPECT_EQ(NewObject<TQvxObject>(&manager, holders)->GetName(), "QvxObject_1");
  EXPECT_EQ(NewObject<TQvxObject>(&manager, holders)->GetName(), "QvxObject_2");
}

TEST_F(BaseObjectTest, RenamingRules) {
  TTestObject* a = NewObject(&manager, holders);
  TTestObject* b = NewObject(&manager, holders);
  const int steps = manager.UndoCount();

  // Only the letter case changes: the registry entry stays, and it is an undo step.
  a->SetName("TESTOBJECT_1");
  EXPECT_EQ(a->GetName(), "TESTOBJECT_1");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("testobject_1"), a);
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  EXPECT_EQ(manager.GetUndoName(0), "Rename");

  // A name another object holds is refused silently and records nothing.
  a->SetName(b->GetName());
  EXPECT_EQ(a->GetName(), "TESTOBJECT_1");
  EXPECT_EQ(manager.UndoCount(), steps + 1);

  // An invalid name on a named object is ignored; surrounding blanks are trimmed.
  a->SetName("1 bad");
  EXPECT_EQ(a->GetName(), "TESTOBJECT_1");
  a->SetName("  Anchor ");
  EXPECT_EQ(a->GetName(), "Anchor");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("ANCHOR"), a);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_1"), nullptr);

  // Undo restores the previous name and registry entry.
  manager.Undo();
  EXPECT_EQ(a->GetName(), "TESTOBJECT_1");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("anchor"), nullptr);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("testobject_1"), a);
}

TEST_F(BaseObjectTest, EmptyOrInvalidNameOnAnUnnamedObjectGivesTheDefaultName) {
  // Through the construction chain: SetName("") on an unnamed object.
  TTestObject* a = NewObject(&manager, holders);
  EXPECT_EQ(a->GetName(), "TestObject_1");
  TTestObject* loose = NewObject(nullptr, holders);
  loose->SetName("");
  EXPECT_EQ(loose->GetName(), "TestObject_1");
}

TEST_F(BaseObjectTest, CaptionsAndNameBasedOnString) {
  TTestObject* a = NewObject(&manager, holders);
  EXPECT_EQ(a->DescriptiveCaption(), "TestObject_1");
  EXPECT_EQ(a->CaptionForRenderer(), "TestObject_1");

  a->SetName("Plate_3");
  a->SetNameBasedOnString("plate");
  EXPECT_EQ(a->GetName(), "Plate_3");
  a->SetNameBasedOnString("my new plate");
  EXPECT_EQ(a->GetName(), "MyNewPlate");
  NewObject(&manager, holders)->SetNameBasedOnString("my new plate");
  EXPECT_NE(manager.ObjectRegistry()->GetObject("MyNewPlate_1"), nullptr);
}

// ---- deletion

TEST_F(BaseObjectTest, FreeWithUndoOffDestroysAtOnce) {
  manager.LockRevert();
  const int ids = GlobalUIDRegister()->Count();
  QvxPtr<TTestObject> a = TTestObject::Create(&manager);
  EXPECT_EQ(GlobalUIDRegister()->Count(), ids + 1);
  a.release()->FreeWithUndo();
  EXPECT_EQ(GlobalUIDRegister()->Count(), ids);
  EXPECT_EQ(manager.ObjectRegistry()->Count(), 0);
  manager.UnlockRevert();
}

TEST_F(BaseObjectTest, FreeWithUndoOnKeepsTheObjectFreedUntilTheRecordGoes) {
  QvxPtr<TTestObject> owned = TTestObject::Create(&manager);
  TTestObject* a = owned.release();  // from here on, the undo record owns it
  const TUniqueID id = a->UniqueID();
  a->FreeWithUndo();
  EXPECT_TRUE(a->IsFreed());
  EXPECT_TRUE(a->IsFreedOrBeingDestroyed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_1"), nullptr);
  EXPECT_EQ(GlobalUIDRegister()->Get(id), a);
  EXPECT_EQ(manager.GetUndoName(0), "Delete");

  // Deleting it again is no second deletion (one record owns it).
  a->FreeWithUndo();
  EXPECT_EQ(manager.UndoCount(), 2);

  manager.Undo();
  EXPECT_FALSE(a->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_1"), a);
  manager.Redo();
  EXPECT_TRUE(a->IsFreed());
  // Discarding the records destroys the object for good.
  manager.ClearRevertStacks();
  EXPECT_EQ(GlobalUIDRegister()->Get(id), nullptr);
}

TEST_F(BaseObjectTest, AssignIsOneUndoStepThatRestoresNameAndState) {
  TTestObject* target = NewObject(&manager, holders);
  TTestObject* source = NewObject(&manager, holders);
  target->SetValue(1);
  source->SetValue(2);
  source->SetName("Source");
  const int steps = manager.UndoCount();
  const TUniqueID id = target->UniqueID();

  manager.UndoBeginSnapshot("Assign");
  target->Assign(source);
  manager.UndoEndSnapshot();
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  EXPECT_EQ(target->Value(), 2);
  // The name was taken by the source, so the target keeps its own.
  EXPECT_EQ(target->GetName(), "TestObject_1");

  manager.Undo();
  EXPECT_EQ(target->Value(), 1);
  EXPECT_TRUE(TUniqueID::SameIDs(target->UniqueID(), id));
  manager.Redo();
  EXPECT_EQ(target->Value(), 2);
  EXPECT_THROW(target->Assign(nullptr), EArgumentException);
}

TEST_F(BaseObjectTest, UndoSnapshotsOfAnObjectStayBalancedWhenItIsFreedInside) {
  QvxPtr<TTestObject> owned = TTestObject::Create(&manager);
  TTestObject* a = owned.release();
  a->BeginUndoSnapshot("Remove it");
  a->FreeWithUndo();
  a->EndUndoSnapshot();  // the object is freed by now, the snapshot is still closed
  EXPECT_FALSE(manager.IsUndoRedoSnapshotOpened());
  EXPECT_EQ(manager.GetUndoName(0), "Remove it");
  // Later changes are undo steps of their own.
  TTestObject* b = NewObject(&manager, holders);
  b->SetValue(5);
  EXPECT_EQ(manager.GetUndoName(0), "Set value");
}

// ---- identity and managers

TEST_F(BaseObjectTest, MigrationMovesTheIdentifierAndTheName) {
  TUniqueIDRegister otherRegister;
  TQvxObjectManager other(&otherRegister);
  QvxPtr<TTestObject> owned = TTestObject::Create(&manager);
  TTestObject* a = owned.get();
  const TUniqueID id = a->UniqueID();

  // The name is free in the other manager.
  a->MigrateToOtherManager(&other, false);
  EXPECT_EQ(a->ObjectManager(), &other);
  EXPECT_EQ(other.ObjectRegistry()->GetObject("TestObject_1"), a);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_1"), nullptr);
  EXPECT_EQ(GlobalUIDRegister()->Get(id), nullptr);
  EXPECT_EQ(otherRegister.Get(id), a);

  // Back, with the name taken there: refused, or renamed with AAutoRename.
  TTestObject* holder = NewObject(&manager, holders);
  ASSERT_EQ(holder->GetName(), "TestObject_1");
  try {
    a->MigrateToOtherManager(&manager, false);
    ADD_FAILURE() << "migration to a taken name succeeded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Registration of object TestObject_1 failed!");
  }
  EXPECT_EQ(a->ObjectManager(), &manager);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_1"), holder);
  a->MigrateToOtherManager(&manager, true);
  EXPECT_EQ(a->GetName(), "TestObject_2");
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_2"), a);

  // Destroying it leaves no entry in either register.
  owned.reset();
  EXPECT_EQ(otherRegister.Get(id), nullptr);
  EXPECT_EQ(GlobalUIDRegister()->Get(id), nullptr);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_1"), holder);
}

TEST_F(BaseObjectTest, AnUnregisteredObjectDoesNotTakeAnotherObjectsEntryWithIt) {
  TQvxObjectManager other;
  QvxPtr<TTestObject> a = TTestObject::Create(&other);
  TTestObject* holder = NewObject(&manager, holders);
  EXPECT_THROW(a->MigrateToOtherManager(&manager, false), Exception);
  a.reset();
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("TestObject_1"), holder);
}

TEST_F(BaseObjectTest, ChangeUniqueIDMovesTheRegisterEntry) {
  TTestObject* a = NewObject(&manager, holders);
  const TUniqueID old = a->UniqueID();
  const TUniqueID fresh = TUniqueID::Make();
  a->ChangeUniqueID(fresh);
  EXPECT_TRUE(TUniqueID::SameIDs(a->UniqueID(), fresh));
  EXPECT_EQ(GlobalUIDRegister()->Get(old), nullptr);
  EXPECT_EQ(GlobalUIDRegister()->Get(fresh), a);
  EXPECT_EQ(TQvxObject::GetGUIDOrEmptyGUID(a), fresh.Guid);
  EXPECT_EQ(TQvxObject::GetGUIDOrEmptyGUID(nullptr), TGUID{});
}

// Objects made while a deferring scope lives on the thread register nothing
// until asked for their identifier, or until given one; outside the scope (and
// on another thread) objects register at once.
TEST_F(BaseObjectTest, ObjectsMadeInADeferringScopeRegisterTheIdentifierTheyAreGiven) {
  TUniqueIDRegister ids;
  TQvxObjectManager own(&ids);
  // As a bulk read runs: a creation recorded for undo names the object's identifier.
  own.LockRevert();
  std::vector<QvxPtr<TTestObject>> made;
  {
    const TDeferredUniqueIDScope deferred;
    EXPECT_TRUE(TDeferredUniqueIDScope::Active());
    for (int i = 0; i < 3; ++i) made.push_back(TTestObject::Create(&own));
    bool otherThreadDefers = true;
    std::thread([&] { otherThreadDefers = TDeferredUniqueIDScope::Active(); }).join();
    EXPECT_FALSE(otherThreadDefers);
  }
  EXPECT_FALSE(TDeferredUniqueIDScope::Active());
  EXPECT_EQ(ids.Count(), 0);
  for (const auto& object : made) EXPECT_FALSE(object->HasUniqueIDAssigned());
  // Given one (as a reader gives the stored one): that one alone is registered.
  const TUniqueID stored = TUniqueID::Make();
  made[0]->ChangeUniqueID(stored);
  EXPECT_EQ(ids.Count(), 1);
  EXPECT_EQ(ids.Get(stored), made[0].get());
  // Asked for one: a new one, registered.
  const TUniqueID asked = made[1]->UniqueID();
  EXPECT_FALSE(asked.IsEmpty());
  EXPECT_EQ(ids.Get(asked), made[1].get());
  EXPECT_EQ(ids.Count(), 2);
  // Never asked: freed without an entry; the others' entries go with them.
  made[2].reset();
  EXPECT_EQ(ids.Count(), 2);
  made.clear();
  EXPECT_EQ(ids.Count(), 0);
  // Outside the scope an object registers as it is made.
  QvxPtr<TTestObject> plain = TTestObject::Create(&own);
  EXPECT_TRUE(plain->HasUniqueIDAssigned());
  EXPECT_EQ(ids.Count(), 1);
  own.UnlockRevert();
}

TEST_F(BaseObjectTest, AllowModificationClearsTheText) {
  TTestObject* a = NewObject(&manager, holders);
  std::string text = "stale";
  EXPECT_TRUE(a->AllowModification(text));
  EXPECT_EQ(text, "");
}

}  // namespace qvx_base_object_test
}  // namespace qvx
