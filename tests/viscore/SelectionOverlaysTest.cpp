// The overlays of what is selected, highlighted and chosen for curves: which
// curve-point lists each node selection mode shows, their captions, labels
// by flag, highlighted structures on both sides, and sides that draw nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/ContourFixtures.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/CurvePoints.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace selection_overlays_test {

using enum TStructureType;

// The using-declarations make DrawSelection and DrawHighlights public here, so a test can run one
// overlay at a time. Both overrides are empty and add no plot records themselves, which lets the
// tests compare a layer's content with exactly what the overlay calls should draw.
class TOverlayScene : public TVisualizationBase {
public:
  using TVisualizationBase::TVisualizationBase;
  using TVisualizationBase::DrawHighlights;
  using TVisualizationBase::DrawSelection;

protected:
  void DoInitialize() override {}
  void BuildScene() override {}
};

// Every entry has a point; its identification is the node or stress-point number.
class TFakeCurvePoints : public TCurvePoints_Abstract {
public:
  // Whether the point is a pre-calculation one is fixed when it is made, from the origin it was
  // first asked for.
  class TPoint : public TCurvePoint_Abstract {
  public:
    TPoint(std::string AId, bool APre) : FId(std::move(AId)), FPre(APre) {}
    std::string Identification() const override { return FId; }
    bool IsPreCalc() const override { return FPre; }

  private:
    std::string FId;
    bool FPre;
  };
  // The pair of entry address and origin is the key, so asking twice for the same entry gives the
  // same point, while the same entry under another origin gets its own. The map owns the points
  // and callers only borrow them. Node 1 asked for with cpcoPreCalc gives the identification "1"
  // and IsPreCalc true.
  TCurvePoint_Abstract* GetPoint(const TNodeStressPoint& AEntry, TCurvePointOrigin AOrigin) const override {
    // For a new key operator[] inserts a null pointer, which the test below then fills through the
    // reference. The map is mutable because this happens in a const method.
    auto& point = FPoints[{&AEntry, AOrigin}];
    if (!point)
      point =
          std::make_unique<TPoint>(std::to_string(AEntry.Point().GetID()), AOrigin == TCurvePointOrigin::cpcoPreCalc);
    return point.get();
  }

private:
  mutable std::map<std::pair<const TNodeStressPoint*, TCurvePointOrigin>, std::unique_ptr<TPoint>> FPoints;
};

struct Overlays {
  Overlays() {
    Model().FillStructureTypeList();
    Setting.Project().SetSelectionManager(&Selection);
    Setting.Project().SetCurvePoints(&CurvePoints);
    Scene.SetPlotData(&PlotData);
    Scene.Initialize();
    // One node in each list, with different numbers, so a label tells which list it came from: "1"
    // from Pre, "2" from Post.
    Pre.AddIfNotExists(TPointVariant(Model().Nodes().Get(1)));
    Post.AddIfNotExists(TPointVariant(Model().Nodes().Get(2)));
  }
  TDataModel& Model() { return *Setting.Project().GetDataModel(); }
  // Records that are not symbols are skipped, but a symbol without text still adds an empty
  // string, so the size of the result is the number of symbols drawn.
  std::vector<std::string> Labels(TPlotRecLayer ALayer) {
    std::vector<std::string> result;
    for (TPlotRec* record : PlotData.GetPlotElementList(ALayer))
      if (auto* symbol = dynamic_cast<TPlotRecSymbol*>(record)) result.push_back(symbol->Script());
    return result;
  }
  int Count(TPlotRecLayer ALayer) { return PlotData.GetPlotElementList(ALayer).Count(); }

  // Must stay the first member: the initialisers of Pre, Post and Selection call Model(), which
  // reads Setting. Selection likewise follows the two lists whose addresses it takes, and Scene is
  // destroyed before everything it was given.
  test::ContourSetting Setting;
  TNodeStressPointList Pre{&Model().Nodes(), &Model().StressPoints(), &Model().StructureList()};
  TNodeStressPointList Post{&Model().Nodes(), &Model().StressPoints(), &Model().StructureList()};
  TSelectionManager Selection{&Model(), nullptr, &Pre, &Post};
  TFakeCurvePoints CurvePoints;
  TPlotData PlotData;
  TOverlayScene Scene{&Setting.Display(), &Setting.Project(), nullptr};
};

// With nsmPreCalc only the list before the calculation shows; both later modes show that list
// first and then the other. The fake identifies node 1 as plain "1", so the " *" is added by the
// drawing code to mark a pre-calculation point.
TEST(SelectionOverlaysTest, NodeSelectionModeChoosesTheCurvePointLists) {
  struct Case {
    TNodeSelectionMode Mode;
    std::vector<std::string> Labels;
  };
  for (const Case& c : {Case{TNodeSelectionMode::nsmNone, {}}, Case{TNodeSelectionMode::nsmPreCalc, {"1 *"}},
                        Case{TNodeSelectionMode::nsmPostCalc, {"1 *", "2"}},
                        Case{TNodeSelectionMode::nsmPostCalcStructures, {"1 *", "2"}}}) {
    // A new fixture for each mode keeps the records of the previous case out of the selection
    // layer.
    Overlays overlays;
    overlays.Setting.Display().FlagManager().AddGeometryFlag(structure_drawing_flags::kSelectionLabels);
    overlays.Selection.SetNodeSelectionMode(c.Mode);
    overlays.Scene.DrawSelection();
    EXPECT_EQ(overlays.Labels(TPlotRecLayer::layerSelection), c.Labels) << Ord(c.Mode);
  }
}

TEST(SelectionOverlaysTest, WithoutSelectionLabelsTheSymbolsCarryNoText) {
  Overlays overlays;
  overlays.Setting.Display().FlagManager().RemoveGeometryFlag(structure_drawing_flags::kSelectionLabels);
  overlays.Selection.SetNodeSelectionMode(TNodeSelectionMode::nsmPostCalc);
  overlays.Scene.DrawSelection();
  // Two empty strings, not an empty list: nodes 1 and 2 still get their symbols and only the text
  // is dropped.
  EXPECT_EQ(overlays.Labels(TPlotRecLayer::layerSelection), (std::vector<std::string>{"", ""}));
}

TEST(SelectionOverlaysTest, WithoutSelectionManagerNothingIsDrawn) {
  Overlays overlays;
  // The constructor has already set a manager, so it is taken away again here; each draw method
  // below has to cope with the null by itself.
  overlays.Setting.Project().SetSelectionManager(nullptr);
  overlays.Scene.DrawCurvePointLabels();
  overlays.Scene.DrawCurvePointStressPointLabels();
  overlays.Scene.DrawSelectedStructures();
  EXPECT_EQ(overlays.Count(TPlotRecLayer::layerSelection), 0);
}

TEST(SelectionOverlaysTest, HighlightedDiscontinuityIsDrawnOnBothSides) {
  Overlays overlays;
  TStructure& disc = *overlays.Model().GetStructureTypeList(fsDiscontinuity3D).Items(0);
  // Only side 0 is highlighted, yet records for both sides are expected: a discontinuity of 4
  // faces would give 8.
  overlays.Selection.HighLightAddElement(T3DElemSide::CreateDummyStructuralElementSide(&disc, 0));
  overlays.Scene.DrawHighlights();
  EXPECT_EQ(overlays.Count(TPlotRecLayer::layerInteraction), 2 * disc.ShapeData()->GetNrFaces());
  for (TPlotRec* record : overlays.PlotData.GetPlotElementList(TPlotRecLayer::layerInteraction))
    EXPECT_EQ(record->Color(), overlays.Setting.Project().GetColorManager().GetColor(clHighLight));
}

TEST(SelectionOverlaysTest, HighlightedNodesAndStressPointsGetTheirSymbols) {
  Overlays overlays;
  overlays.Selection.HighLightAddElement(T3DElemSide::CreateDummyNode(overlays.Model().Nodes().Get(3)));
  TStressPoint* stressPoint = overlays.Model().StressPoints().Items(0);
  overlays.Selection.HighLightAddElement(T3DElemSide::CreateDummyStressPoint(*stressPoint));
  overlays.Scene.DrawHighlights();
  const auto layer = TPlotRecLayer::layerInteraction;
  // Stops the test here if a record is missing, because Items(0) and Items(1) are read next. The
  // node was highlighted first, so its symbol is expected first.
  ASSERT_EQ(overlays.Count(layer), 2);
  EXPECT_NE(dynamic_cast<TPlotRecSymbolNodeSelected*>(overlays.PlotData.GetPlotElementList(layer).Items(0)), nullptr);
  EXPECT_NE(dynamic_cast<TPlotRecSymbolStressPointSelected*>(overlays.PlotData.GetPlotElementList(layer).Items(1)),
            nullptr);
}

TEST(SelectionOverlaysTest, SelectedLineStructureIsPipedAndPlaneStructureTriangulated) {
  for (TStructureType type : {fsNodeToNodeAnchor, fsPlate}) {
    Overlays overlays;
    TStructure& structure = *overlays.Model().GetStructureTypeList(type).Items(0);
    // If the selection refused the structure, the counts below would be taken from a layer without
    // it, so the test ends here instead.
    ASSERT_TRUE(overlays.Selection.AddElement(T3DElemSide::CreateDummyStructuralElementSide(&structure, 0).get()));
    overlays.Scene.DrawSelection();
    int pipes = 0, tris = 0;
    for (TPlotRec* record : overlays.PlotData.GetPlotElementList(TPlotRecLayer::layerSelection)) {
      // Each comparison adds 1 for a matching record and 0 otherwise.
      pipes += dynamic_cast<TPlotRecPipeSelected*>(record) != nullptr;
      tris += dynamic_cast<TPlotRecTriangleSelected*>(record) != nullptr;
    }
    // A plate gives one triangle record per face. An anchor gives one pipe between each two
    // successive nodes, so 2 nodes make 1 pipe.
    if (type == fsPlate) EXPECT_EQ(tris, structure.ShapeData()->GetNrFaces());
    else EXPECT_EQ(pipes, structure.Nodes().Count() - 1);
  }
}

}  // namespace selection_overlays_test
}  // namespace qvx
