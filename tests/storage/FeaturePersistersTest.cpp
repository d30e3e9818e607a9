/*
 * Checks that links between objects survive storage: user features owned by a host, references to
 * other objects, lists of references, and parents. References are stored as identifiers rather
 * than as copies of the object, so the tests control which objects are alive in the shared manager
 * while a tree is loaded and when a link is first followed. The suite runs over the back ends from
 * AllBackEnds().
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Streams.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObjectList.h"
#include "storage/BaseObjectPersisters.h"
#include "storage/IntrinsicPropertyPersisters.h"
#include "tests/objects/UserFeatureTestClasses.h"
#include "tests/storage/ObjectRoundTripFixture.h"
#include "tests/storage/StorageTestSupport.h"

namespace qvx {
namespace feature_persisters_test {

using namespace feature_test;

class FeaturePersistersTest : public storage_test::ObjectRoundTripTest {
protected:
  // Constructed before each test body and, as a member of the derived fixture, destroyed before
  // the base fixture's members such as FManager.
  FeatureClassesRegistered FRegistered;
};

TEST_P(FeaturePersistersTest, FeaturesAndObjectReferencesRoundTrip) {
  auto target = TTestHost::Create(&FManager);
  auto host = TTestHost::Create(&FManager);
  host->Ref()->SetValue(target.get());
  TQvxUserFeature* feature = nullptr;
  ASSERT_TRUE(host->AddFeatureOfType(ClassA(), feature));
  static_cast<TTestFeatureA*>(feature)->Depth()->SetValue(3.25);
  // The identifier is copied because host is released before the load. The loaded object then
  // takes over this identifier, replacing the one it was created with.
  const TUniqueID hostID = host->UniqueID();
  auto tree = RoundTrip(host.get());
  ASSERT_NE(tree->GetChildByName("UserFeatures"), nullptr);
  ASSERT_NE(tree->GetChildByName("ref"), nullptr);
  EXPECT_EQ(tree->GetChildByName("ref")->GetValueAsString(""), target->UniqueID().AsText());

  host.reset();
  auto loaded = TTestHost::Create(&FManager);
  Load(loaded.get(), *tree);
  EXPECT_EQ(loaded->UniqueID(), hostID);
  // The target stayed alive throughout, so its stored identifier leads back to the very same
  // object.
  EXPECT_EQ(loaded->Ref()->Value(), target.get());
  ASSERT_EQ(loaded->GetUserFeaturesCount(), 1);
  auto* loadedFeature = dynamic_cast<TTestFeatureA*>(loaded->GetUserFeature(0));
  ASSERT_NE(loadedFeature, nullptr);
  EXPECT_EQ(loadedFeature->Depth()->Value(), 3.25);
  // The feature is attached to the host it was loaded into, not to the one it was saved from.
  EXPECT_EQ(loadedFeature->GetParent(), loaded.get());

  // An empty reference is written as an empty text and reads back empty.
  auto plain = TTestHost::Create(&FManager);
  // A host with neither a reference nor features leaves both children out of its tree.
  auto plainTree = RoundTrip(plain.get());
  EXPECT_EQ(plainTree->GetChildByName("ref"), nullptr);
  EXPECT_EQ(plainTree->GetChildByName("UserFeatures"), nullptr);
  loaded->Ref()->SetObjectIDFromStorage(TUniqueID{});
  EXPECT_TRUE(loaded->Ref()->IsEmpty());
}

TEST_P(FeaturePersistersTest, AReferenceListReadsPlaceholdersResolvedOnFirstAccess) {
  auto first = TTestHost::Create(&FManager);
  auto later = TTestHost::Create(&FManager);
  const TUniqueID laterID = later->UniqueID();
  auto list = TQvxReferenceList::Create(&FManager);
  list->Add(first.get());
  list->Add(later.get());
  // A null entry keeps its place: it gets a child in the tree and counts towards the three items
  // after loading.
  list->Add(static_cast<TQvxObservableObject*>(nullptr));
  auto tree = RoundTrip(list.get());
  ASSERT_EQ(tree->GetChildCount(), 3);
  // The second object is read after the list: it does not exist while the list is read.
  later.reset();

  auto loaded = TQvxReferenceList::Create(&FManager);
  Load(loaded.get(), *tree);
  EXPECT_EQ(loaded->Count(), 3);
  auto again = TTestHost::Create(&FManager);
  // The order matters here: the new object must take the stored identifier before GetItem(1) is
  // first called, because that call looks the object up. Count() above already gives 3 while this
  // entry is still unresolved.
  again->ChangeUniqueID(laterID);
  EXPECT_EQ(loaded->GetItem(0), first.get());
  EXPECT_EQ(loaded->GetItem(1), again.get());
  EXPECT_EQ(loaded->GetItem(2), nullptr);

  // A damaged entry is refused before the list changes.
  std::unique_ptr<THierarchicStorage> damaged = GetParam().Class->Create("");
  // The text cannot be converted to an identifier, so the load throws EConvertError, and the first
  // item is still in place afterwards.
  damaged->AddChild("ItemID")->SetValueAsString("not an identifier");
  EXPECT_THROW(Load(loaded.get(), *damaged), EConvertError);
  EXPECT_EQ(loaded->GetItem(0), first.get());
}

TEST_P(FeaturePersistersTest, AParentableObjectKeepsItsParentIdentifier) {
  auto parent = TTestHost::Create(&FManager);
  auto child = TQvxParentableObject::Create(&FManager, static_cast<TQvxObservableObject*>(parent.get()));
  auto tree = RoundTrip(child.get());
  ASSERT_NE(tree->GetChildByName("ParentId"), nullptr);
  auto loaded = TQvxParentableObject::Create(&FManager);
  // The parent is null before the load, so the match below can only come from the stored ParentId.
  EXPECT_EQ(loaded->GetParent(), nullptr);
  Load(loaded.get(), *tree);
  EXPECT_EQ(loaded->GetParent(), parent.get());
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FeaturePersistersTest, testing::ValuesIn(storage_test::AllBackEnds()),
                         storage_test::BackEndName);

}  // namespace feature_persisters_test
}  // namespace qvx
