// The soil table of a cross section: rows per visible point of each cut
// element, the element's framed and coloured group, the hidden filter columns,
// coordinates and values, grouping after sorting, and the structural-forces form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ScopedToggles.h"
#include "core/HiddenSettings.h"
#include "core/SystemColors.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "features/tables/CrossSectionSoilTable.h"
#include "features/tables/base/TableFilters.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "tests/support/ElementRowFixtures.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ModelTableFixtures.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx::test {
namespace {

using I = TCrossSectionPointPropIndex;

class TablesCrossSectionSoilTest : public ::testing::Test {
protected:
  // A polygon of APoints points in element AElement (1-based position), point k at (k, 2k, 3k)
  // with the values 100 k + v + AOffset for v = 0 .. AValues - 1.
  TCrossSectionSoilElem* AddPolygon(int AElement, int APoints, int AValues = 3, double AOffset = 0) {
    TSoilElem* element = AElement > 0 ? F.DataModel->SoilElementList().Items(AElement - 1) : nullptr;
    auto polygon = std::make_unique<TCrossSectionSoilElem>(element);
    for (int k = 0; k < APoints; ++k) {
      auto point = std::make_unique<TCrossSectionSoilElemPoint>(element, TQvxPointRec{1.0 * k, 2.0 * k, 3.0 * k});
      for (int v = 0; v < AValues; ++v) point->SetValue(v, 100.0 * k + v + AOffset);
      polygon->AddPoint(std::move(point));
    }
    TCrossSectionSoilElem* raw = polygon.get();
    Cut.Add(std::move(polygon));
    return raw;
  }

  void Build(TTableConstructorCrossSection& ABuilder, bool A2D = false) {
    ABuilder.SetCrossSectionSoilElemList(&Cut);
    ABuilder.SetOnly2DColumns(A2D);
    ABuilder.Construct(&Table, F.DataModel.get(), {});
    // The rows read the fixture's entity model (a constructor without project manager has none).
    ABuilder.ElementColumnDataList().SetContext(F.DataModel.get(), &F.EntityModel);
    Table.CreateColumnMap();
  }

  std::vector<std::string> Headers() const {
    std::vector<std::string> headers;
    for (int i = 0; i < Table.ColumnList().Count(); ++i) headers.push_back(Table.ColumnList()[i]->Header());
    return headers;
  }
  // The first column's text at a display row, as the grid asks it.
  std::string Description(int ARow) {
    Table.SetColumnFormatterValue(0, ARow);
    return Table.ColumnList()[0]->GetAsString(Table.GetMappedRowIndex(ARow));
  }
  TCellBorders Borders(int ARow) {
    Table.SetColumnFormatterValue(0, ARow);
    return Table.ColumnList()[0]->ColumnFormatter()->GetCellBorders();
  }

  TElementRowsFixture F;
  TCrossSectionSoilElemList Cut{true};
  TTableManager Table{nullptr};  // after the cut elements: emptied before they go
};

TEST_F(TablesCrossSectionSoilTest, VisiblePointsMakeTheRowsOfEachElement) {
  AddPolygon(1, 9);
  AddPolygon(2, 6);
  TTableConstructorCrossSection builder(nullptr);
  builder.SetTableType(TContourType::ctUtot);
  Build(builder);
  ASSERT_EQ(Table.RowCount(), 8 + 6);
  EXPECT_EQ(Table.Caption(), "Cross section");
  EXPECT_EQ(Headers(),
            (std::vector<std::string>{"Soil element", "Material", "Cluster", "Local number", "X", "Y", "Z", "|u|"}));
  EXPECT_EQ(Table.ColumnList()[1]->Width(), 0);
  EXPECT_EQ(Table.ColumnList()[2]->Width(), 0);
  EXPECT_EQ(Table.DefaultSearchColumn(), Table.ColumnList()[0]);
  TColumn* local = Table.ColumnList()[3];
  for (int r = 0; r < 8; ++r) EXPECT_EQ(local->GetAsInteger(r), r + 1);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(local->GetAsString(8 + r), std::to_string(r + 1));
  // Coordinates of the points, values by index; the unit of all three is that of X.
  EXPECT_DOUBLE_EQ(Table.ColumnList()[5]->GetAsDouble(3), 6.0);
  EXPECT_DOUBLE_EQ(Table.ColumnList()[6]->GetAsDouble(3), 9.0);
  EXPECT_EQ(Table.ColumnList()[6]->DataUnit(), F.DataModel->GetUnit(TContourType::ctX));
  EXPECT_DOUBLE_EQ(Table.ColumnList()[7]->GetAsDouble(10), 200.0);
  EXPECT_EQ(Table.ColumnList()[7]->DataUnit(), F.DataModel->GetUnit(TContourType::ctUtot));
  EXPECT_EQ(Table.ColumnList()[0]->GetAsInteger(9), 2);  // the element number

  // In 2D there is no Z column.
  TTableManager flat(nullptr);
  TTableConstructorCrossSection plane(nullptr);
  plane.SetCrossSectionSoilElemList(&Cut);
  plane.SetOnly2DColumns(true);
  plane.Construct(&flat, F.DataModel.get(), {});
  std::vector<std::string> headers;
  for (int i = 0; i < flat.ColumnList().Count(); ++i) headers.push_back(flat.ColumnList()[i]->Header());
  EXPECT_EQ(headers,
            (std::vector<std::string>{"Soil element", "Material", "Cluster", "Local number", "X", "Y", "ctUndefined"}));
  flat.Reset();
}

TEST_F(TablesCrossSectionSoilTest, TheElementGroupIsNamedFramedAndPainted) {
  AddPolygon(1, 4);
  TCrossSectionSoilElem* lone = AddPolygon(2, 1);
  TTableConstructorCrossSection builder(nullptr);
  Build(builder);
  EXPECT_EQ(Description(0), "Clus. 1 - El. 1");
  EXPECT_EQ(Description(1), "Sand");
  EXPECT_EQ(Description(2), "Soil\\_1\\_1");  // the parent entity
  EXPECT_EQ(Description(3), "");
  using S = TCellBorderStyle;
  EXPECT_EQ(Borders(0), MakeCellBorders(S::cbsFull, S::cbsFull, S::cbsFull, S::cbsNone));
  EXPECT_EQ(Borders(1), MakeCellBorders(S::cbsFull, S::cbsFull, S::cbsNone, S::cbsNone));
  EXPECT_EQ(Borders(3), MakeCellBorders(S::cbsFull, S::cbsFull, S::cbsNone, S::cbsFull));
  EXPECT_EQ(Borders(4), MakeCellBorders(S::cbsFull, S::cbsFull, S::cbsFull, S::cbsFull));  // a group of one
  TSoilElem* first = F.DataModel->SoilElementList().Items(0);
  Table.SetColumnFormatterValue(0, 1);
  EXPECT_EQ(Table.ColumnList()[0]->ColumnFormatter()->GetColor(), first->MatColor());

  // Without cluster: cluster 0, "No soil", material 0, the default colour.
  TSoilElem* second = lone->SoilElem();
  second->SetCluster(nullptr);
  EXPECT_EQ(Description(4), "Clus. 0 - El. 2");
  auto* row = static_cast<TElementColumnDataCrossSection*>(builder.ElementColumnDataList().Items(4));
  row->SetLocalRowIndex(1);
  EXPECT_EQ(row->AsWideString(), "No soil");
  EXPECT_EQ(Table.ColumnList()[1]->GetAsInteger(4), 0);
  Table.SetColumnFormatterValue(0, 4);
  EXPECT_EQ(Table.ColumnList()[0]->ColumnFormatter()->GetColor(), static_cast<TColor>(0xE8E29F));
  // Beyond the rows the column has the fixed columns' colour.
  Table.ColumnList()[0]->ColumnFormatter()->Value = nullptr;
  EXPECT_EQ(Table.ColumnList()[0]->ColumnFormatter()->GetColor(), clBtnFace);

  // Without entity model the third row shows nothing; a row without cut element compares equal.
  TElementColumnDataList bare(F.DataModel.get(), nullptr);
  auto* orphan = bare.Add<TElementColumnDataCrossSection>(TReportNodePropIndex::rpiNone);
  auto* third = bare.Add<TElementColumnDataCrossSection>(TReportNodePropIndex::rpiNone);
  third->SetCrossSectionSoilElem(Cut.Items(0));
  third->SetLocalRowIndex(2);
  EXPECT_EQ(third->AsWideString(), "");
  EXPECT_EQ(orphan->CompareTo(*third), 0);
  EXPECT_EQ(orphan->GetClusterNumber(), 0);
  EXPECT_EQ(orphan->GetElementID(), 0);
}

TEST_F(TablesCrossSectionSoilTest, MaterialNamesShowTheirMarksLiterally) {
  TFakeMaterialX odd("K_0^x", 0x123456);
  TCluster* cluster = F.DataModel->SoilElementList().Items(0)->Cluster();
  TQvxMaterialX_Virtual* saved = cluster->MaterialX();
  cluster->SetMaterialX(&odd);
  AddPolygon(1, 3);
  TTableConstructorCrossSection builder(nullptr);
  Build(builder);
  // Each mark escaped, so that the formatted text draws it as it stands.
  EXPECT_EQ(Description(1), "K\\_0\\^x");
  cluster->SetMaterialX(saved);
}

TEST_F(TablesCrossSectionSoilTest, SortedRowsOfOneElementFormGroupsOfTheirOwn) {
  AddPolygon(2, 3, 3, 50.0);
  AddPolygon(1, 3);
  TTableConstructorCrossSection builder(nullptr);
  builder.SetTableType(TContourType::ctUtot);
  Build(builder);
  // By the element: element 1's rows first, equal rows in their order.
  Table.AddSortColumn(Table.ColumnList()[0]);
  Table.Resort();
  for (int r = 0; r < 3; ++r) EXPECT_GE(Table.GetMappedRowIndex(r), 3) << r;
  EXPECT_EQ(Table.ColumnList()[0]->Compare(3, 4), 0);
  // By the value: 0, 50, 100, 150, 200, 250 alternate between the elements, so
  // that every row is a group of one, named and framed all round.
  Table.ColumnSortRecList()->Clear();
  Table.AddSortColumn(Table.ColumnList()[7]);
  Table.Resort();
  using S = TCellBorderStyle;
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(Description(r).rfind("Clus. ", 0), 0u) << r;
    EXPECT_EQ(Borders(r), MakeCellBorders(S::cbsFull, S::cbsFull, S::cbsFull, S::cbsFull)) << r;
  }
}

TEST_F(TablesCrossSectionSoilTest, FurtherValuesNeedTheirResultsAndParametersNameTheirColumn) {
  AddPolygon(1, 3);
  TTableConstructorCrossSection builder(nullptr);
  builder.SetTableType(TContourType::ctUtot);
  builder.SetMinType(TContourType::ctUx);
  builder.SetMaxType(TContourType::ctUy);
  TResultData* results = F.DataModel->ResultData();
  const TContourType absent[] = {TContourType::ctUx};
  results->SetContourTypeNotPresent(absent);
  Build(builder);
  EXPECT_EQ(Headers().size(), 9u);
  EXPECT_EQ(Headers().back(), ContourTypeReportNames()[TContourType::ctUy]);
  EXPECT_DOUBLE_EQ(Table.ColumnList()[8]->GetAsDouble(1), 102.0);  // value 2 of the point
  // A value the points do not hold is the argument error.
  static_cast<TColumnDataAdaptorCrossSectionPoint*>(Table.ColumnList()[8]->ColumnDataAdaptor())
      ->SetCrossSectionPointPropIndex(I::csiV8);
  EXPECT_THROW(Table.ColumnList()[8]->GetAsDouble(0), EArgumentException);

  TTableManager parameters(nullptr);
  TTableConstructorCrossSection state(nullptr);
  state.SetCrossSectionSoilElemList(&Cut);
  state.SetTableType(TContourType::ctStateParameter);
  state.SetStateParameterIndex(4);
  state.Construct(&parameters, F.DataModel.get(), {});
  EXPECT_EQ(parameters.ColumnList()[7]->Header(), "State parameter 5");
  parameters.Reset();
}

TEST(TablesCrossSectionSoilFilters, OfferTheSoilMaterialsAndClusters) {
  for (const bool legacy : {true, false}) {
    // The data model takes its materials from the list the toggle chooses.
    ScopedToggles toggles;
    SetHiddenSetting("USE_LEGACY_MATERIALS", legacy);
    TModelTableFixture M;
    TCrossSectionSoilElemList cut(true);
    TSoilElem* element = M.DataModel().SoilElementList().Items(0);
    auto polygon = std::make_unique<TCrossSectionSoilElem>(element);
    auto point = std::make_unique<TCrossSectionSoilElemPoint>(element, TQvxPointRec{});
    point->SetValue(0, 1.0);  // the leading value, which the table's exponent factors read
    polygon->AddPoint(std::move(point));
    cut.Add(std::move(polygon));
    TTableManager table(nullptr);
    TTableConstructorCrossSection builder(nullptr);
    builder.SetCrossSectionSoilElemList(&cut);
    builder.Construct(&table, &M.DataModel(), {});
    auto* materials = dynamic_cast<TEnumColumnFilter*>(table.ColumnList()[1]->Filter());
    ASSERT_NE(materials, nullptr);
    const auto& values = materials->EnumColumnFilterValueList();
    ASSERT_EQ(values.size(), 2u) << legacy;
    EXPECT_EQ(values[0].FilterValue, 1);
    EXPECT_EQ(values[1].FilterValue, 2);
    EXPECT_EQ(values[1].Description, "Clay");
    // The filter works on the hidden column's material numbers.
    EXPECT_EQ(table.ColumnList()[1]->GetAsInteger(0), 1);
    EXPECT_TRUE(materials->FilterValue(table.ColumnList()[1]->GetAsDouble(0)));
    auto* clusters = dynamic_cast<TEnumColumnFilter*>(table.ColumnList()[2]->Filter());
    ASSERT_NE(clusters, nullptr);
    ASSERT_EQ(clusters->EnumColumnFilterValueList().size(), 2u);
    EXPECT_EQ(clusters->EnumColumnFilterValueList()[1].Description, "Cluster 2");
    table.Reset();
  }
}

TEST_F(TablesCrossSectionSoilTest, StructuralForcesInVolumesHaveTheirForceColumns) {
  AddPolygon(1, 3, 8);
  struct TCase {
    bool Is3DModel;
    bool Is3DCrossSection;
    std::vector<TContourType> Forces;
  };
  using C = TContourType;
  const TCase cases[] = {
      {false, false, {C::ct2DNx, C::ct2DQ, C::ct2DM}},
      {true,
       true,
       {C::ctPlaneStructureN11, C::ctPlaneStructureN22, C::ctPlaneStructureQ12, C::ctPlaneStructureQ23,
        C::ctPlaneStructureQ13, C::ctPlaneStructureM11, C::ctPlaneStructureM22, C::ctPlaneStructureM12}},
      {true,
       false,
       {C::ctLinearStructureN, C::ctPlaneStructureQ13, C::ctPlaneStructureQ23, C::ctLinearStructureM2,
        C::ctLinearStructureM3}},
  };
  const bool was3D = F.DataModel->Is3D();
  for (const TCase& c : cases) {
    F.DataModel->SetIs3D(c.Is3DModel);
    TTableConstructorSoilStructure builder(nullptr, c.Is3DCrossSection);
    Build(builder, !c.Is3DModel);
    EXPECT_EQ(Table.Caption(), "Structural forces in volumes");
    const std::vector<std::string> headers = Headers();
    const std::size_t fixed = c.Is3DModel ? 7 : 6;
    ASSERT_EQ(headers.size(), fixed + c.Forces.size());
    for (std::size_t i = 0; i < c.Forces.size(); ++i) {
      EXPECT_EQ(headers[fixed + i], ContourTypeCaptions()[c.Forces[i]]);
      EXPECT_DOUBLE_EQ(Table.ColumnList()[static_cast<int>(fixed + i)]->GetAsDouble(2), 200.0 + i);
    }
    Table.Reset();
  }
  F.DataModel->SetIs3D(was3D);
}

}  // namespace
}  // namespace qvx::test
