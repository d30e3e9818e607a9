// The table of a soil cross section over the two tetrahedra: which table an
// item builds (principal image items through their related table items),
// the values evaluated for items of three scalars, the caption, copies and
// stored views with their damaged points, and a cut through no element.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "features/reports/ReportCatalogue.h"
#include "features/sections/MeshCrossSection.h"
#include "features/tables/SoilReportTableConstructors.h"
#include "features/tables/TableDataCrossSection.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "runtime/Exceptions.h"
#include "tests/support/ModelTableFixtures.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx::test {
namespace cross_section_table_data_test {

using C = TContourType;
using D = TTableDataType;
using P = TCrossSectionPoints;

// A horizontal plane through both tetrahedra, and one above them.
const P Through = P::CreateHorizontalCSPoints(0.3);
const P Above = P::CreateHorizontalCSPoints(100);

// The first table item of nodes of the catalogue.
const TReportInformation& CatalogueNodeTable() {
  // Items are taken in catalogue order, so the first match is stable for a given catalogue. The
  // catalogue must have been filled before, which SetUpTestSuite does.
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  for (int i = 0; i < catalogue.Count(); ++i) {
    const TReportInformation& item = catalogue.Items(i);
    // ContourCount() is tested before GetContourType(0), so an item without contour types is
    // passed over and not asked for its first one.
    if (item.OutputType() == TReportOutputType::otTable && item.FDefaultNSPMPType == TNSPMPType::nspmpNode &&
        item.ContourCount() > 0 && item.GetContourType(0) != TContourType::ctCalcParameter)
      return item;
  }
  // The function returns a reference and has no null to give, so a catalogue without a match ends
  // the calling test by an exception.
  throw std::runtime_error("no such table item");
}

// Gives the message of an Exception raised by the action, or an empty text if nothing was raised,
// so comparing with an expected message also fails when the action succeeds. Exceptions of other
// types pass through to the test framework.
std::string MessageOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// The cut reads the positions of the result data: the nodes' own, the other
// quantities the fixture's linear field.
void InstallPositions(TModelTableFixture& AFixture) {
  // The three coordinate types must be answered before the linear field is asked. The field adds
  // the type's number to a weighted sum of the coordinates, so used for X, Y and Z it would move
  // the nodes and the plane would cut elsewhere.
  AFixture.ResultData().NodeValue = [](C AType, const TSoilElem*, const TNode& ANode) {
    const TQvxPointRec& p = ANode.Coord();
    if (AType == C::ctX) return p.X;
    if (AType == C::ctY) return p.Y;
    if (AType == C::ctZ) return p.Z;
    return SoilNodeFieldValue(AType, ANode);
  };
}

// Tests share the catalogue, filled once for the suite, but get a new model, project and table in
// F for each test. The positions are installed in the constructor, so they are in place before a
// test body makes a cut.
class TablesCrossSectionDataTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { initializeReportCatalogue(); }
  TablesCrossSectionDataTest() { InstallPositions(F); }

  TReportInformation& Image(std::int32_t AID, std::initializer_list<C> ATypes) {
    // The returned reference is to the item behind the pointer in Items, so it stays usable when
    // later calls append further items. The first test relies on this: it holds the stress point
    // item while adding images.
    F.Items.push_back(MakeSoilTableItem(AID, "Image", ATypes, TNSPMPType::nspmpNode));
    F.Items.back()->FOutputType = TReportOutputType::otImage;
    return *F.Items.back();
  }
  // A table item of stress points.
  TReportInformation& StressPointTable() {
    F.Items.push_back(MakeSoilTableItem(990, "Stress point table", {C::ctUx}, TNSPMPType::nspmpStressPoint));
    F.Items.back()->FNSPMPTypeSet = {TNSPMPType::nspmpStressPoint};
    return *F.Items.back();
  }
  // ANumber counts sections from zero and gives the letter of the caption: 0 is A-A*, 2 is C-C*.
  // The data refers to F.Project, so it must not outlive the fixture.
  std::unique_ptr<TTableDataCrossSection> Make(const TReportInformation& AItem, const P& APoints = Through,
                                               std::uint8_t ANumber = 0) {
    return std::make_unique<TTableDataCrossSection>(&F.Project, AItem, ANumber, -1, APoints);
  }
  // The visible points of the cut.
  static int VisiblePoints(const TTableDataCrossSection& AData) {
    int count = 0;
    // Sums over the cut polygons, which gives the row count expected of the soil table. A cut
    // through no element gives 0.
    for (const TCrossSectionSoilElem* polygon : AData.CrossSectionData().CrossSectionSoilElemList())
      count += polygon->NrVisiblePoints();
    return count;
  }

  TModelTableFixture F;
};

TEST_F(TablesCrossSectionDataTest, TheItemChoosesTheTableAndPrincipalImagesTheirRelatedTable) {
  const TReportInformation& stressPoints = StressPointTable();
  struct TCase {
    C Leading;
    bool Image;
    bool Replaced;
  };
  // The first and last cases have the same leading type and differ in output type alone, which
  // shows that a principal type is not enough: the item must also be an image.
  const TCase cases[] = {{C::ctPrincipalTotalStress, true, true},
                         {C::ctSigmaEffective3, true, true},
                         {C::ctEquivalentIsotropicStress, true, false},
                         {C::ctMobilizedShearStrength, true, false},
                         {C::ctPrincipalTotalStress, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Leading));
    TReportInformation& item = Image(950, {c.Leading});
    if (!c.Image) item.FOutputType = TReportOutputType::otTable;
    // The related item is set in all cases, also where it must not be used, so an unreplaced table
    // is the result of the choice and not of a missing alternative.
    item.FAlternativeReportInformation = &stressPoints;
    auto data = Make(item);
    // The same F.Table serves all cases, so the row counts below hold only if Initialize discards
    // the rows of the case before.
    data->Initialize(&F.Table, nullptr);
    EXPECT_EQ(data->TableType().FID, c.Replaced ? stressPoints.FID : item.FID);
    EXPECT_EQ(data->DisplayType(), D::tdElementNodes);  // kept on replacement
    // The cast gives null for any other constructor, so this tells which kind of table was built
    // apart from the item's FID.
    const bool stressPointTable =
        dynamic_cast<TTableConstructorReportSoilStressPoints*>(data->TableConstructor()) != nullptr;
    EXPECT_EQ(stressPointTable, c.Replaced);
    if (c.Replaced) {
      // The stress points of the elements cut.
      ASSERT_NE(data->SoilElements(), nullptr);
      EXPECT_EQ(data->SoilElements()->Count(), data->CrossSectionData().CrossSectionSoilElemList().Count());
      EXPECT_GT(F.Table.RowCount(), 0);
    } else {
      EXPECT_EQ(F.Table.RowCount(), VisiblePoints(*data));
    }
  }
}

TEST_F(TablesCrossSectionDataTest, AnImageOfOneScalarTabulatesItsValuesAtTheCutPoints) {
  auto data = Make(Image(951, {C::ctUx}));
  data->Initialize(&F.Table, nullptr);
  // Without this check the next comparison would also pass for an empty cut, as 0 rows for 0
  // points, and row 1 read below would not exist.
  ASSERT_GT(VisiblePoints(*data), 0);
  ASSERT_EQ(F.Table.RowCount(), VisiblePoints(*data));
  EXPECT_EQ(F.Headers(), (std::vector<std::string>{"Soil element", "Material", "Cluster", "Local number", "X", "Y", "Z",
                                                   ContourTypeReportNames()[C::ctUx]}));
  // The node field is linear: the cut point's value is the field at the point.
  const TCrossSectionSoilElem& first = *data->CrossSectionData().CrossSectionSoilElemList().Items(0);
  // Point 1 of the first polygon belongs to table row 1, because the rows run polygon by polygon
  // from the first one.
  const TQvxPointRec p = first.GetPoint(1)->Coord();
  // Column 7 is the first after the seven fixed ones. At a point (0.2, 0.1, 0.3), for example, the
  // field is the number of ctUx plus 0.2 + 0.2 + 0.9 = 1.3.
  EXPECT_NEAR(F.Table.ColumnList()[7]->GetAsDouble(1), static_cast<double>(C::ctUx) + p.X + 2 * p.Y + 3 * p.Z, 1e-9);
  EXPECT_NEAR(F.Table.ColumnList()[6]->GetAsDouble(1), 0.3, 1e-12);
  EXPECT_EQ(F.Project.PreparedContourTypes(), std::vector<C>{C::ctUx});
}

TEST_F(TablesCrossSectionDataTest, ThreeScalarsEvaluateTheOthersOnlyWhereTheResultsHoldOne) {
  struct TCase {
    std::vector<C> Absent;
    int Values;
    std::vector<C> Columns;
  };
  // The value count is 1 or 3, never 2: with ctUy absent its place is kept so that ctUz stays
  // value 2, while its column is left out.
  const TCase cases[] = {
      {{C::ctUy, C::ctUz}, 1, {C::ctUx}}, {{C::ctUy}, 3, {C::ctUx, C::ctUz}}, {{}, 3, {C::ctUx, C::ctUy, C::ctUz}}};
  for (const TCase& c : cases) {
    // Marking types as absent changes the result data, so each case has a model of its own. The
    // item still goes into F.Items, which outlives the case.
    TModelTableFixture fixture;
    InstallPositions(fixture);
    F.Items.push_back(MakeSoilTableItem(952, "Envelope", {C::ctUx, C::ctUy, C::ctUz}, TNSPMPType::nspmpNode));
    F.Items.back()->FOutputType = TReportOutputType::otImage;
    // This must come before Initialize, which evaluates the values and chooses the columns by what
    // the results hold.
    fixture.DataModel().ResultData()->SetContourTypeNotPresent(c.Absent);
    TTableDataCrossSection data(&fixture.Project, *F.Items.back(), 0, -1, Through);
    data.Initialize(&fixture.Table, nullptr);
    const TCrossSectionSoilElemPoint& point = *data.CrossSectionData().CrossSectionSoilElemList().Items(0)->GetPoint(0);
    EXPECT_EQ(point.ValueCount(), c.Values);
    const std::vector<std::string> headers = fixture.Headers();
    const std::vector<std::string> values(headers.begin() + 7, headers.end());
    std::vector<std::string> expected;
    for (C type : c.Columns) expected.push_back(ContourTypeReportNames()[type]);
    EXPECT_EQ(values, expected);
    // The third column reads value 2, the third scalar.
    if (c.Columns.size() == 2) {
      // Column 8 is the second value column here, yet it must show value 2 and not value 1. An
      // index taken from the column position would give the wrong scalar.
      EXPECT_NEAR(fixture.Table.ColumnList()[8]->GetAsDouble(0),
                  static_cast<double>(C::ctUz) + point.Coord().X + 2 * point.Coord().Y + 3 * point.Coord().Z, 1e-9);
    }
  }
}

TEST_F(TablesCrossSectionDataTest, TheCaptionNamesTheSectionTheStepAndTheItem) {
  auto data = Make(Image(953, {C::ctUx}), Through, 2);
  const std::string callType = CallTypeNames()[F.Project.GetCallType()];
  const std::string item = data->TableType().DescriptionWithUnits();
  data->Initialize(&F.Table, nullptr);
  EXPECT_EQ(F.Table.Caption(), callType + ", cross section C-C*, " + item);
  F.Project.SetPhaseStepDescription("Phase 1, step 4");
  // The step description was set after the first Initialize, so the caption is built again; the
  // step then stands between section and item. Without a description that part is left out
  // together with its comma.
  data->ReInitialize(&F.Table, nullptr);
  EXPECT_EQ(F.Table.Caption(), callType + ", cross section C-C*, Phase 1, step 4, " + item);
  // A state parameter item is named by the parameter.
  auto parameter = Make(Image(954, {C::ctStateParameter}));
  // The index must be set before the description is asked for, as the name comes from that
  // parameter's record. No Initialize is needed for GetDescription.
  parameter->SetStateParameterIndex(0);
  TStateParameterRec record;
  TQuantityType_DataModel quantity{};
  F.DataModel().GetStateParameterData(0, record, quantity);
  EXPECT_EQ(parameter->GetDescription(), callType + ", cross section A-A*, Phase 1, step 4, " + record.Name);
}

TEST_F(TablesCrossSectionDataTest, StoredViewsKeepTheItemAndPointsButNotTheNumber) {
  const TReportInformation& item = CatalogueNodeTable();
  // The last argument makes the section finite, which differs from what a load assumes when the
  // element is missing. The check of IsInfinite further down therefore shows that the flag was
  // really stored.
  const P vertical = P::CreateVerticalCSPoints({0.2, -1, 0}, {0.2, 2, 0}, false);
  auto data = Make(item, vertical, 2);
  EXPECT_EQ(data->CrossSectionData().ID(), u'C');
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("VisualizationData");
  data->SaveToXML(root);
  std::vector<std::string> names;
  for (const pugi::xml_node& child : root.children()) names.push_back(child.name());
  // The exact list also proves that the section number is not written, which is why the loaded
  // view below is number 0 and captioned A-A* although the saved one was C.
  EXPECT_EQ(names, (std::vector<std::string>{"TableType", "DisplayType", "CSPoints"}));

  // The class is found by its number, as for a stored view, and then made empty and filled by
  // LoadFromXML. The two assertions guard the dereferences that follow.
  const std::optional<TVisualizationDataClass> kind = TVisualizationDataManager::GetVisualizationDataBaseClass(31);
  ASSERT_TRUE(kind.has_value());
  std::unique_ptr<TVisualizationDataBase> made = kind->CreateEmpty(&F.Project);
  auto* loaded = dynamic_cast<TTableDataCrossSection*>(made.get());
  ASSERT_NE(loaded, nullptr);
  // Empty: a horizontal section at height 0.
  EXPECT_EQ(loaded->CrossSectionType(), TCrossSectionType::cstHorizontal);
  EXPECT_EQ(loaded->CrossSectionData().GetCSPoints().Height(), 0.0);
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->TableType().FID, item.FID);
  EXPECT_EQ(loaded->CrossSectionData().CrossSectionNumber(), 0);
  const P back = loaded->CrossSectionData().GetCSPoints();
  EXPECT_EQ(back.CSType, TCrossSectionType::cstVertical);
  EXPECT_EQ(back.P1, vertical.P1);
  EXPECT_EQ(back.P2, vertical.P2);
  EXPECT_FALSE(back.IsInfinite);
  loaded->Initialize(&F.Table, nullptr);
  EXPECT_NE(F.Table.Caption().find("cross section A-A*"), std::string::npos);

  // A clone keeps the number.
  auto clone = std::unique_ptr<TTableDataCrossSection>(static_cast<TTableDataCrossSection*>(data->Clone().release()));
  // Unlike the way through XML, copying carries the number 2 along.
  EXPECT_EQ(clone->CrossSectionData().CrossSectionNumber(), 2);
  EXPECT_EQ(clone->TableType().FID, item.FID);

  // Without "IsInfinite" the points load infinite.
  pugi::xml_node points = root.child("CSPoints");
  // A pugixml node is a handle into the document, so removing the child here changes what root
  // gives to the next load.
  points.remove_child("IsInfinite");
  // The object still holds a finite section from the first load, so a true flag afterwards comes
  // from the default and not from a value left behind.
  loaded->LoadFromXML(root);
  EXPECT_TRUE(loaded->CrossSectionData().GetCSPoints().IsInfinite);
}

TEST_F(TablesCrossSectionDataTest, DamagedStoredTablesRaiseAndKeepWhatTheyHad) {
  auto data = Make(CatalogueNodeTable());
  // A copy taken before the loads, so that the comparisons in the loop are not made against the
  // object's own changed points.
  const TCrossSectionPoints before = data->CrossSectionData().GetCSPoints();
  const char* damaged[] = {
      "<V><CSPoints><Point1><X>1</X></Point1></CSPoints></V>",                      // no kind
      "<V><CSPoints><CSType>0</CSType></CSPoints></V>",                             // cstNone
      "<V><CSPoints><CSType>6</CSType></CSPoints></V>",                             // beyond the kinds
      "<V><CSPoints><CSType>2</CSType><Point1><X>INF</X></Point1></CSPoints></V>",  // not finite
  };
  // One object goes through all the damaged texts, so a load that stored part of its points before
  // raising would show in the comparisons.
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text));
    EXPECT_EQ(MessageOf([&] { data->LoadFromXML(document.first_child()); }), "Unable to read cross section points");
    EXPECT_EQ(data->CrossSectionData().GetCSPoints().Height(), before.Height());
    EXPECT_EQ(data->CrossSectionType(), before.CSType);
  }
  pugi::xml_document unknown;
  unknown.load_string("<V><TableType>999999</TableType></V>");
  // No catalogue item has this FID, so the load raises and does not go on with the item it had.
  EXPECT_EQ(MessageOf([&] { data->LoadFromXML(unknown.first_child()); }), "Unable to find TableType");
  pugi::xml_document words;
  words.load_string("<V><CSPoints><CSType>2</CSType><Point1><X>far</X></Point1></CSPoints></V>");
  // A text that is no number fails in the conversion itself, with another exception type than INF
  // above, which converts but is refused as not finite.
  EXPECT_THROW(data->LoadFromXML(words.first_child()), EConvertError);
}

TEST_F(TablesCrossSectionDataTest, DisplayTypesFollowTheSoilLocationKinds) {
  auto data = Make(Image(955, {C::ctUx}));
  EXPECT_EQ(data->GetDisplayTypeOf(TNSPMPType::nspmpNode), D::tdElementNodes);
  EXPECT_EQ(data->GetDisplayTypeOf(TNSPMPType::nspmpStressPoint), D::tdElementStressPoints);
  EXPECT_EQ(data->GetDisplayTypeOf(TNSPMPType::nspmpSoilElement), D::tdSoilElements);
  EXPECT_EQ(data->GetDisplayTypeOf(TNSPMPType::nspmpSoilMaterialPoint), D::tdSoilMaterialPoints);
  // A structure node has no soil display type, so the request raises and does not fall back to one
  // of the four above.
  EXPECT_EQ(MessageOf([&] { data->GetDisplayTypeOf(TNSPMPType::nspmpStructureNode); }), "Unexpected type: 2");
  EXPECT_TRUE(data->IsCrossection());
  EXPECT_EQ(data->ElementType(), TModelComponentType::esSoil_Tr_Front);
}

TEST_F(TablesCrossSectionDataTest, ACutThroughNoElement) {
  // The stress-point table of every active element; the soil table with columns and no rows.
  auto points = Make(StressPointTable(), Above);
  points->Initialize(&F.Table, nullptr);
  ASSERT_TRUE(dynamic_cast<TTableConstructorReportSoilStressPoints*>(points->TableConstructor()));
  // The list exists but is empty, and an empty list does not limit the table: rows are still made,
  // as the next check shows.
  EXPECT_EQ(points->SoilElements()->Count(), 0);
  EXPECT_EQ(F.Table.RowCount(), F.DataModel().SoilElementList().Items(0)->GetNrStressPoints());
  auto soil = Make(Image(956, {C::ctUx}), Above);
  soil->Initialize(&F.Table, nullptr);
  EXPECT_EQ(F.Table.RowCount(), 0);
  // The columns come from the item and not from the cut: seven fixed ones and one for ctUx, even
  // with no row to fill them.
  EXPECT_EQ(F.Table.ColumnList().Count(), 8);
}

}  // namespace cross_section_table_data_test
}  // namespace qvx::test
