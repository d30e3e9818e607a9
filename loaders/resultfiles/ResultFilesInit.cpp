#include "loaders/resultfiles/ResultFilesInit.h"

#include "runtime/UnitGuard.h"
#include "core/HiddenSettings.h"
#include "model/datamodel/DataModelInit.h"
#include "projectdb/ProjectDBInit.h"
#include "project/ProjectDirClass.h"
#include "loaders/INPLoader.h"
#include "loaders/MshLoader.h"
#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/NDMResultData.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ProjectStatusChecker.h"
#include "loaders/resultfiles/ResultVariableRegistry.h"
#include "loaders/resultfiles/StructureForcesContourTypeRegistry.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "loaders/resultfiles/SF4Loader.h"
#include "loaders/resultfiles/UDSMParamFileReader.h"
#include "loaders/resultfiles/ZinLoader.h"
#include "loaders/resultfiles/ZmsLoader.h"

namespace qvx {

namespace result_files_init {
UnitGuard guard;
bool ndmResultDataRegistered = false;
}  // namespace result_files_init

void initializeResultFiles() {
  if (!result_files_init::guard.Enter()) return;
  initializeDataModel();
  initializeProjectDB();
  SetProjectDirClass(&TProjectDirClass::Instance());
  // The legacy input and mesh file loaders join the step data loader's table.
  TDataLoaderClasses::SetLoaderClass(dlfINP, LoaderClassOf<TINPLoader>("TINPLoader"));
  TDataLoaderClasses::SetLoaderClass(dlfMSH, LoaderClassOf<TMshLoader>("TMshLoader"));
  // The status checkers of the block files and of the project database.
  TProjectDir::SetProjectStatusCheckerClasses(&TProjectStatusChecker::Instance(),
                                              &TNDMProjectStatusChecker::Instance());
  // The 3D general, mesh and frame files.
  TDataLoaderClasses::SetLoaderClass(dlfZIN, LoaderClassOf<TZinLoader>("TZinLoader"));
  TDataLoaderClasses::SetLoaderClass(dlfZMS, LoaderClassOf<TZmsLoader>("TZmsLoader"));
  TDataLoaderClasses::SetLoaderClass(dlfFSD, LoaderClassOf<TFsdLoader>("TFsdLoader"));
  // The phase settings file and the parameter file of user-defined soil models.
  TDataLoaderClasses::SetLoaderClass(dlfSNN, LoaderClassOf<TSF4Loader>("TSF4Loader"));
  TDataLoaderClasses::SetUDSMParamFileReader([](const std::string& AFileName, TDataModel& ADataModel) {
    TUDSMParamFileReader().Execute(AFileName, ADataModel);
  });
  // The tables of results asked for without contour type (checked against the
  // mapping table by CheckMappedContourTypes once that is up).
  TResultVariableRegistry::RegisterVariables();
  TStructureForcesContourTypeRegistry::RegisterContourTypes();
  // With database loading on, structure and cluster results without contour type come from the database.
  result_files_init::ndmResultDataRegistered = GetHiddenSetting("ENABLE_NDM");
  if (result_files_init::ndmResultDataRegistered)
    TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&TNDMResultData::Instance());
  // The step-result loader of 3D projects.
  TDataLoaderClasses::SetResultLoaderClass(true, [](TDataModel* ADataModel, TProjectDir* AProjectDir) {
    return std::unique_ptr<TBaseResultLoader>(std::make_unique<TResult3DLoader>(ADataModel, AProjectDir));
  });
  // The step-result loader of 2D projects.
  TDataLoaderClasses::SetResultLoaderClass(false, [](TDataModel* ADataModel, TProjectDir* AProjectDir) {
    return std::unique_ptr<TBaseResultLoader>(std::make_unique<TResult2DLoader>(ADataModel, AProjectDir));
  });
}

void finalizeResultFiles() {
  if (!result_files_init::guard.Leave()) return;
  if (result_files_init::ndmResultDataRegistered)
    TResultProviderWithoutContourTypeRegistry::RemoveRegisteredProviders();
  result_files_init::ndmResultDataRegistered = false;
  TStructureForcesContourTypeRegistry::UnregisterContourTypes();
  TResultVariableRegistry::UnregisterVariables();
  TProjectDir::SetProjectStatusCheckerClasses(nullptr, nullptr);
  TDataLoaderClasses::SetLoaderClass(dlfINP, {});
  TDataLoaderClasses::SetLoaderClass(dlfMSH, {});
  TDataLoaderClasses::SetLoaderClass(dlfZIN, {});
  TDataLoaderClasses::SetLoaderClass(dlfZMS, {});
  TDataLoaderClasses::SetLoaderClass(dlfFSD, {});
  TDataLoaderClasses::SetLoaderClass(dlfSNN, {});
  TDataLoaderClasses::SetUDSMParamFileReader({});
  TDataLoaderClasses::SetResultLoaderClass(true, {});
  TDataLoaderClasses::SetResultLoaderClass(false, {});
  const IProjectDirClass* previous = SetProjectDirClass(nullptr);
  // Another class registered meanwhile stays.
  if (previous != &TProjectDirClass::Instance()) SetProjectDirClass(previous);
  finalizeProjectDB();
  finalizeDataModel();
}

}  // namespace qvx
