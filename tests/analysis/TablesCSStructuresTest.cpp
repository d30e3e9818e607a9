// The table of the structures a cross section cuts: rows per cut point in one
// group per structure, disabled structures, the value columns of the item,
// the caption, and the stored form with its two "Structures" elements.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxIntegerList.h"
#include "features/reports/ReportCatalogue.h"
#include "features/sections/MeshCrossSection.h"
#include "features/tables/TableDataCSStructures.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/CrossSectionStructure.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelTableFixtures.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx::test {
namespace cs_structures_table_test {

using C = TContourType;
using M = TModelComponentType;
using P = TCrossSectionPoints;

// The default cut of Make: a horizontal plane at height 0.3.
const P Through = P::CreateHorizontalCSPoints(0.3);

// A structure result: ordinal + x + 10 z of the node.
double StructureField(C AType, const TQvxPointRec& APoint) {
  return static_cast<double>(AType) + APoint.X + 10 * APoint.Z;
}

// The first table item of structure nodes in the catalogue.
const TReportInformation& CatalogueStructureTable() {
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  for (int i = 0; i < catalogue.Count(); ++i) {
    const TReportInformation& item = catalogue.Items(i);
    // An item without contour types is passed over, as it would give a table with no value
    // columns.
    if (item.OutputType() == TReportOutputType::otTable && item.FDefaultNSPMPType == TNSPMPType::nspmpStructureNode &&
        item.ContourCount() > 0)
      return item;
  }
  // Throwing lets the function return a reference: a caller never has to handle a missing item.
  throw std::runtime_error("no such table item");
}

// Shared set-up for the tests: a fake project whose structure nodes carry StructureField, helpers
// that make report items and table data, and one table to fill. A test that fills the table from
// its own local cuts resets it before they go.
class TablesCSStructuresTest : public ::testing::Test {
protected:
  // The catalogue is filled once, before the first test of the suite, because some tests look up
  // items in it.
  static void SetUpTestSuite() { initializeReportCatalogue(); }
  TablesCSStructuresTest() {
    // The value is computed from the node's position alone, so each structure carries the same
    // field.
    Results.Last().StructureNodeValue = [](C AType, const TStructure*, const TNode& ANode) {
      return StructureField(AType, ANode.Coord());
    };
    // The structures' global numbers, as the loaders leave them.
    Project.GetDataModel()->FillStructureTypeList();
  }

  // Returns the first structure of the type in list order, or nullptr when the project has none.
  TStructure* FirstOf(TStructureType AType) const {
    for (TStructure* structure : Project.GetDataModel()->StructureList())
      if (structure->StructureType() == AType) return structure;
    return nullptr;
  }
  // The item is owned by Items and handed out by reference. The vector holds pointers, so earlier
  // references stay valid when a later call makes it grow.
  const TReportInformation& Item(std::initializer_list<C> ATypes) {
    Items.push_back(MakeSoilTableItem(970, "Plate results", ATypes, TNSPMPType::nspmpStructureNode));
    return *Items.back();
  }
  std::unique_ptr<TTableDataCSStructures> Make(const TReportInformation& AItem, std::vector<std::int32_t> AIds,
                                               TModelComponentSet ATypes = {M::esPlate}, std::uint8_t ANumber = 0,
                                               const P& APoints = Through) {
    // This list ends with the call, while the tests read StructureIndices afterwards, so the table
    // data has to take the numbers over during construction.
    TQvxIntegerList ids;
    for (std::int32_t id : AIds) ids.Add(id);
    return std::make_unique<TTableDataCSStructures>(&Project, AItem, ATypes, &ids, ANumber, APoints);
  }
  // Reads the column list itself, so the order is that of construction and not one changed through
  // the column map.
  std::vector<std::string> Headers() const {
    std::vector<std::string> headers;
    for (int i = 0; i < Table.ColumnList().Count(); ++i) headers.push_back(Table.ColumnList()[i]->Header());
    return headers;
  }

  // Members are destroyed in reverse order: the table goes first, while the report items, the
  // project and the results it was filled from still exist.
  ScopedFakeResultData Results;
  FakeVisualizationProject Project;
  std::vector<std::unique_ptr<TReportInformation>> Items;
  TTableManager Table{nullptr};
};

TEST_F(TablesCSStructuresTest, ACutStructureGivesOneNumberedGroupOfRows) {
  // A small list of cuts: one of three points, one of a disabled structure.
  TStructure* plate = FirstOf(TStructureType::fsPlate);
  TStructure* grout = FirstOf(TStructureType::fsAnchorGroutBody);
  ASSERT_TRUE(plate && grout);
  TCrossSectionStructure three(plate, 3), disabled(grout, 2);
  for (int k = 0; k < 3; ++k) {
    three.GetPoint(k).Coord = {0.1 * k, 0, 0.3};
    // Only ctUx is set. The item below also asks for ctUy, which the points leave unset, and that
    // column must then show NaN.
    three.GetPoint(k).StructureResults[static_cast<std::size_t>(C::ctUx)] = 10.0 + k;
  }
  // The flag counts while Construct runs. The structure is enabled again before the rows are
  // counted, and its two points are still absent: 3 rows, not 5.
  grout->SetEnabled(false);
  const TCrossSectionStructureRefs cuts{&three, &disabled};
  TTableConstructorCSStructure builder(nullptr, &cuts);
  // The item must be set before Construct, as its contour types decide which value columns follow
  // the two fixed ones.
  builder.SetReportInformation(&Item({C::ctUx, C::ctUy}));
  builder.Construct(&Table, Project.GetDataModel(), {});
  Table.CreateColumnMap();
  grout->SetEnabled(true);
  EXPECT_EQ(Table.Caption(), "Structure cross section");
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Structural element", "Number", ContourTypeReportNames()[C::ctUx],
                                                 ContourTypeReportNames()[C::ctUy]}));
  ASSERT_EQ(Table.RowCount(), 3);
  TColumn* number = Table.ColumnList()[1];
  TColumn* ux = Table.ColumnList()[2];
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(number->GetAsInteger(r), r + 1);
    EXPECT_EQ(ux->GetAsDouble(r), 10.0 + r);
    // The text the grid shows is that value too.
    EXPECT_EQ(ux->GetAsString(r), ux->ColumnFormatter()->DoubleAsString(10.0 + r)) << r;
    // Each row is compared with row 0 through the column's adaptor, which works on items and not
    // on row numbers.
    EXPECT_TRUE(ux->ColumnDataAdaptor()->SameGroup(ux->GetItems(0), ux->GetItems(r)));
  }
  // A result the cut has not: NaN, as stored.
  EXPECT_TRUE(std::isnan(Table.ColumnList()[3]->GetAsDouble(0)));
  EXPECT_EQ(Table.ColumnList()[3]->GetAsString(0), "N/A");
  EXPECT_EQ(Table.ColumnList()[0]->GetAsInteger(0), plate->ID());
  EXPECT_EQ(Table.DefaultSearchColumn(), Table.ColumnList()[0]);
  EXPECT_EQ(ux->DataUnit(), Project.GetDataModel()->GetUnit(C::ctUx));

  // An item without contour types: the two fixed columns.
  TTableManager bare(nullptr);
  TTableConstructorCSStructure fixedOnly(nullptr, &cuts);
  // With no contour types the builder must still make the element and number columns.
  fixedOnly.SetReportInformation(&Item({}));
  fixedOnly.Construct(&bare, Project.GetDataModel(), {});
  EXPECT_EQ(bare.ColumnList().Count(), 2);
  bare.Reset();
  // Table belongs to the fixture and outlives the local cuts, so it is emptied before they go out
  // of scope.
  Table.Reset();
}

TEST_F(TablesCSStructuresTest, AStructureTheSectionMeetsTwiceIsNumberedOnThroughItsGroup) {
  // One plate cut in two pieces, of four and of two points: one group numbered 1 to 6, each row its own point.
  TStructure* plate = FirstOf(TStructureType::fsPlate);
  ASSERT_NE(plate, nullptr);
  TCrossSectionStructure first(plate, 4), second(plate, 2);
  // The pieces get values from 10 and from 20, so a row that read the wrong piece or the wrong
  // point would show at once.
  for (int k = 0; k < 4; ++k) first.GetPoint(k).StructureResults[static_cast<std::size_t>(C::ctUx)] = 10.0 + k;
  for (int k = 0; k < 2; ++k) second.GetPoint(k).StructureResults[static_cast<std::size_t>(C::ctUx)] = 20.0 + k;
  const TCrossSectionStructureRefs cuts{&first, &second};
  TTableConstructorCSStructure builder(nullptr, &cuts);
  builder.SetReportInformation(&Item({C::ctUx}));
  builder.Construct(&Table, Project.GetDataModel(), {});
  Table.CreateColumnMap();
  ASSERT_EQ(Table.RowCount(), 6);
  const double values[] = {10, 11, 12, 13, 20, 21};
  // Rows 4 and 5 are points 0 and 1 of the second piece: their numbers run on as 5 and 6, while
  // the values start anew at 20. The number column and the lookup of the point therefore count
  // differently.
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(Table.ColumnList()[1]->GetAsInteger(r), r + 1) << r;
    EXPECT_EQ(Table.ColumnList()[2]->GetAsDouble(r), values[r]) << r;
  }
  Table.Reset();
}

TEST_F(TablesCSStructuresTest, TheTableShowsTheListedStructuresTheSectionCuts) {
  TStructure* plate = FirstOf(TStructureType::fsPlate);
  const TReportInformation& item = Item({C::ctUx});
  // The second number belongs to no structure; it must be passed over without an error and without
  // rows.
  auto data = Make(item, {plate->GlobalID(), 99999});
  data->Initialize(&Table, nullptr);
  ASSERT_EQ(data->CSStructureList().size(), 1u);
  const TCrossSectionStructure& cut = *data->CSStructureList()[0];  // until the next fill
  EXPECT_EQ(cut.Structure(), plate);
  // The table has exactly one row per cut point, in the order of the points, so a row number also
  // serves as a point index below.
  ASSERT_EQ(Table.RowCount(), cut.NrPoints());
  ASSERT_GE(cut.NrPoints(), 3);
  for (int r = 0; r < cut.NrPoints(); ++r)
    EXPECT_NEAR(Table.ColumnList()[2]->GetAsDouble(r), StructureField(C::ctUx, cut.GetPoint(r).Coord), 1e-12) << r;
  const std::string callType = CallTypeNames()[Project.GetCallType()];
  EXPECT_EQ(Table.Caption(), callType + ", Plate cross section, " + item.DescriptionWithUnits());
  // The phase text enters the caption only when the table is filled again, between the structure
  // part and the item's description.
  Project.SetPhaseStepDescription("Phase 3");
  data->ReInitialize(&Table, nullptr);
  EXPECT_EQ(Table.Caption(), callType + ", Plate cross section, Phase 3, " + item.DescriptionWithUnits());
  // Cut anew: the same points.
  ASSERT_EQ(data->CSStructureList().size(), 1u);
  EXPECT_EQ(Table.RowCount(), data->CSStructureList()[0]->NrPoints());
  EXPECT_EQ(data->CrossSectionType(), TCrossSectionType::cstHorizontal);
  EXPECT_TRUE(data->IsCrossection());

  // No structures listed: the columns and no rows.
  auto none = Make(item, {});
  // The same table is filled again, so its earlier rows must vanish. Three columns remain: the two
  // fixed ones and ctUx.
  none->Initialize(&Table, nullptr);
  EXPECT_EQ(Table.RowCount(), 0);
  EXPECT_EQ(Table.ColumnList().Count(), 3);
}

// An image of plane-structure forces opens the table of its category the cut's kinds call for: the plates' table
// of forces once plates are cut, the geogrids' table (membrane forces only) for geogrids alone; a table item given
// is kept as it stands.
TEST_F(TablesCSStructuresTest, AnImageOfPlaneForcesOpensThePlatesTableWhenPlatesAreCut) {
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  const TReportInformation* moments = nullptr;
  const TReportInformation* geogridTable = nullptr;
  for (int i = 0; i < catalogue.Count(); ++i) {
    const TReportInformation& item = catalogue.Items(i);
    // The first match of each kind is kept. An image is recognised by its leading contour type,
    // the geogrid table by its description together with its menu text.
    if (!moments && item.IsImage() && item.GetLeadingContourType() == C::ctPlaneStructureM11) moments = &item;
    if (!geogridTable && item.FDescription == "Table of geogrid forces" && item.FMenuText == "Table")
      geogridTable = &item;
  }
  ASSERT_TRUE(moments && geogridTable);
  struct TCase {
    TModelComponentSet Kinds;
    const TReportInformation* Given;
    const char* Table;
  };
  // The second case shows that plates take precedence when both kinds are cut. The last one gives
  // a table instead of an image, and it stays the geogrid table although only plates are listed.
  const TCase cases[] = {{{M::esPlate}, moments, "Table of forces"},
                         {{M::esPlate, M::esGeoGrid}, moments, "Table of forces"},
                         {{M::esGeoGrid}, moments, "Table of geogrid forces"},
                         {{M::esPlate}, geogridTable, "Table of geogrid forces"}};
  TStructure* plate = FirstOf(TStructureType::fsPlate);
  ASSERT_NE(plate, nullptr);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Table);
    auto data = Make(*c.Given, {plate->GlobalID()}, c.Kinds);
    // Checked without Initialize: the choice of table is already made in the constructor.
    EXPECT_EQ(data->TableType().FDescription, c.Table);
    EXPECT_EQ(data->Clone()->ClassName(), "TTableDataCSStructures");
    // Each Clone() result is a temporary that lives to the end of its expression, so it is used
    // there and no reference to it is kept. The clone must hold the table chosen, not the image
    // first given.
    EXPECT_EQ(dynamic_cast<TTableDataCSStructures&>(*data->Clone()).TableType().FID, data->TableType().FID);
  }
}

TEST_F(TablesCSStructuresTest, StoredViewsKeepTypesIdsAndPointsButNotTheNumber) {
  const TReportInformation& item = CatalogueStructureTable();
  const P vertical = P::CreateVerticalCSPoints({0.2, -1, 0}, {0.2, 2, 0}, true);
  auto data = Make(item, {12, 40}, {M::esBeam, M::esPlate}, 3, vertical);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("VisualizationData");
  data->SaveToXML(root);
  std::vector<std::string> names;
  for (const pugi::xml_node& child : root.children()) names.push_back(child.name());
  // Two children share the name "Structures": the first holds the types, the later one the
  // structure numbers. A reader has to tell them apart by position or content, so the order
  // written here matters.
  EXPECT_EQ(names, (std::vector<std::string>{"Structures", "TableType", "DisplayType", "Structures", "CSPoints"}));
  std::vector<std::string> types;
  for (const pugi::xml_node& child : root.first_child().children()) types.push_back(child.name());
  EXPECT_EQ(types, (std::vector<std::string>{"esBeam", "esPlate"}));

  // Makes the object as the manager does for class number 33, and the cast below checks that this
  // number leads to this table class.
  const std::optional<TVisualizationDataClass> kind = TVisualizationDataManager::GetVisualizationDataBaseClass(33);
  ASSERT_TRUE(kind.has_value());
  std::unique_ptr<TVisualizationDataBase> made = kind->CreateEmpty(&Project);
  auto* loaded = dynamic_cast<TTableDataCSStructures*>(made.get());
  ASSERT_NE(loaded, nullptr);
  // The state before loading is horizontal at height 0, so the vertical points found later can
  // only come from the stored view.
  EXPECT_EQ(loaded->CrossSectionType(), TCrossSectionType::cstHorizontal);
  EXPECT_EQ(loaded->CrossSectionData().GetCSPoints().Height(), 0.0);
  // Remembered because loading has to leave the element type as it was.
  const TModelComponentType elementType = loaded->ElementType();
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->StructureTypes(), (TModelComponentSet{M::esBeam, M::esPlate}));
  EXPECT_EQ(loaded->StructureIndices(), (std::vector<std::int32_t>{12, 40}));
  EXPECT_EQ(loaded->DisplayType(), data->DisplayType());
  EXPECT_EQ(loaded->TableType().FID, item.FID);
  EXPECT_EQ(loaded->ElementType(), elementType);
  const P back = loaded->CrossSectionData().GetCSPoints();
  EXPECT_EQ(back.CSType, TCrossSectionType::cstVertical);
  EXPECT_EQ(back.P1, vertical.P1);
  EXPECT_EQ(back.P2, vertical.P2);
  EXPECT_TRUE(back.IsInfinite);
  // The cross-section number 3 is not part of the stored form, so the loaded object has 0. A clone
  // copies the object directly and keeps the 3.
  EXPECT_EQ(loaded->CrossSectionData().CrossSectionNumber(), 0);
  // Clone returns the base type. The released pointer goes straight into a new owner of the
  // derived type, so exactly one object owns it throughout.
  auto clone = std::unique_ptr<TTableDataCSStructures>(static_cast<TTableDataCSStructures*>(data->Clone().release()));
  EXPECT_EQ(clone->CrossSectionData().CrossSectionNumber(), 3);
  EXPECT_EQ(clone->StructureIndices(), (std::vector<std::int32_t>{12, 40}));

  // Without "IsInfinite" the points load finite; points of no kind raise and change nothing.
  root.child("CSPoints").remove_child("IsInfinite");
  // The same object is loaded again while its points are infinite, which shows that a missing
  // element sets the flag to false instead of leaving the old value.
  loaded->LoadFromXML(root);
  EXPECT_FALSE(loaded->CrossSectionData().GetCSPoints().IsInfinite);
  pugi::xml_document damaged;
  // The types in this document are readable and only the point kind is not. The old types must
  // survive all the same, so nothing may be taken over before the points have been read.
  damaged.load_string("<V><Structures><esCable/></Structures><CSPoints><CSType>9</CSType></CSPoints></V>");
  EXPECT_THROW(loaded->LoadFromXML(damaged.first_child()), Exception);
  EXPECT_EQ(loaded->StructureTypes(), (TModelComponentSet{M::esBeam, M::esPlate}));
  EXPECT_EQ(loaded->CrossSectionType(), TCrossSectionType::cstVertical);
}

TEST_F(TablesCSStructuresTest, StructureTypesReadFromEitherStoredForm) {
  auto data = TTableDataCSStructures::CreateEmpty(&Project);
  // Every identifier names its component.
  pugi::xml_document all;
  pugi::xml_node types = all.append_child("V").append_child("Structures");
  TModelComponentSet expected;
  // Runs through the whole enumeration, so a component whose written name cannot be read back
  // makes the sets differ.
  for (std::size_t i = 0; i < EnumCount<M>(); ++i) {
    const auto component = static_cast<M>(i);
    types.append_child(ModelComponentXmlName(component).c_str());
    expected.Include(component);
  }
  data->LoadFromXML(all.first_child());
  EXPECT_EQ(data->StructureTypes(), expected);
  // The older integer form: bit n is component n; the element form wins over it.
  pugi::xml_document older;
  // 5 is binary 101, so bits 0 and 2 are set. Loading replaces the full set left by the previous
  // load and does not add to it.
  older.load_string("<V><StructureTypes>5</StructureTypes></V>");
  data->LoadFromXML(older.first_child());
  EXPECT_EQ(data->StructureTypes(), (TModelComponentSet{static_cast<M>(0), static_cast<M>(2)}));
  pugi::xml_document both;
  // Both forms are present and disagree: the integer would give components 0 and 2, the element
  // gives plates only, and plates only must result.
  both.load_string("<V><StructureTypes>5</StructureTypes><Structures><esPlate/></Structures></V>");
  data->LoadFromXML(both.first_child());
  EXPECT_EQ(data->StructureTypes(), TModelComponentSet{M::esPlate});
}

}  // namespace cs_structures_table_test
}  // namespace qvx::test
