/*
 * Builds a tree of menu entries over Qt menus and actions and keeps the short cuts of hidden items
 * working. Adding an entry goes through MakeAction, which creates the action, then Insert, which
 * puts the entry at the same index of FItems, so that menu and tree keep one order. An entry owns
 * its sub-entries, its key action and any submenu it made, while the action of an item belongs to
 * the menu it sits in. State changes update the entry's own flags first and then run through
 * KeyStateChanged, which searches from the root because any item of the tree may share the key.
 */
#include "ui/views/qt/QtMenuEntry.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

#include "runtime/CheckedMath.h"
#include "ui/views/qt/VistarImageResources.h"
#include "visualization/core/qt/MenuItemCaption.h"

namespace qvx {

namespace qt_menu_entry {

constexpr TShortCut kShift = 0x2000;
constexpr TShortCut kCtrl = 0x4000;
constexpr TShortCut kAlt = 0x8000;

// Digits and letters have the same codes on both sides and pass through. 0x70 to 0x87 map as one
// run: 0x74 gives Qt::Key_F1 + 4, which is F5. The answer 0 means no counterpart, which
// KeySequenceOf turns into an empty sequence.
int QtKeyOf(int AVirtualKey) {
  if ((AVirtualKey >= '0' && AVirtualKey <= '9') || (AVirtualKey >= 'A' && AVirtualKey <= 'Z')) return AVirtualKey;
  if (AVirtualKey >= 0x70 && AVirtualKey <= 0x87) return Qt::Key_F1 + (AVirtualKey - 0x70);
  switch (AVirtualKey) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x21: return Qt::Key_PageUp;
    case 0x22: return Qt::Key_PageDown;
    case 0x23: return Qt::Key_End;
    case 0x24: return Qt::Key_Home;
    case 0x25: return Qt::Key_Left;
    case 0x26: return Qt::Key_Up;
    case 0x27: return Qt::Key_Right;
    case 0x28: return Qt::Key_Down;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    case 0x6B: return Qt::Key_Plus;
    case 0x6D: return Qt::Key_Minus;
    default: return 0;
  }
}

// A menu of the menu bar shows its caption's markup as readable text (the bar draws plain text); an item of a
// menu shows it as readable text too (what the accessibility interface reads) and is drawn formatted by the
// program's menu style. The caption itself stays on the action for the lookups by caption.
constexpr const char* kCaptionProperty = kMenuMarkupCaptionProperty;

// An invalid QVariant removes a dynamic property. It is set after SetMenuItemCaption, so nothing
// that call may have put there remains on a menu-bar action.
void ShowCaption(QAction& AAction, const std::string& ACaption, bool AInMenuBar) {
  SetMenuItemCaption(AAction, ACaption);
  // The bar draws plain text only.
  if (AInMenuBar) AAction.setProperty(kMenuFormattedTextProperty, QVariant());
}

}  // namespace qt_menu_entry

using namespace qt_menu_entry;

TQtMenuEntry::TQtMenuEntry() = default;

TQtMenuEntry::TQtMenuEntry(TQtMenuEntry* AParent, QAction* AAction) : FParent(AParent), FAction(AAction) {}

TQtMenuEntry::~TQtMenuEntry() {
  // Entries before the menu their actions live in; the action lets go of its submenu first.
  FItems.clear();
  FKeyAction.reset();
  // The action of a menu-bar entry is its own menu's menuAction and goes with that menu, so it
  // needs no detaching. The action of a submenu belongs to the parent's menu and outlives FMenu
  // here.
  if (FAction && FMenu && FAction != FMenu->menuAction() && FAction->menu() == FMenu.get()) FAction->setMenu(nullptr);
  FMenu.reset();
}

QKeySequence TQtMenuEntry::KeySequenceOf(TShortCut AShortCut) {
  // The low byte is the key and the high bits are the modifiers: 0x6053 is 0x53 ('S') with 0x4000
  // and 0x2000, so Ctrl+Shift+S. Modifiers without a known key, such as 0x4000 alone, give an
  // empty sequence.
  const int key = QtKeyOf(AShortCut & 0xFF);
  if (AShortCut == 0 || key == 0) return {};
  int modifiers = 0;
  if (AShortCut & kShift) modifiers |= Qt::SHIFT;
  if (AShortCut & kCtrl) modifiers |= Qt::CTRL;
  if (AShortCut & kAlt) modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

// A menu that the action already carries is borrowed: the destructor leaves it alone, and the
// QPointer becomes null if its owner deletes it. Only a menu made here goes into FMenu and is
// owned.
QMenu& TQtMenuEntry::EnsureMenu() {
  if (QMenu* menu = Menu()) return *menu;
  if (FAction && FAction->menu()) {
    FBorrowedMenu = FAction->menu();
    return *FBorrowedMenu;
  }
  FMenu = std::make_unique<QMenu>(FAction ? FAction->text() : QString());
  if (FAction) FAction->setMenu(FMenu.get());
  return *FMenu;
}

std::vector<QMenu*> TQtMenuEntry::Menus() const {
  std::vector<QMenu*> menus;
  for (const auto& entry : FItems)
    if (QMenu* menu = entry->Menu()) menus.push_back(menu);
  return menus;
}

// Holds only the key actions that exist at the moment of the call, since UpdateKeyAction makes
// them on demand. The entries keep ownership, so a pointer is valid only as long as its entry.
std::vector<QAction*> TQtMenuEntry::KeyActions() const {
  std::vector<QAction*> actions;
  CollectKeyActions(actions);
  return actions;
}

void TQtMenuEntry::CollectKeyActions(std::vector<QAction*>& AActions) const {
  for (const auto& entry : FItems) {
    if (entry->FKeyAction) AActions.push_back(entry->FKeyAction.get());
    entry->CollectKeyActions(AActions);
  }
}

TQtMenuEntry& TQtMenuEntry::Root() {
  TQtMenuEntry* root = this;
  while (root->FParent) root = root->FParent;
  return *root;
}

// The loop stops before the root, whose own flag therefore has no effect. One hidden menu on the
// way up is enough to make the item count as not shown.
bool TQtMenuEntry::Shown() const {
  for (const TQtMenuEntry* entry = this; entry && entry->FParent; entry = entry->FParent)
    if (!entry->FVisible) return false;
  return true;
}

bool TQtMenuEntry::ShownItemAnswers(TShortCut AShortCut) const {
  for (const auto& entry : FItems)
    if ((entry->FShortCut == AShortCut && entry->FEnabled && entry->Shown()) || entry->ShownItemAnswers(AShortCut))
      return true;
  return false;
}

void TQtMenuEntry::UpdateKeyActions(TShortCut AShortCut) {
  for (const auto& entry : FItems) {
    if (entry->FShortCut == AShortCut) entry->UpdateKeyAction();
    entry->UpdateKeyActions(AShortCut);
  }
}

// The key action has the short cut only while the item is hidden: a shown item answers its key itself.
void TQtMenuEntry::UpdateKeyAction() {
  // An entry that loses its key keeps its key action, only without a sequence, so pointers handed
  // out by KeyActions stay valid and the action can be used again later.
  if (!FAction || FAction->isSeparator() || FShortCut == 0) {
    if (FKeyAction) FKeyAction->setShortcut(QKeySequence());
    return;
  }
  if (!FKeyAction) {
    FKeyAction = std::make_unique<QAction>(FAction->text());
    FKeyAction->setProperty(kCaptionProperty, FAction->property(kCaptionProperty));
    FKeyAction->setShortcutContext(Qt::WindowShortcut);
    FKeyAction->setProperty(kItemKeyProperty, KeySequenceOf(FShortCut));
    // FOnClick is read when the key is pressed, so a command replaced through SetOnClick takes
    // effect here too.
    QObject::connect(FKeyAction.get(), &QAction::triggered, [this] {
      if (FOnClick) FOnClick(*this);
    });
  }
  // FEnabled is used instead of Enabled(), because Qt reports a hidden action as disabled whatever
  // was asked for. Example: a hidden, enabled item with 0x4053 answers Ctrl+S until a shown,
  // enabled item has 0x4053 as well.
  const bool answers = !FVisible && FEnabled && !Root().ShownItemAnswers(FShortCut);
  FKeyAction->setShortcut(answers ? KeySequenceOf(FShortCut) : QKeySequence());
  FKeyAction->setEnabled(answers);
}

// A change of one item's state changes which of the items with its key answers it.
void TQtMenuEntry::KeyStateChanged(TShortCut AOldShortCut) {
  // Items with the old key are updated too: when a shown item gives up 0x4053, a hidden one with
  // that key may start to answer. The new state must already be stored, since the answers are
  // worked out from the fields.
  if (AOldShortCut != 0 && AOldShortCut != FShortCut) Root().UpdateKeyActions(AOldShortCut);
  if (FShortCut != 0) Root().UpdateKeyActions(FShortCut);
  else UpdateKeyAction();
}

TMenuEntry& TQtMenuEntry::Items(std::int32_t AIndex) const {
  CheckIndex(AIndex, FItems.size());
  return *FItems[static_cast<std::size_t>(AIndex)];
}

// AIndex must lie in 0..Count(), which MakeAction has checked by then. The returned reference
// survives later insertions, because the vector moves only the pointers and not the entries.
TQtMenuEntry& TQtMenuEntry::Insert(std::int32_t AIndex, std::unique_ptr<TQtMenuEntry> AEntry) {
  TQtMenuEntry& entry = *AEntry;
  FItems.insert(FItems.begin() + AIndex, std::move(AEntry));
  return entry;
}

QAction* TQtMenuEntry::MakeAction(const std::string& ACaption, std::int32_t AIndex) {
  // The check comes before anything is created. AIndex equal to Count() is valid: before stays
  // null, and insertAction then appends.
  if (AIndex < 0 || AIndex > Count()) RaiseRangeError();
  QAction* before =
      AIndex < Count() ? static_cast<TQtMenuEntry&>(Items(AIndex)).FAction : static_cast<QAction*>(nullptr);
  if (!FParent) {
    // A menu of the menu bar: the root owns its QMenu; the menu's action stands for it.
    auto* holder = new QMenu;
    // The new menu has no parent; each caller takes it over at once through action->menu() into
    // the entry's FMenu.
    ShowCaption(*holder->menuAction(), ACaption, true);
    return holder->menuAction();
  }
  QMenu& menu = EnsureMenu();
  // A separator has no text: some styles would draw it.
  const bool separator = ACaption == "-";
  auto* action = new QAction(&menu);
  if (separator) action->setSeparator(true);
  else ShowCaption(*action, ACaption, false);
  menu.insertAction(before, action);
  return action;
}

TQtMenuEntry& TQtMenuEntry::AddMenu(const std::string& ACaption, std::int32_t AHelpContext) {
  QAction* action = MakeAction(ACaption, Count());
  auto entry = std::unique_ptr<TQtMenuEntry>(new TQtMenuEntry(this, action));
  entry->FHelpContext = AHelpContext;
  // Must come before EnsureMenu, which would otherwise find the menu on the action and merely
  // borrow it, leaving it without an owner.
  if (!FParent) entry->FMenu.reset(action->menu());
  entry->EnsureMenu();
  return Insert(Count(), std::move(entry));
}

TQtMenuEntry& TQtMenuEntry::AddItem(const std::string& ACaption, TMenuClickEvent AOnClick, std::int32_t AHelpContext) {
  QAction* action = MakeAction(ACaption, Count());
  auto entry = std::unique_ptr<TQtMenuEntry>(new TQtMenuEntry(this, action));
  entry->FHelpContext = AHelpContext;
  entry->FOnClick = std::move(AOnClick);
  // The raw pointer stays good when the unique_ptr moves into FItems, as the entry itself does not
  // move.
  TQtMenuEntry* raw = entry.get();
  QObject::connect(action, &QAction::triggered, [raw] {
    if (raw->FOnClick) raw->FOnClick(*raw);
  });
  if (!FParent) entry->FMenu.reset(action->menu());
  return Insert(Count(), std::move(entry));
}

TQtMenuEntry& TQtMenuEntry::AddSeparator() { return AddItem("-"); }

TMenuEntry& TQtMenuEntry::InsertReportEntry(std::int32_t AIndex, TReportMenuEntryInit AInit) {
  QAction* action = MakeAction(AInit.Caption, AIndex);
  auto entry = std::unique_ptr<TQtMenuEntry>(new TQtMenuEntry(this, action));
  if (!FParent) entry->FMenu.reset(action->menu());
  entry->FTag = AInit.Tag;
  entry->FImageIndex = AInit.ImageIndex;
  // Only OnClick and Data are moved out of AInit, so its image index and short cut can still be
  // read below.
  entry->FOnClick = std::move(AInit.OnClick);
  entry->FReportData = std::move(AInit.Data);
  if (AInit.ImageIndex >= 0)
    action->setIcon(GetVistarImageResources().Icon(TVistarImageList::VisualizationMenuImages, AInit.ImageIndex));
  TQtMenuEntry* raw = entry.get();
  QObject::connect(action, &QAction::triggered, [raw] {
    if (raw->FOnClick) raw->FOnClick(*raw);
  });
  raw->SetShortCut(AInit.ShortCut);
  return Insert(AIndex, std::move(entry));
}

void TQtMenuEntry::SetImageIndex(std::int32_t AValue) {
  FImageIndex = AValue;
  if (!FAction) return;
  FAction->setIcon(AValue >= 0 ? GetVistarImageResources().Icon(TVistarImageList::VisualizationMenuImages, AValue)
                               : QIcon());
}

void TQtMenuEntry::Delete(std::int32_t AIndex) {
  CheckIndex(AIndex, FItems.size());
  std::unique_ptr<TQtMenuEntry> entry = std::move(FItems[static_cast<std::size_t>(AIndex)]);
  FItems.erase(FItems.begin() + AIndex);
  QAction* action = entry->FAction;
  // Below the root the action is a child of this entry's menu and outlives the entry, so it is
  // deleted here. For a menu of the menu bar it has already gone with its QMenu, and a second
  // delete would hit freed memory.
  const bool ownsMenuOfAction = !FParent;
  entry.reset();  // its sub-entries and its own submenu (a menu-bar menu takes its action along)
  if (!ownsMenuOfAction && action) {
    if (QMenu* menu = Menu()) menu->removeAction(action);
    delete action;
  }
}

std::string TQtMenuEntry::Caption() const {
  if (!FAction) return {};
  // Gives back the same "-" that MakeAction takes as the sign for a separator.
  if (FAction->isSeparator()) return "-";
  return MenuItemCaption(*FAction).toStdString();
}

void TQtMenuEntry::SetCaption(const std::string& ACaption) {
  if (!FAction || FAction->isSeparator()) return;
  // A parent without a parent is the root, so this entry is a menu of the menu bar.
  ShowCaption(*FAction, ACaption, FParent && !FParent->FParent);
}

bool TQtMenuEntry::Visible() const { return FAction ? FAction->isVisible() : FVisible; }

void TQtMenuEntry::SetVisible(bool AValue) {
  // The flag is stored before KeyStateChanged, which reads it to decide who answers the key.
  FVisible = AValue;
  if (FAction) FAction->setVisible(AValue);
  KeyStateChanged(FShortCut);
}

bool TQtMenuEntry::Enabled() const { return FAction ? FAction->isEnabled() : FEnabled; }

void TQtMenuEntry::SetEnabled(bool AValue) {
  FEnabled = AValue;
  if (FAction) FAction->setEnabled(AValue);
  KeyStateChanged(FShortCut);
}

void TQtMenuEntry::SetShortCut(TShortCut AValue) {
  const TShortCut old = FShortCut;
  FShortCut = AValue;
  if (FAction) FAction->setShortcut(KeySequenceOf(AValue));
  KeyStateChanged(old);
}

// Each caption picks the first match of its level, by shown text or stored caption, and the search
// goes on in that action's submenu. {"File", "Open"} finds "File" in AActions, then "Open" among
// its entries. An empty path gives null, as does a path that continues below an item without a
// submenu.
QAction* FindActionByPath(const QList<QAction*>& AActions, const std::vector<std::string>& APath) {
  QList<QAction*> actions = AActions;
  QAction* found = nullptr;
  for (const std::string& caption : APath) {
    found = nullptr;
    for (QAction* action : actions)
      if (action->text().toStdString() == caption ||
          action->property(kCaptionProperty).toString().toStdString() == caption) {
        found = action;
        break;
      }
    if (!found) return nullptr;
    actions = found->menu() ? found->menu()->actions() : QList<QAction*>{};
  }
  return found;
}

}  // namespace qvx
