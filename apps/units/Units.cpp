#include "apps/units/Units.h"

#include <cstdint>
#include <memory>

#include "commands/CommandsInit.h"
#include "features/export/OANewDataModel.h"
#include "features/analysis/AnalysisInit.h"
#include "features/reports/ReportCatalogue.h"
#include "features/reports/ReportConsistency.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "loaders/resultfiles/StructureForcesContourTypeRegistry.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/structural/StructuralGroupsInit.h"
#include "model/CalcModelInit.h"
#include "model/datamodel/DataModelInit.h"
#include "objects/ObjectsInit.h"
#include "project/manager/ProjMgrInit.h"
#include "projectdb/ProjectDBInit.h"
#include "results/ResultsInit.h"
#include "results/varmapping/VarMappingInit.h"
#include "scripting/ScriptingInit.h"
#include "ui/commandline/CommandLineInit.h"
#include "ui/commandline/qt/CommandLineQtInit.h"
#include "ui/explorer/ControllersInit.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/VisCoreInit.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/RenderInit.h"
#include "visualization/scene/SceneInit.h"

namespace qvx {

// Each target's initialize function starts the targets below it first, so the
// highest ones of each branch are enough; they run in layer order.
void initializeUnits() {
  initializeObjects();
  initializeCalcModel();
  initializeDataModel();
  initializeProjectDB();
  initializeResultFiles();
  initializeProjMgr();
  initializeVarMapping();
  initializeResults();
  // Every structure-force contour type must be in the mapping table: a gap stops the start. Its
  // message names the contour type, whose names the results declare.
  TStructureForcesContourTypeRegistry::CheckMappedContourTypes();
  initializeVisCore();
  // Texts are rasterised by the Qt side of the visualization core; the renderer draws them.
  initializeVisCoreQt();
  // The plots of the views and the model view's kind.
  initializeScene();
  initializeRender();
  initializeCommands();
  // The command line: its editor classes (the standard controls, then Scintilla).
  initializeCommandLine();
  initializeCommandLineQt();
  initializeClassicMaterials();
  // The material model framework: its registries and, unless the legacy materials are switched on, its client.
  initializeMaterialFramework();
  // Every root and parameter group of soils and structures (none with the legacy materials).
  initializeStructuralGroups();
  // Structural materials read from material files take the colour manager's default colours.
  auto defaults = std::make_shared<TColorManager>();
  defaults->SetDefaultColors();
  SetDefaultMaterialColorLookup([defaults](std::int32_t AIndex) { return defaults->GetColor(AIndex); });
  initializeControllers();
  // The program's display settings from the registry (nodes, stress points, disabled structures and reaction
  // forces shown or not), which every new view applies.
  TVistarRegistrySettingsInitializer::Initialize();
  // The program's report catalogue, installed for the views; a catalogue whose items contradict each other
  // stops the start.
  initializeReportCatalogue();
  CheckConsistencyOfReportInfoManager();
  // Cross sections, curves and tables: the cross-section view kind and the node and stress-point search.
  initializeAnalysis();
  // The ParaView export and its command on every project.
  initializeExport();
  initializeScripting();
}

void finalizeUnits() {
  finalizeScripting();
  finalizeExport();
  finalizeAnalysis();
  finalizeReportCatalogue();
  TVistarRegistrySettingsInitializer::Finalize();
  finalizeControllers();
  SetDefaultMaterialColorLookup(nullptr);
  finalizeStructuralGroups();
  finalizeMaterialFramework();
  finalizeClassicMaterials();
  finalizeCommandLineQt();
  finalizeCommandLine();
  finalizeCommands();
  finalizeRender();
  finalizeScene();
  finalizeVisCoreQt();
  finalizeVisCore();
  finalizeResults();
  finalizeVarMapping();
  finalizeProjMgr();
  finalizeResultFiles();
  finalizeProjectDB();
  finalizeDataModel();
  finalizeCalcModel();
  finalizeObjects();
}

}  // namespace qvx
