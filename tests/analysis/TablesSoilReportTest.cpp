// The result tables of soil elements: node, stress-point, material-point and
// whole-element rows, their fixed columns and filters, the result columns and
// the contour types that lose their column.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/tables/SoilReportTableConstructors.h"
#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/TableManager.h"
#include "model/ContourTypeList.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "results/DataProvider.h"
#include "runtime/Exceptions.h"
#include "tests/support/MaterialPointFixtures.h"
#include "tests/support/ModelTableFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx::test {
namespace {

using C = TContourType;

class TablesSoilReportTest : public ::testing::Test {
protected:
  // The default argument lets googletest create the fixture without arguments, while a derived
  // fixture can pass another kind of model.
  explicit TablesSoilReportTest(TModelTableFixture::ModelKind AKind = TModelTableFixture::ModelKind::TwoTetrahedra)
      : F(AKind) {}

  // Builds the table of the item's contour types over the selection (null: none).
  void Build(TTableConstructorReportSoilElement& ABuilder, std::initializer_list<TContourType> ATypes,
             TSoilElemList* ASelection = nullptr, TNSPMPType AKind = TNSPMPType::nspmpNode) {
    // The item has to be set first, because Construct makes the result columns from its contour
    // types. The column map comes last, when the columns exist.
    ABuilder.SetReportInformation(*MakeSoilTableItem(901, "Soil", ATypes, AKind));
    ABuilder.Construct(&F.Table, &F.DataModel(), {ASelection, nullptr});
    F.Table.CreateColumnMap();
  }
  TColumn* Column(int AIndex) { return F.Table.ColumnList()[AIndex]; }
  TSoilElem* Element(int AGlobalID) {
    // Looks the element up by its one-based number and not by its place in the list, so Element(2)
    // is the element numbered 2.
    return F.DataModel().SoilElementList().Get(TSoilElemGlobalID::CreateFromOneBasedIndex(AGlobalID));
  }

  // Build itself does not clear the table. The tests that build more than once call
  // F.Table.Reset() in between, so that the columns of one constructor are not mixed with those of
  // the next.
  TModelTableFixture F;
};

// Changes nothing but the model. The elements of the strip are all tabled without a selection,
// which gives the tests rows of more than one element.
class TablesSoilReportStripTest : public TablesSoilReportTest {
protected:
  TablesSoilReportStripTest() : TablesSoilReportTest(TModelTableFixture::ModelKind::TriangleStrip) {}
};

TEST_F(TablesSoilReportTest, NodeRowsOfTheActiveElementsOrExactlyTheSelection) {
  TTableConstructorReportSoilNodes builder(nullptr);
  Build(builder, {C::ctUx, C::ctUtot});
  // Element 2 is inactive: only element 1's ten nodes.
  TSoilElem* first = Element(1);
  ASSERT_EQ(F.Table.RowCount(), first->NodeCount());
  EXPECT_EQ(F.Headers(),
            (std::vector<std::string>{"Soil element", "Material", "Cluster", "Node", "Local number", "u_x#", "|u|"}));
  // Material and cluster have width 0: they are hidden but still present, so they keep their index
  // and can carry the filters tested at the end.
  EXPECT_EQ(Column(1)->Width(), 0);
  EXPECT_EQ(Column(2)->Width(), 0);
  EXPECT_EQ(Column(3)->Width(), 1);
  for (int r = 0; r < first->NodeCount(); ++r) {
    const TNode node = first->Node(r);
    // Column 3 gives the node's number in the model, column 4 its place within the element counted
    // from 1. Row 0 thus has local number 1.
    EXPECT_EQ(Column(3)->GetAsInteger(r), node.ID());
    EXPECT_EQ(Column(4)->GetAsInteger(r), r + 1);
    EXPECT_DOUBLE_EQ(Column(5)->GetAsDouble(r), SoilNodeFieldValue(C::ctUx, node)) << r;
  }
  EXPECT_EQ(Column(5)->DataUnit(), F.DataModel().GetUnit(C::ctUx));
  // The constructor's own list matches the result columns one to one and in the item's order:
  // entry 1 belongs to column 5 + 1.
  EXPECT_EQ(builder.ContourTypeList().Count(), 2);
  EXPECT_EQ(builder.ContourTypeList().GetArray()[1], C::ctUtot);
  // The rows of one element form one group named by its cluster and number.
  F.Table.SetColumnFormatterValue(0, 0);
  // Only one element is tabled, so its group spans all the rows.
  EXPECT_EQ(Column(0)->ColumnFormatter()->LocalRows, first->NodeCount());
  EXPECT_EQ(Column(0)->GetAsString(0), "Clus. 1 - El. 1");

  // A hidden value is NaN; a filtered one too.
  F.ResultData().HiddenByType = [](TContourType ct) { return ct == C::ctUtot; };
  EXPECT_TRUE(std::isnan(Column(6)->GetAsDouble(0)));
  // Cleared so that the second build below runs with no type hidden.
  F.ResultData().HiddenByType = nullptr;
  F.Table.Reset();

  // A selection tables exactly its elements, inactive ones too.
  TSoilElemList selection(false);
  // Element 2 is the inactive one. Without a selection it has no row; here it must be the only
  // element with rows.
  selection.Add(Element(2));
  TTableConstructorReportSoilNodes chosen(nullptr);
  Build(chosen, {C::ctUx}, &selection);
  ASSERT_EQ(F.Table.RowCount(), Element(2)->NodeCount());
  EXPECT_EQ(Column(0)->GetAsInteger(0), 2);
}

TEST_F(TablesSoilReportStripTest, StressPointsAreNumberedByTheirElement) {
  TTableConstructorReportSoilStressPoints builder(nullptr);
  Build(builder, {C::ctUx}, nullptr, TNSPMPType::nspmpStressPoint);
  const int n = Element(1)->GetNrStressPoints();
  ASSERT_GT(n, 0);
  // The product holds because each element of the strip has as many stress points as the first one
  // and none is left out.
  ASSERT_EQ(F.Table.RowCount(), n * F.DataModel().SoilElementList().Count());
  EXPECT_EQ(F.Headers()[3], "Stress point");
  // An element beyond the first is taken, so that the offset of its numbers is not zero and a
  // missing offset would show.
  const int g = 3;
  for (int i = 0; i < n; ++i) {
    // Rows start at 0 and point numbers at 1. With n = 3, for instance, element 3 would take rows
    // 6 to 8 and points 7 to 9, while the local numbers run from 1 to 3 again.
    const int row = (g - 1) * n + i;
    EXPECT_EQ(Column(3)->GetAsInteger(row), n * (g - 1) + i + 1);
    EXPECT_EQ(Column(4)->GetAsInteger(row), i + 1);
    EXPECT_EQ(Column(0)->GetAsInteger(row), g);
    // The fixture's value is the type's number plus ten times the point's number in the model, so
    // a row linked to the wrong point gives a wrong value.
    EXPECT_DOUBLE_EQ(Column(5)->GetAsDouble(row), static_cast<double>(C::ctUx) + 10.0 * (n * (g - 1) + i + 1));
  }
}

TEST_F(TablesSoilReportStripTest, ATypeFailingAtAFirstStressPointLosesItsColumnAndEntry) {
  // Must be set before Build: this table asks for a value of each type while it is constructed,
  // and that is when a type is dropped.
  F.ResultData().HiddenByType = [](TContourType ct) { return ct == C::ctUy; };
  TTableConstructorReportSoilStressPoints builder(nullptr);
  Build(builder, {C::ctUx, C::ctUy, C::ctUtot}, nullptr, TNSPMPType::nspmpStressPoint);
  EXPECT_EQ(F.Headers(), (std::vector<std::string>{"Soil element", "Material", "Cluster", "Stress point",
                                                   "Local number", "u_x#", "|u|"}));
  // The type goes from the list as well as from the headers. If it stayed in the list, the entries
  // after it would no longer match their columns.
  EXPECT_EQ(builder.ContourTypeList().GetArray(), (TContourTypeArray{C::ctUx, C::ctUtot}));
  // The node table checks nothing.
  F.Table.Reset();
  // The hiding rule for ctUy is still in force here, yet both types keep their columns; its cells
  // would simply read as NaN.
  TTableConstructorReportSoilNodes nodes(nullptr);
  Build(nodes, {C::ctUx, C::ctUy});
  EXPECT_EQ(nodes.ContourTypeList().Count(), 2);
}

TEST_F(TablesSoilReportStripTest, StateParametersGetAColumnEachByName) {
  TTableConstructorReportSoilStressPoints none(nullptr);
  // No parameter is defined in the model yet, so the type yields no column at all and only the
  // five fixed ones are left.
  Build(none, {C::ctStateParameter}, nullptr, TNSPMPType::nspmpStressPoint);
  EXPECT_EQ(F.Table.ColumnList().Count(), 5);
  F.Table.Reset();

  F.DataModel().ClearStateParameterData();
  F.DataModel().AddStateParameterData("Suction", "", 0);
  // The name is left empty on purpose. The header falls back to the parameter's position counted
  // from 1, so index 1 becomes "State parameter 2".
  F.DataModel().AddStateParameterData("", "", 1);
  F.DataModel().AddStateParameterData("Hardening", "", 2);
  TTableConstructorReportSoilStressPoints three(nullptr);
  Build(three, {C::ctStateParameter}, nullptr, TNSPMPType::nspmpStressPoint);
  const std::vector<std::string> headers = F.Headers();
  ASSERT_EQ(headers.size(), 8u);
  EXPECT_EQ(headers[5], "Suction");
  EXPECT_EQ(headers[6], "State parameter 2");
  EXPECT_EQ(headers[7], "Hardening");
  // The adaptors of the three columns differ in this index, which counts from 0 while the fallback
  // name counts from 1. With equal indices the columns would show the same parameter.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(static_cast<TColumnDataAdaptorReport*>(Column(5 + k)->ColumnDataAdaptor())->StateParameterIndex(), k);
  F.Table.Reset();

  // The whole-element table asks the element once: every parameter column holds its value.
  TTableConstructorReportSoilWholeElements whole(nullptr);
  Build(whole, {C::ctStateParameter}, nullptr, TNSPMPType::nspmpSoilElement);
  // In this table the cluster column comes after the results, so the results start at index 2.
  EXPECT_EQ(F.Headers(), (std::vector<std::string>{"Soil element", "Material", "Suction", "State parameter 2",
                                                   "Hardening", "Cluster"}));
  for (int r = 0; r < F.Table.RowCount(); ++r) {
    // The fixture's element value is the type's number plus 100 times the element number, and row
    // r belongs to element r + 1. The value does not depend on the parameter, so the three columns
    // agree.
    const double expected = static_cast<double>(C::ctStateParameter) + 100.0 * (r + 1);
    for (int k = 2; k < 5; ++k) EXPECT_DOUBLE_EQ(Column(k)->GetAsDouble(r), expected) << r << " " << k;
  }
}

TEST_F(TablesSoilReportTest, WholeElementsStoreTheirValuesAndDropFailingTypes) {
  // Set before Build, because the whole-element table queries its values while it is constructed
  // and leaves out a type whose query fails.
  F.ResultData().ElementFails = [](TContourType ct) { return ct == C::ctUy; };
  TTableConstructorReportSoilWholeElements builder(nullptr);
  Build(builder, {C::ctUx, C::ctUy, C::ctPlasticPoint}, nullptr, TNSPMPType::nspmpSoilElement);
  EXPECT_EQ(F.Headers(), (std::vector<std::string>{"Soil element", "Material", "u_x#", "Status", "Cluster"}));
  ASSERT_EQ(F.Table.RowCount(), 1);
  // The casts show where the values live: numbers in a column that stores doubles, the plastic
  // state in one that stores text.
  EXPECT_NE(dynamic_cast<TDoubleContainerColumn*>(Column(2)), nullptr);
  EXPECT_NE(dynamic_cast<TStringContainerColumn*>(Column(3)), nullptr);
  // One active element means one row, for element 1: the type's number plus 100 x 1.
  EXPECT_DOUBLE_EQ(Column(2)->GetAsDouble(0), static_cast<double>(C::ctUx) + 100.0);
  EXPECT_EQ(Column(1)->GetAsString(0), "Sand");
  // The material is visible here, unlike in the node table, where its width is 0. The cluster
  // stays hidden, now as the last column.
  EXPECT_EQ(Column(1)->Width(), 1);
  EXPECT_EQ(Column(4)->Width(), 0);
}

TEST_F(TablesSoilReportTest, MaterialPointsHaveOneStateParameterColumnAndCheckTheirNumbers) {
  TMaterialPointKernel kernel = TwoTetrahedraMaterialPoints();
  InstallMaterialPoints(F.DataModel(), F.ResultData(), kernel);
  // Two parameters are defined, yet this table shows a single column with the general name, bound
  // to index 0. The stress-point table would give each its own column.
  F.DataModel().AddStateParameterData("Suction", "", 0);
  F.DataModel().AddStateParameterData("Hardening", "", 1);
  TTableConstructorReportSoilMaterialPoints builder(nullptr);
  Build(builder, {C::ctUx, C::ctStateParameter}, nullptr, TNSPMPType::nspmpSoilMaterialPoint);
  EXPECT_EQ(F.Headers(), (std::vector<std::string>{"Soil element", "Material point", "u_x#", "State parameter"}));
  EXPECT_EQ(static_cast<TColumnDataAdaptorReport*>(Column(3)->ColumnDataAdaptor())->StateParameterIndex(), 0);
  ASSERT_EQ(F.Table.RowCount(), 10);
  // Row 3 belongs to element 1, so its number is 100 x 0 + 3 = 3. The expected value below is
  // computed from the position the kernel holds under that same number.
  EXPECT_EQ(Column(1)->GetAsInteger(3), 3);  // identifications 100 (e - 1) + k
  EXPECT_DOUBLE_EQ(Column(2)->GetAsDouble(3), MaterialPointValue(C::ctUx, kernel.Positions.at(3)));
  F.Table.Reset();

  // A query that raises drops its type.
  F.ResultData().MaterialPointScalar = [](TContourType ct, const TMaterialPoint&) -> double {
    // Only ctUy raises, so its column must go while u_x, which gets 1.0 at each point, stays.
    if (ct == C::ctUy) throw EDataProviderResultNotAvailable("no value");
    return 1.0;
  };
  TTableConstructorReportSoilMaterialPoints failing(nullptr);
  Build(failing, {C::ctUx, C::ctUy}, nullptr, TNSPMPType::nspmpSoilMaterialPoint);
  EXPECT_EQ(F.Headers(), (std::vector<std::string>{"Soil element", "Material point", "u_x#"}));
  F.Table.Reset();

  // An identification beyond 32 bits is the range error.
  TMaterialPointKernel big = MakeMaterialPointKernel({{{2147483648ull, {0.1, 0.1, 0.1}}}, {}});
  InstallMaterialPoints(F.DataModel(), F.ResultData(), big);
  TTableConstructorReportSoilMaterialPoints range(nullptr);
  // Raised during Build, so the table can be left partly built; the Reset at the end of the test
  // clears it.
  EXPECT_THROW(Build(range, {C::ctUx}, nullptr, TNSPMPType::nspmpSoilMaterialPoint), ERangeError);
  TElementColumnDataList rows(nullptr, nullptr);
  TMaterialPoint point;
  point.Initialize(2147483648ull);
  // The same limit checked on a single row object, without a constructor or a table around it.
  EXPECT_THROW(rows.Add<TElementColumnDataSoilElementMaterialPoint>(Element(1), point, TReportNodePropIndex::rpiNone)
                   ->GetNumber(),
               ERangeError);
  F.Table.Reset();
}

TEST_F(TablesSoilReportTest, HiddenTypesFollowTheProjectsColumnRules) {
  TContourType hidden3D = C::ctNone, hoop = C::ctNone;
  // One pass finds the first type of each sort. Once a variable is set, its condition is false for
  // the rest of the loop, so later matches do not replace it.
  for (int i = 1; i < static_cast<int>(ContourTypeCount); ++i) {
    const auto ct = static_cast<TContourType>(i);
    if (hidden3D == C::ctNone && IsContourTypeHiddenIn3DTables(ct) && !IsPlasticPointContourType(ct)) hidden3D = ct;
    // The hoop type has to be hidden in 2D tables as well. Otherwise it would have a column in
    // both cases below and the axisymmetric flag would make no visible difference.
    if (hoop == C::ctNone && IsAxisymmetricHoopContourType(ct) && IsContourTypeHiddenIn2DTables(ct)) hoop = ct;
  }
  ASSERT_NE(hidden3D, C::ctNone);
  ASSERT_NE(hoop, C::ctNone);
  TTableConstructorReportSoilNodes spatial(nullptr);
  Build(spatial, {hidden3D, C::ctUx});
  // Without the 2D flag the 3D rules apply: the hidden type is dropped and 5 + 1 columns remain
  // for ctUx.
  EXPECT_EQ(F.Table.ColumnList().Count(), 6);
  F.Table.Reset();
  struct TCase {
    bool Axisymmetric;
    int Columns;
  };
  for (const TCase& c : {TCase{false, 5}, TCase{true, 6}}) {
    TTableConstructorReportSoilNodes plane(nullptr);
    // Both flags have to be set before Build, since Construct decides on the columns.
    plane.SetOnly2DColumns(true);
    plane.SetAxisSymetricalColumns(c.Axisymmetric);
    Build(plane, {hoop});
    // In plain 2D the hoop type is hidden and five columns remain; the axisymmetric flag brings it
    // back as the sixth.
    EXPECT_EQ(F.Table.ColumnList().Count(), c.Columns) << c.Axisymmetric;
    F.Table.Reset();
  }
}

TEST_F(TablesSoilReportStripTest, PlasticPointsOfferTheirStatesAndSortByName) {
  // Stress point p has the state p mod 3: elastic, failure, tension cut-off.
  TStressPointList& points = F.DataModel().StressPoints();
  // An entry of the list can be null and is then skipped.
  for (int i = 0; i < points.Count(); ++i)
    if (TStressPoint* p = points.Items(i)) p->SetIPL(p->ID() % 3);
  // The results give each point's state as the step's stress points do.
  const auto fields = F.ResultData().StressPointScalar;
  F.ResultData().StressPointScalar = [fields](TContourType AType, const TStressPoint* APoint) {
    return AType == C::ctPlasticPoint ? static_cast<double>(APoint->IPL()) : fields(AType, APoint);
  };
  TTableConstructorReportSoilStressPoints builder(nullptr);
  Build(builder, {C::ctPlasticPoint}, nullptr, TNSPMPType::nspmpStressPoint);
  // The first result column is at index 5, after the five fixed ones.
  auto* filter = dynamic_cast<TEnumColumnFilter*>(Column(5)->Filter());
  ASSERT_NE(filter, nullptr);
  std::vector<int> values;
  for (const auto& v : filter->EnumColumnFilterValueList()) values.push_back(v.FilterValue);
  // The values are not consecutive: 7 to 10 are missing from the list. Position and value
  // therefore differ, and entry 7 below has the value 11.
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(filter->EnumColumnFilterValueList()[0].Description, "Elastic");
  EXPECT_EQ(filter->EnumColumnFilterValueList()[7].Description, "Failure *");
  // The first row is stress point 1, and 1 mod 3 gives state 1.
  EXPECT_EQ(Column(5)->GetAsString(0), PlasticPointStateNames()[static_cast<TPlasticPointState>(1)]);
  F.Table.AddSortColumn(Column(5));
  F.Table.Resort();
  // An empty text sorts before any other, so the first row passes.
  std::string previous;
  for (int r = 0; r < F.Table.RowCount(); ++r) {
    const std::string text = Column(5)->GetAsString(F.Table.GetMappedRowIndex(r));
    // The order is checked on the state names and not on the numbers behind them. Equal neighbours
    // are allowed, as many points share a state.
    EXPECT_LE(CompareTextAscii(previous, text), 0) << r;
    previous = text;
  }
  EXPECT_EQ(Column(5)->GetAsString(F.Table.GetMappedRowIndex(0)), "Elastic");
}

// A plain TEST, because the model must be created inside the loop, after the toggle; a fixture
// member would exist before it.
TEST(TablesSoilReportFilters, OfferEverySoilMaterialAndCluster) {
  for (const bool legacy : {true, false}) {
    // The data model takes its materials from the list the toggle chooses.
    ScopedToggles toggles;
    // The toggle holder is declared before the model and is therefore destroyed after it, so the
    // model does not outlive the holder.
    SetHiddenSetting("USE_LEGACY_MATERIALS", legacy);
    TModelTableFixture M;
    TTableConstructorReportSoilNodes builder(nullptr);
    builder.SetReportInformation(*MakeSoilTableItem(901, "Soil", {C::ctUx}, TNSPMPType::nspmpNode));
    builder.Construct(&M.Table, &M.DataModel(), {});
    // The filters sit on columns 1 and 2, the two that are hidden in this table.
    auto* materials = dynamic_cast<TEnumColumnFilter*>(M.Table.ColumnList()[1]->Filter());
    auto* clusters = dynamic_cast<TEnumColumnFilter*>(M.Table.ColumnList()[2]->Filter());
    ASSERT_NE(materials, nullptr);
    ASSERT_NE(clusters, nullptr);
    // Two materials are offered although the rows show only one: the list comes from the model and
    // not from the rows.
    ASSERT_EQ(materials->EnumColumnFilterValueList().size(), 2u) << legacy;
    EXPECT_EQ(materials->EnumColumnFilterValueList()[0].FilterValue, 1);
    EXPECT_EQ(materials->EnumColumnFilterValueList()[1].FilterValue, 2);
    EXPECT_EQ(materials->EnumColumnFilterValueList()[0].Description, "Sand");
    // Cluster 2 has no row (its element is inactive) and is still offered.
    ASSERT_EQ(clusters->EnumColumnFilterValueList().size(), 2u);
    EXPECT_EQ(clusters->EnumColumnFilterValueList()[1].FilterValue, 2);
    EXPECT_EQ(clusters->EnumColumnFilterValueList()[1].Description, "Cluster 2");
    // The filter must accept the number its own column yields, so both have to count clusters in
    // the same way.
    EXPECT_TRUE(clusters->FilterValue(M.Table.ColumnList()[2]->GetAsDouble(0)));
    // The table is emptied while the builder, which goes out of scope first, still exists.
    M.Table.Reset();
  }
}

}  // namespace
}  // namespace qvx::test
