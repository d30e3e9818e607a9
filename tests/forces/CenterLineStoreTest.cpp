// Reading the centre-line store: complete objects with their values, type
// names in any case, stores discarded for any read message, a missing source
// identity, text the JSON back end refuses, and where the project's store is
// looked up.
#include "features/forces/CenterLineStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "project/ProjectFiler.h"
#include "runtime/Exceptions.h"
#include "tests/support/CenterLineStoreFiles.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace center_line_store_test {

using test::RemoveFromObject;
using test::RenameObjects;
using test::WriteCenterLineStore;

struct CenterLineStore : ::testing::Test {
  const TUniqueID First = TUniqueID::FromText("{11111111-2222-3333-4444-555555555555}");
  const TUniqueID Second = TUniqueID::FromText("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
  std::vector<test::TStoredCenterLine> Lines = test::TwoStoredCenterLines(First, Second);
};

TEST_F(CenterLineStore, CompleteObjectsReadWithTheirValues) {
  auto store = ReadCenterLineStoreText(WriteCenterLineStore(Lines));
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* object = dynamic_cast<TSFCenterLineCylindricalObject*>(store->GetItem(i));
    ASSERT_NE(object, nullptr) << i;
    const test::TStoredCenterLine& line = Lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(object->GetName(), line.Name);
    EXPECT_EQ(object->SourceName(), line.SourceName);
    EXPECT_EQ(object->SourceID(), line.SourceID);
    EXPECT_EQ(object->Origin(), line.Origin);
    EXPECT_EQ(object->EndPoint(), line.EndPoint);
    EXPECT_EQ(object->Axis1(), line.Axis1);
    EXPECT_EQ(object->Axis2(), line.Axis2);
    EXPECT_EQ(object->Axis3(), line.Axis3);
  }
}

TEST_F(CenterLineStore, TypeNamesMatchInAnyCase) {
  for (const char* name : {"SFCenterLineCylindricalObject", "SFCENTERLINECYLINDRICALOBJECT"}) {
    auto store = ReadCenterLineStoreText(WriteCenterLineStore(Lines, RenameObjects(name)));
    ASSERT_NE(store, nullptr) << name;
    EXPECT_EQ(store->Count(), 2);
  }
}

TEST_F(CenterLineStore, AnyReadMessageDiscardsTheWholeStore) {
  // A property missing from the second object (an information), a child of an unknown type (a warning).
  EXPECT_EQ(ReadCenterLineStoreText(WriteCenterLineStore(Lines, RemoveFromObject(1, "CylAxis2Z"))), nullptr);
  EXPECT_EQ(
      ReadCenterLineStoreText(WriteCenterLineStore(
          Lines, [](THierarchicStorage& ARoot) { ARoot.GetChildByIndex(0)->SetName("sfcenterlineplanarobject"); })),
      nullptr);
  // Without "SourceID" the object reads, with an empty identity.
  auto store = ReadCenterLineStoreText(WriteCenterLineStore(Lines, RemoveFromObject(0, "SourceID")));
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(static_cast<TSFCenterLineCylindricalObject*>(store->GetItem(0))->SourceID().IsEmpty());
  EXPECT_EQ(static_cast<TSFCenterLineCylindricalObject*>(store->GetItem(1))->SourceID(), Second);
}

TEST_F(CenterLineStore, TextThatIsNoStoreRaisesTheBackEndsError) {
  EXPECT_THROW(ReadCenterLineStoreText("no json at all"), Exception);
  EXPECT_THROW(ReadCenterLineStoreText(""), Exception);
}

TEST_F(CenterLineStore, TheProjectsStoreIsTheWorkingCopyElseTheDataFolders) {
  test::ScopedTempFolder folder;
  const std::string project = folder.Path("Pile.q3d");
  folder.WriteFile("Pile.q3d", "P");
  TProjectFiler filer(project, "dat", ".q3d");
  ASSERT_TRUE(filer.OpenProject(project));
  EXPECT_EQ(ReadCenterLineStore(filer), nullptr);  // no store
  const std::string stored = filer.GetFileWrite("", kCenterLineStoreExtension, -1);
  std::filesystem::create_directories(std::filesystem::path(stored).parent_path());
  std::ofstream(stored, std::ios::binary) << WriteCenterLineStore(Lines);
  auto store = ReadCenterLineStore(filer);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Count(), 2);
}

}  // namespace center_line_store_test
}  // namespace qvx
