// The identifier register must stay small while empty: each open project has one.
// A counting allocator (the global operator new of this test program, counting
// only while asked to) measures what creating an empty register allocates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/UniqueID.h"

namespace qvx {
namespace unique_id_memory_test {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocated{0};
}  // namespace unique_id_memory_test
}  // namespace qvx

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (qvx::unique_id_memory_test::counting.load(std::memory_order_relaxed))
    qvx::unique_id_memory_test::allocated.fetch_add(size, std::memory_order_relaxed);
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
namespace unique_id_memory_test {

TEST(UniqueIDMemoryTest, EmptyRegisterStaysUnderFourMiB) {
  allocated = 0;
  counting = true;
  auto* reg = new TUniqueIDRegister;
  counting = false;
  const std::size_t bytes = allocated.load();
  EXPECT_GT(bytes, 0u);
  EXPECT_LT(bytes, 4u << 20) << bytes << " bytes";

  // A thousand entries cost far less than the full table.
  TObject o;
  allocated = 0;
  counting = true;
  for (int i = 0; i < 1000; ++i) reg->Add(&o);
  counting = false;
  EXPECT_LT(allocated.load(), 2u << 20) << allocated.load() << " bytes";
  delete reg;
}

}  // namespace unique_id_memory_test
}  // namespace qvx
