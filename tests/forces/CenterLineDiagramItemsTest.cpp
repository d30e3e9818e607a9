// The diagram items of structural-forces centre lines: pairing samples into
// runs, the diagram of one pair (zero crossings, zero ends, gaps, the open
// plot type), the samples of a real pile's centre line and the soil line's
// visibility and pipes.
#include "features/forces/VisualizationItemCenterLineForces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationItemCenterLineSoilLine.h"
#include "features/sections/CenterLine.h"
#include "features/forces/CenterLineHelpers.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace cl_diagram_items_test {

using R = TQvxPointRec;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr TColor Positive = 0x0000AA, Negative = 0x00AA00, Contour = 0xAA0000;

TDisplayManProjectData ProjectData() {
  TDisplayManProjectData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.MeshDiagonal = 10;
  data.PresentationLengthUnitCoefficient = 1;
  return data;
}

// Runs of samples along x, values drawn along y.
class TRunsGenerator final : public TSamplesGenerator {
public:
  std::vector<std::vector<double>> Runs;
  void Changed() { NotifyInvalidated(); }

protected:
  void GenerateSamples(TSamplesList& ASamples) override {
    double x = 0;
    for (const std::vector<double>& run : Runs) {
      for (const double value : run) {
        T1DSample sample;
        sample.Coord = {x, 0, 0};
        sample.Normal = {0, 1, 0};
        sample.Value = value;
        sample.Source = this;
        ASamples.AddSample(sample);
        x += 1;
      }
      ASamples.AddDiscontinuity();
    }
  }
};

struct DiagramItems : ::testing::Test {
  test::ScopedRegistry Registry;
  test::ScopedReportCatalogue Catalogue;
  TColorManager Colors;
  std::unique_ptr<TDisplayManagerStructuralForces> Manager;

  DiagramItems() {
    Colors.SetColor(clPositive, Positive);
    Colors.SetColor(clNegative, Negative);
    Colors.SetColor(clForcesContour, Contour);
    Manager =
        TDisplayManager::Create<TDisplayManagerStructuralForces>(&Catalogue->StructureForce(), nullptr, ProjectData());
    Manager->SetPlotTypes();
  }
  // The built item over the runs.
  std::unique_ptr<TVisualizationItemCenterLineForces> Build(std::vector<std::vector<double>> ARuns) {
    auto generator = std::make_unique<TRunsGenerator>();
    generator->Runs = std::move(ARuns);
    auto item = std::make_unique<TVisualizationItemCenterLineForces>(Manager.get(), &Colors, std::move(generator));
    item->VisualizeData();
    return item;
  }
  // How far a value of 1 is drawn.
  double Scale() const { return Manager->ScaleUsingStorageMeshDistance(R{0, 1, 0}).Y; }
};

std::vector<TColor> TriColors(const TPlotRecTris& ATris) {
  std::vector<TColor> colors;
  for (int i = 0; i < ATris.Count(); ++i) colors.push_back(ATris.GetColorAt(i));
  return colors;
}

TEST_F(DiagramItems, RunsPairNeighboursWithinThemOnly) {
  TSamplesList list;
  T1DSample sample;
  for (const double v : {1.0, 2.0, 3.0, 4.0}) {
    sample.Value = v;
    list.AddSample(sample);
  }
  list.AddDiscontinuity();
  sample.Value = 5;
  list.AddSample(sample);  // a run of one sample forms no pair
  list.AddDiscontinuity();
  sample.Value = 6;
  list.AddSample(sample);
  sample.Value = 7;
  list.AddSample(sample);
  std::vector<std::pair<double, double>> pairs;
  for (const auto& pair : list.SamplePairs()) pairs.emplace_back(pair[0].Value, pair[1].Value);
  EXPECT_EQ(pairs, (std::vector<std::pair<double, double>>{{1, 2}, {2, 3}, {3, 4}, {6, 7}}));
  list.Clear();
  sample.Value = 8;
  list.AddSample(sample);
  EXPECT_TRUE(list.SamplePairs().empty());
}

TEST_F(DiagramItems, OnePairDrawsItsPartsInTheirColours) {
  const struct {
    double A, B;
    std::vector<TColor> Tris;
    int Lines;
  } cases[] = {
      {2, 3, {Positive, Positive}, 4},
      {-2, -1, {Negative, Negative}, 4},
      {2, -2, {Positive, Negative}, 6},  // split at the zero crossing
      {0, 3, {Positive}, 3},
      {0, -3, {Negative}, 3},
      {3, 0, {Positive}, 3},
      {0, 0, {}, 1},
      {NaN, 1, {}, 0},
      {1, std::numeric_limits<double>::infinity(), {}, 0},
  };
  for (const auto& c : cases) {
    auto item = Build({{c.A, c.B}});
    EXPECT_EQ(TriColors(*item->Tris()), c.Tris) << c.A << " " << c.B;
    EXPECT_EQ(item->LinePieces()->Count(), c.Lines) << c.A << " " << c.B;
    for (int i = 0; i < item->LinePieces()->Count(); ++i) EXPECT_EQ(item->LinePieces()->GetColorAt(i), Contour);
  }
}

TEST_F(DiagramItems, SignChangeMeetsOnTheLineAtTheMiddle) {
  auto item = Build({{2, -2}});
  const TPlotRecTris& tris = *item->Tris();
  ASSERT_EQ(tris.Count(), 2);
  // Corners of both triangles: the crossing (0.5, 0, 0) is a corner of each.
  for (int t = 0; t < 2; ++t) {
    bool meets = false;
    for (int v = 0; v < 3; ++v) {
      const int at = (t * 3 + v) * 3;
      meets = meets ||
              (std::fabs(tris.GetVectorValueAt(at) - 0.5f) < 1e-6f && std::fabs(tris.GetVectorValueAt(at + 1)) < 1e-6f);
    }
    EXPECT_TRUE(meets) << t;
  }
  // The diagram reaches value × scale away from the line on either side.
  float highest = 0, lowest = 0;
  for (int i = 0; i < 6; ++i) {
    highest = std::max(highest, tris.GetVectorValueAt(i * 3 + 1));
    lowest = std::min(lowest, tris.GetVectorValueAt(i * 3 + 1));
  }
  EXPECT_NEAR(highest, 2 * Scale(), 1e-5 * Scale());
  EXPECT_NEAR(lowest, -2 * Scale(), 1e-5 * Scale());
  // Every filled triangle leads back to the sample's source.
  EXPECT_NE(tris.GetElementSide(0), nullptr);
  EXPECT_EQ(tris.GetElementSide(0), tris.GetElementSide(1));
}

TEST_F(DiagramItems, GapsRunsAndTheOpenPlotType) {
  // A NaN in a run leaves a gap: the pairs on either side of it draw nothing.
  auto gap = Build({{1, NaN, 1}});
  EXPECT_EQ(gap->Tris()->Count(), 0);
  EXPECT_EQ(gap->LinePieces()->Count(), 0);
  // Two runs of two: two parts, no part joins the runs.
  auto runs = Build({{1, 1}, {1, 1}});
  EXPECT_EQ(runs->Tris()->Count(), 4);
  EXPECT_EQ(runs->LinePieces()->Count(), 8);
  // The open plot type draws the outline only.
  Manager->SetPlotType(TPlotType::ptDistributionOpen);
  auto open = Build({{2, -2}});
  EXPECT_EQ(open->Tris()->Count(), 0);
  EXPECT_EQ(open->LinePieces()->Count(), 6);
}

TEST_F(DiagramItems, GeneratorInvalidationMarksTheItemAndRebuildsIt) {
  auto generator = std::make_unique<TRunsGenerator>();
  TRunsGenerator* runs = generator.get();
  runs->Runs = {{1, 1}};
  TVisualizationItemCenterLineForces item(Manager.get(), &Colors, std::move(generator));
  int told = 0;
  item.OnInvalidated().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([&] { ++told; }));
  item.VisualizeData();
  EXPECT_FALSE(item.IsChanged());
  runs->Runs = {{1, 1, 1}};
  runs->Changed();
  EXPECT_TRUE(item.IsChanged());
  EXPECT_EQ(told, 1);
  item.ClearPlotRecs();  // as the renderer does before a build
  item.VisualizeData();
  EXPECT_EQ(item.Tris()->Count(), 4);
  EXPECT_EQ(item.PlotRecCount(), 2);
}

// A pile's centre line: samples only once calculated, one run per element.
struct PileDiagram : DiagramItems {
  test::TPileBox Box;
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};
  QvxPtr<TStructuralForcesCenterLine> Line;

  PileDiagram() {
    TQvxPointRecList points;
    points.Add(R{1.4, 1.55, 0});
    points.Add(R{1.4, 1.55, 3});
    auto line = TCenterLine::CreateWith(&Objects, TCenterLineType::cltManual, points,
                                        TCenterLineHelper::CreateLocalAxes(points, true));
    Line = TStructuralForcesCenterLine::CreateFrom(&Objects, &Box.Project, *line, false, &Box.Filter, &Box.Filter);
  }
};

TEST_F(PileDiagram, SamplesFollowTheCalculatedCuts) {
  auto forces = TVisualizationItemCenterLineForces::CreateFor(Manager.get(), &Colors, Line.get());
  auto soil = TVisualizationItemCenterLineSoilLine::CreateFor(Manager.get(), &Colors, Line.get());
  forces->VisualizeData();
  soil->VisualizeData();
  EXPECT_EQ(forces->Tris()->Count(), 0);
  EXPECT_EQ(forces->LinePieces()->Count(), 0);
  EXPECT_EQ(soil->PlotRecCount(), 0);

  for (auto& segment : Line->Segments()) segment->Compute();
  ASSERT_TRUE(Line->IsCalculated());
  // An invalidation of the line reaches both items.
  Line->Segments()[0]->Invalidate(TStructuralForcesSegmentInvalidationType::sfsitEvaluate);
  EXPECT_TRUE(forces->IsChanged());
  EXPECT_TRUE(soil->IsChanged());
  for (auto& segment : Line->Segments()) segment->Compute();
  int pairs = 0;
  for (auto& segment : Line->Segments())
    for (const TCrossSectionSoilElem* element : segment->CrossSection()->CrossSectionSoilElemList())
      pairs += std::max(0, element->NrPoints() - 1);
  ASSERT_GT(pairs, 0);
  forces->ClearPlotRecs();
  soil->ClearPlotRecs();
  forces->VisualizeData();
  soil->VisualizeData();
  // Compression along the whole pile: negative parts only, each a quad.
  EXPECT_EQ(forces->Tris()->Count(), 2 * pairs);
  for (const TColor color : TriColors(*forces->Tris())) EXPECT_EQ(color, Negative);
  EXPECT_EQ(soil->PlotRecCount(), pairs);
  const auto* pipe = dynamic_cast<const TPlotRecPipe*>(soil->PlotRecs()[0]);
  ASSERT_NE(pipe, nullptr);
  EXPECT_NEAR(pipe->StartPoint().X, 1.4, 1e-9);
}

TEST_F(PileDiagram, SoilLineShowsOnlyWithMaterials) {
  auto soil = TVisualizationItemCenterLineSoilLine::CreateFor(Manager.get(), &Colors, Line.get());
  Manager->FlagManager().AddGeometryFlag(geometry_flags::kMaterials);
  EXPECT_TRUE(soil->IsVisible());
  Manager->FlagManager().RemoveGeometryFlag(geometry_flags::kMaterials);
  EXPECT_FALSE(soil->IsVisible());
  soil->SetIsVisible(true);
  EXPECT_FALSE(soil->IsVisible());
  Manager->FlagManager().AddGeometryFlag(geometry_flags::kMaterials);
  soil->SetIsVisible(false);
  EXPECT_FALSE(soil->IsVisible());
}

}  // namespace cl_diagram_items_test
}  // namespace qvx
