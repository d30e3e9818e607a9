// The main form of the once-programs that drive a project's model view as a hand
// does: it opens the project on the file route in a 1200 × 800 main form and
// waits for the view's first painted frame; the program then sends its mouse and
// wheel events to the plot and waits for each frame.
//
//   TOnceModelWindow window(argv[1]);
//   if (!window.Problem().empty()) return Fail(window.Problem());
//   SendMouseMove(window.Plot(), at, Qt::LeftButton);
//   if (!WaitForFrame(window.Data())) return Fail("no frame");
#pragma once

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>

#include <chrono>
#include <string>

#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeMainFormServices.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedRegistry.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"

namespace qvx::bench {

using OnceClock = std::chrono::steady_clock;

inline double SecondsSince(OnceClock::time_point AStart) {
  return std::chrono::duration<double>(OnceClock::now() - AStart).count();
}

// Runs the event loop until the view has drawn what it was asked to (the plot paints on the loop's update);
// false after a minute without.
inline bool WaitForFrame(TVisualizationData& AData) {
  const OnceClock::time_point start = OnceClock::now();
  while (AData.Visualization()->Invalidated() || AData.PlotWorld()->Changed()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (SecondsSince(start) > 60) return false;
  }
  return true;
}

inline void SendMouseMove(QWidget& APlot, QPoint AAt, Qt::MouseButtons AButtons) {
  QMouseEvent move(QEvent::MouseMove, QPointF(AAt), APlot.mapToGlobal(QPointF(AAt)), Qt::NoButton, AButtons,
                   Qt::NoModifier);
  QApplication::sendEvent(&APlot, &move);
}

class TOnceModelWindow {
public:
  explicit TOnceModelWindow(const char* AProject) : FForm(FFakes.Services()) {
    FForm.resize(1200, 800);
    FForm.show();
    bool painted = false;
    MDIViewServices().OnFirstFramePainted = [&](TFrmMDIViewBase&) { painted = true; };
    const bool opened = FForm.OpenSelectedProject(AProject, -1, TCallType::cltProjectFile) && FForm.GetActiveProject();
    const bool framed = opened && QTest::qWaitFor([&] { return painted; }, 300000);
    MDIViewServices().OnFirstFramePainted = {};
    if (!opened) {
      FProblem = "the project did not open";
      return;
    }
    if (!framed) {
      FProblem = "no first frame";
      return;
    }
    QMdiSubWindow* window = FForm.CurrentViewWindow();
    FView = window ? dynamic_cast<TFrmVisualizationModel*>(window->widget()) : nullptr;
    if (!FView || !FView->PlotPanel()) {
      FProblem = "no model view";
      return;
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  ~TOnceModelWindow() { FForm.CloseAllProjects(); }
  TOnceModelWindow(const TOnceModelWindow&) = delete;
  TOnceModelWindow& operator=(const TOnceModelWindow&) = delete;

  // Why the view cannot be driven, empty once its first frame is painted.
  const std::string& Problem() const { return FProblem; }
  TZirVstMainForm& Form() { return FForm; }
  TFrmVisualizationModel& View() { return *FView; }
  TPlot& Plot() { return *FView->PlotPanel(); }
  TVisualizationData& Data() { return *FView->GetVisualizationData(); }
  long long Elements() { return FForm.GetActiveProject()->DataModel()->SoilElementList().Count(); }

private:
  test::ScopedRegistry FRegistry;
  test::ScopedCommandLine FCommandLine{{"@"}};
  test::FakeMainFormServices FFakes;
  TZirVstMainForm FForm;
  TFrmVisualizationModel* FView = nullptr;
  std::string FProblem;
};

}  // namespace qvx::bench
