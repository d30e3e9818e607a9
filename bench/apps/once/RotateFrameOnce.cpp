// rotate-frame-once PROJECT_FILE: what BM_RotateFrameInWindow measures, in a
// process of its own on an X server (DISPLAY): the main form opens the project
// on the file route (its model view, 1200 × 800), and once the first frame is
// painted the left button turns the camera with the rotate tool, as a hand
// does: press, 20 moves of a few pixels, each followed by its frame on the
// plot (the event loop runs until it is painted), release. On success it prints one line and exits with 0:
//
//   rotate=R warm=W settle=S elements=N
//
// R is the mean time of a frame while rotating (move to frame painted), W that
// of a full frame of a turned camera without a button held (the warm frame), S
// the time from the release to its full frame, all in seconds.
//
// Any failure is one line on the error output and the exit code 1.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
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

// Runs the event loop until the view has drawn what it was asked to (the plot paints on the loop's update);
// false after a minute without.
bool WaitForFrame(TVisualizationData& AData) {
  const Clock::time_point start = Clock::now();
  while (AData.Visualization()->Invalidated() || AData.PlotWorld()->Changed()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (Since(start) > 60) return false;
  }
  return true;
}

void Move(TPlot& APlot, QPoint AAt, Qt::MouseButtons AButtons) {
  QMouseEvent move(QEvent::MouseMove, QPointF(AAt), APlot.mapToGlobal(QPointF(AAt)), Qt::NoButton, AButtons,
                   Qt::NoModifier);
  QApplication::sendEvent(&APlot, &move);
}

int Run(int argc, char** argv) {
  if (const std::string problem = bench::ViewsProgramProblem(argc, "rotate-frame-once"); !problem.empty())
    return Fail(problem);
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

    // The warm frame: the camera turned a little, the whole frame drawn, five times.
    constexpr int kWarmFrames = 5;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kWarmFrames; ++i) {
      data.PlotWorld()->Rotate(0.01, 0.0);
      view->CameraChangedFromOutside();
      if (!WaitForFrame(data)) return Fail("no warm frame");
    }
    const double warm = Since(start) / kWarmFrames;

    // The drag with the rotate tool: each move draws its frame before the next one comes.
    view->ManipulatorList().template ActivateManipulatorType<TManipulatorRotate>();
    const QPoint centre(plot.width() / 2, plot.height() / 2);
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, centre);
    constexpr int kMoves = 20;
    start = Clock::now();
    for (int i = 1; i <= kMoves; ++i) {
      Move(plot, centre + QPoint(4 * i, i), Qt::LeftButton);
      if (!WaitForFrame(data)) return Fail("no frame while rotating");
    }
    const double rotate = Since(start) / kMoves;
    start = Clock::now();
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, centre + QPoint(4 * kMoves, kMoves));
    if (!WaitForFrame(data)) return Fail("no frame after the release");
    const double settle = Since(start);

    std::printf("rotate=%.6f warm=%.6f settle=%.6f elements=%lld\n", rotate, warm, settle,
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
