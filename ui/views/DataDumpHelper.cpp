/*
 * Gives a project a helper object through which the results of chosen contour types get loaded.
 * Installing registers a maker that builds the helper from the project's object manager and data
 * model; uninstalling puts back the maker it replaced, so the two calls belong in pairs.
 */
#include "ui/views/DataDumpHelper.h"

#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"

namespace qvx {

namespace data_dump_helper {

// Holds the replaced maker between install and uninstall. Being a function-local static, it is
// built on first use, so no start-up order matters.
TVistarHelperObjectMaker& PreviousMaker() {
  static TVistarHelperObjectMaker previous;
  return previous;
}

}  // namespace data_dump_helper

QvxPtr<TDataDumpHelper> TDataDumpHelper::Create(TQvxObjectManager* AObjectManager,
                                                TVistarProjectManager* AProjectManager, TDataModel* ADataModel) {
  QvxPtr<TDataDumpHelper> helper = MetaClassAccess::Downcast<TDataDumpHelper>(StaticClassType().Create(AObjectManager));
  helper->FProjectManager = AProjectManager;
  helper->FDataModel = ADataModel;
  return helper;
}

void TDataDumpHelper::PrepareResultData(std::span<const TContourType> AContourTypes) {
  if (FProjectManager) FProjectManager->PrepareResultData(AContourTypes);
}

void InstallDataDumpHelperMaker() {
  data_dump_helper::PreviousMaker() =
      SetVistarHelperObjectMaker(TVistarHelperObject::vhoDataDumpHelper, [](TVistarProjectManager& AProject) {
        QvxPtr<TDataDumpHelper> helper =
            TDataDumpHelper::Create(AProject.ObjectManager(), &AProject, AProject.DataModel());
        helper->SetName("DataDumpHelper");
        return QvxPtr<TQvxObject>(std::move(helper));
      });
}

void UninstallDataDumpHelperMaker() {
  SetVistarHelperObjectMaker(TVistarHelperObject::vhoDataDumpHelper, std::move(data_dump_helper::PreviousMaker()));
}

}  // namespace qvx
