// The curves of a chart as tables: the points with their steps, the computed
// data of spectra (no step column, back for points), the text files written
// and the report chapters registered.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "features/curves/CurveTables.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/DataModelInit.h"
#include "project/GlobalDataModelCurveGroups.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Exceptions.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {
namespace curve_tables_test {

using test::ScopedTempFolder;

std::vector<std::string> Headers(TTableManager& ATable) {
  std::vector<std::string> headers;
  for (int c = 0; c < ATable.ColumnList().Count(); ++c) headers.push_back(ATable.ColumnList()[c]->Header());
  return headers;
}

std::string ReadWhole(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class CurveTables : public test::TwoTetrahedraCurvesTest {
protected:
  void SetUp() override {
    TwoTetrahedraCurvesTest::SetUp();
    FGraph = std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
    FGraph->SettingsStrings.ChartTitle = "Chart";
    for (int i = 0; i < 2; ++i) {
      TCurve& curve = FGraph->AddCurve();
      test::FillPhaseJoinCurve(curve, i == 0);
      curve.SetCurveTitle(i == 0 ? "A" : "B");
      curve.TimeStep = 0.1;
      for (TPointRec& p : curve.Points) p.FCoordinates[1] = std::sin(p.X());
    }
  }
  test::ScopedPrompts FPrompts;
  std::unique_ptr<TGraph> FGraph;
};

TEST_F(CurveTables, PointsThenSpectraThenPointsAgain) {
  TCurveTables tables(*FGraph);
  tables.FillTables();
  ASSERT_EQ(tables.Count(), 2);
  EXPECT_EQ(tables.Table(0).Caption(), "Chart(A)");
  ASSERT_EQ(tables.Rows(1).size(), 10u);
  // Every point is a row, with the visibility of its phase (phase 1 of B is off).
  EXPECT_EQ(tables.Rows(1)[3].FStep, 103);
  EXPECT_FALSE(tables.Rows(1)[3].FVisible);
  EXPECT_TRUE(tables.Rows(1)[8].FVisible);
  EXPECT_EQ(tables.Rows(1)[8].FPrevPoint, 5);
  TColumnList& columns = tables.Table(0).ColumnList();
  const std::string xPoints = FGraph->Curves[0]->GetAxesDescription(TAxes::XAxis);
  const std::string yPoints = FGraph->Curves[0]->GetAxesDescription(TAxes::YAxis);
  EXPECT_EQ(Headers(tables.Table(0)), (std::vector<std::string>{"Point", "Step", xPoints, yPoints}));
  EXPECT_GT(columns[1]->Width(), 0);

  // A spectrum's rows are frequencies: its table has no step column at all (one of width 0 is still read by the
  // grid, a screen reader and a copy).
  FGraph->SetGraphType(TGraphType::gtFourierAmplitude);
  tables.FillTables();
  EXPECT_EQ(tables.Rows(0).size(), FGraph->Curves[0]->ComputedCurveData.size());
  EXPECT_FALSE(tables.Rows(0).empty());
  EXPECT_EQ(tables.Rows(0)[2].FStep, 2);
  EXPECT_EQ(Headers(tables.Table(0)), (std::vector<std::string>{"Point", FGraph->GetAxesDescription(TAxes::XAxis),
                                                                FGraph->GetAxesDescription(TAxes::YAxis)}));
  const std::vector<std::string> spectrumText = tables.Table(0).GetContentAsText(
      0, columns.Count() - 1, 0, tables.Table(0).RowCount() - 1, FormattedTextToPlainText);
  ASSERT_FALSE(spectrumText.empty());
  EXPECT_EQ(spectrumText[0].find("Step"), std::string::npos) << spectrumText[0];

  // A curve too short for a spectrum leaves its table empty, without a message.
  FGraph->Curves[1]->SetNumSteps(1);
  tables.FillTables();
  EXPECT_TRUE(tables.Rows(1).empty());
  EXPECT_TRUE(FPrompts.Service().Requests().empty());

  // Back to points: the step column is there again.
  FGraph->SetGraphType(TGraphType::gtNormal);
  tables.FillTables();
  EXPECT_EQ(Headers(tables.Table(0)), (std::vector<std::string>{"Point", "Step", xPoints, yPoints}));
  EXPECT_GT(columns[1]->Width(), 0);
  EXPECT_EQ(tables.Rows(1).size(), 1u);
}

// A curve over the steps shows the step in its axis column: a "Step" column beside it would repeat it.
TEST_F(CurveTables, ACurveOverTheStepsHasOneStepColumn) {
  TCurve& curve = *FGraph->Curves[0];
  curve.PointX().SetContourType(TContourType::ctNone);
  curve.PointX().SetProjectDataType(static_cast<std::uint8_t>(TProjectDataType::pdtStep));
  // The generation puts the step's number on an axis of the steps.
  for (TPointRec& p : curve.Points) p.FCoordinates[0] = p.FStepNr;
  TCurveTables tables(*FGraph);
  tables.FillTables();
  EXPECT_EQ(Headers(tables.Table(0)), (std::vector<std::string>{"Point", curve.GetAxesDescription(TAxes::XAxis),
                                                                curve.GetAxesDescription(TAxes::YAxis)}));
  EXPECT_EQ(Headers(tables.Table(1))[1], "Step");
  ScopedTempFolder folder;
  tables.SaveTablesToFile(folder.Path("chart"));
  const std::string first = ReadWhole(folder.Path("chart_1.TxT"));
  const std::string header = first.substr(0, first.find('\n'));
  EXPECT_EQ(header.find("Step"), header.rfind("Step")) << header;
  // The axis shows whole step numbers, as the step column does ("101", not "101.000"), on every fill.
  for (int fill = 0; fill < 2; ++fill) {
    TColumn& axis = *tables.Table(0).ColumnList()[1];
    ASSERT_NE(axis.ColumnFormatter(), nullptr);
    EXPECT_EQ(axis.ColumnFormatter()->DoubleAsString(axis.GetAsDouble(0)), std::to_string(curve.Points[0].FStepNr));
    EXPECT_EQ(tables.Table(0).ColumnList()[2]->ColumnFormatter()->GetDoubleDigits(), 3);
    tables.FillTables();
  }
  // A spectrum of the same curve next: its frequencies keep their decimals.
  FGraph->SetGraphType(TGraphType::gtFourierAmplitude);
  tables.FillTables();
  ASSERT_EQ(tables.Table(0).ColumnList().Count(), 3);
  EXPECT_EQ(tables.Table(0).ColumnList()[1]->ColumnFormatter()->GetDoubleDigits(), 3);
}

TEST_F(CurveTables, FilesAndReportChapters) {
  ScopedTempFolder folder;
  TCurveTables tables(*FGraph);
  tables.SaveTablesToFile(folder.Path("chart"));
  const std::string first = ReadWhole(folder.Path("chart_1.TxT"));
  const std::string second = ReadWhole(folder.Path("chart_2.TxT"));
  EXPECT_NE(first.find("Point"), std::string::npos);
  EXPECT_NE(first.find("109"), std::string::npos) << first;
  EXPECT_FALSE(second.empty());
  EXPECT_THROW(tables.SaveTablesToFile(folder.Path("missing/chart")), EFCreateError);

  TReportResultData report;
  report.SetWorkingDirectory(folder.Folder());
  tables.AddTablesToReport(report, "4", false);
  ASSERT_EQ(report.Chapters().size(), 2u);
  EXPECT_EQ(report.Chapters()[1]->Description(), "4.2 Chart(B)");
  EXPECT_EQ(report.Chapters()[1]->Filename(), report.WorkingDirectory() + ToValidFileName("4.2 Chart(B).TXT"));
  EXPECT_NE(ReadWhole(report.Chapters()[0]->Filename()).find("Step"), std::string::npos);
}

}  // namespace curve_tables_test
}  // namespace qvx
