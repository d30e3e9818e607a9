#include "visualization/core/CrossSectionCurves.h"

#include <span>

#include "model/datamodel/MshGeometry.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

void PrepareCsCurveResultData(TVisualizationProject_Abstract& AProject, const TDisplayManager&,
                              TContourType AContourType) {
  const TDataModel* model = AProject.GetDataModel();
  if (AContourType == TContourType::ctCalcParameter && model) {
    const TContourTypeArray types = model->GetAllCalcContourTypes();
    AProject.PrepareResultData(std::span<const TContourType>(types.data(), types.size()));
    return;
  }
  AProject.PrepareResultData(std::span<const TContourType>(&AContourType, 1));
}

}  // namespace qvx
