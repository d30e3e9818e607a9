/*
 * Checks the registries that choose an association for a target by support level: the lowest level
 * from 0 up wins, and a negative one means no support. Covered are association objects looked up
 * by class, association classes judged by a value, objects judged by two values, and classes found
 * by type name. Registered entries live in static storage per registry class, so each test has a
 * registry of its own and empties it at the end. The lookups by class keep a cache that
 * registration has to clear, also while other threads are reading.
 */
#include "core/Associations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace qvx {
namespace associations_test {

// Target classes: X derives from Base.
const ClassInfo& BaseClass() {
  // A class is known by the address of its ClassInfo. The local static gives one object, built at
  // first use, so the base exists before a derived class refers to it.
  static const ClassInfo info("TBase", nullptr);
  return info;
}
const ClassInfo& XClass() {
  static const ClassInfo info("TX", &BaseClass());
  return info;
}
const ClassInfo& YClass() {
  static const ClassInfo info("TY", &BaseClass());
  return info;
}

// An association with a fixed level for X and -1 for everything else.
class TLevelAssociation : public TAssociation {
  QVX_ASSOCIATION_CLASS(TLevelAssociation, TAssociation)
public:
  explicit TLevelAssociation(int level, const ClassInfo* supported = &XClass())
      : FLevel(level), FSupported(supported) {}
  // Compares addresses, so a class derived from the supported one is not supported.
  int GetSupportLevel(const ClassInfo* target) const override { return target == FSupported ? FLevel : -1; }
  int FLevel;
  const ClassInfo* FSupported;
};
// Adds nothing but a class of its own, since a registry refuses two associations of the same
// class.
class TLevelB : public TLevelAssociation {
  QVX_ASSOCIATION_CLASS(TLevelB, TLevelAssociation)
public:
  using TLevelAssociation::TLevelAssociation;
};
class TLevelC : public TLevelAssociation {
  QVX_ASSOCIATION_CLASS(TLevelC, TLevelAssociation)
public:
  using TLevelAssociation::TLevelAssociation;
};
class TLevelD : public TLevelAssociation {
  QVX_ASSOCIATION_CLASS(TLevelD, TLevelAssociation)
public:
  using TLevelAssociation::TLevelAssociation;
};

// Each test uses its own registry class, so registrations do not leak between tests.
template <int N>
class TTestRegistry : public TClassObjectAssociations<TTestRegistry<N>> {};

TEST(AssociationsTest, FirstOfTheLowestLevelWins) {
  using R = TTestRegistry<1>;
  R::Register(std::make_unique<TLevelAssociation>(2));
  TAssociation* b = R::Register(std::make_unique<TLevelB>(1));
  R::Register(std::make_unique<TLevelC>(1));
  R::Register(std::make_unique<TLevelD>(-1));
  // Levels 1 and 1 tie below 2, and TLevelB was registered before TLevelC. The level of -1 is
  // never chosen, although it is the smallest number.
  EXPECT_EQ(R::GetAssociationFor(&XClass()), b);
  EXPECT_EQ(R::GetAssociationFor(&YClass()), nullptr);
  EXPECT_EQ(R::GetAssociationFor(nullptr), nullptr);
  EXPECT_EQ(R::Count(), 4);
  R::FreeContainer();
  EXPECT_EQ(R::Count(), 0);
}

TEST(AssociationsTest, CachedMissIsForgottenWhenSomethingRegisters) {
  using R = TTestRegistry<2>;
  R::Register(std::make_unique<TLevelAssociation>(0));
  EXPECT_EQ(R::GetAssociationFor(&YClass()), nullptr);
  EXPECT_EQ(R::GetAssociationFor(&YClass()), nullptr);  // from the cache
  // Without clearing the cache the remembered miss would still answer null for TY.
  TAssociation* forY = R::Register(std::make_unique<TLevelB>(3, &YClass()));
  EXPECT_EQ(R::GetAssociationFor(&YClass()), forY);
  R::Unregister(forY);
  EXPECT_EQ(R::GetAssociationFor(&YClass()), nullptr);
  R::FreeContainer();
}

TEST(AssociationsTest, SecondAssociationOfTheSameClassIsRefused) {
  using R = TTestRegistry<3>;
  R::Register(std::make_unique<TLevelB>(1));
  try {
    // The better level of 0 does not help: only the class decides whether a registration is
    // refused.
    R::Register(std::make_unique<TLevelB>(0));
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "An association object of type \"TLevelB\" has already been registered");
  }
  EXPECT_EQ(R::Count(), 1);
  EXPECT_EQ(R::GetAssociationByClass(&TLevelB::StaticClassType())->ClassName(), "TLevelB");
  EXPECT_EQ(R::GetAssociationByClass(&TLevelC::StaticClassType()), nullptr);
  R::UnregisterClass(&TLevelB::StaticClassType());
  EXPECT_EQ(R::Count(), 0);
}

// One class asked for as a target and as an association class gets each kind's own answer.
TEST(AssociationsTest, LookupKindsDoNotShareACache) {
  using R = TTestRegistry<4>;
  // TLevelB serves here both as an association class and as the target it supports, so one key is
  // valid in both kinds of lookup.
  TAssociation* b = R::Register(std::make_unique<TLevelB>(0, &TLevelB::StaticClassType()));
  EXPECT_EQ(R::GetAssociationByClass(&TLevelB::StaticClassType()), b);
  // Leaves a miss for TLevelC as a target and, on the next line, one as an association class;
  // registering TLevelC has to undo the second.
  EXPECT_EQ(R::GetAssociationFor(&TLevelC::StaticClassType()), nullptr);
  EXPECT_EQ(R::GetAssociationByClass(&TLevelC::StaticClassType()), nullptr);
  R::Register(std::make_unique<TLevelC>(5));
  EXPECT_NE(R::GetAssociationByClass(&TLevelC::StaticClassType()), nullptr);
  EXPECT_EQ(R::GetAssociationFor(&TLevelB::StaticClassType()), b);
  R::FreeContainer();
}

TEST(AssociationsConcurrency, LookupsFromManyThreadsAgree) {
  using R = TTestRegistry<5>;
  // The association that comes and goes below supports only TBase, so the right answers for TX and
  // TY stay the same throughout.
  TAssociation* best = R::Register(std::make_unique<TLevelAssociation>(1));
  R::Register(std::make_unique<TLevelB>(2));
  // The threads only count wrong answers; the total is checked once, after they have all been
  // joined.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        if (R::GetAssociationFor(&XClass()) != best) ++wrong;
        if (R::GetAssociationFor(&YClass()) != nullptr) ++wrong;
        if (!R::GetAssociationByClass(&TLevelB::StaticClassType())) ++wrong;
      }
    });
  // Registration meanwhile clears the caches under the container's lock.
  for (int i = 0; i < 50; ++i)
    R::Register(std::make_unique<TLevelC>(3, &BaseClass())), R::UnregisterClass(&TLevelC::StaticClassType());
  // All lookups have to be finished before the container is freed.
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
  R::FreeContainer();
}

// Association classes judged by an integer.
class TIntRegistry : public TOOARClass<TIntRegistry, int> {};
struct TEvenClass : TIntRegistry::TAssociationClass {
  TEvenClass() : TIntRegistry::TAssociationClass("TEvenClass", nullptr) {}
  // Level 1 leaves room for TZeroClass, whose level 0 wins for the value 0.
  int GetSupportLevel(int v) const override { return v % 2 == 0 ? 1 : -1; }
};
struct TZeroClass : TIntRegistry::TAssociationClass {
  TZeroClass() : TIntRegistry::TAssociationClass("TZeroClass", nullptr) {}
  int GetSupportLevel(int v) const override { return v == 0 ? 0 : -1; }
};

TEST(AssociationsTest, AssociationClassRegistry) {
  // Static, so the objects outlast their registration; the lookups give back their addresses.
  static const TEvenClass even;
  static const TZeroClass zero;
  int changes = 0;
  TIntRegistry::SetRegistrationChangedHandler([&] { ++changes; });
  even.RegisterSelf();
  zero.RegisterSelf();
  EXPECT_EQ(TIntRegistry::GetAssociationClassFor(4), &even);
  // Both classes support 0, with levels 1 and 0, and the lower one is chosen. For 3 both answer
  // -1, so there is none.
  EXPECT_EQ(TIntRegistry::GetAssociationClassFor(0), &zero);
  EXPECT_FALSE(TIntRegistry::HasAssociationClassFor(3));
  try {
    even.RegisterSelf();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot register the same Association class twice: TEvenClass");
  }
  zero.UnregisterSelf();
  EXPECT_EQ(TIntRegistry::GetAssociationClassFor(0), &even);
  // Two registrations and one removal; the refused second registration does not count as a change.
  EXPECT_EQ(changes, 3);
  TIntRegistry::FreeRegistry();
  EXPECT_EQ(TIntRegistry::Count(), 0);
}

// Association objects judged by a pair of values.
class TPairRegistry : public TTOARObject<TPairRegistry, int, bool> {};
struct TPairAssociation : TPairRegistry::TAssociationObject {
  int level;
  bool flag;
  TPairAssociation(int l, bool f) : level(l), flag(f) {}
  // The first value is ignored, so only the flag decides whether the pair is supported.
  int GetSupportLevel(int, bool secondary) const override { return secondary == flag ? level : -1; }
};

TEST(AssociationsTest, AssociationObjectRegistry) {
  // Created with new because the registry deletes an object on removal; b must not be used after
  // UnregisterSelf.
  auto* a = new TPairAssociation(2, true);
  auto* b = new TPairAssociation(1, true);
  a->RegisterSelf();
  b->RegisterSelf();
  b->RegisterSelf();  // listed already: nothing changes
  EXPECT_EQ(TPairRegistry::Count(), 2);
  EXPECT_EQ(TPairRegistry::GetAssociationObjectFor(0, true), b);
  EXPECT_FALSE(TPairRegistry::HasAssociationObjectFor(0, false));
  b->UnregisterSelf();  // frees it
  EXPECT_EQ(TPairRegistry::GetAssociationObjectFor(0, true), a);
  TPairRegistry::FreeRegistry();
  EXPECT_EQ(TPairRegistry::Count(), 0);
}

// Type names to classes.
class TNameRegistry : public TTypeNameToClassRegistry_Abstract<TNameRegistry, const ClassInfo*> {
public:
  // Drops the first letter, so "TX" is registered as "X" and "TA B" as "A B", which the space
  // makes invalid.
  static std::string GetTypeName(const ClassInfo* c) { return c->ClassName().substr(1); }
  static int GetInheritanceDistance(const ClassInfo* ancestor, const ClassInfo* c) {
    return c->InheritanceDistance(*ancestor);
  }
  static bool IsValidTypeName(const std::string& name) { return !name.empty() && name.find(' ') == std::string::npos; }
  // The alternative is filled in either way; the result tells whether the name was an old one that
  // has a replacement.
  static bool GetCompatibleTypeName(const std::string& name, std::string& alternative) {
    alternative = name == "OldX" ? "X" : name;
    return name == "OldX";
  }
};

TEST(AssociationsTest, TypeNameRegistry) {
  // Its name "x" differs from the "X" of TX only in case, which is enough for a clash.
  static const ClassInfo lowerX("Tx", &BaseClass());
  static const ClassInfo blank("TA B", nullptr);
  TNameRegistry::RegisterClass(&XClass());
  TNameRegistry::RegisterClass(&YClass());
  TNameRegistry::RegisterClass(&BaseClass());
  try {
    TNameRegistry::RegisterClass(&lowerX);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot register two classes by the name x.");
  }
  EXPECT_THROW(
      try { TNameRegistry::RegisterClass(&blank); } catch (const Exception& e) {
        // The message is checked here and the exception thrown on, so that EXPECT_THROW sees it
        // too.
        EXPECT_EQ(e.Message(), "Invalid registration name \"A B\"");
        throw;
      },
      Exception);
  EXPECT_EQ(TNameRegistry::GetClassByTypeName("x"), &XClass());
  EXPECT_EQ(TNameRegistry::GetClassByTypeName("X"), &XClass());
  EXPECT_EQ(TNameRegistry::GetClassByTypeName("OldX"), &XClass());
  EXPECT_EQ(TNameRegistry::GetClassByTypeName("Z"), nullptr);
  EXPECT_EQ(TNameRegistry::GetClassTypeNameByIndex(1), "y");
  // The two refused classes left no entry, so three names are listed and 2 is the last valid
  // index.
  EXPECT_THROW(TNameRegistry::GetClassTypeNameByIndex(3), ERangeError);
  std::vector<std::string> derived;
  TNameRegistry::EnumClasses(&BaseClass(), [&](const ClassInfo* c) { derived.push_back(c->ClassName()); });
  // The classes come in the order of registration, and the ancestor itself is among them.
  EXPECT_EQ(derived, (std::vector<std::string>{"TX", "TY", "TBase"}));
  TNameRegistry::UnregisterClass(&YClass());
  EXPECT_EQ(TNameRegistry::GetClassByTypeName("y"), nullptr);
  TNameRegistry::FreeRegistry();
}

}  // namespace associations_test
}  // namespace qvx
