/*
 * Checks how observable objects notify, build their properties, copy and compare values, refuse
 * changes and register identifiers. The fixture tests share one identifier register, a manager
 * working on it and a counting observer; their objects are made without an undo step, so a test
 * sees just the steps and register entries it causes itself. Properties come from declaration
 * lists kept per class and are made for an object when first needed, which is why many tests look
 * at state before and after a first access. The ClassDeclarationsTest group works on process-wide
 * state: tests that need a list not built yet have classes of their own, and registrations are
 * taken back at the end.
 */
#include "objects/QvxObservableObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace observable_object_test {

using observable_test::NotificationCounter;
using observable_test::TTestObservable;
using observable_test::TTestObservableSub;
using observable_test::TTestOtherObservable;

struct ObservableObjectTest : ::testing::Test {
  // The manager is given this register's address, so the register is declared first and, by
  // reverse destruction order, goes last.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  // Objects local to a test body die before the fixture's members, so a notification sent from
  // their destruction still finds the counter alive.
  NotificationCounter counter;

  // The returned pointer owns the object; tests that look at what freeing does call reset() on it.
  template <class T = TTestObservable>
  QvxPtr<T> make() {
    return test::CreateOutsideUndo<T>(manager);
  }
};

TEST_F(ObservableObjectTest, ChangesInsideUpdateBracketsCollapseIntoOneNotificationWithTheObjectAsSender) {
  auto o = make();
  o->AttachObserver(&counter.Observer);

  // Outside a bracket a change is reported at once.
  o->Depth()->SetValue(0.5);
  EXPECT_EQ(counter.Count(), 1);

  o->BeginUpdate();
  o->Depth()->SetValue(0.25);
  o->Count()->SetValue(7);
  o->Flag()->SetValue(true);
  EXPECT_EQ(counter.Count(), 1);
  // Three properties changed since BeginUpdate while the count stayed at 1; closing the bracket
  // adds a single notification, making 2.
  o->EndUpdate();
  ASSERT_EQ(counter.Count(), 2);
  EXPECT_EQ(counter.Senders.back(), o.get());

  // Nested: one notification, at the outermost end.
  o->BeginUpdate();
  o->BeginUpdate();
  o->Count()->SetValue(8);
  o->EndUpdate();
  EXPECT_EQ(counter.Count(), 2);
  o->EndUpdate();
  EXPECT_EQ(counter.Count(), 3);

  // No change inside the bracket: no notification.
  o->BeginUpdate();
  // Count has been 8 since the nested bracket, so this write changes nothing and EndUpdate has
  // nothing to report.
  o->Count()->SetValue(8);
  o->EndUpdate();
  EXPECT_EQ(counter.Count(), 3);
  o->DetachObserver(&counter.Observer);
}

TEST_F(ObservableObjectTest, RenamingNotifiesOnlyWhenTheNameChanges) {
  auto o = make();
  o->SetName("Plate");
  // Attached after the first naming, so the count covers only the repeated name and the real
  // rename.
  o->AttachObserver(&counter.Observer);
  o->SetName("Plate");
  EXPECT_EQ(counter.Count(), 0);
  o->SetName("Wall");
  EXPECT_EQ(counter.Count(), 1);
  // The lookup accepts any letter case, but Name() gives the declared spelling. The property reads
  // the object's own name, so it shows the rename.
  EXPECT_EQ(o->GetIntrinsicPropertyByName("name")->Name(), "Name");
  EXPECT_EQ(static_cast<TIPText*>(o->GetIntrinsicPropertyByName("Name"))->GetValue(), "Wall");
  o->DetachObserver(&counter.Observer);
}

TEST_F(ObservableObjectTest, AFreedObjectNoLongerNotifiesOfPropertyChanges) {
  auto list = TQvxObjectList::Create(&manager, true);
  // release() hands the object to the owning list, which frees it on Delete. The raw pointer stays
  // usable afterwards because the undo record keeps the object alive.
  auto* o = TTestObservable::Create(&manager).release();
  list->Add(o);
  TIPInteger* count = o->Count();
  o->AttachObserver(&counter.Observer);
  list->Delete(0);  // freed with undo: the record keeps it
  ASSERT_TRUE(o->IsFreed());
  const int afterFree = counter.Count();
  EXPECT_EQ(afterFree, 1);  // MarkFreed tells the observers once
  // The write itself is made without an undo record; what counts is that the freed object no
  // longer passes its property's change on, so the count stays at 1.
  manager.LockRevert();
  count->SetValue(50);
  manager.UnlockRevert();
  EXPECT_EQ(counter.Count(), afterFree);
  // The freed object lives on in the manager's undo record, and the manager is destroyed after the
  // counter. Detaching here cuts the link while both ends exist.
  o->DetachObserver(&counter.Observer);
}

TEST_F(ObservableObjectTest, ObserversHearALastTimeWhenTheObjectIsDestroyed) {
  auto o = make();
  o->AttachObserver(&counter.Observer);
  // Kept for comparison by address only; after reset() it must not be dereferenced.
  TObject* sender = o.get();
  o.reset();
  ASSERT_EQ(counter.Count(), 1);
  EXPECT_EQ(counter.Senders[0], sender);
  // The dying object has also removed itself from the observer, so no DetachObserver call is
  // needed here.
  EXPECT_EQ(counter.Observer.ObservableCount(), 0);
}

TEST_F(ObservableObjectTest, PropertiesAreMadeOnFirstAccessFromTheSharedDeclarations) {
  auto a = make();
  auto b = make();
  EXPECT_FALSE(a->HasIntrinsicPropertyList());
  // The same pointer for both objects: the declarations belong to the class, and asking for them
  // makes no properties.
  EXPECT_EQ(a->IntrinsicPropertyDeclarations(), b->IntrinsicPropertyDeclarations());
  EXPECT_EQ(a->GetIntrinsicPropertiesCount(), a->IntrinsicPropertyDeclarations()->Count());
  EXPECT_EQ(a->GetSubObjectCount(), a->GetIntrinsicPropertiesCount());
  EXPECT_EQ(a->GetSubObject(0)->Name(), "Name");
  // b was asked for its declarations only, so it still has no list, whatever was read from a.
  EXPECT_FALSE(b->HasIntrinsicPropertyList());
  // Descendants start with their ancestors' declarations.
  auto sub = make<TTestObservableSub>();
  auto* subList = sub->IntrinsicPropertyDeclarations();
  // The descendant appends Extra behind the inherited declarations, so an index valid for the
  // ancestor means the same property in the descendant.
  ASSERT_EQ(subList->Count(), a->IntrinsicPropertyDeclarations()->Count() + 1);
  for (int i = 0; i < a->IntrinsicPropertyDeclarations()->Count(); ++i)
    EXPECT_EQ(subList->GetItem(i)->OriginalName(), a->IntrinsicPropertyDeclarations()->GetItem(i)->OriginalName());
  EXPECT_EQ(subList->Last()->OriginalName(), "Extra");
}

TEST_F(ObservableObjectTest, TypeNameCommentsAndMetadataGoThroughTheirProperties) {
  auto o = make();
  // The type name is the class name without its leading T.
  EXPECT_EQ(static_cast<TIPText*>(o->GetIntrinsicPropertyByName("TypeName"))->GetValue(), "TestObservable");
  o->SetComments("first");
  EXPECT_EQ(o->GetComments(), "first");
  o->SetMetadata(R"({"source":"import","version":3})");
  std::string value;
  EXPECT_TRUE(o->MetadataHasKey("source", value));
  EXPECT_EQ(value, "import");
  EXPECT_TRUE(o->MetadataHasKey("version", value));
  // A JSON number comes back as its text.
  EXPECT_EQ(value, "3");
  EXPECT_FALSE(o->MetadataHasKey("missing", value));
  // A miss clears the output, so the "3" of the previous lookup does not linger.
  EXPECT_EQ(value, "");
  // The setter accepts text that is not JSON; lookups in it then find nothing instead of throwing.
  o->SetMetadata("not json");
  EXPECT_FALSE(o->MetadataHasKey("source", value));
  // Nested values come back as their text, members in their order; values
  // nested deeper than the limit hold no keys.
  auto deep = [](int ALevels) {
    // The arrays sit inside the outer object, so deep(n) nests n + 1 levels.
    // deep(kMaxMetadataDepth - 1) therefore just reaches the limit, and deep(kMaxMetadataDepth) is
    // one level past it.
    return R"({"source":"import","deep":)" + std::string(static_cast<std::size_t>(ALevels), '[') +
           std::string(static_cast<std::size_t>(ALevels), ']') + "}";
  };
  o->SetMetadata(R"({"nested":{"z":1,"a":[true,null]}})");
  EXPECT_TRUE(o->MetadataHasKey("nested", value));
  EXPECT_EQ(value, R"({"z":1,"a":[true,null]})");
  o->SetMetadata(deep(kMaxMetadataDepth - 1));
  EXPECT_TRUE(o->MetadataHasKey("source", value));
  EXPECT_EQ(value, "import");
  for (const int levels : {kMaxMetadataDepth, 128000}) {
    o->SetMetadata(deep(levels));
    // Text that is too deep is rejected as a whole: even "source", which stands at the top level
    // before the nested part, is not found.
    EXPECT_FALSE(o->MetadataHasKey("source", value)) << levels;
    EXPECT_EQ(value, "");
  }
  // Published properties make visible content.
  EXPECT_TRUE(o->GetHasVisibleContent());
  auto plain = TQvxObservableObject::Create(nullptr);
  // The properties every observable object has, such as Name and Comments, do not count as visible
  // content by themselves.
  EXPECT_FALSE(plain->GetHasVisibleContent());
}

TEST_F(ObservableObjectTest, APermanentlyReadOnlyObjectRefusesEveryChangeAndStaysReadOnly) {
  auto o = make();
  // Named before the flag is set, since the error messages quote the name and a later rename would
  // be a change too.
  o->SetName("Plate");
  o->SetIsPermanentlyReadOnly(true);
  try {
    o->Count()->SetValue(5);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Cannot modify Count while owner Plate is marked as read-only");
  }
  EXPECT_EQ(o->Count()->Value(), 1);
  // Loading a value is guarded like setting one, so this path does not get round the flag.
  EXPECT_THROW(o->Depth()->LoadValue(TVarRec(0.5)), Exception);
  // Setting the current read-only flag again checks nothing.
  EXPECT_NO_THROW(o->Count()->SetReadOnly(false));
  EXPECT_THROW(o->Count()->SetReadOnly(true), Exception);
  try {
    // The flag goes one way: clearing it throws and leaves it set.
    o->SetIsPermanentlyReadOnly(false);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Object Plate is marked as permanently read-only, cannot modify back to non-readonly");
  }
  EXPECT_TRUE(o->IsPermanentlyReadOnly());
}

TEST_F(ObservableObjectTest, LookupFindsPropertiesByAnyCaseByLegacyNameAndNothingElse) {
  auto o = make();
  EXPECT_EQ(o->GetSubObjectByIdentifier("DEPTH"), o->Depth());
  EXPECT_EQ(o->GetSubObjectByIdentifier("olddepth"), o->Depth());
  EXPECT_EQ(o->GetSubObjectByIdentifier("Nothing"), nullptr);
  // A dotted path is not followed into the property; the whole text is taken as one identifier.
  EXPECT_EQ(o->GetSubObjectByIdentifier("Depth.Name"), nullptr);
  // The mappings belong to exactly the class that registered them.
  const TLegacyIPNameMappingList* mappings = nullptr;
  ASSERT_TRUE(TryGetLegacyIPNameMappings(&TTestObservable::StaticClassType(), mappings));
  ASSERT_EQ(mappings->size(), 1u);
  // The legacy name already leads to Depth in this class, and letter case does not make it a
  // different one, so mapping it to Count is refused.
  EXPECT_THROW(TTestObservable::StaticClassType().AddLegacyIPNameMapping("Count", "OLDDEPTH"), Exception);
}

TEST_F(ObservableObjectTest, CopyingFollowsInheritanceReadOnlyFlagsAndOptions) {
  auto source = make();
  source->Depth()->SetValue(0.5);
  source->Count()->SetValue(9);

  // Unrelated classes: nothing, unless names come from the destination.
  auto other = make<TTestOtherObservable>();
  other->CopyIntrinsicPropertiesFrom(source.get(), {});
  EXPECT_EQ(other->Property<TIPDouble>("Depth")->Value(), 0.0);
  // With inheritance ignored, properties are matched by name, so Depth is copied although neither
  // class descends from the other.
  other->CopyIntrinsicPropertiesFrom(source.get(), {cipoIgnoreInheritance});
  EXPECT_EQ(other->Property<TIPDouble>("Depth")->Value(), 0.5);

  // A descendant takes its ancestor's values; its own read-only property is kept.
  auto sub = make<TTestObservableSub>();
  // Read-only on the destination's side: the plain copy below takes Depth (0.5) but leaves Count
  // at its initial 1.
  sub->Count()->SetReadOnly(true);
  sub->CopyIntrinsicPropertiesFrom(source.get(), {});
  EXPECT_EQ(sub->Depth()->Value(), 0.5);
  EXPECT_EQ(sub->Count()->Value(), 1);
  sub->CopyIntrinsicPropertiesFrom(source.get(), {cipoIncludeReadonly});
  EXPECT_EQ(sub->Count()->Value(), 9);
  // Assigning a property copies its configuration as well.
  EXPECT_FALSE(sub->Count()->ReadOnly_Internal());
}

TEST_F(ObservableObjectTest, CopyingIsOneUndoStep) {
  auto source = make();
  source->Depth()->SetValue(0.5);
  source->Count()->SetValue(9);
  auto target = make();
  // Read after the source has its values, so that the difference is the copy's own step.
  const int before = manager.UndoCount();
  target->CopyIntrinsicPropertiesFrom(source.get(), {});
  EXPECT_EQ(manager.UndoCount(), before + 1);
  EXPECT_EQ(manager.GetUndoName(0), "Copy intrinsic properties");
  // One Undo takes back both copied values, Depth to 0.0 and Count to 1.
  manager.Undo();
  EXPECT_EQ(target->Depth()->Value(), 0.0);
  EXPECT_EQ(target->Count()->Value(), 1);
}

TEST_F(ObservableObjectTest, SameValuesIgnoreNamesUnlessAskedAndNeedTheSameClass) {
  auto a = make();
  auto b = make();
  a->SetName("A");
  b->SetName("B");
  a->Depth()->SetValue(0.5);
  // The values differ by 1e-13 and must still pass as the same: floating-point values are compared
  // with a tolerance, not bit for bit.
  b->Depth()->SetValue(0.5 + 1e-13);
  EXPECT_TRUE(a->HasSameIntrinsicPropertyValues(b.get(), false));
  EXPECT_FALSE(a->HasSameIntrinsicPropertyValues(b.get(), true));
  b->Count()->SetValue(3);
  EXPECT_FALSE(a->HasSameIntrinsicPropertyValues(b.get(), false));
  // The callback names properties to leave out. Count is 1 against 3 here, and skipping it makes
  // the objects equal again.
  EXPECT_TRUE(
      a->HasSameIntrinsicPropertyValues(b.get(), false, [](TQvxIntrinsicProperty* p) { return p->Name() == "Count"; }));
  auto sub = make<TTestObservableSub>();
  sub->Depth()->SetValue(0.5);
  // Depth agrees, but a descendant is not the same class, so the answer is false; a null argument
  // gives false as well.
  EXPECT_FALSE(a->HasSameIntrinsicPropertyValues(sub.get(), false));
  EXPECT_FALSE(a->HasSameIntrinsicPropertyValues(nullptr, false));
}

TEST_F(ObservableObjectTest, InterfaceReferenceCountingNeverFreesTheObject) {
  auto o = make();
  // Both calls return a constant 1, and the second, unbalanced _Release does no harm: lifetime
  // stays with the owning pointer.
  EXPECT_EQ(o->_AddRef(), 1);
  EXPECT_EQ(o->_Release(), 1);
  EXPECT_EQ(o->_Release(), 1);
  EXPECT_FALSE(o->IsFreedOrBeingDestroyed());
}

TEST_F(ObservableObjectTest, MigrationMovesThePropertyIdentifiersWithTheOwner) {
  auto o = make();
  TIPInteger* count = o->Count();
  // Asking for the identifier is what registers it; without this line there would be no property
  // entry to move.
  const TUniqueID id = count->UniqueID();
  ASSERT_EQ(ids.Get(id), count);
  TUniqueIDRegister otherIds;
  TQvxObjectManager other{&otherIds};
  o->MigrateToOtherManager(&other, true);
  EXPECT_EQ(ids.Get(id), nullptr);
  EXPECT_EQ(otherIds.Get(id), count);
  EXPECT_EQ(count->UniqueID(), id);
  // Freed explicitly because o is declared before otherIds and other and would otherwise outlive
  // them, while its entries now stand in otherIds.
  o.reset();
  EXPECT_EQ(otherIds.Get(id), nullptr);
}

// Property identifiers are registered only when asked for: reading and writing
// values leaves the register alone (undo records ask, so undo is off here).
TEST_F(ObservableObjectTest, PropertyIdentifiersAreRegisteredOnlyWhenAskedFor) {
  auto o = make();
  manager.LockRevert();
  // Includes the entry of o itself, which was registered on creation.
  const int before = ids.Count();
  o->Depth()->SetValue(0.5);
  o->Count()->SetValue(7);
  EXPECT_EQ(o->Count()->GetValue(), 7);
  EXPECT_EQ(ids.Count(), before);
  EXPECT_FALSE(o->Depth()->HasUniqueIDAssigned());
  // No identifier has been issued yet, so there is no issuing register either.
  EXPECT_EQ(o->Depth()->IssuingUIDRegister(), nullptr);

  // Asked for after a change: registered in the owner's register, found there,
  // and the same identifier on every later ask.
  const TUniqueID id = o->Depth()->UniqueID();
  EXPECT_FALSE(id.IsEmpty());
  EXPECT_EQ(ids.Count(), before + 1);
  EXPECT_EQ(ids.Get(id), o->Depth());
  EXPECT_EQ(o->Depth()->IssuingUIDRegister(), &ids);
  o->Depth()->SetValue(-0.5);
  EXPECT_EQ(o->Depth()->UniqueID(), id);
  EXPECT_TRUE(TUniqueID::SameIDs(TUniqueID{TQvxObject::GetGUIDOrEmptyGUID(o->Depth())}, id));
  EXPECT_EQ(ids.Count(), before + 1);
  // Another property asked for through the class-level GUID helper.
  const TGUID countGuid = TQvxObject::GetGUIDOrEmptyGUID(o->Count());
  EXPECT_EQ(ids.Get(TUniqueID{countGuid}), o->Count());
  EXPECT_EQ(ids.Count(), before + 2);

  // Freeing deletes exactly the entries that were added: the owner's and the two.
  const TUniqueID ownerId = o->UniqueID();
  o.reset();
  // before already held the owner's entry. Two property entries were added and three entries go
  // with the object: before + 2 - 3 = before - 1.
  EXPECT_EQ(ids.Count(), before - 1);
  EXPECT_EQ(ids.Get(id), nullptr);
  EXPECT_EQ(ids.Get(ownerId), nullptr);
}

TEST_F(ObservableObjectTest, FreeingAnObjectWithUnaskedPropertyIdentifiersLeavesOnlyTheOwnersEntryToDelete) {
  manager.LockRevert();
  // Taken before the object exists, so the one entry more seen below is the owner's.
  const int before = ids.Count();
  {
    auto o = make();
    // Makes every property at once; none of them registers an identifier by being made.
    o->GetIntrinsicPropertyList();
    o->Depth()->SetValue(0.25);
    EXPECT_EQ(ids.Count(), before + 1);  // the owner only
  }
  EXPECT_EQ(ids.Count(), before);
}

TEST_F(ObservableObjectTest, MigrationMovesOnlyAssignedPropertyIdentifiersAndLaterAsksUseTheNewRegister) {
  auto o = make();
  const TUniqueID depthId = o->Depth()->UniqueID();
  TIPInteger* count = o->Count();  // created, never asked for its identifier
  TUniqueIDRegister otherIds;
  TQvxObjectManager other{&otherIds};
  o->MigrateToOtherManager(&other, true);
  // The old register held the owner and Depth, and both moved. Count had no entry, so nothing of
  // it stays behind or is carried over.
  EXPECT_EQ(ids.Count(), 0);
  EXPECT_EQ(otherIds.Count(), 2);  // the owner and Depth
  EXPECT_EQ(otherIds.Get(depthId), o->Depth());
  EXPECT_FALSE(count->HasUniqueIDAssigned());
  // A first ask after the move goes to the register of the owner's present manager, not to the one
  // in use when the property was made.
  const TUniqueID countId = count->UniqueID();
  EXPECT_EQ(otherIds.Get(countId), count);
  EXPECT_EQ(ids.Get(countId), nullptr);
  o.reset();
  EXPECT_EQ(otherIds.Count(), 0);
}

TEST_F(ObservableObjectTest, AnExplicitIdentifierReplacesADeferredOne) {
  auto o = make();
  const TUniqueID chosen = TUniqueID::Make();
  // Count has not been asked for an identifier yet, so the chosen one becomes its first and no
  // generated one is registered beside it.
  o->Count()->ChangeUniqueID(chosen);
  EXPECT_EQ(o->Count()->UniqueID(), chosen);
  EXPECT_EQ(ids.Get(chosen), o->Count());
  const int registered = ids.Count();
  EXPECT_EQ(o->Count()->UniqueID(), chosen);  // no second entry on a later ask
  EXPECT_EQ(ids.Count(), registered);
}

// A lookup by name makes that property only; the list, once asked for, holds
// every property in declaration order, the one made earlier in its place.
TEST_F(ObservableObjectTest, ALookupByNameKeepsItsPropertyWhenTheListIsCompleted) {
  auto o = make();
  // Makes Count alone. Completing the list later must keep this very object, since callers hold
  // pointers to it and it already carries a value.
  TIPInteger* count = o->Count();
  count->SetValue(9);
  TQvxIntrinsicProperty* label = o->GetIntrinsicPropertyByName("label");  // any letter case
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Name(), "Label");
  EXPECT_EQ(o->GetIntrinsicPropertyByName("NoSuchProperty"), nullptr);

  TQvxIntrinsicPropertyList* list = o->GetIntrinsicPropertyList();
  TQvxIntrinsicPropertyDeclarationList* declarations = o->IntrinsicPropertyDeclarations();
  ASSERT_EQ(list->Count(), declarations->Count());
  for (int i = 0; i < list->Count(); ++i) {
    ASSERT_NE(list->GetItem(i), nullptr) << i;
    // The list and the declarations run in step: the property at an index is the one made from the
    // declaration at that index, whatever was made first.
    EXPECT_EQ(list->GetItem(i)->Declaration(), declarations->GetItem(i)) << i;
  }
  EXPECT_EQ(list->GetItem(list->FindIndexByName("Count")), count);
  EXPECT_EQ(o->Count(), count);
  EXPECT_EQ(count->GetValue(), 9);
  EXPECT_EQ(o->GetIntrinsicPropertyByName("Label"), label);
  EXPECT_EQ(o->GetIntrinsicProperty(list->FindIndexByName("Label")), label);
}

// ---------------------------------------------------------------------------
// Per-class declaration registry

// Used by the concurrency test only, so that its list is not built before.
class TRaceObservable : public TQvxObservableObject {
  QVX_METACLASS(TRaceObservable, TQvxObservableObject)

public:
  // Counts runs of the builder. It is atomic because several threads could enter the builder at
  // once if the registry let them.
  static inline std::atomic<int> Builds{0};
  // A static function hides the ancestor's instead of overriding it, so it calls the inherited one
  // itself to start with the common declarations, then appends P0 to P39.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    ++Builds;
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    for (int i = 0; i < 40; ++i) list->Add("P" + std::to_string(i), &TIPInteger::StaticClassType(), {}, "");
    return list;
  }
};

TEST(ClassDeclarationsTest, ConcurrentFirstRequestsBuildTheListOnceAndFindNamesOnEveryThread) {
  std::vector<std::thread> threads;
  // Both vectors have their full size before a thread starts, and each thread writes only the
  // element of its own index, so they need no lock.
  std::vector<TQvxIntrinsicPropertyDeclarationList*> seen(8, nullptr);
  std::vector<int> found(8, -1);
  std::atomic<bool> go{false};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      seen[t] = GetClassIntrinsicPropertyDeclarations(&TRaceObservable::StaticClassType());
      // P39 is added last, so a thread handed an unfinished list would miss it. The lower-case
      // spelling also tests the case-insensitive index under concurrent use.
      found[t] = seen[t]->GetIndexOfDeclarationFor("p39");
    });
  go = true;
  // Joining makes the threads' writes visible here; seen and found must not be read earlier.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(TRaceObservable::Builds.load(), 1);
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(found[t], found[0]);
  }
  EXPECT_EQ(seen[0]->GetItem(found[0])->OriginalName(), "P39");
}

TEST(ClassDeclarationsTest, BuildingAClassListASecondTimeIsRefused) {
  auto o = TTestObservable::Create(nullptr);
  // Makes sure the class list exists, whichever tests ran before; the direct call to the builder
  // below is then the second one.
  ASSERT_NE(o->IntrinsicPropertyDeclarations(), nullptr);
  try {
    TTestObservable::StaticClassType().CreateIntrinsicPropertyDeclarations();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Intrinsic property declaration list for class TTestObservable already registered!");
  }
}

// Renames the caption of Depth in TTestOtherObservable and its descendants.
class TTestModifier : public TIntrPropDeclarationsModifier {
public:
  TTestModifier(const TQvxObservableObjectClass* AClass)
      : TIntrPropDeclarationsModifier("TTestModifier", nullptr), FClass(AClass) {}
  const TQvxObservableObjectClass* GetModifiedClass() const override { return FClass; }
  // Passing false makes Depth read-only and unpublished, which the test below reads back from the
  // finished property.
  void Modify(TQvxIntrinsicPropertyDeclarationList* ADeclarations) const override {
    ADeclarations->SetDeclarationVisibleAndEditableFor("Depth", false);
  }

private:
  const TQvxObservableObjectClass* FClass;
};

class TModifiedObservable : public TQvxObservableObject {
  QVX_METACLASS(TModifiedObservable, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Depth", &TIPDouble::StaticClassType(), {}, "");
    return list;
  }
};

TEST(ClassDeclarationsTest, AModifierAppliesToListsBuiltLaterAndIsRefusedOnceTheyAreInUse) {
  // A local whose address goes to a process-wide registry, so the registry has to be emptied
  // before this test returns.
  const TTestModifier modifier(&TModifiedObservable::StaticClassType());
  // Must come before the first request for this class's properties: the list is built once, and
  // the modifier takes effect during that build.
  TIntrPropDeclarationModifiers::RegisterModifier(&modifier);
  EXPECT_THROW(TIntrPropDeclarationModifiers::RegisterModifier(&modifier), Exception);
  auto o = TModifiedObservable::Create(nullptr);
  // The first request, which builds the list with the modifier applied.
  TQvxIntrinsicProperty* depth = o->GetIntrinsicPropertyByName("Depth");
  EXPECT_TRUE(depth->ReadOnly_Internal());
  EXPECT_FALSE(depth->IsPublished());
  // The object points into the built list: the modifier cannot go now.
  EXPECT_THROW(TIntrPropDeclarationModifiers::UnregisterModifier(&modifier), Exception);
  TIntrPropDeclarationModifiers::FreeRegistry();  // test cleanup: no modifier stays registered
  EXPECT_EQ(TIntrPropDeclarationModifiers::GetModifierFor(&TModifiedObservable::StaticClassType()), nullptr);
}

TEST(ClassDeclarationsTest, TheCatalogueListsObservableClassesSortedWithTheirDeclarations) {
  // The descendant is registered first, so its place after TestObservable in the file comes from
  // sorting and not from registration order.
  TQvxObjectClassRegistry::RegisterClass(&TTestObservableSub::StaticClassType());
  TQvxObjectClassRegistry::RegisterClass(&TTestObservable::StaticClassType());
  const std::string fileName = ::testing::TempDir() + "qvx_catalogue.txt";
  TQvxObservableObject::SaveRegisteredObjectsAndProperties(fileName);
  // Taken back before the first assertion, because a failing ASSERT returns from the test and
  // would leave the classes in the shared registry.
  TQvxObjectClassRegistry::UnregisterClass(&TTestObservableSub::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TTestObservable::StaticClassType());
  // Binary mode keeps the byte order mark and the CR LF line ends as written, on Windows too.
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::string text;
  char buffer[4096];
  // Appends the n bytes actually read, so a short last block adds nothing stale; a read of 0 ends
  // the loop.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  std::remove(fileName.c_str());
  const std::string expected =
      "\xEF\xBB\xBF"
      "1. QvxObservableObject\r\n"
      "  1. Name (name)\r\n"
      "  2. TypeName (typename)\r\n"
      "  3. Comments (comments)\r\n"
      "  4. UserFeatures (userfeatures)\r\n"
      "  5. Metadata (metadata)\r\n"
      "2. TestObservable\r\n";
  // Only the start is compared literally. Each property line gives its number, its name and, in
  // brackets, the name in lower case.
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_NE(text.find("3. TestObservableSub\r\n"), std::string::npos);
  // Extra is number 13 because inherited declarations come first: five from QvxObservableObject
  // and seven added by TestObservable.
  EXPECT_NE(text.find("  13. Extra (extra)\r\n"), std::string::npos);
}

}  // namespace observable_object_test
}  // namespace qvx
