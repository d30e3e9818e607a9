#include "ui/views/DevelopMenuRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace develop_menu_rules_test {

TEST(DevelopMenuRulesTest, NodeInfluencesSplitCornerNodesFromTheOthers) {
  // The two tetrahedra of ten nodes (and a collapsed third) over five corner points.
  auto model = test::CreateDataModel();
  test::BuildSelectionModel(*model);
  const std::vector<double> corner = NodeInfluenceSizes(*model, true);
  const std::vector<double> others = NodeInfluenceSizes(*model, false);
  EXPECT_EQ(corner.size(), 5u);
  EXPECT_EQ(corner.size() + others.size(), static_cast<std::size_t>(model->Nodes().Count()));
  // A corner sees at least the ten nodes of its element, itself included; so does every other node a soil
  // element uses (the structures' own nodes are used by none: 0).
  for (double size : corner) EXPECT_GE(size, 10.0);
  for (double size : others) EXPECT_TRUE(size == 0.0 || size >= 10.0) << size;
  EXPECT_GT(std::count_if(others.begin(), others.end(), [](double ASize) { return ASize >= 10.0; }), 0);
  // A node that no element uses counts among the others, with the size 0.
  model->Nodes().Add(9, 9, 9);
  const std::vector<double> more = NodeInfluenceSizes(*model, false);
  ASSERT_EQ(more.size(), others.size() + 1);
  EXPECT_EQ(more.back(), 0.0);
}

TEST(DevelopMenuRulesTest, TheContourTablesHaveALinePerContourType) {
  auto model = test::CreateDataModel();
  const std::string options = ContourOptionsText(*model->GenInfo());
  std::istringstream lines(options);
  std::string line, first;
  int count = 0;
  while (std::getline(lines, line)) {
    if (count == 0) first = line;
    ++count;
  }
  EXPECT_EQ(count, 754);
  // Each "%%%%" of the pattern is "%%" in the line.
  EXPECT_EQ(first.rfind("| 0 | ", 0), 0u) << first;
  EXPECT_NE(first.find("| %% "), std::string::npos) << first;
  EXPECT_NE(first.find(" %% | no min | no max | yes | yes |abs(max) = red | 1E-10 |"), std::string::npos) << first;
  const std::string menu = ContourInMenuText(*model->GenInfo(), nullptr);
  EXPECT_EQ(menu.rfind("0\t", 0), 0u);
  EXPECT_EQ(std::count(menu.begin(), menu.end(), '\n'), 754);
}

TEST(DevelopMenuRulesTest, TheExportFolderIsTheSettingElseTheProjects) {
  test::ScopedRegistry registry;
  EXPECT_EQ(DeveloperExportFolder("/p/box"), "/p/box/");
  EXPECT_EQ(DeveloperExportFolder(""), "");
  auto model = test::CreateDataModel();
  test::BuildSelectionModel(*model);
  // Each structure's text in the list's order, each ending a line.
  const std::string text = StructuresText(*model);
  ASSERT_GT(model->StructureList().Count(), 1);
  const std::size_t first = text.find(model->StructureList()[0]->ToString() + "\r\n");
  const std::size_t second = text.find(model->StructureList()[1]->ToString() + "\r\n");
  EXPECT_EQ(first, 0u);
  EXPECT_NE(second, std::string::npos);
}

TEST(DevelopMenuRulesTest, TheMaterialTestReadsUserParameterOneOfTheSecondSoilOfTheListInUse) {
  test::TFakeMaterialList classic;
  test::TFakeMaterialXList framework;
  // One soil of each kind: nothing to look at.
  classic.Add("Clay", 1);
  framework.Add("Sand", 2);
  EXPECT_FALSE(SecondSoilUserParameter(&classic, &framework, true).has_value());
  EXPECT_FALSE(SecondSoilUserParameter(&classic, &framework, false).has_value());
  EXPECT_FALSE(SecondSoilUserParameter(nullptr, nullptr, false).has_value());
  // A plate between the soils is no soil.
  classic.Add("Wall", 3, &test::FakeMaterialClasses().MatPlate2D);
  classic.Add("Peat", 4)->UserModel.Parameters = {{"p0", "kPa"}, {"e0", "-"}};
  framework.Add("Gravel", 5)->UserModel.Parameters = {{"a", "m"}, {"b", "kN/m^3"}};
  EXPECT_EQ(SecondSoilUserParameter(&classic, &framework, true), (std::pair<std::string, std::string>{"e0", "-"}));
  EXPECT_EQ(SecondSoilUserParameter(&classic, &framework, false), (std::pair<std::string, std::string>{"b", "kN/m^3"}));
}

}  // namespace develop_menu_rules_test
}  // namespace qvx
