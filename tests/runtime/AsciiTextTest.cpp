#include "runtime/AsciiText.h"

#include <gtest/gtest.h>

using namespace qvx;

TEST(AsciiText, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(SameTextAscii("Plate_1", "PLATE_1"));
  EXPECT_FALSE(SameTextAscii("\xC3\xA9", "\xC3\x89"));  // é and É differ: only A-Z fold
  EXPECT_EQ(AsciiLowerCase("MPM_Mode\xC3\x89"), "mpm_mode\xC3\x89");
  EXPECT_EQ(AsciiUpperCase("abc-z"), "ABC-Z");
}

TEST(AsciiText, CompareIsAStrictOrderOnFoldedBytes) {
  EXPECT_EQ(CompareTextAscii("abc", "ABC"), 0);
  EXPECT_LT(CompareTextAscii("ab", "ABC"), 0);
  EXPECT_GT(CompareTextAscii("b", "A"), 0);
  EXPECT_LT(CompareTextAscii("z", "\xC3\xA9"), 0);  // bytes compare unsigned
  EXPECT_LT(CompareTextAscii("_", "a"), 0);         // "_" (0x5F) before "a" after folding
}

TEST(AsciiText, PrefixSuffixAndTrim) {
  EXPECT_TRUE(StartsTextAscii("--sAVE", "--saveobjects"));
  EXPECT_FALSE(StartsTextAscii("--saveobjectsX", "--saveobjects"));
  EXPECT_TRUE(EndsTextAscii(".Q3D", "model.q3d"));
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(Trim(" \x01 "), "");
}
