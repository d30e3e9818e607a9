/*
 * Stores and restores the display settings and chosen steps of a cross-section curves view, and
 * registers a view data class that holds just these. Two free functions do the XML work and the
 * class delegates to them, so both sides share one format. The display manager exists only when
 * there is a project, and the code that uses it allows for its absence.
 */
#include "features/curves/paths/CsCurvesViewXml.h"

#include <pugixml.hpp>

#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/VisualizationDataManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

std::unique_ptr<TDisplayManager> CreateCsCurvesDisplayManager(TVisualizationProject_Abstract* AProject,
                                                              const TDisplayManager* ADisplayManager) {
  // Must come first, because the project is dereferenced in the next statement.
  if (!AProject) return nullptr;
  const TDisplayManProjectData data = TDisplayManager::FillDisplayManProjectData(*AProject, TCrossSectionType::cstNone);
  return TDisplayManager::Create<TDisplayManagerCrossSection>(nullptr, ADisplayManager, data, {});
}

void SaveCsCurvesViewXml(pugi::xml_node& ARoot, const TDisplayManager* ADisplayManager,
                         const std::vector<std::int32_t>& ASteps) {
  // The display manager writes straight into ARoot, beside "Steps", not into a child of its own.
  if (ADisplayManager) ADisplayManager->SaveToXML(ARoot);
  pugi::xml_node steps = ARoot.append_child("Steps");
  for (const std::int32_t step : ASteps) steps.append_child("Step").text().set(step);
}

void LoadCsCurvesViewXml(const pugi::xml_node& ARoot, TDisplayManager* ADisplayManager,
                         std::vector<std::int32_t>& ASteps) {
  if (ADisplayManager) ADisplayManager->LoadFromXML(ARoot);
  // Loading replaces the list; without this, steps would pile up over repeated loads.
  ASteps.clear();
  for (pugi::xml_node steps = ARoot.child("Steps"); steps; steps = steps.next_sibling("Steps"))
    for (pugi::xml_node step = steps.child("Step"); step; step = step.next_sibling("Step"))
      ASteps.push_back(step.text().as_int());
}

TCsCurvesStoredViewData::TCsCurvesStoredViewData(TVisualizationProject_Abstract* AProject)
    : TVisualizationDataBase(AProject), FDisplayManager(CreateCsCurvesDisplayManager(AProject, nullptr)) {}

// Defined here because the unique_ptr member needs the complete TDisplayManager to delete it, and
// the header only declares that class.
TCsCurvesStoredViewData::~TCsCurvesStoredViewData() = default;

bool TCsCurvesStoredViewData::GetIs3D() const { return ProjectManager() && ProjectManager()->GetIs3D(); }

void TCsCurvesStoredViewData::SaveToXML(pugi::xml_node& ARoot) const {
  SaveCsCurvesViewXml(ARoot, FDisplayManager.get(), FStepList);
}

void TCsCurvesStoredViewData::LoadFromXML(const pugi::xml_node& ARoot) {
  LoadCsCurvesViewXml(ARoot, FDisplayManager.get(), FStepList);
}

std::unique_ptr<TVisualizationDataBase> TCsCurvesStoredViewData::Clone() const {
  // The constructor has already built a default display manager for the same project; Assign then
  // overwrites its settings. Without a project both are null and only the steps are copied.
  auto clone = std::make_unique<TCsCurvesStoredViewData>(ProjectManager());
  if (clone->FDisplayManager && FDisplayManager) clone->FDisplayManager->Assign(*FDisplayManager);
  clone->FStepList = FStepList;
  return clone;
}

void RegisterCsCurvesStoredViewData() {
  TVisualizationDataManager::Register(
      TCsCurvesStoredViewData::kViewDataIdentifier, TCsCurvesStoredViewData::kClassName,
      [](TVisualizationProject_Abstract* AProject) {
        return std::unique_ptr<TVisualizationDataBase>(std::make_unique<TCsCurvesStoredViewData>(AProject));
      });
}

// Removal goes by class name, so it must be the name used for registration.
void UnregisterCsCurvesStoredViewData() { TVisualizationDataManager::Unregister(TCsCurvesStoredViewData::kClassName); }

}  // namespace qvx
