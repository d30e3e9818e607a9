// The data-model source export: the two tetrahedra's module, checked in beside
// this test, is what the export writes today and rebuilds the fixture's nodes,
// elements and stress points; module names, literals, reals and the listing
// that ends at the first filtered element.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "features/export/CodeExporter.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/CodeProjects.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace code_exporter_test {

// The search moves on by one character after each hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
std::size_t Occurrences(const std::string& AText, const std::string& APart) {
  std::size_t count = 0;
  for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++count;
  return count;
}

}  // namespace code_exporter_test

using namespace code_exporter_test;

// Works in two halves: the text written now is compared with the checked-in module, then the
// project built from that module is compared with the fixture.
TEST(CodeExporterTest, TheTwoTetrahedraModuleIsWhatTheExportWritesAndRebuildsTheFixture) {
  ScopedFakeResultData results;
  std::unique_ptr<TDataModel> fixture = CreateDataModel();
  BuildTwoTetrahedraModel(*fixture);
  ScopedTempFolder dir;
  TCodeExporter exporter;
  exporter.Export(dir.Path("TwoTetrahedraCodeProject.cpp"), *fixture, "Two \"tetrahedra\"");
  const std::string written = dir.ReadFile("TwoTetrahedraCodeProject.cpp");
  // The file must begin with the UTF-8 byte order mark.
  EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF");
  // A change on purpose: QVX_REGENERATE_CODE_PROJECT=1 writes the module over the checked-in one.
  if (std::getenv("QVX_REGENERATE_CODE_PROJECT"))
    exporter.Export(QVX_TEST_CODE_PROJECT, *fixture, "Two \"tetrahedra\"");
  // Compares the whole text, so any change in what the exporter writes fails here. After a
  // regeneration the file matches at once, but the project looked up below is still the one
  // compiled into this program earlier.
  EXPECT_EQ(written, ScopedTempFolder::ReadPath(QVX_TEST_CODE_PROJECT));

  const TBaseCodeProject* project = TCodeProjectList::Instance().Find("TwoTetrahedraCodeProject");
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->Title(), "Two \"tetrahedra\"");
  const std::unique_ptr<TDataModel> model = project->CreateDataModel();
  // The loop indexes both models by the same number, so the counts must agree before it runs.
  ASSERT_EQ(model->Nodes().Count(), fixture->Nodes().Count());
  for (std::int32_t i = 0; i < model->Nodes().Count(); ++i) {
    EXPECT_EQ(model->Nodes()[i].ID(), fixture->Nodes()[i].ID());
    // Coordinates are compared exactly, without a tolerance, because the reals in the module must
    // read back as the very same doubles.
    EXPECT_EQ(model->Nodes()[i].Coord().X, fixture->Nodes()[i].Coord().X);
    EXPECT_EQ(model->Nodes()[i].Coord().Y, fixture->Nodes()[i].Coord().Y);
    EXPECT_EQ(model->Nodes()[i].Coord().Z, fixture->Nodes()[i].Coord().Z);
  }
  EXPECT_TRUE(model->Is3D());
  EXPECT_EQ(model->GenInfo()->NrNodesPerElement(), 10);
  ASSERT_EQ(model->SoilElementList().Count(), fixture->SoilElementList().Count());
  for (std::int32_t e = 0; e < model->SoilElementList().Count(); ++e) {
    const TSoilElem& rebuilt = *model->SoilElementList()[e];
    const TSoilElem& original = *fixture->SoilElementList()[e];
    EXPECT_EQ(rebuilt.GlobalID().AsOneBasedIndex(), original.GlobalID().AsOneBasedIndex());
    EXPECT_EQ(rebuilt.ClusterID(), original.ClusterID());
    EXPECT_EQ(rebuilt.IsActive(), original.IsActive());
    ASSERT_EQ(rebuilt.NodeCount(), original.NodeCount());
    // Node order within the element counts, not just the set of nodes.
    for (std::int32_t n = 0; n < rebuilt.NodeCount(); ++n) EXPECT_EQ(rebuilt.Node(n).ID(), original.Node(n).ID());
    ASSERT_EQ(rebuilt.GetNrStressPoints(), original.GetNrStressPoints());
    for (std::int32_t i = 0; i < rebuilt.GetNrStressPoints(); ++i) {
      // Stress point coordinates must match to the last bit as well.
      const TQvxPointRec a = rebuilt.GetStressPoint(i)->Coord(), b = original.GetStressPoint(i)->Coord();
      EXPECT_EQ(a.X, b.X);
      EXPECT_EQ(a.Y, b.Y);
      EXPECT_EQ(a.Z, b.Z);
    }
  }
}

// A module name drops the folder and the extension, turns blanks and hyphens into underscores, and
// gets an underscore in front when it would start with a digit.
TEST(CodeExporterTest, ModuleNamesLiteralsAndReals) {
  for (const auto& [file, module] :
       std::vector<std::pair<std::string, std::string>>{{"/x/Case12.cpp", "Case12"},
                                                        {"Case12.pas", "Case12"},
                                                        {"/a.b/my case-1.cpp", "my_case_1"},
                                                        {"12 steps.cpp", "_12_steps"}})
    EXPECT_EQ(TCodeExporter::ModuleName(file), module) << file;
  // Quotes and backslashes inside the text are escaped, and the result carries its own surrounding
  // quotes.
  EXPECT_EQ(TCodeExporter::Literal("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
  // Seventeen significant digits are enough to get any double back unchanged, which is why 0.1 is
  // written with its long tail.
  EXPECT_EQ(TCodeExporter::Real(0.1), "0.10000000000000001");
  // The added ".0" keeps a whole number a floating-point literal in the written source.
  EXPECT_EQ(TCodeExporter::Real(2), "2.0");
  EXPECT_EQ(TCodeExporter::Real(-1.5e-20), "-1.5000000000000001e-20");
  EXPECT_EQ(std::stod(TCodeExporter::Real(1.0 / 3)), 1.0 / 3);
}

TEST(CodeExporterTest, TheListingEndsAtTheFirstFilteredElement) {
  ScopedFakeResultData results;
  std::unique_ptr<TDataModel> model = CreateDataModel();
  std::vector<TTetraOfModel> tetrahedra;
  // Each tetrahedron is 1 wide and starts 2 further along x, so none of them touch.
  for (int i = 0; i < 4; ++i)
    tetrahedra.push_back({{TQvxPointRec{2.0 * i, 0, 0}, {2.0 * i + 1, 0, 0}, {2.0 * i, 1, 0}, {2.0 * i, 0, 1}}});
  BuildTetrahedraModel(*model, tetrahedra);
  // With index 2 filtered, elements 0 and 1 are listed. Element 3 is not filtered but is left out
  // too, because the listing stops and does not skip; that gives the counts of 2 below.
  model->SoilElementList()[2]->SetIsFiltered(true);
  ScopedTempFolder dir;
  TCodeExporter exporter;
  exporter.Export(dir.Path("Filtered.cpp"), *model, "");
  const std::string text = exporter.Text();
  EXPECT_EQ(Occurrences(text, "FDataModel.CreateNewSoilElement("), 2u);
  EXPECT_EQ(Occurrences(text, "  soil = FDataModel.SoilElementList()["), 2u);
  EXPECT_NE(text.find("class TCodeProject_Filtered final : public TBaseCodeProject {"), std::string::npos);
  // The folder "missing" does not exist, and the export raises an error instead of creating it.
  EXPECT_THROW(exporter.Export(dir.Path("missing/Filtered.cpp"), *model, ""), EInOutError);
}
