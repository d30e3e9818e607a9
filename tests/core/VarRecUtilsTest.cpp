/*
 * Exercises the TVarRec helpers from building a value to reading it back, comparing it, streaming
 * it and copying it in arrays. Refusals are checked by exception type and often by exact message,
 * because the helpers report a wrong kind in two ways: EVarRec for some calls and EConvertError,
 * with the kind's number in the text, for others. The last test ties the tolerant comparison to
 * the one meant for sorting, which has to agree with it wherever it gives a strict order.
 */
#include "core/VarRecUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "runtime/Object.h"
#include "runtime/Streams.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace var_rec_utils_test {

using ::testing::ElementsAre;
using K = TVarRecKind;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bytes are copied into the vector while the stream is still alive. An exception from the
// append passes through, which the refusal checks of the stream test depend on.
std::vector<std::uint8_t> StreamBytes(const TVarRec& r) {
  TMemoryStream stream;
  AppendVarRecValueToStream(r, stream);
  return std::vector<std::uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

TEST(VarRecCompare, AValueOfTheWrongKindOrdersFirst) {
  // The third argument names the kind compared under. Only the left value is an integer here, so
  // the string on the right orders first and the result is 1.
  EXPECT_EQ(CompareVarRecValues(VarRecFromInteger(5), VarRecFromString("a"), K::vkInteger), 1);
  EXPECT_EQ(CompareVarRecValues(VarRecFromString("a"), VarRecFromInteger(5), K::vkInteger), -1);
  // Neither side is an integer, so the two tie at 0 although their texts differ.
  EXPECT_EQ(CompareVarRecValues(VarRecFromString("a"), VarRecFromString("b"), K::vkInteger), 0);
  // The smaller kind code decides: a Boolean and an integer compare as integers.
  EXPECT_EQ(CompareVarRecs(VarRecFromBoolean(true), VarRecFromInteger(-100)), -1);
  // The Boolean has the wrong kind for an integer comparison, so it comes before even -100;
  // swapping the arguments only flips the sign.
  EXPECT_EQ(CompareVarRecs(VarRecFromInteger(-100), VarRecFromBoolean(true)), 1);
}

TEST(VarRecCompare, ValuesOfOneKind) {
  TObject a, b;
  // Which local gets the lower address is up to the compiler, so the pair is put in address order
  // first and the expected -1 does not depend on the stack layout.
  TObject* lo = &a < &b ? &a : &b;
  TObject* hi = &a < &b ? &b : &a;
  struct Case {
    TVarRec Left, Right;
    int Expected;
  };
  // Near zero the tolerance is an absolute 1e-12, while at 1e20 it grows with the values: a gap of
  // about 5e7 still counts as equal. In the UTF-16 row, U+1F600 starts with the unit D83D, below
  // FF5E, whereas its first UTF-8 byte F0 is above EF.
  const Case cases[] = {
      {VarRecFromInteger(-3), VarRecFromInteger(2), -1},
      {TVarRec(std::int64_t{1} << 40), TVarRec(std::int64_t{-1}), 1},
      {VarRecFromBoolean(true), VarRecFromBoolean(false), 1},
      {VarRecFromBoolean(false), VarRecFromBoolean(false), 0},
      {VarRecFromDouble(1.0), VarRecFromDouble(1.0 + 1e-13), 0},
      {VarRecFromDouble(1.0), VarRecFromDouble(1.001), -1},
      {VarRecFromDouble(0), VarRecFromDouble(1e-12), 0},  // the bound belongs to the tolerance
      {VarRecFromDouble(0), VarRecFromDouble(2e-12), -1},
      {VarRecFromDouble(1e20), VarRecFromDouble(1e20 * (1 + 5e-13)), 0},  // relative to the magnitude
      {VarRecFromString("B"), VarRecFromString("a"), -1},                 // ordinal, case-sensitive
      {VarRecFromString("ab"), VarRecFromString("a"), 1},
      // UTF-16 order: U+FF5E comes after the surrogates of U+1F600, though UTF-8 bytes say otherwise.
      {VarRecFromString("\xEF\xBD\x9E"), VarRecFromString("\xF0\x9F\x98\x80"), 1},
      {TVarRec::FromText(K::vkWideString, "x"), TVarRec::FromText(K::vkWideString, "x"), 0},
      {VarRecFromObject(nullptr), VarRecFromObject(nullptr), 0},
      {VarRecFromObject(nullptr), VarRecFromObject(&a), -1},
      {VarRecFromObject(lo), VarRecFromObject(hi), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareVarRecs(c.Left, c.Right), c.Expected);
}

TEST(VarRecCompare, KindsItDoesNotCompare) {
  EXPECT_THROW(CompareVarRecs(TVarRec::FromText(K::vkShortString, "a"), TVarRec::FromText(K::vkShortString, "b")),
               EVarRec);
  struct Case {
    TVarRec Value;
    const char* Message;
  };
  // The number in a message is the kind's code, so renumbering TVarRecKind changes these texts.
  // The wording also separates "unsupported" kinds from "unknown" ones.
  const Case cases[] = {
      {TVarRec('c'), "CompareVarRecValues: unsupported VType (2) encountered!"},
      {TVarRec::FromText(K::vkAnsiString, "a"), "CompareVarRecValues: unsupported VType (11) encountered!"},
      {TVarRec(Currency::FromScaled(1)), "CompareVarRecValues: unsupported VType (12) encountered!"},
      {TVarRec(static_cast<const void*>(nullptr)), "CompareVarRecValues: unknown VType (5) encountered!"},
      {TVarRec(u'x'), "CompareVarRecValues: unknown VType (9) encountered!"},
  };
  for (const auto& c : cases) {
    try {
      // The same value on both sides makes the kinds match, so the outcome cannot come from the
      // rule that orders a wrong kind first.
      CompareVarRecs(c.Value, c.Value);
      // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would leave the test.
      ADD_FAILURE() << c.Message;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(VarRecAccess, TypedReadsCheckTheKind) {
  EXPECT_TRUE(VarRecAsBoolean(VarRecFromBoolean(true)));
  EXPECT_EQ(VarRecAsInteger(VarRecFromInteger(-4)), -4);
  EXPECT_EQ(VarRecAsExtended(VarRecFromDouble(2.5)), 2.5);
  EXPECT_EQ(VarRecAsString(VarRecFromString("é")), "é");
  EXPECT_EQ(VarRecAsString(TVarRec::FromText(K::vkWideString, "w")), "w");
  // With false as second argument a mismatch yields an empty string instead of an exception.
  EXPECT_EQ(VarRecAsString(VarRecFromInteger(1), false), "");
  struct Case {
    std::function<void()> Read;
    const char* Message;
  };
  // Reads do not convert: a 64-bit 1 is refused as an Integer although it would fit, and
  // VarRecAsString refuses an ANSI string while it accepts a wide one. The lambdas delay the reads
  // until they run inside the try block.
  const Case cases[] = {
      {[] { VarRecAsBoolean(VarRecFromInteger(1)); }, "Could not retrieve Boolean from TVarRec"},
      {[] { VarRecAsInteger(VarRecFromBoolean(true)); }, "Could not retrieve Integer from TVarRec"},
      {[] { VarRecAsInteger(TVarRec(std::int64_t{1})); }, "Could not retrieve Integer from TVarRec"},
      {[] { VarRecAsExtended(VarRecFromInteger(1)); }, "Could not retrieve Extended from TVarRec"},
      {[] { VarRecAsObject(VarRecFromString("x")); }, "Could not retrieve TObject from TVarRec"},
      {[] { VarRecAsString(TVarRec::FromText(K::vkAnsiString, "a")); }, "Could not retrieve String from TVarRec"},
  };
  for (const auto& c : cases) {
    try {
      c.Read();
      ADD_FAILURE() << c.Message;
    } catch (const EVarRec& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(VarRecEquality, SameKindAndValue) {
  TObject a, b;
  EXPECT_TRUE(VarRecEquals(VarRecFromString("Text"), VarRecFromString("Text")));
  EXPECT_FALSE(VarRecEquals(VarRecFromString("Text"), VarRecFromString("text")));
  EXPECT_FALSE(VarRecEquals(VarRecFromInteger(1), VarRecFromBoolean(true)));
  EXPECT_FALSE(VarRecEquals(VarRecFromDouble(kNaN), VarRecFromDouble(kNaN)));
  EXPECT_FALSE(VarRecEquals(VarRecFromDouble(1.0), VarRecFromDouble(1.0 + 1e-13)));  // exact, unlike Compare
  EXPECT_TRUE(VarRecEquals(VarRecFromObject(&a), VarRecFromObject(&a)));
  EXPECT_FALSE(VarRecEquals(VarRecFromObject(&a), VarRecFromObject(&b)));
  EXPECT_TRUE(VarRecEquals(TVarRec(std::int64_t{5}), TVarRec(std::int64_t{5})));
  // Character pointers by their first character.
  EXPECT_TRUE(VarRecEquals(TVarRec::FromText(K::vkPChar, "abc"), TVarRec::FromText(K::vkPChar, "axe")));
  // The second characters agree, so only the first, é against e, can make these two differ.
  EXPECT_FALSE(VarRecEquals(TVarRec::FromText(K::vkPWideChar, "é1"), TVarRec::FromText(K::vkPWideChar, "e1")));
}

TEST(VarRecStream, BytesByKind) {
  // A string is written as a 32-bit little-endian count followed by its UTF-16 units, so "ab"
  // gives the count 2 and then two bytes per character.
  EXPECT_THAT(StreamBytes(VarRecFromString("ab")), ElementsAre(2, 0, 0, 0, 'a', 0, 'b', 0));
  // The count is in UTF-16 units: é is two bytes in UTF-8 but one unit, E9 00, here.
  EXPECT_THAT(StreamBytes(VarRecFromString("é")), ElementsAre(1, 0, 0, 0, 0xE9, 0));
  EXPECT_THAT(StreamBytes(VarRecFromInteger(-2)), ElementsAre(0xFE, 0xFF, 0xFF, 0xFF));
  EXPECT_THAT(StreamBytes(VarRecFromBoolean(true)), ElementsAre(1));
  EXPECT_THAT(StreamBytes(TVarRec(u'\x1234')), ElementsAre(0x34, 0x12));
  // 1.0 is 3FF0000000000000 as an IEEE 754 double, written lowest byte first.
  EXPECT_THAT(StreamBytes(VarRecFromDouble(1.0)), ElementsAre(0, 0, 0, 0, 0, 0, 0xF0, 0x3F));
  EXPECT_EQ(StreamBytes(VarRecFromObject(nullptr)).size(), 8u);
  EXPECT_THROW(StreamBytes(TVarRec::FromText(K::vkShortString, "s")), EVarRec);
  try {
    StreamBytes(TVarRec::FromText(K::vkAnsiString, "a"));
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "AppendVarRecValueToStream: unsupported VType (11) encountered!");
  }
}

TEST(ConstArray, BuildCopyAndClear) {
  TConstArray array;
  AppendDoubleToConstArray(1.5, array);
  AppendStringToConstArray("x", array);
  AppendBooleanToConstArray(true, array);
  AppendIntegerToConstArray(3, array);
  AppendObjectToConstArray(nullptr, array);
  AppendVarRec(VarRecFromDouble(2.5), array);
  ASSERT_EQ(array.size(), 6u);
  EXPECT_EQ(array[4].VType(), K::vkObject);
  const TConstArray copy = CopyConstArray(array);
  ClearConstArray(array);
  EXPECT_TRUE(array.empty());
  ASSERT_EQ(copy.size(), 6u);  // the copy owns its values
  EXPECT_EQ(VarRecAsExtended(copy[0]), 1.5);
  EXPECT_EQ(VarRecAsString(copy[1]), "x");
  TVarRec r = CopyVarRec(copy[1]);
  // Finalizing leaves a usable value, the integer 0, and not a string without text.
  FinalizeVarRec(r);
  EXPECT_EQ(r.VType(), K::vkInteger);
  EXPECT_EQ(VarRecAsInteger(r), 0);
}

TEST(VarRecCompare, TheSortingComparisonIsAStrictWeakOrderingThatRefinesCompare) {
  // Doubles within each other's tolerance in a chain: 1 ≈ 1+6e-13 ≈ 1+1.2e-12, but 1 < 1+1.2e-12.
  const std::vector<TVarRec> values{
      VarRecFromDouble(1.0),  VarRecFromDouble(1.0 + 6e-13), VarRecFromDouble(1.0 + 1.2e-12),
      VarRecFromDouble(kNaN), VarRecFromDouble(-0.0),        VarRecFromDouble(0.0),
      VarRecFromInteger(1),   VarRecFromInteger(-1),         VarRecFromBoolean(true),
      VarRecFromString("b"),  VarRecFromString("a"),         VarRecFromObject(nullptr),
  };
  // Ties under the tolerance do not carry over: the neighbours in the chain are equal but its ends
  // are 1.2e-12 apart. std::sort requires a strict weak ordering, so sorting has to go through
  // CompareVarRecsForSort.
  EXPECT_FALSE(test::IsStrictWeakOrdering(values, CompareVarRecs));
  EXPECT_TRUE(test::IsStrictWeakOrdering(values, CompareVarRecsForSort));
  auto sorted = values;
  std::sort(sorted.begin(), sorted.end(),
            [](const TVarRec& a, const TVarRec& b) { return CompareVarRecsForSort(a, b) < 0; });
  // Refining means that no later element may come strictly before an earlier one under
  // CompareVarRecs. Ties may fall either way, hence the test for "not -1".
  for (std::size_t i = 0; i < sorted.size(); ++i)
    for (std::size_t j = i + 1; j < sorted.size(); ++j) EXPECT_NE(CompareVarRecs(sorted[j], sorted[i]), -1);
}

}  // namespace var_rec_utils_test
}  // namespace qvx
