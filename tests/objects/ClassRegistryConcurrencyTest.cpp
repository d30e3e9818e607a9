// The class registry is read by loaders on worker threads while classes keep
// registering after start (typed enumerations register theirs when a class first
// builds its declarations). These run under the thread sanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "objects/QvxBaseClasses.h"

namespace qvx {
namespace class_registry_concurrency_test {

// TLateClassA and TLateClassB form a chain and TLateClassC stands apart, so an enumeration from
// TLateClassA has at most two classes to report.
class TLateClassA : public TQvxObject {
  QVX_METACLASS(TLateClassA, TQvxObject)
};
class TLateClassB : public TLateClassA {
  QVX_METACLASS(TLateClassB, TLateClassA)
};
class TLateClassC : public TQvxObject {
  QVX_METACLASS(TLateClassC, TQvxObject)
};

// A parent comes before its descendant, and both loops in the first test walk this order, so
// TLateClassA is taken out while TLateClassB is still registered for a moment.
const TQvxObjectClass* const LateClasses[] = {&TLateClassA::StaticClassType(), &TLateClassB::StaticClassType(),
                                              &TLateClassC::StaticClassType()};

TEST(ClassRegistryConcurrency, LookUpsStayRightWhileClassesComeAndGo) {
  std::atomic<bool> stop{false};
  // Readers count mismatches here instead of asserting inside the thread; the main thread checks
  // the total after the joins.
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      while (!stop.load()) {
        if (TQvxObjectClassRegistry::GetClassByTypeName("QvxObject") != &TQvxObject::StaticClassType()) ++wrong;
        const TQvxObjectClass* late = TQvxObjectClassRegistry::GetClassByTypeName("LateClassB");
        // Null is a right answer here, since the class may be unregistered at that moment; a
        // pointer to another class is not.
        if (late && late != &TLateClassB::StaticClassType()) ++wrong;
        int lateSeen = 0;
        TQvxObjectClassRegistry::EnumClasses(&TLateClassA::StaticClassType(),
                                             [&](const TQvxObjectClass*) { ++lateSeen; });
        if (lateSeen > 2) ++wrong;
        if (TQvxObjectClassRegistry::Count() < 1) ++wrong;
      }
    });
  for (int round = 0; round < 300; ++round) {
    for (const TQvxObjectClass* cls : LateClasses) TQvxObjectClassRegistry::RegisterClass(cls);
    for (const TQvxObjectClass* cls : LateClasses) TQvxObjectClassRegistry::UnregisterClass(cls);
  }
  // Readers loop until they see this flag, so it has to be set before the joins, which would
  // otherwise never return.
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("LateClassA"), nullptr);
}

TEST(ClassRegistryConcurrency, AClassRegisteredIfAbsentFromManyThreadsIsRegisteredOnce) {
  // The registry is shared by the whole process, so the count is compared with this baseline and
  // not with a fixed number.
  const int before = TQvxObjectClassRegistry::Count();
  std::atomic<int> registrations{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      if (TQvxObjectClassRegistry::RegisterClassIfAbsent(&TLateClassC::StaticClassType())) ++registrations;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(registrations.load(), 1);
  EXPECT_EQ(TQvxObjectClassRegistry::Count(), before + 1);
  EXPECT_FALSE(TQvxObjectClassRegistry::RegisterClassIfAbsent(&TLateClassC::StaticClassType()));
  // Leaves the registry as it was found for tests that run later in the same process.
  TQvxObjectClassRegistry::UnregisterClass(&TLateClassC::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::Count(), before);
}

}  // namespace class_registry_concurrency_test
}  // namespace qvx
