/*
 * Rebuilds the 3D scene's items from scratch after a change of the list or of one of its lines,
 * where the 2D scene keeps its items and only switches them. The list and line events end in
 * HandleInvalidation, which runs the rebuild on the UI thread. The import, the legend range and
 * the force type go through FCenterLineVisualization, which also supplies the list of lines.
 */
#include "features/forces/VisualizationStructuralForces.h"

#include "core/HiddenSettings.h"
#include "features/forces/DisplayManagerStructuralForces.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationItemCenterLineForces.h"
#include "features/forces/VisualizationItemCenterLineSoilLine.h"
#include "features/sections/MeshCrossSection.h"
#include "platform/os/Prompts.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// Null comes back for a null project as well as for a project whose manager is of another class.
TQvxObjectManager* ProjectObjectManager(TVisualizationProject_Abstract* AProject) {
  auto* manager = dynamic_cast<TVistarProjectManager*>(AProject ? AProject->GetProjectManager() : nullptr);
  return manager ? manager->ObjectManager() : nullptr;
}

void RunOnUiThread(const std::function<void()>& AProc) {
  if (IsPromptUiThread()) {
    AProc();
    return;
  }
  // On another thread RunPrompt carries the call over; the lambda returns 0 only to give the
  // prompt a result, which is dropped here.
  RunPrompt([&] {
    AProc();
    return 0;
  });
}

TVisualizationStructuralForces::TVisualizationStructuralForces(TDisplayManagerStructuralForces* ADisplayManager,
                                                               TVisualizationProject_Abstract* AProject,
                                                               TVisibilityManager* AVisibilityManager,
                                                               TStructuralForcesCenterLines* ACenterLines,
                                                               TQvxObjectManager* AObjectManager)
    : TVisualizationModel3D(ADisplayManager, AProject, AVisibilityManager) {
  ACenterLines->StructuralForcesCLAdded().AddHandler({this, &TVisualizationStructuralForces::centerLineAdded});
  ACenterLines->StructuralForcesCLDeleted().AddHandler({this, &TVisualizationStructuralForces::centerLineDeleted});
  FCenterLineVisualization = std::make_unique<TCenterLineVisualization>(
      ADisplayManager, AProject, AObjectManager ? AObjectManager : ProjectObjectManager(AProject), AVisibilityManager,
      ACenterLines);
  ADisplayManager->OnContourTypeChanged().AddHandler({this, &TVisualizationStructuralForces::contourTypeChanged});
  // Both the hidden setting and an installed opener are needed before secondary cuts are
  // inspected.
  if (GetHiddenSetting("VISTAR_STRUCTURAL_FORCES_INSPECT_SECONDARY_CROSS_SECTIONS"))
    if (const TOpenSceneCrossSectionView& open = DefaultCrossSectionViewOpener())
      FCenterLineVisualization->InspectSecondaryCrossSections(
          [&](const TCrossSectionPoints& ASource) { open(AProject, ADisplayManager, AVisibilityManager, ASource); });
}

TVisualizationStructuralForces::~TVisualizationStructuralForces() = default;

TDisplayManagerStructuralForces& TVisualizationStructuralForces::StructuralForcesDisplayManager() const {
  auto* manager = dynamic_cast<TDisplayManagerStructuralForces*>(DisplayManager());
  if (!manager) throw EInvalidCast("Invalid class typecast");
  return *manager;
}

int TVisualizationStructuralForces::ReadParametricDefinitions(TProjectFiler* AProjectFiler,
                                                              const TShowImportCenterLinesForm& AShowForm) {
  // The order matters: the imported lines must be in the list before they are calculated, and the
  // items are rebuilt last so that they are made for calculated lines. Both steps also run when
  // nothing was added.
  const int added = FCenterLineVisualization->ReadParametricDefinitions(AProjectFiler, AShowForm);
  CenterLines()->CalculateCenterlines();
  HandleInvalidation();
  return added;
}

void TVisualizationStructuralForces::HandleInvalidation() {
  RunOnUiThread([this] { rebuildItems(); });
}

void RebuildCenterLineItems(TVisualizationBase& AScene, TStructuralForcesCenterLines& ACenterLines) {
  // Both classes are cleared before any item is added, so repeated calls do not pile up
  // duplicates.
  RemoveVisualizationItemsOf<TVisualizationItemCenterLineSoilLine>(AScene);
  RemoveVisualizationItemsOf<TVisualizationItemCenterLineForces>(AScene);
  TColorManager* colors = AScene.Project() ? &AScene.Project()->GetColorManager() : nullptr;
  for (int i = 0; i < ACenterLines.Count(); ++i) {
    TStructuralForcesCenterLine* line = ACenterLines.Items(i);
    // A hidden line gets no items at all, so once shown again it appears only after another
    // rebuild.
    if (!line->IsVisible()) continue;
    AScene.AddVisualizationItem(TVisualizationItemCenterLineForces::CreateFor(AScene.DisplayManager(), colors, line));
    AScene.AddVisualizationItem(TVisualizationItemCenterLineSoilLine::CreateFor(AScene.DisplayManager(), colors, line));
  }
  AScene.Invalidate({TVisChangeModes::vcmAllChanged});
}

void TVisualizationStructuralForces::rebuildItems() { RebuildCenterLineItems(*this, *CenterLines()); }

void TVisualizationStructuralForces::CalcMinMax() {
  double low = 0, high = 0;
  // Without evaluated forces the display manager's present range stays.
  if (!FCenterLineVisualization->CalcMinMax(low, high)) return;
  DisplayManager()->SetMinMaxValues(low, high, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
}

void TVisualizationStructuralForces::BuildScene() {
  TVisualizationModel3D::BuildScene();
  DrawCenterLineAxes(*CenterLines(), *this);
}

void TVisualizationStructuralForces::centerLineAdded(TStructuralForcesCenterLine* const& ACenterLine) {
  ACenterLine->OnInvalidated().AddHandler({this, &TVisualizationStructuralForces::centerLineInvalidated});
  // The whole list is rebuilt, not only the new line, which keeps the items in list order.
  HandleInvalidation();
}

// The deleted line is not looked at; the rebuild goes by what the list holds.
void TVisualizationStructuralForces::centerLineDeleted(TStructuralForcesCenterLine* const&) { HandleInvalidation(); }

void TVisualizationStructuralForces::contourTypeChanged(const TContourType& AContourType) {
  FCenterLineVisualization->SetContourType(AContourType);
}

}  // namespace qvx
