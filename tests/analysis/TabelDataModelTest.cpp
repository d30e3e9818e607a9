/*
 * Runs a table data model through a small subclass whose captions and row counts come from a
 * static list. Probe writes that list and then creates the model, whose overrides read it to add
 * the tables, give each one column and fill in the rows. The tests then check the row counts, the
 * trimming of units, the report files written to a temporary folder, and who owns the grids
 * attached to the tables.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "features/tables/TabelDataModel.h"
#include "features/tables/TableDataInputNodes.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ScopedTempFolder.h"
#include "visualization/core/ReportResultData.h"

namespace qvx::test {
namespace {

// A row of the probe tables: a number.
class TProbeRow : public TObject {
public:
  explicit TProbeRow(int AValue) : Value(AValue) {}
  std::string ClassName() const override { return "TProbeRow"; }
  int Value = 0;
};

// The number and the text both go through AsInteger, so a null item reads as 0 or "0" and never as
// an empty cell.
class TProbeAdaptor : public TColumnDataAdaptorDouble {
public:
  using TColumnDataAdaptorDouble::TColumnDataAdaptorDouble;
  std::int32_t AsInteger(const void* AItem) const override {
    // The untyped pointer is taken as a TObject first and only then cast down to the row. Items
    // must therefore be handed over as TObject addresses.
    return AItem ? static_cast<const TProbeRow*>(static_cast<const TObject*>(AItem))->Value : 0;
  }
  double AsDouble(const void* AItem) const override { return AsInteger(AItem); }
  std::string AsString(const void* AItem) const override { return std::to_string(AsInteger(AItem)); }
  std::string DataUnit(const TDataModel*) const override { return Unit; }
  // Padded on both sides, so that a column reporting "kN" proves the trimming took place.
  std::string Unit = "  kN ";
};

// Tables of the given captions and row counts, one column each.
class TProbeTabelData : public TTabelDataModel {
public:
  // One static list serves every probe model, so a later Probe call replaces the list of an
  // earlier one. FillRows indexes it by table number and needs an entry for each table.
  static std::vector<std::pair<std::string, int>>& Tables() {
    static std::vector<std::pair<std::string, int>> tables;
    return tables;
  }

protected:
  friend class TTabelDataModel;
  using TTabelDataModel::TTabelDataModel;
  void CreateTables() override {
    for (const auto& [caption, rows] : Tables()) AddTable(caption, true);
  }
  // Loops over the tables that exist already, so CreateTables has to run first. The empty callback
  // leaves the adaptor with its default unit.
  void CreateColumns() override {
    for (int i = 0; i < NrTabels(); ++i) AddTableColumn<TProbeAdaptor>(i, true, "Value", [](TProbeAdaptor&) {});
  }
  // Row r holds r + 1: a table of 2 rows holds 1 and 2, and the report test looks for that 2.
  void FillRows() override {
    for (int i = 0; i < NrTabels(); ++i)
      for (int r = 0; r < Tables()[static_cast<std::size_t>(i)].second; ++r)
        RowList(i).Add(std::make_unique<TProbeRow>(r + 1));
  }
};

// The list has to be set before Create, which receives no captions or counts itself.
std::unique_ptr<TProbeTabelData> Probe(std::vector<std::pair<std::string, int>> ATables) {
  TProbeTabelData::Tables() = std::move(ATables);
  return TTabelDataModel::Create<TProbeTabelData>(nullptr);
}

// Binary mode keeps the byte order mark and the CR LF pairs as they are on disk. A file that can't
// be opened gives an empty string.
std::string ReadFile(const std::string& AFile) {
  std::ifstream in(AFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TabelDataModel, DataCountsTheTablesThatHaveRows) {
  struct TCase {
    std::vector<int> Rows;
    bool HasData;
    int WithData;
  };
  // Tables without rows still count as tables: {2, 0, 1} gives 3 tables, of which 2 have data.
  for (const TCase& c :
       {TCase{{0}, false, 0}, TCase{{0, 0, 0}, false, 0}, TCase{{2, 0, 1}, true, 2}, TCase{{3}, true, 1}}) {
    std::vector<std::pair<std::string, int>> tables;
    for (int rows : c.Rows) tables.emplace_back("T", rows);
    auto data = Probe(tables);
    EXPECT_EQ(data->NrTabels(), static_cast<int>(c.Rows.size()));
    EXPECT_EQ(data->HasData(), c.HasData);
    EXPECT_EQ(data->NrTabelWithDatas(), c.WithData);
    for (int i = 0; i < data->NrTabels(); ++i) EXPECT_EQ(data->HasData(i), c.Rows[static_cast<std::size_t>(i)] > 0);
    EXPECT_EQ(data->TableGridList().Count(), data->NrTabels());
  }
  auto data = Probe({{"T", 1}});
  // With one table, index 1 is just past the end.
  EXPECT_THROW(data->HasData(1), EListError);
  EXPECT_THROW(data->Initialize(nullptr, -1), EListError);
  EXPECT_EQ(data->GetRowHint(0), 1);
}

TEST(TabelDataModel, UnitsAreTrimmedExceptASingleBlank) {
  EXPECT_EQ(TrimColumnUnit("  kN "), "kN");
  EXPECT_EQ(TrimColumnUnit(" "), " ");
  EXPECT_EQ(TrimColumnUnit("   "), "");
  EXPECT_EQ(TrimColumnUnit(""), "");
  auto data = Probe({{"T", 1}});
  EXPECT_EQ(data->TableManager(0)->ColumnList()[0]->DataUnit(), "kN");
}

TEST(TabelDataModel, ReportTablesAreNamedByChapterAndCaption) {
  ScopedTempFolder folder;
  TReportResultData report;
  report.SetWorkingDirectory(folder.Folder());
  // The second caption holds characters unfit for a file name: colon, slash and question mark each
  // become an underscore, while @ and # are dropped.
  auto data = Probe({{"Input nodes", 2}, {"Loads: a/b?c@d#e", 1}});
  data->AddTableToReport(report, 0, "3.2", false);
  data->AddTableToReport(report, 1, "3.3", true);
  ASSERT_EQ(report.Chapters().size(), 2u);
  EXPECT_EQ(report.Chapters()[0]->Description(), "3.2 Input nodes");
  EXPECT_EQ(report.Chapters()[0]->Filename(), report.WorkingDirectory() + "3.2 Input nodes.TXT");
  EXPECT_EQ(report.Chapters()[1]->Filename(), report.WorkingDirectory() + "3.3 Loads_ a_b_cde.TXT");
  const std::string text = ReadFile(report.Chapters()[0]->Filename());
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find("Value [kN]"), std::string::npos);
  EXPECT_NE(text.find("2\r\n"), std::string::npos);

  data->SaveToFile(0, folder.Path("plain.txt"));
  // Saving directly gives the same bytes as the report did for this table.
  EXPECT_EQ(ReadFile(folder.Path("plain.txt")), text);
  EXPECT_THROW(data->SaveToFile(0, folder.Path("missing/x.txt")), EFCreateError);
}

// A window's grid: notes whether it is still alive when asked.
class TWindowGrid final : public TModelTableGrid {
public:
  TTableManager* TableManager() const override { return FManager; }
  void SetTableManager(TTableManager* AManager) override { FManager = AManager; }

private:
  TTableManager* FManager = nullptr;
};

TEST(TabelDataModel, AWindowsGridIsNeverFreedByTheData) {
  // Declared outside the block, so it outlives the data and can be used after the data's
  // destructor has run.
  TWindowGrid window;
  {
    auto data = Probe({{"A", 1}, {"B", 2}});
    data->Initialize(&window, 0);
    data->Initialize(nullptr, 1);  // the data's own grid; the window's stays the window's
    // Repeating the call for the same table must leave it with an owned grid that is still linked
    // to its manager.
    data->Initialize(nullptr, 1);
    EXPECT_EQ(window.TableManager(), data->TableManager(0));
    EXPECT_FALSE(data->TableGridList().Owns(0));
    EXPECT_TRUE(data->TableGridList().Owns(1));
    EXPECT_EQ(data->TableGridList().Items(1)->TableManager(), data->TableManager(1));
    // Table 0 then moves into a grid of the data's own: the window's grid is let go, not freed.
    data->Initialize(nullptr, 0);
    EXPECT_TRUE(data->TableGridList().Owns(0));
  }
  window.SetTableManager(nullptr);  // still a live object (ASan would see a freed one)
  EXPECT_EQ(window.TableManager(), nullptr);
}

}  // namespace
}  // namespace qvx::test
