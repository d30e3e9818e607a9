// The coordinate cells of the input-node table are the node's coordinates as
// text, not the bytes of the row read as a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "features/tables/TableDataInputNodes.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/FakeVisualizationProject.h"

namespace qvx::test {
namespace input_node_text_test {

TEST(InputNodeTable, CoordinateCellsShowTheCoordinates) {
  FakeVisualizationProject project(FakeVisualizationProject::ModelKind::TriangleStrip);
  TDataModel& model = *project.GetDataModel();
  model.InputNodes().Clear();
  model.InputNodes().AddArray({12, 7});
  auto data = TTabelDataModel::Create<TTableDataInputNodes>(&project);
  ASSERT_EQ(data->RowList(0).Count(), 2);
  const TColumnList& columns = data->TableManager(0)->ColumnList();
  for (int row = 0; row < 2; ++row)
    for (int column : {2, 3}) {
      std::string text = columns[column]->GetAsString(row);
      std::replace(text.begin(), text.end(), ',', '.');
      const double value = columns[column]->GetAsDouble(row);
      ASSERT_FALSE(text.empty());
      EXPECT_NEAR(std::stod(text), value, 1e-3 * std::max(1.0, std::fabs(value))) << row << " " << column;
    }
}

}  // namespace input_node_text_test
}  // namespace qvx::test
