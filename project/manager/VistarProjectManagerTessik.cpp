// The viewer's project manager on the new kernel's route: mesh and step
// results through the kernel tools the step data loader uses.
#include "project/manager/VistarProjectManager.h"

#include <memory>
#include <string>

#include "model/datamodel/MshGeometry.h"
#include "project/CaseInsensitiveFiles.h"
#include "loaders/resultfiles/DataLoaderServices.h"
#include "loaders/resultfiles/ProjectDir.h"

namespace qvx {

// The file name doubles as the success flag: it is emptied first, so when no mesh can be
// constructed it stays empty, and ReloadTessikResults stops on that.
void TVistarProjectManager::ReloadTessikMesh(TCallType ACallType, std::int32_t APhaseNr) {
  FTessikMeshAndResultsFile.clear();
  const std::shared_ptr<ITessikTools> tools = TDataLoaderServices::TessikTools();
  const std::string phaseName = tools->TessikPhaseName(APhaseNr, *FProjectDir, *FDataModel);
  std::shared_ptr<IMesh> mesh;
  std::string fileName;
  if (!tools->ConstructTessikMeshInterface(*FProjectDir, ACallType, phaseName, mesh, fileName, FDataModel->Is3D()))
    return;
  FDataModel->SetTessikMesh(std::move(mesh));
  // Set only after the data model has taken the mesh, so a non-empty name implies a mesh was
  // handed over.
  FTessikMeshAndResultsFile = fileName;
}

void TVistarProjectManager::ReloadTessikResults(TModel*, std::int32_t APhase, std::int32_t AStep) {
  // Without an earlier successful ReloadTessikMesh the name is empty and step changes do nothing
  // here.
  if (FTessikMeshAndResultsFile.empty() || !FileExistsIgnoringCase(FTessikMeshAndResultsFile)) return;
  // Read once, before the mesh is replaced, so that mesh and results are requested with the same
  // call type.
  const TCallType callType = FDataModel->CallType();
  ReloadTessikMesh(callType, APhase);
  if (FTessikMeshAndResultsFile.empty()) return;
  const std::shared_ptr<ITessikTools> tools = TDataLoaderServices::TessikTools();
  const std::string phaseName = tools->TessikPhaseName(APhase, *FProjectDir, *FDataModel);
  std::shared_ptr<IResults> results;
  if (!tools->ConstructTessikResultsInterface(FTessikMeshAndResultsFile, phaseName, callType, AStep, results,
                                              FDataModel->Is3D()))
    return;
  // The results are stored and applied before the calculation info is loaded and the providers are
  // reinitialized; the data model's own processing comes last.
  FDataModel->ResultData()->SetTessikResults(results);
  tools->ApplyResultsToDataModel(results, *FDataModel);
  tools->LoadCalculationInfoTessik(*FDataModel, FDataModel->StepNr(), *FDataModel->CalcInfo(), *FDataModel->Reached());
  TDataLoaderServices::DataProviderRegistry()->ReInitialize();
  FDataModel->ProcessAfterResultsLoaded();
}

// Step comes before phase here but after it in ReloadTessikResults; both are std::int32_t, so the
// compiler accepts a swapped pair silently.
void TVistarProjectManager::HandleTessikStepChanged(TModel* AModel, std::int32_t AStep, std::int32_t APhase) {
  ReloadTessikResults(AModel, APhase, AStep);
}

}  // namespace qvx
