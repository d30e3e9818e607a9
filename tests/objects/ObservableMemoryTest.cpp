// An observable object that nobody inspects must stay small: projects hold up to
// a million of them. A counting allocator (the global operator new of this test
// program, counting only while asked to) measures what creating one costs,
// its identifier-register entry included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/UniqueID.h"
#include "tests/objects/ObservableTestClasses.h"

namespace qvx {
namespace observable_memory_test {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocated{0};
}  // namespace observable_memory_test
}  // namespace qvx

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (qvx::observable_memory_test::counting.load(std::memory_order_relaxed))
    qvx::observable_memory_test::allocated.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return ::operator new(size); }
// Every form that frees with free() must allocate with malloc(): the nothrow forms too.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// Not inlined, so that no caller sees free() meet a pointer of operator new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
  allocated = 0;
  counting = true;
  for (int i = 0; i < kObjects; ++i)
    objects.push_back(MetaClassAccess::Downcast<TTestObservable>(
        TTestObservable::StaticClassType().CreateWithUIDRegister(&ids)));
  counting = false;
  const std::size_t perObject = allocated.load() / kObjects;
  EXPECT_LE(perObject, 256u) << "bytes per object: " << perObject;
  EXPECT_EQ(ids.Count(), kObjects);
  EXPECT_FALSE(objects.back()->HasIntrinsicPropertyList());
}

}  // namespace observable_memory_test
}  // namespace qvx
