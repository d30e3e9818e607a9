// The news window: the list of news on the left (subject and date, filter menu
// on the subject header, date order on the date header, unread rows in bold),
// the selected item's page on the right in a text browser whose links open in
// the desktop's browser. The window owns the downloader; it shows the cached
// news at once and downloads again when it is made and on RefreshNews.
#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

#include "ui/shell/NewsFeedView.h"
#include "ui/shell/QueltoNewsDownloader.h"

class QLabel;
class QMenu;
class QTextBrowser;
class QTreeWidget;
class QUrl;

namespace qvx {

class TfrNewsFeedFrame : public QWidget {
public:
  explicit TfrNewsFeedFrame(QWidget* AParent = nullptr);
  ~TfrNewsFeedFrame() override;

  // PNG bytes of the logo; Exception "The logo can not be nil!" without them.
  void SetLogo(const std::vector<std::uint8_t>* APngBytes);
  void ShowNews(TQueltoNews* ANews);
  void UpdateDisplay();
  int GetUnreadNewsCount() const { return FModel.GetUnreadNewsCount(); }
  bool GetNewsByIndex(int AIndex, std::string& ATitle, std::string& APublishDate, std::string& ALink) const {
    return FModel.GetNewsByIndex(AIndex, ATitle, APublishDate, ALink);
  }
  TNewsListModel& Model() { return FModel; }
  TWebBrowserHandler& BrowserHandler() { return *FHandler; }

  QTreeWidget* lvNews = nullptr;
  QLabel* sbItems = nullptr;
  QLabel* sbUnread = nullptr;
  QTextBrowser* wbNewsBrowser = nullptr;
  QMenu* pmFilter = nullptr;
  // Opens a link of a page outside the program (the desktop's browser by default).
  std::function<void(const QUrl&)> OpenLink;

private:
  void selectionChanged();
  void headerClicked(int AColumn);
  void refreshStatus();
  void fillRows();

  TNewsListModel FModel;
  std::unique_ptr<IHtmlView> FView;
  std::unique_ptr<TWebBrowserHandler> FHandler;
  QTimer FTimer;
  std::string FLogoBase64Encoded;
  bool FFilling = false;
};

class TfrmNewsFeed : public QWidget {
public:
  explicit TfrmNewsFeed(const std::string& AAppIdentifier, QWidget* AParent = nullptr);
  ~TfrmNewsFeed() override;

  TfrNewsFeedFrame* Frame() const { return FFrame; }
  TQueltoNewsDownloader& Downloader() { return *FDownloader; }
  bool HasNews() { return FDownloader->QueltoNews().Count() > 0; }
  void RefreshNews() { FDownloader->DownloadNews(); }
  void PopUp();
  int GetUnreadNewsCount() const { return FFrame->GetUnreadNewsCount(); }
  // Raised after each reload of the news.
  std::function<void()> NewsChanged;

protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

private:
  TfrNewsFeedFrame* FFrame = nullptr;
  std::unique_ptr<TQueltoNewsDownloader> FDownloader;
  int FObserver = 0;
};

// The product logo as PNG bytes (the about box's picture, 80 pixels high).
std::vector<std::uint8_t> NewsLogoPng();

}  // namespace qvx
