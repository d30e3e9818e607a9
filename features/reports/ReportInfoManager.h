// The report catalogue's owner: its categories and its items, each in the order
// they were added. The program's catalogue derives from it (TVistarReportInfoManager)
// and adds the lookups and the report menus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/reports/ReportCategory.h"
#include "runtime/Lists.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

// The items of a catalogue; frees those it removes while it owns them.
class TReportInformationList : public TObjectList<TReportInformation> {
public:
  explicit TReportInformationList(bool AOwnsObjects = true) : TObjectList<TReportInformation>(AOwnsObjects) {}

  // Appends the item and answers it (not its index).
  TReportInformation* Add(std::unique_ptr<TReportInformation> AReportInformation);
  // The index of the first item with that ID; -1 for none.
  std::int32_t IndexOfID(std::int32_t AID) const;
};

class TReportInfoManager : public TReportInfoManager_Abstract {
public:
  TReportInfoManager();
  // Frees the items, then the categories.
  ~TReportInfoManager() override;
  TReportInfoManager(const TReportInfoManager&) = delete;
  TReportInfoManager& operator=(const TReportInfoManager&) = delete;

  std::string ClassName() const override { return "TReportInfoManager"; }

  // Frees every item, then every category; both lists stay to be filled again.
  void Clear();

  TReportCategoryList& ReportCategoryList() { return *FReportCategoryList; }
  const TReportCategoryList& ReportCategoryList() const { return *FReportCategoryList; }
  TReportInformationList& ReportInformationList() { return *FReportInformationList; }
  const TReportInformationList& ReportInformationList() const { return *FReportInformationList; }

  // The catalogue as the visualization reads it. A plain manager names no items.
  std::int32_t Count() const override { return FReportInformationList->Count(); }
  const TReportInformation* NamedItem(TNamedReportItem AItem) const override { return nullptr; }
  const TReportInformation* CalcParameterItem() const override { return nullptr; }

protected:
  const TReportInformation& ItemAt(std::int32_t AIndex) const override {
    return *FReportInformationList->Items(AIndex);
  }

private:
  std::unique_ptr<TReportCategoryList> FReportCategoryList;
  std::unique_ptr<TReportInformationList> FReportInformationList;
};

}  // namespace qvx
