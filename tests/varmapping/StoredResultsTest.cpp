// The table's entries applied to results as the kernel stores them: the
// canonical projects keep a value of its own in every shear-stress component
// of their interfaces, so each shear-stress contour type shows which component
// it reads, and the component count of its entry is the stored one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/SQLiteApi.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"
#include "tests/support/CanonicalDatabases.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;
using Registry = TSQLiteDataProvider_VariableMappingRegistry;

namespace stored_results_test {

struct TStoredResult {
  std::uint64_t ComponentSize = 0;
  std::vector<double> Values;
};

// The interface's shear stresses at the first step.
TStoredResult InterfaceShearStresses(const TCanonicalDatabase& ADatabase) {
  TSQLiteApi api;
  EXPECT_EQ(api.OpenDatabase(ADatabase.File, true), 0) << TSQLiteApi::LastErrorMessage();
  TDBId id = NullDBId;
  TStoredResult result;
  api.EnumerateStepMeshEntityResults(ADatabase.Project.Steps.at(0), [&](TDBId AId, std::uint64_t AComponentSize, TDBId,
                                                                        TDBId AEntity, TDBId AVariable, TDBId, TDBId) {
    if (AEntity == ADatabase.Project.InterfaceEntity && AVariable == ToDatabaseId(rvShearStress)) {
      id = AId;
      result.ComponentSize = AComponentSize;
    }
  });
  if (id == NullDBId) return result;
  result.Values = TValueGatherer<double>::CreateArray(api.CreateMeshEntityResultBLOB(id).get());
  return result;
}

struct TShearCase {
  std::string Name;
  const TCanonicalDatabase& (*Database)();
  bool Is3D;
  TContourType ContourType;
  TStructureType StructureType;
  int Component;  // the component of the stored value it must show
  friend void PrintTo(const TShearCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }
};

class ShearStress : public ::testing::TestWithParam<TShearCase> {};

}  // namespace stored_results_test

using namespace stored_results_test;

TEST_P(ShearStress, ShowsItsOwnComponentOfTheStoredValues) {
  const TShearCase& c = GetParam();
  const TStoredResult stored = InterfaceShearStresses(c.Database());
  ASSERT_FALSE(stored.Values.empty());
  const TMappedVariableArray entries = Registry::GetMappedVariablesFor(c.ContourType, c.StructureType, c.Is3D, 1);
  ASSERT_EQ(entries.size(), 1u);
  const TMappedVariable& entry = entries[0];
  EXPECT_EQ(entry.ResultVariable, rvShearStress);
  ASSERT_EQ(entry.ExpectedComponentSize, stored.ComponentSize);
  ASSERT_EQ(entry.Size, 1u);
  const std::size_t points = stored.Values.size() / stored.ComponentSize;
  for (std::size_t p = 0; p < points; ++p)
    EXPECT_EQ(stored.Values[p * stored.ComponentSize + entry.Offset], InterfaceShearStress(p, c.Component)) << p;
}

INSTANTIATE_TEST_SUITE_P(
    MappingTableOnStoredResults, ShearStress,
    ::testing::Values(TShearCase{"FirstOnInterfaceIn3D", TwoTetrahedraDatabase, true,
                                 TContourType::ctInterfaceShearStress, TStructureType::fsInterface, 0},
                      TShearCase{"SecondOnInterfaceIn3D", TwoTetrahedraDatabase, true,
                                 TContourType::ctInterfaceShearStress2, TStructureType::fsInterface, 1},
                      TShearCase{"FirstOnInterfaceIn2D", TriangleStripDatabase, false,
                                 TContourType::ctInterfaceShearStress, TStructureType::fsInterface, 0}),
    [](const auto& AInfo) { return AInfo.param.Name; });
