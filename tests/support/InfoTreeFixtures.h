// Small information trees and model tables for the tree and table tests: a
// root with print widths of the caller's choice, rows of a fixed height or that
// note the width they are measured with, a tree of groups with value, comment,
// formatted and deep rows, and a tree of many rows.
//
//   auto root = MakeInfoTree();                    // "Model information": 3 groups
//   auto rows = MakeRowsTree(200);                 // one group of 200 two-cell rows
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/tables/TreeNodeInfo.h"
#include "runtime/Format.h"

namespace qvx::test {

// A root whose print widths are given.
class TTestRootTreeNodeInfo : public TRootTreeNodeInfo {
public:
  TTestRootTreeNodeInfo(const std::string& ADescription, std::vector<std::int32_t> AColumns,
                        TVisualizationProject_Abstract* AProject = nullptr)
      : TRootTreeNodeInfo(ADescription, AProject) {
    FColumns = std::move(AColumns);
  }
  // Adds header columns until there are enough, each as wide as its print width.
  void ResizeColums(TInfoTreeColumns& ATree) override {
    for (int i = 0; i < static_cast<int>(FColumns.size()); ++i) {
      if (ATree.ColumnCount() <= i) ATree.AddColumn();
      ATree.SetColumnWidth(i, FColumns[static_cast<std::size_t>(i)]);
    }
  }
};

// A row of a fixed height that notes the width it was measured with.
class TFixedHeightTreeNodeInfo : public TTreeNodeInfo {
public:
  TFixedHeightTreeNodeInfo(std::vector<std::string> AStrings, int AHeight)
      : TTreeNodeInfo(std::move(AStrings)), FHeight(AHeight) {}
  int UserHeight(TCanvas&, int AWidth) override {
    MeasuredWidth = AWidth;
    return FHeight;
  }
  int MeasuredWidth = -1;

private:
  int FHeight = 0;
};

inline std::unique_ptr<TTreeNodeInfo> InfoRow(std::vector<std::string> ACells, TTextType AType = TTextType::ttPlain) {
  return std::make_unique<TTreeNodeInfo>(std::move(ACells), AType);
}

// "Model information" (widths 300, 100, 50): "Bounds" with two formatted
// rows, "Comments" with a comment row, "Empty" without rows, and "Deep" with a
// row that has a row of its own.
inline std::unique_ptr<TTestRootTreeNodeInfo> MakeInfoTree(TVisualizationProject_Abstract* AProject = nullptr) {
  auto root =
      std::make_unique<TTestRootTreeNodeInfo>("Model information", std::vector<std::int32_t>{300, 100, 50}, AProject);
  TTreeNodeInfo* bounds = root->AddChild(InfoRow({"Bounds", "Value"}));
  bounds->AddChild(InfoRow({"Min_x#", "0 m"}, TTextType::ttQuelto));
  bounds->AddChild(InfoRow({"Max_x#", "1.5*10^3# m"}, TTextType::ttQuelto));
  TTreeNodeInfo* comments = root->AddChild(InfoRow({"Comments"}));
  comments->AddChild(std::make_unique<TCommentTreeNodeInfo>(
      std::vector<std::string>{"", "A dam on soft clay, built in three stages over two years"}));
  root->AddChild(InfoRow({"Empty"}));
  TTreeNodeInfo* deep = root->AddChild(InfoRow({"Deep"}));
  TTreeNodeInfo* parent = deep->AddChild(InfoRow({"Parent row", "1"}));
  parent->AddChild(InfoRow({"Child row", "2"}));
  return root;
}

// One group "Rows" of ACount rows "Row <n>" / "<n> kN".
inline std::unique_ptr<TTestRootTreeNodeInfo> MakeRowsTree(int ACount,
                                                           TVisualizationProject_Abstract* AProject = nullptr) {
  auto root = std::make_unique<TTestRootTreeNodeInfo>("Row information", std::vector<std::int32_t>{300, 100}, AProject);
  TTreeNodeInfo* group = root->AddChild(InfoRow({"Rows", "Value"}));
  for (int i = 1; i <= ACount; ++i) group->AddChild(InfoRow({Format("Row %d", {i}), Format("%d kN", {i})}));
  return root;
}

}  // namespace qvx::test
