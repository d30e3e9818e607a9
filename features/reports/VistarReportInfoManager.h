// The program's report catalogue: the categories and items of TReportInfoManager
// with the lookups by contour type, ID and related item, the items other parts
// of the program reach by name, and the report menus it builds into a window's
// main menu and shows or hides for the open project and view.
//
// Menus: the categories become entries of the window's main menu (a main-menu
// category reuses a window menu of the same caption), spawning categories
// submenus, non-spawning categories groups of their parent's submenu (separated
// by "-" entries); report entries go in front of the window's fixed entries
// (help context 1000). Everything runs on the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "features/reports/ReportInfoManager.h"
#include "features/reports/ReportMenus.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/Dictionary.h"
#include "runtime/Enum.h"

namespace qvx {

// The catalogue items other parts of the program reach by name.
#define QVX_GLOBAL_REPORT_INFORMATION(X)             \
  X(DeformedMeshReportInformation)                   \
  X(TotalDisplacementsReportInformation)             \
  X(DefaultImageReportInformation)                   \
  X(DefaultTableReportInformation)                   \
  X(StateParameterReportInformation)                 \
  X(StateParameterTableReportInformation)            \
  X(CalculatedResultsReportInformation)              \
  X(CalculatedResultsTableReportInformation)         \
  X(SteadyStatePorePressuresReportInformation)       \
  X(GroundwaterHeadReportInformation)                \
  X(QualityReportInformation)                        \
  X(QualityTableReportInformation)                   \
  X(ForcesPlotReportInformation)                     \
  X(VirtualInterfaceThicknessTableReportInformation) \
  X(DrainsTableReportInformation)                    \
  X(WellsTableReportInformation)                     \
  X(AddedMassTableReportInformation)                 \
  X(FixedEndAnchorsTableReportInformation)           \
  X(FixedEndAnchors2DTableReportInformation)         \
  X(NodeToNodeAnchors2DTableReportInformation)       \
  X(NodeToNodeAnchors3DTableReportInformation)
QVX_ENUM(TGlobalReportInformation, std::uint8_t, QVX_GLOBAL_REPORT_INFORMATION)

// A node of the tree from which the menus are built: one per category and per item.
class TReportLocator {
public:
  TReportLocator() = default;
  ~TReportLocator() = default;
  TReportLocator(const TReportLocator&) = delete;
  TReportLocator& operator=(const TReportLocator&) = delete;

  TReportLocator* Parent() const { return FParent; }
  // A new parent takes the node into its children; the old one lets it go.
  void SetParent(TReportLocator* AValue);
  std::int32_t Level() const { return FLevel; }
  // Renumbers the whole subtree.
  void SetLevel(std::int32_t AValue);

  // Before an entry of this node goes into AParentMenuItem: a separator "-" of
  // this node's group when the menu's last non-fixed entry is of another group
  // (or no report entry); none in front of the first non-fixed entry.
  void CheckGroupSeparator(TMenuEntry& AParentMenuItem, const TReportCategory* AReportCategory);

  const TReportCategory* ReportCategory = nullptr;        // a category node's category
  const TReportInformation* ReportInformation = nullptr;  // an item node's item
  std::int32_t Group = 0;
  double SortOrder = 0;
  std::vector<TReportLocator*> Children;  // not owned
  TMenuEntry* MenuItem = nullptr;         // not owned (the menu owns its entries)
  std::size_t CreationIndex = 0;          // the order among locators that tie

private:
  TReportLocator* FParent = nullptr;
  std::int32_t FLevel = 0;
};

// The sort order of the menu builder: by level, then as the parents sort, then by
// sort order (within 1e-10 equal), then in the order the locators were made.
int CompareReportLocators(const TReportLocator& A, const TReportLocator& B);
// The two captions without their "&"s are equal, A to Z without regard to case.
bool MenuCaptionsMatch(std::string_view A, std::string_view B);

class TVistarReportInfoManager : public TReportInfoManager {
public:
  TVistarReportInfoManager() = default;
  std::string ClassName() const override { return "TVistarReportInfoManager"; }

  // --- The named items (set by the catalogue's build) ---
  const TReportInformation* GlobalReference(TGlobalReportInformation AReference) const {
    return FGlobalReferences[Ord(AReference)];
  }
  void SetGlobalReference(TGlobalReportInformation AReference, const TReportInformation* AItem) {
    FGlobalReferences[Ord(AReference)] = AItem;
  }
  const TReportInformation* NamedItem(TNamedReportItem AItem) const override;
  const TReportInformation* CalcParameterItem() const override {
    return GlobalReference(TGlobalReportInformation::CalculatedResultsReportInformation);
  }

  // Items that win FindMatchingInformation for their contour type outright (not owned).
  const TDictionary<TContourType, const TReportInformation*>& ContourTypeToReportInformationMap() const {
    return FContourTypeToReportInformationMap;
  }
  // EListError "Duplicates not allowed" for a second item of a contour type.
  void AddToContourTypeMap(TContourType AContourType, const TReportInformation* AItem) {
    FContourTypeToReportInformationMap.Add(AContourType, AItem);
  }

  // --- Menus ---
  // Takes the previous report entries out, then builds them anew from the catalogue.
  void UpdateMainMenu(TMenuEntry& AMainMenu, const TReportInformationEvent& AOnClick) const override;
  // Takes every report entry out of the menu tree; the window's own entries stay.
  void RemoveFromMainMenu(TMenuEntry& AMainMenu) const;
  // Regenerates the entries of the state parameters and calculated results, then
  // shows or hides every report entry for the project and view described.
  void SetMainMenuVisibilities(TMenuEntry& AMainMenu,
                               const TMenuVisibiltyData& ACurrentMenuVisibiltyData) const override;
  // Hides and disables the first report entry of the item; nothing without one.
  void HideMenu(TMenuEntry& AMainMenu, const TReportInformation* AReportInformation) const;
  // HideMenu for the image item, then the table item, of the contour type.
  void HideMenus(TMenuEntry& AMainMenu, TContourType AContourType) const;
  // What a report entry's click runs: its OnExecute with its item and its tag.
  static void MenuItemClick(TMenuEntry& ASender);
  // The first report entry bound to the item (an entry before its sub-entries); null for none.
  static TMenuEntry* FindMenuItem(const TMenuEntry& AMainMenu, const TReportInformation* AReportInformation);

  // --- Lookups (the defaults: the Connectivity plot for images, the Table of
  // total displacements for tables, none for the other kinds) ---
  const TReportInformation* FindInformationOfContourType(TReportOutputType AOutputType,
                                                         TContourType AContourType) const override;
  const TReportInformation* FindInformationOfContourTypeOrID(TReportOutputType AOutputType, TContourType AContourType,
                                                             std::int32_t AID) const override;
  const TReportInformation* FindRelatedInformation(TReportOutputType AOutputType,
                                                   const TReportInformation* AReportInformation,
                                                   TProjectType AProjectType, TCallType ACallType,
                                                   const TStructureTypeSet& AStructureTypes) const;
  // No default: null when nothing matches.
  const TReportInformation* FindMatchingInformation(TReportOutputType AOutputType, TContourType AContourType,
                                                    const TStructureTypeSet& AStructureTypes, TProjectType AProjectType,
                                                    TProjectMode AProjectMode, TCallType ACallType) const override;

private:
  const TReportInformation* DefaultFor(TReportOutputType AOutputType) const;
  void BuildMainMenu(TMenuEntry& AMainMenu, const TReportInformationEvent& AOnClick) const;
  // Sibling table entries that would read the same: a table that adds no column to another's goes, and those
  // left are told apart by their first column's image entry.
  void DistinguishTables(TMenuEntry& AMenu, const TMenuVisibiltyData& AData) const;
  bool ApplyVisibility(TMenuEntry& AEntry, const TMenuVisibiltyData& AData) const;
  bool IsShown(const TMenuEntry& AEntry, const TReportInformation& AItem, const TMenuVisibiltyData& AData) const;

  std::array<const TReportInformation*, EnumCount<TGlobalReportInformation>()> FGlobalReferences{};
  TDictionary<TContourType, const TReportInformation*> FContourTypeToReportInformationMap;
};

// Whether no contour type of the table item other than X, Y and Z is present
// (also when it has none).
bool HasNoPresentContourType(const TReportInformation& AReportInformation,
                             const TIsContourTypePresentFunction& AIsContourTypePresent);

// What a table item's table is titled: its description, and for the bare "Table" the table of what its category
// holds ("Table of initial conditions"), so that its window does not read "Table" alone.
std::string TableDescription(const TReportInformation& AItem);

// Where a new entry goes into AMenu: after the last entry that is not fixed; at
// the front when all are fixed.
std::int32_t InsertBeforeFixedItemsIndex(const TMenuEntry& AMenu);
std::int32_t CountNonFixedItems(const TMenuEntry* AMenu);
TMenuEntry* GetLastNonFixedItem(const TMenuEntry* AMenu);

}  // namespace qvx
