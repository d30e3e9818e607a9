#include "apps/ResultViewer3D/MainWindowRun.h"

#include <QApplication>
#include <QOpenGLContext>
#include <QTimer>

#include <clocale>
#include <cstdio>

#include "features/reports/qt/QvxMenuStyle.h"
#include "features/tables/qt/FrmResultTable.h"
#include "platform/os/Prompts.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/QtProjectOpenDialog.h"
#include "ui/views/qt/ZirVstMainForm.h"

namespace qvx {

namespace main_window_run {

// Qt keeps the arguments it is given for the life of the application.
int ArgumentCount = 1;
char ProgramName[] = "ResultViewer3D";
char* Arguments[] = {ProgramName, nullptr};

}  // namespace main_window_run

int RunMainWindow(std::chrono::steady_clock::time_point AStarted, bool AExitAfterFirstFrame, int AFrameTimeoutMs) {
  using namespace main_window_run;
  QApplication application(ArgumentCount, Arguments);
  // Qt takes the user's locale for the C library; our number texts never depend on it, other libraries may.
  std::setlocale(LC_NUMERIC, "C");
  // The views draw with OpenGL: a platform without it (Qt's offscreen platform, a display without GLX or
  // EGL) cannot show them, and Qt fails inside its own painting when asked to, so the program says so first.
  if (QOpenGLContext probe; !probe.create()) {
    std::fputs(
        "ResultViewer3D: the display offers no OpenGL, so no window can show a project: name --picture=FILE to "
        "write the first picture, or run without a display (DISPLAY and WAYLAND_DISPLAY unset) to write each "
        "project's to <project name>.png\n",
        stderr);
    return 1;
  }
  const std::shared_ptr<IPromptService> previousPrompts = GetPromptService();
  InstallQtPromptService();
  InstallQtProjectOpenDialog();
  initializeViewsQt();
  // The report entries drawn as formatted text; the table windows the view factory makes.
  initializeReportsQt();
  initializeTablesQt();
  int status = 0;
  {
    TZirVstMainForm form(TMainFormServices{});
    if (AExitAfterFirstFrame) {
      MDIViewServices().OnFirstFramePainted = [AStarted, &form](TFrmMDIViewBase&) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - AStarted).count();
        std::printf("First frame after %.3f s\n", seconds);
        std::fflush(stdout);
        QTimer::singleShot(0, [&form] {
          // The window as it was then, where QVX_MAIN_WINDOW_PNG says (for the end-to-end checks).
          if (const QByteArray file = qgetenv("QVX_MAIN_WINDOW_PNG"); !file.isEmpty())
            if (!form.grab().save(QString::fromUtf8(file)))
              std::fprintf(stderr, "ResultViewer3D: the window's picture could not be written to %s\n",
                           file.constData());
          QCoreApplication::exit(0);
        });
      };
      QTimer::singleShot(AFrameTimeoutMs, [] {
        std::fputs("ResultViewer3D: no frame was painted in time\n", stderr);
        QCoreApplication::exit(1);
      });
    }
    form.show();
    status = application.exec();
    MDIViewServices().OnFirstFramePainted = {};
  }
  finalizeTablesQt();
  finalizeViewsQt();
  SetPromptService(previousPrompts);
  return status;
}

}  // namespace qvx
