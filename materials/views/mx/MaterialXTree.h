// The property tree of one tab of one or several MaterialX materials of one
// class: a grid with a "Property" and a "Unit" column (both fixed), one
// "Value" column per material (its TagObject is the material) and an empty
// trailing column. Group rows come from the tab's property collections,
// property rows from their properties (the model tree's translator, filtered
// by the visibility managers); groups are painted in coloured bands by level.
//
// TMaterialXTree_Virtual edits with temporary values and applies values by
// command through its two Execute operations; TVistarMaterialXTree, the
// program's tree, is read-only and draws each value column from the material
// bound to it ("-" where that material has no such property).
//
//   TVistarMaterialXTree tree(&view);
//   tree.SetMaterials(&materials);            // columns Property, Unit, Value, Value, ""
//   tree.SetRootObject(rootCollection);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "materials/views/editors/PropertyEditLink.h"
#include "materials/views/mx/MaterialXGUITypes.h"
#include "materials/views/mx/MaterialXPropertyControls.h"
#include "ui/explorer/ModelTreeRenderer.h"
#include "ui/explorer/ModelTreeVirtual.h"

namespace qvx {

class TMaterialXEditorController;
class TQvxMaterialX;
class TQvxMaterialXListOfSameType;
class TSystemOfUnits;

// The colours of the material trees (blue-green-red).
inline constexpr TColor kMaterialTreeBackground = 0xF9F9F9;
inline constexpr TColor kMaterialTreeBands[3] = {0xFFD8B7, 0xBBFFDA, 0xAEFFFB};
inline constexpr TColor kMaterialTreeMissingValue = 0xA0A0A0;
// A text value's temporary value: differing from the stored one, or equal to it (pen white).
inline constexpr TColor kMaterialTreeTemporaryBrush = 0xFBEFD9;
inline constexpr TColor kMaterialTreeTemporaryPen = 0xD77800;
inline constexpr TColor kMaterialTreeTemporaryEqualBrush = 0xFDF5E5;
inline constexpr TColor kMaterialTreeWhite = 0xFFFFFF;
inline constexpr int kMaterialTreeDefaultNodeHeight = 18;

class TMaterialXTree_Virtual;

class TMaterialXTreeRenderer_Virtual : public TModelTreeRenderer_Virtual {
public:
  explicit TMaterialXTreeRenderer_Virtual(TModelTree_Virtual* ATree) : TModelTreeRenderer_Virtual(ATree) {}
  std::string ClassName() const override { return "TMaterialXTreeRenderer_Virtual"; }
  TMaterialXTree_Virtual* MaterialTree() const;

  // The tree's temporary value of the property name.
  virtual bool HasTemporaryValue(const std::string& APropertyName, TValue& AValue);
  // The model tree's preparation; first the expansion the tree asked for.
  void BeforePaint(ITreeCanvas& ACanvas) override;
  // Every cell on the tree's ground; group rows and their indent strips in the band colours of their levels.
  void BeforeCellPaint(const TTreePaintInfo& APaintInfo) override;
  // Groups: the caption, bold, in the property column. Properties: the
  // caption, the unit of a double, the value by its renderer (no unit; the
  // temporary value in its place when there is one).
  void DrawNode(const TTreePaintInfo& APaintInfo) override;
  // A property row whose value renderer asks for a taller row: the default height times its factor.
  // Also initialises a row measured for the first time (InitializeNode).
  void MeasureItem(ITreeCanvas& ACanvas, TVirtualNode* ANode, int& ANodeHeight) override;
  // Once per row: caches the caption's width in the row's record (the group's
  // bold) and tells the tree's OnPropertyInTreeChanged (null property for a group).
  void InitializeNode(ITreeCanvas& ACanvas, TVirtualNode* ANode);
  // The property column: the width proposed plus the cached caption width
  // (nothing added before the row is initialised); other columns their width.
  void GetNodeWidth(TVirtualNode* ANode, int AColumn, int& ANodeWidth) override;
  // What the cell shows, as plain text (the copies of a page take it): a group's caption in the property
  // column; a property's caption, unit and, in a value column, the value of that column's material ("-"
  // without one); empty elsewhere.
  std::string GetText(TVirtualNode* ANode, int AColumn) override;
  void Collapsing(TVirtualNode*) override {}
  static TColor BandColour(int ALevel) { return kMaterialTreeBands[((ALevel % 3) + 3) % 3]; }

protected:
  void GetEditingUnitText(std::string&) override {}
  std::string GetCaptionSeparator() override { return {}; }
  // The row's property and group, and the row's level; null without data.
  TQvxIntrinsicProperty* PropertyOf(TVirtualNode* ANode, int& ALevel) const;
  // The property a value column shows for the row (null: "-").
  virtual TQvxIntrinsicProperty* ShownPropertyOf(TModelTreeNodeData* AData, int AColumn);
};

class TMaterialXTree_Virtual : public TModelTree_Virtual {
public:
  using TOnPropertyInTreeChanged = std::function<void(TQvxIntrinsicProperty* AProperty, TObject* AParent)>;

  // Without a renderer factory the tree draws with TMaterialXTreeRenderer_Virtual; no eyes.
  explicit TMaterialXTree_Virtual(IModelTreeView* AView, const TModelTreeRendererFactory& ARendererClass = {});
  std::string ClassName() const override { return "TMaterialXTree_Virtual"; }

  const TQvxMaterialXListOfSameType* Materials() const { return FMaterials; }
  // A null or empty list keeps the columns; else Property, Unit, a Value per material, an empty one.
  virtual void SetMaterials(const TQvxMaterialXListOfSameType* AMaterials);
  virtual void AfterColumnsCreated(const TQvxMaterialXListOfSameType*) {}
  virtual int GetHeaderHeight() const { return 25; }
  // Here: the value columns.
  virtual bool IsEditableColumn(TVirtualNode* ANode, int AColumn);
  virtual void ExecuteSetPropertyCommand(TQvxIntrinsicProperty* AProperty,
                                         const std::vector<std::string>& AArguments) = 0;
  virtual void ExecuteSetPropertiesCommand(TQvxMaterialX* AMaterial, const std::vector<std::string>& AArguments) = 0;
  // Here: the column index as the type's ordinal (ctEmpty from its ordinal on).
  virtual TMaterialTreeColumnType GetColumnType(int AColumn) const;
  virtual void SetActiveMaterialProperty(TQvxMaterialX* AMaterial, TQvxIntrinsicProperty* AProperty,
                                         const TSetPropertyValuesCommandProc& ASetPropertyValuesCommandProc,
                                         const TEnsureNoEditLinkProc& AEnsureNoEditLinkProc);
  TMaterialTreeColumnType GetMaterialTreeColumnType(int AColumn) const { return GetColumnType(AColumn); }
  // The column's material; null for a column without one; EInvalidCast for an object of another class.
  TQvxMaterialX* GetBindedMaterialFromColumn(int AColumn) const;

  bool HasNodeForIP(const std::string& AIPName);
  // Focuses the first editable cell of the property's row and opens its editor; false without one.
  bool StartEditIP(const std::string& AIPName);
  void MarkExpansionRequired() { FExpansionRequired = true; }
  bool ExpansionRequired() const { return FExpansionRequired; }
  // Translates, updates the rows and expands them all.
  void ExpandMaterialTreeNodes();
  // The procedure the tree gives editors and side controls.
  void HandleSetPropertyValuesCommand(TQvxMaterialX* AMaterial, const TPropertyValues& APropertyValues,
                                      TSetPropertyDestination ADestination);
  TSetPropertyValuesCommandProc SetPropertyValuesCommandProc();
  bool HasTemporaryValueInCurrentEditing(const std::string& APropertyName, TValue& ATemporaryValue) const;
  const TPropertyValues& TemporaryValues() const { return FTemporaryValuesInCurrentEditing; }
  // Commands get one argument per pair (the value), or with several pairs the
  // quoted name before each value.
  // A value as one command argument in the tree's presentation units: arrays
  // "[a, b]" (a table's length a multiple of its columns), texts quoted.
  std::string CommandArgumentOf(TQvxIntrinsicProperty* AProperty, const TValue& AValue);
  // Told of every row when it is initialised, with the tree's parent control.
  TOnPropertyInTreeChanged OnPropertyInTreeChanged;
  TObject* ParentControl() const { return FParentControl; }
  void SetParentControl(TObject* AParent) { FParentControl = AParent; }

  // ---- the model tree's hooks
  // Only value columns the editable test allows, then the model tree's own rule.
  bool CanEdit(TVirtualNode* ANode, int AColumn) override;
  bool IsCellEditable(TVirtualNode* ANode, int AColumn) override;
  void FocusChanged(TVirtualNode* ANode, int AColumn) override;
  // The focus moves only to an editable column (none in the program's tree).
  bool FocusChanging(TVirtualNode*, TVirtualNode* ANewNode, int, int ANewColumn) override {
    return IsEditableColumn(ANewNode, ANewColumn);
  }
  // The side control hears of the change first.
  void EditEnded(bool AEnded) override;

private:
  const TQvxMaterialXListOfSameType* FMaterials = nullptr;
  TPropertyValues FTemporaryValuesInCurrentEditing;
  bool FExpansionRequired = false;
  TObject* FParentControl = nullptr;
};

// The program's tree: read-only, each value column drawn from its own material.
class TVistarMaterialXTree : public TMaterialXTree_Virtual {
public:
  explicit TVistarMaterialXTree(IModelTreeView* AView);
  std::string ClassName() const override { return "TVistarMaterialXTree"; }
  // Property, Unit, Value ..., and the last column empty.
  TMaterialTreeColumnType GetColumnType(int AColumn) const override;
  bool IsEditableColumn(TVirtualNode*, int) override { return false; }
  void ExecuteSetPropertyCommand(TQvxIntrinsicProperty*, const std::vector<std::string>&) override {}
  void ExecuteSetPropertiesCommand(TQvxMaterialX*, const std::vector<std::string>&) override {}
  TEditLinkRef CreateEditLink(TQvxIntrinsicProperty* AIP, TQvxObservableObject* AOwner) override;
  // The column material's derived property of the name; an unpublished one
  // only when it is "IdentificationNumber"; null without material or property.
  TQvxIntrinsicProperty* GetMaterialIPToRender(int AColumn, const std::string& AIPName) const;
};

// The program's tree's edit link: the editor spans the edited column; a
// Boolean's collapses to the cell's bottom-right corner (its box is drawn by
// the renderer), the others start 4 pixels lower.
class TIPMaterialXTreeEditLinkVistar : public TIPPropertyEditLink {
public:
  // The left and right edge of a column.
  using TColumnBounds = std::function<std::pair<int, int>(int AColumn)>;
  TIPMaterialXTreeEditLinkVistar(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner)
      : TIPPropertyEditLink(AProperty, AOwner), FProperty(AProperty) {}
  void SetColumnBounds(TColumnBounds ABounds) { FColumnBounds = std::move(ABounds); }
  void SetBounds(TRect ARect) override;

private:
  TQvxIntrinsicProperty* FProperty;
  TColumnBounds FColumnBounds;
};

class TVistarMaterialXTreeRenderer : public TMaterialXTreeRenderer_Virtual {
public:
  using TMaterialXTreeRenderer_Virtual::TMaterialXTreeRenderer_Virtual;
  std::string ClassName() const override { return "TVistarMaterialXTreeRenderer"; }
  // A value cell of a property row keeps the tree's ground.
  void BeforeCellPaint(const TTreePaintInfo& APaintInfo) override;
  // A value cell shows the column material's property (disabled, no unit), or a grey "-".
  void DrawNode(const TTreePaintInfo& APaintInfo) override;

protected:
  // The column material's published property (GetMaterialIPToRender).
  TQvxIntrinsicProperty* ShownPropertyOf(TModelTreeNodeData* AData, int AColumn) override;
};

class TMaterialXTreeTools {
public:
  static const TMaterialXEditorController* GetMaterialEditorController(const TQvxMaterialX* AMaterial);
  // Exception "Tree node has nor IP, nor Controller" for a row of neither.
  static std::string GetNodeText(const TModelTreeNodeData* ANodeData, TMaterialTreeColumnType AColumn,
                                 TSystemOfUnits* APresentationSystemOfUnits);
  // A value column's material's property of the row's name; the row's own for other columns.
  static TQvxIntrinsicProperty* GetLinkedIPForColumn(const TModelTreeNodeData* ANodeData,
                                                     const TMaterialXTree_Virtual* AMaterialTree, int AColumn);
};

}  // namespace qvx
