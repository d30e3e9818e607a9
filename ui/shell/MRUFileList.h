// TMRUFileList: a short list of recently used files, shown as numbered items
// in a menu and kept in the registry under the current user. An entry is any
// text, compared without regard to ASCII letter case; entry 0 is the newest.
//
//   TMRUFileList list;
//   list.SetMaximum(10);
//   list.SetAutoSaveName(TGlobalGUIDefinitionsRegistry::GetVistarKey());
//   list.SetAutoSaveKey("MRU");
//   list.Load();
//   list.SetFileMenu(&exitItem);           // the entries stand above "E&xit"
//   list.SetOnMRUItemClick([](const std::string& AEntry) { ... });
//   list.InsertItem(0, "/w/dam.q3d (step 3)");
//
// The registry holds the entries as string values named "0", "1", ... in list
// order under the key AutoSaveName\AutoSaveKey, and nothing else there. The
// list's menu items are report entries of its own owner key (their group), so
// that it finds them again among the menu's other items; an item's tag is its
// entry's position plus 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx {

class TMenuEntry;

// The width of a text in pixels, in the font the captions are drawn in.
using TTextWidthMeasure = std::function<std::int32_t(std::string_view AText)>;

// A path shortened to fit AWidth: the path itself when it fits, else its root,
// "..." and as many of its last folders as fit, the file name always kept.
std::string ShortenPathToWidth(std::string_view APath, std::int32_t AWidth, const TTextWidthMeasure& AMeasure);

class TMRUFileList {
public:
  using TMRUClick = std::function<void(const std::string& AFileName)>;
  using TMRUFilter = std::function<bool(const std::string& AFileName)>;
  // Runs a click's work once the menu's own click handling has returned.
  using TDeferredCall = std::function<void(std::function<void()> AWork)>;

  TMRUFileList();
  // Saves when AutoSave is on and takes its items out of the menu.
  virtual ~TMRUFileList();
  TMRUFileList(const TMRUFileList&) = delete;
  TMRUFileList& operator=(const TMRUFileList&) = delete;

  const std::vector<std::string>& Items() const { return FItems; }

  std::uint8_t Maximum() const { return FMaximum; }
  // A lower maximum drops the entries beyond it at once.
  void SetMaximum(std::uint8_t AValue);
  bool RemoveOnClick() const { return FRemoveOnClick; }
  void SetRemoveOnClick(bool AValue) { FRemoveOnClick = AValue; }
  bool UseSubmenu() const { return FUseSubmenu; }
  void SetUseSubmenu(bool AValue);
  bool InsertSeparator() const { return FInsertSeparator; }
  void SetInsertSeparator(bool AValue);
  const std::string& SubmenuName() const { return FSubmenuName; }
  void SetSubmenuName(const std::string& AValue);
  std::int32_t MaxCaptionWidth() const { return FMaxCaptionWidth; }
  void SetMaxCaptionWidth(std::int32_t AValue);
  // The item that fixes where the entries appear: in front of its last
  // sub-item when it has some, else in front of the item itself. The menu
  // must outlive the list or be taken away first (SetFileMenu(nullptr)).
  TMenuEntry* FileMenu() const { return FFileMenu; }
  void SetFileMenu(TMenuEntry* AValue);
  bool AutoSave() const { return FAutoSave; }
  void SetAutoSave(bool AValue) { FAutoSave = AValue; }
  const std::string& AutoSaveName() const { return FAutoSaveName; }
  void SetAutoSaveName(const std::string& AValue) { FAutoSaveName = AValue; }
  const std::string& AutoSaveKey() const { return FAutoSaveKey; }
  void SetAutoSaveKey(const std::string& AValue) { FAutoSaveKey = AValue; }
  void SetOnMRUItemClick(TMRUClick AValue) { FOnMRUItemClick = std::move(AValue); }
  // Only entries the filter passes get a menu item; the others stay in the list.
  void SetMRUFilter(TMRUFilter AValue);
  void SetCaptionMeasure(TTextWidthMeasure AValue) { FMeasure = std::move(AValue); }
  void SetDeferredCall(TDeferredCall AValue) { FDeferredCall = std::move(AValue); }

  // An entry already there (any letter case) moves to the top as it was
  // stored; a new one goes in at AIndex and the oldest beyond Maximum go.
  void InsertItem(std::int32_t AIndex, const std::string& AFile);
  // As InsertItem, but a new entry is appended at the end.
  void AddItem(const std::string& AFile);
  void ReplaceItem(const std::string& AOldItem, const std::string& ANewItem);
  void AddStrings(const std::vector<std::string>& AFiles);
  void RemoveItem(const std::string& AFile);
  // Takes the list's items out of the menu; the entries stay.
  void RemoveAllItems();
  // False when AutoSaveName or AutoSaveKey is empty. Load appends the stored
  // entries in the registry's order up to Maximum; Save replaces the key's
  // values in one write and raises ERegistryException when the store refuses it.
  bool Load();
  bool Save();
  virtual void RebuildMenu();

  // The captions of the items the list shows, unshortened ("&1 /w/dam.q3d"), in menu order.
  const std::vector<std::string>& FullCaptions() const { return FFullCaptions; }
  // What picking the item numbered AItemNumber (its tag) does.
  void ItemClicked(std::int32_t AItemNumber);

private:
  std::int32_t IndexOf(const std::string& AFile) const;
  bool IsOwnItem(const TMenuEntry& AEntry) const;
  void Place(const std::string& AFile, std::int32_t AIndex, bool AAppend);

  std::vector<std::string> FItems;
  std::vector<std::string> FFullCaptions;
  std::uint8_t FMaximum = 5;
  bool FRemoveOnClick = true;
  bool FUseSubmenu = false;
  bool FInsertSeparator = true;
  std::string FSubmenuName;
  std::int32_t FMaxCaptionWidth = 200;
  TMenuEntry* FFileMenu = nullptr;
  bool FAutoSave = true;
  std::string FAutoSaveName = "\\Software\\My Application";
  std::string FAutoSaveKey = "MRU Items";
  TMRUClick FOnMRUItemClick;
  TMRUFilter FMRUFilter;
  TTextWidthMeasure FMeasure;
  TDeferredCall FDeferredCall;
  bool FInhibitUpdate = false;
  // The group of the list's menu items: unique per list.
  std::int32_t FOwnerKey = 0;
};

}  // namespace qvx
