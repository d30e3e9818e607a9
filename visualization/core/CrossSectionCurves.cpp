/*
 * Builds curve data for a list of steps by moving the project to each step in turn, preparing its
 * results and asking a callback for the segment groups, then going back to the step it started
 * from. It also copies a menu entry tree into plain values. One opener function is shared by the
 * whole program: it has to be installed before a request to open the curves view has an effect.
 */
#include "visualization/core/CrossSectionCurves.h"

#include <span>

#include "model/datamodel/MshGeometry.h"
#include "project/manager/ProjectManager.h"
#include "visualization/core/MenuEntry.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

void PrepareCsCurveResultData(TVisualizationProject_Abstract& AProject, const TDisplayManager&,
                              TContourType AContourType) {
  const TDataModel* model = AProject.GetDataModel();
  // Without a model the list of types cannot be asked for, so the calculated type is then prepared
  // like any other single type.
  if (AContourType == TContourType::ctCalcParameter && model) {
    const TContourTypeArray types = model->GetAllCalcContourTypes();
    AProject.PrepareResultData(std::span<const TContourType>(types.data(), types.size()));
    return;
  }
  AProject.PrepareResultData(std::span<const TContourType>(&AContourType, 1));
}

TCrossSectionCurveData CsCurveDataOverSteps(TVisualizationProject_Abstract& AProject, TDisplayManager& ADisplayManager,
                                            const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType,
                                            const TCsCurveGroupsOfStep& AGroupsOfStep) {
  TCrossSectionCurveData data;
  TProjectManager* manager = AProject.GetProjectManager();
  // Restores the step from a destructor, so it also happens when the callback throws. The
  // destructor swallows exceptions itself, because one leaving it would end the program.
  struct TStepRestorer {
    TProjectManager* Manager;
    std::int32_t Step;
    ~TStepRestorer() {
      if (!Manager || Manager->StepNr() == Step) return;
      try {
        Manager->SetStepNr(Step);
      } catch (...) {
        // A step that cannot be shown again leaves the project where it is.
      }
    }
  } restorer{manager, manager ? manager->StepNr() : 0};
  for (const std::int32_t step : AStepNumbers) {
    // Added before anything can fail, which keeps entries and step numbers aligned: for steps 3, 5
    // and 8 with 5 failing, the result has three entries and the middle one is empty.
    std::vector<TCrossSectionCurveSegmentGroup>& groups = data.emplace_back();
    if (manager && manager->SetStepNr(step) != TChangeStepErrorType::ceNone) continue;
    TDataModel* model = AProject.GetDataModel();
    if (!model) continue;
    PrepareCsCurveResultData(AProject, ADisplayManager, AContourType);
    groups = AGroupsOfStep(*model);
  }
  return data;
}

TCsCurvesResultMenu CsCurvesResultMenuOf(const TMenuEntry& AEntry) {
  TCsCurvesResultMenu menu;
  menu.Caption = AEntry.Caption();
  menu.ImageIndex = AEntry.ImageIndex();
  menu.Visible = AEntry.Visible();
  menu.Enabled = AEntry.Enabled();
  menu.Tag = AEntry.Tag();
  if (const TReportMenuData* data = AEntry.ReportData()) menu.ReportItem = data->ReportInformation;
  for (std::int32_t i = 0; i < AEntry.Count(); ++i) menu.Items.push_back(CsCurvesResultMenuOf(AEntry.Items(i)));
  return menu;
}

namespace cross_section_curves {
TCsCurvesOpener& Opener() {
  // A local static is built at the first call, so an opener can be installed even during the
  // static initialization of another source file.
  static TCsCurvesOpener opener;
  return opener;
}
}  // namespace cross_section_curves

void SetCsCurvesOpener(TCsCurvesOpener AOpener) { cross_section_curves::Opener() = std::move(AOpener); }

bool HasCsCurvesOpener() { return static_cast<bool>(cross_section_curves::Opener()); }

void OpenCsCurvesView(TProjectManager& AProject, TDisplayManager* ADisplayManager,
                      std::unique_ptr<TCsCurvesConnectionData> AConnection) {
  if (const TCsCurvesOpener& opener = cross_section_curves::Opener())
    opener(AProject, ADisplayManager, std::move(AConnection));
}

}  // namespace qvx
