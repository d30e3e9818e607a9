// The common frame of information trees that are tables: a builder declares
// its columns (heading and print width), gives the table's description and
// fills the rows; Build turns that into a tree whose root knows the widths and
// sizes the tree form's columns from them. The caller owns the tree.
//
//   TMyBuilder builder(project);
//   std::unique_ptr<TRootTreeNodeInfo> tree = builder.Build();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/tables/TreeNodeInfo.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TModel;

// A print width at 96 dots per inch on the screen: rounded, halves to even.
int ScaleToScreen(double AValue);

namespace info_table_builder {

// The columns of a table tree: heading and print width, in order.
class TColumnList {
public:
  void AddColumn(const std::string& ADescription, std::int32_t AWidth) { FItems.emplace_back(ADescription, AWidth); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError "List index out of bounds (%d)" outside the list.
  const std::string& GetDescription(int AIndex) const;
  void SetDescription(int AIndex, const std::string& AValue);
  std::int32_t GetWidth(int AIndex) const;
  std::vector<std::string> ToStringArray() const;

private:
  void CheckIndex(int AIndex) const;
  std::vector<std::pair<std::string, std::int32_t>> FItems;
};

}  // namespace info_table_builder

// A root whose print widths are those of a column list.
class TInfoTableRootTreeNodeInfo : public TRootTreeNodeInfo {
public:
  TInfoTableRootTreeNodeInfo(const std::string& ADescription, TVisualizationProject_Abstract* AProjectManager,
                             const info_table_builder::TColumnList& AColumns);
  std::string ClassName() const override { return "TInfoTableRootTreeNodeInfo"; }
  // A header column per print width, each ScaleToScreen of its width.
  void ResizeColums(TInfoTreeColumns& ATree) override;
};

// Header columns until there are AWidths' count, then their widths scaled to the screen.
void SetTreeColumnWidths(TInfoTreeColumns& ATree, const std::vector<std::int32_t>& AWidths);

class TInfoTableBuilder {
public:
  explicit TInfoTableBuilder(TVisualizationProject_Abstract* AProjectManager) : FProjectManager(AProjectManager) {}
  virtual ~TInfoTableBuilder() = default;
  TInfoTableBuilder(const TInfoTableBuilder&) = delete;
  TInfoTableBuilder& operator=(const TInfoTableBuilder&) = delete;

  // DefineColumns, the description, a root with the column widths, FillTable.
  // A builder builds once.
  std::unique_ptr<TRootTreeNodeInfo> Build();
  const info_table_builder::TColumnList& Columns() const { return FColumns; }

protected:
  virtual void DefineColumns() = 0;
  virtual std::string GetTableDescription() = 0;
  virtual void FillTable(TRootTreeNodeInfo& ARoot) = 0;

  TVisualizationProject_Abstract* ProjectManager() const { return FProjectManager; }
  TDataModel* GetDataModel() const;
  TModel* GetModel() const;
  info_table_builder::TColumnList& MutableColumns() { return FColumns; }
  // A child of ANode with the column headings, every cell formatted.
  TTreeNodeInfo* AddHeaderRow(TTreeNodeInfo& ANode);
  // Column 0's heading becomes ATitle (and stays so), then AddHeaderRow.
  TTreeNodeInfo* AddGroup(TTreeNodeInfo& ANode, const std::string& ATitle);
  // The value with 4 digits, an exponent as markup, a blank and the unit.
  static std::string FormatValue(double AValue, const std::string& AUnit);
  // FormatValue with the presentation unit of the quantity (the value as the data model holds it).
  std::string FormatQuantity(double AValue, TQuantityType_DataModel AQuantityType) const;

private:
  TVisualizationProject_Abstract* FProjectManager = nullptr;  // not owned
  info_table_builder::TColumnList FColumns;
};

}  // namespace qvx
