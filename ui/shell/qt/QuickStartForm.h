// The start page: a fixed dialog 960 pixels wide with the start options, the
// recent projects and the latest news, files dropped on it and shortcuts. It
// opens nothing itself: the user's choice goes into the configuration.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <vector>

#include "ui/shell/QuickStartConfig.h"
#include "ui/shell/qt/QuickStartGroups.h"

class QAction;
class QLabel;

namespace qvx {

class TfrmNewsFeed;

class TfrmQuickStart : public QDialog {
public:
  // ANewsFeed gives the news (none: the news group shows the page without news).
  TfrmQuickStart(QWidget* AOwner, const QPixmap& ABanner, TQuickStartFormConfig& AConfig, TfrmNewsFeed* ANewsFeed);
  ~TfrmQuickStart() override;

  // With ShowNew and SPLASH_DEFAULT_NEW_PROJECT: qsmNew at once, nothing shown.
  int ShowModal();
  // The outside requests: start a new project (it still selects only when the
  // new-project item exists), and close without a choice.
  void StartNewAutomation();
  void CloseWithoutSelection();
  // Takes dropped files through the configuration's filter; true when any was taken.
  bool DropFiles(const QList<QUrl>& AUrls);
  void UpdateNews();

  // Ends the application (the form's close without a choice, Alt+F4).
  std::function<void()> Terminate;
  // Opens an address outside the program (web site, support e-mail).
  std::function<void(const std::string&)> OpenExternal;

  QAction* actNewProject = nullptr;
  QAction* actRecoverProject = nullptr;
  QAction* actOpenProject = nullptr;
  QAction* actOpenDocuvaultProject = nullptr;
  QAction* actClose = nullptr;
  QAction* actWebsite = nullptr;
  QAction* actSupport = nullptr;
  QAction* actResetLanguage = nullptr;
  QAction* actStartFromClipboard = nullptr;
  std::vector<QAction*> RecentActions;
  TfrQuickStartGroup* StartOptionsGroup = nullptr;
  TfrQuickStartGroup* RecentProjectsGroup = nullptr;
  TfrNewsGroup* NewsGroup = nullptr;

protected:
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;

private:
  void choose(TQuickStartMode AMode, int ARecent = 0);
  QAction* addAction(const QString& AShortcut, std::function<void()> AHandler);
  void updateLayout();

  TQuickStartFormConfig& FConfig;
  TfrmNewsFeed* FNewsFeed;
  TDragDropFilesHandler FDragDropFilesHandler;
  QWidget* FStartPanel = nullptr;
  QWidget* FRecentPanel = nullptr;
  QLabel* FBanner = nullptr;
  bool FHideBadge = false;
  int FStartOptionsHeight = 200;
  int FRecentProjectsGroupHeight = 0;
};

}  // namespace qvx
