/*
 * Pins the mapping from contour types to the result groups they need, for single types, for
 * several together and over the whole range of ordinals. Sets are compared whole, so a surplus
 * group fails a test just as a missing one does.
 */
#include "model/datamodel/ResultGroups.h"

#include <gtest/gtest.h>

#include "tests/support/MessageOf.h"

namespace qvx {
namespace result_groups_test {

TResultGroupSet Groups(std::initializer_list<int> AGroups) {
  TResultGroupSet set;
  for (const int g : AGroups) set.Include(static_cast<TResultGroup>(g));
  return set;
}

TEST(ResultGroups, ContourTypesNeedTheirGroupsAndTheUnionOfSeveral) {
  using enum TContourType;
  struct TCase {
    std::initializer_list<TContourType> Types;
    TResultGroupSet Expected;
  };
  // With several types, shared groups appear once: ctUx brings 1 and ctdUx adds 11. Geometry such
  // as ctX needs no group, and neither does an empty list.
  const TCase cases[] = {
      {{ctUx}, Groups({1})},
      {{ctEpsxx}, Groups({1, 3})},
      {{ctSigxxT}, Groups({6, 17, 27, 28})},
      {{ctX}, {}},
      {{ctUx, ctdUx}, Groups({1, 11})},
      {{ctPSteady, ctPActive}, Groups({17, 27, 28})},
      {{ctHydraulicGradienty}, Groups({38})},
      {{}, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ContourTypesToResultGroups(c.Types), c.Expected);
}

TEST(ResultGroups, EveryContourTypeAnswersAndTheTableUsesTheGroupsItNames) {
  // Over all contour types the table names the groups 1 to 38 except 7, 9 and 19.
  TResultGroupSet all;
  // Asking for each ordinal also shows that none below ContourTypeCount raises the error tested
  // next.
  for (std::size_t ordinal = 0; ordinal < ContourTypeCount; ++ordinal)
    all |= ContourTypeToResultGroups(static_cast<TContourType>(ordinal));
  TResultGroupSet expected;
  for (int g = 1; g <= 38; ++g)
    if (g != 7 && g != 9 && g != 19) expected.Include(static_cast<TResultGroup>(g));
  EXPECT_EQ(all, expected);
}

TEST(ResultGroups, AnOrdinalBeyondTheContourTypesRaises) {
  EXPECT_EQ(test::MessageOf([] { ContourTypeToResultGroups(static_cast<TContourType>(754)); }),
            "CreateContourList: Unsupported Type: 754");
}

}  // namespace result_groups_test
}  // namespace qvx
