#include "project/manager/ProjectLoader.h"

#include "runtime/Exceptions.h"
#include "model/PhaseDataList.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/VistarProjectInformation.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/PhaseLoader.h"
#include "project/manager/ProjectLoaderStrategy.h"
#include "project/manager/ProjectPreviews.h"

namespace qvx {

namespace project_loader {

bool IsConnected(TProjectDBFacade_Abstract* AFacade) {
  return AFacade && AFacade->GetDatabaseConnectionState() == TDBFacade::dbsConnected;
}

}  // namespace project_loader

using namespace project_loader;

// --- The base -------------------------------------------------------------------------------

TProjectLoader_Abstract::TProjectLoader_Abstract(const TProjectLoaderStrategyClass& AProjectLoaderStrategyClass)
    : FProjectLoaderStrategy(AProjectLoaderStrategyClass.Create()) {}

TProjectLoader_Abstract::~TProjectLoader_Abstract() = default;

bool TProjectLoader_Abstract::HasDynamics(const TPhaseDataList& APhaseList) const {
  return FProjectLoaderStrategy->HasDynamics(APhaseList);
}

bool TProjectLoader_Abstract::LoadPhases(TPhaseDataList& APhaseDataList) {
  const bool result = FPhaseLoader && FPhaseLoader->PopulatePhases(APhaseDataList);
  TPhaseDataListOperations operations(&APhaseDataList);
  operations.BuildParentReferences();
  // The calculation order of a branched phase tree, which the films follow.
  operations.CreateOrdering();
  return result;
}

void TProjectLoader_Abstract::SetPhaseLoader(std::unique_ptr<TPhaseLoader_Abstract> APhaseLoader) {
  FPhaseLoader = std::move(APhaseLoader);
}

bool TProjectLoader_Abstract::LoadVPIProject(const std::string& AFilename) {
  TVistarProjectInformation information;
  if (!LoadProjectInformationFile(AFilename, information)) return false;
  const TVPIProjectInformation& project = information.ProjectInformation();
  TProjectData data;
  data.Title = project.Title();
  data.Company = project.Company();
  data.Comment = project.Comment();
  data.AssociatedProjectID = project.AssociatedProjectID();
  data.DatabaseFileName = project.DatabaseFileName();
  data.UnitL = project.UnitLength();
  data.UnitF = project.UnitForce();
  data.UnitT = project.UnitTime();
  data.UnitTemp = project.UnitTemperature();
  data.UnitMass = project.UnitMass();
  data.UnitEnergy = project.UnitEnergy();
  data.UnitPower = project.UnitPower();
  FProjectData = data;
  return true;
}

// --- Over the files -------------------------------------------------------------------------

TProjectLoader_FileBased::TProjectLoader_FileBased(TProjectDir* AProjectDir,
                                                   const TProjectLoaderStrategyClass& AProjectLoaderStrategyClass)
    : TProjectLoader_Abstract(AProjectLoaderStrategyClass) {
  FProjectDir = AProjectDir;
  FPhaseLoader = std::make_unique<TPhaseLoader_FileBased>(AProjectDir);
}

std::unique_ptr<TProjectLoader_Abstract> TProjectLoader_FileBased::CreateProjectLoader(TProjectDir* AProjectDir) {
  if (!AProjectDir) return nullptr;
  const TProjectLoaderStrategyClass* strategy = ProjectLoaderStrategyClassFor(AProjectDir->ProjectType());
  if (!strategy) return nullptr;
  return std::make_unique<TProjectLoader_FileBased>(AProjectDir, *strategy);
}

bool TProjectLoader_FileBased::DoMeshDataExists() {
  return FProjectDir && FProjectDir->MeshExists(TProjectDir::Is2DProjectType(FProjectDir->ProjectType()));
}

bool TProjectLoader_FileBased::DoStepDataExists(std::int32_t AStepNr) {
  return FProjectDir && FProjectDir->StepDataExists(AStepNr);
}

bool TProjectLoader_FileBased::DoLoad() {
  if (!FProjectDir) return false;
  TCaseInsensitiveLookupScope lookups;
  return LoadVPIProject(FProjectDir->VPI()) || LoadVPIProject(FProjectDir->Project());
}

bool TProjectLoader_FileBased::DoLoadPreview() {
  FPreview.reset();
  if (!FProjectDir) return false;
  FPreview = LoadProjectPicture(*FProjectDir, ".geometry");
  return FPreview != nullptr;
}

// --- Over the project database ----------------------------------------------------------------

TProjectLoader_SQLiteBased::TProjectLoader_SQLiteBased(TProjectDir* AProjectDir,
                                                       TProjectDBFacade_Abstract* AProjectDBFacade,
                                                       const TProjectLoaderStrategyClass& AProjectLoaderStrategyClass)
    : TProjectLoader_Abstract(AProjectLoaderStrategyClass),
      FProjectDBFacade(AProjectDBFacade),
      FDatabaseProjectDir(AProjectDir) {
  FPhaseLoader = std::make_unique<TPhaseLoader_SQLite>(AProjectDBFacade);
}

std::unique_ptr<TProjectLoader_Abstract> TProjectLoader_SQLiteBased::CreateProjectLoader(
    TProjectDir* AProjectDir, TProjectDBFacade_Abstract* AProjectDBFacade) {
  if (!AProjectDir) return nullptr;
  const TProjectLoaderStrategyClass* strategy = ProjectLoaderStrategyClassFor(AProjectDir->ProjectType());
  if (!strategy) return nullptr;
  return std::make_unique<TProjectLoader_SQLiteBased>(AProjectDir, AProjectDBFacade, *strategy);
}

bool TProjectLoader_SQLiteBased::DoMeshDataExists() {
  if (!IsConnected(FProjectDBFacade)) return false;
  TFMOProject* project = FProjectDBFacade->GetProjectForStatusCheck();
  return project && FProjectDBFacade->MeshCount(project) > 0;
}

bool TProjectLoader_SQLiteBased::DoStepDataExists(std::int32_t AStepNr) {
  if (!IsConnected(FProjectDBFacade)) return false;
  TFMOProject* project = FProjectDBFacade->GetProjectForStatusCheck();
  if (!project) return false;
  for (TFMOPhase* phase : FProjectDBFacade->EnumeratePhasesOfProject(project))
    for (TFMOStep* step : FProjectDBFacade->EnumerateStepsOfPhase(phase))
      if (step->GlobalNumber() == AStepNr) return true;
  return false;
}

bool TProjectLoader_SQLiteBased::DoLoad() {
  if (!IsConnected(FProjectDBFacade) || !FProjectDBFacade->GetProject()) return false;
  TProjectData defaults;
  defaults.UnitL = "m";
  defaults.UnitF = "kN";
  defaults.UnitT = "s";
  defaults.UnitTemp = "K";
  defaults.UnitMass = "kg";
  defaults.UnitEnergy = "J";
  defaults.UnitPower = "W";
  defaults.Company = DefaultCompany;
  defaults.Comment = DefaultComment;
  defaults.AssociatedProjectID = DefaultAssociatedProjectID;
  FProjectData = defaults;
  if (FDatabaseProjectDir && LoadVPIProject(FDatabaseProjectDir->VPI())) {
    // The title (the project's description), the units and the database file
    // name come from the file; the database's own identification stays.
    FProjectData.Company = defaults.Company;
    FProjectData.Comment = defaults.Comment;
    FProjectData.AssociatedProjectID = defaults.AssociatedProjectID;
  }
  return true;
}

bool TProjectLoader_SQLiteBased::DoLoadPreview() {
  FPreview = std::make_unique<TDatabasePreviewGraphic>();
  return true;
}

}  // namespace qvx
