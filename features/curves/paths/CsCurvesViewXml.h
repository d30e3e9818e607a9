// The stored form of a cross-section curves view: its display manager (a
// cross-section display manager of no cut) and "Steps" with one "Step" per
// step. The curves window's view data reads and writes itself through these;
// TCsCurvesStoredViewData holds the stored form alone, where no chart can be
// drawn (checks of stored views), under the same identifier 40.
//
//   std::vector<std::int32_t> steps;
//   LoadCsCurvesViewXml(root, display.get(), steps);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "visualization/core/VisualizationData.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TDisplayManager;

// A cross-section display manager of no cut for the project: a copy of ADisplayManager, or one of the
// catalogue's default display type when it is null; null without a project.
std::unique_ptr<TDisplayManager> CreateCsCurvesDisplayManager(TVisualizationProject_Abstract* AProject,
                                                              const TDisplayManager* ADisplayManager);
// The display manager (when there is one), then "Steps".
void SaveCsCurvesViewXml(pugi::xml_node& ARoot, const TDisplayManager* ADisplayManager,
                         const std::vector<std::int32_t>& ASteps);
// The display manager (when there is one), then the steps of every "Steps" element in order; a step that is
// no number reads 0.
void LoadCsCurvesViewXml(const pugi::xml_node& ARoot, TDisplayManager* ADisplayManager,
                         std::vector<std::int32_t>& ASteps);

class TCsCurvesStoredViewData : public TVisualizationDataBase {
public:
  static constexpr std::int32_t kViewDataIdentifier = 40;
  static constexpr const char* kClassName = "TCsCurvesStoredViewData";

  explicit TCsCurvesStoredViewData(TVisualizationProject_Abstract* AProject);
  ~TCsCurvesStoredViewData() override;
  std::string ClassName() const override { return kClassName; }

  bool GetIs3D() const override;
  void SaveToXML(pugi::xml_node& ARoot) const override;
  void LoadFromXML(const pugi::xml_node& ARoot) override;
  std::unique_ptr<TVisualizationDataBase> Clone() const override;

  TDisplayManager* DisplayManager() const { return FDisplayManager.get(); }
  const std::vector<std::int32_t>& StepList() const { return FStepList; }

private:
  std::unique_ptr<TDisplayManager> FDisplayManager;
  std::vector<std::int32_t> FStepList;
};

// Registers TCsCurvesStoredViewData under identifier 40 (for readers without the curves window); and back.
void RegisterCsCurvesStoredViewData();
void UnregisterCsCurvesStoredViewData();

}  // namespace qvx
