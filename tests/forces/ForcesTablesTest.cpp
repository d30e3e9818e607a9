// The tables of a forces view: which rows the force data gives, the total row
// (text, font, borders, place in every sort), shares, the columns of 2D and
// 3D projects and the moment units of plane strain and axisymmetry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/forces/SoilBodyForceData.h"
#include "features/forces/TableDataForceStress.h"
#include "model/GenInfo.h"
#include "tests/support/ForcesViewFixtures.h"
#include "tests/support/SoilBodyFixtures.h"

namespace qvx {
namespace forces_tables_test {

using enum TForcesPropIndex;
constexpr int kSoil = TTableDataForceStress::kSoilForceTable;
constexpr int kStress = TTableDataForceStress::kSoilStressTable;
constexpr int kStructures = TTableDataForceStress::kStructureForceTable;

// Make has to run first in a test: Project is null until then, and the rows are read against the
// gravity point (2, 0.5) and the gravity force (0, -160) that it sets. Tests then fill Data and
// call Tables last.
struct ForcesTables : ::testing::Test {
  test::TForcesSceneServices Services;
  test::TSoilBodyStrip2D Strip;
  std::unique_ptr<test::FakeVisualizationProject> Project;
  TForceData Data;

  void Make(TAnalysisType AAnalysis = TAnalysisType::atPlaneStrain) {
    test::TSoilBodyStripOptions options;
    options.Analysis = AAnalysis;
    Strip.Build(options);
    Strip.AddStructures();
    // The model is moved out of Strip here, so whatever belongs in it, the structures included,
    // has to be added before this line. Afterwards the model is reached through Project, while
    // Strip still offers its pointers to the structures.
    Project = std::make_unique<test::FakeVisualizationProject>(std::move(Strip.Model), TProjectType::ptQuelto2DX);
    Data.GravityPoint().SetPoint(2, 0.5, 0);
    Data.GravityForce().SetPoint(0, -160, 0);
  }
  // Soil and water share one location, so both rows of a run have the same lever arm about the
  // centre of gravity. The reference returned is to the entry inside Data, not to a copy.
  TEQSFSideList& Run(TQvxPointRec ASoil, TQvxPointRec AWater, TQvxPointRec ALocation) {
    TEQSFSideList& run = Data.SideStructure().StraightSides().NewList();
    run.SoilStressForce().SetPoint(ASoil.X, ASoil.Y, ASoil.Z);
    run.SoilStressLocation().SetPoint(ALocation.X, ALocation.Y, ALocation.Z);
    run.WaterPressureForce().SetPoint(AWater.X, AWater.Y, AWater.Z);
    run.WaterPressureLocation().SetPoint(ALocation.X, ALocation.Y, ALocation.Z);
    return run;
  }
  // The tables are given plain pointers to Project and Data, which the fixture owns, so they must
  // not outlive it.
  std::unique_ptr<TTableDataForceStress> Tables() {
    return TTabelDataModel::Create<TTableDataForceStress>(Project.get(), &Data);
  }
};

// The column of a table with that property (null when there is none).
TColumn* ColumnOf(TTableDataForceStress& ATables, int ATable, TForcesPropIndex AProperty) {
  // The force tables and the stress table use different adaptor classes that both carry a
  // property, so both casts are tried for each column. A column whose adaptor is neither kind is
  // passed over.
  TColumnList& columns = ATables.TableManager(ATable)->ColumnList();
  for (int c = 0; c < columns.Count(); ++c) {
    TColumnDataAdaptor* adaptor = columns[c]->ColumnDataAdaptor();
    if (auto* force = dynamic_cast<TColumnDataAdaptorForce*>(adaptor); force && force->ForcesPropIndex() == AProperty)
      return columns[c];
    if (auto* stress = dynamic_cast<TColumnDataAdaptorForceStress*>(adaptor);
        stress && stress->ForcesPropIndex() == AProperty)
      return columns[c];
  }
  // Null is an expected answer here: the 2D test uses it to show that the Z columns do not exist.
  return nullptr;
}

// A missing column gives an empty list, so a comparison with the expected texts fails normally
// instead of dereferencing null.
std::vector<std::string> Texts(TTableDataForceStress& ATables, int ATable, TForcesPropIndex AProperty) {
  std::vector<std::string> texts;
  TColumn* column = ColumnOf(ATables, ATable, AProperty);
  for (int r = 0; column && r < column->Count(); ++r) texts.push_back(column->GetAsString(r));
  return texts;
}

TEST_F(ForcesTables, ABodyWithoutWaterHasNoWaterRowsAndStructuresOnlyTheTotal) {
  Make();
  // A water force of 1e-6 counts as no force. With the soil force of 1e-7 in the third run dropped
  // as well, the three runs leave only two soil rows between gravity and the total.
  Run({10, 0, 0}, {1e-6, 0, 0}, {0, 0.5, 0});
  Run({0, 50, 0}, {0, 0, 0}, {2, 0, 0});
  Run({1e-7, 0, 0}, {0, 0, 0}, {4, 0.5, 0});
  auto tables = Tables();
  EXPECT_EQ(tables->Caption(), "Forces");
  EXPECT_EQ(tables->NrTabels(), 3);
  EXPECT_EQ(tables->TableManager(kSoil)->Caption(), "Soil force data");
  EXPECT_EQ(tables->TableManager(kStress)->Caption(), "Soil stress data");
  EXPECT_EQ(tables->TableManager(kStructures)->Caption(), "Structure force data");
  EXPECT_EQ(Texts(*tables, kSoil, fpiFType),
            (std::vector<std::string>{"Gravity", "Soil stress", "Soil stress", "Total"}));
  EXPECT_EQ(Texts(*tables, kStructures, fpiFType), (std::vector<std::string>{"Total"}));
  // With only a total row the gross sums are zero, so each share would be 0/0. It has to come out
  // as 0 and not as NaN.
  for (const TForcesPropIndex share : {fpipFX, fpipFY, fpipFTot, fpipM})
    EXPECT_DOUBLE_EQ(ColumnOf(*tables, kStructures, share)->GetAsDouble(0), 0.0);
}

TEST_F(ForcesTables, TheTotalRowIsUnnumberedBoldBoxedAndStaysLast) {
  Make();
  // This gives row 0 gravity, row 1 soil stress, row 2 water and row 3 the total. The checks below
  // address the rows by these indices.
  Run({-30, 20, 0}, {40, 0, 0}, {0, 0.5, 0});
  auto tables = Tables();
  TTableManager& table = *tables->TableManager(kSoil);
  // An assertion that stops the test, because the code below reads row 3 directly.
  ASSERT_EQ(tables->RowList(kSoil).Count(), 4);
  EXPECT_EQ(Texts(*tables, kSoil, fpiID), (std::vector<std::string>{"1", "2", "3", ""}));
  EXPECT_EQ(Texts(*tables, kSoil, fpiLocX).back(), "");
  EXPECT_EQ(Texts(*tables, kSoil, fpiFType).back(), "Total");
  EXPECT_EQ(table.ResultRows(), 1);
  // The stress table lists values per side node and has no total row, hence no result rows.
  EXPECT_EQ(tables->TableManager(kStress)->ResultRows(), 0);
  // Net sums on the total row: (-30 + 40, -160 + 20).
  TColumn* fx = ColumnOf(*tables, kSoil, fpiFX);
  EXPECT_DOUBLE_EQ(fx->GetAsDouble(3), 10);
  EXPECT_DOUBLE_EQ(ColumnOf(*tables, kSoil, fpiFY)->GetAsDouble(3), -140);
  // Bold with a full line above on the total row; a full line under the row before it.
  TColumnFormatter& formatter = *fx->ColumnFormatter();
  using enum TCellBorderStyle;
  // The formatter answers for the row set last, so SetRow must come before each pair of font and
  // border checks.
  formatter.SetRow(3);
  EXPECT_TRUE(formatter.GetFont().Style.Contains(TFontStyle::fsBold));
  EXPECT_EQ(formatter.GetCellBorders(), MakeCellBorders(cbsNone, cbsFull, cbsFull, cbsFull));
  formatter.SetRow(2);
  EXPECT_FALSE(formatter.GetFont().Style.Contains(TFontStyle::fsBold));
  // The last argument is the line under the row: full here because the total follows, but light on
  // row 0, which is followed by an ordinary row.
  EXPECT_EQ(formatter.GetCellBorders(), MakeCellBorders(cbsLight, cbsLight, cbsNone, cbsFull));
  formatter.SetRow(0);
  EXPECT_EQ(formatter.GetCellBorders(), MakeCellBorders(cbsNone, cbsLight, cbsNone, cbsLight));
  // Sorting by any column keeps the total last.
  table.Initialize();
  // By value the total would not end up last: Fx holds 0, -30, 40 and 10, so an ascending sort
  // would put the total's 10 before the 40.
  for (const TForcesPropIndex p : {fpiFX, fpiFY, fpiID, fpiFType, fpipM}) {
    SCOPED_TRACE(static_cast<int>(p));
    // The list can be null while no sort column has been added. Clearing it makes each pass sort
    // by one column alone rather than by those of earlier passes too.
    if (table.ColumnSortRecList()) table.ColumnSortRecList()->Clear();
    table.AddSortColumn(ColumnOf(*tables, kSoil, p));
    table.Resort();
    EXPECT_EQ(table.GetMappedRowIndex(3), 3);
  }
}

TEST_F(ForcesTables, SharesKeepTheirSignAndVanishWithoutMagnitude) {
  Make();
  Run({-30, 20, 0}, {10, 0, 0}, {0, 0.5, 0});
  auto tables = Tables();
  TColumn* share = ColumnOf(*tables, kSoil, fpipFX);
  // Gross |Fx| = 0 + 30 + 10.
  EXPECT_DOUBLE_EQ(share->GetAsDouble(0), 0);
  // A share is the signed value over the sum of magnitudes, here 40: soil -30/40 = -75 %, water
  // 10/40 = 25 %, and the total (-30 + 10)/40 = -50 %. The shares of the rows therefore add up to
  // the total's share, which need not be 100 %.
  EXPECT_DOUBLE_EQ(share->GetAsDouble(1), -75);
  EXPECT_DOUBLE_EQ(share->GetAsDouble(2), 25);
  EXPECT_DOUBLE_EQ(share->GetAsDouble(3), -50);
  // Moments about the centre of gravity (2, 0.5): the soil row at (0, 0.5): -2 · 20.
  EXPECT_DOUBLE_EQ(ColumnOf(*tables, kSoil, fpiM)->GetAsDouble(1), -40);
}

TEST_F(ForcesTables, StructureRowsTakeTheirTypesAndMoments) {
  Make();
  TStructuresForceList& forces = Data.StructureInformation().StructuresForces();
  // All four get the same force at the same place, so the rows differ only in the type text and in
  // the internal moment set below. The last structure is neither a load nor an anchor and falls
  // back to the general text.
  for (TStructure* structure : {Strip.PointLoads[0], Strip.FixedAnchors[0], Strip.NodeAnchors[0], Strip.P}) {
    auto force = std::make_unique<TStructuresForce>(structure);
    force->Force().SetPoint(1, 0, 0);
    force->Location().SetPoint(2, 1.5, 0);
    // The list takes over the object, which is why the unique pointer releases it.
    forces.Add(force.release());
  }
  forces.Items(3)->SetMoment(5);
  auto tables = Tables();
  EXPECT_EQ(Texts(*tables, kStructures, fpiFType),
            (std::vector<std::string>{"Point load", "Fixed-end anchor", "Anchor", "Structure", "Total"}));
  // M = internal + dx·Fy − dy·Fx = 5 − 1.
  EXPECT_DOUBLE_EQ(ColumnOf(*tables, kStructures, fpiM)->GetAsDouble(3), 4);
  EXPECT_DOUBLE_EQ(ColumnOf(*tables, kStructures, fpiM)->GetAsDouble(4), 1);  // three rows of −1 and one of 4
}

TEST_F(ForcesTables, TwoDimensionalProjectsHaveNoZColumnsAndStressRowsPerSideNode) {
  Make();
  auto side = std::make_unique<TSFSide>(3);
  for (std::int32_t i = 0; i < 3; ++i) side->SetNodes(i, Project->GetDataModel()->Nodes().Items(i));
  // Only the middle node gets a value, so finding it in row 1 below proves that stress rows follow
  // the node order of the side.
  side->GetForces(1).SetWaterLoadValue(-12.5);
  Data.SideStructure().SideList().AddSide(std::move(side));
  auto tables = Tables();
  for (const TForcesPropIndex p : {fpiLocZ, fpiFZ, fpipFZ}) EXPECT_EQ(ColumnOf(*tables, kSoil, p), nullptr);
  EXPECT_EQ(ColumnOf(*tables, kStress, fpiShearSoilStressT), nullptr);
  // The text is the side index and the node index within the side, both counted from zero. The
  // model's own node ID has a separate column.
  EXPECT_EQ(Texts(*tables, kStress, fpiID), (std::vector<std::string>{"0 - 0", "0 - 1", "0 - 2"}));
  EXPECT_DOUBLE_EQ(ColumnOf(*tables, kStress, fpiWP)->GetAsDouble(1), -12.5);
  EXPECT_EQ(ColumnOf(*tables, kStress, fpiNodeID)->GetAsString(2),
            std::to_string(Project->GetDataModel()->Nodes().Items(2).ID()));
  // The value and share columns of a component share a header; the unit tells them apart.
  EXPECT_EQ(ColumnOf(*tables, kSoil, fpiFX)->Header(), ColumnOf(*tables, kSoil, fpipFX)->Header());
  EXPECT_EQ(ColumnOf(*tables, kSoil, fpipFX)->DataUnit(), "%");
}

TEST_F(ForcesTables, MomentUnitsOfPlaneStrainAndAxisymmetry) {
  for (const bool axisymmetric : {false, true}) {
    SCOPED_TRACE(axisymmetric);
    test::TSoilBodyStrip2D strip;
    test::TSoilBodyStripOptions options;
    options.Analysis = axisymmetric ? TAnalysisType::atAxisymmetric : TAnalysisType::atPlaneStrain;
    strip.Build(options);
    test::FakeVisualizationProject project(std::move(strip.Model), TProjectType::ptQuelto2DX);
    TForceData data;
    auto tables = TTabelDataModel::Create<TTableDataForceStress>(&project, &data);
    const TGenInfo& info = *project.GetDataModel()->GenInfo();
    // The unit names come from the project's general information, so the expected texts hold for
    // whatever units the model uses.
    const std::string f = info.QuantityTypeToString(TQuantityType_DataModel::qtdmPointForce);
    const std::string l = info.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance);
    // Axisymmetry carries one length more than plane strain in both force tables. With kN and m
    // the soil moment goes from kNm/m to kNm, and the structure moment from kNm to kNmm, the
    // lengths simply being written one after the other. The stress unit is the same in both cases.
    EXPECT_EQ(ColumnOf(*tables, kSoil, fpiM)->DataUnit(), axisymmetric ? f + l : f + l + "/" + l);
    EXPECT_EQ(ColumnOf(*tables, kStructures, fpiM)->DataUnit(), axisymmetric ? f + l + l : f + l);
    EXPECT_EQ(ColumnOf(*tables, kStress, fpiWP)->DataUnit(), f + "/" + l + "^2#");
  }
}

TEST(ForcesTables3D, ThreeDimensionalProjectsHaveZColumnsAndTheSecondShear) {
  test::TForcesSceneServices services;
  auto model = test::CreateDataModel();
  test::BuildBoxModel(*model, {1, 1, 1}, 1);
  test::FakeVisualizationProject project(std::move(model), TProjectType::ptQuelto3DComplete);
  // The data stays empty: the columns depend on the project type, not on the rows.
  TForceData data;
  auto tables = TTabelDataModel::Create<TTableDataForceStress>(&project, &data);
  for (const TForcesPropIndex p : {fpiLocZ, fpiFZ, fpipFZ}) {
    EXPECT_NE(ColumnOf(*tables, kSoil, p), nullptr);
    EXPECT_NE(ColumnOf(*tables, kStructures, p), nullptr);
  }
  // The counterpart of the 2D test, where this column must be null.
  EXPECT_NE(ColumnOf(*tables, kStress, fpiShearSoilStressT), nullptr);
  // The empty body: the gravity row and the total.
  EXPECT_EQ(tables->RowList(kSoil).Count(), 2);
}

}  // namespace forces_tables_test
}  // namespace qvx
