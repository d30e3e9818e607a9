/*
 * Carries one start-page session between the main form's plain request and the shell's quick start
 * form. ShowStartPage copies the offer into a config, runs the form modally, then reads the choice
 * back from that config through ChoiceOf. The news feed form made here can be handed in as its
 * last argument.
 */
#include "apps/ResultViewer3D/StartPage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "ui/shell/QuickStartConfig.h"
#include "ui/shell/qt/NewsFeedWindow.h"
#include "ui/shell/qt/QuickStartForm.h"

namespace qvx {

namespace start_page {

TStartPageChoice ChoiceOf(TQuickStartMode AMode) {
  switch (AMode) {
    case qsmNone: return TStartPageChoice::None;
    case qsmRecover: return TStartPageChoice::Recover;
    case qsmNew: return TStartPageChoice::New;
    case qsmOpen: return TStartPageChoice::Open;
    case qsmOpenRecent: return TStartPageChoice::OpenRecent;
    case qsmDragDropFiles: return TStartPageChoice::DroppedFiles;
    case qsmStartFromClipboard: return TStartPageChoice::Clipboard;
    case qsmNewAutomation: return TStartPageChoice::NewAutomation;
    case qsmOpenDocuvaultProject: return TStartPageChoice::Docuvault;
  }
  // Reached only by a mode that no case names, which then counts as no choice.
  return TStartPageChoice::None;
}

}  // namespace start_page

void ShowStartPage(QWidget* AParent, const QPixmap& ABanner, TStartPageRequest& ARequest, QWidget* ANewsFeedForm) {
  TQuickStartFormConfig config;
  config.ApplicationName = ARequest.ApplicationName;
  config.ShowNew = ARequest.ShowNew;
  config.ShouldCloseOnEscape = ARequest.CloseOnEscape;
  config.ShouldTerminateOnClose = ARequest.TerminateOnClose;
  config.ShowDocuvault = ARequest.ShowDocuvault;
  config.AllowStartFromClipboard = ARequest.AllowStartFromClipboard;
  // Order matters: the answer is an index, and ShowQuickStart uses it on its own list, so 2 must
  // mean the third project in both.
  for (const std::string& project : ARequest.RecentProjects) config.AddRecentProject(project);
  TfrmQuickStart form(AParent, ABanner, config, dynamic_cast<TfrmNewsFeed*>(ANewsFeedForm));
  // The main form finds the page by this name (to close it when it closes itself).
  form.setObjectName(QStringLiteral("frmQuickStart"));
  // exit only tells the event loops to end and returns, so the answer below is still filled in.
  form.Terminate = [] { QCoreApplication::exit(0); };
  form.OpenExternal = [](const std::string& AAddress) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(AAddress)));
  };
  form.ShowModal();
  ARequest.Choice = start_page::ChoiceOf(config.SelectedMode);
  ARequest.RecentProject = config.SelectedRecentProject;
  ARequest.DroppedFiles = config.DroppedFilesList();
}

QWidget* CreateNewsFeedForm(QWidget* AParent, const std::string& AProductName) {
  auto* form = new TfrmNewsFeed(AProductName, AParent);
  // A child widget would otherwise be drawn inside its parent; the flag makes it a separate window
  // that AParent still deletes.
  form->setWindowFlag(Qt::Window);
  return form;
}

}  // namespace qvx
