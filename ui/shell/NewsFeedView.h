// What the news window shows, decided without widgets: the rows of the news
// list (filtered by category and read state, sorted by date), the status texts,
// which row is selected after a refresh, what selecting a row does (it becomes
// read, its page is made), and the writer of pages into the browser, which
// writes only the last of several pages asked for and never the same page twice.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "ui/shell/QueltoNews.h"

namespace qvx {

enum class TDataSortMode { dsDescending, dsAscending };

struct TListItemData {
  std::string Title;
  std::string ID;
  std::string Link;
  TDateTime Date = 0;
  std::string DateInString;
  bool AlreadyShown = false;
  TNewsCategory Category = ncNews;
};

// "05 Mar 2024".
std::string NewsDateText(TDateTime ADate);

class TNewsListModel {
public:
  // The list shown (none: nothing); the read count is taken from it.
  void ShowNews(TQueltoNews* ANews);
  TQueltoNews* News() const { return FNews; }
  // Fills the rows from the list: the ticked categories and read states, sorted by date.
  void UpdateRows();
  const std::vector<TListItemData>& Rows() const { return FRows; }
  std::string ItemsStatusText() const;   // "Items: %d", the rows shown
  std::string UnreadStatusText() const;  // "Unread: %d", the rows shown that are not read
  // The row to select after a refresh: the last selected item's, else the first; -1 without rows.
  int RowToSelect() const;
  // The row becomes read (and its item, once); returns the item's page, empty when the row names no item.
  // Exception "Can not show any news without a logo!" without a logo.
  std::string SelectRow(int ARow, const std::string& ALogoBase64);
  // The page without an item; Exception "Can not show the idle page without a logo!" without a logo.
  static std::string IdlePage(const std::string& ALogoBase64);

  int GetUnreadNewsCount() const;
  bool HasUnreadNews() const;
  // Title, date ("dd mmm yyyy") and link of the list's item (newest first); false and empty texts past the end.
  bool GetNewsByIndex(int AIndex, std::string& ATitle, std::string& APublishDate, std::string& ALink) const;

  TDataSortMode DateSort() const { return FDateSort; }
  // 1 ("arrow_down") newest first, 2 ("arrow_up") oldest first.
  int DateImageIndex() const { return static_cast<int>(FDateSort) + 1; }
  void ToggleDateSort();

  // The filter: "All items", "Read", "Unread" and the three categories.
  enum TFilter { fiRead, fiUnread, fiNews, fiEvents, fiCommunities, fiCount };
  bool AllItems() const { return FAllItems; }
  bool Filter(TFilter AFilter) const { return FFilter[AFilter]; }
  void ToggleAllItems();
  void ToggleFilter(TFilter AFilter);

private:
  TQueltoNews* FNews = nullptr;
  std::vector<TListItemData> FRows;
  std::string FLastSelectedItemID;
  TNewsCategory FLastSelectedItemCategory = ncNews;
  bool FHasLastSelected = false;
  TDataSortMode FDateSort = TDataSortMode::dsDescending;
  int FReadNewsCount = 0;
  bool FAllItems = true;
  std::array<bool, fiCount> FFilter{true, true, true, true, true};
};

// The browser a page writer writes into.
class IHtmlView {
public:
  virtual ~IHtmlView() = default;
  virtual bool HasDocument() const = 0;
  virtual void NavigateBlank() = 0;
  virtual bool IsComplete() const = 0;  // the ready state "complete"
  virtual void WriteDocument(const std::string& AHtml) = 0;
};

class TWebBrowserHandler {
public:
  enum class TRenderingState { rsIdle, rsInitialize, rsStartRendering, rsRendering };

  explicit TWebBrowserHandler(IHtmlView& AView) : FView(AView) {}
  // Asks for the page; it is written by the next ticks.
  void RenderHTML(const std::string& AHTMLSource, bool AForceRender);
  // One step of the writer (every 10 ms while TimerEnabled).
  void Tick();
  bool TimerEnabled() const { return FTimerEnabled; }
  TRenderingState State() const { return FState; }
  const std::string& LastRenderedHTML() const { return FLastRenderedHTML; }
  std::function<void()> OnRenderingFinished;

private:
  bool pageNeeded() const;
  void startWriting();

  IHtmlView& FView;
  std::string FLastRenderedHTML;
  bool FForceRender = false;
  bool FTimerEnabled = false;
  TRenderingState FState = TRenderingState::rsIdle;
  std::string FHTMLToRender;
  std::string FHTMLUnderRendering;
};

}  // namespace qvx
