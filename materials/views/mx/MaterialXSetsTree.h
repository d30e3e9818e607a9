// The sets tree: the MaterialX materials of one class, flat or grouped (soils
// by material model, by drainage type, or by the first letter of their
// identification). Each material row shows a swatch of its colour and its
// name, and, when the state function reports a problem, a short message on
// warning colours. Every level is sorted by caption, upper-cased, ordinal.
//
// The tree keeps its rows' records (caption, group key, material) and its
// selection itself, over the view's nodes:
//
//   TMaterialXSetsTree tree(&view, projectMaterials);
//   tree.SetViewCriteria(&TQvxSoilMaterialX::StaticClassType(), TGroupOrder::goModelType);
//   tree.SelectMaterial(clay->UniqueID());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/UniqueID.h"
#include "materials/views/mx/MaterialXGUITypes.h"
#include "ui/explorer/QvxVirtualTree.h"
#include "ui/explorer/TreeRowSelection.h"

namespace qvx {

class TQvxMaterialX;
class TQvxMaterialXClass;
class TQvxMaterialXList;
class TQvxMaterialXListFilter;
class TMaterialXSetsTree;

#define QVX_MATERIALX_VALIDITY(X) X(mxvOK) X(mxvValidationError) X(mxvDAValidationError)
QVX_ENUM(TMaterialXValidity, std::uint8_t, QVX_MATERIALX_VALIDITY)
#undef QVX_MATERIALX_VALIDITY

struct TMaterialXState {
  TMaterialXValidity Validity = TMaterialXValidity::mxvOK;
  std::string ShortMessage;
  std::string LongMessage;
  static TMaterialXState CreateOK() { return {}; }
  // The long message, or the short one when the long one is empty.
  const std::string& GetLongestMessage() const { return LongMessage.empty() ? ShortMessage : LongMessage; }
};
using TGetMaterialStateFunc = std::function<TMaterialXState(TQvxMaterialX*)>;

// The warning backgrounds of the rows (blue-green-red).
inline constexpr TColor kSetsTreeValidationErrorColour = 0xE1E4FF;
inline constexpr TColor kSetsTreeDAValidationErrorColour = 0xD7EBFA;
inline constexpr TColor kSetsTreeSelectedText = 0xFFFFFF;

// A row's record: a group's caption and key, or a material and its caption.
struct TMaterialXSetsNodeData {
  std::string Caption;
  std::uint8_t GroupKey = 0;
  TQvxMaterialX* Material = nullptr;
};

// The flat list (the materials of the filter, captioned by their identification).
class TMaterialXSetsTreeManager {
public:
  explicit TMaterialXSetsTreeManager(TMaterialXSetsTree* AMaterialsTree) : FTree(AMaterialsTree) {}
  virtual ~TMaterialXSetsTreeManager() = default;
  TMaterialXSetsTreeManager(const TMaterialXSetsTreeManager&) = delete;
  TMaterialXSetsTreeManager& operator=(const TMaterialXSetsTreeManager&) = delete;

  bool IsMultiLevel() const { return FIsMultiLevel; }
  int Indent() const { return FIsMultiLevel ? 18 : 0; }
  virtual int GetRootNodeCount();
  // Fills row AIndex under AParent (null: a root row); true when it has children.
  virtual bool DoOnInitNode(const TMaterialXSetsNodeData* AParent, int AIndex, TMaterialXSetsNodeData& AData);
  virtual int DoOnInitChildren(const TMaterialXSetsNodeData& ANode);

protected:
  TMaterialXSetsTree* FTree;
  bool FIsMultiLevel = false;
};

// Groups by a byte key of each material (the model, the drainage type), in ascending key order.
class TKeyBasedMaterialXSetsTreeManager : public TMaterialXSetsTreeManager {
public:
  explicit TKeyBasedMaterialXSetsTreeManager(TMaterialXSetsTree* AMaterialsTree);
  int GetRootNodeCount() override;
  bool DoOnInitNode(const TMaterialXSetsNodeData* AParent, int AIndex, TMaterialXSetsNodeData& AData) override;
  int DoOnInitChildren(const TMaterialXSetsNodeData& ANode) override;

protected:
  virtual std::uint8_t KeyOf(TQvxMaterialX* AMaterial) const = 0;
  virtual std::string CaptionOfKey(std::uint8_t AKey) const = 0;

private:
  std::vector<std::uint8_t> FKeys;                    // the keys present, ascending
  std::vector<std::vector<TQvxMaterialX*>> FMembers;  // per key, its materials in filter order
};

class TModelBasedMaterialXSetsTreeManager : public TKeyBasedMaterialXSetsTreeManager {
public:
  using TKeyBasedMaterialXSetsTreeManager::TKeyBasedMaterialXSetsTreeManager;

protected:
  std::uint8_t KeyOf(TQvxMaterialX* AMaterial) const override;
  std::string CaptionOfKey(std::uint8_t AKey) const override;
};

class TDrainageBasedMaterialXSetsTreeManager : public TKeyBasedMaterialXSetsTreeManager {
public:
  using TKeyBasedMaterialXSetsTreeManager::TKeyBasedMaterialXSetsTreeManager;

protected:
  std::uint8_t KeyOf(TQvxMaterialX* AMaterial) const override;
  std::string CaptionOfKey(std::uint8_t AKey) const override;
};

// Groups by the first code point of the identification, ASCII-upper-cased ("#" when empty).
class TNameBasedMaterialXSetsTreeManager : public TMaterialXSetsTreeManager {
public:
  explicit TNameBasedMaterialXSetsTreeManager(TMaterialXSetsTree* AMaterialsTree);
  int GetRootNodeCount() override;
  bool DoOnInitNode(const TMaterialXSetsNodeData* AParent, int AIndex, TMaterialXSetsNodeData& AData) override;
  int DoOnInitChildren(const TMaterialXSetsNodeData& ANode) override;
  static std::string KeyOf(TQvxMaterialX* AMaterial);

private:
  std::vector<std::string> FKeys;                     // sorted without regard to ASCII case
  std::vector<std::vector<TQvxMaterialX*>> FMembers;  // per key, its materials in filter order
};

class TMaterialXSetsTreeRenderer : public TQvxVirtualTreeRenderer_Virtual {
public:
  explicit TMaterialXSetsTreeRenderer(TMaterialXSetsTree* ATree);
  std::string ClassName() const override { return "TMaterialXSetsTreeRenderer"; }
  TGetMaterialStateFunc OnGetState;
  // The caption, 3 pixels in, white on a selected row of a focused tree.
  void DrawNode(const TTreePaintInfo& APaintInfo) override;
  // The row's caption in the first column (what the line shows, for its readers); empty elsewhere.
  std::string GetText(TVirtualNode* ANode, int AColumn) override;
  // The rows keep the tree's height: it is made from the font already.
  void MeasureItem(ITreeCanvas&, TVirtualNode*, int&) override {}

protected:
  TMaterialXSetsTree* SetsTree() const;
  bool SelectedAndFocused(TVirtualNode* ANode) const;
  static int TextTop(ITreeCanvas& ACanvas, const TRect& ARect);
};

// Material rows: warning background, short message in italic at the right, caption, 14 x 14 colour swatch.
class TMaterialXSetsTreeRendererWithColor : public TMaterialXSetsTreeRenderer {
public:
  using TMaterialXSetsTreeRenderer::TMaterialXSetsTreeRenderer;
  std::string ClassName() const override { return "TMaterialXSetsTreeRendererWithColor"; }
  void DrawNode(const TTreePaintInfo& APaintInfo) override;
};

// Tells the drop targets which material is being dragged (null when the drag ends).
class TMaterialXSetsTreeDragStrategy {
public:
  std::function<void(TQvxMaterialX*)> OnInitializeDropModes;
  void SetMaterialToDrag(TQvxMaterialX* AMaterial) { FMaterial = AMaterial; }
  TQvxMaterialX* Material() const { return FMaterial; }
  void StartDrag();
  void EndDrag();

private:
  TQvxMaterialX* FMaterial = nullptr;
};

class TMaterialXSetsTree : public TQvxVirtualTree {
public:
  using TDragDropHandler = std::function<void(TMaterialXSetsTree* ASource, TMaterialXSetsTree* ATarget)>;
  using TDblClickHandler = std::function<void(TMaterialXSetsTree* ATree)>;

  TMaterialXSetsTree(IModelTreeView* AView, TQvxMaterialXList* AMaterials, TDragDropHandler ADoOnDragDrop = {},
                     TDblClickHandler ADoOnDblClick = {});
  ~TMaterialXSetsTree() override;
  std::string ClassName() const override { return "TMaterialXSetsTree"; }

  TQvxMaterialXList* Materials() const { return FMaterials; }
  // Shown at the next SetViewCriteria.
  void SetMaterials(TQvxMaterialXList* AMaterials) { FMaterials = AMaterials; }
  TGroupOrder GroupOrder() const { return FGroupOrder; }
  const TQvxMaterialXListFilter* MaterialsFilter() const { return FMaterialsFilter.get(); }
  TMaterialXSetsTreeManager* TreeManager() const { return FTreeManager.get(); }
  TGetMaterialStateFunc OnGetMaterialState;

  // The materials of exactly that class, grouped by the order, every level
  // sorted. A null class changes nothing; an order without manager raises
  // "Group order type is not implemented: %d" and leaves the tree as it was.
  void SetViewCriteria(const TQvxMaterialXClass* AMaterialClass, TGroupOrder AGroupOrder);

  // ---- rows
  TMaterialXSetsNodeData* NodeData(TVirtualNode* ANode);
  // All rows in tree order (children after their group, collapsed or not).
  std::vector<TVirtualNode*> RowsInTreeOrder();
  TVirtualNode* FindMaterialNode(const TQvxMaterialX* AMaterial);

  // ---- selection and focus
  // Clears the selection, then selects and focuses the first row of the material; false when none.
  bool SelectMaterial(const TUniqueID& AUniqueID);
  void ClearSelection();
  void SetSelected(TVirtualNode* ANode, bool AValue);
  bool IsSelected(TVirtualNode* ANode) const;
  void FocusNode(TVirtualNode* ANode);
  // The focused row's material; null for none or a group.
  TQvxMaterialX* SelectedMaterial();
  // The selected rows' materials in tree order (groups skipped).
  std::vector<TQvxMaterialX*> SelectedMaterials();
  // The last unselected row before the focused one, else the first after it; its material.
  TQvxMaterialX* GetUnselectedMaterialNearFocusedNode();

  // ---- dragging
  TMaterialXSetsTreeDragStrategy* DragStrategy() const { return FDragStrategy.get(); }
  void SetDragStrategy(std::unique_ptr<TMaterialXSetsTreeDragStrategy> AStrategy);
  // Only material rows; the material goes to the strategy.
  bool DragAllowed(TVirtualNode* ANode);
  // Another sets tree only.
  bool DragOver(const TObject* ASource) const;
  void DragDrop(TMaterialXSetsTree* ASource);
  void StartDrag();
  void EndDrag();
  void MouseDown(TVirtualNode* ANode) { FMouseDownNode = ANode; }
  TVirtualNode* MouseDownNode() const { return FMouseDownNode; }
  void DblClick();
  // A click or key moved the focus: the focused row alone is selected, then OnFocusChangedTo is told.
  void FocusChanged(TVirtualNode* ANode, int AColumn) override;
  std::function<void()> OnFocusChangedTo;

  // The caption order of two rows: upper-cased (ASCII), ordinal.
  int CompareNodes(TVirtualNode* ANode1, TVirtualNode* ANode2);
  TMaterialXState StateOf(TQvxMaterialX* AMaterial) const;

private:
  void rebuild();

  TQvxMaterialXList* FMaterials;
  TGroupOrder FGroupOrder = TGroupOrder::goNone;
  std::unique_ptr<TQvxMaterialXListFilter> FMaterialsFilter;
  std::unique_ptr<TMaterialXSetsTreeManager> FTreeManager;
  std::unique_ptr<TMaterialXSetsTreeDragStrategy> FDragStrategy;
  TMaterialTreeRows<TMaterialXSetsNodeData> FRows;
  TVirtualNode* FMouseDownNode = nullptr;
  TDragDropHandler FDoOnDragDrop;
  TDblClickHandler FDoOnDblClick;
};

}  // namespace qvx
