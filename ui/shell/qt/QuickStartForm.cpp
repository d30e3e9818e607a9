#include "ui/shell/qt/QuickStartForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QUrl>

#include "core/ChooseLanguage.h"
#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "runtime/Format.h"
#include "ui/shell/LinkService.h"
#include "ui/shell/qt/NewsFeedWindow.h"
#include "ui/shell/qt/ShellQtText.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace quick_start_form_detail {

constexpr int kBannerHeight = 145;
constexpr int kColumnWidth = 480;
constexpr int kBottomHeight = 21;
constexpr const char* kSupportAddress = "support@corvane.com";

QPixmap Icon(QStyle::StandardPixmap AWhich) { return QApplication::style()->standardIcon(AWhich).pixmap(32, 32); }

// The grey strip along the bottom.
class TBottomStrip : public QWidget {
public:
  using QWidget::QWidget;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(137, 137, 137));
  }
};

}  // namespace quick_start_form_detail

TfrmQuickStart::TfrmQuickStart(QWidget* AOwner, const QPixmap& ABanner, TQuickStartFormConfig& AConfig,
                               TfrmNewsFeed* ANewsFeed)
    : QDialog(AOwner), FConfig(AConfig), FNewsFeed(ANewsFeed) {
  using namespace quick_start_form_detail;
  setWindowTitle(QStr(TranslateText("Quick start")));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  setAcceptDrops(FConfig.AcceptDroppedFiles);
  FHideBadge = ANewsFeed && ANewsFeed->isVisible();

  FBanner = new QLabel(this);
  FBanner->setGeometry(10, 0, 2 * kColumnWidth - 10, kBannerHeight - 5);
  if (!ABanner.isNull()) FBanner->setPixmap(ABanner.scaledToHeight(140, Qt::SmoothTransformation));
  FStartPanel = new QWidget(this);
  FRecentPanel = new QWidget(this);

  // The actions; the four item actions get their handlers when their items are made.
  actNewProject = addAction(QStringLiteral("Ctrl+N"), {});
  actRecoverProject = addAction(QStringLiteral("Ctrl+R"), {});
  actOpenProject = addAction(QStringLiteral("Ctrl+O"), {});
  actOpenDocuvaultProject = addAction(QString(), {});
  actClose = addAction(QStringLiteral("Alt+F4"), [this] {
    if (Terminate) Terminate();
  });
  actWebsite = addAction(QStringLiteral("Ctrl+W"), [this] {
    if (OpenExternal) OpenExternal(GetBrandWebsiteURL());
  });
  actSupport = addAction(QStringLiteral("Ctrl+H"), [this] {
    std::string subject = FConfig.ApplicationName;
    for (std::size_t at = subject.find(' '); at != std::string::npos; at = subject.find(' ', at + 3))
      subject.replace(at, 1, "%20");
    if (OpenExternal) OpenExternal(Format("mailto:%s?Subject=%s", {std::string(kSupportAddress), subject}));
  });
  actResetLanguage = addAction(QStringLiteral("Ctrl+Alt+Shift+R"), [] { TFrmChooseLanguage::ResetLanguage(true); });
  actResetLanguage->setEnabled(FConfig.AllowResetLanguage);
  actStartFromClipboard = addAction(QStringLiteral("Ctrl+V"), [this] {
    if (FConfig.AllowStartFromClipboard && !QApplication::clipboard()->text().isEmpty()) choose(qsmStartFromClipboard);
  });
  Terminate = [] { QCoreApplication::quit(); };
  OpenExternal = [](const std::string& AAddress) { QDesktopServices::openUrl(QUrl(QStr(AAddress))); };

  const auto item = [this](TfrQuickStartGroup* AGroup, QAction* AAction, const char* ACaption,
                           const std::string& AExtra, const QPixmap& AIcon, std::function<void()> AHandler) {
    TfrQuickStartGroupItem* made = AGroup->AddItem(TranslateText(ACaption), AExtra, AIcon, AHandler);
    QObject::connect(AAction, &QAction::triggered, this, [AHandler, made] {
      if (made->isEnabled()) AHandler();
    });
    AAction->setEnabled(true);
    return made;
  };

  // Start options.
  StartOptionsGroup = new TfrQuickStartGroup(FStartPanel, TranslateText("Start options"));
  StartOptionsGroup->setGeometry(12, 0, kColumnWidth - 24, StartOptionsGroup->height());
  if (FConfig.ShowRecover)
    item(StartOptionsGroup, actRecoverProject, "Recover crashed project", FConfig.RecoverText(),
         Icon(QStyle::SP_BrowserReload), [this] { choose(qsmRecover); });
  if (FConfig.ShowNew)
    item(StartOptionsGroup, actNewProject, "Start a new project", "", Icon(QStyle::SP_FileIcon),
         [this] { choose(qsmNew); });
  item(StartOptionsGroup, actOpenProject, "Open an existing project", "", Icon(QStyle::SP_DialogOpenButton),
       [this] { choose(qsmOpen); });
  if (FConfig.ShowDocuvault) {
    TfrQuickStartGroupItem* docuvault =
        item(StartOptionsGroup, actOpenDocuvaultProject, "Open a Docuvault project", "", Icon(QStyle::SP_DriveNetIcon),
             [this] { choose(qsmOpenDocuvaultProject); });
    docuvault->setEnabled(FConfig.HasDocuvault);
    actOpenDocuvaultProject->setEnabled(FConfig.HasDocuvault);
  }
  FStartOptionsHeight = std::max(200, StartOptionsGroup->geometry().bottom() + 1 + 18);

  // Recent projects.
  if (FConfig.RecentProjectsCount() > 0) {
    RecentProjectsGroup = new TfrQuickStartGroup(FRecentPanel, TranslateText("Recent projects"));
    RecentProjectsGroup->setGeometry(12, 0, kColumnWidth - 24, RecentProjectsGroup->height());
    for (int i = 0; i < FConfig.RecentProjectsCount(); ++i) {
      QAction* action = addAction(i < 9 ? QStringLiteral("Ctrl+%1").arg(i + 1) : QString(), {});
      action->setObjectName(QStringLiteral("actOpenRecentTemplate%1").arg(i));
      RecentActions.push_back(action);
      const std::string name = FConfig.RecentProjectTitle(i);
      const std::string extra = FConfig.RecentProjectText(i);
      QObject::connect(action, &QAction::triggered, this, [this, i] { choose(qsmOpenRecent, i); });
      action->setEnabled(true);
      RecentProjectsGroup->AddItem(name, extra, Icon(QStyle::SP_FileDialogDetailedView),
                                   [this, i] { choose(qsmOpenRecent, i); });
    }
    FRecentProjectsGroupHeight = RecentProjectsGroup->geometry().bottom() + 1 + 6;
  }

  // News.
  NewsGroup = new TfrNewsGroup(this, TranslateText("News"));
  NewsGroup->Pages().GetSimpleNewsHandler = [this](int AIndex) {
    TSimpleNewsRec record;
    if (FNewsFeed && FNewsFeed->HasNews())
      FNewsFeed->Frame()->GetNewsByIndex(AIndex, record.Title, record.PublishDate, record.Link);
    return record;
  };
  NewsGroup->OnShowMoreNews = [this] {
    FHideBadge = true;
    if (FNewsFeed) FNewsFeed->PopUp();
  };
  NewsGroup->OnAfterHTMLRender = [this](int AHeight) {
    if (FStartOptionsHeight < AHeight) {
      FStartOptionsHeight = AHeight;
      updateLayout();
    }
  };
  if (FNewsFeed) {
    FNewsFeed->NewsChanged = [this] { UpdateNews(); };
  }
  new quick_start_form_detail::TBottomStrip(this);
  updateLayout();
  UpdateNews();
}

TfrmQuickStart::~TfrmQuickStart() {
  if (FNewsFeed) FNewsFeed->NewsChanged = nullptr;
}

QAction* TfrmQuickStart::addAction(const QString& AShortcut, std::function<void()> AHandler) {
  auto* action = new QAction(this);
  if (!AShortcut.isEmpty()) action->setShortcut(QKeySequence(AShortcut));
  action->setShortcutContext(Qt::WindowShortcut);
  // An action without a handler stays disabled, so its shortcut does nothing.
  action->setEnabled(static_cast<bool>(AHandler));
  if (AHandler) QObject::connect(action, &QAction::triggered, this, AHandler);
  QWidget::addAction(action);
  return action;
}

void TfrmQuickStart::updateLayout() {
  using namespace quick_start_form_detail;
  const int height = kBannerHeight + FStartOptionsHeight + FRecentProjectsGroupHeight + kBottomHeight + 6;
  FStartPanel->setGeometry(0, kBannerHeight, kColumnWidth, FStartOptionsHeight);
  FRecentPanel->setGeometry(0, kBannerHeight + FStartOptionsHeight, kColumnWidth, FRecentProjectsGroupHeight);
  NewsGroup->setGeometry(kColumnWidth + 12, kBannerHeight, kColumnWidth - 24, FStartOptionsHeight);
  for (QObject* child : children())
    if (auto* strip = dynamic_cast<TBottomStrip*>(child))
      strip->setGeometry(0, height - kBottomHeight, 2 * kColumnWidth, kBottomHeight);
  setFixedSize(2 * kColumnWidth, height);
}

void TfrmQuickStart::UpdateNews() {
  const bool hasNews = FNewsFeed && FNewsFeed->HasNews();
  NewsGroup->RenderNews(hasNews, FNewsFeed ? FNewsFeed->GetUnreadNewsCount() : 0, FHideBadge);
}

void TfrmQuickStart::choose(TQuickStartMode AMode, int ARecent) {
  FConfig.SelectedMode = AMode;
  if (AMode == qsmOpenRecent) FConfig.SelectedRecentProject = ARecent;
  accept();
}

int TfrmQuickStart::ShowModal() {
  if (FConfig.ShowNew && GetHiddenSetting("SPLASH_DEFAULT_NEW_PROJECT")) {
    FConfig.SelectedMode = qsmNew;
    return QDialog::Accepted;
  }
  return ExecModal(*this);
}

void TfrmQuickStart::StartNewAutomation() {
  if (actNewProject->isEnabled()) actNewProject->trigger();
  FConfig.SelectedMode = qsmNewAutomation;
}

void TfrmQuickStart::CloseWithoutSelection() { choose(qsmNone); }

bool TfrmQuickStart::DropFiles(const QList<QUrl>& AUrls) {
  FDragDropFilesHandler.HandleDrop(AUrls);
  std::vector<std::string> files;
  for (int i = 0; i < FDragDropFilesHandler.DroppedFilesCount(); ++i)
    files.push_back(FDragDropFilesHandler.GetDroppedFile(i));
  if (!FConfig.TakeDroppedFiles(files)) return false;
  accept();
  return true;
}

void TfrmQuickStart::dragEnterEvent(QDragEnterEvent* AEvent) {
  if (FConfig.AcceptDroppedFiles && AEvent->mimeData()->hasUrls()) AEvent->acceptProposedAction();
}

void TfrmQuickStart::dropEvent(QDropEvent* AEvent) {
  if (FConfig.AcceptDroppedFiles && DropFiles(AEvent->mimeData()->urls())) AEvent->acceptProposedAction();
}

void TfrmQuickStart::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Escape) {
    if (FConfig.ShouldCloseOnEscape) {
      reject();
      if (FConfig.ShouldTerminateOnClose && Terminate) Terminate();
    }
    AEvent->accept();
    return;
  }
  QDialog::keyPressEvent(AEvent);
}

void TfrmQuickStart::closeEvent(QCloseEvent* AEvent) {
  // The system's close is a "Cancel".
  QDialog::closeEvent(AEvent);
  if (AEvent->isAccepted() && result() != QDialog::Accepted && FConfig.ShouldTerminateOnClose && Terminate) Terminate();
}

void TfrmQuickStart::showEvent(QShowEvent* AEvent) {
  if (FNewsFeed) FNewsFeed->setEnabled(true);
  QDialog::showEvent(AEvent);
}

}  // namespace qvx
