/*
 * Shows material properties as tree rows and materials as value columns, and turns edits into
 * command text. SetMaterials binds each value column to a material through the column's tag, and
 * the renderer follows that tag to find the property a cell shows. Focusing an editable property
 * row hands the property and a callback to the property controls. What they send comes back
 * through HandleSetPropertyValuesCommand, which keeps it as a temporary value, drops it, or
 * executes it as a command. Temporary values live in the tree, and the renderer reads them back by
 * property name when it paints. Rows are measured, and so initialised, before they are painted,
 * and a pending expansion is carried out just before painting.
 */
#include "materials/views/mx/MaterialXTree.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "commands/OAQvxObservable.h"
#include "commands/QvxCommandText.h"
#include "core/SystemColors.h"
#include "core/RowCountText.h"
#include "core/Translate.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/views/editors/PropertyEditLink.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MaterialXEditorControllers.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIntrinsicProperty.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Format.h"
#include "ui/explorer/IPValueRenderer.h"
#include "ui/explorer/ModelTree.h"

namespace qvx {

namespace material_x_tree {

// Falls back to the property's name when it has no caption, and translates whichever of the two it
// took. GetNodeText makes the same choice but returns the text untranslated.
std::string CaptionOf(TQvxIntrinsicProperty* AProperty) {
  std::string caption = AProperty->PropertyCaption();
  return TranslateText(caption.empty() ? AProperty->GetName() : caption);
}

// A null object, or one whose accessor is not a TOAQvxObservableObject, gives an empty caption
// instead of an error, so such a group row is drawn without text.
std::string GroupCaptionOf(TQvxObservableObject* AObject) {
  auto* accessor = AObject ? dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(AObject)) : nullptr;
  return accessor ? TranslateText(accessor->GetCaption(AObject)) : std::string();
}

// Colours, Booleans, doubles and enumerations are drawn by their value renderers.
bool IsRenderedKind(TQvxIntrinsicProperty* AProperty) {
  // The answer picks the path in DrawNode: these kinds are painted by their renderer, which gets
  // the temporary value as an argument, while the others are drawn as plain text over a frame that
  // the tree paints.
  return dynamic_cast<TIPColor*>(AProperty) || dynamic_cast<TIPBoolean*>(AProperty) ||
         dynamic_cast<TIPDouble*>(AProperty) || dynamic_cast<TIPEnumeration*>(AProperty);
}

// With a cell from 10 to 30 and text 13 high, the top is 10 + (20 - 13) / 2 = 13. Text taller than
// the cell gives a negative offset: at 24 high it starts at 8, above the cell.
int CentredTop(ITreeCanvas& ACanvas, const TRect& ARect, const std::string& AText) {
  return ARect.Top + ((ARect.Bottom - ARect.Top) - ACanvas.TextHeight(AText)) / 2;
}

}  // namespace material_x_tree

// ---------------------------------------------------------------------------
// Renderer

TMaterialXTree_Virtual* TMaterialXTreeRenderer_Virtual::MaterialTree() const {
  // The cast is unchecked, so this renderer may only be created for a TMaterialXTree_Virtual or a
  // class derived from it.
  return static_cast<TMaterialXTree_Virtual*>(ModelTree());
}

// The lookup goes by property name alone. The material is not part of the key, so a temporary
// value applies to the name, whichever material it was set for.
bool TMaterialXTreeRenderer_Virtual::HasTemporaryValue(const std::string& APropertyName, TValue& AValue) {
  return MaterialTree()->HasTemporaryValueInCurrentEditing(APropertyName, AValue);
}

// Null means a group row, a controller row or a node without a record. ALevel is set in every case
// (0 without a record), because the painting code needs the level for the band colour just when
// there is no property.
TQvxIntrinsicProperty* TMaterialXTreeRenderer_Virtual::PropertyOf(TVirtualNode* ANode, int& ALevel) const {
  TModelTreeNodeData* data = ModelTree()->View()->NodeData(ANode);
  ALevel = data ? data->Level() : 0;
  return data && !HasController(data) ? GetIntrinsicProperty(data) : nullptr;
}

// Group rows have text in the property column only. In a value column the text comes from the
// property that ShownPropertyOf resolves for that column, not from the row's own property, so
// derived renderers change the text by overriding that one method.
std::string TMaterialXTreeRenderer_Virtual::GetText(TVirtualNode* ANode, int AColumn) {
  TMaterialXTree_Virtual* tree = MaterialTree();
  TModelTreeNodeData* data = ANode && tree ? tree->View()->NodeData(ANode) : nullptr;
  if (!data) return {};
  const TMaterialTreeColumnType type = tree->GetMaterialTreeColumnType(AColumn);
  TSystemOfUnits* units = GetPresentationSystemOfUnits();
  try {
    if (HasController(data) || !GetIntrinsicProperty(data))
      return type == ctProperty ? TMaterialXTreeTools::GetNodeText(data, ctProperty, units) : std::string();
    if (type == ctProperty || type == ctUnit) return TMaterialXTreeTools::GetNodeText(data, type, units);
    if (type != ctValue) return {};
    TQvxIntrinsicProperty* shown = ShownPropertyOf(data, AColumn);
    // A dash stands for a property that this column's material does not have, or one whose kind
    // has no registered renderer. It differs from the empty text of a failed computation.
    if (!shown || !TIPValueRenderersRegistry::HasAssociationClassFor(shown)) return "-";
    return TIPValueRenderersRegistry::CreateIPRendererFor(shown)->GetTextFromIP(shown, units);
  } catch (const Exception&) {  // a value that cannot be computed shows nothing
    return {};
  }
}

TQvxIntrinsicProperty* TMaterialXTreeRenderer_Virtual::ShownPropertyOf(TModelTreeNodeData* AData, int AColumn) {
  return TMaterialXTreeTools::GetLinkedIPForColumn(AData, MaterialTree(), AColumn);
}

// Goes through GetMaterialIPToRender, so an unpublished property reads as a dash here just as it
// is painted by DrawNode. The cast relies on this renderer being created by TVistarMaterialXTree.
TQvxIntrinsicProperty* TVistarMaterialXTreeRenderer::ShownPropertyOf(TModelTreeNodeData* AData, int AColumn) {
  TQvxIntrinsicProperty* property = GetIntrinsicProperty(AData);
  return property
             ? static_cast<TVistarMaterialXTree*>(MaterialTree())->GetMaterialIPToRender(AColumn, property->GetName())
             : nullptr;
}

void TMaterialXTreeRenderer_Virtual::MeasureItem(ITreeCanvas& ACanvas, TVirtualNode* ANode, int& ANodeHeight) {
  // The rows' heights are the tree's own: the base's growth for rows with text is not taken.
  int level = 0;
  TQvxIntrinsicProperty* property = PropertyOf(ANode, level);
  // Must come before the early return below: group rows have no property, yet they too need their
  // caption width recorded and their change callback called.
  InitializeNode(ACanvas, ANode);
  if (!property || !TIPValueRenderersRegistry::HasAssociationClassFor(property)) return;
  const double factor = TIPValueRenderersRegistry::CreateIPRendererFor(property)->GetRowHeightScaleFactor();
  // A factor of exactly 1 leaves the incoming height untouched. Any other factor replaces it with
  // a multiple of the default height, rounded to the nearest pixel with halves going up, so 31.5
  // becomes 32.
  if (factor != 1.0) ANodeHeight = static_cast<int>(std::lround(kMaterialTreeDefaultNodeHeight * factor));
}

// A row is measured before it is first shown: the first measuring initialises
// it. The record's width is zero until then (a caption is never narrower than
// one pixel).
void TMaterialXTreeRenderer_Virtual::InitializeNode(ITreeCanvas& ACanvas, TVirtualNode* ANode) {
  TModelTreeNodeData* data = ModelTree()->View()->NodeData(ANode);
  if (!data || data->FNodeWidth > 0) return;
  TQvxIntrinsicProperty* property = HasController(data) ? nullptr : GetIntrinsicProperty(data);
  const std::string caption =
      property ? material_x_tree::CaptionOf(property) : material_x_tree::GroupCaptionOf(GetObservableObject(data));
  // Group captions are drawn in bold, so they have to be measured in bold, or the recorded width
  // would be that of another font. The style is put back afterwards because the canvas goes on to
  // serve other rows.
  if (!property) ACanvas.SetFontStyle(TFontStyles{TFontStyle::fsBold});
  // An empty caption may measure 0. Raising it to 1 marks the row as initialised, otherwise the
  // check at the top would let it through again and the callback below would be repeated at each
  // measuring.
  data->FNodeWidth = std::max(1, ACanvas.FormattedTextWidth(caption, !property));
  if (!property) ACanvas.SetFontStyle(TFontStyles{});
  TMaterialXTree_Virtual* tree = MaterialTree();
  // The property is null for group rows, so a handler has to accept null.
  if (tree->OnPropertyInTreeChanged) tree->OnPropertyInTreeChanged(property, tree->ParentControl());
}

void TMaterialXTreeRenderer_Virtual::GetNodeWidth(TVirtualNode* ANode, int AColumn, int& ANodeWidth) {
  // Only the property column uses the width stored by InitializeNode. It is added to the incoming
  // width, not assigned, and a row that has not been measured yet adds nothing.
  if (MaterialTree()->GetMaterialTreeColumnType(AColumn) != ctProperty) {
    TModelTreeRenderer_Virtual::GetNodeWidth(ANode, AColumn, ANodeWidth);
    return;
  }
  if (TModelTreeNodeData* data = ModelTree()->View()->NodeData(ANode); data && data->FNodeWidth > 0)
    ANodeWidth += data->FNodeWidth;
}

void TMaterialXTreeRenderer_Virtual::BeforePaint(ITreeCanvas& ACanvas) {
  TMaterialXTree_Virtual* tree = MaterialTree();
  // Expansion waits until the first paint that finds the flag set. ExpandMaterialTreeNodes clears
  // the flag before it does anything else, so later paints skip it.
  if (tree->ExpansionRequired()) tree->ExpandMaterialTreeNodes();
  TModelTreeRenderer_Virtual::BeforePaint(ACanvas);
}

void TMaterialXTreeRenderer_Virtual::BeforeCellPaint(const TTreePaintInfo& APaintInfo) {
  TModelTreeRenderer_Virtual::BeforeCellPaint(APaintInfo);
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  const TRect& cell = APaintInfo.ContentRect;
  auto fill = [&](TColor AColour, const TRect& ARect) {
    canvas.SetBrushColor(AColour);
    canvas.FillRect(ARect);
  };
  // The cell is painted in layers: the plain background first, then a band or window colour over
  // it where the row and column call for one. Later fills cover earlier ones, so their order
  // matters.
  fill(kMaterialTreeBackground, cell);
  int level = 0;
  TQvxIntrinsicProperty* property = PropertyOf(APaintInfo.Node, level);
  switch (MaterialTree()->GetMaterialTreeColumnType(APaintInfo.Column)) {
    case ctProperty: {
      // The row's own band covers the whole cell first, then one strip per ancestor level is laid
      // over its left part. With an indent of 18 and level 2, the strips run from 0 to 18 in
      // colour 0 and from 18 to 36 in colour 1. The rest keeps colour 2 on a group row and the
      // plain background on a property row.
      if (!property) fill(BandColour(level), cell);
      const int indent = ModelTree()->View()->Indent();
      for (int a = 0; a < level; ++a)
        fill(BandColour(a), {cell.Left + indent * a, cell.Top, cell.Left + indent * (a + 1), cell.Bottom});
      break;
    }
    case ctValue:
      // The window colour marks a value that can be changed. A read-only property matches neither
      // branch and keeps the plain background.
      if (property && !property->ReadOnly()) fill(clWindow, cell);
      else if (!property) fill(BandColour(level), cell);
      break;
    default:
      if (!property) fill(BandColour(level), cell);
      break;
  }
}

// Group rows draw a bold caption in the property column and nothing elsewhere. For property rows
// the column type decides between caption, unit symbol and value. The value shown here is that of
// the row's own property; TVistarMaterialXTreeRenderer replaces this part for its columns.
void TMaterialXTreeRenderer_Virtual::DrawNode(const TTreePaintInfo& APaintInfo) {
  using namespace material_x_tree;
  TModelTreeNodeData* data = ModelTree()->View()->NodeData(APaintInfo.Node);
  if (!data) return;
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  const TRect& cell = APaintInfo.ContentRect;
  const TMaterialTreeColumnType type = MaterialTree()->GetMaterialTreeColumnType(APaintInfo.Column);
  TQvxIntrinsicProperty* property = HasController(data) ? nullptr : GetIntrinsicProperty(data);
  canvas.SetFontColor(0);
  if (!property) {
    if (type != ctProperty) return;
    const std::string caption = GroupCaptionOf(GetObservableObject(data));
    canvas.SetFontStyle(TFontStyles{TFontStyle::fsBold});
    canvas.DrawFormattedText(cell.Left + 2, CentredTop(canvas, cell, caption), caption, true);
    canvas.SetFontStyle(TFontStyles{});
    return;
  }
  TSystemOfUnits* units = GetPresentationSystemOfUnits();
  switch (type) {
    case ctProperty: {
      const std::string caption = CaptionOf(property);
      canvas.DrawFormattedText(cell.Left + 2, CentredTop(canvas, cell, caption), caption, false);
      break;
    }
    case ctUnit:
      // The unit cell stays blank for properties without a unit, when no system of units is set,
      // and when the system has no unit for the quantity.
      if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(property); withUnit && units)
        if (TUnit_Abstract* unit = units->GetUnit(withUnit->QuantityType())) {
          const std::string symbol = unit->GetTranslatedSymbolicPresentationUnit();
          canvas.DrawFormattedText(cell.Left + 2, CentredTop(canvas, cell, symbol), symbol, false);
        }
      break;
    case ctValue: {
      // Row and column must both match the focus, so the other value cells of the edited row are
      // still painted.
      if (ModelTree()->View()->IsEditing() && ModelTree()->View()->FocusedNode() == APaintInfo.Node &&
          ModelTree()->View()->FocusedColumn() == APaintInfo.Column)
        break;  // the editor covers it
      TValue temporary;
      const bool hasTemporary = HasTemporaryValue(property->GetName(), temporary);
      if (material_x_tree::IsRenderedKind(property)) {
        if (TIPValueRenderersRegistry::HasAssociationClassFor(property))
          TIPValueRenderersRegistry::CreateIPRendererFor(property)->RenderIPToCanvas(property, units, canvas, cell,
                                                                                     {rfNoUnit}, temporary);
        break;
      }
      // Other kinds draw their text; a temporary value on the tree's own frame.
      std::string text;
      if (hasTemporary) {
        // Numbers are compared with a tolerance of 1e-10, so a temporary value that merely went
        // through a conversion can still count as unchanged and get the calmer colours.
        const bool equal = TIntrinsicPropertyTools::CompareIPValue(property, temporary, 1e-10) == 0;
        canvas.SetPenWidth(1);
        canvas.SetBrushColor(equal ? kMaterialTreeTemporaryEqualBrush : kMaterialTreeTemporaryBrush);
        canvas.SetPenColor(equal ? kMaterialTreeWhite : kMaterialTreeTemporaryPen);
        canvas.Rectangle(cell);
        auto* table = dynamic_cast<TIPAdvancedTable*>(property);
        // A table's temporary value is a flat array, so its row count is the length divided by the
        // columns, rounded up: 7 elements in 3 columns give 3 rows. The cast to double is needed
        // for that, since integer division would give 2 before the rounding. The column check
        // keeps the divisor above zero.
        if (table && temporary.IsArray() && table->ColCount() > 0)
          text = RowCountText(static_cast<std::int64_t>(
              std::ceil(static_cast<double>(temporary.GetArrayLength()) / table->ColCount())));
        else if (temporary.Kind() == tvkString) text = temporary.AsString();
      }
      // Reached without a temporary value, with one that is neither a string nor a table's array,
      // and with an empty string. The renderer then makes the text and is given the temporary
      // value as well.
      if (text.empty() && TIPValueRenderersRegistry::HasAssociationClassFor(property))
        text = TIPValueRenderersRegistry::CreateIPRendererFor(property)->GetTextFromIP(property, units, temporary);
      canvas.DrawFormattedText(cell.Left + 2, CentredTop(canvas, cell, text), text, true);
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------
// The generic tree

TMaterialXTree_Virtual::TMaterialXTree_Virtual(IModelTreeView* AView, const TModelTreeRendererFactory& ARendererClass)
    : TModelTree_Virtual(
          AView, ARendererClass ? ARendererClass : [](TModelTree_Virtual* ATree) {
            return std::unique_ptr<TModelTreeRenderer_Virtual>(std::make_unique<TMaterialXTreeRenderer_Virtual>(ATree));
          }) {
  SetDrawEyes(false);
}

// A null or empty list changes nothing, so the previous columns and their materials stay. Two
// materials give five columns: Property, Unit, Value, Value and an empty last one. The tags are
// plain pointers, so the materials must live as long as the columns that carry them.
void TMaterialXTree_Virtual::SetMaterials(const TQvxMaterialXListOfSameType* AMaterials) {
  if (!AMaterials || AMaterials->GetCount() == 0) return;
  FMaterials = AMaterials;
  std::vector<TTreeColumn> columns;
  auto add = [&](const std::string& ACaption, int AWidth, bool AFixed, TObject* ATag) {
    TTreeColumn column;
    column.Caption = ACaption.empty() ? std::string() : TranslateText(ACaption);
    column.Width = AWidth;
    column.Fixed = AFixed;
    // Read before the column is appended, so the position equals the column's index: the first
    // gets 0, the second 1.
    column.Position = static_cast<int>(columns.size());
    column.TagObject = ATag;
    columns.push_back(column);
  };
  add("Property", 175, true, nullptr);
  add("Unit", 50, true, nullptr);
  for (int i = 0; i < AMaterials->GetCount(); ++i) add("Value", 150, false, AMaterials->GetMaterial(i));
  // Called while the new columns are still local, before the last empty one is added and before
  // the view receives them. Code run from here still finds the old columns in the view.
  AfterColumnsCreated(AMaterials);
  // TVistarMaterialXTree::GetColumnType takes the last column to be the empty one. Without this
  // column the last material would no longer count as a value column.
  add("", 100, false, nullptr);
  View()->SetColumns(std::move(columns));
}

bool TMaterialXTree_Virtual::IsEditableColumn(TVirtualNode*, int AColumn) { return GetColumnType(AColumn) == ctValue; }

// The index is used directly as the enumeration's value, so the enumerators must keep the order of
// the columns. Negative indexes and those from ctEmpty upwards count as empty.
TMaterialTreeColumnType TMaterialXTree_Virtual::GetColumnType(int AColumn) const {
  if (AColumn < 0 || AColumn >= static_cast<int>(ctEmpty)) return ctEmpty;
  return static_cast<TMaterialTreeColumnType>(AColumn);
}

void TMaterialXTree_Virtual::SetActiveMaterialProperty(
    TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AProperty,
    const TSetPropertyValuesCommandProc& ASetPropertyValuesCommandProc,
    const TEnsureNoEditLinkProc& AEnsureNoEditLinkProc) {
  TMaterialXPropertyControls::SetActiveMaterialProperty(AMaterial, AProperty, ASetPropertyValuesCommandProc,
                                                        AEnsureNoEditLinkProc, false);
}

// Null is the normal answer for an index out of range and for the columns without a material
// (property, unit and the empty last one). A tag that is set but is not a material raises
// EInvalidCast, so other objects must not be put in the tags.
TQvxMaterialX* TMaterialXTree_Virtual::GetBindedMaterialFromColumn(int AColumn) const {
  if (AColumn < 0 || AColumn >= View()->ColumnCount()) return nullptr;
  TObject* tag = View()->HeaderColumn(AColumn).TagObject;
  if (!tag) return nullptr;
  auto* material = dynamic_cast<TQvxMaterialX*>(tag);
  if (!material) throw EInvalidCast("Invalid class typecast");
  return material;
}

namespace material_x_tree {

// Searches depth first, each row before its children, so when a name occurs twice the upper row
// wins. AParent itself is not tested, which lets the search start at the root node. Only rows
// already present in the view can be found.
TVirtualNode* FindPropertyRow(IModelTreeView* AView, TVirtualNode* AParent, const std::string& AName) {
  for (TVirtualNode* child = AView->FirstChild(AParent); child; child = AView->NextSibling(child)) {
    TModelTreeNodeData* data = AView->NodeData(child);
    if (TQvxIntrinsicProperty* property = data ? GetIntrinsicProperty(data) : nullptr;
        property && property->GetName() == AName)
      return child;
    if (TVirtualNode* found = FindPropertyRow(AView, child, AName)) return found;
  }
  return nullptr;
}

}  // namespace material_x_tree

bool TMaterialXTree_Virtual::HasNodeForIP(const std::string& AIPName) {
  return material_x_tree::FindPropertyRow(View(), View()->RootNode(), AIPName) != nullptr;
}

// Takes the first column that is both editable by type and editable for this row. False means that
// there is no such row or no such column, and then focus and editing are left alone.
bool TMaterialXTree_Virtual::StartEditIP(const std::string& AIPName) {
  TVirtualNode* node = material_x_tree::FindPropertyRow(View(), View()->RootNode(), AIPName);
  if (!node) return false;
  int column = -1;
  for (int c = 0; c < View()->ColumnCount() && column < 0; ++c)
    if (IsEditableColumn(node, c) && IsCellEditable(node, c)) column = c;
  if (column < 0) return false;
  // The focus moves first, so FocusChanged can make the property the active one before its editor
  // opens.
  View()->SetFocusedNodeAndColumn(node, column);
  View()->EditNode(node, column);
  // Expanding is left out for an editor of another type. The result is still true, since the edit
  // was requested.
  if (auto link = std::dynamic_pointer_cast<TIPPropertyEditLink>(ActiveEditLink())) link->Expand();
  return true;
}

// Each pass first lets the translator bring the rows up to date, then opens every closed row that
// has children. If opening A brings in B on the next update, pass 1 opens A, pass 2 opens B and
// pass 3 finds nothing and ends the loop. The limit of 64 stops a tree that keeps growing.
void TMaterialXTree_Virtual::ExpandMaterialTreeNodes() {
  FExpansionRequired = false;
  // Expanding a row may bring its children in: until every row with children is open.
  for (int pass = 0; pass < 64; ++pass) {
    ClassTranslator()->Translate();
    ClassTranslator()->UpdateVirtualTree(nullptr);
    bool expanded = false;
    std::vector<TVirtualNode*> pending{View()->RootNode()};
    while (!pending.empty()) {
      TVirtualNode* node = pending.back();
      pending.pop_back();
      if (node != View()->RootNode() && View()->FirstChild(node) && !View()->IsExpanded(node)) {
        View()->SetExpanded(node, true);
        expanded = true;
      }
      // The children are read after the row was expanded, so any that appeared at once are handled
      // in this same pass.
      for (TVirtualNode* child = View()->FirstChild(node); child; child = View()->NextSibling(child))
        pending.push_back(child);
    }
    if (!expanded) break;
  }
}

// The returned function holds a plain pointer to the tree, so whoever keeps it must not call it
// after the tree is gone.
TSetPropertyValuesCommandProc TMaterialXTree_Virtual::SetPropertyValuesCommandProc() {
  return [this](TQvxMaterialX* AMaterial, const TPropertyValues& AValues, TSetPropertyDestination ADestination) {
    HandleSetPropertyValuesCommand(AMaterial, AValues, ADestination);
  };
}

bool TMaterialXTree_Virtual::HasTemporaryValueInCurrentEditing(const std::string& APropertyName,
                                                               TValue& ATemporaryValue) const {
  return FTemporaryValuesInCurrentEditing.TryGetValue(APropertyName, ATemporaryValue);
}

// Converts doubles that have a unit into the presentation unit before writing them, so the command
// text carries the numbers as the user sees them. Without a system of units, or without a unit for
// the quantity, the number is written unchanged. Arrays become "[a, b]", and an empty one "[]".
std::string TMaterialXTree_Virtual::CommandArgumentOf(TQvxIntrinsicProperty* AProperty, const TValue& AValue) {
  const TCommandTextBuilder& text = BaseCommandText();
  TSystemOfUnits* units = ModelTreeRenderer() ? ModelTreeRenderer()->GetPresentationSystemOfUnits() : nullptr;
  auto toPresentation = [units](double AValue, TQuantityType AQuantity) {
    TUnit_Abstract* unit = units ? units->GetUnit(AQuantity) : nullptr;
    return unit ? unit->ToPresentation(AValue) : AValue;
  };
  if (AValue.IsArray()) {
    const std::size_t count = static_cast<std::size_t>(AValue.GetArrayLength());
    auto* table = dynamic_cast<TIPAdvancedTable*>(AProperty);
    const int columns = table ? table->ColCount() : 0;
    // The column count is tested first because the remainder by zero is undefined. Five elements
    // in a table of two columns leave a remainder of 1 and are refused, as the last row would be
    // incomplete.
    if (table && (columns <= 0 || count % static_cast<std::size_t>(columns) != 0))
      throw Exception("Number of columns in the table does not match with the length of the array");
    std::string result = "[";
    for (std::size_t i = 0; i < count; ++i) {
      TValue element = AValue.GetArrayElement(static_cast<int>(i));
      if (table && element.Kind() == tvkDouble) {
        TQvxIntrinsicPropertyDeclarationList* declarations = table->ColumnDeclarations();
        // The array holds the table row by row, so the remainder gives the column: with 3 columns,
        // element 5 is in column 2 of the second row. That column's declaration supplies the unit.
        // A column without a declaration, or declared without a unit, keeps its number.
        const int column = static_cast<int>(i % static_cast<std::size_t>(columns));
        if (auto* withUnit = declarations && column < declarations->Count()
                                 ? dynamic_cast<TIPDoubleWithUnitDeclaration*>((*declarations)[column])
                                 : nullptr)
          element = TValue::FromDouble(toPresentation(element.AsDouble(), withUnit->QuantityType()));
      }
      if (i > 0) result += ", ";
      result += text.VarRecToCommandText(element.AsVarRec());
    }
    return result + "]";
  }
  if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(AProperty); withUnit && AValue.Kind() == tvkDouble)
    return text.VarRecToCommandText(
        TValue::FromDouble(toPresentation(AValue.AsDouble(), withUnit->QuantityType())).AsVarRec());
  return text.VarRecToCommandText(AValue.AsVarRec());
}

// Without a root object, values or a material the call does nothing. Names that are not user
// properties of the material are left out of the list built here, so one unknown name does not
// stop the others.
void TMaterialXTree_Virtual::HandleSetPropertyValuesCommand(TQvxMaterialX* AMaterial,
                                                            const TPropertyValues& APropertyValues,
                                                            TSetPropertyDestination ADestination) {
  if (!RootObject() || APropertyValues.Count() == 0 || !AMaterial) return;
  std::vector<std::pair<std::string, TQvxIntrinsicProperty*>> found;
  for (const std::string& name : APropertyValues.Keys())
    if (TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AMaterial, name))
      found.emplace_back(name, property);
  switch (ADestination) {
    case spdTemporaryValue:
      // A value of another kind than its property's is refused before anything is kept.
      for (const auto& [name, property] : found)
        (void)TIntrinsicPropertyTools::CompareIPValue(property, APropertyValues.Values(name), 1e-10);
      // A separate loop after the checks: if the second of two values is refused, the first has
      // not been stored either.
      for (const auto& [name, property] : found)
        FTemporaryValuesInCurrentEditing.Values(name, APropertyValues.Values(name));
      View()->Invalidate();
      return;
    case spdRemoveFromTemporary:
      for (const auto& [name, property] : found) FTemporaryValuesInCurrentEditing.Remove(name);
      View()->Invalidate();
      return;
    case spdCommandExecution: {
      if (found.empty()) return;
      std::vector<std::string> arguments;
      for (const auto& [name, property] : found) {
        // A single property is set by its own command, which takes only the value. Several go into
        // one command on the material, as alternating names and values: two properties give four
        // arguments.
        if (found.size() > 1) arguments.push_back(BaseCommandText().VarRecToCommandText(TVarRec(name)));
        arguments.push_back(CommandArgumentOf(property, APropertyValues.Values(name)));
      }
      // The arguments are complete at this point, so a value that cannot be written throws before
      // the update begins. From here on, each BeginUpdate needs its EndUpdate, on the failing path
      // as well.
      AMaterial->BeginUpdate();
      try {
        if (found.size() == 1) ExecuteSetPropertyCommand(found.front().second, arguments);
        else ExecuteSetPropertiesCommand(AMaterial, arguments);
      } catch (...) {
        AMaterial->EndUpdate();
        throw;
      }
      AMaterial->EndUpdate();
      // Comes after the command, so a failed command keeps the temporary values. All names passed
      // in are cleared, including those that matched no property.
      for (const std::string& name : APropertyValues.Keys()) FTemporaryValuesInCurrentEditing.Remove(name);
      return;
    }
  }
}

// The column's type is tested before the base is asked, so a caption or unit cell is refused
// whatever the base would say about its row. IsCellEditable follows the same rule.
bool TMaterialXTree_Virtual::CanEdit(TVirtualNode* ANode, int AColumn) {
  return IsEditableColumn(ANode, AColumn) && TModelTree_Virtual::CanEdit(ANode, AColumn);
}

bool TMaterialXTree_Virtual::IsCellEditable(TVirtualNode* ANode, int AColumn) {
  return IsEditableColumn(ANode, AColumn) && TModelTree_Virtual::IsCellEditable(ANode, AColumn);
}

void TMaterialXTree_Virtual::FocusChanged(TVirtualNode* ANode, int AColumn) {
  TModelTree_Virtual::FocusChanged(ANode, AColumn);
  TModelTreeNodeData* data = ANode ? View()->NodeData(ANode) : nullptr;
  TQvxIntrinsicProperty* property = data && !HasController(data) ? GetIntrinsicProperty(data) : nullptr;
  // On a group row, or a read-only or unpublished property, nothing is handed to the property
  // controls, so this method does not replace the property that was active before.
  if (!property || property->ReadOnly() || !property->GetIsPublished()) return;
  if (TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(property))
    SetActiveMaterialProperty(material, property, SetPropertyValuesCommandProc(), [this] { View()->EndEditNode(); });
}

void TMaterialXTree_Virtual::EditEnded(bool AEnded) {
  // The current property control is updated before the base ends the edit, and this happens
  // whatever AEnded says.
  TMaterialXPropertyControls::UpdateCurrentControl();
  TModelTree_Virtual::EditEnded(AEnded);
}

// ---------------------------------------------------------------------------
// The program's tree

TVistarMaterialXTree::TVistarMaterialXTree(IModelTreeView* AView)
    : TMaterialXTree_Virtual(AView, [](TModelTree_Virtual* ATree) {
        // The renderer casts its tree to TVistarMaterialXTree without a check, so the two classes
        // have to be used as a pair.
        return std::unique_ptr<TModelTreeRenderer_Virtual>(std::make_unique<TVistarMaterialXTreeRenderer>(ATree));
      }) {}

// With two materials there are five columns: 0 is the property, 1 the unit, 2 and 3 are values,
// and 4 is empty. Indexes 0 and 1 are answered before the column count is read, so they keep their
// type even while the view has no columns.
TMaterialTreeColumnType TVistarMaterialXTree::GetColumnType(int AColumn) const {
  if (AColumn == 0) return ctProperty;
  if (AColumn == 1) return ctUnit;
  if (AColumn < 0 || AColumn >= View()->ColumnCount() - 1) return ctEmpty;
  return ctValue;
}

TEditLinkRef TVistarMaterialXTree::CreateEditLink(TQvxIntrinsicProperty* AIP, TQvxObservableObject* AOwner) {
  auto link = std::make_shared<TIPMaterialXTreeEditLinkVistar>(AIP, AOwner);
  // The function captures the tree and reads the columns at each call, so resized, moved or hidden
  // columns are taken into account. The tree must outlive its use.
  link->SetColumnBounds([this](int AColumn) {
    // The column's edges from the widths of the columns shown before it.
    IModelTreeView* view = View();
    const TTreeColumn own = view->HeaderColumn(AColumn);
    int left = 0;
    for (int c = 0; c < view->ColumnCount(); ++c) {
      const TTreeColumn column = view->HeaderColumn(c);
      // Compares positions, not indexes, because the order on screen may differ from the order of
      // creation. With visible widths of 175, 50, 150 and 150 in that order, the fourth column
      // runs from 375 to 525.
      if (column.Visible && column.Position < own.Position) left += column.Width;
    }
    return std::make_pair(left, left + own.Width);
  });
  return link;
}

// The left and right edges come from the column when it is known, otherwise those passed in are
// kept. For a Boolean the rectangle shrinks to its bottom right corner, with no width or height.
// Other kinds start 4 pixels lower: a top of 20 becomes 24.
void TIPMaterialXTreeEditLinkVistar::SetBounds(TRect ARect) {
  if (FColumnBounds && Column() >= 0) std::tie(ARect.Left, ARect.Right) = FColumnBounds(Column());
  if (dynamic_cast<TIPBoolean*>(FProperty)) {
    ARect.Left = ARect.Right;
    ARect.Top = ARect.Bottom;
  } else {
    ARect.Top += 4;
  }
  SetUseDirectBoundsRect(true);
  TIPPropertyEditLink::SetBounds(ARect);
}

// Each null returned here ends up as a dash in the cell. Unpublished properties are held back,
// with "IdentificationNumber" as the one exception.
TQvxIntrinsicProperty* TVistarMaterialXTree::GetMaterialIPToRender(int AColumn, const std::string& AIPName) const {
  TQvxMaterialX* material = GetBindedMaterialFromColumn(AColumn);
  if (!material) return nullptr;
  TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(material, AIPName);
  if (!property) return nullptr;
  if (!property->GetIsPublished() && AIPName != "IdentificationNumber") return nullptr;
  return property;
}

void TVistarMaterialXTreeRenderer::BeforeCellPaint(const TTreePaintInfo& APaintInfo) {
  int level = 0;
  if (MaterialTree()->GetMaterialTreeColumnType(APaintInfo.Column) == ctValue && PropertyOf(APaintInfo.Node, level)) {
    // Calls the base of the base on purpose. TMaterialXTreeRenderer_Virtual would give writable
    // values the window colour, while in this tree the value cells of property rows all get the
    // plain background.
    TModelTreeRenderer_Virtual::BeforeCellPaint(APaintInfo);
    APaintInfo.Canvas->SetBrushColor(kMaterialTreeBackground);
    APaintInfo.Canvas->FillRect(APaintInfo.ContentRect);
    return;
  }
  TMaterialXTreeRenderer_Virtual::BeforeCellPaint(APaintInfo);
}

// In value columns the row's property only supplies the name; the value comes from the material
// bound to the column. Temporary values are not passed on here, and the value is drawn with
// rfDisabled. All other cells go to the base class.
void TVistarMaterialXTreeRenderer::DrawNode(const TTreePaintInfo& APaintInfo) {
  int level = 0;
  TQvxIntrinsicProperty* property = PropertyOf(APaintInfo.Node, level);
  if (!property || MaterialTree()->GetMaterialTreeColumnType(APaintInfo.Column) != ctValue) {
    TMaterialXTreeRenderer_Virtual::DrawNode(APaintInfo);
    return;
  }
  auto* tree = static_cast<TVistarMaterialXTree*>(MaterialTree());
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  const TRect& cell = APaintInfo.ContentRect;
  if (TQvxIntrinsicProperty* shown = tree->GetMaterialIPToRender(APaintInfo.Column, property->GetName());
      shown && TIPValueRenderersRegistry::HasAssociationClassFor(shown)) {
    TIPValueRenderersRegistry::CreateIPRendererFor(shown)->RenderIPToCanvas(shown, GetPresentationSystemOfUnits(),
                                                                            canvas, cell, {rfDisabled, rfNoUnit});
    return;
  }
  canvas.SetFontColor(kMaterialTreeMissingValue);
  // The dash is aligned to the right with a margin of 2 pixels: in a cell ending at 300, a dash 6
  // wide starts at 292.
  const int x = cell.Right - canvas.TextWidth("-") - 2;
  canvas.DrawFormattedText(x, material_x_tree::CentredTop(canvas, cell, "-"), "-", true);
  canvas.SetFontColor(0);
}

// ---------------------------------------------------------------------------
// Tools

const TMaterialXEditorController* TMaterialXTreeTools::GetMaterialEditorController(const TQvxMaterialX* AMaterial) {
  // The qualified name is needed: without it the call would find this method itself and recurse
  // without end.
  return qvx::GetMaterialEditorController(AMaterial);
}

// A row without a property gives its group caption whatever the column, so GetText filters the
// columns before calling. A row with neither property nor object, or a null record, raises an
// exception.
std::string TMaterialXTreeTools::GetNodeText(const TModelTreeNodeData* ANodeData, TMaterialTreeColumnType AColumn,
                                             TSystemOfUnits* APresentationSystemOfUnits) {
  TQvxIntrinsicProperty* property = ANodeData ? GetIntrinsicProperty(ANodeData) : nullptr;
  if (!property) {
    if (TQvxObservableObject* object = ANodeData ? GetObservableObject(ANodeData) : nullptr)
      return material_x_tree::GroupCaptionOf(object);
    throw Exception("Tree node has nor IP, nor Controller");
  }
  // Tested before the column, so a reference shows the referenced object's name in each column, or
  // the property's own name when it refers to nothing.
  if (auto* reference = dynamic_cast<TIPQvxObject*>(property)) {
    TQvxObject* referenced = reference->GetValue();
    return referenced ? referenced->GetName() : property->GetName();
  }
  switch (AColumn) {
    case ctProperty: {
      const std::string caption = property->PropertyCaption();
      return caption.empty() ? property->GetName() : caption;
    }
    case ctUnit:
      if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(property); withUnit && APresentationSystemOfUnits)
        if (TUnit_Abstract* unit = APresentationSystemOfUnits->GetUnit(withUnit->QuantityType()))
          return unit->GetTranslatedSymbolicPresentationUnit();
      return {};
    case ctValue:
      return TIPValueRenderersRegistry::CreateIPRendererFor(property)->GetTextFromIP(property,
                                                                                     APresentationSystemOfUnits);
    default: return {};
  }
}

// In a value column this returns the property of the same name in the bound material, or null if
// the material lacks it. The row's own property is the answer when there is no tree, in other
// columns, and in a value column without a material.
TQvxIntrinsicProperty* TMaterialXTreeTools::GetLinkedIPForColumn(const TModelTreeNodeData* ANodeData,
                                                                 const TMaterialXTree_Virtual* AMaterialTree,
                                                                 int AColumn) {
  TQvxIntrinsicProperty* property = ANodeData ? GetIntrinsicProperty(ANodeData) : nullptr;
  if (!property || !AMaterialTree) return property;
  if (AMaterialTree->GetMaterialTreeColumnType(AColumn) == ctValue)
    if (TQvxMaterialX* material = AMaterialTree->GetBindedMaterialFromColumn(AColumn))
      return TMaterialXTools::GetUserPropertyFrom(material, property->GetName());
  return property;
}

}  // namespace qvx
