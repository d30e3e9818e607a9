/*
 * Pins the text forms of stored values and the registry that maps file extensions to storage
 * classes. Tables of inputs run through static functions of THierarchicStorage. The readers that
 * take a default return it for input they refuse, so the tables use a default that no accepted row
 * yields, or try both where a type has just two values. The registry tests share one list of back
 * ends and count on exactly three being in it, so a test that registers a class must leave that
 * list as it was.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "storage/HierarchicStorage.h"
#include "tests/storage/StorageTestSupport.h"

namespace qvx {
namespace text_forms_test {

using S = THierarchicStorage;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The exponent of the leading digit picks the layout: the rows from -4 to 16 are written as plain
// digits, those outside as a mantissa and an E with neither plus sign nor padding zeros. Negative
// zero keeps its sign.
TEST(StorageTextFormsTest, DoubleToStorageStringGoldenTexts) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.1, "1.1"},  // the shortest text that reads back, not 1.1000000000000001
      {0.1, "0.1"},
      {1.5, "1.5"},
      {-2.5, "-2.5"},
      {100, "100"},
      {0.25, "0.25"},
      {0.0001, "0.0001"},    // exponent -4: still fixed
      {0.000015, "1.5E-5"},  // exponent -5: scientific
      {0.00001, "1E-5"},
      {1e16, "10000000000000000"},  // exponent 16: still fixed
      {1e17, "1E17"},
      {1e20, "1E20"},
      {123456789012345678.0, "1.2345678901234568E17"},
      {1.0 / 3.0, "0.3333333333333333"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
      {std::numeric_limits<double>::denorm_min(), "5E-324"},
      {-1e-300, "-1E-300"},
      {kNaN, "NAN"},
      {kInf, "INF"},
      {-kInf, "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(S::DoubleToStorageString(c.value), c.text) << c.text;
}

TEST(StorageTextFormsTest, EveryDoubleReadsBackBitForBit) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(42);
  for (int i = 0; i < 20000; ++i) {
    // Random bits rather than random numbers spread the values over all exponents, both signs and
    // the subnormals.
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    // With NaN as the default, a text the reader refuses cannot pass for the finite value that was
    // written.
    const double back = S::StorageStringToDouble(S::DoubleToStorageString(value), kNaN);
    // Comparing bits tells -0 from 0, which compare equal as doubles.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value))
        << S::DoubleToStorageString(value);
  }
}

TEST(StorageTextFormsTest, StorageStringToDoubleIsStrict) {
  // No row holds the text -999, so getting it back means the text was refused. Too small a number
  // is accepted as 0 (1e-400), while one too large (1e400) gives the default.
  const double d = -999;
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {" 2.5 ", 2.5}, {"5.", 5.0},  {".5", 0.5}, {"+1e3", 1000},  {"-1E-3", -0.001}, {"1e+2", 100}, {"0", 0},
      {"1e-400", 0},  {"", d},      {"   ", d},  {"2,5", d},      {"2.5x", d},       {"1e", d},     {"1e+", d},
      {".", d},       {"nan", d},   {"+INF", d}, {"Infinity", d}, {"0x10", d},       {"1 2", d},    {"-NAN", d},
      {"INF5", d},    {"1e400", d}, {"--1", d},  {"1.2.3", d},    {"e5", d},
  };
  for (const auto& c : cases) EXPECT_EQ(S::StorageStringToDouble(c.text, d), c.expected) << '"' << c.text << '"';
  EXPECT_TRUE(std::signbit(S::StorageStringToDouble("-0", d)));
  // The texts the writer gives NaN and the infinities read back as those values.
  EXPECT_TRUE(std::isnan(S::StorageStringToDouble(" NAN ", d)));
  EXPECT_EQ(S::StorageStringToDouble("INF", d), kInf);
  EXPECT_EQ(S::StorageStringToDouble("-INF", d), -kInf);
}

// Y and T mean true, N and F false, in either case and whatever follows, so "nonsense" is false
// even when the default is true. Digits, other letters, an empty text and a leading space give the
// default.
TEST(StorageTextFormsTest, BooleansReadByTheirFirstLetter) {
  const struct {
    const char* text;
    bool ifDefaultFalse;
    bool ifDefaultTrue;
  } cases[] = {
      {"yes", true, true},    {"Y", true, true},       {"true", true, true},   {"T", true, true},
      {"no", false, false},   {"false", false, false}, {"F", false, false},    {"nonsense", false, false},
      {"1", false, true},     {"0", false, true},      {"maybe", false, true}, {"", false, true},
      {" true", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S::StringAsBoolean(c.text, false), c.ifDefaultFalse) << c.text;
    EXPECT_EQ(S::StringAsBoolean(c.text, true), c.ifDefaultTrue) << c.text;
  }
  EXPECT_EQ(S::BooleanAsString(true), "true");
  EXPECT_EQ(S::BooleanAsString(false), "false");
}

TEST(StorageTextFormsTest, DoubleReadAsIntegerFollowsTheRoundingRule) {
  // Differs from every accepted result. Fractions such as 2.5 give the default, but 1e-17 is near
  // enough to a whole number to become 0. 1e19 and -9.3e18 lie outside the 64-bit range, which
  // ends near 9.22e18 on either side.
  const std::int64_t d = -7;
  const struct {
    double value;
    std::int64_t expected;
  } cases[] = {
      {2.0, 2},    {2.5, d},     {1e-17, 0},
      {-1e-17, 0}, {-3.0, -3},   {1e15, 1000000000000000},
      {1e19, d},   {-9.3e18, d}, {kNaN, d},
      {kInf, d},   {0.5, d},     {9007199254740993.0, 9007199254740992},  // beyond 2^53 every double is whole
  };
  for (const auto& c : cases) EXPECT_EQ(S::RoundedDoubleToInt64(c.value, d), c.expected) << c.value;
}

TEST(StorageTextFormsTest, NormalizedNamedValueNameTrimsAndLowers) {
  EXPECT_EQ(S::NormalizedNamedValueName("  Width \t"), "width");
  EXPECT_EQ(S::NormalizedNamedValueName("WIDTH"), "width");
  EXPECT_EQ(S::NormalizedNamedValueName("   "), "");
  EXPECT_EQ(S::NormalizedNamedValueName("Größe"), "größe");  // only ASCII letters fold
}

// --- Registry ---------------------------------------------------------------------

TEST(StorageRegistryTest, BackEndsAreRegisteredInUnitOrder) {
  std::vector<std::string> extensions;
  THierarchicStorageRegistry::GetAllStorageExtensions(extensions);
  EXPECT_EQ(extensions, (std::vector<std::string>{".xml", ".qvxml", ".json"}));
  EXPECT_EQ(THierarchicStorageRegistry::Count(), 3);
  // Indexes start at 0 and follow the order of the extensions above, so 1 is the class of ".qvxml"
  // and 3 is the first index out of range.
  EXPECT_EQ(THierarchicStorageRegistry::GetStorageClass(1), &THSQvxBinaryXML::StaticClassType());
  EXPECT_THROW(THierarchicStorageRegistry::GetStorageClass(3), EArgumentOutOfRangeException);
}

TEST(StorageRegistryTest, ExtensionsResolveFromCompoundNames) {
  const TStorageClass xml = &THSNativeXML::StaticClassType();
  const TStorageClass json = &THSJSON::StaticClassType();
  // The part after the last dot decides, or the whole text if it has no dot; case and outer spaces
  // do not count. So "a.b.json" finds JSON, while "xml." ends in an empty extension and finds
  // nothing.
  const struct {
    const char* text;
    TStorageClass expected;
  } cases[] = {
      {".xml", xml},
      {"xml", xml},
      {"XML", xml},
      {"settings.XML", xml},
      {".settings.xml", xml},
      {" .json ", json},
      {"a.b.json", json},
      {".", nullptr},
      {"", nullptr},
      {".txt", nullptr},
      {"settings.ini", nullptr},
      {"xml.", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(THierarchicStorageRegistry::GetStorageByExtension(c.text), c.expected) << '"' << c.text << '"';
}

TEST(StorageRegistryTest, ASecondClassOfAnExtensionIsRefusedAndChangesNothing) {
  // Static because a local class may not use automatic variables of the function around it, and
  // Create below needs this one.
  static const THierarchicStorageClassOf<THSJSON> other("TOtherXml", nullptr);
  // A class whose extension collides with the registered XML back end.
  struct TCollidingClass final : THierarchicStorageClass {
    using THierarchicStorageClass::THierarchicStorageClass;
    std::unique_ptr<THierarchicStorage> Create(const std::string& n, THierarchicStorage* p) const override {
      return other.Create(n, p);
    }
    std::string DefaultExtension() const override { return ".xml"; }
  };
  // Static, so the lambda can name it without a capture and its address outlives the test.
  static const TCollidingClass colliding("TCollidingXml", nullptr);
  const auto message = storage_test::RaisedMessage([] { THierarchicStorageRegistry::RegisterStorage(&colliding); });
  // The class already registered is named first, the newcomer second.
  EXPECT_EQ(message,
            "Cannot register two classes with the same extension \".xml\". The classes are: THSNativeXML and "
            "TCollidingXml");
  EXPECT_EQ(THierarchicStorageRegistry::Count(), 3);
}

}  // namespace text_forms_test
}  // namespace qvx
