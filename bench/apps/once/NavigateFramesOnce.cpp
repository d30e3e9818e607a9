// navigate-frames-once PROJECT_FILE [ROUNDS]: what BM_NavigateWindowMemory
// measures, in a process of its own on an X server (DISPLAY): the main form
// opens the project on the file route (its model view, 1200 × 800) and, once
// the first frame is painted, the user navigates: ROUNDS rounds (default 10)
// of a drag with the rotate tool (20 moves, each to its painted frame) and
// four wheel steps in and four out over the view, each to its frame. The
// resident memory is read from the system after the first frame and after
// every round. On success it prints one line and exits with 0:
//
//   first=F after=A largest=L frames=N elements=E
//
// F is the resident memory after the first frame, A after the last round and
// L the largest seen after any round, in megabytes; N the frames drawn.
//
// Any failure is one line on the error output and the exit code 1. QVX_NAVIGATE_TRACE=1 writes the
// memory after each round to the error output, QVX_NAVIGATE_GRAB=FILE.png a picture of the window at the end.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "apps/units/Units.h"
#include "bench/apps/once/OnceMain.h"
#include "bench/apps/once/OnceViews.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/Prompts.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeMainFormServices.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/views/NavigationManipulators.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"

namespace {

using namespace qvx;
using Clock = std::chrono::steady_clock;

using bench::Fail;

double Since(Clock::time_point AStart) { return std::chrono::duration<double>(Clock::now() - AStart).count(); }

// The process's resident memory now (VmRSS), in megabytes.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

// Runs the event loop until the view has drawn what it was asked to; false after a minute without.
bool WaitForFrame(TVisualizationData& AData) {
  const Clock::time_point start = Clock::now();
  while (AData.Visualization()->Invalidated() || AData.PlotWorld()->Changed()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (Since(start) > 60) return false;
  }
  return true;
}

void Move(QWidget& APlot, QPoint AAt, Qt::MouseButtons AButtons) {
  QMouseEvent move(QEvent::MouseMove, QPointF(AAt), APlot.mapToGlobal(QPointF(AAt)), Qt::NoButton, AButtons,
                   Qt::NoModifier);
  QApplication::sendEvent(&APlot, &move);
}

void Wheel(QWidget& AView, QPoint AAt, int ASteps) {
  QWheelEvent wheel(QPointF(AAt), AView.mapToGlobal(QPointF(AAt)), QPoint(), QPoint(0, 120 * ASteps), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&AView, &wheel);
}

int Run(int argc, char** argv) {
  if (const std::string problem = bench::ViewsProgramProblem(std::min(argc, 2), "navigate-frames-once");
      !problem.empty())
    return Fail(problem);
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  bench::StartViews();
  SetPromptService(std::make_shared<THeadlessPromptService>(true));
  {
    test::ScopedRegistry registry;
    test::ScopedCommandLine commandLine({"@"});
    test::FakeMainFormServices fakes;
    TZirVstMainForm form(fakes.Services());
    form.resize(1200, 800);
    form.show();
    bool painted = false;
    MDIViewServices().OnFirstFramePainted = [&](TFrmMDIViewBase&) { painted = true; };
    if (!form.OpenSelectedProject(argv[1], -1, TCallType::cltProjectFile) || !form.GetActiveProject())
      return Fail("the project did not open");
    if (!QTest::qWaitFor([&] { return painted; }, 300000)) return Fail("no first frame");
    MDIViewServices().OnFirstFramePainted = {};
    QMdiSubWindow* window = form.CurrentViewWindow();
    auto* view = window ? dynamic_cast<TFrmVisualizationModel*>(window->widget()) : nullptr;
    if (!view || !view->PlotPanel()) return Fail("no model view");
    TPlot& plot = *view->PlotPanel();
    TVisualizationData& data = *view->GetVisualizationData();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const double first = ResidentMegabytes();
    double largest = first, after = first;
    std::int64_t frames = 0;
    const QPoint centre(plot.width() / 2, plot.height() / 2);
    for (int round = 0; round < rounds; ++round) {
      view->ManipulatorList().template ActivateManipulatorType<TManipulatorRotate>();
      QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, centre);
      constexpr int kMoves = 20;
      for (int i = 1; i <= kMoves; ++i) {
        Move(plot, centre + QPoint(4 * i, i), Qt::LeftButton);
        if (!WaitForFrame(data)) return Fail("no frame while rotating");
        ++frames;
      }
      QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, centre + QPoint(4 * kMoves, kMoves));
      if (!WaitForFrame(data)) return Fail("no frame after the release");
      ++frames;
      for (const int step : {1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1}) {
        Wheel(*view, view->mapFromGlobal(plot.mapToGlobal(centre)), step);
        if (!WaitForFrame(data)) return Fail("no frame after a wheel step");
        ++frames;
      }
      // The pointer crosses the view without a button, as it does between drags.
      for (int i = 1; i <= 10; ++i) {
        Move(plot, centre + QPoint(-9 * i, 5 * i), Qt::NoButton);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!WaitForFrame(data)) return Fail("no frame after the pointer moved");
      }
      after = ResidentMegabytes();
      largest = std::max(largest, after);
      if (std::getenv("QVX_NAVIGATE_TRACE")) std::fprintf(stderr, "round %d: %.1f MB\n", round + 1, after);
    }
    // QVX_NAVIGATE_GRAB=FILE.png keeps a picture of the main window as the rounds left it.
    if (const char* grab = std::getenv("QVX_NAVIGATE_GRAB"); grab && *grab) form.grab().save(QString::fromUtf8(grab));
    std::printf("first=%.1f after=%.1f largest=%.1f frames=%lld elements=%lld\n", first, after, largest,
                static_cast<long long>(frames),
                static_cast<long long>(form.GetActiveProject()->DataModel()->SoilElementList().Count()));
    std::fflush(stdout);
    form.CloseAllProjects();
  }
  finalizeViewsQt();
  finalizeUnits();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return qvx::bench::OnceMain(argc, argv, Run); }
