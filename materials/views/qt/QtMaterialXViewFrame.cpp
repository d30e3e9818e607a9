/*
 * Shows the properties of one or several materials as tabbed trees. The frame gives materials to
 * its model, and sync brings the tab widget in line with it: pages are rebuilt only when the
 * model's tabs changed, and then each page merges the materials into one root collection for its
 * tree. A tab change travels the other way, from the widget into the model, while FSyncing holds
 * back the signals of changes the frame makes itself. Trees, controllers and collections point at
 * one another, so they are taken apart in a fixed order.
 */
#include "materials/views/qt/QtMaterialXViewFrame.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "core/Translate.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MaterialXTree.h"
#include "objects/ObjectAccessors.h"
#include "ui/explorer/ControllerTranslators.h"
#include "ui/explorer/qt/QtKeptPictureWidgets.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"

namespace qvx {

namespace {

// The holder of a page's merged root collection (outside any object manager).
class TMaterialXTabContainer : public TQvxObservableObject {
  QVX_METACLASS(TMaterialXTabContainer, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MaterialXTabContainer"; }
};

}  // namespace

// ---------------------------------------------------------------------------
// A page

TVistarMaterialXTreeView::TVistarMaterialXTreeView(const TMXPropertyCollectionClass* ARootPropertyCollectionClass,
                                                   TPropertyCollectionAdjustmentType AAdjustmentType, QWidget* AParent)
    : TfrQvxFrame(AParent),
      FRootPropertyCollectionClass(ARootPropertyCollectionClass),
      FAdjustmentType(AAdjustmentType),
      FView(new TQtVirtualTreeView(this)),
      FMessage(new QLabel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMessage);
  layout->addWidget(FView);
  FMessage->setWordWrap(true);
  // The message takes the place of the missing rows and appears only when SetMaterials records an
  // error.
  FMessage->setVisible(false);
  FView->setIndentation(15);
  // Everything stays expanded: no expand buttons.
  FView->setRootIsDecorated(false);
  FView->setItemsExpandable(false);
  // Scales the row with the font: a font height of 16 gives 30.4, rounded to 30 pixels.
  FView->DefaultNodeHeight = static_cast<int>(std::lround(QFontMetrics(font()).height() * 1.9));
  FTree = std::make_unique<TVistarMaterialXTree>(FView);
  FView->SetTree(FTree.get());
}

TVistarMaterialXTreeView::~TVistarMaterialXTreeView() {
  // The source goes while the tree and its translator still exist to be detached from it. The view
  // is a child widget and outlives this body, so it must lose its pointer before the tree is
  // freed.
  detachSource();
  FView->SetTree(nullptr);
  FTree->ClassTranslator()->SetTree(nullptr);
  FTree.reset();
}

// Translator and tree let go first, then the objects they refer to are freed. The controller was
// made over the root collection, so it goes before the container in which that root was created.
// The tree itself stays and can take new materials.
void TVistarMaterialXTreeView::detachSource() {
  FTree->ClassTranslator()->SetSourceControllers(nullptr);
  FTree->SetRootObject(nullptr);
  FCTFixedSourceController.reset();
  FRootPropertyCollectionContainer.reset();
}

void TVistarMaterialXTreeView::SetMaterials(const TQvxMaterialXListOfSameType* AMaterials) {
  detachSource();
  FError.clear();
  // A null or empty list ends here with the old source already detached; sync relies on this to
  // make pages release their old materials.
  if (!AMaterials || AMaterials->GetCount() == 0) return;
  FRootPropertyCollectionContainer = TMaterialXTabContainer::Create(nullptr);
  TMXPropertyCollection* root = nullptr;
  try {
    root = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
        FRootPropertyCollectionContainer.get(), *AMaterials, FRootPropertyCollectionClass, FAdjustmentType);
  } catch (const std::exception& AError) {
    // The page tells why it has no rows; the other pages and the form go on.
    FError = AError.what();
  }
  FMessage->setText(QString::fromStdString(FError));
  FMessage->setVisible(!FError.empty());
  // A failed merge leaves the tree without a root, so later RefreshTree calls do nothing and the
  // container has no further use.
  if (!root) {
    FRootPropertyCollectionContainer.reset();
    return;
  }
  // The translator gets its source controller before the tree gets its root, and the rows are
  // expanded last, when there is a root to expand.
  FCTFixedSourceController = std::make_unique<TCTFixedEntityToControllerBasic>(root);
  (void)FCTFixedSourceController->RootObject();
  FTree->SetMaterials(AMaterials);
  FTree->ClassTranslator()->SetSourceControllers(FCTFixedSourceController.get());
  FTree->SetRootObject(root);
  RefreshTree();
}

void TVistarMaterialXTreeView::SetPresentationSystemOfUnits(TSystemOfUnits* AUnits) {
  FPresentationSystemOfUnits = AUnits;
  // Units affect only how values are drawn, so a repaint is enough and the rows are kept. The
  // units are borrowed and must outlive their use here.
  FTree->ModelTreeRenderer()->SetPresentationSystemOfUnits(AUnits);
  FView->viewport()->update();
}

void TVistarMaterialXTreeView::RefreshTree() {
  if (!FTree->RootObject()) return;
  FTree->ExpandMaterialTreeNodes();
  FView->resizeColumnToContents(0);
  FView->viewport()->update();
}

bool TVistarMaterialXTreeView::HasNodeForIP(const std::string& AIPName) { return FTree->HasNodeForIP(AIPName); }

// ---------------------------------------------------------------------------
// The frame

TVistarMaterialXViewFrame::TVistarMaterialXViewFrame(TPropertyCollectionAdjustmentType AAdjustmentType,
                                                     QWidget* AParent)
    : TfrQvxFrame(AParent), FAdjustmentType(AAdjustmentType), FPages(new TQtKeptPictureTabWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPages);
  setFocusPolicy(Qt::TabFocus);
  FPages->setVisible(false);
  // Reacts to the user's clicks and also to Next, Previous and MoveFocusToIP, which change the
  // index without raising FSyncing so that the model and the captions follow.
  QObject::connect(FPages, &QTabWidget::currentChanged, this, [this](int AIndex) {
    if (FSyncing) return;
    FModel.SetActiveTab(AIndex);
    if (TVistarMaterialXTreeView* view = ActiveTreeView()) view->RefreshTree();
    showCaptions();
  });
}

TVistarMaterialXViewFrame::~TVistarMaterialXViewFrame() {
  // The pages' trees show the model's materials: they go first.
  FSyncing = true;
  // removeTab takes a page out without deleting it, hence the explicit delete. It may also change
  // the current tab and emit currentChanged, which FSyncing keeps away from the half-emptied
  // frame.
  while (FPages->count() > 0) {
    QWidget* page = FPages->widget(0);
    FPages->removeTab(0);
    delete page;
  }
  FTreeViews.clear();
}

void TVistarMaterialXViewFrame::SetMaterial(TQvxMaterialX* AMaterial, const TMaterialXEditorController* AController) {
  FModel.SetMaterial(AMaterial, AController);
  sync();
}

void TVistarMaterialXViewFrame::SetMaterials(TQvxMaterialXList* AMaterials,
                                             const TMaterialXEditorController* AController) {
  if (!AMaterials || AMaterials->Count() == 0) return;
  FModel.SetMaterials(AMaterials, AController);
  sync();
}

void TVistarMaterialXViewFrame::SetPresentationSystemOfUnits(TSystemOfUnits* AUnits) {
  FPresentationSystemOfUnits = AUnits;
  // Reaches the pages that exist now; rebuildPages hands the stored units to those made later.
  for (TVistarMaterialXTreeView* view : FTreeViews) view->SetPresentationSystemOfUnits(AUnits);
}

// Keeps one order throughout: tab i of the model, page i of the widget and FTreeViews[i] belong
// together. The new pages have no materials yet; sync supplies them.
void TVistarMaterialXViewFrame::rebuildPages() {
  FSyncing = true;
  while (FPages->count() > 0) {
    QWidget* page = FPages->widget(0);
    FPages->removeTab(0);
    delete page;
  }
  FTreeViews.clear();
  for (int i = 0; i < FModel.TabCount(); ++i) {
    const TMaterialXViewFrameModel::TTab& tab = FModel.Tab(i);
    auto* view = new TVistarMaterialXTreeView(tab.CollectionClass, FAdjustmentType);
    view->setObjectName(QString::fromStdString(tab.Name));
    view->SetPresentationSystemOfUnits(FPresentationSystemOfUnits);
    FPages->addTab(view, QString::fromStdString(tab.Sheet->Caption()));
    FTreeViews.push_back(view);
  }
  FSyncing = false;
}

void TVistarMaterialXViewFrame::sync() {
  // The views of the old materials let go of them before anything else.
  const bool rebuilt = FModel.TabBuilds() != FBuiltTabs || FModel.TabCount() != static_cast<int>(FTreeViews.size());
  // Comparing the build counter catches a new set of tabs even when their number is the same; for
  // example, three tabs replaced by three others still force a rebuild.
  if (rebuilt) {
    for (TVistarMaterialXTreeView* view : FTreeViews) view->SetMaterials(nullptr);
    FBuiltTabs = FModel.TabBuilds();
    rebuildPages();
  }
  // Pages that were kept are refilled too, so a change of material with the same tabs costs no new
  // widgets.
  for (TVistarMaterialXTreeView* view : FTreeViews) view->SetMaterials(FModel.Materials());
  FPages->setVisible(FModel.PageControlVisible());
  FSyncing = true;
  // A negative active tab means there is none to select. The guard is up because the index comes
  // from the model and need not be sent back to it.
  if (FModel.ActiveTab() >= 0) FPages->setCurrentIndex(FModel.ActiveTab());
  FSyncing = false;
  showCaptions();
}

void TVistarMaterialXViewFrame::showCaptions() {
  // Bounded by both counts, so a caption is never asked of a tab or set on a page that one side
  // lacks.
  for (int i = 0; i < FModel.TabCount() && i < FPages->count(); ++i)
    FPages->setTabText(i, QString::fromStdString(FModel.Tab(i).Sheet->Caption()));
}

// The model picks the tab and the widget follows. If the index does not change, Qt emits no signal
// and nothing is refreshed.
void TVistarMaterialXViewFrame::Next() {
  FModel.Next();
  FPages->setCurrentIndex(FModel.ActiveTab());
}

void TVistarMaterialXViewFrame::Previous() {
  FModel.Previous();
  FPages->setCurrentIndex(FModel.ActiveTab());
}

void TVistarMaterialXViewFrame::UpdateTabCaptions() {
  FModel.UpdateTabCaptions();
  showCaptions();
}

bool TVistarMaterialXViewFrame::MoveFocusToIP(const std::string& AIPName) {
  std::string found;
  const int tab = FModel.FindTabOfIP(AIPName, found);
  if (tab < 0) return false;
  FPages->setCurrentIndex(tab);
  return true;
}

// Falls back to the first view when the widget's index matches none, so the result is null only
// when there are no views.
TVistarMaterialXTreeView* TVistarMaterialXViewFrame::ActiveTreeView() const {
  if (FTreeViews.empty()) return nullptr;
  const int index = FPages->currentIndex();
  return index >= 0 && index < static_cast<int>(FTreeViews.size()) ? FTreeViews[static_cast<std::size_t>(index)]
                                                                   : FTreeViews.front();
}

}  // namespace qvx
