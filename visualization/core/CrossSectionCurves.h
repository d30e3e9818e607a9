// What a structure view hands the curves of values along its structures: the
// points of one curve segment, the segments of the structures that lie in one
// plane, and the factory that makes them for a list of steps. The structure
// views fill them; the curve windows draw them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/QvxPoint.h"
#include "core/QvxVectorTypes.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDisplayManager;
class TVisualizationProject_Abstract;

// One point of a curve: where it lies, the angle and the distance along the
// curve there, and the value.
struct TCrossSectionCurvePoint {
  TQvxPointRec FPosition{0, 0, 0};
  double FAngle = 0;
  double FDistance = 0;
  double FValue = 0;
};

// The points of one structure's curve, in order.
using TCrossSectionCurveSegment = std::vector<TCrossSectionCurvePoint>;

// The segments of the structures of one plane (a x + b y + c z + d = 0).
class TCrossSectionCurveSegmentGroup {
public:
  explicit TCrossSectionCurveSegmentGroup(const TVector4d& APlane) : FPlane(APlane) {}
  TVector4d FPlane;
  std::vector<TCrossSectionCurveSegment> FSegments;
};

// Per step of the list, in its order, the segment groups of that step.
using TCrossSectionCurveData = std::vector<std::vector<TCrossSectionCurveSegmentGroup>>;
using TCrossSectionCurveDataFactory =
    std::function<TCrossSectionCurveData(TVisualizationProject_Abstract& AProject, TDisplayManager& ADisplayManager,
                                         const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType)>;

// What a curve window is connected to: the factory of its curves.
class TCsCurvesConnectionData {
public:
  explicit TCsCurvesConnectionData(TCrossSectionCurveDataFactory AFactory)
      : FCrossSectionCurveDataFactory(std::move(AFactory)) {}
  virtual ~TCsCurvesConnectionData() = default;
  const TCrossSectionCurveDataFactory& CrossSectionCurveDataFactory() const { return FCrossSectionCurveDataFactory; }
  // The result menus the curves window offers (their design captions), in order.
  const std::vector<std::string>& ResultMenus() const { return FResultMenus; }
  void AddResultMenu(std::string ACaption) { FResultMenus.push_back(std::move(ACaption)); }

private:
  TCrossSectionCurveDataFactory FCrossSectionCurveDataFactory;
  std::vector<std::string> FResultMenus;
};

// Loads the current step's result data of the contour type; for the
// calculated results, of every contour type the calculated results read.
void PrepareCsCurveResultData(TVisualizationProject_Abstract& AProject, const TDisplayManager& ADisplayManager,
                              TContourType AContourType);

}  // namespace qvx
