// A result the element filter hides on part of a cut: the box of 3 x 3 x 3 cells whose top layer (z from 2 to 3,
// cluster 2) is of a non-porous material while the project shows no stresses there, cut by the vertical plane
// y = 1.5 with the linear fields of the cut fixtures. The effective normal stress on the cut is not held at the
// top layer's points (not 0) in the cut's table, its curves over the line from (0, 1.5, 0.5) to (3, 1.5, 2.5), the
// curves' extremes and table, the values its picture shows and a pick; the points below keep their values, and the
// equivalent force is that of the part below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "features/curves/Curve.h"
#include "features/curves/CurveExtremeValues.h"
#include "features/curves/Graph.h"
#include "features/curves/paths/CsCurveSteps.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "features/curves/paths/TableDataCSCurves.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "features/tables/TableDataCrossSection.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ResultFilter.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/HitData.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace cross_section_hidden_results_test {

using namespace qvx::test;
using R = TQvxPointRec;
using enum TContourType;
using P = TCrossSectionPoints;

// The line of the cut runs up from the lower layers into the top one, which it enters at x = 2.25.
const P Cut = P::CreateVerticalCSPoints({0, 1.5, 0.5}, {3, 1.5, 2.5}, true);
constexpr double TopLayer = 2.0;
constexpr double Tolerance = 1e-9;

class HiddenTopLayer : public TViewFixtureBase {
public:
  HiddenTopLayer()
      : TViewFixtureBase([](TDataModel& AModel) { BuildBoxModel(AModel, CrossSectionBox, 2); },
                         TProjectType::ptQuelto3DComplete) {
    Model().InitializeXZDiagonal();
    Fields.Install(Results());
    MakeStates();
    Project().SetModel(FEntityModel.get());
    TCluster& top = *Model().Clusters().Items(1);
    dynamic_cast<TFakeMaterialX&>(*top.MaterialX()).Set("DrainageType", 4);  // non-porous
    // The cluster reads its material's facts anew.
    const std::int32_t number = top.SoilMatNo();
    top.SetSoilMatNo(number + 1);
    top.SetSoilMatNo(number);
    Model().SetShowStressForNonPorous(false);
    Item = MakeImageItem(951, "Effective normal stress", {ctEffNormalStress}, false, TScaleGroup::sgUndefined);
  }

  // The cut's window data, showing the effective normal stress.
  std::unique_ptr<TVisualizationDataCrossSection> Show() {
    auto view = TVisualizationDataCrossSection::Create(&Project(), nullptr, 0, Cut);
    view->DisplayManager()->SetDisplayType(Item.get());
    view->Initialize();
    return view;
  }
  // The normal stress on the cut (normal (0, 1, 0)) of the fields at a point.
  double Expected(const R& APoint) const { return Fields.Stress(APoint).Syy; }

  TAnalyticFields Fields;
  std::unique_ptr<TReportInformation> Item;

private:
  ScopedRecordingRendererClass FRenderer;
};

TEST(CrossSectionHiddenResults, TheFixtureHidesTheStressOnTheTopLayerAlone) {
  HiddenTopLayer f;
  const TResultFilter filter(&f.Model());
  int hidden = 0;
  for (TSoilElem* element : f.Model().SoilElementList()) {
    EXPECT_EQ(filter.IsResultFiltered(ctEffNormalStress, *element), element->ClusterID() == 2);
    hidden += element->ClusterID() == 2;
  }
  EXPECT_GT(hidden, 0);
}

TEST(CrossSectionHiddenResults, TheTableSaysNotHeldOnTheHiddenPointsAndKeepsTheOthers) {
  HiddenTopLayer f;
  TTableManager table(nullptr);  // outlives the table data, which empties it
  TTableDataCrossSection data(&f.Project(), *f.Item, 0, -1, Cut);
  data.Initialize(&table, nullptr);
  ASSERT_EQ(table.ColumnList()[2]->Header(), "Cluster");
  ASSERT_EQ(table.ColumnList().Count(), 8);
  const TColumn& value = *table.ColumnList()[7];
  int hidden = 0, shown = 0;
  for (int row = 0; row < table.RowCount(); ++row) {
    const R at{table.ColumnList()[4]->GetAsDouble(row), table.ColumnList()[5]->GetAsDouble(row),
               table.ColumnList()[6]->GetAsDouble(row)};
    if (table.ColumnList()[2]->GetAsInteger(row) == 2) {
      EXPECT_EQ(value.GetAsString(row), "N/A") << at.ToString();
      ++hidden;
    } else {
      EXPECT_NEAR(value.GetAsDouble(row), f.Expected(at), Tolerance) << at.ToString();
      ++shown;
    }
  }
  EXPECT_GT(hidden, 0);
  EXPECT_GT(shown, 0);
}

TEST(CrossSectionHiddenResults, TheCurvesTheirExtremesAndTheirTableLeaveTheHiddenPointsOut) {
  HiddenTopLayer f;
  const auto view = f.Show();
  TCsCurvesConnectionData connection(view->CreateCrossSectionCurveDataFactory());
  TGraph graph(nullptr, TProjectType::ptQuelto3DComplete);
  TCsCurveSteps steps(graph);
  TCsCurveStepsProject project;
  project.Project = &f.Project();
  ASSERT_TRUE(steps.Draw(project, view->DisplayManager(), {1}, &connection, ctEffNormalStress));
  const TCrossSectionCurvesData& curves =
      dynamic_cast<TCsCurveGraphState&>(*graph.SpecificGraphTypeState(TGraphType::gtCrossSectionCurves))
          .CrossSectionCurvesData();
  ASSERT_EQ(curves.CrossSectionGeometries.size(), 1u);
  // The paths: the points of the top layer's elements hold none.
  int hidden = 0;
  double highest = -1e300, lowest = 1e300;
  for (const TCrossSectionCurveSegmentGroup& group : curves.CrossSectionGeometries[0])
    for (const TCrossSectionCurveSegment& segment : group.FSegments) {
      bool top = false;
      for (const TCrossSectionCurvePoint& point : segment) top = top || point.FPosition.Z > TopLayer + Tolerance;
      for (const TCrossSectionCurvePoint& point : segment) {
        if (top) {
          EXPECT_TRUE(std::isnan(point.FValue)) << point.FPosition.ToString() << " reads " << point.FValue;
          ++hidden;
          continue;
        }
        EXPECT_NEAR(point.FValue, f.Expected(point.FPosition), Tolerance) << point.FPosition.ToString();
        highest = std::max(highest, point.FValue);
        lowest = std::min(lowest, point.FValue);
      }
    }
  ASSERT_GT(hidden, 0);
  // Along the line the stress below is -73 + x / 3: from -73 at x = 0 to -72.25 where the line enters the top.
  EXPECT_NEAR(lowest, -73, Tolerance);
  EXPECT_NEAR(highest, -72.25, Tolerance);
  // The extremes of the chart's curve are those of the points below (the hidden ones read 0 once, a maximum).
  ASSERT_EQ(graph.Curves.size(), 1u);
  const chart::TExtremeValueList extremes = CreateExtremeValues(*graph.Curves[0], TGraphType::gtCrossSectionCurves);
  ASSERT_FALSE(extremes.empty());
  for (const chart::TExtremeValue& extreme : extremes)
    EXPECT_NEAR(extreme.Y(), extreme.ExtremeType() > 0 ? highest : lowest, Tolerance) << extreme.X();
  // The chart's table: a position of the top layer holds none, one below (also where the two layers meet) its value.
  const TCsCurvePointDictionary table = CreatePointDictionary(curves.CrossSectionGeometries);
  int rows = 0;
  for (std::size_t i = 0; i < table.Points.size(); ++i) {
    const R& at = table.Points[i].FPosition;
    const double v = table.Values[i][0];
    if (at.Z > TopLayer + Tolerance) {
      EXPECT_TRUE(std::isnan(v)) << at.ToString() << " reads " << v;
    } else {
      EXPECT_NEAR(v, f.Expected(at), Tolerance) << at.ToString();
      ++rows;
    }
  }
  EXPECT_GT(rows, 0);
}

TEST(CrossSectionHiddenResults, ThePictureItsForceAndAPickTakeThePartBelow) {
  HiddenTopLayer f;
  const auto view = f.Show();
  // The values the picture shows: the stress -80 - x + 6 + 2 z over x from 0 to 3 and z from 0 to 2.
  std::vector<double> values;
  view->GetValues(values);
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(*std::min_element(values.begin(), values.end()), -77, Tolerance);
  EXPECT_NEAR(*std::max_element(values.begin(), values.end()), -70, Tolerance);
  // The equivalent force: the stress over the 3 x 2 below, -73.5 on average.
  ASSERT_TRUE(view->EquivalentForces()->Present);
  EXPECT_NEAR(view->EquivalentForces()->Force, -441, 1e-9 * 441);
  // A pick in an element of the top layer holds no value; one below the field's there.
  for (const std::int32_t cluster : {1, 2}) {
    const TCrossSectionSoilElem* polygon = nullptr;
    for (const TCrossSectionSoilElem* candidate : view->CrossSectionData().CrossSectionSoilElemList())
      if (candidate->SoilElem()->ClusterID() == cluster) polygon = candidate;
    ASSERT_NE(polygon, nullptr);
    THitData hit;
    hit.ComponentType = 3;
    hit.SoilElem = polygon->SoilElem();
    const TCrossSectionSoilElemPoint& point = *polygon->GetPoint(0);
    hit.Xi = point.LocalPos().X;
    hit.Eta = point.LocalPos().Y;
    hit.Zeta = point.LocalPos().Z;
    const double picked = view->Visualization()->GetHitDataContourTypeValues(ctEffNormalStress, 0, hit);
    if (cluster == 2) EXPECT_TRUE(std::isnan(picked)) << picked;
    else EXPECT_NEAR(picked, f.Expected(point.Coord()), Tolerance);
  }
}

}  // namespace cross_section_hidden_results_test
}  // namespace qvx
