// The project's data dump helper: a command-visible object of every opened
// project through which commands and scripts have the result data of some
// contour types loaded before they read or dump values. It owns nothing.
//
//   helper->PrepareResultData({ctUx, ctUy});   // the project loads what those need
#pragma once

#include <span>

#include "objects/QvxBaseClasses.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TVistarProjectManager;

class TDataDumpHelper : public TQvxObject {
  QVX_METACLASS(TDataDumpHelper, TQvxObject)

public:
  static QvxPtr<TDataDumpHelper> Create(TQvxObjectManager* AObjectManager, TVistarProjectManager* AProjectManager,
                                        TDataModel* ADataModel);

  TVistarProjectManager* ProjectManager() const { return FProjectManager; }
  TDataModel* DataModel() const { return FDataModel; }
  // The project's PrepareResultData (under its lock); nothing without a project.
  void PrepareResultData(std::span<const TContourType> AContourTypes);

private:
  TVistarProjectManager* FProjectManager = nullptr;
  TDataModel* FDataModel = nullptr;
};

// The project's helper-object maker of the data dump helper (vhoDataDumpHelper), and back.
void InstallDataDumpHelperMaker();
void UninstallDataDumpHelperMaker();

}  // namespace qvx
