// The scene builder of line cuts through 3D models, over the box of 3 x 3 x 3
// cells (with a plate on its top and a beam down an edge) with linear fields:
// the plot types it draws, the width of its material pipes, the structures
// drawn in full only on request, and what an element hidden by the result
// filter leaves out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/sections/CrossSectionLine.h"
#include "features/sections/VisualizationCrossSection3DLine.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/ViewPlotFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace cross_section_line_3d_scene_test {

using namespace qvx::test;
using R = TQvxPointRec;
using enum TContourType;
using enum TPlotType;

// Fixture for one line cut at a time. Show makes the display, the section and the scene anew,
// flags and filters are then set on them, and Build fills the plot data that Records and
// RecordCount read. A flag or filter set before Show is lost with the objects it was set on.
class BoxLineView : public TViewFixtureBase {
public:
  BoxLineView()
      : TViewFixtureBase(
            [](TDataModel& AModel) {
              // Both structures are needed by the test that draws them in full on request.
              TBoxStructures structures;
              structures.Plate = true;
              structures.Beam = true;
              BuildBoxModel(AModel, CrossSectionBox, 1, structures);
            },
            TProjectType::ptQuelto3DComplete) {
    Model().InitializeXZDiagonal();
    Fields.Install(Results());
  }
  void Show(TContourType AType, bool AVector, TPlotType APlotType) {
    // The old scene goes first, since it was given the display and the section that are replaced
    // below.
    FScene.reset();
    FItem = MakeImageItem(904, "Shown", {AType}, AVector, TScaleGroup::sgUndefined);
    FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
        FItem.get(), nullptr, TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cst3DLine));
    FDisplay->SetPlotType(APlotType);
    // A finite line, but its ends are where it enters and leaves the box, so the cut still spans
    // the whole box.
    const TBoxLine& line = CrossSectionBoxLines[0];
    FSection = std::make_unique<TCrossSectionLine>(&Model(), 0, line.Entry, line.Exit, false, nullptr);
    FScene = std::make_unique<TOpen>(FDisplay.get(), &FProject, nullptr, *FSection);
    FScene->SetPlotData(&FPlotData);
    FScene->Initialize();
  }
  void Build() {
    // Without this a second Build would add to the records of the first, and comparing counts
    // between builds would prove nothing.
    ClearPlotData(FPlotData);
    FScene->BuildScene();
  }
  template <class T>
  std::vector<T*> Records(TPlotRecLayer ALayer) {
    return RecordsOfLayer<T>(FPlotData, ALayer);
  }
  // The records of every layer.
  std::size_t RecordCount() {
    // Summing over all layers spares a test from knowing which layer a drawing option writes to.
    std::size_t count = 0;
    for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
      count += FPlotData.GetPlotElementList(static_cast<TPlotRecLayer>(layer)).Count();
    return count;
  }
  TVisualizationCrossSection3DLine& Scene() { return *FScene; }
  TDisplayManagerModel& Display() { return *FDisplay; }
  TBaseCrossSection& Section() { return *FSection; }
  TAnalyticFields Fields;

private:
  // Makes BuildScene callable from the fixture; Scene() hands out the base type.
  struct TOpen : TVisualizationCrossSection3DLine {
    using TVisualizationCrossSection3DLine::TVisualizationCrossSection3DLine;
    using TVisualizationCrossSection3DLine::BuildScene;
  };
  // Declared in the order of dependence: members are destroyed in reverse, so the scene goes
  // before the section, display and item it was built on.
  std::unique_ptr<TReportInformation> FItem;
  std::unique_ptr<TDisplayManagerModel> FDisplay;
  std::unique_ptr<TBaseCrossSection> FSection;
  std::unique_ptr<TOpen> FScene;
};

int Triangles(BoxLineView& AView) {
  // Adds up the triangles within the records, as one record can hold several; no record gives 0.
  int count = 0;
  for (const TPlotRecTris* tris : AView.Records<TPlotRecTris>(TPlotRecLayer::layerGeo)) count += tris->Count();
  return count;
}

TEST(CrossSectionLine3DScene, DrawsThePlaneKindsOfDeformationAndDistribution) {
  BoxLineView view;
  struct TCase {
    TPlotType PlotType;
    bool Lines;      // the deformed line on layerMain
    bool Triangles;  // a filled diagram
  };
  const TCase cases[] = {{ptDeformationsPlane, true, false},
                         {ptDeformation, true, false},
                         {ptDistributionPlane, false, true},
                         {ptDistribution, false, true},
                         {ptShadings, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.PlotType));
    view.Show(ctSigxxE, false, c.PlotType);
    ASSERT_TRUE(view.Scene().HasCorrectData());
    view.Build();
    // Compares presence with the flag, so a line drawn where none belongs fails as well as a
    // missing one.
    EXPECT_EQ(!view.Records<TPlotRecLine>(TPlotRecLayer::layerMain).empty(), c.Lines);
    EXPECT_EQ(Triangles(view) > 0, c.Triangles);
  }
}

TEST(CrossSectionLine3DScene, MaterialPipesAreWiderThanThe2DLines) {
  BoxLineView view;
  view.Show(ctUtot, false, ptDistribution);
  SetGeometryFlag(view.Display(), geometry_flags::kMaterials, true);
  view.Build();
  int edges = 0;
  // An open chain of n points has n - 1 edges: entry, middle and exit give two pipes per element.
  for (const TCrossSectionSoilElem* polygon : view.Section().CrossSectionSoilElemList())
    edges += polygon->NrPoints() - 1;
  std::vector<TPlotRecPipe*> pipes = view.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures);
  ASSERT_EQ(static_cast<int>(pipes.size()), edges);
  // 3.75 is exact in binary, so plain equality works here.
  for (const TPlotRecPipe* pipe : pipes) EXPECT_EQ(pipe->LineWidth(), 3.75);
}

TEST(CrossSectionLine3DScene, DrawsTheWholeStructuresOnlyWhenAsked) {
  BoxLineView view;
  view.Show(ctUtot, false, ptShadings);
  // Off for both builds, so that only the structures flag can change the count.
  SetGeometryFlag(view.Display(), geometry_flags::kMaterials, false);
  SetGeometryFlag(view.Display(), cross_section_flags::kWholeStructuresInCrossSection, false);
  view.Build();
  const std::size_t without = view.RecordCount();
  SetGeometryFlag(view.Display(), cross_section_flags::kWholeStructuresInCrossSection, true);
  view.Build();
  EXPECT_GT(view.RecordCount(), without);
}

TEST(CrossSectionLine3DScene, AnElementHiddenByTheResultFilterKeepsItsDeformedLineAndPipes) {
  BoxLineView view;
  // Each call runs Show, so a filter added in one call does not reach the next and the order of
  // the calls doesn't matter.
  const auto count = [&](TPlotType APlotType, bool AHideFirst) {
    view.Show(ctSigxxE, false, APlotType);
    SetGeometryFlag(view.Display(), geometry_flags::kMaterials, true);
    const TSoilElem* first = view.Section().CrossSectionSoilElemList().Items(0)->SoilElem();
    if (AHideFirst)
      view.Scene().ResultFilter().AddSoilElemFilter([first](const TSoilElem& AElement) { return &AElement == first; });
    view.Build();
    // Index 0 holds arrows, 1 diagram triangles, 2 deformed lines and 3 material pipes.
    return std::array<std::size_t, 4>{view.Records<TPlotRecArrow>(TPlotRecLayer::layerMain).size(),
                                      static_cast<std::size_t>(Triangles(view)),
                                      view.Records<TPlotRecLine>(TPlotRecLayer::layerMain).size(),
                                      view.Records<TPlotRecPipe>(TPlotRecLayer::layerStructures).size()};
  };
  // Arrows and diagrams lose the element, the deformed line and the pipes keep it.
  EXPECT_LT(count(ptNodeArrows, true)[0], count(ptNodeArrows, false)[0]);
  EXPECT_LT(count(ptDistribution, true)[1], count(ptDistribution, false)[1]);
  // Two empty layers would be equal too; the first test shows that this plot type does draw lines.
  EXPECT_EQ(count(ptDeformation, true)[2], count(ptDeformation, false)[2]);
  EXPECT_EQ(count(ptDeformation, true)[3], count(ptDeformation, false)[3]);
}

}  // namespace cross_section_line_3d_scene_test
}  // namespace qvx
