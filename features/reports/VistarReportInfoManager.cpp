#include "features/reports/VistarReportInfoManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "features/reports/ReportCategory.h"
#include "results/AtomicSoilDataProvider.h"
#include "results/AtomicStructureDataProvider.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"

namespace qvx {

namespace vistar_report_info_manager {

using G = TGlobalReportInformation;

constexpr double kSortOrderTolerance = 1e-10;
constexpr std::int32_t kTemplateTag = -1;
constexpr std::int32_t kFoldGroupStep = 100;
constexpr double kFoldSortOrderDivisor = 100;

std::string WithoutAmpersands(std::string_view AText) {
  std::string result;
  for (const char c : AText)
    if (c != '&') result += c;
  return result;
}

bool Present(const TMenuVisibiltyData& AData, TContourType AContourType) {
  return !AData.IsContourTypePresent || AData.IsContourTypePresent(AContourType);
}

const TReportCategory* ParentOf(const TReportCategory* ACategory) { return ACategory ? ACategory->FParent : nullptr; }

TMenuEntry* FindIn(const TMenuEntry& AMenu, const TReportInformation* AItem) {
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    TMenuEntry& entry = AMenu.Items(i);
    if (const TReportMenuData* data = entry.ReportData(); data && data->ReportInformation == AItem) return &entry;
    if (TMenuEntry* found = FindIn(entry, AItem)) return found;
  }
  return nullptr;
}

void RemoveReportEntries(TMenuEntry& AMenu) {
  for (std::int32_t i = AMenu.Count() - 1; i >= 0; --i) {
    TMenuEntry& entry = AMenu.Items(i);
    RemoveReportEntries(entry);
    if (entry.IsReportEntry()) AMenu.Delete(i);
  }
}

TMenuEntry& InsertBeforeFixedItems(TMenuEntry& AMenu, TReportMenuEntryInit AInit) {
  return AMenu.InsertReportEntry(InsertBeforeFixedItemsIndex(AMenu), std::move(AInit));
}

TReportMenuEntryInit CategoryEntry(const TReportLocator& ALocator) {
  TReportMenuEntryInit init;
  init.Caption = ALocator.ReportCategory->FMenuText;
  init.Data.Group = ALocator.Group;
  init.Data.ReportCategory = ALocator.ReportCategory;
  return init;
}

// The entries that an earlier pass generated for the state parameters (or
// calculated results) go; then one entry per parameter, just before the
// submenu's last entry, made like the template entry.
template <class GetParameter>
void RegenerateParameterEntries(const TMenuEntry& AMainMenu, const TReportInformation* ATemplateItem,
                                const TReportInformation* ATableItem, std::int32_t ACount, GetParameter AGetParameter) {
  TMenuEntry* templateEntry =
      ATemplateItem ? TVistarReportInfoManager::FindMenuItem(AMainMenu, ATemplateItem) : nullptr;
  TMenuEntry* tableEntry = ATableItem ? TVistarReportInfoManager::FindMenuItem(AMainMenu, ATableItem) : nullptr;
  TMenuEntry* submenu = nullptr;
  if (templateEntry) {
    templateEntry->SetTag(kTemplateTag);
    submenu = templateEntry->Parent();
  } else if (tableEntry) {
    submenu = tableEntry->Parent();
  }
  if (!submenu) return;
  for (std::int32_t i = submenu->Count() - 1; i >= 0; --i) {
    const TMenuEntry& entry = submenu->Items(i);
    if (&entry != templateEntry && &entry != tableEntry) submenu->Delete(i);
  }
  // Without a template entry there is nothing to make the entries like.
  if (!templateEntry) return;
  const TReportMenuData& templateData = *templateEntry->ReportData();
  for (std::int32_t index = 0; index < ACount; ++index) {
    TReportMenuEntryInit init;
    AGetParameter(index, init.Caption, init.Tag);
    init.ImageIndex = templateEntry->ImageIndex();
    init.OnClick = templateEntry->OnClick();
    init.Data.Group = templateData.Group;
    init.Data.ReportCategory = templateData.ReportCategory;
    init.Data.ReportInformation = ATemplateItem;
    init.Data.OnExecute = templateData.OnExecute;
    submenu->InsertReportEntry(submenu->Count() - 1, std::move(init));
  }
}

}  // namespace vistar_report_info_manager

using namespace vistar_report_info_manager;

// --- TReportLocator ---

void TReportLocator::SetParent(TReportLocator* AValue) {
  if (AValue == FParent) return;
  if (FParent) std::erase(FParent->Children, this);
  FParent = AValue;
  if (FParent) FParent->Children.push_back(this);
}

void TReportLocator::SetLevel(std::int32_t AValue) {
  if (AValue == FLevel) return;
  FLevel = AValue;
  for (TReportLocator* child : Children) child->SetLevel(AValue + 1);
}

void TReportLocator::CheckGroupSeparator(TMenuEntry& AParentMenuItem, const TReportCategory* AReportCategory) {
  if (CountNonFixedItems(&AParentMenuItem) == 0) return;
  const TMenuEntry* last = GetLastNonFixedItem(&AParentMenuItem);
  if (const TReportMenuData* data = last->ReportData(); data && data->Group == Group) return;
  TReportMenuEntryInit separator;
  separator.Caption = "-";
  separator.Data.Group = Group;
  separator.Data.ReportCategory = AReportCategory;
  InsertBeforeFixedItems(AParentMenuItem, std::move(separator));
}

int CompareReportLocators(const TReportLocator& A, const TReportLocator& B) {
  if (&A == &B) return 0;
  if (A.Level() != B.Level()) return A.Level() < B.Level() ? -1 : 1;
  if (A.Parent() != B.Parent()) {
    if (!A.Parent()) return -1;
    if (!B.Parent()) return 1;
    return CompareReportLocators(*A.Parent(), *B.Parent());
  }
  if (std::abs(A.SortOrder - B.SortOrder) > kSortOrderTolerance) return A.SortOrder < B.SortOrder ? -1 : 1;
  if (A.CreationIndex == B.CreationIndex) return 0;
  return A.CreationIndex < B.CreationIndex ? -1 : 1;
}

bool MenuCaptionsMatch(std::string_view A, std::string_view B) {
  return SameTextAscii(WithoutAmpersands(A), WithoutAmpersands(B));
}

// --- Menu helpers ---

std::int32_t CountNonFixedItems(const TMenuEntry* AMenu) {
  if (!AMenu) return 0;
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < AMenu->Count(); ++i)
    if (!AMenu->Items(i).IsFixed()) ++count;
  return count;
}

TMenuEntry* GetLastNonFixedItem(const TMenuEntry* AMenu) {
  if (!AMenu) return nullptr;
  for (std::int32_t i = AMenu->Count() - 1; i >= 0; --i)
    if (!AMenu->Items(i).IsFixed()) return &AMenu->Items(i);
  return nullptr;
}

std::int32_t InsertBeforeFixedItemsIndex(const TMenuEntry& AMenu) {
  for (std::int32_t i = AMenu.Count() - 1; i >= 0; --i)
    if (!AMenu.Items(i).IsFixed()) return i + 1;
  return 0;
}

bool HasNoPresentContourType(const TReportInformation& AReportInformation,
                             const TIsContourTypePresentFunction& AIsContourTypePresent) {
  using enum TContourType;
  const std::int32_t count = AReportInformation.ContourCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const TContourType contourType = AReportInformation.GetContourType(i);
    if (contourType == ctX || contourType == ctY || contourType == ctZ) continue;
    if (!AIsContourTypePresent || AIsContourTypePresent(contourType)) return false;
  }
  return true;
}

// --- TVistarReportInfoManager: named items ---

const TReportInformation* TVistarReportInfoManager::NamedItem(TNamedReportItem AItem) const {
  switch (AItem) {
    case TNamedReportItem::nriDeformedMesh: return GlobalReference(G::DeformedMeshReportInformation);
    case TNamedReportItem::nriConnectivityPlot: return GlobalReference(G::DefaultImageReportInformation);
    case TNamedReportItem::nriTotalDisplacements: return GlobalReference(G::TotalDisplacementsReportInformation);
    case TNamedReportItem::nriQuality: return GlobalReference(G::QualityReportInformation);
    case TNamedReportItem::nriTableOfQuality: return GlobalReference(G::QualityTableReportInformation);
    case TNamedReportItem::nriStateParameter: return GlobalReference(G::StateParameterReportInformation);
    case TNamedReportItem::nriCalculatedResults: return GlobalReference(G::CalculatedResultsReportInformation);
  }
  return nullptr;
}

// --- Menus ---

void TVistarReportInfoManager::UpdateMainMenu(TMenuEntry& AMainMenu, const TReportInformationEvent& AOnClick) const {
  RemoveFromMainMenu(AMainMenu);
  BuildMainMenu(AMainMenu, AOnClick);
}

void TVistarReportInfoManager::RemoveFromMainMenu(TMenuEntry& AMainMenu) const { RemoveReportEntries(AMainMenu); }

void TVistarReportInfoManager::BuildMainMenu(TMenuEntry& AMainMenu, const TReportInformationEvent& AOnClick) const {
  std::vector<std::unique_ptr<TReportLocator>> locators;
  const auto make = [&locators](double ASortOrder) -> TReportLocator& {
    auto locator = std::make_unique<TReportLocator>();
    locator->SortOrder = ASortOrder;
    locator->CreationIndex = locators.size();
    locators.push_back(std::move(locator));
    return *locators.back();
  };
  // The first category locator of a category, among those made so far.
  const auto locatorOf = [&locators](const TReportCategory* ACategory) -> TReportLocator* {
    if (!ACategory) return nullptr;
    for (const auto& locator : locators)
      if (locator->ReportCategory == ACategory) return locator.get();
    return nullptr;
  };
  const auto adopt = [](TReportLocator& AChild, TReportLocator* AParent) {
    if (!AParent || AParent == &AChild) return;
    AChild.SetParent(AParent);
    AChild.SetLevel(AParent->Level() + 1);
  };

  // Categories, then items, each under the locator of its parent category.
  for (const TReportCategory* category : ReportCategoryList()) {
    TReportLocator& locator = make(category->FSortOrder);
    locator.ReportCategory = category;
    if (!category->FIsMainMenuItem) adopt(locator, locatorOf(category->FParent));
  }
  for (const TReportInformation* item : ReportInformationList()) {
    TReportLocator& locator = make(item->FSortOrder);
    locator.ReportInformation = item;
    adopt(locator, locatorOf(item->FReportCategory));
  }

  // A category without a submenu of its own hands its children to its parent as
  // a group, at the place of its own sort order; inner ones fold first.
  std::int32_t folds = 0;
  for (auto it = locators.rbegin(); it != locators.rend(); ++it) {
    TReportLocator& folded = **it;
    if (!folded.ReportCategory || folded.ReportCategory->FIsChildMenuSpawner) continue;
    const std::int32_t n = ++folds;
    const std::vector<TReportLocator*> children = folded.Children;
    for (TReportLocator* child : children) {
      child->SetParent(folded.Parent());
      child->Group += kFoldGroupStep * n;
      child->SetLevel(folded.Level());
      child->SortOrder = folded.SortOrder + child->SortOrder / kFoldSortOrderDivisor;
    }
  }
  const auto discard = [&locators](std::size_t AIndex) {
    TReportLocator& locator = *locators[AIndex];
    for (TReportLocator* child : std::vector<TReportLocator*>(locator.Children)) child->SetParent(nullptr);
    locator.SetParent(nullptr);
    locators.erase(locators.begin() + static_cast<std::ptrdiff_t>(AIndex));
  };
  for (std::size_t i = locators.size(); i-- > 0;)
    if (locators[i]->ReportCategory && !locators[i]->ReportCategory->FIsChildMenuSpawner) discard(i);
  // Categories left without items go, and then those they leave empty.
  for (bool discarded = true; discarded;) {
    discarded = false;
    for (std::size_t i = locators.size(); i-- > 0;) {
      if (locators[i]->ReportInformation || !locators[i]->Children.empty()) continue;
      discard(i);
      discarded = true;
    }
  }
  std::sort(locators.begin(), locators.end(),
            [](const auto& A, const auto& B) { return CompareReportLocators(*A, *B) < 0; });

  // Parents come first now; their entries exist when their children's are made.
  for (const auto& pointer : locators) {
    TReportLocator& locator = *pointer;
    TMenuEntry* parentEntry = locator.Parent() ? locator.Parent()->MenuItem : nullptr;
    if (locator.ReportCategory && locator.ReportCategory->FIsMainMenuItem) {
      for (std::int32_t i = 0; i < AMainMenu.Count() && !locator.MenuItem; ++i)
        if (MenuCaptionsMatch(AMainMenu.Items(i).Caption(), locator.ReportCategory->FMenuText))
          locator.MenuItem = &AMainMenu.Items(i);
      if (!locator.MenuItem) locator.MenuItem = &InsertBeforeFixedItems(AMainMenu, CategoryEntry(locator));
    } else if (locator.ReportCategory) {
      if (!parentEntry) continue;
      locator.CheckGroupSeparator(*parentEntry, locator.ReportCategory->FParent);
      locator.MenuItem = &InsertBeforeFixedItems(*parentEntry, CategoryEntry(locator));
    } else if (parentEntry) {
      const TReportInformation& item = *locator.ReportInformation;
      locator.CheckGroupSeparator(*parentEntry, item.FReportCategory);
      TReportMenuEntryInit init;
      init.Caption = item.MenuTextWithUnits();
      init.ImageIndex = Ord(item.FOutputType);
      init.ShortCut = item.FShortcut;
      init.OnClick = &TVistarReportInfoManager::MenuItemClick;
      init.Data.Group = locator.Group;
      init.Data.ReportCategory = item.FReportCategory;
      init.Data.ReportInformation = &item;
      init.Data.OnExecute = AOnClick;
      InsertBeforeFixedItems(*parentEntry, std::move(init));
    }
  }
}

void TVistarReportInfoManager::MenuItemClick(TMenuEntry& ASender) {
  const TReportMenuData* data = ASender.ReportData();
  if (data && data->OnExecute) data->OnExecute(data->ReportInformation, ASender.Tag());
}

TMenuEntry* TVistarReportInfoManager::FindMenuItem(const TMenuEntry& AMainMenu,
                                                   const TReportInformation* AReportInformation) {
  return AReportInformation ? FindIn(AMainMenu, AReportInformation) : nullptr;
}

void TVistarReportInfoManager::HideMenu(TMenuEntry& AMainMenu, const TReportInformation* AReportInformation) const {
  if (TMenuEntry* entry = FindMenuItem(AMainMenu, AReportInformation)) {
    entry->SetVisible(false);
    entry->SetEnabled(false);
  }
}

void TVistarReportInfoManager::HideMenus(TMenuEntry& AMainMenu, TContourType AContourType) const {
  for (const TReportOutputType kind : {TReportOutputType::otImage, TReportOutputType::otTable})
    if (const TReportInformation* item = FindInformationOfContourType(kind, AContourType)) HideMenu(AMainMenu, item);
}

void TVistarReportInfoManager::SetMainMenuVisibilities(TMenuEntry& AMainMenu,
                                                       const TMenuVisibiltyData& ACurrentMenuVisibiltyData) const {
  if (GetHiddenSetting("3DMPM_VIEW_ALL_MENU_ITEMS")) return;
  const TMenuVisibiltyData& data = ACurrentMenuVisibiltyData;
  RegenerateParameterEntries(AMainMenu, GlobalReference(G::StateParameterReportInformation),
                             GlobalReference(G::StateParameterTableReportInformation), data.StateParameterCount,
                             [&data](std::int32_t AIndex, std::string& ACaption, std::int32_t& ATag) {
                               TStateParameterRec parameter;
                               parameter.Index = AIndex;
                               TQuantityType_DataModel kind = TQuantityType_DataModel::qtdmUndefined;
                               if (data.GetStateParameterInfo) data.GetStateParameterInfo(AIndex, parameter, kind);
                               ACaption = parameter.Name;
                               ATag = parameter.Index;
                             });
  RegenerateParameterEntries(AMainMenu, GlobalReference(G::CalculatedResultsReportInformation),
                             GlobalReference(G::CalculatedResultsTableReportInformation), data.CalcParameterCount,
                             [&data](std::int32_t AIndex, std::string& ACaption, std::int32_t& ATag) {
                               std::string quantity;
                               TQuantityType_DataModel kind = TQuantityType_DataModel::qtdmUndefined;
                               if (data.GetcalcParameterInfo)
                                 data.GetcalcParameterInfo(AIndex, ACaption, quantity, kind);
                               ATag = AIndex;
                             });
  for (std::int32_t i = AMainMenu.Count() - 1; i >= 0; --i) ApplyVisibility(AMainMenu.Items(i), data);
}

bool TVistarReportInfoManager::ApplyVisibility(TMenuEntry& AEntry, const TMenuVisibiltyData& AData) const {
  bool anyShown = false;
  for (std::int32_t i = AEntry.Count() - 1; i >= 0; --i)
    if (ApplyVisibility(AEntry.Items(i), AData)) anyShown = true;
  if (anyShown) DistinguishTables(AEntry, AData);
  const TReportMenuData* data = AEntry.ReportData();
  if (!data) return true;
  if (!data->ReportInformation) {
    AEntry.SetVisible(anyShown);
    return anyShown;
  }
  const bool shown = IsShown(AEntry, *data->ReportInformation, AData);
  AEntry.SetShortCut(shown ? data->ReportInformation->FShortcut : 0);
  AEntry.SetVisible(shown);
  return shown;
}

namespace vistar_report_info_manager {

// The item of a report entry when it is a table item.
const TReportInformation* TableItemOf(const TMenuEntry& AEntry) {
  const TReportMenuData* data = AEntry.ReportData();
  const TReportInformation* item = data ? data->ReportInformation : nullptr;
  return item && item->FOutputType == TReportOutputType::otTable ? item : nullptr;
}

// The structure type whose elements a column of plate rotations needs; fsNone for other columns.
TStructureType PlateOfColumn(TContourType AType) {
  using enum TContourType;
  switch (AType) {
    case ctPlateRot2D:
    case ctIncPlateRot2D: return TStructureType::fsPlate2D;
    case ctPlateRotX:
    case ctPlateRotY:
    case ctPlateRotZ:
    case ctIncPlateRotX:
    case ctIncPlateRotY:
    case ctIncPlateRotZ: return TStructureType::fsPlate;
    default: return TStructureType::fsNone;
  }
}

// Whether the elements the window shows have a mesh measure of the contour type: the soil's qualities, volumes and
// areas are of one dimension, a structure's of its kind (an anchor has no mesh quality); true for any other type.
bool MeasureShown(TContourType AType, const TMenuVisibiltyData& AData) {
  if (AData.ProjectType == TProjectType::ptUndefined) return true;
  const bool is3D = Is3DProjectType(AData.ProjectType);
  bool anyKind = false;
  for (std::size_t i = 0; i < EnumCount<TStructureType>(); ++i) {
    const auto kind = static_cast<TStructureType>(i);
    if (kind == TStructureType::fsNone || !AData.StructureTypeSet.Contains(kind)) continue;
    anyKind = true;
    if (kind == TStructureType::fsSoil ? SoilHasMeasure(AType, is3D) : StructureHasMeasure(kind, AType, is3D))
      return true;
  }
  return !anyKind;
}

// The value columns of a table item that the view has, in catalogue order (plate rotations only with plates of
// their kind, shown by the view or held by the model it shows whole).
std::vector<TContourType> PresentValueColumns(const TReportInformation& AItem, const TMenuVisibiltyData& AData) {
  std::vector<TContourType> columns;
  for (const TContourType type : AItem.ValueColumns()) {
    if (const TStructureType plate = PlateOfColumn(type); plate != TStructureType::fsNone &&
                                                          !AData.StructureTypeSet.Contains(plate) &&
                                                          !AData.ModelStructureTypes.Contains(plate))
      continue;
    if (Present(AData, type) && MeasureShown(type, AData)) columns.push_back(type);
  }
  return columns;
}

// "Table of" the text, its first letter lowered unless it opens an abbreviation ("Table of total displacements").
std::string TableOf(const std::string& AText) {
  std::string lowered = AText;
  if (lowered.size() > 1 && lowered[0] >= 'A' && lowered[0] <= 'Z' && !(lowered[1] >= 'A' && lowered[1] <= 'Z'))
    lowered[0] = static_cast<char>(lowered[0] - 'A' + 'a');
  return Format(TranslateText("Table of %s"), {lowered});
}

// A table entry's caption: the catalogue's menu text, except that the bare "Table" says which table it opens
// ("Table of total displacements", "Table of extreme total displacements").
std::string TableCaption(const TReportInformation& AItem) {
  const std::string menu = AItem.MenuTextWithUnits();
  const std::string& description = AItem.FDescription;
  if (menu != TranslateText("Table") || description.empty()) return menu;
  if (StartsTextAscii(menu, description)) return description;
  return TableOf(description);
}

// Whether the item is the catalogue's variant for models of the project's dimension alone (the 2D or the 3D item of
// a table): every project type it is offered for is 2D, resp. 3D, as the project is.
bool ForTheModelsDimensionAlone(const TReportInformation& AItem, TProjectType AProjectType) {
  if (!Is2DProjectType(AProjectType) && !Is3DProjectType(AProjectType)) return false;
  const bool is3D = Is3DProjectType(AProjectType);
  bool any = false;
  for (std::size_t i = 0; i < EnumCount<TProjectType>(); ++i) {
    const auto type = static_cast<TProjectType>(i);
    if (!AItem.FProjectTypeSet.Contains(type)) continue;
    if (is3D ? !Is3DProjectType(type) : !Is2DProjectType(type)) return false;
    any = true;
  }
  return any;
}

bool Includes(const std::vector<TContourType>& AOuter, const std::vector<TContourType>& AInner) {
  return std::all_of(AInner.begin(), AInner.end(), [&AOuter](TContourType AType) {
    return std::find(AOuter.begin(), AOuter.end(), AType) != AOuter.end();
  });
}

}  // namespace vistar_report_info_manager

std::string TableDescription(const TReportInformation& AItem) {
  const std::string description = AItem.DescriptionWithUnits();
  if (description != TranslateText("Table") || !AItem.FReportCategory || AItem.FReportCategory->FDescription.empty())
    return description;
  return vistar_report_info_manager::TableOf(AItem.FReportCategory->FDescription);
}

void TVistarReportInfoManager::DistinguishTables(TMenuEntry& AMenu, const TMenuVisibiltyData& AData) const {
  using namespace vistar_report_info_manager;
  struct TShownTable {
    TMenuEntry* Entry;
    const TReportInformation* Item;
    std::vector<TContourType> Columns;
  };
  std::vector<TShownTable> tables;
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    TMenuEntry& entry = AMenu.Items(i);
    const TReportInformation* item = TableItemOf(entry);
    if (!item) continue;
    // Back to the catalogue's caption: an earlier pass may have told it apart from a sibling that is gone.
    entry.SetCaption(TableCaption(*item));
    if (entry.Visible()) tables.push_back({&entry, item, PresentValueColumns(*item, AData)});
  }
  // Of the tables under one caption, the catalogue's item for the model's dimension alone stands for the others
  // (a 2D model's node-to-node anchors are the 2D item's table: the 3D item's reads the same forces again), and one
  // that shows no column beyond another's goes (the first of equals stays): the variants for plate rotations read
  // the same in a model without plates.
  for (std::size_t i = 0; i < tables.size(); ++i)
    for (std::size_t j = 0; j < tables.size(); ++j) {
      if (i == j || !tables[i].Entry->Visible() || !tables[j].Entry->Visible()) continue;
      if (tables[i].Entry->Caption() != tables[j].Entry->Caption()) continue;
      const bool ownDimension = ForTheModelsDimensionAlone(*tables[j].Item, AData.ProjectType) &&
                                !ForTheModelsDimensionAlone(*tables[i].Item, AData.ProjectType);
      const bool covered = Includes(tables[j].Columns, tables[i].Columns);
      if (ownDimension || (covered && (!Includes(tables[i].Columns, tables[j].Columns) || j < i))) {
        tables[i].Entry->SetVisible(false);
        tables[i].Entry->SetShortCut(0);
      }
    }
  // Tables that still share a caption are named after the image item of the first column that tells them apart
  // ("Table of quality (Quality spheres)"), else numbered.
  std::vector<std::string> captions;
  for (const TShownTable& table : tables) captions.push_back(table.Entry->Caption());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (!tables[i].Entry->Visible()) continue;
    std::vector<TContourType> others;
    std::size_t number = 1;
    bool shared = false;
    for (std::size_t j = 0; j < tables.size(); ++j) {
      if (j == i || !tables[j].Entry->Visible() || captions[j] != captions[i]) continue;
      shared = true;
      if (j < i) ++number;
      others.insert(others.end(), tables[j].Columns.begin(), tables[j].Columns.end());
    }
    if (!shared) continue;
    std::string name;
    for (const TContourType column : tables[i].Columns) {
      if (std::find(others.begin(), others.end(), column) != others.end()) continue;
      for (const TReportInformation* image : ReportInformationList())
        if (image->IsImage() && image->GetLeadingContourType() == column) {
          name = image->FDescription;
          break;
        }
      break;
    }
    if (name.empty()) name = std::to_string(number);
    tables[i].Entry->SetCaption(captions[i] + " (" + name + ")");
  }
}

bool TVistarReportInfoManager::IsShown(const TMenuEntry& AEntry, const TReportInformation& AItem,
                                       const TMenuVisibiltyData& AData) const {
  if (AItem.FIsStepDependent && (AData.StructureTypeSet & AItem.FStructureTypeSet).Empty()) return false;
  if (!AItem.FCallTypeSet.Contains(AData.CallType) || !AItem.FProjectTypeSet.Contains(AData.ProjectType)) return false;
  if (AData.IsMPM && !AItem.FIsAvailableForMPM) return false;
  if (!AItem.FProjectModeSet.Contains(AData.ProjectMode) || !AData.OutputTypes.Contains(AItem.FOutputType))
    return false;
  // The templates of the per-parameter entries stay hidden; the entries made from them show.
  if ((&AItem == GlobalReference(G::StateParameterReportInformation) ||
       &AItem == GlobalReference(G::CalculatedResultsReportInformation)) &&
      AEntry.Tag() < 0)
    return false;
  if (&AItem == GlobalReference(G::StateParameterTableReportInformation) && AData.StateParameterCount <= 0)
    return false;
  if (&AItem == GlobalReference(G::CalculatedResultsTableReportInformation) && AData.CalcParameterCount <= 0)
    return false;
  if (AItem.FIsAxissymetricDependent && !AData.IsAxissymetricDependent) return false;
  if (!AItem.FCrossSectionModeSet.Contains(AData.CSType)) return false;
  if (!AItem.FTestableCalculationTypeSet.Contains(AData.TestableCalculationType)) return false;
  if (AItem.FStructureTypeSet.Contains(TStructureType::fsSoil) && (AData.SoilModelTypes & AItem.FSoilModelSet).Empty())
    return false;
  const TReportCategory* category = AItem.FReportCategory;
  if (category && category->FName == "InitialConditions" && AData.CurrentPhaseNr > 0) return false;
  // Loads are reported elsewhere: items under the "Loads" category are never in a menu.
  if (const TReportCategory* parent = ParentOf(category); parent && parent->FName == "Loads") return false;
  // A table shows a value column, a picture its leading result. The plate rotations a view of the soil takes from
  // the model's plates come along with the soil's values: alone they are no table of the soil.
  if (AItem.FOutputType == TReportOutputType::otTable) {
    // The plastic state of a table of other values is their status, no value of its own: without them the table
    // is not offered (a plate's stress points without the plate's forces).
    const std::vector<TContourType> values = AItem.ValueColumns();
    const bool statusBesideValues = std::any_of(
        values.begin(), values.end(), [](TContourType AType) { return AType != TContourType::ctPlasticPoint; });
    const std::vector<TContourType> columns = vistar_report_info_manager::PresentValueColumns(AItem, AData);
    return std::any_of(columns.begin(), columns.end(), [&](TContourType AType) {
      if (statusBesideValues && AType == TContourType::ctPlasticPoint) return false;
      const TStructureType plate = vistar_report_info_manager::PlateOfColumn(AType);
      return plate == TStructureType::fsNone || AData.StructureTypeSet.Contains(plate);
    });
  }
  if (!AItem.IsImage()) return true;
  if (AItem.HasVector() && !Present(AData, AItem.VectorContour()[0])) return false;
  if (AItem.HasScalar() && (!Present(AData, AItem.GetScalarContour(0)) ||
                            !vistar_report_info_manager::MeasureShown(AItem.GetScalarContour(0), AData)))
    return false;
  return true;
}

// --- Lookups ---

const TReportInformation* TVistarReportInfoManager::DefaultFor(TReportOutputType AOutputType) const {
  if (AOutputType == TReportOutputType::otImage) return GlobalReference(G::DefaultImageReportInformation);
  if (AOutputType == TReportOutputType::otTable) return GlobalReference(G::DefaultTableReportInformation);
  return nullptr;
}

const TReportInformation* TVistarReportInfoManager::FindInformationOfContourType(TReportOutputType AOutputType,
                                                                                 TContourType AContourType) const {
  for (const TReportInformation* item : ReportInformationList())
    if (item->FOutputType == AOutputType && item->GetLeadingContourType() == AContourType) return item;
  return DefaultFor(AOutputType);
}

const TReportInformation* TVistarReportInfoManager::FindInformationOfContourTypeOrID(TReportOutputType AOutputType,
                                                                                     TContourType AContourType,
                                                                                     std::int32_t AID) const {
  const TReportInformation* last = nullptr;
  for (const TReportInformation* item : ReportInformationList()) {
    if (item->FID == AID) return item;
    if (item->FOutputType == AOutputType && item->GetLeadingContourType() == AContourType) last = item;
  }
  return last ? last : DefaultFor(AOutputType);
}

const TReportInformation* TVistarReportInfoManager::FindRelatedInformation(
    TReportOutputType AOutputType, const TReportInformation* AReportInformation, TProjectType AProjectType,
    TCallType ACallType, const TStructureTypeSet& AStructureTypes) const {
  const auto sharesStructures = [&AStructureTypes](const TReportInformation& AItem) {
    return AStructureTypes.Empty() || !(AStructureTypes & AItem.FStructureTypeSet).Empty();
  };
  if (!AReportInformation) return DefaultFor(AOutputType);
  if (const TReportInformation* alternative = AReportInformation->FAlternativeReportInformation;
      alternative && alternative->FOutputType == AOutputType) {
    if (sharesStructures(*alternative)) return alternative;
    // The alternative belongs to another kind of structure: the same table of the view's kind sits beside it
    // under the same menu text (the stress-point table of the geogrids beside that of the plates).
    for (const TReportInformation* item : ReportInformationList())
      if (item != alternative && item->FReportCategory == alternative->FReportCategory &&
          item->FOutputType == AOutputType && item->FMenuText == alternative->FMenuText &&
          item->FProjectTypeSet.Contains(AProjectType) && item->FCallTypeSet.Contains(ACallType) &&
          sharesStructures(*item))
        return item;
  }
  // The category, then its parents; a chain longer than the category list would be a cycle.
  const TReportCategory* category = AReportInformation->FReportCategory;
  for (std::int32_t steps = 0; category && steps <= ReportCategoryList().Count(); ++steps) {
    for (const TReportInformation* item : ReportInformationList())
      if (item->FReportCategory == category && item->FOutputType == AOutputType &&
          item->FProjectTypeSet.Contains(AProjectType) && item->FCallTypeSet.Contains(ACallType) &&
          sharesStructures(*item))
        return item;
    if (category->FParent == category) break;
    category = category->FParent;
  }
  return DefaultFor(AOutputType);
}

const TReportInformation* TVistarReportInfoManager::FindMatchingInformation(
    TReportOutputType AOutputType, TContourType AContourType, const TStructureTypeSet& AStructureTypes,
    TProjectType AProjectType, TProjectMode AProjectMode, TCallType ACallType) const {
  const TReportInformation* mapped = nullptr;
  if (FContourTypeToReportInformationMap.TryGetValue(AContourType, mapped)) return mapped;
  for (const TReportInformation* item : ReportInformationList()) {
    if (item->FOutputType != AOutputType || !item->FProjectTypeSet.Contains(AProjectType) ||
        !item->FProjectModeSet.Contains(AProjectMode) || !item->FCallTypeSet.Contains(ACallType))
      continue;
    if (!AStructureTypes.Empty() && (AStructureTypes & item->FStructureTypeSet).Empty()) continue;
    const TContourTypeArray& types = item->GetContourTypes();
    if (std::find(types.begin(), types.end(), AContourType) != types.end()) return item;
  }
  return nullptr;
}

}  // namespace qvx
