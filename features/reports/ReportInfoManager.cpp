/*
 * Appends report items, looks them up by ID, and empties or destroys both lists of a catalogue,
 * the items ahead of the categories they point to.
 */
#include "features/reports/ReportInfoManager.h"

#include <utility>

namespace qvx {

TReportInformation* TReportInformationList::Add(std::unique_ptr<TReportInformation> AReportInformation) {
  // Taken before the move, which leaves AReportInformation empty.
  TReportInformation* item = AReportInformation.get();
  TObjectList<TReportInformation>::Add(std::move(AReportInformation));
  return item;
}

std::int32_t TReportInformationList::IndexOfID(std::int32_t AID) const {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (Items(i)->FID == AID) return i;
  return -1;
}

TReportInfoManager::TReportInfoManager()
    : FReportCategoryList(std::make_unique<TReportCategoryList>()),
      FReportInformationList(std::make_unique<TReportInformationList>(true)) {}

TReportInfoManager::~TReportInfoManager() {
  // Items refer to categories: they go first.
  FReportInformationList.reset();
  FReportCategoryList.reset();
}

void TReportInfoManager::Clear() {
  // Items hold raw pointers to categories, so they go first, as in the destructor.
  FReportInformationList->Clear();
  FReportCategoryList->Clear();
}

}  // namespace qvx
