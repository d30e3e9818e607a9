// TFrmVistarProjectManagerDialog: a small stay-on-top window with a tree of the
// open projects (level 0) and their view windows (level 1), from which the
// user shows, opens and closes projects and windows. The main form hands it
// its project list and the operations on windows it keeps.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMdiSubWindow;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qvx {

class TProjectManager;
class TProjectManagerList;
class TVistarProjectManager;

class TFrmVistarProjectManagerDialog : public QDialog {
public:
  TFrmVistarProjectManagerDialog(QWidget* AOwner, TProjectManagerList* AProjectManagerList);
  ~TFrmVistarProjectManagerDialog() override;

  // Rebuilds the tree from the list.
  void OnUpdate();
  // The window's line takes the window's caption of now (its plot or step changed).
  void WindowCaptionChanged(const QMdiSubWindow* AWindow);

  // The text of a project's node: "name - call type, phase and step".
  static QString ProjectNodeText(const TProjectManager& AProject);
  // The project of a node (none without a node, for a window node the window's project).
  TVistarProjectManager* ProjectOfNode(const QTreeWidgetItem* ANode) const;
  QMdiSubWindow* WindowOfNode(const QTreeWidgetItem* ANode) const;
  // Shows and hides the context menu's items for the node; false when the menu is not offered.
  bool PrepareContextMenu(const QTreeWidgetItem* ANode);
  // Double click: the first window of a project node, the window of a window node.
  void ActivateNode(const QTreeWidgetItem* ANode);

  QTreeWidget* Tree() const { return FTrvProjectTree; }
  QMenu* ProjectPopupMenu() const { return FProjectPopupMenu; }
  QAction* OpenModelViewAction() const { return FActOpenModelView; }
  QAction* CloseProjectAction() const { return FActCloseProject; }
  QAction* CloseAllWindowsAction() const { return FActCloseAllWindows; }
  QAction* CloseWindowAction() const { return FActCloseWindow; }

  void SetOnShowWindow(std::function<void(QMdiSubWindow*)> AHandler) { FOnShowWindow = std::move(AHandler); }
  void SetOnCloseWindow(std::function<void(QMdiSubWindow*)> AHandler) { FOnCloseWindow = std::move(AHandler); }
  void SetOnCloseProject(std::function<void(TProjectManager*)> AHandler) { FOnCloseProject = std::move(AHandler); }
  void SetViewWindowsOf(std::function<std::vector<QMdiSubWindow*>(const TProjectManager*)> AHandler) {
    FViewWindowsOf = std::move(AHandler);
  }

private:
  void RunMenuCommand(QAction* AAction);

  TProjectManagerList* FProjectManagerList = nullptr;
  QTreeWidget* FTrvProjectTree = nullptr;
  QPushButton* FBtnClose = nullptr;
  QMenu* FProjectPopupMenu = nullptr;
  QAction* FActOpenModelView = nullptr;
  QAction* FActCloseProject = nullptr;
  QAction* FActCloseAllWindows = nullptr;
  QAction* FActCloseWindow = nullptr;
  std::function<void(QMdiSubWindow*)> FOnShowWindow;
  std::function<void(QMdiSubWindow*)> FOnCloseWindow;
  std::function<void(TProjectManager*)> FOnCloseProject;
  std::function<std::vector<QMdiSubWindow*>(const TProjectManager*)> FViewWindowsOf;
};

}  // namespace qvx
