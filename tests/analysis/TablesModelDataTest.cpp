// The model table: display types and their constructors, the soil elements it
// lists, row estimates, captions, copies and stored views, and the box
// sample's node table sorted and written as CSV.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "features/reports/ReportCatalogue.h"
#include "features/tables/SoilReportTableConstructors.h"
#include "features/tables/TableDataModel.h"
#include "features/tables/base/TableManager.h"
#include "model/GenInfo.h"
#include "runtime/Exceptions.h"
#include "tests/support/ModelTableFixtures.h"
#include "runtime/Format.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx::test {
namespace {

using C = TContourType;
using D = TTableDataType;

// The first table item of the catalogue for that kind of location.
const TReportInformation& CatalogueTableOf(TNSPMPType AKind) {
  // Needs the catalogue filled first; SetUpTestSuite below sees to that. The search follows
  // catalogue order, so with several matching items the one of lowest index wins.
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  for (int i = 0; i < catalogue.Count(); ++i) {
    // An item without contour types is passed over because its table would show the fixed columns
    // only, and the tests that use this item are after one with result columns.
    const TReportInformation& item = catalogue.Items(i);
    if (item.OutputType() == TReportOutputType::otTable && item.FDefaultNSPMPType == AKind && item.ContourCount() > 0)
      return item;
  }
  // The function returns a reference and so has no null to give back. Throwing ends the calling
  // test with this message instead of letting it go on with a wrong item.
  throw std::runtime_error("no such table item");
}

// Googletest makes a new fixture object for each test, so a project type, a step description or
// table columns set through F in one test do not reach the next.
class TablesModelDataTest : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite. The lookups through ReportInfoManager() in the
  // tests rely on it.
  static void SetUpTestSuite() { initializeReportCatalogue(); }
  TModelTableFixture F;
};

TEST_F(TablesModelDataTest, EachDisplayTypeBuildsItsTable) {
  struct TCase {
    D Display;
    const char* NumberHeader;  // the fourth column (nodes, stress points) or the second
    int Rows;
  };
  // The expected row counts are those of the first element alone, since it is the only active one
  // and no selection is passed.
  TSoilElem* first = F.DataModel().SoilElementList().Items(0);
  const TCase cases[] = {{D::tdElementNodes, "Node", first->NodeCount()},
                         {D::tdElementStressPoints, "Stress point", first->GetNrStressPoints()},
                         {D::tdSoilElements, "Material", 1},
                         {D::tdSoilMaterialPoints, "Material point", 0}};
  for (const TCase& c : cases) {
    // The data object is new in each round but F.Table is shared, so Initialize has to replace the
    // columns of the round before; if it added to them, the header counts below would grow.
    auto data = F.MakeTable(c.Display, {C::ctUx});
    EXPECT_EQ(data->DisplayType(), c.Display);
    data->Initialize(&F.Table, nullptr);
    const std::vector<std::string> headers = F.Headers();
    // "five" stands for the five fixed columns of the node and stress-point tables: element,
    // material, cluster, number, local number. One contour type makes that 5 + 1 = 6. Whole
    // elements have three fixed columns, 3 + 1 = 4, and material points two, 2 + 1 = 3.
    const bool five = c.Display == D::tdElementNodes || c.Display == D::tdElementStressPoints;
    ASSERT_EQ(headers.size(), five ? 6u : (c.Display == D::tdSoilElements ? 4u : 3u));
    EXPECT_EQ(headers[five ? 3 : 1], c.NumberHeader);
    EXPECT_EQ(F.Table.RowCount(), c.Rows) << static_cast<int>(c.Display);
  }
  // A display type without a table leaves it without columns; structure material points are not there yet.
  auto data = F.MakeTable(D::tdElementNodes, {C::ctUx});
  // The type is switched before the first fill, so no constructor has been built yet and
  // TableConstructor() can be checked for null afterwards.
  data->SetDisplayType(D::tdStructureNodes);
  data->Initialize(&F.Table, nullptr);
  EXPECT_EQ(F.Table.ColumnList().Count(), 0);
  EXPECT_EQ(data->TableConstructor(), nullptr);
  data->SetDisplayType(D::tdStructureMaterialPoints);
  EXPECT_THROW(data->Initialize(&F.Table, nullptr), Exception);
  EXPECT_THROW(data->GetRowHint(), Exception);
}

TEST_F(TablesModelDataTest, AnItemWithoutContourTypesGivesTheFixedColumnsOnly) {
  auto data = F.MakeTable(D::tdElementNodes, {});
  data->Initialize(&F.Table, nullptr);
  EXPECT_EQ(F.Headers(), (std::vector<std::string>{"Soil element", "Material", "Cluster", "Node", "Local number"}));
  // With no contour types in the item the fill has nothing to prepare in the project. The caption
  // test shows the other case, where ctUx is prepared.
  EXPECT_TRUE(F.Project.PreparedContourTypes().empty());
}

TEST_F(TablesModelDataTest, TheElementsListedAreResolvedAtEachFill) {
  // No list, or a list of inactive elements only: every active element.
  TSoilElemList inactive(false);
  // Index 1 is the second element, the inactive one. It is in the list, yet it must not become the
  // table's row.
  inactive.Add(F.DataModel().SoilElementList().Items(1));
  // Both casts are needed: a braced list in a range-for must have one element type, and nullptr
  // next to a list pointer would not compile.
  for (const TSoilElemList* list :
       {static_cast<const TSoilElemList*>(nullptr), static_cast<const TSoilElemList*>(&inactive)}) {
    auto data = F.MakeTable(D::tdSoilElements, {C::ctUx}, list);
    data->Initialize(&F.Table, nullptr);
    ASSERT_EQ(F.Table.RowCount(), 1);
    // The first column holds the one-based element number, so 1 proves that the row is the active
    // element and not the listed inactive one.
    EXPECT_EQ(F.Table.ColumnList()[0]->GetAsInteger(0), 1);
  }
  // A clone keeps only the elements that resolve.
  TSoilElemList both(false);
  both.Add(F.DataModel().SoilElementList().Items(0));
  both.Add(F.DataModel().SoilElementList().Items(1));
  auto data = F.MakeTable(D::tdElementStressPoints, {C::ctUx}, &both);
  // The data keeps both numbers as they were given, the inactive element's too. Resolving against
  // the model happens later, at a fill or in Clone, which is why the clone below has one number
  // left.
  EXPECT_EQ(data->SoilIds().size(), 2u);
  // Clone returns the base type. release() gives up its ownership and the new unique_ptr takes the
  // same object over at once, so it is deleted exactly once.
  auto clone = std::unique_ptr<TTableDataModel>(static_cast<TTableDataModel*>(data->Clone().release()));
  ASSERT_EQ(clone->SoilIds().size(), 1u);
  EXPECT_EQ(clone->SoilIds()[0].AsOneBasedIndex(), 1);
  EXPECT_EQ(clone->DisplayType(), D::tdElementStressPoints);
  EXPECT_EQ(clone->TableType().FID, data->TableType().FID);
}

TEST_F(TablesModelDataTest, RowHintsMultiplyTheResolvedElements) {
  FakeVisualizationProject& box = ModelTableBox({3, 3, 2});  // 108 tetrahedra
  TSoilElemList hundred(false);
  // A hundred of the 108 elements are chosen so that an estimate that ignored the list would give
  // a different number.
  for (int i = 0; i < 100; ++i) hundred.Add(box.GetDataModel()->SoilElementList().Items(i));
  const TReportInformation& item = CatalogueTableOf(TNSPMPType::nspmpNode);
  TTableDataModel data(&box, item, &hundred);
  ASSERT_EQ(box.GetDataModel()->GenInfo()->NrNodesPerElement(), 10);
  data.SetDisplayType(D::tdElementNodes);
  // 100 listed elements times 10 nodes each. The hint needs no filled table, as the null
  // constructor below confirms.
  EXPECT_EQ(data.GetRowHint(), 1000);
  data.SetDisplayType(D::tdSoilElements);
  // One row for each element, so the same list now gives 100 x 1.
  EXPECT_EQ(data.GetRowHint(), 100);
  EXPECT_EQ(data.TableConstructor(), nullptr);  // no table was built
  // Without a list: the active elements of the model.
  TTableDataModel all(&box, item, nullptr);
  all.SetDisplayType(D::tdSoilElements);
  EXPECT_EQ(all.GetRowHint(), 108);
  // Beyond 32 bits: the overflow error.
  box.GetDataModel()->GenInfo()->SetNrNodesPerElement(std::numeric_limits<std::int32_t>::max());
  data.SetDisplayType(D::tdElementNodes);
  EXPECT_THROW(data.GetRowHint(), EIntOverflow);
  // The number was changed in the box's model, which this test does not own, so it is put back for
  // later users. EXPECT_THROW does not leave the test when it fails, so this line is reached in
  // that case as well.
  box.GetDataModel()->GenInfo()->SetNrNodesPerElement(10);
}

TEST_F(TablesModelDataTest, TableTypesComeFromTheItemsLocationKind) {
  auto image = MakeSoilTableItem(950, "Image", {C::ctUx}, TNSPMPType::nspmpStressPoint);
  image->FOutputType = TReportOutputType::otImage;
  const TReportInformation& related = CatalogueTableOf(TNSPMPType::nspmpStressPoint);
  // An image cannot be tabled itself, so the table type is taken from the alternative item: the
  // FID expected below is that of the catalogue's table and not 950. The link has to be set before
  // the constructor runs, as the constructor reads it.
  image->FAlternativeReportInformation = &related;
  TTableDataModel fromImage(&F.Project, *image, nullptr);
  EXPECT_EQ(fromImage.TableType().FID, related.FID);
  // The display type follows from the item's location kind, here stress points, without a call to
  // SetDisplayType.
  EXPECT_EQ(fromImage.DisplayType(), D::tdElementStressPoints);
  EXPECT_EQ(fromImage.ElementType(), TModelComponentType::esSoil_Tr_Front);
  EXPECT_EQ(fromImage.GetTableStructureTypes(), TStructureTypeSet{TStructureType::fsSoil});

  auto structural = MakeSoilTableItem(951, "Plates", {C::ctUx}, TNSPMPType::nspmpStructureNode);
  // A try block is used instead of EXPECT_THROW because the text of the message is checked too.
  try {
    TTableDataModel wrong(&F.Project, *structural, nullptr);
    // Reached only if the constructor accepted the item. FAIL records the failure and returns from
    // the test.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Unexpected type: 2");
  }
}

TEST_F(TablesModelDataTest, TheColumnRulesFollowTheProjectType) {
  // The type is searched for with the two predicates and not named, so the test holds whichever
  // types they list. It must be hidden in 3D tables and shown in 2D ones, or the two cases below
  // would give the same column count.
  TContourType hidden3D = C::ctNone;
  for (int i = 1; i < static_cast<int>(ContourTypeCount) && hidden3D == C::ctNone; ++i)
    if (IsContourTypeHiddenIn3DTables(static_cast<TContourType>(i)) &&
        !IsContourTypeHiddenIn2DTables(static_cast<TContourType>(i)))
      hidden3D = static_cast<TContourType>(i);
  // If no type met both conditions, the loop would end with ctNone and the cases below would test
  // nothing.
  ASSERT_NE(hidden3D, C::ctNone);
  struct TCase {
    TProjectType Type;
    bool Only2D;
  };
  for (const TCase c : {TCase{static_cast<TProjectType>(5), false}, TCase{static_cast<TProjectType>(12), true}}) {
    // Set before the table is made and filled, since the constructor's column flags are derived
    // from the project type.
    F.Project.SetProjectType(c.Type);
    auto data = F.MakeTable(D::tdElementNodes, {hidden3D});
    data->Initialize(&F.Table, nullptr);
    // The constructor exists only after Initialize, so its flags cannot be read earlier. The base
    // pointer is cast because the two flags belong to the report constructor.
    auto* builder = dynamic_cast<TTableConstructorReport*>(data->TableConstructor());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->Only2DColumns(), c.Only2D);
    EXPECT_FALSE(builder->AxisSymetricalColumns());
    // Under the 2D rules the type gets its column, 5 + 1 = 6; under the 3D rules it is left out
    // and the five fixed columns remain.
    EXPECT_EQ(F.Table.ColumnList().Count(), c.Only2D ? 6 : 5);
  }
  // A model of its own, so that the axisymmetric setting does not touch F.
  TModelTableFixture strip(TModelTableFixture::ModelKind::TriangleStrip);
  strip.DataModel().GenInfo()->SetAnalysisType(TAnalysisType::atAxisymmetric);
  auto data = strip.MakeTable(D::tdElementNodes, {C::ctUx});
  data->Initialize(&strip.Table, nullptr);
  EXPECT_TRUE(dynamic_cast<TTableConstructorReport*>(data->TableConstructor())->AxisSymetricalColumns());
}

TEST_F(TablesModelDataTest, TheCaptionHasTwoOrThreeParts) {
  auto data = F.MakeTable(D::tdElementStressPoints, {C::ctUx});
  const std::string callType = CallTypeNames()[F.Project.GetCallType()];
  F.Project.SetPhaseStepDescription("Phase 2, step 7");
  data->Initialize(&F.Table, nullptr);
  // Call type, step and title, in this order, joined by a comma and a space.
  EXPECT_EQ(F.Table.Caption(), callType + ", Phase 2, step 7, " + data->TableType().DescriptionWithUnits());
  F.Project.SetPhaseStepDescription("");
  // An empty step must take its separator along: the result is "type, title" and not "type, ,
  // title". ReInitialize has to rewrite the caption as Initialize does, or the old step would stay
  // in it.
  data->ReInitialize(&F.Table, nullptr);
  EXPECT_EQ(F.Table.Caption(), callType + ", " + data->TableType().DescriptionWithUnits());
  EXPECT_EQ(F.Project.PreparedContourTypes().front(), C::ctUx);
}

TEST_F(TablesModelDataTest, ATableTheCatalogueCallsTableAloneIsTitledAfterItsCategory) {
  // The initial conditions' table is "Table" in the catalogue, under "Initial conditions".
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  // The item is looked up by its ID, and the assertion below stops the test before a negative
  // index could reach Items().
  const std::int32_t index = catalogue.IndexOfID(775);
  ASSERT_GE(index, 0);
  const TReportInformation& item = catalogue.Items(index);
  // Checks the premise: the category is used in the title only when the description is the bare
  // word "Table". With another description the caption below would not exercise that rule.
  ASSERT_EQ(item.FDescription, "Table");
  TTableDataModel data(&F.Project, item, nullptr);
  data.SetDisplayType(D::tdElementNodes);
  F.Project.SetPhaseStepDescription("Phase 2, step 7");
  data.Initialize(&F.Table, nullptr);
  // The category "Initial conditions" is joined on with a small first letter, giving "Table of
  // initial conditions".
  EXPECT_EQ(F.Table.Caption(),
            CallTypeNames()[F.Project.GetCallType()] + ", Phase 2, step 7, Table of initial conditions");
}

TEST_F(TablesModelDataTest, StoredViewsReadBackTheTable) {
  const TReportInformation& item = CatalogueTableOf(TNSPMPType::nspmpNode);
  TSoilElemList both(false);
  both.Add(F.DataModel().SoilElementList().Items(0));
  both.Add(F.DataModel().SoilElementList().Items(1));
  TTableDataModel data(&F.Project, item, &both);
  data.SetDisplayType(D::tdSoilElements);  // switched away from the item's own
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("VisualizationData");
  data.SaveToXML(root);
  std::vector<std::string> names;
  for (const pugi::xml_node& child : root.children()) names.push_back(child.name());
  // The comparison fixes the order of the children as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"TableType", "DisplayType", "SoilElements"}));

  // Stored views name their class by number. The class name checked below shows that 11 is bound
  // to TTableDataModel.
  const std::optional<TVisualizationDataClass> kind = TVisualizationDataManager::GetVisualizationDataBaseClass(11);
  ASSERT_TRUE(kind.has_value());
  EXPECT_EQ(kind->ClassName, "TTableDataModel");
  std::unique_ptr<TVisualizationDataBase> made = kind->CreateEmpty(&F.Project);
  // "made" keeps the ownership; "loaded" only looks at the same object through its real type and
  // must not outlive it.
  auto* loaded = dynamic_cast<TTableDataModel*>(made.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->DisplayType(), D::tdtUndefined);
  // An object from CreateEmpty knows its project but has no table type, so LoadFromXML must come
  // before Initialize.
  EXPECT_THROW(loaded->Initialize(&F.Table, nullptr), Exception);  // no table type yet
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->TableType().FID, item.FID);
  // The item itself is a node table, so a load that derived the display type from the item would
  // give tdElementNodes here.
  EXPECT_EQ(loaded->DisplayType(), D::tdSoilElements);
  ASSERT_EQ(loaded->SoilIds().size(), 2u);
  EXPECT_EQ(loaded->SoilIds()[1].AsOneBasedIndex(), 2);

  // Only "SoilId" children count; a missing list tables every element; an unknown item is an error.
  pugi::xml_document other;
  // This root has neither a TableType nor a DisplayType child. The display type from the load
  // before must survive, as the check further down shows.
  pugi::xml_node otherRoot = other.append_child("VisualizationData");
  pugi::xml_node elements = otherRoot.append_child("SoilElements");
  elements.append_child("SoilId").text().set("7");
  elements.append_child("Other").text().set("8");
  loaded->LoadFromXML(otherRoot);
  // The list went from two numbers to one, so a load replaces the numbers and does not add to
  // them.
  ASSERT_EQ(loaded->SoilIds().size(), 1u);
  EXPECT_EQ(loaded->SoilIds()[0].AsOneBasedIndex(), 7);
  EXPECT_EQ(loaded->DisplayType(), D::tdSoilElements);
  // Unlike a missing display type, a missing element list does not keep the old value: the 7 has
  // to go, because an empty list means that no selection was made.
  otherRoot.remove_child("SoilElements");
  loaded->LoadFromXML(otherRoot);
  EXPECT_TRUE(loaded->SoilIds().empty());
  otherRoot.append_child("TableType").text().set("999999");
  EXPECT_THROW(loaded->LoadFromXML(otherRoot), Exception);
  pugi::xml_document bad;
  // Text that is no number raises the conversion error; it is neither skipped nor read as zero.
  bad.append_child("V").append_child("SoilElements").append_child("SoilId").text().set("x");
  EXPECT_THROW(loaded->LoadFromXML(bad.first_child()), EConvertError);
}

// The CSV text split into rows of cells (no cell of these tables holds a comma or quote).
std::vector<std::vector<std::string>> CsvRows(const std::string& AText) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < AText.size()) {
    std::size_t end = AText.find("\r\n", start);
    // The last row may lack its line end. For "a,b\r\n1,2" the first end is 3 and the next start
    // 5; then nothing is found, the end becomes the length 8, and start moves to 10, which stops
    // the loop.
    if (end == std::string::npos) end = AText.size();
    std::vector<std::string> cells;
    // Splitting with getline keeps an empty cell between two commas but loses one at the end of
    // the line: "a,b," gives two cells. The width checks in the test below would show such a row
    // as too short.
    std::stringstream line(AText.substr(start, end - start));
    std::string cell;
    while (std::getline(line, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
    start = end + 2;
  }
  return rows;
}

TEST_F(TablesModelDataTest, TheBoxsNodeTableSortsByDisplacementAndReadsBackFromCsv) {
  FakeVisualizationProject& box = ModelTableBox({3, 2, 2});
  auto item = MakeSoilTableItem(960, "Displacements", {C::ctUtot, C::ctUx, C::ctUy, C::ctUz}, TNSPMPType::nspmpNode);
  TTableManager table(nullptr);
  TTableDataModel data(&box, *item, nullptr);
  data.Initialize(&table, nullptr);
  const TDataModel& model = *box.GetDataModel();
  // A node shared by several elements has a row for each of them, so the count is ten per element
  // and not the number of nodes.
  ASSERT_EQ(table.RowCount(), 10 * model.SoilElementList().Count());
  // Index 5 is the first column after the five fixed ones, which is |u| because ctUtot comes first
  // in the item.
  table.AddSortColumn(table.ColumnList()[5]);
  table.AddSortColumn(table.ColumnList()[5]);  // again: descending
  table.Resort();
  // The largest |u| of any node first.
  double largest = 0;
  const TNodeList& nodes = model.Nodes();
  for (int i = 0; i < nodes.Count(); ++i) largest = std::max(largest, BoxFieldValue(C::ctUtot, nodes.Items(i).Coord()));
  // Sorting changes only the mapping from shown to stored rows, and the column is read by stored
  // row. Row 0 must therefore go through GetMappedRowIndex.
  EXPECT_DOUBLE_EQ(table.ColumnList()[5]->GetAsDouble(table.GetMappedRowIndex(0)), largest);

  // The bounds for columns and rows are inclusive, hence the two subtractions of 1. The heading
  // adds one line to the row count.
  const std::string csv = table.GetContentAsCsv(0, table.ColumnList().Count() - 1, 0, table.RowCount() - 1);
  const std::vector<std::vector<std::string>> rows = CsvRows(csv);
  ASSERT_EQ(static_cast<int>(rows.size()), table.RowCount() + 1);
  // The hidden material and cluster columns are left out.
  ASSERT_EQ(rows[0].size(), 7u);
  // Nine columns less the two hidden ones leave seven: element, node, local number and four
  // results. The node number therefore moves from index 3 to 1, and the results start at index 3.
  EXPECT_EQ(rows[0][1], "Node");
  // Keyed by node ID, because the sorted CSV rows tell which node they belong to only by that
  // number.
  std::map<std::int32_t, TQvxPointRec> coords;
  for (int i = 0; i < nodes.Count(); ++i) coords[nodes.Items(i).ID()] = nodes.Items(i).Coord();
  // Infinity lets the first row pass the descending check.
  double previous = std::numeric_limits<double>::infinity();
  for (std::size_t r = 1; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 7u) << r;
    const TQvxPointRec& p = coords.at(std::stoi(rows[r][1]));
    const TContourType types[] = {C::ctUtot, C::ctUx, C::ctUy, C::ctUz};
    // The expected values are computed from the node's coordinates and not read from the table.
    // The invariant settings keep the decimal sign independent of the machine's locale, and the
    // tolerance allows for the passage through text.
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(StrToFloat(rows[r][3 + k], InvariantFormatSettings()), BoxFieldValue(types[k], p), 1e-12)
          << r << " " << k;
    const double u = StrToFloat(rows[r][3], InvariantFormatSettings());
    // Equal neighbours are allowed: the rows of a shared node all have the same displacement.
    EXPECT_LE(u, previous) << r;
    previous = u;
  }
}

}  // namespace
}  // namespace qvx::test
