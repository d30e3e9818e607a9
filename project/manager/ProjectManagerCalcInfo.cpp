// The calculation information and reached values of any step, loaded into a
// temporary data model so that the open one keeps its step.
#include <algorithm>
#include <memory>
#include <utility>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "project/CaseInsensitiveFiles.h"
#include "model/CalcInfo.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "loaders/resultfiles/CXXLoader.h"
#include "loaders/resultfiles/DataLoader.h"
#include "loaders/resultfiles/DataLoaderServices.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/DataForCurvesPreCalc.h"
#include "project/manager/ProjectManager.h"

namespace qvx {

namespace project_manager_calc_info {

TDataForCurvesPreCalcFactory& Factory() {
  static TDataForCurvesPreCalcFactory factory;
  return factory;
}

// The positions of a curve step's project data and the reached value each fills.
struct TReachedFromCurve {
  std::size_t Position;
  void (TReached::*Set)(double);
};
constexpr TReachedFromCurve ReachedFromCurve[] = {
    {2, &TReached::SetSumMTime},  {3, &TReached::SetSumMDynTime}, {5, &TReached::SetForceX},
    {6, &TReached::SetForceY},    {7, &TReached::SetForceZ},      {11, &TReached::SetSumMWeight},
    {15, &TReached::SetSumMArea}, {16, &TReached::SetSumMStage},  {17, &TReached::SetSumMSf},
    {19, &TReached::SetPPMax},    {25, &TReached::SetRelStiff},   {26, &TReached::SetGlobalError},
};

}  // namespace project_manager_calc_info

using namespace project_manager_calc_info;

TDataForCurvesPreCalcFactory SetDataForCurvesPreCalcFactory(TDataForCurvesPreCalcFactory AFactory) {
  return std::exchange(Factory(), std::move(AFactory));
}

std::unique_ptr<TDataForCurvesPreCalc> CreateDataForCurvesPreCalc(TProjectManager& AProjectManager,
                                                                  TDataModel& ADataModel,
                                                                  TOnCurvePointAdded AOnCurvePointAdded) {
  const TDataForCurvesPreCalcFactory& factory = Factory();
  return factory ? factory(AProjectManager, ADataModel, std::move(AOnCurvePointAdded)) : nullptr;
}

namespace project_manager_calc_info {

// A data model over the project's phases and storage units, of the open model's call type and dimension.
std::unique_ptr<TDataModel> TemporaryDataModel(TPhaseDataList* APhases, TProjectDir& AProjectDir,
                                               const TDataModel& AOpenModel) {
  auto model = std::make_unique<TDataModel>(APhases, AProjectDir.StorageSystemOfUnits(), nullptr);
  model->SetCallType(AOpenModel.CallType());
  model->SetIs3D(AOpenModel.Is3D());
  return model;
}

// Both results as copies of the temporary model's, in the open model's object manager.
void AssignFrom(const TDataModel& ATemporary, const TDataModel& AOpenModel, QvxPtr<TCalcInfo>& ACalcInfo,
                QvxPtr<TReached>& AReached) {
  TQvxObjectManager* manager = AOpenModel.Reached() ? AOpenModel.Reached()->ObjectManager() : nullptr;
  AReached = TReached::Create(manager);
  AReached->Assign(ATemporary.Reached());
  ACalcInfo = TCalcInfo::CreateWithReached(manager, AReached.get());
  ACalcInfo->Assign(ATemporary.CalcInfo());
  ACalcInfo->SetReached(AReached.get());
}

void NameResults(std::int32_t AStepNr, QvxPtr<TCalcInfo>& ACalcInfo, QvxPtr<TReached>& AReached) {
  if (AReached) AReached->SetName(Format("%s_%d", {AReached->GetObjectTypeName(TReached::StaticClassType()), AStepNr}));
  if (ACalcInfo)
    ACalcInfo->SetName(Format("%s_%d", {ACalcInfo->GetObjectTypeName(TCalcInfo::StaticClassType()), AStepNr}));
}

}  // namespace project_manager_calc_info

void TProjectManager::CreateCalculationInfoAndReachedNDM(std::int32_t AStepNr, std::int32_t APhaseNr,
                                                         QvxPtr<TCalcInfo>& ACalcInfo, QvxPtr<TReached>& AReached) {
  ACalcInfo.reset();
  AReached.reset();
  if (!FDataModel) throw Exception("No data model to read step information for");
  const std::unique_ptr<TDataModel> temporary = TemporaryDataModel(FPhaseList.get(), *FProjectDir, *FDataModel);
  const std::unique_ptr<TDataLoader> loader =
      TDataLoader::GetDataLoaderNDM(temporary.get(), FProjectDir.get(), GetDBFacade(), GetDisableLegacyStorage());
  // The step's information holds nothing of the materials: the project's are read once, by the open model.
  loader->SetReadsMaterials(false);
  // A step that cannot be read has no such data: what the temporary model holds of it then is partial, or the
  // values a model starts with, none of the step's.
  if (!loader->Load(AStepNr, APhaseNr)) return;
  AssignFrom(*temporary, *FDataModel, ACalcInfo, AReached);
  NameResults(AStepNr, ACalcInfo, AReached);
}

void TProjectManager::CreateCalculationInfoAndReached(std::int32_t AStepNr, std::int32_t APhaseNr,
                                                      QvxPtr<TCalcInfo>& ACalcInfo, QvxPtr<TReached>& AReached) {
  ACalcInfo.reset();
  AReached.reset();
  if (!FDataModel) throw Exception("No data model to read step information for");
  if (FileExistsIgnoringCase(FProjectDir->GetXXX(AStepNr))) {
    const std::unique_ptr<TDataModel> temporary = TemporaryDataModel(FPhaseList.get(), *FProjectDir, *FDataModel);
    const std::unique_ptr<TDataLoader> loader = TDataLoader::GetDataLoader(temporary.get(), FProjectDir.get());
    loader->SetReadsMaterials(false);
    // A step file that cannot be read gives nothing (see the database route), nor does the curve file stand in.
    if (!loader->Load(AStepNr, APhaseNr)) return;
    AssignFrom(*temporary, *FDataModel, ACalcInfo, AReached);
  }
  TPhaseData* phase = FPhaseList ? FPhaseList->GetPhaseDataOfStep(AStepNr) : nullptr;
  if (FDataModel->IsTessik()) {
    TPhaseData* current = FPhaseList ? FPhaseList->GetPhaseData(FDataModel->PhaseNr()) : nullptr;
    if (!phase || !current || phase->Name() != current->Name()) return;
    TQvxObjectManager* manager = FDataModel->Reached() ? FDataModel->Reached()->ObjectManager() : nullptr;
    AReached = TReached::Create(manager);
    ACalcInfo = TCalcInfo::CreateWithReached(FDataModel->CalcInfo() ? FDataModel->CalcInfo()->ObjectManager() : manager,
                                             AReached.get());
    ACalcInfo->SetUpdatedMesh(FDataModel->IsMPM() && !FDataModel->IsPreviewMode());
    TDataLoaderServices::TessikTools()->LoadCalculationInfoTessik(*FDataModel, FDataModel->StepNr(), *ACalcInfo,
                                                                  *AReached);
    return;
  }
  if (!AReached && phase && FileExistsIgnoringCase(FProjectDir->GetCNN(phase->PhaseNr()))) {
    std::unique_ptr<TDataForCurvesPreCalc> curves = CreateDataForCurvesPreCalc(*this, *FDataModel);
    if (curves) {
      TCXXLoader loader(FDataModel.get(), FProjectDir.get());
      const bool loaded = loader.LoadPhase(phase->PhaseNr(), AStepNr, phase->FirstStepNr(), *curves);
      // Entries count back from the end of the phase.
      const std::int64_t entry = std::int64_t{curves->NumSteps()} - (std::int64_t{phase->LastStepNr()} - AStepNr) - 1;
      const std::span<TStepData> steps = curves->Steps();
      // A load that ends at a step it cannot read (the loader has said which) read the steps before it alone: that
      // step and the ones after it have no reached values (nor has any, when it ended before the first step).
      if (!loaded) {
        const auto from = steps.begin() + std::min<std::ptrdiff_t>(AStepNr, std::ssize(steps));
        const auto failed =
            std::find_if(from, steps.end(), [](const TStepData& AStep) { return !AStep.Problem.empty(); });
        const std::int64_t firstUnread = failed == steps.end() ? -1 : failed - steps.begin();
        if (entry < 0 || entry >= firstUnread) {
          NameResults(AStepNr, ACalcInfo, AReached);
          return;
        }
      }
      if (entry < 0 || entry >= static_cast<std::int64_t>(steps.size()))
        throw ERangeError(Format("Curve step %d is outside the %d steps of the curve data",
                                 {entry, static_cast<std::int64_t>(steps.size())}));
      const TStepData& step = steps[static_cast<std::size_t>(entry)];
      TQvxObjectManager* manager = FDataModel->Reached() ? FDataModel->Reached()->ObjectManager() : nullptr;
      AReached = TReached::Create(manager);
      // The curve file holds some of the reached values: the others are none, not start values.
      AReached->SetAllNone();
      for (const TReachedFromCurve& value : ReachedFromCurve)
        (AReached.get()->*value.Set)(step.ProjectData[value.Position]);
    }
  }
  NameResults(AStepNr, ACalcInfo, AReached);
}

}  // namespace qvx
