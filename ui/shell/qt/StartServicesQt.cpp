#include "ui/shell/qt/StartServicesQt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

#include "core/CrashReport.h"
#include "ui/shell/AppStartHandler.h"
#include "ui/shell/BugReportActions.h"
#include "ui/shell/ProductWindows.h"
#include "ui/shell/qt/ChooseLanguageDialog.h"
#include "ui/shell/qt/GenDisclaimer.h"
#include "ui/shell/qt/GenSplash.h"
#include "ui/shell/qt/ShellNetworkSetup.h"
#include "visualization/core/qt/ApplicationTitle.h"

namespace qvx {

namespace start_services_qt {

// The splash once the start-up handler let go of it: it stays on the screen until another window of the program
// (the main window) has painted, so that the user sees it while the program starts and no empty window stands
// in its place; at most kLongestStayMs.
class TSplashKeeper : public QObject {
public:
  static constexpr int kLongestStayMs = 30000;

  explicit TSplashKeeper(std::unique_ptr<TFrmSplash> ASplash) : FSplash(std::move(ASplash)) {
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(kLongestStayMs, this, [this] { Release(); });
  }
  ~TSplashKeeper() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  }
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint && FSplash && !FReleasing) {
      auto* widget = qobject_cast<QWidget*>(AObject);
      if (widget && widget->window() != FSplash.get() && widget->window()->isVisible() &&
          widget->window()->windowType() != Qt::ToolTip) {
        FReleasing = true;
        // After the paint has gone to the screen.
        QTimer::singleShot(0, this, [this] { Release(); });
      }
    }
    return QObject::eventFilter(AObject, AEvent);
  }

private:
  void Release() { FSplash.reset(); }
  std::unique_ptr<TFrmSplash> FSplash;
  bool FReleasing = false;
};

std::unique_ptr<TSplashKeeper> Keeper;

class TQtStartSplash : public IStartSplash {
public:
  static constexpr qint64 kExposeWaitMs = 1000;

  TQtStartSplash(const TMainProductInfo& AProduct, const TProgramInfo& AInfo, const TPositionLoader& ALoader)
      : FSplash(std::make_unique<TFrmSplash>(static_cast<int>(AProduct.ProductType), AInfo.Copyright,
                                             AProduct.ProductVersion)) {
    const TFormPosition position = ALoader ? ALoader() : TFormPosition{};
    FSplash->PlaceNear(QRect(QPoint(position.Left, position.Top), QPoint(position.Right, position.Bottom)));
    FSplash->show();
    // The start goes on without an event loop: the splash is painted before it does, once the window system has
    // put it on the screen (a short wait at most), so that it shows its picture rather than an empty frame.
    QElapsedTimer waited;
    waited.start();
    while (FSplash->windowHandle() && !FSplash->windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    FSplash->repaint();
    QCoreApplication::processEvents();
  }
  ~TQtStartSplash() override {
    // The handler is done; the splash stays until the main window stands painted in its place.
    if (FSplash && QCoreApplication::instance()) Keeper = std::make_unique<TSplashKeeper>(std::move(FSplash));
  }
  void SetStatusText(const std::string& AText) override {
    FSplash->UpdateUserInfo(AText);
    QCoreApplication::processEvents();
  }

private:
  std::unique_ptr<TFrmSplash> FSplash;
};

}  // namespace start_services_qt

void InstallStartServicesQt(const std::string& AUserDataFolder) {
  TAppStartServices services;
  const std::string dumpFile = AUserDataFolder + "crash-stack.dump";
  services.InstallCrashReportHandlers = [dumpFile](const TOnGetFilesForBugReport& AFiles) {
    SetUpCrashReportHandlers(AFiles);
    // The call stack the last run left when a fatal signal ended it.
    if (const std::string stack = TakeCrashDump(dumpFile); !stack.empty())
      std::fprintf(stderr, "ResultViewer3D: the last run ended on a fatal signal at:\n%s\n", stack.c_str());
    SetCrashDumpFile(dumpFile);
  };
  services.RemoveCrashReportHandlers = [] { TearDownCrashReportHandlers(); };
  services.StartBugReportWatcher = [] { SetUpShellNetwork([] { return TAppStartHandler::IsGuardHeld(); }); };
  services.StopBugReportWatcher = [] { TearDownShellNetwork(); };
  // Boxes and windows need the full application; a run that only writes catalogues has none.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    services.CreateSplash = [](const TMainProductInfo& AProduct, const TProgramInfo& AInfo,
                               const TPositionLoader& ALoader) -> std::unique_ptr<IStartSplash> {
      return std::make_unique<start_services_qt::TQtStartSplash>(AProduct, AInfo, ALoader);
    };
    services.SetApplicationTitle = [](const std::string& ATitle) {
      // Not Qt's display name, which every window's title would end with.
      SetApplicationTitle(QString::fromStdString(ATitle));
    };
    InstallChooseLanguageDialog();
    // The disclaimer, asked before the splash window: not again once agreed to for this version with "Do not
    // show again" ticked, and never in automated runs (the hidden setting AUTOMATED_TESTS_RUNNING, given as the
    // command-line key --AUTOMATED_TESTS_RUNNING or as a toggle file). Cancel ends the start.
    services.AcceptDisclaimer = [](const TProgramInfo& AProgramInfo) {
      // The disclaimer window, unless another one is installed (tests answer with their own).
      const TDisclaimerAcceptanceDialog installed = SetDisclaimerAcceptanceDialog(RunDisclaimerAcceptanceWindow);
      if (installed) SetDisclaimerAcceptanceDialog(installed);
      const bool accepted = AskDisclaimerAcceptance(AProgramInfo);
      if (!installed) SetDisclaimerAcceptanceDialog(nullptr);
      return accepted;
    };
  }
  SetAppStartServices(std::move(services));
}

void CloseStartSplash() { start_services_qt::Keeper.reset(); }

void UninstallStartServicesQt() {
  CloseStartSplash();
  SetAppStartServices({});
  SetChooseLanguageDialog(nullptr);
}

}  // namespace qvx
