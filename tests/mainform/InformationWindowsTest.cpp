// The information windows of the Project menu over the samples: the structures
// per phase of the box and the strip written with their structures, and the
// node fixities of the box with its boundary conditions (the base fixed, each
// side in its normal direction); each window shown whole, Escape closes it. The
// windows are grabbed to /tmp/qvx_information_*.png for a look.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "apps/headless/HeadlessProject.h"
#include "core/HiddenSettings.h"
#include "features/tables/TableDataActiveStructures.h"
#include "features/tables/TableDataInputNodes.h"
#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/base/qt/TableGrid.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/VistarVisualizationProject.h"

namespace qvx {
namespace information_windows_test {

using namespace qvx::test;
using namespace qvx::sample;

// A sample opened as the program opens it (the classic materials), with the adapter the information windows read.
struct TOpenedSample {
  explicit TOpenedSample(const TSampleProjectSpec& ASpec) {
    SetHiddenSetting("USE_LEGACY_MATERIALS", true);
    File = WriteSampleProject(Folder.Folder(), ASpec.Kind == TSampleKind::skBox ? "box" : "strip", ASpec);
    Opened = OpenProjectHeadless(File, TProjectRoute::prFiles);
    if (Opened.Loaded) Adapter = std::make_unique<TVistarVisualizationProject>(*Opened.Manager);
  }
  ScopedTempFolder Folder;
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  std::string File;
  THeadlessOpenResult Opened;
  std::unique_ptr<TVistarVisualizationProject> Adapter;
};

// Table AIndex as the window's Copy writes it, one line a row (the header first).
std::vector<std::string> TableLines(TTabelDataModel& AData, int AIndex, const std::string& AFolder) {
  const std::string file = AFolder + "/table.txt";
  AData.SaveToFile(AIndex, file);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line != "\r") lines.push_back(line);
  return lines;
}

TSampleProjectSpec BoxSpec(bool AStructures) {
  TSampleProjectSpec spec;
  spec.Box = {2, 2, 2};
  spec.Structures = AStructures;
  spec.Database = false;
  return spec;
}

TSampleProjectSpec StripSpec() {
  TSampleProjectSpec spec;
  spec.Kind = TSampleKind::skStrip;
  spec.Triangles = 8;
  spec.Structures = true;
  spec.Database = false;
  return spec;
}

}  // namespace information_windows_test

using namespace information_windows_test;

// Each structure of the samples is listed once in the table of its kind, active ("X") in every calculated phase.
TEST(InformationWindowsTest, TheStructuresPerPhaseListTheSamplesStructures) {
  struct TCase {
    TSampleProjectSpec Spec;
    int Tables;
    int Rows;
  };
  // The box: a plate wall of 8 plates, a geogrid of 4, an embedded beam of 2, a node-to-node and a fixed-end
  // anchor; the strip: a plate of 4 and an anchor.
  for (const TCase& c : {TCase{BoxSpec(true), 5, 16}, TCase{StripSpec(), 2, 5}}) {
    TOpenedSample sample(c.Spec);
    SCOPED_TRACE(sample.File);
    ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
    auto data = TTabelDataModel::Create<TTableDataActiveStructures>(sample.Adapter.get());
    ASSERT_TRUE(data->HasData());
    int tables = 0, rows = 0;
    for (int i = 0; i < data->NrTabels(); ++i) {
      if (!data->HasData(i)) continue;
      ++tables;
      const std::vector<std::string> lines = TableLines(*data, i, sample.Folder.Folder());
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(data->RowList(i).Count()) + 1);
      for (std::size_t l = 1; l < lines.size(); ++l) {
        ++rows;
        // The initial phase and the two calculated phases: the structures come in the first calculated one.
        std::istringstream words(lines[l]);
        std::string id, mark;
        words >> id;
        int marks = 0;
        while (words >> mark) marks += mark == "X";
        EXPECT_GE(marks, 1) << lines[l];
      }
    }
    EXPECT_EQ(tables, c.Tables);
    EXPECT_EQ(rows, c.Rows);
  }
}

// The strip's plate and node-to-node anchor take set 1 of their classes from the classic material file, the
// plate's "Plate" and the anchor's "Anchor", whose spacing out of the plane is 2 m.
TEST(InformationWindowsTest, TheStripsStructuresTakeTheirSetsOfTheClassicMaterialFile) {
  TOpenedSample sample(StripSpec());
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  TDataModel* model = sample.Opened.Manager->DataModel();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->ResultData(), nullptr);
  for (const auto& [type, name] :
       {std::pair{TStructureType::fsPlate2D, "Plate"}, std::pair{TStructureType::fsNodeToNodeAnchor, "Anchor"}}) {
    const TStructureList& structures = model->GetStructureTypeList(type);
    ASSERT_GT(structures.Count(), 0) << name;
    for (const TStructure* structure : structures) {
      EXPECT_EQ(structure->GetMaterialID(), 1) << name;
      const TQvxMaterial_Virtual* material =
          GetMaterialForStructureType(model->MaterialList(), type, structure->GetMaterialID());
      ASSERT_NE(material, nullptr) << name;
      EXPECT_EQ(material->Identification(), name);
    }
  }
  const TStructure& anchor = *model->GetStructureTypeList(TStructureType::fsNodeToNodeAnchor).Items(0);
  EXPECT_EQ(MaterialLSpacingOf(*model->ResultData(), anchor), std::optional<double>(2.0));
}

// The box's boundary conditions: every node of the base fixed in x, y and z, a node of a side in its normal
// direction alone, the inner nodes above the base free (not listed).
TEST(InformationWindowsTest, TheNodeFixitiesListTheBoxsBoundaryConditions) {
  TOpenedSample sample(BoxSpec(false));
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  auto data = TTabelDataModel::Create<TTableDataNodeFixities>(sample.Adapter.get());
  ASSERT_TRUE(data->HasData());
  // 5 x 5 x 5 nodes, of which 3 x 3 x 4 inside the sides and above the base.
  EXPECT_EQ(data->RowList(0).Count(), 125 - 36);
  const std::vector<std::string> lines = TableLines(*data, 0, sample.Folder.Folder());
  ASSERT_EQ(lines.size(), 90u);
  std::map<int, std::string> fixed;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    std::istringstream words(lines[l]);
    int node = 0;
    words >> node;
    std::string rest;
    std::getline(words, rest);
    fixed[node] = rest;
  }
  // Node 1 at the origin (base), node 31 at (0, 0.5, 0.5) on the left side, node 38 at (1, 1, 0.5) inside.
  ASSERT_TRUE(fixed.count(1));
  ASSERT_TRUE(fixed.count(31));
  EXPECT_FALSE(fixed.count(38));
  const auto marks = [](const std::string& ARow) {
    std::istringstream words(ARow);
    std::vector<std::string> all;
    for (std::string w; words >> w;) all.push_back(w);
    return all;
  };
  EXPECT_EQ(marks(fixed[1]).size(), 3u) << fixed[1];
  EXPECT_EQ(marks(fixed[31]).size(), 1u) << fixed[31];
}

// The information windows open whole on the screen over the samples, and Escape closes them.
TEST(InformationWindowsTest, TheWindowsShowTheirTablesWholeAndEscapeClosesThem) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  TOpenedSample box(BoxSpec(true));
  ASSERT_TRUE(box.Opened.Loaded) << box.Opened.Problems;
  for (const char* name : {"structures_per_phase", "node_fixities"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TTabelDataModel> data =
        std::string(name) == "node_fixities"
            ? std::unique_ptr<TTabelDataModel>(TTabelDataModel::Create<TTableDataNodeFixities>(box.Adapter.get()))
            : std::unique_ptr<TTabelDataModel>(TTabelDataModel::Create<TTableDataActiveStructures>(box.Adapter.get()));
    auto* form = new TFrmModelTable(nullptr, box.Adapter.get(), std::move(data));
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QCoreApplication::processEvents();
    const QRect area = form->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(form->frameGeometry())) << "off the screen";
    TTableGrid* grid = form->ShownGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->RowCount(), 1);
    form->grab().save(QString("/tmp/qvx_information_%1.png").arg(name));
    const QPointer<QWidget> alive(form);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
  }
}

}  // namespace qvx
