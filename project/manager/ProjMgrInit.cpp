#include "project/manager/ProjMgrInit.h"

#include "runtime/UnitGuard.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "project/manager/LoaderProjectStateReader.h"
#include "project/manager/NDMDataLoaders.h"
#include "project/manager/NDMFeatureDataLoaderRegistry.h"
#include "project/manager/TessikTools.h"

namespace qvx {

namespace projmgr_init {
UnitGuard guard;
}

void initializeProjMgr() {
  if (!projmgr_init::guard.Enter()) return;
  initializeResultFiles();
  // The status checkers below read phases and mesh through the project loaders.
  SetProjectStateReader(&TLoaderProjectStateReader::Instance());
  // The step data loader reaches the new kernel through these tools.
  TDataLoaderServices::SetTessikTools(std::make_shared<TTessikTools>());
  // The step data loader reads database meshes and step information through these.
  TDataLoaderServices::SetNDMDataLoaders(std::make_shared<TNDMDataLoaders>());
  // The phase loads of database projects pick their feature loaders here.
  RegisterNDMFeatureLoaderClasses();
}

void finalizeProjMgr() {
  if (!projmgr_init::guard.Leave()) return;
  TNDMFeatureDataLoaderRegistry::Clear();
  TDataLoaderServices::SetNDMDataLoaders(nullptr);
  TDataLoaderServices::SetTessikTools(nullptr);
  SetProjectStateReader(nullptr);
  finalizeResultFiles();
}

}  // namespace qvx
