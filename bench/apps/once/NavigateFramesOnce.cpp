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
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/apps/once/OnceMain.h"
#include "bench/apps/once/OnceModelWindow.h"
#include "bench/apps/once/OnceViews.h"
#include "bench/projectdb/ProcessMemory.h"
#include "platform/os/Prompts.h"
#include "ui/views/NavigationManipulators.h"

namespace {

using namespace qvx;
using bench::Fail;
using bench::SendMouseMove;
using bench::WaitForFrame;

// The process's resident memory now (VmRSS), in megabytes.
double ResidentMegabytes() { return static_cast<double>(bench::ProcessStatusBytes("VmRSS:")) / (1024.0 * 1024.0); }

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
    bench::TOnceModelWindow window(argv[1]);
    if (!window.Problem().empty()) return Fail(window.Problem());
    TFrmVisualizationModel* view = &window.View();
    TPlot& plot = window.Plot();
    TVisualizationData& data = window.Data();
    const double first = ResidentMegabytes();
    double largest = first, after = first;
    std::int64_t frames = 0;
    const QPoint centre(plot.width() / 2, plot.height() / 2);
    for (int round = 0; round < rounds; ++round) {
      view->ManipulatorList().template ActivateManipulatorType<TManipulatorRotate>();
      QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, centre);
      constexpr int kMoves = 20;
      for (int i = 1; i <= kMoves; ++i) {
        SendMouseMove(plot, centre + QPoint(4 * i, i), Qt::LeftButton);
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
        SendMouseMove(plot, centre + QPoint(-9 * i, 5 * i), Qt::NoButton);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!WaitForFrame(data)) return Fail("no frame after the pointer moved");
      }
      after = ResidentMegabytes();
      largest = std::max(largest, after);
      if (std::getenv("QVX_NAVIGATE_TRACE")) std::fprintf(stderr, "round %d: %.1f MB\n", round + 1, after);
    }
    // QVX_NAVIGATE_GRAB=FILE.png keeps a picture of the main window as the rounds left it.
    if (const char* grab = std::getenv("QVX_NAVIGATE_GRAB"); grab && *grab)
      window.Form().grab().save(QString::fromUtf8(grab));
    std::printf("first=%.1f after=%.1f largest=%.1f frames=%lld elements=%lld\n", first, after, largest,
                static_cast<long long>(frames), window.Elements());
    std::fflush(stdout);
  }
  finalizeViewsQt();
  finalizeUnits();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return qvx::bench::OnceMain(argc, argv, Run); }
