/*
 * Expands the same generated rows twice under different macro definitions: first into one flat
 * array of contour types, then into a constexpr array of uniform row records. Build walks those
 * records in order and feeds them to a builder that fills a new manager, resolving links between
 * items by ID as it meets them. InitializeReportCatalogue swaps the finished manager in and lets
 * the rebuilt event run while the replaced one is still allocated. The unit's start and end share
 * one guard and bracket the visualization core, which is entered first and left last.
 */
#include "features/reports/ReportCatalogue.h"

#include <memory>
#include <span>
#include <string_view>

#include "core/Translate.h"
#include "features/reports/ReportInitializationSupport.h"
#include "runtime/UnitGuard.h"
#include "visualization/core/VisCoreInit.h"

namespace qvx {

namespace report_catalogue {

UnitGuard guard;

// The contour types of all items, in row order; each item row names its first and count.
namespace contour_rows {
using enum TContourType;
// Only the contours macro yields anything in this pass. __VA_OPT__ adds the comma only after a
// non-empty list, so an item without contours leaves no stray comma in the array.
constexpr TContourType kContourTypes[] = {
#define QVX_REPORT_CONTOURS(...) __VA_ARGS__ __VA_OPT__(, )
#define QVX_REPORT_CATEGORY(...)
#define QVX_REPORT_ITEM(...)
#define QVX_REPORT_TEMPLATE(...)
#define QVX_REPORT_ALTERNATIVE(...)
#include "features/reports/ReportCatalogueRows.inc"
#undef QVX_REPORT_CONTOURS
#undef QVX_REPORT_CATEGORY
#undef QVX_REPORT_ITEM
#undef QVX_REPORT_TEMPLATE
#undef QVX_REPORT_ALTERNATIVE
};
}  // namespace contour_rows

// The global reference of an item row; None for an item without one.
namespace reference_rows {
// Has a name so that a row can write None in its reference column, which the item macro prefixes
// with reference_rows.
constexpr int None = -1;
// Turns each enumerator into an int constant of the same name, so a misspelt reference in a row
// fails to compile.
#define QVX_REFERENCE_ROW(Name) constexpr int Name = Ord(TGlobalReportInformation::Name);
QVX_GLOBAL_REPORT_INFORMATION(QVX_REFERENCE_ROW)
#undef QVX_REFERENCE_ROW
}  // namespace reference_rows

enum class TRowKind : std::uint8_t { Category, Item, Template, Alternative };

// Bit i of the set is bit i of Low below 64 and bit i - 64 of High from there on, so flag 70 is
// bit 6 of High. Two words carry at most 128 flags; a larger kSize would shift past the width of
// High. Plain words keep the rows constant expressions, and Flags makes the real set at run time.
struct TGeometryWords {
  std::uint64_t Low = 0, High = 0;

  TGeometryFlagSet Flags() const {
    TGeometryFlagSet flags;
    for (int i = 0; i < TGeometryFlagSet::kSize; ++i)
      if (i < 64 ? (Low >> i) & 1u : (High >> (i - 64)) & 1u) flags.Include(i);
    return flags;
  }
};

// One shape serves all four kinds of row; Kind decides which fields count, and the others keep
// their defaults. The texts are views, so a constexpr row must refer to storage that lasts as long
// as the program, as string literals do.
struct TCatalogueRow {
  TRowKind Kind = TRowKind::Category;
  std::int32_t ID = 0;  // an alternative's item
  std::int32_t Level = 0;
  std::string_view Name, Description, MenuText;
  std::int32_t SortOrder = 0;
  bool IsMainMenuItem = false, IsChildMenuSpawner = true;
  TReportOutputType OutputType = TReportOutputType::otNone;
  TReportTemplate Template = TReportTemplate::InitEffectiveNormalStresses;
  // The item's slice of kContourTypes, as a start index and a length.
  std::uint16_t FirstContour = 0, ContourCount = 0;
  bool HasVector = false, IsStepDependent = false, IsAxissymetricDependent = false, IsAvailableForMPM = false;
  // Raw words of the typed sets; they become sets through FromRaw only when the catalogue is
  // built.
  std::uint64_t ProjectTypes = 0, CallTypes = 0, StructureTypes = 0, Locations = 0;
  TNSPMPType DefaultLocation = TNSPMPType::nspmpNode;
  std::uint64_t ProjectModes = 0, SoilModels = 0, CrossSections = 0, Calculations = 0;
  TScaleGroup ScaleGroup = TScaleGroup::sgUndefined;
  TGeometryWords EnabledGeometry, DisabledGeometry, ReadOnlyGeometry;
  std::uint64_t EnabledView = 0, DisabledView = 0, ReadOnlyView = 0;
  TShortCut Shortcut = 0;
  TContourType MapKey = TContourType::ctNone;
  int Reference = reference_rows::None;
  std::int32_t AlternativeID = 0;
};

// Leaves the ID and the contour slice at their defaults, since Build passes on only the name,
// texts, level, sort order and the two menu flags of a category.
constexpr TCatalogueRow CategoryRow(std::int32_t ALevel, std::string_view AName, std::string_view ADescription,
                                    std::string_view AMenuText, std::int32_t ASortOrder, bool AMain, bool ASpawner) {
  TCatalogueRow row;
  row.Kind = TRowKind::Category;
  row.Level = ALevel;
  row.Name = AName;
  row.Description = ADescription;
  row.MenuText = AMenuText;
  row.SortOrder = ASortOrder;
  row.IsMainMenuItem = AMain;
  row.IsChildMenuSpawner = ASpawner;
  return row;
}

// Fills what item and template rows have in common. AFirst and ACount must lie between 0 and
// 65535, because the casts wrap without a diagnostic: 65536 would become 0.
constexpr TCatalogueRow ItemHead(TRowKind AKind, std::int32_t AID, std::int32_t ALevel, std::int32_t ASortOrder,
                                 std::string_view ADescription, std::string_view AMenuText, int AFirst, int ACount) {
  TCatalogueRow row;
  row.Kind = AKind;
  row.ID = AID;
  row.Level = ALevel;
  row.SortOrder = ASortOrder;
  row.Description = ADescription;
  row.MenuText = AMenuText;
  row.FirstContour = static_cast<std::uint16_t>(AFirst);
  row.ContourCount = static_cast<std::uint16_t>(ACount);
  return row;
}

// Takes the head by value and returns the amended copy, so that a template row can stand as one
// nested expression in the array initializer.
constexpr TCatalogueRow TemplateRow(TCatalogueRow ARow, TReportTemplate ATemplate, std::uint64_t AStructures,
                                    std::uint64_t ACalls) {
  ARow.Template = ATemplate;
  ARow.StructureTypes = AStructures;
  ARow.CallTypes = ACalls;
  return ARow;
}

// AID names the item that receives the link and AAlternativeID the item it leads to. Both are IDs,
// not positions, and are looked up in Build.
constexpr TCatalogueRow AlternativeRow(std::int32_t AID, std::int32_t AAlternativeID) {
  TCatalogueRow row;
  row.Kind = TRowKind::Alternative;
  row.ID = AID;
  row.AlternativeID = AAlternativeID;
  return row;
}

// clang-format off
#define QVX_REPORT_CONTOURS(...)
// In this second pass the contour lists vanish and each of the other macros yields one array
// element with its comma, so kRows keeps the order of the rows.
#define QVX_REPORT_CATEGORY(level, name, description, menu, sort, main, spawner) \
  CategoryRow(level, name, description, menu, sort, main, spawner),
// The lambda is called on the spot, which lets the row be assigned field by field and still be a
// constant expression. Enumerator columns are bare names that the macro qualifies, so an unknown
// name does not compile.
#define QVX_REPORT_ITEM(id, kind, level, category, sort, description, menu, first, count, vector, step, axisymmetric, \
                        mpm, projects, calls, structures, locations, location, modes, soils, sections, calculations,  \
                        scale, eg0, eg1, dg0, dg1, rg0, rg1, ev, dv, rv, shortcut, key, reference)                     \
  [] {                                                                                                                 \
    TCatalogueRow row = ItemHead(TRowKind::Item, id, level, sort, description, menu, first, count);                    \
    row.OutputType = TReportOutputType::kind;                                                                          \
    row.HasVector = vector;                                                                                            \
    row.IsStepDependent = step;                                                                                        \
    row.IsAxissymetricDependent = axisymmetric;                                                                        \
    row.IsAvailableForMPM = mpm;                                                                                       \
    row.ProjectTypes = projects;                                                                                       \
    row.CallTypes = calls;                                                                                             \
    row.StructureTypes = structures;                                                                                   \
    row.Locations = locations;                                                                                         \
    row.DefaultLocation = TNSPMPType::location;                                                                        \
    row.ProjectModes = modes;                                                                                          \
    row.SoilModels = soils;                                                                                            \
    row.CrossSections = sections;                                                                                      \
    row.Calculations = calculations;                                                                                   \
    row.ScaleGroup = TScaleGroup::scale;                                                                               \
    row.EnabledGeometry = {eg0, eg1};                                                                                  \
    row.DisabledGeometry = {dg0, dg1};                                                                                 \
    row.ReadOnlyGeometry = {rg0, rg1};                                                                                 \
    row.EnabledView = ev;                                                                                              \
    row.DisabledView = dv;                                                                                             \
    row.ReadOnlyView = rv;                                                                                             \
    row.Shortcut = shortcut;                                                                                           \
    row.MapKey = TContourType::key;                                                                                    \
    row.Reference = reference_rows::reference;                                                                         \
    return row;                                                                                                        \
  }(),
// The name column is a TReportTemplate enumerator. The row gives only the head, structures and
// calls; Build obtains the complete record from ApplyReportTemplate.
#define QVX_REPORT_TEMPLATE(id, name, level, category, sort, description, menu, first, count, structures, calls) \
  TemplateRow(ItemHead(TRowKind::Template, id, level, sort, description, menu, first, count),                  \
              TReportTemplate::name, structures, calls),
#define QVX_REPORT_ALTERNATIVE(id, alternative) AlternativeRow(id, alternative),
// clang-format on
constexpr TCatalogueRow kRows[] = {
#include "features/reports/ReportCatalogueRows.inc"
};
#undef QVX_REPORT_CONTOURS
#undef QVX_REPORT_CATEGORY
#undef QVX_REPORT_ITEM
#undef QVX_REPORT_TEMPLATE
#undef QVX_REPORT_ALTERNATIVE

// A first of 10 and a count of 3 give entries 10, 11 and 12; a count of 0 gives an empty span. The
// slice must lie within the array, as subspan does not report one that runs past the end. The span
// refers to static storage and so never dangles.
std::span<const TContourType> ContourTypesOf(const TCatalogueRow& ARow) {
  return std::span<const TContourType>(contour_rows::kContourTypes).subspan(ARow.FirstContour, ARow.ContourCount);
}

// Build reuses one record for all item rows, so each field taken from a row must be assigned here
// unconditionally; one set only in some cases would keep the value of the previous item. The texts
// are translated at this point, so they follow the language in force during the build.
void FillFromRow(TReportInformationInit& AInit, const TCatalogueRow& ARow) {
  AInit.ID = ARow.ID;
  AInit.Description = TranslateText(ARow.Description);
  AInit.MenuText = TranslateText(ARow.MenuText);
  AInit.OutputType = ARow.OutputType;
  AInit.IsStepDependent = ARow.IsStepDependent;
  AInit.IsAxissymetricDependent = ARow.IsAxissymetricDependent;
  AInit.SortOrder = ARow.SortOrder;
  AInit.ScaleGroup = ARow.ScaleGroup;
  AInit.DefaultNSPMPType = ARow.DefaultLocation;
  AInit.Shortcut = ARow.Shortcut;
  AInit.HasVector = ARow.HasVector;
  AInit.ProjectTypeSet = TProjectTypeSet::FromRaw(ARow.ProjectTypes);
  AInit.IsAvailableForMPM = ARow.IsAvailableForMPM;
  AInit.CallTypeSet = TCallTypeSet::FromRaw(ARow.CallTypes);
  AInit.StructureTypeSet = TStructureTypeSet::FromRaw(ARow.StructureTypes);
  AInit.NSPMPTypeSet = TNSPMPTypeSet::FromRaw(ARow.Locations);
  AInit.ProjectModeSet = TProjectModeSet::FromRaw(ARow.ProjectModes);
  AInit.SoilModelSet = TSoilModelTypeSet::FromRaw(ARow.SoilModels);
  AInit.CrossSectionModeSet = TCrossSectionSet::FromRaw(ARow.CrossSections);
  AInit.TestableCalculationTypeSet = TTestableCalculationTypeSet::FromRaw(ARow.Calculations);
  AInit.EnabledGeometryFlags = ARow.EnabledGeometry.Flags();
  AInit.DisabledGeometryFlags = ARow.DisabledGeometry.Flags();
  AInit.ReadOnlyGeometryFlags = ARow.ReadOnlyGeometry.Flags();
  AInit.EnabledViewFlags = TViewFlagSet::FromRaw(ARow.EnabledView);
  AInit.DisabledViewFlags = TViewFlagSet::FromRaw(ARow.DisabledView);
  AInit.ReadOnlyViewFlags = TViewFlagSet::FromRaw(ARow.ReadOnlyView);
  AInit.MapContourType = ARow.MapKey;
}

// An alternative row is resolved as soon as it is met, so it must come after the rows of both
// items it names.
void Build(TVistarReportInfoManager& AManager) {
  TReportCatalogueBuilder builder(AManager);
  TReportInformationInit init;
  TReportInformationList& items = AManager.ReportInformationList();
  for (const TCatalogueRow& row : kRows) {
    switch (row.Kind) {
      case TRowKind::Category: {
        // Groups (categories without a submenu) keep their texts in English; names are never translated.
        const auto text = [&row](std::string_view AText) {
          return row.IsChildMenuSpawner ? TranslateText(AText) : std::string(AText);
        };
        builder.AddReportCategory(row.Name, text(row.Description), text(row.MenuText), row.Level, row.SortOrder,
                                  row.IsMainMenuItem, row.IsChildMenuSpawner);
        break;
      }
      case TRowKind::Item: {
        FillFromRow(init, row);
        const TReportInformation* item = builder.AddReportInformation(ContourTypesOf(row), row.Level, init);
        init.MapContourType = TContourType::ctNone;
        // The row stores the ordinal as a plain int, so None has to be sorted out before the cast
        // back to the enumeration.
        if (row.Reference != reference_rows::None)
          AManager.SetGlobalReference(static_cast<TGlobalReportInformation>(row.Reference), item);
        break;
      }
      case TRowKind::Template: {
        // A new record for each template row keeps the settings of the last item row, still held
        // in init, out of it.
        TReportInformationInit record;
        TReportTemplateArguments arguments;
        arguments.StructureTypes = TStructureTypeSet::FromRaw(row.StructureTypes);
        arguments.CallTypes = TCallTypeSet::FromRaw(row.CallTypes);
        // The texts go in as the row has them; unlike FillFromRow, this case does not call
        // TranslateText itself.
        arguments.Description = row.Description;
        arguments.MenuText = row.MenuText;
        arguments.SortOrder = row.SortOrder;
        builder.AddReportInformation(ContourTypesOf(row), row.Level,
                                     ApplyReportTemplate(row.Template, record, row.ID, arguments));
        break;
      }
      case TRowKind::Alternative: {
        // The list's index check rejects an ID that no item has.
        TReportInformation* item = items.Items(items.IndexOfID(row.ID));
        // The link runs one way: a row with 12 and 40 makes item 12 point to item 40, and item 40
        // points back only if a row of its own says so.
        item->FAlternativeReportInformation = items.Items(items.IndexOfID(row.AlternativeID));
        break;
      }
    }
  }
  // Has to follow the loop, because until the last row is added a category may look unused merely
  // because its items are still to come.
  builder.RemoveUnusedReportCategories();
}

}  // namespace report_catalogue

using namespace report_catalogue;

// The build fills a manager that is not installed yet, so an exception from Build destroys it on
// the way out and never reaches the swap. The local previous holds the replaced manager until the
// function returns, after the handlers have run. On a first build it is null and no event fires.
void InitializeReportCatalogue() {
  auto manager = std::make_unique<TVistarReportInfoManager>();
  Build(*manager);
  // The menus leave the previous catalogue's entries before its items go.
  const std::unique_ptr<TReportInfoManager_Abstract> previous = SetReportInfoManager(std::move(manager));
  if (previous) OnReportCatalogueRebuilt().Fire();
}

// Keys count up from 1 and are not given out again after a removal: with 1 and 2 added and 1
// removed, the next is 3. An old key therefore cannot remove a later handler.
std::int32_t TReportCatalogueRebuiltEvent::Add(THandler AHandler) {
  const std::int32_t key = FNextKey++;
  FHandlers.emplace_back(key, std::move(AHandler));
  return key;
}

// A key that is not in the list removes nothing, so a second call with the same key has no effect.
void TReportCatalogueRebuiltEvent::Remove(std::int32_t AKey) {
  std::erase_if(FHandlers, [AKey](const auto& AEntry) { return AEntry.first == AKey; });
}

// A handler may change FHandlers, which can invalidate iterators, so the keys are collected first
// and each is looked up again before its call. With keys 1, 2 and 3, if handler 1 removes 2, the
// search for 2 finds nothing and 3 is called next. A handler added meanwhile waits for the next
// firing.
void TReportCatalogueRebuiltEvent::Fire() const {
  std::vector<std::int32_t> keys;
  for (const auto& entry : FHandlers) keys.push_back(entry.first);
  for (const std::int32_t key : keys)
    for (const auto& entry : FHandlers)
      if (entry.first == key) {
        const THandler handler = entry.second;  // the handler may remove itself
        // Calling an empty std::function would throw std::bad_function_call and cut off the
        // handlers after it.
        if (handler) handler();
        // Leaves the inner loop at once, since the call may have altered the vector this loop
        // iterates over.
        break;
      }
}

// The event is created on the first call, so handlers can register regardless of the order in
// which static objects are initialised.
TReportCatalogueRebuiltEvent& OnReportCatalogueRebuilt() {
  static TReportCatalogueRebuiltEvent event;
  return event;
}

// A dynamic_cast of null gives null, so the one cast covers both a missing manager and one of
// another kind.
const TVistarReportInfoManager* GlobalReportInfoManager() {
  return dynamic_cast<const TVistarReportInfoManager*>(GetReportInfoManager());
}

// Reads the installed manager on each call, so the answer follows a rebuild. Ask again after a
// rebuild instead of keeping the pointer.
const TReportInformation* GlobalReportInformation(TGlobalReportInformation AReference) {
  const TVistarReportInfoManager* manager = GlobalReportInfoManager();
  return manager ? manager->GlobalReference(AReference) : nullptr;
}

// Does nothing unless the guard admits the call.
void initializeReportCatalogue() {
  if (!guard.Enter()) return;
  initializeVisCore();
  InitializeReportCatalogue();
}

// Takes the catalogue out before leaving the core, the reverse of the start. A manager of another
// kind stays installed. The discarded result of SetReportInfoManager is an owning pointer, so the
// catalogue is freed within that statement, and no rebuilt event fires.
void finalizeReportCatalogue() {
  if (!guard.Leave()) return;
  if (GlobalReportInfoManager()) SetReportInfoManager(nullptr);
  finalizeVisCore();
}

}  // namespace qvx
