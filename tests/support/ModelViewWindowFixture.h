// A result view window over the model view of a box (the 3D model scene
// builder, total displacements as shadings) that the program's OpenGL renderer
// draws into the window's plot: the window as the user sees it. The plot draws
// only when shown, so its users need an X server with OpenGL (xvfb-run, xcb
// with EGL, Mesa's software renderer).
//
//   test::ModelViewWindowFixture f({2, 2, 2});
//   f.Window().show();                       // then QTest::qWaitForWindowExposed
//   f.FitCamera();                           // the whole box in the plot
//   const QImage frame = f.Plot().grabFramebuffer();
#pragma once

#include <memory>

#include "tests/support/ModelViewFixtures.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ViewWindowFixture.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/RenderInit.h"
#include "visualization/scene/SceneInit.h"

namespace qvx::test {

// The renderer, the scene builders and Qt's image canvas (texts) registered while it lives.
class ScopedRenderAndScene {
public:
  ScopedRenderAndScene() {
    initializeRender();
    initializeScene();
    initializeVisCoreQt();
  }
  ~ScopedRenderAndScene() {
    finalizeVisCoreQt();
    finalizeScene();
    finalizeRender();
  }
  ScopedRenderAndScene(const ScopedRenderAndScene&) = delete;
  ScopedRenderAndScene& operator=(const ScopedRenderAndScene&) = delete;
};

class ModelViewWindowFixture {
public:
  explicit ModelViewWindowFixture(TBoxSize ABox, std::int32_t AClusters = 2)
      : FSetting(
            [=](TDataModel& AModel) {
              BoxModel(ABox, AClusters)(AModel);
              AModel.SetIs3D(true);
            },
            TProjectType::ptQuelto3DComplete, 3, false) {
    auto view = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
    view->DisplayManager()->SetPlotType(TPlotType::ptShadings);
    FView = view.get();
    FWindow = std::make_unique<TTestFrmVisualization>(std::move(view), nullptr);
    FWindow->resize(1000, 700);
  }
  ~ModelViewWindowFixture() { FWindow.reset(); }

  // The camera over the whole model at the plot's present size, drawn at once.
  void FitCamera() {
    FView->PlotWorld()->SetDrawingWidth(Plot().DrawingWidth());
    FView->PlotWorld()->SetDrawingHeight(Plot().DrawingHeight());
    FView->PlotWorld()->ResetZoom();
    FView->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    Plot().repaint();
  }

  ModelViewSetting& Setting() { return FSetting; }
  TVisualizationDataModel& View() { return *FView; }
  TTestFrmVisualization& Window() { return *FWindow; }
  TPlot& Plot() { return *FWindow->PlotPanel(); }

private:
  ScopedRenderAndScene FStarted;
  ModelViewSetting FSetting;
  TVisualizationDataModel* FView = nullptr;
  std::unique_ptr<TTestFrmVisualization> FWindow;
};

}  // namespace qvx::test
