/*
 * Shows material parameters as a tree of groups and rows, with columns taken from a columns
 * definition, and keeps the display in step with the data. SetMaterials attaches the observers and
 * derives FActualColumns; CreateAllNodes mirrors the definition under FRoot and stores in each
 * node a pointer to its definition item. Cell queries, painting and editing start from that
 * pointer and the column's material, so the definition must outlive the nodes. The renderer sets
 * row visibility and paints bands and buttons, while caption, unit and value text come from node
 * viewers.
 */
#include "materials/views/classic/ClassicMaterialTree.h"

#include <cmath>

#include "core/SystemColors.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/QvxMaterials.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "materials/views/editors/PropertyEditLink.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/AsciiText.h"
#include "runtime/CheckedMath.h"
#include "ui/explorer/TreeCanvas.h"
#include "ui/explorer/VirtualNode.h"

namespace qvx {

// Levels count from 1 and repeat after three: level 4 gives (4 - 1) % 3 = 0, the band of level 1,
// and level 5 gives band 1. A level below 1 is held at band 0, so the index cannot turn negative.
TColor ClassicMaterialTreeBandColour(int ALevel, bool AOddSibling) {
  const int band = ALevel < 1 ? 0 : (ALevel - 1) % 3;
  return kClassicMaterialTreeBands[band][AOddSibling ? 1 : 0];
}

// ---------------------------------------------------------------------------
// The tree

TMaterialTree::TMaterialTree(IModelTreeView* AView, TMaterialColumnsDefinition* AColumnsDefinition)
    : TQvxVirtualTree(AView),
      FMaterialsObserver(std::make_unique<TObserver>([this](TObject* ASender) { parameterChanged(ASender); })),
      FColumnsDefinition(AColumnsDefinition) {
  auto renderer = CreateMaterialTreeRenderer();
  // The raw pointer is taken before the move, because SetRenderer receives the ownership and the
  // local variable is empty afterwards.
  FMaterialTreeRenderer = renderer.get();
  SetRenderer(std::move(renderer));
  if (View()) {
    View()->SetOnCollapsed([this](IModelTreeView* ASender, TVirtualNode* ANode) {
      // Only advanced groups collapse: any other node opens again.
      if (!ShowsNodeButton(ANode)) ASender->SetExpanded(ANode, true);
    });
  }
}

TMaterialTree::~TMaterialTree() {
  // The callback captures this tree, so it is removed first; a view that outlives the tree would
  // otherwise call into a destroyed object on the next collapse.
  if (View()) View()->SetOnCollapsed(nullptr);
  FActualColumns.clear();
  FMaterialsObserver.reset();
}

std::unique_ptr<TMaterialTreeRenderer> TMaterialTree::CreateMaterialTreeRenderer() {
  return std::make_unique<TMaterialTreeRenderer>(this);
}

void TMaterialTree::SetDefaultNodeHeightFromTextHeight(int ATextHeight) {
  // Rounds to the nearest pixel: a text height of 13 gives 24.7 and so 25. MeasureItem scales this
  // base for each row.
  FDefaultNodeHeight = static_cast<int>(std::lround(ATextHeight * 1.9));
}

void TMaterialTree::SetReadOnly(bool AValue) {
  if (FReadOnly == AValue) return;
  FReadOnly = AValue;
  if (View()) View()->Invalidate();
}

void TMaterialTree::SetMaterials(const TQvxMaterialListFilter* AValue) {
  // Compares the pointer, not the contents: after materials are added to the same list, passing it
  // again neither observes their parameters nor rebuilds the columns.
  if (AValue == FMaterials) return;
  // The observer leaves the old parameters before it joins the new ones; otherwise changes in a
  // list no longer shown would still reach parameterChanged.
  FMaterialsObserver->DetachFromAll();
  FMaterials = AValue;
  FMaterialTreeRenderer->SetMaterials(AValue);
  if (FMaterials)
    for (int m = 0; m < FMaterials->Count(); ++m)
      for (TMatParameter* parameter : FMaterials->GetMaterial(m)->MaterialParameters())
        parameter->AttachObserver(FMaterialsObserver.get());
  rebuildColumns();
}

// FActualColumns is recomputed even without a view, since the cell queries depend on it. View
// column i always corresponds to FActualColumns[i].
void TMaterialTree::rebuildColumns() {
  FActualColumns = FColumnsDefinition ? FColumnsDefinition->DetermineActualColumns(FMaterials) : TActualColumnsArray{};
  if (!View()) return;
  std::vector<TTreeColumn> columns;
  for (std::size_t i = 0; i < FActualColumns.size(); ++i) {
    TTreeColumn column;
    column.Caption = FActualColumns[i].Caption;
    column.Width = FActualColumns[i].Width;
    column.Fixed = FActualColumns[i].Fixed;
    column.Position = static_cast<int>(i);
    column.TagObject = FActualColumns[i].Material;
    columns.push_back(std::move(column));
  }
  // The filler is in the view but not in FActualColumns, so its number equals the array's size:
  // with four actual columns, 0 to 3, it is column 4. The range tests with >= below therefore
  // exclude it.
  TTreeColumn filler;
  filler.Position = static_cast<int>(columns.size());
  filler.Width = 0;
  columns.push_back(std::move(filler));
  View()->SetColumns(std::move(columns));
}

void TMaterialTree::parameterChanged(TObject* ASender) {
  auto* parameter = dynamic_cast<TMatParameter*>(ASender);
  // Parameters of the materials that have no row in this tree are dropped here. The event passes
  // the tree as sender, not the parameter.
  if (!parameter || !GetNode(parameter->ParameterType(), parameter->Indexer())) return;
  if (OnPropertyInTreeChanged) OnPropertyInTreeChanged(this);
}

// ---- rows

TTreeDefinitionNode* TMaterialTree::NodeDefinition(TVirtualNode* ANode) const {
  // The root is recognised by its missing parent and yields null. The payload is a void pointer,
  // so this cast holds only if a TTreeDefinitionNode pointer was stored, as initNode does; storing
  // a pointer of a derived type could give a different address.
  return ANode && ANode->Parent ? static_cast<TTreeDefinitionNode*>(const_cast<void*>(ANode->Payload)) : nullptr;
}

TTreeDefinitionIntrinsicProperty* TMaterialTree::NodeRow(TVirtualNode* ANode) const {
  return dynamic_cast<TTreeDefinitionIntrinsicProperty*>(NodeDefinition(ANode));
}

TTreeDefinitionGroup* TMaterialTree::NodeGroup(TVirtualNode* ANode) const {
  return dynamic_cast<TTreeDefinitionGroup*>(NodeDefinition(ANode));
}

bool TMaterialTree::ShowsNodeButton(TVirtualNode* ANode) const {
  TTreeDefinitionGroup* group = NodeGroup(ANode);
  return group && group->IsAdvanced();
}

bool TMaterialTree::IsOnNodeButton(TVirtualNode* ANode, int AXInCaptionCell) const {
  if (!ShowsNodeButton(ANode)) return false;
  // With an indent of 15, a level 2 group has its button zone at 15 <= X < 30. The whole indent
  // counts, not just the 9 pixel box that DrawNode paints in it.
  const int level = NodeDefinition(ANode)->Level();
  return AXInCaptionCell >= Indent() * (level - 1) && AXInCaptionCell < Indent() * level;
}

void TMaterialTree::ClearNodes() {
  if (View()) View()->Clear();
}

// The payload is set before the event fires, so a handler can already find the node's definition.
// The event is raised for each node made, not once for the whole build.
void TMaterialTree::initNode(TVirtualNode* ANode, TTreeDefinitionNode* AItem) {
  ANode->Payload = AItem;
  auto* group = dynamic_cast<TTreeDefinitionGroup*>(AItem);
  // The flag follows the expand button: a plain group is not marked, although createChildren still
  // adds its children.
  View()->SetHasChildren(ANode, group && group->IsAdvanced() && group->ItemCount() > 0);
  if (OnPropertyInTreeChanged) OnPropertyInTreeChanged(this);
}

// Adds nodes depth first in definition order, filling a group before its next sibling is added. An
// empty group gets a node without children, which SynchronizeNode later hides.
void TMaterialTree::createChildren(TVirtualNode* AParent, TTreeDefinitionGroup* AGroup) {
  for (int i = 0; i < AGroup->ItemCount(); ++i) {
    TVirtualNode* node = View()->AddChild(AParent);
    TTreeDefinitionNode* item = AGroup->GetItem(i);
    initNode(node, item);
    if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(item)) createChildren(node, group);
  }
}

// Adds under the view's root without clearing it; nodes of an earlier definition have to be
// removed with ClearNodes beforehand.
void TMaterialTree::CreateAllNodes() {
  if (!View() || !FRoot) return;
  View()->BeginUpdate();
  try {
    createChildren(View()->RootNode(), FRoot);
  } catch (...) {
    // The error path closes the update bracket too, or the BeginUpdate above would stay unmatched.
    // Nodes added before the exception remain.
    View()->EndUpdate();
    throw;
  }
  View()->EndUpdate();
}

// ANode itself keeps its state; the walk opens its descendants that have children, each parent
// before the nodes below it.
void TMaterialTree::CollapseAdvancedNodes(TVirtualNode* ANode) {
  if (!View() || !ANode) return;
  for (TVirtualNode* child = View()->FirstChild(ANode); child; child = View()->NextSibling(child)) {
    // Advanced groups start expanded as every other node does; the user may collapse them.
    if (View()->ChildCount(child) > 0) View()->SetExpanded(child, true);
    CollapseAdvancedNodes(child);
  }
}

// ---- cells

TQvxMaterial* TMaterialTree::ColumnMaterial(int AColumn) const {
  if (AColumn < 0 || static_cast<std::size_t>(AColumn) >= FActualColumns.size()) return nullptr;
  if (TQvxMaterial* material = FActualColumns[static_cast<std::size_t>(AColumn)].Material) return material;
  // A column without a material of its own, such as the caption, borrows the first one, so its
  // cells can still find a property and a viewer.
  return FMaterials && FMaterials->Count() > 0 ? FMaterials->GetMaterial(0) : nullptr;
}

TQvxIntrinsicProperty* TMaterialTree::NodeToIntrinsicProperty(TVirtualNode* ANode, int AColumn) const {
  TTreeDefinitionIntrinsicProperty* row = NodeRow(ANode);
  return row ? row->PropertyOf(ColumnMaterial(AColumn)) : nullptr;
}

// Builds the row name from the description and the indexer and compares in lower case: a
// description "Abc" with indexer 2 looks for "abc2", with -1 for "abc". A kind outside the
// enumeration or without a description gives null.
TVirtualNode* TMaterialTree::GetNode(TMatPropKind AMatPropKind, int AIndexer) const {
  if (!View() || static_cast<std::size_t>(AMatPropKind) >= EnumCount<TMatPropKind>()) return nullptr;
  std::string name(ParameterInfoArray[AMatPropKind].Description);
  if (name.empty()) return nullptr;
  if (AIndexer != -1) name += std::to_string(AIndexer);
  const std::string wanted = AsciiLowerCase(name);
  // A std::function, because the lambda has to call itself. Each node is tested before its
  // children, and those before its next sibling, so the topmost match wins.
  std::function<TVirtualNode*(TVirtualNode*)> search = [&](TVirtualNode* AParent) -> TVirtualNode* {
    for (TVirtualNode* node = View()->FirstChild(AParent); node; node = View()->NextSibling(node)) {
      if (TTreeDefinitionIntrinsicProperty* row = NodeRow(node);
          row && AsciiLowerCase(row->IntrinsicPropertyName()) == wanted)
        return node;
      if (TVirtualNode* found = search(node)) return found;
    }
    return nullptr;
  };
  return search(View()->RootNode());
}

void TMaterialTree::EditNodeColumn(TVirtualNode* ANode, TMaterialColumnType AColumnType, int AIndex) {
  int seen = 0;
  for (std::size_t c = 0; c < FActualColumns.size(); ++c) {
    if (FActualColumns[c].ColumnType != AColumnType) continue;
    // Counts columns of the wanted kind. In Property, Unit, Value, Value with AIndex 1, column 2
    // raises seen from 0 to 1 and is skipped, then column 3 matches. A negative AIndex never
    // matches.
    if (seen++ != AIndex) continue;
    View()->EditNode(ANode, static_cast<int>(c));
    View()->SetFocusedColumn(static_cast<int>(c));
    return;
  }
}

bool TMaterialTree::IsFocusableCell(TVirtualNode* ANode, int AColumn) const {
  if (AColumn < 0 || static_cast<std::size_t>(AColumn) >= FActualColumns.size()) return false;
  return NodeToIntrinsicProperty(ANode, AColumn) && FActualColumns[static_cast<std::size_t>(AColumn)].CanHaveFocus;
}

// Tests the column's own Material and not ColumnMaterial, whose fallback to the first material
// would let a caption or unit column pass for a value. The tree's FReadOnly plays no part, so it
// does not change cell backgrounds.
bool TMaterialTree::IsReadOnlyValueCell(TVirtualNode* ANode, int AColumn) const {
  if (AColumn < 0 || static_cast<std::size_t>(AColumn) >= FActualColumns.size() ||
      !FActualColumns[static_cast<std::size_t>(AColumn)].Material)
    return true;
  TQvxIntrinsicProperty* property = NodeToIntrinsicProperty(ANode, AColumn);
  return !property || property->ReadOnly() || property->GetNotPublished();
}

// Answers for the column kind and the property alone; FReadOnly and the viewer's consent are
// tested in CanEditNode.
bool TMaterialTree::IsCellEditable(TVirtualNode* ANode, int AColumn) {
  if (AColumn < 0 || static_cast<std::size_t>(AColumn) >= FActualColumns.size() ||
      FActualColumns[static_cast<std::size_t>(AColumn)].ColumnType != mcValue)
    return false;
  TQvxIntrinsicProperty* property = NodeToIntrinsicProperty(ANode, AColumn);
  return property && !property->ReadOnly() && property->AlternativesArePossible();
}

bool TMaterialTree::CanEditNode(TVirtualNode* ANode, int AColumn) const {
  if (FReadOnly) return false;
  TQvxIntrinsicProperty* property = NodeToIntrinsicProperty(ANode, AColumn);
  if (!property || property->ReadOnly() || !property->AlternativesArePossible() || !IsFocusableCell(ANode, AColumn))
    return false;
  // The row cannot be null here, because the property above was found through it.
  TTreeDefinitionIntrinsicProperty* row = NodeRow(ANode);
  TTreeNodeViewer* viewer = row->TreeNodeViewer(ColumnMaterial(AColumn));
  return viewer && viewer->AllowInlineEditor();
}

bool TMaterialTree::FocusChanging(TVirtualNode*, TVirtualNode* ANewNode, int, int ANewColumn) {
  return ANewColumn == -1 || IsFocusableCell(ANewNode, ANewColumn);
}

void TMaterialTree::FocusChanged(TVirtualNode* ANode, int AColumn) {
  TQvxIntrinsicProperty* property = NodeToIntrinsicProperty(ANode, AColumn);
  if (!property) return;
  // The toggle needs a pressed mouse button, so reaching a Boolean cell by keyboard leaves its
  // value alone. The editor is requested without asking CanEditNode; CreateEditor applies that
  // test.
  if (!FReadOnly && !property->ReadOnly()) {
    if (FMouseDown)
      if (auto* boolean = dynamic_cast<TIPBoolean*>(property)) boolean->SetValue(!boolean->GetValue());
    View()->EditNodeLater(ANode, AColumn);
  }
  // A read-only tree still announces the property and passes FReadOnly along; a property that is
  // itself read-only or unpublished is not announced.
  if (!property->ReadOnly() && !property->GetNotPublished())
    TMaterialPropertyControls::SetActiveMaterialProperty(ColumnMaterial(AColumn), property, FReadOnly);
}

// AEditLink keeps what the base class put there unless CanEditNode agrees and PrepareEdit accepts
// the cell. The new link is then started, made the active one and handed out, in that order.
void TMaterialTree::CreateEditor(TVirtualNode* ANode, int AColumn, TEditLinkRef& AEditLink) {
  TQvxVirtualTree::CreateEditor(ANode, AColumn, AEditLink);
  if (AColumn < 0 || static_cast<std::size_t>(AColumn) >= FActualColumns.size() ||
      FActualColumns[static_cast<std::size_t>(AColumn)].ColumnType != mcValue || !CanEditNode(ANode, AColumn))
    return;
  TQvxMaterial* material = ColumnMaterial(AColumn);
  auto link = std::make_shared<TIPPropertyEditLink>(NodeToIntrinsicProperty(ANode, AColumn), material);
  if (FInterpreter) link->SetInterpreter(FInterpreter);
  link->SetSystemOfUnits(const_cast<TSystemOfUnits*>(material->PresentationSystemOfUnits()));
  link->SetNavigationHandler([this](int AKey, unsigned) { PostedKeyDown(AKey); });
  if (!link->PrepareEdit(View(), ANode, AColumn)) return;
  if (CellRect) {
    link->SetUseDirectBoundsRect(true);
    link->SetBounds(CellRect(ANode, AColumn));
  }
  link->BeginEdit();
  SetActiveEditLink(link);
  AEditLink = link;
}

void TMaterialTree::FocusNeighbourControl(bool ADown) {
  // The node loses the focus while the column is kept, and the property control is released,
  // before the base class handles the move.
  if (View()) View()->SetFocusedNodeAndColumn(nullptr, View()->FocusedColumn());
  TMaterialPropertyControls::ReleaseCurrentControl();
  TQvxVirtualTree::FocusNeighbourControl(ADown);
}

std::string TMaterialTree::ToString() const {
  if (!View()) return {};
  const int count = static_cast<int>(FActualColumns.size());
  std::string text =
      "HEADER:Heigth=" + std::to_string(View()->HeaderHeight()) + ";ColumnCount=" + std::to_string(count) + "\r\n";
  for (int i = 0; i < count; ++i)
    text += "COLUMN:Number=" + std::to_string(i) + ";Width=" + std::to_string(FActualColumns[i].Width) + ";Text=\"" +
            FActualColumns[i].Caption + "\"\r\n";
  std::function<void(TVirtualNode*)> rows = [&](TVirtualNode* AParent) {
    int index = 0;
    // The index also advances past hidden nodes, so it gives the place among all siblings: of
    // three with the middle one hidden, 0 and 2 are listed. It restarts under each parent, and a
    // hidden node's children are skipped with it.
    for (TVirtualNode* node = View()->FirstChild(AParent); node; node = View()->NextSibling(node), ++index) {
      if (!View()->IsVisible(node)) continue;
      text += "ROW:Number=" + std::to_string(index) + ";Height=" + std::to_string(View()->NodeHeight(node));
      for (int i = 0; i < count; ++i)
        text += ";COLUMN:Number=" + std::to_string(i) + ";Text=\"" + FMaterialTreeRenderer->GetText(node, i) + "\"";
      text += "\r\n";
      rows(node);
    }
  };
  rows(View()->RootNode());
  return text;
}

// ---------------------------------------------------------------------------
// The renderer

TMaterialTreeRenderer::TMaterialTreeRenderer(TMaterialTree* AOwner)
    : TQvxVirtualTreeRenderer_Virtual(AOwner),
      FBeginUpdateObserver(std::make_unique<TObserver>([this](TObject*) {
        if (MaterialTree()->View()) MaterialTree()->View()->BeginUpdate();
      })),
      FEndUpdateObserver(std::make_unique<TObserver>([this](TObject*) {
        // Runs inside the bracket opened by the begin observer, so the new visibility is in place
        // before the view's update ends.
        SynchronizeGUI();
        if (MaterialTree()->View()) MaterialTree()->View()->EndUpdate();
      })) {}

TMaterialTreeRenderer::~TMaterialTreeRenderer() {
  FBeginUpdateObserver.reset();
  FEndUpdateObserver.reset();
  TMaterialPropertyControls::ReleaseCurrentControl();
}

void TMaterialTreeRenderer::SetMaterials(const TQvxMaterialListFilter* AValue) {
  // Both observers leave the old first material before joining the new one; a begin from one and
  // an end from the other would unbalance the view's updates.
  FBeginUpdateObserver->DetachFromAll();
  FEndUpdateObserver->DetachFromAll();
  FMaterials = AValue;
  if (FMaterials && FMaterials->Count() > 0) {
    TQvxMaterial* first = FMaterials->GetMaterial(0);
    first->BeginUpdateObservable()->AttachObserver(FBeginUpdateObserver.get());
    first->EndUpdateObservable()->AttachObserver(FEndUpdateObserver.get());
  }
  // Runs for a null or empty list too; nothing is published then, so the rows and their groups are
  // all hidden.
  SynchronizeGUI();
}

bool TMaterialTreeRenderer::SynchronizeNode(TVirtualNode* ANode) {
  IModelTreeView* view = MaterialTree()->View();
  TTreeDefinitionNode* item = MaterialTree()->NodeDefinition(ANode);
  bool visible = false;
  if (auto* row = dynamic_cast<TTreeDefinitionIntrinsicProperty*>(item)) {
    // One publishing material is enough: a property unpublished in material 0 but published in
    // material 1 still shows the row.
    if (FMaterials)
      for (int m = 0; m < FMaterials->Count() && !visible; ++m)
        if (TQvxIntrinsicProperty* property = row->PropertyOf(FMaterials->GetMaterial(m)))
          visible = !property->GetNotPublished();
  } else if (item) {
    // The loop goes on after a visible child is found, because the call also sets that child's own
    // visibility; stopping early would leave later siblings in their old state.
    for (TVirtualNode* child = view->FirstChild(ANode); child; child = view->NextSibling(child))
      if (SynchronizeNode(child)) visible = true;
  }
  view->SetVisible(ANode, visible);
  return visible;
}

void TMaterialTreeRenderer::SynchronizeGUI() {
  IModelTreeView* view = MaterialTree()->View();
  if (!view) return;
  view->BeginUpdate();
  try {
    // Starts below the root, which has no definition item and would itself be marked hidden by
    // SynchronizeNode.
    for (TVirtualNode* node = view->FirstChild(view->RootNode()); node; node = view->NextSibling(node))
      SynchronizeNode(node);
  } catch (...) {
    view->EndUpdate();
    throw;
  }
  view->EndUpdate();
}

bool TMaterialTreeRenderer::AllowsCollapsing(TVirtualNode* ANode) const {
  return MaterialTree()->ShowsNodeButton(ANode);
}

void TMaterialTreeRenderer::BeforeCellPaint(const TTreePaintInfo& APaintInfo) {
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  TMaterialTree* tree = MaterialTree();
  const TRect& cell = APaintInfo.ContentRect;
  // Set before the early returns, so the filler column and nodes without a definition are left
  // with the ground colour.
  canvas.SetBrushColor(kClassicMaterialTreeBackground);
  const auto& columns = tree->ActualColumns();
  if (APaintInfo.Column < 0 || static_cast<std::size_t>(APaintInfo.Column) >= columns.size()) return;
  TTreeDefinitionNode* item = tree->NodeDefinition(APaintInfo.Node);
  if (!item) return;
  const bool isRow = tree->NodeRow(APaintInfo.Node) != nullptr;
  switch (columns[static_cast<std::size_t>(APaintInfo.Column)].ColumnType) {
    case mcValue:
      if (!isRow) break;
      canvas.SetBrushColor(
          tree->IsReadOnlyValueCell(APaintInfo.Node, APaintInfo.Column) ? kClassicMaterialTreeBackground : clWindow);
      canvas.FillRect(cell);
      break;
    case mcCaption: {
      const int level = item->Level();
      const int indent = tree->Indent();
      TVirtualNode* node = APaintInfo.Node;
      // Walks up from the node and paints one strip per level. With an indent of 15 and cell.Left
      // 0, a level 2 node fills from 14 to the right edge and its level 1 parent from -1 to 14.
      // Each strip takes its colour from its own node's index, so a group's band runs on beside
      // its descendants.
      for (int i = level; i >= 1 && node && node->Parent; --i, node = node->Parent) {
        if (i == level && isRow) canvas.SetBrushColor(kClassicMaterialTreeBackground);
        else canvas.SetBrushColor(ClassicMaterialTreeBandColour(i, node->Index % 2 == 1));
        const int left = cell.Left + indent * i - 16;
        canvas.FillRect({left, 0, i == level ? cell.Right : left + indent, cell.Bottom});
      }
      break;
    }
    default:
      // The brush still holds the ground colour from the top of the method.
      if (isRow) canvas.FillRect(cell);
      break;
  }
}

void TMaterialTreeRenderer::DrawNode(const TTreePaintInfo& APaintInfo) {
  TMaterialTree* tree = MaterialTree();
  TQvxMaterial* material = tree->ColumnMaterial(APaintInfo.Column);
  TTreeDefinitionNode* item = tree->NodeDefinition(APaintInfo.Node);
  // ColumnMaterial is null for the filler and for numbers outside the array, so passing this test
  // also makes the ActualColumns index below valid.
  if (!material || !item) return;
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  TRect content = APaintInfo.ContentRect;
  if (APaintInfo.Column == 0) {
    // The caption starts after the indent of its level; an advanced group's button sits in the last indent.
    const int indent = tree->Indent();
    const int level = item->Level();
    if (tree->ShowsNodeButton(APaintInfo.Node)) {
      const int size = 9;
      // Centres the 9 pixel box in the last indent: at level 1 it starts (15 - 9) / 2 = 3 pixels
      // in, and in a row 25 high it starts 8 pixels down.
      const int left = content.Left + indent * (level - 1) + (indent - size) / 2;
      const int top = content.Top + (content.Bottom - content.Top - size) / 2;
      canvas.SetPenColor(MaterialTreeRGB(128, 128, 128));
      canvas.SetBrushColor(clWindow);
      canvas.Rectangle({left, top, left + size, top + size});
      canvas.SetPenColor(clWindowText);
      // This stroke alone reads as a minus; a collapsed node also gets the vertical one and shows
      // a plus.
      canvas.Line(left + 2, top + size / 2, left + size - 2, top + size / 2);
      if (!tree->View()->IsExpanded(APaintInfo.Node))
        canvas.Line(left + size / 2, top + 2, left + size / 2, top + size - 2);
    }
    content.Left += indent * level;
    // Group captions run across the other columns.
    if (tree->NodeGroup(APaintInfo.Node)) content.Right = 100000;
  }
  if (TTreeNodeViewer* viewer = item->TreeNodeViewer(material))
    viewer->Draw(canvas, tree->ActualColumns()[static_cast<std::size_t>(APaintInfo.Column)], content);
}

void TMaterialTreeRenderer::MeasureItem(ITreeCanvas& ACanvas, TVirtualNode* ANode, int& ANodeHeight) {
  TMaterialTree* tree = MaterialTree();
  // The viewer for column 0 decides for the whole row; without a viewer the factor stays 1.
  double factor = 1.0;
  if (TTreeDefinitionNode* item = tree->NodeDefinition(ANode))
    if (TTreeNodeViewer* viewer = item->TreeNodeViewer(tree->ColumnMaterial(0))) factor = viewer->CellHeightFactor();
  // Rounds twice, first the scaled default and then the result for the font's resolution. A
  // default of 25 with factor 1.5 gives 37.5, so 38, and at 144 ppi 57; rounding once at the end
  // would give 56.
  const long height = std::lround(tree->DefaultNodeHeight() * factor);
  ANodeHeight = static_cast<int>(std::lround(static_cast<double>(height) * ACanvas.FontPixelsPerInch() / 96.0));
}

std::string TMaterialTreeRenderer::GetText(TVirtualNode* ANode, int AColumn) {
  TMaterialTree* tree = MaterialTree();
  const auto& columns = tree->ActualColumns();
  // The trailing filler column has no text; beyond it there are no columns.
  if (AColumn >= 0 && static_cast<std::size_t>(AColumn) == columns.size()) return {};
  if (AColumn < 0 || static_cast<std::size_t>(AColumn) > columns.size()) RaiseRangeError();
  TTreeDefinitionNode* item = tree->NodeDefinition(ANode);
  if (!item) return {};
  TTreeNodeViewer* viewer = item->TreeNodeViewer(tree->ColumnMaterial(AColumn));
  return viewer ? viewer->GetText(columns[static_cast<std::size_t>(AColumn)].ColumnType) : std::string();
}

}  // namespace qvx
