// The curve data of the line structures a structure view shows: for each step
// of a list, the visible structures grouped by a common plane (see
// CreateSamePlaneGroups), one segment group per plane and in it one curve
// segment per structure, its points the structure's first node row at their
// positions (presentation units) with their values of the contour type.
//
//   TCsCurvesConnectionData connection(CreateCurveDataFactory(scene2D));
//   TCrossSectionCurveData data = connection.CrossSectionCurveDataFactory()(project, display, {3, 7}, ctUtot);
#pragma once

#include <functional>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/CrossSectionCurves.h"

namespace qvx {

class TStateManager;
class TStructure;
class TVisualizationStructures;
class TVisualizationStructures2D;

// Whether a structure takes no part in the curves of a contour type.
using TCurveStructureSkip = std::function<bool(const TStructure* AStructure, TContourType AContourType)>;

// The factory keeps AStructures and AVisibilityManager (both must outlive it)
// and reads them at each call; a null visibility manager shows everything.
// For each step the project's project manager changes to it first; a step it
// cannot change to gets no segment groups (rather than another step's values).
// Without a project manager the current step's results are taken for every step.
TCrossSectionCurveDataFactory CreateLinearStructuresCrossSectionCurveDataFactory(
    const std::vector<TStructure*>& AStructures, TStateManager* AVisibilityManager, TCurveStructureSkip ASkip = {});

// From the structures and the visibility manager of a 2D structure scene.
TCrossSectionCurveDataFactory CreateCurveDataFactory(const TVisualizationStructures2D& AScene);
// From those of a 3D structure scene, leaving out the embedded piles it does not show for the contour type.
TCrossSectionCurveDataFactory CreateCurveDataFactory(const TVisualizationStructures& AScene);

}  // namespace qvx
