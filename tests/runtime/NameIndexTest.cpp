#include "runtime/NameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/AsciiText.h"
#include "tests/support/CollidingNames.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GrowthRatio.h"

namespace qvx {
namespace name_index_test {

// The position a front-to-back search finds.
std::size_t Searched(const std::vector<std::string>& ANames, std::string_view AName) {
  for (std::size_t i = 0; i < ANames.size(); ++i)
    if (SameTextAscii(ANames[i], AName)) return i;
  return TNameIndex::npos;
}

// Whatever the sequence's length, names repeated in another letter case,
// items appended after a lookup and a reset after a removal, the index finds
// what a search from the front finds.
TEST(NameIndex, FindsWhatASearchFromTheFrontFinds) {
  for (const std::size_t count : {std::size_t{5}, std::size_t{17}, std::size_t{1200}}) {
    SCOPED_TRACE(count);
    std::vector<std::string> names;
    TNameIndex index;
    const auto nameAt = [&](std::size_t i) -> std::string_view { return names[i]; };
    const auto check = [&] {
      for (std::size_t i = 0; i < names.size() + 20; ++i) {
        for (const std::string& name :
             {"Name" + std::to_string(i), "NAME" + std::to_string(i), "n" + std::to_string(i)})
          ASSERT_EQ(index.Find(name, names.size(), nameAt), Searched(names, name)) << name;
      }
    };
    for (std::size_t i = 0; i < count; ++i) {
      names.push_back((i % 3 ? "Name" : "nAmE") + std::to_string(i / 2));  // each name twice, in two cases
      if (i % 397 == 0 || i + 1 == count) check();
    }
    names.erase(names.begin());
    index.Reset();
    check();
  }
}

// The index keeps positions (and hashes) alone: the names stay where they are,
// so that indexing long names costs a few words each, not a copy of each.
TEST(NameIndex, AnIndexKeepsNoCopyOfTheNames) {
  constexpr std::size_t kNames = 100000;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kNames; ++i)
    names.push_back("a rather long name of a setting, number " + std::to_string(i));
  TNameIndex index;
  test::counting_allocator::StartCounting();
  index.Prepare(names.size(), [&](std::size_t i) -> std::string_view { return names[i]; });
  test::counting_allocator::StopCounting();
  EXPECT_LT(test::counting_allocator::RetainedBytes() / static_cast<std::int64_t>(kNames), 64)
      << "bytes per name indexed";
  EXPECT_EQ(index.Find("A RATHER LONG NAME OF A SETTING, NUMBER 99999", names.size(),
                       [&](std::size_t i) -> std::string_view { return names[i]; }),
            kNames - 1);
}

// Names crafted to share one hash of an unkeyed hash share no slot of the index: indexing n of them and looking each
// up reads about 2n names, not n^2 (each name walking all those before it). Counted at n, 2n and 4n; a linear count
// doubles with the names, a quadratic one grows fourfold.
TEST(NameIndex, NamesCraftedToShareAHashCostEachAFewReads) {
  const auto reads = [](std::size_t ACount) -> std::uint64_t {
    const std::vector<std::string> names = test::CollidingNames(ACount);
    TNameIndex index;
    std::uint64_t count = 0;
    const auto nameAt = [&](std::size_t i) -> std::string_view {
      ++count;
      return names[i];
    };
    std::size_t found = 0;
    for (std::size_t i = 0; i < names.size(); ++i) found += index.Find(names[i], names.size(), nameAt) == i;
    EXPECT_EQ(found, names.size());
    return count;
  };
  for (const std::size_t n : {std::size_t{512}, std::size_t{1024}})
    EXPECT_LT(test::CountedGrowthRatio(n, reads, 2), 3.0) << "names read from " << n << " to " << 2 * n << " names";
}

}  // namespace name_index_test
}  // namespace qvx
