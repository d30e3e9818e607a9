/*
 * Decides what the news window lists and writes pages into a browser in small steps. The list
 * model copies the items that pass the filter into sorted rows; a selected row leads back by ID
 * and category to its item, which is marked read and turned into a page. The browser handler only
 * stores a requested page, and repeated calls of Tick write it, so that no call waits for the
 * browser. The two classes share no state.
 */
#include "ui/shell/NewsFeedView.h"

#include <algorithm>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/shell/HtmlGenerator.h"

namespace qvx {

// The month names are English whatever the interface language. A date that DecodeDate refuses
// gives an empty text.
std::string NewsDateText(TDateTime ADate) {
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int year = 0, month = 0, day = 0;
  try {
    DecodeDate(ADate, year, month, day);
  } catch (const Exception&) {
    return {};
  }
  return Format("%.2d %s %d", {day, months[month - 1], year});
}

// The list is not owned and has to exist as long as it is shown. The read count is taken here
// once; after that SelectRow keeps it up to date.
void TNewsListModel::ShowNews(TQueltoNews* ANews) {
  FNews = ANews;
  FReadNewsCount = ANews ? ANews->GetReadNewsCount() : 0;
  UpdateRows();
}

void TNewsListModel::UpdateRows() {
  FRows.clear();
  if (!FNews) return;
  for (int i = 0; i < FNews->Count(); ++i) {
    const TNewsItem& item = FNews->GetItem(i);
    const int category = static_cast<int>(item.Category());
    // Category value 1 is looked up at fiNews + 1, which is fiEvents, so the category flags in
    // TFilter have to keep the order of TNewsCategory.
    if (!FFilter[fiNews + category]) continue;
    if (!FFilter[item.AlreadyShown ? fiRead : fiUnread]) continue;
    const TDateTime date = RFC822ToDateTime(item.PublishDate);
    FRows.push_back({item.Title, item.ID, item.Link, date, item.PublishDate, item.AlreadyShown, item.Category()});
  }
  const bool newestFirst = FDateSort == TDataSortMode::dsDescending;
  // The sort is stable: items of equal date keep the order of the news list in both directions.
  std::stable_sort(FRows.begin(), FRows.end(), [newestFirst](const TListItemData& A, const TListItemData& B) {
    return newestFirst ? A.Date > B.Date : A.Date < B.Date;
  });
}

std::string TNewsListModel::ItemsStatusText() const {
  return Format(TranslateText("Items: %d"), {static_cast<int>(FRows.size())});
}

std::string TNewsListModel::UnreadStatusText() const {
  const auto unread = std::count_if(FRows.begin(), FRows.end(), [](const TListItemData& R) { return !R.AlreadyShown; });
  return Format(TranslateText("Unread: %d"), {static_cast<int>(unread)});
}

// The ID counts only together with its category. When the filter hides the last selected item, the
// first row is taken.
int TNewsListModel::RowToSelect() const {
  if (FRows.empty()) return -1;
  if (FHasLastSelected)
    for (std::size_t i = 0; i < FRows.size(); ++i)
      if (FRows[i].Category == FLastSelectedItemCategory && SameTextAscii(FRows[i].ID, FLastSelectedItemID))
        return static_cast<int>(i);
  return 0;
}

std::string TNewsListModel::SelectRow(int ARow, const std::string& ALogoBase64) {
  if (!FNews || ARow < 0 || ARow >= static_cast<int>(FRows.size())) return {};
  TListItemData& row = FRows[static_cast<std::size_t>(ARow)];
  // The rows are not filtered again here, so a row just read stays in view until the next
  // UpdateRows, even with read items switched off.
  row.AlreadyShown = true;
  const int index = FNews->IndexOf(row.ID, row.Category);
  if (index < 0) return {};
  TNewsItem& item = FNews->GetItem(index);
  FLastSelectedItemID = item.ID;
  FLastSelectedItemCategory = item.Category();
  FHasLastSelected = true;
  // Counted only when the item turns read, so selecting it again does not lower the unread count
  // twice.
  if (!item.AlreadyShown) {
    item.AlreadyShown = true;
    ++FReadNewsCount;
  }
  if (ALogoBase64.empty()) throw Exception("Can not show any news without a logo!");
  return TNewsFeedUtils::GenerateHTML({item.GetDescription(), item.Link, item.Title}, CategoryCaption(item.Category()),
                                      ALogoBase64);
}

std::string TNewsListModel::IdlePage(const std::string& ALogoBase64) {
  if (ALogoBase64.empty()) throw Exception("Can not show the idle page without a logo!");
  return TNewsFeedUtils::GenerateIdlePageHTML(ALogoBase64);
}

// Counts over the whole list, whatever the filter: 10 items with 4 read give 6. HasUnreadNews
// looks only at the rows shown.
int TNewsListModel::GetUnreadNewsCount() const { return FNews ? FNews->Count() - FReadNewsCount : 0; }

bool TNewsListModel::HasUnreadNews() const {
  return std::any_of(FRows.begin(), FRows.end(), [](const TListItemData& R) { return !R.AlreadyShown; });
}

// AIndex is a position in the news list, not a row, so filter and sort order have no effect on it.
bool TNewsListModel::GetNewsByIndex(int AIndex, std::string& ATitle, std::string& APublishDate,
                                    std::string& ALink) const {
  ATitle.clear();
  APublishDate.clear();
  ALink.clear();
  if (!FNews || AIndex < 0 || AIndex >= FNews->Count()) return false;
  const TNewsItem& item = FNews->GetItem(AIndex);
  ATitle = item.Title;
  APublishDate = NewsDateText(RFC822ToDateTime(item.PublishDate));
  ALink = item.Link;
  return true;
}

void TNewsListModel::ToggleDateSort() {
  FDateSort = FDateSort == TDataSortMode::dsDescending ? TDataSortMode::dsAscending : TDataSortMode::dsDescending;
  UpdateRows();
}

void TNewsListModel::ToggleAllItems() {
  FAllItems = !FAllItems;
  FFilter.fill(FAllItems);
  UpdateRows();
}

// Unticking one of the five flags clears FAllItems, and ticking it again sets it. With all flags
// off, ticking fiNews alone still shows nothing, because a row needs its read state ticked too.
void TNewsListModel::ToggleFilter(TFilter AFilter) {
  FFilter[AFilter] = !FFilter[AFilter];
  FAllItems = std::all_of(FFilter.begin(), FFilter.end(), [](bool B) { return B; });
  UpdateRows();
}

// A later request replaces a page not yet written, but a force once asked for holds until the next
// write.
void TWebBrowserHandler::RenderHTML(const std::string& AHTMLSource, bool AForceRender) {
  FHTMLToRender = AHTMLSource;
  FForceRender = FForceRender || AForceRender;
  FTimerEnabled = true;
}

// The comparison ignores ASCII letter case, so a page that differs from the last one only in case
// is not written unless forced.
bool TWebBrowserHandler::pageNeeded() const {
  return FForceRender || (!FHTMLToRender.empty() && !SameTextAscii(FHTMLToRender, FLastRenderedHTML));
}

void TWebBrowserHandler::startWriting() {
  // The text is copied because RenderHTML may replace FHTMLToRender while the browser is still
  // loading this page.
  FHTMLUnderRendering = FHTMLToRender;
  FView.WriteDocument(FHTMLUnderRendering);
  FForceRender = false;
}

// Each call handles one state. For a first page in a view without a document: idle, blank page,
// write, wait for completion, then an idle tick that finds nothing to do and stops the timer.
void TWebBrowserHandler::Tick() {
  switch (FState) {
    case TRenderingState::rsIdle:
      if (!pageNeeded()) {
        FHTMLToRender.clear();
        FTimerEnabled = false;
      } else if (!FView.HasDocument()) {
        FState = TRenderingState::rsInitialize;
      } else {
        startWriting();
        FState = TRenderingState::rsRendering;
      }
      break;
    case TRenderingState::rsInitialize:
      if (!FView.HasDocument()) FView.NavigateBlank();
      if (FView.IsComplete()) FState = TRenderingState::rsStartRendering;
      break;
    case TRenderingState::rsStartRendering:
      if (!pageNeeded()) {
        FState = TRenderingState::rsIdle;
      } else {
        startWriting();
        FState = TRenderingState::rsRendering;
      }
      break;
    case TRenderingState::rsRendering:
      if (FView.IsComplete()) {
        FLastRenderedHTML = FHTMLUnderRendering;
        FHTMLUnderRendering.clear();
        // Called while the state is still rsRendering. A handler may call RenderHTML, as that only
        // stores the page for the next idle tick.
        if (OnRenderingFinished) OnRenderingFinished();
        FState = TRenderingState::rsIdle;
      }
      break;
  }
}

}  // namespace qvx
