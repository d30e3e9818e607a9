// The program's MaterialX view frame on Qt: a page control (QTabWidget) with
// one page per tab of the material's editor controller, each page a tree-view
// frame with the read-only property tree of that tab's collection, merged over
// the materials shown (one value column each) and drawn in the frame's units.
// The tabs, their marks and Next/Previous come from TMaterialXViewFrameModel.
//
//   TVistarMaterialXViewFrame frame(pcatAddMaterialSet);
//   frame.SetPresentationSystemOfUnits(&units);
//   frame.SetMaterial(clay, GetMaterialEditorController(clay));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "materials/views/mx/MaterialXViewFrameModel.h"
#include "materials/views/mx/MultiMaterialXTools.h"
#include "objects/QvxObservableObject.h"
#include "ui/shell/qt/QvxFrame.h"

class QLabel;
class QTabWidget;

namespace qvx {

class TCTFixedEntityToControllerBasic;
class TMXPropertyCollectionClass;
class TQtVirtualTreeView;
class TQvxMaterialXListOfSameType;
class TSystemOfUnits;
class TVistarMaterialXTree;

// One page: the property tree of one collection class over the materials given.
class TVistarMaterialXTreeView : public TfrQvxFrame {
public:
  TVistarMaterialXTreeView(const TMXPropertyCollectionClass* ARootPropertyCollectionClass,
                           TPropertyCollectionAdjustmentType AAdjustmentType, QWidget* AParent = nullptr);
  ~TVistarMaterialXTreeView() override;

  // The merged root collection of the materials, its rows translated and expanded.
  void SetMaterials(const TQvxMaterialXListOfSameType* AMaterials);
  void SetPresentationSystemOfUnits(TSystemOfUnits* AUnits);
  // Expands every row and widens the first column to its content.
  void RefreshTree();
  bool HasNodeForIP(const std::string& AIPName);
  const TMXPropertyCollectionClass* RootPropertyCollectionClass() const { return FRootPropertyCollectionClass; }
  TVistarMaterialXTree* Tree() const { return FTree.get(); }
  TQtVirtualTreeView* View() const { return FView; }
  // Why the page has no rows (its collection could not be merged); empty when it has them.
  const std::string& Error() const { return FError; }

private:
  void detachSource();

  const TMXPropertyCollectionClass* FRootPropertyCollectionClass;
  TPropertyCollectionAdjustmentType FAdjustmentType;
  TQtVirtualTreeView* FView;  // a child
  QLabel* FMessage;           // a child
  std::string FError;
  std::unique_ptr<TVistarMaterialXTree> FTree;
  QvxPtr<TQvxObservableObject> FRootPropertyCollectionContainer;
  std::unique_ptr<TCTFixedEntityToControllerBasic> FCTFixedSourceController;
  TSystemOfUnits* FPresentationSystemOfUnits = nullptr;
};

class TVistarMaterialXViewFrame : public TfrQvxFrame {
public:
  explicit TVistarMaterialXViewFrame(TPropertyCollectionAdjustmentType AAdjustmentType, QWidget* AParent = nullptr);
  ~TVistarMaterialXViewFrame() override;

  void SetMaterial(TQvxMaterialX* AMaterial, const TMaterialXEditorController* AController);
  // The materials of the list with exactly the first one's class; a null or empty list changes nothing.
  void SetMaterials(TQvxMaterialXList* AMaterials, const TMaterialXEditorController* AController);
  void SetPresentationSystemOfUnits(TSystemOfUnits* AUnits);

  void Next();
  void Previous();
  // Fresh snapshots; the pages not shown get their marks.
  void UpdateTabCaptions();
  // The page of the property becomes active; false when no page holds it.
  bool MoveFocusToIP(const std::string& AIPName);

  TMaterialXViewFrameModel& Model() { return FModel; }
  QTabWidget* PageControl() const { return FPages; }
  int TreeViewCount() const { return static_cast<int>(FTreeViews.size()); }
  TVistarMaterialXTreeView* TreeView(int AIndex) const { return FTreeViews.at(static_cast<std::size_t>(AIndex)); }
  // The view of the active page; null without pages.
  TVistarMaterialXTreeView* ActiveTreeView() const;

private:
  void sync();
  void rebuildPages();
  void showCaptions();

  TPropertyCollectionAdjustmentType FAdjustmentType;
  TMaterialXViewFrameModel FModel;
  QTabWidget* FPages;                                 // a child
  std::vector<TVistarMaterialXTreeView*> FTreeViews;  // children of the pages
  int FBuiltTabs = -1;
  bool FSyncing = false;
  TSystemOfUnits* FPresentationSystemOfUnits = nullptr;
};

}  // namespace qvx
