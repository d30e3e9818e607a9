// The materials tree: the classic materials of one class (one set type) of a
// project, flat or grouped (soils by model, by drainage type, or by the first
// letter of their identification). Material rows show a square in the
// material's colour and its identification; group rows a folder picture.
// Every level is sorted by its texts, upper-cased (ASCII), ordinal.
//
// The tree keeps its rows' records (text, model key, drainage key, material)
// and its selection itself, over the view's nodes:
//
//   TMaterialsTree tree(&view, projectMaterials);
//   tree.SetViewCriteria(&TMatSoil::StaticClassType(), TGroupingOrder::goModelType);
//   tree.SelectMaterial(clay->UniqueID());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/MatPropKinds.h"
#include "runtime/Enum.h"
#include "ui/explorer/QvxVirtualTree.h"
#include "ui/explorer/TreeRowSelection.h"

namespace qvx {

class TQvxMaterial;
class TQvxMaterialList;
class TQvxMaterialListFilter;
class TMaterialsTree;

// ---------------------------------------------------------------------------
// The stock pictures the trees draw (folders); class-level state only. The
// platform layer hands the pictures it has at start-up; a type without one
// answers -1 and nothing is drawn.

// clang-format off
#define QVX_SYSTEM_IMAGE_TYPE(X) \
  X(sitDocNoAssoc) \
  X(sitDocAssoc) \
  X(sitImageFiles) \
  X(sitVideoFiles) \
  X(sitZipFile) \
  X(sitApplication) \
  X(sitFolder) \
  X(sitFolderOpen) \
  X(sitDriveRemovable) \
  X(sitDriveFixed) \
  X(sitDriveNet) \
  X(sitDriveNetDisabled) \
  X(sitDriveCD) \
  X(sitDriveRAM) \
  X(sitEntireNetwork) \
  X(sitMyNetwork) \
  X(sitInternet) \
  X(sitNetworkConnect) \
  X(sitServer) \
  X(sitServerShare) \
  X(sitPrinter) \
  X(sitPrinterNetwork) \
  X(sitDesktopPC) \
  X(sitMobilePC) \
  X(sitDigitalCamera) \
  X(sitVideoCamera) \
  X(sitCellphone) \
  X(sitFind) \
  X(sitRename) \
  X(sitDelete) \
  X(sitHelp) \
  X(sitWarning) \
  X(sitInfo) \
  X(sitError) \
  X(sitRecyclerEmpty) \
  X(sitRecyclerFull) \
  X(sitUsers) \
  X(sitShield) \
  X(sitLock) \
  X(sitKey)
// clang-format on
QVX_ENUM(TSystemImageType, std::uint8_t, QVX_SYSTEM_IMAGE_TYPE)
#undef QVX_SYSTEM_IMAGE_TYPE

class TSystemImageList {
public:
  // Whether the platform has the type's picture in the size (small or large).
  using TIconProbe = std::function<bool(TSystemImageType AType, bool ALarge)>;

  // The stock-icon number of the type on the desktop system the files come from.
  static int StockIconId(TSystemImageType AType);
  // Every type in order: a type the probe has as small picture gets the next
  // index; it must then also have the large one ("Did not expect icon with
  // system ID = %d to be present as small, but not as large", nothing kept).
  static void Initialize(const TIconProbe& AProbe);
  static void Finalize();
  // The index in the lists; -1 when the picture was not available.
  static int GetImageIndex(TSystemImageType AType);
  // The type at an index (for the widgets that hold the pictures); false when none.
  static bool TypeAt(int AIndex, TSystemImageType& AType);
  static const TTreeImageList& SmallImages();
  static const TTreeImageList& LargeImages();
};

// ---------------------------------------------------------------------------

// A row's record: a group's text and key, or a material and its text.
struct TMaterialsTreeNodeData {
  std::string Text;
  std::uint8_t ModelKey = 0;
  std::uint8_t DrainageKey = 0;
  TQvxMaterial* Material = nullptr;
};

// The flat list (the materials of the filter, shown by their identification).
class TMaterialsTreeManager {
public:
  explicit TMaterialsTreeManager(TMaterialsTree* AMaterialsTree) : FMaterialsTree(AMaterialsTree) {}
  virtual ~TMaterialsTreeManager() = default;
  TMaterialsTreeManager(const TMaterialsTreeManager&) = delete;
  TMaterialsTreeManager& operator=(const TMaterialsTreeManager&) = delete;

  bool IsMultiLevel() const { return FIsMultiLevel; }
  // 18 for the grouping managers, 0 for the flat one.
  int TreeIndent() const { return FIsMultiLevel ? 18 : 0; }
  virtual int GetRootNodeCount();
  // Fills row AIndex under AParent (null: a root row); true when it has children.
  virtual bool DoOnInitNode(const TMaterialsTreeNodeData* AParent, int AIndex, TMaterialsTreeNodeData& AData);
  virtual void DoOnFreeNode(TMaterialsTreeNodeData& AData) { AData.Text.clear(); }
  virtual int DoOnInitChildren(const TMaterialsTreeNodeData& ANode) { return 0; }

protected:
  TMaterialsTree* FMaterialsTree;
  bool FIsMultiLevel = false;
};

// Groups by a byte key of each material, in ascending key order; the
// members of a group in filter order.
class TKeyBasedMaterialsTreeManager : public TMaterialsTreeManager {
public:
  explicit TKeyBasedMaterialsTreeManager(TMaterialsTree* AMaterialsTree);
  int GetRootNodeCount() override;
  bool DoOnInitNode(const TMaterialsTreeNodeData* AParent, int AIndex, TMaterialsTreeNodeData& AData) override;
  int DoOnInitChildren(const TMaterialsTreeNodeData& ANode) override;

protected:
  virtual std::uint8_t KeyOf(TQvxMaterial* AMaterial) const = 0;
  virtual std::string TextOfKey(std::uint8_t AKey) const = 0;
  virtual void StoreKey(TMaterialsTreeNodeData& AData, std::uint8_t AKey) const = 0;
  virtual std::uint8_t StoredKey(const TMaterialsTreeNodeData& AData) const = 0;
  const std::vector<std::uint8_t>& Keys() const { return FKeys; }

private:
  const std::vector<TQvxMaterial*>* membersOf(std::uint8_t AKey) const;
  std::vector<std::uint8_t> FKeys;                   // the keys present, ascending
  std::vector<std::vector<TQvxMaterial*>> FMembers;  // per key, its materials in filter order
};

// By the soil model (ppSoilModel), 0 to 103; groups show the translated model name.
class TModelBasedMaterialsTreeManager : public TKeyBasedMaterialsTreeManager {
public:
  using TKeyBasedMaterialsTreeManager::TKeyBasedMaterialsTreeManager;

protected:
  std::uint8_t KeyOf(TQvxMaterial* AMaterial) const override;
  std::string TextOfKey(std::uint8_t AKey) const override;
  void StoreKey(TMaterialsTreeNodeData& AData, std::uint8_t AKey) const override { AData.ModelKey = AKey; }
  std::uint8_t StoredKey(const TMaterialsTreeNodeData& AData) const override { return AData.ModelKey; }
};

// By the drainage type (ppDrainage), 0 to 7: "Drained", "Undrained (A)", ...
class TDrainageBasedMaterialsTreeManager : public TKeyBasedMaterialsTreeManager {
public:
  using TKeyBasedMaterialsTreeManager::TKeyBasedMaterialsTreeManager;

protected:
  std::uint8_t KeyOf(TQvxMaterial* AMaterial) const override;
  std::string TextOfKey(std::uint8_t AKey) const override;
  void StoreKey(TMaterialsTreeNodeData& AData, std::uint8_t AKey) const override { AData.DrainageKey = AKey; }
  std::uint8_t StoredKey(const TMaterialsTreeNodeData& AData) const override { return AData.DrainageKey; }
};

// By the first code point of the identification, ASCII-upper-cased ("#" when empty).
class TNameBasedMaterialsTreeManager : public TMaterialsTreeManager {
public:
  explicit TNameBasedMaterialsTreeManager(TMaterialsTree* AMaterialsTree);
  int GetRootNodeCount() override;
  bool DoOnInitNode(const TMaterialsTreeNodeData* AParent, int AIndex, TMaterialsTreeNodeData& AData) override;
  int DoOnInitChildren(const TMaterialsTreeNodeData& ANode) override;
  static std::string KeyOf(TQvxMaterial* AMaterial);
  // The sorted group keys.
  const std::vector<std::string>& StringList() const { return FStringList; }

private:
  const std::vector<TQvxMaterial*>* membersOf(const std::string& AKey) const;
  std::vector<std::string> FStringList;
  std::vector<std::vector<TQvxMaterial*>> FMembers;  // per key, its materials in filter order
};

class TMaterialsTreeRenderer : public TQvxVirtualTreeRenderer_Virtual {
public:
  explicit TMaterialsTreeRenderer(TMaterialsTree* ATree);
  std::string ClassName() const override { return "TMaterialsTreeRenderer"; }
  // The text 3 pixels in, white on a selected row of a focused tree, else the button-text colour.
  void DrawNode(const TTreePaintInfo& APaintInfo) override;
  std::string GetText(TVirtualNode* ANode, int AColumn) override;

protected:
  TMaterialsTree* MaterialsTree() const;
  TColor FontColorOf(TVirtualNode* ANode) const;
  static int TextTop(ITreeCanvas& ACanvas, const TRect& ARect);
};

// Material rows: the text 18 pixels in and a 14 x 14 square of the material's
// colour at the left edge; group rows of a grouped tree: a folder picture
// (open while expanded) before the text.
class TMatTreeRendererWithColor : public TMaterialsTreeRenderer {
public:
  explicit TMatTreeRendererWithColor(TMaterialsTree* ATree);
  std::string ClassName() const override { return "TMatTreeRendererWithColor"; }
  void DrawNode(const TTreePaintInfo& APaintInfo) override;
  // Root rows of a grouped tree only (AKind 0 normal, 1 selected; others -1).
  int GetImageIndex(TVirtualNode* ANode, int AKind) const;
  int OpenImageIndex() const { return FOpenImageIndex; }
  int ClosedImageIndex() const { return FClosedImageIndex; }

private:
  int FOpenImageIndex;
  int FClosedImageIndex;
};

// Which materials may be dragged out of a tree, and the start and end of a drag.
class TMaterialsTreeDragStrategy {
public:
  virtual ~TMaterialsTreeDragStrategy() = default;
  virtual bool IsDragAllowed(TQvxMaterial* AMaterial) = 0;
  virtual void StartDrag() = 0;
  virtual void EndDrag() = 0;
};

class TMaterialsTree : public TQvxVirtualTree {
public:
  using TDragDropHandler = std::function<void(TMaterialsTree* ASource, TMaterialsTree* ATarget)>;
  using TDblClickHandler = std::function<void(TMaterialsTree* ATree)>;

  TMaterialsTree(IModelTreeView* AView, TQvxMaterialList* AMaterials, TDragDropHandler ADoOnDragDrop = {},
                 TDblClickHandler ADoOnDblClick = {});
  ~TMaterialsTree() override;
  std::string ClassName() const override { return "TMaterialsTree"; }

  TQvxMaterialList* Materials() const { return FMaterials; }
  const ClassInfo* MaterialClass() const { return FMaterialClass; }
  TGroupingOrder GroupingOrder() const { return FGroupingOrder; }
  const TQvxMaterialListFilter* MaterialsFilter() const { return FMaterialsFilter.get(); }
  TMaterialsTreeManager* TreeManager() const { return FTreeManager.get(); }
  // The rows' indent: the manager's.
  int TreeIndent() const { return FTreeManager ? FTreeManager->TreeIndent() : 0; }
  bool IsMultiLevel() const { return FTreeManager && FTreeManager->IsMultiLevel(); }
  // 1.8 times the height of "Wg" on the canvas, rounded.
  static int DefaultNodeHeightFor(ITreeCanvas& ACanvas);

  // The materials of exactly that class, grouped by the order, every level
  // sorted; a null class changes nothing.
  void SetViewCriteria(const ClassInfo* AMaterialClass, TGroupingOrder AGroupingOrder);
  // Builds the rows again with the class and order in place (nothing before the first SetViewCriteria).
  void Rebuild();

  // ---- rows
  TMaterialsTreeNodeData* NodeData(TVirtualNode* ANode);
  // All rows in tree order (children after their group, collapsed or not).
  std::vector<TVirtualNode*> RowsInTreeOrder();

  // ---- selection and focus
  // Clears the selection, then selects and focuses the first row (depth first) of the material; false when none.
  bool SelectMaterial(const TUniqueID& AUniqueID);
  void ClearSelection();
  void SetSelected(TVirtualNode* ANode, bool AValue);
  bool IsSelected(TVirtualNode* ANode) const;
  void FocusNode(TVirtualNode* ANode);
  // The focused row's material; null for none or a group.
  TQvxMaterial* GetSelectedMaterial();
  // The selected rows' materials in tree order (groups skipped).
  std::vector<TQvxMaterial*> GetSelectedMaterials();
  // The last unselected row before the focused one, else the first after it; its material.
  TQvxMaterial* GetUnselectedMaterialNearFocusedNode();
  // A click or key moved the focus: the focused row alone is selected; then told. (The frame adds rows with Ctrl.)
  void FocusChanged(TVirtualNode* ANode, int AColumn) override;
  std::function<void()> OnFocusChanged;

  // ---- dragging (no strategy: every material row may be dragged)
  TMaterialsTreeDragStrategy* DragStrategy() const { return FMaterialsTreeDragStrategy; }
  void SetDragStrategy(TMaterialsTreeDragStrategy* AStrategy) { FMaterialsTreeDragStrategy = AStrategy; }
  bool DragAllowed(TVirtualNode* ANode);
  // Only from another materials tree.
  bool DragOver(const TObject* ASource) const;
  void DragDrop(TMaterialsTree* ASource);
  void StartDrag();
  void EndDrag();
  void DblClick();

  // The text order of two rows: upper-cased (ASCII), ordinal.
  int CompareNodes(TVirtualNode* ANode1, TVirtualNode* ANode2);

private:
  TQvxMaterialList* FMaterials;
  const ClassInfo* FMaterialClass = nullptr;
  TGroupingOrder FGroupingOrder = TGroupingOrder::goNone;
  std::unique_ptr<TQvxMaterialListFilter> FMaterialsFilter;
  std::unique_ptr<TMaterialsTreeManager> FTreeManager;
  TMaterialsTreeDragStrategy* FMaterialsTreeDragStrategy = nullptr;
  TMaterialTreeRows<TMaterialsTreeNodeData> FRows;
  TDragDropHandler FDoOnDragDrop;
  TDblClickHandler FDoOnDblClick;
};

}  // namespace qvx
