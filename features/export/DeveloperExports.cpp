#include "features/export/DeveloperExports.h"

#include <array>

#include "features/export/DensityDumpers.h"
#include "features/export/JSONExporter.h"
#include "features/export/STLExporter.h"
#include "model/datamodel/MshGeometry.h"
#include "ui/views/DevelopMenuRules.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

void InstallDeveloperExports() {
  TDevelopMenuHooks& hooks = DevelopMenuHooks();
  hooks.ExportStl = [](TDataModel& AModel, const std::string& AFileName) { TSTLExporter().Export(AModel, AFileName); };
  hooks.DumpRaw = [](TDataModel& AModel, const std::string& AFileName, TContourType AContourType) {
    TRawDumper(AModel).Execute(AFileName, AContourType);
  };
  hooks.DumpDf3 = [](TDataModel& AModel, const std::string& AFileName, TContourType AContourType) {
    TDF3Dumper(AModel).Execute(AFileName, AContourType);
  };
  // A 3D model: its nodes, elements and the view's result; a 2D model: its clusters and displacement bands,
  // their results prepared first.
  hooks.ExportJson = [](TVisualizationProject_Abstract& AProject, const std::string& AFileName,
                        TContourType AContourType) {
    TDataModel* model = AProject.GetDataModel();
    if (!model) return;
    if (model->Is3D()) {
      WriteModelValuesJson(*model, AContourType, AFileName);
      return;
    }
    const std::array<TContourType, 3> prepared{TContourType::ctUx, TContourType::ctdUx, TContourType::ctPUx};
    AProject.PrepareResultData(prepared);
    TJSONExporter(AProject).Export(AFileName);
  };
}

void UninstallDeveloperExports() {
  TDevelopMenuHooks& hooks = DevelopMenuHooks();
  hooks.ExportStl = {};
  hooks.DumpRaw = {};
  hooks.DumpDf3 = {};
  hooks.ExportJson = {};
}

}  // namespace qvx
