// The classic material views on Qt. A TMaterialTreeView is one page: the
// classic material tree driven by the best-fitting controller of the page's
// controller class for the shown materials. A TMaterialView holds the pages of
// a material (TStandardMaterialViewCreators' table) in a QTabWidget shown only
// with more than one page; a property changing in an inactive page's tree
// marks its tab (" *"), opening the tab takes the mark; Next and Previous wrap,
// and the view's NextObservable tells a form when the page changed. A soil
// material's model change makes every page take its controller again.
//
//   std::unique_ptr<TMaterialView> view = CreateMaterialView(material, true);
//   if (view) { view->setParent(form); view->SetMaterial(material); }
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "materials/classic/MatPropKinds.h"
#include "materials/views/classic/MaterialViews.h"
#include "ui/shell/qt/QvxFrame.h"

class QTabWidget;

namespace qvx {

class TMatSoil;
class TMaterialTree;
class TMaterialTreeController;
class TQtClassicMaterialTreeView;
class TQvxInterpreter_Virtual;
class TQvxMaterial;
class TQvxMaterialListFilter;
struct TVirtualNode;

class TMaterialTreeView : public TfrQvxFrame {
public:
  TMaterialTreeView(bool AReadOnly, const ClassInfo* AControllerClass, QWidget* AParent = nullptr);
  ~TMaterialTreeView() override;

  // The materials shown (not owned); the same filter again changes nothing.
  void SetMaterials(const TQvxMaterialListFilter* AMaterials);
  const TQvxMaterialListFilter* Materials() const { return FMaterials; }
  // The tree shows nothing and the view no tree; the materials are not touched (their list may have freed them).
  void ReleaseMaterials();
  // Takes the controller of the page's class that fits the first material best (attached when it changed).
  void UpdateTreeController();
  TMaterialTreeController* TreeController() const { return FTreeController; }
  const ClassInfo* MandatoryTreeControllerAncestor() const { return FMandatoryTreeControllerAncestor; }
  TMaterialTree* Tree() const { return FTree.get(); }
  TQtClassicMaterialTreeView* View() const { return FView; }
  TVirtualNode* GetNode(TMatPropKind AKind, int AIndex) const;
  void EditNode(TVirtualNode* ANode);
  void RefreshTree();
  void SetInterpreter(TQvxInterpreter_Virtual* AInterpreter);
  TQvxInterpreter_Virtual* GetInterpreter() const;
  // Focuses the tree's first editable property row's value.
  void FocusFirstRow();
  // Told when a property the tree shows changed.
  std::function<void(TMaterialTreeView* ASender)> OnPropertyInViewChanged;

private:
  const ClassInfo* FMandatoryTreeControllerAncestor;
  const TQvxMaterialListFilter* FMaterials = nullptr;
  TMaterialTreeController* FTreeController = nullptr;
  TQtClassicMaterialTreeView* FView;  // a child
  std::unique_ptr<TMaterialTree> FTree;
};

class TMaterialView : public TfrQvxFrame {
public:
  TMaterialView(const std::vector<const ClassInfo*>& AControllerClasses, bool AReadOnly, QWidget* AParent = nullptr);
  ~TMaterialView() override;

  // Shows the one material (remembered).
  void SetMaterial(TQvxMaterial* AMaterial);
  TQvxMaterial* Material() const { return FMaterial; }
  // Shows the materials through the view's own copy of the filter.
  void SetMaterials(const TQvxMaterialListFilter& AMaterials);
  const TQvxMaterialListFilter* Materials() const { return FMaterials.get(); }

  TMaterialViewModel& Model() { return FModel; }
  int PageCount() const { return static_cast<int>(FMaterialTreeViews.size()); }
  TMaterialTreeView* Page(int AIndex) const { return FMaterialTreeViews.at(static_cast<std::size_t>(AIndex)); }
  TMaterialTreeView* ActivePage() const { return Page(FModel.ActivePage()); }
  // Null in the single-page view.
  QTabWidget* PageControl() const { return FPageControl; }
  bool GetNextVisible() const { return FModel.NextVisible(); }
  bool GetNextEnabled() const { return FModel.NextEnabled(); }
  bool GetPreviousEnabled() const { return FModel.PreviousEnabled(); }
  void Next();
  void Previous();
  TObservable& NextObservable() { return FModel.NextObservable(); }
  // The first page with a node for the parameter becomes active and the node is edited; false when none has.
  bool SetActiveParameter(TMatPropKind AKind, int AIndex);
  void Refresh();
  void SetInterpreter(TQvxInterpreter_Virtual* AInterpreter);
  TQvxInterpreter_Virtual* GetInterpreter() const;

private:
  void activate(int APage);
  void showCaptions();
  void releaseSoil();

  TMaterialViewModel FModel;
  bool FReadOnly;
  QTabWidget* FPageControl = nullptr;
  std::vector<TMaterialTreeView*> FMaterialTreeViews;  // children
  TQvxMaterial* FMaterial = nullptr;
  std::unique_ptr<TQvxMaterialListFilter> FMaterials;
  TMatSoil* FSoil = nullptr;                 // whose model change this view follows
  std::unique_ptr<TObserver> FSoilObserver;  // observes FSoil, to know whether it is still there
  bool FActivating = false;
};

// A new view with the material's pages (none for null), without parent.
std::unique_ptr<TMaterialView> CreateMaterialView(TQvxMaterial* AMaterial, bool AReadOnly);
// The view for the filter's first material; none for an empty filter.
std::unique_ptr<TMaterialView> CreateMaterialView(const TQvxMaterialListFilter& AMaterials, bool AReadOnly);

}  // namespace qvx
