/*
 * Computes the data behind the developer menu as plain values and strings. The mesh statistics and
 * text tables read the data model, the shared contour type tables and the report catalogue without
 * changing them. The export actions are supplied from outside through one shared set of hooks, and
 * their target folder comes from the registry or the project.
 */
#include "ui/views/DevelopMenuRules.h"

#include <set>

#include "platform/os/KnownFolders.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "platform/os/Registry.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Format.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

namespace develop_menu_rules {

// How many of an element's nodes are corners.
std::int32_t CornerCount(const TSoilElem& AElement, bool AIs3D) {
  // The same node count can mean different shapes: 15 nodes give 3 corners in 2D but 6 in 3D, so
  // AIs3D decides first. A 3D element with another node count gives 0, and its nodes then count as
  // corners only if a different element marks them.
  const std::int32_t nodes = AElement.NodeCount();
  if (!AIs3D) return std::min(nodes, 3);
  switch (nodes) {
    case 4: return 4;
    case 10: return 4;
    case 15: return 6;
    default: return 0;
  }
}

std::string Symbol(TContourType AType) { return ContourTypeCaptions()[AType]; }

std::string Quantity(const TGenInfo& AGenInfo, TContourType AType) {
  return AGenInfo.QuantityTypeToString(ContourTypeQuantityKinds()[AType]);
}

}  // namespace develop_menu_rules

namespace dmr = develop_menu_rules;

TDevelopMenuHooks& DevelopMenuHooks() {
  // One set for the whole program, built on first use; test a hook for empty before calling it.
  static TDevelopMenuHooks hooks;
  return hooks;
}

std::vector<double> NodeInfluenceSizes(const TDataModel& AModel, bool ACorner) {
  const std::int32_t count = AModel.Nodes().Count();
  // Node numbers start at 1, so the arrays have one extra slot and index 0 stays unused. A set
  // keeps a neighbour once however many elements share it: two 3-node triangles with a common edge
  // give 4 for each node on that edge and 3 for the other two.
  std::vector<std::set<std::int32_t>> neighbours(static_cast<std::size_t>(count) + 1);
  std::vector<bool> corner(static_cast<std::size_t>(count) + 1, false);
  const bool is3D = AModel.Is3D();
  for (const TSoilElem* element : AModel.SoilElementList()) {
    const std::int32_t nodes = element->NodeCount();
    const std::int32_t corners = dmr::CornerCount(*element, is3D);
    for (std::int32_t a = 0; a < nodes; ++a) {
      const TNode first = element->Node(a);
      if (!first || first.ID() < 1 || first.ID() > count) continue;
      if (a < corners) corner[static_cast<std::size_t>(first.ID())] = true;
      for (std::int32_t b = 0; b < nodes; ++b)
        if (const TNode second = element->Node(b)) neighbours[static_cast<std::size_t>(first.ID())].insert(second.ID());
    }
  }
  std::vector<double> sizes;
  // A node that no element uses was never marked as a corner, so its 0 appears in the list of the
  // others.
  for (std::int32_t id = 1; id <= count; ++id)
    if (corner[static_cast<std::size_t>(id)] == ACorner)
      sizes.push_back(static_cast<double>(neighbours[static_cast<std::size_t>(id)].size()));
  return sizes;
}

std::string ContourOptionsText(const TGenInfo& AGenInfo) {
  std::string text;
  for (std::size_t i = 0; i < ContourTypeCount; ++i) {
    const auto type = static_cast<TContourType>(i);
    const TVarRec arguments[] = {static_cast<std::int32_t>(i), std::string(ContourTypeIdentifiers()[type]),
                                 dmr::Symbol(type), dmr::Quantity(AGenInfo, type)};
    if (!text.empty()) text += "\r\n";
    // Format turns each %% into one percent sign, so %%%% leaves the two that the table needs
    // around symbol and quantity.
    text += Format("| %d | %s | %%%% %s %%%% | %%%% %s %%%% | no min | no max | yes | yes |abs(max) = red | 1E-10 |",
                   arguments);
  }
  return text;
}

std::string ContourInMenuText(const TGenInfo& AGenInfo, const TReportInfoManager_Abstract* ACatalogue) {
  std::string text;
  for (std::size_t i = 0; i < ContourTypeCount; ++i) {
    const auto type = static_cast<TContourType>(i);
    // The second symbol table starts as a copy of the symbols.
    text += std::to_string(i) + "\t" + dmr::Symbol(type) + "\t" + dmr::Symbol(type) + "\t" +
            dmr::Quantity(AGenInfo, type) + "\r\n";
    // Without a catalogue the loop does not run and only the contour type rows remain. A table
    // item is compared with its whole list of types, another item only with its leading one.
    for (std::int32_t k = 0; ACatalogue && k < ACatalogue->Count(); ++k) {
      const TReportInformation& item = ACatalogue->Items(k);
      const std::string line = "    " + std::to_string(item.FID) + "\t" + item.DescriptionWithUnits() + "\t" +
                               item.MenuTextWithUnits() + "\t\r\n";
      if (item.OutputType() == TReportOutputType::otTable) {
        for (TContourType contour : item.GetContourTypes())
          if (contour == type) text += line;
      } else if (item.GetLeadingContourType() == type) {
        text += line;
      }
    }
  }
  return text;
}

std::string StructuresText(const TDataModel& AModel) {
  std::string text;
  for (const TStructure* structure : AModel.StructureList()) text += structure->ToString() + "\r\n";
  return text;
}

std::string DeveloperExportFolder(const std::string& AProjectFolder) {
  std::string folder;
  try {
    TRegistry registry(true);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (registry.OpenKeyReadOnly("\\" + TGlobalGUIDefinitionsRegistry::GetVistarKey()))
      folder = registry.ReadString("DeveloperExportFolder");
  } catch (const std::exception&) {
    // A setting that cannot be read counts as none.
    folder.clear();
  }
  // A missing key leaves the folder empty just as a failed read does, and both fall back to the
  // project's folder.
  if (folder.empty()) folder = AProjectFolder;
  return folder.empty() ? folder : IncludeTrailingPathDelimiter(folder);
}

std::optional<std::pair<std::string, std::string>> SecondSoilUserParameter(const TQvxMaterialList_Virtual* AClassic,
                                                                           const TQvxMaterialXList_Virtual* AFramework,
                                                                           bool ALegacyMaterials) {
  const TUserSoilModelInfo* material = nullptr;
  // Only the list chosen by ALegacyMaterials is looked at; the other one is no fallback when it is
  // null or has no second soil material.
  if (ALegacyMaterials) material = AClassic ? GetSoilMaterialByNumber(AClassic, 2) : nullptr;
  else material = AFramework ? GetSoilMaterialXByNumber(AFramework, 2) : nullptr;
  if (!material) return std::nullopt;
  std::pair<std::string, std::string> parameter;
  material->GetUserStateParameterNameAndUnit(1, parameter.first, parameter.second);
  return parameter;
}

}  // namespace qvx
