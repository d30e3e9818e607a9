// The tables of the calculation's course: the iterations of the loaded step,
// every calculated step in seven tables and the last step of each phase, over
// the phases of the step tables' project in 3D and in 2D.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/tables/TableDataStepInfo.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "model/GenInfo.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ModelInfoFixtures.h"

namespace qvx::test {
namespace step_info_tables_test {

// Compares the step, step result and phase result tables with the records of a project that has
// calculated phases. Each test prepares the project, including its type and any stored values,
// before it creates the table, because columns and rows are expected to follow from them. Cells
// are checked as displayed text, as plain numbers and through their units. Some tests also destroy
// the table and read the records again, since rows refer to data that belongs to the project.
// Tables without any source data must simply be empty.
std::vector<std::string> Headers(const TTabelDataModel& AData, int ATable) {
  std::vector<std::string> headers;
  const TColumnList& columns = AData.TableManager(ATable)->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) headers.push_back(columns[i]->Header());
  return headers;
}

// The order of the arguments is table, column, row: Cell(data, 0, 2, 3) is the third column of the
// fourth row.
std::string Cell(const TTabelDataModel& AData, int ATable, int AColumn, int ARow) {
  return AData.TableManager(ATable)->ColumnList()[AColumn]->GetAsString(ARow);
}

TEST(StepInfoTable, TheIterationsAreNumberedFromOneInTheirRecords) {
  TStepTablesProject f;
  auto data = TTabelDataModel::Create<TTableDataStepInfo>(&f.Project);
  EXPECT_EQ(data->TableManager(0)->Caption(), "Step info");
  // "Plastic" and "Inacc." occur more than once, so a header does not identify a column here. The
  // checks below go by position.
  EXPECT_EQ(Headers(*data, 0), (std::vector<std::string>{"Iter.", "Global error", "Plastic", "Plastic cap +", "Inacc.",
                                                         "Plastic", "Inacc.", "Apex &", "Inacc."}));
  const TColumnList& columns = data->TableManager(0)->ColumnList();
  EXPECT_EQ(columns[0]->DataUnit(), "No.");
  // A single space, not an empty string: the comparison is exact.
  EXPECT_EQ(columns[1]->DataUnit(), " ");
  // The unit line completes the header: "Plastic cap +" above "Hard. points".
  EXPECT_EQ(columns[3]->DataUnit(), "Hard. points");
  ASSERT_EQ(data->RowList(0).Count(), 3);
  // The numbers start at one while the rows start at zero, so row 2 shows "3".
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Cell(*data, 0, 0, row), std::to_string(row + 1));
  EXPECT_EQ(Cell(*data, 0, 2, 2), "30");
  // The stored number and its text are checked separately: 0.25 is exact, and "0.250" shows the
  // three decimals of the format.
  EXPECT_DOUBLE_EQ(columns[1]->GetAsDouble(1), 0.25);
  EXPECT_EQ(Cell(*data, 0, 1, 1), LocalizedNumbers("0.250"));
  // The records carry the numbers and outlive the table.
  const TIterInfoList& records = f.Project.GetDataModel()->CalcInfo()->IterInfo();
  // Destroys the table before the records are read. The third record must then still exist and
  // hold 3, the number it got from its position.
  data.reset();
  EXPECT_DOUBLE_EQ(GetIterInfoValue(*records.Items(2), iivIterationNumber), 3.0);
}

// A count beyond 32 bits is a range error, not a wrapped number; halves go to the even neighbour.
TEST(StepInfoTable, CountsAreRoundedAndRangeChecked) {
  TIterInfo record;
  // The row refers to the record by address. Values set in the record later are seen through the
  // same row, so it does not have to be made again for each check.
  TIterInfoRow row(&record);
  TColumnDataAdaptorStepInfo adaptor(nullptr);
  adaptor.SetStepInfoIndex(TStepInfoIndex::siiApexTension);
  SetIterInfoValue(record, 5, 2.0);
  // The apex column adds fields 5 and 9 before it rounds: 2.0 + 0.5 = 2.5, which goes to the even
  // 2. Rounding halves up would give 3.
  SetIterInfoValue(record, 9, 0.5);
  EXPECT_EQ(adaptor.AsInteger(static_cast<const TObject*>(&row)), 2);
  // 2.0 + 1.5 = 3.5 lies between 3 and 4 and goes to the even 4. Together with the case above this
  // excludes both cutting off and always rounding halves up.
  SetIterInfoValue(record, 9, 1.5);
  EXPECT_EQ(adaptor.AsInteger(static_cast<const TObject*>(&row)), 4);
  // The sum is a little above 3e10, while a signed 32-bit integer ends at 2147483647.
  SetIterInfoValue(record, 9, 3e10);
  EXPECT_THROW(adaptor.AsInteger(static_cast<const TObject*>(&row)), ERangeError);
}

TEST(StepResultsTables, SevenTablesOfEveryStepWithTheColumnsOfTheModel) {
  // Holds just the header lists that differ between the project types; tables 0, 3 and 5 have the
  // same columns in each case and are compared with fixed lists in the loop.
  struct TCase {
    bool Is3D;
    TProjectType Type;
    std::vector<std::string> Multipliers, Time, Forces, Acceleration;
  };
  const std::string sigma = "\xCE\xA3";
  // The 3D project has one displacement multiplier and Z columns. The 2D ones split that
  // multiplier into X and Y and have no Z. The last case adds an acceleration multiplier and two
  // dynamic time columns.
  const std::vector<TCase> cases{
      {true,
       TProjectType::ptQuelto3DComplete,
       {"Step", "Phase", sigma + "M_Disp#", sigma + "M_Weight#", "M_sf#", sigma + "M_sf#"},
       {"Step", "Phase", "Time step", "End time"},
       {"Step", "Phase", "F_X#", "F_Y#", "F_Z#"},
       {"Step", "Phase", "X", "Y", "Z"}},
      {false,
       TProjectType::ptQuelto2DX,
       {"Step", "Phase", sigma + "M_DispX#", sigma + "M_DispY#", sigma + "M_Weight#", "M_sf#", sigma + "M_sf#"},
       {"Step", "Phase", "Time step", "End time"},
       {"Step", "Phase", "F_X#", "F_Y#"},
       {"Step", "Phase", "X", "Y"}},
      {false,
       TProjectType::ptQuelto2DKinetra,
       {"Step", "Phase", sigma + "M_DispX#", sigma + "M_DispY#", sigma + "M_Weight#", sigma + "M_Accel#", "M_sf#",
        sigma + "M_sf#"},
       {"Step", "Phase", "Time step", "End time", "Dynamic time step", "End dynamic time"},
       {"Step", "Phase", "F_X#", "F_Y#"},
       {"Step", "Phase", "X", "Y"}},
  };
  for (const TCase& c : cases) {
    // Names the project type in a failure message, as the same checks run for each case.
    SCOPED_TRACE(static_cast<int>(c.Type));
    TStepTablesProject f(c.Is3D);
    // The type has to be set before the table is created, because the choice of columns depends on
    // it. The dimension alone does not settle it: the two 2D cases expect different headers.
    f.Project.SetProjectType(c.Type);
    auto data = TTabelDataModel::Create<TTableDataStepResultsAll>(&f.Project);
    EXPECT_EQ(data->Caption(), "Calculation information");
    // The loop and the checks after it index tables 0 to 6, so the test stops here if there are
    // fewer.
    ASSERT_EQ(data->NrTabels(), 7);
    const std::vector<std::string> captions{"Step info",
                                            "Multipliers",
                                            "Time",
                                            "Staged construction",
                                            "Forces",
                                            "Consolidation",
                                            "Pseudo-static acceleration"};
    for (int t = 0; t < 7; ++t) {
      EXPECT_EQ(data->TableManager(t)->Caption(), captions[static_cast<std::size_t>(t)]);
      // Every step with results: 0, 1, 2, 3, 4, 5 (phase 2 has none).
      EXPECT_EQ(data->RowList(t).Count(), 6);
    }
    EXPECT_EQ(Headers(*data, 0),
              (std::vector<std::string>{"Step", "Phase", "Step type", "Extrapolation factor", "Relative stiffness"}));
    EXPECT_EQ(Headers(*data, 1), c.Multipliers);
    EXPECT_EQ(Headers(*data, 2), c.Time);
    EXPECT_EQ(Headers(*data, 3), (std::vector<std::string>{"Step", "Phase", "M_Area#", sigma + "M_Area#", "M_Stage#",
                                                           sigma + "M_Stage#"}));
    EXPECT_EQ(Headers(*data, 4), c.Forces);
    EXPECT_EQ(Headers(*data, 5), (std::vector<std::string>{"Step", "Phase", "Rel. P_Max#"}));
    EXPECT_EQ(Headers(*data, 6), c.Acceleration);
    // No step stores the sums of displacement (and acceleration) multipliers: none, "N/A", in every row.
    const TColumnList& multipliers = data->TableManager(1)->ColumnList();
    // Starts at 2 to pass over "Step" and "Phase", which lead every one of these tables.
    for (int k = 2; k < multipliers.Count(); ++k) {
      const std::string& header = multipliers[k]->Header();
      // Searching for part of the header covers the single 3D column as well as the X and Y pair
      // in 2D. In the last case columns 2, 3 and 5 are checked and the weight and safety columns
      // are passed over.
      if (header.find("M_Disp") == std::string::npos && header.find("M_Accel") == std::string::npos) continue;
      SCOPED_TRACE(header);
      for (int row = 0; row < multipliers[k]->Count(); ++row) {
        // A value that was not stored has to differ from a stored zero, hence NaN as number and
        // "N/A" as text.
        EXPECT_TRUE(std::isnan(multipliers[k]->GetAsDouble(row)));
        EXPECT_EQ(multipliers[k]->GetAsString(row), "N/A");
      }
    }
  }
}

TEST(StepResultsTables, ValuesAndUnitsOfASteps) {
  TStepTablesProject f;
  // A reference into the phase results of the project, not a copy: what is set here is what the
  // table will read.
  TStepResult& step3 = *f.Phases.Results->GetStepResults(3);
  step3.Reached()->SetForceX(12.5);
  step3.Reached()->SetPPMax(2.0);
  auto data = TTabelDataModel::Create<TTableDataStepResultsAll>(&f.Project);
  // Step 3 is the fourth row: steps 0, 1, 2, 3.
  EXPECT_EQ(Cell(*data, 0, 0, 3), "3");
  EXPECT_EQ(Cell(*data, 0, 1, 3), "1");
  // Rows 3 and 4 belong to steps 3 and 4, which lie in phases of a different calculation type. The
  // step type column must therefore follow the step and cannot be one value for the whole table.
  EXPECT_EQ(Cell(*data, 0, 2, 3), CalcTypeCodeToCaption(TStepTablesProject::kPlastic));
  EXPECT_EQ(Cell(*data, 0, 2, 4), CalcTypeCodeToCaption(TStepTablesProject::kDynamic));
  // Table 4 is "Forces" and column 2 is "F_X#"; the value equals the stored 12.5.
  EXPECT_DOUBLE_EQ(data->TableManager(4)->ColumnList()[2]->GetAsDouble(3), 12.5);
  EXPECT_DOUBLE_EQ(data->TableManager(2)->ColumnList()[3]->GetAsDouble(3), 4.0);
  const TGenInfo& units = *f.Project.GetDataModel()->GenInfo();
  using Q = TQuantityType_DataModel;
  EXPECT_EQ(data->TableManager(4)->ColumnList()[2]->DataUnit(), units.QuantityTypeToString(Q::qtdmPointForce));
  // This unit is put together from two others, force over distance squared. The expected text is
  // built from the project's own units, so it does not depend on which ones are set.
  EXPECT_EQ(data->TableManager(5)->ColumnList()[2]->DataUnit(),
            units.QuantityTypeToString(Q::qtdmForce) + "/" + units.QuantityTypeToString(Q::qtdmDistance) + "^2#");
  EXPECT_EQ(data->TableManager(2)->ColumnList()[2]->DataUnit(), units.QuantityTypeToString(Q::qtdmTime));
  EXPECT_EQ(data->TableManager(0)->ColumnList()[0]->DataUnit(), "");
  // The rows are the phase results' steps: they stay when the table goes.
  data.reset();
  // Read after the table was destroyed: the force is still there because the step belongs to the
  // phase results.
  EXPECT_DOUBLE_EQ(step3.Reached()->ForceX(), 12.5);
}

TEST(PhaseResultsTable, OneRowPerPhaseWithSteps) {
  TStepTablesProject f;
  auto data = TTabelDataModel::Create<TTableDataPhaseResultsAll>(&f.Project);
  EXPECT_EQ(data->TableManager(0)->Caption(), "Calculation information per phase");
  // Ten columns in a fixed order; the checks below refer to them by position, from the
  // identification at 0 to the log at 9.
  EXPECT_EQ(Headers(*data, 0),
            (std::vector<std::string>{"Identification", "Phase", "Start from", "Calculation type", "Loading input",
                                      "Pore pressure", "Time step", "First step", "Last step", "Log"}));
  // Phases 0, 1, 3 and 4; the uncalculated phase 2 has no row.
  ASSERT_EQ(data->RowList(0).Count(), 4);
  // Because one phase is missing, row and phase number drift apart: row 2 is phase 3 and row 3 is
  // phase 4.
  const std::vector<std::string> phases{Cell(*data, 0, 1, 0), Cell(*data, 0, 1, 1), Cell(*data, 0, 1, 2),
                                        Cell(*data, 0, 1, 3)};
  EXPECT_EQ(phases, (std::vector<std::string>{"0", "1", "3", "4"}));
  EXPECT_EQ(Cell(*data, 0, 0, 1), "Excavation");
  // The initial phase starts from no phase and has no loading input.
  EXPECT_EQ(Cell(*data, 0, 2, 0), "N/A");
  EXPECT_EQ(Cell(*data, 0, 4, 0), "N/A");
  // Phase 1 starts from phase 0, shown as "0". That is a valid phase number and must not be
  // confused with the "N/A" of the initial phase.
  EXPECT_EQ(Cell(*data, 0, 2, 1), "0");
  EXPECT_EQ(Cell(*data, 0, 4, 1), CalcTypeCodeToCaption(TStepTablesProject::kPlastic));
  EXPECT_EQ(Cell(*data, 0, 5, 1), "Steady state groundwater flow");
  // The last step of the excavation: its range 1 to 3.
  EXPECT_EQ(Cell(*data, 0, 7, 1), "1");
  EXPECT_EQ(Cell(*data, 0, 8, 1), "3");
  EXPECT_DOUBLE_EQ(data->TableManager(0)->ColumnList()[6]->GetAsDouble(1), 1.5);
  // Row 2 shows the log of phase 3, which confirms that texts are looked up by phase and not by
  // row.
  EXPECT_EQ(Cell(*data, 0, 9, 2), "Log of phase 3");
  EXPECT_EQ(Cell(*data, 0, 3, 2), CalcTypeCodeToCaption(TStepTablesProject::kDynamic));
}

TEST(StepResultsTables, AProjectWithoutPhaseResultsHasEmptyTables) {
  // The plain fake project is given no phase results. Both tables have to come out empty instead
  // of failing on the absent data.
  FakeVisualizationProject project;
  auto steps = TTabelDataModel::Create<TTableDataStepResultsAll>(&project);
  EXPECT_FALSE(steps->HasData());
  auto phases = TTabelDataModel::Create<TTableDataPhaseResultsAll>(&project);
  EXPECT_FALSE(phases->HasData());
  // Even a null project is accepted by this table: creating it succeeds and it has no rows.
  auto none = TTabelDataModel::Create<TTableDataStepInfo>(nullptr);
  EXPECT_FALSE(none->HasData());
}

}  // namespace step_info_tables_test
}  // namespace qvx::test
