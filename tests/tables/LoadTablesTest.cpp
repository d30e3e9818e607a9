// The load, prescribed displacement, moving load and water load tables over
// the strip with its loads, and their columns in 2D, 3D and dynamic projects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/SystemColors.h"
#include "features/tables/TableDataLoadDisplacements.h"
#include "model/CalcInfo.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "results/DerivedKinematicDataProviders.h"
#include "runtime/Exceptions.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ModelInfoFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {
namespace load_tables_test {

using Strings = std::vector<std::string>;

// Builds each table model from a fixture project through TTabelDataModel::Create and reads back
// captions, headers, formatted cells, adaptor values and row objects. The three helpers below
// serve these reads: header texts, one row as displayed strings, and the typed object behind a
// row. A test that alters the project does so before it creates the table, or calls ReInitialize
// on the existing one, because the tests expect columns and rows to match the project at that
// moment. The last test works on a bare adaptor without a table.
Strings Headers(const TTabelDataModel& AData, int ATable) {
  Strings headers;
  const TColumnList& columns = AData.TableManager(ATable)->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) headers.push_back(columns[i]->Header());
  return headers;
}

// The cells follow the order of the column list, so an index into the result is the index of the
// header: in a 2D point load row, cell 5 belongs to "F_y#" and cell 8 to "M".
Strings Row(const TTabelDataModel& AData, int ATable, int ARow) {
  Strings cells;
  const TColumnList& columns = AData.TableManager(ATable)->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) cells.push_back(columns[i]->GetAsString(ARow));
  return cells;
}

// The cast is unchecked, so use this just for tables whose rows are TElementColumnDataLoadInfo,
// with a row index below Count(). The reference points at the table's own row object and must not
// be used after the table is gone.
const TElementColumnDataLoadInfo& RowObject(const TTabelDataModel& AData, int ATable, int ARow) {
  return *static_cast<const TElementColumnDataLoadInfo*>(AData.RowList(ATable).Items(ARow));
}

// "M" has to stay the last entry: the dynamic case below inserts its headers directly before the
// end of a copy of this list.
const Strings kPoint2D = {"ID", "Node", "X", "Y", "F_x#", "F_y#", "F_a,x#", "F_a,y#", "M"};

TEST(LoadTable, PointLoadColumnsIn2DIn3DAndInADynamicPhase) {
  TLoadTablesProject f(false);
  auto data = TTabelDataModel::Create<TTableDataLoads>(&f.Project);
  EXPECT_EQ(data->Caption(), "Load information");
  // ASSERT instead of EXPECT, since the lines below index tables 0 to 2 and must not run with
  // fewer.
  ASSERT_EQ(data->NrTabels(), 3);
  EXPECT_EQ(data->TableManager(0)->Caption(), "Point load");
  EXPECT_EQ(data->TableManager(1)->Caption(), "Line load");
  EXPECT_EQ(data->TableManager(2)->Caption(), "Surface load");
  EXPECT_EQ(Headers(*data, 0), kPoint2D);
  ASSERT_EQ(data->RowList(0).Count(), 1);
  const Strings point = Row(*data, 0, 0);
  EXPECT_EQ(point[0], "1");
  EXPECT_EQ(point[4], LocalizedNumbers("0.000"));
  EXPECT_EQ(point[5], LocalizedNumbers("-10.000"));
  // Cell 7 is "F_a,y#", a value of its own beside the -10 of "F_y#" in cell 5. A mix-up of the two
  // column pairs would show here.
  EXPECT_EQ(point[7], LocalizedNumbers("-5.000"));
  EXPECT_EQ(point[8], LocalizedNumbers("2.000"));
  // The point's node and its coordinates.
  const TNode node = f.First(TStructureType::fsPointLoad).Nodes()[0];
  EXPECT_EQ(point[1], std::to_string(node.ID()));
  // Column 3 is Y. Reading the adaptor's double instead of the cell text keeps the comparison free
  // of the rounding to three decimals.
  EXPECT_DOUBLE_EQ(data->TableManager(0)->ColumnList()[3]->ColumnDataAdaptor()->AsDouble(data->RowList(0).Items(0)),
                   node.Coord().Y);

  // A dynamic phase adds the dynamic loads before the moment.
  f.Project.GetDataModel()->CalcInfo()->SetCalculationTypeFromPhase(TStepTablesProject::kDynamic);
  // A second table is made because the first was built under the earlier calculation type. Both
  // are views on the same project.
  auto dynamic = TTabelDataModel::Create<TTableDataLoads>(&f.Project);
  Strings withDynamics = kPoint2D;
  // With nine headers, end() - 1 points at "M" in position 8. The two new headers take positions 8
  // and 9 and "M" moves to 10.
  withDynamics.insert(withDynamics.end() - 1, {"F_d,x#", "F_d,y#"});
  EXPECT_EQ(Headers(*dynamic, 0), withDynamics);
  // Line loads have no moment column, so here the dynamic pair simply closes the list.
  EXPECT_EQ(Headers(*dynamic, 1),
            (Strings{"ID", "Node", "Local node", "X", "Y", "q_x#", "q_y#", "q_a,x#", "q_a,y#", "q_d,x#", "q_d,y#"}));

  // 3D: Z columns and the moments, no M.
  FakeVisualizationProject tetrahedra;
  // Headers are all that is read from this project, so it needs no loads of its own.
  auto threeD = TTabelDataModel::Create<TTableDataLoads>(&tetrahedra);
  // Seventeen columns: ID and node, then five groups of three components for coordinates, load,
  // applied load, moment and applied moment.
  EXPECT_EQ(Headers(*threeD, 0), (Strings{"ID", "Node", "X", "Y", "Z", "F_x#", "F_y#", "F_z#", "F_a,x#", "F_a,y#",
                                          "F_a,z#", "M_x#", "M_y#", "M_z#", "M_a,x#", "M_a,y#", "M_a,z#"}));
  EXPECT_EQ(Headers(*threeD, 2),
            (Strings{"ID", "Node", "Local node", "X", "Y", "Z", "q_x#", "q_y#", "q_z#", "q_a,x#", "q_a,y#", "q_a,z#"}));
}

// Covers the numbering of line loads, which differs from the water load table further down: here
// the ID counts rows, there it counts structures.
TEST(LoadTable, ALineLoadGivesARowWithAnIDOfItsOwnPerNode) {
  TLoadTablesProject f;
  auto data = TTabelDataModel::Create<TTableDataLoads>(&f.Project);
  // The moving loads are not in the load tables.
  EXPECT_EQ(data->RowList(0).Count(), 1);
  ASSERT_EQ(data->RowList(1).Count(), 3);
  const TStructure& line = f.First(TStructureType::fsLineLoad);
  for (int i = 0; i < 3; ++i) {
    const Strings cells = Row(*data, 1, i);
    EXPECT_EQ(cells[0], std::to_string(i + 1));
    // Column 1 is the node number from the element's connectivity, column 2 the position within
    // the element. Both are compared because they can differ: position 1 may hold any node number
    // of the mesh.
    EXPECT_EQ(cells[1], std::to_string(line.GetConnec(i)));
    EXPECT_EQ(cells[2], std::to_string(i + 1));
    EXPECT_EQ(cells[6], LocalizedNumbers("-5.000"));
  }
  // Each row is a group of its own: the ID column draws a box around it.
  const TColumn& id = *data->TableManager(1)->ColumnList()[0];
  // Rows 0 and 1 come from the same line load element, yet must not count as one group.
  EXPECT_FALSE(id.ColumnDataAdaptor()->SameGroup(data->RowList(1).Items(0), data->RowList(1).Items(1)));
  // The formatter works on state set from outside: the number of rows in the group, the position
  // of the row in it, and the row object. With one row at position 0, that row is both first and
  // last, so all four borders are drawn.
  auto* formatter = id.ColumnFormatter();
  formatter->LocalRows = 1;
  formatter->LocalRowIndex = 0;
  formatter->Value = data->RowList(1).Items(0);
  EXPECT_EQ(formatter->GetCellBorders(), MakeCellBorders(TCellBorderStyle::cbsFull, TCellBorderStyle::cbsFull,
                                                         TCellBorderStyle::cbsFull, TCellBorderStyle::cbsFull));
  EXPECT_EQ(formatter->GetColor(), clBtnFace);
  // No surface loads on the strip.
  EXPECT_FALSE(data->HasData(2));
}

TEST(LoadTable, NoLoadsGiveThreeEmptyTables) {
  FakeVisualizationProject strip(FakeVisualizationProject::ModelKind::TriangleStrip);
  auto data = TTabelDataModel::Create<TTableDataLoads>(&strip);
  // The number of tables does not depend on the loads: three tables exist even when none of them
  // has a row.
  EXPECT_EQ(data->NrTabels(), 3);
  EXPECT_FALSE(data->HasData());
  // A disabled load is left out as well.
  TLoadTablesProject f(false);
  // The load is disabled before the table is created. Table 0 alone is asked for data, because the
  // line load of this project is still enabled and fills table 1.
  f.First(TStructureType::fsPointLoad).SetEnabled(false);
  EXPECT_FALSE(TTabelDataModel::Create<TTableDataLoads>(&f.Project)->HasData(0));
}

TEST(LoadTable, ANodeTheModelLacksGivesNaNCoordinatesAndKeepsTheTable) {
  TLoadTablesProject f(false);
  TStructure& point = f.First(TStructureType::fsPointLoad);
  // A node handle of a list the data model does not hold.
  TNodeList elsewhere;
  // A thousand nodes are added so that the last one carries number 1000, which the table is
  // expected not to find in the strip. Its coordinates of 9 exist in this list, so a table that
  // read them from here would show 9 instead of NaN.
  for (int i = 0; i < 1000; ++i) elsewhere.Add(9, 9, 9);
  point.Nodes().SetItem(0, elsewhere.Items(999));
  auto data = TTabelDataModel::Create<TTableDataLoads>(&f.Project);
  ASSERT_EQ(data->RowList(0).Count(), 1);
  // The node number is still shown although the coordinates cannot be found.
  EXPECT_EQ(Row(*data, 0, 0)[1], "1000");
  EXPECT_TRUE(std::isnan(RowObject(*data, 0, 0).NodeCoordinates().X));
  // The same missing coordinate has two forms: NaN as a number and "N/A" as text.
  EXPECT_EQ(Row(*data, 0, 0)[2], "N/A");
  // The rest of the table is there.
  EXPECT_EQ(data->RowList(1).Count(), 3);
}

TEST(DisplacementTable, FreeDirectionsAndReactionForcesWithTheToggle) {
  TLoadTablesProject f(false);
  // Held by pointer so that this scope of toggles can be ended halfway through the test.
  auto toggles = std::make_unique<ScopedToggles>();
  auto data = TTabelDataModel::Create<TTableDataDisplacements>(&f.Project);
  EXPECT_EQ(data->Caption(), "Prescribed displacement information");
  EXPECT_EQ(data->TableManager(0)->Caption(), "Prescribed displacements");
  EXPECT_EQ(Headers(*data, 0), (Strings{"ID", "Node", "Local node", "X", "Y", "U_x#", "U_y#"}));
  ASSERT_EQ(data->RowList(0).Count(), 3);
  const Strings first = Row(*data, 0, 0);
  EXPECT_EQ(first[5], LocalizedNumbers("0.010"));
  // The y direction is not prescribed, so column 6 shows a word where column 5 shows the number
  // 0.010.
  EXPECT_EQ(first[6], "Free");
  EXPECT_EQ(data->TableManager(0)->ColumnList()[5]->DataUnit(), "m");

  // The toggle is read when a table is made.
  toggles.reset();
  // The old object was reset first because a plain assignment would construct the new one before
  // destroying the old, and the old one's clean-up would then run after the new set-up.
  toggles = std::make_unique<ScopedToggles>();
  toggles->CreateToggleFile("VISTAR_REACTION_FORCES");
  auto withReactions = TTabelDataModel::Create<TTableDataDisplacements>(&f.Project);
  EXPECT_EQ(Headers(*withReactions, 0),
            (Strings{"ID", "Node", "Local node", "X", "Y", "U_x#", "U_y#", "F_a,x#", "F_a,y#"}));
}

TEST(WaterLoadTable, OneIDPerStructureTimesTheWeightFactor) {
  TLoadTablesProject f(false);
  TCalcInfo& calcInfo = *f.Project.GetDataModel()->CalcInfo();
  auto data = TTabelDataModel::Create<TTableDataWaterLoads>(&f.Project);
  EXPECT_EQ(data->Caption(), "Water load information");
  EXPECT_EQ(data->TableManager(0)->Caption(), "Water loads");
  EXPECT_EQ(Headers(*data, 0), (Strings{"ID", "Node", "Local node", "X", "Y", "q_x#", "q_y#"}));
  ASSERT_EQ(data->RowList(0).Count(), 3);
  // The expected factor comes from the same helper the application offers, so this test checks
  // that the load of -10 is multiplied by it, not how large the factor is.
  const double factor = TWaterDataProviderHelper::GetWeightFactor(&calcInfo);
  const TColumn& id = *data->TableManager(0)->ColumnList()[0];
  for (int i = 0; i < 3; ++i) {
    // All three rows carry ID 1 since they belong to one structure; the local node in column 2
    // tells them apart.
    EXPECT_EQ(RowObject(*data, 0, i).ID(), 1);
    EXPECT_EQ(Row(*data, 0, i)[2], std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(data->TableManager(0)->ColumnList()[6]->ColumnDataAdaptor()->AsDouble(data->RowList(0).Items(i)),
                     -10.0 * factor);
    EXPECT_TRUE(id.ColumnDataAdaptor()->SameGroup(data->RowList(0).Items(0), data->RowList(0).Items(i)));
  }
  // One bordered group: the top closed on the first row, the bottom on the last.
  TColumnFormatter& formatter = *id.ColumnFormatter();
  formatter.LocalRows = 3;
  // Position 1 of 3 is the middle row, which keeps its two sides but has neither a top nor a
  // bottom line.
  formatter.LocalRowIndex = 1;
  EXPECT_EQ(formatter.GetCellBorders(), MakeCellBorders(TCellBorderStyle::cbsFull, TCellBorderStyle::cbsFull,
                                                        TCellBorderStyle::cbsNone, TCellBorderStyle::cbsNone));
  // The ID is written on a group's first row only.
  const TElementColumnDataLoadInfo& second = RowObject(*data, 0, 1);
  // The position can be set through a const reference: it affects how the row is displayed, not
  // the load it describes. Position 1 gives an empty text, position 0 gives "1" again.
  second.SetLocalRowIndex(1);
  EXPECT_EQ(second.AsWideString(), "");
  second.SetLocalRowIndex(0);
  EXPECT_EQ(second.AsWideString(), "1");

  // Water loads all below 1e-10 give no rows, also after a new initialisation.
  TLoadTablesProject::SetAll(f.First(TStructureType::fsWDistLoad), TStructureForcesResultTypeVector::rtvWaterLoad,
                             {0, 1e-11, 0});
  // The table was made before the loads were changed, so it has to be initialised again to see
  // them. The largest value, 1e-11, lies below the limit of 1e-10.
  data->ReInitialize();
  EXPECT_FALSE(data->HasData());
  // Losing its rows does not cost the table its seven columns.
  EXPECT_EQ(Headers(*data, 0).size(), 7u);
}

TEST(MovingLoadTable, OneRowPerPointLoadAndPerLineLoadChain) {
  TLoadTablesProject f;
  auto data = TTabelDataModel::Create<TMovingLoadsTable>(&f.Project);
  EXPECT_EQ(data->Caption(), "Moving load information");
  ASSERT_EQ(data->NrTabels(), 2);
  EXPECT_EQ(Headers(*data, 0), (Strings{"X_original#", "Y_original#", "X", "Y", "F_x#", "F_y#", "F_a,x#", "F_a,y#"}));
  // Sixteen columns: start and end points in X and Y, first original and then moved, make eight;
  // load and applied load at both ends make the other eight.
  EXPECT_EQ(Headers(*data, 1),
            (Strings{"X_start,original#", "Y_start,original#", "X_end,original#", "Y_end,original#", "X_start#",
                     "Y_start#", "X_end#", "Y_end#", "q_x,start#", "q_y,start#", "q_x,end#", "q_y,end#", "q_a,x,start#",
                     "q_a,y,start#", "q_a,x,end#", "q_a,y,end#"}));
  ASSERT_EQ(data->RowList(0).Count(), 1);
  EXPECT_EQ(Row(*data, 0, 0)[0], LocalizedNumbers("3.000"));
  // The line load's chain of two elements: its start and the far end of its last element.
  ASSERT_EQ(data->RowList(1).Count(), 1);
  // The chain runs from (0, 3) to (2, 3) and is moved by 0.5 in X, giving (0.5, 3) to (2.5, 3).
  // The load in y goes from -1 at the start to -2 at the end, so the end values must come from the
  // last element and not from the first.
  EXPECT_EQ(Row(*data, 1, 0), (Strings{LocalizedNumbers("0.000"), LocalizedNumbers("3.000"), LocalizedNumbers("2.000"),
                                       LocalizedNumbers("3.000"), LocalizedNumbers("0.500"), LocalizedNumbers("3.000"),
                                       LocalizedNumbers("2.500"), LocalizedNumbers("3.000"), LocalizedNumbers("0.000"),
                                       LocalizedNumbers("-1.000"), LocalizedNumbers("0.000"),
                                       LocalizedNumbers("-2.000"), LocalizedNumbers("0.000"), LocalizedNumbers("0.000"),
                                       LocalizedNumbers("0.000"), LocalizedNumbers("0.000")}));
}

// Without a property set the adaptor holds index 0, which is outside the table: units and numbers
// throw, while the text is merely empty.
TEST(LoadInfoAdaptor, PropertiesOutsideTheTableAndThreeDOnlyOnes) {
  TColumnDataAdaptorLoadInfo adaptor(nullptr);
  try {
    adaptor.DataUnit(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unexpected property-index: 0");
  }
  EXPECT_THROW(adaptor.AsDouble(nullptr), Exception);
  EXPECT_EQ(adaptor.AsString(nullptr), "");
  // Once a valid property is set, the same call that threw above returns. An ID has no unit, hence
  // the empty string.
  adaptor.SetLoadInfoPropIndex(TLoadInfoPropIndex::lipiID);
  EXPECT_EQ(adaptor.DataUnit(nullptr), "");
  using P = TLoadInfoPropIndex;
  for (const P index :
       {P::lipiCoordZ, P::lipiPointLoadZ, P::lipiAppliedLineLoadEndZ, P::lipiMomentX, P::lipiDynamicMomentZ})
    EXPECT_TRUE(TColumnDataAdaptorLoadInfo::IsThreeDOnlyProperty(index)) << static_cast<int>(index);
  // The bending moment belongs to the 2D tables, unlike the moment components in the list above.
  for (const P index : {P::lipiCoordY, P::lipiBendingMoment, P::lipiWaterLoadY, P::lipiID})
    EXPECT_FALSE(TColumnDataAdaptorLoadInfo::IsThreeDOnlyProperty(index)) << static_cast<int>(index);
  EXPECT_EQ(LoadInfoColumnName(P::lipiMovedLineLoadEndY), "Y_end#");
  EXPECT_EQ(LoadInfoColumnName(P::lipiBendingMoment), "M");
}

}  // namespace load_tables_test
}  // namespace qvx::test
