/*
 * Gathers what the cutting of a centre line needs and hands it to the line, which makes the
 * segments. The soil filters come from the criterion or, without one, from the view's visible
 * elements; a plane and the end-points-only choice are derived next. The view is reinitialised
 * before the line's invalidation is told, so handlers run after the view has been renewed.
 */
#include "features/forces/CenterLineSegmentGenerator.h"

#include <memory>

#include "core/VectorGeometryDouble.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/ElementsFilters.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/StructuralForcesCrossSection.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/sections/CenterLine.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace center_line_segment_generator {

TVector3d ToVector(const TQvxPointRec& APoint) { return {APoint.X, APoint.Y, APoint.Z}; }

}  // namespace center_line_segment_generator

namespace clsg = center_line_segment_generator;

void TCenterLineSegmentGenerator::GenerateSegments(TStructuralForcesCenterLine& ALine, TCenterLine& ACenterLine,
                                                   TCenterLineCriteriaObject* ACriteria, TVisualizationData& AData) {
  // A line that has segments keeps them, and then neither the view nor the handlers are touched;
  // new segments need the old ones cleared first.
  if (!ALine.Segments().empty()) return;
  TVisualizationProject_Abstract* project = AData.ProjectManager();
  TDataModel* model = project ? project->GetDataModel() : nullptr;
  std::unique_ptr<TSoilElemFilter> primary, secondary;
  // The primary filter stays null without a criterion, whereas the secondary one is set on both
  // paths.
  if (ACriteria) {
    primary = ACriteria->CreateCenterLineFilter(ACenterLine);
    secondary = primary->Clone();
  } else {
    // The soil the view shows.
    auto visible = std::make_shared<TElementDictionary>();
    if (model)
      for (TSoilElem* element : model->SoilElementList())
        if (AData.VisibilityManager().Visibilities().GetState(element)) visible->AddOrSetValue(element);
    // The filter is given a shared pointer, so the dictionary can outlive this block.
    secondary = std::make_unique<TCriteriaSoilElemFilter>(std::shared_ptr<const TElementDictionary>(visible));
  }
  TOptional<TVector4d> plane;
  // A criterion's plane counts only when the view itself is a cross-section view; elsewhere the
  // plane stays unset, which also leaves end-points-only possible below.
  if (ACriteria && ACriteria->IsCrossSectionPlaneUsed() && ACriteria->CrossSection() &&
      dynamic_cast<TVisualizationDataStructuralForcesCrossSection*>(&AData)) {
    const TBaseCrossSection& section = *ACriteria->CrossSection();
    plane = PlaneFromNormalAndPoint(clsg::ToVector(section.StartPoint()), clsg::ToVector(section.Normal()));
  }
  const bool endPointsOnly = !plane.HasValue() && !(ACriteria && ACriteria->IsSymmetryConditionSet()) && model &&
                             model->Is3D() && ACenterLine.CenterLineType() == TCenterLineType::cltAutomatic;
  const bool smoothing = AData.DisplayManager() && AData.DisplayManager()->UseSmoothing();
  ALine.GenerateSegments(ACenterLine, project, smoothing, plane, primary.get(), secondary.get(), endPointsOnly);
  AData.ReInitialize();
  ALine.OnInvalidated().Notify();
}

void InstallCenterLineSegmentGenerator() {
  SetCenterLineSegmentGenerator(std::make_unique<TCenterLineSegmentGenerator>());
}

void UninstallCenterLineSegmentGenerator() { SetCenterLineSegmentGenerator(nullptr); }

}  // namespace qvx
