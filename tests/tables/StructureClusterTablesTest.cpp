// Structures per phase, the applied volume strain of clusters and their
// deconfinement factors, over the two tetrahedra.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/tables/TableDataActiveStructures.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/ElementRowFixtures.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ModelInfoFixtures.h"

namespace qvx::test {
namespace structure_cluster_tables_test {

// Headers in column order, so an index into the result is also the column index.
std::vector<std::string> HeadersOf(const TTabelDataModel& AData, int ATable) {
  std::vector<std::string> headers;
  const TColumnList& columns = AData.TableManager(ATable)->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) headers.push_back(columns[i]->Header());
  return headers;
}

// Asks each column for its text at ARow, so that a whole row can be compared in one expectation.
// The cells stand in the same order as the result of HeadersOf.
std::vector<std::string> RowOf(const TTabelDataModel& AData, int ATable, int ARow) {
  std::vector<std::string> cells;
  const TColumnList& columns = AData.TableManager(ATable)->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) cells.push_back(columns[i]->GetAsString(ARow));
  return cells;
}

// TableTypes is searched by integer, hence the cast. The tests read a negative result as "no table
// for this type", so check it before using it as a table index.
int TableOf(const TTableDataActiveStructures& AData, TStructureType AType) {
  return AData.TableTypes().IndexOf(static_cast<std::int32_t>(AType));
}

TEST(ActiveStructuresTable, SeventeenTablesWithAMarkPerActivePhase) {
  TStructureTablesProject f;
  auto data = TTabelDataModel::Create<TTableDataActiveStructures>(&f.Project);
  EXPECT_EQ(data->Caption(), "Active structures");
  ASSERT_EQ(data->NrTabels(), 17);
  // Point supports have a table ("Fixed-end anchor"), grout bodies none.
  EXPECT_GE(TableOf(*data, TStructureType::fsPointSupport), 0);
  EXPECT_LT(TableOf(*data, TStructureType::fsAnchorGroutBody), 0);
  EXPECT_EQ(data->TableManager(0)->Caption(), "Beam");
  const int plates = TableOf(*data, TStructureType::fsPlate);
  // Stops here if plates have no table, because a negative index must not reach TableManager or
  // RowList.
  ASSERT_GE(plates, 0);
  EXPECT_EQ(data->TableManager(plates)->Caption(), "Plate");
  // "Id", then the phases' descriptions.
  const std::vector<std::string> headers = HeadersOf(*data, plates);
  // One "Id" column and five phases, so the n-th phase is found at index n: headers[2] is the
  // second phase.
  ASSERT_EQ(headers.size(), 6u);
  EXPECT_EQ(headers[0], "Id");
  EXPECT_EQ(headers[2], "Excavation");
  ASSERT_EQ(data->RowList(plates).Count(), 1);
  // The plate is marked in the first and fourth phases, at indices 1 and 4. A phase without the
  // plate, such as "Excavation" at index 2, gives an empty text and not a missing cell.
  EXPECT_EQ(RowOf(*data, plates, 0), (std::vector<std::string>{std::to_string(f.Plate().ID()), "X", "", "", "X", ""}));
  const int interfaces = TableOf(*data, TStructureType::fsInterface);
  ASSERT_GT(data->RowList(interfaces).Count(), 0);
  // Index 5 is the last phase, where the interface is active although the plate is not.
  EXPECT_EQ(RowOf(*data, interfaces, 0)[5], "X");
  // No beams in the model: an empty table.
  EXPECT_FALSE(data->HasData(0));
  // Without an index HasData answers for the tables together: the empty beam table does not make
  // it false.
  EXPECT_TRUE(data->HasData());
  // A phase beyond the row's is a range error.
  TColumnDataAdaptorActiveStructures beyond(nullptr);
  // The table has five phase columns, so 7 lies beyond the marks of the plate's row.
  beyond.SetColVal(7);
  EXPECT_THROW(beyond.AsString(data->RowList(plates).Items(0)), ERangeError);
}

TEST(ClusterTables, VolumesChangesAndUnits) {
  FakeVisualizationProject project;
  TDataModel& model = *project.GetDataModel();
  ASSERT_GT(model.Clusters().Count(), 0);
  TCluster& cluster = *model.Clusters().Items(0);
  // The expected cells follow from these inputs: the total change 0.02 is shown as 2.0 % and as
  // the area 12.5 * 0.02 = 0.25, the phase change 0.01 as 1.0 %.
  cluster.SetVolume(12.5);
  cluster.SetTotalVolumeChange(0.02);
  cluster.SetPhaseVolumeChange(0.01);
  auto data = TTabelDataModel::Create<TTableDataClusterVolumes>(&project);
  EXPECT_EQ(data->TableManager(0)->Caption(), "Applied volume strain");
  const std::string delta = "\xCE\x94";
  // The total change stands twice under the same header, at index 2 as a percentage and at index 3
  // as an area, so the header text alone does not identify a column.
  EXPECT_EQ(HeadersOf(*data, 0),
            (std::vector<std::string>{"ID", "Volume_init", delta + "Volume_tot#", delta + "Volume_tot#",
                                      delta + "Volume_phase#", delta + "Volume_phase#"}));
  ASSERT_EQ(data->RowList(0).Count(), model.Clusters().Count());
  const TColumnList& columns = data->TableManager(0)->ColumnList();
  const TGenInfo& units = *model.GenInfo();
  // Converts with the model's own units, so the expectations do not depend on the length unit of
  // the project.
  const auto area = [&](double AValue) {
    return units.GetPresentationValueFromStorage(AValue, TQuantityType_DataModel::qtdmArea);
  };
  EXPECT_DOUBLE_EQ(columns[1]->GetAsDouble(0), area(12.5));
  EXPECT_DOUBLE_EQ(columns[2]->GetAsDouble(0), 2.0);
  EXPECT_DOUBLE_EQ(columns[3]->GetAsDouble(0), area(0.25));
  EXPECT_DOUBLE_EQ(columns[4]->GetAsDouble(0), 1.0);
  EXPECT_EQ(columns[1]->DataUnit(), units.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance) + "^2#");
  EXPECT_EQ(columns[2]->DataUnit(), "%");
  EXPECT_EQ(columns[0]->DataUnit(), "");
  // Ties row 0 to the cluster whose volumes were set above.
  EXPECT_EQ(columns[0]->GetAsString(0), std::to_string(cluster.ID()));
}

TEST(ClusterTables, InactiveClustersWithTheirDeconfinementByName) {
  TElementRowsFixture rows;
  TColumnDataAdaptorCluster adaptor(nullptr);
  adaptor.SetEntityRegistry(&rows.EntityModel);
  TCluster& first = *rows.DataModel->Clusters().Items(0);
  // The doubled backslashes are C++ escapes: the name holds one backslash before each underscore.
  EXPECT_EQ(adaptor.GetClusterName(first), "Soil\\_1\\_1");
  // A cluster without elements is named by its number instead of failing the table.
  TCluster empty(99);
  empty.SetID(99);
  EXPECT_EQ(adaptor.GetClusterName(empty), "99");

  FakeVisualizationProject project;
  TDataModel& model = *project.GetDataModel();
  // One factor for all clusters, so the value expected in row 0 does not depend on which inactive
  // cluster comes first.
  for (int i = 0; i < model.Clusters().Count(); ++i) model.Clusters().Items(i)->SetDeconfinement(0.4);
  // The first cluster's soil is switched off.
  for (TSoilElem* element : model.Clusters().Items(0)->SoilElemList())
    if (element) element->SetIsActive(false);
  auto data = TTabelDataModel::Create<TTableDataDeconfinement>(&project);
  EXPECT_EQ(data->TableManager(0)->Caption(), "Deconfinement factors");
  EXPECT_EQ(HeadersOf(*data, 0), (std::vector<std::string>{"Cluster", "Deconfinement(1-\xCE\xB2)"}));
  int inactive = 0;
  // Counted from the model and not assumed to be one, since further clusters may be inactive too.
  // Active clusters get no row.
  for (int i = 0; i < model.Clusters().Count(); ++i)
    if (!model.Clusters().Items(i)->IsActive()) ++inactive;
  ASSERT_GE(inactive, 1);
  ASSERT_EQ(data->RowList(0).Count(), inactive);
  EXPECT_DOUBLE_EQ(data->TableManager(0)->ColumnList()[1]->GetAsDouble(0), 0.4);
  EXPECT_EQ(data->TableManager(0)->ColumnList()[1]->DataUnit(), "%");
}

}  // namespace structure_cluster_tables_test
}  // namespace qvx::test
