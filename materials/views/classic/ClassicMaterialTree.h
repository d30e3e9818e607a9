// The tree that shows classic materials side by side: one row per group or
// parameter of a tree definition, a fixed "Property" and "Unit" column, one
// "Value" column per material and a trailing filler column. Each node carries
// one pointer, the definition item it shows; every cell is drawn and
// formatted by the node viewer of the row's property for the column's
// material, looked up as the cell is painted, measured or edited.
//
// Group rows are painted in bands by level (their caption runs across the
// row); only advanced groups show an expand button and only they collapse.
// Values are edited in place through the property edit link (by command
// when the tree has an interpreter); a press on a Boolean value cell toggles
// it once as the focus moves there. The caption cell spans its column from
// the left edge: the bands fill the indents, the caption follows them.
//
//   TMaterialTree tree(&view, StandardMaterialColumnsDefinition());
//   tree.SetMaterials(&materials);          // Property, Unit, Value, Value, filler
//   controller->SetMaterialTree(&tree);     // the rows of the controller's definition
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Observers.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/views/classic/MaterialTreeDefinition.h"
#include "ui/explorer/QvxVirtualTree.h"

namespace qvx {

class TMaterialTreeRenderer;
class TQvxInterpreter_Virtual;
class TQvxIntrinsicProperty;
class TQvxMaterial;
class TQvxMaterialListFilter;

inline constexpr TColor MaterialTreeRGB(int R, int G, int B) { return static_cast<TColor>(R | (G << 8) | (B << 16)); }
// The tree's ground, read-only cells and the caption column of property rows.
inline constexpr TColor kClassicMaterialTreeBackground = MaterialTreeRGB(249, 249, 249);
// The level bands 1 to 3, even and odd sibling index.
inline constexpr TColor kClassicMaterialTreeBands[3][2] = {
    {MaterialTreeRGB(183, 216, 255), MaterialTreeRGB(209, 230, 255)},
    {MaterialTreeRGB(218, 255, 187), MaterialTreeRGB(230, 255, 209)},
    {MaterialTreeRGB(251, 255, 174), MaterialTreeRGB(253, 255, 209)}};
// The band of a level (1 ..; deeper levels repeat the three).
TColor ClassicMaterialTreeBandColour(int ALevel, bool AOddSibling);

class TMaterialTree : public TQvxVirtualTree {
public:
  using TNotifyEvent = std::function<void(TObject* ASender)>;
  // The rectangle of a cell in the view's editor parent (the widgets give it).
  using TCellRectFunc = std::function<TRect(TVirtualNode* ANode, int AColumn)>;

  // The columns definition is not owned.
  TMaterialTree(IModelTreeView* AView, TMaterialColumnsDefinition* AColumnsDefinition);
  ~TMaterialTree() override;
  std::string ClassName() const override { return "TMaterialTree"; }

  TMaterialTreeRenderer* MaterialTreeRenderer() const { return FMaterialTreeRenderer; }
  TMaterialColumnsDefinition* ColumnsDefinition() const { return FColumnsDefinition; }
  const TQvxMaterialListFilter* Materials() const { return FMaterials; }
  // Watches every parameter of the materials and rebuilds the header; the same list does nothing.
  void SetMaterials(const TQvxMaterialListFilter* AValue);
  const TActualColumnsArray& ActualColumns() const { return FActualColumns; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);
  TTreeDefinitionGroup* Root() const { return FRoot; }
  void SetRoot(TTreeDefinitionGroup* AValue) { FRoot = AValue; }
  TQvxInterpreter_Virtual* Interpreter() const { return FInterpreter; }
  void SetInterpreter(TQvxInterpreter_Virtual* AValue) { FInterpreter = AValue; }
  TNotifyEvent OnPropertyInTreeChanged;
  TCellRectFunc CellRect;

  // The row height before the viewers' factors: the text height of "Wg" x 1.9
  // once the tree has a parent (the widgets tell it).
  int DefaultNodeHeight() const { return FDefaultNodeHeight; }
  void SetDefaultNodeHeightFromTextHeight(int ATextHeight);
  int Indent() const { return 15; }
  virtual int GetHeaderHeight() const { return 25; }

  // ---- rows
  // Removes every node.
  void ClearNodes();
  // A node for every item of Root, expanded, each initialised as it is made.
  void CreateAllNodes();
  // Expands every node below ANode (advanced groups too; the user may collapse those).
  void CollapseAdvancedNodes(TVirtualNode* ANode);
  // The definition item a node shows; null for the root or a node without one.
  TTreeDefinitionNode* NodeDefinition(TVirtualNode* ANode) const;
  TTreeDefinitionIntrinsicProperty* NodeRow(TVirtualNode* ANode) const;
  TTreeDefinitionGroup* NodeGroup(TVirtualNode* ANode) const;
  // Only advanced groups have an expand button and collapse.
  bool ShowsNodeButton(TVirtualNode* ANode) const;
  // The button sits in the last indent before the caption (X from the caption cell's left edge).
  bool IsOnNodeButton(TVirtualNode* ANode, int AXInCaptionCell) const;

  // ---- cells
  // The column's material, the first material for a column without one; null outside the actual columns.
  TQvxMaterial* ColumnMaterial(int AColumn) const;
  // The cell's material's property of the row's name; null for groups.
  TQvxIntrinsicProperty* NodeToIntrinsicProperty(TVirtualNode* ANode, int AColumn) const;
  // The row of the classic parameter (its description, the indexer appended
  // unless -1), ignoring case, depth first over every node; null when none.
  TVirtualNode* GetNode(TMatPropKind AMatPropKind, int AIndexer) const;
  // Edits the node in the AIndex-th (from 0) actual column of the kind; nothing when there is none.
  void EditNodeColumn(TVirtualNode* ANode, TMaterialColumnType AColumnType, int AIndex);
  virtual bool IsFocusableCell(TVirtualNode* ANode, int AColumn) const;
  // The edit rule: not read-only, an editable property with alternatives, focusable, the viewer allows it.
  bool CanEditNode(TVirtualNode* ANode, int AColumn) const;
  // The value cell is read-only: no material, no such property, or it is read-only or not published.
  bool IsReadOnlyValueCell(TVirtualNode* ANode, int AColumn) const;

  // ---- the mouse, as the widgets report it
  void MouseDown() { FMouseDown = true; }
  void MouseUp() { FMouseDown = false; }
  bool IsMouseDown() const { return FMouseDown; }

  // ---- the base tree's hooks
  bool IsCellEditable(TVirtualNode* ANode, int AColumn) override;
  bool FocusChanging(TVirtualNode* AOldNode, TVirtualNode* ANewNode, int AOldColumn, int ANewColumn) override;
  void FocusChanged(TVirtualNode* ANode, int AColumn) override;
  void CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) override;
  void FocusNeighbourControl(bool ADown) override;
  // The dump over the actual columns only.
  std::string ToString() const override;

protected:
  virtual std::unique_ptr<TMaterialTreeRenderer> CreateMaterialTreeRenderer();

private:
  void initNode(TVirtualNode* ANode, TTreeDefinitionNode* AItem);
  void createChildren(TVirtualNode* AParent, TTreeDefinitionGroup* AGroup);
  void parameterChanged(TObject* ASender);
  void rebuildColumns();

  TMaterialTreeRenderer* FMaterialTreeRenderer = nullptr;  // owned by the base tree
  const TQvxMaterialListFilter* FMaterials = nullptr;
  std::unique_ptr<TObserver> FMaterialsObserver;
  TMaterialColumnsDefinition* FColumnsDefinition;
  TActualColumnsArray FActualColumns;
  TTreeDefinitionGroup* FRoot = nullptr;
  bool FMouseDown = false;
  bool FReadOnly = false;
  TQvxInterpreter_Virtual* FInterpreter = nullptr;
  int FDefaultNodeHeight = 18;
};

class TMaterialTreeRenderer : public TQvxVirtualTreeRenderer_Virtual {
public:
  explicit TMaterialTreeRenderer(TMaterialTree* AOwner);
  // Releases the current material property control.
  ~TMaterialTreeRenderer() override;
  std::string ClassName() const override { return "TMaterialTreeRenderer"; }
  TMaterialTree* MaterialTree() const { return static_cast<TMaterialTree*>(Tree()); }

  // Brackets the tree's updates by the first material's begin- and end-update observables.
  void SetMaterials(const TQvxMaterialListFilter* AValue);
  // Hides the rows no material publishes and the groups left without visible rows.
  void SynchronizeGUI();
  // The visibility step of one node (its subtree evaluated in full).
  bool SynchronizeNode(TVirtualNode* ANode);

  void Collapsing(TVirtualNode* ANode) override {}
  // Only advanced groups may collapse.
  bool AllowsCollapsing(TVirtualNode* ANode) const;
  void BeforeCellPaint(const TTreePaintInfo& APaintInfo) override;
  void DrawNode(const TTreePaintInfo& APaintInfo) override;
  // The default height x the row's viewer factor x the font's ppi / 96.
  void MeasureItem(ITreeCanvas& ACanvas, TVirtualNode* ANode, int& ANodeHeight) override;
  // Empty for the filler column; ERangeError "Range check error" outside the columns.
  std::string GetText(TVirtualNode* ANode, int AColumn) override;

private:
  const TQvxMaterialListFilter* FMaterials = nullptr;
  std::unique_ptr<TObserver> FBeginUpdateObserver;
  std::unique_ptr<TObserver> FEndUpdateObserver;
};

}  // namespace qvx
