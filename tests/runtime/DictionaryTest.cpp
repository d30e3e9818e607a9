#include "runtime/Dictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "runtime/Exceptions.h"
#include "tests/support/TestChecks.h"

using namespace qvx;

namespace dictionary_test {

template <class D>
std::vector<std::string> keysOf(const D& d) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : d) keys.push_back(key);
  return keys;
}

}  // namespace dictionary_test

TEST(Dictionary, KeepsInsertionOrderThroughRemovals) {
  TDictionary<std::string, int> d;
  for (const char* k : {"e", "b", "d", "a", "c"}) d.Add(k, static_cast<int>(k[0]));
  EXPECT_TRUE(d.Remove("d"));
  EXPECT_FALSE(d.Remove("zz"));
  d.Remove("e");
  d.Add("d", 1);  // re-added keys go to the end
  EXPECT_EQ(dictionary_test::keysOf(d), (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(d.Values(), (std::vector<int>{'b', 'a', 'c', 1}));
  d.AddOrSetValue("b", 5);  // replacing keeps the position
  EXPECT_EQ(d.Keys().front(), "b");
  EXPECT_EQ(d.Items("b"), 5);
  EXPECT_EQ(d.Count(), 4);
}

TEST(Dictionary, MatchesAReferenceUnderRandomChanges) {
  // Integer keys that collide heavily in the low bits exercise probing, removal
  // with backward shift and the squeezing out of holes.
  TDictionary<int, int> d;
  std::vector<std::pair<int, int>> reference;
  std::mt19937 random(12345);
  for (int step = 0; step < 20000; ++step) {
    const int key = static_cast<int>(random() % 600) * 1024;
    const auto it = std::find_if(reference.begin(), reference.end(), [&](auto& p) { return p.first == key; });
    switch (random() % 3) {
      case 0:
        if (it == reference.end()) {
          d.Add(key, step);
          reference.emplace_back(key, step);
        } else {
          EXPECT_THROW(d.Add(key, step), EListError);
        }
        break;
      case 1:
        d.AddOrSetValue(key, step);
        if (it == reference.end()) reference.emplace_back(key, step);
        else it->second = step;
        break;
      default:
        EXPECT_EQ(d.Remove(key), it != reference.end());
        if (it != reference.end()) reference.erase(it);
    }
  }
  ASSERT_EQ(d.Count(), static_cast<int>(reference.size()));
  std::vector<std::pair<int, int>> actual;
  for (const auto& [k, v] : d) actual.emplace_back(k, v);
  EXPECT_EQ(actual, reference);
  for (const auto& [k, v] : reference) {
    int value = -1;
    EXPECT_TRUE(d.TryGetValue(k, value));
    EXPECT_EQ(value, v);
  }
  EXPECT_FALSE(d.ContainsKey(1));
}

TEST(Dictionary, ErrorsAndMisses) {
  TDictionary<std::string, int> d;
  d.Add("a", 1);
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { d.Add("a", 2); }), "Duplicates not allowed");
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { d.Items("b"); }), "Item not found");
  EXPECT_EQ(qvx::test::MessageRaisedBy<EListError>([&] { d.SetItem("b", 3); }), "Item not found");
  EXPECT_EQ(d.Items("a"), 1);  // the failed Add changed nothing

  int value = 7;
  EXPECT_FALSE(d.TryGetValue("b", value));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(d.Find("b"), nullptr);
  EXPECT_TRUE(d.ContainsValue(1));
  EXPECT_FALSE(d.ContainsValue(2));

  const auto missing = d.ExtractPair("b");
  EXPECT_EQ(missing.Key, "b");
  EXPECT_EQ(missing.Value, 0);
  const auto pair = d.ExtractPair("a");
  EXPECT_EQ(pair.Value, 1);
  EXPECT_EQ(d.Count(), 0);
}

TEST(Dictionary, NotifiesKeysAndValuesAfterEachChange) {
  TDictionary<std::string, int> d;
  std::vector<std::string> log;
  d.OnKeyNotify = [&](const std::string& k, TCollectionNotification a) {
    log.push_back("key " + k + " " + std::string(EnumName(a)) + " count " + std::to_string(d.Count()));
  };
  d.OnValueNotify = [&](const int& v, TCollectionNotification a) {
    log.push_back("value " + std::to_string(v) + " " + std::string(EnumName(a)));
  };
  d.Add("a", 1);
  d.Add("b", 2);
  d.AddOrSetValue("a", 3);
  d.Remove("b");
  d.ExtractPair("a");
  d.Add("x", 4);
  d.Add("y", 5);
  d.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"key a cnAdded count 1", "value 1 cnAdded", "key b cnAdded count 2",
                                           "value 2 cnAdded", "value 1 cnRemoved", "value 3 cnAdded",
                                           "key b cnRemoved count 1", "value 2 cnRemoved", "key a cnExtracted count 0",
                                           "value 3 cnExtracted", "key x cnAdded count 1", "value 4 cnAdded",
                                           "key y cnAdded count 2", "value 5 cnAdded", "key x cnRemoved count 0",
                                           "value 4 cnRemoved", "key y cnRemoved count 0", "value 5 cnRemoved"}));
}

TEST(Dictionary, CaseInsensitiveKeysFoldAsciiOnly) {
  TCaseInsensitiveDictionary<int> d;
  d.Add("Alpha", 1);
  EXPECT_TRUE(d.ContainsKey("ALPHA"));
  EXPECT_TRUE(d.ContainsKey(std::string_view("alpha")));
  EXPECT_EQ(d.Items("aLpHa"), 1);
  EXPECT_THROW(d.Add("alpha", 2), EListError);
  d.AddOrSetValue("ALPHA", 3);
  EXPECT_EQ(d.Keys(), (std::vector<std::string>{"Alpha"}));  // the first spelling stays
  EXPECT_EQ(d.Items("alpha"), 3);

  d.Add("\xC3\xA9t\xC3\xA9", 4);                     // été
  EXPECT_FALSE(d.ContainsKey("\xC3\x89T\xC3\x89"));  // ÉTÉ: non-ASCII letters are not folded
  EXPECT_TRUE(d.ContainsKey("\xC3\xA9T\xC3\xA9"));
  EXPECT_TRUE(d.Remove("ALPHA"));

  const CaseInsensitiveHash hash;
  const CaseInsensitiveEqual equal;
  EXPECT_EQ(hash("Hello_World[1]"), hash("hELLO_wORLD[1]"));
  EXPECT_TRUE(equal("Hello_World[1]", "hELLO_wORLD[1]"));
  EXPECT_FALSE(equal("a@", "A`"));  // neighbours of the letters are not folded
  EXPECT_NE(hash("a@"), hash("A`"));
}

TEST(Dictionary, HoldsMoveOnlyValues) {
  TDictionary<int, std::unique_ptr<std::string>> d;
  d.Add(1, std::make_unique<std::string>("one"));
  d.Add(2, std::make_unique<std::string>("two"));
  EXPECT_EQ(*d.Items(2), "two");
  auto pair = d.ExtractPair(1);
  EXPECT_EQ(*pair.Value, "one");
  d.Items(2) = std::make_unique<std::string>("deux");
  EXPECT_EQ(**d.Find(2), "deux");
}
