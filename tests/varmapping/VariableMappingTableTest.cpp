// The lookups of a mapping table, on a small table built here: which entries a
// requested component count lets through, the fallback for one component, keys
// that exist in one dimension only, the searches by result variable, and what
// the table refuses to hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"
#include "tests/support/MappedVariables.h"
#include "runtime/Exceptions.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;

namespace variable_mapping_table_test {

using enum TMappedVariableOperation;

// [length, copy] of a vector; a lone copy of three components; two variables;
// a 2D-only and a 3D-only key; one contour type reading another variable on
// another structure type.
const std::vector<TMappingRow> SmallRows{
    {TContourType::ctUtot, TStructureType::fsSoil, 3, LengthOf(rvDisplacement, 3)},
    {TContourType::ctXYZ, TStructureType::fsPointLoad, 3, CopyOf(rvCoordinates, 3, 0, 3)},
    {TContourType::ctUtot, TStructureType::fsSoil, 3, CopyOf(rvDisplacement, 3, 0, 3)},
    {TContourType::ctPointLoadApplied, TStructureType::fsPointLoad, 3, CopyOf(rvAppliedPointLoad, 3, 0, 3)},
    {TContourType::ctPointLoadApplied, TStructureType::fsPointLoad, 3, CopyOf(rvPrescribedStaticPointLoad, 3, 0, 3)},
    {TContourType::ct2DAnchorForce, TStructureType::fsFixedAnchor, 2, CopyOf(rvAnchorForces, 1, 0, 1)},
    {TContourType::ctUz, TStructureType::fsSoil, 3, CopyOf(rvDisplacement, 1, 2, 3)},
    {TContourType::ctUtot, TStructureType::fsPlate, 3, CopyOf(rvDisplacement, 3, 0, 3)},
    {TContourType::ctUtot, TStructureType::fsWell, 3, CopyOf(rvPhaseDisplacement, 3, 0, 3)},
};

// Each case holds a name, the key (contour type, structure type, 3D or not), the requested
// component count and the entries expected back in order. Empty braces in the count's place ask
// for no particular count, and empty braces at the end expect no entries.
std::vector<TMappedVariablesCase> LookupCases() {
  const auto soil = TStructureType::fsSoil;
  const auto load = TStructureType::fsPointLoad;
  // A count of 1 gives the length of ctUtot, a count of 3 its copy, and no count gives the copy
  // alone. The fallback exists for 1 only: ctXYZ has just a copy of three components and still
  // returns it for 1, but returns nothing for 2. When two variables share a key, the fallback
  // yields the first one stored, not both.
  return {
      {"VectorWithoutCount", TContourType::ctUtot, soil, true, {}, {CopyOf(rvDisplacement, 3, 0, 3)}},
      {"VectorForOne", TContourType::ctUtot, soil, true, 1, {LengthOf(rvDisplacement, 3)}},
      {"VectorForThree", TContourType::ctUtot, soil, true, 3, {CopyOf(rvDisplacement, 3, 0, 3)}},
      {"VectorForTwo", TContourType::ctUtot, soil, true, 2, {}},
      {"VectorForNegative", TContourType::ctUtot, soil, true, -1, {}},
      {"VectorIn2D", TContourType::ctUtot, soil, false, {}, {}},
      {"LoneCopyFallsBackForOne", TContourType::ctXYZ, load, true, 1, {CopyOf(rvCoordinates, 3, 0, 3)}},
      {"LoneCopyForTwo", TContourType::ctXYZ, load, true, 2, {}},
      {"TwoVariablesInOrder",
       TContourType::ctPointLoadApplied,
       load,
       true,
       {},
       {CopyOf(rvAppliedPointLoad, 3, 0, 3), CopyOf(rvPrescribedStaticPointLoad, 3, 0, 3)}},
      {"TwoVariablesFallBackToTheFirst",
       TContourType::ctPointLoadApplied,
       load,
       true,
       1,
       {CopyOf(rvAppliedPointLoad, 3, 0, 3)}},
      {"UnknownKey", TContourType::ctUx, soil, true, {}, {}},
      {"UnknownKeyForOne", TContourType::ctUx, soil, true, 1, {}},
  };
}

class TableLookup : public ::testing::TestWithParam<TMappedVariablesCase> {};

}  // namespace variable_mapping_table_test

using namespace variable_mapping_table_test;

// The two ctUtot rows on soil are separated in SmallRows by a row of another key, so a correct
// answer also shows that entries are gathered by key and not by neighbouring position. The
// comparison is between vectors, so the order of the entries counts too.
TEST_P(TableLookup, GivesTheEntriesThatPassTheRequestedCount) {
  const TVariableMappingTable table(SmallRows);
  const TMappedVariablesCase& c = GetParam();
  EXPECT_EQ(AsVector(table.GetMappedVariablesFor(c.ContourType, c.StructureType, c.Is3D, c.Count)), c.Expected);
}

// The case's name becomes part of the test's name, so it must be unique within LookupCases and
// hold only letters, digits and underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(VariableMappingTable, TableLookup, ::testing::ValuesIn(LookupCases()),
                         [](const auto& AInfo) { return AInfo.param.Name; });

TEST(VariableMappingTable, ResultVariableIsTheOneAllEntriesShare) {
  const TVariableMappingTable table(SmallRows);
  // Soil has two 3D entries for ctUtot, the length and the copy, and both read rvDisplacement, so
  // there is one answer.
  EXPECT_EQ(table.GetResultVariableFor(TContourType::ctUtot, TStructureType::fsSoil, true), rvDisplacement);
  // rvNone has two meanings here: the entries of the key disagree, as for the applied and
  // prescribed loads, or the key has no entries at all, as for ctUtot in 2D on the next line. A
  // caller can't tell these apart from the result.
  EXPECT_EQ(table.GetResultVariableFor(TContourType::ctPointLoadApplied, TStructureType::fsPointLoad, true), rvNone);
  EXPECT_EQ(table.GetResultVariableFor(TContourType::ctUtot, TStructureType::fsSoil, false), rvNone);
}

TEST(VariableMappingTable, KeyOfEitherDimensionCountsAsMapped) {
  const TVariableMappingTable table(SmallRows);
  // This overload takes no dimension. The anchor force has only a 2D row and ctUz only a 3D row,
  // and either is enough.
  EXPECT_TRUE(table.HasMappedVariableFor(TContourType::ct2DAnchorForce, TStructureType::fsFixedAnchor));
  EXPECT_TRUE(table.HasMappedVariableFor(TContourType::ctUz, TStructureType::fsSoil));
  // Both halves of the key must meet in one row: plates do occur in the table, but only with
  // ctUtot.
  EXPECT_FALSE(table.HasMappedVariableFor(TContourType::ct2DAnchorForce, TStructureType::fsPlate));
  // A default-constructed table holds no rows and can still be queried.
  EXPECT_FALSE(TVariableMappingTable().HasMappedVariableFor(TContourType::ctUz, TStructureType::fsSoil));
}

TEST(VariableMappingTable, SearchesByResultVariable) {
  const TVariableMappingTable table(SmallRows);
  std::vector<TContourType> displacement = table.GetMappedContourTypesFor(rvDisplacement);
  // Sorting makes the check independent of the order in which the table returns its contour types.
  // The expected list must therefore follow the enum's values, with ctUz before ctUtot. ctUtot
  // reads rvDisplacement in three rows but may appear only once.
  std::sort(displacement.begin(), displacement.end());
  EXPECT_EQ(displacement, (std::vector<TContourType>{TContourType::ctUz, TContourType::ctUtot}));
  // rvNone matches no entry, so it can't be used to ask for unmapped contour types; rvVelocity is
  // a real variable that no row reads.
  EXPECT_TRUE(table.GetMappedContourTypesFor(rvNone).empty());
  EXPECT_TRUE(table.GetMappedContourTypesFor(rvVelocity).empty());
  // ctUtot reads rvDisplacement elsewhere and has a key on wells: enough, whatever it reads there.
  EXPECT_TRUE(table.HasMappedVariableFor(rvDisplacement, TStructureType::fsWell));
  // Plates have a ctUtot row that reads rvDisplacement itself, the direct case. Fixed anchors have
  // only ct2DAnchorForce, which never reads it, so the next check is false.
  EXPECT_TRUE(table.HasMappedVariableFor(rvDisplacement, TStructureType::fsPlate));
  EXPECT_FALSE(table.HasMappedVariableFor(rvDisplacement, TStructureType::fsFixedAnchor));
  EXPECT_FALSE(table.HasMappedVariableFor(rvAnchorForces, TStructureType::fsPlate));
}

// SmallRows has nine rows but seven keys, since ctUtot on soil and ctPointLoadApplied on point
// loads have two entries each. The callback must run seven times, not nine.
TEST(VariableMappingTable, EnumeratesEveryKeyOnce) {
  const TVariableMappingTable table(SmallRows);
  std::vector<std::tuple<TContourType, TStructureType, std::int32_t>> visited;
  table.EnumerateMappings([&](TContourType AContourType, TStructureType AStructureType, std::int32_t ADimension) {
    visited.emplace_back(AContourType, AStructureType, ADimension);
  });
  std::set<std::tuple<TContourType, TStructureType, std::int32_t>> keys;
  for (const TMappingRow& row : SmallRows) keys.emplace(row.ContourType, row.StructureType, row.Dimension);
  // The size is compared before the sets, because turning the visits into a set would hide a key
  // that was visited twice.
  EXPECT_EQ(visited.size(), keys.size());
  EXPECT_EQ(std::set(visited.begin(), visited.end()), keys);
}

TEST(VariableMappingTable, RefusesAFifthEntryAndOtherDimensions) {
  // Five identical rows under one key: equal entries aren't merged, so they use up the limit of
  // four just as different ones would. After pop_back the same four rows are accepted and counted
  // as 4.
  std::vector<TMappingRow> rows(5, {TContourType::ctUx, TStructureType::fsSoil, 3, CopyOf(rvDisplacement, 1, 0, 3)});
  EXPECT_THROW(TVariableMappingTable{rows}, EArgumentException);
  rows.pop_back();
  EXPECT_EQ(TVariableMappingTable(rows).EntryCount(), 4u);
  // Only 2 and 3 are dimensions. The value 258 is 256 + 2, so it would pass for 2D if it were
  // narrowed to one byte before the check.
  for (const std::int32_t dimension : {0, 1, 4, 258})
    EXPECT_THROW(TVariableMappingTable(std::vector<TMappingRow>{
                     {TContourType::ctUx, TStructureType::fsSoil, dimension, CopyOf(rvDisplacement, 1, 0, 3)}}),
                 EArgumentException)
        << dimension;
}
