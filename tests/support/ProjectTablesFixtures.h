// The model-information menus without windows: a menu in memory that the
// project tables fill, and forms that record what the items would show.
//
//   test::TRecordingTablesForms forms;
//   TProjectTables tables(forms, &project);
//   test::TMemoryTablesMenu menu;
//   tables.FillModelMenus(menu);
//   menu.Root.Find("Load information")->Click();   // forms.Tables holds the load tables
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/tables/ProjectTables.h"
#include "visualization/core/MemoryMenuEntry.h"

namespace qvx::test {

struct TMemoryTablesMenu final : TProjectTablesMenu {
  TMenuEntry& AddItem(const std::string& ACaption, std::int32_t AImageIndex, TMenuClickEvent AOnClick) override {
    return Root.AddItem(ACaption, std::move(AOnClick), AImageIndex);
  }
  void AddSeparator() override { Root.AddOwn("-"); }
  TMemoryMenuEntry Root;
};

// A form that is visible or not and counts its re-initialisations.
struct TRecordedTableForm final : TModelTableFormRef {
  explicit TRecordedTableForm(std::unique_ptr<TTabelDataModel> AData) : Data(std::move(AData)) {}
  bool Visible() const override { return IsVisible; }
  void ReInitializeTableDataModel() override { ++ReInitializations; }
  std::unique_ptr<TTabelDataModel> Data;
  bool IsVisible = true;
  int ReInitializations = 0;
};

struct TRecordingTablesForms final : TProjectTablesForms {
  TModelTableFormRef* ShowModelTable(std::unique_ptr<TTabelDataModel> AData) override {
    Tables.push_back(std::make_unique<TRecordedTableForm>(std::move(AData)));
    return Tables.back().get();
  }
  void ShowTree(std::unique_ptr<TRootTreeNodeInfo> ATree) override { Trees.push_back(std::move(ATree)); }
  void ShowWarning(const std::string& AText, const std::string& ACaption) override {
    Warnings.emplace_back(AText, ACaption);
  }
  void ShowStructuresTable(const TReportInformation* AReportItem, TModelComponentSet AComponents,
                           const std::vector<std::int32_t>& AStructureIndices) override {
    StructureTables.push_back({AReportItem, AComponents, AStructureIndices});
  }
  bool CanShowMaterials() const override { return Materials; }
  void ShowMaterials(bool AAllLoadCases) override { MaterialForms.push_back(AAllLoadCases); }

  struct TStructuresTable {
    const TReportInformation* ReportItem;
    TModelComponentSet Components;
    std::vector<std::int32_t> Indices;
  };
  std::vector<std::unique_ptr<TRecordedTableForm>> Tables;
  std::vector<std::unique_ptr<TRootTreeNodeInfo>> Trees;
  std::vector<std::pair<std::string, std::string>> Warnings;
  std::vector<TStructuresTable> StructureTables;
  std::vector<bool> MaterialForms;
  bool Materials = false;
};

}  // namespace qvx::test
