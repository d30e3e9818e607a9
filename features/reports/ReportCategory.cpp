/*
 * Orders categories by their sort number and forwards the list's insertions and searches to the
 * object list beneath it.
 */
#include "features/reports/ReportCategory.h"

#include <utility>

namespace qvx {

int TReportCategory::Comparer(const TReportCategory* ALeft, const TReportCategory* ARight) {
  // Compares instead of subtracting, since the difference of two distant 32-bit values could
  // overflow.
  if (ALeft->FSortOrder < ARight->FSortOrder) return -1;
  return ALeft->FSortOrder > ARight->FSortOrder ? 1 : 0;
}

TReportCategory* TReportCategoryList::Add(TReportCategory* AReportCategory) {
  FList.Add(AReportCategory);
  return AReportCategory;
}

TReportCategory* TReportCategoryList::Add(std::unique_ptr<TReportCategory> AReportCategory) {
  // Taken before the move, which leaves the unique_ptr null.
  TReportCategory* category = AReportCategory.get();
  FList.Add(std::move(AReportCategory));
  return category;
}

std::int32_t TReportCategoryList::IndexOf(const TReportCategory* AReportCategory) const {
  return FList.IndexOf(const_cast<TReportCategory*>(AReportCategory));
}

}  // namespace qvx
