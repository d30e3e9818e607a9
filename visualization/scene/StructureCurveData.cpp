/*
 * Turns a structure view's lines into curve data through a factory that does its work only when
 * called. For each step it changes the project, prepares the results, filters the structures,
 * groups them by plane and reads one value per node. The two scene overloads only supply the
 * structures, the visibility manager and, for one of them, a skip rule.
 */
#include "visualization/scene/StructureCurveData.h"

#include <utility>

#include "model/GenInfo.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "project/manager/ProjectManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SamePlaneGroups.h"
#include "visualization/scene/VisualizationStructures.h"
#include "visualization/scene/VisualizationStructures2D.h"

namespace qvx {

namespace structure_curve_data {

// Points follow the order of the structure's nodes, with null nodes left out, so a segment can
// hold fewer points than the structure has nodes. Without general info the position stays in the
// model's own coordinates.
TCrossSectionCurveSegment SegmentOf(TDataModel& AModel, TStructure& AStructure, TContourType AContourType,
                                    bool ASmoothed) {
  TCrossSectionCurveSegment segment;
  const TGenInfo* info = AModel.GenInfo();
  for (const TNode& node : AStructure.Nodes()) {
    if (!node) continue;
    TCrossSectionCurvePoint point;
    point.FPosition =
        info ? info->GetPresentationValueFor(node.Coord(), info->PresentationSystemOfUnits()) : node.Coord();
    point.FValue = AModel.GetStructureNodeContourTypeData(AContourType, &AStructure, node, ASmoothed, nullptr);
    segment.push_back(point);
  }
  return segment;
}

std::vector<TCrossSectionCurveSegmentGroup> GroupsOfStep(TDataModel& AModel,
                                                         const std::vector<TStructure*>& AStructures,
                                                         TStateManager* AVisibilityManager,
                                                         const TCurveStructureSkip& ASkip, TContourType AContourType,
                                                         bool ASmoothed) {
  // Filtering comes before grouping, so hidden or skipped structures neither propose planes nor
  // count towards the fullest one.
  std::vector<const TStructure*> shown;
  for (const TStructure* structure : AStructures) {
    if (!structure) continue;
    if (AVisibilityManager && !AVisibilityManager->Visibilities().GetState(structure)) continue;
    if (ASkip && ASkip(structure, AContourType)) continue;
    shown.push_back(structure);
  }
  std::vector<TCrossSectionCurveSegmentGroup> groups;
  for (const TLinesOnAPlane& plane : CreateSamePlaneGroups(shown)) {
    // The reference holds until the next emplace_back on groups, which happens only in the next
    // round.
    TCrossSectionCurveSegmentGroup& group = groups.emplace_back(plane.Plane);
    // The groups hand back the structures of AStructures, which the view may change.
    for (const TStructure* structure : plane.Lines)
      group.FSegments.push_back(SegmentOf(AModel, const_cast<TStructure&>(*structure), AContourType, ASmoothed));
  }
  return groups;
}

}  // namespace structure_curve_data

namespace scd = structure_curve_data;

TCrossSectionCurveDataFactory CreateLinearStructuresCrossSectionCurveDataFactory(
    const std::vector<TStructure*>& AStructures, TStateManager* AVisibilityManager, TCurveStructureSkip ASkip) {
  // The lambda captures this pointer, not a copy of the list, so structures added or removed later
  // show up in the next call.
  const std::vector<TStructure*>* structures = &AStructures;
  return [structures, AVisibilityManager, skip = std::move(ASkip)](
             TVisualizationProject_Abstract& AProject, TDisplayManager& ADisplayManager,
             const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType) {
    TCrossSectionCurveData data;
    const bool smoothed = ADisplayManager.SmoothingType() != TSmoothingType::stNoSmoothing;
    for (const std::int32_t step : AStepNumbers) {
      // The entry is added before anything can fail, which keeps data parallel to AStepNumbers.
      // For steps {3, 7} where 3 cannot be set, data[0] is empty and data[1] holds the groups of
      // step 7.
      std::vector<TCrossSectionCurveSegmentGroup>& groups = data.emplace_back();
      if (TProjectManager* manager = AProject.GetProjectManager())
        if (manager->SetStepNr(step) != TChangeStepErrorType::ceNone) continue;
      // Asked for anew in each round, after the step change, and not kept across steps.
      TDataModel* model = AProject.GetDataModel();
      if (!model) continue;
      // Must precede GroupsOfStep, which reads the node values of this contour type from the
      // model.
      PrepareCsCurveResultData(AProject, ADisplayManager, AContourType);
      groups = scd::GroupsOfStep(*model, *structures, AVisibilityManager, skip, AContourType, smoothed);
    }
    return data;
  };
}

TCrossSectionCurveDataFactory CreateCurveDataFactory(const TVisualizationStructures2D& AScene) {
  return CreateLinearStructuresCrossSectionCurveDataFactory(AScene.Structures(), AScene.VisibilityManager());
}

// The skip rule keeps a pointer to the scene and asks it at every call, so the scene itself must
// outlive the factory, not just its list and visibility manager.
TCrossSectionCurveDataFactory CreateCurveDataFactory(const TVisualizationStructures& AScene) {
  const TVisualizationStructures* scene = &AScene;
  return CreateLinearStructuresCrossSectionCurveDataFactory(
      AScene.Structures(), AScene.VisibilityManager(),
      [scene](const TStructure* AStructure, TContourType AContourType) {
        return scene->IsSkippedEmbeddedPile(AStructure, AContourType);
      });
}

}  // namespace qvx
