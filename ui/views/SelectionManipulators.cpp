#include "ui/views/SelectionManipulators.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Poly.h"
#include "core/Translate.h"
#include "model/MaterialPoints.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "project/manager/SelectionManager.h"
#include "visualization/core/ManipulatorSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/rendering/Renderer.h"
#include "visualization/scene/VisualizationDataModel.h"
#include "visualization/scene/VisualizationDataStructures.h"
#include "visualization/scene/VisualizationStructures.h"

namespace qvx {

namespace selection_manipulators {

bool MiddleInverted() {
  const TManipulatorSettings* settings = ManipulatorSettings();
  return settings && settings->MiddleMouseInvertMan();
}

// A middle press navigates unless the middle button is inverted, where it picks as the left one.
bool PicksWith(TManMouseButton AButton) {
  return AButton == TManMouseButton::mmbLeft || (AButton == TManMouseButton::mmbMiddle && MiddleInverted());
}

std::string HintLines(std::initializer_list<const char*> ALines) {
  std::string text;
  for (const char* line : ALines) {
    if (!text.empty()) text += "\r\n";
    text += TranslateText(line);
  }
  return text;
}

// One update bracket of the view's visibility manager.
class TUpdateBracket {
public:
  explicit TUpdateBracket(TVisualizationData* AView) : FStates(AView ? &AView->VisibilityManager() : nullptr) {
    if (FStates) FStates->BeginUpdate();
  }
  ~TUpdateBracket() {
    if (FStates) FStates->EndUpdate(true);
  }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
  TStateManager* FStates;
};

TModel* EntityModelOf(TVisualizationData* AView) {
  if (!AView || !AView->ProjectManager()) return nullptr;
  return AView->ProjectManager()->GetModel();
}

TTriState VisibilityOf(TVisualizationData* AView, TEntity* AEntity) {
  if (!AEntity) return TTriState::sFalse;
  return AView->VisibilityManager().Visibilities().GetTriState(AEntity);
}

void Invalidate(TVisualizationData* AView, TVisChangeModes AMode) {
  if (AView && AView->Visualization()) AView->Visualization()->Invalidate({AMode});
}

// Where the scene draws the node of the element or structure (deformed or updated as the view shows it).
TQvxPointRec NodePosition(TVisualizationData* AView, const TNode& ANode, TSoilElem* AElement, TStructure* AStructure) {
  if (AView && AView->Visualization())
    return AView->Visualization()->DeformationHelper().GetNodePosition(ANode, false, AStructure, AElement);
  return ANode.Coord();
}

}  // namespace selection_manipulators

using namespace selection_manipulators;

// --- picking and conversions ---------------------------------------------------------------------

TPlotRec* PickModelRecord(TVisualizationData* AView, std::int32_t X, std::int32_t Y) {
  if (!AView || !AView->Renderer()) return nullptr;
  const std::unique_ptr<TPlotRecList> picked = AView->Renderer()->PlotRecsAt(X, Y, 1);
  return FindFirstModelPlotRec(picked.get());
}

TQvxPointRec ViewClientToWorld(TVisualizationData* AView, std::int32_t X, std::int32_t Y) {
  if (!AView || !AView->Renderer()) return {};
  return AView->Renderer()->ClientToWorld(X, Y);
}

TQvxPointRec ViewClientToWorldNoHit(TVisualizationData* AView, std::int32_t X, std::int32_t Y) {
  if (!AView) return {};
  if (auto* renderer = dynamic_cast<TRenderer*>(AView->Renderer())) return renderer->ClientToWorldNoHit(X, Y);
  return ViewClientToWorld(AView, X, Y);
}

void ViewWorldToClient(TVisualizationData* AView, const TQvxPointRec& APoint, std::int32_t& X, std::int32_t& Y) {
  X = Y = 0;
  if (auto* renderer = AView ? dynamic_cast<TRenderer*>(AView->Renderer()) : nullptr)
    renderer->WorldToClient(APoint, X, Y);
}

TModelComponentType RecordSideKind(const TPlotRec* ARecord) {
  return ARecord ? ARecord->GetSide() : TModelComponentType::esNone;
}

bool IsStructuralSideKind(TModelComponentType AKind) { return StructuralElementKinds.Contains(AKind); }

bool IsSoilSideKind(TModelComponentType AKind) {
  const auto code = static_cast<std::uint8_t>(AKind);
  return code >= 3 && code <= 12;
}

// --- nodes and stress points for curves ----------------------------------------------------------

TManipulatorNodeStressPointSelector::TManipulatorNodeStressPointSelector(TVisualizationData* AVisualizationData,
                                                                         TSelectionManager* ASelectionManager)
    : TManipulatorPanRotate(AVisualizationData), FSelectionManager(ASelectionManager) {}

std::string TManipulatorNodeStressPointSelector::GetHintDescription() const {
  return HintLines({"Select points for curves", "Click toggles selection of nodes and stress points"});
}

void TManipulatorNodeStressPointSelector::Activate() {
  TVisualizationData* view = VisualizationData();
  if (view) {
    if (!FVisibilitiesChecked) {
      TModel* model = EntityModelOf(view);
      FNodesVisible = model && VisibilityOf(view, model->NodesEntity()) != TTriState::sFalse;
      FStressPointsVisible = model && VisibilityOf(view, model->StressPointsEntity()) != TTriState::sFalse;
      FVisibilitiesChecked = true;
    }
    TUpdateBracket bracket(view);
    view->VisibilityManager().Visibilities().SetStateByClass<TNodeGroupEntity>(true);
    view->VisibilityManager().Visibilities().SetStateByClass<TStressPointGroupEntity>(true);
  }
  ManipulatorScreen().SetCursor(kNodeSelectorCursor);
}

void TManipulatorNodeStressPointSelector::DeActivate() {
  if (TVisualizationData* view = VisualizationData(); view && FVisibilitiesChecked) {
    TUpdateBracket bracket(view);
    if (!FNodesVisible) view->VisibilityManager().Visibilities().SetStateByClass<TNodeGroupEntity>(false);
    if (!FStressPointsVisible) view->VisibilityManager().Visibilities().SetStateByClass<TStressPointGroupEntity>(false);
  }
  FVisibilitiesChecked = false;
  TManipulatorUserIO::DeActivate();
}

bool TManipulatorNodeStressPointSelector::TogglePicked(TPlotRec* ARecord) {
  TPointVariant point;
  if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(ARecord)) {
    if (!node->Node()) return true;
    point = TPointVariant(node->Node());
  } else if (const auto* stress = dynamic_cast<const TPlotRecSymbolStressPoint*>(ARecord)) {
    if (!stress->StressPoint()) return true;
    point = TPointVariant(stress->StressPoint());
  } else if (const auto* material = dynamic_cast<const TPlotRecSymbol_MPMPoint*>(ARecord)) {
    if (material->MaterialPointID() == 0) return true;
    TMaterialPointWithCoordinateRec rec;
    const TQvxPoint& at = material->Position();
    rec.Initialize(material->MaterialPointID(), at.X(), at.Y(), at.Z());
    point = TPointVariant(rec);
  } else {
    return false;
  }
  if (!FSelectionManager) return true;
  TModelComponentSet components;
  if (const auto* structures = dynamic_cast<const TVisualizationDataStructures*>(VisualizationData()))
    components = structures->StructureTypes();
  FSelectionManager->TogglePoint(point, components, NoPreferredStructure, TSelectionAmount::saSelectMultiple);
  return true;
}

void TManipulatorNodeStressPointSelector::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X,
                                                    std::int32_t Y) {
  ManipulatorScreen().SetCursor(kNodeSelectorCursor);
  if (PicksWith(Button) && TogglePicked(PickModelRecord(VisualizationData(), X, Y))) return;
  TManipulatorPanRotate::MouseDown(Button, Shift, X, Y);
}

void TManipulatorNodeStressPointSelector::MouseUp(std::int32_t X, std::int32_t Y) {
  TManipulatorPanRotate::MouseUp(X, Y);
  Invalidate(VisualizationData(), TVisChangeModes::vcmSelectionChanged);
  ManipulatorScreen().SetCursor(kNodeSelectorCursor);
}

void TManipulatorNodeStressPointSelector::MouseDoubleClick(TManMouseButton, TShiftState, std::int32_t X,
                                                           std::int32_t Y) {
  if (OnCoordSelected) OnCoordSelected(ViewClientToWorld(VisualizationData(), X, Y));
}

// --- structural elements -------------------------------------------------------------------------

std::int32_t TManipulatorStructureSelection::GetImageIndex() const {
  return VisualizationData() && !VisualizationData()->Is3D() ? 17 : 8;
}

std::string TManipulatorStructureSelection::GetHintDescription() const {
  return HintLines({"Select structures", "Ctrl-Click toggles selection of the structure element",
                    "Shift-Click toggles selection of a small group, straight line or plane",
                    "Alt-Click toggles selection of a large group, everything connected",
                    "Ctrl-Shift-Click toggles selection of all structures of the same type",
                    "Escape clears the selection", "Enter shows the structure view of your selection"});
}

void TManipulatorStructureSelection::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X,
                                               std::int32_t Y) {
  TPlotRec* record = PicksWith(Button) ? PickModelRecord(VisualizationData(), X, Y) : nullptr;
  const TModelComponentType kind = RecordSideKind(record);
  const T3DElemSide* side = record ? record->ElemSide() : nullptr;
  if (!record || !side || !IsStructuralSideKind(kind) || !FSelectionManager) {
    TManipulatorPanRotate::MouseDown(Button, Shift, X, Y);
    return;
  }
  TStateManager* states = &VisualizationData()->VisibilityManager();
  TStructure* structure = side->Structure();
  const auto toggleGroup = [&](TStructureGroup* AGroup) {
    const TSelectionMode mode = SelectionModeFromIsSelected(FSelectionManager->IsElementSelected(side));
    FSelectionManager->SelectStructuralElementGroup(AGroup, states, mode);
  };
  using enum TShiftStateItem;
  if (Shift == TShiftState{ssShift, ssCtrl}) {
    FSelectionManager->RemoveAllElements();
    FSelectionManager->SelectStructuralElementAll(TModelComponentSet{kind}, states);
  } else if (Shift.Contains(ssShift)) {
    if (structure) toggleGroup(structure->SmallGroup());
  } else if (Shift.Contains(ssCtrl)) {
    if (FSelectionManager->IsElementSelected(side)) FSelectionManager->RemoveElement(side);
    else FSelectionManager->AddElement(side);
  } else if (Shift.Contains(ssAlt)) {
    if (structure) toggleGroup(structure->LargeGroup());
  } else {
    FSelectionManager->RemoveAllElements();
    if (structure)
      FSelectionManager->SelectStructuralElementGroup(structure->CurvedGroup(), states, TSelectionMode::smAddElement);
  }
}

// --- partial geometry ----------------------------------------------------------------------------

std::string TManipulatorPartialGeometry::GetHintDescription() const {
  return HintLines({"Toggle visibility", "Ctrl-Click hides the soil element or structural element",
                    "Shift-Click hides the cluster or small group of structural elements"});
}

void TManipulatorPartialGeometry::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  using enum TShiftStateItem;
  const bool modified = Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt);
  if (Button != TManMouseButton::mmbLeft || !modified) {
    FNavigating = true;
    TManipulatorPanRotate::MouseDown(Button, Shift, X, Y);
    return;
  }
  auto* model = dynamic_cast<TVisualizationDataModel*>(VisualizationData());
  if (!model) return;
  TPlotRec* record = PickModelRecord(model, X, Y);
  const TModelComponentType kind = RecordSideKind(record);
  const T3DElemSide* side = record ? record->ElemSide() : nullptr;
  if (side && IsSoilSideKind(kind) && side->SoilElem()) {
    TSoilElem* element = side->SoilElem();
    if (Shift == TShiftState{ssShift, ssCtrl}) model->DeleteSoilElementClusterGroup(element);
    else if (Shift.Contains(ssShift)) model->DeleteSoilElementCluster(element);
    else if (Shift == TShiftState{ssAlt, ssCtrl}) model->AddAdjacentSoilElement(element, kind);
    else if (Shift.Contains(ssCtrl)) model->DeleteSoilElement(element);
    else if (Shift.Contains(ssAlt)) model->DeleteSoilElementClusterException(element);
    DoFinished();
  } else if (side && IsStructuralSideKind(kind) && side->Structure()) {
    TStructure* structure = side->Structure();
    if (Shift == TShiftState{ssShift, ssCtrl} || Shift == TShiftState{ssAlt, ssCtrl}) {
      // nothing
    } else if (Shift.Contains(ssShift)) {
      model->DeleteStructureGroup(structure->CurvedGroup());
    } else if (Shift.Contains(ssCtrl)) {
      model->DeleteStructure(structure);
    }
    DoFinished();
  } else if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(record); node && node->Node()) {
    model->DeleteSoilElementExceptNode(node->Node().ID());
  }
}

void TManipulatorPartialGeometry::MouseUp(std::int32_t X, std::int32_t Y) {
  if (!FNavigating) return;
  FNavigating = false;
  TManipulatorPanRotate::MouseUp(X, Y);
}

// --- windows -------------------------------------------------------------------------------------

bool TWindowPlanes::IsInside(const TQvxPointRec& APoint) const {
  for (std::size_t i = 0; i < 4; ++i)
    if (!(TQvxPointRec::Dot(Normals[i], APoint) < Offsets[i])) return false;
  return true;
}

bool TWindowPlanes::SegmentCrosses(const TQvxPointRec& A, const TQvxPointRec& B) const {
  if ((B - A).Length() < 1e-5) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const double dA = TQvxPointRec::Dot(Normals[i], A) - Offsets[i];
    const double dB = TQvxPointRec::Dot(Normals[i], B) - Offsets[i];
    if ((dA < 0) == (dB < 0) || dA == dB) continue;
    const TQvxPointRec c = A + (std::abs(dA) / std::abs(dA - dB)) * (B - A);
    const std::size_t next = (i + 1) % 4;
    const std::size_t previous = (i + 3) % 4;
    if (TQvxPointRec::Dot(Normals[next], c) < Offsets[next] &&
        TQvxPointRec::Dot(Normals[previous], c) < Offsets[previous])
      return true;
  }
  return false;
}

TWindowPlanes MakeWindowPlanes(TVisualizationData* AView, const TRect& AWindow) {
  const std::int32_t corners[5][2] = {{AWindow.Left, AWindow.Top},
                                      {AWindow.Right, AWindow.Top},
                                      {AWindow.Right, AWindow.Bottom},
                                      {AWindow.Left, AWindow.Bottom},
                                      {AWindow.Left, AWindow.Top}};
  const bool is3D = AView && AView->Is3D();
  TWindowPlanes planes;
  for (std::size_t i = 0; i < 4; ++i) {
    const TQvxPointRec p = ViewClientToWorldNoHit(AView, corners[i][0], corners[i][1]);
    const TQvxPointRec q = ViewClientToWorldNoHit(AView, corners[i + 1][0], corners[i + 1][1]);
    const TQvxPointRec eye = is3D && AView->PlotWorld() ? AView->PlotWorld()->CamPosition() : p + TQvxPointRec{0, 0, 1};
    planes.Normals[i] = TQvxPointRec::TriNormal(p, q, eye);
    planes.Offsets[i] = TQvxPointRec::Dot(planes.Normals[i], p);
  }
  return planes;
}

void TManipulatorSelectRect::MouseMove(std::int32_t X, std::int32_t Y) {
  TManipulatorUserIO::MouseMove(X, Y);
  if (FMouseButton == TManMouseButton::mmbLeft) DoCameraChanged();
}

void TManipulatorSelectRect::Paint() {
  if (FMouseButton != TManMouseButton::mmbLeft) return;
  TVisualizationData* view = VisualizationData();
  if (!view || !view->PlotData()) return;
  const std::int32_t x0 = FStartMousePos.X, y0 = FStartMousePos.Y;
  const std::int32_t x1 = FPreviousMousePos.X, y1 = FPreviousMousePos.Y;
  const TQvxPointRec corners[4] = {ViewClientToWorldNoHit(view, x0, y0), ViewClientToWorldNoHit(view, x1, y0),
                                   ViewClientToWorldNoHit(view, x1, y1), ViewClientToWorldNoHit(view, x0, y1)};
  TPlotData& plotData = *view->PlotData();
  TPoly poly;
  for (const TQvxPointRec& corner : corners) poly.Add(corner);
  plotData.AddPolyLine(poly, FRectangleColor, TPenStyle::psSolid, TPlotRecLayer::layerInteraction);
  plotData.AddQuad(corners[0], corners[1], corners[2], corners[3], FRectangleColor, TPlotRecLayer::layerInteraction);
  TPlotRecLayerList& layer = plotData.GetPlotElementList(TPlotRecLayer::layerInteraction);
  for (std::int32_t i = 0; i < layer.Count(); ++i) {
    layer.Items(i)->SetIsDepthSensitive(false);
    layer.Items(i)->SetIsDepthLeading(false);
  }
}

void TManipulatorSelectRect::MouseUp(std::int32_t X, std::int32_t Y) {
  ManipulatorScreen().SetCursor(static_cast<std::int16_t>(DefaultCursor()));
  if (FMouseButton != TManMouseButton::mmbLeft) {
    TManipulatorUserIO::MouseUp(X, Y);
    return;
  }
  const TRect window{std::min(FStartMousePos.X, X), std::min(FStartMousePos.Y, Y), std::max(FStartMousePos.X, X),
                     std::max(FStartMousePos.Y, Y)};
  const bool usable = std::llabs(static_cast<std::int64_t>(window.Right) - window.Left) >= 2 &&
                      std::llabs(static_cast<std::int64_t>(window.Bottom) - window.Top) >= 2;
  const bool rightwards = FStartMousePos.X < FPreviousMousePos.X;
  if (usable) FPlanes = MakeWindowPlanes(VisualizationData(), window);
  ApplyWindow(usable, rightwards);
}

std::string TManipulatorSoilSelectRect::GetHintDescription() const {
  return HintLines({"Drag a window to disable the soil in the rectangle",
                    "Ctrl-Drag a window to disable the soil outside the rectangle"});
}

void TManipulatorSoilSelectRect::ApplyWindow(bool AUsable, bool ARightwards) {
  TVisualizationData* view = VisualizationData();
  TDataModel* data = view && view->ProjectManager() ? view->ProjectManager()->GetDataModel() : nullptr;
  if (AUsable && data) {
    const bool keepInside = CtrlAtPress();
    TStateAccessor& visible = view->VisibilityManager().Visibilities();
    std::vector<TSoilElem*> hide;
    std::vector<TQvxPointRec> points;
    for (TSoilElem* element : data->SoilElementList()) {
      if (!element || !element->IsActive() || !visible.GetState(element)) continue;
      points.clear();
      for (const TNode node : element->Nodes())
        if (node) points.push_back(NodePosition(view, node, element, nullptr));
      bool hidden = false;
      switch (Planes().Classify(points)) {
        case TWindowClass::wcInside: hidden = !keepInside; break;
        case TWindowClass::wcOutside: hidden = keepInside; break;
        case TWindowClass::wcCrossing: hidden = keepInside ? ARightwards : !ARightwards; break;
      }
      if (hidden) hide.push_back(element);
    }
    TUpdateBracket bracket(view);
    for (TSoilElem* element : hide) visible.SetState(element, false);
  }
  TManipulatorUserIO::MouseUp(FPreviousMousePos.X, FPreviousMousePos.Y);
  DoUpdate();
}

namespace selection_manipulators {

TStructureTypeChooser& Chooser() {
  static TStructureTypeChooser chooser;
  return chooser;
}

constexpr TStructureTypeSet kWindowStructureTypes{TStructureType::fsBeam,
                                                  TStructureType::fsPlate,
                                                  TStructureType::fsPlate2D,
                                                  TStructureType::fsInterface,
                                                  TStructureType::fsGeoGrid,
                                                  TStructureType::fsEmbeddedPile,
                                                  TStructureType::fsVolumePile,
                                                  TStructureType::fsFixedAnchor,
                                                  TStructureType::fsNodeToNodeAnchor,
                                                  TStructureType::fsAnchorGroutBody,
                                                  TStructureType::fsGeoGrid2D,
                                                  TStructureType::fsEmbeddedPileRow,
                                                  TStructureType::fsAddedMass,
                                                  TStructureType::fsDiscontinuity2D,
                                                  TStructureType::fsDiscontinuity3D,
                                                  TStructureType::fsCable2D,
                                                  TStructureType::fsCable3D};

}  // namespace selection_manipulators

TStructureTypeChooser SetStructureTypeChooser(TStructureTypeChooser AChooser) {
  std::swap(Chooser(), AChooser);
  return AChooser;
}

TStructureChoice ChooseStructureType(TStructureTypeSet ATypes) {
  if (Chooser()) return Chooser()(ATypes);
  TStructureChoice choice{TStructureChoiceAction::scSelect, TStructureType::fsNone};
  ATypes.ForEach([&](TStructureType AType) {
    if (choice.Type == TStructureType::fsNone) choice.Type = AType;
  });
  if (choice.Type == TStructureType::fsNone) choice.Action = TStructureChoiceAction::scCancel;
  return choice;
}

TStructureTypeSet SelectableStructureTypes(const TStructureList& AStructures) {
  // A click takes a 3D fixed-end anchor as well (a point, which no selection window catches).
  TStructureTypeSet selectable = kWindowStructureTypes;
  selectable.Include(TStructureType::fsPointSupport);
  TStructureTypeSet types;
  for (const TStructure* structure : AStructures)
    if (structure && selectable.Contains(structure->StructureType())) types.Include(structure->StructureType());
  return types;
}

std::string TManipulatorStructureSelectRect::GetHintDescription() const {
  return HintLines({"Drag a window to select structures"});
}

void TManipulatorStructureSelectRect::ApplyWindow(bool AUsable, bool ARightwards) {
  TVisualizationData* view = VisualizationData();
  TVisualizationProject_Abstract* project = view ? view->ProjectManager() : nullptr;
  TDataModel* data = project ? project->GetDataModel() : nullptr;
  TSelectionManager* selection = project ? project->GetSelectionManager() : nullptr;
  if (AUsable && data && selection) {
    const bool crossingMode = !ARightwards;
    T3DElemSideList taken;
    std::vector<TQvxPointRec> points;
    const TStructureList& structures = data->StructureList();
    for (std::int32_t index = 0; index < structures.Count(); ++index) {
      TStructure* structure = structures.Items(index);
      if (!structure || !kWindowStructureTypes.Contains(structure->StructureType())) continue;
      points.clear();
      for (const TNode node : structure->Nodes())
        if (node) points.push_back(NodePosition(view, node, nullptr, structure));
      TWindowClass where = Planes().Classify(points);
      if (where == TWindowClass::wcOutside && crossingMode && points.size() > 1) {
        const bool closed = points.size() > 2 && !LineStructureTypes.Contains(structure->StructureType());
        const std::size_t edges = closed ? points.size() : points.size() - 1;
        for (std::size_t e = 0; e < edges; ++e)
          if (Planes().SegmentCrosses(points[e], points[(e + 1) % points.size()])) {
            where = TWindowClass::wcCrossing;
            break;
          }
      }
      if (where == TWindowClass::wcInside || (where == TWindowClass::wcCrossing && crossingMode))
        taken.Add(T3DElemSide::CreateDummyStructuralElementSide(structure, index));
    }
    const TModelComponentSet already = selection->GetSelectedElementTypes();
    std::vector<const T3DElemSide*> keep;
    if (!already.Empty()) {
      for (std::int32_t i = 0; i < taken.Count(); ++i)
        if (selection->IsSelectedElementsType(taken.Items(i)->Side())) keep.push_back(taken.Items(i));
    } else {
      TStructureTypeSet types;
      for (std::int32_t i = 0; i < taken.Count(); ++i)
        if (TStructure* s = taken.Items(i)->Structure(); s && s->StructureType() != TStructureType::fsNone)
          types.Include(s->StructureType());
      TStructureType only = TStructureType::fsNone;
      bool all = true;
      if (types.Count() >= 2) {
        TStructureChoice choice{TStructureChoiceAction::scSelect, TStructureType::fsNone};
        if (Chooser()) choice = Chooser()(types);
        else
          types.ForEach([&](TStructureType t) {
            if (choice.Type == TStructureType::fsNone) choice.Type = t;
          });
        all = false;
        FNewView = choice.Action == TStructureChoiceAction::scView;
        if (choice.Action != TStructureChoiceAction::scCancel) only = choice.Type;
      }
      for (std::int32_t i = 0; i < taken.Count(); ++i) {
        TStructure* s = taken.Items(i)->Structure();
        if (all || (s && only != TStructureType::fsNone && s->StructureType() == only)) keep.push_back(taken.Items(i));
      }
    }
    T3DElemSideList chosen;
    for (const T3DElemSide* side : keep) chosen.Add(std::make_unique<T3DElemSide>(*side));
    if (chosen.Count() > 0) selection->AddElements(&chosen, &view->VisibilityManager());
    if (FNewView) DoSelection();
  }
  TManipulatorUserIO::MouseUp(FPreviousMousePos.X, FPreviousMousePos.Y);
  Invalidate(view, TVisChangeModes::vcmInteractionChanged);
  DoFinished();
}

}  // namespace qvx
