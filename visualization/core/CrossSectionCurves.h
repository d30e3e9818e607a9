// What a structure view hands the curves of values along its structures: the
// points of one curve segment, the segments of the structures that lie in one
// plane, and the factory that makes them for a list of steps. The structure
// views fill them; the curve windows draw them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "core/QuantityTypeDataModel.h"
#include "core/QvxPoint.h"
#include "core/QvxVectorTypes.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"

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

class TMenuEntry;
class TReportInformation;

// A result menu entry of the source view as a curves window copies it: its
// caption, image, visibility and whether it is enabled (an item of a result the project does not hold is shown
// grey), its report item (null for a heading or a plain
// entry, which carry their own tag) and its entries.
struct TCsCurvesResultMenu {
  std::string Caption;
  std::int32_t ImageIndex = -1;
  bool Visible = true;
  bool Enabled = true;
  std::int32_t Tag = 0;
  const TReportInformation* ReportItem = nullptr;  // not owned: the catalogue's
  std::vector<TCsCurvesResultMenu> Items;
};
// The entry and its entries, as they are now.
TCsCurvesResultMenu CsCurvesResultMenuOf(const TMenuEntry& AEntry);

// The quantity the source view gives a contour type's values in where that is not the contour type's own
// (qtdmUndefined: the contour type's).
using TCsCurvesValueQuantity = std::function<TQuantityType_DataModel(TContourType AContourType)>;

// What a curve window is connected to: the factory of its curves, and the
// source view's result menus (which choose the quantity of the curves).
class TCsCurvesConnectionData : public TObject {
public:
  std::string ClassName() const override { return "TCsCurvesConnectionData"; }
  explicit TCsCurvesConnectionData(TCrossSectionCurveDataFactory AFactory)
      : FCrossSectionCurveDataFactory(std::move(AFactory)) {}
  virtual ~TCsCurvesConnectionData() = default;
  const TCrossSectionCurveDataFactory& CrossSectionCurveDataFactory() const { return FCrossSectionCurveDataFactory; }
  std::vector<TCsCurvesResultMenu> ResultMenus;
  // The unit of the values as the source view gives it (a volume pile's shear forces are forces of its whole
  // section, as its view and table say, where the contour type's own is a force per width); unset: the
  // contour type's.
  TCsCurvesValueQuantity ValueQuantity;

private:
  TCrossSectionCurveDataFactory FCrossSectionCurveDataFactory;
};

// Loads the current step's result data of the contour type; for the
// calculated results, of every contour type the calculated results read.
void PrepareCsCurveResultData(TVisualizationProject_Abstract& AProject, const TDisplayManager& ADisplayManager,
                              TContourType AContourType);

// Per step of the list, in its order, the groups AGroupsOfStep makes of the
// model once the project shows that step and its result data are prepared; a
// step the project cannot show, or without a model, gets none. The project
// returns to the step it was at, also when a step fails.
class TDataModel;
using TCsCurveGroupsOfStep = std::function<std::vector<TCrossSectionCurveSegmentGroup>(TDataModel& AModel)>;
TCrossSectionCurveData CsCurveDataOverSteps(TVisualizationProject_Abstract& AProject, TDisplayManager& ADisplayManager,
                                            const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType,
                                            const TCsCurveGroupsOfStep& AGroupsOfStep);

// A source view's command for cross-section curves: the steps are asked for,
// then a curves view of the project opens over the source's display manager
// and the connection (which it keeps). The curves' user interface installs the
// opener; without one, or when no step is chosen, the connection goes and
// nothing opens. The source views know only this declaration.
class TProjectManager;
using TCsCurvesOpener = std::function<void(TProjectManager& AProject, TDisplayManager* ADisplayManager,
                                           std::unique_ptr<TCsCurvesConnectionData> AConnection)>;
void SetCsCurvesOpener(TCsCurvesOpener AOpener);
// Whether an opener is installed (a source view hides its command without one).
bool HasCsCurvesOpener();
void OpenCsCurvesView(TProjectManager& AProject, TDisplayManager* ADisplayManager,
                      std::unique_ptr<TCsCurvesConnectionData> AConnection);

}  // namespace qvx
