// A menu tree held in memory: an entry with its sub-entries, keeping every
// property the menu interface sets. Used where the report catalogue fills a
// menu that no window shows (the variable tree of the custom formulas is read
// from one) and by tests.
//
//   TMemoryMenuEntry menu;
//   menu.AddOwn("&Window", kFixedMenuEntryHelpContext);  // a fixed entry, kept at the end
//   manager.UpdateMainMenu(menu, onClick);
//   menu.Find("&Deformations")->Count();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "visualization/core/MenuEntry.h"

namespace qvx {

class TMemoryMenuEntry : public TMenuEntry {
public:
  TMemoryMenuEntry() = default;
  explicit TMemoryMenuEntry(std::string ACaption, std::int32_t AHelpContext = 0)
      : FCaption(std::move(ACaption)), FHelpContext(AHelpContext) {}

  // An entry of the window's own menu design at the end of this menu.
  TMemoryMenuEntry& AddOwn(std::string ACaption, std::int32_t AHelpContext = 0) {
    auto entry = std::make_unique<TMemoryMenuEntry>(std::move(ACaption), AHelpContext);
    entry->FParent = this;
    FEntries.push_back(std::move(entry));
    return *FEntries.back();
  }

  // An own entry that runs AOnClick, with an image of the menus' image list.
  TMemoryMenuEntry& AddItem(std::string ACaption, TMenuClickEvent AOnClick, std::int32_t AImageIndex = -1) {
    TMemoryMenuEntry& entry = AddOwn(std::move(ACaption));
    entry.FOnClick = std::move(AOnClick);
    entry.FImageIndex = AImageIndex;
    return entry;
  }

  std::int32_t Count() const override { return static_cast<std::int32_t>(FEntries.size()); }
  TMemoryMenuEntry& Items(std::int32_t AIndex) const override { return *FEntries.at(static_cast<std::size_t>(AIndex)); }
  TMenuEntry* Parent() const override { return FParent; }
  TMenuEntry& InsertReportEntry(std::int32_t AIndex, TReportMenuEntryInit AInit) override {
    if (AIndex < 0 || AIndex > Count()) throw std::out_of_range("menu index");
    auto entry = std::make_unique<TMemoryMenuEntry>(std::move(AInit.Caption));
    entry->FParent = this;
    entry->FTag = AInit.Tag;
    entry->FImageIndex = AInit.ImageIndex;
    entry->FShortCut = AInit.ShortCut;
    entry->FOnClick = std::move(AInit.OnClick);
    entry->FData = std::move(AInit.Data);
    TMemoryMenuEntry& result = *entry;
    FEntries.insert(FEntries.begin() + AIndex, std::move(entry));
    return result;
  }
  void Delete(std::int32_t AIndex) override {
    if (AIndex < 0 || AIndex >= Count()) throw std::out_of_range("menu index");
    FEntries.erase(FEntries.begin() + AIndex);
  }

  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& ACaption) override { FCaption = ACaption; }
  std::int32_t HelpContext() const override { return FHelpContext; }
  std::int32_t Tag() const override { return FTag; }
  void SetTag(std::int32_t AValue) override { FTag = AValue; }
  bool Visible() const override { return FVisible; }
  void SetVisible(bool AValue) override { FVisible = AValue; }
  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool AValue) override { FEnabled = AValue; }
  TShortCut ShortCut() const override { return FShortCut; }
  void SetShortCut(TShortCut AValue) override { FShortCut = AValue; }
  std::int32_t ImageIndex() const override { return FImageIndex; }
  const TMenuClickEvent& OnClick() const override { return FOnClick; }
  const TReportMenuData* ReportData() const override { return FData ? &*FData : nullptr; }

  // Runs the entry's handler, as a click would.
  void Click() {
    if (FOnClick) FOnClick(*this);
  }
  // The first entry of this menu with that caption; null for none.
  TMemoryMenuEntry* Find(const std::string& ACaption) const {
    for (const auto& entry : FEntries)
      if (entry->FCaption == ACaption) return entry.get();
    return nullptr;
  }
  // The captions of the entries, "-" for separators; AVisibleOnly leaves out the hidden ones.
  std::vector<std::string> Captions(bool AVisibleOnly = false) const {
    std::vector<std::string> captions;
    for (const auto& entry : FEntries)
      if (!AVisibleOnly || entry->FVisible) captions.push_back(entry->FCaption);
    return captions;
  }
  // Every entry below this one, depth first (an entry before its sub-entries).
  void Walk(const std::function<void(const TMemoryMenuEntry&)>& AVisit) const {
    for (const auto& entry : FEntries) {
      AVisit(*entry);
      entry->Walk(AVisit);
    }
  }

private:
  std::string FCaption;
  std::int32_t FHelpContext = 0;
  std::int32_t FTag = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TShortCut FShortCut = 0;
  std::int32_t FImageIndex = -1;
  TMenuClickEvent FOnClick;
  std::optional<TReportMenuData> FData;
  TMenuEntry* FParent = nullptr;
  std::vector<std::unique_ptr<TMemoryMenuEntry>> FEntries;
};

}  // namespace qvx
