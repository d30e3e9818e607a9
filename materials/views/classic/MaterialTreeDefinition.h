// The building blocks of the classic material trees: the columns definition
// (which columns a tree has, expanded into actual columns for a list of
// materials), the tree definition (groups and property rows naming a
// material's intrinsic properties) and the node viewers that draw and format
// one cell, found by the class of the row's property or of the group node.
//
// A tree controller builds a definition once; every tree that shows it only
// borrows it. The viewers are shared, one per class: a lookup rebinds the
// viewer to the row and material asked for, so a returned viewer is good
// until the next lookup.
//
//   TTreeDefinitionGroup root("Parameters", 0, false);
//   TTreeDefinitionGroup* stiffness = root.AddGroup("Stiffness");
//   stiffness->AddIntrinsicProperty("Eref", 1);          // the row "Eref1"
//   root.AddIntrinsicProperty("nu", "Eref1", -1);        // right after it
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Associations.h"
#include "core/ClassesTypes.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class ITreeCanvas;
class TQvxIntrinsicProperty;
class TQvxMaterial;
class TQvxMaterialListFilter;
class TTreeNodeViewer;

#define QVX_MATERIAL_COLUMN_TYPE(X) \
  X(mcCaption)                      \
  X(mcUnit)                         \
  X(mcValue)                        \
  X(mcDesignApproachLabel) X(mcDesignApproachFactor) X(mcDesignApproachValue) X(mcMinValue) X(mcMaxValue) X(mcPageBreak)
QVX_ENUM(TMaterialColumnType, std::uint8_t, QVX_MATERIAL_COLUMN_TYPE)
#undef QVX_MATERIAL_COLUMN_TYPE
using enum TMaterialColumnType;

#define QVX_MATERIAL_COLUMNS_TYPE(X) X(mcGeneral) X(mcMaterials) X(mcLoadCases)
QVX_ENUM(TMaterialColumnsType, std::uint8_t, QVX_MATERIAL_COLUMNS_TYPE)
#undef QVX_MATERIAL_COLUMNS_TYPE
using enum TMaterialColumnsType;

// Where a cell's text sits.
#define QVX_TEXT_POSITION(X) X(pLeft) X(pCenter) X(pRight)
QVX_ENUM(TTextPosition, std::uint8_t, QVX_TEXT_POSITION)
#undef QVX_TEXT_POSITION
using enum TTextPosition;

// The screen's logical pixels per inch that column widths are scaled to (96
// until the widgets set it from the screen).
int MaterialTreeScreenPixelsPerInch();
void SetMaterialTreeScreenPixelsPerInch(int AValue);
// A width given at 96 dots per inch on the screen: value x ppi / 96, to the
// nearest whole number; ERangeError "Range check error" beyond 32 bits.
std::int32_t ScaleWidthToScreen(std::int64_t AWidthAt96);

// One column of a tree for a list of materials; Material is the material of
// a value column, null for the others.
struct TActualColumn {
  TMaterialColumnType ColumnType = mcCaption;
  std::string Caption;  // translated
  bool Fixed = false;
  std::int32_t Width = 0;
  bool CanHaveFocus = true;
  TTextPosition Alignment = pLeft;
  bool ConvertText = true;
  std::int32_t LoadCaseIndex = -1;
  TQvxMaterial* Material = nullptr;
};
using TActualColumnsArray = std::vector<TActualColumn>;

class TMaterialColumnsDefinitionItem {
public:
  virtual ~TMaterialColumnsDefinitionItem() = default;
  // The number of leaf columns below this item.
  virtual int GetColumnCount() const = 0;
  int ColumnCount() const { return GetColumnCount(); }
  virtual TMaterialColumnsDefinitionItem* GetColumnDefinition(int Index) = 0;
  // Appends the actual columns of this item for the material passed down.
  virtual void AppendActualColumns(const TQvxMaterialListFilter* AMaterials, TQvxMaterial* AMaterial,
                                   TActualColumnsArray& AColumns) const = 0;
};

// A leaf column. Widths are written at 96 dots per inch and kept scaled.
class TMaterialColumnDefinition : public TMaterialColumnsDefinitionItem {
public:
  TMaterialColumnDefinition(TMaterialColumnType AColumnType, std::string ACaption)
      : FColumnType(AColumnType), FCaption(std::move(ACaption)) {}
  int GetColumnCount() const override { return 1; }
  // The column itself, whatever the index.
  TMaterialColumnsDefinitionItem* GetColumnDefinition(int) override { return this; }
  void AppendActualColumns(const TQvxMaterialListFilter* AMaterials, TQvxMaterial* AMaterial,
                           TActualColumnsArray& AColumns) const override;

  TMaterialColumnType ColumnType() const { return FColumnType; }
  const std::string& Caption() const { return FCaption; }
  bool Fixed() const { return FFixed; }
  void SetFixed(bool AValue) { FFixed = AValue; }
  std::int32_t MinWidth() const { return FMinWidth; }
  // A current width below the new minimum becomes it.
  void SetMinWidth(std::int64_t AValue);
  std::int32_t MaxWidth() const { return FMaxWidth; }
  // A current width above the new maximum becomes it.
  void SetMaxWidth(std::int64_t AValue);
  bool MinMaxWidthSet() const { return FMinWidth != 0 || FMaxWidth != 0; }
  std::int32_t Width() const { return FWidth; }
  // Clamped into the bounds that are set (a bound of 0 is not set).
  void SetWidth(std::int64_t AValue);
  TTextPosition Alignment() const { return FAlignment; }
  void SetAlignment(TTextPosition AValue) { FAlignment = AValue; }
  bool ConvertText() const { return FConvertText; }
  void SetConvertText(bool AValue) { FConvertText = AValue; }
  bool CanHaveFocus() const { return FCanHaveFocus; }
  void SetCanHaveFocus(bool AValue) { FCanHaveFocus = AValue; }
  std::int32_t LoadCaseIndex() const { return FLoadCaseIndex; }
  void SetLoadCaseIndex(std::int32_t AValue) { FLoadCaseIndex = AValue; }

private:
  TMaterialColumnType FColumnType;
  std::string FCaption;  // untranslated
  bool FFixed = false;
  std::int32_t FMinWidth = 0;
  std::int32_t FMaxWidth = 0;
  TTextPosition FAlignment = pLeft;
  bool FConvertText = true;
  bool FCanHaveFocus = true;
  std::int32_t FWidth = 0;
  std::int32_t FLoadCaseIndex = -1;
};

// A group of columns: general columns once, material columns once per material.
class TMaterialColumnsDefinition : public TMaterialColumnsDefinitionItem {
public:
  explicit TMaterialColumnsDefinition(TMaterialColumnsType AColumnsType) : FColumnsType(AColumnsType) {}
  TMaterialColumnsType ColumnsType() const { return FColumnsType; }
  // The sum of the items' column counts.
  int GetColumnCount() const override;
  // The item at Index; EListError "List index out of bounds (%d)" outside them.
  TMaterialColumnsDefinitionItem* GetColumnDefinition(int Index) override;
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }
  TMaterialColumnDefinition* AddColumn(std::unique_ptr<TMaterialColumnDefinition> AColumnDefinition);
  TMaterialColumnsDefinition* AddColumnGroup(std::unique_ptr<TMaterialColumnsDefinition> AColumnGroupDefinition);
  // The leaf columns depth first: general ones once, a material group's once
  // per material in list order, load cases none. A null list has no materials.
  TActualColumnsArray DetermineActualColumns(const TQvxMaterialListFilter* AMaterials) const;
  void AppendActualColumns(const TQvxMaterialListFilter* AMaterials, TQvxMaterial* AMaterial,
                           TActualColumnsArray& AColumns) const override;

private:
  std::vector<std::unique_ptr<TMaterialColumnsDefinitionItem>> FItems;
  TMaterialColumnsType FColumnsType;
};

// The definition every classic material tree uses: "Property" (175, fixed),
// "Unit" (50, fixed), and a "Value" column (150) per material. Made on first
// use, at the screen's dots per inch of that moment.
TMaterialColumnsDefinition* StandardMaterialColumnsDefinition();

// ---------------------------------------------------------------------------
// Tree definitions

class TTreeDefinitionNode : public TObject {
public:
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TTreeDefinitionNode", nullptr);
    return info;
  }
  virtual const ClassInfo& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return ClassType().ClassName(); }

  explicit TTreeDefinitionNode(int ALevel) : FLevel(ALevel) {}
  int Level() const { return FLevel; }
  // False here.
  virtual bool HasTreeNodeViewerForMaterial(TQvxMaterial* AMaterial) { return false; }
  // The viewer of this node for the material, bound to it; null when none fits.
  virtual TTreeNodeViewer* TreeNodeViewer(TQvxMaterial* AMaterial) = 0;

protected:
  friend class TTreeDefinitionGroup;
  int FLevel;
};

// A row showing the material's intrinsic property of IntrinsicPropertyName.
class TTreeDefinitionIntrinsicProperty : public TTreeDefinitionNode {
  QVX_CLASS_REFERENCE(TTreeDefinitionIntrinsicProperty, TTreeDefinitionNode)

public:
  // An identification other than -1 is appended to the name ("Eref", 1: "Eref1").
  TTreeDefinitionIntrinsicProperty(const std::string& AIntrinsicPropertyName, int ALevel, int AIdentification);
  const std::string& IntrinsicPropertyName() const { return FIntrinsicPropertyName; }
  int Identification() const { return FIdentification; }
  // False for no material or one without the property; else whether a viewer fits.
  bool HasTreeNodeViewerForMaterial(TQvxMaterial* AMaterial) override;
  // The viewer of the material's property of the row's name; null without one.
  TTreeNodeViewer* TreeNodeViewer(TQvxMaterial* AMaterial) override;
  // The material's property of the row's name; null for no material.
  TQvxIntrinsicProperty* PropertyOf(TQvxMaterial* AMaterial) const;

private:
  std::string FIntrinsicPropertyName;
  int FIdentification;
};

class TTreeDefinitionGroup : public TTreeDefinitionNode {
  QVX_CLASS_REFERENCE(TTreeDefinitionGroup, TTreeDefinitionNode)

public:
  TTreeDefinitionGroup(std::string ACaption, int ALevel, bool AIsAdvanced)
      : TTreeDefinitionNode(ALevel), FCaption(std::move(ACaption)), FIsAdvanced(AIsAdvanced) {}
  ~TTreeDefinitionGroup() override;

  const std::string& Caption() const { return FCaption; }
  bool IsAdvanced() const { return FIsAdvanced; }
  bool IsHeader() const { return FIsHeader; }
  void SetIsHeader(bool AValue) { FIsHeader = AValue; }
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  // EListError "List index out of bounds (%d)" outside the items.
  TTreeDefinitionNode* GetItem(int I) const;
  TTreeDefinitionNode* Items(int I) const { return GetItem(I); }
  // The first direct item that is a group of exactly this caption; null when none.
  TTreeDefinitionGroup* GetGroup(const std::string& ACaption) const;
  TTreeDefinitionGroup* Group(const std::string& ACaption) const { return GetGroup(ACaption); }

  // A sub-group; before a trailing advanced group, else appended.
  TTreeDefinitionGroup* AddGroup(const std::string& ACaption);
  TTreeDefinitionGroup* AddAdvancedGroup(const std::string& ACaption);
  // A sub-group at position 0, advanced as this group is.
  TTreeDefinitionGroup* InsertGroup(const std::string& ACaption);
  // A row appended at the end (after an advanced group too).
  TTreeDefinitionIntrinsicProperty* AddIntrinsicProperty(const std::string& AIntrinsicPropertyName,
                                                         int AIdentification);
  // A row next to the node named AReferenceName, searched depth first: at the
  // top of a group of that caption, or right after a row of that full name.
  // A name nothing has appends the row at the end of this group.
  TTreeDefinitionIntrinsicProperty* AddIntrinsicProperty(const std::string& AIntrinsicPropertyName,
                                                         const std::string& AReferenceName, int AIdentification);
  // A row without identification at Index (0 .. ItemCount; else EListError).
  TTreeDefinitionIntrinsicProperty* InsertIntrinsicProperty(int AIndex, const std::string& AIntrinsicPropertyName);
  // Takes the row over at Index.
  TTreeDefinitionIntrinsicProperty* InsertIntrinsicProperty(
      int AIndex, std::unique_ptr<TTreeDefinitionIntrinsicProperty> ATreeDefinitionIntrinsicProperty);

  // The viewer of the group node itself, whatever the material.
  TTreeNodeViewer* TreeNodeViewer(TQvxMaterial* AMaterial) override;

private:
  TTreeDefinitionGroup* placeGroup(std::unique_ptr<TTreeDefinitionGroup> AGroup);
  void insertAt(int AIndex, std::unique_ptr<TTreeDefinitionNode> ANode);
  // The group and index of the reference; false when nothing matches.
  bool findReference(const std::string& AName, TTreeDefinitionGroup*& AGroup, int& AIndex, bool& AIsGroup);

  std::string FCaption;
  bool FIsAdvanced;
  bool FIsHeader = false;
  std::vector<std::unique_ptr<TTreeDefinitionNode>> FItems;
};

// ---------------------------------------------------------------------------
// Node viewers

class TTreeNodeViewer : public TAssociation {
  QVX_ASSOCIATION_CLASS(TTreeNodeViewer, TAssociation)

public:
  // The parent steps from AClass up to SupportedClass; -1 when it does not derive from it.
  int GetSupportLevel(const ClassInfo* AClass) const override;
  // The tree multiplies its default row height by it.
  virtual double GetCellHeightFactor() const { return 1.0; }
  double CellHeightFactor() const { return GetCellHeightFactor(); }
  // The class of intrinsic property, or of definition node, served; none here.
  virtual const ClassInfo* SupportedClass() const { return nullptr; }
  // Plain font in the window text colour; descendants draw after it.
  virtual void Draw(ITreeCanvas& ACanvas, const TActualColumn& AActualColumn, const TRect& AContentRect);
  // The cell text of a column kind; empty here.
  virtual std::string GetText(TMaterialColumnType AColumnType) { return {}; }
  // False forbids the in-place editor on the row.
  virtual bool AllowInlineEditor() { return true; }
  bool CanRightAlign() const { return FCanRightAlign; }

  TTreeDefinitionNode* TreeDefinitionNode() const { return FTreeDefinitionNode; }
  TQvxMaterial* Material() const { return FMaterial; }
  void Bind(TQvxMaterial* AMaterial, TTreeDefinitionNode* ANode) {
    FMaterial = AMaterial;
    FTreeDefinitionNode = ANode;
  }

protected:
  // Centred vertically by the height of "Wg"; from the left edge, or ending 5
  // pixels before the right one (measured with the markup formatted).
  static void DrawCellText(ITreeCanvas& ACanvas, const TRect& ARect, const std::string& AText, bool ALeftAligned,
                           bool AFormatted);

  TTreeDefinitionNode* FTreeDefinitionNode = nullptr;
  TQvxMaterial* FMaterial = nullptr;
  bool FCanRightAlign = false;
};

class TTreeNodeViewers : public TClassObjectAssociations<TTreeNodeViewers> {
public:
  // Exception "An association object of type \"%s\" has already been
  // registered" for a second viewer of a class.
  static TTreeNodeViewer* RegisterTreeNodeViewer(std::unique_ptr<TTreeNodeViewer> ATreeNodeViewer);
  // The viewer for the property's class, bound to the material and node; null when none fits.
  static TTreeNodeViewer* GetTreeNodeViewer(TQvxIntrinsicProperty* AIntrinsicProperty, TQvxMaterial* AMaterial,
                                            TTreeDefinitionNode* ATreeDefinitionNode);
  // The viewer for the node's own class, bound to it and no material.
  static TTreeNodeViewer* GetTreeNodeViewer(TTreeDefinitionNode* ATreeDefinitionNode);
};

}  // namespace qvx
