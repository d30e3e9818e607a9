/*
 * Keeps a short list of recent entries in memory, mirrors it into a menu and stores it in the
 * registry. FItems is the source: a change alters it first, then RebuildMenu takes the list's own
 * menu items out and inserts new ones, so no item is updated in place. Own items are told from
 * others by the owner key in their group, and a click finds its entry through the item's tag, a
 * position in FItems. Paths too wide for a caption lose folders behind their root.
 */
#include "ui/shell/MRUFileList.h"

#include <algorithm>
#include <atomic>

#include "platform/os/Registry.h"
#include "runtime/AsciiText.h"
#include "visualization/core/MenuEntry.h"

namespace qvx {

namespace mru_file_list {

// Owner keys lie below every group the report catalogue uses.
std::atomic<std::int32_t> NextOwnerKey{-1000000};

// Each part from AFirst on gets the separator in front: root "/" and the parts "c" and "f" give
// "/.../c/f".
std::string JoinPath(const std::string& ARoot, std::string_view ASeparator, const std::vector<std::string>& AParts,
                     std::size_t AFirst) {
  std::string text = ARoot;
  text += "...";
  for (std::size_t i = AFirst; i < AParts.size(); ++i) {
    text += ASeparator;
    text += AParts[i];
  }
  return text;
}

}  // namespace mru_file_list

using namespace mru_file_list;

std::string ShortenPathToWidth(std::string_view APath, std::int32_t AWidth, const TTextWidthMeasure& AMeasure) {
  // Without a measure no width can be judged, so the path comes back whole.
  if (!AMeasure || AMeasure(APath) <= AWidth) return std::string(APath);
  // One slash anywhere makes "/" the separator; backslashes in such a path are then ordinary
  // characters.
  const char separator = APath.find('/') != std::string_view::npos ? '/' : '\\';
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Empty parts are kept: "/a/b" splits into "", "a" and "b", and the empty first part is what
  // marks an absolute path below.
  for (;;) {
    const std::size_t end = APath.find(separator, start);
    parts.emplace_back(APath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The root: "/" for an absolute path, else the first part ("C:\", "server").
  std::string root;
  std::size_t first = 0;
  if (!parts.empty() && parts[0].empty()) {
    root = std::string(1, separator);
    first = 1;
  } else if (parts.size() > 1) {
    root = parts[0] + separator;
    first = 1;
  }
  // With a single part after the root there is no folder to drop: "C:\f" comes back as it is, even
  // when too wide.
  if (parts.size() - first < 2) return std::string(APath);
  const std::string_view sep(&separator, 1);
  // Fewer and fewer of the last folders; the file name stays.
  for (std::size_t from = first + 1; from + 1 < parts.size(); ++from) {
    // For "/a/b/c/f" the loop tries "/.../b/c/f" (from = 2) and then "/.../c/f" (from = 3).
    const std::string candidate = JoinPath(root, sep, parts, from);
    if (AMeasure(candidate) <= AWidth) return candidate;
  }
  // The last resort, "/.../f" in that example, is not measured and may still be wider than AWidth.
  return JoinPath(root, sep, parts, parts.size() - 1);
}

TMRUFileList::TMRUFileList() : FOwnerKey(NextOwnerKey.fetch_sub(1)) {}

TMRUFileList::~TMRUFileList() {
  if (FAutoSave) {
    try {
      Save();
    } catch (const std::exception&) {
      // A registry that refuses the write loses the list, not the program.
    }
  }
  // The click handlers in the menu hold a pointer to this list, so the items have to go before the
  // list does.
  RemoveAllItems();
}

void TMRUFileList::SetMaximum(std::uint8_t AValue) {
  // Entries are dropped from the end, the oldest first. A higher maximum needs no rebuild, since
  // it brings no entry back.
  if (AValue < FMaximum) {
    if (FItems.size() > AValue) FItems.resize(AValue);
    FMaximum = AValue;
    RebuildMenu();
  }
  FMaximum = AValue;
}

void TMRUFileList::SetUseSubmenu(bool AValue) {
  if (AValue == FUseSubmenu) return;
  FUseSubmenu = AValue;
  RebuildMenu();
}

void TMRUFileList::SetInsertSeparator(bool AValue) {
  if (AValue == FInsertSeparator) return;
  FInsertSeparator = AValue;
  RebuildMenu();
}

void TMRUFileList::SetSubmenuName(const std::string& AValue) {
  if (AValue == FSubmenuName) return;
  FSubmenuName = AValue;
  // The name appears only on the submenu item, so without a submenu the menu needs no change.
  if (FUseSubmenu) RebuildMenu();
}

void TMRUFileList::SetMaxCaptionWidth(std::int32_t AValue) {
  if (AValue == FMaxCaptionWidth) return;
  FMaxCaptionWidth = AValue;
  RebuildMenu();
}

void TMRUFileList::SetFileMenu(TMenuEntry* AValue) {
  // The old items are searched for through FFileMenu, so they have to go before the pointer
  // changes.
  RemoveAllItems();
  FFileMenu = AValue;
  RebuildMenu();
}

void TMRUFileList::SetMRUFilter(TMRUFilter AValue) {
  FMRUFilter = std::move(AValue);
  RebuildMenu();
}

std::int32_t TMRUFileList::IndexOf(const std::string& AFile) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (SameTextAscii(FItems[i], AFile)) return static_cast<std::int32_t>(i);
  return -1;
}

// InsertItem and AddItem both end here. With "A", "B", "C" stored, placing "c" gives "C", "A",
// "B". A new entry that exceeds FMaximum pushes out the last one; when it is appended to a full
// list, the last one is the new entry itself.
void TMRUFileList::Place(const std::string& AFile, std::int32_t AIndex, bool AAppend) {
  const std::int32_t found = IndexOf(AFile);
  if (found >= 0) {
    // Found: to the top as it was stored, wherever the caller wanted it.
    std::rotate(FItems.begin(), FItems.begin() + found, FItems.begin() + found + 1);
  } else {
    // AIndex is held between 0 and the current size: -1 inserts at the front, 99 at the end of a
    // shorter list.
    const std::size_t at =
        AAppend ? FItems.size()
                : static_cast<std::size_t>(std::clamp<std::int32_t>(AIndex, 0, std::int32_t(FItems.size())));
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), AFile);
    while (FItems.size() > FMaximum) FItems.pop_back();
  }
  if (!FInhibitUpdate) RebuildMenu();
}

void TMRUFileList::InsertItem(std::int32_t AIndex, const std::string& AFile) { Place(AFile, AIndex, false); }

void TMRUFileList::AddItem(const std::string& AFile) { Place(AFile, 0, true); }

void TMRUFileList::ReplaceItem(const std::string& AOldItem, const std::string& ANewItem) {
  const std::int32_t found = IndexOf(AOldItem);
  if (found < 0) return;
  // The new text takes over the old one's position and does not move to the top.
  FItems[static_cast<std::size_t>(found)] = ANewItem;
  if (!FInhibitUpdate) RebuildMenu();
}

void TMRUFileList::AddStrings(const std::vector<std::string>& AFiles) {
  // The flag holds back the rebuild in Place, so the menu is built once at the end and not once
  // per file.
  FInhibitUpdate = true;
  for (const std::string& file : AFiles) AddItem(file);
  FInhibitUpdate = false;
  RebuildMenu();
}

void TMRUFileList::RemoveItem(const std::string& AFile) {
  const std::int32_t found = IndexOf(AFile);
  if (found < 0) return;
  FItems.erase(FItems.begin() + found);
  RebuildMenu();
}

// Entries without report data belong to someone else. The key differs from list to list, so two
// lists can share a menu without removing each other's items.
bool TMRUFileList::IsOwnItem(const TMenuEntry& AEntry) const {
  const TReportMenuData* data = AEntry.ReportData();
  return data && data->Group == FOwnerKey;
}

void TMRUFileList::RemoveAllItems() {
  FFullCaptions.clear();
  if (!FFileMenu) return;
  // The items live in the file menu or in its parent (and the submenu item's own entries go with it).
  for (TMenuEntry* owner : {FFileMenu, FFileMenu->Parent()}) {
    if (!owner) continue;
    // Backwards, because a deletion moves the later items down and a forward loop would skip one.
    for (std::int32_t i = owner->Count() - 1; i >= 0; --i)
      if (IsOwnItem(owner->Items(i))) owner->Delete(i);
  }
}

void TMRUFileList::RebuildMenu() {
  if (!FFileMenu) return;
  // This comes before the position is worked out: Count and IndexOf below have to see the menu
  // without the list's own items.
  RemoveAllItems();
  if (FItems.empty()) return;
  TMenuEntry* owner = FFileMenu;
  std::int32_t index = 0;
  // With the sub-items Open, Save and Exit the index is 2, in front of Exit. Without sub-items the
  // place is that of FFileMenu in its parent, and without a parent nothing is inserted.
  if (FFileMenu->Count() > 0) {
    index = FFileMenu->Count() - 1;
  } else {
    owner = FFileMenu->Parent();
    if (!owner) return;
    index = owner->IndexOf(*FFileMenu);
  }
  // Separators and the submenu item carry the owner key too, or the next rebuild would leave them
  // behind. They get tag 0, which ItemClicked ignores, as entry tags start at 1.
  const auto ownEntry = [this](const std::string& ACaption, std::int32_t ATag) {
    TReportMenuEntryInit init;
    init.Caption = ACaption;
    init.Tag = ATag;
    init.Data.Group = FOwnerKey;
    return init;
  };
  // target and at tell where the entries go, owner and index where the items around them go; the
  // two pairs part only when there is a submenu.
  TMenuEntry* target = owner;
  std::int32_t at = index;
  if (FUseSubmenu) {
    target = &owner->InsertReportEntry(index++, ownEntry(FSubmenuName, 0));
    at = 0;
  }
  // Without a submenu, index 2 and two entries give the separator at 2, the entries at 3 and 4 and
  // the closing separator at 5.
  if (FInsertSeparator) {
    if (FUseSubmenu) owner->InsertReportEntry(index++, ownEntry("-", 0));
    else owner->InsertReportEntry(at++, ownEntry("-", 0));
  }
  // The shortened texts of the entries shown; two that would read the same are shown whole, so that the user
  // tells them apart (the same file name in two folders whose ends look alike).
  std::vector<std::size_t> listed;
  // Parallel to listed: texts[n] belongs to FItems[listed[n]], as the filter may leave entries
  // out.
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FMRUFilter && !FMRUFilter(FItems[i])) continue;
    listed.push_back(i);
    // A maximum width of 0 turns shortening off.
    texts.push_back(FMaxCaptionWidth != 0 ? ShortenPathToWidth(FItems[i], FMaxCaptionWidth, FMeasure) : FItems[i]);
  }
  for (std::size_t a = 0; a < texts.size(); ++a)
    for (std::size_t b = a + 1; b < texts.size(); ++b)
      if (texts[a] == texts[b] && FItems[listed[a]] != texts[a]) {
        texts[a] = FItems[listed[a]];
        texts[b] = FItems[listed[b]];
      }
  std::int32_t shown = 0;
  for (std::size_t n = 0; n < listed.size(); ++n) {
    const std::size_t i = listed[n];
    const std::string& entry = FItems[i];
    ++shown;
    // The number counts the items shown, the tag counts positions in FItems. When the filter hides
    // the first entry, the second one reads "&1" but has tag 2, so that ItemClicked still finds
    // the right entry.
    const std::string number = "&" + std::to_string(shown) + " ";
    std::string caption = number + entry;
    FFullCaptions.push_back(caption);
    caption = number + texts[n];
    TReportMenuEntryInit init = ownEntry(caption, static_cast<std::int32_t>(i + 1));
    init.OnClick = [this](TMenuEntry& ASender) { ItemClicked(ASender.Tag()); };
    target->InsertReportEntry(at++, std::move(init));
  }
  // The closing separator: after the entries in the owner menu.
  if (FUseSubmenu) owner->InsertReportEntry(index, ownEntry("-", 0));
  else owner->InsertReportEntry(at, ownEntry("-", 0));
}

void TMRUFileList::ItemClicked(std::int32_t AItemNumber) {
  if (AItemNumber < 1 || static_cast<std::size_t>(AItemNumber) > FItems.size()) return;
  // A copy, because RemoveItem may take the text out of FItems before the click handler receives
  // it.
  const std::string entry = FItems[static_cast<std::size_t>(AItemNumber - 1)];
  // The item that was clicked goes with the rebuild: the work runs once its click has returned.
  auto work = [this, entry] {
    if (FRemoveOnClick) RemoveItem(entry);
    if (FOnMRUItemClick) FOnMRUItemClick(entry);
  };
  if (FDeferredCall) FDeferredCall(std::move(work));
  else work();
}

// True tells only that both names are set, even when the key could not be opened. Stored entries
// go behind those already in FItems, without the search for an equal entry that Place makes.
bool TMRUFileList::Load() {
  if (FAutoSaveName.empty() || FAutoSaveKey.empty()) return false;
  TRegistry registry;
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  const std::string base = FAutoSaveName.front() == '\\' ? FAutoSaveName : "\\" + FAutoSaveName;
  if (registry.OpenKey(base, true) && registry.OpenKey(FAutoSaveKey, false)) {
    // No more entries than the list keeps: a key of many values costs one read of its names.
    for (const std::string& name : registry.GetValueNames()) {
      if (FItems.size() >= FMaximum) break;
      std::string text;
      // Integers are taken as their decimal digits. Other types leave the text empty, and empty
      // texts are passed over.
      switch (registry.GetDataType(name)) {
        case TRegDataType::rdString:
        case TRegDataType::rdExpandString: text = registry.ReadString(name); break;
        case TRegDataType::rdInteger: text = std::to_string(registry.ReadInteger(name)); break;
        default: break;
      }
      if (!text.empty()) FItems.push_back(text);
    }
  }
  RebuildMenu();
  return true;
}

bool TMRUFileList::Save() {
  if (FAutoSaveName.empty() || FAutoSaveKey.empty()) return false;
  TRegistry registry;
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  const std::string base = FAutoSaveName.front() == '\\' ? FAutoSaveName : "\\" + FAutoSaveName;
  if (!registry.OpenKey(base, true)) return true;
  // An empty list deletes its key, so that the entries stored earlier do not come back with the
  // next Load.
  if (FItems.empty()) {
    registry.DeleteKey(FAutoSaveKey);
    return true;
  }
  // The whole key in one change: the store writes its file once, whatever the number of entries.
  TRegistryValueList values;
  values.reserve(FItems.size());
  for (std::size_t i = 0; i < FItems.size(); ++i)
    values.emplace_back(std::to_string(i), TRegistryValue::String(FItems[i]));
  registry.ReplaceKey(FAutoSaveKey, values);
  return true;
}

}  // namespace qvx
