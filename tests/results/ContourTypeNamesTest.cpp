// The names contour types print under, declared at start by the result units.
#include "results/ContourTypeNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/ConvenientEnum.h"
#include "runtime/AsciiText.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace contour_type_names_test {

using Names = TConvenientEnum<TContourType>;

TContourType CT(int AValue) { return static_cast<TContourType>(AValue); }

TEST(ContourTypeNames, EveryNamedValueHasAUniqueNameOfItsOwn) {
  const auto rows = ContourTypeNameRows();
  ASSERT_EQ(rows.size(), 747u);
  // Names are compared in lower case because reading a name ignores case: two names that differ in
  // case alone could not be told apart.
  std::set<std::string> folded;
  std::vector<int> unused;
  for (const TContourTypeNameRow& row : rows) {
    SCOPED_TRACE(std::string(row.Name));
    EXPECT_TRUE(row.Name.starts_with("ct"));
    EXPECT_TRUE(folded.insert(AsciiLowerCase(row.Name)).second) << "the name is not unique";
    if (row.Name.starts_with("ctUnused")) {
      unused.push_back(static_cast<int>(row.ContourType));
      // The number in the name has to be the value itself, so 174 must be called ctUnused174.
      EXPECT_EQ(row.Name, "ctUnused" + std::to_string(static_cast<int>(row.ContourType)));
    }
  }
  // The vectors are compared element by element, so the rows must also list these values in
  // ascending order.
  EXPECT_EQ(unused, (std::vector<int>{174, 175, 176, 177, 253, 254, 255, 256, 257, 258, 259, 260, 261, 296, 298, 310,
                                      321, 322}));
  // The declared values, in ascending order: every contour type but seven.
  std::vector<int> declared;
  for (const TContourType value : Names::Enumerate()) declared.push_back(static_cast<int>(value));
  ASSERT_EQ(declared.size(), 747u);
  // The binary search below finds a value reliably only in a sorted list.
  EXPECT_TRUE(std::is_sorted(declared.begin(), declared.end()));
  std::vector<int> unnamed;
  for (int value = 0; value < static_cast<int>(ContourTypeCount); ++value)
    if (!std::binary_search(declared.begin(), declared.end(), value)) unnamed.push_back(value);
  EXPECT_EQ(unnamed, (std::vector<int>{660, 661, 662, 663, 740, 741, 753}));
}

TEST(ContourTypeNames, NamesPrintAndReadBackWithoutRegardToCase) {
  const struct {
    int Value;
    const char* Name;
  } cases[] = {
      {4, "ctUx"},
      {174, "ctUnused174"},
      {264, "ctPointLoad"},
      {672, "ctLineLoadApplied"},
      {680, "ctPointLoadPrescribed"},
      {688, "ctPointLoadApplied"},
      {573, "ctRBFX"},  // the identifier table writes ctRBFx
      {752, "ct2DEmbeddedPileRowM_EnvelopeMax"},
  };
  // Printing gives the declared spelling, reading accepts other cases: 573 prints as ctRBFX, and
  // ctrbfx and CTRBFX both read back as 573.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Names::EnumToString(CT(c.Value)), c.Name);
    EXPECT_EQ(Names::StringToEnum(c.Name), CT(c.Value));
    EXPECT_EQ(Names::StringToEnum(AsciiLowerCase(c.Name)), CT(c.Value));
    EXPECT_EQ(Names::StringToEnum(AsciiUpperCase(c.Name)), CT(c.Value));
  }
}

// The identifiers of the unnamed values are no names; values beyond the
// enumeration have none either.
TEST(ContourTypeNames, ValuesWithoutANamePrintAsUnknown) {
  // Printing a value without a name gives a placeholder, whereas reading an unknown name raises an
  // error. 800 stands for the values past the end of the enumeration.
  for (const int value : {660, 661, 662, 663, 740, 741, 753, 800})
    EXPECT_EQ(Names::EnumToString(CT(value)), "(unknown)");
  EXPECT_EQ(test::MessageOf([] { Names::StringToEnum("ctTSBond"); }), "Unknown identifier: ctTSBond");
  // The identifier of the shared load family names no contour type here.
  EXPECT_EQ(test::MessageOf([] { Names::StringToEnum("ctF"); }), "Unknown identifier: ctF");
  // The second argument adds the list of possible names to the message. The list follows the
  // values, so it ends with the name of 752, because 753 has none.
  const std::string verbose = test::MessageOf([] { Names::StringToEnum("ctTSBond", true); });
  EXPECT_TRUE(verbose.starts_with("Unknown identifier: ctTSBond. Possible values are: ctUndefined, ctX, ctY, "));
  EXPECT_TRUE(verbose.ends_with(", ct2DEmbeddedPileRowM_EnvelopeMax."));
  // The rejected name stands at the start of the message followed by a full stop. With the comma
  // the search would find it only as an entry of the list.
  EXPECT_EQ(verbose.find("ctTSBond,"), std::string::npos);
}

}  // namespace contour_type_names_test
}  // namespace qvx
