/*
 * Builds and expands the column and row definitions of the classic material trees and finds the
 * viewer that draws a row. Column items nest: a call to DetermineActualColumns walks them depth
 * first and copies each leaf into a flat array, repeating material groups per material. Tree
 * groups own their child nodes and hand out borrowed pointers, and a node's level is fixed when it
 * is made. A row reaches its viewer through the material's property, while a group uses its own
 * class. Set the screen resolution before building columns, since widths are scaled as they are
 * stored.
 */
#include "materials/views/classic/MaterialTreeDefinition.h"

#include <cmath>
#include <limits>

#include "core/SystemColors.h"
#include "core/Translate.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/QvxMaterials.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/CheckedMath.h"
#include "runtime/Lists.h"
#include "ui/explorer/TreeCanvas.h"

namespace qvx {

namespace {
int gScreenPixelsPerInch = 96;

// The sign is tested before the cast, because a negative index would otherwise turn into a huge
// unsigned value.
void CheckIndex(int AIndex, std::size_t ACount) {
  if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= ACount) lists_detail::RaiseListIndexError(AIndex);
}
}  // namespace

int MaterialTreeScreenPixelsPerInch() { return gScreenPixelsPerInch; }
// Zero or a negative value falls back to 96. Widths already stored in a column definition are not
// rescaled by a later change.
void SetMaterialTreeScreenPixelsPerInch(int AValue) { gScreenPixelsPerInch = AValue > 0 ? AValue : 96; }

std::int32_t ScaleWidthToScreen(std::int64_t AWidthAt96) {
  // At 120 pixels per inch a width of 175 becomes 218.75 and rounds to 219; 50 becomes 62.5 and
  // rounds to 63, as halves go away from zero.
  const long double scaled = std::round(static_cast<long double>(AWidthAt96) * gScreenPixelsPerInch / 96.0L);
  // The check has to come before the cast: converting a floating value that does not fit the
  // integer type is undefined behaviour.
  if (scaled < std::numeric_limits<std::int32_t>::min() || scaled > std::numeric_limits<std::int32_t>::max())
    RaiseRangeError();
  return static_cast<std::int32_t>(scaled);
}

// ---------------------------------------------------------------------------
// Columns

void TMaterialColumnDefinition::SetWidth(std::int64_t AValue) {
  // The bounds are kept scaled, so the value is scaled before it is compared with them. At 120
  // pixels per inch, with a minimum given as 100 (stored as 125), a width of 80 scales to 100 and
  // is raised to 125.
  std::int32_t width = ScaleWidthToScreen(AValue);
  if (MinMaxWidthSet()) {
    if (FMinWidth != 0 && width < FMinWidth) width = FMinWidth;
    // Tested after the minimum, so the maximum wins if the two bounds conflict.
    if (FMaxWidth != 0 && width > FMaxWidth) width = FMaxWidth;
  }
  FWidth = width;
}

void TMaterialColumnDefinition::SetMinWidth(std::int64_t AValue) {
  FMinWidth = ScaleWidthToScreen(AValue);
  if (FWidth < FMinWidth) FWidth = FMinWidth;
}

void TMaterialColumnDefinition::SetMaxWidth(std::int64_t AValue) {
  FMaxWidth = ScaleWidthToScreen(AValue);
  if (FWidth > FMaxWidth) FWidth = FMaxWidth;
}

void TMaterialColumnDefinition::AppendActualColumns(const TQvxMaterialListFilter*, TQvxMaterial* AMaterial,
                                                    TActualColumnsArray& AColumns) const {
  TActualColumn column;
  column.ColumnType = FColumnType;
  // The definition keeps the untranslated caption and translates it on each expansion, so the
  // array holds the text as it was at that moment.
  column.Caption = TranslateText(FCaption);
  column.Fixed = FFixed;
  column.Width = FWidth;
  column.CanHaveFocus = FCanHaveFocus;
  column.Alignment = FAlignment;
  column.ConvertText = FConvertText;
  column.LoadCaseIndex = FLoadCaseIndex;
  column.Material = AMaterial;
  AColumns.push_back(std::move(column));
}

// Counts defined leaves, not expanded columns: the standard definition gives 3 for any material
// list, while four materials expand it to 2 + 4 = 6 actual columns.
int TMaterialColumnsDefinition::GetColumnCount() const {
  int count = 0;
  for (const auto& item : FItems) count += item->ColumnCount();
  return count;
}

TMaterialColumnsDefinitionItem* TMaterialColumnsDefinition::GetColumnDefinition(int Index) {
  CheckIndex(Index, FItems.size());
  return FItems[static_cast<std::size_t>(Index)].get();
}

TMaterialColumnDefinition* TMaterialColumnsDefinition::AddColumn(
    std::unique_ptr<TMaterialColumnDefinition> AColumnDefinition) {
  // The pointer is taken before the move, which leaves the parameter empty. The group owns the
  // column from here on; the result is good until Clear or the group's destruction.
  TMaterialColumnDefinition* result = AColumnDefinition.get();
  FItems.push_back(std::move(AColumnDefinition));
  return result;
}

TMaterialColumnsDefinition* TMaterialColumnsDefinition::AddColumnGroup(
    std::unique_ptr<TMaterialColumnsDefinition> AColumnGroupDefinition) {
  TMaterialColumnsDefinition* result = AColumnGroupDefinition.get();
  FItems.push_back(std::move(AColumnGroupDefinition));
  return result;
}

// The material passed in is ignored, as each kind of group decides for itself what its items
// receive: null in a general group, each listed material in turn in a material group.
void TMaterialColumnsDefinition::AppendActualColumns(const TQvxMaterialListFilter* AMaterials, TQvxMaterial*,
                                                     TActualColumnsArray& AColumns) const {
  switch (FColumnsType) {
    case mcGeneral:
      for (const auto& item : FItems) item->AppendActualColumns(AMaterials, nullptr, AColumns);
      break;
    case mcMaterials:
      if (!AMaterials) break;
      // Materials form the outer loop, so the columns of one material stay together: items A and B
      // with materials 1 and 2 give A1, B1, A2, B2.
      for (int m = 0; m < AMaterials->Count(); ++m)
        for (const auto& item : FItems) item->AppendActualColumns(AMaterials, AMaterials->GetMaterial(m), AColumns);
      break;
    case mcLoadCases: break;
  }
}

TActualColumnsArray TMaterialColumnsDefinition::DetermineActualColumns(const TQvxMaterialListFilter* AMaterials) const {
  TActualColumnsArray columns;
  AppendActualColumns(AMaterials, nullptr, columns);
  return columns;
}

TMaterialColumnsDefinition* StandardMaterialColumnsDefinition() {
  // A function-local static, so the lambda runs once and the definition lives until the program
  // ends. Callers share this one object: a width changed through the returned pointer shows in
  // every later expansion.
  static const std::unique_ptr<TMaterialColumnsDefinition> definition = [] {
    auto result = std::make_unique<TMaterialColumnsDefinition>(mcGeneral);
    auto property = std::make_unique<TMaterialColumnDefinition>(mcCaption, "Property");
    property->SetFixed(true);
    property->SetWidth(175);
    property->SetCanHaveFocus(false);
    result->AddColumn(std::move(property));
    auto unit = std::make_unique<TMaterialColumnDefinition>(mcUnit, "Unit");
    unit->SetFixed(true);
    unit->SetWidth(50);
    unit->SetCanHaveFocus(false);
    result->AddColumn(std::move(unit));
    // The nested group is what repeats the value column; the two columns added to the outer
    // general group appear once each.
    auto values = std::make_unique<TMaterialColumnsDefinition>(mcMaterials);
    auto value = std::make_unique<TMaterialColumnDefinition>(mcValue, "Value");
    value->SetWidth(150);
    value->SetConvertText(false);
    values->AddColumn(std::move(value));
    result->AddColumnGroup(std::move(values));
    return result;
  }();
  return definition.get();
}

// ---------------------------------------------------------------------------
// Tree definitions

TTreeDefinitionIntrinsicProperty::TTreeDefinitionIntrinsicProperty(const std::string& AIntrinsicPropertyName,
                                                                   int ALevel, int AIdentification)
    : TTreeDefinitionNode(ALevel),
      FIntrinsicPropertyName(AIdentification == -1 ? AIntrinsicPropertyName
                                                   : AIntrinsicPropertyName + std::to_string(AIdentification)),
      FIdentification(AIdentification) {}

// The lookup uses the full name including any identification, so a row made from "Eref" and 1 asks
// the material for "Eref1".
TQvxIntrinsicProperty* TTreeDefinitionIntrinsicProperty::PropertyOf(TQvxMaterial* AMaterial) const {
  return AMaterial ? AMaterial->GetIntrinsicPropertyByName(FIntrinsicPropertyName) : nullptr;
}

bool TTreeDefinitionIntrinsicProperty::HasTreeNodeViewerForMaterial(TQvxMaterial* AMaterial) {
  TQvxIntrinsicProperty* property = PropertyOf(AMaterial);
  // Looks the association up directly instead of calling TreeNodeViewer, so that merely asking
  // does not rebind the shared viewer.
  return property && TTreeNodeViewers::GetAssociationForObject(property) != nullptr;
}

TTreeNodeViewer* TTreeDefinitionIntrinsicProperty::TreeNodeViewer(TQvxMaterial* AMaterial) {
  TQvxIntrinsicProperty* property = PropertyOf(AMaterial);
  return property ? TTreeNodeViewers::GetTreeNodeViewer(property, AMaterial, this) : nullptr;
}

TTreeDefinitionGroup::~TTreeDefinitionGroup() = default;

TTreeDefinitionNode* TTreeDefinitionGroup::GetItem(int I) const {
  CheckIndex(I, FItems.size());
  return FItems[static_cast<std::size_t>(I)].get();
}

// Looks at direct items only and does not descend, unlike findReference.
TTreeDefinitionGroup* TTreeDefinitionGroup::GetGroup(const std::string& ACaption) const {
  for (const auto& item : FItems)
    if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(item.get()); group && group->FCaption == ACaption)
      return group;
  return nullptr;
}

void TTreeDefinitionGroup::insertAt(int AIndex, std::unique_ptr<TTreeDefinitionNode> ANode) {
  // An index equal to the item count is allowed here, unlike in CheckIndex, and appends.
  if (AIndex < 0 || static_cast<std::size_t>(AIndex) > FItems.size()) lists_detail::RaiseListIndexError(AIndex);
  FItems.insert(FItems.begin() + AIndex, std::move(ANode));
}

TTreeDefinitionGroup* TTreeDefinitionGroup::placeGroup(std::unique_ptr<TTreeDefinitionGroup> AGroup) {
  TTreeDefinitionGroup* result = AGroup.get();
  auto* last = FItems.empty() ? nullptr : dynamic_cast<TTreeDefinitionGroup*>(FItems.back().get());
  // Only the last item is looked at. With items A, B and advanced C, a new group goes to index 2
  // and C moves to 3, even when the new group is advanced too. If a row was appended after C, the
  // last item is no group and the new one goes to the end.
  if (last && last->IsAdvanced()) insertAt(ItemCount() - 1, std::move(AGroup));
  else FItems.push_back(std::move(AGroup));
  return result;
}

TTreeDefinitionGroup* TTreeDefinitionGroup::AddGroup(const std::string& ACaption) {
  return placeGroup(std::make_unique<TTreeDefinitionGroup>(ACaption, FLevel + 1, false));
}

TTreeDefinitionGroup* TTreeDefinitionGroup::AddAdvancedGroup(const std::string& ACaption) {
  return placeGroup(std::make_unique<TTreeDefinitionGroup>(ACaption, FLevel + 1, true));
}

TTreeDefinitionGroup* TTreeDefinitionGroup::InsertGroup(const std::string& ACaption) {
  auto group = std::make_unique<TTreeDefinitionGroup>(ACaption, FLevel + 1, FIsAdvanced);
  TTreeDefinitionGroup* result = group.get();
  insertAt(0, std::move(group));
  return result;
}

TTreeDefinitionIntrinsicProperty* TTreeDefinitionGroup::AddIntrinsicProperty(const std::string& AIntrinsicPropertyName,
                                                                             int AIdentification) {
  auto row = std::make_unique<TTreeDefinitionIntrinsicProperty>(AIntrinsicPropertyName, FLevel + 1, AIdentification);
  TTreeDefinitionIntrinsicProperty* result = row.get();
  FItems.push_back(std::move(row));
  return result;
}

// Searches in display order: each item is tested and, if it is a group, its whole subtree is
// searched before the next sibling. This group's own caption is not tested. On a match with a
// group, AGroup is that group and AIndex is -1; on a match with a row, AGroup is the group holding
// it and AIndex its position. The outputs are written only when the result is true.
bool TTreeDefinitionGroup::findReference(const std::string& AName, TTreeDefinitionGroup*& AGroup, int& AIndex,
                                         bool& AIsGroup) {
  for (int i = 0; i < ItemCount(); ++i) {
    TTreeDefinitionNode* item = FItems[static_cast<std::size_t>(i)].get();
    if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(item)) {
      if (group->FCaption == AName) {
        AGroup = group;
        AIndex = -1;
        AIsGroup = true;
        return true;
      }
      if (group->findReference(AName, AGroup, AIndex, AIsGroup)) return true;
    } else if (auto* row = dynamic_cast<TTreeDefinitionIntrinsicProperty*>(item);
               row && row->IntrinsicPropertyName() == AName) {
      AGroup = this;
      AIndex = i;
      AIsGroup = false;
      return true;
    }
  }
  return false;
}

TTreeDefinitionIntrinsicProperty* TTreeDefinitionGroup::AddIntrinsicProperty(const std::string& AIntrinsicPropertyName,
                                                                             const std::string& AReferenceName,
                                                                             int AIdentification) {
  TTreeDefinitionGroup* group = nullptr;
  int index = -1;
  bool isGroup = false;
  // A failed search falls back to the plain overload, which appends to this group and not to some
  // sub-group.
  if (!findReference(AReferenceName, group, index, isGroup))
    return AddIntrinsicProperty(AIntrinsicPropertyName, AIdentification);
  if (isGroup) {
    auto row =
        std::make_unique<TTreeDefinitionIntrinsicProperty>(AIntrinsicPropertyName, group->FLevel + 1, AIdentification);
    TTreeDefinitionIntrinsicProperty* result = row.get();
    group->insertAt(0, std::move(row));
    return result;
  }
  // The new row copies its neighbour's level rather than deriving it from the group, because a row
  // handed over ready-made keeps the level it was built with.
  const int level = group->FItems[static_cast<std::size_t>(index)]->Level();
  auto row = std::make_unique<TTreeDefinitionIntrinsicProperty>(AIntrinsicPropertyName, level, AIdentification);
  TTreeDefinitionIntrinsicProperty* result = row.get();
  // With "Stiffness" holding only "Eref1", a reference to "Eref1" gives index 0 and the new row
  // goes to 1. That is at most the item count, so insertAt accepts it.
  group->insertAt(index + 1, std::move(row));
  return result;
}

TTreeDefinitionIntrinsicProperty* TTreeDefinitionGroup::InsertIntrinsicProperty(
    int AIndex, const std::string& AIntrinsicPropertyName) {
  return InsertIntrinsicProperty(
      AIndex, std::make_unique<TTreeDefinitionIntrinsicProperty>(AIntrinsicPropertyName, FLevel + 1, -1));
}

// The row is not given a new level, so the caller must build it with this group's level plus one
// to match its siblings.
TTreeDefinitionIntrinsicProperty* TTreeDefinitionGroup::InsertIntrinsicProperty(
    int AIndex, std::unique_ptr<TTreeDefinitionIntrinsicProperty> ATreeDefinitionIntrinsicProperty) {
  TTreeDefinitionIntrinsicProperty* result = ATreeDefinitionIntrinsicProperty.get();
  insertAt(AIndex, std::move(ATreeDefinitionIntrinsicProperty));
  return result;
}

TTreeNodeViewer* TTreeDefinitionGroup::TreeNodeViewer(TQvxMaterial*) {
  return TTreeNodeViewers::GetTreeNodeViewer(this);
}

// ---------------------------------------------------------------------------
// Node viewers

int TTreeNodeViewer::GetSupportLevel(const ClassInfo* AClass) const {
  // A viewer that does not override SupportedClass gets -1 for every class.
  const ClassInfo* supported = SupportedClass();
  return AClass && supported ? AClass->InheritanceDistance(*supported) : -1;
}

void TTreeNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn&, const TRect&) {
  // Sets both font properties again, so that what an earlier cell left on the canvas does not
  // carry over.
  ACanvas.SetFontStyle(TFontStyles{});
  ACanvas.SetFontColor(clWindowText);
}

void TTreeNodeViewer::DrawCellText(ITreeCanvas& ACanvas, const TRect& ARect, const std::string& AText,
                                   bool ALeftAligned, bool AFormatted) {
  // Measuring a fixed text rather than AText keeps the cells of a row on one line, whatever
  // letters they hold. With top 20, bottom 40 and a text height of 14, y is 20 + 10 - 7 = 23.
  const int y = ARect.Top + (ARect.Bottom - ARect.Top) / 2 - ACanvas.TextHeight("Wg") / 2;
  const int x = ALeftAligned ? ARect.Left : ARect.Right - ACanvas.FormattedTextWidth(AText, false) - 5;
  ACanvas.DrawFormattedText(x, y, AText, !AFormatted);
}

TTreeNodeViewer* TTreeNodeViewers::RegisterTreeNodeViewer(std::unique_ptr<TTreeNodeViewer> ATreeNodeViewer) {
  return static_cast<TTreeNodeViewer*>(Register(std::move(ATreeNodeViewer)));
}

TTreeNodeViewer* TTreeNodeViewers::GetTreeNodeViewer(TQvxIntrinsicProperty* AIntrinsicProperty, TQvxMaterial* AMaterial,
                                                     TTreeDefinitionNode* ATreeDefinitionNode) {
  auto* viewer = static_cast<TTreeNodeViewer*>(GetAssociationForObject(AIntrinsicProperty));
  if (viewer) viewer->Bind(AMaterial, ATreeDefinitionNode);
  return viewer;
}

TTreeNodeViewer* TTreeNodeViewers::GetTreeNodeViewer(TTreeDefinitionNode* ATreeDefinitionNode) {
  auto* viewer = static_cast<TTreeNodeViewer*>(GetAssociationForObject(ATreeDefinitionNode));
  // Binding null clears the material left by an earlier lookup, so a group's viewer does not
  // report a stale one.
  if (viewer) viewer->Bind(nullptr, ATreeDefinitionNode);
  return viewer;
}

}  // namespace qvx
