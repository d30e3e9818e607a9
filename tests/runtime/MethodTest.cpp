#include "runtime/Method.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qvx {
namespace method_test {

struct TMixin {
  virtual ~TMixin() = default;
  int Mixed = 0;
};

class TTarget : public TObject, public TMixin {
public:
  std::vector<std::string> Log;
  void A(int v) { Log.push_back("A" + std::to_string(v)); }
  void B(int v) { Log.push_back("B" + std::to_string(v)); }
  virtual void V(int v) { Log.push_back("V" + std::to_string(v)); }
  int Get() const { return 42; }
};

class TDerived : public TTarget {
public:
  void V(int v) override { Log.push_back("DV" + std::to_string(v)); }
};

TEST(MethodTest, EqualityByObjectAndCode) {
  TTarget x, y;
  using M = Method<void(int)>;
  EXPECT_EQ(M(&x, &TTarget::A), M(&x, &TTarget::A));
  EXPECT_FALSE(M(&x, &TTarget::A) == M(&x, &TTarget::B));
  EXPECT_FALSE(M(&x, &TTarget::A) == M(&y, &TTarget::A));
  EXPECT_TRUE(M(&x, &TTarget::A).CodeEquals(M(&y, &TTarget::A)));
  EXPECT_FALSE(M(&x, &TTarget::A).CodeEquals(M(&x, &TTarget::B)));
  EXPECT_EQ(M(), M());
  EXPECT_FALSE(M() == M(&x, &TTarget::A));
  // The object is compared as a whole, whatever pointer it was bound through.
  TMixin* mixin = &x;
  EXPECT_TRUE(M(&x, &TTarget::A).IsBoundTo(mixin));
  EXPECT_EQ(M(&x, &TTarget::A).BoundTObject(), &x);
}

TEST(MethodTest, CallsReachTheObjectAndVirtualOverrides) {
  TDerived d;
  Method<void(int)> v(&d, &TTarget::V);
  v(1);
  Method<void(int)> a(static_cast<TTarget*>(&d), &TTarget::A);
  a(2);
  Method<int()> get(&d, &TTarget::Get);
  EXPECT_EQ(get(), 42);
  EXPECT_EQ(d.Log, (std::vector<std::string>{"DV1", "A2"}));
  // Bound through the base or the derived pointer: one handler.
  EXPECT_EQ(a, Method<void(int)>(&d, &TTarget::A));
}

TEST(MethodTest, UnassignedOrObjectlessCallsRaise) {
  Method<void(int)> empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty(1), EInvalidPointer);
  Method<void(int)> noObject(static_cast<TTarget*>(nullptr), &TTarget::A);
  EXPECT_TRUE(noObject);
  EXPECT_EQ(noObject.Object(), nullptr);
  EXPECT_THROW(noObject(1), EInvalidPointer);
}

TEST(ObjectSerialTest, SerialsAreUniqueAlsoForCopiesAndReusedAddresses) {
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 10000; ++i) {
    auto o = std::make_unique<TObject>();
    EXPECT_NE(o->Serial(), 0u);
    EXPECT_TRUE(seen.insert(o->Serial()).second);
  }
  TObject a;
  TObject b(a);
  EXPECT_NE(a.Serial(), b.Serial());
  const auto before = b.Serial();
  b = a;
  EXPECT_EQ(b.Serial(), before);
}

namespace method_test_hook {
std::vector<std::uint64_t> destroyed;
void Hook(TObject* o) noexcept { destroyed.push_back(o->Serial()); }
}  // namespace method_test_hook

TEST(ObjectSerialTest, TheDestructionHookHearsObservedObjectsOnly) {
  const TObjectDestroyedHook previous = SetObjectDestroyedHook(&method_test_hook::Hook);
  method_test_hook::destroyed.clear();
  std::uint64_t watched = 0;
  {
    TObject plain, observed;
    watched = observed.Serial();
    observed.ObserveLifetime();
    EXPECT_TRUE(observed.LifetimeObserved());
    EXPECT_FALSE(plain.LifetimeObserved());
    EXPECT_EQ(observed.Serial(), watched) << "observing leaves the serial as it was";
  }
  SetObjectDestroyedHook(previous);
  EXPECT_EQ(method_test_hook::destroyed, (std::vector<std::uint64_t>{watched}));
}

}  // namespace method_test
}  // namespace qvx
