#include "objects/QvxUserFeatures.h"

#include <gtest/gtest.h>

#include "objects/QvxObjectManager.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/objects/UserFeatureTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace user_features_test {

using namespace feature_test;
using observable_test::NotificationCounter;

// Refuses every change.
class TLockedHost : public TTestHost {
  QVX_METACLASS(TLockedHost, TTestHost)

protected:
  bool DoAllowModification(std::string& AErrorText) override {
    AErrorText = "locked";
    return false;
  }
};

// Another class under A's type name (never registered).
class TTestFeatureAAlt : public TQvxUserFeature {
  QVX_METACLASS(TTestFeatureAAlt, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestFeatureA"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Depth", &TIPDouble::StaticClassType(), {}, "");
    return list;
  }
  TIPDouble* Depth() { return Property<TIPDouble>("Depth"); }
};

struct UserFeaturesTest : ::testing::Test {
  FeatureClassesRegistered registered;
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  NotificationCounter counter;

  QvxPtr<TTestHost> host() { return test::CreateOutsideUndo<TTestHost>(manager); }
  static TQvxUserFeature* add(TQvxObservableObject* AObject, const TQvxUserFeatureClass* AClass) {
    TQvxUserFeature* feature = nullptr;
    EXPECT_TRUE(AObject->AddFeatureOfType(AClass, feature));
    return feature;
  }
};

TEST_F(UserFeaturesTest, AFeatureIsRefusedWhenTheObjectHasOneOfItsClassOrADescendant) {
  auto h = host();
  TQvxUserFeature* a = add(h.get(), ClassA());
  EXPECT_EQ(a->GetParent(), h.get());
  EXPECT_EQ(h->GetUserFeaturesCount(), 1);

  TQvxUserFeature* conflict = nullptr;
  EXPECT_FALSE(h->AddFeatureOfType(ClassA(), conflict));
  EXPECT_EQ(conflict, a);
  // A descendant class is applied beside its ancestor ...
  TQvxUserFeature* sub = add(h.get(), ClassASub());
  EXPECT_EQ(h->CountFeaturesOfType(ClassA(), true), 2);
  EXPECT_EQ(h->CountFeaturesOfType(ClassA(), false), 1);
  EXPECT_EQ(h->GetFirstFeatureOfType(ClassA(), true, 1), sub);

  // ... but an ancestor class is refused where a descendant is present.
  auto other = host();
  TQvxUserFeature* otherSub = add(other.get(), ClassASub());
  EXPECT_FALSE(other->AddFeatureOfType(ClassA(), conflict));
  EXPECT_EQ(conflict, otherSub);
}

TEST_F(UserFeaturesTest, ReplacingKeepsThePositionAndRepositioningBeyondTheEndAppends) {
  auto h = host();
  TQvxUserFeature* a = add(h.get(), ClassA());
  add(h.get(), ClassB());
  TQvxUserFeature* replaced = nullptr;
  EXPECT_TRUE(h->ReplaceOrAddFeatureOfType(ClassA(), replaced));
  ASSERT_NE(replaced, a);
  EXPECT_EQ(h->GetUserFeaturesCount(), 2);
  EXPECT_EQ(h->GetUserFeature(0), replaced);
  EXPECT_EQ(h->IndexOfUserFeature(a), -1);

  TQvxUserFeature* moved = nullptr;
  EXPECT_TRUE(h->ReplaceOrInsertFeatureOfType(ClassA(), moved, 5));
  EXPECT_EQ(h->GetUserFeaturesCount(), 2);
  EXPECT_EQ(h->GetUserFeature(1), moved);

  // Without a feature of the class: plain insertion.
  auto empty = host();
  TQvxUserFeature* inserted = nullptr;
  EXPECT_TRUE(empty->ReplaceOrAddFeatureOfType(ClassB(), inserted));
  EXPECT_EQ(empty->GetUserFeature(0), inserted);
}

TEST_F(UserFeaturesTest, RemovingNeedsTheExactClassAndUndoBringsTheFeatureBack) {
  auto h = host();
  TQvxUserFeature* sub = add(h.get(), ClassASub());
  EXPECT_FALSE(h->RemoveFeatureOfType(ClassA()));
  EXPECT_EQ(h->GetUserFeaturesCount(), 1);
  EXPECT_TRUE(h->RemoveFeatureOfType(ClassASub()));
  EXPECT_EQ(h->GetUserFeaturesCount(), 0);
  EXPECT_TRUE(sub->IsFreed());

  manager.Undo();
  ASSERT_EQ(h->GetUserFeaturesCount(), 1);
  EXPECT_EQ(h->GetUserFeature(0), sub);
  EXPECT_FALSE(sub->IsFreed());

  // Undoing the addition takes the feature away again.
  manager.Undo();
  EXPECT_EQ(h->GetUserFeaturesCount(), 0);
  manager.Redo();
  EXPECT_EQ(h->GetUserFeaturesCount(), 1);
}

TEST_F(UserFeaturesTest, SwappingHandsValuesAndNamesToTheNewFeature) {
  auto h = host();
  auto* a = static_cast<TTestFeatureA*>(add(h.get(), ClassA()));
  a->SetName("Bearing");
  a->Depth()->SetValue(2.5);

  EXPECT_EQ(h->SwapFeature(ClassA(), ClassA()), a);
  EXPECT_EQ(h->GetUserFeaturesCount(), 1);

  // A class of the same type name takes over the name as well as the values.
  auto* alt = static_cast<TTestFeatureAAlt*>(h->SwapFeature(ClassA(), &TTestFeatureAAlt::StaticClassType()));
  ASSERT_NE(alt, nullptr);
  EXPECT_EQ(h->GetUserFeaturesCount(), 1);
  EXPECT_EQ(h->GetUserFeature(0), alt);
  EXPECT_EQ(alt->Depth()->Value(), 2.5);
  EXPECT_EQ(alt->GetName(), "Bearing");
  EXPECT_TRUE(a->IsFreed());
  manager.Undo();

  // Another type name: the values only.
  auto* b = static_cast<TTestFeatureB*>(h->SwapFeature(ClassA(), ClassB()));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Depth()->Value(), 2.5);
  EXPECT_NE(b->GetName(), "Bearing");

  manager.Undo();
  ASSERT_EQ(h->GetUserFeaturesCount(), 1);
  EXPECT_EQ(h->GetUserFeature(0), a);
  EXPECT_EQ(a->GetName(), "Bearing");

  EXPECT_EQ(h->SwapFeature(ClassA(), nullptr), nullptr);
  EXPECT_EQ(h->GetUserFeaturesCount(), 0);

  // A new class that is refused raises, and the swap is undone as a whole.
  auto other = host();
  add(other.get(), ClassASub());
  try {
    other->SwapFeature(ClassB(), ClassA());
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Failed to add feature of TTestFeatureA");
  }
}

TEST_F(UserFeaturesTest, FeatureChangesReachTheParentAndListChangesNotifyIt) {
  auto h = host();
  h->AttachObserver(&counter.Observer);
  auto* a = static_cast<TTestFeatureA*>(add(h.get(), ClassA()));
  EXPECT_GE(counter.Count(), 1);

  NotificationCounter featureCounter;
  a->AttachObserver(&featureCounter.Observer);
  const int before = counter.Count();
  a->Depth()->SetValue(1.0);
  EXPECT_EQ(featureCounter.Count(), 1);
  EXPECT_GT(counter.Count(), before);
  EXPECT_EQ(counter.Senders.back(), h.get());

  const int beforeRemoval = counter.Count();
  h->RemoveFeatureOfType(ClassA());
  EXPECT_GT(counter.Count(), beforeRemoval);
}

TEST_F(UserFeaturesTest, ParentByIdentifierVisibilitiesAndModificationRights) {
  auto h = host();
  auto* a = static_cast<TTestFeatureA*>(add(h.get(), ClassA()));
  // The class hides Label right after construction.
  EXPECT_FALSE(a->Label()->IsPublished());
  EXPECT_TRUE(a->Depth()->IsPublished());
  EXPECT_EQ(a->Property<TIPParent>("Parent")->Value(), h.get());
  EXPECT_EQ(h->Property<TIPQvxObservableUserFeaturesList>("UserFeatures")->Value(), h->GetUserFeatureList());

  // A parent that refuses changes makes its features read-only.
  auto locked = TLockedHost::Create(static_cast<TQvxObjectManager*>(nullptr));
  TQvxUserFeature* onLocked = add(locked.get(), ClassA());
  std::string reason;
  EXPECT_FALSE(onLocked->AllowModification(reason));
  EXPECT_EQ(reason, "locked");
  EXPECT_TRUE(static_cast<TTestFeatureA*>(onLocked)->Depth()->ReadOnly());
  EXPECT_FALSE(a->Depth()->ReadOnly());

  // A feature made for a parent that is destroyed later reads no parent.
  auto parent = host();
  QvxPtr<TTestFeatureA> loose = TTestFeatureA::Create(static_cast<TQvxObservableObject*>(parent.get()));
  EXPECT_EQ(loose->GetParent(), parent.get());
  parent.reset();
  EXPECT_EQ(loose->GetParent(), nullptr);
}

TEST_F(UserFeaturesTest, DeletingTheParentWithUndoTakesItsFeaturesAlong) {
  auto list = TQvxObservableObjectList::Create(&manager, true);
  TTestHost* h = host().release();
  list->Add(h);
  TQvxUserFeature* a = add(h, ClassA());
  h->FreeWithUndo();
  EXPECT_TRUE(a->IsFreed());
  EXPECT_EQ(list->Count(), 0);
  manager.Undo();
  EXPECT_FALSE(a->IsFreed());
  EXPECT_FALSE(h->IsFreed());
  EXPECT_EQ(h->GetUserFeature(0), a);
}

// An object made in an undo step with its features, their values written and
// one of them deleted again: the step holds the creation once for the whole, and
// undo and redo take the features away and bring them back with it.
TEST_F(UserFeaturesTest, FeaturesMadeWithTheirHostInOneStepGoAndComeBackWithIt) {
  manager.UndoBeginSnapshot("Make");
  QvxPtr<TTestHost> h = TTestHost::Create(&manager);
  auto* a = static_cast<TTestFeatureA*>(add(h.get(), ClassA()));
  auto* b = static_cast<TTestFeatureB*>(add(h.get(), ClassB()));
  a->Depth()->SetValue(2.5);
  a->SetName("Bearing");
  b->FreeWithUndo();
  manager.UndoEndSnapshot();
  ASSERT_EQ(manager.UndoCount(), 1);
  // The host's creation, the rename and the deletion.
  EXPECT_EQ(manager.RevertStacksManager()->UndoStack()->Snapshot(0)->Count(), 3);
  EXPECT_TRUE(b->IsFreed());

  manager.Undo();
  EXPECT_TRUE(h->IsFreed());
  EXPECT_TRUE(a->IsFreed());
  EXPECT_TRUE(b->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Bearing"), nullptr);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject(h->GetName()), nullptr);

  manager.Redo();
  EXPECT_FALSE(h->IsFreed());
  EXPECT_FALSE(a->IsFreed());
  EXPECT_TRUE(b->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Bearing"), a);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject(h->GetName()), h.get());
  EXPECT_EQ(a->Depth()->Value(), 2.5);
  EXPECT_EQ(h->GetUserFeaturesCount(), 1);

  // A feature added to the host once it exists is a step of its own.
  manager.UndoBeginSnapshot("Add");
  add(h.get(), ClassB());
  manager.UndoEndSnapshot();
  EXPECT_EQ(h->GetUserFeaturesCount(), 2);
  manager.Undo();
  EXPECT_FALSE(h->IsFreed());
  EXPECT_EQ(h->GetUserFeaturesCount(), 1);
}

// Between the step that made a host with its features and the undo of that step,
// outside undo, one feature moves to another host and one is destroyed: undo
// frees the host and what is still under it, leaves the moved feature where it
// is and passes over the destroyed one; redo brings back only what undo freed.
TEST_F(UserFeaturesTest, UndoingACreationFindsThePartsStillUnderTheObject) {
  auto other = host();
  manager.UndoBeginSnapshot("Make");
  QvxPtr<TTestHost> h = TTestHost::Create(&manager);
  auto* a = static_cast<TTestFeatureA*>(add(h.get(), ClassA()));
  auto* b = static_cast<TTestFeatureB*>(add(h.get(), ClassB()));
  auto* c = static_cast<TTestFeatureB*>(add(a, ClassB()));
  // Parts made in the open step, down to their properties, count as created in it.
  EXPECT_TRUE(manager.UndoSnapshotHoldsCreationOf(a));
  EXPECT_TRUE(manager.UndoSnapshotHoldsCreationOf(c->Depth()));
  EXPECT_TRUE(manager.UndoSnapshotHoldsCreationOf(h->GetUserFeatureList()));
  EXPECT_FALSE(manager.UndoSnapshotHoldsCreationOf(other.get()));
  EXPECT_FALSE(manager.UndoSnapshotHoldsCreationOf(other->Label()));
  manager.UndoEndSnapshot();
  ASSERT_EQ(manager.UndoCount(), 1);
  // The parts keep no records of their own.
  EXPECT_EQ(manager.RevertStacksManager()->UndoStack()->Snapshot(0)->Count(), 1);

  manager.LockRevert();
  h->GetUserFeatureList()->Extract(a);
  a->SetParent(other.get());
  other->GetUserFeatureList()->Add(a);
  QvxPtr<TQvxUserFeature> destroyed(h->GetUserFeatureList()->Extract(b));
  destroyed.reset();
  TQvxUserFeature* kept = add(h.get(), ClassA());
  kept->SetName("Kept");
  manager.UnlockRevert();

  manager.Undo();
  EXPECT_TRUE(h->IsFreed());
  EXPECT_TRUE(kept->IsFreed());
  EXPECT_FALSE(a->IsFreed());
  EXPECT_FALSE(c->IsFreed());
  EXPECT_EQ(other->GetUserFeature(0), a);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject(a->GetName()), a);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject(c->GetName()), c);
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Kept"), nullptr);

  manager.Redo();
  EXPECT_FALSE(h->IsFreed());
  EXPECT_FALSE(kept->IsFreed());
  EXPECT_EQ(manager.ObjectRegistry()->GetObject("Kept"), kept);
  EXPECT_EQ(h->GetUserFeaturesCount(), 1);
  EXPECT_EQ(other->GetUserFeature(0), a);

  manager.Undo();
  EXPECT_TRUE(kept->IsFreed());
  EXPECT_FALSE(a->IsFreed());
  manager.Redo();
  EXPECT_FALSE(kept->IsFreed());
}

// The open step's answers about parts follow the parts: asked again and again
// while a host is built, they change as soon as a part moves under an object
// made before the step, or the object it was made under is destroyed.
TEST_F(UserFeaturesTest, APartMovedOutOfACreationInTheOpenStepIsNoLongerPartOfIt) {
  auto other = host();
  manager.UndoBeginSnapshot("Make and move");
  QvxPtr<TTestHost> h = TTestHost::Create(&manager);
  auto* a = static_cast<TTestFeatureA*>(add(h.get(), ClassA()));
  auto* c = static_cast<TTestFeatureB*>(add(a, ClassB()));
  auto* d = static_cast<TTestFeatureB*>(add(h.get(), ClassB()));
  for (int ask = 0; ask < 3; ++ask) {
    EXPECT_TRUE(manager.UndoSnapshotHoldsCreationOf(a));
    EXPECT_TRUE(manager.UndoSnapshotHoldsCreationOf(c));
    EXPECT_TRUE(manager.UndoSnapshotHoldsCreationOf(d));
  }
  h->GetUserFeatureList()->Extract(a);
  a->SetParent(other.get());
  other->GetUserFeatureList()->Add(a);
  EXPECT_FALSE(manager.UndoSnapshotHoldsCreationOf(a));
  EXPECT_FALSE(manager.UndoSnapshotHoldsCreationOf(c));
  EXPECT_TRUE(manager.UndoSnapshotHoldsCreationOf(d));
  // The moved part's change is backed up: undo gives the value before the step back.
  c->Depth()->SetValue(4.0);
  manager.UndoEndSnapshot();
  manager.Undo();
  EXPECT_TRUE(h->IsFreed());
  EXPECT_EQ(c->Depth()->Value(), 0.0);
  EXPECT_EQ(other->GetUserFeatureList()->IndexOf(a), -1);
  // The undo leaves the moved part, made in the step, in no list and not freed: the test frees it.
  if (!a->IsFreed()) QvxPtr<TTestFeatureA>{a}.reset();
}

TEST_F(UserFeaturesTest, SubObjectsIncludeFeaturesFoundByTypeNameAndDottedReferences) {
  auto h = host();
  auto target = host();
  target->Label()->SetValue("far");
  h->Ref()->SetValue(target.get());
  TQvxUserFeature* b = add(h.get(), ClassB());
  EXPECT_EQ(h->GetSubObjectCount(), h->GetIntrinsicPropertiesCount() + 1);
  EXPECT_EQ(h->GetSubObject(h->GetIntrinsicPropertiesCount()), b);
  EXPECT_EQ(h->GetSubObjectByIdentifier("testfeatureb"), b);
  EXPECT_EQ(h->GetSubObjectByIdentifier("TestFeatureA"), nullptr);
  EXPECT_EQ(h->GetSubObjectByIdentifier("Ref.Label"), target->Label());
  EXPECT_EQ(h->GetSubObjectByIdentifier("TestFeatureB.Depth"), static_cast<TTestFeatureB*>(b)->Depth());
}

TEST_F(UserFeaturesTest, CopyingFeaturesCopiesValuesAndReportsLostSubFeatures) {
  auto source = host();
  auto* a = static_cast<TTestFeatureA*>(add(source.get(), ClassA()));
  a->Depth()->SetValue(4.0);
  source->Label()->SetValue("copied");

  auto copy = host();
  copy->CopyIntrinsicPropertiesAndUserFeaturesFrom(source.get(), TCopyIPOptions{});
  EXPECT_EQ(copy->Label()->Value(), "copied");
  ASSERT_EQ(copy->GetUserFeaturesCount(), 1);
  EXPECT_EQ(static_cast<TTestFeatureA*>(copy->GetUserFeature(0))->Depth()->Value(), 4.0);

  // A sub-feature the copy cannot get: lossy classes may go, others may not.
  a->GetUserFeatureList()->Add(TTestFeatureRefusedLossy::Create(static_cast<TQvxObservableObject*>(a)).release());
  auto lossy = host();
  EXPECT_NO_THROW(lossy->AssignUserFeaturesFrom(source.get()));
  EXPECT_EQ(lossy->GetUserFeature(0)->GetUserFeaturesCount(), 0);

  a->GetUserFeatureList()->Add(TTestFeatureRefused::Create(static_cast<TQvxObservableObject*>(a)).release());
  auto strict = host();
  strict->SetName("Strict");
  a->SetName("Src");
  try {
    strict->AssignUserFeaturesFrom(source.get());
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    const std::string text = e.Message();
    EXPECT_EQ(text.rfind("(TTestHost:\"Strict\").(TTestFeatureA:\"", 0), 0u) << text;
    EXPECT_NE(text.find(".AssignUserFeaturesFrom(TTestFeatureA:\"Src\") failed: subfeatures are not fully copied."),
              std::string::npos)
        << text;
  }
}

TEST_F(UserFeaturesTest, AccessStrategiesAndClassListsAndParentHelpers) {
  auto h = host();
  TQvxUserFeature* a = add(h.get(), ClassA());
  int calls = 0;
  TQvxUserFeature* seen = nullptr;
  TQvxUserFeatureAccessStrategy_Virtual::StaticClassType().EnumerateCommandTargets(a, [&](TQvxUserFeature* f) {
    ++calls;
    seen = f;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, a);
  EXPECT_THROW(TQvxUserFeatureAccessStrategy_Virtual::StaticClassType().GetNameForCommand(a), EAbstractError);

  TQvxUserFeatureClassList classes;
  classes.Add(ClassB());
  classes.Add(ClassASub());
  EXPECT_EQ(classes.IndexOf(ClassA()), -1);
  EXPECT_EQ(classes.IndexOf(ClassA(), true), 1);
  EXPECT_EQ(classes.Remove(ClassB()), 0);
  EXPECT_THROW(classes.GetItem(1), EListError);

  // A feature of a feature climbs to the nearest parentable object that is no feature.
  auto parentable = TQvxParentableObject::Create(&manager, static_cast<TQvxObservableObject*>(h.get()));
  TQvxUserFeature* onParentable = add(parentable.get(), ClassB());
  EXPECT_EQ(TParentableObjectHelper::GetParentableObjectFromObject(onParentable), parentable.get());
  EXPECT_EQ(TParentableObjectHelper::GetParentableObjectFromObject(a), nullptr);
  EXPECT_EQ(TParentableObjectHelper::GetParentGeneratorName(onParentable), "");
}

TEST_F(UserFeaturesTest, EachFeatureKeepsItsOwnAccessStrategyUntilItIsCleared) {
  auto h = host();
  TQvxUserFeature* a = add(h.get(), ClassA());
  TQvxUserFeature* b = add(h.get(), ClassB());
  const TQvxUserFeatureAccessStrategyClass strategy = &TQvxUserFeatureAccessStrategy_Virtual::StaticClassType();
  EXPECT_EQ(a->AccessStrategyClass(), nullptr);
  a->SetAccessStrategyClass(strategy);
  EXPECT_EQ(a->AccessStrategyClass(), strategy);
  EXPECT_EQ(b->AccessStrategyClass(), nullptr);
  b->SetAccessStrategyClass(strategy);
  a->SetAccessStrategyClass(nullptr);
  EXPECT_EQ(a->AccessStrategyClass(), nullptr);
  EXPECT_EQ(b->AccessStrategyClass(), strategy);
  // Setting or clearing changes nothing else of the feature.
  EXPECT_EQ(a->GetParent(), h.get());
  EXPECT_FALSE(a->IsUpdating());
}

}  // namespace user_features_test
}  // namespace qvx
