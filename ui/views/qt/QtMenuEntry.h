// TQtMenuEntry: the menu-entry tree the report catalogue fills (TMenuEntry),
// over Qt's menus and actions. The root stands for a window's main menu: its
// entries are the menus of the menu bar (QMenus the root owns), their entries
// actions in those menus; an entry given entries of its own gets a submenu.
// The main form merges a view's menus into its menu bar (Menus()).
//
// Short cuts are the classic 16-bit form: the key code with Shift 0x2000,
// Ctrl 0x4000 and Alt 0x8000; images come from the view menus' image list.
#pragma once

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "visualization/core/MenuEntry.h"

#include <QList>

class QAction;
class QKeySequence;
class QMenu;

namespace qvx {

// The key an item's key action stands for (a QKeySequence), also while the action holds none.
inline constexpr const char* kItemKeyProperty = "qvxItemKey";

class TQtMenuEntry final : public TMenuEntry {
public:
  // The root of a main menu.
  TQtMenuEntry();
  ~TQtMenuEntry() override;
  TQtMenuEntry(const TQtMenuEntry&) = delete;
  TQtMenuEntry& operator=(const TQtMenuEntry&) = delete;

  // --- the window's own design ---
  // A menu of the menu bar (on the root) or a submenu.
  TQtMenuEntry& AddMenu(const std::string& ACaption, std::int32_t AHelpContext = 0);
  TQtMenuEntry& AddItem(const std::string& ACaption, TMenuClickEvent AOnClick = {}, std::int32_t AHelpContext = 0);
  TQtMenuEntry& AddSeparator();
  // The menus of the menu bar (of the root's entries).
  std::vector<QMenu*> Menus() const;
  // Qt switches a hidden item off, its key with it; a hidden item with a short cut answers its key through an
  // action of its own that no menu shows (enabled while the item is hidden and not disabled, and while no shown
  // item has that key: one key never answers twice). These are the key actions of the entries below this one:
  // the window whose menu bar holds the menus adds them to itself.
  std::vector<QAction*> KeyActions() const;
  QAction* Action() const { return FAction; }
  QMenu* Menu() const { return FMenu.get() ? FMenu.get() : FBorrowedMenu.data(); }

  // --- TMenuEntry ---
  std::int32_t Count() const override { return static_cast<std::int32_t>(FItems.size()); }
  TMenuEntry& Items(std::int32_t AIndex) const override;
  TMenuEntry* Parent() const override { return FParent; }
  TMenuEntry& InsertReportEntry(std::int32_t AIndex, TReportMenuEntryInit AInit) override;
  void Delete(std::int32_t AIndex) override;
  std::string Caption() const override;
  // Shows the caption (its markup as readable text) in place of the current one.
  void SetCaption(const std::string& ACaption) override;
  std::int32_t HelpContext() const override { return FHelpContext; }
  std::int32_t Tag() const override { return FTag; }
  void SetTag(std::int32_t AValue) override { FTag = AValue; }
  bool Visible() const override;
  void SetVisible(bool AValue) override;
  bool Enabled() const override;
  void SetEnabled(bool AValue) override;
  TShortCut ShortCut() const override { return FShortCut; }
  void SetShortCut(TShortCut AValue) override;
  std::int32_t ImageIndex() const override { return FImageIndex; }
  // Another image of the view menus' image list (-1: none).
  void SetImageIndex(std::int32_t AValue);
  const TMenuClickEvent& OnClick() const override { return FOnClick; }
  // Another command for the item.
  void SetOnClick(TMenuClickEvent AOnClick) { FOnClick = std::move(AOnClick); }
  const TReportMenuData* ReportData() const override { return FReportData ? &*FReportData : nullptr; }

  // The key sequence of a classic short cut (empty for 0 or a key without a Qt counterpart).
  static QKeySequence KeySequenceOf(TShortCut AShortCut);

private:
  TQtMenuEntry(TQtMenuEntry* AParent, QAction* AAction);
  // The menu the entries of this entry go into, made when first needed.
  QMenu& EnsureMenu();
  TQtMenuEntry& Insert(std::int32_t AIndex, std::unique_ptr<TQtMenuEntry> AEntry);
  QAction* MakeAction(const std::string& ACaption, std::int32_t AIndex);
  void UpdateKeyAction();
  void KeyStateChanged(TShortCut AOldShortCut);
  // Every key action below the root whose item has the short cut.
  void UpdateKeyActions(TShortCut AShortCut);
  void CollectKeyActions(std::vector<QAction*>& AActions) const;
  bool Shown() const;
  bool ShownItemAnswers(TShortCut AShortCut) const;
  TQtMenuEntry& Root();

  TQtMenuEntry* FParent = nullptr;
  QAction* FAction = nullptr;
  std::unique_ptr<QMenu> FMenu;
  std::unique_ptr<QAction> FKeyAction;
  QPointer<QMenu> FBorrowedMenu;
  std::vector<std::unique_ptr<TQtMenuEntry>> FItems;
  std::int32_t FHelpContext = 0;
  std::int32_t FTag = 0;
  std::int32_t FImageIndex = -1;
  TShortCut FShortCut = 0;
  TMenuClickEvent FOnClick;
  std::optional<TReportMenuData> FReportData;
  bool FVisible = true;
  bool FEnabled = true;
};

// The action reached from AActions by the captions of APath (a menu's caption,
// then its entries' down to the item); null when a caption is not there.
QAction* FindActionByPath(const QList<QAction*>& AActions, const std::vector<std::string>& APath);

}  // namespace qvx
