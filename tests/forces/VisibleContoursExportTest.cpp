// The developer's export of the soil a view shows, over the pile box: five
// files in the folder, of the sizes the mesh gives.
#include "features/forces/VisibleContoursExport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "features/forces/VisualizationDataStructuralForces.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedTempFolder.h"
#include "ui/views/DevelopMenuRules.h"

namespace qvx {
namespace visible_contours_export_test {

std::vector<std::string> Lines(const std::string& AFile) {
  std::ifstream in(AFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Words(const std::string& ALine) {
  std::istringstream in(ALine);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(VisibleContoursExportTest, TheFiveFilesDescribeTheVisibleSoil) {
  test::TPileBox box;
  test::ScopedReportCatalogue catalogue;
  test::ScopedRecordingRendererClass renderer;
  test::TEntityDescriptionFolder folder;
  TModel entities(box.Project.GetDataModel(), folder.ProjectDir());
  box.Project.SetModel(&entities);
  auto view = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&box.Project, nullptr, nullptr);
  test::ScopedTempFolder out;
  const std::string target = out.Path("") + "/";
  // The forces unit installed it as the developer menu's export.
  ASSERT_TRUE(static_cast<bool>(DevelopMenuHooks().ExportVisibleContours));
  DevelopMenuHooks().ExportVisibleContours(*view, target);
  const TDataModel& model = *box.Project.GetDataModel();
  const std::vector<std::string> nodes = Lines(target + "nodes.txt");
  ASSERT_EQ(nodes.size(), static_cast<std::size_t>(model.Nodes().Count()));
  EXPECT_EQ(Words(nodes[0]).size(), 3u);
  const std::vector<std::string> elements = Lines(target + "elements.txt");
  EXPECT_EQ(elements.size(), static_cast<std::size_t>(model.SoilElementList().Count()));
  // Cluster − 1 and ten node indices per ten-node tetrahedron.
  EXPECT_EQ(Words(elements[0]).size(), 11u);
  // Eight sub-tetrahedra per element; "-1" first.
  const std::vector<std::string> mesh = Lines(target + "finitemesh.txt");
  EXPECT_EQ(mesh.size(), 8 * elements.size());
  ASSERT_EQ(Words(mesh[0]).size(), 5u);
  EXPECT_EQ(Words(mesh[0])[0], "-1");
  // The whole box shows: its outer faces, four triangles of three nodes each per face.
  const std::vector<std::string> faces = Lines(target + "faces.txt");
  ASSERT_FALSE(faces.empty());
  EXPECT_EQ(Words(faces[0]).size(), 1u + 4 * 3);
  const std::vector<std::string> contour = Lines(target + "contour.txt");
  EXPECT_EQ(contour.size(), 4 * faces.size());
  EXPECT_EQ(Words(contour[0]).size(), 4u);
}

}  // namespace visible_contours_export_test
}  // namespace qvx
