/*
 * Checks the set of versioned classes: membership, the version kept for each class, and the lookup
 * through an object. The set is shared by the whole process and holds pointers to class
 * references, so every test must start with it empty and take out what it put in. The fixture does
 * this for its own three classes.
 */
#include <gtest/gtest.h>

#include "objects/QvxObservableObject.h"
#include "runtime/ClassInfo.h"
#include "storage/VersionedClasses.h"

namespace qvx {
namespace versioned_classes_test {

// A chain root <- middle <- leaf of class references; each test leaves the set
// as it found it.
struct VersionedChain : testing::Test {
  ClassInfo Root{"TRoot", nullptr};
  ClassInfo Middle{"TMiddle", &Root};
  ClassInfo Leaf{"TLeaf", &Middle};
  void TearDown() override {
    // Runs before the three members are destroyed, so no pointer to them stays in the set. It also
    // passes classes a test never registered, which must do no harm.
    for (const ClassInfo* c : {&Root, &Middle, &Leaf}) UnregisterVersionedClass(c);
  }
};

TEST_F(VersionedChain, AnEmptySetAnswersFalseWithOrWithoutAncestors) {
  ASSERT_EQ(VersionedClassCount(), 0);
  for (bool ancestors : {false, true}) {
    EXPECT_FALSE(IsVersionedClass(&Leaf, ancestors));
    EXPECT_FALSE(IsVersionedClass(nullptr, ancestors));
    EXPECT_FALSE(IsVersionedObject(static_cast<const TQvxObservableObject*>(nullptr), ancestors));
  }
}

TEST_F(VersionedChain, AGrandparentInTheSetCountsOnlyWithAncestors) {
  RegisterVersionedClass(&Root);
  EXPECT_TRUE(IsVersionedClass(&Leaf, true));
  EXPECT_FALSE(IsVersionedClass(&Leaf, false));
  EXPECT_TRUE(IsVersionedClass(&Root, false));
  // Membership only: a descendant in the set says nothing of its ancestors.
  UnregisterVersionedClass(&Root);
  RegisterVersionedClass(&Leaf);
  EXPECT_FALSE(IsVersionedClass(&Middle, true));
  // Registering a class again adds no second entry.
  RegisterVersionedClass(&Leaf);
  EXPECT_EQ(VersionedClassCount(), 1);
}

TEST_F(VersionedChain, TheVersionIsTheNearestRegisteredOnesAndAtLeastOne) {
  // 0 stands for a class that is not versioned.
  EXPECT_EQ(VersionOfClass(&Leaf, true), 0);
  RegisterVersionedClass(&Root, 3);
  RegisterVersionedClass(&Middle, 5);
  // The search goes up from TLeaf and stops at TMiddle, before it reaches the 3 of TRoot.
  EXPECT_EQ(VersionOfClass(&Leaf, true), 5);
  EXPECT_EQ(VersionOfClass(&Leaf, false), 0);
  EXPECT_EQ(VersionOfClass(&Root, false), 3);
  // Replaces the 5; the 0 is raised to 1, so it cannot be mistaken for "not versioned".
  RegisterVersionedClass(&Middle, 0);
  EXPECT_EQ(VersionOfClass(&Middle, false), 1);
  EXPECT_EQ(VersionedClassCount(), 2);
}

TEST_F(VersionedChain, AnObjectIsAskedForByItsClass) {
  QvxPtr<TQvxObservableObject> object = TQvxObservableObject::Create(nullptr);
  EXPECT_FALSE(IsVersionedObject(object.get(), true));
  RegisterVersionedClass(&TQvxObject::StaticClassType());
  EXPECT_TRUE(IsVersionedObject(object.get(), true));
  EXPECT_FALSE(IsVersionedObject(object.get(), false));
  // TearDown covers just the chain's classes, so this one is taken out here.
  UnregisterVersionedClass(&TQvxObject::StaticClassType());
}

}  // namespace versioned_classes_test
}  // namespace qvx
