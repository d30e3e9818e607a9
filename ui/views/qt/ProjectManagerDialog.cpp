/*
 * Shows a tree of projects with their windows below them, and turns double clicks and menu choices
 * into calls of handlers set from outside. The items carry only the addresses of their project and
 * window. Before one is used it is looked up again, the project in the list and the window in what
 * FViewWindowsOf reports, so an item that outlived its object leads to nothing. A menu command run
 * on a listed project ends with OnUpdate, which deletes and rebuilds all items.
 */
#include "ui/views/qt/ProjectManagerDialog.h"

#include <QScreen>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "runtime/Format.h"
#include "core/Translate.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "ui/views/ProjectManagerList.h"
#include "ui/views/qt/QtFormPlacement.h"

namespace qvx {

namespace project_manager_dialog {

// Both levels of the tree carry kProjectRole, only the window nodes carry kWindowRole; on a
// project node the latter reads as 0.
constexpr int kProjectRole = Qt::UserRole + 1;
constexpr int kWindowRole = Qt::UserRole + 2;

QString DialogText(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

}  // namespace project_manager_dialog

using namespace project_manager_dialog;

TFrmVistarProjectManagerDialog::TFrmVistarProjectManagerDialog(QWidget* AOwner,
                                                               TProjectManagerList* AProjectManagerList)
    : QDialog(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint), FProjectManagerList(AProjectManagerList) {
  // The placement is stored under this name, so it must be set before RestoreFormPlacement runs
  // below.
  setObjectName("TFrmVistarProjectManagerDialog");
  setWindowTitle(DialogText("Project manager"));
  setMinimumSize(180, 150);
  resize(312, 225);
  FTrvProjectTree = new QTreeWidget(this);
  FTrvProjectTree->setHeaderHidden(true);
  FTrvProjectTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTrvProjectTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTrvProjectTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Long project texts scroll rather than being cut off.
  FTrvProjectTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // A stretched last section would override the resize mode and tie the only column to the width
  // of the view, leaving nothing to scroll.
  FTrvProjectTree->header()->setStretchLastSection(false);
  FBtnClose = new QPushButton(DialogText("&Close"), this);
  // The dialog is only hidden, so its tree and handlers remain for the next time it is shown.
  connect(FBtnClose, &QPushButton::clicked, this, &QWidget::hide);

  FProjectPopupMenu = new QMenu(this);
  FActOpenModelView = FProjectPopupMenu->addAction(QIcon::fromTheme("window-new"), DialogText("Open model view"));
  FProjectPopupMenu->addSeparator();
  FActCloseProject = FProjectPopupMenu->addAction(QIcon::fromTheme("document-close"), DialogText("Close project"));
  FActCloseAllWindows = FProjectPopupMenu->addAction(DialogText("Close all windows"));
  FActCloseWindow = FProjectPopupMenu->addAction(QIcon::fromTheme("window-close"), DialogText("Close window"));
  // The information windows join the menu once they exist.
  connect(FProjectPopupMenu, &QMenu::triggered, this, [this](QAction* AAction) { RunMenuCommand(AAction); });
  // The clicked node is made the current one first, because RunMenuCommand acts on the current
  // item and not on the click. A click on empty space gives a null node, for which
  // PrepareContextMenu refuses the menu.
  connect(FTrvProjectTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& APosition) {
    QTreeWidgetItem* node = FTrvProjectTree->itemAt(APosition);
    if (node) FTrvProjectTree->setCurrentItem(node);
    if (PrepareContextMenu(node)) FProjectPopupMenu->popup(FTrvProjectTree->viewport()->mapToGlobal(APosition));
  });
  connect(FTrvProjectTree, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* ANode, int) { ActivateNode(ANode); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FBtnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTrvProjectTree, 1);
  layout->addLayout(buttons);
  // Centred on the main form unless the user placed it before.
  if (AOwner) move(AOwner->geometry().center() - rect().center());
  // Comes after the layout is filled, since the restoring also fits the dialog to the size its
  // content asks for.
  RestoreFormPlacement(this, "");
}

TFrmVistarProjectManagerDialog::~TFrmVistarProjectManagerDialog() {
  // The list is borrowed, so it is let go and not deleted. The placement is saved here while the
  // widget still has its name and geometry.
  FProjectManagerList = nullptr;
  SaveFormPlacement(this, "");
}

QString TFrmVistarProjectManagerDialog::ProjectNodeText(const TProjectManager& AProject) {
  return QString::fromStdString(
      Format("%s - %s, %s", {AProject.ProjectName(), AProject.CallTypeName(), AProject.GetPhaseStepDescription()}));
}

// Changes just the text of the matching item, so selection and folding stay as they are. The
// window's width is not adapted here; a longer caption scrolls until the next OnUpdate.
void TFrmVistarProjectManagerDialog::WindowCaptionChanged(const QMdiSubWindow* AWindow) {
  if (!AWindow) return;
  const auto address = QVariant::fromValue(reinterpret_cast<quintptr>(AWindow));
  for (QTreeWidgetItemIterator it(FTrvProjectTree); *it; ++it)
    if ((*it)->data(0, kWindowRole) == address) (*it)->setText(0, AWindow->windowTitle());
}

// Item pointers taken before this call are dangling after it, and the current item is lost.
void TFrmVistarProjectManagerDialog::OnUpdate() {
  FTrvProjectTree->setUpdatesEnabled(false);
  FTrvProjectTree->clear();
  if (FProjectManagerList)
    for (std::int32_t i = 0; i < FProjectManagerList->Count(); ++i) {
      auto* project = dynamic_cast<TVistarProjectManager*>(FProjectManagerList->Items(i));
      // An entry of another project type gets no line.
      if (!project) continue;
      auto* node = new QTreeWidgetItem(FTrvProjectTree, {ProjectNodeText(*project)});
      node->setIcon(0, QIcon::fromTheme("folder-documents", QIcon::fromTheme("folder")));
      node->setToolTip(0, node->text(0));
      node->setData(0, kProjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(project)));
      if (FViewWindowsOf)
        for (QMdiSubWindow* window : FViewWindowsOf(project)) {
          auto* child = new QTreeWidgetItem(node, {window->windowTitle()});
          child->setIcon(0, QIcon::fromTheme("view-preview", QIcon::fromTheme("image-x-generic")));
          // The window node repeats its project's address, so ProjectOfNode works on either level
          // without going to the parent.
          child->setData(0, kProjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(project)));
          child->setData(0, kWindowRole, QVariant::fromValue(reinterpret_cast<quintptr>(window)));
        }
      // Each rebuild unfolds the project again, even if the user had folded it.
      node->setExpanded(true);
    }
  FTrvProjectTree->setUpdatesEnabled(true);
  // Wide enough for its longest line (within the screen), so that no project or window reads cut off.
  int longest = 0;
  // Depth is 1 for a project and 2 for a window. With an indentation of 20, icons of 16 and a text
  // of 200 pixels, a window line takes 2 * 20 + 16 + 200 = 256; with the 60 added below that is
  // 316, so a dialog 312 wide grows to 316.
  for (QTreeWidgetItemIterator it(FTrvProjectTree); *it; ++it) {
    int depth = 1;
    for (const QTreeWidgetItem* parent = (*it)->parent(); parent; parent = parent->parent()) ++depth;
    longest = std::max(longest, depth * FTrvProjectTree->indentation() + FTrvProjectTree->iconSize().width() +
                                    FTrvProjectTree->fontMetrics().horizontalAdvance((*it)->text(0)));
  }
  // The frame, the margins of the layout and the vertical scroll bar's room.
  const int wanted = longest + 60;
  const int room = screen() ? screen()->availableGeometry().width() : wanted;
  // Shorter lines leave the width as it is, so a width the user chose is not taken back.
  if (wanted > width()) resize(std::min(wanted, room), height());
}

TVistarProjectManager* TFrmVistarProjectManagerDialog::ProjectOfNode(const QTreeWidgetItem* ANode) const {
  if (!ANode || !FProjectManagerList) return nullptr;
  auto* project = reinterpret_cast<TProjectManager*>(ANode->data(0, kProjectRole).value<quintptr>());
  // Only a project the list still holds.
  if (!project || FProjectManagerList->IndexOf(project) < 0) return nullptr;
  // The cast reads the object itself, so it has to follow the look-up; on a destroyed project it
  // would be undefined behaviour.
  return dynamic_cast<TVistarProjectManager*>(project);
}

// The stored address is only compared, not followed, until FViewWindowsOf reports the same window
// again; a project node gives null.
QMdiSubWindow* TFrmVistarProjectManagerDialog::WindowOfNode(const QTreeWidgetItem* ANode) const {
  if (!ANode || !ANode->parent()) return nullptr;
  TVistarProjectManager* project = ProjectOfNode(ANode);
  if (!project || !FViewWindowsOf) return nullptr;
  auto* window = reinterpret_cast<QMdiSubWindow*>(ANode->data(0, kWindowRole).value<quintptr>());
  for (QMdiSubWindow* candidate : FViewWindowsOf(project))
    if (candidate == window) return window;
  return nullptr;
}

bool TFrmVistarProjectManagerDialog::PrepareContextMenu(const QTreeWidgetItem* ANode) {
  if (!ProjectOfNode(ANode)) return false;
  const bool projectNode = ANode->parent() == nullptr;
  FActCloseProject->setVisible(projectNode);
  FActCloseAllWindows->setVisible(projectNode);
  FActCloseWindow->setVisible(!projectNode);
  // Opening a view is offered on both levels and is merely greyed while no view factory is
  // registered.
  FActOpenModelView->setEnabled(GetVistarViewFactory() != nullptr);
  return true;
}

void TFrmVistarProjectManagerDialog::ActivateNode(const QTreeWidgetItem* ANode) {
  if (!ProjectOfNode(ANode) || !FOnShowWindow) return;
  if (ANode->parent()) {
    if (QMdiSubWindow* window = WindowOfNode(ANode)) FOnShowWindow(window);
    // A window node whose window has gone does nothing; it does not fall back to the project's
    // first window.
    return;
  }
  if (!FViewWindowsOf) return;
  const std::vector<QMdiSubWindow*> windows = FViewWindowsOf(ProjectOfNode(ANode));
  if (!windows.empty()) FOnShowWindow(windows.front());
}

void TFrmVistarProjectManagerDialog::RunMenuCommand(QAction* AAction) {
  QTreeWidgetItem* node = FTrvProjectTree->currentItem();
  TVistarProjectManager* project = ProjectOfNode(node);
  if (!project) return;
  // Read before any handler runs, since a handler that leads to OnUpdate deletes the node.
  const bool projectNode = node->parent() == nullptr;
  if (AAction == FActOpenModelView) {
    if (const std::shared_ptr<IVistarViewFactory> factory = GetVistarViewFactory()) factory->AddModelView(*project);
  } else if (AAction == FActCloseProject) {
    if (projectNode && FOnCloseProject) FOnCloseProject(project);
  } else if (AAction == FActCloseAllWindows) {
    // FViewWindowsOf returns its vector by value, so closing windows does not disturb the loop.
    if (FViewWindowsOf && FOnCloseWindow)
      for (QMdiSubWindow* window : FViewWindowsOf(project)) FOnCloseWindow(window);
  } else if (AAction == FActCloseWindow) {
    if (FOnCloseWindow)
      if (QMdiSubWindow* window = WindowOfNode(node)) FOnCloseWindow(window);
  }
  // From here on node is deleted and project may be gone, so nothing may use them after this call.
  OnUpdate();
}

}  // namespace qvx
