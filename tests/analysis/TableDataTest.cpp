// Result-table view data: the related table item, the text exports to files and
// reports, and the structure tables' structures, constructors, captions and
// stored views.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>
#include <sstream>

#include "core/QvxIntegerList.h"
#include "features/reports/ReportCatalogue.h"
#include "features/reports/VistarReportInfoManager.h"
#include "features/tables/TableDataModel.h"
#include "features/tables/TableDataStructures.h"
#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/StructureTableFixtures.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/VisualizationDataManager.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx::test {
namespace {

// Checks how a table data object picks its catalogue item, fills a table and writes it to text
// files, reports and XML. Items are looked up by ID in the global catalogue, which the fixture
// must have initialised before the first lookup. A probe class with a single column covers the
// behaviour of the base class, while the structure and soil tables run on fake projects. The item
// is settled in the constructor or in SetTableType, and a later fill puts rows and caption into a
// table manager, so most tests set their options first, then fill, then look at the table.
const TReportInformation& CatalogueItem(std::int32_t AID) {
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  return catalogue.Items(catalogue.IndexOfID(AID));
}

// A table data whose fill is one container column under a caption of its own.
class TProbeTableData : public TTableDataBase {
public:
  using TTableDataBase::TTableDataBase;
  // Open to the tests, which change it between fills. The comma and colon are there on purpose:
  // the report test expects both to become underscores in the file name.
  std::string Caption = "Plate, forces: max";
  // The related item in the first test carries this same structure type, which is what makes it
  // acceptable for this table.
  TStructureTypeSet GetTableStructureTypes() const override { return {TStructureType::fsSoil}; }
  void Initialize(TTableManager* ATable, const TTableProgressEvent&) override {
    // The fill goes into the table that UseTable returns, not straight into the argument.
    TTableManager* table = UseTable(ATable);
    // Starting from an empty table keeps a repeated fill, as in the report test, from adding the
    // column a second time.
    table->Reset();
    auto column = std::make_unique<TDoubleContainerColumn>(
        ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>());
    column->SetHeader("N");
    column->SetDataUnit("kN");
    column->Add(1.5);
    column->Add(-2.25);
    // The table takes ownership here, so header, unit and values are set beforehand; the local
    // pointer is empty afterwards.
    table->ColumnList().Add(std::move(column));
    // The map is built after the column is in the list, so that it covers the new column.
    table->CreateColumnMap();
    table->SetCaption(Caption);
  }
  void SaveToXML(pugi::xml_node&) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  // The probe cannot be cloned; a caller gets a null pointer.
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return nullptr; }
};

// Reads in binary mode, so that the byte order mark and the "\r\n" line ends reach the checks
// unchanged. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& AFileName) {
  std::ifstream in(AFileName, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class TableDataTest : public ::testing::Test {
protected:
  // Runs once before the first test of the suite, because the tests fetch their items from the
  // global catalogue by ID.
  static void SetUpTestSuite() { initializeReportCatalogue(); }
  // Project is a member with its own initialiser, so it exists by the time this body runs. Each
  // test gets a fresh project, and a plate disabled in one test stays enabled in the others.
  TableDataTest() { Project.GetDataModel()->FillStructureTypeList(); }

  FakeVisualizationProject Project{FakeVisualizationProject::ModelKind::TwoTetrahedra};
  ScopedTempFolder Folder;
};

TEST_F(TableDataTest, ATableItemStaysAndAnImageItemTakesItsRelatedTable) {
  TProbeTableData data(&Project);
  // Item 225 is a table already and is taken as it is. That also makes it the current item when
  // the image item 41 follows.
  data.SetTableType(CatalogueItem(225));
  EXPECT_EQ(data.TableType().FID, 225);
  data.SetTableType(CatalogueItem(41));  // an image item: the related table up its categories
  EXPECT_EQ(data.TableType().FID, 225);
  EXPECT_EQ(data.TableType().OutputType(), TReportOutputType::otTable);

  // An image item with a related table of the table's structures takes that one.
  TReportInformation related;
  related.FID = 9001;
  related.FOutputType = TReportOutputType::otTable;
  related.FStructureTypeSet = {TStructureType::fsSoil};
  TReportInformation image;
  image.FID = 9002;
  image.FOutputType = TReportOutputType::otImage;
  // The image holds a plain pointer to the local item, which is declared earlier and so outlives
  // it.
  image.FAlternativeReportInformation = &related;
  data.SetTableType(image);
  EXPECT_EQ(data.TableType().FID, 9001);
  // Without a related table or a category: the catalogue's default table.
  image.FAlternativeReportInformation = nullptr;
  // With the link removed and no category set, nothing leads from the image to a table. The
  // expected ID is read from the catalogue and not written as a number, so the test follows a
  // change of the default.
  data.SetTableType(image);
  const TVistarReportInfoManager& catalogue = *GlobalReportInfoManager();
  EXPECT_EQ(data.TableType().FID,
            catalogue.GlobalReference(TGlobalReportInformation::DefaultTableReportInformation)->FID);
  EXPECT_EQ(data.TableType().OutputType(), TReportOutputType::otTable);
}

// A structures window's "Table" over one of its result plots opens the force table of that kind of structure:
// the plates' and the geogrids' tables differ (a geogrid has no shear forces or moments), and so do those of beams,
// embedded beams, anchors and cables, in 3D and in 2D projects alike.
TEST_F(TableDataTest, APlotOfOneKindOfStructureOpensTheTableOfThatKind) {
  using M = TModelComponentType;
  // The fixture's own project serves the 3D cases and this one the 2D cases.
  FakeVisualizationProject strip{FakeVisualizationProject::ModelKind::TriangleStrip};
  struct TCase {
    bool Is3D;
    M Kind;
    std::int32_t Plot;
    std::int32_t Table;
  };
  // The plot alone does not decide the table: plot 351 leads to 154 for beams, 231 for embedded
  // piles, 493 for node-to-node anchors and 5912 for cables. Plot 720 likewise gives 429 for
  // plates but 428 for geogrids.
  const TCase cases[] = {
      {true, M::esPlate, 145, 372},
      {true, M::esGeoGrid, 140, 258},
      {true, M::esPlate, 720, 429},
      {true, M::esGeoGrid, 720, 428},
      {true, M::esBeam, 351, 154},
      {true, M::esEmbeddedPile, 351, 231},
      {true, M::esNodeToNodeAnchor, 351, 493},
      {true, M::esPointSupport, 447, 355},
      {true, M::esCable3D, 351, 5912},
      {false, M::esPlate, 352, 347},
      {false, M::esGeoGrid, 352, 396},
      {false, M::esNodeToNodeAnchor, 498, 424},
      {false, M::esFixedNodeAnchor, 498, 550},
      {false, M::esEmbeddedPileRow, 3520, 591},
      {false, M::esCable2D, 3520, 5911},
  };
  // An empty selection list, which is not the same as passing nullptr: a null selection lists the
  // plates of the model, as a later test shows.
  const TQvxIntegerList none;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(ModelComponentNames()[c.Kind]) + (c.Is3D ? " in 3D, plot " : " in 2D, plot ") +
                 std::to_string(c.Plot));
    // No fill is requested, so the constructor by itself must have swapped the plot for its table.
    TTableDataStructures data(c.Is3D ? &Project : &strip, CatalogueItem(c.Plot), {c.Kind}, &none, {});
    EXPECT_EQ(data.TableType().FID, c.Table) << data.TableType().FDescription;
    EXPECT_EQ(data.TableType().OutputType(), TReportOutputType::otTable);
  }
  // A table item is kept as it is, whatever the kind.
  TTableDataStructures geogridTableOfPlates(&Project, CatalogueItem(258), {M::esPlate}, &none, {});
  EXPECT_EQ(geogridTableOfPlates.TableType().FID, 258);
}

// Saving depends on an earlier fill. Before it, SaveToFile returns false and does not even create
// the file.
TEST_F(TableDataTest, SaveToFileWritesNothingBeforeTheFillThenTheWholeTable) {
  TProbeTableData data(&Project);
  const std::string file = Folder.Path("table.txt");
  EXPECT_FALSE(data.SaveToFile(file));
  EXPECT_FALSE(std::ifstream(file).good());
  // More than a check: asking for the row hint fills the table with the probe's two values.
  // Without this call the save below would still be refused.
  EXPECT_EQ(data.GetRowHint(), 2);
  ASSERT_TRUE(data.SaveToFile(file));
  const std::string text = ReadAll(file);
  // The UTF-8 byte order mark opens the file.
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(text.find("N [kN]"), std::string::npos);
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  // The expected number goes through LocalizedNumbers and is not a bare literal, because the
  // export writes numbers in a localized form.
  EXPECT_NE(text.find(LocalizedNumbers("-2.25")), std::string::npos);
}

TEST_F(TableDataTest, ReportTablesGoToAValidFileInTheWorkingFolder) {
  TProbeTableData data(&Project);
  TReportResultData report;
  report.SetWorkingDirectory(Folder.Folder());
  data.AddTableToReport(report, "3.2", false);
  // The name is appended without a slash, so WorkingDirectory() has to end in a separator, whether
  // or not the folder passed in did.
  const std::string expected = report.WorkingDirectory() + "3.2 Plate_ forces_ max.TXT";
  ASSERT_EQ(report.Chapters().size(), 1u);
  EXPECT_EQ(report.Chapters()[0]->Filename(), expected);
  EXPECT_EQ(ReadAll(expected).substr(0, 3), "\xEF\xBB\xBF");
  // A caption cannot lead the file out of the working folder.
  data.Caption = "../../etc/x";
  data.AddTableToReport(report, "4", true);
  // rfind with position 0 tests for a prefix. Together with the next check, which finds no further
  // slash, it shows that the file lies directly in the working folder.
  EXPECT_EQ(report.Chapters()[1]->Filename().rfind(report.WorkingDirectory(), 0), 0u);
  EXPECT_EQ(report.Chapters()[1]->Filename().find('/', report.WorkingDirectory().size()), std::string::npos);
}

// A null selection stands for the plates of the model, identified by global ID in the order of the
// structure list. The expected IDs are collected from the model, so the test does not depend on
// particular numbers.
TEST_F(TableDataTest, PlatesWithoutSelectionAreListedByGlobalID) {
  TTableDataStructures data(&Project, CatalogueItem(225), {TModelComponentType::esPlate}, nullptr, {});
  std::vector<std::int32_t> expected;
  const TStructureList& structures = Project.GetDataModel()->StructureList();
  for (int i = 0; i < structures.Count(); ++i)
    if (structures.Items(i)->StructureType() == TStructureType::fsPlate)
      expected.push_back(structures.Items(i)->GlobalID());
  // Guards against a model without plates, where two empty lists would compare equal and prove
  // nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(data.StructureIndices(), expected);
  EXPECT_EQ(data.ElementType(), TModelComponentType::esPlate);
  // Disabled structures are shown when no selection is given. The stored view below, made from an
  // explicit list, reports false.
  EXPECT_TRUE(data.ShowDisabledStructures());
}

TEST_F(TableDataTest, DisplayTypesFollowTheItemsLocationKind) {
  TTableDataStructures data(&Project, CatalogueItem(225), {TModelComponentType::esPlate}, nullptr, {});
  EXPECT_EQ(data.GetDisplayTypeOf(TNSPMPType::nspmpStructureStressPoint), TTableDataType::tdStructureStressPoints);
  EXPECT_EQ(data.GetDisplayTypeOf(TNSPMPType::nspmpStructureElement), TTableDataType::tdStructureElements);
  // The exception is caught by hand because its text is checked as well, which EXPECT_THROW would
  // not do.
  try {
    data.GetDisplayTypeOf(TNSPMPType::nspmpSoilElement);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Unexpected type: " + std::to_string(static_cast<int>(TNSPMPType::nspmpSoilElement)));
  }
  // Pins the number that reaches the message, so the text reads "Unexpected type: 4". Reordering
  // the enumeration would change it.
  EXPECT_EQ(static_cast<int>(TNSPMPType::nspmpSoilElement), 4);
}

// A structures table shows the structures' quality and not the soil's; the soil's table the other way round. An
// item of a kind without table here is refused and leaves the table with its item and rows.
TEST_F(TableDataTest, AnItemOfAKindWithoutTableHereIsNotShownAndLeavesTheTableAsItWas) {
  TTableDataStructures plates(&Project, CatalogueItem(225), {TModelComponentType::esPlate}, nullptr, {});
  TTableDataModel soil(&Project, CatalogueItem(225), nullptr);
  const TReportInformation& structureQuality = CatalogueItem(539);
  const TReportInformation& soilQuality = CatalogueItem(387);
  // The refusals below rest on these location kinds. If the catalogue changes them, the test stops
  // here and does not fail later for an unclear reason.
  ASSERT_EQ(structureQuality.FDefaultNSPMPType, TNSPMPType::nspmpStructureElement);
  ASSERT_EQ(soilQuality.FDefaultNSPMPType, TNSPMPType::nspmpSoilElement);
  EXPECT_TRUE(plates.CanShow(structureQuality));
  EXPECT_FALSE(plates.CanShow(soilQuality));
  EXPECT_TRUE(soil.CanShow(soilQuality));
  EXPECT_FALSE(soil.CanShow(structureQuality));

  // Moves the plates' table away from the item of its constructor, so that "unchanged" below means
  // the item last set and not the initial one.
  plates.SetTableType(structureQuality);
  // Each table is paired with the quality item that suits the other one.
  for (const auto& [data, item] : {std::pair<TTableDataBase*, const TReportInformation*>{&plates, &soilQuality},
                                   std::pair<TTableDataBase*, const TReportInformation*>{&soil, &structureQuality}}) {
    // Item and display type are noted before the refused call. Both must still hold after the
    // exception, so SetTableType may not change anything before it has accepted the item.
    const std::int32_t id = data->TableType().FID;
    const TTableDataType display = data->DisplayType();
    EXPECT_THROW(data->SetTableType(*item), Exception) << data->ClassName();
    EXPECT_EQ(data->TableType().FID, id) << data->ClassName();
    EXPECT_EQ(data->DisplayType(), display) << data->ClassName();
  }
}

// Saves a view with settings that differ from a plain one, checks the layout of the XML, then
// loads it into an object made by the class registry and compares the two.
TEST_F(TableDataTest, AStoredViewOfPlatesAndInterfacesReadsBackTheSame) {
  TQvxIntegerList indices;
  indices.Add(5);
  indices.Add(9);
  TTableDataStructures data(&Project, CatalogueItem(225),
                            {TModelComponentType::esPlate, TModelComponentType::esInterface}, &indices, {});
  data.SetDisplayType(TTableDataType::tdStructureStressPoints);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  data.SaveToXML(root);
  std::vector<std::string> names;
  for (const pugi::xml_node& child : root.children()) names.push_back(child.name());
  // The name "Structures" occurs twice and the order matters: child() returns the first match, so
  // the two checks below look into the first element, which holds the structure types.
  EXPECT_EQ(names, (std::vector<std::string>{"Structures", "TableType", "DisplayType", "Structures"}));
  EXPECT_TRUE(root.child("Structures").child("esPlate"));
  EXPECT_TRUE(root.child("Structures").child("esInterface"));
  // The display type is stored as its number, so existing values of the enumeration must keep
  // their numbers for stored views to load.
  EXPECT_EQ(std::string(root.child("DisplayType").text().get()), "4");

  // Looks the class up by its number, 12, and creates it through the registry. The number and the
  // class name must stay paired.
  const std::optional<TVisualizationDataClass> kind = TVisualizationDataManager::GetVisualizationDataBaseClass(12);
  ASSERT_TRUE(kind.has_value());
  EXPECT_EQ(kind->ClassName, "TTableDataStructures");
  std::unique_ptr<TVisualizationDataBase> made = kind->CreateEmpty(&Project);
  // ClassName is just text; the cast proves that the factory really makes this type, and the
  // pointer is needed to reach its own getters.
  auto* loaded = dynamic_cast<TTableDataStructures*>(made.get());
  ASSERT_NE(loaded, nullptr);
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->StructureTypes(), data.StructureTypes());
  EXPECT_EQ(loaded->DisplayType(), TTableDataType::tdStructureStressPoints);
  EXPECT_EQ(loaded->StructureIndices(), (std::vector<std::int32_t>{5, 9}));
  EXPECT_EQ(loaded->TableType().FID, 225);
  EXPECT_FALSE(loaded->ShowDisabledStructures());

  // Components without a name in the table are kept under a name of their own.
  TTableDataStructures odd(&Project, CatalogueItem(225), {TModelComponentType::esGenericLink}, &indices, {});
  pugi::xml_document oddDocument;
  pugi::xml_node oddRoot = oddDocument.append_child("View");
  odd.SaveToXML(oddRoot);
  auto reread = TTableDataStructures::CreateEmpty(&Project);
  reread->LoadFromXML(oddRoot);
  EXPECT_EQ(reread->StructureTypes(), odd.StructureTypes());

  // A view whose item ID is not in the catalogue is refused with an exception and not replaced by
  // a default item.
  pugi::xml_document bad;
  pugi::xml_node badRoot = bad.append_child("View");
  badRoot.append_child("TableType").text().set("999999");
  EXPECT_THROW(reread->LoadFromXML(badRoot), Exception);
}

// Enabling or disabling a structure does not reach a filled table by itself; the table follows at
// the next fill.
TEST_F(TableDataTest, DisabledStructuresAreLeftOutUntilEnabledAgain) {
  TTableManager table(nullptr);  // outlives the data that filled it
  TTableDataStructures data(&Project, CatalogueItem(225), {TModelComponentType::esPlate}, nullptr, {});
  // Set before the fill, because it is then that the structures are chosen.
  data.SetShowDisabledStructures(false);
  TStructure* plate = Project.GetDataModel()->GetStructureTypeList(TStructureType::fsPlate).Items(0);
  plate->SetEnabled(false);
  data.Initialize(&table, nullptr);
  // An empty list after disabling one plate also tells that the model has no other enabled plate.
  EXPECT_TRUE(data.StructureList().empty());
  plate->SetEnabled(true);
  data.ReInitialize(&table, nullptr);
  ASSERT_EQ(data.StructureList().size(), 1u);
  // One row for each node of the single plate.
  EXPECT_EQ(table.RowCount(), plate->Nodes().Count());
  EXPECT_NE(data.TableConstructor(), nullptr);
}

// The caption joins call type, structures, phase and item with ", ". An empty phase text drops out
// together with its separator, so no ", , " remains.
TEST_F(TableDataTest, TheCaptionNamesCallTypeStructuresPhaseAndItem) {
  Project.SetPhaseStepDescription("Phase 1, step 3");
  TTableManager table(nullptr);  // outlives the data that filled it
  TTableDataStructures data(&Project, CatalogueItem(225),
                            {TModelComponentType::esPlate, TModelComponentType::esInterface}, nullptr, {});
  data.Initialize(&table, nullptr);
  const std::string callType = CallTypeNames()[Project.GetCallType()];
  EXPECT_EQ(table.Caption(), callType + ", " + data.StructureTypesText() + ", Phase 1, step 3, " +
                                 CatalogueItem(225).DescriptionWithUnits());
  Project.SetPhaseStepDescription("");
  // The caption is composed during the fill, so the changed phase text needs a second one to show.
  data.Initialize(&table, nullptr);
  EXPECT_EQ(table.Caption(),
            callType + ", " + data.StructureTypesText() + ", " + CatalogueItem(225).DescriptionWithUnits());
}

// The two material point displays differ: the soil one gives a table with headers and no rows, the
// structure one throws.
TEST_F(TableDataTest, MaterialPointTablesAreEmptyOrNotThere) {
  TTableManager table(nullptr);  // outlives the data that filled it
  TTableDataStructures data(&Project, CatalogueItem(225), {TModelComponentType::esPlate}, nullptr, {});
  data.Initialize(&table, nullptr);
  // Rows must be present first, so that the zero further down shows a table that was emptied and
  // not one that was never filled.
  EXPECT_GT(table.RowCount(), 0);
  data.SetDisplayType(TTableDataType::tdSoilMaterialPoints);
  data.Initialize(&table, nullptr);
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_EQ(table.ColumnList()[0]->Header(), "Structural element");
  data.SetDisplayType(TTableDataType::tdStructureMaterialPoints);
  EXPECT_THROW(data.Initialize(&table, nullptr), Exception);
  EXPECT_EQ(table.ColumnList().Count(), 0);  // reset, no constructor left
}

}  // namespace
}  // namespace qvx::test
