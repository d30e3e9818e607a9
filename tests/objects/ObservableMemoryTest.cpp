// An observable object that nobody inspects must stay small: projects hold up to
// a million of them. A counting allocator (the global operator new of this test
// program, counting only while asked to) measures what creating one costs,
// its identifier-register entry included.
#include <gtest/gtest.h>

#include <vector>

#include "core/UniqueID.h"
#include "tests/support/CountingAllocator.h"
#include "tests/objects/ObservableTestClasses.h"

namespace qvx {
namespace observable_memory_test {

TEST(ObservableMemoryTest, AnUntouchedObservableObjectCostsAtMost256BytesWithItsRegisterEntry) {
  using observable_test::TTestObservable;
  constexpr int kObjects = 4096;
  TUniqueIDRegister ids;
  std::vector<QvxPtr<TTestObservable>> objects;
  objects.reserve(kObjects);
  // The class's declarations are built once, before counting. The register's
  // sparse table of blocks is shared by all its entries (a few bytes each at a
  // project's scale): it is filled before counting, so that what is counted is
  // the object and its own entry.
  TTestObservable::Create(nullptr)->IntrinsicPropertyDeclarations();
  {
    TObject dummy;
    std::vector<TUniqueID> warm;
    for (int i = 0; i < (1 << 19); ++i) warm.push_back(ids.Add(&dummy));
    for (const TUniqueID& id : warm) ids.Delete(id);
  }
  test::counting_allocator::StartCounting();
  for (int i = 0; i < kObjects; ++i)
    objects.push_back(MetaClassAccess::Downcast<TTestObservable>(
        TTestObservable::StaticClassType().CreateWithUIDRegister(&ids)));
  const std::size_t perObject = test::counting_allocator::StopCounting() / kObjects;
  EXPECT_LE(perObject, 256u) << "bytes per object: " << perObject;
  EXPECT_EQ(ids.Count(), kObjects);
  EXPECT_FALSE(objects.back()->HasIntrinsicPropertyList());
}

}  // namespace observable_memory_test
}  // namespace qvx
