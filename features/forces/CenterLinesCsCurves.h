// Cross-section curves along the centre lines of a structural-forces view: the
// values over every cross section of every centre line, step by step. The
// connection data holds clones of the view's centre lines, so that later edits
// of the view leave an open curves window as it was.
//
//   TCenterLinesCsCurvesConnectionData data(view.CenterLines(), {"F&orces"});
//   auto groups = data.CrossSectionCurveDataFactory()(project, display, {3, 4, 5}, TContourType::ctN);
#pragma once

#include <span>
#include <string>
#include <vector>

#include <cstdint>
#include <memory>
#include "visualization/core/CrossSectionCurves.h"

namespace qvx {

class TStructuralForcesCenterLine;

// Per step of the list: the project goes to that step (the one it was at
// afterwards), the result data is prepared for the contour type, and every
// centre line gives one group anchored at its first segment's cross section
// (first corner point, normal): one point list per cut soil element of each
// segment's cross section, in segment order, each point in presentation units
// with its first value. A line without segments is skipped. A segment's
// evaluator that cannot give the contour type raises its error.
TCrossSectionCurveData CenterLinesCsCurveData(std::span<TStructuralForcesCenterLine* const> ACenterLines,
                                              TVisualizationProject_Abstract& AProject,
                                              TDisplayManager& ADisplayManager,
                                              const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType);

class TCenterLinesCsCurvesConnectionData : public TCsCurvesConnectionData {
public:
  // Clones of the lines, in order; the menus become the result menus.
  TCenterLinesCsCurvesConnectionData(std::span<TStructuralForcesCenterLine* const> ACenterLines,
                                     const std::vector<std::string>& AMenuItems);
  ~TCenterLinesCsCurvesConnectionData() override;
  // The clones the curves are made on.
  std::vector<TStructuralForcesCenterLine*> CenterLines() const;

private:
  struct TClones;
  TCenterLinesCsCurvesConnectionData(std::shared_ptr<TClones> AClones, const std::vector<std::string>& AMenuItems);
  std::shared_ptr<TClones> FCenterLines;
};

}  // namespace qvx
