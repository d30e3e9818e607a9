// The partial geometry panel of a view window: a filter edit above the model
// explorer tree of the view's entities, the match count below it, and the
// Show / Hide / Automatic popup. The view embeds it, borderless, in its model
// explorer panel (EmbedPartialGeometryDialog).
//
// The filter is applied 500 ms after the last change of its text; a double
// click on the edit clears it; F3 in the edit or the tree steps to the next
// match (Shift: the previous one).
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "core/MulticastEvent.h"
#include "ui/views/ModelExplorer.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

namespace qvx {

class TModel;
class TModelExplorerView;
class TVisualizationProject_Abstract;

class TFrmPartialGeometryDialog final : public QWidget {
public:
  // Shows the project's entities with the states of AVisibilityManager and
  // follows the project's model as it changes. Either may be null.
  TFrmPartialGeometryDialog(QWidget* AOwner, TVisibilityManager* AVisibilityManager,
                            TVisualizationProject_Abstract* AProjectManager);
  ~TFrmPartialGeometryDialog() override;

  // No right margin beside the edit and the tree (once embedded).
  void RemoveRightMargin();

  TModelExplorer& ModelExplorer() { return FModelExplorer; }
  TModelExplorerView* Tree() const { return FTree; }
  QLineEdit* FilterEdit() const { return FEdtFilter; }
  QLabel* MatchCountLabel() const { return FLblMatchCount; }
  QTimer* FilterTimer() const { return FTmrFilter; }
  QMenu* PopupMenu() const { return FPopup; }
  QAction* ShowAction() const { return FShow; }
  QAction* HideAction() const { return FHide; }
  QAction* AutomaticAction() const { return FAutomatic; }
  QAction* ShowAllAction() const { return FShowAll; }
  QAction* HideAllAction() const { return FHideAll; }

  // Sets the popup's entries for the node at APos of the tree's viewport and
  // selects it; false (only "Show all" and "Hide all") without an entity there.
  bool PreparePopup(const QPoint& APos);
  // The filter timer's work: applies the edit's text and shows the count.
  void ApplyFilter();

protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
  TEntity* selectedEntity() const;

  // The tree's items (declared first: the view refers to it).
  TModelExplorer FModelExplorer;
  // The model's change handler stays with the model (which may go before or
  // after this panel); it does nothing once the panel is gone.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  TMulticastEvent<TModel*>::TAnonymousHandlerProc FOnModelChanged;
  QLineEdit* FEdtFilter = nullptr;
  TModelExplorerView* FTree = nullptr;
  QLabel* FLblMatchCount = nullptr;
  QTimer* FTmrFilter = nullptr;
  QMenu* FPopup = nullptr;
  QAction* FShow = nullptr;
  QAction* FHide = nullptr;
  QAction* FAutomatic = nullptr;
  QAction* FShowAll = nullptr;
  QAction* FHideAll = nullptr;
};

// Makes the panel of a view's model explorer and puts it into APanel (filling
// it); APanel's earlier children stay. Returns the new panel.
TFrmPartialGeometryDialog* EmbedPartialGeometryDialog(QWidget* APanel, TVisibilityManager* AVisibilityManager,
                                                      TVisualizationProject_Abstract* AProjectManager);

class TVisualizationData;

// What a view window calls when its model explorer's panel is first shown
// empty: puts the view's explorer into the panel. Empty until installed (the
// program installs it at start-up), so a window without it shows no explorer.
using TModelExplorerPanelFactory = std::function<void(QWidget* APanel, TVisualizationData* AData)>;
const TModelExplorerPanelFactory& ModelExplorerPanelFactory();
// Installs EmbedPartialGeometryDialog over the view's visibility manager and project.
void InstallPartialGeometryDialog();
void UninstallPartialGeometryDialog();

}  // namespace qvx
