// The plane cross-section scene builder over the 3 × 3 × 3 box with linear
// fields: shading faces or the material fill by plot type and legend range,
// contour lines and outlines under a narrow range, the scan line, the arrows'
// threshold, the equivalent force of a linear normal stress on a vertical
// plane against its closed form, the cut and selected structures, stress-point
// colours, picks, soil boundaries and the outline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "features/sections/PlaneCrossSections.h"
#include "features/sections/VisualizationCrossSection.h"
#include "model/ShapeData.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/HitData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace cross_section_plane_scene_test {

using namespace qvx::test;
using R = TQvxPointRec;
using enum TContourType;
using enum TPlotType;

// The scene under test and the objects it works on. A test calls Show first, then sets legend,
// flags or scan line type on Display(), then calls Build and looks at the records. Show makes a
// new display manager, so settings made on the display before it are gone.
class BoxCrossSectionView : public TViewFixtureBase {
public:
  // AWithStates: the scene asks a state manager over the model's entities.
  explicit BoxCrossSectionView(TBoxStructures AStructures = {}, bool AWithStates = false)
      : TViewFixtureBase([AStructures](TDataModel& AModel) { BuildBoxModel(AModel, CrossSectionBox, 1, AStructures); },
                         TProjectType::ptQuelto3DComplete) {
    Model().InitializeXZDiagonal();
    // The analytic fields answer for the results, so a test can work out its expected values from
    // the same Fields member.
    Fields.Install(Results());
    // Show passes States() on to the scene, so the states are made here, before the first Show.
    if (AWithStates) MakeStates();
  }
  // Replaces item, display manager, section and scene, in that order: the display is created over
  // the item, the scene over the display and the section. The view takes over the section. A test
  // may call this repeatedly on one view, once per case.
  void Show(std::initializer_list<TContourType> ATypes, TPlotType APlotType,
            std::unique_ptr<TBaseCrossSection> ASection) {
    // The old scene was created over the old display and section, so it goes before they are
    // replaced.
    FScene.reset();
    FItem = MakeImageItem(901, "Shown", ATypes, false, TScaleGroup::sgUndefined);
    FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
        FItem.get(), nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstHorizontal));
    FDisplay->SetPlotType(APlotType);
    FSection = std::move(ASection);
    FScene = std::make_unique<TOpen>(FDisplay.get(), &FProject, States(), *FSection);
    // This is the plot data that Build clears and Records reads, handed over before the scene is
    // initialized.
    FScene->SetPlotData(&FPlotData);
    FScene->Initialize();
  }
  // Draws the picture anew. The plot data outlives the scenes, so without clearing it the records
  // of an earlier build would be counted along with the new ones.
  void Build() {
    ClearPlotData(FPlotData);
    FScene->BuildScene();
  }
  // The records of type T in one layer, as the plot data holds them now. After another Build or a
  // clearing the list is out of date and has to be asked for again.
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    return RecordsOfLayer<T>(FPlotData, ALayer);
  }
  TVisualizationCrossSection& Scene() { return *FScene; }
  TDisplayManagerModel& Display() { return *FDisplay; }
  TBaseCrossSection& Section() { return *FSection; }
  TAnalyticFields Fields;

private:
  // The scene with its build step open to the test.
  struct TOpen : TVisualizationCrossSection {
    using TVisualizationCrossSection::TVisualizationCrossSection;
    using TVisualizationCrossSection::BuildScene;
  };
  // Members are destroyed from the last to the first: the scene goes before the section, display
  // and item it was built on. Keep this order when adding members.
  std::unique_ptr<TReportInformation> FItem;
  std::unique_ptr<TDisplayManagerModel> FDisplay;
  std::unique_ptr<TBaseCrossSection> FSection;
  std::unique_ptr<TOpen> FScene;
};

// A horizontal cut at the given height. The box reaches from 0 to 3, so 1.3 cuts it and 7 passes
// above it.
std::unique_ptr<TBaseCrossSection> Horizontal(TDataModel& AModel, double AHeight) {
  return std::make_unique<THorizontalMeshCrossSection>(&AModel, 0, AHeight, nullptr);
}

// The triangles the material fill gives: two per four corners, one per three.
int FillTriangles(const TBaseCrossSection& ASection) {
  int count = 0;
  // Cuts with another number of corners add nothing. Three quadrilaterals and two triangles, for
  // example, give 3 · 2 + 2 · 1 = 8.
  for (const TCrossSectionSoilElem* e : ASection.CrossSectionSoilElemList())
    count += e->NrCornerPoints() == 4 ? 2 : e->NrCornerPoints() == 3 ? 1 : 0;
  return count;
}

// A narrow range takes the shading faces away and the material fill steps in for them; the soil
// fill shows both, and contour lines lie on the fill without faces.
TEST(CrossSectionPlaneScene, ShadingsOrTheMaterialFillByLegendRange) {
  BoxCrossSectionView view;
  struct Case {
    const char* Name;
    TPlotType PlotType;
    bool ValidRange;
    bool Faces;
    bool Fill;
  };
  const Case cases[] = {
      {"shadings", ptShadings, true, true, false},
      {"shadings, narrow range", ptShadings, false, false, true},
      {"soil fill", ptSoilFill, true, true, true},
      {"contour lines", ptContourLines, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    view.Show({ctSigzzE}, c.PlotType, Horizontal(view.Model(), 1.3));
    ASSERT_TRUE(view.Scene().HasCorrectData());
    // The materials flag is on in all four cases, so a missing fill comes from the plot type and
    // the range and not from the flag.
    SetGeometryFlag(view.Display(), geometry_flags::kMaterials, true);
    // The valid legend spans 40 units of stress; the ends of the narrow one are 0.0001 apart, too
    // little for shadings.
    if (c.ValidRange) SetFixedLegend(view.Display(), -170, -130, 8);
    else SetFixedLegend(view.Display(), -150, -150.0001, 8);
    view.Build();
    // The faces just have to be present or absent, while the fill is compared with its exact
    // number of triangles.
    EXPECT_EQ(view.Scene().ContourShadingPlotRecTris()->Count() > 0, c.Faces);
    EXPECT_EQ(view.Scene().CSSoilPlotRecTris()->Count(), c.Fill ? FillTriangles(view.Section()) : 0);
  }
}

// ∫ of f·g over a triangle for linear f and g given at the corners.
double LinearTimesLinear(const R& A, const R& B, const R& C, const double f[3], const double g[3]) {
  // The area over 12, times the sum of the corner products plus the product of the corner sums.
  // With f = g = 1 this is area / 12 · (3 + 9), the area itself; with both 1 at one corner and 0
  // at the others it is area / 12 · (1 + 1), a sixth of the area.
  return R::TriArea(A, B, C) / 12 *
         (f[0] * g[0] + f[1] * g[1] + f[2] * g[2] + (f[0] + f[1] + f[2]) * (g[0] + g[1] + g[2]));
}

// The expected force is the integral of the stress over the cut, and its point of action follows
// from the two first moments about p1 divided by the force. The line p1 to p2 runs from y = -1 to
// 4, past the box on both sides, so the part outside must not contribute.
TEST(CrossSectionPlaneScene, EquivalentForceOfANormalStressOnAVerticalPlane) {
  BoxCrossSectionView view;
  const R p1{1.5, -1, 0}, p2{1.5, 4, 0};
  view.Show({ctEffNormalStress}, ptShadings,
            std::make_unique<TVerticalCrossSection>(&view.Model(), 0, p1, p2, true, nullptr));
  // Asked for before any Build, so the forces do not depend on a drawn picture.
  const TEquivalentForcesRec& forces = view.Scene().EquivalentForces();
  ASSERT_TRUE(forces.Present);
  // On x = 1.5 the normal stress is Sxx; the plane in the box is [0, 3]² in (y, z).
  const auto sxx = [&](const R& X) { return view.Fields.Stress(X).Sxx; };
  // d1 and d2 are perpendicular unit directions in the plane. The sign of d2 depends on the
  // section's normal but does not matter: m2 changes sign with it, and the product (m2 / force) *
  // d2 stays the same.
  const R d1{0, 1, 0}, d2 = R::Cross(d1, view.Section().Normal()).Normalized();
  // The corners in order around the square. The triangles 0, 1, 2 and 0, 2, 3 below share the
  // diagonal and together cover its area of 9 once.
  const R q[4] = {{1.5, 0, 0}, {1.5, 3, 0}, {1.5, 3, 3}, {1.5, 0, 3}};
  double force = 0, m1 = 0, m2 = 0;
  for (const auto& [i, j, k] : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
    const double f[3] = {sxx(q[i]), sxx(q[j]), sxx(q[k])}, one[3] = {1, 1, 1};
    // Lever arms at the corners, measured from p1: along y they are 1 at y = 0 and 4 at y = 3,
    // because p1 lies at y = -1. They are linear, as LinearTimesLinear requires.
    const double a1[3] = {R::Dot(d1, q[i] - p1), R::Dot(d1, q[j] - p1), R::Dot(d1, q[k] - p1)};
    const double a2[3] = {R::Dot(d2, q[i] - p1), R::Dot(d2, q[j] - p1), R::Dot(d2, q[k] - p1)};
    force += LinearTimesLinear(q[i], q[j], q[k], f, one);
    m1 += LinearTimesLinear(q[i], q[j], q[k], f, a1);
    m2 += LinearTimesLinear(q[i], q[j], q[k], f, a2);
  }
  EXPECT_NEAR(forces.Force, force, 1e-12 * std::fabs(force));
  // For a constant stress m1 / force would be 2.5, which from y = -1 leads to the middle, y = 1.5;
  // the linear stress moves the point away from there.
  const R arm = p1 + (m1 / force) * d1 + (m2 / force) * d2;
  EXPECT_LT(R::Distance(forces.ArmPos, arm), 1e-11);
  // Both arrows of the force, when asked for.
  SetGeometryFlag(view.Display(), cross_section_flags::kShowEquivalentForces, true);
  view.Build();
  EXPECT_EQ(view.Records<TPlotRecArrow>(TPlotRecLayer::layerStructures).size(), 2u);
}

// The horizontal plane meets the beam in a single point, so there is a disk and no pipe.
TEST(CrossSectionPlaneScene, APointCutOfAStructureIsADisk) {
  TBoxStructures structures;
  structures.Beam = true;
  BoxCrossSectionView view(structures);
  view.Show({ctSigzzE}, ptShadings, Horizontal(view.Model(), 1.3));
  SetGeometryFlag(view.Display(), cross_section_flags::kStructuresInCrossSection, true);
  view.Build();
  const auto disks = view.Records<TPlotRecDisk>(TPlotRecLayer::layerStructures);
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0]->Radius(), 1.0);
  EXPECT_TRUE(disks[0]->IsFilled());
  EXPECT_TRUE(view.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).empty());
}

TEST(CrossSectionPlaneScene, SelectedStructuresAreDrawnWholeAndCutByTheFlags) {
  TBoxStructures structures;
  structures.Beam = true;
  BoxCrossSectionView view(structures);
  view.Show({ctSigzzE}, ptShadings, Horizontal(view.Model(), 1.3));
  TStructure* beam = nullptr;
  // The beam is taken from the cut's own structure list, so it is certain that the section meets
  // it.
  for (const TCrossSectionStructure* cut : view.Section().CrossSectionStructureList())
    if (cut->Structure()->StructureType() == TStructureType::fsBeam) beam = cut->Structure();
  ASSERT_NE(beam, nullptr);
  struct Case {
    const char* Name;
    bool Cut, Whole;
  };
  // The number of pipes of the whole beam, measured in the first case and expected again in the
  // last. The case with the whole beam alone therefore has to stay before the one with both.
  std::size_t wholePipes = 0;
  for (const Case& c : {Case{"whole", false, true}, Case{"cut", true, false}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.Name);
    SetGeometryFlag(view.Display(), cross_section_flags::kStructuresInCrossSection, c.Cut);
    SetGeometryFlag(view.Display(), cross_section_flags::kWholeStructuresInCrossSection, c.Whole);
    // The selection is drawn directly, without Build, so the records of the previous case have to
    // be cleared here.
    ClearPlotData(view.PlotData());
    view.Scene().DrawSelectedStructure(beam, TPlotRecLayer::layerSelection, 0x00FF00);
    const auto disks = view.Records<TPlotRecDiskSelected>(TPlotRecLayer::layerSelection);
    const auto pipes = view.Records<TPlotRecPipeSelected>(TPlotRecLayer::layerSelection);
    // The cut beam is one point: a selected disk of radius 1.0.
    ASSERT_EQ(disks.size(), c.Cut ? 1u : 0u);
    if (c.Cut) {
      EXPECT_EQ(disks[0]->Radius(), 1.0);
    }
    if (c.Whole && !c.Cut) wholePipes = pipes.size();
    EXPECT_EQ(pipes.size(), c.Whole ? wholePipes : 0u);
  }
  // Without this check a selection that draws no pipes in any case would pass the comparisons
  // above.
  EXPECT_GT(wholePipes, 0u);
}

TEST(CrossSectionPlaneScene, TheScanLineTurnsToMinMaxOnlyForContourLinesWithTheLegend) {
  BoxCrossSectionView view;
  struct Case {
    const char* Name;
    TPlotType PlotType;
    bool Legend;
    TScanLineType Expected;
  };
  const Case cases[] = {
      {"contour lines, legend", ptContourLines, true, TScanLineType::sltMinMax},
      {"colour contour lines, legend", ptColorContourLines, true, TScanLineType::sltMinMax},
      {"contour lines, no legend", ptContourLines, false, TScanLineType::sltOFF},
      {"shadings, legend", ptShadings, true, TScanLineType::sltOFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    view.Show({ctSigzzE}, c.PlotType, Horizontal(view.Model(), 1.3));
    // The legend flag is set or removed explicitly, so the outcome does not hang on the display's
    // default.
    if (c.Legend) view.Display().FlagManager().AddViewFlag(TViewFlag::vfLegend);
    else view.Display().FlagManager().RemoveViewFlag(TViewFlag::vfLegend);
    // Starting from off, a min-max scan line afterwards can only be the work of the build.
    view.Display().SetScanLineType(TScanLineType::sltOFF);
    view.Build();
    const auto scanLines = view.Records<TPlotRecScanline>(TPlotRecLayer::layerScanLine);
    // The record is there even when the scan line is off; the type tells whether it is in use.
    ASSERT_EQ(scanLines.size(), 1u);
    EXPECT_EQ(scanLines[0]->ScanLineType(), c.Expected);
    // The build changes the type on the display too, not just on the record.
    EXPECT_EQ(view.Display().ScanLineType(), c.Expected);
  }
}

TEST(CrossSectionPlaneScene, ANarrowLegendRangeSuppressesContoursButNotTheOutlines) {
  BoxCrossSectionView view;
  for (const TPlotType plotType : {ptContourLines, ptGradient}) {
    for (const bool valid : {true, false}) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(plotType) << (valid ? " valid" : " narrow"));
      view.Show({ctSigzzE}, plotType, Horizontal(view.Model(), 1.3));
      SetGeometryFlag(view.Display(), cross_section_flags::kCSElementContours, true);
      if (valid) SetFixedLegend(view.Display(), -170, -130, 8);
      else SetFixedLegend(view.Display(), -150, -150.0001, 8);
      view.Build();
      // Contour lines are collected as line pieces, the gradient as shading triangles, so each
      // plot type is counted in its own collection.
      const int drawn = plotType == ptContourLines ? view.Scene().IsoPlotRecLinePieces()->Count()
                                                   : view.Scene().ContourShadingPlotRecTris()->Count();
      EXPECT_EQ(drawn > 0, valid);
      // The closed corner polygon of every cut element, whatever the range.
      int corners = 0;
      // A closed polygon has as many sides as corners, so a quadrilateral gives four lines. A side
      // shared by two cut elements counts twice, once for each of them.
      for (const TCrossSectionSoilElem* e : view.Section().CrossSectionSoilElemList()) corners += e->NrCornerPoints();
      EXPECT_EQ(static_cast<int>(view.Records<TPlotRecLine>(TPlotRecLayer::layerStructures).size()), corners);
    }
  }
}

TEST(CrossSectionPlaneScene, ArrowsShorterThanOnePercentOfTheLargestValueAreDropped) {
  BoxCrossSectionView view;
  // u = (x - 1, 0, 0): the points on x = 1 have no displacement, the largest is 2 at x = 3.
  auto fields = view.Results().SoilNodeValue;
  // The lambda keeps a copy of the function it replaces and passes the other quantities on to it.
  // Calling the member itself instead would call this lambda again without end. It is in place
  // before Show, so the scene sees no values of the old field.
  view.Results().SoilNodeValue = [fields](TContourType AType, const TSoilElem* AElement, const TNode& ANode) {
    const double ux = ANode.Coord().X - 1;
    switch (AType) {
      case ctUx: return ux;
      case ctUy:
      case ctUz: return 0.0;
      case ctUtot: return std::fabs(ux);
      default: return fields(AType, AElement, ANode);
    }
  };
  view.Show({ctUtot}, ptNodeArrows, Horizontal(view.Model(), 1.3));
  view.Build();
  // The threshold below rests on this maximum: one percent of 2 is 0.02.
  ASSERT_NEAR(view.Display().MaxDisplayedValue(), 2.0, 1e-12);
  int points = 0, expected = 0;
  for (const TCrossSectionSoilElem* e : view.Section().CrossSectionSoilElemList())
    for (int i = 0; i < e->NrVisiblePoints(); ++i) {
      ++points;
      // The field is linear, so a cut point's displacement is its x - 1. A point at x = 1.03 keeps
      // its arrow with 0.03 > 0.02, one at x = 1.01 loses it. Points shared by elements are
      // counted per element.
      if (std::fabs(e->GetPoint(i)->Coord().X - 1) > 0.01 * 2.0) ++expected;
    }
  // Makes sure that at least one point falls below the threshold; otherwise the test would not
  // notice a missing filter.
  ASSERT_LT(expected, points);
  const auto arrows = view.Records<TPlotRecArrow>(TPlotRecLayer::layerMain);
  EXPECT_EQ(static_cast<int>(arrows.size()), expected);
}

TEST(CrossSectionPlaneScene, StressPointColoursLeaveOutTheFilteredStressPoints) {
  BoxCrossSectionView view({}, true);
  view.Show({ctSigzzE}, ptStressPointColoring, Horizontal(view.Model(), 1.3));
  // Builds again on each call, so a change of the filter made in between shows without another
  // Show. The stress points may be spread over several collections, hence the sum.
  const auto coloured = [&] {
    view.Build();
    int count = 0;
    for (TPlotRecStressPointCollection* c : view.Records<TPlotRecStressPointCollection>(TPlotRecLayer::layerGeo))
      count += c->GetNrSubItems();
    return count;
  };
  // Every stress point of every cut element, until the first element's are filtered out.
  int all = 0;
  // All stress points of a cut element count, wherever they lie relative to the plane.
  for (const TCrossSectionSoilElem* e : view.Section().CrossSectionSoilElemList())
    all += e->SoilElem()->NrStressPoints();
  ASSERT_GT(all, 0);
  EXPECT_EQ(coloured(), all);
  TSoilElem& first = *view.Section().CrossSectionSoilElemList().Items(0)->SoilElem();
  // Switching off one element's points and leaving the rest shows that exactly these disappear and
  // not the whole colouring.
  for (std::int32_t k = 0; k < first.NrStressPoints(); ++k)
    view.States()->FilterStates().SetState(first.GetStressPoint(k), false);
  EXPECT_EQ(coloured(), all - first.NrStressPoints());
}

TEST(CrossSectionPlaneScene, TheFirstPointOfATieEndsTheScanLine) {
  BoxCrossSectionView view;
  // 3 on the nodes with x < 2.5, 7 on the others: the points on x = 3 tie for the maximum.
  auto fields = view.Results().SoilNodeValue;
  // As with the arrows, the copied function answers for the other quantities, and the replacement
  // happens before Show.
  view.Results().SoilNodeValue = [fields](TContourType AType, const TSoilElem* AElement, const TNode& ANode) {
    return AType == ctSigzzE ? (ANode.Coord().X < 2.5 ? 3.0 : 7.0) : fields(AType, AElement, ANode);
  };
  view.Show({ctSigzzE}, ptContourLines, Horizontal(view.Model(), 1.3));
  view.Display().FlagManager().AddViewFlag(TViewFlag::vfLegend);
  SetFixedLegend(view.Display(), 3, 7, 8);
  view.Build();
  // Finds the expected end points by going through elements and points in list order. The strict
  // comparisons below keep the first point of equal ones, which is the rule under test.
  const TCrossSectionSoilElemPoint *lowest = nullptr, *highest = nullptr;
  int ties = 0;
  for (const TCrossSectionSoilElem* e : view.Section().CrossSectionSoilElemList())
    for (int i = 0; i < e->NrVisiblePoints(); ++i) {
      const TCrossSectionSoilElemPoint* p = e->GetPoint(i);
      if (!lowest || p->Scalar() < lowest->Scalar()) lowest = p;
      if (!highest || p->Scalar() > highest->Scalar()) {
        highest = p;
        // A new maximum starts the count again, and the check after this block counts the point
        // itself. The values 3, 7, 7 give 1, 1, 2, so more than one means a real tie.
        ties = 0;
      }
      if (p->Scalar() == highest->Scalar()) ++ties;
    }
  ASSERT_TRUE(lowest && highest);
  ASSERT_GT(ties, 1);
  const auto scanLines = view.Records<TPlotRecScanline>(TPlotRecLayer::layerScanLine);
  ASSERT_EQ(scanLines.size(), 1u);
  const TDataPointList& entries = scanLines[0]->ScanList();
  // The minimum is expected at index 1 and the maximum at index 2, so three entries are needed
  // before they are read.
  ASSERT_GE(entries.Count(), 3);
  EXPECT_EQ(entries[1]->ID(), TPlotRecScanline::kMinimumID);
  EXPECT_EQ(entries[2]->ID(), TPlotRecScanline::kMaximumID);
  EXPECT_EQ(entries[1]->AsQvxPointRec(), lowest->Coord());
  // Tied points have the same value, so only the position tells which of them was taken.
  EXPECT_EQ(entries[2]->AsQvxPointRec(), highest->Coord());
  EXPECT_EQ(entries[2]->Value(), highest->Scalar());
}

TEST(CrossSectionPlaneScene, PicksGiveTheValueAtThePickedPoint) {
  BoxCrossSectionView view;
  view.Show({ctSigzzE}, ptShadings, Horizontal(view.Model(), 1.3));
  const TCrossSectionSoilElem& cut = *view.Section().CrossSectionSoilElemList().Items(0);
  // The centroid of the cut's first triangle lies inside the element and on the plane. The field
  // is linear, so interpolating there has to give the analytic value up to rounding.
  const R location = (1.0 / 3) * (cut.GetTrianglePoint(0, 0)->Coord() + cut.GetTrianglePoint(0, 1)->Coord() +
                                  cut.GetTrianglePoint(0, 2)->Coord());
  THitData hit;
  hit.ComponentType = 4;  // a soil side
  hit.SoilElem = cut.SoilElem();
  hit.Location = location;
  // The normal is not set above; it comes from this call, and for a horizontal cut it points up.
  view.Scene().ProcessHitData(hit);
  EXPECT_EQ(hit.Normal, (R{0, 0, 1}));
  EXPECT_NEAR(view.Scene().GetHitDataContourTypeValues(ctSigzzE, 0, hit), view.Fields.Stress(location).Szz, 1e-9);
  // Anything but a soil side has no value.
  THitData other = hit;
  // The copy differs from the good hit in nothing but its component type, so the NaN is due to
  // that alone.
  other.ComponentType = 0;
  EXPECT_TRUE(std::isnan(view.Scene().GetHitDataContourTypeValues(ctSigzzE, 0, other)));
}

TEST(CrossSectionPlaneScene, SoilBoundariesAndTheContourByTheirFlags) {
  BoxCrossSectionView view;
  view.Show({ctSigzzE}, ptShadings, Horizontal(view.Model(), 1.3));
  // Element contours go to the same layer as the soil boundaries counted below, so they are
  // switched off to leave that layer empty.
  SetGeometryFlag(view.Display(), cross_section_flags::kCSElementContours, false);
  view.Build();
  EXPECT_TRUE(view.Records<TPlotRecLine>(TPlotRecLayer::layerStructures).empty());
  SetGeometryFlag(view.Display(), cross_section_flags::kCrossSectionSoilBoundries, true);
  SetGeometryFlag(view.Display(), geometry_flags::kCrossSectionContour, true);
  view.Build();
  // Every edge of every cut element, and the closed outline of the cut.
  int edges = 0;
  // These are the edges of the whole soil elements, not of their cut polygons. An edge shared by
  // several cut elements counts once for each.
  for (const TCrossSectionSoilElem* e : view.Section().CrossSectionSoilElemList())
    edges += e->SoilElem()->GetShapeData()->GetNrEdges();
  EXPECT_EQ(static_cast<int>(view.Records<TPlotRecLine>(TPlotRecLayer::layerStructures).size()), edges);
  // The outline is closed, so it has one line for each entry of the contour, including the one
  // back to the start.
  EXPECT_EQ(static_cast<int>(view.Records<TPlotRecLine>(TPlotRecLayer::layerGeo).size()),
            view.Section().GetCrossSectionContour()->Count());
}

TEST(CrossSectionPlaneScene, AMissingCutHasNoCorrectData) {
  BoxCrossSectionView view;
  // The plane at 7 lies above the box, whose top is at 3, so nothing is cut.
  view.Show({ctSigzzE}, ptShadings, Horizontal(view.Model(), 7));
  EXPECT_FALSE(view.Scene().HasCorrectData());
  // Building without data must still run through and leave an empty picture.
  view.Build();
  EXPECT_EQ(view.Scene().ContourShadingPlotRecTris()->Count(), 0);
  // The range of no value at all.
  EXPECT_EQ(view.Display().MinDisplayedValue(), 1e100);
  EXPECT_EQ(view.Display().MaxDisplayedValue(), -1e100);
}

// The line of a cut's curves is marked in its picture, A at its start and A* at its end, as far as the cut reaches
// along it: a horizontal cut's through its middle along x, across the whole of it; a vertical or free cut's
// between its first two points, or beyond them on an infinite vertical cut.
TEST(CrossSectionPlaneScene, MarksTheLineOfItsCurvesAcrossTheCut) {
  BoxCrossSectionView view;
  TDataModel& model = view.Model();
  // A case owns its section until Show takes it over, so the cases can be run once and the loop
  // needs them non-const.
  struct TCase {
    const char* Name;
    std::unique_ptr<TBaseCrossSection> Section;
    R From, To;
  };
  // The infinite cut is given from y = -1 to 4 and marked from 0 to 3, where the box ends. The
  // finite one stays between its points and keeps its direction, from 2.5 down to 0.5, so a mark
  // with its ends exchanged would fail.
  TCase cases[] = {
      {"horizontal", Horizontal(model, 1.3), {0, 1.5, 1.3}, {3, 1.5, 1.3}},
      {"vertical, infinite",
       std::make_unique<TVerticalCrossSection>(&model, 2, R{0.5, -1, 1}, R{0.5, 4, 1}, true, nullptr),
       {0.5, 0, 1},
       {0.5, 3, 1}},
      {"vertical, finite",
       std::make_unique<TVerticalCrossSection>(&model, 2, R{0.5, 2.5, 1}, R{0.5, 0.5, 1}, false, nullptr),
       {0.5, 2.5, 1},
       {0.5, 0.5, 1}},
      {"free",
       std::make_unique<TFreeMeshCrossSection>(&model, 2, R{0, 0, 1}, R{3, 0, 2}, R{0, 3, 1.5}, nullptr),
       {0, 0, 1},
       {3, 0, 2}},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Read before the section is moved into the view, since c.Section is null afterwards.
    const std::uint8_t number = c.Section->CrossSectionNumber();
    view.Show({ctSigzzE}, ptShadings, std::move(c.Section));
    ASSERT_TRUE(view.Scene().HasCorrectData());
    view.Build();
    const auto marks = view.Records<TPlotRecCrossSec>(TPlotRecLayer::layerCrossSection);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->CrossSecIndex(), number);
    EXPECT_EQ(marks[0]->PRCSType(), TPRCSType::prcsline);
    ASSERT_EQ(marks[0]->Poly().Count(), 2);
    // Item 0 is the start and item 1 the end, so the direction is checked along with the extent.
    EXPECT_LT(R::Distance(marks[0]->Poly().GetItems(0)->AsQvxPointRec(), c.From), 1e-6);
    EXPECT_LT(R::Distance(marks[0]->Poly().GetItems(1)->AsQvxPointRec(), c.To), 1e-6);
  }
}

}  // namespace cross_section_plane_scene_test
}  // namespace qvx
