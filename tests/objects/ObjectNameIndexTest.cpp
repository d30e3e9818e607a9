// The name index of object registries: a hash index over the entries in the
// order they were added, where removal shifts slots back and leaves holes that
// are dropped (at either end) or squeezed out (inside).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "objects/QvxObjectManager.h"

namespace qvx {
namespace object_name_index_test {

// Stand-ins for objects: the index only stores and compares their addresses.
TQvxObject* objectNr(std::size_t i) { return reinterpret_cast<TQvxObject*>((i + 1) * 16); }

// The reference: the pairs in insertion order.
using TReference = std::vector<std::pair<std::string, TQvxObject*>>;

void expectSame(const TObjectNameIndex& index, const TReference& reference) {
  TReference listed;
  for (const auto& pair : index) listed.emplace_back(pair.Key, pair.Value);
  ASSERT_EQ(listed, reference);
  ASSERT_EQ(index.Count(), static_cast<int>(reference.size()));
  for (const auto& [key, object] : reference) ASSERT_EQ(index.Find(AsciiUpperCase(key)), object) << key;
}

// Names with running numbers (neighbouring slots), plain names and numbers that
// differ only in leading zeros, added and removed in the orders a project sees:
// first made first freed, last made first freed, and at random.
TEST(ObjectNameIndexTest, AgreesWithAListInInsertionOrder) {
  std::uint64_t seed = 12345;
  const auto next = [&seed](std::size_t n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((seed >> 33) % n);
  };
  const auto nameOf = [](std::size_t i) {
    switch (i % 4) {
      case 0: return "plate_" + std::to_string(i);
      case 1: return "beam_" + std::to_string(i / 4);
      case 2: return "beam_0" + std::to_string(i / 4);
      default: return "name" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i * 7919);
    }
  };
  for (int order = 0; order < 3; ++order) {
    TObjectNameIndex index;
    TReference reference;
    std::size_t made = 0;
    for (int round = 0; round < 4; ++round) {
      for (int i = 0; i < 700; ++i, ++made) {
        const std::string key = nameOf(made);
        ASSERT_EQ(index.TryAdd(key, objectNr(made)), nullptr) << key;
        reference.emplace_back(key, objectNr(made));
        // A present key stays with its holder, in any letter case.
        ASSERT_EQ(index.TryAdd(AsciiUpperCase(key), objectNr(0)), objectNr(made));
      }
      expectSame(index, reference);
      for (int i = 0; i < 600; ++i) {
        std::size_t at = order == 0 ? 0 : order == 1 ? reference.size() - 1 : next(reference.size());
        const auto [key, object] = reference[at];
        // Another object does not take the entry out.
        ASSERT_EQ(index.Remove(key, objectNr(made + 1)), object);
        ASSERT_EQ(index.Remove(AsciiUpperCase(key), object), object);
        ASSERT_EQ(index.Find(key), nullptr);
        ASSERT_EQ(index.Remove(key, nullptr), nullptr);
        reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at));
        if (i % 97 == 0) expectSame(index, reference);
      }
      expectSame(index, reference);
    }
    while (!reference.empty()) {
      ASSERT_EQ(index.Remove(reference.back().first, nullptr), reference.back().second);
      reference.pop_back();
    }
    expectSame(index, reference);
    EXPECT_EQ(index.TryAdd("plate_1", objectNr(1)), nullptr);
    EXPECT_EQ(index.Find("Plate_1"), objectNr(1));
  }
}

TEST(ObjectNameIndexTest, ContainerRaisesOnDuplicates) {
  TObjectNamesContainer names;
  names.AddObject("plate_1", objectNr(1));
  EXPECT_THROW(names.AddObject("Plate_1", objectNr(2)), EListError);
  EXPECT_EQ(names.GetObjectByName("PLATE_1"), objectNr(1));
  EXPECT_EQ(names.DeleteObjectByNameIfHeldBy("plate_1", objectNr(2)), objectNr(1));
  EXPECT_TRUE(names.HasObjectByName("plate_1"));
  names.DeleteObjectByName("plate_1");
  EXPECT_EQ(names.Count(), 0);
  EXPECT_FALSE(names.HasObjectByName("plate_1"));
}

}  // namespace object_name_index_test
}  // namespace qvx
