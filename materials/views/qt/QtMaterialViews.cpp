/*
 * Builds the pages on which a classic material's parameters are shown and edited, and keeps pages,
 * tabs and shown materials in step. Setting materials on the view copies the filter and hands that
 * copy to the pages; each page then looks up the controller that fits the first material and
 * attaches it to its tree. A change in a page's tree travels back through callbacks to the model,
 * whose captions the tabs are redrawn from. The pages only point at the view's filter copy, so
 * they must take a new copy before the old one goes, and let go of it before the view's members
 * are destroyed.
 */
#include "materials/views/qt/QtMaterialViews.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "core/Observers.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/ClassicMaterialTree.h"
#include "materials/views/classic/MaterialTreeControllers.h"
#include "materials/views/qt/QtClassicMaterialTree.h"

namespace qvx {

namespace qt_material_views {

// The columns of the page's trees: those of its controller class (any registered one), else the standard ones.
TMaterialColumnsDefinition* columnsOf(const ClassInfo* AControllerClass) {
  // The first controller in the list that has a columns definition decides; those returning null
  // are passed over.
  for (TMaterialTreeController* controller : TMaterialTreeControllers::GetAssociatedObjectList(AControllerClass))
    if (TMaterialColumnsDefinition* columns = controller->ColumnsDefinition()) return columns;
  return StandardMaterialColumnsDefinition();
}

}  // namespace qt_material_views

using namespace qt_material_views;

// ---- one page ------------------------------------------------------------------------------------

TMaterialTreeView::TMaterialTreeView(bool AReadOnly, const ClassInfo* AControllerClass, QWidget* AParent)
    : TfrQvxFrame(AParent),
      FMandatoryTreeControllerAncestor(AControllerClass),
      FView(new TQtClassicMaterialTreeView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  // The columns are fixed here from the controller class, before any material is known. The tree
  // is built on the view and then given back to it, so the two point at each other until
  // ReleaseMaterials.
  FTree = std::make_unique<TMaterialTree>(FView, columnsOf(AControllerClass));
  FView->SetMaterialTree(FTree.get());
  FTree->SetReadOnly(AReadOnly);
  FTree->OnPropertyInTreeChanged = [this](TObject*) {
    if (OnPropertyInViewChanged) OnPropertyInViewChanged(this);
  };
}

// FView is a child widget and outlives this body, so it must have lost its tree before FTree goes.
TMaterialTreeView::~TMaterialTreeView() {
  ReleaseMaterials();
  FTree.reset();
}

// The callback is cleared first so that emptying the tree reports no change to the owner. Calling
// this twice is harmless, which the view's destructor relies on: it releases each page, and the
// page's own destructor does so again.
void TMaterialTreeView::ReleaseMaterials() {
  FTree->OnPropertyInTreeChanged = {};
  FView->SetMaterialTree(nullptr);
  FTree->SetMaterials(nullptr);
  FMaterials = nullptr;
  FTreeController = nullptr;
}

// Filters are compared by address, not content. TMaterialView makes its new copy while the old one
// still exists, so the addresses differ and the page is refreshed even for equal materials.
void TMaterialTreeView::SetMaterials(const TQvxMaterialListFilter* AMaterials) {
  if (AMaterials == FMaterials) return;
  FMaterials = AMaterials;
  FTree->SetMaterials(AMaterials);
  UpdateTreeController();
}

// Without materials the controller becomes null, which SetMaterials of the view turns into an
// empty caption. An unchanged controller is not attached again.
void TMaterialTreeView::UpdateTreeController() {
  TMaterialTreeController* controller = nullptr;
  if (FMaterials && FMaterials->Count() > 0)
    controller = TMaterialTreeControllers::GetAssociatedObjectFor(FMaterials->GetMaterial(0)->TreeTargetObject(),
                                                                  FMandatoryTreeControllerAncestor);
  if (controller == FTreeController) return;
  FTreeController = controller;
  if (controller) {
    controller->SetMaterialTree(FTree.get());
    FView->ApplyGroupSpans();
  }
}

TVirtualNode* TMaterialTreeView::GetNode(TMatPropKind AKind, int AIndex) const { return FTree->GetNode(AKind, AIndex); }

// A null node is ignored, so the result of GetNode can be passed straight in.
void TMaterialTreeView::EditNode(TVirtualNode* ANode) {
  if (ANode) FTree->EditNodeColumn(ANode, mcValue, 0);
}

void TMaterialTreeView::RefreshTree() { FView->Invalidate(); }

void TMaterialTreeView::SetInterpreter(TQvxInterpreter_Virtual* AInterpreter) { FTree->SetInterpreter(AInterpreter); }

TQvxInterpreter_Virtual* TMaterialTreeView::GetInterpreter() const { return FTree->Interpreter(); }

void TMaterialTreeView::FocusFirstRow() {
  setFocus(Qt::OtherFocusReason);
  TVirtualNode* root = FView->RootNode();
  // The rows tried are the children of the root's first child. Without them, or when none is
  // focusable, the page itself keeps the focus it took above.
  if (root->Children.empty() || root->Children[0]->Children.empty()) return;
  for (TVirtualNode* row = root->Children[0]->Children[0]; row; row = FView->NextSibling(row))
    if (FTree->IsFocusableCell(row, FTree->ActualColumns().empty() ? 0 : 1)) {
      FView->setCurrentIndex(FView->IndexOf(row, 0));
      FView->setFocus(Qt::OtherFocusReason);
      return;
    }
}

// ---- the view ------------------------------------------------------------------------------------

TMaterialView::TMaterialView(const std::vector<const ClassInfo*>& AControllerClasses, bool AReadOnly, QWidget* AParent)
    : TfrQvxFrame(AParent), FModel(AControllerClasses), FReadOnly(AReadOnly) {
  setFocusPolicy(Qt::TabFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (FModel.IsPageControlView()) {
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName("pc");
    layout->addWidget(FPageControl);
  }
  for (int i = 0; i < FModel.PageCount(); ++i) {
    const ClassInfo* type = FModel.ControllerClass(i);
    // The page starts without a parent; addTab or addWidget below gives it one. Its position in
    // FMaterialTreeViews, its tab index and its model index are the same number, which the
    // captured i relies on.
    auto* page = new TMaterialTreeView(FReadOnly, type);
    page->setObjectName(QString::fromStdString(TStandardMaterialViewCreators::PageComponentName(type->ClassName())));
    page->OnPropertyInViewChanged = [this, i](TMaterialTreeView*) {
      FModel.MarkModified(i);
      showCaptions();
    };
    if (FPageControl) FPageControl->addTab(page, QString());
    else layout->addWidget(page);
    FMaterialTreeViews.push_back(page);
  }
  // Connected only after the tabs are in, because adding the first tab already emits
  // currentChanged. FActivating keeps the setCurrentIndex call in activate from coming back here.
  if (FPageControl)
    QObject::connect(FPageControl, &QTabWidget::currentChanged, this, [this](int AIndex) {
      if (AIndex >= 0 && !FActivating) activate(AIndex);
    });
}

TMaterialView::~TMaterialView() {
  // Removing the pages changes the current tab: nothing is told from here on.
  if (FPageControl) QObject::disconnect(FPageControl, nullptr, this, nullptr);
  releaseSoil();
  // The pages go before the filter they show. Every page lets go of the materials before any goes (a page
  // that goes shows the next one, which must not measure a material its list freed meanwhile).
  hide();
  for (TMaterialTreeView* page : FMaterialTreeViews) {
    page->OnPropertyInViewChanged = {};
    page->ReleaseMaterials();
  }
  // Left to Qt, the pages would be deleted by the base class destructor, after FMaterials is gone.
  for (TMaterialTreeView* page : FMaterialTreeViews) delete page;
  FMaterialTreeViews.clear();
}

// Runs before new materials are taken and on destruction, so the soil's handler, which captures
// this view, does not outlast it. The observer object is kept for the next soil.
void TMaterialView::releaseSoil() {
  // A soil its list freed meanwhile is no longer observed: it is not touched.
  if (FSoil && FSoilObserver && FSoilObserver->ObservableCount() > 0) {
    FSoil->SetOnChangeOfStrategyClass({});
    FSoil->DetachObserver(FSoilObserver.get());
  }
  FSoil = nullptr;
}

// Null is remembered, but the pages go on showing what they had.
void TMaterialView::SetMaterial(TQvxMaterial* AMaterial) {
  FMaterial = AMaterial;
  if (!AMaterial) return;
  SetMaterials(TQvxMaterialListFilter(AMaterial));
}

void TMaterialView::SetMaterials(const TQvxMaterialListFilter& AMaterials) {
  releaseSoil();
  std::unique_ptr<TQvxMaterialListFilter> copy = TQvxMaterialListFilter::CreateCopy(AMaterials);
  for (TMaterialTreeView* page : FMaterialTreeViews) page->SetMaterials(copy.get());
  // The previous filter is freed only here, when the pages already point at the new one.
  FMaterials = std::move(copy);
  for (int i = 0; i < PageCount(); ++i) {
    TMaterialTreeController* controller = Page(i)->TreeController();
    FModel.SetCaption(i, controller ? TranslateText(controller->GetRootCaption()) : std::string());
  }
  showCaptions();
  if (FMaterials->Count() > 0)
    if (auto* soil = dynamic_cast<TMatSoil*>(FMaterials->GetMaterial(0))) {
      FSoil = soil;
      // The observer does nothing when notified; only its count of observed objects matters, in
      // releaseSoil.
      if (!FSoilObserver) FSoilObserver = std::make_unique<TObserver>([](TObject*) {});
      soil->AttachObserver(FSoilObserver.get());
      // Another soil model: every page takes the controller of the new model.
      soil->SetOnChangeOfStrategyClass([this](TObject*) {
        for (TMaterialTreeView* page : FMaterialTreeViews) page->UpdateTreeController();
      });
    }
}

void TMaterialView::showCaptions() {
  if (!FPageControl) return;
  for (int i = 0; i < PageCount(); ++i) FPageControl->setTabText(i, QString::fromStdString(FModel.Caption(i)));
}

// On a tab click the tab widget has already switched while the model still names the page being
// left, so that page's edit is the one cancelled.
void TMaterialView::activate(int APage) {
  // The page left ends its edit.
  if (APage != FModel.ActivePage()) ActivePage()->View()->CancelEditNode();
  FActivating = true;
  FModel.SetActivePage(APage);
  if (FPageControl) FPageControl->setCurrentIndex(APage);
  FActivating = false;
  showCaptions();
}

// With three pages and page 2 active, (2 + 1) % 3 gives page 0. At least one page is needed.
void TMaterialView::Next() { activate((FModel.ActivePage() + 1) % PageCount()); }

// Adding PageCount keeps the sum from going negative: from page 0 of three, (0 + 3 - 1) % 3 gives
// page 2.
void TMaterialView::Previous() { activate((FModel.ActivePage() + PageCount() - 1) % PageCount()); }

bool TMaterialView::SetActiveParameter(TMatPropKind AKind, int AIndex) {
  for (int i = 0; i < PageCount(); ++i)
    if (TVirtualNode* node = Page(i)->GetNode(AKind, AIndex)) {
      // The page is brought to the front first, so the editor opens on a visible tree.
      activate(i);
      Page(i)->EditNode(node);
      return true;
    }
  return false;
}

void TMaterialView::Refresh() { ActivePage()->RefreshTree(); }

void TMaterialView::SetInterpreter(TQvxInterpreter_Virtual* AInterpreter) {
  for (TMaterialTreeView* page : FMaterialTreeViews) page->SetInterpreter(AInterpreter);
}

TQvxInterpreter_Virtual* TMaterialView::GetInterpreter() const {
  return FMaterialTreeViews.empty() ? nullptr : FMaterialTreeViews.front()->GetInterpreter();
}

// The material only chooses the page classes here; the caller must still set it on the view to see
// it.
std::unique_ptr<TMaterialView> CreateMaterialView(TQvxMaterial* AMaterial, bool AReadOnly) {
  if (!AMaterial) return nullptr;
  return std::make_unique<TMaterialView>(TStandardMaterialViewCreators::PageControllerClasses(AMaterial), AReadOnly);
}

std::unique_ptr<TMaterialView> CreateMaterialView(const TQvxMaterialListFilter& AMaterials, bool AReadOnly) {
  if (AMaterials.Count() == 0) return nullptr;
  return CreateMaterialView(AMaterials.GetMaterial(0), AReadOnly);
}

}  // namespace qvx
