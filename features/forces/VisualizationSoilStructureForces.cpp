/*
 * Keeps the 2D scene's forces and soil-line items in step with the list of centre lines, on top of
 * the plain 2D model drawing. Events of the list and its lines arrive in private handlers, which
 * switch to the UI thread, change the items and invalidate the scene. FItemsPerCenterLine ties a
 * line to its items; the scene owns the items and the map only points at them, so both must change
 * together. The legend range and the optional sample points come from the list's segments, not
 * from the items.
 */
#include "features/forces/VisualizationSoilStructureForces.h"

#include "features/forces/CenterLineVisualization.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationItemCenterLineForces.h"
#include "features/forces/VisualizationItemCenterLineSoilLine.h"
#include "features/forces/VisualizationStructuralForces.h"
#include "features/sections/MeshCrossSection.h"
#include "runtime/Exceptions.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

TVisualizationSoilStructureForces::TVisualizationSoilStructureForces(
    TDisplayManagerSoilStructureForces* ADisplayManager, TVisualizationProject_Abstract* AProject,
    TStateManager* AVisibilityManager, TStructuralForcesCenterLines* ACenterLines)
    : TVisualizationModel2D(ADisplayManager, AProject, AVisibilityManager), FCenterLines(ACenterLines) {
  FCenterLines->StructuralForcesCLAdded().AddHandler({this, &TVisualizationSoilStructureForces::centerLineAdded});
  FCenterLines->StructuralForcesCLDeleted().AddHandler({this, &TVisualizationSoilStructureForces::centerLineDeleted});
  ADisplayManager->OnContourTypeChanged().AddHandler({this, &TVisualizationSoilStructureForces::SetContourType});
}

TVisualizationSoilStructureForces::~TVisualizationSoilStructureForces() = default;

TDisplayManagerSoilStructureForces& TVisualizationSoilStructureForces::SoilStructureForcesDisplayManager() const {
  auto* manager = dynamic_cast<TDisplayManagerSoilStructureForces*>(DisplayManager());
  if (!manager) throw EInvalidCast("Invalid class typecast");
  return *manager;
}

// The result is a reference, either into the map or to one shared empty vector for an unknown
// line. A reference into the map holds until the line is deleted; adding other lines does not move
// it.
const std::vector<TVisualizationItem*>& TVisualizationSoilStructureForces::ItemsOf(
    const TStructuralForcesCenterLine* ACenterLine) const {
  static const std::vector<TVisualizationItem*> none;
  const auto found = FItemsPerCenterLine.find(ACenterLine);
  return found == FItemsPerCenterLine.end() ? none : found->second;
}

template <class T>
bool TVisualizationSoilStructureForces::firstVisible() const {
  // The qualified call reads the item's own flag and passes over overrides. The soil line's
  // override also asks for the view's "Materials" flag, so a plain call would report a switched-on
  // soil line as off while materials are hidden.
  for (TVisualizationItem* item : const_cast<TVisualizationSoilStructureForces*>(this)->VisualizationItems())
    if (auto* typed = dynamic_cast<T*>(item)) return typed->TVisualizationItem::IsVisible();
  return true;
}

template <class T>
void TVisualizationSoilStructureForces::setVisible(bool AValue) {
  for (TVisualizationItem* item : VisualizationItems())
    if (dynamic_cast<T*>(item)) item->SetIsVisible(AValue);
  Invalidate({});
}

bool TVisualizationSoilStructureForces::ShowSoilLine() const {
  return firstVisible<TVisualizationItemCenterLineSoilLine>();
}
void TVisualizationSoilStructureForces::SetShowSoilLine(bool AValue) {
  setVisible<TVisualizationItemCenterLineSoilLine>(AValue);
}
bool TVisualizationSoilStructureForces::ShowForces() const {
  return firstVisible<TVisualizationItemCenterLineForces>();
}
void TVisualizationSoilStructureForces::SetShowForces(bool AValue) {
  setVisible<TVisualizationItemCenterLineForces>(AValue);
}

void TVisualizationSoilStructureForces::SetContourType(const TContourType& AContourType) {
  // The evaluator gets the new type before its segment is invalidated, so a reaction to the
  // invalidation already evaluates the new force.
  FCenterLines->WalkSegments([&](TStructuralForcesSegment& ASegment) {
    ASegment.SampleEvaluator().SetContourType(AContourType);
    ASegment.Invalidate(TStructuralForcesSegmentInvalidationType::sfsitEvaluate);
  });
}

void TVisualizationSoilStructureForces::CalcMinMax() {
  double low = 0, high = 0;
  // Without extremes no range is passed on, so the display manager keeps the one it had.
  if (!FCenterLines->CalcMinMax(low, high)) return;
  DisplayManager()->SetMinMaxValues(low, high, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
}

void TVisualizationSoilStructureForces::BuildScene() {
  TVisualizationModel2D::BuildScene();
  DrawCenterLineAxes(*FCenterLines, *this);
}

void TVisualizationSoilStructureForces::DrawSelection() {
  TVisualizationModel2D::DrawSelection();
  DrawSamplePoints();
}

void TVisualizationSoilStructureForces::DrawSamplePoints() {
  if (!FShowPrimarySamplePoints && !FShowSecondarySamplePoints) return;
  FCenterLines->WalkSegments([this](TStructuralForcesSegment& ASegment) {
    if (FShowPrimarySamplePoints && ASegment.CurrentCrossSection())
      DrawCrossSectionPoints(*ASegment.CurrentCrossSection());
    if (FShowSecondarySamplePoints)
      ASegment.ForEachSecondaryCrossSection(
          [this](const TCrossSectionSoilElemPoint&, TBaseCrossSection& ASection) { DrawCrossSectionPoints(ASection); });
  });
}

void TVisualizationSoilStructureForces::DrawCrossSectionPoints(const TBaseCrossSection& ACrossSection) {
  if (!PlotData() || !Project()) return;
  // Half the length of a tick, which grows with the model. With symbol size 0.5 and a mesh
  // diagonal of 100 it is 0.5 * 0.1 * 100 = 5; with a normal of length 1 the tick then reaches 5
  // to each side of the cut, 10 in all.
  const double tick = Project()->GetRenderSettings().SymbolSize() * 0.1 * GetDataModel().MeshDiag();
  const TQvxPointRec d = tick * ACrossSection.Normal();
  for (const TCrossSectionSoilElem* element : ACrossSection.CrossSectionSoilElemList()) {
    // An element with n points gives n - 1 connecting lines and n ticks: 3 points give 2 lines and
    // 3 ticks, a single point only its tick.
    for (int i = 0; i + 1 < element->NrPoints(); ++i)
      PlotData()->AddLine(element->GetPoint(i)->Coord(), element->GetPoint(i + 1)->Coord(), kSamplePointColor,
                          TPenStyle::psSolid, 1.0, TPlotRecLayer::layerGeo);
    for (int i = 0; i < element->NrPoints(); ++i) {
      const TQvxPointRec& p = element->GetPoint(i)->Coord();
      PlotData()->AddLine(p + d, p - d, kSamplePointColor, TPenStyle::psSolid, 1.0, TPlotRecLayer::layerGeo);
    }
  }
}

void TVisualizationSoilStructureForces::addCenterLineItem(TStructuralForcesCenterLine* ACenterLine,
                                                          std::unique_ptr<TVisualizationItem> AItem) {
  // try_emplace makes an empty entry for a line's first item and otherwise returns the existing
  // one. isNew thus marks the first item, so centerLineAdded must add the forces item before the
  // soil line.
  auto [entry, isNew] = FItemsPerCenterLine.try_emplace(ACenterLine);
  // The first item of a line (its diagram) takes the line's visibility; the soil line starts visible.
  if (isNew) AItem->SetIsVisible(ACenterLine->IsVisible());
  // The scene takes over the item; the raw pointer it returns goes into the map and is used until
  // centerLineDeleted removes the item.
  entry->second.push_back(AddVisualizationItem(std::move(AItem)));
}

void TVisualizationSoilStructureForces::centerLineAdded(TStructuralForcesCenterLine* const& ACenterLine) {
  ACenterLine->OnInvalidated().AddHandler({this, &TVisualizationSoilStructureForces::centerLineInvalidated});
  TColorManager* colors = Project() ? &Project()->GetColorManager() : nullptr;
  // The lambda captures by reference, which holds because RunOnUiThread waits until it has run.
  RunOnUiThread([&] {
    addCenterLineItem(ACenterLine,
                      TVisualizationItemCenterLineForces::CreateFor(DisplayManager(), colors, ACenterLine));
    addCenterLineItem(ACenterLine,
                      TVisualizationItemCenterLineSoilLine::CreateFor(DisplayManager(), colors, ACenterLine));
    Invalidate({TVisChangeModes::vcmAllChanged});
  });
}

void TVisualizationSoilStructureForces::centerLineDeleted(TStructuralForcesCenterLine* const& ACenterLine) {
  const auto found = FItemsPerCenterLine.find(ACenterLine);
  if (found == FItemsPerCenterLine.end()) return;
  RunOnUiThread([&] {
    // The items leave the scene before the entry is erased, because the loop reads the vector
    // inside that entry; erasing first would leave found->second dangling.
    for (TVisualizationItem* item : found->second) RemoveVisualizationItem(item);
    FItemsPerCenterLine.erase(found);
    Invalidate({TVisChangeModes::vcmAllChanged});
  });
}

void TVisualizationSoilStructureForces::centerLineInvalidated() {
  RunOnUiThread([this] {
    // The event does not say which line changed, so the visibility of every line is copied to its
    // items again.
    for (int i = 0; i < FCenterLines->Count(); ++i) {
      TStructuralForcesCenterLine* line = FCenterLines->Items(i);
      // A line that was in the list before the scene has no items to follow it.
      const auto found = FItemsPerCenterLine.find(line);
      if (found == FItemsPerCenterLine.end()) continue;
      for (TVisualizationItem* item : found->second) item->SetIsVisible(line->IsVisible());
    }
    Invalidate({TVisChangeModes::vcmAllChanged});
  });
}

}  // namespace qvx
