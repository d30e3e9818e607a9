// The tables of structural forces in volumes: the polygons of every segment
// gathered in walk order with one value per force type of the kind (piles,
// 2D walls, 3D walls), the columns each kind shows, refills after the cuts
// changed, the caption, and stored views and copies.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "features/forces/ForceTypeLists.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/reports/ReportCatalogue.h"
#include "features/reports/VistarReportInfoManager.h"
#include "features/tables/TableDataStructuralForces.h"
#include "features/tables/base/TableManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/PileCenterLines.h"
#include "tests/support/PileFixtures.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx::test {
namespace structural_forces_table_test {

using C = TContourType;
using R = TQvxPointRec;

std::vector<std::string> HeadersOf(const TTableManager& ATable) {
  // The headers keep the order of the columns, so comparing the result with a list checks their
  // order too.
  std::vector<std::string> headers;
  for (int i = 0; i < ATable.ColumnList().Count(); ++i) headers.push_back(ATable.ColumnList()[i]->Header());
  return headers;
}

// The values value 0 of every point of every segment's cut takes for the
// force type, in walk order: what the table must have gathered in that slot.
std::vector<double> WalkValues(TStructuralForcesCenterLines& ALines, C AType) {
  std::vector<double> values;
  ALines.WalkSegments([&](TStructuralForcesSegment& ASegment) {
    // The force type is set for one segment at a time. Without the invalidation the points would
    // keep the values computed for the type before. The call changes the lines it is given:
    // afterwards they hold the values of the last type asked for.
    ASegment.SampleEvaluator().SetContourType(AType);
    ASegment.Invalidate(TStructuralForcesSegmentInvalidationType::sfsitEvaluate);
    for (const TCrossSectionSoilElem* polygon : ASegment.CrossSection()->CrossSectionSoilElemList())
      for (int k = 0; k < polygon->NrPoints(); ++k) values.push_back(polygon->GetPoint(k)->GetValue(0));
  });
  return values;
}

std::vector<double> GatheredValues(const TTableDataStructuralForces& AData, int ASlot) {
  std::vector<double> values;
  // Runs through polygons and points in the same order as WalkValues, so the two lists can be
  // compared entry by entry.
  for (const TCrossSectionSoilElem* polygon : AData.CrossSectionSoilElems())
    for (int k = 0; k < polygon->NrPoints(); ++k) values.push_back(polygon->GetPoint(k)->GetValue(ASlot));
  return values;
}

int PolygonCount(TStructuralForcesCenterLines& ALines) {
  int count = 0;
  ALines.WalkSegments([&](TStructuralForcesSegment& ASegment) {
    count += ASegment.CrossSection()->CrossSectionSoilElemList().Count();
  });
  return count;
}

// Each test gets a new Table from this fixture, while the lines and projects are made in the tests
// themselves, since piles and walls need different models.
class TablesStructuralForcesTest : public ::testing::Test {
protected:
  // The data takes its default table item from the catalogue, so the catalogue must be filled
  // before the first object is made.
  static void SetUpTestSuite() { initializeReportCatalogue(); }

  // Every force of the kind gathered: slot i holds force type i at every point, in walk order.
  static void ExpectGathered(TTableDataStructuralForces& AData) {
    TStructuralForcesCenterLines& lines = AData.CenterLines();
    // An ASSERT here leaves only this helper and not the test that called it; the test goes on
    // with its next line. The check for more than zero keeps the loops below from passing on an
    // empty list.
    ASSERT_GT(AData.CrossSectionSoilElems().Count(), 0);
    ASSERT_EQ(AData.CrossSectionSoilElems().Count(), PolygonCount(lines));
    for (const TCrossSectionSoilElem* polygon : AData.CrossSectionSoilElems())
      for (int k = 0; k < polygon->NrPoints(); ++k)
        ASSERT_EQ(polygon->GetPoint(k)->ValueCount(), AData.ForceTypeCount());
    // Slot i is compared with a new evaluation of force type i on the data's own lines. A value
    // stored in the wrong slot or left from an earlier fill would differ.
    for (int i = 0; i < AData.ForceTypeCount(); ++i) {
      SCOPED_TRACE(static_cast<int>(AData.ForceType(i)));
      // The doubles are compared without a tolerance, as both sides come from the same evaluation.
      EXPECT_EQ(GatheredValues(AData, i), WalkValues(lines, AData.ForceType(i)));
    }
  }
  std::vector<std::string> Fixed(bool A3D) const {
    // Six fixed columns for 2D, seven with Z for 3D. The column counts in the tests below start
    // from these numbers.
    std::vector<std::string> headers{"Soil element", "Material", "Cluster", "Local number", "X", "Y"};
    if (A3D) headers.push_back("Z");
    return headers;
  }
  static std::vector<std::string> Symbols(std::initializer_list<C> ATypes) {
    std::vector<std::string> symbols;
    // The headers of the force columns are the captions of their contour types, so the expected
    // list is built from the same captions.
    for (C type : ATypes) symbols.push_back(ContourTypeCaptions()[type]);
    return symbols;
  }

  TTableManager Table{nullptr};
};

TEST_F(TablesStructuralForcesTest, PilesGatherEveryPolygonWithItsFiveForces) {
  TPileBox box;
  TPileCenterLines lines;
  // One line of two segments through the pile.
  lines.Add(lines.Straight(box.Project, box.Filter, {1.4, 1.55, 0}, {1.4, 1.55, 3}, 2));
  TTableDataStructuralForces3D data(&box.Project, nullptr, &lines.Lines());
  data.Initialize(&Table, nullptr);
  ExpectGathered(data);
  // Seven fixed columns and five forces make twelve.
  std::vector<std::string> expected = Fixed(true);
  for (const std::string& s : Symbols({C::ctLinearStructureN, C::ctPlaneStructureQ13, C::ctPlaneStructureQ23,
                                       C::ctLinearStructureM2, C::ctLinearStructureM3}))
    expected.push_back(s);
  EXPECT_EQ(HeadersOf(Table), expected);
  int rows = 0;
  // Rows are counted from the visible points only, whereas the gathered values cover all points of
  // a polygon. The two counts may differ.
  for (const TCrossSectionSoilElem* polygon : data.CrossSectionSoilElems()) rows += polygon->NrVisiblePoints();
  EXPECT_EQ(Table.RowCount(), rows);
  EXPECT_GT(rows, 0);
  // A second fill: the same polygons, the values computed again.
  const int polygons = data.CrossSectionSoilElems().Count();
  // Moves the project to other results while the geometry stays. Polygons and rows must keep their
  // number, but values kept from the first fill would fail the comparison with the new evaluation.
  box.NextStep(2);
  data.ReInitialize(&Table, nullptr);
  EXPECT_EQ(data.CrossSectionSoilElems().Count(), polygons);
  ExpectGathered(data);
  EXPECT_EQ(Table.RowCount(), rows);
  // The data works on its own copy of the lines.
  EXPECT_NE(data.CenterLines().Items(0), lines.Lines().Items(0));
}

TEST_F(TablesStructuralForcesTest, ARefillAfterTheCutsChangedGathersTheNewCutsOnly) {
  TPileBox box;
  TPileCenterLines lines;
  lines.Add(lines.Straight(box.Project, box.Filter, {1.4, 1.55, 0}, {1.4, 1.55, 3}, 2));
  TTableDataStructuralForces3D data(&box.Project, nullptr, &lines.Lines());
  data.Initialize(&Table, nullptr);
  const int before = data.CrossSectionSoilElems().Count();
  // The second segment now ends at the first's middle: fewer polygons.
  TStructuralForcesSegment& second = *data.CenterLines().Items(0)->Segments()[1];
  // Index 1 is the segment's end. It moves from z = 3 down to z = 1.6, so the segment passes
  // through less of the pile.
  second.SetPoint(1, {1.4, 1.55, 1.6});
  // The second fill has to drop the polygons of the first. If it appended the new ones, the count
  // would rise above "before" and not fall below it.
  data.Initialize(&Table, nullptr);
  ASSERT_LT(data.CrossSectionSoilElems().Count(), before);
  ExpectGathered(data);
}

TEST_F(TablesStructuralForcesTest, WallsIn2DGatherThreeForces) {
  TWallStrip strip(TAnalysisType::atPlaneStrain);
  TPileCenterLines lines;
  lines.Add(lines.Straight(strip.Project, strip.Filter, {1.5, 0, 0}, {1.5, 1, 0}, 2));
  TTableDataStructuralForces2D data(&strip.Project, nullptr, &lines.Lines());
  data.Initialize(&Table, nullptr);
  ExpectGathered(data);
  // No Z column in 2D, so 6 fixed columns and 3 forces make nine.
  std::vector<std::string> expected = Fixed(false);
  for (const std::string& s : Symbols({C::ct2DNx, C::ct2DQ, C::ct2DM})) expected.push_back(s);
  EXPECT_EQ(HeadersOf(Table), expected);
  EXPECT_GT(Table.RowCount(), 0);
}

TEST_F(TablesStructuralForcesTest, WallsIn3DGatherTheEightPlaneForces) {
  TWallBox box;
  TPileCenterLines lines;
  // A vertical line in the wall's mid-plane x = 1.5, inside the cross-section plane y = 1.5.
  lines.Add(lines.Straight(box.Project, box.Filter, {1.5, 1.5, 0.2}, {1.5, 1.5, 2.8}, 2, TVector4d{0, 1, 0, -1.5}));
  TTableDataStructuralForces3DCrossSection data(&box.Project, nullptr, &lines.Lines());
  data.Initialize(&Table, nullptr);
  ExpectGathered(data);
  // The count is tied to the list of plane force types, while the column check below states the
  // sum in numbers: 7 fixed and 8 forces.
  EXPECT_EQ(data.ForceTypeCount(), static_cast<int>(PlaneStructureForceTypes.size()));
  EXPECT_EQ(Table.ColumnList().Count(), 7 + 8);
}

TEST_F(TablesStructuralForcesTest, WithoutCentreLinesEachKindShowsItsColumnsAndNoRows) {
  TPileBox box;
  TWallStrip strip(TAnalysisType::atPlaneStrain);
  struct TCase {
    std::int32_t Kind;
    FakeVisualizationProject* Project;
    int Columns;
  };
  // The expected columns are written as fixed plus forces: 9 for the 2D kind, 12 for piles and 15
  // for the 3D cross-section.
  for (const TCase& c :
       {TCase{44, &strip.Project, 6 + 3}, TCase{46, &box.Project, 7 + 5}, TCase{47, &box.Project, 7 + 8}}) {
    SCOPED_TRACE(c.Kind);
    const std::optional<TVisualizationDataClass> kind =
        TVisualizationDataManager::GetVisualizationDataBaseClass(c.Kind);
    ASSERT_TRUE(kind.has_value());
    std::unique_ptr<TVisualizationDataBase> made = kind->CreateEmpty(c.Project);
    // A cast to a reference throws std::bad_cast if the registered class is of another family, so
    // the test cannot go on with a wrong object.
    auto& data = dynamic_cast<TTableDataStructuralForces&>(*made);
    EXPECT_EQ(data.Is3DCrossSection(), c.Kind == 47);
    // An object from CreateEmpty can be filled at once here, without a load. The columns depend on
    // the kind alone, so they appear even though there is nothing to cut.
    data.Initialize(&Table, nullptr);
    EXPECT_EQ(data.CrossSectionSoilElems().Count(), 0);
    EXPECT_EQ(Table.RowCount(), 0);
    EXPECT_EQ(Table.ColumnList().Count(), c.Columns);
    // Empties the shared table before the next kind fills it, while the data of this round still
    // exists.
    Table.Reset();
  }
}

TEST_F(TablesStructuralForcesTest, TheCaptionIsCallTypeTitleAndStep) {
  TPileBox box;
  TTableDataStructuralForces3D data(&box.Project, nullptr, nullptr);
  const std::string callType = CallTypeNames()[box.Project.GetCallType()];
  data.Initialize(&Table, nullptr);
  // No step is set, so the caption has two parts and no trailing comma.
  EXPECT_EQ(Table.Caption(), callType + ", Structural forces in volume piles");
  box.Project.SetPhaseStepDescription("Phase 2, step 5");
  data.Initialize(&Table, nullptr);
  // The step comes last here, whereas the model table puts it between call type and title. The
  // same object is filled again, so the caption is composed at each fill.
  EXPECT_EQ(Table.Caption(), callType + ", Structural forces in volume piles, Phase 2, step 5");
}

TEST_F(TablesStructuralForcesTest, StoredViewsKeepTheLinesAndClonesTheDefaultItem) {
  TPileBox box;
  TPileCenterLines lines;
  lines.Add(lines.Straight(box.Project, box.Filter, {1.4, 1.55, 0}, {1.4, 1.55, 3}, 2));
  TTableDataStructuralForces3D data(&box.Project, nullptr, &lines.Lines());
  // The cast is needed because GlobalReference is called on the concrete manager and not on the
  // abstract one.
  const auto* catalogue = dynamic_cast<const TVistarReportInfoManager*>(GetReportInfoManager());
  ASSERT_NE(catalogue, nullptr);
  const TReportInformation* calculated =
      catalogue->GlobalReference(TGlobalReportInformation::CalculatedResultsTableReportInformation);
  ASSERT_NE(calculated, nullptr);
  // No item was passed to the constructor, so the data must have chosen the table of calculated
  // results by itself.
  EXPECT_EQ(data.TableType().FID, calculated->FID);
  EXPECT_EQ(data.DisplayType(), TTableDataType::tdElementNodes);
  EXPECT_EQ(data.ElementType(), TModelComponentType::esSoil_Tr_Front);

  pugi::xml_document document;
  pugi::xml_node root = document.append_child("VisualizationData");
  data.SaveToXML(root);
  std::vector<std::string> names;
  for (const pugi::xml_node& child : root.children()) names.push_back(child.name());
  // The comparison fixes both the names and the order of the stored children. The lines are stored
  // with the view, so a load needs no outside source for them.
  EXPECT_EQ(names, (std::vector<std::string>{"TableType", "DisplayType", "VisibilityManager", "CenterLines"}));
  // Stored with another item: loaded with it, cloned with the default.
  const TReportInformation& other = ReportInfoManager().Items(0);
  // Only the stored number is replaced. The temporary string lives until the end of this
  // statement, long enough for the call to read its characters.
  root.child("TableType").text().set(std::to_string(other.FID).c_str());
  auto loaded = TTableDataStructuralForces3D::CreateEmpty(&box.Project);
  loaded->LoadFromXML(root);
  EXPECT_EQ(loaded->TableType().FID, other.FID);
  ASSERT_EQ(loaded->CenterLines().Count(), 1);
  EXPECT_EQ(loaded->CenterLines().Items(0)->Segments().size(), 2u);
  // The load brings back lines and segments; the polygons are cut only at the fill, so the count
  // can be checked only after it.
  loaded->Initialize(&Table, nullptr);
  EXPECT_EQ(loaded->CrossSectionSoilElems().Count(), PolygonCount(loaded->CenterLines()));
  auto clone = loaded->Clone();
  // "loaded" carries the other item at this point, so the default's ID shows that a clone does not
  // take over the table type. The lines, checked next, are taken over.
  EXPECT_EQ(dynamic_cast<TTableDataStructuralForces3D&>(*clone).TableType().FID, calculated->FID);
  EXPECT_EQ(dynamic_cast<TTableDataStructuralForces3D&>(*clone).CenterLines().Count(), 1);

  // The same stored view with an ID the catalogue does not have. The load must stop with an error
  // and not fall back on the default item.
  root.child("TableType").text().set("999999");
  try {
    loaded->LoadFromXML(root);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unable to find TableType");
  }
}

}  // namespace structural_forces_table_test
}  // namespace qvx::test
