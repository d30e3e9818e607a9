#include "ui/shell/qt/NewsFeedWindow.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QSvgRenderer>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "ui/shell/HtmlGenerator.h"
#include "ui/shell/qt/ShellQtText.h"
#include "ui/views/qt/QtFormPlacement.h"

namespace qvx {

namespace news_window_detail {

// The text browser as the page writer's browser: it always has a document and
// lays a page out as it is set.
class TTextBrowserView : public IHtmlView {
public:
  explicit TTextBrowserView(QTextBrowser* ABrowser) : FBrowser(ABrowser) {}
  bool HasDocument() const override { return true; }
  void NavigateBlank() override {}
  bool IsComplete() const override { return true; }
  void WriteDocument(const std::string& AHtml) override { FBrowser->setHtml(QStr(AHtml)); }

private:
  QTextBrowser* FBrowser;
};

}  // namespace news_window_detail

std::vector<std::uint8_t> NewsLogoPng() {
  QSvgRenderer renderer(QStringLiteral(":/qvx/shell/images/about.svg"));
  QSize size = renderer.defaultSize();
  if (size.isEmpty()) size = QSize(80, 80);
  size.scale(size.width() * 80 / std::max(1, size.height()), 80, Qt::KeepAspectRatio);
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TfrNewsFeedFrame::TfrNewsFeedFrame(QWidget* AParent) : QWidget(AParent) {
  lvNews = new QTreeWidget(this);
  lvNews->setColumnCount(2);
  lvNews->setHeaderLabels({QStr(TranslateText("Subject")), QStr(TranslateText("Date"))});
  lvNews->setRootIsDecorated(false);
  lvNews->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvNews->setSelectionMode(QAbstractItemView::SingleSelection);
  lvNews->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvNews->header()->setSectionsClickable(true);
  lvNews->header()->setStretchLastSection(false);
  lvNews->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lvNews->setColumnWidth(1, 100);
  sbItems = new QLabel(this);
  sbUnread = new QLabel(this);
  sbItems->setMinimumWidth(120);
  sbUnread->setMinimumWidth(120);
  wbNewsBrowser = new QTextBrowser(this);
  wbNewsBrowser->setOpenLinks(false);
  wbNewsBrowser->setOpenExternalLinks(false);

  pmFilter = new QMenu(this);
  const auto addItem = [this](const char* ACaption, std::function<void()> AToggle) {
    QAction* action = pmFilter->addAction(QStr(TranslateText(ACaption)));
    action->setCheckable(true);
    action->setChecked(true);
    QObject::connect(action, &QAction::triggered, this, [this, AToggle] {
      AToggle();
      UpdateDisplay();
    });
    return action;
  };
  addItem("All items", [this] { FModel.ToggleAllItems(); });
  pmFilter->addSection(QStr(TranslateText("Status")));
  addItem("Read", [this] { FModel.ToggleFilter(TNewsListModel::fiRead); });
  addItem("Unread", [this] { FModel.ToggleFilter(TNewsListModel::fiUnread); });
  pmFilter->addSection(QStr(TranslateText("Category")));
  addItem("News", [this] { FModel.ToggleFilter(TNewsListModel::fiNews); });
  addItem("Events", [this] { FModel.ToggleFilter(TNewsListModel::fiEvents); });
  addItem("Corvane communities", [this] { FModel.ToggleFilter(TNewsListModel::fiCommunities); });

  auto* listPanel = new QWidget(this);
  auto* listLayout = new QVBoxLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(lvNews, 1);
  auto* status = new QHBoxLayout;
  status->setContentsMargins(4, 2, 4, 2);
  status->addWidget(sbItems);
  status->addWidget(sbUnread);
  status->addStretch(1);
  listLayout->addLayout(status);
  listPanel->setMinimumWidth(420);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(listPanel);
  splitter->addWidget(wbNewsBrowser);
  splitter->setHandleWidth(1);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({420, 660});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  FView = std::make_unique<news_window_detail::TTextBrowserView>(wbNewsBrowser);
  FHandler = std::make_unique<TWebBrowserHandler>(*FView);
  FHandler->OnRenderingFinished = [this] {
    if (lvNews->isVisible() && lvNews->currentItem()) lvNews->setFocus();
  };
  FTimer.setInterval(10);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
    FHandler->Tick();
    if (!FHandler->TimerEnabled()) FTimer.stop();
  });
  QObject::connect(lvNews, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });
  QObject::connect(lvNews->header(), &QHeaderView::sectionClicked, this,
                   [this](int AColumn) { headerClicked(AColumn); });
  OpenLink = [](const QUrl& AUrl) { QDesktopServices::openUrl(AUrl); };
  QObject::connect(wbNewsBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& AUrl) {
    if (OpenLink) OpenLink(AUrl);
  });
  refreshStatus();
}

TfrNewsFeedFrame::~TfrNewsFeedFrame() { FTimer.stop(); }

void TfrNewsFeedFrame::SetLogo(const std::vector<std::uint8_t>* APngBytes) {
  if (!APngBytes) throw Exception("The logo can not be nil!");
  FLogoBase64Encoded = TNewsFeedUtils::EncodeImageToBase64(APngBytes);
}

void TfrNewsFeedFrame::ShowNews(TQueltoNews* ANews) {
  FModel.ShowNews(ANews);
  UpdateDisplay();
}

void TfrNewsFeedFrame::fillRows() {
  FFilling = true;
  lvNews->clear();
  for (const TListItemData& row : FModel.Rows()) {
    auto* item = new QTreeWidgetItem(lvNews, {QStr(row.Title), QStr(NewsDateText(row.Date))});
    QFont font = item->font(0);
    font.setBold(!row.AlreadyShown);
    item->setFont(0, font);
    item->setFont(1, font);
  }
  FFilling = false;
}

void TfrNewsFeedFrame::UpdateDisplay() {
  const bool newestFirst = FModel.DateSort() == TDataSortMode::dsDescending;
  lvNews->headerItem()->setText(
      1, QStr(TranslateText("Date")) + (newestFirst ? QStringLiteral(" \u25BE") : QStringLiteral(" \u25B4")));
  if (!FModel.News()) {
    lvNews->clear();
    FHandler->RenderHTML(TNewsListModel::IdlePage(FLogoBase64Encoded), false);
    FTimer.start();
    refreshStatus();
    return;
  }
  FModel.UpdateRows();
  fillRows();
  refreshStatus();
  const int row = FModel.RowToSelect();
  if (row < 0) {
    FHandler->RenderHTML(TNewsListModel::IdlePage(FLogoBase64Encoded), false);
    FTimer.start();
  } else {
    lvNews->setCurrentItem(lvNews->topLevelItem(row));
    selectionChanged();
  }
}

void TfrNewsFeedFrame::selectionChanged() {
  if (FFilling) return;
  const int row = lvNews->indexOfTopLevelItem(lvNews->currentItem());
  if (row < 0) return;
  const std::string page = FModel.SelectRow(row, FLogoBase64Encoded);
  if (QTreeWidgetItem* item = lvNews->topLevelItem(row)) {
    QFont font = item->font(0);
    font.setBold(false);
    item->setFont(0, font);
    item->setFont(1, font);
  }
  refreshStatus();
  if (!page.empty()) {
    FHandler->RenderHTML(page, false);
    FTimer.start();
  }
}

void TfrNewsFeedFrame::headerClicked(int AColumn) {
  if (AColumn == 0) {
    pmFilter->popup(QCursor::pos());
    return;
  }
  FModel.ToggleDateSort();
  UpdateDisplay();
}

void TfrNewsFeedFrame::refreshStatus() {
  sbItems->setText(QStr(FModel.ItemsStatusText()));
  sbUnread->setText(QStr(FModel.UnreadStatusText()));
}

TfrmNewsFeed::TfrmNewsFeed(const std::string& AAppIdentifier, QWidget* AParent) : QWidget(AParent, Qt::Window) {
  setObjectName(QStringLiteral("TfrmNewsFeed"));
  setWindowTitle(QStr(TranslateText("QUELTO News Feed")));
  resize(1184, 561);
  setMinimumSize(800, 500);
  FFrame = new TfrNewsFeedFrame(this);
  const std::vector<std::uint8_t> logo = NewsLogoPng();
  FFrame->SetLogo(&logo);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FFrame);
  FDownloader = std::make_unique<TQueltoNewsDownloader>(AAppIdentifier);
  TQueltoNews& news = FDownloader->QueltoNews();
  FObserver = news.Subscribe([this, &news] {
    FFrame->ShowNews(&news);
    if (NewsChanged) NewsChanged();
  });
  if (!news.LoadNewsDataFromBackupFiles()) FFrame->ShowNews(nullptr);
  FDownloader->DownloadNews();
  // Wholly on the main window's screen, at the size the user gave it when there is one.
  PlaceTopLevelWindow(this);
  CloseOnEscape(*this);
}

TfrmNewsFeed::~TfrmNewsFeed() {
  FDownloader->QueltoNews().Unsubscribe(FObserver);
  FDownloader.reset();
}

void TfrmNewsFeed::PopUp() {
  if (isVisible()) {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
  } else {
    show();
  }
}

void TfrmNewsFeed::showEvent(QShowEvent* AEvent) {
  FFrame->UpdateDisplay();
  QWidget::showEvent(AEvent);
}

void TfrmNewsFeed::closeEvent(QCloseEvent* AEvent) {
  FDownloader->QueltoNews().WriteOldNews();
  QWidget::closeEvent(AEvent);
}

}  // namespace qvx
