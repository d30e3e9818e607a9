// The flyweight factory and the content-keyed cache of state objects.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "model/FlyweightFactory.h"
#include "model/QvxStateObjects.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/MessageOf.h"

namespace qvx::flyweight_factory_test {

// Counts its instances, so that tests see what a factory frees.
struct Counted {
  // Shared by the whole test program and atomic, since worker threads may create instances. Tests
  // compare it with absolute numbers, so a value left alive by an earlier test would upset later
  // counts.
  static inline std::atomic<int> Alive{0};
  explicit Counted(int AValue) : Value(AValue) { ++Alive; }
  ~Counted() { --Alive; }
  int Value;
};

// The key is the address of an int, not its value: two ints holding the same number give two
// entries. With doOwnsValues the factory deletes the Counted objects it holds, including those
// made by a custom function.
struct FactoryOf : TObjectFlyweightFactory<int*, Counted*> {
  explicit FactoryOf(bool AThreadSafe) : TObjectFlyweightFactory({doOwnsValues}, AThreadSafe) {}
  // Counts only calls of the override below; a value made by a function passed to Get does not
  // raise it.
  std::atomic<int> Made{0};

protected:
  // Reads the int through the key, so the pointer must still be valid when a missing key is
  // requested.
  Counted* CreateFlyweight(int* const& AKey) override {
    ++Made;
    return new Counted(*AKey);
  }
};

TEST(FlyweightFactoryTest, AKeyIsMadeOnceAndOrphansAreFreed) {
  int keys[3] = {1, 2, 3};
  {
    // The inner block ends the factory's life before the last check of Alive.
    FactoryOf factory(false);
    Counted* first = factory.Get(&keys[0]);
    EXPECT_EQ(factory.Get(&keys[0]), first);
    EXPECT_EQ(factory.Made, 1);
    // A custom function makes the value of a new key instead of the factory.
    Counted* custom = factory.Get(&keys[1], [](int* const& k) { return new Counted(*k * 10); });
    // keys[1] holds 2, so the custom function gives 2 * 10 = 20, where the override would give 2.
    EXPECT_EQ(custom->Value, 20);
    factory.Get(&keys[2]);
    EXPECT_EQ(factory.GetCount(), 3);
    EXPECT_EQ(Counted::Alive, 3);

    // The argument lists the keys to keep, not those to remove. Naming all three frees nothing,
    // naming only keys[1] frees two values, and an empty list clears the factory.
    factory.RemovedOrphanedFlyweights({&keys[0], &keys[1], &keys[2]});
    EXPECT_EQ(factory.GetCount(), 3);
    factory.RemovedOrphanedFlyweights({&keys[1]});
    EXPECT_EQ(factory.GetCount(), 1);
    EXPECT_EQ(Counted::Alive, 1);
    factory.RemovedOrphanedFlyweights({});
    EXPECT_EQ(factory.GetCount(), 0);
    // Puts one value back so that the destructor has something to free; otherwise Alive would
    // already be 0 before the block ends.
    factory.Get(&keys[0]);
  }
  EXPECT_EQ(Counted::Alive, 0);
}

TEST(FlyweightFactoryTest, TheBaseFactoryCachesNothingButTheKey) {
  TFlyweightFactory<int, std::string*> factory(false);
  // Without an override of CreateFlyweight the value is null, yet the key still takes an entry, so
  // a null result does not mean that nothing was stored.
  EXPECT_EQ(factory.Get(7), nullptr);
  EXPECT_EQ(factory.GetCount(), 1);
  EXPECT_FALSE(factory.IsThreadSafe());
}

TEST(FlyweightFactoryTest, ThreadsMissingTogetherMakeOneValue) {
  int key = 42;
  FactoryOf factory(true);
  std::vector<std::thread> threads;
  // Sized before the threads start: each one writes only its own element and the vector never
  // reallocates under them.
  std::vector<Counted*> seen(8, nullptr);
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] {
      // The index is captured by copy because the loop variable moves on while the thread runs.
      for (int n = 0; n < 200; ++n) seen[i] = factory.Get(&key);
    });
  // Joining comes first, so that the checks read seen after the last write to it.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(factory.Made, 1);
  for (Counted* value : seen) EXPECT_EQ(value, seen.front());
}

// State objects of the same declarations.
struct StateObjectTest : ::testing::Test {
  TQvxIntrinsicPropertyDeclarationList declarations;
  StateObjectTest() {
    declarations.Add("Depth", &TIPDouble::StaticClassType(), {}, "Depth");
    declarations.Add("Wet", &TIPBoolean::StaticClassType(), {}, "Wet");
    declarations.Add("UserFeatures", &TIPQvxObservableUserFeaturesList::StaticClassType(), {ipkReadOnly}, "");
  }
  QvxPtr<TStateObject> Make(double ADepth) {
    QvxPtr<TStateObject> state = TStateObject::Create(nullptr, declarations.Enumerate(), nullptr);
    // The value is set after creation, so each call gives a separate object with the same
    // declarations and its own contents.
    state->Property<TIPDouble>("Depth")->SetValue(ADepth);
    return state;
  }
};

TEST_F(StateObjectTest, EqualValuesGiveEqualDigests) {
  QvxPtr<TStateObject> a = Make(2.0);
  QvxPtr<TStateObject> b = Make(2.0);
  EXPECT_TRUE(a->SameContents(b.get()));
  // One differing value breaks equality and setting it back restores it: the digest depends on the
  // contents, not on how often they changed.
  b->Property<TIPBoolean>("Wet")->SetValue(true);
  EXPECT_FALSE(a->SameContents(b.get()));
  b->Property<TIPBoolean>("Wet")->SetValue(false);
  EXPECT_TRUE(a->SameContents(b.get()));
  // A derived property carries no value: its change keeps the digest.
  a->GetHash();
  // The notification is called directly, with no value changed, to show that it alone decides
  // whether the stored digest is dropped.
  a->IntrinsicPropertyChanged(a->GetIntrinsicPropertyByName("UserFeatures"));
  EXPECT_TRUE(a->HasValidHash());
  a->IntrinsicPropertyChanged(a->GetIntrinsicPropertyByName("Depth"));
  EXPECT_FALSE(a->HasValidHash());
}

TEST_F(StateObjectTest, TheModifierSeesEveryPropertyAndTheEventEveryChange) {
  std::vector<std::string> modified;
  QvxPtr<TStateObject> state = TStateObject::Create(
      nullptr, declarations.Enumerate(), [&](TQvxIntrinsicProperty* AIP) { modified.push_back(AIP->Name()); });
  // The modifier has run for each property, in declaration order, by the time Create returns.
  EXPECT_EQ(modified, (std::vector<std::string>{"Depth", "Wet", "UserFeatures"}));
  std::vector<std::string> changed;
  state->SetOnIPChanged([&](TQvxIntrinsicProperty* AIP) { changed.push_back(AIP->Name()); });
  state->Property<TIPDouble>("Depth")->SetValue(3.0);
  EXPECT_EQ(changed, (std::vector<std::string>{"Depth"}));
}

TEST_F(StateObjectTest, TheCacheKeepsOneReadOnlyCopyPerContent) {
  TStateObjectFactory factory(true);
  QvxPtr<TStateObject> a = Make(1.5);
  QvxPtr<TStateObject> b = Make(1.5);
  TStateObject* cached = factory.Get(a.get());
  // The factory stores a copy rather than the object passed in, which is why the caller may go on
  // changing its own.
  EXPECT_NE(cached, a.get());
  EXPECT_TRUE(cached->IsPermanentlyReadOnly());
  EXPECT_EQ(factory.Get(b.get()), cached);
  EXPECT_EQ(factory.GetCount(), 1);
  // The caller's object changes later: the cached copy and its lookup do not.
  a->Property<TIPDouble>("Depth")->SetValue(9.0);
  EXPECT_DOUBLE_EQ(cached->Property<TIPDouble>("Depth")->GetValue(), 1.5);
  EXPECT_EQ(factory.Get(b.get()), cached);
  // With Depth at 9.0 the object has other contents and gets a second entry; the entry for 1.5
  // stays.
  EXPECT_NE(factory.Get(a.get()), cached);
  EXPECT_EQ(factory.GetCount(), 2);
}

TEST(HashCalculatorTest, ADigestIsFedOnceAndFinishedOnce) {
  TStateObject::THashCalculator calculator;
  // A new calculator has no hasher yet, so it can be neither finished nor read before Reset.
  EXPECT_EQ(test::MessageOf([&] { calculator.MarkAsValid(); }),
            "Expected hasher object to be present in invalid state! Maybe forgot to call Reset()/Create()?");
  EXPECT_EQ(test::MessageOf([&] { calculator.GetHash(); }),
            "Hash requested, but its current value is invalid. Call MarkAsValid first!");
  calculator.Reset();
  // The true argument finishes the digest in the same call, so GetHash works without a separate
  // MarkAsValid.
  calculator.Update(std::string("abc"), true);
  // SHA-256 of the UTF-16 code units of "abc".
  const auto& digest = calculator.GetHash();
  EXPECT_EQ(digest[0], 0x13);
  EXPECT_EQ(digest[31], 0xdf);
  EXPECT_EQ(test::MessageOf([&] { calculator.Update(std::int32_t{1}); }),
            "Cannot update a hash after it's been marked as valid!");
  EXPECT_EQ(test::MessageOf([&] { calculator.MarkAsValid(); }), "Cannot mark hash as valid again!");
  // Reset opens a finished calculator for feeding again, so the next error comes from the currency
  // argument and not from the finished state.
  calculator.Reset();
  EXPECT_EQ(test::MessageOf([&] { calculator.Update(TVarRec(Currency::FromScaled(1))); }),
            "Unexpected var rec type: 12");
}

}  // namespace qvx::flyweight_factory_test
