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
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/apps/once/OnceMain.h"
#include "bench/apps/once/OnceModelWindow.h"
#include "bench/apps/once/OnceViews.h"
#include "platform/os/Prompts.h"
#include "ui/views/NavigationManipulators.h"

namespace {

using namespace qvx;
using bench::Fail;
using bench::OnceClock;
using bench::SecondsSince;
using bench::WaitForFrame;

int Run(int argc, char** argv) {
  if (const std::string problem = bench::ViewsProgramProblem(argc, "rotate-frame-once"); !problem.empty())
    return Fail(problem);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  bench::StartViews();
  SetPromptService(std::make_shared<THeadlessPromptService>(true));
  {
    bench::TOnceModelWindow window(argv[1]);
    if (!window.Problem().empty()) return Fail(window.Problem());
    TFrmVisualizationModel* view = &window.View();
    TPlot& plot = window.Plot();
    TVisualizationData& data = window.Data();

    // The warm frame: the camera turned a little, the whole frame drawn, five times.
    constexpr int kWarmFrames = 5;
    OnceClock::time_point start = OnceClock::now();
    for (int i = 0; i < kWarmFrames; ++i) {
      data.PlotWorld()->Rotate(0.01, 0.0);
      view->CameraChangedFromOutside();
      if (!WaitForFrame(data)) return Fail("no warm frame");
    }
    const double warm = SecondsSince(start) / kWarmFrames;

    // The drag with the rotate tool: each move draws its frame before the next one comes.
    view->ManipulatorList().template ActivateManipulatorType<TManipulatorRotate>();
    const QPoint centre(plot.width() / 2, plot.height() / 2);
    QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, centre);
    constexpr int kMoves = 20;
    start = OnceClock::now();
    for (int i = 1; i <= kMoves; ++i) {
      bench::SendMouseMove(plot, centre + QPoint(4 * i, i), Qt::LeftButton);
      if (!WaitForFrame(data)) return Fail("no frame while rotating");
    }
    const double rotate = SecondsSince(start) / kMoves;
    start = OnceClock::now();
    QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, centre + QPoint(4 * kMoves, kMoves));
    if (!WaitForFrame(data)) return Fail("no frame after the release");
    const double settle = SecondsSince(start);

    std::printf("rotate=%.6f warm=%.6f settle=%.6f elements=%lld\n", rotate, warm, settle, window.Elements());
    std::fflush(stdout);
  }
  finalizeViewsQt();
  finalizeUnits();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return qvx::bench::OnceMain(argc, argv, Run); }
