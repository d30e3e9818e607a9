/*
 * Walks the items once, gathering IDs, shortcuts and reached categories in hash sets, then goes
 * through the category list for those that no item led to. A failed insertion reveals a duplicate,
 * and the first defect throws, so later ones stay unreported. Shortcut numbers are split into a
 * key byte and modifier bits to make the message readable.
 */
#include "features/reports/ReportConsistency.h"

#include <unordered_set>

#include "features/reports/ReportCatalogue.h"
#include "runtime/Format.h"

namespace qvx {

namespace report_consistency {

constexpr TShortCut kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

std::string KeyName(std::uint8_t AKey) {
  if ((AKey >= '0' && AKey <= '9') || (AKey >= 'A' && AKey <= 'Z')) return std::string(1, static_cast<char>(AKey));
  // The function keys run from F1 at 0x70 to F24 at 0x87: 0x74 gives 0x74 - 0x70 + 1 = 5, so F5.
  if (AKey >= 0x70 && AKey <= 0x87) return "F" + std::to_string(AKey - 0x70 + 1);
  switch (AKey) {
    case 0x08: return "BkSp";
    case 0x09: return "Tab";
    case 0x0D: return "Enter";
    case 0x1B: return "Esc";
    case 0x20: return "Space";
    case 0x21: return "PgUp";
    case 0x22: return "PgDn";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x25: return "Left";
    case 0x26: return "Up";
    case 0x27: return "Right";
    case 0x28: return "Down";
    case 0x2D: return "Ins";
    case 0x2E: return "Del";
    default: return "";
  }
}

}  // namespace report_consistency

using namespace report_consistency;

// The low byte is the key: 0x4030 gives key 0x30 and the Ctrl bit, so "Ctrl+0". A key without a
// name gives an empty text even when modifiers are set.
std::string ShortCutToText(TShortCut AShortCut) {
  const std::string key = KeyName(static_cast<std::uint8_t>(AShortCut & 0xFF));
  if (key.empty()) return "";
  std::string text;
  if (AShortCut & kShift) text += "Shift+";
  if (AShortCut & kCtrl) text += "Ctrl+";
  if (AShortCut & kAlt) text += "Alt+";
  return text + key;
}

void CheckConsistencyOfReportInfoManager(const TReportInfoManager& AManager) {
  std::unordered_set<std::int32_t> ids;
  std::unordered_set<TShortCut> shortcuts;
  // A category enters this set during a walk towards the top, so meeting a known one means its
  // ancestors are covered and the walk can stop.
  std::unordered_set<const TReportCategory*> used;
  for (const TReportInformation* item : AManager.ReportInformationList()) {
    if (!ids.insert(item->FID).second) throw EConsistency(Format("Duplicate key found: %d", {item->FID}));
    if (item->FShortcut != 0 && !shortcuts.insert(item->FShortcut).second)
      throw EConsistency(Format("Duplicate shortcut found: %s in %d", {ShortCutToText(item->FShortcut), item->FID}));
    if (!(item->FEnabledGeometryFlags & item->FDisabledGeometryFlags).Empty())
      throw EConsistency(
          Format("CheckConsistencyOfReportInfoManager: %d has conflicting geometry flags.", {item->FID}));
    if (!(item->FEnabledViewFlags & item->FDisabledViewFlags).Empty())
      throw EConsistency(Format("CheckConsistencyOfReportInfoManager: %d has conflicting view flags.", {item->FID}));
    // A cycle of parents ends when a category comes round again.
    for (const TReportCategory* category = item->FReportCategory; category && used.insert(category).second;
         category = category->FParent) {}
  }
  for (const TReportCategory* category : AManager.ReportCategoryList())
    if (!used.contains(category))
      throw EConsistency(
          Format("CheckConsistencyOfReportInfoManager: Category \"%s\" is not used.", {category->FName}));
}

void CheckConsistencyOfReportInfoManager() {
  if (const TVistarReportInfoManager* manager = GlobalReportInfoManager())
    CheckConsistencyOfReportInfoManager(*manager);
}

}  // namespace qvx
