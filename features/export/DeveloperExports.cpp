/*
 * Connects the developer menu to the exporters by filling its shared table of hooks with
 * functions, and empties the same hooks again on uninstall. Each hook creates its exporter for one
 * call and drops it afterwards, so nothing is kept between two exports. The hooks capture nothing
 * and work only on the view, model or project they are given.
 */
#include "features/export/DeveloperExports.h"

#include <array>

#include "features/export/CodeExporter.h"
#include "features/export/DensityDumpers.h"
#include "features/export/JSONExporter.h"
#include "features/export/PovRenderer.h"
#include "features/export/STLExporter.h"
#include "model/datamodel/MshGeometry.h"
#include "ui/views/DevelopMenuRules.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

void InstallDeveloperExports() {
  TDevelopMenuHooks& hooks = DevelopMenuHooks();
  // The view's plot data under copies of its settings and plot world, 800 × 600, on background colour 1.
  hooks.ExportPov = [](TVisualizationData& AView, const std::string& AFileName) {
    TVisualizationProject_Abstract* project = AView.ProjectManager();
    // Without a project or a plot world the export ends quietly and no file is written.
    if (!project || !AView.PlotWorld()) return;
    TPovRenderer pov(nullptr, &project->GetColorManager(), nullptr);
    auto settings = std::make_unique<TOpenGLRenderSettings>();
    // The view's own render settings come first; the project's are used when the view has no
    // renderer or its renderer has no settings.
    const TOpenGLRenderSettings* viewSettings = AView.Renderer() && AView.Renderer()->RenderSettings()
                                                    ? AView.Renderer()->RenderSettings()
                                                    : &project->GetRenderSettings();
    settings->Assign(viewSettings);
    pov.SetRenderSettings(std::move(settings));
    pov.SetPlotData(AView.PlotData());
    // A clone, because the drawing size is changed next and the view on screen must keep its own.
    // The renderer gets only the addresses of this world and of the output settings below, so both
    // must live until Render returns.
    std::unique_ptr<TPlotWorld> world = AView.PlotWorld()->Clone(nullptr);
    world->SetDrawingWidth(800);
    world->SetDrawingHeight(600);
    pov.SetPlotWorld(world.get());
    TPlotOutputSettings output;
    if (AView.PlotOutputSettings()) output.Assign(*AView.PlotOutputSettings());
    // Set after the Assign, which could otherwise replace it with the view's colour.
    output.SetBackgroundColorIndex(1);
    pov.SetPlotOutputSettings(&output);
    pov.SetFilename(AFileName);
    pov.Render();
  };
  hooks.CodeExport = [](TDataModel& AModel, const std::string& AFileName, const std::string& ATitle) {
    TCodeExporter().Export(AFileName, AModel, ATitle);
  };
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
    // The two kinds of model take different writers; AContourType is used for a 3D model only.
    if (model->Is3D()) {
      WriteModelValuesJson(*model, AContourType, AFileName);
      return;
    }
    const std::array<TContourType, 3> prepared{TContourType::ctUx, TContourType::ctdUx, TContourType::ctPUx};
    // Must run before Export, which relies on these results being prepared.
    AProject.PrepareResultData(prepared);
    TJSONExporter(AProject).Export(AFileName);
  };
}

// Has to match InstallDeveloperExports: a hook added there must be emptied here as well, or it
// stays callable after the uninstall.
void UninstallDeveloperExports() {
  TDevelopMenuHooks& hooks = DevelopMenuHooks();
  hooks.ExportStl = {};
  hooks.CodeExport = {};
  hooks.ExportPov = {};
  hooks.DumpRaw = {};
  hooks.DumpDf3 = {};
  hooks.ExportJson = {};
}

}  // namespace qvx
