// What the user has selected, what the mouse is over and the curve points
// chosen for result curves, drawn over the scene with their labels. Selection
// records are rebuilt after a selection change, highlight records after an
// interaction change.
#include "visualization/core/VisualizationBase.h"

#include <algorithm>
#include <array>

#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "project/manager/SelectionManager.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/CurvePoints.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace {

namespace sdf = structure_drawing_flags;

// Element side codes of the picks.
constexpr int kNodeSide = 29;
constexpr int kStressPointSide = 30;
// Both ends belong to the range, so codes 3 and 12 are soil sides and 13 is not. The range shares
// no code with kStructureSides, 29 or 30, so a pick matches at most one branch in DrawHighlights.
constexpr int kFirstSoilSide = 3;
constexpr int kLastSoilSide = 12;
// The structure kinds that can be selected and highlighted (drains, wells,
// hinges and node fixities are not).
constexpr std::array<int, 16> kStructureSides{17, 19, 20, 21, 22, 24, 25, 26, 27, 28, 37, 40, 41, 42, 43, 46};

constexpr double kSelectedPipeWidth = 2.5;
constexpr double kSelectedNodeSize = 1.0;
constexpr double kSelectedStressPointSize = 0.8;

// A code missing from the list makes DrawHighlights skip the pick without any message, so a new
// selectable structure kind has to be added to the array.
bool IsStructureSide(int ASide) {
  return std::find(kStructureSides.begin(), kStructureSides.end(), ASide) != kStructureSides.end();
}

// Drops the label of a selection symbol when the view does not show labels.
void ApplySelectionLabels(TPlotRecSymbol* ASymbol, const TFlagManager& AFlags) {
  // A null symbol is accepted, so callers can pass on the result of an Add call untested. With the
  // flag set, the symbol keeps its script and text.
  if (!ASymbol || AFlags.IsGeometryFlagSet(sdf::kSelectionLabels)) return;
  ASymbol->SetScript({});
  ASymbol->SetText(false);
}

}  // namespace

// The plot data is tested here for all three passes, since the drawing helpers they end in use
// FPlotData without testing it. PrepareResultData runs before that test and before anything is
// drawn.
void TVisualizationBase::DrawSelection() {
  PrepareResultData();
  if (!FPlotData || !FProject || !FProject->GetSelectionManager()) return;
  DrawSelectedStructures();
  DrawCurvePointLabels();
  DrawCurvePointStressPointLabels();
}

void TVisualizationBase::DrawSelectedStructures() {
  const TSelectionManager* selection = FProject ? FProject->GetSelectionManager() : nullptr;
  if (!selection) return;
  const TColor color = FProject->GetColorManager().GetColor(clSelectedObjects);
  const T3DElemSideList& elements = selection->Elements();
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    TStructure* structure = elements.Items(i)->Structure();
    // Sides that resolve to no structure are skipped, as are structures the view does not show. A
    // structure can therefore be selected and still have no selection record.
    if (structure && CanShowStructure(structure))
      DrawSelectedStructure(structure, TPlotRecLayer::layerSelection, color);
  }
}

namespace {
// The curve-point entries of both lists that the node selection mode shows,
// with their captions, in order: the pre-calculation list, then the post-calculation list.
template <class TVisit>
void ForEachCurvePoint(const TSelectionManager& ASelection, const TCurvePoints_Abstract* APoints, TVisit AVisit) {
  if (!APoints) return;
  const TNodeSelectionMode mode = ASelection.NodeSelectionMode();
  // nsmPreCalc gives the first list alone, while both post-calculation modes give the two lists
  // together. In any other mode both flags are false and nothing is visited.
  const bool pre = mode == TNodeSelectionMode::nsmPreCalc || mode == TNodeSelectionMode::nsmPostCalc ||
                   mode == TNodeSelectionMode::nsmPostCalcStructures;
  const bool post = mode == TNodeSelectionMode::nsmPostCalc || mode == TNodeSelectionMode::nsmPostCalcStructures;
  auto walk = [&](const TNodeStressPointList* AList, TCurvePointOrigin AOrigin) {
    if (!AList) return;
    for (std::int32_t i = 0; i < AList->Count(); ++i) {
      const TNodeStressPoint& entry = *AList->GetNodeStresspoint(i);
      // The origin is part of the lookup, so an entry is matched against the curve points of its
      // own list. Entries without a curve point have no caption and are passed over.
      if (const TCurvePoint_Abstract* point = APoints->GetPoint(entry, AOrigin))
        AVisit(entry, GetCurvePointFormattedCaption(*point));
    }
  };
  if (pre) walk(ASelection.CurvePointsPreCalc(), TCurvePointOrigin::cpcoPreCalc);
  if (post) walk(ASelection.CurvePointsPostCalc(), TCurvePointOrigin::cpcoPostCalc);
}
}  // namespace

void TVisualizationBase::DrawCurvePointLabels() {
  const TSelectionManager* selection = FProject ? FProject->GetSelectionManager() : nullptr;
  if (!selection) return;
  const TColor color = FProject->GetColorManager().GetColor(clSelectedObjects);
  ForEachCurvePoint(
      *selection, FProject->GetCurvePoints(), [&](const TNodeStressPoint& AEntry, const std::string& ACaption) {
        // An entry holds either kind of point, so the discriminator has to be tested before
        // AsNode. Stress points are left to DrawCurvePointStressPointLabels, which walks the same
        // entries with the opposite filter.
        if (AEntry.Point().Discriminator() == TPointVariant::TDiscriminator::dNode)
          DrawNodeLabel(nullptr, AEntry.Point().AsNode(), ACaption, nullptr, TPlotRecLayer::layerSelection, color);
      });
}

void TVisualizationBase::DrawCurvePointStressPointLabels() {
  const TSelectionManager* selection = FProject ? FProject->GetSelectionManager() : nullptr;
  if (!selection) return;
  const TColor color = FProject->GetColorManager().GetColor(clSelectedObjects);
  ForEachCurvePoint(*selection, FProject->GetCurvePoints(),
                    [&](const TNodeStressPoint& AEntry, const std::string& ACaption) {
                      if (AEntry.Point().Discriminator() != TPointVariant::TDiscriminator::dStressPoint) return;
                      TStressPoint* stressPoint = AEntry.Point().AsStressPoint();
                      // The entry carries the stress point without its element, so the element is
                      // looked up here and handed on for the position calculation.
                      TSoilElem* soil = FDataModel->GetStressPointSoil(stressPoint, true);
                      DrawStressPointLabel(soil, stressPoint, ACaption, TPlotRecLayer::layerSelection, color);
                    });
}

// Uses the same drawing helpers as the selection but writes to layerInteraction with the highlight
// colour, which keeps the two sets of records apart. The side code of each pick decides how its
// element number is read.
void TVisualizationBase::DrawHighlights() {
  if (!FPlotData || !FProject || !FDataModel) return;
  const TSelectionManager* selection = FProject->GetSelectionManager();
  if (!selection) return;
  const TColor color = FProject->GetColorManager().GetColor(clHighLight);
  for (std::int32_t i = 0; i < selection->HighLightElementCount(); ++i) {
    const T3DElemSide& side = *selection->GetHighLightElement(i);
    const int code = static_cast<int>(Ord(side.Side()));
    if (code == kNodeSide) {
      // For a node pick Elem() is used as a key into the nodes, not as an element number. The
      // empty caption means the highlight brings no description of its own.
      const TNode node = FDataModel->Nodes().Get(side.Elem());
      if (node) DrawNodeLabel(nullptr, node, {}, nullptr, TPlotRecLayer::layerInteraction, color);
    } else if (code == kStressPointSide) {
      // Here Elem() identifies a stress point instead, and a failed lookup leaves the pick
      // undrawn.
      if (TStressPoint* stressPoint = FDataModel->GetStressPoint(side.Elem(), false))
        DrawStressPointLabel(nullptr, stressPoint, {}, TPlotRecLayer::layerInteraction, color);
    } else if (code >= kFirstSoilSide && code <= kLastSoilSide) {
      if (side.SoilElem()) DrawSelectedSoilElement(side.SoilElem(), TPlotRecLayer::layerInteraction, color);
    } else if (IsStructureSide(code)) {
      // The same visibility test as for selected structures applies, so a structure hidden in the
      // view does not light up.
      if (side.Structure() && CanShowStructure(side.Structure()))
        DrawSelectedStructure(side.Structure(), TPlotRecLayer::layerInteraction, color);
    }
  }
}

// AStructure must not be null, because its type is read at once. Both callers test the pointer
// first.
void TVisualizationBase::DrawSelectedStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) {
  if (PlaneStructureTypes.Contains(AStructure->StructureType())) DrawSelectedPlaneStructure(AStructure, ALayer, AColor);
  else DrawSelectedLineStructure(AStructure, ALayer, AColor);
}

void TVisualizationBase::DrawSelectedPlaneStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) {
  // Each face passed to the callback becomes one triangle. The corners are positioned through the
  // structure itself, not through a soil element.
  EnumerateFaces(*AStructure, true, [&](const TNode& A, const TNode& B, const TNode& C) {
    FPlotData->AddSelectedTriangle(GetStructureNodePosition(AStructure, A, true),
                                   GetStructureNodePosition(AStructure, B, true),
                                   GetStructureNodePosition(AStructure, C, true), false, true, ALayer, AColor);
  });
}

void TVisualizationBase::DrawSelectedLineStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) {
  const auto& nodes = AStructure->Nodes();
  // Consecutive nodes are joined, so n nodes give n - 1 pipes: three nodes give 0-1 and 1-2. With
  // no node or a single one the condition fails at once and nothing is drawn.
  for (std::int32_t i = 0; i + 1 < nodes.Count(); ++i)
    FPlotData->AddSelectedPipe(GetStructureNodePosition(AStructure, nodes.Items(i), true),
                               GetStructureNodePosition(AStructure, nodes.Items(i + 1), true), kSelectedPipeWidth,
                               ALayer, AColor);
}

// ASoilElem and ANormal may be null, as they are for curve points and highlights. The symbol is
// added first and stripped of its label afterwards, so the marker itself remains when labels are
// off.
void TVisualizationBase::DrawNodeLabel(TSoilElem* ASoilElem, const TNode& ANode, const std::string& ADescription,
                                       const TQvxPointRec* ANormal, TPlotRecLayer ALayer, TColor AColor) {
  const TQvxPointRec P = GetSoilNodePosition(ASoilElem, ANode, FDisplayManager->IsConnectivityPlot());
  ApplySelectionLabels(FPlotData->AddSelectedNode(P, ANode, kSelectedNodeSize, ADescription, ALayer, AColor, ANormal),
                       FDisplayManager->FlagManager());
}

void TVisualizationBase::DrawStressPointLabel(TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                              const std::string& ADescription, TPlotRecLayer ALayer, TColor AColor) {
  // The position function takes the stress point by reference, so the pointer has to be tested
  // before it is dereferenced.
  if (!AStressPoint) return;
  const TQvxPointRec P = GetSoilStressPointPosition(ASoilElem, *AStressPoint);
  ApplySelectionLabels(
      FPlotData->AddSelectedStressPoint(P, AStressPoint, kSelectedStressPointSize, ADescription, ALayer, AColor),
      FDisplayManager->FlagManager());
}

}  // namespace qvx
