// The table of a cross-section curves chart: one row per distinct point of the
// steps' paths (near-equal points share it), one value column per step with
// NaN where a step misses the point, rows by distance, the columns with their
// titles and units, and the faults of its making.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/curves/paths/CsCurvesGraphState.h"
#include "features/curves/paths/TableDataCSCurves.h"
#include "model/GenInfo.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/CsCurveFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelInfoFixtures.h"

namespace qvx {
namespace cs_curves_table_test {

using test::MessageOf;

TCrossSectionCurvePoint At(double AX, double ADistance, double AValue) {
  return {{AX, 0, 0}, 10 * ADistance, ADistance, AValue};
}

// The groups of one step: one group with the given segments.
std::vector<TCrossSectionCurveSegmentGroup> Step(std::vector<TCrossSectionCurveSegment> ASegments) {
  std::vector<TCrossSectionCurveSegmentGroup> step;
  step.emplace_back(TVector4d{0, 0, 1, 0}).FSegments = std::move(ASegments);
  return step;
}

std::vector<std::string> Headers(const TTabelDataModel& AData) {
  std::vector<std::string> headers;
  const TColumnList& columns = AData.TableManager(0)->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) headers.push_back(columns[i]->Header());
  return headers;
}

const TCrossSectionCurvesTableRowData& Row(const TTabelDataModel& AData, int AIndex) {
  return *static_cast<const TCrossSectionCurvesTableRowData*>(AData.RowList(0).Items(AIndex));
}

TEST(CsCurvesTable, StepsSharingAPointGiveOneRowAndTheRowsGoByDistance) {
  TCrossSectionCurvesData data;
  data.StepNames = {"first", "second"};
  // Step 0 passes A and B, step 1 B (a hair apart, across a cell of the position grid) and C; both deliver
  // their points against the order of distance, and step 0 meets B twice (the later value holds). Step 1 meets C
  // again without a value (a path whose element does not show the result): C keeps its value.
  const double nan = std::nan("");
  data.CrossSectionGeometries.push_back(Step({{At(1, 1, 10), At(0, 0, 5)}, {At(1, 1, 11)}}));
  data.CrossSectionGeometries.push_back(Step({{At(2, 2, 30), At(1 + 5e-11, 1, 21)}, {At(2, 2, nan)}}));
  auto table = TTabelDataModel::Create<TTableDataCSCurves>(nullptr, &data);
  EXPECT_EQ(table->TableManager(0)->Caption(), "Curve (cross section)");
  ASSERT_EQ(table->RowList(0).Count(), 3);
  struct TExpected {
    double X;
    std::vector<double> Values;
  };
  const TExpected expected[] = {{0, {5, nan}}, {1, {11, 21}}, {2, {nan, 30}}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TCrossSectionCurvesTableRowData& row = Row(*table, i);
    EXPECT_EQ(row.Id, i);
    EXPECT_EQ(row.Point.FPosition.X, expected[i].X);  // the first point met at the position
    ASSERT_EQ(row.Values.size(), 2u);
    for (std::size_t s = 0; s < 2; ++s) {
      if (std::isnan(expected[i].Values[s])) EXPECT_TRUE(std::isnan(row.Values[s]));
      else EXPECT_EQ(row.Values[s], expected[i].Values[s]);
    }
  }
  // The cells: the row number, distance, angle, coordinates and each step's value.
  const TColumnList& columns = table->TableManager(0)->ColumnList();
  ASSERT_EQ(columns.Count(), 8);
  EXPECT_EQ(columns[0]->GetAsString(0), "0");
  EXPECT_EQ(columns[0]->GetAsString(2), "2");
  EXPECT_EQ(columns[1]->GetAsDouble(1), 1.0);
  EXPECT_EQ(columns[2]->GetAsDouble(1), 10.0);
  EXPECT_EQ(columns[3]->GetAsDouble(2), 2.0);
  EXPECT_EQ(columns[4]->GetAsDouble(2), 0.0);
  EXPECT_EQ(columns[6]->GetAsDouble(1), 11.0);
  EXPECT_EQ(columns[7]->GetAsDouble(1), 21.0);
  EXPECT_TRUE(std::isnan(columns[6]->GetAsDouble(2)));
}

TEST(CsCurvesTable, PointsWithinTheToleranceShareARowOnEverySideOfTheGrid) {
  // Pairs 1e-10 apart at most, around multiples of the tolerance and far from them; a pair just beyond stays two.
  struct TCase {
    double X1, X2;
    int Rows;
  };
  const TCase cases[] = {{2e-10 - 1e-11, 2e-10 + 1e-11, 1},
                         {1e-10, 1.99e-10, 1},
                         {-3e-11, 3e-11, 1},
                         {5.0, 5.0 + 9e-11, 1},
                         {0.0, 1.2e-10, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.X2);
    const TCrossSectionCurveData steps{Step({{{{c.X1, 7, -2}, 0, 0, 1}, {{c.X2, 7, -2}, 0, 0, 2}}})};
    const TCsCurvePointDictionary dictionary = CreatePointDictionary(steps);
    EXPECT_EQ(dictionary.Count(), c.Rows);
  }
}

TEST(CsCurvesTable, ColumnsAreThePointTheLineVariablesAndTheStepsWithLiteralCodes) {
  InitializeGlobalDataModelTexts();
  TCrossSectionCurvesData data;
  auto empty = TTabelDataModel::Create<TTableDataCSCurves>(nullptr, &data);
  const std::vector<std::string> lineVariables{"Point",        "Length",       "Angle",
                                               "X coordinate", "Y coordinate", "Z coordinate"};
  EXPECT_EQ(Headers(*empty), lineVariables);
  EXPECT_EQ(empty->RowList(0).Count(), 0);

  test::TStepTablesProject f;
  const TGenInfo& info = *f.Project.GetDataModel()->GenInfo();
  data.StepNames = {"Phase_1 step^2", "Phase 2"};
  data.CrossSectionGeometries.resize(2);
  data.FContourType = TContourType::ctUtot;
  auto table = TTabelDataModel::Create<TTableDataCSCurves>(&f.Project, &data);
  std::vector<std::string> headers = lineVariables;
  headers.push_back("Phase\\_1 step\\^2");
  headers.push_back("Phase 2");
  EXPECT_EQ(Headers(*table), headers);
  const TColumnList& columns = table->TableManager(0)->ColumnList();
  const std::string length = info.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance);
  EXPECT_EQ(columns[0]->DataUnit(), "");
  EXPECT_EQ(columns[1]->DataUnit(), TrimColumnUnit(length));
  EXPECT_EQ(columns[2]->DataUnit(), TrimColumnUnit(info.QuantityTypeToString(TQuantityType_DataModel::qtdmAngle)));
  EXPECT_EQ(columns[5]->DataUnit(), TrimColumnUnit(length));
  EXPECT_EQ(columns[6]->DataUnit(),
            TrimColumnUnit(info.QuantityTypeToString(ContourTypeQuantityKinds()[TContourType::ctUtot])));
}

TEST(CsCurvesTable, NoCurvesDataIsRefusedAndADamagedDistanceGoesLast) {
  EXPECT_EQ(MessageOf([] { TTabelDataModel::Create<TTableDataCSCurves>(nullptr, nullptr); }),
            "Fatal error: tried to assign an unassigned object to TAssignedObject");
  TCrossSectionCurvesData data;
  data.StepNames = {"one"};
  data.CrossSectionGeometries.push_back(Step({{At(3, std::nan(""), 1), At(1, 1, 2), At(0, 0, 3)}}));
  auto table = TTabelDataModel::Create<TTableDataCSCurves>(nullptr, &data);
  ASSERT_EQ(table->RowList(0).Count(), 3);
  EXPECT_EQ(Row(*table, 0).Point.FPosition.X, 0);
  EXPECT_EQ(Row(*table, 1).Point.FPosition.X, 1);
  EXPECT_EQ(Row(*table, 2).Point.FPosition.X, 3);
}

}  // namespace cs_curves_table_test
}  // namespace qvx
