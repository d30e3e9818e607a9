// model-view-once PROJECT_FILE: what BM_AddModelView measures, in a process of
// its own on an X server (DISPLAY): the main form opens the project on the file
// route with call type 10 (its first view a plain window of the fake view
// factory), then the real view factory adds a model view, and the time runs
// from AddModelView to the end of the view's first painted frame. On success it
// prints one line and exits with 0:
//
//   seconds=S elements=N
//
// Any failure is one line on the error output and the exit code 1.
#include <QApplication>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/units/Units.h"
#include "bench/apps/once/OnceMain.h"
#include "bench/apps/once/OnceViews.h"
#include "core/HiddenSettings.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/Prompts.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeMainFormServices.h"
#include "tests/support/FakeVistarViewFactory.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ZirVstMainForm.h"

namespace {

using namespace qvx;

using bench::Fail;

int Run(int argc, char** argv) {
  if (const std::string problem = bench::ViewsProgramProblem(argc, "model-view-once"); !problem.empty())
    return Fail(problem);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  bench::StartViews();
  auto prompts = std::make_shared<THeadlessPromptService>(true);
  SetPromptService(prompts);
  int status = 0;
  {
    test::ScopedRegistry registry;
    test::ScopedCommandLine commandLine({"@"});
    test::FakeMainFormServices fakes;
    TZirVstMainForm form(fakes.Services());
    form.resize(1200, 800);
    TVistarProjectManager* project = nullptr;
    {
      test::FakeVistarViewFactory views(form);
      if (!form.OpenSelectedProject(argv[1], -1, TCallType::cltProjectFile) || !(project = form.GetActiveProject()))
        return Fail("the project did not open");
    }
    form.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    std::chrono::steady_clock::time_point start;
    double seconds = -1;
    MDIViewServices().OnFirstFramePainted = [&](TFrmMDIViewBase&) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    };
    QTimer::singleShot(0, [&] {
      start = std::chrono::steady_clock::now();
      if (!TViewFactory::AddModelView(project, nullptr)) QCoreApplication::exit(1);
    });
    QTimer::singleShot(300000, [] { QCoreApplication::exit(1); });
    status = application.exec();
    MDIViewServices().OnFirstFramePainted = {};
    if (status != 0 || seconds < 0) return Fail("no model view was painted");
    std::printf("seconds=%.6f elements=%lld\n", seconds,
                static_cast<long long>(project->DataModel()->SoilElementList().Count()));
    std::fflush(stdout);
    form.CloseAllProjects();
  }
  finalizeViewsQt();
  finalizeUnits();
  return status;
}

}  // namespace

int main(int argc, char** argv) { return qvx::bench::OnceMain(argc, argv, Run); }
