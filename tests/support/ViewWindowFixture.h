// A result view window over the two tetrahedra's view data (the test model
// view kind with the recording renderer), with the navigation manipulators of
// a 3D view and QTest input helpers on its plot.
//
//   test::ViewWindowFixture f;              // f.Window() is made, not shown
//   f.Window().ArrangePanels();
//   f.DragPlot(Qt::LeftButton, {10, 10}, {40, 10});
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

#include "tests/support/VisualizationDataFixtures.h"
#include "ui/views/NavigationManipulators.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/Plot.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx::test {

// The view window of the test view kind: what a descendant view does in its
// constructor. A camera change of its manipulators asks for a repaint (the
// plot then draws at once after the mouse event).
class TTestFrmVisualization final : public TFrmVisualization {
public:
  TTestFrmVisualization(std::unique_ptr<TVisualizationData> AData, TProjectManager* AProject)
      : TFrmVisualization(nullptr, std::move(AData), AProject) {
    Add(std::make_unique<TManipulatorRotate>(GetVisualizationData()));
    Add(std::make_unique<TManipulatorPan>(GetVisualizationData()));
    Add(std::make_unique<TManipulatorZoomWindow>(GetVisualizationData()));
    AttachVisualization();
  }

private:
  void Add(std::unique_ptr<TManipulatorUserIO> AManipulator) {
    AManipulator->SetOnCameraChanged([this](TObject*) {
      if (TVisualizationData* data = GetVisualizationData(); data && data->Visualization())
        data->Visualization()->Invalidate({TVisChangeModes::vcmCameraChanged});
    });
    ManipulatorList().Add(std::move(AManipulator));
  }
};

// A press at AFrom, a move to ATo with the button held, a release there (plot pixels).
inline void DragPlot(TPlot& APlot, Qt::MouseButton AButton, QPoint AFrom, QPoint ATo) {
  QTest::mousePress(&APlot, AButton, Qt::NoModifier, AFrom);
  QMouseEvent move(QEvent::MouseMove, QPointF(ATo), APlot.mapToGlobal(QPointF(ATo)), Qt::NoButton, AButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&APlot, &move);
  QTest::mouseRelease(&APlot, AButton, Qt::NoModifier, ATo);
}

class ViewWindowFixture {
public:
  // A shaded view of total displacements (with a legend) unless APlain.
  explicit ViewWindowFixture(bool APlain = false) {
    auto view = APlain ? FSetting.MakeView() : FSetting.MakeShadedView();
    FView = view.get();
    FWindow = std::make_unique<TTestFrmVisualization>(std::move(view), nullptr);
    FWindow->resize(900, 600);
  }

  ViewSetting& Setting() { return FSetting; }
  TTestVisualizationData& View() { return *FView; }
  TTestFrmVisualization& Window() { return *FWindow; }
  TPlot& Plot() { return *FWindow->PlotPanel(); }

  // A press at AFrom, a move to ATo with the button held, a release there (plot pixels).
  void DragPlot(Qt::MouseButton AButton, QPoint AFrom, QPoint ATo) { test::DragPlot(Plot(), AButton, AFrom, ATo); }
  void MovePointer(QPoint ATo) {
    QMouseEvent move(QEvent::MouseMove, QPointF(ATo), Plot().mapToGlobal(QPointF(ATo)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&Plot(), &move);
  }

private:
  ViewSetting FSetting;
  TTestVisualizationData* FView = nullptr;
  std::unique_ptr<TTestFrmVisualization> FWindow;
};

}  // namespace qvx::test
