/*
 * Exercises a string-keyed tree through lookups and overwrites, through its node layout as shown
 * by the listing and the node count, and through comparison with a std::map. Each test builds its
 * own trees, so the tests share no state and can run in any order.
 */
#include "objects/RadixTree.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {
namespace radix_tree_test {

// One line per node, parents before children, so a test can pick a node by index.
std::vector<std::string> Listing(const TRadixTree<int>& tree) {
  std::vector<std::string> lines;
  tree.ToStringList(lines);
  return lines;
}

TEST(RadixTreeTest, CaseInsensitiveTreeFoldsAsciiOnly) {
  TRadixTree<int> tree({rtoCaseInsensitive});
  tree.AddOrSet("name", 1);
  tree.AddOrSet("NAME", 2);
  EXPECT_EQ(tree.GetValue("Name"), 2);
  tree.AddOrSet("\xC3\xA9", 3);  // é
  int value = -1;
  EXPECT_FALSE(tree.TryGetValue("\xC3\x89", value));  // É is another key
  // A failed lookup still writes the output: the -1 is replaced by 0.
  EXPECT_EQ(value, 0);
  EXPECT_EQ(tree.GetValue("\xC3\xA9"), 3);
}

TEST(RadixTreeTest, SplittingNodesAsKeysArrive) {
  TRadixTree<int> tree;
  tree.AddOrSet("abcd", 1);
  tree.AddOrSet("abx", 2);
  // Four spaces per level, then + with children or - without, the node's own piece, the full key,
  // and [*] with a value or [o] without. The top node holds just "a", although both keys share
  // "ab".
  EXPECT_EQ(Listing(tree), (std::vector<std::string>{"+ a a [o] (1 children)", "    + b ab [o] (2 children)",
                                                     "        - cd abcd [*]", "        - x abx [*]"}));
  const int nodes = tree.NodesCount();
  tree.AddOrSet("ab", 3);  // only gives the split node a value
  EXPECT_EQ(tree.NodesCount(), nodes);
  EXPECT_EQ(Listing(tree)[1], "    + b ab [*] (2 children)");

  TRadixTree<int> other;
  other.AddOrSet("abcd", 1);
  other.AddOrSet("ab", 2);  // "cd" moves below the new node "b"
  EXPECT_EQ(Listing(other), (std::vector<std::string>{"+ a a [o] (1 children)", "    + b ab [*] (1 children)",
                                                      "        - cd abcd [*]"}));
}

TEST(RadixTreeTest, ValuesPrefixesAndTheEmptyKey) {
  TRadixTree<int> tree;
  tree.AddOrSet("abcd", 1);
  const int nodes = tree.NodesCount();
  tree.AddOrSet("abcd", 5);
  EXPECT_EQ(tree.NodesCount(), nodes);
  EXPECT_EQ(tree.GetValue("abcd"), 5);
  int value = 0;
  EXPECT_FALSE(tree.TryGetValue("abc", value));
  EXPECT_FALSE(tree.TryGetValue("a", value));  // a node exists, no value
  EXPECT_FALSE(tree.TryGetValue("abcde", value));
  EXPECT_FALSE(tree.TryGetValue("ABCD", value));
  EXPECT_FALSE(tree.TryGetValue("", value));
  tree.AddOrSet("", 9);
  EXPECT_EQ(tree.GetValue(""), 9);
  try {
    tree.GetValue("zz");
    ADD_FAILURE() << "no error";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "Tree does not contain value for \"zz\"");
  }
  tree.Clear();
  EXPECT_EQ(tree.NodesCount(), 0);
  EXPECT_FALSE(tree.TryGetValue("abcd", value));
  // Clear must also drop the value stored under the empty key.
  EXPECT_FALSE(tree.TryGetValue("", value));
}

TEST(RadixTreeTest, ListingOfTwoSiblings) {
  TRadixTree<int> tree;
  tree.AddOrSet("ab", 1);
  tree.AddOrSet("ac", 2);
  EXPECT_EQ(tree.AsText(), "+ a a [o] (2 children)\r\n    - b ab [*]\r\n    - c ac [*]\r\n");
}

TEST(RadixTreeTest, AgreesWithAMapOverManyKeys) {
  // Random keys from a small alphabet share many prefixes and split often.
  std::mt19937 random(7);
  const std::string alphabet = "abAB_\xC3";
  TRadixTree<int> tree({rtoCaseInsensitive});
  std::map<std::string, int> reference;
  const auto fold = [](std::string s) {
    // "aB" and "Ab" both become "AB", so the later i wins in the map as it must in the tree.
    for (char& c : s) c = AsciiUpperChar(c);
    return s;
  };
  for (int i = 0; i < 3000; ++i) {
    std::string key;
    // Lengths run from 0 to 6, so the empty key occurs too.
    const int length = static_cast<int>(random() % 7);
    for (int k = 0; k < length; ++k) key += alphabet[random() % alphabet.size()];
    tree.AddOrSet(key, i);
    reference[fold(key)] = i;
  }
  // These keys are folded while the tree received mixed case, so the lookups test folding again.
  for (const auto& [key, expected] : reference) {
    int value = -1;
    ASSERT_TRUE(tree.TryGetValue(key, value)) << key;
    EXPECT_EQ(value, expected) << key;
  }
  int value = 0;
  // Eight characters exceed the longest generated key, so this one was never added.
  EXPECT_FALSE(tree.TryGetValue("abababab", value));
}

}  // namespace radix_tree_test
}  // namespace qvx
