// The overlays every scene builder draws: global axes and local axes triplets
// in 2D and 3D, the dotted model box, the scan line's kinds and the levels it
// is offered, exploded frames, and the phreatic surface and cluster borders.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Poly.h"
#include "core/QvxIntegerList.h"
#include "model/datamodel/DataPoint.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/PhreaticSurface.h"
#include "visualization/core/PlotRecTris.h"
#include "runtime/Exceptions.h"
#include "tests/support/ContourFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace model_overlays_test {

using Kind = test::FakeVisualizationProject::ModelKind;

class TOverlayScene : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  using TVisualizationBase::CreatePlotRecords;
  TPlotRecScanline& ScanLine() const { return *FScanLine; }
  TPlotRecTris& PhreaticTris() const { return *FPhreaticTris; }
  TPlotRecLinePieces& PhreaticLines() const { return *FPhreaticLines; }

protected:
  // Initialisation and scene building do nothing, so the plot data hold only the fixed records and
  // what a test draws itself.
  void DoInitialize() override {}
  void BuildScene() override {}
};

// A scene over one of the two fixture models, its fixed records filed.
struct Overlays {
  explicit Overlays(Kind AKind) : Setting(AKind) {
    // The plot data must be set first, as CreatePlotRecords files the fixed records in them.
    Scene.SetPlotData(&PlotData);
    Scene.CreatePlotRecords();
  }
  // The records of a layer of the given class.
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    // The pointers are borrowed from the plot data and keep the order of the layer; records of
    // other classes are skipped.
    std::vector<T*> result;
    for (TPlotRec* record : PlotData.GetPlotElementList(ALayer))
      if (auto* typed = dynamic_cast<T*>(record)) result.push_back(typed);
    return result;
  }
  TFlagManager& Flags() { return Setting.Display().FlagManager(); }

  // The order counts: Scene takes addresses from Setting and is given PlotData in the constructor
  // body, so it is declared last and destroyed first.
  test::ContourSetting Setting;
  TPlotData PlotData;
  TOverlayScene Scene{&Setting.Display(), &Setting.Project(), nullptr};
};

TEST(ModelOverlaysTest, ModelAxesAreOneRecordIn3DAndTwoArrowsIn2D) {
  Overlays model3D(Kind::TwoTetrahedra);
  model3D.Flags().AddViewFlag(TViewFlag::vfAxes);
  model3D.Scene.DrawModelAxes();
  // The layer depends on the dimension as well: the 3D axes go to the topmost layer, the 2D arrows
  // and their texts to the geometry layer.
  EXPECT_EQ(model3D.Records<TPlotRec3DModelAxis>(TPlotRecLayer::layerTopMost).size(), 1u);

  Overlays model2D(Kind::TriangleStrip);
  model2D.Flags().AddViewFlag(TViewFlag::vfAxes);
  model2D.Scene.DrawModelAxes();
  const auto arrows = model2D.Records<TPlotRecArrow>(TPlotRecLayer::layerGeo);
  ASSERT_EQ(arrows.size(), 2u);
  // The arrows are expected in axis order, the first in the colour of axis 1 and the second in
  // that of axis 2.
  EXPECT_EQ(arrows[0]->Color(), model2D.Setting.Colors().GetColor(clAxes1));
  EXPECT_EQ(arrows[1]->Color(), model2D.Setting.Colors().GetColor(clAxes2));
  EXPECT_EQ(model2D.Records<TPlotRecText>(TPlotRecLayer::layerGeo).size(), 2u);

  Overlays hidden(Kind::TwoTetrahedra);
  hidden.Flags().RemoveViewFlag(TViewFlag::vfAxes);
  hidden.Scene.DrawModelAxes();
  // Counts records of every class in the layer, so nothing else may be drawn in place of the axes.
  EXPECT_EQ(hidden.PlotData.GetPlotElementList(TPlotRecLayer::layerTopMost).Count(), 0);
}

TEST(ModelOverlaysTest, AnAxesTripletHasTwoArrowsIn2DAndThreeIn3D) {
  // Three axes are passed in both dimensions; a plane model uses two of them and leaves the third
  // alone. A single axis is too few even for 2D.
  const TQvxPointRec axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& [kind, count] : {std::pair{Kind::TriangleStrip, 2u}, std::pair{Kind::TwoTetrahedra, 3u}}) {
    Overlays overlays(kind);
    overlays.Scene.DrawAxesTriplet({1, 2, 3}, {0, 0, 1}, axes);
    EXPECT_EQ(overlays.Records<TPlotRecArrow>(TPlotRecLayer::layerStructures).size(), count);
    EXPECT_EQ(overlays.Records<TPlotRecText>(TPlotRecLayer::layerStructures).size(), count);
    // Too few axes for the dimension is refused.
    EXPECT_THROW(overlays.Scene.DrawAxesTriplet({1, 2, 3}, {0, 0, 1}, std::span(axes, 1)), ERangeError);
  }
}

TEST(ModelOverlaysTest, TheModelContourIsTheDottedBoxOfAModelWithVolumeOnly) {
  // A box has twelve edges, each drawn as a line of its own; the plane model has no volume and
  // gets none.
  for (const auto& [kind, lines] : {std::pair{Kind::TwoTetrahedra, 12u}, std::pair{Kind::TriangleStrip, 0u}}) {
    Overlays overlays(kind);
    overlays.Flags().AddViewFlag(TViewFlag::vfModelContour);
    overlays.Scene.DrawModelContour();
    const auto drawn = overlays.Records<TPlotRecLine>(TPlotRecLayer::layerGeo);
    ASSERT_EQ(drawn.size(), lines);
    for (const TPlotRecLine* line : drawn) EXPECT_EQ(line->LineStyle(), TPenStyle::psDot);
  }
}

TEST(ModelOverlaysTest, AUserScanLineNeedsExactlyTwoPoints) {
  for (const int points : {1, 2, 3}) {
    Overlays overlays(Kind::TwoTetrahedra);
    TDisplayManager& display = overlays.Setting.Display();
    display.SetScanLineType(TScanLineType::sltUser);
    for (int i = 0; i < points; ++i) display.UserScanline().Add(std::make_unique<TDataPoint>(i, 0, 0, 0));
    TDataPoint low(0, 0, 0, 0), high(1, 0, 0, 1);
    overlays.Scene.FillScanline(low, high, {0, 0, 1});
    // With two points the list holds just its header entries, as no crossing has been added yet.
    // With one or three it stays empty: a third point is not ignored but makes the line unusable.
    EXPECT_EQ(overlays.Scene.ScanLine().ScanList().Count(), points == 2 ? TPlotRecScanline::kHeaderCount : 0) << points;
    // The type is taken over even when the points do not make up a line.
    EXPECT_EQ(overlays.Scene.ScanLine().ScanLineType(), TScanLineType::sltUser);
  }
}

TEST(ModelOverlaysTest, WithSixtyIntervalsEveryThirdLevelReachesTheScanLine) {
  Overlays overlays(Kind::TwoTetrahedra);
  // Sixty intervals from 0 to 60 are one unit wide, so the value of a level equals its index.
  overlays.Setting.SetLegend(0, 60, 60);
  overlays.Setting.Display().SetScanLineType(TScanLineType::sltMinMax);
  // The scan line runs along the x axis from 0 to 10, and the segments checked below cross it at x
  // = 5.
  TDataPoint low(0, 0, 0, 0), high(10, 0, 0, 60);
  overlays.Scene.FillScanline(low, high, {0, 0, 1});
  // Segments across the plane y = 0 between both points.
  for (std::int32_t iso = 0; iso < 7; ++iso) overlays.Scene.CheckScanLine({5, -1, 0}, {5, 1, 0}, {0, 0, 1}, iso);
  const TDataPointList& list = overlays.Scene.ScanLine().ScanList();
  std::vector<std::pair<std::int32_t, double>> crossings;
  // The entries before kHeaderCount are not crossings and are skipped.
  for (std::int32_t i = TPlotRecScanline::kHeaderCount; i < list.Count(); ++i)
    crossings.emplace_back(list[i]->ID(), list[i]->Value());
  // Of the levels 0 to 6 only 0, 3 and 6 are kept, and they are renumbered by thirds: level 3
  // becomes number 1 but keeps its value 3.0.
  const std::vector<std::pair<std::int32_t, double>> expected = {{0, 0.0}, {1, 3.0}, {2, 6.0}};
  EXPECT_EQ(crossings, expected);
  // An index of 60 is one past the last interval. It is also a multiple of three, so the thinning
  // alone would not drop it; it has to be refused.
  EXPECT_THROW(overlays.Scene.CheckScanLine({5, -1, 0}, {5, 1, 0}, {0, 0, 1}, 60), ERangeError);
}

TEST(ModelOverlaysTest, ContourLinesOfATriangleReachTheScanLineThroughItsHandler) {
  Overlays overlays(Kind::TwoTetrahedra);
  overlays.Setting.Display().SetScanLineType(TScanLineType::sltMinMax);
  TDataPoint low(0, 0, 0, 0), high(10, 0, 0, 10);
  // The scan line must be filled before the contour lines are generated, because crossings are
  // collected while the contourer runs.
  overlays.Scene.FillScanline(low, high, {0, 0, 1});
  TContourTriangle contourer(&overlays.Setting.Display(), &overlays.Setting.Colors());
  // The contourer knows nothing of the scene; each contour segment reaches the scan line only
  // through this handler.
  contourer.SetOnCheckScanLine([&](const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& N,
                                   std::int32_t Iso) { overlays.Scene.CheckScanLine(A, B, N, Iso); });
  // v = x over a triangle across y = 0: the bound 5 crosses the plane at (5, 0, 0).
  contourer.DataPoint(0).SetPoint(TQvxPointRec{0, -1, 0}, 0);
  contourer.DataPoint(1).SetPoint(TQvxPointRec{10, -1, 0}, 10);
  contourer.DataPoint(2).SetPoint(TQvxPointRec{10, 1, 0}, 10);
  // The slanted edge runs from (0, -1) to (10, 1), so at x = 5 its y is -1 + 2 * 5 / 10 = 0. The
  // contour line for 5 therefore ends exactly on the plane, and touching it must count as a
  // crossing.
  contourer.GenerateContourLines(nullptr, &overlays.PlotData);
  const TDataPointList& list = overlays.Scene.ScanLine().ScanList();
  ASSERT_EQ(list.Count(), TPlotRecScanline::kHeaderCount + 1);
  EXPECT_EQ(list[TPlotRecScanline::kHeaderCount]->Value(), 5.0);
  EXPECT_NEAR(list[TPlotRecScanline::kHeaderCount]->X(), 5.0, 1e-12);
}

TEST(ModelOverlaysTest, FramesAreExplodedAwayFromTheModelCentre) {
  for (const double factor : {1.0, 2.0}) {
    Overlays overlays(Kind::TwoTetrahedra);
    overlays.Flags().AddGeometryFlag(74);  // "Frames"
    overlays.Setting.Display().SetExplodeFactor(factor);
    const TQvxPointRec centre = overlays.Scene.ModelCenter();
    // The points lie at offsets (1, -2, 3) and (0, 0, 1) from the centre. With factor 2 the first
    // moves to (2, -4, 6) from the centre; with factor 1 both stay where they are.
    const TQvxPointRec P{centre.X + 1, centre.Y - 2, centre.Z + 3}, Q{centre.X, centre.Y, centre.Z + 1};
    auto frame = std::make_unique<TPoly>();
    frame->Add(P);
    frame->Add(Q);
    // The data model takes ownership of the frame.
    overlays.Setting.Project().GetDataModel()->Frames().push_back(std::move(frame));
    overlays.Scene.DrawFramesAsPipes();
    const auto pipes = overlays.Records<TPlotRecPipe>(TPlotRecLayer::layerGeo);
    // Two points make one segment and thus one pipe.
    ASSERT_EQ(pipes.size(), 1u);
    EXPECT_EQ(pipes[0]->StartPoint(), centre + factor * (P - centre)) << factor;
    EXPECT_EQ(pipes[0]->EndPoint(), centre + factor * (Q - centre)) << factor;
  }
}

TEST(ModelOverlaysTest, ClusterBordersBecomePipesBetweenTheirNodes) {
  Overlays overlays(Kind::TwoTetrahedra);
  overlays.Flags().AddGeometryFlag(15);  // "Cluster contours"
  overlays.Scene.DrawClusterBorderPipes();
  TDataModel& model = *overlays.Setting.Project().GetDataModel();
  const auto& border = model.ClusterBorder3D();
  const auto pipes = overlays.Records<TPlotRecPipe>(TPlotRecLayer::layerGeo);
  // Soft and hard border lines are both drawn, one pipe for each.
  EXPECT_EQ(static_cast<int>(pipes.size()), border.SoftLines().Count() + border.HardLines().Count());
  // Without this the comparison above would also pass for a model with no border lines at all.
  EXPECT_GT(pipes.size(), 0u);
  for (const TPlotRecPipe* pipe : pipes) EXPECT_EQ(pipe->Color(), overlays.Setting.Colors().GetColor(clClusterContour));
  // A plane model has no 3D cluster border to draw, and drawing it raises nothing.
  Overlays plane(Kind::TriangleStrip);
  plane.Flags().AddGeometryFlag(15);
  EXPECT_NO_THROW(plane.Scene.DrawClusterBorderPipes());
  // Off without the flag (the model is no material-point model).
  Overlays off(Kind::TwoTetrahedra);
  off.Flags().RemoveGeometryFlag(15);
  off.Scene.DrawClusterBorderPipes();
  EXPECT_TRUE(off.Records<TPlotRecPipe>(TPlotRecLayer::layerGeo).empty());
}

// A phreatic surface of one triangle.
class TOneTriangleSurface : public TPhreaticSurface {
public:
  using TPhreaticSurface::TPhreaticSurface;
  // The box is ignored: the triangle is the same for every model and lies flat at z = 1.
  void InitializeSurface(const TBox&) override { AddTriangleOfNewPoints({0, 0, 1}, {1, 0, 1}, {0, 1, 1}); }
};

TEST(ModelOverlaysTest, ThePhreaticSurfaceIsDrawnWithItsEdgesWhenElementContoursAreOn) {
  for (const bool edges : {true, false}) {
    Overlays overlays(Kind::TwoTetrahedra);
    TDataModel& model = *overlays.Setting.Project().GetDataModel();
    auto surface = std::make_unique<TOneTriangleSurface>(&model);
    // The triangle exists only after this call, so it is made before the surface is handed to the
    // model.
    surface->InitializeSurface(model.GeometryBounds());
    model.SetPhreaticSurface(std::move(surface));
    overlays.Flags().AddGeometryFlag(4);  // "Phreatic level"
    edges ? overlays.Flags().AddGeometryFlag(1) : overlays.Flags().RemoveGeometryFlag(1);
    overlays.Scene.DrawPhreaticSurface();
    ASSERT_EQ(overlays.Scene.PhreaticTris().Count(), 1);
    TColor shaded = overlays.Setting.Colors().GetColor(clPhreaticLevelSurface);
    // ShadeColor changes its argument in place, so the expected colour is the configured one
    // shaded for the current colour scheme, not the plain one.
    ShadeColor(shaded, overlays.Setting.Display().ColorScheme());
    EXPECT_EQ(overlays.Scene.PhreaticTris().GetColorAt(0), shaded);
    // The triangle is filed together with an element side and not just as bare geometry.
    EXPECT_NE(overlays.Scene.PhreaticTris().GetElementSide(0), nullptr);
    // The edges follow the flag for element contours: one triangle gives three lines, or none with
    // the flag off, while the triangle itself is drawn in both cases.
    EXPECT_EQ(overlays.Scene.PhreaticLines().Count(), edges ? 3 : 0);
  }
}

TEST(ModelOverlaysTest, FixitiesAreSymbolsAtTheListedNodesThatExist) {
  Overlays overlays(Kind::TwoTetrahedra);
  TQvxIntegerList nodes;
  nodes.Add(1);
  nodes.Add(2);
  nodes.Add(100000);  // no such node
  overlays.Scene.DrawFixities(nodes, TStructureType::fsNodeFixity, TSymbol::symXFixation);
  const auto symbols = overlays.Records<TPlotRecSymbol>(TPlotRecLayer::layerAboveStructures);
  // Three numbers were listed and two nodes exist: the unknown one is passed over without an error
  // and without a symbol.
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]->Color(), overlays.Setting.Colors().GetColor(clFixations));
}

}  // namespace model_overlays_test
}  // namespace qvx
