// The cross-section drawing helper and the 2D cross-section scene builder over
// the strip of 6-node triangles with linear fields: the six value slots per
// display item; the equivalent force, moment and arm of a linear stress and
// the discharge of a flow against their closed forms; what is not present; the
// legend range; the diagrams, envelopes and bands, arrows and material pipes
// along the cut line, and what inactive elements leave out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "features/sections/CrossSectionHelper.h"
#include "features/sections/MeshCrossSection2D.h"
#include "features/sections/VisualizationCrossSection2D.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace cross_section_scene_test {

using namespace qvx::test;
using R = TQvxPointRec;
using enum TContourType;

// A 2D cross-section view of the strip showing one item with one plot type.
class StripCrossSectionView : public TViewFixtureBase {
public:
  explicit StripCrossSectionView(const TAnalyticFields& AFields = {},
                                 TAnalysisType AAnalysis = TAnalysisType::atPlaneStrain)
      : TViewFixtureBase([AAnalysis](TDataModel& AModel) { BuildCrossSectionStrip2D(AModel, AAnalysis); },
                         TProjectType::ptQuelto2DX) {
    Model().InitializeXZDiagonal();
    Fields = AFields;
    Fields.Install(Results());
  }
  // A new view of the section through AP1 and AP2 showing the item.
  void Show(std::initializer_list<TContourType> ATypes, bool AHasVector, TPlotType APlotType, const R& AP1,
            const R& AP2, bool AInfinite = true) {
    FScene.reset();
    FItem = MakeImageItem(900, "Shown", ATypes, AHasVector, TScaleGroup::sgUndefined);
    FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
        FItem.get(), nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cst2D));
    FDisplay->SetPlotType(APlotType);
    FSection = std::make_unique<TMeshCrossSection2D>(&Model(), 0, AP1, AP2, AInfinite, nullptr);
    FScene = std::make_unique<TOpen>(FDisplay.get(), &FProject, nullptr, *FSection);
    FScene->SetPlotData(&FPlotData);
    FScene->Initialize();
  }
  void Build() {
    ClearPlotData(FPlotData);
    FSceneAccess().BuildScene();
  }
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    return RecordsOfLayer<T>(FPlotData, ALayer);
  }
  TVisualizationCrossSection2D& Scene() { return *FScene; }
  TDisplayManagerModel& Display() { return *FDisplay; }
  TMeshCrossSection2D& Section() { return *FSection; }
  TAnalyticFields Fields;

private:
  // The build step, open to the test.
  struct TOpen : TVisualizationCrossSection2D {
    using TVisualizationCrossSection2D::TVisualizationCrossSection2D;
    using TVisualizationCrossSection2D::BuildScene;
  };
  TOpen& FSceneAccess() { return *FScene; }

  std::unique_ptr<TReportInformation> FItem;
  std::unique_ptr<TDisplayManagerModel> FDisplay;
  std::unique_ptr<TMeshCrossSection2D> FSection;
  std::unique_ptr<TOpen> FScene;
};

TEST(CrossSectionHelper, SixSlotsPerDisplayItem) {
  struct Case {
    std::initializer_list<TContourType> Types;
    bool HasVector;
    TCrossSectionContourTypes Expected;
  };
  const Case cases[] = {
      {{ctUtot}, false, {ctUx, ctUy, ctUz, ctUtot, ctNone, ctNone}},
      {{ctUx, ctUy, ctUz, ctUtot}, true, {ctUx, ctUy, ctUz, ctUtot, ctNone, ctNone}},
      {{ctUy}, false, {ctNone, ctUy, ctNone, ctUy, ctNone, ctNone}},
      {{ctFlowField}, false, {ctQx, ctQy, ctQz, ctFlowField, ctNone, ctNone}},
      {{ctTemperature}, false, {ctTemperature, ctNone, ctNone, ctTemperature, ctNone, ctNone}},
      {{ctSigxxE}, false, {ctNone, ctNone, ctNone, ctSigxxE, ctNone, ctNone}},
      {{ctLinearStructureN, ctLinearStructureN_EnvelopeMin, ctLinearStructureN_EnvelopeMax},
       false,
       {ctNone, ctNone, ctNone, ctLinearStructureN, ctLinearStructureN_EnvelopeMin, ctLinearStructureN_EnvelopeMax}},
      {{ctPlasticPointHistoryCap}, false, {ctNone, ctNone, ctNone, ctNone, ctNone, ctNone}},
  };
  for (const Case& c : cases) {
    const auto item = MakeImageItem(1, "Item", c.Types, c.HasVector, TScaleGroup::sgUndefined);
    EXPECT_EQ(TCrossSectionHelper::DetermineContourTypes(*item), c.Expected) << static_cast<int>(*c.Types.begin());
  }
  EXPECT_TRUE(TCrossSectionHelper::CanShowAsVector(*MakeImageItem(1, "U", {ctdUz}, false, TScaleGroup::sgUndefined)));
  EXPECT_FALSE(
      TCrossSectionHelper::CanShowAsVector(*MakeImageItem(1, "S", {ctSigxxE}, false, TScaleGroup::sgUndefined)));
}

TEST(CrossSectionHelper, FlowQuantitiesGiveADischarge) {
  for (const TContourType type :
       {ctFlowField, ctQx, ctQy, ctQz, ctQEPP, ctQEPPx, ctQEPPz, ctQn, ctQ1, ctQ2, ctHydraulicGradientTot,
        ctHydraulicGradientz, ctQtx, ctQtTot, ctVapourFluxX, ctVapourFluxTot})
    EXPECT_TRUE(IsFlowContourType(type)) << static_cast<int>(type);
  for (const TContourType type : {ctTemperature, ctUx, ctUtot, ctSigxxE, ctPActive, ctGWHead, ctEffNormalStress})
    EXPECT_FALSE(IsFlowContourType(type)) << static_cast<int>(type);
}

TEST(CrossSectionHelper, EquivalentForceOfALinearStressAlongA2DLine) {
  StripCrossSectionView view;
  const TStripLine& line = CrossSectionStripLines[0];  // y = 0.37 across the strip
  view.Show({ctEffNormalStress}, false, TPlotType::ptDistribution, line.P1, line.P2, line.Infinite);
  ASSERT_TRUE(view.Scene().HasCorrectData());
  const TEquivalentForcesRec& forces = view.Scene().EquivalentForces();
  // The normal stress on y = const is Syy.
  const double force = StripLineForce(view.Fields, line), moment = StripLineMoment(view.Fields, line);
  ASSERT_TRUE(forces.Present);
  EXPECT_NEAR(forces.Force, force, 1e-12 * std::fabs(force));
  EXPECT_NEAR(forces.Moment, moment, 1e-12 * std::fabs(moment));
  const R arm = line.P1 + (moment / force) * (line.P2 - line.P1).Normalized();
  EXPECT_NEAR(forces.ArmPos.X, arm.X, 1e-12 * std::fabs(arm.X));
  EXPECT_NEAR(forces.ArmPos.Y, 0.37, 1e-12);
  EXPECT_EQ(forces.ArmPos.Z, 0.0);
}

TEST(CrossSectionHelper, ForcesThatCancelOrActOutsideTheModelAreNotPresent) {
  const TStripLine& line = CrossSectionStripLines[0];
  // Syy = s0 - x + 4 y over x in [0, 4] at y = 0.37: zero mean for s0 = 2 - 1.48.
  for (const auto& [offset, present] : {std::pair{0.0, false}, std::pair{1e-4, false}, std::pair{5.0, true}}) {
    TAnalyticFields fields;
    fields.Sigma0.Syy = 2 - 4 * 0.37 + offset;
    StripCrossSectionView view(fields);
    view.Show({ctEffNormalStress}, false, TPlotType::ptDistribution, line.P1, line.P2, line.Infinite);
    // A tiny resultant has its arm far outside the strip.
    EXPECT_EQ(view.Scene().EquivalentForces().Present, present) << offset;
  }
}

TEST(CrossSectionHelper, DischargeOfAFlowThroughA2DLine) {
  StripCrossSectionView view;
  view.Results().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode& ANode) {
    return AType == ctQy ? 2 + 0.5 * ANode.Coord().X : 0.0;
  };
  const TStripLine& line = CrossSectionStripLines[0];
  view.Show({ctQy}, false, TPlotType::ptDistribution, line.P1, line.P2, line.Infinite);
  const TEquivalentForcesRec& discharge = view.Scene().EquivalentForces();
  ASSERT_TRUE(discharge.Present);
  EXPECT_NEAR(discharge.Force, 2 * 4 + 0.25 * 16, 1e-12);
  // No arrow for a flow, even with the flag on.
  SetGeometryFlag(view.Display(), 87, true);
  view.Build();
  EXPECT_TRUE(view.Records<TPlotRecArrow>(TPlotRecLayer::layerStructures).empty());
}

TEST(CrossSectionHelper, AxisymmetricDischargeIsWeightedByTheRadius) {
  StripCrossSectionView view({}, TAnalysisType::atAxisymmetric);
  view.Results().SoilNodeValue = [](TContourType AType, const TSoilElem*, const TNode&) {
    return AType == ctQy ? 2.0 : 0.0;
  };
  const TStripLine& line = CrossSectionStripLines[0];
  view.Show({ctQy}, false, TPlotType::ptDistribution, line.P1, line.P2, line.Infinite);
  // The integral of 2 x (x the radius) over x from 0 to 4; a segment on the axis adds nothing.
  ASSERT_TRUE(view.Scene().EquivalentForces().Present);
  EXPECT_NEAR(view.Scene().EquivalentForces().Force, 16.0, 1e-12);
}

TEST(CrossSectionHelper, EnvelopeRangesOverBothEnvelopeSlots) {
  StripCrossSectionView view;
  const TStripLine& line = CrossSectionStripLines[1];
  view.Show({ctSigyyE, ctSigxxE, ctSigzzE}, false, TPlotType::ptDistributionEnvelope, line.P1, line.P2, line.Infinite);
  view.Scene().CalcMinMax();
  double lo = 1e300, hi = -1e300;
  for (const R& p : {line.From, line.To})
    for (const double v : {view.Fields.Stress(p).Sxx, view.Fields.Stress(p).Szz}) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  EXPECT_NEAR(view.Display().MinDisplayedValue(), lo, 1e-9);
  EXPECT_NEAR(view.Display().MaxDisplayedValue(), hi, 1e-9);
}

TEST(CrossSectionHelper, LegendRangeAndValuesOfTheShownPoints) {
  StripCrossSectionView view;
  const TStripLine& line = CrossSectionStripLines[1];
  view.Show({ctSigyyE}, false, TPlotType::ptDistribution, line.P1, line.P2, line.Infinite);
  view.Scene().CalcMinMax();
  // Syy is linear along the line: its extremes are at the ends.
  const double a = view.Fields.Stress(line.From).Syy, b = view.Fields.Stress(line.To).Syy;
  EXPECT_NEAR(view.Display().MinDisplayedValue(), std::min(a, b), 1e-9);
  EXPECT_NEAR(view.Display().MaxDisplayedValue(), std::max(a, b), 1e-9);
  std::vector<double> values;
  view.Scene().GetValues(values);
  int points = 0;
  for (const TCrossSectionSoilElem* chain : view.Section().CrossSectionSoilElemList()) points += chain->NrPoints();
  EXPECT_EQ(values.size(), static_cast<std::size_t>(points));
}

TEST(CrossSectionScene2D, MaterialPipesArrowsAndTheForceArrowAlongTheLine) {
  StripCrossSectionView view;
  const TStripLine& line = CrossSectionStripLines[0];
  view.Show({ctEffNormalStress}, false, TPlotType::ptNodeArrows, line.P1, line.P2, line.Infinite);
  SetGeometryFlag(view.Display(), geometry_flags::kMaterials, true);
  SetGeometryFlag(view.Display(), 87, true);
  view.Build();
  int edges = 0, points = 0;
  const TCrossSectionSoilElemList& chains = view.Section().CrossSectionSoilElemList();
  for (const TCrossSectionSoilElem* chain : chains) {
    edges += chain->NrPoints() - 1;
    points += chain->NrPoints();
  }
  // One material pipe per edge of every chain, carrying its chain's side.
  const auto pipes = view.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures);
  EXPECT_EQ(static_cast<int>(pipes.size()), edges);
  EXPECT_EQ(view.Scene().DummyElementSides().Count(), chains.Count());
  // The equivalent force: one arrow, ending at the arm.
  const auto forceArrows = view.Records<TPlotRecArrow>(TPlotRecLayer::layerStructures);
  ASSERT_EQ(forceArrows.size(), 1u);
  // Arrows along the line: at most one per point; the line through their tips
  // leaves and rejoins each chain (points + 1 pieces per chain).
  const auto arrows = view.Records<TPlotRecArrow>(TPlotRecLayer::layerMain);
  EXPECT_GT(arrows.size(), 0u);
  EXPECT_LE(static_cast<int>(arrows.size()), points);
  const auto lines = view.Records<TPlotRecLine>(TPlotRecLayer::layerMain);
  EXPECT_EQ(static_cast<int>(lines.size()), points + chains.Count());
}

// The triangles and line pieces of the diagrams (the builder's layer of geometry records).
struct TDiagramRecords {
  int Triangles = 0;
  int LinePieces = 0;
  double Area = 0;
};
TDiagramRecords DiagramRecords(StripCrossSectionView& AView) {
  TDiagramRecords records;
  for (const TPlotRecTris* tris : AView.Records<TPlotRecTris>(TPlotRecLayer::layerGeo)) {
    records.Triangles += tris->Count();
    for (int t = 0; t < tris->Count(); ++t) {
      R p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = {tris->GetVectorValueAt(9 * t + 3 * k), tris->GetVectorValueAt(9 * t + 3 * k + 1),
                tris->GetVectorValueAt(9 * t + 3 * k + 2)};
      records.Area += R::TriArea(p[0], p[1], p[2]);
    }
  }
  for (const TPlotRecLinePieces* lines : AView.Records<TPlotRecLinePieces>(TPlotRecLayer::layerGeo))
    records.LinePieces += lines->Count();
  return records;
}

TEST(CrossSectionScene2D, DistributionsEnvelopesAndBandsAlongTheLine) {
  StripCrossSectionView view;
  const TStripLine& line = CrossSectionStripLines[0];  // Syy < 0 all along it
  struct Case {
    TPlotType PlotType;
    bool Filled;
  };
  using enum TPlotType;
  const Case cases[] = {{ptDistribution, true},
                        {ptDistributionOpen, false},
                        {ptDistributionColor, true},
                        {ptDistributionEnvelope, true},
                        {ptDistributionEnvelopeOpen, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.PlotType));
    view.Show({ctSigyyE, ctSigxxE, ctSigzzE}, false, c.PlotType, line.P1, line.P2, line.Infinite);
    view.Build();
    const TDiagramRecords records = DiagramRecords(view);
    EXPECT_EQ(records.Triangles > 0, c.Filled);
    EXPECT_GT(records.LinePieces, 0);
  }
  // The filled diagram of Syy along the normal covers the scaled integral of |Syy|.
  view.Show({ctSigyyE}, false, ptDistribution, line.P1, line.P2, line.Infinite);
  view.Build();
  const double scale = view.Display().ScaleUsingStorageMeshDistance(1.0);
  const double force = StripLineForce(view.Fields, line);
  EXPECT_NEAR(DiagramRecords(view).Area, std::fabs(scale * force), 1e-5 * std::fabs(scale * force));
}

// A filled or banded diagram along the line is one diagram: where the values of
// neighbouring elements meet, no line runs across it (it would hide the bands);
// it is closed across at the line's two ends only.
TEST(CrossSectionScene2D, AFilledOrBandedDiagramIsClosedAcrossAtItsTwoEndsOnly) {
  StripCrossSectionView view;
  const TStripLine& line = CrossSectionStripLines[0];  // Syy < 0 all along it
  for (const TPlotType plotType : {TPlotType::ptDistribution, TPlotType::ptDistributionColor}) {
    SCOPED_TRACE(static_cast<int>(plotType));
    view.Show({ctSigyyE}, false, plotType, line.P1, line.P2, line.Infinite);
    view.Build();
    ASSERT_GE(view.Section().CrossSectionSoilElemList().Count(), 3);
    const R n = view.Section().Normal();
    int across = 0;
    for (const TPlotRecLinePieces* lines : view.Records<TPlotRecLinePieces>(TPlotRecLayer::layerGeo))
      for (int i = 0; i < lines->Count(); ++i) {
        const auto at = [&](int AEnd, int AAxis) {
          return static_cast<double>(lines->GetVectorValueAt(6 * i + 3 * AEnd + AAxis));
        };
        const R d{at(1, 0) - at(0, 0), at(1, 1) - at(0, 1), at(1, 2) - at(0, 2)};
        if (d.Length() > 1e-9 && R::Cross(d, n).Length() < 1e-4 * d.Length()) ++across;
      }
    EXPECT_EQ(across, 2);
  }
}

TEST(CrossSectionScene2D, TheDeformedLineRunsThroughTheValuesAlongTheNormal) {
  StripCrossSectionView view;
  const TStripLine& line = CrossSectionStripLines[0];  // normal (0, 1, 0)
  view.Show({ctSigyyE}, false, TPlotType::ptDeformation, line.P1, line.P2, line.Infinite);
  view.Build();
  const TCrossSectionSoilElemList& chains = view.Section().CrossSectionSoilElemList();
  int points = 0;
  for (const TCrossSectionSoilElem* chain : chains) points += chain->NrPoints();
  // Per chain one line from each point to its tip, then the polyline from the
  // first point through the tips back to the last point.
  const auto lines = view.Records<TPlotRecLine>(TPlotRecLayer::layerMain);
  ASSERT_EQ(static_cast<int>(lines.size()), 2 * points + chains.Count());
  const TCrossSectionSoilElemPoint& first = *chains.Items(0)->GetPoint(0);
  const R tip = first.Coord() + R{0, view.Display().ScaleUsingStorageMeshDistance(first.Scalar()), 0};
  EXPECT_EQ(lines[0]->StartPoint(), first.Coord());
  EXPECT_LT(R::Distance(lines[0]->EndPoint(), tip), 1e-12);
  EXPECT_NEAR(first.Scalar(), view.Fields.Stress(first.Coord()).Syy, 1e-9);
}

TEST(CrossSectionScene2D, InactiveElementsDrawNothing) {
  StripCrossSectionView view;
  const TStripLine& line = CrossSectionStripLines[0];
  view.Show({ctSigyyE}, false, TPlotType::ptDistribution, line.P1, line.P2, line.Infinite);
  SetGeometryFlag(view.Display(), geometry_flags::kMaterials, true);
  const TCrossSectionSoilElemList& chains = view.Section().CrossSectionSoilElemList();
  ASSERT_GT(chains.Count(), 1);
  view.Build();
  const std::size_t pipes = view.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).size();
  const int triangles = DiagramRecords(view).Triangles;
  // The first chain's element switched off: neither its material pipes nor its diagram.
  TSoilElem& off = *chains.Items(0)->SoilElem();
  off.SetIsActive(false);
  view.Build();
  EXPECT_EQ(view.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).size(),
            pipes - static_cast<std::size_t>(chains.Items(0)->NrPoints() - 1));
  EXPECT_LT(DiagramRecords(view).Triangles, triangles);
  std::vector<double> values;
  view.Scene().GetValues(values);
  int points = 0;
  for (const TCrossSectionSoilElem* chain : chains) points += chain->NrVisiblePoints();
  EXPECT_EQ(static_cast<int>(values.size()), points - chains.Items(0)->NrVisiblePoints());
  off.SetIsActive(true);
}

TEST(CrossSectionScene2D, ALineMissingTheStripHasNoCorrectData) {
  StripCrossSectionView view;
  view.Show({ctSigyyE}, false, TPlotType::ptDistribution, {0, 5, 0}, {4, 5, 0}, false);
  EXPECT_FALSE(view.Scene().HasCorrectData());
  EXPECT_FALSE(view.Scene().EquivalentForces().Present);
  view.Build();  // draws only the fixed records
  EXPECT_TRUE(view.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).empty());
}

}  // namespace cross_section_scene_test
}  // namespace qvx
