#include "ui/shell/qt/QuickStartGroups.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBrowser>
#include <QUrl>

#include <cmath>

#include "ui/shell/LinkService.h"
#include "ui/shell/qt/ShellQtText.h"

namespace qvx {

namespace quick_start_groups_detail {

constexpr int kIconTop = 3;
constexpr int kIconSize = 32;

// A text browser as the page writer's browser: a page is laid out as it is set.
class TGroupBrowserView : public IHtmlView {
public:
  explicit TGroupBrowserView(QTextBrowser* ABrowser) : FBrowser(ABrowser) {}
  bool HasDocument() const override { return true; }
  void NavigateBlank() override {}
  bool IsComplete() const override { return true; }
  void WriteDocument(const std::string& AHtml) override { FBrowser->setHtml(QStr(AHtml)); }

private:
  QTextBrowser* FBrowser;
};

}  // namespace quick_start_groups_detail

TfrQuickStartGroupItem::TfrQuickStartGroupItem(QWidget* AOwner, const std::string& ACaption,
                                               const std::string& AExtraInfo, const QPixmap& AImage,
                                               std::function<void()> AClickHandler)
    : TfrQvxFrame(AOwner), FClickHandler(std::move(AClickHandler)) {
  using namespace quick_start_groups_detail;
  resize(320, 58);
  imgIcon = new QLabel(this);
  imgIcon->setGeometry(kIconTop, kIconTop, kIconSize, kIconSize);
  imgIcon->setAlignment(Qt::AlignCenter);
  if (!AImage.isNull())
    imgIcon->setPixmap(AImage.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  lbCaption = new QLabel(QStr(ACaption), this);
  QFont big = lbCaption->font();
  // One and a half times the size, to the nearest integer with halves to even (8 points become 12).
  if (big.pointSizeF() > 0) big.setPointSize(static_cast<int>(std::nearbyint(big.pointSizeF() * 1.5)));
  else big.setPixelSize(static_cast<int>(std::nearbyint(big.pixelSize() * 1.5)));
  lbCaption->setFont(big);
  lbCaption->adjustSize();
  lbCaption->move(41, 3);
  lbExtraInfo = new QLabel(QStr(AExtraInfo), this);
  lbExtraInfo->setWordWrap(true);
  lbExtraInfo->setGeometry(41, 24, 272, 28);
  lbExtraInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (AExtraInfo.empty()) {
    lbCaption->move(41, kIconTop + kIconSize / 2 - lbCaption->height() / 2);
    lbExtraInfo->hide();
    resize(width(), 2 * kIconTop + kIconSize);
  }
  for (QWidget* child :
       {static_cast<QWidget*>(imgIcon), static_cast<QWidget*>(lbCaption), static_cast<QWidget*>(lbExtraInfo)})
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  setCursor(Qt::PointingHandCursor);
}

void TfrQuickStartGroupItem::enterEvent(QEnterEvent* AEvent) {
  FHighlighted = true;
  FMouseDown = false;
  update();
  TfrQvxFrame::enterEvent(AEvent);
}

void TfrQuickStartGroupItem::leaveEvent(QEvent* AEvent) {
  FHighlighted = false;
  FMouseDown = false;
  update();
  TfrQvxFrame::leaveEvent(AEvent);
}

void TfrQuickStartGroupItem::mousePressEvent(QMouseEvent* AEvent) {
  FMouseDown = rect().contains(AEvent->position().toPoint());
  AEvent->accept();
}

void TfrQuickStartGroupItem::mouseReleaseEvent(QMouseEvent* AEvent) {
  // A click counts only when the button went down on the item and comes up on it.
  const bool click = FMouseDown && rect().contains(AEvent->position().toPoint());
  FMouseDown = false;
  AEvent->accept();
  if (click && isEnabled() && FClickHandler) FClickHandler();
}

void TfrQuickStartGroupItem::paintEvent(QPaintEvent* AEvent) {
  TfrQvxFrame::paintEvent(AEvent);
  if (!isEnabled()) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192, 160));  // greys the whole item
    painter.setPen(QColor(192, 192, 192));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  } else if (FHighlighted) {
    QPainter painter(this);
    painter.setPen(QColor(1, 174, 242));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TfrQuickStartGroupItem::changeEvent(QEvent* AEvent) {
  if (AEvent->type() == QEvent::EnabledChange) {
    FHighlighted = false;
    update();
  }
  TfrQvxFrame::changeEvent(AEvent);
}

void TfrQuickStartGroupItem::resizeEvent(QResizeEvent* AEvent) {
  // The extra text is anchored on all sides: it follows the item's width.
  lbExtraInfo->resize(std::max(0, width() - 41 - 7), lbExtraInfo->height());
  TfrQvxFrame::resizeEvent(AEvent);
}

TfrQuickStartGroup::TfrQuickStartGroup(QWidget* AOwner, const std::string& ACaption)
    : TfrQvxFrame(AOwner), FCaption(ACaption) {
  resize(320, kHeaderHeight + 4);
}

TfrQuickStartGroupItem* TfrQuickStartGroup::AddItem(const std::string& ACaption, const std::string& AExtraInfo,
                                                    const QPixmap& AImage, std::function<void()> AClickHandler) {
  auto* item = new TfrQuickStartGroupItem(this, ACaption, AExtraInfo, AImage, std::move(AClickHandler));
  item->setObjectName(QStringLiteral("Frame%1").arg(FCounter++));
  item->setGeometry(0, FOffset, width(), item->height());
  item->setFont(font());
  FOffset += item->height();
  resize(width(), item->geometry().bottom() + 1);
  item->show();
  FItems.push_back(item);
  return item;
}

void TfrQuickStartGroup::resizeEvent(QResizeEvent* AEvent) {
  for (TfrQuickStartGroupItem* item : FItems) item->resize(width(), item->height());
  TfrQvxFrame::resizeEvent(AEvent);
}

void TfrQuickStartGroup::paintEvent(QPaintEvent* AEvent) {
  TfrQvxFrame::paintEvent(AEvent);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, width(), 0);
  gradient.setColorAt(0, QColor(0, 174, 239));
  gradient.setColorAt(1, Qt::white);
  painter.fillRect(QRect(0, kHeaderHeight - 2, width() + 1, 2), gradient);
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.setPen(QColor(116, 118, 120));
  painter.drawText(QRect(0, 0, width(), kHeaderHeight - 2), Qt::AlignLeft | Qt::AlignVCenter, QStr(FCaption));
}

TfrNewsGroup::TfrNewsGroup(QWidget* AOwner, const std::string& ACaption)
    : TfrQuickStartGroup(AOwner, ACaption),
      FPages(TLokarServerInterface::GetURL(llQueltoFeedEvents, ""),
             TLokarServerInterface::GetURL(llQueltoUrlCommunities, "")) {
  FOffset = kHeaderHeight;
  resize(358, 136);
  wbBrowser = new QTextBrowser(this);
  wbBrowser->setOpenLinks(false);
  wbBrowser->setFrameShape(QFrame::NoFrame);
  wbBrowser->setGeometry(0, kHeaderHeight, width(), height() - kHeaderHeight);
  OpenLink = [](const QUrl& AUrl) { QDesktopServices::openUrl(AUrl); };
  QObject::connect(wbBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& AUrl) {
    // "Show more" never navigates: the owner shows the news instead.
    // Compared as addresses, so that the browser's own spelling of escapes does not matter.
    if (FPages.IsShowMoreUrl(AUrl.toString(QUrl::FullyEncoded).toStdString()) ||
        QUrl(QStr(FPages.ShowMoreUrl())).matches(AUrl, QUrl::None)) {
      if (OnShowMoreNews) OnShowMoreNews();
      return;
    }
    if (OpenLink) OpenLink(AUrl);
  });
  FView = std::make_unique<quick_start_groups_detail::TGroupBrowserView>(wbBrowser);
  FHandler = std::make_unique<TWebBrowserHandler>(*FView);
  FHandler->OnRenderingFinished = [this] {
    if (OnAfterHTMLRender) OnAfterHTMLRender(static_cast<int>(wbBrowser->document()->size().height()) + 60);
  };
  FTimer.setInterval(10);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] {
    FHandler->Tick();
    if (!FHandler->TimerEnabled()) FTimer.stop();
  });
}

TfrNewsGroup::~TfrNewsGroup() { FTimer.stop(); }

void TfrNewsGroup::RenderNews(bool AHasNews, int AUnreadNewsCount, bool AHideBadge) {
  const TNewsGroupPages::TRender render = FPages.RenderNews(AHasNews, AUnreadNewsCount, AHideBadge);
  if (render.Html.empty()) return;
  FHandler->RenderHTML(render.Html, render.Force);
  FTimer.start();
}

void TfrNewsGroup::resizeEvent(QResizeEvent* AEvent) {
  TfrQuickStartGroup::resizeEvent(AEvent);
  if (wbBrowser) wbBrowser->setGeometry(0, kHeaderHeight, width(), std::max(0, height() - kHeaderHeight));
}

int TDragDropFilesHandler::HandleDrop(const QList<QUrl>& AUrls) {
  FDroppedFiles.clear();
  for (const QUrl& url : AUrls)
    if (url.isLocalFile()) FDroppedFiles.push_back(url.toLocalFile().toStdString());
  return DroppedFilesCount();
}

}  // namespace qvx
