/*
 * Builds table-like trees by a fixed sequence whose steps subclasses fill in. Build has
 * DefineColumns set up the column list, copies the widths into a new root and then lets FillTable
 * add the rows, whose headings come from the same list. The root keeps the widths unscaled; they
 * are fitted to the screen when ResizeColums runs.
 */
#include "features/tables/InfoTableBuilder.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ScreenMetrics.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

int ScaleToScreen(double AValue) {
  // At 120 pixels per inch a width of 10 gives 12.5 and so 12. Halves go to even under the default
  // rounding mode, which nearbyint follows.
  return static_cast<int>(std::nearbyint(AValue * GetScreenMetrics().PixelsPerInch / 96.0));
}

namespace info_table_builder {

void TColumnList::CheckIndex(int AIndex) const {
  // Has to run before the casts to size_t, which would turn -1 into a huge index.
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
}

const std::string& TColumnList::GetDescription(int AIndex) const {
  CheckIndex(AIndex);
  // The reference points into FItems, so it is good only until the next AddColumn, which may move
  // the items.
  return FItems[static_cast<std::size_t>(AIndex)].first;
}

void TColumnList::SetDescription(int AIndex, const std::string& AValue) {
  CheckIndex(AIndex);
  FItems[static_cast<std::size_t>(AIndex)].first = AValue;
}

std::int32_t TColumnList::GetWidth(int AIndex) const {
  CheckIndex(AIndex);
  return FItems[static_cast<std::size_t>(AIndex)].second;
}

std::vector<std::string> TColumnList::ToStringArray() const {
  std::vector<std::string> texts;
  texts.reserve(FItems.size());
  for (const auto& item : FItems) texts.push_back(item.first);
  return texts;
}

}  // namespace info_table_builder

void SetTreeColumnWidths(TInfoTreeColumns& ATree, const std::vector<std::int32_t>& AWidths) {
  // Columns are added but never removed, so surplus ones keep their width.
  for (int i = 0; i < static_cast<int>(AWidths.size()); ++i) {
    while (ATree.ColumnCount() <= i) ATree.AddColumn();
    ATree.SetColumnWidth(i, ScaleToScreen(AWidths[static_cast<std::size_t>(i)]));
  }
}

TInfoTableRootTreeNodeInfo::TInfoTableRootTreeNodeInfo(const std::string& ADescription,
                                                       TVisualizationProject_Abstract* AProjectManager,
                                                       const info_table_builder::TColumnList& AColumns)
    : TRootTreeNodeInfo(ADescription, AProjectManager) {
  for (int i = 0; i < AColumns.Count(); ++i) FColumns.push_back(AColumns.GetWidth(i));
}

void TInfoTableRootTreeNodeInfo::ResizeColums(TInfoTreeColumns& ATree) { SetTreeColumnWidths(ATree, Columns()); }

std::unique_ptr<TRootTreeNodeInfo> TInfoTableBuilder::Build() {
  DefineColumns();
  // The root copies the widths here, so a column added in FillTable would get no width in it.
  // FColumns is not cleared, so columns added by a second run would follow those of the first.
  auto root = std::make_unique<TInfoTableRootTreeNodeInfo>(GetTableDescription(), FProjectManager, FColumns);
  FillTable(*root);
  return root;
}

TDataModel* TInfoTableBuilder::GetDataModel() const {
  return FProjectManager ? FProjectManager->GetDataModel() : nullptr;
}

TModel* TInfoTableBuilder::GetModel() const { return FProjectManager ? FProjectManager->GetModel() : nullptr; }

TTreeNodeInfo* TInfoTableBuilder::AddHeaderRow(TTreeNodeInfo& ANode) {
  return ANode.AddChild(std::make_unique<TTreeNodeInfo>(FColumns.ToStringArray(), TTextType::ttQuelto));
}

TTreeNodeInfo* TInfoTableBuilder::AddGroup(TTreeNodeInfo& ANode, const std::string& ATitle) {
  // Rows hold copies of the headings, so earlier groups keep their titles. Without a column 0 this
  // throws EListError.
  FColumns.SetDescription(0, ATitle);
  return AddHeaderRow(ANode);
}

std::string TInfoTableBuilder::FormatValue(double AValue, const std::string& AUnit) {
  return ExponentToMarkup(FloatToTextDigits(AValue, 4)) + " " + AUnit;
}

std::string TInfoTableBuilder::FormatQuantity(double AValue, TQuantityType_DataModel AQuantityType) const {
  TDataModel* dataModel = GetDataModel();
  // Without a data model or GenInfo the unit is empty and the text ends in a blank.
  const std::string unit =
      dataModel && dataModel->GenInfo() ? dataModel->GenInfo()->QuantityTypeToString(AQuantityType) : std::string();
  return FormatValue(AValue, unit);
}

}  // namespace qvx
