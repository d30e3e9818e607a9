// The start page's building blocks: an item that looks like a flat button
// (icon, large caption, extra text below, a blue outline on hover, grey when
// disabled), a group with a painted title line that stacks items, the news
// group that shows the latest three news and "Show more" in a text browser, and
// the handler of files dropped on a window.
#pragma once

#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/shell/NewsFeedView.h"
#include "ui/shell/QuickStartNews.h"
#include "ui/shell/qt/QvxFrame.h"

class QLabel;
class QTextBrowser;
class QUrl;

namespace qvx {

class TfrQuickStartGroupItem : public TfrQvxFrame {
public:
  TfrQuickStartGroupItem(QWidget* AOwner, const std::string& ACaption, const std::string& AExtraInfo,
                         const QPixmap& AImage, std::function<void()> AClickHandler);

  QLabel* imgIcon = nullptr;
  QLabel* lbCaption = nullptr;
  QLabel* lbExtraInfo = nullptr;
  bool Highlighted() const { return FHighlighted; }

protected:
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  std::function<void()> FClickHandler;
  bool FMouseDown = false;
  bool FHighlighted = false;
};

class TfrQuickStartGroup : public TfrQvxFrame {
public:
  explicit TfrQuickStartGroup(QWidget* AOwner, const std::string& ACaption = {});

  TfrQuickStartGroupItem* AddItem(const std::string& ACaption, const std::string& AExtraInfo, const QPixmap& AImage,
                                  std::function<void()> AClickHandler);
  const std::vector<TfrQuickStartGroupItem*>& Items() const { return FItems; }
  const std::string& Caption() const { return FCaption; }
  static constexpr int kHeaderHeight = 21;

protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  int FOffset = kHeaderHeight + 4;

private:
  std::string FCaption;
  std::vector<TfrQuickStartGroupItem*> FItems;
  int FCounter = 0;
};

class TfrNewsGroup : public TfrQuickStartGroup {
public:
  TfrNewsGroup(QWidget* AOwner, const std::string& ACaption);
  ~TfrNewsGroup() override;

  TNewsGroupPages& Pages() { return FPages; }
  void RenderNews(bool AHasNews, int AUnreadNewsCount, bool AHideBadge);
  std::function<void()> OnShowMoreNews;
  // Opens a news link outside the program (the desktop's browser by default).
  std::function<void(const QUrl&)> OpenLink;
  // Told how high the page wants to be (its height + 60).
  std::function<void(int)> OnAfterHTMLRender;
  QTextBrowser* wbBrowser = nullptr;

protected:
  void resizeEvent(QResizeEvent* AEvent) override;

private:
  TNewsGroupPages FPages;
  std::unique_ptr<IHtmlView> FView;
  std::unique_ptr<TWebBrowserHandler> FHandler;
  QTimer FTimer;
};

// The files dropped on a window, in drop order; each drop replaces the last.
class TDragDropFilesHandler {
public:
  // Takes the local files of a drop; the number taken.
  int HandleDrop(const QList<QUrl>& AUrls);
  int DroppedFilesCount() const { return static_cast<int>(FDroppedFiles.size()); }
  std::string GetDroppedFile(int AIndex) const { return FDroppedFiles.at(static_cast<std::size_t>(AIndex)); }

private:
  std::vector<std::string> FDroppedFiles;
};

}  // namespace qvx
