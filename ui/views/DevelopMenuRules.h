// What the developer menu of a result view computes without widgets: the
// mesh's node-influence sizes (how many nodes share an element with a node,
// itself included), split into corner and other nodes; the clipboard tables of
// the contour types; the text of every structure. The menu shows only with the
// hidden toggle VISTAR_SHOW_DEVELOP_MENU; what it writes goes into the setting
// DeveloperExportFolder (the project's folder when empty).
//
//   const std::vector<double> corner = NodeInfluenceSizes(model, true);
//   SetClipboardText(ContourOptionsText(*model.GenInfo()));
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TGenInfo;
class TQvxMaterialList_Virtual;
class TQvxMaterialXList_Virtual;
class TReportInfoManager_Abstract;
class TVisualizationData;
class TVisualizationProject_Abstract;

// Per mesh node (by number, 1 to the node count), the size of the set of nodes
// sharing a soil element with it, the node itself included (0 for a node no
// element uses). Corner nodes are the nodes of 4-node elements, the first 4 of
// 10-node and the first 6 of 15-node elements in 3D, the first 3 of every
// element in 2D. ACorner: the sizes of the corner nodes, else of all others.
std::vector<double> NodeInfluenceSizes(const TDataModel& AModel, bool ACorner);

// "| <code> | <identifier> | %% <symbol> %% | %% <quantity> %% | no min | no max | yes | yes |abs(max) = red |
// 1E-10 |" per contour type code 0 to 753, joined by line breaks.
std::string ContourOptionsText(const TGenInfo& AGenInfo);
// Per contour type code: "<code>\t<symbol>\t<symbol>\t<quantity>", then per report item of the catalogue
// using the type (a table item once for each of its contour types that is it) four blanks, its ID, a tab, its
// description with units, a tab, its menu text with units and a tab.
std::string ContourInMenuText(const TGenInfo& AGenInfo, const TReportInfoManager_Abstract* ACatalogue);
// The text form of every structure of the data model, one per line.
std::string StructuresText(const TDataModel& AModel);

// "test mat": the name and unit of user parameter 1 of the second soil material, from the classic list with
// ALegacyMaterials, else from the framework list; none when that list holds fewer than two soil materials.
std::optional<std::pair<std::string, std::string>> SecondSoilUserParameter(const TQvxMaterialList_Virtual* AClassic,
                                                                           const TQvxMaterialXList_Virtual* AFramework,
                                                                           bool ALegacyMaterials);

// What the developer menu needs of the parts above the views: "Export visible contours" (the soil the view
// shows as nodes, outer faces, elements, finite mesh and contour in five text files of the folder); the
// exporters of the model (the ray-tracer scene of the view, its source as a code project, STL of a 3D model, the raw
// cube and the df3 grid of a scalar result, JSON of the model and its contours). Empty: the item is not offered.
struct TDevelopMenuHooks {
  std::function<void(TVisualizationData& AView, const std::string& AFolder)> ExportVisibleContours;
  std::function<void(TDataModel& AModel, const std::string& AFileName)> ExportStl;
  // The ray-tracer scene of what the view shows.
  std::function<void(TVisualizationData& AView, const std::string& AFileName)> ExportPov;
  std::function<void(TDataModel& AModel, const std::string& AFileName, TContourType AContourType)> DumpRaw;
  std::function<void(TDataModel& AModel, const std::string& AFileName, TContourType AContourType)> DumpDf3;
  // The model's source as a C++ code project of that title.
  std::function<void(TDataModel& AModel, const std::string& AFileName, const std::string& ATitle)> CodeExport;
  // AContourType: the view's leading contour type (ctUndefined when it shows none).
  std::function<void(TVisualizationProject_Abstract& AProject, const std::string& AFileName, TContourType AContourType)>
      ExportJson;
  // The self tests' coverage report: which report items were exercised on which kinds of project.
  std::function<std::string()> TestCoverageReport;
};
TDevelopMenuHooks& DevelopMenuHooks();

// The folder the developer's files go to: the setting DeveloperExportFolder, else the project's folder; with a
// trailing delimiter, empty when neither is known.
std::string DeveloperExportFolder(const std::string& AProjectFolder);

}  // namespace qvx
