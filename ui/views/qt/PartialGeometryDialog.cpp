/*
 * Builds the panel that filters a project's entities in an explorer tree and shows or hides them,
 * and keeps the factory through which a view window gets that panel. Typing starts a timer whose
 * timeout runs ApplyFilter, which hands the text to the explorer and shows its match count. A
 * right click runs PreparePopup, which selects the clicked node, and the popup's entity actions
 * then work on that selection through the visibility manager. These paths share FModelExplorer,
 * which must outlive the tree view, while the model's change handler may outlive the panel.
 */
#include "ui/views/qt/PartialGeometryDialog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "model/datamodel/EntityModel.h"
#include "ui/views/qt/ModelExplorerView.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace partial_geometry_dialog {

QString Translated(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

// The model's root, or none when the model cannot build it.
TEntity* RootOf(TModel* AModel) {
  if (!AModel) return nullptr;
  try {
    return AModel->Root();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace partial_geometry_dialog

using namespace partial_geometry_dialog;

TFrmPartialGeometryDialog::TFrmPartialGeometryDialog(QWidget* AOwner, TVisibilityManager* AVisibilityManager,
                                                     TVisualizationProject_Abstract* AProjectManager)
    : QWidget(AOwner) {
  setObjectName("FrmPartialGeometryDialog");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  FEdtFilter = new QLineEdit(this);
  FEdtFilter->setObjectName("edtFilter");
  FEdtFilter->setPlaceholderText(Translated("Filter"));
  FEdtFilter->setClearButtonEnabled(true);
  FEdtFilter->installEventFilter(this);
  layout->addWidget(FEdtFilter);
  FTree = new TModelExplorerView(FModelExplorer, this);
  // With this policy Qt emits customContextMenuRequested for a right click, and for a scroll area
  // the position comes in viewport coordinates, which is what indexAt expects.
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(FTree, 1);
  FLblMatchCount = new QLabel(QStringLiteral("^nnn ") + Translated("matches found"), this);
  FLblMatchCount->setObjectName("lblMatchCount");
  FLblMatchCount->hide();
  layout->addWidget(FLblMatchCount);

  FTmrFilter = new QTimer(this);
  FTmrFilter->setObjectName("tmrFilter");
  FTmrFilter->setSingleShot(true);
  FTmrFilter->setInterval(500);
  connect(FTmrFilter, &QTimer::timeout, this, [this] { ApplyFilter(); });
  // Starting a running timer restarts it, so a burst of typing filters once: changes at 0, 200 and
  // 400 ms give a single ApplyFilter at about 900 ms.
  connect(FEdtFilter, &QLineEdit::textChanged, this, [this] { FTmrFilter->start(); });

  FPopup = new QMenu(this);
  FPopup->setObjectName("ppmModelExplorer");
  const auto add = [this](const char* ACaption, const char* AName, auto AHandler) {
    QAction* action = FPopup->addAction(Translated(ACaption));
    action->setObjectName(AName);
    connect(action, &QAction::triggered, this, AHandler);
    return action;
  };
  // This handler and the next two use VisibilityManager() unchecked, because selectedEntity()
  // returns null when there is no manager. The "all" actions do not go through it and test the
  // manager themselves.
  FShow = add("Show", "miShow", [this] {
    if (TEntity* entity = selectedEntity())
      FModelExplorer.VisibilityManager()->Visibilities().SetState(entity, true, true);
  });
  FHide = add("Hide", "miHide", [this] {
    if (TEntity* entity = selectedEntity())
      FModelExplorer.VisibilityManager()->Visibilities().SetState(entity, false, true);
  });
  FAutomatic = add("Automatic", "miAutomatic", [this] {
    if (TEntity* entity = selectedEntity())
      FModelExplorer.VisibilityManager()->AutomaticStates().SetState(entity, true, true);
  });
  FPopup->addSeparator();
  FShowAll = add("Show all", "miShowAll", [this] {
    if (TVisibilityManager* manager = FModelExplorer.VisibilityManager()) manager->Visibilities().SetRootState(true);
  });
  FHideAll = add("Hide all", "miHideAll", [this] {
    if (TVisibilityManager* manager = FModelExplorer.VisibilityManager()) manager->Visibilities().SetRootState(false);
  });
  // The result of PreparePopup is not needed: over an empty spot the menu still opens with the two
  // "all" actions.
  connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
    PreparePopup(APos);
    FPopup->popup(FTree->viewport()->mapToGlobal(APos));
  });

  RestoreFormPlacement(this, {});
  FModelExplorer.SetVisibilityManager(AVisibilityManager);
  TModel* model = AProjectManager ? AProjectManager->GetModel() : nullptr;
  FModelExplorer.SetRootEntity(RootOf(model));
  if (model) {
    // The lambda holds its own copy of the shared_ptr, so the flag can still be read after the
    // panel's members are destroyed; the panel itself is touched only while the flag is true.
    FOnModelChanged = TMulticastEvent<TModel*>::MakeAnonymousHandler([this, alive = FAlive](TModel* AModel) {
      if (*alive) FModelExplorer.OnModelChanged(AModel);
    });
    model->OnModelChanged().AddHandler(FOnModelChanged);
  }
  FEdtFilter->clear();
  // Clearing an edit that is already empty reports no text change, so the timer is started by hand
  // to get the first ApplyFilter.
  FTmrFilter->start();
}

// The tree is a Qt child, which ~QWidget would delete only after FModelExplorer, a member, had
// been destroyed. Deleting it here puts the two in the right order.
TFrmPartialGeometryDialog::~TFrmPartialGeometryDialog() {
  SaveFormPlacement(this, {});
  // The model may be gone already (a view window is deleted after its project): its event is not touched.
  *FAlive = false;
  // The view goes before the explorer it listens to.
  delete FTree;
  FTree = nullptr;
}

void TFrmPartialGeometryDialog::RemoveRightMargin() {
  QMargins margins = layout()->contentsMargins();
  margins.setRight(0);
  layout()->setContentsMargins(margins);
}

void TFrmPartialGeometryDialog::ApplyFilter() {
  // A direct call drops a pending timeout, so the same text is not applied a second time.
  FTmrFilter->stop();
  FModelExplorer.SetFilter(FEdtFilter->text().toStdString());
  FLblMatchCount->setText(QString::number(FModelExplorer.GetMatchCount()) + QStringLiteral(" ") +
                          Translated("matches found"));
  FLblMatchCount->setVisible(!FModelExplorer.Filter().empty());
}

TEntity* TFrmPartialGeometryDialog::selectedEntity() const {
  if (!FModelExplorer.VisibilityManager()) return nullptr;
  return FModelExplorer.GetNodeEntity(FModelExplorer.Selected());
}

// The three entity actions are hidden first, so that an early return does not leave them as the
// previous popup set them. Selecting the node is what ties the menu to the click, since the
// handlers read the explorer's selection and not APos.
bool TFrmPartialGeometryDialog::PreparePopup(const QPoint& APos) {
  FShow->setVisible(false);
  FHide->setVisible(false);
  FAutomatic->setVisible(false);
  const QModelIndex index = FTree->indexAt(APos);
  TExplorerNode* node = FTree->ItemModel()->Node(index);
  TEntity* entity = FModelExplorer.GetNodeEntity(node);
  if (!entity) return false;
  FModelExplorer.Select(node);
  const TExplorerPopupItems items =
      ExplorerPopupItems(FModelExplorer.VisibilityOf(entity), FModelExplorer.AutomaticOf(entity));
  FShow->setVisible(items.Show);
  FHide->setVisible(items.Hide);
  FAutomatic->setVisible(items.Automatic);
  return true;
}

// Returning true keeps the event from the edit, so a double click clears the text instead of
// selecting a word. Other events go on to QWidget.
bool TFrmPartialGeometryDialog::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (AObject == FEdtFilter) {
    if (AEvent->type() == QEvent::MouseButtonDblClick) {
      FEdtFilter->clear();
      return true;
    }
    if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_F3) {
      FModelExplorer.IncrementSearch(static_cast<QKeyEvent*>(AEvent)->modifiers() & Qt::ShiftModifier);
      return true;
    }
  }
  return QWidget::eventFilter(AObject, AEvent);
}

TFrmPartialGeometryDialog* EmbedPartialGeometryDialog(QWidget* APanel, TVisibilityManager* AVisibilityManager,
                                                      TVisualizationProject_Abstract* AProjectManager) {
  auto* dialog = new TFrmPartialGeometryDialog(APanel, AVisibilityManager, AProjectManager);
  // A layout already on the panel is reused, since a widget can have only one; the new dialog is
  // then appended to it. APanel is the dialog's Qt parent and deletes it.
  auto* layout = APanel->layout();
  if (!layout) {
    layout = new QVBoxLayout(APanel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(dialog);
  dialog->RemoveRightMargin();
  return dialog;
}

namespace partial_geometry_dialog {

// The function-local static is built on first use, so installing does not depend on the
// initialisation order of globals. This accessor is writable; callers outside get the const one
// below.
TModelExplorerPanelFactory& PanelFactory() {
  static TModelExplorerPanelFactory factory;
  return factory;
}

}  // namespace partial_geometry_dialog

const TModelExplorerPanelFactory& ModelExplorerPanelFactory() { return PanelFactory(); }

void InstallPartialGeometryDialog() {
  PanelFactory() = [](QWidget* APanel, TVisualizationData* AData) {
    // A null panel or null data is ignored. The returned dialog need not be kept, as APanel owns
    // it.
    if (APanel && AData) EmbedPartialGeometryDialog(APanel, &AData->VisibilityManager(), AData->ProjectManager());
  };
}

void UninstallPartialGeometryDialog() { PanelFactory() = {}; }

}  // namespace qvx
